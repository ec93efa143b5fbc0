// The check number the transaction form and the register grid propose for a
// new transaction: the next one after the account's last check in the
// loaded year's books, whichever screen opens first, after a start, after
// another account's register and after another year's books were loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "common/ConfigFile.h"
#include "grid/cells/GXControlFactory.h"
#include "platform/testing/Automation.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/PreviousYearChecks.h"
#include "store/RecIO.h"
#include "store/Xfer.h"
#include "store/YearFiles.h"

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

// A check corrected in the screen that added it, before the next: the
// next proposal follows the number it is saved as, as it would have after
// that number was typed at once (101 holds 1001 and 1002).
TEST_F(CheckNumbersTest, ACheckCorrectedSetsTheNextProposalAsItsAddWould) {
  const struct {
    const char* typed;
    const char* corrected;
    const char* next;
  } cases[] = {{"1", "1004", "1005"}, {"1100", "110", "111"}, {"1004", "999", "1000"},
               // Blanks typed around it: the check the number reads as.
               {"1", " 1004 ", "1005"}};
  const Entry store{"Scout shop", 101, "Withdrawal", "5.00", "620"};
  for (const Screen screen : {Screen::kForm, Screen::kGrid})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(screen == Screen::kForm ? "the form: " : "the grid: ") + c.typed + " corrected to " +
                   c.corrected);
      CloseDataFiles();
      fixture::FiscalYear books;
      ResetXferDefaults();  // a start
      std::string next;
      if (screen == Screen::kForm) {
        RunTransactionFormOn(101, [&](HWND h) {
          FormType(h, store, c.typed);
          ClickOn(h, IDC_TRN_POST);
          EditFormRow(h, store.name);
          TypeIntoField(h, IDC_TRN_NUMBER, c.corrected);
          ClickOn(h, IDC_TRN_POST);
          next = FieldText(h, IDC_TRN_NUMBER);
          ClickOn(h, IDCANCEL);
        });
      } else {
        RunGridOn(101, [&](HWND h) {
          CTransGrid* grid = GridOf(h);
          GridType(h, store, c.typed);
          ClickOn(h, IDC_TRG_SAVE);
          ROWCOL row = 0;
          for (ROWCOL r = 1; r <= grid->GetRowCount(); ++r)
            if (std::string(grid->GetCellText(r, kColDescription)) == store.name) row = r;
          ASSERT_GT(row, 0u);
          TypeIntoCell(grid, row, kColNumber, c.corrected);
          ClickOn(h, IDC_TRG_SAVE);
          ClickOn(h, IDC_TRG_INSERT);
          next = grid->GetCellText(CurrentRowOf(grid), kColNumber);
        });
      }
      EXPECT_EQ(next, c.next);
    }
}

// The form's N gives the next check of the account, and nothing for an
// account that has written none.
TEST_F(CheckNumbersTest, TheFormsNGivesTheNextCheckAndNoneWithoutACheck) {
  EXPECT_EQ(FormNextCheckOnN(101), kNextCheck);
  EXPECT_EQ(FormNextCheckOnN(1), "");
}

// The year before not to be read now (its transaction file cut inside a
// record): petty cash, which wrote no check in the loaded year, is proposed
// none in either screen nor by N, rather than 1 as if that year had none,
// and the treasurer is told once per register; checking goes on past its
// own checks, told that the number was not checked against that year.
TEST_F(CheckNumbersTest, AYearBeforeNotToBeReadNowIsToldAndNoFirstCheckIsProposed) {
  const std::string previous = fy.home() + "/fy2007";
  std::filesystem::create_directories(previous);
  std::ofstream(previous + "/" + YearFileName(*YearFileOfPath(TransPath), "07"), std::ios::binary) << "cut";
  FreeYearList();
  for (const auto& [year, folder] : {std::pair<const char*, std::string>{"2008", fy.folder()}, {"2007", previous}})
    std::snprintf(FindYearNode(year, 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s", folder.c_str());
  SortYearList();
  ForgetPreviousYearChecks();
  const std::string cannot = "The checks of FY2007 cannot be read now: its transaction file is missing or damaged.\n\n";
  const struct {
    std::string (*screen)(int);
    int account;
    const char* proposed;
    std::string told;  // empty: nothing
  } looks[] = {
      {FormProposes, 1, "", cannot + "No check number is proposed"},
      {GridProposes, 1, "", ""},
      {FormNextCheckOnN, 1, "", ""},
      {GridProposes, 101, kNextCheck, cannot + "The check number proposed may be one that year used"},
      {FormProposes, 101, kNextCheck, ""},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.account);
    ResetXferDefaults();  // a start
    if (!look.told.empty()) automation::ExpectMessageBox("Warning", look.told, IDOK);
    EXPECT_EQ(look.screen(look.account), look.proposed);
  }
  FreeYearList();
  ForgetPreviousYearChecks();
}

}  // namespace
