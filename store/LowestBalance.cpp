#include "store/LowestBalance.h"

#include <algorithm>

std::vector<LowPoint> LowestFromEachDay(const std::vector<std::pair<std::string, long long>>& days) {
  std::vector<LowPoint> lowest(days.size());
  for (size_t d = days.size(); d-- > 0;) {
    const auto& [day, balance] = days[d];
    const LowPoint* later = d + 1 < days.size() ? &lowest[d + 1] : nullptr;
    if (later != nullptr && later->balance < balance) {
      lowest[d] = *later;
      continue;
    }
    // Lowest from here on: it stands there until the first day it stands
    // higher, which is the next day, or the end of the same low that
    // goes on through the next day.
    std::string until;
    if (later != nullptr) until = days[d + 1].second > balance ? days[d + 1].first : later->until;
    lowest[d] = LowPoint{balance, day, until};
  }
  return lowest;
}

std::optional<LowPoint> LoweredBelowZero(const std::vector<DayBalance>& days) {
  const DayBalance* lowest = nullptr;
  size_t at = 0;
  for (size_t d = 0; d < days.size(); ++d) {
    const DayBalance& b = days[d];
    if (b.changed >= std::min(0LL, b.now)) continue;
    if (lowest == nullptr || b.changed < lowest->changed) {
      lowest = &b;
      at = d;
    }
  }
  if (lowest == nullptr) return std::nullopt;
  LowPoint low{lowest->changed, lowest->day, ""};
  for (size_t d = at + 1; d < days.size() && low.until.empty(); ++d)
    if (days[d].changed > lowest->changed) low.until = days[d].day;
  return low;
}
