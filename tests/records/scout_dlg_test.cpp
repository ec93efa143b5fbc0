// Scout Information on the fixture year: the checks of its fields with their
// exact messages, the Date Left rules, the controls that follow Date Left,
// and the conversion of a scout into an adult on the same member record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RecordsTestUtil.h"
#include "common/Question.h"
#include "records/MemberMgmtDlgs.h"
#include "records/ScoutDlg.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/PassbookColumn.h"
#include "store/TransStore.h"
#include "support/GoldenImage.h"
#include "support/WrittenApart.h"

namespace {

class ScoutDlgTest : public RecordDialogTest {
 protected:
  // Runs Scout Information adding (row -1) or editing the scout at member
  // row `row`.
  int Run(int row, std::function<void(HWND)> script) {
    int pos = -1;
    for (int p = 0; p < MemberTable.rowCount; ++p)
      if (MemberTable.byTypeName[static_cast<size_t>(p)] == row) pos = p;
    return RunRecordDlg<CScoutDlg>("Scout Information", &pos, row < 0, std::move(script));
  }
  fixture::FiscalYear fy;
};

TEST_F(ScoutDlgTest, ChecksTheFieldsInOrderWithTheirMessages) {
  const struct {
    int row;
    const char* last;
    const char* first;
    const char* left;
    const char* current;  // the Current display, or null as loaded
    const char* message;
    int focus;
  } cases[] = {
      {-1, "", "Ann", "", nullptr, "Name (Last):  A value must be supplied", IDC_MEM_LAST},
      {-1, "Doe", " ", "", nullptr, "Name (First):  A value must be supplied", IDC_MEM_FIRST},
      {-1, "jones", "BEN", "", nullptr, "Name (Last,First):  A scout already exists with this name", IDC_MEM_LAST},
      {fixture::kAnna, "Smith", "Anna", "06/01/08", nullptr,
       "Current Balance:  Must be $0.00 before entering a 'Date Left'", IDC_MEM_LEFT},
      {fixture::kBen, "Jones", "Ben", "06/01/08", "$ 0.00",
       "Reserves:  Must be $0.00 before entering a 'Date Left'\n\nThe reserve in account 710 (Camp Reserve) holds "
       "$50.00 for the member.", IDC_MEM_LEFT},
      {-1, "Doe", "Ann", "06/16/08", nullptr, "Date Left:  May not be a future date", IDC_MEM_LEFT},
      {-1, "Doe", "Ann", "06/15/08", nullptr, "Date Left:  Must be later than Date Joined", IDC_MEM_LEFT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    int focus = 0;
    std::string left;
    Run(c.row, [&](HWND h) {
      SetField(h, IDC_MEM_LAST, c.last);
      SetField(h, IDC_MEM_FIRST, c.first);
      SetField(h, IDC_MEM_LEFT, c.left);
      if (c.current) SetField(h, IDC_MEM_CURRENT, c.current);
      automation::ExpectMessageBox("Warning", c.message, IDOK);
      Click(h, IDOK);
      focus = GetDlgCtrlID(GetFocus());
      left = FieldText(h, IDC_MEM_LEFT);
      // Whether leaving asks depends on the case (a refused date is no change).
      automation::AlwaysAnswer("Question", "Do you wish to save your changes", ANSWER_NO);
      Click(h, IDCANCEL);
      automation::ClearResponder();
    });
    EXPECT_EQ(focus, c.focus);
    // A balance refuses the Date Left and empties it.
    if (std::string(c.message).rfind("Current Balance", 0) == 0) {
      EXPECT_EQ(left, "");
    }
  }
}

// A Date Left refused for money in the passbook says, in the same box, how
// to bring the balance to nothing, step by step as the treasurer types
// them: money held goes out by a refund or moves to the patrol (when it
// keeps a passbook) or the troop, money owed comes in the other way; a move
// is a deposit of 0.00 whose split carries the signs. Anna's reserve in the
// camp reserve stands in the way too, and the same box says so, with its
// own steps: she is not refused again for it once her passbook is clear.
TEST_F(ScoutDlgTest, ADateLeftRefusedForMoneySaysHowToClearThePassbook) {
  const std::string refused = "Current Balance:  Must be $0.00 before entering a 'Date Left'\n\n";
  const std::string support =
      " whose Support Account is an income or expense account other than dues (599) and whose Reserve Account is left "
      "empty, with ";
  const std::string carryBack =
      ".  If the Passbook Split asks at Close \"Do you want to carry the Passbooks' Share back as the new support "
      "total?\", answer No.";
  const std::string then =
      carryBack +
      "\n\nReserves:  Must be $0.00 before entering a 'Date Left'\n\nThe reserve in account 710 (Camp Reserve) "
      "holds $30.00 for the member.  To clear it: in the Reserve Allocation register (account 900), an Allocation of "
      "0.00 whose Support Account is 710, with -30.00 on this member's line of its Passbook Split: the 30.00 stays in "
      "account 710 as the Troop's Share (an Allocation of -30.00 takes it out of the reserve instead)" +
      carryBack + "\n\nThen enter the Date Left again.";
  const std::string refund = "To refund it: in a bank account's register, a Withdrawal of 35.00" + support +
                             "35.00 on this member's line of its Passbook Split.\n\n";
  const std::string payment = "To take a payment: in a bank account's register, a Deposit of 12.50" + support +
                              "12.50 on this member's line of its Passbook Split.\n\n";
  const std::string move = "To move it: in any bank account's register, a Deposit of 0.00" + support;
  const struct {
    bool patrolPassbook;
    const char* current;
    std::string message;
  } cases[] = {
      {true, "$ 35.00",
       refused + "The passbook holds $35.00.  To bring it to $0.00, refund it to the member, or move it to the patrol "
                 "or the troop.\n\n" + refund + move +
           "-35.00 on this member's line of its Passbook Split and 35.00 on the patrol's line; with nothing on the "
           "patrol's line, the 35.00 goes to the Troop's Share" + then},
      {true, "($ 12.50)",
       refused + "The passbook is $12.50 short.  To bring it to $0.00, take a payment from the member, or move the "
                 "money from the patrol or the troop.\n\n" + payment + move +
           "12.50 on this member's line of its Passbook Split and -12.50 on the patrol's line; with nothing on the "
           "patrol's line, the 12.50 comes out of the Troop's Share" + then},
      // A patrol made without a passbook has none to take the money.
      {false, "$ 35.00",
       refused + "The passbook holds $35.00.  To bring it to $0.00, refund it to the member, or move it to the "
                 "troop.\n\n" + refund + move +
           "-35.00 on this member's line of its Passbook Split: the 35.00 goes to the Troop's Share" + then},
      {false, "($ 12.50)",
       refused + "The passbook is $12.50 short.  To bring it to $0.00, take a payment from the member, or move the "
                 "money from the troop.\n\n" + payment + move +
           "12.50 on this member's line of its Passbook Split: the 12.50 comes out of the Troop's Share" + then},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.current) + (c.patrolPassbook ? " with" : " without") + " the patrol's passbook");
    MemberRow eagles;
    ASSERT_EQ(ReadMemberRecord(MemberFile, &eagles, 4, 0, fixture::kEagles), 1);
    eagles.passbook = c.patrolPassbook ? 1 : 0;
    ASSERT_EQ(ModifySubunit(&eagles, fixture::kEagles), 1);
    std::vector<std::string> shown;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      shown.push_back(info.text);
      return info.caption == "Question" ? ANSWER_NO : IDOK;
    });
    Run(fixture::kAnna, [&](HWND h) {
      SetField(h, IDC_MEM_LEFT, "06/01/08");
      SetField(h, IDC_MEM_CURRENT, c.current);
      Click(h, IDOK);
      Click(h, IDCANCEL);
    });
    automation::ClearResponder();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), c.message);
  }
}

