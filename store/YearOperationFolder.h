// A year's folder as an operation holds it, from its first look to its last
// change (a restore, a rollover, a deletion, the conversion wizard's run,
// balancing's swap of the previous year, the start's put-back and tidy).
//
// It is opened once, relative to the folder above it (opened with it, the
// one that makes or removes the year's folder), no part of the path through
// a link, and locked for this program on the very descriptor opened. Every
// step of the operation is handed it and works through it: nothing reaches
// the year's folder again by its path, so a folder moved, replaced, removed
// or swapped for a link after the open is never the one looked at or
// changed, and an operation that must not go on over such a folder asks
// StillAt before the step that commits it: held, moved, or a look that
// failed, which each caller tells as what it is (before its commit the
// operation is refused, nothing written; after it, its own recovery goes
// on), never as a folder moved.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "store/YearFolder.h"

class HeldYearFolder {
 public:
  // None: no folder (an operation that has no year's folder of its kind).
  HeldYearFolder();
  ~HeldYearFolder();
  HeldYearFolder(HeldYearFolder&&) noexcept;
  HeldYearFolder& operator=(HeldYearFolder&&) noexcept;

  // The year of two-digit `yy` in `folder`: the folder above it opened, then
  // the year's folder relative to it, once each. Not locked yet (Hold).
  static HeldYearFolder Open(const std::string& folder, const std::string& yy);
  // The year of two-digit `yy` in the folder `held`, opened and locked by
  // its holder (the open year's load), lent for as long as this lives: no
  // second open, no lock of its own, no folder above (a folder the
  // operation made stays when it is undone, emptied).
  static HeldYearFolder Lent(const OwnedFolder& held, const std::string& yy);

  // Locks the open folder for this program on its own descriptor
  // (YearFolderHold::TakeOn), for as long as this lives. Done with nothing
  // held when the folder is not there (there is nothing to hold; Make holds
  // what it makes). Failed, in the words of YearFolderInUseText, when
  // another program holds it; failed, naming it, when it cannot be looked
  // at, is no folder of its own (a link) or the lock cannot be taken: a
  // lock not taken is never a success.
  Outcome Hold();
  // Makes the year's folder, that was not there, in the folder above it
  // (private to the user), flushes that folder, opens the new folder
  // relative to it and holds it; `withAbove`: the folders missing above it
  // too, each flushed into the one above. Failed (errno of the failed call)
  // when a step failed, or a folder above is not there and not to be made;
  // the words name the folder.
  Outcome Make(bool withAbove = false);
  // Removes the year's folder when nothing is left in it, through the
  // folder above, and flushes that folder. True when it is gone, holds
  // files still, or was not there; false (errno set) when the removal
  // failed for another reason, or the flush.
  bool RemoveIfEmpty() const;

  bool Exists() const { return year_.has_value(); }
  const YearFolder& Year() const;
  const OwnedFolder& Owner() const { return Year().Owner(); }
  const OwnedFolder& Above() const { return above_; }
  const std::string& Folder() const;
  const std::string& YY() const;
  const Look& Opened() const { return Owner().Opened(); }
  bool IsOpen() const { return Exists() && Owner().IsOpen(); }
  bool Held() const { return hold_ != nullptr; }
  // Whether the year's folder's path leads to the folder held now, looked
  // at now: held; moved (moved, replaced, removed or swapped for a link
  // since); or the look failed, which says nothing of where the folder is.
  // A folder not open answers what its open answered.
  FolderLead StillAt() const { return Owner().Leads(Folder()); }

 private:
  std::optional<YearFolder> year_;
  OwnedFolder above_;
  std::unique_ptr<YearFolderHold> hold_;
};

// The words that refuse `refused` ("The restore of fiscal year 2026") on a
// year's folder moved, replaced or removed since the operation opened it:
// nothing more of it is done there, and what was done is in the folder it
// held (its journal beside the books, which whoever opens them acts on).
std::string YearFolderMovedText(const std::string& refused, const std::string& folder);
// The words that refuse what `lead` says ("The deletion of fiscal year 2026
// was not done; the year is unchanged") because the look at the year's
// folder `folder` failed (`lead` answered kCannotLook), as the posting's
// look words its own (YearFolderReachText): "...: its folder <folder> could
// not be looked at: <error>. Nothing was written. Try again once the disk
// answers ...", or, a folder's permissions in the way, that folder named.
// For a refusal before anything was written, or once it is undone. An
// empty `lead` gives the words that follow one ("its folder ...").
std::string YearFolderNotLookedAtText(const std::string& lead, const std::string& folder, const FolderLead& look);
// The failed look alone, as a clause ("its folder <folder> could not be
// looked at: Input/output error"), for words after a commit, where the
// operation goes on through its own recovery; LookMend says what mends it.
std::string YearFolderNotLookedAt(const std::string& folder, const FolderLead& look);
