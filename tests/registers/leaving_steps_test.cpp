// The steps a Date Left refused for money in the passbook gives, followed as
// written in a bank account's register, in the form and in the grid, with
// the preference that asks to carry a passbook split's share back on and
// off: the money moves between the passbooks and the unit's share and never
// through the bank.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/Question.h"
#include "common/Settings.h"
#include "platform/base/Collections.h"
#include "records/ScoutDlg.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "res/resource.h"
#include "store/FiltSplits.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberReserves.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"

namespace {

using namespace typing;

// A scout of the Eagles who leaves with `balance` in the passbook; its row.
int AddLeavingScout(LONG balance) {
  MemberRow lane;
  std::memset(&lane, 0, sizeof lane);
  SetText(lane.lastName, "Cub");
  SetText(lane.firstName, "Lane");
  SetText(lane.subunit, "Eagles");
  SetText(lane.dateJoined, "20070901");
  lane.passbook = 1;
  lane.openingBalance = lane.currentBalance = balance;
  int row = -1;
  EXPECT_EQ(AddMember(&lane, &row), 1);
  return row;
}

// What Scout Information says when a Date Left is typed for member `row`.
std::string DateLeftRefusal(int row) {
  int pos = -1;
  for (int p = 0; p < MemberTable.rowCount; ++p)
    if (MemberTable.byTypeName[static_cast<size_t>(p)] == row) pos = p;
  std::string refusal;
  automation::SetResponder([&](const automation::ModalInfo& info) -> int {
    if (info.caption == "Question") return ANSWER_NO;
    if (refusal.empty()) refusal = info.text;
    return IDOK;
  });
  automation::OnDialog("Scout Information", [](HWND h) {
    SetField(h, IDC_MEM_LEFT, "06/01/08");
    ClickOn(h, IDOK);
    ClickOn(h, IDCANCEL);
  }, IDABORT);
  CScoutDlg dlg;
  dlg.m_pPos = &pos;
  EXPECT_EQ(dlg.LoadRecord(1), 1);
  dlg.DoModal();
  automation::ClearResponder();
  return refusal;
}

// A Date Left typed for member `row` is taken, nothing said.
void ExpectDateLeftTaken(int row) {
  int pos = -1;
  for (int p = 0; p < MemberTable.rowCount; ++p)
    if (MemberTable.byTypeName[static_cast<size_t>(p)] == row) pos = p;
  automation::OnDialog("Scout Information", [](HWND h) {
    SetField(h, IDC_MEM_LEFT, "06/01/08");
    ClickOn(h, IDOK);
  }, IDABORT);
  CScoutDlg dlg;
  dlg.m_pPos = &pos;
  ASSERT_EQ(dlg.LoadRecord(1), 1);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  MemberRow left;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &left, 4, 0, row), 1);
  EXPECT_STREQ(left.dateLeft, "20080601");
}

// The question the steps say to answer No ("... asks \"<question>\", answer
// No"); empty when they name none.
std::string QuestionAnsweredNo(const std::string& steps) {
  const size_t end = steps.find("\", answer No");
  if (end == std::string::npos) return "";
  const size_t start = steps.rfind('"', end - 1);
  return start == std::string::npos ? "" : steps.substr(start + 1, end - start - 1);
}

// The unit's own share of fundraising (520) as the profit-centre totals
// count it.
int UnitShareOf520(const fixture::FiscalYear& fy) {
  CUIntArray accounts, passbooks;
  accounts.Add(520);
  CFiltSplits splits;
  EXPECT_EQ(splits.Initialize(fy.folder().c_str(), "", "", accounts), 1);
  int unit = 0, members = 0;
  splits.Sum(1, accounts, passbooks, &unit, &members);
  return unit;
}

