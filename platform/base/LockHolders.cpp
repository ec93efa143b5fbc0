/*
 * Turns the lines of /proc/locks into process numbers and looks such processes up under /proc,
 * matching a file by device and inode and not by path. LockHolders feeds the list to
 * LockHoldersIn; ShowProcess describes one number, and RunsThisProgram compares that description
 * with this process's own program. HoldsFileOpen goes through one process's descriptors, and
 * OwnProcessesHoldingOpen asks it about the user's other processes. Nothing is kept between calls,
 * so a process may end between two looks.
 */
#include "platform/base/LockHolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/base/DiskName.h"
#include "platform/base/SystemFile.h"

namespace {

// Far beyond any list of locks a machine holds.
constexpr std::size_t kMostLockListBytes = 64u << 20;

// A number of `base` that is the whole of `word`; false when it is none.
bool WholeNumber(const std::string& word, int base, unsigned long long* value) {
  // The largest 64-bit number, 18446744073709551615, has 20 digits, so a longer word is refused
  // unread, even one padded with zeros.
  if (word.empty() || word.size() > 20) return false;
  // strtoull itself would take leading spaces, a sign or "0x"; checking each character first keeps
  // those out.
  for (const char c : word) {
    const bool digit = c >= '0' && c <= '9';
    const bool hex = base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
    if (!digit && !hex) return false;
  }
  // strtoull reports overflow only through errno, which a success leaves as it was, so an old
  // error must be cleared first.
  errno = 0;
  char* end = nullptr;
  *value = std::strtoull(word.c_str(), &end, base);
  return errno == 0 && end && *end == '\0';
}

// The file a lock's line names ("fe:00:10953817": its device's major and
// minor numbers in hex, its inode in decimal).
bool ReadLockedFile(const std::string& word, dev_t* device, ino_t* inode) {
  const std::size_t first = word.find(':');
  const std::size_t second = first == std::string::npos ? first : word.find(':', first + 1);
  if (second == std::string::npos) return false;
  unsigned long long major = 0, minor = 0, node = 0;
  // "fe:00:10953817" gives major 254, minor 0 and inode 10953817. The two upper bounds keep the
  // casts to unsigned below from cutting a number short.
  if (!WholeNumber(word.substr(0, first), 16, &major) || !WholeNumber(word.substr(first + 1, second - first - 1), 16, &minor) ||
      !WholeNumber(word.substr(second + 1), 10, &node) || major > 0xFFFFFFFFull || minor > 0xFFFFFFFFull)
    return false;
  *device = makedev(static_cast<unsigned>(major), static_cast<unsigned>(minor));
  *inode = static_cast<ino_t>(node);
  return true;
}

}  // namespace

// Holders come in the order of the lines, and a process with two locks on the file is listed
// twice.
std::vector<long> LockHoldersIn(const std::string& locks, dev_t device, ino_t inode) {
  std::vector<long> holders;
  std::istringstream lines(locks);
  for (std::string line; std::getline(lines, line);) {
    // "1: FLOCK  ADVISORY  WRITE 10442 fe:00:10953817 0 EOF"; a lock
    // waited for reads "1: -> FLOCK ...".
    std::istringstream words(line);
    std::string number, kind, mode, type, process, file;
    if (!(words >> number >> kind) || kind == "->") continue;
    if (!(words >> mode >> type >> process >> file)) continue;
    dev_t lockedDevice = 0;
    ino_t lockedInode = 0;
    if (!ReadLockedFile(file, &lockedDevice, &lockedInode) || lockedDevice != device || lockedInode != inode) continue;
    // An open file's lock belongs to no process ("-1"); one in another
    // namespace the system shows as 0.
    unsigned long long id = 0;
    // "-1" fails WholeNumber at its minus sign and so becomes 0, as does a number beyond INT_MAX.
    holders.push_back(WholeNumber(process, 10, &id) && id <= static_cast<unsigned long long>(INT_MAX)
                          ? static_cast<long>(id)
                          : 0);
  }
  return holders;
}

