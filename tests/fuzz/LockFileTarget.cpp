// The program folder's lock file as a running copy (or the conversion
// wizard) left it: a later start that finds the folder held reads what the
// holder wrote there, to ask it to come forward or to say the wizard holds
// it. Whatever the file holds, the lock is taken by its flock alone, and
// the words read are the file's first bytes, never more; the running
// copy's socket and process read from them are what it wrote.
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
  ProgramFolderHold holder;
  FuzzCheck(holder.Take(folder) == ProgramFolderHold::Result::kHeld, "the lock is taken whatever its file holds");
  ProgramFolderHold later;
  FuzzCheck(later.Take(folder, true) == ProgramFolderHold::Result::kHeldElsewhere, "a later start finds it held");
  ReachedReader();
  const std::string words = ProgramFolderLockWords(OwnedFolder::Open(folder));
  const std::string file(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4095));
  FuzzCheck(words == file, "the words read are the file's first bytes");
  FuzzCheck((words == kConversionHoldsProgramFolder) == (file == kConversionHoldsProgramFolder),
            "only the wizard's word says the wizard holds the folder");
  // The running copy's words: where it listens and its process, read back
  // as they were written.
  const RunningCopyWords copy = ReadRunningCopyWords(words);
  FuzzCheck(copy.process >= 0 && copy.process < 1000000000, "a process is a number of at most nine digits");
  const RunningCopyWords again = ReadRunningCopyWords(RunningCopyWordsText(copy));
  FuzzCheck(again.listensAt == copy.listensAt && again.process == copy.process, "the words read are written back");
}

}  // namespace fuzz
