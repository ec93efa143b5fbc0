// The postings two copies of a year's books hold apart, read from their
// transactions, support lines, splits and shares, and never from anything
// but what was posted: a posting changed, added or deleted in one copy is
// named; the number the store gives a transaction, a reconciliation mark
// and a share of nothing are not postings. A share's member and a sale's
// item are who they are, never the row their copy keeps them at, and a
// posting each copy holds in its own way is told with what differs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PackedRecords.h"
#include "app/PostingsApart.h"
#include "store/MemberStore.h"
#include "store/Records.h"

namespace {

// A member's record as the roster keeps it: a scout (`type` 0) or an adult
// (1) by names and subunit, a subunit (2) by `last`.
MemberRecord Member(int type, const char* first, const char* last, const char* subunit = "Eagles") {
  MemberRow form{};
  form.type = type;
  SetText(form.firstName, first);
  SetText(form.lastName, last);
  SetText(form.subunit, type == 2 ? last : subunit);
  MemberRecord record;
  ConvertMemberRecord(&form, type, 0, &record, 0);
  return record;
}

EquipmentRecord Item(const char* id, const char* description) {
  EquipmentRecord item;
  SetText(item.inventoryId, id);
  SetText(item.description, description);
  SetText(item.purchaseDate, "20080102");
  return item;
}

// A year's posting files: two checks of account 101, the first a line
// naming an item, the second split between two members' passbooks; a
// roster of two scouts and a subunit, and the one item.
struct Books {
  std::vector<TransactionRecord> transactions;
  std::vector<SupportLineRecord> lines;
  std::vector<SplitRecord> splits;
  std::vector<SubAccountRecord> shares;
  std::vector<MemberRecord> members{Member(0, "Anna", "Adams"), Member(0, "Ben", "Brown"), Member(2, "", "Eagles")};
  std::vector<EquipmentRecord> items{Item("12", "Tent")};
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
      l.itemSold = id == 1 ? ItemSoldCode(0) : kItemNotNamedYet;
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
    return {PackedRecords(transactions), PackedRecords(lines),   PackedRecords(splits),
            PackedRecords(shares),       PackedRecords(members), PackedRecords(items)};
  }
  // The roster's rows in the other order, each share naming its member's
  // new row.
  void RosterReversed() {
    std::reverse(members.begin(), members.end());
    for (SubAccountRecord& s : shares) s.memberRow = static_cast<LONG>(members.size()) - 1 - s.memberRow;
  }
};

const std::string kCamp = "03/05/08 1001 Camp store, W/D 25.00 in account 101";
const std::string kOutfitters = "04/12/08 1002 Outfitters, W/D 50.00 in account 101";
const std::string kTentLine = "line 1 in account 620, 25.00, item \"Tent\" (ID 12)";

TEST(PostingsApart, OnlyWhatWasPostedTellsTheCopiesApart) {
  const struct {
    const char* what;
    std::function<void(Books&)> change;  // made in the second copy
    std::vector<std::string> onlyFirst, onlySecond;
    std::vector<std::string> membersOnlyFirst = {}, membersOnlySecond = {};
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
      {"a line's account changed", [](Books& b) { b.lines[0].account = 610; },
       {kCamp + " (with " + kTentLine + ")"},
       {kCamp + " (with line 1 in account 610, 25.00, item \"Tent\" (ID 12))"}},
      {"a member's share changed",
       [](Books& b) {
         b.shares[0].accountAmount = 5000;
         b.shares[1].accountAmount = 0;
       },
       {kOutfitters + " (with Anna Adams's share: account 25.00; Ben Brown's share: account 50.00)"},
       {kOutfitters + " (with Anna Adams's share: account 50.00)"}},
      {"a member's share taken off", [](Books& b) { b.shares[1].accountAmount = 0; },
       {kOutfitters + " (with Ben Brown's share: account 50.00)"}, {kOutfitters + " (without Ben Brown's share: account 50.00)"}},
      // Parted copies, each adding a member at the same row and posting the
      // same to that member: neither holds the other's posting or member.
      {"another member at the share's row",
       [](Books& b) { b.members[1] = Member(0, "Bob", "Jones"); },
       {kOutfitters + " (with Ben Brown's share: account 50.00)"}, {kOutfitters + " (with Bob Jones's share: account 50.00)"},
       {"Ben Brown"}, {"Bob Jones"}},
      {"the same members at other rows", [](Books& b) { b.RosterReversed(); }, {}, {}},
      {"a member added", [](Books& b) { b.members.push_back(Member(1, "Cora", "Diaz")); }, {}, {}, {}, {"Cora Diaz"}},
      {"a member deleted",
       [](Books& b) {
         MemberRow form{};
         ConvertMemberRecord(&form, 4, 0, &b.members[2], 1);
         form.status = kStatusDeleted;
         ConvertMemberRecord(&form, form.type, 0, &b.members[2], 0);
       },
       {}, {}, {"Eagles"}},
      {"another item at the sale's row", [](Books& b) { b.items[0] = Item("13", "Stove"); },
       {kCamp + " (with " + kTentLine + ")"},
       {kCamp + " (with line 1 in account 620, 25.00, item \"Stove\" (ID 13))"}},
      {"the same item at another row",
       [](Books& b) {
         b.items.insert(b.items.begin(), Item("13", "Stove"));
         b.lines[0].itemSold = ItemSoldCode(1);
       },
       {}, {}},
      {"a posting alike in every field shown", [](Books& b) { b.lines[0].factor = -1; },
       {kCamp + " (as shown, but recorded otherwise)"}, {kCamp + " (as shown, but recorded otherwise)"}},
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
    EXPECT_EQ(apart.membersOnlyFirst, r.membersOnlyFirst);
    EXPECT_EQ(apart.membersOnlySecond, r.membersOnlySecond);
    // Asked the other way round, the same postings, the other way round.
    const PostingsApart back = PostingsHeldApart(second.Files(), first.Files());
    EXPECT_EQ(back.onlyFirst, r.onlySecond);
    EXPECT_EQ(back.onlySecond, r.onlyFirst);
    EXPECT_EQ(back.membersOnlyFirst, r.membersOnlySecond);
    EXPECT_EQ(back.membersOnlySecond, r.membersOnlyFirst);
  }
}

