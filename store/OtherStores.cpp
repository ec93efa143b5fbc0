/*
 * Adds, changes, finds and deletes subunits, equipment items, friends and schedules, and passes
 * adults on to shared member code. A change writes the record through a StoreUndo, then brings the
 * key table in memory in line and sorts its index; it stands only once Keep is given a success, so
 * a return before that gives it up. The finders by name or number hand back a position in a sorted
 * index, which the caller turns into a row, and that row serves both key table and file.
 * AddEquipItem, PostEquipToAccount and DeleteEquipItemAt also move account 399 in the item's own
 * undo. Deleting sets a status and leaves the record in its row.
 */
#include "store/OtherStores.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/UnitVocab.h"
#include "store/AcctClass.h"
#include "store/AccountStore.h"
#include "store/EquipmentAccount.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/StoreUtil.h"

namespace {

// True only for a date strictly before the first day of the fiscal year; a purchase on that day
// itself belongs to the year.
bool BeforeFiscalStart(const char* date) { return CompareDates(date, FiscalStartDate, DF_YYYYMMDD) < 0; }

// Reads account 399 for a change by the equipment store.
bool ReadEquipAccount(AccountRecord* rec, int* row, const char* readWord) {
  int pos;
  if (!FindAcctIndex(kEquipmentAccount, &pos)) {
    ShowStoreError(ERR_UNMATCHED, readWord, MSG_ERROR);
    // FindAcctIndex gives a place in the order by number, not a row of the file. The row goes back
    // to the caller because WriteEquipAccount has to write the record where it was read.
    return false;
  }
  *row = AcctTable.byNumber[static_cast<size_t>(pos)];
  if (ReadRecord(AcctFile, *rec, *row) != 1) {
    ShowStoreError(ERR_READ, readWord, MSG_FAILURE);
    return false;
  }
  return true;
}

// Moves account 399 by what an item change moves. A balance or count that
// would leave the 32-bit range stems from a damaged record: nothing moves.
bool MoveEquipAccount(AccountRecord* rec, long long opening, long long current, int uses, const char* word) {
  // The sums are made in 64 bits so that the range check sees the true result: 2147483000 plus
  // 1000 gives 2147484000, above the 32-bit limit of 2147483647, and is refused. The three sums
  // are checked before the first is stored, so a refusal leaves the caller's record as it was.
  const long long newOpening = rec->openingBalance + opening;
  const long long newCurrent = rec->currentBalance + current;
  const long long newUsage = static_cast<long long>(rec->usageCount) + uses;
  if (!FitsLong(newOpening) || !FitsLong(newCurrent) || !FitsLong(newUsage)) {
    ShowStoreError(ERR_PARSE, word, MSG_ERROR);
    return false;
  }
  rec->openingBalance = static_cast<LONG>(newOpening);
  rec->currentBalance = static_cast<LONG>(newCurrent);
  rec->usageCount = static_cast<LONG>(newUsage);
  return true;
}

bool WriteEquipAccount(BooksChange& change, const AccountRecord& rec, int row, const char* writeWord) {
  if (!WriteRecord(change, AcctFile, rec, row)) {
    ShowStoreError(ERR_WRITE, writeWord, MSG_FAILURE);
    return false;
  }
  return true;
}

// Walks an index for a name: prefix and exact comparison without regard to
// case; stops early at the place where the text would sort in.
template <class Field>
int FindInIndex(int prefixMode, const char* text, const std::vector<int>& index, int rowCount, Field field,
                int* posOut) {
  // Has three outcomes: 1 with the place of the match, 0 with the place where the text would sort
  // in, and 0 with -1 when it would come after the last live entry. The caller must therefore test
  // the result and not the position. In prefix mode "Te" finds "Tent"; in exact mode it passes
  // over "Tent" and goes on. The early stop needs an index sorted by this same text without regard
  // to case.
  size_t n = std::strlen(text);
  for (int pos = 0; pos < rowCount; ++pos) {
    int row = index[static_cast<size_t>(pos)];
    const char* value = nullptr;
    char status = 0;
    field(row, &value, &status);
    if (status == kStatusDeleted) continue;
    int prefix = CompareNoCaseN(text, value, n);
    if (prefix == 0) {
      if (prefixMode == 1 || CompareNoCase(text, value) == 0) {
        if (posOut) *posOut = pos;
        return 1;
      }
    } else if (prefix < 0) {
      if (posOut) *posOut = pos;
      return 0;
    }
  }
  if (posOut) *posOut = -1;
  return 0;
}

}  // namespace

// ---- adults and subunits ----

