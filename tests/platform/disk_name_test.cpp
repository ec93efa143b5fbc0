// A path's text and the disk's bytes that name it: the one rule every call
// that names a file to the system, and every name the system gives back,
// go through.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/base/DiskName.h"

namespace {

TEST(DiskName, ThePathsTextAndTheDisksBytesNameTheSameFile) {
  const struct {
    const char* what;
    std::string disk;   // as the system names it
    std::string text;   // as the program holds and shows it
    std::string shown;  // as words show it
    const char* held;   // what UnshownNameWords says it holds ("": none)
  } rows[] = {
      {"ASCII", "/data/fy2026", "/data/fy2026", "/data/fy2026", ""},
      {"an accented letter", "/tmp/Tr\xC3\xA9sor/fy2026", "/tmp/Tr\xE9sor/fy2026", "/tmp/Tr\xE9sor/fy2026", ""},
      {"a capital with its dots and a blank", "/media/Stick \xC3\x9Cmlaut/backup26", "/media/Stick \xDCmlaut/backup26",
       "/media/Stick \xDCmlaut/backup26", ""},
      {"the euro sign, from the code page's upper half", "/d/5 \xE2\x82\xAC", "/d/5 \x80", "/d/5 \x80", ""},
      {"a character the code page lacks", "/d/\xE6\x97\xA5 books", "/d/\x81" "E6\x81" "97\x81" "A5 books", "/d/? books",
       "the character U+65E5"},
      {"a Windows-1252 byte, no UTF-8", "/media/Stick \xDCmlaut", "/media/Stick \x81" "DCmlaut", "/media/Stick ?mlaut",
       "bytes that are no UTF-8 text (0xDC)"},
      {"an overlong form", "/d/\xC0\xAF", "/d/\x81" "C0\x81" "AF", "/d/??", "bytes that are no UTF-8 text (0xC0)"},
      {"a surrogate", "/d/\xED\xA0\x80", "/d/\x81" "ED\x81" "A0\x81" "80", "/d/???", "bytes that are no UTF-8 text (0xED)"},
      {"a character cut at the end", "/d/caf\xC3", "/d/caf\x81" "C3", "/d/caf?", "bytes that are no UTF-8 text (0xC3)"},
      // The code page's undefined byte the text carries bytes by is never a
      // character of it.
      {"U+0081", "/d/\xC2\x81", "/d/\x81" "C2\x81" "81", "/d/?", "the character U+0081"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(PathTextOf(r.disk), r.text);
    EXPECT_EQ(DiskBytesOf(r.text), r.disk);
    EXPECT_EQ(PathShown(r.text), r.shown);
    const bool unshown = *r.held != '\0';
    EXPECT_EQ(HoldsUnshownName(r.text), unshown);
    std::string named = "stale";
    errno = 0;
    EXPECT_EQ(DiskNameOf(r.text, &named), !unshown);
    EXPECT_EQ(named, unshown ? "" : r.disk);
    if (unshown) {
      EXPECT_EQ(errno, EILSEQ);
    }
    const std::string words = UnshownNameWords(r.text);
    EXPECT_EQ(words.empty(), !unshown);
    if (unshown) {
      EXPECT_NE(words.find(r.held), std::string::npos) << words;
    }
  }
}

}  // namespace
