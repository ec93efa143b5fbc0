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
       "it is marked as UTF-8 text, and its line 1 holds the character U+FEFF, which the program's text "
       "(Windows-1252) cannot hold: write it otherwise or leave it out, and save the file again"},
      {"UTF-8's mark over the program's own text", "\xEF\xBB\xBFUnit = 1\r\nPrompt = Contrase\xF1" "a:\r\n", "",
       "it is marked as UTF-8 text, but its line 2 holds bytes that are no UTF-8"},
      {"UTF-8's mark, an arrow on line 3", "\xEF\xBB\xBF" "a\nb\nc \xE2\x86\x92\n", "",
       "it is marked as UTF-8 text, and its line 3 holds the character U+2192, which the program's text "
       "(Windows-1252) cannot hold: write it otherwise or leave it out, and save the file again"},
      // Desktop editors save UTF-8 without a mark: bytes that are UTF-8
      // through and through, with a character beyond ASCII, are read so.
      {"no mark, UTF-8 as an editor saves it", "Unit = Soci\xC3\xA9t\xC3\xA9\r\nPrompt = 5 \xE2\x82\xAC\r\n",
       "Unit = Soci\xE9t\xE9\r\nPrompt = 5 \x80\r\n", ""},
      {"no mark, UTF-8 with an arrow on line 2", "Unit = Soci\xC3\xA9t\xC3\xA9\nNext \xE2\x86\x92\n", "",
       "it is saved as UTF-8 text (as text editors save it), and its line 2 holds the character U+2192, which the "
       "program's text (Windows-1252) cannot hold: write it otherwise or leave it out, and save the file again"},
      {"no mark, ASCII alone: the same either way", "Unit Type = 0\r\n", "Unit Type = 0\r\n", ""},
      // Without a mark, bytes beyond ASCII none of which is UTF-8 are the
      // program's own text; UTF-8 beside any byte that is none is refused.
      {"no mark, an overlong form is no UTF-8: Windows-1252 \"\xE0\x80\x85\" stays those letters",
       "Unit = \xE0\x80\x85\n", "Unit = \xE0\x80\x85\n", ""},
      {"no mark, a two-byte overlong form", "Unit = \xC0\xAF\n", "Unit = \xC0\xAF\n", ""},
      {"no mark, a surrogate is no UTF-8", "Unit = \xED\xA0\x80\n", "Unit = \xED\xA0\x80\n", ""},
      {"no mark, a character cut at the end is no UTF-8", "Unit = Soci\xC3", "Unit = Soci\xC3", ""},
      {"no mark, UTF-8 beside a Windows-1252 letter", "Address = C\xC3\xB4t\xC3\xA9\nNumber = 42\xF1\n", "",
       "it holds UTF-8 text (on its line 1) and bytes that are no UTF-8 (on its line 2) together, so how it was "
       "saved cannot be told: save it again in a text editor as UTF-8, or as ANSI (Windows-1252)"},
      {"no mark, Windows-1252 first, then UTF-8", "City = Qu\xE9" "bec\n\nUnit = Soci\xC3\xA9t\xC3\xA9\n", "",
       "it holds UTF-8 text (on its line 3) and bytes that are no UTF-8 (on its line 1) together, so how it was "
       "saved cannot be told: save it again in a text editor as UTF-8, or as ANSI (Windows-1252)"},
      {"no mark, UTF-8 beside an overlong form", "A = C\xC3\xB4t\xC3\xA9 \xE0\x80\x85\n", "",
       "it holds UTF-8 text (on its line 1) and bytes that are no UTF-8 (on its line 1) together, so how it was "
       "saved cannot be told: save it again in a text editor as UTF-8, or as ANSI (Windows-1252)"},
      {"no mark, UTF-8 beside a surrogate", "A = \xC3\xA9\nB = \xED\xB0\x80\n", "",
       "it holds UTF-8 text (on its line 1) and bytes that are no UTF-8 (on its line 2) together, so how it was "
       "saved cannot be told: save it again in a text editor as UTF-8, or as ANSI (Windows-1252)"},
      {"no mark, UTF-8 whose last character is cut", "A = \xC3\xA9\nB = \xE2\x82", "",
       "it holds UTF-8 text (on its line 1) and bytes that are no UTF-8 (on its line 2) together, so how it was "
       "saved cannot be told: save it again in a text editor as UTF-8, or as ANSI (Windows-1252)"},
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

