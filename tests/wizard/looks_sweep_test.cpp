// Every look the wizard makes through the folders' owners, failed in turn
// (EIO, EACCES, ELOOP, ENOENT; the one look alone, and every later look at
// the same name), for a run over the treasurer's books and a run into a
// new folder; and a link or a folder put under each name it looks at in
// the year's folder. Nothing is converted over, replaced or listed from a
// look that did not answer: the books end as they were or as converted,
// never a mix, "Successful" only when converted, and a run that did not
// convert says so in a box.
//
// Each distinct name is failed at its first look (KESTROVA_WIZARD_LOOKS_ALL=1:
// at every look), which keeps the sweep to seconds.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "common/OwnedFolder.h"
#include "platform/testing/Automation.h"
#include "store/FileTree.h"
#include "store/YearOperation.h"
#include "wizard/Conversion.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;
using oldinst::OldInstall;

// The seam of every look the owners make: recording each (`looks`), and
// failing look `n` with `error` (with `always`, every later look at its
// name too). Set after the job is prepared: the conversion's own looks.
using Arm = std::function<void()>;
Arm Record(std::vector<std::string>* looks) {
  return [looks] {
    SetLookFailureHook([looks](const std::string& path) {
      looks->push_back(path);
      return 0;
    });
  };
}
Arm FailLook(const std::vector<std::string>& looks, std::size_t n, int error, bool always) {
  const std::string name = looks[n];
  return [n, error, always, name] {
    auto count = std::make_shared<std::size_t>(0);
    SetLookFailureHook([count, n, error, always, name](const std::string& path) {
      const std::size_t at = (*count)++;
      return at == n || (always && at > n && path == name) ? error : 0;
    });
  };
}

// The looks to fail: each at its first look of the name, or (the knob)
// every look.
std::vector<std::size_t> Picked(const std::vector<std::string>& looks) {
  const bool all = std::getenv("KESTROVA_WIZARD_LOOKS_ALL") != nullptr;
  std::vector<std::size_t> picked;
  std::set<std::string> seen;
  for (std::size_t n = 0; n < looks.size(); ++n)
    if (all || seen.insert(looks[n]).second) picked.push_back(n);
  return picked;
}

class LooksSweep : public testing::Test {
 protected:
  void TearDown() override {
    SetLookFailureHook(nullptr);
    automation::ClearResponder();
  }
  std::string Year() const { return inst.NewFolder() + "/fy2008"; }
  // A run (questions answered Yes), every box answered, `arm` set over the
  // conversion itself; the boxes that were not questions, and the year's
  // status.
  unsigned Run(std::vector<std::string>* told, const Arm& arm = nullptr) {
    CConversion job;
    PrepareJob(job, inst);
    automation::ClearResponder();
    asked.clear();
    AnswerQuestionsByKeys({{'Y', true}}, &asked);
    OkEveryOtherBox();
    if (arm) arm();
    job.ConvertAll();
    SetLookFailureHook(nullptr);
    *told = Told();
    return job.GetYearStatus().empty() ? 0u : job.GetYearStatus()[0];
  }

  OldInstall inst{3};
  // The questions of the last run.
  std::vector<std::string> asked;
};

// Over the treasurer's books: after the run and the year's next open, the
// books as they were or as converted, the latter only when the treasurer
// was asked (and said Yes) and "Successful" only for it.
TEST_F(LooksSweep, OverTheBooksNothingIsConvertedOverFromALookThatDidNotAnswer) {
  ConvertStandardYear(inst);
  for (const auto& entry : fs::directory_iterator(Year())) AppendEntries(entry.path().string(), 24);
  const Tree root = TreeOf(inst.NewFolder());
  Tree books = TreeOf(Year());
  std::vector<std::string> told, looks;
  EXPECT_EQ(Run(&told, Record(&looks)), kStatusSuccessful);
  Tree converted = TreeOf(Year());
  converted.erase("movrane408.run");
  ASSERT_GT(looks.size(), 10u);
  int runs = 0, old = 0, made = 0;
  for (const std::size_t n : Picked(looks)) {
    for (const int error : kLookErrors) {
      for (const bool always : {false, true}) {
        SCOPED_TRACE("look " + std::to_string(n) + " at " + looks[n] + ": " + std::strerror(error) +
                     (always ? ", always" : ", once"));
        file_tree::LayTree(inst.NewFolder(), root);
        const unsigned status = Run(&told, FailLook(looks, n, error, always));
        ++runs;
        ASSERT_TRUE(FinishOrUndoHalfDoneOperation(Year(), "08"));
        Tree after = TreeOf(Year());
        after.erase("movrane408.run");
        if (after == converted) {
          ++made;
          EXPECT_EQ(asked.size(), 1u);
          EXPECT_EQ(status, static_cast<unsigned>(kStatusSuccessful));
        } else {
          ++old;
          EXPECT_EQ(file_tree::Differing(after, books), std::vector<std::string>{});
          EXPECT_NE(status, static_cast<unsigned>(kStatusSuccessful));
          EXPECT_FALSE(told.empty());
        }
        EXPECT_TRUE(Lists(inst, "fy2008"));
      }
    }
  }
  std::printf("[ looks    ] over the books: %zu looks, %d runs: %d left the books, %d converted\n", looks.size(), runs,
              old, made);
}

