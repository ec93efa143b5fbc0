/*
 * Runs the core of a grid: it sets up and tears down the objects a grid works with, composes the
 * style a cell is shown with, and writes styles and values back with undo, recalculation and
 * redraw. Nearly everything goes through the parameter object m_pParam, which holds the data,
 * styles map and properties and may be null, so methods test for it. A change passes the read-only
 * guard, records a command, stores, then calls an Update method that redraws and sends hints to
 * other views. Initialize has to run first, because it fills whatever the parameter object still
 * lacks.
 */
#include "grid/core/GXGridCore.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "grid/cells/GXControl.h"
#include "grid/core/GXCommand.h"
#include "grid/core/GXDrawing.h"
#include "grid/core/GXPluginComponent.h"
#include "grid/core/GXToolTipProxy.h"
#include "platform/gfx/GdiObject.h"
#include "platform/framework/CWinApp.h"
#include "platform/base/Exceptions.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/window/Window.h"

// No parameter object, styles map or scratch style is made here; Initialize does that.
CGXGridCore::CGXGridCore(CWnd* window, CDocument* document, BOOL further)
    : m_pGridWnd(window), m_pAppData(GXGetAppData()), m_pDocument(document), m_bFurther(further),
      m_bAttachedToDocument(document != nullptr) {
  EnableFactoryFeatures();
}

// FreeObjects goes first because controls may still use the parameter object while they are torn
// down. The grid takes itself off the application's list last, when the objects it owned are gone.
CGXGridCore::~CGXGridCore() {
  FreeObjects();
  delete m_pStyleA;
  delete m_pStyleB;
  delete m_pCurrentCellStyle;
  delete m_pTooltipProxy;
  // The list is moved to a local before it runs, so a deleter that touches autoDelete_ cannot
  // disturb the loop.
  auto pending = std::move(autoDelete_);
  for (auto& del : pending) del();
  // The grid owns its plug-ins (the auto-scroll and mouse-wheel ones are on
  // no other list).
  auto plugins = std::move(m_Plugins);
  for (CGXPluginComponent* plugin : plugins) delete plugin;
  for (CGXStyle* s : recycled_) delete s;
  recycled_.clear();
  m_pAppData->UnregisterGrid(this);
}

void CGXGridCore::FreeObjects() {
  // The controls go first: a control may still reach the parameter object
  // (its styles map, its data) while it is torn down.
  DeleteRegisteredControls();
  FreeObjectCache();
  // A parameter object that is not owned is only let go. The pointer is cleared either way, so
  // later calls see a grid without parameters and return early instead of reaching freed memory.
  if (m_bOwnParam) delete m_pParam;
  m_pParam = nullptr;
}

void CGXGridCore::SetModifiedFlag(BOOL) {
  // Only a grid attached to a document has a modified flag to change; no
  // grid of this system is.
}

// Passing the pointer already held does not delete it; only its ownership changes. With null the
// grid makes its own object and owns it, whatever the second argument says. Registration with the
// application data is left to Initialize.
void CGXGridCore::SetParam(CGXGridParam* param, BOOL owned) {
  if (m_bOwnParam && m_pParam != param) delete m_pParam;
  m_pParam = param != nullptr ? param : new CGXGridParam;
  m_bOwnParam = param != nullptr ? owned : TRUE;
}

void CGXGridCore::Initialize() {
  WNDCLASS wc{};
  // The window class must already be registered. The test comes before anything is built, so a
  // failure leaves nothing half made.
  if (!::GetClassInfo(AfxGetInstanceHandle(), "GXWND", &wc)) AfxThrowNotSupportedException();
  for (CGXPluginComponent* plugin : m_Plugins) plugin->PlugIn(m_pGridWnd);
  if (m_pTooltipProxy != nullptr) m_pTooltipProxy->Create();
  if (m_pStyleA == nullptr) m_pStyleA = CreateScratchStyle();
  if (m_pStyleB == nullptr) m_pStyleB = CreateScratchStyle();
  if (m_pCurrentCellStyle == nullptr) m_pCurrentCellStyle = CreateScratchStyle();
  // The class is read back from the style actually made. If the configured class did not yield a
  // CGXStyle, CreateScratchStyle fell back to a plain one, and later scratch styles follow that.
  m_pStyleClass = m_pStyleA->GetRuntimeClass();

  if (m_pParam == nullptr) SetParam(nullptr, TRUE);
  // A grid built before the library was initialised (a member of an object
  // made early) found no factory then; without this it would lack resizing
  // to fit, printing, sorting and the rest for its whole life.
  EnableFactoryFeatures();
  m_pAppData->RegisterGrid(m_pParam, this);
  FreeObjectCache();
  if (m_pParam->GetProperties() == nullptr) m_pParam->SetProperties(new CGXProperties, TRUE);
  m_pAppData->RegisterGrid(m_pParam->GetProperties(), this);
  // The map must be in place before RefreshBaseStyles below, which takes pointers to its entries.
  if (m_pParam->GetStylesMap() == nullptr) {
    auto* map = new CGXStylesMap(m_pStyleClass);
    map->CreateStandardStyles();
    m_pParam->SetStylesMap(map, TRUE);
  }
  m_pAppData->RegisterGrid(m_pParam->GetStylesMap(), this);
  RefreshBaseStyles();
  RegisterDefaultControl();
  if (m_pParam->GetData() == nullptr) {
    auto* data = new CGXData;
    m_pParam->SetData(data, TRUE);
    data->InitParam(m_pParam);
  }
  m_pAppData->RegisterGrid(m_pParam->GetData(), this);

  m_nZoom = m_pParam->GetProperties()->m_nZoom;
  MeasureStandardFont();
  m_bInitDone = TRUE;
  // The first scrolling row lies just after the frozen ones: with 2 frozen rows the top row is at
  // least 3. A larger value set earlier is kept.
  m_nTopRow = std::max(m_nTopRow, m_pParam->m_nFrozenRows + 1);
  m_nLeftCol = std::max(m_nLeftCol, m_pParam->m_nFrozenCols + 1);
  // The library's tab connector would learn the sheet name here; no window
  // of this system installs one.
  if (m_pParam->m_bSendCurrentCellHints && m_pParam->m_nSharedCurrentRow <= GetRowCount() &&
      m_pParam->m_nSharedCurrentCol <= GetColCount()) {
    // The shared position is adopted only when it lies within this grid's counts, which is why the
    // data object had to be set up first.
    StoreCurrentCell(TRUE, m_pParam->m_nSharedCurrentRow, m_pParam->m_nSharedCurrentCol);
    NotifyCellListeners();
  }
  m_rgFrame = CGXRange();
  // The frame is a copy of the last selected range, or an empty range when nothing is selected.
  if (!m_pParam->m_SelRects.IsEmpty()) m_rgFrame = *m_pParam->m_SelRects.GetTail();
  m_pCurrentCellControl = nullptr;
  RecalcCharSize();
  UpdateScrollbars(TRUE, FALSE);
}

