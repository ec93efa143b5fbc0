/*
 * Keeps a grid's cell contents in a formula engine sheet, while header cells (row 0 or column 0)
 * stay in the plain data object. Typed text is sorted into number, formula, date or text on its
 * way in, and goes out again as display text or edit text. Grid columns count from 1 and engine
 * columns from 0, so ranges are converted at this border. Structural changes run in the engine
 * first and in the base class after. Cells the engine replaces collect in the sheet's savedCells
 * list, which each operation must move into an undo object before the next one starts.
 */
#include "grid/formula/GXFormulaSheet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "grid/core/GXAppData.h"
#include "grid/core/GXDrawing.h"
#include "grid/core/GXGridCore.h"
#include "grid/core/GXGridParam.h"
#include "grid/core/GXStyle.h"
#include "grid/core/GXStylesMap.h"
#include "grid/formula/GXCodeToText.h"
#include "grid/formula/GXErrorText.h"
#include "grid/formula/GXEvaluator.h"
#include "grid/formula/GXNames.h"
#include "grid/formula/GXParser.h"
#include "grid/formula/GXRangeOps.h"
#include "grid/formula/GXRecalc.h"
#include "platform/base/CTime.h"

IMPLEMENT_DYNAMIC(CGXUndoEngineCellsInfo, CObject)
IMPLEMENT_SERIAL(CGXFormulaSheet, CGXData, 0)

CRuntimeClass* GXRegisterFormulaSheetClass() { return RUNTIME_CLASS(CGXFormulaSheet); }

// Owns both cell lists and the saved name. Whoever takes cells or the name out must clear the
// pointer here, as ReinsertCells and SetRangeName do, or they would be freed twice.
CGXUndoEngineCellsInfo::~CGXUndoEngineCellsInfo() {
  GXFreeCellList(first);
  GXFreeCellList(second);
  // A name record the sheet no longer knows; its formulas' copies died above.
  delete savedName;
}

namespace {

// Date and time formats of the value formatter.
bool IsDateFormat(UINT format, bool withTime13) {
  return format == 8 || format == 9 || format == 10 || format == 11 || format == 18 || (withTime13 && format == 13);
}

// Prepends a list of unlinked cells to another.
void PrependList(GX_CELL*& list, GX_CELL* front) {
  // Walks the front list to its tail, so the cost grows with the new batch, not with what is
  // already stored. The two lists must not share cells, or the result would be a ring. Because
  // newer batches land in front, ReinsertCells reaches the older ones later, and the older state
  // of a cell wins.
  if (!front) return;
  GX_CELL* last = front;
  while (last->next) last = last->next;
  last->next = list;
  list = front;
}

// A whole-text number when no value formatter is installed.
bool PlainNumber(const char* text, double& value) {
  char* end = nullptr;
  // The value is written even when the text is refused, so callers must look at the result first.
  // "12  " is accepted as 12, while "12:30" stops at the colon and is refused, which leaves it for
  // the date parser in StoreInput. "1e999" overflows to infinity and is refused too.
  value = strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ') ++end;
  return *end == '\0' && std::isfinite(value);
}

std::string FormatNumber(double value) {
  char buffer[64];
  // Fourteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3. Longer numbers
  // lose their tail: 1234567890123456 becomes 1.2345678901235e+15.
  snprintf(buffer, sizeof buffer, "%.14g", value);
  return buffer;
}

}  // namespace

CGXFormulaSheet::CGXFormulaSheet() : sheet_(GXSheetCreate()) { GXSheetGet(sheet_)->owner = this; }

// The pending undo object goes first, because its cells may lie in pools that belong to this
// sheet.
CGXFormulaSheet::~CGXFormulaSheet() {
  delete pendingUndo_;
  pendingUndo_ = nullptr;
  GXSheetDestroy(sheet_);
}

GX_CELL* CGXFormulaSheet::FindCell(ROWCOL row, ROWCOL col) const {
  if (!InRange(row, col)) return nullptr;
  return GXCellFind(sheet_, EngineRow(row), EngineCol(col));
}

// Rows, columns and whole-table ranges are first widened to the current grid size, taken as at
// least 1 by 1 so that an empty grid still gives a valid range. Rows keep their number and columns
// drop by one: rows 2 to 4, columns 3 to 5 become engine rows 2 to 4, columns 2 to 4.
GX_REF CGXFormulaSheet::EngineRange(const CGXRange& range) const {
  CGXRange r = range;
  ROWCOL rows = std::max<ROWCOL>(GetRowCount(), 1), cols = std::max<ROWCOL>(GetColCount(), 1);
  if (!r.IsCells()) r.ExpandToCells(1, 1, rows, cols);
  GX_REF ref;
  auto row = [](ROWCOL v) { return static_cast<int>(std::min<ROWCOL>(std::max<ROWCOL>(v, 1), kGXMaxRow)); };
  // Column 0 is caught before the subtraction, since ROWCOL is unsigned and 0 - 1 would wrap to a
  // huge number and be clamped to the last column.
  auto col = [](ROWCOL v) { return static_cast<int>(std::min<ROWCOL>(v < 1 ? 0 : v - 1, kGXMaxCol)); };
  GXRefMake(ref, row(r.top), col(r.left), row(r.bottom), col(r.right), 0);
  return ref;
}

