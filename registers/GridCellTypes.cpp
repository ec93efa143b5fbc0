// The application's cell types.
#include "registers/GridCellTypes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/AmountEdit.h"
#include "common/CalendarDlg.h"
#include "common/DateEdit.h"
#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/TypeAhead.h"
#include "grid/cells/GXGridCombo.h"
#include "grid/controls/GXPopupCalculator.h"
#include "grid/core/GXDrawing.h"
#include "platform/menus/Menu.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "registers/ZanthGrid.h"

const GXControlClass CGridCombo::CGridComboRecord = {"CGridCombo", &CGXComboBox::CGXComboBoxRecord};
const GXControlClass CGridDollar::CGridDollarRecord = {"CGridDollar", &CGXEditControl::CGXEditControlRecord};
const GXControlClass CGridDate::CGridDateRecord = {"CGridDate", &CGXEditControl::CGXEditControlRecord};
const GXControlClass CGridAcct::CGridAcctRecord = {"CGridAcct", &CGXTabbedComboBox::CGXTabbedComboBoxRecord};
const GXControlClass CGridTNum::CGridTNumRecord = {"CGridTNum", &CGXEditControl::CGXEditControlRecord};

namespace {

// Message that brings the calculator's result to the cell owning it, as a text in lParam.
constexpr UINT kCalculatorResult = 2019;
// Menu commands (0 is a dismissed menu).
constexpr UINT kCopyDate = 1, kPasteDate = 2, kCalendar = 4, kNewAccount = 1, kItemSold = 2;

// An empty edit counts as wholly selected, since 0 == 0 + 0. The one-letter shortcuts therefore
// work in an empty cell as well as over a selected text.
BOOL WholeTextSelected(CEdit& edit) {
  int start = 0, end = 0;
  edit.GetSel(start, end);
  return end == start + edit.GetWindowTextLength();
}

// Stores a text into the current cell as typing would.
void StoreTyped(CGXEditControl& cell, CGXGridCore* grid, const CString& text) {
  ROWCOL row = 0, col = 0;
  if (!grid->GetCurrentCell(row, col)) return;
  cell.SetControlText(row, col, text, 2, nullptr);
  cell.SetCurrentText(text);
  // Comes after the text is set, because setting an edit's text clears its changed mark and the
  // new value would then not be taken as an edit.
  cell.SetModify(TRUE);
  cell.OnModifyCell();
}

// Takes over the menu and destroys it before returning, so a caller must not use the handle
// afterwards.
UINT TrackMenu(HMENU menu, CPoint screen, CWnd* owner) {
  const UINT command = static_cast<UINT>(::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RETURNCMD, screen.x, screen.y, 0,
                                                          owner != nullptr ? owner->GetSafeHwnd() : nullptr, nullptr));
  ::DestroyMenu(menu);
  return command;
}

// The room of a dropped list trimmed to whole rows: at the grid's list
// height the last row would end cut at the bottom edge and read as another
// account or payee.
void KeepWholeRows(CRect& room, CListBox* list) {
  if (list == nullptr || list->GetSafeHwnd() == nullptr) return;
  const int row = list->GetItemHeight(0);
  const int frame = 2 * ::GetSystemMetrics(SM_CYBORDER);
  // A room for fewer than two rows is left alone, as is a list that reports no usable row height,
  // which also keeps the division below from a zero.
  if (row <= 0 || room.Height() < frame + 2 * row) return;
  // Integer division drops the cut row: a height of 105 with a frame of 2 and rows of 16 gives 103
  // / 16 = 6 rows, so 6 * 16 + 2 = 98.
  room.bottom = room.top + (room.Height() - frame) / row * row + frame;
}

}  // namespace

