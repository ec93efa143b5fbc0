// Repairs of the integrity check that wait for a question. A split line's
// reserve amount (and the unit's share of its split, from which it follows)
// is a figure the reports show: the validation passes only note what it
// should be, and the account recalculation writes it together with the
// reserve account's balance, when the user lets that balance change or when
// the balance needs no change. A declined question leaves both as they
// were. Internal to the Integrity files.
#pragma once

#include <map>
#include <string>

#include "store/Records.h"

namespace integrity {

struct PendingUnitShare {
  LONG unitShare = 0;
  std::string notice;  // shown once the share is written
};

struct PendingReserve {
  LONG reserveAmount = 0;
  int splitRow = -1;  // the split whose unit share changes with it, -1 none
};

// Account 399 as its rule makes it (store/EquipmentAccount.h): the
// balance, and the count of its items, to which the account recalculation
// adds one use per sale.
struct PendingEquipment {
  int acctRow = -1;
  LONG current = 0;
  LONG count = 0;
};

class PendingRepairs {
 public:
  void Clear();
  void NoteUnitShare(int splitRow, LONG unitShare, std::string notice);
  const PendingUnitShare* UnitShare(int splitRow) const;
  void NoteReserve(int lineRow, LONG reserveAmount, int splitRow);
  const PendingReserve* Reserve(int lineRow) const;
  void NoteEquipment(const PendingEquipment& equipment);
  // The figures noted for the account at that row, or none.
  const PendingEquipment* Equipment(int acctRow) const;
  // Writes the unit shares that wait for no reserve amount (their line's
  // reserve amount stays right). False after a failure was shown.
  bool WriteUnclaimedUnitShares();
  // Writes the line's reserve amount and its split's unit share, showing
  // the share's notice. False after a failure was shown.
  bool Write(int lineRow);

 private:
  bool WriteUnitShare(int splitRow);
  std::map<int, PendingUnitShare> unitShares_;
  std::map<int, PendingReserve> reserves_;
  PendingEquipment equipment_;
};

PendingRepairs& Pending();

}  // namespace integrity