// Types the move's deposit of 0.00 on fundraising (520) with `shares` in
// its passbook split into checking's form or grid and posts it. A question
// the steps of `refusal` name is answered as they say; the carry-back
// question they leave unnamed gets Enter, its default Yes. `asked` gets
// the questions met; the screen's end code.
int PostTheMove(bool form, const std::string& refusal, const std::vector<Share>& shares,
                std::vector<std::string>* asked) {
  const std::string answeredNo = QuestionAnsweredNo(refusal);
  automation::SetResponder([&](const automation::ModalInfo& info) -> int {
    if (info.caption != "Question") return 0;
    asked->push_back(info.text);
    if (!answeredNo.empty() && info.text == answeredNo) return ANSWER_NO;
    if (info.text.find("carry the Passbooks' Share back") != std::string::npos) return ANSWER_YES;
    return 0;
  });
  const Entry deposit{"Leaving", 101, "Deposit", "0.00", "520", nullptr, shares};
  const int result = form ? RunFormOn(101, [&](HWND h) {
    FormType(h, deposit, "");
    ClickOn(h, IDC_TRN_POST);
  })
                          : RunGridOn(101, [&](HWND h) {
                              GridType(h, deposit, "");
                              ClickOn(h, IDC_TRG_SAVE);
                            });
  automation::ClearResponder();
  return result;
}

class LeavingStepsTest : public ScreenTest {};

TEST_F(LeavingStepsTest, TheMoveAsWrittenPassesNoMoneyThroughTheBank) {
  const struct {
    const char* name;
    bool patrolPassbook;
    LONG balance;
    const char* steps;  // the branch typed, as the refusal writes it
    std::vector<Share> shares;
    LONG patrolMoves, unitMoves;
  } cases[] = {
      {"to the troop, the patrol without a passbook", false, 1000,
       "with -10.00 on this member's line of its Passbook Split: the 10.00 goes to the Troop's Share.",
       {{"Cub", IDC_PBS_CASH0, "-10.00"}}, 0, 1000},
      {"to the troop, the patrol with a passbook", true, 1500,
       "with nothing on the patrol's line, the 15.00 goes to the Troop's Share.",
       {{"Cub", IDC_PBS_CASH0, "-15.00"}}, 0, 1500},
      {"to the patrol", true, 1500,
       "with -15.00 on this member's line of its Passbook Split and 15.00 on the patrol's line;",
       {{"Cub", IDC_PBS_CASH0, "-15.00"}, {"Eagles", IDC_PBS_CASH0, "15.00"}}, 1500, 0},
      {"from the troop", false, -1250,
       "with 12.50 on this member's line of its Passbook Split: the 12.50 comes out of the Troop's Share.",
       {{"Cub", IDC_PBS_CASH0, "12.50"}}, 0, -1250},
  };
  for (const auto& c : cases)
    for (const bool carryBack : {false, true})
      for (const bool form : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + (carryBack ? ", carry-back asked" : ", carry-back not asked") +
                     (form ? ", in the form" : ", in the grid"));
        fixture::FiscalYear fy;
        ResetXferDefaults();
        SettingsSection* s = OpenSettingsSection(SettingsFileName, "OPTWARN");
        PutSettingFlag(s, 'C', carryBack ? 1 : 0);
        CloseSettingsSection(s);
        MemberRow eagles;
        ASSERT_EQ(ReadMemberRecord(MemberFile, &eagles, 4, 0, fixture::kEagles), 1);
        eagles.passbook = c.patrolPassbook ? 1 : 0;
        ASSERT_EQ(ModifySubunit(&eagles, fixture::kEagles), 1);
        const int lane = AddLeavingScout(c.balance);

        const std::string refusal = DateLeftRefusal(lane);
        const std::string move = "To move it: in any bank account's register, a Deposit of 0.00 whose Support "
                                 "Account is an income or expense account other than dues (599) and whose Reserve "
                                 "Account is left empty, ";
        ASSERT_NE(refusal.find(move), std::string::npos) << refusal;
        ASSERT_NE(refusal.find(c.steps), std::string::npos) << refusal;

        const int bank = fixture::FiscalYear::Balance(101);
        const int patrol = fixture::FiscalYear::MemberBalance(fixture::kEagles);
        const int unit = UnitShareOf520(fy);
        std::vector<std::string> asked;
        EXPECT_EQ(PostTheMove(form, refusal, c.shares, &asked), IDOK);
        // The question came where the preference and a share of the unit
        // call for it, so the case tried what it names.
        EXPECT_EQ(asked.size(), carryBack && c.unitMoves != 0 ? 1u : 0u);

        EXPECT_EQ(fixture::FiscalYear::Balance(101), bank);
        EXPECT_EQ(fixture::FiscalYear::MemberBalance(lane), 0);
        EXPECT_EQ(fixture::FiscalYear::MemberBalance(fixture::kEagles), patrol + c.patrolMoves);
        EXPECT_EQ(UnitShareOf520(fy), unit + c.unitMoves);
      }
}

