// The windows combo cell.
#include "grid/cells/GXComboBoxWnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "grid/cells/GXComboBox.h"
#include "grid/cells/GXEditControl.h"
#include "grid/core/GXAppData.h"
#include "grid/core/GXDrawing.h"
#include "grid/core/GXFindReplaceState.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

// Edits a grid cell through a real Windows combo box window that is laid over the cell while it is
// active; otherwise the cell is painted as static text with a drop-down button. Init loads the
// window from the cell's style, StartAndActivate or SetActive marks the cell active, and the next
// Draw places and shows the window. Changes come back as notifications in OnCommand, which set
// m_bModified, and Store writes the value to the grid only if that flag is set. Keys typed in the
// combo or its edit part pass through FilterGridKey, which decides between grid and window.
const GXControlClass CGXComboBoxWnd::CGXComboBoxWndRecord = {"CGXComboBoxWnd", &CGXStatic::CGXStaticRecord};

namespace {
BOOL CtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }
}  // namespace

// The edit part is a separate child window with its own focus and key messages, so it repeats the
// combo's key filter and focus reporting here.
LRESULT CGXComboEditPart::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KILLFOCUS: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      const HWND next = reinterpret_cast<HWND>(wParam);
      const HWND combo = m_pCombo != nullptr ? m_pCombo->GetSafeHwnd() : nullptr;
      // Focus moving between the edit and its own combo stays inside the cell and is not reported.
      // A move elsewhere, or to no window at all, is passed to the combo as its own loss of focus.
      if (combo != nullptr && next != combo && (next == nullptr || !::IsChild(combo, next)))
        ::SendMessage(combo, WM_KILLFOCUS, wParam, 0);
      return result;
    }
    case WM_KEYDOWN:
      // A nonzero answer means the key has been dealt with, so the edit must not see it as well.
      if (m_pCombo != nullptr &&
          m_pCombo->FilterGridKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
        return 0;
      break;
    case WM_GETDLGCODE:
      // Tab is the grid's, to move between cells, not the dialog's.
      if (m_pCombo != nullptr && m_pCombo->GetGrid() != nullptr)
        return m_pCombo->GetGrid()->OnGridGetDlgCode(static_cast<UINT>(CWnd::WindowProc(message, wParam, lParam)));
      break;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

CGXComboBoxWnd::CGXComboBoxWnd(CGXGridCore* grid) : CGXStatic(grid) {
  if (GXGetAppData()->m_bBelowVersion4) m_nMargin = 2;
  m_bRefreshOnSetCurrentCell = TRUE;
  m_wndEdit.m_pCombo = this;
}

CGXComboBoxWnd::~CGXComboBoxWnd() {
  // The edit part is released first, because destroying the combo destroys its child too, and the
  // messages of that would still run through m_wndEdit.
  if (m_wndEdit.GetSafeHwnd() != nullptr) m_wndEdit.UnsubclassWindow();
  if (m_hWnd != nullptr) DestroyWindow();
  // The font goes after the window: WM_SETFONT hands over only a handle, and the window draws with
  // it until it is destroyed.
  delete m_pFont;
}

// The window starts with an empty rectangle and hidden; Draw gives it its place. When creation
// fails m_hWnd stays null, which SetActive and the editing methods test for.
BOOL CGXComboBoxWnd::CreateComboWindow(DWORD style, UINT id) {
  m_pButton = new CGXComboBoxWndButton(this);
  AddChild(m_pButton);
  m_dwComboStyle = style;
  CWnd* grid = GetGridWnd();
  if (!CreateEx(0, "GXCOMBOBOX", nullptr, style | WS_CHILD, CRect(0, 0, 0, 0), grid, id)) return FALSE;
  // The low two bits of the style hold the combo's type. A CBS_DROPDOWNLIST has no edit child, so
  // m_wndEdit stays without a window there, and code that touches the selection checks for that.
  if (HWND edit = ::GetWindow(m_hWnd, GW_CHILD); edit != nullptr && (style & 3) != CBS_DROPDOWNLIST)
    m_wndEdit.SubclassWindow(edit);
  m_bNotOwnerDrawn = (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) == 0;
  return TRUE;
}

// Going active drops the style held for the cell and gets it again, so that editing starts from
// the present one. Without a window the cell cannot become active. Nothing is shown here; that is
// left to Draw.
void CGXComboBoxWnd::SetActive(BOOL on) {
  if (on && !m_bActive && m_hWnd != nullptr) {
    FreeStyle(TRUE);
    CGXControl::GetStyle();
  }
  m_bActive = on && m_hWnd != nullptr;
}

// Loads the cell into the window. m_bActive is FALSE while the list and text are set, so OnCommand
// does not take the resulting notifications for edits by the user, and m_bModified is cleared at
// the end for the same reason.
void CGXComboBoxWnd::Init(ROWCOL row, ROWCOL col) {
  m_nTextHeight = 0;
  CGXStatic::Init(row, col);
  m_bDropDownPending = FALSE;
  m_nSavedSelStart = 0;
  m_nSavedSelEnd = -1;
  m_bActive = FALSE;
  const CGXStyle& style = CGXControl::GetStyle();
  if (m_hWnd != nullptr) {
    // With m_bFillWithChoiceList off, the items already in the window are left alone.
    if (m_bFillWithChoiceList) {
      ResetContent();
      CString choices = style.GetChoiceList(), line;
      while (!choices.IsEmpty()) {
        GXExtractLine(choices, line);
        AddString(line);
      }
    }
    SetCurrentText(style.GetIncludeValue() ? style.GetValue() : CString());
  }
  CGXGridParam* param = m_pGrid->GetParam();
  // Bit 4 of m_wActivateCell makes the cell active as soon as it is initialized, provided
  // OnStartEditing agrees.
  if (param != nullptr && (param->m_wActivateCell & 4) != 0 && OnStartEditing()) SetActive(TRUE);
  m_bModified = FALSE;
  if (!m_bActive && m_pButton != nullptr) {
    if (CWnd* grid = GetGridWnd(); grid != nullptr && grid->GetSafeHwnd() != nullptr) {
      const CRect r = m_pButton->GetRect();
      grid->InvalidateRect(&r, FALSE);
    }
  }
}

// Returns TRUE when there is nothing to write, so an unchanged cell counts as stored. The text is
// read before the cell is deactivated and its style released, and then written to the cell.
BOOL CGXComboBoxWnd::Store() {
  // A read-only cell is loaded again from its style, which throws away what the window holds; with
  // m_bModified cleared, the test below then returns without writing.
  if (IsReadOnly()) {
    Init(m_nRow, m_nCol);
    m_bModified = FALSE;
    Refresh();
  }
  CString text;
  if (!m_bModified || !GetCurrentText(text)) return TRUE;
  SetActive(FALSE);
  FreeStyle(TRUE);
  return m_pGrid->SetValueRangeFromString(CGXRange(m_nRow, m_nCol), text, 0, 1);
}

// Gives the area for the text. An active current cell keeps the whole rectangle for the window;
// otherwise 2 pixels go at the left and the button strip at the right, so a cell from 0 to 100
// leaves 2 to 85.
CRect CGXComboBoxWnd::GetCellRect(ROWCOL row, ROWCOL col, const CRect* cellRect, const CGXStyle* style) {
  CRect rect = CGXControl::GetCellRect(row, col, cellRect, style);
  const BOOL current = m_pGrid->IsCurrentCell(row, col);
  if (current && m_bActive) return rect;
  rect.left += 2;
  rect.right -= ButtonStrip(row, col);
  return rect;
}

// Shrinks r to the selection field and returns the height Draw gives to the field's item. For a
// text height of 16, a centred cell from 0 to 30 and a margin of 2, h is 18 and r becomes 6 to 24.
// With m_bShrinkSelectionField the result is 14 and r stays; without it the result is 18 and r
// grows to 4 to 26.
int CGXComboBoxWnd::PlaceSelectionField(CRect& r, const CGXStyle& style, int textHeight) {
  int h = r.Height();
  if (m_bSizeToContent) {
    h = std::min<int>(textHeight + 2, r.Height());
    if (style.GetIncludeVerticalAlignment()) {
      if (style.GetVerticalAlignment() == DT_VCENTER) r.top += (r.Height() - h) / 2;
      else if (style.GetVerticalAlignment() == DT_BOTTOM) r.top = r.bottom - h - 2;
    }
    r.bottom = r.top + h;
  }
  if (m_bShrinkSelectionField) h -= 2 * m_nMargin;
  else r.InflateRect(0, m_nMargin);
  return h;
}

// The width kept free for the button: 0 while the window covers the cell, since it brings its own
// arrow, and 0 for a cell that is not current when only the current one shows a button.
// GetCellRect subtracts this width and OnInitChildren adds it back, so both must get the same
// answer.
int CGXComboBoxWnd::ButtonStrip(ROWCOL row, ROWCOL col) {
  const BOOL current = m_pGrid->IsCurrentCell(row, col);
  if (current && m_bActive) return 0;
  return !current && m_bInactiveDrawButtonOnlyCurrent && !m_bInactiveDrawAllCells ? 0 : 15;
}

CSize CGXComboBoxWnd::CalcSize(int width, int height, const CGXStyle& style) {
  CSize size = CGXStatic::CalcSize(width, height, style);
  // The 19 pixels cover the 17 that GetCellRect can take from the width: 2 at the left and 15 for
  // the button.
  size.cx += 19;
  return size;
}

// Measures one direction per call: the height of a line when mode1 is set, otherwise the width of
// the widest choice. A text height of 16 without leading, with a shrunken field and a margin of 2,
// gives 16 + 2 + 4 = 22 before CalcSize. Owner-drawn combos have no text to measure and give an
// empty size.
CSize CGXComboBoxWnd::CalcContentSize(CDC* dc, ROWCOL, ROWCOL, const CGXStyle& style, BOOL mode1, BOOL) {
  if (!m_bNotOwnerDrawn) return CSize(0, 0);
  CFont* old = m_pGrid->SelectStyleFont(dc, style, nullptr);
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  CSize content(0, 0);
  if (mode1) {
    content.cy = tm.tmHeight + tm.tmExternalLeading + 2 + (m_bShrinkSelectionField ? 2 * m_nMargin : 0);
  } else {
    CString choices = style.GetChoiceList(), line;
    while (!choices.IsEmpty()) {
      GXExtractLine(choices, line);
      content.cx = std::max<LONG>(content.cx, dc->GetTextExtent(line).cx);
    }
  }
  if (old != nullptr) dc->SelectObject(old);
  return CalcSize(content.cx, content.cy, style);
}

// Has two ways: a cell that is not being edited, or is being printed, is painted as static text,
// while the active cell gets the window placed over it.
void CGXComboBoxWnd::Draw(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                          const CGXStyle* baseStyle) {
  if (!(IsInitializedFor(row, col) && m_bActive && IsCurrentCell() && !m_pGrid->IsPrinting() && m_hWnd != nullptr)) {
    // The button is placed before the static drawing, so that it is painted where this cell wants
    // it.
    if (m_bSizeToContent) OnInitChildren(row, col, GetCellRect(row, col, &rect, &style));
    CGXStatic::Draw(dc, rect, row, col, style, baseStyle);
    return;
  }
  // 1. Keep the selection; the button makes way for the window's own.
  const DWORD sel = m_wndEdit.GetSafeHwnd() != nullptr ? GetEditSel() : 0;
  if (m_pButton != nullptr) m_pButton->SetRect(CRect(0, 0, 0, 0));
  // 2-4. Font, colours and background. A window already shown where the
  // cell wants it, in the cell's font, stays as it is: a new font, a move
  // or a new size marks the grid under it for painting, and that paint
  // would draw the cell, and so place the window again, without end.
  const bool wasShown = IsWindowVisible() != FALSE;
  LOGFONT lf = style.GetFont().GetZoomedLogFont(m_pGrid->GetZoom());
  lf.lfOrientation = 0;
  // m_lfFont holds the description the present font was made from, zoom included, so a change of
  // zoom also leads to a new font.
  const bool sameFont = m_pFont != nullptr && std::memcmp(&lf, &m_lfFont, sizeof lf) == 0;
  if (!sameFont) {
    delete m_pFont;
    m_pFont = new CFont;
    m_pFont->CreateFontIndirect(&lf);
    m_lfFont = lf;
  }
  // WM_ERASEBKGND fills the window with this colour later, so it is set before the window is
  // shown.
  m_rgbBackColor = GXDrawsBlackWhite(m_pGrid) ? RGB(255, 255, 255)
                   : style.GetIncludeInterior() ? style.GetInterior().GetColor()
                                                : RGB(255, 255, 255);
  DrawBackground(dc, rect, style, TRUE);
  CRect r = CGXControl::GetCellRect(row, col, &rect, &style);
  CFont* old = dc->SelectObject(m_pFont);
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  dc->SelectObject(old);
  // 5, 6. The selection field's height.
  const int h = PlaceSelectionField(r, style, tm.tmHeight);
  // 7. The grid leaves the window's place alone; the dropped list hangs below.
  m_pGrid->m_ExcludedRects.push_back(r);
  // The height of a drop-down combo window includes its dropped list, so room for up to 8 items is
  // added. Five choices with a text height of 16 and a margin of 2 add 5 * 22 = 110 pixels.
  const int n = std::min(GetCount(), 8);
  CRect place = r;
  place.bottom += n * (tm.tmHeight + 2 * m_nMargin + 2);
  // 8-10.
  const CRect want = CalcWindowRect(place);
  const bool placed = wasShown && sameFont && ::EqualRect(&want, &m_rcPlaced);
  if (!placed) {
    // Hide gives the focus back to the grid if the combo had it; the focus test further down sees
    // that and returns it to the combo after the move.
    Hide();
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pFont->GetSafeHandle()), FALSE);
    MoveWindow(want, FALSE);
  }
  SetActive(TRUE);
  if (!placed) {
    // Item -1 stands for the selection field rather than a list item. The height is held at 1 or
    // more, as a very low cell can bring h to 0 or below.
    SetItemHeight(-1, static_cast<UINT>(std::max(1, h)));
    ShowWindow(SW_HIDE);
  }
  if (CWnd* grid = GetGridWnd(); grid != nullptr && ::GetFocus() == grid->GetSafeHwnd()) {
    m_pGrid->m_bControlMovesWindows = TRUE;
    SetFocus();
    m_pGrid->m_bControlMovesWindows = FALSE;
  }
  if (style.GetIncludeMaxLength() && style.GetMaxLength() > 0) LimitText(style.GetMaxLength());
  // Hiding, moving and focusing can change the edit's selection, so the one saved at the start is
  // put back before the window is shown.
  if (m_wndEdit.GetSafeHwnd() != nullptr) SetEditSel(LOWORD(sel), HIWORD(sel));
  if (!placed) {
    ShowWindow(SW_SHOW);
    UpdateWindow();
    m_rcPlaced = want;
  }
  CGXControl::Draw(dc, rect, row, col, style, baseStyle);
}

