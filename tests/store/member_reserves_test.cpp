// The members' reserves on the fixture year (Anna holds 30.00 and Ben
// 50.00 in the camp reserve, 710): what a transaction's shares take below
// zero, as it is to be saved over what it stored, and the words that tell
// a reserve below zero and where to mend it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/MemberReserves.h"
#include "store/TransStore.h"

namespace {

using fixture::kAnna;
using fixture::kBen;

struct Share {
  int member;
  LONG amount;  // from the reserve (a check's account amount), or into it (a deposit's cash)
};

// A check of 101 (or a deposit, `factor` 1) numbered "103" dated 05/10/08,
// its lines on camping (620) each moving reserve 710 by its members'
// shares; line `i` without a reserve when `reserves[i]` is false.
std::unique_ptr<TransactionDetail> Camp(LONG id, int factor, const std::vector<std::vector<Share>>& lines,
                                        const std::vector<bool>& reserves = {}) {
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
    if (i < reserves.size() && !reserves[i]) continue;
    l.reserveAccount = 710;
    l.reserveFactor = factor;
    l.reserveAmount = l.amount;
  }
  return d;
}

struct Taken {
  int member;
  long long reserved, taken;
  int line;
  bool operator==(const Taken&) const = default;
};

std::vector<Taken> TakenBelowZero(const TransactionDetail& d, LONG storedId) {
  std::vector<ReserveTaken> taken;
  EXPECT_EQ(ReservesTakenBelowZero(d, storedId, &taken), 1);
  std::vector<Taken> out;
  for (const ReserveTaken& t : taken) {
    EXPECT_EQ(t.account, 710);
    out.push_back({t.memberRow, t.reserved, t.taken, t.line});
  }
  return out;
}

// A share takes a member's reserve below zero when it takes more than the
// reserve holds for the member without the transaction, and lower than it
// stands with the transaction as stored.
TEST(MemberReserves, ASaveIsToldEachMembersReserveItsSharesTakeBelowZero) {
  using Lines = std::vector<std::vector<Share>>;
  const struct {
    const char* what;
    Lines stored;  // a check stored first; none: the save is a new transaction's
    int factor;    // of the transaction saved
    Lines saved;
    std::vector<Taken> taken;
    std::vector<bool> reserves = {};
  } cases[] = {
      {"all Anna holds", {}, -1, {{{kAnna, 3000}}}, {}},
      {"more than Anna holds", {}, -1, {{{kAnna, 4000}}}, {{kAnna, 3000, 4000, 0}}},
      {"more than either holds",
       {},
       -1,
       {{{kAnna, 4000}, {kBen, 6000}}},
       {{kAnna, 3000, 4000, 0}, {kBen, 5000, 6000, 0}}},
      {"two lines, more than Anna holds together",
       {},
       -1,
       {{{kBen, 100}}, {{kAnna, 2000}}, {{kAnna, 2000}}},
       {{kAnna, 3000, 4000, 1}}},
      {"a deposit into the reserve", {}, 1, {{{kAnna, 4000}}}, {}},
      {"a line without a reserve", {}, -1, {{{kAnna, 4000}}}, {}, {false}},
      {"stored taking more than Anna held, saved as it is", {{{kAnna, 4000}}}, -1, {{{kAnna, 4000}}}, {}},
      {"the same, taking more still", {{{kAnna, 4000}}}, -1, {{{kAnna, 5000}}}, {{kAnna, 3000, 5000, 0}}},
      {"the same, taking less", {{{kAnna, 4000}}}, -1, {{{kAnna, 3500}}}, {}},
      {"stored taking all Anna held, Ben's share added",
       {{{kAnna, 3000}}},
       -1,
       {{{kAnna, 3000}, {kBen, 5100}}},
       {{kBen, 5000, 5100, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::FiscalYear fy;
    const LONG id = NextTransId;
    if (!c.stored.empty()) {
      auto d = Camp(id, -1, c.stored);
      ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
    }
    EXPECT_EQ(TakenBelowZero(*Camp(id, c.factor, c.saved, c.reserves), c.stored.empty() ? -1 : id), c.taken);
  }
}

// A scout whose reserve stands below zero is told so: the account, the
// amount, the passbook splits that took it there and what to take less of
// or reserve more; a reserve at or above zero says nothing. Ben's 50.00 is
// taken by a check of 40.00, then one of 30.00 (which takes it below zero)
// and one of 5.00 after it.
TEST(MemberReserves, AReserveBelowZeroIsToldWithItsAmountAndTheSplitsThatTookIt) {
  fixture::FiscalYear fy;
  for (const auto& [number, date, amount] :
       {std::tuple{"103", "20080510", 4000}, {"104", "20080601", 3000}, {"105", "20080701", 500}}) {
    auto d = Camp(NextTransId++, -1, {{{kBen, amount}}});
    SetText(d->transaction.number, number);
    SetText(d->transaction.date, date);
    ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  }
  std::vector<MemberReserve> ben, anna;
  ASSERT_EQ(MemberReservesOf(kBen, &ben), 1);
  ASSERT_EQ(MemberReservesOf(kAnna, &anna), 1);
  ASSERT_EQ(ben.size(), 1u);
  EXPECT_EQ(ben[0].account, 710);
  EXPECT_EQ(ben[0].amount, -2500);
  EXPECT_EQ(ReserveBelowZeroText("Scout", kBen, ben),
            "Scout's reserve in account 710 (Camp Reserve) is below zero: ($25.00): more was taken from it than was "
            "reserved, by the passbook splits of transaction \"104\" of account 101, dated 06/01/08 and transaction "
            "\"105\" of account 101, dated 07/01/08. To bring it to $0.00, take 25.00 less from the reserve on this "
            "member's line of those Passbook Splits, or reserve 25.00 more for the member in account 710.");
  EXPECT_EQ(ReserveBelowZeroText("Scout", kAnna, anna), "");
}

}  // namespace
