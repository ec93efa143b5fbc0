#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/UnitVocab.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/DiskFlush.h"
#include "store/FailingCalls.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/OutsideDatesTold.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"
#include "store/TransStore.h"
#include "store/WriteFailures.h"
#include "support/WrittenApart.h"

namespace {

using fixture::FiscalYear;
using fixture::kAnna;
using fixture::kBen;

// The fixture's dues schedule has the frequency 'M' without its dates; the
// check repairs it every time it runs on a fresh fixture.
const char kDuesNotice[] = "Erased incomplete schedule frequency:  Monthly Dues.";

int AcctRow(int number) {
  int pos = -1;
  EXPECT_EQ(FindAcctIndex(number, &pos), 1) << number;
  return AcctTable.byNumber[static_cast<size_t>(pos)];
}

void SetBalance(int number, int delta) {
  AccountRecord a;
  int row = AcctRow(number);
  ASSERT_EQ(ReadRecord(AcctFile, a, row), 1);
  a.currentBalance += delta;
  ASSERT_TRUE(WriteRecord(Apart(), AcctFile, a, row));
}

template <class F>
void EditMember(int row, F edit) {
  MemberRow m;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, row), 1);
  edit(m);
  ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &m, row));
  MemberTable.keys[static_cast<size_t>(row)].status = m.status;
}

// Rows of a line-key table holding `key`.
std::vector<int> RowsWithKey(const LineKeyTable& t, LONG key) {
  std::vector<int> rows;
  for (int r = 0; r < t.rowCount; ++r)
    if (t.keys[static_cast<size_t>(r)] == key) rows.push_back(r);
  return rows;
}

std::vector<std::string> Boxes(const char* caption) {
  std::vector<std::string> out;
  for (const auto& m : automation::ModalLog())
    if (m.caption == caption) out.push_back(m.text);
  return out;
}

// The fixture's friends carry totals without yearly amounts; give them the
// amounts their totals stand for, so that a sound year is sound throughout.
void GiveFriendsTheirYearlyAmounts() {
  for (int r = 0; r < FriendTable.rowCount; ++r) {
    FriendRecord f;
    ASSERT_EQ(ReadRecord(FriendFile, f, r), 1);
    f.yearAmounts[3] = f.total;
    ASSERT_TRUE(WriteRecord(Apart(), FriendFile, f, r));
  }
}

class IntegrityTest : public testing::Test {
 protected:
  void SetUp() override {
    automation::AlwaysAnswer("Progress", "", IDOK);
    GiveFriendsTheirYearlyAmounts();
  }
  // Runs the check answering every remaining box with OK (notices) or Yes
  // To All (questions); returns its result.
  int Run() {
    automation::AlwaysAnswer("Question", "", ANSWER_YESTOALL);
    automation::AlwaysAnswer("", "", IDOK);
    return CheckDataIntegrity(0);
  }
  // The repairs told: each as a repair made, never as an error.
  std::vector<std::string> Notices() { return Boxes("Information"); }
  // Those besides the fixture's own repair of its dues schedule.
  std::vector<std::string> Told() {
    std::vector<std::string> told = Notices();
    told.erase(std::remove(told.begin(), told.end(), std::string(kDuesNotice)), told.end());
    return told;
  }
  FiscalYear fy;
};

TEST_F(IntegrityTest, SoundYearIsLeftAsItIs) {
  std::vector<int> balances;
  const int accounts[] = {1, 101, 201, 399, 520, 620, 710, 900};
  for (int n : accounts) balances.push_back(FiscalYear::Balance(n));
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Notices(), std::vector<std::string>{kDuesNotice});
  EXPECT_TRUE(Boxes("Question").empty());
  EXPECT_TRUE(Boxes("Error").empty());
  for (size_t i = 0; i < std::size(accounts); ++i) EXPECT_EQ(FiscalYear::Balance(accounts[i]), balances[i]);
  EXPECT_EQ(FiscalYear::MemberBalance(kAnna), 4000);
  EXPECT_EQ(FiscalYear::MemberBalance(kBen), 6000);
  EXPECT_FALSE(TheProgressDlg().IsOpen());
}

// Asked for, the check says what it mended, or that it found nothing to
// mend; it never ends without a word.
TEST_F(IntegrityTest, ACheckAskedForThatFindsNothingSaysSo) {
  automation::AlwaysAnswer("Question", "Do you wish to perform a data integrity check?", ANSWER_YES);
  automation::AlwaysAnswer("", "", IDOK);
  EXPECT_EQ(CheckDataIntegrity(1), 1);
  EXPECT_EQ(Notices(), std::vector<std::string>{kDuesNotice});
  EXPECT_EQ(CheckDataIntegrity(1), 1);
  EXPECT_EQ(Notices(),
            (std::vector<std::string>{kDuesNotice, "The data integrity check found nothing to mend."}));
  EXPECT_TRUE(Boxes("Error").empty());
}

TEST_F(IntegrityTest, DecliningTheQuestionRunsNothing) {
  SetBalance(520, 100);
  automation::ExpectMessageBox("Question", "Do you wish to perform a data integrity check?", ANSWER_NO);
  EXPECT_EQ(CheckDataIntegrity(1), 1);
  EXPECT_EQ(automation::ModalLog().size(), 1u);
  EXPECT_EQ(FiscalYear::Balance(520), 10100);
}

// The check of 50.00 (camping, 20.00 from the reserve) loses its
// transaction record, not its line: the line dangles.
void LoseTheChecksTransaction() {
  int row = -1;
  ASSERT_EQ(FindTransactionRow(2, &row), 1);
  TransactionRecord t;
  ASSERT_EQ(ReadRecord(TransFile, t, row), 1);
  t.status = kStatusDeleted;
  ASSERT_TRUE(WriteRecord(Apart(), TransFile, t, row));
  TransTable.keys[static_cast<size_t>(row)].status = kStatusDeleted;
}

TEST_F(IntegrityTest, DanglingSupportLineIsRemovedAndBalancesFollow) {
  ASSERT_NO_FATAL_FAILURE(LoseTheChecksTransaction());
  const int free = SupportTable.freeCount;
  const int checking = FiscalYear::Balance(101);

  EXPECT_EQ(Run(), 1);
  std::vector<std::string> notices = Notices();
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices[0], "Removed dangling support account: 620.");
  EXPECT_EQ(SupportTable.freeCount, free + 1);
  EXPECT_EQ(FiscalYear::Balance(101), checking + 5000);
  EXPECT_EQ(FiscalYear::Balance(620), 0);
  EXPECT_EQ(FiscalYear::Balance(710), 8000);
  EXPECT_EQ(FiscalYear::Usage(620), 0);
}