void CGXComboBoxWnd::GetValue(CString& text) {
  text.Empty();
  if (!m_bInit) return;
  CString shown;
  GetWindowText(shown);
  text = shown;
}

void CGXComboBoxWnd::SetValue(LPCTSTR text) {
  if (!m_bInit || m_hWnd == nullptr) return;
  if (!m_bActive) SetActive(TRUE);
  if (ValidateString(CString(text))) {
    // The drop-down type takes free text into its edit. The other types look for an item that
    // begins with the text and keep their selection when there is none.
    if ((m_dwComboStyle & 3) == CBS_DROPDOWN) SetWindowText(text);
    else SelectString(-1, text);
  }
  m_bModified = TRUE;
  OnModifyCell();
}

// Reads the value to be stored. With m_nIndexValue below 0 this is the window's text; otherwise it
// is the selected index counted from m_nIndexValue, so with a base of 1 the third item (index 2)
// gives "3". No selection gives an empty text.
BOOL CGXComboBoxWnd::GetCurrentText(CString& text) {
  if (!m_bInit || m_hWnd == nullptr) return FALSE;
  if (m_nIndexValue < 0) {
    GetWindowText(text);
  } else {
    const int index = GetCurSel();
    text.Empty();
    if (index >= 0) text.Format("%d", m_nIndexValue + index);
  }
  return TRUE;
}

