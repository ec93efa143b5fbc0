// Reading and writing the cleared marks of an account's balancing: the
// lines of a fiscal year that touch the account, read from that year's
// transaction and support-line records, and the changed marks written back.
#pragma once

#include <optional>

#include "store/ReconState.h"
#include "store/YearFolder.h"
#include "store/YearOperationFolder.h"

struct FiscalYearNode;

// Builds the list of one fiscal year for `account`. For the previous year
// (thisYear 0) the loaded year's transaction and support-line files and
// tables are swapped for `year`'s (in `folder`) and always swapped back
// before returning, on every path. That year is reached as its open reaches
// it: its folder opened once and locked on that descriptor beside the
// loaded year's (store/YearOperationFolder.h) until the swap back, and
// refused, in the open's words, while another program holds it or a year
// operation left it half-done; a change a stop cut short there is finished
// first. With `keep`, the previous year's folder is held in it and stays
// held after a successful load for as long as the caller keeps it (the
// balancing, until its save or its end), so that no other program changes
// the lines between their load and the save of their marks; after a failed
// load it holds nothing. 1 on success; 0 after the failure's message, with
// the list emptied.
int LoadReconItems(int account, const char* folder, const FiscalYearNode* year, int thisYear, ReconList* list,
                   std::optional<HeldYearFolder>* keep = nullptr);

// Writes the marks that changed back into that year's records (the
// previous year's files swapped in and back, and reached, as above), as one
// change of its books through its own journal: all of them or, after a
// failure (told), none. Each line is first known again by the record in its
// row (its key and figures as loaded, see ReconIdentity): when any is not,
// the year changed after the load (its lock not honoured) and nothing is
// written, with words saying so. With `held` (the folder the load kept),
// the marks are written into that very folder, and only while its path
// still leads there. 1 on success.
[[nodiscard]] int SaveClearedFlags(const char* folder, const FiscalYearNode* year, int thisYear, const ReconList& list,
                     std::optional<HeldYearFolder>* held = nullptr);

// The number of items of a list (its end mark not counted).
int ReconCount(const ReconList& list);
