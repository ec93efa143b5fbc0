// The fill rule of the account fields.
#include "registers/AccountKeys.h"

#include <algorithm>

AccountFieldText TypeIntoAccountField(const AccountFieldText& now, AccountKey key, char ch,
                                      const std::vector<CString>& keys) {
  const int length = now.text.GetLength();
  int start = std::clamp(std::min(now.start, now.end), 0, length);
  int end = std::clamp(std::max(now.start, now.end), 0, length);
  AccountFieldText after;
  if (key != AccountKey::kCharacter) {
    // Taking away never completes: what is left is what the treasurer
    // left, so that BackSpace can empty the field.
    if (start == end) {
      if (key == AccountKey::kBackSpace && start > 0) --start;
      else if (key == AccountKey::kDelete && end < length) ++end;
    }
    after.text = now.text.Left(start) + now.text.Mid(end);
    after.start = after.end = start;
    return after;
  }
  after.text = now.text.Left(start) + CString(ch) + now.text.Mid(end);
  after.start = after.end = start + 1;
  // Only a text typed to its end is completed: a character put in the middle
  // leaves the rest as the treasurer has it.
  if (after.end != after.text.GetLength()) return after;
  for (const CString& account : keys) {
    if (!BeginsWithNoCase(account, after.text)) continue;
    after.text = account;
    after.end = account.GetLength();
    break;
  }
  return after;
}

CString AccountKeyOfChoice(const CString& item) {
  CString key = item;
  const int separator = key.Find(" /");
  if (separator >= 0) key = key.Left(separator);
  key.TrimLeft();
  key.TrimRight();
  return key;
}

bool AccountNamedBy(const CString& text, const std::vector<CString>& keys, CString& named) {
  CString trimmed = text;
  trimmed.TrimLeft();
  trimmed.TrimRight();
  named.Empty();
  if (trimmed.IsEmpty()) return true;
  for (const CString& account : keys) {
    if (account.CompareNoCase(trimmed) != 0) continue;
    named = account;
    return true;
  }
  return false;
}