// The reverse of GetCurrentText: with a base of 1, "3" selects index 2. The result of the
// selection is kept, because a text that matches nothing, or an index outside the list, needs the
// handling below.
void CGXComboBoxWnd::SetCurrentText(const CString& text) {
  if (m_hWnd == nullptr) return;
  int found = CB_ERR;
  if (m_nIndexValue < 0) {
    if (!text.IsEmpty()) found = SelectString(-1, text);
  } else if (!text.IsEmpty()) {
    found = SetCurSel(std::atoi(text) - m_nIndexValue);
  }
  if (found == CB_ERR) {
    if (text.IsEmpty() || (m_dwComboStyle & 3) != CBS_DROPDOWN) SetCurSel(-1);
    // A drop-down combo may hold a text that is not among its choices, so the text goes into the
    // edit as it is and is selected in full.
    if ((m_dwComboStyle & 3) == CBS_DROPDOWN) {
      SetWindowText(text);
      SetEditSel(0, -1);
    }
  }
}

// Turns a stored index into the choice to show: with a base of 1, "2" becomes index 1, the second
// choice. In the other modes the value is shown as it is.
BOOL CGXComboBoxWnd::GetControlText(CString& text, ROWCOL row, ROWCOL col, LPCTSTR value, const CGXStyle& style) {
  if (m_nIndexValue >= 0 && m_bDispChoice && m_bFillWithChoiceList) {
    const CString source = value != nullptr ? CString(value) : style.GetIncludeValue() ? style.GetValue() : CString();
    if (source.IsEmpty()) return FALSE;
    // The number is cut to 16 bits, so both "-1" and "65535" give -1. That value is not shifted by
    // the base.
    int index = static_cast<short>(std::atoi(source));
    if (index != -1) index -= m_nIndexValue;
    CString line;
    GetChoiceListItem(line, style.GetChoiceList(), index);
    return CGXStatic::GetControlText(text, row, col, line, style);
  }
  return CGXStatic::GetControlText(text, row, col, value, style);
}

