// The tabbed combo cell, its list and title header.
#include "grid/cells/GXTabbedComboBox.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "grid/core/GXAppData.h"
#include "grid/core/GXDIB.h"
#include "grid/core/GXDrawing.h"
#include "grid/core/GXGridParam.h"
#include "grid/core/GXStylesMap.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/framework/WindowDc.h"
#include "platform/window/Window.h"

// Implements a combo cell whose choices are lines of tab-separated fields: the cell's value is one
// field of a line, the key, while the user sees and types another, the display text. Init copies
// the style's attributes into members, and FillListBox turns the choices into list rows and tab
// stops, which the list and the title header both draw from. Conversion between key and text
// searches the choice list directly or, for a list with an id of 1 or more, goes through two maps
// kept in the grid's parameter object. Those maps and the filled list outlive a single cell, so a
// change to a list must pass through GXFreeChoiceListMaps, which drops the maps and raises the
// counter FillListBox compares. The drop-down, its list and the header are created once, then
// hidden and shown again.
const GXControlClass CGXTabbedComboBox::CGXTabbedComboBoxRecord = {"CGXTabbedComboBox",
                                                                   &CGXComboBox::CGXComboBoxRecord};

namespace {

// Sizes the width array and caps both measuring and drawing; fields after the tenth are not shown,
// though Field can still read them as a key or text.
constexpr int kMaxColumns = 10;

// The field passes through a 128-byte buffer, terminator included, so at most 127 characters come
// back.
CString Field(LPCTSTR line, int field) {
  char value[128];
  GXGetTabField(line, field, value, sizeof value);
  return value;
}

// An attribute that is not set reads as an empty string, so callers cannot tell the two apart.
CString AttrText(const CGXStyle& style, WORD id) {
  return style.HasUserAttribute(id) ? style.GetUserAttribute(id).GetValue() : CString();
}

// The fallback stands in only for an attribute that is not set. One that is set but does not start
// with a number gives 0, since that is what atoi returns.
int AttrInt(const CGXStyle& style, WORD id, int fallback) {
  return style.HasUserAttribute(id) ? std::atoi(style.GetUserAttribute(id).GetValue()) : fallback;
}

// Walks a line's fields: the shown one first (skipped when all columns show
// the line's own fields after it), one field only when not all show.
template <class Visit>
void ForEachShownField(const CString& item, BOOL showAll, int textCol, Visit visit) {
  // Rows built by GXLayoutTabbedChoices carry a copy of the shown field in front when textCol is
  // above 0. With textCol 1 the line "7\tRed" becomes "Red\t7\tRed": showing all columns drops the
  // first "Red" and visits "7" and "Red", otherwise only the leading "Red" is visited.
  CString rest = item;
  if (showAll && textCol > 0) {
    const int tab = rest.Find('\t');
    rest = tab >= 0 ? rest.Mid(tab + 1) : CString();
  }
  // A line with more than ten fields ends the walk after the tenth, which is then visited with
  // `last` false.
  for (int i = 0; i < kMaxColumns; ++i) {
    const int tab = rest.Find('\t');
    const CString field = tab >= 0 ? rest.Left(tab) : rest;
    const bool last = tab < 0 || !showAll;
    visit(i, field, last);
    if (last) return;
    rest = rest.Mid(tab + 1);
  }
}

}  // namespace

// Drops the cached maps of one list, or of all lists for -1; an id of 0 or below -1 names no
// cached list and changes nothing. GetKeyMap builds the maps again on the next lookup.
void GXFreeChoiceListMaps(CGXGridParam* param, int id) {
  if (param == nullptr || id == 0 || id < -1) return;
  auto freeIn = [](CObArray& maps, int from, int to) {
    // The size check makes an id beyond the array a no-op. A freed slot is set to null instead of
    // being removed, because the ids are the array indices and must not shift.
    for (int i = from; i <= to && i < maps.GetSize(); ++i) {
      delete maps.GetAt(i);
      maps.SetAt(i, nullptr);
    }
  };
  if (id == -1) {
    freeIn(param->m_ChoiceKeyMaps, 0, static_cast<int>(param->m_ChoiceKeyMaps.GetSize()) - 1);
    freeIn(param->m_ChoiceTextMaps, 0, static_cast<int>(param->m_ChoiceTextMaps.GetSize()) - 1);
    param->m_ChoiceKeyMaps.RemoveAll();
    param->m_ChoiceTextMaps.RemoveAll();
  } else {
    freeIn(param->m_ChoiceKeyMaps, id, id);
    freeIn(param->m_ChoiceTextMaps, id, id);
  }
  // Raised even when no map was cached, since a list box may still hold rows of the old choices;
  // FillListBox sees the higher number and refills.
  ++param->m_nChoiceListChanges;
}

// A size of (0, 0) means that the field names no bitmap, and callers take it as the sign to
// measure the field as text.
CSize GXTabbedFieldBitmapSize(const CString& field) {
  if (field.IsEmpty()) return CSize(0, 0);
  HGLOBAL bitmap = GXGetDIBPool()->GetBitmap(field);
  CGXDIB dib;
  if (bitmap == nullptr || !dib.Attach(bitmap)) return CSize(0, 0);
  const CSize size(dib.GetWidth(), dib.GetHeight());
  dib.Detach();  // the pool keeps it
  return size;
}

// Only the visited fields count, so a tall bitmap in a hidden column does not stretch the row.
// With a text height of 13 and a shown bitmap 20 high the result is 20.
int GXTabbedLineHeight(int textHeight, const CString& item, BOOL showAll, int textCol) {
  int height = textHeight;
  ForEachShownField(item, showAll, textCol, [&](int, const CString& field, bool) {
    height = std::max<int>(height, GXTabbedFieldBitmapSize(field).cy);
  });
  return height;
}

