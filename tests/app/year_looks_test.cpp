// Every look a stopped year operation's recovery decides from, in each way
// it can fail to answer "there" or "not there": the folder above the
// year's cannot be searched, the look fails on the disk, a link or a file
// stands where the year's folder belongs, the look at the working folder
// alone, at the restore's copies of the program files alone or at the
// books an earlier version's journal brought in alone fails. For each
// state of the restore, the rollover and the deletion, and whichever
// program folder naming the year comes first, nothing of the year is acted
// on and no year is made current, listed or unlisted while that lasts; the
// words name what cannot be looked at and never tell the operation
// finished, undone or gone; once mended, the next start settles it as it
// would have, and a year whose books are there is listed or told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/FiscalYearDlg.h"
#include "app/ParkedYearJournals.h"
#include "app/YearJournal.h"
#include "app/YearLoad.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/StopPoint.h"
#include "store/YearBooks.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "common/OwnedFolder.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

class YearLooksTest : public testing::Test {
 protected:
  void SetUp() override {
    texts = &StartYearWithProgramFiles(fy, &home);
    years = home + "/years";
    next = years + "/fy2009";
    backup09 = home + "/backup09";
    journal = YearJournalPath(home.c_str());
    yearJournal = YearOperationPath(next, "09");
    installed = FileBytes(home + "/config4.sl");
    ASSERT_NO_FATAL_FAILURE(RollOverAndBackUp2009(next, backup09));
    // A second program folder whose configuration names the same years in
    // the same folders (2009 at `next`).
    second = home + "/second";
    fs::create_directories(second);
    std::string config = FileBytes(home + "/config4.sl");
    const std::string own = "Program Folder  = " + home + "\r\n";
    ASSERT_NE(config.find(own), std::string::npos) << config;
    config.replace(config.find(own), own.size(), "Program Folder  = " + second + "\r\n");
    WriteBytes(second + "/config4.sl", config);
    start = TreeOf(home);
  }
  void TearDown() override {
    failing_calls::RefuseFolder("");
    SetLookFailureHook(nullptr);
    SetStopPointHook(nullptr);
    As(home);
    WriteBytes(ConfigFileName, installed);
    FreeYearList();
  }
  std::string All() const { return JoinedBoxTexts(*texts); }
  // Makes `programFolder` the one the next calls run from.
  static void As(const std::string& programFolder) {
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", programFolder.c_str());
    std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", programFolder.c_str());
  }
  // The look at each path holding `part` fails with `error` (empty: none).
  static void LookFails(const std::string& part, int error = EIO) {
    if (part.empty()) return SetLookFailureHook(nullptr);
    SetLookFailureHook([part, error](const std::string& path) { return path.find(part) != std::string::npos ? error : 0; });
  }
  // What an earlier version would have left for the journal waiting now:
  // the same operation without a name or an end, the identity of the
  // accounts file it brought in as its sign, and no journal beside the
  // year's books.
  void AsAnEarlierVersionLeftIt(const std::string& books) const {
    YearJournal j;
    ASSERT_TRUE(ReadYearJournal(home.c_str(), &j));
    std::string text = "Operation = " + std::string(JournalOperationWord(j.operation)) +
                       "\r\nState = " + JournalStateWord(j.state) + "\r\nYear = " + j.year +
                       "\r\nFolder = " + j.folder + "\r\nWork = " + j.work + "\r\n";
    for (const std::string& placed : j.placed) text += "Placed = " + placed + "\r\n";
    WriteBytes(journal, text + "Books = " + books + "\r\n");
    fs::remove(yearJournal);
  }
  // `path` moved to `real` and `what` put under its name (a link to it, or
  // a file), on; put back, off.
  enum class InPlace { kLink, kFile };
  static void InPlaceOf(const std::string& path, const std::string& real, InPlace what, bool on) {
    if (!on) {
      fs::remove(path);
      fs::rename(real, path);
      return;
    }
    fs::rename(path, real);
    if (what == InPlace::kLink) fs::create_directory_symlink(real, path);
    else WriteBytes(path, "not a folder");
  }
  // The program files' copies a restore left beside them.
  std::vector<std::string> Copies() const {
    std::vector<std::string> copies;
    for (const auto& e : fs::directory_iterator(home))
      if (e.path().filename().string().ends_with(".part~")) copies.push_back(e.path().string());
    return copies;
  }

