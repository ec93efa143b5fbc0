// The register grid's row editing: the edit buffers follow the cells the
// treasurer changes, and a finished row is checked and saved.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/DateEdit.h"
#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/Trace.h"
#include "common/UnitVocab.h"
#include "grid/cells/GXControl.h"
#include "registers/AccountChoices.h"
#include "registers/SplitDlg.h"
#include "registers/SuppGridDlg.h"
#include "registers/TransGDlg.h"
#include "registers/TransRules.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/SplitStore.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"
#include "store/Xfer.h"
#include "store/YearFolder.h"

namespace {
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
CString Cents(long cents) {
  CString text;
  text.Format("%ld", cents);
  return text;
}
}  // namespace

CString CTransGDlg::GetAmountText(ROWCOL row) {
  const CString withdrawal = m_grid.GetCellText(row, kColWithdrawal);
  return withdrawal.IsEmpty() ? m_grid.GetCellText(row, kColDeposit) : withdrawal;
}

void CTransGDlg::SetRowAmount(ROWCOL row, long amount) {
  SetCell(row, m_grid.GetCellText(row, kColWithdrawal).IsEmpty() ? kColDeposit : kColWithdrawal, Cents(amount));
  RecomputeBalances(row);
}

void CTransGDlg::AmountChanged(ROWCOL row, ROWCOL col) {
  TransactionDetail& W = *m_edit;
  TransactionRecord& t = W.transaction;
  long amount;
  if (col == kColWithdrawal) {
    SetCell(row, kColDeposit, "");
    amount = std::atol(m_grid.GetCellText(row, kColWithdrawal));
    t.factor = -1;
  } else {
    SetCell(row, kColWithdrawal, "");
    amount = std::atol(m_grid.GetCellText(row, kColDeposit));
    t.factor = 1;
  }
  RecomputeBalances(row);
  FollowTransactionSide(W, m_cClass);
  if (amount == t.amount) return;
  t.amount = amount;
  if (IsSingleLine()) W.lines[0].amount = amount;
  if (!IsSingleLine()) {
    DispMessage("Support accounts are out of balance", MSG_INFORMATION);
    OnSupportGrid();
  } else if (W.lines[0].split) {
    DispMessage(CString(UnitNoun) + "'s passbook share has changed", MSG_INFORMATION);
    EditPassbookSplit();
  }
}

void CTransGDlg::SupportChanged(ROWCOL row) {
  TransactionDetail& W = *m_edit;
  TransactionRecord& t = W.transaction;
  const CString text = m_grid.GetCellText(row, kColSupport);
  if (!IsSingleLine() && text != "Split") {
    if (AskQuestion("Do you really want to discard the multiple-account entries", ANSWER_NO, 0) != ANSWER_YES) {
      SetCell(row, kColSupport, "Split");
      return;
    }
    DiscardSupportLines(W);
  }
  SupportLineRecord& l0 = W.lines[0];
  // "Split" takes line 0 into the support grid as it is, with its reserve
  // and passbook split.
  if (text == "Split") {
    t.multiLine = 1;
    OnSupportGrid();
    return;
  }
  const int account = std::atoi(text);
  // An emptied cell decides nothing yet (the save asks for an account); the
  // same account typed again changes nothing.
  if (account == 0) return;
  if (account == l0.account) {
    t.multiLine = 0;
    ShowLineCells(row);
    return;
  }
  l0.amount = t.amount;
  // A reserve is proposed only from the one last saved with this very
  // support account.
  if (!TakeSupportAccount(l0, W.splits[0], W.shares[0], account, m_account.number, m_cClass, t.factor,
                          RememberedReserve(m_pTransSection, 'R', account), &m_reserveProposed,
                          m_grid.FillsDefaults() ? SupportTakenAs::kMovingOn : SupportTakenAs::kAsShown)) {
    ShowLineCells(row);
    return;
  }
  t.multiLine = 0;
  for (int i = 1; i < kLinesPerTransaction; ++i) {
    ResetSupportLine(i, &W.lines[i]);
    ResetSplitBuffers(&W.splits[i], W.shares[i]);
  }
  ShowLineCells(row);
  if (l0.account == kDuesAccount && l0.split && LineUnitShare(l0, m_account.number, t.factor, W.shares[0]) != 0) {
    DispMessage(CString("There may not be a ") + UnitNoun + " Share for dues", MSG_WARNING);
    EditPassbookSplit();
  }
}

