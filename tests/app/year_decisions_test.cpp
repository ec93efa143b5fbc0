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
  YearPartFacts f;
  f.state = state;
  f.part = part;
  edit(f);
  return f;
}
const auto kAsIs = [](YearPartFacts&) {};

TEST(YearDecisions, Restore) {
  using S = RestoreStand;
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
               f.folder = f.books = LookAnswer::kNotThere;
             }),
       S::kNotKnown},
      {"the same, another operation's journal there",
       Facts(J::kBuild, P::kOther, [](YearPartFacts& f) { f.yearJournalMayBeThere = true; }), S::kNotKnown},
      {"an earlier version's journal, its books found there",
       Facts(J::kBuild, P::kNone, [](YearPartFacts& f) { f.named = false, f.booksBroughtIn = true; }), S::kFinish},
      {"an earlier version's journal, nothing of it",
       Facts(J::kBuild, P::kNone, [](YearPartFacts& f) { f.named = false; }), S::kUndo},
  };
  for (const auto& r : rows) EXPECT_EQ(StandOfRestore(r.facts), r.stand) << r.row;
}

TEST(YearDecisions, Rollover) {
  using S = RolloverStand;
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
       Facts(J::kMove, P::kNone, [](YearPartFacts& f) { f.named = false, f.booksBroughtIn = true; }), S::kBroughtIn},
      {"an earlier version's, nothing of it", Facts(J::kMove, P::kNone, [](YearPartFacts& f) { f.named = false; }),
       S::kCarriedOutThere},
      {"only its working folder built", Facts(J::kBuild, P::kNone, kAsIs), S::kBuilt},
      {"only its working folder built, and there", Facts(J::kBuild, P::kNone, work), S::kBuilt},
      // Only a "Move" is made current by the configuration's last write: an
      // undo under way, or a working folder only built, never is.
      {"undoing, the configuration naming the year current",
       Facts(J::kUndo, P::kNone,
             [](YearPartFacts& f) {
               f.configMakesItCurrent = true;
               f.work = LookAnswer::kFolder;
             }),
       S::kUndo},
      {"built, the configuration naming the year current", Facts(J::kBuild, P::kNone, current), S::kBuilt},
  };
  for (const auto& r : rows) EXPECT_EQ(StandOfRollover(r.facts), r.stand) << r.row;
  for (const S stand : {S::kCommitted, S::kCommitHere, S::kBroughtIn}) EXPECT_TRUE(TookEffect(stand));
  for (const S stand : {S::kUndo, S::kCarriedOutThere, S::kBuilt, S::kNotKnown, S::kGone}) EXPECT_FALSE(TookEffect(stand));
}

// Each look the table decides from (the year's folder, its books, the
// working folder) x each answer, for every state of both operations: only
// "not there" and "there" are decided on; any other answer waits, unless
// the operation is committed already (a restore's commit, which finishes
// and waits in its turn; a rollover the configuration made current).
TEST(YearDecisions, ALookThatIsNeitherThereNorNotThereWaits) {
  const LookAnswer unsure[] = {LookAnswer::kCannotLook, LookAnswer::kNotItsKind};
  LookAnswer YearPartFacts::*const looks[] = {&YearPartFacts::folder, &YearPartFacts::books, &YearPartFacts::work};
  const YearPart parts[] = {P::kNone, P::kOwn, P::kOther, P::kFinished, P::kUndone};
  for (LookAnswer YearPartFacts::*look : looks) {
    for (const LookAnswer answer : unsure) {
      for (const YearPart part : parts) {
        for (const bool named : {true, false}) {
          for (const J state : {J::kBuild, J::kCommit}) {
            YearPartFacts f = Facts(state, part, kAsIs);
            f.named = named;
            f.*look = answer;
            SCOPED_TRACE(std::string("restore at ") + JournalStateWord(state) + ", part " +
                         std::to_string(static_cast<int>(part)));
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
  EXPECT_TRUE(LooksKnown(f));
  EXPECT_EQ(StandOfRollover(f), RolloverStand::kBuilt);
  EXPECT_EQ(StandOfRestore(f), RestoreStand::kUndo);
}

}  // namespace
