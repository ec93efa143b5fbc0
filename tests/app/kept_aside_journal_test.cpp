// A journal kept aside to wait for its year (its year's journal could not
// be read): a newer operation on the year takes its place, or its settling
// leaves the year where the list has it now; one that cannot be used is
// never acted on and gets the way out of a journal that cannot be used.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "support/HeldElsewhere.h"
#include "app/Backup.h"
#include "app/FiscalYearDlg.h"
#include "app/ParkedYearJournals.h"
#include "app/YearJournal.h"
#include "app/YearJournalParts.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Question.h"
#include "common/StopPoint.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "support/WrittenApart.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

// A file's bytes, "" when it cannot be read (never an exception).
std::string Bytes(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

// 2008 current, 2009 made by a rollover in fy2009 and backed up; an
// operation on 2009 stopped part-way, then kept aside by a backup of 2008
// while 2009's journal cannot be read.
class KeptAsideJournalTest : public testing::Test {
 protected:
  void SetUp() override {
    texts = &StartYearWithProgramFiles(fy, &home);
    next = home + "/fy2009";
    other = home + "/fy2009b";
    backup08 = home + "/backup08";
    backup09 = home + "/backup09";
    journal = YearJournalPath(home.c_str());
    yearJournal = YearOperationPath(next, "09");
    installed = FileBytes(ConfigFileName);
    ASSERT_NO_FATAL_FAILURE(RollOverAndBackUp2009(next, backup09));
    start = TreeOf(home);
  }
  void TearDown() override {
    failing_calls::Unreadable("", 0);
    failing_calls::RefuseFolder("");
    SetStopPointHook(nullptr);
    WriteBytes(ConfigFileName, installed);
    FreeYearList();
  }
  static void MakeCurrent(const char* year) { MakeCurrentYear(year); }
  std::string All() const { return JoinedBoxTexts(*texts); }
  bool Told(const std::string& words) const { return All().find(words) != std::string::npos; }
  std::string Listed(const char* year = "2009") const {
    const FiscalYearNode* node = FindYearNode(year, 0, &YearList);
    return node ? node->folder : "";
  }

  // The operation stopped where `stops` says, from the start's tree, 2008
  // open; then 2009's journal unreadable and a backup of 2008, which keeps
  // the program folder's journal aside.
  // `folderRefused`: 2009's folder cannot be read at all, rather than its
  // journal alone.
  void KeptAsideBy(const std::function<bool(const std::string&)>& stops, const std::function<void()>& run,
                   bool folderRefused = false) {
    file_tree::LayTree(home, start);
    NextStart();
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    ASSERT_TRUE(StoppedWhere(stops, run));
    ASSERT_TRUE(fs::exists(journal));
    // The configuration as the stopped run left it, read again.
    CloseDataFiles();
    FreeYearList();
    ASSERT_EQ(ReadWriteConfig(0), 1);
    if (folderRefused) {
      failing_calls::RefuseFolder(next);
    } else {
      failing_calls::Unreadable(yearJournal, EIO);
    }
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    BackupData(backup08.c_str());
    CloseDataFiles();
    fs::remove_all(backup08);
    ASSERT_FALSE(fs::exists(journal)) << All();
    ASSERT_EQ(ParkedYearJournals(home.c_str()).size(), 1u) << All();
  }
  // Books made in 2009's folder `folder` since: its first account's opening
  // balance moved on by 777 from what a rollover gives it.
  static long long Balance(const std::string& folder) {
    if (OpenDatabase(folder.c_str(), "09", 0) != 1) return -1;
    AccountRecord account;
    const long long balance = ReadRecord(AcctFile, account, 0) == 1 ? account.openingBalance : -1;
    CloseDataFiles();
    return balance;
  }
  static void PostInto(const std::string& folder) {
    ASSERT_EQ(OpenDatabase(folder.c_str(), "09", 0), 1);
    AccountRecord account;
    ASSERT_EQ(ReadRecord(AcctFile, account, 0), 1);
    account.openingBalance += 777;
    ASSERT_TRUE(WriteRecord(Apart(), AcctFile, account, 0));
    CloseDataFiles();
  }

  struct Kind {
    const char* what;
    std::function<bool(const std::string&)> stops;
    std::function<void()> run;
  };
  std::vector<Kind> Kinds() const {
    const std::string config = ConfigFileName;
    return {
        {"a rollover at \"Commit\"", Past({config}),
         [this] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }},
        {"a restore at \"Commit\"", Past({yearJournal, journal}),
         [this] { RestoreData(next.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES); }},
        {"a deletion at \"Commit\"", Past({config, yearJournal}, 1),
         [] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); }},
    };
  }

  fixture::FiscalYear fy;
  std::string home, next, other, backup08, backup09, journal, yearJournal, installed;
  std::vector<std::string>* texts = nullptr;
  Tree start;
};

