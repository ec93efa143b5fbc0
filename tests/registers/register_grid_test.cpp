// The register grid on the fixture year: postings typed row by row into the
// grid move the same balances as the form's, the row protocol (save on
// leaving, discard of an untouched new row), the register's layout by kind
// of account, and saves and deletes the store refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "common/Question.h"
#include "grid/cells/GXComboBox.h"
#include "grid/cells/GXControl.h"
#include "grid/cells/GXGridCombo.h"
#include "grid/cells/GXControlFactory.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "platform/window/Window.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "registers/SuppGrid.h"
#include "registers/RegistersTestUtil.h"
#include "reports/RegisterReport.h"
#include "reports/RptDriver.h"
#include "reports/RptSelection.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/KeyTable.h"
#include "store/WriteFailures.h"
#include "store/Xfer.h"
#include "support/GoldenImage.h"
#include "support/WrittenApart.h"

namespace {

CTransGrid* GridOf(HWND dlg) {
  return dynamic_cast<CTransGrid*>(CWnd::FromHandlePermanent(GetDlgItem(dlg, IDC_TRG_GRID)));
}

void TypeInto(CTransGrid* grid, ROWCOL row, ROWCOL col, const std::string& text) {
  TypeIntoCell(grid, row, col, text);
}

struct Posting {
  const char* name;
  int account;
  ROWCOL amountCol;
  const char* amount;
  const char* support;
  const char* reserve;
  std::vector<std::pair<int, int>> deltas;
};

class RegisterGridTest : public ScreenTest {
 protected:
  void TearDown() override {
    write_failures::Reset();
    ScreenTest::TearDown();
  }
  int Run(int number, std::function<void(HWND)> script) {
    char caption[32];
    std::snprintf(caption, sizeof caption, "Account Register");
    automation::OnDialog(caption, std::move(script), IDABORT);
    CTransGDlg dlg;
    dlg.m_account = fixture::FiscalYear::Account(number);
    return static_cast<int>(dlg.DoModal());
  }
  // Inserts a row and types a posting into it; the row is left unsaved.
  static ROWCOL TypePosting(HWND h, const Posting& p) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    ROWCOL row = 0, col = 0;
    grid->GetCurrentCell(row, col);
    EXPECT_EQ(col, static_cast<ROWCOL>(kColNumber)) << "a new row starts in Num";
    TypeInto(grid, row, kColDescription, "Entry");
    TypeInto(grid, row, p.amountCol, p.amount);
    TypeInto(grid, row, kColSupport, p.support);
    if (p.reserve != nullptr) TypeInto(grid, row, kColReserve, p.reserve);
    TypeInto(grid, row, kColNotes, "typed");
    return row;
  }
  fixture::FiscalYear fy;
};

const Posting kPostings[] = {
    {"deposit of income", 101, kColDeposit, "25.00", "520", nullptr, {{101, 2500}, {520, 2500}}},
    {"payment of an expense", 101, kColWithdrawal, "12.50", "620", nullptr, {{101, -1250}, {620, 1250}}},
    {"transfer to savings", 101, kColWithdrawal, "100", "201", nullptr, {{101, -10000}, {201, 10000}}},
    {"expense from a reserve", 101, kColWithdrawal, "30", "620", "710", {{101, -3000}, {620, 3000}, {710, -3000}}},
    {"loan payment", 401, kColWithdrawal, "40", "101", nullptr, {{401, -4000}, {101, -4000}}},
};

