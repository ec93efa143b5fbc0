// Where a balance that moves from day to day stands lowest, and the one
// rule of where a change takes it below zero: by date rather than by the
// year's totals, for account 399's sales of no item (store/EquipmentBook.h,
// store/EquipmentAccount.h) and for the members' reserves
// (store/MemberReserves.h) alike. A balance counts as it stands at the end
// of each day it moves (all of that day's moves in), and of equal lows the
// earliest.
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

// A balance as it stands at the end of each day it moves, in date order,
// each day once: a day and the balance then.
using DayBalances = std::vector<std::pair<std::string, long long>>;

// The balance `days`: where it stands lowest from each of those days on,
// one entry per day.
std::vector<LowPoint> LowestFromEachDay(const DayBalances& days);

// Where a change takes a balance below zero, day by day.
struct Lowering {
  // Of the days the change takes it below zero, where it would stand
  // lowest (the earliest of equal lows), until the first day after it that
  // it would stand higher.
  LowPoint low;
  // On one of those days it stood at or above zero; else it stood below
  // zero on each already, and the change takes it lower still.
  bool fromAtOrAbove = false;
};
// Whether the change of a balance from `now` to `changed` (each as it
// stands on the days it moves, the first entry of each the year's opening,
// day empty) takes it below zero: on a day it stood at or above zero, or
// lower than it stood that day where it stood below zero already. Every
// day either moves on is judged, from `from` on (yyyymmdd, a day judged
// itself; empty: from the opening), a balance standing on a day it does
// not move on as it stood at the end of its last day before. A balance
// left below zero as it stood, or raised, is no such day, whatever it
// stands at on another; nothing when there is no such day.
std::optional<Lowering> LoweredBelowZero(const DayBalances& now, const DayBalances& changed,
                                         const std::string& from = "");