BOOL CGXComboBoxWnd::SetControlText(ROWCOL row, ROWCOL col, const CString& text, UINT flags,
                                    const CGXStyle* style) {
  // A drop-down list reports an empty text as accepted and leaves the cell's value as it was.
  if (IsDropDownList() && text.IsEmpty()) return TRUE;
  return CGXStatic::SetControlText(row, col, text, flags, style);
}

// Turns a shown text into the value to store. With the choices Red, Green and Blue and a base of
// 1, "Green" becomes "2" if m_bDispChoice is set, and a text that is no choice becomes empty.
// Without m_bDispChoice a match is replaced by the line found in the list, and other text stays.
BOOL CGXComboBoxWnd::ConvertControlTextToValue(CString& text, ROWCOL row, ROWCOL col, const CGXStyle* style) {
  if (!m_bFillWithChoiceList || !(m_nIndexValue >= 0 || m_bDispChoice)) return TRUE;
  CGXStyle composed;
  if (style == nullptr) {
    m_pGrid->ComposeStyleRowCol(row, col, composed);
    style = &composed;
  }
  if (!style->GetIncludeChoiceList()) return TRUE;
  CString line;
  const int index = FindStringInChoiceList(line, text, style->GetChoiceList(), FALSE);
  if (!m_bDispChoice) {
    if (index >= 0) text = line;
  } else {
    text.Empty();
    // m_bDispChoice can be set while m_nIndexValue is negative; counting then starts at 0.
    if (index >= 0) text.Format("%d", std::max(m_nIndexValue, 0) + index);
  }
  return TRUE;
}

