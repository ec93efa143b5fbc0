// Where the manual's sections lie, as the build that made the manual laid
// it out (tools/usermanual writes it beside the PDF, and the programs are
// built with it): for each help topic, the title of the section that
// answers it and its page. Help says where a section is when the viewer
// cannot be told to open there. It holds for one manual only, the one
// whose bytes it was made with: told by their size and fingerprint, so
// that a manual of another build is never said to hold a section where it
// has none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace shell {

struct ManualSection {
  const char* topic;  // "context-131347"
  const char* title;  // Windows-1252, as the manual shows it
  int page;           // from 1
};

struct ManualIndex {
  std::uint64_t fingerprint = 0;  // ManualFingerprint of the manual's bytes
  std::uint64_t size = 0;
  const ManualSection* sections = nullptr;
  std::size_t count = 0;
};

// The fingerprint of a manual's bytes (64-bit FNV-1a).
std::uint64_t ManualFingerprint(const std::string& bytes);

// The index of the application's manual, set once by the application;
// none until then.
void SetManualIndexOfApplication(const ManualIndex* index);

// The section answering `topic` in the manual whose bytes are `bytes`, by
// the application's index; null when there is none, or the index is of
// another manual.
const ManualSection* ManualSectionOf(const std::string& bytes, const std::string& topic);

}  // namespace shell
