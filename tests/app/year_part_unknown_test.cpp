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
#include "app/ParkedYearJournals.h"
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

class YearPartUnknownTest : public testing::Test {
 protected:
  void SetUp() override {
    texts = &StartYearWithProgramFiles(fy, &home);
  }
  void TearDown() override {
    failing_calls::Unreadable("", 0);
    failing_calls::RefuseFolder("");
    SetStopPointHook(nullptr);
    FreeYearList();
  }
  // The program folder laid back as `start`, started, 2008 opened, then
  // `run` stopped where `stops` says.
  void StoppedFrom(const Tree& start, const std::function<bool(const std::string&)>& stops,
                   const std::function<void()>& run) {
    file_tree::LayTree(home, start);
    NextStart();
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    ASSERT_TRUE(StoppedWhere(stops, run));
  }
  std::string All() const { return JoinedBoxTexts(*texts); }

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
      ASSERT_NO_FATAL_FAILURE(StoppedFrom(start, c.stops, c.run));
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
      YearJournal waiting;
      ASSERT_TRUE(ReadYearJournal(home.c_str(), &waiting));
      texts->clear();
      NextStart();
      // Nothing of the year touched, the program folder's journal kept
      // aside to wait for it, and the words say why, never what did not
      // happen.
      const auto keptAside = [&] {
        const std::vector<ParkedYearJournal> parked = ParkedYearJournals(home.c_str());
        return !fs::exists(journal) && parked.size() == 1 && parked[0].read && parked[0].journal.id == waiting.id &&
               parked[0].journal.state == waiting.state;
      };
      EXPECT_EQ(file_tree::Differing(TreeOf(folder), stopped), std::vector<std::string>{});
      EXPECT_TRUE(keptAside());
      EXPECT_NE(All().find(yearJournal), std::string::npos) << All();
      // Told once, its reason once.
      ASSERT_EQ(texts->size(), 1u) << All();
      if (way.error != 0) {
        const std::string reason = std::strerror(way.error);
        const std::string& told = texts->front();
        EXPECT_EQ(told.find(reason), told.rfind(reason)) << told;
      }
      for (const char* never : {"has been undone", "has been finished", "opened from another", "the year is kept"})
        EXPECT_EQ(All().find(never), std::string::npos) << never << "\n" << All();
      // The next operation asked for is not held back by it, nor acts on it.
      SetYearLoaded(false);
      EXPECT_TRUE(SettleWaitingYearOperation("The backup of fiscal year 2008"));
      SetYearLoaded(true);
      EXPECT_EQ(file_tree::Differing(TreeOf(folder), stopped), std::vector<std::string>{});
      EXPECT_TRUE(keptAside());
      // Readable again: the next start acts on it.
      failing_calls::Unreadable("", 0);
      if (!way.error) WriteBytes(yearJournal, bytes);
      texts->clear();
      NextStart();
      EXPECT_FALSE(fs::exists(journal)) << All();
      EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty()) << All();
      EXPECT_NE(All().find(c.recovered), std::string::npos) << All();
      EXPECT_FALSE(fs::exists(yearJournal)) << All();
    }
  }
  WriteBytes(ConfigFileName, installed);
}

// 2009 made by a rollover and backed up, 2008 current again; a rollover
// onto 2009 or a restore of it stopped part-way then waits for 2009.
class KeptAsideTest : public YearPartUnknownTest {
 protected:
  void SetUp() override {
    YearPartUnknownTest::SetUp();
    // The program folder is made by the base's set-up: names below it only
    // then.
    next = home + "/fy2009";
    backup08 = home + "/backup08";
    backup09 = home + "/backup09";
    journal = YearJournalPath(home.c_str());
    yearJournal = YearOperationPath(next, "09");
    installed = FileBytes(ConfigFileName);
    ASSERT_NO_FATAL_FAILURE(RollOverAndBackUp2009(next, backup09));
    start = TreeOf(home);
  }
  void TearDown() override {
    WriteBytes(ConfigFileName, installed);
    YearPartUnknownTest::TearDown();
  }
  static void MakeCurrent(const char* year) { MakeCurrentYear(year); }
  void Rollover() const { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }
  // The rollover stopped at "Move", 2009's journal unreadable.
  void RolloverWaiting() {
    ASSERT_NO_FATAL_FAILURE(StoppedFrom(start, Past({"moving-in.mark"}, 1), [&] { Rollover(); }));
    failing_calls::Unreadable(fs::path(yearJournal).filename().string(), EIO);
  }
  // 2009 readable again: the next start undoes the rollover whole.
  void UndoneWhole() {
    failing_calls::Unreadable("", 0);
    texts->clear();
    NextStart();
    EXPECT_FALSE(fs::exists(journal)) << All();
    EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty()) << All();
    EXPECT_FALSE(fs::exists(yearJournal)) << All();
    EXPECT_EQ(All().find("could not"), std::string::npos) << All();
    EXPECT_STREQ(CurrentFiscalYear, "2008");
    EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 1) << All();
    CloseDataFiles();
  }

  std::string next, backup08, backup09;
  std::string journal, yearJournal;
  std::string installed;
  Tree start;
};