void CGXComboBoxWnd::Hide() {
  if (m_hWnd == nullptr || !IsWindowVisible()) return;
  m_pGrid->m_bControlMovesWindows = TRUE;
  ShowDropDown(FALSE);
  ::HideCaret(m_hWnd);
  // The focus is looked up before the window is hidden, as hiding may change it. The edit part
  // counts as well, since it is the window that holds the focus in a drop-down combo.
  const HWND focus = ::GetFocus();
  const BOOL hadFocus = focus == m_hWnd || (focus != nullptr && ::IsChild(m_hWnd, focus));
  ShowWindow(SW_HIDE);
  if (hadFocus) {
    if (CWnd* grid = GetGridWnd()) grid->SetFocus();
  }
  m_pGrid->m_bControlMovesWindows = FALSE;
}

// The common entry to editing. It returns TRUE at once for an active cell and FALSE when
// OnStartEditing refuses; callers must then leave the window alone. Refresh brings on the Draw
// that shows the window.
BOOL CGXComboBoxWnd::StartAndActivate() {
  if (!m_bActive) {
    if (!OnStartEditing()) return FALSE;
    SetActive(TRUE);
    Refresh();
  }
  return TRUE;
}

void CGXComboBoxWnd::ActivateAndDropDown() {
  if (!StartAndActivate()) return;
  if (!IsDropDownList() || GetDroppedState() || !m_bDropDownOnClick) return;
  // Painting at once lets Draw place the window before the posted message is handled; the list
  // would otherwise open from a window still hidden or at its old place.
  if (CWnd* grid = GetGridWnd()) grid->UpdateWindow();
  // The list opens once the window shows over the cell.
  PostMessage(CB_SHOWDROPDOWN, TRUE);
}

BOOL CGXComboBoxWnd::LButtonUp(UINT flags, CPoint point, UINT hit) {
  const WORD mode = m_pGrid->GetParam() != nullptr ? m_pGrid->GetParam()->m_wActivateCell : 0;
  // Any of the low three bits of m_wActivateCell lets a click start editing; a double click uses
  // bit 8 instead.
  if ((hit & 2) == 0 && (mode & 7) != 0) ActivateAndDropDown();
  CGXStatic::LButtonUp(flags, point, hit);
  return TRUE;
}

BOOL CGXComboBoxWnd::LButtonDblClk(UINT flags, CPoint point) {
  const WORD mode = m_pGrid->GetParam() != nullptr ? m_pGrid->GetParam()->m_wActivateCell : 0;
  if (!m_bActive && (mode & 8) != 0) ActivateAndDropDown();
  CGXStatic::LButtonDblClk(flags, point);
  return TRUE;
}

// End and Home without Ctrl start editing with the caret behind or before the text. The key counts
// as handled even when editing may not start.
BOOL CGXComboBoxWnd::KeyDown(UINT key, UINT, UINT) {
  if (CtrlHeld() || (key != VK_END && key != VK_HOME) || m_hWnd == nullptr) return FALSE;
  if (!StartAndActivate()) return TRUE;
  CString text;
  GetWindowText(text);
  const int at = key == VK_END ? text.GetLength() : 0;
  if (m_wndEdit.GetSafeHwnd() != nullptr) SetEditSel(at, at);
  m_nSavedSelStart = m_nSavedSelEnd = at;
  return TRUE;
}

BOOL CGXComboBoxWnd::HandleChar(UINT ch, UINT, UINT) {
  // Control characters and Delete (127) are no text and must not start editing.
  if (ch < 32 || ch == 127) return FALSE;
  const char text[2] = {static_cast<char>(ch), '\0'};
  return InsertText(text);
}

// Covers typing and inserted text. An inactive cell starts editing with the text, an active
// drop-down list receives it as typed characters, and an active edit has its selection replaced.
BOOL CGXComboBoxWnd::InsertText(LPCTSTR text) {
  if (IsReadOnly() || m_hWnd == nullptr) return FALSE;
  if (!m_bActive) {
    if (!OnStartEditing()) return FALSE;
    SetActive(TRUE);
    if (IsDropDownList()) {
      CString value;
      GetWindowText(value);
      const int from = FindString(-1, value);
      const int before = GetCurSel();
      // The search goes on behind the present item and wraps around, so a letter steps through the
      // choices that share it: with Red, Green and Rose and Red shown, "R" selects Rose. If that
      // finds nothing or the same item, the search is run once more from the top.
      int now = SelectString(from, text);
      if (now == CB_ERR || now == before) SelectString(-1, text);
    } else {
      // The first text typed into an inactive cell replaces the old value, and the caret is put
      // behind it for further typing.
      SetValue(text);
      const int end = static_cast<int>(CString(text).GetLength());
      SetEditSel(end, end);
    }
    m_bModified = TRUE;
    OnModifyCell();
    Refresh();
    return TRUE;
  }
  if (IsDropDownList()) {
    // A key that reached the grid while the list's window shows over the
    // cell (the window takes the focus only as the cell is painted) is the
    // window's: it chooses by the letter, as a key typed there does.
    if (::GetFocus() != m_hWnd) {
      m_pGrid->m_bControlMovesWindows = TRUE;
      SetFocus();
      m_pGrid->m_bControlMovesWindows = FALSE;
    }
    // The cast keeps characters above 127 from being sign-extended: 0xE9 must arrive as 0xE9 and
    // not as 0xFFFFFFE9.
    for (const char* p = text; *p != '\0'; ++p) SendMessage(WM_CHAR, static_cast<unsigned char>(*p), 0);
    return TRUE;
  }
  ReplaceSel(text);
  return TRUE;
}

