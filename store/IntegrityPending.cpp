/*
 * Keeps corrections by row until they are asked for, then makes them. A write takes its entry out
 * of the map, reads the record afresh, alters one field and writes it through the caller's change.
 * A unit share is written through Write when a reserve note names its split, else by
 * WriteUnclaimedUnitShares, so reserves must be noted before that call. Everyone shares the one
 * instance from Pending(), whose notes last until written or cleared.
 */
#include "store/IntegrityPending.h"

#include <set>
#include <utility>

#include "common/Messages.h"
#include "store/IntegrityUtil.h"
#include "store/RecIO.h"
#include "store/StoreUtil.h"

namespace integrity {

void PendingRepairs::Clear() {
  unitShares_.clear();
  reserves_.clear();
  equipment_ = PendingEquipment{};
}

void PendingRepairs::NoteUnitShare(int splitRow, PendingUnitShare share) { unitShares_[splitRow] = std::move(share); }

// The pointer leads into the map, so it is good only until that entry is written or cleared.
const PendingUnitShare* PendingRepairs::UnitShare(int splitRow) const {
  auto found = unitShares_.find(splitRow);
  return found == unitShares_.end() ? nullptr : &found->second;
}

void PendingRepairs::NoteReserve(int lineRow, PendingReserve reserve) { reserves_[lineRow] = std::move(reserve); }

const PendingReserve* PendingRepairs::Reserve(int lineRow) const {
  auto found = reserves_.find(lineRow);
  return found == reserves_.end() ? nullptr : &found->second;
}

void PendingRepairs::NoteEquipment(const PendingEquipment& equipment) { equipment_ = equipment; }

// An empty note holds row -1; the sign test keeps a caller's -1 from matching it.
const PendingEquipment* PendingRepairs::Equipment(int acctRow) const {
  return acctRow >= 0 && equipment_.acctRow == acctRow ? &equipment_ : nullptr;
}

bool PendingRepairs::WriteUnitShare(BooksChange& change, int splitRow, PendingWritten* written) {
  auto found = unitShares_.find(splitRow);
  if (found == unitShares_.end()) return true;
  const PendingUnitShare pending = std::move(found->second);
  // The entry goes even if the read or write below fails, so a second call finds nothing and
  // returns true.
  unitShares_.erase(found);
  SplitRecord split;
  if (ReadRecord(SplitFile, split, splitRow) != 1) {
    written->error = ERR_READ;
    written->item = "Repair split 2";
    return false;
  }
  split.unitShare = pending.unitShare;
  if (!WriteRecord(change, SplitFile, split, splitRow)) {
    written->error = ERR_WRITE;
    written->item = "Repair split 2";
    return false;
  }
  written->notices.push_back(pending.notice);
  return true;
}

bool PendingRepairs::WriteUnclaimedUnitShares(BooksChange& repairs) {
  bool ok = true;
  std::set<int> claimed;
  for (const auto& [line, reserve] : reserves_)
    if (reserve.splitRow >= 0) claimed.insert(reserve.splitRow);
  for (auto it = unitShares_.begin(); it != unitShares_.end();) {
    const int row = it->first;
    // Step on first, since WriteUnitShare erases the entry and would leave the iterator dangling.
    ++it;
    if (claimed.count(row)) continue;
    // One record: a change of its own, written (and flushed) before its
    // notice.
    PendingWritten written;
    if (!WriteUnitShare(repairs, row, &written)) {
      ShowStoreError(written.error, written.item, MSG_FAILURE);
      ok = false;
    }
    for (const std::string& notice : written.notices) DispMessage(notice.c_str(), MSG_INFORMATION);
  }
  return ok;
}

bool PendingRepairs::Write(BooksChange& change, int lineRow, PendingWritten* written) {
  auto found = reserves_.find(lineRow);
  if (found == reserves_.end()) return true;
  const PendingReserve pending = found->second;
  reserves_.erase(found);
  SupportLineRecord line;
  if (ReadRecord(SupportFile, line, lineRow) != 1) {
    written->error = ERR_READ;
    written->item = "Recalc suppt 3";
    return false;
  }
  line.reserveAmount = pending.reserveAmount;
  if (!WriteRecord(change, SupportFile, line, lineRow)) {
    written->error = ERR_WRITE;
    written->item = "Recalc support 3";
    return false;
  }
  // If the share fails, the line is already written in `change`, which the caller must then undo.
  return pending.splitRow < 0 || WriteUnitShare(change, pending.splitRow, written);
}

PendingRepairs& Pending() {
  static PendingRepairs repairs;
  return repairs;
}

}  // namespace integrity
