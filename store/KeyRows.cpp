#include "store/KeyRows.h"

#include <cstdint>

namespace {

// The top bits of a multiplicative hash: line keys are multiples of ten
// and more, which the low bits of the product would cluster.
size_t Hash(LONG key, int shift) {
  return static_cast<size_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(key)) * 0x9E3779B97F4A7C15ull) >>
                             shift);
}

}  // namespace

void KeyRows::Build(const std::vector<std::pair<LONG, int>>& entries) {
  // A key has no more places than runs of equal keys in row order, and
  // a split's shares mostly lie together: sized by the runs, at most half
  // the slots are in use, which keeps the probes short, and the table
  // stays small for a table of thousands of rows over a few hundred keys.
  size_t runs = 0;
  for (size_t e = 0; e < entries.size(); ++e)
    if (e == 0 || entries[e].first != entries[e - 1].first) ++runs;
  size_t slots = 16;
  int bits = 4;
  while (slots < 2 * runs) {
    slots *= 2;
    ++bits;
  }
  mask_ = slots - 1;
  shift_ = 64 - bits;
  keys_.assign(slots, 0);
  count_.assign(slots, 0);
  start_.assign(slots, 0);
  std::vector<int> slotOf(entries.size());
  size_t s = 0;
  for (size_t e = 0; e < entries.size(); ++e) {
    const LONG key = entries[e].first;
    // A row of the key before it takes its slot without a probe.
    if (e == 0 || key != entries[e - 1].first) {
      s = Hash(key, shift_);
      while (count_[s] != 0 && keys_[s] != key) s = (s + 1) & mask_;
      keys_[s] = key;
    }
    ++count_[s];
    slotOf[e] = static_cast<int>(s);
  }
  int next = 0;
  for (size_t s = 0; s < slots; ++s) {
    start_[s] = next;
    next += count_[s];
  }
  // Entries come in row order, so each key's rows stay in row order.
  std::vector<int> fill(start_);
  rows_.assign(entries.size(), 0);
  for (size_t e = 0; e < entries.size(); ++e)
    rows_[static_cast<size_t>(fill[static_cast<size_t>(slotOf[e])]++)] = entries[e].second;
}

int KeyRows::Slot(LONG key) const {
  if (keys_.empty()) return -1;
  for (size_t s = Hash(key, shift_); count_[s] != 0; s = (s + 1) & mask_)
    if (keys_[s] == key) return static_cast<int>(s);
  return -1;
}

std::span<const int> KeyRows::Rows(LONG key) const {
  const int s = Slot(key);
  if (s < 0) return {};
  return {rows_.data() + start_[static_cast<size_t>(s)], static_cast<size_t>(count_[static_cast<size_t>(s)])};
}
