/*
 * Process-wide state: whether a year is loaded, and the opener that reopening runs.
 */
#include "common/LoadedYear.h"

namespace {
bool loaded = true;
YearReopener reopener = nullptr;
bool reopening = false;
}  // namespace

bool YearLoaded() { return loaded; }

void SetYearLoaded(bool value) { loaded = value; }

void SetYearReopener(YearReopener reopen) { reopener = reopen; }

YearReopener GetYearReopener() { return reopener; }

bool ReopenLoadedYear() {
  if (reopener == nullptr) return false;
  // Restoring the earlier value, not false, keeps the flag true for an outer reopen still running.
  const bool before = reopening;
  reopening = true;
  const bool opened = reopener();
  reopening = before;
  return opened;
}

bool YearReopensForAScreen() { return reopening; }
