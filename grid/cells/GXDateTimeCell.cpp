/*
 * Shows and edits dates and times in a grid cell as a row of gadgets: number fields, list fields,
 * separators, a spin and a calendar button. Stored text may be a date number or a written date;
 * DateFromText reads both, and an edited date goes back as a number. One window edits the bound
 * cell, while the windowless m_wndMeasure and m_wndDraw format, measure and draw from a style,
 * which takes the format first, then the date, then UpdateGadgets. Init binds the cell to the
 * window, a key or click activates it, accepted changes set m_bModified, and Store writes only
 * when that is set.
 */
#include "grid/cells/GXDateTimeCell.h"

#include <algorithm>
#include <cstdlib>

#include "grid/cells/GXComboBox.h"
#include "grid/controls/GXDateTimeGadgets.h"
#include "grid/core/GXAppData.h"
#include "grid/core/GXFindReplaceState.h"
#include "grid/core/GXGridParam.h"
#include "grid/core/GXStylesMap.h"
#include "platform/framework/WindowDc.h"
#include "platform/gfx/Dc.h"
#include "platform/host/Keys.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

const GXControlClass CGXDateTimeCtrl::CGXDateTimeCtrlRecord = {"CGXDateTimeCtrl", &CGXStatic::CGXStaticRecord};

namespace {

// The high bit of GetKeyState is set while the key is down; the low bit only tells its toggle
// state.
bool CtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }
bool ShiftHeld() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }

// A missing attribute gives an empty string, which atoi turns into 0, so callers need no check of
// their own for numeric attributes whose default is 0.
CString Attr(const CGXStyle& style, WORD id) {
  return style.HasUserAttribute(id) ? style.GetUserAttribute(id).GetValue() : CString();
}

// Thirteen significant digits leave eight decimals beside a five-digit day number, about a
// millisecond. Noon on 1 January 2024 becomes "45292.5".
CString DateNumber(const COleDateTime& date) {
  CString text;
  text.Format("%.13g", static_cast<double>(date));
  return text;
}

// Time and custom formats start from date 0, that is midnight with no meaningful day; the others
// start from today at midnight.
COleDateTime DefaultDate(int formatType) {
  if (formatType == CGXBDateTimeFields::kTime || formatType == CGXBDateTimeFields::kCustom)
    return COleDateTime(0.0);
  const COleDateTime now = COleDateTime::GetCurrentTime();
  return COleDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

}  // namespace

// ---- The windowless editor ----------------------------------------------------

CGXCaptiveDateTimeCtrl::CGXCaptiveDateTimeCtrl(DWORD style) {
  m_dwStyle = style;
  CreateGadgets();
}

// The format and m_bForceNumber must be set before this call, since one picks the fallback date
// and the other decides how the text is read.
void CGXCaptiveDateTimeCtrl::SetValueFromText(const CString& text) {
  COleDateTime date;
  SetDateTime(CGXDateTimeCtrl::DateFromText(text, m_bForceNumber, date) ? date : DefaultDate(GetFormatType()));
}

// Places fixed gadgets from the right edge inwards and the rest from the left edge on, both in
// array order. In a rectangle from 0 to 100, two fixed gadgets 16 wide land at 84 and 68, while
// the first field starts at 1. Nothing stops the two groups from meeting in a narrow cell; Draw
// settles that by its drawing order.
void CGXCaptiveDateTimeCtrl::LayoutGadgets(CDC* dc, const CRect& rect) {
  int x = rect.left + 1;
  int right = rect.right;
  for (CGXBDTGadget* g : gadgets_) {
    g->CalcSize(dc);
    CRect r = g->GetRect();
    const int w = r.Width();
    // A bottom of -1 after CalcSize marks a gadget that takes the full height of the cell. Its
    // width was read beforehand because the rectangle is rebuilt here.
    if (r.bottom == -1) {
      r.SetRect(0, rect.top, w, rect.bottom);
    } else {
      r.OffsetRect(0, rect.top + 1);
    }
    if (g->GetStyle() & CGXBDTGadget::kFixed) {
      right -= w;
      r.OffsetRect(right - r.left, 0);
    } else {
      r.OffsetRect(x - r.left, 0);
      x += w;
    }
    g->SetRect(r);
  }
}

// Joins the texts in array order, separators included; gadgets of other kinds add nothing.
CString CGXCaptiveDateTimeCtrl::GetFieldsText() const {
  CString text;
  for (const CGXBDTGadget* g : gadgets_) {
    if (auto* n = dynamic_cast<const CGXBDTNumericGadget*>(g)) {
      text += n->GetText();
    } else if (auto* l = dynamic_cast<const CGXBDTListGadget*>(g)) {
      text += l->GetText();
    } else if (auto* s = dynamic_cast<const CGXBDTStaticGadget*>(g)) {
      text += s->GetText();
    }
  }
  return text;
}

// ---- The cell -----------------------------------------------------------------

CGXDateTimeCtrl::CGXDateTimeCtrl(CGXGridCore* grid, UINT id)
    : CGXStatic(grid),
      m_nWndId(id),
      m_wndMeasure(0),
      m_wndDraw(id == GX_IDS_CTRL_DATETIME ? kStyleCalendarButton | kStyleSpin : kStyleSpin),
      m_dwCellStyle(id == GX_IDS_CTRL_DATETIME ? kStyleCalendarButton | kStyleSpin : kStyleSpin) {}