// Formula values are computed on demand: a stale formula cell is brought up to date just before
// its value is read. Constants and the temporary cell of EvalCode have another kind and pass
// through untouched.
void CGXFormulaSheet::UpdateIfStale(GX_CELL* cell) const {
  if (cell && cell->Kind() == GX_KIND_FORMULA && !(cell->flags & kGXUpToDate)) GXCellUpdate(sheet_, cell);
}

void CGXFormulaSheet::DeleteContents() {
  CGXData::DeleteContents();
  EmptySheet();
}

void CGXFormulaSheet::EmptySheet() { GXSheetEmpty(sheet_); }

// A grid showing formulas copies and cuts its cells directly (so that the
// formulas move with them) and edits the stored formula, not its value.
void CGXFormulaSheet::InitParam(CObject* param) {
  CGXData::InitParam(param);
  if (auto* gridParam = dynamic_cast<CGXGridParam*>(param)) {
    gridParam->m_bDirectCopy = TRUE;
    gridParam->m_bDeferredCut = TRUE;
    gridParam->m_bDirectPaste = TRUE;
    gridParam->m_wEditOptions = 1;
  }
}

// Created on first need and then shared by the operations that follow, until TakeUndoInfo hands it
// over.
CGXUndoEngineCellsInfo& CGXFormulaSheet::PendingInfo() {
  if (!pendingUndo_) pendingUndo_ = new CGXUndoEngineCellsInfo;
  return *pendingUndo_;
}

// Moves the cells saved by the engine into the pending undo object. Without a recalculation they
// go to its first list; with one, to its second, together with whatever was saved before the call
// and not yet collected. An operation that must keep the two apart therefore calls this twice,
// first without and then with a recalculation.
void CGXFormulaSheet::FinishOperation(BOOL keepUndo, BOOL withRecalc) {
  GX_SHEET* s = GXSheetGet(sheet_);
  if (withRecalc) {
    // Both switches are set for the recalculation alone and put back afterwards, so that a
    // caller's own settings survive.
    int recording = s->undoRecording, computeNow = s->computeNow;
    s->undoRecording = recordUndo_ ? 1 : 0;
    s->computeNow = 1;
    GXRecalc(sheet_);
    s->undoRecording = recording;
    s->computeNow = computeNow;
  }
  if (s->savedCells) {
    CGXUndoEngineCellsInfo& info = PendingInfo();
    PrependList(withRecalc ? info.second : info.first, s->savedCells);
    info.range = s->undoRange;
    // The clear flag makes ApplyUndoInfo empty the range before it puts cells back. It is set only
    // when the caller passes 1 and the engine asked for it.
    info.clear = keepUndo == 1 && s->undoClear;
    s->savedCells = nullptr;
    s->undoClear = 0;
  }
}

// Reads the code and position from the engine's global error state, so it has to run right after
// the failed compile, before other engine work can overwrite them.
void CGXFormulaSheet::CompileErrorMessage(ROWCOL row, ROWCOL col) {
  GX_SHEET* s = GXSheetGet(sheet_);
  GX_ENGINE_STATE* e = GXEngineState();
  std::string error = std::string("ERROR: ") + GXErrorText(e->errorCode) + " (Pos " + std::to_string(e->errorPos) + ")";
  s->messageArmed = 1;  // a compile error is reported even when nobody armed the slot
  GXSheetMessage(sheet_, EngineRow(row), EngineCol(col), error);
}

BOOL CGXFormulaSheet::StoreFormula(ROWCOL row, ROWCOL col, LPCTSTR text) {
  if (!InRange(row, col) || !text || text[0] != '=') return FALSE;
  int r = EngineRow(row), c = EngineCol(col);
  if (!GXCellSetFormula(sheet_, r, c, text)) {
    CompileErrorMessage(row, col);
    return FALSE;
  }
  GX_SHEET* s = GXSheetGet(sheet_);
  int recording = s->undoRecording;
  s->undoRecording = recordUndo_ ? 1 : 0;
  // The cell is looked up again because storing the formula may have created it. Only a cell of
  // the plain formula kind is evaluated here.
  GX_CELL* cell = GXCellFind(sheet_, r, c);
  if (cell && cell->Kind() == GX_KIND_FORMULA) {
    GXDeferScope defer(sheet_);
    GXCellEvaluate(sheet_, cell);
  }
  FinishOperation(1, 0);
  s->undoRecording = recording;
  return TRUE;
}

BOOL CGXFormulaSheet::StoreText(ROWCOL row, ROWCOL col, LPCTSTR text) {
  if (!InRange(row, col)) return FALSE;
  int r = EngineRow(row), c = EngineCol(col);
  if (!GXCellSetText(sheet_, r, c, text ? text : "")) return FALSE;
  // An empty text is stored first, so that the cell exists, and then its value is cleared.
  if (!text || !*text) GXCellStoreValue(GXCellFind(sheet_, r, c), GX_VALUE{});
  return TRUE;
}

