/*
 * Completes typed text in one pass over the list.
 */
#include "common/TypeAhead.h"

CString CompleteTyped(const CString& typed, int caret, const std::vector<CString>& entries) {
  if (typed.IsEmpty() || caret != typed.GetLength()) return typed;
  const CString* found = nullptr;
  for (const CString& entry : entries) {
    if (entry.CompareNoCase(typed) == 0) return entry;
    // No return yet: for "ann", a later "Ann" still beats "Anna".
    if (found == nullptr && BeginsWithNoCase(entry, typed)) found = &entry;
  }
  return found != nullptr ? *found : typed;
}
