// The combo cell and its dropped-down list.
#include "grid/cells/GXComboBox.h"

#include <algorithm>
#include <cstdlib>

#include "grid/cells/GXChild.h"
#include "grid/core/GXAppData.h"
#include "grid/core/GXDrawing.h"
#include "grid/core/GXProperties.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

// Implements an edit cell with a button that opens a list of choices in a separate popup window.
// ShowDropDown builds the popup, fills it and gives it the focus; the list then reports back to
// the combo's own window through WM_GXCOMBO messages, which WindowProc hands to the OnList methods
// and OnCloseDropDown. A mode decides whether the cell's value is the text itself or the number of
// a choice, and ConvertByMode and GetControlText translate in the two directions. m_pDropDownWnd
// marks the popup as existing, so it is cleared before the window is deleted, and the list's font
// is deleted after it.
const GXControlClass CGXComboBox::CGXComboBoxRecord = {"CGXComboBox", &CGXEditControl::CGXEditControlRecord};

// SM_CXSCREEN and SM_CYSCREEN measure the primary monitor, so drop-downs are fitted to that screen
// only.
CRect GXDesktopRect() {
  return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

// Asks the list's parent for a background brush, as a list box does when it paints, so that the
// area below the last item gets the same colour as the items. FALSE means no brush came back and
// the caller must let the default erase run.
BOOL GXEraseDroppedList(CWnd* list, HDC dc) {
  HWND dropDown = ::GetParent(list->m_hWnd);
  auto brush = reinterpret_cast<HBRUSH>(
      dropDown != nullptr ? ::SendMessage(dropDown, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                          reinterpret_cast<LPARAM>(list->m_hWnd))
                          : 0);
  if (brush == nullptr) return FALSE;
  CRect client;
  list->GetClientRect(&client);
  ::FillRect(dc, &client, brush);
  return TRUE;
}

// True only while printing with the black-and-white property set; on screen the cell's own colours
// stay in use.
BOOL GXDrawsBlackWhite(CGXGridCore* grid) {
  CGXProperties* properties = grid->GetParam() != nullptr ? grid->GetParam()->GetProperties() : nullptr;
  return properties != nullptr && properties->m_bBlackWhite && grid->IsPrinting();
}

// ------------------------------------------------------------- the list

LRESULT CGXComboListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The owner's handle is fetched before any message goes out, because the list may be destroyed
  // during the call and its members can't be read afterwards.
  CWnd* owner = m_pMsgWnd;
  const HWND ownerWnd = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
  switch (message) {
    case WM_KEYDOWN:
      m_bKeyDown = TRUE;
      // Only the first key-down of a held key records the selection. If an arrow key repeats from
      // item 2 to item 5, the release compares 5 with 2 and reports one change instead of three.
      if (m_nKeyCount == 0) m_nOldSel = GetCurSel();
      ++m_nKeyCount;
      break;
    case WM_SYSKEYDOWN: m_bKeyDown = TRUE; break;
    case WM_SYSKEYUP:
      // Alt+Down closes the list on release, but only if the list has seen a key go down. The
      // Alt+Down that opened the list was pressed in the cell, so its release alone must not close
      // it again.
      if (wParam == VK_DOWN && m_bKeyDown) {
        if (ownerWnd != nullptr) ::SendMessage(ownerWnd, WM_GXCOMBO_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_KEYUP: {
      // The list box handles the key first, so GetCurSel below gives the selection after the key.
      const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
      if (!m_bKeyDown || ownerWnd == nullptr) return result;
      // Taking the choice or closing destroys this list: nothing of it is
      // touched after the message to the combo.
      m_nKeyCount = 0;
      switch (wParam) {
        // The Tab messages are posted and the selection is sent, so the choice is stored and the
        // list closed before the cell sees the Tab.
        case VK_TAB:
          // Tab takes the choice and moves on as Tab in the cell would.
          ::PostMessage(ownerWnd, WM_KEYDOWN, VK_TAB, 0);
          ::PostMessage(ownerWnd, WM_KEYUP, VK_TAB, 0);
          ::SendMessage(ownerWnd, WM_GXCOMBO_SELECT, 0, 0);
          break;
        case VK_RETURN: ::SendMessage(ownerWnd, WM_GXCOMBO_SELECT, 0, 0); break;
        case VK_ESCAPE: ::SendMessage(ownerWnd, WM_GXCOMBO_CLOSE, 0, 0); break;
        default:
          // Any other key leaves the list open and only copies a changed selection into the cell.
          if (::IsWindow(m_hWnd) && GetCurSel() != m_nOldSel) {
            m_nOldSel = GetCurSel();
            ::SendMessage(ownerWnd, WM_GXCOMBO_SELCHANGE, 0, 0);
          }
          break;
      }
      return result;
    }
    case WM_LBUTTONDOWN:
      // Remembers that the press happened in the list, so that the release of a click begun
      // elsewhere, such as on the combo's button, does not choose an item.
      m_bLButtonDown = TRUE;
      m_nOldSel = GetCurSel();
      break;
    case WM_LBUTTONUP: {
      const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
      // The default handling above may have run other code, so the window is checked before its
      // selection is read. With no item selected the list stays open.
      if (m_bLButtonDown && ::IsWindow(m_hWnd) && GetCurSel() >= 0 && ownerWnd != nullptr)
        ::SendMessage(ownerWnd, WM_GXCOMBO_SELECT, 0, 0);
      return result;
    }
    case WM_ERASEBKGND:
      if (GXEraseDroppedList(this, reinterpret_cast<HDC>(wParam))) return TRUE;
      break;
    case WM_KILLFOCUS: {
      const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
      // Posted rather than sent: the focus is still moving here, and OnListKillFocus needs
      // GetFocus to give the final owner. It may also destroy this list, which must not happen
      // inside the list's own handler.
      if (ownerWnd != nullptr) ::PostMessage(ownerWnd, WM_GXCOMBO_LISTKILLFOCUS, 0, 0);
      return result;
    }
    default: break;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}

// ------------------------------------------------------------- the cell

CGXComboBox::CGXComboBox(CGXGridCore* grid, UINT editId, UINT listBoxId, DWORD mode)
    : CGXEditControl(grid, editId), m_nMode(mode), m_nListBoxID(listBoxId) {
  m_pButton = new CGXComboBoxButton(this);
  AddChild(m_pButton);
}

// A list that is still open goes first, then the font: a window does not own the font given to it
// by WM_SETFONT, so the font has to outlive the list.
CGXComboBox::~CGXComboBox() {
  if (m_pDropDownWnd != nullptr) {
    GXSetInDropDown(TRUE);
    delete m_pDropDownWnd;
    m_pDropDownWnd = nullptr;
    GXSetInDropDown(FALSE);
  }
  delete m_pListFont;
}

void CGXComboBox::SetActive(BOOL on) {
  // The close is posted, so it runs after the deactivation has finished. Its zero lParam tells
  // OnCloseDropDown that the caller does not ask to go on editing.
  if (!on && IsDroppedDown() && m_hWnd != nullptr) PostMessage(WM_GXCOMBO_CLOSE, 0, 0);
  CGXEditControl::SetActive(on);
}

void CGXComboBox::Init(ROWCOL row, ROWCOL col) {
  CGXEditControl::Init(row, col);
  if (CWnd* wnd = GetGridWnd(); wnd != nullptr && wnd->GetSafeHwnd() != nullptr && m_pButton != nullptr) {
    const CRect r = m_pButton->GetRect();
    wnd->InvalidateRect(&r, FALSE);
  }
}

// The list is closed while the control still belongs to its cell, since closing may store the
// edited text through OnModifyCell.
void CGXComboBox::Reset() {
  ShowDropDown(FALSE);
  CGXEditControl::Reset();
}

// False only when the button is shown just for the current cell and this is another cell. The text
// then gets the full width, because no button will be drawn there.
BOOL CGXComboBox::KeepsButtonStrip(ROWCOL row, ROWCOL col) {
  return !(m_bInactiveDrawButtonOnlyCurrent && !m_bInactiveDrawAllCells && !m_pGrid->IsCurrentCell(row, col));
}

CRect CGXComboBox::GetCellRect(ROWCOL row, ROWCOL col, const CRect* cellRect, const CGXStyle* style) {
  CRect rect = CGXStatic::GetCellRect(row, col, cellRect, style);
  if (KeepsButtonStrip(row, col)) rect.right -= kButtonStrip;
  return rect;
}

CSize CGXComboBox::CalcSize(int width, int height, const CGXStyle& style) {
  CSize size = CGXEditControl::CalcSize(width, height, style);
  // The strip is added whether or not this cell shows its button now, so a size calculated here
  // still fits once the cell becomes current.
  size.cx += kButtonStrip;
  return size;
}

// With mode1 set this measures the height of one text line, otherwise the width of the widest
// choice. CalcSize then adds margins and the button strip, and each dimension is the larger of
// that and the edit control's own result.
CSize CGXComboBox::CalcContentSize(CDC* dc, ROWCOL row, ROWCOL col, const CGXStyle& style, BOOL mode1,
                                   BOOL mode2) {
  const CSize base = CGXEditControl::CalcContentSize(dc, row, col, style, mode1, mode2);
  CFont* old = m_pGrid->SelectStyleFont(dc, style, nullptr);
  CSize content(0, 0);
  if (mode1) {
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    content.cy = tm.tmHeight + tm.tmExternalLeading + 1;
  } else if (m_bFillWithChoiceList && style.GetIncludeChoiceList()) {
    // GXExtractLine takes the line off the string it is given, which is what ends the loop, so it
    // works on a copy of the style's list.
    CString choices = style.GetChoiceList(), line;
    while (!choices.IsEmpty()) {
      GXExtractLine(choices, line);
      content.cx = std::max<LONG>(content.cx, dc->GetTextExtent(line).cx);
    }
  }
  if (old != nullptr) dc->SelectObject(old);
  content = CalcSize(content.cx, content.cy, style);
  return CSize(std::max(base.cx, content.cx), std::max(base.cy, content.cy));
}

void CGXComboBox::Draw(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                       const CGXStyle* baseStyle) {
  // In this mode the current cell is painted as static text, taken from the control's window text
  // instead of the stored value, so an edit that is not yet saved is visible. Printing uses the
  // stored value.
  if (m_bDispChoice && IsInitializedFor(row, col) && IsCurrentCell() && IsActive() && !m_pGrid->IsPrinting()) {
    CGXStyle shown(style);
    CString text;
    GetWindowText(text);
    shown.SetValue(text);
    CGXStatic::Draw(dc, rect, row, col, shown, baseStyle);
    return;
  }
  CGXEditControl::Draw(dc, rect, row, col, style, baseStyle);
}

// Turns the shown text into the value to store. In display-choice mode that is the position: with
// Red, Green, Blue, the text Green gives 1, or 2 when one-based. In text-fit mode it is the
// matching line of the list. Text without a match becomes empty; in other modes, or without a
// choice list, it stays as it is.
BOOL CGXComboBox::ConvertByMode(CString& text, const CGXStyle& style) {
  const BOOL displayChoice = (m_nMode & GXCOMBO_DISPLAYCHOICE) != 0;
  if (!m_bFillWithChoiceList || !(displayChoice || (m_nMode & GXCOMBO_TEXTFIT) != 0) ||
      !style.GetIncludeChoiceList())
    return TRUE;
  CString line;
  const int index = FindStringInChoiceList(line, text, style.GetChoiceList(), FALSE);
  if (displayChoice) {
    text.Empty();
    if (index >= 0) text.Format("%d", index + ((m_nMode & GXCOMBO_ONEBASED) != 0 ? 1 : 0));
  } else {
    text = index >= 0 ? line : CString();
  }
  return TRUE;
}

BOOL CGXComboBox::GetCurrentText(CString& text) {
  if (!m_bInit) return FALSE;
  if (m_hWnd != nullptr) GetWindowText(text);
  else GetValue(text);
  return ConvertByMode(text, CGXControl::GetStyle());
}

// Callers without a style get one composed for the cell; the scratch style must be returned once
// the conversion has finished with it.
BOOL CGXComboBox::ConvertControlTextToValue(CString& text, ROWCOL row, ROWCOL col, const CGXStyle* style) {
  if (style != nullptr) return ConvertByMode(text, *style);
  CGXStyle* scratch = m_pGrid->CreateScratchStyle();
  m_pGrid->ComposeStyleRowCol(row, col, *scratch);
  const BOOL result = ConvertByMode(text, *scratch);
  m_pGrid->RecycleScratchStyle(scratch);
  return result;
}

// The reverse of ConvertByMode: a stored number selects the line to show. One-based, 2 becomes
// index 1 and shows Green from Red, Green, Blue.
BOOL CGXComboBox::GetControlText(CString& text, ROWCOL row, ROWCOL col, LPCTSTR value, const CGXStyle& style) {
  if ((m_nMode & GXCOMBO_DISPLAYCHOICE) == 0 || !m_bFillWithChoiceList || !style.GetIncludeChoiceList())
    return CGXEditControl::GetControlText(text, row, col, value, style);
  const CString source = value != nullptr ? CString(value) : style.GetIncludeValue() ? style.GetValue() : CString();
  if (source.IsEmpty()) return FALSE;
  // atoi gives 0 for text that is not a number, so such a value is treated as the number 0. A
  // stored -1 is kept as -1 in one-based mode too.
  int index = static_cast<short>(std::atoi(source));
  if (index != -1 && (m_nMode & GXCOMBO_ONEBASED) != 0) --index;
  CString line;
  GetChoiceListItem(line, style.GetChoiceList(), index);
  return CGXEditControl::GetControlText(text, row, col, line, style);
}

BOOL CGXComboBox::OnMouseActivate(CWnd*, UINT, UINT, int& result) {
  if (!IsDroppedDown()) return FALSE;
  // The lParam of 1 keeps the cell in editing. MA_ACTIVATEANDEAT then drops the click, so the
  // click that closes the list does not also act on the grid or press the button and open the list
  // again.
  SendMessage(WM_GXCOMBO_CLOSE, 0, 1);
  result = MA_ACTIVATEANDEAT;
  return TRUE;
}

BOOL CGXComboBox::HandleChar(UINT ch, UINT repeat, UINT flags) {
  // An opening bracket jumps to the choice found for it. The key counts as handled even if there
  // is none, so the bracket is not typed into the cell.
  if (m_bDispChoice && ch == '(') {
    CString line;
    if (FindStringInChoiceList(line, "(", CGXControl::GetStyle().GetChoiceList(), FALSE) >= 0) SetValue(line);
    return TRUE;
  }
  return CGXEditControl::HandleChar(ch, repeat, flags);
}

// The cell is scrolled into view and painted before the list opens, because ShowDropDown takes the
// list's position from where the cell is at that moment. If OnStartEditing refuses, nothing opens.
void CGXComboBox::DropFromKeyboard() {
  if (!OnStartEditing()) return;
  SetActive(TRUE);
  if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol, 2)) Refresh();
  if (CWnd* wnd = GetGridWnd()) wnd->UpdateWindow();
  ShowDropDown(TRUE);
}

BOOL CGXComboBox::SysKeyDown(UINT key, UINT, UINT) {
  if (key != VK_DOWN) return FALSE;
  DropFromKeyboard();
  return TRUE;
}

// An active control has its edit window changed directly. The zero wParam means the replacement
// can't be undone, and the modify flag is set before OnModifyCell so that the change is seen as an
// edit.
void CGXComboBox::ReplaceSel(LPCTSTR text) {
  if (!IsActive()) {
    CGXEditControl::ReplaceSel(text);
    return;
  }
  SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
  SetModify(TRUE);
  OnModifyCell();
}

// The button toggles the list. An inactive cell must first be allowed to start editing, and is
// painted as active before the popup covers part of the grid.
void CGXComboBox::OnClickedButton(CGXChild* child) {
  if (!IsActive()) {
    if (!OnStartEditing()) return;
    SetActive(TRUE);
    Refresh();
  }
  if (CWnd* wnd = GetGridWnd()) wnd->UpdateWindow();
  ShowDropDown(!IsDroppedDown());
  CGXEditControl::OnClickedButton(child);
}

void CGXComboBox::OnGridScroll(MSG* message) {
  // The popup is placed in screen coordinates and would not follow its cell, so scrolling closes
  // it.
  if (message != nullptr && (message->message == WM_HSCROLL || message->message == WM_VSCROLL)) ShowDropDown(FALSE);
  CGXEditControl::OnGridScroll(message);
}

void CGXComboBox::MeasureTextHeight(const CGXStyle& style) {
  // Zero means not measured yet. Without a grid window it stays zero and a later call tries again.
  if (m_nTextHeight != 0) return;
  CWnd* wnd = GetGridWnd();
  if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr) return;
  CClientDC dc(wnd);
  m_pGrid->PrepareDC(&dc);
  CFont* old = m_pGrid->SelectStyleFont(&dc, style, nullptr);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  m_nTextHeight = tm.tmHeight;
  if (old != nullptr) dc.SelectObject(old);
}

