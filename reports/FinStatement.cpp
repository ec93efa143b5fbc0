// Report 2: the balance sheet as of a date: assets by class, liabilities,
// reserves and what the unit owes its members' passbooks, and the net
// worth; optionally followed by the passbook holders' available funds.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/Dates.h"
#include "common/UnitVocab.h"
#include "platform/base/Collections.h"
#include "reports/FinReportSupport.h"
#include "reports/FinancialReports.h"
#include "reports/RptFormat.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/DayCounted.h"
#include "store/MemberStore.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/ReserveAudit.h"
#include "store/TableQueries.h"
#include "store/TransQueries.h"

namespace {

// Width of the amount column. It goes both into the mark-up fields and into the formatting of the
// figures, so the two stay in step.
constexpr int kAmt = 9;

std::string Amount(long long v) { return FormatRptAmount(v, kAmt); }

// The widths before the amount are 13, 16, 1, 4, 26 and 1, which make 61. The column heading and
// the rule in WriteTotal also come to 61 there, so a change to one of them must be made in the
// others.
std::string AccountLine(const char* className, const AccountRecord& a, long long balance) {
  return RptPrintf("{13} {16}%-11s{1} {4}%d{26}%-25s{1} {%dr}%s", className, static_cast<int>(a.number),
                   RptData(a.name).c_str(), kAmt, Amount(balance).c_str());
}

// Opening balance plus the activity from the year's first day through the
// date; false after SumAcctActivity showed its failure.
bool BalanceAsOf(const AccountRecord& a, char letter, long long* balance) {
  // The activity arrives as an int; the opening balance is widened before the two are added, so
  // the sum is not computed in int.
  int total = 0;
  if (!SumAcctActivity(static_cast<int>(a.number), letter, 0, RptSecondDate, nullptr, &total)) return false;
  *balance = static_cast<long long>(a.openingBalance) + total;
  return true;
}

// Balances of one group of candidate accounts into activ[12].
void GroupBalances(const std::vector<int>& accounts, int count, std::vector<long long>* activ, char letter,
                   const char* word, long long* total, RptProgress& progress, RptFailure& f) {
  for (int i = 0; i < count && !f.Failed(); ++i) {
    const int number = accounts[static_cast<std::size_t>(i)];
    // Counted before the account can be skipped, because the progress total in
    // BuildFinancialStatement includes every candidate account.
    progress.Step();
    // GroupLines makes the same test. Both must agree, or the total would contain an account that
    // has no line. Leaving the equipment account out lowers total assets and with them the net
    // worth.
    if (number == kEquipmentAccount && !RptOptionA) continue;
    AccountRecord a;
    const int row = AccountRowOf(number);
    // The slot in activ keeps what it held before. That does not reach the page, since GroupLines
    // looks the account up again through ReadAccountByNumber, which fails for it too.
    if (row < 0) continue;
    if (ReadRecord(AcctFile, a, row) != 1) {
      f.Set(ERR_READ, word);
      break;
    }
    long long balance = 0;
    if (!BalanceAsOf(a, letter, &balance)) {
      // SumAcctActivity has shown its own message, so the build is stopped without a second text.
      f.Stop();
      break;
    }
    // Slot i belongs to accounts[i]; GroupLines reads the balance back by the same position, so
    // the list must not be reordered between the two calls.
    activ[12][static_cast<std::size_t>(i)] = balance;
    *total += balance;
  }
}

// The lines of one group, class row by class row of the class letter.
void GroupLines(RptContext* c, const std::vector<int>& accounts, int count, const std::vector<long long>* activ,
                char letter, const char* word, RptFailure& f) {
  // The accounts are gone through once per class row, which groups the lines by class whatever
  // order the list has. Within a class they keep the order of the list.
  for (int cls = 0; cls < 9 && !f.Failed(); ++cls) {
    const AcctClassRow& row = AcctClassTable[cls];
    if (row.letter != letter) continue;
    // The class name is printed on the first line written for the class and left blank after that.
    // The flag is cleared only after a write, so a skipped account does not use up the name.
    bool first = true;
    for (int i = 0; i < count && !f.Failed(); ++i) {
      const int number = accounts[static_cast<std::size_t>(i)];
      if (number < row.low || number > row.high) continue;
      if (number == kEquipmentAccount && !RptOptionA) continue;
      const long long balance = activ[12][static_cast<std::size_t>(i)];
      // A zero balance is hidden unless RptOptionB asks for it. The total is not affected, as it
      // was summed in GroupBalances.
      if (balance == 0 && !RptOptionB) continue;
      AccountRecord a;
      if (!ReadAccountByNumber(number, &a)) continue;
      if (!NeedRptLines(c, 1)) {
        f.Stop();
        break;
      }
      if (!WriteRptText(c, AccountLine(first ? row.name : "", a, balance).c_str())) f.Set(ERR_WRITE, word);
      first = false;
    }
  }
}

bool WriteTotal(RptContext* c, const char* label, long long amount, const char* word, RptFailure& f) {
  // Room for the rule, the total and the blank line is asked for at once, so a page break cannot
  // separate the rule from its figure.
  if (!NeedRptLines(c, 3)) {
    f.Stop();
    return false;
  }
  const std::string rule = RptPrintf("{61} {%d-}", kAmt);
  const std::string line = RptPrintf("{30} {30.}%s{1} {%dr}%s", label, kAmt, Amount(amount).c_str());
  if (!WriteRptLines(c, {rule.c_str(), line.c_str(), " "})) f.Set(ERR_WRITE, word);
  return !f.Failed();
}

void SetNotesFrom(RptContext* c, int perAccount) {
  CStringArray notes;
  GetReserveFootnotes(perAccount, &notes);
  // Holds at most four footnotes of 255 characters; longer ones are cut and further ones dropped.
  char lines[4][256] = {};
  const int n = static_cast<int>(notes.GetSize()) < 4 ? static_cast<int>(notes.GetSize()) : 4;
  for (int i = 0; i < n; ++i)
    std::snprintf(lines[i], sizeof lines[i], "%s", static_cast<const char*>(notes[i]));
  SetRptNotes(c, lines, n);
}

// Writes the attachment; every failure is kept in `f`.
void WritePassbookAttachment(RptContext* c, RptProgress& progress, RptFailure& f) {
  CResAudit audit;
  // The new subtitle has to be in place before the title block is written. Column headers are left
  // to the sections below, as each member type has its own.
  SetRptSubtitle(c, "Passbook Balance Attachment");
  if (!EndRptPage(c, 0) || !WriteRptBlock(c, RPT_BLOCK_TITLE)) {
    f.Stop();
    return;
  }
  long long grand = 0;
  bool notesSet = false;
  for (int type = 0; type < 3 && !f.Failed(); ++type) {
    if (PassbookCount[type] <= 0) continue;
    const char* word = MemberKindWords[type];
    const std::string h1 = RptPrintf("{31} {%d}Available", kAmt);
    const std::string h2 = RptPrintf("{28}%-s{3} {%d}Funds", word, kAmt);
    const std::string h3 = RptPrintf("{28-}{3} {%d-}", kAmt);
    // Set before the room check, because a section that has to start a new page gets its headers
    // from the page start. The 4 passed there is these three header lines and one member line.
    SetRptColumnHeaders(c, {h1.c_str(), h2.c_str(), h3.c_str()});
    // A section starts with its headers and at least one line below them.
    const int ok = type == 0 ? WriteRptBlock(c, RPT_BLOCK_HEADERS) : WriteHeadersWithRoom(c, 4);
    if (!ok) {
      f.Stop();
      break;
    }
    long long total = 0;
    for (int row : RowsInOrder(KeyOrder::kMembersByTypeName)) {
      if (f.Failed()) break;
      // Every member row is counted for each type, whether listed or not, which is why the
      // progress total has three times the member count for the attachment.
      progress.Step();
      const MemberKey& k = *KeyAt<MemberKey>(row);
      if (k.type != type || k.status == kStatusDeleted || !k.passbook) continue;
      MemberRow m;
      if (ReadMemberRecord(MemberFile, &m, 4, 0, row) != 1) {
        f.Set(ERR_READ, "detail scout data");
        break;
      }
      // Filled by SumMemberLiability while the liabilities were written, and indexed by member
      // row, so the attachment cannot run before that step.
      const long long funds = ScoutActiv[static_cast<std::size_t>(row)];
      // A member who does not belong to the unit on the statement's date is left out of the list
      // and of the section total. The liabilities on the statement apply no such test, so the two
      // figures can differ.
      if (!DateInRange(m.dateJoined, m.dateLeft, RptSecondDate, DF_YYYYMMDD)) continue;
      if (funds == 0 && !RptOptionB) continue;
      if (!NeedRptLines(c, 1)) {
        f.Stop();
        break;
      }
      total += funds;
      char name[96];
      FormatPersonName(nullptr, 0, k, nullptr, name);
      char mark = ' ';
      if (audit.IsNegative(row)) {
        mark = '*';
        // The footnotes explain the asterisk, so they are set at the first marked member, and once
        // for the whole attachment because the flag lives outside the type loop.
        if (!notesSet) SetNotesFrom(c, 0);
        notesSet = true;
      }
      const std::string line =
          RptPrintf("{28}%-s {3} {%dr}%s%c", RptData(name).c_str(), kAmt, Amount(funds).c_str(), mark);
      if (!WriteRptText(c, line.c_str())) f.Set(ERR_WRITE, "R2 member");
    }
    if (f.Failed()) break;
    grand += total;
    if (!NeedRptLines(c, 3)) {
      f.Stop();
      break;
    }
    const std::string rule = RptPrintf("{31} {%d-}", kAmt);
    // The trailing blank takes the place of the asterisk in the member lines and keeps the amounts
    // aligned.
    const std::string line = RptPrintf("{28.}%s Totals{3} {%dr}%s%c", word, kAmt, Amount(total).c_str(), ' ');
    if (!WriteRptLines(c, {rule.c_str(), line.c_str(), " "})) f.Set(ERR_WRITE, "R2 member total");
  }
  if (f.Failed()) return;
  if (!NeedRptLines(c, 2)) {
    f.Stop();
    return;
  }
  const std::string rule = RptPrintf("{31} {%d-}", kAmt);
  const std::string line = RptPrintf("{28.}Passbook Totals{3} {%dr}%s%c", kAmt, Amount(grand).c_str(), ' ');
  if (!WriteRptLines(c, {rule.c_str(), line.c_str()})) f.Set(ERR_WRITE, "R2 unit total");
}

}  // namespace

