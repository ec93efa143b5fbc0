// The program folder's side of a stopped restore and rollover, row by row:
// what it does for each set of facts its start finds. A change to any row
// of the decision fails here.
#include <gtest/gtest.h>

#include <string>

#include "app/YearDecisions.h"

namespace {

using P = YearPart;
using J = JournalState;

// The facts of a named operation whose year's folder holds its books and
// nothing of it, changed by `edit`.
template <typename Edit>
YearPartFacts Facts(JournalState state, YearPart part, Edit edit) {
  // Rows that pass kAsIs rest on the struct's defaults, so changing a default in YearPartFacts
  // changes what those rows test. `edit` runs last and can overwrite anything set before it.
  YearPartFacts f;
  f.state = state;
  f.part = part;
  edit(f);
  return f;
}
const auto kAsIs = [](YearPartFacts&) {};

// The decision takes facts alone, so no year or folder is set up on the disk. A commit outranks
// the rest: at kCommit even an unreadable record gives kFinish, while at kBuild the same record
// gives kWait. Where nothing of the operation is found at kBuild, yearJournalMayBeThere and the
// working folder decide between kUndo and kNotKnown.
TEST(YearDecisions, Restore) {
  using S = RestoreStand;
  // `row` takes no part in the decision; it is the label printed when a row fails.
  const struct {
    const char* row;
    YearPartFacts facts;
    RestoreStand stand;
  } rows[] = {
      {"its own journal at \"Commit\"", Facts(J::kCommit, P::kNone, kAsIs), S::kFinish},
      {"the year's journal of it there", Facts(J::kBuild, P::kOwn, kAsIs), S::kFinish},
      {"its record: finished there", Facts(J::kBuild, P::kFinished, kAsIs), S::kFinish},
      {"its record cannot be read",
       Facts(J::kBuild, P::kUnknown, [](YearPartFacts& f) { f.yearJournalMayBeThere = true; }), S::kWait},
      {"committed, its record cannot be read: finished, which waits for it", Facts(J::kCommit, P::kUnknown, kAsIs),
       S::kFinish},
      {"nothing written of the year yet",
       Facts(J::kBuild, P::kNone, [](YearPartFacts& f) { f.work = LookAnswer::kFolder; }), S::kUndo},
      {"before the year's journal, no working folder yet", Facts(J::kBuild, P::kNone, kAsIs), S::kUndo},
      {"its year's journal may be written, its working folder there",
       Facts(J::kBuild, P::kNone,
             [](YearPartFacts& f) {
               // Both facts are needed here. With the flag alone the answer is kNotKnown, as the
               // next row shows: the working folder is what proves the operation had not gone past
               // the point where it can be undone.
               f.yearJournalMayBeThere = true;
               f.work = LookAnswer::kFolder;
             }),
       S::kUndo},
      {"its year's journal may be written, nothing of it left",
       Facts(J::kBuild, P::kNone, [](YearPartFacts& f) { f.yearJournalMayBeThere = true; }), S::kNotKnown},
      {"the same, the year gone",
       Facts(J::kBuild, P::kNone,
             [](YearPartFacts& f) {
               f.yearJournalMayBeThere = true;
               // A year that is gone is no more proof than one with its books in place, so the
               // answer stays kNotKnown. The rollover's table answers kGone for a missing folder.
               f.folder = f.books = LookAnswer::kNotThere;
             }),
       S::kNotKnown},
      {"the same, another operation's journal there",
       Facts(J::kBuild, P::kOther, [](YearPartFacts& f) { f.yearJournalMayBeThere = true; }), S::kNotKnown},
      {"an earlier version's journal, its books found there",
       Facts(J::kBuild, P::kNone, [](YearPartFacts& f) { f.named = false, f.booksBroughtIn = LookAnswer::kFile; }), S::kFinish},
      {"an earlier version's journal, nothing of it",
       Facts(J::kBuild, P::kNone, [](YearPartFacts& f) { f.named = false; }), S::kUndo},
  };
  // EXPECT, not ASSERT, so one wrong row does not hide the rows after it.
  for (const auto& r : rows) EXPECT_EQ(StandOfRestore(r.facts), r.stand) << r.row;
}

// The rows also fix an order of precedence. A journal at kUndone is settled before the
// configuration is considered; at kMove a configuration that made the year current gives
// kCommitted even if the year's journal cannot be read; without that, an unreadable journal gives
// kNotKnown whether or not the working folder is there.
TEST(YearDecisions, Rollover) {
  using S = RolloverStand;
  // The same edit gives three answers by state: kCommitted at kMove, kCarriedOutThere at kUndone
  // and kBuilt at kBuild. The flag must therefore never be read without the state.
  const auto current = [](YearPartFacts& f) { f.configMakesItCurrent = true; };
  const auto work = [](YearPartFacts& f) { f.work = LookAnswer::kFolder; };
  const struct {
    const char* row;
    YearPartFacts facts;
    RolloverStand stand;
  } rows[] = {
      {"undone there, told before its record went", Facts(J::kUndone, P::kNone, current), S::kCarriedOutThere},
      {"the configuration made it current", Facts(J::kMove, P::kUnknown, current), S::kCommitted},
      {"its year's journal cannot be read", Facts(J::kMove, P::kUnknown, kAsIs), S::kNotKnown},
      {"its record cannot be read",
       Facts(J::kMove, P::kUnknown, [](YearPartFacts& f) { f.work = LookAnswer::kFolder; }), S::kNotKnown},
      {"its year's journal at \"Commit\"", Facts(J::kMove, P::kOwn, [](YearPartFacts& f) { f.ownAtCommit = true; }),
       S::kCommitHere},
      {"its year's journal at \"Move\"", Facts(J::kMove, P::kOwn, kAsIs), S::kUndo},
      {"its working folder there", Facts(J::kUndo, P::kNone, [](YearPartFacts& f) { f.work = LookAnswer::kFolder; }),
       S::kUndo},
      {"its record: finished there", Facts(J::kMove, P::kFinished, kAsIs), S::kBroughtIn},
      {"its record: undone there", Facts(J::kMove, P::kUndone, kAsIs), S::kCarriedOutThere},
      {"nothing of it, the books there", Facts(J::kMove, P::kNone, kAsIs), S::kGone},
      {"another operation's journal there", Facts(J::kMove, P::kOther, kAsIs), S::kGone},
      {"the year's folder gone",
       Facts(J::kMove, P::kNone, [](YearPartFacts& f) { f.folder = f.books = LookAnswer::kNotThere; }), S::kGone},
      {"nothing of it, no books there",
       Facts(J::kMove, P::kNone, [](YearPartFacts& f) { f.books = LookAnswer::kNotThere; }), S::kCarriedOutThere},
      {"an earlier version's, its books found there",
       Facts(J::kMove, P::kNone, [](YearPartFacts& f) { f.named = false, f.booksBroughtIn = LookAnswer::kFile; }), S::kBroughtIn},
      {"an earlier version's, nothing of it", Facts(J::kMove, P::kNone, [](YearPartFacts& f) { f.named = false; }),
       S::kCarriedOutThere},
      {"only its working folder built", Facts(J::kBuild, P::kNone, kAsIs), S::kBuilt},
      {"only its working folder built, and there", Facts(J::kBuild, P::kNone, work), S::kBuilt},
      // Only a "Move" is made current by the configuration's last write: an
      // undo under way, or a working folder only built, never is.
      {"undoing, the configuration naming the year current",
       Facts(J::kUndo, P::kNone,
             [](YearPartFacts& f) {
               // At kMove this flag would mean kCommitted. Here it must not stop the undo, or a
               // rollover already being taken back would count as having taken effect.
               f.configMakesItCurrent = true;
               f.work = LookAnswer::kFolder;
             }),
       S::kUndo},
      {"built, the configuration naming the year current", Facts(J::kBuild, P::kNone, current), S::kBuilt},
  };
  for (const auto& r : rows) EXPECT_EQ(StandOfRollover(r.facts), r.stand) << r.row;
  // These two loops split the stands into those where the new year took effect and those where it
  // did not or that is not known. kNotKnown belongs with the second group, so TookEffect being
  // false does not prove that the rollover was undone. A new stand has to be added to one of the
  // loops by hand.
  for (const S stand : {S::kCommitted, S::kCommitHere, S::kBroughtIn}) EXPECT_TRUE(TookEffect(stand));
  for (const S stand : {S::kUndo, S::kCarriedOutThere, S::kBuilt, S::kNotKnown, S::kGone}) EXPECT_FALSE(TookEffect(stand));
}

// Each look the table decides from (the year's folder, its books, the
// working folder, the accounts file an earlier version's journal brought in)
// x each answer, for every state of both operations: only
// "not there" and "there" are decided on; any other answer waits, unless
// the operation is committed already (a restore's commit, which finishes
// and waits in its turn; a rollover the configuration made current).
TEST(YearDecisions, ALookThatIsNeitherThereNorNotThereWaits) {
  // kCannotLook is a look that failed, kNotItsKind something of another kind under the name.
  // Neither may be read as "not there", since that could undo or drop an operation whose files
  // still exist.
  const LookAnswer unsure[] = {LookAnswer::kCannotLook, LookAnswer::kNotItsKind};
  // Pointers to members let one loop body spoil any of the four looks. A look added to
  // YearPartFacts is swept only once it is listed here too.
  LookAnswer YearPartFacts::*const looks[] = {&YearPartFacts::folder, &YearPartFacts::books, &YearPartFacts::work,
                                            &YearPartFacts::booksBroughtIn};
  // kUnknown is not swept here; rows in the two tables above cover it.
  const YearPart parts[] = {P::kNone, P::kOwn, P::kOther, P::kFinished, P::kUndone};
  for (LookAnswer YearPartFacts::*look : looks) {
    for (const LookAnswer answer : unsure) {
      for (const YearPart part : parts) {
        // The expected answers below do not use `named`: a journal without a name has to wait on
        // an unsure look just as a named one does.
        for (const bool named : {true, false}) {
          for (const J state : {J::kBuild, J::kCommit}) {
            // Fresh facts for each combination keep exactly one look unsure, so a wait can be put
            // down to that look.
            YearPartFacts f = Facts(state, part, kAsIs);
            f.named = named;
            f.*look = answer;
            SCOPED_TRACE(std::string("restore at ") + JournalStateWord(state) + ", part " +
                         std::to_string(static_cast<int>(part)));
            // Three facts count as a commit: the journal's own state, the operation's journal in
            // the year, or its record of having finished. For example, kBuild with kFinished gives
            // kFinish although a look failed, while kBuild with kOther gives kWait.
            const bool commit = state == J::kCommit || part == P::kOwn || part == P::kFinished;
            EXPECT_EQ(StandOfRestore(f), commit ? RestoreStand::kFinish : RestoreStand::kWait);
          }
          for (const J state : {J::kBuild, J::kMove, J::kUndo}) {
            for (const bool current : {false, true}) {
              YearPartFacts f = Facts(state, part, kAsIs);
              f.named = named;
              f.configMakesItCurrent = current;
              f.*look = answer;
              SCOPED_TRACE(std::string("rollover at ") + JournalStateWord(state) + ", part " +
                           std::to_string(static_cast<int>(part)));
              // Of the six pairs of state and `current`, just kMove with true is committed. The
              // part does not help: a rollover at kMove with kOwn is kNotKnown here, whereas a
              // restore with kOwn finishes in spite of the unsure look.
              const bool committed = current && state == J::kMove;
              EXPECT_EQ(StandOfRollover(f), committed ? RolloverStand::kCommitted : RolloverStand::kNotKnown);
            }
          }
        }
      }
    }
  }
  // The same facts with every look known are decided on.
  YearPartFacts f = Facts(J::kBuild, P::kNone, kAsIs);
  // This is the control for the loops above: the defaults count as known and lead to real
  // decisions, so the waits come from the spoiled look and not from the starting facts.
  EXPECT_TRUE(LooksKnown(f));
  EXPECT_EQ(StandOfRollover(f), RolloverStand::kBuilt);
  EXPECT_EQ(StandOfRestore(f), RestoreStand::kUndo);
}

}  // namespace