void CGXComboBox::OnInitChildren(ROWCOL row, ROWCOL col, const CRect& text) {
  // The button fills the strip the text leaves free.
  const CRect cellRect = GXWholeCellRect(this, m_pGrid, row, col, text, KeepsButtonStrip(row, col) ? kButtonStrip : 0);
  // The button is 15 pixels wide, one pixel in from the right edge: a cell from 0 to 100 gives 84
  // to 99. In a narrower cell the left edge stops one pixel inside the cell.
  CRect r(std::max(cellRect.left + 1, cellRect.right - 16), cellRect.top, cellRect.right - 1, cellRect.bottom - 1);
  // Declared outside the branches because style may point to it until the end of the method.
  CGXStyle composed;
  const CGXStyle* style = nullptr;
  if (IsInitializedFor(row, col)) {
    style = &CGXControl::GetStyle();
  } else if (m_bInactiveDrawAllCells) {
    m_pGrid->ComposeStyleRowCol(row, col, composed);
    style = &composed;
  }
  if (style != nullptr) MeasureTextHeight(*style);
  if (m_bSizeToContent) GXFitButtonToText(r, cellRect, style, m_nTextHeight, m_nButtonMargin);
  if (m_pButton != nullptr) m_pButton->SetRect(r);
}

// Restricts input only in the text-fit and display-choice modes, where ConvertByMode would lose
// text that is not in the list. Empty text passes, so a cell can be cleared. If the style has no
// choice list in these modes, other text is refused.
BOOL CGXComboBox::ValidateString(const CString& text) {
  if (text.IsEmpty() || !m_bFillWithChoiceList || (m_nMode & (GXCOMBO_TEXTFIT | GXCOMBO_DISPLAYCHOICE)) == 0)
    return TRUE;
  if (!m_bInit) return TRUE;
  const CGXStyle& style = CGXControl::GetStyle();
  CString line;
  return style.GetIncludeChoiceList() && FindStringInChoiceList(line, text, style.GetChoiceList(), FALSE) >= 0;
}

