// The validation passes of the integrity check.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <span>
#include <utility>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/ShownAsTyped.h"
#include "common/UnitVocab.h"
#include "store/AcctClass.h"
#include "store/DayCounted.h"
#include "store/Integrity.h"
#include "store/IntegrityPending.h"
#include "store/IntegrityUtil.h"
#include "store/KeyTable.h"
#include "store/OutsideDatesTold.h"
#include "store/PassbookColumn.h"
#include "store/ReserveQuestion.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"
#include "store/StoreUtil.h"
#include "store/TransStore.h"
#include "store/YearChange.h"

namespace integrity {

namespace {
char caption[64] = "Processing...";
// The percentage of the last step reported, -1 when none since the caption
// was set.
int reportedPercent = -1;
}  // namespace

void SetCaption(const char* text) {
  std::snprintf(caption, sizeof caption, "%s", text);
  reportedPercent = -1;
}

void Advance(int total, int* position) {
  ++*position;
  // The last step is the check's own: the window closes only then.
  const int step = *position < total ? *position : total - 1;
  // The display changes only with the percentage: the tens of thousands of
  // steps within one percent are not reported one by one.
  const int percent = total > 0 && step > 0 ? static_cast<int>(static_cast<long long>(step) * 100 / total) : -1;
  if (percent >= 0 && percent == reportedPercent) return;
  reportedPercent = percent;
  ReportProgress(caption, step, total);
}

void Notice(const std::string& text) {
  // A check whose change was refused (told once) says nothing more of
  // repairs it could not make.
  if (const YearChange* change = YearChange::Open(); change && change->Refused()) return;
  // A repair made is no error: it is told as what was done.
  DispMessage(text.c_str(), MSG_INFORMATION);
}
void ReadFailure(const char* item) { ShowStoreError(ERR_READ, item, MSG_FAILURE); }
void WriteFailure(const char* item) { ShowStoreError(ERR_WRITE, item, MSG_FAILURE); }

std::string SplitLineWords(const TransactionRecord& t, const SupportLineRecord& line) {
  const std::string number(t.number, strnlen(t.number, sizeof t.number));
  const std::string payee(t.payee, strnlen(t.payee, sizeof t.payee));
  // By its description alone when it has no number, as its register shows it.
  const std::string named = number.empty() ? ShownAsTyped(payee)
                                           : "transaction " + ShownAsTyped(number) +
                                                 (payee.empty() ? "" : " (" + payee + ")");
  return "The passbook split of " + named + " of account " + std::to_string(t.account) + ", dated " +
         FormatDateShort(t.date, DF_YYYYMMDD) + ", support account " + std::to_string(line.account);
}

std::string VerifyText(const TransactionRecord& t, int supportAccount) {
  char text[256];
  if (supportAccount)
    std::snprintf(text, sizeof text, "You should verify account %d, transaction \"%s\", support account %d, dated %s.",
                  t.account, t.number, supportAccount, FormatDateShort(t.date, DF_YYYYMMDD));
  else
    std::snprintf(text, sizeof text, "You should verify account %d, transaction \"%s\", dated %s.", t.account,
                  t.number, FormatDateShort(t.date, DF_YYYYMMDD));
  return text;
}

namespace {

// An index kept, with the keys it was made from.
struct KeptRows {
  const LineKeyTable* table = nullptr;
  std::vector<LONG> keys;
  std::shared_ptr<const KeyRows> rows;
};
std::vector<KeptRows>& Kept() {
  static std::vector<KeptRows> kept;
  return kept;
}

}  // namespace

std::shared_ptr<const KeyRows> RowsByKey(const LineKeyTable& t) {
  const auto first = t.keys.begin(), last = first + t.rowCount;
  std::vector<KeptRows>& kept = Kept();
  auto it = std::find_if(kept.begin(), kept.end(), [&t](const KeptRows& k) { return k.table == &t; });
  if (it != kept.end() && std::equal(first, last, it->keys.begin(), it->keys.end())) return it->rows;
  if (it == kept.end()) it = kept.insert(kept.end(), KeptRows{&t, {}, nullptr});
  it->keys.assign(first, last);
  it->rows = std::make_shared<const KeyRows>(t.rowCount, [&t](int r, LONG* key) {
    *key = t.keys[static_cast<size_t>(r)];
    return *key != -1;
  });
  return it->rows;
}

void ForgetRowsByKey() { Kept().clear(); }

// Each repair of one record is a change of its own, written and flushed
// before it is told.
bool FreeSplit(BooksChange& repairs, int row, const char* item) {
  if (!WriteRecord(repairs, SplitFile, SplitRecord{-1, 0, 0, 0, 0, 0}, row)) {
    WriteFailure(item);
    return false;
  }
  MarkKeyRowDeleted(SplitTable, row);
  return true;
}

bool FreeSubAccount(BooksChange& repairs, int row, const char* item) {
  if (!WriteRecord(repairs, SubAcctFile, SubAccountRecord{-1, 0, 0, 0, -1, 0}, row)) {
    WriteFailure(item);
    return false;
  }
  MarkKeyRowDeleted(SubAcctTable, row);
  return true;
}

void RemoveDanglingLine(BooksChange& repairs, int row) {
  SupportLineRecord line;
  if (ReadRecord(SupportFile, line, row) != 1) {
    ReadFailure("Recalc support 2");
    return;
  }
  line.status = kStatusDeleted;
  if (!WriteRecord(repairs, SupportFile, line, row)) {
    WriteFailure("Recalc support 2");
    return;
  }
  MarkKeyRowDeleted(SupportTable, row);
  char text[96];
  std::snprintf(text, sizeof text, "Removed dangling support account: %d", line.account);
  Notice(text);
}

}  // namespace integrity

