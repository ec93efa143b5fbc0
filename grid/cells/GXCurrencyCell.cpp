/*
 * Shows, edits and stores money amounts in grid cells. One child window serves the cell being
 * edited, while m_captive formats the text of cells that are only displayed. FormatFromStyle turns
 * a style's user attributes into the format both use. Init binds a cell and loads its amount,
 * StartAndActivate begins editing, Draw places the window and Store writes the amount back if
 * m_bModified is set. Stored amounts are plain numbers with ".", which WithSeparator adapts before
 * parsing. While m_bBusy is set, text put into the window does not count as a user's edit.
 */
#include "grid/cells/GXCurrencyCell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "grid/cells/GXComboBox.h"
#include "grid/core/GXAppData.h"
#include "grid/core/GXDrawing.h"
#include "grid/core/GXFindReplaceState.h"
#include "grid/core/GXGridParam.h"
#include "grid/core/GXStylesMap.h"
#include "platform/host/Keys.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

// The record chain continues with CGXStatic only; the window base CGXBCurrencyEdit has no place in
// it.
const GXControlClass CGXCurrencyEdit::CGXCurrencyEditRecord = {"CGXCurrencyEdit", &CGXStatic::CGXStaticRecord};

namespace {

constexpr UINT kCalculatorBitmap = 20036;
// Private message by which a calculator result reaches WindowProc, with lParam pointing to the
// text. The number lies above WM_USER, clear of the system's own messages.
constexpr UINT kCalculatorResult = 0x7E3;

// GetKeyState gives the key's state as of the message being handled, not at this very moment, so
// it fits the keystroke in progress. The high bit means the key is down.
bool CtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }
bool ShiftHeld() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }

// A missing attribute and an empty one both give an empty text. Callers that must keep a default
// for a missing attribute therefore ask HasUserAttribute first.
CString Attr(const CGXStyle& style, WORD id) {
  return style.HasUserAttribute(id) ? style.GetUserAttribute(id).GetValue() : CString();
}

// A number text with the format's count of fractional digits.
CString NumberText(double value, int fraction) {
  // With two digits 12.5 becomes "12.50". The clamp also matters for negative counts: printf would
  // ignore a negative precision and write six digits.
  CString text;
  text.Format("%.*f", std::clamp(fraction, 0, 15), value);
  return text;
}

// "." as the format writes its decimal separator.
CString WithSeparator(CString text, char separator) {
  // Every dot is replaced, so the text must be a plain number without grouping: "1234.5" becomes
  // "1234,5" for a comma. A separator of 0 leaves the text as it is.
  if (separator != 0 && separator != '.') text.Replace('.', separator);
  return text;
}

}  // namespace

CGXCurrencyEdit::CGXCurrencyEdit(CGXGridCore* grid, UINT id) : CGXStatic(grid), m_nWndId(id) {}

// The window goes first because it was given m_pFont with WM_SETFONT, which does not pass
// ownership; the font may only be deleted once no window uses it.
CGXCurrencyEdit::~CGXCurrencyEdit() {
  if (m_hWnd != nullptr) DestroyWindow();
  delete m_pFont;
}

// Can be called repeatedly: an existing window is kept and counts as success. The styles removed
// are those that do not suit a one-line amount, and WS_CHILD is added whatever the caller passes,
// so Init can call with 0.
BOOL CGXCurrencyEdit::CreateCurrencyWnds(DWORD style) {
  if (m_hWnd != nullptr) return TRUE;
  style &= ~static_cast<DWORD>(ES_MULTILINE | ES_UPPERCASE | ES_LOWERCASE | ES_PASSWORD | ES_AUTOVSCROLL |
                                ES_WANTRETURN);
  // The formatting amount of the other cells needs no window of its own.
  return Create(style | WS_CHILD, CRect(0, 0, 0, 0), GetGridWnd(), m_nWndId);
}

// The button is the fourth character of the attributes text: "11 1" shows it, "11 0" does not. A
// text of fewer than four characters shows none; the replacement text used in FormatFromStyle does
// not apply here.
BOOL CGXCurrencyEdit::ShowsCalculatorButton(const CGXStyle& style) {
  const CString attributes = Attr(style, GX_IDS_UA_CURRENCY_ATTRIBUTES);
  return attributes.GetLength() > 3 && attributes[3] != '0';
}