// ------------------------------------------------------- the list window

CWnd* CGXComboBox::CreateDropDownWnd(CWnd* parent, const CRect& rect) {
  auto* dropDown = new CGXGridCombo(this, rect, parent);
  // ShowDropDown and PlaceDropDown work through this member, so it must be set here and not only
  // returned.
  m_pDropDownWnd = dropDown;
  return dropDown;
}

CListBox* CGXComboBox::CreateListBox(CWnd* dropDown, UINT id) {
  CRect client;
  dropDown->GetClientRect(&client);
  client.InflateRect(-1, 0);
  auto* list = new CGXComboListBox(this);
  // A style set in m_dwListBoxStyle replaces the scroll bar and notify defaults; the visible,
  // border and child bits are added in either case.
  const DWORD style = (m_dwListBoxStyle != 0 ? m_dwListBoxStyle : WS_VSCROLL | LBS_NOTIFY) | WS_VISIBLE | WS_BORDER;
  list->CreateEx(0, WC_LISTBOX, "", style | WS_CHILD, client, dropDown, id);
  return list;
}

// Gives screen coordinates: a rectangle as wide as the cell, directly below it, with the grid's
// drop-down height or 100 if the grid has no parameters.
void CGXComboBox::GetDropDownRect(CRect& out, const CRect& cellRect) {
  const int height = m_pGrid->GetParam() != nullptr ? m_pGrid->GetParam()->m_nDropDownHeight : 100;
  out = CRect(cellRect.left, cellRect.bottom, cellRect.right, cellRect.bottom + height);
  if (CWnd* wnd = GetGridWnd()) wnd->ClientToScreen(&out);
}

