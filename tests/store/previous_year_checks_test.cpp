// The first check of an account in a year rolled over from another follows
// its last check in that year, when the loaded year has none, and while the
// checkbook runs on across year-ends no proposal or number typed repeats a
// check of any year it runs on through, before or after the loaded one:
// read from those years' transaction files under their locks, never
// written, once for the run until a year opens, and not at all while those
// books are held by another program, unfinished or damaged (the treasurer
// is then told, and the proposal never silently starts again at 1).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BoxesShown.h"
#include "FileTree.h"
#include "common/ConfigFile.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/HalfDoneMark.h"
#include "store/JournalBytes.h"
#include "store/PostingJournal.h"
#include "store/PreviousYearChecks.h"
#include "store/RecIO.h"
#include "store/TransQueries.h"
#include "store/YearFiles.h"
#include "support/HeldElsewhere.h"
#include "support/WrittenApart.h"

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
  void TearDown() override {
    // The year list and the books read beside the loaded one go with the
    // test.
    FreeYearList();
    ForgetPreviousYearChecks();
  }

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
    // A year's books always hold their accounts: none of them with a
    // checkbook decision unless a test keeps one.
    if (!fs::exists(AccountsFileOf(folder, yy))) std::ofstream(AccountsFileOf(folder, yy), std::ios::binary);
  }
  static std::string AccountsFileOf(const std::string& folder, const char* yy) {
    return folder + "/" + YearFileName(kAccountsFile, yy);
  }
  static std::string Next(LONG account) {
    char next[9] = "junk";
    NextCheckNumber(account, 0, next);
    return next;
  }
  // A check of 10.00 for camping from petty cash (1) in the loaded year;
  // its id. The notice that a year made from it does not follow is taken
  // down.
  static LONG PostOwnCheck(const char* number, const char* date) {
    auto d = std::make_unique<TransactionDetail>();
    const LONG id = NextTransId++;
    TransactionRecord& t = fixture::StartTransaction(*d, id, (date[4] - '0') * 10 + date[5] - '1', date, -1, 1000,
                                                     number, "Outfitters");
    t.account = 1;
    d->lines[0].account = 620;
    d->lines[0].amount = 1000;
    d->lines[0].factor = static_cast<int>(SignedAmountByType('A', -1, 620));
    ShownWhile([&] { EXPECT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1) << number; });
    return id;
  }
  // Petty cash's checks posted by a case deleted, and whether its
  // checkbook runs on into the loaded year forgotten with them, as a year
  // that never held a check has it: the next case's first check decides.
  void ForgetOwnChecks() {
    for (LONG id : posted) ShownWhile([&] { EXPECT_EQ(DeleteTransaction(id, 0), 1); });
    posted.clear();
    int pos = -1;
    ASSERT_EQ(FindAcctIndex(1, &pos), 1);
    const int row = AcctTable.byNumber[static_cast<size_t>(pos)];
    AccountRecord pettyCash;
    ASSERT_EQ(ReadRecord(AcctFile, pettyCash, row), 1);
    pettyCash.checkbookYear = pettyCash.checkbookRun = 0;
    ASSERT_TRUE(WriteRecord(Apart(), AcctFile, pettyCash, row));
  }
  // The year before (2007) holds `before`, the year after (2009, listed
  // only when it holds a check) `after`, and petty cash in the loaded
  // year `own`; the ids of `own`'s checks.
  std::vector<LONG> Books(const std::vector<Check>& before, const std::vector<Check>& own,
                          const std::vector<Check>& after) {
    ForgetOwnChecks();
    WriteChecks(previous, "07", before);
    const std::string later = fy.home() + "/fy2009";
    RemoveYearNode("2009");
    if (!after.empty()) {
      fs::create_directories(later);
      WriteChecks(later, "09", after);
      std::snprintf(FindYearNode("2009", 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s", later.c_str());
      SortYearList();
    }
    ForgetPreviousYearChecks();
    for (const Check& c : own) posted.push_back(PostOwnCheck(c.number, c.date));
    return posted;
  }

  std::vector<LONG> posted;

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

// The year before is read as its next open leaves it: a change committed
// to its journal (saved there, its records not yet in their files) is
// part of its books, and its check counts; a journal that open drops (no
// commit mark) or keeps (a record cut short) changes nothing. The journal
// is only read, never written.
TEST_F(PreviousYearChecksTest, AChangeWaitingInTheJournalOfTheYearBeforeIsReadWithItsBooks) {
  TransactionRecord check;
  check.id = 2;
  check.account = 1;
  std::snprintf(check.number, sizeof check.number, "%s", "2010");
  std::snprintf(check.date, sizeof check.date, "%s", "20071220");
  check.factor = -1;
  check.amount = 1000;
  std::vector<unsigned char> record(kTransactionRecordSize);
  Pack(check, record.data());
  const std::string journal = previous + "/" + PostingJournalFileName("07");
  const struct {
    const char* name;
    std::string journal;  // its bytes; empty: none
    const char* next;     // petty cash's first check in 2008
  } cases[] = {
      {"no journal", "", "2006"},
      {"a check committed to it", MakePostingJournal({{"trans407.dat", kTransactionRecordSize, record}}), "2011"},
      {"one without its commit mark", "partial", "2006"},
      {"one whose record is cut short",
       MakePostingJournal({{"trans407.dat", kTransactionRecordSize,
                            std::vector<unsigned char>(record.begin(), record.end() - 1)}}),
       "2006"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(previous);
    fs::create_directories(previous);
    WriteChecks(previous, "07", {{1, "2005", "20071215"}});
    if (!c.journal.empty()) std::ofstream(journal, std::ios::binary) << c.journal;
    ForgetPreviousYearChecks();
    const file_tree::Tree untouched = file_tree::TreeOf(previous);
    std::string first = "junk";
    EXPECT_EQ(ShownWhile([&] { first = Next(1); }), "");
    EXPECT_EQ(first, c.next);
    EXPECT_TRUE(file_tree::Differing(untouched, file_tree::TreeOf(previous)).empty());
  }
}

// Books that cannot be read now, or should not be, are told of, once per
// account's register until a year opens: the first check of a year that
// would follow their last is not proposed at all (not 1, as if that year
// had none), and one that follows the year's own checks is proposed past
// them with a word that it was not checked against that year. Once the
// books can be read, the proposal goes on from them without a reopen.
TEST_F(PreviousYearChecksTest, BooksNotToBeReadNowAreToldOfAndNeverStartTheProposalAgain) {
  const std::string trans = TransFileOf(previous, "07"), accounts = AccountsFileOf(previous, "07");
  const struct {
    const char* name;
    std::function<void()> spoil;
    const char* why;
  } cases[] = {
      {"the year before's folder gone", [&] { fs::remove_all(previous); }, "its transaction file is missing"},
      {"its transaction file gone", [&] { fs::remove(trans); }, "its transaction file is missing"},
      {"its transaction file a folder", [&] { fs::remove(trans), fs::create_directory(trans); },
       "its transaction file is missing or damaged"},
      {"its transaction file cut inside a record", [&] { fs::resize_file(trans, fs::file_size(trans) - 7); },
       "its transaction file is missing or damaged"},
      // Whether a checkbook ran on into the year is its accounts' word:
      // the checks alone are never taken for it.
      {"its accounts file gone", [&] { fs::remove(accounts); }, "its accounts file is missing or damaged"},
      {"its accounts file cut inside a record",
       [&] { std::ofstream(accounts, std::ios::binary) << std::string(kAccountRecordSize - 7, '\0'); },
       "its accounts file is missing or damaged"},
      {"a journal of a change that cannot be read",
       [&] {
         const std::string journal = previous + "/" + PostingJournalFileName("07");
         std::ofstream(journal) << "partial";
         fs::resize_file(journal, kMaxJournalFileBytes + 1);
       },
       "a change of its books was not finished"},
      {"a year operation left half-done there",
       [&] { ASSERT_TRUE(WriteHalfDoneMark(previous, "07", {"Restore", "2007", fy.home(), "tag"})); },
       "a change of its books was not finished"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(previous);
    fs::create_directories(previous);
    WriteChecks(previous, "07", {{1, "2005", "20071215"}, {1, "2004", "20071201"}});
    c.spoil();
    ForgetPreviousYearChecks();
    const file_tree::Tree untouched = file_tree::TreeOf(previous);
    std::string first = "junk", own;
    const std::string told = ShownWhile([&] { first = Next(1); });
    EXPECT_EQ(first, "") << "no first check proposed";
    EXPECT_NE(told.find(std::string("The checks of FY2007 cannot be read now: ") + c.why), std::string::npos) << told;
    EXPECT_NE(told.find("No check number is proposed"), std::string::npos) << told;
    EXPECT_EQ(ShownWhile([&] { first = Next(1); }), "") << "told once";
    EXPECT_EQ(first, "");
    const std::string ownTold = ShownWhile([&] { own = Next(101); });
    EXPECT_EQ(own, "1003") << "past the year's own checks";
    EXPECT_NE(ownTold.find("The check number proposed may be one that year used"), std::string::npos) << ownTold;
    for (const std::string& t : {told, ownTold})
      EXPECT_NE(t.find("A number typed is not checked against that year's checks either"), std::string::npos) << t;
    EXPECT_TRUE(file_tree::Differing(untouched, file_tree::TreeOf(previous)).empty());
  }
  // Mended, the books are read at the next ask.
  fs::remove_all(previous);
  fs::create_directories(previous);
  WriteChecks(previous, "07", {{1, "2005", "20071215"}});
  EXPECT_EQ(Next(1), "2006");
}

// The year before is read once and its answer kept until a year opens; one
// another program holds is looked at again once it lets go; the year before
// is the latest the configuration names below the loaded one.
TEST_F(PreviousYearChecksTest, TheYearBeforeIsReadOnceUntilAYearOpens) {
  {
    WriteChecks(previous, "07", {{1, "2005", "20071215"}});
    const HeldElsewhere other(previous);
    ASSERT_TRUE(other.Held());
    std::string next = "junk";
    EXPECT_NE(ShownWhile([&] { next = Next(1); }).find("another program is using that year"), std::string::npos);
    EXPECT_EQ(next, "") << "held by another program";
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

// A checkbook that runs on across the year-end never proposes a number the
// year beside used on the account: the year before, or the year after for
// a year opened again after its rollover. One that starts again (the later
// year's lowest check at or below the earlier's) keeps each year's numbers
// its own. Petty cash's next checks, each posted before the next is asked.
TEST_F(PreviousYearChecksTest, ProposalsPassTheNumbersOfTheYearBesideWhileTheCheckbookRunsOn) {
  const std::vector<Check> outOfOrder = {{1, "1008", "20070110"}, {1, "1009", "20070115"}, {1, "1011", "20070105"}};
  const std::vector<Check> oneToFive = {
      {1, "1", "20070105"}, {1, "2", "20070110"}, {1, "3", "20070115"}, {1, "4", "20070120"}, {1, "5", "20070125"}};
  const struct {
    const char* name;
    std::vector<Check> before, own, after;
    std::vector<std::string> proposals;
  } cases[] = {
      {"the new year goes on past a check of the year before entered out of date order",
       outOfOrder, {}, {}, {"1010", "1012", "1013"}},
      {"past a check dated early and one written with leading zeros",
       {{1, "2001", "20070705"}, {1, "2009", "20070706"}, {1, "02003", "20070901"}, {1, "2002", "20071201"}},
       {},
       {},
       {"2004", "2005", "2006", "2007", "2008", "2010"}},
      {"the new year's checks entered out of date order, one torn from further on",
       outOfOrder, {{1, "1010", "20080120"}, {1, "1030", "20080103"}}, {}, {"1012", "1013"}},
      {"a treasurer who starts again at 1", oneToFive, {{1, "1", "20080105"}}, {}, {"2", "3", "4"}},
      {"starting again, with a check torn from further on dated first",
       oneToFive, {{1, "1", "20080110"}, {1, "40", "20080102"}}, {}, {"2", "3"}},
      {"the year before opened again after its rollover goes on past the year after's checks",
       {}, {{1, "1008", "20080110"}, {1, "1009", "20080115"}, {1, "1011", "20080105"}},
       {{1, "1010", "20090105"}, {1, "1012", "20090110"}}, {"1013", "1014"}},
      {"opened again, the year after having started again", {}, {{1, "1", "20080105"}, {1, "2", "20080110"}},
       oneToFive, {"3", "4"}},
      {"a year between two that run on", {{1, "1001", "20070105"}, {1, "1005", "20070101"}},
       {{1, "1002", "20080110"}}, {{1, "1003", "20090105"}}, {"1004", "1006"}},
      {"the year before opened again, a check entered there past the new year's",
       {{1, "1001", "20071105"}, {1, "1002", "20071110"}, {1, "1005", "20071230"}},
       {{1, "1003", "20080105"}, {1, "1004", "20080110"}}, {}, {"1006", "1007"}},
      {"the new year's first check proposed after a late check entered in the year before",
       {{1, "1001", "20071105"}, {1, "1004", "20071230"}, {1, "1002", "20071110"}}, {}, {}, {"1005", "1006"}},
      {"opened again, the year after having gone on past a late check of its own",
       {}, {{1, "1001", "20080105"}, {1, "1002", "20080110"}, {1, "1005", "20081230"}},
       {{1, "1003", "20090105"}, {1, "1004", "20090110"}, {1, "1006", "20090112"}}, {"1007", "1008"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Books(c.before, c.own, c.after);
    std::vector<std::string> proposed;
    for (std::size_t i = 0; i < c.proposals.size(); ++i) {
      proposed.push_back(Next(1));
      const std::string date = "200812" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
      posted.push_back(PostOwnCheck(proposed.back().c_str(), date.c_str()));
    }
    EXPECT_EQ(proposed, c.proposals);
  }
}

// A number typed that the year beside used is in use as one of the loaded
// year's, by the same rule: while the checkbook runs on; the answer names
// that year (none: the loaded year's own books hold it). The year's first
// check typed is asked about as though the year ran on, but for 1 against
// the years before it (a year after that goes on from it used 1 all the
// same); once the year holds a check, whether it runs on was decided then,
// and its only check renumbered changes nothing of it.
TEST_F(PreviousYearChecksTest, ANumberTypedThatTheYearBesideUsedIsInUse) {
  const std::vector<Check> outOfOrder = {{1, "1008", "20070110"}, {1, "1009", "20070115"}, {1, "1011", "20070105"}};
  const std::vector<Check> oneToFive = {
      {1, "1", "20070105"}, {1, "2", "20070110"}, {1, "3", "20070115"}, {1, "4", "20070120"}, {1, "5", "20070125"}};
  constexpr const char* kFree = nullptr;
  constexpr const char* kOwn = "";
  const struct {
    const char* name;
    std::vector<Check> before, own, after;
    bool renumbered;  // the number typed for the first of `own`
    std::vector<std::pair<const char*, const char*>> typed;  // where each is used
  } cases[] = {
      {"the new year runs on", outOfOrder, {{1, "1010", "20080105"}}, {}, false,
       {{"1011", "2007"}, {"01011", "2007"}, {"1009", "2007"}, {"1008", "2007"}, {"1010", kOwn}, {"1012", kFree}}},
      {"the new year's first check: any number the year before used is asked about, its lowest too",
       outOfOrder, {}, {}, false, {{"1011", "2007"}, {"1012", kFree}, {"1009", "2007"}, {"1008", "2007"}}},
      {"its only check renumbered", outOfOrder, {{1, "1010", "20080105"}}, {}, true,
       {{"1011", "2007"}, {"1012", kFree}}},
      {"the year's first check: 1 starts again, another number the year before used is a slip", oneToFive, {}, {},
       false, {{"1", kFree}, {"3", "2007"}, {"6", kFree}}},
      {"starting again, the second check", oneToFive, {{1, "1", "20080105"}}, {}, false,
       {{"2", kFree}, {"5", kFree}, {"1", kOwn}}},
      {"checks typed as they clear: the year's first 7, then 3, then 1",
       oneToFive, {{1, "7", "20080105"}}, {}, false, {{"3", "2007"}, {"8", kFree}}},
      {"the year before opened again after its rollover", {},
       {{1, "1008", "20080110"}, {1, "1009", "20080115"}, {1, "1011", "20080105"}},
       {{1, "1010", "20090105"}, {1, "1012", "20090110"}}, false,
       {{"1010", "2009"}, {"1012", "2009"}, {"1013", kFree}}},
      {"opened again, the year after having started again", {}, {{1, "1", "20080105"}, {1, "2", "20080110"}},
       oneToFive, false, {{"3", kFree}, {"5", kFree}}},
      {"opened again before its first check, the year after going on from it at 1", {}, {},
       {{1, "1", "20090105"}, {1, "2", "20090110"}}, false, {{"1", "2009"}, {"2", "2009"}, {"3", kFree}}},
      {"the new year after a late check entered in the year before",
       {{1, "1001", "20071105"}, {1, "1002", "20071110"}, {1, "1005", "20071230"}},
       {{1, "1003", "20080105"}, {1, "1004", "20080110"}}, {}, false,
       {{"1005", "2007"}, {"1002", "2007"}, {"1006", kFree}}},
      {"deposits and transfers are never checks", outOfOrder, {}, {}, false, {{"DEP1", kFree}, {"T1", kFree}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LONG> ids = Books(c.before, c.own, c.after);
    const LONG except = c.renumbered ? ids.front() : -1;
    for (const auto& [number, where] : c.typed) {
      const CheckNumberUse use = CheckNumberInUse(1, number, except);
      EXPECT_EQ(use.used, where != kFree) << number;
      if (where != kFree) {
        EXPECT_EQ(use.year, where) << number;
      }
    }
  }
}

// The checkbook runs on through every year of the chain, both ways, each
// year's lowest check above the one before's: a number torn from further
// on two years back is no more proposed than one of the year beside, and
// the chain ends at a year that started again. A year of the chain that
// cannot be read now is told of. Petty cash's next checks in the loaded
// 2008, each posted before the next is asked, and the numbers typed then.
TEST_F(PreviousYearChecksTest, TheCheckbookRunsOnThroughEveryYearOfItsChain) {
  const struct {
    const char* name;
    std::map<std::string, std::vector<Check>> years;  // beside 2008, by year
    std::vector<Check> own;
    std::vector<std::string> proposals;
    std::vector<std::pair<const char*, const char*>> typed;  // and the year that used each, or none
  } cases[] = {
      {"a number torn from further on two years back",
       {{"2006", {{1, "1001", "20060105"}, {1, "1002", "20060110"}, {1, "1008", "20060115"}}},
        {"2007", {{1, "1003", "20070105"}, {1, "1004", "20070110"}}}},
       {},
       {"1005", "1006", "1007", "1009"},
       {{"1008", "2006"}, {"1002", "2006"}, {"1010", nullptr}}},
      {"two years after, for a year opened again",
       {{"2009", {{1, "1002", "20090105"}}}, {"2010", {{1, "1003", "20100105"}, {1, "1005", "20100110"}}}},
       {{1, "1001", "20080105"}},
       {"1004", "1006"},
       {{"1005", "2010"}}},
      {"a year without a check of the account between",
       {{"2006", {{1, "1001", "20060105"}, {1, "1002", "20060110"}}}, {"2007", {{520, "4000", "20070105"}}}},
       {},
       {"1003"},
       {{"1001", "2006"}}},
      {"the chain ends at a year that started again",
       {{"2006", {{1, "1", "20060105"}, {1, "2", "20060110"}, {1, "3", "20060115"}, {1, "4", "20060120"}}},
        {"2007", {{1, "1", "20070105"}, {1, "2", "20070110"}}}},
       {{1, "3", "20080105"}},
       {"4", "5"},
       {{"2", "2007"}, {"6", nullptr}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetOwnChecks();
    FreeYearList();
    std::snprintf(FindYearNode("2008", 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s",
                  fy.folder().c_str());
    for (const auto& [year, checks] : c.years) {
      const std::string folder = fy.home() + "/chain" + year;
      fs::remove_all(folder);
      fs::create_directories(folder);
      WriteChecks(folder, year.c_str() + 2, checks);
      std::snprintf(FindYearNode(year.c_str(), 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s",
                    folder.c_str());
    }
    SortYearList();
    ForgetPreviousYearChecks();
    for (const Check& own : c.own) posted.push_back(PostOwnCheck(own.number, own.date));
    std::vector<std::string> proposed;
    EXPECT_EQ(ShownWhile([&] {
                for (std::size_t i = 0; i < c.proposals.size(); ++i) {
                  proposed.push_back(Next(1));
                  const std::string date = "200812" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
                  posted.push_back(PostOwnCheck(proposed.back().c_str(), date.c_str()));
                }
              }),
              "");
    EXPECT_EQ(proposed, c.proposals);
    for (const auto& [number, year] : c.typed) {
      const CheckNumberUse use = CheckNumberInUse(1, number, -1);
      EXPECT_EQ(use.used, year != nullptr) << number;
      if (year != nullptr) {
        EXPECT_EQ(use.year, year) << number;
      }
    }
  }

  // 2007 between the loaded year and 2006 held by another program: whether
  // the chain runs on through it is not known, and the treasurer is told.
  const HeldElsewhere other(fy.home() + "/chain2007");
  ASSERT_TRUE(other.Held());
  ForgetPreviousYearChecks();
  std::string next = "junk";
  EXPECT_NE(ShownWhile([&] { next = Next(1); }).find("The checks of FY2007 cannot be read now"), std::string::npos);
  EXPECT_EQ(next, "6") << "past the year's own checks";
}

// A year's first check saved while the year before cannot be read decides
// as it would have with it, once it can be read: the decision waits on that
// check, whatever is entered beside it meanwhile (a book begun again at 1
// goes on with 2 and 1004 as its own, where its checks alone would read as
// running on). 2007 holds 1001 to 1003; petty cash's checks are posted
// while another program holds it, then it lets go: whether 1001 is asked
// about, what is proposed, and the decision the next check saved keeps.
TEST_F(PreviousYearChecksTest, AFirstCheckSavedWhileTheYearBeforeCannotBeReadDecidesAsItWouldWithIt) {
  const std::vector<Check> before = {{1, "1001", "20071001"}, {1, "1002", "20071101"}, {1, "1003", "20071201"}};
  const struct {
    const char* name;
    std::vector<const char*> own;  // in date order
    bool runsOn;
    const char* next;
  } cases[] = {
      {"1, then 2", {"1", "2"}, false, "3"},
      {"1, then a number past the year before's", {"1", "1004"}, false, "1005"},
      {"past the year before's", {"1004", "1005"}, true, "1006"},
      {"below every check of the year before", {"500"}, false, "501"},
      {"a number the year before used", {"1002"}, false, "1003"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Books(before, {}, {});
    {
      const HeldElsewhere other(previous);
      ASSERT_TRUE(other.Held());
      ForgetPreviousYearChecks();
      for (std::size_t i = 0; i < c.own.size(); ++i)
        posted.push_back(PostOwnCheck(c.own[i], ("2008010" + std::to_string(i + 1)).c_str()));
      EXPECT_EQ(LoadedCheckbookRun(1), CheckbookRun::kNotDecided);
      EXPECT_EQ(LoadedCheckbookRunWaitsOn(1), posted.front()) << "the year's first check";
    }
    const CheckNumberUse use = CheckNumberInUse(1, "1001", -1);
    EXPECT_EQ(use.used, c.runsOn);
    EXPECT_EQ(use.year, c.runsOn ? "2007" : "");
    EXPECT_EQ(Next(1), c.next);
    posted.push_back(PostOwnCheck(c.next, "20081201"));
    EXPECT_EQ(LoadedCheckbookRun(1), c.runsOn ? CheckbookRun::kRunsOn : CheckbookRun::kStartsAgain);
    EXPECT_EQ(LoadedCheckbookRunDecidedBy(1), posted.front());
  }
}

// A decision that waits on the year's first check is made from that
// check as it stands, at the year's next save of a check once the year
// before can be read: also when that save is of the check itself, posted
// anew (its amount turned the other way), which none of the year's other
// checks decides instead. Once that check is no longer one of the year's
// checks of the account (an earlier version, which reads the decision as
// not made, deleted it) the decision rests on nothing: it is read from the
// checks the year holds, and with none left the check saved is the year's
// first, which decides, or is waited on while the year before still
// cannot be read. 2007 holds 1001 to 1003; petty cash's first checks are
// saved while another program holds 2007.
TEST_F(PreviousYearChecksTest, ADecisionWaitingOnTheYearsFirstCheckIsMadeFromItWhileItStands) {
  constexpr int kSaved = -1, kNone = -2;
  const struct {
    const char* name;
    std::vector<const char*> own;  // in date order; the first is waited on
    bool gone;                     // the first deleted by an earlier version
    bool readable;                 // 2007, at the save
    const char* saved;             // null: the first saved anew
    CheckbookRun run;
    int decidedBy, waitsOn;  // the check of `own` at that place, kSaved or kNone
  } cases[] = {
      {"the first saved anew, a check 2007 did not use beside it", {"1", "1004"}, false, true, nullptr,
       CheckbookRun::kStartsAgain, 0, kNone},
      {"the first gone, one check of its own book left", {"1", "2"}, true, true, "3", CheckbookRun::kRunsOn, 1,
       kNone},
      {"the first gone, one check 2007 used left", {"1", "1002"}, true, true, "3", CheckbookRun::kStartsAgain, 1,
       kNone},
      {"the first gone, none left: the check saved decides as the first", {"1"}, true, true, "1",
       CheckbookRun::kStartsAgain, kSaved, kNone},
      {"the first gone, none left, 2007 still held: the check saved is waited on", {"1"}, true, false, "1004",
       CheckbookRun::kNotDecided, kNone, kSaved},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Books({{1, "1001", "20071001"}, {1, "1002", "20071101"}, {1, "1003", "20071201"}}, {}, {});
    std::vector<LONG> own;
    {
      const HeldElsewhere other(previous);
      ASSERT_TRUE(other.Held());
      ForgetPreviousYearChecks();
      for (std::size_t i = 0; i < c.own.size(); ++i)
        own.push_back(PostOwnCheck(c.own[i], ("2008010" + std::to_string(i + 1)).c_str()));
      posted = own;
      ASSERT_EQ(LoadedCheckbookRunWaitsOn(1), own.front());
    }
    if (c.gone) {
      // The earlier version leaves the record's bytes as they were.
      int pos = -1;
      ASSERT_EQ(FindAcctIndex(1, &pos), 1);
      const int row = AcctTable.byNumber[static_cast<size_t>(pos)];
      AccountRecord kept;
      ASSERT_EQ(ReadRecord(AcctFile, kept, row), 1);
      AccountRecord unread = kept;
      unread.checkbookYear = unread.checkbookRun = 0;
      ASSERT_TRUE(WriteRecord(Apart(), AcctFile, unread, row));
      ShownWhile([&] { ASSERT_EQ(DeleteTransaction(static_cast<int>(own.front()), 0), 1); });
      ASSERT_TRUE(WriteRecord(Apart(), AcctFile, kept, row));
      ASSERT_EQ(LoadedCheckbookRunWaitsOn(1), own.front()) << "on the check deleted";
      posted.erase(posted.begin());
    }
    std::unique_ptr<HeldElsewhere> other;
    if (!c.readable) {
      other = std::make_unique<HeldElsewhere>(previous);
      ASSERT_TRUE(other->Held());
    }
    ForgetPreviousYearChecks();
    LONG saved = own.front();
    if (c.saved != nullptr) {
      saved = PostOwnCheck(c.saved, "20080201");
      posted.push_back(saved);
    } else {
      auto d = std::make_unique<TransactionDetail>();
      const int row = LiveTransactionRow(saved);
      ASSERT_EQ(LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, nullptr, 0), 1);
      d->transaction.factor = -d->transaction.factor;
      d->lines[0].factor = -d->lines[0].factor;
      ShownWhile([&] { EXPECT_EQ(ModifyTransaction(row, &d->transaction, d->lines, d->splits, d->shares), 1); });
    }
    const auto id = [&](int which) { return which == kSaved ? saved : which == kNone ? -1 : own[which]; };
    EXPECT_EQ(LoadedCheckbookRun(1), c.run);
    EXPECT_EQ(LoadedCheckbookRunDecidedBy(1), id(c.decidedBy));
    EXPECT_EQ(LoadedCheckbookRunWaitsOn(1), id(c.waitsOn));
    other.reset();
    ForgetPreviousYearChecks();
  }
}

// While the year before cannot be read, the check a year's decision rests
// on (or waits on) is deleted only where the decision needs nothing of
// those books: the year ran on, or no other check is left to decide from.
// Otherwise the deletion is refused, told, and the books stay as they were.
TEST_F(PreviousYearChecksTest, TheCheckADecisionRestsOnGoesOnlyWhereItsDecisionNeedsNotTheYearUnread) {
  const struct {
    const char* name;
    bool decidedFirst;  // posted while 2007 could be read
    std::vector<const char*> own;
    bool deleted;
    CheckbookRun after;
  } cases[] = {
      {"waiting on 1, with 2 beside", false, {"1", "2"}, false, CheckbookRun::kNotDecided},
      {"started again at 1, with 2 beside", true, {"1", "2"}, false, CheckbookRun::kStartsAgain},
      {"gone on at 1004, with 1005 beside", true, {"1004", "1005"}, true, CheckbookRun::kRunsOn},
      {"waiting on 1 alone", false, {"1"}, true, CheckbookRun::kNotDecided},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Books({{1, "1001", "20071001"}}, {}, {});
    std::unique_ptr<HeldElsewhere> other;
    const auto hold = [&] {
      other = std::make_unique<HeldElsewhere>(previous);
      ASSERT_TRUE(other->Held());
      ForgetPreviousYearChecks();
    };
    if (!c.decidedFirst) hold();
    for (std::size_t i = 0; i < c.own.size(); ++i)
      posted.push_back(PostOwnCheck(c.own[i], ("2008010" + std::to_string(i + 1)).c_str()));
    if (c.decidedFirst) hold();
    const LONG waits = LoadedCheckbookRunWaitsOn(1);
    int deleted = -1;
    const std::string told = ShownWhile([&] { deleted = DeleteTransaction(static_cast<int>(posted.front()), 0); });
    EXPECT_EQ(deleted, c.deleted ? 1 : 0) << told;
    EXPECT_EQ(LiveTransactionRow(posted.front()) < 0, c.deleted);
    EXPECT_EQ(LoadedCheckbookRun(1), c.after);
    if (c.deleted) {
      posted.erase(posted.begin());
      EXPECT_EQ(LoadedCheckbookRunWaitsOn(1), -1);
    } else {
      EXPECT_NE(told.find("rests on check 1, and the checks of FY2007 cannot be read now: another program is using "
                          "that year"),
                std::string::npos)
          << told;
      EXPECT_NE(told.find("check 1 is not deleted"), std::string::npos) << told;
      EXPECT_EQ(LoadedCheckbookRunWaitsOn(1), waits);
    }
    other.reset();
    ForgetPreviousYearChecks();
  }
}

// The year beside is read under its folder's lock, taken for the read and
// let go after, so that no other program's change or year operation there
// begins while it is read. A program that has just begun to take that year
// (its lock taken, the one that shows it held not yet) is not read past;
// once it lets go the year is read, and left free.
TEST_F(PreviousYearChecksTest, TheYearBesideIsReadUnderItsLock) {
  Books({{1, "2005", "20071215"}}, {}, {{1, "3005", "20090115"}});
  const struct {
    YearBeside which;
    std::string folder;
    const char* last;
  } years[] = {{YearBeside::kBefore, previous, "2005"}, {YearBeside::kAfter, fy.home() + "/fy2009", "3005"}};
  for (const auto& year : years) {
    const YearBeside which = year.which;
    const std::string& folder = year.folder;
    SCOPED_TRACE(year.last);
    const int taking = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(taking, 0);
    ASSERT_EQ(::flock(taking, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(ShownWhile([&] { EXPECT_EQ(YearBesideChecks(which, 1), nullptr) << "being taken"; }), "");
    ::close(taking);
    const AccountChecks* read = YearBesideChecks(which, 1);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->last, year.last);
    EXPECT_TRUE(HeldElsewhere(folder).Held()) << "let go after the read";
  }
}

}  // namespace

