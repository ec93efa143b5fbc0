#include "store/EquipmentAccount.h"

#include <algorithm>
#include <cstring>

#include "common/Dates.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/StoreUtil.h"

namespace {

bool InRange(const std::string& d, const std::string& from, const std::string& to) {
  return !d.empty() && d >= from && d <= to;
}

// The row of the live account 399, -1 when there is none. The rows are
// walked, not the index: the integrity check asks before it sorts again.
int EquipmentAccountRow() {
  for (int r = 0; r < AcctTable.rowCount; ++r) {
    const AcctKey& k = AcctTable.keys[static_cast<size_t>(r)];
    if (k.status == kStatusLive && k.number == kEquipmentAccount) return r;
  }
  return -1;
}

}  // namespace

long long EquipmentBook::CarriedSales() const {
  long long opening = 0;
  for (const Item& item : items)
    if (item.purchased < start) opening += item.opening;
  return opening - openingBalance;
}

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

int ReadEquipmentBook(EquipmentBook* book) {
  *book = EquipmentBook{};
  book->start = FiscalStartDate;
  if (const int row = EquipmentAccountRow(); row >= 0) {
    AccountRecord acct;
    if (ReadRecord(AcctFile, acct, row) != 1) {
      ShowStoreError(ERR_READ, "equipment account", MSG_FATAL);
      return 0;
    }
    book->openingBalance = acct.openingBalance;
  }
  for (int r = 0; r < EquipTable.rowCount; ++r) {
    if (EquipTable.keys[static_cast<size_t>(r)].status == kStatusDeleted) continue;
    EquipmentRecord item;
    if (ReadRecord(EquipFile, item, r) != 1) {
      DispMessage("Read equip activity", MSG_FATAL);
      return 0;
    }
    book->items.push_back({item.purchaseDate, item.dateRemoved, item.openingValue, item.price, item.currentValue});
  }
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
    if (k.status == kStatusDeleted || k.account != kEquipmentAccount) continue;
    TransactionRecord t;
    if (ReadRecord(TransFile, t, r) != 1) {
      ShowStoreError(ERR_READ, "equipment transaction", MSG_FATAL);
      return 0;
    }
    if (t.factor == -1) book->sales.push_back({t.date, -Posted(t.factor, t.amount)});
  }
  const TransactionDates dates = LiveTransactionDates();
  for (int s = 0; s < SupportTable.rowCount; ++s) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(s)];
    if (k.status == kStatusDeleted || k.account != kEquipmentAccount) continue;
    SupportLineRecord line;
    if (ReadRecord(SupportFile, line, s) != 1) {
      ShowStoreError(ERR_READ, "equipment support", MSG_FATAL);
      return 0;
    }
    if (line.factor != -1) continue;
    // A line whose transaction is gone still posts: it counts from the
    // year's first day.
    const auto d = dates.find(k.id);
    book->sales.push_back({d == dates.end() ? FiscalStartDate : d->second, -Posted(line.factor, line.amount)});
  }
  return 1;
}

int EquipmentBalanceThrough(const char* date, long long* balanceOut) {
  EquipmentBook book;
  if (!ReadEquipmentBook(&book)) return 0;
  *balanceOut = book.BalanceThrough(date);
  return 1;
}

namespace {

bool settling = false;  // an armed settle is open

// 399's stored current balance; false when the year has no account 399.
bool StoredBalance(long long* out, bool* failed) {
  const int row = EquipmentAccountRow();
  if (row < 0) return false;
  AccountRecord acct;
  if (ReadRecord(AcctFile, acct, row) != 1) {
    ShowStoreError(ERR_READ, "equipment account", MSG_FATAL);
    *failed = true;
    return false;
  }
  *out = acct.currentBalance;
  return true;
}

}  // namespace

EquipmentSettle::EquipmentSettle(bool touchesEquipment) {
  if (!touchesEquipment || settling) return;
  EquipmentBook book;
  if (!StoredBalance(&stored_, &failed_)) return;
  if (!ReadEquipmentBook(&book)) {
    failed_ = true;
    return;
  }
  rule_ = book.BalanceNow();
  armed_ = settling = true;
}

EquipmentSettle::~EquipmentSettle() {
  if (armed_) settling = false;
}

int EquipmentSettle::Settle() {
  if (failed_) return 0;
  if (!armed_) return 1;
  armed_ = settling = false;
  EquipmentBook book;
  long long stored = 0;
  bool failed = false;
  if (!StoredBalance(&stored, &failed)) return failed ? 0 : 1;
  if (!ReadEquipmentBook(&book)) return 0;
  const long long missed = (book.BalanceNow() - rule_) - (stored - stored_);
  if (missed == 0) return 1;
  return UpdateAcctBalance(kEquipmentAccount, 0, missed, "equipment account");
}