using namespace integrity;

namespace {

// The transactions dated outside the year (a year converted from the
// previous version may hold them) are the books' own fault: named, never
// given a day the check cannot know, nor left out of a figure. The day
// they were made lies outside the year, where no screen takes a date: the
// way on is the day of the year each should count on, given in its
// account's register as any date is.
void NameTransactionsDatedOutside() {
  DatedOutsideYear outside(FiscalStartDate, FiscalEndDate);
  for (int r = 0; r < TransTable.rowCount; ++r) outside.Note(TransTable.keys[static_cast<size_t>(r)]);
  if (outside.Count() == 0) return;
  // A check whose change was refused (told once) says nothing more.
  if (const YearChange* change = YearChange::Open(); change && change->Refused()) return;
  const bool one = outside.Count() == 1;
  const std::string year = std::string(FormatDateShort(FiscalStartDate, DF_YYYYMMDD)) + " to " +
                           FormatDateShort(FiscalEndDate, DF_YYYYMMDD);
  const std::string text =
      std::to_string(outside.Count()) + (one ? " transaction is" : " transactions are") +
      " dated outside this fiscal year (" + year + "): " + outside.Named() +
      ". Every figure counts one dated before the year on its first day and one dated after it, or with no date, "
      "on its last day, each in the month it was posted to. The check gives no transaction another date, and no "
      "screen takes a date outside the year: to have " + (one ? "it" : "one") +
      " count on another day, open its account's register and give it there the day from " + year +
      " it should count on.";
  // The exit's check tells the same ones once.
  if (OutsideDatesToTell(text)) DispMessage(text.c_str(), MSG_WARNING);
}

// The rows of the support lines by line key and of the transactions by id,
// in row order, deleted rows included: the lookups ReadSupportLine and
// ReadTransactionById make, without walking every row for each one.
class RowLookup {
 public:
  RowLookup()
      : lines_(SupportTable.rowCount,
               [](int r, LONG* key) {
                 const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
                 *key = LineKey(k.id, k.line);
                 return true;
               }),
        trans_(TransTable.rowCount, [](int r, LONG* key) {
          *key = TransTable.keys[static_cast<size_t>(r)].id;
          return true;
        }) {}
  // The first live line of the key.
  bool Line(LONG lineKey, SupportLineRecord* record) const {
    return First(lines_, lineKey, SupportFile, record, "support account");
  }
  // The first live transaction of the id.
  bool Transaction(LONG id, TransactionRecord* record) const {
    return First(trans_, id, TransFile, record, "transaction");
  }

