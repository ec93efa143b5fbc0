/*
 * Builds printed reports on an account's payment schedules: amounts scheduled and paid per member,
 * a line of paid marks per member under each schedule, and a plain list of schedules with their
 * dates. Each builder opens the schedule files, then the report, gathers records, sets column
 * headers, writes blocks and lines, and closes both again. Headers must be set before the headers
 * block is written or a page is ended, since the engine prints whatever was set last. One error
 * buffer runs through each build: empty means carry on, a single blank means the failure has
 * already been shown, and other text is shown by the builder at the end.
 */
#include "reports/ScheduleReports.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/StrUtil.h"
#include "reports/FinReportSupport.h"
#include "reports/RptDriver.h"
#include "reports/RptFormat.h"
#include "reports/RptMarkup.h"
#include "reports/RptMembers.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/TableQueries.h"
#include "store/TextCompare.h"

namespace {

// Text beyond 511 characters is cut off. The arguments go straight to snprintf, so a std::string
// has to be passed as c_str().
std::string F(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string Amount(long long cents, int width = 8) { return FormatRptAmount(cents, width); }

// Keeps the first failure. A blank left by Room or Ended also counts as set, so callers can call
// this after any failed step without hiding or repeating a message.
void SetError(char* error, int size, ErrorTextIndex index, const char* item) {
  if (!error[0]) FormatErrorText(error, static_cast<std::size_t>(size), index, item);
}

// Live schedules of `account`, in name order.
std::vector<int> SchedulesByNameOn(int account) {
  // The values returned are schedule row numbers, the same ones ReadRecord and the participant
  // records' scheduleRow use.
  std::vector<int> rows;
  for (int r : RowsInOrder(KeyOrder::kSchedulesByName)) {
    const ScheduleKey& k = *KeyAt<ScheduleKey>(r);
    if (k.status == kStatusLive && k.account == account) rows.push_back(r);
  }
  return rows;
}

// The participant records, in file order (the file is open).
std::vector<std::pair<int, ParticipantRecord>> Participants(bool* failed) {
  // Each record is paired with its row in the file, because skipped records make the position in
  // the list differ from the row.
  std::vector<std::pair<int, ParticipantRecord>> list;
  *failed = false;
  for (int row = 0;; ++row) {
    ParticipantRecord p;
    const int r = ReadRecord(ParticipantFile, p, row);
    // -1 is the normal end of the file and leaves `failed` false; 0 is a read failure. After a
    // failure the list still holds what was read before it, so callers have to test the flag.
    if (r == -1) break;
    if (r == 0) {
      *failed = true;
      break;
    }
    // A record with a negative schedule or member row is passed over, so callers can use both as
    // indexes without testing for that.
    if (p.scheduleRow >= 0 && p.memberRow >= 0) list.emplace_back(row, p);
  }
  return list;
}

// Room for n lines; a page end that failed has shown its message: the
// error becomes the blank text of a shown failure and the report stops.
bool Room(RptContext* c, int n, char* error) {
  if (NeedRptLines(c, n)) return true;
  // Size 2 holds one blank and the terminator. It replaces any text in the buffer, and the
  // builders compare with exactly " " to avoid a second message.
  std::snprintf(error, 2, " ");
  return false;
}

// Ends the page; a failure has shown its message, as with Room.
bool Ended(RptContext* c, char* error) {
  if (EndRptPage(c, 0)) return true;
  std::snprintf(error, 2, " ");
  return false;
}

// One bit of RptOptionD per type: a value of 5 has bits 0 and 2 set, so types 0 and 2 are chosen
// and type 1 is not. The range test comes first so that a type outside 0 to 2 is never used as a
// shift count.
bool TypeChosen(int type) { return type >= 0 && type <= 2 && (RptOptionD & (1 << type)) != 0; }

// An account number without a key gives an empty name, not a null pointer, so the result can go
// straight into a heading.
std::string AccountName(int number, bool* found = nullptr) {
  const AcctKey* k = AccountKeyOf(number);
  if (found) *found = k != nullptr;
  return k ? k->name : "";
}

// Counting stops at the first empty date, so dates stored after a gap would not be seen. The bound
// of 60 is tested before the slot is read, which lets a full table end without an empty slot.
int FilledSlots(const ScheduleRecord& s) {
  int n = 0;
  while (n < 60 && s.dueDates[n][0]) ++n;
  return n;
}

// Expects YYYYMMDD: "20240315" gives "03/15". A shorter text must not be passed, as the offsets
// are fixed.
std::string MonthDay(const char* date) { return std::string(date + 4, 2) + "/" + std::string(date + 6, 2); }

}  // namespace

namespace {

// The field widths match those of the totals lines written beneath, so the dashes sit over the
// three amount columns. Change both together.
const char* const kStatusRule = "{31} {2} {14} {2} {8-}{2} {8-}{2} {8-}";
const char* const kStatusGroupFormat = "%s{2} {8r}%s{2} {8r}%s{2} {8r}%s{2} {8r}%s{2} {8r}%s";

// Who takes part in a live schedule of the account, by member row.
void GatherStatusParticipants(const std::vector<std::pair<int, ParticipantRecord>>& participants,
                              const std::vector<int>& schedules, std::vector<bool>* takesPart) {
  // One flag per member row, so a lookup later needs no search; the vector is indexed by row and
  // not by place in the member index.
  takesPart->assign(static_cast<std::size_t>(RowCount(StoreTable::kMembers)), false);
  for (const auto& [record, p] : participants) {
    (void)record;
    bool live = false;
    for (int s : schedules) live = live || s == p.scheduleRow;
    // The key test drops participants whose member row no longer has a key.
    if (live && KeyAt<MemberKey>(p.memberRow) != nullptr) (*takesPart)[static_cast<std::size_t>(p.memberRow)] = true;
  }
}

// A member's amounts scheduled and paid as of the report date over the
// account's schedules (the initial amounts counted once); `found` is false
// when the member takes part in none. False when the store failed (it has
// shown why).
bool GatherMemberDues(const std::vector<int>& schedules, int row, MemberRow& m, long long* owedSum,
                      long long* paidSum, bool* found) {
  *owedSum = *paidSum = 0;
  *found = false;
  // The fifth argument is 1 until a schedule reports the member and 0 from then on. What it brings
  // in is therefore counted with the first schedule found and not again with the others.
  for (int s : schedules) {
    int initialOwed = 0, owed = 0, initialPaid = 0, paid = 0, here = 0;
    if (!GetParticipantDues(s, -1, row, RptSecondDate, *found ? 0 : 1, 1, &m, &initialOwed, &owed, &initialPaid, &paid,
                            &here))
      return false;
    // A schedule the member does not take part in adds nothing and leaves the flag for the next
    // schedule unchanged.
    if (here) {
      *owedSum += owed;
      *paidSum += paid;
      *found = true;
    }
  }
  return true;
}

// Type 2 has no phone column: its {49} field replaces name, gap, phone and gap, 31 + 2 + 14 + 2 =
// 49, so the amount columns start at the same place for every type.
void SetStatusHeaders(RptContext* c, int type) {
  const char* word = MemberTypeWords(type);
  if (type < 2)
    SetRptColumnHeaders(c, {"{31} {2} {14} {2} {8}Scheduled{2} {8}Amount{2} {8}Amount",
                            F("{31}%s {2} {14}Phone {2} {8}Amount{2} {8}Paid{2} {8}Due", word).c_str(),
                            "{31-}{2} {14-}{2} {8-}{2} {8-}{2} {8-}"});
  else
    SetRptColumnHeaders(c, {"{31} {2} {14} {2} {8}Scheduled{2} {8}Amount{2} {8}Amount",
                            F("{49}%s {8}Amount{2} {8}Paid{2} {8}Due", word).c_str(),
                            "{47-} {2} {8-}{2} {8-}{2} {8-}"});
}

// A member the report lists: of a chosen type, holding a passbook, active
// on the report's date and found in a live schedule of the account, with
// the amounts over those schedules.
struct StatusLine {
  int type = 0;
  MemberKey key{};
  MemberRow member{};
  // Both in cents, summed over the account's live schedules; the amount due is not stored but
  // worked out as owed minus paid when written.
  long long owed = 0, paid = 0;
};

// Call Gather once, then Listed for the heading, then WriteType for each chosen type and
// WriteGrandTotals last. The schedules and the flags are held by reference, so both vectors must
// outlive the writer.
class StatusWriter {
 public:
  StatusWriter(RptContext* c, const std::vector<int>& schedules, const std::vector<bool>& takesPart)
      : c_(c), schedules_(schedules), takesPart_(takesPart) {}

