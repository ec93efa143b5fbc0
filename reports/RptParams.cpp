/*
 * Gives the report launchers their stored settings, their data checks and their lists of accounts.
 * RptLaunch opens a section into RptParamSection, and the key functions read and write through
 * that global, so call them while a RptLaunch lives. The outcome stays in RptParamResult and the
 * warning in RptParamError after the section is closed, until the next RptLaunch resets both.
 */
#include "reports/RptParams.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "reports/RptDlg.h"
#include "reports/RptSelection.h"
#include "store/AcctClass.h"
#include "store/TableQueries.h"
#include "store/TextCompare.h"

SettingsSection* RptParamSection = nullptr;
int RptParamResult = 0;
CString RptParamError;

// Keep one alive at a time: a second replaces RptParamSection, and its end leaves null for the
// first.
RptLaunch::RptLaunch(int sectionNumber) {
  RptParamError.Empty();
  RptParamResult = 0;
  char name[16];
  std::snprintf(name, sizeof name, "RPT%d", sectionNumber);
  RptParamSection = OpenSettingsSection(SettingsFileName, name);
}

RptLaunch::~RptLaunch() {
  if (RptParamSection) CloseSettingsSection(RptParamSection);
  RptParamSection = nullptr;
}

int RptLaunch::Missing(const char* word) {
  RptParamError = ShowNoneDefined(word);
  RptParamResult = 0;
  return 0;
}

int RptLaunch::Done(bool accepted) {
  RptParamResult = accepted ? 1 : 0;
  return RptParamResult;
}

bool RptFlag(char key, bool def, const char* item) {
  char text[16] = "";
  GetSettingString(RptParamSection, key, item, def ? "Y" : "N", "%s", text);
  // The test is on the first letter and its case: "Yes" counts as set, "y" does not.
  return text[0] == 'Y';
}

void PutRptFlag(char key, bool value, const char* item) {
  PutSettingString(RptParamSection, key, item, value ? "Y" : "N");
}

std::string RptText(char key, const char* def, const char* item) {
  char text[kSettingsValueMax + 1] = "";
  GetSettingString(RptParamSection, key, item, def, "%s", text);
  return text;
}

void PutRptText(char key, const std::string& value, const char* item) {
  PutSettingString(RptParamSection, key, item, value.c_str());
}

int RptInt(char key, int def) { return GetSettingInt(RptParamSection, key, def); }

void PutRptInt(char key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  PutSettingString(RptParamSection, key, nullptr, text);
}

bool AnyLiveTransaction() { return AnyInUse(StoreTable::kTransactions); }
bool AnyLiveBudget() { return AnyInUse(StoreTable::kBudgets); }
bool AnyMember() { return AnyInUse(StoreTable::kMembers); }
bool AnyFriend() { return AnyInUse(StoreTable::kFriends); }
bool AnySchedule() { return AnyInUse(StoreTable::kSchedules); }
bool AnyEquipment() { return AnyInUse(StoreTable::kEquipment); }

bool AnyLiveAccount(const char* letters) {
  for (int row : RowsInUse(StoreTable::kAccounts)) {
    const char letter = GetAcctClass(KeyAt<AcctKey>(row)->number);
    // A blank class letter matches no list, so such an account counts only when letters is null.
    if (letters == nullptr || (letter != ' ' && std::strchr(letters, letter))) return true;
  }
  return false;
}

bool SelectAcctsByClass(int kind) {
  Type1Count = Type2Count = 0;
  // The lists are refilled with zeros on each call, so earlier choices are lost. The room covers
  // every account row, even when there are more than AcctCapacity.
  const size_t room = static_cast<size_t>(std::max(AcctCapacity, RowCount(StoreTable::kAccounts)));
  Type1Acts.assign(room, 0);
  Type1Used.assign(room, 0);
  Type2Acts.assign(room, 0);
  Type2Used.assign(room, 0);
  // The outer loop follows the class table, so accounts are grouped by class first and follow the
  // number index within it. A kind other than 1 or 2 finds none and gives false.
  for (const AcctClassRow& row : AcctClassTable) {
    const bool first = (kind == 1 && row.letter == 'I') || (kind == 2 && row.letter == 'A');
    const bool second = (kind == 1 && row.letter == 'E') || (kind == 2 && row.letter == 'L');
    if (!first && !second) continue;
    for (int r : ListedRows(KeyOrder::kAccountsByNumber)) {
      const AcctKey& k = *KeyAt<AcctKey>(r);
      if (k.number < row.low || k.number > row.high) continue;
      std::vector<int>& acts = first ? Type1Acts : Type2Acts;
      int& count = first ? Type1Count : Type2Count;
      if (count < static_cast<int>(acts.size())) acts[static_cast<size_t>(count++)] = k.number;
    }
  }
  return Type1Count + Type2Count > 0;
}

int RptMonthIndex(const char* text) {
  // A null text matches no month and ends in -1.
  for (int m = 0; m < 12; ++m)
    if (text && CompareNoCase(text, MonthAbbrs[m]) == 0) return m;
  return -1;
}

void GetRptSize(CRptDlg& dlg) {
  // A size that was never saved reads as 0.
  dlg.m_nWidth = RptInt('X', 0);
  dlg.m_nHeight = RptInt('Y', 0);
}

void PutRptSize(const CRptDlg& dlg) {
  PutRptInt('X', dlg.m_nWidth);
  PutRptInt('Y', dlg.m_nHeight);
}
