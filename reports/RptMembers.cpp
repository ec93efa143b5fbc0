/*
 * Walks and reads members for the reports and decides which of them the passbook lists cover. A
 * row from MemberIndex goes to ReadReportMember, whose record then serves the date test, while
 * display names and the passbook test need just the key.
 */
#include "reports/RptMembers.h"

#include <algorithm>

#include "common/Dates.h"
#include "common/UnitVocab.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/TableQueries.h"

std::vector<int> MemberIndex(bool bySubunit) {
  return RowsInOrder(bySubunit ? KeyOrder::kMembersByTypeSubunitName : KeyOrder::kMembersByTypeName);
}

bool ReadReportMember(int row, MemberRow* member) { return ReadMemberRecord(MemberFile, member, 4, 0, row) == 1; }

std::string MemberDisplayName(const MemberKey& key, bool withMark) {
  char name[96];
  FormatPersonName(nullptr, withMark ? 1 : 0, key, nullptr, name);
  return name;
}

bool MemberActiveOn(const MemberRow& m, const char* date) {
  return DateInRange(m.dateJoined, m.dateLeft, date, DF_YYYYMMDD);
}

std::string SubunitGroupName(const char* subunit) {
  return subunit && subunit[0] ? subunit : "UNKNOWN";
}

const char* MemberTypeWords(int type) {
  // A type outside 0-2 gives an empty string instead of reading past the table.
  return type >= 0 && type <= 2 ? MemberKindWords[type] : "";
}

bool PassbookHolderListed(const MemberKey& key) { return key.status != kStatusDeleted && key.passbook != 0; }

bool EveryHolderChosen(const std::vector<int>& rows, int count) {
  // Entries past count are ignored: rows {4, 7, 9} with count 2 give false if row 9 is a listed
  // holder. With no holders at all the answer is true.
  const auto end = rows.begin() + std::clamp(count, 0, static_cast<int>(rows.size()));
  for (int row = 0; row < RowCount(StoreTable::kMembers); ++row) {
    const MemberKey* k = KeyAt<MemberKey>(row);
    if (k && PassbookHolderListed(*k) && std::find(rows.begin(), end, row) == end) return false;
  }
  return true;
}