// Imitates the notification of a child control. SendMessage returns only when the parent has
// handled it, and callers rely on that: they look at or mark the cell's text straight afterwards.
void SendCellNotification(CZanthGrid* grid, UINT code, HWND edit) {
  CWnd* parent = grid != nullptr ? grid->GetParent() : nullptr;
  if (parent == nullptr) return;
  parent->SendMessage(WM_COMMAND, MAKEWPARAM(grid->GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(edit));
}

CGXStyle AccountCellStyle() {
  CGXStyle account;
  account.SetControl(kGridAcctId)
      .SetUserAttribute(GX_IDS_UA_TABLIST_KEYCOL, "0")
      .SetUserAttribute(GX_IDS_UA_TABLIST_TEXTCOL, "0")
      .SetUserAttribute(GX_IDS_UA_TABLIST_SHOWALLCOLS, "1")
      .SetVerticalAlignment(DT_VCENTER);
  return account;
}

// Turns "620 / Camping" into "620", a tab and "Camping", the columns an account cell works with.
// Only the first separator is replaced, so a name may hold " / " itself; entries without one, such
// as the blank, pass unchanged.
std::vector<CString> TabbedAccountChoices(const std::vector<CString>& list) {
  std::vector<CString> out;
  for (CString entry : list) {
    const int at = entry.Find(" / ");
    if (at >= 0) entry = entry.Left(at) + "\t" + entry.Mid(at + 3);
    out.push_back(entry);
  }
  return out;
}

// Every entry ends with a line break, the last one too, giving the one-choice-per-line text that
// the cells take apart again with GXExtractLine.
CString JoinChoices(const std::vector<CString>& list) {
  CString joined;
  for (const CString& entry : list) joined += entry + "\n";
  return joined;
}

// The value must equal the number before the tab exactly: "620" gives "620 - Camping". An entry
// without a tab, or with nothing before it, has no tip, and an unknown value gives an empty text.
CString AccountChoiceTip(const std::vector<CString>& tabbed, const CString& value) {
  for (const CString& entry : tabbed) {
    const int tab = entry.Find('\t');
    if (tab > 0 && entry.Left(tab) == value) return entry.Left(tab) + " - " + entry.Mid(tab + 1);
  }
  return CString();
}

// ------------------------------------------------------------ combo cell

CGridCombo::CGridCombo(CZanthGrid* grid) : CGXComboBox(grid, 2001, 2000, 0), m_pZanthGrid(grid) {}

// The base class puts the character in first, because AutoComplete works on the text and caret as
// they are after the key.
BOOL CGridCombo::HandleChar(UINT ch, UINT repeat, UINT flags) {
  CGXComboBox::HandleChar(ch, repeat, flags);
  AutoComplete(ch);
  return TRUE;
}

void CGridCombo::AutoComplete(UINT ch) {
  // Only printable ASCII completes. A BackSpace would otherwise have the part just removed filled
  // in again.
  if (ch < 32 || ch > 126 || m_hWnd == nullptr || !IsActive()) return;
  int caret = 0, end = 0;
  GetSel(caret, end);
  CString typed;
  GetWindowText(typed);
  ROWCOL row = 0, col = 0;
  if (!m_pGrid->GetCurrentCell(row, col)) return;
  // The choices are the column's: its base style holds them.
  CGXStyle own;
  m_pGrid->GetParam()->GetData()->GetStyleRowCol(0, col, own, 0, CGXGridCore::kStoreBase);
  std::vector<CString> entries;
  CString rest = own.GetIncludeChoiceList() ? own.GetChoiceList() : CString(), line;
  while (!rest.IsEmpty()) {
    GXExtractLine(rest, line);
    entries.push_back(line);
  }
  const CString text = CompleteTyped(typed, caret, entries);
  // The active control shows what is typed; storing it marks the cell
  // itself, and nothing else in the row looks different for it.
  SetControlText(row, col, text, 0, nullptr);
  // The completed rest is selected from the caret on, so the next character typed replaces it.
  // Without a completion the caret just stays where it was.
  if (text != typed) {
    SetWindowText(text);
    SetSel(caret, -1);
  } else {
    SetSel(caret, caret);
  }
}

void CGridCombo::GetDropDownRect(CRect& out, const CRect& cellRect) {
  CGXComboBox::GetDropDownRect(out, cellRect);
  KeepWholeRows(out, m_pDropDownWnd != nullptr ? m_pDropDownWnd->GetListBox() : nullptr);
}

LRESULT CGridCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR) {
    const LRESULT result = CGXComboBox::WindowProc(message, wParam, lParam);
    // The edit window is checked again because the base class has handled the key in between, and
    // completion needs a living window.
    if (::IsWindow(m_hWnd)) AutoComplete(static_cast<UINT>(wParam));
    return result;
  }
  return CGXComboBox::WindowProc(message, wParam, lParam);
}

