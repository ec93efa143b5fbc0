// Which fiscal year books are, from their unit file's start and their
// transactions' dates alone: the one judgement every look makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/BooksYear.h"
#include "store/FiscalYearMonths.h"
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
    int outside;       // transactions dated outside the unit file's months
    const char* mend;  // the months the unit file is mended to, or the books' other reading
  } rows[] = {
      {"its own year", "002025", {"20250110", "20251205"}, BooksVerdict::kAsDated, 0, ""},
      {"its own year, nothing posted yet", "002025", {}, BooksVerdict::kAsDated, 0, ""},
      {"a year to January, named by its end", "012024", {"20240315"}, BooksVerdict::kAsDated, 0, ""},
      {"a year to November, named by its start", "112025", {"20260315"}, BooksVerdict::kAsDated, 0, ""},
      // A transaction dated outside among others is the books' own fault:
      // a converted year may hold one, and a span holding them all (from
      // December) would be a guess.
      {"one dated outside its year among others", "002025", {"20241215", "20250301"}, BooksVerdict::kAsDated, 1, ""},
      {"one in the month after its twelve", "002025", {"20250601", "20260115"}, BooksVerdict::kAsDated, 1, ""},
      // A converted year whose every transaction lies outside it is the
      // year its unit file dates: the old books' checks of December typed
      // early, postings after it, or well before it.
      {"every posting in the December before", "002025", {"20241215", "20241220"}, BooksVerdict::kAsDated, 2, ""},
      {"every posting after it", "002025", {"20260105", "20260301"}, BooksVerdict::kAsDated, 2, ""},
      {"every posting well before it", "002025", {"20200105", "20200301"}, BooksVerdict::kAsDated, 2, ""},
      {"every posting past every month it may run", "002025", {"20270601", "20270901"}, BooksVerdict::kAsDated, 2,
       ""},
      {"postings over more than a year, none in it", "002025", {"20220101", "20240101"}, BooksVerdict::kAsDated, 2,
       ""},
      {"the first month edited past the postings", "032025", {"20250110", "20250328"}, BooksVerdict::kAsDated, 2, ""},
      // A year from July, its unit file one year on: the year's number
      // reads either way, its transactions tell the other to the month.
      {"a July year one year on", "062025", {"20240705", "20250620"}, BooksVerdict::kAsDated, 2,
       "Jul 2024 to Jun 2025"},
      // A treasurer's copy of the next year's unit file, whose first month
      // a rollover moved to September.
      {"copied from the next year, postings over the whole year", "082026", {"20250110", "20251220"},
       BooksVerdict::kMend, 2, "Jan 2025 to Dec 2025"},
      {"copied from the next year, postings from January to March", "082026", {"20250110", "20250328"},
       BooksVerdict::kNotTold, 2, ""},
      {"copied from the next year, nothing posted", "002026", {}, BooksVerdict::kNotTold, 0, ""},
      {"the earliest year it may be", "002026", {"20240201", "20250131"}, BooksVerdict::kMend, 2,
       "Feb 2024 to Jan 2025"},
      // Dating another year, with some of the postings in its months.
      {"another year holding some postings, told to the month", "002026", {"20250201", "20250601", "20260115"},
       BooksVerdict::kMend, 2, "Feb 2025 to Jan 2026"},
      {"another year holding some postings, over more than a year", "082026", {"20240301", "20261001"},
       BooksVerdict::kNotTold, 1, ""},
      {"postings over more than a year", "082026", {"20240301", "20250601"}, BooksVerdict::kNotTold, 2, ""},
      // Only the number narrows these to one year: the year before's
      // books relabelled would be dated so too.
      {"postings early in the earliest year it may be", "002026", {"20240210", "20240412"}, BooksVerdict::kNotTold, 2,
       ""},
      // Another year's books under this year's names.
      {"the unit file and every posting in the next year", "002026", {"20260110", "20260301"},
       BooksVerdict::kAnotherYears, 0, ""},
      {"another year, one posting in the month after its twelve", "002026", {"20260301", "20270115"},
       BooksVerdict::kAnotherYears, 1, ""},
      {"another year, postings over more than a year outside every month it may run", "002030",
       {"20280101", "20290601"}, BooksVerdict::kAnotherYears, 2, ""},
      // Twelve months to the month, all before any the year may run.
      {"another year, postings over twelve months before every month it may run", "002030",
       {"20230101", "20231231"}, BooksVerdict::kAnotherYears, 2, ""},
  };
  // Each row judged again into the result the row before left holds what
  // a new one does: nothing of another judgement stays in it.
  BooksYear reused;
  reused.unitFile = "unit425.dat";
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    BooksYear found;
    found.unitFile = "unit425.dat";
    JudgeBooksYear(2025, DatedFrom(r.unit), r.dates, &found);
    JudgeBooksYear(2025, DatedFrom(r.unit), r.dates, &reused);
    EXPECT_EQ(reused, found);
    EXPECT_EQ(found.verdict, r.verdict);
    EXPECT_EQ(found.outside, r.outside);
    EXPECT_EQ(found.mendMonths, r.mend);
    EXPECT_EQ(found.otherReading, r.verdict == BooksVerdict::kAsDated && *r.mend);
    // Every verdict but the books as dated is told, naming the unit file.
    const std::string text = BooksYearText(found, "The folder", "2025");
    EXPECT_EQ(text.empty(), r.verdict == BooksVerdict::kAsDated) << text;
    if (!text.empty()) {
      EXPECT_NE(text.find("unit425.dat"), std::string::npos) << text;
      // A way never gives the unit file the months it already dates.
      const std::string way = BooksYearWay(found, "2025", "/f/unit425.dat", "open it again");
      EXPECT_EQ(way.find(std::string("\"Fiscal Date = ") + r.unit + "\""), std::string::npos) << way;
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

// Judged beside the years the configuration lists, a unit file dating a
// listed neighbour's months where none of the books' transactions lies is
// no evidence of theirs, and no reading another year runs is offered; the
// books' own transactions, where they lie in the unit file's months, keep
// it (a year File > New made sharing months, as agreed).
TEST(BooksYear, AYearsMonthsAreJudgedBesideTheYearsListed) {
  const ListedYearMonths fy2026{2026, "/d/fy2026", MonthCount(2026, 6)};        // Jul 2026 to Jun 2027
  const ListedYearMonths crew2026{2026, "/d/fy2026", MonthCount(2025, 8)};      // Sep 2025 to Aug 2026
  const ListedYearMonths unreadable{2026, "/stick/fy2026", -1};
  const struct {
    const char* what;
    int year;
    const char* unit;
    std::vector<std::string> dates;
    std::vector<ListedYearMonths> beside;
    BooksVerdict verdict;
    const char* mend;   // the mend's months, or the other reading's
    int named;          // the year beside named, 0 none
    const char* words;  // in the words that refuse or ask, "" none
  } rows[] = {
      {"a July year holding the neighbour's unit file", 2027, "062026", {"20270705", "20271215"}, {fy2026},
       BooksVerdict::kMend, "Jul 2027 to Jun 2028", 2026,
       "its unit file unit427.dat dates them Jul 2026 to Jun 2027, the months fiscal year 2026 runs (its books in "
       "/d/fy2026): its 2 transactions, dated from July 05, 2027 to December 15, 2027, lie in fiscal year 2027, beside "
       "the years listed, only as Jul 2027 to Jun 2028"},
      {"the same alone, as before", 2027, "062026", {"20270705", "20271215"}, {}, BooksVerdict::kAsDated, "", 0, ""},
      {"the same beside a year whose books cannot be read", 2027, "062026", {"20270705", "20271215"}, {unreadable},
       BooksVerdict::kAsDated, "", 0, ""},
      {"postings from July to March, the neighbour's unit file", 2027, "062026",
       {"20270705", "20271001", "20280315"}, {fy2026}, BooksVerdict::kMend, "Jul 2027 to Jun 2028", 2026, ""},
      {"sharing months with a neighbour, its postings in them", 2027, "062026", {"20261005", "20270105"}, {fy2026},
       BooksVerdict::kAsDated, "", 0, ""},
      {"sharing months with a neighbour, nothing posted", 2027, "062026", {}, {fy2026}, BooksVerdict::kAsDated, "", 0,
       ""},
      {"named by their end, the next year's unit file, neither side told", 2026, "062026", {"20250705", "20251215"},
       {ListedYearMonths{2027, "/d/fy2027", MonthCount(2026, 6)}}, BooksVerdict::kNotTold, "", 2027,
       "dates them Jul 2026 to Jun 2027, the months fiscal year 2027 runs (its books in /d/fy2027)"},
      // A converted crew's year whose every posting was typed a year on:
      // the other reading is the next year's months, not offered.
      {"a reading the next year runs", 2025, "082024", {"20250905", "20260820"}, {crew2026}, BooksVerdict::kAsDated,
       "", 2026, ""},
      {"the same reading with no year beside", 2025, "082024", {"20250905", "20260820"}, {}, BooksVerdict::kAsDated,
       "Sep 2025 to Aug 2026", 0, ""},
      {"dated only in a neighbour's months", 2027, "012030", {"20260705", "20270620"}, {fy2026},
       BooksVerdict::kAnotherYears, "", 2026,
       "lie only in months a year of twelve months shares with the months fiscal year 2026 runs"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    BooksYear found;
    found.unitFile = "unit" + std::to_string(r.year % 100 + 400) + ".dat";
    JudgeBooksYear(r.year, DatedFrom(r.unit), r.dates, &found, r.beside);
    EXPECT_EQ(found.verdict, r.verdict);
    EXPECT_EQ(found.mendMonths, r.mend);
    const int named = found.unitBeside.year + found.datesBeside.year + found.readingBeside.year;
    EXPECT_EQ(named, r.named);
    const std::string year = std::to_string(r.year);
    const std::string text = found.verdict == BooksVerdict::kMend ? UnitFileAgainstBooksText(found, year)
                                                                   : BooksYearText(found, "The folder", year);
    EXPECT_NE(text.find(r.words), std::string::npos) << text;
  }
}

// The other reading is offered only where it does not move the year away
// from its equipment and schedules: dates held in the unit file's months
// and not in the reading's, none in the reading's alone, keep the books as
// their unit file dates them.
TEST(BooksYear, AReadingThatMovesTheYearAwayFromItsEquipmentAndSchedulesIsNotOffered) {
  const struct {
    const char* what;
    std::vector<std::string> held;
    bool offered;
  } rows[] = {
      {"nothing held", {}, true},
      {"an item bought in the reading's months", {"20241001"}, true},
      {"an item bought years before", {"20200301"}, true},
      {"an item bought in the unit file's months only", {"20250901"}, false},
      {"a due date in the unit file's months only, among others", {"20200301", "20260115"}, false},
      // Dates on both sides tell neither reading: the treasurer is asked.
      {"an item in each reading's months alone", {"20250901", "20241001"}, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    BooksYear found;
    JudgeBooksYear(2025, DatedFrom("062025"), {"20240705", "20250620"}, &found, {}, r.held);
    EXPECT_EQ(found.verdict, BooksVerdict::kAsDated);
    EXPECT_EQ(found.otherReading, r.offered);
    EXPECT_EQ(found.heldDate.empty(), r.offered);
  }
}

}  // namespace
