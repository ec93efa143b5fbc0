// The screens' and the reports' questions about accounts, members, the
// tables' rows and free records, asked of small key tables written out
// here, damaged index entries among them.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "store/KeyTable.h"
#include "store/TableQueries.h"

namespace {

// Builds an account key with just its number, name and status set; whatever else the queries read
// from it is what the key's own construction left there, such as the zero in `selected` that the
// choice test counts on.
AcctKey Acct(LONG number, const char* name, char status = kStatusLive) {
  AcctKey k;
  k.number = number;
  // Copies at most one character less than the array holds, so a long name is cut short and the
  // last byte stays as the key was constructed.
  std::strncpy(k.name, name, sizeof k.name - 1);
  k.status = status;
  return k;
}

// A member key with no name or type given, for the queries that look at passbook and status alone.
MemberKey Member(LONG passbook, char status = kStatusLive) {
  MemberKey k;
  k.passbook = passbook;
  k.status = status;
  return k;
}

// A member key found by kind and name. For type 2 the name goes into `subunit` and `lastName` is
// left alone, so a search that compares the wrong field for the kind misses it.
MemberKey Named(LONG type, const char* last, const char* first, char status = kStatusLive) {
  MemberKey k;
  k.type = type;
  std::strncpy(type == 2 ? k.subunit : k.lastName, last, sizeof k.lastName - 1);
  std::strncpy(k.firstName, first, sizeof k.firstName - 1);
  k.status = status;
  return k;
}

// The queries read global tables, so each test here overwrites those globals. SetUp puts aside a
// copy of all ten and TearDown puts them back, which lets a test leave its tables damaged, resized
// or half filled without upsetting the tests after it. Only the accounts get contents here; a test
// fills the other tables it needs.
class TableQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copies come before any change: a table altered ahead of its copy would be put back
    // altered.
    m_acct = AcctTable;
    m_member = MemberTable;
    m_equip = EquipTable;
    m_schedule = ScheduleTable;
    m_friend = FriendTable;
    m_budget = BudgetTable;
    m_trans = TransTable;
    m_support = SupportTable;
    m_splits = SplitTable;
    m_shares = SubAcctTable;
    // Rows 0-3 and a row of room. Number order: 101 (2), 520 (0), 620
    // (deleted, 3), 710 (1).
    AcctTable = {};
    // Five keys are held but four are counted. Row 4 has number 0 and a live status, so a query
    // that goes by the size of `keys` instead of `rowCount` would take it for an account.
    AcctTable.keys = {Acct(520, "Fundraising"), Acct(710, "Camp reserve"), Acct(101, "Checking"),
                      Acct(620, "Camping", kStatusDeleted), Acct(0, "")};
    AcctTable.rowCount = 4;
    AcctTable.liveCount = 3;
    AcctTable.freeCount = 1;
    // Holds the room row as well, at position 4, so a walk has to check the row it finds against
    // `rowCount` and not just stay inside the index.
    AcctTable.byNumber = {2, 0, 3, 1, 4};
  }
  // gtest runs this after a failed ASSERT too, so the globals are put back even when a test stops
  // half-way.
  void TearDown() override {
    AcctTable = m_acct;
    MemberTable = m_member;
    EquipTable = m_equip;
    ScheduleTable = m_schedule;
    FriendTable = m_friend;
    BudgetTable = m_budget;
    TransTable = m_trans;
    SupportTable = m_support;
    SplitTable = m_splits;
    SubAcctTable = m_shares;
  }
  AcctKeyTable m_acct;
  MemberKeyTable m_member;
  EquipKeyTable m_equip;
  ScheduleKeyTable m_schedule;
  FriendKeyTable m_friend;
  BudgetKeyTable m_budget;
  TransKeyTable m_trans;
  SupportKeyTable m_support;
  LineKeyTable m_splits;
  LineKeyTable m_shares;
};

