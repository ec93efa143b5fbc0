// The question a sale on account 399 asks when it is saved naming no
// equipment item: which item it brings in, chosen from a list (the
// equipment file holds up to 400 items). The rule that asks, and what the
// list holds, is NameItemsSold's (registers/TransRules.h).
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

// One line of the list: its text (the columns under the headings apart by
// tabs) and the link a sale takes when it is chosen.
struct ItemSoldChoice {
  std::string text;
  LONG code = 0;
};

// Shows `question` over `choices`, the line whose code is `current` chosen
// (a sale asked again: the answer it holds), none when no line has it.
// True with `chosen` set to the code of the line taken by OK or a double
// click; false when the treasurer cancels.
bool AskItemSoldInList(const std::string& question, const std::vector<ItemSoldChoice>& choices, LONG current,
                       LONG* chosen);
