// The members' reserves on the fixture year (Anna holds 30.00 and Ben
// 50.00 in the camp reserve, 710): what a change of a transaction (its
// save over what it stored, its deletion), of a reserve account's opening
// reserves and a close-out take below zero, by date, and the words that
// tell a reserve below zero and where to mend it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/MemberReserves.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"
#include "store/Xfer.h"

namespace {

using fixture::kAnna;
using fixture::kBen;

struct Share {
  int member;
  LONG amount;  // from the reserve (a check's account amount), or into it (a deposit's cash)
};

// A check of 101 (or a deposit, `factor` 1) numbered "103" dated 05/10/08,
// its lines on camping (620) each moving reserve 710 (or `reserves[i]`, 0
// for none) by its members' shares.
std::unique_ptr<TransactionDetail> Camp(LONG id, int factor, const std::vector<std::vector<Share>>& lines,
                                        const std::vector<int>& reserves = {}) {
  auto d = std::make_unique<TransactionDetail>();
  LONG total = 0;
  for (const auto& shares : lines)
    for (const Share& s : shares) total += s.amount;
  TransactionRecord& t = fixture::StartTransaction(*d, id, 4, "20080510", factor, total, "103", "Camp store");
  t.multiLine = lines.size() > 1 ? 1 : 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    SupportLineRecord& l = d->lines[i];
    l.id = id;
    l.line = static_cast<LONG>(i);
    l.account = 620;
    l.factor = static_cast<LONG>(SignedAmountByType('A', factor, 620));
    l.split = 1;
    d->splits[i].factor = factor;
    d->splits[i].lineKey = LineKey(id, l.line);
    for (const Share& s : lines[i]) {
      l.amount += s.amount;
      (factor < 0 ? d->shares[i][s.member].accountAmount : d->shares[i][s.member].cash) = s.amount;
      d->shares[i][s.member].lineKey = d->splits[i].lineKey;
    }
    l.reserveAccount = i < reserves.size() ? reserves[i] : 710;
    if (l.reserveAccount == 0) continue;
    l.reserveFactor = factor;
    l.reserveAmount = l.amount;
  }
  return d;
}

struct Taken {
  int member;
  int account;
  long long reserved, taken, stored;
  int line;
  bool operator==(const Taken&) const = default;
};

// `d` saved over the stored transaction `storedId`; null: that one
// deleted.
std::vector<Taken> TakenBelowZero(const TransactionDetail* d, LONG storedId) {
  std::vector<ReserveTaken> taken;
  EXPECT_EQ(ReservesTakenBelowZero(d, storedId, &taken), 1);
  std::vector<Taken> out;
  for (const ReserveTaken& t : taken) out.push_back({t.memberRow, t.account, t.reserved, t.taken, t.stored, t.line});
  return out;
}

