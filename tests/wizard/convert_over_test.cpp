// Converting over a year the treasurer keeps, through the year folder's
// owner: never under the program holding the year open; the replaced
// books' journals and mark go with them; books a stopped run left set
// aside come back; every change of a folder reaches the disk; and a run
// stopped at any point leaves the old books or the converted ones whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/Settings.h"
#include "common/StopPoint.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "store/FileTree.h"
#include "store/YearOperation.h"
#include "store/KeyTable.h"
#include "store/PostingJournal.h"
#include "store/PowerCut.h"
#include "store/RecIO.h"
#include "store/SetAsideBooks.h"
#include "store/YearFolder.h"
#include "support/FailingCalls.h"
#include "wizard/Conversion.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;
using oldinst::OldInstall;

class ConvertOver : public testing::Test {
 protected:
  void SetUp() override {
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08");
    CConversion first;
    PrepareJob(first, inst);
    ASSERT_EQ(first.ConvertAll(), 1) << first.GetErrorText();
    // Entries the treasurer made since, in every file: no file of the
    // books is the same as the converted one.
    for (const auto& entry : fs::directory_iterator(Year())) AppendEntries(entry.path().string(), 24);
  }
  void TearDown() override {
    SetFileCallHook(nullptr);
    automation::ClearResponder();
  }
  std::string Year() const { return inst.NewFolder() + "/fy2008"; }
  void Write(const std::string& name, const std::string& bytes) { inst.WriteText(Year() + "/" + name, bytes); }
  // A second run over the year, the question answered `answer`.
  int ConvertAgain(UINT answer, std::vector<std::string>* asked, CConversion* job) {
    PrepareJob(*job, inst);
    AnswerQuestionsByKeys({{answer, true}}, asked);
    return job->ConvertAll();
  }

  // What any program's open of the year (whichever program folder it was
  // started from) does first: the books a stopped run set aside back (or
  // those a whole run left dropped), and the year's journal of the
  // conversion gone.
  bool StartsOver() {
    return static_cast<bool>(FinishOrUndoHalfDoneOperation(Year(), "08")) &&
           !fs::exists(YearOperationPath(Year(), "08"));
  }

  OldInstall inst{3};
};

