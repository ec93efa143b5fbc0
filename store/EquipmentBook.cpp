#include "store/EquipmentBook.h"

#include <algorithm>

namespace {

bool InRange(const std::string& d, const std::string& from, const std::string& to) {
  return !d.empty() && d >= from && d <= to;
}

}  // namespace

long long EquipmentBook::OpeningValues() const {
  long long opening = 0;
  for (const Item& item : items)
    if (item.purchased < start) opening += item.opening;
  return opening;
}

long long EquipmentBook::CarriedSales() const { return OpeningValues() - openingBalance; }

long long EquipmentBook::Balance(const std::string& date, bool inclusive) const {
  auto reached = [&](const std::string& d) { return !d.empty() && (inclusive ? d <= date : d < date); };
  // No day of the year yet: the items bought by then at the values the
  // year opened with, less the sales the old year carried.
  if (inclusive ? date < start : date <= start) {
    long long held = 0;
    for (const Item& item : items)
      if (item.purchased < start && reached(item.purchased)) held += item.opening;
    return held - CarriedSales();
  }
  long long held = 0;
  for (const Item& item : items) {
    const bool before = item.purchased < start;
    if (!before && !reached(item.purchased)) continue;
    if (reached(item.removed)) continue;
    held += item.removed.empty() ? item.current : before ? item.opening : item.price;
  }
  // The sales and the removals in date order; a removal takes up the sales
  // of its own day.
  struct Event {
    std::string date;
    bool removal;
    long long amount;
  };
  std::vector<Event> events;
  for (const Sale& sale : sales)
    if (reached(sale.date)) events.push_back({sale.date, false, sale.amount});
  for (const Item& item : items)
    if (reached(item.removed)) events.push_back({item.removed, true, 0});
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.date != b.date ? a.date < b.date : !a.removal && b.removal;
  });
  long long pending = CarriedSales();
  for (const Event& e : events) pending = e.removal ? 0 : pending + e.amount;
  return held - pending;
}

long long EquipmentBook::Purchases(const std::string& from, const std::string& to) const {
  long long sum = 0;
  for (const Item& item : items)
    if (InRange(item.purchased, from, to)) sum += item.price;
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
