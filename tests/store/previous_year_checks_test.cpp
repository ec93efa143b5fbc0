// The first check of an account in a year rolled over from another follows
// its last check in that year, when the loaded year has none: read from the
// year before's transaction file, never written, once for the run until a
// year opens, and not at all while those books are held by another program,
// unfinished or damaged (the proposal then starts at 1, with no box).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BoxesShown.h"
#include "FileTree.h"
#include "common/ConfigFile.h"
#include "store/Fixture.h"
#include "store/HalfDoneMark.h"
#include "store/PostingJournal.h"
#include "store/PreviousYearChecks.h"
#include "store/RecIO.h"
#include "store/TransQueries.h"
#include "store/YearFiles.h"
#include "support/HeldElsewhere.h"

namespace {

namespace fs = std::filesystem;

struct Check {
  LONG account;
  const char* number;
  const char* date;
  char status = kStatusLive;
};

// The fixture's 2008 is the loaded year: its checking account 101 holds the
// checks 1001 and 1002, petty cash (1) none. 2007 lies in its own folder.
class PreviousYearChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = fy.home() + "/fy2007";
    fs::create_directories(previous);
    FreeYearList();
    for (const auto& [year, folder] : {std::pair<const char*, std::string>{"2008", fy.folder()}, {"2007", previous}})
      std::snprintf(FindYearNode(year, 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s", folder.c_str());
    SortYearList();
    ForgetPreviousYearChecks();
  }
  void TearDown() override { FreeYearList(); }

  static std::string TransFileOf(const std::string& folder, const char* yy) {
    return folder + "/" + YearFileName(*YearFileOfPath(TransPath), yy);
  }
  static void WriteChecks(const std::string& folder, const char* yy, const std::vector<Check>& checks) {
    std::string bytes;
    LONG id = 1;
    for (const Check& c : checks) {
      TransactionRecord t;
      t.id = id++;
      t.account = c.account;
      std::snprintf(t.number, sizeof t.number, "%s", c.number);
      std::snprintf(t.date, sizeof t.date, "%s", c.date);
      t.status = c.status;
      t.factor = -1;
      t.amount = 1000;
      BYTE record[kTransactionRecordSize];
      Pack(t, record);
      bytes.append(reinterpret_cast<const char*>(record), sizeof record);
    }
    std::ofstream(TransFileOf(folder, yy), std::ios::binary) << bytes;
  }
  static std::string Next(LONG account) {
    char next[9] = "junk";
    NextCheckNumber(account, 0, next);
    return next;
  }

  fixture::FiscalYear fy;
  std::string previous;
};

TEST_F(PreviousYearChecksTest, TheFirstCheckFollowsTheLastOfTheYearBefore) {
  const std::vector<Check> checks = {{1, "2001", "20071001"}, {1, "2005", "20071215"}};
  const struct {
    const char* name;
    std::vector<Check> before;
    const char* next;  // petty cash's first check in 2008
  } cases[] = {
      {"after the year before's last check", checks, "2006"},
      {"the last in date order, not the highest", {{1, "2005", "20070301"}, {1, "1999", "20071201"}}, "2000"},
      {"on the same day the higher number", {{1, "2006", "20071201"}, {1, "2005", "20071201"}}, "2007"},
      {"a deposit, a transfer, a row without a number, a deleted check and another account's checks count for "
       "nothing",
       {{1, "2001", "20070101"},
        {1, "DEP9", "20071201"},
        {1, "T1", "20071202"},
        {1, "", "20071203"},
        {1, "3000", "20071204", kStatusDeleted},
        {520, "4000", "20071205"}},
       "2002"},
      {"a check written with leading zeros", {{1, "0099", "20071201"}}, "100"},
      {"past the numbers of checks entered later with earlier dates, as the year itself goes on",
       {{1, "0100", "20071213"},
        {1, "2003", "20071213"},
        {1, "2004", "20071213"},
        {1, "2005", "20071010"},
        {1, "0002006", "20071125"},
        {1, "2007", "20070105"}},
       "2008"},
      {"no check of the account in either year", {{520, "4000", "20071205"}}, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteChecks(previous, "07", c.before);
    ForgetPreviousYearChecks();
    const file_tree::Tree untouched = file_tree::TreeOf(previous);
    std::string first, own;
    EXPECT_EQ(ShownWhile([&] {
                first = Next(1);
                own = Next(101);
              }),
              "");
    EXPECT_EQ(first, c.next);
    EXPECT_EQ(own, "1003") << "the loaded year's own checks come first";
    EXPECT_TRUE(file_tree::Differing(untouched, file_tree::TreeOf(previous)).empty());
  }
}

// Books that cannot be read now, or should not be, give no answer and no
// box: the proposal starts at 1 as for an account without a check.
TEST_F(PreviousYearChecksTest, BooksNotToBeReadNowProposeAsWithoutACheck) {
  const std::string trans = TransFileOf(previous, "07");
  const struct {
    const char* name;
    std::function<void()> spoil;
  } cases[] = {
      {"the year before's folder gone", [&] { fs::remove_all(previous); }},
      {"its transaction file gone", [&] { fs::remove(trans); }},
      {"its transaction file a folder", [&] { fs::remove(trans), fs::create_directory(trans); }},
      {"its transaction file cut inside a record", [&] { fs::resize_file(trans, fs::file_size(trans) - 7); }},
      {"a change of its books not finished",
       [&] { std::ofstream(previous + "/" + PostingJournalFileName("07")) << "partial"; }},
      {"a year operation left half-done there",
       [&] { ASSERT_TRUE(WriteHalfDoneMark(previous, "07", {"Restore", "2007", fy.home(), "tag"})); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(previous);
    fs::create_directories(previous);
    WriteChecks(previous, "07", {{1, "2005", "20071215"}, {1, "2004", "20071201"}});
    c.spoil();
    ForgetPreviousYearChecks();
    const file_tree::Tree untouched = file_tree::TreeOf(previous);
    std::string first;
    EXPECT_EQ(ShownWhile([&] { first = Next(1); }), "");
    EXPECT_EQ(first, "1");
    EXPECT_TRUE(file_tree::Differing(untouched, file_tree::TreeOf(previous)).empty());
  }
}

// The year before is read once and its answer kept until a year opens; one
// another program holds is looked at again once it lets go; the year before
// is the latest the configuration names below the loaded one.
TEST_F(PreviousYearChecksTest, TheYearBeforeIsReadOnceUntilAYearOpens) {
  {
    WriteChecks(previous, "07", {{1, "2005", "20071215"}});
    const HeldElsewhere other(previous);
    ASSERT_TRUE(other.Held());
    EXPECT_EQ(Next(1), "1") << "held by another program";
  }
  EXPECT_EQ(Next(1), "2006") << "let go";
  WriteChecks(previous, "07", {{1, "7005", "20071215"}});
  EXPECT_EQ(Next(1), "2006") << "kept for the run";
  ASSERT_EQ(fy.Reopen(), 1);
  EXPECT_EQ(Next(1), "7006") << "read again once a year opened";

  const std::string older = fy.home() + "/fy2006", later = fy.home() + "/fy2009";
  fs::create_directories(older);
  fs::create_directories(later);
  WriteChecks(older, "06", {{1, "9005", "20061215"}});
  WriteChecks(later, "09", {{1, "8005", "20091215"}});
  std::snprintf(FindYearNode("2006", 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s", older.c_str());
  std::snprintf(FindYearNode("2009", 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s", later.c_str());
  SortYearList();
  ASSERT_EQ(fy.Reopen(), 1);
  EXPECT_EQ(Next(1), "7006") << "2007, not an older or a later year";
  RemoveYearNode("2007");
  EXPECT_EQ(Next(1), "9006") << "the configuration names another year before";
}

}  // namespace