// A rollover or a restore whose year's folder, or year's journal, cannot be
// read waits for it aside: a backup of another year runs meanwhile, each
// start says the operation still waits, and once the year can be read the
// start finishes or undoes it with the words of any stopped operation. A
// rollover that took effect makes its year current as the treasurer asked,
// unless another year was made current meanwhile: that one stays.
TEST_F(KeptAsideTest, AnOperationWaitingForAYearThatCannotBeReadHoldsBackNoOtherYear) {
  const std::string config = ConfigFileName;
  const auto restore = [&] { RestoreData(next.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES); };
  const struct {
    const char* what;
    std::function<bool(const std::string&)> stops;
    std::function<void()> run;
    const char* madeCurrent;  // by the treasurer while it waits (null: none)
    const char* recovered;
    const char* current;  // once recovered
  } cases[] = {
      {"a rollover at \"Move\"", Past({"moving-in.mark"}, 1), [&] { Rollover(); }, nullptr, "has been undone", "2008"},
      {"a rollover at \"Commit\"", Past({config}), [&] { Rollover(); }, nullptr, "is the current year", "2009"},
      {"a rollover taken effect, another year made current since", Past({config}, 1), [&] { Rollover(); }, "2008",
       "2008, made the current year since, stays the current one", "2008"},
      {"a restore at \"Commit\"", Past({yearJournal, journal}), restore, nullptr, "has been finished", "2008"},
  };
  const struct {
    const char* how;
    std::function<void(bool)> unreadable;
    std::string said;
  } ways[] = {
      {"its folder cannot be read", [&](bool on) { failing_calls::RefuseFolder(on ? next : ""); },
       "give the folder back its permissions"},
      {"its journal's read fails",
       [&](bool on) { failing_calls::Unreadable(on ? fs::path(yearJournal).filename().string() : "", EIO); },
       yearJournal},
  };
  for (const auto& c : cases) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(c.what) + ", " + way.how);
      ASSERT_NO_FATAL_FAILURE(StoppedFrom(start, c.stops, c.run));
      YearJournal waiting;
      ASSERT_TRUE(ReadYearJournal(home.c_str(), &waiting));
      // Its working folder carries the operation's name.
      EXPECT_EQ(WorkFolderOperationId(fs::path(waiting.work).filename().string()), waiting.id) << waiting.work;
      const Tree stopped = TreeOf(next);
      way.unreadable(true);
      texts->clear();
      NextStart();
      // Told once, as what cannot be read.
      EXPECT_EQ(texts->size(), 1u) << All();
      EXPECT_NE(All().find(way.said), std::string::npos) << All();
      EXPECT_FALSE(fs::exists(journal));
      ASSERT_EQ(ParkedYearJournals(home.c_str()).size(), 1u) << All();
      if (c.madeCurrent) MakeCurrent(c.madeCurrent);
      // A backup of 2008, as the treasurer runs it.
      ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
      texts->clear();
      BackupData(backup08.c_str());
      EXPECT_EQ(All().find("was not done"), std::string::npos) << All();
      EXPECT_TRUE(fs::exists(backup08 + "/acct408.dat")) << All();
      CloseDataFiles();
      // Still unreadable: the start says it waits, and keeps it.
      texts->clear();
      NextStart();
      EXPECT_NE(All().find("tried again at the next start"), std::string::npos) << All();
      EXPECT_EQ(ParkedYearJournals(home.c_str()).size(), 1u);
      way.unreadable(false);
      EXPECT_EQ(file_tree::Differing(TreeOf(next), stopped), std::vector<std::string>{});
      texts->clear();
      NextStart();
      EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty()) << All();
      EXPECT_FALSE(fs::exists(journal)) << All();
      EXPECT_FALSE(fs::exists(yearJournal)) << All();
      EXPECT_NE(All().find(c.recovered), std::string::npos) << All();
      EXPECT_STREQ(CurrentFiscalYear, c.current) << All();
      EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 1) << All();
      CloseDataFiles();
      fs::remove_all(backup08);
    }
  }
}