// ------------------------------------------------------------ money cell

CGridDollar::CGridDollar(CZanthGrid* grid) : CGXEditControl(grid, 2002), m_pZanthGrid(grid) {}

CString CGridDollar::FormatAmount(long cents, BOOL editForm, BOOL clamp) const {
  // Limits the amount to the cell's range, so an amount beyond m_nMaximum is shown as m_nMaximum.
  if (clamp) cents = std::clamp(cents, m_nMinimum, m_nMaximum);
  return editForm ? CString(FormatCents(cents)) : FormatDollars(cents, 1);
}

// The stored value is whole cents as text, so "1250" stands for 12.50. A null value means the
// style's own. An empty value stays empty and does not turn into a zero amount, and the current
// cell gets the form meant for editing.
BOOL CGridDollar::GetControlText(CString& text, ROWCOL row, ROWCOL col, LPCTSTR value, const CGXStyle& style) {
  const CString source = value != nullptr ? CString(value) : style.GetIncludeValue() ? style.GetValue() : CString();
  if (source.IsEmpty()) {
    text.Empty();
    return TRUE;
  }
  // The limits are those of a typed amount: a cell nobody types into (a
  // running balance) shows whatever the books hold.
  const BOOL displayOnly = style.GetIncludeReadOnly() && style.GetReadOnly();
  text = FormatAmount(std::atol(source), m_pGrid->IsCurrentCell(row, col), !displayOnly);
  return TRUE;
}

// The way back from GetControlText: what is on screen becomes the text of whole cents. Characters
// other than digits, point and minus are dropped first, so "$1,234.50" is read as "1234.50" and
// stored as "123450". If nothing is left the cell is stored empty, not as 0.
BOOL CGridDollar::GetCurrentText(CString& text) {
  if (!m_bInit) return FALSE;
  CString typed;
  GetValue(typed);
  CString kept;
  for (int i = 0; i < typed.GetLength(); ++i)
    if (std::strchr("0123456789.-", typed[i]) != nullptr && typed[i] != '\0') kept += typed[i];
  if (kept.IsEmpty()) {
    text.Empty();
    return TRUE;
  }
  // What is stored is what the cell shows: the amount within its limits.
  const long cents = std::clamp(ParseDollars(kept), m_nMinimum, m_nMaximum);
  text.Format("%ld", cents);
  return TRUE;
}

// strchr also finds the terminating zero of its list, so a zero character needs its own test here
// and in the other filters of this kind.
BOOL CGridDollar::ValidateString(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (std::strchr("0123456789.-", text[i]) == nullptr || text[i] == '\0') return FALSE;
  return TRUE;
}