// The box's steps followed as they are written: each way it names, typed
// as it says (the type, the amount, the support account and the signed
// amounts of the passbook split, each in the column the split offers) and
// posted through the store, brings the passbook to 0.00 and moves to the
// patrol what the member gives up, and the Date Left is then taken. A
// deposit's split moves a passbook by its amounts as typed: +15.00 for the
// leaving scout would double his passbook.
TEST_F(ScoutDlgTest, TheStepsOfARefusedDateLeftFollowedAsWrittenEmptyThePassbook) {
  const std::string support =
      " whose Support Account is an income or expense account other than dues (599) and whose Reserve Account is left "
      "empty, with ";
  const struct {
    LONG balance;
    std::string steps;  // as the box writes them
    int factor;         // typed: a Deposit +1, a Withdrawal -1
    LONG amount;
    LONG member, patrol;  // the passbook split's lines
  } cases[] = {
      {1500,
       "To move it: in any bank account's register, a Deposit of 0.00" + support +
           "-15.00 on this member's line of its Passbook Split and 15.00 on the patrol's line;",
       1, 0, -1500, 1500},
      {1500, "with nothing on the patrol's line, the 15.00 goes to the Troop's Share.", 1, 0, -1500, 0},
      {1500,
       "To refund it: in a bank account's register, a Withdrawal of 15.00" + support +
           "15.00 on this member's line of its Passbook Split.",
       -1, 1500, 1500, 0},
      {-1250,
       "To take a payment: in a bank account's register, a Deposit of 12.50" + support +
           "12.50 on this member's line of its Passbook Split.",
       1, 1250, 1250, 0},
      {-1250,
       "To move it: in any bank account's register, a Deposit of 0.00" + support +
           "12.50 on this member's line of its Passbook Split and -12.50 on the patrol's line;",
       1, 0, 1250, -1250},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    // A scout of the Eagles who came with the balance.
    MemberRow leo;
    std::memset(&leo, 0, sizeof leo);
    SetText(leo.lastName, "Cub");
    SetText(leo.firstName, ("Leo" + std::to_string(n++)).c_str());
    SetText(leo.subunit, "Eagles");
    SetText(leo.dateJoined, "20070901");
    leo.passbook = 1;
    leo.openingBalance = leo.currentBalance = c.balance;
    int row = -1;
    ASSERT_EQ(AddMember(&leo, &row), 1);
    const auto dateLeft = [&] {
      std::vector<std::string> shown;
      automation::SetResponder([&](const automation::ModalInfo& info) {
        shown.push_back(info.text);
        return info.caption == "Question" ? ANSWER_NO : IDOK;
      });
      Run(row, [&](HWND h) {
        SetField(h, IDC_MEM_LEFT, "06/01/08");
        Click(h, IDOK);
        if (::IsWindow(h) && ::IsWindowVisible(h)) Click(h, IDCANCEL);  // refused: still open
      });
      automation::ClearResponder();
      return shown;
    };
    const std::vector<std::string> refused = dateLeft();
    ASSERT_FALSE(refused.empty());
    EXPECT_NE(refused.front().find(c.steps), std::string::npos) << refused.front();

    const LONG patrolBefore = fixture::FiscalYear::MemberBalance(fixture::kEagles);
    auto d = std::make_unique<TransactionDetail>();
    TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 5, "20080601", c.factor, c.amount);
    SupportLineRecord& line = d->lines[0];
    line.account = 520;
    line.amount = c.amount;
    line.factor = static_cast<LONG>(SignedAmountByType('A', c.factor, 520));
    line.split = 1;
    SplitRecord& split = d->splits[0];
    split.factor = PassbookSplitFactor(t.account, c.factor);
    const bool cash = PassbookCashIsStandard(static_cast<int>(split.factor), t.account);
    const auto type = [&](int member, LONG value) {
      (cash ? d->shares[0][member].cash : d->shares[0][member].accountAmount) = value;
    };
    type(row, c.member);
    if (c.patrol != 0) type(fixture::kEagles, c.patrol);
    split.unitShare = c.amount - c.member - c.patrol;
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);

    EXPECT_EQ(fixture::FiscalYear::MemberBalance(row), 0);
    EXPECT_EQ(fixture::FiscalYear::MemberBalance(fixture::kEagles), patrolBefore + c.patrol);
    for (const std::string& text : dateLeft()) EXPECT_EQ(text.find("Current Balance"), std::string::npos) << text;
  }
}

