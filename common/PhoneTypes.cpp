/*
 * Keeps the kinds in three parallel arrays filled from one static table, so that one index leads
 * to the code, letter and name of the same kind. Searches run from the front and the first match
 * wins.
 */
#include "common/PhoneTypes.h"

#include <cstring>

const CPhoneTypes PhoneTypeList;

CPhoneTypes::CPhoneTypes() {
  static const struct {
    UINT code;
    const char* letter;
    const char* name;
  } kTypes[] = {{10, "h", "Home Phone"}, {20, "w", "Work Phone"}, {30, "c", "Cellular"},
                {40, "f", "Fax"},        {50, "p", "Pager"},      {60, "v", "Voice Mail"},
                {70, "e", "Emergency"},  {80, "o", "Other"}};
  for (const auto& t : kTypes) {
    m_codes.Add(t.code);
    m_letters.Add(CString(t.letter));
    m_names.Add(CString(t.name));
  }
  m_nCount = static_cast<int>(sizeof kTypes / sizeof kTypes[0]);
}

int CPhoneTypes::GetCodeByName(const char* text) const {
  // Every name contains the empty text: it would name the first type.
  if (text == nullptr || text[0] == '\0') return -1;
  // Table order decides between several matches: "Phone" gives 10 (Home Phone), though Work Phone
  // contains it too.
  for (int i = 0; i < m_nCount; ++i)
    if (std::strstr(static_cast<LPCTSTR>(m_names[i]), text) != nullptr) return static_cast<int>(m_codes[i]);
  return -1;
}

int CPhoneTypes::CodeShownAs(const char* shown, int kept) const {
  // Tested before any search: an unknown kept code 99 with a blank text matches the empty name and
  // stays 99, where the search would give -1.
  if (GetNameByCode(kept) == (shown ? shown : "")) return kept;
  return GetCodeByName(shown);
}

int CPhoneTypes::IndexOfCode(int code) const {
  for (int i = 0; i < m_nCount; ++i)
    if (static_cast<int>(m_codes[i]) == code) return i;
  return -1;
}

CString CPhoneTypes::GetLetterByCode(int code) const {
  const int i = IndexOfCode(code);
  return i < 0 ? CString() : m_letters[i];
}

CString CPhoneTypes::GetNameByCode(int code) const {
  const int i = IndexOfCode(code);
  return i < 0 ? CString() : m_names[i];
}
