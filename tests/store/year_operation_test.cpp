// A year operation's journal beside the books: its reading rules (and those
// of the mark an earlier version left), and the opener's step that finishes
// or undoes it from the year's folder alone, wherever that folder lies now.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include "common/StopPoint.h"
#include "store/BoxesShown.h"
#include "store/FileTree.h"
#include "store/HalfDoneMark.h"
#include "store/DataFiles.h"
#include "store/SetAsideBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "support/FailingCalls.h"

namespace fs = std::filesystem;

using K = YearOperationKind;
using S = YearOperationState;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

const char* const kWhole =
    "Operation = Restore\r\nState = Commit\r\nYear = 2008\r\nWork = .restore-1.2-3\r\nName = acct408.dat\r\nEnd = 1\r\n";

// Runs `act` in a child process stopped (exit 42) at its stop point number
// `k` (from 0): 42 when it was stopped there, else 0 when `act` went
// through and 1 when it failed; -1 when the child did not exit.
int StatusStoppedAt(int k, const std::function<bool()>& act) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int n = 0;
    SetStopPointHook([&](const char*) {
      if (n++ == k) ::_exit(42);
    });
    ::_exit(act() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(YearOperationReading, OnlyAWholeJournalOfTheYearsOwnFilesReads) {
  const std::string whole = kWhole;
  const struct {
    const char* what;
    std::string text;
    bool reads;
  } cases[] = {
      {"whole", whole, true},
      {"with LF line ends", "Operation = Conversion\nState = PutBack\nYear = 2008\nEnd = 1\n", true},
      {"the last line end missing", whole.substr(0, whole.size() - 2), false},
      {"the last line missing", whole.substr(0, whole.find("End")), false},
      {"empty", "", false},
      {"a key given twice", "State = Commit\r\n" + whole, false},
      {"an unknown line", "Origin = /x\r\n" + whole, false},
      {"an earlier version's line naming its folder, its value ignored",
       "Operation = Conversion\r\nState = PutBack\r\nYear = 2008\r\nFolder = uuid=zz born=- inode=7\r\nEnd = 1\r\n", true},
      {"that line twice",
       "Operation = Conversion\r\nState = PutBack\r\nYear = 2008\r\nFolder = fs=1\r\nFolder = fs=1\r\nEnd = 1\r\n", false},
      {"a line after the end", whole + "Name = trans408.dat\r\n", false},
      {"a name with a path", "Operation = Delete\r\nState = Commit\r\nYear = 2008\r\nName = ../acct408.dat\r\nEnd = 1\r\n",
       false},
      {"a name not the year's", "Operation = Delete\r\nState = Commit\r\nYear = 2008\r\nName = acct409.dat\r\nEnd = 1\r\n",
       false},
      {"a working folder not one of the program's",
       "Operation = Restore\r\nState = Commit\r\nYear = 2008\r\nWork = books\r\nName = acct408.dat\r\nEnd = 1\r\n", false},
      {"a state its operation has not", "Operation = Restore\r\nState = Move\r\nYear = 2008\r\nWork = .restore-1\r\nEnd = 1\r\n",
       false},
      {"a year not of four digits", "Operation = Conversion\r\nState = Drop\r\nYear = 208\r\nEnd = 1\r\n", false},
      {"a letter in the year", "Operation = Conversion\r\nState = Drop\r\nYear = 20a8\r\nEnd = 1\r\n", false},
      {"a working folder name with a path",
       "Operation = Restore\r\nState = Commit\r\nYear = 2008\r\nWork = .restore-1/x\r\nName = acct408.dat\r\nEnd = 1\r\n",
       false},
      {"a restore without its working folder",
       "Operation = Restore\r\nState = Commit\r\nYear = 2008\r\nName = acct408.dat\r\nEnd = 1\r\n", false},
      {"a deletion with a working folder",
       "Operation = Delete\r\nState = Commit\r\nYear = 2008\r\nWork = .restore-1\r\nEnd = 1\r\n", false},
      {"a deletion of a backup's copies", "Operation = Delete\r\nState = Commit\r\nYear = 2008\r\nName = cnfg" +
       std::string(DataFormatMajor()) + ".bu\r\nName = acct408.dat\r\nEnd = 1\r\n", true},
      {"an end of another value", whole.substr(0, whole.find("End")) + "End = 0\r\n", false},
      {"garbage", std::string("\x01\xff=\0zz", 6), false},
  };
  for (const auto& c : cases) {
    YearOperation op;
    EXPECT_EQ(static_cast<bool>(ParseYearOperation(c.text, &op)), c.reads) << c.what;
    // What reads, the writer may write, and the other way round: one rule.
    if (c.reads) {
      EXPECT_TRUE(CheckYearOperation(op, "08")) << c.what;
    }
  }
  // Only a journal without its last line, whole, was cut short while first
  // written; every other is whole, whether this version acts on it or not.
  for (std::size_t n = 0; n < whole.size(); ++n) EXPECT_TRUE(YearOperationCutShort(whole.substr(0, n))) << n;
  EXPECT_TRUE(YearOperationCutShort(whole.substr(0, whole.find("End")) + std::string(9, '\0')));
  // The same with the line an earlier version wrote naming the folder it
  // began in, of each kind it wrote: read whole, and any start of it cut
  // short (a power cut may leave one); its value is ignored.
  for (const char* folder : {"uuid=0123456789abcdef0123456789abcdef born=1700000000.123456789 inode=42",
                             "fs=9a3c born=1700000000.000000001 inode=7", "fat=1a2b3c4d born=1700000000.120000000 inode=0",
                             "none born=- inode=12"}) {
    const std::string named = "Operation = Conversion\r\nState = PutBack\r\nYear = 2008\r\nFolder = " +
                              std::string(folder) + "\r\nEnd = 1\r\n";
    YearOperation op;
    ASSERT_TRUE(ParseYearOperation(named, &op)) << folder;
    for (std::size_t n = 0; n < named.size(); ++n) EXPECT_TRUE(YearOperationCutShort(named.substr(0, n))) << named.substr(0, n);
  }
  // Only the start of what this version writes, in its order, is: bytes of
  // anything else may be a journal that was acted on.
  const std::string start = whole.substr(0, whole.find("End"));
  for (const std::string& kept :
       {whole, "Later = 1\r\n" + whole, start + "End = 0\r\n", whole + "Name = x\r\n",
        std::string("\x93\xff\x01Op\x7f ration = \xfe", 16), std::string("zz\x01"), std::string("Operation = Merge"),
        std::string("State = Commit\r\nOperation = Restore\r\n"), std::string("Operation = Restore\nState = Commit\n"),
        start.substr(0, 30) + "\x01", start + std::string(4, '\0') + "x", "Year = 2008\r\n" + start,
        start + "Work = .restore-2\r\n", std::string("Operation = Restore\r\nState = Commit\r\nYear = 20a8"),
        std::string("Operation = Restore\r\nState = Commit\r\nYear = 2008\r\nName = ../acct408.dat\r\n")})
    EXPECT_FALSE(YearOperationCutShort(kept)) << kept;
  YearOperation op;
  ASSERT_TRUE(ParseYearOperation(whole, &op));
  EXPECT_EQ(FormatYearOperation(op), whole);
}

// The operations a journal records and the states each passes through,
// by their names in the journal: what reads is what the writer's check
// takes, the names written back as read.
TEST(YearOperationReading, EachOperationReadsInItsOwnStatesAlone) {
  const std::map<std::string, std::set<std::string>> states = {{"Restore", {"Commit"}},
                                                               {"Rollover", {"Move", "Undo", "Commit"}},
                                                               {"Conversion", {"PutBack", "Drop"}},
                                                               {"Delete", {"Build", "Commit"}}};
  for (const std::string operation : {"Restore", "Rollover", "Conversion", "Delete", "Backup", "restore"}) {
    for (const std::string state : {"Commit", "Move", "Undo", "PutBack", "Drop", "Build", "commit"}) {
      const bool aside = operation == "Restore" || operation == "Rollover";
      const std::string text = "Operation = " + operation + "\r\nState = " + state + "\r\nYear = 2008\r\n" +
                               (aside ? "Work = .restore-1\r\n" : "") + "Name = acct408.dat\r\nEnd = 1\r\n";
      const auto known = states.find(operation);
      const bool reads = known != states.end() && known->second.count(state) != 0;
      YearOperation op;
      EXPECT_EQ(static_cast<bool>(ParseYearOperation(text, &op)), reads) << operation << " " << state;
      if (!reads) continue;
      EXPECT_EQ(YearOperationKindName(op.operation), operation);
      EXPECT_EQ(YearOperationStateName(op.state), state);
      EXPECT_EQ(FormatYearOperation(op), text);
    }
  }
  // The writer's check refuses what the reader refuses.
  for (const K operation : {K::kRestore, K::kRollover, K::kConversion, K::kDelete})
    for (const S state : {S::kCommit, S::kMove, S::kUndo, S::kPutBack, S::kDrop, S::kBuild}) {
      const bool aside = operation == K::kRestore || operation == K::kRollover;
      const YearOperation op{operation, state, "2008", aside ? ".restore-1" : "", false, {"acct408.dat"}, {}};
      const auto known = states.find(YearOperationKindName(operation));
      const bool passes = known->second.count(YearOperationStateName(state)) != 0;
      EXPECT_EQ(static_cast<bool>(CheckYearOperation(op, "08")), passes)
          << YearOperationKindName(operation) << " " << YearOperationStateName(state);
    }
}

// What a deletion may remove: the year's files and a backup's copies of
// the program files, the list its writer takes and its reader holds to.
TEST(YearOperationReading, ADeletionRemovesTheYearsFilesAndABackupsCopiesAlone) {
  const std::string v = DataFormatMajor();
  EXPECT_EQ(BackupCopyNames(), (std::vector<std::string>{"cnfg" + v + ".bu", "udata" + v + ".bu", "unitset" + v + ".bu",
                                                         "manifest" + v + ".bu"}));
  for (const std::string& name : {std::string("acct408.dat"), std::string("AG408_G.DAT"), "cnfg" + v + ".bu",
                                  "Manifest" + v + ".BU"})
    EXPECT_TRUE(IsDeletionFileName(name, "08")) << name;
  for (const std::string& name : {std::string("acct409.dat"), std::string("notes.txt"), std::string("integrity.chk"),
                                  "labels" + v + ".bu", YearOperationName("08")})
    EXPECT_FALSE(IsDeletionFileName(name, "08")) << name;
}

TEST(YearOperationReading, AnEarlierVersionsMarkReadsOnlyWholeAndTellsWhoseItIs) {
  const std::string whole = "Operation = Restore\r\nYear = 2008\r\nProgram Folder = /p\r\nTag = 1.2\r\n";
  const struct {
    const char* what;
    std::string text;
    bool reads;
  } cases[] = {
      {"whole", whole, true},
      {"the last line end missing", whole.substr(0, whole.size() - 1), false},
      {"the tag line missing", whole.substr(0, whole.find("Tag")), false},
      {"a key given twice", "Year = 2008\r\n" + whole, false},
      {"an unknown line", "Name = x\r\n" + whole, false},
      {"a folder not a full path", "Operation = Restore\r\nYear = 2008\r\nProgram Folder = p\r\nTag = 1.2\r\n", false},
  };
  for (const auto& c : cases) {
    HalfDoneMark mark;
    EXPECT_EQ(static_cast<bool>(ParseHalfDoneMark(c.text, &mark)), c.reads) << c.what;
  }
  // A program folder that cannot be looked at has the tag "0.0", which
  // matches no mark's, not even one that says "0.0".
  EXPECT_EQ(ProgramFolderTag("/nonexistent/program"), "0.0");
  EXPECT_FALSE(IsHalfDoneMarkOf({"Restore", "2008", "/p", "0.0"}, "/nonexistent/program"));
  EXPECT_TRUE(IsHalfDoneMarkOf({"Restore", "2008", "/nonexistent/program", "0.0"}, "/nonexistent/program"));
}

class YearOperationTest : public testing::Test {
 protected:
  void SetUp() override {
    char base[] = "/tmp/year-op-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    home = base;
    folder = home + "/fy2008";
    fs::create_directories(folder);
    for (const char* name : {"acct408.dat", "trans408.dat", "notes.txt"}) Write(name, std::string("old ") + name);
  }
  void TearDown() override { fs::remove_all(home); }
  void Write(const std::string& name, const std::string& bytes, const std::string& in = std::string()) const {
    std::ofstream((in.empty() ? folder : in) + "/" + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A restore of acct408.dat built whole in its working folder, committed.
  YearOperation CommittedRestore() const {
    const std::string work = folder + "/.restore-1.2-3";
    fs::create_directories(work);
    Write("acct408.dat", "restored", work);
    YearOperation op{K::kRestore, S::kCommit, "2008", ".restore-1.2-3", false, {"acct408.dat"}, {}};
    EXPECT_TRUE(WriteYearOperation(folder, "08", op));
    return op;
  }

  // What `step` gives with no file descriptor left to open (EMFILE).
  static Outcome WithoutDescriptors(const std::function<Outcome()>& step) {
    rlimit was {};
    if (::getrlimit(RLIMIT_NOFILE, &was) != 0) return Outcome::Failed("no limit");
    const int lowest = ::dup(0);
    ::close(lowest);
    rlimit none = was;
    none.rlim_cur = static_cast<rlim_t>(lowest);
    if (::setrlimit(RLIMIT_NOFILE, &none) != 0) return Outcome::Failed("no limit");
    const Outcome done = step();
    ::setrlimit(RLIMIT_NOFILE, &was);
    return done;
  }

  std::string home;
  std::string folder;
};

TEST_F(YearOperationTest, TheJournalIsOnTheDiskWithItsFolderBeforeAnythingMoves) {
  FailingCalls calls;
  ASSERT_TRUE(WriteYearOperation(folder, "08", {K::kConversion, S::kPutBack, "2008", "", false, {}, {}}));
  EXPECT_EQ(calls.Log().back(), "Sync " + folder);
  calls.Reset();
  ASSERT_TRUE(WriteHalfDoneMark(folder, "08", {"Restore", "2008", "/p", "1.2"}));
  EXPECT_EQ(calls.Log().back(), "Sync " + folder);
  // Removed, the removal reaches the disk too.
  calls.Reset();
  ASSERT_TRUE(RemoveYearOperation(folder, "08"));
  EXPECT_EQ(calls.Log().back(), "Sync " + folder);
}

// An earlier version's mark of a restore is finished only by the program
// folder that wrote it, from its journal: while that folder holds one the
// words send the treasurer to it; once the journal is gone (its start ran,
// or kept it aside) or the folder is, they name the restore alone.
TEST_F(YearOperationTest, AnEarlierVersionsMarkNamesItsProgramFolderOnlyWhileItHoldsItsJournal) {
  const std::string writer = home + "/other-install";
  fs::create_directories(writer);
  std::ofstream(ProgramYearJournalPath(writer), std::ios::binary) << "Operation = Restore\r\n";
  for (const int step : {0, 1, 2}) {
    const bool there = step == 0;
    if (step == 1) fs::rename(ProgramYearJournalPath(writer), ProgramYearJournalPath(writer) + ".unreadable");
    if (step == 2) fs::remove_all(writer);
    ASSERT_TRUE(WriteHalfDoneMark(folder, "08", {"Restore", "2008", writer, "1.2"}));
    const Outcome opened = FinishOrUndoHalfDoneOperation(folder, "08");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.Text().find("Start the program from " + writer) != std::string::npos, there) << opened.Text();
    EXPECT_NE(opened.Text().find("restore the year from a backup"), std::string::npos) << opened.Text();
  }
}

// A program folder removes the mark its own operation left, also one cut
// short where it wrote it; one whose read failed may be another's, and
// stays.
TEST_F(YearOperationTest, AnEarlierVersionsMarkWhoseReadFailsIsNeverTakenForOnesOwn) {
  const std::string mine = home + "/mine";
  ASSERT_TRUE(WriteHalfDoneMark(folder, "08", {"Restore", "2008", home + "/another", "1.2"}));
  EXPECT_FALSE(WithoutDescriptors([&] { return RemoveHalfDoneMark(folder, "08", mine); }));
  EXPECT_TRUE(fs::exists(HalfDoneMarkPath(folder, "08")));
  Write(HalfDoneMarkName("08"), "Operation = Rest");
  EXPECT_TRUE(RemoveHalfDoneMark(folder, "08", mine));
  EXPECT_FALSE(fs::exists(HalfDoneMarkPath(folder, "08")));
  // Another year's mark under this year's name is not settled here.
  ASSERT_TRUE(WriteHalfDoneMark(folder, "08", {"Conversion", "2009", mine, "1.2"}));
  const Outcome opened = FinishOrUndoHalfDoneOperation(folder, "08");
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.Text().find("Restore the year from a backup"), std::string::npos) << opened.Text();
  EXPECT_TRUE(fs::exists(HalfDoneMarkPath(folder, "08")));
}

TEST_F(YearOperationTest, AnyOpenerFinishesACommittedRestoreWhereverTheYearsFolderLiesNow) {
  CommittedRestore();
  // The year's folder copied in from elsewhere (another machine, a stick):
  // its journal names files of the folder it is in.
  const std::string copy = home + "/copied";
  fs::copy(folder, copy, fs::copy_options::recursive);
  for (const std::string& where : {folder, copy}) {
    std::string told;
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(where, "08", &told)) << where;
    EXPECT_NE(told.find("finished"), std::string::npos) << told;
    EXPECT_EQ(TreeOf(where), (Tree{{"acct408.dat", "restored"}, {"notes.txt", "old notes.txt"}})) << where;
  }
}