BOOL CGridDollar::OnValidate() {
  if (m_bInit && IsActive() && GetModify() && m_hWnd != nullptr) {
    CString typed, kept;
    GetValue(typed);
    for (int i = 0; i < typed.GetLength(); ++i)
      if (std::strchr("0123456789.-", typed[i]) != nullptr && typed[i] != '\0') kept += typed[i];
    const long cents = kept.IsEmpty() ? 0 : ParseDollars(kept);
    // Compares the amount as typed. GetCurrentText could not show the difference, since it returns
    // the amount already brought within the limits.
    if (cents < m_nMinimum || cents > m_nMaximum) {
      // The amount is taken as the nearest limit, but never unseen: the
      // treasurer is told the range and sees the amount that is kept.
      auto limit = [](long value) {
        CString text;
        text.Format("%ld", value);
        // Splits off the last two digits as cents, so 123456 reads "1234.56".
        return text.Left(text.GetLength() - 2) + "." + text.Right(2);
      };
      // Row 0 holds the column headings, and the heading names the field in the message.
      const CString field = m_pGrid->GetCellValue(0, m_nCol);
      DispMessage(AmountRangeMessage(field, limit(m_nMinimum), limit(m_nMaximum)), MSG_WARNING);
      SetWindowText(FormatAmount(std::clamp(cents, m_nMinimum, m_nMaximum), TRUE));
      // SetWindowText has cleared the changed mark. It is set again so that the base class below
      // still treats the corrected amount as an edit to store.
      SetModify(TRUE);
    }
  }
  return CGXEditControl::OnValidate();
}

DWORD CGridDollar::CalcEditStyle(CRect& rect, int lineHeight) {
  DWORD style = CGXEditControl::CalcEditStyle(rect, lineHeight);
  // Centre and right alignment exclude each other, so the centre bit must go before the right one
  // is set.
  return (style & ~static_cast<DWORD>(ES_CENTER)) | ES_RIGHT;
}

// Expects the stored form, whole cents without a point: "1250", not "12.50".
void CGridDollar::SetCellText(const CString& text) { StoreTyped(*this, m_pGrid, text); }

void CGridDollar::RecallLastAmount(UINT ch) {
  if (m_hWnd == nullptr || (ch != 'l' && ch != 'L') || !WholeTextSelected(*this)) return;
  // LastAmount is in dollars, and the product can fall just short of a whole cent. Rounding makes
  // 1998.9999 into 1999, where cutting off would lose a cent.
  CString text = FormatAmount(std::lround(LastAmount * 100.0), TRUE);
  // Without its point the formatted amount is the cents text that SetCellText takes: "19.99"
  // becomes "1999".
  text.Remove('.');
  SetCellText(text);
  SetSel(0, -1);
}

BOOL CGridDollar::HandleChar(UINT ch, UINT repeat, UINT flags) {
  const BOOL recall = (ch == 'l' || ch == 'L');
  if (recall && m_bInit) {
    // A cell not yet being edited is opened with its whole text selected, as RecallLastAmount
    // demands. In a cell already open the letter does nothing unless everything is selected.
    // Either way it is used up here, and also when editing is refused.
    if (!IsActive()) {
      if (!OnStartEditing()) return TRUE;
      SetActive(TRUE);
      SetSel(0, -1);
    }
    RecallLastAmount(ch);
    return TRUE;
  }
  return CGXEditControl::HandleChar(ch, repeat, flags);
}

void CGridDollar::OpenCalculator() {
  ROWCOL row = 0, col = 0;
  if (!m_pGrid->GetCurrentCell(row, col) || m_hWnd == nullptr) return;
  CRect rect = m_pGrid->CalcCellRect(row, col);
  GetGridWnd()->ClientToScreen(&rect);
  auto* calculator = new CGXBPopupCalculator;
  // The calculator owns itself: it goes when its window closes.
  calculator->m_bAutoDelete = TRUE;
  if (!calculator->CreatePopup(WS_POPUP | WS_VISIBLE | CGXBPopupCalculator::kStyleSendOnEquals, rect, GetGridWnd())) {
    // The popup deletes itself only when its window closes. With no window made, that never
    // happens, so it is freed here.
    delete calculator;
    return;
  }
  // As owner, this cell receives the kCalculatorResult message that WindowProc turns into a stored
  // amount.
  calculator->SetOwner(this);
  CString text;
  GetCurrentText(text);
  // The cell's text is in cents and the calculator works in dollars: "1250" starts it at 12.5, and
  // an empty cell at 0.
  calculator->SetValue(std::atof(text) / 100.0);
}

BOOL CGridDollar::RButtonUp(UINT flags, CPoint point, UINT hit) {
  (void)flags, (void)point, (void)hit;
  OpenCalculator();
  return TRUE;
}

