#pragma once
// What the carrying out of a year operation (store/YearOperation.cpp) takes
// from the journal's table of operations (store/YearOperationText.cpp); the
// texts themselves are declared in store/YearOperation.h.
#include <string>

#include "store/YearOperation.h"

// The operation, for the words that tell of it: "a restore of fiscal year
// 2026", "a conversion of fiscal year 2008 over its books".
std::string YearOperationWords(const YearOperation& op);
// Whether the operation works in a working folder of its own inside the
// year's (a restore, a rollover).
bool YearOperationWorksAside(YearOperationKind kind);
// Whether carrying the journal out finishes its operation (else undoes it).
bool YearOperationFinishes(const YearOperation& op);
// The record of an outcome's whole text, the one this version writes and
// reads.
std::string YearOperationOutcomeText(const std::string& id, YearOperationKind kind, const std::string& year,
                                     bool finished);
