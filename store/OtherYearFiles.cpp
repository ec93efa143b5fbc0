#include "store/OtherYearFiles.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "store/DataFiles.h"
#include "store/KeyTable.h"
#include "store/OpenYear.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"

namespace {

// The switch in force, if any: a second is refused while it lives.
const OtherYearFiles* inForce = nullptr;

// The previous year's folder, as balancing reaches it: opened once and
// held for this program on the very descriptor opened, beside the loaded
// year's (a lock not taken is a refusal), a year operation left half-done
// there finished or undone through it, its record files looked at whole,
// and only while its path still leads to the folder held (the store's
// reads and writes reach its files by their paths).
Outcome Admit(const char* folder, const std::string& yy, std::optional<HeldYearFolder>* held) {
  if (!held->has_value()) {
    held->emplace(HeldYearFolder::Open(folder, yy));
    if (const Outcome taken = (*held)->Hold(); !taken) {
      held->reset();
      return taken;
    }
  }
  const HeldYearFolder& year = **held;
  const FolderLead lead = year.StillAt();
  if (year.IsOpen() && lead.CannotLook())
    return Outcome::Failed(YearFolderNotLookedAtText("The fiscal year in " + std::string(folder) + " is not opened",
                                                     folder, lead),
                           lead.look.error);
  if (!year.IsOpen() || !lead.Held()) {
    const Look& opened = year.Opened();
    if (opened.NotThere() || year.IsOpen())
      return Outcome::Failed("The fiscal year in " + std::string(folder) + " is not opened: its folder is not there "
                             "now, or is not the one the balancing read. " + MovedYearFolderWay());
    return Outcome::Failed("The fiscal year in " + std::string(folder) + " is not opened: " +
                               LookText(folder, opened) + "; " + LookMend(opened),
                           opened.answer == LookAnswer::kCannotLook ? opened.error : ELOOP);
  }
  std::string told;
  if (const Outcome whole = FinishOrUndoHalfDoneOperation(year, &told); !whole) return whole;
  if (!told.empty()) DispMessage(told.c_str(), MSG_INFORMATION);
  return LinkedRecordFilesRefusal(year.Year());
}

// The file the open keeps in `out`, of year `yy` in `folder`, an older name
// of another case among the folder's `entries` found in its place.
void SetPath(char (&out)[MAX_PATH], const char* folder, const char* yy, const std::vector<OwnedFolder::Entry>& entries) {
  const std::string name = YearFileName(*YearFileOfPath(out), yy);
  const std::string path = JoinPath(folder, YearFolder::NameAsListed(entries, name));
  std::snprintf(out, sizeof out, "%s", path.c_str());
}

// The loaded year's tables were not read back whole (a table read short,
// or still the other year's): a posting would go over a transaction they
// do not show. Until the year's next open reads them again it takes no
// change, told here once with what failed and the way, and each refused
// change says so.
constexpr char kNotReadBack[] =
    "the loaded fiscal year's transactions were not read again whole after balancing read those of the year "
    "before in their place: it takes no change until it is opened again";
constexpr char kNotReadBackWay[] =
    "End the program and start it again (or open another fiscal year, then this one): the open reads its "
    "transactions again";

void NotReadBack(const Outcome& failed) {
  BooksTakeNoChangeUntilTheNextOpen(kNotReadBack, kNotReadBackWay);
  std::string told = std::string(kNotReadBack) + ". " + kNotReadBackWay;
  told[0] = 'T';
  LoadFailureAnd(failed, told).Show(MSG_FAILURE);
}

void CloseHandles() {
  DropRecordReadCopies();
  if (SupportFile) std::fclose(SupportFile);
  if (TransFile) std::fclose(TransFile);
  SupportFile = nullptr;
  TransFile = nullptr;
}

}  // namespace