// ------------------------------------------------------------ base styles

void CGXGridCore::RefreshBaseStyles() {
  // Cleared first, so that without a map no pointer into an earlier one is left behind. The three
  // pointers refer to entries the map owns, so this must run again whenever the map or its entries
  // are replaced.
  m_pStandardStyle = m_pRowHeaderStyle = m_pColHeaderStyle = nullptr;
  CGXStylesMap* map = m_pParam ? m_pParam->GetStylesMap() : nullptr;
  if (map == nullptr) return;
  map->LookupEntry(map->m_wStyleStandard, m_pStandardStyle);
  map->LookupEntry(map->m_wStyleRowHeader, m_pRowHeaderStyle);
  map->LookupEntry(map->m_wStyleColHeader, m_pColHeaderStyle);
}

// Uses the pointer cached by RefreshBaseStyles and looks it up again only when it is null. The
// result is a reference, so a missing style cannot be reported by value and throws instead.
const CGXStyle& CGXGridCore::GetStandardStyle() {
  if (m_pStandardStyle != nullptr) return *m_pStandardStyle;
  CGXStylesMap* map = m_pParam ? m_pParam->GetStylesMap() : nullptr;
  if (map == nullptr || !map->LookupEntry(map->m_wStyleStandard, m_pStandardStyle) || m_pStandardStyle == nullptr)
    AfxThrowNotSupportedException();
  return *m_pStandardStyle;
}

// Looked up afresh on each call and never cached, unlike the standard style. An unknown id throws.
const CGXStyle& CGXGridCore::GetBaseStyle(WORD id) {
  CGXStylesMap* map = m_pParam ? m_pParam->GetStylesMap() : nullptr;
  const CGXStyle* style = nullptr;
  if (map == nullptr || !map->LookupEntry(id, style) || style == nullptr) AfxThrowNotSupportedException();
  return *style;
}

// ---------------------------------------------------------- scratch styles

CGXStyle* CGXGridCore::CreateScratchStyle() {
  // A recycled style was emptied when it was handed back, so callers get a blank style here
  // without an allocation. The caller must return it through RecycleScratchStyle.
  if (!recycled_.empty()) {
    CGXStyle* s = recycled_.back();
    recycled_.pop_back();
    return s;
  }
  CObject* object = m_pStyleClass->CreateObject();
  auto* style = dynamic_cast<CGXStyle*>(object);
  // The runtime class made something that is not a CGXStyle, or nothing at all. That object is
  // dropped and a plain style is used, so the result is never null.
  if (style == nullptr) {
    delete object;
    style = new CGXStyle;
  }
  return style;
}

void CGXGridCore::RecycleScratchStyle(CGXStyle* style) {
  if (style == nullptr) return;
  style->Free();
  // Emptied styles are kept for reuse up to 500; beyond that they are deleted, so one large
  // operation does not hold its memory for the life of the grid.
  if (recycled_.size() < 500) {
    recycled_.push_back(style);
  } else {
    delete style;
  }
}

// ---------------------------------------------------------------- counts

ROWCOL CGXGridCore::GetRowCount() {
  CGXData* data = m_pParam ? m_pParam->GetData() : nullptr;
  return data ? data->GetRowCount() : 0;
}

ROWCOL CGXGridCore::GetColCount() {
  CGXData* data = m_pParam ? m_pParam->GetData() : nullptr;
  return data ? data->GetColCount() : 0;
}

ROWCOL CGXGridCore::GetHeaderRows() { return m_pParam ? m_pParam->m_nHeaderRows : 0; }
ROWCOL CGXGridCore::GetHeaderCols() { return m_pParam ? m_pParam->m_nHeaderCols : 0; }

// ------------------------------------------------------------ current cell

BOOL CGXGridCore::GetCurrentCell(ROWCOL& row, ROWCOL& col) {
  // The outputs are filled even when there is no current cell, so callers must test the result
  // before using them.
  row = m_nCurrentRow;
  col = m_nCurrentCol;
  // Rows or columns may have gone since the cell was set. A position beyond the counts is dropped
  // here, at the next query, together with its control.
  if (m_bCurrentCell && (row > GetRowCount() || col > GetColCount())) {
    m_bCurrentCell = FALSE;
    m_pCurrentCellControl = nullptr;
  }
  return m_bCurrentCell;
}

// Sets the position without checking it against the counts or telling anyone; GetCurrentCell drops
// it later if it lies outside.
void CGXGridCore::SetCurrentCellForStyles(ROWCOL row, ROWCOL col) {
  m_bCurrentCell = TRUE;
  m_nCurrentRow = row;
  m_nCurrentCol = col;
  ForgetCurrentCellStyle();
}

// Empties the cached style but keeps the object, so it can be filled again without an allocation.
void CGXGridCore::ForgetCurrentCellStyle() {
  if (m_pCurrentCellStyle != nullptr) m_pCurrentCellStyle->Free();
}

// --------------------------------------------------------------- read-only

BOOL CGXGridCore::IsReadOnly() { return m_pParam != nullptr && m_pParam->m_bReadOnly; }

BOOL CGXGridCore::StoreReadOnly(BOOL readOnly) {
  if (m_pParam == nullptr) return FALSE;
  m_pParam->m_bReadOnly = readOnly;
  return TRUE;
}

BOOL CGXGridCore::SetReadOnly(BOOL readOnly) {
  // Read before storing, because the hint carries the old state to the other views.
  const BOOL old = IsReadOnly();
  if (!StoreReadOnly(readOnly)) return FALSE;
  UpdateReadOnly(old, TRUE);
  return TRUE;
}

void CGXGridCore::UpdateReadOnly(BOOL oldState, BOOL sendHint) {
  // The current cell's control picks the state up when it is next set up;
  // other views of a document are told.
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateReadOnly(this, oldState);
}

void CGXGridCore::UpdateTabName(BOOL sendHint) {
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateTabName(this);
}