namespace {

// Adds to a member's passbook in ScoutActiv and to the total of the
// member's type.
struct LiabilityTotals {
  // Points at the caller's counters, indexed by member type.
  long long* byType[3];
  void Add(int member, long long amount) const {
    const MemberKey* k = KeyAt<MemberKey>(member);
    // A share that names no known member, or one past the end of ScoutActiv, is dropped from both
    // the passbook and the totals.
    if (k == nullptr || member >= static_cast<int>(ScoutActiv.size())) return;
    ScoutActiv[static_cast<std::size_t>(member)] += static_cast<int>(amount);
    const LONG type = k->type;
    if (type >= 0 && type < 3) *byType[type] += amount;
  }
};

// Each passbook's opening balance less its opening reserves.
void AddPassbookOpenings(const LiabilityTotals& totals, RptFailure& f) {
  if (!OpenReserveFile()) {
    f.Stop();  // shown by the store
    return;
  }
  // The reserve file whole (at capacity thousands of records), each
  // member's records apart.
  std::vector<ReserveRecord> reserves;
  // A failed read does not return here: the member loop ends at its first check, and the reserve
  // file is still closed below.
  if (ReadAllRecords(ReserveFile, reserves) < 0) f.Set(ERR_READ, "reserve");
  const int members = RowCount(StoreTable::kMembers);
  // A negative row count is raised to 0, since converting it to size_t would ask for an enormous
  // vector.
  std::vector<std::vector<LONG>> reservesOf(static_cast<std::size_t>(std::max(members, 0)));
  for (const ReserveRecord& rec : reserves)
    if (rec.memberRow >= 0 && rec.memberRow < members && rec.account != -1)
      reservesOf[static_cast<std::size_t>(rec.memberRow)].push_back(rec.amount);
  for (int r : RowsInUse(StoreTable::kMembers)) {
    if (f.Failed()) break;
    if (!KeyAt<MemberKey>(r)->passbook) continue;
    MemberRow m;
    if (ReadMemberRecord(MemberFile, &m, 4, 0, r) != 1) {
      f.Set(ERR_READ, "scout liability");
      break;
    }
    // Reserves have lines of their own among the liabilities, so they are taken out of the
    // passbook here. An opening balance of 5000 with reserves of 1200 and 300 leaves 3500.
    totals.Add(r, m.openingBalance);
    for (LONG amount : reservesOf[static_cast<std::size_t>(r)]) totals.Add(r, -static_cast<long long>(amount));
  }
  CloseReserveFile();
}

// One split's shares: what each member's passbook gained or lost, and
// what moved into or out of a reserve.
bool AddSplitShares(const LiabilityTotals& totals, const SupportKey& lk, const SplitRecord& split,
                    const std::vector<int>& members, const std::vector<SubAccountRecord>& shareRecords,
                    RptFailure& f) {
  for (int a : members) {
    // The share rows come from the key tables and the records from the file. A row beyond the
    // records read is reported as a read error instead of being indexed.
    if (a >= static_cast<int>(shareRecords.size())) {
      f.Set(ERR_READ, "subact activity");
      return false;
    }
    const SubAccountRecord& share = shareRecords[static_cast<std::size_t>(a)];
    // This test and the next are independent, so one line can give both terms. If the account's
    // term is 500 and the reserve's is 200, the passbook gains 300. A line on a class 'R' account
    // skips the first term.
    if (GetAcctClass(static_cast<int>(lk.account)) != 'R')
      totals.Add(share.memberRow,
                 SignedAmount(static_cast<int>(lk.account), -1, split.factor, share.cash, share.accountAmount) *
                     split.factor);
    if (lk.reserveAccount != 0)
      totals.Add(share.memberRow, -SignedAmount(static_cast<int>(lk.reserveAccount), static_cast<int>(lk.account),
                                                split.factor, share.cash, share.accountAmount) *
                                      split.factor);
  }
  return true;
}

// The shares of the year's live transactions up to `date`.
void AddLiabilityShares(const LiabilityTotals& totals, const char* date, RptFailure& f) {
  // Splits by transaction id, live support lines by line key.
  const auto splitsById = SplitsByTransaction();
  // The line key leads both to the support line and to its share rows, so each split is joined by
  // lookups instead of searches.
  const auto lineByKey = SupportLineByKey();
  const auto shares = ShareRowsByKey();
  std::vector<SplitRecord> splitRecords;
  std::vector<SubAccountRecord> shareRecords;
  // Both files are read from row 0, so a position in the vector is the row number that the key
  // tables use. After a failure the transaction loop ends at its first check.
  if (ReadRecords(SplitFile, splitRecords, 0, RowCount(StoreTable::kPassbookSplits)) < 0)
    f.Set(ERR_READ, "split activity");
  if (ReadRecords(SubAcctFile, shareRecords, 0, RowCount(StoreTable::kSplitShares)) < 0)
    f.Set(ERR_READ, "subact activity");
  for (int t : RowsInUse(StoreTable::kTransactions)) {
    if (f.Failed()) break;
    const TransKey& tk = *KeyAt<TransKey>(t);
    if (!DateInRange(FiscalStartDate, date, DayCounted(tk.date), DF_YYYYMMDD)) continue;
    const auto splits = splitsById.find(tk.id);
    if (splits == splitsById.end()) continue;
    for (const auto& [key, s] : splits->second) {
      const auto line = lineByKey.find(key);
      // A split without its support line would leave the liabilities incomplete, so it fails the
      // sum. The break leaves only the inner loop; the outer one then stops on the recorded
      // failure.
      if (line == lineByKey.end()) {
        f.Set(ERR_UNMATCHED, "liability split", MSG_ERROR);
        break;
      }
      if (s >= static_cast<int>(splitRecords.size())) {
        f.Set(ERR_READ, "split activity");
        break;
      }
      const auto members = shares.find(key);
      // A split without shares touches no passbook and is not an error.
      if (members == shares.end()) continue;
      if (!AddSplitShares(totals, *KeyAt<SupportKey>(line->second),
                          splitRecords[static_cast<std::size_t>(s)], members->second, shareRecords, f))
        break;
    }
  }
}

// The reserve accounts in number order, added to the liabilities.
void WriteReserveLines(RptContext* c, long long* liabilities, RptFailure& f) {
  bool firstReserve = true;
  for (int row : ListedRows(KeyOrder::kAccountsByNumber)) {
    // The caller makes this call without testing for an earlier failure, so this check keeps a
    // failed report from writing reserve lines.
    if (f.Failed()) break;
    if (GetAcctClass(static_cast<int>(KeyAt<AcctKey>(row)->number)) != 'R') continue;
    AccountRecord a;
    if (ReadRecord(AcctFile, a, row) != 1) {
      f.Set(ERR_READ, "reserve");
      break;
    }
    long long balance = 0;
    if (!BalanceAsOf(a, 'R', &balance)) {
      f.Stop();
      break;
    }
    *liabilities += balance;
    if (balance == 0 && !RptOptionB) continue;
    if (!NeedRptLines(c, 1)) {
      f.Stop();
      break;
    }
    if (!WriteRptText(c, AccountLine(firstReserve ? "Reserves" : "", a, balance).c_str())) f.Set(ERR_WRITE, "reserve");
    firstReserve = false;
  }
}

// What the unit owes its passbook holders, added to the liabilities.
// Without these figures the liabilities and the net worth would be wrong,
// so a failure ends the report (after its message).
void WritePassbookLiabilities(RptContext* c, RptProgress& progress, long long* liabilities, RptFailure& f) {
  long long scouts = 0, adults = 0, subunits = 0;
  // Besides the three totals this fills ScoutActiv, which the attachment prints later.
  if (!SumMemberLiability(RptSecondDate, &scouts, &adults, &subunits)) {
    f.Stop();
    return;
  }
  // The sum reports no progress of its own, so its share of the count, one step per transaction
  // and member, is taken in one go afterwards.
  for (int i = 0; i < RowCount(StoreTable::kTransactions) + RowCount(StoreTable::kMembers); ++i) progress.Step();
  std::vector<std::string> lines;
  if (scouts != 0 || RptOptionB)
    lines.push_back(RptPrintf("{13} {17}Passbook Holders {30}%ss {1} {%dr}%s", MemberKindWords[0], kAmt,
                              Amount(scouts).c_str()));
  if (adults != 0 || RptOptionB)
    lines.push_back(RptPrintf("{30} {30}%ss {1} {%dr}%s", MemberKindWords[1], kAmt, Amount(adults).c_str()));
  if (subunits != 0 || RptOptionB)
    lines.push_back(RptPrintf("{30} {30}%ss {1} {%dr}%s", SubunitNoun, kAmt, Amount(subunits).c_str()));
  *liabilities += scouts + adults + subunits;
  // With three zero totals and RptOptionB off there is nothing to print, and no room is asked for.
  if (lines.empty()) return;
  if (!NeedRptLines(c, static_cast<int>(lines.size()))) {
    f.Stop();
    return;
  }
  // Three rows are enough, as at most one line is added per member type.
  char block[3][256] = {};
  for (std::size_t i = 0; i < lines.size(); ++i) std::snprintf(block[i], sizeof block[i], "%s", lines[i].c_str());
  if (!WriteRptLines(c, block, static_cast<int>(lines.size()))) f.Set(ERR_WRITE, "R2 passbooks");
}

}  // namespace

