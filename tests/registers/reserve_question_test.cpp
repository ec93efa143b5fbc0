// A change that takes a member's reserve below zero on some day is asked
// about before it is made, in every screen, through one table each: a
// share that takes more than the reserve holds on its day (a gift after
// it too late to hold it up), at the save of the form, the register grid,
// the support grid and the support split; a change to a stored
// deposit that takes back what it gave the reserve (a share moved to
// another member, the deposit deleted, its line deleted). The question
// names the member, the reserve and the amounts; Yes makes the change as
// typed; No makes none, and a save returns to the passbook split, where a
// smaller share then saves without a question. A change that leaves the
// reserve at or above zero asks nothing. The fixture's Anna holds 30.00 in
// the camp reserve (710).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Question.h"
#include "common/Settings.h"
#include "platform/testing/Automation.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "registers/SuppGrid.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberReserves.h"
#include "store/TransStore.h"
#include "store/Xfer.h"

namespace {

using namespace typing;

using ReserveQuestionTest = ScreenTest;

const char* const kQuestion =
    "Passbook split:  Smith, Anna's share takes $40.00 from reserve account 710 (Camp Reserve), which holds $30.00 "
    "for Smith, Anna on 03/15/08: the reserve would stand below zero, at ($10.00) from 03/15/08 on.";

// The screens, each typing a check of 101 whose line on camping (620)
// draws 40.00 on the camp reserve, Anna's share of it `share` typed into
// its passbook split, and saving it: the question's answers are set up by
// `expect` just before the save; after No (`again`) the save is clicked
// once more. In the support lines' screens the check holds a second line
// of 10.00, and the first is saved in the support lines' own screen.
struct Screen {
  const char* name;
  std::function<void(const char* share, const std::function<void()>& expect, bool again)> enter;
};

// Anna's share of `share` typed into the passbook split that `open`
// opens.
void SplitTyped(const char* share, const std::function<void()>& open) {
  automation::OnDialog("PassBook Split", FillPassbook({{"Smith", IDC_PBS_ACCT0, share}}), IDABORT);
  open();
}

std::vector<Screen> Screens() {
  const Entry single{"Camp store", 101, "Withdrawal", "40.00", "620", "710"};
  return {
      {"the form",
       [single](const char* share, const std::function<void()>& expect, bool again) {
         RunFormOn(101, [&](HWND h) {
           FormType(h, single, "103");
           SplitTyped(share, [h] { ClickOn(h, IDC_TRN_PBSPLIT); });
           expect();
           ClickOn(h, IDC_TRN_POST);
           if (again) ClickOn(h, IDC_TRN_POST);
         });
       }},
      {"the register grid",
       [single](const char* share, const std::function<void()>& expect, bool again) {
         RunGridOn(101, [&](HWND h) {
           const ROWCOL row = GridType(h, single, "103");
           SplitTyped(share, [h, row] { ClickCell(GridOf(h), row, kColPassbookButton); });
           expect();
           ClickOn(h, IDC_TRG_SAVE);
           if (again) ClickOn(h, IDC_TRG_SAVE);
         });
       }},
      {"the support grid",
       [](const char* share, const std::function<void()>& expect, bool again) {
         RunGridOn(101, [&](HWND h) {
           CTransGrid* grid = GridOf(h);
           ClickOn(h, IDC_TRG_INSERT);
           const ROWCOL row = CurrentRowOf(grid);
           TypeIntoCell(grid, row, kColNumber, "103");
           TypeIntoCell(grid, row, kColDate, "03/15/08");
           TypeIntoCell(grid, row, kColDescription, "Camp supplies");
           TypeIntoCell(grid, row, kColWithdrawal, "50.00");
           automation::OnDialog(
               "Support Account",
               [&](HWND s) {
                 auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(s, IDC_SGR_GRID)));
                 ASSERT_NE(lines, nullptr);
                 const auto line = [&](const char* amount, bool drawn) {
                   ClickOn(s, IDC_SGR_INSERT);
                   ROWCOL r = 0, c = 0;
                   lines->GetCurrentCell(r, c);
                   TypeIntoCell(lines, r, kSuppColSupport, "620");
                   TypeIntoCell(lines, r, kSuppColAmount, amount);
                   if (drawn) {
                     TypeIntoCell(lines, r, kSuppColReserve, "710");
                     SplitTyped(share, [lines, r] { ClickCell(lines, r, kSuppColPassbookButton); });
                   }
                   TypeIntoCell(lines, r, kSuppColNotes, "");
                   if (drawn) expect();
                   ClickOn(s, IDC_SGR_SAVE);
                   if (drawn && again) ClickOn(s, IDC_SGR_SAVE);
                 };
                 line("40.00", true);
                 line("10.00", false);
                 ClickOn(s, IDCANCEL);
               },
               IDABORT);
           TypeIntoCell(grid, row, kColSupport, "Split");
           TypeIntoCell(grid, row, kColNotes, "");
           ClickOn(h, IDC_TRG_SAVE);
         });
       }},
      {"the support split",
       [](const char* share, const std::function<void()>& expect, bool again) {
         RunFormOn(101, [&](HWND h) {
           TypeIntoField(h, IDC_TRN_NUMBER, "103");
           TypeIntoField(h, IDC_TRN_DATE, "03/15/08");
           TypeIntoField(h, IDC_TRN_DESCR, "Camp supplies");
           Choose(h, IDC_TRN_TYPE, "Withdrawal");
           TypeIntoField(h, IDC_TRN_AMOUNT, "50.00");
           ClickOn(h, IDC_TRN_REMARKS);
           automation::OnDialog(
               "Support Account Split",
               [&](HWND s) {
                 const auto line = [&](const char* amount, bool drawn) {
                   Choose(s, IDC_TRN_SUPPORT, "620 /");
                   TypeIntoField(s, IDC_TRN_AMOUNT, amount);
                   ClickOn(s, IDC_TRN_REMARKS);
                   if (drawn) {
                     Choose(s, IDC_TRN_RESERVE, "710 /");
                     SplitTyped(share, [s] { ClickOn(s, IDC_TRN_PBSPLIT); });
                     expect();
                   }
                   ClickOn(s, IDC_TRN_POST);
                   if (drawn && again) ClickOn(s, IDC_TRN_POST);
                 };
                 line("40.00", true);
                 line("10.00", false);
                 ClickOn(s, IDCANCEL);
               },
               IDABORT);
           Choose(h, IDC_TRN_SUPPORT, "Split");
           ClickOn(h, IDC_TRN_POST);
         });
       }},
  };
}

