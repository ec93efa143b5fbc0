// The application grid's row-at-a-time editing.
#include "registers/ZanthGrid.h"

#include <algorithm>

#include "common/Messages.h"
#include "common/Question.h"
#include "common/Trace.h"
#include "grid/cells/GXControl.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/core/GXFont.h"
#include "grid/core/GXProperties.h"
#include "grid/core/GXStylesMap.h"
#include "grid/core/GXToolTipProxy.h"
#include "grid/features/GXGridMoveRowsColsImp.h"
#include "platform/window/Messages.h"
#include "registers/GridCellTypes.h"

namespace {

// The library's user attribute for text that does not fit its cell: "1"
// ends it in an ellipsis, so a cut description or note shows it is cut.
constexpr WORD kEllipsisAttribute = 52792;
// The grid property that chooses the current cell's frame, and the text id
// of its "No Border." choice: the register marks the current row by its
// colour, not by a frame around the cell.
constexpr WORD kCurrentCellFrameProperty = 51005;
constexpr UINT kNoBorderText = 20059;

}  // namespace

BOOL CZanthGrid::SubclassGridControl(UINT controlId, CWnd* parentDialog) {
  const BOOL result = SubclassDlgItem(controlId, parentDialog);
  if (!result) return FALSE;
  Initialize();
  GetParam()->EnableUndo(FALSE);
  SetLockRedraw(TRUE);
  m_bNotifyLock = TRUE;
  return result;
}

void CZanthGrid::InitializeGrid() {
  EnableCellTips(TRUE);
  CGXGridWnd::InitializeGrid();
  // Column tips of several lines wrap at their line breaks only.
  if (auto* proxy = dynamic_cast<CGXToolTipCtrlProxy*>(GetToolTipProxy()); proxy != nullptr && proxy->Create()) {
    if (CToolTipCtrl* tips = proxy->GetToolTipCtrl()) tips->SetMaxTipWidth(32767);
  }
  SetupGrid();
}

void CZanthGrid::StoreShownCell(ROWCOL row, ROWCOL col, const CString& text) {
  const BOOL guard = GetParam()->m_bReadOnlyGuard;
  GetParam()->SetReadOnlyGuard(FALSE);
  SetValueRange(CGXRange(row, col), text, 0, 1);
  GetParam()->SetReadOnlyGuard(guard);
  ROWCOL r = 0, c = 0;
  if (GetCurrentCell(r, c) && r == row && c == col) {
    if (CGXControl* control = GetCurrentCellControl()) control->Init(row, col);
  }
}

void CZanthGrid::SetupGrid() {
  const CGXStyleBorder pen(PS_SOLID, 1, RGB(0, 0, 0));
  // The wheel scrolls the rows, as the treasurer expects of any list.
  EnableIntelliMouse();
  RegisterControl(kGridComboId, new CGridCombo(this), FALSE, FALSE);
  RegisterControl(kGridDollarId, new CGridDollar(this), FALSE, FALSE);
  RegisterControl(kGridDateId, new CGridDate(this), FALSE, FALSE);
  RegisterControl(kGridAcctId, new CGridAcct(this), FALSE, FALSE);
  RegisterControl(kGridTNumId, new CGridTNum(this), FALSE, FALSE);
  GetParam()->SetAllowSelection(0);
  GetParam()->SetClickActivateMode(4);
  CGXStyle header;
  CGXFont normal;
  normal.SetWeight(FW_NORMAL);
  header.SetControl(GX_IDS_CTRL_STATIC).SetFont(normal).SetBorder(CGXStyle::kTop, pen).SetBorder(CGXStyle::kRight, pen);
  ChangeColHeaderStyle(header, 0, 2);
  ApplyHeaderColors();
  CGXStyle standard;
  standard.SetUserAttribute(kEllipsisAttribute, "1");
  ChangeStandardStyle(standard, 0, 2);
  if (CGXProperties* properties = GetParam()->GetProperties())
    properties->SetUserProperty(kCurrentCellFrameProperty, CGXStyle().SetValue(GXGetString(kNoBorderText)));
  ApplyStyle(CGXRange().SetTable(), CGXStyle().SetVerticalAlignment(DT_VCENTER), 0, 0);
  HideCols(0, 0);
  NotifyStateChanged();
  if (CWnd* parent = GetParent()) {
    if (CFont* font = parent->GetFont()) {
      LOGFONT lf{};
      font->GetLogFont(&lf);
      CGXFont dialogFont;
      dialogFont.SetLogFont(lf);
      ChangeStandardStyle(CGXStyle().SetFont(dialogFont), 0, 2);
      RecalcCharSize();
    }
  }
  m_bStylesDependOnCurrentCell = TRUE;
}