// Starts from the default format and overwrites only what the style has an attribute for, so a
// missing attribute keeps its default. The object is built afresh on each call and no setting of
// another cell can linger in it.
CGXBCurrencyFormat CGXCurrencyEdit::FormatFromStyle(const CGXStyle& style) {
  CGXBCurrencyFormat format(TRUE);
  if (style.HasUserAttribute(GX_IDS_UA_CURRENCY_ATTRIBUTES)) {
    CString attributes = Attr(style, GX_IDS_UA_CURRENCY_ATTRIBUTES);
    if (!attributes.IsEmpty()) {
      // A text of the wrong length is replaced as a whole, which keeps the indexes below in range.
      // "11 1" means leading zero on, separator line on and a space for padding; the fourth
      // character is read by ShowsCalculatorButton.
      if (attributes.GetLength() != 4) attributes = "11 1";
      format.m_bLeadingZero = attributes[0] - '0';
      format.m_bSeparatorLine = attributes[1] - '0';
      format.SetPaddingChar(attributes[2]);
    }
  }
  // Pattern indexes beyond the tables take the last pattern.
  if (style.HasUserAttribute(GX_IDS_UA_CURRENCY_POSITIVE))
    format.m_nPositivePattern = std::clamp(std::atoi(Attr(style, GX_IDS_UA_CURRENCY_POSITIVE)), 0, 3);
  if (style.HasUserAttribute(GX_IDS_UA_CURRENCY_NEGATIVE))
    format.m_nNegativePattern = std::clamp(std::atoi(Attr(style, GX_IDS_UA_CURRENCY_NEGATIVE)), 0, 15);
  if (style.HasUserAttribute(GX_IDS_UA_CURRENCY_DIGITS))
    format.m_nIntegerDigits = std::atoi(Attr(style, GX_IDS_UA_CURRENCY_DIGITS));
  if (style.HasUserAttribute(GX_IDS_UA_CURRENCY_FRACTION))
    format.m_nFractionalDigits = std::clamp(std::atoi(Attr(style, GX_IDS_UA_CURRENCY_FRACTION)), 0, 15);
  if (style.HasUserAttribute(GX_IDS_UA_CURRENCY_SYMBOL)) {
    const CString symbol = Attr(style, GX_IDS_UA_CURRENCY_SYMBOL);
    // A leading "0" stands for no symbol at all, as does an empty attribute: "$" is kept, "0"
    // gives an empty symbol.
    format.m_strSymbol = !symbol.IsEmpty() && symbol[0] == '0' ? CString() : symbol;
  }
  if (style.HasUserAttribute(GX_IDS_UA_CURRENCY_SEPARATORS)) {
    CString separators = Attr(style, GX_IDS_UA_CURRENCY_SEPARATORS);
    // The first character separates thousands and the second the decimals. ".," gives a dot and a
    // comma; "0," turns grouping off and keeps the decimal comma. Any other length falls back to
    // ",.".
    if (separators.GetLength() != 2) separators = ",.";
    format.m_cThousandsSep = separators[0] == '0' ? 0 : separators[0];
    format.m_cDecimalSep = separators[1];
  }
  return format;
}

// A null target means this control's own editing window.
void CGXCurrencyEdit::ApplyCurrencyAttributes(CGXBCurrencyEdit* target, const CGXStyle& style) {
  (target != nullptr ? target : this)->SetFormat(FormatFromStyle(style));
}

// The packed attributes text is edited through a mask and the two patterns through choice lists;
// FormatFromStyle later reads the patterns back as numbers. The other four are registered by id
// alone.
void CGXCurrencyEdit::AddUserAttributes(CGXStylesMap* map) {
  CGXStyle masked;
  masked.SetControl(52535).SetUserAttribute(51023, "##AAAA#");
  map->AddUserAttribute(GX_IDS_UA_CURRENCY_ATTRIBUTES, &masked);
  CGXStyle positive;
  positive.SetControl(52532).SetChoiceList(GXGetString(20065));
  map->AddUserAttribute(GX_IDS_UA_CURRENCY_POSITIVE, &positive);
  CGXStyle negative;
  negative.SetControl(52532).SetChoiceList(GXGetString(20064));
  map->AddUserAttribute(GX_IDS_UA_CURRENCY_NEGATIVE, &negative);
  map->AddUserAttribute(GX_IDS_UA_CURRENCY_DIGITS);
  map->AddUserAttribute(GX_IDS_UA_CURRENCY_FRACTION);
  map->AddUserAttribute(GX_IDS_UA_CURRENCY_SYMBOL);
  map->AddUserAttribute(GX_IDS_UA_CURRENCY_SEPARATORS);
}

// Gives the amount in the form Store writes: no symbol, no grouping and "." for the decimals,
// whatever the window shows. With two fractional digits 1234.5 gives "1234.50".
CString CGXCurrencyEdit::GetNumberText() {
  // Amounts are stored whole: a digit limit refuses typing, never shortens.
  return NumberText(Text().GetValue(), GetFormatRef().m_nFractionalDigits);
}

// ---- Binding ----------------------------------------------------------------

