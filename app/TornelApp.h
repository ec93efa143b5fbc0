// The application object: start-up (configuration, stored unit settings,
// single running copy, preferences, the current fiscal year, then the main
// window through a single-document template) and the end of the program.
#pragma once

#include <string>

#include "app/OneInst.h"
#include "app/RunMark.h"
#include "common/TempFolder.h"
#include "platform/base/types.h"
#include "platform/framework/CWinApp.h"

// Globals set by start-up.
extern char TipsFileName[MAX_PATH];
extern char WorksheetFileName[MAX_PATH];
extern char MailLabelFileName[MAX_PATH];
extern char DisplayYear[5];
extern COLORREF DialogBackColour;
extern char UnitNumber[16];
extern std::string DataPassword;  // salted hash; empty for none
extern std::string PasswordPrompt;

class CTornelApp : public CWinApp {
 public:
  CTornelApp();
  ~CTornelApp() override = default;

  BOOL InitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // The first idle moment after the main window shows finishes the start's
  // deferred work (the default printer's look-up).
  BOOL OnIdle(LONG count) override;
  int ExitInstance() override;

  // The single running copy guard; it gives the copy up with the
  // application object.
  COneInst m_oneInst;
  // 1 while the main view's first-paint step is due.
  int m_bFirstPaintPending = 0;

  void OnAppAbout();
  void OnUpdateAppAbout(CCmdUI* ui);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void MarkThisRun();
  int SetUpSplash();
  char appName_[128] = {};
  // What the start found of the last run, and whether this run's mark is
  // made (app/RunMark.h): it goes at the run's orderly end.
  LastRun lastRun_;
  bool runMarked_ = false;
  // The help file every request for help opens: the program folder's user
  // manual (platform/shell/Help.h).
  std::string manual_;
};

CTornelApp& TheApp();

int InitFileNames();
// The program folder's stored unit settings taken: the unit's type and
// number, the data password and its prompt, the unit's words and the
// program's title. 1 when they read; else 0, told when `tell`.
int TakeUnitSettings(bool tell);
int OpenDataFiles();
void FreeDataTables();
