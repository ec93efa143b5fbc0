// The window half of the date edit: attachment, keys, focus loss, the
// right-button menu and the dialog data exchange.
#include <cctype>
#include <cstring>

#include "common/CalendarDlg.h"
#include "common/DateEdit.h"
#include "common/StrUtil.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/framework/View.h"
#include "platform/menus/Menu.h"

// Keeps what the edit window shows in step with the date held in memory. A value comes in through
// LoadValue, is shown by FormatShown, is read again and tidied when the focus leaves, and goes
// back in stored form through SaveValue; DDX_Date picks the direction. Keys and menu commands
// change the held date first and then rewrite the window from it. LastDateText is shared by the
// date fields, so a date copied or stepped in one can be pasted in another. The key, focus-loss
// and exchange code rests on m_bSubclassed, set once SubclassEdit has attached.
IMPLEMENT_DYNAMIC(CDateEditEx, CDate8)

namespace {

// Numbered from 1, because TrackPopupMenu with TPM_RETURNCMD gives 0 when the menu is closed
// without a choice.
enum { kCmdCopyDate = 1, kCmdPasteDate, kCmdCalendar };

// The bound comes first: isalpha is defined for unsigned char values and EOF, while a UINT can
// hold more.
bool IsLetter(UINT ch) { return ch < 256 && std::isalpha(static_cast<int>(ch)); }

}  // namespace

void CDate8::SubclassEdit(UINT id, CWnd* parent, const CString& letters, int century19) {
  if (id == 0 || parent == nullptr) return;
  if (!parent->IsKindOf(RUNTIME_CLASS(CFormView)) && !parent->IsKindOf(RUNTIME_CLASS(CDialog))) return;
  if (!SubclassDlgItem(id, parent)) return;
  m_bSubclassed = true;
  std::snprintf(m_szAllowed, sizeof m_szAllowed, "%s", static_cast<LPCTSTR>(letters));
  m_bCentury19 = century19 & 0xFF;
  LimitText(kDateFieldChars);
}

void CDate8::ShowShortForm() {
  m_strText = FormatShown();
  SetWindowText(m_strText);
}

void CDate8::OnSetFocus(CWnd* oldWnd) {
  m_click.FocusTaken();
  CEdit::OnSetFocus(oldWnd);
}

void CDate8::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!m_bSubclassed || !m_click.Click(*this)) CEdit::OnLButtonDown(nFlags, point);
}

// FormatText gives unparsable text back unchanged, so a wrong entry stays in view for the user to
// correct. The window is written only when the text differs.
void CDate8::OnKillFocus(CWnd* newWnd) {
  if (m_bSubclassed) {
    GetWindowText(m_strText);
    const CString shown = FormatText(m_strText);
    if (shown != m_strText) {
      m_strText = shown;
      SetWindowText(m_strText);
    }
  }
  CEdit::OnKillFocus(newWnd);
}

// A letter acts only on a wholly selected field (an empty one counts), and
// only a whole date (eight characters or more) replaces the text.
void CDate8::TypeLetter(char letter) {
  GetWindowText(m_strText);
  int start = 0, end = 0;
  GetSel(start, end);
  if (end - start != m_strText.GetLength()) return;
  // A letter that Parse refuses comes back as itself, one character long, and fails the length
  // test below.
  const CString result = FormatText(CString(letter));
  if (result.GetLength() >= 8 && result != m_strText) {
    m_strText = result;
    SetWindowText(m_strText);
    SetSel(result.GetLength(), result.GetLength());
  }
}

