// A year operation stopped part-way whose journal beside the year's books
// cannot be read (a failed open or read) or is not one this version acts
// on: the program folder's side never finishes or undoes the year's part
// from a guess. Its start and the next operation asked for keep the
// program folder's journal and touch nothing of the year, saying why; once
// the year's journal can be read, the next start acts on it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/FiscalYearDlg.h"
#include "app/YearJournal.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/LoadedYear.h"
#include "common/StopPoint.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/YearOperation.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

// Runs `operation` in a child process that ends at the first stop point
// `stops` takes. True when it ended there.
bool StoppedWhere(const std::function<bool(const std::string&)>& stops, const std::function<void()>& operation) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    SetStopPointHook([&](const char* what) {
      if (stops(what)) ::_exit(42);
    });
    operation();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 42;
}

// A stop at the point `after` points past the first ones holding each of
// `marks` in turn.
std::function<bool(const std::string&)> Past(const std::vector<std::string>& marks, int after = 0) {
  return [marks, after, matched = std::size_t{0}, past = -1](const std::string& what) mutable {
    if (matched < marks.size() && what.find(marks[matched]) != std::string::npos && ++matched == marks.size())
      past = 0;
    else if (past >= 0)
      ++past;
    return past == after;
  };
}

class YearPartUnknownTest : public testing::Test {
 protected:
  void SetUp() override {
    MakeYearCurrent(fy);
    home = fy.home();
    MakeProgramFiles(home);
    texts = &AnswerEveryBox();
    automation::AlwaysAnswer("Progress", "", IDOK);
  }
  void TearDown() override {
    failing_calls::Unreadable("", 0);
    SetStopPointHook(nullptr);
    FreeYearList();
  }
  std::string All() const {
    std::string all;
    for (const std::string& t : *texts) all += t + "\n|";
    return all;
  }

  fixture::FiscalYear fy;
  std::string home;
  std::vector<std::string>* texts = nullptr;
};

TEST_F(YearPartUnknownTest, TheProgramFolderActsOnTheYearOnlyOnceItsJournalThereCanBeRead) {
  const std::string next = home + "/fy2009", backup = home + "/backup";
  const std::string journal = YearJournalPath(home.c_str());
  struct Stopped {
    const char* what;
    const char* year;      // the year's folder's two digits
    std::function<bool(const std::string&)> stops;
    std::function<void()> run;
    const char* recovered;  // the words of the start once it can be read
  };
  const auto rollover = [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); };
  const auto restore = [&] {
    RestoreData(fy.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  };
  const auto deletion = [&] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); };
  const std::string config = ConfigFileName;
  const std::string yearOf08 = YearOperationPath(fy.folder(), "08"), yearOf09 = YearOperationPath(next, "09");
  const std::vector<Stopped> cases = {
      {"a rollover onto a changed year, at \"Move\" after its moving-in mark", "09", Past({"moving-in.mark"}, 1),
       rollover, "has been undone"},
      {"a rollover at \"Commit\"", "09", Past({config}), rollover, "has been finished"},
      {"a restore at the year's \"Commit\", before the program folder's", "08", Past({yearOf08, journal}), restore,
       "has been finished"},
      {"a restore with program files at \"Commit\"", "08", Past({yearOf08, journal}, 1), restore,
       "has been finished"},
      {"a deletion at \"Build\"", "09", Past({config}), deletion, "the year is kept"},
      {"a deletion at \"Commit\"", "09", Past({config, yearOf09}, 1), deletion, "has been finished"},
  };
  const std::string installed = FileBytes(ConfigFileName);
  BackupData(backup.c_str());
  MakeNextYear(home, 777);
  CloseDataFiles();
  const Tree start = TreeOf(home);
  const struct {
    const char* how;
    int error;  // 0: garbage in it
  } ways[] = {{"its read fails", EIO}, {"its open is refused", EACCES}, {"it holds garbage", 0}};
  for (const Stopped& c : cases) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(c.what) + ", " + way.how);
      file_tree::LayTree(home, start);
      NextStart();
      ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
      ASSERT_TRUE(StoppedWhere(c.stops, c.run));
      const std::string folder = c.year == std::string("08") ? fy.folder() : next;
      const std::string yearJournal = YearOperationPath(folder, c.year);
      ASSERT_TRUE(fs::exists(yearJournal));
      ASSERT_TRUE(fs::exists(journal));
      const std::string bytes = FileBytes(yearJournal);
      if (way.error) {
        failing_calls::Unreadable(fs::path(yearJournal).filename().string(), way.error);
      } else {
        WriteBytes(yearJournal, std::string("\x93\xff\x01Op\x7f ration \xfe\x10\x80", 16));
      }
      const Tree stopped = TreeOf(folder);
      const std::string waiting = FileBytes(journal);
      texts->clear();
      NextStart();
      // Nothing of the year touched, the program folder's journal kept, and
      // the words say why, never what did not happen.
      EXPECT_EQ(file_tree::Differing(TreeOf(folder), stopped), std::vector<std::string>{});
      EXPECT_EQ(FileBytes(journal), waiting);
      EXPECT_NE(All().find(yearJournal), std::string::npos) << All();
      for (const char* never : {"has been undone", "has been finished", "opened from another", "the year is kept"})
        EXPECT_EQ(All().find(never), std::string::npos) << never << "\n" << All();
      // The next operation asked for neither.
      SetYearLoaded(false);
      EXPECT_FALSE(SettleWaitingYearOperation("The backup of fiscal year 2008"));
      SetYearLoaded(true);
      EXPECT_EQ(file_tree::Differing(TreeOf(folder), stopped), std::vector<std::string>{});
      EXPECT_EQ(FileBytes(journal), waiting);
      // Readable again: the next start acts on it.
      failing_calls::Unreadable("", 0);
      if (!way.error) WriteBytes(yearJournal, bytes);
      texts->clear();
      NextStart();
      EXPECT_FALSE(fs::exists(journal)) << All();
      EXPECT_NE(All().find(c.recovered), std::string::npos) << All();
      EXPECT_FALSE(fs::exists(yearJournal)) << All();
    }
  }
  WriteBytes(ConfigFileName, installed);
}

