// The CRC-32 of zip files and PNG pictures (reflected polynomial 0xEDB88320),
// which the backup manifest and the posting journal use to tell a whole file
// or entry from a damaged one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Carries a running CRC over the next bytes; start from 0xFFFFFFFF and
// invert the result at the end (as Crc32 does).
inline std::uint32_t Crc32Update(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

inline std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
  return Crc32Update(0xFFFFFFFFu, data, size) ^ 0xFFFFFFFFu;
}
