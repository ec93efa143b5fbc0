// Account 399 kept on its rule (store/EquipmentBook.h) in the loaded year:
// the year's book read from its records, 399 through a date, and the
// settling of the store operations that touch it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/EquipmentBook.h"
#include "store/LowestBalance.h"
#include "store/Records.h"

class BooksChange;

// Reads the loaded year's book of 399: its items, its sales and its
// opening balance. 0 after a failure (shown).
int ReadEquipmentBook(EquipmentBook* book);
// The book `stored` (as ReadEquipmentBook read it) with the transaction `t`
// and its `lines` (kLinesPerTransaction) as a screen is about to save them
// in place of the transaction as stored (if it is): its sales on 399 with
// the answers they hold.
EquipmentBook BookToSave(const EquipmentBook& stored, const TransactionRecord& t, const SupportLineRecord* lines);

// 399 as the rule has it through `date` (yyyymmdd, inclusive); 0 after a
// failure (shown).
int EquipmentBalanceThrough(const char* date, long long* balanceOut);
// What the item `item` counts for in the loaded year's opening balance of
// 399 (EquipmentBook::OpeningOf): what entering, changing or deleting it
// moves that balance by, so that the balance stays its items' opening
// values less the sales carried from earlier years.
long long OpeningCounted(const EquipmentRecord& item);

// Keeps account 399 on the rule through a store operation that may touch
// it. Armed at the start of the outermost such operation, it remembers the
// rule's figure and the stored balance; Settle() (before the operation
// keeps its writes) moves the stored balance by whatever the operation's
// own postings missed of the rule's change. Operations nested inside an
// armed one leave it to the outermost.
//
// The armed settle also gathers the sales the operation untied from an
// item (deleted, UntieSalesOf, or bought after them, FollowPurchaseDate)
// and those answered "No item" that it asks about again (FollowPurchaseDate,
// and at its end every such answer that an item listable since, or no
// longer standing, leaves to be asked again: AnswerStands against the
// books as they were before it); Told() tells the treasurer of those still
// untied once the operation was kept.
class EquipmentSettle {
 public:
  explicit EquipmentSettle(bool touchesEquipment);
  ~EquipmentSettle();
  EquipmentSettle(const EquipmentSettle&) = delete;
  EquipmentSettle& operator=(const EquipmentSettle&) = delete;
  // The operation saves transaction `id` as a screen gave it: its sales
  // were asked about at that save (AnswerStands against the books as they
  // stood), and are not asked about again for what the save itself does.
  void Saving(LONG id);
  // Writes the operation's settle in its change `change`. 1, or 0 after a
  // failure (shown).
  [[nodiscard]] int Settle(BooksChange& change);
  // After the operation's Keep, with its result, which it returns: when
  // kept, the sales it left naming no item are told.
  int Told(int kept);

  // A posting on 399: the transaction's own (line -1) or one of its lines.
  struct Posting {
    LONG id = 0;
    int line = -1;
  };

 private:
  bool armed_ = false;
  bool outermost_ = false;  // armed at the start, whatever Settle did since
  bool failed_ = false;
  long long rule_ = 0;
  long long stored_ = 0;
};

// An item a sale on 399 may bring in.
struct ItemForSale {
  int row = -1;  // its row in the equipment file
  std::string description;
  std::string inventory;  // its inventory number, empty when it has none
  std::string purchased;  // yyyymmdd
  long long price = 0;
  std::string removed;    // yyyymmdd, empty while held
  long long counts = 0;   // what 399 holds for it at the end of the sale's date
};

// The items a sale on 399 dated `saleDate` (yyyymmdd) may bring in, in
// file order: those bought on or before that day, held (sold in part or
// not) or removed with no sale naming them, leaving out what transaction
// `transactionId` itself bought (its save may delete them). 0 after a
// failure (shown).
int ItemsASaleMayBringIn(const char* saleDate, LONG transactionId, std::vector<ItemForSale>* out);

