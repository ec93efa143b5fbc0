// Helpers shared by the integrity check's passes. Internal to the
// Integrity files.
#pragma once

#include <memory>
#include <string>

#include "store/KeyRows.h"
#include "store/KeyTable.h"
#include "store/Records.h"

class BooksChange;

namespace integrity {

// The caption of the running pass and one step of the progress display.
void SetCaption(const char* caption);
void Advance(int total, int* position);

// A repair notice (a repair made, told under "Information"), and a read or
// write failure naming the system's error.
void Notice(const std::string& text);
void ReadFailure(const char* item);
void WriteFailure(const char* item);

// "The passbook split of transaction "1001" (Popcorn sale) of account
// 101, dated 04/10/26, support account 520": the split of `line` as a
// question about it names it.
std::string SplitLineWords(const TransactionRecord& t, const SupportLineRecord& line);

// "You should verify account %d, transaction "%s", dated %s." with, when
// `supportAccount` is not 0, ", support account %d" before the date.
std::string VerifyText(const TransactionRecord& t, int supportAccount);

// The rows of a split or sub-account table by line key, in row order
// (free rows left out), as the table stands. Made once and kept for the
// check's later passes while the table's keys stay as they were: a repair
// that frees a row has it made anew at the next ask, and an index handed
// out stays as it was made for whoever holds it.
std::shared_ptr<const KeyRows> RowsByKey(const LineKeyTable& t);
// Forgets the indexes kept (the check's start and end).
void ForgetRowsByKey();

// Frees split / sub-account slots on disk and in their tables, each a
// repair of its own in `repairs`; `item` names the failure. True when
// written.
bool FreeSplit(BooksChange& repairs, int row, const char* item);
bool FreeSubAccount(BooksChange& repairs, int row, const char* item);

// Marks a support line whose transaction is gone as deleted, with its
// notice ("Recalc support 2" on failure).
void RemoveDanglingLine(BooksChange& repairs, int row);

}  // namespace integrity