// Both flags are needed: a read-only grid whose guard is off still accepts changes.
BOOL CGXGridCore::Guarded() { return m_pParam != nullptr && m_pParam->m_bReadOnlyGuard && IsReadOnly(); }

// ----------------------------------------------------------- composition

BOOL CGXGridCore::FetchCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style, int mode, int storeKind) {
  CGXData* data = m_pParam ? m_pParam->GetData() : nullptr;
  return data != nullptr && data->GetStyleRowCol(row, col, style, mode, storeKind);
}

namespace {

// Counts in letters without a zero digit, which is why 1 is taken off before each division. Column
// 28 gives 27, so 'B' and a rest of 1, then 0, so 'A'; reversed that reads "AB". The column must
// be at least 1, since 0 would wrap around at the subtraction.
CString ColumnLetters(ROWCOL col) {
  CString reversed;
  ROWCOL n = col;
  do {
    n -= 1;
    reversed += static_cast<char>('A' + n % 26);
    n /= 26;
  } while (n > 0);
  CString letters;
  for (int i = reversed.GetLength() - 1; i >= 0; --i) letters += reversed[i];
  return letters;
}

}  // namespace

void CGXGridCore::ComposeStyleRowCol(ROWCOL r, ROWCOL c, CGXStyle& s, BOOL withStandard) {
  ComposeStyleUpTo(r, c, s, withStandard, false);
}

// Layers the style from the most specific source to the most general: cell, row, column, table,
// base style, header styles, automatic heading, standard style. Each later layer only fills what
// is still missing, so the order is the precedence. The cut shading and the negative colour at the
// end overwrite instead. With controlOnly set it may stop early, leaving a style that is good for
// naming the control and little else.
void CGXGridCore::ComposeStyleUpTo(ROWCOL r, ROWCOL c, CGXStyle& s, BOOL withStandard, bool controlOnly) {
  FetchCellStyle(r, c, s, 2, kStoreCell);
  // GetCellValue wants nothing but the value, so a cell with a value of its own needs no further
  // layers.
  if (m_bValueOnly && s.GetIncludeValue()) return;
  const ROWCOL hr = GetHeaderRows(), hc = GetHeaderCols();
  // Header cells take no row style when they lie in the header columns and no column style when
  // they lie in the header rows; the table style applies only to cells outside both.
  if (c > hc) FetchCellStyle(r, 0, s, 1, kStoreBase);
  if (r > hr) {
    FetchCellStyle(0, c, s, 1, kStoreBase);
    if (c > hc) FetchCellStyle(0, 0, s, 1, kStoreBase);
  }
  // What follows only fills attributes still missing: a control found by
  // now is the cell's control.
  if (controlOnly && s.GetIncludeControl()) return;
  CGXStylesMap* map = m_pParam ? m_pParam->GetStylesMap() : nullptr;
  // Comes after the row, column and table layers, so a base style named by any of them is taken
  // into account too.
  if (map != nullptr) s.LoadBaseStyle(*map);
  // A cell in both header areas takes the column header's attributes first; the row header style
  // then fills only what is left.
  if (r <= hr && m_pColHeaderStyle != nullptr) s.ChangeStyle(*m_pColHeaderStyle, 1);
  if (c <= hc && m_pRowHeaderStyle != nullptr) s.ChangeStyle(*m_pRowHeaderStyle, 1);
  if (!s.GetIncludeValue() && m_pParam != nullptr) {
    // A value from any layer above suppresses the automatic heading. Column 28 in row 0 shows
    // "AB", row 7 in column 0 shows 7, and the corner cell gets neither.
    if (r == 0 && c > 0 && m_pParam->m_bNumberedColHeaders) {
      s.SetValue(ColumnLetters(c));
    } else if (c == 0 && r > 0 && m_pParam->m_bNumberedRowHeaders) {
      s.SetValueNumber(r);
    }
  }
  if (withStandard) s.ChangeStyle(GetStandardStyle(), 1);
  if (m_pParam != nullptr && m_pParam->m_bDeferredCut && m_pParam->m_bCutPending &&
      m_pParam->m_PendingRanges.FindRangeWithCell(r, c) != nullptr) {
    // Cells waiting to be cut are shaded with a grey pattern. SetInterior replaces whatever
    // interior the layers gave, so this has to follow them.
    CGXStyleInterior grey;
    grey.SetPattern(17).SetColor(RGB(192, 192, 192));
    s.SetInterior(grey);
  }
  // The current cell's active editor shows the text as typed, in its own
  // colour.
  if (m_bCurrentCell && r == m_nCurrentRow && c == m_nCurrentCol && s.GetIncludeControl()) {
    CGXControl* control = FindRegisteredControl(s.GetControl());
    if (control != nullptr && control->IsActive()) return;
  }
  // This user attribute holds the text colour for negative values. The value is read with atof, so
  // "-5 kg" counts as -5 and is coloured, while text without a leading number reads as 0 and is
  // not.
  if (s.GetIncludeValue() && s.HasUserAttribute(52797) && std::atof(s.GetValue()) < 0)
    s.SetTextColor(static_cast<COLORREF>(s.GetUserAttribute(52797).GetLongValue()));
}

CString CGXGridCore::GetCellValue(ROWCOL row, ROWCOL col) {
  if (m_pStyleB == nullptr) m_pStyleB = CreateScratchStyle();
  // Emptied whole: an attribute left from the last cell (a base-style id,
  // say) would lend that cell's value to this one.
  m_pStyleB->Free();
  // The flag must be cleared on every way out, exceptions included. Left set, it would make later
  // compositions stop at the value and lose fonts, colours and the rest.
  m_bValueOnly = TRUE;
  try {
    ComposeStyleRowCol(row, col, *m_pStyleB, TRUE);
  } catch (...) {
    m_bValueOnly = FALSE;
    throw;
  }
  m_bValueOnly = FALSE;
  return m_pStyleB->GetValue();
}

// Reads only what is stored in the cell itself: no row, column or base style contributes and no
// automatic heading appears. It works in m_pStyleA, so a style held in m_pStyleB stays as it was.
CString CGXGridCore::GetStoredCellValue(ROWCOL row, ROWCOL col) {
  if (m_pStyleA == nullptr) m_pStyleA = CreateScratchStyle();
  m_pStyleA->Free();
  FetchCellStyle(row, col, *m_pStyleA, 0, m_nDefaultStoreKind);
  return m_pStyleA->GetValue();
}

// ---------------------------------------------------------------- storing

