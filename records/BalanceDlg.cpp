/*
 * Balances one account against a statement: the user marks items as cleared, and the dialog
 * compares the adjusted ending balance with the account's current balance. LoadReconItems fills
 * m_items for the current year and, once asked for, m_prevItems for the previous one; the list
 * rows are only a view of these two lists and point back into them through their item data. Each
 * toggle changes the list in memory, rebuilds the rows and recomputes the totals. The marks reach
 * the books only in OnOK, while the statement date and ending balance are kept in the settings per
 * account.
 */
#include "records/BalanceDlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/DialogHelp.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/DialogSizer.h"
#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/window/CommCtrlDefs.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "records/AccountRegisterSeam.h"
#include "records/CancelQuestion.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/RecIO.h"
#include "store/YearFolder.h"

namespace {

// A list view keeps its column 0 left aligned, so an empty column of zero width stands there and
// Num can be right aligned. The index column has zero width too.
enum Column { kDummy, kNum, kDate, kDescription, kDecrease, kIncrease, kClr, kIndex, kColumns };
// Percent of the list's client width, in the order of Column. They add up to 96, which leaves a
// little of the width unused.
const int kPercent[kColumns] = {0, 11, 15, 32, 16, 16, 6, 0};
// Item data of a row: the item's position, with this bit for the previous
// year's list.
constexpr LPARAM kPreviousBit = 0x100000;

// The panel at the right: moved as one when the window is resized.
const int kPanel[] = {IDC_BAL_PANEL,     IDC_BAL_DATE_LABEL,     IDC_BAL_DATE,         IDC_BAL_ENDING_LABEL,
                      IDC_BAL_ENDING,    IDC_BAL_DEP_LABEL,      IDC_BAL_DEP,          IDC_BAL_WD_LABEL,
                      IDC_BAL_WD,        IDC_BAL_ADJUSTED_LABEL, IDC_BAL_ADJUSTED,     IDC_BAL_CURRENT_LABEL,
                      IDC_BAL_CURRENT,   IDC_BAL_VARIANCE_LABEL, IDC_BAL_VARIANCE,     IDC_BAL_PREVYEAR,
                      IDC_BAL_REPORT};

void SetItemText(HWND list, int row, int column, const char* text) {
  LVITEM item{};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text);
  ::SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

// A remembered size of 0 means that none was stored; OnInitDialog tests m_cx for it.
CBalanceDlg::CBalanceDlg(CWnd* parent) : CDialog(IDD_BALANCE, parent) {
  m_pSection = OpenSettingsSection(SettingsFileName, "BALAN");
  m_cx = GetSettingInt(m_pSection, 'X', 0);
  m_cy = GetSettingInt(m_pSection, 'Y', 0);
  ResetReconContext();
}

// OnDestroy sets m_pSection to null after closing it, so the section is closed here only when that
// has not happened.
CBalanceDlg::~CBalanceDlg() {
  if (m_pSection) CloseSettingsSection(m_pSection);
  // The statement may not point at lists that are gone.
  if (TheReconContext.BalanceItems == &m_items) ResetReconContext();
}

void CBalanceDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Date(pDX, m_date, m_strDate);
  DDX_Amount(pDX, m_endingEdit, m_strEnding);
}

// Without a previous year's node the number is still worked out, as the current year less one,
// because the check box shows it even when disabled.
void CBalanceDlg::FindPreviousYear() {
  m_prevYear = PreviousYearNode();
  m_prevYearNumber = m_prevYear ? std::atoi(m_prevYear->year) : std::atoi(CurrentFiscalYear) - 1;
}