// A change leaves a member's reserve below zero when what the reserve holds
// for the member without the transaction, with what the changed
// transaction's shares move, is below zero, and lower than it stands with
// the transaction as stored: a share taking more, and as much a share that
// gave taken off, its reserve emptied or changed, moved to another member,
// or the transaction deleted.
TEST(MemberReserves, AChangeIsToldEachMembersReserveItLeavesBelowZero) {
  using Lines = std::vector<std::vector<Share>>;
  const Lines annaGave{{{kAnna, 2000}, {kBen, 1000}}};
  const struct {
    const char* what;
    Lines stored;  // stored first; none: the save is a new transaction's
    int storedFactor;
    int factor;  // of the transaction saved
    Lines saved;
    std::vector<Taken> taken;
    std::vector<int> reserves = {};  // of the lines saved
    bool deleted = false;            // the stored transaction deleted, not saved
  } cases[] = {
      {"all Anna holds", {}, -1, -1, {{{kAnna, 3000}}}, {}},
      {"more than Anna holds", {}, -1, -1, {{{kAnna, 4000}}}, {{kAnna, 710, 3000, 4000, 0, 0}}},
      {"more than either holds",
       {},
       -1,
       -1,
       {{{kAnna, 4000}, {kBen, 6000}}},
       {{kAnna, 710, 3000, 4000, 0, 0}, {kBen, 710, 5000, 6000, 0, 0}}},
      {"two lines, more than Anna holds together",
       {},
       -1,
       -1,
       {{{kBen, 100}}, {{kAnna, 2000}}, {{kAnna, 2000}}},
       {{kAnna, 710, 3000, 4000, 0, 1}}},
      {"a deposit into the reserve", {}, -1, 1, {{{kAnna, 4000}}}, {}},
      {"a line without a reserve", {}, -1, -1, {{{kAnna, 4000}}}, {}, {0}},
      {"stored taking more than Anna held, saved as it is", {{{kAnna, 4000}}}, -1, -1, {{{kAnna, 4000}}}, {}},
      {"the same, taking more still",
       {{{kAnna, 4000}}},
       -1,
       -1,
       {{{kAnna, 5000}}},
       {{kAnna, 710, 3000, 5000, 4000, 0}}},
      {"the same, taking less", {{{kAnna, 4000}}}, -1, -1, {{{kAnna, 3500}}}, {}},
      {"the same, deleted", {{{kAnna, 4000}}}, -1, -1, {}, {}, {}, true},
      {"stored taking all Anna held, Ben's share added",
       {{{kAnna, 3000}}},
       -1,
       -1,
       {{{kAnna, 3000}, {kBen, 5100}}},
       {{kBen, 710, 5000, 5100, 0, 0}}},
      // Anna holds 5.00 with the deposit's 20.00: a check took 45.00.
      {"a deposit that gave Anna 20.00, saved without her share",
       annaGave,
       1,
       1,
       {{{kBen, 1000}}},
       {{kAnna, 710, -1500, 0, -2000, 0}}},
      {"the same, giving her 5.00", annaGave, 1, 1, {{{kAnna, 500}, {kBen, 1000}}}, {{kAnna, 710, -1500, -500, -2000, 0}}},
      {"the same, giving her 15.00", annaGave, 1, 1, {{{kAnna, 1500}, {kBen, 1000}}}, {}},
      {"the same, without its reserve account",
       annaGave,
       1,
       1,
       annaGave,
       {{kAnna, 710, -1500, 0, -2000, 0}},
       {0}},
      {"the same, into another reserve account",
       annaGave,
       1,
       1,
       annaGave,
       {{kAnna, 710, -1500, 0, -2000, 0}},
       {720}},
      {"the same, her share moved to Ben",
       annaGave,
       1,
       1,
       {{{kBen, 3000}}},
       {{kAnna, 710, -1500, 0, -2000, 0}}},
      {"the same, her share moved to a second line without a reserve",
       annaGave,
       1,
       1,
       {{{kBen, 1000}}, {{kAnna, 2000}}},
       {{kAnna, 710, -1500, 0, -2000, 0}},
       {710, 0}},
      {"the same, deleted", annaGave, 1, 1, {}, {{kAnna, 710, -1500, 0, -2000, 0}}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::FiscalYear fy;
    fixture::AddReserveAccount(720, "Trip Reserve");
    const LONG id = NextTransId;
    if (!c.stored.empty()) {
      auto d = Camp(NextTransId++, c.storedFactor, c.stored);
      ASSERT_EQ(fixture::AddLettingReservesGo(*d), 1);
    }
    if (c.storedFactor > 0) fixture::SpendAnnaReserve(4500);
    const auto saved = Camp(id, c.factor, c.saved, c.reserves);
    EXPECT_EQ(TakenBelowZero(c.deleted ? nullptr : saved.get(), c.stored.empty() ? -1 : id), c.taken);
  }
}

// A member's reserve is judged by date, as it stands at the end of each
// day, not by the year's totals: a change is told when, from the first day
// it moves the reserve, the lowest it would stand at is below zero and
// lower than it stands there now, with where and from when until when.
// Anna's camp reserve (710) opens at 30.00; a gift gives her 10.00 on
// 03/01, a check takes 38.00 on 04/01 and a refund gives her 50.00 on
// 06/01: she holds 2.00 from 04/01, 52.00 at the year's end. Each kind of
// change of them, or a new check, or her opening reserve lowered.
TEST(MemberReserves, AReserveIsJudgedByDateNotByTheYearsTotals) {
  enum Which { kGift, kShare, kRefund, kNew, kOpening };
  const struct {
    const char* what;
    Which which;
    const char* date = nullptr;  // the date saved (null: as stored)
    LONG amount = 0;             // Anna's share saved (0: as stored)
    int member = kAnna;          // whose share it is saved as
    int reserve = 710;           // the line's reserve account saved
    int account = 101;           // the transaction's account saved
    bool deleted = false;
    const char* day = nullptr;  // where she would stand lowest (null: not told)
    long long low = 0;
    const char* until = "";
  } cases[] = {
      {.what = "the gift re-dated after the check that used it", .which = kGift, .date = "20080501",
       .day = "20080401", .low = -800, .until = "20080501"},
      {.what = "the gift re-dated, still before the check", .which = kGift, .date = "20080320"},
      {.what = "the check re-dated before the gift", .which = kShare, .date = "20080215", .day = "20080215",
       .low = -800, .until = "20080301"},
      {.what = "the check re-dated later", .which = kShare, .date = "20080701"},
      {.what = "a new check of 15.00 before the refund", .which = kNew, .date = "20080415", .amount = 1500,
       .day = "20080415", .low = -1300, .until = "20080601"},
      {.what = "the gift deleted", .which = kGift, .deleted = true, .day = "20080401", .low = -800,
       .until = "20080601"},
      {.what = "the gift moved to another reserve account", .which = kGift, .reserve = 720, .day = "20080401",
       .low = -800, .until = "20080601"},
      {.what = "the gift's share moved to Ben", .which = kGift, .member = kBen, .day = "20080401", .low = -800,
       .until = "20080601"},
      {.what = "the gift lowered to 8.00", .which = kGift, .amount = 800},
      {.what = "the refund deleted", .which = kRefund, .deleted = true},
      {.what = "the check raised to 45.00", .which = kShare, .amount = 4500, .day = "20080401", .low = -500,
       .until = "20080601"},
      {.what = "the check moved to another account", .which = kShare, .account = 201},
      {.what = "her opening reserve lowered to 25.00", .which = kOpening, .amount = 2500, .day = "20080401",
       .low = -300, .until = "20080601"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::FiscalYear fy;
    fixture::AddReserveAccount(720, "Trip Reserve");
    // Anna's share of `cents` into her reserve (`factor` 1) or from it,
    // dated `date`.
    const auto dated = [](LONG id, int factor, LONG cents, int member, const char* date, int reserve) {
      auto d = Camp(id, factor, {{{member, cents}}}, {reserve});
      SetText(d->transaction.date, date);
      d->transaction.month = (date[4] - '0') * 10 + date[5] - '1';
      return d;
    };
    const struct {
      int factor;
      LONG cents;
      const char* date;
    } stored[] = {{1, 1000, "20080301"}, {-1, 3800, "20080401"}, {1, 5000, "20080601"}};
    LONG ids[3];
    for (int i = 0; i < 3; ++i) {
      ids[i] = NextTransId++;
      auto d = dated(ids[i], stored[i].factor, stored[i].cents, kAnna, stored[i].date, 710);
      ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
    }
    std::vector<ReserveTaken> taken;
    if (c.which == kOpening) {
      int rows[] = {kAnna, kBen}, shares[] = {c.amount, 5000};
      ASSERT_EQ(OpeningReservesTakenBelowZero(710, rows, 2, shares, &taken), 1);
    } else {
      const auto& was = c.which == kNew ? stored[1] : stored[c.which];
      const LONG id = c.which == kNew ? NextTransId : ids[c.which];
      const auto saved = dated(id, was.factor, c.amount != 0 ? c.amount : was.cents, c.member,
                               c.date != nullptr ? c.date : was.date, c.reserve);
      saved->transaction.account = c.account;
      ASSERT_EQ(ReservesTakenBelowZero(c.deleted ? nullptr : saved.get(), c.which == kNew ? -1 : id, &taken), 1);
    }
    if (c.day == nullptr) {
      EXPECT_TRUE(taken.empty()) << taken.front().low.day << " " << taken.front().low.balance;
      continue;
    }
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].memberRow, kAnna);
    EXPECT_EQ(taken[0].account, 710);
    EXPECT_EQ(taken[0].low.balance, c.low);
    EXPECT_EQ(taken[0].low.day, c.day);
    EXPECT_EQ(taken[0].low.until, c.until);
  }
}