TEST_F(RegisterGridTest, PostingsTypedIntoRowsMoveTheBalancesAsTheFormDoes) {
  for (const Posting& p : kPostings) {
    SCOPED_TRACE(p.name);
    std::vector<int> before;
    for (const auto& d : p.deltas) before.push_back(fixture::FiscalYear::Balance(d.first));
    const int transactions = TransTable.liveCount;
    const int result = Run(p.account, [&](HWND h) {
      const ROWCOL row = TypePosting(h, p);
      ClickOn(h, IDC_TRG_SAVE);
      CTransGrid* grid = GridOf(h);
      EXPECT_FALSE(grid->GetCellValue(row, kColId).IsEmpty()) << "the row knows its transaction";
      // A fresh row follows the save; left untouched it goes without a question.
      ROWCOL current = 0, col = 0;
      grid->GetCurrentCell(current, col);
      EXPECT_EQ(current, row + 1);
      ClickOn(h, IDCANCEL);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(TransTable.liveCount, transactions + 1);
    for (size_t i = 0; i < p.deltas.size(); ++i)
      EXPECT_EQ(fixture::FiscalYear::Balance(p.deltas[i].first) - before[i], p.deltas[i].second)
          << "account " << p.deltas[i].first;
  }
}

// Enter in a typed row is the key that saves it: the grid leaves it to the
// dialog, whose default button is Save.
TEST_F(RegisterGridTest, EnterInATypedRowSavesIt) {
  const int transactions = TransTable.liveCount;
  const int balance = fixture::FiscalYear::Balance(520);
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    const ROWCOL row = TypePosting(h, kPostings[0]);
    grid->SetFocus();
    automation::PumpUntilIdle();
    automation::PressKey(VK_RETURN);
    automation::PumpUntilIdle();
    EXPECT_FALSE(grid->GetCellValue(row, kColId).IsEmpty()) << "the row knows its transaction";
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(TransTable.liveCount, transactions + 1);
  EXPECT_EQ(fixture::FiscalYear::Balance(520) - balance, 2500);
}

TEST_F(RegisterGridTest, ASaveTheStoreRefusesKeepsTheRowInEditAndAFailedDeleteKeepsTheRow) {
  const int transactions = TransTable.liveCount;
  const int balance = fixture::FiscalYear::Balance(101);
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    const ROWCOL row = TypePosting(h, kPostings[0]);
    // A full transaction table: the store refuses the new transaction.
    const int free = TransTable.freeCount;
    TransTable.freeCount = 0;
    automation::ExpectMessageBox("", "maximum number of transactions", IDOK);
    ClickOn(h, IDC_TRG_SAVE);
    TransTable.freeCount = free;
    EXPECT_TRUE(grid->GetCellValue(row, kColId).IsEmpty());
    EXPECT_TRUE(grid->CanSaveRow()) << "the row stays in edit";
    // A write failure inside the store: the same.
    write_failures::FailAfter(0);
    automation::AlwaysAnswer("", "", IDOK);
    ClickOn(h, IDC_TRG_SAVE);
    write_failures::Reset();
    automation::ClearResponder();
    EXPECT_TRUE(grid->CanSaveRow());
    EXPECT_TRUE(grid->GetCellValue(row, kColId).IsEmpty());
    // Now it goes through.
    ClickOn(h, IDC_TRG_SAVE);
    EXPECT_FALSE(grid->GetCellValue(row, kColId).IsEmpty());
    // The fresh row that followed is left untouched: it goes without a question.
    EXPECT_EQ(grid->GetRowCount(), row + 1);
    ASSERT_TRUE(grid->SetCurrentCell(row, kColNotes));
    automation::PumpUntilIdle();
    EXPECT_EQ(grid->GetRowCount(), row);
    // A delete the store cannot write keeps the row.
    const ROWCOL rows = grid->GetRowCount();
    automation::ExpectMessageBox("", "Do you really want to delete", IDYES);
    write_failures::FailAfter(0);
    automation::AlwaysAnswer("", "", IDOK);
    ClickOn(h, IDC_TRG_DELETE);
    write_failures::Reset();
    automation::ClearResponder();
    EXPECT_EQ(grid->GetRowCount(), rows);
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(TransTable.liveCount, transactions + 1);
  EXPECT_EQ(fixture::FiscalYear::Balance(101) - balance, 2500);
}

// Split clicked and the support lines closed: the keys go back to the grid,
// so Enter goes on with the row instead of opening the lines again.
TEST_F(RegisterGridTest, AfterTheSupportLinesCloseTheKeysGoBackToTheGrid) {
  int opened = 0;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    if (info.kind != "dialog" || info.text.find("SUPPGRID") == std::string::npos) return 0;
    ++opened;
    return IDCANCEL;
  });
  bool inGrid = false;
  Run(101, [&](HWND h) {
    HWND grid = GridOf(h)->GetSafeHwnd();
    TypePosting(h, kPostings[0]);
    automation::Click(GetDlgItem(h, IDC_TRG_SPLIT), POINT{5, 5});
    automation::PumpUntilIdle();
    automation::PressKey(VK_RETURN);
    automation::PumpUntilIdle();
    inGrid = GetFocus() == grid || IsChild(grid, GetFocus());
    automation::AlwaysAnswer("", "", ANSWER_NO);
    ClickOn(h, IDCANCEL);
  });
  automation::ClearResponder();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(inGrid);
}

