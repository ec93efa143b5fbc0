// Each register screen stores what it shows at the save: the grid with the
// keys still in a cell, a support account retyped over a line with a
// reserve and a passbook split (in the grid, its support grid and the
// form), the form's reserve list after "New" was cancelled, a reserve
// proposed only from the support account's own memory and saved only once
// it showed, a description's remembered entry filled only as it is left,
// every way a grid's row is left for a save taking the row as it shows
// (the save Yes to the row-leave question starts filling nothing more),
// and an amount past its field's limits held to them however the form or a
// support split is posted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppTestUtil.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "grid/cells/GXControl.h"
#include "platform/testing/Automation.h"
#include "platform/window/Window.h"
#include "registers/EntryTyping.h"
#include "registers/RegisterRows.h"
#include "registers/RegistersTestUtil.h"
#include "registers/SuppGrid.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/TransStore.h"

namespace {

using typing::GridOf;

// The row of transaction `id`; 0 for none.
ROWCOL RowOf(CTransGrid* grid, LONG id) {
  for (ROWCOL r = 2; r <= grid->GetRowCount(); ++r) {
    const CString text = grid->GetCellValue(r, kColId);
    if (!text.IsEmpty() && std::atol(text) == id) return r;
  }
  return 0;
}

// The questions a line with a reserve and a passbook split asks when an
// account that allows neither takes it, answered `answer` (0: none asked).
void ExpectDiscardQuestions(int answer) {
  if (answer == 0) return;
  automation::ExpectMessageBox("", "Do you really want to discard the passbook split", answer);
  if (answer == ANSWER_YES) automation::ExpectMessageBox("", "Do you really want to discard the reserve account", answer);
}

// Line 0 of transaction `id` as stored: its account, reserve and split,
// and Anna's share of 1.00 with it.
void ExpectLineZero(LONG id, int account, int reserve, int split) {
  const auto stored = rows::Stored(id);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->lines[0].account, account);
  EXPECT_EQ(stored->lines[0].reserveAccount, reserve);
  EXPECT_EQ(stored->lines[0].split, split);
  EXPECT_EQ(stored->shares[0][fixture::kAnna].accountAmount, split ? 100 : 0);
}

class StoredAsShownTest : public ScreenTest {
 protected:
  // A withdrawal of 15.00 on camping (620) typed into the grid, with the
  // camp reserve 710 when `reserve` and Anna's 1.00 from her passbook when
  // `split`; its id. Its description is payee_.
  LONG TypeCampExpense(bool reserve, bool split) {
    payee_ = "Camp food " + std::to_string(numbers_);
    typing::Entry e{payee_.c_str(), 101, "Withdrawal", "15.00", "620"};
    if (reserve) e.reserve = "710";
    if (split) e.passbook = {{"Anna", IDC_PBS_ACCT0, "1.00"}};
    const LONG id = NextTransId;
    const std::string number = std::to_string(4001 + numbers_++);
    typing::RunGridOn(101, [&](HWND h) {
      typing::GridType(h, e, number.c_str());
      ClickOn(h, IDC_TRG_SAVE);
    });
    const auto stored = rows::Stored(id);
    EXPECT_NE(stored, nullptr);
    if (stored) {
      EXPECT_EQ(stored->lines[0].reserveAccount, reserve ? 710 : 0);
      EXPECT_EQ(stored->lines[0].split, split ? 1 : 0);
    }
    return id;
  }
  int numbers_ = 0;
  std::string payee_;
  fixture::FiscalYear fy;
};

