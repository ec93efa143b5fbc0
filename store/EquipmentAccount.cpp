#include "store/EquipmentAccount.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/StoreUtil.h"
#include "store/TransStore.h"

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

// The equipment row a sale brings in, as the rule reads it.
int SaleItem(LONG code) { return code == kSaleOfItemGone ? EquipmentBook::kItemGone : ItemSoldRow(code); }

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
    if (t.factor == -1) book->sales.push_back({t.date, -Posted(t.factor, t.amount), SaleItem(t.itemSold)});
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
        {d == dates.end() ? FiscalStartDate : d->second, -Posted(line.factor, line.amount), SaleItem(line.itemSold)});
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
// The sales the armed settle's operation untied from a deleted item.
std::vector<EquipmentSettle::Posting> untiedSales;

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

// The live posting `sale` stands for: its date, amount and link, read from
// the transaction and, for a line, the line. False when it is gone (or
// cannot be read).
bool ReadSale(const EquipmentSettle::Posting& sale, TransactionRecord* t, LONG* amount, LONG* code) {
  if (ReadTransactionById(sale.id, t) != 1) return false;
  if (sale.line < 0) {
    *amount = t->amount;
    *code = t->itemSold;
    return t->account == kEquipmentAccount;
  }
  const int row = FindLiveLineRow(sale.id, sale.line);
  SupportLineRecord line;
  if (row < 0 || ReadRecord(SupportFile, line, row) != 1 || line.account != kEquipmentAccount) return false;
  *amount = line.amount;
  *code = line.itemSold;
  return true;
}

// Tells which of `sales` still stand naming no item.
void TellUntied(const std::vector<EquipmentSettle::Posting>& sales) {
  std::string list;
  int told = 0, more = 0;
  for (const EquipmentSettle::Posting& sale : sales) {
    TransactionRecord t;
    LONG amount = 0, code = 0;
    if (!ReadSale(sale, &t, &amount, &code) || code != kItemNotNamedYet) continue;
    // A long list is cut: the first ones show which sales to look for.
    if (++told > 12) {
      ++more;
      continue;
    }
    list += "\n" + DescribeSale(sale);
  }
  if (told == 0) return;
  if (more > 0) list += "\n(and " + std::to_string(more) + " more)";
  const std::string text = "These sales no longer name an equipment item (the item they named was deleted):\n" +
                           list + "\n\nOpening and saving each one asks again which item it brings in.";
  DispMessage(text.c_str(), MSG_WARNING);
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
  armed_ = outermost_ = settling = true;
  untiedSales.clear();
}

EquipmentSettle::~EquipmentSettle() {
  if (armed_) settling = false;
  if (outermost_) untiedSales.clear();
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

int EquipmentSettle::Told(int kept) {
  if (!outermost_) return kept;
  std::vector<Posting> sales;
  sales.swap(untiedSales);
  if (kept) TellUntied(sales);
  return kept;
}

int ItemsASaleMayBringIn(const char* saleDate, LONG transactionId, std::vector<ItemForSale>* out) {
  out->clear();
  EquipmentBook book;
  if (!ReadEquipmentBook(&book)) return 0;
  for (const EquipmentBook::Item& item : book.items) {
    if (item.purchased > saleDate) continue;
    bool named = false;
    for (const EquipmentBook::Sale& sale : book.sales) named = named || sale.item == item.row;
    if (!item.removed.empty() && named) continue;
    EquipmentRecord record;
    if (ReadRecord(EquipFile, record, item.row) != 1) {
      DispMessage("Read equip activity", MSG_FATAL);
      return 0;
    }
    // What the transaction itself bought is no item its sale may name.
    if (record.lineKey >= 0 && record.lineKey / 10 == transactionId) continue;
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

bool NamesNoRow(LONG itemSold) {
  return itemSold == kItemNotNamedYet || itemSold == kSaleOfNoItem || itemSold == kSaleOfItemGone;
}

LONG SoundItemSold(LONG itemSold, int account, int factor, LONG transactionId) {
  if (account != kEquipmentAccount || factor != -1) return kItemNotNamedYet;
  if (NamesNoRow(itemSold)) return itemSold;
  if (!NamesLiveItem(itemSold)) return kItemNotNamedYet;
  // An item the same transaction bought: its row may be one the save just
  // freed and filled again.
  EquipmentRecord item;
  if (ReadRecord(EquipFile, item, ItemSoldRow(itemSold)) != 1) return kItemNotNamedYet;
  if (item.lineKey >= 0 && item.lineKey / 10 == transactionId) return kItemNotNamedYet;
  return itemSold;
}

namespace {

// Unties the live records of `file` on 399 (key rows `keys`) whose link
// `untie` says must go: each is written naming no item yet, and `untied`
// gets its posting. False after a failure (shown).
template <class Record, class Keys, class Untie>
bool UntieIn(FILE* file, const Keys& keys, Untie untie, const char* what,
             std::vector<EquipmentSettle::Posting>* untied) {
  for (int r = 0; r < keys.rowCount; ++r) {
    const auto& k = keys.keys[static_cast<size_t>(r)];
    if (k.status == kStatusDeleted || k.account != kEquipmentAccount) continue;
    Record record;
    if (ReadRecord(file, record, r) != 1) {
      ShowStoreError(ERR_READ, what, MSG_FATAL);
      return false;
    }
    if (!untie(record)) continue;
    record.itemSold = kItemNotNamedYet;
    if (WriteRecord(file, record, r) != 1) {
      ShowStoreError(ERR_WRITE, what, MSG_FATAL);
      return false;
    }
    if constexpr (std::is_same_v<Record, SupportLineRecord>)
      untied->push_back({record.id, static_cast<int>(record.line)});
    else
      untied->push_back({record.id, -1});
  }
  return true;
}

template <class Untie>
bool UntieWhere(Untie untie, std::vector<EquipmentSettle::Posting>* untied) {
  return UntieIn<TransactionRecord>(TransFile, TransTable, untie, "equipment transaction", untied) &&
         UntieIn<SupportLineRecord>(SupportFile, SupportTable, untie, "equipment support", untied);
}

}  // namespace

int UntieSalesOf(int row) {
  const LONG code = ItemSoldCode(row);
  std::vector<EquipmentSettle::Posting> untied;
  if (!UntieWhere([code](const auto& record) { return record.itemSold == code; }, &untied)) return 0;
  if (settling) untiedSales.insert(untiedSales.end(), untied.begin(), untied.end());
  else TellUntied(untied);
  return 1;
}

int UntieSalesNamingNoItem(std::vector<EquipmentSettle::Posting>* untied) {
  return UntieWhere(
             [](const auto& record) {
               return record.factor == -1 && !NamesNoRow(record.itemSold) && !NamesLiveItem(record.itemSold);
             },
             untied)
             ? 1
             : 0;
}

std::string DescribeSale(const EquipmentSettle::Posting& sale) {
  TransactionRecord t;
  LONG amount = 0, code = 0;
  if (!ReadSale(sale, &t, &amount, &code)) return "";
  char text[160];
  std::snprintf(text, sizeof text, "account %d, transaction \"%.8s\", dated %s, %s", static_cast<int>(t.account),
                t.number, FormatDateShort(t.date, DF_YYYYMMDD), FormatDollars(amount, 0).GetString());
  return text;
}