 private:
  template <class Rec>
  static bool First(const KeyRows& rows, LONG key, FILE* file, Rec* record, const char* word) {
    for (int r : rows.Rows(key)) {
      Rec rec;
      if (ReadRecord(file, rec, r) != 1) {
        ShowStoreError(ERR_READ, word, MSG_FAILURE);
        continue;
      }
      if (rec.status == 0) {
        *record = rec;
        return true;
      }
    }
    return false;
  }
  KeyRows lines_, trans_;
};

// The ids of the live transactions (Has).
KeyRows LiveTransactionIds() {
  return KeyRows(TransTable.rowCount, [](int r, LONG* key) {
    const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
    *key = k.id;
    return k.status != kStatusDeleted;
  });
}

bool ClassTakesSplit(LONG account) {
  char c = GetAcctClass(account);
  return c == 'I' || c == 'E' || c == 'R';
}

}  // namespace

void ValidateTransactions(RecordWritesNow& repairs, int total, int* position) {
  const KeyRows ids = LiveTransactionIds();
  for (int r = 0; r < SupportTable.rowCount; ++r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    // A line whose id lies beyond kMaxTransId (a damaged record) has no line
    // key of its own: its key wraps onto another line's. It goes like a line
    // without its transaction, and its split and shares, matching no line,
    // go in the passes after this one.
    if (k.status != kStatusDeleted && (k.id > kMaxTransId || !ids.Has(k.id))) RemoveDanglingLine(repairs, r);
    Advance(total, position);
  }
  NameTransactionsDatedOutside();
}

namespace {

// The member row of each live share of `t`, read silently; false when one
// cannot be read.
bool ReadMemberRows(const LineKeyTable& t, std::vector<LONG>* memberOf) {
  memberOf->assign(static_cast<size_t>(t.rowCount), -1);
  for (int r = 0; r < t.rowCount; ++r) {
    if (t.keys[static_cast<size_t>(r)] == -1) continue;
    SubAccountRecord share;
    if (ReadRecord(SubAcctFile, share, r) != 1) return false;
    (*memberOf)[static_cast<size_t>(r)] = share.memberRow;
  }
  return true;
}

// For each share, the next share of the same split (in row order) naming
// the same live member, -1 for none: the later shares a share is compared
// with, without visiting the split's other members.
std::vector<int> NextOfSameMember(const KeyRows& rowsByKey, const LineKeyTable& t, const std::vector<LONG>& memberOf) {
  std::vector<int> next(static_cast<size_t>(t.rowCount), -1);
  // Of each member, the split being walked when it was last met there (by
  // its first row) and the row it was met in.
  std::vector<std::pair<int, int>> last(static_cast<size_t>(MemberTable.rowCount), {-1, -1});
  for (int first = 0; first < t.rowCount; ++first) {
    const LONG key = t.keys[static_cast<size_t>(first)];
    if (key == -1) continue;
    const std::span<const int> rows = rowsByKey.Rows(key);
    // Each split once, from its first row; its shares walked last first.
    if (rows.empty() || rows.front() != first) continue;
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
      const LONG m = memberOf[static_cast<size_t>(*r)];
      if (m < 0 || m >= MemberTable.rowCount) continue;
      auto& [split, row] = last[static_cast<size_t>(m)];
      if (split == first) next[static_cast<size_t>(*r)] = row;
      split = first;
      row = *r;
    }
  }
  return next;
}

}  // namespace