TEST_F(YearOperationTest, TheRestoreFlushesBothFoldersBeforeItsJournalGoesAndItsWorkingFolderAfter) {
  CommittedRestore();
  FailingCalls calls;
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08"));
  const std::vector<std::string>& log = calls.Log();
  const auto after = [&](const std::string& call, long from) {
    return std::find(log.begin() + from, log.end(), call) - log.begin();
  };
  const auto at = [&](const std::string& call) { return after(call, 0); };
  const std::string work = folder + "/.restore-1.2-3", journal = "Unlink " + YearOperationPath(folder, "08");
  const long renamed = at("Rename " + folder + "/acct408.dat");
  ASSERT_LT(renamed, static_cast<long>(log.size()));
  // The restored files are in the year's folder on the disk, and gone from
  // the working folder, before the journal that finishes them goes.
  EXPECT_LT(after("Sync " + folder, renamed), at(journal));
  EXPECT_LT(after("Sync " + work, renamed), at(journal));
  // The working folder goes after the journal: a journal of a restore
  // without its working folder is then never one that was finished.
  EXPECT_LT(at(journal), at("RemoveFolder " + work));
  EXPECT_EQ(TreeOf(folder), (Tree{{"acct408.dat", "restored"}, {"notes.txt", "old notes.txt"}}));
}