LRESULT CGridDollar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
      if (wParam == 'l' || wParam == 'L') {
        // With only part of the text selected the letter goes on to the base class like any other
        // key.
        if (WholeTextSelected(*this)) {
          RecallLastAmount(static_cast<UINT>(wParam));
          return 0;
        }
      }
      break;
    case WM_RBUTTONUP: OpenCalculator(); return 0;
    case kCalculatorResult: {
      const char* result = reinterpret_cast<const char*>(lParam);
      CString cents;
      cents.Format("%ld", ParseDollars(result != nullptr ? result : ""));
      SetCellText(cents);
      return 0;
    }
    default: break;
  }
  return CGXEditControl::WindowProc(message, wParam, lParam);
}

// ------------------------------------------------------------- date cell

CGridDate::CGridDate(CZanthGrid* grid) : CGXEditControl(grid, 2000), m_pZanthGrid(grid) {}

// Lets through only what a date is written with. The shortcut letters never need to pass, as
// HandleDateKey takes them before they are typed.
BOOL CGridDate::ValidateString(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (std::strchr("0123456789/-. ", text[i]) == nullptr || text[i] == '\0') return FALSE;
  return TRUE;
}

DWORD CGridDate::CalcEditStyle(CRect& rect, int lineHeight) {
  DWORD style = CGXEditControl::CalcEditStyle(rect, lineHeight);
  return (style & ~static_cast<DWORD>(ES_CENTER)) | ES_RIGHT;
}

void CGridDate::SetCellText(const CString& text) { StoreTyped(*this, m_pGrid, text); }

// TRUE means the key is used up and must not be typed, even when no date came of it. A letter asks
// for a date only over a wholly selected text. The other shortcut keys move the date in the cell
// by a day, and do nothing while the text is not a date.
BOOL CGridDate::HandleDateKey(UINT ch) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (upper == '\0' || std::strchr(m_sShortcuts, upper) == nullptr || m_hWnd == nullptr) return FALSE;
  if (!IsActive()) {
    if (!OnStartEditing()) return TRUE;
    SetActive(TRUE);
    SetSel(0, -1);
  }
  CString text;
  GetWindowText(text);
  CString date;
  CDate8 editor;
  if (std::isalpha(static_cast<unsigned char>(upper))) {
    if (WholeTextSelected(*this)) {
      const CString letter(upper);
      const CString result = editor.FormatText(letter);
      // A result shorter than eight characters, or the letter itself, means that no date was made
      // of it, and the cell keeps its text.
      if (result.GetLength() >= 8 && result != letter) date = result;
    }
  } else if (editor.Parse(text)) {
    // Plus moves a day on, and so does "=", which shares its key on many keyboards. Any other
    // shortcut that is not a letter moves a day back.
    const CString stored = (upper == '+' || upper == '=') ? editor.AddMonthsDays(0, 1) : editor.SubtractMonthsDays(0, 1);
    date = FormatDateShort(stored, 18);
  }
  if (!date.IsEmpty()) {
    SetCellText(date);
    SetSel(0, -1);
  }
  return TRUE;
}

BOOL CGridDate::HandleChar(UINT ch, UINT repeat, UINT flags) {
  if (HandleDateKey(ch)) return TRUE;
  return CGXEditControl::HandleChar(ch, repeat, flags);
}

BOOL CGridDate::OnEndEditing() {
  // However the edit ends (the cell left, the focus gone, the edit stored
  // for a save), a partial date typed is made whole in the cell itself.
  if (m_nRow != static_cast<ROWCOL>(-1) && m_nCol != static_cast<ROWCOL>(-1)) {
    CDate8 editor;
    const CString stored = m_pGrid->GetCellValue(m_nRow, m_nCol);
    const CString normal = stored.IsEmpty() ? stored : editor.FormatText(stored);
    // Written only when the whole form differs, so leaving a cell with a complete date changes
    // nothing in the grid.
    if (normal != stored) m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), normal, 0, 1);
  }
  return CGXEditControl::OnEndEditing();
}