void CZanthGrid::SetColorScheme(COLORREF header, COLORREF odd, COLORREF even, COLORREF current, COLORREF edited) {
  m_rgbHeader = header;
  m_rgbOdd = odd;
  m_rgbEven = even;
  m_rgbCurrent = current;
  m_rgbEdited = edited;
  ApplyHeaderColors();
}

void CZanthGrid::SetSavePrompt(LPCTSTR text) {
  if (text != nullptr && *text != '\0') m_sSavePrompt = text;
}

void CZanthGrid::EndLockedUpdate() {
  SetLockRedraw(FALSE);
  // No grid-level undo: the owning dialog keeps the current row's record in
  // step with its cells as they are edited and the store knows every other
  // row as it is shown, so replaying grid changes would part the screen
  // from both. A cell being edited keeps its own undo in its editor.
  GetParam()->EmptyUndoList();
  Redraw(2, TRUE);
  m_bNotifyLock = FALSE;
  m_HiddenBySetup.assign(GetColCount() + 1, false);
  for (ROWCOL c = 0; c <= GetColCount(); ++c) m_HiddenBySetup[c] = IsColHidden(c) != FALSE;
  NotifyStateChanged();
}

void CZanthGrid::ApplyHeaderColors() {
  ChangeColHeaderStyle(CGXStyle().SetInteriorColor(m_rgbHeader).SetTextColor(m_rgbTextHeader), 0, 2);
}

CString CZanthGrid::GetCellText(ROWCOL row, ROWCOL col) {
  CString text;
  if (IsCurrentCell(row, col)) {
    CGXControl* control = GetCurrentCellControl();
    if (control != nullptr && control->IsActive() && control->GetCurrentText(text)) return text;
  }
  return GetCellValue(row, col);
}

void CZanthGrid::Notify(UINT code) {
  CWnd* parent = GetParent();
  if (parent == nullptr || m_hWnd == nullptr) return;
  parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

void CZanthGrid::NotifyCellLeft(UINT code, ROWCOL row, ROWCOL col, ROWCOL newRow, ROWCOL newCol) {
  const BOOL before = m_bMovingOn;
  m_bMovingOn = MovesOn(row, col, newRow, newCol);
  Notify(code);
  m_bMovingOn = before;
}

void CZanthGrid::NotifyStateChanged() {
  if (!m_bNotifyLock) Notify(GridNotifyStateChanged);
}

void CZanthGrid::RefreshGrid() {
  if (m_hWnd == nullptr) return;
  // The edit state shows only in the tracked row's colours.
  if (m_nTrackedRow > 0 && m_nTrackedRow <= GetRowCount())
    RedrawRange(CGXRange().SetRows(m_nTrackedRow, m_nTrackedRow), 1);
  NotifyStateChanged();
}

void CZanthGrid::SetEditState(int bits) {
  m_nEditState = bits;
  RefreshGrid();
}

void CZanthGrid::AddEditState(int bits) {
  m_nEditState |= bits;
  RefreshGrid();
}

void CZanthGrid::MarkRowModified() {
  if ((m_nEditState & EditStateModified) == 0) AddEditState(EditStateModified);
}

BOOL CZanthGrid::CanDeleteRow() {
  ROWCOL row = 0, col = 0;
  return GetCurrentCell(row, col) && row != 0 && m_nEditState == 0;
}

void CZanthGrid::MarkRowReadOnly(ROWCOL row) {
  ApplyStyle(CGXRange().SetRows(row, row),
             CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE).SetTextColor(RGB(0x7F, 0x7F, 0x7F)), 0, 0);
}

