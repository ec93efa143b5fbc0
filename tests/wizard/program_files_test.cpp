// The files of the program folder an installation already holds (the
// preferences, the unit settings with the password, the configuration's
// years, the treasurer's labels) are kept as they are when the run cannot
// look at them or read them, and the run says which.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Settings.h"
#include "common/UnitSettings.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "wizard/Conversion.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;
using oldinst::OldInstall;

// The program folder's own files the run keeps (the preferences, the unit
// settings with the password, the configuration's other years, the
// treasurer's labels): one that cannot be looked at or read is never
// replaced, emptied or shrunk, and the run tells which.
TEST(ProgramFiles, OneThatCannotBeReadIsKeptAsItIs) {
  OldInstall inst(3);
  ConvertStandardYear(inst);
  {
    SettingsSection* s = OpenSettingsSection((inst.NewFolder() + "/udata4.dat").c_str(), "MAINWIN");
    ASSERT_NE(s, nullptr);
    PutSettingText(s, 'A', "kept");
    CloseSettingsSection(s);
  }
  UnitSettings unit;
  // As the run writes them but for the password, which it keeps.
  unit.unitType = 0;
  unit.unitNumber = "123";
  unit.passwordHash = HashPassword("secret");
  ASSERT_EQ(WriteUnitSettings(UnitSettingsPath(inst.NewFolder()), unit), 1);
  // A year listed elsewhere, and a label of the treasurer's own.
  {
    std::ofstream config(inst.NewFolder() + "/config4.sl", std::ios::app);
    config << "Data Folder\t= 2006/" << inst.Base() << "/elsewhere/fy2006\n";
  }
  AppendEntries(inst.NewFolder() + "/labels4.dat", 400);
  const Tree before = TreeOf(inst.NewFolder());
  // The look at each by its name (failed with an error, or with "not
  // there" while the folder lists it), and the open and read of the
  // configuration, which is read whole.
  const struct {
    const char* name;
    failing_calls::ReadFails at;
    int error;
  } cases[] = {
      {"udata4.dat", failing_calls::ReadFails::kAtLook, EIO},
      {"udata4.dat", failing_calls::ReadFails::kAtLook, ENOENT},
      {"unitset4.txt", failing_calls::ReadFails::kAtLook, EACCES},
      {"unitset4.txt", failing_calls::ReadFails::kAtLook, ENOENT},
      {"config4.sl", failing_calls::ReadFails::kAtOpen, EACCES},
      {"config4.sl", failing_calls::ReadFails::kAtOpen, ENOENT},
      {"config4.sl", failing_calls::ReadFails::kAtRead, EIO},
      {"labels4.dat", failing_calls::ReadFails::kAtLook, EIO},
      {"labels4.dat", failing_calls::ReadFails::kAtLook, ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + std::strerror(c.error) + " at " +
                 (c.at == failing_calls::ReadFails::kAtLook ? "its look" : c.at == failing_calls::ReadFails::kAtOpen ? "its open" : "its read"));
    file_tree::LayTree(inst.NewFolder(), before);
    // The year, listed, is kept as it is (the question answered No).
    CConversion job;
    PrepareJob(job, inst);
    std::vector<std::string> asked;
    automation::ClearResponder();
    AnswerQuestionsByKeys({{'N', true}}, &asked);
    OkEveryOtherBox();
    {
      LooksFail fails(inst.NewFolder() + "/" + c.name, c.error, c.at);
      job.ConvertAll();
    }
    const Tree after = TreeOf(inst.NewFolder());
    ASSERT_EQ(after.count(c.name), 1u) << testing::PrintToString(Told());
    EXPECT_EQ(after.at(c.name), before.at(c.name));
    EXPECT_NE(job.GetResult(), kStatusSuccessful);
    EXPECT_TRUE(AnyNames(Told(), c.name)) << testing::PrintToString(Told());
  }
}

// A configuration already in the program folder is read as the main
// program reads it, and written again with its years as the program takes
// them: each year in the folder the program opened it in, whatever way the
// file lists it; a setting the program does not know is kept as it was,
// and a year's line the program refuses leaves the file as it is.
TEST(ProgramFiles, TheConfigurationsYearsStayWhereTheProgramTakesThem) {
  OldInstall inst(3);
  const std::string root = inst.NewFolder(), elsewhere = inst.Base() + "/elsewhere/fy2026";
  fs::create_directories(root);
  const std::string head = "Fiscal Year = 2026\nProgram Folder = " + root + "\n";
  const struct {
    const char* what;
    std::string config;
    const char* folder;   // 2026's as the program takes what the run wrote, under the root
    const char* kept;     // a line the written file keeps as it was
    const char* refused;  // null: written
  } cases[] = {
      {"a year listed twice", head + "Data Folder = 2026/fy2026\nData Folder = 2026/" + elsewhere + "\n", nullptr,
       nullptr, nullptr},
      {"a year of two digits", head + "Data Folder = 26/fy2026\n", "/fy2026", nullptr, nullptr},
      {"a year's line with blanks before it, under the folder it was copied from",
       "Fiscal Year = 2026\nProgram Folder = /old/kestrova\n  Data Folder = 2026//old/kestrova/fy2026\n", "/fy2026",
       nullptr, nullptr},
      {"a setting with a tab inside", head + "Data Folder = 2026/fy2026\nComment = two\twords\n", "/fy2026",
       "Comment = two\twords\n", nullptr},
      {"a key of the old versions", head + "Data Folder = 2026/fy2026\nData Directory = 2025/fy2025\n", "/fy2026",
       "Data Directory = 2025/fy2025\n", nullptr},
      {"a year's line with no folder, listed again with one", head + "Data Folder = 2026/\nData Folder = 2026/fy2026\n",
       "/fy2026", nullptr, nullptr},
      {"a year's last line with no folder", head + "Data Folder = 2026/fy2026\nData Folder = 2025/\n", nullptr, nullptr,
       "it lists 2025 with no data folder; it was left as it is"},
      {"a year's line with no year", head + "Data Folder = 2026/fy2026\nData Folder = fy2025\n", nullptr, nullptr,
       "its line \"Data Folder = fy2025\" names no year's data folder; it was left as it is"},
      {"a year's folder longer than the program takes",
       head + "Data Folder = 2026/fy2026\nData Folder = 2025/" + std::string(300, 'x') + "\n", nullptr, nullptr,
       "the data folder of 2025 is longer than the program takes"},
  };
  const std::string path = root + "/config4.sl";
  // The main program's start tells of a key it does not know, and goes on.
  OkEveryOtherBox();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    { std::ofstream(path, std::ios::binary) << c.config; }
    CConversion job;
    ASSERT_EQ(job.SetRootFolder(root), 1);
    EXPECT_EQ(job.ConvertConfig(), c.refused ? 0 : 1) << job.GetErrorText();
    std::ifstream in(path, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (c.refused) {
      EXPECT_EQ(written, c.config);
      EXPECT_NE(job.GetErrorText().find(c.refused), std::string::npos) << job.GetErrorText();
      continue;
    }
    if (c.kept) {
      EXPECT_NE(written.find(c.kept), std::string::npos) << written;
    }
    std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s", path.c_str());
    FreeYearList();
    EXPECT_EQ(ReadWriteConfig(0), 1) << written;
    EXPECT_STREQ(CurrentFiscalYear, "2026");
    EXPECT_EQ(YearCount, 1) << written;
    const std::string taken = YearList ? YearList->folder : "";
    EXPECT_EQ(taken, c.folder ? root + c.folder : elsewhere) << written;
    FreeYearList();
  }
}

}  // namespace
