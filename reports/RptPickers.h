// The account and passbook pickers of the report dialogs. Both show the
// selection kept in the records' selected flags (so a choice made in one
// report is where every other report starts), cycle through patterns on
// each press of the button above the list, and write the flags back to the
// record files after an accepted dialog.
#pragma once

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/types.h"

class BooksChange;
class CWnd;

class CAcctPicker {
 public:
  virtual ~CAcctPicker() = default;

  // Binds a list box or a combo box and lists every live account whose class
  // letter is among `classLetters` (all for null) as "%d/%s"; then Fill.
  void Attach(CWnd* control, const char* classLetters);
  // List box: the stored flags, then all, none, stored again, ... on each
  // call. Combo box: the first flagged account.
  void Fill();
  // The control's selection into the selected flags of the accounts it
  // lists; the others keep theirs.
  void ReadSelection();
  // Writes every live account's flag into its record in the change
  // `change`; false after a failure (the error text tells it): the first
  // record that cannot be read or written ends it.
  [[nodiscard]] bool SaveSelection(BooksChange& change);
  // The flagged accounts in number order (after ReadSelection, of those
  // the control listed); their count.
  int GetSelectedIds(std::vector<int>& out) const;
  // The number of entries selected in the bound list box.
  int SelectedEntries() const;

  CString m_error;

 private:
  HWND Control() const;
  // The entry of an account, -1 when it is not listed.
  int FindEntry(int number) const;
  HWND list_ = nullptr;
  HWND combo_ = nullptr;
  int cycle_ = 0;
  // The accounts the control listed when its selection was read.
  std::vector<int> shown_;
  bool read_ = false;
};

class CPassbookList {
 public:
  virtual ~CPassbookList() = default;

  // Lists the passbook holders that are not deleted: scouts, then adults,
  // then subunits, each in name order, marked as the member lists mark them.
  void Attach(CWnd* listBox);
  // The stored flags, then all, active only, none, stored again, ...
  void Fill();
  void ReadSelection();
  // As CAcctPicker::SaveSelection, for the members' flags.
  [[nodiscard]] bool SaveSelection(BooksChange& change);
  // Member rows of the flagged members in index order; their count.
  int GetSelectedRows(std::vector<int>& out) const;
  int SelectedEntries() const;

  CString m_error;

 private:
  int FindEntry(int row) const;
  HWND list_ = nullptr;
  int cycle_ = 0;
};

// Shows a picker's failure to store its selection once, as a Warning.
void WarnPickerFailure(const CAcctPicker* accounts, const CPassbookList* passbooks);
// After OK: stores the selection of each picker given, all of it one change
// of the books (kept whole or not at all; a failure to make it final is
// told as it ends), then warns of a failure to store one. The selection in
// memory stays the one made, stored or not. True when it was stored.
bool SavePickerSelections(CAcctPicker* accounts, CPassbookList* passbooks);
