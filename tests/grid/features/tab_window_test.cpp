/*
 * Drives a tab window and its child sheets with simulated clicks, keys and messages, then checks
 * which sheet shows, what the sheets were told and where the strip, divider and bars end up. The
 * fixture builds a 400 by 200 frame, a tab window filling it and three recording sheets. The
 * window's active sheet and the strip's current tab are two separate states that must agree after
 * each switch. Simulated input is followed by pumping messages until idle, before results are
 * read. Tests about views, registered classes and the sizing corner build their own windows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "grid/core/GXAppData.h"
#include "grid/features/GXTabWnd.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/Document.h"
#include "platform/framework/Frame.h"
#include "platform/framework/View.h"
#include "platform/testing/Automation.h"
#include "support/GoldenImage.h"

namespace {

// A sheet that answers the tab window's questions as the test says and
// records what it was told.
class Sheet : public CWnd {
 public:
  // The tab window's questions and notices are answered here and go no further. WM_SIZE is
  // recorded and still passed on, so the window behaves as usual.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // Here nonzero means yes, renaming is allowed; the answer below works the other way round.
      case GX_TAB_CANRENAME: return allowRename ? 1 : 0;
      case GX_TAB_RENAMED: renamed.push_back(static_cast<int>(wParam)); return 0;
      // Nonzero refuses the switch. With wParam 0 the sheet is asked whether it may be left,
      // otherwise whether it may be entered.
      case GX_TAB_CANDEACTIVATE: return (wParam == 0 ? refuseLeave : refuseEnter) ? 1 : 0;
      case GX_TAB_SHEETINDEX: index = static_cast<int>(wParam); return 0;
      case WM_SIZE:
        sizes.push_back({static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam)});
        return CWnd::WindowProc(message, wParam, lParam);
      default: return CWnd::WindowProc(message, wParam, lParam);
    }
  }
  BOOL allowRename = TRUE, refuseLeave = FALSE, refuseEnter = FALSE;
  std::vector<int> renamed;
  // One WM_SIZE as it arrived: the kind of sizing and the client width and height.
  struct Size {
    int type, cx, cy;
  };
  std::vector<Size> sizes;
  // Stays -1 until the sheet is told its number, so an untold sheet differs from sheet 0.
  int index = -1;
};

// Owns all windows of a test. The tab window only gets plain pointers to the sheets, which the
// vector keeps alive until the teardown.
class TabWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Book", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr));
    ASSERT_TRUE(tabs.Create(&frame, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 1));
    tabs.MoveWindow(0, 0, 400, 200);
    for (const char* name : {"Dues", "Camp", "Uniforms"}) {
      auto sheet = std::make_unique<Sheet>();
      // Created as hidden children of the tab window; showing the right one is left to the tab
      // window.
      ASSERT_TRUE(sheet->CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, tabs.m_hWnd, nullptr));
      tabs.InsertSheet(sheet.get(), name);
      sheets.push_back(std::move(sheet));
    }
    automation::PumpUntilIdle();
  }
  void TearDown() override {
    // The tab window goes first and takes its child windows along, while the sheet objects still
    // exist to receive the messages of that. Only then are the objects freed, and the frame goes
    // last.
    tabs.DestroyWindow();
    sheets.clear();
    frame.DestroyWindow();
  }
  CGXTabBeam& Beam() { return *tabs.GetBeam(); }
  // The middle of a tab in the strip's client area.
  POINT TabPoint(int index) {
    // Left edge of the tab, plus the strip's margin, plus half the tab's width, at half the
    // strip's height.
    return POINT{Beam().GetTabX(index) + Beam().m_nMargin + Beam().GetTab(index).nWidth / 2, Beam().m_nHeight / 2};
  }
  void ClickTab(int index, UINT keys = 0) {
    if (keys == 0) {
      automation::Click(Beam().m_hWnd, TabPoint(index));
    } else {
      // The simulated click is given no key state, so a click with Shift or Ctrl is sent as a
      // button press with the keys in wParam. No button release follows.
      const POINT p = TabPoint(index);
      Beam().SendMessage(WM_LBUTTONDOWN, keys, MAKELPARAM(p.x, p.y));
    }
    automation::PumpUntilIdle();
  }

  CWnd frame;
  CGXTabWnd tabs;
  std::vector<std::unique_ptr<Sheet>> sheets;
};

TEST_F(TabWindow, SheetsGetTabsAndTheFirstShows) {
  ASSERT_EQ(Beam().GetCount(), 3);
  EXPECT_EQ(tabs.GetSheetName(sheets[1].get()), "Camp");
  EXPECT_EQ(sheets[2]->index, 2) << "each sheet is told its number";
  EXPECT_EQ(tabs.GetActiveSheet(), sheets[0].get());
  EXPECT_TRUE(sheets[0]->IsWindowVisible());
  EXPECT_FALSE(sheets[1]->IsWindowVisible());
  EXPECT_EQ(Beam().m_nCurrent, 0);
  // The shared bars sit beside and below the sheet, the strip left of the
  // divider.
  CRect strip;
  Beam().GetWindowRect(&strip);
  tabs.ScreenToClient(&strip);
  // The right edge of a window rectangle is exclusive, so the strip's last pixel column lies on
  // the divider's own x.
  EXPECT_EQ(strip.right, tabs.GetDividerX() + 1);
  ASSERT_NE(tabs.GetDlgItem(CGXTabWnd::kVertScrollId), nullptr);
  ASSERT_NE(tabs.GetDlgItem(CGXTabWnd::kHorzScrollId), nullptr);
}

TEST_F(TabWindow, ClickingATabSwitchesSheetsUnlessASheetRefuses) {
  ClickTab(1);
  EXPECT_EQ(tabs.GetActiveSheet(), sheets[1].get());
  EXPECT_TRUE(sheets[1]->IsWindowVisible());
  EXPECT_FALSE(sheets[0]->IsWindowVisible());
  EXPECT_EQ(Beam().m_nCurrent, 1);

  // One refusal is switched on at a time, so each of the two questions is seen to stop the switch
  // by itself.
  sheets[1]->refuseLeave = TRUE;
  ClickTab(2);
  EXPECT_EQ(tabs.GetActiveSheet(), sheets[1].get()) << "the active sheet may refuse to be left";
  EXPECT_EQ(Beam().m_nCurrent, 1) << "the strip keeps the old current tab";
  sheets[1]->refuseLeave = FALSE;
  sheets[2]->refuseEnter = TRUE;
  ClickTab(2);
  EXPECT_EQ(Beam().m_nCurrent, 1) << "and the new one to be entered";
  sheets[2]->refuseEnter = FALSE;
  ClickTab(2);
  EXPECT_EQ(tabs.GetActiveSheet(), sheets[2].get());
}

TEST_F(TabWindow, DoubleClickRenamesTheCurrentTab) {
  automation::DoubleClick(Beam().m_hWnd, TabPoint(0));
  automation::PumpUntilIdle();
  ASSERT_NE(tabs.GetRenameEdit(), nullptr);
  CString text;
  tabs.GetRenameEdit()->GetWindowText(text);
  // The edit opens with the present name in it.
  EXPECT_EQ(text, "Dues");
  tabs.GetRenameEdit()->SetWindowText("Dues 2026");
  automation::PressKey(VK_RETURN);
  automation::PumpUntilIdle();
  EXPECT_EQ(tabs.GetRenameEdit(), nullptr);
  EXPECT_EQ(tabs.GetSheetName(sheets[0].get()), "Dues 2026");
  // Exactly one notice, carrying the tab's number 0.
  EXPECT_EQ(sheets[0]->renamed, std::vector<int>{0}) << "the sheet hears of its new name";
  const int wide = Beam().GetTab(0).nWidth;
  EXPECT_GT(wide, Beam().GetTab(1).nWidth) << "the tab grows with its name";

  // Esc leaves the name alone; a sheet may refuse renaming altogether.
  automation::DoubleClick(Beam().m_hWnd, TabPoint(0));
  automation::PumpUntilIdle();
  ASSERT_NE(tabs.GetRenameEdit(), nullptr);
  // The text is changed before Esc, so that an unwanted commit would show in the name.
  tabs.GetRenameEdit()->SetWindowText("Other");
  automation::PressKey(VK_ESCAPE);
  automation::PumpUntilIdle();
  EXPECT_EQ(tabs.GetRenameEdit(), nullptr);
  EXPECT_EQ(tabs.GetSheetName(sheets[0].get()), "Dues 2026");
  // Sheet 0 now answers no, and the double click must not even open an edit.
  sheets[0]->allowRename = FALSE;
  automation::DoubleClick(Beam().m_hWnd, TabPoint(0));
  automation::PumpUntilIdle();
  EXPECT_EQ(tabs.GetRenameEdit(), nullptr);
}

TEST_F(TabWindow, StripGolden) {
  // With the middle tab current, the picture shows it with an ordinary tab on either side.
  ClickTab(1);
  frame.Invalidate(TRUE);
  frame.UpdateWindow();
  automation::PumpUntilIdle();
  EXPECT_TRUE(golden::Matches("grid/tab_window.png", [&](const std::string& p) {
    return automation::RenderToPng(frame.m_hWnd, p);
  }));
}

TEST_F(TabWindow, NamesThroughAnySheetWindow) {
  CGXTabWndInterface* names = GXGetTabWndInterface();
  CString name;
  // The name variable serves both ways: with FALSE it receives the sheet's name, with TRUE it
  // supplies a new one.
  ASSERT_TRUE(names->GetSetSheetName(sheets[2].get(), name, FALSE));
  EXPECT_EQ(name, "Uniforms");
  name = "Gear";
  ASSERT_TRUE(names->GetSetSheetName(sheets[2].get(), name, TRUE));
  EXPECT_EQ(tabs.GetSheetName(sheets[2].get()), "Gear");
  // A rename through this interface is announced to the sheet just like one typed into the edit.
  EXPECT_EQ(sheets[2]->renamed, std::vector<int>{2});
  // Any sheet leads to its tab window; the number then picks the tab, so sheet 0 is asked for the
  // name of tab 1.
  EXPECT_EQ(names->GetSheetName(sheets[0].get(), 1), "Camp");
  EXPECT_FALSE(names->GetSetSheetName(&frame, name, FALSE)) << "not a sheet of any tab window";
}

TEST_F(TabWindow, TheDividerStartsHalfWayAndKeepsItsShare) {
  // Half of the 400 pixels set up by the fixture.
  EXPECT_EQ(tabs.GetDividerX(), 200);
  const int c = Beam().ButtonAreaWidth() - 20;  // the share is of the room right of this
  tabs.MoveWindow(0, 0, 600, 200);
  // Only the room right of c is scaled. Were c 50, the divider would move from 200 to 50 + 150 *
  // 600 / 400 = 275. One pixel is allowed for rounding.
  EXPECT_NEAR(tabs.GetDividerX(), c + (200 - c) * 600 / 400, 1);

  // Dragged, it stays right of the strip's buttons and 20 pixels more.
  const int y = 200 - tabs.BottomBarHeight() / 2;
  // A few pixels into the divider, so the press starts a drag.
  const int x = tabs.GetDividerX() + 3;
  tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  // Only 5 pixels right of the buttons, less than the 20 that must remain, so the divider does not
  // move. The drag itself goes on, and the next move is accepted.
  tabs.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(Beam().ButtonAreaWidth() + 5, y));
  EXPECT_EQ(tabs.GetDividerX(), c + (200 - c) * 600 / 400) << "refused";
  tabs.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, y));
  tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(150, y));
  EXPECT_EQ(tabs.GetDividerX(), 150);
  CRect strip;
  Beam().GetWindowRect(&strip);
  tabs.ScreenToClient(&strip);
  // The strip is laid out again with the drag: 150 plus one for the exclusive edge.
  EXPECT_EQ(strip.right, 151);
}

TEST_F(TabWindow, ScrollButtonsMoveTheRowOnlyWhileTabsAreHidden) {
  // Narrow the strip so that not every tab fits.
  for (int i = 0; i < 6; ++i) {
    // Six long names on top of the three short ones make nine tabs, more than the strip can show.
    auto sheet = std::make_unique<Sheet>();
    ASSERT_TRUE(sheet->CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, tabs.m_hWnd, nullptr));
    tabs.InsertSheet(sheet.get(), "A long sheet name");
    sheets.push_back(std::move(sheet));
  }
  // The two buttons lie side by side at the left end: the middle of the first is half a button in,
  // the second one button further. They are asked for by number, 1 for back and 2 for forward.
  const POINT previous{Beam().m_nButtonWidth / 2, Beam().m_nHeight / 2};
  const POINT next{Beam().m_nButtonWidth + Beam().m_nButtonWidth / 2, Beam().m_nHeight / 2};
  EXPECT_FALSE(Beam().IsButtonEnabled(1)) << "the first tab shows";
  ASSERT_TRUE(Beam().IsButtonEnabled(2));
  automation::Click(Beam().m_hWnd, next);
  automation::PumpUntilIdle();
  EXPECT_EQ(Beam().m_nFirstVisible, 1);
  // Ends once the forward button turns grey, which must happen just when the last tab is in view.
  while (Beam().IsButtonEnabled(2)) {
    automation::Click(Beam().m_hWnd, next);
    automation::PumpUntilIdle();
  }
  const int first = Beam().m_nFirstVisible;
  EXPECT_EQ(Beam().GetLastVisibleTab(), Beam().GetCount() - 1);
  // The button is disabled now, and the click must change nothing.
  automation::Click(Beam().m_hWnd, next);
  automation::PumpUntilIdle();
  EXPECT_EQ(Beam().m_nFirstVisible, first) << "no scrolling past the last tab";
  automation::Click(Beam().m_hWnd, previous);
  automation::PumpUntilIdle();
  EXPECT_EQ(Beam().m_nFirstVisible, first - 1);

  // Removing the current tab makes tab 0 current and shows the row's start.
  Beam().SetCurrentTab(Beam().GetCount() - 1);
  Beam().RemoveTab(Beam().GetCount() - 1);
  EXPECT_EQ(Beam().m_nCurrent, 0);
  EXPECT_EQ(Beam().m_nFirstVisible, 0);
}

TEST_F(TabWindow, RemovingTheShownSheetsTabShowsTheNewCurrentTab) {
  // An owned sheet goes with its tab; the window must not reach it after.
  auto* owned = new Sheet;
  // This sheet is deliberately kept out of the fixture's vector: once the flag below is set, the
  // tab deletes it, and a second owner would free it again.
  ASSERT_TRUE(owned->CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, tabs.m_hWnd, nullptr));
  tabs.InsertSheet(owned, "Owned");
  Beam().GetTab(3).bDeleteWnd = TRUE;
  // Numbers start at 0, so tab 3 is the fourth, the one just inserted.
  tabs.SendMessage(GX_TAB_ACTIVATE, 3);
  ASSERT_EQ(tabs.GetActiveSheet(), owned);
  Beam().RemoveTab(3);
  EXPECT_EQ(tabs.GetActiveSheet(), sheets[0].get());
  EXPECT_TRUE(sheets[0]->IsWindowVisible());
  // Resizing makes the window lay out its active sheet, which would reach the freed object if a
  // pointer to it had been kept. The click then switches away from the new active sheet.
  tabs.MoveWindow(0, 0, 420, 200);
  ClickTab(1);
  EXPECT_EQ(tabs.GetActiveSheet(), sheets[1].get());
}

TEST_F(TabWindow, WithOneTabBothArrowsAreGrey) {
  while (Beam().GetCount() > 1) Beam().RemoveTab(Beam().GetCount() - 1);
  EXPECT_FALSE(Beam().IsButtonEnabled(1));
  EXPECT_FALSE(Beam().IsButtonEnabled(2));
  // Two pixels into the second button, which is grey because a single tab leaves nothing to scroll
  // to.
  automation::Click(Beam().m_hWnd, POINT{Beam().m_nButtonWidth + 2, 3});
  automation::PumpUntilIdle();
  EXPECT_EQ(Beam().m_nFirstVisible, 0);
}

// Grids find their shared scroll bars through the registered tab windows;
// a destroyed one leaves the list, so that a later window that happens to
// get its handle is not taken for it.
TEST_F(TabWindow, ADestroyedTabWindowLeavesTheRegisteredWindows) {
  // Kept aside, because the object loses its handle when the window is destroyed.
  const HWND handle = tabs.m_hWnd;
  // A reference to the live list, not a copy, so the second search sees the removal.
  const auto& registered = GXGetAppData()->GetRegisteredWindows();
  EXPECT_NE(std::find(registered.begin(), registered.end(), handle), registered.end());
  tabs.DestroyWindow();
  EXPECT_EQ(std::find(registered.begin(), registered.end(), handle), registered.end());
}

TEST_F(TabWindow, ShiftAndCtrlClicksMarkTabs) {
  ClickTab(1);
  ASSERT_EQ(Beam().m_nCurrent, 1);
  ASSERT_EQ(Beam().m_nFirstVisible, 0);
  // Shift marks the range from the current tab to the clicked one, here tabs 1 and 0, and leaves
  // tab 2 out.
  ClickTab(0, MK_SHIFT);
  EXPECT_TRUE(Beam().GetTab(0).bMarked && Beam().GetTab(1).bMarked);
  EXPECT_FALSE(Beam().GetTab(2).bMarked);
  ClickTab(0);
  EXPECT_EQ(Beam().m_nCurrent, 0);
  EXPECT_TRUE(Beam().GetTab(1).bMarked) << "a plain click on a marked tab keeps the marks";
  // Ctrl toggles a single tab: tab 1 was marked and loses its mark, while tab 0 keeps its own.
  ClickTab(1, MK_CONTROL);
  EXPECT_FALSE(Beam().GetTab(1).bMarked);
  // Tab 1 is unmarked now, so this plain click drops the mark left on tab 0.
  ClickTab(1);
  EXPECT_FALSE(Beam().GetTab(0).bMarked) << "a click on an unmarked tab clears the marks";
}

TEST(TabWindowClass, WindowsOfTheRegisteredClassesGetTheirObjects) {
  automation::ResetWindows();
  const HINSTANCE instance = AfxGetInstanceHandle();
  // The classes must be known to the system before a window can be created by their names.
  ASSERT_TRUE(GXRegisterTabWndClass(instance));
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "Dialog", WS_POPUP | WS_VISIBLE, 0, 0, 300, 120, nullptr, nullptr));
  // Created through the plain window call, without any C++ object supplied here; the class has to
  // provide one by itself.
  HWND tabWnd = ::CreateWindowEx(0, "CGXTabWnd", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 120, frame.m_hWnd, nullptr,
                                 instance, nullptr);
  HWND beamWnd = ::CreateWindowEx(0, "CGXTabBeam", "", WS_CHILD | WS_VISIBLE, 0, 100, 300, 16, frame.m_hWnd,
                                  nullptr, instance, nullptr);
  ASSERT_NE(tabWnd, nullptr);
  ASSERT_NE(beamWnd, nullptr);
  // The permanent map holds only objects really attached to a window, so a temporary wrapper
  // cannot pass this check.
  EXPECT_NE(dynamic_cast<CGXTabWnd*>(CWnd::FromHandlePermanent(tabWnd)), nullptr);
  EXPECT_NE(dynamic_cast<CGXTabBeam*>(CWnd::FromHandlePermanent(beamWnd)), nullptr);

  // A window of the class (as a dialog's control) gets its strip and both
  // bars with its first sheet.
  auto* tabs = dynamic_cast<CGXTabWnd*>(CWnd::FromHandlePermanent(tabWnd));
  ASSERT_NE(tabs, nullptr);
  CWnd sheet;
  ASSERT_TRUE(sheet.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, tabWnd, nullptr));
  tabs->InsertSheet(&sheet, "Header");
  ASSERT_NE(tabs->GetBeam(), nullptr);
  EXPECT_EQ(tabs->GetSheetName(&sheet), "Header");
  EXPECT_TRUE(sheet.IsWindowVisible());
  // The child ids of the strip and the two bars.
  for (UINT id : {0xEA00u, 0xEA10u, 0xEA01u}) EXPECT_NE(::GetDlgItem(tabWnd, static_cast<int>(id)), nullptr) << id;
  // The objects go with their windows.
  ::DestroyWindow(tabWnd);
  ::DestroyWindow(beamWnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(tabWnd), nullptr);
  frame.DestroyWindow();
  // Comes after the windows are gone, since Windows does not unregister a class that still has
  // windows.
  GXUnregisterTabWndClass(instance);
}

TEST_F(TabWindow, TheVisibleSheetIsToldItsSizeAsAFilledFrameAndAfterResizing) {
  char name[32] = {};
  ::GetClassName(tabs.m_hWnd, name, sizeof name);
  EXPECT_STREQ(name, "GxMdiFrame");
  Sheet& sheet = *sheets[0];
  // Drops the sizes recorded during setup, so only those of the coming resize are judged.
  sheet.sizes.clear();
  sheets[1]->sizes.clear();
  tabs.MoveWindow(0, 0, 300, 150);
  automation::PumpUntilIdle();
  CRect placed;
  sheet.GetWindowRect(&placed);
  // Placed one pixel larger each way than its rectangle; told that
  // rectangle less 3 as a filled frame, then its own client size.
  bool maximized = false;
  // The filled-frame message may stand anywhere among those recorded. A window 280 wide would be
  // told 280 - 2 - 3 = 275: two pixels for the extra one on either side, then the 3.
  for (const Sheet::Size& s : sheet.sizes)
    maximized |= s.type == SIZE_MAXIMIZED && s.cx == placed.Width() - 2 - 3 && s.cy == placed.Height() - 2 - 3;
  EXPECT_TRUE(maximized);
  ASSERT_FALSE(sheet.sizes.empty());
  // The plain size must come last, so that the sheet ends up laid out for its real client area.
  EXPECT_EQ(sheet.sizes.back().type, SIZE_RESTORED);
  EXPECT_EQ(sheet.sizes.back().cx, placed.Width());
  EXPECT_TRUE(sheets[1]->sizes.empty()) << "hidden sheets are left alone";
}

// Sheets that are views of a frame become its active view as they show.
TEST(TabWindowViews, TheShownViewBecomesTheFramesActiveView) {
  class SheetView : public CView {
   protected:
    // The base class deletes the view at this point, but these views live in an array on the
    // stack.
    void PostNcDestroy() override {}  // the test owns it
  };
  automation::ResetWindows();
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Book", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200)));
  CGXTabWnd tabs;
  ASSERT_TRUE(tabs.Create(frame, WS_CHILD | WS_VISIBLE | WS_HSCROLL, 1));
  tabs.MoveWindow(0, 0, 400, 200);
  SheetView views[2];
  for (auto& view : views) {
    ASSERT_TRUE(view.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, tabs.m_hWnd, nullptr));
    tabs.InsertSheet(&view, "Sheet");
  }
  tabs.SendMessage(GX_TAB_ACTIVATE, 1);
  EXPECT_EQ(frame->GetActiveView(), &views[1]);
  tabs.SendMessage(GX_TAB_ACTIVATE, 0);
  EXPECT_EQ(frame->GetActiveView(), &views[0]);
  // The frame lets go of the view before the windows are destroyed, so it is not left pointing at
  // one that is gone.
  frame->SetActiveView(nullptr, FALSE);
  tabs.DestroyWindow();
  frame->DestroyWindow();
}

// The corner box between the two bars is a working grip only where it sits
// on the frame's own sizing corner.
TEST(TabWindowCorner, SizeBoxIsAGripOnlyAtTheFramesSizingCorner) {
  automation::ResetWindows();
  auto* frame = new CFrameWnd;  // deletes itself with its window
  // The thick border is what gives this frame a sizing corner at all.
  ASSERT_TRUE(frame->Create(nullptr, "Book", WS_POPUP | WS_THICKFRAME | WS_VISIBLE, CRect(0, 0, 400, 200)));
  CRect client;
  frame->GetClientRect(&client);
  CGXTabWnd tabs;
  ASSERT_TRUE(tabs.Create(frame, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 1));
  CWnd* box = tabs.GetDlgItem(CGXTabWnd::kSizeBoxId);
  ASSERT_NE(box, nullptr);
  struct Case {
    int width;
    bool grip;
  } cases[] = {{client.Width(), true}, {client.Width() - 30, false}};
  // At full width the box lies on the frame's corner. 30 pixels narrower it lies inside the frame,
  // and must be visible but disabled and without the grip style.
  for (const Case& c : cases) {
    tabs.MoveWindow(0, 0, c.width, client.Height());
    automation::PumpUntilIdle();
    SCOPED_TRACE(c.width);
    EXPECT_TRUE(box->IsWindowVisible());
    EXPECT_EQ(box->IsWindowEnabled() != FALSE, c.grip);
    EXPECT_EQ((box->GetStyle() & SBS_SIZEGRIP) != 0, c.grip);
    CRect boxRect, tabsRect;
    box->GetWindowRect(&boxRect);
    tabs.GetWindowRect(&tabsRect);
    // The box may reach past the window's edge, so this is no test for equality.
    EXPECT_GE(boxRect.right, tabsRect.right) << "in the bottom-right corner";
    EXPECT_GE(boxRect.bottom, tabsRect.bottom);
    CRect inside;
    box->GetClientRect(&inside);
    // A spot 4 pixels in from the corner lies on the grip's dark lines when there is a grip, and
    // on the plain face colour otherwise.
    EXPECT_EQ(automation::PixelAt(box->m_hWnd, inside.right - 4, inside.bottom - 4),
              ::GetSysColor(c.grip ? COLOR_BTNSHADOW : COLOR_BTNFACE));
  }
  CGXTabWnd oneBar;
  ASSERT_TRUE(oneBar.Create(frame, WS_CHILD | WS_VISIBLE | WS_HSCROLL, 2));
  oneBar.MoveWindow(0, 0, client.Width(), client.Height());
  CWnd* hidden = oneBar.GetDlgItem(CGXTabWnd::kSizeBoxId);
  // Both outcomes are fine with a single bar: the box was not created, or it exists but is hidden.
  EXPECT_TRUE(hidden == nullptr || !hidden->IsWindowVisible()) << "no corner with one bar";
  oneBar.DestroyWindow();
  tabs.DestroyWindow();
  frame->DestroyWindow();
}

// A bordered tab window draws a sunken frame on its parent just around
// itself: dark at the top left, light at the bottom right.
TEST_F(TabWindow, BorderIsASunkenFrameOnTheParent) {
  struct Case {
    BOOL flag;
    DWORD exStyle;
    bool framed;
  } cases[] = {{FALSE, 0, false}, {TRUE, 0, true}, {FALSE, WS_EX_CLIENTEDGE, true}};
  const COLORREF background = RGB(1, 2, 3);
  for (const Case& c : cases) {
    // Either the flag or the client edge style is enough to get the frame; the cases try neither,
    // then each one alone.
    tabs.m_bFrameBorder = c.flag;
    // The style is first removed and then added as the case says, so nothing carries over from the
    // case before.
    tabs.ModifyStyleEx(WS_EX_CLIENTEDGE, c.exStyle);
    tabs.MoveWindow(20, 20, 300, 120);
    CDC* dc = frame.GetDC();
    // Paints the parent in a colour of its own before the border is drawn; wherever no frame
    // appears, exactly this colour must be left.
    dc->FillSolidRect(0, 0, 400, 200, background);
    frame.ReleaseDC(dc);
    // A wParam of 1 asks for the whole non-client area to be painted.
    tabs.SendMessage(WM_NCPAINT, 1, 0);
    SCOPED_TRACE(static_cast<int>(c.exStyle) + c.flag);
    CRect r;
    tabs.GetWindowRect(&r);
    frame.ScreenToClient(&r);
    // Both probes look at the second pixel outside the window. Right and bottom are exclusive, so
    // there it is + 1, against - 2 at the top left.
    EXPECT_EQ(automation::PixelAt(frame.m_hWnd, r.left - 2, r.top - 2), c.framed ? ::GetSysColor(COLOR_BTNSHADOW) : background);
    EXPECT_EQ(automation::PixelAt(frame.m_hWnd, r.right + 1, r.bottom + 1),
              c.framed ? ::GetSysColor(COLOR_BTNHIGHLIGHT) : background);
  }
}

// Bringing a view's sheet to the front names its document in the frame's
// title.
TEST(TabWindowViews, TheMainWindowsTitleFollowsTheShownView) {
  class SheetView : public CView {
   protected:
    void PostNcDestroy() override {}  // the test owns it
  };
  automation::ResetWindows();
  auto* frame = new CFrameWnd;  // deletes itself with its window
  // FWS_ADDTOTITLE makes the frame put the document's title into its own, which the checks rely
  // on.
  ASSERT_TRUE(frame->Create(nullptr, "Book", WS_POPUP | WS_VISIBLE | FWS_ADDTOTITLE, CRect(0, 0, 400, 200)));
  CGXTabWnd tabs;
  ASSERT_TRUE(tabs.Create(frame, WS_CHILD | WS_VISIBLE | WS_HSCROLL, 1));
  tabs.MoveWindow(0, 0, 400, 200);
  CDocument* docs[2] = {new CDocument, new CDocument};  // each goes with its last view
  docs[0]->SetTitle("Dues");
  docs[1]->SetTitle("Camp");
  SheetView views[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(views[i].CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, tabs.m_hWnd, nullptr));
    // The view gets its document before it is inserted, so a title is at hand as soon as the view
    // is activated.
    docs[i]->AddView(&views[i]);
    tabs.InsertSheet(&views[i], "Sheet");
  }
  CString title;
  tabs.SendMessage(GX_TAB_ACTIVATE, 1);
  frame->GetWindowText(title);
  // Only the presence of the name is checked, as the frame's title also holds other text.
  EXPECT_NE(title.Find("Camp"), -1) << title.GetString();
  tabs.SendMessage(GX_TAB_ACTIVATE, 0);
  frame->GetWindowText(title);
  EXPECT_NE(title.Find("Dues"), -1) << title.GetString();
  frame->SetActiveView(nullptr, FALSE);
  tabs.DestroyWindow();
  // Taking away its only view also deletes the document, so the pointers must not be used after
  // this loop.
  for (int i = 0; i < 2; ++i) docs[i]->RemoveView(&views[i]);
  frame->DestroyWindow();
}

}  // namespace
