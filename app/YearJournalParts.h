// Helpers the program folder's journal (app/YearJournal.cpp), its finishing
// and undoing steps (app/YearOperationSteps.cpp) and the start's recovery
// (app/YearRecovery.cpp) share. Internal to those files.
#pragma once

#include <string>

#include "app/YearJournal.h"
#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "store/YearOperation.h"

namespace yearjournal {


// The journal's lines, as it is written: "Id = <name>" first, "End = 1"
// last.
std::string YearJournalText(const YearJournal& j);
// The last part of `path`, after its last slash.
std::string BaseName(const std::string& path);
// The tag of this program folder in its working folders' names.
std::string OwnerTag();
// Whether `work` is a rollover's working folder (".rollover-*").
bool IsRolloverWorkFolder(const std::string& work);
// Whether the journal names only what its operation could have made.
Outcome ActsOnOwnFiles(const YearJournal& j);
// The operation, for a message: "rollover into fiscal year 2026".
std::string OperationWords(const YearJournal& j);
// The kind the year's own journal gives the operation; false for a backup,
// which has no part in a year's folder.
bool YearKindOf(JournalOperation operation, YearOperationKind* kind);
// The year's part of the journal, at `state`, for the year's own journal.
YearOperation YearPartOf(const YearJournal& j, YearOperationState state);
// The journal's year, two digits ("26").
std::string YY(const YearJournal& j);
// A look the operation decides from that is neither "not there" nor
// "there": nothing of the year is done, and the words say what waits for
// what (`path`: what was looked at).
Outcome LookWaits(const std::string& path, const Look& look);

// A committed restore's program files, each "<file>.part~" put in place
// through the program folder held (`program`).
Outcome PlaceProgramFiles(const YearJournal& j, const OwnedFolder& program);
// An uncommitted restore's copies of the program files, removed.
Outcome DropProgramFileCopies(const YearJournal& j, const OwnedFolder& program);
// The restored year listed in the configuration where its books lie (its
// folder held as `year`).
Outcome ListRestoredYear(const YearJournal& j, const HeldYearFolder& year);
// The start's tidy, once every operation is settled or waits
// (app/StartTidy.cpp): what stopped operations and whole-file writes left
// in the program folder and in each listed year's folder, but what a
// journal still there names; what could not be tidied is told.
void TidyLeftovers();

}  // namespace yearjournal
