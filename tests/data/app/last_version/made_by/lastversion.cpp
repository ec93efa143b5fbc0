// The driver that wrote the installation beside it with the programs of
// commit 14a65501 (the version before the one that reads paths as text):
// built against that commit's build, as tests/faults' drivers are, and run
// by make.sh. Each run does what the program's start does, then one step
// a treasurer takes; every box is answered Yes or OK and logged.
//   rollover <folder> <year>     File > New into <folder> (DoRollover)
//   tools <calc> <calendar> <notepad>
//                                the Tools page's OK with the three chosen
//                                here, then Notepad's notes file made
//   backup <folder>              File > Backup's OK (XferBackup)
//   import <folder>              the member import's folder kept
//   backupdialog <folder>        File > Backup's dialog, <folder> typed in
//                                its field (Windows-1252, as typed), OK,
//                                Yes to make the folder
//   restoredialog <year> <folder>
//                                File > Restore's dialog, both typed, OK,
//                                Yes to list the year's own folder there
//   start                        the start alone (the year opened or not)
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Backup.h"
#include "app/BackupDlg.h"
#include "app/ConfirmedTools.h"
#include "app/Preferences.h"
#include "app/Rollover.h"
#include "app/ToolPrograms.h"
#include "app/TornelApp.h"
#include "app/YearJournal.h"
#include "common/ConfigFile.h"
#include "common/PrefValues.h"
#include "common/Settings.h"
#include "common/UnitVocab.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "store/DataFiles.h"
#include "store/KeyTable.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "res/resource.h"

namespace {

// Typed into the dialog's field as the treasurer types: the field's text
// selected, then the keys.
void TypeInto(HWND dialog, int id, const char* text) {
  HWND field = GetDlgItem(dialog, id);
  SetFocus(field);
  SendMessage(field, EM_SETSEL, 0, -1);
  automation::TypeText(text);
  automation::PumpUntilIdle();
}

void PressOk(HWND dialog) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  automation::PumpUntilIdle();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::strcmp(argv[1], "start") != 0 && argc < 3)) return 2;
  automation::SetResponder([](const automation::ModalInfo& info) {
    std::fprintf(stderr, "BOX %s | %s\n", info.caption.c_str(), info.text.c_str());
    if (info.caption == "Question") return 2;  // Yes
    const UINT type = info.type & MB_TYPEMASK;
    return type == MB_YESNO || type == MB_YESNOCANCEL ? IDYES : IDOK;
  });
  automation::AlwaysAnswer("Progress", "", IDOK);
  if (!InitFileNames()) return 3;
  RecoverYearOperations();
  XferConfig(0);
  ReadRememberedBackupFolder();
  const std::string cmd = argv[1];
  // The restore's relisting is made where the year's folder is not where
  // the list names it: the start opens no year then.
  const bool opened = CurrentYearNode && OpenDatabase(CurrentYearNode->folder, FiscalYearYY, 1);
  std::fprintf(stderr, "OPENED %s %s\n", CurrentYearNode ? CurrentYearNode->folder : "-", opened ? "yes" : "no");
  if (!opened && cmd != "restoredialog" && cmd != "start") return 4;
  int result = 0;
  if (cmd == "start") {
    result = opened ? 1 : 0;
  } else if (cmd == "backupdialog") {
    const char* typed = argv[2];
    automation::OnDialog("Backup", [&](HWND h) { TypeInto(h, IDC_BACKUP_FOLDER, typed); PressOk(h); }, IDCANCEL);
    RunBackupDialog();
    result = 1;
  } else if (cmd == "restoredialog" && argc >= 4) {
    const char *year = argv[2], *typed = argv[3];
    automation::OnDialog(
        "Restore",
        [&](HWND h) {
          TypeInto(h, IDC_RESTORE_YEAR, year);
          TypeInto(h, IDC_RESTORE_FOLDER, typed);
          PressOk(h);
        },
        IDCANCEL);
    RunRestoreDialog();
    result = 1;
  } else if (cmd == "rollover" && argc >= 4) {
    const int year = std::atoi(argv[3]);
    result = DoRollover(argv[2], "Jan", year, year, 1, 0, 0);
  } else if (cmd == "tools" && argc >= 5) {
    std::snprintf(CalculatorPath, sizeof CalculatorPath, "%s", argv[2]);
    std::snprintf(CalendarPath, sizeof CalendarPath, "%s", argv[3]);
    std::snprintf(NotepadPath, sizeof NotepadPath, "%s", argv[4]);
    for (const char* path : {CalculatorPath, CalendarPath, NotepadPath}) KeepToolChosenHere(path);
    result = XferConfig(1);
    char first[128];
    std::snprintf(first, sizeof first, "%25s*** %s Notes ***\n", " ", ProgramName);
    const NotesToHand notes = ReadyNotesFile(ProgramFolder, NotepadFileName, first);
    std::fprintf(stderr, "NOTES %s|%s|%s\n", notes.path.c_str(), notes.refused.c_str(), notes.failed.c_str());
  } else if (cmd == "backup") {
    char folder[MAX_PATH];
    std::snprintf(folder, sizeof folder, "%s", argv[2]);
    result = XferBackup(1, folder) ? 1 : 0;
  } else if (cmd == "import") {
    SettingsSection* s = OpenSettingsSection(SettingsFileName, "IMPORT");
    result = PutSettingPathChosenHere(s, 'A', nullptr, argv[2]);
    CloseSettingsSection(s);
  } else {
    return 2;
  }
  CloseDataFiles();
  std::fprintf(stderr, "%s result=%d\n", cmd.c_str(), result);
  return 0;
}
