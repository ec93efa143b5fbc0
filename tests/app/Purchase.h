// The posting the year operations' failure tests post, change and delete:
// a deposit with a split expense line on a reserve and a canoe bought on
// 399 (which brings an equipment item along).
#pragma once

#include <memory>

#include "store/Fixture.h"
#include "store/TransStore.h"
#include "store/Records.h"

inline int AddPurchase() {
  auto d = std::make_unique<TransactionDetail>();
  fixture::StartTransaction(*d, NextTransId++, 5, "20080601", 1, 10000, "DEP9", "Camp").multiLine = 1;
  d->lines[2].account = 399;
  d->lines[2].amount = 6000;
  d->lines[2].factor = 1;
  fixture::SplitCampLine(*d, 5);
  return AddTransaction(&d->transaction, d->lines, d->splits, d->shares);
}

// Moves the purchase `id` to another date and halves its lines, the
// members' share of the split with them.
inline int ChangePurchase(LONG id) {
  int row = -1;
  if (!FindTransaction(id, &row)) return 0;
  auto d = std::make_unique<TransactionDetail>();
  char message[256];
  if (!LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, message)) return 0;
  SetText(d->transaction.date, "20080102");
  d->lines[2].amount = 5000;
  d->lines[5].amount = 5000;
  d->lines[5].reserveAmount = 5000;
  d->transaction.amount = 10000;
  d->shares[5][fixture::kBen].cash = 2500;
  return ModifyTransaction(row, &d->transaction, d->lines, d->splits, d->shares);
}
