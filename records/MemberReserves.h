// Whether a member still has funds reserved in its name, and whether any of
// them stands below zero.
#pragma once

#include <string>

// The words that tell that a reserve of the member at `memberRow` (`who`:
// "Scout", "Adult", the subunit's noun) stands below zero, with the amount
// and where to mend it (store/MemberReserves.h); empty when none does, or
// when the reserve file could not be read (the store has said why).
// `reserved` (may be null), from the same look, is set when any live
// reserve account holds something for the member (reserves of opposite
// signs on two accounts are still reserved funds), false after a failure.
std::string MemberReserveBelowZero(const char* who, int memberRow, bool* reserved = nullptr);