// The treasurer rolls 2008 over into another folder while the journal
// waits aside, its year's part still unreadable, and posts there: the
// journal keeps waiting, told; once 2009's folder can be read again, the
// start settles it there and leaves 2009 listed where those books are.
TEST_F(KeptAsideJournalTest, ARolloverIntoItsYearLeavesItWaitingAndItsBooksStayListed) {
  for (const Kind& kind : Kinds())
    for (const bool folderRefused : {false, true}) {
      SCOPED_TRACE(std::string(kind.what) + (folderRefused ? ", its folder cannot be read" : ", its journal's read fails"));
      ASSERT_NO_FATAL_FAILURE(KeptAsideBy(kind.stops, kind.run, folderRefused));
      ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
      texts->clear();
      ASSERT_EQ(DoRollover(other.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1) << All();
      CloseDataFiles();
      EXPECT_EQ(ParkedYearJournals(home.c_str()).size(), 1u) << All();
      EXPECT_TRUE(Told("kept aside, still waits for " + next)) << All();
      const long long made = Balance(other);
      ASSERT_NO_FATAL_FAILURE(PostInto(other));
      failing_calls::Unreadable("", 0);
      failing_calls::RefuseFolder("");
      texts->clear();
      NextStart();
      EXPECT_EQ(Listed(), other) << All();
      EXPECT_STREQ(CurrentFiscalYear, "2009");
      EXPECT_EQ(Balance(other), made + 777);
      EXPECT_FALSE(fs::exists(journal)) << All();
      EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty()) << All();
      EXPECT_TRUE(Told("listed in " + other)) << All();
      fs::remove_all(other);
    }
}

// The list's entry for 2009 made since in another folder by other means
// than an operation that takes the journal's place: the settling leaves
// it there, finishes what its year's journal says in its own folder, and
// says where each lies. A deletion kept aside had taken effect, and says
// so.
TEST_F(KeptAsideJournalTest, ItsSettlingNeverMovesAnEntryMadeSince) {
  const struct {
    const char* told;
    bool booksLeft;  // in fy2009 after the settling
  } wants[] = {{"it had taken effect in ", true},
               {"it had taken effect in ", true},
               {"it had taken effect and has been finished: its books in ", false}};
  const std::vector<Kind> kinds = Kinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(kinds[i].what);
    ASSERT_NO_FATAL_FAILURE(KeptAsideBy(kinds[i].stops, kinds[i].run));
    // 2009 listed in fy2009b since, its books a copy of the backup's.
    fs::create_directories(other);
    for (const auto& e : fs::directory_iterator(backup09))
      if (e.path().extension() == ".dat") fs::copy_file(e.path(), other + "/" + e.path().filename().string());
    FiscalYearNode* node = FindYearNode("2009", 1, &YearList);
    std::snprintf(node->folder, sizeof node->folder, "%s", other.c_str());
    ASSERT_EQ(ReadWriteConfig(1), 1);
    ASSERT_NO_FATAL_FAILURE(PostInto(other));
    const long long posted = Balance(other);
    failing_calls::Unreadable("", 0);
    texts->clear();
    NextStart();
    EXPECT_EQ(Listed(), other) << All();
    EXPECT_EQ(Balance(other), posted);
    EXPECT_STREQ(CurrentFiscalYear, "2008") << All();
    EXPECT_TRUE(Told(wants[i].told)) << All();
    EXPECT_TRUE(Told("listed in " + other)) << All();
    EXPECT_FALSE(Told("the year is kept")) << All();
    EXPECT_EQ(!RecordFilesIn(next, "09").empty(), wants[i].booksLeft) << All();
    EXPECT_FALSE(fs::exists(yearJournal)) << All();
    EXPECT_FALSE(fs::exists(journal)) << All();
    EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty()) << All();
    fs::remove_all(other);
  }
}

