// The application profile in memory: reading, listing, writing, numbers,
// and CWinApp's members over it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/framework/CWinApp.h"
#include "platform/base/Profile.h"
#include "support/EmptyProfile.h"

namespace {

// A list result with its zero bytes shown as '|'.
std::string Listed(const char* buffer, DWORD count) {
  // The count leaves out the final zero byte, so one more is taken to show it. Two sections give a
  // count of 12 and 13 characters, "Grid|styles||"; an empty list gives "|".
  std::string out(buffer, count + 1);
  for (char& ch : out)
    if (!ch) ch = '|';
  return out;
}

// The profile holding two sections, as the grid leaves it.
class GapProfile : public ::testing::Test {
 protected:
  // Starts from an empty profile, and the order of the writes is the order the lists come back in.
  // The blanks around " Caption " are dropped from the name, while those in its value stay.
  GapProfile() {
    testsupport::EmptyProfile();
    const char* const values[][3] = {{"Grid", "Zoom", "150"},         {"Grid", " Caption ", "  padded  "},
                                     {"Grid", "Quote", "'x'"},        {"Grid", "Empty", ""},
                                     {"styles", "Standard", "1"},     {"styles", "Row Header", "1"}};
    for (const auto& v : values) WriteProfileString(v[0], v[1], v[2]);
  }
  // The profile outlives the fixture, so it is emptied for whatever test runs next.
  ~GapProfile() override { testsupport::EmptyProfile(); }
};

TEST_F(GapProfile, ReadsValuesAndDefaults) {
  struct Case {
    const char* section;
    const char* name;
    const char* defaultValue;
    DWORD size;
    const char* expected;
  };
  // An entry stored empty counts as found, so "Empty" gives "" and not the default. One pair of
  // quotes around a value is taken off, and a null default reads as "".
  const Case cases[] = {
      {"Grid", "Zoom", "", 64, "150"},
      {"GRID", "zoom", "", 64, "150"},  // letter case ignored
      {"Grid", "Caption", "", 64, "  padded  "},
      {"Grid", "Quote", "", 64, "x"},
      {"Grid", "Empty", "dflt", 64, ""},
      {"Grid", "Missing", "dflt  ", 64, "dflt"},  // trailing blanks of the default go
      {"Nothing", "Zoom", nullptr, 64, ""},
      {"Grid", "Zoom", "", 3, "15"},  // cut to size - 1
      {"Styles", "Row Header", "", 64, "1"},
  };
  for (const auto& c : cases) {
    // Filled beforehand so that an empty result has to be written, not merely left over.
    char buffer[64] = "garbage";
    DWORD n = GetProfileString(c.section, c.name, c.defaultValue, buffer, c.size);
    EXPECT_STREQ(buffer, c.expected) << c.section << "/" << c.name;
    // The count excludes the terminating zero: "150" read with size 3 gives "15" and 2.
    EXPECT_EQ(n, std::string(c.expected).size()) << c.section << "/" << c.name;
  }
}

// A null name lists a section's names and a null section lists the sections, each entry ending in
// a zero byte with one more after the last.
TEST_F(GapProfile, ListsWritesAndDeletes) {
  struct Case {
    const char* section;
    DWORD size;
    const char* expected;
  };
  const Case lists[] = {
      {nullptr, 64, "Grid|styles||"},
      {"Grid", 64, "Zoom|Caption|Quote|Empty||"},
      {"Styles", 64, "Standard|Row Header||"},
      {"Nothing", 64, "|"},
      {"Grid", 8, "Zoom|C|"},  // cut to size - 2 (two zero bytes end it)
  };
  for (const auto& c : lists) {
    char buffer[64];
    DWORD n = GetProfileString(c.section, nullptr, "", buffer, c.size);
    // With size 8 the count is 6, covering "Zoom", its zero byte and "C"; the byte Listed adds is
    // the first of the two closing zeros.
    EXPECT_EQ(Listed(buffer, n), c.expected) << (c.section ? c.section : "(sections)");
  }
  EXPECT_TRUE(WriteProfileString("grid", "ZOOM", "75"));  // replaces, keeps the stored spelling
  // A null value deletes one entry, and a null name deletes the whole section.
  EXPECT_TRUE(WriteProfileString("Styles", "Row Header", nullptr));
  EXPECT_TRUE(WriteProfileString("Old", nullptr, nullptr));  // deleting what is not there
  EXPECT_TRUE(WriteProfileString(nullptr, nullptr, nullptr));
  // A name without a section has nowhere to go, so it fails, although all three null succeeds.
  EXPECT_FALSE(WriteProfileString(nullptr, "a", "b"));
  char buffer[64];
  GetProfileString("Grid", nullptr, "", buffer, sizeof buffer);
  // The comparison stops at the first zero byte, so it sees just the first name, still spelled as
  // first stored.
  EXPECT_STREQ(buffer, "Zoom");
  EXPECT_EQ(GetProfileInt("Grid", "zoom", 0), 75u);
  DWORD n = GetProfileString("Styles", nullptr, "", buffer, sizeof buffer);
  EXPECT_EQ(Listed(buffer, n), "Standard||");
  EXPECT_TRUE(WriteProfileString("STYLES", nullptr, nullptr));
  n = GetProfileString(nullptr, nullptr, "", buffer, sizeof buffer);
  EXPECT_EQ(Listed(buffer, n), "Grid||");
}

// The default serves a missing name only. A value that is there but has no leading digits, "abc"
// or "", reads as 0, "12abc" reads as 12, and quotes are taken off before the number is read.
TEST_F(GapProfile, NumbersReadTheirLeadingDigits) {
  const char* const values[][2] = {{"a", "42"}, {"b", "-7"}, {"c", "12abc"}, {"d", "abc"}, {"e", ""}, {"f", "\"9\""}};
  for (const auto& v : values) WriteProfileString("N", v[0], v[1]);
  struct Case {
    const char* name;
    int defaultValue;
    int expected;
  };
  const Case cases[] = {{"a", 5, 42}, {"b", 5, -7}, {"c", 5, 12}, {"d", 5, 0},
                        {"e", 5, 0},  {"f", 5, 9},  {"zz", 5, 5}, {"zz", -3, -3}};
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<int>(GetProfileInt("N", c.name, c.defaultValue)), c.expected) << c.name;
}

