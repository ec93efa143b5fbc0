// movrane: converts the data of a previous version into the current files.
#include <string>
#include <vector>

#include "platform/host/sdl/SdlHost.h"
#include "wizard/Conversion.h"
#include "wizard/FolderDialog.h"
#include "wizard/MovraneApp.h"

int main(int argc, char** argv) {
  // Without a display nobody can answer the pages: the sheet then ends as
  // cancelled, which the status file reports.
  platform::SelectHost(argc, argv);
  // Each argument reaches its switch as the system hands it over: joining
  // them into one line would lose the quotes a folder name may hold.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  DialogFolderPicker picker;
  CMovraneApp app(TheConversion(), &picker, arguments);
  app.InitInstance();
  return 0;
}