CRect CGXComboBox::PlaceDropDown(const CGXStyle& style, const CRect& cellRect, int lineHeight, CRect& desktop) {
  CListBox* list = m_pDropDownWnd->GetListBox();
  // Colours: the cell's, or black on white when the grid draws in black and white.
  COLORREF text = style.GetIncludeTextColor() ? style.GetTextColor() : RGB(0, 0, 0);
  COLORREF back = style.GetIncludeInterior() ? style.GetInterior().GetColor() : RGB(255, 255, 255);
  if (GXDrawsBlackWhite(m_pGrid)) {
    text = RGB(0, 0, 0);
    back = RGB(255, 255, 255);
  }
  m_pDropDownWnd->SetColors(text, back);
  // The list has to be filled before the height is worked out, since that depends on the number of
  // items.
  FillListBox(list);
  CRect rect;
  GetDropDownRect(rect, cellRect);
  const int n = list->GetCount();
  // A short list shrinks to its items plus half a line. Three items of 16 pixels give 48 + 8 = 56,
  // which replaces a height of 100; a longer list keeps the full height and scrolls.
  const int h = lineHeight * n + list->GetItemHeight(0) / 2;
  if (h < rect.Height()) rect.bottom = rect.top + h;
  CRect cellScreen = cellRect;
  if (CWnd* wnd = GetGridWnd()) wnd->ClientToScreen(&cellScreen);
  // Past the right edge the popup moves left until its right side meets the cell's: 200 wide under
  // a cell of 80, it moves by 120.
  if (rect.right > desktop.right) rect.OffsetRect(-(rect.Width() - cellScreen.Width()), 0);
  // Past the bottom it flips above the cell. With the cell at 700 to 720 and the list at 720 to
  // 820 on a 768 high screen, it moves up by 100 + 20, to 600 to 700.
  if (rect.bottom > desktop.bottom) rect.OffsetRect(0, -(rect.Height() + cellScreen.Height()));
  return rect;
}

