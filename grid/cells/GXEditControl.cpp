// The edit cell.
#include "grid/cells/GXEditControl.h"

#include "grid/core/GXAppData.h"
#include "grid/core/GXDrawing.h"
#include "grid/core/GXFindReplaceState.h"
#include "platform/host/Keys.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Messages.h"

// Edits one grid cell as text in a child edit window laid over the cell, and leaves the drawing of
// a cell that is not being edited to the static base class. Init loads the stored value into the
// window, SetActive marks the window as the place where the cell's text lives, Draw puts it over
// the cell, and Store writes changed text back to the grid. Keys reach the window first, and
// WindowProc sends them to handlers that either edit the text or pass them on to the grid. Typed
// text is checked as the whole text it would produce before it goes in. Since some edit styles are
// fixed when a window is created, UpdateEditStyle rebuilds the window when the layout must change
// and carries its state over.
IMPLEMENT_DYNAMIC(CGXEditControl, CEdit)
const GXControlClass CGXEditControl::CGXEditControlRecord = {"CGXEditControl", &CGXStatic::CGXStaticRecord};

namespace {
constexpr UINT kLastFunctionKey = 0x87;  // F24
// The high bit of GetKeyState is the pressed state as of the message being handled, not of the
// moment of the call.
BOOL KeyHeld(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }
}  // namespace

CGXEditControl::CGXEditControl(CGXGridCore* grid, UINT id)
    : CGXStatic(grid), m_nID(id), m_rgbHighlightText(::GetSysColor(COLOR_HIGHLIGHTTEXT)) {}

CGXEditControl::~CGXEditControl() {
  // The window goes before the font, because it was given the font's handle with WM_SETFONT and
  // does not own it.
  if (m_hWnd != nullptr) DestroyWindow();
  delete m_pFont;
}

// A style of 0 means that the cell's wrap and Enter flags choose the layout, so those flags must
// be set before the call. A null rectangle gives an empty window that Draw places later. Reading
// order goes in as an extended style here, which is why a change of it later makes UpdateEditStyle
// build a new window.
BOOL CGXEditControl::CreateControl(DWORD style, const RECT* rect) {
  const CRect place = rect != nullptr ? CRect(*rect) : CRect(0, 0, 0, 0);
  CWnd* parent = GetGridWnd();
  // A single-line layout that scrolls sideways unless the style asks for
  // more; Up and Down still find their line in it.
  if (style == 0) {
    style = ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
    style |= m_bWrapText ? 0 : ES_AUTOHSCROLL;
    if (m_bAllowEnter) style |= ES_WANTRETURN;
  }
  m_dwEditStyle = style;
  return CreateEx(m_bRTLReading ? WS_EX_RTLREADING : 0, "GXEDIT", nullptr, style | WS_CHILD, place, parent, m_nID);
}

// Without a window the cell cannot become active, whatever is asked. On the step from inactive to
// active the cached style is dropped and fetched again, so editing starts from the cell's present
// style. For an initialized cell the floating is worked out again either way, since the text shown
// may now come from the window instead of the grid.
void CGXEditControl::SetActive(BOOL on) {
  if (on && !m_bIsActive && m_hWnd != nullptr) {
    m_bIsActive = TRUE;
    FreeStyle(TRUE);
    CGXControl::GetStyle();
  } else {
    m_bIsActive = on && m_hWnd != nullptr;
  }
  if (m_hWnd != nullptr && m_bInit) {
    m_pGrid->DelayFloatCells(CGXRange(m_nRow, m_nCol));
    m_pGrid->EvalFloatCells(CGXRange(m_nRow, m_nCol), 1, 0, 0);
  }
}

// The modified flag is kept by the edit window itself, so it is lost with the window:
// UpdateEditStyle has to save and restore it, and without a window the cell counts as unmodified.
void CGXEditControl::SetModify(BOOL modified) {
  if (m_hWnd != nullptr) SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified));
}

BOOL CGXEditControl::GetModify() {
  return m_hWnd != nullptr ? static_cast<BOOL>(SendMessage(EM_GETMODIFY)) : FALSE;
}

// Prepares the control for a cell. The wrap and Enter flags are read before the window is created
// because CreateControl builds its style from them.
void CGXEditControl::Init(ROWCOL row, ROWCOL col) {
  GXImeComposing = FALSE;
  CGXControl::Init(row, col);
  const CGXStyle& style = CGXControl::GetStyle();
  m_bWrapText = style.GetIncludeWrapText() && style.GetWrapText();
  m_bAllowEnter = style.GetIncludeAllowEnter() && style.GetAllowEnter();
  if (m_hWnd == nullptr) CreateControl(0, nullptr);
  m_bAutoSize = style.GetIncludeAutoSize() ? style.GetAutoSize() : FALSE;
  m_nMaxLength = style.GetIncludeMaxLength() ? style.GetMaxLength() : 0;
  // A limit of 0 tells the edit window to use its own largest size, so a style without a maximum
  // length does not block typing.
  if (m_hWnd != nullptr) SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(m_nMaxLength));
  SetCurrentText(m_pGrid->GetStoredCellValue(row, col));
  if (m_hWnd != nullptr) {
    // The whole text is selected, so the first insertion replaces it unless the caller moves the
    // selection, as StartEditingAt does.
    SendMessage(EM_SETSEL, 0, -1);
    SendMessage(EM_SCROLLCARET);
    if (m_bIsActive) SendMessage(EM_LINESCROLL, 0, 255);
  }
  // Last, so that loading the stored value does not count as an edit; Store writes nothing while
  // this flag is off.
  SetModify(FALSE);
}

