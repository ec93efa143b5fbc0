#include "store/EquipmentAccount.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"
#include "common/ShownAsTyped.h"
#include "store/AcctClass.h"
#include "store/DayCounted.h"
#include "store/KeyTable.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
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

std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// The day of each live transaction by its id, gathered at the first line
// on 399 that asks: most years post no line there, and read none.
class LineDates {
 public:
  // The day a line of transaction `id` counts on: its transaction's, or,
  // the transaction gone, the year's first day (the line still posts).
  std::string Of(LONG id) {
    if (!dates_) dates_ = LiveTransactionDates();
    const auto d = dates_->find(id);
    return d == dates_->end() ? FiscalStartDate : d->second;
  }

 private:
  std::optional<TransactionDates> dates_;
};

}  // namespace

int ReadEquipmentBook(EquipmentBook* book) {
  *book = EquipmentBook{};
  book->start = FiscalStartDate;
  if (const int row = EquipmentAccountRow(); row >= 0) {
    AccountRecord acct;
    if (ReadRecord(AcctFile, acct, row) != 1) {
      ShowStoreError(ERR_READ, "equipment account", MSG_FAILURE);
      return 0;
    }
    book->openingBalance = acct.openingBalance;
  }
  for (int r = 0; r < EquipTable.rowCount; ++r) {
    if (EquipTable.keys[static_cast<size_t>(r)].status == kStatusDeleted) continue;
    EquipmentRecord item;
    if (ReadRecord(EquipFile, item, r) != 1) {
      DispMessage("Read equip activity", MSG_FAILURE);
      return 0;
    }
    book->items.push_back({item.purchaseDate, item.dateRemoved, item.openingValue, item.price, item.currentValue, r});
  }
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
    if (k.status == kStatusDeleted || k.account != kEquipmentAccount) continue;
    TransactionRecord t;
    if (ReadRecord(TransFile, t, r) != 1) {
      ShowStoreError(ERR_READ, "equipment transaction", MSG_FAILURE);
      return 0;
    }
    if (t.factor == -1)
      book->sales.push_back({DayCounted(t.date), -Posted(t.factor, t.amount), SaleItem(t.itemSold), t.id, -1});
  }
  LineDates dates;
  for (int s = 0; s < SupportTable.rowCount; ++s) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(s)];
    if (k.status == kStatusDeleted || k.account != kEquipmentAccount) continue;
    SupportLineRecord line;
    if (ReadRecord(SupportFile, line, s) != 1) {
      ShowStoreError(ERR_READ, "equipment support", MSG_FAILURE);
      return 0;
    }
    if (line.factor != -1) continue;
    book->sales.push_back({dates.Of(k.id), -Posted(line.factor, line.amount), SaleItem(line.itemSold), line.id,
                           static_cast<int>(line.line)});
  }
  return 1;
}

EquipmentBook BookToSave(const EquipmentBook& stored, const TransactionRecord& t, const SupportLineRecord* lines) {
  EquipmentBook book = stored;
  std::erase_if(book.sales, [&t](const EquipmentBook::Sale& s) { return s.id == t.id; });
  const std::string date = DayCounted(Field(t.date, sizeof t.date).c_str());
  if (t.account == kEquipmentAccount && t.factor == -1)
    book.sales.push_back({date, -Posted(t.factor, t.amount), SaleItem(t.itemSold), t.id, -1});
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    const SupportLineRecord& l = lines[i];
    if (l.account == kEquipmentAccount && l.factor == -1)
      book.sales.push_back({date, -Posted(l.factor, l.amount), SaleItem(l.itemSold), t.id, i});
  }
  return book;
}

long long OpeningCounted(const EquipmentRecord& item) {
  EquipmentBook book;
  book.start = FiscalStartDate;
  return book.OpeningOf({Field(item.purchaseDate, sizeof item.purchaseDate),
                         Field(item.dateRemoved, sizeof item.dateRemoved), item.openingValue, item.price,
                         item.currentValue});
}

int EquipmentBalanceThrough(const char* date, long long* balanceOut) {
  EquipmentBook book;
  if (!ReadEquipmentBook(&book)) return 0;
  *balanceOut = book.BalanceThrough(date);
  return 1;
}

