// The register screens' questions about transactions, asked of small key
// tables written out here: which rows a register shows and in what order,
// the entries before a transaction, the latest number and payee, the
// payees, the row of an id and a free slot.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/Dates.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/TransQueries.h"

namespace {

TransKey Trans(LONG id, LONG account, const char* number, const char* payee, char status = kStatusLive) {
  TransKey k;
  k.id = id;
  k.account = account;
  std::strncpy(k.number, number, sizeof k.number - 1);
  std::strncpy(k.payee, payee, sizeof k.payee - 1);
  k.status = status;
  return k;
}

SupportKey Line(LONG id, LONG account, char status = kStatusLive) {
  SupportKey k;
  k.id = id;
  k.account = account;
  k.status = status;
  return k;
}

class TransQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    m_trans = TransTable;
    m_support = SupportTable;
    // Rows 0-5 and one unused row of room. Date order: 3, 0, 5, 1, 2, 4.
    TransTable = {};
    TransTable.keys = {Trans(10, 101, "7", "Camp"),         Trans(11, 520, "X1", "Store"),
                       Trans(12, 101, "12", "Bank"),        Trans(13, 101, "A", "Camp"),
                       Trans(14, 101, "30", "Dues", kStatusDeleted), Trans(15, 101, "", "Bank"),
                       Trans(0, 0, "", "")};
    TransTable.rowCount = 6;
    TransTable.freeCount = 1;
    TransTable.byDateAcctNumber = {3, 0, 5, 1, 2, 4, 6};
    // Payee order (Bank, Camp, Dues, Store): 2, 5, 0, 3, 4, 1.
    TransTable.byAcctPayeeDate = {2, 5, 0, 3, 4, 1, 6};
    // Transaction 11 (of 520) has two lines on 101; 12 one on 520 and a
    // deleted one on 101.
    SupportTable = {};
    SupportTable.keys = {Line(11, 101), Line(11, 101), Line(12, 520), Line(12, 101, kStatusDeleted)};
    SupportTable.rowCount = 4;
  }
  void TearDown() override {
    TransTable = m_trans;
    SupportTable = m_support;
  }
  TransKeyTable m_trans;
  SupportKeyTable m_support;
};

TEST_F(TransQueries, RegisterRowsAreOwnAndLinedTransactionsInDateOrder) {
  EXPECT_EQ(TransRowsByDate(), (std::vector<int>{3, 0, 5, 1, 2, 4}));
  EXPECT_EQ(AccountTransactionsByDate(101), (std::vector<int>{3, 0, 5, 1, 2}));
  EXPECT_EQ(AccountTransactionsByDate(520), (std::vector<int>{1, 2}));
  EXPECT_EQ(AccountTransactionsByDate(999), std::vector<int>{});
  EXPECT_EQ(TransDateRanks(), (std::vector<int>{1, 3, 4, 0, 5, 2}));
  // A damaged index entry is no row.
  TransTable.byDateAcctNumber[1] = 40;
  EXPECT_EQ(TransRowsByDate(), (std::vector<int>{3, 5, 1, 2, 4}));
  EXPECT_EQ(TransDateRanks(), (std::vector<int>{INT_MAX, 2, 3, 0, 4, 1}));
}

// The reports follow each of the table's orders by the same rule.
TEST_F(TransQueries, EachOrderReadsItsOwnIndex) {
  TransTable.byAcctNumberDate = {5, 4, 3, 2, 1, 0, 6};
  TransTable.byAcctPayeeDate[3] = -1;  // a damaged entry
  const struct {
    TransOrder order;
    std::vector<int> rows;
  } cases[] = {{TransOrder::kByAccountNumberDate, {5, 4, 3, 2, 1, 0}},
               {TransOrder::kByDateAccountNumber, {3, 0, 5, 1, 2, 4}},
               {TransOrder::kByAccountPayeeDate, {2, 5, 0, 4, 1}}};
  for (const auto& c : cases) EXPECT_EQ(TransRowsInOrder(c.order), c.rows) << static_cast<int>(c.order);
}

