#include "app/YearLoad.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/ConfigFile.h"
#include "common/DlgUtil.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "store/KeyTable.h"

std::string YearFolderUnreachableText(const char* year, const char* folder) {
  const std::string head = "Fiscal year " + std::string(year) + " cannot be opened: its folder " + folder;
  struct stat st {};
  if (::stat(folder, &st) == 0)
    return S_ISDIR(st.st_mode) ? std::string() : head + " is not a folder";
  if (errno == ENOENT || errno == ENOTDIR)
    return head + " is not there. It may have been removed, or lie on a disk that is not mounted";
  return head + " cannot be looked at (" + std::strerror(errno) + ")";
}

bool LoadListedYear(FiscalYearNode* node, bool recordAsCurrent) {
  if (!node) return false;
  if (const std::string why = YearFolderUnreachableText(node->year, node->folder); !why.empty()) {
    DispMessage(why.c_str(), MSG_ERROR);
    return false;
  }
  FiscalYearNode* const before = CurrentYearNode;
  char year[sizeof CurrentFiscalYear], yy[sizeof FiscalYearYY];
  std::snprintf(year, sizeof year, "%s", CurrentFiscalYear);
  std::snprintf(yy, sizeof yy, "%s", FiscalYearYY);
  CurrentYearNode = node;
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", node->year);
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", node->year + 2);
  // The tables may never have been made (the start opened none): made anew.
  if (!OpenDatabase(node->folder, FiscalYearYY, 1)) {
    // Never a year loaded half-way.
    CloseDataFiles();
    CurrentYearNode = before;
    std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", year);
    std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", yy);
    return false;
  }
  SetYearLoaded(true);
  if (recordAsCurrent && std::strcmp(year, CurrentFiscalYear) != 0) ReadWriteConfig(1);
  SetMainTitle(0);
  return true;
}

std::string NoYearLoadedText(const char* year) {
  return "No fiscal year is loaded. File > Restore brings fiscal year " + std::string(year) +
         " back from a backup; File > Open opens another listed year";
}
