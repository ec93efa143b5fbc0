// The data integrity check of the loaded fiscal year: validation passes
// that remove records referring to nothing and re-attach what can be
// re-attached, recalculation of every stored balance from the postings, and
// the rebuild of every sorted index. Each repair is announced through the
// message display (which also writes it to the trace file); each balance
// the recalculation would change is put to the user as a question.
#pragma once

#include <string>

#include "common/Outcome.h"
#include "store/RecordWrites.h"

// With `ask` first asks whether to run at all (No the default). Returns 0
// when a recalculation failed or was cancelled, else 1 (also when the user
// declined the check).
int CheckDataIntegrity(int ask);

// The passes: each takes the change its repairs of one record are made in
// (each record written and flushed at once, a change of its own; the first
// that fails ends them, told once), the progress total and the progress
// position, which it advances by one per row it visits.
void ValidateTransactions(RecordWritesNow& repairs, int total, int* position);
void ValidatePassbooks(RecordWritesNow& repairs, int total, int* position);
void ValidatePassbookSplits(RecordWritesNow& repairs, int total, int* position);
void ValidatePassbooks2(RecordWritesNow& repairs, int total, int* position);
void ValidatePassbookSplits2(RecordWritesNow& repairs, int total, int* position);
void ValidateSupportLines(RecordWritesNow& repairs, int total, int* position);
void ValidateInitialReserves(RecordWritesNow& repairs, int total, int* position);
void ValidateSchedules(RecordWritesNow& repairs, int total, int* position);

// The recalculations return 1 on success, 0 after a failure or a cancel.
int RecalcEquipmentBalances(RecordWritesNow& repairs, int total, int* position);
int RecalcAccountBalances(RecordWritesNow& repairs, int total, int* position);
int RecalcMemberBalances(RecordWritesNow& repairs, int total, int* position);
int RecalcFriendContributions(RecordWritesNow& repairs, int total, int* position);
// Rebuilds every sorted index and the next free account numbers.
void RebuildIndexes(int total, int* position);

// The progress total the check starts with.
int IntegrityProgressTotal();

// A year whose books may hold half a change (a journal its open could not
// apply) is marked in its data folder (and, for the rest of the run, in
// memory: the folder may not take the mark); its next open runs the check
// (without asking) and takes the mark away once the check went through.
// Failed (the words and errno of what failed, or the change's refusal)
// when the mark is not on the disk: words that say the check runs at the
// next open follow this.
[[nodiscard]] Outcome MarkYearForIntegrityCheck();
int YearMarkedForIntegrityCheck();
// Leaves the mark in `folder` (not the loaded year's), flushed with its
// name: the next open of the year there runs the check. False (errno set)
// when it could not be made or flushed.
bool MarkFolderForIntegrityCheck(const std::string& folder);
// The mark for a folder that could not take it (not there now, read-only):
// kept in memory for the rest of the run, so that an open of the year
// there runs the check.
void KeepIntegrityMarkInMemory(const std::string& folder);
// Runs the check when the loaded year is marked. Returns 0 when a marked
// year's check failed (the mark stays), else 1.
int RunPendingIntegrityCheck();
// The mark's name in a year's folder ("integrity.chk").
std::string IntegrityMarkName();
// The books of `folder` were replaced or removed: a mark this run keeps in
// memory for it goes (the one on the disk goes with the year's files).
void ForgetIntegrityMark(const char* folder);