// A repair that cannot be written ends the check there: nothing more is
// written or asked, the failure is told once, and the check is not done,
// so that the mark that asked for it stays for the year's next open.
TEST_F(IntegrityTest, ARepairThatCannotBeWrittenEndsTheCheckNotDone) {
  // The line to remove first, then the schedule and the balances to repair.
  ASSERT_NO_FATAL_FAILURE(LoseTheChecksTransaction());
  ASSERT_TRUE(MarkYearForIntegrityCheck());
  const int free = SupportTable.freeCount;
  int writes = 0, after = 0;
  write_failures::Set([&writes, &after](FILE*, int) {
    if (writes++ == 0) return false;
    ++after;
    return true;
  });
  automation::AlwaysAnswer("Question", "", ANSWER_YESTOALL);
  automation::AlwaysAnswer("", "", IDOK);
  EXPECT_EQ(RunPendingIntegrityCheck(), 0);
  write_failures::Reset();
  EXPECT_EQ(after, 0);
  EXPECT_EQ(YearMarkedForIntegrityCheck(), 1);
  EXPECT_EQ(SupportTable.freeCount, free);
  EXPECT_TRUE(Boxes("Question").empty());
  std::vector<std::string> told;
  for (const auto& m : automation::ModalLog())
    if (m.caption != "Progress") told.push_back(m.text);
  ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
  EXPECT_NE(told[0].find("Recalc support 2"), std::string::npos) << told[0];
}

TEST_F(IntegrityTest, SplitWithoutSubAccountsIsRemoved) {
  for (int r : RowsWithKey(SubAcctTable, LineKey(1, 0))) {
    ASSERT_TRUE(WriteRecord(Apart(), SubAcctFile, SubAccountRecord{-1, 0, 0, 0, -1, 0}, r));
    SubAcctTable.keys[static_cast<size_t>(r)] = -1;
  }
  EXPECT_EQ(Run(), 1);
  std::vector<std::string> notices = Notices();
  ASSERT_GE(notices.size(), 2u);
  EXPECT_EQ(notices[0], "Split without subacounts has been removed.");
  EXPECT_EQ(notices[1],
            "Unmatched split reference has been removed.\n\n"
            "You should verify account 101, transaction \"DEP1\", dated 02/10/08.");
  EXPECT_TRUE(RowsWithKey(SplitTable, LineKey(1, 0)).empty());
  EXPECT_EQ(FiscalYear::MemberBalance(kAnna), 0);
  EXPECT_EQ(FiscalYear::MemberCount(kAnna), 0);
}

TEST_F(IntegrityTest, DuplicateSubAccountAndLostSplitFlagAreRepaired) {
  const LONG key = LineKey(1, 0);
  int annaRow = -1;
  for (int r : RowsWithKey(SubAcctTable, key)) {
    SubAccountRecord s;
    ASSERT_EQ(ReadRecord(SubAcctFile, s, r), 1);
    if (s.memberRow == kAnna) annaRow = r;
  }
  SubAccountRecord copy;
  ASSERT_EQ(ReadRecord(SubAcctFile, copy, annaRow), 1);
  const int dup = SubAcctTable.rowCount;
  ASSERT_TRUE(WriteRecord(Apart(), SubAcctFile, copy, dup));
  SubAcctTable.keys[static_cast<size_t>(dup)] = key;
  ++SubAcctTable.rowCount;
  int lineRow = -1;
  for (int r = 0; r < SupportTable.rowCount; ++r)
    if (LineKey(SupportTable.keys[static_cast<size_t>(r)].id, SupportTable.keys[static_cast<size_t>(r)].line) == key)
      lineRow = r;
  SupportLineRecord line;
  ASSERT_EQ(ReadRecord(SupportFile, line, lineRow), 1);
  line.split = 0;
  ASSERT_TRUE(WriteRecord(Apart(), SupportFile, line, lineRow));

  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Notices(), (std::vector<std::string>{
                           "Removed duplicate subact #10/0.",
                           "Missing split has been re-attached.\n\n"
                           "You should verify account 101, transaction \"DEP1\", dated 02/10/08.",
                           kDuesNotice}));
  EXPECT_EQ(SubAcctTable.keys[static_cast<size_t>(dup)], -1);
  ASSERT_EQ(ReadRecord(SupportFile, line, lineRow), 1);
  EXPECT_EQ(line.split, 1);
  EXPECT_EQ(FiscalYear::MemberBalance(kAnna), 4000);
}

// A split whose only live line is on an account of a class that takes no
// split (savings here) has no line to belong to: it goes as dangling, and
// the line is not marked as split.
TEST_F(IntegrityTest, SplitOnALineOfAClassTakingNoSplitIsRemoved) {
  const LONG key = LineKey(1, 0);
  int lineRow = -1;
  for (int r = 0; r < SupportTable.rowCount; ++r)
    if (LineKey(SupportTable.keys[static_cast<size_t>(r)].id, SupportTable.keys[static_cast<size_t>(r)].line) == key)
      lineRow = r;
  SupportLineRecord line;
  ASSERT_EQ(ReadRecord(SupportFile, line, lineRow), 1);
  line.account = 201;
  line.split = 0;
  ASSERT_TRUE(WriteRecord(Apart(), SupportFile, line, lineRow));
  SupportTable.keys[static_cast<size_t>(lineRow)].account = 201;

  EXPECT_EQ(Run(), 1);
  const std::vector<std::string> notices = Notices();
  EXPECT_NE(std::find(notices.begin(), notices.end(), "Removed dangling split #10."), notices.end());
  for (const std::string& n : notices) EXPECT_EQ(n.find("re-attached"), std::string::npos) << n;
  EXPECT_TRUE(RowsWithKey(SplitTable, key).empty());
  ASSERT_EQ(ReadRecord(SupportFile, line, lineRow), 1);
  EXPECT_EQ(line.split, 0);
  EXPECT_EQ(FiscalYear::MemberBalance(kAnna), 0);
}