BOOL CGXFormulaSheet::StoreNumber(ROWCOL row, ROWCOL col, double value) {
  if (!InRange(row, col)) return FALSE;
  return GXCellSetNumber(sheet_, EngineRow(row), EngineCol(col), value);
}

BOOL CGXFormulaSheet::StoreFormat(ROWCOL row, ROWCOL col, UINT format, UINT places) {
  if (!InRange(row, col)) return FALSE;
  GX_CELL* cell = FindCell(row, col);
  if (!cell) {
    // An empty text, so that formulas read the cell as text, not as blank.
    if (!GXCellSetText(sheet_, EngineRow(row), EngineCol(col), "")) return FALSE;
    cell = FindCell(row, col);
  }
  CGXStyle scratch;
  scratch.SetFormat(format);
  scratch.SetPlaces(places);
  // The new format replaces the cell's old one (a number typed over a date
  // is shown as a number again).
  if (cell->style)
    cell->style->ChangeStyle(scratch, 0);
  else
    cell->style = scratch.Clone();
  return TRUE;
}

// A result of 0 means that the cell has no format of its own; places is then left as the caller
// set it.
UINT CGXFormulaSheet::FetchFormat(ROWCOL row, ROWCOL col, UINT& places) {
  GX_CELL* cell = FindCell(row, col);
  if (!cell || !cell->style || !cell->style->GetIncludeFormat()) return 0;
  places = cell->style->GetIncludePlaces() ? cell->style->GetPlaces() : 0;
  return cell->style->GetFormat();
}

// Tries the readings in a fixed order: number, #N/A, quoted text, formula, date, plain text. A
// formula that does not compile is refused and does not fall back to text. A leading apostrophe is
// dropped and the rest kept as text, which is the counterpart of the apostrophe EditTextOf adds.
BOOL CGXFormulaSheet::StoreInput(ROWCOL row, ROWCOL col, LPCTSTR text) {
  if (!text || !*text) return StoreText(row, col, "");
  // A cell keeps no longer text than this: typed text beyond it is refused,
  // with the reason, rather than cut without a word.
  auto storeTyped = [&](LPCTSTR typed) {
    if (std::strlen(typed) <= kGXMaxText) return StoreText(row, col, typed);
    if (!InRange(row, col)) return FALSE;
    GXSheetGet(sheet_)->messageArmed = 1;
    GXSheetMessage(sheet_, EngineRow(row), EngineCol(col), std::string("ERROR: ") + GXErrorText(150));
    return FALSE;
  };
  UINT places = 0;
  // Read before anything is stored, because the choice of a new format below depends on what the
  // cell had when the user typed.
  UINT format = FetchFormat(row, col, places);
  double number = 0;
  CGXDrawingAndFormatting* formatter = GXGetDrawingAndFormatting();
  bool parsed = GXGetAppData()->m_pNumberFormattingImp ? formatter->ParseValue(text, number, FALSE, FALSE) != 0
                                                         : PlainNumber(text, number);
  if (parsed) {
    BOOL ok = StoreNumber(row, col, number);
    // A plain number typed over a date or time cell would otherwise be shown as a date, so the
    // format is changed as well.
    if (ok && IsDateFormat(format, true)) StoreFormat(row, col, 3, 15);
    return ok;
  }
  if (strcasecmp(text, "#N/A") == 0) return StoreFormula(row, col, "=NA()");
  if (text[0] == '\'') return storeTyped(text + 1);
  if (text[0] == '=') return StoreFormula(row, col, text);
  COleDateTime date;
  if (date.ParseDateTime(text) && date.GetStatus() == COleDateTime::valid) {
    double serial = static_cast<DATE>(date);
    BOOL ok = StoreNumber(row, col, serial);
    if (ok && !IsDateFormat(format, false)) {
      double whole = std::floor(serial);
      // The serial number holds days before the point and time after it. 36526 is a whole day and
      // gets format 11; 0.25 has no day part and gets 13; 36526.5 has both and gets 18. A cell
      // that already has one of the date formats keeps it, but 13 does not count as one here.
      UINT dateFormat = serial == whole ? 11 : (whole == 0 ? 13 : 18);
      StoreFormat(row, col, dateFormat, 0);
    }
    return ok;
  }
  return storeTyped(text);
}

// The number is handed back through value. A missing cell, a text or an error reads as 0.
BOOL CGXFormulaSheet::FetchNumber(ROWCOL row, ROWCOL col, double& value) {
  GX_CELL* cell = FindCell(row, col);
  UpdateIfStale(cell);
  value = cell && cell->ValueKind() == GX_VALUE_NUMBER ? cell->value.number : 0;
  return FALSE;
}

void CGXFormulaSheet::FetchDisplayText(ROWCOL row, ROWCOL col, CString& text) { DisplayTextOf(FindCell(row, col), text); }

void CGXFormulaSheet::FetchEditText(ROWCOL row, ROWCOL col, CString& text) { EditTextOf(FindCell(row, col), text); }

