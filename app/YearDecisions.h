// What the program folder's side of a year operation stopped part-way does,
// decided in one place from what its start found: the program folder's
// journal, what the year's folder holds of the operation (its year's
// journal, or the record of its outcome), whether the year's books and the
// operation's working folder lie there, and the configuration's entry for
// the year. The decisions are pure (no look at the disk): the recovery
// gathers the facts, then acts as the table says.
#pragma once

#include <string>

#include "app/YearJournal.h"
#include "store/PathLook.h"

struct YearPartFacts {
  JournalState state = JournalState::kBuild;  // the program folder's journal's state
  bool named = true;                 // it carries the operation's name (else an earlier version's)
  bool yearJournalMayBeThere = false;  // a restore's "Year Part": the year's journal of its commit may be written
  YearPart part = YearPart::kNone;   // what the year's folder holds of it
  bool ownAtCommit = false;          // part kOwn, and that journal says "Commit"
  LookAnswer folder = LookAnswer::kFolder;    // the year's folder
  LookAnswer books = LookAnswer::kFile;       // its record files: kFile, some lie there; kNotThere, none
  LookAnswer work = LookAnswer::kNotThere;    // the operation's working folder
  bool configMakesItCurrent = false;  // the configuration makes the year current, in the journal's folder
  bool booksBroughtIn = false;       // an earlier version's journal: the accounts file it brought lies there
};

// A restore.
enum class RestoreStand {
  kFinish,    // committed: its program files put in place, the year listed where its books lie
  kUndo,      // nothing of the year was changed: its copies go
  kWait,      // what the year's folder holds of it, or a look there, cannot be read: nothing is done, it waits
  kNotKnown,  // its year's journal may have been carried out there, but nothing of it is left: told so
};
RestoreStand StandOfRestore(const YearPartFacts& facts);

// A rollover.
enum class RolloverStand {
  kCommitted,        // the configuration already makes the new year current
  kCommitHere,       // its year's journal says "Commit": it took effect there
  kBroughtIn,        // whoever opened the year first finished it there
  kUndo,             // its year's journal, or its working folder, is there to undo
  kCarriedOutThere,  // its year's journal was carried out (undone) elsewhere
  kBuilt,            // only its working folder was built
  kNotKnown,         // its year's journal, its record or a look there cannot be read: nothing is done, it waits
  kGone,             // the year's folder holds nothing of it, or is gone: what became of it is not known
};
RolloverStand StandOfRollover(const YearPartFacts& facts);
// Whether every look of the facts answered "not there" or "there".
bool LooksKnown(const YearPartFacts& facts);
// Whether the rollover took effect: the new year is the current one.
bool TookEffect(RolloverStand stand);
