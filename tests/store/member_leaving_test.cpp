// What the deletion of a member says of the way on: a member who has not
// left is told to enter the date that takes the member out; one who has
// left already is told what is so, for each kind of member the store
// deletes (a scout, an adult, a subunit).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/Question.h"
#include "common/UnitVocab.h"
#include "platform/testing/Automation.h"
#include "store/Fixture.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "support/WrittenApart.h"

namespace {

using fixture::FiscalYear;

// The member at `row` holding `balance` and `entries` in its passbook,
// with `left` as its Date Left (a subunit's Date Closed), in its own
// subunit `subunit` when not null, and nothing in any reserve.
void SetMember(int row, long balance, long entries, const char* left, const char* subunit = nullptr) {
  MemberRow m;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, row), 1);
  m.currentBalance = balance;
  m.transCount = entries;
  SetText(m.dateLeft, left);
  m.status = left[0] ? kStatusMarked : kStatusLive;
  if (subunit) SetText(m.subunit, subunit);
  ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &m, row));
  ASSERT_EQ(OpenReserveFile(), 1);
  ReserveRecord rec;
  for (int r = 0; ReadRecord(ReserveFile, rec, r) == 1; ++r)
    if (rec.memberRow == row && rec.amount != 0) {
      rec.amount = 0;
      ASSERT_TRUE(WriteRecord(Apart(), ReserveFile, rec, r));
    }
  CloseReserveFile();
}

TEST(MemberLeaving, ADeletionSaysTheWayOnAsTheMemberStands) {
  const std::string ways = "says how to bring the passbook and each reserve to $0.00.";
  const struct {
    const char* who;
    std::function<void()> make;
    const char* name;                   // as the confirmation names the member
    std::function<int()> remove;
    std::string box;                    // the refusal, whole
  } cases[] = {
      {"a scout who has not left", [] { SetMember(fixture::kBen, 0, 2, ""); }, "Ben Jones",
       [] { return DeleteScout("Jones", "Ben"); },
       "Ben Jones cannot be deleted while the books hold these for the member:\n\n2 passbook entries name the "
       "member.\n\nA member the books hold money or entries for stays in them: enter a Date Left in Scout "
       "Information instead, which " + ways},
      {"a scout who left, everything at 0.00", [] { SetMember(fixture::kBen, 0, 2, "20080530"); }, "Ben Jones",
       [] { return DeleteScout("Jones", "Ben"); },
       "Ben Jones cannot be deleted while the books hold these for the member:\n\n2 passbook entries name the "
       "member.\n\nBen Jones has left (Date Left 05/30/08 in Scout Information) and stays in the books, as a member "
       "who left, while they hold passbook entries for the member: nothing more needs doing."},
      {"an adult who left, the passbook still holding money", [] { SetMember(fixture::kCarl, 500, 1, "20080530"); },
       "Carl Brown", [] { return DeleteAdult("Brown", "Carl"); },
       "Carl Brown cannot be deleted while the books hold these for the member:\n\nThe passbook holds $5.00.\n\n1 "
       "passbook entry names the member.\n\nCarl Brown has left (Date Left 05/30/08 in Adult Information), but not "
       "all the books hold for the member is at $0.00: OK in Adult Information, with the Date Left as it stands, " +
           ways},
      {"a subunit closed, everything at 0.00",
       [] {
         // Its scouts in no subunit, so that only the books keep it.
         SetMember(fixture::kAnna, 0, 1, "", "");
         SetMember(fixture::kBen, 0, 1, "", "");
         SetMember(fixture::kEagles, 0, 3, "20080530");
       },
       "Eagles", [] { return DeleteSubunit("Eagles"); },
       "Eagles cannot be deleted while the books hold these for the member:\n\n3 passbook entries name the "
       "member.\n\nEagles has closed (Date Closed 05/30/08 in Patrol Information) and stays in the books, as "
       "closed, while they hold passbook entries for the member: nothing more needs doing."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    FiscalYear fy;
    SetUnitType(0);
    c.make();
    ASSERT_EQ(fy.Reopen(), 1);
    automation::ExpectMessageBox("Question", c.name, ANSWER_YES);
    automation::ExpectMessageBox("Warning", c.box, IDOK);
    EXPECT_EQ(c.remove(), 0);
    EXPECT_TRUE(automation::PendingExpectations().empty());
  }
}

}  // namespace
