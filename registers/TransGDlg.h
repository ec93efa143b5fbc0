// The account register as a grid: one row a transaction in date order with
// the running balance; the treasurer inserts, edits, saves, resets and
// deletes transactions in place. The dialog keeps the transaction of the
// current row in its edit buffers, changes them as single cells change and
// saves them through the store when the row is saved.
#pragma once

#include <memory>
#include <vector>

#include "platform/dialogs/Dialog.h"
#include "registers/FormResize.h"
#include "registers/TransGrid.h"
#include "registers/TransRules.h"
#include "store/Queries.h"
#include "store/Records.h"
#include "store/TransStore.h"

struct SettingsSection;

// The transaction of the register's current row with its lines, splits and
// shares, as edited, and as the store gave it.
using RegisterTransactionBuffers = TransactionDetail;

class CTransGDlg : public CDialog {
 public:
  explicit CTransGDlg(CWnd* parent = nullptr);
  ~CTransGDlg() override;

  // The register's account, copied in by the opener.
  AccountRecord m_account{};

  CTransGrid& Grid() { return m_grid; }
  // The transaction of the current row as being edited.
  const TransactionDetail& EditBuffers() const { return *m_edit; }
  long RunningBalance() const { return m_nRunningBalance; }

  // Validates and saves the current row; true when it passed every check
  // and the store took it.
  bool SaveRow();
  CString GetAmountText(ROWCOL row);
  void SetRowAmount(ROWCOL row, long amount);
  void RecomputeBalances(ROWCOL fromRow);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override;
  void OnSize(UINT type, int cx, int cy) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void LoadAccountLists(int flags);
  void LoadRegister(bool first);
  // The rows of one loaded transaction after `row` (its own row, and a
  // read-only row for each of its lines on this account); the last row.
  ROWCOL PutTransactionRows(ROWCOL row, const TransactionDetail& t);
  // The equipment account's closing rows, made of the items themselves.
  ROWCOL PutEquipmentRows(ROWCOL row);
  void AddRow(ROWCOL row);
  void PutCell(ROWCOL row, ROWCOL col, const CString& text);
  struct RowValues;
  void PutRow(ROWCOL row, const RowValues& values);
  static constexpr size_t kSaveMessageSize = 256;
  void TakeRowCells(ROWCOL row, char (&msg)[kSaveMessageSize], bool* dateOk);
  void TakeTypedCells(ROWCOL row, char (&msg)[kSaveMessageSize], bool* dateOk);
  // The rules both transaction screens check before posting the row
  // (CheckBeforePosting), the row's reserve named as filled in where the
  // register proposed it: the field a refusal concerns, its text in `msg`
  // (`told` when told already), or kNone when the row passed.
  PostingField CheckRowRules(ROWCOL row, char (&msg)[kSaveMessageSize], bool* told);
  // What the treasurer typed in the row's cells, taken into the edit
  // buffers as the save takes it before anything opened from the row (a
  // split, its questions) reads them: a row inserted on one day with
  // another typed is asked about on the day typed. False, told with the
  // keys back in the cell, when a cell holds what the save refuses.
  bool RowAsTyped(ROWCOL row);
  void LoadDescriptionChoices();
  void UpdateTotals();
  void UpdateButtons();
  void UpdateRowControls(ROWCOL row);
  // The row's support, reserve and passbook cells show the line of the
  // edit buffers (the row in edit), which the save takes them from again.
  void ShowLineCells(ROWCOL row);
  void OnLoadTrans();
  void OnCancelEdit();
  void OnDiscardNew();
  void LoadTrans(int index);
  void OnInsert();
  void OnDelete();
  void OnSave();
  void OnPrint();
  void OnGridStateChanged();
  // Row editing: the cells the user changed.
  void OnLeftEdited();
  void OnAmountChanged();
  void OnReserveChanged();
  void OnSupportChanged();
  void AmountChanged(ROWCOL row, ROWCOL col);
  void SupportChanged(ROWCOL row);
  void ReserveChanged(ROWCOL row);
  void AutoFillFromDescription(ROWCOL row);
  void OnPassbookCheck();
  void EditPassbookSplit();
  void OnSupportGrid();
  void OnNextNumber(HWND edit);
  // The number after the account's latest all-digit one; empty (after a
  // message) when none is free.
  CString FindNextTransNumber();
  // "Create New Account" in an account cell: CreateAccount for the support
  // list in the support column, else for the reserve list.
  void OnNewAccount(HWND edit);
  // The treasurer asks to change what the stored row's sales on 399 bring
  // in: asked and saved at once.
  void OnAskItemSold();
  // Account Information for a new account; with one added, the support list
  // (or the reserve list) is reloaded and the current cell takes its number.
  void CreateAccount(bool supportList);
  ROWCOL CurrentRow();
  char ClassOf(int account) const;
  bool IsSingleLine() const { return m_edit->transaction.multiLine == 0; }
  void SetCell(ROWCOL row, ROWCOL col, const CString& text);

  std::unique_ptr<RegisterTransactionBuffers> m_edit, m_loaded;
  std::vector<CString> m_supportChoices, m_reserveChoices;
  char m_cClass = ' ';
  long m_nRunningBalance = 0;
  CTransGrid m_grid;
  int m_bChanged = 0;
  int m_nLineCount = 0;
  int m_nCurrentIndex = -1;
  ListOfValues m_nonReserve, m_reserve;
  FormSize m_size;
  int m_cx = 0, m_cy = 0;
  SettingsSection* m_pGridSection = nullptr;
  SettingsSection* m_pTransSection = nullptr;
  bool m_insertPosted = false;
  // Line 0's reserve is one the register proposed, not one the treasurer
  // chose or the store holds.
  bool m_reserveProposed = false;
  // The transaction saved last, for the work that follows the save once the
  // grid has finished moving.
  LONG m_savedId = 0;
  bool m_savedNew = false;
  void AfterSave();
  // Makes the buffers hold the live transaction the row shows (a new one
  // for a new row); false, told, when that transaction is gone.
  bool LoadRowTransaction(ROWCOL row);
  // After a box about a cell of the row in edit, the keys go to that cell.
  void FocusCellAfterBox(ROWCOL row, ROWCOL col);
  void KeysBackToRefusedCell();
  // Moves the row of transaction `id` to its place in date order.
  void PlaceSavedRow(LONG id);
  // The year was opened again for a save (OfferYearOpenedAgain): once the
  // row is saved, every row is read again from the books now open.
  bool m_reloadRows = false;
  void ShowBooksOpenedAgain();
};

// Runs the register grid on an account (the Register button's opener).
void RunRegisterGrid(const AccountRecord& account);