// Into a new folder: a run that says it converted the year converted it
// whole; one that did not says so, and whatever the configuration lists is
// whole.
TEST_F(LooksSweep, IntoANewFolderNothingIsListedFromALookThatDidNotAnswer) {
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  const Tree fresh = TreeOf(inst.NewFolder());
  std::vector<std::string> told, looks;
  EXPECT_EQ(Run(&told, Record(&looks)), kStatusSuccessful);
  const Tree whole = TreeOf(Year());
  ASSERT_GT(looks.size(), 10u);
  int runs = 0, converted = 0;
  for (const std::size_t n : Picked(looks)) {
    for (const int error : kLookErrors) {
      for (const bool always : {false, true}) {
        SCOPED_TRACE("look " + std::to_string(n) + " at " + looks[n] + ": " + std::strerror(error) +
                     (always ? ", always" : ", once"));
        file_tree::LayTree(inst.NewFolder(), fresh);
        const unsigned status = Run(&told, FailLook(looks, n, error, always));
        ++runs;
        if (status == kStatusSuccessful) {
          ++converted;
          Tree after = TreeOf(Year());
          after.erase("movrane408.run");
          EXPECT_EQ(file_tree::Differing(after, whole), std::vector<std::string>{});
        } else {
          EXPECT_FALSE(told.empty());
          EXPECT_FALSE(Lists(inst, "fy2008"));
        }
      }
    }
  }
  std::printf("[ looks    ] into a new folder: %zu looks, %d runs, %d converted whole\n", looks.size(), runs, converted);
}

// A link (to a file outside) or a folder under each name the run looks at
// in the year's folder: the file outside unchanged, and the books as they
// were (what stands under the name apart) or the year converted whole.
TEST_F(LooksSweep, ALinkOrAFolderUnderANameTheWizardLooksAtIsNeverActedThrough) {
  ConvertStandardYear(inst);
  for (const auto& entry : fs::directory_iterator(Year())) AppendEntries(entry.path().string(), 24);
  const std::string outside = inst.Base() + "/outside";
  fs::create_directories(outside);
  inst.WriteText(outside + "/victim", "mine");
  const Tree root = TreeOf(inst.NewFolder());
  std::vector<std::string> told, looks;
  Run(&told, Record(&looks));
  std::set<std::string> names;
  for (const std::string& path : looks)
    if (path.rfind(Year() + "/", 0) == 0 && path.back() != '/') names.insert(path.substr(Year().size() + 1));
  ASSERT_GT(names.size(), 5u);
  for (const std::string& name : names) {
    for (const bool link : {true, false}) {
      SCOPED_TRACE(name + (link ? ": a link" : ": a folder"));
      file_tree::LayTree(inst.NewFolder(), root);
      fs::remove(Year() + "/" + name);
      if (link) fs::create_symlink(outside + "/victim", Year() + "/" + name);
      else fs::create_directory(Year() + "/" + name);
      const Tree books = TreeOf(Year());
      const unsigned status = Run(&told);
      EXPECT_EQ(TreeOf(outside), (Tree{{"victim", "mine"}}));
      if (status != kStatusSuccessful) {
        EXPECT_FALSE(told.empty());
        EXPECT_EQ(file_tree::Differing(TreeOf(Year()), books), std::vector<std::string>{});
      }
    }
  }
}

}  // namespace
