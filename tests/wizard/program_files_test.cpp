// The files of the program folder an installation already holds (the
// preferences, the unit settings with the password, the configuration's
// years, the treasurer's labels) are kept as they are when the run cannot
// look at them or read them, and the run says which.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OldInstall.h"
#include "WizardTestUtil.h"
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

}  // namespace
