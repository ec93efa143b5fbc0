// A restore, a rollover, a posting, a backup and a year deletion stopped at
// every rename, unlink and file write they make (the process ends there, as
// on a power loss), followed by the next start's recovery: the books then
// hold the old state or the new one whole, the next start says what it did,
// and nothing the operation made is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Purchase.h"
#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/FiscalYearDlg.h"
#include "app/ParkedYearJournals.h"
#include "app/SetAsideRecovery.h"
#include "app/Rollover.h"
#include "app/TornelApp.h"
#include "app/YearJournal.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/StopPoint.h"
#include "common/UnitSettings.h"
#include "platform/testing/Automation.h"
#include "store/YearBooks.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/HalfDoneMark.h"
#include "store/YearOperation.h"
#include "support/LoopDrive.h"
#include "store/SetAsideBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "support/FailingCalls.h"
#include "support/ChangesOfTheBooks.h"
#include "support/HeldElsewhere.h"
#include "support/WrittenApart.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

// Runs `operation` in a child process that ends at its stop point number
// `k` (counting only the points `counts` takes, when given). True when it
// ended there (`where` names the point), false when the operation ran to
// its end before reaching it.
bool StoppedAt(int k, const std::function<void()>& operation, std::string* where,
               const std::function<bool(const std::string&)>& counts = nullptr) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    int n = 0;
    SetStopPointHook([&](const char* what) {
      if (counts && !counts(what)) return;
      if (n++ != k) return;
      const ssize_t written = ::write(fds[1], what, std::strlen(what));
      (void)written;
      ::_exit(42);
    });
    operation();
    ::_exit(0);
  }
  ::close(fds[1]);
  char buffer[1024];
  ssize_t got;
  where->clear();
  while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) where->append(buffer, static_cast<std::size_t>(got));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "the operation crashed";
  return WIFEXITED(status) && WEXITSTATUS(status) == 42;
}

std::string FolderOf(const char* year) {
  const FiscalYearNode* node = FindYearNode(year, 0, &YearList);
  return node ? node->folder : "";
}

// Every name below `folder`, to find what an operation left behind.
std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".part~") != std::string::npos || name.find(".old~") != std::string::npos ||
        name.rfind(".rollover-", 0) == 0 || name.rfind(".restore-", 0) == 0 || name.rfind(".backup-", 0) == 0 ||
        name.find(".jnl") != std::string::npos || name.find(".sl.") != std::string::npos)
      found.push_back(e.path().string());
  }
  return found;
}

// The names of the files that differ between two snapshots (an empty list
// when they are the same), for a report that names them.
std::vector<std::string> Differing(const Files& a, const Files& b) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) names.push_back(name);
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) names.push_back(name);
  return names;
}

class YearStopPointsTest : public testing::Test {
 protected:
  void SetUp() override {
    MakeYearCurrent(fy);
    home = fy.home();
    std::snprintf(MailLabelFileName, sizeof MailLabelFileName, "%s/labels4.dat", home.c_str());
    MakeProgramFiles(home);
    texts = &AnswerEveryBox();
    automation::AlwaysAnswer("Progress", "", IDOK);
  }
  // 2008 opened, 2009 backed up into `backup` from itself, 2008 open again.
  void BackUp2009(const std::string& backup) {
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    ASSERT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
    BackupData(backup.c_str());
    ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
  }
  // Whether a box shown since the texts were last cleared said `words`.
  bool Shown(const std::string& words) const {
    for (const std::string& t : *texts)
      if (t.find(words) != std::string::npos) return true;
    return false;
  }
  // Whether a box said the change a stop left in its journal is in the
  // books: finished from it, or whole in the files already (a stop after
  // its records' writes; posting_stops_test tells the two apart).
  bool ToldInTheBooks() const {
    return Shown("has been finished") || Shown("was whole in the books' files already");
  }

  void TearDown() override {
    SetStopPointHook(nullptr);
    SetRolloverFaultGate(nullptr);
    FreeYearList();
  }