// Opens the list on Alt+Down. The cell is scrolled into view and painted first, so that the list,
// opened by a posted message, drops from the window's final place.
BOOL CGXComboBoxWnd::SysKeyDown(UINT key, UINT, UINT) {
  if (key != VK_DOWN) return FALSE;
  if (!StartAndActivate()) return TRUE;
  if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol, 2)) Refresh();
  if (CWnd* grid = GetGridWnd()) grid->UpdateWindow();
  PostMessage(CB_SHOWDROPDOWN, TRUE);
  return TRUE;
}

void CGXComboBoxWnd::ReplaceSel(LPCTSTR text) {
  if (!m_bActive) {
    CGXStatic::ReplaceSel(text);
    return;
  }
  if (IsReadOnly()) return;
  CString value;
  GetWindowText(value);
  // Without an edit part the text is added at the end.
  const DWORD sel = m_wndEdit.GetSafeHwnd() != nullptr ? GetEditSel() : MAKELONG(value.GetLength(), value.GetLength());
  const int start = std::clamp<int>(LOWORD(sel), 0, value.GetLength());
  const int end = std::clamp<int>(HIWORD(sel) == 0xFFFF ? value.GetLength() : HIWORD(sel), start, value.GetLength());
  const CString inserted(text);
  // The whole text is built anew and set through SetValue, which validates it and marks the cell
  // as modified. Putting "X" over positions 2 to 4 of "abcdef" gives "abXef", with the X then
  // selected.
  SetValue(value.Left(start) + inserted + value.Mid(end));
  if (m_wndEdit.GetSafeHwnd() != nullptr) SetEditSel(start, start + inserted.GetLength());
}


// The combo searches its own text: the edit part of the cell being edited
// from its selection on, any other cell in the text it shows. An
// owner-drawn combo shows no text to search.
BOOL CGXComboBoxWnd::FindText(void* request, ROWCOL row, ROWCOL col, BOOL fromCurrent, BOOL select) {
  const auto* find = static_cast<const GXFindReplaceState*>(request);
  if (find == nullptr || !m_bNotOwnerDrawn) return FALSE;
  const int length = find->strFind.GetLength();
  if (IsInitializedFor(row, col) && m_bActive) {
    CString value;
    GetWindowText(value);
    const DWORD sel = m_wndEdit.GetSafeHwnd() != nullptr ? GetEditSel() : 0;
    const int start = std::clamp<int>(LOWORD(sel), 0, value.GetLength());
    // Unless the search may begin at the selection itself, it starts one character further on: a
    // match at 3 is selected, so the next search starts at 4 and does not find it again.
    const int at = CGXEditControl::FindIn(value, find->strFind, find->bCase, fromCurrent ? start : start + 1);
    if (at < 0) return FALSE;
    if (select) {
      m_pGrid->ScrollCellInView(row, col);
      if (m_wndEdit.GetSafeHwnd() != nullptr) SetEditSel(at, at + length);
    }
    return TRUE;
  }
  CGXStyle composed;
  if (find->m_pStyle == nullptr) m_pGrid->ComposeStyleRowCol(row, col, composed);
  CString shown;
  GetControlText(shown, row, col, nullptr, find->m_pStyle != nullptr ? *find->m_pStyle : composed);
  if (CGXEditControl::FindIn(shown, find->strFind, find->bCase, 0) < 0) return FALSE;
  if (select) {
    m_pGrid->ScrollCellInView(row, col);
    // A cell that may not be left keeps the search where it is.
    if (!m_pGrid->SetCurrentCell(row, col, 0x20 | 0x04)) return TRUE;
    // Making the cell current may already have initialized it; a second Init would reset it again.
    if (!IsInitializedFor(row, col)) Init(row, col);
    SetActive(TRUE);
    Refresh();
    CString value;
    GetWindowText(value);
    // The first search ran over the text the cell shows. The window's text can differ from it, so
    // the position to select is looked up again there.
    const int at = CGXEditControl::FindIn(value, find->strFind, find->bCase, 0);
    if (at >= 0 && m_wndEdit.GetSafeHwnd() != nullptr) SetEditSel(at, at + length);
  }
  return TRUE;
}

