#include "app/MainFrame.h"

#include <cstdio>

#include "app/BackupDlg.h"
#include "app/MenuCommands.h"
#include "app/YearLoad.h"
#include "common/CommandIds.h"
#include "common/ConfigFile.h"
#include "common/LoadedYear.h"
#include "app/Preferences.h"
#include "common/Question.h"
#include "common/SplashWindow.h"
#include "common/UnitVocab.h"
#include "common/Version.h"
#include "platform/base/Resources.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/WindowDc.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/GdiObject.h"
#include "platform/menus/Menu.h"
#include "platform/shell/Help.h"
#include "platform/window/Messages.h"
#include "store/Integrity.h"
#include "store/OutsideDatesTold.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
  ON_COMMAND(ID_HELP, OnHelp)
  ON_COMMAND(ID_DEFAULT_HELP, OnHelpFinder)
  ON_COMMAND(ID_FILE_EXIT, OnExit)
  ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

namespace {

constexpr int kButtonPictures = 14;
constexpr int kPictureWidth = 24;
constexpr int kPictureHeight = 23;

// The fourteen button pictures, a strip of 24 x 23 pictures from the
// resources (res/bitmaps/TOOLBAR.bmp, made by scripts/make-toolbar; its
// light grey becomes the button face). Both tool bar resources show the
// same pictures. Without the file the buttons show a plain face.
HBITMAP MakeToolStrip(CDC* screen, bool /*alternate*/) {
  if (HBITMAP loaded = LoadBitmapFile(ResourcePath("bitmaps/TOOLBAR.bmp").c_str())) return loaded;
  CDC mem;
  mem.CreateCompatibleDC(screen);
  CBitmap strip;
  strip.CreateCompatibleBitmap(screen, kPictureWidth * kButtonPictures, kPictureHeight);
  CBitmap* old = mem.SelectObject(&strip);
  mem.FillSolidRect(0, 0, kPictureWidth * kButtonPictures, kPictureHeight, RGB(192, 192, 192));
  mem.SelectObject(old);
  return static_cast<HBITMAP>(strip.Detach());
}

void SetItemText(HMENU menu, UINT id, const char* text) {
  ::ModifyMenu(menu, id, MF_BYCOMMAND | MF_STRING, id, text);
}

}  // namespace

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style = WS_OVERLAPPEDWINDOW;
  cs.lpszName = ProgramTitle;
  return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY))
    return -1;
  m_wndToolBar.SetSizes(SIZE{31, 30}, SIZE{kPictureWidth, kPictureHeight});
  if (SetUnitMenuTexts() == -1) return -1;
  const UINT indicators[] = {ID_SEPARATOR};
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 1)) return -1;
  SetMessageText(AFX_IDS_IDLEMESSAGE);
  CSplashWindow::ShowSplash(this);
  return 0;
}

int CMainFrame::SetUnitMenuTexts() {
  CClientDC dc(this);
  CBitmap strip;
  strip.Attach(MakeToolStrip(&dc, ToolbarResourceId == static_cast<int>(kAltToolbarResourceId)));
  if (!m_wndToolBar.SetBitmap(strip)) return -1;
  strip.Detach();
  const UINT buttons[] = {ID_FILE_OPEN_YEAR,  ID_FILE_BACKUP,    ID_FILE_IMPORT,         ID_SEPARATOR,
                          ID_EDIT_ACCOUNTS,   ID_EDIT_SCHEDULES, ID_EDIT_PROFIT_CENTERS, ID_SEPARATOR,
                          ID_EDIT_SUBUNITS,   ID_EDIT_SCOUTS,    ID_EDIT_ADULTS,         ID_SEPARATOR,
                          ID_EDIT_EQUIPMENT,  ID_EDIT_FRIENDS,   ID_SEPARATOR,           ID_TOOLS_NOTEPAD,
                          ID_TOOLS_CALCULATOR, ID_TOOLS_CALENDAR};
  if (!m_wndToolBar.SetButtons(buttons, static_cast<int>(sizeof buttons / sizeof buttons[0]))) return -1;

  HMENU menu = ::GetMenu(m_hWnd);
  if (menu) {
    char text[128];
    std::snprintf(text, sizeof text, "&About %s...", ProgramName);
    SetItemText(menu, ID_HELP_ABOUT, text);
    std::snprintf(text, sizeof text, "%s &Detail...", ProgramName);
    SetItemText(menu, ID_REPORT_GL_DETAIL, text);
    std::snprintf(text, sizeof text, "%s &Roster...", UnitNoun);
    SetItemText(menu, ID_REPORT_ROSTER, text);
    std::snprintf(text, sizeof text, "%s &Information...", UnitNoun);
    SetItemText(menu, ID_EDIT_UNIT_INFO, text);
    std::snprintf(text, sizeof text, "%ss (&P)...", SubunitNoun);
    SetItemText(menu, ID_EDIT_SUBUNITS, text);
    // The income/expense pop-up: position 6 of the Reports menu (bar
    // position 2), separators counted.
    HMENU reports = ::GetSubMenu(menu, 2);
    HMENU incomeExpense = reports ? ::GetSubMenu(reports, 6) : nullptr;
    if (incomeExpense) {
      std::snprintf(text, sizeof text, "%s &Income/Expense Reports", UnitNoun);
      ::ModifyMenu(reports, 6, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(incomeExpense), text);
    }
    ::DrawMenuBar(m_hWnd);
  }
  return 0;
}