TEST_F(RegisterGridTest, ChecksRefuseTheRowAndLeavingAskesToSave) {
  // Each check refuses the row with its own words and keeps it in edit;
  // nothing reaches the store.
  struct Refusal {
    const char* name;
    const char* amount;   // typed into Deposit
    const char* support;  // typed into Support
    const char* date;     // typed into Date, when not null
    const char* message;
  };
  const Refusal refusals[] = {
      {"empty amount", "", "520", nullptr, "Amount:  A value must be supplied"},
      {"empty support account", "25.00", "", nullptr, "Support:  A value must be supplied"},
      {"unreadable date", "25.00", "520", "02/30/08", "Date:  Invalid date."},
      {"date outside the year", "25.00", "520", "03/15/09", "Date:  Value out of range (01/01/08 - 12/31/08)."},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    const int live = TransTable.liveCount;
    Run(101, [&](HWND h) {
      CTransGrid* grid = GridOf(h);
      const Posting typed{r.name, 101, kColDeposit, r.amount, r.support, nullptr, {}};
      const ROWCOL row = TypePosting(h, typed);
      if (r.date != nullptr) TypeInto(grid, row, kColDate, r.date);
      automation::ExpectMessageBox("", r.message, IDOK);
      ClickOn(h, IDC_TRG_SAVE);
      EXPECT_TRUE(grid->CanSaveRow()) << "the row stays in edit";
      EXPECT_TRUE(grid->GetCellValue(row, kColId).IsEmpty());
    });
    EXPECT_EQ(TransTable.liveCount, live);
  }
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    const ROWCOL row = TypePosting(h, kPostings[0]);
    // Leaving the row asks; Cancel keeps the user in it.
    automation::ExpectMessageBox("", "Do you wish to save your changes to the current transaction", ANSWER_CANCEL);
    grid->SetCurrentCell(1, kColDescription);
    automation::PumpUntilIdle();
    ROWCOL current = 0, col = 0;
    grid->GetCurrentCell(current, col);
    EXPECT_EQ(current, row);
    // No throws the typing away and removes the new row.
    automation::ExpectMessageBox("", "Do you wish to save your changes to the current transaction", ANSWER_NO);
    grid->SetCurrentCell(1, kColDescription);
    automation::PumpUntilIdle();
    EXPECT_EQ(grid->GetRowCount(), row - 1);
    ClickOn(h, IDCANCEL);
  });
  // The later checks in order: a purchase without notes is refused before
  // its number is looked at; with notes, a number in use asks for the next
  // free one, and the row is saved with it only on Yes.
  const int live = TransTable.liveCount;
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    ROWCOL row = 0, col = 0;
    grid->GetCurrentCell(row, col);
    TypeInto(grid, row, kColNumber, "1001");
    TypeInto(grid, row, kColDescription, "Outfitters again");
    TypeInto(grid, row, kColWithdrawal, "75.00");
    TypeInto(grid, row, kColSupport, "399");
    automation::ExpectMessageBox("Warning", "Notes:  Name the equipment item this purchase brings in.", IDOK);
    ClickOn(h, IDC_TRG_SAVE);
    EXPECT_TRUE(grid->CanSaveRow());
    TypeInto(grid, row, kColNotes, "Tent");
    automation::ExpectMessageBox("", "Num:  Transaction number is already used.", ANSWER_NO);
    automation::ExpectMessageBox("Warning", "Num:  Duplicate transaction number", IDOK);
    ClickOn(h, IDC_TRG_SAVE);
    EXPECT_TRUE(grid->GetCellValue(row, kColId).IsEmpty());
    automation::ExpectMessageBox("", "Num:  Transaction number is already used.", ANSWER_YES);
    ClickOn(h, IDC_TRG_SAVE);
    // The saved row is found by its description wherever the register
    // places it.
    ROWCOL saved = 0;
    for (ROWCOL r = 1; r <= grid->GetRowCount(); ++r)
      if (std::string(grid->GetCellValue(r, kColDescription)) == "Outfitters again") saved = r;
    ASSERT_NE(saved, 0u);
    EXPECT_FALSE(grid->GetCellValue(saved, kColId).IsEmpty());
    EXPECT_EQ(std::string(grid->GetCellValue(saved, kColNumber)), "1003");
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(TransTable.liveCount, live + 1);
}

// A purchase on 399 typed into a row as a treasurer types one. Saved
// without notes, it is refused at the Notes cell in words that say what
// they are for; saved with them, the item it makes in the equipment is
// named by their first 20 characters and given the next inventory number:
// the tent holds 12, the canoe the fixture bought 13.
TEST_F(RegisterGridTest, APurchaseOn399NamesItsItemByItsNotesAndSaysSo) {
  const int items = EquipTable.liveCount;
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    ROWCOL row = 0, col = 0;
    grid->GetCurrentCell(row, col);
    TypeInto(grid, row, kColDescription, "Outfitters");
    TypeInto(grid, row, kColWithdrawal, "75.00");
    TypeInto(grid, row, kColSupport, "399");
    automation::ExpectMessageBox("Warning",
                                 "Notes:  Name the equipment item this purchase brings in. A purchase on account 399 "
                                 "makes an item of the equipment, named by its Notes (their first 20 characters), "
                                 "which Edit > Equipment lists.",
                                 IDOK);
    ClickOn(h, IDC_TRG_SAVE);
    EXPECT_TRUE(grid->CanSaveRow()) << "the row stays in edit";
    ROWCOL at = 0, atCol = 0;
    grid->GetCurrentCell(at, atCol);
    EXPECT_EQ(atCol, static_cast<ROWCOL>(kColNotes)) << "the keys are in Notes";
    EXPECT_EQ(EquipTable.liveCount, items);
    TypeInto(grid, row, kColNotes, "Dutch oven, 12 inch, cast iron");
    ClickOn(h, IDC_TRG_SAVE);
    EXPECT_FALSE(grid->GetCellValue(row, kColId).IsEmpty()) << "saved";
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
  ASSERT_EQ(EquipTable.liveCount, items + 1);
  int pos = -1;
  ASSERT_EQ(FindEquipItem(0, "Dutch oven, 12 inch,", 1, &pos), 1);
  EquipmentRecord item;
  ASSERT_EQ(ReadRecord(EquipFile, item, EquipTable.byDescription[static_cast<size_t>(pos)]), 1);
  EXPECT_STREQ(item.description, "Dutch oven, 12 inch,");
  EXPECT_STREQ(item.inventoryId, "14");
  EXPECT_EQ(item.price, 7500);
}