void CGXCurrencyEdit::Init(ROWCOL row, ROWCOL col) {
  // Set before anything is loaded, so that WM_SETTEXT does not take the loading for an edit by the
  // user.
  m_bBusy = TRUE;
  CGXStatic::Init(row, col);
  if (m_hWnd == nullptr) CreateCurrencyWnds(0);
  const CGXStyle& style = CGXControl::GetStyle();
  // Must come before the text is loaded, since SetCurrentText writes the decimal separator of the
  // format in force.
  ApplyCurrencyAttributes(nullptr, style);
  SetCurrentText(style.GetIncludeValue() ? style.GetValue() : CString());
  if (style.GetIncludeHorizontalAlignment()) {
    const UINT align = style.GetHorizontalAlignment();
    SetAlignment(align == DT_RIGHT ? 2 : align == DT_CENTER ? 1 : 0);
  }
  SetSel(0, 0);
  // Otherwise an undo in this cell could bring back the amount of the cell the window served
  // before.
  Text().EmptyUndo();
  m_bActive = FALSE;
  CGXGridParam* param = m_pGrid->GetParam();
  // With bit 4 of m_wActivateCell the cell is in editing state as soon as it is bound, unless
  // OnStartEditing refuses.
  if (m_hWnd != nullptr && param != nullptr && (param->m_wActivateCell & 4) != 0 && OnStartEditing()) SetActive(TRUE);
  m_bBusy = FALSE;
  // Cleared last, after the loading and the activation above, so a freshly bound cell starts out
  // unmodified and Store leaves it alone.
  m_bModified = FALSE;
}

BOOL CGXCurrencyEdit::Store() {
  CString text;
  // Having nothing to store counts as success. FALSE can only come from the grid's refusal of the
  // value below.
  if (!m_bInit || !m_bModified || !GetCurrentText(text)) return TRUE;
  // The text has already been fetched at this point; editing ends and the held style is released
  // before the grid receives the new value.
  SetActive(FALSE);
  FreeStyle(TRUE);
  return m_pGrid->SetValueRangeFromString(CGXRange(m_nRow, m_nCol), text, 0, 1);
}

// Gives the amount as displayed: the window's text during editing, otherwise the style's value
// formatted. GetCurrentText gives the plain number instead.
void CGXCurrencyEdit::GetValue(CString& text) {
  text.Empty();
  if (m_bActive && m_hWnd != nullptr) {
    GetWindowText(text);
  } else if (m_bInit) {
    GetControlText(text, m_nRow, m_nCol, nullptr, CGXControl::GetStyle());
  }
}

void CGXCurrencyEdit::SetValue(LPCTSTR text) {
  if (!m_bInit || m_hWnd == nullptr) return;
  if (!m_bActive) SetActive(TRUE);
  // A refused text changes neither the amount nor m_bModified, but the cell has become active by
  // then.
  if (!ValidateString(CString(text))) return;
  if (SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(WithSeparator(text, GetFormatRef().m_cDecimalSep).GetString()))) {
    m_bModified = TRUE;
    OnModifyCell();
  }
}

BOOL CGXCurrencyEdit::GetCurrentText(CString& text) {
  if (!m_bInit) return FALSE;
  text = GetNumberText();
  return TRUE;
}

void CGXCurrencyEdit::SetCurrentText(const CString& text) {
  if (m_hWnd == nullptr) return;
  // The former state is put back at the end instead of FALSE, because Init calls this while it is
  // busy itself and has to stay so.
  const BOOL busy = m_bBusy;
  m_bBusy = TRUE;
  // An empty text becomes the amount zero, as the window always holds a number.
  if (text.IsEmpty()) {
    SetValueEx(0, FALSE);
  } else {
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(WithSeparator(text, GetFormatRef().m_cDecimalSep).GetString()));
  }
  m_bBusy = busy;
}

CString CGXCurrencyEdit::DisplayText(const CString& value, const CGXStyle& style) {
  // The captive takes on the format of the cell being shown, so drawing other cells does not
  // disturb the amount or format in the editing window. A value that cannot be parsed gives an
  // empty text.
  m_captive.SetFormat(FormatFromStyle(style));
  if (!m_captive.SetText(WithSeparator(value, m_captive.GetFormat().m_cDecimalSep))) {
    // The digit limit refuses typing only: a stored amount shows whole.
    double magnitude = 0;
    BOOL negative = FALSE;
    if (!m_captive.GetFormat().ParseValue(WithSeparator(value, m_captive.GetFormat().m_cDecimalSep), magnitude,
                                          negative))
      return CString();
    m_captive.SetValueEx(magnitude, negative);
  }
  return m_captive.GetText();
}

