#include "common/TextFileMark.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Codepage.h"
#include "platform/base/DiskName.h"

namespace {

bool Begins(const std::string& text, std::string_view mark) { return std::string_view(text).substr(0, mark.size()) == mark; }

Outcome NotSingleBytes(const char* encoding) {
  return Outcome::Failed(std::string("it is saved as ") + encoding +
                         " text (it begins with that encoding's mark), which the program does not read: save it "
                         "again as plain text (UTF-8 or ANSI)");
}

// Where a text without a mark holds UTF-8 and where bytes that are none:
// the line of its first character of several UTF-8 bytes, and of its first
// byte that is no UTF-8 (0: none).
struct Utf8Lines {
  int firstUtf8 = 0;
  int firstOther = 0;
};

Utf8Lines FindUtf8(std::string_view text) {
  Utf8Lines found;
  char32_t cp = 0;
  int line = 1;
  for (std::size_t at = 0; at < text.size() && (found.firstUtf8 == 0 || found.firstOther == 0);) {
    const std::size_t length = Utf8CharAt(text, at, &cp);
    if (length == 0 && found.firstOther == 0) found.firstOther = line;
    if (length > 1 && found.firstUtf8 == 0) found.firstUtf8 = line;
    if (text[at] == '\n') ++line;
    at += length == 0 ? 1 : length;
  }
  return found;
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


// Refused when `text` begins with the mark of an encoding of no single
// bytes.
Outcome NoWideMark(const std::string& text) {
  using namespace std::string_view_literals;
  // UTF-32's little-endian mark begins with UTF-16's.
  if (Begins(text, "\x00\x00\xFE\xFF"sv) || Begins(text, "\xFF\xFE\x00\x00"sv)) return NotSingleBytes("UTF-32");
  if (Begins(text, "\xFE\xFF"sv) || Begins(text, "\xFF\xFE"sv)) return NotSingleBytes("UTF-16");
  return Outcome();
}

}  // namespace

Outcome TakeTextFileMark(std::string* text) {
  if (Outcome wide = NoWideMark(*text); !wide) return wide;
  if (Begins(*text, "\xEF\xBB\xBF")) return TakeUtf8(text, 3, "it is marked as UTF-8 text");
  const Utf8Lines found = FindUtf8(*text);
  if (found.firstUtf8 == 0) return Outcome();
  if (found.firstOther == 0) return TakeUtf8(text, 0, "it is saved as UTF-8 text (as text editors save it)");
  // Taken either way, one part of it would be read garbled, with no word.
  return Outcome::Failed("it holds UTF-8 text (on its line " + std::to_string(found.firstUtf8) +
                         ") and bytes that are no UTF-8 (on its line " + std::to_string(found.firstOther) +
                         ") together, so how it was saved cannot be told: save it again in a text editor as "
                         "UTF-8, or as ANSI (Windows-1252)");
}

Outcome TakePathFileText(std::string* text) {
  if (Outcome wide = NoWideMark(*text); !wide) return wide;
  if (!Begins(*text, "\xEF\xBB\xBF")) {
    *text = PathTextOf(*text);
    return Outcome();
  }
  std::string taken = *text;
  if (Outcome marked = TakeTextFileMark(&taken); !marked) return marked;
  std::string names;
  for (std::size_t at = 0; at < taken.size();) {
    std::size_t end = taken.find('\n', at);
    end = end == std::string::npos ? taken.size() : end + 1;
    const std::string_view line = std::string_view(taken).substr(at, end - at);
    names += FindUtf8(line).firstOther == 0 ? PathTextOf(line) : std::string(line);
    at = end;
  }
  *text = std::move(names);
  return Outcome();
}

std::string PathFileBytes(const std::string& text) { return DiskBytesOf(text); }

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
