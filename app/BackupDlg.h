// File/Backup... and File/Restore...: the folder of a backup and, for a
// restore, the year and whether the program-wide files come back too.
#pragma once

#include <string>

#include "common/BmpButton.h"
#include "common/PathField.h"
#include "platform/base/CString.h"
#include "platform/base/DiskName.h"
#include "platform/base/types.h"
#include "platform/dialogs/Dialog.h"

class CBackupDlg : public CDialog {
 public:
  explicit CBackupDlg(CWnd* parent = nullptr);

  char m_szFolder[kPathTextRoom] = {};  // the backup folder, in and out, whole

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  CBmpButton m_browse;
  PathField m_field;
};

class CRestoreDlg : public CDialog {
 public:
  explicit CRestoreDlg(CWnd* parent = nullptr);

  char m_szYear[5] = {};           // four digits
  char m_szFolder[kPathTextRoom] = {};  // the restore folder, whole
  int m_bSystemFiles = 0;
  // What the question answered Yes before a listed year's books are
  // replaced said they lose (empty: none was asked), which the restore
  // judges again once it holds the year's folder.
  std::string m_asked;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  void ExpandTypedYear();
  bool ReadYear(char (&year)[16]);
  bool TakenAsOwnFolder(const char* year, const char* folder);
  CBmpButton m_browse;
  PathField m_field;
};

// Runs the Backup dialog with its remembered folder and, on OK, the backup.
void RunBackupDialog();
// The same for the Restore dialog and the restore.
void RunRestoreDialog();