// The passbook split the question returns to, its share made 30.00.
void ReturnsToTheSplit() {
  automation::OnDialog(
      "PassBook Split",
      [](HWND p) {
        const int row = PassbookHolderRow(p, "Smith");
        ASSERT_GE(row, 0);
        TypeIntoPassbookField(p, IDC_PBS_ACCT0 + row, "30");
        ClickOn(p, IDCANCEL);
      },
      IDABORT);
}

// What the camp reserve holds for Anna.
long long AnnasReserve() {
  std::vector<MemberReserve> reserves;
  EXPECT_EQ(MemberReservesOf(fixture::kAnna, &reserves), 1);
  for (const MemberReserve& r : reserves)
    if (r.account == 710) return r.amount;
  return 0;
}

// A deposit on 101 dated `date` described `payee`, whose line on
// fundraising (520) gives the camp reserve (710) each member's share, with
// `second` a line of 10.00 more without a reserve.
void StoreDeposit(const char* date, const char* payee, const std::vector<std::pair<int, LONG>>& shares,
                  bool second = false) {
  auto d = std::make_unique<TransactionDetail>();
  const LONG id = NextTransId++;
  LONG reserved = 0;
  for (const auto& share : shares) reserved += share.second;
  TransactionRecord& t = fixture::StartTransaction(*d, id, (date[4] - '0') * 10 + date[5] - '1', date, 1,
                                                   reserved + (second ? 1000 : 0), nullptr, payee);
  t.multiLine = second ? 1 : 0;
  for (int i = 0; i < (second ? 2 : 1); ++i) {
    SupportLineRecord& l = d->lines[i];
    l.id = id;
    l.line = i;
    l.account = 520;
    l.amount = i == 0 ? reserved : 1000;
    l.factor = static_cast<LONG>(SignedAmountByType('A', 1, 520));
  }
  SupportLineRecord& l = d->lines[0];
  l.reserveAccount = 710;
  l.reserveFactor = 1;
  l.reserveAmount = reserved;
  l.split = 1;
  d->splits[0].factor = 1;
  d->splits[0].lineKey = LineKey(id, 0);
  for (const auto& [member, cash] : shares) {
    d->shares[0][member].cash = cash;
    d->shares[0][member].lineKey = LineKey(id, 0);
  }
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
}

