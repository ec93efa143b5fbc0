#include "store/LaterYearNotice.h"

#include <cstddef>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "common/FolderPaths.h"
#include "common/Messages.h"
#include "store/RecIO.h"
#include "store/Records.h"
#include "store/YearFiles.h"

namespace {

// The pairs of years told in this run: the changed year and the year after it.
std::set<std::string>& Told() {
  static std::set<std::string> told;
  return told;
}

// "FY27" for "2027".
std::string YearName(const char* year) { return std::string("FY") + (year[0] && year[1] ? year + 2 : year); }

// The bytes of an account record that no rollover carries: its count of
// postings (the new year counts its own) and its year's checkbook decision
// (kept with the year it was made for, so read as not made in the next).
struct Span {
  std::size_t at, size;
};
constexpr Span kAccountNotCarried[] = {{48, 4}, {64, 8}};
static_assert(kAccountRecordSize >= 72, "the account record holds its checkbook decision in bytes 64 to 71");

}  // namespace

bool MovesWhatIsCarried(const YearFileKind* kind, long long offset, const std::vector<unsigned char>& before,
                        const std::vector<unsigned char>& after) {
  if (kind != nullptr && kind->rollover != RolloverUse::kCarried) return false;
  if (before == after) return false;
  const bool accountRecord = kind != nullptr && kind->path == AcctPath &&
                             before.size() == static_cast<std::size_t>(kAccountRecordSize) &&
                             after.size() == before.size() && offset % kAccountRecordSize == 0;
  if (!accountRecord) return true;
  std::vector<unsigned char> was = before, now = after;
  for (const Span& s : kAccountNotCarried)
    for (std::size_t i = s.at; i < s.at + s.size; ++i) was[i] = now[i] = 0;
  return was != now;
}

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
  const std::string text =
      later + " opens with " + changed + "'s closing figures as they stood when " + later +
      " was made from them (by a rollover, or for a year converted from the previous version's books, by that "
      "version's rollover before the conversion). This change moves those figures, and " + later +
      "'s openings (the balances, passbooks, equipment and other records carried over) do not include this "
      "change, nor any later such change made in " + changed + ".\n\nTo bring them in line, correct " + later +
      "'s openings by hand to match " + changed + "'s closing figures. Rolling " + changed + " over into " + later +
      " again would bring them in too, but it replaces " + later + "'s books whole: every transaction entered in " +
      later + ", and every change made there to its accounts, members, equipment and other records, would be "
      "gone.";
  DispMessage(text.c_str(), MSG_INFORMATION);
}

namespace later_year_test {
void Reset() { Told().clear(); }
}  // namespace later_year_test