TEST_F(ConvertOver, AYearTheProgramHoldsOpenIsNotConvertedOver) {
  const Tree books = TreeOf(Year());
  // The first run's lock goes, as it does when its process ends.
  ASSERT_TRUE(LockYearFolder(inst.Base()));
  const int held = ::open(Year().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  CConversion job;
  std::vector<std::string> asked;
  automation::AlwaysAnswer("Error", "close the program", IDOK);
  EXPECT_EQ(ConvertAgain('Y', &asked, &job), 0);
  ::close(held);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(job.GetYearStatus(), std::vector<unsigned>{kStatusError});
  EXPECT_EQ(TreeOf(Year()), books);
}

// A posting stopped after its commit left its journal; the treasurer
// converts the year over: the converted books open without the old books'
// posting written into them, and without their mark's check.
TEST_F(ConvertOver, TheReplacedBooksJournalsAndMarkGoWithThem) {
  PostingJournalEntry entry;
  entry.name = NewYearFile(inst, "trans", "08");
  entry.offset = 600;
  entry.bytes.assign(120, 0x5A);
  Write("post408.jnl", MakePostingJournal({entry}));
  Write("undo408.jnl", "an earlier version's journal");
  Write("integrity.chk", "");
  CConversion job;
  std::vector<std::string> asked;
  ASSERT_EQ(ConvertAgain('Y', &asked, &job), 1) << job.GetErrorText();
  EXPECT_EQ(asked.size(), 1u);
  for (const auto& [name, bytes] : TreeOf(Year())) {
    EXPECT_EQ(name.find(".jnl"), std::string::npos) << name;
    EXPECT_EQ(name.find(kSetAsideSuffix), std::string::npos) << name;
    EXPECT_NE(name, "integrity.chk");
    EXPECT_NE(name, "movrane408.run");
  }
  // Any "finished from its journal" or repair would show a box, which
  // fails the test unanswered.
  const std::string trans = NewYearFile(inst, "trans", "08");
  const auto size = fs::file_size(trans);
  std::snprintf(SettingsFileName, MAX_PATH, "%s/udata4.dat", inst.NewFolder().c_str());
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
  std::snprintf(TodayDate, sizeof TodayDate, "20080615");
  SetCapacities();
  automation::ClearResponder();
  EXPECT_EQ(OpenDatabase(Year().c_str(), "08", 1), 1);
  CloseDataFiles();
  EXPECT_EQ(fs::file_size(trans), size);
}

// A run stopped after it set the books aside: the next run, and the
// program's start, find them put back, and the next run asks before it
// converts over them again.
TEST_F(ConvertOver, BooksAStoppedRunSetAsideArePutBackByTheNextRun) {
  const Tree books = TreeOf(Year());
  Write("movrane408.run", "");
  for (const auto& [name, bytes] : books) fs::rename(Year() + "/" + name, Year() + "/" + name + kSetAsideSuffix);
  CConversion job;
  std::vector<std::string> asked;
  automation::AlwaysAnswer("Information", "put back", IDOK);
  EXPECT_EQ(ConvertAgain(VK_RETURN, &asked, &job), 1) << job.GetErrorText();
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(TreeOf(Year()), books);
}

// The boxes that name the run mark, by their text.
std::vector<std::string> BoxesNamingTheMark() {
  std::vector<std::string> texts;
  for (const auto& box : automation::ModalLog())
    if (box.text.find("movrane408.run") != std::string::npos) texts.push_back(box.text);
  return texts;
}

// The run mark of a converted and listed year could not be removed: the
// year is converted all the same, and the run says so, without asking for
// a removal a later run does not need (it asks before it converts over a
// listed year).
TEST_F(ConvertOver, AMarkLeftAfterTheYearIsListedIsNoFailedConversion) {
  SetFileCallHook([](FileCall call, const std::string& path) {
    return call == FileCall::kRemove && fs::path(path).filename() == "movrane408.run";
  });
  CConversion job;
  std::vector<std::string> asked;
  automation::AlwaysAnswer("Information", "movrane408.run", IDOK);
  EXPECT_EQ(ConvertAgain('Y', &asked, &job), 1) << job.GetErrorText();
  SetFileCallHook(nullptr);
  EXPECT_EQ(job.GetYearStatus(), std::vector<unsigned>{kStatusSuccessful});
  EXPECT_EQ(job.GetResult(), kStatusSuccessful);
  const std::vector<std::string> told = BoxesNamingTheMark();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].find("remove it"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("asks before it converts FY2008 again"), std::string::npos) << told[0];
  // Listed, with the mark still there, the year is the treasurer's: never
  // taken for what a failed run left.
  EXPECT_TRUE(fs::exists(Year() + "/movrane408.run"));
  CConversion again;
  PrepareJob(again, inst);
  EXPECT_TRUE(again.YearInUse(0, Year()));
}

// Books the configuration does not list, converted over and put back after
// a converter failed, with the mark left: a later run would take them for
// what its own failed run left and convert over them unasked, so the
// treasurer is asked to remove it.
TEST_F(ConvertOver, AMarkLeftBesideBooksNoConfigurationListsAsksForItsRemoval) {
  const Tree books = TreeOf(Year());
  fs::remove(inst.NewFolder() + "/config4.sl");
  SetFileCallHook([](FileCall call, const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    return (call == FileCall::kRemove && name == "movrane408.run") || (call == FileCall::kWrite && name == "trans408.dat");
  });
  CConversion job;
  std::vector<std::string> asked;
  automation::AlwaysAnswer("Error", "", IDOK);
  ConvertAgain('Y', &asked, &job);
  SetFileCallHook(nullptr);
  EXPECT_EQ(job.GetYearStatus(), std::vector<unsigned>{kStatusError});
  const std::vector<std::string> told = BoxesNamingTheMark();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("remove it before the conversion is run again"), std::string::npos) << told[0];
  fs::remove(Year() + "/movrane408.run");
  EXPECT_EQ(TreeOf(Year()), books);
}