// Save pressed with the keys still in a cell: what is stored is what the
// row shows, the month following a date typed as leaving the cell makes it.
TEST_F(StoredAsShownTest, SaveWithTheKeysStillInACellStoresWhatTheRowShows) {
  const struct Case {
    ROWCOL col;
    const char* typed;
    const char* shows;  // what the row shows in the cell after the save
  } kCases[] = {
      {kColMonth, "D", "Dec"},            {kColDate, "11/20/08", "11/20/08"}, {kColNumber, "4711", "4711"},
      {kColDescription, "Store", "Store"}, {kColWithdrawal, "16.00", "1600"}, {kColDeposit, "17.00", "1700"},
      {kColSupport, "520", "520"},         {kColReserve, "710", "710"},     {kColNotes, "typed", "typed"},
  };
  const LONG id = TypeCampExpense(false, false);
  for (const Case& c : kCases) {
    SCOPED_TRACE("column " + std::to_string(c.col) + " typed " + c.typed);
    typing::RunGridOn(101, [&](HWND h) {
      CTransGrid* grid = GridOf(h);
      const ROWCOL row = RowOf(grid, id);
      ASSERT_NE(row, 0u);
      TypeIntoCell(grid, row, c.col, c.typed);
      ClickOn(h, IDC_TRG_SAVE);
      EXPECT_TRUE(grid->IsRowClean()) << "saved";
      EXPECT_EQ(std::string(grid->GetCellText(RowOf(grid, id), c.col)), c.shows);
      rows::ExpectRowIsStored(grid, id, "the save");
    });
    // Opened again, the register shows what was stored.
    typing::RunGridOn(101, [&](HWND h) { rows::ExpectRowIsStored(GridOf(h), id, "opened again"); });
  }
  const auto stored = rows::Stored(id);
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored->transaction.date, "20081120");
  EXPECT_EQ(stored->transaction.month, 10) << "the month the date's cell showed when the row was saved";
}

// An account typed into Suppt over a line with a reserve and a passbook
// split keeps both when it allows them, and asks before it discards one it
// does not allow; No keeps the line as it was.
TEST_F(StoredAsShownTest, ASupportTypedOverAReserveAndASplitKeepsThemOrAsks) {
  const struct Case {
    const char* typed;
    int answer;  // to the questions; 0 for none asked
    int account, reserve, split;  // stored after the save
  } kCases[] = {
      {"620", 0, 620, 710, 1},            // the same account typed again
      {"520", 0, 520, 710, 1},            // income allows both
      {"201", ANSWER_NO, 620, 710, 1},    // a transfer allows neither: No keeps them
      {"201", ANSWER_YES, 201, 0, 0},     // Yes discards them
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("typed ") + c.typed);
    const LONG id = TypeCampExpense(true, true);
    const int anna = fixture::FiscalYear::MemberBalance(fixture::kAnna);
    const int camp = fixture::FiscalYear::Balance(710);
    typing::RunGridOn(101, [&](HWND h) {
      CTransGrid* grid = GridOf(h);
      const ROWCOL row = RowOf(grid, id);
      ASSERT_NE(row, 0u);
      ExpectDiscardQuestions(c.answer);
      TypeIntoCell(grid, row, kColSupport, c.typed);
      ClickCell(grid, row, kColNotes);
      EXPECT_EQ(std::string(grid->GetCellText(row, kColReserve)), c.reserve ? std::to_string(c.reserve) : "");
      EXPECT_EQ(std::string(grid->GetCellText(row, kColPassbook)), c.split ? "1" : "0");
      if (!grid->IsRowClean()) ClickOn(h, IDC_TRG_SAVE);
      rows::ExpectRowIsStored(grid, id, "the save");
    });
    ExpectLineZero(id, c.account, c.reserve, c.split);
    EXPECT_EQ(fixture::FiscalYear::MemberBalance(fixture::kAnna) - anna, c.split ? 0 : 100) << "Anna's passbook";
    EXPECT_EQ(fixture::FiscalYear::Balance(710) - camp, c.reserve ? 0 : 1500) << "the camp reserve";
  }
}

// "Split" typed over such a line takes it into the support grid whole.
TEST_F(StoredAsShownTest, SplitTypedOverAReserveAndASplitTakesTheLineWhole) {
  const LONG id = TypeCampExpense(true, true);
  typing::RunGridOn(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    const ROWCOL row = RowOf(grid, id);
    ASSERT_NE(row, 0u);
    automation::OnDialog("Support Account", [&](HWND s) {
      auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(s, IDC_SGR_GRID)));
      ASSERT_NE(lines, nullptr);
      ASSERT_EQ(lines->GetRowCount(), 1u);
      EXPECT_EQ(std::string(lines->GetCellValue(1, kSuppColSupport)), "620");
      EXPECT_EQ(std::string(lines->GetCellValue(1, kSuppColReserve)), "710");
      EXPECT_EQ(std::string(lines->GetCellValue(1, kSuppColPassbook)), "1");
      ClickOn(s, IDCANCEL);
    }, IDABORT);
    TypeIntoCell(grid, row, kColSupport, "Split");
    ClickCell(grid, row, kColNotes);
    EXPECT_EQ(std::string(grid->GetCellText(row, kColSupport)), "620") << "one line without notes shows in the row";
    EXPECT_EQ(std::string(grid->GetCellText(row, kColReserve)), "710");
    EXPECT_EQ(std::string(grid->GetCellText(row, kColPassbook)), "1");
    if (!grid->IsRowClean()) ClickOn(h, IDC_TRG_SAVE);
    rows::ExpectRowIsStored(grid, id, "the save");
  });
  const auto stored = rows::Stored(id);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->lines[0].reserveAccount, 710);
  EXPECT_EQ(stored->lines[0].split, 1);
}