// Packs position and row into one number so that a whole list compares in one line: position 3
// holding row 1 gives 31. It reads back without doubt only while rows stay below 10, as they do in
// these tables.
std::vector<int> Rows(const std::vector<IndexPlace>& places) {
  std::vector<int> rows;
  for (const IndexPlace& p : places) rows.push_back(p.pos * 10 + p.row);
  return rows;
}

// The position given is the place in the index, not a running count of the accounts listed. Row 3
// at position 2 is deleted, so the list goes from position 1 to position 3 (10, then 31) and
// leaves a gap.
TEST_F(TableQueries, AccountsInNumberOrderLeaveOutDeletedOnesAndDamagedEntries) {
  // Each place as pos * 10 + row.
  EXPECT_EQ(Rows(AccountsByNumber()), (std::vector<int>{2, 10, 31}));
  EXPECT_EQ(LiveCount(StoreTable::kAccounts), 3);
  EXPECT_EQ(RowCount(StoreTable::kAccounts), 4);
  // Only the damaged entry drops out; row 1 still comes with its position 3.
  AcctTable.byNumber[1] = 40;  // outside the table's rows
  EXPECT_EQ(Rows(AccountsByNumber()), (std::vector<int>{2, 31}));
  // What is left is {2, 40}: the walk must stop at the end of the index although four rows are
  // counted, and entry 40 is still damaged, so row 2 alone remains.
  AcctTable.byNumber.resize(2);  // an index shorter than the table
  EXPECT_EQ(Rows(AccountsByNumber()), (std::vector<int>{2}));
}

// The management lists of equipment, schedules and friends walk their own
// indexes by the same rule as the accounts, and a record screen steps
// through the same places.
TEST_F(TableQueries, EquipmentSchedulesAndFriendsInTheirIndexOrder) {
  EquipTable = {};
  EquipTable.keys.resize(4);
  EquipTable.keys[1].status = kStatusDeleted;
  EquipTable.rowCount = 3;
  // Row 1 is deleted and entry 3 is the room after three counted rows, so positions 0 and 2
  // remain: 2 and 20.
  EquipTable.byDescription = {2, 1, 0, 3};
  ScheduleTable = {};
  ScheduleTable.keys.resize(3);
  ScheduleTable.keys[0].status = kStatusMarked;  // marked is not deleted
  ScheduleTable.rowCount = 3;
  // Entry 7 is outside the three rows. Position 2 still gives row 0, marked but listed, as 20.
  ScheduleTable.byName = {1, 7, 0};
  FriendTable = {};
  FriendTable.keys.resize(3);
  FriendTable.keys[0].status = kStatusDeleted;
  FriendTable.rowCount = 3;
  // The deleted row comes first in the index, so the list starts at position 1 with row 2, which
  // is 12.
  FriendTable.byName = {0, 2, 1};
  const struct {
    const char* list;
    std::vector<IndexPlace> (*query)();
    std::vector<int> places;  // pos * 10 + row
  } cases[] = {{"equipment", &EquipmentByDescription, {2, 20}},
               {"schedules", &SchedulesByName, {1, 20}},
               {"friends", &FriendsByName, {12, 21}}};
  for (const auto& c : cases) EXPECT_EQ(Rows(c.query()), c.places) << c.list;
  // RowAt and ListedRowAt differ just at deleted rows: friends position 0 holds deleted row 0,
  // which RowAt gives and ListedRowAt answers with -1. A damaged entry, a room row or a position
  // outside the index is -1 from both.
  const struct {
    KeyOrder order;
    int pos;
    int row;     // RowAt
    int listed;  // ListedRowAt
  } places[] = {{KeyOrder::kEquipmentByDescription, 1, 1, -1}, {KeyOrder::kEquipmentByDescription, 3, -1, -1},
                {KeyOrder::kSchedulesByName, 1, -1, -1},       {KeyOrder::kSchedulesByName, 2, 0, 0},
                {KeyOrder::kFriendsByName, 0, 0, -1},          {KeyOrder::kFriendsByName, 1, 2, 2},
                {KeyOrder::kFriendsByName, 3, -1, -1},         {KeyOrder::kAccountsByNumber, 2, 3, -1},
                {KeyOrder::kAccountsByNumber, 3, 1, 1},        {KeyOrder::kAccountsByNumber, -1, -1, -1}};
  for (const auto& c : places) {
    EXPECT_EQ(RowAt(c.order, c.pos), c.row) << static_cast<int>(c.order) << " pos " << c.pos;
    EXPECT_EQ(ListedRowAt(c.order, c.pos), c.listed) << static_cast<int>(c.order) << " pos " << c.pos;
  }
}

