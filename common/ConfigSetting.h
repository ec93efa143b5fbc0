// A line of the configuration file (common/ConfigFile.h) as the main
// program's start reads it: the one reading of its settings, for the
// program and for the conversion wizard, which keeps what a configuration
// already in its program folder lists.
#pragma once

#include <string>

// The key and the value on either side of the line's first "=", blanks
// and carriage returns around each taken off. A line with no "=", or
// nothing after it, sets nothing (`valued` false).
struct ConfigSetting {
  std::string key;   // as written
  std::string name;  // the key in capitals, as it is matched
  std::string value;
  bool valued = false;
};
ConfigSetting ReadConfigSetting(const std::string& line);

// A "Data Folder" value ("2026/folder"): the year, four digits or two that
// stand for the year in full, and the folder after the "/". False when it
// names no year so.
bool ReadDataFolder(const std::string& value, std::string* year, std::string* folder);
