// Random books posted through the store as the screens post them agree
// with a double-entry ledger of their meaning: every account at every month
// end and in every month, the passbooks, the members' reserves, and the
// financial statement's totals, also after equipment sold and taken out of
// service and a reserve closed out; and the integrity check then finds
// nothing to repair.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/Automation.h"
#include "store/LedgerAgreement.h"
#include "store/RandomBooks.h"

namespace {

TEST(LedgerProperty, RandomBooksAgreeWithADoubleEntryLedgerAndPassTheIntegrityCheck) {
  const struct {
    unsigned seed;
    int firstMonth;
  } runs[] = {{1, 0}, {2, 8}, {3, 3}};
  for (const auto& r : runs) {
    SCOPED_TRACE("seed " + std::to_string(r.seed) + ", first month " + std::to_string(r.firstMonth + 1));
    automation::ClearResponder();
    books::Year year(r.firstMonth);
    ASSERT_EQ(FiscalFirstMonth, r.firstMonth);
    books::Books b(r.seed, r.firstMonth);
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(b.Step()) << "step " << i;
    ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(b.ledger(), r.firstMonth));
    ASSERT_TRUE(b.CloseOut(710));
    ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(b.ledger(), r.firstMonth));

    // Nothing to repair, and the figures are checked again.
    books::ExpectNothingToRepair();
    ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(b.ledger(), r.firstMonth));
  }
}

}  // namespace
