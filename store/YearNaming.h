// How this installation names its fiscal years. A year that does not start
// in January runs over two calendar years, and its number is the one it
// starts in or the one it ends in, as the treasurer named the first year
// (each rollover names the next one on). A year's unit file that came from
// elsewhere (a backup set, a year's folder given to be listed) dates its
// books; whether those are the books of the year asked for is told by the
// installation's own naming, never by "either of its two years".
#pragma once

#include <string>

enum class YearNaming {
  kNotKnown,     // no year of the installation runs over two calendar years (or they disagree)
  kByStartYear,  // fiscal year 2025 runs from a month of 2025 into 2026
  kByEndYear,    // fiscal year 2025 runs from a month of 2024 into 2025
};

// The naming the installation's listed years show: the loaded year's as
// its open dated it, every other one's as its own unit file dates it (read
// as the open reads it; a folder away or a file that does not read says
// nothing). Only years that run over two calendar years tell; kNotKnown
// when none does, or they disagree. `leaveOut` (four digits), when given,
// is a year whose books are being judged by it: it has no say, its unit
// file being the one at fault when it is (ask it of the loaded year only
// to open it again: the dates its last open judged are its say).
YearNaming InstallationYearNaming(const char* leaveOut = nullptr);

// The number `naming` gives the fiscal year that starts in `startYear` and
// ends in `endYear`; with the naming not known, a year within one calendar
// year is that year's, and one over two is named by its start (as the words
// of a refusal name it).
int FiscalYearNumber(YearNaming naming, int startYear, int endYear);

// Whether fiscal year `number` is the year from `startYear` to `endYear` as
// `naming` names it. With the naming not known, a year over two calendar
// years may be named by either.
bool NamesFiscalYear(YearNaming naming, int number, int startYear, int endYear);

// The words that say how `naming` names a year over two calendar years
// ("this installation names a fiscal year by the year it ends in"); empty
// when it is not known.
std::string YearNamingWords(YearNaming naming);