// A change dated past a low of Anna's camp reserve (710, 30.00 at the
// year's opening) that stands, as it was, after the change: the year's
// lowest figures are the same before and after, but on the days between
// the reserve stands below zero where it stood at or above zero. Saved
// through the store as the screens hand it over, it is asked about; No
// leaves every file of the year as it was, Yes saves it re-dated.
TEST(MemberReserves, AChangeDatedPastALowThatStandsIsAskedAndNoChangesNothing) {
  struct Move {
    int factor;  // 1 a gift into the reserve, -1 a check drawing on it
    LONG cents;
    const char* date;
  };
  const struct {
    const char* what;
    std::vector<Move> stored;  // each Anna's share, in this order
    size_t redated;            // the one re-dated
    const char* date;
    std::string question;
  } cases[] = {
      {"a share below zero already in June re-dated to March (the reserve at 20.00 from January)",
       {{-1, 1000, "20080110"}, {-1, 2500, "20080601"}},
       1,
       "20080315",
       "Passbook split:  Smith, Anna's share takes $25.00 from reserve account 710 (Camp Reserve), which holds "
       "$20.00 for Smith, Anna on 03/15/08: the reserve would stand below zero, at ($5.00) from 03/15/08 on.\n\nDo "
       "you want to save the share as it is"},
      {"a gift re-dated past the check that used it, a deeper low in August standing",
       {{1, 1000, "20080301"}, {-1, 4000, "20080401"}, {-1, 3000, "20080801"}},
       0,
       "20080501",
       "Passbook split:  Smith, Anna's reserve in account 710 (Camp Reserve) holds ($30.00), with the $10.00 this "
       "transaction gave it; saved so, the transaction gives it $10.00 on 05/01/08: the reserve would stand below "
       "zero, at ($10.00) from 04/01/08 until 05/01/08.\n\nDo you want to save it so"},
  };
  for (const auto& c : cases) {
    for (const int answer : {ANSWER_NO, ANSWER_YES}) {
      SCOPED_TRACE(std::string(c.what) + (answer == ANSWER_YES ? ", Yes" : ", No"));
      fixture::FiscalYear fy;
      const auto dated = [](LONG id, const Move& m, const char* date) {
        auto d = Camp(id, m.factor, {{{kAnna, m.cents}}});
        SetText(d->transaction.date, date);
        d->transaction.month = (date[4] - '0') * 10 + date[5] - '1';
        return d;
      };
      std::vector<LONG> ids;
      for (const Move& m : c.stored) {
        ids.push_back(NextTransId++);
        auto d = dated(ids.back(), m, m.date);
        ASSERT_EQ(fixture::AddLettingReservesGo(*d), 1);
      }
      std::vector<MemberReserve> before;
      ASSERT_EQ(MemberReservesOf(kAnna, &before), 1);
      const file_tree::Tree books = file_tree::TreeOf(fy.folder());
      const LONG id = ids[c.redated];
      auto saved = dated(id, c.stored[c.redated], c.date);
      automation::ExpectMessageBox("Question", c.question, answer);
      EXPECT_EQ(XferTransaction(1, 101, LiveTransactionRow(id), 0, &saved->transaction, saved->lines, saved->splits,
                                saved->shares),
                answer == ANSWER_YES ? 1 : 0);
      EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
      automation::ClearResponder();
      TransactionRecord t;
      ASSERT_EQ(ReadTransactionById(static_cast<int>(id), &t), 1);
      EXPECT_STREQ(t.date, answer == ANSWER_YES ? c.date : c.stored[c.redated].date);
      if (answer == ANSWER_NO) {
        EXPECT_EQ(file_tree::Differing(books, file_tree::TreeOf(fy.folder())), std::vector<std::string>{});
      }
      std::vector<MemberReserve> after;
      ASSERT_EQ(MemberReservesOf(kAnna, &after), 1);
      ASSERT_EQ(after.size(), before.size());
      EXPECT_EQ(after[0].amount, before[0].amount) << "the year's end, either way";
    }
  }
}

