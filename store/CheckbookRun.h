// Whether a year's checkbook of an account runs on from the year before
// (its numbers go on from that year's, and no number of either is proposed
// again in the other) or starts again (each year keeps its own numbers).
//
// It is decided when the year's first check of the account is saved, and
// kept in the account's record in the year's accounts file: the year it
// was decided for, the answer and the check it was made from, in the
// eight bytes after the member-reserves flag, which every store carries
// through unchanged and which every record written before, and the
// previous version's books, hold as zero (not decided). The year kept
// beside the answer makes the copy of the record a rollover carries into
// the next year read as not decided there. The record goes wherever the
// year's books go (a backup, a restore, a copied folder), and its write is
// part of the store operation that saves the check.
//
// The decision rests on the check it was made from, and is kept only
// while that check stands as it decided: what is entered beside it (a
// number kept on No, a number Yes gives, a stray number below every one
// the books before used, a check entered in another year opened again,
// the check voided) leaves it as it is. That check deleted, renumbered or
// moved to another account, the decision is taken back in the store
// operation that does it, and made again from the account's other checks
// of the year (RunTakenBack), kept as made from the lowest of them. With
// no other check left the year is undecided again, and its next first
// check decides. A decision kept before the check was kept with it cannot
// tell its check, and stands.
//
// Only a year's first check decides it: the checks entered beside a
// decision were never a first check. In a year that ran on, one the books
// before used was asked about and kept on No, and one below every number
// they used is a stray: neither decides anything, and the year runs on
// while it holds any check. In a year that started again, every check is
// of its own book, never asked about the books before: it keeps starting
// again while one of them could have started it as its first (1, one at
// or below every number the books before used, or one that repeats
// theirs), and else runs on, which asks about every number those books
// used and passes over them.
//
// A year's first check saved while the books before it cannot be read
// decides all the same, as the rule would with them: the decision waits on
// that check, kept in the record as its check without an answer, and is the
// rule of the first check on it (RunOfFirstCheck) once those books can be
// read, kept so at the year's next save of a check of the account. A check
// entered beside it while they cannot be read decides nothing, as beside a
// decision. Taken back while they cannot be read (its check deleted,
// renumbered or moved), a decision made again from the year's other checks
// would need them unless the year ran on: such a change is refused, told,
// until they can be read.
//
// A year whose checks were entered before any was decided so (by the
// previous version, or by one that left the decision undecided while the
// year before could not be read) is read from its checks
// (RunOfYearsChecks), until a check saved in it keeps the decision.
#pragma once

#include <cstddef>
#include <map>
#include <set>

#include "platform/base/types.h"
#include "store/Records.h"

class BooksChange;

enum class CheckbookRun { kNotDecided, kRunsOn, kStartsAgain };

// The rule: a year whose first check of the account is numbered `first`
// runs on from the books before it, whose checks (of the years they run on
// through) used the numbers `before`, unless it starts again: at 1, at or
// below every number those books used, or at a number they used (asked
// about, and kept on No). Books without a check leave nothing to start
// again from: the year runs on.
CheckbookRun RunOfFirstCheck(long first, const std::set<long>& before);
// The rule for a year no decision was kept for, read from its checks
// `checks` (not empty) rather than from its first: none of them is known
// to have been its first check, and a year that ran on may hold a stray
// below every number of `before` or one of their numbers kept on No. It
// starts again only where one of them above the lowest of `before`
// repeats a number of `before`, never asked about them (a book of its
// own); else it runs on, also when none of them can decide: the reading
// that asks about every number the books before used.
CheckbookRun RunOfYearsChecks(const std::set<long>& checks, const std::set<long>& before);
// The decision `kept` of a year, made from a check that no longer stands
// as it decided, made again from the year's other checks `others`, against
// the numbers `before` of the books before it (null: they cannot be read
// now). A year that ran on runs on whatever else they hold; one that
// started again starts again while one of `others` would start it again
// as its first check (RunOfFirstCheck), else runs on. kNotDecided with no
// other check (the next first check decides), and while the books before
// cannot be read and the year did not run on.
CheckbookRun RunTakenBack(CheckbookRun kept, const std::set<long>& others, const std::set<long>* before);

