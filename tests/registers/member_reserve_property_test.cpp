// The members' reserves, tried at random on the fixture year (Anna holds
// 30.00 and Ben 50.00 in the camp reserve, 710; Carl and the patrol
// nothing): checks drawing on the reserve with members' shares (within
// what they hold and beyond it), deposits adding to it, refunds from the
// passbooks without a reserve, and those checks changed afterwards, each
// through the rules every screen checks before posting, the question
// about a reserve taken below zero answered Yes or No at random, then
// posted as the screens post it. Against a plain model: the question is
// asked exactly when a share takes a member's reserve below zero, and
// lower than it stood; every member's reserve and passbook, and so the
// available funds the reports show, are the model's; a reserve stands
// below zero only where the treasurer said Yes to that; and the Date Left
// step tells a member below zero so, one holding reserves that it does,
// and one holding none nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "records/MemberReserves.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransRules.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberReserves.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"
#include "store/Xfer.h"

namespace {

constexpr int kMembers[] = {fixture::kAnna, fixture::kBen, fixture::kCarl, fixture::kEagles};
constexpr int kCount = 4;

// What a transaction of the run does to each member (by its place in
// kMembers): the share of its one line.
struct Shares {
  int kind = 0;  // 0 a check drawing on 710, 1 a deposit adding to it, 2 a refund without a reserve
  std::array<LONG, kCount> amount{};
};

class MemberReservePropertyTest : public ScreenTest {
 protected:
  void Run(unsigned seed, int steps) {
    rng_.seed(seed);
    fixture::FiscalYear fy;
    stored_.clear();
    for (int m = 0; m < kCount; ++m) {
      reserve_[m] = ReserveOf(kMembers[m]);
      asked_[m] = false;
      passbook_[m] = PassbookOf(kMembers[m]);
    }
    for (int step = 0; step < steps && !HasFailure(); ++step) {
      const int roll = Pick(10);
      if (roll < 2 && !stored_.empty()) Change();
      else if (roll < 3) DateLeft(Pick(kCount));
      else Enter(roll < 6 ? 0 : roll < 8 ? 1 : 2);
      Agrees("after step " + std::to_string(step) + log_);
    }
  }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  static long long ReserveOf(int row) {
    std::vector<MemberReserve> reserves;
    EXPECT_EQ(MemberReservesOf(row, &reserves), 1);
    long long sum = 0;
    for (const MemberReserve& r : reserves) sum += r.amount;
    return sum;
  }
  static long long PassbookOf(int row, long long* reserved = nullptr) {
    int opening = 0, closing = 0, held = 0;
    EXPECT_EQ(OpenReserveFile(), 1);
    EXPECT_EQ(SumPassbook(row, -1, FiscalStartDate, FiscalEndDate, &opening, &closing, &held), 1);
    CloseReserveFile();
    if (reserved) *reserved = held;
    return closing;
  }

  // The transaction of `s` as a screen holds it before the save.
  static std::unique_ptr<TransactionDetail> Detail(LONG id, const Shares& s) {
    auto d = std::make_unique<TransactionDetail>();
    LONG total = 0;
    for (LONG a : s.amount) total += a;
    const int factor = s.kind == 1 ? 1 : -1;
    fixture::StartTransaction(*d, id, 5, "20080615", factor, total, nullptr, "Camp");
    SupportLineRecord& l = d->lines[0];
    l.account = s.kind == 1 ? 520 : 620;
    l.factor = static_cast<LONG>(SignedAmountByType('A', factor, l.account));
    if (s.kind != 2) ChooseReserve(l, 710, 'A', factor, total);
    for (int m = 0; m < kCount; ++m)
      (factor < 0 ? d->shares[0][kMembers[m]].accountAmount : d->shares[0][kMembers[m]].cash) = s.amount[m];
    l.split = AnyPassbookShare(d->shares[0]) ? 1 : 0;
    return d;
  }

  // Whether each member's share asks: the reserve after the save below
  // zero, and lower than it stands (`was`: the stored shares, if any).
  std::array<bool, kCount> Asks(const Shares& s, const Shares* was) const {
    std::array<bool, kCount> asks{};
    const auto move = [](const Shares& x, int m) { return x.kind == 0 ? -x.amount[m] : x.kind == 1 ? x.amount[m] : 0; };
    for (int m = 0; m < kCount; ++m) {
      const long long before = was ? move(*was, m) : 0, after = move(s, m);
      asks[m] = after < before && reserve_[m] - before + after < 0;
    }
    return asks;
  }

