// Passbook splits and their shares: the row each share takes, and the
// counts of live and free rows that let a posting skip the look for a free
// one, kept as a fresh read of the files gives them at every change (a
// failed write and the operation undone among them).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"
#include "store/TransStore.h"
#include "store/WriteFailures.h"

namespace {

using fixture::FiscalYear;

// The fixture's four members and eight scouts after them.
constexpr int kMembers = 12;

// A deposit to 101 whose line 0 (income 520) is split in cash among
// `members`, 10.00 each.
std::unique_ptr<TransactionDetail> SplitDeposit(LONG id, const std::set<int>& members) {
  auto d = std::make_unique<TransactionDetail>();
  const int amount = 1000 * static_cast<int>(members.size());
  fixture::StartTransaction(*d, id, 6, "20080615", 1, amount, "DEP");
  d->lines[0].account = 520;
  d->lines[0].amount = amount;
  d->lines[0].factor = 1;
  d->lines[0].split = 1;
  d->splits[0].factor = 1;
  for (const int m : members) d->shares[0][m].cash = 1000;
  return d;
}

// The sub-account rows of line 0 of transaction `id`: (member, row), by member.
std::vector<std::pair<int, int>> SharesOf(LONG id) {
  std::vector<std::pair<int, int>> shares;
  for (int r = 0; r < SubAcctTable.rowCount; ++r) {
    if (SubAcctTable.keys[static_cast<size_t>(r)] != LineKey(id, 0)) continue;
    SubAccountRecord s;
    EXPECT_EQ(ReadRecord(SubAcctFile, s, r), 1);
    shares.emplace_back(s.memberRow, r);
  }
  std::sort(shares.begin(), shares.end());
  return shares;
}

std::vector<int> FreeRows() {
  std::vector<int> free;
  for (int r = 0; r < SubAcctTable.rowCount; ++r)
    if (SubAcctTable.keys[static_cast<size_t>(r)] == -1) free.push_back(r);
  return free;
}

int Modify(LONG id, const std::set<int>& members) {
  int row = -1;
  EXPECT_EQ(FindTransaction(id, &row), 1);
  auto d = SplitDeposit(id, members);
  return ModifyTransaction(row, &d->transaction, d->lines, d->splits, d->shares);
}

// The shares of a split take the free rows in the order of their members,
// the lowest first, then rows past the last; a share taken away by a change
// frees its row for a share that change adds after it.
TEST(SplitStore, SharesTakeTheLowestFreeRowsAndOnesTheSameChangeFrees) {
  FiscalYear fy;
  fixture::AddPassbookScouts(kMembers - 4);
  const LONG holes = NextTransId++, after = NextTransId++, added = NextTransId++;
  auto d = SplitDeposit(holes, {0, 1, 2, 3, 4, 5});
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  d = SplitDeposit(after, {6, 7});
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  ASSERT_EQ(DeleteTransaction(holes, 0), 1);
  const std::vector<int> free = FreeRows();
  ASSERT_EQ(free.size(), 6u);
  const int end = SubAcctTable.rowCount;

  d = SplitDeposit(added, {1, 3, 4, 6, 7, 8, 9, 10});
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  EXPECT_EQ(SharesOf(added), (std::vector<std::pair<int, int>>{{1, free[0]},
                                                               {3, free[1]},
                                                               {4, free[2]},
                                                               {6, free[3]},
                                                               {7, free[4]},
                                                               {8, free[5]},
                                                               {9, end},
                                                               {10, end + 1}}));
  // Member 0 joins the split (past the last row), member 1 leaves it and
  // members 2 and 11 join it after: 2 takes the row 1 freed, 11 the next
  // past the last.
  ASSERT_EQ(Modify(added, {0, 2, 3, 4, 6, 7, 8, 9, 10, 11}), 1);
  EXPECT_EQ(SharesOf(added), (std::vector<std::pair<int, int>>{{0, end + 2},
                                                               {2, free[0]},
                                                               {3, free[1]},
                                                               {4, free[2]},
                                                               {6, free[3]},
                                                               {7, free[4]},
                                                               {8, free[5]},
                                                               {9, end},
                                                               {10, end + 1},
                                                               {11, end + 3}}));
}

// The key tables of the splits and shares as the store keeps them.
struct LineTables {
  std::vector<LONG> splits, shares;
  int splitRows, splitLive, splitFree, shareRows, shareLive, shareFree;
  static LineTables Take() {
    const auto keys = [](const LineKeyTable& t) {
      return std::vector<LONG>(t.keys.begin(), t.keys.begin() + t.rowCount);
    };
    return {keys(SplitTable),         keys(SubAcctTable),     SplitTable.rowCount,
            SplitTable.liveCount,     SplitTable.freeCount,   SubAcctTable.rowCount,
            SubAcctTable.liveCount,   SubAcctTable.freeCount};
  }
  bool operator==(const LineTables&) const = default;
};

// After random adds, changes and deletions of split transactions, some of
// them failing part-way at a write and undone, the tables hold what a fresh
// read of the files gives, and every share took the row the rule gives it
// (a model of the rows, kept apart from the store).
TEST(SplitStore, AfterRandomChangesTheTablesAreWhatTheFilesHold) {
  FiscalYear fy;
  fixture::AddPassbookScouts(kMembers - 4);
  automation::AlwaysAnswer("", "", IDOK);  // the failed writes' boxes
  std::mt19937 random(152);
  // The model: the share rows as (line key, member), free rows as (-1, -1).
  std::vector<std::pair<LONG, int>> model;
  for (int r = 0; r < SubAcctTable.rowCount; ++r) {
    const LONG key = SubAcctTable.keys[static_cast<size_t>(r)];
    SubAccountRecord s;
    ASSERT_EQ(ReadRecord(SubAcctFile, s, r), 1);
    model.emplace_back(key, key == -1 ? -1 : s.memberRow);
  }
  const auto take = [&model](LONG key, int member) {
    auto free = std::find(model.begin(), model.end(), std::pair<LONG, int>{-1, -1});
    if (free == model.end()) model.emplace_back(key, member);
    else *free = {key, member};
  };
  const auto release = [&model](LONG key, int member) {
    for (auto& row : model)
      if (row.first == key && (member < 0 || row.second == member)) row = {-1, -1};
  };
  std::map<LONG, std::set<int>> posted;
  int made[3] = {}, undone = 0;
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    std::set<int> members;
    while (members.empty())
      for (int m = 0; m < kMembers; ++m)
        if (random() % 3 == 0) members.insert(m);
    const int kind = posted.empty() ? 0 : static_cast<int>(random() % 3);
    auto pick = posted.begin();
    std::advance(pick, static_cast<long>(random() % std::max<size_t>(posted.size(), 1)));
    const bool failing = random() % 4 == 0;
    if (failing) write_failures::FailAfter(static_cast<int>(random() % 24));
    int done = 0;
    if (kind == 0) {
      const LONG id = NextTransId++;
      auto d = SplitDeposit(id, members);
      done = AddTransaction(&d->transaction, d->lines, d->splits, d->shares);
      if (done) {
        posted[id] = members;
        for (const int m : members) take(LineKey(id, 0), m);
      }
    } else if (kind == 1) {
      done = Modify(pick->first, members);
      if (done) {
        // In the order of the members: one that leaves frees its row, one
        // that joins takes the lowest free.
        for (int m = 0; m < kMembers; ++m) {
          const bool took = pick->second.count(m) != 0, takes = members.count(m) != 0;
          if (took && !takes) release(LineKey(pick->first, 0), m);
          if (takes && !took) take(LineKey(pick->first, 0), m);
        }
        pick->second = members;
      }
    } else {
      done = DeleteTransaction(pick->first, 0);
      if (done) {
        release(LineKey(pick->first, 0), -1);
        posted.erase(pick);
      }
    }
    write_failures::Reset();
    done ? ++made[kind] : ++undone;
    if (!failing) {
      ASSERT_EQ(done, 1);
    }
    const LineTables kept = LineTables::Take();
    ASSERT_EQ(kept.shareRows, static_cast<int>(model.size()));
    for (int r = 0; r < kept.shareRows; ++r) {
      ASSERT_EQ(kept.shares[static_cast<size_t>(r)], model[static_cast<size_t>(r)].first) << "row " << r;
      if (model[static_cast<size_t>(r)].first == -1) continue;
      SubAccountRecord s;
      ASSERT_EQ(ReadRecord(SubAcctFile, s, r), 1);
      ASSERT_EQ(s.memberRow, model[static_cast<size_t>(r)].second) << "row " << r;
    }
    ASSERT_EQ(fy.Reopen(), 1);
    ASSERT_EQ(LineTables::Take(), kept);
  }
  automation::ClearResponder();
  // Every kind of step was made, and some undone.
  EXPECT_GT(std::min({made[0], made[1], made[2]}), 3) << made[0] << " " << made[1] << " " << made[2];
  EXPECT_GT(undone, 3);
}

}  // namespace
