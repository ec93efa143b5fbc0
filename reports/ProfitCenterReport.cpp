/*
 * Builds report 34 by summing filtered splits into a small table of cents for each centre and
 * printing each table as one line. The build routine first gathers the accounts of all chosen
 * centres, since the splits are initialized once over that union and then queried per centre,
 * account or member. A writer object carries the running grand totals, the progress count and an
 * error buffer through the whole run. That buffer is the stop signal: empty means go on, a single
 * blank means the user has already been told, and other text is shown once after the report is
 * closed.
 */
#include "reports/ProfitCenterReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/TempFolder.h"
#include "common/UnitVocab.h"
#include "reports/RptDriver.h"
#include "reports/RptFormat.h"
#include "reports/RptMarkup.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/AcctGroup.h"
#include "store/FiltSplits.h"
#include "store/Queries.h"
#include "store/TableQueries.h"

namespace {

// These index the rows of a CenterTable, and callers also pass row + 1 as the `rows` selector of
// WriteCenterLine (kIncome 0 gives 1, kExpense 1 gives 2), so the values must not be reordered.
enum { kIncome, kExpense, kProfit };
enum { kUnit, kPassbook, kTotal };

// An account list as the filtered splits take it.
struct ToArray : CUIntArray {
  explicit ToArray(const std::vector<UINT>& list) {
    for (UINT n : list) Add(n);
  }
};

// The unit's and the members' sums of the rows of the range on `accounts`.
// An empty list would take every account: nothing is summed for it.
CString SumAccounts(CFiltSplits& splits, const std::vector<UINT>& accounts, long long* unit, long long* members) {
  *unit = *members = 0;
  if (accounts.empty()) return CString();
  // The splits deliver int sums; they are widened here so that adding up centres is done in long
  // long.
  int u = 0, m = 0;
  if (!splits.Sum(1, ToArray(accounts), CUIntArray(), &u, &m)) return splits.GetErrorText();
  *unit = u;
  *members = m;
  return CString();
}

std::string MemberName(int passbook) {
  char name[96] = "";
  // When no key is found for the row, the name stays empty and the line prints with a blank name.
  if (const MemberKey* k = KeyAt<MemberKey>(RowAt(KeyOrder::kMembersByTypeName, passbook)))
    FormatPersonName(nullptr, 1, *k, nullptr, name);
  return name;
}

void Zero(CenterTable& t) {
  for (auto& row : t)
    for (long long& v : row) v = 0;
}

}  // namespace

// The total column is filled last and covers the profit row too, so stale totals passed in do no
// harm and a second call changes nothing. Example: income 500 and 200, expense -300 and -50 give
// profit 200 and 150, then totals 700, -350 and 350.
void CompleteCenterTotals(CenterTable& t) {
  for (int c = kUnit; c <= kTotal; ++c) t[kProfit][c] = t[kIncome][c] + t[kExpense][c];
  for (auto& row : t) row[kTotal] = row[kUnit] + row[kPassbook];
}

// Tests the four source cells, not the totals, so income of 500 offset by expense of -500 still
// counts as activity. A nonzero `include` accepts an idle table as well.
bool HasCenterActivity(int include, const CenterTable& t) {
  return include || t[kIncome][kUnit] != 0 || t[kIncome][kPassbook] != 0 || t[kExpense][kUnit] != 0 ||
         t[kExpense][kPassbook] != 0;
}

int WriteCenterLine(RptContext* c, int indent, int bold, const char* name, const CenterTable& t, int rows,
                    int columns, char* error, int errorSize) {
  char line[256 * 2];
  // Indent and name width together make 31, so the amounts line up at every level: an indent of 2
  // leaves 29 for the name. The name is escaped so that braces in it are not read as mark-up.
  std::snprintf(line, sizeof line, "{%d} {F%d}{%d}%s {1} ", indent, bold ? RPT_FONT_HEADING : RPT_FONT_BODY,
                31 - indent, RptEscape(name).c_str());
  std::string text = line;
  for (int r = kIncome; r <= kProfit; ++r) {
    const bool rowOn = rows == 3 || (rows == 1 && r == kIncome) || (rows == 2 && r == kExpense);
    for (int col = kUnit; col <= kTotal; ++col) {
      const bool on = rowOn && (columns == 3 || (columns == 2 && col == kPassbook));
      // Expenses are held negative, so -350 prints as 350; a net refund would print as a negative
      // amount.
      const long long amount = r == kExpense ? -t[r][col] : t[r][col];
      // An unselected cell is written empty but keeps its width, which holds the later columns in
      // place.
      text += "{10r}" + (on ? FormatRptAmount(amount, 8) : std::string()) + " {1} ";
    }
  }
  text += "{F4}";
  if (!WriteRptText(c, text.c_str())) {
    FormatErrorText(error, static_cast<std::size_t>(errorSize), ERR_WRITE, "Profit Center report");
    return 0;
  }
  return 1;
}