// Only a journal cut before its last line was never acted on. One that
// could not be read, or one read whole that this version does not act on,
// may have been: it stays, the year is refused, and the words name the
// restore, which replaces the year whole.
TEST_F(YearOperationTest, AJournalThatMayHaveBeenActedOnStaysAndRefusesTheYear) {
  Write("acct409.dat", "2009's books");
  const std::string whole = kWhole;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a line a later version writes", "Operation = Restore\r\nState = Commit\r\nYear = 2008\r\nWork = .restore-1.2-3\r\n"
                                        "Checksum = 12\r\nName = acct408.dat\r\nEnd = 1\r\n"},
      {"a key given twice", "Year = 2008\r\n" + whole},
      {"a name that is not one of the year's files",
       "Operation = Rollover\r\nState = Move\r\nYear = 2008\r\nWork = .rollover-1\r\nName = trans408.dat\r\n"
       "Name = notes.txt\r\nEnd = 1\r\n"},
      {"another year's, in a folder both share",
       "Operation = Delete\r\nState = Commit\r\nYear = 2009\r\nName = acct409.dat\r\nEnd = 1\r\n"},
      {"an end of another value", whole.substr(0, whole.find("End")) + "End = 2\r\n"},
      {"random bytes", std::string("\x93\xff\x01Op\x7f ration \xfe\x10\x80", 16)},
      {"its lines out of order, without an end", "State = Commit\r\nOperation = Restore\r\nYear = 2008\r\n"},
  };
  for (const auto& c : cases) {
    Write(YearOperationName("08"), c.text);
    const Tree before = TreeOf(folder);
    const Outcome opened = FinishOrUndoHalfDoneOperation(folder, "08");
    ASSERT_FALSE(opened) << c.what;
    EXPECT_NE(opened.Text().find(folder), std::string::npos) << opened.Text();
    EXPECT_NE(opened.Text().find("Restore the year from a backup"), std::string::npos) << opened.Text();
    EXPECT_EQ(TreeOf(folder), before) << c.what;
  }
  // Its open failing (no descriptor left): the year's folder cannot even be
  // opened, which is neither "no journal" nor one cut short: refused,
  // naming the folder and the error, nothing touched.
  Write(YearOperationName("08"), whole);
  const Tree before = TreeOf(folder);
  const Outcome unreadable = WithoutDescriptors([&] { return FinishOrUndoHalfDoneOperation(folder, "08"); });
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.Error(), EMFILE);
  EXPECT_NE(unreadable.Text().find(folder), std::string::npos) << unreadable.Text();
  EXPECT_NE(unreadable.Text().find("is not opened"), std::string::npos) << unreadable.Text();
  EXPECT_EQ(TreeOf(folder), before);

  // The writer writes none its reader would refuse.
  fs::remove(YearOperationPath(folder, "08"));
  EXPECT_FALSE(WriteYearOperation(folder, "08", {K::kRollover, S::kMove, "2008", ".rollover-1", false,
                                                 {"trans408.dat", "notes.txt"}, {}}));
  EXPECT_FALSE(WriteYearOperation(folder, "08", {K::kDelete, S::kCommit, "2009", "", false, {"acct409.dat"}, {}}));
  EXPECT_FALSE(fs::exists(YearOperationPath(folder, "08")));
}