  // Saves `s` over the stored transaction `id` (-1: a new one) through the
  // rules, answering the question `yes`; true when posted.
  bool Save(LONG id, const Shares& s, const Shares* was) {
    const bool yes = Pick(3) != 0;
    const std::array<bool, kCount> asks = Asks(s, was);
    int expected = 0;
    for (bool a : asks) expected += a ? 1 : 0;
    std::vector<std::string> asked;
    automation::SetResponder([&asked, yes](const automation::ModalInfo& m) {
      asked.push_back(m.text);
      return static_cast<int>(yes ? ANSWER_YES : ANSWER_NO);
    });
    const LONG newId = id < 0 ? NextTransId : id;
    auto work = Detail(newId, s);
    auto loaded = std::make_unique<TransactionDetail>();
    const int row = id < 0 ? -1 : LiveTransactionRow(id);
    if (id >= 0) {
      EXPECT_EQ(XferTransaction(0, 101, row, 0, &loaded->transaction, loaded->lines, loaded->splits, loaded->shares),
                1);
    }
    PostingProblem problem;
    const bool passed = CheckBeforePosting(*work, *loaded, 101, id < 0, "Remarks", &problem);
    automation::ClearResponder();
    // One question at a time: No ends them.
    const size_t questions = yes ? static_cast<size_t>(expected) : std::min<size_t>(1, static_cast<size_t>(expected));
    EXPECT_EQ(asked.size(), questions) << testing::PrintToString(asked) << log_;
    for (int m = 0; m < kCount && !asked.empty(); ++m) {
      char name[96] = "";
      FormatPersonName("", 0, MemberTable.keys[static_cast<size_t>(kMembers[m])], "", name);
      const std::string share = std::string("Passbook split:  ") + name + "'s share takes ";
      const bool named = std::any_of(asked.begin(), asked.end(),
                                     [&share](const std::string& q) { return q.rfind(share, 0) == 0; });
      if (yes) {
        EXPECT_EQ(named, asks[m]) << name << log_;
      }
    }
    EXPECT_EQ(passed, expected == 0 || yes) << log_;
    if (!passed) return false;
    PrepareSingleLine(*work);
    ClearUnclaimedPassbookData(*work);
    const int saved = XferTransaction(1, 101, row, 0, &work->transaction, work->lines, work->splits, work->shares);
    EXPECT_EQ(saved, 1) << log_;
    for (int m = 0; m < kCount; ++m) {
      const long long before = was ? (was->kind == 0 ? -was->amount[m] : was->kind == 1 ? was->amount[m] : 0) : 0;
      const long long after = s.kind == 0 ? -s.amount[m] : s.kind == 1 ? s.amount[m] : 0;
      reserve_[m] += after - before;
      if (asks[m]) asked_[m] = true;
      if (reserve_[m] >= 0) asked_[m] = false;
      const long long beforeBook = was ? (was->kind == 1 ? was->amount[m] : -was->amount[m]) : 0;
      passbook_[m] += (s.kind == 1 ? s.amount[m] : -s.amount[m]) - beforeBook;
    }
    return true;
  }

  // A share of 0.00 to 60.00 for some of the members; a refund gives a
  // member back what the passbook holds.
  Shares Draw(int kind) {
    Shares s;
    s.kind = kind;
    if (kind == 2) {
      const int m = Pick(kCount);
      s.amount[m] = static_cast<LONG>(std::max(0LL, std::min(passbook_[m], 6000LL)));
      if (s.amount[m] == 0) s.amount[m] = 100;
      return s;
    }
    for (int m = 0; m < kCount; ++m)
      if (Pick(2) == 0) s.amount[m] = 100 * (1 + Pick(60));
    if (std::all_of(s.amount.begin(), s.amount.end(), [](LONG a) { return a == 0; })) s.amount[0] = 500;
    return s;
  }

  void Enter(int kind) {
    const Shares s = Draw(kind);
    const LONG id = NextTransId;
    log_ += "\n  " + std::string(kind == 0 ? "check" : kind == 1 ? "deposit" : "refund");
    for (int m = 0; m < kCount; ++m) log_ += " " + std::to_string(s.amount[m]);
    if (Save(-1, s, nullptr)) stored_[id] = s;
  }

  void Change() {
    auto it = stored_.begin();
    std::advance(it, Pick(static_cast<int>(stored_.size())));
    Shares s = it->second;
    const int m = Pick(kCount);
    s.amount[m] = 100 * Pick(70);
    if (std::all_of(s.amount.begin(), s.amount.end(), [](LONG a) { return a == 0; })) s.amount[m] = 100;
    log_ += "\n  transaction " + std::to_string(it->first) + " member " + std::to_string(m) + " " +
            std::to_string(s.amount[m]);
    if (Save(it->first, s, &it->second)) it->second = s;
  }

  // What the Date Left step says of the member.
  void DateLeft(int m) {
    const std::string below = MemberReserveBelowZero("Scout", kMembers[m]);
    bool reserved = false;
    ASSERT_EQ(MemberHoldsReserves(kMembers[m], &reserved), 1);
    EXPECT_EQ(!below.empty(), reserve_[m] < 0) << below << log_;
    if (reserve_[m] < 0) {
      EXPECT_NE(below.find("is below zero: ($" + std::string(FormatCents(static_cast<long>(-reserve_[m]))) + ")"),
                std::string::npos)
          << below;
    }
    EXPECT_EQ(reserved, reserve_[m] != 0) << log_;
  }

  void Agrees(const std::string& when) {
    for (int m = 0; m < kCount; ++m) {
      long long reserved = 0;
      const long long closing = PassbookOf(kMembers[m], &reserved);
      EXPECT_EQ(ReserveOf(kMembers[m]), reserve_[m]) << "member " << m << " " << when;
      EXPECT_EQ(reserved, reserve_[m]) << "member " << m << " " << when;
      EXPECT_EQ(closing, passbook_[m]) << "member " << m << " " << when;
      EXPECT_EQ(closing - reserved, passbook_[m] - reserve_[m]) << "available, member " << m << " " << when;
      EXPECT_TRUE(reserve_[m] >= 0 || asked_[m]) << "below zero unasked, member " << m << " " << when;
    }
  }

  std::mt19937 rng_;
  std::map<LONG, Shares> stored_;
  std::array<long long, kCount> reserve_{}, passbook_{};
  std::array<bool, kCount> asked_{};
  std::string log_;
};

TEST_F(MemberReservePropertyTest, NoMembersReserveGoesBelowZeroUnaskedAndEveryFigureIsTheModels) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Run(seed, 60);
    if (HasFailure()) return;
  }
}

}  // namespace
