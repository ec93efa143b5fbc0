// The wizard never acts on what it could not look at: a look at a year's
// books, at its run mark, at a previous version's file or at a file of
// the program folder that does not answer is told, and nothing is
// converted over, replaced, removed or listed on the strength of it.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "common/OwnedFolder.h"
#include "store/SetAsideBooks.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "wizard/Conversion.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;
using oldinst::OldInstall;

class FailedLooks : public testing::Test {
 protected:
  void SetUp() override {
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08");
  }
  void TearDown() override {
    SetFileCallHook(nullptr);
    automation::ClearResponder();
  }
  std::string Year() const { return inst.NewFolder() + "/fy2008"; }
  // Converted once and listed, with entries the treasurer made since in
  // every record file.
  void ConvertedAndUsed() {
    CConversion first;
    PrepareJob(first, inst);
    ASSERT_EQ(first.ConvertAll(), 1) << first.GetErrorText();
    for (const auto& entry : fs::directory_iterator(Year())) AppendEntries(entry.path().string(), 24);
  }
  // A run over the installation, every question answered `answer` (by its
  // Alt key) and every other box with OK; what it asked in `asked`.
  int Run(CConversion& job, UINT answer, std::vector<std::string>* asked) {
    PrepareJob(job, inst);
    automation::ClearResponder();
    AnswerQuestionsByKeys({{answer, true}}, asked);
    OkEveryOtherBox();
    return job.ConvertAll();
  }

  OldInstall inst{3};
};

// A listed year whose record files cannot be looked at (its folder listed
// all the same) may hold the treasurer's entries: it is never converted
// over unasked, nor written.
TEST_F(FailedLooks, AYearWhoseBooksCannotBeLookedAtIsNeitherConvertedOverNorAsked) {
  ConvertedAndUsed();
  const Tree books = TreeOf(Year());
  for (const int error : kLookErrors) {
    SCOPED_TRACE(std::strerror(error));
    CConversion job;
    std::vector<std::string> asked;
    {
      LooksFail looks("408.dat", error);
      Run(job, 'Y', &asked);
    }
    EXPECT_TRUE(asked.empty()) << asked[0];
    EXPECT_EQ(job.GetYearStatus(), std::vector<unsigned>{kStatusError});
    EXPECT_TRUE(AnyNames(Told(), "FY2008 was not converted")) << testing::PrintToString(Told());
    EXPECT_EQ(file_tree::Differing(TreeOf(Year()), books), std::vector<std::string>{});
    EXPECT_TRUE(Lists(inst, "fy2008"));
  }
}

// A year's folder the run could not lock is not converted, told in the
// lock's own words (what blocked it); one another copy of the program
// holds is told as that.
TEST_F(FailedLooks, AYearFolderThatCannotBeLockedIsToldWhyInTheLocksWords) {
  const struct {
    int error;
    const char* words;
  } cases[] = {
      {ENOLCK, "FY2008 was not converted: The fiscal year folder "},
      {EWOULDBLOCK, "is open in the program: close the program, then run the conversion again"},
  };
  for (const auto& c : cases) {
    // A folder the run makes, and one there already.
    for (const bool there : {false, true}) {
      SCOPED_TRACE(std::string(std::strerror(c.error)) + (there ? ", the folder there" : ", the folder made"));
      if (there) fs::create_directories(Year());
      else fs::remove_all(Year());
      CConversion job;
      std::vector<std::string> asked;
      year_folder_test::SetLockFailure([&] { return c.error; });
      Run(job, 'Y', &asked);
      year_folder_test::SetLockFailure(nullptr);
      EXPECT_EQ(job.GetYearStatus(), std::vector<unsigned>{kStatusError});
      EXPECT_TRUE(AnyNames(Told(), c.words)) << testing::PrintToString(Told());
      if (c.error == ENOLCK) {
        EXPECT_TRUE(AnyNames(Told(), "cannot be locked for this program (flock: ")) << testing::PrintToString(Told());
      }
    }
  }
}

// What a run stopped part-way leaves (its mark beside converted files the
// configuration does not list) is no year to list, whatever the look at
// the mark answers: a mark that cannot be looked at keeps the year out of
// the list and unconverted, told.
TEST_F(FailedLooks, AMarkThatCannotBeLookedAtNeverListsWhatAStoppedRunLeft) {
  fs::create_directories(Year());
  inst.WriteText(Year() + "/movrane408.run", "");
  inst.WriteText(Year() + "/acct408.dat", std::string(192, 'a'));
  const Tree left = TreeOf(Year());
  for (const int error : kLookErrors) {
    for (const bool selected : {true, false}) {
      SCOPED_TRACE(std::string(std::strerror(error)) + (selected ? ", selected" : ", left out"));
      fs::remove(inst.NewFolder() + "/config4.sl");
      CConversion job;
      std::vector<std::string> asked;
      PrepareJob(job, inst);
      job.SetYearSelection({selected ? 1u : 0u});
      automation::ClearResponder();
      AnswerQuestionsByKeys({{'N', true}}, &asked);
      OkEveryOtherBox();
      {
        LooksFail looks("movrane408.run", error);
        job.ConvertAll();
      }
      EXPECT_FALSE(Lists(inst, "fy2008"));
      EXPECT_NE(job.GetYearStatus()[0], static_cast<unsigned>(kStatusSuccessful));
      EXPECT_TRUE(AnyNames(Told(), "movrane408.run") || AnyNames(job.GetStatusLines(), "movrane408.run"))
          << testing::PrintToString(Told());
      EXPECT_EQ(file_tree::Differing(TreeOf(Year()), left), std::vector<std::string>{});
    }
  }
}

// A conversion over the books that failed puts them back: its looks at
// what it set aside failing never leave the year without its books, at
// the run's end or after the next open.
TEST_F(FailedLooks, APutBackWhoseLooksFailLeavesTheBooksWhole) {
  ConvertedAndUsed();
  const Tree books = TreeOf(Year());
  const Tree root = TreeOf(inst.NewFolder());
  for (const int error : kLookErrors) {
    SCOPED_TRACE(std::strerror(error));
    file_tree::LayTree(inst.NewFolder(), root);
    SetFileCallHook([](FileCall call, const std::string& path) {
      return call == FileCall::kWrite && fs::path(path).filename() == "trans408.dat";
    });
    CConversion job;
    std::vector<std::string> asked;
    {
      LooksFail looks(kSetAsideSuffix, error);
      Run(job, 'Y', &asked);
    }
    SetFileCallHook(nullptr);
    EXPECT_EQ(job.GetYearStatus(), std::vector<unsigned>{kStatusError});
    // Whoever opens the year next finds the books back, or puts them back.
    EXPECT_TRUE(FinishOrUndoHalfDoneOperation(Year(), "08"));
    Tree after = TreeOf(Year());
    after.erase("movrane408.run");
    EXPECT_EQ(file_tree::Differing(after, books), std::vector<std::string>{});
  }
}

}  // namespace
