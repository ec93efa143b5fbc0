// A unit without a reserve account: the transaction screens open and refill
// their lists with empty reserve choices and no word about it; only the
// reserve allocation register, whose support accounts are the reserves,
// says that none is defined yet.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "common/Question.h"
#include "grid/cells/GXControlFactory.h"
#include "platform/testing/Automation.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransGDlg.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/Xfer.h"

namespace {

const char kNoReserves[] = "No reserve accounts are defined yet.";

class NoReservesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (const auto& [number, name] : std::vector<std::pair<int, const char*>>{
             {101, "Checking"}, {520, "Fundraising"}, {620, "Camping"}, {900, "Reserve Allocation"}}) {
      AccountRecord a;
      a.number = number;
      SetText(a.name, name);
      a.budgetRow = -1;
      a.classRow = GetAcctClassRow(number);
      ASSERT_EQ(AddAcct(&a, nullptr, 0, nullptr, nullptr), 1) << number;
    }
    // Every box is taken down and its text kept.
    automation::SetResponder([this](const automation::ModalInfo& info) {
      if (info.kind != "messagebox") return 0;
      shown.push_back(info.caption + ": " + info.text);
      return IDOK;
    });
  }
  void TearDown() override {
    automation::ClearResponder();
    ScreenTest::TearDown();
  }
  void RunGrid(int account, std::function<void(HWND)> script) {
    automation::OnDialog("Account Register", std::move(script), IDABORT);
    CTransGDlg dlg;
    dlg.m_account = fixture::FiscalYear::Account(account);
    dlg.DoModal();
  }
  fixture::FiscalYear fy{false};
  std::vector<std::string> shown;
};

TEST_F(NoReservesTest, TheScreensOpenWithEmptyReserveChoicesAndNoBox) {
  int reserveChoices = -1;
  RunTransactionFormOn(101, [&](HWND h) {
    // " " alone, and "New" while an account slot is free.
    reserveChoices = static_cast<int>(SendMessage(GetDlgItem(h, IDC_TRN_RESERVE), CB_GETCOUNT, 0, 0));
    // The support accounts' split opens and closes, and the lists refill.
    bool splitShown = false;
    automation::OnDialog("Support Account Split", [&](HWND s) {
      splitShown = true;
      ClickOn(s, IDCANCEL);
    }, IDABORT);
    Choose(h, IDC_TRN_SUPPORT, "Split");
    EXPECT_TRUE(splitShown);
    automation::ExpectMessageBox("", "Do you wish to save your changes", ANSWER_NO);
    ClickOn(h, IDCANCEL);
  });
  RunGrid(101, [](HWND h) { ClickOn(h, IDCANCEL); });
  EXPECT_EQ(reserveChoices, 2);
  EXPECT_EQ(shown, std::vector<std::string>{});
}

// The reserve allocation register offers reserve accounts as its support
// accounts: there, and only there, the treasurer is told there are none,
// in the box the member reports show for it (a Warning), form and grid.
TEST_F(NoReservesTest, TheReserveAllocationRegisterSaysThereIsNone) {
  RunTransactionFormOn(900, [&](HWND h) { ClickOn(h, IDCANCEL); });
  EXPECT_EQ(shown, std::vector<std::string>{std::string("Warning: ") + kNoReserves});
  shown.clear();
  RunGrid(900, [](HWND h) { ClickOn(h, IDCANCEL); });
  EXPECT_EQ(shown, std::vector<std::string>{std::string("Warning: ") + kNoReserves});
}

}  // namespace
