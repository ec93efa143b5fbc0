// Converters of transactions, support lines, splits and sub-accounts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "store/DayCounted.h"
#include "store/Records.h"
#include "store/UnitInfo.h"
#include "wizard/Conversion.h"
#include "wizard/OldFiles.h"
#include "wizard/OldRecords.h"
#include "wizard/Routines.h"

using wiz::OldFloat;
using wiz::OldI16;
using wiz::OldI32;
using wiz::Cleared;
using wiz::OldMoney;
using wiz::OldText;

// Copies the year's transactions into the new record layout and leaves behind what later steps
// check against: the ids of live transactions for ConvertSupportTrans, their dates for
// JudgeMonthsBeside, and the sales of equipment. ConvertUnit has to run first for the same year,
// since it sets the fiscal start used here.
int CConversion::ConvertTransactions(int y) {
  const int version = oldVersion_;
  // The version 3 date field takes 9 bytes instead of 7, so the payee starts at 17 rather than 15
  // and each later field moves by the same 2.
  const int d = version == 3 ? 2 : 0;  // version 3's longer date shifts the rest
  int numbersCut = 0, badDates = 0, unknownAccounts = 0;
  // Ids belong to one year: any left from the year before would let a support line without a
  // transaction pass as matched.
  yearTransIds_.clear();
  yearTransDates_.clear();
  yearEquipment_.sales.clear();
  // The year's months as its unit file (converted before) dates them, as
  // the open will: a transaction dated outside them is converted as it is,
  // and named.
  char first[9], last[9];
  const bool dated = FiscalYearDatesOf(fiscalStartMonth_, fiscalStartYear_, first, last);
  DatedOutsideYear outside(dated ? first : "", dated ? last : "");
  int ok = ConvertRecords(y, kFileTrans, OldTransactionRecord::Size(version), kTransactionRecordSize,
                          [&](const BYTE* o, BYTE* out) {
    TransactionRecord t = Cleared<TransactionRecord>();
    t.id = OldI16(o, 0);
    t.account = OldI16(o, 2);
    // The old number 0 is a transaction without one (a deposit): it keeps
    // none, as one entered now without a number, rather than a "0" every
    // screen would show and the checkbook would take for a check. The
    // number text holds 8 characters; a longer number keeps its first 8.
    const long oldNumber = OldI32(o, 4);
    std::string number = oldNumber == 0 ? std::string() : std::to_string(oldNumber);
    // A longer number is shortened and counted, not refused: 123456789 becomes "12345678", and
    // NoteCut reports the count after the run.
    if (number.size() > 8) {
      number.resize(8);
      ++numbersCut;
    }
    SetText(t.number, number.c_str());
    std::string date = OldText(o, 8, version == 3 ? 9 : 7);
    SetText(t.date, version == 3 ? date.c_str() : wiz::ExpandOldDate(date.c_str()).c_str());
    SetText(t.payee, OldText(o, 15 + d, 26).c_str());
    SetText(t.remarks, OldText(o, 41 + d, 21).c_str());
    t.month = OldI16(o, 62 + d);
    t.status = static_cast<char>(o[64 + d]);
    t.factor = OldI16(o, 66 + d);
    t.amount = OldMoney(version, o, 68 + d);
    t.cleared = OldI16(o, 72 + d);
    t.multiLine = OldI16(o, 74 + d);
    // Records that are not live are still packed below, but their dates and accounts are not
    // judged and their ids are not collected, so a live support line pointing at one counts as an
    // orphan.
    if (t.status == kStatusLive) {
      if (!wiz::IsValidDate(t.date)) ++badDates;
      if (!IsYearAccount(t.account)) ++unknownAccounts;
      yearTransIds_.insert(t.id);
      yearTransDates_[t.id] = t.date;
    }
    outside.Note(t);
    // A sale of equipment: a posting on 399 that takes value out.
    if (t.status != kStatusDeleted && t.account == 399 && t.factor == -1) yearEquipment_.sales.push_back({t.date, t.amount});
    Pack(t, out);
    return 1;
  });
  NoteCut(y, "transaction numbers", numbersCut, "8 characters");
  // Each check runs only while ok holds, so the first kind of damage found is the one reported.
  // Dates are judged before the count of transactions outside the year is taken, and that count is
  // 0 after a failure.
  if (ok) ok = FailDamaged(y, kFileTrans, badDates, "transaction dates are no valid dates");
  yearDatedOutside_ = ok ? outside.Count() : 0;
  if (ok) NoteDatedOutside(y, outside);
  if (ok) ok = FailDamaged(y, kFileTrans, unknownAccounts, "transactions name an account the year does not have");
  return ok;
}

