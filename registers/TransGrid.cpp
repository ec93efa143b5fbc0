// The register grid.
#include "registers/TransGrid.h"

#include <cstdlib>

#include "common/DateEdit.h"
#include "grid/cells/GXControl.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/cells/GXTabbedComboBox.h"
#include "registers/GridCellTypes.h"

namespace {

// Sets up the register's sixteen columns and turns edits in them into notifications. SetupColumns
// lays out controls, widths, titles and tips once, and SetAccountKind later swaps the titles and
// tips that depend on the kind of account. OnModifiedCell marks a column in m_ColModified;
// OnLeftCell, OnLeavingRow and OnEndEditing act on that mark and clear it, so one edit is handled
// once. OnValidateCell and OnCellButtonClicked notify while the cell is still current. The choice
// lists kept by the setters also feed the account tips that FetchCellStyle adds.
const char* const kBalanceTitles[3] = {"Balance", "Balance", "Net Alloc"};
const char* const kBalanceTips[3] = {"The account balance as of the transaction date",
                                     "The account balance as of the transaction date",
                                     "The total amount allocated as of the transaction date"};
// Indexed by the kind of account, like the tables around it. Entry 2 of the withdrawal title and
// tip goes with a column that SetAccountKind hides for kind 2, where the deposit column carries
// the single signed amount.
const char* const kWithdrawalTitles[3] = {"Withdrawal", "Payment", "<null>"};
const char* const kDepositTitles[3] = {"Deposit", "Charge", "Amount"};
const char* const kWithdrawalTips[3] = {"The amount being withdrawn from the account",
                                        "The amount of debt being paid off", "<null>"};
const char* const kDepositTips[3] = {"The amount being deposited to the account",
                                     "The amount of debt being increased",
                                     "The positive or negative amount being allocated"};
// These spellings match the choice list of the month column, since OnEndEditing writes one of them
// into that drop-down cell. A change to one needs the same change to the other.
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The user attribute under which a cell's tip text is kept, for the header tips and for those
// FetchCellStyle adds to single cells.
constexpr WORD kTip = 51022;

}  // namespace

CTransGrid::CTransGrid() = default;

void CTransGrid::InitializeGrid() {
  CZanthGrid::InitializeGrid();
  SetupColumns();
}

