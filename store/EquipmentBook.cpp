#include "store/EquipmentBook.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace {

bool InRange(const std::string& d, const std::string& from, const std::string& to) {
  return !d.empty() && d >= from && d <= to;
}

bool Reached(const std::string& d, const std::string& date, bool inclusive) {
  return !d.empty() && (inclusive ? d <= date : d < date);
}

}  // namespace

long long EquipmentBook::OpeningOf(const Item& item) const {
  return item.purchased < start && !RemovedBefore(item) ? std::max(0LL, item.opening) : 0;
}

long long EquipmentBook::OpeningValues() const {
  long long opening = 0;
  for (const Item& item : items) opening += OpeningOf(item);
  return opening;
}

bool EquipmentBook::Brings(const Sale& sale, const Item& item) {
  return item.row >= 0 && sale.item == item.row && item.purchased <= sale.date;
}

bool EquipmentBook::OfNoItem(const Sale& sale) const {
  if (sale.item == kItemGone) return false;
  for (const Item& item : items)
    if (Brings(sale, item)) return false;
  return true;
}

long long EquipmentBook::CarriedSales() const { return OpeningValues() - openingBalance; }

long long EquipmentBook::ItemAt(const Item& item, const std::string& date, bool inclusive,
                                const std::vector<const Sale*>* tied) const {
  // Gone before the year began: nothing on any day of it, its eve too.
  if (RemovedBefore(item)) return 0;
  const bool before = item.purchased < start;
  // No day of the year yet: the value the year opened with.
  if (inclusive ? date < start : date <= start)
    return before && Reached(item.purchased, date, inclusive) ? OpeningOf(item) : 0;
  if (!before && !Reached(item.purchased, date, inclusive)) return 0;
  if (Reached(item.removed, date, inclusive)) return 0;
  const long long value =
      !item.removed.empty() && item.current == 0 ? (before ? item.opening : item.price) : item.current;
  long long sold = 0;
  if (tied != nullptr) {
    for (const Sale* sale : *tied)
      if (Reached(sale->date, date, inclusive)) sold += sale->amount;
  } else {
    for (const Sale& sale : sales)
      if (Brings(sale, item) && Reached(sale.date, date, inclusive)) sold += sale.amount;
  }
  // What its sales brought beyond what 399 held for it is a gain.
  return std::max(0LL, value - sold);
}

long long EquipmentBook::Balance(const std::string& date, bool inclusive) const {
  long long balance = -CarriedSales();
  for (const Item& item : items) balance += ItemAt(item, date, inclusive);
  // A sale of no item, or of an item the year does not hold or had not
  // bought by then, lowers 399 for good; one said to be of an item no
  // longer in the books leaves it.
  for (const Sale& sale : sales)
    if (OfNoItem(sale) && Reached(sale.date, date, inclusive)) balance -= sale.amount;
  return balance;
}

long long EquipmentBook::ItemThrough(int row, const std::string& date) const {
  for (const Item& item : items)
    if (item.row == row) return ItemAt(item, date, true);
  return 0;
}

long long EquipmentBook::ItemSales(int row, const std::string& date) const {
  long long sum = 0;
  for (const Item& item : items)
    if (item.row == row)
      for (const Sale& sale : sales)
        if (Brings(sale, item) && Reached(sale.date, date, true)) sum += sale.amount;
  return sum;
}

long long EquipmentBook::Purchases(const std::string& from, const std::string& to) const {
  long long sum = 0;
  for (const Item& item : items)
    if (!RemovedBefore(item) && InRange(item.purchased, from, to)) sum += item.price;
  return sum;
}

long long EquipmentBook::Sales(const std::string& from, const std::string& to) const {
  long long sum = 0;
  for (const Sale& sale : sales)
    if (InRange(sale.date, from, to)) sum += sale.amount;
  return sum;
}

long long EquipmentBook::ValueChange(const std::string& from, const std::string& to) const {
  return Purchases(from, to) - Sales(from, to) - (BalanceThrough(to) - BalanceBefore(from));
}

