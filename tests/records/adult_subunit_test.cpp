// Adult Information in its three modes and the subunit dialogs on the
// fixture year: the refused switch-off of passbook use, the renaming of a
// subunit's scouts, the subunit word in the texts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordsTestUtil.h"
#include "common/Question.h"
#include "records/AdultDlg.h"
#include "records/MemberMgmtDlgs.h"
#include "records/ScoutDlg.h"
#include "records/SubunitDlg.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/TransStore.h"
#include "support/WrittenApart.h"

namespace {

// Exercises the adult, patrol and scout dialogs and their lists, checking the refusals with their
// full wording and the records left behind. Members are named by their row in the member file,
// while the dialogs take a position in the type-and-name order, so PositionOf translates between
// the two before a run. Several tests first write a member row straight to the file to reach a
// balance or count, then open the dialog on it. Renames are checked through MemberTable.keys,
// which is indexed by row, and saved fields by reading the record again.
int PositionOf(int row) {
  // A linear search for the place whose entry is this row. A row that is not in the order gives
  // -1, the same value the helpers use for adding.
  for (int p = 0; p < MemberTable.rowCount; ++p)
    if (MemberTable.byTypeName[static_cast<size_t>(p)] == row) return p;
  return -1;
}

class MemberDialogsTest : public RecordDialogTest {
 protected:
  int RunAdult(int mode, int row, std::function<void(HWND)> script) {
    int pos = row < 0 ? -1 : PositionOf(row);
    // The mode is set in the prepare step, before the record is loaded. Adding is always passed as
    // false here, since an adult's case is told by the mode: mode 0 with row -1 enters a new one.
    return RunRecordDlg<CAdultDlg>("Adult Information", &pos, false, std::move(script),
                                   [mode](CAdultDlg& dlg) { dlg.m_nMode = mode; });
  }
  int RunSubunit(int row, std::function<void(HWND)> script) {
    int pos = row < 0 ? -1 : PositionOf(row);
    // Here a negative row itself means adding, unlike RunAdult.
    return RunRecordDlg<CSubunitDlg>("Patrol Information", &pos, row < 0, std::move(script));
  }
  fixture::FiscalYear fy;
};

TEST_F(MemberDialogsTest, AdultsInTheirThreeModes) {
  // Mode 2 is given Ben, a scout's row, and must open with his last name filled in and neither
  // Apply nor Prev available.
  const struct {
    int mode;
    int row;
    bool apply, prev, ok;
    const char* subunit;
  } cases[] = {
      {0, -1, true, false, true, "Adults"},
      {1, fixture::kCarl, true, false, true, "Adults"},  // one live adult: no stepping
      {2, fixture::kBen, false, false, true, "Adults"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // prev and ok start at the opposite of what every case expects, so a script that never ran
    // would fail these checks.
    bool apply = false, prev = true, ok = false;
    std::string last, left;
    RunAdult(c.mode, c.row, [&](HWND h) {
      apply = Enabled(h, IDC_REC_APPLY);
      prev = Enabled(h, IDC_REC_PREV);
      ok = Enabled(h, IDOK);
      last = FieldText(h, IDC_MEM_LAST);
      Click(h, IDCANCEL);
    });
    EXPECT_EQ(apply, c.apply);
    EXPECT_EQ(prev, c.prev);
    EXPECT_EQ(ok, c.ok);
    if (c.mode == 2) {
      EXPECT_EQ(last, "Jones");
    }
  }
  // A second adult of the same name, in any letter case, is refused; a
  // scout's name is free.
  RunAdult(0, -1, [&](HWND h) {
    // Carl Brown is the fixture's adult, so this differs from him in letter case alone.
    SetField(h, IDC_MEM_LAST, "BROWN");
    SetField(h, IDC_MEM_FIRST, "carl");
    automation::ExpectMessageBox("Warning", "Name (Last,First):  An adult already exists with this name", IDOK);
    Click(h, IDOK);
    // The refusal left the dialog open, so the same run goes on with scout Anna Smith's name,
    // which must be accepted.
    SetField(h, IDC_MEM_LAST, "Smith");
    SetField(h, IDC_MEM_FIRST, "Anna");
    SetFocus(GetDlgItem(h, IDOK));
    Click(h, IDOK);
  });
  int pos = -1;
  EXPECT_EQ(FindMember(0, 2, "Smith", "Anna", &pos), 1);
  MemberRow m;
  // FindMember gives a position, and the record is read by row, so byTypeName translates it.
  ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, MemberTable.byTypeName[static_cast<size_t>(pos)]), 1);
  EXPECT_STREQ(m.subunit, "Adults");
  // Carl and the new Anna: the refused attempt must not have been counted.
  EXPECT_EQ(AdultCount, 2);
}

