#include "wizard/MovraneApp.h"

#include "common/UserManual.h"
#include "platform/shell/ManualIndex.h"
#include "wizard/Conversion.h"
#include "wizard/WizardSheet.h"

CMovraneApp::CMovraneApp(CConversion& job, FolderPicker* picker, const char* commandLine)
    : CWinApp("movrane"), job_(job), picker_(picker) {
  switches_.Parse(std::string(commandLine ? commandLine : ""));
}

CMovraneApp::CMovraneApp(CConversion& job, FolderPicker* picker, const std::vector<std::string>& arguments)
    : CWinApp("movrane"), job_(job), picker_(picker) {
  switches_.Parse(arguments);
}

BOOL CMovraneApp::InitInstance() {
  // F1 in a page opens the manual that ships beside the program at the
  // page's section: the installation's copy may not be there yet.
  manual_ = ShippedUserManual();
  shell::SetManualIndexOfApplication(&UserManualIndex());
  m_pszHelpFilePath = manual_.c_str();
  job_.ApplyCommandLine(switches_);
  RunWizard(job_, picker_);
  return FALSE;
}
