// The owner of a year's files: which are the year's record files, which
// speak for them and go when they are replaced, and the lock that keeps a
// second program off a year folder in use.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <cerrno>
#include <dirent.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

#include "common/FileCalls.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/testing/Automation.h"
#include "store/Fixture.h"
#include "store/HalfDoneMark.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/FailingCalls.h"
#include "support/FailingCalls.h"
#include "support/HeldElsewhere.h"

namespace fs = std::filesystem;

namespace {

void Touch(const std::string& path) { std::ofstream(path).close(); }

class YearFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(fy.home()) / "books";
    fs::create_directories(folder);
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }

  fixture::FiscalYear fy;
  fs::path folder;
};

TEST_F(YearFolderTest, TellsTheYearsRecordFilesFromEverythingElse) {
  const YearFolder year(folder.string(), "08");
  const struct {
    const char* name;
    bool record;
  } cases[] = {
      {"acct408.dat", true},     {"ag408_g.dat", true},  {"TRANS408.DAT", true},  {"acct409.dat", false},
      {"acct308.dat", false},    {"post408.jnl", false}, {"integrity.chk", false}, {"acct408.dat.old~", false},
      {"acct408.bu", false},     {".dat", false},
  };
  for (const auto& c : cases) EXPECT_EQ(year.IsRecordFile(c.name), c.record) << c.name;
  for (const char* name : {"trans408.dat", "acct408.dat", "acct409.dat", "post408.jnl"}) Touch(Path(name));
  fs::create_directories(folder / "scout408.dat");  // a folder of that name is none
  std::vector<std::string> names;
  ASSERT_EQ(year.RecordFiles(&names).answer, LookAnswer::kFolder);
  EXPECT_EQ(names, (std::vector<std::string>{"acct408.dat", "trans408.dat"}));
  EXPECT_EQ(year.BooksStateNames(), (std::vector<std::string>{"post408.jnl", "undo408.jnl", "integrity.chk"}));
  for (const char* name : {".rollover-12-0", ".restore-99"}) EXPECT_TRUE(YearFolder::IsWorkFolderName(name)) << name;
  for (const char* name : {"rollover-1", ".backup-1", "fy2008"}) EXPECT_FALSE(YearFolder::IsWorkFolderName(name)) << name;
}

// The table every list of a year's files is taken from: a line changed
// here changes what the open names and loads, what the rollover copies
// and empties, what a deletion removes and what the wizard converts.
TEST(YearFilesTest, TheTableOfAYearsFilesIsTheOneTheBooksAreMadeOf) {
  const struct {
    const char* name;
    int recordSize;
    char* path;
    FILE** handle;
    bool closedWithYear;
    int (*loadKeys)(int);
    RolloverUse rollover;
  } expected[] = {
      {"acct408.dat", 72, AcctPath, &AcctFile, true, &LoadAccountKeys, RolloverUse::kCarried},
      {"budge408.dat", 56, BudgetPath, &BudgetFile, true, &LoadBudgetKeys, RolloverUse::kCarried},
      {"equip408.dat", 344, EquipPath, &EquipFile, true, &LoadEquipmentKeys, RolloverUse::kCarried},
      {"fos408.dat", 312, FriendPath, &FriendFile, true, &LoadFriendKeys, RolloverUse::kCarried},
      {"scout408.dat", 512, MemberPath, &MemberFile, true, &LoadScoutKeys, RolloverUse::kCarried},
      {"split408.dat", 24, SplitPath, &SplitFile, true, &LoadSplitKeys, RolloverUse::kEmptied},
      {"subac408.dat", 24, SubAcctPath, &SubAcctFile, true, nullptr, RolloverUse::kEmptied},
      {"trans408.dat", 120, TransPath, &TransFile, true, &LoadTransactionKeys, RolloverUse::kEmptied},
      {"suppt408.dat", 96, SupportPath, &SupportFile, true, &LoadSupportKeys, RolloverUse::kEmptied},
      {"sched408.dat", 832, SchedulePath, &ScheduleFile, false, &LoadScheduleKeys, RolloverUse::kCarried},
      {"part408.dat", 16, ParticipantPath, &ParticipantFile, false, nullptr, RolloverUse::kCarried},
      {"resrv408.dat", 12, ReservePath, &ReserveFile, false, nullptr, RolloverUse::kCarried},
      {"unit408.dat", 0, UnitPath, nullptr, false, nullptr, RolloverUse::kCarried},
      {"ag408_g.dat", 48, nullptr, nullptr, false, nullptr, RolloverUse::kCarried},
      {"ag408_a.dat", 8, nullptr, nullptr, false, nullptr, RolloverUse::kCarried},
  };
  ASSERT_EQ(std::size(kYearFiles), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const YearFileKind& kind = kYearFiles[i];
    const auto& want = expected[i];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(YearFileName(kind, "08"), want.name);
    EXPECT_EQ(kind.recordSize, want.recordSize);
    EXPECT_EQ(kind.path, want.path);
    EXPECT_EQ(kind.handle, want.handle);
    EXPECT_EQ(kind.closedWithYear, want.closedWithYear);
    EXPECT_EQ(kind.loadKeys, want.loadKeys);
    EXPECT_EQ(kind.rollover, want.rollover);
  }
  EXPECT_STREQ(AcctGroupStem(), "ag");
  EXPECT_EQ(&kAccountsFile, &kYearFiles[0]);
}