// An adult leaving with money is told the way out a scout is, without a
// subunit to take it.
TEST_F(MemberDialogsTest, AnAdultsDateLeftRefusedForMoneySaysHowToClearThePassbook) {
  std::vector<std::string> shown;
  // A responder notes the text of each box instead of expecting one. It answers No to questions,
  // so Cancel discards the entries, and OK to the rest.
  automation::SetResponder([&](const automation::ModalInfo& info) {
    shown.push_back(info.text);
    return info.caption == "Question" ? ANSWER_NO : IDOK;
  });
  RunAdult(1, fixture::kCarl, [&](HWND h) {
    SetField(h, IDC_MEM_LEFT, "06/01/08");
    SetField(h, IDC_MEM_CURRENT, "$ 5.00");
    Click(h, IDOK);
    Click(h, IDCANCEL);
  });
  automation::ClearResponder();
  // The list must hold something before front() is used. The refusal comes first, ahead of
  // Cancel's question about saving.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(),
            "Current Balance:  Must be $0.00 before entering a 'Date Left'\n\nThe passbook holds $5.00.  To bring "
            "it to $0.00, refund it to the member, or move it to the troop.\n\nTo refund it: in a bank account's "
            "register, a Withdrawal of 5.00 whose Support Account is an income or expense account other than dues "
            "(599) and whose Reserve Account is left empty, with 5.00 on this member's line of its Passbook "
            "Split.\n\nTo move it: in any bank account's register, a Deposit of 0.00 whose Support Account is an "
            "income or expense account other than dues (599) and whose Reserve Account is left empty, with -5.00 on "
            "this member's line of its Passbook Split: the 5.00 goes to the Troop's Share.  If "
            "the Passbook Split asks at Close \"Do you want to carry the Passbooks' Share back as the new support "
            "total?\", answer No.\n\nThen enter the Date Left again.");
}

TEST_F(MemberDialogsTest, PassbookUseCannotBeTurnedOffWhileItHoldsSomething) {
  // The subunit's balance and transactions come from a split; one box says
  // every one that stands.
  MemberRow eagles;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &eagles, 4, 0, fixture::kEagles), 1);
  // The common opening of both messages. The sentences after it depend on what the passbook holds.
  const std::string keeps = "Uses Passbook:  Patrol keeps its passbook while the books hold money or entries for it:";
  const struct {
    // With 2 entries and 100 cents the message has both sentences. With 0 entries only the one
    // about $1.00 remains.
    LONG transCount;
    LONG balance;
    std::string message;
  } cases[] = {
      {2, 100,
       keeps + "\n\nThe passbook holds $1.00.\n\n2 passbook entries name the member.\n\nSo you may not turn off "
               "passbook use."},
      {0, 100, keeps + "\n\nThe passbook holds $1.00.\n\nSo you may not turn off passbook use."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A copy is changed, so each case starts from the row as first read.
    MemberRow changed = eagles;
    changed.transCount = c.transCount;
    changed.currentBalance = c.balance;
    ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &changed, fixture::kEagles));
    bool checked = false;
    int focus = 0;
    RunSubunit(fixture::kEagles, [&](HWND h) {
      // Eagles starts with passbook use on, so one click turns it off. The refusal comes at OK.
      Click(h, IDC_SUB_PASSBOOK);
      automation::ExpectMessageBox("Warning", c.message, IDOK);
      Click(h, IDOK);
      // The refusal must also put the check back and leave the focus on the box.
      checked = SendDlgItemMessage(h, IDC_SUB_PASSBOOK, BM_GETCHECK, 0, 0) == BST_CHECKED;
      focus = GetDlgCtrlID(GetFocus());
      automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
      Click(h, IDCANCEL);
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(focus, IDC_SUB_PASSBOOK);
  }
  // Nothing held: the switch-off saves and empties the passbook dates.
  eagles.transCount = 0;
  eagles.currentBalance = 0;
  ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &eagles, fixture::kEagles));
  EXPECT_EQ(RunSubunit(fixture::kEagles, [&](HWND h) {
              Click(h, IDC_SUB_PASSBOOK);
              Click(h, IDOK);
            }),
            IDOK);
  MemberRow saved;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &saved, 4, 0, fixture::kEagles), 1);
  EXPECT_EQ(saved.passbook, 0);
  // A patrol's date opened is kept in dateJoined, so this is the date the switch-off empties.
  EXPECT_STREQ(saved.dateJoined, "");
}

