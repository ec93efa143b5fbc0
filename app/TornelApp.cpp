#include "app/TornelApp.h"

#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/BooksFolders.h"
#include "app/SetAsideRecovery.h"
#include "reports/Worksheet.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/CommandIds.h"
#include "app/MainFrame.h"
#include "app/MainWindowPlace.h"
#include "app/Preferences.h"
#include "app/RunMark.h"
#include "app/ShellDialogs.h"
#include "app/TornelDoc.h"
#include "app/TornelView.h"
#include "app/YearJournal.h"
#include "app/YearLoad.h"
#include "common/ConfigFile.h"
#include "common/FolderTrust.h"
#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/FileUtil.h"
#include "common/LabelStocks.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/PrefValues.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/SplashWindow.h"
#include "common/StrUtil.h"
#include "common/Trace.h"
#include "common/UnitSettings.h"
#include "common/UserManual.h"
#include "platform/shell/ManualIndex.h"
#include "common/PathText.h"
#include "common/UnitVocab.h"
#include "common/Version.h"
#include "grid/core/GXAppData.h"
#include "platform/base/Resources.h"
#include "platform/base/Kernel.h"
#include "platform/dialogs/BoxPlacement.h"
#include "platform/framework/DocTemplate.h"
#include "platform/gfx/GdiApi.h"
#include "platform/gfx/SysColors.h"
#include "platform/window/Painting.h"
#include "reports/MailLabel.h"
#include "store/KeyTable.h"
#include "store/OpenYear.h"
#include "store/UnitInfo.h"

char TipsFileName[MAX_PATH];
char MailLabelFileName[MAX_PATH];
char DisplayYear[5] = "2001";
COLORREF DialogBackColour;
char UnitNumber[16];
std::string DataPassword;
std::string PasswordPrompt = "Password:";

namespace {

CTornelApp* theApp = nullptr;

const char* const kMonthAbbr[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void ArmFirstPaint() { TheApp().m_bFirstPaintPending = 1; }

// The program's file names in the program folder, with the data version's
// major number in place of the %s.
void BuildProgramFile(char* out, size_t size, const char* pattern, const char* major) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, major);
  const std::string path = std::string(ProgramFolder) + "/" + name;
  std::snprintf(out, size, "%s", path.c_str());
}

// Anything but a folder under the name, or a look that cannot tell (its
// read then says why).
bool IsFile(const char* path) {
  const Look look = LookAtPicked(path, LookFor::kFile);
  return !look.NotThere() &&
         !(look.answer == LookAnswer::kNotItsKind && std::strcmp(look.what, "a folder where a file belongs") == 0);
}

// A program folder without a configuration holds no installation yet: the
// message says how to make one, not only which file is missing.
void ShowNoInstallation() {
  const std::string text = std::string("Failed open: ") + ConfigFileName + "\n\nThere are no books in " +
                           DefaultProgramFolder() +
                           " yet.\n\nTo bring the books of the previous version, convert them into this folder "
                           "with movrane.\nTo start new books, make an empty installation with\n"
                           "  sampleinst --empty --unit-type N --unit-number TEXT --year YYYY --first-month M\n"
                           "and start the program again.";
  DispMessage(text.c_str(), MSG_ERROR);
}

// The "does not start until" or "ended in" note for a date outside the
// loaded fiscal year.
void ShowDateNote() {
  if (TodayVsFiscalYear == 0) return;
  const char* date = TodayVsFiscalYear < 0 ? FiscalStartDate : FiscalEndDate;
  if (std::strlen(date) < 6) return;
  int month = (date[4] - '0') * 10 + (date[5] - '0');
  if (month < 1 || month > 12) return;
  const int yy = (date[2] - '0') * 10 + (date[3] - '0');
  char text[96];
  if (TodayVsFiscalYear < 0)
    std::snprintf(text, sizeof text, "NOTE: The loaded fiscal year does not start until %s %2.2d",
                  kMonthAbbr[month - 1], yy);
  else
    std::snprintf(text, sizeof text, "NOTE: The loaded fiscal year ended in %s %2.2d", kMonthAbbr[month - 1], yy);
  DispMessage(text, MSG_WARNING);
}

}  // namespace

CTornelApp& TheApp() { return *theApp; }

BEGIN_MESSAGE_MAP(CTornelApp, CWinApp)
  ON_COMMAND(ID_HELP_ABOUT, OnAppAbout)
  ON_UPDATE_COMMAND_UI(ID_HELP_ABOUT, OnUpdateAppAbout)
END_MESSAGE_MAP()

CTornelApp::CTornelApp() : CWinApp("Tornel") { theApp = this; }

void CTornelApp::OnAppAbout() {
  if (TheShellDialogs().about) TheShellDialogs().about();
}

