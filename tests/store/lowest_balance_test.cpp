// Where a balance that moves from day to day stands lowest from each day
// on: the earliest of equal lows, and the first day after it that it
// stands higher (none when it never rises again). And whether a change
// takes such a balance below zero, day by day.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/LowestBalance.h"

namespace {

// A low as a case expects it.
struct Low {
  long long balance;
  const char* day;
  const char* until;
};

void ExpectLow(const LowPoint& got, const Low& low) {
  EXPECT_EQ(got.balance, low.balance);
  EXPECT_EQ(got.day, low.day);
  EXPECT_EQ(got.until, low.until);
}

TEST(LowestBalance, TheLowFromEachDayOnIsTheEarliestAndLastsUntilItRises) {
  using Days = DayBalances;
  const struct {
    const char* what;
    Days days;
    std::vector<Low> lows;  // from each day on
  } cases[] = {
      {"a dip that rises again", {{"", 3000}, {"0401", -800}, {"0501", 200}},
       {{-800, "0401", "0501"}, {-800, "0401", "0501"}, {200, "0501", ""}}},
      {"the year's end the lowest", {{"0301", 500}, {"0401", -100}}, {{-100, "0401", ""}, {-100, "0401", ""}}},
      {"two equal lows: the earliest, until it first rises",
       {{"0101", -5}, {"0201", 10}, {"0301", -5}, {"0401", 0}},
       {{-5, "0101", "0201"}, {-5, "0301", "0401"}, {-5, "0301", "0401"}, {0, "0401", ""}}},
      {"a low that lasts several days", {{"0101", 7}, {"0201", -3}, {"0301", -3}, {"0401", 9}},
       {{-3, "0201", "0401"}, {-3, "0201", "0401"}, {-3, "0301", "0401"}, {9, "0401", ""}}},
      {"no day", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<LowPoint> got = LowestFromEachDay(c.days);
    ASSERT_EQ(got.size(), c.lows.size());
    for (size_t d = 0; d < got.size(); ++d) {
      SCOPED_TRACE(d);
      ExpectLow(got[d], c.lows[d]);
    }
  }
}

// The one rule a change of a balance is judged by, for account 399's sales
// of no item and the members' reserves alike. A change is told where, on
// some day, it takes the balance below zero from at or above zero, or lower
// than it stood that day where it stood below zero already; of those days,
// where it would stand lowest, until it would stand higher, and whether one
// of them stood at or above zero. Each balance stands on a day it does not
// move on as at the end of its last day before; the days before `from`
// tell nothing. What the balance stands at on other days, before or after
// the change, tells nothing of such a day.
TEST(LowestBalance, AChangeIsToldOnEachDayItTakesTheBalanceBelowZero) {
  const struct {
    const char* what;
    DayBalances now, changed;
    const char* from;
    std::optional<Low> low;
    bool fromAtOrAbove;
  } cases[] = {
      {"a take already below zero in June, dated in March: March to May lowered, June left as it stood",
       {{"", 2000}, {"0601", -500}}, {{"", 2000}, {"0315", -500}}, "", Low{-500, "0315", ""}, true},
      {"a gift dated past the check that used it, a deeper low later standing",
       {{"", 0}, {"0301", 1000}, {"0401", 0}, {"0801", -3000}},
       {{"", 0}, {"0401", -1000}, {"0501", 0}, {"0801", -3000}}, "", Low{-1000, "0401", "0501"}, true},
      {"lower still where it stood below zero, from the opening, then below zero where it stood above",
       {{"", -500}, {"0401", 100}}, {{"", -800}, {"0401", -200}}, "", Low{-800, "", "0401"}, true},
      {"lowered below zero on one day only, raised on others",
       {{"", 1000}, {"0201", -900}, {"0301", 200}, {"0401", -300}},
       {{"", 1000}, {"0201", -100}, {"0301", -50}, {"0401", 100}}, "", Low{-50, "0301", "0401"}, true},
      {"of two days lowered, the lower; a deeper day the change left as it stood",
       {{"", 0}, {"0401", -900}, {"0501", 500}}, {{"", 0}, {"0301", -200}, {"0401", -900}, {"0501", -100}}, "",
       Low{-200, "0301", "0501"}, true},
      {"equal lows: the earliest, until it first stands higher, not a later rise",
       {{"", 0}}, {{"", 0}, {"0101", -5}, {"0201", 10}, {"0301", -5}, {"0401", 20}}, "", Low{-5, "0101", "0201"},
       true},
      {"a lower low after a rise: from it, and it never rises again",
       {{"", 0}}, {{"", 0}, {"0101", -5}, {"0201", 10}, {"0301", -20}, {"0401", -20}}, "", Low{-20, "0301", ""},
       true},
      {"lower on days below zero only: never from at or above zero", {{"", 100}, {"0201", -100}, {"0601", 50}},
       {{"", 100}, {"0301", -150}, {"0601", 50}}, "", Low{-150, "0301", "0601"}, false},
      {"below zero on a day it stood above, then lower on a day below zero", {{"", 100}, {"0301", -100}},
       {{"", -50}, {"0301", -200}}, "", Low{-200, "0301", ""}, true},
      {"lower on a day below zero, then below zero on a day it stood at zero exactly",
       {{"", -100}, {"0501", 0}}, {{"", -200}, {"0501", -10}}, "", Low{-200, "", "0501"}, true},
      {"what ended a stretch below zero taken away: judged on the day only the balance as it stood moves on",
       {{"", -20}, {"0301", 50}}, {{"", -10}}, "", Low{-10, "0301", ""}, true},
      {"judged from a day neither moves on, as each stood at the end of the day before",
       {{"", 100}, {"0301", 100}}, {{"", 100}, {"0301", -50}}, "0315", Low{-50, "0315", ""}, true},
      {"a day before `from` tells nothing", {{"", 0}}, {{"", 0}, {"0201", -10}, {"0401", 5}}, "0301",
       Low{-10, "0301", "0401"}, true},
      {"lowered only before `from`", {{"", 0}}, {{"", 0}, {"0201", -10}, {"0301", 0}}, "0301", std::nullopt, false},
      {"left below zero as it stood", {{"", 0}, {"0601", -500}}, {{"", 0}, {"0601", -500}}, "", std::nullopt, false},
      {"raised while below zero", {{"", -500}, {"0601", -800}}, {{"", -300}, {"0601", -600}}, "", std::nullopt,
       false},
      {"taken to zero exactly", {{"", 500}}, {{"", 0}}, "", std::nullopt, false},
      {"lowered, never below zero", {{"", 1000}, {"0601", 700}}, {{"", 100}, {"0601", 0}}, "", std::nullopt, false},
      {"no day", {}, {}, "", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Lowering> got = LoweredBelowZero(c.now, c.changed, c.from);
    ASSERT_EQ(got.has_value(), c.low.has_value());
    if (!got) continue;
    ExpectLow(got->low, *c.low);
    EXPECT_EQ(got->fromAtOrAbove, c.fromAtOrAbove);
  }
}

}  // namespace
