// The main window: menu, flat tool bar and one-pane status bar in the
// unit's words; its close handler runs the closing checks.
#pragma once

#include "platform/framework/Frame.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/ToolBar.h"

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame() = default;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void GetMessageString(UINT nID, CString& message) const override;
  // Routes a command as the frame does, but a command that needs a loaded
  // year is disabled and ignored while none is loaded.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
  // 0 on success, -1 when the tool bar could not be set.
  int SetUnitMenuTexts();

  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnClose() override;
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
  void OnHelpFinder();
  void OnExit();
  // A modal dialog or box it owns is idle: the bars take their commands'
  // states as they are now.
  LRESULT OnEnterIdle(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// The status-bar prompts and tool tips of the commands.
void InstallCommandStrings();