BOOL CGXEditControl::Store() {
  CString text;
  // Nothing to store counts as success, so an unmodified cell can be left. The text is fetched
  // here, before SetActive(FALSE), because GetValue reads the window only while the cell is
  // active; afterwards it would return the base class's value and the edit would be lost.
  if (m_pStyle == nullptr || !GetModify() || !GetCurrentText(text)) return TRUE;
  SetActive(FALSE);
  FreeStyle(TRUE);
  return m_pGrid->SetValueRangeFromString(CGXRange(m_nRow, m_nCol), text, 0, 1);
}

BOOL CGXEditControl::OnEndEditing() {
  if (!CGXControl::OnEndEditing()) return FALSE;
  m_pGrid->DelayFloatCells(CGXRange(m_nRow, m_nCol));
  return TRUE;
}

// A text floats; an empty cell may be flooded.
BOOL CGXEditControl::CanFloatCell(ROWCOL, ROWCOL, const CGXStyle& style, BOOL floats) {
  return floats ? !style.GetValue().IsEmpty() : style.GetValue().IsEmpty();
}

void CGXEditControl::Draw(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                          const CGXStyle* baseStyle) {
  if (!IsInitializedFor(row, col) || !m_bIsActive) {
    CGXStatic::Draw(dc, rect, row, col, style, baseStyle);
    return;
  }
  // While an input method is composing a character the window is left alone, since hiding, moving
  // or rebuilding it would disturb the composition. Init clears the flag, so a composition that
  // never reported its end does not block drawing in the next cell.
  if (GXImeComposing) return;
  Hide();
  // The window is hidden by now and gets the new font through WM_SETFONT below, before it is shown
  // again.
  delete m_pFont;
  m_pFont = new CFont;
  // The editor shows the text at the grid's zoom, as the cell draws it.
  LOGFONT lf = style.GetFont().GetZoomedLogFont(m_pGrid->GetZoom());
  m_pFont->CreateFontIndirect(&lf);
  m_rgbTextColor = m_pGrid->PrintsBlackWhite()       ? RGB(255, 255, 255)
                   : style.GetIncludeTextColor() ? style.GetTextColor()
                                                 : RGB(0, 0, 0);
  CFont* old = dc->SelectObject(m_pFont);
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  dc->SelectObject(old);
  m_nLineHeight = tm.tmHeight + tm.tmExternalLeading;
  m_nMaxCharWidth = tm.tmMaxCharWidth;
  CRect r = GetCellRect(row, col, &rect, &style);
  // Without wrapping the window is made one line high and placed by the vertical alignment. In a
  // 30 pixel high cell with 16 pixel lines, centring moves the top down by (30 - 16) / 2 = 7 and
  // the bottom alignment by 14. A cell lower than one line keeps its top, so the start of the line
  // stays visible.
  if (!m_bWrapText) {
    if (style.GetIncludeVerticalAlignment()) {
      const UINT v = style.GetVerticalAlignment();
      if (v == DT_VCENTER && (r.Height() - m_nLineHeight) / 2 >= 0) r.top += (r.Height() - m_nLineHeight) / 2;
      if (v == DT_BOTTOM && r.bottom - m_nLineHeight >= r.top) r.top = r.bottom - m_nLineHeight;
    }
    r.bottom = std::min<LONG>(r.bottom, r.top + m_nLineHeight);
  }
  const UINT h = style.GetIncludeHorizontalAlignment() ? style.GetHorizontalAlignment() : DT_LEFT;
  if (h == DT_RIGHT) r.right += 1;
  DrawBackground(dc, rect, style, TRUE);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pFont->GetSafeHandle()), TRUE);
  MoveWindow(r, FALSE);
  // 0 is left, 1 centre and 2 right; CalcEditStyle turns this into the window's alignment bits.
  m_nHorzAlign = h == DT_CENTER ? 1 : h == DT_RIGHT ? 2 : 0;
  SetActive(TRUE);
  SendMessage(EM_SETREADONLY, static_cast<WPARAM>(CGXControl::IsReadOnly()));
  // These flags are brought up to date before UpdateEditStyle below, which derives the wanted
  // window style from them.
  m_bVertScrollBar = style.GetIncludeVerticalScrollbar() && style.GetVerticalScrollbar();
  m_bAllowEnter = style.GetIncludeAllowEnter() && style.GetAllowEnter();
  m_bWrapText = style.GetIncludeWrapText() && style.GetWrapText();
  m_bRTLReading = style.HasUserAttribute(GX_IDS_UA_RTLREADING) &&
                  style.GetUserAttribute(GX_IDS_UA_RTLREADING).GetLongValue() != 0;
  ShowWindow(SW_SHOW);
  // The focus is taken over only when the grid's own window has it, so a repaint does not pull the
  // focus away from another window.
  if (CWnd* grid = GetGridWnd(); grid != nullptr && ::GetFocus() == grid->GetSafeHwnd()) {
    m_pGrid->m_bControlMovesWindows = TRUE;
    SetFocus();
    m_pGrid->m_bControlMovesWindows = FALSE;
  }
  // Runs after the font, the size and the flags are set, because it measures the text against the
  // window's client area. It may destroy the window and create another, so a window handle taken
  // earlier must not be used after it.
  UpdateEditStyle();
  PaintWindowInViewOnly(this, dc, r, row, col);
  CGXControl::Draw(dc, rect, row, col, style, baseStyle);
}

