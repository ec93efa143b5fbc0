// Report 1: the month's and the year-to-date income and expense by account,
// optionally beside the budgets, and the net income.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/Dates.h"
#include "reports/FinReportSupport.h"
#include "reports/FinancialReports.h"
#include "reports/RptMarkup.h"
#include "reports/RptFormat.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/RecIO.h"

namespace {

// The 8s written out in the codes of FigureLine and RuleLine are this same width, so a change here
// has to be made there too.
constexpr int kAmt = 8;
constexpr int kIndent = 10;

// A view on one section's shared tables: nothing is copied, so whatever is added through it lands
// in the Type1 or Type2 tables. Figures are addressed as activ[column][position in accounts], and
// `totals` has the same four columns, filled by WriteGroup.
struct Group {
  const std::vector<int>& accounts;
  int count;
  std::vector<long long>* activ;  // [0] month budget, [1] month, [2] ytd budget, [3] ytd
  std::vector<int>& used;
  long long* totals;
};

// Budgets of the period for every account of the group.
void AddBudgets(Group& g, RptFailure& f) {
  for (int i = 0; i < g.count && !f.Failed(); ++i) {
    AccountRecord account;
    const int row = AccountRowOf(g.accounts[static_cast<std::size_t>(i)]);
    // An account number without a row is no failure; its budget columns get nothing added.
    if (row < 0) continue;
    if (ReadRecord(AcctFile, account, row) != 1) {
      f.Set(ERR_READ, "account");
      break;
    }
    if (account.budgetRow == -1) continue;
    BudgetRecord budget;
    if (ReadRecord(BudgetFile, budget, account.budgetRow) != 1) {
      f.Set(ERR_READ, "budget");
      break;
    }
    for (int j = 0; j < 12; ++j) {
      // Walks the twelve months in fiscal order and wraps at December: with RptFirstMonth 6, j = 0
      // to 5 gives months 6 to 11 and j = 6 to 11 gives 0 to 5.
      const int m = (RptFirstMonth + j) % 12;
      if (!MonthInRange(RptFirstMonth, RptMonth, m)) continue;
      g.activ[2][static_cast<std::size_t>(i)] += budget.months[m];
      // The report month counts in both columns, since the year to date includes it.
      if (m == RptMonth) g.activ[0][static_cast<std::size_t>(i)] += budget.months[m];
    }
  }
}

// One pass over the support lines for both groups.
void AddActivity(Group& income, Group& expense, RptProgress& progress, RptFailure& f) {
  ForEachGroupLine(income, expense, f, "R1 supt acct", [&](Group& g, std::size_t i, int m, int s) {
    // Lines outside the period are passed over before the record is read, which saves the read and
    // leaves `used` unset.
    if (!MonthInRange(RptFirstMonth, RptMonth, m)) return true;
    SupportLineRecord line;
    if (ReadRecord(SupportFile, line, s) != 1) {
      f.Set(ERR_READ, &g == &income ? "R1 inc support" : "R1 inc supt");
      return false;
    }
    // Marked even when the amounts cancel out, so that WriteGroup can tell an account without
    // lines from one whose lines add up to zero.
    g.used[i] = 1;
    // Widened before the multiplication, so the product is formed in long long.
    const long long v = static_cast<long long>(line.amount) * line.factor;
    g.activ[3][i] += v;
    if (m == RptMonth) g.activ[1][i] += v;
    return true;
  });
  // One step per account of both groups; the builder's other half of the steps is for the printed
  // lines.
  for (int i = 0; i < income.count + expense.count; ++i) progress.Step();
}

std::string Amount(long long v) { return FormatRptAmount(v, kAmt); }
std::string Goal(long long actual, long long budget) { return FormatRptPercent(actual, budget, 3); }

// `v` holds budget before actual in each pair, while Goal takes the actual first. Without budgets
// only v[1] and v[3], the two actuals, are printed.
std::string FigureLine(bool budgets, const std::string& label, const long long v[4]) {
  if (budgets)
    return label + RptPrintf("{1} {8r}%s{1} {8r}%s{1} {5r}%s{2} {8r}%s{1} {8r}%s{1} {5r}%s", Amount(v[0]).c_str(),
                             Amount(v[1]).c_str(), Goal(v[1], v[0]).c_str(), Amount(v[2]).c_str(),
                             Amount(v[3]).c_str(), Goal(v[3], v[2]).c_str());
  return label + RptPrintf("{1} {8r}%s{1} {8r}%s", Amount(v[1]).c_str(), Amount(v[3]).c_str());
}

// The lead must match where FigureLine puts its first amount: 26 is the label's 25 plus the gap of
// 1, and 47 is the indent of 10, the label's 36 and the gap of 1.
std::string RuleLine(bool budgets) {
  return budgets ? "{26} {8-}{1} {8-}{1} {5-}{2} {8-}{1} {8-}{1} {5-}" : "{47} {8-}{1} {8-}";
}

std::string TotalLabel(bool budgets, const char* word) {
  return budgets ? RptPrintf("{25.}%s", word) : RptPrintf("{%d} {36.}%s", kIndent, word);
}

// The account lines of a group in report order, then its total.
void WriteGroup(RptContext* c, Group& g, bool budgets, const char* lineWord, const char* totalWord,
                RptProgress& progress, RptFailure& f) {
  // Maps an account number to its position in the figures, because the rows below come in RptOrder
  // and not in the order of `accounts`. If a number is listed twice, emplace keeps the first
  // position.
  std::unordered_map<LONG, int> index;
  for (int i = 0; i < g.count; ++i) index.emplace(g.accounts[static_cast<std::size_t>(i)], i);
  for (int row : AccountRowsInOrder(RptOrder)) {
    if (f.Failed()) break;
    const AcctKey& k = *KeyAt<AcctKey>(row);
    // Skipped ahead of the totals, so a deleted account is neither printed nor counted.
    if (k.status == kStatusDeleted) continue;
    const auto at = index.find(k.number);
    if (at == index.end()) continue;
    const auto i = static_cast<std::size_t>(at->second);
    // The totals take every account of the section, printed or not, so
    // that the filters change only which lines show.
    long long v[4];
    for (int col = 0; col < 4; ++col) {
      v[col] = g.activ[col][i];
      g.totals[col] += v[col];
    }
    // An account with a budget in the period always shows beside the
    // budgets: its budget is in the totals, so its line must be too for the
    // lines to add up to them.
    const bool budgeted = budgets && (v[0] != 0 || v[2] != 0);
    // Two filters in turn: an account without lines in the period needs RptOptionA, and one whose
    // actuals are both zero needs RptOptionB. Lines of 500 and -500 in one month pass the first
    // test but still need RptOptionB; an account with no lines needs both options.
    if (!budgeted && !g.used[i] && !RptOptionA) continue;
    if (!budgeted && v[1] == 0 && v[3] == 0 && !RptOptionB) continue;
    // Asked only after the filters, so that a hidden account takes no room on the page.
    if (!NeedRptLines(c, 1)) {
      f.Stop();
      break;
    }
    // Cut before it is escaped: a cut between the two characters of an
    // escaped "{" would open a code.
    const std::string name = RptEscape(std::string_view(k.name).substr(0, budgets ? 20 : std::string_view::npos));
    const std::string label = budgets ? RptPrintf("{4}%3.3d{21}%-20s", static_cast<int>(k.number), name.c_str())
                                      : RptPrintf("{%d} {4}%3.3d{32}%s", kIndent, static_cast<int>(k.number),
                                                  name.c_str());
    if (!WriteRptText(c, FigureLine(budgets, label, v).c_str())) f.Set(ERR_WRITE, lineWord);
    progress.Step();
  }
  if (f.Failed()) return;
  // Room for rule, total and blank line is asked for in one go, to keep them on the same page.
  if (!NeedRptLines(c, 3)) {
    f.Stop();
    return;
  }
  const std::string rule = RuleLine(budgets);
  const std::string total = FigureLine(budgets, TotalLabel(budgets, "Total"), g.totals);
  if (!WriteRptLines(c, {rule.c_str(), total.c_str(), " "})) f.Set(ERR_WRITE, totalWord);
}

}  // namespace