  // Every member the report lists, type by type in the index's order, read
  // and summed before anything is written: the heading counts them.
  void Gather(const std::vector<int>& members) {
    // Adds up the chosen type bits to size the progress count, as the member list is walked once
    // per chosen type. With RptOptionD at 5 and 300 member rows the total is 2 * 300 = 600.
    const int chosenTypes = (RptOptionD & 1) + ((RptOptionD >> 1) & 1) + ((RptOptionD >> 2) & 1);
    const int total = chosenTypes * RowCount(StoreTable::kMembers);
    for (int type = 0; type <= 2 && !error[0]; ++type) {
      if (!TypeChosen(type)) continue;
      for (int row : members) {
        ReportProgress(nullptr, ++progress_, total > 0 ? total : 1);
        const MemberKey* k = KeyAt<MemberKey>(row);
        // The null test must stay first, as the rest read the key. These tests need no file
        // access, so the member's record is read only for those who pass them.
        if (k == nullptr || k->type != type || k->status == kStatusDeleted || k->passbook == 0 ||
            !takesPart_[static_cast<std::size_t>(row)])
          continue;
        StatusLine line;
        line.type = type;
        line.key = *k;
        if (!ReadReportMember(row, &line.member)) {
          SetError(error, sizeof error, ERR_READ, "R21 data");
          return;
        }
        // Joining and leaving dates are in the record and not in the key, so this test has to wait
        // until the record has been read.
        if (!MemberActiveOn(line.member, RptSecondDate)) continue;
        bool found = false;
        if (!GatherMemberDues(schedules_, row, line.member, &line.owed, &line.paid, &found)) {
          std::snprintf(error, sizeof error, "%s", " ");  // shown by the store
          return;
        }
        if (found) lines_.push_back(line);
      }
    }
  }
  int Listed() const { return static_cast<int>(lines_.size()); }

