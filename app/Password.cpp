/*
 * Asks for the data password and lets the user set, change or remove it. CPassword copies its
 * settings into a modal dialog, runs it, and takes results back only when the dialog ends with
 * IDOK, so a cancel leaves the object as it was. Typed text is checked against the stored hash in
 * Verify, and a new hash is made in Change. The text typed in a successful Verify stays in memory
 * to prefill a later Change.
 */
#include "app/Password.h"

#include <cstdio>
#include <string>

#include "common/DialogHelp.h"
#include "common/KeyValueLines.h"
#include "common/Messages.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"
#include "platform/dialogs/DataExchange.h"
#include "res/resource.h"

namespace {

// The stored prompt and password widths of the unit settings.
constexpr int kPromptMax = 63;
constexpr int kPasswordMax = 31;

void LimitText(CWnd* dlg, int id, int chars) {
  if (CWnd* edit = dlg->GetDlgItem(id)) edit->SendMessage(EM_LIMITTEXT, chars, 0);
}

// Selects the whole text and moves the focus there, so that the next keystroke replaces the
// rejected entry.
void SelectAll(CWnd* dlg, int id) {
  if (CWnd* edit = dlg->GetDlgItem(id)) {
    edit->SendMessage(EM_SETSEL, 0, -1);
    edit->SetFocus();
  }
}

}  // namespace

CPasswordDlg::CPasswordDlg(CWnd* parent) : CDialog(IDD_PASSWORD, parent) {}

void CPasswordDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_PASSWORD_PROMPT, m_strPrompt);
  DDX_Text(pDX, IDC_PASSWORD_TEXT, m_strTyped);
}

BOOL CPasswordDlg::OnInitDialog() {
  m_nFailed = 0;
  CDialog::OnInitDialog();
  LimitText(this, IDC_PASSWORD_TEXT, kPasswordMax);
  SetWindowText(m_strCaption);
  // With no hash there is nothing to ask: the dialog ends with IDOK here, and Verify succeeds with
  // an empty typed password.
  if (m_strHash.IsEmpty()) EndDialog(IDOK);
  return TRUE;
}

// An empty entry is refused but not counted; only a wrong password raises m_nFailed. With 3
// attempts, the first two wrong entries leave the dialog open, and the third adds the cancellation
// text and ends it with IDCANCEL once the message is dismissed.
void CPasswordDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  CString message;
  if (m_strTyped.IsEmpty()) {
    message = "You must supply a password.";
  } else if (!PasswordMatches(static_cast<const char*>(m_strTyped), static_cast<const char*>(m_strHash))) {
    message = "Invalid password.";
    ++m_nFailed;
    if (m_nFailed >= m_nAttempts) {
      char tail[160];
      std::snprintf(tail, sizeof tail,
                    "\n\nYou have failed to enter the correct password after %d attempts.\nThe request is cancelled.",
                    m_nFailed);
      message += tail;
    }
  }
  if (message.IsEmpty()) {
    EndDialog(IDOK);
    return;
  }
  MessageBox(message, ProgramTitle, MB_OK);
  SelectAll(this, IDC_PASSWORD_TEXT);
  if (m_nFailed >= m_nAttempts) EndDialog(IDCANCEL);
}

CNewPasswordDlg::CNewPasswordDlg(CWnd* parent) : CDialog(IDD_NEWPASSWORD, parent) {}

void CNewPasswordDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_PASSWORD_PROMPT, m_strPrompt);
  DDX_Text(pDX, IDC_PASSWORD_NEW, m_strNew);
  DDX_Text(pDX, IDC_PASSWORD_CONFIRM, m_strConfirm);
}

BOOL CNewPasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The fields refuse what the stored settings could not hold; the new
  // password may be typed longer so that the length rule can name it.
  LimitText(this, IDC_PASSWORD_PROMPT, kPromptMax);
  // With the default maximum of 12, entries of 13 to 31 characters can still be typed and get the
  // length message in OnOK.
  LimitText(this, IDC_PASSWORD_NEW, kPasswordMax);
  LimitText(this, IDC_PASSWORD_CONFIRM, kPasswordMax);
  return TRUE;
}

BOOL CNewPasswordDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_NEWPASSWORD))) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

void CNewPasswordDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The prompt is kept in the unit's settings, a setting a line: one that
  // would not read back as typed is refused here, where it is typed.
  if (const std::string why = LineValueRefusal("The prompt", static_cast<const char*>(m_strPrompt)); !why.empty()) {
    MessageBox((why + ".").c_str(), ProgramTitle, MB_OK);
    SelectAll(this, IDC_PASSWORD_PROMPT);
    return;
  }
  const int n = m_strNew.GetLength();
  char message[256] = "";
  // An empty password skips the length rule because it stands for removal, but the confirmation
  // must then be empty too. Length is tested before the match, so one message is shown at a time.
  if (n != 0 && (n < m_nMinLength || n > m_nMaxLength)) {
    std::snprintf(message, sizeof message, "Your password must be between %d and %d characters long.", m_nMinLength,
                  m_nMaxLength);
  } else if (m_strNew != m_strConfirm) {
    std::snprintf(message, sizeof message, "%s",
                  "Your confirmation does not match your password.\n\n"
                  "Please enter the same value for your Password and Confirmation.");
  }
  if (message[0] == '\0') {
    EndDialog(IDOK);
    return;
  }
  MessageBox(message, ProgramTitle, MB_OK);
}

CPassword::CPassword() : m_strPrompt("Password:"), m_strCaption("Enter Password") {}

bool CPassword::Verify() {
  CPasswordDlg dlg;
  dlg.m_strPrompt = m_strPrompt;
  dlg.m_strHash = m_strPassword;
  dlg.m_nAttempts = m_nAttempts;
  dlg.m_strCaption = m_strCaption;
  if (dlg.DoModal() != IDOK) return false;
  m_strTyped = dlg.m_strTyped;
  return true;
}

bool CPassword::Change() {
  CNewPasswordDlg dlg;
  // Both fields start with the last accepted password, so the prompt can be changed alone by
  // pressing OK.
  dlg.m_strNew = m_strTyped;
  dlg.m_strConfirm = m_strTyped;
  dlg.m_strPrompt = m_strPrompt;
  dlg.m_nMinLength = m_nMinLength;
  dlg.m_nMaxLength = m_nMaxLength;
  if (dlg.DoModal() != IDOK) return false;
  // Stays empty when the password is being removed; the assignment below then clears the stored
  // hash.
  std::string hash;
  if (!dlg.m_strNew.IsEmpty()) {
    hash = HashPassword(static_cast<const char*>(dlg.m_strNew));
    // A hash that could not be made must not pass for "no password".
    if (hash.empty()) {
      DispMessage("The new password could not be encrypted.  Old password is still in effect.", MSG_ERROR);
      return false;
    }
  }
  // The members change only after hashing has succeeded, so a failure above keeps the old hash,
  // prompt and typed text together.
  m_strPassword = hash.c_str();
  m_strPrompt = dlg.m_strPrompt;
  m_strTyped = dlg.m_strNew;
  return true;
}