// The same settling stopped at any step: the next start settles it to the
// same end, and 2009's entry made since is never moved.
TEST_F(KeptAsideJournalTest, ItsSettlingIsStopSafe) {
  for (const Kind& kind : Kinds()) {
    int stops = 0;
    for (int k = 0;; ++k) {
      SCOPED_TRACE(std::string(kind.what) + ", the start stopped at " + std::to_string(k));
      ASSERT_NO_FATAL_FAILURE(KeptAsideBy(kind.stops, kind.run));
      fs::create_directories(other);
      for (const auto& e : fs::directory_iterator(backup09))
        if (e.path().extension() == ".dat") fs::copy_file(e.path(), other + "/" + e.path().filename().string());
      std::snprintf(FindYearNode("2009", 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s", other.c_str());
      ASSERT_EQ(ReadWriteConfig(1), 1);
      failing_calls::Unreadable("", 0);
      const bool stopped = StoppedWhere(AtPoint(k), [] { NextStart(); });
      texts->clear();
      NextStart();
      EXPECT_EQ(Listed(), other) << All();
      EXPECT_STREQ(CurrentFiscalYear, "2008") << All();
      EXPECT_FALSE(fs::exists(journal)) << All();
      EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty()) << All();
      EXPECT_FALSE(fs::exists(yearJournal)) << All();
      EXPECT_GE(Balance(other), 0);
      fs::remove_all(other);
      if (!stopped) break;
      ++stops;
    }
    EXPECT_GT(stops, 0);
  }
}

// The ways a journal kept aside can be found damaged.
struct Damage {
  const char* what;
  std::function<void(const std::string& path, const std::string& home)> make;
  bool yearGiven;  // a line of it still gives its year
};

std::vector<Damage> Damages() {
  const auto text = [](const std::string& path) { return FileBytes(path); };
  return {
      {"garbage", [](const std::string& p, const std::string&) { WriteBytes(p, std::string("\x93\xff\x01Op\x7f\xfe", 7)); },
       false},
      {"cut", [text](const std::string& p, const std::string&) { const std::string t = text(p); WriteBytes(p, t.substr(0, t.size() / 2 + 3)); },
       true},
      {"empty", [](const std::string& p, const std::string&) { WriteBytes(p, ""); }, false},
      {"another operation's name in it",
       [text](const std::string& p, const std::string&) {
         std::string t = text(p);
         t.replace(t.find('=') + 2, 16, "0123456789abcdef");
         WriteBytes(p, t);
       },
       true},
      {"its read fails",
       [](const std::string& p, const std::string&) {
         failing_calls::Unreadable(fs::path(p).filename().string(), EIO, failing_calls::ReadFails::kAtRead);
       },
       false},
      {"its open is refused",
       [](const std::string& p, const std::string&) { failing_calls::Unreadable(fs::path(p).filename().string(), EACCES); },
       false},
      {"a folder under its name",
       [](const std::string& p, const std::string&) {
         fs::remove(p);
         fs::create_directory(p);
       },
       false},
      {"a symbolic link to it",
       [](const std::string& p, const std::string& home) {
         fs::rename(p, home + "/elsewhere.txt");
         fs::create_symlink(home + "/elsewhere.txt", p);
       },
       false},
      {"a second name of it", [](const std::string& p, const std::string& home) { fs::create_hard_link(p, home + "/second.txt"); },
       false},
  };
}

class UnusableKeptAsideTest : public KeptAsideJournalTest {
 protected:
  void TearDown() override {
    automation::ClearResponder();
    KeptAsideJournalTest::TearDown();
  }
  // A rollover at "Commit" kept aside (acted on, it would make 2009
  // current), 2009's journal readable again, then the journal kept aside
  // damaged as `damage` says. Answers the kept-aside journal's path.
  std::string Damaged(const Damage& damage) {
    KeptAsideBy(Kinds()[0].stops, Kinds()[0].run);
    const std::vector<ParkedYearJournal> parked = ParkedYearJournals(home.c_str());
    if (parked.size() != 1) return std::string();
    id = parked[0].journal.id;
    // This program folder's tag, from the rollover's working folder.
    const std::string work = fs::path(parked[0].journal.work).filename().string();
    tag = work.substr(std::strlen(".rollover-"), work.find("-" + id) - std::strlen(".rollover-"));
    failing_calls::Unreadable("", 0);
    damage.make(parked[0].path, home);
    return parked[0].path;
  }
  void Answer(int question) {
    texts->clear();
    automation::SetResponder([this, question](const automation::ModalInfo& info) {
      texts->push_back(info.text);
      return info.caption == "Question" ? question : IDOK;
    });
    automation::AlwaysAnswer("Progress", "", IDOK);
  }
  std::string id, tag;
};

// Never acted on, whatever the damage: the start says what cannot be used
// and offers the way out; on No it stays as it is, asked again; on Yes it
// is set aside for good and asked no more. Meanwhile the start's tidy
// keeps only what its operation's name still names.
TEST_F(UnusableKeptAsideTest, NeverActedOnAndGivenTheWayOut) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.what);
    const std::string parked = Damaged(damage);
    ASSERT_FALSE(parked.empty()) << All();
    const std::string own = fy.folder() + "/.restore-" + tag + "-" + id, stray = fy.folder() + "/.restore-" + tag +
                                                                                "-zzzzzzzzzzzzzzzz";
    fs::create_directories(own);
    fs::create_directories(stray);
    WriteBytes(fy.folder() + "/acct408.dat.part~", "left");
    const fs::file_type kind = fs::symlink_status(parked).type();
    const std::string bytes = Bytes(parked);
    Answer(ANSWER_NO);
    NextStart();
    EXPECT_TRUE(Told(parked + " of a year operation that was stopped part-way")) << All();
    EXPECT_TRUE(Told("stays")) << All();
    EXPECT_STREQ(CurrentFiscalYear, "2008") << All();
    EXPECT_EQ(Listed(), next);
    EXPECT_EQ(fs::symlink_status(parked).type(), kind);
    EXPECT_EQ(Bytes(parked), bytes);
    EXPECT_TRUE(fs::exists(own)) << "named by the journal's name";
    EXPECT_FALSE(fs::exists(stray)) << "the tidy is not switched off";
    EXPECT_FALSE(fs::exists(fy.folder() + "/acct408.dat.part~"));
    Answer(ANSWER_YES);
    NextStart();
    EXPECT_FALSE(fs::exists(fs::symlink_status(parked))) << All();
    EXPECT_TRUE(fs::exists(fs::symlink_status(parked + ".unreadable"))) << All();
    EXPECT_TRUE(fs::exists(fy.folder() + "/integrity.chk"));
    EXPECT_TRUE(fs::exists(own)) << "still named by the journal set aside";
    EXPECT_STREQ(CurrentFiscalYear, "2008") << All();
    Answer(ANSWER_YES);
    NextStart();
    EXPECT_FALSE(Told(parked)) << All();
    failing_calls::Unreadable("", 0);
    fs::remove_all(own);
    for (const char* left : {"/elsewhere.txt", "/second.txt"}) fs::remove(home + left);
  }
}

