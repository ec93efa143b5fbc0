/*
 * Builds and edits the participant slots of one schedule. BuildHolderList ties slots to member
 * rows, and the code that needs a member's status or name reaches the key through that row. A
 * scheduleRow of -1 means not taking part; any other value, 0 included, counts as taking part.
 * FindParticipantConflict tests the slots taking part against the other schedules on the account.
 */
#include "records/ScheduleParticipants.h"

#include <cstdio>

#include "store/KeyTable.h"
#include "store/Queries.h"
#include "store/TableQueries.h"

namespace {

const MemberKey* KeyOfSlot(const ParticipantRecord& slot) { return KeyAt<MemberKey>(slot.memberRow); }

}  // namespace

// Sets memberRow alone in each slot. Holders past kMemberSlots are dropped, and the result counts
// the stored ones.
int BuildHolderList(ParticipantRecord* slots) {
  int count = 0;
  for (const int row : PassbookHolderRows())
    if (count < kMemberSlots) slots[count++].memberRow = row;
  for (int i = count; i < kMemberSlots; ++i) slots[i].memberRow = -1;
  return count;
}

int CountTakingPart(const ParticipantRecord* slots, int count) {
  int n = 0;
  for (int i = 0; i < count && i < kMemberSlots; ++i)
    if (slots[i].scheduleRow != -1) ++n;
  return n;
}

bool HolderIsActive(const ParticipantRecord& slot) {
  const MemberKey* k = KeyOfSlot(slot);
  return k != nullptr && k->status == kStatusLive;
}

void SetHoldersTakingPart(ParticipantRecord* slots, int holderCount, int state) {
  for (int i = 0; i < holderCount && i < kMemberSlots; ++i) {
    const MemberKey* k = KeyOfSlot(slots[i]);
    // Skipped slots keep their state in both directions, so clearing the toggle leaves a departed
    // member's participation as it was.
    if (k == nullptr || k->status != kStatusLive || !k->passbook) continue;
    if (state) {
      // An existing row number is kept; only -1 turns into 0.
      if (slots[i].scheduleRow == -1) slots[i].scheduleRow = 0;
    } else {
      slots[i].scheduleRow = -1;
      slots[i].initialOwed = 0;
      slots[i].initialPaid = 0;
    }
  }
}

int FindParticipantConflict(const ScheduleRecord& edited, int editedRow, const ParticipantRecord* slots,
                            int holderCount, char* message, size_t size) {
  // Schedules form the outer loop, so a conflict of slot 5 in the first schedule is returned
  // before one of slot 2 in the second.
  for (const int row : LiveSchedulesOn(edited.account)) {
    if (row == editedRow || CompareNoCase(KeyAt<ScheduleKey>(row)->name, edited.name) == 0) continue;
    for (int i = 0; i < holderCount && i < kMemberSlots; ++i) {
      if (slots[i].scheduleRow == -1) continue;
      const MemberKey* k = KeyOfSlot(slots[i]);
      if (k == nullptr) continue;
      int owed = 0, paid = 0, initialOwed = 0, initialPaid = 0, found = 0;
      if (!GetParticipantDues(row, 0, slots[i].memberRow, "00000000", 0, 0, nullptr, &initialOwed, &owed,
                              &initialPaid, &paid, &found))
        return -2;
      if (!found) continue;
      std::snprintf(message, size,
                    "Participants:  %s %s may not be a participant.\n"
                    "%s already participates in a different %ld schedule",
                    k->firstName, k->lastName, k->firstName, static_cast<long>(edited.account));
      return i;
    }
  }
  return -1;
}