  // Puts `files` back as the only content of `folder`.
  static void Lay(const std::string& folder, const Files& files) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    for (const auto& [name, bytes] : files) WriteBytes(folder + "/" + name, bytes);
  }

  // The program run from the program folder `to`, a copy of `from` or
  // `from` moved there, as its start takes it: the folders its
  // configuration lists under `from` taken under `to`.
  static void RunFrom(const std::string& from, const std::string& to) {
    std::string config = FileBytes(to + "/config4.sl");
    for (std::size_t at = config.find(from); at != std::string::npos; at = config.find(from, at + to.size()))
      config.replace(at, from.size(), to);
    WriteBytes(to + "/config4.sl", config);
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", to.c_str());
    std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", to.c_str());
  }

  // A year operation the tests stop: `lay` puts the installation as it was
  // before it (its current year open), `run` runs it, and `whole`, after a
  // start, checks that every year is whole and the operation done whole or
  // not at all (true: done). The start says `finished` or `undone` when it
  // found the operation stopped.
  struct YearOperation {
    std::string what;
    std::function<void()> lay;
    std::function<void()> run;
    std::function<bool()> whole;
    const char* finished;
    const char* undone;
    bool doneAtEnd;  // run to its end, it is done
    int minStops;    // it has more stop points than these
  };

  // The program's configuration as it is now, read again, and the fixture
  // year opened.
  void OpenAsConfigured(const std::string& config) {
    WriteBytes(ConfigFileName, config);
    FreeYearList();
    ASSERT_EQ(ReadWriteConfig(0), 1);
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  }

  // A restore of a backup taken before the year, its worksheets and its
  // unit number moved on.
  YearOperation Restore() {
    const std::string backup = home + "/backup";
    BackupData(backup.c_str());
    CloseDataFiles();
    const Files restored = Snapshot(fy.folder());
    const std::string unitRestored = FileBytes(UnitSettingsPath(home));
    EXPECT_EQ(fy.Reopen(), 1);
    AccountRecord account;
    EXPECT_EQ(ReadRecord(AcctFile, account, 0), 1);
    account.openingBalance += 12345;
    EXPECT_TRUE(WriteRecord(Apart(), AcctFile, account, 0));
    CloseDataFiles();
    WriteBytes(WorksheetFileName, "worksheets of today");
    UnitSettings unit;
    unit.unitNumber = "456";
    EXPECT_EQ(WriteUnitSettings(UnitSettingsPath(home), unit), 1);
    const Files current = Snapshot(fy.folder());
    const std::string unitCurrent = FileBytes(UnitSettingsPath(home));
    const std::string config = FileBytes(ConfigFileName);
    EXPECT_NE(current, restored);
    return {"a restore",
            [=, this] {
              fs::remove_all(fy.folder() + "-1");
              Lay(fy.folder(), current);
              WriteBytes(UnitSettingsPath(home), unitCurrent);
              WriteBytes(WorksheetFileName, "worksheets of today");
              OpenAsConfigured(config);
            },
            [=, this] {
              RestoreData(fy.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
            },
            [=, this] {
              const std::string folder = FolderOf("2008");
              const Files now = Snapshot(folder);
              const bool isNew = now == restored;
              EXPECT_TRUE(isNew || now == current);
              // The program files went with the year, all or none.
              EXPECT_EQ(FileBytes(UnitSettingsPath(home)), isNew ? unitRestored : unitCurrent);
              EXPECT_EQ(FileBytes(WorksheetFileName), isNew ? "worksheets" : "worksheets of today");
              // The year keeps its folder, and nothing the restore made is left.
              EXPECT_EQ(folder, fy.folder());
              EXPECT_FALSE(fs::exists(fy.folder() + "-1"));
              EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
              EXPECT_EQ(OpenDatabase(folder.c_str(), "08", 0), 1);
              return isNew;
            },
            "has been finished",
            "has been undone",
            true,
            20};
  }

  // Lays `rollover` and stops it in its move into `next`: at its eighth
  // step on a file of that folder other than its own temporaries.
  void StopInItsMove(const YearOperation& rollover, const std::string& next) {
    rollover.lay();
    std::string where;
    ASSERT_TRUE(StoppedAt(8, rollover.run, &where, [&](const std::string& what) {
      return what.rfind(next + "/", 0) == 0 && what.find("/.r") == std::string::npos;
    }));
    CloseDataFiles();
  }

  // A rollover of 2008 onto a 2009 that exists already in its own folder,
  // with a change of its own.
  YearOperation RolloverOntoAnExistingYear() {
    const std::string next = MakeNextYear(home, 777);
    // 2009 asks for the integrity check at its next open: undone, the
    // rollover gives it back that request with its files.
    WriteBytes(next + "/" + IntegrityMarkName(), "");
    const Files old2009 = Snapshot(next);
    const std::string config = FileBytes(ConfigFileName);
    const Files old2008 = Snapshot(fy.folder());
    return {"a rollover onto an existing year",
            [=, this] {
              Lay(next, old2009);
              OpenAsConfigured(config);
            },
            [=] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); },
            [=, this] {
              EXPECT_EQ(Differing(Snapshot(fy.folder()), old2008), std::vector<std::string>{});
              EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
              const bool isNew = std::strcmp(CurrentFiscalYear, "2009") == 0;
              if (!isNew) EXPECT_EQ(Differing(Snapshot(next), old2009), std::vector<std::string>{});
              else EXPECT_NE(Snapshot(next), old2009);
              EXPECT_EQ(FolderOf("2009"), next);
              // The current year opens and holds together.
              EXPECT_EQ(OpenDatabase(FolderOf(CurrentFiscalYear).c_str(), FiscalYearYY, 0), 1);
              return isNew;
            },
            "has been finished",
            "has been undone",
            true,
            30};
  }

  // A backup over the year's own earlier set, and one into a folder holding
  // another year's set (2007), which it does not replace.
  std::vector<YearOperation> Backups() {
    const std::string backup = home + "/backup", other = home + "/backup2007";
    BackupData(backup.c_str());
    const Files oldSet = Snapshot(backup);
    fs::create_directories(other);
    for (const auto& [name, bytes] : oldSet) {
      std::string renamed = name;
      if (const std::size_t at = renamed.find("408"); at != std::string::npos) renamed.replace(at, 3, "407");
      // Its unit file dates its books in 2007, and its records lie in 2007,
      // as a set of 2007 does.
      std::string content = bytes;
      if (const std::size_t date = content.find("Fiscal Date = 002008"); renamed == "unit407.dat" && date != std::string::npos)
        content.replace(date, 20, "Fiscal Date = 002007");
      if (renamed == "trans407.dat" || renamed == "sched407.dat")
        for (std::size_t at = 0; (at = content.find("2008", at)) != std::string::npos; at += 4) content.replace(at, 4, "2007");
      if (renamed != "manifest4.bu") WriteBytes(other + "/" + renamed, content);
    }
    std::vector<std::string> names;
    for (const auto& [name, bytes] : Snapshot(other)) names.push_back(name);
    EXPECT_TRUE(WriteBackupManifest(other, "2007", names));
    const Files otherSet = Snapshot(other);
    // The year moves on after its first backup.
    AccountRecord account;
    EXPECT_EQ(ReadRecord(AcctFile, account, 0), 1);
    account.openingBalance += 4321;
    EXPECT_TRUE(WriteRecord(Apart(), AcctFile, account, 0));
    CloseDataFiles();
    const std::string config = FileBytes(ConfigFileName);
    const auto make = [&](const char* what, const std::string& folder, const Files& set, const std::string& year,
                          bool replaced) {
      return YearOperation{
          what,
          [=, this] {
            Lay(folder, set);
            OpenAsConfigured(config);
          },
          [=] { BackupData(folder.c_str()); },
          [=, this] {
            // The folder holds a whole set: the old one or the new one.
            BackupManifest manifest;
            const Outcome checked = CheckBackupSet(folder, year.c_str(), "4" + year.substr(2), &manifest);
            EXPECT_TRUE(checked) << checked.Text();
            const Files now = Snapshot(folder);
            const bool isOld = now == set;
            if (!isOld) {
              EXPECT_NE(now.count("acct408.dat") ? now.at("acct408.dat") : "", set.at("acct408.dat"));
            }
            EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
            return !isOld;
          },
          "has been finished",
          "the backup that was there before is kept",
          replaced,
          replaced ? 20 : 0};
    };
    return {make("a backup over its own earlier set", backup, oldSet, "2008", true),
            make("a backup into a folder holding another year's set", other, otherSet, "2007", false)};
  }

  // The deletion of 2009, 2008 current; 2009's folder `in` (empty: in the
  // program folder).
  YearOperation YearDeletion(const std::string& in = "") {
    std::string next = MakeNextYear(home);
    const Files year2009 = Snapshot(next);
    if (!in.empty()) {
      fs::remove_all(next);
      next = in;
      FiscalYearNode* node = FindYearNode("2009", 0, &YearList);
      EXPECT_NE(node, nullptr) << "2009 was not made";
      if (node) std::snprintf(node->folder, sizeof node->folder, "%s", next.c_str());
      EXPECT_EQ(ReadWriteConfig(1), 1);
    }
    const std::string config = FileBytes(ConfigFileName);
    return {"a year deletion",
            [=, this] {
              Lay(next, year2009);
              OpenAsConfigured(config);
            },
            [] { EXPECT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1); },
            [=, this] {
              EXPECT_STREQ(CurrentFiscalYear, "2008");
              const bool listed = FindYearNode("2009", 0, &YearList) != nullptr;
              if (listed) {
                // Still listed: whole, and it opens.
                EXPECT_EQ(Differing(Snapshot(next), year2009), std::vector<std::string>{});
                EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 1);
                CloseDataFiles();
              } else {
                // Gone: none of its files is left behind.
                EXPECT_FALSE(fs::exists(next));
              }
              EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
              return !listed;
            },
            "has been finished",
            "the year is kept",
            true,
            10};
  }

  // The operation stopped at each of its stop points in turn (the process
  // ends there, as on a power loss), then the next start.
  void StopAnywhere(const YearOperation& op) {
    SCOPED_TRACE(op.what);
    int stops = 0;
    std::string where;
    for (int k = 0; k < 1000; ++k) {
      op.lay();
      const bool stopped = StoppedAt(k, op.run, &where);
      SCOPED_TRACE(stopped ? "stopped before " + where : "ran to its end");
      const bool journaled = fs::exists(YearJournalPath(home.c_str()));
      texts->clear();
      NextStart();
      const bool done = op.whole();
      // The next start told what it did.
      if (journaled) {
        EXPECT_TRUE(Shown(done ? op.finished : op.undone));
      }
      if (!stopped) {
        EXPECT_EQ(done, op.doneAtEnd);
        break;
      }
      ++stops;
    }
    if (op.minStops > 0) {
      EXPECT_GT(stops, op.minStops);
    }
    std::printf("[ stops    ] %s: %d\n", op.what.c_str(), stops);
  }

  // Each run starts as the operation did, with no journal of an earlier
  // stopped run waiting (which would refuse it).
  void LayAfresh(const YearOperation& op) {
    op.lay();
    fs::remove(YearJournalPath(home.c_str()));
  }

  // Stop points of the operation's finishing phase (where its journal is
  // on the disk), one in the middle of each thing the journal says
  // (building, moving, ...) with the configuration as it is then.
  std::vector<int> FinishingPhaseStops(const YearOperation& op) {
    std::vector<std::pair<std::string, std::vector<int>>> phases;
    std::string where;
    for (int k = 0; k < 1000; k += 3) {
      LayAfresh(op);
      if (!StoppedAt(k, op.run, &where)) break;
      YearJournal journal;
      if (!ReadYearJournal(home.c_str(), &journal) || journal.operation == JournalOperation::kNone) continue;
      // What it says, and whether the configuration already names its result.
      const std::string phase = JournalStateWord(journal.state) + std::string("\n") + FileBytes(ConfigFileName);
      if (phases.empty() || phases.back().first != phase) phases.push_back({phase, {}});
      phases.back().second.push_back(k);
    }
    std::vector<int> sample;
    for (const auto& [phase, points] : phases) sample.push_back(points[points.size() / 2]);
    return sample;
  }

  // The installation as the operation, stopped at its point `k`, left it
  // (`stoppedAt`: where it stopped).
  file_tree::Tree StoppedIn(const YearOperation& op, int k, std::string* stoppedAt) {
    LayAfresh(op);
    EXPECT_TRUE(StoppedAt(k, op.run, stoppedAt));
    CloseDataFiles();
    return file_tree::TreeOf(home);
  }

  // The operation stopped at a point of its finishing phase, then the start
  // that recovers it with one of its file-system calls failing (the disk
  // full), each in turn; then a plain start, which must find every year
  // whole and nothing of the operation left.
  void FailTheRecovery(const YearOperation& op) {
    SCOPED_TRACE(op.what);
    int tried = 0, told = 0, posted = 0;
    const std::vector<int> sample = FinishingPhaseStops(op);
    ASSERT_FALSE(sample.empty());
    for (const int k : sample) {
      std::string stoppedAt;
      const file_tree::Tree stopped = StoppedIn(op, k, &stoppedAt);
      YearJournal journal;
      ASSERT_TRUE(ReadYearJournal(home.c_str(), &journal));
      int calls = 0;
      {
        FailingCalls counted;
        NextStart();
        calls = counted.Count();
      }
      for (int n = 0; n < calls; ++n) {
        SCOPED_TRACE("stopped before " + stoppedAt + ", call " + std::to_string(n) + " of its recovery failed");
        file_tree::LayTree(home, stopped);
        texts->clear();
        {
          FailingCalls failing;
          failing.Fail(n, ENOSPC);
          NextStart();
        }
        told += Shown("could not") ? 1 : 0;
        ++tried;
        // The treasurer then opens the year the operation worked on and
        // posts: a posting said done is in the books after the next start.
        LONG id = 0;
        const bool done = PostedInto(journal.year, &id);
        NextStart();
        if (done) {
          EXPECT_TRUE(InTheBooks(journal.year, id)) << "a posting said done was lost";
          ++posted;
        } else {
          op.whole();
        }
        EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
      }
    }
    std::printf("[ failed   ] the recovery of %s, stopped at %zu points of its finishing phase: %d calls failed, "
                "%d of them told; %d postings after them said done\n",
                op.what.c_str(), sample.size(), tried, told, posted);
  }

  // Opens `year` as the program would and posts into it. True when the
  // posting was said done (`id`: its transaction).
  bool PostedInto(const std::string& year, LONG* id) {
    CloseDataFiles();
    const std::string folder = FolderOf(year.c_str());
    if (folder.empty() || OpenDatabase(folder.c_str(), year.substr(2).c_str(), 0) != 1) return false;
    *id = NextTransId;
    const bool done = AddPurchase() == 1;
    CloseDataFiles();
    return done;
  }

  // Whether the transaction `id` is in `year`'s books.
  bool InTheBooks(const std::string& year, LONG id) {
    CloseDataFiles();
    const std::string folder = FolderOf(year.c_str());
    if (folder.empty() || OpenDatabase(folder.c_str(), year.substr(2).c_str(), 0) != 1) return false;
    int row = -1;
    const bool found = FindTransaction(id, &row) != 0;
    CloseDataFiles();
    return found;
  }

  // The operation stopped at a point of its finishing phase (where its
  // journal is on the disk), one for each thing the journal says; from
  // each, the start that recovers it stopped at each of its own points in
  // turn; then a plain start, which must find every year whole. A recovery
  // must be safe to stop anywhere and run again.
  void StopTheRecovery(const YearOperation& op) {
    SCOPED_TRACE(op.what);
    std::string where;
    int recoveries = 0, done = 0;
    const std::vector<int> sample = FinishingPhaseStops(op);
    ASSERT_FALSE(sample.empty());
    for (const int k : sample) {
      std::string stoppedAt;
      const file_tree::Tree stopped = StoppedIn(op, k, &stoppedAt);
      for (int j = 0; j < 1000; ++j) {
        file_tree::LayTree(home, stopped);
        const bool again = StoppedAt(j, [] { NextStart(); }, &where);
        SCOPED_TRACE("stopped before " + stoppedAt + ", its recovery " +
                     (again ? "stopped before " + where : "ran to its end"));
        NextStart();
        done += op.whole() ? 1 : 0;
        ++recoveries;
        if (!again) break;
      }
    }
    std::printf("[ stops    ] %s, stopped at %zu points of its finishing phase, its recovery stopped at %d "
                "points after them: %d found it done, %d not\n",
                op.what.c_str(), sample.size(), recoveries - static_cast<int>(sample.size()), done, recoveries - done);
  }


  // Makes `programFolder` the one the next calls run from.
  static void As(const std::string& programFolder) {
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", programFolder.c_str());
    std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", programFolder.c_str());
  }

  // A second program folder whose configuration names the years this
  // one's names now, in the same folders.
  std::string SecondProgramFolder() {
    const std::string other = home + "/second";
    fs::create_directories(other);
    std::string config = FileBytes(home + "/config4.sl");
    const std::string own = "Program Folder  = " + home + "\r\n";
    EXPECT_NE(config.find(own), std::string::npos) << config;
    if (config.find(own) != std::string::npos)
      config.replace(config.find(own), own.size(), "Program Folder  = " + other + "\r\n");
    WriteBytes(other + "/config4.sl", config);
    return other;
  }

  // Counts only the stop points after each of `paths` was passed, in turn.
  static std::function<bool(const std::string&)> After(std::vector<std::string> paths) {
    return [paths, seen = std::size_t{0}](const std::string& what) mutable {
      if (seen == paths.size()) return true;
      if (what == paths[seen]) ++seen;
      return false;
    };
  }

  // 2009 made and backed up into `backup`, then its restore with the
  // program files stopped right after its commit (the year's journal and
  // the program folder's both say "Commit", nothing moved yet), 2008
  // current. Answers 2009's folder.
  std::string RestoreOf2009StoppedAfterItsCommit(const std::string& backup) {
    const std::string next = MakeNextYear(home);
    EXPECT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    EXPECT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
    BackupData(backup.c_str());
    EXPECT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
    std::string where;
    EXPECT_TRUE(StoppedAt(
        0, [&] { RestoreData(next.c_str(), backup.c_str(), "09", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES); },
        &where, After({YearOperationPath(next, "09"), YearJournalPath(home.c_str())})));
    CloseDataFiles();
    YearJournal journal;
    EXPECT_TRUE(ReadYearJournal(home.c_str(), &journal));
    EXPECT_EQ(journal.state, JournalState::kCommit);
    return next;
  }


  // The deletion of 2009 in `next` on a drive like exFAT through its FUSE
  // driver (no rename that must not replace, no hard link, nothing that
  // tells a folder from its copy): it removes the year's files in the run
  // that began it, and stopped anywhere, the next start leaves the year
  // listed and whole or gone. Stopped just after its commit beside the
  // books and the drive pulled and put back (`replug`), the start finishes
  // it with one box that says so.
  void DeleteOnADriveLikeExfat(const std::string& next, const std::function<bool()>& replug) {
    const YearOperation deletion = YearDeletion(next);
    StopAnywhere(deletion);
    deletion.lay();
    ASSERT_TRUE(StoppedWhere(Past({ConfigFileName, YearOperationPath(next, "09")}, 1), deletion.run));
    ASSERT_NE(FileBytes(YearOperationPath(next, "09")).find("State = Commit"), std::string::npos);
    ASSERT_TRUE(replug());
    texts->clear();
    NextStart();
    std::vector<std::string> ofIt;
    for (const std::string& t : *texts)
      if (t.find("2009") != std::string::npos || t.find("FY09") != std::string::npos) ofIt.push_back(t);
    ASSERT_EQ(ofIt.size(), 1u) << JoinedBoxTexts(ofIt);
    EXPECT_NE(ofIt.front().find("has been finished"), std::string::npos) << ofIt.front();
    EXPECT_FALSE(fs::exists(next));
    EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
  }

  fixture::FiscalYear fy;
  std::string home;
  std::vector<std::string>* texts = nullptr;
};

TEST_F(YearStopPointsTest, ARestoreStoppedAnywhereLeavesTheOldYearOrTheRestoredOneWhole) {
  StopAnywhere(Restore());
}

TEST_F(YearStopPointsTest, ARolloverOntoAnExistingYearStoppedAnywhereLeavesBothYearsWhole) {
  StopAnywhere(RolloverOntoAnExistingYear());
}

TEST_F(YearStopPointsTest, ABackupStoppedAnywhereLeavesAWholeSetInItsFolder) {
  for (const YearOperation& op : Backups()) StopAnywhere(op);
}

TEST_F(YearStopPointsTest, AYearDeletionStoppedAnywhereLeavesTheYearListedAndWholeOrGone) {
  StopAnywhere(YearDeletion());
}

// The calls of a drive like exFAT failed below the program folder.
TEST_F(YearStopPointsTest, AYearDeletionOnADriveLikeExfatRemovesItsFilesOrKeepsTheYearWhole) {
  failing_calls::Watch(fs::canonical(home).string());
  failing_calls::LikeExfat(true);
  struct Restore {
    ~Restore() {
      failing_calls::LikeExfat(false);
      failing_calls::Watch("");
    }
  } restore;
  DeleteOnADriveLikeExfat(home + "/fy2009", [] { return true; });
}

