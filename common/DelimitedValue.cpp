#include "common/DelimitedValue.h"

namespace {

std::string Quoted(const std::string& value, char quote) {
  std::string s(1, quote);
  for (const char ch : value) {
    if (ch == quote) s += quote;
    s += ch;
  }
  s += quote;
  return s;
}

}  // namespace

std::string DelimitedValue(const std::string& value, bool qualified, char delimiter, const char* qualifier) {
  if (qualified && qualifier && qualifier[0]) return Quoted(value, qualifier[0]);
  for (const char ch : value)
    if (ch == delimiter || ch == '\r' || ch == '\n') return Quoted(value, '"');
  return value;
}
