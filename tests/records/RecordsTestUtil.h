// Helpers of the record dialogs' tests: a modal dialog run with a script,
// a control's state, and the fixture year with its settings file.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/AppTestUtil.h"
#include "common/Settings.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/propsheet/PropSheetDefs.h"
#include "platform/testing/Automation.h"
#include "platform/window/CommCtrlDefs.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Window.h"

// Runs `run` (which makes and runs the dialog) while `script` drives the
// window whose caption contains `caption`; the loop ends with IDABORT when
// the script left the dialog open.
inline void Drive(const std::string& caption, std::function<void(HWND)> script, const std::function<void()>& run) {
  automation::OnDialog(caption, std::move(script), IDABORT);
  run();
}

// The fixture of the dialog tests: no window is left from an earlier test,
// and every expected message box or dialog was met.
class RecordDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { automation::ResetWindows(); }
  void TearDown() override {
    for (const std::string& p : automation::PendingExpectations()) ADD_FAILURE() << "pending: " << p;
    automation::ResetWindows();
  }
};

// Runs the record dialog `Dlg` at key position `*pos` (adding when `adding`)
// while `script` drives the window captioned `caption`; `prepare` sets the
// dialog's own members before the load. The dialog's end code.
template <class Dlg>
int RunRecordDlg(const std::string& caption, int* pos, bool adding, std::function<void(HWND)> script,
                 const std::function<void(Dlg&)>& prepare = nullptr) {
  int result = 0;
  Drive(caption, std::move(script), [&] {
    Dlg dlg;
    dlg.m_bNew = adding;
    if (prepare) prepare(dlg);
    dlg.m_pPos = pos;
    ASSERT_EQ(dlg.LoadRecord(1), 1);
    result = static_cast<int>(dlg.DoModal());
  });
  return result;
}

// A click on the button or box `id` of `dlg` as the mouse gives it, and the
// input handled: a control that is hidden or disabled takes no click.
inline void Click(HWND dlg, int id) {
  EXPECT_TRUE(automation::ClickControl(dlg, id)) << "control " << id << " is not on view";
  automation::PumpUntilIdle();
}

// A click on row `row` of the list box `id`, as the mouse gives it.
inline void ClickRow(HWND dlg, int id, int row) {
  HWND list = GetDlgItem(dlg, id);
  RECT item{}, client{};
  ASSERT_NE(SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)), LB_ERR);
  GetClientRect(list, &client);
  const POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ASSERT_TRUE(PtInRect(&client, at)) << "row " << row << " is scrolled out of view";
  automation::Click(list, at);
  automation::PumpUntilIdle();
}

// A click on row `row` of a list view, as the mouse gives it.
inline void ClickListViewRow(HWND list, int row) {
  RECT item{}, client{};
  item.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
  GetClientRect(list, &client);
  const POINT at{item.left + 4, (item.top + item.bottom) / 2};
  ASSERT_TRUE(PtInRect(&client, at)) << "row " << row << " is scrolled out of view";
  automation::Click(list, at);
  automation::PumpUntilIdle();
}

// A control anywhere below `root` (a sheet's pages are its children).
inline HWND FindBelow(HWND root, int id) {
  for (HWND c = GetWindow(root, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(c) == id) return c;
    if (HWND inner = FindBelow(c, id)) return inner;
  }
  return nullptr;
}

// A click on the sheet's tab `index`, as a person turns to a page.
inline void ClickTab(HWND sheet, int index) {
  HWND tabs = GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
  RECT r{};
  ASSERT_TRUE(SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
  automation::Click(tabs, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  automation::PumpUntilIdle();
}

// The statement's ending balance a balancing of account `number` keeps.
inline std::string BalancingEnding(int number) {
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "BALAN");
  char item[16], text[64] = "";
  std::snprintf(item, sizeof item, "%d", number);
  GetSettingString(s, 'B', item, "", "%s", text);
  if (s) CloseSettingsSection(s);
  return text;
}

inline bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }
inline bool Visible(HWND dlg, int id) { return IsWindowVisible(GetDlgItem(dlg, id)) != 0; }

inline std::string Caption(HWND h) {
  char text[256] = "";
  GetWindowText(h, text, sizeof text);
  return text;
}

// Moves the focus to a control and away again (to `next`), as Tab would.
inline void FocusThrough(HWND dlg, int id, int next) {
  SetFocus(GetDlgItem(dlg, id));
  automation::PumpUntilIdle();
  SetFocus(GetDlgItem(dlg, next));
  automation::PumpUntilIdle();
}
