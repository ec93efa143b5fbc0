/*
 * Lets the user pick a listed fiscal year to open or delete and hands the choice back in the
 * dialog's fields; the opening or deletion itself is left to the caller. m_nMode must be set
 * before the dialog runs, since the wording, the years offered and the final question depend on
 * it. Setup fills the combo from YearList, and OK checks the entry, finds its node and asks for
 * confirmation. The results count only after IDOK, as m_pNode is set before that question is
 * answered.
 */
#include "app/FiscalYearDlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/DialogHelp.h"
#include "common/UnitIcon.h"
#include "common/DlgUtil.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "res/resource.h"

CFiscalYearDlg::CFiscalYearDlg(CWnd* parent) : CDialog(IDD_FISCALYEAR, parent) {}

bool CFiscalYearDlg::OffersCurrentYear() const { return m_nMode == 0 && !YearLoaded(); }

void CFiscalYearDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_FY_LABEL, m_strLabel);
  DDX_CBString(pDX, IDC_FY_COMBO, m_strCombo);
}

BOOL CFiscalYearDlg::OnInitDialog() {
  std::snprintf(m_szAction, sizeof m_szAction, "%s", m_nMode == 0 ? "open" : "delete");
  char label[64];
  std::snprintf(label, sizeof label, "files you wish to %s:", m_szAction);
  m_strLabel = label;
  ShowUnitIcon(this, IDC_SHELL_ICON);
  if (CWnd* title = GetDlgItem(IDC_SHELL_TITLE)) SetBoldFont(title->GetSafeHwnd());
  // Every known year but the loaded one (with none loaded, File/Open offers
  // the current year too); the latest of them shows first.
  if (CWnd* combo = GetDlgItem(IDC_FY_COMBO)) {
    for (FiscalYearNode* n = YearList; n; n = n->next) {
      if (n == CurrentYearNode && !OffersCurrentYear()) continue;
      combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n->year));
      // Overwritten on each pass, so the last year added stays as the initial choice.
      m_strCombo = n->year;
    }
  }
  // Comes after the label and combo strings are set, so that the exchange can show them.
  CDialog::OnInitDialog();
  CenterWindow();
  return TRUE;
}

BOOL CFiscalYearDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_FISCALYEAR))) return TRUE;
  if (LOWORD(wParam) == IDC_FY_COMBO && HIWORD(wParam) == CBN_KILLFOCUS) {
    // A two-digit year stands for the year in full.
    UpdateData(TRUE);
    char message[128];
    // A full year such as 1998 fails this range and stays as typed; the message is dropped here,
    // as OnOK does the refusing.
    if (ValidateNumber(m_strCombo, VN_WHOLE, "0", "99", message)) {
      char year[16];
      std::snprintf(year, sizeof year, "%d", ExpandYear(std::atoi(m_strCombo)));
      m_strCombo = year;
      UpdateData(FALSE);
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CFiscalYearDlg::Refuse(const char* message) {
  DispMessage(message, MSG_WARNING);
  if (CWnd* combo = GetDlgItem(IDC_FY_COMBO)) SetFocusHwnd(combo->GetSafeHwnd());
}

void CFiscalYearDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  std::snprintf(m_szYear, sizeof m_szYear, "%s", static_cast<const char*>(m_strCombo));
  const char* first = YearList ? YearList->year : "";
  const char* last = first;
  for (FiscalYearNode* n = YearList; n; n = n->next) last = n->year;
  char message[256];
  HWND combo = GetDlgItem(IDC_FY_COMBO) ? GetDlgItem(IDC_FY_COMBO)->GetSafeHwnd() : nullptr;
  // The bounds are the list's two ends, so with 1997 and 1999 listed, 1998 passes here and is
  // refused by the lookup below.
  if (!ValidateDlgField("Fiscal Year", m_szYear, 1, FIELD_NUMBER, VN_WHOLE, first, last, combo, message)) {
    Refuse(message);
    return;
  }
  FiscalYearNode* chosen = FindYearNode(m_szYear, 0, &YearList);
  if (!chosen) {
    Refuse("Fiscal Year:  Unknown fiscal year");
    return;
  }
  // The combo leaves this year out, but it can still be typed.
  if (std::strcmp(chosen->year, CurrentFiscalYear) == 0 && !OffersCurrentYear()) {
    std::snprintf(message, sizeof message, "Fiscal Year:  You may not %s the current year", m_szAction);
    Refuse(message);
    return;
  }
  m_pNode = chosen;
  // A deletion asks as the year's folder looks: its files gone for good,
  // or, for a folder not there, only its entry in the list.
  std::string question;
  if (m_nMode == 1) {
    question = DeletionQuestion(chosen, &m_agreed, &m_asFound);
  } else {
    // Skipping two characters turns 1998 into FY98.
    std::snprintf(message, sizeof message, "Do you really want to %s FY%s", m_szAction, chosen->year + 2);
    question = message;
  }
  switch (AskQuestion(question.c_str(), ANSWER_NO, ANSWER_CANCEL)) {
    case ANSWER_YES:
      EndDialog(IDOK);
      break;
    case ANSWER_NO:
      EndDialog(IDCANCEL);
      break;
    // Any other answer keeps the dialog open for another choice.
    default:
      break;
  }
}
