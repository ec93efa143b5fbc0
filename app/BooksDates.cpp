/*
 * Finds the unit file of a year under its name as listed, then leaves the judging of its dates to
 * UnitFileDatesYear.
 */
#include "app/BooksDates.h"

#include <string>
#include <vector>

#include "app/BackupManifest.h"
#include "store/RecIO.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

Outcome BooksOfYear(const OwnedFolder& folder, const std::vector<OwnedFolder::Entry>& entries, const char* year,
                    const std::string& where, bool* dated, std::string* dates) {
  // "2009" gives "09"; a year of fewer than two characters would make substr throw.
  const std::string yy = std::string(year).substr(2);
  const std::string unitFile = YearFolder::NameAsListed(entries, YearFileName(*YearFileOfPath(UnitPath), yy));
  return UnitFileDatesYear(folder, unitFile, year, where, dated, dates);
}
