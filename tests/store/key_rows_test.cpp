#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "store/KeyRows.h"

namespace {

// The rows of each key come back in row order, whether a key's rows lie
// together or apart, among many keys (negative ones and multiples of ten,
// as line keys are, included); left-out rows and absent keys have none.
TEST(KeyRows, GivesEachKeyItsRowsInRowOrder) {
  std::vector<LONG> keys;
  for (int i = 0; i < 40; ++i) keys.push_back(10 * (i / 3));  // runs of three
  for (int i = 0; i < 40; ++i) keys.push_back(i % 2 ? -7 : 10 * (i % 5));  // apart
  keys.push_back(-1);
  const KeyRows rows(static_cast<int>(keys.size()), [&keys](int r, LONG* key) {
    *key = keys[static_cast<size_t>(r)];
    return *key != -1;
  });
  std::map<LONG, std::vector<int>> expected;
  for (int r = 0; r < static_cast<int>(keys.size()); ++r)
    if (keys[static_cast<size_t>(r)] != -1) expected[keys[static_cast<size_t>(r)]].push_back(r);
  for (const auto& [key, want] : expected) {
    const std::span<const int> got = rows.Rows(key);
    EXPECT_EQ(std::vector<int>(got.begin(), got.end()), want) << key;
    EXPECT_TRUE(rows.Has(key));
  }
  for (LONG absent : {-1, 5, 1000}) {
    EXPECT_TRUE(rows.Rows(absent).empty()) << absent;
    EXPECT_FALSE(rows.Has(absent));
  }
  EXPECT_FALSE(KeyRows().Has(0));
  EXPECT_TRUE(KeyRows().Rows(0).empty());
}

}  // namespace