void CGXFormulaSheet::DisplayTextOf(GX_CELL* cell, CString& text) const {
  text = "";
  if (!cell) return;
  UpdateIfStale(cell);
  // A circular cell shows its cycle only while iteration is off; with an iteration count set, the
  // computed value is shown instead.
  if ((cell->flags & kGXCircular) && GXSheetGetIterationCount(sheet_) == 0) {
    text = "Cycle!";
    return;
  }
  switch (cell->ValueKind()) {
    case GX_VALUE_NONE: break;
    case GX_VALUE_NA: text = "#N/A"; break;
    case GX_VALUE_ERROR: text = "Error!"; break;
    case GX_VALUE_NUMBER: text = FormatNumber(cell->value.number).c_str(); break;
    case GX_VALUE_LONG_TEXT:
    case GX_VALUE_SHORT_TEXT: text = cell->Text().c_str(); break;
    default: text = "Value?"; break;
  }
}

// Gives text that StoreInput can take back: a formula as its source, a text with a leading
// apostrophe. Without it, the text 12 would return as the number 12. No stale check is needed,
// since a formula's value is not shown here.
void CGXFormulaSheet::EditTextOf(GX_CELL* cell, CString& text) const {
  text = "";
  if (!cell) return;
  if (cell->IsFormula()) {
    text = GXCodeToText(sheet_, cell->code).c_str();
    return;
  }
  switch (cell->ValueKind()) {
    case GX_VALUE_NONE: break;
    case GX_VALUE_NA: text = "#N/A"; break;
    case GX_VALUE_ERROR: text = "Error!"; break;
    case GX_VALUE_NUMBER:
      if (cell->style && cell->style->GetIncludeFormat() && IsDateFormat(cell->style->GetFormat(), true)) {
        std::string value = FormatNumber(cell->value.number);
        CString out;
        GXGetDrawingAndFormatting()->FormatValue(out, *cell->style, value.c_str(), 1, cell->style->GetFormat(),
                                                 cell->style->GetIncludePlaces() ? cell->style->GetPlaces() : 0);
        text = out;
      } else {
        text = FormatNumber(cell->value.number).c_str();
      }
      break;
    case GX_VALUE_LONG_TEXT:
    case GX_VALUE_SHORT_TEXT: text = ("'" + cell->Text()).c_str(); break;
    default: text = "Value?"; break;
  }
}

BOOL CGXFormulaSheet::CompileText(LPCTSTR text, GX_CODE* code) { return GXCompile(sheet_, text, code); }

BOOL CGXFormulaSheet::EvalCode(CString& text, const GX_CODE* code) {
  if (!code) return FALSE;
  // A temporary, unlinked cell at row 0, column 0.
  GX_CELL* cell = GXPoolAlloc(GXSheetGet(sheet_)->values);
  cell->SetKind(GX_KIND_CONST_FORMULA);
  cell->code = GXCodeCopy(code);
  GXCellEvaluate(sheet_, cell);
  DisplayTextOf(cell, text);
  BOOL ok = cell->ValueKind() != GX_VALUE_ERROR;
  GXCellFree(cell);
  return ok;
}

BOOL CGXFormulaSheet::EvalText(CString& text, LPCTSTR formula) {
  ResetMessage();
  GX_CODE code;
  if (!GXCompile(sheet_, formula, &code)) {
    GetMessageText(text);
    return FALSE;
  }
  return EvalCode(text, &code);
}

// Looks the style up by its resource id and registers a red one when it is absent. Without a grid
// or styles map it falls back on the last known id.
WORD CGXFormulaSheet::ConstraintStyleId() {
  CGXGridCore* grid = GXLookupAppEntry(this);
  CGXStylesMap* map = grid && grid->GetParam() ? grid->GetParam()->m_pStylesMap : nullptr;
  if (!map) return constraintStyleId_;
  WORD id = map->FindIdByResourceId(kGXConstraintViolationStyle);
  if (!id) {
    CGXStyle style;
    style.SetInterior(RGB(255, 0, 0));
    id = map->RegisterStyle(kGXConstraintViolationStyle, style, FALSE);
  }
  constraintStyleId_ = id;
  return id;
}

void CGXFormulaSheet::SetCheckConstraints(BOOL on) {
  CGXGridCore* grid = GXLookupAppEntry(this);
  CGXStylesMap* map = grid && grid->GetParam() ? grid->GetParam()->m_pStylesMap : nullptr;
  if (map) {
    CGXStyle style;
    style.SetInterior(RGB(255, 0, 0));
    constraintStyleId_ = map->RegisterStyle(kGXConstraintViolationStyle, style, FALSE);
  }
  GXSheetSetCheckConstraints(sheet_, on ? 1 : 0);
}