void CGXComboBox::ShowDropDown(BOOL show) {
  if (!show) {
    // Closing goes through the window's message, and an active cell asks to stay in editing.
    if (IsDroppedDown() && m_hWnd != nullptr) SendMessage(WM_GXCOMBO_CLOSE, 0, IsActive());
    return;
  }
  // A popup that already exists is left alone, and an uninitialised control has no cell to open
  // under.
  if (m_pDropDownWnd != nullptr || !m_bInit) return;
  m_pGrid->m_bDropDownCell = TRUE;
  CGXStyle* style = m_pGrid->CreateScratchStyle();
  m_pGrid->ComposeStyleRowCol(m_nRow, m_nCol, *style);
  const CRect cellRect = m_pGrid->CalcCellRect(m_nRow, m_nCol);
  CRect desktop = GXDesktopRect();
  m_pGrid->m_bControlMovesWindows = TRUE;
  m_pGrid->m_bBusy = TRUE;
  // Created at one pixel, because the real size is known only after the list has its font and its
  // items.
  CWnd* dropDown = CreateDropDownWnd(GetGridWnd(), CRect(0, 0, 1, 1));
  CListBox* list = CreateListBox(dropDown, m_nListBoxID);
  m_pGrid->m_bControlMovesWindows = FALSE;
  m_pDropDownWnd->SetListBox(list);
  delete m_pListFont;
  m_pListFont = new CFont;
  const LOGFONT lf = style->GetFont().GetZoomedLogFont(m_pGrid->GetZoom());
  m_pListFont->CreateFontIndirect(&lf);
  // The font is set before PlaceDropDown, which reads the item height from the list. It follows
  // the grid's zoom so that the choices match the cell's text.
  list->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pListFont->GetSafeHandle()), TRUE);
  MeasureTextHeight(*style);
  CRect rect = PlaceDropDown(*style, cellRect, m_nTextHeight, desktop);
  m_pGrid->RecycleScratchStyle(style);
  GXSetInDropDown(TRUE);
  // Cuts off what still lies outside the screen, for instance when the list is taller than the
  // space above the cell.
  rect.IntersectRect(&rect, &desktop);
  ::SetWindowPos(dropDown->GetSafeHwnd(), HWND_TOPMOST, rect.left - 1, rect.top, rect.Width() + 1, rect.Height(),
                 SWP_SHOWWINDOW);
  list->SetWindowPos(nullptr, 0, 0, rect.Width() + 1, rect.Height(), SWP_NOZORDER);
  list->SetFocus();
  // Without a match the first item is selected, so the arrow keys have a place to start.
  if (list->GetCurSel() < 0) list->SetCurSel(0);
  list->UpdateWindow();
  list->SetTopIndex(std::max(0, list->GetCurSel()));
  GXSetInDropDown(FALSE);
  m_pGrid->m_bBusy = FALSE;
}

