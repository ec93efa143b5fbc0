// What a change repaints: a stored value and a refreshed cell mark only
// their cell, and parts of the window far apart are painted without the
// rows between them. Whatever is painted, the window then shows what a
// paint of the whole grid shows.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "grid/cells/GXControl.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/core/GXGridWnd.h"
#include "platform/testing/Automation.h"

namespace {

// Remembers the rows of the cells it draws.
class RowLogGrid : public CGXGridWnd {
 public:
  BOOL DrawCell(CDC* dc, ROWCOL row, ROWCOL col, const CRect& rect, const CGXStyle& style) override {
    drawnRows.insert(row);
    return CGXGridWnd::DrawCell(dc, row, col, rect, style);
  }
  std::set<ROWCOL> drawnRows;
};

class PartialRepaint : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    GXInitLibrary(new CGXControlFactory);
    ASSERT_TRUE(wnd.CreateEx(0, "CGXGridWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    wnd.Initialize();
    wnd.SetRowCount(30);
    wnd.SetColCount(5);
    for (ROWCOL r = 1; r <= 12; ++r) wnd.SetValueRange(CGXRange(r, 1, r, 5), "value");
    wnd.UpdateWindow();
    automation::ClearInvalidationLog();
    wnd.drawnRows.clear();
  }
  void TearDown() override {
    wnd.DestroyWindow();
    automation::ResetWindows();
  }
  // Every rectangle invalidated since the last look lies in `area`.
  void ExpectInvalidatedOnlyIn(const CRect& area) {
    int seen = 0;
    for (const auto& record : automation::InvalidationLog(wnd.m_hWnd)) {
      if (record.painted) continue;
      ++seen;
      CRect r(record.rect);
      CRect both;
      both.IntersectRect(&r, &area);
      EXPECT_EQ(both, r) << "invalidated " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
    }
    EXPECT_GT(seen, 0);
    automation::ClearInvalidationLog();
  }
  std::vector<COLORREF> Pixels() {
    CRect client;
    wnd.GetClientRect(&client);
    std::vector<COLORREF> out;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) out.push_back(automation::PixelAt(wnd.m_hWnd, x, y));
    return out;
  }
  // The pending paint done, the window shows what a paint of everything shows.
  void ExpectSameAsWholePaint() {
    wnd.UpdateWindow();
    const std::vector<COLORREF> partial = Pixels();
    wnd.Invalidate(TRUE);
    wnd.UpdateWindow();
    EXPECT_TRUE(partial == Pixels()) << "the partial paint left stale pixels";
    automation::ClearInvalidationLog();
  }
  RowLogGrid wnd;
};

TEST_F(PartialRepaint, AStoredValueMarksOnlyItsCell) {
  wnd.SetValueRange(CGXRange(3, 2), "changed");
  ExpectInvalidatedOnlyIn(wnd.CalcCellRect(3, 2));
  ExpectSameAsWholePaint();
  // A style of whole rows marks those rows.
  wnd.ApplyStyle(CGXRange().SetRows(5, 6), CGXStyle().SetInteriorColor(RGB(200, 220, 240)));
  CRect rows = wnd.CalcCellRect(5, 0);
  rows.bottom = wnd.CalcCellRect(6, 0).bottom;
  rows.right = wnd.GetGridRect().right;
  ExpectInvalidatedOnlyIn(rows);
  ExpectSameAsWholePaint();
}

TEST_F(PartialRepaint, ARefreshedCellMarksOnlyItself) {
  ASSERT_TRUE(wnd.SetCurrentCell(4, 3));
  wnd.UpdateWindow();
  automation::ClearInvalidationLog();
  CGXControl* control = wnd.GetCurrentCellControl();
  ASSERT_NE(control, nullptr);
  control->Refresh();
  ExpectInvalidatedOnlyIn(wnd.CalcCellRect(4, 3));
  ExpectSameAsWholePaint();
}

TEST_F(PartialRepaint, PartsFarApartArePaintedWithoutTheRowsBetween) {
  wnd.RedrawRowCol(2, 1, 2, 1, 1);
  wnd.RedrawRowCol(10, 4, 10, 4, 1);
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.drawnRows.count(2), 1u);
  EXPECT_EQ(wnd.drawnRows.count(10), 1u);
  for (ROWCOL r = 4; r <= 8; ++r) EXPECT_EQ(wnd.drawnRows.count(r), 0u) << "row " << r;
  ExpectSameAsWholePaint();
}

TEST_F(PartialRepaint, MovesTypedAheadArePaintedOnceTheKeysAreTaken) {
  // A row typed faster than the window paints: the moves are taken first,
  // each character into its cell, and the window is painted once they are,
  // not at every move; it then shows what a paint of everything shows.
  auto typeRow = [&](ROWCOL row, bool ahead) {
    wnd.SetFocus();
    EXPECT_TRUE(wnd.SetCurrentCell(row, 1));
    automation::PumpUntilIdle();
    automation::ClearInvalidationLog();
    for (const char* key : {"a", "\t", "b", "\t", "c", "\t"}) {
      automation::TypeText(key);
      if (!ahead) automation::PumpUntilIdle();
    }
    automation::PumpUntilIdle();
    int paints = 0;
    for (const auto& record : automation::InvalidationLog(wnd.m_hWnd)) paints += record.painted ? 1 : 0;
    EXPECT_EQ(std::string(wnd.GetCellValue(row, 1)), "a");
    EXPECT_EQ(std::string(wnd.GetCellValue(row, 2)), "b");
    EXPECT_EQ(std::string(wnd.GetCellValue(row, 3)), "c");
    ROWCOL r = 0, c = 0;
    EXPECT_TRUE(wnd.GetCurrentCell(r, c));
    EXPECT_EQ(std::make_pair(r, c), std::make_pair(row, ROWCOL{4}));
    ExpectSameAsWholePaint();
    return paints;
  };
  const int oneByOne = typeRow(14, false);
  const int ahead = typeRow(15, true);
  EXPECT_LE(ahead, oneByOne - 3) << "one paint fewer for each move";
}

}  // namespace
