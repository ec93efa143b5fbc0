// The system's list of the locks held (/proc/locks), as a start that finds
// the program folder's lock file held reads it to tell who holds it. The
// input is the list's text, a lock a line.
//
// Properties: a holder read is a process number or 0 (not shown); a line
// written for the file as the system writes one reads back as its process.
#include <sys/sysmacros.h>

#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "platform/base/LockHolders.h"

namespace fuzz {

void LockHoldersText(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReachedReader();
  const dev_t device = makedev(0xfe, 0);
  const ino_t inode = 10953817;
  const std::vector<long> holders = LockHoldersIn(text, device, inode);
  for (const long id : holders) FuzzCheck(id >= 0, "a holder is a process or none shown");
  const std::vector<long> again =
      LockHoldersIn(text + "\n9: FLOCK  ADVISORY  WRITE 4242 fe:00:10953817 0 EOF\n", device, inode);
  FuzzCheck(again.size() == holders.size() + 1 && again.back() == 4242, "a line as the system writes it reads back");
}

}  // namespace fuzz