  // The members of one type, with their subunits' and the type's totals.
  void WriteType(int type) {
    SetStatusHeaders(c_, type);
    bool ok;
    // Without RptOptionG the types follow each other on a page, and the page engine brings in the
    // headers when four lines no longer fit. With it, each type after the first starts a new page,
    // and title and headers are written here.
    if (!RptOptionG)
      ok = RptPageFull(c_, 4) ? Room(c_, 4, error) : WriteRptBlock(c_, RPT_BLOCK_HEADERS) != 0;
    else if (types == 0)
      ok = WriteRptBlock(c_, RPT_BLOCK_HEADERS) != 0;
    else
      ok = Ended(c_, error) && WriteRptBlock(c_, RPT_BLOCK_TITLE) && WriteRptBlock(c_, RPT_BLOCK_HEADERS);
    // Counted even when no member of the type is listed, since its headers and totals are written
    // all the same. WriteGrandTotals relies on this count.
    ++types;
    if (!ok) {
      SetError(error, sizeof error, ERR_WRITE, "R21 summary");
      return;
    }
    // Type and subunit totals start again for each type, while the grand totals run on. Setting
    // groups_ to 0 keeps the first subunit on the page just begun for the type.
    typeTotals_[0] = typeTotals_[1] = 0;
    haveGroup_ = headingDue_ = groupShown_ = false;
    groups_ = 0;
    groupTotals_[0] = groupTotals_[1] = 0;
    for (const StatusLine& line : lines_) {
      if (error[0]) break;
      if (line.type == type && !WriteMember(line, type)) break;
    }
    if (error[0]) return;
    // A subunit's totals are otherwise written when the next one starts, so the last subunit of
    // the type needs its own call here.
    if (type == 0 && groupShown_ && !WriteSubunitTotals(c_, 47, 2, 8, groupTotals_, 2, kStatusGroupFormat)) {
      std::snprintf(error, sizeof error, " ");
      return;
    }
    // Three lines for rule, totals and blank, so that a page end cannot separate the rule from its
    // totals.
    if (!Room(c_, 3, error)) return;
    // The last column is owed minus paid: 12000 cents owed and 9500 paid leaves 2500 due. It goes
    // negative when more was paid than owed.
    const std::string totals = F("{31} {2} {14r}%ss' Totals:{2} {8r}%s{2} {8r}%s{2} {8r}%s", MemberTypeWords(type),
                                 Amount(typeTotals_[0]).c_str(), Amount(typeTotals_[1]).c_str(),
                                 Amount(typeTotals_[0] - typeTotals_[1]).c_str());
    if (!WriteRptLines(c_, {kStatusRule, totals.c_str(), " "}))
      SetError(error, sizeof error, ERR_WRITE, "R21 member total");
  }

  // The totals of every type, under more than one.
  void WriteGrandTotals() {
    // With one type its own totals already say the same, so nothing more is written.
    if (error[0] || types <= 1 || !Room(c_, 2, error)) return;
    const std::string totals = F("{31} {2} {14r}Participant Totals:{2} {8r}%s{2} {8r}%s{2} {8r}%s",
                                 Amount(grand_[0]).c_str(), Amount(grand_[1]).c_str(),
                                 Amount(grand_[0] - grand_[1]).c_str());
    if (!WriteRptLines(c_, {kStatusRule, totals.c_str()})) SetError(error, sizeof error, ERR_WRITE, "R21 unit total");
  }

  char error[320] = "";
  int types = 0;

 private:
  // One member's line, after the subunit's heading when it starts a
  // subunit; false when the report stops.
  bool WriteMember(const StatusLine& l, int type) {
    const MemberRow& m = l.member;
    // A change of name starts a new subunit, so members of one subunit must be next to each other.
    // The builder asks for the index with the same RptOrder test that sets grouped_.
    if (grouped_ && (!haveGroup_ || CompareNoCase(group_.c_str(), SubunitGroupName(m.subunit).c_str()) != 0)) {
      // Closes the subunit before. groupShown_ is true only once a heading was written, so no
      // totals appear for a group without one. This has to come before the totals are cleared
      // below.
      if (type == 0 && groupShown_ && !WriteSubunitTotals(c_, 47, 2, 8, groupTotals_, 2, kStatusGroupFormat)) {
        std::snprintf(error, sizeof error, " ");  // shown by the engine
        return false;
      }
      group_ = SubunitGroupName(m.subunit);
      haveGroup_ = true;
      groupTotals_[0] = groupTotals_[1] = 0;
      headingDue_ = true;
      groupShown_ = false;
    }
    // Index 0 collects owed and index 1 paid in all three arrays. The subunit's array was cleared
    // above if this member starts a new one, so the member counts with the new subunit.
    for (long long* t : {groupTotals_, typeTotals_, grand_}) {
      t[0] += l.owed;
      t[1] += l.paid;
    }
    if (headingDue_ && !WriteGroupHeading(type)) return false;
    if (!Room(c_, 3, error)) return false;
    const std::string line = F("{31}%s{2} {14}%s {2} {8r}%s{2} {8r}%s{2} {8r}%s",
                               RptEscape(MemberDisplayName(l.key, false)).c_str(), RptEscape(m.homePhone).c_str(),
                               Amount(l.owed).c_str(), Amount(l.paid).c_str(), Amount(l.owed - l.paid).c_str());
    // A failed write still returns true; the loop in WriteType stops on the error text before the
    // next member.
    if (!WriteRptText(c_, line.c_str())) SetError(error, sizeof error, ERR_WRITE, "R21 summary");
    return true;
  }

