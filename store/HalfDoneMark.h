// The mark of a year operation under way in a year's folder.
//
// A restore, a rollover onto a year and the wizard's conversion over a
// year's books change the year's files in its folder one by one; until the
// last of them is in place, the books there are neither the old ones nor
// the new ones. The operation's journal lies in the program folder that ran
// it, which another program folder whose configuration names the same year
// folder never reads. So the operation also leaves this mark beside the
// books, "yearop<V><yy>.run": written and flushed before its first
// file moves, removed (and the removal flushed) once the year's files are
// whole again, whether finished or undone. Whoever opens the year looks for
// it under the year's lock before it reads anything, and refuses a year
// that holds it: postings into a half-moved year would be lost or garbled
// when the operation is finished or undone over them.
//
// The mark is a few text lines ("Key = Value", CR LF): the operation
// ("Restore", "Rollover", "Conversion"), the year (four digits), the
// program folder whose start finishes or undoes it, and that folder's tag
// (its device and inode, which stay when the folder is renamed); the last
// line ends with its line end, so that a write cut short never reads as a
// whole mark. A mark that cannot be read still refuses the year, and the
// undo of the operation that was writing it removes it.
#pragma once

#include <string>

#include "common/Outcome.h"

struct HalfDoneMark {
  std::string operation;      // "Restore", "Rollover" or "Conversion"
  std::string year;           // four digits
  std::string programFolder;  // the program folder whose journal or run finishes or undoes it
  std::string tag;            // that program folder's tag (ProgramFolderTag)
};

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
// why, when there is one that cannot be read.
Outcome ReadHalfDoneMark(const std::string& folder, const std::string& yy, HalfDoneMark* mark);
// Whether `mark` was left by the program folder `programFolder`: the same
// path, or the same tag (the folder moved).
bool IsHalfDoneMarkOf(const HalfDoneMark& mark, const std::string& programFolder);
// Removes the mark of year `yy` in `folder` and flushes the folder. A mark
// another program folder than `programFolder` left is not its to remove
// and stays. Done when none is there.
Outcome RemoveHalfDoneMark(const std::string& folder, const std::string& yy, const std::string& programFolder);
// The same for the mark of a conversion over the books only: once the
// books set aside are back, or dropped after a whole conversion, the year
// is whole.
Outcome RemoveConversionMark(const std::string& folder, const std::string& yy, const std::string& programFolder);
// Whether the year holds the mark of another program folder than
// `programFolder` (or one that cannot be read): that program folder's run
// finishes or undoes its operation, and no other touches the year.
bool HalfDoneElsewhere(const std::string& folder, const std::string& yy, const std::string& programFolder);

// Done when nothing is half-done in year `yy` of `folder`; else failed with
// the words that refuse to open it: what is half-done, whose it is, and
// what to do. Asked by the open under the year's lock, before it reads.
Outcome NothingHalfDone(const std::string& folder, const std::string& yy);
