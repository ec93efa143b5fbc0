/*
 * Prints a form listing what members still owe on up to five accounts, with a blank beside each
 * amount. BuildPaymentCollectionForm opens the files, fetches the member index once and runs
 * CollectionWriter::WriteType over it for member types 0, 1 and 2 in turn. An Owed holds one
 * amount per account column: a member's is filled from the store, formatted as one line, and added
 * to the subunit, type and unit totals after that line is written. The writer's flags carry
 * heading and paging state from one member to the next, so the order of these steps matters.
 */
#include "reports/CollectionForm.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/UnitVocab.h"
#include "reports/FinReportSupport.h"
#include "reports/RptDriver.h"
#include "reports/RptFormat.h"
#include "reports/RptMarkup.h"
#include "reports/RptMembers.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/TableQueries.h"

namespace {

constexpr int kMaxAccounts = 5;

std::string F(const char* format, auto... args) {
  char text[512];
  // Text beyond 511 characters is cut off. The result is a std::string copy, so it outlives the
  // local buffer.
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// Amounts owed per account column and whether the member (or anyone in a
// total) takes part in a schedule of it.
struct Owed {
  std::vector<long long> amount;
  std::vector<char> takesPart;
  explicit Owed(std::size_t n = 0) : amount(n, 0), takesPart(n, 0) {}
  void Clear() {
    std::fill(amount.begin(), amount.end(), 0);
    std::fill(takesPart.begin(), takesPart.end(), 0);
  }
  void Add(const Owed& o) {
    for (std::size_t j = 0; j < amount.size(); ++j) {
      amount[j] += o.amount[j];
      if (o.takesPart[j]) takesPart[j] = 1;
    }
  }
};

// The amount without its sign positions: seven characters of digits.
std::string OwedCell(long long cents) {
  // Dropping the first and last character loses no sign here, because GatherMemberOwed floors each
  // amount at 0 and the totals only add such amounts. A text of one or two characters is kept
  // whole.
  const std::string text = FormatRptAmount(cents, 7);
  return F("{2} {7r}%s{7}/_______", text.size() > 2 ? text.substr(1, text.size() - 2).c_str() : text.c_str());
}

// The cells of a row; false when no account cell was printed.
bool FormatOwedCells(const Owed& owed, std::string* text) {
  bool printed = false;
  long long sum = 0;
  for (std::size_t j = 0; j < owed.amount.size(); ++j) {
    // A zero amount is printed only with RptOptionB and for an account the member takes part in.
    // Otherwise a blank of 16 positions keeps the columns in line, the same width as the 2 + 7 + 7
    // of OwedCell.
    if (owed.amount[j] != 0 || (owed.takesPart[j] && RptOptionB)) {
      *text += OwedCell(owed.amount[j]);
      sum += owed.amount[j];
      printed = true;
    } else {
      *text += "{16} ";
    }
  }
  if (owed.amount.size() > 1) *text += OwedCell(sum);
  return printed;
}

// What a member owes on each account on the collection day, net of what
// was paid; payments into an account count once, with the first schedule
// the member takes part in. False when the store failed (it has shown why).
bool GatherMemberOwed(const std::vector<std::vector<int>>& schedules, int row, MemberRow& m, Owed* member) {
  for (std::size_t j = 0; j < schedules.size(); ++j) {
    int owed = 0, paid = 0, found = 0;
    // Until a schedule reports the member found, the flag passed is 1, and after that 0; this is
    // what makes payments count once when an account has several schedules.
    for (int s : schedules[j])
      if (!GetParticipantDues(s, -1, row, RptSecondDate, found ? 0 : 1, 1, &m, nullptr, &owed, nullptr, &paid, &found))
        return false;
    if (found) {
      // With 1500 owed and 500 paid the cell is 1000; with 2000 paid it is 0, so an overpayment on
      // one account does not lower the row's sum over the others.
      member->amount[j] = owed > paid ? static_cast<long long>(owed) - paid : 0;
      member->takesPart[j] = 1;
    }
  }
  return true;
}

// The live schedules of each account, in file order.
std::vector<std::vector<int>> SchedulesOfAccounts(const std::vector<int>& accounts) {
  std::vector<std::vector<int>> schedules;
  for (int account : accounts) schedules.push_back(LiveSchedulesOn(account));
  return schedules;
}

class CollectionWriter {
 public:
  CollectionWriter(RptContext* c, const std::vector<int>& accounts, RptFailure& failure)
      : c_(c), n_(accounts.size()), failure_(failure), unit_(n_), type_(n_), subunit_(n_), member_(n_) {
    for (int number : accounts) {
      AccountRecord a;
      // The name is cut to the 14 positions of its heading before it is escaped, so the cut cannot
      // split an escape. An unreadable account 12 is headed "012 (unknown)", which is 13
      // characters and fits.
      const std::string name = ReadAccountByNumber(number, &a) ? F("%.14s", a.name) : F("%3.3d (unknown)", number);
      head1_ += "{2} {14}" + RptEscape(name);
      tail_ += "{2} {14-}Owes/Paid";
      ruleLine_ += "{2} {14-}";
    }
    if (n_ > 1) {
      head1_ += "{2} {14}Total";
      tail_ += "{2} {14-}Owes/Paid";
      ruleLine_ += "{2} {14-}";
    }
  }

  // The members of type k that owe or take part, with the subunits' and the
  // type's totals.
  void WriteType(int k, const std::vector<int>& members, const std::vector<std::vector<int>>& schedules,
                 RptProgress& progress) {
    const char* word = MemberTypeWords(k);
    const std::string head2 = F("{28-}%s ", word) + tail_;
    SetRptColumnHeaders(c_, {head1_.c_str(), head2.c_str()});
    type_.Clear();
    // Starting with totalWritten_ true lets the first StartSubunit of the type go straight to its
    // heading, while noSubunitYet_ keeps it from printing totals for a subunit that never was.
    noneYet_ = totalWritten_ = noSubunitYet_ = true;
    for (int row : members) {
      if (failure_.Failed()) break;
      // Stepped before the filters, since the progress total counts the whole index once per type,
      // skipped rows included.
      progress.Step();
      member_.Clear();
      const MemberKey& key = *KeyAt<MemberKey>(row);
      if (key.type != k || key.status == 2 || key.passbook == 0) continue;
      if (!WriteMember(k, row, key, schedules)) break;
    }
    if (failure_.Failed()) return;
    // StartSubunit prints a subunit's totals when the next one begins, so the last subunit of type
    // 0 has to be closed here.
    if (grouped_ && k == 0 && !noSubunitYet_ && !totalWritten_) {
      NeedRptLines(c_, 3);
      TotalLines(F("%s Totals:", SubunitNoun).c_str(), subunit_, "R22 sub total", false);
    }
    if (!noneYet_ && !failure_.Failed() && NeedRptLines(c_, 3))
      TotalLines(F("%s Totals:", word).c_str(), type_, "R22 member total", true);
  }

  // The totals of every member, under more than one type listed.
  void WriteUnitTotals() {
    // With a single type listed, these totals would only repeat that type's own.
    if (!failure_.Failed() && typesListed_ > 1 && NeedRptLines(c_, 2))
      TotalLines("Member Totals:", unit_, "R22 unit total", false);
  }

 private:
  void TotalLines(const char* label, const Owed& totals, const char* step, bool blank) {
    std::string cells;
    FormatOwedCells(totals, &cells);
    const std::string total = F("{28r}%s", label) + cells;
    const bool ok = blank ? WriteRptLines(c_, {ruleLine_.c_str(), total.c_str(), " "})
                          : WriteRptLines(c_, {ruleLine_.c_str(), total.c_str()});
    if (!ok) failure_.Set(ERR_WRITE, step);
  }

  // One member's line, after the type's headers and the subunit's heading
  // where they start; false when the report stops.
  bool WriteMember(int k, int row, const MemberKey& key, const std::vector<std::vector<int>>& schedules) {
    MemberRow m;
    if (!ReadReportMember(row, &m)) {
      failure_.Set(ERR_READ, "scout");
      return false;
    }
    // Returning true without a line moves on to the next member; false would end the whole report.
    if (!MemberActiveOn(m, RptSecondDate)) return true;
    if (!GatherMemberOwed(schedules, row, m, &member_)) {
      failure_.Stop();  // shown by the store
      return false;
    }
    std::string cells;
    // Leaving before the headings are written means a type or subunit in which nobody has a cell
    // to print gets no heading.
    if (!FormatOwedCells(member_, &cells)) return true;
    const std::string text = "{28}" + RptEscape(MemberDisplayName(key, false)) + cells;
    bool ok = true;
    if (noneYet_) {
      noneYet_ = false;
      ++typesListed_;
      // Type 0 goes under the title already written by BuildPaymentCollectionForm, so with a page
      // per group only the later types end the page and repeat the title.
      if (!perPage_)
        ok = RptPageFull(c_, 4) ? NeedRptLines(c_, 4) != 0 : WriteRptBlock(c_, RPT_BLOCK_HEADERS) != 0;
      else if (k == 0)
        ok = WriteRptBlock(c_, RPT_BLOCK_HEADERS) != 0;
      else
        ok = EndRptPage(c_, 0) && WriteRptBlock(c_, RPT_BLOCK_TITLE) && WriteRptBlock(c_, RPT_BLOCK_HEADERS);
    }
    if (ok && grouped_ && m.subunit != lastSubunit_) ok = StartSubunit(k, m.subunit);
    // A failed totals line has already recorded its own error, so that is tested first; Stop
    // covers layout calls that returned false without recording one.
    if (failure_.Failed()) return false;
    if (!ok) {
      failure_.Stop();
      return false;
    }
    NeedRptLines(c_, 3);
    if (!WriteRptText(c_, text.c_str())) {
      failure_.Set(ERR_WRITE, "R22 detail");
      return false;
    }
    // Added after StartSubunit has cleared subunit_ and after the line went out, so the totals
    // match the printed lines.
    subunit_.Add(member_);
    type_.Add(member_);
    unit_.Add(member_);
    return true;
  }

  // The last subunit's totals and the new subunit's page and heading.
  bool StartSubunit(int k, const char* subunit) {
    bool ok = true;
    if (k == 0 && !noSubunitYet_ && !totalWritten_) {
      NeedRptLines(c_, 3);
      TotalLines(F("%s Totals:", SubunitNoun).c_str(), subunit_, "R22 sub total", true);
      totalWritten_ = true;
    }
    subunit_.Clear();
    lastSubunit_ = subunit;
    // For types other than 0 this holds just for the first subunit, because totalWritten_ is set
    // back to true only where type 0 totals are printed. Those types therefore get no subunit
    // headings, totals or page breaks.
    if (totalWritten_ && !failure_.Failed()) {
      if (perPage_ && !noSubunitYet_)
        ok = EndRptPage(c_, 0) && WriteRptBlock(c_, RPT_BLOCK_TITLE) && WriteRptBlock(c_, RPT_BLOCK_HEADERS);
      if (ok && k == 0) ok = WriteSubunitHeader(c_, SubunitGroupName(subunit).c_str(), 3) != 0;
      noSubunitYet_ = false;
      totalWritten_ = false;
    }
    return ok;
  }

  RptContext* c_;
  // Must stay declared ahead of the Owed members, which are sized from it during construction.
  const std::size_t n_;
  RptFailure& failure_;
  // BuildPaymentCollectionForm passes the same test to MemberIndex. Groups are found by comparing
  // neighbours, so a subunit whose members were not adjacent would be headed and totalled more
  // than once.
  const bool grouped_ = RptOrder == 'Y';
  const bool perPage_ = RptOptionG != 0;
  std::string head1_ = "{28} ", tail_, ruleLine_ = "{28} ";
  Owed unit_, type_, subunit_, member_;
  std::string lastSubunit_ = "==";
  bool noneYet_ = true, totalWritten_ = true, noSubunitYet_ = true;
  int typesListed_ = 0;
};

}  // namespace

int BuildPaymentCollectionForm(RptContext* c) {
  std::vector<int> accounts;
  // Accounts past the fifth are left off the form without a message.
  for (int i = 0; i < AcctCount && i < kMaxAccounts; ++i) accounts.push_back(AcctList[static_cast<std::size_t>(i)]);
  SetRptTitle(c, "Payment Collection Form", RptOptionG);
  SetRptSubtitle(c, F("For %s", FormatDateLong(RptSecondDate, DF_YYYYMMDD)).c_str());
  RptFailure failure;
  CollectionWriter writer(c, accounts, failure);
  const std::vector<std::vector<int>> schedules = SchedulesOfAccounts(accounts);
  if (!OpenScheduleFiles()) return 0;
  if (!OpenRpt(c)) {
    CloseScheduleFiles();
    return 0;
  }
  // A failure here skips the loop and the totals below, but still reaches both close calls and
  // Finish.
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE)) failure.Stop();
  const std::vector<int> members = MemberIndex(RptOrder == 'Y');
  // Three passes over the index: 40 members make 120 steps.
  RptProgress progress(3 * static_cast<int>(members.size()));
  for (int k = 0; k < 3 && !failure.Failed(); ++k) writer.WriteType(k, members, schedules, progress);
  writer.WriteUnitTotals();
  CloseRpt(c);
  CloseScheduleFiles();
  return failure.Finish();
}

void InstallCollectionForm() { RegisterRptBuilder(22, BuildPaymentCollectionForm); }
