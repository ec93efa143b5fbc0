// Passbook splits and sub-accounts: a support line divided among member
// passbooks has one split record and one sub-account record per member
// that takes part; shares move the members' balances and counts.
#pragma once

#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/Records.h"
#include "store/StoreUtil.h"

// Shares of one line: entry j stands for member row j.
using ShareArray = SubAccountRecord[kMemberSlots];

// Whether an entry of the share array takes part in the split.
inline bool TakesPart(const SubAccountRecord& s) { return s.units != 0 || s.cash != 0 || s.accountAmount != 0; }

void ResetSplitBuffers(SplitRecord* split, SubAccountRecord* shares);
[[nodiscard]] int AddSplit(int lineAccount, SplitRecord* split, SubAccountRecord* shares);
[[nodiscard]] int AddSubAccount(int lineAccount, const SplitRecord* split, SubAccountRecord* share);
[[nodiscard]] int DeleteSplit(int lineAccount, int row);
[[nodiscard]] int DeleteSubAccount(int row, int splitFactor, int lineAccount);
[[nodiscard]] int ModifySplit(int row, int lineAccount, int oldLineAccount, SplitRecord* split, const SplitRecord* oldSplit,
                SubAccountRecord* shares, const SubAccountRecord* oldShares);
[[nodiscard]] int ModifySubAccount(int row, int lineAccount, int oldLineAccount, const SplitRecord* split,
                     const SplitRecord* oldSplit, SubAccountRecord* share, const SubAccountRecord* oldShare);
int FindSplitRow(int lineKey, int* rowOut);
int FindSubAccountRow(int lineKey, int memberRow);
// What one share of a split on a line of `lineAccount` moves into its
// member's passbook, the split's factor given: nothing on a reserve line.
// At most 2^62 either way, a 32-bit amount times a 32-bit factor.
long long PassbookShareEffect(int lineAccount, int splitFactor, const SubAccountRecord& share);
// In 64 bits: the shares of a damaged record may sum beyond the 32-bit range.
long long SumPassbookSplit(int account, const SplitRecord* split, const SubAccountRecord* shares);

// The members' part of the passbook split of a line on `lineAccount`: each
// of its `count` shares in its standard column, as the split dialog offers
// it and the posting moves it (store/PassbookColumn.h), for a transaction
// on `registerAccount` of factor `transFactor`; on dues, each share whole,
// cash and passbook alike, since every share is dues received.
long long SplitMembersPart(int registerAccount, int transFactor, int lineAccount, const SubAccountRecord* shares,
                           size_t count);
// The unit's share of a line's passbook split: the line's amount less the
// members' part. Every figure of a split reads it so (the split dialog,
// the profit centres, the account detail, the integrity check, the
// conversion), whatever the split's record holds: a record the previous
// version left holding another is named where it is met, and its line's
// reserve stays as the books count it until the treasurer says otherwise.
inline long long SplitUnitShare(long long lineAmount, long long membersPart) { return lineAmount - membersPart; }
// The same for the split of `line` whose shares (kMemberSlots of them) are
// `shares`.
inline long long LineUnitShare(const SupportLineRecord& line, int registerAccount, int transFactor,
                               const SubAccountRecord* shares) {
  return SplitUnitShare(line.amount, SplitMembersPart(registerAccount, transFactor, line.account, shares, kMemberSlots));
}
// What member row `member` (-1: every passbook holder) holds by the shares
// of the year's live lines on `account` (-1: every account: the passbook
// and the reserves), from the year's opening through the day before `from`
// (`openingOut`) and through `to` (`closingOut`): in a reserve account the
// reserve, in any other the passbook, `reserveOut` the reserves the lines
// move besides. `postingsOut` (may be null) counts the shares dated `from`
// through `to` that move what is summed, whatever they come to together: a
// reserve given 50.00 and spent 50.00 in the range had two postings there,
// and activity.
int SumPassbook(int member, int account, const char* from, const char* to, int* openingOut, int* closingOut,
                int* reserveOut, int* postingsOut = nullptr);

// Reads the split of the line `lineKey` (its first row) and then, in row
// order, each sub-account of the key, handing each to f(split, share).
// A line without a split is no failure. A failed read is shown ("split",
// "sub-account") and returns false.
template <class F>
bool ForEachShareOfLine(LONG lineKey, F f) {
  int splitRow;
  if (!FindSplitRow(lineKey, &splitRow)) return true;  // not divided among passbooks
  SplitRecord split;
  if (ReadRecord(SplitFile, split, splitRow) != 1) {
    ShowStoreError(ERR_READ, "split", MSG_FAILURE);
    return false;
  }
  for (int a = 0; a < SubAcctTable.rowCount; ++a) {
    if (SubAcctTable.keys[static_cast<size_t>(a)] != lineKey) continue;
    SubAccountRecord share;
    if (ReadRecord(SubAcctFile, share, a) != 1) {
      ShowStoreError(ERR_READ, "sub-account", MSG_FAILURE);
      return false;
    }
    f(split, share);
  }
  return true;
}
