#include "app/BackupDlg.h"

#include <fcntl.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/YearRelisting.h"
#include "app/BackupManifest.h"
#include "app/YearLoad.h"
#include "common/DialogHelp.h"
#include "common/UnitIcon.h"
#include "common/ConfigFile.h"
#include "common/DlgUtil.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/FolderDialog.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "res/resource.h"
#include "store/DataFiles.h"
#include "store/YearBooks.h"
#include "store/YearFolder.h"

namespace {

void TrimBlanks(char* text) {
  std::size_t start = 0, end = std::strlen(text);
  while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  std::memmove(text, text + start, end - start);
  text[end - start] = '\0';
}

// The path field `editId` stands for, its blanks taken off, whole.
void ReadPathField(CWnd* dlg, int editId, const PathField& field, char (&folder)[kPathTextRoom]) {
  dlg->GetDlgItemText(editId, folder, sizeof folder);
  TrimBlanks(folder);
  std::snprintf(folder, sizeof folder, "%s", field.Taken(folder).c_str());
}

// The picker starts at `edit`'s folder and puts the chosen one back.
void BrowseFolder(CWnd* dlg, int editId, PathField& field) {
  char start[kPathTextRoom] = "";
  ReadPathField(dlg, editId, field, start);
  CFolderDialog picker(TRUE, nullptr, nullptr, CFolderDialog::kFlags, nullptr, dlg);
  picker.Prepare(start);
  if (picker.DoModal() != IDOK) return;
  field.Fill(dlg, editId, std::string(picker.GetFolder()));
}

void Warn(const char* text) { DispMessage(text, MSG_WARNING); }

// Whether the folder the treasurer picked holds the accounts file of
// fiscal year `year`, as its books are asked (store/YearBooks.h), read as
// a restore copies them: kFile, it does; kNotThere, none lies there (or
// what lies there is no file of the books); kCannotLook, the folder's or
// the file's look failed.
Look AccountsFileInPicked(const char* folder, const char* year) {
  const OwnedFolder picked = OwnedFolder::OpenPicked(folder);
  if (const Look& opened = picked.Opened(); opened.answer == LookAnswer::kCannotLook) return opened;
  const YearFolder set(&picked, year + 2);
  const Look accounts = YearBooks(set, YearBooks::Read::kCopies).AccountsFile();
  if (accounts.Known() || accounts.answer == LookAnswer::kCannotLook) return accounts;
  return Look{};
}

// A failed path check: "Folder does not exist" after the user declined to
// create it needs no second word.
void WarnPath(const char* message, const char* folder, int flags) {
  if ((flags & VP_OFFER_CREATE) && !OwnedFolder::OpenPicked(folder).IsOpen() && std::strstr(message, "does not exist"))
    return;
  Warn(message);
}

// "FY" and four digits: the name of a year's own folder.
bool ReservedName(const char* folder) {
  const char* slash = std::strrchr(folder, '/');
  const char* last = slash ? slash + 1 : folder;
  if (std::strlen(last) != 6 || std::toupper(static_cast<unsigned char>(last[0])) != 'F' ||
      std::toupper(static_cast<unsigned char>(last[1])) != 'Y')
    return false;
  for (int i = 2; i < 6; ++i)
    if (!std::isdigit(static_cast<unsigned char>(last[i]))) return false;
  return true;
}

// Why `folder`, which holds the accounts file of `year`, is not taken for
// a restore of it: empty when it is a whole backup set of the year. A
// folder without the manifest a backup ends with is said to be what it is:
// a year's own folder (one the list names, or a copy of one), not a backup.
std::string RefusedRestoreFolder(const char* folder, const char* year) {
  // The folder the treasurer picked, opened once: the set's check and the
  // look for its manifest are made through it.
  const OwnedFolder picked = OwnedFolder::OpenPicked(folder);
  BackupManifest manifest;
  const Outcome set = CheckBackupSet(picked, year, std::string(DataFormatMajor()) + (year + 2), &manifest);
  if (set) return "";
  std::vector<OwnedFolder::Entry> entries;
  (void)picked.List(&entries);
  const std::string manifestName = YearFolder::NameAsListed(entries, BackupManifestName());
  if (!picked.LookAt(manifestName, LookFor::kFile).NotThere()) return "Restore Path:  " + set.Text();
  std::string whose;
  for (const FiscalYearNode* node = YearList; node && whose.empty(); node = node->next)
    if (SameFolderPath(node->folder, folder)) whose = node->year;
  const std::string what = whose.empty()
                               ? std::string(" holds the books of fiscal year ") + year +
                                     " as a year's own folder does (or a copy of one)"
                               : " is the folder of fiscal year " + whose + "'s books";
  return "Restore Path:  " + std::string(folder) + what + ", not a backup set: a backup set ends with the list of " +
         "its files, " + manifestName + ", which this folder does not have. Choose the folder a backup was made "
         "into (File > Backup...).";
}

}  // namespace