// A real exFAT drive through its FUSE driver, plugged in again under
// another device number.
TEST_F(YearStopPointsTest, AYearDeletionOnAnExfatDriveRemovesItsFilesOrKeepsTheYearWhole) {
  loop_drive::Drive drive(loop_drive::Kind::kExfat);
  LOOP_DRIVE_READY(drive);
  DeleteOnADriveLikeExfat(drive.Path() + "/fy2009", [&] {
    const dev_t before = drive.Device();
    const bool back = drive.Replug();
    EXPECT_TRUE(back) << drive.Why();
    EXPECT_NE(drive.Device(), before) << "plugged in again under the same device number";
    return back;
  });
}

TEST_F(YearStopPointsTest, TheRecoveryOfAStoppedRestoreCanItselfBeStoppedAnywhere) {
  StopTheRecovery(Restore());
}

TEST_F(YearStopPointsTest, TheRecoveryOfAStoppedRolloverOntoAnExistingYearCanItselfBeStoppedAnywhere) {
  StopTheRecovery(RolloverOntoAnExistingYear());
}

TEST_F(YearStopPointsTest, TheRecoveryOfAStoppedBackupOverASetCanItselfBeStoppedAnywhere) {
  StopTheRecovery(Backups().front());
}

TEST_F(YearStopPointsTest, TheRecoveryOfAStoppedYearDeletionCanItselfBeStoppedAnywhere) {
  StopTheRecovery(YearDeletion());
}

TEST_F(YearStopPointsTest, TheRecoveryOfAStoppedRestoreWithAFailedCallIsTriedAgainAtTheNextStart) {
  FailTheRecovery(Restore());
}

TEST_F(YearStopPointsTest, TheRecoveryOfAStoppedRolloverWithAFailedCallIsTriedAgainAtTheNextStart) {
  FailTheRecovery(RolloverOntoAnExistingYear());
}

TEST_F(YearStopPointsTest, TheRecoveryOfAStoppedBackupWithAFailedCallIsTriedAgainAtTheNextStart) {
  FailTheRecovery(Backups().front());
}

TEST_F(YearStopPointsTest, TheRecoveryOfAStoppedYearDeletionWithAFailedCallIsTriedAgainAtTheNextStart) {
  FailTheRecovery(YearDeletion());
}

// Every file below `folder` by its path under it, with its bytes; folders
// as "<folder>".
Files Tree(const std::string& folder) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    files[fs::relative(e.path(), folder).string()] = e.is_directory() ? "<folder>" : FileBytes(e.path().string());
  return files;
}

void LayTree(const std::string& folder, const Files& files) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& [name, bytes] : files) {
    if (bytes == "<folder>") fs::create_directories(folder + "/" + name);
    else WriteBytes(folder + "/" + name, bytes);
  }
}

// A rollover onto an existing year stopped while it moves its files into
// the year's folder; the start that undoes it stopped at each of its steps;
// then a plain start: the existing year comes back whole every time, and
// the next start says so.
TEST_F(YearStopPointsTest, TheUndoOfAStoppedRolloverStoppedAnywhereAndRunAgainPutsTheYearBack) {
  const std::string next = MakeNextYear(home, 777);
  const Files old2009 = Snapshot(next);
  const std::string config = FileBytes(ConfigFileName);
  // The moves' stop points: each file's arrival in the year's folder.
  const auto arrival = [&](const std::string& what) {
    return what.rfind(next + "/", 0) == 0 && what.find("/.rollover-") == std::string::npos;
  };
  std::string where;
  int recoveries = 0;
  for (const int moved : {0, 6, 14}) {
    Lay(next, old2009);
    WriteBytes(ConfigFileName, config);
    FreeYearList();
    ASSERT_EQ(ReadWriteConfig(0), 1);
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    ASSERT_TRUE(StoppedAt(moved, [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }, &where, arrival));
    const Files stopped = Tree(next);
    const std::string journal = FileBytes(YearJournalPath(home.c_str()));
    for (int k = 0; k < 200; ++k) {
      SCOPED_TRACE("moved " + std::to_string(moved) + ", undo stopped at step " + std::to_string(k));
      LayTree(next, stopped);
      WriteBytes(YearJournalPath(home.c_str()), journal);
      WriteBytes(ConfigFileName, config);
      const bool again = StoppedAt(k, [] { NextStart(); }, &where);
      texts->clear();
      NextStart();
      EXPECT_EQ(Snapshot(next), old2009) << "stopped before " << where;
      EXPECT_STREQ(CurrentFiscalYear, "2008");
      EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
      if (!again) break;
      ++recoveries;
    }
  }
  EXPECT_GT(recoveries, 10);
  std::printf("[ stops    ] the undo of a rollover stopped in its move: %d\n", recoveries);
}

// A second copy, started from another program folder whose configuration
// names the same year folder, leaves a stopped operation on that folder to
// the copy that holds it (and says so): undoing it there would change the
// files under the first copy. A start once the folder is free recovers it.
TEST_F(YearStopPointsTest, TheRecoveryLeavesAFolderAnotherCopyHoldsForALaterStart) {
  const std::string next = MakeNextYear(home, 777);
  const Files old2009 = Snapshot(next);
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  const auto arrival = [&](const std::string& what) {
    return what.rfind(next + "/", 0) == 0 && what.find("/.rollover-") == std::string::npos;
  };
  std::string where;
  ASSERT_TRUE(StoppedAt(6, [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }, &where, arrival));
  const Files stopped = Tree(next);
  const std::string journal = FileBytes(YearJournalPath(home.c_str()));
  {
    const HeldElsewhere elsewhere(next);
    ASSERT_TRUE(elsewhere.Held());
    texts->clear();
    NextStart();
    EXPECT_EQ(Tree(next), stopped);
    EXPECT_EQ(FileBytes(YearJournalPath(home.c_str())), journal);
    ASSERT_EQ(texts->size(), 1u);
    EXPECT_NE(texts->front().find("rollover into fiscal year 2009"), std::string::npos) << texts->front();
    EXPECT_NE(texts->front().find(next), std::string::npos) << texts->front();
  }
  NextStart();
  EXPECT_EQ(Snapshot(next), old2009);
  EXPECT_STREQ(CurrentFiscalYear, "2008");
  EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
}