// A share repeats only within its own split: Anna's shares in two splits
// both stay, while a second share of Ben's in the same split and a second
// record of that split go, wherever in their files the copies lie.
TEST_F(IntegrityTest, SharesAndSplitsRepeatOnlyWithinTheirSplit) {
  LONG id = 0;
  ASSERT_NO_FATAL_FAILURE(fixture::SpendAnnaReserve(2500, &id));
  const LONG key = LineKey(1, 0), other = LineKey(id, 0);
  int benRow = -1;
  for (int r : RowsWithKey(SubAcctTable, key)) {
    SubAccountRecord s;
    ASSERT_EQ(ReadRecord(SubAcctFile, s, r), 1);
    if (s.memberRow == kBen) benRow = r;
  }
  SubAccountRecord ben;
  ASSERT_EQ(ReadRecord(SubAcctFile, ben, benRow), 1);
  const int dupShare = SubAcctTable.rowCount;
  ASSERT_TRUE(WriteRecord(Apart(), SubAcctFile, ben, dupShare));
  SubAcctTable.keys[static_cast<size_t>(SubAcctTable.rowCount++)] = key;
  const std::vector<int> splitRows = RowsWithKey(SplitTable, key);
  ASSERT_EQ(splitRows.size(), 1u);
  SplitRecord split;
  ASSERT_EQ(ReadRecord(SplitFile, split, splitRows[0]), 1);
  const int dupSplit = SplitTable.rowCount;
  ASSERT_TRUE(WriteRecord(Apart(), SplitFile, split, dupSplit));
  SplitTable.keys[static_cast<size_t>(SplitTable.rowCount++)] = key;

  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"Removed duplicate subact #10/1.", "Removed duplicate split *10.",
                                                 kDuesNotice}));
  EXPECT_EQ(SubAcctTable.keys[static_cast<size_t>(dupShare)], -1);
  EXPECT_EQ(SplitTable.keys[static_cast<size_t>(dupSplit)], -1);
  EXPECT_EQ(RowsWithKey(SplitTable, key), splitRows);
  EXPECT_EQ(RowsWithKey(SubAcctTable, key).size(), 2u);
  EXPECT_EQ(RowsWithKey(SubAcctTable, other).size(), 1u);
  EXPECT_EQ(FiscalYear::MemberBalance(kBen), 6000);
}

// Copies of members' shares of one split (DEP1's: Anna's, then Ben's),
// put after the other splits' shares: each share of a live member takes
// out the first later copy of the same member in its split that is still
// there, told in the order of the shares that find them. A share of Anna's
// in another split lying between is no copy, and a copy taken out finds
// none itself: of two copies after Anna's share the first goes, the second
// is left for the next check to find.
TEST(IntegrityDuplicateShares, EachShareTakesOutTheFirstLaterCopyOfItsMemberInItsSplit) {
  const struct {
    const char* what;
    std::vector<int> copies;  // the members copied, in the order the copies lie
    bool otherSplitBetween;   // Anna's share of another split lies before the copies
    std::vector<bool> left;   // of the copies, which the check leaves
    std::vector<std::string> told;
  } cases[] = {
      {"a copy of Anna's", {kAnna}, false, {false}, {"Removed duplicate subact #10/0."}},
      {"a copy of Anna's, her share of another split between", {kAnna}, true, {false},
       {"Removed duplicate subact #10/0."}},
      {"two copies of Anna's", {kAnna, kAnna}, false, {false, true}, {"Removed duplicate subact #10/0."}},
      {"a copy of each, Ben's first", {kBen, kAnna}, true, {false, false},
       {"Removed duplicate subact #10/0.", "Removed duplicate subact #10/1."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    automation::ClearResponder();
    FiscalYear fy;
    automation::AlwaysAnswer("Progress", "", IDOK);
    GiveFriendsTheirYearlyAmounts();
    const LONG key = LineKey(1, 0);
    std::vector<int> original(kMemberSlots, -1);
    for (int r : RowsWithKey(SubAcctTable, key)) {
      SubAccountRecord s;
      ASSERT_EQ(ReadRecord(SubAcctFile, s, r), 1);
      original[static_cast<size_t>(s.memberRow)] = r;
    }
    LONG other = 0;
    if (c.otherSplitBetween) {
      ASSERT_NO_FATAL_FAILURE(fixture::SpendAnnaReserve(500, &other));
    }
    std::vector<int> copies;
    for (int member : c.copies) {
      SubAccountRecord copy;
      ASSERT_EQ(ReadRecord(SubAcctFile, copy, original[static_cast<size_t>(member)]), 1);
      copies.push_back(SubAcctTable.rowCount);
      ASSERT_TRUE(WriteRecord(Apart(), SubAcctFile, copy, copies.back()));
      SubAcctTable.keys[static_cast<size_t>(SubAcctTable.rowCount++)] = key;
    }
    if (c.otherSplitBetween) {
      const std::vector<int> between = RowsWithKey(SubAcctTable, LineKey(other, 0));
      ASSERT_EQ(between.size(), 1u);
      ASSERT_LT(original[kAnna], between[0]);
      ASSERT_LT(between[0], copies.front());
    }
    automation::AlwaysAnswer("Question", "", ANSWER_YESTOALL);
    automation::AlwaysAnswer("", "", IDOK);
    EXPECT_EQ(CheckDataIntegrity(0), 1);
    // The copies taken out, of all the repairs told.
    std::vector<std::string> told = Boxes("Information");
    std::erase_if(told, [](const std::string& t) { return t.rfind("Removed duplicate", 0) != 0; });
    EXPECT_EQ(told, c.told);
    for (size_t k = 0; k < copies.size(); ++k)
      EXPECT_EQ(SubAcctTable.keys[static_cast<size_t>(copies[k])] == key, c.left[k]) << "copy " << k;
    for (int member : {kAnna, kBen}) EXPECT_EQ(SubAcctTable.keys[static_cast<size_t>(original[member])], key);
    if (c.otherSplitBetween) {
      EXPECT_EQ(RowsWithKey(SubAcctTable, LineKey(other, 0)).size(), 1u);
    }
  }
}

TEST_F(IntegrityTest, MemberWhoLeftWithABalanceIsActiveAgain) {
  EditMember(kAnna, [](MemberRow& m) {
    m.status = kStatusMarked;
    SetText(m.dateLeft, "20080501");
    m.currentBalance = 1250;  // and the balance is wrong as well
  });
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Boxes("Question"), std::vector<std::string>{"Reset Anna Smith from $12.50 to $40.00?"});
  MemberRow m;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, kAnna), 1);
  EXPECT_EQ(m.status, kStatusLive);
  EXPECT_STREQ(m.dateLeft, "");
  EXPECT_EQ(m.currentBalance, 4000);
  EXPECT_EQ(MemberTable.keys[kAnna].status, kStatusLive);
}