CString SumCenterActivity(const CAcctGroup& group, CFiltSplits& splits, CenterTable& t) {
  Zero(t);
  AcctNumberList accounts;
  group.CopyAccounts(&accounts);
  std::vector<UINT> income, other;
  // Each account that is not of class 'I' falls in the expense row, whatever its class.
  for (UINT a : accounts) (GetAcctClass(static_cast<int>(a)) == 'I' ? income : other).push_back(a);
  CString error = SumAccounts(splits, income, &t[kIncome][kUnit], &t[kIncome][kPassbook]);
  if (error.IsEmpty()) error = SumAccounts(splits, other, &t[kExpense][kUnit], &t[kExpense][kPassbook]);
  CompleteCenterTotals(t);
  return error;
}

std::vector<PassbookActivity> GatherPassbookActivity(CFiltSplits& splits, const std::vector<UINT>& accounts,
                                                     CString* error) {
  std::vector<PassbookActivity> out;
  int passbook = 0, income = 0, other = 0;
  // The loop ends both when the members run out and when a read fails, so the error text must be
  // fetched afterwards to tell the two apart. Entries with passbook -1 are left out of the list.
  for (int first = 1; splits.GetNextPass(first, 1, ToArray(accounts), &passbook, &income, &other); first = 0)
    if (passbook != -1) out.push_back({passbook, income, other});
  *error = splits.GetErrorText();
  return out;
}

namespace {

// Writes the report centre by centre; the first failure stops it, with its
// text in `error` (a single blank: already shown).
class CenterWriter {
 public:
  CenterWriter(RptContext* c, CFiltSplits& splits, int total) : c_(c), splits_(splits), total_(total) {
    Zero(grand_);
  }

  void WriteCentre(const std::string& name, const CAcctGroup& group, bool last) {
    AcctNumberList accounts;
    group.CopyAccounts(&accounts);
    // Room is made before the sums are read, so a failed page end stops the centre before any work
    // on it.
    if (!Room(3)) return;
    CenterTable table;
    if (!Take(SumCenterActivity(group, splits_, table))) return;
    // Bits 1, 2 and 4 of RptOptionH keep idle centres, accounts and members respectively. A centre
    // skipped here has zeros in all its source cells, so leaving it out of the grand totals loses
    // nothing.
    if (HasCenterActivity(RptOptionH & 1, table)) {
      for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) grand_[r][col] += table[r][col];
      if (!WriteCenterLine(c_, 0, details_, name.c_str(), table, 3, 3, error, sizeof error)) return;
    }
    if (accountDetails_) {
      for (UINT a : accounts) {
        if (error[0] || !WriteAccount(a)) break;
        ReportProgress(name.c_str(), ++progress_, total_);
      }
    } else if (passbookDetails_ && !accounts.empty()) {
      // The test for an empty list above matters: GatherPassbookActivity has no guard of its own,
      // and an empty list would take every account.
      WriteCentrePassbooks(std::vector<UINT>(accounts.begin(), accounts.end()));
    }
    if (!error[0]) EndCentre(last);
    ReportProgress(name.c_str(), ++progress_, total_);
  }

  // The grand totals under more than one centre.
  void WriteTotals() {
    // Room for the blank line and the totals together.
    if (!Room(needBlank_ ? 3 : 2)) return;
    if (needBlank_) WriteRptBlankLines(c_, 1);
    CompleteCenterTotals(grand_);
    WriteCenterLine(c_, 0, details_, "Totals:", grand_, 3, 3, error, sizeof error);
  }

  // Public because the build routine also puts its own failures here, before the first centre and
  // between centres.
  char error[320] = "";

 private:
  // Room for n lines; a page end that failed has shown its message (a
  // blank error text) and the report stops.
  bool Room(int n) {
    if (NeedRptLines(c_, n)) return true;
    std::snprintf(error, sizeof error, " ");
    return false;
  }
  // Keeps a failure's text and returns true when there was none, so callers can stop on a false
  // result.
  bool Take(const CString& failure) {
    if (!failure.IsEmpty()) std::snprintf(error, sizeof error, "%s", static_cast<const char*>(failure));
    return failure.IsEmpty();
  }
  void Blank() {
    if (!WriteRptText(c_, " ")) FormatErrorText(error, ERR_WRITE, "Profit Center report");
    needBlank_ = false;
  }

