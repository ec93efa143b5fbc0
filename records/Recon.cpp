/*
 * Keeps one shared reconciliation state and resets it to defaults.
 */
#include "records/Recon.h"

ReconContext TheReconContext;

void ResetReconContext() { TheReconContext = ReconContext{}; }