void CTransGDlg::ShowLineCells(ROWCOL row) {
  const TransactionDetail& W = *m_edit;
  const SupportLineRecord& l0 = W.lines[0];
  const bool single = IsSingleLine();
  // The reserve shows in its own cell except where it is the support
  // account itself (a reserve account as support, the allocation register).
  const bool reserveShown = single && l0.reserveAccount != 0 && ClassOf(l0.account) != 'R';
  SetCell(row, kColSupport, !single ? CString("Split") : l0.account != 0 ? Cents(l0.account) : CString());
  SetCell(row, kColReserve, reserveShown ? Cents(l0.reserveAccount) : CString());
  SetCell(row, kColPassbook, single && l0.split ? "1" : "0");
  UpdateRowControls(row);
}

void CTransGDlg::ReserveChanged(ROWCOL row) {
  TransactionDetail& W = *m_edit;
  m_reserveProposed = false;
  ChooseReserve(W.lines[0], std::atoi(m_grid.GetCellText(row, kColReserve)), m_cClass, W.transaction.factor,
                W.transaction.amount);
}

void CTransGDlg::OnLeftEdited() {
  ROWCOL row = 0, col = 0;
  m_grid.GetLastEditedCell(row, col);
  // The payee's amount and account come in only as its cell is left for
  // another cell, where they show before a save takes them.
  if (row >= 1 && row <= m_grid.GetRowCount() && col == kColDescription && m_grid.FillsDefaults())
    AutoFillFromDescription(row);
}

void CTransGDlg::AutoFillFromDescription(ROWCOL row) {
  const CString description = m_grid.GetCellText(row, kColDescription);
  if (description.IsEmpty() || !m_grid.GetCellText(row, kColWithdrawal).IsEmpty() ||
      !m_grid.GetCellText(row, kColDeposit).IsEmpty() || !m_grid.GetCellText(row, kColSupport).IsEmpty())
    return;
  const int r = LatestTransactionWithPayee(m_account.number, description);
  if (r < 0) return;
  auto earlier = std::make_unique<TransactionDetail>();
  char error[256] = "";
  if (!LoadTransaction(r, &earlier->transaction, earlier->lines, nullptr, nullptr, error)) return;
  const ROWCOL amountCol = earlier->transaction.factor == 1 ? kColDeposit : kColWithdrawal;
  SetCell(row, amountCol, Cents(earlier->transaction.amount));
  SetCell(row, amountCol == kColDeposit ? kColWithdrawal : kColDeposit, "");
  AmountChanged(row, amountCol);
  SetCell(row, kColSupport, earlier->transaction.multiLine ? CString() : Cents(earlier->lines[0].account));
  SupportChanged(row);
  m_grid.MarkRowModified();
}

void CTransGDlg::OnPassbookCheck() {
  CTraceScope scope("CTransGDlg::OnPassbookCheck");
  if (!IsSingleLine()) return;
  TransactionDetail& W = *m_edit;
  if (!W.lines[0].split) {
    EditPassbookSplit();
    return;
  }
  AskDiscardPassbookSplit(W);
  ShowLineCells(CurrentRow());
}

void CTransGDlg::EditPassbookSplit() {
  TransactionDetail& W = *m_edit;
  const ROWCOL row = CurrentRow();
  if (!RowAsTyped(row)) return;
  CSplitDlg dlg(this);
  dlg.m_nFactor = W.transaction.factor;
  dlg.m_nTransAccount = m_account.number;
  dlg.m_nSupportAccount = W.lines[0].account;
  dlg.m_pAmount = &W.transaction.amount;
  dlg.m_pSplit = &W.splits[0];
  dlg.m_pShares = W.shares[0];
  dlg.m_pTransaction = &W;
  dlg.m_nLineSlot = 0;
  const bool ok = dlg.DoModal() == IDOK;
  if (ok) {
    W.lines[0].amount = W.transaction.amount;
    SetRowAmount(row, W.transaction.amount);
  }
  W.lines[0].split = AnyPassbookShare(W.shares[0]) ? 1 : 0;
  if (!W.lines[0].split) ResetSplitBuffers(&W.splits[0], W.shares[0]);
  ShowLineCells(row);
  UpdateButtons();
  if (ok) m_grid.MarkRowModified();
}

