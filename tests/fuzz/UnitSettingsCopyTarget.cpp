// A copy of the unit settings in a year's folder or a backup set, read for
// the unit it says (the relisting's and the restore's judgement of whose
// books these are). Only a whole copy says a unit.
//
// Properties: a copy said to name a unit reads through the settings' own
// reader to that unit; anything it takes, written again by the program's
// writer, is read back whole and to the same unit; a copy that is not
// there says nothing and is not damaged; what is there but says no unit is
// damaged.
#include <filesystem>
#include <string>

#include "app/BackupManifest.h"
#include "common/OwnedFolder.h"
#include "common/UnitSettings.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

void UnitSettingsCopy(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string folder = WorkFolder() + "/copy";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const OwnedFolder owner = OwnedFolder::Open(folder);
  const BackupSetUnit none = UnitSettingsIn(owner, UnitSettingsCopyName());
  FuzzCheck(!none.known && !none.damaged, "no copy says nothing");
  const std::string path = folder + "/" + UnitSettingsCopyName();
  WriteWhole(path, data, size);
  ReachedReader();
  const BackupSetUnit unit = UnitSettingsIn(owner, UnitSettingsCopyName());
  FuzzCheck(unit.known != unit.damaged, "a copy there is read whole or damaged");
  if (!unit.known) return;
  UnitSettings read;
  std::string error;
  FuzzCheck(ReadUnitSettings(path, &read, &error) == 1, "a whole copy reads");
  FuzzCheck(read.unitType == unit.type && read.unitNumber == unit.number, "to the unit it says");
  FuzzCheck(WriteUnitSettings(path, read) == 1, "what it says is written again");
  const BackupSetUnit again = UnitSettingsIn(owner, UnitSettingsCopyName());
  FuzzCheck(again.known && SameUnit(again, unit), "a copy the program writes says its unit");
}

}  // namespace fuzz
