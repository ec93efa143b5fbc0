// The transaction form's checks and saving, and the actions that leave the
// transaction in the form: Edit, Delete, Reset and Close.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/LoadedYear.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Window.h"
#include "registers/AccountChoices.h"
#include "registers/SplitDlg.h"
#include "registers/TransDlg.h"
#include "registers/TransRules.h"
#include "registers/YearOpenedAgain.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/SplitStore.h"
#include "store/TransStore.h"
#include "store/Xfer.h"
#include "store/YearFolder.h"

// The checks run in the order the treasurer reads the form; each step takes
// its fields into the working transaction and stops at the first problem,
// leaving its warning in `msg` (with the focus on the field) or, for a check
// that shows its own message (the date edit's), returning false with `msg`
// empty. One warning at most is shown, at the end.
int CTransDlg::Validate() {
  // Enter and Alt+P post while the keys may still be in an account field:
  // what they name is taken first, with its questions, as leaving the
  // field takes it.
  if (!m_supportField.TakeTyped() || !m_reserveField.TakeTyped()) return 0;
  char msg[kMessageSize] = "";
  bool taken = TakeHeader(msg) && TakeAmount(msg) && TakeSupport(msg);
  if (taken) {
    TakeRemarks();
    taken = CheckRules(msg);
  }
  if (taken) CompleteSingleLine();
  DropUnclaimedSplits();
  if (msg[0]) {
    DispMessage(msg, MSG_WARNING);
    return 0;
  }
  if (!taken) return 0;
  TransactionDetail& W = *m_work;
  // A sale on 399 names the item it brings in; a cancelled question keeps
  // the form as it is.
  if (!NameItemsSold(W, m_account.number)) return 0;
  // A save the store refuses keeps the form as it is: the store has shown
  // why.
  if (!XferTransaction(1, m_account.number, m_nRow, 0, &W.transaction, W.lines, W.splits, W.shares,
                       &W.reservesAllowed))
    return 0;
  RefreshTransaction(W.transaction.id, m_nRow < 0);
  return 1;
}

bool CTransDlg::TakeHeader(char (&msg)[kMessageSize]) {
  TransactionRecord& t = m_work->transaction;
  char text[64];
  // The record's identity is the loaded one's, whatever the form holds.
  t.id = m_loaded->transaction.id;
  t.status = m_loaded->transaction.status;
  ::GetWindowText(Item(IDC_TRN_NUMBER), text, sizeof text);
  ValidateDlgField("Num", text, 0, FIELD_TEXT, 0, nullptr, nullptr, Item(IDC_TRN_NUMBER), msg);
  TakeTypedNumber(text, t.number);
  if (msg[0]) return false;

  // The date edit checks its own text first and shows its own message.
  CString date;
  m_date.SaveValue(date);
  if (!m_date.Validate("Date")) return false;
  std::snprintf(text, sizeof text, "%s", static_cast<const char*>(date));
  const FiscalYearRange year = FiscalYearDates();
  ValidateDlgField("Date", text, 1, FIELD_DATE, DF_YYYYMMDD, year.start, year.end, Item(IDC_TRN_DATE), msg);
  std::snprintf(t.date, sizeof t.date, "%.8s", text);
  if (msg[0]) return false;

  std::snprintf(text, sizeof text, "%s", static_cast<const char*>(ComboText(Item(IDC_TRN_MONTH))));
  if (!ValidateDlgField("Month", text, 1, FIELD_DATE, DF_MON, nullptr, nullptr, Item(IDC_TRN_MONTH), msg))
    return false;
  t.month = static_cast<LONG>(::SendMessage(Item(IDC_TRN_MONTH), CB_GETCURSEL, 0, 0));

  ::GetWindowText(Item(IDC_TRN_DESCR), text, sizeof text);
  std::snprintf(t.payee, sizeof t.payee, "%.25s", text);
  t.factor = FactorOfType(ComboText(Item(IDC_TRN_TYPE)));
  return true;
}

bool CTransDlg::HeaderAsTyped() {
  char msg[kMessageSize] = "";
  if (!TakeHeader(msg)) {
    if (msg[0]) DispMessage(msg, MSG_WARNING);
    return false;
  }
  // The lines follow the type as it now stands, as leaving its list does.
  OnTypeKillFocus();
  TakeRemarks();
  m_work->transaction.cleared = IsDlgButtonChecked(IDC_TRN_CLEAR) ? 1 : 0;
  return true;
}