BOOL CGXGridCore::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, int mode, int storeKind) {
  BOOL result = FALSE;
  if (!Guarded()) {
    if (CGXData* data = m_pParam ? m_pParam->GetData() : nullptr) {
      result = data->StoreStyleRowCol(row, col, style, mode, storeKind);
      // A range store marks its whole range once.
      if (!m_bInRangeStore) MarkRangeRecalc(CGXRange(row, col));
    }
  }
  // Done even when the store was refused or changed nothing; the current cell's style is then
  // simply composed again.
  if (m_bCurrentCell && row == m_nCurrentRow && col == m_nCurrentCol) ForgetCurrentCellStyle();
  m_bKeepCurrentCellStyle = FALSE;
  return result;
}

// A cell style goes through the cell's control, so that an editor active on
// the current cell takes the new value; base styles are stored directly.
BOOL CGXGridCore::StoreCellThroughControl(ROWCOL row, ROWCOL col, const CGXStyle* style, int mode, int storeKind,
                                          bool mayUseComposedInHand) {
  if (storeKind < 0) return StoreStyleRowCol(row, col, style, mode, storeKind);
  // A style already composed is borrowed when the caller allows it, which saves composing; it is
  // not recycled here. Only the scratch style made below is handed back.
  const CGXStyle* composed = mayUseComposedInHand ? m_pComposedInHand : nullptr;
  CGXStyle* scratch = nullptr;
  // With the read-only guard off, a control stores without looking at the
  // cell's style (filling a grid stores thousands of cells this way): the
  // style is composed only as far as it names the control, and in whole for
  // a control that reads it.
  const bool guardOff = m_pParam == nullptr || !m_pParam->m_bReadOnlyGuard;
  bool partial = false;
  if (composed == nullptr) {
    scratch = CreateScratchStyle();
    try {
      ComposeStyleUpTo(row, col, *scratch, TRUE, guardOff);
    } catch (...) {
      RecycleScratchStyle(scratch);
      throw;
    }
    partial = guardOff;
    composed = scratch;
  }
  // A control named by the new style wins over the one the cell has now, so the control that will
  // show the value also stores it.
  const WORD id = style != nullptr && style->GetIncludeControl() ? style->GetControl() : composed->GetControl();
  CGXControl* control = GetRegisteredControl(id);
  // This control reads the style, so the shortened composition is not enough. Partial is true only
  // when the scratch style was made above, so scratch is not null here.
  if (partial && control != nullptr && control->ReadsStyleToStore()) {
    scratch->Free();
    ComposeStyleRowCol(row, col, *scratch, TRUE);
  }
  BOOL stored = FALSE;
  try {
    // A control reports success by returning a non-null pointer. Without a control the style goes
    // straight to the data.
    stored = control != nullptr ? control->StoreStyleRowCol(row, col, style, mode, storeKind, composed) != nullptr
                                : StoreStyleRowCol(row, col, style, mode, storeKind);
  } catch (...) {
    if (scratch != nullptr) RecycleScratchStyle(scratch);
    throw;
  }
  if (scratch != nullptr) RecycleScratchStyle(scratch);
  return stored;
}

// Gives null for an id that has no entry, so callers must test the result.
CGXControl* CGXGridCore::FindRegisteredControl(WORD id) const {
  auto it = controls_.find(id);
  return it != controls_.end() ? it->second : nullptr;
}

// Stores with kind 0, whereas SetValueRangeFromString passes the grid's default store kind. Both
// wrap the text in a scratch style and record undo.
BOOL CGXGridCore::SetValueRange(const CGXRange& range, LPCTSTR text, int mode, UINT redrawFlags) {
  CGXStyle* scratch = CreateScratchStyle();
  scratch->SetValue(text);
  const BOOL result = ApplyStyleToRange(range, scratch, mode, 0, nullptr, redrawFlags, kRecordUndo);
  RecycleScratchStyle(scratch);
  return result;
}

// Stores a different style in each cell of one row; a null entry leaves its cell alone. When no
// per-cell care is needed it writes directly to the data and does the marking, redraw and hints
// once for the whole stretch.
BOOL CGXGridCore::SetRowStyles(ROWCOL row, ROWCOL firstCol, const CGXStyle* const* styles, ROWCOL count, int mode,
                               UINT redrawFlags) {
  if (count == 0 || m_pParam == nullptr) return FALSE;
  ROWCOL curRow = 0, curCol = 0;
  const bool currentInRow = GetCurrentCell(curRow, curCol) && curRow == row;
  const bool undo = m_pCommandFactory != nullptr && m_pParam->m_bUndoEnabled;
  // Each of these cases needs the full route: the guard may refuse, an editor may be active on the
  // current cell, undo needs a command, and an outer range store has its own flags to keep.
  if (m_pParam->m_bReadOnlyGuard || currentInRow || undo || m_bInRangeStore) {
    BOOL changed = FALSE;
    for (ROWCOL i = 0; i < count; ++i)
      if (styles[i] != nullptr)
        changed |= ApplyStyleToRange(CGXRange(row, firstCol + i), styles[i], mode, 0, nullptr, redrawFlags, kRecordUndo);
    return changed;
  }
  const CGXRange range(row, firstCol, row, firstCol + count - 1);
  // From here the cells bypass their controls. The cache is emptied and the range marked once, and
  // m_bInRangeStore keeps StoreStyleRowCol from marking each cell again.
  FreeObjectCache();
  MarkRangeRecalc(range);
  const BOOL oldDataUndo = EnableDataUndo(FALSE);
  // Runs on exceptions as well. The flag can go back to plain FALSE because this route is entered
  // only when it was not set.
  struct Restore {
    CGXGridCore* grid;
    BOOL dataUndo;
    ~Restore() {
      grid->m_bInRangeStore = FALSE;
      grid->EnableDataUndo(dataUndo);
    }
  } restore{this, oldDataUndo};
  m_bInRangeStore = TRUE;
  BOOL changed = FALSE;
  for (ROWCOL i = 0; i < count; ++i)
    if (styles[i] != nullptr) changed |= StoreStyleRowCol(row, firstCol + i, styles[i], mode, 0);
  if (changed) {
    DelayFloatCells(range);
    DelayMergeCells(range);
    // No single style describes the change, so null is passed on as the style.
    UpdateStyleRange(range, nullptr, mode, 0, redrawFlags, TRUE);
    SetModifiedFlag(TRUE);
  }
  return changed;
}

