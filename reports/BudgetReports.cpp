// Reports 6 and 7: the chosen accounts' budgets by fiscal month, and their
// actual activity beside the budgets for a month, the year to date and the
// whole year; both in six sections by account class with net lines after
// the income/expense and the asset/liability pairs.
#include <cstring>
#include <string>
#include <unordered_set>

#include "common/Dates.h"
#include "common/StrUtil.h"
#include "reports/FinReportSupport.h"
#include "reports/FinancialReports.h"
#include "reports/RptFormat.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/AcctClass.h"
#include "store/RecIO.h"

namespace {

// The letter is what GetAcctClass returns for the accounts of the section; the other fields are
// the wording each report uses.
struct Section {
  char letter;
  const char* name6;   // report 6 section line
  const char* label6;  // report 6 total label
  const char* name7;   // report 7 nine-character name
  const char* label7;
};

// The order matters: both builders pick the totals array by index and write net lines after
// entries 1 and 3, so each pair must stay adjacent. The name7 texts are padded to nine characters
// because they are laid over a field of that length in the report 7 heading.
constexpr Section kSections[6] = {
    {'I', "{29-}INCOME", "Tot Budgeted Inc Activity", "INCOME   ", "Total Income Activity"},
    {'E', "{29-}EXPENSE", "Tot Budgeted Exp Activity", "EXPENSE  ", "Total Expense Activity"},
    {'A', "{29-}ASSET", "Tot Budgeted Asset Activity", "ASSET    ", "Total Asset Activity"},
    {'L', "{29-}LIABILITY", "Tot Budgeted Liab Activity", "LIABILITY", "Total Liability Activity"},
    {'R', "{29-}RESERVES", "Tot Budgeted Reserve Activity", "RESERVE  ", "Total Reserve Activity"},
    {'S', "{29-}SYSTEM", "Tot Budgeted System Activity", "SYSTEM   ", "Total System Activity"},
};

// The walk shared by both reports: every live chosen account of the class
// in report order, with its record and budget (when it has one).
template <class Fn>
void WalkSection(char letter, int report, RptProgress& progress, RptFailure& f, Fn&& each) {
  std::unordered_set<int> chosen;
  for (int i = 0; i < AcctCount; ++i) chosen.insert(AcctList[static_cast<std::size_t>(i)]);
  for (int row : AccountRowsInOrder(RptOrder)) {
    if (f.Failed()) break;
    // Counted before any row is skipped, so six sections make up the six times the row count that
    // the builders announce.
    progress.Step();
    const AcctKey& k = *KeyAt<AcctKey>(row);
    if (k.status == kStatusDeleted || GetAcctClass(static_cast<int>(k.number)) != letter) continue;
    if (!chosen.count(static_cast<int>(k.number))) continue;
    AccountRecord a;
    if (ReadRecord(AcctFile, a, row) != 1) {
      f.Set(ERR_READ, report == 6 ? "report 6 account" : "report 7 account");
      break;
    }
    const bool hasBudget = a.budgetRow != -1;
    // A budgetRow of -1 means the account has no budget. It is then passed over, unless RptOptionB
    // asks for such accounts too.
    if (!hasBudget && !RptOptionB) continue;
    BudgetRecord budget;
    if (hasBudget && ReadRecord(BudgetFile, budget, a.budgetRow) != 1) {
      f.Set(ERR_READ, report == 6 ? "report 6 budget" : "report 7 budget");
      break;
    }
    // The budget pointer is null or refers to a local of this pass, so the callback must not keep
    // it. The callback reports failure through f, which ends the walk at the next row.
    each(a, hasBudget ? &budget : nullptr);
  }
}

// Writes the section's headers before its first line: at once when the
// block and its first lines fit, else on a new page.
bool StartSection(RptContext* c, int lines, RptFailure& f) {
  const int ok = WriteHeadersWithRoom(c, lines);
  if (!ok) f.Stop();
  return ok != 0;
}

// Leaving the separator out because the page is full is not a failure; only a failed write stops
// the report.
void Separator(RptContext* c, RptFailure& f) {
  if (!f.Failed() && !RptPageFull(c, 3) && !WriteRptSeparator(c)) f.Stop();
}

// ---- Report 6 -------------------------------------------------------------

constexpr int kSpacer6 = 2, kWidth6 = 5;

// Uses the same gap and width as Columns6, so the dashes lie under the month headings.
std::string Rules6() {
  std::string rules;
  for (int i = 0; i < 13; ++i) rules += RptPrintf("{%d} {%d-}", kSpacer6, kWidth6);
  return rules;
}

// Takes finished text instead of numbers, so that an account without a budget can leave its
// columns blank rather than show zeros.
std::string Columns6(const int order[13], const std::string fields[13]) {
  std::string line;
  for (int i = 0; i < 13; ++i) line += RptPrintf("{%d} {%dr}%s", kSpacer6, kWidth6, fields[order[i]].c_str());
  return line;
}

std::string Amounts6(const int order[13], const long long* values) {
  std::string fields[13];
  for (int m = 0; m < 13; ++m) fields[m] = FormatRptAmount(values[m], -kWidth6);
  return Columns6(order, fields);
}

// Returns whether an account line was reached, which decides if the caller writes a net line or
// the no-budgets message. The section's sums stay in totals for NetLine6.
bool WriteBudgetSection(RptContext* c, const Section& s, const char* head1, const int order[13], long long* totals,
                        RptProgress& progress, RptFailure& f) {
  // Several sections share one totals array, so each starts from zero. That also makes an empty
  // section count as zero in the net line of its pair.
  for (int m = 0; m < 13; ++m) totals[m] = 0;
  const std::string head2 = s.name6 + Rules6();
  SetRptColumnHeaders(c, {head1, head2.c_str()});
  bool printed = false;
  WalkSection(s.letter, 6, progress, f, [&](const AccountRecord& a, const BudgetRecord* budget) {
    // Headings wait for the first account, so a section with no accounts to list leaves nothing on
    // the page.
    if (!printed && !StartSection(c, 4, f)) return;
    printed = true;
    std::string fields[13];
    // The year isn't read from the record but summed from the months: twelve months of 100 give
    // 1200 in slot 12. Without a budget the fields stay empty and the totals unchanged.
    if (budget) {
      long long year = 0;
      for (int m = 0; m < 12; ++m) {
        fields[m] = FormatRptAmount(budget->months[m], -kWidth6);
        totals[m] += budget->months[m];
        year += budget->months[m];
      }
      fields[12] = FormatRptAmount(year, -kWidth6);
      totals[12] += year;
    }
    if (!NeedRptLines(c, 1)) {
      f.Stop();
      return;
    }
    const std::string line = RptPrintf("{4}%3.3d{1} {24}%-25s", static_cast<int>(a.number), RptData(a.name).c_str()) +
                             Columns6(order, fields);
    if (!WriteRptText(c, line.c_str())) f.Set(ERR_WRITE, "annual budget");
  });
  if (printed && !f.Failed()) {
    if (!NeedRptLines(c, 3)) {
      f.Stop();
    } else {
      const std::string rules = "{29} " + Rules6();
      const std::string total = RptPrintf("{29.}%s", s.label6) + Amounts6(order, totals);
      if (!WriteRptLines(c, {rules.c_str(), total.c_str(), " "})) f.Set(ERR_WRITE, "budget account totals");
    }
  }
  return printed;
}

// Reads the shared totals directly, so it must run after both sections of a pair and before the
// next section clears them. If only income of 5000 was budgeted, the net is 5000.
void NetLine6(RptContext* c, const char* label, const int order[13], const char* word, RptFailure& f) {
  if (f.Failed()) return;
  if (!NeedRptLines(c, 2)) {
    f.Stop();
    return;
  }
  long long net[13];
  for (int m = 0; m < 13; ++m) net[m] = Type1Totals[m] - Type2Totals[m];
  const std::string rules = "{29} " + Rules6();
  const std::string line = RptPrintf("{29.}%s", label) + Amounts6(order, net);
  if (!WriteRptLines(c, {rules.c_str(), line.c_str()})) f.Set(ERR_WRITE, word);
  Separator(c, f);
}

// ---- Report 7 -------------------------------------------------------------

// Slots of the per-account figures and the section totals.
enum { kMonth = 0, kMonthBudget = 1, kMonthVar = 2, kYtd = 3, kYtdBudget = 4, kYtdVar = 5, kYear = 11, kLeft = 12 };

// The gaps and widths here must match those of kFigures7 and of the column headings in
// BuildBudgetStatusReport; a change to one needs the same change in the others.
const char* const kRules7 = "{2} {9-}{2} {9-}{2} {9-}{4} {9-}{2} {9-}{2} {9-}{4} {9-}{2} {10-}";
const char* const kFigures7 = "{2} {9r}%s{2} {9r}%s{2} {9r}%s{4} {9r}%s{2} {9r}%s{2} {9r}%s{4} {9r}%s{2} {10r}%s";

// With budgets false the three budget columns are filled with blanks, while actuals, variances and
// the remainder are still printed. allWide formats the month's figures at width 9 instead of 8, as
// the net lines ask for.
std::string Figures7(const long long* v, bool budgets, bool allWide) {
  const int mw = allWide ? 9 : 8;
  auto budget = [&](long long amount, int width, int blanks) {
    return budgets ? FormatRptAmount(amount, width) : std::string(static_cast<std::size_t>(blanks), ' ');
  };
  return RptPrintf(kFigures7, FormatRptAmount(v[kMonth], mw).c_str(), budget(v[kMonthBudget], mw, 10).c_str(),
                   FormatRptAmount(v[kMonthVar], mw).c_str(), FormatRptAmount(v[kYtd], 9).c_str(),
                   budget(v[kYtdBudget], 9, 11).c_str(), FormatRptAmount(v[kYtdVar], 9).c_str(),
                   budget(v[kYear], 9, 11).c_str(), FormatRptAmount(v[kLeft], 9).c_str());
}

// Works like WriteBudgetSection, but totals holds the figure slots named in the enum, not months.
// Slots 6 to 10 are not used and stay zero.
bool WriteBudgetStatusSection(RptContext* c, const Section& s, const char* head1, const char* head2,
                              const int order[13], long long* totals, RptProgress& progress, RptFailure& f) {
  for (int m = 0; m < 13; ++m) totals[m] = 0;
  char head3[256];
  std::snprintf(head3, sizeof head3, "{34-}INCOME   %s", kRules7);
  // Offset 5 is just past the "{34-}" cell. The nine-character name covers "INCOME   " exactly, so
  // the rules behind it keep their place.
  InsertString(s.name7, 5, head3);
  SetRptColumnHeaders(c, {head1, head2, head3});
  int position = 0;  // fiscal position of the chosen month
  while (position < 12 && order[position] != RptMonth) ++position;
  bool printed = false;
  WalkSection(s.letter, 7, progress, f, [&](const AccountRecord& a, const BudgetRecord* budget) {
    if (!printed && !StartSection(c, 5, f)) return;
    printed = true;
    long long v[13] = {};
    if (budget) {
      v[kMonthBudget] = budget->months[RptMonth];
      // Sums the budget from the first fiscal month through the chosen one. With order starting 3,
      // 4, 5 and RptMonth 5, position is 2 and three months are added. The second test keeps the
      // index within the twelve months should the search have ended at 12.
      for (int i = 0; i <= position && i < 12; ++i) v[kYtdBudget] += budget->months[order[i]];
      for (int m = 0; m < 12; ++m) v[kYear] += budget->months[m];
    }
    int month = 0, ytd = 0;
    // One call gives the activity of the month and of the year to date; no end date is passed
    // here.
    if (!SumAcctActivity(static_cast<int>(a.number), s.letter, RptMonth, nullptr, &month, &ytd)) {
      f.Stop();
      return;
    }
    v[kMonth] = month;
    v[kYtd] = ytd;
    // Variance is actual less budget for every class: 450 spent of a budget of 500 gives -50.
    // Without a budget the variance equals the actual.
    v[kMonthVar] = v[kMonth] - v[kMonthBudget];
    v[kYtdVar] = v[kYtd] - v[kYtdBudget];
    // The whole year's budget less the activity so far: 6000 and 2500 leave 3500. It goes negative
    // once activity exceeds the year's budget.
    v[kLeft] = v[kYear] - v[kYtd];
    // Variances and remainders can be added like the other slots, because a sum of differences
    // equals the difference of the sums.
    for (int slot : {kMonth, kMonthBudget, kMonthVar, kYtd, kYtdBudget, kYtdVar, kYear, kLeft}) totals[slot] += v[slot];
    if (!NeedRptLines(c, 1)) {
      f.Stop();
      return;
    }
    const std::string line = RptPrintf("{4}%3.3d{1} {29}%-25s", static_cast<int>(a.number), RptData(a.name).c_str()) +
                             Figures7(v, budget != nullptr, false);
    if (!WriteRptText(c, line.c_str())) f.Set(ERR_WRITE, "annual budget status");
  });
  if (printed && !f.Failed()) {
    if (!NeedRptLines(c, 3)) {
      f.Stop();
    } else {
      const std::string rules = RptPrintf("{34} %s", kRules7);
      // The total line shows its budget columns even when none of the accounts listed had a
      // budget; they are zero then.
      const std::string total = RptPrintf("{34.}%s", s.label7) + Figures7(totals, true, false);
      if (!WriteRptLines(c, {rules.c_str(), total.c_str(), " "})) f.Set(ERR_WRITE, "budget account totals");
    }
  }
  return printed;
}

// Subtracts slot by slot, so the net variance is again net actual less net budget. Like NetLine6,
// it relies on the totals of the pair just written.
void NetLine7(RptContext* c, const char* label, const char* word, RptFailure& f) {
  if (f.Failed()) return;
  if (!NeedRptLines(c, 2)) {
    f.Stop();
    return;
  }
  long long net[13];
  for (int m = 0; m < 13; ++m) net[m] = Type1Totals[m] - Type2Totals[m];
  const std::string rules = RptPrintf("{34} %s", kRules7);
  const std::string line = RptPrintf("{34.}%s", label) + Figures7(net, true, true);
  if (!WriteRptLines(c, {rules.c_str(), line.c_str()})) f.Set(ERR_WRITE, word);
  Separator(c, f);
}

// The builders call this when no section printed an account; after a failure it writes nothing.
void NoBudgets(RptContext* c, const char* word, RptFailure& f) {
  if (f.Failed()) return;
  if (!NeedRptLines(c, 2)) {
    f.Stop();
    return;
  }
  if (!WriteRptLines(c, {" ", "*** No budgets were found for the selected accounts ***"})) f.Set(ERR_WRITE, word);
}

}  // namespace