// A repair of one record whose write fails is told as a failure, never as
// made, and leaves the tables as the disk holds them.
TEST_F(IntegrityTest, ARepairWhoseWriteFailsIsNotToldAsMade) {
  EditMember(kAnna, [](MemberRow& m) {
    m.status = kStatusMarked;
    SetText(m.dateLeft, "20080501");
  });
  AccountRecord a;
  ASSERT_EQ(ReadRecord(AcctFile, a, AcctRow(710)), 1);
  a.memberReserves = 0;
  ASSERT_TRUE(WriteRecord(Apart(), AcctFile, a, AcctRow(710)));
  write_failures::Set([](FILE* file, int) { return file != ReserveFile && file != MemberFile; });
  automation::AlwaysAnswer("Question", "", ANSWER_YESTOALL);
  automation::AlwaysAnswer("", "", IDOK);
  EXPECT_EQ(CheckDataIntegrity(0), 0);
  write_failures::Reset();
  for (const std::string& text : Notices()) EXPECT_EQ(text.find("Removed dangling reserve amount"), std::string::npos) << text;
  MemberRow m;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, kAnna), 1);
  EXPECT_EQ(m.status, kStatusMarked);
  EXPECT_EQ(MemberTable.keys[kAnna].status, kStatusMarked);
}

TEST_F(IntegrityTest, RecalculationAnswersDecideWhichAccountsAreReset) {
  struct {
    std::vector<int> answers;  // in the order asked: 101, 520, 620
    bool reset101, reset520, reset620;
  } cases[] = {
      {{ANSWER_YES, ANSWER_NO, ANSWER_YES}, true, false, true},
      {{ANSWER_YESTOALL}, true, true, true},
      {{ANSWER_NOTOALL}, false, false, false},
      {{ANSWER_NO, ANSWER_YESTOALL}, false, true, true},
  };
  for (auto& c : cases) {
    FiscalYear year;
    GiveFriendsTheirYearlyAmounts();
    automation::ClearResponder();
    automation::AlwaysAnswer("Progress", "", IDOK);
    const int good101 = FiscalYear::Balance(101), good520 = FiscalYear::Balance(520),
              good620 = FiscalYear::Balance(620);
    SetBalance(101, 1);
    SetBalance(520, 2);
    SetBalance(620, 3);
    EditMember(kBen, [](MemberRow& m) { m.currentBalance += 4; });
    for (int a : c.answers) automation::ExpectMessageBox("Question", "Reset account", a);
    // The member recalculation asks afresh.
    automation::ExpectMessageBox("Question", "Reset Ben Jones from $60.04 to $60.00?", ANSWER_YES);
    automation::AlwaysAnswer("", "", IDOK);
    EXPECT_EQ(CheckDataIntegrity(0), 1);
    EXPECT_TRUE(automation::PendingExpectations().empty());
    EXPECT_EQ(Boxes("Question").size(), c.answers.size() + 1);
    EXPECT_EQ(FiscalYear::Balance(101), good101 + (c.reset101 ? 0 : 1));
    EXPECT_EQ(FiscalYear::Balance(520), good520 + (c.reset520 ? 0 : 2));
    EXPECT_EQ(FiscalYear::Balance(620), good620 + (c.reset620 ? 0 : 3));
    EXPECT_EQ(FiscalYear::MemberBalance(kBen), 6000);
  }
}

TEST_F(IntegrityTest, CancelStopsTheLaterRecalculationsButRebuildsTheIndexes) {
  SetBalance(520, 100);
  EditMember(kBen, [](MemberRow& m) { m.currentBalance += 4; });
  std::reverse(AcctTable.byNumber.begin(), AcctTable.byNumber.begin() + AcctTable.rowCount);
  automation::ExpectMessageBox("Question", "Reset account 520/Fundraising from $101.00 to $100.00?",
                               ANSWER_CANCEL);
  automation::ExpectMessageBox("Information", "Re-calculation cancelled.", IDOK);
  automation::AlwaysAnswer("Information", kDuesNotice, IDOK);
  EXPECT_EQ(CheckDataIntegrity(0), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_EQ(FiscalYear::Balance(520), 10100);
  EXPECT_EQ(FiscalYear::MemberBalance(kBen), 6004);
  for (int p = 1; p < AcctTable.rowCount; ++p)
    EXPECT_LT(AcctTable.keys[static_cast<size_t>(AcctTable.byNumber[p - 1])].number,
              AcctTable.keys[static_cast<size_t>(AcctTable.byNumber[p])].number);
}

TEST_F(IntegrityTest, UsageCountAloneIsResetWithANotice) {
  AccountRecord a;
  ASSERT_EQ(ReadRecord(AcctFile, a, AcctRow(520)), 1);
  const int usage = a.usageCount;
  a.usageCount += 5;
  ASSERT_TRUE(WriteRecord(Apart(), AcctFile, a, AcctRow(520)));
  EXPECT_EQ(Run(), 1);
  char expected[96];
  std::snprintf(expected, sizeof expected, "Account 520/Fundraising 'usage' flag reset from %d to %d.", usage + 5,
                usage);
  EXPECT_EQ(Notices(), (std::vector<std::string>{kDuesNotice, expected}));
  EXPECT_TRUE(Boxes("Question").empty());
  EXPECT_EQ(FiscalYear::Usage(520), usage);
}

TEST_F(IntegrityTest, ReservesOfAnAccountWithoutMemberReservesAreRemoved) {
  AccountRecord a;
  ASSERT_EQ(ReadRecord(AcctFile, a, AcctRow(710)), 1);
  a.memberReserves = 0;
  ASSERT_TRUE(WriteRecord(Apart(), AcctFile, a, AcctRow(710)));
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"Removed dangling reserve amount 710/$30.00.",
                                                 "Removed dangling reserve amount 710/$50.00.", kDuesNotice}));
  ASSERT_EQ(OpenReserveFile(), 1);
  ReserveRecord r;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(ReadRecord(ReserveFile, r, i), 1);
    EXPECT_EQ(r.memberRow, -1);
    EXPECT_EQ(r.account, -1);
    EXPECT_EQ(r.amount, 0);
  }
  CloseReserveFile();
}

