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
#include <vector>

#include "common/ErrorText.h"
#include "store/Records.h"

class BooksChange;

namespace integrity {

// What writing pending repairs came to, for the caller to show when it is
// so on the disk: the notices of what was reset once the change is made,
// the failure met (`item` set) once the change is undone.
struct PendingWritten {
  std::vector<std::string> notices;
  ErrorTextIndex error = ERR_UNKNOWN;
  const char* item = nullptr;
  bool Failed() const { return item != nullptr; }
};

struct PendingUnitShare {
  LONG unitShare = 0;
  std::string notice;  // shown once the share is written
  // What the question about it names: the share the split holds, its
  // line's amount and the members' part that leaves `unitShare`.
  LONG was = 0;
  LONG amount = 0;
  long long members = 0;
};

struct PendingReserve {
  LONG reserveAmount = 0;
  int splitRow = -1;  // the split whose unit share changes with it, -1 none
  LONG was = 0;       // the line's reserve amount as the books hold it
  std::string line;   // the split's line, as the question names it
  LONG unitShare = 0;  // the unit's share the split holds
  LONG factor = 0;     // the line's reserve factor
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
  void NoteUnitShare(int splitRow, PendingUnitShare share);
  const PendingUnitShare* UnitShare(int splitRow) const;
  void NoteReserve(int lineRow, PendingReserve reserve);
  const PendingReserve* Reserve(int lineRow) const;
  void NoteEquipment(const PendingEquipment& equipment);
  // The figures noted for the account at that row, or none.
  const PendingEquipment* Equipment(int acctRow) const;
  // Writes the unit shares that wait for no reserve amount (their line's
  // reserve amount stays right), each a change of its own told when
  // written. False after a failure was shown.
  bool WriteUnclaimedUnitShares(BooksChange& repairs);
  // Writes the line's reserve amount and its split's unit share, the
  // share's notice and any failure left in `written` for the caller, which
  // holds both writes in its change `change` with the account's balance.
  // False after a failure.
  [[nodiscard]] bool Write(BooksChange& change, int lineRow, PendingWritten* written);

 private:
  bool WriteUnitShare(BooksChange& change, int splitRow, PendingWritten* written);
  std::map<int, PendingUnitShare> unitShares_;
  std::map<int, PendingReserve> reserves_;
  PendingEquipment equipment_;
};

PendingRepairs& Pending();

}  // namespace integrity