BOOL CZanthGrid::FetchCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style, int mode, int storeKind) {
  const BOOL result = CGXGridWnd::FetchCellStyle(row, col, style, mode, storeKind);
  if (row == 0 || col == 0 || storeKind != kStoreCell) return result;
  const CGXStyleBorder dotted(PS_DOT, 1, RGB(0, 0, 0));
  auto edited = [&] {
    style.SetInteriorColor(m_rgbEdited).SetTextColor(m_rgbTextEdited);
    style.SetBorder(CGXStyle::kBottom, dotted).SetBorder(CGXStyle::kRight, dotted);
  };
  if (row == m_nTrackedRow) {
    if (IsCurrentCell(row, col)) {
      CGXStyleBorder frame;
      frame.SetWidth(1).SetColor(13);
      for (int side = 0; side < 4; ++side) style.SetBorder(side, frame);
    } else if ((m_nEditState & EditStateModified) != 0) {
      edited();
    } else {
      style.SetInteriorColor(m_rgbCurrent).SetTextColor(m_rgbTextCurrent);
      style.SetBorder(CGXStyle::kBottom, dotted).SetBorder(CGXStyle::kRight, dotted);
    }
  } else if (row == 5 && m_bSampleMode) {
    edited();
  } else {
    style.SetInteriorColor(row % 2 != 0 ? m_rgbOdd : m_rgbEven);
  }
  return result;
}

int CZanthGrid::GetColWidth(ROWCOL col) {
  int width = CGXGridWnd::GetColWidth(col);
  if (IsPrinting() || col != GetColCount() || m_hWnd == nullptr || IsColHidden(col)) return width;
  // The columns before the last are measured against one room of the view.
  const SizeCapScope caps(*this);
  int before = 0;
  for (ROWCOL c = 0; c < col; ++c)
    if (!IsColHidden(c)) before += CGXGridWnd::GetColWidth(c);
  return std::max(width, GetGridRect().Width() - before - 1);
}

// A column the program hides stays hidden; one the user dragged to no width
// comes back by a double click on its boundary.
BOOL CZanthGrid::CanResizeCols(ROWCOL col) { return !IsColHidden(col) || !IsHiddenBySetup(col); }

BOOL CZanthGrid::HideCols(ROWCOL from, ROWCOL to, BOOL hide, UINT flags, int commandMode) {
  if (hide || m_HiddenBySetup.empty()) return CGXGridWnd::HideCols(from, to, hide, flags, commandMode);
  // Showing columns again after the load (a double click on an edge) shows
  // only those the user hid: the ones the set-up hid stay hidden.
  BOOL result = TRUE;
  for (ROWCOL c = from; c <= to && c <= GetColCount(); ++c) {
    if (IsHiddenBySetup(c)) continue;
    ROWCOL last = c;
    while (last < to && last < GetColCount() && !IsHiddenBySetup(last + 1)) ++last;
    result = CGXGridWnd::HideCols(c, last, FALSE, flags, commandMode) && result;
    c = last;
  }
  return result;
}

BOOL CZanthGrid::IsHiddenBySetup(ROWCOL col) const {
  // Until the load has ended, every hidden column is the program's.
  if (col >= m_HiddenBySetup.size()) return m_HiddenBySetup.empty();
  return m_HiddenBySetup[col];
}

BOOL CZanthGrid::OnModifiedCell(ROWCOL row, ROWCOL col) {
  const BOOL result = CGXGridWnd::OnModifiedCell(row, col);
  MarkRowModified();
  return result;
}

BOOL CZanthGrid::OnLeftCell(ROWCOL row, ROWCOL col, ROWCOL newRow, ROWCOL newCol) {
  CTraceScope scope("CZanthGrid::OnLeftCell");
  CGXGridWnd::OnLeftCell(row, col, newRow, newCol);
  m_bRepaintNewRow = FALSE;
  if (newRow > 0 && newRow != static_cast<ROWCOL>(-1) && newRow != m_nTrackedRow) {
    const ROWCOL old = m_nTrackedRow;
    m_nTrackedRow = newRow;
    if (old > 0 && old <= GetRowCount()) RedrawRange(CGXRange().SetRows(old, old), 2);
    m_nTrackedRow = old;
    m_bRepaintNewRow = TRUE;
    return FALSE;
  }
  // The tracked row is drawn as one (its colours, its dotted lines and the
  // frame of the current cell): a move inside it draws the row again.
  if (newRow == m_nTrackedRow && row == m_nTrackedRow && newCol != col) RedrawRange(CGXRange().SetRows(row, row), 1);
  return TRUE;
}