// Splits the style in two: the value goes to the engine, the remaining attributes to the cell's
// own style object. A null style or mode 4 removes the cell, as does an empty style in mode 2.
// Mode 3 takes away what the style includes. In the other cases the value is stored before the
// attributes, because storing it may create the cell.
BOOL CGXFormulaSheet::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, int mode, int kind) {
  if (row == 0 || col == 0 || kind < 0) return CGXData::StoreStyleRowCol(row, col, style, mode, kind);
  if (!InRange(row, col)) return FALSE;
  int r = EngineRow(row), c = EngineCol(col);
  GX_CELL* cell = GXCellFind(sheet_, r, c);
  if (!style || mode == 4) {
    GXCellRemove(sheet_, cell);
    return TRUE;
  }
  CGXStyle rest(*style);
  rest.SetIncludeValue(FALSE);
  bool valueOnly = !rest.HasAnyInclude();
  // An empty style in mode 2 replaces everything with nothing, so the cell itself goes.
  if (mode == 2 && !style->HasAnyInclude()) {
    GXCellRemove(sheet_, cell);
    return TRUE;
  }
  if (mode == 3) {
    if (!cell) return TRUE;
    if (style->GetIncludeValue()) {
      GXCellStoreValue(cell, GX_VALUE{});
      // With neither a value nor a style left, the cell has no reason to exist.
      if (!cell->style) {
        GXCellRemove(sheet_, cell);
        return TRUE;
      }
    }
    if (cell->style) cell->style->ChangeStyle(rest, 3);
    return TRUE;
  }
  if (style->GetIncludeValue()) {
    const CString& value = style->GetValue();
    // Value type 1 is converted directly. Otherwise kind 1 treats the value as typed input, so
    // "12" becomes a number, while other kinds store the same "12" as text.
    if (style->GetValueType() == 1)
      StoreNumber(row, col, strtod(value, nullptr));
    else if (!value.IsEmpty() && kind == 1)
      StoreInput(row, col, value);
    else
      StoreText(row, col, value);
  }
  cell = GXCellFind(sheet_, r, c);
  // Mode 2 replaces the whole cell, so a style that brings only a value must also drop the old
  // attributes.
  if (mode == 2 && valueOnly && cell) {
    delete cell->style;
    cell->style = nullptr;
  }
  if (!valueOnly) {
    if (!cell) {
      if (!GXCellSetText(sheet_, r, c, "")) return FALSE;
      cell = GXCellFind(sheet_, r, c);
      // A cell made just to carry attributes gets its empty text cleared again, unlike in
      // StoreFormat, where the text is kept.
      GXCellStoreValue(cell, GX_VALUE{});
    }
    if (cell->style)
      cell->style->ChangeStyle(rest, mode);
    else
      cell->style = rest.Clone();
  }
  return TRUE;
}

BOOL CGXFormulaSheet::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style, int mode, int kind) const {
  if (row == 0 || col == 0 || kind < 0) return CGXData::GetStyleRowCol(row, col, style, mode, kind);
  GX_CELL* cell = FindCell(row, col);
  if (!cell) return FALSE;
  if (cell->style) style.ChangeStyle(*cell->style, mode);
  CString text;
  if (kind == 1) {
    EditTextOf(cell, text);
    style.SetValue(text);
    style.SetValueType(2);
  } else {
    DisplayTextOf(cell, text);
    style.SetValue(text);
    int vk = cell->ValueKind();
    // Errors and kinds from 6 upwards give type 3, numbers type 1, and the rest, texts and #N/A
    // among them, type 0.
    style.SetValueType(vk == GX_VALUE_ERROR || vk >= 6 ? 3 : vk == GX_VALUE_NUMBER ? 1 : 0);
  }
  // The violation style is laid over the cell's own attributes. The cell is also marked changed,
  // so IsCellStale reports it.
  if (GetCheckConstraints() && (cell->flags & kGXViolated)) {
    auto* self = const_cast<CGXFormulaSheet*>(this);
    WORD id = self->ConstraintStyleId();
    CGXGridCore* grid = GXLookupAppEntry(this);
    const CGXStyle* violation = nullptr;
    if (id && grid && grid->GetParam() && grid->GetParam()->m_pStylesMap &&
        grid->GetParam()->m_pStylesMap->LookupEntry(id, violation) && violation)
      style.ChangeStyle(*violation, 1);
    cell->flags |= kGXChanged;
  }
  return TRUE;
}

BOOL CGXFormulaSheet::StoreInsertRows(ROWCOL row, ROWCOL count) {
  GX_SHEET* s = GXSheetGet(sheet_);
  int recording = s->undoRecording;
  s->undoRecording = recordUndo_ ? 1 : 0;
  // The count is clamped while still unsigned, since a very large one would not fit an int.
  GXInsertRows(sheet_, EngineRow(row), static_cast<int>(std::min<ROWCOL>(count, kGXMaxRow)));
  s->undoRecording = recording;
  FinishOperation(0, 1);
  return CGXData::StoreInsertRows(row, count);
}

BOOL CGXFormulaSheet::StoreInsertCols(ROWCOL col, ROWCOL count) {
  GX_SHEET* s = GXSheetGet(sheet_);
  int recording = s->undoRecording;
  s->undoRecording = recordUndo_ ? 1 : 0;
  // Engine columns run from 0 to kGXMaxCol, so there are kGXMaxCol + 1 of them, one more than the
  // last index.
  GXInsertCols(sheet_, EngineCol(col), static_cast<int>(std::min<ROWCOL>(count, kGXMaxCol + 1)));
  s->undoRecording = recording;
  FinishOperation(0, 1);
  return CGXData::StoreInsertCols(col, count);
}

