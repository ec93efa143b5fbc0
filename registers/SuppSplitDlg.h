// The support lines of one transaction with several support accounts (or
// one with remarks): the used line slots in a list and one line edited
// below it, each with its reserve account, passbook split and remarks. It
// edits the opener's working buffers in place; IDOK when a line was posted,
// deleted or the lines' total carried back.
#pragma once

#include <memory>

#include "common/AmountEdit.h"
#include "platform/commctrl/ListView.h"
#include "platform/dialogs/Dialog.h"
#include "registers/AccountField.h"
#include "registers/TransEntryForm.h"
#include "registers/FormResize.h"
#include "store/Queries.h"
#include "store/Records.h"
#include "store/SplitStore.h"
#include "store/TransStore.h"

struct SettingsSection;

class CSuppSplitDlg : public CTransEntryForm {
 public:
  // `detail` is the opener's working transaction: its lines, splits and
  // shares are edited in place. `held` is the transaction as the books
  // hold it (an empty one for a new transaction): a line saved keeps the
  // reserve part they hold (registers/ReservePart.h).
  CSuppSplitDlg(TransactionDetail& detail, const TransactionDetail& held, CWnd* parent = nullptr);
  ~CSuppSplitDlg() override;

  // Inputs, all pointing into the opener's working data.
  const AccountRecord* m_pAccount = nullptr;
  const int* m_pLoadedLines = nullptr;
  ListOfValues* m_pReserveList = nullptr;
  ListOfValues* m_pNonReserveList = nullptr;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override;
  void OnSize(UINT type, int cx, int cy) override;

 private:
  HWND Item(int id) const { return ::GetDlgItem(GetSafeHwnd(), id); }
  char AccountLetter() const;
  int UsedSlots() const;
  int SelectedRow() const;

  void FillAccountCombos(int flags) override;
  void FillList(bool selectLast);
  void UpdateTotals();
  void LoadLine(bool fromList);
  void OnSupportAccount() override;
  void OnReserveAccount() override;
  // The support and reserve lists and the passbook box show the line being
  // edited, which the post takes them from again.
  void ShowLineChoices();
  void RestoreChoice(bool forSupport) override;
  // The Add buttons (and the lists' "New" through them).
  void OnAddSupportAccount() override;
  void OnAddReserveAccount() override;
  void OnPost() override;
  void OnListClick() override;
  void OnListDblClk() override;
  void OnAmountKillFocus();
  void OnPassbookSplit() override;
  void OnPassbookCheck() override;
  static constexpr size_t kMessageSize = 256;
  // The line as the dialog's fields show it: its support account, amount,
  // reserve, passbook flag and remarks; false with the refusal in `msg`
  // (the focus on its field) when a field holds what a save refuses.
  bool TakeLineFields(SupportLineRecord& line, char (&msg)[kMessageSize]);
  int SaveLine();
  int PostLine();
  int AskSaveCurrent();
  void OnEdit() override;
  void OnDelete() override;
  void OnReset() override;
  void EnableControls();
  void EnableListButtons();
  void MarkChanged();

  TransactionDetail& m_detail;
  const TransactionDetail& m_held;
  CListCtrl m_list;
  CAmountEdit m_amount;
  CAccountField m_supportField, m_reserveField;
  SettingsSection* m_pSection = nullptr;
  int m_cx = 0, m_cy = 0;
  FormSize m_size;
  int m_bChanged = 0;
  int m_bPosted = 0;
  bool m_loading = false;
  SupportLineRecord m_line{};
  // The line's reserve is one the dialog proposed, not one the treasurer
  // chose or the line held.
  bool m_reserveProposed = false;
  SplitRecord m_split{};
  std::unique_ptr<SubAccountRecord[]> m_shares;  // kMemberSlots
};