// A year's folder is input like any file: a working folder that is a
// symbolic link (to a full path or a relative one) is never followed, and
// its journal moves nothing.
TEST_F(YearOperationTest, AWorkingFolderThatIsASymbolicLinkMovesNothing) {
  const std::string other = home + "/other/x";
  fs::create_directories(other);
  for (const char* name : {"acct408.dat", "trans408.dat.old~", "moving-in.mark"}) Write(name, "another folder's", other);
  const struct {
    const char* work;
    const char* journal;
  } operations[] = {
      {".restore-x", "Operation = Restore\r\nState = Commit\r\nYear = 2008\r\nWork = .restore-x\r\n"
                     "Name = acct408.dat\r\nEnd = 1\r\n"},
      {".rollover-x", "Operation = Rollover\r\nState = Move\r\nYear = 2008\r\nWork = .rollover-x\r\n"
                      "Name = trans408.dat\r\nEnd = 1\r\n"},
  };
  for (const std::string& target : {other, std::string("../other/x")}) {
    for (const auto& op : operations) {
      fs::create_symlink(target, folder + "/" + op.work);
      Write(YearOperationName("08"), op.journal);
      const Tree before = TreeOf(home);
      const Outcome opened = FinishOrUndoHalfDoneOperation(folder, "08");
      ASSERT_FALSE(opened) << target << " " << op.work;
      EXPECT_NE(opened.Text().find("symbolic link"), std::string::npos) << opened.Text();
      EXPECT_NE(opened.Text().find("from a backup"), std::string::npos) << opened.Text();
      EXPECT_EQ(TreeOf(home), before) << target << " " << op.work;
      fs::remove(folder + "/" + op.work);
    }
  }
}

// A half-done restore's year folder copied without its working folder (a
// copy of the visible files), or with a restored file lost: what it names
// is neither moved nor waiting, the restore cannot be finished, and
// nothing is touched.
TEST_F(YearOperationTest, ARestoreThatCannotBeFinishedIsRefusedUntouched) {
  const YearOperation op = CommittedRestore();
  Write(ConversionMarkName("08"), "");  // any file of the year's folder but the books
  const std::string copy = home + "/copied";
  fs::create_directories(copy);
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) fs::copy_file(e.path(), copy + "/" + e.path().filename().string());
  // The working folder there, but a file it names lost.
  YearOperation lost = op;
  lost.names.push_back("budge408.dat");
  ASSERT_TRUE(WriteYearOperation(folder, "08", lost));
  for (const std::string& where : {copy, folder}) {
    const Tree before = TreeOf(where);
    const Outcome opened = FinishOrUndoHalfDoneOperation(where, "08");
    ASSERT_FALSE(opened) << where;
    EXPECT_NE(opened.Text().find("not there"), std::string::npos) << opened.Text();
    EXPECT_NE(opened.Text().find("restore the year from a backup"), std::string::npos) << opened.Text();
    EXPECT_EQ(TreeOf(where), before) << where;
  }
}