BOOL CGXGridCore::SetRowValues(ROWCOL row, ROWCOL firstCol, const LPCTSTR* values, ROWCOL count, int mode,
                               UINT redrawFlags) {
  // The vector is sized up front and never grows, so the pointers collected in given stay valid
  // until SetRowStyles returns. A null value leaves a null pointer, and that cell is skipped.
  std::vector<CGXStyle> styles(count);
  std::vector<const CGXStyle*> given(count, nullptr);
  for (ROWCOL i = 0; i < count; ++i)
    if (values[i] != nullptr) given[i] = &styles[i].SetValue(values[i]);
  return SetRowStyles(row, firstCol, given.data(), count, mode, redrawFlags);
}

BOOL CGXGridCore::SetValueRangeFromString(const CGXRange& range, LPCTSTR text, int mode, UINT redrawFlags) {
  CGXStyle* scratch = CreateScratchStyle();
  scratch->SetValue(text);
  const BOOL result = ApplyStyleToRange(range, scratch, mode, m_nDefaultStoreKind, nullptr, redrawFlags, kRecordUndo);
  RecycleScratchStyle(scratch);
  return result;
}

BOOL CGXGridCore::SetControlTextRowCol(ROWCOL row, ROWCOL col, const CString& text, UINT flags,
                                       const CGXStyle* style) {
  // A style passed by the caller is used as it is and stays the caller's. Otherwise one is
  // composed here, because it names the control that receives the text.
  CGXStyle* composed = nullptr;
  if (style == nullptr) {
    composed = CreateScratchStyle();
    ComposeStyleRowCol(row, col, *composed, TRUE);
    style = composed;
  }
  CGXControl* control = GetRegisteredControl(style->GetControl());
  const BOOL result = control != nullptr && control->SetControlText(row, col, text, flags, style);
  if (composed != nullptr) RecycleScratchStyle(composed);
  return result;
}

// Only OK goes on: a box nobody answered gives neither OK nor Cancel.
BOOL CGXGridCore::AskTooLargeForUndo() { return AfxMessageBox(GXGetString(20082), MB_OKCANCEL) == IDOK; }

// Copies the styles stored in a range into an array, row by row, which the caller then owns. In
// rows 2 to 4 and columns 3 to 6 the width is 4, so cell (3,5) lands at 1 * 4 + 2 = 6. A cell with
// nothing stored leaves a null slot, which ApplyStyleToRange later turns into removing the style.
CObArray* CGXGridCore::CollectRangeStyles(const CGXRange& range, int storeKind, CGXLongOperation* scope) {
  const DWORD width = range.right - range.left + 1, height = range.bottom - range.top + 1;
  const DWORD count = width * height;
  auto* styles = new CObArray;
  try {
    styles->SetSize(static_cast<int>(count));
    for (ROWCOL r = range.top; r <= range.bottom; ++r) {
      for (ROWCOL c = range.left; c <= range.right; ++c) {
        const DWORD index = (r - range.top) * width + (c - range.left);
        CGXStyle* s = CreateScratchStyle();
        if (FetchCellStyle(r, c, *s, 2, storeKind)) {
          styles->SetAt(static_cast<int>(index), s);
        } else {
          RecycleScratchStyle(s);
        }
        // Without a scope the loop cannot be aborted, which is how ApplyStyleToRange calls it
        // during a mouse action.
        if (scope != nullptr && scope->CheckElapsed()) {
          scope->SetProgress(index, count);
          BOOL aborted = FALSE;
          scope->PollAbort(aborted);
          // Leaves through the handler below, which frees the styles collected so far. Nothing in
          // the grid has been changed at this point.
          if (aborted) AfxThrowUserException();
        }
        if (c == range.right) break;  // the last column may be the largest number
      }
      if (r == range.bottom) break;
    }
  } catch (...) {
    GXDeletePtrArrayObjects(*styles);
    delete styles;
    throw;
  }
  return styles;
}

namespace {

// Takes the pointer by reference and clears it, so a second call does nothing.
void DeleteStyles(CObArray*& styles) {
  if (styles == nullptr) return;
  GXDeletePtrArrayObjects(*styles);
  delete styles;
  styles = nullptr;
}

}  // namespace