// The same, Anna having spent 25.00 of her 30.00: the books count her
// opening reserve, and its removal takes her reserve below zero from May
// on, so the check asks first. No keeps her record (and the check removes
// Ben's, which nothing draws on); Yes removes both.
TEST_F(IntegrityTest, AnOpeningReserveTheBooksCountIsRemovedOnlyAsAsked) {
  for (const int answer : {ANSWER_NO, ANSWER_YES}) {
    SCOPED_TRACE(answer == ANSWER_YES ? "Yes" : "No");
    FiscalYear year;
    GiveFriendsTheirYearlyAmounts();
    automation::ClearResponder();
    automation::AlwaysAnswer("Progress", "", IDOK);
    fixture::SpendAnnaReserve(2500);
    AccountRecord a;
    ASSERT_EQ(ReadRecord(AcctFile, a, AcctRow(710)), 1);
    a.memberReserves = 0;
    ASSERT_EQ(WriteRecord(AcctFile, a, AcctRow(710)), 1);
    automation::ExpectMessageBox("Question",
                                 "Passbook split:  Smith, Anna's reserve in account 710 (Camp Reserve) holds $5.00, "
                                 "with an opening reserve of $30.00 that the account keeps without a passbook split; "
                                 "removed: the reserve would stand below zero, at ($25.00) from 05/10/08 on.\n\nDo "
                                 "you want to remove it",
                                 answer);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
    std::vector<std::string> removed;
    if (answer == ANSWER_YES) removed.push_back("Removed dangling reserve amount 710/$30.00.");
    removed.push_back("Removed dangling reserve amount 710/$50.00.");
    removed.push_back(kDuesNotice);
    EXPECT_EQ(Notices(), removed);
    int anna = 0;
    ASSERT_EQ(OpenReserveFile(), 1);
    ASSERT_EQ(FindReserveRecord(710, kAnna, &anna), 1);
    CloseReserveFile();
    EXPECT_EQ(anna, answer == ANSWER_YES ? 0 : 3000);
  }
}

TEST_F(IntegrityTest, FourCharacterDueDateGetsTheYearOfItsMonth) {
  FiscalFirstMonth = 8;  // a year from September 2005
  FiscalStartYear = 2005;
  ASSERT_EQ(OpenScheduleFiles(), 1);
  ScheduleRecord s;
  ASSERT_EQ(ReadRecord(ScheduleFile, s, 0), 1);
  s.frequency = 'W';
  SetText(s.firstDate, "20050901");
  SetText(s.secondDate, "20050908");
  SetText(s.dueDates[3], "0315");
  ASSERT_TRUE(WriteRecord(Apart(), ScheduleFile, s, 0));
  CloseScheduleFiles();
  automation::AlwaysAnswer("", "", IDOK);
  int position = 0;
  RecordWritesNow repairs;
  ValidateSchedules(repairs, 100, &position);
  EXPECT_EQ(Notices(), std::vector<std::string>{"Repaired malformed schedule date:  Monthly Dues (0315)."});
  ASSERT_EQ(OpenScheduleFiles(), 1);
  ASSERT_EQ(ReadRecord(ScheduleFile, s, 0), 1);
  CloseScheduleFiles();
  EXPECT_STREQ(s.dueDates[3], "20060315");
  EXPECT_EQ(s.frequency, 'W');
}

TEST_F(IntegrityTest, EquipmentAccountIsRecomputedFromTheItems) {
  // The canoe loses its purchase line; the tent was bought before the year.
  int pos = -1;
  ASSERT_EQ(FindEquipItem(0, "Canoe", 1, &pos), 1);
  const int canoeRow = EquipTable.byDescription[static_cast<size_t>(pos)];
  EquipmentRecord canoe;
  ASSERT_EQ(ReadRecord(EquipFile, canoe, canoeRow), 1);
  canoe.lineKey = 99990;
  ASSERT_TRUE(WriteRecord(Apart(), EquipFile, canoe, canoeRow));
  ASSERT_EQ(FindEquipItem(0, "Tent", 1, &pos), 1);
  EquipmentRecord tent;
  ASSERT_EQ(ReadRecord(EquipFile, tent, EquipTable.byDescription[static_cast<size_t>(pos)]), 1);
  SetBalance(399, 777);
  const LONG stored = FiscalYear::Account(399).currentBalance;

  // 399's question is its own, without Yes To All: answered Yes.
  automation::AlwaysAnswer("Question", "Reset account 399/", ANSWER_YES);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Notices().at(1), "Dangling equipment item 'Canoe' has been manually entered.");
  ASSERT_EQ(ReadRecord(EquipFile, canoe, canoeRow), 1);
  EXPECT_EQ(canoe.lineKey, -1);
  AccountRecord equipment = FiscalYear::Account(399);
  EXPECT_EQ(equipment.openingBalance, tent.openingValue);
  EXPECT_EQ(equipment.currentBalance, tent.currentValue + canoe.currentValue);
  EXPECT_EQ(equipment.usageCount, 2);
  // 399 is asked about, once.
  const std::vector<std::string> questions = Boxes("Question");
  ASSERT_EQ(questions.size(), 1u) << testing::PrintToString(questions);
  EXPECT_EQ(questions[0].rfind(std::string("Reset account 399/") + equipment.name + " from " +
                                   static_cast<LPCTSTR>(FormatDollars(stored, 0)) + " to " +
                                   static_cast<LPCTSTR>(FormatDollars(equipment.currentBalance, 0)),
                               0),
            0u)
      << questions[0];
}

// A sale untied from its item is named at every check, and so at every
// exit: a reminder of what the treasurer has to answer, not a fault of the
// books, so it warns.
TEST_F(IntegrityTest, ASaleLeftUntiedIsNamedAsAWarning) {
  int pos = -1;
  ASSERT_EQ(FindEquipItem(0, "Canoe", 1, &pos), 1);
  const int canoeRow = EquipTable.byDescription[static_cast<size_t>(pos)];
  auto d = std::make_unique<TransactionDetail>();
  const LONG id = NextTransId++;
  TransactionRecord& t = fixture::StartTransaction(*d, id, 5, "20080601", 1, 6000, "DEP9", "Canoe sale");
  d->lines[0].account = 399;
  d->lines[0].amount = 6000;
  d->lines[0].factor = -1;
  d->lines[0].itemSold = ItemSoldCode(canoeRow);
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  SupportLineRecord line;
  const int row = FindLiveLineRow(static_cast<int>(id), 0);
  ASSERT_EQ(ReadRecord(SupportFile, line, row), 1);
  line.itemSold = kItemUntied;
  ASSERT_TRUE(WriteRecord(Apart(), SupportFile, line, row));

  automation::AlwaysAnswer("Question", "Reset account 399/", ANSWER_NO);
  EXPECT_EQ(Run(), 1);
  const auto named = [](const std::vector<std::string>& boxes) {
    return std::count_if(boxes.begin(), boxes.end(), [](const std::string& text) {
      return text.find("name no equipment item since") != std::string::npos;
    });
  };
  EXPECT_EQ(named(Boxes("Warning")), 1);
  EXPECT_EQ(named(Notices()), 0);
}

