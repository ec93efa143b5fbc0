#include "wizard/MovraneApp.h"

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
  job_.ApplyCommandLine(switches_);
  RunWizard(job_, picker_);
  return FALSE;
}
