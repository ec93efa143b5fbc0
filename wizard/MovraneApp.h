// The application object of movrane: all its work is its initialisation,
// which runs the wizard once and returns without a message loop.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/CWinApp.h"
#include "wizard/CmdLine.h"

class CConversion;
class FolderPicker;

class CMovraneApp : public CWinApp {
 public:
  // `picker` may be null: the browse buttons are then disabled. The
  // switches come as one command line, or as the program's arguments.
  CMovraneApp(CConversion& job, FolderPicker* picker, const char* commandLine);
  CMovraneApp(CConversion& job, FolderPicker* picker, const std::vector<std::string>& arguments);

  // Applies the command line, runs the sheet and writes the status file;
  // always FALSE, so no message loop follows.
  BOOL InitInstance() override;

 private:
  CConversion& job_;
  FolderPicker* picker_;
  CCmdLine switches_;
  std::string manual_;  // the help file: the manual beside the program
};