bool CTransDlg::TakeAmount(char (&msg)[kMessageSize]) {
  CString amount;
  m_amount.GetText(amount);
  char text[64];
  std::snprintf(text, sizeof text, "%s", static_cast<const char*>(amount));
  if (!ValidateDlgField("Amount", text, 1, FIELD_NUMBER, 0, nullptr, nullptr, Item(IDC_TRN_AMOUNT), msg))
    return false;
  // Enter and Alt+P post while the amount field still has the focus, so its
  // leave step has not run: it runs here, bringing the support lines or the
  // passbook shares to a changed amount (or opening them to be brought),
  // so that no amount is posted with lines or shares made for another.
  OnAmountKillFocus();
  return true;
}

bool CTransDlg::TakeSupport(char (&msg)[kMessageSize]) {
  TransactionDetail& W = *m_work;
  TransactionRecord& t = W.transaction;
  t.cleared = IsDlgButtonChecked(IDC_TRN_CLEAR) ? 1 : 0;
  CString support = ComboText(Item(IDC_TRN_SUPPORT));
  support.TrimLeft();
  char text[64];
  std::snprintf(text, sizeof text, "%s", static_cast<const char*>(support));
  if (!ValidateDlgField("Support", text, 1, FIELD_TEXT, 0, nullptr, nullptr, Item(IDC_TRN_SUPPORT), msg))
    return false;
  t.multiLine = support == "Split" ? 1 : 0;
  // A single line is the form's own: its account, its reserve and whether
  // it keeps its passbook split are what the lists and the box show; a
  // reserve account as the support (the allocation register) is its own
  // reserve.
  if (!t.multiLine) {
    SupportLineRecord& l = W.lines[0];
    l.account = LeadingNumber(support);
    if (!ReserveIsTheSupport(l, m_account.number, t.factor))
      ChooseReserve(l, LeadingNumber(ComboText(Item(IDC_TRN_RESERVE))), m_cClass, t.factor, t.amount);
    l.split = IsDlgButtonChecked(IDC_TRN_PBCHECK) && AnyPassbookShare(W.shares[0]) ? 1 : 0;
  }
  // The lines follow the type and the amount as they now stand.
  OnTypeKillFocus();
  if (!t.multiLine) W.lines[0].amount = t.amount;
  return true;
}

void CTransDlg::TakeRemarks() {
  TransactionRecord& t = m_work->transaction;
  char text[64];
  ::GetWindowText(Item(IDC_TRN_REMARKS), text, sizeof text);
  std::snprintf(t.remarks, sizeof t.remarks, "%.40s", text);
}

bool CTransDlg::CheckRules(char (&msg)[kMessageSize]) {
  TransactionRecord& t = m_work->transaction;
  char number[sizeof t.number];
  std::snprintf(number, sizeof number, "%s", t.number);
  PostingProblem problem;
  // A reserve the form filled in, not chosen, is named so where a share
  // would take it below zero.
  const ProposedReserve proposed =
      ProposedReserveOf(m_work->lines[0], 0, !m_work->transaction.multiLine && m_reserveProposed, "Reserve Account");
  const bool passed =
      CheckBeforePosting(*m_work, *m_loaded, m_account.number, m_nRow < 0, "Remarks", &problem, &proposed);
  // A number found anew for one in use shows in the form.
  if (std::strcmp(number, t.number) != 0) {
    m_loading = true;
    SetDlgItemText(IDC_TRN_NUMBER, t.number);
    m_loading = false;
  }
  if (passed) return true;
  std::snprintf(msg, kMessageSize, "%s", static_cast<const char*>(problem.message));
  switch (problem.field) {
    case PostingField::kNumber: ::SetFocus(Item(IDC_TRN_NUMBER)); break;
    case PostingField::kAmount: ::SetFocus(Item(IDC_TRN_AMOUNT)); break;
    case PostingField::kSupport: ::SetFocus(Item(IDC_TRN_SUPPORT)); break;
    case PostingField::kRemarks: ::SetFocus(Item(IDC_TRN_REMARKS)); break;
    case PostingField::kReserve: ::SetFocus(Item(IDC_TRN_RESERVE)); break;
    // The treasurer kept the split from being saved so: back to it.
    case PostingField::kSplit:
      if (m_work->transaction.multiLine) OnSplit();
      else if (PassbookSplitAllowed(m_work->lines[0].account)) OnPassbookSplit();
      break;
    case PostingField::kNone: break;
  }
  return false;
}

void CTransDlg::CompleteSingleLine() {
  TransactionDetail& W = *m_work;
  const TransactionRecord& t = W.transaction;
  if (t.multiLine) return;
  // The one support line carries the transaction's amount, date status and
  // clearing; its reserve moves by the whole amount (or by what the
  // passbook split reserves).
  PrepareSingleLine(W, m_nRow < 0 ? nullptr : m_loaded.get());
}