// The support grid: a line's support account retyped keeps the line's
// reserve and passbook split when the account allows them, and asks before
// it discards them.
TEST_F(StoredAsShownTest, ALineOfTheSupportGridRetypedKeepsItsReserveAndSplitOrAsks) {
  const struct Case {
    const char* typed;
    int answer;
    int account, reserve, split;
  } kCases[] = {
      {"620", 0, 620, 710, 1},
      {"520", 0, 520, 710, 1},
      {"201", ANSWER_NO, 620, 710, 1},
      {"201", ANSWER_YES, 201, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("typed ") + c.typed);
    typing::Entry e{"Camp trip", 101, "Withdrawal", "25.00", "Split"};
    e.lines = {typing::Line{"620", "10.00", "710", {{"Anna", IDC_PBS_ACCT0, "1.00"}}, ""},
               typing::Line{"520", "15.00"}};
    const LONG id = NextTransId;
    typing::RunGridOn(101, [&](HWND h) {
      typing::GridType(h, e, "");
      ClickOn(h, IDC_TRG_SAVE);
    });
    ASSERT_NE(rows::Stored(id), nullptr);
    ASSERT_EQ(rows::Stored(id)->lines[0].split, 1);
    typing::RunGridOn(101, [&](HWND h) {
      CTransGrid* grid = GridOf(h);
      const ROWCOL row = RowOf(grid, id);
      ASSERT_NE(row, 0u);
      ClickCell(grid, row, kColNotes);
      automation::OnDialog("Support Account", [&](HWND s) {
        auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(s, IDC_SGR_GRID)));
        ASSERT_NE(lines, nullptr);
        ExpectDiscardQuestions(c.answer);
        TypeIntoCell(lines, 1, kSuppColSupport, c.typed);
        ClickCell(lines, 1, kSuppColNotes);
        EXPECT_EQ(std::string(lines->GetCellText(1, kSuppColReserve)), c.reserve ? std::to_string(c.reserve) : "");
        EXPECT_EQ(std::string(lines->GetCellText(1, kSuppColPassbook)), c.split ? "1" : "0");
        if (!lines->IsRowClean()) ClickOn(s, IDC_SGR_SAVE);
        ClickOn(s, IDCANCEL);
      }, IDABORT);
      ClickOn(h, IDC_TRG_SPLIT);
      if (!grid->IsRowClean()) ClickOn(h, IDC_TRG_SAVE);
      rows::ExpectRowIsStored(grid, id, "the save");
    });
    ExpectLineZero(id, c.account, c.reserve, c.split);
    EXPECT_EQ(rows::Stored(id)->lines[1].account, 520) << "the other line stays";
  }
}