int AddAdult(MemberRow* form, int* rowOut) { return AddMemberRecord(form, rowOut, "adult"); }
int AddSubunit(MemberRow* form, int* rowOut) { return AddMemberRecord(form, rowOut, "subunit"); }

int ModifyAdult(MemberRow* form, int row) { return ModifyMemberKeyed(form, row, "adult", true); }
int ModifySubunit(MemberRow* form, int row) { return ModifyMemberKeyed(form, row, "subunit", false); }

int DeleteAdult(const char* lastName, const char* firstName) {
  return DeletePersonMember(2, lastName, firstName, "adult", "Adult Information");
}

// Refuses while a live member of a type other than 2 is still assigned to the subunit; members of
// type 2 do not stand in the way. The refusals and the user's confirmation come before the
// StoreUndo is opened, so nothing has been written when one of them ends the call.
int DeleteSubunit(const char* name) {
  int pos = -1;
  if (!FindMember(0, 4, name, "", &pos)) {
    ShowStoreError(ERR_NOT_FOUND, name, MSG_ERROR);
    return 0;
  }
  if (!ConfirmDelete(name)) return 0;
  char text[256];
  for (int r = 0; r < MemberTable.rowCount; ++r) {
    const MemberKey& k = MemberTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusDeleted && k.type != 2 && std::strcmp(k.subunit, name) == 0) {
      std::snprintf(text, sizeof text, "There are members currently assigned to this %s - cannot delete",
                    SubunitWord ? SubunitWord : "subunit");
      DispMessage(text, MSG_WARNING);
      return 0;
    }
  }
  int row = MemberTable.byTypeName[static_cast<size_t>(pos)];
  MemberRow form;
  if (ReadMemberRecord(MemberFile, &form, 4, 0, row) != 1) {
    ShowStoreError(ERR_READ, "subunit", MSG_FAILURE);
    return 0;
  }
  const std::string noun = SubunitNoun ? SubunitNoun : "Subunit";
  const std::string screen = noun + " Information";
  if (!MayDeleteMember(form, row, screen.c_str())) return 0;
  StoreUndo undo;
  // The mark on the subunit and the clearing of its name from the scouts are joined into one
  // result for Keep: if the second fails, the first is given up with it.
  return undo.Keep(MarkMemberDeleted(&form, row, "subunit", &SubunitCount) && RenameMembersSubunit(name, ""));
}

// Gives every live member of type 0 whose subunit is `oldName`, compared without regard to case,
// the subunit `newName`. An empty `newName` takes them out of the subunit, which is how
// DeleteSubunit uses it.
int RenameMembersSubunit(const char* oldName, const char* newName) {
  // The scouts of the subunit are one change with whatever renames or
  // deletes it: the first scout that cannot be read or written ends it,
  // told once, and the change is undone whole.
  StoreUndo undo;
  // Goes by row and not by a sorted index, because `r` is both the key's place in the table and
  // the record's row in the file.
  for (int r = 0; r < MemberTable.rowCount; ++r) {
    MemberKey& k = MemberTable.keys[static_cast<size_t>(r)];
    if (k.type != 0 || k.status == kStatusDeleted || CompareNoCase(k.subunit, oldName) != 0) continue;
    MemberRow form;
    if (ReadMemberRecord(MemberFile, &form, 4, 0, r) != 1) {
      ShowStoreError(ERR_READ, "scout", MSG_FAILURE);
      return 0;
    }
    CopyText(form.subunit, sizeof form.subunit, newName);
    if (!WriteMemberRecord(undo, MemberFile, &form, r)) {
      ShowStoreError(ERR_WRITE, "scout", MSG_FAILURE);
      return 0;
    }
    // The key follows only after its record is written, so that a failed write does not leave this
    // key ahead of the file.
    CopyText(k.subunit, sizeof k.subunit, newName);
  }
  SortMembers();
  return undo.Keep(1);
}

// ---- equipment ----

namespace {

// The highest inventory number Equipment Information takes.
constexpr long kLastInventoryNumber = 999999;

}  // namespace

