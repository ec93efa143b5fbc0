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
  using Days = std::vector<std::pair<std::string, long long>>;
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

// A change is told where, on some day, it takes the balance below zero
// from at or above zero, or lower than it stood that day where it stood
// below zero already; of those days, where it would stand lowest, until
// it would stand higher. What the balance stands at on other days, before
// or after the change, tells nothing of such a day.
TEST(LowestBalance, AChangeIsToldOnEachDayItTakesTheBalanceBelowZero) {
  const struct {
    const char* what;
    std::vector<DayBalance> days;  // day, now, changed
    std::optional<Low> low;
  } cases[] = {
      {"a take already below zero in June, dated in March: March to May lowered, June left as it stood",
       {{"", 2000, 2000}, {"0315", 2000, -500}, {"0601", -500, -500}},
       Low{-500, "0315", ""}},
      {"a gift dated past the check that used it, a deeper low later standing",
       {{"", 0, 0}, {"0301", 1000, 0}, {"0401", 0, -1000}, {"0501", 0, 0}, {"0801", -3000, -3000}},
       Low{-1000, "0401", "0501"}},
      {"lower still where it stood below zero", {{"", -500, -800}, {"0401", 100, -200}}, Low{-800, "", "0401"}},
      {"lowered below zero on one day only, raised on others",
       {{"", 1000, 1000}, {"0201", -900, -100}, {"0301", 200, -50}, {"0401", -300, 100}},
       Low{-50, "0301", "0401"}},
      {"of two days lowered, the lower; a deeper day the change left as it stood",
       {{"", 0, 0}, {"0301", 0, -200}, {"0401", -900, -900}, {"0501", 500, -100}},
       Low{-200, "0301", "0501"}},
      {"equal lows: the earliest, until it first stands higher",
       {{"", 0, 0}, {"0101", 0, -5}, {"0201", 0, 10}, {"0301", 0, -5}},
       Low{-5, "0101", "0201"}},
      {"left below zero as it stood", {{"", 0, 0}, {"0601", -500, -500}}, std::nullopt},
      {"raised while below zero", {{"", -500, -300}, {"0601", -800, -600}}, std::nullopt},
      {"taken to zero exactly", {{"", 500, 0}, {"0601", 500, 0}}, std::nullopt},
      {"lowered, never below zero", {{"", 1000, 100}, {"0601", 700, 0}}, std::nullopt},
      {"no day", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<LowPoint> got = LoweredBelowZero(c.days);
    ASSERT_EQ(got.has_value(), c.low.has_value());
    if (got) ExpectLow(*got, *c.low);
  }
}

}  // namespace