TEST_F(MemberDialogsTest, RenamingASubunitRenamesItsScoutsAndNotTheAdults) {
  std::string caption, title;
  EXPECT_EQ(RunSubunit(fixture::kEagles, [&](HWND h) {
              caption = Caption(h);
              title = FieldText(h, IDC_REC_TITLE);
              SetField(h, IDC_SUB_NAME, "Hawks");
              Click(h, IDOK);
            }),
            IDOK);
  EXPECT_EQ(caption, "Patrol Information");
  EXPECT_EQ(title, "Patrol Information");
  // The keys are indexed by row, so no position is needed. Anna and Ben follow their patrol, while
  // Carl's "Adults" stays.
  EXPECT_STREQ(MemberTable.keys[fixture::kAnna].subunit, "Hawks");
  EXPECT_STREQ(MemberTable.keys[fixture::kBen].subunit, "Hawks");
  EXPECT_STREQ(MemberTable.keys[fixture::kCarl].subunit, "Adults");

  // The list names the word; a subunit with scouts cannot be deleted.
  std::string listCaption;
  Drive("Patrol Management", [&](HWND h) {
    listCaption = Caption(h);
    ClickRow(h, IDC_REC_LIST, 0);
    // The question carries the new name, so the list has taken up the rename. Yes is then met by
    // the refusal.
    automation::ExpectMessageBox("Question", "Hawks", ANSWER_YES);
    automation::ExpectMessageBox("Warning", "There are members currently assigned to this patrol - cannot delete",
                                 IDOK);
    Click(h, IDC_REC_DELETE);
    Click(h, IDCANCEL);
  }, [] {
    CSubunitMgmtDlg dlg;
    dlg.DoModal();
  });
  EXPECT_EQ(listCaption, "Patrol Management (1 patrol)");
}