CGXDateTimeCtrl::~CGXDateTimeCtrl() {
  // The window goes while this class's part of the object is still alive, so messages sent during
  // its destruction still find a valid handler.
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CGXDateTimeCtrl::CreateWindows(DWORD style, const CRect& rect) {
  // Calling this again is harmless: an existing window is kept as it is.
  if (m_hWnd != nullptr) return TRUE;
  return Create(0, style | m_dwCellStyle | WS_CHILD | WS_TABSTOP, rect, GetGridWnd(), m_nWndId);
}

// Reads a date as text first and as a day number second; `forceNumber` skips the first attempt.
// Use `date` only when the result is TRUE, because a number that fails the last check has already
// been written to it.
BOOL CGXDateTimeCtrl::DateFromText(const CString& text, BOOL forceNumber, COleDateTime& date) {
  if (text.IsEmpty()) return FALSE;
  if (!forceNumber) {
    COleDateTime parsed;
    if (parsed.ParseDateTime(text) && parsed.GetStatus() == COleDateTime::valid) {
      date = parsed;
      return TRUE;
    }
  }
  const double number = std::atof(text);
  // atof gives 0 for text that is no number, so 0 has to count as "no date" and date 0 itself
  // cannot be read back as a number.
  if (number == 0) return FALSE;
  date = COleDateTime(number);
  GXDateTimeParts parts;
  return GXDateTimeToParts(date, parts);
}

// Picks the format by precedence: an explicit type wins, then a custom pattern without a type,
// then the short date. Types above 4 are cut to 4, so "7" acts as "4". The result tells whether
// the format shows any date part.
BOOL CGXDateTimeCtrl::ApplyFormatFromStyle(CGXBDateTimeFields& fields, const CGXStyle& style) {
  const CString typeText = Attr(style, GX_IDS_UA_DATEFORMATTYPE);
  const CString custom = Attr(style, GX_IDS_UA_CUSTOMFORMAT);
  const int type = std::min(std::atoi(typeText), 4);
  if (!typeText.IsEmpty() && type == kCustom) {
    fields.SetCustomFormat(custom);
  } else if (!typeText.IsEmpty()) {
    fields.SetFormatType(type);
  } else if (custom.IsEmpty()) {
    fields.SetFormatType(kShortDate);
  } else {
    fields.SetCustomFormat(custom);
  }
  // The type is read back from the fields, so the answer rests on the format they hold now and not
  // on the one asked for.
  const int used = fields.GetFormatType();
  return (used > 0 && used != kCustom) || fields.FormatHasDateFields();
}

// Attributes with a set of choices, and the fast-input one, are registered with a style that names
// the control to edit them with; the others are registered by id alone.
void CGXDateTimeCtrl::AddUserAttributes(CGXStylesMap* map) {
  CGXStyle noEdit;
  noEdit.SetControl(52542).SetChoiceList(GXGetString(20060));
  map->AddUserAttribute(GX_IDS_UA_DATENOEDIT, &noEdit);
  map->AddUserAttribute(GX_IDS_UA_DATEMIN);
  map->AddUserAttribute(GX_IDS_UA_DATEMAX);
  CGXStyle mode;
  mode.SetControl(52541).SetChoiceList(GXGetString(20061));
  mode.SetUserAttribute(51028, "1").SetUserAttribute(51029, "0").SetUserAttribute(51030, "0");
  map->AddUserAttribute(GX_IDS_UA_DATEVALIDMODE, &mode);
  CGXStyle type;
  type.SetControl(52541).SetChoiceList(GXGetString(20062));
  type.SetUserAttribute(51028, "1").SetUserAttribute(51029, "0").SetUserAttribute(51030, "0");
  map->AddUserAttribute(GX_IDS_UA_DATEFORMATTYPE, &type);
  map->AddUserAttribute(GX_IDS_UA_CUSTOMFORMAT);
  CGXStyle check;
  check.SetControl(52523).SetHorizontalAlignment(DT_CENTER).SetVerticalAlignment(DT_VCENTER);
  map->AddUserAttribute(GX_IDS_UA_FASTINPUT, &check);
  map->AddUserAttribute(GX_IDS_UA_FORCE_NUMBER);
}

// ---- Binding ----------------------------------------------------------------------

void CGXDateTimeCtrl::Init(ROWCOL row, ROWCOL col) {
  // The order below matters. The window must exist before SetCurrentText, which does nothing
  // without one, and the format, m_bFormatHasDate and m_bForceNumber must be known before the text
  // is read, as they decide how it is parsed and which date stands in for a missing one.
  CGXStatic::Init(row, col);
  if (m_hWnd == nullptr) CreateWindows(0, CRect(0, 0, 1, 1));
  const CGXStyle& style = CGXControl::GetStyle();
  SetNoEdit(static_cast<UINT>(std::atoi(Attr(style, GX_IDS_UA_DATENOEDIT))));
  m_bFormatHasDate = ApplyFormatFromStyle(*this, style);
  m_bForceNumber = std::atoi(Attr(style, GX_IDS_UA_FORCE_NUMBER)) != 0;
  m_bActive = FALSE;
  SetCurrentText(style.GetIncludeValue() ? style.GetValue() : CString());
  // Each bound is replaced on its own; an empty or unreadable attribute keeps the widest limit on
  // that side.
  COleDateTime minimum(kMinDate);
  COleDateTime maximum(kMaxDate);
  COleDateTime bound;
  if (DateFromText(Attr(style, GX_IDS_UA_DATEMIN), m_bForceNumber, bound)) minimum = bound;
  if (DateFromText(Attr(style, GX_IDS_UA_DATEMAX), m_bForceNumber, bound)) maximum = bound;
  SetRange(minimum, maximum, std::atoi(Attr(style, GX_IDS_UA_DATEVALIDMODE)));
  // Unlike the other numeric attributes, this one counts as 1 when the style does not have it.
  m_bAutoAdvance = style.HasUserAttribute(GX_IDS_UA_FASTINPUT) ? std::atoi(Attr(style, GX_IDS_UA_FASTINPUT)) : 1;
  CGXGridParam* param = m_pGrid->GetParam();
  // Bit 4 of m_wActivateCell starts editing as soon as the cell is bound, provided OnStartEditing
  // agrees.
  if (m_hWnd != nullptr && param != nullptr && (param->m_wActivateCell & 4) != 0 && OnStartEditing()) SetActive(TRUE);
  // Cleared last, since setting the date above may count as a change; merely visiting a cell must
  // not make Store write it.
  m_bModified = FALSE;
  SetModified(FALSE);
}

BOOL CGXDateTimeCtrl::Store() {
  CString text;
  // Having nothing to store counts as success, so an untouched cell can be left freely. The text
  // is fetched here, before the cell is deactivated and its style released.
  if (!m_bInit || !m_bModified || !GetCurrentText(text)) return TRUE;
  SetActive(FALSE);
  FreeStyle(TRUE);
  return m_pGrid->SetValueRangeFromString(CGXRange(m_nRow, m_nCol), text, 0, 1);
}

BOOL CGXDateTimeCtrl::OnValidate() {
  // A field being typed into finishes first.
  if ((GetFlags() & kTypingFlag) && current_ >= 0 && current_ < static_cast<int>(gadgets_.size()))
    gadgets_[static_cast<size_t>(current_)]->CancelMode();
  return CGXControl::OnValidate();
}

// Does not look at the date, only at whether the cell may change. Saying yes also sets
// m_bModified, on which NotifyChanged, GetCurrentText and Store depend.
BOOL CGXDateTimeCtrl::CanAcceptDateTime(const COleDateTime&) {
  if (m_bInit && CGXControl::IsReadOnly()) return FALSE;
  m_bModified = TRUE;
  return TRUE;
}

void CGXDateTimeCtrl::NotifyChanged() {
  if (!m_bInit) return;
  Refresh();
  if (m_bModified) OnModifyCell();
}

BOOL CGXDateTimeCtrl::GetCurrentText(CString& text) {
  if (!m_bInit) return FALSE;
  // Only a changed date is turned into a number. An unchanged cell returns its stored text as it
  // stands, so a date kept in written form is not rewritten.
  if (m_bModified) {
    text = DateNumber(GetDateTime());
    return TRUE;
  }
  const CGXStyle& style = CGXControl::GetStyle();
  text = style.GetIncludeValue() ? style.GetValue() : CString();
  return TRUE;
}

void CGXDateTimeCtrl::SetCurrentText(const CString& text) {
  if (m_hWnd == nullptr) return;
  COleDateTime date;
  if (DateFromText(text, m_bForceNumber, date)) {
    SetDateTime(date);
  } else {
    COleDateTime fallback = DefaultDate(GetFormatType());
    // A custom format that shows a date starts from today like the date formats; one with time
    // fields alone keeps date 0.
    if (GetFormatType() == kCustom && m_bFormatHasDate) fallback = DefaultDate(kShortDate);
    SetDateTime(fallback);
  }
  if (m_bInit) OnModifyCell();
}

void CGXDateTimeCtrl::GetValue(CString& text) {
  text.Empty();
  // A pending edit is returned as the cell would show it, not as the number Store would write.
  if (m_bInit && m_bModified) {
    GetControlText(text, m_nRow, m_nCol, DateNumber(GetDateTime()), CGXControl::GetStyle());
    return;
  }
  CGXControl::GetValue(text);
}

void CGXDateTimeCtrl::SetValue(LPCTSTR text) {
  if (!m_bInit || m_hWnd == nullptr) return;
  if (!m_bActive) SetActive(TRUE);
  const CString given(text);
  COleDateTime date;
  // Empty text applies date 0, and text that is no valid date leaves through the last branch
  // before anything is marked as modified.
  if (given.IsEmpty()) {
    ApplyDateTime(COleDateTime(0.0));
  } else if (ValidateString(given) && date.ParseDateTime(given) && date.GetStatus() == COleDateTime::valid) {
    ApplyDateTime(date);
  } else {
    return;
  }
  m_bModified = TRUE;
  OnModifyCell();
}

// Formats a value without touching the editing window; a null `value` means the style's own.
// Returns FALSE with empty text when there is no date to show.
BOOL CGXDateTimeCtrl::GetControlText(CString& text, ROWCOL, ROWCOL, LPCTSTR value, const CGXStyle& style) {
  text.Empty();
  const CString source = value != nullptr ? CString(value) : style.GetIncludeValue() ? style.GetValue() : CString();
  if (source.IsEmpty()) return FALSE;
  // m_wndMeasure is shared and keeps the format and date of the last cell it served, so each use
  // sets both and then updates the gadgets before reading them.
  ApplyFormatFromStyle(m_wndMeasure, style);
  COleDateTime date;
  if (!DateFromText(source, FALSE, date)) return FALSE;
  m_wndMeasure.SetDateTime(date);
  m_wndMeasure.UpdateGadgets(0xFFFF);
  text = m_wndMeasure.GetFieldsText();
  return TRUE;
}

// Turns shown text into the number to store, such as a text for 1 January 2024 into "45292". Empty
// text passes unchanged, and a date equal to 0 is refused because DateFromText could not read it
// back from a number.
BOOL CGXDateTimeCtrl::ConvertControlTextToValue(CString& text, ROWCOL, ROWCOL, const CGXStyle*) {
  if (text.IsEmpty()) return TRUE;
  COleDateTime date;
  if (date.ParseDateTime(text) && date.GetStatus() == COleDateTime::valid && static_cast<double>(date) != 0) {
    if (m_hWnd != nullptr) SetDateTime(date);
    text = DateNumber(date);
    return TRUE;
  }
  // Text that is no date stores nothing: no other cell's date may stand in.
  return FALSE;
}

// A date's key has six fixed decimals, so 45292.5 gives "45292.500000" whether it was stored as a
// number or in written form. Text that is no date stays its own key.
void CGXDateTimeCtrl::GetSortKey(ROWCOL, ROWCOL, void*, const CGXStyle& style, CString& key) {
  key = style.GetIncludeValue() ? style.GetValue() : CString();
  COleDateTime date;
  if (!key.IsEmpty() && DateFromText(key, FALSE, date)) key.Format("%f", static_cast<double>(date));
}

CRect CGXDateTimeCtrl::GetCellRect(ROWCOL row, ROWCOL col, const CRect* cellRect, const CGXStyle* style) {
  return CGXControl::GetCellRect(row, col, cellRect, style);
}

CSize CGXDateTimeCtrl::CalcSize(int width, int height, const CGXStyle& style) {
  return CGXControl::CalcSize(width + 5, height, style);
}

// Measures the field gadgets for the style's date and fills in one direction only: the height when
// `vertical`, otherwise the width. m_wndMeasure was made with style 0, without the spin and
// calendar flags that m_wndDraw receives.
CSize CGXDateTimeCtrl::CalcContentSize(CDC* dc, ROWCOL, ROWCOL, const CGXStyle& style, BOOL vertical, BOOL) {
  COleDateTime date;
  if (!style.GetIncludeValue() || !DateFromText(style.GetValue(), FALSE, date)) return CSize(0, 0);
  ApplyFormatFromStyle(m_wndMeasure, style);
  m_wndMeasure.SetDateTime(date);
  m_wndMeasure.UpdateGadgets(0xFFFF);
  // The style's font must be selected before the gadgets are measured, and the text metrics must
  // be read before the old font returns.
  CFont* old = m_pGrid->SelectStyleFont(dc, style, nullptr);
  int width = 0;
  int height = 0;
  for (CGXBDTGadget* g : m_wndMeasure.GetGadgets()) {
    g->CalcSize(dc);
    width += g->GetRect().Width();
    height = std::max<int>(height, static_cast<int>(g->GetRect().Height()));
  }
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  if (old != nullptr) dc->SelectObject(old);
  // The row holds at least one text line plus a pixel: a font 16 high without leading gives 17,
  // even if the gadgets need only 15.
  if (vertical) return CalcSize(0, std::max<int>(tm.tmHeight + tm.tmExternalLeading + 1, height), style);
  return CalcSize(width, 0, style);
}

// ---- Drawing ----------------------------------------------------------------------

BOOL CGXDateTimeCtrl::HasEmptyValue() {
  const CGXStyle& style = CGXControl::GetStyle();
  return !style.GetIncludeValue() || style.GetValue().IsEmpty();
}

void CGXDateTimeCtrl::Draw(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                           const CGXStyle* baseStyle) {
  // Only the active current cell shows the real window, and never while printing; in all other
  // cases the fields are painted through m_wndDraw.
  if (IsInitializedFor(row, col) && m_bActive && IsCurrentCell() && !m_pGrid->IsPrinting() && m_hWnd != nullptr) {
    // The window goes on using the font handle it is given, so the font is kept in a member.
    // Orientation and escapement are zeroed so that rotated text is edited level.
    m_font.DeleteObject();
    LOGFONT lf = style.GetFont().GetZoomedLogFont(m_pGrid->GetZoom());
    lf.lfOrientation = 0;
    lf.lfEscapement = 0;
    m_font.CreateFontIndirect(&lf);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), 0);
    DrawBackground(dc, rect, style, TRUE);
    const CRect r = GetCellRect(row, col, &rect, &style);
    MoveWindow(r, FALSE);
    LayoutGadgets();
    ShowWindow(SW_SHOW);
    // The focus moves to the window only if the grid has it, so a repaint cannot take it from some
    // other window.
    if (CWnd* grid = GetGridWnd(); grid != nullptr && ::GetFocus() == grid->GetSafeHwnd()) {
      m_pGrid->m_bControlMovesWindows = TRUE;
      SetFocus();
      m_pGrid->m_bControlMovesWindows = FALSE;
    }
    Invalidate();
    UpdateWindow();
    m_pGrid->m_ExcludedRects.push_back(r);
    return;
  }
  CFont* old = GetGridGdiObject(dc, style, nullptr);
  DrawBackground(dc, rect, style, TRUE);
  const CRect text = GetCellRect(row, col, &rect, &style);
  const BOOL current = m_pGrid->IsCurrentCell(row, col) && !m_pGrid->IsPrinting();
  // The spin needs a cell that can be changed, while the calendar button appears on the current
  // cell even when it is read-only.
  const BOOL showSpin = current && !CGXControl::IsReadOnly();
  const BOOL showButton = current;
  const CString value = style.GetIncludeValue() ? style.GetValue() : CString();
  // The number flag and the format come first because SetValueFromText uses both; the layout comes
  // last because the widths follow from the updated gadgets.
  m_wndDraw.m_bForceNumber = std::atoi(Attr(style, GX_IDS_UA_FORCE_NUMBER)) != 0;
  ApplyFormatFromStyle(m_wndDraw, style);
  m_wndDraw.SetValueFromText(value);
  m_wndDraw.UpdateGadgets(0xFFFF);
  m_wndDraw.LayoutGadgets(dc, text);
  const bool blackWhite = GXDrawsBlackWhite(m_pGrid) != FALSE;
  dc->SetTextColor(blackWhite || !style.GetIncludeTextColor() ? RGB(0, 0, 0) : style.GetTextColor());
  dc->SetBkColor(blackWhite || !style.GetIncludeInterior() ? RGB(255, 255, 255) : style.GetInterior().GetColor());
  dc->SetBkMode(TRANSPARENT);
  const CGXBDTGadgetArray& gadgets = m_wndDraw.GetGadgets();
  const int save = dc->SaveDC();
  dc->IntersectClipRect(text.left, text.top, text.right, text.bottom);
  // Fixed gadgets stand at the front of the array. Going backwards draws them last, on top of any
  // fields they overlap in a narrow cell.
  for (auto it = gadgets.rbegin(); it != gadgets.rend(); ++it) {
    CGXBDTGadget* g = *it;
    CRect meets;
    if (!meets.IntersectRect(&g->GetRect(), &text)) continue;
    const int id = g->GetId();
    if (id == kSpin) {
      if (auto* spin = dynamic_cast<CGXBDTSpinGadget*>(g); spin != nullptr && showSpin) DrawSpinGadget(dc, *spin);
    } else if (id == kCalendarButton) {
      if (auto* button = dynamic_cast<CGXBDTButtonGadget*>(g); button != nullptr && showButton)
        DrawButtonGadget(dc, *button);
    } else if (!value.IsEmpty()) {
      // An empty value shows no fields, although m_wndDraw holds a fallback date at this point.
      if (auto* numeric = dynamic_cast<CGXBDTNumericGadget*>(g)) {
        DrawNumericGadget(dc, *numeric);
      } else if (auto* list = dynamic_cast<CGXBDTListGadget*>(g)) {
        DrawListGadget(dc, *list);
      } else if (auto* separator = dynamic_cast<CGXBDTStaticGadget*>(g)) {
        DrawStaticGadget(dc, *separator);
      }
    }
  }
  dc->RestoreDC(save);
  if (old != nullptr) dc->SelectObject(old);
  (void)baseStyle;
}

