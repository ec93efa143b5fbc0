// Which fiscal year a folder's books are: one judgement, made from what the
// folder holds, for every look at a year's books (the open, the relisting
// of a year's own folder, File > Restore's check of a set, the backup).
//
// The list, the file names and a set's manifest name the books by a
// number; their unit file dates them by a first month and year; their
// transactions are dated. The months a year of a number may run are one
// value (store/FiscalYearMonths.h), read from nothing of the other years:
// the same folder would be judged otherwise as a stick holding another year
// is plugged in or pulled, and the file at fault may be one of those.
//
// - The unit file dates the books in a month the year asked may start in:
//   kAsDated, the books are the year asked as their unit file dates them,
//   whatever their transactions' dates (one dated outside is the books' own
//   fault, counted on the year's nearest day; a converted year's may all
//   lie outside, the old books' checks of December typed in the new year
//   early). Where every transaction lies outside those months and their
//   dates tell other months of the year asked to the month, the books read
//   either way (`otherReading`, the mend's months): the open asks which.
// - It dates them in another year: a unit file copied from another year's
//   folder, or a first month edited by hand. Its first month is then no
//   evidence of the books' (a copied file's is the other year's, which a
//   rollover may have moved), and nothing else in the folder dates a year
//   (a schedule's dates run wherever the schedule sheet lets them, a
//   budget's months are counted from the year's first): the books' own
//   dates alone tell their months. Where they are dated over twelve months
//   to the month, which a year of the number asked runs over: kMend, the
//   unit file is mended to date them so, its first month and year
//   together. Where several years hold them (or only the number asked
//   narrows them to one: they may as well be another year's), or no
//   transaction is dated: kNotTold, nothing is guessed, the books are kept
//   as they are and the words say how to give the months.
// - It dates them in another year and their transactions all lie in its
//   months; or in one year of twelve months none of whose starts the year
//   asked may have, or all outside every month it may run: another year's
//   books under this year's names (kAnotherYears).
// - The unit file dates no year the open takes: kUndated.
#pragma once

#include <string>
#include <vector>

struct UnitFileLines;

enum class BooksVerdict { kUndated, kAsDated, kMend, kNotTold, kAnotherYears };

// A year the configuration lists beside the one judged: its number, its
// folder as listed, and the month its own books start in (a month count,
// store/FiscalYearMonths.h), as they tell it judged alone; -1 where they
// do not (store/YearsBeside.h).
struct ListedYearMonths {
  int year = 0;
  std::string folder;
  int start = -1;
  bool operator==(const ListedYearMonths&) const = default;
};

// What a year's books say of their fiscal year, asked as a year of four
// digits, and the verdict.
struct BooksYear {
  BooksVerdict verdict = BooksVerdict::kUndated;
  bool dated = false;  // their unit file dates them, as the open would
  int firstMonth = 0, startYear = 0, endYear = 0;
  std::string unitFile;  // its name in the folder, as listed
  std::string months;    // "Sep 2024 to Aug 2025"
  int transactions = 0;  // live transactions dated on a calendar day
  int outside = 0;       // of them, dated outside the unit file's months
  std::string outsideWords;  // the first of those, named (DatedOutsideYear)
  std::string firstDate, lastDate;  // the earliest and the latest of their dates (yyyymmdd)
  // The first months of the years of twelve months that hold every
  // transaction, as month counts (year * 12 + month, 0 January): from
  // `holdFrom` to `holdTo` (none when past it: they are dated over more than
  // a year); of them those the year asked may start in, from `fitFrom` to
  // `fitTo`.
  int holdFrom = 0, holdTo = -1, fitFrom = 0, fitTo = -1;
  // kAsDated: every transaction lies outside the unit file's months, and
  // their dates tell the mend's months as the year's too.
  bool otherReading = false;
  // kMend (and `otherReading`): the months the books are, which the unit
  // file is mended to.
  int mendFirstMonth = 0, mendStartYear = 0;
  std::string mendMonths;
  // The year listed beside whose months the unit file dates, where the
  // books' own transactions lie in none of them (their unit file is then
  // no evidence: kMend, kNotTold or kAnotherYears); the one whose months
  // the books' dates lie in alone (kAnotherYears); and the one that runs
  // the months of the other reading, which is then not offered (kAsDated).
  // Year 0: none.
  ListedYearMonths unitBeside, datesBeside, readingBeside;
  // kAsDated: the other reading, told by the transactions, is not offered
  // since it would move the year away from its equipment's and schedules'
  // dates (`heldDate`, the first of them that would lie outside).
  std::string heldDate;
  bool operator==(const BooksYear&) const = default;
};