void CGXEditControl::GetValue(CString& text) {
  if (m_bIsActive && m_hWnd != nullptr) GetWindowText(text);
  else CGXControl::GetValue(text);
}

// Puts a text into the cell as an edit, activating it if needed. A text that fails validation
// leaves the window's text and modified flag as they were, but the cell stays active. The flag is
// set after SetWindowText, so that the new text is later stored.
void CGXEditControl::SetValue(LPCTSTR text) {
  if (!m_bInit || m_hWnd == nullptr) return;
  if (!m_bIsActive) SetActive(TRUE);
  if (ValidateString(CString(text))) {
    SetWindowText(text);
    SetModify(TRUE);
    OnModifyCell();
  }
  m_pGrid->DelayFloatCells(CGXRange(m_nRow, m_nCol));
  m_pGrid->EvalFloatCells(CGXRange(m_nRow, m_nCol), 1, 0, 0);
}

BOOL CGXEditControl::GetCurrentText(CString& text) {
  if (!m_bInit) return FALSE;
  GetValue(text);
  return TRUE;
}

// Shows a stored value in its display form, as GetControlText gives it. Unlike SetValue it neither
// validates nor marks the cell as modified.
void CGXEditControl::SetCurrentText(const CString& text) {
  if (m_hWnd == nullptr) return;
  CString shown;
  GetControlText(shown, m_nRow, m_nCol, text, CGXControl::GetStyle());
  SetWindowText(shown);
  if (m_bIsActive) {
    m_pGrid->DelayFloatCells(CGXRange(m_nRow, m_nCol));
    m_pGrid->EvalFloatCells(CGXRange(m_nRow, m_nCol), 1, 0, 0);
  }
}

void CGXEditControl::Hide() {
  if (m_hWnd == nullptr || !IsWindowVisible()) return;
  m_pGrid->m_bControlMovesWindows = TRUE;
  ::HideCaret(m_hWnd);
  MoveWindow(CRect(0, 0, 0, 0), FALSE);
  ShowWindow(SW_HIDE);
  m_pGrid->m_bControlMovesWindows = FALSE;
}

// Opens the cell with the caret at a character position; a negative position means the end, which
// is also what CalcCharFromPoint's -1 for a miss leads to. Init loads the stored value again, so
// calling this on a cell with unstored typing discards that typing. The caret is set after Init,
// which selects everything.
BOOL CGXEditControl::StartEditingAt(int caret) {
  if (!OnStartEditing()) return FALSE;
  Init(m_nRow, m_nCol);
  SetActive(TRUE);
  const int end = GetWindowTextLength();
  SendMessage(EM_SETSEL, static_cast<WPARAM>(caret < 0 ? end : caret), caret < 0 ? end : caret);
  Refresh();
  return TRUE;
}

// Gives the character under a point in grid coordinates, or -1 when the point is outside the
// cell's inner rectangle. It measures with the zoomed font and text format of the cell, so it also
// works while the edit window is not shown.
int CGXEditControl::CalcCharFromPoint(CPoint point) {
  const CGXStyle& style = CGXControl::GetStyle();
  const CRect inner = GetCellRect(m_nRow, m_nCol, nullptr, &style);
  if (inner.IsRectEmpty() || !inner.PtInRect(point)) return -1;
  CString text;
  GetValue(text);
  CClientDC dc(GetGridWnd());
  CFont font;
  CFont* old = nullptr;
  const LOGFONT lf = style.GetFont().GetZoomedLogFont(m_pGrid->GetZoom());
  if (font.CreateFontIndirect(&lf)) old = dc.SelectObject(&font);
  const int at = GXGetDrawingAndFormatting()->CharFromPoint(&dc, text, text.GetLength(), inner.left, inner.top,
                                                            inner.right, inner.bottom, TextFormat(style), point.x,
                                                            point.y);
  // The font is a local object and must be out of the device context before it is destroyed.
  if (old != nullptr) dc.SelectObject(old);
  return at;
}

BOOL CGXEditControl::LButtonUp(UINT flags, CPoint point, UINT hit) {
  if (m_hWnd != nullptr && m_bInit) {
    const WORD mode = m_pGrid->GetParam() != nullptr ? m_pGrid->GetParam()->m_wActivateCell : 0;
    const int at = CalcCharFromPoint(point);
    // Bit 1 of the activation mode asks for a click on the text area, while bits 2 and 4 accept a
    // click anywhere in the cell. With mode 1 a miss (-1) does nothing; with mode 2 the same miss
    // opens the cell with the caret at the end.
    if ((at >= 0 && (mode & 1) != 0) || (mode & 6) != 0) {
      if (m_bIsActive) {
        // A press beside the edit window selects there what it would.
        if (at >= 0) SelectAsClicked(at, m_pGrid->m_nPressClicks);
      } else {
        StartEditingAt(at);
      }
    }
    if (m_bIsActive && ::GetFocus() != m_hWnd) Refresh();
  }
  CGXControl::LButtonUp(flags, point, hit);
  return TRUE;
}