int BuildAnnualBudgetReport(RptContext* c) {
  RptFailure f;
  SetRptTitle(c, "Annual Budget", 0);
  int order[13];
  char head1[256] = "{29} ";
  // Fills order as well as the heading, with the gap and width that Columns6 uses.
  AppendMonthColumns(c, kSpacer6, kWidth6, head1, order);
  RptProgress progress(6 * RowCount(StoreTable::kAccounts));
  if (!OpenRpt(c)) return 0;
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE)) f.Stop();
  // Report 6 keeps income, assets, reserves and system accounts in the
  // first totals, expense and liabilities in the second.
  long long* totals[6] = {Type1Totals, Type2Totals, Type1Totals, Type2Totals, Type1Totals, Type1Totals};
  bool printed[6] = {};
  for (int i = 0; i < 6 && !f.Failed(); ++i) {
    printed[i] = WriteBudgetSection(c, kSections[i], head1, order, totals[i], progress, f);
    // Written while the two arrays still hold income and expense; the asset section that follows
    // clears the first. One printed section of the pair is enough for a net line.
    if (i == 1 && (printed[0] || printed[1])) NetLine6(c, "Net Budgeted Income/(Loss)", order, "R6 inc/exp total", f);
    if (i == 3 && (printed[2] || printed[3])) NetLine6(c, "Budgeted Chg to Net Worth", order, "R6 ass/lia total", f);
    // Reserves have no partner to net against, so only a separator sets them off from the system
    // accounts.
    if (i == 4 && printed[4]) Separator(c, f);
  }
  bool any = false;
  for (bool p : printed) any = any || p;
  if (!any) NoBudgets(c, "R6 warning", f);
  CloseRpt(c);
  return f.Finish();
}

