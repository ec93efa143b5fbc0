// Random books whose passbook splits are made in the passbook split dialog,
// each member's part typed in the column the dialog offers, agree with the
// double-entry ledger of their meaning: a dialog that offers the wrong
// column, or gives the split the wrong factor, posts what the ledger does
// not.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/AppTestUtil.h"
#include "platform/testing/Automation.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Window.h"
#include "registers/SplitDlg.h"
#include "res/resource.h"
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

}  // namespace