// A transaction's rows and lines, and the split and shares of a line key,
// as the reports look them up.
TEST_F(TransQueries, ATransactionsRowsLinesSplitAndShares) {
  TransTable.keys[4].id = 12;  // a damaged table holding id 12 twice
  const std::unordered_map<LONG, int> rows = TransactionRowsById();
  EXPECT_EQ(rows, (std::unordered_map<LONG, int>{{10, 0}, {11, 1}, {12, 2}, {13, 3}, {15, 5}}));
  EXPECT_EQ(SupportLinesById(), (std::unordered_map<LONG, std::vector<int>>{{11, {0, 1}}, {12, {2}}}));
  // Lines 0, 1 and 2 of the table are line 0 of their transactions; line 3
  // (deleted) is line 1 of 12.
  SupportTable.keys[3].line = 1;
  SupportTable.keys[2].line = 1;
  EXPECT_EQ(SupportLineByKey(), (std::unordered_map<LONG, int>{{110, 0}, {121, 2}}));
  EXPECT_EQ(TransactionsWithLinesOn(101), (std::unordered_set<LONG>{11}));
  EXPECT_EQ(TransactionsWithLinesOn(520), (std::unordered_set<LONG>{12}));
  const LineKeyTable splits = SplitTable, shares = SubAcctTable;
  SplitTable = {};
  SplitTable.keys = {-1, 111, 120, 111, 130};  // a free row; 111 twice; 130 is room
  SplitTable.rowCount = 4;
  SubAcctTable = {};
  SubAcctTable.keys = {111, -1, 120, 111, 111};
  SubAcctTable.rowCount = 4;
  EXPECT_EQ(SplitRowsByKey(), (std::unordered_map<LONG, int>{{111, 1}, {120, 2}}));
  EXPECT_EQ(SplitsByTransaction(), (std::unordered_map<LONG, std::vector<SplitPlace>>{
                                       {11, {{111, 1}, {111, 3}}}, {12, {{120, 2}}}}));
  EXPECT_EQ(ShareRowsByKey(), (std::unordered_map<LONG, std::vector<int>>{{111, {0, 3}}, {120, {2}}}));
  SplitTable = splits;
  SubAcctTable = shares;
}

TEST_F(TransQueries, EntriesCountOwnTransactionsAndLiveLines) {
  EXPECT_EQ(AccountEntryCount(101), 6);  // four own, two lines of 11
  EXPECT_EQ(AccountEntryCount(520), 2);
  EXPECT_EQ(AccountEntriesBefore(101, 13), 0);
  EXPECT_EQ(AccountEntriesBefore(101, 15), 2);
  EXPECT_EQ(AccountEntriesBefore(101, 12), 5);
  EXPECT_EQ(AccountEntriesBefore(101, 99), 6);
  EXPECT_EQ(AccountEntriesBefore(520, 12), 1);
}

TEST_F(TransQueries, LatestNumberAndPayeeFollowTheDateOrder) {
  char number[9] = "junk";
  EXPECT_TRUE(LatestDigitNumber(101, number));
  EXPECT_STREQ(number, "12");  // 30 is deleted, 13's "A" is no number
  EXPECT_FALSE(LatestDigitNumber(520, number));
  EXPECT_STREQ(number, "");
  EXPECT_EQ(LatestTransactionWithPayee(101, "Bank"), 2);
  EXPECT_EQ(LatestTransactionWithPayee(101, "Camp"), 0);
  EXPECT_EQ(LatestTransactionWithPayee(101, "Dues"), -1);
  // Typed in another case, the payee is the same one.
  EXPECT_EQ(LatestTransactionWithPayee(101, "cAMP"), 0);
  EXPECT_EQ(PayeeAsSaved(101, "BANK"), "Bank");
  EXPECT_EQ(PayeeAsSaved(101, "Dues"), "");
  EXPECT_EQ(AccountPayees(101), (std::vector<std::string>{"Bank", "Camp"}));
  EXPECT_EQ(AccountPayees(520), (std::vector<std::string>{"Store"}));
}

