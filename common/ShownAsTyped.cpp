/*
 * Puts typed text in quotes: Rent becomes "Rent", 5" pipe stays unchanged.
 */
#include "common/ShownAsTyped.h"

std::string ShownAsTyped(const std::string& typed) {
  if (typed.find('"') != std::string::npos) return typed;
  return "\"" + typed + "\"";
}