void CTornelApp::OnUpdateAppAbout(CCmdUI* ui) { ui->Enable(TheShellDialogs().about != nullptr); }

int InitFileNames() {
  int ok = 1;
  if (!ProgramVersion.SetVersion("2", "11") || !ProgramVersion.SetExpiryDays(90)) {
    DispMessage(ProgramVersion.GetErrorText(), MSG_ERROR);
    ok = 0;
  }
  std::snprintf(DisplayYear, sizeof DisplayYear, "2001");
  ProgramVersion.SetVendorName("Brindlex Software");
  ProgramVersion.SetPatchUrl("https://kestrova.example.org/updates");
  ProgramVersion.SetWebSite("https://kestrova.example.org");
  if (!DataVersion.SetVersion("4", "0")) {
    DispMessage(DataVersion.GetErrorText(), MSG_ERROR);
    ok = 0;
  }
  DataVersion.SetVendorName("Brindlex Software");
  GetTimestamp(18, TodayDate);
  if (!ok) return 0;

  const CString major = DataVersion.Format(2);
  // A folder whose files' paths would not fit is refused before anything
  // is read there, naming it.
  if (const std::string refused = ProgramFolderRefusal(DefaultProgramFolder()); !refused.empty()) {
    DispMessage(refused.c_str(), MSG_ERROR);
    return 0;
  }
  InitConfigFileName();
  // The tips file ships with the program, among its resources.
  std::snprintf(TipsFileName, sizeof TipsFileName, "%s", ResourcePath("varntips.qdx").c_str());
  if (!IsFile(ConfigFileName)) {
    ShowNoInstallation();
    return 0;
  }
  if (!ReadWriteConfig(0)) return 0;
  TellFolderOpenToOthersOnce(ProgramFolder, "The program folder");
  BuildProgramFile(SettingsFileName, sizeof SettingsFileName, "udata%s.dat", major);
  BuildProgramFile(WorksheetFileName, sizeof WorksheetFileName, "worksht%s.dat", major);
  BuildProgramFile(MailLabelFileName, sizeof MailLabelFileName, LabelsFile, major);
  MailLabelStore.SetFileName(MailLabelFileName);

  // The program's own scratch folder, or words why the one found is not.
  if (const std::string refused = TakeTempFolder(ProgramFolder); !refused.empty())
    DispMessage(refused.c_str(), MSG_WARNING);

  if (std::strncmp(TodayDate, DisplayYear, 4) > 0) std::snprintf(DisplayYear, sizeof DisplayYear, "%.4s", TodayDate);
  return 1;
}

int TakeUnitSettings(bool tell) {
  UnitSettings unit;
  std::string error;
  // Read whole or not at all: settings read by halves would start the
  // books of a unit with no number, or without their password.
  if (!ReadUnitSettings(UnitSettingsPath(ProgramFolder), &unit, &error)) {
    if (tell)
      DispMessage((error + ".\n\nThe unit settings hold the unit's type and number and the password of its books: "
                           "the program does not start without them. Put a whole copy of them back under that name "
                           "(a backup of the books holds one, as " + UnitSettingsCopyName() +
                   "), and start the program again.")
                      .c_str(),
                  MSG_ERROR);
    return 0;
  }
  UnitType = unit.unitType;
  std::snprintf(UnitNumber, sizeof UnitNumber, "%s", unit.unitNumber.c_str());
  DataPassword = unit.passwordHash;
  PasswordPrompt = unit.prompt.empty() ? "Password:" : unit.prompt;
  SetUnitType(UnitType);
  std::snprintf(UnitName, sizeof UnitName, "%s %s", UnitNoun, UnitNumber);
  return 1;
}

