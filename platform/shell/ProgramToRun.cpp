#include "platform/shell/ProgramToRun.h"

#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"

extern char** environ;

namespace shell {

namespace {

// As many links as the system itself follows on one path.
constexpr int kMostLinks = 40;

bool OwnedByUserOrSystem(const struct stat& st) { return st.st_uid == 0 || st.st_uid == ::geteuid(); }

// Whether group `gid` lets no one but the user (or the system) write:
// root's group, or the user's own private group (named as the user, the
// user's primary group, with no other member).
bool GroupIsNoOneElse(gid_t gid) {
  if (gid == 0) return true;
  struct passwd pw {};
  struct passwd* user = nullptr;
  char users[4096];
  if (::getpwuid_r(::geteuid(), &pw, users, sizeof users, &user) != 0 || !user || user->pw_gid != gid) return false;
  struct group gr {};
  struct group* found = nullptr;
  char groups[16384];
  if (::getgrgid_r(gid, &gr, groups, sizeof groups, &found) != 0 || !found) return false;
  if (std::strcmp(found->gr_name, user->pw_name) != 0) return false;
  for (char** member = found->gr_mem; member && *member; ++member)
    if (std::strcmp(*member, user->pw_name) != 0) return false;
  return true;
}

// Whether others than the user and the system may write what `st` is.
bool OthersMayWrite(const struct stat& st) {
  return (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && !GroupIsNoOneElse(st.st_gid));
}

bool InGroup(gid_t gid) {
  if (gid == ::getegid()) return true;
  gid_t groups[NGROUPS_MAX];
  const int n = ::getgroups(NGROUPS_MAX, groups);
  for (int i = 0; i < n; ++i)
    if (groups[i] == gid) return true;
  return false;
}

// Whether the user may run the file `st` is, by its mode bits.
bool Runnable(const struct stat& st) {
  if (::geteuid() == 0) return (st.st_mode & 0111) != 0;
  if (st.st_uid == ::geteuid()) return (st.st_mode & S_IXUSR) != 0;
  if (InGroup(st.st_gid)) return (st.st_mode & S_IXGRP) != 0;
  return (st.st_mode & S_IXOTH) != 0;
}

// Why the folder `st` at `shown` is no folder to run a program from; empty
// when it is one.
std::string FolderRefusal(const struct stat& st, const std::string& shown, const std::vector<BooksFolder>& books) {
  for (const BooksFolder& b : books)
    if (b.device == st.st_dev && b.inode == st.st_ino)
      return "it lies in " + b.words + ", which came with the books: no program there is run";
  if (!OwnedByUserOrSystem(st)) return "the folder " + shown + " belongs to another user";
  // In a sticky folder no one renames or removes another's entry: the
  // entry taken there is looked at in its turn.
  if ((st.st_mode & S_ISVTX) == 0 && OthersMayWrite(st)) return "the folder " + shown + " can be written by other users";
  return std::string();
}

std::string FileRefusal(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return NotRegularFileWords(st);
  if (!OwnedByUserOrSystem(st)) return "it belongs to another user";
  if (OthersMayWrite(st)) return "it can be written by other users";
  if (!Runnable(st)) return "it is not marked as a program you may run";
  return std::string();
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// The parts of a path, in order, pushed in front of those still to walk.
void PushParts(const std::string& path, std::deque<std::string>* parts) {
  std::deque<std::string> added;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t slash = path.find('/', at);
    const std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    if (!part.empty() && part != ".") added.push_back(part);
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  parts->insert(parts->begin(), added.begin(), added.end());
}

// The folders a walk went down through, each held open, so that a ".."
// goes back up to the very folder it came from (at the root, the root).
class FoldersAbove {
 public:
  FoldersAbove() = default;
  FoldersAbove(const FoldersAbove&) = delete;
  FoldersAbove& operator=(const FoldersAbove&) = delete;
  ~FoldersAbove() { Clear(); }
  void Push(int fd, const std::string& shown) { folders_.emplace_back(fd, shown); }
  // The folder above taken back into `fd` and `shown` (false at the root).
  bool Pop(int* fd, std::string* shown) {
    if (folders_.empty()) return false;
    *fd = folders_.back().first;
    *shown = folders_.back().second;
    folders_.pop_back();
    return true;
  }
  void Clear() {
    for (const auto& folder : folders_) ::close(folder.first);
    folders_.clear();
  }

 private:
  std::vector<std::pair<int, std::string>> folders_;
};

// The root folder opened and looked at as every folder on the way is.
int OpenRoot(const std::vector<BooksFolder>& books, std::string* why) {
  const int root = OpenAt(AT_FDCWD, "/", O_PATH | O_DIRECTORY);
  struct stat st {};
  if (root < 0 || ::fstat(root, &st) != 0) {
    *why = std::string("the folder / cannot be looked at (") + std::strerror(errno) + ")";
    if (root >= 0) ::close(root);
    return -1;
  }
  if (std::string refused = FolderRefusal(st, "/", books); !refused.empty()) {
    *why = refused;
    ::close(root);
    return -1;
  }
  return root;
}

}  // namespace

int OpenProgramToRun(const std::string& path, const std::vector<BooksFolder>& books, std::string* why) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  reason.clear();
  // A name searched for, or taken from the folder the program happens to
  // run in, is not the one the user chose.
  if (path.empty() || path[0] != '/') {
    reason = "it is not a full path (one that starts with /)";
    return -1;
  }
  std::deque<std::string> parts;
  PushParts(path, &parts);
  int dir = OpenRoot(books, &reason);
  if (dir < 0) return -1;
  std::string shown = "/";
  FoldersAbove above;
  int links = 0;
  while (!parts.empty()) {
    const std::string part = parts.front();
    parts.pop_front();
    if (part == "..") {
      int up = -1;
      if (above.Pop(&up, &shown)) {
        ::close(dir);
        dir = up;
      }
      continue;
    }
    const std::string at = Joined(shown, part);
    const int fd = OpenAt(dir, part.c_str(), O_PATH | O_NOFOLLOW);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      reason = at + " cannot be looked at (" + std::strerror(errno) + ")";
      if (fd >= 0) ::close(fd);
      break;
    }
    if (S_ISLNK(st.st_mode)) {
      char target[PATH_MAX];
      const ssize_t n = ++links > kMostLinks ? -1 : ::readlinkat(fd, "", target, sizeof target - 1);
      ::close(fd);
      if (!OwnedByUserOrSystem(st)) {
        reason = "the link " + at + " belongs to another user";
        break;
      }
      if (n <= 0) {
        reason = at + " cannot be followed (" + std::strerror(links > kMostLinks ? ELOOP : errno) + ")";
        break;
      }
      target[n] = '\0';
      PushParts(target, &parts);
      if (target[0] == '/') {
        ::close(dir);
        above.Clear();
        if ((dir = OpenRoot(books, &reason)) < 0) return -1;
        shown = "/";
      }
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      reason = FolderRefusal(st, at, books);
      above.Push(dir, shown);
      dir = fd;
      shown = at;
      if (!reason.empty()) break;
      continue;
    }
    if (!parts.empty()) {
      reason = at + " is not a folder";
      ::close(fd);
      break;
    }
    reason = FileRefusal(st);
    ::close(dir);
    if (!reason.empty()) {
      ::close(fd);
      return -1;
    }
    return fd;
  }
  if (reason.empty()) reason = "it is not a regular file (a folder)";
  ::close(dir);
  return -1;
}