// A journal kept aside, against the list's entry and the current year of
// the time it was kept aside: its settling changes neither once a newer
// decision on the year was made.
TEST(YearDecisions, KeptAside) {
  using K = KeptAsideStand;
  using E = ListEntry;
  // listedWhenKept is a bool while `listed` has three values, so "at its folder" and "elsewhere"
  // look alike once kept. entryChanged carries the difference: kAtItsFolder to kElsewhere and
  // kElsewhere to kElsewhere both give listedWhenKept true and listed kElsewhere, yet the first
  // must be kListedSince and the second kAsKept.
  const auto kept = [](E then, E now, bool changed) {
    KeptAsideFacts f;
    f.keptAside = true;
    f.listedWhenKept = then != E::kNotListed;
    f.listed = now;
    f.entryChanged = changed;
    return f;
  };
  // `f` is taken by value, so a row changes its own copy. The two flags are easily swapped:
  // overtaken comes first, currentMovedOn second.
  const auto with = [](KeptAsideFacts f, bool overtaken, bool currentMovedOn) {
    f.overtaken = overtaken;
    f.currentMovedOn = currentMovedOn;
    return f;
  };
  // Facts that would each point away from kAsKept if they were read; the row passes only when
  // keptAside is tested before them.
  KeptAsideFacts never;
  never.listed = E::kElsewhere;
  never.entryChanged = never.overtaken = never.currentMovedOn = true;  // read only of one kept aside
  // A changed entry or an overtaking operation outranks a current year that moved on. The
  // exception is a year unlisted then and at its own folder now: that change is the operation's
  // own, so it gives kAsKept, or kCurrentMovedOn if the current year moved on. Once overtaken, the
  // same change counts as somebody else's and gives kListedSince.
  const struct {
    const char* row;
    KeptAsideFacts facts;
    KeptAsideStand stand;
  } rows[] = {
      {"never kept aside", never, K::kAsKept},
      {"listed at its folder, as then", kept(E::kAtItsFolder, E::kAtItsFolder, false), K::kAsKept},
      {"not listed, as then", kept(E::kNotListed, E::kNotListed, false), K::kAsKept},
      {"listed elsewhere, as then", kept(E::kElsewhere, E::kElsewhere, false), K::kAsKept},
      {"listed at its own folder since: its operation's doing", kept(E::kNotListed, E::kAtItsFolder, true), K::kAsKept},
      {"listed elsewhere since", kept(E::kNotListed, E::kElsewhere, true), K::kListedSince},
      {"moved elsewhere since", kept(E::kAtItsFolder, E::kElsewhere, true), K::kListedSince},
      {"left out of the list since", kept(E::kAtItsFolder, E::kNotListed, true), K::kLeftOutSince},
      {"changed and changed back: unlisted as then", with(kept(E::kNotListed, E::kNotListed, false), true, false),
       K::kLeftOutSince},
      {"changed and changed back: elsewhere as then", with(kept(E::kElsewhere, E::kElsewhere, false), true, false),
       K::kListedSince},
      {"an operation since, listed at its folder now", with(kept(E::kNotListed, E::kAtItsFolder, true), true, false),
       K::kListedSince},
      {"the current year moved on", with(kept(E::kNotListed, E::kNotListed, false), false, true), K::kCurrentMovedOn},
      {"the current year moved on, listed at its folder since",
       with(kept(E::kNotListed, E::kAtItsFolder, true), false, true), K::kCurrentMovedOn},
      {"the current year moved on and the entry changed", with(kept(E::kNotListed, E::kElsewhere, true), false, true),
       K::kListedSince},
      {"the current year moved on, overtaken", with(kept(E::kNotListed, E::kNotListed, false), true, true),
       K::kLeftOutSince},
  };
  for (const auto& r : rows) EXPECT_EQ(StandOfKeptAside(r.facts), r.stand) << r.row;
  // Despite its name, ListedSince is true for a year left out since as well: it tells that the
  // list's entry was decided anew, in either direction. A current year that moved on is not such a
  // decision.
  for (const K stand : {K::kListedSince, K::kLeftOutSince}) EXPECT_TRUE(ListedSince(stand));
  for (const K stand : {K::kAsKept, K::kCurrentMovedOn}) EXPECT_FALSE(ListedSince(stand));
}

