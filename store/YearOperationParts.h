// Internal to the year operation's files (store/YearOperation*.cpp): the
// part of each concern that beginning an operation, carrying it out and the
// half-done look at a year's folder call (each defined, with what it does,
// in the file named beside it).
#pragma once

#include <string>

#include "store/SetAsideBooks.h"
#include "store/YearOperationWork.h"

class HeldYearFolder;

namespace yearoperation {

// The year's journal and the record of an outcome (YearOperationJournal.cpp).
Outcome WriteJournal(const YearFolder& year, const YearOperation& op);
Outcome ReadJournal(const YearFolder& year, YearOperation* op, JournalFound* found);
Outcome KeepOutcome(const YearFolder& year, const YearOperation& op);
Outcome RemoveJournalTemporaries(const YearFolder& year);

// Carrying out from the journal's state (YearOperation.cpp).
Outcome CarryOut(const HeldYearFolder& held, const YearOperation& op);

// A restore (YearOperationRestore.cpp).
Outcome FinishRestore(const YearFolder& year, const YearOperation& op, const WorkFolder& work);

// A rollover's move and its undo (YearOperationRollover.cpp).
Outcome MoveRolloverIn(const YearFolder& year, const YearOperation& op, const WorkFolder& work);
Outcome UndoRollover(const YearFolder& year, const YearOperation& moved, const WorkFolder& work);

// A deletion (YearOperationDeletion.cpp).
Outcome FinishDeletion(const YearFolder& year, const YearOperation& op);

// Conversions and earlier versions' marks (YearOperationEarlier.cpp).
Outcome SettleConversion(const YearFolder& year, const YearOperation& op);
Outcome DropStoppedRunMark(const YearFolder& year);
Outcome SettleEarlierMark(const YearFolder& year, SetAsideRecovery* what, std::string* dropped, bool settle = true);
Outcome SettleWithoutJournal(const YearFolder& year, std::string* told);

}  // namespace yearoperation