  // One account of the centre, and its members under it. False when it
  // stopped before its members (no progress step then).
  bool WriteAccount(UINT a) {
    const int row = GetAcctClass(static_cast<int>(a)) == 'I' ? kIncome : kExpense;
    CenterTable t;
    Zero(t);
    // The account's sums go in its own row and the other row stays zero; CompleteCenterTotals then
    // works as it does for a centre.
    if (!Take(SumAccounts(splits_, {a}, &t[row][kUnit], &t[row][kPassbook]))) return false;
    CompleteCenterTotals(t);
    const bool shown = HasCenterActivity(RptOptionH & 2, t);
    if (shown) {
      char label[64];
      GetAcctLabel(static_cast<int>(a), label);
      if (!Room(2)) return false;
      if (!WriteCenterLine(c_, 2, passbookDetails_, label, t, row + 1, 3, error, sizeof error)) return false;
    }
    if (passbookDetails_ && shown) {
      CString failure;
      // The whole list is gathered before the first pass of the loop, so `failure` is already set
      // while the members print. It is taken only after them, so the members read before a failed
      // read still appear.
      for (const PassbookActivity& p : GatherPassbookActivity(splits_, {a}, &failure)) {
        if (error[0]) break;
        CenterTable m;
        Zero(m);
        m[row][kPassbook] = row == kIncome ? p.income : p.other;
        if (!Room(1)) break;
        // Prints a single cell, the passbook column of the account's own row; an income account
        // passes rows 1 and an expense account rows 2.
        WriteCenterLine(c_, 4, 0, MemberName(p.passbook).c_str(), m, row + 1, 2, error, sizeof error);
      }
      if (!error[0]) Take(failure);
    }
    if (passbookDetails_ && !error[0] && Room(1)) Blank();
    return true;
  }

  // The members under a centre shown without its accounts.
  void WriteCentrePassbooks(const std::vector<UINT>& accounts) {
    CString failure;
    for (const PassbookActivity& p : GatherPassbookActivity(splits_, accounts, &failure)) {
      if (error[0]) break;
      CenterTable m;
      Zero(m);
      // A member's line under a centre covers all its accounts, so it shows income, expense and
      // profit together, unlike the line under a single account.
      m[kIncome][kPassbook] = p.income;
      m[kExpense][kPassbook] = p.other;
      CompleteCenterTotals(m);
      if (HasCenterActivity(RptOptionH & 4, m)) {
        if (!Room(1)) break;
        WriteCenterLine(c_, 2, 0, MemberName(p.passbook).c_str(), m, 3, 2, error, sizeof error);
      }
    }
    if (!error[0]) Take(failure);
  }

  // A new page after each centre but the last, or a blank line under a
  // centre with details.
  void EndCentre(bool last) {
    if (RptOptionG) {
      if (last) {
        // The last centre gets no page end, as the totals follow on the same page; they then need
        // a blank line even if one was written earlier among the details.
        needBlank_ = true;
      } else if (!EndRptPage(c_, 0)) {
        std::snprintf(error, sizeof error, " ");  // shown by the page end
      } else if (!WriteRptBlock(c_, RPT_BLOCK_HEADERS)) {
        FormatErrorText(error, ERR_WRITE, "Profit Center report");
      }
    } else if (details_ && Room(1)) {
      Blank();
    }
  }

  RptContext* c_;
  CFiltSplits& splits_;
  const bool accountDetails_ = (RptOptionC & 2) != 0;
  const bool passbookDetails_ = (RptOptionC & 4) != 0;
  // Initialized from the two members above, so it must stay declared after them. It also selects
  // the heading font for the centre and total lines.
  const bool details_ = accountDetails_ || passbookDetails_;
  CenterTable grand_;
  // True while the totals still need a blank line above them; Blank() clears it.
  bool needBlank_ = true;
  int progress_ = 0;
  const int total_;
};