// A restore or a deletion of the year it still gives takes its place.
TEST_F(UnusableKeptAsideTest, ARestoreOrADeletionOfItsYearTakesItsPlace) {
  const struct {
    const char* what;
    std::function<void()> run;
  } ops[] = {
      {"a restore", [this] { RestoreData(next.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES); }},
      {"a deletion", [] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); }},
  };
  for (const auto& op : ops)
    for (const Damage& damage : Damages()) {
      if (!damage.yearGiven) continue;
      SCOPED_TRACE(std::string(op.what) + ", " + damage.what);
      const std::string parked = Damaged(damage);
      ASSERT_FALSE(parked.empty()) << All();
      const std::string bytes = FileBytes(parked);
      Answer(ANSWER_NO);
      NextStart();
      ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
      Answer(ANSWER_YES);
      op.run();
      CloseDataFiles();
      EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty()) << All();
      EXPECT_EQ(FileBytes(parked + ".unreadable"), bytes);
      Answer(ANSWER_YES);
      NextStart();
      EXPECT_FALSE(Told(parked)) << All();
      EXPECT_STREQ(CurrentFiscalYear, "2008") << All();
    }
}

// Stopped at any step of the way out, the next start asks again, or it was
// set aside whole: the journal's bytes lie under one of the two names.
TEST_F(UnusableKeptAsideTest, TheWayOutIsStopSafe) {
  const Damage cut = Damages()[1];
  int stops = 0;
  for (int k = 0;; ++k) {
    SCOPED_TRACE("stopped at " + std::to_string(k));
    const std::string parked = Damaged(cut);
    ASSERT_FALSE(parked.empty()) << All();
    const std::string bytes = FileBytes(parked);
    Answer(ANSWER_YES);
    const bool stopped = StoppedWhere(AtPoint(k), [] { NextStart(); });
    EXPECT_EQ(fs::exists(parked) ? FileBytes(parked) : FileBytes(parked + ".unreadable"), bytes);
    Answer(ANSWER_YES);
    NextStart();
    EXPECT_FALSE(fs::exists(parked)) << All();
    EXPECT_EQ(FileBytes(parked + ".unreadable"), bytes);
    EXPECT_STREQ(CurrentFiscalYear, "2008") << All();
    if (!stopped) break;
    ++stops;
  }
  EXPECT_GT(stops, 0);
}

