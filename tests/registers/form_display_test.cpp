// The transaction form shown through the SDL2 host on an X server of the
// test's own (skipped where there is no Xvfb or xdotool), typed into as a
// treasurer types a whole entry: Tab walks the entry fields in the form's
// order, and the figures land in the fields they were typed for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Window.h"
#include "registers/TransDlg.h"
#include "common/Settings.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/Xfer.h"
#include "support/SdlDisplay.h"
#include "support/XServerTest.h"

namespace {

using sdl_display::PumpFor;

class FormDisplayKeys : public sdl_display::XServerTest<true> {};

std::string Text(HWND dialog, int id) {
  char text[64] = "";
  ::GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// The description typed is one whose type and support account were
// remembered at an earlier posting: they come in as the focus leaves it.
TEST_F(FormDisplayKeys, TabWalksTheEntryFieldsAndTheFiguresLandWhereTheyWereTyped) {
  fixture::FiscalYear fy;
  ResetXferDefaults();
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "TRANS");
  PutSettingString(s, 'B', "Dues", "Deposit");
  PutSettingString(s, 'C', "Dues", "520 /");
  CloseSettingsSection(s);
  CTransDlg dialog;
  dialog.m_account = fixture::FiscalYear::Account(101);
  ASSERT_TRUE(dialog.Create(IDD_TRANSFORM));
  dialog.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  dialog.ShowWindow(SW_SHOW);
  PumpFor(300);
  ::SetFocus(::GetDlgItem(dialog.m_hWnd, IDC_TRN_NUMBER));
  PumpFor(200);
  const auto focused = [&] {
    HWND focus = ::GetFocus();
    // The description's edit is a child of its combo box.
    if (focus != nullptr && ::GetParent(focus) != dialog.m_hWnd) focus = ::GetParent(focus);
    return ::GetDlgCtrlID(focus);
  };
  // Num, Date, Month, Description, Type, Amount, Clear: one field a Tab, the
  // keys at full speed.
  const struct {
    const char* typed;  // xdotool's words for the keys before the Tab
    int next;           // the field the Tab reaches
  } steps[] = {
      {"1 0 0 1", IDC_TRN_DATE},  {"", IDC_TRN_MONTH},  {"", IDC_TRN_DESCR},
      {"D u e s", IDC_TRN_TYPE}, {"", IDC_TRN_AMOUNT}, {"1 2 period 5 0", IDC_TRN_CLEAR},
  };
  std::vector<int> reached, expected;
  for (const auto& step : steps) {
    std::vector<std::string> args{xdo, "key", "--delay", "0"};
    for (std::string keys = step.typed; !keys.empty();) {
      const std::size_t space = keys.find(' ');
      args.push_back(keys.substr(0, space));
      keys = space == std::string::npos ? "" : keys.substr(space + 1);
    }
    args.push_back("Tab");
    ASSERT_EQ(xdotool::RunWhilePumping(args), 0);
    PumpFor(200);
    reached.push_back(focused());
    expected.push_back(step.next);
  }
  EXPECT_EQ(reached, expected);
  EXPECT_EQ(Text(dialog.m_hWnd, IDC_TRN_NUMBER), "1001");
  EXPECT_EQ(Text(dialog.m_hWnd, IDC_TRN_DESCR), "Dues");
  EXPECT_EQ(Text(dialog.m_hWnd, IDC_TRN_AMOUNT), "$ 12.50");
  EXPECT_EQ(Text(dialog.m_hWnd, IDC_TRN_SUPPORT).rfind("520 /", 0), 0u) << Text(dialog.m_hWnd, IDC_TRN_SUPPORT);
  dialog.DestroyWindow();
}

}  // namespace
