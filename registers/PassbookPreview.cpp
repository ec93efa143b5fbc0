#include "registers/PassbookPreview.h"

#include <memory>

#include "common/Messages.h"
#include "store/SplitStore.h"

namespace {

// Adds what the lines of `detail` with a passbook split move, each by its
// split factor (`factor`, or the split's own when 0), times `sign`; the
// slot `skip` left out.
void AddLineEffects(const TransactionDetail& detail, int skip, int factor, int sign, std::vector<long long>& into) {
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    const SupportLineRecord& line = detail.lines[i];
    if (i == skip || line.account == 0 || !line.split) continue;
    const int splitFactor = factor != 0 ? factor : static_cast<int>(detail.splits[i].factor);
    for (int m = 0; m < kMemberSlots; ++m)
      into[static_cast<size_t>(m)] += sign * PassbookShareEffect(line.account, splitFactor, detail.shares[i][m]);
  }
}

}  // namespace

std::vector<long long> PassbookChangesBesideLine(const TransactionDetail& working, int lineSlot, int splitFactor) {
  std::vector<long long> changes(kMemberSlots, 0);
  AddLineEffects(working, lineSlot, splitFactor, 1, changes);
  // The save takes back what the stored transaction moved, by the factors
  // its splits were stored with.
  int row = -1;
  if (working.transaction.id <= 0 || FindTransaction(static_cast<int>(working.transaction.id), &row) != 1) return changes;
  auto stored = std::make_unique<TransactionDetail>();
  char error[256] = "";
  if (LoadTransaction(row, &stored->transaction, stored->lines, stored->splits, stored->shares, error) != 1) {
    DispMessage(error, MSG_FAILURE);
    return changes;
  }
  AddLineEffects(*stored, -1, 0, -1, changes);
  return changes;
}
