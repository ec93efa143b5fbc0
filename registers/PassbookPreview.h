// The passbook balances a line's passbook split is shown over: what each
// member will hold once the line's transaction is saved as its screen now
// holds it, the line itself left out, so that the balance the split shows
// with the line's shares is the one the save stores.
#pragma once

#include <vector>

#include "store/TransStore.h"

// What saving `working` will move into each passbook (one entry per member
// row) beyond what the store now holds, the line in slot `lineSlot` left out
// (-1: a line not in a slot yet): what the working transaction's other
// lines will move by the split factor `splitFactor` they are saved with,
// less what the stored transaction of the same id moved, every line of it.
std::vector<long long> PassbookChangesBesideLine(const TransactionDetail& working, int lineSlot, int splitFactor);
