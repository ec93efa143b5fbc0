/*
 * Writes one value of delimited text and splits a line back into values, scanning it once with a
 * flag for being inside double quotes.
 */
#include "common/DelimitedValue.h"

namespace {

constexpr char kQuote = '"';

std::string Quoted(const std::string& value, char quote) {
  std::string s(1, quote);
  for (const char ch : value) {
    if (ch == quote) s += quote;
    s += ch;
  }
  s += quote;
  return s;
}

// A value written bare would be read back otherwise: it would end at its
// delimiter or line break, or be taken for a quoted one.
bool NeedsQuotes(const std::string& value, char delimiter) {
  if (!value.empty() && value[0] == kQuote) return true;
  for (const char ch : value)
    if (ch == delimiter || ch == '\r' || ch == '\n') return true;
  return false;
}

}  // namespace

std::string DelimitedValue(const std::string& value, bool qualified, char delimiter, const char* qualifier) {
  if (qualified && qualifier && qualifier[0]) return Quoted(value, qualifier[0]);
  return NeedsQuotes(value, delimiter) ? Quoted(value, kQuote) : value;
}

std::vector<std::string> DelimitedValues(const std::string& line, char delimiter) {
  // Starting with one empty value makes an empty line give one value, and a delimiter at the end
  // give an empty last one.
  std::vector<std::string> values(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    std::string& value = values.back();
    if (quoted) {
      if (ch != kQuote) {
        value += ch;
      } else if (i + 1 < line.size() && line[i + 1] == kQuote) {
        // Inside quotes, "a""b" reads as a"b: the pair adds one quote, and the extra step of i
        // keeps the second from closing the value.
        value += kQuote;
        ++i;
      } else {
        quoted = false;
      }
    } else if (ch == delimiter) {
      values.emplace_back();
    } else if (ch == kQuote && value.empty() && (i == 0 || line[i - 1] == delimiter)) {
      // A quote further in, as in a"b, is plain text.
      quoted = true;
    } else {
      value += ch;
    }
  }
  return values;
}
