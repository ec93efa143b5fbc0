/*
 * Checks how a unit's name and a word such as Den or Patrol are joined into a title, first by a
 * table that passes the word in, then with the word taken from the unit type set just before the
 * call.
 */
#include <gtest/gtest.h>

#include "common/SubunitTitle.h"
#include "common/UnitVocab.h"

TEST(SubunitTitle, TheWordIsAddedOnlyWhenTheNameDoesNotEndWithIt) {
  struct Case {
    const char* name;
    const char* word;
    const char* title;
  };
  const Case cases[] = {
      {"Wolf", "Den", "Wolf Den"},
      {"Wolf Den", "Den", "Wolf Den"},
      {"WOLF DEN", "Den", "WOLF DEN"},      // any letter case
      {"Wolf Den  ", "Den", "Wolf Den"},    // stored blanks at the end
      {"Golden", "Den", "Golden Den"},      // only a whole word counts
      {"Den", "Den", "Den"},
      {"Den 4", "Den", "Den 4 Den"},        // the word must end the name
      {"Eagle", "Patrol", "Eagle Patrol"},
      {"", "Den", "Den"},
      {"Wolf", "", "Wolf"},
  };
  for (const Case& c : cases) EXPECT_EQ(SubunitTitle(c.name, c.word), c.title) << c.name << " / " << c.word;
}

TEST(SubunitTitle, TheUnitsOwnWordIsUsed) {
  SetUnitType(1);
  EXPECT_EQ(SubunitTitle("Bear"), "Bear Den");
  EXPECT_EQ(SubunitTitle("Bear Den"), "Bear Den");
  // Under type 0 the word is Patrol, so a name ending in Den still gets it.
  SetUnitType(0);
  EXPECT_EQ(SubunitTitle("Bear Den"), "Bear Den Patrol");
}
