// The undo journal the program's earlier versions wrote (store/UndoJournal.h),
// made as they wrote it, for tests of what the open makes of one.
#pragma once

#include <string>
#include <vector>

#include "common/Crc32.h"

// An entry of an earlier version's undo journal: the old bytes at `offset`
// and the file's size before its operation.
struct OldEntry {
  std::string name;
  long long offset;
  long long oldSize;
  std::string old;
};

// The bytes of an earlier version's undo journal of `entries`, as it wrote
// them.
inline std::string OldUndoJournal(const std::vector<OldEntry>& entries) {
  const auto put = [](std::string& out, unsigned long long v, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::string bytes = "KSUNDO1\n";
  for (const OldEntry& e : entries) {
    std::string entry;
    put(entry, e.name.size(), 4);
    entry += e.name;
    put(entry, static_cast<unsigned long long>(e.offset), 8);
    put(entry, static_cast<unsigned long long>(e.oldSize), 8);
    put(entry, e.old.size(), 4);
    entry += e.old;
    put(entry, Crc32(reinterpret_cast<const unsigned char*>(entry.data()), entry.size()), 4);
    bytes += entry;
  }
  return bytes;
}
