// Account 399 kept on its rule (store/EquipmentBook.h) in the loaded year:
// the year's book read from its records, 399 through a date, and the
// settling of the store operations that touch it.
#pragma once

#include "store/EquipmentBook.h"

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
