// The machine id file read to know which computer this is (the computer a
// path kept in the settings was chosen on): whatever it holds, what is
// taken from it is its 32 hexadecimal digits in lower case or nothing, and
// that reads back as itself.
#include <string>

#include "common/ThisComputer.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

void MachineIdFile(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  ReachedReader();
  const std::string id = MachineIdOf(std::string(reinterpret_cast<const char*>(data), size));
  bool digits = true;
  for (char c : id) digits = digits && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  FuzzCheck(id.empty() || (id.size() == 32 && digits), "an id is 32 hexadecimal digits in lower case, or none");
  FuzzCheck(MachineIdOf(id) == id, "an id taken reads back as itself");
  FuzzCheck(id.empty() || MachineIdOf(id + "\n") == id, "the line end after it is no part of it");
}

}  // namespace fuzz
