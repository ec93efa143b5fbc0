#include "common/LoadedYear.h"

namespace {
bool loaded = true;
}  // namespace

bool YearLoaded() { return loaded; }

void SetYearLoaded(bool value) { loaded = value; }
