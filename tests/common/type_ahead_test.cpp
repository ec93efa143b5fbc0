// The completion of a field offering a list's entries: a text that begins
// an entry becomes that entry, in the entry's case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TypeAhead.h"

TEST(TypeAhead, ATextThatBeginsAnEntryBecomesTheEntry) {
  const std::vector<CString> entries = {"Camp store", "Dues deposit", "dues", "Dues refund", "\xC9t\xE9 camp"};
  const struct {
    const char* typed;
    int caret;  // -1: at the end
    const char* shown;
  } kCases[] = {
      {"Dues D", -1, "Dues deposit"},  // the entry's own case
      {"DUES R", -1, "Dues refund"},
      {"c", -1, "Camp store"},
      {"Dues", -1, "dues"},             // an entry equal to it, case aside, comes first
      {"Dues deposit", -1, "Dues deposit"},
      {"Dues Dan", -1, "Dues Dan"},     // no entry begins with it
      {"\xE9T\xC9", -1, "\xC9t\xE9 camp"},  // Windows-1252 letters fold as the code page does
      {"Camp", 2, "Camp"},              // typed into the middle: the rest is the treasurer's
      {"", -1, ""},
  };
  for (const auto& c : kCases) {
    const CString typed(c.typed);
    const int caret = c.caret < 0 ? typed.GetLength() : c.caret;
    EXPECT_EQ(std::string(CompleteTyped(typed, caret, entries)), c.shown) << c.typed;
  }
}
