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
  // tables[k][b]: the CRC step of byte b followed by k zero bytes. Eight
  // bytes are then taken in one step of eight independent look-ups instead
  // of eight steps that each wait on the one before (every posting checks
  // its journal this way).
  using Table = std::array<std::uint32_t, 256>;
  static const std::array<Table, 8> tables = [] {
    std::array<Table, 8> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (std::size_t k = 1; k < 8; ++k)
      for (std::size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
  }();
  auto word = [](const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  };
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const std::uint32_t low = crc ^ word(data + i);
    const std::uint32_t high = word(data + i + 4);
    crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^ tables[4][low >> 24] ^
          tables[3][high & 0xFF] ^ tables[2][(high >> 8) & 0xFF] ^ tables[1][(high >> 16) & 0xFF] ^
          tables[0][high >> 24];
  }
  for (; i < size; ++i) crc = tables[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

inline std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
  return Crc32Update(0xFFFFFFFFu, data, size) ^ 0xFFFFFFFFu;
}