// The refusal empties the Date Left it refused: a record otherwise as
// loaded closes on Cancel without the save question; another change still
// asks.
TEST_F(ScoutDlgTest, CancelAfterARefusedDateLeftAsksOnlyAboutRealChanges) {
  for (const bool remarks : {false, true}) {
    SCOPED_TRACE(remarks ? "remarks changed" : "nothing else changed");
    const int result = Run(fixture::kAnna, [&](HWND h) {
      if (remarks) SetField(h, IDC_MEM_REMARKS, "Moving away");
      SetField(h, IDC_MEM_LEFT, "06/01/08");
      automation::ExpectMessageBox("Warning", "Current Balance:  Must be $0.00 before entering a 'Date Left'", IDOK);
      Click(h, IDOK);
      EXPECT_EQ(FieldText(h, IDC_MEM_LEFT), "");
      if (remarks) automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
      Click(h, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
  }
}

// The text of the static that stands right above `box`, starting where it
// starts; empty when none does.
std::string CaptionAbove(HWND dialog, int box) {
  RECT b;
  ::GetWindowRect(::GetDlgItem(dialog, box), &b);
  for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    char cls[32] = "";
    ::GetClassName(c, cls, sizeof cls);
    RECT r;
    ::GetWindowRect(c, &r);
    if (std::string(cls) == "Static" && ::IsWindowVisible(c) && r.left == b.left && r.bottom <= b.top &&
        b.top - r.bottom < 8) {
      char text[64] = "";
      ::GetWindowText(c, text, sizeof text);
      return text;
    }
  }
  return "";
}

TEST_F(ScoutDlgTest, LooksAsDrawn) {
  std::string subunit, group, lastCaption, firstCaption;
  Run(fixture::kAnna, [&](HWND h) {
    subunit = FieldText(h, IDC_MEM_SUBUNIT);
    group = FieldText(h, IDC_MEM_INFO_GROUP);
    // The parents' boxes say which holds the last and which the first name.
    lastCaption = CaptionAbove(h, IDC_MEM_PARENT1_LAST);
    firstCaption = CaptionAbove(h, IDC_MEM_PARENT1_FIRST);
    automation::PumpUntilIdle();
    EXPECT_TRUE(golden::Matches("records/scout_information.png", [&](const std::string& path) {
      return automation::RenderToPng(h, path);
    }));
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(subunit, "Eagles");
  EXPECT_EQ(group, "Troop Information");
  EXPECT_EQ(lastCaption, "Last");
  EXPECT_EQ(firstCaption, "First");
}

TEST_F(ScoutDlgTest, MovingThroughTheFieldsChangesNothing) {
  EXPECT_EQ(Run(fixture::kAnna, [&](HWND h) {
              for (int id : {IDC_MEM_OBAL, IDC_MEM_JOINED, IDC_MEM_LEFT, IDC_MEM_LAST}) {
                SetFocus(GetDlgItem(h, id));
                automation::PumpUntilIdle();
              }
              Click(h, IDCANCEL);
            }),
            IDCANCEL);
}

TEST_F(ScoutDlgTest, AScoutMayShareAnAdultsNameAndTheNameItHad) {
  const int scouts = ScoutCount;
  EXPECT_EQ(Run(-1, [&](HWND h) {
              SetField(h, IDC_MEM_LAST, "brown");
              SetField(h, IDC_MEM_FIRST, "carl");
              Click(h, IDOK);
            }),
            IDOK);
  EXPECT_EQ(ScoutCount, scouts + 1);
  // Editing Anna in another letter case keeps her own name.
  EXPECT_EQ(Run(fixture::kAnna, [&](HWND h) {
              SetField(h, IDC_MEM_LAST, "SMITH");
              Click(h, IDOK);
            }),
            IDOK);
  EXPECT_STREQ(MemberTable.keys[fixture::kAnna].lastName, "SMITH");
}

TEST_F(ScoutDlgTest, DateLeftDisablesTheOpeningBalanceAndEnablesTheConversion) {
  bool before[2] = {}, after[2] = {}, adding = true;
  Run(fixture::kAnna, [&](HWND h) {
    before[0] = Enabled(h, IDC_MEM_OBAL);
    before[1] = Enabled(h, IDC_MEM_CONVERT);
    SetField(h, IDC_MEM_LEFT, "06/01/08");
    after[0] = Enabled(h, IDC_MEM_OBAL);
    after[1] = Enabled(h, IDC_MEM_CONVERT);
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  Run(-1, [&](HWND h) {
    SetField(h, IDC_MEM_LEFT, "06/01/08");
    adding = Enabled(h, IDC_MEM_CONVERT);
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  EXPECT_TRUE(before[0]);
  EXPECT_FALSE(before[1]);
  EXPECT_FALSE(after[0]);
  EXPECT_TRUE(after[1]);
  EXPECT_FALSE(adding);
}

TEST_F(ScoutDlgTest, ConvertToAdultKeepsTheMemberRecordWithItsPassbook) {
  const int balance = fixture::FiscalYear::MemberBalance(fixture::kAnna);
  const int scouts = ScoutCount, adults = AdultCount;
  std::string adultLast, adultLeft, adultCurrent;
  automation::OnDialog(
      "Adult Information",
      [&](HWND h) {
        adultLast = FieldText(h, IDC_MEM_LAST);
        adultLeft = FieldText(h, IDC_MEM_LEFT);
        adultCurrent = FieldText(h, IDC_MEM_CURRENT);
        EXPECT_FALSE(Enabled(h, IDC_REC_APPLY));
        EXPECT_FALSE(Enabled(h, IDC_REC_NEXT));
        Click(h, IDOK);
      },
      IDABORT);
  const int result = Run(fixture::kAnna, [&](HWND h) {
    SetField(h, IDC_MEM_ADDRESS1, "1 New Street");
    SetField(h, IDC_MEM_LEFT, "06/01/08");
    automation::ExpectMessageBox("Information",
                                 "Anna Smith has been moved to the Adult roster.  If Anna belongs to\nany payment "
                                 "schedules, you may wish to review them for appropriateness.",
                                 IDOK);
    Click(h, IDC_MEM_CONVERT);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(adultLast, "Smith");
  EXPECT_EQ(adultLeft, "");
  EXPECT_NE(adultCurrent, "");
  EXPECT_EQ(ScoutCount, scouts - 1);
  EXPECT_EQ(AdultCount, adults + 1);
  MemberRow m;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, fixture::kAnna), 1);
  EXPECT_EQ(m.type, 1);
  EXPECT_STREQ(m.subunit, "Adults");
  EXPECT_STREQ(m.address1, "1 New Street");
  EXPECT_EQ(m.passbook, 1);
  EXPECT_EQ(m.currentBalance, balance);
  EXPECT_EQ(MemberTable.keys[fixture::kAnna].type, 1);
  int pos = -1;
  EXPECT_EQ(FindMember(0, 1, "Smith", "Anna", &pos), 0);
  EXPECT_EQ(FindMember(0, 2, "Smith", "Anna", &pos), 1);
}

TEST_F(ScoutDlgTest, ListCountsScoutsAndRefusesToDeleteAScoutWithTransactions) {
  std::string caption, heading;
  int rows = 0;
  Drive("Scout Information (", [&](HWND h) {
    caption = Caption(h);
    heading = FieldText(h, IDC_MEM_HEAD3);
    rows = static_cast<int>(SendDlgItemMessage(h, IDC_REC_LIST, LB_GETCOUNT, 0, 0));
    ClickRow(h, IDC_REC_LIST, 0);
    automation::ExpectMessageBox("Question", "Ben Jones", ANSWER_YES);
    automation::ExpectMessageBox("Warning", "Ben Jones cannot be deleted while the books hold these for the member",
                                 IDOK);
    Click(h, IDC_REC_DELETE);
    EXPECT_EQ(SendDlgItemMessage(h, IDC_REC_LIST, LB_GETCOUNT, 0, 0), rows);
    Click(h, IDCANCEL);
  }, [] {
    CScoutMgmtDlg dlg;
    dlg.DoModal();
  });
  EXPECT_EQ(caption, "Scout Information (2 scouts)");
  EXPECT_EQ(heading, "Patrol");
  EXPECT_EQ(rows, 2);
}

// Ben left on May 30th, his passbook still holding 5.00: his deletion does
// not tell to enter a Date Left he has, and the way it gives, OK in Scout
// Information with the date as it stands, gives the steps to $0.00.
TEST_F(ScoutDlgTest, DeletingAScoutWhoLeftSaysWhatIsSoAndItsWayGivesTheSteps) {
  MemberRow ben;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &ben, 4, 0, fixture::kBen), 1);
  ben.currentBalance = 500;
  ben.status = kStatusMarked;
  SetText(ben.dateLeft, "20080530");
  ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &ben, fixture::kBen));
  ASSERT_EQ(fy.Reopen(), 1);
  Drive("Scout Information (", [&](HWND h) {
    ClickRow(h, IDC_REC_LIST, 0);
    automation::ExpectMessageBox("Question", "Ben Jones", ANSWER_YES);
    automation::ExpectMessageBox("Warning",
                                 "Ben Jones has left (Date Left 05/30/08 in Scout Information), but not all the books "
                                 "hold for the member is at $0.00: OK in Scout Information, with the Date Left as it "
                                 "stands, says how to bring the passbook and each reserve to $0.00.",
                                 IDOK);
    Click(h, IDC_REC_DELETE);
    Click(h, IDCANCEL);
  }, [] {
    CScoutMgmtDlg dlg;
    dlg.DoModal();
  });
  EXPECT_TRUE(automation::PendingExpectations().empty());
  Run(fixture::kBen, [&](HWND h) {
    EXPECT_EQ(FieldText(h, IDC_MEM_LEFT), "05/30/08");
    automation::ExpectMessageBox("Warning",
                                 "Current Balance:  Must be $0.00 before entering a 'Date Left'\n\nThe passbook "
                                 "holds $5.00.  To bring it to $0.00, refund it to the member",
                                 IDOK);
    Click(h, IDOK);
    automation::AlwaysAnswer("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
    automation::ClearResponder();
  });
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

// Edit > Scouts, a double click on a scout, Cancel on the record: the list
// has let the mouse go, the scout opened stays selected while the mouse
// crosses the list on its way to Close, and the first click on Close closes.
TEST_F(ScoutDlgTest, AfterARecordOpenedByADoubleClickTheFirstClickOnCloseCloses) {
  INT_PTR result = 0;
  int opened = 0, selectedBefore = -2, selectedAfter = -2;
  HWND capture = reinterpret_cast<HWND>(1);
  Drive("Scout Information (", [&](HWND h) {
    HWND list = GetDlgItem(h, IDC_REC_LIST);
    automation::OnDialog("Scout Information", [&](HWND record) {
      ++opened;
      Click(record, IDCANCEL);
    }, IDABORT);
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    automation::DoubleClick(list, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    automation::PumpUntilIdle();
    capture = GetCapture();
    selectedBefore = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
    RECT close{};
    HWND closeButton = GetDlgItem(h, IDCANCEL);
    GetClientRect(closeButton, &close);
    automation::MouseMove(closeButton, POINT{close.right / 2, close.bottom / 2});
    automation::PumpUntilIdle();
    selectedAfter = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
    Click(h, IDCANCEL);
  }, [&] {
    CScoutMgmtDlg dlg;
    result = dlg.DoModal();
  });
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(capture, nullptr) << "the double click ended while the record was open";
  EXPECT_EQ(selectedBefore, 0);
  EXPECT_EQ(selectedAfter, 0) << "the scout just edited stays selected";
  EXPECT_EQ(result, IDCANCEL) << "the first click on Close closes";
}

}  // namespace

namespace {

// A rename re-sorts the scouts: every later save (Apply, OK) must still
// write this scout, and the dialog must not take its own saved name for
// another scout's.
TEST_F(ScoutDlgTest, SavesAfterARenameKeepWritingTheSameScout) {
  const int benBalance = fixture::FiscalYear::MemberBalance(fixture::kBen);
  EXPECT_EQ(Run(fixture::kAnna, [&](HWND h) {
              SetField(h, IDC_MEM_LAST, "Adams");
              Click(h, IDC_REC_APPLY);
              SetField(h, IDC_MEM_REMARKS, "renamed");
              Click(h, IDC_REC_APPLY);
              SetField(h, IDC_MEM_LAST, "Smith");
              Click(h, IDOK);
            }),
            IDOK);
  EXPECT_STREQ(MemberTable.keys[fixture::kAnna].lastName, "Smith");
  EXPECT_STREQ(MemberTable.keys[fixture::kBen].lastName, "Jones");
  EXPECT_STREQ(MemberTable.keys[fixture::kBen].firstName, "Ben");
  EXPECT_EQ(fixture::FiscalYear::MemberBalance(fixture::kBen), benBalance);
  MemberRow anna;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &anna, 4, 0, fixture::kAnna), 1);
  EXPECT_STREQ(anna.remarks, "renamed");
}

}  // namespace
