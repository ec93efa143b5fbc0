// The months a fiscal year of a number may run, the one value every reader
// and writer of a year's first month takes, and the months a new year
// would share with the year before it.
#include <gtest/gtest.h>

#include <string>

#include "store/FiscalYearMonths.h"

namespace {

TEST(FiscalYearMonths, AYearMayStartFromFebruaryOfTheYearBeforeToDecemberOfItsOwn) {
  const struct {
    int firstMonth, startYear;
    bool may;
  } rows[] = {
      {0, 2024, false},  // a year to December 2024: fiscal year 2024
      {1, 2024, true},   // to January 2025, named by its end
      {6, 2024, true},   // a July year named by its end
      {0, 2025, true},   {6, 2025, true},  // a July year named by its start
      {11, 2025, true},  // to November 2026, named by its start
      {0, 2026, false},  {8, 2026, false},
      // No month of the twelve, whichever month count it would make.
      {-1, 2025, false}, {12, 2025, false}, {12, 2024, false}, {-1, 2026, false},
  };
  const FiscalYearMonths months = MonthsFiscalYearMayRun(2025);
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.firstMonth) + " " + std::to_string(r.startYear));
    EXPECT_EQ(months.MayStartIn(r.firstMonth, r.startYear), r.may);
    EXPECT_EQ(months.StartRefusal(r.firstMonth, r.startYear).empty(), r.may);
  }
  EXPECT_EQ(MonthCountText(months.LatestEnd()), "Nov 2026");
  EXPECT_EQ(months.StartRefusal(0, 2027).rfind("Fiscal year 2025 cannot start in Jan 2027: fiscal year 2025 may start in "
                                               "any month from Feb 2024 to Dec 2025",
                                               0),
            0u)
      << months.StartRefusal(0, 2027);
}

TEST(FiscalYearMonths, TheMonthsANewYearSharesWithTheYearBeforeAreNamed) {
  const int july2025 = MonthCount(2025, 6);
  const struct {
    int start;
    const char* shared;
  } rows[] = {
      {MonthCount(2026, 6), ""},                         // the year after
      {MonthCount(2026, 7), ""},                         // a month's gap
      {MonthCount(2026, 5), "Jun 2026"},                 // June 2026 in both
      {MonthCount(2026, 0), "Jan 2026 to Jun 2026"},
      {july2025, "Jul 2025 to Jun 2026"},                // the same months
      {MonthCount(2025, 0), "Jul 2025 to Dec 2025"},     // before it, into it
      {MonthCount(2024, 6), ""},                         // the year before it
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(MonthCountText(r.start));
    EXPECT_EQ(MonthsSharedWithYearBefore(july2025, r.start), r.shared);
  }
}

}  // namespace