// The form's lists: "New" with Account Information cancelled leaves the
// list showing what it showed, and what the reserve list shows at the post
// is the reserve stored.
TEST_F(StoredAsShownTest, TheFormStoresTheReserveItsListShows) {
  const struct Case {
    const char* how;
    int list;
    const char* chosen;  // nullptr: "New", cancelled
    int reserve;         // stored
  } kCases[] = {
      {"New in Reserve, cancelled", IDC_TRN_RESERVE, nullptr, 710},
      {"New in Support, cancelled", IDC_TRN_SUPPORT, nullptr, 710},
      {"no reserve chosen", IDC_TRN_RESERVE, " ", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    const LONG id = TypeCampExpense(true, false);
    const int camp = fixture::FiscalYear::Balance(710);
    std::string before, after;
    typing::RunFormOn(101, [&](HWND h) {
      EditFormRow(h, payee_.c_str());
      before = ComboSelection(h, c.list);
      if (c.chosen == nullptr) {
        automation::OnDialog("Account Information", [](HWND a) { ClickOn(a, IDCANCEL); }, IDCANCEL);
        Choose(h, c.list, "New");
        EXPECT_EQ(ComboSelection(h, c.list), before) << "the list shows what it showed";
      } else {
        Choose(h, c.list, c.chosen);
      }
      after = ComboSelection(h, IDC_TRN_RESERVE);
      TypeIntoField(h, IDC_TRN_REMARKS, "posted");
      ClickOn(h, IDC_TRN_POST);
      EditFormRow(h, payee_.c_str());
      EXPECT_EQ(std::atoi(ComboSelection(h, IDC_TRN_RESERVE).c_str()), std::atoi(after.c_str()))
          << "the reserve shown when posted";
    });
    EXPECT_EQ(rows::Stored(id)->lines[0].reserveAccount, c.reserve);
    EXPECT_EQ(fixture::FiscalYear::Balance(710) - camp, c.reserve ? 0 : 1500);
  }
}

// The form: a support account chosen over a line with a reserve and a
// passbook split keeps both when it allows them, and asks before it
// discards them.
TEST_F(StoredAsShownTest, ASupportChosenInTheFormKeepsTheReserveAndSplitOrAsks) {
  const struct Case {
    const char* chosen;
    int answer;
    int account, reserve, split;
  } kCases[] = {
      {"520 /", 0, 520, 710, 1},
      {"201 /", ANSWER_NO, 620, 710, 1},
      {"201 /", ANSWER_YES, 201, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.chosen);
    const LONG id = TypeCampExpense(true, true);
    typing::RunFormOn(101, [&](HWND h) {
      EditFormRow(h, payee_.c_str());
      ExpectDiscardQuestions(c.answer);
      Choose(h, IDC_TRN_SUPPORT, c.chosen);
      EXPECT_EQ(ComboSelection(h, IDC_TRN_SUPPORT).substr(0, 3), std::to_string(c.account));
      TypeIntoField(h, IDC_TRN_REMARKS, "posted");
      ClickOn(h, IDC_TRN_POST);
    });
    ExpectLineZero(id, c.account, c.reserve, c.split);
  }
}

// A new transaction is offered a reserve only from its support account's
// own memory: one proposed for the support account a description brought
// goes when the treasurer chooses another account, in the form and in the
// grid.
TEST_F(StoredAsShownTest, AReserveIsProposedOnlyFromTheSupportAccountsOwnMemory) {
  typing::Entry e{"Dance", 101, "Deposit", "30.00", "520"};
  e.reserve = "710";
  e.passbook = {{"Anna", IDC_PBS_CASH0, "5.00"}};
  // The form: the description brings Deposit on 520, and 520's camp
  // reserve; dues (599) chosen instead were never saved with a reserve.
  typing::RunFormOn(101, [&](HWND h) {
    typing::FormType(h, e, "");
    ClickOn(h, IDC_TRN_POST);
    TypeIntoField(h, IDC_TRN_DESCR, "Dance");
    TypeIntoField(h, IDC_TRN_AMOUNT, "26.00");
    EXPECT_EQ(ComboSelection(h, IDC_TRN_SUPPORT).substr(0, 3), "520") << "the description's support account";
    EXPECT_EQ(ComboSelection(h, IDC_TRN_RESERVE).substr(0, 3), "710") << "520's own reserve";
    Choose(h, IDC_TRN_SUPPORT, "599 /");
    EXPECT_EQ(ComboSelection(h, IDC_TRN_RESERVE), "") << "dues have no reserve of their own";
    ClickOn(h, IDC_TRN_POST);
  });
  auto stored = rows::Stored(NextTransId - 1);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->lines[0].account, 599);
  EXPECT_EQ(stored->lines[0].reserveAccount, 0);
  // The grid: the description fills the row from its last transaction.
  typing::RunGridOn(101, [&](HWND h) {
    typing::GridType(h, {"Camp store", 101, "Withdrawal", "12.00", "620", "710"}, "");
    ClickOn(h, IDC_TRG_SAVE);
    CTransGrid* grid = GridOf(h);
    const ROWCOL row = typing::CurrentRowOf(grid);
    TypeIntoCell(grid, row, kColDescription, "Camp store");
    ClickCell(grid, row, kColNotes);
    EXPECT_EQ(std::string(grid->GetCellText(row, kColSupport)), "620");
    EXPECT_EQ(std::string(grid->GetCellText(row, kColReserve)), "710") << "620's own reserve";
    TypeIntoCell(grid, row, kColSupport, "520");
    ClickCell(grid, row, kColNotes);
    EXPECT_EQ(std::string(grid->GetCellText(row, kColReserve)), "") << "520 was never saved with a reserve";
    ClickOn(h, IDC_TRG_SAVE);
  });
  stored = rows::Stored(NextTransId - 1);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->lines[0].account, 520);
  EXPECT_EQ(stored->lines[0].reserveAccount, 0);
}