BOOL CZanthGrid::OnGridKeyDown(UINT key, UINT repeat, UINT flags) {
  ROWCOL row = 0, col = 0;
  if (key != VK_TAB || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0 || !GetCurrentCell(row, col))
    return CGXGridWnd::OnGridKeyDown(key, repeat, flags);
  const bool back = ::GetKeyState(VK_SHIFT) < 0;
  // Within the row Tab goes from cell to cell; past the row's last cell
  // (Shift+Tab before its first) it leaves the row as an arrow does, for the
  // next row's first cell (the row before's last).
  ROWCOL r = row, c = back ? col - 1 : col + 1;
  if (c >= 1 && FindNextCell(back ? kMoveLeft : kMoveRight, r, c)) {
    // The grid stores the cell before it moves on: that store is the
    // cell left for another of its row.
    const BOOL before = m_bTabInRow;
    m_bTabInRow = r == row;
    const BOOL handled = CGXGridWnd::OnGridKeyDown(key, repeat, flags);
    m_bTabInRow = before;
    return handled;
  }
  if (!TransferCurrentCell(TRUE, 1, TRUE)) {
    UpdateUnlessKeysWait();
    return TRUE;
  }
  for (r = back ? row - 1 : row + 1; r >= 1 && r <= GetRowCount(); r = back ? r - 1 : r + 1) {
    c = back ? GetColCount() : 1;
    if (FindNextCell(back ? kMoveLeft : kMoveRight, r, c)) {
      SetCurrentCell(r, c, 0x8A);
      break;
    }
  }
  UpdateUnlessKeysWait();
  return TRUE;
}

void CZanthGrid::OnMovedCurrentCell(ROWCOL row, ROWCOL col) {
  CTraceScope scope("CZanthGrid::OnMovedCurrentCell");
  m_bClickedSinceMove = m_bPressing;
  if (m_bRepaintNewRow && row > 0) RedrawRange(CGXRange().SetRows(row, row), 1);
  if (row > 0 && row != m_nTrackedRow) TrackRow(row);
  CGXGridWnd::OnMovedCurrentCell(row, col);
}

void CZanthGrid::TrackRow(ROWCOL row) {
  SaveRowCopy(row);
  m_nTrackedRow = row;
  Notify(GridNotifyRowChanged);
  NotifyStateChanged();
}

BOOL CZanthGrid::CanSelectCell(BOOL entering, ROWCOL row, ROWCOL col, ROWCOL oldRow, ROWCOL oldCol) {
  if (entering) return CGXGridWnd::CanSelectCell(entering, row, col, oldRow, oldCol);
  // The cell left is validated here, and what it brings (a support
  // account's reserve) may fill a default only for a move on to another
  // cell: the cell itself taken again (a save, a button) fills nothing.
  // Leaving for another row, the defaults come in before the question,
  // which shows the row it would save; its save fills nothing more.
  const BOOL before = m_bMovingOn;
  m_bMovingOn = MovesOn(oldRow, oldCol, row, col);
  BOOL answer = CGXGridWnd::CanSelectCell(entering, row, col, oldRow, oldCol);
  if (answer && row != oldRow) OnLeavingRow(oldRow, oldCol);
  m_bMovingOn = FALSE;
  if (answer && row != oldRow) answer = !CheckRowLeave(TRUE);
  m_bMovingOn = before;
  return answer;
}

void CZanthGrid::OnCellButtonClicked(ROWCOL row, ROWCOL col) {
  CGXControl* control = GetControl(row, col);
  if (control != nullptr && CString(control->GetControlClass()->name).CompareNoCase("CGXCheckBox") == 0)
    MarkRowModified();
  CGXGridWnd::OnCellButtonClicked(row, col);
}

namespace {

void SelectCurrentText(CGXGridCore& grid) {
  auto* editor = dynamic_cast<CGXEditControl*>(grid.GetCurrentCellControl());
  if (editor != nullptr && editor->IsActive() && editor->GetSafeHwnd() != nullptr) editor->SetSel(0, -1);
}

}  // namespace

BOOL CZanthGrid::OnGridLButtonDown(UINT flags, CPoint point) {
  m_bPressing = TRUE;
  const BOOL result = CGXGridWnd::OnGridLButtonDown(flags, point);
  m_bPressing = FALSE;
  // The press made a cell current (through a question too, after which the
  // button's release may never reach the grid).
  if (m_bClickedSinceMove) SelectCurrentText(*this);
  return result;
}

