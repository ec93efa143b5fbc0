// The application profile emptied (platform/base/Profile.h): every section
// taken out, so that a test starts and leaves it as a new run has it.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Profile.h"

namespace testsupport {

inline void EmptyProfile() {
  std::vector<char> names(1 << 16);
  GetProfileString(nullptr, nullptr, "", names.data(), static_cast<DWORD>(names.size()));
  std::vector<std::string> sections;
  for (const char* name = names.data(); *name; name += std::strlen(name) + 1) sections.emplace_back(name);
  for (const std::string& section : sections) WriteProfileString(section.c_str(), nullptr, nullptr);
}

}  // namespace testsupport
