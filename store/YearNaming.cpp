/*
 * Works out from the listed years whether a fiscal year takes its number from its start or its end
 * year, and applies that answer. The scan gathers evidence into two flags; the other functions are
 * pure and take the resulting naming as an argument, so callers scan first.
 */
#include "store/YearNaming.h"

#include <cstdlib>
#include <cstring>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/LoadedYear.h"
#include "common/OwnedFolder.h"
#include "store/UnitInfo.h"
#include "store/YearBooks.h"
#include "store/YearFolder.h"

YearNaming InstallationYearNaming(const char* leaveOut) {
  bool byStart = false, byEnd = false;
  const auto tell = [&](int number, int startYear, int endYear) {
    // Within one calendar year, a number such as 2024 would match both ends, set both flags and
    // spoil the answer.
    if (startYear == endYear) return;
    byStart = byStart || number == startYear;
    byEnd = byEnd || number == endYear;
  };
  for (const FiscalYearNode* node = YearList; node; node = node->next) {
    if (leaveOut && std::strcmp(node->year, leaveOut) == 0) continue;
    const int number = std::atoi(node->year);
    // Without an eight-character start date, the loaded year falls through to its unit file like
    // the others.
    if (node == CurrentYearNode && YearLoaded() && std::strlen(FiscalStartDate) == 8) {
      tell(number, FiscalStartYear, FiscalEndYear);
      continue;
    }
    const std::string yy = std::strlen(node->year) == 4 ? std::string(node->year + 2) : std::string();
    if (yy.empty()) continue;
    // Its unit file as the year's next open reads it.
    const OwnedFolder folder = OwnedFolder::Open(node->folder);
    const YearFolder year(&folder, yy);
    UnitFileLines lines;
    if (YearBooks(year).Unit(&lines) && GivesFiscalYear(lines)) tell(number, lines.startYear, lines.endYear);
  }
  // Equal flags mean either no evidence (both false) or years that contradict each other (both
  // true).
  if (byStart == byEnd) return YearNaming::kNotKnown;
  return byStart ? YearNaming::kByStartYear : YearNaming::kByEndYear;
}

int FiscalYearNumber(YearNaming naming, int startYear, int endYear) {
  return naming == YearNaming::kByEndYear ? endYear : startYear;
}

bool NamesFiscalYear(YearNaming naming, int number, int startYear, int endYear) {
  if (naming == YearNaming::kNotKnown) return number == startYear || number == endYear;
  return number == FiscalYearNumber(naming, startYear, endYear);
}

std::string YearNamingWords(YearNaming naming) {
  switch (naming) {
    case YearNaming::kByStartYear: return "this installation names a fiscal year by the year it starts in";
    case YearNaming::kByEndYear: return "this installation names a fiscal year by the year it ends in";
    case YearNaming::kNotKnown: break;
  }
  return std::string();
}
