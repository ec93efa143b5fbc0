// A year operation stopped part-way whose year's journal (or whose year's
// folder) cannot be read waits for it: what became of the year's part is
// not known until then. So that it never holds back an operation on
// another year, the program folder's journal of it is kept aside under a
// name of its own, "yearop<V>.<name>.jnl" (its operation's name), and the
// program folder's journal is free for the next operation. The start, and
// each later operation before it begins, puts a kept-aside journal back in
// the program folder's journal once its year's journal can be read, and
// finishes or undoes it from there as any other (app/YearJournal.h).
// Every operation on its year (a restore, a deletion, a rollover into it)
// takes its place first; and its settling never changes the list's entry
// for its year made since it was kept aside, nor hides the books there:
// the year stays where the list has it, and the words say where the
// journal's operation left its own. One that cannot be read or is not
// understood is never acted on: the start offers it the way out of a
// journal that cannot be used (app/UnusableJournal.h).
#pragma once

#include <string>
#include <vector>

#include "app/YearDecisions.h"
#include "app/YearJournal.h"
#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "store/OperationRecord.h"

struct ParkedYearJournal {
  std::string path;
  // Read whole and understood: the journal. Otherwise only its operation's
  // name, as its file's name carries it (what it may still name is then
  // kept by the start's tidy), and, when a line of it still gives one, its
  // year: a restore or a deletion of that year takes its place.
  YearJournal journal;
  // kRead, or kUnreadable (its open or read failed, a link, a folder) or
  // kNotUnderstood (cut, garbage, another operation's name in it): only a
  // journal read is acted on; nothing the others name is touched.
  RecordRead answer = RecordRead::kNone;
  // Failed, saying why, unless it was read.
  Outcome read;
};

// The journals kept aside in `programFolder`, in the order they were kept
// aside, then by name (one gone between the listing and its read is left
// out). `listed`, when given, gets the answer of the program folder's
// listing: only kFolder says that these are all of them (a listing that
// failed gives none, which is never taken for "none kept aside").
std::vector<ParkedYearJournal> ParkedYearJournals(const OwnedFolder& program, Look* listed = nullptr);
std::vector<ParkedYearJournal> ParkedYearJournals(const char* programFolder, Look* listed = nullptr);
// The operations' names of the journals kept aside that could not be used
// and were set aside for good by the treasurer ("<kept aside>.unreadable"):
// what those operations may have left stays out of the start's tidy.
// `listed` as above.
std::vector<std::string> SetAsideParkedJournalIds(const char* programFolder, Look* listed = nullptr);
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
// Through the program folder the operation holds (`program`).
Outcome ParkYearJournal(const OwnedFolder& program, const YearJournal& j);
// Puts a journal kept aside back as the program folder's journal, which
// must be free, and flushes the folder. Failed when it could not be.
Outcome UnparkYearJournal(const char* programFolder, const ParkedYearJournal& parked);
// Removes the copy kept aside of the program folder's journal `j` (a stop
// came before the journal itself went). Done when there is none.
Outcome DropParkedCopyOf(const char* programFolder, const YearJournal& j);
// Writes into the journal kept aside that an operation on its year began
// since (a restore, a rollover into it, its deletion), before that one
// changes anything: its settling then leaves the year's entry and the
// current year as the treasurer left them. Failed, naming the file.
Outcome MarkOvertaken(const ParkedYearJournal& parked);
// The list's entry for `year`: its folder ("" when it is not listed).
std::string ListedFolder(const std::string& year);
// What the list and the current year say now against what they said when
// the journal was first kept aside, for the decision table
// (app/YearDecisions.h); of a journal never kept aside, only the entry.
KeptAsideFacts KeptAsideFactsOf(const YearJournal& j);
// Whether the list's entry for the kept-aside journal's year was made
// since it was kept aside: an operation on the year began since (whatever
// the entry says now), or the entry is elsewhere than the journal's folder
// (or the year left out of the list) and not the one of its time: a newer
// decision on the year, whose books the journal's settling never hides. `where` (when given) gets the entry
// ("" when the year is listed nowhere now). False for any other journal.
bool ListedElsewhereSince(const YearJournal& j, std::string* where = nullptr);
// The words that say where the year's books lie then: those of the list's
// entry stay listed, those the journal's operation left in its folder stay
// there. Empty when ListedElsewhereSince is false.
std::string ListedElsewhereText(const YearJournal& j);
