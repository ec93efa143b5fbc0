/*
 * Computes the new year's first day and the opening dues, shared by the rollover's steps and the
 * count of what replacing a year loses.
 */
#include "app/RolloverRules.h"

#include <cstdio>

#include "app/Rollover.h"

std::string NewYearStart(const char* firstMonth, int year) {
  char start[40];
  // "Jul" of 2026 gives 20260701; an unknown month, index -1, gives month 00.
  std::snprintf(start, sizeof start, "%4.4d%2.2d01", year, MonthAbbrIndex(firstMonth) + 1);
  return std::string(start).substr(0, 8);
}

bool RollParticipant(ParticipantRecord& p, int row, int scheduleRow, LONG account, const char* newStart,
                     bool* carried) {
  LONG owed = 0, paid = 0;
  if (!DuesCarried(p, row, scheduleRow, account, newStart, &owed, &paid, carried)) return false;
  // Still a success: callers store p only when carried is set.
  if (!*carried) return true;
  p.initialOwed = owed;
  p.initialPaid = paid;
  return true;
}