  // A new page for each subunit after the first when asked, and the
  // scouts' subunit heading.
  bool WriteGroupHeading(int type) {
    headingDue_ = false;
    // Only subunits after the first of the type break the page, as WriteType has just written the
    // headers for the first. The steps must run in this order: end the page, then title, then
    // headers.
    if (RptOptionG && groups_ > 0 &&
        !(Ended(c_, error) && WriteRptBlock(c_, RPT_BLOCK_TITLE) && WriteRptBlock(c_, RPT_BLOCK_HEADERS))) {
      SetError(error, sizeof error, ERR_WRITE, "R21 summary");
      return false;
    }
    ++groups_;
    // Other types get the page break but no heading. groupShown_ then stays false, which also
    // keeps their subunit totals from being written.
    if (type != 0) return true;
    if (!WriteSubunitHeader(c_, group_.c_str(), 3)) {
      std::snprintf(error, sizeof error, " ");
      return false;
    }
    groupShown_ = true;
    return true;
  }

  RptContext* c_;
  const std::vector<int>& schedules_;
  const std::vector<bool>& takesPart_;
  const bool grouped_ = RptOrder == 'Y';
  std::vector<StatusLine> lines_;
  // Each pair holds owed, then paid, in cents.
  long long grand_[2] = {0, 0}, typeTotals_[2] = {0, 0}, groupTotals_[2] = {0, 0};
  std::string group_;
  // haveGroup_ tells a first group from one whose name is empty; headingDue_ holds the heading
  // back until the member's amounts are added; groupShown_ says that totals are owed for the
  // current heading.
  bool haveGroup_ = false, headingDue_ = false, groupShown_ = false;
  int groups_ = 0, progress_ = 0;
};

}  // namespace

// Serves two report numbers, which differ here only in title. Just the first chosen account is
// used, or 0 if none is chosen.
int BuildPaymentStatusReport(RptContext* c) {
  const int account = AcctCount > 0 ? AcctList[0] : 0;
  SetRptTitle(c, c->reportId == 14 ? "Dues Status" : "Scheduled Payment Status", RptOptionG);
  SetRptSubtitle(c, F("As of %s", FormatDateLong(RptSecondDate, DF_YYYYMMDD)).c_str());
  if (!OpenScheduleFiles()) return 0;
  if (!OpenRpt(c)) {
    CloseScheduleFiles();
    return 0;
  }
  bool failed = false;
  const auto participants = Participants(&failed);
  const std::vector<int> schedules = LiveSchedulesOn(account);
  std::vector<bool> takesPart;
  GatherStatusParticipants(participants, schedules, &takesPart);
  StatusWriter writer(c, schedules, takesPart);
  // A pointer to the writer's own buffer, so the size has to be taken from writer.error; sizeof
  // error here would give the size of a pointer.
  char* error = writer.error;
  if (failed) SetError(error, sizeof writer.error, ERR_READ, "participant");
  // Has to run before the heading, which prints Listed().
  if (!error[0]) writer.Gather(MemberIndex(RptOrder == 'Y'));
  // The heading counts the members listed below it, each once, whatever
  // schedules of the account they take part in.
  if (!error[0] && (!WriteRptBlock(c, RPT_BLOCK_TITLE) ||
                    !WriteRptText(c, F("{F1}{%d-}%d-%s  (%d participants){F4}", c->lineWidth, account,
                                       RptEscape(AccountName(account)).c_str(), writer.Listed())
                                         .c_str())))
    SetError(error, sizeof writer.error, ERR_WRITE, "R21 summary");
  for (int type = 0; type <= 2 && !error[0]; ++type)
    if (TypeChosen(type)) writer.WriteType(type);
  writer.WriteGrandTotals();
  CloseRpt(c);
  CloseScheduleFiles();
  // The files and the report are closed before the message appears. A lone blank means that the
  // user has already seen one.
  if (error[0] && std::strcmp(error, " ") != 0) DispMessage(error, MSG_FATAL);
  return error[0] ? 0 : 1;
}

namespace {

// A schedule as the tracker lists it: its due dates (filled slots), whether
// every amount is the same (ten dates to a line, else four), and the first
// participant record of each member that takes part in it.
struct TrackerSchedule {
  ScheduleRecord record;
  int n = 0;
  bool same = true;
  int rows = 1;
  // Holds the participant record's row in its file, which GatherTrackerMember passes on to
  // GetParticipantDues.
  std::vector<int> participant;  // per member row; -1 not taking part
  int count = 0;                 // members of the chosen types taking part
};

// ERR_READ's item on a failure, else null.
const char* GatherTrackerSchedule(int s, TrackerSchedule* t) {
  if (ReadRecord(ScheduleFile, t->record, s) != 1) return "schedule";
  t->n = FilledSlots(t->record);
  // `same` starts true, so a schedule with one date or none counts as having equal amounts.
  for (int i = 1; i < t->n; ++i) t->same = t->same && t->record.amounts[i] == t->record.amounts[0];
  const int perRow = t->same ? 10 : 4;
  // Rounds up: 23 equal dates take (23 + 9) / 10 = 3 lines, 23 mixed ones (23 + 3) / 4 = 6. An
  // empty schedule still gets one line, so the member's name prints and the column step in
  // TrackerLine is never 0.
  t->rows = t->n > 0 ? (t->n + perRow - 1) / perRow : 1;
  bool failed = false;
  t->participant.assign(static_cast<std::size_t>(RowCount(StoreTable::kMembers)), -1);
  for (const auto& [row, p] : Participants(&failed)) {
    const MemberKey* k = KeyAt<MemberKey>(p.memberRow);
    if (p.scheduleRow != s || k == nullptr || !TypeChosen(k->type)) continue;
    // A member with several records for the schedule is counted once and keeps the first record's
    // row.
    int& first = t->participant[static_cast<std::size_t>(p.memberRow)];
    if (first < 0) {
      ++t->count;
      first = row;
    }
  }
  return failed ? "participant" : nullptr;
}

// One member's line of marks: the amount due by each date since joining,
// summed, against what the member has paid beyond the initial amount.
struct TrackerMember {
  long long credit = 0;
  std::vector<long long> cumulative;
};

// False when the store failed (it has shown why).
bool GatherTrackerMember(const TrackerSchedule& t, int s, int row, MemberRow& m, TrackerMember* out) {
  // The member's payments to the account mark the schedule they count
  // with; the account's other schedules have the initial amounts only.
  int initialOwed = 0, owed = 0, initialPaid = 0, paid = 0, found = 0, paymentSchedule = -1;
  // The fifth argument is 1 only for the schedule that takes the member's payments, so the same
  // money does not mark dates on several schedules.
  if (!PaymentScheduleOf(t.record.account, row, &paymentSchedule) ||
      !GetParticipantDues(s, t.participant[static_cast<std::size_t>(row)], row, RptSecondDate,
                          paymentSchedule == s ? 1 : 0, 1, &m, &initialOwed, &owed, &initialPaid, &paid, &found))
    return false;
  // The initial amount is met first: 3000 cents paid with 1000 owed at the start leaves 2000 for
  // the dates. The credit is negative while the initial amount is not yet met.
  out->credit = static_cast<long long>(paid) - initialOwed;
  out->cumulative.assign(static_cast<std::size_t>(t.n), 0);
  for (int i = 0; i < t.n; ++i) {
    // A date on the day of joining counts. Earlier dates stay at 0, so the running sum begins with
    // the first date that counts; this needs the due dates to be in ascending order.
    const bool counts = !(m.dateJoined[0] && CompareDates(t.record.dueDates[i], m.dateJoined, DF_YYYYMMDD) < 0);
    out->cumulative[static_cast<std::size_t>(i)] =
        counts ? t.record.amounts[i] + (i > 0 ? out->cumulative[static_cast<std::size_t>(i - 1)] : 0) : 0;
  }
  return true;
}

// Line r of a member's marks: the name and phone on the first, then the
// dates down the columns, dots outside the member's time in the unit.
std::string TrackerLine(const TrackerSchedule& t, const TrackerMember& f, const MemberRow& m, char mark, int type,
                        int r) {
  std::string line;
  if (r > 0)
    line = "{48} ";
  else if (type == 2)
    line = F("{48}%c%s ", mark, RptEscape(m.subunit).c_str());
  else
    line = F("{30}%c%s, %s{2} {14}%s {2} ", mark, RptEscape(m.lastName).c_str(), RptEscape(m.firstName).c_str(),
             RptEscape(m.homePhone).c_str());
  for (int col = 0;; ++col) {
    const int p = col * t.rows + r;
    if (p >= t.n) break;
    const char* due = t.record.dueDates[p];
    // Due dates on the very day of joining or leaving are inside. An empty date sets no limit on
    // that side.
    const bool outside = (m.dateJoined[0] && CompareDates(due, m.dateJoined, DF_YYYYMMDD) < 0) ||
                         (m.dateLeft[0] && CompareDates(due, m.dateLeft, DF_YYYYMMDD) > 0);
    if (col > 0) line += "{1} ";
    if (outside) {
      // The widths 8 and 19 are those of the dated cells below, so dots keep the columns in line.
      line += F("{%d}..........", t.same ? 8 : 19);
      continue;
    }
    // A date is marked paid when the sum up to and including it is no more than the credit. With
    // sums of 500, 1000 and 1500 and a credit of 1000, the first two get "p " and the third a
    // blank to fill in.
    const char* cellMark = f.cumulative[static_cast<std::size_t>(p)] > f.credit ? "__" : "p ";
    const std::string md = MonthDay(due);
    if (t.same)
      line += F("{8}%s%s", md.c_str(), cellMark);
    else
      line += F("{19}%s  %-s%s", md.c_str(), static_cast<const char*>(FormatDollars(t.record.amounts[p], 0)), cellMark);
  }
  return line;
}

// Writes one schedule at a time through WriteSchedule, carrying the error, the progress count and
// firstPrinted_ from one to the next, while grouping starts afresh for each.
class TrackerWriter {
 public:
  TrackerWriter(RptContext* c, int account, const AccountRecord& acct, int total)
      : c_(c), account_(account), acct_(acct), total_(total) {
    GetAcctClassName(account, className_);
  }

