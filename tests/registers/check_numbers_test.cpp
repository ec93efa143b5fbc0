// The check number the transaction form and the register grid propose for a
// new transaction: the next one after the account's last check in the
// loaded year's books, whichever screen opens first, after a start, after
// another account's register and after another year's books were loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "grid/cells/GXControlFactory.h"
#include "platform/testing/Automation.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/Xfer.h"

namespace {

using namespace typing;

// The fixture's checking account 101 holds the checks 1001 and 1002 and a
// deposit DEP1; petty cash (1) holds no check.
constexpr const char* kNextCheck = "1003";

enum class Screen { kForm, kGrid };

struct Look {
  Screen screen;
  int account;
  const char* proposed;
};

class CheckNumbersTest : public ScreenTest {
 protected:
  static std::string Proposes(const Look& look) {
    return look.screen == Screen::kForm ? FormProposes(look.account) : GridProposes(look.account);
  }
  fixture::FiscalYear fy;
};

TEST_F(CheckNumbersTest, EveryScreenProposesTheNextCheckAfterAStartAndAfterAnotherRegister) {
  const struct {
    const char* name;
    std::vector<Look> looks;  // in the order opened, from a start
  } runs[] = {
      {"the form after a start", {{Screen::kForm, 101, kNextCheck}}},
      {"the grid after a start", {{Screen::kGrid, 101, kNextCheck}}},
      {"the grid after the form", {{Screen::kForm, 101, kNextCheck}, {Screen::kGrid, 101, kNextCheck}}},
      {"the form after the grid", {{Screen::kGrid, 101, kNextCheck}, {Screen::kForm, 101, kNextCheck}}},
      {"the form after another register", {{Screen::kGrid, 1, "1"}, {Screen::kForm, 101, kNextCheck}}},
      {"the grid after another register",
       {{Screen::kForm, 101, kNextCheck}, {Screen::kForm, 1, "1"}, {Screen::kGrid, 101, kNextCheck}}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    ResetXferDefaults();  // a start
    for (size_t i = 0; i < run.looks.size(); ++i)
      EXPECT_EQ(Proposes(run.looks[i]), run.looks[i].proposed) << "screen " << i + 1;
  }
}

// A number proposed in one year's books is none in another's: after check
// 1003 was written here, books still ending at 1002 (another year, or this
// one made again) propose 1003 again, in either screen.
TEST_F(CheckNumbersTest, AYearLoadedProposesTheNextCheckOfItsOwnBooks) {
  RunTransactionFormOn(101, [&](HWND h) {
    EXPECT_EQ(FieldText(h, IDC_TRN_NUMBER), kNextCheck);
    FormType(h, {"Camp store", 101, "Withdrawal", "5.00", "620"}, kNextCheck);
    ClickOn(h, IDC_TRN_POST);
    EXPECT_EQ(FieldText(h, IDC_TRN_NUMBER), "1004");
    ClickOn(h, IDCANCEL);
  });
  ASSERT_EQ(std::string(TransTable.keys[static_cast<size_t>(TransTable.rowCount - 1)].number), kNextCheck);
  CloseDataFiles();
  fixture::FiscalYear other;
  EXPECT_EQ(FormProposes(101), kNextCheck);
  EXPECT_EQ(GridProposes(101), kNextCheck);
}

// The form's N gives the next check of the account, and nothing for an
// account that has written none.
TEST_F(CheckNumbersTest, TheFormsNGivesTheNextCheckAndNoneWithoutACheck) {
  EXPECT_EQ(FormNextCheckOnN(101), kNextCheck);
  EXPECT_EQ(FormNextCheckOnN(1), "");
}

}  // namespace