// The same, stopped anywhere: while the next operation keeps the journal
// aside, and while the start puts it back and acts on it. Each stop leaves
// it waiting, or acted on once, and the next start with the year readable
// finishes what the journal says.
TEST_F(KeptAsideTest, AJournalKeptAsideIsStopSafe) {
  int stops = 0;
  for (int k = 0;; ++k) {
    SCOPED_TRACE("the backup stopped at " + std::to_string(k));
    RolloverWaiting();
    NextStart();  // kept aside by the start
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    const bool stopped = StoppedWhere(AtPoint(k), [&] { BackupData(backup08.c_str()); });
    CloseDataFiles();
    texts->clear();
    NextStart();
    UndoneWhole();
    if (!stopped) break;
    ++stops;
  }
  EXPECT_GT(stops, 0);
  for (int k = 0;; ++k) {
    SCOPED_TRACE("the start stopped at " + std::to_string(k));
    RolloverWaiting();
    CloseDataFiles();
    failing_calls::Unreadable("", 0);
    const bool stopped = StoppedWhere(AtPoint(k), [] { NextStart(); });
    UndoneWhole();
    if (!stopped) break;
  }
}

// A restore of the year into the kept-aside journal's own folder takes
// its place, as it takes a waiting one's. Restored into another folder,
// the year is listed there for good: the rollover kept aside, whose
// folder still cannot be read, waits and is undone there later, and never
// lists the year, or makes it current, in its own folder.
TEST_F(KeptAsideTest, ARestoreOfItsYearTakesAKeptAsideJournalsPlace) {
  for (const std::string& folder : {next, home + "/fy2009b"}) {
    SCOPED_TRACE(folder);
    RolloverWaiting();
    CloseDataFiles();
    NextStart();
    ASSERT_EQ(ParkedYearJournals(home.c_str()).size(), 1u);
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    texts->clear();
    RestoreData(folder.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES);
    const bool own = folder == next;
    EXPECT_EQ(ParkedYearJournals(home.c_str()).size(), own ? 0u : 1u) << All();
    // (Over a year's journal it cannot read, the restore itself is
    // finished at the next start.)
    failing_calls::Unreadable("", 0);
    texts->clear();
    NextStart();
    EXPECT_FALSE(fs::exists(journal)) << All();
    EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty()) << All();
    if (own) EXPECT_EQ(All().find("rollover"), std::string::npos) << All();
    else EXPECT_NE(All().find("rollover into fiscal year 2009 was stopped part-way"), std::string::npos) << All();
    EXPECT_STREQ(FindYearNode("2009", 0, &YearList)->folder, folder.c_str());
    EXPECT_STREQ(CurrentFiscalYear, "2008");
    EXPECT_EQ(OpenDatabase(folder.c_str(), "09", 0), 1);
    CloseDataFiles();
  }
}

// A rollover of 2009 into 2010 stopped while moving in, its year's journal
// then unreadable; the start keeps it waiting, aside. The treasurer opens
// 2008 and asks for an operation of that year, which goes through; 2010's
// folder stays as it is, and nothing is told finished or undone. (A line
// of an operation refused would name the journal that cannot be read and
// leave the program folder's journal as it was.)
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
    const char* told;   // words the treasurer is shown (none: nothing needed)
  } operations[] = {
      {"File > Backup of 2008", [&] { BackupData(backup.c_str()); },
       [&] { return fs::exists(backup); }, true, nullptr},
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
      if (o.told != nullptr) {
        EXPECT_NE(All().find(o.told), std::string::npos) << All();
      }
      // Gone through: the rollover still waits, kept aside under its name
      // since the start. Refused: why, and the waiting journal as it was.
      if (o.goesThrough) {
        EXPECT_EQ(ParkedYearJournals(home.c_str()).size(), 1u) << All();
      } else {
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
