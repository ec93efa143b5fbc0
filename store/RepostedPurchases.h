// A transaction posted anew under its own id (its account or side changed:
// the transaction store deletes it and adds it again) keeps the items its
// purchases bought. The deletion takes each item off and unties its sales;
// the purchase posted again makes a new item, which takes the old one's
// record back (what the treasurer completed in Equipment Information, its
// value) and the sales the deletion untied (each with the link it had),
// then the posting's description, date and price, as a changed posting
// brings them in. An item no purchase took back was deleted for good: its
// sales stay untied, and the treasurer is told.
#pragma once

#include <vector>

#include "store/EquipmentAccount.h"
#include "store/Records.h"

class BooksChange;

struct PurchasedItem {
  int row = -1;  // its row in the equipment file
  EquipmentRecord item;
  std::vector<SaleLink> sales;  // the sales naming it
};

// The live items transaction `id`'s purchases bought, each with the sales
// tied to it. 1, or 0 after a failure (shown).
int ItemsBoughtBy(LONG id, std::vector<PurchasedItem>* out);

// After the transaction was posted again: each item of `kept` whose line
// key a new item carries takes that item's place, in the change `change`.
// 1, or 0 after a failure (shown).
[[nodiscard]] int TakeBackItems(BooksChange& change, const std::vector<PurchasedItem>& kept);
