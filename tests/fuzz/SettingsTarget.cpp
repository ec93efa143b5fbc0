// The user-settings file as it is found on disk: sections opened, read,
// written and closed.
#include <cstring>
#include <string>

#include "common/Settings.h"
#include "fuzz/FuzzTargets.h"
#include "platform/base/Collections.h"

namespace fuzz {

// Writes the input out as a settings file, then takes three section names through reading,
// writing, reading back, deleting a key and closing. The passes share that one file, so a later
// section opens it as the earlier ones left it.
void SettingsFile(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  std::string path = WorkFolder() + "/udata4.dat";
  WriteWhole(path, data, size);
  for (const char* name : {"GENERAL", "CONFIG", "RPT1"}) {
    SettingsSection* section = OpenSettingsSection(path.c_str(), name);
    if (!section) continue;
    ReachedReader();
    char text[255];
    GetSettingString(section, 'A', "item", "default", "%s", text);
    // With 255 bytes of room, at most 254 characters may stand before the terminator.
    FuzzCheck(std::strlen(text) < sizeof text, "a setting fits its buffer");
    GetSettingText(section, 'B', "x", text);
    GetSettingFlag(section, 'C', 1);
    GetSettingInt(section, 'D', 7);
    GetSettingFloat(section, 'E', 1.5f);
    CStringArray array;
    GetSettingArray(section, 'F', array);
    FuzzCheck(PutSettingString(section, 'A', "item", "written") == 1, "a setting is written");
    GetSettingString(section, 'A', "item", "", "%s", text);
    FuzzCheck(std::strcmp(text, "written") == 0, "a written setting reads back");
    PutSettingArray(section, 'F', &array);
    DeleteSettingKey(section, 'C');
    CloseSettingsSection(section);
  }
  // A name whose open gave null skipped the close, so a failed open must leave no use counted
  // either.
  FuzzCheck(SettingsFileUseCount(path.c_str()) == 0, "every section closed");
}

}  // namespace fuzz
