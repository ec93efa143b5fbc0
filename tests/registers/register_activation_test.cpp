// Which window has the keys after a dropped list or a box over the register
// closes: the register, never the main window under it or a pop-up no
// longer shown. A box raised while a cell's list has the keyboard (a save
// refused or questioned as the list closes) belongs to the register; the
// keys typed after it go into the register's cell.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/AppTestUtil.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/QuestionDlg.h"
#include "grid/cells/GXComboBox.h"
#include "platform/dialogs/MessageBoxDlg.h"
#include "platform/testing/Automation.h"
#include "platform/window/Window.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/Fixture.h"

namespace {

CTransGrid* GridOf(HWND dlg) {
  return dynamic_cast<CTransGrid*>(CWnd::FromHandlePermanent(GetDlgItem(dlg, IDC_TRG_GRID)));
}

// The text of the current cell's edit window.
std::string Shown(CTransGrid* grid) {
  CString text;
  if (CGXControl* control = grid->GetCurrentCellControl()) control->GetValue(text);
  return std::string(text);
}

// The boxes as windows on the screen, owned as the program's presenter owns
// them: by the active window, whatever it is.
class WindowBoxes : public MessagePresenter {
 public:
  int Show(const char* text, const char* caption, UINT type) override {
    return msgbox::Run(GetActiveWindow(), text, caption, type);
  }
};

class RegisterActivationTest : public ScreenTest {
 protected:
  void TearDown() override {
    SetMessagePresenter(nullptr);
    SetQuestionPresenter(nullptr);
    ScreenTest::TearDown();
  }
  // Runs the register of 101 over a main window its modal run disables,
  // with a fresh row inserted and its first cells typed.
  void RunWithTypedRow(std::function<void(HWND, CTransGrid*, ROWCOL)> script) {
    const HWND main = CreateWindowEx(0, "Static", "Kestrova", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                     nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    SetActiveWindow(main);
    automation::OnDialog("Account Register", [&](HWND h) {
      ClickOn(h, IDC_TRG_INSERT);
      CTransGrid* grid = GridOf(h);
      ROWCOL row = 0, col = 0;
      grid->GetCurrentCell(row, col);
      grid->SetFocus();
      automation::PumpUntilIdle();
      automation::TypeText("\tLantern\t5.00\t\t\t520");
      automation::PumpUntilIdle();
      script(h, grid, row);
    }, IDABORT);
    CTransGDlg dlg;
    dlg.m_account = fixture::FiscalYear::Account(101);
    dlg.DoModal();
    DestroyWindow(main);
  }
  fixture::FiscalYear fy;
  WindowBoxes boxes_;
  DialogQuestionPresenter questions_;
};

// The register holds the keys: it is the active window and the focus is
// inside it.
::testing::AssertionResult HasTheKeys(HWND h) {
  const HWND active = GetActiveWindow(), focus = GetFocus();
  if (active != h) return ::testing::AssertionFailure() << "another window is active";
  if (focus != h && !IsChild(h, focus)) return ::testing::AssertionFailure() << "the focus left the register";
  return ::testing::AssertionSuccess();
}

// A box opened while a cell's dropped list has the keyboard, answered with
// Enter: it is owned by the register, which has the keys again once it
// closes; the list then closes with Enter or Escape, and the keys typed
// after go into the cell.
TEST_F(RegisterActivationTest, ABoxOverADroppedListGivesTheKeysBackToTheRegister) {
  const struct Case {
    const char* name;
    ROWCOL col;
    const char* caption;  // the box's
    std::function<void()> box;
    const char* typed;  // into the cell after
  } kCases[] = {
      {"message over Suppt", kColSupport, "Error", [] { DispMessage("Support account required", MSG_ERROR); },
       "520"},
      {"question over Suppt", kColSupport, "Question", [] { AskSaveChanges("Do you wish to save your changes"); },
       "620"},
      {"message over Description", kColDescription, "Error", [] { DispMessage("Description required", MSG_ERROR); },
       "Lamp oil"},
      {"question over Description", kColDescription, "Question",
       [] { AskSaveChanges("Do you wish to save your changes"); }, "Wicks"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RunWithTypedRow([&](HWND h, CTransGrid* grid, ROWCOL row) {
      const DroppedCellList dropped = DropCellList(grid, row, c.col);
      ASSERT_NE(dropped.list, nullptr);
      ASSERT_EQ(GetActiveWindow(), dropped.popup) << "the list has the keyboard";
      HWND boxOwner = nullptr;
      automation::OnDialog(c.caption, [&](HWND box) {
        boxOwner = GetWindow(box, GW_OWNER);
        automation::PressKey(VK_RETURN);
        automation::PumpUntilIdle();
      }, IDOK);
      SetMessagePresenter(&boxes_);
      SetQuestionPresenter(&questions_);
      c.box();
      SetMessagePresenter(nullptr);
      SetQuestionPresenter(nullptr);
      automation::PumpUntilIdle();
      EXPECT_EQ(boxOwner, h) << "the box belongs to the register";
      EXPECT_TRUE(HasTheKeys(h)) << "after the box";
      automation::PressKey(VK_HOME);
      automation::PressKey(VK_END, true);
      automation::TypeText(c.typed);
      automation::PumpUntilIdle();
      EXPECT_TRUE(HasTheKeys(h)) << "after typing";
      EXPECT_EQ(typing::CurrentRowOf(grid), row);
      EXPECT_EQ(Shown(grid), c.typed);
    });
  }
}

}  // namespace