// The start that undoes a rollover stopped in its move, with a call of its
// own failing (the disk full when it writes down what it undoes, a kept
// file that will not go back, a folder that will not flush or go): it says
// the rollover could not be undone, and its journal and working folder,
// which holds the year's replaced files, stay for the next start, which
// puts the year back whole.
TEST_F(YearStopPointsTest, ARolloverUndoWhoseCallFailsAtTheStartIsTriedAgainWithNothingLost) {
  const std::string next = MakeNextYear(home, 777);
  const Files old2009 = Snapshot(next);
  const std::string config = FileBytes(ConfigFileName);
  const auto arrival = [&](const std::string& what) {
    return what.rfind(next + "/", 0) == 0 && what.find("/.rollover-") == std::string::npos;
  };
  const struct {
    const char* what;
    filecalls::Call call;
    std::string part;
    int error;
  } cases[] = {
      {"the disk full for its journal", filecalls::Call::Write, "yearop", ENOSPC},
      {"a kept file's return", filecalls::Call::Rename, next + "/acct409.dat", EIO},
      {"the year's folder's flush", filecalls::Call::Sync, next, EIO},
      {"the working folder's removal", filecalls::Call::RemoveFolder, "/.rollover-", EIO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Lay(next, old2009);
    OpenAsConfigured(config);
    std::string where;
    ASSERT_TRUE(StoppedAt(
        6, [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }, &where, arrival));
    texts->clear();
    {
      FailingCalls calls;
      calls.FailOn(c.call, c.part, c.error);
      NextStart();
    }
    EXPECT_TRUE(Shown("could not be undone")) << ::testing::PrintToString(*texts);
    EXPECT_FALSE(Shown("has been undone")) << ::testing::PrintToString(*texts);
    EXPECT_TRUE(fs::exists(YearJournalPath(home.c_str())));
    texts->clear();
    NextStart();
    EXPECT_TRUE(Shown("has been undone")) << ::testing::PrintToString(*texts);
    EXPECT_EQ(Differing(Snapshot(next), old2009), std::vector<std::string>{});
    EXPECT_STREQ(CurrentFiscalYear, "2008");
    EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
  }
}

// A rollover into a new folder stopped after its year's journal said
// "Commit", before the configuration named the new year; at the start its
// working folder will not go. The rollover took effect: the start makes
// 2009 current all the same and says the working folder is removed at the
// year's next open, which removes it; the program folder's journal stays
// until then (the record of the outcome that open keeps is its to remove),
// and the next start removes both.
TEST_F(YearStopPointsTest, ARolloverThatTookEffectIsCurrentThoughItsWorkingFolderWillNotGoAtTheStart) {
  const std::string next = home + "/fy2009";
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  std::string where;
  ASSERT_TRUE(StoppedAt(0, [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }, &where,
                        After({YearOperationPath(next, "09"), YearOperationPath(next, "09")})));
  CloseDataFiles();
  ASSERT_NE(FileBytes(YearOperationPath(next, "09")).find("State = Commit"), std::string::npos);
  texts->clear();
  {
    FailingCalls calls;
    calls.FailOn(filecalls::Call::RemoveFolder, "/.rollover-", EIO);
    NextStart();
  }
  EXPECT_TRUE(Shown("had taken effect")) << ::testing::PrintToString(*texts);
  EXPECT_TRUE(Shown("is removed when the year is next opened")) << ::testing::PrintToString(*texts);
  EXPECT_STREQ(CurrentFiscalYear, "2009");
  ASSERT_EQ(OpenDatabase(next.c_str(), "09", 0), 1);
  CloseDataFiles();
  EXPECT_FALSE(fs::exists(YearOperationPath(next, "09")));
  NextStart();
  EXPECT_STREQ(CurrentFiscalYear, "2009");
  EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
  EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
}

// The undo's kept files are back in the year's folder for good before the
// working folder that held them goes: a power cut in between must not
// leave the year without them.
TEST_F(YearStopPointsTest, TheUndoOfARolloverFlushesTheYearsFolderBeforeItsWorkingFolderGoes) {
  const std::string next = MakeNextYear(home, 777);
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  const auto arrival = [&](const std::string& what) {
    return what.rfind(next + "/", 0) == 0 && what.find("/.rollover-") == std::string::npos;
  };
  std::string where;
  ASSERT_TRUE(StoppedAt(
      6, [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }, &where, arrival));
  FailingCalls calls;
  NextStart();
  const std::vector<std::string>& log = calls.Log();
  // The last change of the year's folder's own names, then the first step
  // that takes anything of the working folder away.
  std::size_t last = log.size(), gone = log.size();
  for (std::size_t i = 0; i < log.size(); ++i) {
    const bool inWork = log[i].find(next + "/.rollover-") != std::string::npos;
    // (The year's journal, which repeats the undo, goes last of all, and
    // the record of its outcome after it.)
    if (!inWork && log[i].find(".jnl") == std::string::npos && log[i].find(".done") == std::string::npos &&
        (log[i].rfind("Rename " + next + "/", 0) == 0 || log[i].rfind("Unlink " + next + "/", 0) == 0))
      last = i;
    if (inWork && gone == log.size() && (log[i].rfind("Unlink ", 0) == 0 || log[i].rfind("RemoveFolder ", 0) == 0))
      gone = i;
  }
  ASSERT_LT(last, log.size()) << ::testing::PrintToString(log);
  ASSERT_LT(gone, log.size()) << ::testing::PrintToString(log);
  ASSERT_LT(last, gone) << ::testing::PrintToString(log);
  EXPECT_NE(std::find(log.begin() + static_cast<std::ptrdiff_t>(last), log.begin() + static_cast<std::ptrdiff_t>(gone),
                      "Sync " + next),
            log.begin() + static_cast<std::ptrdiff_t>(gone))
      << ::testing::PrintToString(log);
}

// Two program folders whose configurations name the same year folders: an
// operation of the first stopped part-way leaves a working folder there
// that the second one's start cannot tell from a leftover of its own. It
// leaves it, and the first one's next start recovers the operation whole.
// A restore or a rollover run for the first program folder and stopped in
// its move, that folder then gone (deleted, or on a disk no longer there):
// the second program folder's start, its configuration naming the same
// years, finds the year's journal beside the books and finishes or undoes
// it, and the year opens and takes postings there.
TEST_F(YearStopPointsTest, AStoppedOperationIsFinishedOrUndoneByAnyProgramFoldersStartItsWriterGone) {
  const std::string other = home + "/second";
  fs::create_directories(other);
  const auto as = [&](const std::string& programFolder) {
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", programFolder.c_str());
    std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", programFolder.c_str());
  };
  // The moves into the year's folder, after the operation's commit.
  const auto moveInto = [](const std::string& folder) {
    return [folder](const std::string& what) {
      return what.rfind(folder + "/", 0) == 0 && what.find("/.r") == std::string::npos &&
             what.find(".jnl") == std::string::npos;
    };
  };
  const YearOperation restore = Restore(), rollover = RolloverOntoAnExistingYear();
  const struct {
    const YearOperation& op;
    std::string folder;
    const char* year;
    bool done;
  } cases[] = {{rollover, home + "/fy2009", "2009", false}, {restore, fy.folder(), "2008", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op.what);
    as(home);
    c.op.lay();
    std::string where;
    ASSERT_TRUE(StoppedAt(6, c.op.run, &where, moveInto(c.folder)));
    CloseDataFiles();
    // The second program folder's start, its configuration naming the same years.
    std::string config = FileBytes(home + "/config4.sl");
    const std::string own = "Program Folder  = " + home + "\r\n";
    ASSERT_NE(config.find(own), std::string::npos) << config;
    config.replace(config.find(own), own.size(), "Program Folder  = " + other + "\r\n");
    WriteBytes(other + "/config4.sl", config);
    // The first program folder's journal is gone with it.
    fs::remove(YearJournalPath(home.c_str()));
    as(other);
    texts->clear();
    NextStart();
    EXPECT_TRUE(Shown(c.done ? c.op.finished : c.op.undone)) << ::testing::PrintToString(*texts);
    EXPECT_FALSE(fs::exists(YearOperationPath(c.folder, std::string(c.year).substr(2))));
    LONG id = 0;
    EXPECT_TRUE(PostedInto(c.year, &id)) << ::testing::PrintToString(*texts);
    EXPECT_TRUE(InTheBooks(c.year, id));
    as(home);
  }
}

// The same with a conversion over 2008's books run by an earlier version for
// the first program folder (its installation since copied elsewhere) and
// stopped with the books set aside (the treasurer's files under ".kept",
// one converted file in place, the earlier version's mark naming the first
// folder): the second one's start puts them back and the year opens.
TEST_F(YearStopPointsTest, AConversionStoppedWithTheBooksSetAsideIsPutBackByAnyProgramFoldersStart) {
  const std::string other = home + "/second";
  fs::create_directories(other);
  CloseDataFiles();
  const Files books = Snapshot(fy.folder());
  const std::string config = FileBytes(ConfigFileName);
  WriteBytes(fy.folder() + "/movrane408.run", "");
  ASSERT_TRUE(WriteHalfDoneMark(fy.folder(), "08", {"Conversion", "2008", home, ProgramFolderTag(home)}));
  ASSERT_TRUE(SetAsideBooks(YearFolder(fy.folder(), "08")));
  WriteBytes(fixture::FilePath(fy, "acct"), "converted");
  const Files stopped = Snapshot(fy.folder());
  const auto start = [&](const std::string& programFolder) {
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", programFolder.c_str());
    std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", programFolder.c_str());
    // Its configuration names the same years, and its own program folder.
    std::string own = config;
    const std::string line = "Program Folder  = " + home + "\r\n";
    ASSERT_NE(own.find(line), std::string::npos) << own;
    own.replace(own.find(line), line.size(), "Program Folder  = " + programFolder + "\r\n");
    WriteBytes(ConfigFileName, own);
    texts->clear();
    NextStart();
    RecoverSetAsideYears();
  };
  start(other);
  EXPECT_TRUE(Shown("the books have been put back")) << ::testing::PrintToString(*texts);
  EXPECT_EQ(Differing(Snapshot(fy.folder()), books), std::vector<std::string>{});
  EXPECT_NE(Snapshot(fy.folder()), stopped);
  LONG id = 0;
  EXPECT_TRUE(PostedInto("2008", &id)) << ::testing::PrintToString(*texts);
}

// The program folder, with the year folders in it, moved (its
// configuration's paths edited to the new place) while a rollover onto 2009
// was stopped in its move: the year's journal names the files of its own
// folder, and the start undoes the rollover where 2009 now lies.
TEST_F(YearStopPointsTest, AStoppedRolloverInAMovedProgramFolderIsUndoneWhereItNowLies) {
  const YearOperation rollover = RolloverOntoAnExistingYear();
  const std::string next = home + "/fy2009";
  ASSERT_NO_FATAL_FAILURE(StopInItsMove(rollover, next));
  const std::string moved = home + "-moved";
  const std::string journal = FileBytes(YearJournalPath(home.c_str()));
  fs::rename(home, moved);
  RunFrom(home, moved);
  texts->clear();
  NextStart();
  EXPECT_TRUE(Shown(rollover.undone)) << ::testing::PrintToString(*texts);
  EXPECT_FALSE(Shown("could not be")) << ::testing::PrintToString(*texts);
  EXPECT_FALSE(fs::exists(YearJournalPath(moved.c_str())));
  EXPECT_FALSE(fs::exists(YearOperationPath(moved + "/fy2009", "09")));
  LONG id = 0;
  EXPECT_TRUE(PostedInto("2009", &id)) << ::testing::PrintToString(*texts);
  fs::rename(moved, home);
  RunFrom(moved, home);
}

// A program folder copied while a rollover waits in its journal (the
// journal names the original's year folders): the copy's start undoes the
// copy's rollover in the copy's own folders and never touches the
// original, whose own start then undoes its rollover there.
TEST_F(YearStopPointsTest, AStoppedRolloverInACopiedProgramFolderIsUndoneInTheCopyAlone) {
  const YearOperation rollover = RolloverOntoAnExistingYear();
  const std::string next = home + "/fy2009";
  ASSERT_NO_FATAL_FAILURE(StopInItsMove(rollover, next));
  const std::string copy = home + "-copy";
  fs::remove_all(copy);
  fs::copy(home, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  const file_tree::Tree original = file_tree::TreeOf(home);
  ASSERT_TRUE(fs::exists(YearJournalPath(home.c_str())));
  ASSERT_TRUE(fs::exists(YearOperationPath(next, "09")));
  RunFrom(home, copy);
  texts->clear();
  NextStart();
  EXPECT_TRUE(Shown(rollover.undone)) << ::testing::PrintToString(*texts);
  EXPECT_EQ(file_tree::Differing(file_tree::TreeOf(home), original), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(YearJournalPath(copy.c_str())));
  EXPECT_FALSE(fs::exists(YearOperationPath(copy + "/fy2009", "09")));
  // The original, started again, undoes its own.
  fs::remove_all(copy);
  std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", home.c_str());
  std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", home.c_str());
  texts->clear();
  NextStart();
  EXPECT_TRUE(Shown(rollover.undone)) << ::testing::PrintToString(*texts);
  EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
  EXPECT_FALSE(fs::exists(YearOperationPath(next, "09")));
}

// A deletion of, a rollover onto or a restore into a year another program
// has open is refused, saying what was refused and that it can be done
// once that program closes the year, before anything is made in its folder.
TEST_F(YearStopPointsTest, AnOperationOnAYearAnotherProgramHasOpenIsRefusedBeforeItTouchesIt) {
  const std::string next = MakeNextYear(home);
  const std::string backup = home + "/backup";
  BackupData(backup.c_str());
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  const Files before = Tree(next);
  const HeldElsewhere elsewhere(next);
  ASSERT_TRUE(elsewhere.Held());
  const struct {
    const char* refused;
    std::function<void()> run;
  } cases[] = {
      {"The deletion of fiscal year 2009", [] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); }},
      {"The rollover into fiscal year 2009", [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }},
      {"The restore of fiscal year 2009",
       [&] { RestoreData(next.c_str(), backup.c_str(), "09", 0, BACKUP_RECORD_FILES); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    texts->clear();
    FailingCalls calls;
    c.run();
    for (const std::string& call : calls.Log()) EXPECT_EQ(call.find(next), std::string::npos) << call;
    EXPECT_EQ(Differing(Tree(next), before), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
    ASSERT_FALSE(texts->empty());
    EXPECT_NE(texts->front().find(std::string(c.refused) + " was not done"), std::string::npos) << texts->front();
    EXPECT_NE(texts->front().find("once that copy closes the year"), std::string::npos) << texts->front();
    EXPECT_NE(AcctFile, nullptr) << "the open year stays open";
  }
}

// A year an earlier version's restore, run from another program folder, left
// half-done (its mark beside the books, its journal in that folder): a
// rollover onto it is refused before it touches the year, with words that
// name the restore; the restore from a whole backup set is not refused and
// replaces the year whole.
TEST_F(YearStopPointsTest, ARestoreReplacesAYearAnotherProgramFolderLeftHalfDoneWhole) {
  const std::string next = MakeNextYear(home);
  const std::string backup = home + "/backup";
  ASSERT_NO_FATAL_FAILURE(BackUp2009(backup));
  ASSERT_TRUE(WriteHalfDoneMark(next, "09", {"Restore", "2009", "/elsewhere/tornel", "1.2"}));
  const Files before = Tree(next);
  texts->clear();
  DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0);
  EXPECT_EQ(Differing(Tree(next), before), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
  ASSERT_FALSE(texts->empty());
  EXPECT_NE(texts->front().find("The rollover into fiscal year 2009 was not done"), std::string::npos) << texts->front();
  EXPECT_NE(texts->front().find("restore the year from a backup"), std::string::npos) << texts->front();
  EXPECT_NE(AcctFile, nullptr) << "the open year stays open";
  texts->clear();
  RestoreData(next.c_str(), backup.c_str(), "09", 0, BACKUP_RECORD_FILES);
  EXPECT_TRUE(Shown("Fiscal year 2009 has been restored")) << ::testing::PrintToString(*texts);
  EXPECT_FALSE(fs::exists(HalfDoneMarkPath(next, "09")));
  LONG id = 0;
  EXPECT_TRUE(PostedInto("2009", &id)) << ::testing::PrintToString(*texts);
}

// The rollover copies the old year while it still holds that year's folder:
// a second copy, from another program folder naming the same folder, could
// otherwise open it and post between the copies of two of its files. (The
// lock passes to the new year's folder once the copies are made; nothing
// of the rollover reads or writes the old year's files after that.)
TEST_F(YearStopPointsTest, TheOldYearStaysLockedWhileTheRolloverCopiesIt) {
  static std::string old;
  static int lockedAtCopy;
  old = fy.folder();
  lockedAtCopy = -1;
  SetRolloverFaultGate([](int point) {
    if (point == -1) {
      const int fd = ::open(old.c_str(), O_RDONLY | O_DIRECTORY);
      lockedAtCopy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? 1 : 0;
      ::close(fd);
    }
    return true;
  });
  EXPECT_EQ(DoRollover((home + "/fy2009").c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
  SetRolloverFaultGate(nullptr);
  EXPECT_EQ(lockedAtCopy, 1);
}

// Neither year is left to another program while the rollover runs: the
// old one while it is copied, built from and (on a failure) opened again,
// the new one while it is built and moved in. Both are let go of after.
TEST_F(YearStopPointsTest, TheRolloverHoldsBothYearsFoldersForItsWholeRun) {
  static std::string old, fresh;
  static std::vector<std::string> free;
  old = fy.folder();
  fresh = home + "/fy2009";
  free.clear();
  fs::create_directories(fresh);  // made before, so that the undo leaves it
  SetRolloverFaultGate([](int point) {
    for (const std::string* folder : {&old, &fresh}) {
      const HeldElsewhere attempt(*folder);
      if (attempt.Held()) free.push_back(*folder + " at step " + std::to_string(point));
    }
    return point != 13;  // the new year fails to open: the old one is opened again
  });
  EXPECT_EQ(DoRollover(fresh.c_str(), "Jan", 2009, 2009, 1, 0, 0), 0);
  SetRolloverFaultGate(nullptr);
  EXPECT_EQ(free, std::vector<std::string>{});
  EXPECT_NE(AcctFile, nullptr) << "the old year is open again";
  const HeldElsewhere afterwards(fresh);
  EXPECT_TRUE(afterwards.Held()) << "the new year's folder is let go of";
}

// The start's tidy flushes each folder it removed something from, and
// tells what it could not remove (tried again at the next start).
TEST_F(YearStopPointsTest, TheStartsTidyFlushesWhatItRemovesAndTellsWhatItCouldNot) {
  const std::string part = home + "/udata4.dat.part~";
  WriteBytes(part, "half");
  {
    FailingCalls calls;
    calls.FailOn(filecalls::Call::Unlink, ".part~");
    texts->clear();
    NextStart();
  }
  EXPECT_TRUE(Shown("could not all be tidied away")) << ::testing::PrintToString(*texts);
  EXPECT_TRUE(Shown(part)) << ::testing::PrintToString(*texts);
  ASSERT_TRUE(fs::exists(part));
  FailingCalls calls;
  texts->clear();
  NextStart();
  EXPECT_EQ(*texts, std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(part));
  const std::vector<std::string>& log = calls.Log();
  const auto removed = std::find(log.begin(), log.end(), "Unlink " + part);
  ASSERT_NE(removed, log.end()) << ::testing::PrintToString(log);
  EXPECT_NE(std::find(removed, log.end(), "Sync " + home), log.end()) << ::testing::PrintToString(log);
}

// A restore whose last steps fail (its working folder will not go) is not
// said to be done: its journal stays, and the next start finishes it.
TEST_F(YearStopPointsTest, ARestoreWhoseWorkingFolderWillNotGoIsFinishedAtTheNextStart) {
  const YearOperation op = Restore();
  op.lay();
  texts->clear();
  {
    FailingCalls calls;
    calls.FailOn(filecalls::Call::RemoveFolder, "/.restore-");
    op.run();
  }
  EXPECT_TRUE(Shown("is not finished")) << ::testing::PrintToString(*texts);
  EXPECT_FALSE(Shown("has been restored")) << ::testing::PrintToString(*texts);
  EXPECT_TRUE(fs::exists(YearJournalPath(home.c_str())));
  texts->clear();
  NextStart();
  EXPECT_TRUE(Shown("has been finished")) << ::testing::PrintToString(*texts);
  EXPECT_TRUE(op.whole());
}

// The working folder's entry, and the copies' entries in it, reach the disk
// before the journal says the move began: the undo reads what the move did
// from what the working folder holds.
TEST_F(YearStopPointsTest, ARolloverFlushesItsWorkingFolderBeforeItsMoveReliesOnIt) {
  const std::string next = home + "/fy2009";
  FailingCalls calls;
  ASSERT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
  const std::vector<std::string>& log = calls.Log();
  const auto find = [&](const std::function<bool(const std::string&)>& is, std::size_t from) {
    while (from < log.size() && !is(log[from])) ++from;
    return from;
  };
  const std::size_t made = find([&](const std::string& e) { return e.rfind("MakeFolder " + next + "/.rollover-", 0) == 0; }, 0);
  ASSERT_LT(made, log.size()) << ::testing::PrintToString(log);
  const std::string work = log[made].substr(std::strlen("MakeFolder "));
  const std::string journal = "Rename " + YearJournalPath(home.c_str());
  // The journal's first write names the working folder; its second says "Move".
  const std::size_t move = find([&](const std::string& e) { return e == journal; }, made);
  ASSERT_LT(move, log.size()) << ::testing::PrintToString(log);
  EXPECT_LT(find([&](const std::string& e) { return e == "Sync " + next; }, made), move);
  EXPECT_LT(find([&](const std::string& e) { return e == "Sync " + work; }, made), move);
}

TEST_F(YearStopPointsTest, ARolloverOntoAnExistingYearThatFailsPutsThatYearBack) {
  const std::string next = MakeNextYear(home);
  // With the request of its integrity check.
  WriteBytes(next + "/" + IntegrityMarkName(), "");
  const Files old2009 = Snapshot(next);
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  // The new year's files are in place and the configuration names it when
  // it fails to open.
  SetRolloverFaultGate([](int point) { return point != 13; });
  EXPECT_EQ(DoRollover(next.c_str(), "Feb", 2009, 2009, 1, 0, 0), 0);
  SetRolloverFaultGate(nullptr);
  EXPECT_EQ(Snapshot(next), old2009);
  EXPECT_STREQ(CurrentFiscalYear, "2008");
  EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
  EXPECT_NE(AcctFile, nullptr);
}

TEST_F(YearStopPointsTest, TheStartTidiesWhatOlderCopyRunsLeft) {
  // A copy run stopped between its renames: one file kept aside with its
  // place empty, another kept aside beside its replacement, a temporary
  // copy, and a working folder of a rollover of this program folder.
  const std::string acct = fixture::FilePath(fy, "acct"), trans = fixture::FilePath(fy, "trans");
  CloseDataFiles();
  const std::string acctBytes = FileBytes(acct), transBytes = FileBytes(trans);
  fs::rename(acct, acct + ".old~");
  WriteBytes(trans + ".old~", "older");
  WriteBytes(fixture::FilePath(fy, "equip") + ".part~", "half");
  WriteBytes(home + "/udata4.dat.part~", "half");
  const std::string work = fy.folder() + "/" + NewWorkFolderName(".rollover-", NewOperationId()) + "-0";
  fs::create_directories(work);
  WriteBytes(work + "/acct409.dat", "copy");
  // Another program folder's working folder is that program's to recover.
  const std::string foreign = fy.folder() + "/.rollover-abc";
  fs::create_directories(foreign);
  WriteBytes(foreign + "/acct409.dat", "copy");
  // Whole-file writes stopped before their rename: the configuration's and
  // a journal's temporary copies; a file of the user's that only looks
  // like one stays.
  WriteBytes(ConfigFileName + std::string(".Ab3xY9"), "half");
  WriteBytes(YearJournalPath(home.c_str()) + ".q1W2e3", "half");
  WriteBytes(home + "/notes.txt.abcdef", "the user's");
  NextStart();
  EXPECT_EQ(FileBytes(acct), acctBytes);
  EXPECT_EQ(FileBytes(trans), transBytes);
  std::vector<std::string> left = Leftovers(home);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, std::vector<std::string>{foreign});
  EXPECT_FALSE(fs::exists(ConfigFileName + std::string(".Ab3xY9")));
  EXPECT_EQ(FileBytes(home + "/notes.txt.abcdef"), "the user's");
  EXPECT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
}

// A working folder of this program folder is told by its operation's name:
// it stays while a journal kept aside (its year's folder, moved here since,
// cannot be read where the journal says) or the record of an outcome there
// names that operation, and goes once nothing does.
TEST_F(YearStopPointsTest, TheTidyKeepsAWorkingFolderWhoseOperationIsStillNamed) {
  CloseDataFiles();
  const std::string away = home + "/fy2009";
  fs::create_directories(away);
  YearJournal waiting;
  waiting.operation = JournalOperation::kRollover;
  waiting.state = JournalState::kMove;
  waiting.year = "2009";
  waiting.folder = away;
  waiting.work = away + "/" + NewWorkFolderName(".rollover-", waiting.id) + "-0";
  ASSERT_TRUE(WriteYearJournal(OwnedFolder::Open(home), waiting));
  ASSERT_TRUE(ParkYearJournal(OwnedFolder::Open(home), waiting));
  const std::string recorded = NewOperationId(), over = NewOperationId();
  WriteBytes(fy.folder() + "/" + YearOperationOutcomeName("08", recorded), "Outcome = Finished");
  const std::string kept = fy.folder() + "/" + NewWorkFolderName(".rollover-", waiting.id) + "-3";
  const std::string named = fy.folder() + "/" + NewWorkFolderName(".restore-", recorded);
  const std::string gone = fy.folder() + "/" + NewWorkFolderName(".restore-", over);
  for (const std::string& work : {kept, named, gone}) {
    fs::create_directories(work);
    WriteBytes(work + "/acct408.dat", "copy");
  }
  failing_calls::RefuseFolder(away);
  NextStart();
  failing_calls::RefuseFolder("");
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_TRUE(fs::exists(named));
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_EQ(ParkedYearJournals(home.c_str()).size(), 1u);
}

TEST_F(YearStopPointsTest, APostingStoppedAnywhereIsUndoneOrFinishedWholeAtTheNextStart) {
  ASSERT_EQ(AddPurchase(), 1);
  const LONG purchase = NextTransId - 1;
  CloseDataFiles();
  const Files before = Snapshot(fy.folder());
  const struct {
    const char* what;
    std::function<int()> post;
  } postings[] = {
      {"adding", [] { return AddPurchase(); }},
      {"changing", [purchase] { return ChangePurchase(purchase); }},
      {"deleting", [purchase] { return DeleteTransaction(purchase, 0); }},
  };
  for (const auto& p : postings) {
    SCOPED_TRACE(p.what);
    // The books as the posting leaves them, run to its end.
    Lay(fy.folder(), before);
    FreeYearList();
    ASSERT_EQ(ReadWriteConfig(0), 1);
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    ASSERT_EQ(p.post(), 1);
    CloseDataFiles();
    const Files after = Snapshot(fy.folder());
    ASSERT_NE(after, before);
    int stops = 0, finished = 0;
    std::string where;
    for (int k = 0; k < 1000; ++k) {
      Lay(fy.folder(), before);
      FreeYearList();
      ASSERT_EQ(ReadWriteConfig(0), 1);
      ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
      const bool stopped = StoppedAt(k, [&] { EXPECT_EQ(p.post(), 1); }, &where);
      SCOPED_TRACE(stopped ? "stopped before " + where : "ran to its end");
      texts->clear();
      NextStart();
      ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
      CloseDataFiles();
      const Files now = Snapshot(fy.folder());
      if (!stopped) {
        EXPECT_EQ(Differing(now, after), std::vector<std::string>{});
        EXPECT_FALSE(Shown("stopped part-way"));
        break;
      }
      // Never half a posting: the books are as before it, or, once its
      // journal was committed, as after it, and the start said that it
      // finished it. A record reaches its file only after the commit.
      if (finished > 0 || where.find("record") != std::string::npos) {
        EXPECT_EQ(Differing(now, after), std::vector<std::string>{});
        EXPECT_TRUE(ToldInTheBooks());
      } else if (now != before) {
        EXPECT_EQ(Differing(now, after), std::vector<std::string>{});
      }
      finished += now == after ? 1 : 0;
      ++stops;
    }
    // The journal's steps, then each file's records and its flush: a
    // purchase touches half a dozen files.
    EXPECT_GT(stops, 15);
    EXPECT_GT(finished, 0);
    std::printf("[ stops    ] a posting, %s: %d, %d of them finished at the next start\n", p.what, stops, finished);
  }
}

// The profit centers' changes, the report choices, a subunit's rename and a
// friend's save, stopped at each of their stop points: the next start finds
// the books as before, or finishes the change whole and says so.
TEST_F(YearStopPointsTest, EveryOtherChangeOfTheBooksStoppedAnywhereIsUndoneOrFinishedWhole) {
  const auto open = [&](const Files& files) {
    Lay(fy.folder(), files);
    FreeYearList();
    ASSERT_EQ(ReadWriteConfig(0), 1);
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  };
  CloseDataFiles();
  const Files start = Snapshot(fy.folder());
  for (const BookChange& change : ChangesOfTheBooks()) {
    SCOPED_TRACE(change.what);
    open(start);
    if (change.prepare) change.prepare();
    CloseDataFiles();
    const Files before = Snapshot(fy.folder());
    open(before);
    ASSERT_EQ(change.run(), 1);
    CloseDataFiles();
    const Files after = Snapshot(fy.folder());
    ASSERT_NE(after, before);
    int stops = 0, finished = 0;
    for (int k = 0; k < 200; ++k) {
      open(before);
      std::string where;
      const bool stopped = StoppedAt(k, [&] { EXPECT_EQ(change.run(), 1); }, &where);
      SCOPED_TRACE(stopped ? "stopped before " + where : "ran to its end");
      texts->clear();
      NextStart();
      ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
      CloseDataFiles();
      const Files now = Snapshot(fy.folder());
      if (!stopped) {
        EXPECT_EQ(Differing(now, after), std::vector<std::string>{});
        break;
      }
      if (now == before) {
        EXPECT_FALSE(ToldInTheBooks());
      } else {
        EXPECT_EQ(Differing(now, after), std::vector<std::string>{});
        EXPECT_TRUE(ToldInTheBooks());
        ++finished;
      }
      ++stops;
    }
    EXPECT_GT(stops, 0) << "never stopped";
    EXPECT_GT(finished, 0);
    std::printf("[ stops    ] %s: %d, %d of them finished at the next start\n", change.what, stops, finished);
  }
}

// A rollover of 2008 into a new 2009 cut between its commit in the year's
// folder and the configuration's write; a second program folder naming
// 2009 there opens it first (which finishes the rollover) and posts twice.
// The first folder's start says the rollover took effect, and 2009 is
// listed and current there, as the treasurer asked, its postings kept.
TEST_F(YearStopPointsTest, ARolloverAnotherProgramFolderFinishedFirstIsListedAndCurrentAtTheStart) {
  const std::string next = home + "/fy2009";
  std::string where;
  ASSERT_TRUE(StoppedAt(0, [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }, &where,
                        [](const std::string& what) { return what == ConfigFileName; }));
  CloseDataFiles();
  ::YearOperation op;
  ASSERT_TRUE(ReadYearOperation(next, "09", &op));
  ASSERT_EQ(op.state, YearOperationState::kCommit);
  As(SecondProgramFolder());
  NextStart();
  FiscalYearNode* node = FindYearNode("2009", 1, &YearList);
  std::snprintf(node->folder, sizeof node->folder, "%s", next.c_str());
  SortYearList();
  ASSERT_EQ(ReadWriteConfig(1), 1);
  LONG first = 0, second = 0;
  ASSERT_TRUE(PostedInto("2009", &first)) << ::testing::PrintToString(*texts);
  ASSERT_TRUE(PostedInto("2009", &second));
  As(home);
  texts->clear();
  NextStart();
  EXPECT_TRUE(Shown("it had taken effect")) << ::testing::PrintToString(*texts);
  EXPECT_FALSE(Shown("undone")) << ::testing::PrintToString(*texts);
  EXPECT_STREQ(CurrentFiscalYear, "2009");
  EXPECT_EQ(FolderOf("2009"), next);
  EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
  EXPECT_TRUE(InTheBooks("2009", first));
  EXPECT_TRUE(InTheBooks("2009", second));
}

// A restore of 2008 cut between the year's journal (its commit) and the
// program folder's "Commit"; a second program folder's start finishes it in
// the year first. The first folder's start says it was finished and puts
// its program files in place with the restored year, never that it was
// undone.
TEST_F(YearStopPointsTest, ARestoreAnotherProgramFolderFinishedFirstIsFinishedWithItsProgramFilesAtTheStart) {
  const YearOperation restore = Restore();
  restore.lay();
  std::string where;
  ASSERT_TRUE(StoppedAt(0, restore.run, &where, After({YearOperationPath(fy.folder(), "08")})));
  CloseDataFiles();
  YearJournal journal;
  ASSERT_TRUE(ReadYearJournal(home.c_str(), &journal));
  ASSERT_EQ(journal.state, JournalState::kBuild);
  As(SecondProgramFolder());
  texts->clear();
  NextStart();
  ASSERT_TRUE(Shown(restore.finished)) << ::testing::PrintToString(*texts);
  As(home);
  texts->clear();
  NextStart();
  EXPECT_TRUE(Shown(restore.finished)) << ::testing::PrintToString(*texts);
  EXPECT_FALSE(Shown(restore.undone)) << ::testing::PrintToString(*texts);
  EXPECT_TRUE(restore.whole());
}

// The same stopped restore, finished in the year's folder by the second
// program folder; the first one, still running, restores the year's
// records again: taking the waiting restore's place, it puts that
// restore's program files in place, as its own start would have.
TEST_F(YearStopPointsTest, ARestoreTakingOverOneAnotherFolderFinishedPutsItsProgramFilesInPlace) {
  const YearOperation restore = Restore();
  restore.lay();
  std::string where;
  ASSERT_TRUE(StoppedAt(0, restore.run, &where, After({YearOperationPath(fy.folder(), "08")})));
  CloseDataFiles();
  As(SecondProgramFolder());
  NextStart();
  ASSERT_TRUE(Shown(restore.finished)) << ::testing::PrintToString(*texts);
  As(home);
  FreeYearList();
  ASSERT_EQ(ReadWriteConfig(0), 1);
  texts->clear();
  RestoreData(fy.folder().c_str(), (home + "/backup").c_str(), "08", 0, BACKUP_RECORD_FILES);
  EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str()))) << ::testing::PrintToString(*texts);
  EXPECT_TRUE(restore.whole());
}

// A restore of 2009 stopped after its commit; a second program folder's
// start finishes it there, and that folder then deletes the year. The first
// folder's start does not say the restore was finished (to fail at the
// year's open): it says the year is no longer there.
TEST_F(YearStopPointsTest, ARestoreOfAYearDeletedSinceIsNotSaidFinished) {
  const std::string next = RestoreOf2009StoppedAfterItsCommit(home + "/backup2009");
  As(SecondProgramFolder());
  NextStart();
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  ASSERT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  // Only the first folder's record of its restore is left there: the
  // deletion removes its own record alone.
  ASSERT_EQ(Snapshot(next).size(), 1u);
  CloseDataFiles();
  As(home);
  texts->clear();
  NextStart();
  EXPECT_FALSE(Shown("has been finished")) << ::testing::PrintToString(*texts);
  EXPECT_TRUE(Shown("its books are no longer in " + next)) << ::testing::PrintToString(*texts);
  EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
  EXPECT_FALSE(fs::exists(next));
}

// A restore of 2009 stopped after its commit, and a file it still had to
// move lost since with the year's own (a disk fault): every start says it could not be
// finished, and the year's open refuses the year in words that name the
// restore. That restore from the whole backup set is then done, the
// year replaced whole; so is the year's deletion instead.
TEST_F(YearStopPointsTest, AYearWhoseRestoreCannotBeFinishedIsRestoredOrDeletedWhole) {
  const std::string backup = home + "/backup2009";
  const std::string next = RestoreOf2009StoppedAfterItsCommit(backup);
  std::string work;
  for (const auto& e : fs::directory_iterator(next))
    if (e.path().filename().string().rfind(".restore-", 0) == 0) work = e.path().string();
  ASSERT_FALSE(work.empty());
  ASSERT_TRUE(fs::remove(work + "/trans409.dat"));
  ASSERT_TRUE(fs::remove(next + "/trans409.dat"));
  texts->clear();
  NextStart();
  EXPECT_TRUE(Shown("could not be finished")) << ::testing::PrintToString(*texts);
  EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 0);
  EXPECT_TRUE(Shown("restore the year from a backup")) << ::testing::PrintToString(*texts);
  CloseDataFiles();
  const file_tree::Tree stopped = file_tree::TreeOf(home);
  const struct {
    const char* what;
    std::function<void()> run;
    std::function<void()> check;
  } cases[] = {
      {"the restore",
       [&] { RestoreData(next.c_str(), backup.c_str(), "09", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES); },
       [&] {
         EXPECT_TRUE(Shown("Fiscal year 2009 has been restored")) << ::testing::PrintToString(*texts);
         LONG id = 0;
         EXPECT_TRUE(PostedInto("2009", &id)) << ::testing::PrintToString(*texts);
       }},
      {"the deletion", [] { EXPECT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1); },
       [&] {
         EXPECT_FALSE(fs::exists(next));
         EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    file_tree::LayTree(home, stopped);
    NextStart();
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    texts->clear();
    c.run();
    EXPECT_FALSE(Shown("was not done")) << ::testing::PrintToString(*texts);
    c.check();
    EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
    EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
    texts->clear();
    NextStart();
    EXPECT_FALSE(Shown("could not be")) << ::testing::PrintToString(*texts);
  }
}

// The restore of 2009 stopped after its commit; a second program folder's
// start finishes it in the year's folder and is stopped before the working
// folder goes; that folder then opens 2009 and a change of its books waits
// in the year's posting journal. The first folder's start finds the
// restored books in place and only tidies: the waiting change is kept.
TEST_F(YearStopPointsTest, AStartAfterAnotherFolderFinishedItsRestoreKeepsTheChangeWaitingInTheYear) {
  const std::string next = RestoreOf2009StoppedAfterItsCommit(home + "/backup2009");
  std::string work;
  for (const auto& e : fs::directory_iterator(next))
    if (e.path().filename().string().rfind(".restore-", 0) == 0) work = e.path().string();
  ASSERT_FALSE(work.empty());
  As(SecondProgramFolder());
  std::string where;
  ASSERT_TRUE(StoppedAt(0, [] { NextStart(); }, &where, [&](const std::string& what) { return what == work; }));
  ASSERT_FALSE(fs::exists(YearOperationPath(next, "09")));
  ASSERT_TRUE(fs::exists(work));
  ASSERT_EQ(OpenDatabase(next.c_str(), "09", 0), 1);
  std::vector<std::string> messages;
  LeaveAPostingInItsJournal(next, &messages, "09");
  CloseDataFiles();
  As(home);
  NextStart();
  EXPECT_TRUE(fs::exists(next + "/post409.jnl"));
  EXPECT_FALSE(fs::exists(work));
  EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
}

// A deletion of 2009 stopped once the configuration left the year out,
// before its first removal or among them. A second program folder, which
// still lists 2009, opens it first: the deletion is undone there, or
// finished and 2009 restored there again; that folder then posts. The
// first folder's start leaves the year alone: the posting is kept.
TEST_F(YearStopPointsTest, ADeletionAnotherFolderActedOnFirstLeavesTheYearItFindsThere) {
  const std::string next = MakeNextYear(home), backup = home + "/backup2009";
  ASSERT_NO_FATAL_FAILURE(BackUp2009(backup));
  CloseDataFiles();
  const std::string second = SecondProgramFolder();
  const file_tree::Tree before = file_tree::TreeOf(home);
  const struct {
    const char* what;
    std::vector<std::string> after;
    bool restored;
  } cases[] = {
      {"before its first removal", {ConfigFileName}, false},
      {"among its removals", {YearOperationPath(next, "09"), ConfigFileName, YearOperationPath(next, "09")}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    file_tree::LayTree(home, before);
    As(home);
    NextStart();
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    std::string where;
    ASSERT_TRUE(StoppedAt(0, [&] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); }, &where, After(c.after)));
    CloseDataFiles();
    As(second);
    NextStart();
    if (c.restored) {
      ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
      texts->clear();
      RestoreData(next.c_str(), backup.c_str(), "09", 0, BACKUP_RECORD_FILES);
      ASSERT_TRUE(Shown("Fiscal year 2009 has been restored")) << ::testing::PrintToString(*texts);
    }
    LONG id = 0;
    ASSERT_TRUE(PostedInto("2009", &id)) << where;
    As(home);
    texts->clear();
    NextStart();
    EXPECT_TRUE(Shown("stay there as that left them")) << ::testing::PrintToString(*texts);
    EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
    As(second);
    NextStart();
    EXPECT_TRUE(InTheBooks("2009", id));
  }
}

