// Where a balance that moves from day to day stands lowest from each day
// on: the earliest of equal lows, and the first day after it that it
// stands higher (none when it never rises again).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "store/LowestBalance.h"

namespace {

TEST(LowestBalance, TheLowFromEachDayOnIsTheEarliestAndLastsUntilItRises) {
  using Days = std::vector<std::pair<std::string, long long>>;
  struct Low {
    long long balance;
    const char* day;
    const char* until;
  };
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
      EXPECT_EQ(got[d].balance, c.lows[d].balance) << d;
      EXPECT_EQ(got[d].day, c.lows[d].day) << d;
      EXPECT_EQ(got[d].until, c.lows[d].until) << d;
    }
  }
}

}  // namespace