// Gives one more than the highest number held, or 1 when none is held. Only when 999999 itself is
// taken does it look for the lowest gap. An empty string means that no number from 1 to 999999 is
// free.
std::string NextInventoryNumber() {
  // The numbers the items hold, read as the inventory's order and its
  // search read them; a removed item keeps its number.
  std::vector<long> held;
  for (int r = 0; r < EquipTable.rowCount; ++r) {
    const EquipKey& k = EquipTable.keys[static_cast<size_t>(r)];
    if (k.status == kStatusDeleted) continue;
    const long number = std::atol(k.inventoryId);
    // An inventory id that does not begin with a number reads as 0 and is left out, as is one
    // beyond the limit; neither can push the next number out of range.
    if (number >= 1 && number <= kLastInventoryNumber) held.push_back(number);
  }
  std::sort(held.begin(), held.end());
  if (held.empty() || held.back() < kLastInventoryNumber) return std::to_string(held.empty() ? 1 : held.back() + 1);
  long number = 1;
  // `number` is the lowest value not yet seen as held. With 1, 2, 5 and 999999 held it goes from 1
  // to 2 to 3, and 5 being greater than 3 ends the walk with 3. A number held twice does no harm:
  // the second one sets `number` to the same value again.
  for (long h : held) {
    if (h > number) break;
    number = h + 1;
  }
  return number <= kLastInventoryNumber ? std::to_string(number) : std::string();
}

// Builds the item in memory only; nothing is written here. The amount posted becomes price,
// replacement cost and current value alike, and `lineKey` is the tie by which FindItemByLineKey
// later finds the item from its posting.
EquipmentRecord EquipItemFromPosting(const char* remarks, const char* date, int amount, int lineKey) {
  EquipmentRecord item;
  SetText(item.inventoryId, NextInventoryNumber().c_str());
  // Room for 20 characters and the terminator: longer remarks do not go into the description
  // whole.
  char desc[21];
  CopyText(desc, sizeof desc, remarks);
  SetText(item.description, desc);
  SetText(item.purchaseDate, date);
  item.condition = 'E';
  item.price = amount;
  item.quantity = 1;
  item.replacementCost = amount;
  item.lineKey = lineKey;
  item.currentValue = amount;
  // Read with the same atoi that PostEquipToAccount uses to tell whether an item was entered this
  // year; the two must stay alike.
  item.fiscalYear = std::atoi(FiscalYearYY);
  return item;
}

// Writes the item into the first free row and, unless `noPosting` is set, adds it to account 399:
// its opening share, its current value and one use. An item that counts 0 at the opening and is
// worth 500 moves the opening by 0, the current balance by 500 and the count by 1. A failure at
// the account gives up the item too, since both are in one undo.
int AddEquipItem(EquipmentRecord* item, int noPosting, int* rowOut) {
  StoreUndo undo;
  EquipmentSettle equipment(true);
  EquipKeyTable& t = EquipTable;
  int row = FirstFreeRow(t);
  if (RefuseWhenFull(t, row, "equipment item")) return 0;
  // An item bought before the year opens at its price. For a later purchase the opening value
  // stays as the caller set it.
  if (BeforeFiscalStart(item->purchaseDate)) item->openingValue = item->price;
  EquipKey key = KeyOf(*item);  // the status as the caller passed it
  // An item with a removal date is marked, not deleted: the searches skip only kStatusDeleted, so
  // it can still be found and still holds its inventory number.
  item->status = item->dateRemoved[0] ? kStatusMarked : kStatusLive;
  if (!WriteRecord(undo, EquipFile, *item, row)) {
    ShowStoreError(ERR_WRITE, "equipment item", MSG_FAILURE);
    return 0;
  }
  PutLiveKeyRow(t, row, key);
  SortEquipment();
  if (!noPosting) {
    AccountRecord acct;
    int acctRow;
    if (!ReadEquipAccount(&acct, &acctRow, "new equipment account")) return 0;
    if (!MoveEquipAccount(&acct, OpeningCounted(*item), item->currentValue, 1, "new equipment account") ||
        !WriteEquipAccount(undo, acct, acctRow, "new equipment account"))
      return 0;
  }
  // Filled before the last step has succeeded, so the caller may use the row only when the result
  // is not 0.
  if (rowOut) *rowOut = row;
  return equipment.Told(undo.Keep(equipment.Settle(undo)));
}