// The caller must have selected the cell's font into `dc`, since text is measured with it. The
// width covers text and bitmaps but the height bitmaps only, so a list of plain text returns a
// height of 0.
CSize GXTabbedShownFieldExtent(CDC* dc, const CGXStyle& style) {
  CSize extent(0, 0);
  if (!style.GetIncludeChoiceList()) return extent;
  const int textCol = AttrInt(style, GX_IDS_UA_TABLIST_TEXTCOL, 0);
  CString rest = style.GetChoiceList(), line;
  // The title line is taken off first, so that a long title does not widen the result.
  if (AttrInt(style, GX_IDS_UA_TABLIST_TITLES, 0) != 0) GXExtractLine(rest, line);
  while (!rest.IsEmpty()) {
    GXExtractLine(rest, line);
    const CString field = Field(line, textCol);
    const CSize picture = GXTabbedFieldBitmapSize(field);
    extent.cx = std::max<LONG>(extent.cx, picture.cx > 0 ? picture.cx : dc->GetTextExtent(field).cx);
    extent.cy = std::max<LONG>(extent.cy, picture.cy);
  }
  return extent;
}

// Column i runs from tab stop i - 1 to tab stop i, and the last one to the right edge. Two columns
// 40 and 50 wide have the stops 40 and 90 and a tabCount of 1: the first spans 0 to 40, the second
// starts at 40 and takes the rest.
void GXDrawTabbedLine(CDC* dc, const CRect& rect, const CString& item, BOOL showAll, int textCol,
                      const std::vector<int>& tabStops, int tabCount, COLORREF back, COLORREF text,
                      COLORREF separator) {
  GXFillSolidRect(dc, rect, back);
  // Keeps the stop indices below inside the vector, whatever count the caller passes.
  tabCount = std::min<int>(tabCount, static_cast<int>(tabStops.size()));
  if (showAll)
    for (int i = 0; i < tabCount; ++i) GXFillRect(dc, rect.left + tabStops[i] - 2, rect.top, 1, rect.Height(), separator);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(text);
  ForEachShownField(item, showAll, textCol, [&](int i, const CString& field, bool last) {
    const int left = rect.left + (i == 0 || i > tabCount ? 0 : tabStops[i - 1]);
    const int right = (last || i >= tabCount) ? rect.right : rect.left + tabStops[i];
    // A column given a width of 0 has equal left and right stops and is skipped, which is how a
    // column can be hidden.
    if (right - left <= 0) return;
    CRect r(left + 1, rect.top, right - 2, rect.bottom);
    if (HGLOBAL picture = field.IsEmpty() ? nullptr : GXGetDIBPool()->GetBitmap(field))
      GXDrawDIB(dc, picture, r, 0, GX_DIB_VCENTER, nullptr);
    else
      dc->DrawText(field, -1, &r, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  });
  // The device context belongs to the caller, so its text colour and background mode are put back.
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
}

// Widens each column's width (-1: no field seen yet) to the extent of the
// line's field in it: the text, or the width of the bitmap the field names.
static void GXMeasureTabFields(CDC* dc, const CString& line, int* widths) {
  // A line with n tabs has n + 1 fields, hence the `<=` in the loop. An empty field still raises
  // its width from -1 to 0, which marks the column as present.
  int tabs = 0;
  for (int k = 0; k < line.GetLength(); ++k) tabs += line[k] == '\t';
  for (int i = 0; i < kMaxColumns && i <= tabs; ++i) {
    const CString field = Field(line, i);
    const CSize picture = GXTabbedFieldBitmapSize(field);
    widths[i] = std::max<int>(widths[i], picture.cx > 0 ? picture.cx : dc->GetTextExtent(field).cx);
  }
}

// Measures with the font already selected into `dc`. Widths are taken from the original line,
// title line included, so they are indexed by real column and not by the row with the shown field
// in front.
void GXLayoutTabbedChoices(CDC* dc, const CString& choices, BOOL titles, int textCol, BOOL showAll,
                           const CString& widthsText, GXTabbedColumns& out) {
  int widths[kMaxColumns];
  std::fill(std::begin(widths), std::end(widths), -1);
  out = GXTabbedColumns();
  out.tabStops.assign(kMaxColumns, 0);
  CString rest = choices, line;
  BOOL first = TRUE;
  while (!rest.IsEmpty()) {
    GXExtractLine(rest, line);
    GXMeasureTabFields(dc, line, widths);
    // Putting the shown field first lets the list find rows by their beginning and lets
    // TakeListSelection read field 0 whatever textCol is. With textCol 0 the line already starts
    // with it.
    const CString item = textCol > 0 ? Field(line, textCol) + "\t" + line : line;
    if (first && titles) out.titles = item;
    else out.items.push_back(item);
    first = FALSE;
  }
  // Widths to tab stops: given widths first, the rest measured.
  const char* given = widthsText;
  // Each stop is the running sum of the widths. With measured widths 30, 40 and 20, all columns
  // shown and "50;80" given, the widths become 50, 80 and 20 + 4 = 24, and the stops 50, 130 and
  // 154. The loop ends at the first column still at -1.
  int columns = 0, sum = 0;
  for (int i = 0; i < kMaxColumns && widths[i] != -1; ++i, ++columns) {
    if (given != nullptr && std::isdigit(static_cast<unsigned char>(*given))) {
      widths[i] = std::atoi(given);
      while (std::isdigit(static_cast<unsigned char>(*given))) ++given;
      while (*given != '\0' && !std::isdigit(static_cast<unsigned char>(*given))) ++given;
    } else {
      // Once the given widths run out, or the text does not begin with a digit, the remaining
      // columns use their measured width.
      given = nullptr;
      // When a single column is shown the others count as 0, so the total width does not reserve
      // room for them.
      widths[i] = (showAll || i == textCol) ? widths[i] + 4 : 0;
    }
    sum += widths[i];
    out.tabStops[i] = sum;
  }
  // Room for a vertical scroll bar is added, so that it does not cover the last column.
  out.totalWidth = sum + ::GetSystemMetrics(SM_CXVSCROLL);
  // The last column runs to the right edge and needs no stop of its own; with no columns at all
  // the count stays 0 instead of -1.
  out.tabCount = std::max(0, columns - 1);
}

// ------------------------------------------------------------ the header

BOOL CGXTabbedLBoxHeader::CreateHeaderWnd(CWnd* owner) {
  // A tool window gets no taskbar button. The window starts hidden and one pixel in size;
  // ShowDropDown places and shows it.
  const DWORD exStyle = GXGetAppData()->m_b16BitBased ? 0 : WS_EX_TOOLWINDOW;
  return CreateEx(exStyle, GXGetPopupWndClassName(), nullptr, WS_POPUP, 0, 0, 1, 1,
                  owner != nullptr ? owner->GetSafeHwnd() : nullptr, nullptr);
}

// Handles painting only. The titles, tab stops and font are set from outside by FillListBox and
// ShowDropDown, so they must be in place before the window is shown.
LRESULT CGXTabbedLBoxHeader::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
  CPaintDC paint(this);
  CDC* dc = &paint;
  CRect client;
  GetClientRect(&client);
  GXFillSolidRect(dc, client, ::GetSysColor(COLOR_BTNFACE));
  dc->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  dc->SetBkMode(TRANSPARENT);
  // The font is borrowed from the combo's list font; without one the device context keeps its own.
  HGDIOBJ old = m_hFont != nullptr ? ::SelectObject(dc->GetSafeHdc(), m_hFont) : nullptr;
  int left = client.left;
  ForEachShownField(m_sTitles, m_bDisplayAllCols, m_nDisplayCol, [&](int i, const CString& title, bool last) {
    // A title ends one pixel before its stop and the next begins on it: with a stop at 40 the
    // first spans 0 to 39 and the second starts at 40. The last title also fills the strip above
    // the scroll bar.
    const int right = (!last && i < m_nTabCount && m_pTabStops != nullptr) ? m_pTabStops[i] - 1 : client.right;
    CRect r(left, client.top, right, client.bottom);
    CRect edge = r;
    GXDrawEdge(dc, edge, BDR_RAISEDINNER, FALSE);
    if (HGLOBAL picture = title.IsEmpty() ? nullptr : GXGetDIBPool()->GetBitmap(title)) {
      CRect inset = r;
      inset.DeflateRect(1, 1);
      GXDrawDIB(dc, picture, inset, 0, 0, nullptr);
    } else {
      dc->DrawText(title, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    left = right + 1;
  });
  if (old != nullptr) ::SelectObject(dc->GetSafeHdc(), old);
  return 0;
}

// -------------------------------------------------------------- the list

void CGXTabbedComboLBox::MeasureItem(LPMEASUREITEMSTRUCT item) {
  // The text height comes from the cell's last drawing while active; 13 serves only when there is
  // no combo.
  const int text = m_pTabbedCombo != nullptr ? m_pTabbedCombo->m_nLineHeight : 13;
  CString line;
  // An item id of -1 names no row, so the line stays empty and the plain text height results.
  if (m_pTabbedCombo != nullptr && item->itemID != static_cast<UINT>(-1)) GetText(static_cast<int>(item->itemID), line);
  item->itemHeight = static_cast<UINT>(
      m_pTabbedCombo != nullptr
          ? GXTabbedLineHeight(text, line, m_pTabbedCombo->m_bDisplayAllCols, m_pTabbedCombo->m_nDisplayCol)
          : text);
}

void CGXTabbedComboLBox::DrawItem(LPDRAWITEMSTRUCT item) {
  // Windows sends -1 for an empty list, which has no row text to fetch.
  if (item->itemID == static_cast<UINT>(-1) || m_pTabbedCombo == nullptr) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  const CRect rect(item->rcItem);
  if ((item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
    const BOOL selected = (item->itemState & ODS_SELECTED) != 0;
    CString line;
    GetText(static_cast<int>(item->itemID), line);
    GXDrawTabbedLine(dc, rect, line, m_pTabbedCombo->m_bDisplayAllCols, m_pTabbedCombo->m_nDisplayCol,
                     m_pTabbedCombo->m_TabStops, m_pTabbedCombo->m_nTabCount,
                     selected ? ::GetSysColor(COLOR_HIGHLIGHT) : m_pTabbedCombo->m_rgbCellBackColor,
                     selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : m_pTabbedCombo->m_rgbCellTextColor,
                     m_pTabbedCombo->m_rgbGridLine);
  }
  // DrawFocusRect inverts pixels, so the same call draws the rectangle when the row gains the
  // focus and removes it when the focus leaves.
  if ((item->itemAction & ODA_FOCUS) != 0) dc->DrawFocusRect(&rect);
}

// -------------------------------------------------------------- the cell

CGXTabbedComboBox::CGXTabbedComboBox(CGXGridCore* grid, UINT editId, UINT listBoxId)
    : CGXComboBox(grid, editId, listBoxId, GXCOMBO_NOTEXTFIT) {
  m_bSizeToContent = FALSE;
  // Only the object is made here; its window is created by the first ShowDropDown that needs a
  // title row.
  m_pHeader = new CGXTabbedLBoxHeader;
}

// The window goes before its object for the header. The drop-down is deleted through the kept
// pointer, since m_pDropDownWnd is null whenever the list is hidden.
CGXTabbedComboBox::~CGXTabbedComboBox() {
  if (m_pHeader->GetSafeHwnd() != nullptr) m_pHeader->DestroyWindow();
  delete m_pHeader;
  if (m_pKeptDropDown != nullptr) {
    GXSetInDropDown(TRUE);
    delete m_pKeptDropDown;  // deletes the list with it
    GXSetInDropDown(FALSE);
  }
  // This pointer may name the window just deleted, so it is cleared before the base destructor
  // runs.
  m_pDropDownWnd = nullptr;
}

void CGXTabbedComboBox::AddUserAttributes(CGXStylesMap* map) {
  CGXStyle check;
  check.SetControl(52523).SetHorizontalAlignment(DT_CENTER).SetVerticalAlignment(DT_VCENTER);
  map->AddUserAttribute(GX_IDS_UA_TABLIST_KEYCOL);
  map->AddUserAttribute(GX_IDS_UA_TABLIST_TEXTCOL);
  map->AddUserAttribute(GX_IDS_UA_TABLIST_SHOWALLCOLS, &check);
  map->AddUserAttribute(GX_IDS_UA_TABLIST_TITLES, &check);
  map->AddUserAttribute(GX_IDS_UA_TABLIST_SORT);
  map->AddUserAttribute(GX_IDS_UA_TABLIST_UNIQUEID);
}

// An id of 1 or more selects the cached maps; 0, the result when none is set, means the style's
// choice list is searched directly.
int CGXTabbedComboBox::ChoiceListId(const CGXStyle& style) { return AttrInt(style, GX_IDS_UA_TABLIST_UNIQUEID, 0); }

// The control serves one cell at a time, so each attribute is read again here. Defaults are column
// 0 for key and text, all columns shown, no title row and no sorting.
void CGXTabbedComboBox::Init(ROWCOL row, ROWCOL col) {
  CGXComboBox::Init(row, col);
  const CGXStyle& style = CGXControl::GetStyle();
  m_nKeyCol = AttrInt(style, GX_IDS_UA_TABLIST_KEYCOL, 0);
  m_nDisplayCol = AttrInt(style, GX_IDS_UA_TABLIST_TEXTCOL, 0);
  m_bDisplayAllCols = AttrInt(style, GX_IDS_UA_TABLIST_SHOWALLCOLS, 1) != 0;
  m_bDispTitleRow = AttrInt(style, GX_IDS_UA_TABLIST_TITLES, 0) != 0;
  m_nSortCol = AttrInt(style, GX_IDS_UA_TABLIST_SORT, -1);
  m_sColWidths = AttrText(style, GX_IDS_UA_TABLIST_COLWIDTHS);
  // Lets the next FillListBox load this cell's choices, and keeps SetCurrentText from selecting a
  // row left over from another cell.
  m_bFilledSinceInit = FALSE;
  // Activating composes the style afresh: nothing of the old one is used after.
  const BOOL readOnly = m_pGrid->IsReadOnly() || style.GetReadOnly();
  const CString value = style.GetIncludeValue() ? style.GetValue() : CString();
  SetCurrentText(value);
  // Loading the value is not an edit; without this OnValidate could treat it as one.
  SetModify(FALSE);
  CGXGridParam* param = m_pGrid->GetParam();
  if (param != nullptr && (param->m_wActivateCell & 4) != 0 && !IsActive() && OnStartEditing()) SetActive(TRUE);
  if (m_hWnd != nullptr) SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly));
}

// Builds both maps together on first use, each leading to the whole line: "7\tRed" with key column
// 0 and text column 1 is stored under "7" in one and "Red" in the other. Cells with the same id
// share them, so the style passed matters only for the call that builds them. Returns null for an
// id below 1 or a grid without parameters.
CMapStringToString* CGXTabbedComboBox::GetKeyMap(int id, const CGXStyle& style) {
  CGXGridParam* param = m_pGrid->GetParam();
  if (param == nullptr || id < 1) return nullptr;
  // The id is the index, so both arrays grow to id + 1; the slots added are null and count as not
  // built.
  if (param->m_ChoiceKeyMaps.GetSize() <= id) param->m_ChoiceKeyMaps.SetSize(id + 1);
  if (param->m_ChoiceTextMaps.GetSize() <= id) param->m_ChoiceTextMaps.SetSize(id + 1);
  if (param->m_ChoiceKeyMaps.GetAt(id) == nullptr) {
    auto* keys = new CMapStringToString(10);
    auto* texts = new CMapStringToString(10);
    // The table size has to be set while the map is still empty.
    keys->InitHashTable(257);
    const int keyCol = AttrInt(style, GX_IDS_UA_TABLIST_KEYCOL, 0);
    const int textCol = AttrInt(style, GX_IDS_UA_TABLIST_TEXTCOL, 0);
    CString rest = style.GetChoiceList(), line;
    if (AttrInt(style, GX_IDS_UA_TABLIST_TITLES, 0) != 0) GXExtractLine(rest, line);
    while (!rest.IsEmpty()) {
      GXExtractLine(rest, line);
      // When two lines have the same key or text, the later one replaces the earlier in that map.
      keys->SetAt(Field(line, keyCol), line);
      texts->SetAt(Field(line, textCol), line);
    }
    delete param->m_ChoiceTextMaps.GetAt(id);
    param->m_ChoiceKeyMaps.SetAt(id, keys);
    param->m_ChoiceTextMaps.SetAt(id, texts);
  }
  return static_cast<CMapStringToString*>(param->m_ChoiceKeyMaps.GetAt(id));
}

CMapStringToString* CGXTabbedComboBox::GetTextMap(int id, const CGXStyle& style) {
  // Called for its side effect: GetKeyMap fills the text map too, and a null result also covers
  // missing grid parameters.
  if (GetKeyMap(id, style) == nullptr) return nullptr;
  return static_cast<CMapStringToString*>(m_pGrid->GetParam()->m_ChoiceTextMaps.GetAt(id));
}

// Converts in place, "Red" to "7" for the line "7\tRed". Empty text succeeds and stays empty, so a
// cell can be cleared; on FALSE the text is left as it was.
BOOL CGXTabbedComboBox::TextToKey(CString& text, const CGXStyle& style) {
  if (text.IsEmpty()) return TRUE;
  const int keyCol = AttrInt(style, GX_IDS_UA_TABLIST_KEYCOL, 0);
  const int textCol = AttrInt(style, GX_IDS_UA_TABLIST_TEXTCOL, 0);
  CString line;
  if (const int id = ChoiceListId(style); id >= 1) {
    CMapStringToString* texts = GetTextMap(id, style);
    if (texts == nullptr || !texts->Lookup(text, line)) return FALSE;
  } else {
    const BOOL titles = AttrInt(style, GX_IDS_UA_TABLIST_TITLES, 0) != 0;
    if (!style.GetIncludeChoiceList() || GXFindChoice(text, textCol, style.GetChoiceList(), titles, line, TRUE) < 0)
      return FALSE;
  }
  text = Field(line, keyCol);
  return TRUE;
}

// The reverse of TextToKey, with one difference: an empty key is looked up like any other instead
// of succeeding at once.
BOOL CGXTabbedComboBox::KeyToText(CString& text, const CGXStyle& style) {
  const int keyCol = AttrInt(style, GX_IDS_UA_TABLIST_KEYCOL, 0);
  const int textCol = AttrInt(style, GX_IDS_UA_TABLIST_TEXTCOL, 0);
  CString line;
  if (const int id = ChoiceListId(style); id >= 1) {
    CMapStringToString* keys = GetKeyMap(id, style);
    if (keys == nullptr || !keys->Lookup(text, line)) return FALSE;
  } else {
    const BOOL titles = AttrInt(style, GX_IDS_UA_TABLIST_TITLES, 0) != 0;
    if (!style.GetIncludeChoiceList() || GXFindChoice(text, keyCol, style.GetChoiceList(), titles, line, TRUE) < 0)
      return FALSE;
  }
  text = Field(line, textCol);
  return TRUE;
}

// Yields the key, not the text on screen. When the typed text matches no choice it returns FALSE
// and leaves that raw text in `text`.
BOOL CGXTabbedComboBox::GetCurrentText(CString& text) {
  if (!m_bInit || m_hWnd == nullptr) return FALSE;
  GetWindowText(text);
  return TextToKey(text, CGXControl::GetStyle());
}

// Takes a key and shows its display text; a key that is not in the list, or an empty one, clears
// the window.
void CGXTabbedComboBox::SetCurrentText(const CString& value) {
  if (m_hWnd == nullptr || !m_bInit) return;
  const CGXStyle& style = CGXControl::GetStyle();
  CString text = value;
  // Stays -1 when the maps answer, as they know no row number; the row is then looked for by its
  // text further down.
  int index = -1;
  BOOL found = FALSE;
  if (ChoiceListId(style) >= 1) {
    found = !text.IsEmpty() && KeyToText(text, style);
  } else if (!text.IsEmpty() && style.GetIncludeChoiceList()) {
    CString choices = style.GetChoiceList();
    // The index found below is used as a list row, so the choices must be in the same order as the
    // sorted list.
    if (m_bFilledSinceInit && m_nSortCol >= 0) GXSortChoiceList(choices, m_nSortCol, m_bDispTitleRow);
    CString line;
    index = GXFindChoice(text, m_nKeyCol, choices, m_bDispTitleRow, line, TRUE);
    found = index >= 0;
    if (found) text = Field(line, m_nDisplayCol);
  }
  if (!found) {
    SetWindowText("");
    return;
  }
  SetWindowText(text);
  SendMessage(EM_SETSEL, 0, -1);
  SendMessage(EM_SCROLLCARET);
  if (m_bFilledSinceInit && m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr) {
    if (index < 0) index = m_pList->FindStringExact(-1, text);
    m_pList->SetCurSel(index);
  }
}

// A null `value` means the style's own value. The key becomes display text before the edit control
// formats it, and an unknown key returns FALSE.
BOOL CGXTabbedComboBox::GetControlText(CString& text, ROWCOL row, ROWCOL col, LPCTSTR value, const CGXStyle& style) {
  CString key = value != nullptr ? CString(value) : style.GetIncludeValue() ? style.GetValue() : CString();
  if (!KeyToText(key, style)) return FALSE;
  return CGXEditControl::GetControlText(text, row, col, key, style);
}

BOOL CGXTabbedComboBox::ConvertControlTextToValue(CString& text, ROWCOL row, ROWCOL col, const CGXStyle* style) {
  if (text.IsEmpty()) return TRUE;
  // Declared outside the branch because `style` may point to it until the return.
  CGXStyle composed;
  if (style == nullptr) {
    m_pGrid->ComposeStyleRowCol(row, col, composed);
    style = &composed;
  }
  return TextToKey(text, *style);
}

// Blocks leaving the cell only for an edited text that matches no choice; an untouched cell passes
// on to the base check even if its stored value is not in the list.
BOOL CGXTabbedComboBox::OnValidate() {
  CString text;
  if (IsActive() && GetModify() && !GetCurrentText(text)) return FALSE;
  return CGXComboBox::OnValidate();
}

const CGXStyle* CGXTabbedComboBox::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, int mode,
                                                    int storeKind, const CGXStyle* currentStyle) {
  // The base stores first, so Reset below works from the new style. Only a change to the current
  // cell concerns this control.
  const CGXStyle* result = CGXComboBox::StoreStyleRowCol(row, col, style, mode, storeKind, currentStyle);
  if (result == nullptr || style == nullptr || (mode != 0 && mode != 1) || !m_pGrid->IsCurrentCell(row, col))
    return result;
  static constexpr WORD kTabbed[] = {GX_IDS_UA_TABLIST_UNIQUEID, GX_IDS_UA_TABLIST_KEYCOL, GX_IDS_UA_TABLIST_TEXTCOL,
                                     GX_IDS_UA_TABLIST_SHOWALLCOLS, GX_IDS_UA_TABLIST_TITLES,
                                     GX_IDS_UA_TABLIST_COLWIDTHS, GX_IDS_UA_TABLIST_SORT};
  BOOL tabbed = style->GetIncludeChoiceList();
  for (WORD id : kTabbed) tabbed = tabbed || style->HasUserAttribute(id);
  if (tabbed) {
    // The id may be absent from a partial style, for instance one that changes just the choices;
    // the current cell's id then tells which maps are stale.
    const int id = style->HasUserAttribute(GX_IDS_UA_TABLIST_UNIQUEID) ? ChoiceListId(*style)
                                                                        : ChoiceListId(CGXControl::GetStyle());
    GXFreeChoiceListMaps(m_pGrid->GetParam(), id);
    Reset();
  } else if ((style->GetIncludeValue() && !GetModify()) || style->GetIncludeControl()) {
    Reset();
  }
  return result;
}