void CGXDateTimeCtrl::DrawSpinGadget(CDC* dc, CGXBDTSpinGadget& gadget) { gadget.Draw(dc); }
void CGXDateTimeCtrl::DrawNumericGadget(CDC* dc, CGXBDTNumericGadget& gadget) { gadget.Draw(dc); }
void CGXDateTimeCtrl::DrawListGadget(CDC* dc, CGXBDTListGadget& gadget) { gadget.Draw(dc); }
void CGXDateTimeCtrl::DrawStaticGadget(CDC* dc, CGXBDTStaticGadget& gadget) { gadget.Draw(dc); }
void CGXDateTimeCtrl::DrawButtonGadget(CDC* dc, CGXBDTButtonGadget& gadget) { gadget.Draw(dc); }

void CGXDateTimeCtrl::Hide() {
  if (m_hWnd == nullptr || !IsWindowVisible()) return;
  m_pGrid->m_bControlMovesWindows = TRUE;
  // The focus is noted before the window is hidden, since hiding can move it; the grid gets it
  // back only if this window had it.
  const HWND focus = ::GetFocus();
  MoveWindow(CRect(10000, 10000, 10001, 10001), FALSE);
  ShowWindow(SW_HIDE);
  if (focus == m_hWnd) {
    if (CWnd* grid = GetGridWnd()) grid->SetFocus();
  }
  m_pGrid->m_bControlMovesWindows = FALSE;
}