void ValidatePassbooks(RecordWritesNow& repairs, int total, int* position) {
  LineKeyTable& t = SubAcctTable;
  // The rows of each key, so that looking for a duplicate visits only the
  // shares of the same split, and the member row of each share once read:
  // a share is compared with the later ones of its split, and its record
  // is not read again for each. The pass frees shares but changes no live
  // one, so a member row once read holds for the whole pass.
  const std::shared_ptr<const KeyRows> rowsByKey = RowsByKey(t);
  std::vector<LONG> memberOf(static_cast<size_t>(t.rowCount));
  std::vector<bool> read(static_cast<size_t>(t.rowCount), false);
  // With every share read, a share's later shares of the same member are
  // known at once (NextOfSameMember); a share that cannot be read is
  // looked for share by share, told each time.
  const bool allRead = ReadMemberRows(t, &memberOf);
  if (allRead) std::fill(read.begin(), read.end(), true);
  const std::vector<int> next = allRead ? NextOfSameMember(*rowsByKey, t, memberOf) : std::vector<int>();
  auto memberRow = [&](int row, const char* item, LONG* member) {
    if (!read[static_cast<size_t>(row)]) {
      SubAccountRecord share;
      if (ReadRecord(SubAcctFile, share, row) != 1) {
        ReadFailure(item);
        return false;
      }
      memberOf[static_cast<size_t>(row)] = share.memberRow;
      read[static_cast<size_t>(row)] = true;
    }
    *member = memberOf[static_cast<size_t>(row)];
    return true;
  };
  for (int j = 0; j < t.rowCount; ++j) {
    Advance(total, position);
    const LONG key = t.keys[static_cast<size_t>(j)];
    if (key == -1) continue;
    LONG m;
    if (!memberRow(j, "SubAcct to search", &m)) continue;
    char text[128] = "";
    int freeRow = -1;
    if (m < 0 || m >= MemberTable.rowCount || MemberTable.keys[static_cast<size_t>(m)].status == kStatusDeleted) {
      std::snprintf(text, sizeof text, "Removed subact (#%d) w/o matching member (#%d)", j, m);
      freeRow = j;
    } else if (allRead) {
      // The first later share of the split naming the member that is not
      // freed yet.
      int i = next[static_cast<size_t>(j)];
      while (i >= 0 && t.keys[static_cast<size_t>(i)] != key) i = next[static_cast<size_t>(i)];
      if (i >= 0) {
        std::snprintf(text, sizeof text, "Removed duplicate subact #%d/%d", key, m);
        freeRow = i;
      }
    } else {
      const std::span<const int> rows = rowsByKey->Rows(key);
      for (auto it = std::upper_bound(rows.begin(), rows.end(), j); it != rows.end(); ++it) {
        const int i = *it;
        if (t.keys[static_cast<size_t>(i)] != key) continue;
        LONG other;
        if (!memberRow(i, "SubAcct to compare", &other)) continue;
        if (other == m) {
          std::snprintf(text, sizeof text, "Removed duplicate subact #%d/%d", key, m);
          freeRow = i;
          break;
        }
      }
    }
    if (freeRow >= 0 && FreeSubAccount(repairs, freeRow, "SubAct delete 3")) Notice(text);
  }
}

void ValidatePassbookSplits(RecordWritesNow& repairs, int total, int* position) {
  LineKeyTable& t = SplitTable;
  // 1. Splits without sub-accounts.
  const std::shared_ptr<const KeyRows> shareKeys = RowsByKey(SubAcctTable);
  for (int k = 0; k < t.rowCount; ++k) {
    Advance(total, position);
    const LONG key = t.keys[static_cast<size_t>(k)];
    if (key != -1 && !shareKeys->Has(key) && FreeSplit(repairs, k, "Split delete 1"))
      Notice("Split without subacounts has been removed.");
  }
  // 2. Splits without their line: the first live line of the key whose
  // account takes a split.
  const KeyRows lineRows(SupportTable.rowCount, [](int r, LONG* key) {
    const SupportKey& s = SupportTable.keys[static_cast<size_t>(r)];
    *key = LineKey(s.id, s.line);
    return s.status != kStatusDeleted && ClassTakesSplit(s.account);
  });
  for (int k = 0; k < t.rowCount; ++k) {
    Advance(total, position);
    const LONG key = t.keys[static_cast<size_t>(k)];
    if (key == -1) continue;
    const std::span<const int> lines = lineRows.Rows(key);
    const int lineRow = lines.empty() ? -1 : lines.front();
    if (lineRow < 0) {
      char text[64];
      std::snprintf(text, sizeof text, "Removed dangling split #%d", key);
      if (FreeSplit(repairs, k, "Split delete 1")) Notice(text);
      continue;
    }
    SupportLineRecord line;
    if (ReadRecord(SupportFile, line, lineRow) != 1) {
      ReadFailure("Repair suppt");
      continue;
    }
    if (line.split != 0) continue;
    line.split = 1;
    if (!WriteRecord(repairs, SupportFile, line, lineRow)) {
      WriteFailure("Repair suppt");
      continue;
    }
    TransactionRecord trans;
    if (ReadTransactionById(line.id, &trans))
      Notice("Missing split has been re-attached.\n\n" + VerifyText(trans, 0));
  }
  // 3. Duplicate splits: the first of a key stays.
  const std::shared_ptr<const KeyRows> splitsByKey = RowsByKey(t);
  for (int k = 0; k < t.rowCount; ++k) {
    Advance(total, position);
    const LONG key = t.keys[static_cast<size_t>(k)];
    if (key == -1) continue;
    const std::span<const int> rows = splitsByKey->Rows(key);
    for (auto it = std::upper_bound(rows.begin(), rows.end(), k); it != rows.end(); ++it) {
      const int i = *it;
      if (t.keys[static_cast<size_t>(i)] != key) continue;
      char text[64];
      std::snprintf(text, sizeof text, "Removed duplicate split *%d", key);
      if (FreeSplit(repairs, i, "Split delete 2")) Notice(text);
    }
  }
}

