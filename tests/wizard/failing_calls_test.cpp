// A conversion run again and again with one of its file-system calls
// failing (call 0, 1, 2, ... in turn, with EIO; ENOSPC and EROFS on a
// sample; and a disk that turns read-only at call N): the run tells of the
// failure (its result, a year's status, or a box) or converts every year
// whole; every year the new configuration names opens with nothing for the
// integrity check to mend; and the old installation is never changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "common/ConfigFile.h"
#include "common/ProgramFolderLock.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/Integrity.h"
#include "store/TransStore.h"
#include "wizard/Conversion.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Differing;
using file_tree::LayTree;
using file_tree::Tree;
using file_tree::TreeOf;

class FailingCallsTest : public testing::Test {
 protected:
  void SetUp() override {
    automation::SetResponder([this](const automation::ModalInfo& info) {
      texts.push_back(info.text);
      return info.caption == "Question" ? IDYES : IDOK;
    });
    automation::AlwaysAnswer("Progress", "", IDOK);
  }
  void TearDown() override {
    failing_calls::Disarm();
    failing_calls::Watch("");
    automation::ClearResponder();
    CloseDataFiles();
    FreeYearList();
  }

  // The years the new configuration names: each opens, and its integrity
  // check has nothing to say. Answers the years found.
  std::vector<std::string> CheckConvertedYears(const std::string& installation, std::vector<std::string>* problems) {
    std::vector<std::string> years;
    FreeYearList();
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", installation.c_str());
    std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", installation.c_str());
    if (!fs::exists(ConfigFileName)) return years;
    texts.clear();
    if (ReadWriteConfig(0) != 1) {
      problems->push_back("the configuration does not read");
      return years;
    }
    for (FiscalYearNode* node = YearList; node != nullptr; node = node->next) {
      years.push_back(node->year);
      texts.clear();
      if (OpenDatabase(node->folder, node->year + 2, 0) != 1) {
        problems->push_back(std::string("the year ") + node->year + " does not open");
        continue;
      }
      texts.clear();
      if (CheckDataIntegrity(0) != 1) problems->push_back(std::string("the check of ") + node->year + " failed");
      for (const std::string& t : texts) problems->push_back(std::string("the check of ") + node->year + ": " + t);
      CloseDataFiles();
    }
    return years;
  }

  std::vector<std::string> texts;
};

TEST_F(FailingCallsTest, AConversionIsToldOrWhole) {
  oldinst::OldInstall inst(3);
  inst.WriteConfig({"07", "08"});
  inst.WriteStandardYear("07");
  ASSERT_TRUE(inst.DateStandardYearAs("07", 2007));
  inst.WriteStandardYear("08");
  const Tree old = TreeOf(inst.OldFolder());
  const Tree fresh = TreeOf(inst.NewFolder());
  failing_calls::Watch(inst.Base());

  // One whole run, for its calls and what it makes.
  int calls = 0;
  Tree whole;
  {
    CConversion job;
    PrepareJob(job, inst);
    texts.clear();
    failing_calls::Arm(INT_MAX, EIO);
    ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
    calls = failing_calls::Disarm();
    ASSERT_EQ(job.GetResult(), kStatusSuccessful);
    whole = TreeOf(inst.NewFolder());
    std::vector<std::string> problems;
    EXPECT_EQ(CheckConvertedYears(inst.NewFolder(), &problems), (std::vector<std::string>{"2007", "2008"}));
    ASSERT_EQ(problems, std::vector<std::string>{});
  }
  ASSERT_GT(calls, 0);

  const struct {
    const char* name;
    int error;
    bool onward;
    int stride;
  } failures[] = {{"EIO", EIO, false, 1},
                  {"ENOSPC", ENOSPC, false, 5},
                  {"EROFS", EROFS, false, 7},
                  {"read-only from", EROFS, true, 3}};
  int tried = 0, told = 0, wholeRuns = 0;
  for (const auto& f : failures) {
    for (int n = 0; n < calls; n += f.stride) {
      LayTree(inst.NewFolder(), fresh);
      CConversion job;
      PrepareJob(job, inst);
      texts.clear();
      failing_calls::Arm(n, f.error, f.onward);
      const int result = job.ConvertAll();
      failing_calls::Disarm();
      const std::string call = failing_calls::FailedCall();
      SCOPED_TRACE(std::string(f.name) + " at call " + std::to_string(n) + ": " + call);
      ++tried;
      bool wasTold = result != 1 || job.GetResult() != kStatusSuccessful || !texts.empty();
      for (unsigned s : job.GetYearStatus()) wasTold = wasTold || s != kStatusSuccessful;
      const Tree made = TreeOf(inst.NewFolder());
      std::vector<std::string> problems;
      const std::vector<std::string> years = CheckConvertedYears(inst.NewFolder(), &problems);
      if (wasTold) {
        ++told;
        // Converted again as the run advises, nothing failing: where the
        // failed run left no year listed, it converts without asking
        // whether to replace books of the treasurer's (a listed year is
        // the treasurer's, and asked about).
        if (f.stride == 1 && years.empty()) {
          CConversion again;
          PrepareJob(again, inst);
          texts.clear();
          if (again.ConvertAll() != 1) problems.push_back("converted again, it fails: " + again.GetErrorText());
          for (const std::string& t : texts)
            if (t.find("already holds that year's books") != std::string::npos)
              problems.push_back("converted again, it asks: " + t);
        }
      } else {
        ++wholeRuns;
        // The program folder's lock file is no part of the installation:
        // what it says only tells a start refused while it is held who
        // holds it.
        for (const std::string& name : Differing(made, whole))
          if (name != kProgramFolderLockName) problems.push_back("not told, and not whole: " + name);
      }
      // The years the configuration names converted whole (checked above);
      // a year it leaves out is one the run told of.
      if (!wasTold && years != std::vector<std::string>{"2007", "2008"}) problems.push_back("a year is missing");
      for (const std::string& name : Differing(TreeOf(inst.OldFolder()), old))
        problems.push_back("the old installation changed: " + name);
      ASSERT_EQ(problems, std::vector<std::string>{});
    }
  }
  std::printf("[ failed   ] a conversion: %d calls failed; told %d, whole %d\n", tried, told, wholeRuns);
}