TEST(YearFilesTest, AnotherYearsAccountsFileIsToldByItsTwoDigits) {
  const struct {
    const char* name;
    bool other;
  } cases[] = {{"acct407.dat", true}, {"ACCT409.DAT", true},  {"acct408.dat", false}, {"acct307.dat", false},
               {"acct40x.dat", false}, {"acct4071.dat", false}, {"trans407.dat", false}, {"acct407.bu", false}};
  for (const auto& c : cases) EXPECT_EQ(IsOtherYearsAccountsName(c.name, "08"), c.other) << c.name;
}

// A journal of either kind waits for the next open: the earlier version's
// undo journal as much as this version's.
TEST_F(YearFolderTest, EitherJournalOfTheYearIsOneThatWaits) {
  const YearFolder year(folder.string(), "08");
  const struct {
    const char* file;
    bool holds;
  } cases[] = {{"post408.jnl", true}, {"undo408.jnl", true}, {"post409.jnl", false}, {"integrity.chk", false}};
  for (const auto& c : cases) {
    Touch(Path(c.file));
    EXPECT_EQ(year.HoldsJournal().There(), c.holds) << c.file;
    fs::remove(Path(c.file));
  }
  // A folder or a symbolic link under a journal's name carries no change:
  // nothing waits for it (a backup or rollover would wait for good). A
  // second name of a file is a file, and read as a journal.
  for (const char* file : {"post408.jnl", "undo408.jnl"}) {
    fs::create_directories(Path(file) + "/inside");
    EXPECT_TRUE(year.HoldsJournal().NotThere()) << file;
    fs::remove_all(Path(file));
    Touch(Path("elsewhere"));
    fs::create_symlink(Path("elsewhere"), Path(file));
    EXPECT_TRUE(year.HoldsJournal().NotThere()) << file;
    fs::remove(Path(file));
    fs::create_hard_link(Path("elsewhere"), Path(file));
    EXPECT_TRUE(year.HoldsJournal().There()) << file;
    fs::remove(Path(file));
    fs::remove(Path("elsewhere"));
  }
}