// ---- Activation, keys and mouse on the cell -------------------------------------

void CGXDateTimeCtrl::ChooseCurrentField() {
  const int n = static_cast<int>(gadgets_.size());
  // An index on a fixed gadget, outside the array or on a field that cannot be edited falls back
  // to the first editable field, or to 0 if there is none.
  if (current_ < fixedCount_ || current_ >= n || !gadgets_[static_cast<size_t>(current_)]->IsEditable()) {
    const int first = FirstEditable();
    current_ = first >= 0 ? first : 0;
  }
  const BOOL focused = m_hWnd != nullptr && ::GetFocus() == m_hWnd;
  // At most one gadget is marked as focused, and none while the window itself lacks the focus.
  for (int i = 0; i < n; ++i) gadgets_[static_cast<size_t>(i)]->SetFocus(focused && i == current_);
}

// OnStartEditing is asked only when the cell is not active yet, and its refusal leaves the cell
// unchanged.
BOOL CGXDateTimeCtrl::StartAndActivate() {
  if (!m_bActive) {
    if (!OnStartEditing()) return FALSE;
    SetActive(TRUE);
    Refresh();
  }
  return TRUE;
}

int CGXDateTimeCtrl::ActivateFromPoint(int x, int y, int flag) {
  const CRect cell = m_pGrid->CalcRectFromRowColCovered(m_nRow, m_nCol, m_nRow, m_nCol);
  const CRect r = GetCellRect(m_nRow, m_nCol, &cell, &CGXControl::GetStyle());
  // The window is put over the cell before the gadgets are laid out, so that the hit test below
  // works on their final places.
  MoveWindow(r, FALSE);
  LayoutGadgets();
  CPoint point(x, y);
  // Turns a grid point into a window point: with the cell at (100, 40), a click at (130, 50)
  // becomes (30, 10).
  if (point.x >= r.left && point.y >= r.top) point.Offset(-r.left, -r.top);
  const int index = GadgetFromPoint(point.x, point.y);
  const BOOL editable = index >= 0 && gadgets_[static_cast<size_t>(index)]->IsEditable();
  if (editable) {
    // A single click on an empty cell does not start editing it.
    if (flag == 0 && HasEmptyValue()) return 0;
    current_ = index;
  }
  ChooseCurrentField();
  if (!StartAndActivate()) return 0;
  if (editable) {
    if (CWnd* grid = GetGridWnd()) grid->UpdateWindow();
  }
  m_pGrid->m_bControlMovesWindows = TRUE;
  // The click went to the grid, so it is repeated to the window as a press and a release, letting
  // the gadget under it react as if clicked directly.
  SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(point.x, point.y));
  const LRESULT result = SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  m_pGrid->m_bControlMovesWindows = FALSE;
  return static_cast<int>(result);
}