// The three totals are reset here but ScoutActiv is not: amounts are added to what it holds. The
// caller must clear it first, or a second call would count each passbook twice.
bool SumMemberLiability(const char* date, long long* scouts, long long* adults, long long* subunits) {
  const LiabilityTotals totals{{scouts, adults, subunits}};
  for (long long* t : totals.byType) *t = 0;
  RptFailure f;
  AddPassbookOpenings(totals, f);
  if (f.stopped) return false;  // the reserve file did not open; shown by the store
  AddLiabilityShares(totals, date, f);
  // A recorded failure is shown here, so the caller needs only to stop its own build on false.
  return f.Finish() == 1;
}

int BuildFinancialStatement(RptContext* c) {
  // The statement reads most of the year's records: each from a copy of
  // its file read whole, not one system call per record.
  RecordReadCache cache;
  RptFailure f;
  // Cleared before anything is summed, because SumMemberLiability adds to the old values.
  for (int& funds : ScoutActiv) funds = 0;
  SetRptTitle(c, "Financial Statement", 0);
  SetRptSubtitle(c, RptPrintf("As of %s", FormatDateLong(RptSecondDate, DF_YYYYMMDD)).c_str());
  const std::string assetsHead = RptPrintf("{13}ASSETS{16-}Account Type{1} {30-}Account{1} {%d-}Balance", kAmt);
  SetRptColumnHeaders(c, {assetsHead.c_str()});
  const int members = RowCount(StoreTable::kMembers);
  // The terms match the steps taken below: candidate accounts in GroupBalances, transactions and
  // members in WritePassbookLiabilities, and the member rows of the attachment when it is chosen.
  // Steps missed by skipped sections are made up when progress is destroyed.
  RptProgress progress(Type1Count + Type2Count + RowCount(StoreTable::kTransactions) + members +
                       (RptOptionD ? 3 * members : 0));
  if (!OpenRpt(c)) return 0;
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE) || !WriteRptBlock(c, RPT_BLOCK_HEADERS)) f.Stop();

  long long assets = 0, liabilities = 0;
  if (!f.Failed()) GroupBalances(Type1Acts, Type1Count, Type1Activ, 'A', "R2 acct", &assets, progress, f);
  if (!f.Failed()) GroupLines(c, Type1Acts, Type1Count, Type1Activ, 'A', "R2 acct", f);
  if (!f.Failed()) WriteTotal(c, "Total Assets", assets, "R2 asset totals", f);
  if (!f.Failed()) {
    const std::string head = RptPrintf("{13}LIABILITIES{16-}Account Type{1} {30-}Account{1} {%d-}Balance", kAmt);
    SetRptColumnHeaders(c, {head.c_str()});
    // Two lines are the heading and the first line under it, so the heading is not left alone at
    // the foot of a page.
    if (!WriteHeadersWithRoom(c, 2)) f.Stop();
  }
  if (!f.Failed()) GroupBalances(Type2Acts, Type2Count, Type2Activ, 'L', "R2 acct 2", &liabilities, progress, f);
  if (!f.Failed()) GroupLines(c, Type2Acts, Type2Count, Type2Activ, 'L', "R2 acct 2", f);
  WriteReserveLines(c, &liabilities, f);
  if (!f.Failed()) WritePassbookLiabilities(c, progress, &liabilities, f);
  if (!f.Failed()) WriteTotal(c, "Total Liabilities", liabilities, "R2 liability totals", f);
  if (!f.Failed()) {
    if (!NeedRptLines(c, 1)) {
      f.Stop();
    } else {
      // Both totals include accounts whose lines were hidden for a zero balance; assets of 9000
      // and liabilities of 2500 give 6500.
      const std::string line =
          RptPrintf("{30} {30.}Net Worth{1} {%dr}%s", kAmt, Amount(assets - liabilities).c_str());
      if (!WriteRptText(c, line.c_str())) f.Set(ERR_WRITE, "R2 net worth");
    }
  }
  if (!f.Failed() && RptOptionD) WritePassbookAttachment(c, progress, f);
  // The report is closed after a failure as well, and before Finish shows the recorded message.
  CloseRpt(c);
  return f.Finish();
}