TEST_F(ReserveQuestionTest, EveryScreenAsksAboutAShareThatTakesAReserveBelowZero) {
  // Anna's reserve is judged by date: a gift of 20.00 on 05/01, after the
  // share, does not hold it up on 03/15.
  const std::string giftAfter =
      "Passbook split:  Smith, Anna's share takes $40.00 from reserve account 710 (Camp Reserve), which holds $30.00 "
      "for Smith, Anna on 03/15/08: the reserve would stand below zero, at ($10.00) from 03/15/08 until 05/01/08.";
  const struct {
    const char* what;
    const char* share;
    int answer;         // 0: not asked
    long long reserve;  // Anna's, after the save
    bool gift = false;  // a gift of 20.00 for Anna on 05/01
  } cases[] = {
      {"within what Anna holds", "30", 0, 0},
      {"beyond it, kept", "40", ANSWER_YES, -1000},
      {"beyond it, taken back to the split", "40", ANSWER_NO, 0},
      {"beyond it until a later gift, kept", "40", ANSWER_YES, 1000, true},
      {"beyond it until a later gift, taken back to the split", "40", ANSWER_NO, 2000, true},
  };
  for (const Screen& screen : Screens()) {
    SCOPED_TRACE(screen.name);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      fixture::FiscalYear year;
      if (c.gift) StoreDeposit("20080501", "Camp gift", {{fixture::kAnna, 2000}});
      // What a split shorter than its line asks at its Close.
      automation::AlwaysAnswer("Question", "carry", ANSWER_NO);
      screen.enter(
          c.share,
          [&c, &giftAfter] {
            if (c.answer != 0) automation::ExpectMessageBox("Question", c.gift ? giftAfter : kQuestion, c.answer);
            if (c.answer == ANSWER_NO) ReturnsToTheSplit();
          },
          c.answer == ANSWER_NO);
      automation::ClearResponder();
      EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
      EXPECT_EQ(AnnasReserve(), c.reserve);
      int row = -1;
      EXPECT_EQ(FindTransaction(static_cast<int>(NextTransId - 1), &row), 1) << "saved";
    }
  }
}

