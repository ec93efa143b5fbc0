// Opening a fiscal year: the steps every reader or writer of a year's books
// takes before it reads them, and the hooks of the open.
#pragma once

#include <functional>
#include <vector>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"

class YearFolder;
class YearFolderHold;

// The first steps whoever reads or writes a year's books takes, the open
// and balancing's look at the previous year alike: the year's folder locked
// for this program, then looked at under the lock for a year operation left
// half-done there. With `beside` null the open year's lock moves onto the
// folder (and back to the folder held before when the year is refused);
// else `beside` takes it beside the open year's, which stays. Failed, shown
// to no one, with the words that refuse the year.
Outcome AdmitYearBooks(const char* folder, const char* yy, YearFolderHold* beside);

// The refusal of a year (its folder opened as `year`) whose record files
// are links or second names of other files, naming all of them; done when
// none is. Balancing's look at the previous year asks it of the folder it
// holds.
Outcome LinkedRecordFilesRefusal(const YearFolder& year);

// The step after those, with the year's file names built: a change of the
// books a stop cut short is finished or undone from the year's journals, and
// the user told so. Failed, with words saying it could not be, when a
// journal could not be applied: it then waits, and the year's record writes
// are refused until it is applied. A journal is never applied through a
// record file that is a link: the year is then refused (`linked` set, when
// given), with words naming every such file, before anything is written.
// The folder is the one the open holds (store/YearFolder.h): every journal
// and record file is read and written relative to it.
// `listed`, when given, is the folder's listing the open just made, which
// tells whether a journal is there without a look at each name. A change a
// journal finished is named in the words (store/JournalChangeWords.h).
Outcome FinishStoppedChange(const OwnedFolder& folder, const char* yy, bool* linked = nullptr,
                            const std::vector<OwnedFolder::Entry>* listed = nullptr);

// Why the last open of a year (OpenDatabase) refused it: what decides the
// words that say what brings the year back. A restore is offered only for
// books that are gone or damaged, never over whole books.
enum class YearRefusal {
  kNone,        // it opened (or no open was refused)
  kInUse,       // another copy of the program has its folder: that copy closes it first
  kOtherUsers,  // its files belong to another user: handed over, they open
  kFolder,      // its folder is not there, is reached through a link, or cannot be read
  kBooks,       // its books are damaged, linked or half-changed: a restore brings them back
  kDeclined,    // the treasurer declined what its open asked: File > Open asks again
};
YearRefusal LastYearRefusal();

// Called at the end of every open of a fiscal year, successful or not (the
// report date memory resets itself through it).
void SetFiscalYearOpenedHook(std::function<void()> hook);
const std::function<void()>& GetFiscalYearOpenedHook();