void CTransDlg::DropUnclaimedSplits() {
  // No line keeps passbook data its flag does not claim: the store would
  // post it.
  ClearUnclaimedPassbookData(*m_work);
}

int CTransDlg::PostTrans() {
  // Enter, Alt+P and Yes to the save question post with the keys perhaps
  // still in the amount field: it is left first, as a click on Post leaves
  // it, so that an amount typed past its limits is told and held to them
  // however the form is posted, and what is posted is what the field shows.
  if (::GetFocus() == Item(IDC_TRN_AMOUNT)) ::SetFocus(Item(IDC_TRN_POST));
  // The treasurer asked for a save: a refusal of the books' folder, made
  // on the way (reading the reserves, say), is told as the save refused.
  // The form offers to open the year again itself where its folder
  // changed: File > Open cannot be reached from it.
  const SaveThatMayOpenTheYearAgain save;
  const RefusedActWords act("The transaction was not saved", "The transaction was saved", ReopenBy::kFromTheScreen);
  const PostRunning running(*this);
  // The year's folder changed under the form (a disk mounted again): asked
  // first, the post's one box, since a post there could only be refused;
  // opened again from there where the treasurer says so, the entry is
  // posted in those books as typed, and the list then shows them.
  const AskedBeforeSave asked = OfferYearOpenedAgainBeforeSave("the transaction");
  if (asked == AskedBeforeSave::kKeptHere) return 0;
  if (asked == AskedBeforeSave::kNotOpened) {
    if (!YearLoaded()) EndDialog(m_bPosted ? IDOK : IDCANCEL);
    return 0;
  }
  if (asked == AskedBeforeSave::kOpenedAgain) m_work->reservesAllowed.clear();
  bool posted = Validate();
  // Changed while the post ran: offered after its refusal.
  if (!posted && asked == AskedBeforeSave::kNotAsked) {
    if (!OfferYearOpenedAgain("the transaction")) {
      if (!YearLoaded()) EndDialog(m_bPosted ? IDOK : IDCANCEL);
      return 0;
    }
    m_work->reservesAllowed.clear();
    posted = Validate();
    if (posted) FillList(false);
  } else if (posted && asked == AskedBeforeSave::kOpenedAgain) {
    FillList(false);
  }
  if (!posted) return 0;
  m_bChanged = 0;
  m_bPosted = 1;
  const TransactionDetail& W = *m_work;
  if (!W.transaction.multiLine) {
    char item[16], value[16];
    std::snprintf(item, sizeof item, "%d", static_cast<int>(W.lines[0].account));
    std::snprintf(value, sizeof value, "%d", static_cast<int>(W.lines[0].reserveAccount));
    PutSettingString(m_pSection, 'A', item, value);
    const CString type = ComboText(Item(IDC_TRN_TYPE)), support = ComboText(Item(IDC_TRN_SUPPORT));
    if (W.transaction.payee[0]) {
      PutSettingString(m_pSection, 'B', W.transaction.payee, type);
      PutSettingString(m_pSection, 'C', W.transaction.payee, support);
    }
  }
  LoadTrans(false);
  EnableListButtons();
  return 1;
}

void CTransDlg::OnEdit() {
  if (m_bChanged || !SelectedIsTransaction()) return;
  LoadTrans(true);
}

void CTransDlg::OnDelete() {
  const int sel = SelectedRow();
  if (sel < 0) return;
  const CString id = m_list.GetItemText(sel, 6);
  if (id.IsEmpty()) return;
  const RefusedActWords act("The transaction was not deleted");
  if (!DeleteTransaction(std::atoi(id), 1)) return;
  m_bPosted = 1;
  m_list.DeleteItem(sel);
  // A form still holding the deleted transaction would change a record
  // that no longer exists: it starts a new one instead.
  if (m_nRow >= 0 && m_loaded->transaction.id == std::atoi(id)) LoadTrans(false);
  FillList(false);
  EnableListButtons();
}

int CTransDlg::AskSaveCurrent() {
  if (!m_bChanged) return ANSWER_NO;
  return AskSaveChanges("Do you wish to save your changes to the current transaction");
}

void CTransDlg::OnReset() {
  switch (AskSaveCurrent()) {
    case ANSWER_YES: PostTrans(); break;
    case ANSWER_NO: LoadTrans(false); break;
    default: break;
  }
  EnableListButtons();
}

void CTransDlg::OnCancel() {
  switch (AskSaveCurrent()) {
    case ANSWER_CANCEL: return;
    case ANSWER_YES:
      if (!PostTrans()) return;
      break;
    default: break;
  }
  EndDialog(m_bPosted ? IDOK : IDCANCEL);
}
