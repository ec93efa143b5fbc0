// The months a fiscal year of a given number may run: the one value every
// reader and every writer of a year's first month takes (the open, the
// relisting of a year's folder, File > Restore's check of a set, the
// backup, the rollover, the mend of a unit file), so that nothing writes a
// first month a look at the books would refuse.
//
// A year that does not start in January runs over two calendar years, and
// an installation names it by the one it starts in or by the one it ends
// in. So fiscal year 2025 may start in any month of the 23 from February
// 2024 (a year to January 2025, named by its end) to December 2025 (one to
// November 2026, named by its start).
#pragma once

#include <string>

// A month as one count: year * 12 + month (0 January).
constexpr int MonthCount(int year, int month) { return year * 12 + month; }

// "Apr 2024" of a month count.
std::string MonthCountText(int count);

struct FiscalYearMonths {
  int year = 0;
  int earliestStart = 0;  // February of the year before, as a month count
  int latestStart = 0;    // December of its own

  // Whether the year may start in `firstMonth` (0 January) of `startYear`.
  bool MayStartIn(int firstMonth, int startYear) const;
  // The last month it may run to: November of the next year.
  int LatestEnd() const { return latestStart + 11; }
  // "fiscal year 2025 may start in any month from Feb 2024 to Dec 2025".
  std::string StartsText() const;
  // Empty when the year may start in `firstMonth` of `startYear`; else the
  // words that refuse it: "Fiscal year 2026 cannot start in Jan 2027:
  // fiscal year 2026 may start ...".
  std::string StartRefusal(int firstMonth, int startYear) const;
};

FiscalYearMonths MonthsFiscalYearMayRun(int year);