BOOL CGXDateTimeCtrl::LButtonUp(UINT flags, CPoint point, UINT hit) {
  const WORD mode = m_pGrid->GetParam() != nullptr ? m_pGrid->GetParam()->m_wActivateCell : 0;
  // An unbound cell gets an empty rectangle, which contains no point, so the test below turns the
  // click away.
  const CRect cell = m_bInit ? m_pGrid->CalcRectFromRowColCovered(m_nRow, m_nCol, m_nRow, m_nCol) : CRect();
  if (m_hWnd == nullptr || !cell.PtInRect(point) || gadgets_.empty()) return FALSE;
  if ((mode & 7) != 0) ActivateFromPoint(point.x, point.y, 0);
  CGXStatic::LButtonUp(flags, point, hit);
  return TRUE;
}

BOOL CGXDateTimeCtrl::LButtonDblClk(UINT flags, CPoint point) {
  // Passing 1 lets a double click open an empty cell, which a single click does not.
  if (!m_bActive && m_hWnd != nullptr && !gadgets_.empty()) ActivateFromPoint(point.x, point.y, 1);
  return CGXStatic::LButtonDblClk(flags, point);
}

BOOL CGXDateTimeCtrl::KeyDown(UINT key, UINT, UINT) {
  if (CtrlHeld() || m_hWnd == nullptr) return FALSE;
  if (key == VK_END || key == VK_HOME) {
    m_pGrid->ScrollCellInView(m_nRow, m_nCol);
    if (!StartAndActivate()) return FALSE;
    const int target = key == VK_END ? LastEditable() : FirstEditable();
    if (target >= 0) current_ = target;
    ChooseCurrentField();
    return TRUE;
  }
  // Delete empties the cell only if no ranges are selected and the cell, OnDeleteCell and
  // OnStartEditing all permit it.
  if (key == VK_DELETE && !ShiftHeld() && m_pGrid->GetParam() != nullptr &&
      m_pGrid->GetParam()->m_SelRects.IsEmpty() && !CGXControl::IsReadOnly() && OnDeleteCell() &&
      OnStartEditing()) {
    // The pending edit is dropped before the cell is emptied, so that Store has no old date to
    // write back.
    SetActive(FALSE);
    m_bModified = FALSE;
    m_pGrid->SetControlTextRowCol(m_nRow, m_nCol, CString());
  }
  return FALSE;
}