// The reserve remembered for a support account comes in as the support's
// cell or field is left, where the treasurer sees it before any save; a
// save made with the keys still in it (Save or Post clicked, Enter) takes
// the screen as it shows then: no reserve. So in every screen that
// proposes one.
TEST_F(StoredAsShownTest, AReserveRememberedIsSavedOnlyOnceItShowed) {
  enum class Screen { kGrid, kSupportGrid, kForm, kSupportSplit };
  enum class Save { kClicked, kEnter, kAfterTab };
  const struct Case {
    const char* name;
    Screen screen;
    Save save;
    int reserve;  // shown and saved
  } kCases[] = {
      {"grid, Save clicked in Suppt", Screen::kGrid, Save::kClicked, 0},
      {"grid, Enter in Suppt", Screen::kGrid, Save::kEnter, 0},
      {"grid, Tab, then Save", Screen::kGrid, Save::kAfterTab, 710},
      {"support grid, Save clicked in Suppt", Screen::kSupportGrid, Save::kClicked, 0},
      {"form, Post clicked from Support", Screen::kForm, Save::kClicked, 0},
      {"form, Enter in Support", Screen::kForm, Save::kEnter, 0},
      {"form, Tab, then Post", Screen::kForm, Save::kAfterTab, 710},
      {"support split, Post clicked from Support", Screen::kSupportSplit, Save::kClicked, 0},
  };
  int entry = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A payee of its own: nothing is filled from an earlier entry.
    const std::string payee = "Camp gas " + std::to_string(++entry);
    // 620 was last saved with the camp reserve 710, in every screen.
    for (const char* section : {"TRANS", "MULTIACT"}) {
      SettingsSection* memory = OpenSettingsSection(SettingsFileName, section);
      PutSettingString(memory, 'R', "620", "710");
      PutSettingString(memory, 'A', "620", "710");
      CloseSettingsSection(memory);
    }
    const int camp = fixture::FiscalYear::Balance(710);
    const LONG id = NextTransId;
    auto press = [&](HWND dlg, int button) {
      if (c.save == Save::kEnter) {
        automation::PressKey(VK_RETURN);
        automation::PumpUntilIdle();
        return;
      }
      if (c.save == Save::kAfterTab) {
        automation::PressKey(VK_TAB);
        automation::PumpUntilIdle();
      }
      ClickOn(dlg, button);
    };
    int saved = -1;  // the reserve saved
    std::string shown;  // the reserve the screen showed after the save
    switch (c.screen) {
      case Screen::kGrid:
        typing::RunGridOn(101, [&](HWND h) {
          CTransGrid* grid = GridOf(h);
          ClickOn(h, IDC_TRG_INSERT);
          const ROWCOL row = typing::CurrentRowOf(grid);
          TypeIntoCell(grid, row, kColDescription, payee);
          TypeIntoCell(grid, row, kColWithdrawal, "15.00");
          TypeIntoCell(grid, row, kColSupport, "620");
          press(h, IDC_TRG_SAVE);
          EXPECT_TRUE(grid->IsRowClean() || typing::CurrentRowOf(grid) != row) << "saved";
          shown = std::string(grid->GetCellText(RowOf(grid, id), kColReserve));
          rows::ExpectRowIsStored(grid, id, "the save");
        });
        break;
      case Screen::kForm:
        typing::RunFormOn(101, [&](HWND h) {
          TypeIntoField(h, IDC_TRN_DATE, "03/15/08");
          TypeIntoField(h, IDC_TRN_DESCR, payee);
          Choose(h, IDC_TRN_TYPE, "Withdrawal");
          TypeIntoField(h, IDC_TRN_AMOUNT, "15.00");
          TypeIntoField(h, IDC_TRN_SUPPORT, "620");
          if (c.save == Save::kAfterTab) {
            automation::PressKey(VK_TAB);
            automation::PumpUntilIdle();
            shown = ComboSelection(h, IDC_TRN_RESERVE).substr(0, 3);
            ClickOn(h, IDC_TRN_POST);
          } else {
            press(h, IDC_TRN_POST);
          }
          EditFormRow(h, payee.c_str());
          if (c.save != Save::kAfterTab) shown = ComboSelection(h, IDC_TRN_RESERVE).substr(0, 3);
        });
        break;
      case Screen::kSupportGrid: {
        auto d = NewSupportTransaction(1500);
        RunSupportGrid(*d, 101, [&](HWND s) {
          auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(s, IDC_SGR_GRID)));
          ASSERT_NE(lines, nullptr);
          ClickOn(s, IDC_SGR_INSERT);
          ROWCOL row = 0, col = 0;
          lines->GetCurrentCell(row, col);
          TypeIntoCell(lines, row, kSuppColAmount, "15.00");
          TypeIntoCell(lines, row, kSuppColSupport, "620");
          press(s, IDC_SGR_SAVE);
          EXPECT_TRUE(lines->IsRowClean()) << "saved";
          shown = std::string(lines->GetCellText(row, kSuppColReserve));
          ClickOn(s, IDCANCEL);
        });
        saved = d->lines[0].reserveAccount;
        break;
      }
      case Screen::kSupportSplit: {
        auto d = NewSupportTransaction(1500);
        automation::OnDialog("Support Account Split", [&](HWND s) {
          TypeIntoField(s, IDC_TRN_AMOUNT, "15.00");
          TypeIntoField(s, IDC_TRN_SUPPORT, "620");
          press(s, IDC_TRN_POST);
          ClickListRow(GetDlgItem(s, IDC_TRN_LIST), 0);
          ClickOn(s, IDC_TRN_EDIT);
          shown = ComboSelection(s, IDC_TRN_RESERVE).substr(0, 3);
          ClickOn(s, IDCANCEL);
        }, IDABORT);
        RunSupportSplits(*d);
        saved = d->lines[0].reserveAccount;
        break;
      }
    }
    if (c.screen == Screen::kGrid || c.screen == Screen::kForm) {
      const auto stored = rows::Stored(id);
      ASSERT_NE(stored, nullptr);
      saved = stored->lines[0].reserveAccount;
      EXPECT_EQ(fixture::FiscalYear::Balance(710) - camp, c.reserve ? -1500 : 0) << "the camp reserve";
    }
    EXPECT_EQ(saved, c.reserve);
    EXPECT_EQ(shown, c.reserve ? std::to_string(c.reserve) : "") << "what the screen shows is what it saved";
  }
}