// A rollover into the year stopped at any step while a journal of the year
// waits aside: once the year's journal can be read, the start leaves the
// year listed where its books open, and nothing waits.
TEST_F(KeptAsideJournalTest, ARolloverTakingItsPlaceIsStopSafe) {
  int stops = 0;
  for (int k = 0;; ++k) {
    SCOPED_TRACE("stopped at " + std::to_string(k));
    ASSERT_NO_FATAL_FAILURE(KeptAsideBy(Kinds()[0].stops, Kinds()[0].run));
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    const bool stopped =
        StoppedWhere(AtPoint(k), [this] { DoRollover(other.c_str(), "Jan", 2009, 2009, 1, 0, 0); });
    CloseDataFiles();
    failing_calls::Unreadable("", 0);
    texts->clear();
    NextStart();
    NextStart();
    EXPECT_FALSE(fs::exists(journal)) << All();
    EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty()) << All();
    const std::string listed = Listed();
    ASSERT_FALSE(listed.empty()) << All();
    EXPECT_GE(Balance(listed), 0) << listed << "\n" << All();
    // Listed in the rollover's folder only once it took effect, as current.
    if (listed == other) {
      EXPECT_STREQ(CurrentFiscalYear, "2009") << All();
    }
    fs::remove_all(other);
    if (!stopped) break;
    ++stops;
  }
  EXPECT_GT(stops, 0);
}