// Whether a sale's item code names a live item of the loaded year (held or
// removed); a code that names none leaves the sale to be tied anew.
bool NamesLiveItem(LONG itemSold);
// Whether a code is an answer that names no item: not named yet, no item,
// an item no longer in the books, untied since (the answers that keep a
// row among them).
bool NamesNoRow(LONG itemSold);
// Whether `itemSold` names an item a sale of transaction `transactionId`
// dated `saleDate` may bring in: a live item bought by that day that the
// transaction did not itself buy.
bool NamesItemASaleMayBringIn(LONG itemSold, const char* saleDate, LONG transactionId);

// The link the store writes for a posting on `account` with `factor` of
// transaction `transactionId` dated `saleDate` that is handed `itemSold`:
// a sale on 399 keeps an answer that names no item (one that keeps the row
// of an item no longer live forgets it), or an item it may bring in;
// anything else is written as not named yet, so that the sale is asked
// about again. A posting that is no sale names nothing.
LONG SoundItemSold(LONG itemSold, int account, int factor, LONG transactionId, const char* saleDate);

// Whether a code is one of the "No item" answers (the sale brings in no
// item: 399 goes down by it), asked about again since or not.
bool IsNoItemAnswer(LONG itemSold);

// What the sale `sale` of `book` (holding it), counted as a sale of no
// item, leaves 399 at (store/EquipmentBook.h); a balance of LLONG_MAX when
// the book holds no such sale.
EquipmentBook::Low NoItemLeaves(const EquipmentBook& book, const EquipmentSettle::Posting& sale);

// What the sale `sale` dated `saleDate` that named `before` keeps of the
// answer `chosen`, `book` being the books the answer is given in (as the
// sale is to be saved: BookToSave). "No item" given while an item the
// sale could bring in was bought after it, and so not offered, is kept so
// that the item's purchase moved on or before the sale names the sale and
// asks about it again: for a sale untied from such an item, with the
// item's row; otherwise as kNoItemWhileOneDatedAfter. "No item" given while
// it leaves 399 below zero (the question says so) is kept as asked so:
// kNoItemBelowZero, or kNoItemWhileOneDatedAfterBelowZero while an item was
// dated after it.
LONG AnswerForSale(LONG before, LONG chosen, const EquipmentBook& book, const EquipmentSettle::Posting& sale,
                   const char* saleDate);
// Whether a sale's link stands without a question, the one rule of the
// save (which asks about one that does not), the store operations on 399
// (which name and untie one they leave not standing) and the integrity
// check (which does the same for books left so). For the link of `sale`,
// dated `saleDate`, in `book` (which holds it):
// - an item the sale may bring in, or an item no longer in the books;
// - "No item" while it leaves 399 at or above zero (NoItemLeaves), and one
//   given while it left 399 below zero (asked so) while the change from
//   `before` takes 399 below zero by it on no day it stood at or above
//   zero by it, and lower on no day it stood below zero
//   (NoItemTakenBelowZero; the books before the change judged: as the sale
//   is stored, for its save; as they stood before a store operation, for
//   the operation; none, for the check: it stands);
// - "No item" given while an item it could bring in was dated after it and
//   could not be offered, the same, while the item it had named still
//   cannot be (its purchase dated after the sale), and, that item gone,
//   while an item it could bring in is still dated after it.
bool AnswerStands(const EquipmentBook& book, const EquipmentSettle::Posting& sale, LONG itemSold, const char* saleDate,
                  const EquipmentBook* before = nullptr);
// Whether the link of a sale of transaction `transactionId` dated
// `saleDate` stands as to the item it brings in: AnswerStands but for
// what it leaves 399 at (for the question's words).
bool ItemAnswerStands(LONG itemSold, const char* saleDate, LONG transactionId);
// Where the change from the books `before` to `book` (which holds `sale`)
// takes 399 below zero by the sale, day by day from its day on: on a day
// it stood at or above zero by it, or lower than it stood by it that day
// where it stood below zero already (the one rule of a balance below zero,
// LoweredBelowZero, store/LowestBalance.h, over what 399 stands at by the
// sale, store/EquipmentBook.h). Nothing where it does not: what an answer
// given while 399 stood below zero by the sale stands on (AnswerStands),
// and the words that ask about it again.
std::optional<Lowering> NoItemTakenBelowZero(const EquipmentBook& book, const EquipmentSettle::Posting& sale,
                                             const EquipmentBook& before);

