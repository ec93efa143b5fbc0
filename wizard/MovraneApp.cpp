#include "wizard/MovraneApp.h"

#include <string>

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
  // Without a display nobody answers the pages, nor the questions the
  // switches may raise (a folder to make): of them only where the result
  // goes is taken, and the run ends as cancelled.
  std::string status;
  switches_.Find("s", status);
  if (!status.empty()) job_.SetStatusFile(status);
  if (EndedUnanswered(job_)) return FALSE;
  job_.ApplyCommandLine(switches_);
  RunWizard(job_, picker_);
  return FALSE;
}