// Collects the old styles for undo, stores cell by cell through the controls, then either files a
// command and redraws or deals with an abort. With an array in styles each cell takes its own
// entry; otherwise all take the one style. The undo array belongs to this method until a command
// takes it over.
BOOL CGXGridCore::ApplyStyleToRange(const CGXRange& range, const CGXStyle* style, int mode, int storeKind,
                                    CObArray* styles, UINT redrawFlags, int commandMode) {
  // A read-only grid refuses before it asks anything or records a command.
  if (m_pParam == nullptr || Guarded()) return FALSE;
  int kind = storeKind;
  // Whole rows, columns or the table have no cells to store into, so a cell kind becomes the base
  // kind.
  if (!range.IsCells() && kind == kStoreCell) kind = kStoreBase;
  const int undoKind = kind == kStoreCell ? m_nDefaultStoreKind : kind;
  const DWORD width = range.right - range.left + 1, height = range.bottom - range.top + 1;
  const DWORD count = width * height;

  CGXLongOperation scope;
  scope.SetStatusText(m_pAppData->m_texts[3]);
  CGXAbstractLongOperationImp* longOp = m_pAppData->m_pLongOperationImp;
  if (longOp != nullptr) longOp->rollbackPossible = commandMode == kRecordUndo;

  CObArray* undo = nullptr;
  if (m_pCommandFactory != nullptr && commandMode != kNoUndo && m_pParam->m_bUndoEnabled) {
    // Width and height are checked as well as the count, because the 32-bit product can wrap:
    // 65536 by 65536 gives 0. At 0x7FFF each way the product is 1073676289, which still fits an
    // int index.
    if (count >= 0x7FFFFFFFu || width > 0x7FFF || height > 0x7FFF) {
      // Declining leaves the grid unchanged. Accepting goes on with undo still null, so the change
      // is made but no command is filed.
      if (!AskTooLargeForUndo()) return FALSE;
    } else {
      try {
        undo = CollectRangeStyles(range, undoKind, m_nMouseAction == 0 ? &scope : nullptr);
      } catch (CMemoryException* e) {
        e->Delete();
        if (!AskTooLargeForUndo()) return FALSE;
      } catch (CUserException* e) {
        e->Delete();
        return FALSE;
      }
    }
  }
  if (commandMode != kRecordUndo) {
    scope.SetStatusText(m_pAppData->m_texts[commandMode == kAsRedo ? 0 : 1]);
    if (longOp != nullptr) longOp->rollbackPossible = FALSE;
  } else if (longOp != nullptr) {
    // An aborted change can be rolled back only if the old styles were collected.
    longOp->rollbackPossible = undo != nullptr;
  }

  // Cached styles of the range are stale from here on; formulas that read
  // the range are recalculated.
  FreeObjectCache();
  if (!m_bInRangeStore) MarkRangeRecalc(range);
  // Flags and the data object's undo recording come back on every exit.
  const BOOL oldInRangeStore = m_bInRangeStore;
  m_bInRangeStore = TRUE;
  const BOOL oldDataUndo = EnableDataUndo(m_pParam->m_bUndoEnabled && commandMode != kNoUndo);
  // Holds the address of the local undo pointer, not its value. Setting undo to null after a
  // command has taken the array therefore keeps this destructor from deleting it.
  struct Restore {
    CGXGridCore* grid;
    BOOL inRange, dataUndo;
    CObArray** undo;
    ~Restore() {
      grid->EnableDataUndo(dataUndo);
      grid->m_bInRangeStore = inRange;
      DeleteStyles(*undo);
    }
  } restore{this, oldInRangeStore, oldDataUndo, &undo};

  // One slot past the cell styles may carry the data object's own undo information, placed there
  // when the command was made. For 2 rows of 3 columns the styles fill slots 0 to 5 and the
  // information is in slot 6.
  if (styles != nullptr && static_cast<DWORD>(styles->GetSize()) > count &&
      styles->GetAt(static_cast<int>(count)) != nullptr) {
    if (ApplyDataUndoInfo(styles->GetAt(static_cast<int>(count)), commandMode != kNoUndo, FALSE))
      RecalcAndRedraw(TRUE, nullptr, TRUE);
  }

  // A position meant to match no cell of the range. It is set again after a failed query because
  // GetCurrentCell fills its outputs even then.
  ROWCOL curRow = static_cast<ROWCOL>(-2), curCol = static_cast<ROWCOL>(-2);
  if (!GetCurrentCell(curRow, curCol)) curRow = curCol = static_cast<ROWCOL>(-2);

  BOOL changed = FALSE;
  bool aborted = false;
  CGXRange done;
  ROWCOL r = range.top, c = range.left;
  try {
    for (r = range.top;; ++r) {
      for (c = range.left;; ++c) {
        const DWORD index = (r - range.top) * width + (c - range.left);
        if (styles != nullptr) {
          // An array shorter than the range ends the work: this leaves only the inner loop, but
          // the index keeps growing, so later rows stop at their first cell.
          if (index >= static_cast<DWORD>(styles->GetSize())) break;
          const auto* cellStyle = static_cast<const CGXStyle*>(styles->GetAt(static_cast<int>(index)));
          // An empty slot means the cell had nothing stored, so its style is removed rather than
          // left as it is.
          changed |= StoreCellThroughControl(r, c, cellStyle, cellStyle ? mode : kRemoveStyle, kind, false);
        } else {
          changed |= StoreCellThroughControl(r, c, style, mode, kind, true);
        }
        // A base style reaches further than its own cell: the table style at (0,0) affects the
        // current cell wherever it is, a row or column style when it shares that row or column.
        const bool touchesCurrent = kind >= 0 ? (r == curRow && c == curCol)
                                              : ((r == 0 && c == 0) || r == curRow || c == curCol);
        if (touchesCurrent) ForgetCurrentCellStyle();
        if (m_nMouseAction == 0 && scope.CheckElapsed()) {
          // Only the outermost operation reports progress. The factor is 64 bits wide because
          // index * 100 would overflow 32 bits from 42949673 cells on.
          if (scope.IsInnermost() && longOp != nullptr)
            longOp->percentDone = static_cast<int>(std::min<unsigned long long>(100, index * 100ull / std::max<DWORD>(count, 1)));
          BOOL userAborted = FALSE;
          scope.PollAbort(userAborted);
          if (userAborted) {
            // An abort in the first row covers the cells up to this column. Later it covers whole
            // rows, including cells not yet reached, so the width stays that of the range and the
            // row-by-row index still fits the undo array.
            if (r == range.top) {
              done.SetCells(r, range.left, r, c);
            } else {
              done.SetCells(range.top, range.left, r, range.right);
            }
            AfxThrowUserException();
          }
        }
        if (c == range.right) break;
      }
      if (r == range.bottom) break;
    }
  } catch (CUserException* e) {
    e->Delete();
    aborted = true;
  }

  if (aborted) {
    // Rollback hands the collected styles back with kNoUndo, so that no command is filed for it.
    if (undo != nullptr && longOp != nullptr && longOp->rollbackRequested) {
      if (CObject* info = GetDataUndoInfo()) {
        if (ApplyDataUndoInfo(info, FALSE, FALSE)) RecalcAndRedraw(TRUE, nullptr, TRUE);
        delete info;
      }
      ApplyStyleToRange(done, nullptr, 2, undoKind, undo, redrawFlags, kNoUndo);
    } else if (undo != nullptr) {
      // Without rollback the cells already stored stay changed and the command covers the whole
      // range. For cells not reached it holds the styles they still have, so undoing leaves those
      // as they are.
      UpdateStyleRange(range, style, mode, kind, redrawFlags, TRUE);
      if (CObject* info = GetDataUndoInfo()) undo->SetAtGrow(static_cast<int>(count), info);
      AddCommand(m_pCommandFactory->CreateSetStyleRangeCmd(range, undoKind, undo), commandMode);
      undo = nullptr;
    } else {
      UpdateStyleRange(done, style, mode, kind, redrawFlags, TRUE);
    }
    // An abort returns FALSE even when some cells were changed and kept.
    return FALSE;
  }

  if (changed) {
    EnableDataUndo(oldDataUndo);
    DelayFloatCells(range);
    DelayMergeCells(range);
    UpdateStyleRange(range, style, mode, kind, redrawFlags, TRUE);
    SetModifiedFlag(TRUE);
    if (undo != nullptr) {
      // Goes into the slot just after the cell styles, where this method looks for it when the
      // array comes back as its styles argument.
      if (CObject* info = GetDataUndoInfo()) undo->SetAtGrow(static_cast<int>(count), info);
      AddCommand(m_pCommandFactory->CreateSetStyleRangeCmd(range, undoKind, undo), commandMode);
      undo = nullptr;  // the command owns the array now
    }
    if (commandMode == kAsUndo || commandMode == kAsRedo) ShowUndoneCell(range.top, range.left, TRUE);
  } else if (undo != nullptr) {
    // Nothing changed, so no command is filed; the collected styles are freed by the Restore
    // object on return.
    DiscardDataUndoInfo();
  }
  return changed;
}

