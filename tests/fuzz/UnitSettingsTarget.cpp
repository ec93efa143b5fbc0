// The unit settings file: read, and whatever the reader takes is written
// back and read again the same (a value is never split into a setting of
// its own, nor refused on the way back).
#include <string>

#include "common/UnitSettings.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

void UnitSettingsFile(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string path = UnitSettingsPath(WorkFolder());
  WriteWhole(path, data, size);
  UnitSettings read;
  std::string error;
  if (!ReadUnitSettings(path, &read, &error)) {
    FuzzCheck(!error.empty(), "a refused file says why");
    return;
  }
  FuzzCheck(read.unitType >= 0 && read.unitType <= 5, "the unit type is one of the six");
  FuzzCheck(WriteUnitSettings(path, read) == 1, "what was read is written back");
  UnitSettings again;
  FuzzCheck(ReadUnitSettings(path, &again, &error) == 1, "what was written reads back");
  FuzzCheck(again.unitType == read.unitType && again.unitNumber == read.unitNumber &&
                again.passwordHash == read.passwordHash && again.prompt == read.prompt,
            "every setting reads back the same");
}

}  // namespace fuzz