// The restore of 2009 stopped after its commit with a file it still had to
// move lost, as above: its finish fails at every start. It holds back no
// operation on another year: a backup of 2008 and that backup's restore
// are done, the restore's program folder part settled, what is left of it
// told to lie beside 2009's books, whose open still refuses the year in
// words that name the restore, which then makes it whole.
TEST_F(YearStopPointsTest, ARestoreThatCannotBeFinishedHoldsBackNoOperationOnAnotherYear) {
  const std::string backup = home + "/backup2009", backup2008 = home + "/backup2008";
  const std::string next = RestoreOf2009StoppedAfterItsCommit(backup);
  for (const auto& e : fs::directory_iterator(next))
    if (e.path().filename().string().rfind(".restore-", 0) == 0) {
      ASSERT_TRUE(fs::remove(e.path() / "trans409.dat"));
    }
  ASSERT_TRUE(fs::remove(next + "/trans409.dat"));
  NextStart();
  ASSERT_TRUE(fs::exists(YearJournalPath(home.c_str())));
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  texts->clear();
  BackupData(backup2008.c_str());
  EXPECT_FALSE(Shown("was not done")) << ::testing::PrintToString(*texts);
  EXPECT_TRUE(Shown("is kept beside the year's books in " + next)) << ::testing::PrintToString(*texts);
  EXPECT_TRUE(fs::exists(backup2008 + "/manifest4.bu"));
  EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
  texts->clear();
  RestoreData(fy.folder().c_str(), backup2008.c_str(), "08", 0, BACKUP_RECORD_FILES);
  EXPECT_TRUE(Shown("Fiscal year 2008 has been restored")) << ::testing::PrintToString(*texts);
  CloseDataFiles();
  texts->clear();
  EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 0);
  EXPECT_TRUE(Shown("restore the year from a backup")) << ::testing::PrintToString(*texts);
  CloseDataFiles();
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  texts->clear();
  RestoreData(next.c_str(), backup.c_str(), "09", 0, BACKUP_RECORD_FILES);
  EXPECT_TRUE(Shown("Fiscal year 2009 has been restored")) << ::testing::PrintToString(*texts);
  CloseDataFiles();
  NextStart();
  EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
}