void CGXGridCore::UpdateStyleRange(const CGXRange& range, const CGXStyle* style, int mode, int storeKind,
                                   UINT redrawFlags, BOOL sendHint) {
  // Only the changed cells are drawn again; a change that touches spanned
  // (merged or floating) cells may move their blocks: all is drawn then.
  if (redrawFlags != 0 && m_pParam != nullptr && !m_pParam->m_bLockRedraw && m_pGridWnd != nullptr &&
      m_pGridWnd->m_hWnd != nullptr && m_pGridWnd->IsWindowVisible()) {
    // A copy is tested, so the range drawn and sent with the hint stays the one passed in.
    CGXRange touched = range;
    if (TouchesSpannedCells(touched, FALSE, FALSE, FALSE)) {
      Redraw(redrawFlags, FALSE);
    } else {
      RedrawRange(range, redrawFlags, FALSE);
    }
  }
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateStyleRange(this, range, style, mode, storeKind, redrawFlags);
}

void CGXGridCore::Redraw(UINT redrawFlags, BOOL sendHint) {
  // Another view may be shown while this one is hidden: tell it first.
  if (auto* hints = HintSender(sendHint)) hints->HintRedraw(this, redrawFlags);
  ResetLastVisible();
  // With redraw locked, the hint has gone out and the last visible positions are reset, but
  // nothing is invalidated. Whoever lifts the lock has to redraw.
  if (redrawFlags == 0 || m_pParam == nullptr || m_pParam->m_bLockRedraw) return;
  // After rows or columns were removed the scroll position may lie past the end. It is pulled back
  // with redraw flags 0, since the whole window is invalidated below anyway.
  if (m_nTopRow > GetRowCount()) SetTopRow(GetRowCount(), 0, FALSE);
  if (m_nLeftCol > GetColCount()) SetLeftCol(GetColCount(), 0, FALSE);
  FreeObjectCache();
  if (m_pGridWnd == nullptr || m_pGridWnd->m_hWnd == nullptr || !m_pGridWnd->IsWindowVisible()) return;
  CGXRange frozenPart(0, 0, GetBottomRow(), GetFrozenCols());
  TouchesSpannedCells(frozenPart, TRUE, FALSE, FALSE);
  m_pGridWnd->Invalidate(TRUE);
  UpdateScrollbars();
  // Only flag 2 tries to paint at once; otherwise the invalidated window waits for its next paint
  // message.
  if (redrawFlags & 2) UpdateUnlessKeysWait();
}

// Recalculates on request, draws everything again and reports a data error. FALSE means there was
// nothing to do, a value was still pending, or an error was found.
BOOL CGXGridCore::RecalcAndRedraw(BOOL recalc, CString* errorText, BOOL) {
  CGXData* data = m_pParam ? m_pParam->GetData() : nullptr;
  if (data == nullptr || GetRowCount() == 0 || GetColCount() == 0) return FALSE;
  data->ClearPendingValueMark();
  // Called for its effect on the pending mark, not for its result: the mark is cleared before and
  // read after, and if it is then set, the whole pass is put off.
  IsCellRecalcPending(1, 1);
  if (data->HasPendingValueMark()) return FALSE;
  if (recalc) {
    // Cleared first, so that an error found below comes from this recalculation.
    ResetDataError();
    RunDataRecalc(FALSE);
  }
  const BOOL oldKeep = m_bKeepCurrentCellStyle;
  m_bKeepCurrentCellStyle = TRUE;
  // Paints what was already invalid before the redraw-all flag is set, so that painting is not
  // counted as part of the pass.
  if (m_pGridWnd != nullptr && m_pGridWnd->GetSafeHwnd() != nullptr) m_pGridWnd->UpdateWindow();
  const BOOL oldPass = m_bRedrawAllPass;
  m_bRedrawAllPass = TRUE;
  Redraw(2, FALSE);
  m_bRedrawAllPass = oldPass;
  m_bKeepCurrentCellStyle = oldKeep;
  // No grid of this system belongs to a document: no hint goes out.
  BOOL result = TRUE;
  CString error;
  if (recalc && GetDataErrorText(error)) {
    // A caller that passes a string gets the text and no message box. The error is cleared either
    // way, so it is not reported twice.
    if (errorText != nullptr) {
      *errorText = error;
    } else {
      AfxMessageBox(error, MB_OK);
    }
    ResetDataError();
    result = FALSE;
  }
  // The rows the redraw-all pass drew are up to date now.
  CGXRangeList& drawn = m_pParam->m_RecalcRanges;
  // GetNext moves the position on before the entry is used. The mark is cleared for the top left
  // cell of each entry, and the list is emptied only after the loop.
  for (POSITION pos = drawn.GetHeadPosition(); pos != nullptr;) {
    const CGXRange* range = drawn.GetNext(pos);
    MarkCellRecalc(range->top, range->left, FALSE);
  }
  drawn.DeleteAll();
  return result;
}

// Returns the previous state so that nested callers can put it back rather than unlock outright.
BOOL CGXGridCore::SetLockRedraw(BOOL lock) {
  if (m_pParam == nullptr) return FALSE;
  const BOOL old = m_pParam->m_bLockRedraw;
  m_pParam->m_bLockRedraw = lock;
  return old;
}

CRect CGXGridCore::GetGridRect() {
  CRect r(0, 0, 0, 0);
  if (m_bPrinting)
    r = m_rectPrint;
  else if (m_bExplicitGridRect)
    r = m_rectGrid;
  else if (m_pGridWnd != nullptr && m_pGridWnd->m_hWnd != nullptr)
    m_pGridWnd->GetClientRect(&r);
  // An inverted rectangle, say right 10 and left 40, becomes empty, so callers need not handle
  // negative sizes.
  if (r.right < r.left || r.bottom < r.top) r.SetRectEmpty();
  return r;
}

// --------------------------------------------- styles map, properties, bases

namespace {

// Reads the parameter object without testing it, so callers must have checked m_pParam first.
bool Records(CGXGridCore& grid, int commandMode) {
  return grid.m_pCommandFactory != nullptr && commandMode != CGXGridCore::kNoUndo &&
         grid.GetParam()->m_bUndoEnabled;
}

}  // namespace