// The reports walk every index of a table, with or without the deleted
// records; each order reads its own index, by the rule of the lists above.
TEST_F(TableQueries, EveryOrderGivesItsRowsWithAndWithoutTheDeletedOnes) {
  // The indexes of one table are given different orders, or different damage, so that a query
  // reading the wrong one gives a different list.
  EquipTable = {};
  EquipTable.keys.resize(4);
  EquipTable.keys[1].status = kStatusDeleted;
  EquipTable.keys[2].status = kStatusMarked;
  EquipTable.rowCount = 3;
  EquipTable.byDescription = {2, 1, 0, 3};
  EquipTable.byDateDescription = {1, 0, 2, 3};
  // The walk covers as many entries as there are counted rows, here three. Entry 7 uses up one of
  // them, so row 2 at position 3 is not reached and the rows are {0, 1}; leaving out deleted row 1
  // gives {0}.
  EquipTable.byInventory = {0, 7, 1, 2};  // a damaged entry
  FriendTable = {};
  FriendTable.keys.resize(3);
  FriendTable.keys[0].status = kStatusDeleted;
  FriendTable.rowCount = 3;
  FriendTable.byName = {0, 2, 1};
  // Row 2 is missing from this index, so it is missing from the list too: the walk ends with the
  // index and does not look for rows left out of it.
  FriendTable.byContribution = {1, 0};  // shorter than the table
  MemberTable = {};
  MemberTable.keys.resize(3);
  MemberTable.keys[2].status = kStatusDeleted;
  MemberTable.rowCount = 3;
  MemberTable.byTypeName = {2, 1, 0};
  MemberTable.byTypeSubunitName = {1, 2, 0};
  ScheduleTable = {};
  ScheduleTable.keys.resize(2);
  ScheduleTable.keys[0].status = kStatusDeleted;
  ScheduleTable.rowCount = 2;
  ScheduleTable.byName = {0, 1};
  ScheduleTable.byAccount = {1, 0};
  AcctTable.byName = {1, 2, 0, 3, 4};  // Camp reserve, Checking, Fundraising, Camping
  const struct {
    KeyOrder order;
    std::vector<int> rows;    // RowsInOrder
    std::vector<int> listed;  // ListedRows
  } cases[] = {{KeyOrder::kAccountsByNumber, {2, 0, 3, 1}, {2, 0, 1}},
               {KeyOrder::kAccountsByName, {1, 2, 0, 3}, {1, 2, 0}},
               {KeyOrder::kEquipmentByDescription, {2, 1, 0}, {2, 0}},
               {KeyOrder::kEquipmentByDateDescription, {1, 0, 2}, {0, 2}},
               {KeyOrder::kEquipmentByInventory, {0, 1}, {0}},
               {KeyOrder::kFriendsByName, {0, 2, 1}, {2, 1}},
               {KeyOrder::kFriendsByContribution, {1, 0}, {1}},
               {KeyOrder::kMembersByTypeName, {2, 1, 0}, {1, 0}},
               {KeyOrder::kMembersByTypeSubunitName, {1, 2, 0}, {1, 0}},
               {KeyOrder::kSchedulesByName, {0, 1}, {1}},
               {KeyOrder::kSchedulesByAccount, {1, 0}, {1}}};
  for (const auto& c : cases) {
    EXPECT_EQ(RowsInOrder(c.order), c.rows) << static_cast<int>(c.order);
    EXPECT_EQ(ListedRows(c.order), c.listed) << static_cast<int>(c.order);
  }
}