// Converts support lines and checks them against the ids ConvertTransactions collected, so it must
// follow it. The keys of live lines gathered here are in turn what ConvertSplits and
// ConvertSubAccounts match their records to.
int CConversion::ConvertSupportTrans(int y) {
  const int version = oldVersion_;
  int unknownAccounts = 0, orphans = 0;
  yearLineKeys_.clear();
  yearSplitLines_.clear();
  equipmentLineSales_.clear();
  int ok = ConvertRecords(y, kFileSuppt, OldSupportLineRecord::Size(version), kSupportLineRecordSize, [&](const BYTE* o, BYTE* out) {
    SupportLineRecord s = Cleared<SupportLineRecord>();
    s.id = OldI16(o, 0);
    s.line = OldI16(o, 2);
    s.account = OldI16(o, 4);
    // Version 1 has no reserve fields, which stay as Cleared left them, and keeps the remarks in
    // the middle of the record, at 12 to 33. Later versions put them last, at 26, so the two
    // layouts share no offsets after the account.
    if (version == 1) {
      s.status = static_cast<char>(o[6]);
      s.amount = OldMoney(1, o, 8);
      SetText(s.remarks, OldText(o, 12, 22).c_str());
      s.factor = OldI16(o, 34);
      s.cleared = OldI16(o, 36);
      s.split = OldI16(o, 38);
    } else {
      s.reserveAccount = OldI16(o, 6);
      s.status = static_cast<char>(o[8]);
      s.amount = wiz::CheckedCents(OldI32(o, 10));
      s.factor = OldI16(o, 14);
      s.reserveAmount = wiz::CheckedCents(OldI32(o, 16));
      s.reserveFactor = OldI16(o, 20);
      s.cleared = OldI16(o, 22);
      s.split = OldI16(o, 24);
      SetText(s.remarks, OldText(o, 26, 22).c_str());
    }
    if (s.status == kStatusLive) {
      if (!IsYearAccount(s.account)) ++unknownAccounts;
      if (!yearTransIds_.count(s.id)) ++orphans;
      // Splits and shares carry no transaction id or line number of their own, just this combined
      // key, so it has to be built the same way for both sets.
      yearLineKeys_.insert(LineKey(s.id, s.line));
      if (s.split) yearSplitLines_.insert(LineKey(s.id, s.line));
    }
    if (s.status != kStatusDeleted && s.account == 399 && s.factor == -1) equipmentLineSales_.emplace_back(s.id, s.amount);
    Pack(s, out);
    return 1;
  });
  if (ok) ok = FailDamaged(y, kFileSuppt, unknownAccounts, "support lines name an account the year does not have");
  if (ok) ok = FailDamaged(y, kFileSuppt, orphans, "support lines belong to no transaction of the year");
  return ok;
}

// Converts splits and checks the link in both directions: a split must belong to a live support
// line, and a line marked split must have a split. It needs the sets ConvertSupportTrans filled
// and leaves yearSplitKeys_ for ConvertSubAccounts.
int CConversion::ConvertSplits(int y) {
  const int version = oldVersion_;
  int orphans = 0;
  yearSplitKeys_.clear();
  int ok = ConvertRecords(y, kFileSplit, OldSplitRecord::Size(version), kSplitRecordSize, [&](const BYTE* o, BYTE* out) {
    SplitRecord s = Cleared<SplitRecord>();
    // Version 3 widened the key from 2 to 4 bytes, which moves the fields after it by 2: the first
    // amount is at 4 instead of 2.
    const int d = version == 3 ? 2 : 0;
    s.lineKey = version == 3 ? OldI32(o, 0) : OldI16(o, 0);
    // A key of -1 marks a record without a line; it leaves before it can be counted as an orphan
    // or enter the key set.
    if (s.lineKey == -1) return 0;
    s.amountPerUnit = OldMoney(version, o, 2 + d);
    s.rounding = OldMoney(version, o, 6 + d);
    s.unitShare = OldMoney(version, o, 10 + d);
    s.factor = OldI16(o, 14 + d);
    if (!yearLineKeys_.count(s.lineKey)) ++orphans;
    yearSplitKeys_.insert(s.lineKey);
    Pack(s, out);
    return 1;
  });
  if (ok) ok = FailDamaged(y, kFileSplit, orphans, "splits belong to no support line of the year");
  int unsplit = 0;
  for (LONG key : yearSplitLines_) unsplit += yearSplitKeys_.count(key) ? 0 : 1;
  if (ok) ok = FailDamaged(y, kFileSplit, unsplit, "support lines marked split have no split");
  return ok;
}