void SetCenterHeadings(RptContext* c) {
  SetRptTitle(c, "Profit Center Report", 0);
  char subtitle[96];
  std::snprintf(subtitle, sizeof subtitle, "%s - %s", FormatDateLong(RptFirstDate, DF_YYYYMMDD),
                FormatDateLong(RptSecondDate, DF_YYYYMMDD));
  SetRptSubtitle(c, subtitle);
  // The widths must match WriteCenterLine: a 31-wide name, then nine 10-wide cells with 1-wide
  // gaps. Each group heading is 32 wide because it spans three cells and two gaps (10 + 1 + 10 + 1
  // + 10).
  std::string top = "{31}     {1} ", names = "{31}Name {1} ", rules = "{31-}    {1} ";
  for (const char* head : {"Income", "Expense", "Profit/(Loss)"}) top += std::string("{32-}") + head + " {1} ";
  for (int i = 0; i < 3; ++i)
    for (const char* head : {UnitNoun, "PBook", "Total"}) names += std::string("{10}") + head + "{1} ";
  for (int i = 0; i < 9; ++i) rules += "{10-}{1} ";
  SetRptColumnHeaders(c, {top.c_str(), names.c_str(), rules.c_str()});
  c->clipText = 1;
}

// The words of a failed read of the centres still to be shown: a refusal
// the read told itself (its year's folder moved, say) leaves the blank that
// marks a failure told already.
CString FailureToShow(const CAcctGroupDBase& groups) {
  return groups.ErrorTold() ? CString(" ") : groups.GetErrorText();
}

// Every account of the chosen centres, once, for the filtered splits, and
// the progress total (a step per centre, and per account with details).
CString CollectCenterAccounts(CAcctGroupDBase& groups, bool accountDetails, std::vector<UINT>* all, int* total) {
  *total = static_cast<int>(RptCategory1List.size());
  for (const std::string& name : RptCategory1List) {
    CAcctGroup group;
    // A Get that fails without an error text of its own is reported with a general read error, so
    // the caller never mistakes it for success.
    if (!groups.Get(CString(name.c_str()), &group) || !groups.GetErrorText().IsEmpty()) {
      if (!groups.GetErrorText().IsEmpty()) return FailureToShow(groups);
      char error[320];
      FormatErrorText(error, ERR_READ, "profit center");
      return CString(error);
    }
    AcctNumberList accounts;
    group.CopyAccounts(&accounts);
    // Counts an account once per centre it belongs to, matching the steps WriteCentre makes, while
    // `all` holds it once. Centres {101, 102} and {102, 103} give a total of 6 with account
    // details, but three accounts in `all`.
    if (accountDetails) *total += static_cast<int>(accounts.size());
    for (UINT a : accounts)
      if (std::find(all->begin(), all->end(), a) == all->end()) all->push_back(a);
  }
  return CString();
}

}  // namespace

int BuildProfitCenterReport(RptContext* c) {
  SetCenterHeadings(c);
  const std::vector<std::string>& centres = RptCategory1List;
  CAcctGroupDBase& groups = TheAcctGroupDBase();
  std::vector<UINT> all;
  int total = 0;
  CString failure = CollectCenterAccounts(groups, (RptOptionC & 2) != 0, &all, &total);
  CFiltSplits splits;
  // Skipped when collecting failed, so that the first failure is the one reported.
  if (failure.IsEmpty() &&
      !splits.Initialize(CString(TempFolder), CString(RptFirstDate), CString(RptSecondDate), ToArray(all)))
    failure = splits.GetErrorText();
  // Made even after a failure, because the error buffer used from here on lives in the writer.
  CenterWriter writer(c, splits, total);
  char* error = writer.error;
  std::snprintf(error, sizeof writer.error, "%s", static_cast<const char*>(failure));

  bool opened = false;
  if (!error[0] && OpenRpt(c)) {
    opened = true;
    if (!WriteRptBlock(c, RPT_BLOCK_TITLE) || !WriteRptBlock(c, RPT_BLOCK_HEADERS))
      FormatErrorText(error, sizeof writer.error, ERR_WRITE, "Profit Center report");
  }
  for (std::size_t i = 0; opened && !error[0] && i < centres.size(); ++i) {
    CAcctGroup group;
    if (!groups.Get(CString(centres[i].c_str()), &group)) {
      std::snprintf(error, sizeof writer.error, "%s", static_cast<const char*>(FailureToShow(groups)));
      break;
    }
    writer.WriteCentre(centres[i], group, i + 1 == centres.size());
  }
  // With a single centre the totals would only repeat its line.
  if (opened && !error[0] && centres.size() > 1) writer.WriteTotals();
  // An opened report is closed after a failure too, and before the message is shown.
  if (opened) CloseRpt(c);
  if (error[0] && std::strcmp(error, " ") != 0) DispMessage(error, MSG_FATAL);
  return opened && !error[0] ? 1 : 0;
}

void InstallProfitCenterReport() { RegisterRptBuilder(34, BuildProfitCenterReport); }