void CGXComboBox::FillListBox(CListBox* list) {
  const CGXStyle& style = CGXControl::GetStyle();
  if (m_bFillWithChoiceList && style.GetIncludeChoiceList()) {
    CString choices = style.GetChoiceList(), line;
    while (!choices.IsEmpty()) {
      GXExtractLine(choices, line);
      list->AddString(line);
    }
  }
  CString text;
  // An active cell is matched by what the user has typed, an inactive one by its stored value.
  if (IsActive() && m_hWnd != nullptr) GetWindowText(text);
  else if (style.GetIncludeValue()) text = style.GetValue();
  // While a display-choice cell is active its window holds the choice's text and not its number,
  // so the search has to be by text.
  const BOOL byText = (m_nMode & GXCOMBO_TEXTFIT) != 0 || (IsActive() && (m_nMode & GXCOMBO_DISPLAYCHOICE) != 0);
  if (byText) {
    // The exact match comes first because SelectString matches beginnings: Red could otherwise
    // select an earlier Red wine.
    const int exact = list->FindStringExact(-1, text);
    if (exact >= 0) list->SetCurSel(exact);
    else list->SelectString(-1, text);
  } else if ((m_nMode & GXCOMBO_ZEROBASED) != 0) {
    list->SetCurSel(std::atoi(text));
  } else if ((m_nMode & GXCOMBO_ONEBASED) != 0) {
    // Empty text gives 0 - 1 = -1, which clears the selection.
    list->SetCurSel(std::atoi(text) - 1);
  } else if (!text.IsEmpty()) {
    list->SelectString(-1, text);
  }
}

