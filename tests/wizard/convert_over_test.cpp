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
    if (HoldsSetAsideBooks(YearFolder(Year(), "08")).There() && fs::exists(Year() + "/movrane408.run")) {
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

// A whole run over the year with its calls logged: the converted year, and
// where in the log the journal's last state (the converted year whole) is
// written, from the flush of the year's folder before it to the first
// removal of what was set aside.
struct LastStateWrite {
  std::vector<std::string> log;
  long first = 0;   // the folder's flush
  long rename = 0;  // the rename over the journal
  long end = 0;     // the first call after
};

class ConvertOverFailing : public ConvertOver {
 protected:
  void SetUp() override {
    ConvertOver::SetUp();
    root = TreeOf(inst.NewFolder());
    books = TreeOf(Year());
    {
      FailingCalls calls;
      CConversion job;
      std::vector<std::string> asked;
      ASSERT_EQ(ConvertAgain('Y', &asked, &job), 1) << job.GetErrorText();
      write.log = calls.Log();
    }
    converted = TreeOf(Year());
    const std::vector<std::string>& log = write.log;
    const std::string journal = YearOperationPath(Year(), "08");
    const auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    // The journal's last state is written through a temporary beside it.
    const long temp = std::find_if(log.begin(), log.end(), [&](const std::string& line) {
                        return line.rfind("Open " + journal + ".", 0) == 0;
                      }) - log.begin();
    // The folder's flush, through the folder the run holds, just before.
    write.first = temp - 1;
    write.rename = at("Rename " + journal);
    write.end = write.rename;
    while (write.end < static_cast<long>(log.size()) && log[static_cast<std::size_t>(write.end)].rfind("Unlink ", 0) != 0)
      ++write.end;
    ASSERT_LT(write.rename, static_cast<long>(log.size())) << ::testing::PrintToString(log);
    ASSERT_GE(write.first, 0);
    ASSERT_EQ(log[static_cast<std::size_t>(write.first)], "Sync " + Year()) << ::testing::PrintToString(log);
    ASSERT_GE(write.end - write.rename, 2) << ::testing::PrintToString(log);
  }
  // The year as its next open leaves it, the run's mark aside: the old
  // books or the converted ones (else a failure, and empty).
  std::string AfterTheNextOpen() {
    if (!StartsOver()) return "not opened";
    Tree after = TreeOf(Year());
    after.erase("movrane408.run");
    if (after == books) return "old";
    if (after == converted) return "converted";
    ADD_FAILURE() << "neither books: " << ::testing::PrintToString(file_tree::Differing(after, converted));
    return "neither";
  }

  Tree root, books, converted;
  LastStateWrite write;
};

// The texts of the boxes shown since the log was last cleared.
std::vector<std::string> BoxesShown() {
  std::vector<std::string> texts;
  for (const auto& box : automation::ModalLog())
    if (box.kind == "messagebox" && box.caption != "Question") texts.push_back(box.text);
  return texts;
}

// The journal's last state written with each of its calls failing in turn,
// and the wizard's own flushes of the year's folder refused: what the run
// says of the year is what the year's next open makes of it, and "not
// converted" is said in a box, never "converted" over the old books.
TEST_F(ConvertOverFailing, AFailedCallWritingTheJournalsLastStateIsToldAsTheYearEndsUp) {
  int old = 0, made = 0;
  // -1 - i: the wizard's own flush number i of the year's folder refused,
  // before its call.
  std::vector<long> failed = {-1, -2};
  for (long n = write.first; n < write.end; ++n) failed.push_back(n);
  for (const long n : failed) {
    SCOPED_TRACE(n < 0 ? "the wizard's flush " + std::to_string(-n) + " of the year's folder"
                       : write.log[static_cast<std::size_t>(n)]);
    file_tree::LayTree(inst.NewFolder(), root);
    automation::ClearResponder();
    automation::AlwaysAnswer("Error", "", IDOK);
    automation::AlwaysAnswer("Information", "", IDOK);
    unsigned status = 0;
    {
      FailingCalls calls;
      if (n >= 0) calls.Fail(static_cast<int>(n));
      long flushes = 0;
      if (n < 0)
        SetFileCallHook([&](FileCall call, const std::string& path) {
          return call == FileCall::kSync && path == Year() && -1 - flushes++ == n;
        });
      CConversion job;
      std::vector<std::string> asked;
      ConvertAgain('Y', &asked, &job);
      SetFileCallHook(nullptr);
      ASSERT_EQ(job.GetYearStatus().size(), 1u);
      status = job.GetYearStatus()[0];
    }
    const std::vector<std::string> boxes = BoxesShown();
    const auto says = [&](const std::string& part) {
      return std::any_of(boxes.begin(), boxes.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
    };
    const std::string after = AfterTheNextOpen();
    if (after == "converted") {
      ++made;
      EXPECT_EQ(status, static_cast<unsigned>(kStatusSuccessful));
      EXPECT_FALSE(says("FY2008 was not converted")) << ::testing::PrintToString(boxes);
    } else if (after == "old") {
      ++old;
      EXPECT_EQ(status, static_cast<unsigned>(kStatusError));
      EXPECT_TRUE(says("FY2008 was not converted")) << ::testing::PrintToString(boxes);
      EXPECT_FALSE(says("FY2008 is converted")) << ::testing::PrintToString(boxes);
    }
  }
  EXPECT_GT(old, 0);
  std::printf("journal's last state: %ld calls failed, %d left the old books, %d the converted ones\n",
              write.end - write.first + 1, old, made);
}

// A flush after the rename over the journal failed, so the disk may hold
// either state of it, then the run stopped at any later point: the year's
// next open leaves the old books or the converted ones whole, never some
// of each.
TEST_F(ConvertOverFailing, AStopAfterTheJournalsLastStateFailedToFlushLeavesOneOfTheBooks) {
  int runs = 0;
  for (long n = write.rename + 1; n < write.end; ++n) {
    // A failed open of the folder to flush it fails the flush as its sync
    // does: the syncs stand for both.
    if (write.log[static_cast<std::size_t>(n)].rfind("Sync ", 0) != 0) continue;
    SCOPED_TRACE(write.log[static_cast<std::size_t>(n)]);
    for (int k = 0;; ++k) {
      file_tree::LayTree(inst.NewFolder(), root);
      const pid_t pid = ::fork();
      if (pid == 0) {
        FailingCalls calls;
        calls.Fail(static_cast<int>(n));
        int stops = 0;
        SetStopPointHook([&](const char*) {
          if (calls.Count() > n && stops++ == k) ::_exit(42);
        });
        automation::AlwaysAnswer("Error", "", IDOK);
        automation::AlwaysAnswer("Information", "", IDOK);
        CConversion job;
        std::vector<std::string> asked;
        ConvertAgain('Y', &asked, &job);
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status));
      if (WEXITSTATUS(status) != 42) break;
      ++runs;
      const std::string after = AfterTheNextOpen();
      EXPECT_TRUE(after == "old" || after == "converted") << "stop " << k << ": " << after;
    }
  }
  EXPECT_GT(runs, 0);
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
