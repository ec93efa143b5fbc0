// The change a posting journal carries, in words: what the year's open
// names when it finishes a change that was not finished when it was made,
// so that the treasurer knows what to look at.
#pragma once

#include <string>
#include <vector>

#include "store/PostingJournal.h"

// A transaction as the register shows it (its kind, date, number, amount
// and description), else what the files it writes hold ("a change of the
// accounts and the members").
std::string JournalChangeWords(const std::vector<PostingJournalEntry>& entries);
