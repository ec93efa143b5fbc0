// The members' reserves, tried at random on the fixture year (Anna holds
// 30.00 and Ben 50.00 in the camp reserve, 710; Carl and the patrol
// nothing; a trip reserve, 720, holds nothing for anyone): checks drawing
// on a reserve with members' shares (within what they hold and beyond
// it), deposits adding to one, refunds from the passbooks without a
// reserve, and every change of those afterwards: a share changed or taken
// off, a member's share moved to another member, the reserve account
// emptied or changed, the transaction deleted. Each is made through the
// rules every screen checks before posting (a deletion through the store's
// own, as both screens delete), the question about a reserve left below
// zero answered Yes or No at random, then posted as the screens post it.
// Against a plain model, each member's reserve in each account summed
// from the moves the model made: the question is asked exactly when a
// change leaves a member's reserve below zero, and lower than it stood,
// naming the member; every member's reserve and passbook, and so the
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
constexpr int kReserves[] = {710, 720};

// A transaction of the run: its side, the reserve its one line moves (0:
// none) and each member's share of it (by its place in kMembers).
struct Shares {
  int factor = -1;  // -1 a check, 1 a deposit
  int reserve = 710;
  std::array<LONG, kCount> amount{};
  // What it moves member m's reserve in `account` by, and the member's
  // passbook by.
  long long Reserve(int m, int account) const {
    return reserve != account || account == 0 ? 0 : factor < 0 ? -amount[m] : amount[m];
  }
  long long Passbook(int m) const { return factor < 0 ? -amount[m] : amount[m]; }
};

class MemberReservePropertyTest : public ScreenTest {
 protected:
  void Run(unsigned seed, int steps) {
    rng_.seed(seed);
    fixture::FiscalYear fy;
    fixture::AddReserveAccount(720, "Trip Reserve");
    stored_.clear();
    log_.clear();
    for (int m = 0; m < kCount; ++m) {
      reserve_[m] = ReservesOf(kMembers[m]);
      asked_[m].clear();
      passbook_[m] = PassbookOf(kMembers[m]);
    }
    for (int step = 0; step < steps && !HasFailure(); ++step) {
      const int roll = Pick(12);
      if (roll < 4 && !stored_.empty()) made_[static_cast<size_t>(Change())]++;
      else if (roll < 5) DateLeft(Pick(kCount));
      else Enter(roll < 8 ? 0 : roll < 10 ? 1 : 2);
      Agrees("after step " + std::to_string(step) + log_);
    }
  }
  // Every kind of change was made, and questions asked, in the runs.
  void MadeEveryChange() const {
    for (size_t k = 0; k < made_.size(); ++k) EXPECT_GT(made_[k], 0) << "changes of kind " << k;
    EXPECT_GT(questions_, 0);
  }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  // What each live reserve account holds for the member at `row`.
  static std::map<int, long long> ReservesOf(int row) {
    std::vector<MemberReserve> reserves;
    EXPECT_EQ(MemberReservesOf(row, &reserves), 1);
    std::map<int, long long> held;
    for (const MemberReserve& r : reserves) held[r.account] = r.amount;
    return held;
  }
  static long long PassbookOf(int row, long long* reserved = nullptr) {
    int opening = 0, closing = 0, held = 0;
    EXPECT_EQ(OpenReserveFile(), 1);
    EXPECT_EQ(SumPassbook(row, -1, FiscalStartDate, FiscalEndDate, &opening, &closing, &held), 1);
    CloseReserveFile();
    if (reserved) *reserved = held;
    return closing;
  }
  long long Held(int m, int account) const {
    const auto it = reserve_[m].find(account);
    return it == reserve_[m].end() ? 0 : it->second;
  }

  // The transaction of `s` as a screen holds it before the save.
  static std::unique_ptr<TransactionDetail> Detail(LONG id, const Shares& s) {
    auto d = std::make_unique<TransactionDetail>();
    LONG total = 0;
    for (LONG a : s.amount) total += a;
    fixture::StartTransaction(*d, id, 5, "20080615", s.factor, total, nullptr, "Camp");
    SupportLineRecord& l = d->lines[0];
    l.account = s.factor > 0 ? 520 : 620;
    l.factor = static_cast<LONG>(SignedAmountByType('A', s.factor, l.account));
    if (s.reserve != 0) ChooseReserve(l, s.reserve, 'A', s.factor, total);
    for (int m = 0; m < kCount; ++m)
      (s.factor < 0 ? d->shares[0][kMembers[m]].accountAmount : d->shares[0][kMembers[m]].cash) = s.amount[m];
    l.split = AnyPassbookShare(d->shares[0]) ? 1 : 0;
    return d;
  }