// The type and support account remembered for a description fill the form
// as the description is left for another field; Post clicked with the keys
// still in the description posts the form as it shows: without a support
// account, refused, nothing posted. Leaving it then fills them, to be seen.
TEST_F(StoredAsShownTest, ADescriptionsRememberedEntryFillsTheFormOnlyAsItIsLeft) {
  SettingsSection* memory = OpenSettingsSection(SettingsFileName, "TRANS");
  PutSettingString(memory, 'B', "Camp fuel", "Withdrawal");
  PutSettingString(memory, 'C', "Camp fuel", "620 /");
  PutSettingString(memory, 'A', "620", "710");
  CloseSettingsSection(memory);
  const LONG id = NextTransId;
  typing::RunFormOn(101, [&](HWND h) {
    TypeIntoField(h, IDC_TRN_DATE, "03/15/08");
    TypeIntoField(h, IDC_TRN_DESCR, "Camp fuel");
    automation::ExpectMessageBox("Warning", "Support:  A value must be supplied", IDOK);
    ClickOn(h, IDC_TRN_POST);
    EXPECT_TRUE(automation::PendingExpectations().empty()) << "refused";
    EXPECT_EQ(rows::Stored(id), nullptr) << "nothing posted";
    ClickOn(h, IDC_TRN_DESCR);
    TypeIntoField(h, IDC_TRN_AMOUNT, "15.00");
    EXPECT_EQ(ComboSelection(h, IDC_TRN_SUPPORT).substr(0, 3), "620") << "filled as the description was left";
    EXPECT_EQ(ComboSelection(h, IDC_TRN_RESERVE).substr(0, 3), "710");
    ClickOn(h, IDC_TRN_POST);
  });
  const auto stored = rows::Stored(id);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->lines[0].account, 620);
  EXPECT_EQ(stored->lines[0].reserveAccount, 710);
}

