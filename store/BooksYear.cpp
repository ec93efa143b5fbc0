#include "store/BooksYear.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "store/DayCounted.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/RecordBytes.h"
#include "store/Records.h"
#include "store/UnitInfo.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"

namespace {

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A month as one count: its year's twelve months and its own (0 January).
int MonthCount(int year, int month) { return year * 12 + month; }
int MonthCountOf(const std::string& date) {
  return MonthCount(std::atoi(date.substr(0, 4).c_str()), std::atoi(date.substr(4, 2).c_str()) - 1);
}
// "Apr 2024".
std::string MonthCountText(int count) { return std::string(kMonthNames[count % 12]) + " " + std::to_string(count / 12); }

// The first and the last month fiscal year `year` may start in: February
// of the year before (to January, named by its end) and December of its
// own (to November of the next, named by its start).
int EarliestStartOf(int year) { return MonthCount(year - 1, 1); }
int LatestStartOf(int year) { return MonthCount(year, 11); }

// "March 14, 2026".
std::string DayText(const std::string& date) {
  char text[40] = "";
  FormatDate(date.c_str(), DF_YYYYMMDD, DF_LONG, text);
  return text;
}

// "its 3 transactions, dated from January 10, 2025 to March 28, 2025".
std::string DatedText(const BooksYear& f) {
  if (f.transactions == 1) return "its one transaction, dated " + DayText(f.firstDate);
  return "its " + std::to_string(f.transactions) + " transactions, dated from " + DayText(f.firstDate) + " to " +
         DayText(f.lastDate);
}

// Whether the unit file dates the books in a month the year asked may
// start in.
bool UnitDatesYear(const BooksYear& f, int year) {
  const int start = MonthCount(f.startYear, f.firstMonth);
  return EarliestStartOf(year) <= start && start <= LatestStartOf(year);
}

}  // namespace

std::string FiscalMonthsText(int firstMonth, int startYear, int endYear) {
  if (firstMonth < 0 || firstMonth > 11) return std::string();
  const int lastMonth = firstMonth == 0 ? 11 : firstMonth - 1;
  char text[64];
  std::snprintf(text, sizeof text, "%s %d to %s %d", kMonthNames[firstMonth], startYear, kMonthNames[lastMonth],
                endYear);
  return text;
}

void JudgeBooksYear(int year, const UnitFileLines& unit, const std::vector<std::string>& dates, BooksYear* found) {
  BooksYear& f = *found;
  f.verdict = BooksVerdict::kUndated;
  f.dated = GivesFiscalYear(unit);
  if (!f.dated) return;
  f.firstMonth = unit.firstMonth;
  f.startYear = unit.startYear;
  f.endYear = unit.endYear;
  f.months = FiscalMonthsText(unit.firstMonth, unit.startYear, unit.endYear);
  const int start = MonthCount(unit.startYear, unit.firstMonth);
  const int earliest = EarliestStartOf(year), latest = LatestStartOf(year);
  int inUnit = 0, inYear = 0;
  // Dates of eight digits sort as the days they name.
  for (const std::string& date : dates) {
    if (f.firstDate.empty() || date < f.firstDate) f.firstDate = date;
    if (date > f.lastDate) f.lastDate = date;
    const int month = MonthCountOf(date);
    if (start <= month && month <= start + 11) ++inUnit;
    if (earliest <= month && month <= latest + 11) ++inYear;
  }
  const int first = dates.empty() ? 0 : MonthCountOf(f.firstDate), last = dates.empty() ? 0 : MonthCountOf(f.lastDate);
  f.transactions = static_cast<int>(dates.size());
  f.outside = f.transactions - inUnit;
  // The starts of the years of twelve months that hold every transaction,
  // and of those the ones the year asked may start in.
  f.holdFrom = dates.empty() ? earliest : last - 11;
  f.holdTo = dates.empty() ? latest : first;
  f.fitFrom = std::max(f.holdFrom, earliest);
  f.fitTo = std::min(f.holdTo, latest);
  const bool datesYear = UnitDatesYear(f, year);
  if (datesYear && (dates.empty() || inUnit > 0)) {
    f.verdict = BooksVerdict::kAsDated;
  } else if (dates.empty()) {
    f.verdict = BooksVerdict::kNotTold;
  } else if (!datesYear && inUnit == f.transactions) {
    // The unit file and every date agree on another year.
    f.verdict = BooksVerdict::kAnotherYears;
  } else if (f.holdFrom == f.holdTo && f.fitFrom == f.fitTo) {
    // Dated over twelve months to the month, which a year of the number
    // asked runs over: those are the books' months. (One that only the
    // number narrows down to a year is no evidence: the books may as well
    // be another year's.)
    f.verdict = BooksVerdict::kMend;
    f.mendFirstMonth = f.fitFrom % 12;
    f.mendStartYear = f.fitFrom / 12;
    f.mendMonths = FiscalMonthsText(f.mendFirstMonth, f.mendStartYear,
                                    f.mendFirstMonth == 0 ? f.mendStartYear : f.mendStartYear + 1);
  } else if ((f.holdFrom <= f.holdTo && f.fitFrom > f.fitTo) || inYear == 0) {
    // Within one year of twelve months none of those the year asked may
    // run, or all outside every month it may run.
    f.verdict = BooksVerdict::kAnotherYears;
  } else {
    f.verdict = BooksVerdict::kNotTold;
  }
}

