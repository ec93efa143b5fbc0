// A value written as a line's value of a file of a setting a line reads back
// as it was written, or is not written at all: every reader takes the
// blanks at both ends of a value off, so a folder "/data/fy2025 " would read
// back as "/data/fy2025", another folder. A path typed in a dialog that
// would not is refused where it is typed, as typed and as the full path it
// stands for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "CommonTestUtil.h"
#include "common/DlgUtil.h"
#include "common/KeyValueLines.h"
#include "platform/base/ControlCharacters.h"
#include "platform/base/DiskName.h"

namespace {

TEST(LineValues, AValueIsWrittenOnlyWhenItReadsBackAsWritten) {
  const struct {
    std::string value;
    const char* refusal;  // null: written, and read back the same
  } cases[] = {
      {"/data/fy2025", nullptr},
      {"/data/fy 2025/Troop 42's books", nullptr},
      // Names beyond ASCII are written as the disk names them, and one the
      // program cannot show as the very bytes it was read as.
      {"/tmp/Tr\xE9sor/fy2026", nullptr},
      {"/media/Stick \xDCmlaut/backup26", nullptr},
      {"/media/Stick \x81" "DCmlaut/backup26", nullptr},
      {"", nullptr},
      {"/data/fy2025 ", "\"/data/fy2025 \" ends with a blank"},
      {" /data/fy2025", "\" /data/fy2025\" begins with a blank"},
      {"  fy2025  ", "\"  fy2025  \" begins and ends with a blank"},
      {" ", "\" \" begins and ends with a blank"},
      {"fy2025\t", "holds a line break or another control character"},
      {"fy2025\r", "holds a line break or another control character"},
      {"fy2025\nYear = 2027", "holds a line break or another control character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ControlCharactersShown(c.value));
    KeyValueText text(LineValues::kNames);
    text.Add("Year = ", "2026");
    text.Add("Folder = ", c.value);
    text.Add("End = ", "1");
    if (c.refusal) {
      ASSERT_FALSE(text.Refusal());
      EXPECT_NE(text.Refusal().Text().find(c.refusal), std::string::npos) << text.Refusal().Text();
      EXPECT_NE(text.Refusal().Text().find("\"Folder\""), std::string::npos) << text.Refusal().Text();
      continue;
    }
    ASSERT_TRUE(text.Refusal()) << text.Refusal().Text();
    EXPECT_NE(text.Text().find("Folder = " + DiskBytesOf(c.value) + "\r\n"), std::string::npos);
    std::string read = "none";
    ASSERT_TRUE(ForEachKeyValueLine(text.Text(), [&](const std::string& key, const std::string& value) {
      if (key == "Folder") read = value;
      return Outcome();
    }));
    EXPECT_EQ(read, c.value);
  }
}

// Every kind of path field (the backup and restore folders, the rollover's
// new year, the transfer's, import's and export's, the tools and the
// picture of the preferences), typed in full or as a name in the folder the
// program runs in: refused naming the blank, before anything is asked or
// made.
TEST(LineValues, APathTypedWithABlankAtAnEndIsRefusedWhereItIsTyped) {
  TempFolder dir;
  const int kinds[] = {VP_FOLDER | VP_MUST_EXIST | VP_OFFER_CREATE, VP_FOLDER | VP_MUST_EXIST,
                       VP_FOLDER | VP_FILE | VP_OFFER_CREATE | VP_ASK_OVERWRITE, VP_FILE | VP_FOLDER | VP_MUST_EXIST};
  // Both stand on the disk: only the blank refuses them.
  std::filesystem::create_directories(dir / "fy2025 ");
  std::filesystem::create_directories(dir / " fy2025");
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const struct {
    std::string typed;
    const char* refusal;
  } cases[] = {
      {dir / "fy2025 ", "ends with a blank"},
      {"fy2025 ", "ends with a blank"},
      {" fy2025", "begins with a blank"},
      {" " + (dir / "fy2025"), "begins with a blank"},
  };
  for (const int flags : kinds)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(flags) + " \"" + c.typed + "\"");
      char path[MAX_PATH];
      char message[MAX_PATH + 64] = "";
      std::snprintf(path, sizeof path, "%s", c.typed.c_str());
      // Any question (create it? overwrite it?) fails the test: unanswered.
      EXPECT_FALSE(ValidateField("Fiscal Year Folder", path, 1, FIELD_PATH, flags, nullptr, nullptr, message));
      EXPECT_NE(std::strstr(message, c.refusal), nullptr) << message;
      EXPECT_NE(std::strstr(message, "Fiscal Year Folder:  The path \""), nullptr) << message;
    }
  ASSERT_EQ(::chdir(cwd), 0);
}

}  // namespace