// A folder the wizard may not write in, or a disk gone read-only: the box
// says why, in the system's words for the call that failed.
TEST_F(FailingCallsTest, AFailedCreationSaysWhy) {
  const struct {
    const char* call;
    const char* part;
    int error;
    const char* told;
  } cases[] = {
      {"openat", "udata4.dat", EROFS, "/udata4.dat: Read-only file system."},
      {"mkdirat", "fy2008", EACCES, "Could not create FY2008 folder: Permission denied."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    oldinst::OldInstall inst(3);
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08");
    failing_calls::Watch(inst.Base());
    CConversion job;
    PrepareJob(job, inst);
    texts.clear();
    failing_calls::ArmOn(c.call, c.part, c.error);
    job.ConvertAll();
    failing_calls::Disarm();
    EXPECT_TRUE(failing_calls::Failed());
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [&](const std::string& t) { return t.find(c.told) != std::string::npos; }),
              1)
        << testing::PrintToString(texts);
  }
}

// A program folder that does not take the manual's write takes no
// configuration either: the run ends with no year listed, says why, and
// the conversion run again installs everything, the manual too.
TEST_F(FailingCallsTest, AManualNotWrittenEndsTheRunBeforeAnyYearIsListed) {
  oldinst::OldInstall inst(3);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  failing_calls::Watch(inst.Base());
  {
    CConversion job;
    PrepareJob(job, inst);
    texts.clear();
    failing_calls::ArmOn("openat", "UserManual.pdf", EIO);
    EXPECT_EQ(job.ConvertAll(), 0);
    failing_calls::Disarm();
    ASSERT_TRUE(failing_calls::Failed());
    EXPECT_FALSE(fs::exists(inst.NewFolder() + "/config4.sl")) << "a year was listed";
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) {
                              return t.find("The user manual was not installed") != std::string::npos &&
                                     t.find("Input/output error") != std::string::npos;
                            }),
              1)
        << testing::PrintToString(texts);
  }
  CConversion again;
  PrepareJob(again, inst);
  texts.clear();
  ASSERT_EQ(again.ConvertAll(), 1) << again.GetErrorText();
  EXPECT_EQ(texts, std::vector<std::string>{});
  EXPECT_TRUE(fs::exists(inst.NewFolder() + "/UserManual.pdf"));
  std::vector<std::string> problems;
  EXPECT_EQ(CheckConvertedYears(inst.NewFolder(), &problems), std::vector<std::string>{"2008"});
  EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
