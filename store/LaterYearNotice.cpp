#include "store/LaterYearNotice.h"

#include <cstdlib>
#include <set>
#include <string>

#include "common/ConfigFile.h"
#include "common/FolderPaths.h"
#include "common/Messages.h"
#include "store/RecIO.h"

namespace {

// The pairs of years told in this run: the changed year and the year after it.
std::set<std::string>& Told() {
  static std::set<std::string> told;
  return told;
}

// "FY27" for "2027".
std::string YearName(const char* year) { return std::string("FY") + (year[0] && year[1] ? year + 2 : year); }

}  // namespace

void TellLaterYearOfChange() {
  if (CurrentYearNode == nullptr || !CurrentFiscalYear[0]) return;
  const int year = std::atoi(CurrentFiscalYear);
  const FiscalYearNode* next = nullptr;
  for (const FiscalYearNode* n = YearList; n != nullptr; n = n->next) {
    const int y = std::atoi(n->year);
    if (y > year && (next == nullptr || y < std::atoi(next->year))) next = n;
  }
  if (next == nullptr || !SameFolderPath(DataFolder, CurrentYearNode->folder)) return;
  if (!Told().insert(std::string(CurrentFiscalYear) + " " + next->year).second) return;
  const std::string later = YearName(next->year), changed = YearName(CurrentFiscalYear);
  const std::string text = later + " was made from " + changed +
                           " at the rollover: its openings (the balances, passbooks, equipment and other records "
                           "carried over) do not include this change, nor any later one made in " +
                           changed + ".\n\nTo bring them in line, roll " + changed + " over into " + later +
                           " again, which replaces " + later + " and every entry made there, or correct " + later +
                           "'s openings by hand to match " + changed + "'s closing figures.";
  DispMessage(text.c_str(), MSG_INFORMATION);
}

namespace later_year_test {
void Reset() { Told().clear(); }
}  // namespace later_year_test
