#include "common/TextFileMark.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Codepage.h"

namespace {

bool Begins(const std::string& text, std::string_view mark) { return std::string_view(text).substr(0, mark.size()) == mark; }

Outcome NotSingleBytes(const char* encoding) {
  return Outcome::Failed(std::string("it is saved as ") + encoding +
                         " text (it begins with that encoding's mark), which the program does not read: save it "
                         "again as plain text (UTF-8 or ANSI)");
}

// The length of the UTF-8 character `text` holds at `at`, as the standard
// has it (no overlong form, no surrogate, nothing past U+10FFFF), its code
// point in `*point`; 0 when the bytes there are none.
std::size_t Utf8CharAt(std::string_view text, std::size_t at, char32_t* point) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length;
  char32_t cp;
  if (lead < 0x80) length = 1, cp = lead;
  else if (lead >= 0xC2 && lead <= 0xDF) length = 2, cp = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, cp = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, cp = lead & 0x07;
  else return 0;
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *point = cp;
  return length;
}

// Whether `text` is UTF-8 through and through and holds a character beyond
// ASCII: text a desktop editor saved.
bool IsUtf8BeyondAscii(std::string_view text) {
  bool beyond = false;
  char32_t cp = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8CharAt(text, at, &cp);
    if (length == 0) return false;
    beyond = beyond || length > 1;
    at += length;
  }
  return beyond;
}

// The text of UTF-8 `text` from `from` on, taken into the program's text;
// refused, naming the line, with `lead` ("it is marked as UTF-8 text")
// before the words, when a line holds bytes that are no UTF-8 or a
// character the code page cannot hold.
Outcome TakeUtf8(std::string* text, std::size_t from, const std::string& lead) {
  std::string taken;
  std::size_t at = from;
  for (int number = 1; at < text->size(); ++number) {
    std::size_t end = text->find('\n', at);
    end = end == std::string::npos ? text->size() : end + 1;
    const std::string_view line = std::string_view(*text).substr(at, end - at);
    char32_t cp = 0;
    for (std::size_t i = 0; i < line.size();) {
      const std::size_t length = Utf8CharAt(line, i, &cp);
      if (length == 0)
        return Outcome::Failed(lead + ", but its line " + std::to_string(number) + " holds bytes that are no UTF-8");
      if (UnicodeToCp1252(cp) < 0) {
        char named[16];
        std::snprintf(named, sizeof named, "U+%04X", static_cast<unsigned>(cp));
        return Outcome::Failed(lead + ", and its line " + std::to_string(number) + " holds the character " + named +
                               ", which the program's text (Windows-1252) cannot hold: write it otherwise or leave it "
                               "out, and save the file again");
      }
      i += length;
    }
    taken += Utf8ToCp1252(line);
    at = end;
  }
  *text = std::move(taken);
  return Outcome();
}

}  // namespace

Outcome TakeTextFileMark(std::string* text, UnmarkedText unmarked) {
  using namespace std::string_view_literals;
  // UTF-32's little-endian mark begins with UTF-16's.
  if (Begins(*text, "\x00\x00\xFE\xFF"sv) || Begins(*text, "\xFF\xFE\x00\x00"sv)) return NotSingleBytes("UTF-32");
  if (Begins(*text, "\xFE\xFF"sv) || Begins(*text, "\xFF\xFE"sv)) return NotSingleBytes("UTF-16");
  if (Begins(*text, "\xEF\xBB\xBF"sv)) return TakeUtf8(text, 3, "it is marked as UTF-8 text");
  if (unmarked == UnmarkedText::kUtf8WhenItIs && IsUtf8BeyondAscii(*text))
    return TakeUtf8(text, 0, "it is saved as UTF-8 text (as text editors save it)");
  return Outcome();
}

std::string TextFileBytes(const std::string& own) {
  std::string back = own;
  if (TakeTextFileMark(&back) && back == own) return own;
  return "\xEF\xBB\xBF" + Cp1252ToUtf8(own);
}

bool NextTextLine(const std::string& text, std::size_t* at, std::string* line) {
  line->clear();
  if (*at >= text.size()) return false;
  std::size_t end = text.find('\n', *at);
  const bool ended = end != std::string::npos;
  if (!ended) end = text.size();
  *line = text.substr(*at, end - *at);
  *at = ended ? end + 1 : end;
  if (ended && !line->empty() && line->back() == '\r') line->pop_back();
  line->resize(std::min(line->size(), line->find('\0')));
  return true;
}