// Writes a changed item and moves account 399 by the difference. The caller passes the date, price
// and value from before the change, while the opening share before it comes from the record still
// in the file. That record must therefore be read before the item is written. `item` itself may
// come back with a new opening value.
int PostEquipToAccount(EquipmentRecord* item, const char* oldPurchaseDate, int oldPrice, int oldCurrentValue, int row) {
  StoreUndo undo;
  EquipmentSettle equipment(true);
  AccountRecord acct;
  int acctRow;
  int ok = 0;
  EquipmentRecord stored;
  if (ReadRecord(EquipFile, stored, row) != 1) {
    ShowStoreError(ERR_READ, "equipment item", MSG_FAILURE);
  } else if (ReadEquipAccount(&acct, &acctRow, "account")) {
    // A value lowered from 300 to 250 moves the current balance by -50. The count of uses moves by
    // 0 below, since the item was counted when it was added.
    const long long current = static_cast<long long>(item->currentValue) - oldCurrentValue;
    bool enteredThisYear = item->fiscalYear == std::atoi(FiscalYearYY);
    bool wasBefore = BeforeFiscalStart(oldPurchaseDate);
    bool isBefore = BeforeFiscalStart(item->purchaseDate);
    // A new price changes the opening value only for an item entered this year and bought before
    // it: 100 corrected to 120 then opens at 120. An item entered in an earlier year keeps the
    // opening value it has.
    if (oldPrice != item->price && enteredThisYear && wasBefore) item->openingValue = item->price;
    // Comes after the price rule because a move across the year's first day overrides it: a
    // purchase moved into the year opens at 0, one moved out of it opens at the full new price.
    if (wasBefore && !isBefore) item->openingValue = 0;
    else if (!wasBefore && isBefore) item->openingValue = item->price;
    // 399 opens with what the item counts for in it, as stored and as
    // changed: its purchase moved across the year's first day, its price
    // changed, a removal dated before that day (it counts in no figure of
    // the year then).
    const long long opening = OpeningCounted(*item) - OpeningCounted(stored);
    if (MoveEquipAccount(&acct, opening, current, 0, "account") && WriteEquipAccount(undo, acct, acctRow, "account")) {
      if (!WriteRecord(undo, EquipFile, *item, row)) {
        ShowStoreError(ERR_WRITE, "equipment item", MSG_FAILURE);
      } else {
        // The key changes only after both account and item are written. It is altered in place, so
        // its row stays the same whatever the new sort order.
        EquipKey& k = EquipTable.keys[static_cast<size_t>(row)];
        EquipKey now = KeyOf(*item);
        std::memcpy(k.inventoryId, now.inventoryId, sizeof k.inventoryId);
        std::memcpy(k.description, now.description, sizeof k.description);
        std::memcpy(k.purchaseDate, now.purchaseDate, sizeof k.purchaseDate);
        k.status = now.status;
        ok = 1;
      }
    }
  }
  // A purchase date moved after a sale of the item: it is no item that
  // sale could bring in; moved back, it is again.
  if (ok && std::strcmp(oldPurchaseDate, item->purchaseDate) != 0) ok = FollowPurchaseDate(undo, row, oldPurchaseDate, item->purchaseDate);
  if (ok) ok = equipment.Settle(undo);
  ok = undo.Keep(ok);
  // Sorted after Keep, and on failure as well, so that the indexes fit whatever keys the table
  // holds by then.
  SortEquipment();
  return equipment.Told(ok);
}

// The position found belongs to byDescription or to byInventory, depending on `useDescription`;
// the caller must look it up in the same index.
int FindEquipItem(int prefixMode, const char* text, int useDescription, int* posOut) {
  if (useDescription)
    return FindInIndex(prefixMode, text, EquipTable.byDescription, EquipTable.rowCount,
                       [](int row, const char** value, char* status) {
                         const EquipKey& k = EquipTable.keys[static_cast<size_t>(row)];
                         *value = k.description;
                         *status = k.status;
                       },
                       posOut);
  // This search cannot stop early as FindInIndex does. The inventory runs by number while the
  // prefix is compared as text: in 1, 2, 10 the text "10" sorts before "2", and a stop there would
  // miss item 10.
  size_t n = std::strlen(text);
  for (int pos = 0; pos < EquipTable.rowCount; ++pos) {
    const EquipKey& k = EquipTable.keys[static_cast<size_t>(EquipTable.byInventory[static_cast<size_t>(pos)])];
    if (k.status == kStatusDeleted || CompareNoCaseN(text, k.inventoryId, n) != 0) continue;
    // Outside prefix mode the numbers must be equal as well: "12" is also the start of "120", but
    // 12 is not 120, so the walk goes on.
    if (prefixMode == 1 || std::atol(text) == std::atol(k.inventoryId)) {
      if (posOut) *posOut = pos;
      return 1;
    }
  }
  if (posOut) *posOut = -1;
  return 0;
}

// Where live items share a description, the first in the index is taken; the question asked in
// DeleteEquipItemAt shows its inventory number, so the user can tell which one it is.
int DeleteEquipItem(const char* description) {
  int pos;
  if (!FindEquipItem(0, description, 1, &pos)) {
    ShowStoreError(ERR_NOT_FOUND, description, MSG_ERROR);
    return 0;
  }
  return DeleteEquipItemAt(EquipTable.byDescription[static_cast<size_t>(pos)]);
}

