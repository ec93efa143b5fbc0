/*
 * Asks for the folder to import members from and whether adults come too, remembers both, and
 * starts the import. RunImportCommand has XferImport load the settings into the dialog's public
 * fields, shows the dialog, and after OK passes the same object back to be stored and imported
 * from. OnOK sets those fields only once the folder has passed its check.
 */
#include "exchange/ImportDlg.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/DialogHelp.h"
#include "common/DlgUtil.h"
#include "common/FolderDialog.h"
#include "common/Messages.h"
#include "common/PrefValues.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/UnitIcon.h"
#include "common/UnitVocab.h"
#include "exchange/ImportMembers.h"
#include "exchange/SiblingProgram.h"
#include "platform/base/DiskName.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "res/resource.h"

namespace {

constexpr const char* kSection = "IMPORT";

// The preferences' import folder, unless it names a drive of another
// system ("A:\" by default): then the user's home folder.
std::string DefaultFolder() {
  // The second character is read only when the first is a letter, so an empty preference is not
  // read past its end; it falls through to the home folder as well.
  const bool drive = std::isalpha(static_cast<unsigned char>(ImportFolder[0])) && ImportFolder[1] == ':';
  if (ImportFolder[0] && !drive) return ImportFolder;
  return PathInEnvironment("HOME");
}

}  // namespace

void XferImport(int save, CImportDlg& dlg) {
  SettingsSection* s = OpenSettingsSection(SettingsFileName, kSection);
  if (!save) {
    GetSettingPathChosenHere(s, 'A', nullptr, DefaultFolder().c_str(), dlg.m_szFolder, sizeof dlg.m_szFolder);
    char adults[8] = "";
    GetSettingString(s, 'B', nullptr, "N", "%s", adults, sizeof adults);
    // Only a value starting with a capital 'Y' brings the adults along; the default "N" leaves
    // them out.
    dlg.m_bAdults = adults[0] == 'Y' ? 1 : 0;
    CloseSettingsSection(s);
    return;
  }
  PutSettingPathChosenHere(s, 'A', nullptr, dlg.m_szFolder);
  PutSettingString(s, 'B', nullptr, dlg.m_bAdults ? "Y" : "N");
  // Both settings are stored before the import starts, so they are kept however it ends.
  CloseSettingsSection(s);
  ImportMembers(dlg.m_szFolder, dlg.m_bAdults);
}

CImportDlg::CImportDlg(CWnd* parent) : CDialog(IDD_IMPORT, parent) {}

BOOL CImportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowUnitIcon(this, IDC_SHELL_ICON);
  if (CWnd* title = GetDlgItem(IDC_SHELL_TITLE)) SetBoldFont(title->GetSafeHwnd());
  SendDlgItemMessage(IDC_IMP_FOLDER, EM_LIMITTEXT, MAX_PATH - 1, 0);
  char label[128];
  std::snprintf(label, sizeof label, "%s Data &Folder:", SiblingProgramName);
  SetDlgItemText(IDC_IMP_FOLDER_LABEL, label);
  // The flag is cleared before the folder is filled in, not after, since the change that filling
  // causes is meant to count.
  m_changed = false;
  // A stored folder filled into the box counts as a change.
  m_field.Fill(this, IDC_IMP_FOLDER, m_szFolder);
  // Unlike the folder, the check box set from here is no change: OnCommand ignores its click while
  // loading_ is above zero.
  ++loading_;
  CheckDlgButton(IDC_IMP_ADULTS, m_bAdults ? BST_CHECKED : BST_UNCHECKED);
  --loading_;
  CenterWindow();
  m_browse.SubclassDlgItem(IDC_XCH_BROWSE, this);
  m_browse.SetBitmaps(325, 325, 0);
  return TRUE;
}

BOOL CImportDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_IMPORT))) return TRUE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if ((id == IDC_IMP_FOLDER && code == EN_CHANGE) || (id == IDC_IMP_ADULTS && code == BN_CLICKED && !loading_))
    m_changed = true;
  if (id == IDC_XCH_BROWSE && code == BN_CLICKED) {
    const std::string start = m_field.Read(this, IDC_IMP_FOLDER);
    CFolderDialog picker(TRUE, nullptr, nullptr, CFolderDialog::kFlags, nullptr, this);
    // With an empty box the picker starts from the preference as it stands, without the drive test
    // of DefaultFolder.
    picker.Prepare(!start.empty() ? start.c_str() : ImportFolder);
    if (picker.DoModal() == IDOK) m_field.Fill(this, IDC_IMP_FOLDER, std::string(picker.GetFolder()));
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// The folder is checked in a local copy, so a refused entry leaves m_szFolder as it was and the
// dialog stays open.
void CImportDlg::OnOK() {
  char folder[kPathTextRoom] = "", message[kFieldMessageRoom] = "";
  std::snprintf(folder, sizeof folder, "%s", m_field.Read(this, IDC_IMP_FOLDER).c_str());
  HWND edit = GetDlgItem(IDC_IMP_FOLDER)->GetSafeHwnd();
  if (!ValidateDlgField("Data Folder", folder, 1, FIELD_PATH, VP_FOLDER | VP_MUST_EXIST, nullptr, nullptr, edit,
                        message)) {
    DispMessage(message, MSG_WARNING);
    return;
  }
  std::snprintf(m_szFolder, sizeof m_szFolder, "%s", folder);
  m_bAdults = IsDlgButtonChecked(IDC_IMP_ADULTS) == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}

// An untouched dialog closes without a question; otherwise anything but yes keeps it open.
void CImportDlg::OnCancel() {
  if (m_changed && AskCancelProcess("import") != ANSWER_YES) return;
  CDialog::OnCancel();
}

void RunImportCommand() {
  CImportDlg dlg;
  XferImport(0, dlg);
  if (dlg.DoModal() == IDOK) XferImport(1, dlg);
}
