// The unit settings file: read, and whatever the reader takes is written
// back and read again the same (a value is never split into a setting of
// its own, nor refused on the way back); no cut of a file it takes that
// drops anything but blank lines is taken (a file read by halves would
// pass for a unit with no number or no password); the stored password hash is compared with typed passwords as
// the start does.
#include <string>

#include "common/UnitSettings.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

namespace {
constexpr char kHashOfPw[] = "$y$j9T$Kx7fQm2Lr9sT0vWb1cYdE.$..0m6.Y2nbaBBuBWrphQc08/DWZvpzOzuWZ3B9satED";
}  // namespace

void UnitSettingsFile(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string path = UnitSettingsPath(WorkFolder());
  WriteWhole(path, data, size);
  UnitSettings read;
  std::string error;
  ReachedReader();
  if (!ReadUnitSettings(path, &read, &error)) {
    FuzzCheck(!error.empty(), "a refused file says why");
    return;
  }
  FuzzCheck(read.unitType >= 0 && read.unitType <= 5, "the unit type is one of the six");
  // Cut at the start of each line and one byte short of each line's end,
  // before the last of the settings' lines ends (what follows it is blank
  // lines at most, which hold none).
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at < size; at = text.find('\n', at) + 1) {
    const std::size_t end = text.find('\n', at);
    for (const std::size_t cut : {at, end})
      if (cut < size && text.find_first_not_of(" \t\r\n", cut) != std::string::npos) {
        UnitSettings part;
        FuzzCheck(ReadUnitSettingsText(text.substr(0, cut), path, &part, &error) == 0 && !error.empty(),
                  "a cut of a file the reader takes is refused, saying why");
      }
    if (end == std::string::npos) break;
  }
  // The kept input "hashed-password" stores a hash of "pw": the start's
  // comparison reaches it and takes that password only.
  const bool pw = PasswordMatches("pw", read.passwordHash);
  if (read.passwordHash == kHashOfPw)
    FuzzCheck(pw && !PasswordMatches("Pw", read.passwordHash), "the hash is compared");
  if (pw) FuzzCheck(read.passwordHash.rfind("$y$", 0) == 0, "only a hash of the kind made here is matched");
  FuzzCheck(PasswordMatches("", read.passwordHash) == read.passwordHash.empty(),
            "an empty password is taken exactly when none is stored");
  FuzzCheck(WriteUnitSettings(path, read) == 1, "what was read is written back");
  UnitSettings again;
  FuzzCheck(ReadUnitSettings(path, &again, &error) == 1, "what was written reads back");
  FuzzCheck(again.unitType == read.unitType && again.unitNumber == read.unitNumber &&
                again.passwordHash == read.passwordHash && again.prompt == read.prompt,
            "every setting reads back the same");
}

}  // namespace fuzz
