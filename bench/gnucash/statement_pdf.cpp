// The financial statement as a whole process, the program's side of the
// comparison with GnuCash (bench/gnucash/compare.py):
//   statement_pdf write HOME [members]  a home holding the year at capacity
//                                       (CapacityYear; with its members and
//                                       their shares when `members` is 1)
//   statement_pdf print HOME OUT.pdf    opens the home's year and prints the
//                                       financial statement to OUT.pdf
// Exit status 0 when it was done.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "CapacityYear.h"
#include "common/Dates.h"
#include "common/Settings.h"
#include "common/TempFolder.h"
#include "platform/testing/Automation.h"
#include "reports/FinancialReports.h"

namespace {

int Write(const std::string& home, bool members) {
  std::error_code ec;
  if (std::filesystem::exists(home, ec)) {
    std::fprintf(stderr, "%s exists already\n", home.c_str());
    return 1;
  }
  capacity::CapacityYear year(members);
  std::filesystem::copy(year.home, home, std::filesystem::copy_options::recursive, ec);
  if (ec) std::fprintf(stderr, "%s: %s\n", home.c_str(), ec.message().c_str());
  return ec ? 1 : 0;
}

int Print(const std::string& home, const std::string& pdf) {
  // Where the treasurer's program finds its settings and writes its
  // temporary files; the year's date as CapacityYear has it.
  ::setenv("KESTROVA_HOME", home.c_str(), 1);
  std::snprintf(SettingsFileName, MAX_PATH, "%s/udata4.dat", home.c_str());
  std::snprintf(TempFolder, sizeof TempFolder, "%s", home.c_str());
  std::snprintf(TodayDate, sizeof TodayDate, "20080615");
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
  automation::AlwaysAnswer("", "", 1);  // no one is there to answer a message
  InstallFinancialReports();
  if (!capacity::OpenStatementYear(home + "/fy2008")) return 1;
  const int pages = capacity::PrintStatement(pdf, [] { return 0.0; });
  CloseDataFiles();
  return pages > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "write") == 0)
    return Write(argv[2], argc > 3 && std::strcmp(argv[3], "1") == 0);
  if (argc == 4 && std::strcmp(argv[1], "print") == 0) return Print(argv[2], argv[3]);
  std::fprintf(stderr, "usage: statement_pdf write HOME [members] | print HOME OUT.pdf\n");
  return 2;
}
