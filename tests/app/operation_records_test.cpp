// A year's folder copied in is input like any file: whatever lies under the
// name of a record a year operation writes there (a symbolic link, a second
// name of another year's books) is replaced, never written through.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "YearTestUtil.h"
#include "common/CommonTestUtil.h"
#include "common/FileUtil.h"
#include "platform/testing/Automation.h"
#include "store/Fixture.h"
#include "store/OperationRecord.h"
#include "store/YearOperation.h"

namespace fs = std::filesystem;

namespace {

class OperationRecordsTest : public testing::Test {
 protected:
  void SetUp() override {
    MakeYearCurrent(fy);
    home = fy.home();
    MakeProgramFiles(home);
    texts = &AnswerEveryBox();
    automation::AlwaysAnswer("Progress", "", IDOK);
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

}  // namespace
