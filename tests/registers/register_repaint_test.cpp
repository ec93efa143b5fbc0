// The register grid paints what a posting changes and no more: moving
// along the row in edit marks that row and the column headers, and after
// every step of a posting typed and saved the screen shows what a paint of
// the whole dialog shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "grid/cells/GXControlFactory.h"
#include "platform/testing/Automation.h"
#include "platform/window/Window.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/Xfer.h"

namespace {

CTransGrid* GridOf(HWND dlg) {
  return dynamic_cast<CTransGrid*>(CWnd::FromHandlePermanent(GetDlgItem(dlg, IDC_TRG_GRID)));
}

// The test program runs as several shards at once, which share the
// temporary folder: each process draws into files of its own.
std::string Picture(HWND dlg, const std::string& name) {
  const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "-" + name;
  EXPECT_TRUE(automation::RenderToPng(dlg, path));
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pending paints done, the dialog looks as it does painted anew.
void ExpectSameAsWholePaint(HWND dlg, const std::string& step) {
  automation::PumpUntilIdle();
  const std::string partial = Picture(dlg, "register-repaint-partial.png");
  RedrawWindow(dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_TRUE(partial == Picture(dlg, "register-repaint-whole.png")) << "stale pixels after " << step;
  automation::ClearInvalidationLog();
}

class RegisterRepaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    ResetXferDefaults();
    GXInitLibrary(new CGXControlFactory);
  }
  void TearDown() override { automation::ResetWindows(); }
  void Run(std::function<void(HWND)> script) {
    automation::OnDialog("Account Register", std::move(script), IDABORT);
    CTransGDlg dlg;
    dlg.m_account = fixture::FiscalYear::Account(101);
    dlg.DoModal();
  }
  fixture::FiscalYear fy;
};

TEST_F(RegisterRepaintTest, TypingAlongTheRowInEditMarksOnlyThatRowAndTheHeaders) {
  Run([&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    ROWCOL row = 0, col = 0;
    ASSERT_TRUE(grid->GetCurrentCell(row, col));
    CRect marked = grid->CalcCellRect(row, 0);
    marked.right = grid->GetGridRect().right;
    CRect headers = grid->CalcCellRect(0, 0);
    headers.right = grid->GetGridRect().right;
    // Num, Description, Withdrawal, an empty Deposit and the support
    // account, whose kind decides the reserve and passbook cells.
    for (const char* field : {"3001\t", "Shop\t", "12.50\t", "\t", "620\t"}) {
      automation::ClearInvalidationLog();
      automation::TypeText(field);
      automation::PumpUntilIdle();
      int seen = 0;
      for (const auto& record : automation::InvalidationLog(grid->m_hWnd)) {
        if (record.painted) continue;
        ++seen;
        CRect r(record.rect), inRow, inHeaders;
        inRow.IntersectRect(&r, &marked);
        inHeaders.IntersectRect(&r, &headers);
        const RECT& drawn = r;
        EXPECT_TRUE(inRow == drawn || inHeaders == drawn) << "typing " << field << " marked " << r.left << "," << r.top
                                                  << "-" << r.right << "," << r.bottom;
      }
      EXPECT_GT(seen, 0) << field;
    }
    automation::ExpectMessageBox("", "discard your new data", IDYES);
    ClickOn(h, IDC_TRG_RESET);
    ClickOn(h, IDCANCEL);
  });
}

TEST_F(RegisterRepaintTest, EveryStepOfAPostingLeavesTheScreenAsAWholePaintShowsIt) {
  Run([&](HWND h) {
    ClickOn(h, IDC_TRG_INSERT);
    ExpectSameAsWholePaint(h, "insert");
    // Num, Description (a combo completing from earlier descriptions), an
    // empty Withdrawal, Deposit, and the support account.
    for (const char* field : {"3001\t", "Pay", "ee 1\t", "\t", "12.50\t", "\t", "520\t"}) {
      automation::TypeText(field);
      ExpectSameAsWholePaint(h, std::string("typing ") + field);
    }
    ClickOn(h, IDC_TRG_SAVE);
    ExpectSameAsWholePaint(h, "save");
    automation::TypeText("3002\t");
    ExpectSameAsWholePaint(h, "typing into the next row");
    automation::ExpectMessageBox("", "discard your new data", IDYES);
    ClickOn(h, IDC_TRG_RESET);
    ExpectSameAsWholePaint(h, "reset");
    ClickOn(h, IDCANCEL);
  });
}

// Keys typed ahead are handled before the grid is painted: while they wait,
// only the cell a key starts editing (and a header it marks) is painted at
// once, so that its editor takes the next keys, and the rest once they are
// handled; a save with the next row it begins is painted once too.
TEST_F(RegisterRepaintTest, KeysTypedAheadAndASaveArePaintedOnceTheyAreHandled) {
  Run([&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    ROWCOL row = 0, col = 0;
    ASSERT_TRUE(grid->GetCurrentCell(row, col));
    automation::ClearInvalidationLog();
    automation::TypeText("3001\tShop\t\t12.50\t\t520\t");
    automation::PumpUntilIdle();
    int beyondACell = 0;
    for (const auto& record : automation::InvalidationLog(grid->m_hWnd)) {
      if (!record.painted) continue;
      bool inOneCell = false;
      for (ROWCOL r : {static_cast<ROWCOL>(0), row})
        for (ROWCOL c = 1; c <= grid->GetColCount() && !inOneCell; ++c) {
          CRect cell = grid->CalcCellRect(r, c), both;
          inOneCell = both.IntersectRect(&record.rect, &cell) && EqualRect(&both, &record.rect);
        }
      beyondACell += inOneCell ? 0 : 1;
    }
    EXPECT_EQ(beyondACell, 1) << "paints of more than a cell";
    automation::ClearInvalidationLog();
    ClickOn(h, IDC_TRG_SAVE);
    int paints = 0;
    for (const auto& record : automation::InvalidationLog(grid->m_hWnd)) paints += record.painted ? 1 : 0;
    EXPECT_EQ(paints, 1) << "the save and the next row";
    ExpectSameAsWholePaint(h, "save");
    ClickOn(h, IDCANCEL);
  });
}

// The messages waiting, handled until none is left; -1 when more than
// `bound` came (the queue never runs dry: a paint that asks for another).
int PumpAtMost(int bound) {
  MSG msg;
  for (int n = 0; n <= bound; ++n) {
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return n;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return -1;
}

// A month chosen by its letter in the Mon cell is painted and the register
// then idles, the list of months shown or not; the row saves the month.
TEST_F(RegisterRepaintTest, AMonthChosenByItsLetterLeavesTheRegisterIdle) {
  Run([&](HWND h) {
    CTransGrid* grid = GridOf(h);
    const ROWCOL row = 3;
    grid->SetFocus();
    ASSERT_TRUE(grid->SetCurrentCell(row, kColMonth));
    automation::PumpUntilIdle();
    automation::TypeText("D");
    EXPECT_GE(PumpAtMost(1000), 0) << "the register idles";
    EXPECT_EQ(PumpAtMost(1000), 0);
    EXPECT_EQ(std::string(grid->GetCellText(row, kColMonth)), "Dec");
    // The list dropped: a paint of the grid leaves it shown, and idle.
    automation::PressKey(VK_DOWN, false, false, true);
    EXPECT_GE(PumpAtMost(1000), 0);
    RedrawWindow(grid->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE);
    EXPECT_GE(PumpAtMost(1000), 0) << "the grid painted under the dropped list";
    EXPECT_NE(automation::FindByClass("ComboLBox"), nullptr) << "the list stays dropped";
    automation::PressKey(VK_ESCAPE);
    EXPECT_GE(PumpAtMost(1000), 0);
    const std::string month = std::string(grid->GetCellText(row, kColMonth));
    ClickOn(h, IDC_TRG_SAVE);
    EXPECT_EQ(std::string(grid->GetCellValue(row, kColMonth)), month);
    ClickOn(h, IDCANCEL);
  });
}
}  // namespace
