// Whether the books in a folder that came from elsewhere (a backup set, a
// year's own folder given to be listed) are those of the fiscal year they
// are taken for, as their own files say: their unit file dates them, and
// their transactions are dated within the months it dates. A set whose
// file names and "Fiscal Date" line were both changed to another year's
// still holds the transactions of the year they were posted in: those tell.
//
// Only a date the program itself keeps inside its year is judged: a
// transaction's, which the register, the transaction form and the reserve
// clearance take only within the year's months. A schedule's due dates and
// the range they were generated from are not: the Dates page takes any date
// (a camp paid off in January), the Generate Dates page keeps a range it
// refuses, and the rollover moves them all by the months between the years.
#pragma once

#include <string>
#include <vector>

#include "common/OwnedFolder.h"
#include "common/Outcome.h"

// What the transactions of a year hold against the months from `start` to
// `end` (code-18 dates, both ends included): every live transaction's
// date, read from the bytes of the transactions' file (whole records only;
// a date that is no calendar date is the integrity check's to tell, not
// counted here).
struct RecordsDated {
  int dated = 0;        // transactions dated at all
  int outside = 0;      // of them, dated outside the months
  std::string first;    // the first date found outside (code 18), empty when none
  std::string record;   // that transaction, in words ("transaction 12 (Camp store)")
};
RecordsDated RecordsDatedWithin(const std::string& transactions, const std::string& start, const std::string& end);

// The books of year `yy` in the open folder `folder` (`entries`: its names
// as just listed, older ones in any case) taken for fiscal year `year`:
// their unit file dates them as that year (UnitFileDatesYear, its words on
// failure), and their transactions lie within the months it dates.
// Failed, after `where` ("The backup in folder ..."), naming the fiscal
// year the transactions are dated in, how many of them are, and the first,
// when any lies outside. Done when they are the year's, or when the unit file gives no
// date the open would take (`dated` false then: nothing to judge them by).
// `dates`, when given, gets the months the unit file dates them in.
// A transactions' file that cannot be read as a regular file within its
// kind's bound is not judged (the open refuses it).
Outcome BooksOfYear(const OwnedFolder& folder, const std::vector<OwnedFolder::Entry>& entries, const char* year,
                    const std::string& where, bool* dated, std::string* dates = nullptr);
