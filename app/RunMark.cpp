#include "app/RunMark.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "app/OneInst.h"
#include "common/FileCalls.h"
#include "common/FolderIdentity.h"

namespace {

constexpr const char* kHead = "tornel.";
constexpr const char* kTail = ".run";

}  // namespace

std::string RunMarkName(const OwnedFolder& program) {
  if (!program.IsOpen()) return std::string();
  const FolderNumbers numbers = ReadFolderNumbers(program.Descriptor());
  if (!numbers.read) return std::string();
  // The mark outlives the run: the same drive plugged in again after a
  // power cut comes back under another device number, and a folder made
  // again where the program folder was removed may get its inode number.
  // So the folder is known by what it keeps across mounts (its volume's
  // own name and its birth time) and what a new folder or a copy cannot
  // take. Without a volume name of its own, its birth time and inode still
  // stay with it across mounts, except on a FAT or exFAT drive, which makes
  // its inode numbers up at each mount.
  const FolderIdentity identity = IdentityFromNumbers(numbers);
  const bool inodeKept = numbers.fileSystemType != MSDOS_SUPER_MAGIC && numbers.fileSystemType != EXFAT_SUPER_MAGIC;
  const std::string key = COneInst::FoldedKey({static_cast<std::uint64_t>(identity.volume), identity.volumeId,
                                               identity.volumeIdLow, static_cast<std::uint64_t>(identity.born),
                                               static_cast<std::uint64_t>(identity.bornSeconds),
                                               identity.bornNanoseconds, inodeKept ? identity.inode : 0});
  return kHead + key + kTail;
}

bool IsRunMarkName(const std::string& name) {
  const std::string head = kHead, tail = kTail;
  return name.size() > head.size() + tail.size() && name.compare(0, head.size(), head) == 0 &&
         name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

Outcome BeginRunMark(const OwnedFolder& program, LastRun* last) {
  *last = LastRun{};
  const std::string own = RunMarkName(program);
  if (own.empty()) return Outcome::Failed("The program folder " + program.Path() + " cannot be looked at", EIO);
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = program.List(&entries); listed.answer != LookAnswer::kFolder)
    return Outcome::Failed(LookText(program.Path(), listed), listed.error);
  bool there = false;
  for (const OwnedFolder::Entry& e : entries) {
    if (!IsRunMarkName(e.name)) continue;
    if (e.name != own) {
      // Another folder's run, carried in by a copy: nothing of this folder.
      (void)program.Remove(e.name);
      continue;
    }
    struct stat st {};
    if (!program.LookAt(own, LookFor::kFile, &st).There()) continue;
    there = true;
    last->endedWithoutExitSteps = true;
    last->started = st.st_mtime;
  }
  // The mark made (or, left by the last run, dated anew) and on the disk
  // before the run goes on: a power cut from here on leaves it.
  const int fd = program.OpenFile(own, O_WRONLY | O_CREAT | (there ? 0 : O_EXCL), 0600);
  if (fd < 0) return Outcome::FailedCall("Could not make " + program.PathOf(own));
  const std::string path = program.PathOf(own);
  bool made = (!there || ::futimens(fd, nullptr) == 0) && filecalls::Sync(fd, path);
  int error = made ? 0 : errno;
  if (!filecalls::Close(fd, path) && made) made = false, error = errno;
  if (made && !program.Sync()) made = false, error = errno;
  if (!made) {
    errno = error;
    return Outcome::FailedCall("Could not write " + path + " to the disk");
  }
  return Outcome();
}

Outcome EndRunMark(const OwnedFolder& program) {
  const std::string own = RunMarkName(program);
  if (own.empty()) return Outcome();
  if (!program.Remove(own) || !program.Sync())
    return Outcome::FailedCall("Could not remove " + program.PathOf(own));
  return Outcome();
}

std::string LastRunEndedText(const LastRun& last, bool checkAtExit, bool backupAtExit) {
  std::string when;
  if (last.started != 0) {
    char text[64] = "";
    struct tm local {};
    if (::localtime_r(&last.started, &local)) std::strftime(text, sizeof text, "%B %d, %Y at %H:%M", &local);
    if (text[0]) when = std::string(", begun on ") + text + ",";
  }
  std::string text = "The program's last run" + when +
                     " ended without its exit steps: the display went away, the program was stopped, or the power "
                     "failed. ";
  std::string steps;
  if (checkAtExit && backupAtExit) steps = "the data integrity check and the backup it makes as it closes were";
  else if (checkAtExit) steps = "the data integrity check it makes as it closes was";
  else if (backupAtExit) steps = "the backup it makes as it closes was";
  if (!steps.empty()) text += "So " + steps + " not made, and a row ";
  else text += "A row ";
  text += "that was being typed and not yet saved then (in a register, or in a dialog not closed with OK) is not in "
          "the books. Look over the last entries";
  if (checkAtExit) text += backupAtExit ? ", run Edit > Data Integrity Check" : " and run Edit > Data Integrity Check";
  if (backupAtExit) text += " and make a backup (File > Backup)";
  return text;
}
