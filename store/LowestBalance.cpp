#include "store/LowestBalance.h"

#include <algorithm>

std::vector<LowPoint> LowestFromEachDay(const DayBalances& days) {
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

std::optional<Lowering> LoweredBelowZero(const DayBalances& now, const DayBalances& changed, const std::string& from) {
  // Both balances on each day judged: the days either moves on from `from`
  // on, and `from` itself (a day both move on is judged twice, alike); each
  // stands as at the end of its last day on or before it.
  std::vector<std::string> days;
  if (!from.empty()) days.push_back(from);
  for (const DayBalances* balances : {&now, &changed})
    for (const auto& [day, balance] : *balances)
      if (day >= from) days.push_back(day);
  std::sort(days.begin(), days.end());
  size_t inNow = 0, inChanged = 0;
  const auto standing = [](const DayBalances& balances, size_t* at, const std::string& day) {
    while (*at + 1 < balances.size() && balances[*at + 1].first <= day) ++*at;
    return balances.empty() ? 0 : balances[*at].second;
  };
  std::optional<Lowering> lowered;
  for (const std::string& day : days) {
    const long long was = standing(now, &inNow, day), is = standing(changed, &inChanged, day);
    // The low found so far ends on the first day after it that the balance
    // stands higher.
    if (lowered && lowered->low.until.empty() && is > lowered->low.balance) lowered->low.until = day;
    if (is >= std::min(0LL, was)) continue;
    if (!lowered) {
      lowered = Lowering{LowPoint{is, day, ""}, false};
    } else if (is < lowered->low.balance) {
      lowered->low = LowPoint{is, day, ""};
    }
    lowered->fromAtOrAbove = lowered->fromAtOrAbove || was >= 0;
  }
  return lowered;
}
