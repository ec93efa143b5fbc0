// The way out of a year operation's journal the start cannot use: one that
// cannot be read (cut short, garbled, empty, of an unknown operation) or
// that names what its operation could not have made. Nothing tells what
// that operation had done, so nothing is finished or undone from it; and
// while it lies in the program folder no other year operation runs
// (app/YearJournal.h). The treasurer is offered to go on: every listed
// year is marked for the data integrity check at its next open (the
// current year's is then run at once), the journal is kept aside under
// another name, and the year operations are allowed again, with the word
// to make a backup once the years are checked. The year folders' own
// journals are not touched: whoever opens a year finishes or undoes what
// its journal there records (store/YearOperation.h), so a year the stopped
// operation left half-moved is made whole at its open.
#pragma once

#include <string>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"

// Asks, and on Yes does the above and says what was done; `why` is the
// reason the journal cannot be used. On No, or when a step fails (said),
// the journal stays and the question comes again at the next start.
void OfferWayOutOfUnusableJournal(const std::string& why);
// Whether a journal kept aside that way lies in the program folder: kFile,
// one does; kNotThere, none; else the program folder's listing could not
// tell. What it may name (a working folder holding the only copy of files
// its operation replaced) is never taken for a leftover unless none does.
Look HoldsKeptAsideYearJournal(const char* programFolder);

// The same way out for a journal kept aside to wait for its year
// (app/ParkedYearJournals.h) that cannot be used, `journal` its path: on
// Yes, every listed year marked for the check and the journal set aside
// for good as "<journal>.unreadable"; what its operation's name still
// names stays out of the start's tidy (only that: it holds back nothing
// else).
void OfferWayOutOfUnusableParkedJournal(const std::string& journal, const std::string& why);
// A restore or a deletion of the year such a journal still gives takes its
// place: it is set aside as above, without asking (the year is replaced or
// removed whole). Failed, naming it, when the rename failed.
Outcome SetParkedJournalAside(const std::string& journal);
