// The account register shown through the SDL2 host on an X server of the
// test's own (skipped where there is no Xvfb), with the support account's
// list dropped from the keyboard: the list lies under its cell on the
// display, the keyboard comes back to the register when the list closes,
// and one screen shot of the register with its list is written beside the
// test program for a person to look at. Keys typed on that server move
// between a new row's cells, over the month's drop-down list too, and an
// equipment purchase typed at full speed over a disabled main window keeps
// the keys in the register, as do keys typed right after a box about a
// cell. The buttons of the row being edited keep inside its dotted borders.
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/AppTestUtil.h"
#include "grid/cells/GXComboBox.h"
#include "grid/cells/GXControl.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/cells/GXGridCombo.h"
#include "platform/host/sdl/SdlHost.h"
#include "platform/testing/Automation.h"
#include "platform/window/WindowImpl.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/Xfer.h"
#include "support/SdlDisplay.h"
#include "support/XServerTest.h"

namespace {

using sdl_display::PumpFor;

// Paints what a top-level window shows into `cr` at its place relative to
// `origin` (screen coordinates).
bool PaintWindow(cairo_t* cr, platform::SdlHost* sdl, HWND hwnd, POINT origin) {
  SDL_Window* win = sdl->Window(wnd::Get(hwnd)->native);
  SDL_Surface* shown = win != nullptr ? SDL_GetWindowSurface(win) : nullptr;
  SDL_Surface* argb = shown != nullptr ? SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (argb == nullptr) return false;
  cairo_surface_t* image = cairo_image_surface_create_for_data(static_cast<unsigned char*>(argb->pixels),
                                                               CAIRO_FORMAT_RGB24, argb->w, argb->h, argb->pitch);
  RECT r;
  ::GetWindowRect(hwnd, &r);
  cairo_set_source_surface(cr, image, r.left - origin.x, r.top - origin.y);
  cairo_paint(cr);
  cairo_surface_destroy(image);
  SDL_FreeSurface(argb);
  return true;
}

class RegisterDisplay : public sdl_display::XServerTest<false> {};

TEST_F(RegisterDisplay, TheRegisterWithADroppedListOnTheDisplay) {
  fixture::FiscalYear fy;
  ResetXferDefaults();
  GXInitLibrary(new CGXControlFactory);
  {
    CTransGDlg dialog;
    dialog.m_account = fixture::FiscalYear::Account(101);
    ASSERT_TRUE(dialog.Create(IDD_TRANSGRID));
    dialog.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    PumpFor(300);
    CTransGrid& grid = dialog.Grid();
    grid.SetFocus();
    grid.SetCurrentCell(3, kColSupport);
    PumpFor(200);
    CGXControl* support = grid.GetCurrentCellControl();
    ASSERT_NE(support, nullptr);
    SDL_Window* dialogWindow = sdl->Window(wnd::Get(dialog.m_hWnd)->native);
    ASSERT_EQ(SDL_GetKeyboardFocus(), dialogWindow) << "the register has the keyboard";
    support->SysKeyDown(VK_DOWN, 1, 0);  // Alt+Down
    PumpFor(400);
    HWND list = automation::FindByClass(GXGetPopupWndClassName());
    ASSERT_NE(list, nullptr) << "the list did not drop";
    EXPECT_TRUE(::IsWindowVisible(list));
    // The list hangs under its cell.
    CRect cell = grid.CalcCellRect(3, kColSupport);
    grid.ClientToScreen(&cell);
    RECT listRect;
    ::GetWindowRect(list, &listRect);
    EXPECT_NEAR(listRect.top, cell.bottom, 2);
    EXPECT_NEAR(listRect.left, cell.left, 2);

    // One picture of the register and its list, as the display shows them.
    RECT dialogRect;
    ::GetWindowRect(dialog.m_hWnd, &dialogRect);
    const POINT origin{dialogRect.left, dialogRect.top};
    const int width = std::max(dialogRect.right, listRect.right) - origin.x;
    const int height = std::max(dialogRect.bottom, listRect.bottom) - origin.y;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(picture);
    EXPECT_TRUE(PaintWindow(cr, sdl, dialog.m_hWnd, origin));
    EXPECT_TRUE(PaintWindow(cr, sdl, list, origin));
    cairo_destroy(cr);
    // Kept for a person to look at; never in the source tree.
    const std::string shot = ::testing::TempDir() + "register-dropped-list.png";
    EXPECT_EQ(cairo_surface_write_to_png(picture, shot.c_str()), CAIRO_STATUS_SUCCESS) << shot;
    cairo_surface_destroy(picture);
    // Closing the list gives the keyboard back to the register's window.
    if (auto* combo = dynamic_cast<CGXComboBox*>(support)) combo->ShowDropDown(FALSE);
    PumpFor(300, [&] { return SDL_GetKeyboardFocus() == dialogWindow; });
    EXPECT_EQ(SDL_GetKeyboardFocus(), dialogWindow);
    dialog.DestroyWindow();
  }
}

// The colour the display shows at a point of a top-level window (screen
// coordinates).
COLORREF ShownAt(platform::SdlHost* sdl, HWND hwnd, POINT at) {
  SDL_Window* win = sdl->Window(wnd::Get(hwnd)->native);
  SDL_Surface* shown = win != nullptr ? SDL_GetWindowSurface(win) : nullptr;
  SDL_Surface* argb = shown != nullptr ? SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (argb == nullptr) return CLR_INVALID;
  RECT r;
  ::GetWindowRect(hwnd, &r);
  const int x = at.x - r.left, y = at.y - r.top;
  COLORREF colour = CLR_INVALID;
  if (x >= 0 && y >= 0 && x < argb->w && y < argb->h) {
    const Uint32 p = static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x];
    colour = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  SDL_FreeSurface(argb);
  return colour;
}

// The row being edited has dotted right and bottom borders; on the display
// the drop-down arrow and the passbook button keep their right edges inside
// them instead of under the dots.
TEST_F(RegisterDisplay, ButtonsOfTheEditedRowKeepInsideItsDottedBorders) {
  fixture::FiscalYear fy;
  ResetXferDefaults();
  GXInitLibrary(new CGXControlFactory);
  {
    CTransGDlg dialog;
    dialog.m_account = fixture::FiscalYear::Account(101);
    ASSERT_TRUE(dialog.Create(IDD_TRANSGRID));
    dialog.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    PumpFor(300);
    CTransGrid& grid = dialog.Grid();
    grid.SetFocus();
    grid.SetCurrentCell(3, kColNotes);
    PumpFor(300);
    for (ROWCOL col : {kColSupport, kColPassbookButton}) {
      SCOPED_TRACE(col);
      // Row 2 has no borders. In the edited row the dots take the cell's
      // last column of pixels, and the button stands one pixel further in:
      // its right side shows as row 2's does, moved left by one.
      CRect plain = grid.CalcCellRect(2, col), edited = grid.CalcCellRect(3, col);
      grid.ClientToScreen(&plain);
      grid.ClientToScreen(&edited);
      ASSERT_EQ(plain.Height(), edited.Height());
      int compared = 0, differing = 0;
      for (int k = 2; k < plain.Height() - 3; ++k)
        for (int dx = 1; dx <= 3; ++dx) {
          const COLORREF face = ShownAt(sdl, dialog.m_hWnd, {plain.right - dx, plain.top + k});
          // Only the button's own greys, black and white; the cells'
          // backgrounds differ between the rows.
          if (face != RGB(0, 0, 0) && face != RGB(128, 128, 128) && face != RGB(192, 192, 192) &&
              face != RGB(255, 255, 255))
            continue;
          ++compared;
          differing += ShownAt(sdl, dialog.m_hWnd, {edited.right - dx - 1, edited.top + k}) != face ? 1 : 0;
        }
      EXPECT_GT(compared, 10);
      EXPECT_EQ(differing, 0);
    }
    dialog.DestroyWindow();
  }
}

class RegisterDisplayKeys : public sdl_display::XServerTest<true> {};

TEST_F(RegisterDisplayKeys, TabFromTheMonthsListGoesOnToTheNextCellAndShiftTabComesBack) {
  fixture::FiscalYear fy;
  ResetXferDefaults();
  GXInitLibrary(new CGXControlFactory);
  {
    CTransGDlg dialog;
    dialog.m_account = fixture::FiscalYear::Account(101);
    ASSERT_TRUE(dialog.Create(IDD_TRANSGRID));
    dialog.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    PumpFor(300);
    // Insert, clicked on the screen.
    RECT insert;
    ::GetClientRect(::GetDlgItem(dialog.m_hWnd, IDC_TRG_INSERT), &insert);
    POINT press{(insert.left + insert.right) / 2, (insert.top + insert.bottom) / 2};
    ::ClientToScreen(::GetDlgItem(dialog.m_hWnd, IDC_TRG_INSERT), &press);
    ASSERT_EQ(xdotool::RunWhilePumping({xdo, "mousemove", std::to_string(press.x), std::to_string(press.y), "sleep",
                                        "0.2", "click", "1"}),
              0);
    PumpFor(300);
    CTransGrid& grid = dialog.Grid();
    ROWCOL row = 0, col = 0;
    grid.GetCurrentCell(row, col);
    grid.SetFocus();
    grid.SetCurrentCell(row, kColDate);
    PumpFor(200);
    auto at = [&] {
      ROWCOL r = 0, c = 0;
      grid.GetCurrentCell(r, c);
      return c;
    };
    auto inGrid = [&] {
      const HWND focus = ::GetFocus();
      return focus == grid.GetSafeHwnd() || ::IsChild(grid.GetSafeHwnd(), focus);
    };
    // Date, Mon (a drop-down list), Num, Description.
    ASSERT_EQ(xdotool::RunWhilePumping({xdo, "key", "--delay", "60", "Tab", "Tab", "Tab"}), 0);
    PumpFor(300);
    EXPECT_EQ(at(), static_cast<ROWCOL>(kColDescription));
    EXPECT_TRUE(inGrid()) << "the keys left the grid";
    ASSERT_EQ(xdotool::RunWhilePumping({xdo, "key", "--delay", "60", "shift+Tab", "shift+Tab"}), 0);
    PumpFor(300);
    EXPECT_EQ(at(), static_cast<ROWCOL>(kColMonth));
    ASSERT_EQ(xdotool::RunWhilePumping({xdo, "key", "--delay", "60", "shift+Tab"}), 0);
    PumpFor(300);
    EXPECT_EQ(at(), static_cast<ROWCOL>(kColDate));
    EXPECT_TRUE(inGrid()) << "the keys left the grid";
    EXPECT_FALSE(grid.IsRowClean()) << "the new row is still in edit, not saved or reset by a button";
    dialog.DestroyWindow();
  }
}

// On the display, as the treasurer meets it: a purchase saved without notes
// is refused, Return closes the box, and "Canoe 16ft" typed at once lands in
// the Notes cell; no key presses Close or answers a question.
TEST_F(RegisterDisplayKeys, KeysTypedAfterTheNotesBoxLandInTheNotesCell) {
  fixture::FiscalYear fy;
  ResetXferDefaults();
  GXInitLibrary(new CGXControlFactory);
  {
    CTransGDlg dialog;
    dialog.m_account = fixture::FiscalYear::Account(101);
    ASSERT_TRUE(dialog.Create(IDD_TRANSGRID));
    dialog.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    PumpFor(300);
    auto centre = [&](int id) {
      RECT r;
      ::GetClientRect(::GetDlgItem(dialog.m_hWnd, id), &r);
      POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      ::ClientToScreen(::GetDlgItem(dialog.m_hWnd, id), &p);
      return p;
    };
    const POINT insert = centre(IDC_TRG_INSERT);
    ASSERT_EQ(xdotool::RunWhilePumping({xdo, "mousemove", std::to_string(insert.x), std::to_string(insert.y), "sleep",
                                        "0.2", "click", "1"}),
              0);
    PumpFor(300);
    CTransGrid& grid = dialog.Grid();
    ROWCOL row = 0, col = 0;
    grid.GetCurrentCell(row, col);
    auto typeInto = [&](ROWCOL c, const char* text) {
      grid.SetFocus();
      grid.SetCurrentCell(row, c);
      PumpFor(100);
      ASSERT_EQ(xdotool::RunWhilePumping({xdo, "type", "--delay", "30", text}), 0);
      PumpFor(200);
    };
    typeInto(kColDescription, "Trading post");
    typeInto(kColWithdrawal, "75");
    typeInto(kColSupport, "399");
    const POINT save = centre(IDC_TRG_SAVE);
    ASSERT_EQ(xdotool::RunWhilePumping({xdo, "mousemove", std::to_string(save.x), std::to_string(save.y), "sleep",
                                        "0.2", "click", "1", "sleep", "0.8", "key", "Return", "sleep", "0.5", "type",
                                        "--delay", "60", "Canoe 16ft"}),
              0);
    PumpFor(500);
    ASSERT_TRUE(::IsWindow(dialog.m_hWnd)) << "the keys closed the register";
    ROWCOL at = 0, atCol = 0;
    grid.GetCurrentCell(at, atCol);
    EXPECT_EQ(at, row);
    EXPECT_EQ(atCol, static_cast<ROWCOL>(kColNotes));
    EXPECT_EQ(std::string(grid.GetCellText(row, kColNotes)), "Canoe 16ft");
    EXPECT_FALSE(grid.IsRowClean()) << "the row is still in edit";
    dialog.DestroyWindow();
  }
}

}  // namespace