BOOL CGXGridCore::ChangeStylesMap(const CGXStylesMap& map, UINT redrawFlags, int commandMode) {
  if (m_pParam == nullptr || Guarded() || m_pParam->GetStylesMap() == nullptr) return FALSE;
  // The command is made while the map still holds the old styles; after the assignment below there
  // would be nothing to go back to. The map object itself stays, so pointers to it remain valid.
  if (Records(*this, commandMode))
    AddCommand(m_pCommandFactory->CreateChangeStylesMapCmd(*m_pParam->GetStylesMap()), commandMode);
  *m_pParam->GetStylesMap() = map;
  SetModifiedFlag(TRUE);
  DelayFloatCells(CGXRange().SetTable());
  UpdateStylesMap(redrawFlags, TRUE);
  return TRUE;
}

void CGXGridCore::UpdateStylesMap(UINT redrawFlags, BOOL sendHint) {
  // The cached base style pointers must be renewed before drawing, since assigning a map may have
  // replaced its entries.
  RefreshBaseStyles();
  Redraw(redrawFlags, FALSE);
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateStylesMap(this, redrawFlags);
}

// Assigns into the existing properties object, so every grid that shares it has the new values;
// the hint tells the other views to redraw.
BOOL CGXGridCore::ChangeProperties(const CGXProperties& properties, UINT redrawFlags, int commandMode) {
  if (m_pParam == nullptr || Guarded() || m_pParam->GetProperties() == nullptr) return FALSE;
  if (Records(*this, commandMode))
    AddCommand(m_pCommandFactory->CreateChangePropertiesCmd(*m_pParam->GetProperties()), commandMode);
  *m_pParam->GetProperties() = properties;
  SetModifiedFlag(TRUE);
  UpdateProperties(redrawFlags, TRUE);
  return TRUE;
}

void CGXGridCore::UpdateProperties(UINT redrawFlags, BOOL sendHint) {
  Redraw(redrawFlags, FALSE);
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateProperties(this, redrawFlags);
}

BOOL CGXGridCore::ChangeBaseStyle(WORD id, const CGXStyle& style, int mode, UINT redrawFlags, int commandMode) {
  if (m_pParam == nullptr || Guarded()) return FALSE;
  CGXStylesMap* map = m_pParam->GetStylesMap();
  CGXStyle* base = nullptr;
  if (map == nullptr || !map->LookupEntry(id, base) || base == nullptr) return FALSE;
  // Base styles set before Initialize has finished are part of the setup and cannot be undone;
  // UpdateBaseStyle likewise does nothing until then.
  if (m_bInitDone && Records(*this, commandMode)) {
    UINT resourceId = 0;
    LPCTSTR name = map->GetStyleEntry(id, resourceId);
    AddCommand(m_pCommandFactory->CreateChangeBaseStyleCmd(id, *base, name), commandMode);
  }
  base->ChangeStyle(style, mode);
  SetModifiedFlag(TRUE);
  // A base style can alter any cell that refers to it, so floating cells are worked out again for
  // the whole table.
  DelayFloatCells(CGXRange().SetTable());
  UpdateBaseStyle(id, redrawFlags, TRUE);
  return TRUE;
}

void CGXGridCore::UpdateBaseStyle(WORD id, UINT redrawFlags, BOOL sendHint) {
  if (!m_bInitDone) return;
  RefreshBaseStyles();
  Redraw(redrawFlags, FALSE);
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateBaseStyle(this, id, redrawFlags);
}

BOOL CGXGridCore::ChangeStandardStyle(const CGXStyle& style, int mode, UINT redrawFlags, int commandMode) {
  CGXStylesMap* map = m_pParam ? m_pParam->GetStylesMap() : nullptr;
  return map != nullptr && ChangeBaseStyle(map->m_wStyleStandard, style, mode, redrawFlags, commandMode);
}

BOOL CGXGridCore::ChangeColHeaderStyle(const CGXStyle& style, int mode, UINT redrawFlags, int commandMode) {
  CGXStylesMap* map = m_pParam ? m_pParam->GetStylesMap() : nullptr;
  return map != nullptr && ChangeBaseStyle(map->m_wStyleColHeader, style, mode, redrawFlags, commandMode);
}

void CGXGridCore::DrawGridLine(CDC* dc, int x, int y, int width, int height, int type, ROWCOL, UINT flags) {
  const CRect r(x, y, x + width, y + height);
  CGXProperties* props = m_pParam ? m_pParam->GetProperties() : nullptr;
  const BOOL blackWhite = PrintsBlackWhite();
  // Black and white printing, or missing properties, turns every colour of the line black.
  auto colour = [props, blackWhite](int index) {
    return props != nullptr && !blackWhite ? props->GetColor(index) : RGB(0, 0, 0);
  };
  // The first of the flags 8, 2, 1, 4 that is set decides.
  if ((flags & 8) || ((flags & 4) && !(flags & (2 | 1)))) {
    // Inverting needs no colour, and drawing the same line a second time removes it.
    dc->InvertRect(&r);
    return;
  }
  if (flags & 2) {
    // The line is filled in colour 0 first and the dots are drawn over it in colour 3. Type 1 runs
    // downwards, any other type across.
    GXFillRect(dc, x, y, width, height, colour(0));
    CPen pen(PS_DOT, 1, colour(3));
    CPen* old = dc->SelectObject(&pen);
    const int oldMode = dc->SetBkMode(OPAQUE);
    dc->MoveTo(x, y);
    if (type == 1) {
      dc->LineTo(x, y + height);
    } else {
      dc->LineTo(x + width, y);
    }
    dc->SetBkMode(oldMode);
    // The pen has to leave the device context before it is destroyed at the end of this block,
    // because GDI does not delete a selected object.
    dc->SelectObject(old);
    return;
  }
  GXFillRect(dc, x, y, width, height, colour((flags & 1) ? 2 : 0));
}

void CGXGridCore::OnCanceledEditing(ROWCOL, ROWCOL) {}
void CGXGridCore::OnMovedCurrentCell(ROWCOL, ROWCOL) {}
void CGXGridCore::OnCellButtonClicked(ROWCOL, ROWCOL) {}
void CGXGridCore::OnBeforeReach(ROWCOL, ROWCOL) {}
void CGXGridCore::OnPrepareDC(CDC*) {}