TEST_F(MemberDialogsTest, EachManagementListHoldsItsOwnKindOfMember) {
  const struct {
    // A caption is matched by any part of it. The single scout's dialog is also called "Scout
    // Information", so the bracket that opens the count tells the list apart.
    const char* caption;
    // The three dialogs are different types, so each is made and run inside its own function.
    std::function<void()> run;
    std::vector<std::string> rows;
  } cases[] = {
      {"Scout Information (", [] { CScoutMgmtDlg d; d.DoModal(); }, {"Jones\tBen\tEagles", "Smith\tAnna\tEagles"}},
      {"Adult Management", [] { CAdultMgmtDlg d; d.DoModal(); }, {"Brown\tCarl"}},
      {"Patrol Management", [] { CSubunitMgmtDlg d; d.DoModal(); }, {"Eagles"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> rows;
    Drive(c.caption, [&](HWND h) {
      HWND list = GetDlgItem(h, IDC_REC_LIST);
      // Columns are parted by tabs. The exact comparison below checks the order too, with Jones
      // before Smith.
      for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        char text[96] = "";
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        rows.emplace_back(text);
      }
      Click(h, IDCANCEL);
    }, c.run);
    EXPECT_EQ(rows, c.rows) << c.caption;
  }
}

TEST_F(MemberDialogsTest, ASubunitRenamedTwiceTakesItsScoutsToTheLastName) {
  EXPECT_EQ(RunSubunit(fixture::kEagles, [&](HWND h) {
              SetField(h, IDC_SUB_NAME, "Hawks");
              // Apply saves "Hawks" and keeps the dialog open. The second rename must then look
              // for scouts under "Hawks", not under the "Eagles" the dialog was opened with, or
              // they would be left behind.
              Click(h, IDC_REC_APPLY);
              SetField(h, IDC_SUB_NAME, "Owls");
              Click(h, IDOK);
            }),
            IDOK);
  EXPECT_STREQ(MemberTable.keys[fixture::kEagles].subunit, "Owls");
  EXPECT_STREQ(MemberTable.keys[fixture::kAnna].subunit, "Owls");
  EXPECT_STREQ(MemberTable.keys[fixture::kBen].subunit, "Owls");
}

// A filled date of a member's record, clicked once and typed over, keeps
// the date typed, a four-digit year included.
TEST_F(MemberDialogsTest, ADateTypedOverAFilledFieldIsKeptWithItsYear) {
  // Stored dates are year, month, day with zeros filled in: 10/2/07 becomes 20071002. The second
  // patrol case types over the 09/01/2007 saved by the first.
  const struct {
    const char* name;
    int row;
    int field;
    const char* typed;
    const char* stored;
  } cases[] = {
      {"a patrol's Opened", fixture::kEagles, IDC_SUB_OPENED, "09/01/2007", "20070901"},
      {"a patrol's Opened, two digits", fixture::kEagles, IDC_SUB_OPENED, "10/2/07", "20071002"},
      {"an adult's Joined", fixture::kCarl, IDC_MEM_JOINED, "8/15/2006", "20060815"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto script = [&](HWND h) {
      // A single click and then typing, with no clearing in between, so the typed date must
      // replace the whole old one and not be inserted into it.
      Click(h, c.field);
      automation::TypeText(c.typed);
      automation::PumpUntilIdle();
      Click(h, IDOK);
    };
    // Eagles is a patrol and needs the subunit dialog. The other row is an adult, edited in mode
    // 1.
    if (c.row == fixture::kEagles)
      RunSubunit(c.row, script);
    else
      RunAdult(1, c.row, script);
    MemberRow m;
    ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, c.row), 1);
    // One field serves both dialogs: a patrol's Opened and an adult's Joined are stored in
    // dateJoined.
    EXPECT_STREQ(m.dateJoined, c.stored);
  }
}