// A reserve a screen filled in for a line (camping's, 620, last saved with
// the camp reserve 710), which nobody chose for it, is named so in the
// question about a share that takes it below zero, with the way to take
// nothing from it: No goes to where the line's reserve is chosen, whose
// blank takes it off, and the line then saves taking nothing from 710. So
// in every screen that fills one in.
TEST_F(ReserveQuestionTest, EveryScreenNamesAReserveItFilledInAndNoGoesToIt) {
  const std::string aside = "Reserve account 710 was filled in on the line of support account 620 (Camping) as the "
                            "reserve last saved with that account; nobody chose it for this line.  To take nothing "
                            "from account 710, answer No and choose the blank at the top of ";
  // What the question is met with: it names `field`, and No is its answer.
  const auto asked = [&aside](const char* field) {
    automation::ExpectMessageBox("Question", std::string(kQuestion) + "\n\n" + aside + field + "'s list.", ANSWER_NO);
  };
  const auto keysIn = [](HWND field) { return GetFocus() == field || IsChild(field, GetFocus()); };
  const std::pair<const char*, std::function<void()>> kScreens[] = {
      {"the form",
       [&] {
         RunFormOn(101, [&](HWND h) {
           FormType(h, {"Camp store", 101, "Withdrawal", "40.00", "620"}, "103");
           EXPECT_EQ(ComboSelection(h, IDC_TRN_RESERVE).substr(0, 3), "710") << "filled in";
           SplitTyped("40", [h] { ClickOn(h, IDC_TRN_PBSPLIT); });
           asked("Reserve Account");
           ClickOn(h, IDC_TRN_POST);
           EXPECT_TRUE(keysIn(GetDlgItem(h, IDC_TRN_RESERVE)));
           Choose(h, IDC_TRN_RESERVE, " ");
           ClickOn(h, IDC_TRN_POST);
         });
       }},
      {"the register grid",
       [&] {
         RunGridOn(101, [&](HWND h) {
           CTransGrid* grid = GridOf(h);
           const ROWCOL row = GridType(h, {"Camp store", 101, "Withdrawal", "40.00", "620"}, "103");
           EXPECT_EQ(std::string(grid->GetCellText(row, kColReserve)), "710") << "filled in";
           SplitTyped("40", [grid, row] { ClickCell(grid, row, kColPassbookButton); });
           asked("Resrv");
           ClickOn(h, IDC_TRG_SAVE);
           ROWCOL at = 0, col = 0;
           grid->GetCurrentCell(at, col);
           EXPECT_EQ(col, static_cast<ROWCOL>(kColReserve));
           ChooseFromCellList(grid, row, kColReserve, 0);
           ClickOn(h, IDC_TRG_SAVE);
         });
       }},
      {"the support grid",
       [&] {
         RunGridOn(101, [&](HWND h) {
           CTransGrid* grid = GridOf(h);
           ClickOn(h, IDC_TRG_INSERT);
           const ROWCOL row = CurrentRowOf(grid);
           TypeIntoCell(grid, row, kColNumber, "103");
           TypeIntoCell(grid, row, kColDate, "03/15/08");
           TypeIntoCell(grid, row, kColDescription, "Camp supplies");
           TypeIntoCell(grid, row, kColWithdrawal, "40.00");
           automation::OnDialog(
               "Support Account",
               [&](HWND s) {
                 auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(s, IDC_SGR_GRID)));
                 ASSERT_NE(lines, nullptr);
                 ClickOn(s, IDC_SGR_INSERT);
                 ROWCOL r = 0, c = 0;
                 lines->GetCurrentCell(r, c);
                 TypeIntoCell(lines, r, kSuppColSupport, "620");
                 TypeIntoCell(lines, r, kSuppColAmount, "40.00");
                 EXPECT_EQ(std::string(lines->GetCellText(r, kSuppColReserve)), "710") << "filled in";
                 SplitTyped("40", [lines, r] { ClickCell(lines, r, kSuppColPassbookButton); });
                 TypeIntoCell(lines, r, kSuppColNotes, "");
                 asked("Reserve Account");
                 ClickOn(s, IDC_SGR_SAVE);
                 lines->GetCurrentCell(r, c);
                 EXPECT_EQ(c, static_cast<ROWCOL>(kSuppColReserve));
                 ChooseFromCellList(lines, r, kSuppColReserve, 0);
                 ClickOn(s, IDC_SGR_SAVE);
                 ClickOn(s, IDCANCEL);
               },
               IDABORT);
           TypeIntoCell(grid, row, kColSupport, "Split");
           TypeIntoCell(grid, row, kColNotes, "");
           ClickOn(h, IDC_TRG_SAVE);
         });
       }},
      {"the support split",
       [&] {
         RunFormOn(101, [&](HWND h) {
           TypeIntoField(h, IDC_TRN_NUMBER, "103");
           TypeIntoField(h, IDC_TRN_DATE, "03/15/08");
           TypeIntoField(h, IDC_TRN_DESCR, "Camp supplies");
           Choose(h, IDC_TRN_TYPE, "Withdrawal");
           TypeIntoField(h, IDC_TRN_AMOUNT, "40.00");
           ClickOn(h, IDC_TRN_REMARKS);
           automation::OnDialog(
               "Support Account Split",
               [&](HWND s) {
                 Choose(s, IDC_TRN_SUPPORT, "620 /");
                 TypeIntoField(s, IDC_TRN_AMOUNT, "40.00");
                 ClickOn(s, IDC_TRN_REMARKS);
                 EXPECT_EQ(ComboSelection(s, IDC_TRN_RESERVE).substr(0, 3), "710") << "filled in";
                 SplitTyped("40", [s] { ClickOn(s, IDC_TRN_PBSPLIT); });
                 asked("Reserve Account");
                 ClickOn(s, IDC_TRN_POST);
                 EXPECT_TRUE(keysIn(GetDlgItem(s, IDC_TRN_RESERVE)));
                 Choose(s, IDC_TRN_RESERVE, " ");
                 ClickOn(s, IDC_TRN_POST);
                 ClickOn(s, IDCANCEL);
               },
               IDABORT);
           Choose(h, IDC_TRN_SUPPORT, "Split");
           ClickOn(h, IDC_TRN_POST);
         });
       }},
  };
  for (const auto& [name, enter] : kScreens) {
    SCOPED_TRACE(name);
    fixture::FiscalYear year;
    for (const char* section : {"TRANS", "MULTIACT"}) {
      SettingsSection* memory = OpenSettingsSection(SettingsFileName, section);
      PutSettingString(memory, 'R', "620", "710");
      PutSettingString(memory, 'A', "620", "710");
      CloseSettingsSection(memory);
    }
    automation::AlwaysAnswer("Question", "carry", ANSWER_NO);
    const int camp = fixture::FiscalYear::Balance(710);
    enter();
    automation::ClearResponder();
    EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
    EXPECT_EQ(AnnasReserve(), 3000) << "nothing taken from Anna's reserve";
    EXPECT_EQ(fixture::FiscalYear::Balance(710), camp);
    int row = -1;
    EXPECT_EQ(FindTransaction(static_cast<int>(NextTransId - 1), &row), 1) << "saved";
  }
}