// A backup over a set stopped in its move, then its folder taken away (a
// disk unplugged): the start says it could not be finished and that the set
// there may not be whole, never that it was finished, and its journal holds
// back nothing after.
TEST_F(YearStopPointsTest, ABackupWhoseFolderIsGoneIsNotToldFinished) {
  const std::string backup = home + "/backup", away = home + "/unplugged";
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  BackupData(backup.c_str());
  std::string where;
  ASSERT_TRUE(StoppedAt(0, [&] { BackupData(backup.c_str()); }, &where,
                        [&](const std::string& what) { return what == backup + "/manifest4.bu"; }));
  CloseDataFiles();
  fs::rename(backup, away);
  texts->clear();
  NextStart();
  EXPECT_FALSE(Shown("has been finished")) << ::testing::PrintToString(*texts);
  EXPECT_TRUE(Shown("could not be finished: that folder is not there")) << ::testing::PrintToString(*texts);
  EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
}

// A rollover onto 2009 stopped in its move as an earlier version left it
// (no journal beside the books, its mark there, the program folder's
// journal and working folder holding the rest); a second program folder
// restores 2009 from a backup set and posts. Nothing the rollover left acts
// on the restored year later: the first folder's start keeps the posting.
TEST_F(YearStopPointsTest, ARestoreOverAnEarlierVersionsHalfDoneRolloverLeavesNothingThatUndoesIt) {
  const std::string next = MakeNextYear(home, 777);
  const std::string backup = home + "/backup2009";
  ASSERT_NO_FATAL_FAILURE(BackUp2009(backup));
  std::string where;
  ASSERT_TRUE(StoppedAt(6, [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }, &where,
                        [&](const std::string& what) {
                          return what.rfind(next + "/", 0) == 0 && what.find("/.rollover-") == std::string::npos;
                        }));
  CloseDataFiles();
  ASSERT_TRUE(fs::remove(YearOperationPath(next, "09")));
  ASSERT_TRUE(WriteHalfDoneMark(next, "09", {"Rollover", "2009", home, ProgramFolderTag(home)}));
  std::string journal = FileBytes(YearJournalPath(home.c_str()));
  if (const std::size_t at = journal.find("Books = "); at != std::string::npos)
    journal.erase(at, journal.find('\n', at) + 1 - at);
  WriteBytes(YearJournalPath(home.c_str()), journal);
  As(SecondProgramFolder());
  NextStart();
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  texts->clear();
  RestoreData(next.c_str(), backup.c_str(), "09", 0, BACKUP_RECORD_FILES);
  ASSERT_TRUE(Shown("Fiscal year 2009 has been restored")) << ::testing::PrintToString(*texts);
  LONG id = 0;
  ASSERT_TRUE(PostedInto("2009", &id)) << ::testing::PrintToString(*texts);
  As(home);
  NextStart();
  EXPECT_TRUE(InTheBooks("2009", id)) << ::testing::PrintToString(*texts);
  EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
}