  void WriteSchedule(int s, const std::vector<int>& members) {
    TrackerSchedule t;
    if (const char* item = GatherTrackerSchedule(s, &t)) {
      SetError(error, sizeof error, ERR_READ, item);
      return;
    }
    SetHeaders(t);
    // A schedule without chosen participants prints nothing and leaves firstPrinted_ alone.
    // Progress still moves on by the three passes over the members it would have taken, to match
    // the builder's total.
    if (t.count == 0) {
      progress_ += 3 * RowCount(StoreTable::kMembers);
      return;
    }
    bool ok;
    // The first schedule printed goes right under the title the builder wrote. Later ones start a
    // new page with RptOptionG, or else follow on the same page if seven lines fit.
    if (firstPrinted_)
      ok = WriteRptBlock(c_, RPT_BLOCK_HEADERS) != 0;
    else if (RptOptionG)
      ok = Ended(c_, error) && WriteRptBlock(c_, RPT_BLOCK_TITLE) && WriteRptBlock(c_, RPT_BLOCK_HEADERS);
    else
      ok = RptPageFull(c_, 7) ? Room(c_, 7, error) : WriteRptBlock(c_, RPT_BLOCK_HEADERS) != 0;
    firstPrinted_ = false;
    if (!ok) {
      SetError(error, sizeof error, ERR_WRITE, "schedule");
      return;
    }
    // Set again for each schedule, because StartGroup turns grouping off when it reaches type 2.
    grouping_ = grouped_;
    haveGroup_ = false;
    for (int type = 0; type <= 2 && !error[0]; ++type)
      for (int row : members) {
        ReportProgress(nullptr, ++progress_, total_ > 0 ? total_ : 1);
        const MemberKey* k = KeyAt<MemberKey>(row);
        if (k == nullptr || k->type != type || k->status == kStatusDeleted || k->passbook == 0 ||
            t.participant[static_cast<std::size_t>(row)] < 0)
          continue;
        // Leaves only the member loop; the type loop then ends on the error that WriteMember has
        // set.
        if (!WriteMember(t, s, row, *k, type)) break;
      }
  }

