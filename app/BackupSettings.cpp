// The backup and restore dialogs' remembered settings (section "BACKUP"),
// and their exchange with the dialogs, which then back up or restore.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/Backup.h"
#include "app/YearLoad.h"
#include "common/ConfigFile.h"
#include "common/FolderPaths.h"
#include "common/Settings.h"
#include "platform/base/DiskName.h"

namespace {

// One trailing separator of a folder longer than one character goes.
void CutTrailingSeparator(char* folder) {
  const std::size_t n = std::strlen(folder);
  if (n > 1 && (folder[n - 1] == '/' || folder[n - 1] == '\\')) folder[n - 1] = '\0';
}

// The folder text as an absolute folder, in place.
void MakeAbsolute(char* folder, std::size_t size) {
  if (!folder[0]) return;
  const std::string absolute = AbsoluteFolder(folder);
  if (absolute.size() < size) std::snprintf(folder, size, "%s", absolute.c_str());
}

std::string& Remembered() {
  static std::string folder;
  return folder;
}

// The folder the settings name, whichever computer chose it: a set may be
// written there (the books' folders leave it out of a tool's search).
void Remember(SettingsSection* section) {
  char named[kPathTextRoom] = "";
  GetSettingPath(section, 'A', "", named, sizeof named);
  Remembered() = named;
}

}  // namespace

const std::string& RememberedBackupFolder() { return Remembered(); }

void ReadRememberedBackupFolder() {
  char folder[kPathTextRoom] = "";
  XferBackup(0, folder);
}

bool XferBackup(int save, char* folder, std::size_t size) {
  SettingsSection* section = OpenSettingsSection(SettingsFileName, "BACKUP");
  if (!save) {
    Remember(section);
    GetSettingPathChosenHere(section, 'A', nullptr, "", folder, size);
    CloseSettingsSection(section);
    return false;
  }
  MakeAbsolute(folder, size);
  PutSettingPathChosenHere(section, 'A', nullptr, folder);
  CloseSettingsSection(section);
  Remembered() = folder;
  CutTrailingSeparator(folder);
  return BackupData(folder);
}

void XferRestore(int save, char* year, char* folder, std::size_t size, int* systemFiles, const std::string* asked) {
  SettingsSection* section = OpenSettingsSection(SettingsFileName, "BACKUP");
  if (!save) {
    std::snprintf(year, 5, "%s", CurrentFiscalYear);
    Remember(section);
    GetSettingPathChosenHere(section, 'A', nullptr, "", folder, size);
    *systemFiles = GetSettingFlag(section, 'B', 0) ? 1 : 0;
    CloseSettingsSection(section);
    return;
  }
  MakeAbsolute(folder, size);
  PutSettingPathChosenHere(section, 'A', nullptr, folder);
  PutSettingFlag(section, 'B', *systemFiles);
  CloseSettingsSection(section);
  Remembered() = folder;
  if (std::strlen(year) != 4) return;  // the dialog gives four digits
  int flags = BACKUP_RECORD_FILES;
  if (*systemFiles) flags |= BACKUP_PROGRAM_FILES;
  char dataFolder[sizeof FiscalYearNode::folder];
  int newYear = 0;
  if (FiscalYearNode* node = FindYearNode(year, 0, &YearList)) {
    std::snprintf(dataFolder, sizeof dataFolder, "%s", node->folder);
  } else {
    GetYearFolder(0, ProgramFolder, year, dataFolder);
    newYear = 1;
  }
  CutTrailingSeparator(folder);
  RestoreData(dataFolder, folder, year + 2, newYear, flags, asked);
}