  // The reserves (member, account) the change from `was` (null: none) to
  // `s` (null: deleted) leaves below zero and lower than they stand.
  std::vector<std::pair<int, int>> Asks(const Shares* s, const Shares* was) const {
    std::vector<std::pair<int, int>> asks;
    for (int account : kReserves)
      for (int m = 0; m < kCount; ++m) {
        const long long before = was ? was->Reserve(m, account) : 0, after = s ? s->Reserve(m, account) : 0;
        if (after < before && Held(m, account) - before + after < 0) asks.emplace_back(m, account);
      }
    return asks;
  }

  // The questions about the members' reserves the change shows, each
  // answered `yes`, the delete question Yes; checked against `asks`.
  class Questions {
   public:
    Questions(MemberReservePropertyTest& test, std::vector<std::pair<int, int>> asks, bool yes)
        : test_(test), asks_(std::move(asks)), yes_(yes) {
      automation::SetResponder([this](const automation::ModalInfo& m) {
        if (m.text.rfind("Do you really want to delete", 0) == 0) return static_cast<int>(ANSWER_YES);
        asked_.push_back(m.text);
        return static_cast<int>(yes_ ? ANSWER_YES : ANSWER_NO);
      });
    }
    // Whether the change may be made: all asked answered Yes.
    bool Check() {
      automation::ClearResponder();
      test_.questions_ += static_cast<int>(asked_.size());
      // One question at a time: No ends them.
      const size_t expected = yes_ ? asks_.size() : std::min<size_t>(1, asks_.size());
      EXPECT_EQ(asked_.size(), expected) << testing::PrintToString(asked_) << test_.log_;
      for (int m = 0; m < kCount && yes_; ++m) {
        char name[96] = "";
        FormatPersonName("", 0, MemberTable.keys[static_cast<size_t>(kMembers[m])], "", name);
        const std::string prefix = std::string("Passbook split:  ") + name + "'s ";
        const bool named = std::any_of(asked_.begin(), asked_.end(),
                                       [&prefix](const std::string& q) { return q.rfind(prefix, 0) == 0; });
        const bool asked = std::any_of(asks_.begin(), asks_.end(), [m](const auto& a) { return a.first == m; });
        EXPECT_EQ(named, asked) << name << test_.log_;
      }
      return asks_.empty() || yes_;
    }

   private:
    MemberReservePropertyTest& test_;
    std::vector<std::pair<int, int>> asks_;
    bool yes_;
    std::vector<std::string> asked_;
  };

  // The model follows a change made from `was` (null: none) to `s` (null:
  // deleted), asked about `asks`.
  void Follow(const Shares* s, const Shares* was, const std::vector<std::pair<int, int>>& asks) {
    for (int m = 0; m < kCount; ++m) {
      for (int account : kReserves) {
        const long long move = (s ? s->Reserve(m, account) : 0) - (was ? was->Reserve(m, account) : 0);
        if (move == 0) continue;
        long long& held = reserve_[m][account];
        held += move;
        if (std::find(asks.begin(), asks.end(), std::pair{m, account}) != asks.end()) asked_[m][account] = true;
        if (held >= 0) asked_[m][account] = false;
        if (held == 0) reserve_[m].erase(account);
      }
      passbook_[m] += (s ? s->Passbook(m) : 0) - (was ? was->Passbook(m) : 0);
    }
  }

  // Saves `s` over the stored transaction `id` (-1: a new one) through the
  // rules; true when posted.
  bool Save(LONG id, const Shares& s, const Shares* was) {
    const std::vector<std::pair<int, int>> asks = Asks(&s, was);
    Questions questions(*this, asks, Pick(3) != 0);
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
    EXPECT_EQ(passed, questions.Check()) << log_;
    if (!passed) return false;
    PrepareSingleLine(*work, id < 0 ? nullptr : loaded.get());
    ClearUnclaimedPassbookData(*work);
    // The answers given go with the save, as the screens hand them over:
    // the store asks nothing again.
    const int saved = XferTransaction(1, 101, row, 0, &work->transaction, work->lines, work->splits, work->shares,
                                      &work->reservesAllowed);
    EXPECT_EQ(saved, 1) << log_;
    Follow(&s, was, asks);
    return true;
  }

  // Deletes the stored transaction `id` as both screens do; true when
  // deleted.
  bool Delete(LONG id, const Shares& was) {
    const std::vector<std::pair<int, int>> asks = Asks(nullptr, &was);
    Questions questions(*this, asks, Pick(3) != 0);
    const int deleted = DeleteTransaction(static_cast<int>(id), 1);
    EXPECT_EQ(deleted == 1, questions.Check()) << log_;
    if (deleted != 1) return false;
    Follow(nullptr, &was, asks);
    return true;
  }

