// Where a balance that moves from day to day stands lowest: the rules by
// which a change is judged by date rather than by the year's totals, for
// account 399's sales of no item (store/EquipmentBook.h) and for the
// members' reserves (store/MemberReserves.h). A balance counts as it
// stands at the end of each day it moves (all of that day's moves in),
// and of equal lows the earliest.
#pragma once

#include <optional>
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

// A balance as it stands at the end of a day, and as a change would leave
// it then.
struct DayBalance {
  std::string day;  // yyyymmdd; empty: the year's opening
  long long now = 0;
  long long changed = 0;
};
// Whether a change takes a balance below zero, day by day over `days` (each
// day either balance moves, once, in date order, the opening first): on a
// day it stood at or above zero, or lower than it stood that day where it
// stood below zero already. Of those days, where it would stand lowest
// (the earliest of equal lows), until the first day after it that it would
// stand higher; nothing when there is no such day. A balance left below
// zero as it stood, or raised, is no such day, whatever it stands at on
// another.
std::optional<LowPoint> LoweredBelowZero(const std::vector<DayBalance>& days);
