// Every field that completes what the treasurer types from its list, held
// to one table: the grid's description cell and the form's description
// (the payees of the register), the grid's support cell and the form's
// support field (the accounts). A text that begins an entry becomes the
// whole entry, in the entry's case, the rest selected for the next key;
// what is typed past it stays as typed. And a payee typed in another case
// than it was saved in brings in what it remembers, in the grid and in the
// form.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "common/Settings.h"
#include "grid/cells/GXControl.h"
#include "platform/testing/Automation.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "res/resource.h"
#include "store/Fixture.h"

namespace {

using typing::GridOf;

// The text a field shows and its selection, start to end.
struct Shown {
  std::string text;
  int start = 0, end = 0;
};

// The grid's current cell as its editor shows it.
Shown CellShown(CTransGrid* grid) {
  Shown shown;
  auto* editor = dynamic_cast<CGXEditControl*>(grid->GetCurrentCellControl());
  if (editor == nullptr) return shown;
  CString text;
  editor->GetValue(text);
  shown.text = static_cast<LPCTSTR>(text);
  editor->GetSel(shown.start, shown.end);
  return shown;
}

// A dialog's editable list `id` as its edit shows it.
Shown FieldShown(HWND dlg, int id) {
  const DWORD sel = static_cast<DWORD>(SendDlgItemMessage(dlg, id, CB_GETEDITSEL, 0, 0));
  return {FieldText(dlg, id), LOWORD(sel), HIWORD(sel)};
}

// Takes away what the field being typed into holds, so that leaving it
// chooses nothing.
void EmptyTheField() {
  automation::PressKey(VK_HOME);
  automation::PressKey(VK_END, true);
  automation::PressKey(VK_DELETE);
  automation::PumpUntilIdle();
}

// `keys` typed into a fresh row's cell `col` of register 101.
Shown TypedInGrid(ROWCOL col, const std::string& keys) {
  Shown shown;
  typing::RunGridOn(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    TypeIntoCell(grid, typing::CurrentRowOf(grid), col, keys);
    shown = CellShown(grid);
    EmptyTheField();
    automation::AlwaysAnswer("", "Do you wish to save your changes", ANSWER_NO);
  });
  automation::ClearResponder();
  return shown;
}

// `keys` typed into the form's field `id` on register 101.
Shown TypedInForm(int id, const std::string& keys) {
  Shown shown;
  typing::RunFormOn(101, [&](HWND h) {
    TypeIntoField(h, id, keys);
    shown = FieldShown(h, id);
    EmptyTheField();
    automation::AlwaysAnswer("", "Do you wish to save your changes", ANSWER_NO);
  });
  automation::ClearResponder();
  return shown;
}

class CompletingCombosTest : public ScreenTest {
 protected:
  fixture::FiscalYear fy;
};

TEST_F(CompletingCombosTest, ATextThatBeginsAnEntryBecomesTheEntry) {
  const std::pair<const char*, std::function<Shown(const std::string&)>> kFields[] = {
      {"the grid's description", [](const std::string& k) { return TypedInGrid(kColDescription, k); }},
      {"the form's description", [](const std::string& k) { return TypedInForm(IDC_TRN_DESCR, k); }},
      {"the grid's support", [](const std::string& k) { return TypedInGrid(kColSupport, k); }},
      {"the form's support", [](const std::string& k) { return TypedInForm(IDC_TRN_SUPPORT, k); }},
  };
  // The register's payees are "Camp store", "Outfitters" and "Popcorn
  // sale"; its accounts 520, 620, ... and "Split".
  const struct {
    int field;  // 0, 1 the descriptions; 2, 3 the supports
    const char* keys;
    const char* shown;
    int start, end;
  } kCases[] = {
      {0, "c", "Camp store", 1, 10},     {1, "c", "Camp store", 1, 10},
      {0, "CAMP S", "Camp store", 6, 10}, {1, "CAMP S", "Camp store", 6, 10},
      {0, "cx", "Cx", 2, 2},             {1, "cx", "Cx", 2, 2},               // typed past the completion
      {0, "camp storm", "Camp storm", 10, 10}, {1, "camp storm", "Camp storm", 10, 10},
      {0, "popcorn sale", "Popcorn sale", 12, 12}, {1, "popcorn sale", "Popcorn sale", 12, 12},
      {2, "s", "Split", 1, 5},           {3, "s", "Split", 1, 5},
      {2, "sx", "Sx", 2, 2},             {3, "sx", "Sx", 2, 2},
      {2, "6", "620", 1, 3},             {3, "6", "620", 1, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(kFields[c.field].first) + ", typed " + c.keys);
    const Shown shown = kFields[c.field].second(c.keys);
    EXPECT_EQ(shown.text, c.shown);
    EXPECT_EQ(std::make_pair(shown.start, shown.end), std::make_pair(c.start, c.end));
  }
}

// "Camp store" was last saved as a check of 50.00 on camping (620); typed
// in another case (the caret put back to its start, where nothing
// completes) it is the same payee: the grid fills the row from that check
// as the cell is left, and the form takes the type and support account it
// remembers for it.
TEST_F(CompletingCombosTest, APayeeTypedInAnotherCaseBringsInWhatItRemembers) {
  SettingsSection* memory = OpenSettingsSection(SettingsFileName, "TRANS");
  PutSettingString(memory, 'B', "Camp store", "Withdrawal");
  PutSettingString(memory, 'C', "Camp store", "620 /");
  CloseSettingsSection(memory);
  auto typeInAnotherCase = [] {
    automation::TypeText("AMP STORE");
    automation::PressKey(VK_HOME);
    automation::TypeText("c");
    automation::PumpUntilIdle();
  };
  std::string description, withdrawal, support;
  typing::RunGridOn(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    const ROWCOL row = typing::CurrentRowOf(grid);
    TypeIntoCell(grid, row, kColDescription, "");
    typeInAnotherCase();
    description = CellShown(grid).text;
    automation::PressKey(VK_TAB);
    automation::PumpUntilIdle();
    withdrawal = grid->GetCellText(row, kColWithdrawal);
    support = grid->GetCellText(row, kColSupport);
    automation::AlwaysAnswer("", "Do you wish to save your changes", ANSWER_NO);
  });
  automation::ClearResponder();
  EXPECT_EQ(description, "cAMP STORE");
  EXPECT_EQ(withdrawal, "5000");
  EXPECT_EQ(support, "620");
  typing::RunFormOn(101, [&](HWND h) {
    TypeIntoField(h, IDC_TRN_DESCR, "");
    typeInAnotherCase();
    description = FieldText(h, IDC_TRN_DESCR);
    ClickOn(h, IDC_TRN_AMOUNT);
    support = ComboSelection(h, IDC_TRN_SUPPORT);
    automation::AlwaysAnswer("", "Do you wish to save your changes", ANSWER_NO);
  });
  automation::ClearResponder();
  EXPECT_EQ(description, "cAMP STORE");
  EXPECT_EQ(support.substr(0, 3), "620");
}

}  // namespace
