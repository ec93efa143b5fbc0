/*
 * Reads the months that the other listed years' books run and words their overlap with a given
 * twelve. YearsListedBeside walks YearList, taking each start from MonthsRunBeside where the
 * folder opens; YearsSharingText works from that list alone, without touching a folder.
 */
#include "store/YearsBeside.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "store/FiscalYearMonths.h"
#include "store/YearBooks.h"
#include "store/YearFolder.h"

int MonthsRunBeside(const BooksYear& found) {
  // Books that read either way run their unit file's months until the
  // treasurer has it mended.
  if (found.verdict == BooksVerdict::kAsDated) return MonthCount(found.startYear, found.firstMonth);
  return BooksStartMonth(found);
}

std::vector<ListedYearMonths> YearsListedBeside(int year) {
  std::vector<ListedYearMonths> beside;
  for (const FiscalYearNode* node = YearList; node != nullptr; node = node->next) {
    const int number = std::atoi(node->year);
    // The length test also guards the `node->year + 2` below, which needs four characters to leave
    // two digits.
    if (number == year || std::strlen(node->year) != 4) continue;
    ListedYearMonths b;
    b.year = number;
    b.folder = node->folder;
    const YearFolder folder(node->folder, std::string(node->year + 2));
    if (folder.Opened().There()) {
      BooksYear found;
      (void)YearBooks(folder).OfYear(node->year, std::string(), &found);
      b.start = MonthsRunBeside(found);
    }
    beside.push_back(b);
  }
  return beside;
}

std::string YearsSharingText(int start, const std::vector<ListedYearMonths>& beside) {
  std::string text;
  for (const ListedYearMonths& b : beside) {
    // Twelve-month runs share a month only when their starts lie at most 11 apart.
    if (b.start < 0 || start - 11 > b.start || b.start > start + 11) continue;
    // Later start to earlier end: starts 100 and 106 share 106 to 111; starts 11 apart share one
    // month, named once.
    const int from = std::max(start, b.start), to = std::min(start, b.start) + 11;
    text += (text.empty() ? "" : " and ") + MonthCountText(from) + (from == to ? "" : " to " + MonthCountText(to)) +
            " with fiscal year " + std::to_string(b.year) + " (" + MonthCountText(b.start) + " to " +
            MonthCountText(b.start + 11) + ", its books in " + b.folder + ")";
  }
  return text;
}