// Anna holds 40.00 in her passbook and 30.00 in the camp reserve (710).
// What the first refusal of her Date Left says, done as it says it in the
// form and in the grid: the passbook moved to the troop's share, and the
// reserve cleared in the reserve allocation register by an allocation of
// 0.00 (the 30.00 kept in the reserve as the troop's share) or of -30.00
// (taken out of it). The Date Left is then taken, with no second refusal.
TEST_F(LeavingStepsTest, WhatTheFirstRefusalSaysLetsTheMemberLeave) {
  for (const bool form : {true, false})
    for (const char* allocation : {"0.00", "-30.00"}) {
      SCOPED_TRACE(std::string("an allocation of ") + allocation + (form ? ", in the form" : ", in the grid"));
      fixture::FiscalYear fy;
      ResetXferDefaults();
      const int anna = fixture::kAnna;
      const std::string refusal = DateLeftRefusal(anna);
      ASSERT_NE(refusal.find("The passbook holds $40.00."), std::string::npos) << refusal;
      ASSERT_NE(refusal.find("in the Reserve Allocation register (account 900), an Allocation of 0.00 whose Support "
                             "Account is 710, with -30.00 on this member's line of its Passbook Split"),
                std::string::npos)
          << refusal;
      ASSERT_NE(refusal.find("an Allocation of -30.00 takes it out of the reserve instead"), std::string::npos);
      std::vector<std::string> asked;
      ASSERT_EQ(PostTheMove(form, refusal, {{"Smith", IDC_PBS_CASH0, "-40.00"}}, &asked), IDOK);
      EXPECT_EQ(fixture::FiscalYear::MemberBalance(anna), 0);

      const int reserve = fixture::FiscalYear::Balance(710);
      const Entry release{"Leaving", 900, "Allocation", allocation, "710", nullptr, {{"Smith", IDC_PBS_ACCT0, "-30.00"}}};
      automation::AlwaysAnswer("Question", "carry the Passbooks' Share back", ANSWER_NO);
      EXPECT_EQ(form ? RunFormOn(900, [&](HWND h) {
        FormType(h, release, "");
        ClickOn(h, IDC_TRN_POST);
      })
                     : RunGridOn(900, [&](HWND h) {
                         GridType(h, release, "");
                         ClickOn(h, IDC_TRG_SAVE);
                       }),
                IDOK);
      automation::ClearResponder();
      std::vector<MemberReserve> held;
      ASSERT_EQ(MemberReservesOf(anna, &held), 1);
      EXPECT_TRUE(held.empty());
      EXPECT_EQ(fixture::FiscalYear::Balance(710), reserve + (std::string(allocation) == "0.00" ? 0 : -3000));

      // The Date Left again: taken, nothing said.
      ExpectDateLeftTaken(anna);
    }
}

