// The completion of a text field that offers the entries of a list as the
// treasurer types: the payee of the register grid and of the transaction
// form, an equipment item's categories, a report's choices. When the typed
// text begins an entry of the list (case aside), the text becomes that
// whole entry, in the entry's own case, and the part after the caret is
// selected for the next key to replace: what the treasurer types past the
// completion stays as typed. A text typed into anywhere but its end is left
// as it is: the rest after the caret is the treasurer's, and a selection
// over it would let the next key take it away.
#pragma once

#include <vector>

#include "platform/base/CString.h"

// `typed`, the caret at `caret`, completed from `entries`, in their order:
// an entry equal to it (case aside) first, else the first that begins with
// it; `typed` itself when none does.
CString CompleteTyped(const CString& typed, int caret, const std::vector<CString>& entries);