int DeleteEquipItemAt(int row) {
  // Covers a row outside the table and one already deleted, so that an item is not taken out of
  // account 399 twice.
  if (row < 0 || row >= EquipTable.rowCount || EquipTable.keys[static_cast<size_t>(row)].status == kStatusDeleted) {
    ShowStoreError(ERR_NOT_FOUND, "equipment item", MSG_ERROR);
    return 0;
  }
  const EquipKey& k = EquipTable.keys[static_cast<size_t>(row)];
  // Named by its description, and by its inventory number when it has one.
  char label[64];
  if (k.inventoryId[0]) std::snprintf(label, sizeof label, "%s (%s)", k.description, k.inventoryId);
  else std::snprintf(label, sizeof label, "%s", k.description);
  if (!ConfirmDelete(label)) return 0;
  EquipmentRecord item;
  if (ReadRecord(EquipFile, item, row) != 1) {
    ShowStoreError(ERR_READ, "Equipment to delete", MSG_FAILURE);
    return 0;
  }
  // -1 stands for an item with no posting behind it. An item tied to a posting is refused here;
  // DeleteEquipOfPosting is the way by which it goes.
  if (item.lineKey != -1) {
    DispMessage("Equipment is involved in transactions - cannot delete", MSG_WARNING);
    return 0;
  }
  StoreUndo undo;
  EquipmentSettle equipment(true);
  item.status = kStatusDeleted;
  if (!WriteRecord(undo, EquipFile, item, row)) {
    ShowStoreError(ERR_WRITE, "equipment item", MSG_FAILURE);
    return 0;
  }
  MarkKeyRowDeleted(EquipTable, row);
  if (!UntieSalesOf(undo, row)) return 0;
  AccountRecord acct;
  int acctRow;
  if (!ReadEquipAccount(&acct, &acctRow, "Equipment account deletion")) return 0;
  // The reverse of what AddEquipItem adds: an item worth 250 moves the current balance by -250 and
  // the count by -1. The value is widened before the minus sign, because the lowest 32-bit number
  // has no positive counterpart in 32 bits.
  if (!MoveEquipAccount(&acct, -OpeningCounted(item), -static_cast<long long>(item.currentValue),
                        -1, "Equipment account delete") ||
      !WriteEquipAccount(undo, acct, acctRow, "Equipment account delete"))
    return 0;
  return equipment.Told(undo.Keep(equipment.Settle(undo)));
}

namespace {

// The live item carrying a posting's line key; -1 when none. `failure`
// receives the last read failure.
int FindItemByLineKey(int lineKey, EquipmentRecord* item, const char* readWord, char (&failure)[256]) {
  // Reads the live records from the file one by one until one carries the line key. An unreadable
  // record does not end the search, so the caller has to look at `failure` too: -1 with it empty
  // means that there is no such item, -1 with it filled means that this could not be settled.
  // `*item` is the buffer for every read and holds the wanted item only when a row is returned.
  for (int r = 0; r < EquipTable.rowCount; ++r) {
    if (EquipTable.keys[static_cast<size_t>(r)].status == kStatusDeleted) continue;
    if (ReadRecord(EquipFile, *item, r) != 1) {
      FormatErrorText(failure, ERR_READ, readWord);
      continue;
    }
    if (item->lineKey == lineKey) return r;
  }
  return -1;
}

}  // namespace

// Returns 1 when the item is deleted, -1 when no item carries the line key, and 0 on a failure,
// which has then been told. Account 399 is not moved here; the item's current value goes to the
// caller through `valueOut`, and counts only when the result is 1.
int DeleteEquipOfPosting(int lineKey, int* valueOut) {
  StoreUndo undo;
  char failure[256] = "";
  EquipmentRecord item;
  int row = FindItemByLineKey(lineKey, &item, "equip trans del", failure);
  if (row < 0) {
    if (!failure[0]) return -1;
    DispMessage(failure, MSG_FAILURE);
    return 0;
  }
  if (valueOut) *valueOut = item.currentValue;
  item.status = kStatusDeleted;
  if (!WriteRecord(undo, EquipFile, item, row)) {
    ShowStoreError(ERR_WRITE, "equipment to delete", MSG_FAILURE);
    return 0;
  }
  MarkKeyRowDeleted(EquipTable, row);
  if (!UntieSalesOf(undo, row)) return 0;
  // A record that could not be read before the match might carry the same line key, so the
  // deletion is not kept even though this item was found and written.
  if (failure[0]) {
    DispMessage(failure, MSG_FAILURE);
    return 0;
  }
  return undo.Keep(1);
}

