// The balancing state of one account, as the balancing dialog leaves it
// for the reconciliation statement: the lines of a fiscal year that touch
// the account (its own transactions and other transactions' support lines
// on it) with their cleared marks, and the figures of the last
// recomputation. The dialog owns it; the report only reads it.
#pragma once

#include <vector>

#include "platform/base/types.h"
#include "store/Records.h"

// What a line's record held when it was read, to know it again at the
// save: the record's own key (its transaction's id and, for a support
// line, the line's number), the account, the amount and its side, and the
// transaction's number and date as stored.
struct ReconIdentity {
  LONG id = 0;
  LONG line = -1;  // -1 for a transaction
  LONG account = 0;
  LONG amount = 0;
  LONG factor = 0;
  char number[9] = {};
  char date[9] = {};  // yyyymmdd
  bool operator==(const ReconIdentity&) const = default;
};

struct ReconItem {
  LONG amount = 0;         // cents as stored; the side is the factor's
  LONG factor = 0;         // +1 the line increases the account's balance
  LONG row = -1;           // transaction or support-line row; -1 ends a list
  LONG thisYear = 0;       // 1 from the loaded year's files, 0 the previous year's
  LONG clearedAtLoad = 0;  // the mark as read
  LONG cleared = 0;        // the mark as the user set it
  LONG isTransaction = 0;  // 1 the account's own transaction, 0 a support line
  char number[9] = {};     // the transaction's number; empty for support lines
  char date[9] = {};       // mm/dd/yy
  char description[30] = {};
  ReconIdentity loaded;  // the record as read
};

// The reconciliation statement reads the same lines under its own name.
using BalanceItem = ReconItem;

// A list of items ends with an item whose row is -1 (the vector holds it).
using ReconList = std::vector<ReconItem>;

// The figures of the last balancing, shared with the reconciliation
// statement (report 16). Reset when a balancing dialog is made.
struct ReconContext {
  const AccountRecord* BalanceAccount = nullptr;
  char BalanceStatementDate[7] = {};  // mmddyy
  long BalanceStatementBalance = 0;
  // The totals of the uncleared lines that add to the account (factor +1)
  // and that take from it (factor -1).
  long BalanceUnclearedPlus = 0;
  long BalanceUnclearedMinus = 0;
  const ReconList* BalancePriorItems = nullptr;  // the previous year's; null until loaded
  const ReconList* BalanceItems = nullptr;       // the loaded year's
};

