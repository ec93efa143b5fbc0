// What the program folder's side of a year operation stopped part-way does,
// decided in one place from what its start found: the program folder's
// journal, what the year's folder holds of the operation (its year's
// journal, or the record of its outcome), whether the year's books and the
// operation's working folder lie there, the configuration's entry for the
// year and, for a journal kept aside, what the list and the current year
// said then and whether an operation on the year came since. The decisions
// are pure (no look at the disk): the recovery gathers the facts, then acts
// as the table says.
#pragma once

#include <string>

#include "app/YearJournal.h"
#include "common/OwnedFolder.h"

// The list's entry for the journal's year, in the configuration.
enum class ListEntry {
  kNotListed,
  kAtItsFolder,  // listed at the journal's folder
  kElsewhere,    // listed at another folder
};

// What the list and the current year say of a journal kept aside to wait
// for its year (app/ParkedYearJournals.h), against what they said when it
// was first kept aside.
struct KeptAsideFacts {
  bool keptAside = false;                    // it was kept aside (the entry and current year of then are known)
  ListEntry listed = ListEntry::kNotListed;  // the list's entry for its year now
  bool listedWhenKept = false;               // the year was listed (anywhere) when it was first kept aside
  bool entryChanged = false;                 // the entry now differs from the one of then
  bool overtaken = false;                    // an operation on the year began since, whatever the entry says now
  bool currentMovedOn = false;               // the current year now is not the one of then
};

// What a journal's settling may change of the list and the current year.
enum class KeptAsideStand {
  kAsKept,          // nothing since (or not kept aside): as its operation would
  kCurrentMovedOn,  // another year made current since stays so; the year is listed where its books lie
  kListedSince,     // an entry made since by a newer decision on the year stays, and so does the current year
  kLeftOutSince,    // the year was left out of the list since, and stays so, and so does the current year
};
KeptAsideStand StandOfKeptAside(const KeptAsideFacts& facts);
// Whether the list's entry for the year was made since: kListedSince or
// kLeftOutSince.
bool ListedSince(KeptAsideStand stand);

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
  // An earlier version's journal: the look at the accounts file it brought
  // in (kFile, it lies there; kNotThere, it does not, or the journal has a name).
  LookAnswer booksBroughtIn = LookAnswer::kNotThere;
  bool ownAtBuild = false;           // part kOwn, and that journal says "Build"
  KeptAsideFacts kept;               // the list's entry and the current year, against those of a journal kept aside
  // A deletion over a year's journal it could not act on, which it keeps
  // until it takes effect; and whether the journal standing beside the
  // books (part kUnknown) is still one this version refuses whole, which
  // it kept, rather than one that cannot be read now.
  bool overKept = false;
  bool keptJournalStillThere = false;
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

// A deletion (the configuration write that leaves the year out is its
// commit, made before its journal can wait).
enum class DeletionStand {
  kWait,             // what the year's folder holds of it, or a look there, cannot be read: nothing is done, it waits
  kKept,             // the year is still listed: it never took effect, the year is kept
  kKeptDropJournal,  // the same, and its own year's journal at "Build" beside the books goes
  kOpenedSince,      // the year was opened from another program folder since: its books stay there, listed nowhere here
  kNotKnown,         // books there and nothing of it: what became of it there is not known, the books stay
  kFinish,           // it took effect: the year's files go
};
DeletionStand StandOfDeletion(const YearPartFacts& facts);
