// The months a fiscal year of a number may run, the one value every reader
// and writer of a year's first month takes.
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

}  // namespace