CBackupDlg::CBackupDlg(CWnd* parent) : CDialog(IDD_BACKUP, parent) {}

BOOL CBackupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_field.Fill(this, IDC_BACKUP_FOLDER, m_szFolder);
  ShowUnitIcon(this, IDC_SHELL_ICON);
  if (CWnd* title = GetDlgItem(IDC_SHELL_TITLE)) SetBoldFont(title->GetSafeHwnd());
  SendDlgItemMessage(IDC_BACKUP_FOLDER, EM_LIMITTEXT, MAX_PATH - 1, 0);
  m_browse.SubclassDlgItem(IDC_BACKUP_BROWSE, this);
  m_browse.SetBitmaps(325, 325, 0);
  CenterWindow();
  return TRUE;
}

BOOL CBackupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_BACKUP))) return TRUE;
  if (LOWORD(wParam) == IDC_BACKUP_BROWSE && HIWORD(wParam) == BN_CLICKED) {
    BrowseFolder(this, IDC_BACKUP_FOLDER, m_field);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CBackupDlg::OnOK() {
  // Without the year's books there is nothing to back up: no backup folder
  // is made (a folder under a bare mount point while the disk is away).
  if (const std::string missing = LoadedYearBooksMissingText(); !missing.empty()) {
    Warn(missing.c_str());
    return;
  }
  char folder[kPathTextRoom] = "";
  ReadPathField(this, IDC_BACKUP_FOLDER, m_field, folder);
  HWND edit = GetDlgItem(IDC_BACKUP_FOLDER)->GetSafeHwnd();
  const int flags = VP_FOLDER | VP_MUST_EXIST | VP_OFFER_CREATE;
  char message[kFieldMessageRoom] = "";
  const bool valid = ValidateDlgField("Backup Path", folder, 1, FIELD_PATH, flags, nullptr, nullptr, edit, message);
  // Refused, the field keeps what was typed and what it was filled with,
  // so that a "?" it showed still stands for its name.
  if (!valid) {
    WarnPath(message, folder, flags);
    return;
  }
  m_field.Fill(this, IDC_BACKUP_FOLDER, folder);
  const char* problem = nullptr;
  if (CurrentYearNode && SameFolderPath(folder, CurrentYearNode->folder))
    problem = "Backup Path:  May not be the same as the original data path";
  else if (OtherYearsBooksIn(OwnedFolder::OpenPicked(folder), FiscalYearYY).There())
    problem = "Backup folder contains a different fiscal year";
  else if (ReservedName(folder))
    problem = "Backup Path:  This folder name is reserved";
  if (problem) {
    Warn(problem);
    ::SetFocus(edit);
    return;
  }
  std::snprintf(m_szFolder, sizeof m_szFolder, "%s", folder);
  EndDialog(IDOK);
}

CRestoreDlg::CRestoreDlg(CWnd* parent) : CDialog(IDD_RESTORE, parent) {}

BOOL CRestoreDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The listed years, and nothing else to choose: an empty entry would
  // leave the dialog without a year.
  for (const FiscalYearNode* node = YearList; node; node = node->next)
    SendDlgItemMessage(IDC_RESTORE_YEAR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(node->year));
  SetDlgItemText(IDC_RESTORE_YEAR, m_szYear);
  m_field.Fill(this, IDC_RESTORE_FOLDER, m_szFolder);
  CheckDlgButton(IDC_RESTORE_SYSTEM, m_bSystemFiles ? BST_CHECKED : BST_UNCHECKED);
  if (CWnd* title = GetDlgItem(IDC_SHELL_TITLE)) SetBoldFont(title->GetSafeHwnd());
  SendDlgItemMessage(IDC_RESTORE_FOLDER, EM_LIMITTEXT, MAX_PATH - 1, 0);
  m_browse.SubclassDlgItem(IDC_BACKUP_BROWSE, this);
  m_browse.SetBitmaps(325, 325, 0);
  CenterWindow();
  return TRUE;
}

