// The sibling membership program that the member import reads from and the
// member transfer writes for: its name and its current member files.
#pragma once

#include "common/UnitVocab.h"

// The sibling program's current member files are 200 records of 512 bytes,
// free places too: a transfer writes every one of them.
inline constexpr int kSiblingRecords = 200;
inline constexpr int kSiblingRecordSize = 512;

// The sibling program's current member files, by name, for a troop-type
// unit or a pack; the import reads them and the transfer writes them.
struct SiblingMemberFiles {
  const char* scouts;
  const char* adults;
  static SiblingMemberFiles Of(bool troop) {
    return troop ? SiblingMemberFiles{"szovk.dat", "lzovk.dat"} : SiblingMemberFiles{"czovk.dat", "azovk.dat"};
  }
};

// The name of the sibling membership program (the unit type sets it).
inline const char* const& SiblingProgramName = MasterAppName;