void CTransGrid::SetupColumns() {
  SetColCount(16);
  SetRowHeight(1, 1, 18);
  // Indexed by column number, so entry 0 is unused and entry 1 belongs to the id column, which is
  // hidden below.
  static const int kWidths[17] = {0, 0, 52, 45, 45, 120, 65, 65, 2, 65, 2, 20, 40, 40, 20, 20, 40};
  for (ROWCOL c = 1; c <= 16; ++c) SetColWidth(c, c, kWidths[c]);
  // The check box and its button are two columns under one header cell.
  SetCoveredCellsRowCol(0, kColPassbook, 0, kColPassbookButton);
  // The withdrawal, deposit and balance entries are left empty because the three calls after the
  // loop fill them by the kind of account.
  static const char* const kHeaders[17] = {"", "", "Date", "Mon", "Num", "Description", "", "", " ", "", " ",
                                           "C", "Suppt", "Resrv", "PassB", "PassB", "Notes"};
  for (ROWCOL c = 1; c <= 16; ++c) SetValueRange(CGXRange(0, c), kHeaders[c], 0, 0);
  SetValueRange(CGXRange(0, kColWithdrawal), kWithdrawalTitles[m_nKind], 0, 0);
  SetValueRange(CGXRange(0, kColDeposit), kDepositTitles[m_nKind], 0, 0);
  SetValueRange(CGXRange(0, kColBalance), kBalanceTitles[m_nKind], 0, 0);
  HideCols(kColId, kColId);
  SetFirstEditableColumn(kColNumber);
  // The style goes to the whole column, but the tip only to its header cell in row 0. A null tip,
  // as the two gap columns pass, leaves the header without one.
  auto column = [&](ROWCOL col, const CGXStyle& style, const char* tip) {
    ApplyStyle(CGXRange().SetCols(col, col), style, 0, 0);
    if (tip != nullptr) ApplyStyle(CGXRange(0, col), CGXStyle().SetUserAttribute(kTip, tip), 0, 0);
  };
  column(kColDate, CGXStyle().SetControl(kGridDateId), "Date on which the transaction occurred");
  column(kColMonth,
         CGXStyle().SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST)
             .SetChoiceList("Jan\nFeb\nMar\nApr\nMay\nJun\nJul\nAug\nSep\nOct\nNov\nDec"),
         "Budget month for which the transaction should be reported");
  column(kColNumber, CGXStyle().SetControl(kGridTNumId).SetMaxLength(8),
         "A number or code to help identify the transaction");
  column(kColDescription, CGXStyle().SetControl(kGridComboId).SetChoiceList("").SetMaxLength(25),
         "An appropriate description of the transaction");
  column(kColWithdrawal, CGXStyle().SetControl(kGridDollarId).SetHorizontalAlignment(DT_RIGHT),
         kWithdrawalTips[m_nKind]);
  column(kColDeposit, CGXStyle().SetControl(kGridDollarId).SetHorizontalAlignment(DT_RIGHT), kDepositTips[m_nKind]);
  column(kColGap1, CGXStyle().SetControl(GX_IDS_CTRL_STATIC).SetEnabled(FALSE).SetReadOnly(TRUE), nullptr);
  column(kColBalance,
         CGXStyle().SetControl(kGridDollarId).SetHorizontalAlignment(DT_RIGHT).SetEnabled(FALSE).SetReadOnly(TRUE),
         kBalanceTips[m_nKind]);
  column(kColGap2, CGXStyle().SetControl(GX_IDS_CTRL_STATIC).SetEnabled(FALSE).SetReadOnly(TRUE), nullptr);
  column(kColCleared,
         CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D).SetHorizontalAlignment(DT_CENTER).SetVerticalAlignment(DT_VCENTER),
         "Checked if you have confirmed the transaction\nhas appeared on a bank statement");
  // Support and reserve start from copies of one style, with empty lists until SetSupportChoices
  // and SetReserveChoices fill them.
  const CGXStyle account = AccountCellStyle();
  column(kColSupport, CGXStyle(account).SetChoiceList(""),
         "The offset account(s) identifying the source\nor destination of the transaction funds");
  column(kColReserve, CGXStyle(account).SetChoiceList(""),
         "Optional reserve account (purpose) for which the funds are to be reserved");
  column(kColPassbook, CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D),
         "Checked if there are passbook holders involved\nin the offset transaction");
  const char* buttonTip = "Press the button to identify the passbook holders\ninvolved in the offset transaction";
  // The tip is set in the column's style as well as on its header, so that each button cell
  // carries it too.
  column(kColPassbookButton, CGXStyle().SetControl(GX_IDS_CTRL_PUSHBTN).SetChoiceList("...").SetUserAttribute(kTip, buttonTip),
         buttonTip);
  column(kColNotes, CGXStyle().SetControl(GX_IDS_CTRL_EDIT).SetMaxLength(40),
         "Supplemental information on the transaction");
  ApplyStyle(CGXRange(0, kColNotes), CGXStyle().SetHorizontalAlignment(DT_LEFT), 0, 0);
}

void CTransGrid::SetAccountKind(RegisterAccountKind kind) {
  // The kind indexes tables of three entries; a value outside 0 to 2 leaves the grid and m_nKind
  // as they were.
  if (kind < 0 || kind > 2) return;
  m_nKind = kind;
  SetValueRange(CGXRange(0, kColWithdrawal), kWithdrawalTitles[kind], 0, 0);
  SetValueRange(CGXRange(0, kColDeposit), kDepositTitles[kind], 0, 0);
  SetValueRange(CGXRange(0, kColBalance), kBalanceTitles[kind], 0, 0);
  // The flag is passed to HideCols both ways, so going from kind 2 back to 0 or 1 shows the three
  // columns again. SetupColumns sets titles by kind but does not hide these columns; that happens
  // only here.
  const BOOL hide = kind == 2;
  HideCols(kColWithdrawal, kColWithdrawal, hide);
  HideCols(kColReserve, kColReserve, hide);
  HideCols(kColCleared, kColCleared, hide);
  ApplyStyle(CGXRange(0, kColWithdrawal), CGXStyle().SetUserAttribute(kTip, kWithdrawalTips[kind]), 0, 0);
  ApplyStyle(CGXRange(0, kColDeposit), CGXStyle().SetUserAttribute(kTip, kDepositTips[kind]), 0, 0);
  ApplyStyle(CGXRange(0, kColBalance), CGXStyle().SetUserAttribute(kTip, kBalanceTips[kind]), 0, 0);
}

