// A year's folder copied in is input like any file: whatever lies under the
// name of a record a year operation writes there (a symbolic link, a second
// name of another year's books) is replaced, never written through.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "YearTestUtil.h"
#include "app/ParkedYearJournals.h"
#include "app/YearJournal.h"
#include "common/CommonTestUtil.h"
#include "common/FileUtil.h"
#include "platform/testing/Automation.h"
#include "store/FailingCalls.h"
#include "Purchase.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/HalfDoneMark.h"
#include "store/OperationRecord.h"
#include "store/YearOperation.h"

namespace fs = std::filesystem;

namespace {

class OperationRecordsTest : public testing::Test {
 protected:
  void SetUp() override {
    texts = &StartYearWithProgramFiles(fy, &home);
  }
  void TearDown() override { FreeYearList(); }

  fixture::FiscalYear fy;
  std::string home;
  std::vector<std::string>* texts = nullptr;
};

// 2009's folder, copied in, holds the journal of a committed rollover with
// its operation's name, and under the name of that operation's outcome
// record a link to 2008's transactions (or to a file outside every year's
// folder). The start carries the journal out; the record it leaves is a
// file of its own, and what the link named stays byte for byte.
TEST_F(OperationRecordsTest, TheStartCarriesOutACopiedInJournalWithoutWritingThroughALinkUnderItsRecordsName) {
  const std::string next = MakeNextYear(home);
  const std::string id = "0123456789abcdef";
  const std::string record = JoinPath(next, YearOperationOutcomeName("09", id));
  const std::string outside = home + "/notes.txt";
  WriteBytes(outside, "the treasurer's notes");
  const struct {
    const char* what;
    std::string target;
    bool hard;
  } cases[] = {
      {"a symbolic link to 2008's transactions", fy.folder() + "/trans408.dat", false},
      {"a hard link of 2008's transactions", fy.folder() + "/trans408.dat", true},
      {"a symbolic link outside every year", outside, false},
      {"a hard link of a file outside every year", outside, true},
  };
  for (const auto& c : cases) {
    CloseDataFiles();
    const std::string before = FileBytes(c.target);
    fs::create_directories(next + "/.rollover-1.2-3-0");
    WriteBytes(YearOperationPath(next, "09"), "Operation = Rollover\r\nState = Commit\r\nYear = 2009\r\nId = " + id +
                                                  "\r\nWork = .rollover-1.2-3-0\r\nEnd = 1\r\n");
    if (c.hard) fs::create_hard_link(c.target, record);
    else fs::create_symlink(c.target, record);
    NextStart();
    EXPECT_FALSE(fs::exists(YearOperationPath(next, "09"))) << c.what << ::testing::PrintToString(*texts);
    EXPECT_FALSE(fs::exists(next + "/.rollover-1.2-3-0")) << c.what;
    EXPECT_EQ(FileBytes(c.target), before) << c.what;
    // The record, while it is there, is a file of its own.
    struct stat st {};
    if (::lstat(record.c_str(), &st) == 0) {
      EXPECT_TRUE(S_ISREG(st.st_mode)) << c.what;
      EXPECT_EQ(st.st_nlink, 1U) << c.what;
    }
    EXPECT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1) << c.what;
    fs::remove(record);
  }
}