// A box about a cell leaves the keys in that cell, whether the row was saved
// by Save, by leaving it or by closing: the letters typed next are the
// cell's, never a button's mnemonic (C would press Close, n answer No).
TEST_F(RegisterGridTest, KeysTypedAfterABoxAboutACellLandInThatCell) {
  enum class Way { kSave, kLeave, kClose };
  struct Case {
    const char* name;
    const char* number;   // typed into Num
    const char* amount;   // typed into Withdrawal
    const char* support;  // typed into Support
    const char* notes;    // typed into Notes
    const char* date;     // typed into Date, when not null
    Way way;
    std::vector<std::pair<const char*, int>> boxes;  // texts and answers, in order
    ROWCOL col;          // the cell named
    const char* typed;   // what is typed after the boxes
    const char* shown = nullptr;  // what the cell then holds, when not the typed text
  };
  const Case cases[] = {
      {"purchase without notes, saved", "", "75.00", "399", "", nullptr, Way::kSave,
       {{"Notes:  Name the equipment item this purchase brings in.", IDOK}}, kColNotes, "Canoe 16ft"},
      {"purchase without notes, row left", "", "75.00", "399", "", nullptr, Way::kLeave,
       {{"Do you wish to save your changes", ANSWER_YES}, {"Notes:  Name the equipment item this purchase brings in.", IDOK}}, kColNotes,
       "Canoe 16ft"},
      {"purchase without notes, closed", "", "75.00", "399", "", nullptr, Way::kClose,
       {{"Do you wish to save your changes", ANSWER_YES}, {"Notes:  Name the equipment item this purchase brings in.", IDOK}}, kColNotes,
       "Canoe 16ft"},
      // A row with no amount stands on the side a new row proposes.
      {"no amount", "", "", "620", "x", nullptr, Way::kSave, {{"Amount:  A value must be supplied", IDOK}},
       kColDeposit, "12.50", "1250"},
      {"no support account", "", "12.50", "", "x", nullptr, Way::kSave, {{"Support:  A value must be supplied", IDOK}},
       kColSupport, "620"},
      {"unreadable date", "", "12.50", "620", "x", "02/30/08", Way::kSave, {{"Date:  Invalid date.", IDOK}}, kColDate,
       "03/16/08"},
      {"number in use, kept", "1001", "12.50", "620", "x", nullptr, Way::kSave,
       {{"Num:  Transaction number is already used.", ANSWER_NO}, {"Num:  Duplicate transaction number", IDOK}},
       kColNumber, "7777"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int live = TransTable.liveCount;
    Run(101, [&](HWND h) {
      CTransGrid* grid = GridOf(h);
      ClickOn(h, IDC_TRG_INSERT);
      ROWCOL row = 0, col = 0;
      grid->GetCurrentCell(row, col);
      if (c.number[0]) TypeInto(grid, row, kColNumber, c.number);
      TypeInto(grid, row, kColDescription, "Trading post");
      if (c.amount[0]) TypeInto(grid, row, kColWithdrawal, c.amount);
      if (c.support[0]) TypeInto(grid, row, kColSupport, c.support);
      if (c.notes[0]) TypeInto(grid, row, kColNotes, c.notes);
      if (c.date != nullptr) TypeInto(grid, row, kColDate, c.date);
      for (const auto& [text, answer] : c.boxes) automation::ExpectMessageBox("", text, answer);
      switch (c.way) {
        case Way::kSave: ClickOn(h, IDC_TRG_SAVE); break;
        case Way::kLeave: ClickCell(grid, 2, kColDescription); break;
        case Way::kClose: ClickOn(h, IDCANCEL); break;
      }
      automation::PumpUntilIdle();
      ASSERT_TRUE(IsWindow(h)) << "the register stays open";
      automation::TypeText(c.typed);
      automation::PumpUntilIdle();
      ASSERT_TRUE(IsWindow(h)) << "the keys closed the register";
      ROWCOL at = 0, atCol = 0;
      grid->GetCurrentCell(at, atCol);
      EXPECT_EQ(at, row);
      EXPECT_EQ(atCol, c.col);
      EXPECT_EQ(std::string(grid->GetCellText(row, c.col)), c.shown != nullptr ? c.shown : c.typed);
      automation::AlwaysAnswer("", "Do you wish to save your changes", ANSWER_NO);
      ClickOn(h, IDCANCEL);
      automation::ClearResponder();
    });
    EXPECT_EQ(TransTable.liveCount, live);
  }
  // The form alike: the field the box names has the keys.
  RunTransactionFormOn(101, [&](HWND h) {
    TypeIntoField(h, IDC_TRN_DESCR, "Trading post");
    Choose(h, IDC_TRN_TYPE, "Withdrawal");
    TypeIntoField(h, IDC_TRN_AMOUNT, "75.00");
    ClickOn(h, IDC_TRN_REMARKS);
    Choose(h, IDC_TRN_SUPPORT, "399 /");
    automation::ExpectMessageBox("", "Remarks:  Name the equipment item this purchase brings in.", IDOK);
    ClickOn(h, IDC_TRN_POST);
    automation::TypeText("Canoe 16ft");
    automation::PumpUntilIdle();
    ASSERT_TRUE(IsWindow(h)) << "the keys closed the form";
    EXPECT_EQ(GetFocus(), GetDlgItem(h, IDC_TRN_REMARKS));
    EXPECT_EQ(FieldText(h, IDC_TRN_REMARKS), "Canoe 16ft");
    automation::AlwaysAnswer("", "Do you wish to save your changes", ANSWER_NO);
    ClickOn(h, IDCANCEL);
    automation::ClearResponder();
  });
}

// A save that moves its row leaves the row beside known for what it is: the
// sale on 399 that comes to stand where the moved row stood offers "Item
// Sold..." on its account cell's menu at the first click.
TEST_F(RegisterGridTest, TheRowBesideARowASaveMovedOffersItsOwnMenu) {
  int tent = -1;
  ASSERT_EQ(FindEquipItem(0, "Tent", 1, &tent), 1);
  auto sale = NewSupportTransaction(6000);
  sale->transaction.factor = 1;
  sale->transaction.month = 5;
  std::snprintf(sale->transaction.date, sizeof sale->transaction.date, "20080601");
  std::snprintf(sale->transaction.payee, sizeof sale->transaction.payee, "Tent sale");
  sale->lines[0].account = kEquipmentAccount;
  sale->lines[0].amount = 6000;
  sale->lines[0].factor = -1;
  sale->lines[0].itemSold = ItemSoldCode(EquipTable.byDescription[static_cast<size_t>(tent)]);
  ASSERT_EQ(AddTransaction(&sale->transaction, sale->lines, sale->splits, sale->shares), 1);
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    auto rowOf = [grid](const char* payee) {
      for (ROWCOL r = 2; r <= grid->GetRowCount(); ++r)
        if (std::string(grid->GetCellValue(r, kColDescription)) == payee) return r;
      return ROWCOL{0};
    };
    // The camp store's check moves from before the sale to after it.
    const ROWCOL camp = rowOf("Camp store");
    ASSERT_LT(camp, rowOf("Tent sale"));
    TypeInto(grid, camp, kColDate, "07/01/08");
    ClickOn(h, IDC_TRG_SAVE);
    ASSERT_GT(rowOf("Camp store"), rowOf("Tent sale"));
    const ROWCOL row = rowOf("Tent sale");
    ClickCell(grid, row, kColSupport);
    automation::ExpectMessageBox("", "Create New Account|Item Sold...", -1);  // dismissed
    automation::AdvanceClock(600);
    automation::Click(grid->GetSafeHwnd(), grid->CalcCellRect(row, kColSupport).CenterPoint(), 1);
    automation::PumpUntilIdle();
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
}

// Insert puts the new row above the row the treasurer clicked, the rows
// below moving down one.
TEST_F(RegisterGridTest, InsertPutsTheNewRowAboveTheCurrentRow) {
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    std::vector<std::string> before;
    for (ROWCOL r = 1; r <= grid->GetRowCount(); ++r) before.emplace_back(grid->GetCellValue(r, kColDescription));
    ASSERT_GE(before.size(), 4u);
    const auto current = [grid] {
      ROWCOL row = 0, col = 0;
      grid->GetCurrentCell(row, col);
      return row;
    };
    ClickCell(grid, 3, kColDescription);
    ASSERT_EQ(current(), 3u);
    ClickOn(h, IDC_TRG_INSERT);
    EXPECT_EQ(current(), 3u);
    std::vector<std::string> after;
    for (ROWCOL r = 1; r <= grid->GetRowCount(); ++r) after.emplace_back(grid->GetCellValue(r, kColDescription));
    std::vector<std::string> expected = before;
    expected.insert(expected.begin() + 2, "");
    EXPECT_EQ(after, expected);
    automation::AlwaysAnswer("", "", ANSWER_NO);
    ClickOn(h, IDCANCEL);
    automation::ClearResponder();
  });
}