OtherYearFiles::OtherYearFiles(const char* folder, const FiscalYearNode* year, std::optional<HeldYearFolder>* keep) {
  const char* y = year ? year->year : "";
  if (!folder) folder = "";
  if (inForce) {
    // Nothing is touched: the switch in force stays the store's books.
    restored_ = true;
    DispMessage(("The fiscal year in " + std::string(folder) + " (" + y +
                 ") is not opened: the books of another fiscal year are in the loaded year's place until what "
                 "reads them ends")
                    .c_str(),
                MSG_ERROR);
    return;
  }
  const size_t len = std::strlen(y);
  const std::string yy = len >= 2 ? y + len - 2 : y;
  if (!keep) keep = &hold_;
  // In force only once it holds what its end undoes: the loaded year's
  // paths. From here on every step that can fail or throw is undone by
  // Restore (the object's end does not run when its making throws).
  std::snprintf(supportPath_, sizeof supportPath_, "%s", SupportPath);
  std::snprintf(transPath_, sizeof transPath_, "%s", TransPath);
  std::snprintf(dataFolder_, sizeof dataFolder_, "%s", DataFolder);
  inForce = this;
  switched_ = true;
  try {
    loaded_ = Switch(folder, y, yy, keep);
  } catch (...) {
    Restore();
    throw;
  }
}

bool OtherYearFiles::Switch(const char* folder, const char* y, const std::string& yy,
                            std::optional<HeldYearFolder>* keep) {
  CloseHandles();
  if (const Outcome admitted = Admit(folder, yy, keep); !admitted) {
    DispMessage(admitted.Text().c_str(), MSG_ERROR);
    return false;
  }
  // The store's operations write the other year's files in the loaded
  // year's place: into its folder, through its own journal.
  journal_.reset(new OtherYearPostingJournal(yy, (*keep)->Owner()));
  std::snprintf(DataFolder, sizeof DataFolder, "%s", folder);
  ForgetDataFolderRoom();
  // Listed once through the folder held, for the names of older case.
  std::vector<OwnedFolder::Entry> entries;
  (void)(*keep)->Owner().List(&entries);
  SetPath(SupportPath, folder, yy.c_str(), entries);
  SetPath(TransPath, folder, yy.c_str(), entries);
  if (const Outcome journal = FinishStoppedChange((*keep)->Owner(), yy.c_str()); !journal) {
    // Told already with its way, when it has one.
    if (!journal.Shown())
      DispMessage((journal.Text() + ". The lines of fiscal year " + std::string(y) + " are not shown or changed").c_str(),
                  MSG_ERROR);
    return false;
  }
  const KeyLoadFailureKept kept;
  if (LoadSupportKeys(0) && LoadTransactionKeys(0)) return true;
  LoadFailureAnd(kept.Failure(), "The lines of fiscal year " + std::string(y) + " are not shown or changed")
      .Show(MSG_FAILURE);
  return false;
}

OtherYearFiles::~OtherYearFiles() {
  try {
    Restore();
  } catch (...) {
    // Told where it was thrown; the books take no change (Restore).
  }
}

bool OtherYearFiles::Restore() {
  if (!switched_) return restored_;
  switched_ = false;
  CloseHandles();
  // The other year's descriptors and journal go while its books are still
  // the store's (its journal is closed through the pointer that names it),
  // and before its lock does (unless the caller keeps it); then its books
  // and journal give way to the loaded year's.
  StoreUndoForgetFiles();
  journal_.reset();
  hold_.reset();
  std::snprintf(SupportPath, sizeof SupportPath, "%s", supportPath_);
  std::snprintf(TransPath, sizeof TransPath, "%s", transPath_);
  std::snprintf(DataFolder, sizeof DataFolder, "%s", dataFolder_);
  ForgetDataFolderRoom();
  inForce = nullptr;
  bool whole = false;
  Outcome failed;
  try {
    // Both are read, whichever fails: no table keeps the other year's rows.
    // A load's failure is told once, with what follows from it.
    const KeyLoadFailureKept kept;
    const bool support = LoadSupportKeys(0) != 0;
    const bool trans = LoadTransactionKeys(0) != 0;
    whole = support && trans;
    failed = kept.Failure();
  } catch (...) {
    NotReadBack(Outcome());
    throw;
  }
  if (!whole) NotReadBack(failed);
  restored_ = whole;
  return restored_;
}
