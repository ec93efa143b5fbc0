/*
 * Finds a help topic's section in the registered index, which is kept by pointer and so must
 * outlive its use.
 */
#include "platform/shell/ManualIndex.h"

#include <cstring>

namespace shell {

namespace {
const ManualIndex* applicationIndex = nullptr;
}  // namespace

std::uint64_t ManualFingerprint(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : bytes) {
    // Without the cast, bytes from 0x80 up could sign-extend and change the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

void SetManualIndexOfApplication(const ManualIndex* index) { applicationIndex = index; }

const ManualSection* ManualSectionOf(const std::string& bytes, const std::string& topic) {
  const ManualIndex* index = applicationIndex;
  // Sizes are compared first, so a manual of another length is never hashed.
  if (index == nullptr || index->size != bytes.size() || index->fingerprint != ManualFingerprint(bytes)) return nullptr;
  for (std::size_t i = 0; i < index->count; ++i)
    if (topic == index->sections[i].topic) return &index->sections[i];
  return nullptr;
}

}  // namespace shell