BOOL CGXComboBoxWnd::ReplaceAll(void* request, ROWCOL row, ROWCOL col) {
  const auto* find = static_cast<const GXFindReplaceState*>(request);
  // An empty search text is refused along with owner-drawn combos.
  if (find == nullptr || !m_bNotOwnerDrawn || find->strFind.IsEmpty()) return FALSE;
  CString source;
  if (IsInitializedFor(row, col) && m_bActive) {
    GetWindowText(source);
  } else {
    CGXStyle composed;
    m_pGrid->ComposeStyleRowCol(row, col, composed);
    GetControlText(source, row, col, nullptr, composed);
  }
  CString result;
  // With no match the cell is not written, and FALSE tells the caller that nothing was replaced.
  if (CGXEditControl::ReplaceIn(source, find->strFind, find->strReplace, find->bCase, &result) == 0) return FALSE;
  m_pGrid->SetValueRange(CGXRange(row, col), result);
  return TRUE;
}

// Returns TRUE for an active cell and FALSE for any other; in the latter case an initialized cell
// still supplies the text it shows.
int CGXComboBoxWnd::GetSelectedText(CString& text) {
  text.Empty();
  if (m_bActive && (m_nIndexValue < 0 || m_bDispChoice)) {
    CString value;
    GetWindowText(value);
    const DWORD sel = m_wndEdit.GetSafeHwnd() != nullptr ? GetEditSel() : 0;
    const int start = std::clamp<int>(LOWORD(sel), 0, value.GetLength());
    const int end = std::clamp<int>(HIWORD(sel), start, value.GetLength());
    // With no selection the text from the caret on is given: "cdef" for "abcdef" with the caret at
    // 2. A drop-down list has no edit and counts as position 0, so it gives its whole text.
    text = end > start ? value.Mid(start, end - start) : value.Mid(start);
    return TRUE;
  }
  // When the cell stores an index without showing the choice for it, the number is given, in the
  // same form as GetCurrentText.
  if (m_bActive) {
    const int index = GetCurSel();
    if (index >= 0) text.Format("%d", m_nIndexValue + index);
    return TRUE;
  }
  if (m_bInit) GetControlText(text, m_nRow, m_nCol, nullptr, CGXControl::GetStyle());
  return FALSE;
}

void CGXComboBoxWnd::OnClickedButton(CGXChild* child) {
  if (!(m_bActive && IsDropDownList() && m_bDropDownOnClick)) {
    if (StartAndActivate() && !GetDroppedState() && m_bDropDownOnClick) {
      if (CWnd* grid = GetGridWnd()) grid->UpdateWindow();
      PostMessage(CB_SHOWDROPDOWN, TRUE);
    }
  }
  CGXStatic::OnClickedButton(child);
}

// The request is cleared whether or not the list had to be opened, so that a later focus change
// does not open it again.
BOOL CGXComboBoxWnd::ShowPendingDropDown() {
  const BOOL dropped = GetDroppedState();
  if (m_bDropDownPending && !dropped) ShowDropDown(TRUE);
  m_bDropDownPending = FALSE;
  return GetDroppedState();
}

void CGXComboBoxWnd::RestoreSaved() {
  if (IsDropDownList()) {
    SetCurSel(m_nSavedSel);
    return;
  }
  // Setting the text reports an edit change, which restores again: only a
  // text that differs is set, or the two would call each other for ever.
  CString now;
  GetWindowText(now);
  if (now != m_sSavedText) SetWindowText(m_sSavedText);
}

BOOL CGXComboBoxWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only notifications of the cell's own window count, and only while it is active; the changes
  // Init makes do not set m_bModified.
  if (m_bActive && reinterpret_cast<HWND>(lParam) == m_hWnd) {
    switch (HIWORD(wParam)) {
      case CBN_SELCHANGE:
      case CBN_EDITCHANGE:
        // The window itself still lets the user choose or type in a read-only cell, so the change
        // is undone after the event.
        if (IsReadOnly()) {
          RestoreSaved();
        } else {
          m_bModified = TRUE;
          OnModifyCell();
        }
        break;
      case CBN_SETFOCUS: ShowPendingDropDown(); break;
      case CBN_DROPDOWN:
        m_pGrid->m_bDropDownCell = TRUE;
        // Remembers the state before the user chooses from the list; RestoreSaved goes back to it.
        m_nSavedSel = GetCurSel();
        GetWindowText(m_sSavedText);
        break;
      case CBN_CLOSEUP:
        m_pGrid->m_bDropDownCell = FALSE;
        if (IsReadOnly()) RestoreSaved();
        else if (m_bModified) OnModifyCell();
        break;
      default: break;
    }
  }
  return CGXStatic::OnCommand(wParam, lParam);
}