// Each record a year operation reads, whole under its name, reads; with
// its look or read failing, or a folder, a link or a second name of a whole
// copy elsewhere under its name, it cannot be read: never none, never read.
TEST_F(OperationRecordsTest, EveryRecordThatCannotBeReadIsNeverTakenForNoneNorRead) {
  const std::string id = "0123456789abcdef", year = fy.folder();
  const std::string programJournal =
      "Id = " + id + "\r\nOperation = Restore\r\nState = Commit\r\nYear = 2008\r\nFolder = " + year + "\r\nEnd = 1\r\n";
  const struct {
    const char* kind;
    std::string path;
    std::string text;
    // 1: read, 0: none, -1: cannot be read.
    std::function<int()> read;
    // Found by a listing of its folder, which tells a folder that cannot
    // be listed on its own: not a read of the record.
    bool listed = false;
  } records[] = {
      {"the program folder's journal", YearJournalPath(home.c_str()), programJournal,
       [&] {
         YearJournal j;
         const Outcome read = ReadYearJournal(home.c_str(), &j);
         return !read ? -1 : j.operation == JournalOperation::kNone ? 0 : 1;
       }},
      {"a journal kept aside", ParkedYearJournalPath(home.c_str(), id), programJournal,
       [&] {
         const std::vector<ParkedYearJournal> parked = ParkedYearJournals(home.c_str());
         return parked.empty() ? 0 : !parked[0].read ? -1 : 1;
       },
       true},
      {"the year's journal", YearOperationPath(year, "08"),
       "Operation = Restore\r\nState = Commit\r\nYear = 2008\r\nWork = .restore-1.2-3\r\nName = acct408.dat\r\n"
       "End = 1\r\n",
       [&] {
         YearOperation op;
         JournalFound found = JournalFound::kNone;
         ReadYearOperation(year, "08", &op, &found);
         return found == JournalFound::kNone ? 0 : found == JournalFound::kWhole ? 1 : -1;
       }},
      {"an earlier version's mark", HalfDoneMarkPath(year, "08"),
       "Operation = Restore\r\nYear = 2008\r\nProgram Folder = /p\r\nTag = 1.2\r\n",
       [&] {
         HalfDoneMark mark;
         const Outcome read = ReadHalfDoneMark(year, "08", &mark);
         return !read ? -1 : mark.operation.empty() ? 0 : 1;
       }},
  };
  const std::string elsewhere = home + "/elsewhere";
  const struct {
    const char* damage;
    std::function<void(const std::string& path, const std::string& text)> make;
    int read;
    bool refusesFolder = false;
  } damages[] = {
      {"whole", [](const std::string& p, const std::string& t) { WriteBytes(p, t); }, 1},
      {"none", [](const std::string&, const std::string&) {}, 0},
      {"a read failing with EIO",
       [](const std::string& p, const std::string& t) {
         WriteBytes(p, t);
         failing_calls::Unreadable(p, EIO, failing_calls::ReadFails::kAtRead);
       },
       -1},
      {"an open failing with EACCES",
       [](const std::string& p, const std::string& t) {
         WriteBytes(p, t);
         failing_calls::Unreadable(p, EACCES, failing_calls::ReadFails::kAtOpen);
       },
       -1},
      {"its folder refused",
       [](const std::string& p, const std::string& t) {
         WriteBytes(p, t);
         failing_calls::RefuseFolder(fs::path(p).parent_path().string(), EACCES);
       },
       -1, true},
      {"a folder", [](const std::string& p, const std::string&) { fs::create_directories(p + "/inside"); }, -1},
      {"a symbolic link to a whole copy",
       [&](const std::string& p, const std::string& t) {
         WriteBytes(elsewhere, t);
         fs::create_symlink(elsewhere, p);
       },
       -1},
      {"a hard link of a whole copy",
       [&](const std::string& p, const std::string& t) {
         WriteBytes(elsewhere, t);
         fs::create_hard_link(elsewhere, p);
       },
       -1},
  };
  CloseDataFiles();
  for (const auto& r : records) {
    for (const auto& d : damages) {
      if (r.listed && d.refusesFolder) continue;
      d.make(r.path, r.text);
      const int read = r.read();
      failing_calls::Unreadable("", 0);
      failing_calls::RefuseFolder("");
      EXPECT_EQ(read, d.read) << r.kind << ", " << d.damage;
      fs::remove_all(r.path);
      fs::remove(elsewhere);
    }
  }
}

// A record file of 2009 that is a second name of 2008's (a hard link):
// the open of 2009 refuses it, naming it, and nothing posted lands in
// 2008's books. Nor does a restore or a rollover ever move such a file in
// from its working folder: nothing is touched.
TEST_F(OperationRecordsTest, ARecordFileWithASecondNameIsNeverOpenedNorMovedIn) {
  const std::string next = MakeNextYear(home);
  const std::string books = fy.folder() + "/trans408.dat", linked = next + "/trans409.dat";
  CloseDataFiles();
  const std::string before = FileBytes(books);
  fs::remove(linked);
  fs::create_hard_link(books, linked);
  texts->clear();
  const int opened = OpenDatabase(next.c_str(), "09", 0);
  if (opened == 1) AddPurchase();
  CloseDataFiles();
  EXPECT_EQ(opened, 0);
  EXPECT_NE(::testing::PrintToString(*texts).find(linked + " is a hard link"), std::string::npos)
      << ::testing::PrintToString(*texts);
  EXPECT_EQ(FileBytes(books), before);
  fs::remove(linked);
  fs::copy_file(books, linked);

  const std::string work = next + "/.restore-1.2-3";
  fs::create_directories(work);
  fs::create_hard_link(fy.folder() + "/acct408.dat", work + "/acct409.dat");
  WriteBytes(YearOperationPath(next, "09"), "Operation = Restore\r\nState = Commit\r\nYear = 2009\r\nWork = "
                                            ".restore-1.2-3\r\nName = acct409.dat\r\nEnd = 1\r\n");
  const file_tree::Tree laid = file_tree::TreeOf(home);
  texts->clear();
  EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 0);
  CloseDataFiles();
  EXPECT_EQ(file_tree::TreeOf(home), laid);
  EXPECT_TRUE(fs::exists(work + "/acct409.dat"));
  EXPECT_NE(::testing::PrintToString(*texts).find("hard link"), std::string::npos) << ::testing::PrintToString(*texts);
  fs::remove_all(work);
  fs::remove(YearOperationPath(next, "09"));

  const std::string rollover = next + "/.rollover-1.2-3-0";
  fs::create_directories(rollover);
  fs::create_hard_link(fy.folder() + "/acct408.dat", rollover + "/acct409.dat");
  const file_tree::Tree ready = file_tree::TreeOf(home);
  EXPECT_FALSE(BeginYearOperation(next, "09", {YearOperationKind::kRollover, YearOperationState::kMove, "2009",
                                               ".rollover-1.2-3-0", false, {"acct409.dat"}, {}}));
  EXPECT_EQ(file_tree::TreeOf(home), ready);
}

}  // namespace