// A payee typed in another case is the one saved, its accented letters
// folded as Windows-1252 pairs its capitals with its small letters (the
// books' text): the pairs at both ends of the accented range and the four
// capitals outside it; the signs between them (x, division, sharp s) pair
// with nothing.
TEST_F(TransQueries, APayeeTypedInAnotherCaseFoldsTheCodePagesAccentedLetters) {
  const struct {
    const char* saved;
    const char* typed;
    bool same;
  } rows[] = {
      {"\xC0" "a", "\xE0" "A", true},         // A grave
      {"\xC9" "clair", "\xE9" "CLAIR", true},  // E acute
      {"M\xDC" "ller", "m\xFC" "LLER", true},  // U diaeresis
      {"\xDE" "orn", "\xFE" "ORN", true},      // thorn, the range's last capital
      {"\x8A" "kola", "\x9A" "KOLA", true},    // S caron
      {"\x8C" "uvre", "\x9C" "UVRE", true},    // OE
      {"\x8E" "ito", "\x9E" "ITO", true},      // Z caron
      {"\x9F" "ves", "\xFF" "VES", true},      // Y diaeresis
      {"\xD7" "2", "\xF7" "2", false},         // the times sign is no letter
      {"\xDF" "e", "\xFF" "e", false},         // sharp s has no capital here
      {"\x9A" "kola", "\x8A" "KOLA", true},    // typed as capitals
      {"\xE0" "a", "\xC1" "A", false},         // another accent
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.saved);
    TransKey& latest = TransTable.keys[0];
    std::memset(latest.payee, 0, sizeof latest.payee);
    std::strncpy(latest.payee, r.saved, sizeof latest.payee - 1);
    EXPECT_EQ(LatestTransactionWithPayee(101, r.typed), r.same ? 0 : -1);
    EXPECT_EQ(PayeeAsSaved(101, r.typed), r.same ? std::string(r.saved) : std::string());
  }
}