// A year deletion (the configuration write that leaves the year out is its
// commit), row by row.
TEST(YearDecisions, Deletion) {
  using S = DeletionStand;
  using E = ListEntry;
  const auto listed = [](E entry) { return [entry](YearPartFacts& f) { f.kept.listed = entry; }; };
  // Kept aside when the year was listed (`then`) or not, listed `now`.
  const auto keptAside = [](bool then, E now, bool overtaken = false) {
    // Captured by value because the returned closure is called after this lambda has returned,
    // when references to its parameters would dangle.
    return [=](YearPartFacts& f) {
      f.kept.keptAside = true;
      // This is the fact that tells whether the deletion had taken effect when its journal was
      // kept aside. If true, the deletion never committed and the year is kept even if it is
      // unlisted now; if false, it goes on to kFinish unless the year is listed at its folder
      // again.
      f.kept.listedWhenKept = then;
      f.kept.listed = now;
      f.kept.overtaken = overtaken;
    };
  };
  const auto overKept = [](LookAnswer folder, bool stillThere) {
    return [=](YearPartFacts& f) {
      f.overKept = true;
      f.folder = folder;
      // With an unreadable journal in the year this decides between kFinish and kWait: true means
      // the unreadable one is the journal the deletion already knew of, false that something else
      // may have been put there.
      f.keptJournalStillThere = stillThere;
    };
  };
  const auto books = [](LookAnswer answer) {
    return [answer](YearPartFacts& f) {
      f.books = answer;
      // "No books" here means the folder is gone too. A row that needs the folder there without
      // books sets f.books itself, as one further down does.
      if (answer == LookAnswer::kNotThere) f.folder = LookAnswer::kNotThere;
    };
  };
  const struct {
    const char* row;
    YearPartFacts facts;
    DeletionStand stand;
  } rows[] = {
      {"its year's journal cannot be read", Facts(J::kMove, P::kUnknown, kAsIs), S::kWait},
      {"the same, the year still listed", Facts(J::kMove, P::kUnknown, listed(E::kAtItsFolder)), S::kWait},
      {"still listed, its journal at \"Build\" beside the books",
       Facts(J::kMove, P::kOwn,
             [](YearPartFacts& f) {
               f.kept.listed = E::kAtItsFolder;
               // No other row sets ownAtBuild, and the sweep below leaves it at its default. It is
               // what asks for the deletion's own journal to be dropped, where a plain kKept
               // leaves nothing to clear away.
               f.ownAtBuild = true;
             }),
       S::kKeptDropJournal},
      {"still listed, nothing of it beside the books", Facts(J::kMove, P::kNone, listed(E::kAtItsFolder)), S::kKept},
      {"still listed elsewhere", Facts(J::kMove, P::kNone, listed(E::kElsewhere)), S::kKept},
      {"kept aside while listed, left out since", Facts(J::kMove, P::kOwn, keptAside(true, E::kNotListed)), S::kKept},
      {"kept aside after it took effect, listed elsewhere since",
       Facts(J::kMove, P::kOwn, keptAside(false, E::kElsewhere)), S::kFinish},
      {"kept aside after it took effect, listed elsewhere and changed back",
       Facts(J::kMove, P::kOwn, keptAside(false, E::kNotListed, true)), S::kFinish},
      {"kept aside after it took effect, listed at its folder since",
       Facts(J::kMove, P::kOwn, keptAside(false, E::kAtItsFolder)), S::kKept},
      {"over a journal it kept, the year still listed",
       Facts(J::kMove, P::kUnknown,
             [&](YearPartFacts& f) {
               overKept(LookAnswer::kFolder, true)(f);
               // Facts takes a single edit, so the helper's closure is called by hand and this is
               // added after it. Without this line the facts give kFinish, which makes the row
               // prove that a listed year is kept even when all else allows its removal.
               f.kept.listed = E::kAtItsFolder;
             }),
       S::kKept},
      {"over a journal it kept, the folder cannot be looked at",
       Facts(J::kMove, P::kUnknown, overKept(LookAnswer::kCannotLook, true)), S::kWait},
      {"over a journal it kept, a file where the folder belongs",
       Facts(J::kMove, P::kUnknown, overKept(LookAnswer::kNotItsKind, true)), S::kWait},
      {"over a journal it kept, that journal still there",
       Facts(J::kMove, P::kUnknown, overKept(LookAnswer::kFolder, true)), S::kFinish},
      {"over a journal it kept, one that cannot be read there now",
       Facts(J::kMove, P::kUnknown, overKept(LookAnswer::kFolder, false)), S::kWait},
      {"over a journal it kept, another operation's there now",
       Facts(J::kMove, P::kOther, overKept(LookAnswer::kFolder, false)), S::kNotKnown},
      {"over a journal it kept, another operation's there now, no books",
       Facts(J::kMove, P::kOther,
             [&](YearPartFacts& f) {
               overKept(LookAnswer::kFolder, false)(f);
               // The row above has the same facts with books there and gives kNotKnown. With the
               // folder there but no books the answer is kOpenedSince, so the deletion is not
               // carried on in either case.
               f.books = LookAnswer::kNotThere;
             }),
       S::kOpenedSince},
      {"over a journal it kept, its own commit there", Facts(J::kMove, P::kOwn, overKept(LookAnswer::kFolder, false)),
       S::kFinish},
      {"its own journal beside the books", Facts(J::kMove, P::kOwn, kAsIs), S::kFinish},
      {"its record: finished there, no books", Facts(J::kMove, P::kFinished, books(LookAnswer::kNotThere)), S::kFinish},
      {"its record: finished there, books made since", Facts(J::kMove, P::kFinished, kAsIs), S::kOpenedSince},
      {"its record: undone there", Facts(J::kMove, P::kUndone, kAsIs), S::kOpenedSince},
      {"nothing of it, books there", Facts(J::kMove, P::kNone, kAsIs), S::kNotKnown},
      {"another operation's journal, books there", Facts(J::kMove, P::kOther, kAsIs), S::kNotKnown},
      {"an earlier version's, books there", Facts(J::kMove, P::kNone, [](YearPartFacts& f) { f.named = false; }),
       S::kOpenedSince},
      {"nothing of it, no books", Facts(J::kMove, P::kNone, books(LookAnswer::kNotThere)), S::kFinish},
      {"undone there, told before its record went", Facts(J::kUndone, P::kNone, books(LookAnswer::kNotThere)),
       S::kOpenedSince},
      {"an earlier run's at \"Commit\", nothing of it, books there", Facts(J::kCommit, P::kNone, kAsIs), S::kFinish},
      {"nothing of it, its books cannot be looked into",
       Facts(J::kMove, P::kNone, [](YearPartFacts& f) { f.books = LookAnswer::kCannotLook; }), S::kWait},
      {"its own journal there, its books cannot be looked into",
       Facts(J::kMove, P::kOwn, [](YearPartFacts& f) { f.books = LookAnswer::kCannotLook; }), S::kWait},
  };
  for (const auto& r : rows) EXPECT_EQ(StandOfDeletion(r.facts), r.stand) << r.row;

  // Every state x what the year's folder holds of it x each answer of the
  // looks at the folder and its books x the list's entry (now, and when
  // kept aside) x over a journal it kept: nothing is removed from what
  // cannot be read or looked at, nor while the year counts as listed.
  const JournalState states[] = {J::kBuild, J::kCommit, J::kMove, J::kUndone};
  const YearPart parts[] = {P::kNone, P::kOwn, P::kOther, P::kUnknown, P::kFinished, P::kUndone};
  const LookAnswer answers[] = {LookAnswer::kNotThere, LookAnswer::kFolder, LookAnswer::kFile, LookAnswer::kCannotLook,
                                LookAnswer::kNotItsKind};
  const E entries[] = {E::kNotListed, E::kAtItsFolder, E::kElsewhere};
  int rowsSeen = 0;
  for (const J state : states)
    for (const YearPart part : parts)
      for (const LookAnswer folder : answers)
        for (const LookAnswer bookLook : answers)
          for (const E now : entries)
            for (const int keptAsideWhen : {-1, 0, 1})  // never kept aside, kept when not listed, when listed
              for (const bool over : {false, true})
                for (const bool stillThere : {false, true}) {
                  // Facts not set below, such as `named`, overtaken and entryChanged, keep their
                  // defaults throughout the sweep; the table's rows are what vary them.
                  YearPartFacts f = Facts(state, part, kAsIs);
                  f.folder = folder;
                  f.books = bookLook;
                  f.kept.listed = now;
                  // -1 gives false and false, 0 gives true and false, 1 gives true and true for
                  // these two fields. listedWhenKept has no meaning for a journal never kept
                  // aside, so that fourth pair is left out.
                  f.kept.keptAside = keptAsideWhen >= 0;
                  f.kept.listedWhenKept = keptAsideWhen == 1;
                  f.overKept = over;
                  f.keptJournalStillThere = stillThere;
                  ++rowsSeen;
                  const S stand = StandOfDeletion(f);
                  // Worked out apart from StandOfDeletion as a check on it. Listed kElsewhere now:
                  // never kept aside counts as listed, kept while listed counts as listed, but
                  // kept while unlisted does not, since that entry is for books in another place.
                  const bool listedStill = keptAsideWhen < 0 ? now != E::kNotListed
                                                             : keptAsideWhen == 1 || now == E::kAtItsFolder;
                  const bool folderKnown = folder != LookAnswer::kCannotLook && folder != LookAnswer::kNotItsKind;
                  SCOPED_TRACE(std::string(JournalStateWord(state)) + ", part " +
                               std::to_string(static_cast<int>(part)) + ", folder " +
                               std::to_string(static_cast<int>(folder)) + ", books " +
                               std::to_string(static_cast<int>(bookLook)) + ", listed " +
                               std::to_string(static_cast<int>(now)) + ", kept " + std::to_string(keptAsideWhen) +
                               (over ? ", over kept" : "") + (stillThere ? ", still there" : ""));
                  // The checks from here on are bounds, not exact answers, each written as "not
                  // the case, or the stand it demands". This one holds for a listed year too: an
                  // unreadable journal that the deletion did not keep always means kWait.
                  EXPECT_TRUE(!(part == P::kUnknown && !over) || stand == S::kWait);
                  // kFinish is the answer that lets files be removed, so all the conditions must
                  // hold together. kUnknown passes solely when the unreadable journal is the very
                  // one the deletion kept.
                  EXPECT_TRUE(stand != S::kFinish ||
                              (!listedStill && folderKnown && (part != P::kUnknown || (over && stillThere))));
                  EXPECT_TRUE(!listedStill || stand == S::kWait || stand == S::kKept || stand == S::kKeptDropJournal);
                  // A listed year is exempt because keeping it needs no look at its folder; kKept
                  // is allowed there as well as kWait.
                  EXPECT_TRUE(folderKnown || listedStill || stand == S::kWait);
                  const bool booksKnown = bookLook != LookAnswer::kCannotLook && bookLook != LookAnswer::kNotItsKind;
                  // A known folder is not enough: if the look at the books fails, kFinish is ruled
                  // out even with the deletion's own journal there.
                  EXPECT_TRUE(stand != S::kFinish || booksKnown);
                }
  // 21600 combinations. The count fails if a list above grows or shrinks without this product
  // being changed to match, so the sweep cannot lose cases unnoticed.
  EXPECT_EQ(rowsSeen, 4 * 6 * 5 * 5 * 3 * 3 * 2 * 2);
}
