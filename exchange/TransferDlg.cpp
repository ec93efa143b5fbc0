/*
 * Runs the transfer dialog and, once it closes with OK, the transfer itself. The type and its
 * folder come from the settings section, which the constructor opens and the destructor closes.
 * ShowType refills the folder box and the note on each change of type, and OnOK checks the folder,
 * stores both choices and leaves them in the public members. RunTransferCommand passes those
 * members on after the dialog has ended, so nothing is transferred while it is still open.
 */
#include "exchange/TransferDlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/DialogHelp.h"
#include "common/DlgUtil.h"
#include "common/FileUtil.h"
#include "common/FolderDialog.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/UnitIcon.h"
#include "common/UnitVocab.h"
#include "common/Version.h"
#include "exchange/Transfer.h"
#include "exchange/SiblingProgram.h"
#include "platform/base/DiskName.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "res/resource.h"

void TransferFolder(SettingsSection* section, int type, char* out, std::size_t size) {
  const std::string home = PathInEnvironment("HOME");
  char item[8];
  // The item is the type's number as text, "0" or "1". OnOK builds it the same way; if the two
  // differed, a stored folder would not be found again.
  std::snprintf(item, sizeof item, "%d", type);
  GetSettingPathChosenHere(section, 'A', item, home.c_str(), out, size);
}

void XferTransferFile(int save, int type, const char* folder) {
  if (save) TransferData(type, folder);
}

CTransferDlg::CTransferDlg(CWnd* parent)
    : CDialog(IDD_TRANSFER, parent), m_section(OpenSettingsSection(SettingsFileName, "TRANSFER")) {
  // A stored value other than 1 becomes 0, so the type fits one of the two radio buttons.
  m_nType = GetSettingInt(m_section, 'B', 0) == 1 ? 1 : 0;
}

CTransferDlg::~CTransferDlg() { CloseSettingsSection(m_section); }

BOOL CTransferDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowUnitIcon(this, IDC_SHELL_ICON);
  if (CWnd* title = GetDlgItem(IDC_SHELL_TITLE)) SetBoldFont(title->GetSafeHwnd());
  SendDlgItemMessage(IDC_XFR_FOLDER, EM_LIMITTEXT, MAX_PATH - 1, 0);
  // The buttons must be set before ShowType runs, because it reads the type back from them.
  CheckDlgButton(IDC_XFR_SIBLING, m_nType == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_XFR_DISTRICT, m_nType == 1 ? BST_CHECKED : BST_UNCHECKED);
  CenterWindow();
  const std::string sibling = std::string(SiblingProgramName) + " Transfer File";
  SetDlgItemText(IDC_XFR_SIBLING, sibling.c_str());
  ShowType();
  m_browse.SubclassDlgItem(IDC_XCH_BROWSE, this);
  m_browse.SetBitmaps(325, 325, 0);
  return TRUE;
}

// The chosen type's folder and what the transfer will do.
void CTransferDlg::ShowType() {
  m_nType = IsDlgButtonChecked(IDC_XFR_DISTRICT) == BST_CHECKED ? 1 : 0;
  char folder[kPathTextRoom] = "";
  TransferFolder(m_section, m_nType, folder, sizeof folder);
  m_field.Fill(this, IDC_XFR_FOLDER, folder);
  // Loading a folder into the box counts as a change.
  if (folder[0] != '\0') m_changed = true;
  std::string text;
  if (m_nType == 0) {
    text = std::string("Transferring data to ") + SiblingProgramName + " will cause all existing " +
           SiblingProgramName + " scouts, adults, and " + SubunitWord +
           "s to be overwritten.\n\nThis action cannot be reversed!!";
    SetDlgItemText(IDC_XFR_NOTE_FRAME, "WARNING");
  } else {
    text = std::string("Create a file containing summary information on your Friends of Scouting fund drive for "
                       "importing into the ") +
           static_cast<const char*>(ProgramVersion.GetVendorName()) + " district-level management program.";
    SetDlgItemText(IDC_XFR_NOTE_FRAME, "Note");
  }
  SetDlgItemText(IDC_XFR_NOTE, text.c_str());
}

BOOL CTransferDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_TRANSFER))) return TRUE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if ((id == IDC_XFR_SIBLING || id == IDC_XFR_DISTRICT) && code == BN_CLICKED) {
    // Changing the type replaces the text in the box with the other type's stored folder; a path
    // typed but not yet accepted with OK is not kept.
    CDialog::OnCommand(wParam, lParam);
    ShowType();
    return TRUE;
  }
  // The change is only noted here, and the message still goes on to the base class.
  if (id == IDC_XFR_FOLDER && code == EN_CHANGE) m_changed = true;
  if (id == IDC_XCH_BROWSE && code == BN_CLICKED) {
    CFolderDialog picker(TRUE, nullptr, nullptr, CFolderDialog::kFlags, nullptr, this);
    picker.Prepare(m_field.Read(this, IDC_XFR_FOLDER).c_str());
    if (picker.DoModal() == IDOK) m_field.Fill(this, IDC_XFR_FOLDER, std::string(picker.GetFolder()));
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Nothing is stored and m_szFolder stays as it was until the folder has passed the check.
void CTransferDlg::OnOK() {
  m_nType = IsDlgButtonChecked(IDC_XFR_DISTRICT) == BST_CHECKED ? 1 : 0;
  char folder[kPathTextRoom] = "", message[kFieldMessageRoom] = "";
  std::snprintf(folder, sizeof folder, "%s", m_field.Read(this, IDC_XFR_FOLDER).c_str());
  HWND edit = GetDlgItem(IDC_XFR_FOLDER)->GetSafeHwnd();
  const bool valid = ValidateDlgField("Data Folder", folder, 1, FIELD_PATH, VP_FOLDER | VP_MUST_EXIST | VP_OFFER_CREATE,
                                      nullptr, nullptr, edit, message);
  // Refused, the field keeps what was typed and what it was filled with,
  // so that a "?" it showed still stands for its name.
  if (!valid) {
    // A declined offer to create the folder needs no further word.
    if (!std::strstr(message, "does not exist")) DispMessage(message, MSG_WARNING);
    // Returning without EndDialog keeps the dialog open for another try.
    return;
  }
  m_field.Fill(this, IDC_XFR_FOLDER, folder);
  std::snprintf(m_szFolder, sizeof m_szFolder, "%s", folder);
  char item[8];
  std::snprintf(item, sizeof item, "%d", m_nType);
  // The type is stored without an item and the folder under the type's item. Choosing type 1
  // writes "1" under 'B' and the path under 'A' with item "1", so the folder of type 0 is
  // untouched.
  PutSettingString(m_section, 'B', nullptr, item);
  PutSettingPathChosenHere(m_section, 'A', item, m_szFolder);
  EndDialog(IDOK);
}

void CTransferDlg::OnCancel() {
  // An answer other than yes keeps the dialog open with its contents.
  if (m_changed && AskCancelProcess("transfer") != ANSWER_YES) return;
  CDialog::OnCancel();
}

void RunTransferCommand() {
  CTransferDlg dlg;
  XferTransferFile(0, dlg.m_nType, dlg.m_szFolder);
  // dlg outlives its window, so the type and folder OnOK left in it can still be read here.
  if (dlg.DoModal() == IDOK) XferTransferFile(1, dlg.m_nType, dlg.m_szFolder);
}