BOOL CGXEditControl::LButtonDblClk(UINT flags, CPoint point) {
  const WORD mode = m_pGrid->GetParam() != nullptr ? m_pGrid->GetParam()->m_wActivateCell : 0;
  // Bit 8 opens the cell on a double click. An active cell is left out, because StartEditingAt
  // would reload the stored value over what was typed.
  if (m_hWnd != nullptr && m_bInit && !m_bIsActive && (mode & 8) != 0) {
    StartEditingAt(CalcCharFromPoint(point));
    Refresh();
  }
  return CGXControl::LButtonDblClk(flags, point);
}

BOOL CGXEditControl::KeyDown(UINT key, UINT, UINT) {
  if (m_hWnd == nullptr || KeyHeld(VK_CONTROL)) return FALSE;
  switch (key) {
    // The result is TRUE even when editing is refused, so End and Home count as handled here and
    // not as moves in the grid.
    case VK_END: return StartEditingAt(-1) || TRUE;
    case VK_HOME: return StartEditingAt(0) || TRUE;
    case VK_DELETE: {
      CGXGridParam* param = m_pGrid->GetParam();
      // With a selection the grid clears the selected cells itself.
      if ((param != nullptr && param->m_SelRects.GetCount() > 0) || CGXControl::IsReadOnly() || KeyHeld(VK_SHIFT))
        return FALSE;
      // Both notifications can refuse, and they are asked before anything is changed.
      if (!OnDeleteCell() || !OnStartEditing()) return FALSE;
      SetActive(TRUE);
      SetValue("");
      SetModify(TRUE);
      Refresh();
      return TRUE;
    }
    default: return FALSE;
  }
}

BOOL CGXEditControl::HandleChar(UINT ch, UINT, UINT) {
  // Control characters and 127, which Ctrl+Backspace sends, are not text and stay unhandled.
  if (m_hWnd == nullptr || ch < 32 || ch == 127) return FALSE;
  const char text[2] = {static_cast<char>(ch), '\0'};
  return InsertText(text);
}

// Builds the text the window would hold if the selection were replaced, without touching the
// window, so it can be validated first. With "12345" in the window, characters 1 to 3 selected and
// "9" typed, it gives "1" + "9" + "45" = "1945". The selection is clamped to the text, which keeps
// Left and Mid in range.
CString CGXEditControl::TextWithSelectionReplaced(const CString& text) {
  CString window;
  GetWindowText(window);
  int start = 0, end = 0;
  GetSel(start, end);
  if (end < 0) return text;
  start = std::clamp(start, 0, window.GetLength());
  end = std::clamp(end, start, window.GetLength());
  return window.Left(start) + text + window.Mid(end);
}

// In an inactive cell the text replaces the whole value; in an active one it replaces the
// selection. The inactive path validates before OnStartEditing, so a refused character does not
// open the cell. In an active cell a refused text still returns TRUE: the input is used up without
// effect.
BOOL CGXEditControl::InsertText(LPCTSTR text) {
  if (m_hWnd == nullptr || CGXControl::IsReadOnly()) return FALSE;
  const CString typed(text);
  if (!m_bIsActive) {
    if (!ValidateString(typed) || !OnStartEditing()) return FALSE;
    SetActive(TRUE);
    SetValue(typed);
    const int end = GetWindowTextLength();
    SendMessage(EM_SETSEL, static_cast<WPARAM>(end), end);
    Refresh();
    return TRUE;
  }
  if (ValidateString(TextWithSelectionReplaced(typed))) {
    int start = 0, end = 0;
    GetSel(start, end);
    // While this is set, FilterTypedChar does not clear the pending text, so a character message
    // arriving during the insertion leaves it intact.
    m_bInserting = TRUE;
    ReplaceSel(typed);
    m_bInserting = FALSE;
    // The start was read before the insertion, so the caret lands just behind the new text: start
    // 2 and two characters give 4.
    const int caret = start + typed.GetLength();
    SendMessage(EM_SETSEL, static_cast<WPARAM>(caret), caret);
  }
  return TRUE;
}

void CGXEditControl::ReplaceSel(LPCTSTR text) {
  if (!m_bIsActive) {
    CGXControl::ReplaceSel(text);
    return;
  }
  if (CGXControl::IsReadOnly()) return;
  // Marked first, so that code run by the window's change notification already sees the cell as
  // modified.
  SetModify(TRUE);
  CEdit::ReplaceSel(text);
}

// TRUE means that the text is a real selection. With no selection or an inactive cell the result
// is FALSE, but the text still receives the cell's whole content.
int CGXEditControl::GetSelectedText(CString& text) {
  if (!m_bIsActive || m_hWnd == nullptr) {
    GetValue(text);
    return FALSE;
  }
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  if (start == end) return FALSE;
  text = text.Mid(start, end - start);
  return TRUE;
}