TEST_F(GapProfile, TheApplicationsMembers) {
  CWinApp app("GapProfile");
  app.SetRegistryKey("Kestrova");
  EXPECT_STREQ(app.m_pszRegistryKey, "Kestrova");
  EXPECT_TRUE(app.WriteProfileInt("Settings", "Zoom", -120));
  EXPECT_TRUE(app.WriteProfileString("Settings", "Face", "Times New Roman"));
  // Long enough to show that the member returns a long value whole, though the caller passes no
  // buffer size.
  std::string longValue(3000, 'v');
  EXPECT_TRUE(app.WriteProfileString("Settings", "Long", longValue.c_str()));
  const BYTE bytes[] = {0x00, 0x7F, 0xA5, 0xFF};
  EXPECT_TRUE(app.WriteProfileBinary("Settings", "Blob", bytes, 4));

  EXPECT_EQ(static_cast<int>(app.GetProfileInt("Settings", "Zoom", 100)), -120);
  EXPECT_EQ(app.GetProfileInt("Settings", "Missing", 100), 100u);
  EXPECT_STREQ(app.GetProfileString("Settings", "Face"), "Times New Roman");
  EXPECT_STREQ(app.GetProfileString("Settings", "Missing", "Arial"), "Arial");
  EXPECT_EQ(std::string(app.GetProfileString("Settings", "Long")), longValue);
  char raw[16];
  // The global call reads what the member wrote, which shows the stored form: two uppercase hex
  // digits a byte, so 4 bytes become 8 characters.
  GetProfileString("Settings", "Blob", "", raw, sizeof raw);
  EXPECT_STREQ(raw, "007FA5FF");

  BYTE* data = nullptr;
  UINT size = 0;
  ASSERT_TRUE(app.GetProfileBinary("Settings", "Blob", &data, &size));
  ASSERT_EQ(size, 4u);
  EXPECT_EQ(0, std::memcmp(data, bytes, 4));
  // The array returned by GetProfileBinary belongs to the caller.
  delete[] data;
  // "G" is no hex digit, so the read fails. The pointer still holds the freed array's address at
  // this point, and the failed call has to set it to null.
  EXPECT_TRUE(app.WriteProfileString("Settings", "Bad", "0G"));
  EXPECT_FALSE(app.GetProfileBinary("Settings", "Bad", &data, &size));
  EXPECT_EQ(data, nullptr);
  EXPECT_FALSE(app.GetProfileBinary("Settings", "Missing", &data, &size));

  EXPECT_TRUE(app.WriteProfileString("Settings", "Face", nullptr));
  EXPECT_STREQ(app.GetProfileString("Settings", "Face", "gone"), "gone");
  // Deletes the section, so the Zoom of -120 written above gives way to the default.
  EXPECT_TRUE(app.WriteProfileString("Settings", nullptr, nullptr));
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("Settings", "Zoom", 100)), 100);
}

}  // namespace
