// The way back of a register whose year lies on a drive pulled and plugged
// back in (another device number; on exFAT its FUSE driver gone with it)
// while a row is typed in it, a row saved just before: the register is
// modal, so File > Open cannot be reached. A save while it is out is
// refused in words that say what works, the row kept; a save once the
// drive is back asks first, in its one box, to open the year again from
// it, and Yes saves the row there as typed, the register then showing
// those books.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/AppTestUtil.h"
#include "app/YearLoad.h"
#include "common/LoadedYear.h"
#include "common/Question.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/KeyTable.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"
#include "support/LoopDrive.h"

namespace {

CTransGrid* GridOf(HWND dlg) {
  return dynamic_cast<CTransGrid*>(CWnd::FromHandlePermanent(GetDlgItem(dlg, IDC_TRG_GRID)));
}

ROWCOL CurrentRow(CTransGrid* grid) {
  ROWCOL row = 0, col = 0;
  return grid->GetCurrentCell(row, col) ? row : 0;
}

// The live transaction paid to `payee` on 101; -1 for none.
int TransactionOf(const char* payee) { return LatestTransactionWithPayee(101, payee); }

class RegisterWayBack : public ScreenTest {};

TEST_F(RegisterWayBack, ARowTypedWhileTheDriveWasOutIsSavedThereOnceTheYearIsOpenedAgain) {
  const struct {
    loop_drive::Kind kind;
    bool savedWhileOut;  // a save tried while the drive was out
    const char* backWith;  // the modes an exFAT drive comes back with (empty: its own)
  } cases[] = {
      {loop_drive::Kind::kExt4, true, ""},
      {loop_drive::Kind::kExt4, false, ""},
      {loop_drive::Kind::kExfat, true, ""},
      {loop_drive::Kind::kExfat, false, ""},
      // Mounted back as desktops mount a stick: every user may read the
      // books now, told once the save is done, never between its question
      // and the save.
      {loop_drive::Kind::kExfat, false, "fmask=0133,dmask=0022"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(loop_drive::Name(c.kind)) + (c.savedWhileOut ? ", saved while out" : ", saved once back") +
                 " " + c.backWith);
    const bool readable = c.backWith[0] != '\0';
    loop_drive::Drive drive(c.kind);
    LOOP_DRIVE_READY(drive);
    fixture::FiscalYear fy(true, drive.Path().c_str());
    MakeYearCurrent(fy);
    CurrentYearNode = FindYearNode("2008", 0, &YearList);
    SetYearLoaded(true);
    SetYearReopener(OpenLoadedYearAgain);
    const std::string folder = fy.folder();
    std::vector<std::string> boxes;
    int noFirst = 1;  // the first offer is answered No
    automation::SetResponder([&](const automation::ModalInfo& info) -> int {
      boxes.push_back(info.text);
      if (info.text.find("again from " + folder) == std::string::npos) return IDOK;
      return noFirst-- > 0 ? ANSWER_NO : ANSWER_YES;
    });
    bool savedBefore = false, keptWhileOut = false, keptAfterNo = false, savedAfterYes = false;
    std::size_t whileOut = 0, afterNo = 0;
    const auto typeRow = [](CTransGrid* grid, const char* payee) {
      const ROWCOL row = CurrentRow(grid);
      TypeIntoCell(grid, row, kColDescription, payee);
      TypeIntoCell(grid, row, kColWithdrawal, "12.00");
      TypeIntoCell(grid, row, kColSupport, "620");
      ClickCell(grid, row, kColNotes);
      return row;
    };
    automation::OnDialog("Account Register", [&](HWND h) {
      CTransGrid* grid = GridOf(h);
      // A row saved while the drive is in: its journal's last cut may not
      // have reached the drive when it goes.
      ClickOn(h, IDC_TRG_INSERT);
      typeRow(grid, "Before it went");
      ClickOn(h, IDC_TRG_SAVE);
      savedBefore = TransactionOf("Before it went") >= 0;
      ClickOn(h, IDC_TRG_INSERT);
      const ROWCOL row = typeRow(grid, "Out and back");
      // The drive is pulled: the save is refused, the row kept. What the
      // fixture wrote without a flush of its own reaches the drive first, as
      // a drive left in for a while has it.
      ::sync();
      boxes.clear();
      ASSERT_TRUE(drive.Pull()) << drive.Why();
      if (c.savedWhileOut) {
        ClickOn(h, IDC_TRG_SAVE);
        keptWhileOut = !grid->IsRowClean() && CurrentRow(grid) == row;
      }
      whileOut = boxes.size();
      // Plugged back: the register asks at once, the save's one box,
      // whether to open the year again from the drive. No keeps the row;
      // Yes saves it.
      ASSERT_TRUE(drive.PlugBack(c.backWith)) << drive.Why();
      ClickOn(h, IDC_TRG_SAVE);
      keptAfterNo = !grid->IsRowClean() && TransactionOf("Out and back") < 0;
      afterNo = boxes.size();
      ClickOn(h, IDC_TRG_SAVE);
      savedAfterYes = TransactionOf("Out and back") >= 0 && boxes.size() == afterNo + (readable ? 2 : 1);
      ClickOn(h, IDCANCEL);
    }, IDABORT);
    CTransGDlg dlg;
    dlg.m_account = fixture::FiscalYear::Account(101);
    dlg.DoModal();
    automation::ClearResponder();
    SetYearReopener(nullptr);
    EXPECT_TRUE(savedBefore);
    EXPECT_EQ(keptWhileOut, c.savedWhileOut);
    EXPECT_TRUE(keptAfterNo);
    EXPECT_TRUE(savedAfterYes);
    std::string all;
    for (const std::string& b : boxes) all += b + "\n--\n";
    // While out: one box, what works once the drive is back.
    ASSERT_EQ(whileOut, c.savedWhileOut ? 1u : 0u) << all;
    if (c.savedWhileOut) {
      EXPECT_EQ(boxes[0].rfind("The transaction was not saved: its folder " + folder + " is not there", 0), 0u) << all;
    }
    EXPECT_EQ(all.find("Try again"), std::string::npos) << all;
    // Back under another device number: one box for each save, the
    // register's own question, and nothing more (no refusal before it, no
    // word of the journal or of the folder as the year opens again); a
    // drive others may read now is told once the save is done.
    ASSERT_EQ(afterNo, whileOut + 1) << all;
    ASSERT_EQ(boxes.size(), afterNo + (readable ? 2 : 1)) << all;
    if (readable) {
      EXPECT_NE(boxes.back().find("every user of this computer can read them"), std::string::npos) << all;
      boxes.pop_back();
    }
    for (std::size_t i = whileOut; i < boxes.size(); ++i)
      EXPECT_EQ(boxes[i].rfind("The folder " + folder + " of fiscal year 2008 is not the one the year was opened from",
                               0),
                0u)
          << boxes[i];
    // Saved in the books on the drive, as the year opened again holds them,
    // with the row saved before it went.
    ASSERT_EQ(fy.Reopen(), 1);
    EXPECT_GE(TransactionOf("Before it went"), 0);
    const int row = TransactionOf("Out and back");
    ASSERT_GE(row, 0);
    TransactionDetail d;
    char error[256] = "";
    ASSERT_EQ(LoadTransaction(row, &d.transaction, d.lines, nullptr, nullptr, error), 1) << error;
    EXPECT_EQ(d.transaction.amount, 1200);
    EXPECT_EQ(d.lines[0].account, 620);
    CloseDataFiles();
  }
}

}  // namespace