BOOL CBalanceDlg::OnInitDialog() {
  char item[16];
  // The account number is the settings item, so each account has its own date ('A') and ending
  // balance ('B'). OnOK writes under the same keys.
  std::snprintf(item, sizeof item, "%d", static_cast<int>(m_account.number));
  char text[64];
  GetSettingString(m_pSection, 'A', item, "", "%s", text);
  m_strDate = text;
  GetSettingString(m_pSection, 'B', item, "", "%s", text);
  m_strEnding = text;

  m_date.SubclassEdit(IDC_BAL_DATE, this, CString(), 0);
  m_endingEdit.SubclassDlgItem(IDC_BAL_ENDING, this);
  m_endingEdit.SetFormat(CAmountEdit::kDecimals, "-9999.99", "99999.99", 2);
  m_endingEdit.SetLimitText(8);
  CDialog::OnInitDialog();
  if (CWnd* title = GetDlgItem(IDC_REC_TITLE)) SetBoldFont(title->GetSafeHwnd());
  CString caption;
  caption.Format("%d / %s", static_cast<int>(m_account.number), m_account.name);
  SetWindowText(caption);
  HWND list = ::GetDlgItem(GetSafeHwnd(), IDC_BAL_LIST);
  ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const bool asset = GetAcctClass(m_account.number) == 'A';
  SetDlgItemText(IDC_BAL_DEP_LABEL, asset ? "Uncl Deposits:" : "Uncl Charges:");
  SetDlgItemText(IDC_BAL_WD_LABEL, asset ? "Uncl Withdrawals:" : "Uncl Payments:");
  FindPreviousYear();
  char box[48];
  // Only the last two digits are shown: 2009 gives FY09.
  std::snprintf(box, sizeof box, "&Display FY%2.2d Trans", m_prevYearNumber % 100);
  SetDlgItemText(IDC_BAL_PREVYEAR, box);
  if (CWnd* prev = GetDlgItem(IDC_BAL_PREVYEAR)) prev->EnableWindow(m_prevYear ? TRUE : FALSE);
  if (CWnd* report = GetDlgItem(IDC_BAL_REPORT)) report->EnableWindow(GetRecordReportRunner() ? TRUE : FALSE);

  m_sizer.Start(this, m_cx, m_cy);
  // Without a remembered size the opening size is the one to remember.
  int dx = 0, dy = 0;
  if (m_cx == 0) m_sizer.Step(this, &m_cx, &m_cy, &dx, &dy);

  LoadReconItems(m_account.number, DataFolder, CurrentYearNode, 1, &m_items);
  SetupColumns();
  Fill(false);
  m_bChanged = 0;
  UpdateData(FALSE);
  CenterWindow();
  // Recompute reads the ending balance from the edit control, so it has to run after UpdateData
  // has put the remembered text there.
  Recompute();
  return TRUE;
}

// The headings of the two amount columns depend on the account, so they are fetched into local
// buffers; the list view copies the text when a column is inserted.
void CBalanceDlg::SetupColumns() {
  HWND list = ::GetDlgItem(GetSafeHwnd(), IDC_BAL_LIST);
  char decrease[16], increase[16];
  GetAmountColumnLabel(m_account.number, -1, 0, decrease);
  GetAmountColumnLabel(m_account.number, 1, 0, increase);
  const struct {
    const char* heading;
    int format;
  } columns[kColumns] = {{"Dummy", LVCFMT_LEFT},       {"Num", LVCFMT_RIGHT},    {"Date", LVCFMT_LEFT},
                         {"Description", LVCFMT_LEFT}, {decrease, LVCFMT_RIGHT}, {increase, LVCFMT_RIGHT},
                         {"Clr", LVCFMT_CENTER},       {"<index>", LVCFMT_LEFT}};
  for (int i = 0; i < kColumns; ++i) {
    LVCOLUMN c{};
    c.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    c.fmt = columns[i].format;
    c.pszText = const_cast<char*>(columns[i].heading);
    c.iSubItem = i;
    ::SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
  }
  SizeColumns();
}

void CBalanceDlg::SizeColumns() {
  HWND list = ::GetDlgItem(GetSafeHwnd(), IDC_BAL_LIST);
  RECT r{};
  ::GetClientRect(list, &r);
  const int width = r.right - r.left;
  // In a list 500 pixels wide, Num gets 500 * 11 / 100 = 55 and Description 160.
  for (int i = 0; i < kColumns; ++i)
    ::SendMessage(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MAKELPARAM(width * kPercent[i] / 100, 0));
}

