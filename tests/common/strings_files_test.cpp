/*
 * Checks the program's shared text, address, file and disk-space helpers, mostly by running tables
 * of inputs against the exact bytes expected back. The file tests work on real files inside a
 * temporary folder of their own. Two tests replace a system query with a lambda that reads the
 * test's local variables, so the query has to be put back with nullptr before those variables go.
 * Where a message box is due, its expectation is queued before the call that raises it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CommonTestUtil.h"
#include "common/Address.h"
#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/StrUtil.h"
#include "platform/base/Collections.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"

TEST(Text, InPlaceFunctions) {
  char t[64];
  std::strcpy(t, "  ab \t");
  // Mode 2 cuts only the end, the tab as well as the space; mode 1 then cuts the start.
  TrimString(t, 2);
  EXPECT_STREQ(t, "  ab");
  TrimString(t, 1);
  EXPECT_STREQ(t, "ab");
  std::strcpy(t, "abcde");
  // The width counts the terminator: 8 leaves room for 7 characters, so "abcde" gains two dots. A
  // width below the present length, 3 here, leaves the text uncut.
  PadString(t, 8, '.');
  EXPECT_STREQ(t, "abcde..");
  PadString(t, 3, '.');
  EXPECT_STREQ(t, "abcde..");

  // A letter following anything that is not a letter is raised, even after a digit or an
  // apostrophe, and the others are lowered. The accented letters are single Windows-1252 bytes.
  // Their literals are split because the C of "COLE" would otherwise be read as one more hex digit
  // of the escape.
  const std::pair<const char*, const char*> words[] = {
      {"o'brien", "O'Brien"}, {"mc donald", "Mc Donald"}, {"3rd street", "3Rd Street"}, {"JOHN-PAUL", "John-Paul"},
      {"\xE9ric d'\xC9" "COLE", "\xC9ric D'\xC9" "cole"}};
  for (const auto& w : words) {
    std::strcpy(t, w.first);
    CapitalizeWords(t);
    EXPECT_STREQ(t, w.second);
  }
  std::strcpy(t, "a-b-c");
  StripChars(t, "-");
  EXPECT_STREQ(t, "abc");
  ReplaceChars(t, "b", 'x');
  EXPECT_STREQ(t, "axc");
  // The text from the given position on gives way to the new text rather than moving right: "axc"
  // becomes "aZZ". A position past the end, such as 9 below, appends.
  InsertString("ZZ", 1, t);
  EXPECT_STREQ(t, "aZZ");
  InsertString("!", 9, t);
  EXPECT_STREQ(t, "aZZ!");
  // The start counts from 0 and a length running past the end stops there, so 4 and 10 give "ef".
  CopySubstring("abcdef", 4, 10, t);
  EXPECT_STREQ(t, "ef");
  int where = 0;
  const int values[] = {4, 8, 15};
  EXPECT_TRUE(FindInArray(values, 3, 15, &where));
  EXPECT_EQ(where, 2);
  // The index still holds 2 from the search before, so the -1 shows that a failed search writes it
  // too.
  EXPECT_FALSE(FindInArray(values, 3, 16, &where));
  EXPECT_EQ(where, -1);
}

TEST(Text, WrapAndSplit) {
  // A word longer than the width is cut at the width, a line breaks at the last blank that fits,
  // and a newline in the text is kept while a tab turns into a blank.
  const struct {
    const char* text;
    int width;
    const char* wrapped;
  } cases[] = {
      {"aaaaaaaaaabbbbbbbbbbccccc", 10, "aaaaaaaaaa\nbbbbbbbbbb\nccccc"},
      {"the quick brown fox", 10, "the quick\nbrown fox"},
      {"one\ntwo\tthree", 20, "one\ntwo three"},
  };
  for (const auto& c : cases) {
    char* w = WrapText(c.text, c.width);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w, c.wrapped) << c.text;
    // The wrapped text is allocated for the caller, who releases it with free.
    std::free(w);
  }
  char rows[4][6];
  // With a last argument of 0 empty fields are skipped, so the three fields are "ab", "cdefghij"
  // and "k", and the second is cut to the 5 characters a 6-byte row can hold. With 1, as below,
  // the empty field takes a row of its own. Fields beyond the number of rows are dropped and not
  // counted.
  EXPECT_EQ(SplitFields(4, 6, "ab,,cdefghij;k", &rows[0][0], ",;", 0), 3);
  EXPECT_STREQ(rows[1], "cdefg");
  EXPECT_EQ(SplitFields(4, 6, "ab,,cd", &rows[0][0], ",", 1), 3);
  EXPECT_STREQ(rows[1], "");
  EXPECT_EQ(SplitFields(2, 6, "a,b,c", &rows[0][0], ",", 0), 2);
}

TEST(Text, CharacterSets) {
  EXPECT_TRUE(IsDigitsText("0123", false));
  EXPECT_FALSE(IsDigitsText("-12", false));
  EXPECT_TRUE(IsDigitsText("-12", true));
  EXPECT_TRUE(AllCharsInSet("", "", false, false));
  // 'q' is not in the set, so the yes comes from the last flag.
  EXPECT_TRUE(IsCharInSet('q', "/", false, true));
  // Dashes go only from the start and slashes only from the end, so the slash inside the date
  // stays.
  EXPECT_EQ(TrimCharSets("--12/05//", "-", "/"), "12/05");
  EXPECT_EQ(FilterChars(" 12/05/03 ", "/", false), "120503");
  EXPECT_EQ(FindCharIndex('/', "12/05"), 2);
  EXPECT_EQ(IntToCString(-42), "-42");
}

TEST(Text, TrimCharsCutsEachEndsOwnSet) {
  struct Case {
    const char* text;
    const char* leading;
    const char* trailing;
    const char* trimmed;
  } cases[] = {
      {" \tkey = v \r", " \t", " \t\r", "key = v"},
      {" \tkey = v \r", " \t", " \t", "key = v \r"},  // a CR the set leaves is kept
      {"\r x\r", " \t\r", "", "x\r"},                   // an empty set trims nothing
      {"  ", " ", " ", ""},
      {"", " \t", " \t", ""},
      {"a b", " ", " ", "a b"},  // blanks inside stay
  };
  // Trimming stops at the first character outside the set: in the second case the kept return also
  // shields the space before it.
  for (const Case& c : cases) EXPECT_EQ(TrimChars(c.text, c.leading, c.trailing), c.trimmed) << c.text;
  // A NUL inside the text is no member of any set.
  EXPECT_EQ(TrimChars(std::string("\0a\0", 3), " ", " "), std::string("\0a\0", 3));
}

// The readers of "key = value" lines share these: the settings and the unit
// file trim spaces and tabs, the journals and manifests also a line's
// closing carriage return, but never one at its start.
TEST(Text, BlanksAndALinesClosingReturnAreTrimmed) {
  EXPECT_STREQ(kBlanks, " \t");
  EXPECT_STREQ(kBlanksAndReturn, " \t\r");
  const struct {
    const char* text;
    const char* blanks;  // TrimBlanks
    const char* line;    // TrimLineBlanks
  } cases[] = {
      {" \tkey = v \t", "key = v", "key = v"},
      {"key = v \r", "key = v \r", "key = v"},
      {"\r key\r \t", "\r key\r", "\r key"},
      {"\t\r", "\r", ""},
      {"a \r b", "a \r b", "a \r b"},
      {"", "", ""},
  };
  // In "\t\r" the tab goes as a leading blank either way; what is left is a lone return, which
  // only the line form removes.
  for (const auto& c : cases) {
    EXPECT_EQ(TrimBlanks(c.text), c.blanks) << c.text;
    EXPECT_EQ(TrimLineBlanks(c.text), c.line) << c.text;
  }
}

TEST(Text, EndsWithNoCaseComparesTheTailWithoutCase) {
  struct Case {
    const char* text;
    const char* tail;
    bool ends;
  } cases[] = {
      {"ACCT08.DAT", ".dat", true}, {"acct08.dat", ".DAT", true}, {"acct08.dat.bak", ".dat", false},
      {".dat", ".dat", true},       {"dat", ".dat", false},       {"x", "", true},
  };
  // A tail longer than the text, ".dat" against "dat", has to answer no without looking before the
  // text's start, and an empty tail ends any text.
  for (const Case& c : cases) EXPECT_EQ(EndsWithNoCase(c.text, c.tail), c.ends) << c.text << " " << c.tail;
}

TEST(Address, SplitCityStateZip) {
  const struct {
    const char* line;
    const char* city;
    const char* state;
    const char* zip;
    bool split;
  } cases[] = {
      {"Springfield, IL 62701", "Springfield", "IL", "62701", true},
      {"Boise Idaho 83702-1234", "Boise", "ID", "83702-1234", true},
      {"Hagatna Guam 96910", "Hagatna", "GU", "96910", true},
      {"Charleston, West Virginia", "Charleston", "WV", "", true},
      {"Richmond Virginia", "Richmond", "VA", "", true},
      {"Erie Pennsylvania 16501", "Erie", "PA", "16501", true},
      {"Erie Pennysluania 16501", "Erie Pennysluania", "", "16501", true},
      {"Pago Pago American Samoa", "Pago Pago", "AS", "", true},
      {"San Juan, Puerta Rico", "San Juan", "PR", "", true},
      {"Springfield", "", "", "", false},
      {"Idaho", "", "", "", false},
      {"Dover DE 1990", "", "", "", false},
  };
  // State names become their two-letter codes, and the misspelled "Puerta Rico" is still
  // recognised. An unrecognised state stays in the city, but the zip is taken off all the same. A
  // line with neither state nor zip, with nothing before the state, or with a four-digit zip is
  // not split.
  for (const auto& c : cases) {
    char line[64], city[64], state[3], zip[11];
    std::strcpy(line, c.line);
    SplitCityStateZip(line, city, state, zip);
    EXPECT_STREQ(city, c.city) << c.line;
    EXPECT_STREQ(state, c.state) << c.line;
    EXPECT_STREQ(zip, c.zip) << c.line;
    // A line that was split is left empty, while one that was not keeps its text, which is how a
    // caller can tell the two apart.
    EXPECT_STREQ(line, c.split ? "" : c.line) << c.line;
  }
}

TEST(Address, CityLineFitsTheWidth) {
  const struct {
    int width;
    const char* line;
  } cases[] = {
      {40, "Springfield, IL 62701-1234"}, {22, "Springfield, IL 62701"}, {21, "Springfield IL 62701"},
      {18, "Springfi IL 62701"},          {17, "Springfield"},          {6, "Sprin"},
  };
  // The width includes the terminator. The full line has 26 characters; at 22 the zip loses its
  // last four digits, leaving 21, at 21 the comma goes, leaving 20, and at 18 the city is cut to 8
  // letters. At 17 state and zip are given up for the whole city, which is itself cut only when it
  // does not fit.
  for (const auto& c : cases) {
    char out[64];
    FormatCityLine("Springfield", "IL", "62701-1234", c.width, out);
    EXPECT_STREQ(out, c.line) << c.width;
  }
  char out[64];
  FormatCityLine("", "", "", 20, out);
  EXPECT_STREQ(out, "");
  // Without a city no comma or blank is left in front of the state.
  FormatCityLine("", "IL", "62701", 20, out);
  EXPECT_STREQ(out, "IL 62701");
}

TEST(Files, PathsAreJoinedAndFoundWhateverTheCase) {
  const struct {
    const char* folder;
    const char* name;
    const char* joined;
  } cases[] = {{"/data", "fy2004", "/data/fy2004"},
               {"/data/", "fy2004", "/data/fy2004"},
               {"C:\\OLD\\DATA", "acct404.dat", "C:/OLD/DATA/acct404.dat"},
               {"", "acct404.dat", "acct404.dat"},
               {"/data", "/abs/file", "/abs/file"},
               {"/", "x", "/x"}};
  // Backslashes become slashes, an absolute name replaces the folder, and an empty folder adds no
  // slash that would make the name absolute.
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.joined);
  char small[8];
  // The joined path needs 13 bytes with its terminator. It is refused with 0 and an empty result,
  // since a cut path could name another file.
  EXPECT_EQ(JoinPath(small, sizeof small, "/data", "fy2004"), 0);
  EXPECT_STREQ(small, "");

  TempFolder dir;
  ASSERT_TRUE(MakeFolders(dir / "FY2004/Reports", false).IsOpen());
  ASSERT_TRUE(MakeFolders(dir / "FY2004/Reports", false).IsOpen());  // all there: nothing to do
  EXPECT_TRUE(std::filesystem::is_directory(dir / "FY2004/Reports"));
}

// A folder path is made each folder in the one above it, through its
// owner: a look that does not answer refuses, never taken for a folder not
// there, and a link on the way is never followed.
TEST(Files, FoldersAreMadeOnlyWhereALookSaysNotThere) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "outside");
  std::filesystem::create_symlink(dir / "outside", dir / "away");
  // The hook's answer is the error the look fails with; 0 lets the look go ahead.
  SetLookFailureHook([&](const std::string& looked) { return looked == dir / "unseen" ? EACCES : 0; });
  const OwnedFolder unseen = MakeFolders(dir / "unseen/sub", false);
  EXPECT_FALSE(unseen.IsOpen());
  EXPECT_EQ(unseen.Opened().error, EACCES);
  SetLookFailureHook(nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir / "unseen"));
  EXPECT_FALSE(MakeFolders(dir / "away/sub", false).IsOpen());
  // Checked in the link's target as well, since a refusal alone would not show that nothing had
  // been made there.
  EXPECT_FALSE(std::filesystem::exists(dir / "outside/sub"));
}

TEST(Files, FileErrorTextsAndAnEmptiedFile) {
  TempFolder dir;
  SetFileErrorText("file_name", 24);
  // The message starts with the name given in the call before, so the order of the two matters. An
  // unknown number gets a fixed text with no name.
  EXPECT_STREQ(GetFileErrorMessage(1), "file_name: Invalid function (or program) parameter(s)");
  // The file does not exist yet, so emptying it also creates it.
  EmptyFile((dir / "empty.txt").c_str());
  EXPECT_EQ(std::filesystem::file_size(dir / "empty.txt"), 0u);
  EXPECT_STREQ(GetFileErrorMessage(99), "Unknown error number, no error message found");

  SetFileErrorText(std::string(200, 's').c_str(), 10);
  // The whole text is held to 128 characters, and the cut falls on the long name so that the
  // reason stays readable.
  EXPECT_EQ(std::strlen(LastFileErrorText), 128u);
  EXPECT_NE(std::string(LastFileErrorText).find(": Could not open file"), std::string::npos);
}

// A message names the file a descriptor stands for, links resolved; a
// closed descriptor names none.
TEST(Files, TheFileOfADescriptor) {
  TempFolder dir;
  WriteBytes(dir / "acct.dat", "x");
  const std::string path = dir / "acct.dat";
  // The temporary folder may itself lie behind a link, so the expected path is resolved too.
  // realpath allocates it, hence the free below.
  char* resolved = ::realpath(path.c_str(), nullptr);
  ASSERT_NE(resolved, nullptr);
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(PathOfDescriptor(fd), resolved);
  ::close(fd);
  std::free(resolved);
  // Nothing may be opened between the close and this check, or the same number could stand for
  // another file.
  EXPECT_EQ(PathOfDescriptor(fd), "");
  EXPECT_EQ(PathOfDescriptor(-1), "");
}

TEST(Files, AtomicRewriteReplacesTheWholeFile) {
  TempFolder dir;
  WriteBytes(dir / "config4.sl", "old contents that are longer");
  // The new text is shorter than the old, so any bytes left over from the old contents would show.
  ASSERT_EQ(WriteFileWhole(OwnedFolder::Open(dir.path()), "config4.sl", "new", 3), 0);
  EXPECT_EQ(ReadBytes(dir / "config4.sl"), "new");
  EXPECT_EQ(WriteFileWhole(OwnedFolder::Open(dir / "no/such"), "config4.sl", "new", 3), 7);
}

TEST(Disk, FreeSpaceCheck) {
  unsigned long long freeBytes = 0;
  // The lambda reads freeBytes by reference, so each assignment below changes the answer without
  // installing it again.
  SetFreeSpaceQuery([&](const char*, unsigned long long* out) {
    *out = freeBytes;
    return true;
  });
  freeBytes = 5000;
  automation::ExpectMessageBox("Information", "You're low on disk space (        5000 bytes left).", IDOK);
  // 5000 bytes cover the 72 asked for but count as low: the user is told and the check still
  // passes. 50 bytes fail it, and 1u << 30 pass without a message.
  EXPECT_TRUE(CheckDiskSpace("/data/fy2004", 72));
  freeBytes = 50;
  automation::ExpectMessageBox("Error", "Not enough disk space for operation.", IDOK);
  EXPECT_FALSE(CheckDiskSpace("/data/fy2004", 72));
  freeBytes = 1u << 30;
  EXPECT_TRUE(CheckDiskSpace("/data/fy2004", 72));
  // A volume that cannot tell is not checked any more; one whose disk
  // went (a stick pulled) is checked again once it answers.
  const struct {
    int error;
    bool checkedAgain;
  } answers[] = {{ENOSYS, false}, {EIO, false}, {ENOTCONN, true}, {ECONNABORTED, true}, {ESTALE, true}};
  for (const auto& a : answers) {
    SCOPED_TRACE(std::strerror(a.error));
    int asked = 0;
    // Installing a query also clears what was remembered about the volume; otherwise the row after
    // ENOSYS would never be asked, although the path is the same.
    SetFreeSpaceQuery([&](const char*, unsigned long long* out) {
      if (asked++ == 0) {
        errno = a.error;
        return false;
      }
      *out = 50;
      return true;
    });
    // A query that fails is no refusal: the operation may go on. The second call shows whether the
    // volume is asked again, and then finds only 50 bytes.
    EXPECT_TRUE(CheckDiskSpace("/data/fy2004", 72));
    if (a.checkedAgain) automation::ExpectMessageBox("Error", "Not enough disk space for operation.", IDOK);
    EXPECT_EQ(CheckDiskSpace("/data/fy2004", 72), !a.checkedAgain);
    EXPECT_EQ(asked, a.checkedAgain ? 2 : 1);
  }
  SetFreeSpaceQuery(nullptr);
  EXPECT_TRUE(CheckDiskSpace("/", 1));
  // A year folder not made yet is checked on the volume that will hold it.
  TempFolder dir;
  automation::ExpectMessageBox("Error", "Not enough disk space for operation.", IDOK);
  // The system's own query is back here, and no real volume has ULONG_MAX bytes free, so the
  // refusal shows that a folder above the missing one was asked.
  EXPECT_FALSE(CheckDiskSpace((dir / "fy2005/new").c_str(), ULONG_MAX));
  // An expected box that never appeared would still be waiting here.
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST(Text, WrapToLinesEndsAnElementAtEveryBreak) {
  CStringArray lines;
  // The return and the newline each end an element, which gives the empty second one. "two three"
  // is exactly 9 characters, so this width does not count a terminator.
  EXPECT_EQ(WrapTextToLines("one\r\ntwo three four", 9, lines), 4);
  EXPECT_EQ(lines[0], "one");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "two three");
  EXPECT_EQ(lines[3], "four");
  EXPECT_EQ(WrapTextToLines("", 9, lines), 1);
}

TEST(Text, WritersStayWithinTheCallersRoom) {
  // Each writer is given a room smaller than its text: it cuts the text and
  // terminates it inside the room (a write past it trips the sanitizer).
  char four[4];
  // No size is passed, so the bound comes from the array itself; a plain pointer in its place
  // would not carry it.
  CopySubstring("abcdefgh", 1, 6, four);
  EXPECT_STREQ(four, "bcd");
  char five[5] = "ab";
  InsertString("wxyz", 1, five);
  EXPECT_STREQ(five, "awxy");
  FormatDate("20080615", DF_YYYYMMDD, DF_LONG, five);
  EXPECT_EQ(std::strlen(five), 4u);
  char three[3];
  GetAmountColumnLabel(101, 1, 1, three);
  EXPECT_STREQ(three, "De");
  char six[6];
  FormatErrorText(six, ERR_NOT_FOUND, "account");
  EXPECT_STREQ(six, "Could");
  // An array and not a pointer to a literal, because splitting empties the line in place.
  char line[] = "A very long city name, IL 62701";
  char city[8], state[3], zip[11];
  SplitCityStateZip(line, city, state, zip);
  EXPECT_STREQ(city, "A very ");
  EXPECT_STREQ(state, "IL");
  EXPECT_STREQ(zip, "62701");
}

TEST(Files, TextLinesAreReadWholeAndEndAtANulByte) {
  TempFolder dir;
  std::string long1(5000, 'x');
  // The length 27 carries the bytes past the NUL into the file. They cover a return and newline,
  // an empty line, a line with a NUL inside and a last line without a newline.
  WriteBytes(dir / "lines.txt", long1 + std::string("\r\n\nkey = a\0hidden = b\r\nlast", 27));
  std::FILE* f = std::fopen((dir / "lines.txt").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<std::string> lines;
  std::string line;
  while (ReadTextLine(f, line)) lines.push_back(line);
  std::fclose(f);
  // What follows the NUL is dropped up to that line's end, so "hidden = b" does not turn up as a
  // line of its own, and the unterminated "last" is still read.
  EXPECT_EQ(lines, (std::vector<std::string>{long1, "", "key = a", "last"}));
}
