// A year operation stopped part-way whose year's journal (or whose year's
// folder) cannot be read waits for it: what became of the year's part is
// not known until then. So that it never holds back an operation on
// another year, the program folder's journal of it is kept aside under a
// name of its own, "yearop<V>.<name>.jnl" (its operation's name), and the
// program folder's journal is free for the next operation. The start, and
// each later operation before it begins, puts a kept-aside journal back in
// the program folder's journal once its year's journal can be read, and
// finishes or undoes it from there as any other (app/YearJournal.h).
#pragma once

#include <string>
#include <vector>

#include "app/YearJournal.h"
#include "common/Outcome.h"

struct ParkedYearJournal {
  std::string path;
  YearJournal journal;
  // Failed, saying why, when it cannot be read or is not one this version
  // writes (its name not the one inside it): nothing it names is touched.
  Outcome read;
};

// The journals kept aside in `programFolder`, in the order of their names.
std::vector<ParkedYearJournal> ParkedYearJournals(const char* programFolder);
// "yearop<V>.<id>.jnl" in `programFolder`.
std::string ParkedYearJournalPath(const char* programFolder, const std::string& id);
// Whether `name` is the temporary copy a cut whole write of a journal kept
// aside leaves ("yearop<V>.<name>.jnl.XXXXXX"): a leftover.
bool IsParkedYearJournalTemporary(const std::string& name);

// Keeps the program folder's journal `j` (of an operation with a name)
// aside, with the current year: written whole under its own name and
// flushed, then the program folder's journal removed and flushed. Stopped
// between, both are there and the program folder's counts
// (DropParkedCopyOf). Failed, naming the file, when a step failed.
Outcome ParkYearJournal(const char* programFolder, const YearJournal& j);
// Puts a journal kept aside back as the program folder's journal, which
// must be free, and flushes the folder. Failed when it could not be.
Outcome UnparkYearJournal(const char* programFolder, const ParkedYearJournal& parked);
// Removes the copy kept aside of the program folder's journal `j` (a stop
// came before the journal itself went). Done when there is none.
Outcome DropParkedCopyOf(const char* programFolder, const YearJournal& j);
