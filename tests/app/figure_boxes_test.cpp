// A label beside the box of a figure (a register's balance, a split's
// totals, a passbook's current balance) and the figure itself both show
// whole, for every label the dialog may show there and the widest figure
// the box may be given: the most an amount of the books can be, negative,
// in parentheses. A box drawn over the end of its label ("Net Allocat")
// or a figure cut at its left says something else than the books.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Money.h"
#include "common/UnitVocab.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/core/GXAppData.h"
#include "platform/dialogs/DlgManager.h"
#include "platform/gfx/GdiApi.h"
#include "platform/testing/Automation.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "res/resource.h"

namespace {

// The most an amount of the books is: a signed 32-bit count of cents.
constexpr long kMostCents = 2147483647;

INT_PTR Plain(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

// The first child of `dialog` showing `text`; null when none does.
HWND ShowingText(HWND dialog, const std::string& text) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char shown[256] = "";
    GetWindowText(c, shown, sizeof shown);
    if (text == shown) return c;
  }
  return nullptr;
}

// How wide `text` is in the font `control` draws with.
int TextWidth(HWND control, const std::string& text) {
  HDC dc = GetDC(control);
  HGDIOBJ kept = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, kept);
  ReleaseDC(control, dc);
  return size.cx;
}

// `control`'s rectangle in its dialog's client area.
RECT Placed(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool Apart(const RECT& a, const RECT& b) {
  return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

// Every name of the unit's own share's label, one per kind of unit.
std::vector<std::string> UnitShareLabels() {
  std::vector<std::string> labels;
  const int kept = UnitType;
  for (int type = 0; type < 6; ++type) {
    SetUnitType(type);
    labels.push_back(std::string(UnitNoun) + "'s Share:");
  }
  SetUnitType(kept);
  return labels;
}

TEST(FigureBoxes, EachLabelAndTheWidestFigureBesideItShowWhole) {
  automation::ResetWindows();
  GXInitLibrary(new CGXControlFactory);
  const std::vector<std::string> unitShares = UnitShareLabels();
  const struct Case {
    const char* dialog;
    const char* label;               // as the template writes it
    std::vector<std::string> shown;  // the texts the dialog gives it (none: as written)
    int figure;
    bool blank;  // the figure's dollar sign with a blank after it
  } cases[] = {
      {"IDD_TRANSGRID", "Balance:", {"Balance:", "Net Allocated:"}, IDC_TRG_BALANCE, true},
      {"IDD_SUPPGRID", "Transaction Amount:", {}, IDC_SGR_TRANS, false},
      {"IDD_SUPPGRID", "Support Account Amount:", {}, IDC_SGR_LINES, false},
      {"IDD_SUPPGRID", "Remaining:", {}, IDC_SGR_REMAINING, false},
      {"IDD_SUPPSPLIT", "Transaction:", {}, IDC_SSP_TRANS, false},
      {"IDD_SUPPSPLIT", "Support Accts:", {}, IDC_SSP_LINES, false},
      {"IDD_SUPPSPLIT", "Variance:", {}, IDC_SSP_VARIANCE, false},
      {"IDD_PASSBOOKSPLIT", "Transaction:", {}, IDC_PBS_TRANS, false},
      {"IDD_PASSBOOKSPLIT", "Passbooks' Share:", {}, IDC_PBS_TOTAL, false},
      {"IDD_PASSBOOKSPLIT", "Unit's Share:", unitShares, IDC_PBS_UNIT, false},
      {"IDD_INITRES", "Reserve Amount:", {}, IDC_INIT_RESERVE, false},
      {"IDD_INITRES", "Passbooks' Share:", {}, IDC_INIT_PASSBOOKS, false},
      {"IDD_INITRES", "Unit's Share:", unitShares, IDC_INIT_UNIT, false},
      {"IDD_BALANCE", "Uncl Deposits:", {"Uncl Deposits:", "Uncl Charges:"}, IDC_BAL_DEP, false},
      {"IDD_BALANCE", "Uncl Withdrawals:", {"Uncl Withdrawals:", "Uncl Payments:"}, IDC_BAL_WD, false},
      {"IDD_BALANCE", "Adjusted Balance:", {}, IDC_BAL_ADJUSTED, false},
      {"IDD_BALANCE", "Current Balance:", {}, IDC_BAL_CURRENT, false},
      {"IDD_BALANCE", "Variance:", {}, IDC_BAL_VARIANCE, false},
      {"IDD_ACCTINFO", "Current Balance:", {}, IDC_ACCT_CURRENT, false},
      {"IDD_SCOUT", "Current:", {}, IDC_MEM_CURRENT, false},
      {"IDD_ADULT", "Current:", {}, IDC_MEM_CURRENT, false},
      {"IDD_SUBUNIT", "Current:", {}, IDC_SUB_CURRENT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " " + c.label);
    HWND dialog = CreateDialogParam(nullptr, c.dialog, nullptr, Plain, 0);
    ASSERT_NE(dialog, nullptr);
    HWND label = ShowingText(dialog, c.label);
    HWND figure = GetDlgItem(dialog, c.figure);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(figure, nullptr);
    const std::string widest = static_cast<const char*>(FormatDollars(-kMostCents, c.blank ? 1 : 0));
    RECT room{};
    GetClientRect(figure, &room);
    EXPECT_LE(TextWidth(figure, widest), room.right) << widest << " is cut";
    GetClientRect(label, &room);
    for (const std::string& text : c.shown.empty() ? std::vector<std::string>{c.label} : c.shown)
      EXPECT_LE(TextWidth(label, text), room.right) << text << " is cut";
    EXPECT_TRUE(Apart(Placed(label), Placed(figure))) << "the figure's box lies over its label";
    DestroyWindow(dialog);
  }
}

}  // namespace