std::vector<std::string> EquipmentBook::Days() const {
  std::vector<std::string> days;
  for (const Item& item : items) {
    days.push_back(item.purchased);
    if (!item.removed.empty()) days.push_back(item.removed);
  }
  for (const Sale& sale : sales) days.push_back(sale.date);
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

std::vector<long long> EquipmentBook::HeldOn(const std::vector<std::string>& days) const {
  std::vector<std::vector<const Sale*>> tied(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    for (const Sale& sale : sales)
      if (Brings(sale, items[i])) tied[i].push_back(&sale);
  const long long carried = CarriedSales();
  std::vector<long long> held;
  held.reserve(days.size());
  for (const std::string& day : days) {
    long long balance = -carried;
    for (size_t i = 0; i < items.size(); ++i) balance += ItemAt(items[i], day, true, &tied[i]);
    held.push_back(balance);
  }
  return held;
}

std::vector<EquipmentBook::Low> EquipmentBook::LeftByEach() const {
  // 399 without its sales of no item changes only on the days something
  // happens: its lowest from each such day on, the last day first.
  const std::vector<std::string> days = Days();
  const std::vector<long long> balances = HeldOn(days);
  DayBalances held;
  for (size_t d = 0; d < days.size(); ++d) held.emplace_back(days[d], balances[d]);
  const std::vector<Low> lowestFrom = LowestFromEachDay(held);
  // The sales of no item in their order, each less with those before it.
  std::vector<size_t> order;
  for (size_t k = 0; k < sales.size(); ++k)
    if (OfNoItem(sales[k])) order.push_back(k);
  std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    return std::tie(sales[a].date, sales[a].id, sales[a].line) < std::tie(sales[b].date, sales[b].id, sales[b].line);
  });
  std::vector<Low> left(sales.size(), Low{LLONG_MAX, "", ""});
  long long taken = 0;
  for (size_t k : order) {
    taken += sales[k].amount;
    const size_t d = static_cast<size_t>(std::lower_bound(days.begin(), days.end(), sales[k].date) - days.begin());
    if (d < days.size()) left[k] = {lowestFrom[d].balance - taken, lowestFrom[d].day, lowestFrom[d].until};
  }
  return left;
}

EquipmentBook::Low EquipmentBook::LeftBy(size_t k) const {
  if (k >= sales.size()) return {LLONG_MAX, "", ""};
  if (OfNoItem(sales[k])) return LeftByEach()[k];
  EquipmentBook asNoItem = *this;
  asNoItem.sales[k].item = kNoItem;
  return asNoItem.LeftByEach()[k];
}

DayBalances EquipmentBook::Held() const {
  std::vector<std::string> days = Days();
  days.insert(days.begin(), std::string());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  const std::vector<long long> balances = HeldOn(days);
  DayBalances held;
  for (size_t d = 0; d < days.size(); ++d) held.emplace_back(days[d], balances[d]);
  return held;
}

DayBalances EquipmentBook::ByEachDay(const Sale& sale, const DayBalances& held) const {
  const auto same = [&sale](const Sale& s) { return s.id == sale.id && s.line == sale.line; };
  const auto own = std::find_if(sales.begin(), sales.end(), same);
  // A sale the book ties to an item counts for that item in it: read
  // without it.
  if (own != sales.end() && !OfNoItem(*own)) {
    EquipmentBook without = *this;
    std::erase_if(without.sales, same);
    return without.ByEachDay(sale);
  }
  // The sales of no item before it, by date; it itself from its day on.
  const auto key = std::tie(sale.date, sale.id, sale.line);
  std::vector<const Sale*> before;
  for (const Sale& s : sales)
    if (!same(s) && OfNoItem(s) && std::tie(s.date, s.id, s.line) < key) before.push_back(&s);
  std::sort(before.begin(), before.end(), [](const Sale* a, const Sale* b) { return a->date < b->date; });
  // 399 without them moves on the days of `held` only: its own day is
  // one it stands on as it stood at the end of the day before.
  DayBalances by;
  long long taken = 0;
  size_t next = 0;
  const auto put = [&](const std::string& day, long long balance) {
    for (; next < before.size() && before[next]->date <= day; ++next) taken += before[next]->amount;
    by.emplace_back(day, balance - taken - (sale.date <= day ? sale.amount : 0));
  };
  bool ownDay = false;
  for (size_t d = 0; d < held.size(); ++d) {
    const std::string& day = held[d].first;
    if (!ownDay && d > 0 && sale.date < day) put(sale.date, held[d - 1].second);
    ownDay = ownDay || sale.date <= day;
    put(day, held[d].second);
  }
  if (!ownDay && !held.empty()) put(sale.date, held.back().second);
  return by;
}