// Appends one row for each item of the list. An item with a negative row marks the end, so nothing
// from it onward is shown.
void CBalanceDlg::AddItems(ReconList& list, bool previous) {
  HWND view = ::GetDlgItem(GetSafeHwnd(), IDC_BAL_LIST);
  for (size_t i = 0; i < list.size() && list[i].row >= 0; ++i) {
    const ReconItem& item = list[i];
    const int row = static_cast<int>(::SendMessage(view, LVM_GETITEMCOUNT, 0, 0));
    LVITEM lv{};
    lv.mask = LVIF_TEXT | LVIF_PARAM;
    lv.iItem = row;
    lv.pszText = const_cast<char*>("");
    // The position and the year's bit share one value: item 3 is 3 in the current year and
    // 0x100003 in the previous one. ItemOfRow takes it apart again.
    lv.lParam = static_cast<LPARAM>(i) | (previous ? kPreviousBit : 0);
    ::SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&lv));
    // The copy is one zero byte longer than the field, so it is terminated even when the number
    // fills the whole field.
    char number[sizeof item.number + 1] = {};
    std::memcpy(number, item.number, sizeof item.number);
    SetItemText(view, row, kNum, number);
    SetItemText(view, row, kDate, item.date);
    SetItemText(view, row, kDescription, item.description);
    CString amount = FormatDollars(item.amount, 0);
    // Square brackets set items that are not transactions apart from those that are.
    if (!item.isTransaction) amount = "[" + amount + "]";
    SetItemText(view, row, item.factor == 1 ? kIncrease : kDecrease, amount);
    SetItemText(view, row, kClr, item.cleared ? "x" : "");
    char index[16];
    std::snprintf(index, sizeof index, "%c%d", previous ? 'P' : 'C', static_cast<int>(i));
    SetItemText(view, row, kIndex, index);
  }
}

// Rebuilds all rows from the lists in memory, the previous year's first if shown, then refreshes
// the totals. With keepScroll the view returns to where it was; otherwise it goes to the last row.
void CBalanceDlg::Fill(bool keepScroll) {
  HWND view = ::GetDlgItem(GetSafeHwnd(), IDC_BAL_LIST);
  // Scroll position and selection are read before the rows are deleted, since the control loses
  // both with them.
  const int top = static_cast<int>(::SendMessage(view, LVM_GETTOPINDEX, 0, 0));
  const int perPage = static_cast<int>(::SendMessage(view, LVM_GETCOUNTPERPAGE, 0, 0));
  const int selected = static_cast<int>(::SendMessage(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  ::SendMessage(view, LVM_DELETEALLITEMS, 0, 0);
  if (m_prevLoaded && m_prevShown) AddItems(m_prevItems, true);
  AddItems(m_items, false);
  const int count = static_cast<int>(::SendMessage(view, LVM_GETITEMCOUNT, 0, 0));
  if (count > 0) {
    // Making the old bottom row visible restores the old top: with top 10 and 20 rows a page, row
    // 29 is brought into view at the bottom. A shorter list clamps this to its last row.
    int visible = keepScroll ? top + perPage - 1 : count - 1;
    if (visible >= count) visible = count - 1;
    if (visible < 0) visible = 0;
    ::SendMessage(view, LVM_ENSUREVISIBLE, static_cast<WPARAM>(visible), FALSE);
    if (selected >= 0 && selected < count) {
      LVITEM set{};
      set.state = set.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      ::SendMessage(view, LVM_SETITEMSTATE, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&set));
    }
  }
  Recompute();
}

// Gives the item behind a list row, or null when the row does not exist or its position is not a
// live item. The pointer leads into m_items or m_prevItems, so changes through it are what OnOK
// saves.
ReconItem* CBalanceDlg::ItemOfRow(int row) {
  HWND view = ::GetDlgItem(GetSafeHwnd(), IDC_BAL_LIST);
  LVITEM lv{};
  lv.mask = LVIF_PARAM;
  lv.iItem = row;
  if (!::SendMessage(view, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&lv))) return nullptr;
  ReconList& list = (lv.lParam & kPreviousBit) ? m_prevItems : m_items;
  // The mask 0xFFFFF removes the year's bit: 0x100003 becomes 3.
  const size_t index = static_cast<size_t>(lv.lParam & (kPreviousBit - 1));
  if (index >= list.size() || list[index].row < 0) return nullptr;
  return &list[index];
}

