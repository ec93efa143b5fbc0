// The changes of the books that are neither a posting nor a year operation
// and that the record stores' own tests do not take through their steps,
// each one change a store operation holds whole: the profit centers added,
// edited, deleted, chosen for their report and dropped, an account taken
// out of them, the accounts and passbooks chosen for a report, a subunit
// renamed with its scouts, a friend's record saved. Each is made as its
// caller makes it (a failure told as the caller tells it), from the fixture
// year open. The tests that take every writer of the books through a stop,
// a power cut and a failed call at each of its steps run this table.
#pragma once

#include <functional>
#include <vector>

#include "common/Messages.h"
#include "reports/RptPickers.h"
#include "store/AccountStore.h"
#include "store/AcctGroup.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/TableQueries.h"
#include "store/Xfer.h"
#include "store/XferDefaults.h"

struct BookChange {
  const char* what;
  // Run once on the installation before the change is taken through its
  // steps (null: nothing), for what the change needs there.
  std::function<void()> prepare;
  // The change; 1 when it said it was done.
  std::function<int()> run;
  // It writes the records of a single file (one record, or several of one
  // file, which go to their file one after the other).
  bool oneFile = false;
};

namespace books_change {

inline CAcctGroup Group(const char* name, std::initializer_list<UINT> accounts) {
  CAcctGroup g;
  g.SetName(name);
  for (UINT a : accounts) g.AddAccount(a);
  return g;
}

// A second profit center beside the fixture's Camp (620, 710).
inline void AddHike() {
  EXPECT_EQ(TheAcctGroupDBase().Add(Group("Hike", {520, 620})), 1) << TheAcctGroupDBase().GetErrorText().GetString();
}

// As the profit centers' management and the account deletion call the
// database: its failure told by the caller, once.
inline int Told(int done) {
  if (!done) ShowAcctGroupError(TheAcctGroupDBase(), MSG_ERROR);
  return done;
}

inline int AccountRow(int number) {
  int pos = -1;
  return FindAcctIndex(number, &pos) == 1 ? AcctTable.byNumber[static_cast<size_t>(pos)] : -1;
}

}  // namespace books_change

inline std::vector<BookChange> ChangesOfTheBooks() {
  using namespace books_change;
  return {
      {"a profit center added", nullptr,
       [] {
         CAcctGroup stored, edited = Group("Dinner", {520, 620});
         return XferAccountGroup(1, 1, nullptr, &stored, &edited);
       }},
      {"a profit center edited", nullptr,
       [] {
         CString name = "Camp";
         CAcctGroup stored, edited = Group("Camp", {101, 520, 620, 710});
         if (XferAccountGroup(0, 0, &name, &stored, nullptr) != 1) return 0;
         return XferAccountGroup(1, 0, &name, &stored, &edited);
       }},
      {"a profit center deleted", nullptr, [] { return Told(TheAcctGroupDBase().Delete("Camp")); }},
      {"an account taken out of the profit centers", AddHike,
       [] { return Told(TheAcctGroupDBase().RemoveAccount(620)); }, true},
      {"the profit centers chosen for their report", AddHike,
       [] { return Told(TheAcctGroupDBase().SelectGroups(GroupNameList{"Camp", "Hike"})); }, true},
      {"the profit centers dropped", AddHike, [] { return Told(TheAcctGroupDBase().Create()); }},
      {"the accounts and passbooks chosen for a report", nullptr,
       [] {
         MarkAccountChosen(AccountRow(101), true);
         MarkAccountChosen(AccountRow(520), true);
         MarkMemberChosen(fixture::kAnna, true);
         MarkMemberChosen(fixture::kBen, true);
         CAcctPicker accounts;
         CPassbookList passbooks;
         return SavePickerSelections(&accounts, &passbooks) ? 1 : 0;
       }},
      {"a friend's record saved", nullptr,
       [] {
         int pos = 0;
         FriendRecord rec;
         if (XferFriend(0, 0, &pos, &rec) != 1) return 0;
         SetText(rec.city, "Shelbyville");
         return XferFriend(1, 0, &pos, &rec);
       },
       true},
      {"a subunit renamed with its scouts", nullptr,
       [] {
         int pos = LivePositionOf(MemberTable, MemberTable.byTypeName, fixture::kEagles);
         MemberRow form{}, stored{};
         if (XferSubunit(0, 0, &pos, &form, &stored) != 1) return 0;
         form = stored;
         SetText(form.subunit, "Falcons");
         return XferSubunit(1, 0, &pos, &form, &stored);
       },
       true},
  };
}