// The decision `record`, of the accounts file of the year `year`, keeps.
CheckbookRun KeptCheckbookRun(const AccountRecord& record, int year);
// The transaction whose check the decision `record` keeps for the year
// `year` was made from; -1 when it keeps none, or was kept before the
// check was kept with it.
LONG CheckbookRunDecidedBy(const AccountRecord& record, int year);
// Keeps `run` (decided) in `record` for the year `year`, made from the
// check of transaction `decidedBy` (-1: not known).
void KeepCheckbookRun(AccountRecord* record, int year, CheckbookRun run, LONG decidedBy);
// The transaction whose check, the year's first, the decision of the year
// `year` in `record` waits on (the books before could not be read when it
// was saved); -1 when it waits on none. Such a record keeps no decision
// (KeptCheckbookRun: kNotDecided).
LONG CheckbookRunWaitsOn(const AccountRecord& record, int year);
// Keeps in `record` that the decision of the year `year` waits on the check
// of transaction `first` (0 to the highest transaction id).
void KeepCheckbookRunWaiting(AccountRecord* record, int year, LONG first);

// The decision the loaded year's record of `account` keeps; kNotDecided
// when it keeps none or cannot be read.
CheckbookRun LoadedCheckbookRun(LONG account);
// The transaction the loaded year's decision for `account` was made from;
// -1 when none is known.
LONG LoadedCheckbookRunDecidedBy(LONG account);
// The transaction whose check the loaded year's decision for `account`
// waits on; -1 when it waits on none.
LONG LoadedCheckbookRunWaitsOn(LONG account);

// The decision of each account whose record in `bytes`, the records of the
// accounts file of the year `year` (a last record cut short is left out),
// keeps one.
std::map<LONG, CheckbookRun> CheckbookRunsInAccountBytes(const BYTE* bytes, std::size_t size, int year);
// The transaction each account's decision waits on, of the records in
// `bytes` as above.
std::map<LONG, LONG> CheckbookWaitsInAccountBytes(const BYTE* bytes, std::size_t size, int year);

// Saving the check `t` into the loaded year, inside the store operation
// that saves it: when the year's checkbook of its account is not decided
// yet, decides it by the rule (from the first check it waits on,
// RunOfFirstCheck; else from the year's other checks when it holds any,
// RunOfYearsChecks; else from `t` itself, its first, RunOfFirstCheck) and
// keeps it in the account's record, made from that first check or the
// lowest of the others. While the books before cannot be read now, `t` as
// the year's first check is kept for the decision to wait on, and a
// decision waiting, or a year of checks entered before any decided it,
// waits on. Written in that store operation's change `change`. 1, or 0
// after a failure (shown).
[[nodiscard]] int DecideCheckbookRun(BooksChange& change, const TransactionRecord& t);

// Saving `now` over the stored transaction `was` (null: deleting it),
// inside the store operation that does it and before anything of it is
// written: when `was` is the check the loaded year's decision for its
// account was made from or waits on, and `now` deletes it, renumbers it or
// moves it to another account, the decision is taken back and made again
// from the account's other checks of the year (RunTakenBack, a waiting one
// first made as its check decides); with none, the year is left undecided
// (for DecideCheckbookRun to decide from the check as saved, or from the
// next first check). While the books before cannot be read now, a year
// that did not run on and holds other checks cannot be decided again: the
// change is refused, told, nothing written. Written in `change`. 1, or 0
// after a failure or the refusal (shown).
[[nodiscard]] int TakeBackCheckbookRun(BooksChange& change, const TransactionRecord& was, const TransactionRecord* now);