// A year typed with one or two digits becomes its four-digit year.
void CRestoreDlg::ExpandTypedYear() {
  char text[16] = "";
  GetDlgItemText(IDC_RESTORE_YEAR, text, sizeof text);
  TrimBlanks(text);
  const std::size_t n = std::strlen(text);
  if (n == 0 || n > 2 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
      (n == 2 && !std::isdigit(static_cast<unsigned char>(text[1]))))
    return;
  std::snprintf(text, sizeof text, "%d", ExpandYear(std::atoi(text)));
  SetDlgItemText(IDC_RESTORE_YEAR, text);
}

BOOL CRestoreDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_RESTORE))) return TRUE;
  if (LOWORD(wParam) == IDC_RESTORE_YEAR && HIWORD(wParam) == CBN_KILLFOCUS) ExpandTypedYear();
  if (LOWORD(wParam) == IDC_BACKUP_BROWSE && HIWORD(wParam) == BN_CLICKED) {
    BrowseFolder(this, IDC_RESTORE_FOLDER, m_field);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// The year typed, expanded as leaving its box would: false, told, when it
// is no whole number of four digits (the year names its files by its last
// two).
bool CRestoreDlg::ReadYear(char (&year)[16]) {
  ExpandTypedYear();
  char message[kFieldMessageRoom] = "";
  GetDlgItemText(IDC_RESTORE_YEAR, year, sizeof year);
  TrimBlanks(year);
  HWND yearBox = GetDlgItem(IDC_RESTORE_YEAR)->GetSafeHwnd();
  if (!ValidateDlgField("Fiscal Year", year, 1, FIELD_NUMBER, VN_WHOLE, nullptr, nullptr, yearBox, message)) {
    Warn(message);
    return false;
  }
  if (std::strlen(year) != 4) {
    Warn("Fiscal Year:  A year of four digits is required");
    ::SetFocus(yearBox);
    return false;
  }
  return true;
}

// A year's own folder, no backup set (a year taken off the list while its
// drive was away, a listed year's folder moved or replaced, another copy of
// a listed year's books, one where an operation stopped part-way): it is
// offered to be listed where it lies, before anything the restore asks,
// for nothing of it is restored. Nothing is copied or replaced; told (the
// dialog ends) or declined (it stays). False for any other folder.
bool CRestoreDlg::TakenAsOwnFolder(const char* year, const char* folder) {
  if (folder[0] == '\0') return false;
  switch (OfferToListOwnFolder(year, AbsoluteFolder(folder))) {
    case OwnFolderOffer::kDone: EndDialog(IDCANCEL); return true;
    case OwnFolderOffer::kDeclined: ::SetFocus(GetDlgItem(IDC_RESTORE_FOLDER)->GetSafeHwnd()); return true;
    case OwnFolderOffer::kNone: break;
  }
  return false;
}

void CRestoreDlg::OnOK() {
  char year[16] = "", folder[kPathTextRoom] = "", message[kFieldMessageRoom] = "";
  if (!ReadYear(year)) return;
  ReadPathField(this, IDC_RESTORE_FOLDER, m_field, folder);
  const int system = IsDlgButtonChecked(IDC_RESTORE_SYSTEM) == BST_CHECKED;
  HWND edit = GetDlgItem(IDC_RESTORE_FOLDER)->GetSafeHwnd();
  const FiscalYearNode* node = FindYearNode(year, 0, &YearList);
  if (TakenAsOwnFolder(year, folder)) return;
  if (!node && AskQuestion("Unknown fiscal year.\n\nDo you really wish to restore it", ANSWER_NO, 0) != ANSWER_YES)
    return;
  const bool valid =
      ValidateDlgField("Restore Path", folder, 1, FIELD_PATH, VP_FOLDER | VP_MUST_EXIST, nullptr, nullptr, edit, message);
  // Refused, the field keeps what was typed and what it was filled with,
  // so that a "?" it showed still stands for its name.
  if (!valid) {
    Warn(message);
    return;
  }
  m_field.Fill(this, IDC_RESTORE_FOLDER, folder);
  if (node && SameFolderPath(node->folder, folder)) {
    Warn("Restore Path:  May not be the same as the original data path");
    ::SetFocus(edit);
    return;
  }
  const Look accounts = AccountsFileInPicked(folder, year);
  if (!accounts.Known()) {
    Warn(("Restore Path:  " + UnreadableSetFolderText(folder, accounts)).c_str());
    ::SetFocus(edit);
    return;
  }
  if (accounts.NotThere()) {
    Warn(("There are no backup files for fiscal year " + std::string(year) + " \nin folder " + folder).c_str());
    ::SetFocus(edit);
    return;
  }
  // A folder that is no whole backup set of the year is refused here, the
  // box left open on the folder: the restore would refuse it after the box
  // closed.
  if (const std::string refused = RefusedRestoreFolder(folder, year); !refused.empty()) {
    Warn(refused.c_str());
    ::SetFocus(edit);
    return;
  }
  // A folder the restore could not change is told before the question
  // that offers to replace what is in it.
  if (const Outcome open = node ? YearFolderOpenToChange(node->folder) : Outcome(); !open) {
    Warn(("The restore of fiscal year " + std::string(year) + " was not done; the year is unchanged. " + open.Text())
             .c_str());
    return;
  }
  // The year's files are replaced: never without asking, naming what is
  // lost.
  m_asked.clear();
  if (node) {
    std::string replaces;
    // The folders as the restore takes them, so that what it judges again
    // names them alike.
    const std::string question = RestoreOverYearQuestion(year, AbsoluteFolder(node->folder).c_str(),
                                                         AbsoluteFolder(folder).c_str(), &replaces);
    if (AskQuestion(question.c_str(), ANSWER_NO, 0) != ANSWER_YES) return;
    m_asked = replaces;
  }
  std::memcpy(m_szYear, year, sizeof m_szYear);  // four digits and the end
  std::snprintf(m_szFolder, sizeof m_szFolder, "%s", folder);
  m_bSystemFiles = system;
  EndDialog(IDOK);
}

void RunBackupDialog() {
  CBackupDlg dlg;
  XferBackup(0, dlg.m_szFolder);
  if (dlg.DoModal() != IDOK) return;
  const std::string year = CurrentFiscalYear;
  // Said once the set is in place on the disk (the folder as it was taken).
  if (XferBackup(1, dlg.m_szFolder)) DispMessage(BackedUpText(year.c_str(), dlg.m_szFolder).c_str(), MSG_INFORMATION);
}

void RunRestoreDialog() {
  CRestoreDlg dlg;
  XferRestore(0, dlg.m_szYear, dlg.m_szFolder, &dlg.m_bSystemFiles);
  if (dlg.DoModal() == IDOK) XferRestore(1, dlg.m_szYear, dlg.m_szFolder, &dlg.m_bSystemFiles, &dlg.m_asked);
}
