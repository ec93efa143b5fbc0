#include <gtest/gtest.h>

#include <cstring>

#include "common/Crc32.h"

namespace {

const unsigned char* Bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

TEST(Crc32, KnownValuesAndRunningUpdates) {
  const struct {
    const char* text;
    std::uint32_t crc;
  } cases[] = {{"", 0x00000000u}, {"a", 0xE8B7BE43u}, {"123456789", 0xCBF43926u}};
  for (const auto& c : cases) EXPECT_EQ(Crc32(Bytes(c.text), std::strlen(c.text)), c.crc) << c.text;
  // A file read in pieces gives the CRC of the whole.
  std::uint32_t running = Crc32Update(0xFFFFFFFFu, Bytes("1234"), 4);
  running = Crc32Update(running, Bytes("56789"), 5);
  EXPECT_EQ(running ^ 0xFFFFFFFFu, 0xCBF43926u);
}

// Long input is taken eight bytes at a time: a journal of a thousand bytes
// has the value zip gives it, and so has every split into two pieces, each
// starting and ending anywhere within a step of eight.
TEST(Crc32, LongInputInAnyPieces) {
  unsigned char bytes[1000];
  for (int i = 0; i < 1000; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + 3) % 256);
  EXPECT_EQ(Crc32(bytes, sizeof bytes), 0x17BC2A46u);
  for (std::size_t split = 0; split <= 40; ++split) {
    const std::uint32_t head = Crc32Update(0xFFFFFFFFu, bytes, split);
    EXPECT_EQ(Crc32Update(head, bytes + split, sizeof bytes - split) ^ 0xFFFFFFFFu, 0x17BC2A46u) << split;
  }
}

}  // namespace
