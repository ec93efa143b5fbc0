#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "CommonTestUtil.h"
#include "common/FolderPaths.h"
#include "common/Settings.h"
#include "common/ThisComputer.h"
#include "platform/base/Collections.h"
#include "platform/base/DiskName.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "support/FailingCalls.h"
#include "support/HandedFolder.h"
#include "support/UnusableFile.h"

namespace {

// One record as the file holds it, built by hand.
std::string Record(const std::string& section, char key, const std::string& item, const std::string& value) {
  std::string rec(536, '\0');
  rec.replace(0, section.size(), section);
  rec[9] = key;
  rec.replace(10, item.size(), item);
  rec.replace(275, value.size(), value);
  return rec;
}

class SettingsTest : public ::testing::Test {
 protected:
  std::string file() const { return dir / "udata4.dat"; }
  SettingsSection* Open(const char* section) { return OpenSettingsSection(file().c_str(), section); }
  TempFolder dir;
};

}  // namespace

TEST_F(SettingsTest, RecordsAreWrittenByteExact) {
  SettingsSection* s = Open("MAINWIN");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(PutSettingInt(s, 'X', 640), 1);
  EXPECT_EQ(PutSettingString(s, 'A', "2", "second"), 1);
  EXPECT_EQ(PutSettingFloat(s, 'F', 0.75f), 1);
  EXPECT_EQ(PutSettingFlag(s, 'D', 1), 1);
  CloseSettingsSection(s);
  EXPECT_EQ(ReadBytes(file()), Record("MAINWIN", 'X', "", "640") + Record("MAINWIN", 'A', "2", "second") +
                                   Record("MAINWIN", 'F', "", "0.750000") + Record("MAINWIN", 'D', "", "Y"));
}

TEST_F(SettingsTest, AWriteThatCannotReachTheDiskIsAFailedWrite) {
  SettingsSection* s = Open("CONFIG");
  ASSERT_NE(s, nullptr);
  SetSettingsCommitHook([](int) { return false; });
  EXPECT_EQ(PutSettingInt(s, 'D', 0), 0);
  SetSettingsCommitHook(nullptr);
  EXPECT_EQ(PutSettingInt(s, 'E', 0), 1);
  EXPECT_EQ(CloseSettingsSection(s), 1);
}

TEST_F(SettingsTest, RewriteKeepsTheRecordsTailAndReusesFreeSlots) {
  // A record written by another program with bytes after the value area.
  std::string old = Record("CONFIG", 'B', "", "7");
  old.replace(530, 6, "tail!!");
  WriteBytes(file(), old + Record("CONFIG", 'C', "", "1") + Record("CONFIG", 'C', "x", "2"));
  SettingsSection* s = Open("CONFIG");
  EXPECT_EQ(GetSettingInt(s, 'B', 0), 7);
  EXPECT_EQ(PutSettingInt(s, 'B', 9), 1);  // rewritten in place, the tail kept
  EXPECT_EQ(GetSettingInt(s, 'C', 0), 1);  // no item: the first record of the key
  DeleteSettingKey(s, 'C');                 // frees both, whatever the item
  EXPECT_EQ(PutSettingText(s, 'Z', "new"), 1);
  EXPECT_EQ(PutSettingText(s, 'Y', "newer"), 1);
  EXPECT_EQ(PutSettingText(s, 'W', "grows"), 1);
  CloseSettingsSection(s);
  std::string expectedFirst = Record("CONFIG", 'B', "", "9");
  expectedFirst.replace(530, 6, "tail!!");
  EXPECT_EQ(ReadBytes(file()), expectedFirst + Record("CONFIG", 'Z', "", "new") + Record("CONFIG", 'Y', "", "newer") +
                                   Record("CONFIG", 'W', "", "grows"));
}

