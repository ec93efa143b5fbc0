// Account 399, the equipment account, by one rule that the postings, the
// equipment store, the integrity check, the rollover, the conversion of
// the previous version's books and every report share:
//
// - 399 on a date holds the value of the items held on that date, less the
//   sales posted on it (postings with factor -1) that no removal has yet
//   taken up.
// - An item is held from its purchase date until the day before its
//   removal date. A held item carries its current value, a change of it
//   counting from the year's first day (or its purchase); an item removed
//   later carried, until its removal, its opening value (bought before the
//   year) or its price (bought within it): a change of its value is part
//   of its removal.
// - A removal takes up every sale posted on 399 on or before its date that
//   no earlier removal took up: it writes off what 399 still carries for
//   the item, the item's value less those sales (a sale above the value
//   leaves a gain).
// - The year opens with the sales the old year had not taken up: the
//   opening values of the items bought before the year less 399's opening
//   balance. The rollover opens 399 at the old year's closing balance, so
//   that difference is carried, not a fault. The previous version carried
//   no sales into a year: a year converted from it opens 399 at its items'
//   opening values.
//
// So a sale and a removal never take an item out twice, a removal moves
// no month before it, and the balance the postings and the equipment store
// keep is the one the rule gives; the integrity check asks only about a
// difference from it.
#pragma once

#include <string>
#include <vector>

// The figures the rule reads, as plain values.
struct EquipmentBook {
  struct Item {
    std::string purchased;  // yyyymmdd
    std::string removed;    // yyyymmdd, empty while held
    long long opening = 0;  // its opening value
    long long price = 0;
    long long current = 0;  // its current value
  };
  struct Sale {
    std::string date;  // yyyymmdd
    long long amount = 0;
  };
  std::string start;          // the fiscal year's first day, yyyymmdd
  long long openingBalance = 0;  // 399's stored opening balance
  std::vector<Item> items;       // the items not deleted
  std::vector<Sale> sales;       // the live postings on 399 with factor -1

  // 399 at the end of `date` (inclusive) or at its start (exclusive). Before
  // the year it holds the items bought by then at their opening values,
  // less the carried sales: on the year's eve, its opening balance.
  long long BalanceThrough(const std::string& date) const { return Balance(date, true); }
  long long BalanceBefore(const std::string& date) const { return Balance(date, false); }
  // 399 after every record of the year.
  long long BalanceNow() const { return Balance("99999999", true); }
  // What the items and the sales moved between two balances: the prices of
  // the items bought from `from` through `to`, and the sales posted then.
  long long Purchases(const std::string& from, const std::string& to) const;
  long long Sales(const std::string& from, const std::string& to) const;
  // The value the equipment lost from `from` through `to`: depreciation and
  // the removals' write-offs (negative for a gain).
  long long ValueChange(const std::string& from, const std::string& to) const;
  // The sales carried from the old year, not yet taken up.
  long long CarriedSales() const;
  // The opening values of the items bought before the year: 399's opening
  // balance when the year carries no sales.
  long long OpeningValues() const;

 private:
  long long Balance(const std::string& date, bool inclusive) const;
};
