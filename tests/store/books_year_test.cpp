// Which fiscal year books are, from their unit file's start and their
// transactions' dates alone: the one judgement every look makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/BooksYear.h"
#include "store/UnitInfo.h"

namespace {

UnitFileLines DatedFrom(const char* fiscalDate) {
  UnitFileLines unit;
  unit.dated = FiscalDateOf(fiscalDate, &unit.firstMonth, &unit.startYear, &unit.endYear);
  return unit;
}

TEST(BooksYear, TheBooksOwnDatesAloneTellTheirMonthsWhereTheUnitFileDatesThemOtherwise) {
  const struct {
    const char* what;
    const char* unit;  // its "Fiscal Date"
    std::vector<std::string> dates;
    BooksVerdict verdict;
    const char* mend;  // the months the unit file is mended to
  } rows[] = {
      {"its own year", "002025", {"20250110", "20251205"}, BooksVerdict::kAsDated, ""},
      {"its own year, nothing posted yet", "002025", {}, BooksVerdict::kAsDated, ""},
      {"a year to January, named by its end", "012024", {"20240315"}, BooksVerdict::kAsDated, ""},
      {"a year to November, named by its start", "112025", {"20260315"}, BooksVerdict::kAsDated, ""},
      // A transaction dated outside among others is the books' own fault:
      // a converted year may hold one, and a span holding them all (from
      // December) would be a guess.
      {"one dated outside its year among others", "002025", {"20241215", "20250301"}, BooksVerdict::kAsDated, ""},
      // A treasurer's copy of the next year's unit file, whose first month
      // a rollover moved to September.
      {"copied from the next year, postings over the whole year", "082026", {"20250110", "20251220"},
       BooksVerdict::kMend, "Jan 2025 to Dec 2025"},
      {"copied from the next year, postings from January to March", "082026", {"20250110", "20250328"},
       BooksVerdict::kNotTold, ""},
      {"copied from the next year, nothing posted", "002026", {}, BooksVerdict::kNotTold, ""},
      // A year from July, its unit file one year on: the year's number
      // reads either way, its transactions say which.
      {"a July year one year on", "062025", {"20240705", "20250620"}, BooksVerdict::kMend, "Jul 2024 to Jun 2025"},
      {"the first month edited past the postings", "032025", {"20250110", "20250328"}, BooksVerdict::kNotTold, ""},
      {"the earliest year it may be", "002026", {"20240201", "20250131"}, BooksVerdict::kMend,
       "Feb 2024 to Jan 2025"},
      {"postings over more than a year", "082026", {"20240301", "20250601"}, BooksVerdict::kNotTold, ""},
      // Only the number narrows these to one year: the year before's
      // books relabelled would be dated so too.
      {"postings early in the earliest year it may be", "002026", {"20240210", "20240412"}, BooksVerdict::kNotTold,
       ""},
      // Another year's books under this year's names.
      {"the unit file and every posting in the next year", "002026", {"20260110", "20260301"},
       BooksVerdict::kAnotherYears, ""},
      {"every posting past every month it may run", "002025", {"20270601", "20270901"}, BooksVerdict::kAnotherYears,
       ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    BooksYear found;
    found.unitFile = "unit425.dat";
    JudgeBooksYear(2025, DatedFrom(r.unit), r.dates, &found);
    EXPECT_EQ(found.verdict, r.verdict);
    EXPECT_EQ(found.mendMonths, r.mend);
    // Every verdict but the books as dated is told, naming the unit file.
    const std::string text = BooksYearText(found, "The folder", "2025");
    EXPECT_EQ(text.empty(), r.verdict == BooksVerdict::kAsDated) << text;
    if (!text.empty()) {
      EXPECT_NE(text.find("unit425.dat"), std::string::npos) << text;
    }
  }
}

// Where the books' own dates leave several years, the words name them
// all, and the way gives the unit file the line the open reads.
TEST(BooksYear, BooksWhoseMonthsCannotBeToldAreNamedWithTheWayToGiveThem) {
  BooksYear found;
  found.unitFile = "unit425.dat";
  JudgeBooksYear(2025, DatedFrom("082026"), {"20250110", "20250328"}, &found);
  const std::string text = BooksYearText(found, "The folder", "2025");
  EXPECT_NE(text.find("dates them Sep 2026 to Aug 2027, not as fiscal year 2025"), std::string::npos) << text;
  EXPECT_NE(text.find("dated from January 10, 2025 to March 28, 2025"), std::string::npos) << text;
  EXPECT_NE(text.find("lie in a year starting in any month from Apr 2024 to Jan 2025, each of which fiscal year 2025 "
                      "may be"),
            std::string::npos)
      << text;
  const std::string way = BooksYearWay(found, "2025", "/f/unit425.dat", "open it again");
  EXPECT_NE(way.find("give its unit file /f/unit425.dat the line \"Fiscal Date = MMYYYY\""), std::string::npos)
      << way;
  EXPECT_NE(way.find("\"Fiscal Date = 002025\" for Jan 2025 to Dec 2025"), std::string::npos) << way;
  EXPECT_NE(way.find(", then open it again"), std::string::npos) << way;
}

}  // namespace
