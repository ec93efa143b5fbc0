// Account 399 kept on its rule (store/EquipmentBook.h) in the loaded year:
// the year's book read from its records, 399 through a date, and the
// settling of the store operations that touch it.
#pragma once

#include <string>
#include <vector>

#include "store/EquipmentBook.h"
#include "store/Records.h"

// Reads the loaded year's book of 399: its items, its sales and its
// opening balance. 0 after a failure (shown).
int ReadEquipmentBook(EquipmentBook* book);

// 399 as the rule has it through `date` (yyyymmdd, inclusive); 0 after a
// failure (shown).
int EquipmentBalanceThrough(const char* date, long long* balanceOut);

// Keeps account 399 on the rule through a store operation that may touch
// it. Armed at the start of the outermost such operation, it remembers the
// rule's figure and the stored balance; Settle() (before the operation
// keeps its writes) moves the stored balance by whatever the operation's
// own postings missed of the rule's change. Operations nested inside an
// armed one leave it to the outermost.
class EquipmentSettle {
 public:
  explicit EquipmentSettle(bool touchesEquipment);
  ~EquipmentSettle();
  EquipmentSettle(const EquipmentSettle&) = delete;
  EquipmentSettle& operator=(const EquipmentSettle&) = delete;
  // 1, or 0 after a failure (shown).
  int Settle();

 private:
  bool armed_ = false;
  bool failed_ = false;
  long long rule_ = 0;
  long long stored_ = 0;
};

// An item a sale on 399 may bring in.
struct ItemForSale {
  int row = -1;  // its row in the equipment file
  std::string description;
  std::string purchased;  // yyyymmdd
  std::string removed;    // yyyymmdd, empty while held
  long long counts = 0;   // what 399 holds for it now
};

// The items a sale on 399 may bring in: those held (sold in part or not)
// and those removed with no sale tied to them, in file order. 0 after a
// failure (shown).
int ItemsASaleMayBringIn(std::vector<ItemForSale>* out);

// Whether a sale's item code names a live item of the loaded year; a code
// that names none leaves the sale to be tied anew.
bool NamesLiveItem(LONG itemSold);

// Ties no sale to the item at equipment row `row` any more (the item is
// being deleted, and its row may serve another item later). 1, or 0 after
// a failure (shown).
int UntieSalesOf(int row);