BOOL CGXEditControl::ValidateInsertion(const CString& text) {
  return ValidateString(TextWithSelectionReplaced(text));
}

int CGXEditControl::FindIn(const CString& text, const CString& find, BOOL matchCase, int start) {
  // An empty search text must not match: ReplaceIn moves on by the length of the search text and
  // would loop forever on a match of length 0.
  if (find.IsEmpty()) return -1;
  if (matchCase) return text.Find(find, start);
  CString upperText(text), upperFind(find);
  upperText.MakeUpper();
  upperFind.MakeUpper();
  return upperText.Find(upperFind, start);
}

// Replaces every match from left to right and returns how many there were. The search runs over
// the source and not the result, so inserted text is not searched again. For "aXbX" with X
// replaced by YY, the matches at 1 and 3 give "aYYbYY" and a count of 2. The result is emptied
// first, so it must not be the same string as the source.
int CGXEditControl::ReplaceIn(const CString& source, const CString& find, const CString& replace, BOOL matchCase,
                              CString* result) {
  result->Empty();
  int from = 0, replaced = 0;
  for (int at; (at = FindIn(source, find, matchCase, from)) >= 0; ++replaced) {
    *result += source.Mid(from, at - from);
    *result += replace;
    from = at + find.GetLength();
  }
  *result += source.Mid(from);
  return replaced;
}

BOOL CGXEditControl::FindText(void* request, ROWCOL row, ROWCOL col, BOOL fromCurrent, BOOL select) {
  const auto* find = static_cast<const GXFindReplaceState*>(request);
  if (find == nullptr) return FALSE;
  if (IsInitializedFor(row, col) && m_bIsActive) {
    CString window;
    GetWindowText(window);
    int start = 0, end = 0;
    GetSel(start, end);
    // Searching on starts one character after the current selection's start, not after its end, so
    // the present hit is passed but an overlapping one is found: after "aa" at 0 in "aaa" comes
    // the one at 1.
    const int at = FindIn(window, find->strFind, find->bCase, fromCurrent ? start : start + 1);
    if (at < 0) return FALSE;
    if (select) {
      // The cell may have been scrolled away while it was edited: it comes
      // back into view and is drawn again, which places its window over it.
      m_pGrid->ScrollCellInView(row, col);
      m_pGrid->RedrawRowCol(row, col, row, col);
      SendMessage(EM_SETSEL, static_cast<WPARAM>(at), at + find->strFind.GetLength());
    }
    return TRUE;
  }
  CGXStyle composed;
  // The caller may supply a composed style, which saves composing one for each cell searched.
  if (find->m_pStyle == nullptr) m_pGrid->ComposeStyleRowCol(row, col, composed);
  CString shown;
  GetControlText(shown, row, col, nullptr, find->m_pStyle != nullptr ? *find->m_pStyle : composed);
  if (FindIn(shown, find->strFind, find->bCase, 0) < 0) return FALSE;
  if (select) {
    // The current cell moves there the ordinary way, so that a cell being
    // edited elsewhere is stored first; a cell that may not be left keeps
    // the search where it is.
    m_pGrid->RedrawRowCol(row, col, row, col);
    if (!m_pGrid->SetCurrentCell(row, col, 0x20 | 0x04)) return TRUE;
    // The move may already have initialized the control for this cell; a second Init would only
    // reload it.
    if (!IsInitializedFor(row, col)) Init(row, col);
    SetActive(TRUE);
    // With the caret at 0 and the cell active, the call below takes the branch for the active
    // cell, searches from the start of the text and selects the hit there. SetActive has to come
    // first, or the call would come back to this branch.
    SetSel(0, 0);
    FindText(request, row, col, TRUE, TRUE);
    Refresh();
  }
  return TRUE;
}

BOOL CGXEditControl::ReplaceAll(void* request, ROWCOL row, ROWCOL col) {
  const auto* find = static_cast<const GXFindReplaceState*>(request);
  if (find == nullptr || find->strFind.IsEmpty()) return FALSE;
  CString source;
  if (IsInitializedFor(row, col) && m_bIsActive) {
    GetWindowText(source);
    int start = 0, end = 0;
    GetSel(start, end);
    source = source.Mid(start);
  } else {
    CGXStyle composed;
    m_pGrid->ComposeStyleRowCol(row, col, composed);
    GetControlText(source, row, col, nullptr, composed);
  }
  CString result;
  // Without a match the cell is not written at all, so it is neither changed nor reported as
  // replaced.
  if (ReplaceIn(source, find->strFind, find->strReplace, find->bCase, &result) == 0) return FALSE;
  CGXStyle composed;
  m_pGrid->ComposeStyleRowCol(row, col, composed);
  SetControlText(row, col, result, 2, &composed);
  return TRUE;
}

