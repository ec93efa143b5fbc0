// The program folder's lock file as a running copy (or the conversion
// wizard) left it: a later start that finds the folder held reads what the
// holder wrote there, to name its process or to say the wizard holds it.
// Whatever the file holds, the lock is taken by its flock alone, and the
// words read are the file's first bytes, never more; the running copy's
// process read from them is what it wrote.
#include <algorithm>
#include <filesystem>
#include <string>

#include "common/ProgramFolderLock.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

void LockFileWords(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string folder = WorkFolder() + "/lock";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  WriteWhole(ProgramFolderLockPath(folder), data, size);
  // The user's own private file, as the program makes it.
  std::filesystem::permissions(ProgramFolderLockPath(folder), std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::owner_write, ec);
  ProgramFolderHold holder;
  FuzzCheck(holder.Take(folder) == ProgramFolderHold::Result::kHeld, "the lock is taken whatever its file holds");
  ProgramFolderHold later;
  FuzzCheck(later.Take(folder, true) == ProgramFolderHold::Result::kHeldElsewhere, "a later start finds it held");
  ReachedReader();
  const std::string words = later.HolderWords();
  const std::string file(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4095));
  FuzzCheck(words == file, "the words read are the file's first bytes");
  FuzzCheck(ProgramFolderLockWords(OwnedFolder::Open(folder)) == file, "read by its name, the same words");
  FuzzCheck((words == kConversionHoldsProgramFolder) == (file == kConversionHoldsProgramFolder),
            "only the wizard's word says the wizard holds the folder");
  // The running copy's words: its process, read back as it was written.
  const long process = RunningCopyProcess(words);
  FuzzCheck(process >= 0 && process < 1000000000, "a process is a number of at most nine digits");
  FuzzCheck(RunningCopyProcess(RunningCopyWordsText(process)) == process, "the process read is written back");
}

}  // namespace fuzz