BOOL CGridDate::NotifyLeftCell(ROWCOL newRow, ROWCOL newCol) {
  CDate8 editor;
  // While the edit is still open its text is the newest one, so that is made whole and stored as
  // typing would. Otherwise the value already in the grid is corrected.
  if (m_hWnd != nullptr && IsActive()) {
    CString text;
    GetWindowText(text);
    const CString normal = editor.FormatText(text);
    if (normal != text) SetCellText(normal);
  } else if (m_nRow != static_cast<ROWCOL>(-1) && m_nCol != static_cast<ROWCOL>(-1)) {
    // The grid stores the edit before it tells the cell it was left: a
    // partial date typed is made whole in the cell itself, so that what
    // the row saves is the date shown.
    const CString stored = m_pGrid->GetCellValue(m_nRow, m_nCol);
    const CString normal = stored.IsEmpty() ? stored : editor.FormatText(stored);
    if (normal != stored) m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), normal, 0, 1);
  }
  return CGXEditControl::NotifyLeftCell(newRow, newCol);
}

void CGridDate::DateMenu(CPoint screen) {
  HMENU menu = ::CreatePopupMenu();
  ::AppendMenu(menu, MF_STRING, kCopyDate, "Copy Date");
  ::AppendMenu(menu, MF_STRING, kPasteDate, "Paste Date");
  ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenu(menu, MF_STRING, kCalendar, "Calendar");
  const UINT command = TrackMenu(menu, screen, GetGridWnd());
  CString text;
  if (m_hWnd != nullptr) GetWindowText(text);
  switch (command) {
    case kCopyDate: {
      CDate8 editor;
      editor.SetText(text);
      break;
    }
    case kPasteDate: {
      const CString last = CDateEditEx::GetLastDate();
      if (!last.IsEmpty()) SetCellText(FormatDateShort(last, 18));
      break;
    }
    case kCalendar: {
      ROWCOL row = 0, col = 0;
      if (!m_pGrid->GetCurrentCell(row, col)) break;
      CRect rect = m_pGrid->CalcCellRect(row, col);
      GetGridWnd()->ClientToScreen(&rect);
      CCalendarDlg calendar(rect.left, rect.bottom, rect.top, GetGridWnd());
      calendar.m_strDate = text;
      if (calendar.DoModal() != IDOK) {
        // Cancelling puts back the text read before the calendar opened.
        if (m_hWnd != nullptr) SetWindowText(text);
      } else if (!calendar.m_strDate.IsEmpty()) {
        SetCellText(FormatDateShort(calendar.m_strDate, 18));
      }
      break;
    }
    default: break;
  }
}

BOOL CGridDate::RButtonUp(UINT, CPoint point, UINT) {
  CPoint screen = point;
  GetGridWnd()->ClientToScreen(&screen);
  DateMenu(screen);
  return TRUE;
}

LRESULT CGridDate::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
      if (HandleDateKey(static_cast<UINT>(wParam))) return 0;
      break;
    case WM_RBUTTONUP: {
      // These coordinates are relative to the edit window, unlike those in RButtonUp, which are
      // the grid's, so each handler converts from its own window. The casts to short keep negative
      // coordinates negative.
      CPoint screen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      ClientToScreen(&screen);
      DateMenu(screen);
      return 0;
    }
    default: break;
  }
  return CGXEditControl::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------- account cell

CGridAcct::CGridAcct(CZanthGrid* grid) : CGXTabbedComboBox(grid, 2001, 2000), m_pZanthGrid(grid) {
  // The keys follow the account fields' own rule (TypeKey), never the
  // library's completion, which completes again after a BackSpace.
  m_bAutoComplete = FALSE;
}