BOOL CGXFormulaSheet::StoreRemoveRows(ROWCOL from, ROWCOL to) {
  if (to >= from) {
    GX_SHEET* s = GXSheetGet(sheet_);
    int recording = s->undoRecording;
    s->undoRecording = recordUndo_ ? 1 : 0;
    // Both ends are included: removing rows 3 to 5 passes a count of 3. A reversed range skips the
    // engine.
    GXRemoveRows(sheet_, EngineRow(from), static_cast<int>(std::min<ROWCOL>(to - from + 1, kGXMaxRow)));
    s->undoRecording = recording;
    // Two calls keep the removed cells in the first undo list and the cells changed by the
    // recalculation in the second.
    FinishOperation(0, 0);
    FinishOperation(0, 1);
  }
  return CGXData::StoreRemoveRows(from, to);
}

BOOL CGXFormulaSheet::StoreRemoveCols(ROWCOL from, ROWCOL to) {
  if (to >= from) {
    GX_SHEET* s = GXSheetGet(sheet_);
    int recording = s->undoRecording;
    s->undoRecording = recordUndo_ ? 1 : 0;
    GXRemoveCols(sheet_, EngineCol(from), static_cast<int>(std::min<ROWCOL>(to - from + 1, kGXMaxCol + 1)));
    s->undoRecording = recording;
    FinishOperation(0, 0);
    FinishOperation(0, 1);
  }
  return CGXData::StoreRemoveCols(from, to);
}

BOOL CGXFormulaSheet::StoreMoveRows(ROWCOL from, ROWCOL to, ROWCOL dest) {
  if (to >= from && to <= static_cast<ROWCOL>(kGXMaxRow) && dest <= static_cast<ROWCOL>(kGXMaxRow)) {
    GXMoveRowsCols(sheet_, true, EngineRow(from), EngineRow(to), EngineRow(dest));
    FinishOperation(1, 0);
    FinishOperation(0, 1);
  }
  return CGXData::StoreMoveRows(from, to, dest);
}

BOOL CGXFormulaSheet::StoreMoveCols(ROWCOL from, ROWCOL to, ROWCOL dest) {
  if (to >= from && to <= static_cast<ROWCOL>(kGXMaxCol + 1) && dest <= static_cast<ROWCOL>(kGXMaxCol + 1)) {
    GXMoveRowsCols(sheet_, false, EngineCol(from), EngineCol(to), EngineCol(dest));
    FinishOperation(1, 0);
    FinishOperation(0, 1);
  }
  return CGXData::StoreMoveCols(from, to, dest);
}

BOOL CGXFormulaSheet::StoreCopyCells(const CGXRange& range, ROWCOL destRow, ROWCOL destCol) {
  GX_REF source = EngineRange(range);
  GX_SHEET* s = GXSheetGet(sheet_);
  int recording = s->undoRecording;
  s->undoRecording = recordUndo_ ? 1 : 0;
  int row = EngineRow(std::min<ROWCOL>(destRow, kGXMaxRow)), col = EngineCol(std::min<ROWCOL>(destCol, kGXMaxCol + 1));
  GXCopyCells(sheet_, source, row, col, 1);
  s->undoRecording = recording;
  // The destination must be announced before FinishOperation recalculates, so that formulas
  // reading the overwritten cells are computed again.
  GXAddChangedRange(sheet_, GXDestRange(source, row, col));
  FinishOperation(1, 1);
  return TRUE;
}

// Takes over every cell of the list and leaves the list empty. A cell already at the same position
// is removed first, so when a list holds a position twice, the later entry stays.
void CGXFormulaSheet::ReinsertCells(GX_CELL*& list) {
  GX_SHEET* s = GXSheetGet(sheet_);
  while (GX_CELL* cell = list) {
    list = cell->next;
    cell->next = nullptr;
    GX_CELL_POOL& pool = GXPoolForKind(s, cell->Kind());
    if (cell->block->pool != &pool) {
      // Saved before the sheet was emptied: bring it into this sheet's pool.
      GX_CELL* copy = GXCellCopy(pool, cell);
      // Detached so that freeing the old cell leaves the style alone.
      cell->style = nullptr;
      GXCellFree(cell);
      cell = copy;
    }
    GXCellRemove(sheet_, GXCellFind(sheet_, cell->row, cell->col));
    cell->flags |= kGXChanged;
    GXCellLink(sheet_, cell);
    // Formulas that read the restored cell must be computed again.
    GX_REF at;
    GXRefMake(at, cell->row, cell->col, cell->row, cell->col, 0);
    GXAddChangedRange(sheet_, at);
  }
}

