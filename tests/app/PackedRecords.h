// Records laid out as a record file holds them, for a test that writes a
// year's file of its own or hands its bytes to a reader.
#pragma once

#include <string>
#include <vector>

#include "store/Records.h"

// The bytes of `records` as a record file holds them.
template <class Rec>
std::string PackedRecords(const std::vector<Rec>& records) {
  std::string bytes;
  for (const Rec& rec : records) {
    BYTE buffer[RecordSize<Rec>::value];
    Pack(rec, buffer);
    bytes.append(reinterpret_cast<const char*>(buffer), sizeof buffer);
  }
  return bytes;
}
