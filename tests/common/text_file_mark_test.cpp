// What a text editor may put before the first line of a text file the
// treasurer saved, read as it is by every reader of such a file: one rule,
// as a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TextFileMark.h"

namespace {

TEST(TextFileMark, AMarkNoEditorShowsIsReadAsWhatItIs) {
  const struct {
    const char* what;
    std::string bytes;
    std::string text;     // as the readers take it
    std::string refused;  // or the words after the file's name
  } rows[] = {
      {"no mark: the program's own text", "Unit Type = 0\r\nPrompt = Contrase\xF1" "a:\r\n",
       "Unit Type = 0\r\nPrompt = Contrase\xF1" "a:\r\n", ""},
      {"no mark, empty", "", "", ""},
      {"UTF-8's mark, taken off", "\xEF\xBB\xBFUnit Type = 0\r\n", "Unit Type = 0\r\n", ""},
      {"UTF-8's mark alone", "\xEF\xBB\xBF", "", ""},
      {"UTF-8's mark: the text after it is UTF-8",
       "\xEF\xBB\xBFPrompt = Contrase\xC3\xB1" "a \xE2\x82\xAC\n", "Prompt = Contrase\xF1" "a \x80\n", ""},
      {"UTF-8's mark twice: the second is a character no code page cell holds", "\xEF\xBB\xBF\xEF\xBB\xBFUnit\n", "",
       "it is marked as UTF-8 text, but its line 1 holds bytes that are no UTF-8 or a character the program's text "
       "cannot hold"},
      {"UTF-8's mark over the program's own text", "\xEF\xBB\xBFUnit = 1\r\nPrompt = Contrase\xF1" "a:\r\n", "",
       "it is marked as UTF-8 text, but its line 2 holds bytes that are no UTF-8 or a character the program's text "
       "cannot hold"},
      {"UTF-8's mark, an arrow on line 3", "\xEF\xBB\xBF" "a\nb\nc \xE2\x86\x92\n", "",
       "it is marked as UTF-8 text, but its line 3 holds bytes that are no UTF-8 or a character the program's text "
       "cannot hold"},
      {"part of UTF-8's mark is no mark", "\xEF\xBBUnit\n", "\xEF\xBBUnit\n", ""},
      {"UTF-16, little end first", std::string("\xFF\xFEU\0n\0", 6), "",
       "it is saved as UTF-16 text (it begins with that encoding's mark), which the program does not read: save it "
       "again as plain text (UTF-8 or ANSI)"},
      {"UTF-16, big end first", std::string("\xFE\xFF\0U\0n", 6), "",
       "it is saved as UTF-16 text (it begins with that encoding's mark), which the program does not read: save it "
       "again as plain text (UTF-8 or ANSI)"},
      {"UTF-32, little end first", std::string("\xFF\xFE\0\0U\0\0\0", 8), "",
       "it is saved as UTF-32 text (it begins with that encoding's mark), which the program does not read: save it "
       "again as plain text (UTF-8 or ANSI)"},
      {"UTF-32, big end first", std::string("\0\0\xFE\xFF\0\0\0U", 8), "",
       "it is saved as UTF-32 text (it begins with that encoding's mark), which the program does not read: save it "
       "again as plain text (UTF-8 or ANSI)"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::string text = r.bytes;
    const Outcome taken = TakeTextFileMark(&text);
    EXPECT_EQ(taken.Text(), r.refused);
    EXPECT_EQ(static_cast<bool>(taken), r.refused.empty());
    EXPECT_EQ(text, r.refused.empty() ? r.text : r.bytes);
  }
}

// The lines of a text held whole, as a line is read from a file: whole,
// without LF or CR LF, its text ended at a NUL byte, a last one without
// its end counted.
TEST(TextFileMark, TheLinesOfATextAreReadAsFromAFile) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } rows[] = {
      {"", {}},
      {"a\r\nb\n", {"a", "b"}},
      {"a\n\r\n\nb", {"a", "", "", "b"}},
      {"a\r", {"a\r"}},
      {"a\r\r\n", {"a\r"}},
      {std::string("a\0b\nc", 5), {"a", "c"}},
      {std::string(5000, 'x') + "\n", {std::string(5000, 'x')}},
  };
  for (const auto& r : rows) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t at = 0; NextTextLine(r.text, &at, &line);) lines.push_back(line);
    EXPECT_EQ(lines, r.lines) << r.text;
  }
}

}  // namespace
