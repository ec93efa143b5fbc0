// The fiscal-year rollover: builds the next fiscal year out of the loaded
// one and loads it.
//
// The new year is built in a private working folder inside its data folder,
// out of copies of the loaded year's files; only when every step has
// succeeded are the files moved into the data folder, the year recorded in
// the configuration and opened. Whatever fails, the loaded year's own files
// are never written, and the old year is loaded and current again. A year
// already in the folder (rolled over onto) is replaced whole or not at all:
// its files are kept aside in the working folder until the configuration
// names the new year. A journal in the program folder lets the next start
// finish or undo a rollover that was stopped part-way.
#pragma once

class OwnedFolder;
class YearFolder;

#include <string>
#include <vector>

#include "app/RolloverAgreement.h"
#include "common/Dates.h"
#include "store/Records.h"

// A reserve the old year closed with for a member the new year holds
// none for (one who left, or one deleted whose reserve the books kept, as
// the previous version's books may): held for no member from the new year
// on. What of it the account still holds beyond what it opens with for
// its members stays there, the unit's own; an account that closed with
// less than its members' reserves added up to holds less of it, or none.
struct FreedReserve {
  LONG account;
  std::string member;  // "Last, First", or the subunit's name
  long long amount;
  long long stays = 0;            // what of `amount` stays in the account, the unit's own
  long long closing = 0;          // what the account closed the old year with
  long long heldForMembers = 0;   // what the new year opens it with for its members
};

// 1 when the new year is loaded and current; 0 when the rollover was
// refused or cancelled (after its messages) and the old year is loaded.
// `firstMonth`: "Jan" to "Dec" (any case); `budgetMode`: 0 keep the old
// budgets, 1 rebuild them from the actual figures, 2 exclude them;
// `friendYears`: 0 drops no friend, else the lapsed years that drop one.
// `agreed`: what the treasurer agreed to when the dialog asked before the
// folder's contents are replaced (app/RolloverAgreement.h): what its
// question said of a year's own books there (RolloverOwnBooksWords,
// app/YearRelisting.h), and the folder with what it held then. Books
// judged otherwise now, and a folder that is another one or holds other
// than it held, are asked about again; null (a run without the dialog):
// a year's own books are asked about, the listed year's are not. The
// move replaces nothing that changed while the new year was built.
// `freed` (when given) gets the reserves the old year held for members the
// new year holds none for (FreedReserve, above).
int DoRollover(const char* folder, const char* firstMonth, int firstMonthYear, int newYear, int keepAllAccounts,
               int budgetMode, int friendYears, const RolloverAgreement* agreed = nullptr,
               std::vector<FreedReserve>* freed = nullptr);

// Whether the new fiscal year `newYear` may start in `firstMonth` ("Jan"
// to "Dec") of `firstMonthYear`: by the months a year of that number may
// run, the rule every open of its unit file judges by (refused, told,
// else), and, where it would share months with any year the configuration
// lists (its own listing, which it replaces, aside: store/YearsBeside.h),
// as the treasurer agreed when asked, each such year named (asked now
// unless `agreed` holds that start; a Yes is kept there). False when
// refused or not agreed to.
bool NewYearMonthsTaken(int newYear, const char* firstMonth, int firstMonthYear, RolloverAgreement* agreed);

// Whether the new fiscal year `newYear` is made from the year before it:
// the loaded year, with no listed year between them. Where it is not, the
// treasurer is asked first, told which listed years it skips (and that its
// openings then lack what they posted) or that it comes before the year it
// is made from (asked now unless `agreed` holds that year; a Yes is kept
// there). False when not agreed to.
bool NewYearFollowsLoaded(int newYear, RolloverAgreement* agreed);

// Whether the new fiscal year `year`'s files may go into `folder`: asked
// first where another listed year has that folder, naming it (unless
// `agreed` holds that folder; a Yes is kept there). False when not agreed.
bool NewYearFolderTaken(const char* year, const std::string& folder, RolloverAgreement* agreed);

// Whether `folder` is the loaded year's own folder (by any path to it), and
// the refusal shown for it.
bool IsLoadedYearFolder(const char* folder);
inline constexpr const char* kLoadedYearFolderRefusal =
    "Fiscal Year Folder:  The new fiscal year may not use the folder of the loaded year";

// The record files (store/YearFiles.h) of the year in its open folder
// `from`, each copied whole and synced into the open folder `to` under its
// own name, both through their owners; false after telling which could not
// be copied.
bool CopyYearFiles(const YearFolder& from, const OwnedFolder& to);
// Gives each copied record file of the open folder `folder` the new year's
// name; false when one could not be renamed.
bool RenameCopies(const OwnedFolder& folder, const char* oldYY, const char* newYY);
// The names of year `yy`'s record files that the new year starts without:
// emptied once the steps are done.
std::vector<std::string> RolloverEmptiedFiles(const std::string& yy);
// Empties the file `name` of the open folder `folder`, only a regular file
// of the user's with one name (OpenOwnFileIn); false when it is none or a
// call failed.
bool EmptyOwnFile(const OwnedFolder& folder, const std::string& name);

// The steps, on the open (new) year. Each shows its own message on failure.
bool RolloverBudgets(int mode);
bool RolloverSchedules(const char* firstMonth, int year);
void RolloverScheduleDates(ScheduleRecord& schedule, const char* oldStart, const char* newStart);
void ShiftDateMonths(int months, char (&date)[9]);
// The accounts' step first names the sales on 399 an untie left naming no
// item and not named since, and stops the rollover unless the treasurer
// carries them as sales of no item.
bool RolloverAccounts(int keepAll);
bool RolloverEquipment();
bool RolloverFriends(int years, const char* newYearText);
bool RolloverReserves(std::vector<FreedReserve>* freed = nullptr);
bool RolloverMembers();
// Stores the new first month and start year in the unit file; 1 on success.
int SetFiscalFirstMonth(const char* firstMonth, int year);
// Index 0-11 of a month abbreviation (any case); -1 when none.
int MonthAbbrIndex(const char* abbr);

// A seam for tests: when set, asked before each point of the rollover (-2
// making the folder, -1 copying the files, 0-13 the steps); false fails
// that point as its own failure would.
using RolloverFaultGate = bool (*)(int point);
void SetRolloverFaultGate(RolloverFaultGate gate);