// Gathers the figures of both sections before the report is opened, so a failed read leaves no
// half-written report behind. The order of writing matters as well: each WriteGroup fills its
// section's totals, and the net line is taken from them.
int BuildMonthlyIncExpReport(RptContext* c) {
  RptFailure f;
  const bool budgets = RptOptionC != 0;
  SetRptTitle(c, "Monthly Income/Expense Report", 0);
  // Keeps the index into MonthNames within 0 to 11.
  const int month = RptMonth >= 0 && RptMonth < 12 ? RptMonth : 0;
  SetRptSubtitle(c, RptPrintf("%s %d", MonthNames[month], GetFiscalYearOfMonth(month)).c_str());
  std::string head1, head2, head3;
  if (budgets) {
    head1 = "{77=}INCOME ";
    head2 = "{26} {23-}Month's Activity{2} {23-}Year-to-Date";
    head3 = "{25-}Account{1} {8-}Budget{1} {8-}Actual{1} {5-}Goal{2} {8-}Budget{1} {8-}Actual{1} {5-}Goal";
    SetRptColumnHeaders(c, {head1.c_str(), head2.c_str(), head3.c_str()});
  } else {
    head1 = RptPrintf("{%d} {%d}Month's{1} {%d}Year-to-Date", 47, kAmt, kAmt);
    head2 = RptPrintf("{%d}INCOME{36-}Account{1} {%d}Activity{1} {%d}Activity", kIndent, kAmt, kAmt);
    SetRptColumnHeaders(c, {head1.c_str(), head2.c_str()});
  }
  // The marks are shared tables, and one left from an earlier run would let an account without
  // lines through the filter.
  std::fill(Type1Used.begin(), Type1Used.end(), 0);
  std::fill(Type2Used.begin(), Type2Used.end(), 0);
  // Counted twice per account: once for the gathering and once for its printed line.
  RptProgress progress(2 * (Type1Count + Type2Count));
  Group income{Type1Acts, Type1Count, Type1Activ, Type1Used, Type1Totals};
  Group expense{Type2Acts, Type2Count, Type2Activ, Type2Used, Type2Totals};
  if (budgets) {
    AddBudgets(income, f);
    AddBudgets(expense, f);
  }
  if (!f.Failed()) AddActivity(income, expense, progress, f);
  if (f.Failed()) return f.Finish();

  if (!OpenRpt(c)) return 0;
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE) || !WriteRptBlock(c, RPT_BLOCK_HEADERS)) f.Stop();
  if (!f.Failed()) WriteGroup(c, income, budgets, "R1 income", "R1 income total", progress, f);
  if (!f.Failed()) {
    if (budgets) {
      // Replaced before any expense line is written, so that pages begun within that section carry
      // its own headings.
      head1 = "{77=}EXPENSE ";
      SetRptColumnHeaders(c, {head1.c_str(), head2.c_str(), head3.c_str()});
    } else {
      head2 = RptPrintf("{%d}EXPENSE{36-}Account{1} {%d}Activity{1} {%d}Activity", kIndent, kAmt, kAmt);
      SetRptColumnHeaders(c, {head1.c_str(), head2.c_str()});
    }
    // The count is one more than the header rows: 3 + 1 beside the budgets, 2 + 1 without.
    if (!WriteHeadersWithRoom(c, budgets ? 4 : 3)) f.Stop();
  }
  if (!f.Failed()) WriteGroup(c, expense, budgets, "R1 expense", "R1 expense total", progress, f);
  if (!f.Failed()) {
    long long net[4];
    // Needs both WriteGroup calls behind it. The goal of the net line is then worked out from the
    // net amounts, not from the goals of the two sections.
    for (int col = 0; col < 4; ++col) net[col] = Type1Totals[col] - Type2Totals[col];
    if (!NeedRptLines(c, 3)) {
      f.Stop();
    } else {
      const std::string rule = RuleLine(budgets);
      const std::string line = FigureLine(budgets, TotalLabel(budgets, "Net Income/(Loss)"), net);
      if (!WriteRptLines(c, {rule.c_str(), line.c_str(), " "})) f.Set(ERR_WRITE, "R1 net total");
    }
  }
  // Reached after a failure in the writing too, so a report once opened is closed.
  CloseRpt(c);
  return f.Finish();
}
