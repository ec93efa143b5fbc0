// A posting journal found in a folder it was not made in.
//
// A journal carries the identity of the folder it was made in
// (common/FolderIdentity.h). A copy of a year's folder
// taken while a change's journal was on the disk (a copy put in the
// folder's place, a folder moved to another drive) carries that journal
// too, though the change may have been refused in the folder it was made
// in and told as not made. Such a journal is never finished unasked: the
// open names the change and asks; No keeps the books as they are and sets
// the journal aside under a name of its own in the folder, never replayed
// and never destroyed.
#pragma once

#include <string>
#include <vector>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "store/PostingJournal.h"

// How much of a journal's bytes the record files of a folder hold already.
enum class JournalInBooks { kNone, kPart, kAll };
JournalInBooks HowTheBooksHoldJournal(const OwnedFolder& folder, const std::vector<PostingJournalEntry>& entries);

// The change a journal carries, in words: a transaction as the register
// shows it (its kind, date, number, amount and description), else what the
// files it writes hold ("a change of the accounts and the members").
std::string JournalChangeWords(const std::vector<PostingJournalEntry>& entries);

// What to do with a journal made elsewhere (or whose folder cannot be told,
// `folderNotKnown`): asked of the treasurer, naming the journal at `path`,
// its change, and how much of it the books hold (`held`: never kAll, which
// carries nothing to finish), with the rule for the answer and that No is
// final. True: finish it.
std::string FinishJournalMadeElsewhereQuestion(const std::string& path, const std::string& change, JournalInBooks held,
                                              bool folderNotKnown);
bool AskToFinishJournalMadeElsewhere(const std::string& path, const std::string& change, JournalInBooks held,
                                     bool folderNotKnown);

// Sets the journal `name` of `folder` aside under a name of its own
// ("<name>.declined", then ".declined.2" and on, after the highest taken:
// never over another file), flushed with the folder; `aside` gets the new
// name. Failed (the failed call's errno) when it could not be.
Outcome SetJournalAside(const OwnedFolder& folder, const std::string& name, std::string* aside);
