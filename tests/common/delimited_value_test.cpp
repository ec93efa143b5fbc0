// The one rule every export follows for a value of a delimited line, and
// the reader that takes the line back apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
      {"torn\rflap", false, '\t', "", "\"torn\rflap\""},
      {"torn\nflap", true, ',', "", "\"torn\nflap\""},
      // A value beginning with a double quote would be read as a quoted
      // one: it goes between double quotes too.
      {"\"Big\" Jim", false, '\t', "", "\"\"\"Big\"\" Jim\""},
      {"\"", true, ',', nullptr, "\"\"\"\""},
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

// Every value written without a qualifier, or with the double quote, is
// read back as it was, whatever it holds, on either delimiter.
TEST(DelimitedValue, AWrittenLineReadsBackValueForValue) {
  const std::vector<std::string> values = {
      "",        "Pack\tTarp", "Smith, John", "7\" tent",    "\"Big\" Jim", "\"",      "\"\"",
      "a\"\"b",  "torn\rflap", "torn\nflap",  "torn\r\nflap", " lead",      "trail ", "\t,\",\r\n",
  };
  for (const char delimiter : {'\t', ',', ';'})
    for (const char* qualifier : {"", "\""}) {
      SCOPED_TRACE(std::string("delimiter ") + delimiter + " qualifier " + qualifier);
      std::string line;
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line += delimiter;
        line += DelimitedValue(values[i], i % 2 == 0, delimiter, qualifier);
      }
      EXPECT_EQ(DelimitedValues(line, delimiter), values);
    }
}

// What no writer of ours gives is still read without losing a byte: a
// quote inside a bare value, text after a closing quote, a quote never
// closed.
TEST(DelimitedValue, ALineNoExportWroteIsReadAsItStands) {
  const struct {
    const char* line;
    std::vector<std::string> values;
  } cases[] = {
      {"", {""}},
      {"\t", {"", ""}},
      {"a\tb\t", {"a", "b", ""}},
      {"5\" ruler\tx", {"5\" ruler", "x"}},
      {"\"Pack\" Tarp\tx", {"Pack Tarp", "x"}},
      {"\"open\tto the end", {"open\tto the end"}},
      {"\"\"\"\tx", {"\"\tx"}},
      {"a\t\"\"\t\"b\"\"\"", {"a", "", "b\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(DelimitedValues(c.line, '\t'), c.values);
  }
}

}  // namespace
