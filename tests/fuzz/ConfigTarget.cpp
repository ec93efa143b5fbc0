// The configuration file: read, and when it reads, written and read back
// to the same settings.
#include <cstring>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

namespace {

// Holds its own strings rather than pointers into the year list, so a snapshot outlives
// FreeYearList. Equality also covers the order of the years.
struct Snapshot {
  std::string year, folder;
  int trace = 0;
  std::vector<std::string> years;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
  Snapshot s{CurrentFiscalYear, ProgramFolder, TraceLevel, {}};
  for (FiscalYearNode* n = YearList; n; n = n->next) s.years.push_back(std::string(n->year) + "/" + n->folder);
  return s;
}

}  // namespace

void ConfigFile(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  std::string path = WorkFolder() + "/config4.sl";
  std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s", path.c_str());
  WriteWhole(path, data, size);
  // The year list is global and outlasts a run, so it is emptied before the read and again at the
  // end.
  FreeYearList();
  ReachedReader();
  if (ReadWriteConfig(0) == 1) {
    FuzzCheck(std::strlen(CurrentFiscalYear) == 4 && CurrentYearNode != nullptr, "a current year read");
    Snapshot read = Take();
    FuzzCheck(ReadWriteConfig(1) == 1, "the configuration is written");
    // Emptied so that the list compared below comes from the file just written, not from nodes the
    // first read left.
    FreeYearList();
    FuzzCheck(ReadWriteConfig(0) == 1, "the written configuration reads");
    FuzzCheck(Take() == read, "configuration round trip");
  }
  FreeYearList();
}

}  // namespace fuzz