// A stored date that is no date (a damaged file) is refused when its row is
// saved, naming the field as the cell's own check does.
TEST_F(RegisterGridTest, AnUnreadableStoredDateIsRefusedNamingItsField) {
  int row = -1;
  ASSERT_EQ(FindTransactionRow(2, &row), 1);
  TransactionRecord t;
  ASSERT_EQ(ReadRecord(TransFile, t, row), 1);
  std::snprintf(t.date, sizeof t.date, "20080230");
  ASSERT_TRUE(WriteRecord(Apart(), TransFile, t, row));
  Run(t.account, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ROWCOL damaged = 0;
    for (ROWCOL r = 2; r <= grid->GetRowCount(); ++r)
      if (std::atol(grid->GetCellValue(r, kColId)) == 2) damaged = r;
    ASSERT_NE(damaged, 0u);
    TypeInto(grid, damaged, kColNotes, "checked");
    automation::ExpectMessageBox("", "Date:  Invalid date.", IDOK);
    ClickOn(h, IDC_TRG_SAVE);
    automation::AlwaysAnswer("", "", ANSWER_NO);
    ClickOn(h, IDCANCEL);
    automation::ClearResponder();
  });
}

// A date typed with its four-digit year is saved as that date.
TEST_F(RegisterGridTest, ADateTypedWithAFourDigitYearIsSavedAsThatDate) {
  std::vector<std::string> dates;
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    for (const char* typed : {"10/25/2008", "9/1/2008"}) {
      const ROWCOL row = TypePosting(h, kPostings[0]);
      TypeInto(grid, row, kColDate, typed);
      TypeInto(grid, row, kColNotes, typed);
      ClickOn(h, IDC_TRG_SAVE);
      for (ROWCOL r = 2; r <= grid->GetRowCount(); ++r)
        if (std::string(grid->GetCellText(r, kColNotes)) == typed)
          dates.push_back(std::string(grid->GetCellText(r, kColDate)) + " " + std::string(grid->GetCellText(r, kColMonth)));
    }
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(dates, (std::vector<std::string>{"10/25/08 Oct", "09/01/08 Sep"}));
}