TEST_F(SettingsTest, DefaultsSharingAndSectionNames) {
  SettingsSection* a = Open("PRINT");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(ReadBytes(file()).empty());  // created empty
  char text[255];
  GetSettingText(a, 'A', "Arial", text);
  EXPECT_STREQ(text, "Arial");
  GetSettingString(a, 'A', nullptr, nullptr, "%s", text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(GetSettingInt(a, 'B', 10), 10);
  EXPECT_FLOAT_EQ(GetSettingFloat(a, 'F', 0.5f), 0.5f);
  EXPECT_TRUE(GetSettingFlag(a, 'D', 1));

  SettingsSection* b = Open("print");
  EXPECT_EQ(SettingsFileUseCount(file().c_str()), 2);
  PutSettingText(b, 'A', "Courier");
  GetSettingText(a, 'A', "Arial", text);
  EXPECT_STREQ(text, "Arial");  // another section
  PutSettingText(a, 'D', "y");
  EXPECT_FALSE(GetSettingFlag(a, 'D', 1));  // only an upper-case Y is true
  CloseSettingsSection(b);
  EXPECT_EQ(SettingsFileUseCount(file().c_str()), 1);
  CloseSettingsSection(a);
  EXPECT_EQ(SettingsFileUseCount(file().c_str()), 0);

  // A null handle: defaults, and setters do nothing.
  EXPECT_EQ(GetSettingInt(nullptr, 'B', 3), 3);
  EXPECT_EQ(PutSettingInt(nullptr, 'B', 3), 0);
  automation::ExpectMessageBox("Error", "no/such/folder/udata4.dat is not used: its folder", IDOK);
  EXPECT_EQ(OpenSettingsSection((dir / "no/such/folder/udata4.dat").c_str(), "X"), nullptr);
}

TEST_F(SettingsTest, ValuesLongerThanTheFieldAreRefused) {
  SettingsSection* s = Open("BACKUP");
  EXPECT_EQ(PutSettingText(s, 'A', std::string(254, 'p').c_str()), 1);
  automation::ExpectMessageBox("Error", "too long", IDOK);
  EXPECT_EQ(PutSettingText(s, 'A', std::string(255, 'q').c_str()), 0);
  char text[255];
  GetSettingText(s, 'A', "", text);
  EXPECT_EQ(std::string(text), std::string(254, 'p'));
  CloseSettingsSection(s);
  EXPECT_EQ(ReadBytes(file()).size(), 536u);
}

TEST_F(SettingsTest, DamagedFilesNeverCrash) {
  // A value without its terminator, then a truncated record.
  std::string bad = Record("RPT1", 'A', "", "");
  bad.replace(275, 261, std::string(261, 'v'));
  bad.replace(10, 265, std::string(265, 'i'));
  WriteBytes(file(), bad + Record("RPT1", 'B', "", "5").substr(0, 300));
  SettingsSection* s = Open("RPT1");
  char text[255];
  GetSettingText(s, 'A', "", text);
  EXPECT_EQ(std::string(text), std::string(254, 'v'));
  EXPECT_EQ(GetSettingInt(s, 'B', 42), 42);  // the cut record is not read
  EXPECT_EQ(PutSettingInt(s, 'B', 6), 1);     // written where the cut record began
  EXPECT_EQ(GetSettingInt(s, 'B', 42), 6);
  CloseSettingsSection(s);
  EXPECT_EQ(ReadBytes(file()).size(), 2u * 536u);
}

TEST_F(SettingsTest, ScansPastOneBlockOfTwentyRecords) {
  std::string bytes;
  for (int i = 0; i < 45; ++i) bytes += Record("FILL", 'A', std::to_string(i), "x");
  bytes += Record("LATE", 'K', "", "found");
  WriteBytes(file(), bytes);
  SettingsSection* s = Open("LATE");
  char text[255];
  GetSettingText(s, 'K', "", text);
  EXPECT_STREQ(text, "found");
  CloseSettingsSection(s);
}

TEST_F(SettingsTest, StringArraysRoundTripAndShrink) {
  SettingsSection* s = Open("EXPORT");
  CStringArray three;
  three.Add("alpha");
  three.Add("beta");
  three.Add("gamma");
  EXPECT_EQ(PutSettingArray(s, 'L', &three), 3);
  EXPECT_EQ(ReadBytes(file()), Record("EXPORT", 'L', "0", "alpha") + Record("EXPORT", 'L', "1", "beta") +
                                   Record("EXPORT", 'L', "2", "gamma"));
  CStringArray read;
  GetSettingArray(s, 'L', read);
  ASSERT_EQ(read.GetSize(), 3);
  EXPECT_EQ(read[2], "gamma");
  CStringArray one;
  one.Add("only");
  EXPECT_EQ(PutSettingArray(s, 'L', &one), 1);
  GetSettingArray(s, 'L', read);
  ASSERT_EQ(read.GetSize(), 1);
  EXPECT_EQ(read[0], "only");
  CloseSettingsSection(s);
}

TEST_F(SettingsTest, AWriteWhoseSyncFailsIsNotReportedWritten) {
  SettingsSection* s = Open("CONFIG");
  ASSERT_NE(s, nullptr);
  SetSettingsCommitHook([](int) { return false; });
  EXPECT_EQ(PutSettingInt(s, 'D', 1), 0);
  SetSettingsCommitHook(nullptr);
  EXPECT_EQ(PutSettingInt(s, 'D', 2), 1);
  CloseSettingsSection(s);
}

TEST_F(SettingsTest, ABatchLandsWholeOrNotAtAllWhateverCallFails) {
  const std::string before = Record("CONFIG", 'A', "", "calc") + Record("TRANS", 'B', "", "kept");
  const std::string after = Record("CONFIG", 'A', "", "none") + Record("TRANS", 'B', "", "kept") +
                            Record("CONFIG", 'C', "", "new");
  // The batch's writes, through a section of the file that another one
  // shares; that one reads the file as it is after the batch.
  const auto run = [&](bool keep, std::string* reason) {
    SettingsSection* other = Open("TRANS");
    SettingsSection* s = Open("CONFIG");
    bool ended = false;
    if (BeginSettingsBatch(s, reason)) {
      const bool written = PutSettingText(s, 'A', "none") == 1 && PutSettingText(s, 'C', "new") == 1;
      ended = EndSettingsBatch(s, keep && written, reason) && written;
    }
    char value[16] = "";
    GetSettingText(other, 'B', "", value);
    EXPECT_STREQ(value, "kept");
    EXPECT_EQ(PutSettingText(other, 'B', "kept"), 1);  // the stream still writes into the file
    CloseSettingsSection(s);
    CloseSettingsSection(other);
    return ended;
  };
  WriteBytes(file(), before);
  std::string reason;
  EXPECT_TRUE(run(false, &reason));
  EXPECT_EQ(ReadBytes(file()), before);  // not kept: as it was
  FailingCalls calls;
  EXPECT_TRUE(run(true, &reason)) << reason;
  EXPECT_EQ(ReadBytes(file()), after);
  const int count = calls.Count();
  const std::vector<std::string> steps = calls.Log();
  // The copy made and written; then synced, the file linked aside, the
  // rename, the folder (held from the copy's making) synced.
  ASSERT_EQ(count, 6) << ::testing::PrintToString(calls.Log());
  for (int n = 0; n < count; ++n) {
    SCOPED_TRACE(steps[n]);
    WriteBytes(file(), before);
    calls.Reset();
    calls.Fail(n, ENOSPC);
    reason.clear();
    // Without the link aside the batch still lands whole.
    const bool harmless = n == 3;
    EXPECT_EQ(run(true, &reason), harmless);
    EXPECT_EQ(reason.empty(), harmless);
    EXPECT_EQ(ReadBytes(file()), harmless ? after : before);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "the copy was left";
  }
}

// A settings file the user cannot use is told, once a run, naming what
// stands in the way and whose it is, whatever kept it from opening (a
// failed call as much as a refusal); its sections then keep nothing.
TEST_F(SettingsTest, ASettingsFileThatCannotBeUsedIsToldOnceNamingWhatAndWhose) {
  for (const unusable::Way& way : unusable::Ways()) {
    SCOPED_TRACE(way.what);
    std::filesystem::remove_all(file());
    if (!unusable::Lay(way, file())) continue;
    const handed::Ran ran = handed::RunLimited([&] {
      if (!unusable::Become(way)) ::_exit(2);
      for (int use = 0; use < 2; ++use) {
        SettingsSection* s = Open("MAINWIN");
        if (s != nullptr) ::_exit(3);
        PutSettingInt(s, 'X', 640);
      }
    });
    EXPECT_EQ(ran.exitCode, 0);
    ASSERT_EQ(ran.boxes.size(), 1u) << "told once:" << ran.Shown();
    EXPECT_NE(ran.boxes[0].find("The settings file " + file() + " is not used: " + way.words), std::string::npos)
        << ran.Shown();
  }
}

// A path a dialog offers again is read back only on the computer that
// chose it: one that came with the settings from another computer (a
// program folder copied or handed over, a set restored with its program
// files), or kept without its computer, reads as the default, never as
// though typed here.
TEST_F(SettingsTest, APathIsOfferedAgainOnlyOnTheComputerThatChoseIt) {
  ASSERT_FALSE(ThisComputer().empty());
  const std::string other = ThisComputer() == std::string(32, 'a') ? std::string(32, 'b') : std::string(32, 'a');
  const struct {
    const char* what;
    const char* item;
    const char* computer;  // null: kept without its computer
    bool offered;
  } cases[] = {
      {"chosen here", nullptr, "", true},
      {"chosen here, under an item", "Accounts", "", true},
      {"from another computer", nullptr, "other", false},
      {"from another computer, under an item", "1", "other", false},
      {"kept without its computer", nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file());
    SettingsSection* s = Open("BACKUP");
    ASSERT_NE(s, nullptr);
    const char* path = "/media/treasurer/STICK/backups";
    if (!c.computer) {
      EXPECT_EQ(PutSettingString(s, 'A', c.item, path), 1);
    } else {
      EXPECT_EQ(PutSettingPathChosenHere(s, 'A', c.item, path), 1);
      if (std::string(c.computer) == "other") {
        const std::string computerItem = std::string(c.item ? c.item : "") + "(computer)";
        EXPECT_EQ(PutSettingString(s, 'A', computerItem.c_str(), other.c_str()), 1);
      }
    }
    char read[MAX_PATH] = "";
    GetSettingPathChosenHere(s, 'A', c.item, "/home/treasurer", read, sizeof read);
    EXPECT_EQ(std::string(read), c.offered ? path : "/home/treasurer");
    // The path itself stays as kept.
    GetSettingString(s, 'A', c.item, "", "%s", read);
    EXPECT_EQ(std::string(read), path);
    CloseSettingsSection(s);
  }
}

// A path the settings keep is the disk's bytes, whoever wrote it: the last
// version's folder typed in Windows-1252 (the byte 0xDC), one it took as
// the system named it (UTF-8), and this version's own. Each reads as the
// text that reaches those bytes, and is written back as the same bytes;
// the byte 0x81 kept is itself carried, never the carrier of what follows.
TEST_F(SettingsTest, APathIsKeptAsTheDisksBytesWhicheverVersionWroteIt) {
  const struct {
    const char* what;
    std::string kept;  // the record's bytes
    std::string text;  // as the program takes it
  } rows[] = {
      {"typed in Windows-1252 in the last version", "/media/Stick \xDCmlaut/backup",
       "/media/Stick \x81" "DCmlaut/backup"},
      {"as the system named it", "/media/Stick \xC3\x9Cmlaut/backup", "/media/Stick \xDCmlaut/backup"},
      {"the byte 0x81 itself", "/media/\x81" "DC", "/media/\x81" "81DC"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::filesystem::remove(file());
    SettingsSection* s = Open("BACKUP");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(PutSettingString(s, 'A', nullptr, r.kept.c_str()), 1);
    char read[MAX_PATH] = "";
    GetSettingPath(s, 'A', "", read, sizeof read);
    EXPECT_EQ(std::string(read), r.text);
    ASSERT_EQ(PutSettingPath(s, 'A', read), 1);
    CloseSettingsSection(s);
    EXPECT_EQ(ReadBytes(file()), Record("BACKUP", 'A', "", r.kept));
  }
}

// A path kept is read whole or not at all: one whose text (a byte the
// program cannot show takes three characters) does not fit the room given
// reads as none kept, never cut to another folder.
TEST_F(SettingsTest, APathKeptIsNeverCutToTheRoomItIsReadInto) {
  const std::string kept = "/media/" + std::string(200, '\xDC');
  SettingsSection* s = Open("BACKUP");
  ASSERT_EQ(PutSettingString(s, 'A', nullptr, kept.c_str()), 1);
  char small[MAX_PATH] = "", whole[kPathTextRoom] = "";
  GetSettingPath(s, 'A', "none", small, sizeof small);
  GetSettingPath(s, 'A', "none", whole, sizeof whole);
  CloseSettingsSection(s);
  EXPECT_STREQ(small, "none");
  EXPECT_EQ(DiskBytesOf(whole), kept);
}

// A folder renamed: every value of the file, whatever its section, that is
// that folder or a path in it follows it, as the disk's bytes; a value
// that is no path, a path beside it, and one that would no longer fit a
// value stay as they were.
TEST_F(SettingsTest, FollowingARenamedFolderChangesThePathsInItAndNothingElse) {
  const std::string tail(254 - std::string("/m/Stick \xDC/").size(), 'a');
  const std::string before = Record("BACKUP", 'A', "", "/m/Stick \xDC/backup") +
                             Record("BACKUP", 'A', "(computer)", "3d1219c7") + Record("EXPORT", 'B', "", "/") +
                             Record("PREVIEW", 'B', "", "/m/Stick \xDC") + Record("CONFIG", 'H', "", "1") +
                             Record("TRANSFER", 'A', "1", "/m/Stick \xDCx/district") +
                             Record("IMPORT", 'A', "", "/m/Stick \xDC/" + tail);
  WriteBytes(file(), before);
  const std::string from = "/m/Stick \x81" "DC", to = "/m/Stick \xDC";
  std::string reason;
  ASSERT_TRUE(FollowSettingPaths(file().c_str(), [&](const std::string& path) {
    return !path.empty() && path[0] == '/' ? TakenUnder(path, from, to) : path;
  }, &reason)) << reason;
  EXPECT_EQ(ReadBytes(file()), Record("BACKUP", 'A', "", "/m/Stick \xC3\x9C/backup") +
                                   Record("BACKUP", 'A', "(computer)", "3d1219c7") + Record("EXPORT", 'B', "", "/") +
                                   Record("PREVIEW", 'B', "", "/m/Stick \xC3\x9C") + Record("CONFIG", 'H', "", "1") +
                                   Record("TRANSFER", 'A', "1", "/m/Stick \xDCx/district") +
                                   Record("IMPORT", 'A', "", "/m/Stick \xDC/" + tail));
}