int StartOpenedProgram(int fd, const std::string& name, const std::vector<std::string>& arguments,
                       const std::string& directory) {
  // Everything the child needs is made before the fork: after it, in a
  // program with threads, the child makes only system calls.
  std::vector<std::string> words{name};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const char* folder = directory.empty() ? nullptr : directory.c_str();
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return error;
  }
  if (pid == 0) {
    // The program's file as descriptor 3, open across the run (a script's
    // interpreter reads it as /dev/fd/3); the report of a failed run as 4,
    // closed by a run that succeeds; nothing else of this program's.
    int error = 0;
    const int program = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    const int told = ::fcntl(report[1], F_DUPFD_CLOEXEC, 10);
    if (program < 0 || told < 0 || ::dup2(program, 3) < 0 || ::dup2(told, 4) < 0 ||
        ::fcntl(4, F_SETFD, FD_CLOEXEC) != 0 || ::close_range(5, ~0U, 0) != 0) {
      error = errno;
    } else if (folder && ::chdir(folder) != 0) {
      error = errno;
    } else {
      ::execveat(3, "", argv.data(), environ, AT_EMPTY_PATH);
      error = errno;
    }
    // Told through whichever end is still open.
    if (::write(4, &error, sizeof error) != sizeof error) (void)::write(told, &error, sizeof error);
    ::_exit(127);
  }
  ::close(report[1]);
  int error = 0;
  ssize_t n;
  do n = ::read(report[0], &error, sizeof error);
  while (n < 0 && errno == EINTR);
  ::close(report[0]);
  if (n != static_cast<ssize_t>(sizeof error)) error = 0;
  if (error != 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return error;
  }
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}

}  // namespace shell
