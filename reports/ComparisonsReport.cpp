/*
 * Compares what members' passbooks received from or paid into up to eight accounts with the unit's
 * own activity in them. BuildIncExpComparisonsReport turns the chosen accounts into a Comparisons,
 * which lays out the rows, and drives a ComparisonsWriter through member types, deleted members'
 * reserves, passbook totals and actuals, in that order. Figures come from GatherMemberComparison
 * and GatherComparisonActuals. Signs are the delicate part: expense values are summed as they came
 * but shown negated, and FormatComparisonRow flips them in the caller's array, so later steps
 * depend on whether a row has been formatted yet.
 */
#include "reports/ComparisonsReport.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/UnitVocab.h"
#include "platform/base/Collections.h"
#include "reports/FinReportSupport.h"
#include "reports/RptDriver.h"
#include "reports/RptFormat.h"
#include "reports/RptMarkup.h"
#include "reports/RptMembers.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/AcctClass.h"
#include "store/MemberReserves.h"
#include "store/RecIO.h"
#include "store/ReserveAudit.h"
#include "store/SplitStore.h"
#include "store/TableQueries.h"

namespace {

// A column takes 2 + 8 = 10 positions, and a reserve column one more for its marker. Cells,
// headings and rules are built from these same two widths, so a change here moves them together.
constexpr int kGap = 2;
constexpr int kField = 8;
constexpr int kMaxAccounts = 8;

std::string F(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

struct Column {
  int number = 0;
  char letter = 0;
  bool reserve = false;
};

using Values = std::vector<long long>;

class Comparisons {
 public:
  // The loop reads columns_, not the parameter, which has been moved from by then. The two counts
  // decide whether the Net and Total Reserves columns exist, as each appears only when it would
  // add up more than one account.
  explicit Comparisons(std::vector<Column> columns) : columns_(std::move(columns)) {
    for (const Column& col : columns_) (col.reserve ? reserveCount_ : incExpCount_)++;
  }
  std::size_t Size() const { return columns_.size(); }
  const Column& At(std::size_t j) const { return columns_[j]; }
  bool Expense(std::size_t j) const { return columns_[j].letter == 'E'; }

  // The cells of one row. An expense account's value is shown negated (the
  // array keeps the shown value) while the net column adds the values as
  // they came; a reserve column carries its marker.
  std::string FormatComparisonRow(Values& values, const std::string* markers, Values* accumulate,
                                  std::string* rules) const {
    // Formatting the same array twice would turn expense values back to their original sign. With
    // income 5000 and an expense that came as -2000, the cells show 5000 and 2000, the net cell
    // shows 3000, and the array is left holding 2000 for the expense.
    std::string cells;
    long long incExp = 0, reserves = 0;
    auto cell = [&](long long v) { return F("{%d} {%dr}%s", kGap, kField, FormatRptAmount(v, kField).c_str()); };
    for (std::size_t j = 0; j < columns_.size(); ++j) {
      if (columns_[j].reserve) continue;
      // Accumulated before the sign is flipped, so a total keeps the values as they came and can
      // itself be passed to this method later.
      if (accumulate) (*accumulate)[j] += values[j];
      incExp += values[j];
      if (values[j] != 0 && Expense(j)) values[j] = -values[j];
      cells += cell(values[j]);
      if (rules) *rules += F("{%d} {%d-}", kGap, kField);
    }
    if (incExpCount_ > 1) {
      cells += cell(incExp);
      if (rules) *rules += F("{%d} {%d-}", kGap, kField);
    }
    // A second pass puts the reserve columns to the right of the income and expense ones, whatever
    // order the accounts were chosen in. ComparisonHeadings makes the same two passes and has to
    // stay in step.
    for (std::size_t j = 0; j < columns_.size(); ++j) {
      if (!columns_[j].reserve) continue;
      if (accumulate) (*accumulate)[j] += values[j];
      reserves += values[j];
      cells += cell(values[j]) + F("{1}%c", markers ? (*markers)[j] : ' ');
      if (rules) *rules += F("{%d} {%d-}{1} ", kGap, kField);
    }
    if (reserveCount_ > 1) {
      cells += cell(reserves);
      if (rules) *rules += F("{%d} {%d-}", kGap, kField);
    }
    return cells;
  }
  std::string RuleLine() const {
    // Formatting a row of zeros for its rules alone gives the rule line exactly the columns that
    // the data rows have, including the optional Net and Total ones.
    Values zero(columns_.size(), 0);
    std::string rules;
    FormatComparisonRow(zero, nullptr, nullptr, &rules);
    return "{28} " + rules;
  }
  int incExpCount_ = 0, reserveCount_ = 0;

 private:
  std::vector<Column> columns_;
};

// The column headings: one line of kinds, one of numbers after the member
// type's word, one of rules.
struct Headings {
  std::string kinds = "{28} ", numbersTail = " ", rules = "{28-}";
};

Headings ComparisonHeadings(const Comparisons& cmp) {
  Headings h;
  // Adds one column to the three heading lines at once. The tail is the extra position that a
  // reserve column needs for its marker.
  auto add = [&](const char* kind, const std::string& number, const char* tail) {
    h.kinds += F("{%d} {%d}%s%s", kGap, kField, kind, tail);
    h.numbersTail += F("{%d} {%d}%s%s", kGap, kField, number.c_str(), tail);
    h.rules += F("{%d} {%d-}%s", kGap, kField, tail);
  };
  for (std::size_t j = 0; j < cmp.Size(); ++j)
    if (!cmp.At(j).reserve) add(cmp.Expense(j) ? "Exp Act" : "Inc Act", F("%3.3d", cmp.At(j).number), "");
  if (cmp.incExpCount_ > 1) add("Net", "Inc/(Exp)", "");
  for (std::size_t j = 0; j < cmp.Size(); ++j)
    if (cmp.At(j).reserve) add("Res Act", F("%3.3d    ", cmp.At(j).number), "{1} ");
  if (cmp.reserveCount_ > 1) add("Total", "Reserves", "");
  return h;
}

// Writes the report from the figures gathered per member and per account;
// the state here is what the lines written so far have added up.
class ComparisonsWriter {
 public:
  // The Comparisons is held by reference and must outlive the writer.
  ComparisonsWriter(RptContext* c, const Comparisons& cmp)
      : c_(c), cmp_(cmp), n_(cmp.Size()), grand_(n_, 0), typeTotals_(n_, 0), subunitTotals_(n_, 0),
        ruleLine_(cmp.RuleLine()), headings_(ComparisonHeadings(cmp)) {}

  RptFailure failure;
  bool anyPrinted = false;

  void WriteMemberType(int k, const std::vector<int>& members, const std::vector<char>& chosen, RptProgress& progress) {
    const char* word = MemberTypeWords(k);
    if (!StartMemberType(word)) {
      failure.Stop();
      return;
    }
    std::string lastSubunit = "==";
    bool printedInSubunit = false, headingDue = false, printedInType = false;
    for (int row : members) {
      if (failure.Failed()) break;
      progress.Step();
      // The chosen flags are indexed by member row; a row outside them counts as not chosen.
      if (row < 0 || row >= static_cast<int>(chosen.size()) || !chosen[static_cast<std::size_t>(row)]) continue;
      const MemberKey& key = *KeyAt<MemberKey>(row);
      if (key.status == 2 || key.type != k) continue;
      MemberRow m;
      if (!ReadReportMember(row, &m)) {
        failure.Set(ERR_READ, "R11 scout");
        break;
      }
      NeedRptLines(c_, 3);
      MemberComparison figures;
      if (!GatherMemberComparison(row, Accounts(), RptFirstDate, RptSecondDate, &figures)) {
        failure.Stop();  // shown by the store
        break;
      }
      // The notes are set before the marked line is written, so they are in place for the page it
      // lands on.
      if (figures.markers.find('*') != std::string::npos) SetReserveNotes();
      // Every printed line counts in the totals that close it.
      if (figures.active || RptOptionE == 'Y')
        for (std::size_t j = 0; j < n_; ++j) {
          // These totals take the values as they came, so this has to run before
          // FormatComparisonRow flips the expenses further down. The subunit totals are added
          // inside that call instead, ahead of its flip.
          typeTotals_[j] += figures.values[j];
          grand_[j] += figures.values[j];
        }
      const std::string subunit = SubunitGroupName(m.subunit);
      if (grouped_ && subunit != lastSubunit) {
        // Only type 0 has subunit totals, but the page break below applies to any type, provided
        // the subunit that is ending had a line printed.
        if (k == 0 && printedInSubunit) WriteSubunitTotal();
        if (perPage_ && printedInSubunit && !failure.Failed() &&
            !(EndRptPage(c_, 0) && WriteRptBlock(c_, RPT_BLOCK_TITLE) && WriteRptBlock(c_, RPT_BLOCK_HEADERS)))
          failure.Stop();
        lastSubunit = subunit;
        printedInSubunit = false;
        // The heading is only marked as due here and is written with the subunit's first printed
        // line, so a subunit whose members are all left out as inactive gets none.
        headingDue = true;
      }
      if (failure.Failed()) break;
      if (!figures.active && RptOptionE != 'Y') continue;
      if (k == 0 && grouped_ && headingDue) {
        if (!WriteSubunitHeader(c_, subunit.c_str(), 3)) {
          failure.Stop();
          break;
        }
        headingDue = false;
      }
      const std::string name = RptEscape(MemberDisplayName(key, false));
      const std::string cells = cmp_.FormatComparisonRow(figures.values, &figures.markers, &subunitTotals_, nullptr);
      if (!WriteRptText(c_, F("{28}%s %s", name.c_str(), cells.c_str()).c_str())) {
        failure.Set(ERR_WRITE, "R11 sub-acct");
        break;
      }
      printedInSubunit = printedInType = anyPrinted = true;
    }
    if (failure.Failed()) return;
    // The loop closes a subunit when the next one starts, which leaves the last one to be closed
    // here.
    if (grouped_ && k == 0 && printedInSubunit) WriteSubunitTotal();
    if (failure.Failed()) return;
    WriteTypeTotal(word, printedInType);
  }

  // Each deleted member whose reserve the books keep in a reserve column
  // (store/MemberReserves.h), named so: the reserve is the member's still
  // in this year, counted in the passbook totals and never in the unit's
  // net activity. Only the reserve columns: a deleted member holds no
  // passbook.
  void WriteKeptReserves() {
    std::vector<int> kept;
    if (!failure.Failed() && !KeptReserveHolders(&kept)) failure.Stop();
    for (int row : kept) {
      if (failure.Failed()) break;
      MemberComparison figures;
      if (!GatherMemberComparison(row, Accounts(), RptFirstDate, RptSecondDate, &figures)) {
        failure.Stop();  // shown by the store
        break;
      }
      // With RptOptionE set to 'Y' a holder is listed even when its reserve columns come to 0.
      bool any = RptOptionE == 'Y';
      for (std::size_t j = 0; j < n_; ++j) {
        // Cleared before the test and before the totals, so activity in an income or expense
        // account neither brings the line into the report nor enters the passbook totals.
        if (!cmp_.At(j).reserve) figures.values[j] = 0;
        any = any || figures.values[j] != 0;
      }
      if (!any) continue;
      if (figures.markers.find('*') != std::string::npos) SetReserveNotes();
      for (std::size_t j = 0; j < n_; ++j) grand_[j] += figures.values[j];
      const bool first = !keptPrinted_;
      // The first line brings the heading and a blank with it, 1 + 1 + 1 = 3 lines, so they are
      // asked for together.
      if (!NeedRptLines(c_, first ? 3 : 1)) {
        failure.Stop();
        break;
      }
      const std::string name = RptEscape(KeptReserveHolderName(row).c_str());
      const std::string cells = cmp_.FormatComparisonRow(figures.values, &figures.markers, nullptr, nullptr);
      const std::string heading =
          RptEscape(F("Kept as the deleted member's: held for the member, not the %s's Share.", UnitNoun).c_str());
      if ((first && !WriteRptLines(c_, {heading.c_str(), " "})) ||
          !WriteRptText(c_, F("{28}%s %s", name.c_str(), cells.c_str()).c_str())) {
        failure.Set(ERR_WRITE, "R11 deleted member");
        break;
      }
      // keptPrinted_ also makes WritePassbookTotals print its line when a single type was chosen,
      // because that type's total no longer covers everything listed.
      keptPrinted_ = anyPrinted = true;
    }
  }

  void WritePassbookTotals(int types) {
    if (!failure.Failed() && anyPrinted && NeedRptLines(c_, 2)) {
      // Runs even when the line below is not printed: it leaves the expenses in grand_ with their
      // shown sign, which the subtraction in WriteActuals relies on.
      const std::string cells = cmp_.FormatComparisonRow(grand_, nullptr, nullptr, nullptr);
      if ((types > 1 || keptPrinted_) && !WriteRptLines(c_, {ruleLine_.c_str(), F("{28r}Passbook Totals: %s", cells.c_str()).c_str()}))
        failure.Set(ERR_WRITE, "R11 total 2");
    }
  }

  // The unit's actuals, the difference from the passbook totals and the
  // account names. A missing account is reported as an error of its own
  // but the report goes on with its actual activity as 0.
  void WriteActuals(const char* dayBefore, RptFailure& lookup) {
    Values actuals(n_, 0);
    std::vector<std::string> names(n_);
    // A missing account is recorded in lookup, not in failure, so the actuals line is still
    // printed while the net activity and the account definitions are left out.
    if (!failure.Failed() && !GatherComparisonActuals(Accounts(), dayBefore, RptSecondDate, &actuals, &names, &lookup))
      failure.Stop();  // shown by the store
    if (!failure.Failed()) {
      const std::string cells = cmp_.FormatComparisonRow(actuals, nullptr, nullptr, nullptr);
      NeedRptLines(c_, 2);
      if (!WriteRptText(c_, F("{28r}%s Actuals: %s", UnitNoun, cells.c_str()).c_str()))
        failure.Set(ERR_WRITE, "R11 u-tots");
    }
    if (!failure.Failed() && !lookup.Failed() && NeedRptLines(c_, 3)) {
      // Every column shows the shown actual less the shown passbook total.
      Values net(n_, 0);
      for (std::size_t j = 0; j < n_; ++j) {
        // Both sides hold shown values by now. For an expense with an actual of 5000 and passbooks
        // of 3000 the difference is 2000; it is stored as -2000 so that FormatComparisonRow shows
        // 2000 again and takes it off the net column.
        net[j] = actuals[j] - grand_[j];
        if (cmp_.Expense(j)) net[j] = -net[j];
      }
      const std::string cells = cmp_.FormatComparisonRow(net, nullptr, nullptr, nullptr);
      if (!WriteRptLines(c_, {ruleLine_.c_str(), F("{28r}Net %s Activity:%s", UnitNoun, cells.c_str()).c_str(),
                              "{28r}(Actuals - Totals)"}))
        failure.Set(ERR_WRITE, "R11 inc/loss");
    }
    // Asking for the whole block keeps the definitions together: the introduction takes three
    // lines and the accounts one each, so eight accounts use 11 of the 12 requested.
    if (!failure.Failed() && !lookup.Failed() && NeedRptLines(c_, static_cast<int>(n_) + 4)) {
      if (!WriteRptLines(c_, {" ", " ", "{20}Account Definitions:"})) {
        failure.Set(ERR_WRITE, "R11 account definition intro");
      } else {
        for (std::size_t j = 0; j < n_; ++j)
          if (!WriteRptText(c_, F("{4} {4}%3.3d{1} {25}%s", cmp_.At(j).number, names[j].c_str()).c_str())) {
            failure.Set(ERR_WRITE, "R11 acct defs");
            break;
          }
      }
    }
  }

 private:
  // The deleted members keeping a reserve in one of the reserve columns,
  // in name order. False after a failure (shown).
  bool KeptReserveHolders(std::vector<int>* rows) const {
    std::vector<int> all, inColumns;
    // The call with -1 supplies the order of the result, and the calls per column only decide who
    // belongs in it. A member with a reserve in two chosen columns is in inColumns twice but is
    // not listed twice for that.
    if (!DeletedMembersKeepingReserve(-1, &all)) return false;
    for (std::size_t j = 0; j < n_; ++j) {
      std::vector<int> of;
      if (cmp_.At(j).reserve && !DeletedMembersKeepingReserve(cmp_.At(j).number, &of)) return false;
      inColumns.insert(inColumns.end(), of.begin(), of.end());
    }
    rows->clear();
    for (int row : all)
      if (std::find(inColumns.begin(), inColumns.end(), row) != inColumns.end()) rows->push_back(row);
    return true;
  }
  std::vector<int> Accounts() const {
    // Kept in column order, so that position j in the gathered values is column j of the row.
    std::vector<int> accounts;
    for (std::size_t j = 0; j < n_; ++j) accounts.push_back(cmp_.At(j).number);
    return accounts;
  }
  // The headings of a member type: on a page of its own when asked for,
  // else below the previous type where room remains.
  bool StartMemberType(const char* word) {
    const std::string numbers = F("{28}%s", word) + headings_.numbersTail;
    SetRptColumnHeaders(c_, {headings_.kinds.c_str(), numbers.c_str(), headings_.rules.c_str()});
    // Both totals start again from 0 for the type. This also drops the subunit sums of types other
    // than 0, which are added up but not printed.
    typeTotals_.assign(n_, 0);
    subunitTotals_.assign(n_, 0);
    bool ok;
    if (!perPage_)
      ok = RptPageFull(c_, 5) ? NeedRptLines(c_, 5) != 0 : WriteRptBlock(c_, RPT_BLOCK_HEADERS) != 0;
    else if (firstType_)
      ok = WriteRptBlock(c_, RPT_BLOCK_HEADERS) != 0;
    else
      ok = EndRptPage(c_, 0) && WriteRptBlock(c_, RPT_BLOCK_TITLE) && WriteRptBlock(c_, RPT_BLOCK_HEADERS);
    firstType_ = false;
    return ok;
  }
  // The footnotes explaining the reserve mark, set at the first marked line
  // so that only the pages from there on carry them.
  void SetReserveNotes() {
    if (notesSet_) return;
    CStringArray notes;
    GetReserveFootnotes(1, &notes);
    // Zeroed so that lines without a footnote stay empty strings, as four lines are handed over
    // however many notes there are. Notes past the fourth are dropped and longer ones cut to 255
    // characters.
    char lines[4][256] = {};
    for (int i = 0; i < notes.GetSize() && i < 4; ++i) std::snprintf(lines[i], 256, "%s", notes[i].GetString());
    SetRptNotes(c_, lines, 4);
    notesSet_ = true;
  }
  void WriteSubunitTotal() {
    NeedRptLines(c_, 3);
    const std::string cells = cmp_.FormatComparisonRow(subunitTotals_, nullptr, nullptr, nullptr);
    const std::string total = F("{28r}%s Total: %s", SubunitNoun, cells.c_str());
    if (!WriteRptLines(c_, {ruleLine_.c_str(), total.c_str(), " "})) failure.Set(ERR_WRITE, "R11 subunit");
    // Cleared for the next subunit, which also discards the expense signs that formatting has just
    // flipped.
    subunitTotals_.assign(n_, 0);
  }
  void WriteTypeTotal(const char* word, bool printedInType) {
    if (!NeedRptLines(c_, 2)) return;
    bool written;
    // A type without a printed line gets this message in place of a row of zeros.
    if (!printedInType) {
      written = WriteRptLines(c_, {F("{46}*** No activity was found for selected %ss ***", word).c_str(), " "});
    } else {
      const std::string cells = cmp_.FormatComparisonRow(typeTotals_, nullptr, nullptr, nullptr);
      written = WriteRptLines(c_, {ruleLine_.c_str(), F("{28r}%s Total: %s", word, cells.c_str()).c_str(), " "});
    }
    if (!written) failure.Set(ERR_WRITE, "R11 total 1");
  }

  RptContext* c_;
  // The constructor fills ruleLine_ and headings_ from the Comparisons, and members are
  // initialized in the order they are declared here.
  const Comparisons& cmp_;
  std::size_t n_;
  Values grand_, typeTotals_, subunitTotals_;
  const std::string ruleLine_;
  const Headings headings_;
  const bool grouped_ = RptOrder == 'Y';
  const bool perPage_ = RptOptionG != 0;
  bool notesSet_ = false, firstType_ = true, keptPrinted_ = false;
};

}  // namespace

// Fills one value per account, in the order given. After a false return the entries past the
// failing account still hold their starting 0 and blank marker, so the result should not be
// printed.
bool GatherMemberComparison(int memberRow, const std::vector<int>& accounts, const char* first, const char* last,
                            MemberComparison* out) {
  const std::size_t n = accounts.size();
  out->values.assign(n, 0);
  out->markers.assign(n, ' ');
  out->active = false;
  for (std::size_t j = 0; j < n; ++j) {
    int opening = 0, closing = 0, reserve = 0, postings = 0;
    if (!SumPassbook(memberRow, accounts[j], first, last, &opening, &closing, &reserve, &postings)) return false;
    // A posting in the range marks the member, whatever the range's
    // postings come to; so does a balance at either end (activity in the
    // range that cancels earlier activity ends at 0).
    if (postings != 0 || closing != 0 || opening != 0 || reserve != 0) out->active = true;
    if (GetAcctClass(accounts[j]) != 'R') {
      // The change over the range: from 2000 at the opening to 3500 at the closing gives 1500.
      // Widening before the subtraction keeps two large balances of opposite sign from overflowing
      // an int.
      out->values[j] = static_cast<long long>(closing) - opening;
    } else {
      // A reserve is the balance itself, not a change. One of -250 is stored as -250 and marked
      // '*'.
      out->values[j] = reserve;
      if (reserve < 0) out->markers[j] = '*';
    }
  }
  return true;
}

bool GatherComparisonActuals(const std::vector<int>& accounts, const char* dayBefore, const char* last,
                             std::vector<long long>* actuals, std::vector<std::string>* names, RptFailure* lookup) {
  const std::size_t n = accounts.size();
  actuals->assign(n, 0);
  names->assign(n, std::string());
  for (std::size_t j = 0; j < n; ++j) {
    AccountRecord a;
    if (!ReadAccountByNumber(accounts[j], &a)) {
      lookup->Set(ERR_FIND, "R11 acct", MSG_ERROR);
      (*names)[j] = "...unknown";
      // The account keeps its 0 and a placeholder name, and the remaining accounts are still
      // summed.
      continue;
    }
    (*names)[j] = RptEscape(a.name);
    const char letter = GetAcctClass(accounts[j]);
    // The range's activity is the difference of two running sums: 9000 through the last day less
    // 4000 through the day before the first leaves 5000. Passing the first day itself as dayBefore
    // would lose that day's activity.
    int through = 0, before = 0;
    if (!SumAcctActivity(accounts[j], letter, 0, last, nullptr, &through) ||
        !SumAcctActivity(accounts[j], letter, 0, dayBefore, nullptr, &before))
      return false;
    (*actuals)[j] = static_cast<long long>(through) - before;
    // An expense of 5000 becomes -5000, the same sign convention as a passbook's payment into the
    // account, so FormatComparisonRow can treat both kinds of row alike.
    if (letter == 'E') (*actuals)[j] = -(*actuals)[j];
  }
  return true;
}

int BuildIncExpComparisonsReport(RptContext* c) {
  std::vector<Column> columns;
  // Accounts past the eighth are left out without a message.
  for (int i = 0; i < AcctCount && i < kMaxAccounts; ++i) {
    Column col;
    col.number = AcctList[static_cast<std::size_t>(i)];
    col.letter = GetAcctClass(col.number);
    col.reserve = col.letter == 'R';
    columns.push_back(col);
  }
  const Comparisons cmp(columns);
  // Eight date digits and the terminating null.
  char dayBefore[9];
  AddToDate(RptFirstDate, 0, 0, -1, dayBefore);
  SetRptTitle(c, "Income/Expense Comparisons", RptOptionG);
  SetRptSubtitle(c, F("%s - %s", FormatDateLong(RptFirstDate, DF_YYYYMMDD), FormatDateLong(RptSecondDate, DF_YYYYMMDD))
                        .c_str());
  if (!OpenRpt(c)) return 0;
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE)) {
    CloseRpt(c);
    return 0;
  }
  // From here on the reserve file and the report are both open and are closed together at the end,
  // also after a failure in the writer.
  if (!OpenReserveFile()) {
    CloseRpt(c);
    return 0;
  }
  ComparisonsWriter writer(c, cmp);
  const std::vector<int> members = MemberIndex(RptOrder == 'Y');
  int types = 0;
  // Bit k of RptOptionD selects member type k: a value of 5 has bits 0 and 2 set, which gives two
  // types and so two passes over the index in the progress total.
  for (int k = 0; k < 3; ++k) types += (RptOptionD >> k) & 1;
  RptProgress progress(types * static_cast<int>(members.size()));
  // A negative row count is raised to 0 first, as converting it to size_t would ask for an
  // enormous vector.
  std::vector<char> chosen(static_cast<std::size_t>(std::max(RowCount(StoreTable::kMembers), 0)), 0);
  for (int i = 0; i < ScoutListCount; ++i) {
    const int row = ScoutList[static_cast<std::size_t>(i)];
    if (row >= 0 && row < static_cast<int>(chosen.size())) chosen[static_cast<std::size_t>(row)] = 1;
  }
  for (int k = 0; k < 3 && !writer.failure.Failed(); ++k)
    if (((RptOptionD >> k) & 1) != 0) writer.WriteMemberType(k, members, chosen, progress);
  // Only a comparison of every member names the deleted members' money
  // and counts it in the passbook totals.
  if (EveryHolderChosen(ScoutList, ScoutListCount)) writer.WriteKeptReserves();
  writer.WritePassbookTotals(types);
  RptFailure lookup;
  writer.WriteActuals(dayBefore, lookup);
  CloseReserveFile();
  CloseRpt(c);
  // A failure of the report itself takes precedence; otherwise the result tells whether an account
  // was missing.
  if (writer.failure.Failed()) return writer.failure.Finish();
  return lookup.Finish();
}

void InstallComparisonsReport() { RegisterRptBuilder(11, BuildIncExpComparisonsReport); }