void CGXComboBoxWnd::OnInitChildren(ROWCOL row, ROWCOL col, const CRect& text) {
  // The button fills the strip the text leaves free at the cell's right
  // edge, where the active combo's own arrow comes.
  CRect cellRect = text;
  // The strip GetCellRect took off is added back: a cell from 0 to 100 arrives with its right edge
  // at 85, becomes 100 again, and the button spans 84 to 99. In a narrow cell the button's left
  // edge stays inside the cell.
  cellRect.right += ButtonStrip(row, col);
  CRect r(std::max(cellRect.left + 1, cellRect.right - 16), cellRect.top, cellRect.right - 1, cellRect.bottom - 1);
  CGXStyle composed;
  const CGXStyle* style = nullptr;
  if (IsInitializedFor(row, col)) {
    style = &CGXControl::GetStyle();
  } else if (m_bInactiveDrawAllCells) {
    m_pGrid->ComposeStyleRowCol(row, col, composed);
    style = &composed;
  }
  // The line height is measured once and kept until Init sets it back to 0.
  if (style != nullptr && m_nTextHeight == 0) {
    if (CWnd* wnd = GetGridWnd(); wnd != nullptr && wnd->GetSafeHwnd() != nullptr) {
      CClientDC dc(wnd);
      m_pGrid->PrepareDC(&dc);
      CFont* old = m_pGrid->SelectStyleFont(&dc, *style, nullptr);
      TEXTMETRIC tm{};
      dc.GetTextMetrics(&tm);
      m_nTextHeight = tm.tmHeight;
      if (old != nullptr) dc.SelectObject(old);
    }
  }
  if (m_bSizeToContent) GXFitButtonToText(r, cellRect, style, m_nTextHeight, m_nMargin);
  if (m_pButton != nullptr) m_pButton->SetRect(r);
}

// Text is checked only where a choice is shown and its index stored, as other text would have no
// index to store. An empty text passes, so the cell can be cleared.
BOOL CGXComboBoxWnd::ValidateString(const CString& text) {
  if (!(m_bFillWithChoiceList && m_nIndexValue >= 0 && m_bDispChoice) || text.IsEmpty()) return TRUE;
  if (!m_bInit) return TRUE;
  const CGXStyle& style = CGXControl::GetStyle();
  CString line;
  return style.GetIncludeChoiceList() && FindStringInChoiceList(line, text, style.GetChoiceList(), FALSE) >= 0;
}

// Decides who gets a key: TRUE means it is used up, FALSE lets the window have it. Both the
// combo's and the edit part's window procedures come here, since either may hold the focus.
BOOL CGXComboBoxWnd::FilterGridKey(UINT key, UINT repeat, UINT flags) {
  m_pGrid->ScrollCellInView(m_nRow, m_nCol, 2);
  auto toGrid = [&] { return m_pGrid->ProcessKeys(this, WM_KEYDOWN, key, repeat, flags); };
  if (CtrlHeld()) return toGrid();
  const BOOL dropped = m_hWnd != nullptr && GetDroppedState();
  switch (key) {
    case VK_TAB:
    case VK_ESCAPE: return toGrid();
    case VK_RETURN:
      // With the list open, Enter only closes it; the grid gets the key when the list is closed.
      if (dropped) {
        ShowDropDown(FALSE);
        return TRUE;
      }
      return toGrid();
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: return m_bWantArrowKeys || dropped ? FALSE : toGrid();
    case VK_LEFT:
    case VK_RIGHT: {
      // An open list, or m_bWantArrowKeys, keeps the arrows in the window. A closed drop-down list
      // has no caret to move, so there they belong to the grid.
      if (m_bWantArrowKeys || dropped) return FALSE;
      if (IsDropDownList()) return toGrid();
      CString value;
      GetWindowText(value);
      const DWORD sel = GetEditSel();
      // The arrows leave the cell only at the ends of the text: with "abc", Right goes to the grid
      // when the selection ends at 3 and moves the caret when it ends at 1.
      if (key == VK_LEFT) return LOWORD(sel) == 0 ? toGrid() : FALSE;
      return HIWORD(sel) >= value.GetLength() ? toGrid() : FALSE;
    }
    default:
      if (key >= VK_F1 && key <= 0x87) return toGrid();
      return FALSE;
  }
}

LRESULT CGXComboBoxWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (FilterGridKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam))) return 0;
      break;
    case WM_GETDLGCODE:
      // A drop-down list has the focus itself: Tab must reach the grid
      // (FilterGridKey) instead of moving the dialog's focus.
      return m_pGrid->OnGridGetDlgCode(static_cast<UINT>(CComboBox::WindowProc(message, wParam, lParam)));
    case WM_ERASEBKGND: {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      CRect client;
      GetClientRect(&client);
      GXFillSolidRect(dc, client, RGB(255, 255, 255));
      if (m_bInit) GXFillSolidRect(dc, client, m_rgbBackColor);
      // TRUE tells Windows that the background is done, so it does not erase it again.
      return TRUE;
    }
    // The edit part sends its loss of focus here too, so the cell learns of it in one place
    // whichever window had the focus.
    case WM_KILLFOCUS: {
      const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
      ForwardKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
      return result;
    }
    default: break;
  }
  return CComboBox::WindowProc(message, wParam, lParam);
}