int BuildBudgetStatusReport(RptContext* c) {
  RptFailure f;
  SetRptTitle(c, "Budget Status", 0);
  const int month = RptMonth >= 0 && RptMonth < 12 ? RptMonth : 0;
  // A month out of range becomes 0, and it is stored back because WriteBudgetStatusSection uses
  // RptMonth itself to index the budget's months.
  RptMonth = month;
  SetRptSubtitle(c, RptPrintf("%s %d", MonthNames[month], GetFiscalYearOfMonth(month)).c_str());
  int order[13];
  char unused[512] = "";
  // Called for order alone; this report has no month columns, so the heading text is dropped.
  AppendMonthColumns(c, 1, 1, unused, order);
  const char* head1 = "{36} {31-}Month{4} {31-}Year-to-Date{4} {21-}Fiscal Year";
  const char* head2 =
      "{36} {9}Actual{2} {9}Budget{2} {9}Variance{4} {9}Actual{2} {9}Budget{2} {9}Variance{4} {9}Budget{2} "
      "{10}Remaining";
  RptProgress progress(6 * RowCount(StoreTable::kAccounts));
  if (!OpenRpt(c)) return 0;
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE)) f.Stop();
  // Report 7 keeps income, assets and reserves in the first totals,
  // expense, liabilities and system accounts in the second.
  long long* totals[6] = {Type1Totals, Type2Totals, Type1Totals, Type2Totals, Type1Totals, Type2Totals};
  bool printed[6] = {};
  for (int i = 0; i < 6 && !f.Failed(); ++i) {
    // Each section writes its own third heading line; the two passed in are the same for all six.
    printed[i] = WriteBudgetStatusSection(c, kSections[i], head1, head2, order, totals[i], progress, f);
    if (i == 1 && (printed[0] || printed[1])) NetLine7(c, "Net Income/(Loss)", "R7 inc/exp total", f);
    if (i == 3 && (printed[2] || printed[3])) NetLine7(c, "Net Worth Incr/(Decr)", "R7 ass/lia total", f);
    if (i == 4 && printed[4]) Separator(c, f);
  }
  bool any = false;
  for (bool p : printed) any = any || p;
  if (!any) NoBudgets(c, "R7 warning", f);
  CloseRpt(c);
  return f.Finish();
}
