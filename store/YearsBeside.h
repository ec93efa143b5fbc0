// The years the configuration lists beside a year, each with the months
// its own books run: what every reader and writer of a year's months judges
// them against (the open, the relisting, File > Restore's check of a set,
// File > Backup, File > New, the mend of a unit file), so that no year is
// taken, made or mended in months another listed year runs.
//
// A year's months are its books', judged alone (store/BooksYear.h), never
// against the others: its unit file's where it dates a month the year may
// start in (as the treasurer last had them, books that read either way
// too), or the months its transactions tell where it dates another year.
// A year whose books cannot be read now (a stick pulled), or do not tell
// their months, runs months nobody can tell: it is listed with none, and
// nothing is judged against it. A unit file copied from a neighbour's
// folder claims that neighbour's months; the judgement beside it takes a
// unit file's months from a year beside only where the year's own
// transactions lie in none of them, so a neighbour's copy never makes the
// books that do lie in their months another year's.
#pragma once

#include <string>
#include <vector>

#include "store/BooksYear.h"

// The month (a month count) the books judged alone as `found` run from, as
// a year beside another: -1 where they tell none (above).
int MonthsRunBeside(const BooksYear& found);

// Every year the configuration lists but `year` (four digits), each read
// from its folder as its next open would hold it.
std::vector<ListedYearMonths> YearsListedBeside(int year);

// The months the twelve from `start` (a month count) share with each year
// of `beside`, and the year named: "Jul 2026 to Dec 2026 with fiscal year
// 2026 (Jan 2026 to Dec 2026, its books in /data/fy2026)", joined by
// " and "; empty for none.
std::string YearsSharingText(int start, const std::vector<ListedYearMonths>& beside);