void CTransGDlg::OnSupportGrid() {
  TransactionDetail& W = *m_edit;
  const ROWCOL row = CurrentRow();
  if (row < 2 || !RowAsTyped(row)) return;
  W.lines[0].id = W.transaction.id;
  CSuppGridDlg dlg(W, *m_loaded, this);
  dlg.m_pAccount = &m_account;
  dlg.m_pLoadedLines = &m_nLineCount;
  const bool ok = dlg.DoModal() == IDOK;
  if (ok) SetRowAmount(row, W.transaction.amount);
  LoadAccountLists(3);
  bool multi = false;
  SettleSupportLines(W, &multi);
  W.transaction.multiLine = multi ? 1 : 0;
  ShowLineCells(row);
  UpdateButtons();
  if (ok) m_grid.MarkRowModified();
}

CString CTransGDlg::FindNextTransNumber() {
  char next[9];
  if (!NextCheckNumber(m_account.number, 0, next)) DispMessage("The next transaction number could not be found", MSG_ERROR);
  return next;
}

void CTransGDlg::OnNextNumber(HWND edit) {
  const CString next = FindNextTransNumber();
  if (edit != nullptr) ::SetWindowText(edit, next);
}

void CTransGDlg::OnNewAccount(HWND) { CreateAccount(CurrentCellInColumn(m_grid, kColSupport)); }

void CTransGDlg::CreateAccount(bool supportList) {
  AddAccountInGridCell(this, m_grid, supportList, [this](int flags) { LoadAccountLists(flags); });
}

// Reads the cells no notification follows as they change into the edit
// buffers, as the save reads them, stopping at the first refusal (its text
// in `msg`); an unreadable date clears `dateOk` and stops the reading too.
void CTransGDlg::TakeTypedCells(ROWCOL row, char (&msg)[kSaveMessageSize], bool* dateOk) {
  TransactionRecord& t = m_edit->transaction;
  char text[64];
  auto cell = [&](ROWCOL col) {
    std::snprintf(text, sizeof text, "%s", static_cast<const char*>(m_grid.GetCellText(row, col)));
    return text;
  };
  ValidateField("Num", cell(kColNumber), 0, FIELD_TEXT, 0, nullptr, nullptr, msg);
  TakeTypedNumber(text, t.number);
  // The date must be readable, then inside the fiscal year.
  if (!msg[0]) {
    CDate8 date;
    if (!date.Parse(cell(kColDate))) {
      *dateOk = false;
      std::snprintf(msg, sizeof msg, "Date:  Invalid date.");
    } else {
      std::snprintf(text, sizeof text, "%s", static_cast<const char*>(date.GetText()));
      const FiscalYearRange year = FiscalYearDates();
      ValidateField("Date", text, 1, FIELD_DATE, DF_YYYYMMDD, year.start, year.end, msg);
      std::snprintf(t.date, sizeof t.date, "%.8s", text);
    }
  }
  const auto going = [&] { return !msg[0] && *dateOk; };
  // The month is required and one of the twelve names.
  if (going() && ValidateField("Month", cell(kColMonth), 1, FIELD_DATE, DF_MON, nullptr, nullptr, msg)) {
    for (int m = 0; m < 12; ++m)
      if (CString(kMonths[m]).CompareNoCase(text) == 0) t.month = m;
  }
  if (going()) std::snprintf(t.payee, sizeof t.payee, "%.25s", cell(kColDescription));
  if (going()) t.cleared = std::atoi(cell(kColCleared)) != 0 ? 1 : 0;
  if (going()) std::snprintf(t.remarks, sizeof t.remarks, "%.40s", cell(kColNotes));
}

