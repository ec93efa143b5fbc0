// What the rollover makes of each record of the loaded year when it builds
// the next year out of a copy of its files: the treasurer's choices, and
// the rules of the records (store/CarriedFigures.h, where the later year's
// notice reads them too), which the rollover's steps
// (app/RolloverSteps.cpp) write and which the question before a year is
// replaced (app/RolloverLosses.h) reads to tell what the replaced year
// holds that the rollover would not make again.
#pragma once

#include <string>
#include <vector>

#include "store/CarriedFigures.h"
#include "store/MemberStore.h"
#include "store/Records.h"

// The treasurer's choices for a rollover, as DoRollover takes them.
struct RolloverOptions {
  const char* firstMonth;  // "Jan" to "Dec" (any case)
  int firstMonthYear;
  int keepAll;      // keep the accounts whose balance is zero
  int budgetMode;   // 0 keep the old budgets, 1 made from the actual figures, 2 none
  int friendYears;  // 0 drops no friend, else the years without a gift that drop one
  const char* yearText;  // the new year, four digits
};

// The new year's first day (yyyymmdd) for its first month `firstMonth` of
// `year`.
std::string NewYearStart(const char* firstMonth, int year);

// The participant `p` at `row` of the participants' file, of the live
// schedule at `scheduleRow` on `account`, as the new year holds it: what
// the member still owes and has paid at `newStart` by the loaded year's
// schedule and postings (DuesCarried). `carried` false when it is no
// participation the rollover carries (the record stays as it is). False
// after a failure (shown).
bool RollParticipant(ParticipantRecord& p, int row, int scheduleRow, LONG account, const char* newStart,
                     bool* carried);
