#include "platform/shell/ProgramToRun.h"

#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"
#include "platform/shell/RunsWhatItIsGiven.h"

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

// Where a walk of a path ended: what it leads to, a file or a folder (an
// O_PATH descriptor), and the folder it lies in.
struct Reached {
  int fd = -1;
  int folder = -1;   // the folder holding it (-1 for the root itself)
  std::string name;  // its name there
  struct stat st {};
  // The walk stopped at a name not there, every folder above it looked at
  // and passed: no one else could have put anything there.
  bool missing = false;
  // The names its last part went by: as the path gives it and as each link
  // it went through names it ("python3", then "python3.11").
  std::vector<std::string> names;

  Reached() = default;
  Reached(const Reached&) = delete;
  Reached& operator=(const Reached&) = delete;
  ~Reached() {
    if (fd >= 0) ::close(fd);
    if (folder >= 0) ::close(folder);
  }
  // The descriptor of what was reached, the caller's from now on.
  int Take() {
    const int taken = fd;
    fd = -1;
    return taken;
  }
};

// Walks the full path `path` as the header says, every folder and link on
// its way looked at. False with `why` when a look refused it or failed.
bool Walk(const std::string& path, const std::vector<BooksFolder>& books, Reached* reached, std::string* why) {
  std::string& reason = *why;
  reason.clear();
  // A name searched for, or taken from the folder the program happens to
  // run in, is not the one the user chose.
  if (path.empty() || path[0] != '/') {
    reason = "it is not a full path (one that starts with /)";
    return false;
  }
  std::deque<std::string> parts;
  PushParts(path, &parts);
  int dir = OpenRoot(books, &reason);
  if (dir < 0) return false;
  std::string shown = "/";
  FoldersAbove above;
  int links = 0;
  for (;;) {
    // Nothing left to walk (the root itself, a path that ends going up, a
    // link to "." or to "/" last): the walk reached the folder it stands in.
    if (parts.empty()) {
      if (::fstat(dir, &reached->st) == 0) {
        reached->fd = dir;
        reached->name = ".";
        return true;
      }
      reason = "the folder " + shown + " cannot be looked at (" + std::strerror(errno) + ")";
      break;
    }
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
    const bool last = parts.empty();
    if (last) reached->names.push_back(part);
    const std::string at = Joined(shown, part);
    const int fd = OpenAt(dir, part.c_str(), O_PATH | O_NOFOLLOW);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      reached->missing = fd < 0 && errno == ENOENT;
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
        if ((dir = OpenRoot(books, &reason)) < 0) return false;
        shown = "/";
      }
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      reason = FolderRefusal(st, at, books);
      if (!reason.empty() || !parts.empty()) {
        above.Push(dir, shown);
        dir = fd;
        shown = at;
        if (!reason.empty()) break;
        continue;
      }
    } else if (!parts.empty()) {
      reason = at + " is not a folder";
      ::close(fd);
      break;
    }
    reached->fd = fd;
    reached->folder = dir;
    reached->name = part;
    reached->st = st;
    return true;
  }
  ::close(dir);
  return false;
}

// The first bytes of the file reached, as the system reads them to see
// what starts it: at most this many.
constexpr std::size_t kHeadBytes = 256;
// As many scripts run by scripts as the system starts.
constexpr int kMostInterpreters = 4;