BOOL CGXTabbedComboBox::ProcessKeys(UINT message, UINT key, UINT repeat, UINT flags) {
  // The base goes first so that the window already holds the new character when the completion
  // reads it.
  const BOOL handled = CGXComboBox::ProcessKeys(message, key, repeat, flags);
  // Characters below 32, such as backspace, are left out; otherwise erased text would be completed
  // again at once.
  if (message == WM_CHAR && key >= 32 && !IsReadOnly()) AutoComplete();
  return handled;
}

// Called on partly typed text, so the beginning of a choice is enough. For a list with an id the
// text map is asked first and the key map is scanned only when that fails.
BOOL CGXTabbedComboBox::ValidateString(const CString& text) {
  if (text.IsEmpty() || !m_bFillWithChoiceList || !m_bInit) return TRUE;
  const CGXStyle& style = CGXControl::GetStyle();
  const int id = ChoiceListId(style);
  if (id < 1) {
    CString line;
    return style.GetIncludeChoiceList() &&
           GXFindChoice(text, m_nDisplayCol, style.GetChoiceList(), m_bDispTitleRow, line, FALSE) >= 0;
  }
  CMapStringToString* texts = GetTextMap(id, style);
  CMapStringToString* keys = GetKeyMap(id, style);
  CString line;
  if (texts == nullptr || keys == nullptr) return FALSE;
  if (texts->Lookup(text, line)) return TRUE;
  // The scan follows hash order, not list order, so when several choices begin with the text,
  // which one is taken is not defined by the list.
  for (POSITION pos = keys->GetStartPosition(); pos != nullptr;) {
    CString key, value;
    keys->GetNextAssoc(pos, key, value);
    if (BeginsWithNoCase(Field(value, m_nDisplayCol), text)) {
      // The partial text becomes a further entry leading to the whole line. After "Re" is accepted
      // for "7\tRed", AutoComplete finds "Re" in the map and TextToKey turns it into "7";
      // AutoComplete makes no prefix search of its own for such lists.
      texts->SetAt(text, value);
      return TRUE;
    }
  }
  return FALSE;
}