void CDate8::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!m_bSubclassed) {
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return;
  }
  if (IsLetter(nChar)) {
    TypeLetter(static_cast<char>(nChar));
    return;
  }
  if (nChar == '+' || nChar == '=') {
    AddMonthsDays(0, 1);
    ShowShortForm();
  } else if (nChar == '-' || nChar == '_') {
    SubtractMonthsDays(0, 1);
    ShowShortForm();
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CDateEditEx::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!m_bSubclassed) {
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    return;
  }
  // The step keys must not go on to CDate8::OnChar, which would step the day a second time.
  // 12/31/25 with "+" becomes 01/01/26, and that date is then the last date for the other fields.
  if (IsLetter(nChar)) {
    TypeLetter(static_cast<char>(nChar));
  } else if (nChar == '+' || nChar == '=' || nChar == '-' || nChar == '_') {
    if (nChar == '+' || nChar == '=')
      AddMonthsDays(0, 1);
    else
      SubtractMonthsDays(0, 1);
    std::snprintf(LastDateText, sizeof LastDateText, "%s", m_szDate);
    ShowShortForm();
  } else {
    CDate8::OnChar(nChar, nRepCnt, nFlags);
  }
}

void CDateEditEx::OnRButtonDown(UINT, CPoint point) {
  if (!m_bSubclassed) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, kCmdCopyDate, "Copy Date");
  menu.AppendMenu(MF_STRING, kCmdPasteDate, "Paste Date");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kCmdCalendar, "Calendar");
  ClientToScreen(&point);
  const UINT chosen = static_cast<UINT>(
      menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, this));
  switch (chosen) {
    case kCmdCopyDate: OnCopyDate(); break;
    case kCmdPasteDate: OnPasteDate(); break;
    case kCmdCalendar: OnCalendar(); break;
    default: break;
  }
}

void CDate8::OnCopyDate() {
  SetFocus();
  SetSel(0, -1);
  if (m_szDate[0] != '\0') std::snprintf(LastDateText, sizeof LastDateText, "%s", m_szDate);
}

void CDate8::OnPasteDate() {
  SetFocus();
  if (LastDateText[0] == '\0') return;
  SetStored(CString(LastDateText));
  m_strText = FormatShown();
  SetWindowText(m_strText);
}

// The chosen date travels through LastDateText and OnPasteDate, so it also becomes the last date.
// Cancelling puts the earlier text back, and an empty choice leaves the field alone.
void CDate8::OnCalendar() {
  CString kept;
  GetWindowText(kept);
  RECT r{};
  GetWindowRect(&r);
  CCalendarDlg dlg(r.left, r.bottom, r.top, this);
  dlg.m_strDate = kept;
  if (dlg.DoModal() != IDOK) {
    SetWindowText(kept);
    return;
  }
  if (dlg.m_strDate.IsEmpty()) return;
  std::snprintf(LastDateText, sizeof LastDateText, "%s", static_cast<LPCTSTR>(dlg.m_strDate));
  OnPasteDate();
}

CString CDateEditEx::GetLastDate() {
  static CString last;
  last = LastDateText;
  return last;
}

void CDate8::SaveValue(CString& value) {
  if (!m_bSubclassed) return;
  GetWindowText(m_strText);
  m_strText = TrimCharSets(m_strText, " ", " ");
  value = ToStored(m_strText);
  // ToStored is empty both for no text and for a wrong date. The wrong one is handed on as typed:
  // "13/45/26" stays "13/45/26", while "2/3/26" becomes "20260203".
  if (value.IsEmpty() && !m_strText.IsEmpty()) value = m_strText;
}

void CDate8::LoadValue(const CString& value) {
  if (!m_bSubclassed) return;
  SetStored(value);
  m_strText = FormatShown();
  // A value SetStored does not take, such as one longer than eight characters, is shown as it is
  // rather than as a blank field.
  if (m_strText.IsEmpty() && !value.IsEmpty()) m_strText = value;
  SetWindowText(m_strText);
}

void DDX_Date(CDataExchange* pDX, CDate& control, CString& value) {
  if (control.GetSafeHwnd() == nullptr) return;
  if (pDX->m_bSaveAndValidate)
    control.SaveValue(value);
  else
    control.LoadValue(value);
}
