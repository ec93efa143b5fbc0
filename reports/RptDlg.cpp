/*
 * Gives the report parameter dialogs their shared behaviour: access to controls by id, a checked
 * pair of dates, a layout that follows the window size, and an accounting-month field. SetupSizing
 * records the control windows and the starting size; OnSize then shifts those windows by the
 * difference from the last size it laid out, so it does nothing until SetupSizing has run.
 * Commands go to the help handler first, then to OnControl, then to CDialog. In the month field
 * the edit's text is what gets validated, and the scroll bar position is kept in step with it.
 */
#include "reports/RptDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/Dates.h"
#include "common/DialogHelp.h"
#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "platform/controls/CtlScrollBar.h"
#include "res/resource.h"
#include "reports/RptParams.h"

CRptDlg::CRptDlg(UINT templateId, RptContext* context) : CDialog(templateId, nullptr), m_pContext(context) {
  m_helpContext = DialogHelpContext(templateId);
}

void CRptDlg::Enable(int id, bool on) { ::EnableWindow(Item(id), on ? TRUE : FALSE); }

bool CRptDlg::IsEnabled(int id) const { return ::IsWindowEnabled(Item(id)) != 0; }

HWND CRptDlg::Item(int id) const { return ::GetDlgItem(GetSafeHwnd(), id); }

CString CRptDlg::Text(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return text;
}

void CRptDlg::Warn(const char* text) { DispMessage(text, MSG_WARNING); }

bool CRptDlg::ReadDatePair(CDate8& from, CDate8& to, CString& first, CString& second) {
  // Dates the report does not use (both fields greyed) are not checked:
  // the user could not mend them.
  if (!IsEnabled(from.GetDlgCtrlID()) && !IsEnabled(to.GetDlgCtrlID())) {
    from.SaveValue(first);
    to.SaveValue(second);
    return true;
  }
  // One greyed field is not enough to skip the checks; both must be disabled. A bad first date
  // returns before the second is read, so after false `second` may not have been filled.
  from.SaveValue(first);
  if (!from.Validate("First Date")) return false;
  to.SaveValue(second);
  if (!to.Validate("Second Date")) return false;
  char message[300] = "";
  if (!ValidateDatePair(first, second, Item(from.GetDlgCtrlID()), Item(to.GetDlgCtrlID()), message)) {
    Warn(message);
    return false;
  }
  return true;
}

// `format` goes to snprintf with `word` as its one argument, so it may hold at most one %s, and a
// literal percent sign must be doubled. A null word prints as nothing, and text beyond 127
// characters is cut.
void CRptDlg::SetItemFormat(int id, const char* format, const char* word) {
  char text[128];
  std::snprintf(text, sizeof text, format, word ? word : "");
  SetDlgItemText(id, text);
}

BOOL CRptDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, m_helpContext)) return TRUE;
  const int id = LOWORD(wParam);
  // OK and Cancel bypass OnControl, so a derived dialog cannot swallow them there. Other commands
  // reach CDialog only when OnControl returns false.
  if (id != IDOK && id != IDCANCEL && OnControl(id, HIWORD(wParam))) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

