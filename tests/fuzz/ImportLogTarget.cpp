// The Import Summary's reader of the import change log: any bytes as the
// log, torn records and unknown kinds included.
#include <cstdio>
#include <string>

#include "common/Settings.h"
#include "common/TempFolder.h"
#include "fuzz/FuzzTargets.h"
#include "reports/ImportLog.h"
#include "reports/ImportSummaryReport.h"
#include "reports/RptDriver.h"

namespace fuzz {

// Lays the input down as the change log, hands it to the summary report through the global log
// handle and count, then reads the built report back record by record to check each one's
// terminator.
void ImportSummaryLog(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  std::snprintf(TempFolder, sizeof TempFolder, "%s", WorkFolder().c_str());
  std::snprintf(SettingsFileName, sizeof SettingsFileName, "%s", (WorkFolder() + "/udata4.dat").c_str());
  const std::string path = WorkFolder() + "/IMPORT.TMP";
  WriteWhole(path, data, size);
  ImportLogFile = std::fopen(path.c_str(), "r+b");
  if (ImportLogFile == nullptr) return;
  ReachedReader();
  // The division rounds down, so a torn record at the end stays in the file but is not counted.
  ImportLogCount = static_cast<int>(size / kImportLogRecordSize);
  RptContext* c = nullptr;
  if (InitRpt(&c)) {
    c->reportId = 27;
    PrepareRptBuild(c);
    BuildImportSummaryReport(c);
    if (std::FILE* f = std::fopen(c->tempName, "rb")) {
      char record[kRptRecordSize];
      // A short last read returns 0 and ends the loop, so only whole records are checked.
      while (std::fread(record, kRptRecordSize, 1, f) == 1)
        FuzzCheck(record[kRptRecordSize - 1] == '\0', "a record ends within its 256 bytes");
      std::fclose(f);
    }
    FreeRpt(&c);
  }
  std::fclose(ImportLogFile);
  // These globals outlive the call; left set, the next run would find a closed handle.
  ImportLogFile = nullptr;
  ImportLogCount = 0;
}

}  // namespace fuzz
