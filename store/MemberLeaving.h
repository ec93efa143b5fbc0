// What keeps a member from leaving or from being deleted: the money its
// passbook holds or owes, the passbook entries that name it, and what each
// reserve account holds for it. A scout's or an adult's Date Left, a
// subunit's Date Closed and the deletion of any member refuse on these
// grounds, and each refusal says every ground in its one box with the way
// that clears it: a treasurer who does what the box says is not refused
// again for something it left unsaid.
#pragma once

#include <string>
#include <vector>

#include "store/MemberReserves.h"
#include "store/MemberStore.h"

struct MemberHoldings {
  long balance = 0;  // what the passbook holds (negative: what it owes)
  long entries = 0;  // the passbook entries that name the member
  std::vector<MemberReserve> reserves;  // each live reserve account holding something for it
  bool Reserved() const { return !reserves.empty(); }
};

// What the books hold for `member` (as it is to be saved: its balance and
// its count of entries) at `row` (-1: a member not added yet, for whom no
// reserve holds anything). 1, or 0 after a failure (shown).
int MemberHoldingsOf(const MemberRow& member, int row, MemberHoldings* out);

// The refusal of a Date Left (`field`: "Date Left", or a subunit's "Date
// Closed") for the money its passbook and its reserves hold: each with the
// steps, as the treasurer types them, that bring it to $0.00, ending
// "Then enter the <field> again."; empty when nothing stands in the way.
// `who` is "Scout", "Adult" or the subunit's noun; `row` the member's row;
// `toSubunit` whether the scout's subunit keeps a passbook the money may
// move to; `subunit` whether the member is a subunit.
std::string LeavingRefusal(const char* field, const char* who, int row, bool toSubunit, bool subunit,
                           const MemberHoldings& held);

// Every ground of what the books hold for the member, a sentence each
// ("The passbook holds $35.00."), with no way on: for the refusals whose
// way on is their own.
std::vector<std::string> HoldingsGrounds(const MemberHoldings& held);

// The refusal of a deletion of `member` for what the books hold: every
// ground in one box, and the way on that works for all of them; empty when
// nothing stands in the way. A member the books hold money or entries for
// stays in them: one who has not left leaves by a Date Left (a subunit by
// its Date Closed) in `screen` ("Scout Information"), which says how to
// bring the passbook and each reserve to $0.00; one who has left needs
// nothing more, unless the passbook or a reserve is not at $0.00, which
// the dialog's OK with that date says how to clear.
std::string DeletionRefusal(const MemberRow& member, const char* screen, const MemberHoldings& held);