// A split opened from a row asks of the row as typed: a row inserted on one
// day (06/15/08, today in the fixture) with 04/01/08 typed in its date is
// asked about on 04/01/08 by the split's line, where Anna's 30.00 and a gift
// of 20.00 on 05/01 do not hold up a share of 40.00, and its save asks
// nothing more: the answer was given for the figures it saves. In each
// screen the split is opened by the support account "Split" and by its own
// button, the date typed last with its keys still in the field.
TEST_F(ReserveQuestionTest, ASplitOpenedFromARowAsksOfTheDateTypedInIt) {
  const std::string question =
      "Passbook split:  Smith, Anna's share takes $40.00 from reserve account 710 (Camp Reserve), which holds $30.00 "
      "for Smith, Anna on 04/01/08: the reserve would stand below zero, at ($10.00) from 04/01/08 until 05/01/08.";
  // The support lines typed in the split: 40.00 drawn on Anna's reserve,
  // asked about and answered Yes, and 10.00 more.
  const auto gridLines = [&question](HWND s) {
    auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(s, IDC_SGR_GRID)));
    ASSERT_NE(lines, nullptr);
    for (const char* amount : {"40.00", "10.00"}) {
      ClickOn(s, IDC_SGR_INSERT);
      ROWCOL r = 0, c = 0;
      lines->GetCurrentCell(r, c);
      TypeIntoCell(lines, r, kSuppColSupport, "620");
      TypeIntoCell(lines, r, kSuppColAmount, amount);
      const bool drawn = std::string(amount) == "40.00";
      if (drawn) {
        TypeIntoCell(lines, r, kSuppColReserve, "710");
        SplitTyped("40", [lines, r] { ClickCell(lines, r, kSuppColPassbookButton); });
        automation::ExpectMessageBox("Question", question, ANSWER_YES);
      }
      TypeIntoCell(lines, r, kSuppColNotes, "");
      ClickOn(s, IDC_SGR_SAVE);
      EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{}) << "asked at the line's save";
    }
    ClickOn(s, IDCANCEL);
  };
  const auto formLines = [&question](HWND s) {
    for (const char* amount : {"40.00", "10.00"}) {
      Choose(s, IDC_TRN_SUPPORT, "620 /");
      TypeIntoField(s, IDC_TRN_AMOUNT, amount);
      ClickOn(s, IDC_TRN_REMARKS);
      if (std::string(amount) == "40.00") {
        Choose(s, IDC_TRN_RESERVE, "710 /");
        SplitTyped("40", [s] { ClickOn(s, IDC_TRN_PBSPLIT); });
        automation::ExpectMessageBox("Question", question, ANSWER_YES);
      }
      ClickOn(s, IDC_TRN_POST);
      EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{}) << "asked at the line's post";
    }
    ClickOn(s, IDCANCEL);
  };
  const struct {
    const char* name;
    std::function<void()> enter;
  } screens[] = {
      {"the register grid, Split typed",
       [&] {
         RunGridOn(101, [&](HWND h) {
           CTransGrid* grid = GridOf(h);
           ClickOn(h, IDC_TRG_INSERT);
           const ROWCOL row = CurrentRowOf(grid);
           EXPECT_EQ(std::string(grid->GetCellText(row, kColDate)), "06/15/08") << "inserted";
           TypeIntoCell(grid, row, kColWithdrawal, "50.00");
           TypeIntoCell(grid, row, kColDate, "04/01/08");
           automation::OnDialog("Support Account", gridLines, IDABORT);
           TypeIntoCell(grid, row, kColSupport, "Split");
           TypeIntoCell(grid, row, kColNotes, "");
           ClickOn(h, IDC_TRG_SAVE);
         });
       }},
      {"the register grid, its Split button",
       [&] {
         RunGridOn(101, [&](HWND h) {
           CTransGrid* grid = GridOf(h);
           ClickOn(h, IDC_TRG_INSERT);
           const ROWCOL row = CurrentRowOf(grid);
           TypeIntoCell(grid, row, kColWithdrawal, "50.00");
           TypeIntoCell(grid, row, kColDate, "04/01/08");
           automation::OnDialog("Support Account", gridLines, IDABORT);
           automation::PressKey('L', false, false, true);
           automation::PumpUntilIdle();
           ClickOn(h, IDC_TRG_SAVE);
         });
       }},
      {"the form, Split chosen",
       [&] {
         RunFormOn(101, [&](HWND h) {
           Choose(h, IDC_TRN_TYPE, "Withdrawal");
           TypeIntoField(h, IDC_TRN_AMOUNT, "50.00");
           TypeIntoField(h, IDC_TRN_DATE, "04/01/08");
           automation::OnDialog("Support Account Split", formLines, IDABORT);
           Choose(h, IDC_TRN_SUPPORT, "Split");
           ClickOn(h, IDC_TRN_POST);
         });
       }},
      {"the form, its Split button",
       [&] {
         RunFormOn(101, [&](HWND h) {
           Choose(h, IDC_TRN_TYPE, "Withdrawal");
           TypeIntoField(h, IDC_TRN_AMOUNT, "50.00");
           TypeIntoField(h, IDC_TRN_DATE, "04/01/08");
           automation::OnDialog("Support Account Split", formLines, IDABORT);
           ClickOn(h, IDC_TRN_SPLIT);
           ClickOn(h, IDC_TRN_POST);
         });
       }},
  };
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.name);
    fixture::FiscalYear year;
    ResetXferDefaults();
    StoreDeposit("20080501", "Camp gift", {{fixture::kAnna, 2000}});
    screen.enter();
    automation::ClearResponder();
    EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
    EXPECT_EQ(AnnasReserve(), 1000) << "saved, asked once";
  }
}

