/*
 * Reads a member's reserves once, so that the flag and the below-zero text are both drawn from the
 * same list.
 */
#include "records/MemberReserves.h"

#include <vector>

#include "store/MemberReserves.h"

std::string MemberReserveBelowZero(const char* who, int memberRow, bool* reserved) {
  std::vector<MemberReserve> reserves;
  const bool read = MemberReservesOf(memberRow, &reserves) != 0;
  if (reserved != nullptr) *reserved = read && !reserves.empty();
  if (!read) return "";
  return ReserveBelowZeroText(who, memberRow, reserves);
}
