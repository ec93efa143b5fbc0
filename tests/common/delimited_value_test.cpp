// The one rule every export follows for a value of a delimited line.
#include <gtest/gtest.h>

#include "common/DelimitedValue.h"

namespace {

TEST(DelimitedValue, AValueNeverShiftsTheFieldsOfItsLine) {
  const struct {
    const char* value;
    bool qualified;
    char delimiter;
    const char* qualifier;
    const char* written;
  } cases[] = {
      // Text between a qualifier: the qualifier inside doubled, whatever
      // else the value holds.
      {"Smith, John", true, ',', "\"", "\"Smith, John\""},
      {"7\" tent", true, ',', "\"", "\"7\"\" tent\""},
      {"it's", true, ',', "'", "'it''s'"},
      {"", true, ',', "\"", "\"\""},
      // Without a qualifier, or a field that takes none (numbers, dates),
      // a value holding the delimiter or a line break goes between double
      // quotes, its own double quotes doubled.
      {"Smith, John", true, ',', "", "\"Smith, John\""},
      {"Smith, John", true, ',', nullptr, "\"Smith, John\""},
      {"Say \"hi\", ok", false, ',', "'", "\"Say \"\"hi\"\", ok\""},
      {"a\tb", true, '\t', "", "\"a\tb\""},
      {"torn\r\nflap", false, ';', "", "\"torn\r\nflap\""},
      // Any other value stays as it is.
      {"Smith, John", false, '\t', "", "Smith, John"},
      {"5\" ruler", true, ',', "", "5\" ruler"},
      {"1,234.00", false, ';', "\"", "1,234.00"},
      {"", false, ',', "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DelimitedValue(c.value, c.qualified, c.delimiter, c.qualifier), c.written);
  }
}

}  // namespace