void ValidatePassbooks2(RecordWritesNow& repairs, int total, int* position) {
  const std::shared_ptr<const KeyRows> splitKeys = RowsByKey(SplitTable);
  LineKeyTable& t = SubAcctTable;
  for (int j = 0; j < t.rowCount; ++j) {
    Advance(total, position);
    const LONG key = t.keys[static_cast<size_t>(j)];
    if (key == -1 || splitKeys->Has(key)) continue;
    char text[64];
    std::snprintf(text, sizeof text, "Removed dangling sub-account #%d", key);
    if (FreeSubAccount(repairs, j, "SubAcct delete")) Notice(text);
  }
}

void ValidatePassbookSplits2(RecordWritesNow& repairs, int total, int* position) {
  const std::shared_ptr<const KeyRows> sharesByKey = RowsByKey(SubAcctTable);
  const RowLookup lookup;

  for (int k = 0; k < SplitTable.rowCount; ++k) {
    Advance(total, position);
    const LONG key = SplitTable.keys[static_cast<size_t>(k)];
    if (key == -1) continue;
    SplitRecord split;
    if (ReadRecord(SplitFile, split, k) != 1) {
      ReadFailure("Repair split 2");
      continue;
    }
    SupportLineRecord line;
    TransactionRecord trans;
    if (!lookup.Line(key, &line) || !lookup.Transaction(line.id, &trans)) continue;
    // The unit's share is read as every figure of a split reads it.
    std::vector<SubAccountRecord> shares;
    bool complete = true;
    for (int r : sharesByKey->Rows(key)) {
      SubAccountRecord share;
      if (ReadRecord(SubAcctFile, share, r) != 1) {
        ReadFailure("Repair subacccount 2");
        complete = false;
        break;
      }
      shares.push_back(share);
    }
    if (!complete) continue;
    const long long members = SplitMembersPart(trans.account, trans.factor, line.account, shares.data(), shares.size());
    const long long wide = SplitUnitShare(line.amount, members);
    if (split.unitShare == wide) continue;
    if (!FitsLong(wide)) {
      Notice("Split amounts beyond the amount range have been left as they are.\n\n" + VerifyText(trans, line.account));
      continue;
    }
    const LONG unitShare = static_cast<LONG>(wide);
    const LONG previous = split.unitShare;
    char text[160];
    std::snprintf(text, sizeof text, "Resetting '%s Share' from %s to %s.\n\n", UnitNoun ? UnitNoun : "",
                  static_cast<LPCTSTR>(FormatDollars(previous, 0)), static_cast<LPCTSTR>(FormatDollars(unitShare, 0)));
    // The share of a line drawn from a reserve makes the line's reserve
    // amount: it waits for the reserve account's recalculation, which names
    // it before it changes any.
    if (line.reserveAccount != 0) {
      Pending().NoteUnitShare(k, PendingUnitShare{unitShare, text + VerifyText(trans, line.account), previous,
                                                  line.amount, members});
      continue;
    }
    split.unitShare = unitShare;
    if (!WriteRecord(repairs, SplitFile, split, k)) {
      WriteFailure("Repair split 2");
      continue;
    }
    DispMessage((text + VerifyText(trans, line.account)).c_str(), MSG_INFORMATION);
  }
}

