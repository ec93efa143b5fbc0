// The postings two copies of a year's books hold apart, read from their
// transactions, support lines, splits and shares, and never from anything
// but what was posted: a posting changed, added or deleted in one copy is
// named; the number the store gives a transaction, a reconciliation mark
// and a share of nothing are not postings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PackedRecords.h"
#include "app/PostingsApart.h"
#include "store/Records.h"

namespace {

// A year's posting files: two checks of account 101, the second split
// between two members' passbooks.
struct Books {
  std::vector<TransactionRecord> transactions;
  std::vector<SupportLineRecord> lines;
  std::vector<SplitRecord> splits;
  std::vector<SubAccountRecord> shares;
  Books() {
    for (LONG id : {1, 2}) {
      TransactionRecord t;
      t.id = id;
      t.account = 101;
      t.factor = -1;
      t.amount = id * 2500;
      SetText(t.number, id == 1 ? "1001" : "1002");
      SetText(t.payee, id == 1 ? "Camp store" : "Outfitters");
      SetText(t.date, id == 1 ? "20080305" : "20080412");
      transactions.push_back(t);
      SupportLineRecord l;
      l.id = id;
      l.account = 620;
      l.amount = t.amount;
      l.split = id == 2 ? 1 : 0;
      lines.push_back(l);
    }
    SplitRecord split;
    split.lineKey = LineKey(2, 0);
    split.factor = -1;
    splits.push_back(split);
    for (LONG member : {0, 1, 2}) {
      SubAccountRecord s;
      s.lineKey = LineKey(2, 0);
      s.memberRow = member;
      s.accountAmount = member == 2 ? 0 : 2500 * (member + 1);
      shares.push_back(s);
    }
  }
  PostingFiles Files() const {
    return {PackedRecords(transactions), PackedRecords(lines), PackedRecords(splits), PackedRecords(shares)};
  }
};

const std::string kCamp = "03/05/08 1001 Camp store, W/D 25.00 in account 101";
const std::string kOutfitters = "04/12/08 1002 Outfitters, W/D 50.00 in account 101";

TEST(PostingsApart, OnlyWhatWasPostedTellsTheCopiesApart) {
  const struct {
    const char* what;
    std::function<void(Books&)> change;  // made in the second copy
    std::vector<std::string> onlyFirst, onlySecond;
  } rows[] = {
      {"the same books", [](Books&) {}, {}, {}},
      {"the store's number of a transaction and its reconciliation mark",
       [](Books& b) {
         b.transactions[0].id = 7;
         b.lines[0].id = 7;
         b.transactions[0].cleared = 1;
         b.lines[0].cleared = 1;
       },
       {}, {}},
      {"a share of nothing among the shares", [](Books& b) { b.shares.pop_back(); }, {}, {}},
      {"a posting more",
       [](Books& b) {
         TransactionRecord t = b.transactions[0];
         t.id = 3;
         t.factor = 1;
         SetText(t.number, "DEP1");
         SetText(t.payee, "Popcorn sale");
         SetText(t.date, "20080101");
         b.transactions.push_back(t);
       },
       {}, {"01/01/08 DEP1 Popcorn sale, Dep 25.00 in account 101"}},
      {"a posting deleted", [](Books& b) { b.transactions[1].status = kStatusDeleted; }, {kOutfitters}, {}},
      {"an amount changed",
       [](Books& b) {
         b.transactions[0].amount = 3000;
         b.lines[0].amount = 3000;
       },
       {kCamp}, {"03/05/08 1001 Camp store, W/D 30.00 in account 101"}},
      {"a line's account changed", [](Books& b) { b.lines[0].account = 610; }, {kCamp}, {kCamp}},
      {"a member's share changed",
       [](Books& b) {
         b.shares[0].accountAmount = 5000;
         b.shares[1].accountAmount = 0;
       },
       {kOutfitters}, {kOutfitters}},
      {"a deleted line and a freed split slot are none",
       [](Books& b) {
         SupportLineRecord gone = b.lines[0];
         gone.line = 1;
         gone.status = kStatusDeleted;
         b.lines.push_back(gone);
         SplitRecord free;
         free.lineKey = -1;
         b.splits.push_back(free);
       },
       {}, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const Books first;
    Books second;
    r.change(second);
    const PostingsApart apart = PostingsHeldApart(first.Files(), second.Files());
    EXPECT_EQ(apart.onlyFirst, r.onlyFirst);
    EXPECT_EQ(apart.onlySecond, r.onlySecond);
    // Asked the other way round, the same postings, the other way round.
    const PostingsApart back = PostingsHeldApart(second.Files(), first.Files());
    EXPECT_EQ(back.onlyFirst, r.onlySecond);
    EXPECT_EQ(back.onlySecond, r.onlyFirst);
  }
}

// The words say plainly which holds which: the same, one side only, or
// each holding postings the other lacks; no more than five named.
TEST(PostingsApart, TheWordsSayWhichHoldsWhich) {
  PostingsApart apart;
  EXPECT_EQ(PostingsApartText("/a", "/b", apart), "The books in /a and in /b hold the same postings. ");
  apart.onlySecond = {"one", "two"};
  EXPECT_EQ(PostingsApartText("/a", "/b", apart),
            "The books in /b hold 2 postings (one; two) that those in /a lack; those in /a hold none that /b lacks. ");
  apart.onlyFirst = {"1", "2", "3", "4", "5", "6", "7"};
  EXPECT_EQ(PostingsApartText("/a", "/b", apart),
            "Each holds postings the other lacks: the books in /a hold 7 postings (1; 2; 3; 4; 5; and 2 more) that "
            "those in /b lack, and those in /b hold 2 postings (one; two) that those in /a lack. Whichever is listed, "
            "the other's postings stay only in a folder no longer listed. ");
}

}  // namespace