// A deletion stopped part-way is finished by whoever opens the year, and
// the year is still not opened: it is gone.
TEST_F(YearOperationTest, AFinishedDeletionRefusesTheOpen) {
  ASSERT_TRUE(
      WriteYearOperation(folder, "08", {K::kDelete, S::kCommit, "2008", "", false, {"acct408.dat", "trans408.dat"},
                                        {}}));
  const Outcome opened = FinishOrUndoHalfDoneOperation(folder, "08");
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.Text().find("Restore it from a backup"), std::string::npos) << opened.Text();
  EXPECT_EQ(TreeOf(folder), (Tree{{"notes.txt", "old notes.txt"}}));
}

// A year's journal is carried out where it lies, as its own state says:
// in its folder, and in a copy of it put in its place while the operation
// waited, whose books it makes whole as it would the folder's. A journal
// names no folder; one of an earlier version that named one with its
// "Folder" line reads the same, that line ignored.
TEST_F(YearOperationTest, AJournalIsCarriedOutWhereItLiesAsItsStateSays) {
  const Tree books = TreeOf(folder);
  const struct {
    const char* what;
    YearOperation op;
    const char* earlierFolderLine;  // as an earlier version wrote it (nullptr: none)
    bool inCopy;
    bool removes;  // the books go
    const char* told;
  } cases[] = {
      {"a deletion at Build, in its folder", {K::kDelete, S::kBuild, "2008", "", false, {"acct408.dat"}, {}}, nullptr,
       false, false, "was stopped part-way; it has been undone"},
      {"a deletion at Commit, in its folder", {K::kDelete, S::kCommit, "2008", "", false, {"acct408.dat", "trans408.dat"}, {}},
       nullptr, false, true, "was stopped part-way; it has been finished"},
      {"a deletion at Build, in a copy", {K::kDelete, S::kBuild, "2008", "", false, {"acct408.dat"}, {}}, nullptr, true,
       false, "was stopped part-way; it has been undone"},
      {"a deletion at Commit, in a copy", {K::kDelete, S::kCommit, "2008", "", false, {"acct408.dat", "trans408.dat"}, {}},
       nullptr, true, true, "was stopped part-way; it has been finished"},
      {"an earlier version's deletion at Commit naming a folder no drive tells, in a copy",
       {K::kDelete, S::kCommit, "2008", "", false, {"acct408.dat", "trans408.dat"}, {}}, "none born=- inode=12", true,
       true, "was stopped part-way; it has been finished"},
      {"an earlier version's deletion at Build naming its folder",
       {K::kDelete, S::kBuild, "2008", "", false, {"acct408.dat"}, {}},
       "uuid=0123456789abcdef0123456789abcdef born=1700000000.123456789 inode=42", false, false,
       "was stopped part-way; it has been undone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : books) Write(name, bytes);
    ASSERT_TRUE(WriteYearOperation(folder, "08", c.op));
    std::string text = Read(YearOperationName("08"));
    EXPECT_EQ(text.find("Folder"), std::string::npos) << "a journal names no folder: " << text;
    if (c.earlierFolderLine) {
      const std::size_t at = text.find("Name = ");
      ASSERT_NE(at, std::string::npos) << text;
      text.insert(at, "Folder = " + std::string(c.earlierFolderLine) + "\r\n");
      Write(YearOperationName("08"), text);
    }
    std::string where = folder;
    if (c.inCopy) {
      where = home + "/copy";
      fs::remove_all(where);
      fs::copy(folder, where, fs::copy_options::recursive);
    }
    std::string told;
    const Outcome opened = FinishOrUndoHalfDoneOperation(where, "08", &told);
    EXPECT_EQ(static_cast<bool>(opened), !c.removes) << opened.Text();
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    EXPECT_EQ(told.find("another folder"), std::string::npos) << told;
    EXPECT_FALSE(fs::exists(YearOperationPath(where, "08")));
    if (c.removes) {
      EXPECT_EQ(TreeOf(where), (Tree{{"notes.txt", "old notes.txt"}}));
    } else {
      EXPECT_EQ(TreeOf(where), books);
    }
  }
}

TEST_F(YearOperationTest, AStoppedRolloverIsUndoneAndACommittedOneFinishedByAnyOpener) {
  const Tree before = TreeOf(folder);
  const auto moveIn = [&](S state) {
    const std::string work = folder + "/.rollover-1.2-3-0";
    fs::create_directories(work);
    // trans408.dat was replaced (kept aside), budge408.dat brought where
    // nothing was, and the moves in began.
    fs::rename(folder + "/trans408.dat", work + "/trans408.dat.old~");
    ASSERT_TRUE(MarkRolloverMovingIn(OwnedFolder::Open(work)));
    Write("trans408.dat", "new");
    Write("budge408.dat", "new");
    ASSERT_TRUE(WriteYearOperation(folder, "08",
                                   {K::kRollover, state, "2008", ".rollover-1.2-3-0", false,
                                    {"trans408.dat", "budge408.dat"}, {}}));
  };
  moveIn(S::kMove);
  std::string told;
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08", &told));
  EXPECT_NE(told.find("undone"), std::string::npos) << told;
  EXPECT_EQ(TreeOf(folder), before);

  moveIn(S::kCommit);
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08", &told));
  EXPECT_NE(told.find("finished"), std::string::npos) << told;
  EXPECT_EQ(Read("trans408.dat"), "new");
  EXPECT_EQ(Read("budge408.dat"), "new");
  EXPECT_FALSE(fs::exists(folder + "/.rollover-1.2-3-0"));
  EXPECT_FALSE(fs::exists(YearOperationPath(folder, "08")));
}

// A rollover's undo writes down in its journal ("Undo") what it puts back
// and what it removes before it changes anything: stopped at any step
// after that, some files put back and their kept copies gone, the next
// opener runs it again from the journal to the same end, never taking a
// file already put back for one the rollover brought.
TEST_F(YearOperationTest, ARolloverUndoStoppedAtAnyStepRunsAgainFromItsJournalToTheSameEnd) {
  const Tree before = TreeOf(folder);
  const std::string work = folder + "/.rollover-1.2-3-0";
  // acct408.dat and trans408.dat were replaced (kept aside), budge408.dat
  // brought where nothing was, and the moves in began.
  const auto moveIn = [&] {
    fs::remove_all(work);
    fs::create_directories(work);
    for (const char* name : {"acct408.dat", "trans408.dat"}) {
      fs::rename(folder + "/" + name, work + "/" + name + ".old~");
      Write(name, "new");
    }
    Write("budge408.dat", "new");
    ASSERT_TRUE(MarkRolloverMovingIn(OwnedFolder::Open(work)));
    ASSERT_TRUE(WriteYearOperation(folder, "08",
                                   {K::kRollover, S::kMove, "2008", ".rollover-1.2-3-0", false,
                                    {"acct408.dat", "trans408.dat", "budge408.dat"}, {}}));
  };
  int atUndo = 0;
  for (int k = 0;; ++k) {
    moveIn();
    const int status =
        StatusStoppedAt(k, [&] { return static_cast<bool>(FinishOrUndoHalfDoneOperation(folder, "08")); });
    if (status != 42) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(TreeOf(folder), before);
      break;
    }
    YearOperation left;
    if (ReadYearOperation(folder, "08", &left) && left.state == S::kUndo) ++atUndo;
    std::string told;
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08", &told)) << k;
    EXPECT_EQ(TreeOf(folder), before) << "stopped at step " << k << "; " << told;
    ASSERT_LT(k, 100);
  }
  // Stopped with its journal at "Undo" before, between and after the files
  // put back.
  EXPECT_GE(atUndo, 3);
}