BOOL CGXDateTimeCtrl::HandleChar(UINT ch, UINT, UINT) {
  if (ch < 32 || ch == 127) return FALSE;
  const char text[2] = {static_cast<char>(ch), '\0'};
  return InsertText(text);
}

// Only the first character is used. The casts to unsigned char keep characters above 127 from
// turning into negative codes.
BOOL CGXDateTimeCtrl::InsertText(LPCTSTR text) {
  if (m_hWnd == nullptr || text == nullptr || text[0] == '\0') return FALSE;
  if (m_bActive) {
    // Typed ahead before the window took the focus: it still belongs here.
    SendMessage(WM_CHAR, static_cast<unsigned char>(text[0]), 0);
    return TRUE;
  }
  if (CGXControl::IsReadOnly() || !OnStartEditing()) return FALSE;
  SetActive(TRUE);
  Refresh();
  // An index of -1 makes ChooseCurrentField start at the first editable field instead of the one
  // used last.
  current_ = -1;
  ChooseCurrentField();
  // Posted rather than sent, so the character is handled after this call has finished activating
  // the cell.
  PostMessage(WM_CHAR, static_cast<unsigned char>(text[0]), 0);
  return TRUE;
}

BOOL CGXDateTimeCtrl::SysKeyDown(UINT key, UINT, UINT) {
  if (key != VK_DOWN || m_hWnd == nullptr || gadgets_.empty()) return FALSE;
  if (!StartAndActivate()) return FALSE;
  // The grid is repainted before the calendar opens, because Draw is what moves the window onto
  // the cell.
  if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol)) Refresh();
  if (CWnd* grid = GetGridWnd()) grid->UpdateWindow();
  if (m_dwStyle & kStyleCalendarButton) OpenCalendar();
  return TRUE;
}

// Copies the whole cell through the grid, not just the field being edited.
BOOL CGXDateTimeCtrl::Copy() {
  if (!m_bInit || !IsCurrentCell()) return FALSE;
  return m_pGrid->CopyRange(CGXRange(m_nRow, m_nCol));
}

