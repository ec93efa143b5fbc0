// Reports 18 and 30: the chart of accounts, and each chosen account's
// opening balance, net activity and current balance over a date range by
// class, with the members' reserve shares of reserve accounts on request.
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/Dates.h"
#include "common/UnitVocab.h"
#include "platform/base/Collections.h"
#include "reports/FinReportSupport.h"
#include "reports/FinancialReports.h"
#include "reports/RptFormat.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/AcctClass.h"
#include "store/MemberReserves.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/ReserveAudit.h"
#include "store/SplitStore.h"

namespace {

constexpr int kSpacer = 3, kAmt = 9;

std::string Amount(long long v) { return FormatRptAmount(v, kAmt); }

std::string ThreeAmounts(long long a, long long b, long long c) {
  return RptPrintf("{%d} {%dr}%s{%d} {%dr}%s{%d} {%dr}%s", kSpacer, kAmt, Amount(a).c_str(), kSpacer, kAmt,
                   Amount(b).c_str(), kSpacer, kAmt, Amount(c).c_str());
}

bool WriteSectionTotal(RptContext* c, long long opening, long long net, bool roomCheck, RptFailure& f) {
  if (roomCheck && !NeedRptLines(c, 3)) {
    f.Stop();
    return false;
  }
  std::string rules = "{30} ";
  for (int i = 0; i < 3; ++i) rules += RptPrintf("{%d} {%d-}", kSpacer, kAmt);
  const std::string total = "{30.}Total" + ThreeAmounts(opening, net, opening + net);
  if (!WriteRptLines(c, {rules.c_str(), total.c_str(), " "})) f.Set(ERR_WRITE, "account");
  return !f.Failed();
}

void SetNotes(RptContext* c, int perAccount) {
  CStringArray notes;
  GetReserveFootnotes(perAccount, &notes);
  char lines[4][256] = {};
  const int n = static_cast<int>(notes.GetSize()) < 4 ? static_cast<int>(notes.GetSize()) : 4;
  for (int i = 0; i < n; ++i) std::snprintf(lines[i], sizeof lines[i], "%s", static_cast<const char*>(notes[i]));
  SetRptNotes(c, lines, n);
}

// One holder's line of a reserve account's details (`name`): its reserve
// before the range and its net in it, taken off the account's figures
// (`opening`, `net`), which are left as the unit's share. A holder with
// neither, and no posting in the range, prints nothing.
bool WriteHolderLine(RptContext* c, int row, const char* name, int reserve, long long& opening, long long& net,
                     RptFailure& f) {
  int before = 0, through = 0, postings = 0;
  if (!SumPassbook(row, reserve, RptFirstDate, RptSecondDate, &before, &through, nullptr, &postings)) {
    f.Stop();
    return false;
  }
  const long long memberNet = static_cast<long long>(through) - before;
  opening -= before;
  net -= memberNet;
  // Postings in the range that net to 0 are the member's activity all
  // the same.
  if (before == 0 && postings == 0) return true;
  if (!NeedRptLines(c, 1)) {
    f.Stop();
    return false;
  }
  const char mark = before + memberNet < 0 ? '*' : ' ';
  if (mark == '*') SetNotes(c, 1);
  // Three blanks and the name fill the 30 columns of the account's own
  // number and name, so the amounts stand under the account's.
  const std::string line = RptPrintf("{3} {27}%s", RptData(name).c_str()) +
                           ThreeAmounts(before, memberNet, before + memberNet) + RptPrintf("{1}%c", mark);
  if (!WriteRptText(c, line.c_str())) f.Set(ERR_WRITE, "member");
  return !f.Failed();
}

// The members' shares of one reserve account, each deleted member's whose
// reserve the books keep there (the member's still, named so), then the
// unit's share: what is left of the account's figures.
bool WriteReserveDetails(RptContext* c, int reserve, long long opening, long long net, RptFailure& f) {
  for (int type = 0; type < 3 && !f.Failed(); ++type) {
    for (const IndexPlace& place : MembersOfKind(type)) {
      const MemberKey& k = *KeyAt<MemberKey>(place.row);
      if (!k.passbook) continue;
      char name[96];
      FormatPersonName(nullptr, 1, k, nullptr, name);
      if (!WriteHolderLine(c, place.row, name, reserve, opening, net, f)) break;
    }
  }
  std::vector<int> kept;
  if (!f.Failed() && !DeletedMembersKeepingReserve(reserve, &kept)) f.Stop();
  for (int row : kept)
    if (!WriteHolderLine(c, row, KeptReserveHolderName(row).c_str(), reserve, opening, net, f)) break;
  if (f.Failed()) return false;
  if (!NeedRptLines(c, 2)) {
    f.Stop();
    return false;
  }
  const std::string label = RptPrintf("%s Share", UnitNoun);
  const std::string line = RptPrintf("{3} {27}%s", label.c_str()) + ThreeAmounts(opening, net, opening + net);
  if (!WriteRptLines(c, {line.c_str(), " "})) f.Set(ERR_WRITE, "unit share");
  return !f.Failed();
}

}  // namespace

