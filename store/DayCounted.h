// The day a transaction counts on: the one rule every figure of a year
// taken by date reads a transaction's date through (an account's activity
// to a day and the reports "as of" one, the passbooks and the members'
// reserves day by day, account 399's sales, the dues paid, the profit
// centres' splits, the statements and a register's export).
//
// A transaction is posted to its account's balance whatever its date, and
// counted by month in the month it was posted to (its own month, which the
// treasurer chose or its date gave), on every account alike. So that every
// figure counts it once in its year, by date as by month and as in the
// account's balance, a transaction dated within the year counts on its
// date, one dated before the year's first day counts on that first day,
// and one dated after the year's last day, or with no date at all, on that
// last day. Account 399's figures are worked out day by day from its items
// and sales (store/EquipmentBook.h): by month, a sale counts there on a day
// of the month it was posted to (DayCountedInMonth), so that it counts in
// the same month on 399 as on the sale's other account.
//
// The register, the transaction form and the reserve clearance take only a
// date within the year: a transaction dated outside it comes only from
// elsewhere (a year converted from the previous version, whose books may
// hold a camp fee dated a year early; a damaged file). It is the books' own
// fault, named where it comes in (the conversion wizard, the data integrity
// check: DatedOutsideYear below) and never given another date by the
// program, which cannot know the day it was made; nor does it make the
// books another year's (store/BooksYear.h). The treasurer gives it the day
// of the year it should count on in its account's register, as any date.
#pragma once

#include <string>
#include <vector>

#include "store/KeyTable.h"
#include "store/Records.h"

// The day `date` (yyyymmdd) counts on in the year from `first` to `last`
// (yyyymmdd, both within): `date` itself within them, `first` before them,
// else `last`; `date` itself when no year is given (either empty). Only
// the first nine bytes of `date` are read: a damaged record's field may
// hold no end.
const char* DayCounted(const char* date, const char* first, const char* last);
// The same in the loaded year (FiscalStartDate to FiscalEndDate).
const char* DayCounted(const char* date);
// The day a transaction of the loaded year dated `date` and posted to
// calendar month `month` (0 for January) counts on by month: the day it
// counts on (above) when that lies in the month, else the month's nearest
// day. A month that is none of the twelve leaves the day it counts on.
std::string DayCountedInMonth(const char* date, int month);

// How every figure counts a transaction dated outside its year, in the
// one wording every place that names such transactions uses (the
// conversion's status page, the open's question of two readings, the
// relisting's and the restore's questions): "each counts by date on the
// year's nearest day, and by month in the month it was posted to". By date
// is DayCounted's day; by month an account counts a transaction in the
// month it was posted to, whatever its date.
std::string OutsideDatesCountText();

// The transactions of a year's books dated outside it (counted on another
// day than their own by DayCounted), as the conversion wizard and the
// integrity check name them: how many, and the first five in words.
class DatedOutsideYear {
 public:
  // The year from `first` to `last` (yyyymmdd).
  DatedOutsideYear(std::string first, std::string last);
  // Notes `t` when it is the books' (not deleted) and dated outside; the
  // same of the transaction a key of the loaded year's table stands for.
  void Note(const TransactionRecord& t);
  void Note(const TransKey& k);
  int Count() const { return count_; }
  // The first five in words, as they were noted: "transaction "1002" (Camp
  // fee), account 101, 03/05/07"; one with no number by its description,
  // one with no date "no date", one whose date is no calendar day as it is
  // written.
  const std::vector<std::string>& Each() const { return named_; }
  // Each of them, then "and 2 more", joined by "; ".
  std::string Named() const;

 private:
  void Note(char status, LONG account, const std::string& number, const std::string& date, const std::string& payee);
  std::string first_, last_;
  std::vector<std::string> named_;
  int count_ = 0;
};