// A rollover of 2009 into 2010 stopped while moving in, its year's journal
// then unreadable; the start keeps it waiting. The treasurer opens 2008 and
// asks for an operation of that year: 2010's folder stays as it is either
// way, and an operation refused names the journal that cannot be read and
// leaves the program folder's journal as it was.
TEST_F(YearPartUnknownTest, TheNextOperationAskedForWithARolloverWaitingOnAnUnreadableJournal) {
  const std::string next = MakeNextYear(home), later = home + "/fy2010", backup = home + "/backup2008";
  const std::string journal = YearJournalPath(home.c_str()), yearJournal = YearOperationPath(later, "10");
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  ASSERT_TRUE(StoppedWhere(Past({yearJournal}, 1), [&] { DoRollover(later.c_str(), "Jan", 2010, 2010, 1, 0, 0); }));
  ASSERT_TRUE(fs::exists(yearJournal));
  ASSERT_TRUE(fs::exists(journal));
  CloseDataFiles();
  const Tree stopped = TreeOf(home);
  const struct {
    const char* asked;
    std::function<void()> run;
    std::function<bool()> done;
    bool goesThrough;   // false: refused, saying why
    const char* told;   // words the treasurer is shown
  } operations[] = {
      {"File > Backup of 2008", [&] { BackupData(backup.c_str()); },
       [&] { return fs::exists(backup); }, false, "The backup of fiscal year 2008 was not done"},
  };
  for (const auto& o : operations) {
    for (const int error : {EIO, EACCES}) {
      SCOPED_TRACE(std::string(o.asked) + ", " + std::strerror(error));
      file_tree::LayTree(home, stopped);
      failing_calls::Unreadable(fs::path(yearJournal).filename().string(), error);
      NextStart();
      ASSERT_EQ(OpenDatabase(next.c_str(), "09", 0), 1);
      ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
      const Tree left = TreeOf(later);
      const std::string waiting = FileBytes(journal);
      texts->clear();
      o.run();
      EXPECT_EQ(o.done(), o.goesThrough) << All();
      EXPECT_NE(All().find(o.told), std::string::npos) << All();
      // Refused: why, and the waiting journal as it was.
      if (!o.goesThrough) {
        EXPECT_NE(All().find(yearJournal), std::string::npos) << All();
        EXPECT_EQ(FileBytes(journal), waiting);
      }
      EXPECT_EQ(file_tree::Differing(TreeOf(later), left), std::vector<std::string>{});
      for (const char* never : {"has been undone", "has been finished"})
        EXPECT_EQ(All().find(never), std::string::npos) << never << "\n" << All();
      CloseDataFiles();
      failing_calls::Unreadable("", 0);
    }
  }
}

// A restore with program files stopped right after the program folder's
// journal said "Commit", that journal then cut at any length or damaged:
// what it no longer says is never taken for done. The program files are
// never placed from part of a list (nor their copies dropped), and the
// start says where they wait; the year's books are what its own journal
// makes of them.
TEST_F(YearPartUnknownTest, AProgramFolderJournalCutOrDamagedNeverFinishesItsPartFromWhatIsLeft) {
  const std::string backup = home + "/backup", journal = YearJournalPath(home.c_str());
  BackupData(backup.c_str());
  WriteBytes(WorksheetFileName, "worksheets of today");
  ASSERT_TRUE(StoppedWhere(Past({YearOperationPath(fy.folder(), "08"), journal}, 1), [&] {
    RestoreData(fy.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  }));
  const Tree stopped = TreeOf(home);
  const std::string whole = FileBytes(journal);
  ASSERT_NE(whole.find("Commit"), std::string::npos) << whole;
  std::vector<std::string> damaged;
  for (std::size_t n = 0; n < whole.size(); ++n) damaged.push_back(whole.substr(0, n));
  damaged.push_back(std::string("\x93\xff\x01Op\x7f ration \xfe\x10\x80", 16));
  std::string garbled = whole;
  garbled[whole.find("Placed") + 2] = '\x01';
  damaged.push_back(garbled);
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    file_tree::LayTree(home, stopped);
    WriteBytes(journal, bytes);
    texts->clear();
    NextStart();
    // The program files as they were before the restore, their copies kept,
    // and the words say where they wait.
    EXPECT_EQ(FileBytes(WorksheetFileName), "worksheets of today");
    EXPECT_TRUE(fs::exists(WorksheetFileName + std::string(".part~")));
    EXPECT_NE(All().find(WorksheetFileName + std::string(".part~")), std::string::npos) << All();
    EXPECT_NE(All().find("were not put in place"), std::string::npos) << All();
  }
  // Whole, it is finished.
  file_tree::LayTree(home, stopped);
  texts->clear();
  NextStart();
  EXPECT_EQ(FileBytes(WorksheetFileName), "worksheets");
  EXPECT_NE(All().find("has been finished"), std::string::npos) << All();
}

}  // namespace
