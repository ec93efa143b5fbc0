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

// Before a save of `what` is tried: where a folder answers under the
// year's name that is not the one the year was opened from (a disk pulled
// and plugged back), the save could only be refused, so the screen asks
// at once, that question being the save's one box. kNotAsked: the folder
// held is still under the name, or nothing answers there (the save then
// runs, and a refusal tells its own words); kKeptHere: No, what was typed
// kept unsaved; kOpenedAgain: the year was opened again, the screen then
// saves in the books now open; kNotOpened: the year did not open (told;
// the program runs without a year).
enum class AskedBeforeSave { kNotAsked, kKeptHere, kOpenedAgain, kNotOpened };
AskedBeforeSave OfferYearOpenedAgainBeforeSave(const char* what);

// Held for the whole of a screen's save that may open the year again:
// what that open held back (the warning that others may use the year's
// folder, common/FolderTrust.h) is told as the save ends, after the save's
// own box, never in the middle of it.
class SaveThatMayOpenTheYearAgain {
 public:
  SaveThatMayOpenTheYearAgain() = default;
  ~SaveThatMayOpenTheYearAgain();
  SaveThatMayOpenTheYearAgain(const SaveThatMayOpenTheYearAgain&) = delete;
  SaveThatMayOpenTheYearAgain& operator=(const SaveThatMayOpenTheYearAgain&) = delete;
};
