// What a fiscal year a rollover has just made and opened holds, in the
// words the rollover ends with: read from the year as it opened, so that
// they say what its books hold, not what the rollover meant to carry.
#pragma once

#include <string>

// The words for the loaded year, made from fiscal year `oldYear` by a
// rollover whose budgets were `budgetMode` (0 kept, 1 made from the old
// year's actual figures, 2 left out); empty when its records cannot be
// read (the failure shown).
std::string NewYearHoldsText(const char* oldYear, int budgetMode);
