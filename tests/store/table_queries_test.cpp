// The screens' questions about accounts, members and free records, asked
// of small key tables written out here, damaged index entries among them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "store/KeyTable.h"
#include "store/TableQueries.h"

namespace {

AcctKey Acct(LONG number, const char* name, char status = kStatusLive) {
  AcctKey k;
  k.number = number;
  std::strncpy(k.name, name, sizeof k.name - 1);
  k.status = status;
  return k;
}

MemberKey Member(LONG passbook, char status = kStatusLive) {
  MemberKey k;
  k.passbook = passbook;
  k.status = status;
  return k;
}

class TableQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    m_acct = AcctTable;
    m_member = MemberTable;
    m_equip = EquipTable;
    m_schedule = ScheduleTable;
    m_free = {TransTable.freeCount, SupportTable.freeCount, SplitTable.freeCount, SubAcctTable.freeCount};
    // Rows 0-3 and a row of room. Number order: 101 (2), 520 (0), 620
    // (deleted, 3), 710 (1).
    AcctTable = {};
    AcctTable.keys = {Acct(520, "Fundraising"), Acct(710, "Camp reserve"), Acct(101, "Checking"),
                      Acct(620, "Camping", kStatusDeleted), Acct(0, "")};
    AcctTable.rowCount = 4;
    AcctTable.liveCount = 3;
    AcctTable.freeCount = 1;
    AcctTable.byNumber = {2, 0, 3, 1, 4};
  }
  void TearDown() override {
    AcctTable = m_acct;
    MemberTable = m_member;
    EquipTable = m_equip;
    ScheduleTable = m_schedule;
    TransTable.freeCount = m_free[0];
    SupportTable.freeCount = m_free[1];
    SplitTable.freeCount = m_free[2];
    SubAcctTable.freeCount = m_free[3];
  }
  AcctKeyTable m_acct;
  MemberKeyTable m_member;
  EquipKeyTable m_equip;
  ScheduleKeyTable m_schedule;
  std::vector<int> m_free;
};

std::vector<int> Rows(const std::vector<IndexPlace>& places) {
  std::vector<int> rows;
  for (const IndexPlace& p : places) rows.push_back(p.pos * 10 + p.row);
  return rows;
}

TEST_F(TableQueries, AccountsInNumberOrderLeaveOutDeletedOnesAndDamagedEntries) {
  // Each place as pos * 10 + row.
  EXPECT_EQ(Rows(AccountsByNumber()), (std::vector<int>{2, 10, 31}));
  EXPECT_EQ(LiveAccountCount(), 3);
  EXPECT_EQ(AccountRowCount(), 4);
  AcctTable.byNumber[1] = 40;  // outside the table's rows
  EXPECT_EQ(Rows(AccountsByNumber()), (std::vector<int>{2, 31}));
  AcctTable.byNumber.resize(2);  // an index shorter than the table
  EXPECT_EQ(Rows(AccountsByNumber()), (std::vector<int>{2}));
}

// The management lists of equipment and schedules walk their own indexes
// by the same rule as the accounts.
TEST_F(TableQueries, EquipmentAndSchedulesInTheirIndexOrder) {
  EquipTable = {};
  EquipTable.keys.resize(4);
  EquipTable.keys[1].status = kStatusDeleted;
  EquipTable.rowCount = 3;
  EquipTable.byDescription = {2, 1, 0, 3};
  ScheduleTable = {};
  ScheduleTable.keys.resize(3);
  ScheduleTable.keys[0].status = kStatusMarked;  // marked is not deleted
  ScheduleTable.rowCount = 3;
  ScheduleTable.byName = {1, 7, 0};
  const struct {
    const char* list;
    std::vector<IndexPlace> (*query)();
    std::vector<int> places;  // pos * 10 + row
  } cases[] = {{"equipment", &EquipmentByDescription, {2, 20}}, {"schedules", &SchedulesByName, {1, 20}}};
  for (const auto& c : cases) EXPECT_EQ(Rows(c.query()), c.places) << c.list;
}

TEST_F(TableQueries, AnAccountByPlaceOrNumber) {
  const struct {
    int pos;
    int row;  // -1: none
  } places[] = {{0, 2}, {3, 1}, {-1, -1}, {4, -1}, {5, -1}, {99, -1}};
  for (const auto& c : places) {
    EXPECT_EQ(AccountRowAt(c.pos), c.row) << "pos " << c.pos;
    const AcctKey* k = AccountKeyAt(c.pos);
    EXPECT_EQ(k ? static_cast<int>(k - AcctTable.keys.data()) : -1, c.row) << "pos " << c.pos;
  }
  const struct {
    int number;
    const char* name;  // nullptr: none
  } numbers[] = {{101, "Checking"}, {710, "Camp reserve"}, {620, nullptr}, {999, nullptr}, {0, nullptr}};
  for (const auto& c : numbers) {
    const AcctKey* k = AccountKeyOf(c.number);
    if (!c.name) {
      EXPECT_EQ(k, nullptr) << c.number;
    } else {
      ASSERT_NE(k, nullptr) << c.number;
      EXPECT_STREQ(k->name, c.name);
    }
  }
}

TEST_F(TableQueries, PassbookHoldersAreLiveMembersWithAPassbookInTypeNameOrder) {
  MemberTable = {};
  MemberTable.keys.assign(kMemberSlots + 2, Member(1));
  MemberTable.keys[1] = Member(0);                  // no passbook
  MemberTable.keys[2] = Member(1, kStatusDeleted);  // deleted
  MemberTable.keys[3] = Member(1, kStatusMarked);   // marked: a holder, not live
  MemberTable.rowCount = kMemberSlots + 2;
  // Type and name order; a damaged entry, and a row beyond the share slots.
  MemberTable.byTypeName = {4, 3, 2, 1, -1, 9999, kMemberSlots, 0};
  EXPECT_EQ(PassbookHolderRows(), (std::vector<int>{4, 3, 0}));
  const struct {
    int row;
    bool live;
    bool key;
  } rows[] = {{0, true, true}, {1, true, true}, {2, false, true}, {3, false, true},
              {-1, false, false}, {kMemberSlots + 2, false, false}};
  for (const auto& c : rows) {
    EXPECT_EQ(MemberLive(c.row), c.live) << "row " << c.row;
    EXPECT_EQ(MemberKeyAt(c.row) != nullptr, c.key) << "row " << c.row;
  }
}

TEST_F(TableQueries, EachTablesFreeRecordsAreToldApart) {
  AcctTable.freeCount = 1;
  TransTable.freeCount = 2;
  SupportTable.freeCount = 3;
  SplitTable.freeCount = 4;
  SubAcctTable.freeCount = 5;
  EquipTable.freeCount = 6;
  ScheduleTable.freeCount = 7;
  const FreeRecords free = FreeRecordCounts();
  EXPECT_EQ((std::vector<int>{free.accounts, free.transactions, free.supportLines, free.passbookSplits,
                              free.splitShares, free.equipment, free.schedules}),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
