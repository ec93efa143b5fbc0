// Another fiscal year's books in the loaded year's place: the one switch
// of everything the store reads and writes a year through (the paths of
// its transaction and support-line files, their streams and key tables,
// the folder held as the books, store/YearFolder.h, and the posting
// journal written through, store/PostingJournal.h), made and undone as a
// whole by one scoped object (balancing's previous year, store/ReconStore.h).
//
// The switch cannot be ended out of order: the object can be neither
// copied nor moved, its parts are made by it alone and undone in the
// reverse of their making, and while one lives a second is refused,
// touching nothing, so that no switch ever ends under another one still
// in force (which would close the loaded year's journal, or bring back
// books freed with the first). It is in force only once it holds what its
// end undoes, and a step of its making that throws is undone before the
// throw leaves it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/types.h"
#include "store/YearOperationFolder.h"

struct FiscalYearNode;
class OtherYearPostingJournal;

class OtherYearFiles {
 public:
  // While alive, the transaction and support-line files and tables are
  // those of `year` in `folder`; Restore (or the end) brings the loaded
  // year's back, whatever happened in between. That year is reached as the
  // open reaches a year's: its folder locked (beside the loaded year's,
  // which stays locked) from the look for a half-done operation to the end
  // of the writes, a change a stop cut short there finished first, and its
  // changes written through that year's own journal. `keep`, when given,
  // holds the year's folder (opened and held here when it holds none yet,
  // kept as it is when it holds one already: the folder the load held is
  // the one the save writes into), and keeps it locked after the switch
  // back for as long as the caller keeps it. A year that cannot be reached
  // is told, and Loaded says so.
  OtherYearFiles(const char* folder, const FiscalYearNode* year, std::optional<HeldYearFolder>* keep = nullptr);
  ~OtherYearFiles();
  OtherYearFiles(const OtherYearFiles&) = delete;
  OtherYearFiles& operator=(const OtherYearFiles&) = delete;

  // Whether the year was admitted and its tables loaded.
  bool Loaded() const { return loaded_; }
  // Switches back now; false when the loaded year's tables did not load
  // again whole: told once with the way, and until the year's next open
  // it takes no change (store/PostingJournal.h). A second call answers as
  // the first did.
  bool Restore();

 private:
  // The steps after the switch is in force; whether the year loaded.
  bool Switch(const char* folder, const char* y, const std::string& yy, std::optional<HeldYearFolder>* keep);

  char supportPath_[MAX_PATH] = {};
  char transPath_[MAX_PATH] = {};
  char dataFolder_[MAX_PATH] = {};
  std::optional<HeldYearFolder> hold_;
  std::unique_ptr<OtherYearPostingJournal> journal_;
  bool switched_ = false;
  bool loaded_ = false;
  bool restored_ = false;
};
