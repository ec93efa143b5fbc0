// Stores of adults, subunits, equipment items, friends and schedules with
// their participants. Each writer is a store operation of its own, or
// joins the one open, and returns 1 when its work is done, 0 after a
// failure it told (the operation then undone whole): a caller passes that
// up, never goes on past it.
#pragma once

#include <string>

#include "store/MemberStore.h"
#include "store/Records.h"

[[nodiscard]] int AddAdult(MemberRow* form, int* rowOut);
[[nodiscard]] int ModifyAdult(MemberRow* form, int row);
[[nodiscard]] int DeleteAdult(const char* lastName, const char* firstName);
[[nodiscard]] int AddSubunit(MemberRow* form, int* rowOut);
[[nodiscard]] int ModifySubunit(MemberRow* form, int row);
[[nodiscard]] int DeleteSubunit(const char* name);
// Renames the subunit `oldName` to `newName` in its scouts (the empty name
// for a subunit deleted): the first scout that cannot be read or written
// ends it.
[[nodiscard]] int RenameMembersSubunit(const char* oldName, const char* newName);

[[nodiscard]] int AddEquipItem(EquipmentRecord* item, int noPosting, int* rowOut);
[[nodiscard]] int PostEquipToAccount(EquipmentRecord* item, const char* oldPurchaseDate, int oldPrice, int oldCurrentValue, int row);
// Deletes the first item with the description (several items may share
// one), or the item of a key row, after the treasurer's confirmation.
[[nodiscard]] int DeleteEquipItem(const char* description);
[[nodiscard]] int DeleteEquipItemAt(int row);
[[nodiscard]] int DeleteEquipByTrans(int lineKey, int* valueOut);
// As DeleteEquipByTrans, but an item that no longer carries the posting
// (deleted, or made hand-entered) is no failure: returns -1 and shows
// nothing. 1 when the item was deleted, 0 after a failure shown.
[[nodiscard]] int DeleteEquipOfPosting(int lineKey, int* valueOut);
// Copies description, purchase date and price of a changed posting to 399
// into its item. When the item's current value still equals its old price,
// the current value follows the new price and account 399 moves with it.
// No item holding the posting's key is nothing to do. Returns 1 on success,
// 0 after a failure shown, so that the posting's save can stop there.
[[nodiscard]] int UpdateEquipFromTrans(EquipmentRecord* fromLine);
int FindEquipItem(int prefixMode, const char* text, int useDescription, int* posOut);
// The item a purchase posting to 399 brings along, named by the posting's
// remarks (their first 20 characters) and given the next inventory number.
EquipmentRecord EquipItemFromPosting(const char* remarks, const char* date, int amount, int lineKey);
// The inventory number an item the program makes is given: one past the
// highest number an item of the year holds, removed or not, so that the
// numbers follow the order the items came in; past 999999, the lowest no
// item holds. Empty when every number is held.
std::string NextInventoryNumber();

[[nodiscard]] int AddFriend(FriendRecord* rec, int* rowOut);
[[nodiscard]] int ModifyFriend(FriendRecord* rec, int row);
[[nodiscard]] int DeleteFriend(const char* lastName, const char* firstName);
int FindFriend(int prefixMode, const char* lastName, const char* firstName, int* posOut);

// `slots` holds kMemberSlots participant slots; schedule row -1 = not taking part.
[[nodiscard]] int AddSchedule(ScheduleRecord* rec, ParticipantRecord* slots, int* rowOut);
[[nodiscard]] int ModifySchedule(ScheduleRecord* rec, ParticipantRecord* slots, int row);
// Deletes the schedule named `name` after the treasurer's confirmation, or
// with `byAccount` every schedule of account `accountNumber`, unasked.
// 1 when deleted (none left of the account), 0 after a failure shown.
[[nodiscard]] int DeleteSchedule(const char* name, int accountNumber, int byAccount);
int FindScheduleByName(int prefixMode, const char* name, int* posOut);
