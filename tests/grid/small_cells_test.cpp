// The password, progress and bitmap cells and the three edit cell variants
// (scroll bar, hot spot, spin), each in a grid that uses it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "grid/CellGrid.h"
#include "grid/cells/GXDaoBitmap.h"
#include "grid/cells/GXEditVariants.h"
#include "grid/cells/GXPasswordControl.h"
#include "grid/cells/GXProgressCtrl.h"
#include "platform/window/Clipboard.h"
#include "platform/window/CtlDefs.h"
#include "support/BmpFile.h"

namespace {

using gridtest::CellGridTest;

using SmallCells = CellGridTest;

// The mask is a matter of display only: the cell and its editor keep the real text, while copy and
// cut must not let it out.
TEST_F(SmallCells, PasswordCellShowsOnlyMaskCharactersAndKeepsTheClipboard) {
  Column(1, CGXStyle().SetControl(GX_IDS_CTRL_PASSWORD));
  grid.SetValueRange(CGXRange(1, 1), "abc");
  grid.SetValueRange(CGXRange(2, 1), "");
  EXPECT_EQ(Shown(1, 1), "***");
  EXPECT_EQ(Shown(2, 1), "");

  // The editor holds the real text but shows the mask character.
  Current(1, 1);
  auto* cell = Control<CGXPasswordControl>(GX_IDS_CTRL_PASSWORD);
  CString inEditor;
  cell->GetWindowText(inEditor);
  EXPECT_EQ(std::string(inEditor), "abc");
  EXPECT_EQ(cell->SendMessage(EM_GETPASSWORDCHAR), '*');

  ASSERT_TRUE(::OpenClipboard(grid.m_hWnd));
  ::EmptyClipboard();
  // Seven bytes hold the six letters and the terminating zero. Once SetClipboardData succeeds the
  // system owns the block, so the test doesn't free it.
  HGLOBAL before = ::GlobalAlloc(GMEM_MOVEABLE, 7);
  std::memcpy(::GlobalLock(before), "before", 7);
  ::GlobalUnlock(before);
  ::SetClipboardData(CF_TEXT, before);
  ::CloseClipboard();
  // The key starts editing, so that the copy and cut below meet an active editor rather than an
  // idle cell.
  Key(VK_END);
  EXPECT_TRUE(cell->IsActive());
  Key('A', false, true);
  Key('C', false, true);
  Key('X', false, true);
  // Both calls report success although they put nothing on the clipboard, so a caller can't tell
  // from the result that the text was withheld.
  EXPECT_TRUE(cell->Copy());
  EXPECT_TRUE(cell->Cut());
  ASSERT_TRUE(::OpenClipboard(grid.m_hWnd));
  EXPECT_STREQ(static_cast<const char*>(::GlobalLock(::GetClipboardData(CF_TEXT))), "before");
  ::CloseClipboard();

  // Typing stores the typed text, not the mask.
  Current(3, 1);
  // The text reaches the cell when the current cell moves on to row 4, so the value is read only
  // after that.
  Type("pw1");
  Current(4, 1);
  EXPECT_EQ(Value(3, 1), "pw1");
}

// The caption is text from a style, not a format to pass on to printf, which would read arguments
// that aren't there. Only the first integer placeholder takes the number: "%d %d" becomes "42 %d"
// and "%s %d" becomes "%s 42". Placeholders of other kinds, and a width as large as 999, stay in
// the text as written.
TEST(ProgressCaption, OnlyOneIntegerPlaceholderIsFilled) {
  const struct {
    const char* caption;
    const char* shown;
  } cases[] = {
      {"%d%%", "42%"},         {"%ld of 100", "42 of 100"}, {"%5d", "   42"},     {"%-4i|", "42  |"},
      {"%s %d", "%s 42"},      {"%d %d", "42 %d"},          {"%n%p%x", "%n%p%x"}, {"%999d", "%999d"},
      {"done", "done"},        {"%", "%"},                  {"%u", "42"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(GXFormatProgressCaption(c.caption, 42)), c.shown) << c.caption;
}

TEST_F(SmallCells, ProgressCellKeepsItsValueWithinTheBoundsAndDrawsItsBar) {
  // With 200 pixels for the range 0 to 100, each unit of the value is two pixels of bar, which the
  // pixel checks below rely on.
  grid.SetColWidth(1, 1, 200);
  Column(1, CGXStyle()
                .SetControl(GX_IDS_CTRL_PROGRESS)
                .SetUserAttribute(GX_IDS_UA_PROGRESS_LOW, "0")
                .SetUserAttribute(GX_IDS_UA_PROGRESS_HIGH, "100")
                .SetTextColor(RGB(0, 0, 255))
                .SetInterior(RGB(255, 255, 255)));
  const struct {
    const char* typed;
    const char* stored;
  } stores[] = {{"150", "100"}, {"-5", "0"}, {"0", "0"}, {"50", "50"}};
  // The order of the table matters: the last store leaves 50 in the cell, and the bar is measured
  // from that value.
  for (const auto& s : stores) {
    grid.SetValueRange(CGXRange(1, 1), s.typed);
    EXPECT_EQ(Value(1, 1), s.stored) << s.typed;
  }
  // The nearest bound is written signed: a negative one stays itself.
  grid.ApplyStyle(CGXRange(4, 1), CGXStyle().SetUserAttribute(GX_IDS_UA_PROGRESS_LOW, "-10"));
  grid.SetValueRange(CGXRange(4, 1), "-20");
  EXPECT_EQ(Value(4, 1), "-10");

  // 50 of 0..100 in a 200-pixel cell: the bar ends half-way.
  grid.Invalidate();
  grid.UpdateWindow();
  const CRect cell = grid.CalcCellRect(1, 1);
  const int y = cell.CenterPoint().y;
  // The bar should end 100 pixels in. The probes lie two pixels to either side of that, so a small
  // rounding difference doesn't fail the test; the text colour paints the bar and the interior
  // colour the rest.
  EXPECT_EQ(automation::PixelAt(grid.m_hWnd, cell.left + 98, y), RGB(0, 0, 255));
  EXPECT_EQ(automation::PixelAt(grid.m_hWnd, cell.left + 102, y), RGB(255, 255, 255));

  // Equal bounds and values below the lower bound draw no bar.
  grid.ApplyStyle(CGXRange(2, 1), CGXStyle().SetUserAttribute(GX_IDS_UA_PROGRESS_HIGH, "0").SetValue("0"));
  // Row 2 now has the range 0 to 0, which leaves no span to divide by. Row 3 has its value right
  // at its lower bound, 0 of 90 units, so its bar has no width.
  grid.ApplyStyle(CGXRange(3, 1), CGXStyle().SetUserAttribute(GX_IDS_UA_PROGRESS_LOW, "10").SetValue("10"));
  grid.UpdateWindow();
  for (ROWCOL row : {2u, 3u}) {
    const CRect r = grid.CalcCellRect(row, 1);
    // Three pixels in from the left edge even a short bar would show.
    EXPECT_EQ(automation::PixelAt(grid.m_hWnd, r.left + 3, r.CenterPoint().y), RGB(255, 255, 255)) << row;
  }
}

// With the read-only guard off a store composes the cell's style only as far
// as its control; the progress cell still finds bounds set further down.
TEST_F(SmallCells, ProgressBoundsFromTheStandardStyleHoldWithTheGuardOff) {
  // The bounds are only in the standard style and the column sets just the control, so the cell
  // finds them only if the lookup goes on past the column's style.
  grid.ChangeStandardStyle(CGXStyle()
                               .SetUserAttribute(GX_IDS_UA_PROGRESS_LOW, "0")
                               .SetUserAttribute(GX_IDS_UA_PROGRESS_HIGH, "100"),
                           0, 0);
  Column(1, CGXStyle().SetControl(GX_IDS_CTRL_PROGRESS));
  // Each pass stores one value above and one below the bounds. The results differ from one store
  // to the next, 100 then 0, so a store that did nothing would be noticed.
  for (BOOL guard : {TRUE, FALSE}) {
    grid.GetParam()->SetReadOnlyGuard(guard);
    grid.SetValueRange(CGXRange(1, 1), "150");
    EXPECT_EQ(Value(1, 1), "100") << guard;
    grid.SetValueRange(CGXRange(1, 1), "-5");
    EXPECT_EQ(Value(1, 1), "0") << guard;
  }
}

TEST(DaoBitmap, PictureBytesAreFoundBehindAForeignHeader) {
  // The 78 filler bytes contain neither B nor M, so the first "BM" is the start of the real bitmap
  // file.
  std::vector<BYTE> bytes(78, 0x55);
  const std::vector<BYTE> bmp = testbmp::Bytes(2, 2, RGB(255, 0, 0));
  bytes.insert(bytes.end(), bmp.begin(), bmp.end());
  HGLOBAL dib = GXDIBFromVariant(GXByteArrayVariant(bytes), FALSE);
  ASSERT_NE(dib, nullptr);
  // A bitmap file begins with a 14-byte BITMAPFILEHEADER. FALSE leaves it out, so the block starts
  // with the info header, whose first field is its own size, 40, low byte first. TRUE, further
  // down, keeps the whole file. Either way the caller frees the returned block.
  EXPECT_EQ(::GlobalSize(dib), bmp.size() - 14) << "the file header is dropped";
  EXPECT_EQ(static_cast<const BYTE*>(::GlobalLock(dib))[0], 40) << "the info header comes first";
  ::GlobalUnlock(dib);
  ::GlobalFree(dib);
  HGLOBAL whole = GXDIBFromVariant(GXByteArrayVariant(bmp), TRUE);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(::GlobalSize(whole), bmp.size());
  ::GlobalFree(whole);

  // The bytes are a valid bitmap, so only the variant's type can be the reason for the null
  // result.
  COleVariant text;
  text.vt = VT_BSTR;
  text.byteArray = bmp;
  EXPECT_EQ(GXDIBFromVariant(text, FALSE), nullptr) << "not a byte array";
  EXPECT_EQ(GXDIBFromVariant(GXByteArrayVariant(std::vector<BYTE>(100, 'B')), FALSE), nullptr) << "no BM";
  // The signature is found at offset 1, but the data ends right behind it.
  EXPECT_EQ(GXDIBFromVariant(GXByteArrayVariant({'x', 'B', 'M'}), FALSE), nullptr) << "no room for a header";
}

TEST_F(SmallCells, HotSpotButtonTellsTheGridAndScrollEditHasItsBar) {
  Column(1, CGXStyle().SetControl(GX_IDS_CTRL_HOTSPOT));
  Column(2, CGXStyle().SetControl(GX_IDS_CTRL_SCROLLEDIT).SetWrapText(TRUE));
  const CRect cell = grid.CalcCellRect(1, 1);
  Current(1, 1);
  // Seven pixels in from the right edge lies on the button, while the second click, near the left
  // edge, lies on the text. The cell is made current first, so the first click counts as a button
  // click and not merely as a move to the cell.
  ClickAt(CPoint(cell.right - 7, cell.top + 7));
  EXPECT_EQ(grid.clicks, 1);
  ClickAt(CPoint(cell.left + 5, cell.top + 7));
  EXPECT_EQ(grid.clicks, 1) << "a click on the text is no button click";

  grid.SetRowHeight(1, 1, 60);
  grid.SetValueRange(CGXRange(1, 2), "one two three four five six seven");
  Current(1, 2);
  Key(VK_END);
  auto* edit = Control<CGXVScrollEdit>(GX_IDS_CTRL_SCROLLEDIT);
  ASSERT_TRUE(edit->IsActive());
  EXPECT_NE(edit->CWnd::GetStyle() & WS_VSCROLL, 0u);
  // The text area must end left of the scroll bar, or wrapped lines would run underneath it.
  const CRect text = edit->GetCellRect(1, 2, nullptr, &grid.GetStandardStyle());
  EXPECT_LE(text.right, grid.CalcCellRect(1, 2).right - ::GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(SmallCells, SpinArrowsStepWithinBoundsWrapAndStart) {
  const CRect cell = grid.CalcCellRect(1, 1);
  // The arrows share the right end of the cell, one above the other, so the points differ only in
  // height.
  const CPoint up(cell.right - 8, cell.top + 3), down(cell.right - 8, cell.bottom - 3);
  const struct {
    const char *low, *high, *wrap, *start, *value;
    bool upArrow;
    // The value expected once the cell is left. With bounds 1 to 5, a step up from 5 gives 1 when
    // wrapping is on and stays at 5 when it is off. Text that is no number ends at the lower bound
    // when that is 3, instead of being stepped.
    const char* after;
  } cases[] = {
      {"1", "5", "1", "", "5", true, "1"},    {"1", "5", "1", "", "1", false, "5"},
      {"1", "5", "0", "", "5", true, "5"},    {"1", "5", "0", "", "1", false, "1"},
      {"", "", "", "10", "", true, "10"},     {"", "", "", "10", "", false, "10"},
      {"", "", "", "", "abc", true, "1"},     {"3", "", "", "", "abc", true, "3"},
      {"", "", "", "", "7", false, "6"},      {"", "5", "1", "", "5", true, "5"},
  };
  for (const auto& c : cases) {
    CGXStyle style;
    style.SetControl(GX_IDS_CTRL_SPINEDIT)
        .SetUserAttribute(GX_IDS_UA_SPINBOUND_MIN, c.low)
        .SetUserAttribute(GX_IDS_UA_SPINBOUND_MAX, c.high)
        .SetUserAttribute(GX_IDS_UA_SPINBOUND_WRAP, c.wrap)
        .SetUserAttribute(GX_IDS_UA_SPINSTART, c.start)
        .SetValue(c.value);
    // Each case sets all four attributes, so none of the previous case's bounds stay behind in the
    // cell.
    grid.ApplyStyle(CGXRange(1, 1), style);
    // Leaving the cell and coming back makes the editor start from the new style. Leaving it again
    // after the click stores the stepped value before it is read.
    Current(2, 1);
    Current(1, 1);
    ClickAt(c.upArrow ? up : down);
    Current(2, 1);
    EXPECT_EQ(Value(1, 1), c.after) << c.low << ".." << c.high << " wrap " << c.wrap << " start " << c.start
                                    << " from '" << c.value << "' " << (c.upArrow ? "up" : "down");
  }

  // A read-only spin cell activates on a click but keeps its value.
  grid.ApplyStyle(CGXRange(1, 1), CGXStyle().SetValue("4").SetReadOnly(TRUE));
  // The last case left an upper bound of 5, so a step from 4 would be allowed; only the read-only
  // flag can hold the value at 4.
  Current(1, 1);
  ClickAt(up);
  EXPECT_TRUE(Control<CGXSpinEdit>(GX_IDS_CTRL_SPINEDIT)->IsActive());
  Current(2, 1);
  EXPECT_EQ(Value(1, 1), "4");
}

}  // namespace