BOOL CZanthGrid::OnGridLButtonUp(UINT flags, CPoint point) {
  const BOOL clicked = CGXGridWnd::OnGridLButtonUp(flags, point);
  m_bClickedSinceMove = TRUE;
  SelectCurrentText(*this);
  return clicked;
}

BOOL CZanthGrid::PreTranslateMessage(MSG* msg) {
  // Only the left button's presses (a double click's too) and releases are
  // looked at here: a key or a move of the mouse goes on without a look at
  // the current cell.
  const bool press = msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK;
  if (!press && msg->message != WM_LBUTTONUP) return CGXGridWnd::PreTranslateMessage(msg);
  auto* editor = dynamic_cast<CGXEditControl*>(GetCurrentCellControl());
  const bool onEditor = msg->hwnd != m_hWnd && editor != nullptr && editor->GetSafeHwnd() != nullptr &&
                        msg->hwnd == editor->GetSafeHwnd();
  const bool toEditor = onEditor && editor->IsActive();
  if (onEditor && press) {
    // A click that brings the focus back to the grid (from a button of the
    // dialog, a box) is a first click too, as into any field: the cell the
    // keys were in stays current, its editor shown but perhaps no longer
    // editing. The later clicks of a run (a double or triple click) are
    // the editor's, which selects the word or the line.
    const HWND focus = ::GetFocus();
    const bool fromOutside = focus != m_hWnd && !::IsChild(m_hWnd, focus);
    const BOOL first = (!m_bClickedSinceMove || fromOutside) && msg->clicks <= 1;
    m_bClickedSinceMove = TRUE;
    int start = 0, end = 0;
    editor->GetSel(start, end);
    const bool whole = start == 0 && end == editor->GetWindowTextLength();
    // The first click keeps the whole text selected: the editor gets the
    // focus and never the click, which would place the caret.
    if (first && editor->GetWindowTextLength() > 0 && (whole || fromOutside)) {
      if (!editor->IsActive()) {
        if (!editor->OnStartEditing()) return TRUE;
        editor->SetActive(TRUE);
        editor->Refresh();
      }
      if (::GetFocus() != editor->GetSafeHwnd()) editor->SetFocus();
      editor->SetSel(0, -1);
      return TRUE;
    }
    if (!toEditor) return CGXGridWnd::PreTranslateMessage(msg);
    m_bEditorPressed = TRUE;
  } else if (toEditor && msg->message == WM_LBUTTONUP) {
    // The release of a press the editor never had (one that made the cell
    // current and so put the editor under the mouse, or a first click kept
    // from it) is not the editor's either.
    if (!m_bEditorPressed) return TRUE;
    m_bEditorPressed = FALSE;
  }
  return CGXGridWnd::PreTranslateMessage(msg);
}

BOOL CZanthGrid::CheckRowLeave(BOOL ask) {
  if (m_nEditState == 0) return FALSE;
  if (!ask) return TRUE;
  const int answer = AskSaveRow();
  if (answer == ANSWER_CANCEL) return TRUE;
  if (answer == ANSWER_YES) return !RequestRowSave();
  return !DiscardRowEdits();
}

int CZanthGrid::AskSaveRow() {
  // A new row nobody typed into has nothing to save.
  if ((m_nEditState & EditStateModified) == 0) return ANSWER_NO;
  return AskSaveChanges(m_sSavePrompt.IsEmpty() ? "Do you wish to save your changes" : m_sSavePrompt);
}

BOOL CZanthGrid::TakeCurrentCellForSave() { return TransferCurrentCell(TRUE, 2, TRUE); }

BOOL CZanthGrid::RequestRowSave() {
  m_nValidity = 1;
  ROWCOL row = 0, col = 0;
  if (!GetCurrentCell(row, col)) return TRUE;
  // A cell its validation refuses keeps the user in the row.
  if (!OnValidateCell(row, col)) return FALSE;
  if (CGXControl* control = GetCurrentCellControl(); control != nullptr && control->IsActive() &&
                                                      control->GetModify() && !control->OnValidate())
    return FALSE;
  m_nValidity = 0;
  Notify(GridNotifySaveRow);
  if (m_nValidity == 0) DispMessage("Programmer error:  Must set transaction validity flag", MSG_ERROR);
  return m_nValidity == 1;
}