// For callers that expect an item to exist: finding none is told as an error, and -1 becomes 0, so
// that the result can be tested as a plain yes or no.
int DeleteEquipByTrans(int lineKey, int* valueOut) {
  int got = DeleteEquipOfPosting(lineKey, valueOut);
  if (got == -1) ShowStoreError(ERR_UNMATCHED, "equip trans for delete", MSG_FAILURE);
  return got == 1 ? 1 : 0;
}

// Brings description, purchase date and price of the item in line with its posting. When the three
// already agree nothing is written; as the text is compared without regard to case, a description
// changed only in its capitals counts as agreeing.
int UpdateEquipFromTrans(EquipmentRecord* fromLine) {
  StoreUndo undo;
  char failure[256] = "";
  EquipmentRecord item;
  int row = FindItemByLineKey(fromLine->lineKey, &item, "equipment item", failure);
  if (row < 0) {
    // An item deleted or made hand-entered since the posting holds no
    // figures of it any more: there is nothing to bring in line.
    if (!failure[0]) return undo.Keep(1);
    DispMessage(failure, MSG_FAILURE);
    return 0;
  }
  if (CompareNoCase(item.description, fromLine->description) == 0 &&
      CompareNoCase(item.purchaseDate, fromLine->purchaseDate) == 0 && item.price == fromLine->price)
    return undo.Keep(1);
  // Kept before the item is overwritten: the old price decides below whether the value follows,
  // and FollowPurchaseDate needs the old date beside the new one.
  int oldPrice = item.price;
  char oldPurchaseDate[sizeof item.purchaseDate];
  std::memcpy(oldPurchaseDate, item.purchaseDate, sizeof oldPurchaseDate);
  std::memcpy(item.description, fromLine->description, sizeof item.description);
  std::memcpy(item.purchaseDate, fromLine->purchaseDate, sizeof item.purchaseDate);
  item.price = fromLine->price;
  // A corrected purchase amount: an item still valued at its old price is
  // valued at the new one, and account 399 follows, so that the posting and
  // the item stay in balance.
  long long valueChange = 0;
  // An item priced and valued at 100 whose posting is corrected to 120 becomes worth 120, and
  // account 399 moves by 20. One that had been revalued to 80 stays at 80 and the account does not
  // move.
  if (item.price != oldPrice && item.currentValue == oldPrice) {
    valueChange = static_cast<long long>(item.price) - oldPrice;
    item.currentValue = item.price;
  }
  if (!WriteRecord(undo, EquipFile, item, row)) {
    ShowStoreError(ERR_WRITE, "equipment item", MSG_FAILURE);
    return 0;
  }
  EquipKey& k = EquipTable.keys[static_cast<size_t>(row)];
  std::memcpy(k.description, item.description, sizeof k.description);
  std::memcpy(k.purchaseDate, item.purchaseDate, sizeof k.purchaseDate);
  SortEquipment();
  if (valueChange != 0 && !UpdateAcctBalance(undo, kEquipmentAccount, 0, valueChange, "equipment item")) return 0;
  // The purchase moved after a sale of the item: it is no item that sale
  // could bring in; moved back, it is again.
  if (!FollowPurchaseDate(undo, row, oldPurchaseDate, item.purchaseDate)) return 0;
  return undo.Keep(1);
}

// ---- friends ----

// A friend's record is written as every change of the books is, in a store
// operation: a write whose flush fails is put back, not told failed while
// it stays in the file.
int AddFriend(FriendRecord* rec, int* rowOut) {
  FriendKeyTable& t = FriendTable;
  int row = FirstFreeRow(t);
  if (RefuseWhenFull(t, row, "friend")) return 0;
  StoreUndo undo;
  if (!WriteRecord(undo, FriendFile, *rec, row)) {
    ShowStoreError(ERR_WRITE, "friend", MSG_FAILURE);
    return 0;
  }
  PutLiveKeyRow(t, row, KeyOf(*rec));
  SortFriends();
  // The row is handed out only after Keep has succeeded, so a failed call leaves `*rowOut`
  // untouched.
  if (!undo.Keep(1)) return 0;
  if (rowOut) *rowOut = row;
  return 1;
}

// The key is replaced whole by what the record says, its status included, so the caller must pass
// a complete record. `row` is not checked and must be a row of the table.
int ModifyFriend(FriendRecord* rec, int row) {
  StoreUndo undo;
  if (!WriteRecord(undo, FriendFile, *rec, row)) {
    ShowStoreError(ERR_WRITE, "friend", MSG_FAILURE);
    return 0;
  }
  FriendTable.keys[static_cast<size_t>(row)] = KeyOf(*rec);
  SortFriends();
  return undo.Keep(1);
}