  fixture::FiscalYear fy;
  std::string home, years, next, backup09, journal, yearJournal, installed, second;
  std::vector<std::string>* texts = nullptr;
  Tree start;
};

TEST_F(YearLooksTest, NothingIsActedOnFromALookThatCannotAnswer) {
  const std::string config = home + "/config4.sl";
  const auto rollover = [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); };
  const auto restore = [&] {
    RestoreData(next.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  };
  const auto deletion = [] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); };
  // The looks a case decides from, which a way makes fail: the year's
  // folder (and the folder above it), the working folder, the program
  // files' copies, the books an earlier version's journal brought in.
  enum : unsigned { kYearFolder = 1, kWork = 2, kCopies = 4, kBroughtIn = 8 };
  // An earlier version's journal of the stopped restore: no name, and the
  // accounts file it brought in lying in the year's folder (its identity
  // as the journal records it); it left no journal there.
  const auto earlier = [&] {
    const std::string books = YearBooks(YearFolder(next, "09")).AccountsFileIdentity();
    ASSERT_FALSE(books.empty());
    AsAnEarlierVersionLeftIt(books);
  };
  const struct {
    const char* what;
    std::function<bool(const std::string&)> stops;
    std::function<void()> run;
    std::function<void()> then;  // (when given) what an earlier version would have left instead
    unsigned looks;
    bool waits;             // false: settled without the year's folder (a deletion before it took effect)
    const char* recovered;  // the words of the start once the look answers
    bool yearStays;         // the year's books there once settled
    const char* afterB;     // the same once the second program folder opened the year first
  } cases[] = {
      {"a rollover at \"Move\"", Past({"moving-in.mark"}, 1), rollover, nullptr, kYearFolder | kWork, true,
       "has been undone", true, "has been undone"},
      {"a rollover at \"Commit\"", Past({config}), rollover, nullptr, kYearFolder | kWork, true, "is the current year",
       true, "is the current year"},
      {"a restore before its commit", Past({".part~"}, 1), restore, nullptr, kYearFolder | kWork | kCopies, true,
       "has been undone", true, "has been undone"},
      {"a restore at the year's \"Commit\"", Past({yearJournal, journal}), restore, nullptr, kYearFolder | kCopies,
       true, "has been finished", true, "has been finished"},
      {"an earlier version's restore, its books brought in", Past({".part~"}, 1), restore, earlier,
       kBroughtIn | kCopies, true, "has been finished", true, "has been finished"},
      {"a deletion at \"Build\"", Past({config}), deletion, nullptr, kYearFolder, false, "the year is kept", true,
       "the year is kept"},
      {"a deletion at its first removal", Past({config, yearJournal}, 1), deletion, nullptr, kYearFolder, true,
       "has been finished", false, "has been finished"},
  };
  YearJournal waiting;  // the stopped operation's journal, as it waits
  const std::string real = years + "/fy2009.real";
  const struct {
    const char* how;
    unsigned fails;                 // the look it makes fail
    std::function<void(bool)> way;  // on, then off again
    const char* said;               // in the words while it lasts
    std::string folder;             // where the year's folder lies while it lasts
    // The listed year's own recovery at the start, which follows the
    // configuration's path as the treasurer gave it (or makes no look
    // that fails), reads its journal there and acts on it: only the
    // program folder's side waits.
    bool opensThrough = false;
    const char* named = nullptr;  // in the words while it lasts (else the year's folder)
  } ways[] = {
      {"the folder above it cannot be searched", kYearFolder,
       [&](bool on) { failing_calls::RefuseFolder(on ? years : "", EACCES); }, "open: permission denied", next},
      {"the look fails on the disk", kYearFolder, [&](bool on) { failing_calls::RefuseFolder(on ? years : "", EIO); },
       "open: input/output error", next},
      // The year's own recovery refuses a link in the folder's place as
      // the program folder's side does: nothing is done through it.
      {"a link stands where it belongs", kYearFolder,
       [&](bool on) { InPlaceOf(next, real, InPlace::kLink, on); },
       "is a link", real},
      {"a file stands where it belongs", kYearFolder,
       [&](bool on) { InPlaceOf(next, real, InPlace::kFile, on); },
       "is a file where a folder belongs", real},
      {"the look at its working folder alone fails on the disk", kWork,
       [&](bool on) { LookFails(on ? waiting.work : ""); }, "fstatat: input/output error", next, true},
      {"the look at the program files' copies alone fails on the disk", kCopies,
       [&](bool on) { LookFails(on ? ".part~" : ""); }, "fstatat: input/output error", next, true, ".part~"},
      {"the look at the books it brought in alone fails on the disk", kBroughtIn,
       [&](bool on) { LookFails(on ? "/acct409.dat" : ""); }, "fstatat: input/output error", next, false,
       "/acct409.dat"},
  };
  for (const auto& c : cases) {
    for (const auto& w : ways) {
      if (!(c.looks & w.fails)) continue;
      for (const bool secondFirst : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + ", " + w.how +
                     (secondFirst ? ", the second program folder opening the year first" : ""));
        file_tree::LayTree(home, start);
        As(home);
        NextStart();
        ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
        ASSERT_TRUE(StoppedWhere(c.stops, c.run));
        CloseDataFiles();
        if (c.then) {
          ASSERT_NO_FATAL_FAILURE(c.then());
        }
        ASSERT_TRUE(ReadYearJournal(home.c_str(), &waiting));
        if (w.fails == kWork) {
          ASSERT_TRUE(fs::is_directory(waiting.work));
        }
        if (w.fails == kCopies) {
          ASSERT_FALSE(Copies().empty());
        }
        if (secondFirst) {
          // The other program folder's start, then its open of the year:
          // whatever the year's folder holds of the operation is carried
          // out there.
          As(second);
          NextStart();
          if (OpenDatabase(next.c_str(), "09", 0) == 1) CloseDataFiles();
          As(home);
        }
        const Tree stopped = TreeOf(next);
        const std::vector<std::string> copies = Copies();
        const std::string configBytes = FileBytes(ConfigFileName);
        w.way(true);
        // Two starts while it lasts: each says it waits.
        for (int round = 0; round < 2; ++round) {
          texts->clear();
          NextStart();
          EXPECT_STREQ(CurrentFiscalYear, "2008") << All();
          EXPECT_EQ(FileBytes(ConfigFileName), configBytes) << All();
          EXPECT_EQ(Copies(), copies) << All();
          if (!c.waits) continue;
          EXPECT_NE(All().find(w.named ? w.named : next), std::string::npos) << All();
          EXPECT_NE(All().find(w.said), std::string::npos) << All();
          // Its journal waits, kept aside or where it was.
          const std::vector<ParkedYearJournal> parked = ParkedYearJournals(home.c_str());
          EXPECT_TRUE(fs::exists(journal) || (parked.size() == 1 && parked[0].journal.id == waiting.id)) << All();
          // (The year's own recovery tells what it carried out there in
          // words of its own, "A ... was stopped part-way; ...".)
          for (const std::string& text : *texts) {
            if (w.opensThrough && text.rfind("The ", 0) != 0) continue;
            for (const char* never : {"has been undone", "has been finished", "what became of it in", "not there now",
                                      "is the current year", "the year is kept"})
              EXPECT_EQ(text.find(never), std::string::npos) << never << "\n" << All();
          }
          if (w.opensThrough) continue;
          // (A folder above it refused cannot be listed by the test either.)
          if (w.folder != next) {
            EXPECT_EQ(file_tree::Differing(TreeOf(w.folder), stopped), std::vector<std::string>{});
          } else if (w.fails != kYearFolder) {
            EXPECT_EQ(file_tree::Differing(TreeOf(next), stopped), std::vector<std::string>{});
          }
        }
        w.way(false);
        if (!w.opensThrough) {
          EXPECT_EQ(file_tree::Differing(TreeOf(next), stopped), std::vector<std::string>{}) << All();
        }
        // Mended: the next start settles it as it would have.
        texts->clear();
        NextStart();
        if (c.waits) {
          EXPECT_NE(All().find(secondFirst ? c.afterB : c.recovered), std::string::npos) << All();
        }
        EXPECT_FALSE(fs::exists(journal)) << All();
        EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty()) << All();
        EXPECT_FALSE(fs::exists(yearJournal)) << All();
        EXPECT_TRUE(Copies().empty()) << All();
        // Books on the disk are listed where they lie, or told.
        if (!RecordFilesIn(next, "09").empty()) {
          const FiscalYearNode* node = FindYearNode("2009", 0, &YearList);
          EXPECT_TRUE((node && next == node->folder) || All().find(next) != std::string::npos) << All();
        }
        if (c.yearStays) {
          EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 1) << All();
          CloseDataFiles();
        } else {
          EXPECT_FALSE(fs::exists(next)) << All();
        }
        WriteBytes(ConfigFileName, installed);
      }
    }
  }
}

