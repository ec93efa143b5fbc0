#include "common/LoadedYear.h"

namespace {
bool loaded = true;
YearReopener reopener = nullptr;
}  // namespace

bool YearLoaded() { return loaded; }

void SetYearLoaded(bool value) { loaded = value; }

void SetYearReopener(YearReopener reopen) { reopener = reopen; }

YearReopener GetYearReopener() { return reopener; }

bool ReopenLoadedYear() { return reopener != nullptr && reopener(); }
