#include "app/YearDecisions.h"

namespace {

bool Known(LookAnswer answer) {
  return answer == LookAnswer::kNotThere || answer == LookAnswer::kFolder || answer == LookAnswer::kFile;
}

bool There(LookAnswer answer) { return answer == LookAnswer::kFolder || answer == LookAnswer::kFile; }

}  // namespace

bool LooksKnown(const YearPartFacts& f) {
  return Known(f.folder) && Known(f.books) && Known(f.work) && Known(f.booksBroughtIn);
}

RestoreStand StandOfRestore(const YearPartFacts& f) {
  // The year's journal, written just before the program folder's "Commit",
  // commits the restore as well; so does the record of its outcome.
  const bool commit = f.state == JournalState::kCommit || f.part == YearPart::kOwn || f.part == YearPart::kFinished ||
                      There(f.booksBroughtIn);
  // A journal or record that cannot be read may be this restore's,
  // committed, and so may what a look that failed would have found: nothing
  // is undone from a guess. (A committed one is finished, which waits in
  // its turn for what it cannot read or look at there.)
  if ((f.part == YearPart::kUnknown || !LooksKnown(f)) && !commit) return RestoreStand::kWait;
  if (commit) return RestoreStand::kFinish;
  // Its year's journal may have been written, yet neither it nor the
  // record of its outcome is there, and no working folder: what the year's
  // folder holds now (or that it is gone) is not known to be its doing.
  if (f.named && f.yearJournalMayBeThere && (f.part == YearPart::kNone || f.part == YearPart::kOther) &&
      f.work == LookAnswer::kNotThere)
    return RestoreStand::kNotKnown;
  return RestoreStand::kUndo;
}

RolloverStand StandOfRollover(const YearPartFacts& f) {
  const bool moving = f.state == JournalState::kMove || f.state == JournalState::kUndo;
  // Undone there, and told so before the record of it went.
  if (f.state == JournalState::kUndone) return RolloverStand::kCarriedOutThere;
  // The configuration write that makes the new year current is the
  // rollover's last step: once it is made, the new year's files are whole.
  if (f.configMakesItCurrent && f.state == JournalState::kMove) return RolloverStand::kCommitted;
  if (f.part == YearPart::kUnknown || !LooksKnown(f)) return RolloverStand::kNotKnown;
  const bool own = f.part == YearPart::kOwn;
  if (own && f.ownAtCommit) return RolloverStand::kCommitHere;
  if (own || (moving && There(f.work))) return RolloverStand::kUndo;
  // Carried out by whoever opened the year first, which kept its outcome.
  if (f.part == YearPart::kFinished) return RolloverStand::kBroughtIn;
  if (f.part == YearPart::kUndone) return RolloverStand::kCarriedOutThere;
  // Neither its journal nor its record there (the folder copied, replaced
  // or restored since), or no folder at all (the year deleted since).
  const bool nothingOfIt = f.part == YearPart::kNone || f.part == YearPart::kOther;
  if (moving && f.named && nothingOfIt && (f.folder == LookAnswer::kNotThere || There(f.books)))
    return RolloverStand::kGone;
  // An earlier version's journal: the books it moved in, found there.
  if (f.state == JournalState::kMove && !f.named && There(f.booksBroughtIn)) return RolloverStand::kBroughtIn;
  // Its year's journal was carried out and undone there, or the year's
  // folder lies elsewhere now and is undone there.
  if (moving) return RolloverStand::kCarriedOutThere;
  return RolloverStand::kBuilt;
}

bool TookEffect(RolloverStand stand) {
  return stand == RolloverStand::kCommitted || stand == RolloverStand::kCommitHere ||
         stand == RolloverStand::kBroughtIn;
}

KeptAsideStand StandOfKeptAside(const KeptAsideFacts& f) {
  if (!f.keptAside) return KeptAsideStand::kAsKept;
  // An entry changed and changed back reads as it was: what counts is that
  // an operation on the year began since, whatever the entry says now. An
  // entry at the journal's own folder is its operation's doing.
  if (f.overtaken || (f.entryChanged && f.listed != ListEntry::kAtItsFolder))
    return f.listed == ListEntry::kNotListed ? KeptAsideStand::kLeftOutSince : KeptAsideStand::kListedSince;
  if (f.currentMovedOn) return KeptAsideStand::kCurrentMovedOn;
  return KeptAsideStand::kAsKept;
}

bool ListedSince(KeptAsideStand stand) {
  return stand == KeptAsideStand::kListedSince || stand == KeptAsideStand::kLeftOutSince;
}

DeletionStand StandOfDeletion(const YearPartFacts& f) {
  // Whatever the configuration says, a journal beside the books that cannot
  // be read may be this deletion's: nothing of the year is told or done
  // from a guess. (A deletion over a journal it kept removes it with the
  // year once it took effect, and leaves it alone before.)
  if (f.part == YearPart::kUnknown && !f.overKept) return DeletionStand::kWait;
  // The configuration write that leaves the year out comes before a
  // deletion's journal can wait: a year still listed was never deleted. One
  // kept aside while its year was still listed never took effect; one kept
  // aside after took effect, whatever entry a newer operation on the year
  // made since (never its own folder's).
  const bool listed = f.kept.keptAside ? f.kept.listedWhenKept || f.kept.listed == ListEntry::kAtItsFolder
                                       : f.kept.listed != ListEntry::kNotListed;
  if (listed) return f.ownAtBuild ? DeletionStand::kKeptDropJournal : DeletionStand::kKept;
  // A folder that cannot be looked at may hold the year whole, and what
  // another opener made of it since: nothing is removed from a guess.
  if (!Known(f.folder)) return DeletionStand::kWait;
  // An earlier run's deletion over a journal it kept there commits over it
  // only while one this version does not act on still stands there: one
  // that cannot be read now may be what another program folder did with
  // the year since (a restore it finished there and posted into).
  if (f.overKept && f.part == YearPart::kUnknown && !f.keptJournalStillThere) return DeletionStand::kWait;
  // Its journal beside the books gone (or another operation's there), the
  // year's folder tells what became of it: books of the year found there
  // now are not the deletion's to remove.
  const bool booksThere = f.state == JournalState::kMove && f.part != YearPart::kOwn &&
                          ((f.part != YearPart::kUnknown && There(f.books)) ||
                           (f.overKept && f.part == YearPart::kOther));
  if (f.state == JournalState::kUndone) return DeletionStand::kOpenedSince;
  // Books that cannot be looked into may be what another opener made
  // there since; and the removals could not list them either.
  if (!Known(f.books)) return DeletionStand::kWait;
  if (booksThere) {
    const bool nothingOfIt = f.named && (f.part == YearPart::kNone || f.part == YearPart::kOther);
    return nothingOfIt && There(f.books) ? DeletionStand::kNotKnown : DeletionStand::kOpenedSince;
  }
  return DeletionStand::kFinish;
}
