// Account 399, the equipment account, by one rule that the postings, the
// equipment store, the integrity check, the rollover, the conversion of
// the previous version's books and every report share. Each sale posted on
// 399 (a posting with factor -1) names the item it brings in, or none:
//
// - An item removed before the year began counts in no figure of the year:
//   not in its opening balance, on no day of it, in no purchase, value
//   change or write-off of it (the year before wrote it off).
// - An item counts from its purchase until the day before its removal, at
//   its value less the sales tied to it dated on or before the day, and
//   never below zero: what its sales brought beyond its value is a gain. Its
//   value is its current value, a change of it counting from the year's
//   first day (or its purchase). An item removed before its removal kept
//   its value (current value 0) counts at its opening value (bought before
//   the year) or its price (bought within it) until its removal.
// - The removal writes off what the item still counts for: its value less
//   its sales (a gain when they brought more).
// - A sale tied to an item after the item's removal is a gain on its date
//   and leaves 399 alone.
// - A sale tied to no item lowers 399 on its date, for good; so does one
//   tied to an item bought after its date, which is no item it could
//   bring in.
// - A sale of an item these books no longer hold (removed in an earlier
//   year) is a gain on its date and leaves 399 alone, as a sale after the
//   removal does.
// - The year opens with its items' opening values less what its opening
//   balance leaves out: sales of no item carried from earlier years (the
//   rollover carries a sold item at its value less its sales, so a rolled
//   year leaves nothing out for its items). The previous version carried no
//   sales into a year: a year converted from it opens 399 at its items'
//   opening values.
//
// So a sale and a removal never take an item out twice, a removal moves
// no month before it, and the balance the postings and the equipment store
// keep is the one the rule gives; the integrity check asks only about a
// difference from it.
//
// 399 by a sale of no item, on each day, counts of the sales of no item
// only it and those before it (by date, then transaction and line): the
// items' removals, the sales tied to them and every day count, the sales
// of no item after it do not, so that 399 below zero is laid at the sale
// that took it there, and a later one does not make an earlier one's
// answer wrong. What the sale leaves 399 at is the lowest 399 stands at by
// it from the end of its day on; a change of the books is judged by it
// day by day (LoweredBelowZero, store/LowestBalance.h).
#pragma once

#include <string>
#include <vector>

#include "store/LowestBalance.h"

// The figures the rule reads, as plain values.
struct EquipmentBook {
  struct Item {
    std::string purchased;  // yyyymmdd
    std::string removed;    // yyyymmdd, empty while held
    long long opening = 0;  // its opening value
    long long price = 0;
    long long current = 0;  // its current value
    int row = -1;           // its row in the equipment file
  };
  // What a sale brings in when it names no equipment row.
  static constexpr int kNoItem = -1;    // none: 399 goes down by it
  static constexpr int kItemGone = -2;  // an item no longer in the books: 399 stays
  struct Sale {
    std::string date;  // yyyymmdd
    long long amount = 0;
    int item = kNoItem;  // the equipment row of the item it brings in, or one of the above
    long id = 0;         // its transaction
    int line = -1;       // its line of the transaction; -1 for the transaction's own posting
  };
  // Where 399 stands lowest: the balance and its day (yyyymmdd).
  using Low = LowPoint;
  std::string start;             // the fiscal year's first day, yyyymmdd
  long long openingBalance = 0;  // 399's stored opening balance
  std::vector<Item> items;       // the items not deleted
  std::vector<Sale> sales;       // the live postings on 399 with factor -1

  // 399 at the end of `date` (inclusive) or at its start (exclusive). Before
  // the year it holds the items bought by then at their opening values,
  // less the carried sales: on the year's eve, its opening balance.
  long long BalanceThrough(const std::string& date) const { return Balance(date, true); }
  long long BalanceBefore(const std::string& date) const { return Balance(date, false); }
  // 399 after every record of the year.
  long long BalanceNow() const { return Balance(kAfterEveryDate, true); }
  // What the item at equipment row `row` counts for in 399 at the end of
  // `date`: its value less its sales while held (never below zero), 0
  // before its purchase and from its removal on.
  long long ItemThrough(int row, const std::string& date) const;
  long long ItemNow(int row) const { return ItemThrough(row, kAfterEveryDate); }
  // The sales tied to the item at `row` dated through `date`, or all of them.
  long long ItemSales(int row, const std::string& date) const;
  long long ItemSalesNow(int row) const { return ItemSales(row, kAfterEveryDate); }
  // What the items and the sales moved between two balances: the prices of
  // the items bought from `from` through `to`, and the sales posted then.
  long long Purchases(const std::string& from, const std::string& to) const;
  long long Sales(const std::string& from, const std::string& to) const;
  // The value the equipment lost from `from` through `to`: depreciation and
  // the removals' write-offs (negative for a gain).
  long long ValueChange(const std::string& from, const std::string& to) const;
  // Whether `sale` brings in `item`: it names the item's row, and the item
  // was bought by the sale's date.
  static bool Brings(const Sale& sale, const Item& item);
  // Whether `sale` lowers 399 for good, on its date: it brings in no item
  // the year holds, and names none no longer in the books.
  bool OfNoItem(const Sale& sale) const;
  // The sales of no item carried from earlier years.
  long long CarriedSales() const;
  // The opening values of the items bought before the year and not
  // removed before it: 399's opening balance when the year carries no
  // sales.
  long long OpeningValues() const;
  // What `item` counts for in 399's opening balance: its opening value
  // (never below zero) when bought before the year and not removed before
  // it, else nothing.
  long long OpeningOf(const Item& item) const;
  // Whether `item` was removed before the year began.
  bool RemovedBefore(const Item& item) const { return !item.removed.empty() && item.removed < start; }
  // What sale `k` (an index of `sales`), counted as a sale of no item,
  // leaves 399 at (above).
  Low LeftBy(size_t k) const;
  // The same for every sale of no item at once, one entry per sale of
  // `sales` (that of a sale of an item means nothing).
  std::vector<Low> LeftByEach() const;
  // 399 by `sale` (above), counted as a sale of no item, at the end of each
  // day it moves: the year's opening first (day empty), the sale's own day
  // among them. A sale of the book with the same transaction and line is
  // taken out first: the book is read for a sale as it holds it, or with
  // the sale moved or changed, or with a sale of no amount where the book
  // holds none.
  DayBalances ByEachDay(const Sale& sale) const { return ByEachDay(sale, Held()); }
  // The same from `held`, this book's Held() worked out once for many
  // sales.
  DayBalances ByEachDay(const Sale& sale, const DayBalances& held) const;
  // 399 without its sales of no item at the end of each day it moves, the
  // year's opening first (day empty).
  DayBalances Held() const;

 private:
  static constexpr const char* kAfterEveryDate = "99999999";
  long long Balance(const std::string& date, bool inclusive) const;
  // 399 without its sales of no item at the end of each of `days` (in
  // date order).
  std::vector<long long> HeldOn(const std::vector<std::string>& days) const;
  // The days 399 moves on: the items' purchases and removals and the
  // sales' dates, in order, each once.
  std::vector<std::string> Days() const;
  // `tied`, when given, are the sales that bring the item in (Brings),
  // gathered once for many days.
  long long ItemAt(const Item& item, const std::string& date, bool inclusive,
                   const std::vector<const Sale*>* tied = nullptr) const;
};
