// sampleinst: makes an installation in the program folder through the
// store's own functions, so that tornel has data to open.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "tools/sampleinst/SampleInstall.h"
#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "common/UserManual.h"
#include "platform/base/DiskName.h"

namespace {

// Turns the command line into an InstallOptions, has MakeInstallation build the data from it, then
// copies the user manual into the same folder. Options are checked before anything is made, so a
// usage error leaves the disk untouched. The exit code is 0 on success or help, 1 when a step
// fails and 2 for bad usage.
const char kUsage[] =
    "usage: sampleinst [--folder DIR]\n"
    "       sampleinst --empty --unit-type N --unit-number TEXT --year YYYY --first-month M [--folder DIR]\n"
    "  (no option)    a sample unit with one fiscal year of data in the program folder\n"
    "  --empty        an empty installation for a real unit: unit type 0-5, its number,\n"
    "                 the first fiscal year and its first month (1-12)\n"
    "  --folder DIR   the program folder (default: $KESTROVA_HOME or the per-user folder)\n"
    "An existing configuration is never overwritten. The user manual that ships with the\n"
    "programs is copied into the program folder, where Help opens it.\n";

}  // namespace
int main(int argc, char** argv) {
  InstallOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option given last without its value matches no branch below and ends in the usage text:
    // for "sampleinst --year", i is 1 and argc 2.
    const bool hasValue = i + 1 < argc;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--empty") {
      o.empty = true;
    } else if (a == "--folder" && hasValue) {
      o.folder = PathTextOf(argv[++i]);
    } else if (a == "--unit-type" && hasValue) {
      o.unitType = std::atoi(argv[++i]);
    } else if (a == "--unit-number" && hasValue) {
      o.unitNumber = argv[++i];
    } else if (a == "--year" && hasValue) {
      o.year = std::atoi(argv[++i]);
    } else if (a == "--first-month" && hasValue) {
      o.firstMonth = std::atoi(argv[++i]);
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // Year 0 stands for "not given": a real unit must name its year, while the sample takes the
  // current one.
  if (o.year == 0) {
    if (o.empty) {
      std::fputs("sampleinst: --empty needs --year\n", stderr);
      return 2;
    }
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900, so 2024 arrives as 124.
    o.year = tm.tm_year + 1900;
  }
  // The range check comes after the default year is filled in, so it covers that year too.
  if (o.unitType < 0 || o.unitType > 5 || o.year < 1951 || o.year > 2050 || o.firstMonth < 1 || o.firstMonth > 12 ||
      o.unitNumber.empty() || o.unitNumber.size() > 8) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Filled in here because the message and the manual's copy below use the folder too.
  if (o.folder.empty()) o.folder = DefaultProgramFolder();
  if (!MakeInstallation(o)) return 1;
  std::printf("sampleinst: %s installation made in %s\n", o.empty ? "an empty" : "the sample",
              DiskBytesOf(o.folder).c_str());
  // The installation stays in place if this copy fails, though the exit code is then 1.
  const Outcome manual = InstallUserManual(OwnedFolder::Open(o.folder), o.folder);
  if (!manual) {
    std::fprintf(stderr, "sampleinst: %s\n", manual.TextWithReason().c_str());
    return 1;
  }
  return 0;
}
