// The support grid.
#include "registers/SuppGrid.h"

#include "grid/cells/GXControl.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/cells/GXTabbedComboBox.h"
#include "registers/GridCellTypes.h"

namespace {
constexpr WORD kTip = 51022;
}  // namespace

void CSuppGrid::InitializeGrid() {
  CZanthGrid::InitializeGrid();
  SetupColumns();
}

void CSuppGrid::SetupColumns() {
  SetColCount(kSupportColumns);
  SetRowHeight(1, 1, 18);
  // Entry 0 of this table and of the headers is unused, so a column number counted from 1 indexes
  // them directly.
  static const int kWidths[kSupportColumns + 1] = {0, 0, 150, 60, 2, 150, 25, 20, 40};
  for (ROWCOL c = 1; c <= kSupportColumns; ++c) SetColWidth(c, c, kWidths[c]);
  // One header cell spans the check box column and the button column, which then read as a single
  // passbook column.
  SetCoveredCellsRowCol(0, kSuppColPassbook, 0, kSuppColPassbookButton);
  static const char* const kHeaders[kSupportColumns + 1] = {
      "", "", "Support Account", "Amount", " ", "Reserve Account", "PassB", "PassB", "Notes"};
  for (ROWCOL c = 1; c <= kSupportColumns; ++c) SetValueRange(CGXRange(0, c), kHeaders[c], 0, 0);
  HideCols(kSuppColSlot, kSuppColSlot);
  SetFirstEditableColumn(kSuppColSupport);
  // Styles a whole column and puts the tip on its header cell in row 0; a null tip, as for the
  // gap, leaves the header without one.
  auto column = [&](ROWCOL col, const CGXStyle& style, const char* tip) {
    ApplyStyle(CGXRange().SetCols(col, col), style, 0, 0);
    if (tip != nullptr) ApplyStyle(CGXRange(0, col), CGXStyle().SetUserAttribute(kTip, tip), 0, 0);
  };
  const CGXStyle account = AccountCellStyle();
  // The list is empty until SetSupportChoices fills it, as SetReserveChoices does for the reserve
  // column.
  column(kSuppColSupport, CGXStyle(account).SetChoiceList(""),
         "The offset account identifying the source\nor destination of the transaction funds");
  column(kSuppColAmount, CGXStyle().SetControl(kGridDollarId).SetHorizontalAlignment(DT_RIGHT),
         "The dollar amount associated with this\noffset account of the transaction");
  column(kSuppColGap, CGXStyle().SetControl(GX_IDS_CTRL_STATIC).SetEnabled(FALSE).SetReadOnly(TRUE), nullptr);
  column(kSuppColReserve, CGXStyle(account).SetChoiceList(""),
         "Optional reserve account (purpose) for which the funds are to be reserved");
  column(kSuppColPassbook,
         CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D).SetHorizontalAlignment(DT_CENTER).SetVerticalAlignment(DT_VCENTER),
         "Checked if there are passbook holders involved\nin the offset transaction");
  const char* buttonTip = "Press the button to identify the passbook holders\ninvolved in the offset transaction";
  column(kSuppColPassbookButton,
         CGXStyle().SetControl(GX_IDS_CTRL_PUSHBTN).SetChoiceList("...").SetUserAttribute(kTip, buttonTip), buttonTip);
  column(kSuppColNotes, CGXStyle().SetControl(GX_IDS_CTRL_EDIT).SetMaxLength(40),
         "Supplemental information on the transaction");
  ApplyStyle(CGXRange(0, kSuppColNotes), CGXStyle().SetHorizontalAlignment(DT_LEFT), 0, 0);
}

// The choices are kept as well as put in the column style, because FetchCellStyle looks the
// account names up in them. The grid's cached choice maps are freed afterwards, so that cells do
// not go on using the old list.
void CSuppGrid::SetSupportChoices(const std::vector<CString>& list) {
  m_SupportChoices = TabbedAccountChoices(list);
  ApplyStyle(CGXRange().SetCols(kSuppColSupport, kSuppColSupport),
             CGXStyle().SetChoiceList(JoinChoices(m_SupportChoices)), 0, 0);
  GXFreeChoiceListMaps(GetParam(), -1);
}

