// movrane: converts the data of a previous version into the current files.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/Codepage.h"
#include "platform/base/DiskName.h"
#include "platform/host/sdl/SdlHost.h"
#include "wizard/CmdLine.h"
#include "wizard/Conversion.h"
#include "wizard/FolderDialog.h"
#include "wizard/MovraneApp.h"

namespace {

const char kUsage[] =
    "usage: movrane [-t TYPE] [-o FOLDER] [-n FOLDER] [-i FOLDER] [-a NAME] [-s FILE] [-r FOLDER] [--headless]\n"
    "Converts the books of a previous version into this version's files, page by page. The switches\n"
    "answer the wizard's questions beforehand; it asks what they leave out. A switch is written\n"
    "with \"-\" or \"/\".\n"
    "  -t TYPE    the type of the previous version's database (0 troop, 1 pack, 2 crew, 3 team)\n"
    "  -o FOLDER  the folder the previous version is installed in\n"
    "  -n FOLDER  the new installation's folder (the program folder)\n"
    "  -i FOLDER  the folder the new installation imports from\n"
    "  -a NAME    the previous version's adults-only patrol\n"
    "  -s FILE    a file the result is written into when the wizard ends\n"
    "  -r FOLDER  the folder that stands for the root of the drive letters in the previous\n"
    "             configuration's paths\n"
    "  --headless runs without a display\n"
    "  --help     shows this text, as -h and -? do\n"
    "Without a display no one can answer the pages: the conversion then ends as cancelled.\n"
    "It ends with 2 for an argument it does not know, and with 3 when the status file named\n"
    "cannot be written.\n";

// The status file the installer named could not be written: it learns
// nothing from it, so the program says so on the standard error and ends
// with a status of its own (nothing else tells the installer). `status`:
// the status it would end with otherwise.
int EndTellingTheStatusFile(const CConversion& job, int status) {
  const Outcome& written = job.StatusFileWritten();
  if (written) return status;
  std::fputs(("movrane: " + Cp1252ToUtf8(written.TextWithReason()) + "\n").c_str(), stderr);
  return status != 0 ? status : 3;
}

}  // namespace

int main(int argc, char** argv) {
  // Each argument reaches its switch as the system hands it over: joining
  // them into one line would lose the quotes a folder name may hold. Each
  // is taken as text, as every path the system gives (a folder's name is
  // the disk's bytes).
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(PathTextOf(argv[i]));
  const ArgumentsAsked asked = ReadArguments(arguments);
  // An argument it does not know may be a switch mistyped, whose value the
  // conversion would then go without: it converts nothing, says which, and
  // tells an installer that named a status file that the run failed.
  if (!asked.unknown.empty()) {
    std::fputs(Cp1252ToUtf8(UnknownArgumentsWords(asked.unknown)).c_str(), stderr);
    CCmdLine switches;
    switches.Parse(arguments);
    std::string status;
    switches.Find("s", status);
    CConversion failed;
    failed.SetStatusFile(status);
    failed.SetStatus(kStatusFailed);
    failed.WriteStatusFile();
    return EndTellingTheStatusFile(failed, 2);
  }
  // Asked for its usage, it says it and converts nothing, whether or not
  // a display is there.
  if (asked.usage) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Without a display nobody can answer the pages: the sheet then ends as
  // cancelled, which the status file reports.
  platform::SelectHost(argc, argv);
  DialogFolderPicker picker;
  CMovraneApp app(TheConversion(), &picker, arguments);
  app.InitInstance();
  return EndTellingTheStatusFile(TheConversion(), 0);
}