// The next check number every screen proposes, over books given in date
// order (account 101 unless a row says otherwise).
TEST_F(TransQueries, TheNextCheckFollowsTheLastCheckOfTheBooks) {
  struct Row {
    const char* number;
    LONG account = 101;
    char status = kStatusLive;
  };
  const struct {
    const char* name;
    std::vector<Row> books;
    long floor;
    const char* next;  // empty: none is left
  } cases[] = {
      {"no check yet", {{"DEP1"}}, 0, "1"},
      {"after the last check", {{"1001"}, {"1002"}}, 0, "1003"},
      {"past a deposit, a transfer and a row without a number", {{"1001"}, {"DEP2"}, {"T1"}, {""}}, 0, "1002"},
      {"the last check in date order, not the highest", {{"5000"}, {"1006"}}, 0, "1007"},
      {"a number in use is passed over", {{"1007"}, {"1006"}}, 0, "1008"},
      {"a check written with leading zeros is that number in use", {{"0100"}, {"0099"}}, 0, "101"},
      {"a deleted check counts for nothing", {{"1001"}, {"1002", 101, kStatusDeleted}}, 0, "1002"},
      {"another account's checks count for nothing", {{"1001"}, {"2001", 520}}, 0, "1002"},
      {"a floor above the last check", {{"1001"}}, 1012, "1013"},
      {"a floor below the last check", {{"1001"}}, 7, "1002"},
      {"eight digits at most", {{"99999998"}}, 0, "99999999"},
      {"none left after the last number of eight digits", {{"99999999"}}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransTable = {};
    for (const Row& r : c.books) {
      TransTable.byDateAcctNumber.push_back(static_cast<int>(TransTable.keys.size()));
      TransTable.keys.push_back(Trans(static_cast<LONG>(TransTable.keys.size()) + 1, r.account, r.number, "", r.status));
    }
    TransTable.rowCount = static_cast<int>(c.books.size());
    char next[9] = "junk";
    EXPECT_EQ(NextCheckNumber(101, c.floor, next), c.next[0] != '\0');
    EXPECT_STREQ(next, c.next);
  }
}

// The number check every screen that saves a transaction makes: against
// the account it is saved on, whenever the number or the account is not
// the stored record's.
TEST_F(TransQueries, ANumberIsCheckedWheneverItsNumberOrAccountChanges) {
  TransTable = {};
  TransTable.keys = {Trans(1, 101, "502", ""), Trans(2, 103, "502", ""), Trans(3, 103, "7", ""),
                     Trans(4, 101, "503", "")};
  TransTable.rowCount = 4;
  TransTable.byDateAcctNumber = {0, 1, 2, 3};
  const auto record = [](LONG id, LONG account, const char* number) {
    TransactionRecord t;
    t.id = id;
    t.account = account;
    std::snprintf(t.number, sizeof t.number, "%s", number);
    return t;
  };
  const struct {
    const char* what;
    TransactionRecord saved;
    bool isNew;
    TransactionRecord stored;
    bool used;
  } cases[] = {
      {"a new check on a number its account holds", record(9, 103, "7"), true, {}, true},
      {"a new check on a number only another account holds", record(9, 101, "7"), true, {}, false},
      {"a check saved as it was", record(1, 101, "502"), false, record(1, 101, "502"), false},
      {"its number written with a leading zero", record(1, 101, "0502"), false, record(1, 101, "502"), false},
      {"its number changed to one its account holds", record(1, 101, "503"), false, record(1, 101, "502"), true},
      {"moved onto an account that holds its number", record(1, 103, "502"), false, record(1, 101, "502"), true},
      {"moved onto an account that does not", record(3, 101, "7"), false, record(3, 103, "7"), false},
      {"no check's number, moved", record(1, 103, "DEP1"), false, record(1, 101, "DEP1"), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberInUseOnSave(c.saved, c.isNew ? nullptr : &c.stored).used, c.used) << c.what;
}

TEST_F(TransQueries, RowOfAnIdAndAFreeSlot) {
  EXPECT_EQ(LiveTransactionRow(12), 2);
  EXPECT_EQ(LiveTransactionRow(14), -1);  // deleted
  EXPECT_EQ(LiveTransactionRow(99), -1);
  EXPECT_TRUE(TransactionSlotFree());
  TransTable.freeCount = 0;
  EXPECT_FALSE(TransactionSlotFree());
}

// The equipment register's closing figures on the fixture year (a tent
// bought by hand before the year: 150.00, now worth 120.00) with a lantern
// bought by hand on 03/01/08 for 40.00, now worth 35.00.
TEST(EquipmentRegisterFigures, HandEnteredItemsAndDepreciationUpToToday) {
  fixture::FiscalYear fy;
  EquipmentRecord lantern;
  std::snprintf(lantern.inventoryId, sizeof lantern.inventoryId, "13");
  std::snprintf(lantern.description, sizeof lantern.description, "Lantern");
  std::snprintf(lantern.purchaseDate, sizeof lantern.purchaseDate, "20080301");
  lantern.price = 4000;
  lantern.currentValue = 3500;
  lantern.quantity = 1;
  lantern.lineKey = -1;
  lantern.condition = 'G';
  ASSERT_EQ(AddEquipItem(&lantern, 0, nullptr), 1);
  struct Case {
    const char* today;
    int manualItems, depreciation;
  };
  const Case cases[] = {
      {"20080615", 4000, 3500},  // after the lantern's purchase
      {"20080215", 0, 3000},     // before it: only the tent has lost value
      {"20090310", 4000, 3500},  // after the year: depreciation to its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    std::snprintf(TodayDate, sizeof TodayDate, "%s", c.today);
    const EquipmentRegisterChanges figures = EquipmentRegisterFigures();
    EXPECT_EQ(figures.manualItems, c.manualItems);
    EXPECT_EQ(figures.depreciation, c.depreciation);
  }
}

}  // namespace
