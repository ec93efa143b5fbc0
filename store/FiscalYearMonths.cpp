/*
 * Turns a fiscal year's number into a range of month counts, tests a proposed first month against
 * it, and words a refusal from that same test and range.
 */
#include "store/FiscalYearMonths.h"

#include <string>

#include "common/Dates.h"

std::string MonthCountText(int count) {
  // The remainder of a negative count could be negative too and index before the table.
  if (count < 0) return std::string();
  return std::string(MonthAbbrs[count % 12]) + " " + std::to_string(count / 12);
}

FiscalYearMonths MonthsFiscalYearMayRun(int year) {
  FiscalYearMonths months;
  months.year = year;
  // For 2025 the range is 2024 * 12 + 1 = 24289 to 2025 * 12 + 11 = 24311, both ends included.
  months.earliestStart = MonthCount(year - 1, 1);
  months.latestStart = MonthCount(year, 11);
  return months;
}

bool FiscalYearMonths::MayStartIn(int firstMonth, int startYear) const {
  // Unchecked, month 12 of 2024 would count as 24300, the same as January 2025, and pass for
  // fiscal year 2025.
  if (firstMonth < 0 || firstMonth > 11) return false;
  const int start = MonthCount(startYear, firstMonth);
  return earliestStart <= start && start <= latestStart;
}

std::string FiscalYearMonths::StartsText() const {
  return "fiscal year " + std::to_string(year) + " may start in any month from " + MonthCountText(earliestStart) +
         " to " + MonthCountText(latestStart);
}

std::string FiscalYearMonths::StartRefusal(int firstMonth, int startYear) const {
  if (MayStartIn(firstMonth, startYear)) return std::string();
  const std::string number = std::to_string(year);
  return "Fiscal year " + number + " cannot start in " + MonthCountText(MonthCount(startYear, firstMonth)) + ": " +
         StartsText() + " (a year that runs over two calendar years is named by the one it starts in or by the one "
         "it ends in), and the program opens it by no other months";
}