// Does a move and, with the undo object of an earlier one, also its reversal. The second list
// holds cells saved by the recalculation after that move, so it goes back before the cells travel;
// the first holds cells the move overwrote, so it goes back once their places are free. When
// recording, both lists are filled again for the next reversal, and an undo object is created if
// the caller brought none.
BOOL CGXFormulaSheet::StoreMoveCells(const CGXRange& range, ROWCOL destRow, ROWCOL destCol, CObject*& undo,
                                     BOOL record, int commandMode) {
  auto* info = dynamic_cast<CGXUndoEngineCellsInfo*>(undo);
  GX_SHEET* s = GXSheetGet(sheet_);
  GX_REF source = EngineRange(range);
  int row = EngineRow(std::min<ROWCOL>(destRow, kGXMaxRow)), col = EngineCol(std::min<ROWCOL>(destCol, kGXMaxCol + 1));
  GXDeferScope defer(sheet_);
  s->undoRecording = record ? 1 : 0;
  if (info) ReinsertCells(info->second);
  GXMoveCells(sheet_, source, row, col);
  if (info) ReinsertCells(info->first);
  // The cells the move overwrote go into the caller's info, so that moving
  // back with it puts them back.
  auto infoToFill = [&]() -> CGXUndoEngineCellsInfo& {
    if (info == nullptr) {
      info = new CGXUndoEngineCellsInfo;
      undo = info;
    }
    return *info;
  };
  // Collected before the recalculation, which uses the same savedCells list; otherwise overwritten
  // and recalculated cells could not be told apart.
  GX_CELL* moved = s->savedCells;
  s->savedCells = nullptr;
  if (record) PrependList(infoToFill().first, moved);
  else GXFreeCellList(moved);
  s->undoRecording = record && (commandMode == 0 || commandMode == 3) ? 1 : 0;
  GXAddChangedRange(sheet_, GXDestRange(source, row, col));
  int computeNow = s->computeNow;
  s->computeNow = 1;
  GXRecalc(sheet_);
  s->computeNow = computeNow;
  GX_CELL* recalculated = s->savedCells;
  s->savedCells = nullptr;
  if (record && recalculated) PrependList(infoToFill().second, recalculated);
  else GXFreeCellList(recalculated);
  s->undoRecording = 0;
  return TRUE;
}

// For whole rows or the whole table the column limits are switched off; for a block of cells only
// the columns within it are permuted.
void CGXFormulaSheet::MoveDataRowsInOrder(const CGXRange& range, const std::vector<int>& order) {
  GX_REF r = EngineRange(range);
  bool whole = range.IsRows() || range.IsTable();
  GXPermute(sheet_, true, r.Row1(), r.Row2(), !whole, r.Col1(), r.Col2(), order);
}

void CGXFormulaSheet::MoveDataColsInOrder(const CGXRange& range, const std::vector<int>& order) {
  GX_REF r = EngineRange(range);
  bool whole = range.IsCols() || range.IsTable();
  GXPermute(sheet_, false, r.Col1(), r.Col2(), !whole, r.Row1(), r.Row2(), order);
}

// The engine's cells are permuted first (their formulas' references follow
// the rule of range permutations); then the plain data object's styles.
BOOL CGXFormulaSheet::StoreMoveDataRows(const CGXRange& range, const CDWordArray& order) {
  std::vector<int> offsets(static_cast<std::size_t>(order.GetSize()));
  for (int i = 0; i < order.GetSize(); ++i) offsets[static_cast<std::size_t>(i)] = static_cast<int>(order[i]);
  MoveDataRowsInOrder(range, offsets);
  return CGXData::StoreMoveDataRows(range, order);
}

BOOL CGXFormulaSheet::StoreMoveDataCols(const CGXRange& range, const CDWordArray& order) {
  std::vector<int> offsets(static_cast<std::size_t>(order.GetSize()));
  for (int i = 0; i < order.GetSize(); ++i) offsets[static_cast<std::size_t>(i)] = static_cast<int>(order[i]);
  MoveDataColsInOrder(range, offsets);
  return CGXData::StoreMoveDataCols(range, order);
}

BOOL CGXFormulaSheet::IsCellStale(ROWCOL row, ROWCOL col) {
  GX_CELL* cell = FindCell(row, col);
  if (!cell) return FALSE;
  if (cell->flags & kGXChanged) return TRUE;
  return cell->Kind() == GX_KIND_FORMULA && !(cell->flags & kGXUpToDate);
}

BOOL CGXFormulaSheet::SetCellChanged(ROWCOL row, ROWCOL col, BOOL set) {
  GX_CELL* cell = FindCell(row, col);
  if (!cell) return FALSE;
  if (set)
    cell->flags |= kGXChanged;
  else
    cell->flags &= ~kGXChanged;
  return TRUE;
}

void CGXFormulaSheet::AddChangedRange(const CGXRange& range) { GXAddChangedRange(sheet_, EngineRange(range)); }

void CGXFormulaSheet::Recalculate(BOOL forced) {
  GXDeferScope defer(sheet_);
  if (forced)
    GXRecalcForced(sheet_);
  else
    GXRecalc(sheet_);
}

// Armed means that no message has arrived yet. Writing one disarms the slot, so the first message
// after a reset is kept and later ones are dropped, except where the writer arms the slot itself.
void CGXFormulaSheet::ResetMessage() { GXSheetGet(sheet_)->messageArmed = 1; }