// Every way a row of the grid is left for a save saves the row as it shows
// then: the payee's amount and account and the reserve remembered for a
// support account come in as their cell is left for another cell, where
// they show before a save takes them: Tab, then Save; a click on another
// row, Up and Down, before the question about saving the row, which shows
// them (answered Yes). Enter and Save take the cell with its keys and fill
// nothing, before the save or after it: the row saves as typed, or is
// refused for the amount it lacks.
TEST_F(StoredAsShownTest, EveryWayARowIsLeftForASaveSavesOnlyWhatItShowed) {
  enum class Way { kEnter, kSave, kTabThenSave, kClickAnotherRow, kUp, kDown };
  const struct {
    const char* name;
    Way way;
  } kWays[] = {{"Enter", Way::kEnter},        {"Save clicked", Way::kSave},
               {"Tab, then Save", Way::kTabThenSave}, {"a click on another row", Way::kClickAnotherRow},
               {"Up", Way::kUp},              {"Down", Way::kDown}};
  int entry = 0;
  for (const bool payee : {true, false})
    for (const auto& w : kWays) {
      SCOPED_TRACE(std::string(payee ? "the payee's amount and account, " : "the support account's reserve, ") + w.name);
      // "Camp store" was last saved as a check of 50.00 on camping (620),
      // which was last saved with the camp reserve 710.
      SettingsSection* memory = OpenSettingsSection(SettingsFileName, "TRANS");
      PutSettingString(memory, 'R', "620", "710");
      CloseSettingsSection(memory);
      const bool asks = w.way == Way::kClickAnotherRow || w.way == Way::kUp || w.way == Way::kDown;
      const bool shows = asks || w.way == Way::kTabThenSave;
      // Typed with the payee alone, the row lacks its amount: a save that
      // fills nothing is refused.
      const bool refused = payee && !shows;
      const LONG id = NextTransId;
      std::string taken;  // the row as it showed when the save took it
      typing::RunGridOn(101, [&](HWND h) {
        CTransGrid* grid = GridOf(h);
        // The new row comes in the middle of the register, with rows above
        // and below it to move to.
        ClickCell(grid, 3, kColNotes);
        ClickOn(h, IDC_TRG_INSERT);
        const ROWCOL row = typing::CurrentRowOf(grid);
        if (payee) {
          TypeIntoCell(grid, row, kColDescription, "Camp store");
        } else {
          TypeIntoCell(grid, row, kColDescription, "Camp gas " + std::to_string(++entry));
          TypeIntoCell(grid, row, kColWithdrawal, "15.00");
          TypeIntoCell(grid, row, kColSupport, "620");
        }
        if (asks) {
          automation::SetResponder([&](const automation::ModalInfo& info) -> int {
            if (info.text.find("Do you wish to save your changes") == std::string::npos) return 0;
            taken = rows::Shown(grid, row);
            return ANSWER_YES;
          });
        }
        if (refused) automation::ExpectMessageBox("", "Amount:  A value must be supplied", IDOK);
        switch (w.way) {
          case Way::kEnter:
          case Way::kSave:
            taken = rows::Shown(grid, row);
            if (w.way == Way::kEnter) automation::PressKey(VK_RETURN);
            else ClickOn(h, IDC_TRG_SAVE);
            break;
          case Way::kTabThenSave:
            automation::PressKey(VK_TAB);
            automation::PumpUntilIdle();
            taken = rows::Shown(grid, row);
            ClickOn(h, IDC_TRG_SAVE);
            break;
          case Way::kClickAnotherRow: ClickCell(grid, row + 1, kColNotes); break;
          case Way::kUp: automation::PressKey(VK_UP); break;
          case Way::kDown: automation::PressKey(VK_DOWN); break;
        }
        automation::PumpUntilIdle();
        automation::ClearResponder();
        EXPECT_TRUE(automation::PendingExpectations().empty());
        if (refused) {
          // Nothing came in after the refusal either.
          EXPECT_EQ(std::string(grid->GetCellText(row, kColWithdrawal)), "");
          EXPECT_EQ(std::string(grid->GetCellText(row, kColSupport)), "");
          automation::AlwaysAnswer("", "Do you wish to save your changes", ANSWER_NO);
        }
      });
      automation::ClearResponder();
      const auto stored = rows::Stored(id);
      if (refused) {
        EXPECT_EQ(stored, nullptr) << "nothing saved";
        continue;
      }
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(rows::AsRow(*stored), taken) << "what the row showed is what was saved";
      EXPECT_EQ(stored->lines[0].account, 620);
      EXPECT_EQ(stored->lines[0].reserveAccount, shows ? 710 : 0);
      if (payee) {
        EXPECT_EQ(stored->transaction.amount, 5000);
      }
    }
}

