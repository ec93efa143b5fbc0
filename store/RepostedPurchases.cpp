#include "store/RepostedPurchases.h"

#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/StoreUtil.h"

namespace {

// The live item carrying `lineKey`, -1 when there is none; -2 after a read
// failure (shown).
int ItemCarrying(LONG lineKey, EquipmentRecord* item) {
  for (int r = 0; r < EquipTable.rowCount; ++r) {
    if (EquipTable.keys[static_cast<size_t>(r)].status == kStatusDeleted) continue;
    if (ReadRecord(EquipFile, *item, r) != 1) {
      ShowStoreError(ERR_READ, "equipment item", MSG_FAILURE);
      return -2;
    }
    if (item->lineKey == lineKey) return r;
  }
  return -1;
}

}  // namespace

int ItemsBoughtBy(LONG id, std::vector<PurchasedItem>* out) {
  out->clear();
  for (int r = 0; r < EquipTable.rowCount; ++r) {
    if (EquipTable.keys[static_cast<size_t>(r)].status == kStatusDeleted) continue;
    PurchasedItem kept;
    kept.row = r;
    if (ReadRecord(EquipFile, kept.item, r) != 1) {
      ShowStoreError(ERR_READ, "equipment item", MSG_FAILURE);
      return 0;
    }
    if (kept.item.lineKey < 0 || kept.item.lineKey / 10 != id) continue;
    if (!SalesNaming(r, &kept.sales)) return 0;
    out->push_back(std::move(kept));
  }
  return 1;
}

int TakeBackItems(BooksChange& change, const std::vector<PurchasedItem>& kept) {
  for (const PurchasedItem& k : kept) {
    EquipmentRecord posted;
    const int row = ItemCarrying(k.item.lineKey, &posted);
    if (row == -2) return 0;
    if (row < 0) continue;
    // The item as it was, in the new item's row, with its sales; then what
    // the posting fixed, as a changed posting brings it in (a purchase date
    // moved after a sale unties that sale, moved back ties it again).
    if (!WriteRecord(change, EquipFile, k.item, row)) {
      ShowStoreError(ERR_WRITE, "equipment item", MSG_FAILURE);
      return 0;
    }
    EquipTable.keys[static_cast<size_t>(row)] = KeyOf(k.item);
    if (!TieAgain(change, k.sales, row) || !UpdateEquipFromTrans(&posted)) return 0;
  }
  SortEquipment();
  return 1;
}