// Works in two ways. A given value is formatted with the window's current format and the style is
// ignored; with a null value the style supplies both value and format. FALSE means there is
// nothing to show or the text is not an amount.
BOOL CGXCurrencyEdit::GetControlText(CString& text, ROWCOL, ROWCOL, LPCTSTR value, const CGXStyle& style) {
  text.Empty();
  if (value != nullptr) {
    // A given text goes through the edited amount's own format.
    double magnitude = 0;
    BOOL negative = FALSE;
    const CString given = WithSeparator(value, GetFormatRef().m_cDecimalSep);
    if (!GetFormatRef().ParseValue(given, magnitude, negative)) return FALSE;
    GetFormatRef().FormatValue(magnitude, text, negative);
    return TRUE;
  }
  if (!style.GetIncludeValue() || style.GetValue().IsEmpty()) return FALSE;
  text = DisplayText(style.GetValue(), style);
  return !text.IsEmpty();
}

BOOL CGXCurrencyEdit::ConvertControlTextToValue(CString& text, ROWCOL row, ROWCOL col, const CGXStyle* style) {
  CGXStyle composed;
  if (style == nullptr) {
    m_pGrid->ComposeStyleRowCol(row, col, composed);
    style = &composed;
  }
  // An empty text is accepted and stays empty, so a cell can be cleared instead of being set to
  // zero.
  if (text.IsEmpty()) return TRUE;
  const CGXBCurrencyFormat format = FormatFromStyle(*style);
  double magnitude = 0;
  BOOL negative = FALSE;
  // The text comes in as displayed and already has the format's separators: with ".," and two
  // digits "1.234,50" becomes "1234.50". If it cannot be parsed it is left unchanged.
  if (!format.ParseValue(text, magnitude, negative)) return FALSE;
  text = NumberText(negative ? -magnitude : magnitude, format.m_nFractionalDigits);
  return TRUE;
}

const CGXStyle* CGXCurrencyEdit::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, int mode,
                                                  int storeKind, const CGXStyle* currentStyle) {
  // The base class stores first; the rest only brings the editing window into line when the
  // current cell was the one changed.
  const CGXStyle* result = CGXStatic::StoreStyleRowCol(row, col, style, mode, storeKind, currentStyle);
  if (style == nullptr || (mode != 0 && mode != 1) || !m_pGrid->IsCurrentCell(row, col)) return result;
  // A new value reloads the cell only while the user has not changed the amount, so typing in
  // progress is not lost. A change of control id reloads it in either case.
  if ((style->GetIncludeValue() && !m_bModified) || style->GetIncludeControl()) {
    Reset();
  } else if (m_bInit) {
    // One attribute found is enough, because the whole format is rebuilt from the cell's style.
    // The loop walks the ids as a range and so depends on their being numbered in sequence.
    for (WORD id = GX_IDS_UA_CURRENCY_ATTRIBUTES; id <= GX_IDS_UA_CURRENCY_FRACTION; ++id) {
      if (!style->HasUserAttribute(id)) continue;
      ApplyCurrencyAttributes(nullptr, CGXControl::GetStyle());
      break;
    }
  }
  return result;
}

// ---- Drawing ----------------------------------------------------------------