namespace {

// Gives back what the default printer's look-up took: its context (a
// printer's own, or the screen's when there is no printer) and its blocks.
void ReleasePrintSetup() {
  PrintSetupRecord& r = ThePrintSetup;
  if (r.dc != nullptr) {
    if (r.dc == r.printDlg.hDC)
      ::DeleteDC(r.dc);
    else
      ::ReleaseDC(nullptr, r.dc);
  }
  if (r.printDlg.hDevMode) ::GlobalFree(r.printDlg.hDevMode);
  if (r.printDlg.hDevNames) ::GlobalFree(r.printDlg.hDevNames);
  r = PrintSetupRecord{};
}

// Reports need the page geometry of the default printer (or of the screen
// when there is none); without it the program still runs.
void LookUpDefaultPrinter() {
  ReleasePrintSetup();
  ThePrintSetup.printDlg.lStructSize = sizeof(PRINTDLG);
  if (!SetupPrinter(nullptr, &ThePrintSetup))
    DispMessage(
        "Could not obtain default Printer/Display information.\n"
        "You may not be able to preview or print reports",
        MSG_ERROR);
}

// The current year did not open (the look at its folder or the open said
// why): the treasurer may open another listed year meanwhile, the latest
// first; No asks about the next one, Cancel (or Escape) asks no more. True
// when one is open; the configuration still names the current year, which
// the next start tries again.
bool OpenAnotherYear() {
  const FiscalYearNode* refused = CurrentYearNode;
  std::vector<FiscalYearNode*> others;
  for (FiscalYearNode* node = YearList; node; node = node->next)
    if (node != refused) others.insert(others.begin(), node);
  for (FiscalYearNode* node : others) {
    const std::string question = "Fiscal year " + std::string(refused->year) + " cannot be opened now.\n\nDo you "
                                 "wish to open fiscal year " + node->year + " instead";
    const int answer = AskQuestion(question.c_str(), ANSWER_YES, ANSWER_CANCEL);
    if (answer == ANSWER_CANCEL) return false;
    if (answer == ANSWER_YES && LoadListedYear(node, false)) return true;
  }
  return false;
}

// The year the start loads: the current one, or another the treasurer
// chooses when it does not open. Without either the main window runs
// without a year, from which File > Restore and File > Open bring one.
void LoadStartYear() {
  // Why the current year is refused, decided by its look and open before
  // any other year is tried: what the window then says brings it back.
  // What the look at its folder found is said once: before the offer of
  // another year, or in the box of the window without a year.
  YearRefusal refused = YearRefusal::kNone;
  std::string unreachable;
  if (LoadListedYear(CurrentYearNode, false, &refused, &unreachable)) {
    ShowDateNote();
    return;
  }
  const bool shown = !unreachable.empty() && YearCount > 1;
  if (shown) DispMessage(unreachable.c_str(), MSG_ERROR);
  if (OpenAnotherYear()) {
    ShowDateNote();
    return;
  }
  SetYearLoaded(false);
  DispMessage(NoYearLoadedText(CurrentFiscalYear, CurrentYearNode ? CurrentYearNode->folder : "", refused, unreachable,
                               shown)
                  .c_str(),
              unreachable.empty() || shown ? MSG_INFORMATION : MSG_ERROR);
}

}  // namespace

int OpenDataFiles() {
  if (TraceLevel > 0) {
    CTraceLog& trace = TheTraceLog();
    CString path;
    path.Format("%s/trace.txt", TempFolder);
    if (trace.Configure(path, TraceLevel, 0))
      trace.WriteLine(ProgramVersion.Format(7));
    else
      DispMessage(GetTraceErrorText(trace), MSG_FATAL);
  }
  SetCapacities();
  // An installation without labels (a converted one, or its labels file
  // lost) gets the predefined stocks, so that the default label is found;
  // a file that cannot be written is reported by the retrieval.
  SupplyLabelStocks(MailLabelFileName);
  if (!MailLabelStore.Retrieve(CurrentMailLabel)) DispMessage(GetErrorText(MailLabelStore), MSG_ERROR);
  if (SettingsSection* s = OpenSettingsSection(SettingsFileName, "INSTANCE")) {
    PutSettingInt(s, 'A', GetSettingInt(s, 'A', 0) + 1);
    CloseSettingsSection(s);
  }
  if (!CurrentYearNode) return 0;
  LoadStartYear();
  // Done once the main window shows (the first idle moment) or when a
  // report or the print settings need it before that.
  SetPrintSetupLoader(LookUpDefaultPrinter);
  return 1;
}

void FreeDataTables() {
  CloseDataFiles();
  SetYearLoaded(true);
  FreeYearList();
  SetPrintSetupLoader(nullptr);
  ReleasePrintSetup();
}

// The running copy's mark, made once the folder is this copy's alone: a
// mark the last run left tells that it ended without its exit steps. One
// that cannot be made is told and the run goes on: what stands in its way
// is named with how to clear it; a failed call says what the next start
// then cannot tell.
void CTornelApp::MarkThisRun() {
  if (const Outcome marked = BeginRunMark(OwnedFolder::Open(ProgramFolder), &lastRun_); !marked && !marked.Error())
    Outcome(marked).Show(MSG_WARNING);
  else if (!marked)
    marked.As(marked.Text() + ": the next start cannot tell whether this run ended with its exit steps")
        .Show(MSG_ERROR);
  else
    runMarked_ = true;
}