// An operation begun (its journal written, then its forward move) never
// starts from a journal its reader would refuse, a state it does not
// begin at, or a working folder that is not a real folder of the year's
// own: nothing is written or moved then.
TEST_F(YearOperationTest, ABeginItsReaderWouldRefuseTouchesNothing) {
  const std::string work = folder + "/.rollover-1.2-3-0";
  fs::create_directories(home + "/elsewhere");
  std::ofstream(home + "/elsewhere/trans408.dat", std::ios::binary) << "new";
  fs::create_directory_symlink(home + "/elsewhere", work);
  const Tree before = TreeOf(folder), elsewhere = TreeOf(home + "/elsewhere");
  const struct {
    const char* what;
    YearOperation op;
  } cases[] = {
      {"through a working folder that is a symbolic link",
       {K::kRollover, S::kMove, "2008", ".rollover-1.2-3-0", false, {"trans408.dat"}, {}}},
      {"naming a file not the year's", {K::kDelete, S::kCommit, "2008", "", false, {"notes.txt"}, {}}},
      {"of another year", {K::kConversion, S::kPutBack, "2009", "", false, {}, {}}},
      {"at a later state", {K::kRollover, S::kCommit, "2008", ".rollover-1.2-3-0", false, {"trans408.dat"}, {}}},
      {"at an undo", {K::kRollover, S::kUndo, "2008", ".rollover-1.2-3-0", false, {}, {"trans408.dat"}}},
      {"at the drop", {K::kConversion, S::kDrop, "2008", "", false, {}, {}}},
  };
  for (const auto& c : cases) {
    const Outcome begun = BeginYearOperation(folder, "08", c.op);
    EXPECT_FALSE(begun) << c.what;
    EXPECT_NE(begun.Text().find(folder), std::string::npos) << c.what << ": " << begun.Text();
    EXPECT_EQ(TreeOf(folder), before) << c.what;
    EXPECT_EQ(TreeOf(home + "/elsewhere"), elsewhere) << c.what;
  }
}

// A rollover begun moves its new files in, keeping aside what they replace
// and the replaced books' state; a stop at any step of it leaves what any
// opener undoes to the year as it was.
TEST_F(YearOperationTest, ARolloverBegunMovesInAndAStopAnywhereIsUndoneByAnyOpener) {
  const std::string work = folder + "/.rollover-1.2-3-0";
  Write("post408.jnl", "a change waiting");
  const Tree before = TreeOf(folder);
  const YearOperation op{K::kRollover, S::kMove, "2008", ".rollover-1.2-3-0", false,
                         {"trans408.dat", "budge408.dat"}, {}};
  const auto lay = [&] {
    fs::remove_all(work);
    fs::create_directories(work);
    Write("trans408.dat", "new", work);
    Write("budge408.dat", "new", work);
  };
  lay();
  {
    FailingCalls calls;
    ASSERT_TRUE(BeginYearOperation(folder, "08", op));
    const std::vector<std::string>& log = calls.Log();
    const auto after = [&](const std::string& call, long from) {
      return std::find(log.begin() + from, log.end(), call) - log.begin();
    };
    const long keptAside = after("Rename " + work + "/trans408.dat.old~", 0);
    const long firstIn = after("Rename " + folder + "/trans408.dat", 0);
    const long lastIn = after("Rename " + folder + "/budge408.dat", 0);
    ASSERT_LT(lastIn, static_cast<long>(log.size()));
    // The kept copy's name and the moving-in mark are on the disk before
    // the first new file takes a year's file's place; both folders are,
    // with every move in, when it is done.
    EXPECT_LT(after("Sync " + work, keptAside), firstIn);
    EXPECT_LT(after("Sync " + folder, lastIn), static_cast<long>(log.size()));
    EXPECT_LT(after("Sync " + work, lastIn), static_cast<long>(log.size()));
  }
  EXPECT_EQ(Read("trans408.dat"), "new");
  EXPECT_EQ(Read("budge408.dat"), "new");
  EXPECT_FALSE(fs::exists(folder + "/post408.jnl"));
  EXPECT_TRUE(fs::exists(work + "/trans408.dat.old~"));
  EXPECT_TRUE(fs::exists(work + "/post408.jnl.old~"));
  EXPECT_TRUE(fs::exists(YearOperationPath(folder, "08")));
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08"));
  EXPECT_EQ(TreeOf(folder), before);
  int stops = 0;
  for (int k = 0;; ++k) {
    lay();
    const int status = StatusStoppedAt(k, [&] { return static_cast<bool>(BeginYearOperation(folder, "08", op)); });
    if (status != 42) {
      EXPECT_EQ(status, 0);
      break;
    }
    ++stops;
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08")) << k;
    // A stop before the journal leaves the working folder to its program
    // folder's start; the year's files are as they were all the same.
    fs::remove_all(work);
    EXPECT_EQ(TreeOf(folder), before) << k;
  }
  EXPECT_GT(stops, 5);
}

