#include "store/LaterYearNotice.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "common/FolderPaths.h"
#include "common/Messages.h"
#include "store/RecIO.h"
#include "store/Records.h"
#include "store/YearFiles.h"

namespace {

// "FY27" for "2027".
std::string YearName(const char* year) { return std::string("FY") + (year[0] && year[1] ? year + 2 : year); }

// The year listed after the loaded one, when the books open are the loaded
// year's; else null.
const FiscalYearNode* LaterYear() {
  if (CurrentYearNode == nullptr || !CurrentFiscalYear[0]) return nullptr;
  if (!SameFolderPath(DataFolder, CurrentYearNode->folder)) return nullptr;
  const int year = std::atoi(CurrentFiscalYear);
  const FiscalYearNode* next = nullptr;
  for (const FiscalYearNode* n = YearList; n != nullptr; n = n->next) {
    const int y = std::atoi(n->year);
    if (y > year && (next == nullptr || y < std::atoi(next->year))) next = n;
  }
  return next;
}

// The acts gathering their changes' notices, and whether one of them owes
// one.
int gathering = 0;
bool owed = false;

}  // namespace

bool MovesWhatIsCarried(const YearFileKind* kind, long long offset, const std::vector<unsigned char>& before,
                        const std::vector<unsigned char>& after) {
  if (kind != nullptr && kind->rollover != RolloverUse::kCarried) return false;
  if (before == after) return false;
  // What no layout describes (a file the table does not name, a write that
  // is no whole records) is taken as moved.
  if (kind == nullptr || kind->fieldsDiffer == nullptr || kind->recordSize <= 0) return true;
  const std::size_t size = static_cast<std::size_t>(kind->recordSize);
  if (offset < 0 || offset % kind->recordSize != 0 || after.size() % size != 0) return true;
  // A record the write adds is compared with a record of nothing.
  std::vector<unsigned char> was(size);
  for (std::size_t at = 0; at < after.size(); at += size) {
    std::fill(was.begin(), was.end(), 0);
    if (at < before.size()) std::memcpy(was.data(), before.data() + at, std::min(size, before.size() - at));
    if (kind->fieldsDiffer(was.data(), after.data() + at, kCarriedFields)) return true;
  }
  return false;
}

bool LaterYearToTell() { return LaterYear() != nullptr; }

void TellLaterYearOfChange() {
  const FiscalYearNode* next = LaterYear();
  if (next == nullptr) return;
  if (gathering > 0) {
    owed = true;
    return;
  }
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

LaterYearNoticeGathered::LaterYearNoticeGathered() : outer_(gathering == 0) {
  ++gathering;
  if (outer_) owed = false;
}

LaterYearNoticeGathered::~LaterYearNoticeGathered() {
  --gathering;
  if (!outer_ || !owed) return;
  owed = false;
  TellLaterYearOfChange();
}
