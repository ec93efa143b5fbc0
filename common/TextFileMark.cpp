#include "common/TextFileMark.h"

#include <algorithm>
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

}  // namespace

Outcome TakeTextFileMark(std::string* text) {
  using namespace std::string_view_literals;
  // UTF-32's little-endian mark begins with UTF-16's.
  if (Begins(*text, "\x00\x00\xFE\xFF"sv) || Begins(*text, "\xFF\xFE\x00\x00"sv)) return NotSingleBytes("UTF-32");
  if (Begins(*text, "\xFE\xFF"sv) || Begins(*text, "\xFF\xFE"sv)) return NotSingleBytes("UTF-16");
  if (!Begins(*text, "\xEF\xBB\xBF"sv)) return Outcome();
  std::string taken;
  std::size_t at = 3;
  for (int number = 1; at < text->size(); ++number) {
    std::size_t end = text->find('\n', at);
    end = end == std::string::npos ? text->size() : end + 1;
    const std::string_view line = std::string_view(*text).substr(at, end - at);
    // Every character of the line kept, or the line refused: one that
    // comes back otherwise was no UTF-8, or has no place in the code page.
    const std::string own = Utf8ToCp1252(line);
    if (Cp1252ToUtf8(own) != line)
      return Outcome::Failed("it is marked as UTF-8 text, but its line " + std::to_string(number) +
                             " holds bytes that are no UTF-8 or a character the program's text cannot hold");
    taken += own;
    at = end;
  }
  *text = std::move(taken);
  return Outcome();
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