// The save that Yes to the row-leave question starts takes the row as the
// question showed it and fills nothing more, whichever cell the keys were
// in: a row it refuses for the amount it lacks (its description no payee
// of the books) holds, while the refusal is up and after it, no default
// the question did not show, and no more is saved.
TEST_F(StoredAsShownTest, TheSaveAfterTheRowLeaveQuestionFillsNothingItDidNotShow) {
  // 620 was last saved with the camp reserve 710.
  SettingsSection* memory = OpenSettingsSection(SettingsFileName, "TRANS");
  PutSettingString(memory, 'R', "620", "710");
  CloseSettingsSection(memory);
  const struct {
    const char* name;
    ROWCOL last;  // the cell the keys were in as the row was left
  } kCells[] = {{"from the description", kColDescription}, {"from the support account", kColSupport}};
  int entry = 0;
  for (const auto& c : kCells) {
    SCOPED_TRACE(c.name);
    const LONG id = NextTransId;
    std::string shown, whileRefused, after;
    bool fillsWhileRefused = true;
    typing::RunGridOn(101, [&](HWND h) {
      CTransGrid* grid = GridOf(h);
      ClickCell(grid, 3, kColNotes);
      ClickOn(h, IDC_TRG_INSERT);
      const ROWCOL row = typing::CurrentRowOf(grid);
      if (c.last == kColSupport) TypeIntoCell(grid, row, kColSupport, "620");
      TypeIntoCell(grid, row, kColDescription, "Bake sale " + std::to_string(++entry));
      if (c.last == kColSupport) ClickCell(grid, row, kColSupport);
      int questions = 0;
      automation::SetResponder([&](const automation::ModalInfo& info) -> int {
        if (info.text.find("Do you wish to save your changes") != std::string::npos) {
          if (questions++ > 0) return ANSWER_NO;
          shown = rows::Shown(grid, row);
          return ANSWER_YES;
        }
        if (info.text.find("Amount:  A value must be supplied") == std::string::npos) return 0;
        fillsWhileRefused = grid->FillsDefaults() != FALSE;
        whileRefused = rows::Shown(grid, row);
        return IDOK;
      });
      ClickCell(grid, row + 1, kColNotes);
      automation::PumpUntilIdle();
      after = rows::Shown(grid, row);
      automation::AlwaysAnswer("", "Do you wish to save your changes", ANSWER_NO);
    });
    automation::ClearResponder();
    EXPECT_FALSE(shown.empty()) << "the question was asked";
    EXPECT_FALSE(fillsWhileRefused) << "the save fills no default";
    EXPECT_EQ(whileRefused, shown);
    EXPECT_EQ(after, shown);
    EXPECT_EQ(rows::Stored(id), nullptr) << "nothing saved";
  }
}

// An amount typed past its field's limits is held to them, and in the form
// told, however the form or its support split is posted: by a click on
// Post, which leaves the field, and by Enter with the keys still in it.
TEST_F(StoredAsShownTest, AnAmountPastItsLimitsIsHeldToThemHoweverItIsPosted) {
  constexpr LONG kLimit = 9999999;  // 99999.99
  for (const bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter" : "Post clicked");
    auto post = [enter](HWND dlg) {
      if (enter) {
        automation::PressKey(VK_RETURN);
        automation::PumpUntilIdle();
      } else {
        ClickOn(dlg, IDC_TRN_POST);
      }
    };
    const LONG id = TypeCampExpense(false, false);
    typing::RunFormOn(101, [&](HWND h) {
      EditFormRow(h, payee_.c_str());
      automation::ExpectMessageBox("Warning", "Amount:  Value out of range (-9999.99 - 99999.99)", IDOK);
      TypeIntoField(h, IDC_TRN_AMOUNT, "123456789.99");
      post(h);
      EXPECT_TRUE(automation::PendingExpectations().empty()) << "the limit was told";
    });
    const auto stored = rows::Stored(id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->transaction.amount, kLimit);
    EXPECT_EQ(stored->lines[0].amount, kLimit);

    auto d = NewSupportTransaction(1000);
    automation::OnDialog("Support Account Split", [&](HWND s) {
      Choose(s, IDC_TRN_SUPPORT, "620 /");
      TypeIntoField(s, IDC_TRN_AMOUNT, "123456789.99");
      post(s);
      automation::ExpectMessageBox("", "carry accounts' total back", ANSWER_NO);
      ClickOn(s, IDCANCEL);
    }, IDABORT);
    RunSupportSplits(*d);
    EXPECT_EQ(d->lines[0].account, 620);
    EXPECT_EQ(d->lines[0].amount, kLimit);
  }
}

}  // namespace