// A file of the program's own that names files and folders keeps each name
// as the disk's bytes; an earlier version marked such a file as UTF-8 and
// wrote its names' bytes in UTF-8 once more, and an editor marks its own
// text: each reads back as the names it held.
TEST(TextFileMark, AFileOfNamesReadsBackTheNamesItHeld) {
  const struct {
    const char* what;
    std::string bytes;
    std::string text;
    const char* refused;  // or the words after the file's name
  } rows[] = {
      {"ASCII", "Folder = /data/fy2026\r\n", "Folder = /data/fy2026\r\n", ""},
      {"no mark: the disk's bytes", "Folder = /home/jos\xC3\xA9/fy2026\r\nProgram = /o/\xC3\x9C b\r\n",
       "Folder = /home/jos\xE9/fy2026\r\nProgram = /o/\xDC b\r\n", ""},
      {"no mark: a name an earlier version took in Windows-1252, carried whole", "Folder = /m/Stick \xDCmlaut\r\n",
       "Folder = /m/Stick \x81" "DCmlaut\r\n", ""},
      {"an earlier version's mark over its names in UTF-8 once more",
       "\xEF\xBB\xBF" "Folder = /tmp/Tr\xC3\x83\xC2\xA9sor\r\nProgram = /o/\xC3\x83\xC5\x93 b\r\n",
       "Folder = /tmp/Tr\xE9sor\r\nProgram = /o/\xDC b\r\n", ""},
      {"an editor's mark over a folder typed into it", "\xEF\xBB\xBF" "Folder = /tmp/Tr\xC3\xA9sor\r\n",
       "Folder = /tmp/Tr\xE9sor\r\n", ""},
      {"an editor's line below an earlier version's",
       "\xEF\xBB\xBF" "Folder = /tmp/Tr\xC3\x83\xC2\xA9sor\nFolder = /m/\xC3\x9C\n",
       "Folder = /tmp/Tr\xE9sor\nFolder = /m/\xDC\n", ""},
      {"no mark: the last version's list, UTF-8 lines and a folder typed in Windows-1252",
       "Program Folder = /t/Kasse \xC3\x9Cmlaut\r\nData Folder\t= 2025//m/Stick \xDCmlaut/fy2025\r\n",
       "Program Folder = /t/Kasse \xDCmlaut\r\nData Folder\t= 2025//m/Stick \x81" "DCmlaut/fy2025\r\n", ""},
      // The byte that carries the others is itself carried: what follows it
      // is never read as a byte it carries.
      {"no mark: the byte 0x81 before two hexadecimal digits", "Folder = /m/\x81" "AB\r\n",
       "Folder = /m/\x81" "81AB\r\n", ""},
      {"a mark over the character U+0081 before two hexadecimal digits", "\xEF\xBB\xBF" "Folder = /m/\xC2\x81" "AB\r\n",
       "", "it is marked as UTF-8 text, and its line 1 holds the character U+0081, which the program's text "
           "(Windows-1252) cannot hold"},
      {"a mark over bytes that are no UTF-8", "\xEF\xBB\xBF" "Folder = /m/\xDC\r\n", "",
       "it is marked as UTF-8 text, but its line 1 holds bytes that are no UTF-8"},
      {"UTF-16", std::string("\xFF\xFE" "F\0", 4), "", "it is saved as UTF-16 text"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::string text = r.bytes;
    const Outcome taken = TakePathFileText(&text);
    EXPECT_EQ(static_cast<bool>(taken), *r.refused == '\0');
    EXPECT_EQ(taken.Text().rfind(r.refused, 0), 0u) << taken.Text();
    EXPECT_EQ(text, *r.refused == '\0' ? r.text : r.bytes);
  }
  // What this version writes reads back the same: a name the program
  // cannot show as the bytes it was read as, and a folder really named
  // "\xC3\xA9" (which an editor's mark would make "\xE9") without a mark.
  for (const std::string& names : {std::string("Folder = /tmp/Tr\xE9sor\r\n"), std::string("Folder = /m/\x81" "DC\n"),
                                   std::string("Folder = /m/\xC3\xA9\n"), std::string("Folder = \xEF\xBB\xBF\n")}) {
    std::string back = PathFileBytes(names);
    EXPECT_NE(back.rfind("\xEF\xBB\xBF", 0), 0u);
    ASSERT_TRUE(TakePathFileText(&back));
    EXPECT_EQ(back, names);
  }
}

// What the program writes of its own text reads back whole, by either
// reading: as it is where that reads it so, else marked as UTF-8 (text
// whose bytes happen to be UTF-8: "\xC3\xA9" is "Ã©" here and "é" in UTF-8).
TEST(TextFileMark, TheProgramsOwnTextIsWrittenSoThatItReadsBack) {
  const struct {
    const char* what;
    std::string own;
    bool marked;
  } rows[] = {
      {"ASCII", "Unit Type = 0\r\n", false},
      {"beyond ASCII, no UTF-8", "City = Qu\xE9" "bec\r\n", false},
      {"bytes that happen to be UTF-8", "Info1 = JOS\xC9\x92S TROOP\r\nCity = \xC3\xA9\r\n", true},
      {"some bytes that happen to be UTF-8, beside others", "Info1 = \xC3\xA9\r\nCity = Qu\xE9" "bec\r\n", true},
      {"a start that reads as UTF-8's mark", "\xEF\xBB\xBFUnit\r\n", true},
      {"a start that reads as UTF-16's mark", "\xFF\xFEUnit\r\n", true},
      {"every byte but the line's end", [] {
         std::string all;
         for (int b = 1; b < 256; ++b)
           if (b != '\n') all += static_cast<char>(b);
         return all + "\n";
       }(),
       false},
      {"empty", "", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string bytes = TextFileBytes(r.own);
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0 && bytes != r.own, r.marked);
    std::string back = bytes;
    EXPECT_TRUE(TakeTextFileMark(&back));
    EXPECT_EQ(back, r.own);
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