namespace {

// Split flags that point at no split are cleared.
void ClearUnmatchedSplitFlags(RecordWritesNow& repairs, int total, int* position) {
  SupportKeyTable& t = SupportTable;
  const std::shared_ptr<const KeyRows> splitKeys = RowsByKey(SplitTable);
  for (int r = 0; r < t.rowCount; ++r) {
    Advance(total, position);
    if (t.keys[static_cast<size_t>(r)].status == kStatusDeleted) continue;
    SupportLineRecord line;
    if (ReadRecord(SupportFile, line, r) != 1) {
      ReadFailure("Recalc suppt");
      continue;
    }
    if (line.split == 0 || splitKeys->Has(LineKey(line.id, line.line))) continue;
    line.split = 0;
    if (!WriteRecord(repairs, SupportFile, line, r)) {
      WriteFailure("Suppt Multi set");
      continue;
    }
    TransactionRecord trans;
    if (ReadTransactionById(line.id, &trans))
      Notice("Unmatched split reference has been removed.\n\n" + VerifyText(trans, 0));
  }
}

// Lines whose transaction is gone are removed.
void RemoveLinesWithoutTransaction(RecordWritesNow& repairs, int total, int* position) {
  SupportKeyTable& t = SupportTable;
  const KeyRows ids = LiveTransactionIds();
  for (int r = 0; r < t.rowCount; ++r) {
    Advance(total, position);
    const SupportKey& k = t.keys[static_cast<size_t>(r)];
    if (k.status != kStatusDeleted && !ids.Has(k.id)) RemoveDanglingLine(repairs, r);
  }
}

// The reserve amount of a split line is what its split gives the reserve
// account: each line whose amount says otherwise is noted for the repair.
// The splits and their shares are looked up by key only once a split line
// of a reserve account is met: most years hold few.
void NoteSplitReserveAmounts(int total, int* position) {
  SupportKeyTable& t = SupportTable;
  std::vector<SubAccountRecord> shares;
  std::shared_ptr<const KeyRows> splitsByKey, sharesByKey;
  for (int r = 0; r < t.rowCount; ++r) {
    Advance(total, position);
    if (t.keys[static_cast<size_t>(r)].status == kStatusDeleted) continue;
    SupportLineRecord line;
    if (ReadRecord(SupportFile, line, r) != 1) {
      ReadFailure("Recalc suppt 3");
      continue;
    }
    if (line.split == 0 || line.reserveAccount == 0) continue;
    if (!splitsByKey) {
      splitsByKey = RowsByKey(SplitTable);
      sharesByKey = RowsByKey(SubAcctTable);
      shares.resize(kMemberSlots);
    }
    const LONG key = LineKey(line.id, line.line);
    const std::span<const int> splitRows = splitsByKey->Rows(key);
    if (splitRows.empty()) continue;
    const int splitRow = splitRows.front();
    SplitRecord split;
    if (ReadRecord(SplitFile, split, splitRow) != 1) {
      ReadFailure("Recalc split");
      continue;
    }
    // The split's sub-accounts in file order, one slot each: a member's
    // duplicate that the passes left in place counts like its first.
    std::fill(shares.begin(), shares.end(), SubAccountRecord{0, 0, 0, 0, 0, 0});
    bool complete = true;
    size_t used = 0;
    for (int s : sharesByKey->Rows(key)) {
      if (!complete || used >= shares.size()) break;
      if (ReadRecord(SubAcctFile, shares[used], s) != 1) {
        ReadFailure("Recalc subact");
        complete = false;
      } else {
        ++used;
      }
    }
    if (!complete) continue;
    const PendingUnitShare* unitShare = Pending().UnitShare(splitRow);
    if (unitShare) split.unitShare = unitShare->unitShare;
    const long long reserve = SumPassbookSplit(line.reserveAccount, &split, shares.data());
    if (reserve == line.reserveAmount) continue;
    if (!FitsLong(reserve)) {
      Notice("Reserve shares beyond the amount range have been left as they are.");
      continue;
    }
    TransactionRecord trans;
    if (!ReadTransactionById(line.id, &trans)) continue;
    Pending().NoteReserve(r, PendingReserve{static_cast<LONG>(reserve), unitShare ? splitRow : -1, line.reserveAmount,
                                            SplitLineWords(trans, line), split.unitShare, line.reserveFactor});
  }
}

}  // namespace

void ValidateSupportLines(RecordWritesNow& repairs, int total, int* position) {
  ClearUnmatchedSplitFlags(repairs, total, position);
  RemoveLinesWithoutTransaction(repairs, total, position);
  NoteSplitReserveAmounts(total, position);
  Pending().WriteUnclaimedUnitShares(repairs);
}

