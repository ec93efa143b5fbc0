#include "app/Startup.h"

#include "app/AmountCalculator.h"
#include "app/GridPreview.h"
#include "app/MainFrame.h"
#include "app/PreferenceCommands.h"
#include "app/ReportCommands.h"
#include "app/RolloverDlg.h"
#include "app/ShellDialogs.h"
#include "app/YearLoad.h"
#include "common/DateEdit.h"
#include "common/DialogPresenters.h"
#include "common/LoadedYear.h"
#include "common/Trace.h"
#include "records/AccountCommands.h"
#include "records/MemberCommands.h"
#include "registers/RegisterCommands.h"
#include "reports/RptDates.h"

void WireProgram() {
  // The global trace log counts the depth of 1 from the start, before any
  // named log of the program's own code.
  TheTraceLog();
  // Questions, messages and progress show as windows on a display.
  InstallDialogPresenters();
  InstallCommandStrings();
  InstallShellDialogs();
  InstallAccountDialogs();
  InstallMemberDialogs();
  InstallRegisterDialogs();
  InstallFiscalYearCommands();
  InstallPreferenceCommands();
  InstallReportCommands();
  InstallAmountCalculator();
  InstallGridPreview();
  InstallDateEditParse();
  InstallReportDatesReset();
  // A modal register whose save found the year's folder changed opens the
  // year again from there, keeping what was typed.
  SetYearReopener(OpenLoadedYearAgain);
}