// A report that follows a file's order lists the rows in use of its table:
// marked rows are in use, deleted ones and the room after the rows are not.
TEST_F(TableQueries, RowsInUseOfEachTableInTableOrder) {
  // Fills a table with one key for each status and sets the row count apart from it, so the two
  // can disagree. A count below the keys held leaves room rows; a count above them must not lead a
  // query past the end of `keys`.
  const auto statuses = [](auto& table, std::initializer_list<char> rows, int counted) {
    table = {};
    for (char status : rows) table.keys.emplace_back().status = status;
    table.rowCount = counted;
  };
  const char D = kStatusDeleted, M = kStatusMarked, L = kStatusLive;
  statuses(AcctTable, {D, L, L, D}, 4);
  // Row 2 is live but past the count of two, so it is room and only row 0 is in use.
  statuses(BudgetTable, {L, D, L}, 2);
  statuses(EquipTable, {M, D, D}, 3);
  statuses(FriendTable, {D, D, L}, 3);
  // The rows are cut to the three keys held, which gives {0, 1, 2}.
  statuses(MemberTable, {L, M, L}, 5);  // more rows counted than held
  statuses(ScheduleTable, {D}, 1);
  statuses(TransTable, {L, D, M, L}, 3);
  statuses(SupportTable, {D, L}, 2);
  SplitTable = {};
  // The split and share tables have bare line keys and no status: -1 marks a free row. Key 0 in
  // the shares is in use, so a check for a positive or nonzero key would lose row 2 there.
  SplitTable.keys = {-1, 111, 120, -1};
  SplitTable.rowCount = 4;
  SubAcctTable = {};
  SubAcctTable.keys = {111, -1, 0, 121};
  // Leaves the row with key 121 as room after the counted rows.
  SubAcctTable.rowCount = 3;
  const struct {
    StoreTable table;
    std::vector<int> rows;
  } cases[] = {{StoreTable::kAccounts, {1, 2}},      {StoreTable::kBudgets, {0}},      {StoreTable::kEquipment, {0}},
               {StoreTable::kFriends, {2}},          {StoreTable::kMembers, {0, 1, 2}}, {StoreTable::kSchedules, {}},
               {StoreTable::kTransactions, {0, 2}}, {StoreTable::kSupportLines, {1}},
               {StoreTable::kPassbookSplits, {1, 2}}, {StoreTable::kSplitShares, {0, 2}}};
  // AnyInUse must agree with the list in every case; the schedules, with their one row deleted,
  // give the false answer.
  for (const auto& c : cases) {
    EXPECT_EQ(RowsInUse(c.table), c.rows) << static_cast<int>(c.table);
    EXPECT_EQ(AnyInUse(c.table), !c.rows.empty()) << static_cast<int>(c.table);
  }
}

