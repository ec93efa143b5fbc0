// The fill combo's type-ahead completion and adding the typed text.
#include <gtest/gtest.h>

#include <string>

#include "common/FillCombo.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DlgTemplate.h"
#include "platform/host/Keys.h"
#include "platform/testing/Automation.h"

namespace {

// Runs a fill combo inside a real dialog built from this small template and drives it by simulated
// keys, reading back its text and selection. The fixture attaches the combo to control 101 and
// fills it with two entries before a test types or adds text. Window state is global, so it is
// reset before and after each test.
const char kTemplate[] =
    "dialog 7905\n"
    "  caption \"Fill\"\n"
    "  rect 0 0 160 80\n"
    "  style WS_POPUP | WS_CAPTION | WS_VISIBLE\n"
    "  control ComboBox 101 \"\" 10 10 100 60 CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP\n"
    "end\n";

class FillCombo : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    std::string error;
    ASSERT_TRUE(AddDialogTemplates(kTemplate, "fill.dlg", &error)) << error;
    ASSERT_TRUE(dlg.Create(7905));
    ASSERT_EQ(combo.SubclassDlgItem(101, &dlg), 1);
    // The template asks for no CBS_SORT, yet the combo must have it once attached; the orders
    // expected below rest on it.
    EXPECT_EQ(combo.GetStyle() & (CBS_DROPDOWN | CBS_SORT), static_cast<DWORD>(CBS_DROPDOWN | CBS_SORT));
    combo.AddString("Tent");
    combo.AddString("Tarp");
    combo.SetFocus();
    automation::PumpUntilIdle();
  }
  void TearDown() override { automation::ResetWindows(); }

  std::string Text() {
    CString t;
    combo.GetWindowText(t);
    return static_cast<LPCTSTR>(t);
  }
  std::pair<int, int> Selection() {
    // The message packs both ends in one value: the start in the low word, the end, one past the
    // last selected character, in the high word.
    const DWORD sel = static_cast<DWORD>(combo.SendMessage(CB_GETEDITSEL));
    return {LOWORD(sel), HIWORD(sel)};
  }
  void Type(const std::string& keys) {
    automation::TypeText(keys);
    automation::PumpUntilIdle();
  }

  CDialog dlg;
  CFillCombo combo;
};

}  // namespace

// A text that begins an entry becomes the entry, its rest selected; what
// is typed past it stays as typed, and BackSpace completes nothing.
TEST_F(FillCombo, TypeAheadCompletesAndBackspaceDoesNot) {
  // Tent was added first, but Tarp sorts before it and so is the one completed.
  Type("t");
  EXPECT_EQ(Text(), "Tarp");
  EXPECT_EQ(Selection(), std::make_pair(1, 4));
  // The key replaces the selected "arp", leaving "tE", which matches Tent whatever the case and
  // takes the entry's own letters.
  Type("E");
  EXPECT_EQ(Text(), "Tent");
  EXPECT_EQ(Selection(), std::make_pair(2, 4));
  // Only the selected "nt" goes. "Te" still begins Tent, so completing here would undo the
  // deletion.
  Type("\b");
  EXPECT_EQ(Text(), "Te");
  Type("x");
  EXPECT_EQ(Text(), "Tex");
}

TEST_F(FillCombo, AddCurrentTextAddsOnlyWhatNoEntryBeginsWith) {
  // "Ten" begins Tent, so the count stays at two.
  combo.SetWindowText("Ten");
  combo.AddCurrentText();
  EXPECT_EQ(combo.GetCount(), 2);
  combo.SetWindowText("Stove");
  combo.AddCurrentText();
  ASSERT_EQ(combo.GetCount(), 3);
  CString first;
  combo.GetLBText(0, first);
  EXPECT_EQ(first, "Stove");  // the list is sorted
}
