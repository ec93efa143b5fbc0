// The support and reserve fields of the transaction form and of the support
// splits, with keys typed into them: however the field was entered (a
// click, Tab, Shift+Tab), the keys end as the account they name, with the
// questions that account asks, or as a refusal that names the field and
// keeps the keys, the focus and the dialog; BackSpace never completes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/AppTestUtil.h"
#include "common/Question.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Window.h"
#include "registers/RegistersTestUtil.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"

namespace {

class AccountFieldsTest : public ScreenTest {
 protected:
  fixture::FiscalYear fy;
};

// A line of 620 with the camp reserve 710 in edit: the form's "Camp store"
// or a line of the support splits.
struct Screen {
  const char* name;
  std::function<void(std::function<void(HWND)>)> run;
};

const Screen kScreens[] = {
    {"form",
     [](std::function<void(HWND)> script) {
       RunTransactionFormOn(101, [&](HWND h) {
         EditFormRow(h, "Camp store");
         script(h);
       });
     }},
    {"support splits",
     [](std::function<void(HWND)> script) {
       auto d = NewSupportTransaction(5000);
       d->lines[0].account = 620;
       d->lines[0].amount = 5000;
       d->lines[0].factor = static_cast<LONG>(SignedAmountByType('A', -1, 620));
       d->lines[0].reserveAccount = 710;
       d->lines[0].reserveFactor = -1;
       d->lines[0].reserveAmount = 5000;
       automation::OnDialog("Support Account Split", [&](HWND h) {
         ClickListRow(GetDlgItem(h, IDC_TRN_LIST), 0);
         ClickOn(h, IDC_TRN_EDIT);
         script(h);
       }, IDABORT);
       RunSupportSplits(*d);
     }},
};

enum Entry { kClick, kTab, kShiftTab };

// Enters the dialog's field `id` the way given: a click into it, Tab from
// the tab stop before it or Shift+Tab from the one after it.
void EnterField(HWND h, int id, Entry entry) {
  HWND field = GetDlgItem(h, id);
  if (entry == kClick) {
    ClickOn(h, id);
    return;
  }
  SetFocus(GetNextDlgTabItem(h, field, entry == kTab ? TRUE : FALSE));
  automation::PumpUntilIdle();
  automation::PressKey(VK_TAB, entry == kShiftTab);
  automation::PumpUntilIdle();
}

TEST_F(AccountFieldsTest, KeysTypedIntoAnAccountFieldEndAsTheAccountTheyNameOrARefusal) {
  const char* const kRefused = "Invalid account (item must be from the given list)";
  const struct Case {
    int field;
    Entry entry;
    const char* keys;     // '\b' BackSpace, '\x7f' Delete
    const char* shown;    // the field's text after the keys
    const char* question; // asked as the field is left (answered Yes)
    const char* chosen;   // the choice the field is left with; null: refused
    bool dropped = false; // typed into the dropped list and left by Enter
  } kCases[] = {
      {IDC_TRN_SUPPORT, kClick, "520", "520", nullptr, "520 /"},
      {IDC_TRN_SUPPORT, kTab, "5", "520", nullptr, "520 /"},
      {IDC_TRN_SUPPORT, kClick, "5", "520", nullptr, "520 /", true},
      {IDC_TRN_SUPPORT, kTab, "630", "630", nullptr, nullptr, true},
      {IDC_TRN_SUPPORT, kShiftTab, "201", "201", "Do you really want to discard the reserve account", "201 /"},
      {IDC_TRN_SUPPORT, kClick, "630", "630", nullptr, nullptr},
      {IDC_TRN_SUPPORT, kTab, "62\b", "62", nullptr, nullptr},
      {IDC_TRN_RESERVE, kShiftTab, "7", "710", nullptr, "710 /"},
      {IDC_TRN_RESERVE, kClick, "\x7f", "", nullptr, " "},
      {IDC_TRN_RESERVE, kTab, "7\b\b", "", nullptr, " "},
      {IDC_TRN_RESERVE, kShiftTab, "71\b", "71", nullptr, nullptr},
      {IDC_TRN_RESERVE, kClick, "520", "520", nullptr, nullptr},
  };
  for (const Screen& screen : kScreens) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(screen.name) + ", " + (c.field == IDC_TRN_SUPPORT ? "support" : "reserve") +
                   " entered by " + std::to_string(c.entry) + (c.dropped ? ", dropped" : "") + ", keys '" + c.keys +
                   "'");
      screen.run([&](HWND h) {
        EnterField(h, c.field, c.entry);
        if (c.dropped) automation::PressKey(VK_F4);
        for (const char* k = c.keys; *k; ++k) {
          if (*k == '\b') automation::PressKey(VK_BACK);
          else if (*k == '\x7f') automation::PressKey(VK_DELETE);
          else automation::TypeChar(static_cast<unsigned char>(*k));
        }
        automation::PumpUntilIdle();
        EXPECT_EQ(FieldText(h, c.field), c.shown);
        const std::string name = c.field == IDC_TRN_SUPPORT ? "Support Account" : "Reserve Account";
        if (c.question != nullptr) automation::ExpectMessageBox("", c.question, ANSWER_YES);
        // Enter in the dropped list takes the keys as leaving the field does,
        // never the item the list shows nearest to them.
        const UINT leave = c.dropped ? VK_RETURN : VK_TAB;
        if (c.chosen == nullptr) {
          // Refused whichever way the field is left: Tab (Enter in the
          // dropped list), or a click on Close, which then closes nothing.
          automation::ExpectMessageBox("", name + ":  " + kRefused, IDOK);
          automation::PressKey(leave);
          automation::PumpUntilIdle();
          EXPECT_TRUE(automation::PendingExpectations().empty()) << "Tab names the field";
          // The box's own loop takes the click's release, as on a display.
          int told = 0;
          automation::SetResponder([&](const automation::ModalInfo& box) {
            if (box.text.find(name + ":  " + kRefused) == std::string::npos) return 0;
            ++told;
            automation::PumpUntilIdle();
            return IDOK;
          });
          ClickOn(h, IDCANCEL);
          automation::SetResponder(nullptr);
          EXPECT_EQ(told, 1) << "a click on Close names the field";
          EXPECT_TRUE(IsWindow(h) && IsWindowVisible(h)) << "the dialog stays";
          EXPECT_EQ(FieldText(h, c.field), c.shown) << "the keys stay";
          EXPECT_TRUE(IsChild(GetDlgItem(h, c.field), GetFocus())) << "the focus stays";
          return;
        }
        automation::PressKey(leave);
        automation::PumpUntilIdle();
        EXPECT_TRUE(automation::PendingExpectations().empty());
        EXPECT_EQ(ComboSelection(h, c.field).rfind(c.chosen, 0), 0u) << ComboSelection(h, c.field);
        EXPECT_EQ(FieldText(h, c.field), ComboSelection(h, c.field)) << "the field shows its choice";
      });
    }
  }
}

}  // namespace