BOOL CGXEditControl::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bIsActive && HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == m_hWnd) {
    OnModifyCell();
    m_pGrid->DelayFloatCells(CGXRange(m_nRow, m_nCol));
    // When the floating changed, the cell has found other room for its text, so automatic sizing
    // is skipped for this change.
    if (m_pGrid->EvalFloatCells(CGXRange(m_nRow, m_nCol), 1, 0, 0)) {
      m_bFloatChanged = TRUE;
    } else if (m_bAutoSize) {
      // The cell grows with what is typed: a wrapping cell in height, any
      // other in width. Only growing, so the sizes do not jump back and
      // forth while the user corrects a word.
      // Update mode 2 (repaint at once) plus the only-grow bit (8).
      constexpr UINT kGrowNow = 2 | 8;
      // A merged cell is sized as a whole, so the range is widened to the cells it covers.
      CGXRange block(m_nRow, m_nCol);
      m_pGrid->GetCoveredCellsRowCol(m_nRow, m_nCol, block);
      if (m_bWrapText) {
        m_pGrid->ResizeRowHeightsToFit(block, TRUE, kGrowNow);
      } else {
        m_pGrid->ResizeColWidthsToFit(block, TRUE, kGrowNow);
      }
      SendMessage(EM_LINESCROLL, 0, 255);
    }
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// Works out the style the window should have for its present text and size, and the rectangle for
// its text. It reads the live window, so the window must exist and already have its place and
// text.
DWORD CGXEditControl::CalcEditStyle(CRect& rect, int lineHeight) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | static_cast<DWORD>(m_nHorzAlign == 1 ? ES_CENTER
                                                                          : m_nHorzAlign == 2 ? ES_RIGHT
                                                                                              : 0);
  GetClientRect(&rect);
  CString text;
  GetWindowText(text);
  CClientDC dc(this);
  CFont* old = m_pFont != nullptr ? dc.SelectObject(m_pFont) : nullptr;
  const CSize extent = dc.GetTextExtent(text);
  if (old != nullptr) dc.SelectObject(old);
  style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
  if (m_bAllowEnter) style |= ES_WANTRETURN;
  // Wrapping needs a scroll bar or room for clearly more than one line. With 15 pixel lines the
  // test is 15 < height - 5, so a 21 pixel high window wraps, while a 20 pixel one scrolls
  // sideways as a single line.
  if (m_bWrapText && (m_bVertScrollBar || lineHeight < rect.Height() - lineHeight / 3)) {
    if (m_bVertScrollBar) style |= WS_VSCROLL;
  } else {
    style |= ES_AUTOHSCROLL;
    // A text wider than the cell scrolls from its start.
    if (extent.cx > rect.Width() - m_nMaxCharWidth) style &= ~static_cast<DWORD>(ES_CENTER | ES_RIGHT);
  }
  // The text rectangle is at least one line and a pixel high, even if the window is lower, so that
  // the line still fits in it.
  rect.bottom = std::max<LONG>(rect.bottom, lineHeight + 1);
  return style;
}

void CGXEditControl::UpdateEditStyle() {
  // The flag stops a second rebuild from starting while the messages of the first one are running.
  if (m_bUpdateEditStyle || m_hWnd == nullptr) return;
  CRect rect;
  const DWORD wanted = CalcEditStyle(rect, m_nLineHeight);
  constexpr DWORD kLayoutBits = ES_CENTER | ES_RIGHT | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL |
                                ES_WANTRETURN | WS_VSCROLL;
  const BOOL rtlNow = (GetExStyle() & WS_EX_RTLREADING) != 0;
  // Only the bits that CalcEditStyle decides are compared; others, such as read-only, would
  // otherwise cause needless rebuilds. When they match, a new text rectangle is enough, and the
  // window with its undo state and focus survives.
  if ((CWnd::GetStyle() & kLayoutBits) == (wanted & kLayoutBits) && rtlNow == m_bRTLReading) {
    SendMessage(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(static_cast<LPRECT>(rect)));
    return;
  }
  m_bUpdateEditStyle = TRUE;
  m_pGrid->m_bControlMovesWindows = TRUE;
  // Everything the window alone knows is saved before it is destroyed: modified and read-only
  // state, focus, place, text and selection.
  const BOOL modified = GetModify();
  const BOOL readOnly = (CWnd::GetStyle() & ES_READONLY) != 0;
  const BOOL focused = ::GetFocus() == m_hWnd;
  CRect place;
  GetWindowRect(&place);
  // GetWindowRect answers in screen coordinates, but a child window is created in those of its
  // parent.
  if (CWnd* grid = GetGridWnd()) grid->ScreenToClient(&place);
  CString text;
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  DestroyWindow();
  CreateControl(wanted | (readOnly ? ES_READONLY : 0), &place);
  if (m_pFont != nullptr) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pFont->GetSafeHandle()), FALSE);
  SetWindowText(text);
  // The selection follows the text, since it would be meaningless in the empty new window, and the
  // modified flag comes after both, so that refilling the window does not decide it.
  SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
  SendMessage(EM_SCROLLCARET);
  SetModify(modified);
  SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly));
  SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(m_nMaxLength));
  m_bUpdateEditStyle = FALSE;
  if (focused) SetFocus();
  m_pGrid->m_bControlMovesWindows = FALSE;
}

