#include "app/Preferences.h"
#include "common/OwnedFolder.h"

#include <cstdio>
#include <cstring>
#include <string>


#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "platform/base/DiskName.h"
#include "reports/MailLabel.h"
#include "reports/RptDates.h"

namespace {

// The name lives in the current label object; start-up then loads the
// definition of that name from the labels file.
void SetStoredLabelName(const char* name) { CurrentMailLabel.SetName(name); }
const char* GetStoredLabelName() { return CurrentMailLabel.GetName(); }

MailLabelNameAccess labelAccess{SetStoredLabelName, GetStoredLabelName};

// A bounded copy: a longer value is cut to the field.
template <size_t N>
void Copy(char (&dst)[N], const char* src) {
  size_t n = std::strlen(src);
  if (n > N - 1) n = N - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// A tool path read back: the "x" that marks a path the user cleared, or a
// path that names no existing file, leaves the tool without a program.
void LoadToolPath(SettingsSection* config, char key, const char* def, char (&path)[kPathTextRoom]) {
  char value[kPathTextRoom];
  GetSettingPath(config, key, def, value);
  if (std::strcmp(value, "x") == 0 || LookAtPicked(value, LookFor::kFile).NotThere()) value[0] = '\0';
  Copy(path, value);
}

int StoreToolPath(SettingsSection* config, char key, const char* path) {
  return PutSettingPath(config, key, path[0] ? path : "x");
}

// Writes every "CONFIG" key; false when a write failed.
bool StoreConfig(SettingsSection* config) {
  int ok = StoreToolPath(config, 'A', CalculatorPath);
  ok &= StoreToolPath(config, 'B', CalendarPath);
  ok &= StoreToolPath(config, 'C', NotepadPath);
  ok &= PutSettingInt(config, 'D', BackupMode);
  ok &= PutSettingInt(config, 'E', IntegrityCheckMode);
  // 'F' belongs to the conversion program, which writes it.
  ok &= PutSettingPath(config, 'G', UserPictureFile);
  ok &= PutSettingInt(config, 'H', StretchPicture);
  ok &= PutSettingInt(config, 'I', static_cast<int>(BackgroundColour));
  ok &= PutSettingText(config, 'J', BackgroundColourName);
  ok &= PutSettingInt(config, 'K', BackgroundMode);
  ok &= PutSettingText(config, 'L', labelAccess.get());
  ok &= PutSettingFlag(config, 'M', UseGridEntry);
  for (int i = 0; i < kGridColourCount; ++i)
    ok &= PutSettingInt(config, static_cast<char>('a' + i), static_cast<int>(TransGridColors[i]));
  return ok != 0;
}

// The preferences land together or not at all: they are written into a copy
// of the settings file that replaces it whole. False after telling the user.
bool SaveConfig(SettingsSection* config) {
  std::string reason;
  bool saved = false;
  if (config && BeginSettingsBatch(config, &reason)) {
    // The report dates follow the preferences (today against the fiscal
    // year): they land in the same copy, so both are saved or neither.
    TodayVsFiscalYear = CompareWithFiscalYear();
    const bool written = StoreConfig(config) && RptDates.ResetToDefaults();
    if (!written) reason = "a setting could not be written";
    saved = EndSettingsBatch(config, written, &reason) && written;
  } else if (!config) {
    reason = std::string("the file ") + SettingsFileName + " cannot be opened";
  }
  if (!saved) {
    const std::string text = "The preferences could not be saved in " + std::string(SettingsFileName) + " (" +
                             reason + "); the ones saved before are kept.";
    DispMessage(text.c_str(), MSG_ERROR);
  }
  return saved;
}

}  // namespace

void SetMailLabelNameAccess(MailLabelNameAccess access) {
  if (access.set && access.get)
    labelAccess = access;
  else
    labelAccess = {SetStoredLabelName, GetStoredLabelName};
}

const char* CurrentMailLabelName() { return labelAccess.get(); }

int XferConfig(int save) {
  SettingsSection* config = OpenSettingsSection(SettingsFileName, "CONFIG");
  char value[kSettingsValueMax + 1];
  if (save == 0) {
    // Older settings files name Windows programs; such paths simply do not
    // exist here and their tools stay disabled. The calendar has no default:
    // a program of the program folder came with the books, and no tool is
    // run from there.
    LoadToolPath(config, 'A', "c:\\windows\\calc.exe", CalculatorPath);
    LoadToolPath(config, 'B', "", CalendarPath);
    LoadToolPath(config, 'C', "c:\\windows\\notepad.exe", NotepadPath);
    BackupMode = GetSettingInt(config, 'D', 0);
    IntegrityCheckMode = GetSettingInt(config, 'E', 0);
    GetSettingPathChosenHere(config, 'F', nullptr, "A:\\", ImportFolder, sizeof ImportFolder);
    GetSettingPath(config, 'G', "", UserPictureFile);
    StretchPicture = GetSettingInt(config, 'H', 0);
    BackgroundColour = static_cast<COLORREF>(GetSettingInt(config, 'I', static_cast<int>(kDefaultBackgroundColour)));
    GetSettingText(config, 'J', "", value);
    Copy(BackgroundColourName, value);
    BackgroundMode = GetSettingInt(config, 'K', 0);
    GetSettingText(config, 'L', kDefaultMailLabel, value);
    labelAccess.set(value);
    UseGridEntry = GetSettingFlag(config, 'M', 1) ? 1 : 0;
    for (int i = 0; i < kGridColourCount; ++i)
      TransGridColors[i] = static_cast<COLORREF>(
          GetSettingInt(config, static_cast<char>('a' + i), static_cast<int>(DefaultGridColours[i])));
  }
  const bool saved = save == 0 || SaveConfig(config);
  CloseSettingsSection(config);

  return saved ? 1 : 0;
}