BOOL CGXDateTimeCtrl::CanPaste() {
  if (m_pGrid->GetParam() == nullptr || !m_pGrid->GetParam()->m_SelRects.IsEmpty()) return FALSE;
  if (!m_bInit || !m_bActive || CGXControl::IsReadOnly()) return FALSE;
  return ::IsClipboardFormatAvailable(CF_TEXT);
}

int CGXDateTimeCtrl::GetSelectedText(CString& text) {
  text.Empty();
  if (!m_bActive || current_ < 0 || current_ >= static_cast<int>(gadgets_.size())) return FALSE;
  const CGXBDTGadget* g = gadgets_[static_cast<size_t>(current_)];
  if (auto* n = dynamic_cast<const CGXBDTNumericGadget*>(g)) {
    // Numbers come without leading zeros, so a field shown as "07" gives "7", the same form
    // FindField compares with.
    text.Format("%d", n->GetValue());
  } else if (auto* l = dynamic_cast<const CGXBDTListGadget*>(g)) {
    text = l->GetText();
  }
  return !text.IsEmpty();
}

// ---- The window's messages --------------------------------------------------------

LRESULT CGXDateTimeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN: {
      const UINT key = static_cast<UINT>(wParam);
      if (!m_bActive) return m_pGrid->ProcessKeys(this, message, key, LOWORD(lParam), HIWORD(lParam));
      if (m_bInit) m_pGrid->ScrollCellInView(m_nRow, m_nCol);
      // While editing, Ctrl combinations, Enter, Escape, Page Up, Page Down, Tab and the function
      // keys other than F4 belong to the grid; the rest stay with the fields.
      const bool toGrid = CtrlHeld() || key == VK_RETURN || key == VK_ESCAPE || key == VK_PRIOR || key == VK_NEXT ||
                          key == VK_TAB || (key >= VK_F1 && key <= VK_F1 + 23 && key != VK_F4);
      if (toGrid) return m_pGrid->ProcessKeys(this, message, key, LOWORD(lParam), HIWORD(lParam));
      if (key == VK_DELETE) {
        // As in KeyDown, the edit is dropped first; here Delete clears the whole date, not one
        // field.
        SetActive(FALSE);
        m_bModified = FALSE;
        m_pGrid->SetControlTextRowCol(m_nRow, m_nCol, CString());
        return 0;
      }
      break;
    }
    case WM_CHAR: {
      if (!m_bInit || !m_bActive || CGXControl::IsReadOnly() || wParam == VK_BACK) return 0;
      if (CtrlHeld()) {
        // With Ctrl held, letters arrive as their place in the alphabet: C is 3, V is 22 and X is
        // 24.
        if (wParam == 3) Copy();
        if (wParam == 22) Paste();
        if (wParam == 24) Cut();
        return 0;
      }
      if (wParam == '\r' || wParam == '\n') return 0;
      // The field takes the character first, so the change is reported, and the grid sees the key,
      // only after the date is up to date.
      const LRESULT result = CGXBDateTimeCtrl::WindowProc(message, wParam, lParam);
      if (m_bModified) OnModifyCell();
      m_pGrid->ProcessKeys(this, WM_CHAR, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case WM_SYSKEYDOWN:
      // Alt+Down is used up here even when the cell has no calendar button.
      if (wParam == VK_DOWN && !gadgets_.empty()) {
        if (m_dwStyle & kStyleCalendarButton) OpenCalendar();
        return 0;
      }
      if (m_pGrid->ProcessKeys(this, message, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam))) return 0;
      break;
    case WM_KEYUP:
    case WM_SYSCHAR:
    case WM_SYSKEYUP:
      // The grid has first refusal; only keys it does not handle reach the base class.
      if (m_pGrid->ProcessKeys(this, message, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam))) return 0;
      break;
    case WM_LBUTTONUP: {
      m_pGrid->m_bControlMovesWindows = TRUE;
      const LRESULT result = CGXBDateTimeCtrl::WindowProc(message, wParam, lParam);
      m_pGrid->m_bControlMovesWindows = FALSE;
      if (m_bModified && m_bInit) OnModifyCell();
      return result;
    }
    case WM_SETFOCUS: scroll_ = 0; break;
    case WM_KILLFOCUS: {
      const LRESULT result = CGXBDateTimeCtrl::WindowProc(message, wParam, lParam);
      ForwardKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
      return result;
    }
    case WM_ERASEBKGND: {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      CRect client;
      GetClientRect(&client);
      dc->FillSolidRect(&client, RGB(255, 255, 255));
      if (m_bInit && CGXControl::GetStyle().GetIncludeInterior())
        dc->FillSolidRect(&client, CGXControl::GetStyle().GetInterior().GetColor());
      return TRUE;
    }
    default: break;
  }
  return CGXBDateTimeCtrl::WindowProc(message, wParam, lParam);
}

// ---- Find and replace ---------------------------------------------------------

int CGXDateTimeCtrl::FindField(const CGXBDTGadgetArray& gadgets, int fixed, const CString& find, BOOL matchCase,
                               int start, BOOL exact) {
  // Returns a position counted from the first gadget after the fixed ones, separators included, or
  // -1. That makes a position found in m_wndMeasure valid in the editing window too, although
  // their numbers of fixed gadgets may differ; FocusField adds the window's own count back.
  if (find.IsEmpty()) return -1;
  const bool number = find[0] >= '0' && find[0] <= '9';
  for (int i = std::max(start, 0); fixed + i < static_cast<int>(gadgets.size()); ++i) {
    const CGXBDTGadget* g = gadgets[static_cast<size_t>(fixed + i)];
    if (auto* n = dynamic_cast<const CGXBDTNumericGadget*>(g)) {
      CString shown;
      shown.Format("%d", n->GetValue());
      // A loose search compares values, so "07" finds 7; an exact one compares texts, so only "7"
      // does.
      if (exact ? shown == find : number && std::atoi(find) == n->GetValue()) return i;
    } else if (auto* l = dynamic_cast<const CGXBDTListGadget*>(g)) {
      const CString item = l->GetText();
      if (exact) {
        if (item.CompareNoCase(find) == 0) return i;
      } else if (item.GetLength() >= find.GetLength()) {
        // A loose search matches the beginning of an item, so "Jan" finds "January". The exact
        // search above needs the whole item but ignores case whatever `matchCase` says.
        const CString head = item.Left(find.GetLength());
        if (matchCase ? head == find : head.CompareNoCase(find) == 0) return i;
      }
    }
  }
  return -1;
}

