// Random books whose passbook splits are made in the passbook split dialog,
// each member's part typed in the column the dialog offers, agree with the
// double-entry ledger of their meaning: a dialog that offers the wrong
// column, or gives the split the wrong factor, posts what the ledger does
// not. So do random books whose sales on 399 are named the way the screens
// name them: through the question the save asks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "platform/testing/Automation.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Window.h"
#include "registers/RegistersTestUtil.h"
#include "registers/SplitDlg.h"
#include "registers/TransRules.h"
#include "res/resource.h"
#include "store/EquipmentAccount.h"
#include "store/LedgerAgreement.h"
#include "store/RandomBooks.h"

namespace {

std::string Dollars(long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld.%02ld", cents / 100, cents % 100);
  return text;
}

// The split of a line as the user makes it: the dialog opened on the line,
// each member's part typed in the column it offers first (the members are
// its first rows, in row order), and Close.
bool DialogSplit(const books::Plan& s, const books::Line& line, SplitRecord& split, SubAccountRecord* shares) {
  LONG amount = line.amount;
  bool shown = false;
  automation::OnDialog("PassBook Split", [&](HWND h) {
    shown = true;
    const int first = IsDlgButtonChecked(h, IDC_PBS_CASH_RADIO) == BST_CHECKED ? IDC_PBS_CASH0 : IDC_PBS_ACCT0;
    for (const auto& [member, part] : line.parts) {
      SetFocus(GetDlgItem(h, first + member));
      automation::PumpUntilIdle();
      automation::TypeText(Dollars(part));
      automation::PumpUntilIdle();
    }
    ClickOn(h, IDCANCEL);
  }, IDABORT);
  CSplitDlg dlg;
  dlg.m_nFactor = s.factor;
  dlg.m_nTransAccount = s.reg;
  dlg.m_nSupportAccount = line.account;
  dlg.m_pAmount = &amount;
  dlg.m_pSplit = &split;
  dlg.m_pShares = shares;
  dlg.DoModal();
  return shown && amount == line.amount;
}

// Whether a sale already names the removed item at `row`: the question
// then offers it no more, and a later sale of it is a gain that leaves 399
// alone, as a sale of an item no longer in the books is.
bool RemovedAndSold(int row) {
  if (EquipTable.keys[static_cast<size_t>(row)].status != kStatusMarked) return false;
  EquipmentBook book;
  EXPECT_EQ(ReadEquipmentBook(&book), 1);
  for (const EquipmentBook::Sale& sale : book.sales)
    if (sale.item == row) return true;
  return false;
}

// The items the sales of `d` bring in, named as the screens name them: each
// sale starts naming none, and the rule that asks is answered with the line
// of what the books' plan means (an item by its description, no item, or
// an item no longer in the books: also a removed item a sale already
// named). False when the rule failed, or named another.
bool NameThroughTheQuestion(const books::Plan& s, TransactionDetail& d) {
  std::vector<LONG> meant(kLinesPerTransaction, kItemNotNamedYet);
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    SupportLineRecord& l = d.lines[i];
    if (l.account != kEquipmentAccount || l.factor != -1) continue;
    LONG code = l.itemSold;
    if (code > 0 && RemovedAndSold(ItemSoldRow(code))) code = kSaleOfItemGone;
    meant[static_cast<size_t>(i)] = code;
    l.itemSold = kItemNotNamedYet;
    if (code == kSaleOfNoItem) {
      AnswerItemSold("No item (");
    } else if (code == kSaleOfItemGone) {
      AnswerItemSold("An item no longer in these books");
    } else {
      const EquipKey& k = EquipTable.keys[static_cast<size_t>(ItemSoldRow(code))];
      AnswerItemSold(std::string(k.description, strnlen(k.description, sizeof k.description)) + "\t");
    }
  }
  if (!NameItemsSold(d, s.reg)) return false;
  // "No item" given while an item was dated after the sale, or while it
  // left 399 below zero, is kept as such, and counts as "No item".
  for (int i = 0; i < kLinesPerTransaction; ++i)
    if (d.lines[i].itemSold != meant[static_cast<size_t>(i)] &&
        !(meant[static_cast<size_t>(i)] == kSaleOfNoItem && IsNoItemAnswer(d.lines[i].itemSold)))
      return false;
  return automation::PendingExpectations().empty();
}

class LedgerScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { automation::ResetWindows(); }
  void TearDown() override {
    for (const std::string& p : automation::PendingExpectations()) ADD_FAILURE() << "pending: " << p;
    automation::ResetWindows();
  }
};

TEST_F(LedgerScreensTest, SplitsMadeInTheDialogAgreeWithTheLedger) {
  const struct {
    unsigned seed;
    int firstMonth;
  } runs[] = {{21, 0}, {22, 6}};
  for (const auto& r : runs) {
    SCOPED_TRACE("seed " + std::to_string(r.seed));
    books::Year year(r.firstMonth);
    books::Books b(r.seed, r.firstMonth, DialogSplit);
    for (int i = 0; i < 150; ++i) ASSERT_TRUE(b.Step()) << "step " << i;
    ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(b.ledger(), r.firstMonth));
  }
}

// Sales before, on and after their item's removal, sold above their value,
// of no item and of an item gone, each named through the question.
TEST_F(LedgerScreensTest, SalesNamedThroughTheQuestionAgreeWithTheLedger) {
  const struct {
    unsigned seed;
    int firstMonth;
  } runs[] = {{31, 0}, {32, 4}};
  for (const auto& r : runs) {
    SCOPED_TRACE("seed " + std::to_string(r.seed));
    books::Year year(r.firstMonth);
    books::Books b(r.seed, r.firstMonth, books::OwnSplit, NameThroughTheQuestion);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(b.Step()) << "step " << i;
    ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(b.ledger(), r.firstMonth));
    books::ExpectNothingToRepair();
  }
}

}  // namespace
