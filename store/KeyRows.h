// The rows of a table grouped by a key, in row order, for passes that look
// up every key of a table once or more (the integrity check). One
// open-addressed table of keys over one array of rows: building it costs a
// handful of allocations, not one per key and row as a map of vectors does.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "platform/base/types.h"

class KeyRows {
 public:
  KeyRows() = default;
  // `keyOf(row, &key)` says whether row `row` is indexed, and under which
  // key.
  template <class KeyOf>
  KeyRows(int rowCount, KeyOf keyOf) {
    std::vector<std::pair<LONG, int>> entries;
    entries.reserve(static_cast<size_t>(rowCount > 0 ? rowCount : 0));
    for (int r = 0; r < rowCount; ++r) {
      LONG key;
      if (keyOf(r, &key)) entries.emplace_back(key, r);
    }
    Build(entries);
  }
  // The rows of `key` in row order (none when it has none).
  std::span<const int> Rows(LONG key) const;
  bool Has(LONG key) const { return Slot(key) >= 0; }

 private:
  void Build(const std::vector<std::pair<LONG, int>>& entries);
  // The slot holding `key`, or -1.
  int Slot(LONG key) const;

  std::vector<LONG> keys_;  // by slot
  std::vector<int> start_;  // by slot: the key's first index in rows_
  std::vector<int> count_;  // by slot: 0 for a free slot
  std::vector<int> rows_;   // grouped by key, in row order within a key
  size_t mask_ = 0;
  int shift_ = 60;
};