// Reset takes the discarded amount out of every balance below the row, as
// a save and a deletion put them right: a new row's deposit discarded, and
// an amount typed over a saved one.
TEST_F(RegisterGridTest, ResetPutsTheBalancesBelowTheRowBack) {
  const struct {
    const char* date;
    int amount;
  } stored[] = {{"20080110", 1000}, {"20080120", 2000}, {"20080130", 3000}};
  for (const auto& s : stored) {
    auto d = std::make_unique<TransactionDetail>();
    TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 1, s.date, 1, s.amount, nullptr, "Dues");
    d->lines[0].account = 520;
    d->lines[0].amount = s.amount;
    d->lines[0].factor = static_cast<LONG>(SignedAmountByType('A', 1, 520));
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  }
  const struct {
    const char* name;
    bool newRow;
  } cases[] = {{"a new row's deposit", true}, {"an amount typed over a saved one", false}};
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    const auto balances = [grid] {
      std::vector<std::string> shown;
      for (ROWCOL r = 1; r <= grid->GetRowCount(); ++r) {
        if (grid->GetCellValue(r, kColId).IsEmpty() && r > 1) continue;  // a row being typed
        shown.emplace_back(grid->GetCellText(r, kColBalance));
      }
      return shown;
    };
    const std::vector<std::string> before = balances();
    ASSERT_GE(before.size(), 4u);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      ClickCell(grid, 2, kColDescription);
      if (c.newRow) ClickOn(h, IDC_TRG_INSERT);
      TypeInto(grid, 2, kColDeposit, "1234.50");
      TypeInto(grid, 2, kColNotes, "x");
      EXPECT_NE(balances(), before) << "the typed amount moved them";
      automation::ExpectMessageBox("", "Do you really wish to discard your new data", ANSWER_YES);
      ClickOn(h, IDC_TRG_RESET);
      EXPECT_EQ(balances(), before);
    }
    ClickOn(h, IDCANCEL);
  });
}

// Reset on a new row nobody typed into has nothing to discard: it goes
// without a question, in the grid and in the form. Once something is typed,
// Reset asks first, and No keeps it.
TEST_F(RegisterGridTest, ResetAsksOnlyWhenSomethingWasTyped) {
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    const ROWCOL rows = grid->GetRowCount();
    ClickOn(h, IDC_TRG_INSERT);
    ASSERT_EQ(grid->GetRowCount(), rows + 1);
    ClickOn(h, IDC_TRG_RESET);
    EXPECT_EQ(grid->GetRowCount(), rows) << "the untouched row is gone";
    ClickOn(h, IDC_TRG_INSERT);
    TypeInto(grid, rows + 1, kColDescription, "Outfitters");
    automation::ExpectMessageBox("", "Do you really wish to discard your new data", ANSWER_NO);
    ClickOn(h, IDC_TRG_RESET);
    EXPECT_EQ(std::string(grid->GetCellValue(rows + 1, kColDescription)), "Outfitters");
    automation::ExpectMessageBox("", "Do you really wish to discard your new data", ANSWER_YES);
    ClickOn(h, IDC_TRG_RESET);
    EXPECT_EQ(grid->GetRowCount(), rows);
    ClickOn(h, IDCANCEL);
  });
  RunTransactionFormOn(101, [&](HWND h) {
    ClickOn(h, IDC_TRN_RESET);
    TypeIntoField(h, IDC_TRN_DESCR, "Outfitters");
    automation::ExpectMessageBox("", "Do you wish to save your changes", ANSWER_NO);
    ClickOn(h, IDC_TRN_RESET);
    EXPECT_EQ(FieldText(h, IDC_TRN_DESCR), "");
    ClickOn(h, IDCANCEL);
  });
}

TEST_F(RegisterGridTest, AmountCellStoresWhatItShowsAndTheMonthFollowsTheDate) {
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    ROWCOL row = 0, col = 0;
    grid->GetCurrentCell(row, col);
    automation::ExpectMessageBox("Warning", "Deposit:  Value out of range (-9999.99 - 99999.99)", IDOK);
    TypeInto(grid, row, kColDeposit, "123456.78");
    TypeInto(grid, row, kColDate, "03/15/08");
    TypeInto(grid, row, kColNotes, "x");
    EXPECT_EQ(std::string(grid->GetCellValue(row, kColDeposit)), "9999999") << "clamped to 99999.99 as shown";
    EXPECT_EQ(std::string(grid->GetCellValue(row, kColMonth)), "Mar");
    automation::AlwaysAnswer("", "", ANSWER_NO);
    ClickOn(h, IDCANCEL);
    automation::ClearResponder();
  });
}