void CSuppGrid::SetReserveChoices(const std::vector<CString>& list) {
  m_ReserveChoices = TabbedAccountChoices(list);
  ApplyStyle(CGXRange().SetCols(kSuppColReserve, kSuppColReserve),
             CGXStyle().SetChoiceList(JoinChoices(m_ReserveChoices)), 0, 0);
  GXFreeChoiceListMaps(GetParam(), -1);
}

// Marks the column, not the cell, as changed; OnLeftCell reads the mark and clears it.
BOOL CSuppGrid::OnModifiedCell(ROWCOL row, ROWCOL col) {
  const BOOL result = CZanthGrid::OnModifiedCell(row, col);
  if (col <= kSupportColumns) m_ColModified[col] = 1;
  return result;
}

// The mark is cleared before the notification goes out, so leaving the cell again without a change
// reports nothing. The last changed cell is noted for any column, but the owner hears only of the
// support column.
BOOL CSuppGrid::OnLeftCell(ROWCOL row, ROWCOL col, ROWCOL newRow, ROWCOL newCol) {
  const BOOL result = CZanthGrid::OnLeftCell(row, col, newRow, newCol);
  if (col > kSupportColumns || !m_ColModified[col]) return result;
  m_ColModified[col] = 0;
  m_nLastRow = row;
  m_nLastCol = col;
  if (col == kSuppColSupport) NotifyCellLeft(SuppNotifySupportLeft, row, col, newRow, newCol);
  return result;
}

// A cell the base grid rejects is not reported to the owner.
BOOL CSuppGrid::OnValidateCell(ROWCOL row, ROWCOL col) {
  const BOOL result = CZanthGrid::OnValidateCell(row, col);
  if (!result) return result;
  // Only a changed cell has anything new for the line.
  CGXControl* control = GetCurrentCellControl();
  // A dialog the notification opens takes the focus, and the grid validates
  // the same cell again on losing it: that one must not open it twice.
  if (control == nullptr || !control->GetModify() || m_bNotifyingCell) return result;
  m_bNotifyingCell = TRUE;
  if (col == kSuppColSupport) Notify(SuppNotifySupportChanged);
  else if (col == kSuppColAmount) Notify(SuppNotifyAmountChanged);
  else if (col == kSuppColReserve) Notify(SuppNotifyReserveChanged);
  m_bNotifyingCell = FALSE;
  return result;
}

void CSuppGrid::OnCellButtonClicked(ROWCOL row, ROWCOL col) {
  if (col != kSuppColPassbook && col != kSuppColPassbookButton) {
    CZanthGrid::OnCellButtonClicked(row, col);
    return;
  }
  CString before;
  if (col == kSuppColPassbook) {
    // The box is taken as already turned when the click arrives, so the opposite of its value is
    // what it held. If the owner's handler turns it back, the value equals `before` and the row is
    // not marked changed.
    before = GetCellValue(row, kSuppColPassbook) == "1" ? "0" : "1";
    Notify(SuppNotifyPassbookCheck);
  } else {
    before = GetCellValue(row, kSuppColPassbook);
    Notify(SuppNotifyPassbookButton);
  }
  if (GetCellValue(row, kSuppColPassbook) != before) {
    if (CGXControl* control = GetControl(row, kSuppColPassbook)) {
      // The owner's handler may change the check without any typing in the cell, so the cell and
      // then the row are marked modified here.
      control->SetModify(TRUE);
      control->OnModifyCell();
    }
    // The new-row flag is carried over, or a row being added would lose that state.
    SetEditState(EditStateModified | (IsEditState(EditStateNewRow) ? EditStateNewRow : 0));
  }
}

BOOL CSuppGrid::FetchCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style, int mode, int storeKind) {
  const BOOL result = CZanthGrid::FetchCellStyle(row, col, style, mode, storeKind);
  // The cells hold account numbers: the tip names the account.
  if (row == 0 || storeKind != kStoreCell || (col != kSuppColSupport && col != kSuppColReserve) ||
      !style.GetIncludeValue())
    return result;
  // The tip goes into the style being fetched, so it follows the cell's value; an empty one leaves
  // the style as the base grid gave it.
  const CString tip =
      AccountChoiceTip(col == kSuppColSupport ? m_SupportChoices : m_ReserveChoices, style.GetValue());
  if (!tip.IsEmpty()) style.SetUserAttribute(kTip, tip);
  return result;
}

// The two passbook columns share one header cell and keep the widths set for them.
BOOL CSuppGrid::IsColResizable(ROWCOL col) { return col != kSuppColPassbook && col != kSuppColPassbookButton; }
