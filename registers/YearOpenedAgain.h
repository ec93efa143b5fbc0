// The way back of a register whose save was refused because the year's
// folder is no longer the one the program opened: a disk taken out and
// mounted again (another device number), a folder replaced. The registers
// are modal, so File > Open cannot be reached while they hold what the
// treasurer typed. Where a folder answers under the year's name again, the
// treasurer is asked whether to open the year again from it, as its books
// are there now, and to save what was typed in them.
#pragma once

// After a save of `what` ("the transaction") was refused: true when the
// year was opened again (the screen then saves again, what was typed
// kept). False, the screen as it was, when the folder held is still the
// one under the year's name, when nothing answers there (the refusal's
// words said how to go on), when the treasurer says No, or when the year
// did not open (told; the program then runs without a year).
bool OfferYearOpenedAgain(const char* what);