void CRptDlg::SetupSizing(std::initializer_list<int> growIds, bool fixedWidth, int width, int height) {
  RECT w;
  GetWindowRect(&w);
  minWidth_ = prevWidth_ = w.right - w.left;
  minHeight_ = prevHeight_ = w.bottom - w.top;
  // `width` and `height` are copies, so a caller may pass m_nWidth and m_nHeight themselves
  // although both are overwritten here.
  m_nWidth = minWidth_;
  m_nHeight = minHeight_;
  fixedWidth_ = fixedWidth;
  pieces_.clear();
  int growBottom = 0;
  for (int id : growIds) {
    HWND h = Item(id);
    if (!h) continue;
    RECT r;
    ::GetWindowRect(h, &r);
    ScreenToClient(&r);
    growBottom = std::max(growBottom, static_cast<int>(r.bottom));
    pieces_.push_back({h, 0});
  }
  // Everything that starts below the lists follows the bottom edge.
  for (HWND h = ::GetWindow(GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (std::any_of(pieces_.begin(), pieces_.end(), [h](const Piece& p) { return p.hwnd == h; })) continue;
    RECT r;
    ::GetWindowRect(h, &r);
    ScreenToClient(&r);
    // Both edges are in client coordinates. With lists ending at 120 and 150, growBottom is 150: a
    // control whose top is 140 stays where it is, one at 150 moves.
    if (r.top < growBottom) continue;
    const int id = ::GetDlgCtrlID(h);
    const LONG style = ::GetWindowLong(h, GWL_STYLE);
    char cls[16] = "";
    ::GetClassName(h, cls, sizeof cls);
    // The low four style bits hold the button type only for the Button class, so the class name is
    // tested as well.
    int kind = 1;
    if (id == IDOK || id == IDCANCEL || id == IDC_SHELL_HELP) kind = 3;
    else if (std::string(cls) == "Button" && (style & 0xF) == BS_GROUPBOX) kind = 2;
    pieces_.push_back({h, kind});
  }
  // Must be set before SetWindowPos: the size message arrives during that call, and OnSize would
  // otherwise ignore it and leave the controls at their template places.
  sizing_ = true;
  if (width != 0) SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRptDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // The size message of the window's creation comes before the set-up.
  if (!sizing_ || resizing_) return;
  RECT w;
  GetWindowRect(&w);
  const int width = w.right - w.left, height = w.bottom - w.top;
  const int newWidth = fixedWidth_ ? minWidth_ : std::max(width, minWidth_);
  const int newHeight = std::max(height, minHeight_);
  // The change is measured from the last layout, not from the template. With a minimum and
  // previous width of 400, dragging to 500 gives dx 100 and shifts the bottom buttons by 50;
  // dragging to 350 is clamped to 400 and gives 0. With a fixed width dx is always 0.
  const int dx = newWidth - prevWidth_, dy = newHeight - prevHeight_;
  for (const Piece& p : pieces_) {
    CWnd* control = CWnd::FromHandle(p.hwnd);
    switch (p.kind) {
      case 0: MoveControlBy(control, dx, dy, FALSE); break;
      case 1: MoveControlBy(control, 0, dy, TRUE); break;
      // A group box is first moved down, then widened, because one MoveControlBy call either moves
      // or sizes.
      case 2:
        MoveControlBy(control, 0, dy, TRUE);
        MoveControlBy(control, dx, 0, FALSE);
        break;
      default: MoveControlBy(control, dx / 2, dy, TRUE); break;
    }
  }
  prevWidth_ = m_nWidth = newWidth;
  prevHeight_ = m_nHeight = newHeight;
  if (newWidth != width || newHeight != height) {
    // SetWindowPos re-enters OnSize; the flag keeps that nested call from laying out again.
    resizing_ = true;
    SetWindowPos(nullptr, 0, 0, newWidth, newHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    resizing_ = false;
  }
  Invalidate();
}

void CRptMonthDlg::InitMonth(const CString& month) {
  SendDlgItemMessage(IDC_RPT_MONTH, EM_LIMITTEXT, 3, 0);
  SetDlgItemText(IDC_RPT_MONTH, month);
  // The range matches the indexes of MonthAbbrs and is set before the position, because a scroll
  // bar keeps its position within its range.
  SendDlgItemMessage(IDC_RPT_MONTH_SPIN, SBM_SETRANGE, 0, 11);
  const int index = RptMonthIndex(month);
  SendDlgItemMessage(IDC_RPT_MONTH_SPIN, SBM_SETPOS, static_cast<WPARAM>(index < 0 ? 0 : index), TRUE);
}

void CRptMonthDlg::NormaliseMonth() {
  std::string text = static_cast<const char*>(Text(IDC_RPT_MONTH));
  // Only one or two digits count as a month number: "12" gives MonthAbbrs[11], while "0" and "13"
  // stay as typed for ValidateMonth to judge.
  if (RptMonthIndex(text.c_str()) < 0 && !text.empty() && text.size() <= 2 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int number = std::atoi(text.c_str());
    if (number >= 1 && number <= 12) text = MonthAbbrs[number - 1];
  }
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(text[i]))
                                       : std::tolower(static_cast<unsigned char>(text[i])));
  SetDlgItemText(IDC_RPT_MONTH, text.c_str());
  const int index = RptMonthIndex(text.c_str());
  // Unknown text stays in the edit while the bar rests at 0, so the bar position alone does not
  // prove that the month is valid.
  SendDlgItemMessage(IDC_RPT_MONTH_SPIN, SBM_SETPOS, static_cast<WPARAM>(index < 0 ? 0 : index), TRUE);
}

int CRptMonthDlg::ValidateMonth() {
  // Enter confirms without the field losing the focus: the typed month is
  // put in its usual form here as leaving the field does.
  NormaliseMonth();
  char text[16];
  std::snprintf(text, sizeof text, "%s", static_cast<const char*>(Text(IDC_RPT_MONTH)));
  char message[300] = "";
  if (!ValidateDlgField("Accounting Month", text, 1, FIELD_DATE, DF_MON, nullptr, nullptr, Item(IDC_RPT_MONTH),
                        message)) {
    Warn(message);
    return -1;
  }
  const int index = RptMonthIndex(text);
  // Text that passes the field check may still be no known month; callers must treat -1 as a
  // reason to keep the dialog open.
  if (index < 0) {
    Warn("Accounting Month:  Invalid date");
    ::SetFocus(Item(IDC_RPT_MONTH));
  }
  return index;
}

void CRptMonthDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (bar == nullptr || bar->GetSafeHwnd() != Item(IDC_RPT_MONTH_SPIN)) {
    CRptDlg::OnVScroll(code, pos, bar);
    return;
  }
  const int old = static_cast<int>(SendDlgItemMessage(IDC_RPT_MONTH_SPIN, SBM_GETPOS, 0, 0));
  int index = old;
  switch (code) {
    case SB_LINEUP: ++index; break;
    case SB_LINEDOWN: --index; break;
    case SB_TOP: index = 11; break;
    case SB_BOTTOM: index = 0; break;
    default: return;
  }
  // Adding 12 keeps the remainder from going negative: stepping down from 0 gives -1, then 11;
  // stepping up from 11 gives 12, then 0.
  index = (index + 12) % 12;
  // Top and bottom rewrite the edit even when the position is unchanged, since it may hold unknown
  // text while the bar is at 0.
  if (index == old && code != SB_TOP && code != SB_BOTTOM) return;
  SetDlgItemText(IDC_RPT_MONTH, MonthAbbrs[index]);
  SendDlgItemMessage(IDC_RPT_MONTH_SPIN, SBM_SETPOS, static_cast<WPARAM>(index), TRUE);
}

// A derived dialog that overrides this must pass unhandled notifications on to it, or the month is
// no longer tidied when the field loses the focus.
bool CRptMonthDlg::OnControl(int id, int code) {
  if (id == IDC_RPT_MONTH && code == EN_KILLFOCUS) {
    NormaliseMonth();
    return true;
  }
  return false;
}