TEST_F(RegisterGridTest, LayoutFollowsTheKindOfAccount) {
  struct Case {
    int account;
    const char* deposit;
    const char* balance;
    bool withdrawalShown;
  } cases[] = {{101, "Deposit", "Balance", true}, {401, "Charge", "Balance", true}, {900, "Amount", "Net Alloc", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    Run(c.account, [&](HWND h) {
      CTransGrid* grid = GridOf(h);
      EXPECT_EQ(std::string(grid->GetCellValue(0, kColDeposit)), c.deposit);
      EXPECT_EQ(std::string(grid->GetCellValue(0, kColBalance)), c.balance);
      // Columns hide only with the hiding feature switched on.
      if (grid->m_pHideCellsImp != nullptr) {
        EXPECT_EQ(!grid->IsColHidden(kColWithdrawal), c.withdrawalShown);
        EXPECT_EQ(!grid->IsColHidden(kColCleared), c.withdrawalShown);
        EXPECT_EQ(!grid->IsColHidden(kColReserve), c.withdrawalShown);
      }
      EXPECT_EQ(std::string(grid->GetCellValue(1, kColDescription)), "Opening Balance");
      EXPECT_FALSE(grid->IsColResizable(kColPassbook));
      EXPECT_NE(grid->m_pIntelliMousePlugin, nullptr) << "the wheel scrolls the register";
      ClickOn(h, IDCANCEL);
    });
  }
}

TEST_F(RegisterGridTest, ADepositWithTwoSupportLinesAndAPassbookSplitMovesEveryBalance) {
  const int anna = fixture::FiscalYear::MemberBalance(fixture::kAnna);
  const int ben = fixture::FiscalYear::MemberBalance(fixture::kBen);
  const int checking = fixture::FiscalYear::Balance(101), income = fixture::FiscalYear::Balance(520),
            savings = fixture::FiscalYear::Balance(201);
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    ROWCOL row = 0, col = 0;
    grid->GetCurrentCell(row, col);
    TypeInto(grid, row, kColDescription, "Car wash");
    TypeInto(grid, row, kColDeposit, "30.00");
    automation::OnDialog("Support Account", [](HWND s) {
      auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(s, IDC_SGR_GRID)));
      ASSERT_NE(lines, nullptr);
      ClickOn(s, IDC_SGR_INSERT);
      TypeIntoCell(lines, 1, kSuppColSupport, "520");
      TypeIntoCell(lines, 1, kSuppColAmount, "20.00");
      automation::OnDialog("PassBook Split", [](HWND p) {
        TypeIntoPassbookField(p, IDC_PBS_CASH0 + PassbookHolderRow(p, "Smith"), "12");
        TypeIntoPassbookField(p, IDC_PBS_CASH0 + PassbookHolderRow(p, "Jones"), "8");
        ClickOn(p, IDCANCEL);
      }, IDABORT);
      ClickCell(lines, 1, kSuppColPassbookButton);
      EXPECT_EQ(std::string(lines->GetCellValue(1, kSuppColPassbook)), "1");
      ClickOn(s, IDC_SGR_SAVE);
      ClickOn(s, IDC_SGR_INSERT);
      TypeIntoCell(lines, 2, kSuppColSupport, "201");
      TypeIntoCell(lines, 2, kSuppColAmount, "10.00");
      ClickOn(s, IDC_SGR_SAVE);
      ClickOn(s, IDCANCEL);
    }, IDABORT);
    TypeInto(grid, row, kColSupport, "Split");
    TypeInto(grid, row, kColNotes, "");
    EXPECT_EQ(std::string(grid->GetCellValue(row, kColSupport)), "Split");
    ClickOn(h, IDC_TRG_SAVE);
    EXPECT_FALSE(grid->GetCellValue(row, kColId).IsEmpty());
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(fixture::FiscalYear::Balance(101) - checking, 3000);
  EXPECT_EQ(fixture::FiscalYear::Balance(520) - income, 2000);
  EXPECT_EQ(fixture::FiscalYear::Balance(201) - savings, -1000) << "the transfer comes out of savings";
  EXPECT_EQ(fixture::FiscalYear::MemberBalance(fixture::kAnna) - anna, 1200);
  EXPECT_EQ(fixture::FiscalYear::MemberBalance(fixture::kBen) - ben, 800);
}

}  // namespace

namespace {

TEST_F(RegisterGridTest, PrintOpensTheRegisterReportForTheRegistersAccountWhenNoRowIsInEdit) {
  bool whileEditing = true;
  const RegisterPreset printed = PrintFromRegisterScreen(
      [this](int number, std::function<void(HWND)> script) { Run(number, std::move(script)); }, IDC_TRG_PRINT,
      [&](HWND h) {
        ASSERT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_TRG_PRINT)));
        ClickOn(h, IDC_TRG_INSERT);
        whileEditing = IsWindowEnabled(GetDlgItem(h, IDC_TRG_PRINT)) != 0;
        ClickOn(h, IDC_TRG_RESET);
        ASSERT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_TRG_PRINT)));
        ClickOn(h, IDC_TRG_PRINT);
        ClickOn(h, IDCANCEL);
      });
  EXPECT_FALSE(whileEditing);
  EXPECT_EQ(printed.account, 401);
  EXPECT_EQ(printed.display, '1');
}