// Each kind of key is read from its own table, and only within its rows.
TEST_F(TableQueries, AKeyIsReadFromItsOwnTable) {
  // Sets the keys held and the rows counted separately. A key can be read only where both allow
  // it, so the smaller of the two is the limit.
  const auto sized = [](auto& table, std::size_t held, int counted) {
    table = {};
    table.keys.resize(held);
    table.rowCount = counted;
  };
  sized(EquipTable, 2, 1);
  sized(FriendTable, 3, 3);
  sized(ScheduleTable, 1, 2);  // more rows counted than held
  sized(MemberTable, 4, 2);
  sized(TransTable, 3, 3);
  sized(SupportTable, 4, 1);
  // Turns each pointer into its row by its distance from the table's first key, which also shows
  // that the query points into the table and not at a copy. The first result is for row -1, the
  // others for rows 0 to 3.
  const auto reach = [](const auto* first, auto query) {  // rows 0 to 4 read, -1 for none
    std::vector<int> rows;
    for (int row = -1; row < 4; ++row) rows.push_back(query(row) ? static_cast<int>(query(row) - first) : -1);
    return rows;
  };
  // The accounts are those of SetUp. Row 3 is deleted and its key is still given, since KeyAt goes
  // by the row's range and not by its status.
  EXPECT_EQ(reach(AcctTable.keys.data(), &KeyAt<AcctKey>), (std::vector<int>{-1, 0, 1, 2, 3}));
  EXPECT_EQ(reach(EquipTable.keys.data(), &KeyAt<EquipKey>), (std::vector<int>{-1, 0, -1, -1, -1}));
  EXPECT_EQ(reach(FriendTable.keys.data(), &KeyAt<FriendKey>), (std::vector<int>{-1, 0, 1, 2, -1}));
  EXPECT_EQ(reach(MemberTable.keys.data(), &KeyAt<MemberKey>), (std::vector<int>{-1, 0, 1, -1, -1}));
  // Two rows are counted but one key is held, so row 1 gives none.
  EXPECT_EQ(reach(ScheduleTable.keys.data(), &KeyAt<ScheduleKey>), (std::vector<int>{-1, 0, -1, -1, -1}));
  EXPECT_EQ(reach(TransTable.keys.data(), &KeyAt<TransKey>), (std::vector<int>{-1, 0, 1, 2, -1}));
  EXPECT_EQ(reach(SupportTable.keys.data(), &KeyAt<SupportKey>), (std::vector<int>{-1, 0, -1, -1, -1}));
}

TEST_F(TableQueries, AnAccountByPlaceOrNumber) {
  // Position 4 is inside the index but holds the room row; 5 and 99 are past the index's end. All
  // three give none.
  const struct {
    int pos;
    int row;  // -1: none
  } places[] = {{0, 2}, {3, 1}, {-1, -1}, {4, -1}, {5, -1}, {99, -1}};
  for (const auto& c : places) {
    EXPECT_EQ(RowAt(KeyOrder::kAccountsByNumber, c.pos), c.row) << "pos " << c.pos;
    const AcctKey* k = AccountKeyAt(c.pos);
    EXPECT_EQ(k ? static_cast<int>(k - AcctTable.keys.data()) : -1, c.row) << "pos " << c.pos;
  }
  // Number 620 belongs to a deleted account, and 0 is the number in the room row; neither may be
  // found. AccountRowOf and AccountKeyOf have to agree on each number.
  const struct {
    int number;
    const char* name;  // nullptr: none
    int row;
  } numbers[] = {{101, "Checking", 2}, {710, "Camp reserve", 1}, {620, nullptr, -1}, {999, nullptr, -1},
                 {0, nullptr, -1}};
  for (const auto& c : numbers) {
    EXPECT_EQ(AccountRowOf(c.number), c.row) << c.number;
    const AcctKey* k = AccountKeyOf(c.number);
    if (!c.name) {
      EXPECT_EQ(k, nullptr) << c.number;
    } else {
      // An ASSERT, since the next line reads through the pointer.
      ASSERT_NE(k, nullptr) << c.number;
      EXPECT_STREQ(k->name, c.name);
    }
  }
}