// The user changed the window's alignment or reading order (through the
// system's own keys): the cell keeps the change.
void CGXEditControl::OnStyleChanged(int which, const STYLESTRUCT& change) {
  CGXStyle* scratch = m_pGrid->CreateScratchStyle();
  BOOL store = FALSE;
  if (which == GWL_STYLE) {
    const DWORD oldAlign = change.styleOld & (ES_CENTER | ES_RIGHT);
    const DWORD newAlign = change.styleNew & (ES_CENTER | ES_RIGHT);
    // A change counts when the text becomes right aligned, or left aligned from another alignment;
    // an unchanged alignment stores nothing.
    if (newAlign == ES_RIGHT && oldAlign != ES_RIGHT) {
      scratch->SetHorizontalAlignment(DT_RIGHT);
      store = TRUE;
    } else if (newAlign == 0 && oldAlign != 0) {
      scratch->SetHorizontalAlignment(DT_LEFT);
      store = TRUE;
    }
  } else if (which == GWL_EXSTYLE && ((change.styleOld ^ change.styleNew) & WS_EX_RTLREADING) != 0) {
    scratch->SetUserAttribute(GX_IDS_UA_RTLREADING, (change.styleNew & WS_EX_RTLREADING) != 0 ? "1" : "0");
    store = TRUE;
  }
  if (store) StoreStyleRowCol(m_nRow, m_nCol, scratch, 0, CGXGridCore::kStoreCell, nullptr);
  // The scratch style is borrowed from the grid and goes back whether or not it was stored.
  m_pGrid->RecycleScratchStyle(scratch);
}

// Decides what a typed character does. TRUE lets the edit window's default handling have it; FALSE
// with text in m_strPending asks OnChar to insert that text; FALSE with nothing pending means that
// the character was dealt with or dropped. In a read-only or inactive cell it is dropped.
BOOL CGXEditControl::FilterTypedChar(UINT ch, UINT repeat, UINT flags) {
  if (!m_bInit || !m_bIsActive || CGXControl::IsReadOnly() || (CWnd::GetStyle() & ES_READONLY) != 0 ||
      (repeat == 0 && ch != VK_BACK)) {
    m_strPending.Empty();
    return FALSE;
  }
  if (!m_bInserting) m_strPending.Empty();
  if (KeyHeld(VK_CONTROL)) {
    // With Ctrl held the codes are control characters: 3 is Ctrl+C, 22 Ctrl+V, 24 Ctrl+X, 13
    // Ctrl+M and 10 Ctrl+Enter. The two line break cases put both characters of the break into the
    // pending text.
    switch (ch) {
      // Through the cell's own (virtual) clipboard operations, so that a
      // derived cell's copy, paste or cut is the one the keys run.
      case 3:
        if (::OpenClipboard(m_hWnd)) ::EmptyClipboard(), ::CloseClipboard();
        AsControl().Copy();
        return FALSE;
      case 22: AsControl().Paste(); return FALSE;
      case 24:
        if (::OpenClipboard(m_hWnd)) ::EmptyClipboard(), ::CloseClipboard();
        AsControl().Cut();
        return FALSE;
      case 13:
        if (CWnd::GetStyle() & ES_WANTRETURN) m_strPending = "\r\n";
        return FALSE;
      case 10:
        if (m_bWrapText) m_strPending = "\r\n";
        return FALSE;
      default: return TRUE;
    }
  }
  CString joined;
  const BOOL wasPending = m_bDbcsLeadPending;
  if (GXAssembleDbcsChar(ch, joined, m_bDbcsLeadPending, m_cDbcsLead)) {
    m_strPending = joined;
    return FALSE;
  }
  // This byte is the first half of a double-byte character. It is held back with nothing pending
  // until the second byte completes it; the earlier state is needed to tell the two cases apart.
  if (!wasPending && m_bDbcsLeadPending) return FALSE;
  // Other control characters, such as Backspace (8), are left to the edit window.
  if (ch < 32) return TRUE;
  const char one[2] = {static_cast<char>(ch), '\0'};
  m_strPending = one;
  const CString candidate = TextWithSelectionReplaced(m_strPending);
  const UINT limit = static_cast<UINT>(SendMessage(EM_GETLIMITTEXT));
  // The limit is tested on the resulting text. With a limit of 5 and "12345" in the window,
  // another digit makes 6 and is dropped, but typed over one selected digit it makes 5 and passes.
  if (limit != 0 && static_cast<UINT>(candidate.GetLength()) > limit) {
    m_strPending.Empty();
  } else if (!ValidateString(candidate)) {
    OnInvalidKeyPressed(ch & 0xFF);
    m_strPending.Empty();
  }
  (void)flags;
  return FALSE;
}

// Either the default handling gets the character and the grid is told afterwards, or the pending
// text is inserted over the selection with the caret behind it. When neither applies, the
// character has no effect here.
void CGXEditControl::OnChar(UINT ch, UINT repeat, UINT flags) {
  m_bFloatChanged = FALSE;
  if (FilterTypedChar(ch, repeat, flags) && m_strPending.IsEmpty()) {
    DefWindowProc(WM_CHAR, ch, MAKELPARAM(repeat, flags));
    m_pGrid->ProcessKeys(this, WM_CHAR, ch, repeat, flags);
  } else if (!m_strPending.IsEmpty()) {
    int start = 0, end = 0;
    GetSel(start, end);
    m_bInserting = TRUE;
    const CString pending = m_strPending;
    ReplaceSel(pending);
    m_bInserting = FALSE;
    const int caret = start + pending.GetLength();
    SendMessage(EM_SETSEL, static_cast<WPARAM>(caret), caret);
    SendMessage(EM_SCROLLCARET);
  }
  m_bFloatChanged = FALSE;
}