// The operation on 2009 since the journal was kept aside, told to it
// whatever the list's entry says now: a rollover into another folder, then
// the entry and the current year set back as they were when it was kept
// aside. Its settling leaves both as the treasurer left them.
TEST_F(KeptAsideJournalTest, AnEntryChangedAndChangedBackIsStillAnOperationSince) {
  ASSERT_NO_FATAL_FAILURE(KeptAsideBy(Kinds()[0].stops, Kinds()[0].run));
  const YearJournal kept = ParkedYearJournals(home.c_str())[0].journal;
  ASSERT_EQ(kept.current, "2008");
  ASSERT_FALSE(kept.overtaken);
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  ASSERT_EQ(DoRollover(other.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1) << All();
  CloseDataFiles();
  ASSERT_EQ(ParkedYearJournals(home.c_str()).size(), 1u);
  EXPECT_TRUE(ParkedYearJournals(home.c_str())[0].journal.overtaken);
  // Back as it was: listed where it was (or not at all), 2008 current.
  if (kept.listed.empty()) {
    RemoveYearNode("2009");
  } else {
    std::snprintf(FindYearNode("2009", 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s",
                  kept.listed.c_str());
  }
  MakeCurrent("2008");
  failing_calls::Unreadable("", 0);
  texts->clear();
  NextStart();
  EXPECT_STREQ(CurrentFiscalYear, "2008") << All();
  EXPECT_EQ(Listed(), kept.listed) << All();
  EXPECT_FALSE(Told("it had taken effect and has been finished: fiscal year 2009 is the current year")) << All();
  EXPECT_FALSE(fs::exists(journal)) << All();
  EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty()) << All();
  fs::remove_all(other);
}

// Its year's folder held by another copy of the program when a rollover
// into the year elsewhere takes its place: nothing there is looked at or
// acted on; it keeps waiting, told, and learns of that rollover, whose
// entry its settling leaves once the folder is let go.
TEST_F(KeptAsideJournalTest, ItsFolderHeldElsewhereIsNeverActedOnByTheOperationTakingItsPlace) {
  ASSERT_NO_FATAL_FAILURE(KeptAsideBy(Kinds()[0].stops, Kinds()[0].run));
  failing_calls::Unreadable("", 0);
  const Tree before = TreeOf(next);
  {
    HeldElsewhere held(next);
    ASSERT_TRUE(held.Held());
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    texts->clear();
    ASSERT_EQ(DoRollover(other.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1) << All();
    CloseDataFiles();
    EXPECT_TRUE(Told("still waits for " + next)) << All();
    const std::vector<ParkedYearJournal> parked = ParkedYearJournals(home.c_str());
    ASSERT_EQ(parked.size(), 1u) << All();
    EXPECT_TRUE(parked[0].journal.overtaken);
    EXPECT_TRUE(TreeOf(next) == before);
  }
  texts->clear();
  NextStart();
  EXPECT_EQ(Listed(), other) << All();
  EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty()) << All();
  EXPECT_FALSE(fs::exists(journal)) << All();
  fs::remove_all(other);
}

// Whether a kept-aside journal's settling takes the list's entry for one
// made since: from the entry of its time ("Listed"), its own folder, the
// entry now, and whether an operation on the year began since; read back
// from the journal's own text as the start reads it.
TEST(KeptAsideJournalListedTest, AnEntryMadeSinceIsToldFromTheJournalsOwnLines) {
  const struct {
    const char* listed;  // when it was kept aside
    const char* now;     // "" not listed
    bool overtaken;
    bool since;
  } rows[] = {
      {"", "", false, false},
      {"", "/y/fy2009", false, false},  // its own folder
      {"", "/y/other", false, true},
      {"/y/old", "/y/old", false, false},
      {"/y/old", "", false, true},
      {"/y/old", "/y/fy2009", false, false},
      {"/y/old", "/y/other", false, true},
      {"/y/old", "/y/old", true, true},  // changed and changed back
      {"", "", true, true},
      {"", "/y/fy2009", true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("listed \"") + row.listed + "\", now \"" + row.now + "\"" +
                 (row.overtaken ? ", overtaken" : ""));
    FreeYearList();
    if (*row.now) std::snprintf(FindYearNode("2009", 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s", row.now);
    YearJournal j;
    j.operation = JournalOperation::kRollover;
    j.state = JournalState::kMove;
    j.year = "2009";
    j.folder = "/y/fy2009";
    j.work = "/y/fy2009/.rollover-1-" + j.id;
    j.current = "2008";
    j.listed = row.listed;
    j.keptOrder = 7;
    j.overtaken = row.overtaken;
    YearJournal read;
    ASSERT_TRUE(ParseYearJournal(yearjournal::YearJournalText(j), &read));
    EXPECT_EQ(read.listed, j.listed);
    EXPECT_EQ(read.keptOrder, 7u);
    std::string where;
    EXPECT_EQ(ListedElsewhereSince(read, &where), row.since);
    EXPECT_EQ(where, row.now);
  }
  FreeYearList();
}

// Journals kept aside for one year settle in the order they were kept
// aside, whatever their names: each is kept aside after those already
// there, and the list gives them in that order, the same every time.
TEST_F(KeptAsideJournalTest, JournalsKeptAsideComeInTheOrderTheyWereKeptAside) {
  for (const bool firstNamedLast : {false, true}) {
    SCOPED_TRACE(firstNamedLast ? "the first kept aside named last" : "the first kept aside named first");
    for (const ParkedYearJournal& p : ParkedYearJournals(home.c_str())) fs::remove(p.path);
    std::vector<std::string> ids = {"aaaaaaaaaaaaaaaa", "zzzzzzzzzzzzzzzz"};
    if (firstNamedLast) std::swap(ids[0], ids[1]);
    for (const std::string& id : ids) {
      YearJournal j;
      j.id = id;
      j.operation = JournalOperation::kDelete;
      j.state = JournalState::kMove;
      j.year = "2009";
      j.folder = next;
      ASSERT_TRUE(WriteYearJournal(OwnedFolder::Open(home), j));
      ASSERT_TRUE(ParkYearJournal(OwnedFolder::Open(home), j));
    }
    for (int again = 0; again < 2; ++again) {
      const std::vector<ParkedYearJournal> parked = ParkedYearJournals(home.c_str());
      ASSERT_EQ(parked.size(), 2u);
      EXPECT_EQ(parked[0].journal.id, ids[0]);
      EXPECT_EQ(parked[1].journal.id, ids[1]);
      EXPECT_LT(parked[0].journal.keptOrder, parked[1].journal.keptOrder);
    }
  }
  for (const ParkedYearJournal& p : ParkedYearJournals(home.c_str())) fs::remove(p.path);
}

}  // namespace
