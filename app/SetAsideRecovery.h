// At the program's start: whatever a year operation stopped part-way left in
// a listed year's folder (its journal there, books a conversion set aside)
// is finished or undone before anything opens the year, whichever program
// folder ran it (store/YearOperation.h).
#pragma once

// Each listed year no other program holds; the treasurer is told what was
// finished, undone or put back. A year that stays refused is told at its
// open.
void RecoverSetAsideYears();