// Uncleared items are in the books but not yet on the statement, so they are added to its ending
// balance. An ending balance of 1000 with uncleared increases of 200 and decreases of 50 gives
// 1150; against a current balance of 1150 the variance is 0.
void CBalanceDlg::Recompute() {
  char text[16] = "";
  // The text comes straight from the control, so the totals can follow it without a full
  // UpdateData and its checks.
  if (GetSafeHwnd()) ::GetWindowText(::GetDlgItem(GetSafeHwnd(), IDC_BAL_ENDING), text, sizeof text);
  m_ending = ParseDollars(text);
  m_unclearedIncreases = m_unclearedDecreases = 0;
  for (const ReconList* list : {&m_prevItems, &m_items}) {
    // The test is whether the previous year was loaded, not whether it is shown: hiding its rows
    // leaves its uncleared items in the totals.
    if (list == &m_prevItems && !m_prevLoaded) continue;
    for (const ReconItem& item : *list) {
      if (item.row < 0) break;
      if (item.cleared) continue;
      (item.factor == 1 ? m_unclearedIncreases : m_unclearedDecreases) += item.amount;
    }
  }
  const long adjusted = m_ending + m_unclearedIncreases - m_unclearedDecreases;
  SetDlgItemText(IDC_BAL_DEP, FormatDollars(m_unclearedIncreases, 0));
  SetDlgItemText(IDC_BAL_WD, FormatDollars(m_unclearedDecreases, 0));
  SetDlgItemText(IDC_BAL_ADJUSTED, FormatDollars(adjusted, 0));
  SetDlgItemText(IDC_BAL_CURRENT, FormatDollars(m_account.currentBalance, 0));
  SetDlgItemText(IDC_BAL_VARIANCE, FormatDollars(adjusted - m_account.currentBalance, 0));
}

// Flips the mark in memory only. Fill then redraws the row and recomputes the totals, keeping the
// scroll position.
void CBalanceDlg::Toggle(int row) {
  ReconItem* item = ItemOfRow(row);
  if (!item) return;
  m_bChanged = 1;
  item->cleared = item->cleared ? 0 : 1;
  Fill(true);
}

// The previous year is read once, at the first tick. Later clicks only show or hide its rows, so
// marks made there survive hiding, and m_prevHold stays held until OnDestroy.
void CBalanceDlg::PreviousYearClicked() {
  const bool checked = IsDlgButtonChecked(IDC_BAL_PREVYEAR) != 0;
  if (checked && !m_prevLoaded) {
    if (!m_prevYear ||
        !LoadReconItems(m_account.number, m_prevYear->folder, m_prevYear, 0, &m_prevItems, &m_prevHold)) {
      // If the year cannot be loaded, the tick is taken back so that the box agrees with the list.
      CheckDlgButton(IDC_BAL_PREVYEAR, 0);
      return;
    }
    m_prevLoaded = true;
  }
  m_prevShown = checked;
  Fill(false);
}

// Hands the current state of the balancing to the report through TheReconContext. A blank date is
// accepted; one that is filled in must pass both checks first.
void CBalanceDlg::OnReport() {
  RecordReportRunner run = GetRecordReportRunner();
  if (!run) return;
  if (!UpdateData(TRUE)) return;
  if (!m_strDate.IsEmpty()) {
    if (!m_date.Validate("Closing Date")) return;
    char date[16], message[300];
    std::snprintf(date, sizeof date, "%s", static_cast<const char*>(m_strDate));
    if (!ValidateDlgField("Closing Date", date, 0, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr,
                          ::GetDlgItem(GetSafeHwnd(), IDC_BAL_DATE), message)) {
      DispMessage(message, MSG_WARNING);
      return;
    }
  }
  Recompute();
  ReconContext& c = TheReconContext;
  // The context gets pointers to this dialog's members, not copies, so the report shows marks not
  // yet saved. The destructor resets the context for the same reason.
  c.BalanceAccount = &m_account;
  char mmddyy[16] = "";
  if (!m_strDate.IsEmpty()) FormatDate(m_strDate, DF_YYYYMMDD, DF_MMDDYY, mmddyy);
  std::snprintf(c.BalanceStatementDate, sizeof c.BalanceStatementDate, "%.6s", mmddyy);
  c.BalanceStatementBalance = ParseDollars(m_strEnding);
  c.BalanceUnclearedPlus = m_unclearedIncreases;
  c.BalanceUnclearedMinus = m_unclearedDecreases;
  c.BalancePriorItems = m_prevLoaded ? &m_prevItems : nullptr;
  c.BalanceItems = &m_items;
  run(16, nullptr);
}