void CGXTabbedComboBox::AutoComplete() {
  if (!m_bAutoComplete || !m_bFillWithChoiceList || !IsActive() || IsReadOnly() || m_hWnd == nullptr) return;
  const CGXStyle& style = CGXControl::GetStyle();
  CString typed;
  GetWindowText(typed);
  if (typed.IsEmpty()) return;
  CString line;
  BOOL found = FALSE;
  if (const int id = ChoiceListId(style); id >= 1) {
    CMapStringToString* texts = GetTextMap(id, style);
    found = texts != nullptr && texts->Lookup(typed, line);
  } else if (style.GetIncludeChoiceList()) {
    // The search TextToKey uses comes first, so a line that would convert as typed is preferred to
    // one found by the search ValidateString uses.
    found = GXFindChoice(typed, m_nDisplayCol, style.GetChoiceList(), m_bDispTitleRow, line, TRUE) >= 0 ||
            GXFindChoice(typed, m_nDisplayCol, style.GetChoiceList(), m_bDispTitleRow, line, FALSE) >= 0;
  }
  if (!found) return;
  const CString completed = Field(line, m_nDisplayCol);
  const int length = typed.GetLength();
  SetValue(completed);
  // Selects just the added part: after typing "Re" the window shows "Red" with "d" selected, and
  // the next character replaces it.
  SendMessage(EM_SETSEL, static_cast<WPARAM>(length), -1);
  SendMessage(EM_SCROLLCARET);
}