// The report pickers' choice is kept in the keys of the rows chosen, and
// only within the tables' rows.
TEST_F(TableQueries, AChoiceIsMarkedInItsOwnRowOnly) {
  // Three member keys are held and two counted, so row 2 can be written without harm but is not a
  // row of the table, and must stay unmarked.
  MemberTable = {};
  MemberTable.keys.resize(3);
  MemberTable.rowCount = 2;
  // The same rows go to both tables. Accounts count four rows and take 1 and 2; members count two
  // and take 1 alone. Rows -1 and 9 are outside both and must change nothing.
  for (int row : {-1, 1, 2, 9}) {
    MarkAccountChosen(row, true);
    MarkMemberChosen(row, true);
  }
  const auto chosen = [](const auto& table) {
    std::vector<LONG> marks;
    for (const auto& k : table.keys) marks.push_back(k.selected);
    return marks;
  };
  EXPECT_EQ(chosen(AcctTable), (std::vector<LONG>{0, 1, 1, 0, 0}));
  EXPECT_EQ(chosen(MemberTable), (std::vector<LONG>{0, 1, 0}));
  // Clearing one row leaves the others chosen: account row 1 keeps its mark.
  MarkAccountChosen(2, false);
  MarkMemberChosen(1, false);
  EXPECT_EQ(chosen(AcctTable), (std::vector<LONG>{0, 1, 0, 0, 0}));
  EXPECT_EQ(chosen(MemberTable), (std::vector<LONG>{0, 0, 0}));
}

TEST_F(TableQueries, PassbookHoldersAreLiveMembersWithAPassbookInTypeNameOrder) {
  MemberTable = {};
  // Every row starts as a live holder, so each row left out below is left out for the one thing
  // changed in it. The two rows past `kMemberSlots` give a row that is valid in the table but has
  // no share slot.
  MemberTable.keys.assign(kMemberSlots + 2, Member(1));
  MemberTable.keys[1] = Member(0);                  // no passbook
  MemberTable.keys[2] = Member(1, kStatusDeleted);  // deleted
  MemberTable.keys[3] = Member(1, kStatusMarked);   // marked: a holder, not live
  MemberTable.rowCount = kMemberSlots + 2;
  // Type and name order; a damaged entry, and a row beyond the share slots.
  MemberTable.byTypeName = {4, 3, 2, 1, -1, 9999, kMemberSlots, 0};
  // Rows 2 and 1 fail by status and passbook, -1 and 9999 are damaged entries, and `kMemberSlots`
  // is beyond the slots. The rest keep the order of the index, not of the table.
  EXPECT_EQ(PassbookHolderRows(), (std::vector<int>{4, 3, 0}));
  // MemberLive asks for status alone: row 1 is live without a passbook, while marked row 3 is not
  // live though it was listed as a holder above. The key can be read for any counted row, deleted
  // or not.
  const struct {
    int row;
    bool live;
    bool key;
  } rows[] = {{0, true, true}, {1, true, true}, {2, false, true}, {3, false, true},
              {-1, false, false}, {kMemberSlots + 2, false, false}};
  for (const auto& c : rows) {
    EXPECT_EQ(MemberLive(c.row), c.live) << "row " << c.row;
    EXPECT_EQ(KeyAt<MemberKey>(c.row) != nullptr, c.key) << "row " << c.row;
  }
}

TEST_F(TableQueries, AccountsOfAClassInTableAndNumberOrder) {
  // 520 income, 710 reserve, 101 checking, 620 expense (deleted).
  const struct {
    // Each letter is one class, and an account is listed if its class is among them. The letters'
    // own order does not matter: "RAI" gives rows 0, 1, 2 by table and 2, 0, 1 by number. An empty
    // string asks for no class and gives none.
    const char* classes;
    std::vector<int> rows;
    std::vector<int> byNumber;
  } cases[] = {{"IE", {0}, {0}},           {"R", {1}, {1}}, {"A", {2}, {2}}, {"L", {}, {}},
               {"RAI", {0, 1, 2}, {2, 0, 1}}, {"", {}, {}}};
  // The keys were given no class, so the queries have to work it out from the account number.
  for (const auto& c : cases) {
    EXPECT_EQ(AccountsOfClass(c.classes), c.rows) << c.classes;
    EXPECT_EQ(AccountsOfClassByNumber(c.classes), c.byNumber) << c.classes;
  }
}

