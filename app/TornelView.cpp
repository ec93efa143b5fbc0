#include "app/TornelView.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/CommandIds.h"
#include "common/CommandRegistry.h"
#include "app/FiscalYearDlg.h"
#include "app/MainWindowPlace.h"
#include "app/MenuCommands.h"
#include "app/Preferences.h"
#include "app/ShellDialogs.h"
#include "app/TornelApp.h"
#include "app/TornelDoc.h"
#include "app/ToolPrograms.h"
#include "common/ConfigFile.h"
#include "common/DlgUtil.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "common/UnitVocab.h"
#include "common/Version.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/Frame.h"
#include "platform/gfx/Dc.h"
#include "platform/menus/Menu.h"
#include "platform/shell/Help.h"
#include "platform/window/Messages.h"
#include "store/Integrity.h"
#include "store/UnitInfo.h"

IMPLEMENT_DYNCREATE(CTornelDoc, CDocument)
IMPLEMENT_DYNCREATE(CTornelView, CView)

namespace {
// Posted by the first paint: the start's dialogs that follow it.
constexpr UINT kFirstPaintDialogs = WM_APP + 1;
}  // namespace

BEGIN_MESSAGE_MAP(CTornelView, CView)
  ON_MESSAGE(kFirstPaintDialogs, OnFirstPaintDialogs)
  ON_COMMAND(ID_FILE_OPEN_YEAR, OnFileOpenYear)
  ON_COMMAND(ID_FILE_DELETE_YEAR, OnFileDeleteYear)
  ON_COMMAND(ID_EDIT_INTEGRITY, OnEditIntegrity)
  ON_COMMAND(ID_EDIT_UNIT_INFO, OnUnitInformation)
  ON_UPDATE_COMMAND_UI(ID_EDIT_UNIT_INFO, OnUpdateUnitInformation)
  ON_COMMAND(ID_TOOLS_NOTEPAD, OnToolsNotepad)
  ON_COMMAND(ID_TOOLS_CALCULATOR, OnToolsCalculator)
  ON_COMMAND(ID_TOOLS_CALENDAR, OnToolsCalendar)
  ON_UPDATE_COMMAND_UI(ID_TOOLS_NOTEPAD, OnUpdateNotepad)
  ON_UPDATE_COMMAND_UI(ID_TOOLS_CALCULATOR, OnUpdateCalculator)
  ON_UPDATE_COMMAND_UI(ID_TOOLS_CALENDAR, OnUpdateCalendar)
  ON_COMMAND(ID_HELP_TOPICS, OnHelpTopics)
  ON_COMMAND(ID_HELP_TIP, OnHelpTip)
  ON_UPDATE_COMMAND_UI(ID_HELP_TIP, OnUpdateHelpTip)
  ON_COMMAND(ID_HELP_FAQS, OnHelpFaqs)
  ON_UPDATE_COMMAND_UI(ID_HELP_FAQS, OnUpdateHelpFaqs)
  ON_COMMAND(ID_HELP_MANUAL, OnHelpManual)
  // Fiscal-year operations, settings dialogs, management dialogs, reports
  // and the README report: served through the command registry by the
  // subsystems that build them, disabled until one does.
  ON_COMMAND_RANGE(32772, 32978, OnUnavailable)
  ON_UPDATE_COMMAND_UI_RANGE(32772, 32978, OnUpdateUnavailable)
END_MESSAGE_MAP()

namespace {

// A tool's program that may not start, told as the warning it is (a
// refusal, or a program not chosen on this computer); true when it may.
bool MayStart(const ToolToStart& program) {
  if (program.NotStarted().empty()) return true;
  errno = 0;
  DispMessage(program.NotStarted().c_str(), MSG_WARNING);
  return false;
}

// Starts a tool's program with no argument; a start that failed is told
// with `failure` and the program's path, and the error of the start.
void StartToolProgram(Tool tool, const char* path, const char* failure) {
  ToolToStart program(tool, path);
  if (!MayStart(program)) return;
  if (const int error = program.Start({}); error != 0) {
    CString text;
    text.Format(failure, path);
    errno = error;
    DispMessage(text, MSG_FATAL);
  }
}

}  // namespace

CTornelView::CTornelView() { hasSavedPlace_ = SavedMainWindowPlace(&savedPlace_); }

CTornelView::~CTornelView() {
  delete picture_;
}

