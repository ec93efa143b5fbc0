// What a fiscal year a rollover has just made and opened holds, in the
// words the rollover ends with: read from the year as it opened, so that
// they say what its books hold, not what the rollover meant to carry; and
// what became of the reserves the old year held for members the new one
// no longer counts.
#pragma once

#include <string>
#include <vector>

struct FreedReserve;

// The words for the loaded year, made from fiscal year `oldYear` by a
// rollover whose budgets were `budgetMode` (0 kept, 1 made from the old
// year's actual figures, 2 left out), with the reserves it holds for no
// member in the new year (`freed`, when given, app/Rollover.h); empty when
// its records cannot be read (the failure shown).
std::string NewYearHoldsText(const char* oldYear, int budgetMode, const std::vector<FreedReserve>* freed = nullptr);
