// Whether a member still has funds reserved in its name, and whether any of
// them stands below zero.
#pragma once

#include <string>

// Looks at the member's reserve on every live reserve account. 1 with
// `reserved` set when any of them is not 0 (reserves of opposite signs on
// two accounts are still reserved funds); 0 when the reserve file could not
// be opened or read (the store has said why).
int MemberHasReserves(int memberRow, bool* reserved);
// The words that tell that a reserve of the member at `memberRow` (`who`:
// "Scout", "Adult", the subunit's noun) stands below zero, with the amount
// and where to mend it (store/MemberReserves.h); empty when none does, or
// when the reserve file could not be read (the store has said why).
std::string MemberReserveBelowZero(const char* who, int memberRow);