// Copies the selected item into the cell. The numbered modes pass SetCurrentText the position, so
// the third item gives 2 zero-based or 3 one-based; otherwise the item's text is passed. With
// nothing selected the cell is unchanged.
void CGXComboBox::TakeListSelection(CListBox* list) {
  const int index = list->GetCurSel();
  if (index < 0) return;
  CString text;
  if ((m_nMode & GXCOMBO_ZEROBASED) != 0) text.Format("%d", index);
  else if ((m_nMode & GXCOMBO_ONEBASED) != 0) text.Format("%d", index + 1);
  else list->GetText(index, text);
  SetActive(TRUE);
  SetCurrentText(text);
  SendMessage(EM_SETSEL, 0, -1);
  SendMessage(EM_SCROLLCARET);
  SetModify(TRUE);
  if (m_bDispChoice) Refresh();
  else Invalidate();
}

void CGXComboBox::DestroyDropDownWnd(CWnd* dropDown) {
  // Cleared before the delete, so that handlers reached while the window is being destroyed find
  // no list to close a second time.
  if (dropDown == m_pDropDownWnd) m_pDropDownWnd = nullptr;
  delete dropDown;
  delete m_pListFont;
  m_pListFont = nullptr;
}

// ------------------------------------------------------ the list's messages

void CGXComboBox::OnListSelect() {
  m_pGrid->m_bControlMovesWindows = TRUE;
  m_pGrid->m_bDropDownCell = FALSE;
  if (m_pDropDownWnd != nullptr) {
    GXSetInDropDown(TRUE);
    CGXControl::GetStyle();
    CListBox* list = m_pDropDownWnd->GetListBox();
    // A read-only cell closes its list without taking the choice.
    if (!IsReadOnly() && list != nullptr) TakeListSelection(list);
    const HWND focus = ::GetFocus();
    // Worked out before the popup is destroyed, as destroying it moves the focus.
    const BOOL hadFocus = focus == m_hWnd || (focus != nullptr && (focus == m_pDropDownWnd->GetSafeHwnd() ||
                                                                   ::IsChild(m_pDropDownWnd->GetSafeHwnd(), focus)));
    DestroyDropDownWnd(m_pDropDownWnd);
    GXSetInDropDown(FALSE);
    OnModifyCell();
    CWnd* grid = GetGridWnd();
    // The cell takes the focus back if the combo or the popup had it, or if it is now with the
    // grid or nowhere. A different window that has the focus keeps it.
    if (hadFocus || (grid != nullptr && ::GetFocus() == grid->GetSafeHwnd()) || ::GetFocus() == nullptr) SetFocus();
  }
  m_pGrid->m_bControlMovesWindows = FALSE;
}

