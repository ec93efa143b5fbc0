/*
 * Prints savings cards that show, for chosen members and the live schedules of the chosen
 * accounts, which payments are covered. BuildSavingsCards walks accounts, schedules and members;
 * CardsWriter reads the member's dues, CountCardPayments splits the schedule by the member's
 * dates, and CardBoxes turns the counts into box texts. One of two layouts then appends the card
 * to CardBuffer, which holds up to two cards side by side before WriteCardLines puts them on a
 * page. The writer's failure object is shared with the loops, so an error deep in the walk stops
 * the run.
 */
#include "reports/SavingsCards.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/UnitVocab.h"
#include "reports/FinReportSupport.h"
#include "reports/RptDriver.h"
#include "reports/RptMarkup.h"
#include "reports/RptMembers.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/Records.h"
#include "store/TableQueries.h"

namespace {

constexpr int kSlots = 60;

std::string F(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string Dollars(long long cents) { return FormatDollars(static_cast<long>(cents), 0).GetString(); }

// Apart from the record, the fields are derived by ReadCardSchedule, which counts on from these
// initial values and so needs a fresh Schedule for each row.
struct Schedule {
  ScheduleRecord record;
  int count = 0;
  bool allEqual = true;
  int amountWidth = 0;
};

struct Card {
  bool unit = false;  // the unit's record card beside the member's
  int accountNumber = 0;
  std::string accountName;
  // Borrowed from the caller: it points at the local row in WriteMemberCards and is valid only
  // until that call returns.
  const MemberRow* member = nullptr;
  int type = 0;
};

// Cards are built side by side: a card appends to the lines it finds.
class CardBuffer {
 public:
  std::vector<std::string> lines;
  bool waiting = false;
  // A missing line starts empty, so the second card sits to the right only where the first is at
  // least as tall; on extra lines its text would slide to the left edge.
  void Append(int i, const std::string& text) {
    if (static_cast<int>(lines.size()) <= i) lines.resize(static_cast<std::size_t>(i) + 1);
    lines[static_cast<std::size_t>(i)] += text;
  }
};

std::string CardTitle(const Card& card) {
  if (card.unit) return F("%s Savings Record", UnitNoun);
  return F("%s Savings Card", card.type == 2 ? SubunitNoun : "Personal");
}

// One of a classic card's side lines: the left box, the text centred
// between the sides, the right box.
void FormatCardSideLine(CardBuffer& b, int line, const std::string& left, const std::string& text,
                        const std::string& right) {
  b.Append(line, F("{3}%s{30c}%s {2}%s{4} ", left.c_str(), text.c_str(), right.c_str()));
}

void BuildClassicCard(const Card& card, const Schedule& s, const std::vector<std::string>& boxes, CardBuffer& b) {
  const MemberRow& m = *card.member;
  b.Append(0, F("{F%d}{%d,%d=}{3} ", 4, 37, 20));
  for (int i = 1; i <= 20; ++i) b.Append(i, "{1} ");
  for (int slot = 0; slot < 12; ++slot) b.Append(1, "{3}" + boxes[static_cast<std::size_t>(slot)]);
  b.Append(1, "{3} ");
  for (int slot = 41; slot >= 30; --slot) b.Append(20, "{3}" + boxes[static_cast<std::size_t>(slot)]);
  b.Append(20, "{3} ");
  const std::string first = Dollars(s.record.amounts[0]);
  const char* word = MemberTypeWords(card.type);
  const bool subunit = card.type == 2;
  const std::string name = subunit ? std::string() : RptEscape(F("%s %s", m.firstName, m.lastName));
  const std::string patrol = m.subunit[0] ? "\"" + RptEscape(m.subunit) + "\"" : std::string(" ");
  // The text needs exactly 18 entries, one for each side line: 8 here, 8 from whichever branch
  // follows, and 2 blanks. The side loop indexes 0 to 17, so a shorter list would be read past its
  // end and a longer one cut off.
  std::vector<std::string> text = {
      " ",
      F("{F%d}{30c}%s{F%d}", 1, CardTitle(card).c_str(), 4),
      FormatDateLong(TodayDate, DF_YYYYMMDD),
      " ",
      F("{F%d}{30c}%s{F%d}", 1, name.c_str(), 4),
      patrol,
      F("%3d - %s", card.accountNumber, RptEscape(card.accountName).c_str()),
      " "};
  if (!card.unit) {
    text.insert(text.end(), {"This card is your record of personal", "savings.  Each number marked or",
                             s.allEqual ? F("punched amounts to %s.  Bring", first.c_str())
                                        : std::string("punched is a varied amount.  Bring"),
                             "this card with you each time", F("you make a payment.  The %s", UnitNoun),
                             "will keep an identically numbered", "card that will be marked or punched",
                             "along with yours."});
  } else {
    text.insert(text.end(), {"Each number marked or punched",
                             s.allEqual ? F("amounts to %s.  The %s", first.c_str(), word)
                                        : F("is a varied amount.  The %s", word),
                             "must present the corresponding", "Personal Savings Card each time",
                             "a payment is made.  Both cards must", "be punched at the same time.  This",
                             F("card is kept by the %s and must", UnitNoun), "be kept up-to-date at all times."});
  }
  text.insert(text.end(), {" ", " "});
  // The boxes run clockwise round the card: 60 down to 43 on the left,
  // 13 up to 30 on the right.
  for (int line = 2; line <= 19; ++line) {
    const std::string& left = boxes[static_cast<std::size_t>(59 - (line - 2))];
    const std::string& right = boxes[static_cast<std::size_t>(12 + (line - 2))];
    FormatCardSideLine(b, line, left, text[static_cast<std::size_t>(line - 2)], right);
  }
}

void BuildDatedCard(const Card& card, const Schedule& s, int inRange, long long inRangeSum,
                    const std::vector<std::string>& boxes, CardBuffer& b) {
  const MemberRow& m = *card.member;
  // Fits the boxes into a width of 33. Equal amounts give w = 6, p = 5, gap = 1 and pitch = 7.
  // With a largest amount of 1250 cents, amountWidth is 5, so w = 11, p = 3, gap = 1 and pitch =
  // 12.
  const int w = s.allEqual ? 6 : s.amountWidth + 6;
  const int p = std::max(1, 33 / w);
  // One box per row leaves nothing to spread.
  const int gap = p > 1 ? std::max(1, (33 - p * w) / (p - 1)) : 0;
  const int pitch = w + gap;
  const int rows = (s.count + p - 1) / p;
  b.Append(0, F("{F%d}{37,%d=}{3} ", 4, rows + 8));
  for (int i = 1; i <= rows + 8; ++i) b.Append(i, "{1} ");
  std::vector<std::string> head = {F("{F%d}{35c}%s{F%d}{4} ", 1, CardTitle(card).c_str(), 4),
                                   F("{35c}%s{4} ", FormatDateLong(TodayDate, DF_YYYYMMDD))};
  if (card.type != 2)
    head.push_back(F("{F%d}{8}Name:{F%d}{27}%s %s{4} ", 1, 4, RptEscape(m.firstName).c_str(),
                     RptEscape(m.lastName).c_str()));
  head.push_back(F("{F%d}{8}%s:{F%d}{27}%s {4} ", 1, SubunitNoun, 4, RptEscape(m.subunit).c_str()));
  head.push_back(F("{F%d}{8}For:{F%d}{27}%d-%s{4} ", 1, 4, card.accountNumber, RptEscape(card.accountName).c_str()));
  const std::string detail = s.allEqual ? F("%d @ %s", inRange, Dollars(s.record.amounts[0]).c_str())
                                        : F("%d payments", inRange);
  head.push_back(F("{F%d}{8}Amount:{F%d}{27}%s (%s){4} ", 1, 4, Dollars(inRangeSum).c_str(), detail.c_str()));
  head.push_back(" ");
  for (std::size_t i = 0; i < head.size(); ++i) b.Append(static_cast<int>(i) + 1, head[i]);
  for (int r = 0; r < rows; ++r) {
    int used = 0;
    // Boxes run down the columns: 11 payments at 5 to a row make 3 rows, where row 0 takes indices
    // 0, 3, 6, 9 and row 2 takes 2, 5, 8.
    for (int c = 0; c * rows + r < s.count; ++c) {
      b.Append(8 + r, F("{%d}%s ", pitch, boxes[static_cast<std::size_t>(c * rows + r)].c_str()));
      used += pitch;
    }
    // Fills a short row up to 39 so that a card appended beside this one lines up.
    if (used < 39) b.Append(8 + r, F("{%d} ", 39 - used));
  }
}

// The card lines built so far, with a blank line above and below them,
// when room for them can be made; a failed write is shown at once and
// stops the run. The buffer is emptied in every case.
void WriteCardLines(RptContext* c, CardBuffer& buffer, RptFailure& failure) {
  const int n = static_cast<int>(buffer.lines.size());
  if (n > 0 && !NeedRptLines(c, n + 2)) {
    failure.Stop();  // the page end showed its own message
  } else if (n > 0) {
    bool ok = WriteRptLines(c, {" ", buffer.lines[0].c_str()}) != 0;
    for (int i = 1; i < n && ok; ++i) ok = WriteRptText(c, buffer.lines[static_cast<std::size_t>(i)].c_str()) != 0;
    if (!ok) {
      char text[320];
      FormatErrorText(text, sizeof text, ERR_WRITE, "participant");
      DispMessage(text, MSG_FATAL);
      failure.Stop();
    }
  }
  if (!failure.Failed()) WriteRptText(c, " ");
  buffer.lines.clear();
  buffer.waiting = false;
}

// A schedule's payments as a card shows them: its due dates (up to 60),
// whether every amount is the same, and the width of the largest.
bool ReadCardSchedule(int row, Schedule* s) {
  if (ReadRecord(ScheduleFile, s->record, row) != 1) return false;
  long long largest = 0;
  // The slot limit is tested first to keep the index inside the arrays. Counting ends at the first
  // empty due date, so dates behind a gap are not used.
  while (s->count < kSlots && s->record.dueDates[s->count][0]) {
    largest = std::max<long long>(largest, s->record.amounts[s->count]);
    if (s->record.amounts[s->count] != s->record.amounts[0]) s->allEqual = false;
    ++s->count;
  }
  s->amountWidth = static_cast<int>(std::to_string(largest).size()) + 1;
  return true;
}

// The boxes of a member's card: dots outside the member's time in the
// unit, the covered ones marked, the others numbered or dated.
std::vector<std::string> CardBoxes(const Schedule& s, const CardPayments& p, bool classic) {
  std::vector<std::string> boxes(kSlots, "..");
  // With before 2, inRange 5 and covered 3, indices 0 and 1 keep their dots, 2 to 4 are marked, 5
  // and 6 show 06 and 07 on a classic card, and the rest keep dots.
  for (int b = p.before; b < p.before + p.inRange && b < s.count; ++b) {
    const bool marked = b < p.before + p.covered;
    if (classic) {
      boxes[static_cast<std::size_t>(b)] = marked ? "p " : F("%2.2d", b + 1);
    } else {
      char date[16] = "";
      FormatDate(s.record.dueDates[b], DF_YYYYMMDD, DF_MM_DD_SPLIT, date);
      std::string text = date;
      if (!s.allEqual) text += " " + Dollars(s.record.amounts[b]);
      boxes[static_cast<std::size_t>(b)] = text + (marked ? "p " : "__");
    }
  }
  return boxes;
}

class CardsWriter {
 public:
  CardsWriter(RptContext* c, bool classic, bool unitCards) : c_(c), classic_(classic), unitCards_(unitCards) {}

  // The cards of one chosen member on schedule `row`; nothing for a member
  // who does not take part.
  void WriteMemberCards(int number, const AccountRecord& account, int row, const Schedule& s, int memberRow) {
    const MemberKey& key = *KeyAt<MemberKey>(memberRow);
    MemberRow m;
    if (!ReadReportMember(memberRow, &m)) {
      failure.Set(ERR_READ, "member");
      return;
    }
    // The member's payments to the account punch the card of the schedule
    // they count with, once.
    int initialOwed = 0, owed = 0, initialPaid = 0, paid = 0, found = 0, paymentSchedule = -1;
    if (!PaymentScheduleOf(number, memberRow, &paymentSchedule) ||
        !GetParticipantDues(row, -1, memberRow, TodayDate, paymentSchedule == row ? 1 : 0, 0, &m, &initialOwed, &owed,
                            &initialPaid, &paid, &found)) {
      failure.Stop();  // shown by the store
      return;
    }
    if (!found) return;
    // What is left after the initial amount owed goes to the scheduled payments: 5000 paid with
    // 2000 owed at first leaves a credit of 3000, enough for three payments of 1000.
    const CardPayments payments =
        CountCardPayments(s.record, s.count, m.dateJoined, m.dateLeft, static_cast<long long>(paid) - initialOwed);
    const std::vector<std::string> boxes = CardBoxes(s, payments, classic_);
    Card card;
    card.accountNumber = number;
    card.accountName = account.name;
    card.member = &m;
    card.type = key.type;
    auto build = [&](const Card& which) {
      if (classic_) BuildClassicCard(which, s, boxes, buffer_);
      else BuildDatedCard(which, s, payments.inRange, payments.sum, boxes, buffer_);
    };
    build(card);
    // With unit cards, each member fills a pair alone and is written at once. Otherwise the first
    // member's card waits and the second one completes the pair; of three members, the last stays
    // waiting until Flush.
    if (unitCards_) {
      Card unit = card;
      unit.unit = true;
      build(unit);
      WriteCardLines(c_, buffer_, failure);
    } else if (buffer_.waiting) {
      WriteCardLines(c_, buffer_, failure);
    } else {
      buffer_.waiting = true;
    }
  }
  // Writes a card still waiting for its neighbour.
  void Flush() {
    if (buffer_.waiting && !failure.Failed()) WriteCardLines(c_, buffer_, failure);
  }

  RptFailure failure;

 private:
  RptContext* c_;
  const bool classic_, unitCards_;
  CardBuffer buffer_;
};

}  // namespace

// Splits the first `count` slots by the member's dates, both limits included; an empty date sets
// no limit. Text comparison works because YYYYMMDD dates sort as they read. Slots after `left` are
// counted nowhere. CardBoxes takes the counts as consecutive runs, so due dates have to ascend.
CardPayments CountCardPayments(const ScheduleRecord& schedule, int count, const char* joined, const char* left,
                               long long credit) {
  CardPayments p;
  for (int slot = 0; slot < count; ++slot) {
    const char* due = schedule.dueDates[slot];
    if (joined[0] && std::strcmp(due, joined) < 0) {
      ++p.before;
    } else if (!left[0] || std::strcmp(due, left) <= 0) {
      ++p.inRange;
      p.sum += schedule.amounts[slot];
      // The running sum must fit in the credit: amounts of 1000, 1000 and 1500 with a credit of
      // 2500 give 2 covered, as 3500 is too much.
      if (p.sum <= credit) ++p.covered;
    }
  }
  return p;
}

int BuildSavingsCards(RptContext* c) {
  const bool classic = RptOptionG == 1;
  // One flag per member row lets the walk follow the MemberIndex order while testing the choice by
  // row number; a row listed twice in ScoutList is still visited once per schedule.
  std::vector<char> chosen(static_cast<std::size_t>(std::max(0, RowCount(StoreTable::kMembers))), 0);
  for (int i = 0; i < ScoutListCount; ++i) {
    const int row = ScoutList[static_cast<std::size_t>(i)];
    if (row >= 0 && row < static_cast<int>(chosen.size())) chosen[static_cast<std::size_t>(row)] = 1;
  }
  const std::vector<int> byName = RowsInOrder(KeyOrder::kSchedulesByName);
  int live = 0;
  for (int i = 0; i < AcctCount; ++i)
    live += static_cast<int>(LiveSchedulesOn(AcctList[static_cast<std::size_t>(i)]).size());
  const std::vector<int> members = MemberIndex(RptOrder != 'N');
  if (!OpenScheduleFiles()) return 0;
  if (!OpenRpt(c)) {
    CloseScheduleFiles();
    return 0;
  }
  RptProgress progress(live * static_cast<int>(members.size()));
  CardsWriter writer(c, classic, RptOptionB != 0);
  RptFailure& failure = writer.failure;
  for (int i = 0; i < AcctCount && !failure.Failed(); ++i) {
    const int number = AcctList[static_cast<std::size_t>(i)];
    AccountRecord account;
    if (!ReadAccountByNumber(number, &account)) {
      failure.Set(ERR_READ, "account");
      break;
    }
    for (int row : byName) {
      if (failure.Failed()) break;
      const ScheduleKey& k = *KeyAt<ScheduleKey>(row);
      if (k.status != kStatusLive || k.account != number) continue;
      Schedule s;
      if (!ReadCardSchedule(row, &s)) {
        failure.Set(ERR_READ, "schedule");
        break;
      }
      for (int memberRow : members) {
        if (failure.Failed()) break;
        progress.Step();
        const MemberKey& key = *KeyAt<MemberKey>(memberRow);
        if (memberRow < static_cast<int>(chosen.size()) && chosen[static_cast<std::size_t>(memberRow)] &&
            key.status != 2 && key.passbook != 0)
          writer.WriteMemberCards(number, account, row, s, memberRow);
      }
      // Dated cards of different schedules differ in height: never paired.
      if (!classic) writer.Flush();
    }
  }
  // Without a failure, only a classic card can still be waiting here, since its fixed 21 lines let
  // it pair across schedules and accounts. After a failure nothing is written, but both closes
  // below still run.
  writer.Flush();
  CloseRpt(c);
  CloseScheduleFiles();
  return failure.Finish();
}

void InstallSavingsCards() { RegisterRptBuilder(33, BuildSavingsCards); }