std::string BooksYearText(const BooksYear& f, const std::string& where, const std::string& year) {
  const int asked = std::atoi(year.c_str());
  const std::string unitSays = "its unit file " + f.unitFile + " dates them " + f.months;
  // What the unit file says against the year asked: another year, or
  // months none of the transactions lie in.
  const std::string against = !UnitDatesYear(f, asked) ? unitSays + ", not as fiscal year " + year
                              : f.transactions == 1    ? unitSays + ", where " + DatedText(f) + ", does not lie"
                                                       : unitSays + ", where none of " + DatedText(f) + ", lies";
  // The transactions, once named.
  const std::string they = f.transactions == 1 ? "it lies" : "they lie";
  switch (f.verdict) {
    case BooksVerdict::kMend:
      return where + " holds the books of fiscal year " + year + " as " + f.mendMonths + ", but " +
             UnitFileAgainstBooksText(f, year);
    case BooksVerdict::kNotTold: {
      std::string text = where + " does not tell which months of fiscal year " + year + " its books are: " + against;
      if (f.transactions == 0)
        return text + ", and the books hold no transaction dated on a calendar day to tell";
      text += UnitDatesYear(f, asked) ? ", and " + they : ", and " + DatedText(f) + (f.transactions == 1 ? ", lies" : ", lie");
      if (f.holdFrom > f.holdTo) return text + " in no one year of twelve months";
      text += " in a year starting in any month from " + MonthCountText(f.holdFrom) + " to " + MonthCountText(f.holdTo);
      if (f.fitFrom == f.holdFrom && f.fitTo == f.holdTo) return text + ", each of which fiscal year " + year + " may be";
      if (f.fitFrom == f.fitTo) return text + ", fiscal year " + year + " only as the one from " + MonthCountText(f.fitFrom);
      return text + ", fiscal year " + year + " as those from " + MonthCountText(f.fitFrom) + " to " +
             MonthCountText(f.fitTo);
    }
    case BooksVerdict::kAnotherYears: {
      const std::string head = where + " holds another year's books, not fiscal year " + year + "'s: ";
      if (!UnitDatesYear(f, asked) && f.outside == 0)
        return head + unitSays + ", and " + (f.transactions == 1 ? "so does " : "so do ") + DatedText(f) +
               (f.transactions == 1 ? ", within those months" : ", all within those months");
      return head + DatedText(f) + (f.transactions == 1 ? ", lies" : ", lie") + " outside " +
             (f.holdFrom <= f.holdTo && f.fitFrom > f.fitTo && f.transactions > 0
                  ? std::string("any year of twelve months fiscal year ") + year + " may run"
                  : "every month fiscal year " + year + " may run") +
             " (at the earliest from " + MonthCountText(EarliestStartOf(asked)) + ", at the latest to " +
             MonthCountText(LatestStartOf(asked) + 11) + "), and " + unitSays;
    }
    case BooksVerdict::kUndated:
    case BooksVerdict::kAsDated: break;
  }
  return std::string();
}

std::string UnitFileAgainstBooksText(const BooksYear& f, const std::string& year) {
  // A mend is told by the transactions of twelve months: more than one.
  const std::string unitSays = "its unit file " + f.unitFile + " dates them " + f.months;
  if (UnitDatesYear(f, std::atoi(year.c_str())))
    return unitSays + ", where none of " + DatedText(f) + ", lies: they lie in fiscal year " + year + " only as " +
           f.mendMonths;
  return unitSays + ", not as fiscal year " + year + ": " + DatedText(f) + ", lie in fiscal year " + year +
         " only as " + f.mendMonths;
}