  char error[320] = "";

 private:
  void SetHeaders(const TrackerSchedule& t) {
    const std::string payments = t.same && t.n > 0
                                     ? F("%-s", static_cast<const char*>(FormatDollars(t.record.amounts[0], 0)))
                                     : "mixed amounts";
    // The first field is as wide as its text: "Schedule: " has ten characters, so a name of 12
    // gives a width of 22.
    const std::string head = F("{%d}Schedule: %s {5} {F4}{70}Account: %d-%s (%s)     Payments: %d at %s",
                               static_cast<int>(std::strlen(t.record.name)) + 10, RptEscape(t.record.name).c_str(),
                               account_, RptEscape(acct_.name).c_str(), className_, t.n, payments.c_str());
    const std::string heavy = F("{%d=}", c_->lineWidth);
    // The columns before the payments take 30 + 2 + 14 + 2 = 48, and the payments get the rest of
    // the line.
    const std::string columns = F("{30-}Participant{2} {14-}Phone{2} {%d-}Scheduled Payments", c_->lineWidth - 48);
    SetRptColumnHeaders(c_, {heavy.c_str(), head.c_str(), heavy.c_str(), " ", columns.c_str()});
  }

  // A member's lines; false when the report stops.
  bool WriteMember(const TrackerSchedule& t, int s, int row, const MemberKey& k, int type) {
    MemberRow m;
    if (!ReadReportMember(row, &m)) {
      SetError(error, sizeof error, ERR_READ, "scout");
      return false;
    }
    // True here means carry on: a member not active on the report date is skipped without stopping
    // the report.
    if (!MemberActiveOn(m, RptSecondDate)) return true;
    // Type 2 members share one group under a fixed name, whatever their own subunit is.
    if (grouping_ && !StartGroup(type == 2 ? std::string("<subunits>") : SubunitGroupName(m.subunit), t.rows, type))
      return false;
    TrackerMember f;
    if (!GatherTrackerMember(t, s, row, m, &f)) {
      std::snprintf(error, sizeof error, " ");
      return false;
    }
    // The rows and the blank line after several rows stay together.
    if (!Room(c_, t.rows > 1 ? t.rows + 1 : t.rows, error)) return false;
    const char mark = MemberTypeMark(k.type);
    for (int r = 0; r < t.rows && !error[0]; ++r)
      if (!WriteRptText(c_, TrackerLine(t, f, m, mark, type, r).c_str()))
        SetError(error, sizeof error, ERR_WRITE, "participant");
    if (!error[0] && t.rows > 1 && !WriteRptText(c_, " ")) SetError(error, sizeof error, ERR_WRITE, "participant");
    return !error[0];
  }