// A deposit of 03/01/08 on 101 ("Popcorn gift") whose line on fundraising
// (520) gives the camp reserve (710) Anna's 20.00 and Ben's 10.00, with
// `second` a line of 10.00 more without a reserve; then a check takes
// 45.00 of Anna's reserve: she holds 5.00, 20.00 of it the deposit's.
void StoreGift(bool second) {
  StoreDeposit("20080301", "Popcorn gift", {{fixture::kAnna, 2000}, {fixture::kBen, 1000}}, second);
  fixture::SpendAnnaReserve(4500);
}

// Whether the deposit is still stored.
bool GiftStored() {
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusDeleted && std::string(k.payee, strnlen(k.payee, sizeof k.payee)) == "Popcorn gift")
      return true;
  }
  return false;
}

// What the question says when a change takes back what the deposit gave
// Anna: `how` it was changed, and what it asks.
std::string GiftQuestion(const char* how, const char* ask) {
  return std::string(
             "Passbook split:  Smith, Anna's reserve in account 710 (Camp Reserve) holds $5.00, with the "
             "$20.00 this transaction gave it; ") +
         how +
         ", the transaction gives it nothing: the reserve would stand below zero, at ($15.00) from 05/10/08 on.\n\n"
         "Do you want to " +
         ask;
}