// Reads the row's cells into the edit buffers in the order the treasurer
// meets them, stopping at the first refusal (its text in `msg`); an
// unreadable date clears `dateOk` and stops the reading too.
void CTransGDlg::TakeRowCells(ROWCOL row, char (&msg)[kSaveMessageSize], bool* dateOk) {
  TransactionDetail& W = *m_edit;
  TransactionRecord& t = W.transaction;
  char text[64];
  auto cell = [&](ROWCOL col) {
    std::snprintf(text, sizeof text, "%s", static_cast<const char*>(m_grid.GetCellText(row, col)));
    return text;
  };
  // The row saves as the transaction it was loaded as (a new row keeps the
  // id and status the store proposed).
  t.id = m_loaded->transaction.id;
  t.status = m_loaded->transaction.status;
  TakeTypedCells(row, msg, dateOk);
  const auto going = [&] { return !msg[0] && *dateOk; };
  // The amount is required; its column gives the side.
  if (going()) {
    std::snprintf(text, sizeof text, "%s", static_cast<const char*>(GetAmountText(row)));
    if (ValidateField("Amount", text, 1, FIELD_NUMBER, 0, nullptr, nullptr, msg)) t.amount = std::atol(text);
    t.factor = m_grid.GetCellText(row, kColWithdrawal).IsEmpty() ? 1 : -1;
  }
  // The support account is required: an account, or "Split" for several.
  if (going() && ValidateField("Support", cell(kColSupport), 1, FIELD_TEXT, 0, nullptr, nullptr, msg))
    t.multiLine = CString(text) == "Split" ? 1 : 0;
  // A single line is the row's own: its account, its reserve and whether
  // it keeps its passbook split are the cells'; a reserve account as the
  // support (the allocation register) is its own reserve.
  if (going() && !t.multiLine) {
    SupportLineRecord& l0 = W.lines[0];
    l0.account = std::atoi(text);
    if (!ReserveIsTheSupport(l0, m_account.number, t.factor))
      ChooseReserve(l0, std::atoi(cell(kColReserve)), m_cClass, t.factor, t.amount);
    l0.split = std::strcmp(cell(kColPassbook), "1") == 0 && AnyPassbookShare(W.shares[0]) ? 1 : 0;
  }
  // Every line takes the side the row's amount now stands on: lines made
  // before the amount was typed were made for the side proposed then.
  if (going()) FollowTransactionSide(W, m_cClass);
}

bool CTransGDlg::LoadRowTransaction(ROWCOL row) {
  const CString id = m_grid.GetCellValue(row, kColId);
  if (id.IsEmpty()) {
    if (m_nCurrentIndex >= 0) LoadTrans(-1);
    return true;
  }
  const long stored = std::atol(id);
  const int index = LiveTransactionRow(stored);
  if (index < 0) {
    char text[128];
    FormatErrorText(text, ERR_NOT_FOUND, "transaction");
    DispMessage(text, MSG_ERROR);
    return false;
  }
  if (index != m_nCurrentIndex || m_loaded->transaction.id != stored) LoadTrans(index);
  return m_nCurrentIndex == index && m_loaded->transaction.id == stored;
}

namespace {

// The column of the cell a refusal names: the field its message begins with,
// or the field the posting rules name.
ROWCOL ColumnOfField(const char* msg) {
  static const struct {
    const char* name;
    ROWCOL col;
  } kFields[] = {{"Num:", kColNumber},       {"Date:", kColDate},       {"Month:", kColMonth},
                 {"Amount:", kColWithdrawal}, {"Support:", kColSupport}, {"Notes:", kColNotes}};
  for (const auto& f : kFields)
    if (std::strncmp(msg, f.name, std::strlen(f.name)) == 0) return f.col;
  return 0;
}

ROWCOL ColumnOfField(PostingField field) {
  switch (field) {
    case PostingField::kNumber: return kColNumber;
    case PostingField::kAmount: return kColWithdrawal;
    case PostingField::kSupport: return kColSupport;
    case PostingField::kRemarks: return kColNotes;
    case PostingField::kReserve: return kColReserve;
    case PostingField::kSplit:
    case PostingField::kNone: break;
  }
  return 0;
}

}  // namespace

bool CTransGDlg::RowAsTyped(ROWCOL row) {
  char msg[kSaveMessageSize] = "";
  bool dateOk = true;
  TakeTypedCells(row, msg, &dateOk);
  if (!msg[0] && dateOk) return true;
  DispMessage(msg, MSG_WARNING);
  FocusCellAfterBox(row, !dateOk ? kColDate : ColumnOfField(msg));
  return false;
}

void CTransGDlg::FocusCellAfterBox(ROWCOL row, ROWCOL col) {
  if (col == 0) return;
  // The amount stands in the column of its side.
  if (col == kColWithdrawal && m_grid.GetCellText(row, kColWithdrawal).IsEmpty() &&
      (!m_grid.GetCellText(row, kColDeposit).IsEmpty() || m_edit->transaction.factor == 1))
    col = kColDeposit;
  m_grid.KeysToCellAfterBox(row, col);
}

