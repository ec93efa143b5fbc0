#include "app/BooksDates.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/BackupManifest.h"
#include "app/RecordBytes.h"
#include "app/YearNaming.h"
#include "common/Dates.h"
#include "store/Records.h"
#include "store/UnitInfo.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

namespace {

// "March 14, 2026".
std::string LongDate(const std::string& date) {
  char text[40] = "";
  FormatDate(date.c_str(), DF_YYYYMMDD, DF_LONG, text);
  return text;
}

// The books' record file of kind `kind`, read whole within its bound; empty
// when it is not there or cannot be read as a regular file.
std::string RecordFileBytes(const OwnedFolder& folder, const std::vector<OwnedFolder::Entry>& entries,
                            const YearFileKind& kind, const std::string& yy) {
  std::string bytes, why;
  const std::string name = YearFolder::NameAsListed(entries, YearFileName(kind, yy));
  if (!ReadRegularFile(folder, name, YearFileMostBytes(kind), &bytes, &why)) bytes.clear();
  return bytes;
}

}  // namespace

RecordsDated RecordsDatedWithin(const std::string& transactions, const std::string& start, const std::string& end) {
  RecordsDated found;
  EachWholeRecord<TransactionRecord>(transactions, [&](const TransactionRecord& t) {
    if (t.status == kStatusDeleted || !IsCalendarDate(t.date)) return;
    ++found.dated;
    if (start <= t.date && t.date <= end) return;
    if (found.outside++ == 0) {
      found.first = t.date;
      found.record = "transaction " + std::string(t.number) + " (" + std::string(t.payee) + ")";
    }
  });
  return found;
}

Outcome BooksOfYear(const OwnedFolder& folder, const std::vector<OwnedFolder::Entry>& entries, const char* year,
                    const std::string& where, bool* dated, std::string* dates) {
  const std::string yy = std::string(year).substr(2);
  const std::string unitFile = YearFolder::NameAsListed(entries, YearFileName(*YearFileOfPath(UnitPath), yy));
  std::string months;
  FiscalSpan span;
  if (const Outcome ofYear = UnitFileDatesYear(folder, unitFile, year, where, dated, &months, &span); !ofYear)
    return ofYear;
  if (dates) *dates = months;
  char start[9], end[9];
  if (!*dated || !FiscalYearDatesOf(span.firstMonth, span.startYear, start, end)) return Outcome();
  const RecordsDated found =
      RecordsDatedWithin(RecordFileBytes(folder, entries, *YearFileOfPath(TransPath), yy), start, end);
  if (found.outside == 0) return Outcome();
  // The fiscal year of the same first month that holds the first
  // transaction dated outside: the year these books were kept for.
  const int y = std::atoi(found.first.substr(0, 4).c_str()), m = std::atoi(found.first.substr(4, 2).c_str()) - 1;
  const int from = m < span.firstMonth ? y - 1 : y, to = span.firstMonth == 0 ? from : from + 1;
  const std::string theirs = std::to_string(FiscalYearNumber(InstallationYearNaming(), from, to));
  return Outcome::Failed(where + " holds the books of fiscal year " + theirs + ", not of fiscal year " + year +
                         ": its unit file " + unitFile + " dates them " + months +
                         ", but its transactions are dated in fiscal year " + theirs + ": " +
                         std::to_string(found.outside) + " of their " + std::to_string(found.dated) +
                         " dates lie outside those months, the first " + LongDate(found.first) + ", of its " +
                         found.record);
}
