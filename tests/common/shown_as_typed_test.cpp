// How a message names a text the treasurer typed: never with a quote of
// its own doubled.
#include <gtest/gtest.h>

#include "common/ShownAsTyped.h"

namespace {

TEST(ShownAsTyped, ATypedTextStandsApartWithItsOwnQuotesAsTyped) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"Canoe sale", "\"Canoe sale\""},
      {"DEP9", "\"DEP9\""},
      {"O'Brien's tent", "\"O'Brien's tent\""},
      {"\"Big\" canoe", "\"Big\" canoe"},
      {"Canoe \"Big\"", "Canoe \"Big\""},
      {"Tent 7\" pole", "Tent 7\" pole"},
      {"\"", "\""},
      {"", "\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownAsTyped(c.typed), c.shown) << c.typed;
}

}  // namespace