// Every screen asks before a change to a stored deposit takes back what it
// gave a member's reserve and so leaves it below zero: the form and the
// register grid at the save of the deposit with Anna's share moved to Ben,
// or re-dated after the check that used what it gave (below zero between
// the two, though the year ends as it did), and at its deletion; the
// support grid and the support split at the deletion of its line. Yes
// makes the change (the transaction's save then asks nothing more); No
// makes none.
TEST_F(ReserveQuestionTest, EveryScreenAsksAboutAChangeThatTakesBackWhatADepositGaveAReserve) {
  using Expect = std::function<void()>;
  const auto moveAnnasShare = [] {
    automation::OnDialog("PassBook Split",
                         FillPassbook({{"Smith", IDC_PBS_CASH0, "0"}, {"Jones", IDC_PBS_CASH0, "30"}}), IDABORT);
  };
  const auto backToTheSplit = [] { automation::OnDialog("PassBook Split", [](HWND p) { ClickOn(p, IDCANCEL); }, IDABORT); };
  // Dated after the check of 05/10 that took 45.00 of Anna's reserve.
  const std::string kRedated =
      "Passbook split:  Smith, Anna's reserve in account 710 (Camp Reserve) holds $5.00, with the $20.00 this "
      "transaction gave it; saved so, the transaction gives it $20.00 on 06/01/08: the reserve would stand below "
      "zero, at ($15.00) from 05/10/08 until 06/01/08.\n\nDo you want to save it so";
  const struct {
    const char* name;
    bool second;  // the deposit has a second line
    std::string question;
    bool deleted;  // Yes deletes the deposit
    std::function<void(const Expect&, bool yes)> act;
    bool redated = false;  // Anna's reserve ends the year as it did
  } screens[] = {
      {"the form, saved", false, GiftQuestion("saved so", "save it so"), false,
       [&](const Expect& expect, bool yes) {
         RunFormOn(101, [&](HWND h) {
           EditFormRow(h, "Popcorn gift");
           moveAnnasShare();
           ClickOn(h, IDC_TRN_PBSPLIT);
           expect();
           if (!yes) backToTheSplit();
           ClickOn(h, IDC_TRN_POST);
         });
       }},
      {"the register grid, saved", false, GiftQuestion("saved so", "save it so"), false,
       [&](const Expect& expect, bool yes) {
         RunGridOn(101, [&](HWND h) {
           CTransGrid* grid = GridOf(h);
           moveAnnasShare();
           ClickCell(grid, GridRowOf(grid, "Popcorn gift"), kColPassbookButton);
           expect();
           if (!yes) backToTheSplit();
           ClickOn(h, IDC_TRG_SAVE);
         });
       }},
      {"the form, re-dated after the check that used it", false, kRedated, false,
       [&](const Expect& expect, bool yes) {
         RunFormOn(101, [&](HWND h) {
           EditFormRow(h, "Popcorn gift");
           TypeIntoField(h, IDC_TRN_DATE, "06/01/08");
           expect();
           if (!yes) backToTheSplit();
           ClickOn(h, IDC_TRN_POST);
         });
       },
       true},
      {"the register grid, re-dated after the check that used it", false, kRedated, false,
       [&](const Expect& expect, bool yes) {
         RunGridOn(101, [&](HWND h) {
           CTransGrid* grid = GridOf(h);
           TypeIntoCell(grid, GridRowOf(grid, "Popcorn gift"), kColDate, "06/01/08");
           expect();
           if (!yes) backToTheSplit();
           ClickOn(h, IDC_TRG_SAVE);
         });
       },
       true},
      {"the form, deleted", false, GiftQuestion("deleted", "delete the transaction"), true,
       [](const Expect& expect, bool) {
         RunFormOn(101, [&](HWND h) {
           HWND list = GetDlgItem(h, IDC_TRN_LIST);
           ClickListRow(list, FormRowWith(list, 3, "Popcorn gift"));
           automation::ExpectMessageBox("Question", "Do you really want to delete", ANSWER_YES);
           expect();
           ClickOn(h, IDC_TRN_DELETE);
         });
       }},
      {"the register grid, deleted", false, GiftQuestion("deleted", "delete the transaction"), true,
       [](const Expect& expect, bool) {
         RunGridOn(101, [&](HWND h) {
           CTransGrid* grid = GridOf(h);
           ClickCell(grid, GridRowOf(grid, "Popcorn gift"), kColDescription);
           automation::ExpectMessageBox("Question", "Do you really want to delete", ANSWER_YES);
           expect();
           ClickOn(h, IDC_TRG_DELETE);
         });
       }},
      {"the support grid, its line deleted", true, GiftQuestion("with the line deleted", "delete the line"), false,
       [](const Expect& expect, bool yes) {
         RunGridOn(101, [&](HWND h) {
           CTransGrid* grid = GridOf(h);
           ClickCell(grid, GridRowOf(grid, "Popcorn gift"), kColNotes);
           automation::OnDialog(
               "Support Account",
               [&](HWND s) {
                 auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(s, IDC_SGR_GRID)));
                 ASSERT_NE(lines, nullptr);
                 ClickCell(lines, 1, kSuppColNotes);
                 expect();
                 ClickOn(s, IDC_SGR_DELETE);
                 if (yes) automation::ExpectMessageBox("Question", "total back", ANSWER_YES);
                 ClickOn(s, IDCANCEL);
               },
               IDABORT);
           ClickOn(h, IDC_TRG_SPLIT);
           if (yes) ClickOn(h, IDC_TRG_SAVE);
         });
       }},
      {"the support split, its line deleted", true, GiftQuestion("with the line deleted", "delete the line"), false,
       [](const Expect& expect, bool yes) {
         RunFormOn(101, [&](HWND h) {
           EditFormRow(h, "Popcorn gift");
           automation::OnDialog(
               "Support Account Split",
               [&](HWND s) {
                 HWND list = GetDlgItem(s, IDC_TRN_LIST);
                 ClickListRow(list, FormRowWith(list, 5, "0"));
                 expect();
                 ClickOn(s, IDC_TRN_DELETE);
                 if (yes) automation::ExpectMessageBox("Question", "total back", ANSWER_YES);
                 ClickOn(s, IDCANCEL);
               },
               IDABORT);
           ClickOn(h, IDC_TRN_SPLIT);
           if (yes) ClickOn(h, IDC_TRN_POST);
         });
       }},
  };
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.name);
    for (const bool yes : {true, false}) {
      SCOPED_TRACE(yes ? "Yes" : "No");
      fixture::FiscalYear year;
      StoreGift(screen.second);
      ASSERT_EQ(AnnasReserve(), 500);
      // The edits left unsaved after No.
      automation::AlwaysAnswer("Question", "Do you wish to save your changes", ANSWER_NO);
      screen.act([&] { automation::ExpectMessageBox("Question", screen.question, yes ? ANSWER_YES : ANSWER_NO); },
                 yes);
      automation::ClearResponder();
      EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
      EXPECT_EQ(AnnasReserve(), yes && !screen.redated ? -1500 : 500);
      EXPECT_EQ(GiftStored(), !(yes && screen.deleted));
    }
  }
}

}  // namespace