void CTransGrid::SetSupportChoices(const std::vector<CString>& list) {
  // The list is kept as well as joined into the column's style, because FetchCellStyle looks up
  // the tip of a support account in it.
  m_SupportChoices = TabbedAccountChoices(list);
  ApplyStyle(CGXRange().SetCols(kColSupport, kColSupport), CGXStyle().SetChoiceList(JoinChoices(m_SupportChoices)), 0, 0);
  GXFreeChoiceListMaps(GetParam(), -1);
}

void CTransGrid::SetReserveChoices(const std::vector<CString>& list) {
  m_ReserveChoices = TabbedAccountChoices(list);
  ApplyStyle(CGXRange().SetCols(kColReserve, kColReserve), CGXStyle().SetChoiceList(JoinChoices(m_ReserveChoices)), 0, 0);
}

void CTransGrid::SetDescriptionChoices(const std::vector<CString>& list) {
  m_DescriptionChoices = list;
  ApplyStyle(CGXRange().SetCols(kColDescription, kColDescription),
             CGXStyle().SetChoiceList(JoinChoices(m_DescriptionChoices)), 0, 0);
}

// Returns FALSE without asking anything when there is no current cell. Otherwise the row's number
// and date go into the prompt handed to DeleteRow.
BOOL CTransGrid::DeleteTransactionRow() {
  ROWCOL row = 0, col = 0;
  if (!GetCurrentCell(row, col)) return FALSE;
  const CString prompt = "Transaction '" + GetCellText(row, kColNumber) + "', dated " + GetCellText(row, kColDate);
  return DeleteRow(prompt);
}

BOOL CTransGrid::OnModifiedCell(ROWCOL row, ROWCOL col) {
  const BOOL result = CZanthGrid::OnModifiedCell(row, col);
  // The array has kRegisterColumns + 1 entries so that column numbers index it directly; the test
  // keeps a larger column from writing past its end.
  if (col <= kRegisterColumns) m_ColModified[col] = 1;
  return result;
}

BOOL CTransGrid::OnLeftCell(ROWCOL row, ROWCOL col, ROWCOL newRow, ROWCOL newCol) {
  const BOOL result = CZanthGrid::OnLeftCell(row, col, newRow, newCol);
  if (col > kRegisterColumns || !m_ColModified[col]) return result;
  // Cleared before the notification goes out, so a second leaving of the cell without a new edit
  // stops at the test above. The last edited cell is recorded for each modified column that
  // reaches this point, even those, such as the number, that send no notification.
  m_ColModified[col] = 0;
  m_nLastEditedRow = row;
  m_nLastEditedCol = col;
  if (col == kColDescription || col == kColWithdrawal || col == kColDeposit || col == kColSupport)
    NotifyCellLeft(GridNotifyLeftEdited, row, col, newRow, newCol);
  return result;
}

void CTransGrid::OnLeavingRow(ROWCOL row, ROWCOL col) {
  // A description typed brings its payee's defaults before the question
  // about the row, which then shows them; the cell's leaving afterwards
  // brings nothing more.
  if (col != kColDescription || !m_ColModified[col]) return;
  m_ColModified[col] = 0;
  // Notify is given no row or column here, unlike NotifyCellLeft, so the cell is recorded first
  // for a receiver that calls GetLastEditedCell.
  m_nLastEditedRow = row;
  m_nLastEditedCol = col;
  Notify(GridNotifyLeftEdited);
}

BOOL CTransGrid::OnEndEditing(ROWCOL row, ROWCOL col) {
  const BOOL result = CZanthGrid::OnEndEditing(row, col);
  // Every way an edit of the date ends (the cell left, the focus gone to a
  // button, the edit stored for a save) ends it with the month following
  // the date, so that the row saves the month it shows.
  // A date edit thrown away (Reset, No to the save question) ends with its
  // cell no longer modified: the month stays as the discard put it back.
  CGXControl* control = col == kColDate ? GetControl(row, col) : nullptr;
  if (control != nullptr && control->GetModify() && m_ColModified[kColDate]) {
    // With the mark cleared, ending the edit again without a new change does not overwrite a month
    // chosen in the meantime.
    m_ColModified[kColDate] = 0;
    const CString text = GetCellValue(row, col);
    // Both leading characters are read below, so a shorter text is passed over and the month
    // stays.
    if (text.GetLength() >= 2) {
      const int month = std::atoi(text.Left(2));
      const bool digits = text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9';
      // A date beginning "02" gives month 2 and so kMonths[1], "Feb". One beginning "2/" fails the
      // digit test, and "00" or "13" fails the range test that also guards the index; in these
      // cases the month is left alone.
      if (digits && month >= 1 && month <= 12) SetValueRange(CGXRange(row, kColMonth), kMonths[month - 1], 0, 1);
    }
  }
  return result;
}

