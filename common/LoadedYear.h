// Whether the program has a fiscal year's books loaded. A start whose
// current year cannot be opened (its folder gone, a disk not mounted, a
// year an operation left half-done) runs its main window without one, so
// that the treasurer can restore the year or open another; the commands
// that work on a year's books are disabled meanwhile.
#pragma once

// True unless the program runs without a year: the start that could open
// none sets it false, the open of a year from there true again.
bool YearLoaded();
void SetYearLoaded(bool loaded);