void CGXCurrencyEdit::Draw(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                           const CGXStyle* baseStyle) {
  // Only the active current cell uses the window. The other cells, and this one too while
  // printing, are painted as static text.
  if (!(IsInitializedFor(row, col) && m_bActive && IsCurrentCell() && !m_pGrid->IsPrinting() && m_hWnd != nullptr)) {
    CGXStatic::Draw(dc, rect, row, col, style, baseStyle);
    return;
  }
  const BOOL busy = m_bBusy;
  m_bBusy = TRUE;
  delete m_pFont;
  m_pFont = new CFont;
  LOGFONT lf = style.GetFont().GetZoomedLogFont(m_pGrid->GetZoom());
  // The window edits its text upright, even where the style turns the text by an angle.
  lf.lfOrientation = 0;
  lf.lfEscapement = 0;
  m_pFont->CreateFontIndirect(&lf);
  const bool blackWhite = GXDrawsBlackWhite(m_pGrid) != FALSE;
  const COLORREF back = blackWhite ? RGB(255, 255, 255)
                        : style.GetIncludeInterior() ? style.GetInterior().GetColor()
                                                     : RGB(255, 255, 255);
  const COLORREF textColor = blackWhite ? RGB(0, 0, 0)
                             : style.GetIncludeTextColor() ? style.GetTextColor()
                                                           : RGB(0, 0, 0);
  // Fills the whole cell, since the window may cover just one line of it.
  DrawBackground(dc, rect, style, TRUE);
  CRect r = CGXStatic::GetCellRect(row, col, &rect, &style);
  CFont* old = dc->SelectObject(m_pFont);
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  dc->SelectObject(old);
  m_nLineHeight = tm.tmHeight + tm.tmExternalLeading + 1;
  // Without wrapping, the window shrinks to one line placed by the vertical alignment. In a cell
  // from 0 to 40 with a line height of 17, centring moves the top to (40 - 17) / 2 = 11 and the
  // bottom to 27. A cell lower than one line keeps its top and its own bottom.
  if (!style.GetWrapText()) {
    const UINT vertical = style.GetIncludeVerticalAlignment() ? style.GetVerticalAlignment() : DT_TOP;
    if (vertical == DT_VCENTER && r.Height() > m_nLineHeight) r.top += (r.Height() - m_nLineHeight) / 2;
    if (vertical == DT_BOTTOM && r.bottom - m_nLineHeight >= r.top) r.top = r.bottom - m_nLineHeight;
    r.bottom = std::min<LONG>(r.bottom, r.top + m_nLineHeight - 1);
  }
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pFont->GetSafeHandle()), 0);
  const UINT wanted = ShowsCalculatorButton(style) ? kCalculatorBitmap : 0;
  // The button is set up again only when its bitmap or its presence changes, not at each paint.
  if (wanted != GetButtonBitmapId() || (wanted != 0) != HasButton()) SetButtonBitmap(wanted);
  MoveWindow(r, FALSE);
  // Works on a copy, then sets it back as a whole. Both signs get the same colour, so negative
  // amounts follow the cell's text colour too.
  CGXBCurrencyFormat format = GetFormatRef();
  format.SetBackgroundColor(back);
  format.SetPositiveColor(textColor);
  format.SetNegativeColor(textColor);
  SetFormat(format);
  m_bActive = TRUE;
  // The focus is taken over only from the grid window itself, so a repaint cannot pull it away
  // from a dialog or another program. The flag tells the grid that the change comes from the
  // control.
  if (CWnd* grid = GetGridWnd(); grid != nullptr && ::GetFocus() == grid->GetSafeHwnd()) {
    m_pGrid->m_bControlMovesWindows = TRUE;
    SetFocus();
    m_pGrid->m_bControlMovesWindows = FALSE;
  }
  ShowWindow(SW_SHOW);
  SendMessage(EM_SETREADONLY, CGXControl::IsReadOnly());
  Invalidate(FALSE);
  UpdateWindow();
  // Calls CGXControl directly and passes over CGXStatic, whose drawing is for cells without the
  // window.
  CGXControl::Draw(dc, rect, row, col, style, baseStyle);
  // Keeps the grid's next paint from drawing over the window.
  m_pGrid->m_ExcludedRects.push_back(rect);
  m_bBusy = busy;
}

void CGXCurrencyEdit::Hide() {
  if (m_hWnd == nullptr || !IsWindowVisible()) return;
  m_pGrid->m_bControlMovesWindows = TRUE;
  ::HideCaret(m_hWnd);
  // Read before the window is moved and hidden, so the test below knows whether it had the focus.
  // If so, the grid gets it and goes on receiving the keys.
  const HWND focus = ::GetFocus();
  MoveWindow(CRect(0, 0, 0, 0), FALSE);
  ShowWindow(SW_HIDE);
  if (focus == m_hWnd) {
    if (CWnd* grid = GetGridWnd()) grid->SetFocus();
  }
  m_pGrid->m_bControlMovesWindows = FALSE;
}

// ---- Keys and mouse on the cell -----------------------------------------------

BOOL CGXCurrencyEdit::StartAndActivate() {
  // An active cell is not asked again. Otherwise OnStartEditing can refuse, and m_bActive must be
  // set before Refresh because Draw shows the window only for an active cell.
  if (!m_bActive) {
    if (!OnStartEditing()) return FALSE;
    SetActive(TRUE);
    Refresh();
  }
  return TRUE;
}

BOOL CGXCurrencyEdit::LButtonUp(UINT flags, CPoint point, UINT hit) {
  const WORD mode = m_pGrid->GetParam() != nullptr ? m_pGrid->GetParam()->m_wActivateCell : 0;
  if (m_hWnd != nullptr && (mode & 7) != 0 && StartAndActivate()) {
    // The caret goes where the click was, in the shown amount.
    if (m_bInit) {
      CRect cell = m_pGrid->CalcRectFromRowColCovered(m_nRow, m_nCol, m_nRow, m_nCol);
      const CString& shown = Text().GetText();
      CClientDC dc(GetGridWnd());
      CFont* old = m_pGrid->SelectStyleFont(&dc, CGXControl::GetStyle(), nullptr);
      int caret = shown.GetLength();
      const int left = CGXStatic::GetCellRect(m_nRow, m_nCol, &cell, &CGXControl::GetStyle()).left;
      // The caret goes before the first character whose middle lies right of the click. If a
      // character spans 10 to 18 from the left edge, its middle is 14: a click at 13 lands before
      // it, one at 15 after it. A click beyond the last character leaves the caret at the end.
      for (int i = 0; i < shown.GetLength(); ++i) {
        const int mid = left + (dc.GetTextExtent(shown, i).cx + dc.GetTextExtent(shown, i + 1).cx) / 2;
        if (mid > point.x) {
          caret = i;
          break;
        }
      }
      if (old != nullptr) dc.SelectObject(old);
      SelectAsClicked(caret, m_pGrid->m_nPressClicks);
    }
  }
  CGXStatic::LButtonUp(flags, point, hit);
  return TRUE;
}

