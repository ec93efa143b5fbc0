// The change a record a test writes itself belongs to, outside any store
// operation (a year set up or damaged as the test needs it): each record a
// change of its own, written and flushed at once (store/RecordWrites.h).
// Every write starts afresh: a write one test fails on purpose ends no
// other write of the tests.
#pragma once

#include <cstdio>
#include <optional>

#include "store/RecordWrites.h"

class WrittenApart final : public BooksChange {
 public:
  bool HoldsWrites() const override { return false; }
  Outcome Before(FILE* file, long long offset, int size) override {
    now_.emplace();
    return now_->Before(file, offset, size);
  }
  void Hold(FILE*, long long, const void*, int) override {}
  void WriteFailed(const Outcome& failed) override {
    if (now_) now_->WriteFailed(failed);
  }

 private:
  std::optional<RecordWritesNow> now_;
};

inline BooksChange& Apart() {
  static WrittenApart change;
  return change;
}
