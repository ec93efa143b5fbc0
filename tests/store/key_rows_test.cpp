#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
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

// However many keys, the table keeps free slots: a lookup of an absent key
// ends at one. Counts at and around the sizes where the table grows, where
// a table sized to the keys alone would be full and the lookup would never
// end (the child process is stopped then, and the test fails).
TEST(KeyRows, AnswersAnAbsentKeyWhenTheKeysFillAPowerOfTwo) {
  for (int distinct : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65}) {
    SCOPED_TRACE(distinct);
    // Each key on two rows together: as many runs of keys as keys.
    std::vector<LONG> keys;
    for (int i = 0; i < 2 * distinct; ++i) keys.push_back(10 * (i / 2));
    const KeyRows rows(static_cast<int>(keys.size()), [&keys](int r, LONG* key) {
      *key = keys[static_cast<size_t>(r)];
      return true;
    });
    EXPECT_EXIT(
        {
          ::alarm(10);
          int wrong = 0;
          for (LONG absent = -50; absent < 20 * distinct; absent += 5)
            if (absent % 10 != 0 || absent < 0 || absent >= 10 * distinct)
              wrong += rows.Has(absent) || !rows.Rows(absent).empty();
          for (int k = 0; k < distinct; ++k) wrong += rows.Rows(10 * k).size() != 2;
          std::_Exit(wrong == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
