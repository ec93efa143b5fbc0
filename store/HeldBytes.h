// Bytes held for a file over what a read of it finds on the disk: the
// writes a running store operation holds until its commit
// (store/StoreUndo.h), and the change a committed journal carries that
// its files do not all hold yet (store/PostingJournal.h). Both are laid
// over a read by this one rule, whoever holds them: each piece over the
// part of the read it covers and nothing outside it, in the order the
// pieces were written (a later piece of the same place wins), and the
// read learns how far from its start the last of them ends (a record
// held past the file's end is there only in them).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

class HeldBytesOverRead {
 public:
  // The read of `length` bytes at `offset` of a file, into `buffer`.
  HeldBytesOverRead(long long offset, void* buffer, std::size_t length)
      : offset_(offset), end_(offset + static_cast<long long>(length)), reached_(offset),
        buffer_(static_cast<unsigned char*>(buffer)) {}

  // Lays the `size` bytes held for `at` over the part of the read they
  // cover. Pieces are laid in the order they were written.
  void Lay(long long at, const unsigned char* bytes, std::size_t size) {
    const long long from = std::max(offset_, at);
    const long long to = std::min(end_, at + static_cast<long long>(size));
    if (from >= to) return;
    std::memcpy(buffer_ + (from - offset_), bytes + (from - at), static_cast<std::size_t>(to - from));
    reached_ = std::max(reached_, to);
  }

  // How far from the read's start the last piece laid ends (0: none
  // there).
  std::size_t Reached() const { return static_cast<std::size_t>(reached_ - offset_); }

 private:
  long long offset_, end_, reached_;
  unsigned char* buffer_;
};