void CMainFrame::GetMessageString(UINT nID, CString& message) const {
  switch (nID) {
    case ID_FILE_IMPORT:
      message.Format("Import data from %s", MasterAppName);
      return;
    case ID_FILE_TRANSFER:
      message.Format("Transfer data to other %s programs", static_cast<const char*>(ProgramVersion.GetVendorName()));
      return;
    case ID_EDIT_UNIT_INFO:
      message.Format("Review or change %s information", UnitWord);
      return;
    case ID_EDIT_SUBUNITS:
      message.Format("Add, review, change, or delete %ss", SubunitWord);
      return;
    default:
      CFrameWnd::GetMessageString(nID, message);
  }
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  // Without a year loaded, a command that needs one is disabled wherever
  // it shows (menu, tool bar) and does nothing when it comes all the same
  // (an accelerator, a message).
  if (!YearLoaded() && NeedsLoadedYear(nID) && pHandlerInfo == nullptr) {
    if (nCode == CN_UPDATE_COMMAND_UI) {
      static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
      return TRUE;
    }
    if (nCode == CN_COMMAND) return TRUE;
  }
  // Every use of the year's books, and the commands on the list of years
  // (File > Open, which goes back to the loaded year when the other does
  // not open; File > Delete and File > Restore, which offer what the list
  // holds now), first finds its folder still where the program opened it:
  // a folder moved, removed or on a disk pulled since is told once, in the
  // start's words, and the window runs on without the year.
  const bool onTheList = nID == ID_FILE_OPEN_YEAR || nID == ID_FILE_DELETE_YEAR || nID == ID_FILE_RESTORE;
  const LoadedYearAsks asks = nID == ID_FILE_OPEN_YEAR      ? LoadedYearAsks::kFileOpen
                              : nID == ID_FILE_RESTORE      ? LoadedYearAsks::kFileRestore
                              : nID == ID_FILE_DELETE_YEAR ? LoadedYearAsks::kFileDelete
                                                            : LoadedYearAsks::kUse;
  if (nCode == CN_COMMAND && pHandlerInfo == nullptr && YearLoaded() && (NeedsLoadedYear(nID) || onTheList) &&
      !LoadedYearStillThere(asks)) {
    // Those go on from the window without a year; File > Delete only while
    // another year is listed to delete (the closed one is the current).
    if (!onTheList || (nID == ID_FILE_DELETE_YEAR && YearCount < 2)) return TRUE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFrame::OnClose() {
  // Without a year there is nothing to check or back up; nor with a year
  // whose folder is gone (told once, the year no longer loaded): the check
  // would find nothing to read, and a backup nothing of its books.
  if (!YearLoaded() || !LoadedYearStillThere(LoadedYearAsks::kExit)) {
    DestroyWindow();
    return;
  }
  // Modes above 1 (never, or a value the preferences do not store) skip the
  // check; closing goes on whatever it reports.
  if (IntegrityCheckMode == 0 || IntegrityCheckMode == 1) {
    const ExitCheckRuns atExit;
    CheckDataIntegrity(IntegrityCheckMode == 1 ? 1 : 0);
  }
  // Backup: 0 always, 1 ask (Cancel keeps the program running), anything
  // else never. Cancelling the Backup dialog itself still closes.
  if (BackupMode == 1) {
    const int answer = AskQuestion("Do you wish to backup your data files", ANSWER_YES, ANSWER_CANCEL);
    if (answer == ANSWER_CANCEL) return;
    if (answer == ANSWER_YES) RunBackupDialog();
  } else if (BackupMode == 0) {
    RunBackupDialog();
  }
  DestroyWindow();
}

LRESULT CMainFrame::OnCommandHelp(WPARAM, LPARAM lParam) {
  if (lParam != 0) return 0;
  OnHelpFinder();
  return 1;
}

void CMainFrame::OnExit() { SendMessage(WM_CLOSE); }

LRESULT CMainFrame::OnEnterIdle(WPARAM, LPARAM) {
  // A dialog or box of this window waits for the treasurer: the message
  // loop's idle, which gives the tool bar its commands' states, does not
  // run while it is up, and one shown before the first idle (the password,
  // the tip at the start) or a change made in it (a tool's program taken
  // away) would leave the buttons showing what is not so.
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  return 0;
}

void CMainFrame::OnHelpFinder() { AfxGetApp()->WinHelp(0, HELP_FINDER); }