// A scout leaving with 40.00 in the passbook, refunded as the refusal says
// in checking's grid and form, where fundraising (520) was last saved with
// the camp reserve 710, which the screen fills in as 520 is chosen: the
// steps say to leave the Reserve Account empty, which its list's blank
// does; a treasurer who missed it is asked, in words that name the reserve
// filled in and the way out, and No goes to the reserve, whose blank then
// takes it off. Either way the refund takes nothing from 710, the
// passbook comes to $0.00 and the Date Left is taken.
TEST_F(LeavingStepsTest, ARefundAsTheStepsSayTakesNothingFromAReserveFilledIn) {
  const std::string refund =
      "To refund it: in a bank account's register, a Withdrawal of 40.00 whose Support Account is an income or "
      "expense account other than dues (599) and whose Reserve Account is left empty, with 40.00 on this member's "
      "line of its Passbook Split.";
  const std::string asked = "Reserve account 710 was filled in on the line of support account 520 (Fundraising) as "
                            "the reserve last saved with that account; nobody chose it for this line.  To take "
                            "nothing from account 710, answer No and choose the blank at the top of ";
  for (const bool form : {false, true})
    for (const bool missed : {false, true}) {
      SCOPED_TRACE(std::string(form ? "the form" : "the grid") +
                   (missed ? ", the reserve left as filled in" : ", the reserve left empty"));
      fixture::FiscalYear fy;
      ResetXferDefaults();
      SettingsSection* memory = OpenSettingsSection(SettingsFileName, "TRANS");
      PutSettingString(memory, form ? 'A' : 'R', "520", "710");
      CloseSettingsSection(memory);
      const int lane = AddLeavingScout(4000);
      const std::string refusal = DateLeftRefusal(lane);
      ASSERT_NE(refusal.find(refund), std::string::npos) << refusal;

      const int camp = fixture::FiscalYear::Balance(710);
      std::string question;
      if (missed) {
        automation::SetResponder([&](const automation::ModalInfo& info) -> int {
          if (info.caption != "Question" || info.text.find("Cub, Lane's share takes $40.00") == std::string::npos)
            return 0;
          question = info.text;
          return ANSWER_NO;
        });
      }
      const auto split = FillPassbook({{"Cub", IDC_PBS_ACCT0, "40.00"}});
      if (form) {
        RunFormOn(101, [&](HWND h) {
          TypeIntoField(h, IDC_TRN_DATE, "06/01/08");
          TypeIntoField(h, IDC_TRN_DESCR, "Refund");
          Choose(h, IDC_TRN_TYPE, "Withdrawal");
          TypeIntoField(h, IDC_TRN_AMOUNT, "40.00");
          Choose(h, IDC_TRN_SUPPORT, "520 /");
          EXPECT_EQ(ComboSelection(h, IDC_TRN_RESERVE).substr(0, 3), "710") << "filled in";
          if (!missed) Choose(h, IDC_TRN_RESERVE, " ");
          automation::OnDialog("PassBook Split", split, IDABORT);
          ClickOn(h, IDC_TRN_PBSPLIT);
          ClickOn(h, IDC_TRN_POST);
          if (missed) {
            const HWND reserve = GetDlgItem(h, IDC_TRN_RESERVE);
            EXPECT_TRUE(GetFocus() == reserve || IsChild(reserve, GetFocus())) << "No goes to the reserve";
            Choose(h, IDC_TRN_RESERVE, " ");
            ClickOn(h, IDC_TRN_POST);
          }
        });
      } else {
        RunGridOn(101, [&](HWND h) {
          CTransGrid* grid = GridOf(h);
          ClickOn(h, IDC_TRG_INSERT);
          const ROWCOL row = CurrentRowOf(grid);
          TypeIntoCell(grid, row, kColDate, "06/01/08");
          TypeIntoCell(grid, row, kColDescription, "Refund");
          TypeIntoCell(grid, row, kColWithdrawal, "40.00");
          TypeIntoCell(grid, row, kColSupport, "520");
          ClickCell(grid, row, kColNotes);
          EXPECT_EQ(std::string(grid->GetCellText(row, kColReserve)), "710") << "filled in";
          // The blank at the top of the cell's list, chosen with the mouse.
          auto chooseBlank = [&] {
            ChooseFromCellList(grid, row, kColReserve, 0);
            ClickCell(grid, row, kColNotes);
            EXPECT_EQ(std::string(grid->GetCellText(row, kColReserve)), "") << "the blank chosen";
          };
          if (!missed) chooseBlank();
          automation::OnDialog("PassBook Split", split, IDABORT);
          ClickCell(grid, row, kColPassbookButton);
          ClickOn(h, IDC_TRG_SAVE);
          if (missed) {
            ROWCOL at = 0, col = 0;
            grid->GetCurrentCell(at, col);
            EXPECT_EQ(col, static_cast<ROWCOL>(kColReserve)) << "No goes to the reserve";
            chooseBlank();
            ClickOn(h, IDC_TRG_SAVE);
          }
        });
      }
      automation::ClearResponder();
      if (missed) {
        EXPECT_NE(question.find(asked + (form ? "Reserve Account" : "Resrv") + "'s list."), std::string::npos)
            << question;
      }
      EXPECT_EQ(fixture::FiscalYear::MemberBalance(lane), 0);
      EXPECT_EQ(fixture::FiscalYear::Balance(710), camp) << "nothing taken from the camp reserve";
      std::vector<MemberReserve> held;
      ASSERT_EQ(MemberReservesOf(lane, &held), 1);
      EXPECT_TRUE(held.empty());
      ExpectDateLeftTaken(lane);
    }
}

}  // namespace