BOOL CZanthGrid::DiscardRowEdits() {
  BOOL result = TRUE;
  UINT code = GridNotifyCancelEdit;
  if ((m_nEditState & EditStateNewRow) != 0) {
    result = RemoveCurrentRow();
    code = GridNotifyDiscardNew;
  } else {
    ROWCOL row = 0, col = 0;
    if (GetCurrentCell(row, col)) {
      if (CGXControl* control = GetCurrentCellControl()) {
        control->SetModify(FALSE);
        control->SetActive(FALSE);
      }
      const BOOL guard = GetParam()->m_bReadOnlyGuard;
      GetParam()->SetReadOnlyGuard(FALSE);
      for (ROWCOL c = 0; c <= GetColCount() && c < m_SavedRow.size(); ++c)
        SetValueRange(CGXRange(row, c), m_SavedRow[c], 0, 1);
      GetParam()->SetReadOnlyGuard(guard);
      if (CGXControl* control = GetCurrentCellControl()) control->Init(row, col);
    }
  }
  if (result) {
    Notify(code);
    SetEditState(0);
  }
  return result;
}

BOOL CZanthGrid::ResetRow() {
  ROWCOL row = 0, col = 0;
  if (!GetCurrentCell(row, col) || row == 0 || m_nEditState == 0) return FALSE;
  // A new row nobody typed into has nothing to discard.
  if ((m_nEditState & EditStateModified) != 0 &&
      AskQuestion("Do you really wish to discard your new data", ANSWER_YES, 0) != ANSWER_YES)
    return FALSE;
  return DiscardRowEdits();
}

BOOL CZanthGrid::CommitRow() {
  ROWCOL row = 0, col = 0;
  if (!GetCurrentCell(row, col) || row == 0 || m_nEditState == 0) return FALSE;
  SetEditState(0);
  return TRUE;
}

void CZanthGrid::SaveRowCopy(ROWCOL row) {
  m_SavedRow.clear();
  m_SavedRow.resize(GetColCount() + 1);
  for (ROWCOL c = 0; c <= GetColCount(); ++c) m_SavedRow[c] = GetCellValue(row, c);
}

void CZanthGrid::MoveToFirstEditableCell(ROWCOL row) {
  for (ROWCOL c = m_nFirstEditableCol; c <= GetColCount(); ++c) {
    if (GetControl(row, c) != nullptr && !IsColHidden(c)) {
      SetFocus();
      SetCurrentCell(row, c, 10);
      return;
    }
  }
}

ROWCOL CZanthGrid::InsertNewRow() {
  ROWCOL current = 0, col = 0;
  const BOOL has = GetCurrentCell(current, col);
  const ROWCOL row = (!has || current == 0 || current == GetRowCount()) ? GetRowCount() + 1 : current;
  InsertRows(row, 1);
  SetLeftCol(0);
  MoveToFirstEditableCell(row);
  const BOOL guard = GetParam()->m_bReadOnlyGuard;
  GetParam()->SetReadOnlyGuard(FALSE);
  for (ROWCOL c = 1; c <= GetColCount(); ++c) SetValueRange(CGXRange(row, c), "", 0, 1);
  GetParam()->SetReadOnlyGuard(guard);
  if (CGXControl* control = GetCurrentCellControl()) {
    ROWCOL r = 0, cc = 0;
    if (GetCurrentCell(r, cc)) control->Init(r, cc);
  }
  AddEditState(EditStateNewRow);
  return row;
}

BOOL CZanthGrid::DeleteRow(LPCTSTR prompt) {
  CTraceScope scope("CZanthGrid::DeleteRow");
  if (prompt != nullptr && *prompt != '\0' && !ConfirmDelete(prompt)) return FALSE;
  return RemoveCurrentRow();
}

