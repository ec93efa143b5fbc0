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

}  // namespace