  // A subunit heading when the member's group differs from the last one's;
  // false when the report stops.
  bool StartGroup(const std::string& name, int rows, int type) {
    if (haveGroup_ && name == group_) return true;
    if (haveGroup_) {
      // The gap before a new group is either a page end or two blank lines. EndRptPage is called
      // directly here, so the blank is put into the error buffer below for both cases.
      if (!(RptOptionG ? EndRptPage(c_, 0) : Room(c_, 2, error))) {
        std::snprintf(error, sizeof error, " ");  // shown by the page end
        return false;
      }
      const bool broke = RptOptionG ? WriteRptBlock(c_, RPT_BLOCK_TITLE) && WriteRptBlock(c_, RPT_BLOCK_HEADERS)
                                    : WriteRptBlankLines(c_, 2);
      if (!broke) {
        SetError(error, sizeof error, ERR_WRITE, "participant");
        return false;
      }
    }
    group_ = name;
    haveGroup_ = true;
    if (!WriteSubunitHeader(c_, group_.c_str(), rows)) {
      std::snprintf(error, sizeof error, " ");
      return false;
    }
    // The subunits' own passbooks come last: no heading follows.
    if (type == 2) grouping_ = false;
    return true;
  }

  RptContext* c_;
  const int account_;
  // A reference to the builder's record, which is filled only after the writer is made. It must be
  // read before the first WriteSchedule, whose headers use the name.
  const AccountRecord& acct_;
  char className_[16] = "";
  // Grouping is this build's own: every schedule of the report, and every
  // rebuild after the preview, is grouped as the dialog asked.
  const bool grouped_ = RptOrder == 'Y';
  bool grouping_ = false, haveGroup_ = false, firstPrinted_ = true;
  std::string group_;
  int progress_ = 0;
  const int total_;
};

}  // namespace

int BuildScheduleTrackerReport(RptContext* c) {
  const int account = AcctCount > 0 ? AcctList[0] : 0;
  SetRptTitle(c, "Schedule Tracker", RptOptionG);
  SetRptSubtitle(c, F("As of %s", FormatDateLong(RptSecondDate, DF_YYYYMMDD)).c_str());
  if (!OpenScheduleFiles()) return 0;
  if (!OpenRpt(c)) {
    CloseScheduleFiles();
    return 0;
  }
  const std::vector<int> schedules = SchedulesByNameOn(account);
  AccountRecord acct;
  // Each schedule walks the member list once for each of the three types, chosen or not: 4
  // schedules and 200 member rows make 4 * 3 * 200 = 2400 steps.
  TrackerWriter writer(c, account, acct, static_cast<int>(schedules.size()) * 3 * RowCount(StoreTable::kMembers));
  char* error = writer.error;
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE)) SetError(error, sizeof writer.error, ERR_WRITE, "schedule");
  if (!error[0] && !ReadAccountByNumber(account, &acct))
    SetError(error, sizeof writer.error, ERR_READ, "account");
  const std::vector<int> members = MemberIndex(RptOrder == 'Y');
  for (int s : schedules) {
    if (error[0]) break;
    writer.WriteSchedule(s, members);
  }
  CloseRpt(c);
  if (error[0] && std::strcmp(error, " ") != 0) DispMessage(error, MSG_FATAL);
  CloseScheduleFiles();
  return error[0] ? 0 : 1;
}

// Needs at least six header rows with the first four already filled by the caller. Rows 4 and 5
// are replaced, so pages that follow repeat the schedule's heading above the participant columns.
int WriteScheduleParticipants(RptContext* c, char (*headers)[256], int scheduleRow, char* error, int errorSize) {
  std::snprintf(headers[4], 256, "{F%d}{29}Participants{3} {14}Phone{3} {8}Init Owed{3} {8}Init Paid",
                RPT_FONT_HEADING);
  std::snprintf(headers[5], 256, "{F%d}{29-}{3} {14-}{3} {8-}{3} {8-}{F%d}", RPT_FONT_HEADING, RPT_FONT_BODY);
  SetRptColumnHeaders(c, headers, 6);
  // On a full page the engine ends the page and brings in the new headers. Otherwise the
  // schedule's heading is already above, and only the two new rows are written.
  if (RptPageFull(c, 4)) {
    if (!NeedRptLines(c, 4)) return 0;
  } else if (!WriteRptLines(c, headers + 4, 2)) {
    SetError(error, errorSize, ERR_WRITE, "participant");
    return 0;
  }
  bool failed = false;
  int listed = 0;
  for (const auto& [record, p] : Participants(&failed)) {
    (void)record;
    if (p.scheduleRow != scheduleRow) continue;
    if (!Room(c, 1, error)) return 0;
    MemberRow m;
    if (!ReadReportMember(p.memberRow, &m)) {
      SetError(error, errorSize, ERR_READ, "member");
      return 0;
    }
    const char mark = MemberTypeMark(m.type);
    const std::string name = m.type == 2 ? F("%c%s", mark, m.subunit) : F("%c%s, %s", mark, m.lastName, m.firstName);
    const std::string line = F("{29}%s{3} {14}%s {3} {8r}$%s{3} {8r}$%s", RptEscape(name).c_str(),
                               RptEscape(m.homePhone).c_str(), Amount(p.initialOwed, 7).c_str(),
                               Amount(p.initialPaid, 7).c_str());
    if (!WriteRptText(c, line.c_str())) {
      SetError(error, errorSize, ERR_WRITE, "participant");
      return 0;
    }
    ++listed;
  }
  // Tested after the loop: the participants read before the failure have been printed by then, but
  // the report still stops with the error.
  if (failed) {
    SetError(error, errorSize, ERR_READ, "participant");
    return 0;
  }
  // Two lines when the notice is to be printed, so that it stays with its blank line.
  if (!Room(c, listed == 0 ? 2 : 1, error)) return 0;
  if (listed == 0 && !WriteRptText(c, "{34}*** No participants identified ***")) {
    SetError(error, errorSize, ERR_WRITE, "warning");
    return 0;
  }
  if (!WriteRptText(c, " ")) {
    SetError(error, errorSize, ERR_WRITE, "blank line");
    return 0;
  }
  return 1;
}