TEST_F(YearFolderTest, DroppingTheBooksStateRemovesTheJournalsAndTheMarkAndFlushesTheFolder) {
  const YearFolder year(folder.string(), "08");
  for (const char* name : {"acct408.dat", "post408.jnl", "undo408.jnl", "integrity.chk", "post409.jnl"})
    Touch(Path(name));
  EXPECT_TRUE(year.HoldsJournal().There());
  FailingCalls calls;
  ASSERT_TRUE(year.DropBooksState());
  for (const char* gone : {"post408.jnl", "undo408.jnl", "integrity.chk"}) EXPECT_FALSE(fs::exists(Path(gone))) << gone;
  // Another year's journal and the record files stay.
  EXPECT_TRUE(fs::exists(Path("post409.jnl")));
  EXPECT_TRUE(fs::exists(Path("acct408.dat")));
  EXPECT_TRUE(year.HoldsJournal().NotThere());
  ASSERT_FALSE(calls.Log().empty());
  EXPECT_EQ(calls.Log().back(), "Sync " + folder.string());
  // Nothing left: done again, nothing to flush.
  calls.Reset();
  EXPECT_TRUE(year.DropBooksState());
  EXPECT_TRUE(calls.Log().empty()) << ::testing::PrintToString(calls.Log());
}

TEST_F(YearFolderTest, AFailedRemovalOrFlushIsAFailureNamingWhatFailed) {
  const YearFolder year(folder.string(), "08");
  const struct {
    filecalls::Call call;
    std::string named;
  } cases[] = {{filecalls::Call::Unlink, Path("post408.jnl")}, {filecalls::Call::Sync, folder.string()}};
  for (const auto& c : cases) {
    Touch(Path("post408.jnl"));
    FailingCalls calls;
    calls.FailOn(c.call, folder.string());
    const Outcome dropped = year.DropBooksState();
    EXPECT_FALSE(dropped);
    EXPECT_NE(dropped.Text().find(c.named), std::string::npos) << dropped.Text();
    EXPECT_EQ(dropped.Error(), EIO);
  }
}

// The mark has no year in its name: while another year's books share the
// folder it is theirs too, and stays.
TEST_F(YearFolderTest, TheMarkStaysWhileAnotherYearsBooksShareTheFolder) {
  for (const char* name : {"acct408.dat", "acct407.dat", "integrity.chk", "post408.jnl"}) Touch(Path(name));
  const YearFolder year(folder.string(), "08");
  EXPECT_TRUE(year.SharedWithAnotherYear().There());
  ASSERT_TRUE(year.DropBooksState());
  EXPECT_TRUE(fs::exists(Path("integrity.chk")));
  EXPECT_FALSE(fs::exists(Path("post408.jnl")));
}

// The mark this run keeps in memory (a folder that could not take it) is
// the other year's too: it stays with the one on the disk.
TEST_F(YearFolderTest, TheMarkKeptInMemoryStaysWhileAnotherYearsBooksShareTheFolder) {
  for (const char* name : {"acct408.dat", "acct407.dat"}) Touch(Path(name));
  std::snprintf(DataFolder, sizeof DataFolder, "%s", folder.c_str());
  KeepIntegrityMarkInMemory(folder.string());
  ASSERT_TRUE(YearFolder(folder.string(), "08").DropBooksState());
  fs::remove(Path("integrity.chk"));
  EXPECT_EQ(YearMarkedForIntegrityCheck(), 1);
  // Alone in the folder, the year's books take their mark with them.
  fs::remove(Path("acct407.dat"));
  ASSERT_TRUE(YearFolder(folder.string(), "08").DropBooksState());
  EXPECT_EQ(YearMarkedForIntegrityCheck(), 0);
}

TEST_F(YearFolderTest, TheLockIsHeldForOneFolderAtATimeAndRefusesAFolderAnotherHolds) {
  const std::string other = (fs::path(fy.home()) / "other").string();
  fs::create_directories(other);
  ASSERT_TRUE(LockYearFolder(folder.string()));
  const auto lockedHere = [](const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
  };
  EXPECT_TRUE(lockedHere(folder.string()));
  // Locking it again keeps it, and so does opening a working folder of a
  // restore inside it; another folder takes its place.
  ASSERT_TRUE(LockYearFolder(folder.string()));
  fs::create_directories(folder / ".restore-7");
  ASSERT_TRUE(LockYearFolder((folder / ".restore-7").string()));
  EXPECT_TRUE(lockedHere(folder.string()));
  ASSERT_TRUE(LockYearFolder(other));
  EXPECT_FALSE(lockedHere(folder.string()));
  // Held by someone else, a folder is refused, naming it.
  {
    const HeldElsewhere elsewhere(folder.string());
    ASSERT_TRUE(elsewhere.Held());
    const Outcome refused = LockYearFolder(folder.string());
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.Text().find(folder.string()), std::string::npos) << refused.Text();
    EXPECT_TRUE(lockedHere(other)) << "a refused folder leaves the held one locked";
  }
  // A folder that is not there cannot be locked: refused, saying so, and
  // the folder held stays held.
  const Outcome missing = LockYearFolder(folder.string() + "/missing");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Error(), ENOENT);
  EXPECT_NE(missing.Text().find("is not there"), std::string::npos) << missing.Text();
  EXPECT_TRUE(lockedHere(other));
}

