// The state of an account's balancing: the lines of a fiscal year that
// touch the account (its own transactions and other transactions' support
// lines on it) with their cleared marks, and the figures that the
// reconciliation statement reports. The lines are read and their marks
// written by the store (store/ReconStore.h).
#pragma once

#include "store/ReconState.h"
#include "store/ReconStore.h"

extern ReconContext TheReconContext;
void ResetReconContext();
