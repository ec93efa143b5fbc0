#pragma once

// The little-endian fields both journal formats are made of (this
// version's redo journal and an earlier version's undo journal), and the
// bounds their readers hold an entry to.

#include <cstddef>
#include <cstdint>
#include <string>

// Bounds no real entry comes near: a record is at most a few hundred bytes
// and a record file a few megabytes.
constexpr std::uint32_t kMaxJournalName = 255;
constexpr long long kMaxJournalOffset = 1LL << 32;
// The most bytes a journal file is read to: a change of a year's records
// never comes near it.
constexpr std::size_t kMaxJournalFileBytes = 64u << 20;

inline void PutJournal32(std::string& out, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
  out.append(b, 4);
}

inline void PutJournal64(std::string& out, long long value) {
  const auto v = static_cast<unsigned long long>(value);
  PutJournal32(out, static_cast<std::uint32_t>(v & 0xFFFFFFFFu));
  PutJournal32(out, static_cast<std::uint32_t>(v >> 32));
}

// Reads little-endian fields from a byte string, never past its end.
struct JournalReader {
  const std::string& bytes;
  std::size_t at;
  bool Has(std::size_t n) const { return at <= bytes.size() && bytes.size() - at >= n; }
  bool Get32(std::uint32_t* v) {
    if (!Has(4)) return false;
    *v = 0;
    for (int i = 0; i < 4; ++i) *v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
  }
  bool Get64(long long* value) {
    if (!Has(8)) return false;
    unsigned long long v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<unsigned long long>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 8;
    *value = static_cast<long long>(v);
    return true;
  }
};