CSize CGXTabbedComboBox::CalcContentSize(CDC* dc, ROWCOL row, ROWCOL col, const CGXStyle& style, BOOL mode1,
                                         BOOL mode2) {
  // `mode1` asks for the height, which the base works out; only the width depends on the choices.
  if (mode1) return CGXComboBox::CalcContentSize(dc, row, col, style, mode1, mode2);
  CFont* old = m_pGrid->SelectStyleFont(dc, style, nullptr);
  // The width comes from the list and not the current value, so the column has room for whichever
  // choice is picked.
  const LONG width = GXTabbedShownFieldExtent(dc, style).cx;
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  if (old != nullptr) dc->SelectObject(old);
  return CalcSize(width, tm.tmHeight + tm.tmExternalLeading + 1, style);
}

void CGXTabbedComboBox::Draw(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                             const CGXStyle* baseStyle) {
  // The list takes its colours from here. Printing is left out because a printer's metrics would
  // give the screen list a wrong line height.
  if (IsInitializedFor(row, col) && !m_pGrid->IsPrinting()) {
    m_rgbCellBackColor = style.GetIncludeInterior() ? style.GetInterior().GetColor() : RGB(255, 255, 255);
    m_rgbCellTextColor = style.GetIncludeTextColor() ? style.GetTextColor() : RGB(0, 0, 0);
    if (IsActive()) {
      CFont* old = m_pGrid->SelectStyleFont(dc, style, nullptr);
      TEXTMETRIC tm{};
      dc->GetTextMetrics(&tm);
      m_nLineHeight = tm.tmHeight;
      if (old != nullptr) dc->SelectObject(old);
    }
  }
  CGXComboBox::Draw(dc, rect, row, col, style, baseStyle);
}

