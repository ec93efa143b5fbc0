#include "store/LowestBalance.h"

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