// The keys that typing and checking work with: the part before the tab, or the whole entry where
// there is none. The blank reserve entry " " is thus listed too. Before the control is set up
// there is no style to read, and the list is empty.
std::vector<CString> CGridAcct::ListedAccounts() {
  std::vector<CString> accounts;
  if (!m_bInit) return accounts;
  CString rest = CGXControl::GetStyle().GetChoiceList(), line;
  while (!rest.IsEmpty()) {
    GXExtractLine(rest, line);
    const int tab = line.Find('\t');
    const CString key = tab >= 0 ? line.Left(tab) : line;
    if (!key.IsEmpty()) accounts.push_back(key);
  }
  return accounts;
}

// FALSE means the key was not taken, because the cell is read-only or cannot be opened, and the
// caller passes it to the base class. When the key opens the cell the whole text is selected
// first, so a character replaces the old account.
BOOL CGridAcct::TypeKey(AccountKey key, char ch) {
  if (m_hWnd == nullptr || !m_bInit || CGXControl::IsReadOnly()) return FALSE;
  if (!IsActive()) {
    if (!OnStartEditing()) return FALSE;
    SetActive(TRUE);
    SetSel(0, -1);
  }
  AccountFieldText now;
  GetWindowText(now.text);
  GetSel(now.start, now.end);
  const AccountFieldText after = TypeIntoAccountField(now, key, ch, ListedAccounts());
  if (after.text != now.text) {
    SetWindowText(after.text);
    SetModify(TRUE);
    OnModifyCell();
  }
  // Set even when the text is the same. With 620 the first match, "6" gives "620" with "20"
  // selected. A "2" then completes to "620" again, and only the selection shrinks to "0".
  SetSel(after.start, after.end);
  return TRUE;
}

BOOL CGridAcct::HandleChar(UINT ch, UINT repeat, UINT flags) {
  // The keys the grid passes on while its own window has the focus.
  if (ch == VK_BACK && IsActive() && TypeKey(AccountKey::kBackSpace, 0)) return TRUE;
  // If TypeKey declines, the base class gets the key. 127 is what Ctrl+BackSpace sends, not a
  // printable character.
  if (ch >= 32 && ch != 127 && TypeKey(AccountKey::kCharacter, static_cast<char>(ch))) return TRUE;
  return CGXTabbedComboBox::HandleChar(ch, repeat, flags);
}

void CGridAcct::CreateNewAccount() {
  CString before, after;
  if (m_hWnd != nullptr) GetWindowText(before);
  // The screen's handler runs to its end within this call and may store the new account in the
  // cell. Comparing the text before and after tells whether it did, so that a cancelled dialog
  // does not mark the cell as changed.
  SendCellNotification(m_pZanthGrid, GridNotifyNewAccount, m_hWnd);
  if (m_hWnd != nullptr) GetWindowText(after);
  if (after != before) {
    SetModify(TRUE);
    OnModifyCell();
  }
}

BOOL CGridAcct::OnValidate() {
  // The text left in the cell is taken as the account it names exactly
  // (blanks and case aside); anything else is refused below.
  if (IsActive() && GetModify() && m_hWnd != nullptr) {
    CString text, named;
    GetWindowText(text);
    // Setting the text clears the edit's changed mark: the cell stays
    // changed, so that the account named is stored and told.
    if (AccountNamedBy(text, ListedAccounts(), named) && named != text) {
      // The list's own spelling replaces the typed one before the base class checks it: " 620 "
      // becomes "620".
      SetWindowText(named);
      SetModify(TRUE);
    }
  }
  if (CGXTabbedComboBox::OnValidate()) return TRUE;
  // A number that names no account of the list keeps the keys in the cell:
  // the box says why, as the other cells' refusals do.
  if (m_pGrid->GetWarningText().IsEmpty()) {
    char problem[128];
    FormatErrorText(problem, ERR_NOT_IN_LIST, "account");
    m_pGrid->SetWarningText(m_pGrid->GetCellValue(0, m_nCol) + ":  " + problem);
  }
  return FALSE;
}

