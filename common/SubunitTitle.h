// A subunit's name with the unit's subunit word ("Wolf" → "Wolf Den"), as
// headings and lists show it.
#pragma once

#include <string>

// `name` followed by `word`, unless the name already ends with that word
// (as a whole word, any letter case): "Wolf Den" stays "Wolf Den", while
// "Golden" becomes "Golden Den". An empty name gives the word alone.
std::string SubunitTitle(const char* name, const char* word);
// The same with the unit's own subunit word (SubunitNoun).
std::string SubunitTitle(const char* name);