BOOL CGXFormulaSheet::GetMessageText(CString& text) {
  GX_SHEET* s = GXSheetGet(sheet_);
  if (s->messageArmed) return FALSE;
  text = s->message.c_str();
  return TRUE;
}

// Ownership passes to the caller, and the next operation starts a fresh object. The result is null
// when nothing was saved.
CGXUndoEngineCellsInfo* CGXFormulaSheet::TakeUndoInfo() {
  CGXUndoEngineCellsInfo* info = pendingUndo_;
  pendingUndo_ = nullptr;
  return info;
}

BOOL CGXFormulaSheet::SetUndoRecording(BOOL record) {
  BOOL previous = recordUndo_;
  recordUndo_ = record ? TRUE : FALSE;
  return previous;
}

// The second list goes back before the first, so a cell found in both ends up as the first list
// has it, which is the state before the recalculation. With firstListKept the first list stays in
// the object untouched.
BOOL CGXFormulaSheet::ApplyUndoInfo(CObject* object, BOOL record, BOOL firstListKept) {
  auto* info = dynamic_cast<CGXUndoEngineCellsInfo*>(object);
  if (!info) return FALSE;
  GX_SHEET* s = GXSheetGet(sheet_);
  GXDeferScope defer(sheet_);
  int recording = s->undoRecording;
  s->undoRecording = record ? 1 : 0;
  if (info->clear) GXClearRange(sheet_, info->range);
  ReinsertCells(info->second);
  if (!firstListKept) ReinsertCells(info->first);
  // An empty range (row 0) marks nothing; the restored cells were announced
  // one by one above.
  if (info->range.Row1() > 0) GXAddChangedRange(sheet_, info->range);
  if (record) {
    // The cells displaced by the restore refill a list that was just emptied, which turns the same
    // object into the information for the opposite step.
    PrependList(firstListKept ? info->second : info->first, s->savedCells);
    s->savedCells = nullptr;
    info->clear = 0;
  }
  s->undoRecording = recording;
  return TRUE;
}

BOOL CGXFormulaSheet::SetRangeName(LPCTSTR name, const CGXRange& range, CObject* undo) {
  GX_REF ref = EngineRange(range);
  ref.Set(GX_REF::kOneCell, false);
  auto* info = dynamic_cast<CGXUndoEngineCellsInfo*>(undo);
  // A saved name is restored as it was, without using the range. The pointer is then cleared,
  // because the sheet has taken the record over. Otherwise the name is defined anew and a forced
  // recalculation follows.
  if (info && info->savedName) {
    GXRestoreName(sheet_, info->savedName);
    info->savedName = nullptr;
  } else {
    // A name the engine refuses ("9lives") is no success.
    if (!GXDefineName(sheet_, name, ref)) return FALSE;
    GXRecalcForced(sheet_);
  }
  if (info) ReinsertCells(info->first);
  return TRUE;
}

BOOL CGXFormulaSheet::GetRangeName(LPCTSTR name, CGXRange& range) {
  GX_REF ref;
  if (!GXFindName(sheet_, name, &ref)) return FALSE;
  // Engine columns are raised by one to become grid columns again, the reverse of EngineRange;
  // rows carry over as they are.
  range.SetCells(static_cast<ROWCOL>(ref.Row1()), static_cast<ROWCOL>(ref.Col1()) + 1, static_cast<ROWCOL>(ref.Row2()),
                 static_cast<ROWCOL>(ref.Col2()) + 1);
  return TRUE;
}

// When recording, the affected cells and the name record move into the undo object, created here
// if need be, for SetRangeName to restore. Nothing is created when the name did not exist.
BOOL CGXFormulaSheet::DeleteRangeName(LPCTSTR name, CObject*& undo, BOOL record) {
  GX_SHEET* s = GXSheetGet(sheet_);
  s->undoRecording = record ? 1 : 0;
  int existed = GXDeleteName(sheet_, name);
  s->undoRecording = 0;
  if (record && existed) {
    auto* info = dynamic_cast<CGXUndoEngineCellsInfo*>(undo);
    if (!info) {
      info = new CGXUndoEngineCellsInfo;
      undo = info;
    }
    PrependList(info->first, s->savedCells);
    s->savedCells = nullptr;
    if (s->savedName) {
      // The object holds a single name record, so an older one is freed before its place is taken.
      delete info->savedName;
      info->savedName = s->savedName;
      s->savedName = nullptr;
    }
  }
  return existed;
}

void CGXFormulaSheet::SetNamesFromText(const CStringArray& names) {
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    std::string name;
    GX_REF ref;
    // Entries that do not parse as a name are skipped, and the rest are still defined.
    if (!GXNameFromText(static_cast<LPCTSTR>(names[i]), name, ref)) continue;
    CGXRange range(static_cast<ROWCOL>(ref.Row1()), static_cast<ROWCOL>(ref.Col1()) + 1,
                   static_cast<ROWCOL>(ref.Row2()), static_cast<ROWCOL>(ref.Col2()) + 1);
    SetRangeName(name.c_str(), range, nullptr);
  }
}