// A restore stopped before its commit, a link, a folder or a file with a
// second name standing under the name of one of its copies of the program
// files since: only the restore's own copies go; that one stays, named
// once, and the restore is undone.
TEST_F(YearLooksTest, OnlyTheRestoresOwnCopiesOfTheProgramFilesAreRemoved) {
  const std::string elsewhere = home + "/elsewhere.txt";
  const struct {
    const char* what;
    std::function<void(const std::string&)> put;
    std::function<bool(const std::string&)> stays;
    const char* named;
  } cases[] = {
      {"a link", [&](const std::string& p) { fs::create_symlink(elsewhere, p); },
       [](const std::string& p) { return fs::is_symlink(fs::symlink_status(p)); }, "a link"},
      {"a folder", [](const std::string& p) { fs::create_directory(p); },
       [](const std::string& p) { return fs::is_directory(fs::symlink_status(p)); }, "a folder where a file belongs"},
      {"a file with a second name",
       [&](const std::string& p) {
         WriteBytes(p, "the treasurer's");
         fs::create_hard_link(p, elsewhere);
       },
       [](const std::string& p) { return fs::is_regular_file(fs::symlink_status(p)) && fs::hard_link_count(p) == 2; },
       "a file with a second name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    file_tree::LayTree(home, start);
    NextStart();
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    ASSERT_TRUE(StoppedWhere(Past({".part~"}, 1), [&] {
      RestoreData(next.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
    }));
    CloseDataFiles();
    std::vector<std::string> copies = Copies();
    ASSERT_FALSE(copies.empty());
    std::sort(copies.begin(), copies.end());
    const std::string other = copies.front();
    fs::remove(other);
    c.put(other);
    texts->clear();
    NextStart();
    EXPECT_NE(All().find("has been undone"), std::string::npos) << All();
    EXPECT_TRUE(c.stays(other)) << All();
    EXPECT_EQ(Copies(), std::vector<std::string>{other}) << All();
    const std::string named = other + " (" + c.named + ")";
    const std::size_t at = All().find(named);
    EXPECT_NE(at, std::string::npos) << All();
    EXPECT_EQ(All().find(named, at + 1), std::string::npos) << All();
    EXPECT_FALSE(fs::exists(journal)) << All();
    fs::remove_all(other);
    fs::remove(elsewhere);
  }
}

// A backup over a set stopped in its move: what stands under its folder's
// name decides, as the look answers. A file there is not the folder it was
// made in, and a look that fails may hide the set half moved: both wait,
// told, the journal kept; a link the treasurer picked is gone through.
TEST_F(YearLooksTest, ABackupStoppedInItsMoveIsDecidedFromItsFoldersLook) {
  const std::string backup = home + "/backup08", real = home + "/backup08.real";
  const struct {
    const char* how;
    std::function<void(bool)> way;
    const char* said;  // while it lasts (empty: finished at once)
  } ways[] = {
      {"a file stands where it belongs",
       [&](bool on) { InPlaceOf(backup, real, InPlace::kFile, on); },
       "is a file where a folder belongs"},
      {"its look fails on the disk", [&](bool on) { LookFails(on ? backup : ""); }, "open: input/output error"},
      {"a link to it stands there",
       [&](bool on) { InPlaceOf(backup, real, InPlace::kLink, on); },
       ""},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    file_tree::LayTree(home, start);
    NextStart();
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    BackupData(backup.c_str());
    ASSERT_TRUE(StoppedWhere(Past({backup + "/manifest4.bu"}), [&] { BackupData(backup.c_str()); }));
    CloseDataFiles();
    w.way(true);
    texts->clear();
    NextStart();
    if (*w.said) {
      EXPECT_NE(All().find(backup), std::string::npos) << All();
      EXPECT_NE(All().find(w.said), std::string::npos) << All();
      for (const char* never : {"has been finished", "not there now", "did not finish"})
        EXPECT_EQ(All().find(never), std::string::npos) << never << "\n" << All();
      EXPECT_TRUE(fs::exists(journal)) << All();
      w.way(false);
      texts->clear();
      NextStart();
    }
    EXPECT_NE(All().find("it has been finished"), std::string::npos) << All();
    EXPECT_FALSE(fs::exists(journal)) << All();
    if (!*w.said) w.way(false);
    EXPECT_TRUE(fs::exists(backup + "/manifest4.bu")) << All();
  }
}

// A restore of the year asked for while an earlier version's restore of it
// waits, the look at the books that one brought in failing: what that one
// left (its copies of the program files) is neither put in place nor
// dropped from a look that did not answer; the restore is refused, told,
// and goes through once the look answers.
TEST_F(YearLooksTest, ARestoreOverAWaitingOneIsRefusedWhileItsBooksCannotBeLookedAt) {
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  ASSERT_TRUE(StoppedWhere(Past({".part~"}, 1), [&] {
    RestoreData(next.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  }));
  CloseDataFiles();
  AsAnEarlierVersionLeftIt(YearBooks(YearFolder(next, "09")).AccountsFileIdentity());
  const std::string written = FileBytes(journal);
  const std::vector<std::string> copies = Copies();
  ASSERT_FALSE(copies.empty());
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  LookFails("/acct409.dat");
  texts->clear();
  RestoreData(next.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  LookFails("");
  EXPECT_NE(All().find("was not done"), std::string::npos) << All();
  EXPECT_NE(All().find(next + "/acct409.dat cannot be looked at (fstatat: input/output error)"), std::string::npos)
      << All();
  EXPECT_EQ(All().find("has been restored"), std::string::npos) << All();
  EXPECT_EQ(Copies(), copies) << All();
  EXPECT_EQ(FileBytes(journal), written);
  texts->clear();
  RestoreData(next.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  EXPECT_NE(All().find("Fiscal year 2009 has been restored"), std::string::npos) << All();
  CloseDataFiles();
  EXPECT_FALSE(fs::exists(journal)) << All();
  EXPECT_TRUE(Copies().empty()) << All();
}


// 2009's folder replaced by a link to another installation's 2009 (or to
// the same books on another drive): one answer, from the open to every
// operation and its recovery. Refused before anything is read or written
// there, told naming the link; never written through while the words say
// otherwise. Its deletion only takes it off the list, asked first, and
// removes nothing.
TEST_F(YearLooksTest, AYearFolderThatIsALinkIsRefusedByTheOpenAndEveryOperation) {
  const std::string other = home + "/other/fy2009";
  fs::create_directories(home + "/other");
  fs::rename(next, other);
  fs::create_directory_symlink(other, next);
  const Tree theirs = TreeOf(other);
  const auto untouched = [&] { return file_tree::Differing(TreeOf(other), theirs); };
  texts->clear();
  NextStart();
  EXPECT_EQ(untouched(), std::vector<std::string>{}) << "the start";
  // The open: refused, naming the link and what mends it.
  EXPECT_FALSE(LoadListedYear(FindYearNode("2009", 0, &YearList), false));
  EXPECT_NE(All().find(next + " is a link"), std::string::npos) << All();
  EXPECT_NE(All().find("Nothing of it was read or written"), std::string::npos) << All();
  EXPECT_EQ(untouched(), std::vector<std::string>{}) << "the open";
  // A restore of it: refused before anything is written, here or there.
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  texts->clear();
  RestoreData(next.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  EXPECT_NE(All().find("was not done; the year is unchanged"), std::string::npos) << All();
  EXPECT_NE(All().find("is a link"), std::string::npos) << All();
  EXPECT_EQ(untouched(), std::vector<std::string>{}) << "the restore";
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_TRUE(Copies().empty());
  // A rollover into it: refused before anything is written.
  texts->clear();
  EXPECT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 0);
  EXPECT_NE(All().find("was not done"), std::string::npos) << All();
  EXPECT_EQ(untouched(), std::vector<std::string>{}) << "the rollover";
  EXPECT_FALSE(fs::exists(journal));
  // Its deletion: asked, then only off the list; nothing there removed.
  texts->clear();
  EXPECT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  EXPECT_NE(All().find("take FY09 off the list"), std::string::npos) << All();
  EXPECT_NE(All().find("a restore from a backup brings FY09 back too"), std::string::npos) << All();
  EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
  EXPECT_EQ(untouched(), std::vector<std::string>{}) << "the deletion";
  EXPECT_TRUE(fs::is_symlink(next));
  // Nothing waits: the next starts say nothing of it.
  for (int round = 0; round < 2; ++round) {
    texts->clear();
    NextStart();
    EXPECT_FALSE(fs::exists(journal)) << All();
    EXPECT_EQ(All().find("could not be finished or undone"), std::string::npos) << All();
  }
  EXPECT_EQ(untouched(), std::vector<std::string>{});
}

// 2009's folder under a folder that cannot be searched: never taken for a
// folder that is not there. A rollover into it is refused before it
// writes anything (never a journal saying it made that folder), and the
// open names the folder that blocks, not 2009's, whose permissions are
// fine.
TEST_F(YearLooksTest, AYearFolderUnderAFolderThatCannotBeSearchedIsNeverTakenForNone) {
  const Tree books = TreeOf(next);
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  failing_calls::RefuseFolder(years, EACCES);
  texts->clear();
  EXPECT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 0);
  EXPECT_NE(All().find("was not done"), std::string::npos) << All();
  EXPECT_NE(All().find("Give the folder " + years + " back its permissions"), std::string::npos) << All();
  EXPECT_FALSE(fs::exists(journal));
  texts->clear();
  EXPECT_FALSE(LoadListedYear(FindYearNode("2009", 0, &YearList), false));
  EXPECT_NE(All().find("give the folder " + years + " back its permissions"), std::string::npos) << All();
  failing_calls::RefuseFolder("");
  for (int round = 0; round < 2; ++round) {
    texts->clear();
    NextStart();
    EXPECT_EQ(All().find("Could not remove"), std::string::npos) << All();
  }
  EXPECT_EQ(file_tree::Differing(TreeOf(next), books), std::vector<std::string>{});
  EXPECT_NE(FindYearNode("2009", 0, &YearList), nullptr);
}

// Another year's backup copies beside 2009's books, their manifest's look
// failing: never taken for 2009's own, and never removed by its deletion.
TEST_F(YearLooksTest, BackupCopiesWhoseManifestCannotBeLookedAtStayThroughTheDeletion) {
  for (const char* name : {"cnfg4.bu", "udata4.bu", "unitset4.bu"}) WriteBytes(next + "/" + name, "2010's copy");
  WriteBytes(next + "/manifest4.bu", "Year = 2010\r\n");
  failing_calls::Unreadable("manifest4.bu", EIO, failing_calls::ReadFails::kAtLook);
  EXPECT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  failing_calls::Unreadable("", 0);
  EXPECT_TRUE(RecordFilesIn(next, "09").empty());
  for (const char* name : {"cnfg4.bu", "udata4.bu", "unitset4.bu"})
    EXPECT_EQ(FileBytes(next + "/" + name), "2010's copy") << name;
}

}  // namespace