TEST_F(MemberDialogsTest, ADateClosedMustFollowTheDateOpened) {
  MemberRow eagles;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &eagles, 4, 0, fixture::kEagles), 1);
  // The stored balance is emptied, so the refusal met is the one about the dates and not one about
  // money.
  eagles.currentBalance = 0;
  ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &eagles, fixture::kEagles));
  RunSubunit(fixture::kEagles, [&](HWND h) {
    SetField(h, IDC_SUB_OPENED, "09/01/07");
    // The same day as Opened: the closing date must be strictly later, so equal dates are refused.
    SetField(h, IDC_SUB_CLOSED, "09/01/07");
    SetField(h, IDC_SUB_CURRENT, "$ 0.00");
    automation::ExpectMessageBox("Warning", "Date Closed:  Must be later than Date Opened", IDOK);
    Click(h, IDOK);
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
}

// A member whose reserve stands below zero was paid more than the reserve
// held: the scout's and the adult's Date Left and the patrol's Date Closed
// say so, with the amount, the passbook split that took it and what to
// take less of or reserve more, not "still has reserved funds". Each
// member's share of a check of camping takes from the camp reserve (710)
// what it holds for the member and 5.00 more (Ben holds 50.00, Carl and
// the patrol nothing); the passbook's balance is taken as nothing.
TEST_F(MemberDialogsTest, ALeavingMemberWhoseReserveIsBelowZeroIsToldSoAndWhereToMendIt) {
  const struct {
    const char* who;
    int row;
    // In cents. Ben's 5500 is his 50.00 and 5.00 more, while Carl and the patrol hold nothing and
    // take 500, so each ends at -5.00, shown as ($5.00).
    LONG taken;
    int field;
  } cases[] = {
      {"Scout", fixture::kBen, 5500, IDC_MEM_LEFT},
      {"Adult", fixture::kCarl, 500, IDC_MEM_LEFT},
      {"Patrol", fixture::kEagles, 500, IDC_SUB_CLOSED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    // Each case posts into a new year of its own, so an earlier case's check does not alter the
    // reserves it starts from.
    fixture::FiscalYear year;
    auto d = std::make_unique<TransactionDetail>();
    fixture::StartTransaction(*d, NextTransId++, 4, "20080510", -1, c.taken, "103", "Camp");
    SupportLineRecord& l = d->lines[0];
    l.account = 620;
    l.amount = c.taken;
    l.factor = static_cast<LONG>(SignedAmountByType('A', -1, 620));
    l.split = 1;
    // The camping line draws its whole amount from the camp reserve.
    l.reserveAccount = 710;
    l.reserveAmount = c.taken;
    l.reserveFactor = -1;
    d->splits[0].factor = -1;
    // Shares are indexed by the member's row, so the whole line falls on this one member.
    d->shares[0][c.row].accountAmount = c.taken;
    // Posted through the fixture call that accepts a reserve going below zero, the state the
    // dialogs are to explain.
    ASSERT_EQ(fixture::AddLettingReservesGo(*d), 1);
    MemberRow member;
    // Read again after the posting, so the row written back keeps what the posting changed and
    // only the balance is replaced.
    ASSERT_EQ(ReadMemberRecord(MemberFile, &member, 4, 0, c.row), 1);
    member.currentBalance = 0;
    ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &member, c.row));
    const std::string closing = c.field == IDC_SUB_CLOSED ? "Date Closed" : "Date Left";
    // The message names the reserve account, the amount, and the transaction by its number,
    // account and date, so these must match what was posted above: "103", 20080510 and 5.00.
    const std::string told =
        closing + ":  " + c.who +
        "'s reserve in account 710 (Camp Reserve) is below zero: ($5.00): more was taken from it than was reserved, "
        "by the passbook split of transaction \"103\" of account 101, dated 05/10/08. To bring it to $0.00, take "
        "5.00 less from the reserve on this member's line of that Passbook Split, or reserve 5.00 more for the member "
        "in account 710.\n\nThen enter the " +
        closing + " again.";
    const auto script = [&](HWND h) {
      // The current balance is set to zero on screen as well, in the field of whichever dialog is
      // open.
      SetField(h, c.field == IDC_SUB_CLOSED ? IDC_SUB_CURRENT : IDC_MEM_CURRENT, "$ 0.00");
      SetField(h, c.field, "06/01/08");
      automation::ExpectMessageBox("Warning", told, IDOK);
      Click(h, IDOK);
      // A standing answer rather than an expected box, so the case does not depend on whether
      // Cancel asks. It is cleared at the end of the script and does not reach the next case.
      automation::AlwaysAnswer("Question", "Do you wish to save your changes", ANSWER_NO);
      Click(h, IDCANCEL);
      automation::ClearResponder();
    };
    if (c.row == fixture::kEagles) {
      RunSubunit(c.row, script);
    } else if (c.row == fixture::kCarl) {
      RunAdult(1, c.row, script);
    } else {
      // Scouts have no helper in this fixture, so the position is looked up here.
      int pos = PositionOf(c.row);
      RunRecordDlg<CScoutDlg>("Scout Information", &pos, false, script);
    }
    // Checked in each turn of the loop, so a missing message is reported under its own case and
    // not only at the end of the test.
    EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
  }
}

}  // namespace