TEST_F(RegisterGridTest, PictureOfTheRegister) {
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    grid->SetFocus();
    grid->SetCurrentCell(3, kColDescription);
    automation::PumpUntilIdle();
    EXPECT_TRUE(golden::Matches("registers/register_grid.png",
                                [&](const std::string& path) { return automation::RenderToPng(h, path); }));
    ClickOn(h, IDCANCEL);
  });
}

TEST_F(RegisterGridTest, TheGridGrowsWithTheDialogAndTheSizeComesBack) {
  auto widthOf = [](HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r.right - r.left;
  };
  int gridBefore = 0, gridAfter = 0, dialogWidth = 0, reopenedWidth = 0;
  Run(101, [&](HWND h) {
    RECT dr;
    GetWindowRect(h, &dr);
    gridBefore = widthOf(GetDlgItem(h, IDC_TRG_GRID));
    SetWindowPos(h, nullptr, 0, 0, dr.right - dr.left + 80, dr.bottom - dr.top + 40, SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
    gridAfter = widthOf(GetDlgItem(h, IDC_TRG_GRID));
    dialogWidth = widthOf(h);
    ClickOn(h, IDCANCEL);
  });
  Run(101, [&](HWND h) {
    reopenedWidth = widthOf(h);
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(gridAfter - gridBefore, 80);
  EXPECT_EQ(reopenedWidth, dialogWidth);
}


// A dropped list longer than its room shows whole rows: a last row cut at
// the bottom edge reads as a different account or description.
TEST_F(RegisterGridTest, DroppedListsShowWholeRows) {
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    std::vector<CString> descriptions;
    for (int i = 1; i <= 12; ++i) descriptions.push_back(CString("Payee ") + CString(std::to_string(i).c_str()));
    grid->SetDescriptionChoices(descriptions);
    grid->SetFocus();
    struct Case {
      ROWCOL col;
      int atLeast;  // rows the cell offers
    };
    for (const Case& c : {Case{kColDescription, 12}, Case{kColSupport, 8}, Case{kColReserve, 1}}) {
      SCOPED_TRACE(c.col);
      const DroppedCellList dropped = DropCellList(grid, 3, c.col);
      ASSERT_NE(dropped.list, nullptr);
      HWND list = dropped.list;
      RECT client;
      ::GetClientRect(list, &client);
      const int rows = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
      const int rowHeight = static_cast<int>(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
      EXPECT_GE(rows, c.atLeast);
      ASSERT_GT(rowHeight, 0);
      const int shown = std::min(rows, static_cast<int>(client.bottom) / rowHeight);
      EXPECT_GE(shown, 1);
      // Whatever the list shows below its last whole row is no part of a row.
      if (shown < rows) {
        EXPECT_EQ(client.bottom % rowHeight, 0) << client.bottom << " / " << rowHeight;
      }
      dropped.combo->ShowDropDown(FALSE);
      automation::PumpUntilIdle();
    }
    ClickOn(h, IDCANCEL);
  });
}

}  // namespace

namespace {

// The number proposed for a new row is selected in its cell and shows whole,
// not scrolled to its last digits.
TEST_F(RegisterGridTest, ANewRowsProposedNumberShowsWhole) {
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    automation::PumpUntilIdle();
    CGXControl* control = grid->GetCurrentCellControl();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->GetWnd(), nullptr);
    HWND edit = control->GetWnd()->GetSafeHwnd();
    char text[32] = {};
    ::GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "1003");
    RECT format;
    ::SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(static_cast<short>(LOWORD(::SendMessage(edit, EM_POSFROMCHAR, 0, 0))), format.left);
    ClickOn(h, IDCANCEL);
  });
}

// After a save the next row proposes a number no transaction uses, also
// when the saved number was not made of digits alone.
TEST_F(RegisterGridTest, ANewRowProposesTheNextFreeNumberAfterEachSave) {
  struct Step {
    const char* typed;     // the number saved
    const char* proposed;  // what the next row then shows
  };
  const Step steps[] = {{"DEP2", "1003"}, {"1003", "1004"}, {"T1", "1004"}, {"1500", "1501"}, {"DEP3", "1501"}};
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    for (const Step& s : steps) {
      SCOPED_TRACE(s.typed);
      ROWCOL row = 0, col = 0;
      grid->GetCurrentCell(row, col);
      TypeInto(grid, row, kColNumber, s.typed);
      TypeInto(grid, row, kColDescription, "Entry");
      TypeInto(grid, row, kColDeposit, "1.00");
      TypeInto(grid, row, kColSupport, "520");
      ClickOn(h, IDC_TRG_SAVE);
      automation::PumpUntilIdle();
      ROWCOL next = 0;
      grid->GetCurrentCell(next, col);
      ASSERT_EQ(next, row + 1) << "a fresh row follows the save";
      EXPECT_EQ(std::string(grid->GetCellText(next, kColNumber)), s.proposed);
    }
    ClickOn(h, IDCANCEL);
  });
}

}  // namespace