BOOL CBalanceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_BALANCE))) return TRUE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // No return here: the base class still gets the focus message after the totals are refreshed.
  if (id == IDC_BAL_ENDING && code == EN_KILLFOCUS) Recompute();
  if (code == BN_CLICKED && id == IDC_BAL_PREVYEAR) {
    PreviousYearClicked();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_BAL_REPORT) {
    OnReport();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CBalanceDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && static_cast<int>(hdr->idFrom) == IDC_BAL_LIST && hdr->code == NM_DBLCLK) {
    const NMITEMACTIVATE* act = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
    int row = act->iItem;
    // A double click that hits no item reports -1; the selected row, if there is one, is toggled
    // instead.
    if (row < 0)
      row = static_cast<int>(::SendDlgItemMessage(GetSafeHwnd(), IDC_BAL_LIST, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                  LVNI_SELECTED));
    if (row >= 0) Toggle(row);
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CBalanceDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages can arrive while the window is being created, before OnInitDialog has started
  // the sizer; there is nothing to lay out yet.
  if (!m_sizer.Started()) return;
  int dx = 0, dy = 0;
  m_sizer.Step(this, &m_cx, &m_cy, &dx, &dy);
  auto move = [this](int id, int x, int y, BOOL whole) {
    if (CWnd* w = GetDlgItem(id)) MoveControlBy(w, x, y, whole);
  };
  if (dx != 0 || dy != 0) {
    move(IDC_REC_SEPARATOR, dx, 0, FALSE);
    move(IDC_BAL_LIST, dx, dy, FALSE);
    for (int id : kPanel) move(id, dx, 0, TRUE);
    // The buttons share the added width so their gaps grow evenly: for a dx of 30, OK moves 10,
    // Cancel 20 and Help 30.
    move(IDOK, dx / 3, dy, TRUE);
    move(IDCANCEL, 2 * dx / 3, dy, TRUE);
    move(IDC_SHELL_HELP, dx, dy, TRUE);
    SizeColumns();
  }
  m_sizer.Finish(this);
}

void CBalanceDlg::OnDestroy() {
  // However the balancing ends (OK, Cancel, Esc, the window closed), the
  // previous year goes back to whoever asks for it next.
  m_prevHold.reset();
  // The size is written while the section is still open, and clearing the pointer keeps the
  // destructor from closing it a second time.
  if (!m_closed && m_pSection) {
    WriteDialogSize(m_pSection, 'X', m_cx);
    WriteDialogSize(m_pSection, 'Y', m_cy);
    CloseSettingsSection(m_pSection);
    m_pSection = nullptr;
  }
  m_closed = true;
  CDialog::OnDestroy();
}

// Stores the date and ending balance in the settings, then saves the marks, the previous year's
// before the current one's. If either save is refused the dialog stays open with the marks still
// in memory.
void CBalanceDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // A refusal of the books (their folder, a change waiting in their
  // journal) is told as the marks' save refused.
  const RefusedActWords act("The cleared marks were not saved");
  char item[16];
  std::snprintf(item, sizeof item, "%d", static_cast<int>(m_account.number));
  PutSettingString(m_pSection, 'A', item, m_strDate);
  PutSettingString(m_pSection, 'B', item, m_strEnding);
  // The previous year is saved whenever it was loaded, even if its rows are hidden now, under the
  // hold taken when it was read.
  if (m_prevLoaded && !SaveClearedFlags(m_prevYear ? m_prevYear->folder : "", m_prevYear, 0, m_prevItems, &m_prevHold))
    return;
  if (!SaveClearedFlags(DataFolder, CurrentYearNode, 1, m_items)) return;
  EndDialog(IDOK);
}

void CBalanceDlg::OnCancel() {
  // Toggle sets m_bChanged and never clears it, so marking an item and unmarking it again still
  // counts as a change. Saving from here runs the same OnOK as the button.
  CancelAskingToSave(*this, m_bChanged != 0, "Do you wish to save your changes", [this] { OnOK(); });
}
