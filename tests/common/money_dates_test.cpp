/*
 * Checks how money amounts held as whole cents, and dates held as text in one of twenty numbered
 * layouts, are formatted, read, compared and stepped. Tables of inputs drive many of the tests,
 * each row going through one function whose text lands in the caller's buffer or comes back as a
 * result. Some formatters return a pointer into a ring of reused buffers, so their text lasts only
 * for a limited number of further calls. The fiscal-year checks set global variables before they
 * call, because the answers depend on them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "common/Dates.h"
#include "common/Money.h"

TEST(Money, FormatAndParse) {
  // Amounts are cents, so -5 keeps both its sign and a zero for the dollars. LONG_MIN has no
  // positive counterpart in a long, so plain negation would overflow; its row expects a 64-bit
  // long.
  const std::pair<long, const char*> plain[] = {
      {0, "0.00"},         {-5, "-0.05"}, {100, "1.00"}, {123456, "1234.56"}, {-2147483647L, "-21474836.47"},
      {LONG_MIN, "-92233720368547758.08"}};
  for (const auto& c : plain) EXPECT_STREQ(FormatCents(c.first), c.second) << c.first;

  EXPECT_EQ(FormatDollars(-1, 0), "($0.01)");
  EXPECT_EQ(FormatDollars(-1234, 1), "($ 12.34)");
  EXPECT_EQ(FormatDollars(1234, 0), "$12.34");
  // Every amount above in dollars: the same digits, a sign as parentheses.
  for (const auto& c : plain) {
    const bool negative = c.second[0] == '-';
    // Skips the minus sign, since parentheses take its place: "-0.05" becomes "($0.05)", or "($
    // 0.05)" with the blank.
    const std::string digits = c.second + (negative ? 1 : 0);
    for (int blank : {0, 1})
      EXPECT_EQ(std::string(FormatDollars(c.first, blank)),
                (negative ? "(" : "") + std::string(blank ? "$ " : "$") + digits + (negative ? ")" : ""))
          << c.first;
  }

  // Reading ends at the first character that cannot continue a plain decimal, so "1,234.50" and
  // "1e5" both give one dollar, 100 cents. Results are held within 2147483647 either way:
  // "-21474836.48" lies one cent beyond and gives the limit. Rounding must follow the decimal
  // digits, because 1.005 as a binary double lies slightly below its written value and would round
  // to 100 instead of 101.
  const std::pair<const char*, long> parsed[] = {
      {"($12.34)", -1234}, {"-12.34", -1234}, {"12.34-", -1234}, {"$ -12.34", -1234}, {"12.346", 1235},
      {"12", 1200},        {"", 0},           {"abc", 0},        {"1,234.50", 100},   {"0.29", 29},
      {"$99999.99", 9999999},
      // Malformed and oversized input: no overflow, no foreign number forms.
      {"99999999999999999999", 2147483647L}, {"-21474836.48", -2147483647L}, {"21474836.47", 2147483647L},
      {"inf", 0},          {"nan", 0},        {"0x1A", 0},       {"1e5", 100},        {"+7.5", 750},
      // Leading zeros are no extra length; fractions round as written in decimal.
      {"000000000012.34", 1234}, {"0000000000", 0}, {"-0000000000099", -9900}, {"1.005", 101}, {"2.675", 268},
      {"12.995", 1300}, {"0.0049", 0}, {"21474836.465", 2147483647L}};
  for (const auto& c : parsed) EXPECT_EQ(ParseDollars(c.first), c.second) << c.first;
}

TEST(Money, TheEleventhResultReusesTheFirstBuffer) {
  const char* first = FormatCents(1);
  // Together with the first call these nine fill ten buffers, so the first text still stands; the
  // call after them overwrites it.
  for (int i = 0; i < 9; ++i) FormatCents(2);
  EXPECT_STREQ(first, "0.01");
  FormatCents(3);
  EXPECT_STREQ(first, "0.03");
}

TEST(Money, SignsAndColumnLabels) {
  // 'A' and 'S' keep the sign of the amount, 'E' and 'L' turn it around.
  EXPECT_EQ(SignByAcctLetter('A', 5), 5);
  EXPECT_EQ(SignByAcctLetter('S', 5), 5);
  EXPECT_EQ(SignByAcctLetter('E', 5), -5);
  EXPECT_EQ(ApplyAcctLetterSign('L', 5), -5);
  EXPECT_EQ(ApplyAcctLetterSign('A', -5), -5);
  struct Case {
    long acct;
    int side;
    int sign;
    const char* label;
  } cases[] = {{101, 1, 0, "Dep"}, {101, 2, 0, "W/D"}, {450, 1, 0, "Chg"}, {599, 2, 0, "Ref"},
               {650, 1, 1, "Pmt(+)"}, {650, 0, 1, "Ref(-)"}, {750, 1, 0, "Dep"}, {900, 1, 1, "All"},
               {850, 1, 0, "???"}};
  for (const Case& c : cases) {
    // The longest label expected here, "Pmt(+)", takes seven bytes with its terminator.
    char out[8];
    GetAmountColumnLabel(c.acct, c.side, c.sign, out);
    EXPECT_STREQ(out, c.label) << c.acct;
  }
}

TEST(Dates, OneDateInEveryFormatCode) {
  // 5 March 2003, 14:07:09
  const char* expected[20] = {"05-Mar-03", "05-Mar-03 14:07", "01407", "140709", "03/05", "03/05/03", "03/03",
                              "03/05/03", "0305", "030503", "03052003", "Mar", "Mar 2003", "March 05, 2003",
                              "030641407", "030305", "0303051407", "03Mar051407", "20030305", "20030305140709"};
  // The code is the index into the expected texts, so renumbering a code means reordering the
  // table.
  for (int code = 0; code < 20; ++code) {
    char out[32];
    FormatDate("20030305140709", DF_YYYYMMDDHHMISS, code, out);
    EXPECT_STREQ(out, expected[code]) << code;
  }
  // Starts non-empty, so the check proves that code 20, one past the last, clears the buffer and
  // does not merely leave it alone.
  char out[32] = "x";
  FormatDate("20030305", DF_YYYYMMDD, 20, out);
  EXPECT_STREQ(out, "");
}

// A date given in any code is shown in the layout ShownDateCode names for
// it: the parts the code holds, none empty between separators, and the
// same calendar date read back from what is shown.
TEST(Dates, EachCodeIsShownWithTheDatePartsItHolds) {
  // 5 March 2003, 14:07:09, in every code; what each is shown as.
  const char* shown[20] = {"03/05/03", "03/05/03", "01407",    "140709",   "03/05",    "03/05/03", "03/03",
                           "03/05/03", "0305",     "03/05/03", "03/05/03", "Mar",      "Mar 2003", "03/05/03",
                           "03/05/03", "03/05/03", "03/05/03", "03/05/03", "03/05/03", "03/05/03"};
  for (int code = 0; code < 20; ++code) {
    SCOPED_TRACE(code);
    char given[32], out[32], date[32], back[32];
    FormatDate("20030305140709", DF_YYYYMMDDHHMISS, code, given);
    const int as = ShownDateCode(code);
    FormatDate(given, code, as, out);
    EXPECT_STREQ(out, shown[code]);
    // A date part missing between two separators would show up as a double slash.
    EXPECT_EQ(std::string(out).find("//"), std::string::npos);
    FormatDate(given, code, DF_YYYYMMDD, date);
    // Both the given and the shown text go to the same full layout, so a part lost on the way to
    // display makes the two differ.
    FormatDate(out, as, DF_YYYYMMDD, back);
    EXPECT_STREQ(back, date);
  }
}

TEST(Dates, ReadingTheCodes) {
  // Two-digit years turn at 50: "50" is 2050 and "51" is 1951. In the day-of-year layout day 60 is
  // 29 February in leap year 2004 (31 + 29) but 1 March in 2003. Those rows also leave out the
  // time digits, which must not spoil the date.
  struct Case {
    const char* in;
    int code;
    const char* out18;
  } cases[] = {
      {"3/5/3", DF_MM_DD_YY_SPLIT, "20030305"},  {"990101", DF_YYMMDD, "19990101"},
      {"500101", DF_YYMMDD, "20500101"},         {"510101", DF_YYMMDD, "19510101"},
      {"05-MAR-03", DF_DD_MON_YY, "20030305"},   {"March 05, 2003", DF_LONG, "20030305"},
      {"DECEMBER 31, 1999", DF_LONG, "19991231"}, {"  03.05.03 ", DF_MM_DD_YY, "20030305"},
      {"04060", DF_YYDDDHHMI, "20040229"},       {"03060", DF_YYDDDHHMI, "20030301"},
      {"04366", DF_YYDDDHHMI, "20041231"},       {"04061", DF_YYDDDHHMI, "20040301"},
      {"12312003", DF_MMDDYYYY, "20031231"},
  };
  for (const Case& c : cases) {
    char out[32];
    FormatDate(c.in, c.code, DF_YYYYMMDD, out);
    EXPECT_STREQ(out, c.out18) << c.in;
  }
  char out[32];
  // The year 04, day 060 and a time of 0000, since the source holds no time.
  FormatDate("20040229", DF_YYYYMMDD, DF_YYDDDHHMI, out);
  EXPECT_STREQ(out, "040600000");
  char mm[16], dd[16], yy[16], hh[16];
  // Parts the caller does not want are passed as null. The buffers start uninitialised, so the
  // parser itself must write an empty string for parts the layout lacks, here year and hour.
  ParseDate("12/25", DF_MM_DD_SPLIT, nullptr, &yy, nullptr, nullptr, &mm, nullptr, &dd, nullptr, &hh, nullptr, nullptr);
  EXPECT_STREQ(mm, "12");
  EXPECT_STREQ(dd, "25");
  EXPECT_STREQ(yy, "");
  EXPECT_STREQ(hh, "");
}

TEST(Dates, OverlongFieldsOfTheSlashAndLongFormsStayBounded) {
  struct Case {
    const char* in;
    int code;
  } cases[] = {{"9/2147483647", DF_MM_YY_SPLIT},       {"2/2147483647", DF_MM_DD_SPLIT},
               {"99999999999/1/1", DF_MM_DD_YY_SPLIT}, {"1/1/-2147483648", DF_MM_DD_YY_SPLIT},
               {"March 2147483647, 2147483647", DF_LONG}, {"May 1, 99999999999999", DF_LONG}};
  for (const Case& c : cases) {
    char out[32];
    FormatDate(c.in, c.code, DF_YYYYMMDD, out);
    // The exact text for such numbers is left open; it only has to fit the buffer and not be
    // empty.
    EXPECT_LT(std::strlen(out), sizeof out) << c.in;
    EXPECT_STRNE(out, "") << c.in;
  }
}

TEST(Dates, ShortAndLongRings) {
  const char* first = FormatDateLong("20030305", DF_YYYYMMDD);
  EXPECT_STREQ(first, "March 05, 2003");
  // The first result and these three fill four buffers, so the fifth call reuses the first.
  for (int i = 0; i < 3; ++i) FormatDateLong("20040101", DF_YYYYMMDD);
  EXPECT_STREQ(first, "March 05, 2003");
  FormatDateLong("20040101", DF_YYYYMMDD);
  EXPECT_STREQ(first, "January 01, 2004");
  EXPECT_STREQ(FormatDateShort("20030305", DF_YYYYMMDD), "03/05/03");
}

// Stored dates compare without being formatted; the order must be the one
// their full formatting gives, odd and short texts included.
TEST(Dates, StoredDatesCompareAsTheirFullFormsDo) {
  const char* dates[] = {"20080101", "20071231", "20080229", "20081399", "00000000", "99991231",
                         "19510101", "2008010",  "2008-1-1", "",         "20080101x"};
  // Only the sign of a strcmp result has a meaning, so both sides are reduced to -1, 0 or 1 before
  // they are compared.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const char* a : dates)
    for (const char* b : dates) {
      char fa[32], fb[32];
      FormatDate(a, DF_YYYYMMDD, DF_YYYYMMDDHHMISS, fa);
      FormatDate(b, DF_YYYYMMDD, DF_YYYYMMDDHHMISS, fb);
      EXPECT_EQ(sign(CompareDates(a, b, DF_YYYYMMDD)), sign(std::strcmp(fa, fb))) << a << " / " << b;
    }
}

TEST(Dates, ACalendarDateIsEightDigitsOfADayThatIs) {
  // 2000 is a leap year because 400 divides it, 1900 is not. Year 0000, a ninth digit and a
  // trailing newline are refused too.
  const struct {
    const char* text;
    bool date;
  } cases[] = {{"20080229", true},  {"20070229", false}, {"20000229", true},  {"19000229", false},
               {"20081231", true},  {"20081301", false}, {"20080100", false}, {"20080431", false},
               {"00010101", true},  {"00000101", false}, {"", false},         {"2008010", false},
               {"200801011", false}, {"2008-1-01", false}, {"2008AB01", false}, {"20080101\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsCalendarDate(c.text), c.date);
  }
  EXPECT_FALSE(IsCalendarDate(nullptr));
}

TEST(Dates, CompareRangeAndSteps) {
  EXPECT_GT(CompareDates("20030101", "20021231", DF_YYYYMMDD), 0);
  // The arguments are start, end, then the date. Empty bounds let everything here through, but
  // with bounds set an empty date is outside; the end day itself is inside.
  EXPECT_TRUE(DateInRange("", "", "", DF_YYYYMMDD));
  EXPECT_TRUE(DateInRange("", "", "20030101", DF_YYYYMMDD));
  EXPECT_FALSE(DateInRange("20030101", "20031231", "20040101", DF_YYYYMMDD));
  EXPECT_FALSE(DateInRange("20030101", "20031231", "", DF_YYYYMMDD));
  EXPECT_TRUE(DateInRange("20030101", "20031231", "20031231", DF_YYYYMMDD));

  const std::pair<const char*, const char*> back[] = {
      {"20040301", "20040229"}, {"20030301", "20030228"}, {"20030101", "20021231"}, {"20030415", "20030414"}};
  for (const auto& c : back) {
    // Eight digits and the terminator.
    char out[9];
    AddToDate(c.first, 0, 0, -1, out);
    EXPECT_STREQ(out, c.second) << c.first;
  }
  char out[9];
  AddToDate("20031231", 0, 0, 1, out);
  EXPECT_STREQ(out, "20040101");
  AddToDate("20040228", 0, 0, 1, out);
  EXPECT_STREQ(out, "20040229");

  // Months count from 0, and a range may wrap past the year's end: 9 to 2 holds 11 and 0 but not
  // 5.
  EXPECT_TRUE(MonthInRange(9, 2, 11));
  EXPECT_TRUE(MonthInRange(9, 2, 0));
  EXPECT_FALSE(MonthInRange(9, 2, 5));
  EXPECT_TRUE(MonthInRange(0, 11, 5));
  // With a year that starts in month 6 of 2003, month 0 comes after the turn of the year and so
  // belongs to 2004.
  FiscalFirstMonth = 6;
  FiscalStartYear = 2003;
  EXPECT_EQ(GetFiscalYearOfMonth(0), 2004);
  EXPECT_EQ(GetFiscalYearOfMonth(6), 2003);

  char stamp[32];
  GetTimestamp(DF_YYYYMMDD, stamp);
  // The text depends on the clock, so only its length is fixed.
  EXPECT_EQ(std::strlen(stamp), 8u);
}

TEST(Dates, DefaultDateIsTodayInsideTheYearElseItsStartOrItsEnd) {
  std::strcpy(TodayDate, "20031115");
  std::strcpy(FiscalStartDate, "20020701");
  std::strcpy(FiscalEndDate, "20030630");
  // The flag alone decides, not a comparison of dates: today's date lies after the fiscal year's
  // end here, yet 0 still gives today.
  TodayVsFiscalYear = 0;
  EXPECT_EQ(GetDefaultDateText(false), "11/15/03");
  // A year that has not begun: its first day.
  TodayVsFiscalYear = -1;
  EXPECT_EQ(GetDefaultDateText(false), "07/01/02");
  EXPECT_STREQ(DefaultDateOfYear(), "20020701");
  TodayVsFiscalYear = 1;
  EXPECT_EQ(GetDefaultDateText(false), "06/30/03");
  // The stored form, even with no date edit around to normalise it.
  EXPECT_EQ(GetDefaultDateText(true), "20030630");
  // The flag is global and outlives this test, so it goes back to 0.
  TodayVsFiscalYear = 0;
}