// Something looking at this program's open files (a process monitor, lsof
// reading /proc) keeps a folder's open file a moment past its close: the
// lock let go with it is not taken for another program's, and the next
// open of the folder is never refused for it.
TEST_F(YearFolderTest, AFolderLetGoIsNotRefusedToItsNextOpenWhileSomethingLooksAtTheProgramsFiles) {
  const std::string other = (fs::path(fy.home()) / "other").string();
  fs::create_directories(other);
  const std::string descriptors = "/proc/" + std::to_string(::getpid()) + "/fd";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t looker = ::fork();
  if (looker == 0) {
    // A process of its own, reading where each of the program's
    // descriptors leads, over and over.
    ::close(ready[0]);
    const char go = 'g';
    if (::write(ready[1], &go, 1) != 1) ::_exit(2);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    char target[4096];
    while (std::chrono::steady_clock::now() < end) {
      DIR* open = ::opendir(descriptors.c_str());
      if (open == nullptr) ::_exit(3);
      while (const dirent* entry = ::readdir(open)) {
        if (::readlinkat(::dirfd(open), entry->d_name, target, sizeof target) < 0) continue;
      }
      ::closedir(open);
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  char go = 0;
  ASSERT_EQ(::read(ready[0], &go, 1), 1);
  ::close(ready[0]);
  int refused = 0, opens = 0;
  std::string why;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
  while (std::chrono::steady_clock::now() < end) {
    for (const std::string& path : {folder.string(), other}) {
      if (const Outcome open = LockYearFolder(path); !open) {
        ++refused;
        why = open.Text();
      }
      ++opens;
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(looker, &status, 0), looker);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the looker did not look";
  EXPECT_EQ(refused, 0) << "of " << opens << " opens: " << why;
}

TEST_F(YearFolderTest, AHoldKeepsAFolderLockedWhileTheOpenYearsLockMovesOn) {
  const std::string other = (fs::path(fy.home()) / "other").string();
  fs::create_directories(other);
  const auto heldHere = [](const std::string& path) {
    const HeldElsewhere attempt(path);
    return !attempt.Held();
  };
  ASSERT_TRUE(LockYearFolder(folder.string()));
  {
    YearFolderHold keepOld, keepNew;
    ASSERT_TRUE(keepOld.Take(folder.string()));
    ASSERT_TRUE(keepNew.Take(other));
    EXPECT_TRUE(heldHere(other));
    // The open passes to the new folder and back: neither is refused by
    // this program's own hold, and neither lets go.
    ASSERT_TRUE(LockYearFolder(other));
    EXPECT_TRUE(heldHere(folder.string()));
    ASSERT_TRUE(LockYearFolder(folder.string()));
    EXPECT_TRUE(heldHere(other));
  }
  EXPECT_TRUE(heldHere(folder.string()));
  EXPECT_FALSE(heldHere(other)) << "the hold let it go";
  // Held by another program, a folder is refused to a hold.
  const HeldElsewhere elsewhere(other);
  ASSERT_TRUE(elsewhere.Held());
  YearFolderHold refused;
  const Outcome taken = refused.Take(other);
  EXPECT_FALSE(taken);
  EXPECT_NE(taken.Text().find(other), std::string::npos) << taken.Text();
}

// A folder that cannot be locked is never held without its lock: the open
// year's lock and a hold alike refuse it, naming what blocks, and the year
// held before stays locked. Only a name under which no folder of its own
// lies (nothing, a link, a file) gives a hold nothing to hold, and nothing
// to change there either.
TEST_F(YearFolderTest, AFolderThatCannotBeLockedIsRefusedAndNeverHeldWithoutItsLock) {
  const std::string real = (fs::path(fy.home()) / "real").string();
  fs::create_directories(real);
  const std::string name = (fs::path(fy.home()) / "named").string();
  const struct {
    const char* how;
    std::function<void(bool)> make;  // on, then off again
    int error;                       // the refusal's errno
    const char* said;                // in its words
    bool holdTakesNothing;           // a hold answers done, holding nothing
  } cases[] = {
      {"nothing under its name", [](bool) {}, ENOENT, "is not there", true},
      {"a link in its place", [&](bool on) { on ? fs::create_directory_symlink(real, name) : (void)fs::remove(name); },
       ELOOP, "is a link", true},
      {"a file in its place", [&](bool on) { on ? Touch(name) : (void)fs::remove(name); }, ELOOP,
       "a file where a folder belongs", true},
      {"a folder that cannot be opened",
       [&](bool on) {
         if (on) fs::create_directories(name);
         failing_calls::RefuseFolder(on ? name : "", EACCES);
         if (!on) fs::remove_all(name);
       },
       EACCES, "permission denied", false},
      {"a folder another program holds",
       [&](bool on) {
         static std::unique_ptr<HeldElsewhere> elsewhere;
         if (on) {
           fs::create_directories(name);
           elsewhere = std::make_unique<HeldElsewhere>(name);
         } else {
           elsewhere.reset();
           fs::remove_all(name);
         }
       },
       EWOULDBLOCK, "in use by another copy of the program", false},
  };
  const auto heldHere = [](const std::string& path) {
    const HeldElsewhere attempt(path);
    return !attempt.Held();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(heldHere(fy.folder()));
    c.make(true);
    const Outcome locked = LockYearFolder(name, "08");
    EXPECT_FALSE(locked);
    EXPECT_EQ(locked.Error(), c.error) << locked.Text();
    EXPECT_NE(locked.Text().find(c.said), std::string::npos) << locked.Text();
    EXPECT_TRUE(heldHere(fy.folder())) << "the year held before let go";
    YearFolderHold hold;
    const Outcome taken = hold.Take(name);
    EXPECT_EQ(static_cast<bool>(taken), c.holdTakesNothing) << taken.Text();
    EXPECT_FALSE(hold.Held());
    if (!c.holdTakesNothing) {
      EXPECT_NE(taken.Text().find(c.said), std::string::npos) << taken.Text();
    }
    c.make(false);
  }
  failing_calls::RefuseFolder("");
}

// An open refused after it locked the year's folder (an operation another
// program folder ran on the year stopped half-done) leaves the lock where it
// was: on the year held before, which the program goes back to and no other
// program may take meanwhile, and not on the refused year.
TEST_F(YearFolderTest, ARefusedOpenLeavesTheLockOnTheYearHeldBefore) {
  const std::string refused = (fs::path(fy.home()) / "fy2007").string();
  fs::create_directories(refused);
  ASSERT_TRUE(WriteHalfDoneMark(refused, "07", {"Restore", "2007", "/elsewhere/tornel", "1.2"}));
  const auto heldHere = [](const std::string& path) {
    const HeldElsewhere attempt(path);
    return !attempt.Held();
  };
  ASSERT_TRUE(heldHere(fy.folder())) << "the open year's folder";
  automation::AlwaysAnswer("Error", "is not opened", IDOK);
  EXPECT_EQ(OpenDatabase(refused.c_str(), "07", 0), 0);
  EXPECT_TRUE(heldHere(fy.folder())) << "the year held before let go";
  EXPECT_FALSE(heldHere(refused)) << "the refused year kept locked";
  automation::ClearResponder();
}

}  // namespace

// A look at the year's folder that failed names the way on that works from
// where it was asked: a disk taken out and mounted again is another folder
// to the system, reached only once the year is opened again, so "try
// again" alone never leads back; the exit says what the next start does,
// and a register, whose modal screen keeps File > Open out of reach, its
// own question.
TEST(YearFolderWords, ALookThatFailedNamesTheWayOnThatWorksFromWhereItWasAsked) {
  Look look;
  look.error = EIO;
  const struct {
    ReopenBy reopen;
    const char* says;
    bool tryAgain;  // whether "Try again" may stand in the words
  } kCases[] = {
      {ReopenBy::kFileOpen, "a disk mounted again is reached only once the year is opened again (File > Open)", true},
      {ReopenBy::kNextStart, "The exit wrote nothing. The next start opens the year once the disk answers", false},
      {ReopenBy::kFromTheScreen,
       "save again: a disk mounted again is opened again from the question the screen then asks, what was typed "
       "kept",
       false},
      {ReopenBy::kTheListThatFollows, "choose the year in the list that follows", false},
  };
  for (const auto& c : kCases) {
    const std::string text =
        YearFolderReachText("Lead", "/media/stick/fy2026", YearFolderReach::kLookFailed, look, "", c.reopen);
    EXPECT_NE(text.find("could not be looked at: " + std::string(std::strerror(EIO))), std::string::npos) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    if (!c.tryAgain) {
      EXPECT_EQ(text.find("Try again"), std::string::npos) << text;
    }
  }
}

// A listed year whose folder is not there may have been moved: every
// refusal names the way that lists it where it lies (File > Restore given
// that folder, as the act refused reaches it), and that the system tells
// where a folder held went names that folder; the books of a folder not
// listed yet are the relisting's own to tell of, and name none.
TEST(YearFolderWords, EveryRefusalOfAListedYearNotThereNamesTheWayToListItWhereItWasMoved) {
  const struct {
    YearFolderReach reach;
    ReopenBy reopen;
    const char* now;  // where the folder held lies now, when told
    const char* way;  // null: none named
  } kCases[] = {
      {YearFolderReach::kNotThere, ReopenBy::kFileOpen, "",
       "If it was moved elsewhere, give the folder where it lies now to File > Restore, which lists the year there"},
      {YearFolderReach::kNoBooks, ReopenBy::kFileOpen, "",
       "If it was moved elsewhere, give the folder where it lies now to File > Restore, which lists the year there"},
      {YearFolderReach::kNotThere, ReopenBy::kTheListThatFollows, "", "to File > Restore, which lists the year there"},
      {YearFolderReach::kNotThere, ReopenBy::kTheRestoreThatFollows, "",
       "give the folder where it lies now to the restore that follows, which lists the year there"},
      {YearFolderReach::kNotThere, ReopenBy::kNextStart, "",
       "to File > Restore once the program starts again, which lists the year there"},
      {YearFolderReach::kNotThere, ReopenBy::kFromTheScreen, "", "to File > Restore, which lists the year there"},
      {YearFolderReach::kNotThere, ReopenBy::kFileOpen, "/media/stick/fy2026",
       "or give /media/stick/fy2026 to File > Restore, which lists the year there"},
      {YearFolderReach::kNotThere, ReopenBy::kTheRestoreThatFollows, "/media/stick/fy2026",
       "or give /media/stick/fy2026 to the restore that follows, which lists the year there"},
      {YearFolderReach::kNotThere, ReopenBy::kNotListedYet, "", nullptr},
      {YearFolderReach::kNoBooks, ReopenBy::kNotListedYet, "", nullptr},
  };
  for (const auto& c : kCases) {
    const std::string text =
        YearFolderReachText("Fiscal year 2026 cannot be opened", "/home/t/fy2026", c.reach, Look{}, c.now, c.reopen);
    SCOPED_TRACE(text);
    if (c.way) {
      EXPECT_NE(text.find(c.way), std::string::npos);
      // Named once.
      EXPECT_EQ(text.find("which lists the year there"), text.rfind("which lists the year there"));
    } else {
      EXPECT_EQ(text.find("lists the year there"), std::string::npos);
    }
  }
}
