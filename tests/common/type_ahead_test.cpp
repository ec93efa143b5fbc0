// The completion of a field offering a list's entries: what was typed is
// kept as typed, and only the rest of an entry is added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TypeAhead.h"

TEST(TypeAhead, KeepsWhatWasTypedAndAddsOnlyTheRestOfAnEntry) {
  const std::vector<CString> entries = {"Camp store", "Dues deposit", "dues", "Dues refund"};
  const struct {
    const char* typed;
    int caret;  // -1: at the end
    const char* shown;
  } kCases[] = {
      {"Dues D", -1, "Dues Deposit"},  // the typed capital stays
      {"DUES R", -1, "DUES Refund"},
      {"c", -1, "camp store"},
      {"Dues", -1, "Dues"},            // an entry itself, case aside: nothing more
      {"Dues deposit", -1, "Dues deposit"},
      {"Dues Dan", -1, "Dues Dan"},    // no entry begins with it
      {"Camp", 2, "Camp"},             // typed into the middle: the rest is the treasurer's
      {"", -1, ""},
  };
  for (const auto& c : kCases) {
    const CString typed(c.typed);
    const int caret = c.caret < 0 ? typed.GetLength() : c.caret;
    EXPECT_EQ(std::string(CompleteTyped(typed, caret, entries)), c.shown) << c.typed;
  }
}
