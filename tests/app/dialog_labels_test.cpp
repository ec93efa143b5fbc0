// The labels of check boxes and radio buttons in the program's dialogs are
// not cut: each text fits the part of its control beside the glyph, on the
// lines the control has room for. Controls inside a group box keep clear of
// its frame, and a balance display holds the widest balance on one line.
#include <gtest/gtest.h>

#include <string>

#include "common/Money.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DlgTemplate.h"
#include "platform/framework/WindowDc.h"
#include "platform/testing/Automation.h"
#include "platform/window/CtlDefs.h"
#include "res/resource.h"

TEST(DialogLabels, CheckAndRadioTextsFitBesideTheirGlyphs) {
  for (UINT dialog : {IDD_SUBUNIT, IDD_ROLLOVER, IDD_RPT9, IDD_RPT17, IDD_RPT20, IDD_RPT29, IDD_TRANSFER}) {
    automation::ResetWindows();
    CDialog d(dialog);
    ASSERT_TRUE(d.Create(dialog)) << dialog;
    for (HWND c = ::GetWindow(d.m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      char cls[32] = "";
      ::GetClassName(c, cls, sizeof cls);
      const LONG style = ::GetWindowLong(c, GWL_STYLE);
      const LONG type = style & BS_TYPEMASK;
      if (std::string(cls) != "Button" || (type != BS_CHECKBOX && type != BS_AUTOCHECKBOX &&
                                           type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON))
        continue;
      char text[256] = "";
      ::GetWindowText(c, text, sizeof text);
      std::string shown;
      for (const char* p = text; *p; ++p)
        if (*p != '&') shown += *p;
      RECT client;
      ::GetClientRect(c, &client);
      const int room = client.right - 13 - 4;  // the glyph and the gap beside it
      CClientDC dc(CWnd::FromHandle(c));
      CFont* old = dc.SelectObject(CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(c, WM_GETFONT, 0, 0))));
      RECT need{0, 0, room, 0};
      dc.DrawText(shown.c_str(), static_cast<int>(shown.size()), &need,
                  DT_CALCRECT | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE));
      dc.SelectObject(old);
      EXPECT_LE(need.right, room) << "\"" << shown << "\" in dialog " << dialog;
      EXPECT_LE(need.bottom, client.bottom) << "\"" << shown << "\" in dialog " << dialog;
    }
    d.DestroyWindow();
  }
}

namespace {

RECT ChildRect(HWND dialog, HWND c) {
  RECT r;
  ::GetWindowRect(c, &r);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool IsGroupBox(HWND c) {
  char cls[32] = "";
  ::GetClassName(c, cls, sizeof cls);
  return std::string(cls) == "Button" && (::GetWindowLong(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

}  // namespace

TEST(DialogLabels, ControlsInAGroupKeepClearOfItsFrame) {
  for (UINT dialog : {IDD_RPT8, IDD_RPT9, IDD_RPT17, IDD_RPT20, IDD_RPT29, IDD_TRANSFER}) {
    automation::ResetWindows();
    CDialog d(dialog);
    ASSERT_TRUE(d.Create(dialog)) << dialog;
    for (HWND g = ::GetWindow(d.m_hWnd, GW_CHILD); g; g = ::GetWindow(g, GW_HWNDNEXT)) {
      if (!IsGroupBox(g)) continue;
      const RECT group = ChildRect(d.m_hWnd, g);
      for (HWND c = ::GetWindow(d.m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (c == g || IsGroupBox(c)) continue;
        const RECT r = ChildRect(d.m_hWnd, c);
        const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        if (!::PtInRect(&group, middle)) continue;
        // The frame is drawn inside the group's rectangle, its right line
        // two pixels in: a control needs air to both sides of it.
        EXPECT_GE(r.left - group.left, 4) << "control " << ::GetDlgCtrlID(c) << " in dialog " << dialog;
        EXPECT_GE(group.right - r.right, 8) << "control " << ::GetDlgCtrlID(c) << " in dialog " << dialog;
        EXPECT_GE(group.bottom - r.bottom, 3) << "control " << ::GetDlgCtrlID(c) << " in dialog " << dialog;
      }
    }
    d.DestroyWindow();
  }
}

TEST(DialogLabels, TheWidestBalanceFitsTheCurrentDisplaysOnOneLine) {
  // A balance is a signed 32-bit count of cents; the Current displays show
  // it with a blank after the dollar sign.
  const CString widest = FormatDollars(-2147483647L, 1);
  const struct {
    UINT dialog;
    int control;
  } displays[] = {{IDD_SCOUT, IDC_MEM_CURRENT}, {IDD_ADULT, IDC_MEM_CURRENT}, {IDD_SUBUNIT, IDC_SUB_CURRENT}};
  for (const auto& display : displays) {
    automation::ResetWindows();
    CDialog d(display.dialog);
    ASSERT_TRUE(d.Create(display.dialog)) << display.dialog;
    HWND c = ::GetDlgItem(d.m_hWnd, display.control);
    ASSERT_NE(c, nullptr) << display.dialog;
    RECT client;
    ::GetClientRect(c, &client);
    CClientDC dc(CWnd::FromHandle(c));
    CFont* old = dc.SelectObject(CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(c, WM_GETFONT, 0, 0))));
    RECT need{0, 0, 0, 0};
    dc.DrawText(widest, widest.GetLength(), &need, DT_CALCRECT | DT_SINGLELINE);
    dc.SelectObject(old);
    EXPECT_LE(need.right, client.right) << widest << " in dialog " << display.dialog;
    EXPECT_LE(need.bottom, client.bottom) << widest << " in dialog " << display.dialog;
    d.DestroyWindow();
  }
}