// Adds members whose names differ in case, kind or status only, so that each query must tell them
// apart by the right one. The base's TearDown puts the member table back.
class MemberQueries : public TableQueries {
 protected:
  void SetUp() override {
    // Must come first: it copies the member table that the next lines replace.
    TableQueries::SetUp();
    MemberTable = {};
    MemberTable.keys = {Named(0, "Baker", "Ann"),
                        Named(1, "baker", "ANN"),
                        Named(0, "BAKER", "ann", kStatusDeleted),
                        Named(0, "Baker", "Ann", kStatusMarked),
                        Named(2, "Eagles", ""),
                        Named(2, "Hawks", "", kStatusDeleted),
                        MemberKey{}};
    // Leaves the seventh key as room, where a new member could go.
    MemberTable.rowCount = 6;
    MemberTable.freeCount = 2;
    // Deleted rows 2 and 5 stay in the index, and marked row 3 stands ahead of row 0, so index
    // order and table order differ for the same name.
    MemberTable.byTypeName = {3, 0, 2, 1, 5, 4};
  }
};

TEST_F(MemberQueries, MembersOfAKindInTypeNameOrder) {
  // Kind 0 is at positions 0 to 2, and deleted row 2 drops out, leaving 3 and 10. Kind 2 is at
  // positions 4 and 5; row 5 is deleted, so row 4 is left as 54.
  const struct {
    LONG type;
    std::vector<int> places;  // pos * 10 + row
  } cases[] = {{0, {3, 10}}, {1, {31}}, {2, {54}}, {3, {}}};
  for (const auto& c : cases) EXPECT_EQ(Rows(MembersOfKind(c.type)), c.places) << c.type;
}

// The import finds a member by kind and name, case ignored; a marked member
// still counts, a deleted one does not.
TEST_F(MemberQueries, AMemberOrSubunitByName) {
  // Names must match whole, so "Bake" and "Anne" find nothing. Rows 0 and 3 come in table order,
  // though the index has 3 first. Kind 2 does not match "Baker", which is in the table under kinds
  // 0 and 1.
  const struct {
    LONG type;
    const char* last;
    const char* first;
    std::vector<int> rows;
  } members[] = {{0, "baker", "ann", {0, 3}},
                 {1, "Baker", "Ann", {1}},
                 {0, "Baker", "Anne", {}},
                 {0, "Bake", "Ann", {}},
                 {2, "Baker", "Ann", {}}};
  for (const auto& c : members) EXPECT_EQ(MembersNamed(c.type, c.last, c.first), c.rows) << c.type << c.last << c.first;
  // "Hawks" is deleted, and "Baker" is a name of members, not of a subunit.
  const struct {
    const char* name;
    bool named;
  } subunits[] = {{"eagles", true}, {"EAGLES", true}, {"Hawks", false}, {"Baker", false}, {"Eagle", false}};
  for (const auto& c : subunits) EXPECT_EQ(SubunitNamed(c.name), c.named) << c.name;
}

// A member is added at the first deleted row, else after the last one: the
// table must count a free record and hold that row.
TEST_F(MemberQueries, AMemberRecordIsFreeOnlyWhereTheAddCanGo) {
  // The count and the table must both allow the add. With none counted free, a deleted row does
  // not help. With no deleted row, the add would go to row 6, which a table of seven keys holds
  // and one of six does not.
  const struct {
    const char* what;
    int freeCount;
    char row2;   // status of the deleted row 2
    int rows;    // rows the table holds
    bool free;
  } cases[] = {{"a deleted row", 1, kStatusDeleted, 7, true},
               {"none counted free", 0, kStatusDeleted, 7, false},
               {"room after the last row", 1, kStatusLive, 7, true},
               {"no room after the last row", 1, kStatusLive, 6, false}};
  // Each case starts from this copy, since the one before it changed statuses and size.
  const MemberKeyTable start = MemberTable;
  for (const auto& c : cases) {
    MemberTable = start;
    MemberTable.freeCount = c.freeCount;
    MemberTable.keys[2].status = c.row2;
    // Row 5 is deleted in the fixture; making it live leaves row 2 as the only row that can be
    // reused.
    MemberTable.keys[5].status = kStatusLive;
    MemberTable.keys.resize(static_cast<size_t>(c.rows));
    EXPECT_EQ(MemberSlotFree(), c.free) << c.what;
  }
}