int BuildAccountListReport(RptContext* c) {
  SetRptTitle(c, "Account List", 0);
  SetRptColumnHeaders(c, {"{5-}Num{3} {11-}Type{3} {25-}Name"});
  RptProgress progress(RowCount(StoreTable::kAccounts));
  if (!OpenRpt(c)) return 0;
  RptFailure f;
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE) || !WriteRptBlock(c, RPT_BLOCK_HEADERS)) f.Stop();
  const bool byNumber = RptOrder != 'A';
  LONG lastClass = -2;
  for (int row : AccountRowsInOrder(RptOrder)) {
    if (f.Failed()) break;
    progress.Step();
    if (KeyAt<AcctKey>(row)->status == kStatusDeleted) continue;
    AccountRecord a;
    if (ReadRecord(AcctFile, a, row) != 1) {
      f.SetText("Reading acct data for list report");
      break;
    }
    // By number, a blank line parts the classes.
    const bool blank = byNumber && lastClass != -2 && a.classRow != lastClass;
    lastClass = a.classRow;
    if (!NeedRptLines(c, blank ? 2 : 1)) {
      f.Stop();
      break;
    }
    const std::string line = RptPrintf("{5}%3.3d{3} {11}%s{3} {25}%s", static_cast<int>(a.number),
                                       ClassRowName(a.classRow), RptData(a.name).c_str());
    const int ok = blank ? WriteRptLines(c, {" ", line.c_str()}) : WriteRptText(c, line.c_str());
    if (!ok) f.SetText("Writing acct list report");
  }
  CloseRpt(c);
  return f.Finish();
}

namespace {

struct SummarySection {
  char letter;
  const char* label;
};

// The running state of the summary: whether any account was listed, and
// the totals of the section being written.
struct SummaryTotals {
  bool anyAccount = false;
  long long opening = 0, net = 0;
};

// The accounts of one class chosen for the summary, each with its balance
// at the start of the range and its activity in the range, after the
// previous section's totals and this section's headings.
void WriteSummarySection(RptContext* c, const SummarySection& section, const std::unordered_set<int>& chosen,
                         const char* dayBefore, RptProgress& progress, SummaryTotals& totals, RptFailure& f) {
  const std::string head1 = RptPrintf("{30} {%d} {%d}Opening{%d} {%d}Net{%d} {%d}Current", kSpacer, kAmt, kSpacer,
                                      kAmt, kSpacer, kAmt);
  bool sectionStarted = false;
  for (int row : RowsInOrder(KeyOrder::kAccountsByNumber)) {
    if (f.Failed()) break;
    progress.Step();
    const AcctKey& k = *KeyAt<AcctKey>(row);
    const int number = static_cast<int>(k.number);
    if (k.status == kStatusDeleted || !chosen.count(number) || GetAcctClass(number) != section.letter) continue;
    AccountRecord a;
    if (ReadRecord(AcctFile, a, row) != 1) {
      f.Set(ERR_READ, "account");
      break;
    }
    if (!sectionStarted) {
      if (totals.anyAccount && !WriteSectionTotal(c, totals.opening, totals.net, true, f)) break;
      const std::string head2 = RptPrintf("%s{%d} {%d-}Balance{%d} {%d-}Activity{%d} {%d-}Balance", section.label,
                                          kSpacer, kAmt, kSpacer, kAmt, kSpacer, kAmt);
      SetRptColumnHeaders(c, {head1.c_str(), head2.c_str()});
      totals.opening = totals.net = 0;
      if (!WriteHeadersWithRoom(c, 5)) {
        f.Stop();
        break;
      }
      sectionStarted = totals.anyAccount = true;
    }
    int openingActivity = 0, closingActivity = 0;
    if (!SumAcctActivity(number, section.letter, 0, dayBefore, nullptr, &openingActivity) ||
        !SumAcctActivity(number, section.letter, 0, RptSecondDate, nullptr, &closingActivity)) {
      f.Stop();
      break;
    }
    // 399 too: the activity sum holds the equipment's value change from
    // the year's first day on, so a range opens where the one before it
    // closed.
    const long long opening = openingActivity;
    const long long openingBalance = a.openingBalance + opening;
    const long long net = closingActivity - opening;
    totals.opening += openingBalance;
    totals.net += net;
    if (!NeedRptLines(c, 1)) {
      f.Stop();
      break;
    }
    const std::string line = RptPrintf("{3r}%d{1} {26}%s", number, RptData(a.name).c_str()) +
                             ThreeAmounts(openingBalance, net, openingBalance + net);
    if (!WriteRptText(c, line.c_str())) f.Set(ERR_WRITE, "account");
    if (!f.Failed() && RptOptionE == 'Y' && section.letter == 'R')
      WriteReserveDetails(c, number, openingBalance, net, f);
  }
}

}  // namespace

int BuildAccountSummaryReport(RptContext* c) {
  static const SummarySection kSections[6] = {{'A', "{30-}Assets"},  {'L', "{30-}Liabilities"},
                                              {'I', "{30-}Income"},  {'E', "{30-}Expense"},
                                              {'R', "{30-}Reserves"}, {'S', "{30-}System"}};
  RptFailure f;
  SetRptTitle(c, "Account Summary", 0);
  const std::string first = FormatDateLong(RptFirstDate, DF_YYYYMMDD);
  SetRptSubtitle(c, RptPrintf("%s - %s", first.c_str(), FormatDateLong(RptSecondDate, DF_YYYYMMDD)).c_str());
  char dayBefore[9];
  AddToDate(RptFirstDate, 0, 0, -1, dayBefore);
  RptProgress progress(6 * RowCount(StoreTable::kAccounts));
  if (!OpenRpt(c)) return 0;
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE)) f.Stop();
  if (!f.Failed() && !OpenReserveFile()) f.Stop();
  const bool reserveOpen = !f.Failed();
  std::unordered_set<int> chosen;
  for (int i = 0; i < AcctCount; ++i) chosen.insert(AcctList[static_cast<std::size_t>(i)]);
  SummaryTotals totals;
  for (const SummarySection& section : kSections) {
    if (f.Failed()) break;
    WriteSummarySection(c, section, chosen, dayBefore, progress, totals, f);
  }
  // The last section's totals, also when no account was listed at all.
  if (!f.Failed()) WriteSectionTotal(c, totals.opening, totals.net, true, f);
  CloseRpt(c);
  if (reserveOpen) CloseReserveFile();
  return f.Finish();
}