// The months of a year from its first month (0 January) and start year:
// "Sep 2024 to Aug 2025".
std::string FiscalMonthsText(int firstMonth, int startYear, int endYear);

// Judges books whose unit file's lines are `unit` and whose live
// transactions dated on a calendar day are dated `dates` (yyyymmdd), asked
// as fiscal year `year`: `found`'s unit file's months, their dates'
// counts and the verdict, everything else of it as a new one holds it (its
// words, `outsideWords` and `unitFile` are the caller's, and stay).
//
// Judged beside the years the configuration lists (`beside`, each with the
// months its own books run), a year's months are never another's: a unit
// file dating months a year beside runs, where none of the books'
// transactions lies, is no evidence of theirs; the books' dates then tell
// their months among those the years beside leave free (a mend where one
// year of twelve months is left, another year's books where none is). Nor
// is a reading another year runs offered.
//
// Nor is a reading offered that moves the year away from the dates its
// equipment and schedules are held on (`held`: an item bought or removed,
// a schedule's dates): some of them in the months the unit file dates and
// not in the reading's, none in the reading's alone; every figure of
// account 399 and of the dues would move with it.
void JudgeBooksYear(int year, const UnitFileLines& unit, const std::vector<std::string>& dates, BooksYear* found,
                    const std::vector<ListedYearMonths>& beside = {}, const std::vector<std::string>& held = {});

// Whether the years beside could change `found`, a judgement made without
// them: books whose unit file dates the year asked and that hold no
// transaction, or one in those months, are the year as dated whatever the
// years beside run; every other judgement may name or avoid one of them.
bool YearsBesideMayTell(const BooksYear& found);

// The dates the books' equipment and schedules are held on, from the
// bytes of their files (whole live records only): each item's purchase and
// removal, each schedule's first, second and due dates; calendar days
// only.
std::vector<std::string> HeldDatesOf(const std::string& equipment, const std::string& schedules);

// The month (a month count, store/FiscalYearMonths.h) the books judged
// `found` start in: their unit file's first (kAsDated) or the mend's
// (kMend); -1 when they do not tell one (any other verdict, or books that
// read either way).
int BooksStartMonth(const BooksYear& found);

// The same of the books loaded, as their open read them: the loaded year's
// dates from their unit file, and their transactions' keys (what every
// figure of the year is taken from).
BooksYear JudgeLoadedBooksYear(int year, const std::vector<ListedYearMonths>& beside = {},
                               const std::vector<std::string>& held = {});

// What the books say against their being fiscal year `year` as their unit
// file dates them, after `where` ("The backup in folder ..."; kMend, kNotTold
// and kAnotherYears): the unit file's months and their transactions'
// dates, and what those tell.
std::string BooksYearText(const BooksYear& found, const std::string& where, const std::string& year);

// Why the unit file is mended (kMend): "its unit file unit425.dat dates
// them Sep 2026 to Aug 2027, not as fiscal year 2025: its 14
// transactions, dated from ..., lie in fiscal year 2025 only as Jan 2025 to
// Dec 2025".
std::string UnitFileAgainstBooksText(const BooksYear& found, const std::string& year);

// What mends the unit file (kMend), in the words of a question's Yes:
// "mends the unit file unit425.dat to date them Jan 2025 to Dec 2025, as
// fiscal year 2025".
std::string UnitFileMendWords(const BooksYear& found, const std::string& year);

// The way to books judged otherwise than the unit file dates them, for
// every verdict but kAsDated and kMend, after "Nothing of it was changed.":
// for kNotTold, giving the unit file `unitPath` the first month and year
// the books start in, then `again` ("open it again"); for another year's
// books, the folder that holds the year's own given to File > Restore, or
// the year restored from a backup. `again` empty: the books cannot be
// changed where they lie (a backup set, whose check would then refuse
// it): their files copied into a folder of their own first.
std::string BooksYearWay(const BooksYear& found, const std::string& year, const std::string& unitPath,
                         const std::string& again);
