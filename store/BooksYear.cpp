#include "store/BooksYear.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/Dates.h"
#include "store/DayCounted.h"
#include "store/FiscalYearMonths.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/RecordBytes.h"
#include "store/Records.h"
#include "store/UnitInfo.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"

namespace {

int MonthCountOf(const std::string& date) {
  return MonthCount(std::atoi(date.substr(0, 4).c_str()), std::atoi(date.substr(4, 2).c_str()) - 1);
}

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
  return MonthsFiscalYearMayRun(year).MayStartIn(f.firstMonth, f.startYear);
}

// The twelve months from the month count `start`: "Sep 2024 to Aug 2025".
std::string MonthsFromText(int start) {
  return FiscalMonthsText(start % 12, start / 12, start % 12 == 0 ? start / 12 : start / 12 + 1);
}

// The months the books' own dates tell, to the month (`start`, a month
// count), as the mend's.
void TakeMendMonths(BooksYear& f, int start) {
  f.mendFirstMonth = start % 12;
  f.mendStartYear = start / 12;
  f.mendMonths = MonthsFromText(start);
}

// The first year beside whose months the twelve from `start` share any of;
// null for none.
const ListedYearMonths* SharedBy(int start, const std::vector<ListedYearMonths>& beside) {
  for (const ListedYearMonths& b : beside)
    if (b.start >= 0 && start - 11 <= b.start && b.start <= start + 11) return &b;
  return nullptr;
}

// "the months fiscal year 2026 runs (its books in /data/fy2026)".
std::string BesideText(const ListedYearMonths& b) {
  return "the months fiscal year " + std::to_string(b.year) + " runs (its books in " + b.folder + ")";
}

}  // namespace

std::string FiscalMonthsText(int firstMonth, int startYear, int endYear) {
  if (firstMonth < 0 || firstMonth > 11) return std::string();
  const int lastMonth = firstMonth == 0 ? 11 : firstMonth - 1;
  char text[64];
  std::snprintf(text, sizeof text, "%s %d to %s %d", MonthAbbrs[firstMonth], startYear, MonthAbbrs[lastMonth],
                endYear);
  return text;
}

