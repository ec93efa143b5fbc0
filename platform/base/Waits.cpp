/*
 * Keeps one count for the whole program, starting at zero.
 */
#include "platform/base/Waits.h"

namespace {
unsigned long long waits = 0;
}  // namespace

void NoteWait() { ++waits; }

unsigned long long WaitsSoFar() { return waits; }