// A run killed at each of its stop points, then the program's start: the
// year holds the treasurer's books or the converted ones, whole, and
// nothing set aside.
TEST_F(ConvertOver, ARunStoppedAnywhereLeavesTheOldBooksOrTheConvertedOnes) {
  const Tree root = TreeOf(inst.NewFolder());
  const Tree books = TreeOf(Year());
  Tree converted;
  {
    CConversion job;
    std::vector<std::string> asked;
    ASSERT_EQ(ConvertAgain('Y', &asked, &job), 1) << job.GetErrorText();
    automation::ClearResponder();
    converted = TreeOf(Year());
  }
  int stops = 0, old = 0, made = 0, aside = 0;
  for (int k = 0;; ++k) {
    file_tree::LayTree(inst.NewFolder(), root);
    const pid_t pid = ::fork();
    if (pid == 0) {
      int n = 0;
      SetStopPointHook([&](const char*) {
        if (n++ == k) ::_exit(42);
      });
      CConversion job;
      std::vector<std::string> asked;
      ConvertAgain('Y', &asked, &job);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) != 42) break;
    ++stops;
    // Books set aside by a run not over lie beside the year's journal,
    // which has whoever opens the year next put them back.
    if (HoldsSetAsideBooks(YearFolder(Year(), "08")) && fs::exists(Year() + "/movrane408.run")) {
      EXPECT_TRUE(fs::exists(YearOperationPath(Year(), "08"))) << k;
      ++aside;
    }
    ASSERT_TRUE(StartsOver()) << k;
    Tree after = TreeOf(Year());
    // A stop before the hand-over may leave the run's mark in a listed
    // year: the treasurer's all the same.
    after.erase("movrane408.run");
    if (after == books) ++old;
    else if (after == converted) ++made;
    else ADD_FAILURE() << "stop " << k << " left neither books: " << ::testing::PrintToString(file_tree::Differing(after, converted));
  }
  EXPECT_GT(stops, 10);
  EXPECT_GT(old, 0);
  EXPECT_GT(made, 0);
  EXPECT_GT(aside, 0);
  std::printf("convert-over: %d stop points, %d left the old books, %d the converted ones\n", stops, old, made);
}

// The same run cut by a power cut after each of its steps: each disk the
// cut could leave, after the program's start, holds the treasurer's books
// or the converted ones, whole, and nothing set aside. Also on a disk
// whose folder's changes reach it in any order until it is flushed: the
// converted files' names are flushed before the journal says the year is
// converted.
TEST_F(ConvertOver, APowerCutAnywhereLeavesTheOldBooksOrTheConvertedOnes) {
  const Tree books = TreeOf(Year());
  power_cut::Record(inst.NewFolder());
  {
    CConversion job;
    std::vector<std::string> asked;
    ASSERT_EQ(ConvertAgain('Y', &asked, &job), 1) << job.GetErrorText();
    automation::ClearResponder();
  }
  const int steps = power_cut::Stop();
  ASSERT_EQ(power_cut::Unknown(), 0) << "changes the recording did not follow";
  const Tree converted = TreeOf(Year());
  std::mt19937 rng(static_cast<unsigned>(steps));
  int disks = 0, old = 0, made = 0;
  for (const bool unordered : {false, true}) {
    SCOPED_TRACE(unordered ? "a folder's changes in any order" : "a folder's changes in their order");
    const bool before = power_cut::Unordered(unordered);
    for (int k = 0; k <= steps; ++k) {
      for (const Tree& disk : power_cut::Disks(k, unordered ? 8 : 4, rng)) {
        ++disks;
        file_tree::LayTree(inst.NewFolder(), disk);
        ASSERT_TRUE(StartsOver()) << power_cut::Describe(k - 1);
        Tree after = TreeOf(Year());
        after.erase("movrane408.run");
        if (after == books) ++old;
        else if (after == converted) ++made;
        else
          ADD_FAILURE() << "a cut after step " << k << " (" << power_cut::Describe(k - 1) << ") left neither: "
                        << ::testing::PrintToString(file_tree::Differing(after, converted));
      }
    }
    power_cut::Unordered(before);
  }
  EXPECT_GT(old, 0);
  EXPECT_GT(made, 0);
  std::printf("[ power cut] convert-over: %d steps, %d disks: %d as before, %d converted\n", steps, disks, old, made);
}

// Every entry a run makes or removes in a year's folder reaches the disk
// before the configuration lists the year.
TEST(ConvertedYear, ItsFolderIsFlushedBeforeItIsListed) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  CConversion job;
  PrepareJob(job, inst);
  FailingCalls calls;
  ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  const std::vector<std::string>& log = calls.Log();
  const auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
  const auto listed = std::find_if(log.begin(), log.end(), [](const std::string& line) {
                        return line.rfind("Rename ", 0) == 0 && line.find("config4.sl") != std::string::npos;
                      }) - log.begin();
  ASSERT_LT(listed, static_cast<long>(log.size())) << ::testing::PrintToString(log);
  EXPECT_LT(at("Sync " + inst.NewFolder() + "/fy2008"), listed) << ::testing::PrintToString(log);
}

}  // namespace
