/*
 * Keeps one tally for the whole process, starting at zero.
 */
#include "common/BoxCount.h"

namespace {
unsigned boxesShown = 0;
}  // namespace

unsigned BoxesShown() { return boxesShown; }

void CountBoxShown() { ++boxesShown; }