  // A share of 0.00 to 60.00 for some of the members; a refund gives a
  // member back what the passbook holds.
  Shares Draw(int kind) {
    Shares s;
    s.factor = kind == 1 ? 1 : -1;
    s.reserve = kind == 2 ? 0 : kReserves[Pick(4) == 0 ? 1 : 0];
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
    log_ += "\n  " + std::string(kind == 0 ? "check" : kind == 1 ? "deposit" : "refund") + " on " +
            std::to_string(s.reserve);
    for (int m = 0; m < kCount; ++m) log_ += " " + std::to_string(s.amount[m]);
    if (Save(-1, s, nullptr)) stored_[id] = s;
  }

  // One change of a stored transaction, of a kind drawn at random: 0 a
  // share changed, 1 a share taken off, 2 a member's share moved to
  // another, 3 the reserve emptied, 4 the reserve changed, 5 deleted.
  // Its kind.
  int Change() {
    auto it = stored_.begin();
    std::advance(it, Pick(static_cast<int>(stored_.size())));
    Shares s = it->second;
    const int kind = Pick(6);
    const int m = Pick(kCount), to = (m + 1 + Pick(kCount - 1)) % kCount;
    log_ += "\n  transaction " + std::to_string(it->first) + ": ";
    switch (kind) {
      case 0: s.amount[m] = 100 * Pick(70); log_ += "member " + std::to_string(m) + " " + std::to_string(s.amount[m]); break;
      case 1: s.amount[m] = 0; log_ += "member " + std::to_string(m) + " taken off"; break;
      case 2:
        s.amount[to] += s.amount[m];
        s.amount[m] = 0;
        log_ += "member " + std::to_string(m) + " moved to " + std::to_string(to);
        break;
      case 3: s.reserve = 0; log_ += "no reserve"; break;
      case 4: s.reserve = s.reserve == 710 ? 720 : 710; log_ += "reserve " + std::to_string(s.reserve); break;
      default:
        log_ += "deleted";
        if (Delete(it->first, it->second)) stored_.erase(it);
        return kind;
    }
    if (std::all_of(s.amount.begin(), s.amount.end(), [](LONG a) { return a == 0; })) s.amount[to] = 100;
    if (Save(it->first, s, &it->second)) it->second = s;
    return kind;
  }

  // What the Date Left step says of the member.
  void DateLeft(int m) {
    std::vector<MemberReserve> reserves;
    ASSERT_EQ(MemberReservesOf(kMembers[m], &reserves), 1);
    const std::string below = ReserveBelowZeroText("Scout", kMembers[m], reserves);
    bool reserved = false;
    ASSERT_EQ(MemberHoldsReserves(kMembers[m], &reserved), 1);
    bool anyBelow = false;
    for (const auto& [account, held] : reserve_[m]) {
      if (held >= 0) continue;
      anyBelow = true;
      EXPECT_NE(below.find("account " + std::to_string(account)), std::string::npos) << below;
      EXPECT_NE(below.find("is below zero: ($" + std::string(FormatCents(static_cast<long>(-held))) + ")"),
                std::string::npos)
          << below;
    }
    EXPECT_EQ(!below.empty(), anyBelow) << below << log_;
    EXPECT_EQ(reserved, !reserve_[m].empty()) << log_;
  }

  void Agrees(const std::string& when) {
    for (int m = 0; m < kCount; ++m) {
      long long reserved = 0, sum = 0;
      const long long closing = PassbookOf(kMembers[m], &reserved);
      EXPECT_EQ(ReservesOf(kMembers[m]), reserve_[m]) << "member " << m << " " << when;
      for (const auto& [account, held] : reserve_[m]) {
        sum += held;
        EXPECT_TRUE(held >= 0 || asked_[m][account])
            << "below zero unasked, member " << m << " in " << account << " " << when;
      }
      EXPECT_EQ(reserved, sum) << "member " << m << " " << when;
      EXPECT_EQ(closing, passbook_[m]) << "member " << m << " " << when;
      EXPECT_EQ(closing - reserved, passbook_[m] - sum) << "available, member " << m << " " << when;
    }
  }

  std::mt19937 rng_;
  std::map<LONG, Shares> stored_;
  std::array<std::map<int, long long>, kCount> reserve_{};
  std::array<long long, kCount> passbook_{};
  std::array<std::map<int, bool>, kCount> asked_{};
  std::string log_;
  int questions_ = 0;
  std::array<int, 6> made_{};
};

TEST_F(MemberReservePropertyTest, NoChangeLeavesAMembersReserveBelowZeroUnaskedAndEveryFigureIsTheModels) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Run(seed, 80);
    if (HasFailure()) return;
  }
  MadeEveryChange();
}

}  // namespace