// Ties no sale to the item at equipment row `row` any more (the item is
// being deleted, and its row may serve another item later); the armed
// settle (or, without one, a message at once) tells the treasurer which
// sales no longer name an item. The answers that kept the row forget it.
// 1, or 0 after a failure (shown).
[[nodiscard]] int UntieSalesOf(BooksChange& change, int row);
// The sales of the item at `row` after its purchase date moved from `was`
// to `purchased`. Those tied to it and dated before that day are untied,
// told as UntieSalesOf tells, the row kept: it is no item they could bring
// in. Moved back on or before a sale, the purchase undoes that: a sale
// untied so is tied to the item again, and one answered "No item"
// meanwhile (the item could not be offered) is told and asked about again;
// so is a sale answered "No item" while another item was dated after it,
// when this item could be its item and was dated after it too. 1, or 0
// after a failure (shown).
[[nodiscard]] int FollowPurchaseDate(BooksChange& change, int row, const char* was, const char* purchased);

// A sale's link to an item's row: tied to it, or an answer that keeps it.
struct SaleLink {
  EquipmentSettle::Posting sale;
  LONG code = kItemNotNamedYet;
};
// The sales whose link names the item at `row`. 1, or 0 after a failure
// (shown).
int SalesNaming(int row, std::vector<SaleLink>* out);
// Gives those of `sales` the deletion of their item left without it the
// same link to the item at `row` (a transaction posted anew took its item
// back, now at `row`). 1, or 0 after a failure (shown).
[[nodiscard]] int TieAgain(BooksChange& change, const std::vector<SaleLink>& sales, int row);

// A sale the integrity check untied, and why.
struct UntiedSale {
  enum class Why {
    kNoLiveItem,   // it named no live item
    kBoughtAfter,  // its item was bought after it
    kNoneAfter,    // "No item" given while an item was dated after it, which no longer stands
    kBelowZero,    // "No item", which leaves 399 below zero unasked
  };
  EquipmentSettle::Posting sale;
  Why why = Why::kNoLiveItem;
};
// The sales on 399 whose answer does not stand (AnswerStands): naming no
// live item (its row deleted or never used), or an item the sale could not
// bring in (bought after it, or by its own transaction); those answered
// "No item" while an item they could bring in was dated after them that no
// such item stands behind any more; and those answered "No item" that
// leave 399 below zero, not asked so. Each is untied, and `untied` gets
// it. 1, or 0 after a failure (shown).
[[nodiscard]] int UntieUnsoundSales(BooksChange& change, std::vector<UntiedSale>* untied);

// The sales an untie left naming no item (the row kept or not) and not
// named since. 1, or 0 after a failure (shown).
int SalesUntiedSince(std::vector<EquipmentSettle::Posting>* out);
// The sales, one a line as DescribeSale names them, a long list cut after
// the first twelve.
std::string ListOfSales(const std::vector<EquipmentSettle::Posting>& sales);
// What the integrity check and the rollover tell of `sales`, untied and not
// named since: which they are, and how to name them.
std::string SalesUntiedSinceText(const std::vector<EquipmentSettle::Posting>& sales);
// How the treasurer names the item a stored sale brings in: the way both
// screens offer whether or not anything else of the sale changes.
const char* HowToNameASale();

// "account 101, transaction "DEP9", dated 06/15/08, $60.00, "Canoe sale"":
// a sale on 399 as the treasurer finds it (without a number: "account 101,
// dated ..."), its number and description as the screens show them
// (ShownAsTyped); empty when the posting is gone or read no more.
std::string DescribeSale(const EquipmentSettle::Posting& sale);