std::string UnitFileMendWords(const BooksYear& f, const std::string& year) {
  return "mends the unit file " + f.unitFile + " to date them " + f.mendMonths + ", as fiscal year " + year;
}

std::string BooksYearWay(const BooksYear& f, const std::string& year, const std::string& unitPath,
                         const std::string& again) {
  if (again.empty() && f.verdict != BooksVerdict::kNotTold) return "choose the backup of fiscal year " + year;
  if (f.verdict == BooksVerdict::kAnotherYears) {
    return "These are not fiscal year " + year + "'s books. If its own lie in another folder, give that folder to "
           "File > Restore, which lists the year there; else restore fiscal year " + year + " from a backup "
           "(File > Restore), which replaces them";
  }
  // The line the open reads the year's start from, as it writes it: the
  // month from 00 for January, then the year.
  const std::string line = "the line \"Fiscal Date = MMYYYY\" of the month and year the books start in (MM from 00 "
                           "for January to 11 for December: \"Fiscal Date = 00" + year + "\" for Jan " + year +
                           " to Dec " + year + "), with a text editor";
  if (again.empty())
    return "To restore them, copy the backup's files of fiscal year " + year + " (those ending in " + year.substr(2) +
           ".dat) into a folder of their own, give the unit file there " + line + ", and give that folder to File > "
           "Restore, which lists the year there";
  return "To have them taken as fiscal year " + year + ", give its unit file " + unitPath + " " + line + ", then " +
         again;
}

BooksYear JudgeLoadedBooksYear(int year) {
  UnitFileLines unit;
  unit.dated = std::strlen(FiscalStartDate) == 8;
  unit.firstMonth = FiscalFirstMonth;
  unit.startYear = FiscalStartYear;
  unit.endYear = FiscalEndYear;
  std::vector<std::string> dates;
  for (int row = 0; row < TransTable.rowCount; ++row) {
    const TransKey& t = TransTable.keys[static_cast<std::size_t>(row)];
    const std::string date(t.date, strnlen(t.date, sizeof t.date));
    if (t.status != kStatusDeleted && IsCalendarDate(date.c_str())) dates.push_back(date);
  }
  BooksYear found;
  found.unitFile = NameIn(UnitPath);
  JudgeBooksYear(year, unit, dates, &found);
  return found;
}

Outcome YearBooks::OfYear(const char* year, const std::string& where, BooksYear* found) const {
  *found = BooksYear{};
  if (!year_ || !year_->Owner().IsOpen()) return Outcome::Failed(where + " holds no books");
  const YearFileKind& unitKind = *YearFileOfPath(UnitPath);
  found->unitFile = NameOf(unitKind);
  const std::string none = where + " does not say which fiscal year its books are: its unit file " +
                           year_->Owner().PathOf(found->unitFile);
  if (year_->Owner().LookAt(found->unitFile, LookFor::kFile).NotThere() && NotForeseen().empty() &&
      Stopped() != JournalFound::kWhole)
    return Outcome::Failed(none + " is not there");
  UnitFileLines lines;
  if (const Outcome read = Unit(&lines); !read) return Outcome::Failed(none + " cannot be read: " + read.Text());
  if (!GivesFiscalYear(lines)) return Outcome::Failed(none + " gives no fiscal year the program reads");
  // The transactions' dates, and those outside the unit file's months
  // named.
  char first[9], last[9];
  (void)FiscalYearDatesOf(lines.firstMonth, lines.startYear, first, last);
  std::vector<std::string> dates;
  std::string transactions;
  DatedOutsideYear outside(first, last);
  if (ReadFile(*YearFileOfPath(TransPath), &transactions))
    EachWholeRecord<TransactionRecord>(transactions, [&](const TransactionRecord& t) {
      const std::string date(t.date, strnlen(t.date, sizeof t.date));
      if (t.status == kStatusDeleted || !IsCalendarDate(date.c_str())) return;
      dates.push_back(date);
      outside.Note(t);
    });
  JudgeBooksYear(std::atoi(year), lines, dates, found);
  found->outsideWords = outside.Named();
  if (found->verdict == BooksVerdict::kAsDated) return Outcome();
  return Outcome::Failed(BooksYearText(*found, where, year));
}
