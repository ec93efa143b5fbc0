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

// Opens the loaded year again from the folder it is listed with, as that
// folder is now: a disk taken out and mounted again is another folder to
// the system, which the books held can no longer reach. The screens that
// hold what the treasurer typed while the program is theirs (the modal
// registers, where File > Open cannot be reached) ask it. The program's
// opener (app/, installed by the wiring) says why when the year does not
// open. False then, and without an opener.
using YearReopener = bool (*)();
void SetYearReopener(YearReopener reopen);
YearReopener GetYearReopener();
bool ReopenLoadedYear();
// True while ReopenLoadedYear runs: the year closes and opens again inside
// one answer of a screen's save, whose question said what happened. What
// the close and the open would tell of the folder on their own is not told
// in the middle of it: the journal left on a disk that went (the open that
// follows reads it, and names only a change the books' files lack,
// store/PostingJournal.h), the warning that others may use the folder
// (held back until the save ends, common/FolderTrust.h).
bool YearReopensForAScreen();