// Compares last name, then first name, in the order of byName. In prefix mode an empty or null
// first name fits any friend whose last name begins with the text. In exact mode both names must
// agree in full, so an empty first name finds only a friend recorded without one.
int FindFriend(int prefixMode, const char* lastName, const char* firstName, int* posOut) {
  const char* first = firstName ? firstName : "";
  size_t nl = std::strlen(lastName), nf = std::strlen(first);
  for (int pos = 0; pos < FriendTable.rowCount; ++pos) {
    const FriendKey& k = FriendTable.keys[static_cast<size_t>(FriendTable.byName[static_cast<size_t>(pos)])];
    if (k.status == kStatusDeleted) continue;
    int lp = CompareNoCaseN(lastName, k.lastName, nl);
    int fp = CompareNoCaseN(first, k.firstName, nf);
    if (lp == 0 && (fp == 0 || nf == 0)) {
      if (prefixMode == 1 || (CompareNoCase(lastName, k.lastName) == 0 && CompareNoCase(first, k.firstName) == 0)) {
        if (posOut) *posOut = pos;
        return 1;
      }
    } else if (lp < 0 || (lp == 0 && fp < 0)) {
      // The name sought sorts before this friend: the result is 0, and the position is where it
      // would go, not a match.
      if (posOut) *posOut = pos;
      return 0;
    }
  }
  if (posOut) *posOut = -1;
  return 0;
}

int DeleteFriend(const char* lastName, const char* firstName) {
  char label[64];
  // Null names become empty before the label is formatted and before FindFriend measures the last
  // name, which it does without a check of its own.
  if (lastName == nullptr) lastName = "";
  if (firstName == nullptr) firstName = "";
  std::snprintf(label, sizeof label, "%s %s", firstName, lastName);
  int pos;
  if (!FindFriend(0, lastName, firstName, &pos)) {
    ShowStoreError(ERR_NOT_FOUND, label, MSG_ERROR);
    return 0;
  }
  if (!ConfirmDelete(label)) return 0;
  int row = FriendTable.byName[static_cast<size_t>(pos)];
  FriendRecord rec;
  if (ReadRecord(FriendFile, rec, row) != 1) {
    ShowStoreError(ERR_READ, "friend", MSG_FAILURE);
    return 0;
  }
  rec.status = kStatusDeleted;
  StoreUndo undo;
  if (!WriteRecord(undo, FriendFile, rec, row)) {
    ShowStoreError(ERR_WRITE, "friend", MSG_FAILURE);
    return 0;
  }
  MarkKeyRowDeleted(FriendTable, row);
  return undo.Keep(1);
}

// ---- schedules ----

int AddSchedule(ScheduleRecord* rec, ParticipantRecord* slots, int* rowOut) {
  StoreUndo undo;
  ScheduleKeyTable& t = ScheduleTable;
  int row = FirstFreeRow(t);
  if (RefuseWhenFull(t, row, "schedule")) return 0;
  if (!WriteRecord(undo, ScheduleFile, *rec, row)) {
    ShowStoreError(ERR_WRITE, "schedule", MSG_FAILURE);
    return 0;
  }
  PutLiveKeyRow(t, row, KeyOf(*rec));
  SortSchedules();
  // A slot whose scheduleRow is -1 is unused and skipped; any other value only says that it is in
  // use. The true row is put in here, since it is not known until a free one has been picked.
  for (int i = 0; i < kMemberSlots; ++i) {
    if (slots[i].scheduleRow == -1) continue;
    slots[i].scheduleRow = row;
    if (!AddParticipant(undo, slots[i])) return 0;
  }
  if (rowOut) *rowOut = row;
  return undo.Keep(1);
}

