// A path's text and the disk's bytes that name it: the one rule every call
// that names a file to the system, and every name the system gives back,
// go through.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/base/DiskName.h"

namespace {

// Every name the disk can hold is reached by the bytes the disk gave for
// it, and shown with "?" for what the text cannot show.
TEST(DiskName, ThePathsTextAndTheDisksBytesNameTheSameFile) {
  const struct {
    const char* what;
    std::string disk;     // as the system names it
    std::string text;     // as the program holds it
    std::string shown;    // as words and fields show it
    std::string letters;  // renamed to its Windows-1252 letters ("": the text itself)
    const char* held;     // what UnshownNameWords says it holds ("": nothing unshown)
  } rows[] = {
      {"ASCII", "/data/fy2026", "/data/fy2026", "/data/fy2026", "", ""},
      {"an accented letter", "/tmp/Tr\xC3\xA9sor/fy2026", "/tmp/Tr\xE9sor/fy2026", "/tmp/Tr\xE9sor/fy2026", "", ""},
      {"a capital with its dots and a blank", "/media/Stick \xC3\x9Cmlaut/backup26", "/media/Stick \xDCmlaut/backup26",
       "/media/Stick \xDCmlaut/backup26", "", ""},
      {"the euro sign, from the code page's upper half", "/d/5 \xE2\x82\xAC", "/d/5 \x80", "/d/5 \x80", "", ""},
      {"a character the code page lacks", "/d/\xE6\x97\xA5 books", "/d/\x81" "E6\x81" "97\x81" "A5 books", "/d/? books",
       "", "the character U+65E5"},
      {"a Windows-1252 byte, no UTF-8", "/media/Stick \xDCmlaut", "/media/Stick \x81" "DCmlaut", "/media/Stick ?mlaut",
       "/media/Stick \xDCmlaut", "bytes that are no UTF-8 text (0xDC)"},
      {"two of them and a character the code page lacks", "/m/K\xE4ss\xE9/\xE6\x97\xA5",
       "/m/K\x81" "E4ss\x81" "E9/\x81" "E6\x81" "97\x81" "A5", "/m/K?ss?/?", "/m/K\xE4ss\xE9/\x81" "E6\x81" "97\x81" "A5",
       "bytes that are no UTF-8 text (0xE4)"},
      {"a byte the code page leaves undefined", "/d/\x8D", "/d/\x81" "8D", "/d/?", "", "bytes that are no UTF-8 text (0x8D)"},
      {"a two-byte overlong form", "/d/\xC0\xAF", "/d/\x81" "C0\x81" "AF", "/d/??", "/d/\xC0\xAF",
       "bytes that are no UTF-8 text (0xC0)"},
      // Its lead byte may begin a character: only the check of the least
      // code point refuses it, which would else make it a "/" of the path.
      {"a three-byte overlong form", "/d/\xE0\x80\xAF", "/d/\x81" "E0\x81" "80\x81" "AF", "/d/???", "/d/\xE0\x80\xAF",
       "bytes that are no UTF-8 text (0xE0)"},
      {"a surrogate", "/d/\xED\xA0\x80", "/d/\x81" "ED\x81" "A0\x81" "80", "/d/???", "/d/\xED\xA0\x80",
       "bytes that are no UTF-8 text (0xED)"},
      {"a character cut at the end", "/d/caf\xC3", "/d/caf\x81" "C3", "/d/caf?", "/d/caf\xC3",
       "bytes that are no UTF-8 text (0xC3)"},
      // The code page's undefined byte the text carries bytes by is never a
      // character of it.
      {"U+0081", "/d/\xC2\x81", "/d/\x81" "C2\x81" "81", "/d/?", "", "the character U+0081"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(PathTextOf(r.disk), r.text);
    EXPECT_EQ(DiskBytesOf(r.text), r.disk);
    EXPECT_EQ(PathShown(r.text), r.shown);
    EXPECT_EQ(PathAsLetters(r.text), r.letters.empty() ? r.text : r.letters);
    const bool unshown = *r.held != '\0';
    EXPECT_EQ(HoldsUnshownName(r.text), unshown);
    EXPECT_FALSE(HoldsStrayMark(r.text));
    std::string named = "stale";
    EXPECT_TRUE(DiskNameOf(r.text, &named));
    EXPECT_EQ(named, r.disk);
    // A field filled with it and left so stands for it.
    ShownPath field;
    EXPECT_EQ(field.Taken(field.Fill(r.text)), r.text);
    const std::string words = UnshownNameWords(r.text);
    EXPECT_EQ(words.empty(), !unshown);
    if (unshown) {
      EXPECT_NE(words.find(r.held), std::string::npos) << words;
    }
  }
}

// The carrying byte stands only for a byte past ASCII, as the disk gave it:
// one that would stand for a separator, NUL or a line break, or for no
// byte, names nothing and is never named to the system.
TEST(DiskName, AMarkThatCarriesNoByteTheDiskGaveIsRefused) {
  for (const std::string& text : {std::string("/d/\x81" "2Fetc"), std::string("/d/\x81" "00"), std::string("/d/\x81" "0A"),
                                   std::string("/d/\x81" "7F"), std::string("/d/\x81"), std::string("/d/\x81" "D"),
                                   std::string("/d/\x81" "dc"), std::string("/d/\x81" "DC/\x81" "2E\x81" "2E")}) {
    SCOPED_TRACE(PathShown(text));
    EXPECT_TRUE(HoldsStrayMark(text));
    EXPECT_EQ(PathShown(text).find('\x81'), std::string::npos);
    std::string named = "stale";
    errno = 0;
    EXPECT_FALSE(DiskNameOf(text, &named));
    EXPECT_EQ(named, "");
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_NE(UnshownNameWords(text).find("names no letter"), std::string::npos) << UnshownNameWords(text);
    // Never read back from the disk's bytes of it either.
    EXPECT_NE(PathTextOf(DiskBytesOf(text)), text);
  }
}

// A path field that shows "?" for a name the program cannot show stands for
// that name wherever the treasurer left it as it was: an edit elsewhere in
// the field keeps it as the disk's bytes, and only what was typed is taken
// as typed. Where the text does not tell which "?" was left, nothing is
// guessed.
TEST(DiskName, AnEditedPathFieldKeepsTheNameItShowedWithAQuestionMark) {
  const std::string stick = "/m/Stick \x81" "DCmlaut";  // shown "/m/Stick ?mlaut"
  const std::string days = "/d/\x81" "E6\x81" "97\x81" "A5 books";  // a character the code page lacks
  const std::string two = "/d/\x81" "DC\x81" "E4";  // shown "/d/??", two other bytes
  const struct {
    const char* what;
    std::string filled;
    std::string shown;  // the field's text as the treasurer left it
    std::string taken;
  } rows[] = {
      {"left as it was", stick + "/backup", "/m/Stick ?mlaut/backup", stick + "/backup"},
      {"a letter added at the end", stick + "/backup", "/m/Stick ?mlaut/backup2", stick + "/backup2"},
      {"the last folder typed anew", stick + "/backup", "/m/Stick ?mlaut/sets", stick + "/sets"},
      {"a folder put before it", stick + "/backup", "/m/new/Stick ?mlaut/backup", "/m/new/Stick \x81" "DCmlaut/backup"},
      {"a part cut", stick + "/backup/old", "/m/Stick ?mlaut/old", stick + "/old"},
      {"the folder at the end cut", stick + "/backup", "/m/Stick ?mlaut", stick},
      {"a character of several bytes kept", days, "/d/? books 2", days + " 2"},
      {"the \"?\" typed over with a letter", stick + "/backup", "/m/Stick \xDCmlaut/backup", "/m/Stick \xDCmlaut/backup"},
      {"another path typed", stick + "/backup", "/home/kassier/backup", "/home/kassier/backup"},
      {"a \"?\" in what was typed", stick + "/backup", "/m/Other ?/backup", "/m/Other ?/backup"},
      {"changed on both sides of it", stick + "/backup", "/n/Stick ?mlaut/backup2", "/n/Stick ?mlaut/backup2"},
      {"one of two that stand for other bytes cut", two, "/d/?", "/d/?"},
      {"one of two that stand for the same bytes cut", "/d/\x81" "DC\x81" "DC", "/d/?", "/d/\x81" "DC"},
      {"emptied", stick, "", ""},
      {"a field filled with a name it shows", "/data/fy2026", "/data/fy2026?", "/data/fy2026?"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ShownPath field;
    field.Fill(r.filled);
    EXPECT_EQ(field.Taken(r.shown), r.taken);
  }
}

}  // namespace