void JudgeBooksYear(int year, const UnitFileLines& unit, const std::vector<std::string>& dates, BooksYear* found,
                    const std::vector<ListedYearMonths>& beside, const std::vector<std::string>& held) {
  BooksYear& f = *found;
  // Whatever a judgement before left in it goes: only the names that are
  // the caller's stay.
  BooksYear clean;
  clean.unitFile = std::move(f.unitFile);
  clean.outsideWords = std::move(f.outsideWords);
  f = std::move(clean);
  f.dated = GivesFiscalYear(unit);
  if (!f.dated) return;
  f.firstMonth = unit.firstMonth;
  f.startYear = unit.startYear;
  f.endYear = unit.endYear;
  f.months = FiscalMonthsText(unit.firstMonth, unit.startYear, unit.endYear);
  const int start = MonthCount(unit.startYear, unit.firstMonth);
  const FiscalYearMonths may = MonthsFiscalYearMayRun(year);
  int inUnit = 0, inYear = 0;
  // Dates of eight digits sort as the days they name.
  for (const std::string& date : dates) {
    if (f.firstDate.empty() || date < f.firstDate) f.firstDate = date;
    if (date > f.lastDate) f.lastDate = date;
    const int month = MonthCountOf(date);
    if (start <= month && month <= start + 11) ++inUnit;
    if (may.earliestStart <= month && month <= may.LatestEnd()) ++inYear;
  }
  const int first = dates.empty() ? 0 : MonthCountOf(f.firstDate), last = dates.empty() ? 0 : MonthCountOf(f.lastDate);
  f.transactions = static_cast<int>(dates.size());
  f.outside = f.transactions - inUnit;
  // The starts of the years of twelve months that hold every transaction,
  // and of those the ones the year asked may start in.
  f.holdFrom = dates.empty() ? may.earliestStart : last - 11;
  f.holdTo = dates.empty() ? may.latestStart : first;
  f.fitFrom = std::max(f.holdFrom, may.earliestStart);
  f.fitTo = std::min(f.holdTo, may.latestStart);
  // Of the years of twelve months that hold every transaction, those that
  // share no month with a year beside, and the first year beside that
  // shares one.
  int freeStarts = 0, freeStart = -1;
  const ListedYearMonths* holder = nullptr;
  for (int s = f.holdFrom; !dates.empty() && s <= f.holdTo; ++s) {
    if (const ListedYearMonths* b = SharedBy(s, beside)) {
      if (holder == nullptr) holder = b;
      continue;
    }
    ++freeStarts;
    freeStart = s;
  }
  // Dated over twelve months to the month (or so narrowed by the months the
  // years beside run), which a year of the number asked runs over: those
  // are the books' months. (One that only the number narrows down to a
  // year is no evidence: the books may as well be another year's.)
  const bool toldToTheMonth = freeStarts == 1 && may.earliestStart <= freeStart && freeStart <= may.latestStart;
  // A unit file dating months a year beside runs, where none of the
  // books' transactions lies: a copy of that year's, no evidence of these.
  const ListedYearMonths* unitHolder = SharedBy(start, beside);
  const bool anothersMonths = unitHolder != nullptr && !dates.empty() && inUnit == 0;
  if (anothersMonths) f.unitBeside = *unitHolder;
  if (may.MayStartIn(unit.firstMonth, unit.startYear) && !anothersMonths) {
    // The unit file dates the year asked: the books are that year as it
    // dates them, whatever their transactions' dates (a converted year's
    // may all lie outside it). Where every one lies outside and they tell
    // other months of the year to the month, months no year beside runs,
    // the books read either way: the open asks which.
    f.verdict = BooksVerdict::kAsDated;
    // The first date of the equipment or the schedules in the unit file's
    // months and not in the reading's, where none lies in the reading's
    // alone: the reading moves the year away from them. (Dates on both
    // sides tell neither reading.)
    const auto awayFrom = [&](int reading) {
      std::string away;
      for (const std::string& date : held) {
        const int month = MonthCountOf(date);
        const bool inUnitMonths = start <= month && month <= start + 11;
        const bool inReading = reading <= month && month <= reading + 11;
        if (inReading && !inUnitMonths) return std::string();
        if (inUnitMonths && !inReading && away.empty()) away = date;
      }
      return away;
    };
    if (inUnit == 0 && toldToTheMonth && !(f.heldDate = awayFrom(freeStart)).empty()) {
      // Not offered: the books stay as their unit file dates them.
    } else if (inUnit == 0 && toldToTheMonth) {
      f.otherReading = true;
      TakeMendMonths(f, freeStart);
    } else if (inUnit == 0 && holder != nullptr && freeStarts == 0) {
      f.readingBeside = *holder;
    }
  } else if (dates.empty()) {
    f.verdict = BooksVerdict::kNotTold;
  } else if (inUnit == f.transactions) {
    // The unit file and every date agree on another year.
    f.verdict = BooksVerdict::kAnotherYears;
  } else if (toldToTheMonth) {
    f.verdict = BooksVerdict::kMend;
    TakeMendMonths(f, freeStart);
  } else if ((f.holdFrom <= f.holdTo && f.fitFrom > f.fitTo) || inYear == 0) {
    // Within one year of twelve months none of those the year asked may
    // run, or all outside every month it may run.
    f.verdict = BooksVerdict::kAnotherYears;
  } else if (f.holdFrom <= f.holdTo && freeStarts == 0 && holder != nullptr) {
    // Every year of twelve months that holds them shares months with a
    // year beside: that year's books, or another's.
    f.verdict = BooksVerdict::kAnotherYears;
    f.datesBeside = *holder;
  } else {
    f.verdict = BooksVerdict::kNotTold;
  }
}

bool YearsBesideMayTell(const BooksYear& found) {
  const bool dated = found.verdict == BooksVerdict::kAsDated && !found.otherReading;
  return !(dated && (found.transactions == 0 || found.outside < found.transactions));
}

