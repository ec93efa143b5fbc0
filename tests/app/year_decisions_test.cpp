// The program folder's side of a stopped restore and rollover, row by row:
// what it does for each set of facts its start finds. A change to any row
// of the decision fails here.
#include <gtest/gtest.h>

#include <string>

#include "app/YearDecisions.h"

namespace {

using P = YearPart;

// The facts of a named operation whose year's folder holds its books and
// nothing of it, changed by `edit`.
template <typename Edit>
YearPartFacts Facts(const char* state, YearPart part, Edit edit) {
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
      {"its own journal at \"Commit\"", Facts("Commit", P::kNone, kAsIs), S::kFinish},
      {"the year's journal of it there", Facts("Build", P::kOwn, kAsIs), S::kFinish},
      {"its record: finished there", Facts("Build", P::kFinished, kAsIs), S::kFinish},
      {"its record cannot be read", Facts("Build", P::kUnknown, [](YearPartFacts& f) { f.yearJournalMayBeThere = true; }),
       S::kWait},
      {"committed, its record cannot be read: finished, which waits for it", Facts("Commit", P::kUnknown, kAsIs),
       S::kFinish},
      {"nothing written of the year yet", Facts("Build", P::kNone, [](YearPartFacts& f) { f.workThere = true; }),
       S::kUndo},
      {"before the year's journal, no working folder yet", Facts("Build", P::kNone, kAsIs), S::kUndo},
      {"its year's journal may be written, its working folder there",
       Facts("Build", P::kNone, [](YearPartFacts& f) { f.yearJournalMayBeThere = f.workThere = true; }), S::kUndo},
      {"its year's journal may be written, nothing of it left",
       Facts("Build", P::kNone, [](YearPartFacts& f) { f.yearJournalMayBeThere = true; }), S::kNotKnown},
      {"the same, the year gone",
       Facts("Build", P::kNone,
             [](YearPartFacts& f) {
               f.yearJournalMayBeThere = true;
               f.folderThere = f.booksThere = false;
             }),
       S::kNotKnown},
      {"the same, another operation's journal there",
       Facts("Build", P::kOther, [](YearPartFacts& f) { f.yearJournalMayBeThere = true; }), S::kNotKnown},
      {"an earlier version's journal, its books found there",
       Facts("Build", P::kNone, [](YearPartFacts& f) { f.named = false, f.booksBroughtIn = true; }), S::kFinish},
      {"an earlier version's journal, nothing of it", Facts("Build", P::kNone, [](YearPartFacts& f) { f.named = false; }),
       S::kUndo},
  };
  for (const auto& r : rows) EXPECT_EQ(StandOfRestore(r.facts), r.stand) << r.row;
}

TEST(YearDecisions, Rollover) {
  using S = RolloverStand;
  const auto current = [](YearPartFacts& f) { f.configMakesItCurrent = true; };
  const struct {
    const char* row;
    YearPartFacts facts;
    RolloverStand stand;
  } rows[] = {
      {"undone there, told before its record went", Facts("Undone", P::kNone, current), S::kCarriedOutThere},
      {"the configuration made it current", Facts("Move", P::kUnknown, current), S::kCommitted},
      {"its year's journal cannot be read", Facts("Move", P::kUnknown, kAsIs), S::kNotKnown},
      {"its record cannot be read", Facts("Move", P::kUnknown, [](YearPartFacts& f) { f.workThere = true; }),
       S::kNotKnown},
      {"its year's journal at \"Commit\"", Facts("Move", P::kOwn, [](YearPartFacts& f) { f.ownAtCommit = true; }),
       S::kCommitHere},
      {"its year's journal at \"Move\"", Facts("Move", P::kOwn, kAsIs), S::kUndo},
      {"its working folder there", Facts("Undo", P::kNone, [](YearPartFacts& f) { f.workThere = true; }), S::kUndo},
      {"its record: finished there", Facts("Move", P::kFinished, kAsIs), S::kBroughtIn},
      {"its record: undone there", Facts("Move", P::kUndone, kAsIs), S::kCarriedOutThere},
      {"nothing of it, the books there", Facts("Move", P::kNone, kAsIs), S::kGone},
      {"another operation's journal there", Facts("Move", P::kOther, kAsIs), S::kGone},
      {"the year's folder gone",
       Facts("Move", P::kNone, [](YearPartFacts& f) { f.folderThere = f.booksThere = false; }), S::kGone},
      {"nothing of it, no books there", Facts("Move", P::kNone, [](YearPartFacts& f) { f.booksThere = false; }),
       S::kCarriedOutThere},
      {"an earlier version's, its books found there",
       Facts("Move", P::kNone, [](YearPartFacts& f) { f.named = false, f.booksBroughtIn = true; }), S::kBroughtIn},
      {"an earlier version's, nothing of it", Facts("Move", P::kNone, [](YearPartFacts& f) { f.named = false; }),
       S::kCarriedOutThere},
      {"only its working folder built", Facts("Build", P::kNone, kAsIs), S::kBuilt},
  };
  for (const auto& r : rows) EXPECT_EQ(StandOfRollover(r.facts), r.stand) << r.row;
  for (const S stand : {S::kCommitted, S::kCommitHere, S::kBroughtIn}) EXPECT_TRUE(TookEffect(stand));
  for (const S stand : {S::kUndo, S::kCarriedOutThere, S::kBuilt, S::kNotKnown, S::kGone}) EXPECT_FALSE(TookEffect(stand));
}

}  // namespace