TEST_F(YearOperationTest, AConversionStoppedOverTheBooksIsPutBackByAnyOpener) {
  const Tree before = TreeOf(folder);
  ASSERT_TRUE(WriteYearOperation(folder, "08", {K::kConversion, S::kPutBack, "2008", "", false, {}, {}}));
  Write(ConversionMarkName("08"), "");
  ASSERT_TRUE(SetAsideBooks(YearFolder(folder, "08")));
  Write("acct408.dat", "converted half");
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08"));
  EXPECT_EQ(TreeOf(folder), before);
}

// Carrying out a journal removes an earlier version's mark of that very
// operation, never one of another: that one is its program folder's start's.
TEST_F(YearOperationTest, CarryingOutAJournalRemovesAnEarlierVersionsMarkOfTheSameOperationAlone) {
  const struct {
    const char* mark;
    YearOperation op;
    bool goes;
  } cases[] = {
      {"Restore", {K::kDelete, S::kBuild, "2008", "", false, {"acct408.dat"}, {}}, false},
      {"Rollover", {K::kDelete, S::kBuild, "2008", "", false, {"acct408.dat"}, {}}, false},
      {"Restore", {K::kRollover, S::kCommit, "2008", ".rollover-1", false, {"acct408.dat"}, {}}, false},
      {"Rollover", {K::kRollover, S::kCommit, "2008", ".rollover-1", false, {"acct408.dat"}, {}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mark) + " mark, " + YearOperationKindName(c.op.operation) + " journal");
    Write(HalfDoneMarkName("08"), FormatHalfDoneMark({c.mark, "2008", home, "1.2"}));
    if (!c.op.work.empty()) fs::create_directories(folder + "/" + c.op.work);
    ASSERT_TRUE(WriteYearOperation(folder, "08", c.op));
    ASSERT_TRUE(CarryOutYearOperation(folder, "08", c.op));
    EXPECT_FALSE(fs::exists(YearOperationPath(folder, "08")));
    EXPECT_EQ(fs::exists(HalfDoneMarkPath(folder, "08")), !c.goes);
    fs::remove(HalfDoneMarkPath(folder, "08"));
  }
}

TEST_F(YearOperationTest, AJournalThatIsNotWholeWasNeverActedOnAndGoes) {
  const Tree before = TreeOf(folder);
  const std::string whole = kWhole;
  for (std::size_t n = 0; n < whole.size(); ++n) {
    Write(YearOperationName("08"), whole.substr(0, n));
    std::string told;
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08", &told)) << n;
    EXPECT_FALSE(fs::exists(YearOperationPath(folder, "08"))) << n;
    EXPECT_EQ(TreeOf(folder), before) << n;
  }
}

TEST_F(YearOperationTest, AYearThatCannotBeMadeWholeIsRefusedWithTheWayToMakeItWhole) {
  // A committed restore whose working folder is gone with a file the year
  // never had: the year cannot be finished; the words name the restore,
  // which replaces it whole.
  YearOperation op = CommittedRestore();
  op.names.push_back("budge408.dat");
  ASSERT_TRUE(WriteYearOperation(folder, "08", op));
  fs::remove_all(folder + "/" + op.work);
  const Outcome refused = FinishOrUndoHalfDoneOperation(folder, "08");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.Text().find(folder), std::string::npos);
  EXPECT_NE(refused.Text().find("restore the year from a backup"), std::string::npos) << refused.Text();
  // A journal that could not be looked at is never taken for none.
  const std::string loop = home + "/loop";
  fs::create_symlink(loop, loop);
  EXPECT_FALSE(FinishOrUndoHalfDoneOperation(loop, "08"));
  HalfDoneMark mark;
  EXPECT_FALSE(ReadHalfDoneMark(loop, "08", &mark));
}

}  // namespace

namespace {

// What the program never makes under a name of its own files.
enum class Planted { kFolder, kSymbolicLink, kSecondName };

}  // namespace