int BuildScheduleListReport(RptContext* c) {
  SetRptTitle(c, "Schedule List", 0);
  char error[320] = "";
  if (!OpenScheduleFiles()) return 0;
  if (!OpenRpt(c)) {
    CloseScheduleFiles();
    return 0;
  }
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE)) SetError(error, sizeof error, ERR_WRITE, "schedule");
  // 'A' lists by schedule name; any other value lists by account.
  const std::vector<int> order =
      RowsInOrder(RptOrder == 'A' ? KeyOrder::kSchedulesByName : KeyOrder::kSchedulesByAccount);
  bool first = true;
  int progress = 0;
  for (std::size_t i = 0; i < order.size() && !error[0]; ++i) {
    const int s = order[i];
    ReportProgress(nullptr, ++progress, RowCount(StoreTable::kSchedules));
    if (KeyAt<ScheduleKey>(s)->status != kStatusLive) continue;
    ScheduleRecord sched;
    if (ReadRecord(ScheduleFile, sched, s) != 1) {
      SetError(error, sizeof error, ERR_READ, "schedule");
      break;
    }
    // The title for the first schedule was written before the loop, so only later ones end the
    // page and write it again.
    if (RptOptionG && !first && !(Ended(c, error) && WriteRptBlock(c, RPT_BLOCK_TITLE))) {
      SetError(error, sizeof error, ERR_WRITE, "schedule");
      break;
    }
    first = false;
    // These stand when the account has no row, its record cannot be read or its class lies outside
    // 0 to 8. The list goes on in those cases instead of stopping.
    std::string accountName = "unknown account", className = "unknown type";
    const int row = AccountRowOf(sched.account);
    if (row >= 0) {
      AccountRecord acct;
      accountName = KeyAt<AcctKey>(row)->name;
      if (ReadRecord(AcctFile, acct, row) == 1 && acct.classRow >= 0 && acct.classRow < 9)
        className = AcctClassTable[acct.classRow].name;
    }
    // Built anew for each schedule, since WriteScheduleParticipants overwrites row 4 and fills row
    // 5. Only the first five are set here.
    char headers[6][256];
    std::snprintf(headers[0], 256, "{%d=}", c->lineWidth);
    std::snprintf(headers[1], 256, "{%d}%s  (%s Account:  %d - %s)", c->lineWidth, RptEscape(sched.name).c_str(),
                  className.c_str(), static_cast<int>(sched.account), RptEscape(accountName).c_str());
    std::snprintf(headers[2], 256, "{%d=}", c->lineWidth);
    std::snprintf(headers[3], 256, " ");
    std::snprintf(headers[4], 256, "{51-}Scheduled Payments");
    SetRptColumnHeaders(c, headers, 5);
    if (!(RptPageFull(c, 9) ? Room(c, 9, error) : WriteRptBlock(c, RPT_BLOCK_HEADERS))) {
      SetError(error, sizeof error, ERR_WRITE, "schedule");
      break;
    }
    const int n = FilledSlots(sched);
    // Four dates to a line, rounded up, and read down the columns: 10 dates take 3 lines, the
    // first showing dates 0, 3, 6 and 9, the second 1, 4 and 7.
    const int rows = (n + 3) / 4;
    for (int r = 0; r < rows && !error[0]; ++r) {
      std::string line;
      for (int col = 0; col < 4; ++col) {
        const int p = col * rows + r;
        if (p >= n) break;
        char cell[64];
        std::snprintf(cell, sizeof cell, "%s  %s", MonthDay(sched.dueDates[p]).c_str(),
                      static_cast<const char*>(FormatDollars(sched.amounts[p], 0)));
        // Brings each cell to 16 characters so that the columns line up whatever the length of the
        // amount.
        PadString(cell, 16, ' ');
        if (col > 0) line += "   ";
        line += cell;
      }
      // If Room fails it has set the error itself, which ends the loop, so only the write needs
      // SetError.
      if (Room(c, 1, error) && !WriteRptText(c, line.c_str())) SetError(error, sizeof error, ERR_WRITE, "schedule");
    }
    if (!error[0] && Room(c, 1, error) && !WriteRptText(c, " ")) SetError(error, sizeof error, ERR_WRITE, "schedule");
    if (!error[0] && RptOptionE == 'Y') WriteScheduleParticipants(c, headers, s, error, sizeof error);
  }
  CloseRpt(c);
  if (error[0] && std::strcmp(error, " ") != 0) DispMessage(error, MSG_FATAL);
  CloseScheduleFiles();
  return error[0] ? 0 : 1;
}

// Must run before any of these reports is asked for. Numbers 14 and 21 share a builder, which
// picks its title by reportId.
void InstallScheduleReports() {
  RegisterRptBuilder(14, BuildPaymentStatusReport);
  RegisterRptBuilder(21, BuildPaymentStatusReport);
  RegisterRptBuilder(28, BuildScheduleListReport);
  RegisterRptBuilder(32, BuildScheduleTrackerReport);
}
