#include "records/MemberReserves.h"

#include <vector>

#include "store/MemberReserves.h"
#include "store/MemberStore.h"

int MemberHasReserves(int memberRow, bool* reserved) { return MemberHoldsReserves(memberRow, reserved); }

std::string MemberReserveBelowZero(const char* who, int memberRow) {
  std::vector<MemberReserve> reserves;
  if (!MemberReservesOf(memberRow, &reserves)) return "";
  return ReserveBelowZeroText(who, memberRow, reserves);
}