// Whatever the program did not make under a name the carrying-out of a
// restore, a rollover or a deletion removes (a folder, a symbolic link, a
// second name of another file) never stops the operation, which would stop
// at every try: it stays where it is, is named once as what to move out of
// the year's folder, and the operation goes through.
TEST_F(YearOperationTest, WhatTheProgramDidNotMakeUnderANameItRemovesStaysNamedAndTheOperationGoesThrough) {
  const std::string v = DataFormatMajor(), id = "abcdefgh12345678";
  const std::string names[] = {std::string("integrity.chk"),     "post" + v + "08.jnl", "undo" + v + "08.jnl",
                               HalfDoneMarkName("08"),         YearOperationName("08") + ".abcdef",
                               YearOperationOutcomeName("08", id)};
  const std::string elsewhere = home + "/elsewhere.txt";
  for (const std::string& name : names) {
    for (const Planted planted : {Planted::kFolder, Planted::kSymbolicLink, Planted::kSecondName}) {
      for (const K kind : {K::kRestore, K::kRollover, K::kDelete}) {
        const std::string what = name + " " + std::to_string(static_cast<int>(planted)) + " " +
                                 YearOperationKindName(kind);
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* file : {"acct408.dat", "trans408.dat"}) Write(file, std::string("old ") + file);
        std::ofstream(elsewhere, std::ios::binary) << "another file";
        const std::string path = folder + "/" + name;
        if (planted == Planted::kFolder) fs::create_directories(path + "/inside");
        if (planted == Planted::kSymbolicLink) fs::create_symlink(elsewhere, path);
        if (planted == Planted::kSecondName) fs::create_hard_link(elsewhere, path);
        const fs::file_type plantedType = fs::symlink_status(path).type();
        const std::string shown = ShownWhile([&] {
          if (kind == K::kRestore) {
            fs::create_directories(folder + "/.restore-1.2-3");
            Write("acct408.dat", "restored", folder + "/.restore-1.2-3");
            YearOperation op{K::kRestore, S::kCommit, "2008", ".restore-1.2-3", false, {"acct408.dat"}, {}};
            op.id = id;
            EXPECT_TRUE(BeginYearOperation(folder, "08", op)) << what;
          } else if (kind == K::kRollover) {
            fs::create_directories(folder + "/.rollover-1.2-3-0");
            Write("trans408.dat", "new", folder + "/.rollover-1.2-3-0");
            YearOperation op{K::kRollover, S::kMove, "2008", ".rollover-1.2-3-0", false, {"trans408.dat"}, {}};
            op.id = id;
            EXPECT_TRUE(BeginYearOperation(folder, "08", op)) << what;
            op.state = S::kCommit;
            EXPECT_TRUE(WriteYearOperation(folder, "08", op)) << what;
            EXPECT_TRUE(CarryOutYearOperation(folder, "08", op)) << what;
          } else {
            YearOperation op{K::kDelete, S::kBuild, "2008", "", false, {"acct408.dat", "trans408.dat"}, {}};
            op.id = id;
            EXPECT_TRUE(BeginYearOperation(folder, "08", op)) << what;
            op.state = S::kCommit;
            EXPECT_TRUE(WriteYearOperation(folder, "08", op)) << what;
            EXPECT_TRUE(CarryOutYearOperation(folder, "08", op)) << what;
          }
        });
        EXPECT_FALSE(fs::exists(YearOperationPath(folder, "08"))) << what;
        EXPECT_EQ(Read("acct408.dat"), kind == K::kRestore ? "restored" : kind == K::kDelete ? "" : "old acct408.dat")
            << what;
        if (kind == K::kRollover) {
          EXPECT_EQ(Read("trans408.dat"), "new") << what;
        }
        // The year opens again: nothing under those names refuses it (an
        // earlier version's mark is no operation's to remove but the
        // restore's and the deletion's: the open names it while it stands).
        std::string opened;
        if (kind != K::kDelete) opened = ShownWhile([&] { EXPECT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08")) << what; });
        // The outcome record replaces a link as the name it is (a record
        // is never written through one); everything else stays as it was.
        const bool replaced = name == names[5] && planted != Planted::kFolder;
        if (replaced) {
          EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::regular) << what;
        } else {
          EXPECT_EQ(fs::symlink_status(path).type(), plantedType) << what;
          if (planted == Planted::kFolder) {
            EXPECT_TRUE(fs::exists(path + "/inside")) << what;
          }
          const std::string told = kind == K::kRollover && name == names[3] ? opened : shown;
          EXPECT_NE(told.find(path + " ("), std::string::npos) << what << ": " << told;
          EXPECT_EQ(told.find(path + " ("), told.rfind(path + " (")) << what << ": named once: " << told;
          EXPECT_NE(told.find("Move it out of the year's folder"), std::string::npos) << what << ": " << told;
        }
        std::ifstream in(elsewhere, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another file") << what;
      }
    }
  }
}

// The first journal is written in place: a write of it cut short leaves a
// start of its own text under its own name, never a temporary copy beside
// it that no journal names. A later state replaces it whole.
TEST_F(YearOperationTest, TheFirstJournalIsWrittenInPlaceWithNoTemporaryBesideIt) {
  const YearOperation op{K::kConversion, S::kPutBack, "2008", "", false, {}, {}};
  const std::string journal = YearOperationPath(folder, "08");
  FailingCalls calls;
  calls.FailOn(filecalls::Call::Write, journal, ENOSPC);
  EXPECT_FALSE(WriteYearOperation(folder, "08", op));
  for (const std::string& call : calls.Log()) EXPECT_EQ(call.find(journal + "."), std::string::npos) << call;
  for (const auto& e : fs::directory_iterator(folder))
    EXPECT_NE(e.path().filename().string().rfind(YearOperationName("08") + ".", 0), 0u) << e.path();
  // What the cut left is the journal's own start, under its own name.
  EXPECT_TRUE(fs::exists(journal));
  fs::remove(journal);
  calls.Reset();
  ASSERT_TRUE(WriteYearOperation(folder, "08", op));
  for (const std::string& call : calls.Log()) EXPECT_EQ(call.find(journal + "."), std::string::npos) << call;
}

// A rollover's undo puts back only what its move kept aside, the year's own
// files: a link the working folder holds under a kept name (a year's folder
// copied with links) is never put in a year's file's place; the undo is
// refused, naming it, and nothing it names is touched.
TEST_F(YearOperationTest, TheUndoOfARolloverPutsNoLinkBackInAYearsFilesPlace) {
  const std::string work = folder + "/.rollover-1.2-3-0";
  const std::string outside = home + "/outside.dat";
  for (const bool hard : {false, true}) {
    for (const std::string& kept : {std::string("trans408.dat"), std::string("integrity.chk")}) {
      const std::string what = kept + (hard ? " hard" : " symbolic");
      fs::remove_all(work);
      fs::create_directories(work);
      std::ofstream(outside, std::ios::binary) << "another file";
      fs::remove(folder + "/" + kept);
      if (hard) fs::create_hard_link(outside, work + "/" + kept + ".old~");
      else fs::create_symlink(outside, work + "/" + kept + ".old~");
      ASSERT_TRUE(MarkRolloverMovingIn(OwnedFolder::Open(work)));
      Write("budge408.dat", "new");
      const YearOperation op{K::kRollover, S::kMove, "2008", ".rollover-1.2-3-0", false,
                             {"trans408.dat", "budge408.dat"}, {}};
      ASSERT_TRUE(WriteYearOperation(folder, "08", op));
      const Outcome undone = CarryOutYearOperation(folder, "08", op);
      EXPECT_FALSE(undone) << what;
      EXPECT_NE(undone.Text().find(work + "/" + kept + ".old~ is a symbolic link or a hard link"), std::string::npos)
          << what << ": " << undone.Text();
      EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/" + kept))) << what;
      EXPECT_TRUE(fs::exists(fs::symlink_status(work + "/" + kept + ".old~"))) << what;
      std::ifstream in(outside, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another file") << what;
      fs::remove(YearOperationPath(folder, "08"));
      Write("trans408.dat", "old trans408.dat");
    }
  }
}