BOOL CZanthGrid::RemoveCurrentRow() {
  ROWCOL row = 0, col = 0;
  if (!GetCurrentCell(row, col) || row == 0) return FALSE;
  // The row goes without its edits: nothing of it is stored on the way.
  if (CGXControl* control = GetCurrentCellControl()) {
    control->SetModify(FALSE);
    control->SetActive(FALSE);
  }
  ResetCurrentCell(FALSE);
  m_nEditState = 0;
  RemoveRows(row, row, 2);
  const ROWCOL target = std::min(row, GetRowCount());
  m_nTrackedRow = 0;
  if (target > 0 && CGXGridWnd::CanSelectCell(TRUE, target, col, row, col)) SetCurrentCell(target, col, 10);
  // The row that took the removed one's place is another record even where
  // the current cell kept its row and column: the owner loads it, and a
  // reset puts back its texts, never the removed row's.
  if (ROWCOL now = 0, c = 0; GetCurrentCell(now, c) && now > 0 && now != m_nTrackedRow) TrackRow(now);
  Invalidate();
  return TRUE;
}

namespace {

// The current cell's editor of text, editing with its whole text selected;
// null when the cell has none or may not be edited.
CGXEditControl* EditCurrentCell(CGXGridCore& grid) {
  ROWCOL row = 0, col = 0;
  if (!grid.GetCurrentCell(row, col) || row == 0) return nullptr;
  auto* editor = dynamic_cast<CGXEditControl*>(grid.GetCurrentCellControl());
  if (editor == nullptr || editor->GetSafeHwnd() == nullptr) return nullptr;
  if (!editor->IsActive()) {
    if (editor->IsReadOnly() || !editor->OnStartEditing()) return nullptr;
    editor->SetActive(TRUE);
    editor->SetSel(0, -1);
  }
  return editor;
}

}  // namespace

void CZanthGrid::EditCurrentCellWhole() {
  if (CGXEditControl* editor = EditCurrentCell(*this)) editor->SetSel(0, -1);
}

void CZanthGrid::KeysToCellAfterBox(ROWCOL row, ROWCOL col) {
  if (col == 0) return;
  m_nKeysRow = row;
  m_nKeysCol = col;
  // The grid may be in the middle of leaving the row: the cell is made
  // current once that move is over.
  if (!m_bKeysPosted) {
    m_bKeysPosted = TRUE;
    PostMessage(kPostedKeysToCell);
  }
  SetFocus();
}

void CZanthGrid::OnKeysToCell() {
  m_bKeysPosted = FALSE;
  const ROWCOL row = m_nKeysRow, col = m_nKeysCol;
  m_nKeysRow = m_nKeysCol = 0;
  ROWCOL current = 0, currentCol = 0;
  if (row == 0 || !GetCurrentCell(current, currentCol) || row != current || IsRowClean() || col > GetColCount())
    return;
  SetFocus();
  if (currentCol != col && !SetCurrentCell(row, col)) return;
  // What the treasurer types next replaces what the box was about.
  EditCurrentCellWhole();
}

LRESULT CZanthGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPostedKeysToCell) {
    OnKeysToCell();
    return 0;
  }
  return CGXGridWnd::WindowProc(message, wParam, lParam);
}

// Paste, cut and clear are typing: they go through the current cell's
// editor, so that the row becomes modified and the cell reads the text as
// typed. Nothing reaches the cells around it and no row or column is added;
// a cell without an editor of text refuses them.
BOOL CZanthGrid::Paste() {
  CGXEditControl* editor = EditCurrentCell(*this);
  if (editor == nullptr) return FALSE;
  CGXControl& cell = *editor;
  return cell.CanPaste() && cell.Paste();
}

BOOL CZanthGrid::Cut() {
  CGXControl* control = GetCurrentCellControl();
  return control != nullptr && control->IsActive() && control->CanCut() && control->Cut();
}

BOOL CZanthGrid::Clear(BOOL) {
  CGXEditControl* editor = EditCurrentCell(*this);
  if (editor == nullptr) return FALSE;
  editor->ReplaceSel("");
  return TRUE;
}

BOOL CZanthGrid::MoveRecordRow(ROWCOL from, ROWCOL dest) {
  // The row being edited keeps its place until it is saved.
  if (m_nEditState != 0 || from == dest || from == 0 || dest == 0) return FALSE;
  EnableMoveRowsCols();
  if (!MoveRows(from, from, dest, 1, kNoUndo)) return FALSE;
  // The grid moved the current cell with its record, and the tracked row is
  // the current cell's: it is taken from there, never worked out again from
  // the move, so that the next row clicked is known for the record it holds.
  if (ROWCOL row = 0, col = 0; GetCurrentCell(row, col) && row > 0) m_nTrackedRow = row;
  Invalidate();
  return TRUE;
}