void ValidateInitialReserves(RecordWritesNow& repairs, int total, int* position) {
  if (!OpenReserveFile()) return;
  // The opening reserves kept on No, by account and member: a later record
  // of the same is not the one the books count.
  std::set<std::pair<LONG, LONG>> kept;
  for (int r = 0;; ++r) {
    ReserveRecord rec;
    int got = ReadRecord(ReserveFile, rec, r);
    if (got == -1) break;
    if (got != 1) {
      ReadFailure("reserve");
      break;
    }
    Advance(total, position);
    if (rec.account == -1) continue;
    int acctRow = -1;
    for (int a = 0; a < AcctTable.rowCount && acctRow < 0; ++a) {
      const AcctKey& k = AcctTable.keys[static_cast<size_t>(a)];
      if (k.number == rec.account && k.status == kStatusLive) acctRow = a;
    }
    if (acctRow >= 0) {
      AccountRecord acct;
      if (ReadRecord(AcctFile, acct, acctRow) != 1) {
        ReadFailure("reserve account");
        continue;
      }
      if (acct.memberReserves) continue;
      // The books count a live member's first opening reserve of a live
      // reserve account all the same: its removal is asked about as a
      // change of the account's opening reserves is, when it takes the
      // member's reserve below zero, and No keeps it.
      const bool counted = GetAcctClass(rec.account) == 'R' && rec.memberRow >= 0 &&
                           rec.memberRow < MemberTable.rowCount &&
                           MemberTable.keys[static_cast<size_t>(rec.memberRow)].status != kStatusDeleted &&
                           kept.count({rec.account, rec.memberRow}) == 0;
      if (counted) {
        CloseReserveFile();
        const bool removed = AskOpeningReserveRemoved(rec.account, rec.memberRow);
        if (!OpenReserveFile()) return;
        if (!removed) {
          kept.insert({rec.account, rec.memberRow});
          continue;
        }
      }
    }
    char text[128];
    std::snprintf(text, sizeof text, "Removed dangling reserve amount %d/%s", rec.account,
                  static_cast<LPCTSTR>(FormatDollars(rec.amount, 0)));
    // Told once it is so on the disk.
    if (!WriteRecord(repairs, ReserveFile, ReserveRecord{-1, -1, 0}, r)) WriteFailure("reserve");
    else Notice(text);
  }
  CloseReserveFile();
}

void ValidateSchedules(RecordWritesNow& repairs, int total, int* position) {
  if (!OpenScheduleFiles()) return;
  for (int r = 0; r < ScheduleTable.rowCount; ++r) {
    if (ScheduleTable.keys[static_cast<size_t>(r)].status == kStatusDeleted) continue;
    ScheduleRecord s;
    if (ReadRecord(ScheduleFile, s, r) != 1) {
      ReadFailure("Repair schedule");
      continue;
    }
    char text[160] = "";
    if ((s.frequency == 'W' || s.frequency == 'M') && (!s.firstDate[0] || !s.secondDate[0])) {
      s.frequency = ' ';
      std::memset(s.firstDate, 0, sizeof s.firstDate);
      std::memset(s.secondDate, 0, sizeof s.secondDate);
      std::snprintf(text, sizeof text, "Erased incomplete schedule frequency:  %s", s.name);
    }
    for (auto& due : s.dueDates) {
      if (std::strlen(due) != 4) continue;
      char monthDay[5];
      std::memcpy(monthDay, due, 5);
      int month = (monthDay[0] - '0') * 10 + (monthDay[1] - '0');
      char year[16];
      std::snprintf(year, sizeof year, "%04d", GetFiscalYearOfMonth(month - 1) % 10000);
      std::memcpy(due, year, 4);
      std::memcpy(due + 4, monthDay, 5);
      std::snprintf(text, sizeof text, "Repaired malformed schedule date:  %s (%s)", s.name, monthDay);
    }
    if (!text[0]) continue;
    if (!WriteRecord(repairs, ScheduleFile, s, r)) {
      WriteFailure("repair schedule");
      continue;
    }
    Notice(text);
  }
  Advance(total, position);
  CloseScheduleFiles();
}