PostingField CTransGDlg::CheckRowRules(ROWCOL row, char (&msg)[kSaveMessageSize], bool* told) {
  TransactionDetail& W = *m_edit;
  TransactionRecord& t = W.transaction;
  char number[sizeof t.number];
  std::snprintf(number, sizeof number, "%s", t.number);
  PostingProblem problem;
  // A reserve the register filled in, not chosen, is named so where a
  // share would take it below zero.
  const ProposedReserve proposed = ProposedReserveOf(W.lines[0], 0, !t.multiLine && m_reserveProposed, "Resrv");
  const bool passed =
      CheckBeforePosting(W, *m_loaded, m_account.number, m_nCurrentIndex < 0, "Notes", &problem, &proposed);
  // A number found anew for one in use shows in the row.
  if (std::strcmp(number, t.number) != 0) SetCell(row, kColNumber, t.number);
  if (passed) return PostingField::kNone;
  std::snprintf(msg, sizeof msg, "%s", static_cast<const char*>(problem.message));
  *told = problem.told;
  return problem.field;
}

bool CTransGDlg::SaveRow() {
  // The treasurer asked for a save: a refusal of the books' folder, made
  // on the way (reading the reserves, say), is told as the save refused.
  // The register offers to open the year again itself where its folder
  // changed (OnSave): File > Open cannot be reached from it.
  const RefusedActWords act("The transaction was not saved", "The transaction was saved", ReopenBy::kFromTheScreen);
  TransactionDetail& W = *m_edit;
  TransactionRecord& t = W.transaction;
  const ROWCOL row = CurrentRow();
  // The row names the transaction it saves, by its id: the buffers are that
  // live transaction's, whatever rows moved or went since they were loaded.
  if (row < 2 || !LoadRowTransaction(row)) return false;
  char msg[kSaveMessageSize] = "";
  bool dateOk = true;
  TakeRowCells(row, msg, &dateOk);
  ROWCOL named = msg[0] ? ColumnOfField(msg) : 0;
  const bool single = !t.multiLine;
  // A refusal told already (the books could not be read): the save stops.
  bool told = false;
  const PostingField refused = !msg[0] && dateOk ? CheckRowRules(row, msg, &told) : PostingField::kNone;
  if (refused != PostingField::kNone) named = ColumnOfField(refused);
  // The treasurer kept a passbook split from being saved so, or the
  // reserve the register proposed from being taken from.
  const bool splitKept = refused == PostingField::kSplit, reserveKept = refused == PostingField::kReserve;
  // The question about a line's reserve part was cancelled: back to the
  // amount.
  const bool amountKept = told && refused == PostingField::kAmount;
  // The box about a cell leaves the keys in that cell; so does the
  // question about a reserve only proposed, whose No goes to its cell.
  if (msg[0] || !dateOk || reserveKept || amountKept) FocusCellAfterBox(row, !dateOk ? kColDate : named);
  // A single support line takes the transaction's id, amount and cleared
  // mark.
  if (!msg[0] && dateOk && single) PrepareSingleLine(W, m_nCurrentIndex < 0 ? nullptr : m_loaded.get());
  ClearUnclaimedPassbookData(W);
  // The reserve account last used with this support account is proposed
  // the next time that support account is chosen.
  if (single && W.lines[0].account != 0)
    PutSettingString(m_pTransSection, 'R', Cents(W.lines[0].account), Cents(W.lines[0].reserveAccount));
  // A save the store refuses is a failed save: the row stays in edit with
  // the store's message.
  bool saved = false;
  if (msg[0]) {
    DispMessage(msg, MSG_WARNING);
  } else if (told || reserveKept) {
    // Told in its own box (the question about a reserve only proposed
    // among them, whose No leaves the keys in its cell): nothing opens
    // after it, nothing is saved.
  } else if (splitKept) {
    // Back to the split the question was about, where the line may still
    // keep one (a share taken off with its support account stays in edit).
    if (!single) OnSupportGrid();
    else if (PassbookSplitAllowed(W.lines[0].account)) EditPassbookSplit();
  } else if (dateOk) {
    saved = NameItemsSold(W, m_account.number) &&
            XferTransaction(1, m_account.number, m_nCurrentIndex, 0, &t, W.lines, W.splits, W.shares,
                            &W.reservesAllowed) != 0;
  }
  // A readable date leaves the payee list refreshed with whatever was typed,
  // and a stored row its id.
  if (dateOk) {
    LoadDescriptionChoices();
    if (saved) SetCell(row, kColId, Cents(t.id));
  }
  return dateOk && !msg[0] && saved;
}
