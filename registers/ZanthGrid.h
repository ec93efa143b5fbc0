// The application's grid: one row a record, edited cell by cell and saved
// or discarded as a whole when the user leaves the row, through a fixed
// protocol of notifications to the dialog that owns the grid. It installs
// the application's cell types, paints the current row and the stripes in
// the preference colours and stretches the last column to the right edge.
#pragma once

#include <vector>

#include "grid/core/GXGridWnd.h"

// Notifications to the owning dialog (WM_COMMAND: grid id, code; the grid).
enum GridNotifyCode : UINT {
  GridNotifyCancelEdit = 1124,
  GridNotifyDiscardNew = 1125,
  GridNotifyRowChanged = 1126,
  GridNotifySaveRow = 1127,
  GridNotifyStateChanged = 1128,
};

// Control ids of the application's cell types.
constexpr WORD kGridComboId = 1, kGridDollarId = 2, kGridDateId = 3, kGridAcctId = 4, kGridTNumId = 5;

class CZanthGrid : public CGXGridWnd {
 public:
  // Stores `text` into a cell the user may not edit, and shows it in the
  // current cell's editor when that cell is the one written.
  void StoreShownCell(ROWCOL row, ROWCOL col, const CString& text);
  static constexpr int EditStateNewRow = 1, EditStateModified = 2;

  CZanthGrid() = default;
  ~CZanthGrid() override = default;

  // Set-up, in this order: attach, colours, prompt, fill, end the bulk load.
  BOOL SubclassGridControl(UINT controlId, CWnd* parentDialog);
  void SetColorScheme(COLORREF header, COLORREF odd, COLORREF even, COLORREF current, COLORREF edited);
  void SetSavePrompt(LPCTSTR text);
  void EndLockedUpdate();

  CString GetCellText(ROWCOL row, ROWCOL col);
  ROWCOL InsertNewRow();
  BOOL DeleteRow(LPCTSTR prompt);
  BOOL RemoveCurrentRow();
  void MarkRowReadOnly(ROWCOL row);
  // True when the current row must not be left (ask: put the save question).
  BOOL CheckRowLeave(BOOL ask);
  // The answer to the save question for the row in edit (Yes, No, Cancel).
  int AskSaveRow();
  BOOL CanDeleteRow();
  BOOL IsRowClean() { return m_nEditState == 0; }
  BOOL CanResetRow() { return m_nEditState != 0; }
  BOOL CanSaveRow() { return m_nEditState != 0; }
  BOOL ResetRow();
  BOOL CommitRow();
  BOOL DiscardRowEdits();
  BOOL RequestRowSave();
  // Stores the current cell's keys as a save takes them (Save, Enter).
  // False when the cell refused its text.
  BOOL TakeCurrentCellForSave();
  // Whether what the cell being left brings may fill a default (a payee's
  // amount and account, a support account's reserve): only while it is left
  // for another cell, where the default shows before any save takes the row
  // (for another row, before the question about saving the row, which
  // shows it). A save that takes the cell with its keys (Enter, Save, the
  // save that Yes to that question starts) and the focus leaving the grid
  // take the row as it shows and fill nothing.
  BOOL FillsDefaults() const { return m_bMovingOn; }
  void SetValidityFlag(int value) { m_nValidity = value; }
  void SetEditState(int bits);
  void AddEditState(int bits);
  int IsEditState(int bits) const { return bits == 0 ? m_nEditState == 0 : (m_nEditState & bits); }
  void MarkRowModified();
  void RefreshGrid();
  void NotifyStateChanged();
  void SaveRowCopy(ROWCOL row);
  void MoveToFirstEditableCell(ROWCOL row);
  void ApplyHeaderColors();

  void SetAllowNewAccount(BOOL allow) { m_bAllowNewAccount = allow; }
  BOOL AllowsNewAccount() const { return m_bAllowNewAccount; }
  // Whether the account cells' menu offers "Item Sold..." (the row is a
  // stored transaction that sells on account 399).
  void SetOfferItemSold(BOOL offer) { m_bOfferItemSold = offer; }
  BOOL OffersItemSold() const { return m_bOfferItemSold; }
  void SetSampleMode(BOOL on) { m_bSampleMode = on; }
  void SetFirstEditableColumn(ROWCOL col) { m_nFirstEditableCol = col; }
  ROWCOL GetTrackedRow() const { return m_nTrackedRow; }
  // Sends a notification code to the owning dialog.
  void Notify(UINT code);
  // Sends `code` about the cell (row, col) being left for (newRow, newCol):
  // while the dialog handles it, FillsDefaults() tells whether the move
  // goes on to another cell.
  void NotifyCellLeft(UINT code, ROWCOL row, ROWCOL col, ROWCOL newRow, ROWCOL newCol);