namespace {

// How a sale that names no item is named: a way both screens offer on a
// stored sale, whether or not anything of it is changed (the grid saves no
// row left as it was).
constexpr const char* kHowToNameASale =
    "\"Item Sold...\" asks again which item it brings in: in the register of its account (Edit > Accounts..., "
    "the account, Register), a button of the transaction form once the sale is chosen, and on the menu of the "
    "sale's account cell in the register grid (a right click).";

bool settling = false;  // an armed settle is open
// Why a sale was left naming no item: its item deleted, bought after it,
// or moved back before it while the sale stood answered "No item", given
// while the item it had named, or another it could bring in, was dated
// after it and could not be offered; or, so answered, no item it could
// bring in stands dated after it any more (deleted, turned into an
// expense, dated otherwise); or, asked again since and not answered, an
// item it could bring in became listable on its date; or, answered "No
// item" at all, 399 stands below zero by it since on a day it did not, or
// lower below zero than it stood that day.
enum class Why {
  kDeleted,
  kBoughtAfter,
  kAnsweredNoItem,
  kAnsweredNoItemOtherDatedAfter,
  kAskedAgainItemListable,
  kNoItemNoneDatedAfter,
  kNoItemBelowZero,
  kNoItemLowerBelowZero
};
// A sale the armed settle's operation untied from an item, and why; for
// one named for what it could bring in, also whether the operation took
// 399 below zero by it on days it did not stand so (kNoItemBelowZero) or
// lower than it stood below zero (kNoItemLowerBelowZero), so that both
// reasons are told.
struct Untied {
  EquipmentSettle::Posting sale;
  Why why = Why::kDeleted;
  std::optional<Why> alsoLowered;
};
std::vector<Untied> untiedSales;

// A sale answered "No item" (standing, or asked again since and not
// answered yet); for one answered while an item it could bring in was
// dated after it, the items it could bring in when the armed settle began
// (each known by the posting that bought it, which a purchase posted anew
// keeps, or by its row when entered by hand).
struct NoItemAnswer {
  EquipmentSettle::Posting sale;
  std::vector<long long> listable;
  LONG code = kItemNotNamedYet;  // its answer
  std::string date;              // its date, yyyymmdd
  bool stands = false;           // AnswerStands of it
};
std::vector<NoItemAnswer> noItemAnswers;
// The books when the armed settle began, which the answers standing then
// are judged against at its end.
EquipmentBook bookBefore;
// The transaction the armed settle's operation saves as a screen gave it;
// -1 for none.
LONG savedByOperation = -1;
// What 399 holds for each item at the end of the year when the armed
// settle began: what the rollover carries into the next year.
std::vector<std::pair<int, long long>> itemsCarried;

// The "No item" answers of `book` (the loaded year's), standing or asked
// again since, with what each answered while an item was dated after it
// could bring in now. False after a failure (shown).
// `stored` is the book as the store holds it now (ReadEquipmentBook, with
// nothing written since), which each answer's items are judged on.
bool ReadNoItemAnswers(const EquipmentBook& book, std::vector<NoItemAnswer>* out, const EquipmentBook& stored);
// Those answered while an item was dated after them that could bring in
// an item now they could not bring in before (bought, moved or posted on
// or before the sale since) are named to the treasurer and asked about
// again, also when named before; so is one whose answer the operation left
// no longer standing in `book`, the loaded year's books as the operation
// left them (AnswerStands against the books `before` it: no item
// it could bring in is dated after it any more, or it leaves 399 below
// zero, or below zero on a day it was not when the treasurer was asked, or
// lower that day: NoItemTakenBelowZero), as 399 would go down by
// it for an item no longer there (one left so by an earlier run is the
// integrity check's). Asked again, it is named again when an item becomes
// listable for it (the purchase entered again on or before it). A sale
// named for what it could bring in that the operation also took 399 below
// zero by is told for both. The sales of the transaction the operation
// saves were asked at its save and are left as answered. False after a
// failure (shown).
bool ReaskNoItemAnswers(BooksChange& change, const std::vector<NoItemAnswer>& answers, const EquipmentBook& book,
                        const EquipmentBook& before);

std::vector<std::pair<int, long long>> ItemsCarried(const EquipmentBook& book) {
  std::vector<std::pair<int, long long>> carried;
  for (const EquipmentBook::Item& item : book.items) carried.emplace_back(item.row, book.ItemNow(item.row));
  return carried;
}

// 399's stored current balance; false when the year has no account 399.
bool StoredBalance(long long* out, bool* failed) {
  const int row = EquipmentAccountRow();
  if (row < 0) return false;
  AccountRecord acct;
  if (ReadRecord(AcctFile, acct, row) != 1) {
    ShowStoreError(ERR_READ, "equipment account", MSG_FAILURE);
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

// Those of `sales` still untied.
std::vector<EquipmentSettle::Posting> StillUntied(const std::vector<EquipmentSettle::Posting>& sales) {
  std::vector<EquipmentSettle::Posting> still;
  for (const EquipmentSettle::Posting& sale : sales) {
    TransactionRecord t;
    LONG amount = 0, code = 0;
    if (ReadSale(sale, &t, &amount, &code) && IsUntied(code)) still.push_back(sale);
  }
  return still;
}

// What a change that named sales for what they could bring in also did by
// them to 399: the second reason they are to be answered again.
std::string AlsoLoweredText(Why lowered) {
  return lowered == Why::kNoItemBelowZero
             ? "Also, since this change 399 stands below zero by them on days it did not (what held it up deleted, "
               "moved, dated otherwise or turned into an expense, or another sale of no item before them)."
             : "Also, 399 stood below zero by them already, and this change took it lower still (what held it up "
               "deleted, moved, dated otherwise or turned into an expense, or another sale of no item before them).";
}

// Tells which of `sales` still stand naming no item, and why: `why`, and
// `alsoLowered` when the change took 399 below zero by them too.
void TellUntied(const std::vector<EquipmentSettle::Posting>& sales, Why why,
                std::optional<Why> alsoLowered = std::nullopt) {
  const std::vector<EquipmentSettle::Posting> still = StillUntied(sales);
  if (still.empty()) return;
  const std::string head =
      why == Why::kAnsweredNoItem
          ? "These sales were answered \"No item\" while the item they had named was dated after them and could not "
            "be offered:\n"
      : why == Why::kAnsweredNoItemOtherDatedAfter
          ? "These sales were answered \"No item\" while an item they could bring in was dated after them and could "
            "not be offered; what they could bring in has changed since: an item can be chosen now that could not "
            "be then:\n"
      : why == Why::kNoItemNoneDatedAfter
          ? "These sales were answered \"No item\" while an item they could bring in was dated after them and could "
            "not be offered; no such item is dated after them now (deleted, turned into an expense or dated "
            "otherwise), so each is to be answered again, with \"Item Sold...\" (below): a sale of an item these books "
            "no longer hold is answered \"An item no longer in these books\":\n"
      : why == Why::kAskedAgainItemListable
          ? "These sales were answered \"No item\", then left to be answered again, and have not been answered since; "
            "an item they could bring in has since been entered, or dated on or before them, and can be chosen now:\n"
      : why == Why::kNoItemBelowZero
          ? "These sales were answered \"No item\" (399 goes down by the sale); since this change 399 stands below "
            "zero by them on days it did not (what held it up deleted, moved, dated otherwise or turned into an "
            "expense, or another sale of no item before them), so each is to be answered again, with \"Item "
            "Sold...\" (below): a sale of an item these books no longer hold is answered \"An item no longer in "
            "these books\":\n"
      : why == Why::kNoItemLowerBelowZero
          ? "These sales were answered \"No item\" (399 goes down by the sale), and 399 stood below zero by them "
            "already; this change took it lower still (what held it up deleted, moved, dated otherwise or turned "
            "into an expense, or another sale of no item before them), so each is to be answered again, with \"Item "
            "Sold...\" (below): a sale of an item these books no longer hold is answered \"An item no longer in these "
            "books\":\n"
          : std::string("These sales no longer name an equipment item (the item they named was ") +
                (why == Why::kBoughtAfter ? "bought after them" : "deleted") + "):\n";
  std::string text = head + ListOfSales(still) + "\n\n";
  if (alsoLowered) text += AlsoLoweredText(*alsoLowered) + "\n\n";
  text += kHowToNameASale;
  DispMessage(text.c_str(), MSG_WARNING);
}

// A sale untied twice in one operation (its item deleted and taken back,
// then bought after it) is told once, for the last reason.
void TellUntied(const std::vector<Untied>& untied) {
  for (Why why : {Why::kDeleted, Why::kBoughtAfter, Why::kAnsweredNoItem, Why::kAnsweredNoItemOtherDatedAfter,
                  Why::kAskedAgainItemListable, Why::kNoItemNoneDatedAfter, Why::kNoItemBelowZero,
                  Why::kNoItemLowerBelowZero}) {
    for (std::optional<Why> also : {std::optional<Why>(), std::optional<Why>(Why::kNoItemBelowZero),
                                    std::optional<Why>(Why::kNoItemLowerBelowZero)}) {
      std::vector<EquipmentSettle::Posting> sales;
      for (size_t i = 0; i < untied.size(); ++i) {
        bool later = false;
        for (size_t j = i + 1; j < untied.size(); ++j)
          later = later || (untied[j].sale.id == untied[i].sale.id && untied[j].sale.line == untied[i].sale.line);
        if (!later && untied[i].why == why && untied[i].alsoLowered == also) sales.push_back(untied[i].sale);
      }
      TellUntied(sales, why, also);
    }
  }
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
  itemsCarried = ItemsCarried(book);
  // `book` is the book as stored: nothing was written since it was read.
  if (!ReadNoItemAnswers(book, &noItemAnswers, book)) {
    failed_ = true;
    return;
  }
  bookBefore = std::move(book);
  savedByOperation = -1;
  armed_ = outermost_ = settling = true;
  untiedSales.clear();
}

EquipmentSettle::~EquipmentSettle() {
  if (armed_) settling = false;
  if (outermost_) {
    untiedSales.clear();
    savedByOperation = -1;
  }
}

void EquipmentSettle::Saving(LONG id) {
  if (armed_) savedByOperation = id;
}

int EquipmentSettle::Settle(BooksChange& change) {
  if (failed_) return 0;
  if (!armed_) return 1;
  armed_ = settling = false;
  EquipmentBook book;
  long long stored = 0;
  bool failed = false;
  if (!StoredBalance(&stored, &failed)) return failed ? 0 : 1;
  if (!ReadEquipmentBook(&book)) return 0;
  // What 399 holds for an item at the year's end follows the sales tied to
  // it, records the rollover does not carry: a change of it is a change of
  // what the next year opens with all the same.
  if (ItemsCarried(book) != itemsCarried) StoreUndoCarriedFiguresChanged();
  std::vector<NoItemAnswer> answers;
  answers.swap(noItemAnswers);
  if (!ReaskNoItemAnswers(change, answers, book, bookBefore)) return 0;
  const long long missed = (book.BalanceNow() - rule_) - (stored - stored_);
  if (missed == 0) return 1;
  return UpdateAcctBalance(change, kEquipmentAccount, 0, missed, "equipment account");
}

int EquipmentSettle::Told(int kept) {
  if (!outermost_) return kept;
  std::vector<Untied> sales;
  sales.swap(untiedSales);
  if (kept) TellUntied(sales);
  return kept;
}

namespace {

// Whether `item` was bought by transaction `transactionId`: no item its
// own sale brings in (its save may delete it, and its row serve another
// item).
bool BoughtBy(const EquipmentRecord& item, LONG transactionId) {
  return item.lineKey >= 0 && item.lineKey / 10 == transactionId;
}

// Whether `item` may be what a sale of transaction `transactionId` dated
// `saleDate` brings in: bought by that day, and not by the transaction
// itself.
bool MayBringIn(const EquipmentRecord& item, const char* saleDate, LONG transactionId) {
  if (std::strncmp(item.purchaseDate, saleDate, sizeof item.purchaseDate) > 0) return false;
  return !BoughtBy(item, transactionId);
}

// The book a sale of transaction `transactionId` is answered against: the
// transaction's own sales left out, so that a stored sale asked again is
// offered the items as they stood without it (an item held at its whole
// value on the sale's date, a removed item it named itself). Taken from
// `stored` where the caller read the book once for reads that write
// nothing between them; read here otherwise. 0 after a failure (shown).
int ReadBookWithout(LONG transactionId, EquipmentBook* book, const EquipmentBook* stored) {
  if (stored != nullptr) *book = *stored;
  else if (!ReadEquipmentBook(book)) return 0;
  if (transactionId > 0)
    std::erase_if(book->sales, [transactionId](const EquipmentBook::Sale& s) { return s.id == transactionId; });
  return 1;
}

// Whether `item` of `book` is offered to a sale on a day it held it: held
// (sold in part or not), or removed with no sale naming it.
bool OnOffer(const EquipmentBook& book, const EquipmentBook::Item& item) {
  if (item.removed.empty()) return true;
  for (const EquipmentBook::Sale& sale : book.sales)
    if (EquipmentBook::Brings(sale, item)) return false;
  return true;
}

// Calls take(item, its record) for each item of `book` a sale of
// transaction `transactionId` could bring in on a day it held it: on offer,
// and not bought by the transaction itself. 0 after a failure (shown).
template <class Take>
int ForEachItemOnOffer(const EquipmentBook& book, LONG transactionId, Take take) {
  for (const EquipmentBook::Item& item : book.items) {
    if (!OnOffer(book, item)) continue;
    EquipmentRecord record;
    if (ReadRecord(EquipFile, record, item.row) != 1) {
      DispMessage("Read equip activity", MSG_FAILURE);
      return 0;
    }
    if (!BoughtBy(record, transactionId)) take(item, record);
  }
  return 1;
}

// Whether an item a sale of transaction `transactionId` dated `saleDate`
// could bring in is bought after that day, and so not offered to it.
// False after a failure (shown).
bool AnItemOnOfferIsDatedAfter(const char* saleDate, LONG transactionId, const EquipmentBook* stored = nullptr) {
  EquipmentBook book;
  if (!ReadBookWithout(transactionId, &book, stored)) return false;
  bool after = false;
  const std::string date = saleDate;
  const int ok = ForEachItemOnOffer(book, transactionId, [&after, &date](const EquipmentBook::Item& item,
                                                                        const EquipmentRecord&) {
    after = after || item.purchased > date;
  });
  return ok && after;
}

// ItemsASaleMayBringIn, of the book as `stored` (nullptr: as read here).
int ItemsOnOfferTo(const char* saleDate, LONG transactionId, const EquipmentBook* stored,
                   std::vector<ItemForSale>* out) {
  out->clear();
  EquipmentBook book;
  if (!ReadBookWithout(transactionId, &book, stored)) return 0;
  return ForEachItemOnOffer(book, transactionId, [&](const EquipmentBook::Item& item, const EquipmentRecord& record) {
    if (!MayBringIn(record, saleDate, transactionId)) return;
    const EquipKey& k = EquipTable.keys[static_cast<size_t>(item.row)];
    out->push_back({item.row, Field(k.description, sizeof k.description),
                    Field(record.inventoryId, sizeof record.inventoryId), item.purchased, item.price, item.removed,
                    book.ItemThrough(item.row, saleDate)});
  });
}

// ItemAnswerStands, of the book as `stored` (nullptr: as read here).
bool ItemAnswerStandsOn(LONG itemSold, const char* saleDate, LONG transactionId, const EquipmentBook* stored);

}  // namespace

int ItemsASaleMayBringIn(const char* saleDate, LONG transactionId, std::vector<ItemForSale>* out) {
  return ItemsOnOfferTo(saleDate, transactionId, nullptr, out);
}

bool NamesLiveItem(LONG itemSold) {
  const int row = ItemSoldRow(itemSold);
  return row >= 0 && row < EquipTable.rowCount && EquipTable.keys[static_cast<size_t>(row)].status != kStatusDeleted;
}

bool NamesNoRow(LONG itemSold) {
  return itemSold == kItemNotNamedYet || itemSold == kSaleOfItemGone || IsUntied(itemSold) || IsNoItemAnswer(itemSold);
}

bool IsNoItemAnswer(LONG itemSold) {
  return itemSold == kSaleOfNoItem || itemSold == kNoItemBelowZero || itemSold == kNoItemWhileOneDatedAfter ||
         itemSold == kNoItemWhileOneDatedAfterBelowZero || itemSold == kNoItemAskedAgain ||
         NoItemUnofferedRow(itemSold) >= 0;
}

bool NamesItemASaleMayBringIn(LONG itemSold, const char* saleDate, LONG transactionId) {
  if (!NamesLiveItem(itemSold)) return false;
  EquipmentRecord item;
  return ReadRecord(EquipFile, item, ItemSoldRow(itemSold)) == 1 && MayBringIn(item, saleDate, transactionId);
}

namespace {

// The row an answer keeps (untied from it, or "No item" while it could not
// be offered); -1 for any other code.
int KeptRow(LONG code) { return std::max(UntiedFromRow(code), NoItemUnofferedRow(code)); }

// What a link to an item's row becomes when the row no longer holds that
// item: a tie or an untie forgets the row and stays untied, a "No item"
// answer stays one given while an item could not be offered, so that the
// purchase entered again on or before the sale names it.
LONG Forgotten(LONG code) { return NoItemUnofferedRow(code) >= 0 ? kNoItemWhileOneDatedAfter : kItemUntied; }

// `code`, or, when it is an answer that keeps a row no longer holding a
// live item, that answer with the row forgotten: the row may serve another
// item later.
LONG KeptWhileLive(LONG code) {
  const int kept = KeptRow(code);
  return kept < 0 || NamesLiveItem(ItemSoldCode(kept)) ? code : Forgotten(code);
}

// The same kind of link as `code` to the item now at `row`.
LONG OnRow(LONG code, int row) {
  if (UntiedFromRow(code) >= 0) return UntiedFromCode(row);
  if (NoItemUnofferedRow(code) >= 0) return NoItemUnofferedCode(row);
  return ItemSoldCode(row);
}

}  // namespace

LONG SoundItemSold(LONG itemSold, int account, int factor, LONG transactionId, const char* saleDate) {
  if (account != kEquipmentAccount || factor != -1) return kItemNotNamedYet;
  if (KeptRow(itemSold) >= 0) return KeptWhileLive(itemSold);
  if (NamesNoRow(itemSold)) return itemSold;
  return NamesItemASaleMayBringIn(itemSold, saleDate, transactionId) ? itemSold : kItemNotNamedYet;
}

namespace {

// Whether a "No item" answer was given while the sale left 399 below zero,
// the question saying so.
bool AskedBelowZero(LONG code) { return code == kNoItemBelowZero || code == kNoItemWhileOneDatedAfterBelowZero; }

// A book with what each of its sales of no item leaves 399 at, and 399
// without them day by day, worked out once, for the many answers a pass
// over the sales judges.
class JudgedBook {
 public:
  explicit JudgedBook(const EquipmentBook& book) : book_(book) {}
  // What `sale`, counted as a sale of no item, leaves 399 at; a balance of
  // LLONG_MAX when the book does not hold it. Worked out for every sale at
  // the first ask.
  EquipmentBook::Low LeftBy(const EquipmentSettle::Posting& sale) const {
    for (size_t k = 0; k < book_.sales.size(); ++k) {
      const EquipmentBook::Sale& s = book_.sales[k];
      if (s.id != sale.id || s.line != sale.line) continue;
      if (!book_.OfNoItem(s)) return book_.LeftBy(k);
      if (left_.empty()) left_ = book_.LeftByEach();
      return left_[k];
    }
    return {LLONG_MAX, "", ""};
  }
  // The sale of the book that `sale` is; null when it holds none.
  const EquipmentBook::Sale* Find(const EquipmentSettle::Posting& sale) const {
    for (const EquipmentBook::Sale& s : book_.sales)
      if (s.id == sale.id && s.line == sale.line) return &s;
    return nullptr;
  }
  // 399 by `sale` at the end of each day it moves (EquipmentBook::ByEachDay).
  DayBalances ByEachDay(const EquipmentBook::Sale& sale) const {
    if (!held_) held_ = book_.Held();
    return book_.ByEachDay(sale, *held_);
  }

 private:
  const EquipmentBook& book_;
  mutable std::vector<EquipmentBook::Low> left_;
  mutable std::optional<DayBalances> held_;
};

// Where the change from the books `before` to `book` takes 399 below zero
// by the sale `sale` (by it: store/EquipmentBook.h), day by day from its
// day in `book` on, by the one rule of a balance below zero
// (LoweredBelowZero): on a day it stood at or above zero by the sale, or
// lower than it stood by it that day where it stood below zero already.
// The sale stood in `before` as `before` holds it (on its own date there,
// re-dated or not), or, held there by none, for nothing at its place.
// Nothing for a sale `book` does not hold.
std::optional<Lowering> TakenBelowZeroBy(const JudgedBook& book, const EquipmentSettle::Posting& sale,
                                         const JudgedBook& before) {
  const EquipmentBook::Sale* now = book.Find(sale);
  if (now == nullptr) return std::nullopt;
  EquipmentBook::Sale was = *now;
  was.amount = 0;
  if (const EquipmentBook::Sale* held = before.Find(sale)) was = *held;
  return LoweredBelowZero(before.ByEachDay(was), book.ByEachDay(*now), now->date);
}

// Whether the link stands as to what it leaves 399 at: any but a "No item"
// answer; one that leaves 399 at or above zero; one the treasurer was told
// leaves 399 below zero (asked so, or asked again since and not answered
// yet), while the change from `before` takes 399 below zero by it on no
// day (TakenBelowZeroBy; none: as told).
bool BalancePartStands(const JudgedBook& book, const EquipmentSettle::Posting& sale, LONG itemSold,
                       const JudgedBook* before) {
  if (!IsNoItemAnswer(itemSold) || book.LeftBy(sale).balance >= 0) return true;
  if (!AskedBelowZero(itemSold) && itemSold != kNoItemAskedAgain) return false;
  return before == nullptr || !TakenBelowZeroBy(book, sale, *before);
}

bool AnswerStandsIn(const JudgedBook& book, const EquipmentSettle::Posting& sale, LONG itemSold, const char* saleDate,
                    const JudgedBook* before, const EquipmentBook* stored = nullptr) {
  return ItemAnswerStandsOn(itemSold, saleDate, sale.id, stored) && BalancePartStands(book, sale, itemSold, before);
}

}  // namespace

EquipmentBook::Low NoItemLeaves(const EquipmentBook& book, const EquipmentSettle::Posting& sale) {
  return JudgedBook(book).LeftBy(sale);
}

LONG AnswerForSale(LONG before, LONG chosen, const EquipmentBook& book, const EquipmentSettle::Posting& sale,
                   const char* saleDate) {
  if (chosen != kSaleOfNoItem) return chosen;
  const LONG transactionId = sale.id;
  LONG answer = chosen;
  const int kept = UntiedFromRow(before);
  if (kept >= 0 && NamesLiveItem(ItemSoldCode(kept)) &&
      !NamesItemASaleMayBringIn(ItemSoldCode(kept), saleDate, transactionId))
    answer = NoItemUnofferedCode(kept);
  else if (AnItemOnOfferIsDatedAfter(saleDate, transactionId)) answer = kNoItemWhileOneDatedAfter;
  // The question said so: 399 below zero by it is the treasurer's. The row
  // an answer kept is not kept with it: an item listable on its date asks
  // again all the same.
  if (NoItemLeaves(book, sale).balance < 0)
    answer = answer == kSaleOfNoItem ? kNoItemBelowZero : kNoItemWhileOneDatedAfterBelowZero;
  return answer;
}

bool AnswerStands(const EquipmentBook& book, const EquipmentSettle::Posting& sale, LONG itemSold, const char* saleDate,
                  const EquipmentBook* before) {
  const JudgedBook judged(book);
  if (before == nullptr) return AnswerStandsIn(judged, sale, itemSold, saleDate, nullptr);
  const JudgedBook judgedBefore(*before);
  return AnswerStandsIn(judged, sale, itemSold, saleDate, &judgedBefore);
}

std::optional<Lowering> NoItemTakenBelowZero(const EquipmentBook& book, const EquipmentSettle::Posting& sale,
                                             const EquipmentBook& before) {
  return TakenBelowZeroBy(JudgedBook(book), sale, JudgedBook(before));
}

bool ItemAnswerStands(LONG itemSold, const char* saleDate, LONG transactionId) {
  return ItemAnswerStandsOn(itemSold, saleDate, transactionId, nullptr);
}

namespace {

bool ItemAnswerStandsOn(LONG itemSold, const char* saleDate, LONG transactionId, const EquipmentBook* stored) {
  if (itemSold == kSaleOfNoItem || itemSold == kNoItemBelowZero || itemSold == kSaleOfItemGone) return true;
  if (const int unoffered = NoItemUnofferedRow(itemSold); unoffered >= 0 && NamesLiveItem(ItemSoldCode(unoffered)))
    return !NamesItemASaleMayBringIn(ItemSoldCode(unoffered), saleDate, transactionId);
  // The item it had named gone, the answer stands as one given while any
  // item was dated after the sale: on such an item still there.
  if (itemSold == kNoItemWhileOneDatedAfter || itemSold == kNoItemWhileOneDatedAfterBelowZero ||
      NoItemUnofferedRow(itemSold) >= 0)
    return AnItemOnOfferIsDatedAfter(saleDate, transactionId, stored);
  return NamesItemASaleMayBringIn(itemSold, saleDate, transactionId);
}

// Writes the link `relink(record, its date)` gives (none: the record is
// left alone) into the live records of `file` on 399 (key rows `keys`) in
// the change `change`, and `touched` gets the posting of each one given a
// link. Without a change it only gathers: each record must be given the
// link it holds. False after a failure (shown).
template <class Record, class Keys, class Relink>
bool RelinkIn(BooksChange* change, FILE* file, const Keys& keys, Relink relink, const char* what,
              std::vector<EquipmentSettle::Posting>* touched) {
  // Only a line looks up the date of its transaction.
  LineDates dates;
  for (int r = 0; r < keys.rowCount; ++r) {
    const auto& k = keys.keys[static_cast<size_t>(r)];
    if (k.status == kStatusDeleted || k.account != kEquipmentAccount) continue;
    Record record;
    if (ReadRecord(file, record, r) != 1) {
      ShowStoreError(ERR_READ, what, MSG_FAILURE);
      return false;
    }
    std::string date;
    if constexpr (std::is_same_v<Record, SupportLineRecord>) {
      date = dates.Of(record.id);
    } else {
      date = DayCounted(Field(record.date, sizeof record.date).c_str());
    }
    const std::optional<LONG> code = relink(record, date);
    if (!code) continue;
    if (record.itemSold != *code) {
      record.itemSold = *code;
      if (change == nullptr) {
        // A gathering that would change a link writes nothing.
        errno = EINVAL;
        ShowStoreError(ERR_WRITE, what, MSG_FAILURE);
        return false;
      }
      if (!WriteRecord(*change, file, record, r)) {
        ShowStoreError(ERR_WRITE, what, MSG_FAILURE);
        return false;
      }
    }
    if constexpr (std::is_same_v<Record, SupportLineRecord>)
      touched->push_back({record.id, static_cast<int>(record.line)});
    else
      touched->push_back({record.id, -1});
  }
  return true;
}

// The same in the transactions and the lines. A relink that gives each
// record the link it holds writes none: it gathers them, and needs no
// change (null).
template <class Relink>
bool RelinkWhere(BooksChange* change, Relink relink, std::vector<EquipmentSettle::Posting>* touched) {
  return RelinkIn<TransactionRecord>(change, TransFile, TransTable, relink, "equipment transaction", touched) &&
         RelinkIn<SupportLineRecord>(change, SupportFile, SupportTable, relink, "equipment support", touched);
}

// Relinks as `relink` says; the sales it touched are to be told as `why`
// says.
template <class Relink>
int RelinkAndTell(BooksChange& change, Relink relink, Why why) {
  std::vector<EquipmentSettle::Posting> touched;
  if (!RelinkWhere(&change, relink, &touched)) return 0;
  if (settling)
    for (const EquipmentSettle::Posting& sale : touched) untiedSales.push_back({sale, why, std::nullopt});
  else
    TellUntied(touched, why);
  return 1;
}

// Relinks as `relink` says, telling nothing.
template <class Relink>
bool RelinkUntold(BooksChange& change, Relink relink) {
  std::vector<EquipmentSettle::Posting> touched;
  return RelinkWhere(&change, relink, &touched);
}

bool IsSale(LONG factor) { return factor == -1; }

// A sale dated `date` (yyyymmdd) cannot bring in what was bought on
// `bought`, a later day; the purchase day itself may be the sale's.
bool BoughtAfter(const std::string& date, const std::string& bought) { return date < bought; }

// The posting a record on 399 stands for.
template <class Record>
EquipmentSettle::Posting PostingOf(const Record& record) {
  if constexpr (std::is_same_v<Record, SupportLineRecord>) return {record.id, static_cast<int>(record.line)};
  else return {record.id, -1};
}

bool SamePosting(const EquipmentSettle::Posting& a, const EquipmentSettle::Posting& b) {
  return a.id == b.id && a.line == b.line;
}

// The items a sale of transaction `id` dated `date` could bring in, each
// known as NoItemAnswer knows it, in order. False after a failure
// (shown). `stored` is the book as the store holds it.
bool ListableItems(const std::string& date, LONG id, const EquipmentBook& stored, std::vector<long long>* keys) {
  keys->clear();
  std::vector<ItemForSale> items;
  if (!ItemsOnOfferTo(date.c_str(), id, &stored, &items)) return false;
  for (const ItemForSale& item : items) {
    EquipmentRecord record;
    if (ReadRecord(EquipFile, record, item.row) != 1) {
      DispMessage("Read equip activity", MSG_FAILURE);
      return false;
    }
    keys->push_back(record.lineKey >= 0 ? record.lineKey : -1LL - item.row);
  }
  std::sort(keys->begin(), keys->end());
  return true;
}

// Whether `code` is a "No item" answer given while an item the sale could
// bring in could not be offered (the one it had named, or another), asked
// again since or not.
bool NoItemWhileOneUnlisted(LONG code) {
  return code == kNoItemWhileOneDatedAfter || code == kNoItemWhileOneDatedAfterBelowZero || code == kNoItemAskedAgain ||
         NoItemUnofferedRow(code) >= 0;
}

bool ReadNoItemAnswers(const EquipmentBook& book, std::vector<NoItemAnswer>* out, const EquipmentBook& stored) {
  out->clear();
  std::vector<EquipmentSettle::Posting> sales;
  std::vector<std::string> dates;
  std::vector<LONG> codes;
  // Gathered only: each keeps the link it holds.
  if (!RelinkWhere(
          nullptr, [&dates, &codes](const auto& record, const std::string& date) -> std::optional<LONG> {
            if (!IsSale(record.factor) || !IsNoItemAnswer(record.itemSold)) return std::nullopt;
            dates.push_back(date);
            codes.push_back(record.itemSold);
            return record.itemSold;
          },
          &sales))
    return false;
  // Nothing is written while the answers are judged: the book as stored
  // serves all of them, not read again for each.
  const JudgedBook judged(book);
  for (size_t i = 0; i < sales.size(); ++i) {
    out->push_back({sales[i], {}, codes[i], dates[i],
                    AnswerStandsIn(judged, sales[i], codes[i], dates[i].c_str(), nullptr, &stored)});
    if (NoItemWhileOneUnlisted(codes[i]) && !ListableItems(dates[i], sales[i].id, stored, &out->back().listable))
      return false;
  }
  return true;
}

bool ReaskNoItemAnswers(BooksChange& change, const std::vector<NoItemAnswer>& answers, const EquipmentBook& book,
                        const EquipmentBook& before) {
  if (answers.empty()) return true;
  std::vector<NoItemAnswer> now;
  EquipmentBook stored;
  if (!ReadEquipmentBook(&stored) || !ReadNoItemAnswers(book, &now, stored)) return false;
  const JudgedBook after(book), judgedBefore(before);
  std::vector<Untied> reask;
  for (const NoItemAnswer& sale : now) {
    const auto was = std::find_if(answers.begin(), answers.end(),
                                  [&sale](const NoItemAnswer& b) { return SamePosting(b.sale, sale.sale); });
    // An answer given by this very operation was given on what it offered.
    // So were those of the transaction the operation saves: asked about at
    // its save (AnswerStands), for what it could bring in and what 399
    // holds as it saves it, they are the treasurer's whatever they held
    // before it (re-dated before an item's purchase, the "No item" given
    // then keeps that the item was dated after it).
    if (was == answers.end() || sale.sale.id == savedByOperation) continue;
    // Any "No item" sale, standing or asked again since, that the change
    // takes 399 below zero by on a day it was not, or lower below zero than
    // it stood that day, is named for that (for one that stood, exactly when
    // its answer no longer stands), whatever else names it too.
    std::optional<Why> lowered;
    if (const std::optional<Lowering> low = TakenBelowZeroBy(after, sale.sale, judgedBefore))
      lowered = low->fromAtOrAbove ? Why::kNoItemBelowZero : Why::kNoItemLowerBelowZero;
    // One the operation named already is told once, for what it said, and
    // for this.
    if (std::any_of(untiedSales.begin(), untiedSales.end(),
                    [&sale](const Untied& u) { return SamePosting(u.sale, sale.sale); })) {
      for (Untied& u : untiedSales)
        if (SamePosting(u.sale, sale.sale)) u.alsoLowered = lowered;
      continue;
    }
    if (NoItemWhileOneUnlisted(sale.code) &&
        !std::includes(was->listable.begin(), was->listable.end(), sale.listable.begin(), sale.listable.end())) {
      // Asked again since, the sale may have been answered while that item
      // was listable: the words are those of the ask again.
      reask.push_back({sale.sale,
                       sale.code == kNoItemAskedAgain ? Why::kAskedAgainItemListable
                                                      : Why::kAnsweredNoItemOtherDatedAfter,
                       lowered});
      continue;
    }
    // The same answer (its row forgotten with its item or not): an answer
    // the operation gave itself is the treasurer's.
    if (sale.code != was->code && sale.code != Forgotten(was->code)) continue;
    if (was->stands && !ItemAnswerStandsOn(sale.code, sale.date.c_str(), sale.sale.id, &stored))
      reask.push_back({sale.sale, Why::kNoItemNoneDatedAfter, lowered});
    else if (lowered)
      reask.push_back({sale.sale, *lowered, std::nullopt});
  }
  if (reask.empty()) return true;
  std::vector<EquipmentSettle::Posting> touched;
  if (!RelinkWhere(
          &change, [&reask](const auto& record, const std::string&) -> std::optional<LONG> {
            const EquipmentSettle::Posting posting = PostingOf(record);
            if (std::none_of(reask.begin(), reask.end(),
                             [&posting](const Untied& u) { return SamePosting(u.sale, posting); }))
              return std::nullopt;
            return kNoItemAskedAgain;
          },
          &touched))
    return false;
  for (const EquipmentSettle::Posting& sale : touched)
    for (const Untied& u : reask)
      if (SamePosting(u.sale, sale)) untiedSales.push_back(u);
  return true;
}

}  // namespace

int UntieSalesOf(BooksChange& change, int row) {
  const LONG code = ItemSoldCode(row);
  if (!RelinkAndTell(
          change, [code](const auto& record, const std::string&) -> std::optional<LONG> {
            if (record.itemSold != code) return std::nullopt;
            return kItemUntied;
          },
          Why::kDeleted))
    return 0;
  // The answers that kept the row forget it, untold: they named no item
  // already.
  const auto forget = [row](const auto& record, const std::string&) -> std::optional<LONG> {
    if (KeptRow(record.itemSold) != row) return std::nullopt;
    return Forgotten(record.itemSold);
  };
  return RelinkUntold(change, forget) ? 1 : 0;
}

int FollowPurchaseDate(BooksChange& change, int row, const char* was, const char* purchased) {
  const LONG tied = ItemSoldCode(row), untied = UntiedFromCode(row), unoffered = NoItemUnofferedCode(row);
  const std::string bought = purchased, before = was;
  // Untied, the row kept, from a purchase now after the sale.
  if (!RelinkAndTell(
          change, [tied, untied, &bought](const auto& record, const std::string& date) -> std::optional<LONG> {
            if (!IsSale(record.factor) || record.itemSold != tied || !BoughtAfter(date, bought)) return std::nullopt;
            return untied;
          },
          Why::kBoughtAfter))
    return 0;
  // Tied again once it is not.
  if (!RelinkUntold(change, [tied, untied, &bought](const auto& record, const std::string& date) -> std::optional<LONG> {
        if (record.itemSold != untied || BoughtAfter(date, bought)) return std::nullopt;
        return tied;
      }))
    return 0;
  // A "No item" given while the item could not be offered asked about
  // again once it can be.
  if (!RelinkAndTell(
          change, [unoffered, &bought](const auto& record, const std::string& date) -> std::optional<LONG> {
            if (record.itemSold != unoffered || BoughtAfter(date, bought)) return std::nullopt;
            return kNoItemAskedAgain;
          },
          Why::kAnsweredNoItem))
    return 0;
  // So is one given while an item was dated after the sale that this one,
  // dated after it then and on or before it now, may be: the item the
  // treasurer could not choose. Only a purchase moved back can be that.
  if (!(bought < before)) return 1;
  EquipmentBook book;
  if (!ReadEquipmentBook(&book)) return 0;
  const auto item = std::find_if(book.items.begin(), book.items.end(),
                                 [row](const EquipmentBook::Item& i) { return i.row == row; });
  if (item == book.items.end() || !OnOffer(book, *item)) return 1;
  EquipmentRecord onOffer;
  if (ReadRecord(EquipFile, onOffer, row) != 1) {
    DispMessage("Read equip activity", MSG_FAILURE);
    return 0;
  }
  return RelinkAndTell(
      change, [&onOffer, &before, &bought](const auto& record, const std::string& date) -> std::optional<LONG> {
        if ((record.itemSold != kNoItemWhileOneDatedAfter && record.itemSold != kNoItemWhileOneDatedAfterBelowZero) ||
            !IsSale(record.factor))
          return std::nullopt;
        if (!BoughtAfter(date, before) || BoughtAfter(date, bought) || BoughtBy(onOffer, record.id))
          return std::nullopt;
        return kNoItemAskedAgain;
      },
      Why::kAnsweredNoItemOtherDatedAfter);
}

int SalesNaming(int row, std::vector<SaleLink>* out) {
  out->clear();
  std::vector<EquipmentSettle::Posting> sales;
  std::vector<LONG> codes;
  // Gathered only: each keeps the link it holds.
  const bool ok = RelinkWhere(
      nullptr, [row, &codes](const auto& record, const std::string&) -> std::optional<LONG> {
        if (ItemSoldRow(record.itemSold) != row && KeptRow(record.itemSold) != row) return std::nullopt;
        codes.push_back(record.itemSold);
        return record.itemSold;
      },
      &sales);
  if (!ok) return 0;
  for (size_t i = 0; i < sales.size(); ++i) out->push_back({sales[i], codes[i]});
  return 1;
}

int TieAgain(BooksChange& change, const std::vector<SaleLink>& sales, int row) {
  // The link a sale had, when it holds what the deletion of its item left.
  auto was = [&sales](LONG id, int line, LONG now) -> std::optional<LONG> {
    for (const SaleLink& s : sales)
      if (s.sale.id == id && s.sale.line == line && Forgotten(s.code) == now) return s.code;
    return std::nullopt;
  };
  const auto tieAgain = [&was, row](const auto& record, const std::string&) -> std::optional<LONG> {
    int line = -1;
    if constexpr (std::is_same_v<std::decay_t<decltype(record)>, SupportLineRecord>)
      line = static_cast<int>(record.line);
    const std::optional<LONG> code = was(record.id, line, record.itemSold);
    if (!code) return std::nullopt;
    return OnRow(*code, row);
  };
  return RelinkUntold(change, tieAgain) ? 1 : 0;
}

int UntieUnsoundSales(BooksChange& change, std::vector<UntiedSale>* untied) {
  untied->clear();
  // A row kept for an item no longer live may serve another item later:
  // forgotten, untold, as the deletion of the item does.
  if (!RelinkUntold(change, [](const auto& record, const std::string&) -> std::optional<LONG> {
        const LONG sound = KeptWhileLive(record.itemSold);
        if (sound == record.itemSold) return std::nullopt;
        return sound;
      }))
    return 0;
  // A sale that names a row holds no "No item" answer: only the item it
  // names is judged, and 399 need not be read for it.
  for (bool boughtAfter : {false, true}) {
    std::vector<EquipmentSettle::Posting> sales;
    const bool ok = RelinkWhere(
        &change, [boughtAfter](const auto& record, const std::string& date) -> std::optional<LONG> {
          if (!IsSale(record.factor) || NamesNoRow(record.itemSold)) return std::nullopt;
          if (NamesLiveItem(record.itemSold) != boughtAfter ||
              ItemAnswerStands(record.itemSold, date.c_str(), record.id))
            return std::nullopt;
          return kItemUntied;
        },
        &sales);
    if (!ok) return 0;
    for (const EquipmentSettle::Posting& sale : sales)
      untied->push_back({sale, boughtAfter ? UntiedSale::Why::kBoughtAfter : UntiedSale::Why::kNoLiveItem});
  }
  // A "No item" answer stands by the store's own rule (AnswerStands): one
  // given while an item was dated after the sale on such an item still
  // dated after it, and any while it leaves 399 at or above zero, or was
  // asked so. One that no longer stands was asked again by the store
  // operation that made it so; books of an earlier run of the program may
  // hold one left standing. Asking one again leaves 399 as it was: the
  // books are judged once for all.
  EquipmentBook book;
  if (!ReadEquipmentBook(&book)) return 0;
  const JudgedBook judged(book);
  std::vector<EquipmentSettle::Posting> sales;
  std::vector<UntiedSale::Why> whys;
  if (!RelinkWhere(
          &change, [&judged, &whys](const auto& record, const std::string& date) -> std::optional<LONG> {
            if (!IsSale(record.factor) || !IsNoItemAnswer(record.itemSold) || record.itemSold == kNoItemAskedAgain)
              return std::nullopt;
            // AnswerStandsIn, its item part asked once.
            const bool itemStands = ItemAnswerStands(record.itemSold, date.c_str(), record.id);
            if (itemStands && BalancePartStands(judged, PostingOf(record), record.itemSold, nullptr))
              return std::nullopt;
            whys.push_back(itemStands ? UntiedSale::Why::kBelowZero : UntiedSale::Why::kNoneAfter);
            return kNoItemAskedAgain;
          },
          &sales))
    return 0;
  for (size_t i = 0; i < sales.size(); ++i) untied->push_back({sales[i], whys[i]});
  return 1;
}

const char* HowToNameASale() { return kHowToNameASale; }

int SalesUntiedSince(std::vector<EquipmentSettle::Posting>* out) {
  out->clear();
  return RelinkWhere(
             nullptr, [](const auto& record, const std::string&) -> std::optional<LONG> {
               if (!IsUntied(record.itemSold)) return std::nullopt;
               return record.itemSold;
             },
             out)
             ? 1
             : 0;
}

std::string ListOfSales(const std::vector<EquipmentSettle::Posting>& sales) {
  std::string list;
  size_t told = 0;
  for (const EquipmentSettle::Posting& sale : sales) {
    const std::string text = DescribeSale(sale);
    if (text.empty()) continue;
    // A long list is cut: the first ones show which sales to look for.
    if (++told <= 12) list += (list.empty() ? "" : "\n") + text;
  }
  if (told > 12) list += "\n(and " + std::to_string(told - 12) + " more)";
  return list;
}

std::string SalesUntiedSinceText(const std::vector<EquipmentSettle::Posting>& sales) {
  return "These sales on account 399 name no equipment item since the item they named was deleted or bought after "
         "them, or since an item they could bring in became listable, or 399 went below zero by them, after they "
         "were answered \"No item\"; account 399 counts each as a sale of no item:\n" +
         ListOfSales(sales) + "\n\nOn each, " + kHowToNameASale;
}

std::string DescribeSale(const EquipmentSettle::Posting& sale) {
  TransactionRecord t;
  LONG amount = 0, code = 0;
  if (!ReadSale(sale, &t, &amount, &code)) return "";
  std::string text = "account " + std::to_string(t.account);
  const std::string number = Field(t.number, sizeof t.number);
  if (!number.empty()) text += ", transaction " + ShownAsTyped(number);
  text += std::string(", dated ") + FormatDateShort(t.date, DF_YYYYMMDD) + ", " + FormatDollars(amount, 0).GetString();
  const std::string description = Field(t.payee, sizeof t.payee);
  if (!description.empty()) text += ", " + ShownAsTyped(description);
  return text;
}
