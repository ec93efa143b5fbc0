#include "store/EquipmentAccount.h"

#include <cstring>

#include "common/Dates.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/StoreUtil.h"

namespace {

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
    book->items.push_back({item.purchaseDate, item.dateRemoved, item.openingValue, item.price, item.currentValue, r});
  }
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
    if (k.status == kStatusDeleted || k.account != kEquipmentAccount) continue;
    TransactionRecord t;
    if (ReadRecord(TransFile, t, r) != 1) {
      ShowStoreError(ERR_READ, "equipment transaction", MSG_FATAL);
      return 0;
    }
    if (t.factor == -1) book->sales.push_back({t.date, -Posted(t.factor, t.amount), ItemSoldRow(t.itemSold)});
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
    book->sales.push_back(
        {d == dates.end() ? FiscalStartDate : d->second, -Posted(line.factor, line.amount), ItemSoldRow(line.itemSold)});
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

int ItemsASaleMayBringIn(std::vector<ItemForSale>* out) {
  out->clear();
  EquipmentBook book;
  if (!ReadEquipmentBook(&book)) return 0;
  for (const EquipmentBook::Item& item : book.items) {
    if (!item.removed.empty() && book.ItemSalesNow(item.row) != 0) continue;
    const EquipKey& k = EquipTable.keys[static_cast<size_t>(item.row)];
    out->push_back({item.row, std::string(k.description, strnlen(k.description, sizeof k.description)),
                    item.purchased, item.removed, book.ItemNow(item.row)});
  }
  return 1;
}

bool NamesLiveItem(LONG itemSold) {
  const int row = ItemSoldRow(itemSold);
  return row >= 0 && row < EquipTable.rowCount && EquipTable.keys[static_cast<size_t>(row)].status != kStatusDeleted;
}

namespace {

// Rewrites the live records of `file` on 399 (key rows `keys`) that name
// the item `code`, to name none; false after a failure (shown).
template <class Record, class Keys>
bool UntieIn(FILE* file, const Keys& keys, LONG code, const char* what) {
  for (int r = 0; r < keys.rowCount; ++r) {
    const auto& k = keys.keys[static_cast<size_t>(r)];
    if (k.status == kStatusDeleted || k.account != kEquipmentAccount) continue;
    Record record;
    if (ReadRecord(file, record, r) != 1) {
      ShowStoreError(ERR_READ, what, MSG_FATAL);
      return false;
    }
    if (record.itemSold != code) continue;
    record.itemSold = kNoItemSold;
    if (WriteRecord(file, record, r) != 1) {
      ShowStoreError(ERR_WRITE, what, MSG_FATAL);
      return false;
    }
  }
  return true;
}

}  // namespace

int UntieSalesOf(int row) {
  const LONG code = ItemSoldCode(row);
  return UntieIn<TransactionRecord>(TransFile, TransTable, code, "equipment transaction") &&
                 UntieIn<SupportLineRecord>(SupportFile, SupportTable, code, "equipment support")
             ? 1
             : 0;
}
