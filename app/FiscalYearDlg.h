// File/Open and File/Delete: choosing another known fiscal year, and the
// two operations on the chosen year.
#pragma once

#include <string>

#include "store/BooksAsFound.h"

#include "common/ConfigFile.h"
#include "platform/base/CString.h"
#include "platform/dialogs/Dialog.h"

// What the treasurer agreed to when asked before a deletion: the year's
// files removed for good, or (its folder not there, or reached through a
// link) the year only taken off the list.
enum class DeletionAgreed { kWhole, kListOnly };

class CFiscalYearDlg : public CDialog {
 public:
  explicit CFiscalYearDlg(CWnd* parent = nullptr);

  int m_nMode = 0;                        // 0 open, 1 delete
  FiscalYearNode* m_pNode = nullptr;      // in: the current node; on IDOK: the chosen one
  char m_szAction[8] = "";
  char m_szYear[8] = "";
  DeletionAgreed m_agreed = DeletionAgreed::kWhole;  // on IDOK in mode 1: what the question asked
  BooksAsFound m_asFound;  // on IDOK in mode 1: the year's folder, and what it held, when asked
  CString m_strLabel, m_strCombo;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  void Refuse(const char* message);
  // Whether the current year may be chosen: to open it when none is loaded
  // (its folder may be back), never to delete it.
  bool OffersCurrentYear() const;
};

// Closes the loaded year and opens `node`'s. 1: the chosen year is loaded
// and recorded as current; 0: it could not be opened, and the old year is
// loaded again or, when it will not open either because its disk went or
// its folder does not answer (a stick pulled), the window runs without a
// year; -1: neither opens otherwise and the program is asked to quit. A
// drive that went while they were opened is told in one box.
int SwitchFiscalYear(FiscalYearNode* node);

// The question asked before `node`'s year is deleted, as its folder looks
// now (`asks` gets which): that its files go for good, or, for a folder not
// there or reached through a link, that it only leaves the list (and how
// its folder lists it again once back). `asFound` (when given) gets the
// folder and what it holds, read just before the words: the answer holds
// for that.
std::string DeletionQuestion(const FiscalYearNode* node, DeletionAgreed* asks, BooksAsFound* asFound = nullptr);

// Erases a year that is not the loaded one: its record files, account-group
// files and the backup copies of the program files in its folder, then the
// folder when empty, and drops it from the list and the configuration.
// When a file cannot be removed, every such file is named and the year
// stays known. 1 when the year was dropped. `agreed`: what the treasurer
// agreed to before (DeletionQuestion); when the folder no longer looks so,
// the question for what it is now is asked first. `asFound` (when given):
// the folder and what it held when asked; once the deletion holds the
// folder, one that is another folder or holds other than that is asked
// about again as it is now.
int DeleteFiscalYear(FiscalYearNode* node, DeletionAgreed agreed = DeletionAgreed::kWhole,
                     const BooksAsFound* asFound = nullptr);

// What File/Open (mode 0) and File/Delete (mode 1) do.
void RunFiscalYearCommand(int mode, CWnd* parent);
