/*
 * Turns data, widths and rule types into the brace codes that RptParser reads back. A negative
 * width becomes 0, since a minus sign inside a group is read as a thin rule.
 */
#include "reports/RptMarkup.h"

#include <cstdio>

std::string RptEscape(std::string_view data) {
  std::string text;
  text.reserve(data.size());
  for (char ch : data) {
    text += ch;
    if (ch == '{') text += '{';
  }
  return text;
}

std::size_t RptEscapedPiece(std::string_view escaped, std::size_t room) {
  std::size_t length = 0;
  while (length < escaped.size()) {
    // An escaped pair counts as 2 and is taken whole or left: "ab{{c" with room 3 gives 2, not
    // half a pair.
    const std::size_t step = escaped[length] == '{' && length + 1 < escaped.size() ? 2 : 1;
    if (length + step > room) break;
    length += step;
  }
  return length;
}

std::string RptFontCode(int font) { return "{F" + std::to_string(font) + "}"; }

std::string RptCell(int width, std::string_view data, char align) {
  std::string code = "{" + std::to_string(width < 0 ? 0 : width);
  if (align == 'r' || align == 'c') code += align;
  return code + "}" + RptEscape(data);
}

std::string RptRuleCode(int width, int ruleType) {
  static const char kRules[] = "=-.:";
  // A type outside 0-3 falls back to the thin rule.
  const char rule = ruleType >= 0 && ruleType <= 3 ? kRules[ruleType] : '-';
  return "{" + std::to_string(width < 0 ? 0 : width) + rule + "}";
}

std::string RptAbsolute(double x, double y) {
  char text[64];
  std::snprintf(text, sizeof text, "{+%f,%f}", x, y);
  return text;
}