BOOL CGXCurrencyEdit::LButtonDblClk(UINT flags, CPoint point) {
  const WORD mode = m_pGrid->GetParam() != nullptr ? m_pGrid->GetParam()->m_wActivateCell : 0;
  // Bit 8 of m_wActivateCell stands for starting on a double click; LButtonUp tests the three
  // lower bits.
  if (!m_bActive && (mode & 8) != 0) StartAndActivate();
  CGXStatic::LButtonDblClk(flags, point);
  return TRUE;
}

void CGXCurrencyEdit::ToggleCellSign(const CString& text) {
  if (m_hWnd == nullptr) return;
  double magnitude = 0;
  BOOL negative = FALSE;
  // Checked before activation, so a text that is no amount, or a read-only cell, does not start
  // editing.
  if (!GetFormatRef().ParseValue(WithSeparator(text, GetFormatRef().m_cDecimalSep), magnitude, negative) ||
      CGXControl::IsReadOnly())
    return;
  if (!m_bActive) StartAndActivate();
  Text().SetValueEx(magnitude, !negative);
  // Setting the text without reading it back marks the cell modified.
  SetTextNoParse(Text().GetText());
}

// Handles keys that reach the cell through the grid. FALSE leaves the key to the grid. Space flips
// the sign of the stored amount, and Home and End open the cell with the caret at that end.
BOOL CGXCurrencyEdit::KeyDown(UINT key, UINT, UINT) {
  if (CtrlHeld() || m_hWnd == nullptr) return FALSE;
  if (key == VK_SPACE) {
    ToggleCellSign(m_bInit ? m_pGrid->GetCellValue(m_nRow, m_nCol) : CString());
    return TRUE;
  }
  if (key != VK_END && key != VK_HOME) return FALSE;
  // If editing is refused the key still counts as handled, so the grid does not act on Home or
  // End.
  if (!StartAndActivate()) return TRUE;
  SetSel(-1, 0);
  Text().SetCaret(key == VK_END ? Text().GetText().GetLength() : 0);
  if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol)) Refresh();
  return TRUE;
}

BOOL CGXCurrencyEdit::HandleChar(UINT ch, UINT, UINT) {
  if (ch < 32 || ch == 127 || CGXControl::IsReadOnly() || m_hWnd == nullptr) return FALSE;
  if (m_bActive) {
    // Typed ahead before the window took the focus: it still belongs here.
    SendMessage(WM_CHAR, ch, 0);
    return TRUE;
  }
  if (!StartAndActivate()) return FALSE;
  // The whole amount is selected so that the first character typed replaces it. That character is
  // posted, not sent, and so arrives after Refresh has had its turn.
  SetSel(0, -1);
  PostMessage(WM_CHAR, ch, 0);
  Refresh();
  return FALSE;
}

BOOL CGXCurrencyEdit::SysKeyDown(UINT key, UINT, UINT) {
  if (key == VK_UP) {
    if (m_hWnd != nullptr) SetFocus();
    return FALSE;
  }
  if (key != VK_DOWN || m_hWnd == nullptr) return FALSE;
  if (!StartAndActivate()) return FALSE;
  // Draw gives the window its place and its calculator button, so the cell is painted at once,
  // before HasButton is asked and the calculator opens.
  Refresh();
  if (CWnd* grid = GetGridWnd()) grid->UpdateWindow();
  if (HasButton()) ShowCalculator();
  return FALSE;
}

void CGXCurrencyEdit::GetSortKey(ROWCOL, ROWCOL, void*, const CGXStyle& style, CString& key) {
  key = style.GetIncludeValue() ? style.GetValue() : CString();
  if (key.IsEmpty()) return;
  const CGXBCurrencyFormat format = FormatFromStyle(style);
  double magnitude = 0;
  BOOL negative = FALSE;
  // Brings amounts into one form, so "5" and "5.0" both give "5.00" with two digits. A value that
  // is no amount keeps its own text as the key.
  if (format.ParseValue(WithSeparator(key, format.m_cDecimalSep), magnitude, negative))
    key = NumberText(negative ? -magnitude : magnitude, format.m_nFractionalDigits);
}

void CGXCurrencyEdit::ReplaceSel(LPCTSTR text) {
  if (!m_bActive) {
    CGXStatic::ReplaceSel(text);
    return;
  }
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ReplaceSelection(text).GetString()));
  m_bModified = TRUE;
  OnModifyCell();
}

int CGXCurrencyEdit::GetSelectedText(CString& text) {
  if (m_bActive) {
    text = GetSelText();
    return !text.IsEmpty();
  }
  // Outside editing there is no selection: the caller gets the full text, and FALSE says that it
  // is not a selected part.
  GetValue(text);
  return FALSE;
}