BOOL CTransGrid::OnValidateCell(ROWCOL row, ROWCOL col) {
  const BOOL result = CZanthGrid::OnValidateCell(row, col);
  if (!result) return result;
  CGXControl* control = GetCurrentCellControl();
  // A dialog the notification opens takes the focus, and the grid validates
  // the same cell again on losing it: that one must not open it twice.
  if (control == nullptr || !control->GetModify() || m_bNotifyingCell) return result;
  if (col == kColDate) {
    // A date that is no date (02/31) is refused here, before the month
    // follows it, not only when the row is saved.
    CString text;
    // The text is taken from the control being edited, and a refusal returns FALSE with its
    // warning set. A valid date leaves before the notifications, since none of them concerns it.
    control->GetCurrentText(text);
    CDate8 date;
    if (!date.Parse(text)) {
      SetWarningText("Date:  Invalid date.");
      return FALSE;
    }
    return result;
  }
  // Held only while Notify runs. A nested validation still gets the base class's check but returns
  // before the date test and the notifications. The result returned is the base class's, whichever
  // notification was sent.
  m_bNotifyingCell = TRUE;
  if (col == kColWithdrawal || col == kColDeposit) Notify(GridNotifyAmountChanged);
  else if (col == kColReserve) Notify(GridNotifyReserveChanged);
  else if (col == kColSupport) Notify(GridNotifySupportChanged);
  m_bNotifyingCell = FALSE;
  return result;
}

void CTransGrid::OnCellButtonClicked(ROWCOL row, ROWCOL col) {
  if (col != kColPassbook && col != kColPassbookButton) {
    CZanthGrid::OnCellButtonClicked(row, col);
    return;
  }
  CString before;
  if (col == kColPassbook) {
    // The click is taken to have switched the box already, so the earlier value is the opposite of
    // the present one: a cell now at "1" had "0" before. The button changes no value itself, so
    // its branch reads the cell as it stands.
    before = GetCellValue(row, kColPassbook) == "1" ? "0" : "1";
    Notify(GridNotifyPassbookCheck);
  } else {
    before = GetCellValue(row, kColPassbook);
    Notify(GridNotifyPassbookButton);
  }
  // Compared after the notification, whose receiver may have changed the check. A box clicked to
  // "1" and put back to "0" equals its earlier value, and the row is not marked as modified.
  if (GetCellValue(row, kColPassbook) != before) {
    // The check box is marked even when the button was pressed, because its value is the one that
    // changed.
    if (CGXControl* control = GetControl(row, kColPassbook)) {
      control->SetModify(TRUE);
      control->OnModifyCell();
    }
    // The new-row state is carried over, so that a row being added is not turned into a plain
    // modified one.
    SetEditState(EditStateModified | (IsEditState(EditStateNewRow) ? EditStateNewRow : 0));
  }
}

BOOL CTransGrid::FetchCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style, int mode, int storeKind) {
  const BOOL result = CZanthGrid::FetchCellStyle(row, col, style, mode, storeKind);
  // A tip is of no use to a caller after the value alone (the register reads
  // the amounts and accounts of every row that way).
  if (row == 0 || storeKind != kStoreCell || (col != kColSupport && col != kColReserve && col != kColNotes) ||
      !style.GetIncludeValue() || m_bValueOnly)
    return result;
  const CString value = style.GetValue();
  if (value.IsEmpty()) return result;
  if (col == kColNotes) {
    // The note is its own tip, so that text wider than the column can be read whole. The tip goes
    // into the fetched style only.
    style.SetUserAttribute(kTip, value);
    return result;
  }
  // The value is looked up in the list of its own column; when no tip is found, the style keeps
  // whatever it already had.
  const CString tip = AccountChoiceTip(col == kColSupport ? m_SupportChoices : m_ReserveChoices, value);
  if (!tip.IsEmpty()) style.SetUserAttribute(kTip, tip);
  return result;
}

// The gaps, the cleared box and the two passbook columns keep the widths SetupColumns gave them.
BOOL CTransGrid::IsColResizable(ROWCOL col) {
  return col != kColGap1 && col != kColGap2 && col != kColCleared && col != kColPassbook && col != kColPassbookButton;
}