// A scout whose reserve stands below zero is told so: the account, the
// amount, what took it there (the passbook splits, and what it opened the
// year at when a rollover carried it below zero) and what to take less of
// or reserve more; a reserve at or above zero says nothing. Ben's camp
// reserve (710) opens the year at `opening`; checks take from it on their
// dates.
TEST(MemberReserves, AReserveBelowZeroIsToldWithItsAmountAndWhatTookIt) {
  const std::string head = "Scout's reserve in account 710 (Camp Reserve) is below zero: ";
  const std::string named104 = "transaction \"104\" of account 101, dated 06/01/08";
  const std::string named105 = "transaction \"105\" of account 101, dated 07/01/08";
  const struct {
    const char* what;
    int opening;
    std::vector<std::tuple<const char*, const char*, LONG>> checks;  // number, date, amount (negative: a deposit)
    std::string told;
  } cases[] = {
      {"taken below zero by the year's splits",
       5000,
       {{"103", "20080510", 4000}, {"104", "20080601", 3000}, {"105", "20080701", 500}},
       head + "($25.00): more was taken from it than was reserved, by the passbook splits of " + named104 + " and " +
           named105 +
           ". To bring it to $0.00, take 25.00 less from the reserve on this member's line of those Passbook Splits, "
           "or reserve 25.00 more for the member in account 710."},
      {"carried below zero into the year",
       -2500,
       {},
       head + "($25.00): more was taken from it than was reserved before this year: it opened the year at ($25.00). "
              "To bring it to $0.00, reserve 25.00 more for the member in account 710."},
      {"carried below zero, a deposit giving to it",
       -2500,
       {{"103", "20080510", -500}},
       head + "($20.00): more was taken from it than was reserved before this year: it opened the year at ($25.00). "
              "To bring it to $0.00, reserve 20.00 more for the member in account 710."},
      {"carried below zero, and a split taking more",
       -1000,
       {{"104", "20080601", 1500}},
       head + "($25.00): more was taken from it than was reserved: it opened the year at ($10.00), and the passbook "
              "split of " +
           named104 +
           " took more. To bring it to $0.00, take 15.00 less from the reserve on this member's line of that "
           "Passbook Split and reserve 10.00 more for the member, or reserve 25.00 more for the member in account "
           "710."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::FiscalYear fy;
    // The opening reserves as the account's passbook split (or a rollover)
    // writes them.
    AccountRecord camp = fixture::FiscalYear::Account(710);
    int pos = -1;
    ASSERT_EQ(FindAcctIndex(710, &pos), 1);
    int rows[] = {kAnna, kBen};
    int opening[] = {3000, c.opening};
    // Below zero on purpose, answered Yes.
    if (c.opening < 0) automation::ExpectMessageBox("Question", "Passbook split:  Jones, Ben's reserve", ANSWER_YES);
    ASSERT_EQ(ModifyAcct(&camp, &camp, rows, 2, opening, AcctTable.byNumber[static_cast<size_t>(pos)]), 1);
    EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
    for (const auto& [number, date, amount] : c.checks) {
      auto d = amount > 0 ? Camp(NextTransId++, -1, {{{kBen, amount}}}) : Camp(NextTransId++, 1, {{{kBen, -amount}}});
      SetText(d->transaction.number, number);
      SetText(d->transaction.date, date);
      ASSERT_EQ(fixture::AddLettingReservesGo(*d), 1);
    }
    std::vector<MemberReserve> ben, anna;
    ASSERT_EQ(MemberReservesOf(kBen, &ben), 1);
    ASSERT_EQ(MemberReservesOf(kAnna, &anna), 1);
    EXPECT_EQ(ReserveBelowZeroText("Scout", kBen, ben), c.told);
    EXPECT_EQ(ReserveBelowZeroText("Scout", kAnna, anna), "");
  }
}

// The camp reserve's opening reserves saved again in Account Information,
// Anna having spent 25.00 of her 30.00: a save that leaves her reserve
// below zero (her opening reserve lowered, or the account's passbook split
// discarded) asks first, naming her and the amounts; Yes saves, No saves
// nothing. One that leaves it at or above zero, or raises it, asks nothing.
TEST(MemberReserves, OpeningReservesSavedAskAboutAReserveTheyLeaveBelowZero) {
  const std::string asked =
      "Passbook split:  Smith, Anna's reserve in account 710 (Camp Reserve) holds $5.00, with an opening reserve of "
      "$30.00; saved with ";
  const struct {
    const char* what;
    int annasOpening;
    bool split;  // the account keeps its passbook split
    std::string question;
  } cases[] = {
      {"lowered to 20.00", 2000, true,
       asked + "an opening reserve of $20.00: the reserve would stand below zero, at ($5.00) from 05/10/08 on.\n\nDo "
               "you want to save the account so"},
      {"lowered to 25.00", 2500, true, ""},
      {"raised", 4000, true, ""},
      {"its split discarded", 3000, false,
       asked + "none: the reserve would stand below zero, at ($25.00) from 05/10/08 on.\n\nDo you want to save the "
               "account so"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool yes : {true, false}) {
      if (c.question.empty() && !yes) continue;
      SCOPED_TRACE(yes ? "Yes" : "No");
      fixture::FiscalYear fy;
      fixture::SpendAnnaReserve(2500);
      int pos = -1;
      ASSERT_EQ(FindAcctIndex(710, &pos), 1);
      AccountRecord stored, edited;
      int rows[kMemberSlots], amounts[kMemberSlots], holders = 0;
      ASSERT_EQ(XferAccount(0, 0, &pos, nullptr, &stored, rows, &holders, amounts), 1);
      edited = stored;
      edited.memberReserves = c.split ? 1 : 0;
      for (int j = 0; j < holders; ++j)
        if (rows[j] == kAnna) amounts[j] = c.annasOpening;
      if (!c.question.empty()) automation::ExpectMessageBox("Question", c.question, yes ? ANSWER_YES : ANSWER_NO);
      EXPECT_EQ(XferAccount(1, 0, &pos, &edited, &stored, rows, &holders, amounts), yes ? 1 : 0);
      EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
      automation::ClearResponder();
      int opening = 0;
      ASSERT_EQ(OpenReserveFile(), 1);
      EXPECT_EQ(FindReserveRecord(710, kAnna, &opening), 1);
      CloseReserveFile();
      EXPECT_EQ(opening, !yes ? 3000 : c.split ? c.annasOpening : 0);
    }
  }
}

// A reserve closed out as of a day before a check took 20.00 of Anna's
// 30.00: the close-out takes the 30.00 she held that day and leaves her
// reserve below zero, so it asks first, as a save does; Yes posts it, No
// posts nothing. Closed out after the check, it takes what she holds and
// asks nothing.
TEST(MemberReserves, ACloseOutThatLeavesAReserveBelowZeroAsksFirst) {
  const struct {
    const char* date;
    int answer;  // 0: not asked
    long long annas;
  } cases[] = {
      {"20080430", ANSWER_YES, -2000},
      {"20080430", ANSWER_NO, 1000},
      {"20080531", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + (c.answer == ANSWER_NO ? ", No" : ""));
    fixture::FiscalYear fy;
    fixture::SpendAnnaReserve(2000);
    if (c.answer != 0)
      automation::ExpectMessageBox("Question",
                                   "Passbook split:  Smith, Anna's share takes $30.00 from reserve account 710 (Camp "
                                   "Reserve), which holds $10.00 for Smith, Anna on 05/10/08: the reserve would stand "
                                   "below zero, at ($20.00) from 05/10/08 on.\n\nDo you want to close out the reserve "
                                   "so",
                                   c.answer);
    char message[256] = "";
    EXPECT_EQ(AutoCloseReserves(710, c.date, message), c.answer == ANSWER_NO ? 0 : 1);
    EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
    automation::ClearResponder();
    std::vector<MemberReserve> anna;
    ASSERT_EQ(MemberReservesOf(kAnna, &anna), 1);
    EXPECT_EQ(anna.empty() ? 0 : anna[0].amount, c.annas);
  }
}

}  // namespace
