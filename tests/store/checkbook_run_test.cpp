// Whether a year's checkbook of an account runs on from the year before:
// the rule its first check decides by, and the decision as the account's
// record in the year's accounts file keeps it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "store/CheckbookRun.h"
#include "store/Records.h"

namespace {

TEST(CheckbookRun, AYearsFirstCheckGoesOnUnlessItStartsAgain) {
  const std::set<long> before = {1001, 1002, 1004, 1005};  // 1003 torn, never written
  const struct {
    const char* what;
    std::set<long> before;
    long first;
    CheckbookRun run;
  } cases[] = {
      {"the number proposed", before, 1006, CheckbookRun::kRunsOn},
      {"a number further on", before, 1200, CheckbookRun::kRunsOn},
      {"the number Yes gives for one the old book used", before, 1003, CheckbookRun::kRunsOn},
      {"1", before, 1, CheckbookRun::kStartsAgain},
      {"below every check", before, 500, CheckbookRun::kStartsAgain},
      {"the lowest, kept on No", before, 1001, CheckbookRun::kStartsAgain},
      {"one the old book used, kept on No", before, 1004, CheckbookRun::kStartsAgain},
      {"1 where the old book began at 0", {0, 5}, 1, CheckbookRun::kStartsAgain},
      {"no check before", {}, 1, CheckbookRun::kRunsOn},
      {"no check before, a number far on", {}, 4711, CheckbookRun::kRunsOn},
  };
  for (const auto& c : cases) EXPECT_EQ(RunOfFirstCheck(c.first, c.before), c.run) << c.what;
}

// A year no decision was kept for, read from the checks it holds rather
// than from its first: none of them is known to have been its first
// check, so one at or below every number of the books before never
// decides (a stray of a year that ran on). The year starts again only
// where its checks repeat a number of the books before never asked about
// them; else it goes on, also when nothing can decide it: the reading that
// asks about every number those books used. Taken back from a check that
// no longer stands, a year that ran on runs on whatever the books before
// hold (a stray and one kept on No decide nothing); one that started
// again keeps starting again while a check left could have started it as
// its first (its own book, begun again below the old one or over its
// numbers), and else goes on; the others wait while those books cannot be
// read, and a year with no other check waits for its next first check.
TEST(CheckbookRun, AYearReadFromItsChecksKeepsTheDecisionTheyCouldMake) {
  const std::set<long> before = {1001, 1002, 1004, 1005};
  constexpr CheckbookRun kOn = CheckbookRun::kRunsOn, kAgain = CheckbookRun::kStartsAgain,
                         kOpen = CheckbookRun::kNotDecided;
  const struct {
    const char* what;
    std::set<long> before, checks;
    CheckbookRun run;
  } cases[] = {
      {"numbers past the old book", before, {1006, 1007}, kOn},
      {"one alone", before, {1003}, kOn},
      {"one the old book used, above its lowest", before, {1003, 1004}, kAgain},
      {"a stray below every old check", before, {500}, kOn},
      {"a stray beside numbers past the old book", before, {2, 1006}, kOn},
      {"1 among them", before, {1, 1006}, kOn},
      {"the old book's lowest alone", before, {1001}, kOn},
      {"a book begun again at 1 over the old one's numbers", {1, 2, 3, 4, 5}, {1, 2, 3}, kAgain},
      {"no check before", {}, {1, 1001}, kOn},
  };
  for (const auto& c : cases) EXPECT_EQ(RunOfYearsChecks(c.checks, c.before), c.run) << c.what;

  const struct {
    const char* what;
    CheckbookRun kept;
    std::set<long> others;
    bool readable;  // the books before
    CheckbookRun run;
  } takenBack[] = {
      {"ran on: a stray left", kOn, {500}, true, kOn},
      {"ran on: a stray left, the books before not to be read now", kOn, {500}, false, kOn},
      {"ran on: one kept on No left", kOn, {1002}, true, kOn},
      {"ran on: kept on No, past its lowest", kOn, {1004, 1006}, true, kOn},
      {"started again at 1: its own book below the old one", kAgain, {2, 3}, true, kAgain},
      {"started again: its own book at the old one's lowest", kAgain, {1001, 1006}, true, kAgain},
      {"started again: over the old one's numbers", kAgain, {2, 1002}, true, kAgain},
      {"started again: one repeating the old book's, past its lowest", kAgain, {1004, 1006}, true, kAgain},
      {"started again: only numbers past the old book", kAgain, {1006, 1007}, true, kOn},
      {"started again: numbers between the old book's, none of them", kAgain, {1003}, true, kOn},
      {"started again, the books before not to be read now", kAgain, {2, 1002}, false, kOpen},
      {"no other check", kOn, {}, true, kOpen},
      {"no other check, started again", kAgain, {}, true, kOpen},
  };
  for (const auto& c : takenBack)
    EXPECT_EQ(RunTakenBack(c.kept, c.others, c.readable ? &before : nullptr), c.run) << c.what;
  const std::set<long> none;
  EXPECT_EQ(RunTakenBack(kAgain, {2, 3}, &none), kOn) << "started again over books that hold no check";
}

// The year and the answer lie in the record's bytes 64-71, the answer in
// the two low bits of the second word and the id + 1 of the transaction
// whose check decided above them; a record of another year (the copy a
// rollover carries into the next) keeps none for this one, nor does a
// record written before or one holding an answer of no meaning. One kept
// before the check was kept with it reads as decided by no known check.
TEST(CheckbookRun, AnAccountsRecordKeepsTheDecisionForItsOwnYearOnly) {
  AccountRecord kept;
  kept.number = 101;
  KeepCheckbookRun(&kept, 2009, CheckbookRun::kStartsAgain, 64);
  BYTE bytes[3 * kAccountRecordSize] = {};
  Pack(kept, bytes);
  EXPECT_EQ(std::memcmp(bytes + 64, "\xd9\x07\x00\x00\x06\x01\x00\x00", 8), 0);
  EXPECT_EQ(KeptCheckbookRun(kept, 2009), CheckbookRun::kStartsAgain);
  EXPECT_EQ(CheckbookRunDecidedBy(kept, 2009), 64);
  EXPECT_EQ(KeptCheckbookRun(kept, 2010), CheckbookRun::kNotDecided) << "a rollover's copy";
  EXPECT_EQ(CheckbookRunDecidedBy(kept, 2010), -1);
  EXPECT_EQ(KeptCheckbookRun(AccountRecord{}, 2009), CheckbookRun::kNotDecided);
  for (const LONG odd : {3, 7, -2}) {
    AccountRecord record = kept;
    record.checkbookRun = odd;
    EXPECT_EQ(KeptCheckbookRun(record, 2009), CheckbookRun::kNotDecided) << odd;
    EXPECT_EQ(CheckbookRunDecidedBy(record, 2009), -1) << odd;
  }
  AccountRecord before = kept;
  before.checkbookRun = 2;
  EXPECT_EQ(KeptCheckbookRun(before, 2009), CheckbookRun::kStartsAgain) << "kept before its check was";
  EXPECT_EQ(CheckbookRunDecidedBy(before, 2009), -1);

  AccountRecord other = kept, deleted = kept;
  other.number = 1;
  KeepCheckbookRun(&other, 2009, CheckbookRun::kRunsOn, -1);
  deleted.number = 201;
  deleted.status = kStatusDeleted;
  Pack(other, bytes + kAccountRecordSize);
  Pack(deleted, bytes + 2 * kAccountRecordSize);
  EXPECT_EQ(CheckbookRunsInAccountBytes(bytes, sizeof bytes, 2009),
            (std::map<LONG, CheckbookRun>{{101, CheckbookRun::kStartsAgain}, {1, CheckbookRun::kRunsOn}}))
      << "a deleted record keeps none";
  EXPECT_TRUE(CheckbookRunsInAccountBytes(bytes, sizeof bytes, 2010).empty());
}

// A decision waiting on the year's first check keeps that check without an
// answer: no decision for any reader, earlier versions' too, and only for
// its own year; a decided record waits on nothing.
TEST(CheckbookRun, ADecisionWaitingOnItsFirstCheckKeepsTheCheckWithoutAnAnswer) {
  AccountRecord waiting;
  waiting.number = 101;
  KeepCheckbookRunWaiting(&waiting, 2009, 64);
  BYTE bytes[2 * kAccountRecordSize] = {};
  Pack(waiting, bytes);
  EXPECT_EQ(std::memcmp(bytes + 64, "\xd9\x07\x00\x00\x04\x01\x00\x00", 8), 0);
  EXPECT_EQ(CheckbookRunWaitsOn(waiting, 2009), 64);
  EXPECT_EQ(KeptCheckbookRun(waiting, 2009), CheckbookRun::kNotDecided);
  EXPECT_EQ(CheckbookRunDecidedBy(waiting, 2009), -1);
  EXPECT_EQ(CheckbookRunWaitsOn(waiting, 2010), -1) << "a rollover's copy";
  AccountRecord decided = waiting;
  decided.number = 1;
  KeepCheckbookRun(&decided, 2009, CheckbookRun::kStartsAgain, 64);
  EXPECT_EQ(CheckbookRunWaitsOn(decided, 2009), -1);
  EXPECT_EQ(CheckbookRunWaitsOn(AccountRecord{}, 0), -1) << "a record written before";
  Pack(decided, bytes + kAccountRecordSize);
  EXPECT_EQ(CheckbookWaitsInAccountBytes(bytes, sizeof bytes, 2009), (std::map<LONG, LONG>{{101, 64}}));
  EXPECT_EQ(CheckbookRunsInAccountBytes(bytes, sizeof bytes, 2009),
            (std::map<LONG, CheckbookRun>{{1, CheckbookRun::kStartsAgain}}));
}

}  // namespace