// A rollover onto 2009 stopped with every new file moved in, before its
// commit; the year then opened (as any program folder would) with a call
// of the undo failing: the open refuses the year rather than open the
// uncommitted one, and the next open undoes the rollover and opens the
// year whole.
TEST_F(YearStopPointsTest, AYearWhoseRolloverUndoFailsIsNotOpened) {
  const std::string next = MakeNextYear(home, 777);
  const Files old2009 = Snapshot(next);
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  std::string where;
  // The year's journal's second write, its "Commit".
  ASSERT_TRUE(StoppedAt(1, [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }, &where,
                        [&](const std::string& what) { return what == YearOperationPath(next, "09"); }));
  CloseDataFiles();
  const Files stopped = Tree(next);
  const struct {
    const char* what;
    filecalls::Call call;
    std::string part;
  } cases[] = {
      {"a kept file's return", filecalls::Call::Rename, next + "/acct409.dat"},
      {"the year's folder's flush", filecalls::Call::Sync, next},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LayTree(next, stopped);
    {
      FailingCalls calls;
      calls.FailOn(c.call, c.part, EIO);
      EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 0);
    }
    CloseDataFiles();
    EXPECT_TRUE(fs::exists(YearOperationPath(next, "09")));
    EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 1);
    CloseDataFiles();
    // Beside the books, the record that the rollover was undone, for the
    // program folder whose journal still waits.
    Files now = Snapshot(next);
    EXPECT_EQ(std::erase_if(now, [](const auto& file) { return IsYearOperationOutcomeName(file.first); }), 1u);
    EXPECT_EQ(Differing(now, old2009), std::vector<std::string>{});
  }
}

// Once every file the move replaces is aside and the mark that the moves
// in begin is made, the working folder reaches the disk before the first
// new file takes a year's file's place.
TEST_F(YearStopPointsTest, ARolloverFlushesItsWorkingFolderAfterItsMarkBeforeTheFirstFileMovesIn) {
  const std::string next = MakeNextYear(home);
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  FailingCalls calls;
  ASSERT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
  const std::vector<std::string>& log = calls.Log();
  const std::string tail = "/moving-in.mark";
  std::size_t mark = 0;
  while (mark < log.size() && !(log[mark].rfind("Open ", 0) == 0 && log[mark].size() > tail.size() &&
                                log[mark].compare(log[mark].size() - tail.size(), tail.size(), tail) == 0))
    ++mark;
  ASSERT_LT(mark, log.size()) << ::testing::PrintToString(log);
  const std::string work = log[mark].substr(5, log[mark].size() - 5 - tail.size());
  std::size_t movedIn = mark;
  while (movedIn < log.size() &&
         !(log[movedIn].rfind("Rename " + next + "/", 0) == 0 && log[movedIn].find("/.rollover-") == std::string::npos))
    ++movedIn;
  ASSERT_LT(movedIn, log.size()) << ::testing::PrintToString(log);
  EXPECT_NE(std::find(log.begin() + static_cast<std::ptrdiff_t>(mark), log.begin() + static_cast<std::ptrdiff_t>(movedIn),
                      "Sync " + work),
            log.begin() + static_cast<std::ptrdiff_t>(movedIn))
      << ::testing::PrintToString(log);
}

// A rollover into a folder it made, undone: failing before its move,
// failing in it, or stopped in it and undone at the next start. The folder
// goes again with what the rollover put there.
TEST_F(YearStopPointsTest, TheFolderARolloverMadeGoesWithItsUndo) {
  const std::string next = home + "/fy2009";
  const auto rollover = [&] { return DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); };
  SetRolloverFaultGate([](int point) { return point != 5; });
  EXPECT_EQ(rollover(), 0);
  SetRolloverFaultGate(nullptr);
  EXPECT_FALSE(fs::exists(next));
  {
    FailingCalls calls;
    calls.FailOn(filecalls::Call::Rename, next + "/acct409.dat", EIO);
    EXPECT_EQ(rollover(), 0);
  }
  EXPECT_FALSE(fs::exists(next));
  ASSERT_NE(AcctFile, nullptr);
  std::string where;
  ASSERT_TRUE(StoppedAt(3, rollover, &where, [&](const std::string& what) {
    return what.rfind(next + "/", 0) == 0 && what.find("/.rollover-") == std::string::npos;
  }));
  CloseDataFiles();
  ASSERT_TRUE(fs::exists(next));
  texts->clear();
  NextStart();
  EXPECT_TRUE(Shown("has been undone")) << ::testing::PrintToString(*texts);
  EXPECT_FALSE(fs::exists(next));
  EXPECT_STREQ(CurrentFiscalYear, "2008");
}

// 2009 refused at its open for a journal this version will not act on (a
// line it does not know) naming a working folder there: the restore from a
// whole backup set replaces the year whole, that journal and working
// folder gone with what they held, and the year opens and takes postings.
TEST_F(YearStopPointsTest, ARestoreReplacesAYearWhoseJournalIsRefusedWhole) {
  const std::string next = MakeNextYear(home);
  const std::string backup = home + "/backup2009";
  ASSERT_NO_FATAL_FAILURE(BackUp2009(backup));
  const std::string work = next + "/.rollover-1.2-3-0";
  fs::create_directories(work);
  WriteBytes(work + "/acct409.dat.old~", "kept aside by a later version");
  WriteBytes(YearOperationPath(next, "09"),
             "Operation = Rollover\r\nState = Move\r\nYear = 2009\r\nWork = .rollover-1.2-3-0\r\n"
             "Name = acct409.dat\r\nLater = 1\r\nEnd = 1\r\n");
  texts->clear();
  RestoreData(next.c_str(), backup.c_str(), "09", 0, BACKUP_RECORD_FILES);
  EXPECT_TRUE(Shown("Fiscal year 2009 has been restored")) << ::testing::PrintToString(*texts);
  EXPECT_FALSE(fs::exists(YearOperationPath(next, "09")));
  EXPECT_FALSE(fs::exists(work));
  LONG id = 0;
  EXPECT_TRUE(PostedInto("2009", &id)) << ::testing::PrintToString(*texts);
  NextStart();
  EXPECT_TRUE(InTheBooks("2009", id));
  EXPECT_EQ(Leftovers(home), std::vector<std::string>{});
}

}  // namespace

