/*
 * Tests text byte by byte for control characters and spells them as visible escapes, so that a
 * refusal can quote such a text without breaking its own line.
 */
#include "platform/base/ControlCharacters.h"

#include <cstdio>

namespace {

bool IsControl(char c) {
  // Where char is signed, a byte such as 0xE9 is negative and would count as below 0x20 without
  // this cast.
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

}  // namespace

bool HoldsControlCharacter(std::string_view text) {
  for (char c : text)
    if (IsControl(c)) return true;
  return false;
}

std::string ControlCharactersShown(std::string_view text) {
  std::string shown;
  for (char c : text) {
    if (!IsControl(c)) {
      shown += c;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      shown += hex;
    }
  }
  return shown;
}

std::string ControlCharacterRefusal(const std::string& what, std::string_view text) {
  return what + " \"" + ControlCharactersShown(text) + "\" holds a line break or another control character";
}