namespace {
// Both texts are taken by value, so changing them to upper case does not touch the caller's. The
// position found is used on the original text.
int FindIn(CString text, CString find, BOOL matchCase, int start) {
  if (find.IsEmpty()) return -1;
  if (!matchCase) {
    text.MakeUpper();
    find.MakeUpper();
  }
  return text.Find(find, std::max(start, 0));
}
}  // namespace

BOOL CGXCurrencyEdit::FindText(void* request, ROWCOL row, ROWCOL col, BOOL fromCurrent, BOOL select) {
  const auto* find = static_cast<const GXFindReplaceState*>(request);
  if (find == nullptr || find->strFind.IsEmpty()) return FALSE;
  if (IsInitializedFor(row, col) && m_bActive) {
    // The amount is searched without its symbol.
    CString what = find->strFind;
    const CString& symbol = GetFormatRef().m_strSymbol;
    if (!symbol.IsEmpty() && what.Left(symbol.GetLength()) == symbol) what = what.Mid(symbol.GetLength());
    const int selStart = Text().HasSelection() ? std::min(Text().GetSelStart(), Text().GetSelEnd()) : -1;
    // Searching from the current place may find the selected match again; otherwise the search
    // starts one character further on. With a selection at 3 it starts at 3 or at 4.
    const int from = selStart < 0 ? 0 : fromCurrent ? selStart : selStart + 1;
    const int at = FindIn(Text().GetText(), what, find->bCase, from);
    if (at < 0) return FALSE;
    if (select) SetSel(at, at + what.GetLength());
    return TRUE;
  }
  CGXStyle composed;
  m_pGrid->ComposeStyleRowCol(row, col, composed);
  CString shown;
  GetControlText(shown, row, col, nullptr, composed);
  const int at = FindIn(shown, find->strFind, find->bCase, 0);
  if (at < 0) return FALSE;
  if (select) {
    m_pGrid->ScrollCellInView(row, col);
    m_pGrid->SetCurrentCell(row, col, 36);
    // The grid may not have made this the current cell, so the selection is set only if the
    // control is now bound to it. The match is reported in either case.
    if (IsInitializedFor(row, col)) {
      SetActive(TRUE);
      SetSel(at, at + find->strFind.GetLength());
      Refresh();
    }
  }
  return TRUE;
}

BOOL CGXCurrencyEdit::ReplaceAll(void* request, ROWCOL row, ROWCOL col) {
  const auto* find = static_cast<const GXFindReplaceState*>(request);
  if (find == nullptr) return FALSE;
  return ReplaceAllText(row, col, find->strFind, find->strReplace, find->bCase);
}

BOOL CGXCurrencyEdit::ReplaceAllText(ROWCOL row, ROWCOL col, const CString& find, const CString& replacement,
                                     BOOL matchCase) {
  if (find.IsEmpty()) return FALSE;
  CGXStyle composed;
  m_pGrid->ComposeStyleRowCol(row, col, composed);
  const bool active = IsInitializedFor(row, col) && m_bActive;
  CString source;
  char separator = '.';
  if (active) {
    source = Text().GetText().Mid(std::max(Text().GetSelStart(), 0));
    separator = GetFormatRef().m_cDecimalSep;
  } else {
    GetControlText(source, row, col, nullptr, composed);
    if (source.IsEmpty()) source = "0";
    separator = FormatFromStyle(composed).m_cDecimalSep;
  }
  CString put = replacement;
  if (separator != 0 && find.Find(separator) >= 0 && put.Find(separator) < 0) put += ".";
  // The search runs on copies that may be in upper case, while the result is pieced together from
  // the source, so untouched parts keep their case.
  CString upper = source;
  CString upperFind = find;
  if (!matchCase) {
    upper.MakeUpper();
    upperFind.MakeUpper();
  }
  // The result grows as it needs.
  CString result;
  int from = 0;
  int replaced = 0;
  for (int at; (at = upper.Find(upperFind, from)) >= 0; ++replaced) {
    result += source.Mid(from, at - from);
    result += put;
    // Goes on behind the match, so inserted text is never searched again and matches cannot
    // overlap: "111" contains "11" once.
    from = at + find.GetLength();
  }
  if (replaced == 0) return FALSE;
  result += source.Mid(from);
  const CGXBCurrencyFormat format = active ? GetFormatRef() : FormatFromStyle(composed);
  double magnitude = 0;
  BOOL negative = FALSE;
  // The result has to be an amount still, or the cell stays as it was. Replacing "2" by "3" in
  // "12.50" gives "13.50" and is stored; letters that do not parse are refused.
  if (!format.ParseValue(result, magnitude, negative)) return FALSE;
  CString formatted;
  format.FormatValue(magnitude, formatted, negative);
  return m_pGrid->SetValueRange(CGXRange(row, col), NumberText(negative ? -magnitude : magnitude,
                                                                format.m_nFractionalDigits));
}

