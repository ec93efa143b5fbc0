// The completion of a text field that offers the entries of a list as the
// treasurer types: the payee of the register grid and of the transaction
// form, an equipment item's categories, a report's choices. What the
// treasurer typed is kept exactly as typed (a payee is printed on checks
// and reports as it was typed, case and all); only the rest of an entry
// that begins with it, case aside, is added after it, selected for the
// next key to replace. A text that is an entry itself (case aside) or that
// no entry begins with is left as it is, and so is a text typed into
// anywhere but its end: the rest after the caret is the treasurer's.
#pragma once

#include <vector>

#include "platform/base/CString.h"

// `typed`, the caret at `caret`, completed from `entries`, in their order:
// an entry equal to it (case aside) first, else the first that begins with
// it. What follows the typed text is the rest completed.
CString CompleteTyped(const CString& typed, int caret, const std::vector<CString>& entries);