  void InitializeGrid() override;
  BOOL FetchCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style, int mode, int storeKind) override;
  int GetColWidth(ROWCOL col) override;
  BOOL CanResizeCols(ROWCOL col) override;
  BOOL HideCols(ROWCOL from, ROWCOL to, BOOL hide = TRUE, UINT flags = 1, int commandMode = 0) override;
  BOOL OnModifiedCell(ROWCOL row, ROWCOL col) override;
  BOOL OnLeftCell(ROWCOL row, ROWCOL col, ROWCOL newRow, ROWCOL newCol) override;
  void OnMovedCurrentCell(ROWCOL row, ROWCOL col) override;
  BOOL CanSelectCell(BOOL entering, ROWCOL row, ROWCOL col, ROWCOL oldRow, ROWCOL oldCol) override;
  // Tab past the row's last cell leaves the row as an arrow key does.
  BOOL OnGridKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnCellButtonClicked(ROWCOL row, ROWCOL col) override;
  // The click into a cell, the same for every kind of cell: the click that
  // makes a cell current selects its whole text, and so does the first
  // click into a cell that the keys or the screen made current (Tab,
  // Shift+Tab, Enter, a new row) while that selection stands, so that what
  // is typed next replaces the text. A later click into the cell being
  // edited places the caret.
  BOOL OnGridLButtonDown(UINT flags, CPoint point) override;
  BOOL OnGridLButtonUp(UINT flags, CPoint point) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // The current cell edits with its whole text selected, so that what is
  // typed next replaces it (a cell without an editor of text is left).
  void EditCurrentCellWhole();
  // After a box about the cell (row, col) of the row in edit, the keys go
  // to that cell, its text selected, once the grid has finished any move it
  // is in the middle of (a row left for a save): what is typed next
  // replaces what the box was about, never a button's mnemonic.
  void KeysToCellAfterBox(ROWCOL row, ROWCOL col);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL Paste() override;
  BOOL Cut() override;
  BOOL Clear(BOOL valuesOnly) override;
  // Moves a row of a clean grid to the place `dest` (the row's number once
  // moved); the current cell stays on the record it was on.
  BOOL MoveRecordRow(ROWCOL from, ROWCOL dest);

 protected:
  // The application's part of the grid's set-up.
  virtual void SetupGrid();
  // The cell (row, col) is left for another row, before the question about
  // saving its row: what the cell brings comes in now, where the question
  // shows it (FillsDefaults() holds).
  virtual void OnLeavingRow(ROWCOL /*row*/, ROWCOL /*col*/) {}

  BOOL m_bAllowNewAccount = TRUE;
  BOOL m_bOfferItemSold = FALSE;
  COLORREF m_rgbEdited = RGB(0xD4, 0xD4, 0xD4);
  COLORREF m_rgbEven = RGB(255, 255, 255);
  COLORREF m_rgbOdd = RGB(255, 255, 255);
  COLORREF m_rgbHeader = RGB(0x80, 0x80, 0x80);
  COLORREF m_rgbCurrent = RGB(0xD4, 0xD4, 0xD4);
  ROWCOL m_nFirstEditableCol = 1;
  BOOL m_bSampleMode = FALSE;
  COLORREF m_rgbTextEdited = 0, m_rgbTextEven = 0, m_rgbTextOdd = 0, m_rgbTextHeader = 0, m_rgbTextCurrent = 0;
  int m_nEditState = 0;
  ROWCOL m_nTrackedRow = 0;
  BOOL m_bNotifyLock = FALSE;
  BOOL m_bRepaintNewRow = TRUE;
  int m_nValidity = 0;
  BOOL m_bNotifyingCell = FALSE;  // a cell notification is being handled
  BOOL m_bMovingOn = FALSE;   // the current cell is left for another cell
  BOOL m_bTabInRow = FALSE;   // Tab (Shift+Tab) moves on to another cell of the row
  ROWCOL m_nKeysRow = 0, m_nKeysCol = 0;  // the cell the keys go to after a box
  BOOL m_bKeysPosted = FALSE;
  BOOL m_bClickedSinceMove = FALSE;  // the current cell was clicked since it became current
  BOOL m_bPressing = FALSE;          // the left button's press is being handled
  BOOL m_bEditorPressed = FALSE;     // the current cell's editor has the left button's press
  CString m_sSavePrompt;
  std::vector<CString> m_SavedRow;

 private:
  // The current cell came to `row`, another record than the tracked one:
  // the row is copied for a reset and the owner told to load it.
  void TrackRow(ROWCOL row);
  // Whether the cell (row, col) left for (newRow, newCol) is left for
  // another cell (Tab stores the cell itself before it moves on).
  BOOL MovesOn(ROWCOL row, ROWCOL col, ROWCOL newRow, ROWCOL newCol) const {
    return newRow != row || newCol != col || m_bTabInRow;
  }
  static constexpr UINT kPostedKeysToCell = WM_USER + 0x1A1;
  void OnKeysToCell();
  // Whether the set-up hid the column (it was hidden when the load ended).
  BOOL IsHiddenBySetup(ROWCOL col) const;
  std::vector<bool> m_HiddenBySetup;
};