// Reads the first bytes of the regular file `reached` into `head`, through
// a descriptor of that same file. False with `why` when it cannot be read.
bool ReadHead(const Reached& reached, std::string* head, std::string* why) {
  const int fd = OpenAt(reached.folder, reached.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    *why = std::string("it cannot be read to see what starts it (") + std::strerror(errno) + ")";
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (st.st_dev != reached.st.st_dev || st.st_ino != reached.st.st_ino) {
    ::close(fd);
    *why = "it was replaced while it was looked at";
    return false;
  }
  char bytes[kHeadBytes];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = std::string("it cannot be read to see what starts it (") + std::strerror(errno) + ")";
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  head->assign(bytes, got);
  return true;
}

int OpenProgram(const std::string& path, const std::vector<BooksFolder>& books, Handed handed, int depth,
                std::vector<std::string>* names, std::string* why);
int OpenReached(Reached* reached, const std::vector<BooksFolder>& books, Handed handed, int depth,
                std::vector<std::string>* names, std::string* why);

int FindProgram(const std::string& name, const std::vector<BooksFolder>& books, Handed handed, int depth,
                std::string* why) {
  if (name.empty() || name.find('/') != std::string::npos) {
    *why = "\"" + name + "\" is no program's name";
    return -1;
  }
  for (const std::string& folder : SearchFolders()) {
    const std::string candidate = Joined(folder, name);
    Reached reached;
    std::string refused;
    if (!Walk(candidate, books, &reached, &refused)) {
      if (reached.missing) continue;
      *why = refused;
      return -1;
    }
    std::vector<std::string> ignored;
    return OpenReached(&reached, books, handed, depth, &ignored, why);
  }
  *why = "no program named " + name + " lies in a folder of PATH that only you or the system may change";
  return -1;
}

// Why the script whose first bytes are `head` is not run: the program its
// first line names to run it (and the one env is to start there) looked at
// as the script is. Empty when it is run, or when `head` is no script's.
std::string ScriptRefusal(const std::string& head, const std::vector<BooksFolder>& books, int depth) {
  if (head.compare(0, 2, "#!") != 0) return std::string();
  const std::size_t end = head.find('\n');
  // A first line the system would read only in part is not judged in part.
  if (end == std::string::npos && head.size() >= kHeadBytes)
    return "its first line is longer than the system reads to see what runs it";
  std::string line = head.substr(2, end == std::string::npos ? std::string::npos : end - 2);
  // As the system reads the line: blanks and tabs around its words.
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return "its first line (\"#!\") names no program to run it";
  line = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
  const std::size_t gap = line.find_first_of(" \t");
  const std::string interpreter = line.substr(0, gap);
  const std::string argument =
      gap == std::string::npos ? std::string() : line.substr(line.find_first_not_of(" \t", gap));
  if (interpreter[0] != '/')
    return "its first line has " + interpreter + " run it, which is not a full path: the system would take it in "
                                                 "whatever folder the program runs in";
  if (depth + 1 >= kMostInterpreters) return "its first line runs it through more scripts than the system starts";
  std::vector<std::string> names;
  std::string inner;
  const int fd = OpenProgram(interpreter, books, Handed::kNothing, depth + 1, &names, &inner);
  if (fd < 0) return "the program its first line has run it, " + interpreter + ", is not run: " + inner;
  ::close(fd);
  // env starts the program named after it, searching PATH for it.
  if (std::find(names.begin(), names.end(), "env") == names.end()) return std::string();
  if (argument.empty()) return "its first line has " + interpreter + " start no program";
  if (argument[0] == '-')
    return "its first line has " + interpreter + " start a program with options (" + argument +
           "): name the program by its full path there";
  int found = -1;
  if (argument.find('/') == std::string::npos) {
    found = FindProgram(argument, books, Handed::kNothing, depth + 1, &inner);
  } else if (argument[0] != '/') {
    inner = "it is not a full path (one that starts with /)";
  } else {
    std::vector<std::string> ignored;
    found = OpenProgram(argument, books, Handed::kNothing, depth + 1, &ignored, &inner);
  }
  if (found < 0) return "the program its first line has " + interpreter + " start, " + argument + ", is not run: " + inner;
  ::close(found);
  return std::string();
}

int OpenProgram(const std::string& path, const std::vector<BooksFolder>& books, Handed handed, int depth,
                std::vector<std::string>* names, std::string* why) {
  Reached reached;
  if (!Walk(path, books, &reached, why)) return -1;
  return OpenReached(&reached, books, handed, depth, names, why);
}

// What a walk reached, looked at as a program to run: the file itself,
// what it is handed, and what its first line has run it.
int OpenReached(Reached* reached, const std::vector<BooksFolder>& books, Handed handed, int depth,
                std::vector<std::string>* names, std::string* why) {
  *names = reached->names;
  *why = FileRefusal(reached->st);
  if (why->empty() && handed == Handed::kFile)
    for (const std::string& name : reached->names)
      if (RunsWhatItIsGiven(name)) {
        *why = "it is a program that runs the files it is given (" + name +
               "), and the file it would be given may have come with the books";
        break;
      }
  std::string head;
  if (why->empty() && ReadHead(*reached, &head, why)) *why = ScriptRefusal(head, books, depth);
  if (!why->empty()) return -1;
  return reached->Take();
}

}  // namespace

std::vector<std::string> SearchFolders() {
  const char* listed = std::getenv("PATH");
  // Without a PATH the system's own search is these.
  const std::string path = listed ? listed : "/bin:/usr/bin";
  std::vector<std::string> folders;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t colon = path.find(':', at);
    const std::string entry = path.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
    at = colon == std::string::npos ? path.size() + 1 : colon + 1;
    if (entry.empty() || entry[0] != '/') continue;
    Reached reached;
    std::string refused;
    if (!Walk(entry, {}, &reached, &refused) || !S_ISDIR(reached.st.st_mode) || OthersMayWrite(reached.st)) continue;
    if (std::find(folders.begin(), folders.end(), entry) == folders.end()) folders.push_back(entry);
  }
  return folders;
}

int OpenProgramToRun(const std::string& path, const std::vector<BooksFolder>& books, std::string* why,
                     Handed handed) {
  std::string ignored;
  std::vector<std::string> names;
  return OpenProgram(path, books, handed, 0, &names, why ? why : &ignored);
}

int FindProgramToRun(const std::string& name, const std::vector<BooksFolder>& books, Handed handed,
                     std::string* why) {
  std::string ignored;
  return FindProgram(name, books, handed, 0, why ? why : &ignored);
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
  // Whatever the program starts by name is searched as the opener is:
  // never in the folder it runs in, nor where others may add a program.
  std::vector<std::string> settings;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "PATH=", 5) != 0) settings.emplace_back(*e);
  std::string search;
  for (const std::string& folder : SearchFolders()) search += (search.empty() ? "" : ":") + folder;
  if (!search.empty()) settings.push_back("PATH=" + search);
  std::vector<char*> envp;
  for (std::string& e : settings) envp.push_back(e.data());
  envp.push_back(nullptr);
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
      ::execveat(3, "", argv.data(), envp.data(), AT_EMPTY_PATH);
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
