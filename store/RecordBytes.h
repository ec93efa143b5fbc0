// The records of a year's record file read as bytes (a file of a folder
// handed over, read whole within its bound, never opened as the year's):
// each whole record unpacked in turn, a record cut short at its end passed
// by.
#pragma once

#include <cstddef>
#include <string>

#include "store/Records.h"

template <class Rec, class Take>
void EachWholeRecord(const std::string& bytes, Take take) {
  constexpr std::size_t size = RecordSize<Rec>::value;
  for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
    Rec rec;
    Unpack(reinterpret_cast<const BYTE*>(bytes.data() + at), rec);
    take(rec);
  }
}