void CGXComboBox::OnCloseDropDown(BOOL keepEditing) {
  m_pGrid->m_bDropDownCell = FALSE;
  if (m_pDropDownWnd == nullptr) return;
  m_pGrid->m_bControlMovesWindows = TRUE;
  GXSetInDropDown(TRUE);
  const HWND focus = ::GetFocus();
  const HWND dropDown = m_pDropDownWnd->GetSafeHwnd();
  const BOOL listHasFocus = focus != nullptr && (focus == dropDown || ::IsChild(dropDown, focus));
  // Editing goes on if the caller asks for it, or if the list had the focus while the grid counts
  // as focused. This must be read before the popup and its focus are gone.
  const BOOL keep = keepEditing || (listHasFocus && m_pGrid->m_bHasFocus);
  DestroyDropDownWnd(m_pDropDownWnd);
  GXSetInDropDown(FALSE);
  if (keep) {
    SetFocus();
    // Text that an arrow key already copied from the list is reported here, since closing takes no
    // new selection.
    if (GetModify()) OnModifyCell();
  } else {
    // Leaving the list for another program throws the cell's edit away.
    SetActive(FALSE);
    SetModify(FALSE);
    Refresh();
  }
  m_pGrid->m_bControlMovesWindows = FALSE;
}

// The list stays open after this, so the user can go on moving through the choices while the cell
// follows.
void CGXComboBox::OnListSelChange() {
  if (IsReadOnly() || m_pDropDownWnd == nullptr || m_pDropDownWnd->GetListBox() == nullptr) return;
  TakeListSelection(m_pDropDownWnd->GetListBox());
  OnModifyCell();
}

void CGXComboBox::OnListKillFocus() {
  // The message was posted, so the list may have been closed by a selection in the meantime.
  if (m_pDropDownWnd == nullptr) return;
  const HWND focus = ::GetFocus();
  CWnd* grid = GetGridWnd();
  const HWND gridWnd = grid != nullptr ? grid->GetSafeHwnd() : nullptr;
  // GetFocus gives null when the focus belongs to another thread's window, as when the user
  // switches to another program.
  if (focus == nullptr) {
    OnCloseDropDown(FALSE);
    return;
  }
  // A move to the grid, to one of its child windows or within the popup does not close the list
  // here.
  if (focus == gridWnd || (gridWnd != nullptr && ::IsChild(gridWnd, focus))) return;
  const HWND dropDown = m_pDropDownWnd->GetSafeHwnd();
  if (focus == dropDown || ::IsChild(dropDown, focus)) return;
  m_pGrid->m_bControlMovesWindows = TRUE;
  // The focus passes through the grid while the popup closes, and is then handed on to the window
  // that was to receive it.
  if (grid != nullptr) grid->SetFocus();
  OnCloseDropDown(FALSE);
  ::SetFocus(focus);
  m_pGrid->m_bControlMovesWindows = FALSE;
}

LRESULT CGXComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GXCOMBO_SELECT: OnListSelect(); return 0;
    // For the close message lParam carries the keep-editing choice: ShowDropDown sends the active
    // state, the list sends 0 and OnMouseActivate sends 1.
    case WM_GXCOMBO_CLOSE: OnCloseDropDown(lParam != 0); return 0;
    case WM_GXCOMBO_SELCHANGE: OnListSelChange(); return 0;
    case WM_GXCOMBO_LISTKILLFOCUS: OnListKillFocus(); return 0;
    case WM_SYSKEYDOWN:
      // Catches Alt+Down when the combo's own window has the focus; SysKeyDown does the same for a
      // key passed on as a call.
      if (wParam == VK_DOWN) {
        DropFromKeyboard();
        return 0;
      }
      break;
    case WM_SETFOCUS:
      // Focus returning to the cell means the user has left the list, so it closes with the edit
      // kept. The message then goes on to the edit control as usual.
      if (IsDroppedDown()) OnCloseDropDown(TRUE);
      break;
    default: break;
  }
  return CGXEditControl::WindowProc(message, wParam, lParam);
}