// ------------------------------------------------------------ the list

CWnd* CGXTabbedComboBox::CreateDropDownWnd(CWnd* parent, const CRect& rect) {
  // The window is made once; on later calls `parent` and `rect` have no effect. m_pDropDownWnd is
  // set each time because DestroyDropDownWnd clears it.
  if (m_pKeptDropDown == nullptr) m_pKeptDropDown = static_cast<CGXGridCombo*>(CGXComboBox::CreateDropDownWnd(parent, rect));
  m_pDropDownWnd = m_pKeptDropDown;
  return m_pKeptDropDown;
}

CListBox* CGXTabbedComboBox::CreateListBox(CWnd* dropDown, UINT id) {
  if (m_pList != nullptr) return m_pList;
  // Variable owner drawing makes the list ask MeasureItem for each row's height, and
  // LBS_HASSTRINGS makes it keep the strings that GetText returns.
  m_dwListBoxStyle = (m_dwListBoxStyle != 0 ? m_dwListBoxStyle : WS_VSCROLL | LBS_NOTIFY) | LBS_OWNERDRAWVARIABLE |
                     LBS_HASSTRINGS;
  m_pList = new CGXTabbedComboLBox(this, this);
  m_pList->CreateEx(0, WC_LISTBOX, "", m_dwListBoxStyle | WS_VISIBLE | WS_BORDER | WS_CHILD, CRect(0, 0, 1, 1),
                    dropDown, id);
  return m_pList;
}

