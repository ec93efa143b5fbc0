// The mark an earlier version of the program left beside the books of a
// year operation under way: "yearop<V><yy>.run", written before the first
// of the year's files moved and removed once they were whole again, while
// the operation itself was recorded in the journal of the program folder
// that ran it. Year operations now record themselves in the year's own
// journal (store/YearOperation.h); a mark still found is read here so that
// the year is not opened half-moved: a conversion's is settled from the
// books it set aside, a restore's or a rollover's by that program folder's
// start (its journal there), or by a restore, which replaces the year whole.
//
// The mark is a few text lines ("Key = Value", CR LF): the operation
// ("Restore", "Rollover", "Conversion"), the year (four digits), the
// program folder whose start finishes or undoes it, and that folder's tag
// (its device and inode, which stay when the folder is renamed); the last
// line ends with its line end, so that a write cut short never reads as a
// whole mark.
#pragma once

#include <string>

#include "common/Outcome.h"

class OwnedFolder;

struct HalfDoneMark {
  std::string operation;      // "Restore", "Rollover" or "Conversion"
  std::string year;           // four digits
  std::string programFolder;  // the program folder whose journal or run finishes or undoes it
  std::string tag;            // that program folder's tag (ProgramFolderTag)
};

// The journal a program folder keeps of its own year operations
// ("yearop<V>.jnl"): only while it is there can that folder's start finish
// or undo what an earlier version's mark of it says.
std::string ProgramYearJournalPath(const std::string& programFolder);

// "yearop<V><yy>.run".
std::string HalfDoneMarkName(const std::string& yy);
std::string HalfDoneMarkPath(const std::string& folder, const std::string& yy);

// What tells a program folder from another: its device and inode, which
// stay while it is the same folder, however its path is written or moved
// on the same disk. "0.0" when it cannot be looked at.
std::string ProgramFolderTag(const std::string& programFolder);

std::string FormatHalfDoneMark(const HalfDoneMark& mark);
// Failed, saying why, when `text` is not a whole mark.
Outcome ParseHalfDoneMark(const std::string& text, HalfDoneMark* mark);

// Writes the mark of year `yy` in `folder` whole, then flushes the folder.
// Failed (naming the file) when it could not be written.
Outcome WriteHalfDoneMark(const std::string& folder, const std::string& yy, const HalfDoneMark& mark);
// Done with an empty mark (no operation) when there is none; failed, saying
// why, when there is one that cannot be read (with the failed call's
// errno), is refused, or names another year than its name gives.
Outcome ReadHalfDoneMark(const std::string& folder, const std::string& yy, HalfDoneMark* mark);
// The same in the year's open folder (its owner).
Outcome ReadHalfDoneMark(const OwnedFolder& folder, const std::string& yy, HalfDoneMark* mark);
// Whether `mark` was left by the program folder `programFolder`: the same
// path, or the same tag (the folder moved).
bool IsHalfDoneMarkOf(const HalfDoneMark& mark, const std::string& programFolder);
// Removes the mark of year `yy` in `folder` and flushes the folder. A mark
// another program folder than `programFolder` left is not its to remove
// and stays. Done when none is there.
Outcome RemoveHalfDoneMark(const OwnedFolder& folder, const std::string& yy, const std::string& programFolder);
Outcome RemoveHalfDoneMark(const std::string& folder, const std::string& yy, const std::string& programFolder);