void CGXEditControl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const LPARAM lp = MAKELPARAM(repeat, flags);
  // An inactive cell hands its keys to the grid. In an active one, Ctrl and Shift by themselves
  // belong to the window, while other keys pressed with Ctrl go to the grid.
  if (!m_bIsActive || key == VK_CONTROL || key == VK_SHIFT) {
    if (!m_bIsActive) m_pGrid->ProcessKeys(this, WM_KEYDOWN, key, repeat, flags);
    else DefWindowProc(WM_KEYDOWN, key, lp);
    return;
  }
  BOOL toGrid = KeyHeld(VK_CONTROL);
  if (!toGrid) {
    CString text;
    GetWindowText(text);
    int start = 0, end = 0;
    GetSel(start, end);
    const BOOL rtl = m_bRTLReading;
    // A key leaves the cell when it can do nothing more inside it. Left goes to the grid when the
    // selection ends at 0 and Right when it starts at the end of the text, with the two tests
    // swapped for right-to-left reading. With all of "abc" selected (0 to 3) neither holds, so the
    // first press just drops the selection.
    switch (key) {
      case VK_TAB: case VK_ESCAPE: case VK_PRIOR: case VK_NEXT: toGrid = TRUE; break;
      case VK_RETURN: toGrid = (CWnd::GetStyle() & ES_WANTRETURN) == 0; break;
      case VK_LEFT: toGrid = rtl ? start >= text.GetLength() : end <= 0; break;
      case VK_RIGHT: toGrid = rtl ? end <= 0 : start >= text.GetLength(); break;
      // Up leaves from the first line and Down from the last, so in a text of one line both move
      // through the grid.
      case VK_UP: toGrid = LineFromChar(start) == 0; break;
      case VK_DOWN: toGrid = LineFromChar(end) >= GetLineCount() - 1; break;
      case VK_INSERT:
        if (KeyHeld(VK_SHIFT)) {
          AsControl().Paste();
          return;
        }
        break;
      case VK_DELETE:
        // Shift+Delete cuts only when something is selected; otherwise it falls through to the
        // window's own handling.
        if (KeyHeld(VK_SHIFT) && start != end) {
          if (::OpenClipboard(m_hWnd)) ::EmptyClipboard(), ::CloseClipboard();
          AsControl().Cut();
          return;
        }
        break;
      default:
        toGrid = key >= VK_F1 && key <= kLastFunctionKey;
        break;
    }
  }
  if (toGrid) m_pGrid->ProcessKeys(this, WM_KEYDOWN, key, repeat, flags);
  else DefWindowProc(WM_KEYDOWN, key, lp);
}

LRESULT CGXEditControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const UINT repeat = LOWORD(lParam), flags = HIWORD(lParam);
  switch (message) {
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), repeat, flags); return 0;
    case WM_CHAR: OnChar(static_cast<UINT>(wParam), repeat, flags); return 0;
    case WM_KEYUP:
      if (m_pGrid->ProcessKeys(this, WM_KEYUP, static_cast<UINT>(wParam), repeat, flags)) return 0;
      DefWindowProc(message, wParam, lParam);
      // After a key that may have changed the text, its width may call for another alignment or
      // layout. Shift and the listed movement keys leave the text as it is, so the check is
      // skipped for them.
      switch (wParam) {
        case VK_SHIFT: case VK_END: case VK_HOME: case VK_UP: case VK_DOWN: break;
        default: UpdateEditStyle(); break;
      }
      return 0;
    case WM_ERASEBKGND: {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      CRect client;
      GetClientRect(&client);
      GXFillSolidRect(dc, client, RGB(255, 255, 255));
      if (m_bInit) GXFillSolidRect(dc, client, CGXControl::GetStyle().GetInterior().GetColor());
      return TRUE;
    }
    case WM_STYLECHANGED: {
      const LRESULT result = DefWindowProc(message, wParam, lParam);
      // A style change made by the control's own rebuild must not be stored in the cell as if the
      // user had asked for it.
      if (m_bIsActive && m_bInit && !m_bUpdateEditStyle)
        OnStyleChanged(static_cast<int>(wParam), *reinterpret_cast<const STYLESTRUCT*>(lParam));
      return result;
    }
    case WM_KILLFOCUS: {
      // The edit window finishes losing the focus before the grid hears of it, because the grid's
      // reaction may change this window.
      const LRESULT result = DefWindowProc(message, wParam, lParam);
      ForwardKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
      return result;
    }
    case WM_GETDLGCODE:
      // In a dialog the cell's window answers as its grid does, so that Tab
      // and the arrows move the current cell instead of the dialog's focus.
      return m_pGrid->OnGridGetDlgCode(static_cast<UINT>(CEdit::WindowProc(message, wParam, lParam)));
    case WM_IME_STARTCOMPOSITION: GXImeComposing = TRUE; break;
    case WM_IME_ENDCOMPOSITION: GXImeComposing = FALSE; break;
    default: break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}