// The window still exists while the list is closed, so its visibility has to be tested too.
BOOL CGXTabbedComboBox::IsDroppedDown() {
  return m_pKeptDropDown != nullptr && m_pDropDownWnd != nullptr && m_pKeptDropDown->IsWindowVisible();
}

void CGXTabbedComboBox::ShowDropDown(BOOL show) {
  if (!show) {
    CGXComboBox::ShowDropDown(FALSE);
    return;
  }
  if (IsDroppedDown() || !m_bInit) return;
  m_pGrid->m_bControlMovesWindows = TRUE;
  m_pGrid->m_bDropDownCell = TRUE;
  m_pGrid->m_bBusy = TRUE;
  // The scratch style is borrowed from the grid and goes back after PlaceDropDown, its last use.
  CGXStyle* style = m_pGrid->CreateScratchStyle();
  m_pGrid->ComposeStyleRowCol(m_nRow, m_nCol, *style);
  const CRect cellRect = m_pGrid->CalcCellRect(m_nRow, m_nCol);
  CRect desktop = GXDesktopRect();
  CWnd* dropDown = CreateDropDownWnd(GetGridWnd(), CRect(0, 0, 1, 1));
  CListBox* list = CreateListBox(dropDown, m_nListBoxID);
  m_pKeptDropDown->SetListBox(list);
  delete m_pListFont;
  // Made anew on each drop, since the font or zoom may have changed. The list does not own the
  // font it is sent, so the object must be kept while the list is in use.
  m_pListFont = new CFont;
  const LOGFONT lf = style->GetFont().GetZoomedLogFont(m_pGrid->GetZoom());
  m_pListFont->CreateFontIndirect(&lf);
  list->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_pListFont->GetSafeHandle()), TRUE);
  CRect rect = PlaceDropDown(*style, cellRect, m_nLineHeight, desktop);
  m_pGrid->RecycleScratchStyle(style);
  if (m_bDispTitleRow) {
    if (m_pHeader->GetSafeHwnd() == nullptr) m_pHeader->CreateHeaderWnd(GetGridWnd());
    m_pHeader->m_bDisplayAllCols = m_bDisplayAllCols;
    m_pHeader->m_nDisplayCol = m_nDisplayCol;
    m_pHeader->m_nTabCount = m_nTabCount;
    // The header only borrows the vector's storage. FillListBox assigns the vector, which can move
    // it, so the pointer is taken again on each drop.
    m_pHeader->m_pTabStops = m_TabStops.data();
    m_pHeader->m_hFont = static_cast<HFONT>(m_pListFont->GetSafeHandle());
    const int h = GXTabbedLineHeight(m_nLineHeight, m_pHeader->m_sTitles, m_bDisplayAllCols, m_nDisplayCol) + 4;
    CRect cellScreen = cellRect;
    if (CWnd* wnd = GetGridWnd()) wnd->ClientToScreen(&cellScreen);
    // If list and header do not fit below the cell, the list moves above it. With the cell at 300
    // to 320, the list at 320 to 420, a header of 17 and the desktop ending at 430, 437 is too
    // low, so the list moves up by 100 + 20 to 200 to 300.
    if (rect.bottom + h > desktop.bottom && rect.top >= cellScreen.bottom)
      rect.OffsetRect(0, -(rect.Height() + cellScreen.Height()));
    CRect header(rect.left, rect.top, rect.right, rect.top + h);
    // Below the cell the header takes the list's top and pushes it down; above the cell it sits on
    // top of the list, at 183 to 200 in the example.
    if (rect.top >= cellScreen.bottom) {
      rect.OffsetRect(0, h);
    } else {
      header.OffsetRect(0, -h);
    }
    ::SetWindowPos(m_pHeader->GetSafeHwnd(), HWND_TOPMOST, header.left - 1, header.top, header.Width() + 1, h,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
    m_pHeader->UpdateWindow();
  }
  GXSetInDropDown(TRUE);
  rect.IntersectRect(&rect, &desktop);
  ::SetWindowPos(dropDown->GetSafeHwnd(), HWND_TOPMOST, rect.left - 1, rect.top, rect.Width() + 1, rect.Height(),
                 SWP_SHOWWINDOW);
  list->SetWindowPos(nullptr, 0, 0, rect.Width() + 1, rect.Height(), SWP_NOZORDER);
  list->SetFocus();
  // Gives the arrow keys a row to start from when the cell's text matched none.
  if (list->GetCurSel() < 0) list->SetCurSel(0);
  list->UpdateWindow();
  GXSetInDropDown(FALSE);
  m_pGrid->m_bControlMovesWindows = FALSE;
  m_pGrid->m_bBusy = FALSE;
}