// A transaction dated outside the year (as a converted year may hold) is
// named, as a warning, each time the check runs (at the exit, once while
// they stay as they are); its date, the figures and the balances stay as
// they are: no day is guessed for it.
TEST_F(IntegrityTest, TransactionsDatedOutsideTheYearAreNamedAndLeftAsTheyAre) {
  auto d = std::make_unique<TransactionDetail>();
  fixture::StartTransaction(*d, NextTransId++, 2, "20070305", -1, 4000, "1010", "Camp fee");
  d->lines[0].account = 620;
  d->lines[0].amount = 4000;
  d->lines[0].factor = SignedAmountByType('A', -1, 620);
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  fixture::StartTransaction(*d, NextTransId++, 11, "20090105", 1, 3000, "", "Car wash");
  fixture::SplitFundraisingLine(*d, 1000, 2000);
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  const int checking = FiscalYear::Balance(101), anna = FiscalYear::MemberBalance(kAnna);
  const std::string named =
      "2 transactions are dated outside this fiscal year (01/01/08 to 12/31/08): transaction \"1010\" (Camp fee), "
      "account 101, 03/05/07; \"Car wash\", account 101, 01/05/09. Every figure counts one dated "
      "before the year on its first day and one dated after it, or with no date, on its last day, each in the month "
      "it was posted to. The check gives no transaction another date, and no screen takes a date outside the year: "
      "to have one count on another day, open its account's register and give it there the day from 01/01/08 to "
      "12/31/08 it should count on.";
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Boxes("Warning"), (std::vector<std::string>{named, named}));
  // The exit's check tells them once while they stay as they are, the
  // year opened again between, and again once they change; the check the
  // treasurer runs, every time.
  // Those told since the count `from`.
  const auto toldSince = [&](std::size_t from) {
    const std::vector<std::string> all = Boxes("Warning");
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
  };
  std::size_t from = Boxes("Warning").size();
  for (int exit = 0; exit < 2; ++exit) {
    const ExitCheckRuns atExit;
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(fy.Reopen(), 1);
  }
  EXPECT_EQ(toldSince(from), std::vector<std::string>{named});
  from = Boxes("Warning").size();
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(toldSince(from), std::vector<std::string>{named});
  fixture::StartTransaction(*d, NextTransId++, 0, "20071220", 1, 500, "", "Wreaths");
  fixture::SplitFundraisingLine(*d, 200, 300);
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  from = Boxes("Warning").size();
  {
    const ExitCheckRuns atExit;
    EXPECT_EQ(Run(), 1);
  }
  ASSERT_EQ(toldSince(from).size(), 1u);
  EXPECT_NE(toldSince(from)[0].find("3 transactions are dated outside"), std::string::npos) << toldSince(from)[0];
  EXPECT_EQ(Boxes("Question"), std::vector<std::string>{});
  EXPECT_EQ(FiscalYear::Balance(101), checking + 500);
  EXPECT_EQ(FiscalYear::MemberBalance(kAnna), anna + 200);
  int row = -1;
  ASSERT_EQ(FindTransactionRow(static_cast<int>(NextTransId) - 3, &row), 1);
  TransactionRecord t;
  ASSERT_EQ(ReadRecord(TransFile, t, row), 1);
  EXPECT_STREQ(t.date, "20070305");
}

TEST_F(IntegrityTest, PurchaseEnteredOnTheEquipmentAccountStaysDeletableAfterTheCheck) {
  // A stove bought on account 399 itself, its offsetting line in slot 2:
  // the item records the purchase under line 0 of the transaction.
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 4, "20080420", 1, 6000, "EQ1");
  t.account = 399;
  SetText(t.remarks, "Stove");
  d->lines[2].account = 101;
  d->lines[2].amount = 6000;
  d->lines[2].factor = -1;
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  const AccountRecord before = FiscalYear::Account(399);

  EXPECT_EQ(Run(), 1);
  for (const std::string& notice : Notices()) EXPECT_EQ(notice.find("Stove"), std::string::npos) << notice;
  int pos = -1;
  ASSERT_EQ(FindEquipItem(0, "Stove", 1, &pos), 1);
  EquipmentRecord stove;
  ASSERT_EQ(ReadRecord(EquipFile, stove, EquipTable.byDescription[static_cast<size_t>(pos)]), 1);
  EXPECT_EQ(stove.lineKey, LineKey(t.id, 0));

  ASSERT_EQ(DeleteTransaction(t.id, 0), 1);
  EXPECT_EQ(FindEquipItem(0, "Stove", 1, nullptr), 0);
  EXPECT_EQ(FiscalYear::Balance(399), before.currentBalance - 6000);
  EXPECT_EQ(FiscalYear::Usage(399), before.usageCount - 1);
}