// A share belongs to whoever the books hold at its row: two members alike
// in all but one of type, first name, last name and subunit are two
// people, and two alike in all of them are told by their row. Each row
// below is two copies whose rosters agree but in the second's `change`,
// the second copy's Outfitters check sharing 50.00 as given (row 1, Sam
// Cole of the Hawks, in the first copy).
TEST(PostingsApart, WhoAShareBelongsToTellsTheCopiesApart) {
  const std::string kSam = kOutfitters + " (with Sam Cole's share: account 50.00)";
  const std::string kSamHawks = kOutfitters + " (with Sam Cole (Hawks)'s share: account 50.00)";
  const struct {
    const char* what;
    std::function<void(Books&)> both, change;
    std::vector<std::string> onlyFirst, onlySecond;
    std::vector<std::string> membersOnlyFirst = {}, membersOnlySecond = {};
  } rows[] = {
      {"two scouts of one name in other subunits, each copy posting one's dues",
       [](Books& b) { b.members.push_back(Member(0, "Sam", "Cole", "Eagles")); },
       [](Books& b) { b.shares[1].memberRow = 3; },
       {kSamHawks},
       {kOutfitters + " (with Sam Cole (Eagles)'s share: account 50.00)"}},
      {"the scout moved to another subunit in one copy", [](Books&) {},
       [](Books& b) { b.members[1] = Member(0, "Sam", "Cole", "Eagles"); },
       {kSamHawks},
       {kOutfitters + " (with Sam Cole (Eagles)'s share: account 50.00)"},
       {"Sam Cole (Hawks)"},
       {"Sam Cole (Eagles)"}},
      {"another first name at the share's row", [](Books&) {},
       [](Books& b) { b.members[1] = Member(0, "Sue", "Cole", "Hawks"); },
       {kSam},
       {kOutfitters + " (with Sue Cole's share: account 50.00)"},
       {"Sam Cole"},
       {"Sue Cole"}},
      {"another last name at the share's row", [](Books&) {},
       [](Books& b) { b.members[1] = Member(0, "Sam", "Cook", "Hawks"); },
       {kSam},
       {kOutfitters + " (with Sam Cook's share: account 50.00)"},
       {"Sam Cole"},
       {"Sam Cook"}},
      // An adult's record keeps the subunit of the adults.
      {"an adult of the same names at the share's row", [](Books&) {},
       [](Books& b) { b.members[1] = Member(1, "Sam", "Cole", "Hawks"); },
       {kOutfitters + " (with Sam Cole (scout, Hawks)'s share: account 50.00)"},
       {kOutfitters + " (with Sam Cole (adult, Adults)'s share: account 50.00)"},
       {"Sam Cole (scout, Hawks)"},
       {"Sam Cole (adult, Adults)"}},
      {"two alike in all of it, each copy posting one's dues",
       [](Books& b) { b.members.push_back(Member(0, "Sam", "Cole", "Hawks")); },
       [](Books& b) { b.shares[1].memberRow = 3; },
       {kOutfitters + " (with Sam Cole (roster row 2)'s share: account 50.00)"},
       {kOutfitters + " (with Sam Cole (roster row 4)'s share: account 50.00)"}},
      // One copy adds a second alike: the share of the one both hold is the
      // same share.
      {"a second alike added in one copy", [](Books&) {},
       [](Books& b) { b.members.push_back(Member(0, "Sam", "Cole", "Hawks")); },
       {},
       {},
       {},
       {"Sam Cole (roster row 4)"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Books first, second;
    for (Books* b : {&first, &second}) {
      b->members[1] = Member(0, "Sam", "Cole", "Hawks");
      r.both(*b);
    }
    r.change(second);
    const PostingsApart apart = PostingsHeldApart(first.Files(), second.Files());
    EXPECT_EQ(apart.onlyFirst, r.onlyFirst);
    EXPECT_EQ(apart.onlySecond, r.onlySecond);
    EXPECT_EQ(apart.membersOnlyFirst, r.membersOnlyFirst);
    EXPECT_EQ(apart.membersOnlySecond, r.membersOnlySecond);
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
  // The rosters, when they differ, after the postings.
  apart = PostingsApart{};
  apart.membersOnlyFirst = {"Alice Smith"};
  EXPECT_EQ(PostingsApartText("/a", "/b", apart),
            "The books in /a and in /b hold the same postings. The roster in /a holds 1 member (Alice Smith) that the "
            "one in /b lacks. ");
  apart.membersOnlySecond = {"Bob Jones", "Eagles"};
  EXPECT_EQ(PostingsApartText("/a", "/b", apart),
            "The books in /a and in /b hold the same postings. Their rosters differ too: the one in /a holds 1 member "
            "(Alice Smith) that the one in /b lacks, and the one in /b holds 2 members (Bob Jones; Eagles) that the "
            "one in /a lacks. ");
}

}  // namespace