void CGridAcct::AccountMenu(CPoint screen) {
  const bool newAccount = m_pZanthGrid->AllowsNewAccount(), itemSold = m_pZanthGrid->OffersItemSold();
  // With neither command on offer no menu is made, so an empty one never pops up.
  if (!newAccount && !itemSold) return;
  HMENU menu = ::CreatePopupMenu();
  if (newAccount) ::AppendMenu(menu, MF_STRING, kNewAccount, "Create New Account");
  if (itemSold) ::AppendMenu(menu, MF_STRING, kItemSold, "Item Sold...");
  switch (TrackMenu(menu, screen, GetGridWnd())) {
    case kNewAccount: CreateNewAccount(); break;
    case kItemSold: SendCellNotification(m_pZanthGrid, GridNotifyAskItemSold, m_hWnd); break;
    default: break;
  }
}

void CGridAcct::GetDropDownRect(CRect& out, const CRect& cellRect) {
  CGXTabbedComboBox::GetDropDownRect(out, cellRect);
  KeepWholeRows(out, m_pDropDownWnd != nullptr ? m_pDropDownWnd->GetListBox() : nullptr);
}

BOOL CGridAcct::RButtonUp(UINT, CPoint point, UINT) {
  CPoint screen = point;
  GetGridWnd()->ClientToScreen(&screen);
  AccountMenu(screen);
  return TRUE;
}

LRESULT CGridAcct::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A negative key state means the key is down. Keys typed with Ctrl skip the fill rule and reach
  // the base class. Delete follows the rule only in an open cell, so pressing it on a closed one
  // does not start editing here.
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, shift = ::GetKeyState(VK_SHIFT) < 0;
  if (message == WM_CHAR && !ctrl && (wParam == VK_BACK || (wParam >= 32 && wParam != 127)) &&
      TypeKey(wParam == VK_BACK ? AccountKey::kBackSpace : AccountKey::kCharacter, static_cast<char>(wParam)))
    return 0;
  // Shift+Delete is the cut of the selection, as in every field.
  if (message == WM_KEYDOWN && wParam == VK_DELETE && !ctrl && !shift && IsActive() &&
      TypeKey(AccountKey::kDelete, 0))
    return 0;
  if (message == WM_RBUTTONUP) {
    CPoint screen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    ClientToScreen(&screen);
    AccountMenu(screen);
    return 0;
  }
  return CGXTabbedComboBox::WindowProc(message, wParam, lParam);
}

// ----------------------------------------------------------- number cell

CGridTNum::CGridTNum(CZanthGrid* grid) : CGXEditControl(grid, 2002), m_pZanthGrid(grid) {}

// Asks the screen for the next number when N is typed over a wholly selected or empty text. With
// part of the text selected FALSE is returned and the key takes its normal way. If editing is
// refused, TRUE uses it up.
BOOL CGridTNum::HandleNextNumberKey(UINT ch) {
  if ((ch != 'N' && ch != 'n') || m_hWnd == nullptr) return FALSE;
  if (!IsActive()) {
    if (!OnStartEditing()) return TRUE;
    SetActive(TRUE);
    SetSel(0, -1);
  }
  if (!WholeTextSelected(*this)) return FALSE;
  SendCellNotification(m_pZanthGrid, GridNotifyNextNumber, m_hWnd);
  // Marked after the notification, since a text set by the screen's handler would clear the mark
  // again.
  SetModify(TRUE);
  OnModifyCell();
  // Selecting everything lets the next key replace the number, or another N ask again.
  SetSel(0, -1);
  return TRUE;
}

BOOL CGridTNum::HandleChar(UINT ch, UINT repeat, UINT flags) {
  // This is the way in for keys the grid passes on; WindowProc below catches those typed straight
  // into the edit window.
  if (HandleNextNumberKey(ch)) return TRUE;
  return CGXEditControl::HandleChar(ch, repeat, flags);
}

LRESULT CGridTNum::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && HandleNextNumberKey(static_cast<UINT>(wParam))) return 0;
  return CGXEditControl::WindowProc(message, wParam, lParam);
}