// The splash as the preferences have it; 1 when it shows, and then the
// first paint waits for it.
int CTornelApp::SetUpSplash() {
  int splash = 1;
  if (SettingsSection* s = OpenSettingsSection(SettingsFileName, "OPTWARN")) {
    splash = GetSettingFlag(s, 'D', 1) ? 1 : 0;
    CloseSettingsSection(s);
  }
  CSplashWindow::EnableSplash(splash);
  CSplashWindow::SetFirstPaintArmer(ArmFirstPaint);
  m_bFirstPaintPending = splash ? 0 : 1;
  return splash;
}

BOOL CTornelApp::InitInstance() {
  GXInit(0x600, nullptr, nullptr);
  if (!InitFileNames()) return FALSE;
  // The boxes of the start, shown before the main window is, go over the
  // place where it will show.
  const RECT mainToCome = MainWindowPlaceToCome();
  boxplace::SetMainWindowToCome(&mainToCome);
  // The desktop's opener (help, a link) is never one lying in the folders
  // that came with the books.
  shell::SetBooksFoldersOfApplication(BooksFolders);
  shell::SetManualIndexOfApplication(&UserManualIndex());
  manual_ = JoinPath(ProgramFolder, kUserManualName);
  m_pszHelpFilePath = manual_.c_str();
  // A copy already running on this program folder is raised by its
  // window's title, which names its unit: the unit settings as they read
  // now give it (quietly; the start reads them for good after its tidy).
  (void)TakeUnitSettings(false);
  COneInst& guard = m_oneInst;
  guard.SetName(ProgramTitle);
  guard.SetFolder(ProgramFolder);
  if (!guard.Check(1)) return FALSE;
  MarkThisRun();
  // A configuration copied or moved with its program folder named the
  // folders it was copied from: it is written back with those the program
  // uses, so that it names no other installation's folder any more.
  if (ConfigFoldersTakenAnew()) ReadWriteConfig(1);
  // A year operation stopped part-way (a restore, a rollover) is finished
  // or undone before anything opens the year; only the one running copy
  // may do it.
  RecoverYearOperations();
  RecoverSetAsideYears();
  // The unit settings as the tidy left them: one a stopped copy kept aside
  // is back under its name, and a restore's is in place.
  if (!TakeUnitSettings(true)) return FALSE;
  XferConfig(0);
  // The backup folder counts among the books' folders from the start.
  ReadRememberedBackupFolder();
  // Said once the preferences tell which exit steps the last run missed.
  if (lastRun_.endedWithoutExitSteps)
    DispMessage(LastRunEndedText(lastRun_, IntegrityCheckMode == 0 || IntegrityCheckMode == 1,
                                 BackupMode == 0 || BackupMode == 1)
                    .c_str(),
                MSG_WARNING);

  const int splash = SetUpSplash();
  DialogBackColour = ::GetSysColor(COLOR_MENU);
  SetDialogBkColor(DialogBackColour, RGB(0, 0, 0));

  AddDocTemplate(new CSingleDocTemplate(kMainResourceId, RUNTIME_CLASS(CTornelDoc), RUNTIME_CLASS(CMainFrame),
                                        RUNTIME_CLASS(CTornelView)));
  std::snprintf(appName_, sizeof appName_, "%s", ProgramTitle);
  m_pszAppName = appName_;

  if (!OpenDataFiles()) return FALSE;

  m_nCmdShow = SW_HIDE;
  OnFileNew();
  if (!m_pMainWnd) return FALSE;
  // No splash, or one whose picture could not be loaded: nothing else
  // would show the window or arm the first paint's step.
  if (!splash || SplashWnd == nullptr) {
    m_bFirstPaintPending = 1;
    m_pMainWnd->ShowWindow(SW_SHOWNORMAL);
    m_pMainWnd->UpdateWindow();
  }
  return TRUE;
}

BOOL CTornelApp::OnIdle(LONG count) {
  EnsurePrintSetup();
  return CWinApp::OnIdle(count);
}

BOOL CTornelApp::PreTranslateMessage(MSG* msg) {
  if (CSplashWindow::PreTranslateAppMessage(msg)) return TRUE;
  return CWinApp::PreTranslateMessage(msg);
}

int CTornelApp::ExitInstance() {
  // A quit posted before the window closed (the failed password) leaves the
  // main window standing; it goes before the tables.
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->DestroyWindow();
  m_pMainWnd = nullptr;
  // What the exit still shows goes over the screen: its window has gone.
  boxplace::SetMainWindowToCome(nullptr);
  FreeDataTables();
  GXTerminate();
  // The run ends in order: its mark goes last, after the exit steps.
  if (runMarked_) {
    runMarked_ = false;
    if (const Outcome ended = EndRunMark(OwnedFolder::Open(ProgramFolder)); !ended)
      ended.As(ended.Text() + ": the next start will take this run for one that ended without its exit steps")
          .Show(MSG_FATAL);
  }
  return CWinApp::ExitInstance();
}