// Writes the schedule, then lays its participants over the participant file in one walk forward.
// The first loop puts each used slot into the next record that is free or already belongs to this
// schedule; the second frees whatever the schedule still holds further on. With owners 5, 2, -1,
// 5, 5 and two used slots for row 5, the slots go into records 0 and 2, and records 3 and 4 are
// freed.
int ModifySchedule(ScheduleRecord* rec, ParticipantRecord* slots, int row) {
  StoreUndo undo;
  if (!WriteRecord(undo, ScheduleFile, *rec, row)) {
    ShowStoreError(ERR_WRITE, "schedule", MSG_FAILURE);
    return 0;
  }
  ScheduleKey& k = ScheduleTable.keys[static_cast<size_t>(row)];
  k.account = rec->account;
  std::memcpy(k.name, rec->name, sizeof k.name);
  char failure[256] = "";
  int cursor = 0;
  bool atEnd = false;
  for (int i = 0; i < kMemberSlots && !failure[0]; ++i) {
    if (slots[i].scheduleRow == -1) continue;
    slots[i].scheduleRow = row;
    // `cursor` never goes back, so no slot is written over one placed before it. At the end of the
    // file it stays on the first place past the last record, and `atEnd` lets the remaining slots
    // be appended there without further reads.
    while (!atEnd) {
      ParticipantRecord p;
      int r = ReadRecord(ParticipantFile, p, cursor);
      if (r == -1) {
        atEnd = true;
        break;
      }
      if (r == 0) {
        FormatErrorText(failure, ERR_READ, "mod part 1");
        break;
      }
      if (p.scheduleRow == -1 || p.scheduleRow == row) break;
      ++cursor;
    }
    if (failure[0]) break;
    if (!WriteRecord(undo, ParticipantFile, slots[i], cursor)) {
      FormatErrorText(failure, ERR_WRITE, "mod part 1");
      break;
    }
    ++cursor;
  }
  // Has nothing to do when the first loop reached the end of the file, for then no old record of
  // this schedule lies beyond the cursor.
  for (; !failure[0] && !atEnd; ++cursor) {
    ParticipantRecord p;
    int r = ReadRecord(ParticipantFile, p, cursor);
    if (r == -1) break;
    if (r == 0) {
      FormatErrorText(failure, ERR_READ, "mod part 2");
      break;
    }
    if (p.scheduleRow != row) continue;
    // -1 marks the record as free; the first loop of a later change, for whichever schedule, may
    // take it again.
    p.scheduleRow = -1;
    if (!WriteRecord(undo, ParticipantFile, p, cursor)) FormatErrorText(failure, ERR_WRITE, "mod part 2");
  }
  SortSchedules();
  // Told once, after both loops; the return without Keep gives up the schedule record together
  // with its participants.
  if (failure[0]) {
    DispMessage(failure, MSG_FAILURE);
    return 0;
  }
  return undo.Keep(1);
}

int FindScheduleByName(int prefixMode, const char* name, int* posOut) {
  return FindInIndex(prefixMode, name, ScheduleTable.byName, ScheduleTable.rowCount,
                     [](int row, const char** value, char* status) {
                       const ScheduleKey& k = ScheduleTable.keys[static_cast<size_t>(row)];
                       *value = k.name;
                       *status = k.status;
                     },
                     posOut);
}

namespace {

int DeleteScheduleRow(int row) {
  StoreUndo undo;
  ScheduleRecord rec;
  if (ReadRecord(ScheduleFile, rec, row) != 1) {
    ShowStoreError(ERR_READ, "schedule", MSG_FAILURE);
    return 0;
  }
  rec.status = kStatusDeleted;
  if (!WriteRecord(undo, ScheduleFile, rec, row)) {
    ShowStoreError(ERR_WRITE, "schedule", MSG_FAILURE);
    return 0;
  }
  MarkKeyRowDeleted(ScheduleTable, row);
  // The participants go in the same undo as the schedule, so a failure among them gives up its
  // deletion too.
  return undo.Keep(DeleteParticipants(undo, row, -1));
}

}  // namespace

// With `byAccount` set, removes the live schedules of an account without asking, and having none
// is a success. Otherwise `name` picks one schedule by exact match, and the user is asked before
// the search is made.
int DeleteSchedule(const char* name, int accountNumber, int byAccount) {
  if (byAccount) {
    // Every pass looks for one live schedule of the account, the last in the table, deletes it and
    // scans afresh. The loop ends because a deleted row no longer has status 0. Each schedule has
    // a StoreUndo of its own, and the first failure stops the rest.
    for (;;) {
      int row = -1;
      for (int r = 0; r < ScheduleTable.rowCount; ++r) {
        const ScheduleKey& k = ScheduleTable.keys[static_cast<size_t>(r)];
        if (k.account == accountNumber && k.status == 0) row = r;
      }
      if (row < 0) return 1;
      if (!DeleteScheduleRow(row)) return 0;
    }
  }
  if (!ConfirmDelete(name)) return 0;
  int pos;
  if (!FindScheduleByName(0, name, &pos)) {
    ShowStoreError(ERR_NOT_FOUND, name, MSG_ERROR);
    return 0;
  }
  return DeleteScheduleRow(ScheduleTable.byName[static_cast<size_t>(pos)]);
}