BOOL CGXCurrencyEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bActive && HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == m_hWnd) OnModifyCell();
  return CGXStatic::OnCommand(wParam, lParam);
}

// ---- The editing window's messages --------------------------------------------

LRESULT CGXCurrencyEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // A dialog asks this before it handles keys such as Tab or the arrows itself; the bits are
    // added to the base's answer.
    case WM_GETDLGCODE: return CGXBCurrencyEdit::WindowProc(message, wParam, lParam) | 0x83;
    // Reports the background as done, since Draw has already filled the cell.
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFOCUS:
      if (m_bModified) {
        // Digits typed before the window had the focus stay; the focus must
        // not select them for the next key to replace.
        const int caret = Text().GetCaret();
        const LRESULT result = CGXBCurrencyEdit::WindowProc(message, wParam, lParam);
        Text().ClearSelection();
        Text().SetCaret(caret);
        PlaceCaret();
        Invalidate(FALSE);
        return result;
      }
      break;
    case WM_KILLFOCUS: {
      const LRESULT result = CGXBCurrencyEdit::WindowProc(message, wParam, lParam);
      ForwardKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
      return result;
    }
    case WM_KEYUP:
    case WM_SYSCHAR:
    case WM_SYSKEYUP:
      // The grid sees these keys first, and the editing window gets only those it does not handle.
      if (m_pGrid->ProcessKeys(this, message, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam))) return 0;
      break;
    case WM_SYSKEYDOWN:
      if (m_pGrid->ProcessKeys(this, message, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam))) return 0;
      break;
    case WM_KEYDOWN: {
      const UINT key = static_cast<UINT>(wParam);
      if (m_bInit) m_pGrid->ScrollCellInView(m_nRow, m_nCol);
      auto toGrid = [&] {
        return m_pGrid->ProcessKeys(this, WM_KEYDOWN, key, LOWORD(lParam), HIWORD(lParam));
      };
      // Ctrl combinations skip the cell's own handling and go straight to the base window.
      if (CtrlHeld()) break;
      const int caret = Text().GetCaret();
      const int length = Text().GetText().GetLength();
      switch (key) {
        // These always belong to the grid, and 0 is returned whatever it makes of them, so the
        // amount is never changed by them.
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
        case VK_DOWN: toGrid(); return 0;
        case VK_SPACE: ToggleCellSign(Text().GetText()); return 0;
        case VK_LEFT:
          // Left and Right move the caret inside the amount and go to the grid only at its ends.
          // In "12.50" Right leaves the window at caret 5.
          if (caret > 0) break;
          toGrid();
          return 0;
        case VK_RIGHT:
          if (caret < length) break;
          toGrid();
          return 0;
        case VK_INSERT:
          if (ShiftHeld()) {
            CGXControl::Paste();
            return 0;
          }
          break;
        case VK_DELETE:
          m_bModified = TRUE;
          if (ShiftHeld()) {
            OnEditCut();
          } else {
            DeleteChar();
          }
          return 0;
        default:
          // Function keys up to F24 go to the grid, apart from F2 and F4, which stay with the
          // editing window.
          if (key >= VK_F1 && key <= VK_F1 + 23 && key != VK_F2 && key != VK_F4) {
            toGrid();
            return 0;
          }
          break;
      }
      break;
    }
    case WM_CHAR: {
      if (!m_bInit || !m_bActive || CGXControl::IsReadOnly() || wParam == VK_BACK) return 0;
      if (CtrlHeld() || wParam == '\r' || wParam == '\n') return 0;
      // The window takes the character first and the grid is told afterwards, so its handlers find
      // the amount already changed.
      const LRESULT result = CGXBCurrencyEdit::WindowProc(message, wParam, lParam);
      m_pGrid->ProcessKeys(this, WM_CHAR, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case kCalculatorResult: {
      if (CGXControl::IsReadOnly()) return 0;
      // The calculator writes "."; the amount's format may not.
      const CString result = WithSeparator(reinterpret_cast<LPCTSTR>(lParam), GetFormatRef().m_cDecimalSep);
      if (!m_bActive) StartAndActivate();
      return SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(result.GetString()));
    }
    case WM_SETTEXT:
      // Tells an edit from loading. Text set by Init or SetCurrentText comes with m_bBusy on and
      // goes to the base without marking the cell. Text set without parsing, as by ToggleCellSign,
      // marks it modified.
      if (!GetParseOnSetText() && !m_bBusy && m_bInit) {
        const LRESULT result = CGXBCurrencyEdit::WindowProc(message, wParam, lParam);
        m_bModified = TRUE;
        OnModifyCell();
        return result;
      }
      break;
    default: break;
  }
  return CGXBCurrencyEdit::WindowProc(message, wParam, lParam);
}