std::string BooksYearText(const BooksYear& f, const std::string& where, const std::string& year) {
  const int asked = std::atoi(year.c_str());
  const std::string unitSays = "its unit file " + f.unitFile + " dates them " + f.months;
  switch (f.verdict) {
    case BooksVerdict::kMend:
      return where + " holds the books of fiscal year " + year + " as " + f.mendMonths + ", but " +
             UnitFileAgainstBooksText(f, year);
    case BooksVerdict::kNotTold: {
      // Told only of a unit file that dates another year.
      std::string text = where + " does not tell which months of fiscal year " + year + " its books are: " + unitSays +
                         (f.unitBeside.year != 0 ? ", " + BesideText(f.unitBeside) : ", not as fiscal year " + year);
      if (f.transactions == 0)
        return text + ", and the books hold no transaction dated on a calendar day to tell";
      text += ", and " + DatedText(f) + (f.transactions == 1 ? ", lies" : ", lie");
      if (f.holdFrom > f.holdTo) return text + " in no one year of twelve months";
      text += " in a year starting in any month from " + MonthCountText(f.holdFrom) + " to " + MonthCountText(f.holdTo);
      if (f.fitFrom == f.holdFrom && f.fitTo == f.holdTo) return text + ", each of which fiscal year " + year + " may be";
      if (f.fitFrom == f.fitTo) return text + ", fiscal year " + year + " only as the one from " + MonthCountText(f.fitFrom);
      return text + ", fiscal year " + year + " as those from " + MonthCountText(f.fitFrom) + " to " +
             MonthCountText(f.fitTo);
    }
    case BooksVerdict::kAnotherYears: {
      const std::string head = where + " holds another year's books, not fiscal year " + year + "'s: ";
      if (f.datesBeside.year != 0)
        return head + DatedText(f) + (f.transactions == 1 ? ", lies" : ", lie") + " only in months a year of twelve "
               "months shares with " + BesideText(f.datesBeside) + ", and " + unitSays;
      if (!UnitDatesYear(f, asked) && f.outside == 0)
        return head + unitSays + ", and " + (f.transactions == 1 ? "so does " : "so do ") + DatedText(f) +
               (f.transactions == 1 ? ", within those months" : ", all within those months");
      return head + DatedText(f) + (f.transactions == 1 ? ", lies" : ", lie") + " outside " +
             (f.holdFrom <= f.holdTo && f.fitFrom > f.fitTo && f.transactions > 0
                  ? std::string("any year of twelve months fiscal year ") + year + " may run"
                  : "every month fiscal year " + year + " may run") +
             " (at the earliest from " + MonthCountText(MonthsFiscalYearMayRun(asked).earliestStart) + ", at the latest to " +
             MonthCountText(MonthsFiscalYearMayRun(asked).LatestEnd()) + "), and " + unitSays;
    }
    case BooksVerdict::kUndated:
    case BooksVerdict::kAsDated: break;
  }
  return std::string();
}

std::string UnitFileAgainstBooksText(const BooksYear& f, const std::string& year) {
  // A mend is told by the transactions of twelve months: more than one.
  const std::string unitSays = "its unit file " + f.unitFile + " dates them " + f.months;
  if (f.unitBeside.year != 0)
    return unitSays + ", " + BesideText(f.unitBeside) + ": " + DatedText(f) +
           (f.transactions == 1 ? ", lies" : ", lie") + " in fiscal year " + year +
           ", beside the years listed, only as " + f.mendMonths;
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
    return "To restore them, copy the backup's files of fiscal year " + year + " (every one ending in .dat) into a "
           "folder of their own, give the unit file there " + line + ", and give that folder to File > "
           "Restore, which lists the year there";
  return "To have them taken as fiscal year " + year + ", give its unit file " + unitPath + " " + line + ", then " +
         again;
}

int BooksStartMonth(const BooksYear& f) {
  if (f.verdict == BooksVerdict::kMend) return MonthCount(f.mendStartYear, f.mendFirstMonth);
  if (f.verdict == BooksVerdict::kAsDated && !f.otherReading) return MonthCount(f.startYear, f.firstMonth);
  return -1;
}

std::vector<std::string> HeldDatesOf(const std::string& equipment, const std::string& schedules) {
  std::vector<std::string> held;
  const auto take = [&](const char* field, std::size_t size) {
    const std::string date(field, strnlen(field, size));
    if (IsCalendarDate(date.c_str())) held.push_back(date);
  };
  EachWholeRecord<EquipmentRecord>(equipment, [&](const EquipmentRecord& e) {
    if (e.status == kStatusDeleted) return;
    take(e.purchaseDate, sizeof e.purchaseDate);
    take(e.dateRemoved, sizeof e.dateRemoved);
  });
  EachWholeRecord<ScheduleRecord>(schedules, [&](const ScheduleRecord& r) {
    if (r.status == kStatusDeleted) return;
    take(r.firstDate, sizeof r.firstDate);
    take(r.secondDate, sizeof r.secondDate);
    for (const auto& due : r.dueDates) take(due, sizeof due);
  });
  return held;
}

BooksYear JudgeLoadedBooksYear(int year, const std::vector<ListedYearMonths>& beside,
                               const std::vector<std::string>& held) {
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
  JudgeBooksYear(year, unit, dates, &found, beside, held);
  return found;
}

Outcome YearBooks::OfYear(const char* year, const std::string& where, BooksYear* found,
                          const std::vector<ListedYearMonths>& beside) const {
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
  std::string equipment, schedules;
  (void)ReadFile(*YearFileOfPath(EquipPath), &equipment);
  (void)ReadFile(*YearFileOfPath(SchedulePath), &schedules);
  JudgeBooksYear(std::atoi(year), lines, dates, found, beside, HeldDatesOf(equipment, schedules));
  found->outsideWords = outside.Named();
  if (found->verdict == BooksVerdict::kAsDated) return Outcome();
  return Outcome::Failed(BooksYearText(*found, where, year));
}