// Converts the members' shares of splits, the last link of the chain from transaction to line to
// split to share. It relies on yearLineKeys_ and yearSplitKeys_, so ConvertSupportTrans and
// ConvertSplits must have run for this year.
int CConversion::ConvertSubAccounts(int y) {
  const int version = oldVersion_;
  int orphans = 0, strangers = 0;
  std::set<LONG> shared;
  last_ = Outcome();
  // Shares name members by their row of the old member file (the rows the
  // sub-units get after them are no members of a share).
  const int memberSize = std::max(1, OldMemberRecord::Size(version)), size = OldSubAccountRecord::Size(version);
  wiz::OldFile memberFile, splitFile, shareFile;
  if (!ReadOldYearFile(y, kFileScout, memberSize, &memberFile) ||
      (size > 0 && !ReadOldYearFile(y, kFileSubac, size, &shareFile)))
    return Finish();
  // The division drops an incomplete record at the end: with records of 100 bytes, a file of 250
  // holds 2 members, rows 0 and 1.
  const long members = static_cast<long>(memberFile.bytes.size() / static_cast<std::size_t>(memberSize));
  // Version 1 kept one amount: cash when the split of the same line adds,
  // else the account amount.
  if (version == 1 && shareFile.bytes.size() >= static_cast<std::size_t>(size)) {
    if (!ReadOldYearFile(y, kFileSplit, OldSplitRecord::Size(1), &splitFile)) return Finish();
    // A missing file has to be failed here: with no split to look up, splitFactor would answer 1
    // for each share and put every amount in cash.
    if (splitFile.found == wiz::OldFile::Found::kMissing) {
      Fail(wiz::FormatErrorTextStr(wiz::kErrOpen, splitFile.path));
      return Finish();
    }
  }
  // Scans the old split file from its start for each call and takes the first record with the key;
  // a key without one gets 1, which counts as adding.
  auto splitFactor = [&splitFile](LONG key) -> LONG {
    constexpr std::size_t kSize = OldSplitRecord::Size(1);
    const BYTE* rec = reinterpret_cast<const BYTE*>(splitFile.bytes.data());
    for (std::size_t at = 0; at + kSize <= splitFile.bytes.size(); at += kSize)
      if (OldI16(rec + at, 0) == key) return OldI16(rec + at, 14);
    return 1;
  };
  int ok = ConvertRecords(y, kFileSubac, shareFile, size, kSubAccountRecordSize, [&](const BYTE* o, BYTE* out) {
    SubAccountRecord s = Cleared<SubAccountRecord>();
    if (version == 3) {
      s.lineKey = OldI32(o, 0);
      s.units = OldI16(o, 4);
      s.cash = wiz::CheckedCents(OldI32(o, 6));
      s.accountAmount = wiz::CheckedCents(OldI32(o, 10));
      s.memberRow = OldI16(o, 14);
    } else {
      s.lineKey = OldI16(o, 0);
      s.units = OldI16(o, 2);
      if (version == 2) {
        s.cash = wiz::CheckedCents(OldI32(o, 4));
        s.accountAmount = wiz::CheckedCents(OldI32(o, 8));
        s.memberRow = OldI16(o, 12);
      } else {
        LONG cents = wiz::ToCents(OldFloat(o, 4));
        // A share of 12.50 becomes 1250 cents, in cash when the split's factor is 1 and in the
        // account amount when it is -1. Testing for -1 first spares unused records the scan.
        if (s.lineKey != -1 && splitFactor(s.lineKey) > 0) s.cash = cents;
        else s.accountAmount = cents;
        s.memberRow = OldI16(o, 8);
      }
    }
    if (s.lineKey == -1) return 0;
    if (!yearLineKeys_.count(s.lineKey)) ++orphans;
    // Rows count from 0, so with 2 members row 2 is already a stranger.
    if (s.memberRow < 0 || s.memberRow >= members) ++strangers;
    shared.insert(s.lineKey);
    Pack(s, out);
    return 1;
  });
  if (ok) ok = FailDamaged(y, kFileSubac, orphans, "shares belong to no support line of the year");
  if (ok) ok = FailDamaged(y, kFileSubac, strangers, "shares name a member the year does not have");
  int unshared = 0;
  // Looks from the other side: a split no share refers to has its amount divided among nobody, and
  // fails the year.
  for (LONG key : yearSplitKeys_) unshared += shared.count(key) ? 0 : 1;
  if (ok) ok = FailDamaged(y, kFileSubac, unshared, "splits have no shares");
  return ok;
}