std::vector<long> LockHolders(dev_t device, ino_t inode) {
  return LockHoldersIn(ReadSystemFile("/proc/locks", kMostLockListBytes), device, inode);
}

ShownProcess ShowProcess(long id) {
  ShownProcess process;
  process.id = id;
  if (id <= 0) return process;
  const std::string folder = "/proc/" + std::to_string(id);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    // The first errno is stat's, the second kill's, so the order of the tests matters. Signal 0
    // delivers nothing and only asks whether the process could be signalled.
    process.hidden = errno == ENOENT && ::kill(static_cast<pid_t>(id), 0) != 0 && errno == EPERM;
    return process;
  }
  process.shown = true;
  process.owner = st.st_uid;
  process.name = PathTextOf(ReadSystemFile(folder + "/comm", 4096));
  while (!process.name.empty() && process.name.back() == '\n') process.name.pop_back();
  char program[PATH_MAX];
  // readlink writes no terminating zero, so the text is built from the length it returns.
  const ssize_t n = ::readlink((folder + "/exe").c_str(), program, sizeof program - 1);
  if (n > 0) process.program = PathTextOf(std::string_view(program, static_cast<std::size_t>(n)));
  struct stat runs {};
  // stat follows the exe link to the program file itself, so device and inode are the file's and
  // not the link's.
  if (::stat((folder + "/exe").c_str(), &runs) == 0) {
    process.programShown = true;
    process.programDevice = runs.st_dev;
    process.programInode = runs.st_ino;
  }
  return process;
}

HoldsOpen HoldsFileOpen(long id, dev_t device, ino_t inode) {
  if (id <= 0) return HoldsOpen::kNo;
  const std::string folder = "/proc/" + std::to_string(id) + "/fd";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // ENOENT or ESRCH means the process is gone and holds nothing; another error, such as EACCES,
  // leaves the question open.
  if (fd < 0) return errno == ENOENT || errno == ESRCH ? HoldsOpen::kNo : HoldsOpen::kNotShown;
  DIR* descriptors = ::fdopendir(fd);
  // Once fdopendir succeeds the stream owns fd and closedir closes it; only on failure is it
  // closed here.
  if (descriptors == nullptr) {
    ::close(fd);
    return HoldsOpen::kNotShown;
  }
  HoldsOpen holds = HoldsOpen::kNo;
  while (const struct dirent* entry = ::readdir(descriptors)) {
    if (entry->d_name[0] == '.') continue;
    // The file the descriptor is open on (one closed meanwhile is passed).
    struct stat st {};
    // With flags 0 the entry's link is followed, giving the open file's own device and inode.
    if (::fstatat(::dirfd(descriptors), entry->d_name, &st, 0) == 0 && st.st_dev == device && st.st_ino == inode) {
      holds = HoldsOpen::kYes;
      break;
    }
  }
  ::closedir(descriptors);
  return holds;
}

std::vector<long> OwnProcessesHoldingOpen(dev_t device, ino_t inode) {
  std::vector<long> holding;
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return holding;
  const long self = static_cast<long>(::getpid());
  while (const struct dirent* entry = ::readdir(processes)) {
    unsigned long long id = 0;
    // Entries of /proc that are not plain numbers, such as "self" or "locks", are no process
    // folders.
    if (!WholeNumber(entry->d_name, 10, &id) || id == 0 || static_cast<long>(id) == self) continue;
    struct stat st {};
    // The owner is checked before the costlier walk through the descriptors; a process that ended
    // meanwhile fails the fstatat and is passed over.
    if (::fstatat(::dirfd(processes), entry->d_name, &st, 0) != 0 || st.st_uid != ::geteuid()) continue;
    if (HoldsFileOpen(static_cast<long>(id), device, inode) == HoldsOpen::kYes) holding.push_back(static_cast<long>(id));
  }
  ::closedir(processes);
  return holding;
}

bool RunsThisProgram(const ShownProcess& process) {
  struct stat own {};
  // programShown is tested first because without it the device and inode are only their zero
  // defaults.
  return process.programShown && ::stat("/proc/self/exe", &own) == 0 && own.st_dev == process.programDevice &&
         own.st_ino == process.programInode;
}