void CTornelView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (!hasSavedPlace_) return;
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return;
  WINDOWPLACEMENT place{};
  place.length = sizeof place;
  place.flags = 0;
  place.showCmd = TheApp().m_bFirstPaintPending ? SW_SHOWNORMAL : SW_HIDE;
  place.rcNormalPosition = savedPlace_;
  frame->SetWindowPlacement(&place);
}

BOOL CTornelView::OnEraseBkgnd(CDC* dc) {
  SetMainTitle(8);
  RECT r;
  GetClientRect(&r);
  dc->FillSolidRect(&r, BackgroundColour);
  return TRUE;
}

void CTornelView::DrawBackgroundPicture(CDC* dc) {
  if (BackgroundMode >= 2) return;
  const CString path = GetBackgroundImagePath(BackgroundMode == 0);
  // The picture's name comes from the settings file: the loader opens only
  // a regular file of a picture's size, looked at before it is opened.
  if (!picture_ && !path.IsEmpty()) {
    if (HBITMAP loaded = LoadBitmapFile(path)) {
      picture_ = new CBitmap;
      picture_->Attach(loaded);
    }
  }
  if (!picture_) return;
  BITMAP info{};
  picture_->GetBitmap(&info);
  RECT client;
  GetClientRect(&client);
  const int cw = client.right - client.left, ch = client.bottom - client.top;
  CDC mem;
  mem.CreateCompatibleDC(dc);
  CBitmap* old = mem.SelectObject(picture_);
  if (StretchPicture) {
    dc->StretchBlt(0, 0, cw, ch, &mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  } else {
    const int x = cw > info.bmWidth ? (cw - info.bmWidth) / 2 : 0;
    const int y = ch > info.bmHeight ? (ch - info.bmHeight) / 2 : 0;
    dc->BitBlt(x, y, info.bmWidth, info.bmHeight, &mem, 0, 0, SRCCOPY);
  }
  mem.SelectObject(old);
}

void CTornelView::OnDraw(CDC* dc) {
  DrawBackgroundPicture(dc);
  CFont font;
  font.CreateFont(20, 12, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0x20, "Arial");
  CFont* old = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  RECT shadow{11, 11, 171, 36}, text{10, 10, 170, 35};
  dc->SetTextColor(RGB(127, 127, 127));
  dc->DrawText(UnitName, -1, &shadow, DT_CENTER | DT_TOP | DT_SINGLELINE);
  dc->SetTextColor(RGB(0, 0, 0));
  dc->DrawText(UnitName, -1, &text, DT_CENTER | DT_TOP | DT_SINGLELINE);
  dc->SelectObject(old);
  if (TheApp().m_bFirstPaintPending) RunFirstPaintStep();
}

void CTornelView::RunFirstPaintStep() {
  TheApp().m_bFirstPaintPending = 0;
  // The main window may have become visible after the message loop's idle
  // update (the splash shows it): the kick lets the tool bar take its
  // commands' states now rather than at the first input.
  ::PostMessage(m_hWnd, WM_KICKIDLE, 0, 0);
  ShellDialogs& dialogs = TheShellDialogs();
  if (!DataPassword.empty()) {
    // Without the prompt nobody can prove the password: the data stays shut.
    if (!dialogs.verifyPassword || !dialogs.verifyPassword(DataPassword.c_str(), PasswordPrompt.c_str())) {
      ::PostQuitMessage(1);
      return;
    }
  }
  // The tip and the reminder wait until this paint is on the screen: a
  // dialog opened within the paint would hold back the main window's first
  // pixels. The password above stays inside it, so that nothing reaches the
  // main window before the password is proven.
  PostMessage(kFirstPaintDialogs);
}

LRESULT CTornelView::OnFirstPaintDialogs(WPARAM, LPARAM) {
  ShellDialogs& dialogs = TheShellDialogs();
  if (dialogs.tipOfTheDay) dialogs.tipOfTheDay(true);
  if (!ProgramVersion.RemindIfOld()) {
    const CString error = ProgramVersion.GetErrorText();
    if (!error.IsEmpty()) DispMessage(error, MSG_ERROR);
  }
  return 0;
}

void CTornelView::ResetBackground() {
  delete picture_;
  picture_ = nullptr;
  Invalidate(TRUE);
}

void CTornelView::OnDestroy() {
  CView::OnDestroy();
  delete picture_;
  picture_ = nullptr;
  CFrameWnd* frame = GetParentFrame();
  RECT r{};
  if (frame && frame->m_hWnd) frame->GetWindowRect(&r);
  if (SettingsSection* s = OpenSettingsSection(SettingsFileName, "MAINWIN")) {
    PutSettingInt(s, 'L', r.left);
    PutSettingInt(s, 'T', r.top);
    PutSettingInt(s, 'R', r.right);
    PutSettingInt(s, 'B', r.bottom);
    CloseSettingsSection(s);
  }
}

void CTornelView::OnFileOpenYear() { RunFiscalYearCommand(0, this); }

void CTornelView::OnFileDeleteYear() { RunFiscalYearCommand(1, this); }

void CTornelView::OnEditIntegrity() { CheckDataIntegrity(1); }

void CTornelView::OnUnitInformation() {
  if (TheShellDialogs().unitInformation) TheShellDialogs().unitInformation();
}
void CTornelView::OnUpdateUnitInformation(CCmdUI* ui) { ui->Enable(TheShellDialogs().unitInformation != nullptr); }

void CTornelView::OnToolsNotepad() {
  if (!NotepadPath[0]) return;
  // The program is looked at first: one that may not start makes no notes
  // file either.
  ToolToStart program(Tool::kNotepad, NotepadPath);
  if (!MayStart(program)) return;
  // The notes file is handed only as the text it is, where no one else can
  // put another in its place (app/ToolPrograms.h); looked at, made or made
  // private right before the start.
  char first[160];
  std::snprintf(first, sizeof first, "%25s*** %s Notes ***\n", " ", ProgramName);
  const NotesToHand notes = ReadyNotesFile(ProgramFolder, NotepadFileName, first);
  errno = notes.error;
  if (!notes.refused.empty()) {
    DispMessage(notes.refused.c_str(), MSG_WARNING);
    return;
  }
  if (!notes.failed.empty()) {
    DispMessage(notes.failed.c_str(), MSG_FATAL);
    return;
  }
  if (!notes.told.empty()) DispMessage(notes.told.c_str(), MSG_INFORMATION);
  if (const int error = program.Start({notes.path}); error != 0) {
    CString failed;
    failed.Format("Could not start NotePad (%s)", NotepadPath);
    errno = error;
    DispMessage(failed, MSG_FATAL);
  }
}

void CTornelView::OnToolsCalculator() {
  if (CalculatorPath[0]) StartToolProgram(Tool::kCalculator, CalculatorPath, "Could not start Calculator (%s)");
}

void CTornelView::OnToolsCalendar() {
  if (CalendarPath[0]) StartToolProgram(Tool::kCalendar, CalendarPath, "Could not start Calendar (%s).");
}

// A tool is offered only with a program to start: none chosen here, as
// one that came with the settings, greys it as an empty path does.
void CTornelView::OnUpdateNotepad(CCmdUI* ui) { ui->Enable(ToolOffered(NotepadPath)); }
void CTornelView::OnUpdateCalculator(CCmdUI* ui) { ui->Enable(ToolOffered(CalculatorPath)); }
void CTornelView::OnUpdateCalendar(CCmdUI* ui) { ui->Enable(ToolOffered(CalendarPath)); }

void CTornelView::OnHelpTopics() { AfxGetApp()->WinHelp(0, HELP_FINDER); }

void CTornelView::OnHelpTip() {
  if (TheShellDialogs().tipOfTheDay) TheShellDialogs().tipOfTheDay(false);
}
void CTornelView::OnUpdateHelpTip(CCmdUI* ui) { ui->Enable(TheShellDialogs().tipOfTheDay != nullptr); }

void CTornelView::OnHelpFaqs() {
  if (TheShellDialogs().faqs) TheShellDialogs().faqs();
}
void CTornelView::OnUpdateHelpFaqs(CCmdUI* ui) { ui->Enable(TheShellDialogs().faqs != nullptr); }

void CTornelView::OnHelpManual() {
  // The user manual, opened as every request for help opens it, with the
  // same words when it cannot be (platform/shell/Help.h).
  AfxGetApp()->WinHelp(0, HELP_FINDER);
}

// A command of the range that a later subsystem registered runs its handler.
void CTornelView::OnUnavailable(UINT id) {
  if (CommandHandler handler = FindCommand(id)) handler();
}

void CTornelView::OnUpdateUnavailable(CCmdUI* ui) {
  ui->Enable(ServedByView(ui->m_nID) || FindCommand(ui->m_nID) != nullptr);
}