namespace {

// A copy of `folder` over itself, as `cp -a` leaves it: the same names and
// bytes, every file new (another device and inode).
void CopiedOverItself(const std::string& folder) {
  const std::string copy = folder + ".copy";
  fs::remove_all(copy);
  fs::copy(folder, copy, fs::copy_options::recursive);
  fs::remove_all(folder);
  fs::rename(copy, folder);
}

// A stopped operation a second program folder's start finished, the year's
// folder then copied over itself or restored again by that folder: the
// first folder's start reads what became of its operation from the record
// kept by its name, and tells it finished (its program files put in place,
// the rolled-over year current), never undone.
TEST_F(YearStopPointsTest, AnOperationAnotherFolderFinishedIsToldFinishedWhateverBecameOfTheFoldersFilesSince) {
  const YearOperation restore = Restore(), rollover = RolloverOntoAnExistingYear();
  const std::string next = home + "/fy2009";
  const auto restoredAgain = [&](const std::string& folder, const char* year) {
    // As the second folder: a backup of the year, then its restore.
    const std::string backup = home + "/again" + year;
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    const bool other = std::string(year) != "2008";
    if (other) {
      ASSERT_EQ(SwitchFiscalYear(FindYearNode(year, 0, &YearList)), 1);
    }
    BackupData(backup.c_str());
    if (other) {
      ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
    }
    RestoreData(folder.c_str(), backup.c_str(), year + 2, 0, BACKUP_RECORD_FILES);
    CloseDataFiles();
  };
  const struct {
    const char* what;
    const YearOperation& op;
    std::function<bool(const std::string&)> stop;
    std::function<void()> since;
  } cases[] = {
      {"a rollover, its folder copied", rollover, After({YearOperationPath(next, "09"), YearOperationPath(next, "09")}),
       [&] { CopiedOverItself(next); }},
      {"a rollover, its year restored again", rollover,
       After({YearOperationPath(next, "09"), YearOperationPath(next, "09")}), [&] { restoredAgain(next, "2009"); }},
      {"a restore, its folder copied", restore, After({YearOperationPath(fy.folder(), "08")}),
       [&] { CopiedOverItself(fy.folder()); }},
      {"a restore, its year restored again", restore, After({YearOperationPath(fy.folder(), "08")}),
       [&] { restoredAgain(fy.folder(), "2008"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.op.lay();
    std::string where;
    ASSERT_TRUE(StoppedAt(0, c.op.run, &where, c.stop));
    CloseDataFiles();
    As(SecondProgramFolder());
    NextStart();
    c.since();
    As(home);
    texts->clear();
    NextStart();
    EXPECT_TRUE(Shown(c.op.finished)) << ::testing::PrintToString(*texts);
    EXPECT_FALSE(Shown(c.op.undone)) << ::testing::PrintToString(*texts);
    EXPECT_TRUE(c.op.whole());
    fs::remove_all(home + "/second");
  }
}

// A restore stopped before its year's journal committed it, the accounts
// file there since taking the device and inode the restored one had (a
// freed inode handed out again): nothing committed it, so it is undone and
// its program files are never put in place.
TEST_F(YearStopPointsTest, ARestoreNeverTakesAFileThatReusedAnInodeForItsBooks) {
  const YearOperation restore = Restore();
  restore.lay();
  const std::string unitBefore = FileBytes(UnitSettingsPath(home));
  std::string where;
  ASSERT_TRUE(StoppedAt(0, restore.run, &where,
                        [&](const std::string& what) { return what == YearOperationPath(fy.folder(), "08"); }));
  CloseDataFiles();
  YearJournal journal;
  ASSERT_TRUE(ReadYearJournal(home.c_str(), &journal));
  // A named restore no longer writes them; written by a hand, they are
  // never read.
  ASSERT_TRUE(journal.books.empty());
  journal.books = YearBooks(YearFolder(fy.folder(), "08")).AccountsFileIdentity();
  ASSERT_TRUE(WriteYearJournal(OwnedFolder::Open(home), journal));
  texts->clear();
  NextStart();
  EXPECT_TRUE(Shown(restore.undone)) << ::testing::PrintToString(*texts);
  EXPECT_FALSE(Shown(restore.finished)) << ::testing::PrintToString(*texts);
  EXPECT_EQ(FileBytes(UnitSettingsPath(home)), unitBefore);
  EXPECT_FALSE(restore.whole());
}

// A second program folder's restore of 2009, named by both folders,
// stopped after its commit; this folder deletes 2009 while that journal's
// read fails. The deletion is refused before anything changes, saying why
// and what to do; once the disk reads again, the second folder's start
// finishes its restore and its postings stay through this folder's starts.
TEST_F(YearStopPointsTest, ADeletionOverAJournalItCannotReadIsRefusedAndAnotherFoldersPostingsStay) {
  const std::string next = MakeNextYear(home), backup = home + "/backup2009";
  ASSERT_NO_FATAL_FAILURE(BackUp2009(backup));
  CloseDataFiles();
  const std::string second = SecondProgramFolder(), yearJournal = YearOperationPath(next, "09");
  As(second);
  NextStart();
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  std::string where;
  ASSERT_TRUE(StoppedAt(0, [&] { RestoreData(next.c_str(), backup.c_str(), "09", 0, BACKUP_RECORD_FILES); }, &where,
                        After({yearJournal, YearJournalPath(second.c_str())})));
  CloseDataFiles();
  ASSERT_TRUE(fs::exists(yearJournal));
  const std::string bytes = FileBytes(yearJournal);
  failing_calls::Unreadable(fs::path(yearJournal).filename().string(), EIO);
  As(home);
  NextStart();
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  texts->clear();
  EXPECT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 0);
  failing_calls::Unreadable("", 0);
  CloseDataFiles();
  EXPECT_TRUE(Shown("was not done; the year is unchanged")) << ::testing::PrintToString(*texts);
  EXPECT_TRUE(Shown("could not be read")) << ::testing::PrintToString(*texts);
  EXPECT_TRUE(Shown("Mend the disk")) << ::testing::PrintToString(*texts);
  EXPECT_EQ(FileBytes(yearJournal), bytes);
  EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
  EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty());
  FreeYearList();
  ASSERT_EQ(ReadWriteConfig(0), 1);
  ASSERT_NE(FindYearNode("2009", 0, &YearList), nullptr);
  As(second);
  texts->clear();
  NextStart();
  EXPECT_TRUE(Shown("has been finished")) << ::testing::PrintToString(*texts);
  LONG first = 0, then = 0;
  ASSERT_TRUE(PostedInto("2009", &first));
  ASSERT_TRUE(PostedInto("2009", &then));
  As(home);
  texts->clear();
  NextStart();
  EXPECT_FALSE(Shown("deletion")) << ::testing::PrintToString(*texts);
  EXPECT_TRUE(InTheBooks("2009", first));
  EXPECT_TRUE(InTheBooks("2009", then));
  As(second);
  NextStart();
  EXPECT_TRUE(InTheBooks("2009", then));
  As(home);
}

// A deletion an earlier version began over a journal of the year it could
// not act on, stopped once the configuration left the year out: another
// program folder opened the year since (that journal carried out there, or
// replaced by its own restore) and posted. The start never removes those
// books: they stay, told, the year no longer listed here.
TEST_F(YearStopPointsTest, AnEarlierDeletionOverAKeptJournalNeverRemovesWhatAnotherFolderMadeSince) {
  const std::string next = MakeNextYear(home), backup = home + "/backup2009";
  ASSERT_NO_FATAL_FAILURE(BackUp2009(backup));
  CloseDataFiles();
  const std::string second = SecondProgramFolder();
  // This folder's deletion over a kept journal, as that run left it.
  YearJournal kept;
  kept.operation = JournalOperation::kDelete;
  kept.state = JournalState::kMove;
  kept.year = "2009";
  kept.folder = next;
  kept.overKept = true;
  kept.names = YearFileNames("09");
  ASSERT_TRUE(WriteYearJournal(OwnedFolder::Open(home), kept));
  RemoveYearNode("2009");
  ASSERT_EQ(ReadWriteConfig(1), 1);
  const file_tree::Tree stopped = file_tree::TreeOf(home);
  const struct {
    const char* what;
    bool restore;  // the second folder restores 2009 first
  } cases[] = {{"the second folder posts", false}, {"the second folder restores the year, then posts", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    file_tree::LayTree(home, stopped);
    As(second);
    NextStart();
    if (c.restore) {
      ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
      RestoreData(next.c_str(), backup.c_str(), "09", 0, BACKUP_RECORD_FILES);
      CloseDataFiles();
    }
    LONG id = 0;
    ASSERT_TRUE(PostedInto("2009", &id));
    As(home);
    texts->clear();
    NextStart();
    EXPECT_FALSE(Shown("it has been finished")) << ::testing::PrintToString(*texts);
    EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
    EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
    As(second);
    NextStart();
    EXPECT_TRUE(InTheBooks("2009", id)) << ::testing::PrintToString(*texts);
    As(home);
  }
}

// A backup, a restore and a rollover done, whose program folder's journal
// cannot be removed at their end: told at once; the next start removes it
// and never tells the operation as stopped part-way.
TEST_F(YearStopPointsTest, AJournalThatCannotBeRemovedAtTheEndIsToldAtOnceNeverAsStopped) {
  const std::string next = MakeNextYear(home), backup08 = home + "/backup08";
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  BackupData(backup08.c_str());
  CloseDataFiles();
  const std::string journal = YearJournalPath(home.c_str());
  const file_tree::Tree start = file_tree::TreeOf(home);
  const struct {
    const char* what;
    std::function<void()> run;
  } cases[] = {
      {"a backup", [&] { BackupData((home + "/backup2").c_str()); }},
      {"a restore", [&] { RestoreData(fy.folder().c_str(), backup08.c_str(), "08", 0, BACKUP_RECORD_FILES); }},
      {"a rollover", [&] { EXPECT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    file_tree::LayTree(home, start);
    NextStart();
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    texts->clear();
    {
      FailingCalls calls;
      calls.FailOn(filecalls::Call::Unlink, journal, EIO);
      c.run();
    }
    CloseDataFiles();
    EXPECT_TRUE(Shown("could not all be removed now")) << ::testing::PrintToString(*texts);
    EXPECT_TRUE(fs::exists(journal));
    texts->clear();
    NextStart();
    EXPECT_FALSE(Shown("stopped part-way")) << ::testing::PrintToString(*texts);
    EXPECT_FALSE(fs::exists(journal)) << ::testing::PrintToString(*texts);
    fs::remove_all(home + "/backup2");
  }
}

// Two program folders delete the same year: the first stopped once its
// configuration left the year out, the second (whose open undid the first
// one's journal) stopped before its own configuration did. The first one's
// start never takes the second one's journal for its own: the year stays,
// and the second one's start keeps it listed.
TEST_F(YearStopPointsTest, ADeletionNeverTakesAnotherFoldersDeletionOfTheYearForItsOwn) {
  const std::string next = MakeNextYear(home);
  const Files year2009 = Snapshot(next);
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  const std::string config = ConfigFileName;
  const auto deletion = [] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); };
  const std::string second = SecondProgramFolder();
  std::string where;
  ASSERT_TRUE(StoppedAt(0, deletion, &where, After({config})));
  ASSERT_EQ(where, YearOperationPath(next, "09"));
  CloseDataFiles();
  As(second);
  FreeYearList();
  ASSERT_EQ(ReadWriteConfig(0), 1);
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  ASSERT_TRUE(StoppedAt(0, deletion, &where, [&](const std::string& what) { return what == ConfigFileName; }));
  CloseDataFiles();
  const std::string theirs = FileBytes(YearOperationPath(next, "09"));
  As(home);
  texts->clear();
  NextStart();
  EXPECT_TRUE(Shown("stay there")) << ::testing::PrintToString(*texts);
  EXPECT_EQ(FileBytes(YearOperationPath(next, "09")), theirs);
  As(second);
  NextStart();
  EXPECT_TRUE(Shown("the year is kept")) << ::testing::PrintToString(*texts);
  Files now = Snapshot(next);
  EXPECT_EQ(Differing(now, year2009), std::vector<std::string>{});
  EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 1);
}

// A deletion of a year refused for a journal it cannot act on, whose
// configuration write fails: that journal is kept as it was, and the year
// stays refused; done, the deletion removes the year whole with it.
TEST_F(YearStopPointsTest, AFailedDeletionKeepsTheJournalThatRefusesTheYear) {
  const std::string next = MakeNextYear(home);
  const std::string journal = YearOperationPath(next, "09");
  const std::string garbage("\x93\xff\x01Op\x7f ration \xfe\x10\x80", 16);
  WriteBytes(journal, garbage);
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  {
    FailingCalls calls;
    calls.FailOn(filecalls::Call::Rename, ConfigFileName, EIO);
    EXPECT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 0);
  }
  EXPECT_EQ(FileBytes(journal), garbage);
  EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
  NextStart();
  ASSERT_NE(FindYearNode("2009", 0, &YearList), nullptr);
  EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 0);
  CloseDataFiles();
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  EXPECT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  EXPECT_FALSE(fs::exists(next));
  EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
}

}  // namespace

namespace {

// Two years share a folder; the other year (not listed here) has a working
// folder of this program folder's there that its journal names (or may: it
// cannot be read): the start's tidy of the listed year leaves it to that
// year.
TEST_F(YearStopPointsTest, TheTidyOfOneYearLeavesAWorkingFolderAnotherYearsJournalNames) {
  const std::string work = NewWorkFolderName(".restore-", NewOperationId());
  const std::string path = fy.folder() + "/" + work;
  const ::YearOperation restore{YearOperationKind::kRestore, YearOperationState::kCommit, "2009", work, false,
                                {"acct409.dat"}, {}};
  for (const bool readable : {true, false}) {
    SCOPED_TRACE(readable ? "its journal" : "a journal that cannot be read");
    fs::create_directories(path);
    WriteBytes(path + "/acct409.dat", "2009's");
    ASSERT_TRUE(WriteYearOperation(fy.folder(), "09", restore));
    if (!readable) WriteBytes(YearOperationPath(fy.folder(), "09"), "\x93\xff\x01");
    NextStart();
    EXPECT_TRUE(fs::exists(path + "/acct409.dat"));
    fs::remove_all(path);
    fs::remove(YearOperationPath(fy.folder(), "09"));
  }
}

}  // namespace

namespace {

// A folder the list does not name for the year, holding what an earlier
// version's stopped rollover left of it (its mark, its program folder's
// journal long gone): the rollover the treasurer asked for replaces it
// whole, rather than refusing with a restore of a year never backed up.
TEST_F(YearStopPointsTest, ARolloverReplacesAnUnlistedYearAnOperationLeftHalfDone) {
  const std::string next = home + "/fy2009";
  fs::create_directories(next);
  WriteBytes(HalfDoneMarkPath(next, "09"), FormatHalfDoneMark({"Rollover", "2009", home, ProgramFolderTag(home)}));
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  texts->clear();
  EXPECT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1) << ::testing::PrintToString(*texts);
  EXPECT_FALSE(fs::exists(HalfDoneMarkPath(next, "09")));
  EXPECT_STREQ(CurrentFiscalYear, "2009");
  EXPECT_EQ(FolderOf("2009"), next);
}

}  // namespace

namespace {

// The same, the year's folder then holding neither the operation's journal
// nor the record of its outcome (replaced by a copy made without them):
// what became of it is told as not known, never as done or undone; the
// current year stays, and a restore's program files are not put in place.
TEST_F(YearStopPointsTest, AnOperationWhoseFolderHoldsNothingOfItIsToldNotKnown) {
  const YearOperation rollover = RolloverOntoAnExistingYear(), restore = Restore();
  const std::string next = home + "/fy2009";
  const struct {
    const char* what;
    const YearOperation& op;
    std::string folder;
    std::function<bool(const std::string&)> stop;
  } cases[] = {
      {"a rollover", rollover, next, After({YearOperationPath(next, "09"), YearOperationPath(next, "09")})},
      {"a restore", restore, fy.folder(), After({YearOperationPath(fy.folder(), "08")})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.op.lay();
    const std::string unit = FileBytes(UnitSettingsPath(home));
    std::string where;
    ASSERT_TRUE(StoppedAt(0, c.op.run, &where, c.stop));
    CloseDataFiles();
    As(SecondProgramFolder());
    NextStart();
    for (const auto& e : fs::directory_iterator(c.folder))
      if (IsYearOperationOutcomeName(e.path().filename().string())) fs::remove(e.path());
    As(home);
    texts->clear();
    NextStart();
    EXPECT_TRUE(Shown("is not known")) << ::testing::PrintToString(*texts);
    EXPECT_FALSE(Shown(c.op.finished) || Shown(c.op.undone)) << ::testing::PrintToString(*texts);
    EXPECT_STREQ(CurrentFiscalYear, "2008");
    EXPECT_EQ(FileBytes(UnitSettingsPath(home)), unit);
    EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
    fs::remove_all(home + "/second");
  }
}

}  // namespace