TEST_F(IntegrityTest, SplitWithoutAnyLineStopsTheMemberRecalculation) {
  const int row = SplitTable.rowCount;
  ASSERT_TRUE(WriteRecord(Apart(), SplitFile, SplitRecord{99990, 0, 1, 0, 1, 0}, row));
  SplitTable.keys[static_cast<size_t>(row)] = 99990;
  ++SplitTable.rowCount;
  automation::ExpectMessageBox("Error", "Unmatched recalc split.", IDOK);
  int position = 0;
  RecordWritesNow repairs;
  EXPECT_EQ(RecalcMemberBalances(repairs, 1000, &position), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST_F(IntegrityTest, ReserveAmountOfASplitLineIsWhatItsSubAccountsGive) {
  // A camping expense of 25.00 that Anna pays wholly out of reserve 710.
  // Three equal sub-accounts of hers leave two after the check; both count,
  // in her balance and in the line's reserve amount alike.
  struct {
    int extraCopies;
    int storedReserve;
  } cases[] = {{0, 1}, {2, 2500}};
  for (auto& c : cases) {
    FiscalYear year;
    GiveFriendsTheirYearlyAmounts();
    LONG id = 0;
    ASSERT_NO_FATAL_FAILURE(fixture::SpendAnnaReserve(2500, &id));
    const LONG key = LineKey(id, 0);
    const std::vector<int> annaRows = RowsWithKey(SubAcctTable, key);
    ASSERT_EQ(annaRows.size(), 1u);
    SubAccountRecord anna;
    ASSERT_EQ(ReadRecord(SubAcctFile, anna, annaRows[0]), 1);
    for (int i = 0; i < c.extraCopies; ++i) {
      ASSERT_TRUE(WriteRecord(Apart(), SubAcctFile, anna, SubAcctTable.rowCount));
      SubAcctTable.keys[static_cast<size_t>(SubAcctTable.rowCount++)] = key;
    }
    int lineRow = -1;
    for (int r = 0; r < SupportTable.rowCount; ++r)
      if (SupportTable.keys[static_cast<size_t>(r)].id == id) lineRow = r;
    SupportLineRecord line;
    ASSERT_EQ(ReadRecord(SupportFile, line, lineRow), 1);
    line.reserveAmount = c.storedReserve;
    ASSERT_TRUE(WriteRecord(Apart(), SupportFile, line, lineRow));

    automation::ClearResponder();
    automation::AlwaysAnswer("Progress", "", IDOK);
    // The line's reserve moves only on a Yes to its own question.
    automation::AlwaysAnswer("Question", "The passbook split of", ANSWER_YES);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(RowsWithKey(SubAcctTable, key).size(), c.extraCopies ? 2u : 1u);
    ASSERT_EQ(ReadRecord(SupportFile, line, lineRow), 1);
    EXPECT_EQ(line.reserveAmount, 2500) << c.extraCopies;
  }
}

// Gives Eve Adams (total 500.00) yearly amounts of `first` and `last`;
// returns her row.
int GiveEveYearlyAmounts(LONG first, LONG last) {
  int pos = -1;
  EXPECT_EQ(FindFriend(0, "Adams", "Eve", &pos), 1);
  const int row = FriendTable.byName[static_cast<size_t>(pos)];
  FriendRecord f;
  EXPECT_EQ(ReadRecord(FriendFile, f, row), 1);
  f.yearAmounts[0] = first;
  f.yearAmounts[3] = last;
  EXPECT_TRUE(WriteRecord(Apart(), FriendFile, f, row));
  return row;
}

TEST_F(IntegrityTest, FriendTotalsFollowTheYearlyAmounts) {
  const int row = GiveEveYearlyAmounts(20000, 5000);
  FriendRecord f;
  automation::ExpectMessageBox("Question", "Reset Eve Adams's total contribution from $500.00 to $250.00?",
                               ANSWER_YES);
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  ASSERT_EQ(ReadRecord(FriendFile, f, row), 1);
  EXPECT_EQ(f.total, 25000);
  EXPECT_EQ(FriendTable.keys[static_cast<size_t>(row)].total, 25000);
}

TEST_F(IntegrityTest, FriendTotalThatCannotBeWrittenStaysInTheTable) {
  const int row = GiveEveYearlyAmounts(0, 5000);
  automation::AlwaysAnswer("Question", "", ANSWER_YES);
  automation::ExpectMessageBox("Error", "Failed write: recalc friend", IDOK);
  write_failures::FailAfter(0);
  int position = 0;
  RecordWritesNow repairs;
  EXPECT_EQ(RecalcFriendContributions(repairs, 1, &position), 0);
  write_failures::Reset();
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_EQ(FriendTable.keys[static_cast<size_t>(row)].total, 50000);
}

}  // namespace

namespace {

// A 100.00 charge on the loan account for camping, drawn from reserve 710,
// of which Anna pays 40.00 from her passbook: as the split dialog leaves it,
// the unit's share is 60.00 and the line draws 100.00 from the reserve.
// `unitShare` and `reserveAmount` may give other figures, as a posting made
// by the transaction's factor in place of the line's did.
LONG PostCardCharge(LONG unitShare, LONG reserveAmount) {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 6, "20080620", 1, 10000, nullptr, "Camp");
  t.account = 401;
  SupportLineRecord& l = d->lines[0];
  l.account = 620;
  l.amount = 10000;
  l.factor = SignedAmountByType('L', 1, 620);
  l.reserveAccount = 710;
  l.reserveFactor = -1;
  l.reserveAmount = reserveAmount;
  l.split = 1;
  d->splits[0].factor = -1;
  d->splits[0].unitShare = unitShare;
  d->shares[0][kAnna].accountAmount = 4000;
  EXPECT_EQ(fixture::AddLettingReservesGo(*d), 1);
  return t.id;
}

TEST_F(IntegrityTest, ASplitOnACardPostedAsTheScreensPostItIsSound) {
  const int reserve = FiscalYear::Balance(710);
  const LONG id = PostCardCharge(6000, 10000);
  EXPECT_EQ(FiscalYear::Balance(710), reserve - 10000);
  EXPECT_EQ(FiscalYear::MemberBalance(kAnna), 0);
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(Boxes("Question").empty());
  EXPECT_TRUE(Told().empty());
  EXPECT_EQ(FiscalYear::Balance(710), reserve - 10000);
  int splitRow = -1;
  ASSERT_EQ(FindSplitRow(LineKey(id, 0), &splitRow), 1);
  SplitRecord split;
  ASSERT_EQ(ReadRecord(SplitFile, split, splitRow), 1);
  EXPECT_EQ(split.unitShare, 6000);
}

// A unit share and reserve draw that disagree with the split are put right
// only together with the reserve's balance, and only on a Yes to a question
// that names the split, its share and both figures of each: a declined
// question, or the default (Enter), leaves the split, the line and the
// account, and so every report, as they were.
TEST_F(IntegrityTest, AWrongReserveDrawChangesOnlyWithItsAccountsBalance) {
  const struct {
    int answer;
    LONG unitShare, reserveAmount;
    int drawn;
    size_t notices;
  } cases[] = {{ANSWER_NO, 10000, 14000, 14000, 0},
               // Not a button of the box: its default, as Enter (and no Yes To All).
               {ANSWER_YESTOALL, 10000, 14000, 14000, 0},
               {ANSWER_YES, 6000, 10000, 10000, 1}};
  for (const auto& c : cases) {
    FiscalYear year;
    GiveFriendsTheirYearlyAmounts();
    automation::ClearResponder();
    automation::AlwaysAnswer("Progress", "", IDOK);
    const int reserve = FiscalYear::Balance(710);
    const LONG id = PostCardCharge(10000, 14000);
    automation::ExpectMessageBox(
        "Question",
        "The passbook split of \"Camp\" of account 401, dated 06/20/08, support account 620, keeps a " +
            std::string(UnitNoun) +
            "'s Share of $100.00, though its amount of $100.00 less the members' shares of $40.00 leaves $60.00: its "
            "line moves reserve 710 by ($140.00), and with the " +
            UnitNoun + "'s Share set to $60.00 would move it by ($100.00).\n\nYes sets "
        "the split and its line so, with the account; No keeps them as the books count them now, and the check asks "
        "again when it next runs.\n\nReset account 710/Camp Reserve from " +
            std::string(FormatDollars(reserve - 14000, 0)) + " to " + std::string(FormatDollars(reserve - 10000, 0)) +
            "?",
        c.answer);
    automation::AlwaysAnswer("", "", IDOK);
    EXPECT_EQ(CheckDataIntegrity(0), 1);
    EXPECT_TRUE(automation::PendingExpectations().empty());
    EXPECT_EQ(Boxes("Question").size(), 1u);
    EXPECT_EQ(Told().size(), c.notices);
    EXPECT_EQ(FiscalYear::Balance(710), reserve - c.drawn);
    int splitRow = -1;
    ASSERT_EQ(FindSplitRow(LineKey(id, 0), &splitRow), 1);
    SplitRecord split;
    ASSERT_EQ(ReadRecord(SplitFile, split, splitRow), 1);
    EXPECT_EQ(split.unitShare, c.unitShare);
    SupportLineRecord line;
    ASSERT_EQ(ReadSupportLine(LineKey(id, 0), &line), 1);
    EXPECT_EQ(line.reserveAmount, c.reserveAmount);
  }
}

// The reset of a reserve account writes its balance, its line's reserve
// draw and the split's unit share: one write or one flush failing at any
// step of the check leaves the three on the disk together or not at all,
// the reset's notice shown only when made and a reset not made told once.
TEST_F(IntegrityTest, AReserveAccountsResetIsWholeOrNotMadeWhereverACallFails) {
  // Fails the call after `passed` of its kind went through; `*failed` is
  // set once it has.
  const struct {
    const char* what;
    void (*fail)(int passed, bool* failed);
  } calls[] = {
      {"write",
       [](int passed, bool* failed) {
         write_failures::Set([passed, failed, seen = 0](FILE*, int) mutable {
           if (seen++ != passed) return true;
           *failed = true;
           return false;
         });
       }},
      {"flush",
       [](int passed, bool* failed) {
         SetRecordCommitHook([passed, failed, seen = 0](int fd) mutable {
           if (seen++ != passed) return static_cast<bool>(FlushToDisk(fd));
           *failed = true;
           errno = EIO;
           return false;
         });
       }},
  };
  for (const auto& call : calls) {
    bool failed = true;
    for (int passed = 0; failed && passed < 100; ++passed) {
      FiscalYear year;
      GiveFriendsTheirYearlyAmounts();
      automation::ClearResponder();
      automation::AlwaysAnswer("Progress", "", IDOK);
      const int reserve = FiscalYear::Balance(710);
      const LONG id = PostCardCharge(10000, 14000);
      automation::AlwaysAnswer("Question", "Reset account 710/Camp Reserve", ANSWER_YES);
      automation::AlwaysAnswer("", "", IDOK);
      failed = false;
      call.fail(passed, &failed);
      CheckDataIntegrity(0);
      write_failures::Reset();
      SetRecordCommitHook(nullptr);
      const std::string where = std::string(call.what) + " " + std::to_string(passed);
      const bool made = FiscalYear::Balance(710) == reserve - 10000;
      if (!made) {
        EXPECT_EQ(FiscalYear::Balance(710), reserve - 14000) << where;
      }
      int splitRow = -1;
      ASSERT_EQ(FindSplitRow(LineKey(id, 0), &splitRow), 1) << where;
      SplitRecord split;
      ASSERT_EQ(ReadRecord(SplitFile, split, splitRow), 1) << where;
      EXPECT_EQ(split.unitShare, made ? 6000 : 10000) << where;
      SupportLineRecord line;
      ASSERT_EQ(ReadSupportLine(LineKey(id, 0), &line), 1) << where;
      EXPECT_EQ(line.reserveAmount, made ? 10000 : 14000) << where;
      EXPECT_EQ(Told().size(), made ? 1u : 0u) << where;
      if (made) continue;
      // Told once: nothing else fails in the check.
      std::vector<std::string> told;
      for (const auto& m : automation::ModalLog())
        if (m.caption != "Question" && m.caption != "Progress" && m.text != kDuesNotice) told.push_back(m.text);
      EXPECT_EQ(told.size(), 1u) << where << ": " << (told.empty() ? "" : told.front());
    }
    EXPECT_FALSE(failed) << call.what << ": still failing";
  }
}

// The reset of a reserve account with its drive pulled part-way (every
// call failing from the Nth on), the drive put back and the year opened
// again: the reset is in the books only when the words said so (made, or
// kept for that open), never when they said it was undone.
TEST_F(IntegrityTest, AReserveResetWhoseDriveIsPulledPartWayIsWhatItsWordsSaidOnceTheDriveIsBack) {
  int calls = 0;
  for (int n = 0; n == 0 || n <= calls; ++n) {
    SCOPED_TRACE("the drive gone from call " + std::to_string(n));
    FiscalYear year;
    GiveFriendsTheirYearlyAmounts();
    automation::ClearResponder();
    const int reserve = FiscalYear::Balance(710);
    PostCardCharge(10000, 14000);
    const std::string folder = std::filesystem::canonical(year.folder()).string();
    std::string shown;
    automation::SetResponder([&](const automation::ModalInfo& info) -> int {
      shown += info.text + "|";
      if (info.caption != "Question") return IDOK;
      // The drive goes once the treasurer has said Yes to the reset.
      if (info.text.find("Reset account 710") != std::string::npos) {
        failing_calls::Watch(folder);
        failing_calls::Arm(n == 0 ? INT_MAX : n - 1, EIO, true);
      }
      return ANSWER_YES;
    });
    CheckDataIntegrity(0);
    const int counted = failing_calls::Disarm();
    failing_calls::Watch("");
    automation::ClearResponder();
    if (n == 0) {
      ASSERT_EQ(FiscalYear::Balance(710), reserve - 10000) << shown;
      calls = counted;
      continue;
    }
    const bool maybe = shown.find("if the journal reached the disk whole") != std::string::npos ||
                       shown.find("the change may be written when") != std::string::npos;
    const bool toldUndone = shown.find("it has been undone") != std::string::npos && !maybe;
    // The drive back, the next start: its check asks again, and is told No.
    automation::AlwaysAnswer("Question", "", ANSWER_NO);
    automation::AlwaysAnswer("", "", IDOK);
    ASSERT_EQ(year.Reopen(), 1);
    automation::ClearResponder();
    const bool made = FiscalYear::Balance(710) == reserve - 10000;
    if (toldUndone) {
      EXPECT_FALSE(made) << shown;
    }
  }
  EXPECT_GT(calls, 3);
}

}  // namespace
