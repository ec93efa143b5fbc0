// The unit information file of a fiscal year: the unit's address, three
// free information lines and the start of the fiscal year.
#pragma once

#include <cstdio>
#include <string>

class OwnedFolder;

// The unit's display name ("Troop 123"): formed by the application shell
// from the unit type's word and the stored unit number; the first line of
// the unit's return address.
extern char UnitName[64];
extern char UnitAddress1[27];
extern char UnitAddress2[27];
extern char UnitCity[18];
extern char UnitState[3];
extern char UnitZip[11];
extern char UnitInfo1[32];
extern char UnitInfo2[32];
extern char UnitInfo3[32];
extern int FiscalLastMonth;
extern int FiscalEndYear;

// Mode 0 reads UnitPath into the globals (and the fiscal-year dates), mode 1
// writes them. 1 on success, 0 on failure after its message.
int ReadWriteUnitInfo(int mode);
// Reads the loaded year's unit file again (its dialog does, on every
// opening); when that fails (after its message) the values read before stay.
int ReReadUnitInfo();

// What the lines of a unit file give, each read as the open of a year
// reads it (one reader for the open and for every look at a unit file that
// came from elsewhere: a backup set's, a year's folder given to be listed):
// the first two "Address" lines, the other values as the last line of
// their key gives them, and the fiscal year's start as the last "Fiscal
// Date" line gives it. A "Fiscal Date" value that is not six digits
// refuses the file (`badLine`, the last such line, and its value). A
// byte-order mark a text editor wrote before the first line is read as
// common/TextFileMark.h reads one; a mark it refuses leaves no line read
// (`unreadable` says why).
struct UnitFileLines {
  std::string address1, address2, city, state, zip, info1, info2, info3;
  bool dated = false;  // a "Fiscal Date" line of six digits was read
  int firstMonth = -2, startYear = -2, endYear = -2;
  int badLine = 0;
  std::string badValue;    // its first 60 characters
  std::string unreadable;  // why no line was read, after the file's name
};
// Whether two unit files' lines differ in what a rollover carries into the
// next year as it stands: the unit's address and information lines, as a
// read of each fills its value, not the fiscal year's start, which every
// rollover sets.
bool UnitCarriedLinesDiffer(const UnitFileLines& a, const UnitFileLines& b);
// Reads every line of the open unit file `f` into `lines`. False when a
// read failed (the stream's error set).
bool ReadUnitFileLines(std::FILE* f, UnitFileLines* lines);
// The same of the unit file `name` in the open folder `folder` (a year's
// folder or a backup set handed over), read only as a regular file within
// what the unit's lines ever take. False, `why` saying why, when it cannot
// be read.
bool ReadUnitFileIn(const OwnedFolder& folder, const std::string& name, UnitFileLines* lines, std::string* why);
// The same of a unit file's bytes held (`text`, as a year's books hold the
// file: store/YearBooks.h).
bool UnitFileLinesOf(std::string text, UnitFileLines* lines, std::string* why);
// Whether the open would date a year by `lines`: a "Fiscal Date" read, none
// refused, and a start that makes the year's dates (FiscalYearDatesOf).
bool GivesFiscalYear(const UnitFileLines& lines);

// The fiscal year's first and last days ("yyyymmdd") of a year starting
// in month `firstMonth` (0 for January) of `startYear`, as the open dates
// the loaded year: false when they make no date (a month past December, a
// year that would end past 9999, a start before year 0).
bool FiscalYearDatesOf(int firstMonth, int startYear, char (&start)[9], char (&end)[9]);

// The value of the unit file's "Fiscal Date" line ("MMYYYY": two digits of
// the first month, 0 for January, four of the start year) read into
// `firstMonth`, `startYear` and `endYear` (the year it ends in: its own for
// a January start, else the next). False when it is not six digits; a
// month past December is the caller's to refuse.
bool FiscalDateOf(const std::string& value, int* firstMonth, int* startYear, int* endYear);
