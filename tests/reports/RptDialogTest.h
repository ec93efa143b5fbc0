// The parameter dialogs' tests: the fixture year with its settings file, a
// launcher run while a script drives its dialog, and the remembered keys
// read back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "common/Settings.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/dialogs/DlgManager.h"
#include "platform/host/Keys.h"
#include "platform/testing/Automation.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "reports/RptContext.h"
#include "reports/RptDates.h"
#include "reports/RptSelection.h"
#include "store/Fixture.h"

class RptDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    RptDates.ResetToDefaults();
    ctx_.reportId = 0;
    ctx_.lineWidth = kRptPortraitWidth;
  }
  void TearDown() override {
    for (const std::string& p : automation::PendingExpectations()) ADD_FAILURE() << "pending: " << p;
    automation::ResetWindows();
  }

  // Runs `launcher` for report `id` while `script` drives the dialog
  // captioned `caption` (the loop ends with IDABORT when the script left it
  // open); the launcher's result.
  template <class Launcher>
  int Run(int id, const std::string& caption, std::function<void(HWND)> script, Launcher launcher) {
    ctx_.reportId = id;
    ctx_.lineWidth = kRptPortraitWidth;
    automation::OnDialog(caption, std::move(script), IDABORT);
    return launcher(&ctx_);
  }

  // A remembered value of section "RPT<section>" ("" when missing).
  static std::string Key(const char* section, char key, const char* item = nullptr) {
    SettingsSection* s = OpenSettingsSection(SettingsFileName, section);
    char text[300] = "";
    GetSettingString(s, key, item, "", "%s", text);
    CloseSettingsSection(s);
    return text;
  }
  static void PutKey(const char* section, char key, const char* value, const char* item = nullptr) {
    SettingsSection* s = OpenSettingsSection(SettingsFileName, section);
    PutSettingString(s, key, item, value);
    CloseSettingsSection(s);
  }

  static bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
  // A click on a button or box, as the mouse gives it: a control that is
  // hidden or disabled takes no click.
  static void Click(HWND dlg, int id) {
    EXPECT_TRUE(automation::ClickControl(dlg, id)) << "control " << id << " is not on view";
    automation::PumpUntilIdle();
  }
  static void Check(HWND dlg, int id, bool on) {
    if (Checked(dlg, id) != on) Click(dlg, id);
  }
  static bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }
  // The entries of a list box, and which are selected.
  static std::vector<std::string> Entries(HWND dlg, int id) {
    std::vector<std::string> out;
    HWND list = GetDlgItem(dlg, id);
    const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[128] = "";
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.emplace_back(text);
    }
    return out;
  }
  static std::vector<std::string> Selected(HWND dlg, int id) {
    std::vector<std::string> out;
    HWND list = GetDlgItem(dlg, id);
    const std::vector<std::string> all = Entries(dlg, id);
    for (size_t i = 0; i < all.size(); ++i)
      if (SendMessage(list, LB_GETSEL, i, 0) > 0) out.push_back(all[i]);
    return out;
  }
  // A click on row `row` of a list box, with Ctrl held when `ctrl`; the
  // wheel brings a row out of view into it first.
  static void ClickRow(HWND dlg, int id, int row, bool ctrl = false) {
    HWND list = GetDlgItem(dlg, id);
    RECT item{}, view{};
    GetClientRect(list, &view);
    POINT at{};
    for (int turns = 0;; ++turns) {
      ASSERT_NE(SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)), LB_ERR);
      at = POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
      if (PtInRect(&view, at)) break;
      ASSERT_LT(turns, 50) << "row " << row << " stays out of view";
      automation::Wheel(list, POINT{view.right / 2, view.bottom / 2}, at.y < 0 ? 120 : -120);
      automation::PumpUntilIdle();
    }
    if (ctrl) automation::KeyDown(VK_CONTROL);
    automation::Click(list, at);
    if (ctrl) automation::KeyUp(VK_CONTROL);
    automation::PumpUntilIdle();
  }
  // The entries `which` chosen in a list of several choices as a person
  // chooses them: a click on the first, Ctrl and a click on each other;
  // for none, Ctrl and a click on each chosen one.
  static void Select(HWND dlg, int id, const std::vector<std::string>& which) {
    const std::vector<std::string> all = Entries(dlg, id);
    if (which.empty()) {
      for (size_t i = 0; i < all.size(); ++i)
        if (SendDlgItemMessage(dlg, id, LB_GETSEL, i, 0) > 0) ClickRow(dlg, id, static_cast<int>(i), true);
      return;
    }
    bool first = true;
    for (size_t i = 0; i < all.size(); ++i)
      for (const std::string& w : which)
        if (all[i] == w) {
          ClickRow(dlg, id, static_cast<int>(i), !first);
          first = false;
        }
  }
  // Moves the focus into a control and out again (to `next`), as Tab would.
  static void FocusThrough(HWND dlg, int id, int next) {
    SetFocus(GetDlgItem(dlg, id));
    automation::PumpUntilIdle();
    SetFocus(GetDlgItem(dlg, next));
    automation::PumpUntilIdle();
  }
  static RECT WindowSize(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return r;
  }

  fixture::FiscalYear fy;
  RptContext ctx_;
};
