// Where a balance that moves from day to day stands lowest: the one rule
// by which a change is judged by date rather than by the year's totals,
// for account 399's sales of no item (store/EquipmentBook.h) and for the
// members' reserves (store/MemberReserves.h). A balance counts as it
// stands at the end of each day it moves (all of that day's moves in),
// and of equal lows the earliest.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct LowPoint {
  long long balance = 0;
  std::string day;    // yyyymmdd; empty: the year's opening, before its first day
  std::string until;  // the first day after it that it stands higher; empty: it never does
};

// The balance as it stands at the end of each of `days` (each a day and
// the balance then, in date order, each day once): where it stands lowest
// from each of those days on, one entry per day.
std::vector<LowPoint> LowestFromEachDay(const std::vector<std::pair<std::string, long long>>& days);