void CGXDateTimeCtrl::FocusField(ROWCOL row, ROWCOL col, int field) {
  if (!IsInitializedFor(row, col) || !m_pGrid->IsCurrentCell(row, col)) {
    m_pGrid->ScrollCellInView(row, col);
    m_pGrid->SetCurrentCell(row, col);
  }
  // Making the cell current can fail, so the binding is tested again before the window's fields
  // are touched.
  if (!IsInitializedFor(row, col)) return;
  SetActive(TRUE);
  current_ = fixedCount_ + field;
  ChooseCurrentField();
  Refresh();
}

BOOL CGXDateTimeCtrl::FindText(void* request, ROWCOL row, ROWCOL col, BOOL fromCurrent, BOOL select) {
  const auto* find = static_cast<const GXFindReplaceState*>(request);
  if (find == nullptr || find->strFind.IsEmpty()) return FALSE;
  // A repeated search in the same cell goes on after the last hit. In 1/1/2024, looking for "1"
  // finds position 0, then 2, since the separator takes position 1, and then nothing.
  const bool again = row == m_nFoundRow && col == m_nFoundCol && !fromCurrent;
  int at = -1;
  // The active cell is searched in its live fields, so a date not stored yet is found; other cells
  // are read from their composed style.
  if (IsInitializedFor(row, col) && m_bActive) {
    at = FindField(gadgets_, fixedCount_, find->strFind, find->bCase, again ? m_nNextField : 0, FALSE);
  } else {
    CGXStyle composed;
    m_pGrid->ComposeStyleRowCol(row, col, composed);
    COleDateTime date;
    if (!composed.GetIncludeValue() || !DateFromText(composed.GetValue(), FALSE, date)) return FALSE;
    ApplyFormatFromStyle(m_wndMeasure, composed);
    m_wndMeasure.SetDateTime(date);
    m_wndMeasure.UpdateGadgets(0xFFFF);
    at = FindField(m_wndMeasure.GetGadgets(), m_wndMeasure.GetFixedCount(), find->strFind, find->bCase,
                   again ? m_nNextField : 0, FALSE);
  }
  if (at < 0) {
    // Forgetting the cell lets the next search of it start again from its first field.
    m_nFoundRow = m_nFoundCol = static_cast<ROWCOL>(-1);
    return FALSE;
  }
  m_nFoundRow = row;
  m_nFoundCol = col;
  m_nNextField = at + 1;
  if (select) FocusField(row, col, at);
  return TRUE;
}

BOOL CGXDateTimeCtrl::ReplaceAll(void* request, ROWCOL row, ROWCOL col) {
  const auto* find = static_cast<const GXFindReplaceState*>(request);
  if (find == nullptr || find->strFind.IsEmpty()) return FALSE;
  CGXStyle composed;
  m_pGrid->ComposeStyleRowCol(row, col, composed);
  if (composed.GetReadOnly()) return FALSE;
  COleDateTime date;
  if (!composed.GetIncludeValue() || !DateFromText(composed.GetValue(), FALSE, date)) return FALSE;
  ApplyFormatFromStyle(m_wndMeasure, composed);
  m_wndMeasure.SetDateTime(date);
  m_wndMeasure.UpdateGadgets(0xFFFF);
  // The exact search is used, and only the first matching field is replaced.
  const int at = FindField(m_wndMeasure.GetGadgets(), m_wndMeasure.GetFixedCount(), find->strFind, find->bCase, 0, TRUE);
  if (at < 0) return FALSE;
  FocusField(row, col, at);
  // ReplaceSel edits the window's current field, so the cell must be bound and active by now;
  // Store then runs only if the date accepted a change.
  if (!IsInitializedFor(row, col) || !m_bActive) return FALSE;
  ReplaceSel(find->strReplace);
  return m_bModified && Store();
}

void CGXDateTimeCtrl::ReplaceSel(LPCTSTR text) {
  if (!m_bActive || current_ < fixedCount_ || current_ >= static_cast<int>(gadgets_.size())) {
    CGXStatic::ReplaceSel(text);
    return;
  }
  CGXBDTGadget* g = gadgets_[static_cast<size_t>(current_)];
  const CString given(text);
  if (dynamic_cast<CGXBDTNumericGadget*>(g) != nullptr) {
    if (given.IsEmpty() || given[0] < '0' || given[0] > '9') return;
    const int number = std::atoi(given);
    // The value is first offered with kQuery and set only if accepted, so a refused number leaves
    // the field as it was.
    if (OnGadgetNotify(kQuery, g->GetId(), number)) OnGadgetNotify(kSet, g->GetId(), number);
  } else if (auto* list = dynamic_cast<CGXBDTListGadget*>(g)) {
    list->SelectMatchingItem(given, 0);
  }
}
