#include "store/OutsideDatesTold.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/Settings.h"
#include "store/RecIO.h"

namespace {

bool& AtExit() {
  static bool active = false;
  return active;
}

// The words told, as a value the settings keep: their length and a
// 64-bit FNV-1a hash of them (the words may be longer than a value).
std::string Fingerprint(const std::string& words) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : words) hash = (hash ^ c) * 1099511628211ull;
  char text[48];
  std::snprintf(text, sizeof text, "%zu %016llx", words.size(), static_cast<unsigned long long>(hash));
  return text;
}

constexpr char kSection[] = "OUTSIDE";

}  // namespace

ExitCheckRuns::ExitCheckRuns() : before_(AtExit()) { AtExit() = true; }
ExitCheckRuns::~ExitCheckRuns() { AtExit() = before_; }

bool OutsideDatesToTell(const std::string& named) {
  if (!AtExit() || SettingsFileName[0] == '\0' || DataFolder[0] == '\0') return true;
  const std::string told = Fingerprint(named);
  SettingsSection* s = OpenSettingsSection(SettingsFileName, kSection);
  char kept[kSettingsValueMax + 1] = "";
  GetSettingString(s, 'A', DataFolder, "", "%s", kept);
  const bool tell = told != kept;
  // Not kept (settings that cannot be written): told again next time.
  if (tell) (void)PutSettingString(s, 'A', DataFolder, told.c_str());
  CloseSettingsSection(s);
  return tell;
}
