// File/New: the rollover dialog, in which the user names the new fiscal
// year, its first month and folder and chooses what is carried forward;
// the options are remembered in settings section "ROVER".
#pragma once

#include <string>
#include <vector>

#include "app/RolloverAgreement.h"

#include "common/BmpButton.h"
#include "common/PathField.h"
#include "platform/base/CString.h"
#include "platform/dialogs/Dialog.h"

// The fields the dialog and XferRollover share.
struct RolloverFields {
  char year[5] = "";
  char firstMonth[9] = "";  // "Sep 2009"
  char folder[260] = "";
  int keepAllAccounts = 1;
  char budgetMode = '2';  // '1' old budgets, '2' actual figures, '3' none
  int keepAllFriends = 1;
  char years[2] = "3";
  // What the treasurer agreed to when asked before the folder's contents
  // are replaced: what the question said of a year's own books there
  // (RolloverOwnBooksWords), and the folder with what it held when asked.
  RolloverAgreement agreed;
};

struct FreedReserve;

// save 0: fills the fields from the loaded year and section "ROVER".
// save 1: stores the options and runs the rollover; its result (1 when the
// new year is loaded), and in `freed` (when given) the reserves it holds
// for no member in the new year (DoRollover).
int XferRollover(int save, RolloverFields& fields, std::vector<FreedReserve>* freed = nullptr);

// The new year's folder proposed for the loaded one: the year (or its two
// digits) in the folder's last part replaced, else "fy" + year in the
// program folder.
void DefaultRolloverFolder(const char* folder, const char* newYear, char* out, size_t size);

class CRolloverDlg : public CDialog {
 public:
  explicit CRolloverDlg(CWnd* parent = nullptr);

  RolloverFields m_fields;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void EnableYears();
  void NormaliseFirstMonth();
  // The first month's year follows the new fiscal year (the year that
  // year starts in, as the loaded year starts in its own), and so does the
  // folder while it shows the one proposed for the year `before`.
  void FirstMonthFollowsYear(const CString& before);
  void Browse();
  void Refuse(const char* message, int focusId);
  CString Text(int id) const;
  HWND Item(int id);
  // The year asked for, checked (`year` gets it; a listed one replaced
  // only when the treasurer says so), and the folder, made absolute and
  // checked; false, told, when the dialog stays.
  bool CheckYear(char (&year)[16]);
  bool CheckFolder(const char* year, RolloverAgreement* beside);
  std::string TakeFolderField();

  CBmpButton m_browse;
  PathField m_folderField;
  // The folder the list has the year in, and what it held, when the
  // question before it is replaced was asked (CheckYear).
  std::string m_listedAsked;
  BooksAsFound m_listedAsFound;
  CString m_strYear, m_strMonth, m_strFolder, m_strYears;
  int m_bChanged = 0;
  int m_yearMax = 0;
  CString m_yearAtFocus;  // the year field's text when it took the focus
};

// Registers File/New (the rollover) with the main view.
void InstallFiscalYearCommands();