void CGXTabbedComboBox::GetDropDownRect(CRect& out, const CRect& cellRect) {
  CRect cell = cellRect;
  // Widens the cell before the base places the list, so a narrow column still shows the choices in
  // full: a cell 60 wide with a total width of 171 is passed on as 171.
  cell.right = std::max<LONG>(cell.right, cell.left + m_nTotalWidth);
  CGXComboBox::GetDropDownRect(out, cell);
}

// Hides the windows instead of destroying them, so that the rows and layout can serve the next
// drop.
void CGXTabbedComboBox::DestroyDropDownWnd(CWnd*) {
  if (m_pKeptDropDown != nullptr && m_pKeptDropDown->GetSafeHwnd() != nullptr) m_pKeptDropDown->ShowWindow(SW_HIDE);
  if (m_pHeader->GetSafeHwnd() != nullptr && m_pHeader->IsWindowVisible()) m_pHeader->ShowWindow(SW_HIDE);
  // A key or button still marked as down would carry over into the next drop, because the list
  // object is kept.
  if (m_pList != nullptr) m_pList->m_bKeyDown = m_pList->m_bLButtonDown = FALSE;
  m_pDropDownWnd = nullptr;
}

void CGXTabbedComboBox::TakeListSelection(CListBox* list) {
  const int index = list->GetCurSel();
  if (index < 0) return;
  CString item;
  list->GetText(index, item);
  SetActive(TRUE);
  // Field 0 is the display text in each row, as GXLayoutTabbedChoices puts it there.
  SetWindowText(Field(item, 0));
  SendMessage(EM_SETSEL, 0, -1);
  // Set after the text, as replacing an edit control's text clears its modified flag; OnValidate
  // relies on the flag to check the choice.
  SetModify(TRUE);
  if (m_bDispChoice) Refresh();
}

void CGXTabbedComboBox::FillListBox(CListBox* list) {
  CGXStyle& style = CGXControl::GetStyle();
  const int id = ChoiceListId(style);
  CGXGridParam* param = m_pGrid->GetParam();
  const int version = param != nullptr ? param->m_nChoiceListChanges : 0;
  // A list with an id keeps its rows while id and counter are unchanged: if list 3 was filled at
  // count 5, another cell with id 3 at count 5 reuses them. Lists without an id may differ from
  // cell to cell, so they are loaded again after each Init.
  const BOOL due = id < 1 || id != m_nLastChoiceListId || m_nLastChoiceListVersion < version;
  if (due) m_nLastChoiceListVersion = version;
  if (due && !m_bFilledSinceInit && m_bFillWithChoiceList) {
    list->ResetContent();
    m_TabStops.assign(kMaxColumns, 0);
    m_nTotalWidth = 0;
    m_nTabCount = 0;
    m_pHeader->m_sTitles.Empty();
    CString choices = style.GetChoiceList();
    if (!choices.IsEmpty()) {
      if (m_nSortCol >= 0) {
        GXSortChoiceList(choices, m_nSortCol, m_bDispTitleRow);
        // The sorted choices go back into the control's style and the sort column is switched off,
        // so the sorting is done once and later searches count rows in the list's order.
        style.SetChoiceList(choices);
        style.SetUserAttribute(GX_IDS_UA_TABLIST_SORT, "-1");
        m_nSortCol = -1;
      }
      CClientDC dc(GetGridWnd());
      // The column widths depend on the selected font, so the cell's font has to be in place
      // before the layout.
      CFont* old = m_pGrid->SelectStyleFont(&dc, style, nullptr);
      GXTabbedColumns columns;
      GXLayoutTabbedChoices(&dc, choices, m_bDispTitleRow, m_nDisplayCol, m_bDisplayAllCols, m_sColWidths, columns);
      if (old != nullptr) dc.SelectObject(old);
      for (const CString& item : columns.items) list->AddString(item);
      m_pHeader->m_sTitles = columns.titles;
      m_TabStops = columns.tabStops;
      m_nTabCount = columns.tabCount;
      m_nTotalWidth = columns.totalWidth;
    }
  }
  CString text;
  if (m_hWnd != nullptr) GetWindowText(text);
  // A row holds the whole line, so "Red" is no exact match for "Red\t7\tRed"; the search by
  // beginning then finds it.
  const int exact = list->FindStringExact(-1, text);
  if (exact >= 0) list->SetCurSel(exact);
  else if (!text.IsEmpty()) list->SelectString(-1, text);
  m_bFilledSinceInit = TRUE;
  m_nLastChoiceListId = id;
}

LRESULT CGXTabbedComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && wParam >= 32 && !IsReadOnly() && IsActive()) {
    // Removes the selected completion before the character goes in, so only what the user typed is
    // extended: "Red" with "d" selected becomes "Re", then the new character is added and
    // completed afresh.
    CGXComboBox::ReplaceSel("");
    const LRESULT result = CGXComboBox::WindowProc(message, wParam, lParam);
    AutoComplete();
    return result;
  }
  return CGXComboBox::WindowProc(message, wParam, lParam);
}