// Here a marked schedule is left out, unlike in the management list, so row 1 is missing. Rows 0
// and 4 remain: row 3 is deleted and row 5 lies past the count.
TEST_F(TableQueries, LiveSchedulesOfAnAccountInTableOrder) {
  ScheduleTable = {};
  ScheduleTable.keys.resize(6);
  const struct {
    LONG account;
    char status;
  } rows[] = {{520, kStatusLive},    {520, kStatusMarked}, {610, kStatusLive},
              {520, kStatusDeleted}, {520, kStatusLive},   {520, kStatusLive}};
  for (size_t r = 0; r < 6; ++r) {
    ScheduleTable.keys[r].account = rows[r].account;
    ScheduleTable.keys[r].status = rows[r].status;
  }
  ScheduleTable.rowCount = 5;  // row 5 is room
  EXPECT_EQ(LiveSchedulesOn(520), (std::vector<int>{0, 4}));
  EXPECT_EQ(LiveSchedulesOn(610), (std::vector<int>{2}));
  EXPECT_EQ(LiveSchedulesOn(999), (std::vector<int>{}));
}

TEST_F(TableQueries, EachTablesRowsAndLiveRowsAreToldApart) {
  // Points at the counts in the global tables themselves, so one loop can set them all.
  const struct {
    StoreTable table;
    int* rows;
    int* live;
  } tables[] = {{StoreTable::kAccounts, &AcctTable.rowCount, &AcctTable.liveCount},
                {StoreTable::kBudgets, &BudgetTable.rowCount, &BudgetTable.liveCount},
                {StoreTable::kEquipment, &EquipTable.rowCount, &EquipTable.liveCount},
                {StoreTable::kFriends, &FriendTable.rowCount, &FriendTable.liveCount},
                {StoreTable::kMembers, &MemberTable.rowCount, &MemberTable.liveCount},
                {StoreTable::kSchedules, &ScheduleTable.rowCount, &ScheduleTable.liveCount},
                {StoreTable::kTransactions, &TransTable.rowCount, &TransTable.liveCount},
                {StoreTable::kSupportLines, &SupportTable.rowCount, &SupportTable.liveCount},
                {StoreTable::kPassbookSplits, &SplitTable.rowCount, &SplitTable.liveCount},
                {StoreTable::kSplitShares, &SubAcctTable.rowCount, &SubAcctTable.liveCount}};
  const int n = static_cast<int>(std::size(tables));
  // All counts are set before any is read, to 11 to 20 for rows and 1 to 10 for live rows. No two
  // are equal, so an answer from another table or from the other count shows.
  for (int i = 0; i < n; ++i) {
    *tables[i].rows = 11 + i;
    *tables[i].live = 1 + i;
  }
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(RowCount(tables[i].table), 11 + i) << i;
    EXPECT_EQ(LiveCount(tables[i].table), 1 + i) << i;
  }
}

TEST_F(TableQueries, EachTablesFreeRecordsAreToldApart) {
  // A different number for each table, so two counts exchanged in FreeRecordCounts would show.
  // Budgets are not asked about here.
  AcctTable.freeCount = 1;
  TransTable.freeCount = 2;
  SupportTable.freeCount = 3;
  SplitTable.freeCount = 4;
  SubAcctTable.freeCount = 5;
  EquipTable.freeCount = 6;
  ScheduleTable.freeCount = 7;
  MemberTable.freeCount = 8;
  FriendTable.freeCount = 9;
  const FreeRecords free = FreeRecordCounts();
  EXPECT_EQ((std::vector<int>{free.accounts, free.transactions, free.supportLines, free.passbookSplits,
                              free.splitShares, free.equipment, free.schedules, free.members, free.friends}),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
