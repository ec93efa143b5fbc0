#include "platform/shell/ProgramToRun.h"

#include <fcntl.h>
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
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/DiskName.h"
#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"
#include "platform/shell/MountedFolder.h"
#include "platform/shell/NoOneElse.h"
#include "platform/shell/RunsWhatItIsGiven.h"

extern char** environ;

namespace shell {

const BooksFolder* BooksFolderOf(const struct stat& st, const std::vector<BooksFolder>& books) {
  for (const BooksFolder& b : books)
    if (b.device == st.st_dev && b.inode == st.st_ino) return &b;
  return nullptr;
}

namespace {

// As many links as the system itself follows on one path.
constexpr int kMostLinks = 40;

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

// Why the folder `st` at `shown` may be changed by others than the user
// and the system; empty when it may not.
std::string OthersFolderRefusal(const struct stat& st, const std::string& shown) {
  if (!OwnedByUserOrSystem(st)) return "the folder " + shown + " belongs to another user";
  // In a sticky folder no one renames or removes another's entry: the
  // entry taken there is looked at in its turn.
  if ((st.st_mode & S_ISVTX) == 0 && OthersMayWrite(st)) return "the folder " + shown + " can be written by other users";
  return std::string();
}

// The one of `books` the folder open as `fd` (which `st` is) is, or lies
// below where a mount shows it at another place; null when none.
const BooksFolder* BooksFolderAtOrAboveMount(int fd, const struct stat& st, const std::vector<BooksFolder>& books) {
  if (const BooksFolder* b = BooksFolderOf(st, books)) return b;
  return BooksFolderAboveMount(fd, st, books);
}

// Why the folder open as `fd` (which `st` is) at `shown` is no folder to
// run a program from; empty when it is one.
std::string FolderRefusal(int fd, const struct stat& st, const std::string& shown,
                          const std::vector<BooksFolder>& books) {
  if (const BooksFolder* b = BooksFolderAtOrAboveMount(fd, st, books))
    return "it lies in " + b->words + ", which came with the books: no program there is run";
  return OthersFolderRefusal(st, shown);
}

// Walks from the folder open as `fd` up to the root as the folders stand
// now (".." of each: the folder holding it, whatever path led to it),
// handing `look` each folder (its descriptor and what it is), nearest
// first; the first answer that is not empty ends the walk and is returned.
// A folder whose ".." cannot be opened is answered by `failed`, with the
// errno. Empty when every folder passed.
std::string EachFolderUp(int fd, const std::function<std::string(int here, const struct stat& st)>& look,
                         const std::function<std::string(int error)>& failed) {
  int here = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  for (;;) {
    struct stat st {}, above {};
    const int up = here < 0 || ::fstat(here, &st) != 0 ? -1 : ::openat(here, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::string answer = up < 0 || ::fstat(up, &above) != 0 ? failed(errno) : look(here, st);
    if (here >= 0) ::close(here);
    // The root is its own "..".
    const bool root = above.st_dev == st.st_dev && above.st_ino == st.st_ino;
    if (!answer.empty() || root) {
      if (up >= 0) ::close(up);
      return answer;
    }
    here = up;
  }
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
  if (std::string refused = FolderRefusal(root, st, "/", books); !refused.empty()) {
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
  // The errno of the look that failed (0: refused, or reached).
  int failed = 0;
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

// A walk of a full path as the header says: where it stands (the folder
// open, the folders above it held, its name for words), the parts still to
// walk, and the links followed so far. Each step is one part.
class Walker {
 public:
  Walker(const std::vector<BooksFolder>& books, Reached* reached, std::string* why)
      : books_(books), reached_(reached), why_(why) {}
  Walker(const Walker&) = delete;
  Walker& operator=(const Walker&) = delete;
  ~Walker() {
    if (dir_ >= 0) ::close(dir_);
  }

  // False with `why` when a look refused the path or failed.
  bool Run(const std::string& path) {
    why_->clear();
    // A name searched for, or taken from the folder the program happens to
    // run in, is not the one the user chose.
    if (path.empty() || path[0] != '/') {
      *why_ = "it is not a full path (one that starts with /)";
      return false;
    }
    PushParts(path, &parts_);
    if ((dir_ = OpenRoot(books_, why_)) < 0) return false;
    for (;;) {
      const Step step = Next();
      if (step != Step::kOn) return step == Step::kReached;
    }
  }

 private:
  enum class Step { kOn, kReached, kRefused };

  Step Next() {
    // Nothing left to walk (the root itself, a path that ends going up, a
    // link to "." or to "/" last): the walk reached the folder it stands in.
    if (parts_.empty()) return ReachFolderStoodIn();
    const std::string part = parts_.front();
    parts_.pop_front();
    if (part == "..") {
      GoUp();
      return Step::kOn;
    }
    if (parts_.empty()) reached_->names.push_back(part);
    const std::string at = Joined(shown_, part);
    const int fd = OpenAt(dir_, part.c_str(), O_PATH | O_NOFOLLOW);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      reached_->missing = fd < 0 && errno == ENOENT;
      reached_->failed = errno;
      *why_ = at + " cannot be looked at (" + std::strerror(errno) + ")";
      if (fd >= 0) ::close(fd);
      return Step::kRefused;
    }
    if (S_ISLNK(st.st_mode)) return FollowLink(fd, st, at);
    return Enter(fd, st, at, part);
  }

  Step ReachFolderStoodIn() {
    if (::fstat(dir_, &reached_->st) != 0) {
      reached_->failed = errno;
      *why_ = "the folder " + shown_ + " cannot be looked at (" + std::strerror(errno) + ")";
      return Step::kRefused;
    }
    reached_->fd = dir_;
    reached_->name = ".";
    dir_ = -1;
    return Step::kReached;
  }

  // ".." goes back up to the very folder the walk came from (at the root,
  // the root).
  void GoUp() {
    int up = -1;
    if (!above_.Pop(&up, &shown_)) return;
    ::close(dir_);
    dir_ = up;
  }

  // The link `fd` at `at`: its target's parts walked next, from the root
  // for a full path, else from the folder holding the link.
  Step FollowLink(int fd, const struct stat& st, const std::string& at) {
    char target[PATH_MAX];
    const bool tooMany = ++links_ > kMostLinks;
    const ssize_t n = tooMany ? -1 : ::readlinkat(fd, "", target, sizeof target - 1);
    const int error = tooMany ? ELOOP : errno;
    ::close(fd);
    if (!OwnedByUserOrSystem(st)) {
      *why_ = "the link " + at + " belongs to another user";
      return Step::kRefused;
    }
    if (n <= 0) {
      reached_->failed = error;
      *why_ = at + " cannot be followed (" + std::strerror(error) + ")";
      return Step::kRefused;
    }
    target[n] = '\0';
    // The link's target as text, as the walk names every part.
    PushParts(PathTextOf(target), &parts_);
    if (target[0] != '/') return Step::kOn;
    ::close(dir_);
    above_.Clear();
    shown_ = "/";
    return (dir_ = OpenRoot(books_, why_)) < 0 ? Step::kRefused : Step::kOn;
  }

  // What is no link, `fd` at `at`: a folder on the way is entered once
  // looked at; the last part is what the walk reached.
  Step Enter(int fd, const struct stat& st, const std::string& at, const std::string& part) {
    if (S_ISDIR(st.st_mode)) {
      const std::string refused = FolderRefusal(fd, st, at, books_);
      if (!refused.empty() || !parts_.empty()) {
        above_.Push(dir_, shown_);
        dir_ = fd;
        shown_ = at;
        *why_ = refused;
        return refused.empty() ? Step::kOn : Step::kRefused;
      }
    } else if (!parts_.empty()) {
      *why_ = at + " is not a folder";
      ::close(fd);
      return Step::kRefused;
    }
    reached_->fd = fd;
    reached_->folder = dir_;
    reached_->name = part;
    reached_->st = st;
    dir_ = -1;
    return Step::kReached;
  }

  const std::vector<BooksFolder>& books_;
  Reached* reached_;
  std::string* why_;
  std::deque<std::string> parts_;
  int dir_ = -1;
  std::string shown_ = "/";
  FoldersAbove above_;
  int links_ = 0;
};

// Walks the full path `path` as the header says, every folder and link on
// its way looked at. False with `why` when a look refused it or failed.
bool Walk(const std::string& path, const std::vector<BooksFolder>& books, Reached* reached, std::string* why) {
  Walker walker(books, reached, why);
  return walker.Run(path);
}

// The first bytes of the file reached, as the system reads them to see
// what starts it: at most this many.
constexpr std::size_t kHeadBytes = 256;
// As many scripts run by scripts as the system starts.
constexpr int kMostInterpreters = 4;

// Reads the first bytes of the regular file `reached` into `head`, through
// a descriptor of that same file. False with `why` when it cannot be read.
bool ReadHead(Reached* reached, std::string* head, std::string* why) {
  const int fd = OpenAt(reached->folder, reached->name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    reached->failed = errno;
    *why = std::string("it cannot be read to see what starts it (") + std::strerror(errno) + ")";
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (st.st_dev != reached->st.st_dev || st.st_ino != reached->st.st_ino) {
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
      reached->failed = errno;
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
  for (const std::string& folder : SearchFolders(books)) {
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

// A script's first line as the system reads it: the program that runs
// the script, and the one argument handed to that program before the
// script's own name (empty when none).
struct FirstLine {
  std::string interpreter;
  std::string argument;
};

// The first line of the script whose first bytes are `head` (which start
// "#!"); empty, or why the system would run no program by it.
std::string ReadFirstLine(const std::string& head, FirstLine* first) {
  const std::size_t end = head.find('\n');
  // A first line the system would read only in part is not judged in part.
  if (end == std::string::npos && head.size() >= kHeadBytes)
    return "its first line is longer than the system reads to see what runs it";
  std::string line = head.substr(2, end == std::string::npos ? std::string::npos : end - 2);
  // As the system reads the line: blanks and tabs around its words.
  const std::size_t from = line.find_first_not_of(" \t");
  if (from == std::string::npos) return "its first line (\"#!\") names no program to run it";
  line = line.substr(from, line.find_last_not_of(" \t") + 1 - from);
  const std::size_t gap = line.find_first_of(" \t");
  first->interpreter = line.substr(0, gap);
  first->argument = gap == std::string::npos ? std::string() : line.substr(line.find_first_not_of(" \t", gap));
  if (first->interpreter[0] != '/')
    return "its first line has " + first->interpreter +
           " run it, which is not a full path: the system would take it in whatever folder the program runs in";
  return std::string();
}

// Why the program env is to start by the script's first line is not run
// (looked at as the script is); empty when it is.
std::string EnvProgramRefusal(const FirstLine& first, const std::vector<BooksFolder>& books, int depth) {
  const std::string& argument = first.argument;
  if (argument.empty()) return "its first line has " + first.interpreter + " start no program";
  if (argument[0] == '-')
    return "its first line has " + first.interpreter + " start a program with options (" + argument +
           "): name the program by its full path there";
  std::string inner;
  int found = -1;
  if (argument.find('/') == std::string::npos) {
    found = FindProgram(argument, books, Handed::kNothing, depth + 1, &inner);
  } else if (argument[0] != '/') {
    inner = "it is not a full path (one that starts with /)";
  } else {
    std::vector<std::string> ignored;
    found = OpenProgram(argument, books, Handed::kNothing, depth + 1, &ignored, &inner);
  }
  if (found < 0)
    return "the program its first line has " + first.interpreter + " start, " + argument + ", is not run: " + inner;
  ::close(found);
  return std::string();
}

// Why the script whose first bytes are `head` is not run: the program its
// first line names to run it (and the one env is to start there) looked at
// as the script is. A script handed a file is not run when that program
// runs what it is given and the line hands it an argument: an option there
// may take the script's name as its value, and the file handed after it
// would run ("#!/bin/bash --rcfile"). Empty when it is run, or when `head`
// is no script's.
std::string ScriptRefusal(const std::string& head, const std::vector<BooksFolder>& books, Handed handed, int depth) {
  if (head.compare(0, 2, "#!") != 0) return std::string();
  FirstLine first;
  if (const std::string unread = ReadFirstLine(head, &first); !unread.empty()) return unread;
  if (depth + 1 >= kMostInterpreters) return "its first line runs it through more scripts than the system starts";
  std::vector<std::string> names;
  std::string inner;
  const int fd = OpenProgram(first.interpreter, books, Handed::kNothing, depth + 1, &names, &inner);
  if (fd < 0) return "the program its first line has run it, " + first.interpreter + ", is not run: " + inner;
  ::close(fd);
  // env starts the program named after it, searching PATH for it.
  if (std::find(names.begin(), names.end(), "env") != names.end()) return EnvProgramRefusal(first, books, depth);
  if (handed == Handed::kFile && !first.argument.empty())
    for (const std::string& name : names)
      if (RunsWhatItIsGiven(name))
        return "its first line hands " + first.interpreter + " (" + name + ", a program that runs what it is given) " +
               "the argument \"" + first.argument + "\" before the script, with which it may run the file it is " +
               "given instead";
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
               "), and what it would be given may have come with the books";
        break;
      }
  std::string head;
  if (why->empty() && ReadHead(reached, &head, why)) *why = ScriptRefusal(head, books, handed, depth);
  if (!why->empty()) return -1;
  return reached->Take();
}

}  // namespace

namespace {

// The folders of the search list `path` (PATH's form, "/usr/bin:/bin") a
// program is searched in, as SearchFolders says.
std::vector<std::string> FoldersToSearch(const std::string& path, const std::vector<BooksFolder>& books) {
  std::vector<std::string> folders;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t colon = path.find(':', at);
    const std::string entry = path.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
    at = colon == std::string::npos ? path.size() + 1 : colon + 1;
    if (entry.empty() || entry[0] != '/') continue;
    // Walked as a program's path is: a books' folder, or one reached
    // through it, however the entry names it (a link, "..", a second
    // path, a mount of a folder below it), is refused on the way.
    Reached reached;
    std::string refused;
    if (!Walk(entry, books, &reached, &refused) || !S_ISDIR(reached.st.st_mode) || OthersMayWrite(reached.st)) continue;
    if (std::find(folders.begin(), folders.end(), entry) == folders.end()) folders.push_back(entry);
  }
  return folders;
}

// The system's own search list, the one its C library searches without a
// PATH.
std::string SystemSearchList() {
  char list[1024] = "";
  const std::size_t n = ::confstr(_CS_PATH, list, sizeof list);
  return n > 0 && n <= sizeof list ? std::string(list) : std::string("/bin:/usr/bin");
}

}  // namespace

std::vector<std::string> SearchFolders(const std::vector<BooksFolder>& books) {
  const char* listed = std::getenv("PATH");
  return FoldersToSearch(listed ? PathInEnvironment("PATH") : PathTextOf(SystemSearchList()), books);
}

std::string StartedProgramsSearchList(const std::vector<BooksFolder>& books) {
  std::string search;
  std::vector<std::string> folders = SearchFolders(books);
  // With every folder of the user's PATH refused, the system's own that
  // pass the same looks; never none: a started shell without a PATH
  // searches a list of its own, which may end in "." (bash's does), the
  // folder it runs in.
  if (folders.empty()) folders = FoldersToSearch(SystemSearchList(), books);
  for (const std::string& folder : folders) search += (search.empty() ? "" : ":") + folder;
  // With none of those either, a list that finds nothing: nothing can
  // ever lie below a file that is no folder, and none but the system
  // makes /dev/null.
  return search.empty() ? std::string(kSearchNothing) : search;
}

int OpenProgramToRun(const std::string& path, const std::vector<BooksFolder>& books, std::string* why,
                     Handed handed, int* failed) {
  std::string ignored;
  std::string* words = why ? why : &ignored;
  Reached reached;
  std::vector<std::string> names;
  const int fd = Walk(path, books, &reached, words) ? OpenReached(&reached, books, handed, 0, &names, words) : -1;
  if (failed) *failed = fd < 0 ? reached.failed : 0;
  return fd;
}

namespace {
std::vector<BooksFolder> (*applicationBooks)() = nullptr;
}  // namespace

void SetBooksFoldersOfApplication(std::vector<BooksFolder> (*folders)()) { applicationBooks = folders; }

std::vector<BooksFolder> BooksFoldersOfApplication() {
  return applicationBooks ? applicationBooks() : std::vector<BooksFolder>();
}

int FindProgramToRun(const std::string& name, const std::vector<BooksFolder>& books, Handed handed,
                     std::string* why) {
  std::string ignored;
  return FindProgram(name, books, handed, 0, why ? why : &ignored);
}

int StartFolder(const std::vector<BooksFolder>& books, std::string* shown) {
  std::string home;
  if (const std::string set = PathInEnvironment("HOME"); !set.empty() && set[0] == '/') {
    home = set;
  } else {
    struct passwd pw {};
    struct passwd* user = nullptr;
    char text[4096];
    if (::getpwuid_r(::geteuid(), &pw, text, sizeof text, &user) == 0 && user && user->pw_dir && user->pw_dir[0] == '/')
      home = PathTextOf(user->pw_dir);
  }
  // The folder holding "." in it is the folder itself, as the user sees it.
  int folder = home.empty() ? -1 : OpenPickedFolder(home + "/.");
  // Never one of the books' folders nor one below them (a home folder set
  // inside the program folder), where a handed Makefile may lie; nor a
  // folder others may write in, sticky or not (HOME=/tmp), where anyone may
  // lay one; nor one below a folder of another user or open to others (a
  // sticky one passes). A folder above it that cannot be looked at leaves
  // that untold, and counts so.
  struct stat st {};
  if (folder >= 0 && (::fstat(folder, &st) != 0 || !OwnedByUserOrSystem(st) || OthersMayWrite(st) ||
                      !FolderAndAboveRefusal(folder, home, books).empty())) {
    ::close(folder);
    folder = -1;
  }
  if (folder >= 0) {
    *shown = home;
    return folder;
  }
  *shown = "/";
  return OpenPickedFolder("/.");
}

namespace {

// The words of a program's command line, its name first, for execveat:
// the program's text of each named to it as the disk names it (a file
// handed over is opened by its path).
std::vector<std::string> CommandWords(const std::string& name, const std::vector<std::string>& arguments) {
  std::vector<std::string> words{DiskBytesOf(name)};
  for (const std::string& argument : arguments) words.push_back(DiskBytesOf(argument));
  return words;
}

// This program's environment with StartedProgramsSearchList(books) as
// its PATH: whatever the started program starts by name is searched as
// the opener is, never in the folder it runs in, where others may add a
// program, nor among the books.
std::vector<std::string> ChildEnvironment(const std::vector<BooksFolder>& books) {
  std::vector<std::string> settings;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "PATH=", 5) != 0) settings.emplace_back(*e);
  settings.push_back("PATH=" + DiskBytesOf(StartedProgramsSearchList(books)));
  return settings;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& w : words) pointers.push_back(w.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The child's part, after the fork: system calls only. It runs in the
// folder `folder`, with the program's file as descriptor 3, open across
// the run (a script's interpreter reads it as /dev/fd/3), and the report
// of a failed run as 4, closed by a run that succeeds; nothing else of
// this program's. Never returns.
[[noreturn]] void RunInChild(int fd, int folder, int report, char* const* argv, char* const* envp) {
  int error = 0;
  const int program = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
  const int told = ::fcntl(report, F_DUPFD_CLOEXEC, 10);
  if (::fchdir(folder) != 0) {
    error = errno;
  } else if (program < 0 || told < 0 || ::dup2(program, 3) < 0 || ::dup2(told, 4) < 0 ||
             ::fcntl(4, F_SETFD, FD_CLOEXEC) != 0 || ::close_range(5, ~0U, 0) != 0) {
    error = errno;
  } else {
    ::execveat(3, "", argv, envp, AT_EMPTY_PATH);
    error = errno;
  }
  // Told through whichever end is still open.
  if (::write(4, &error, sizeof error) != sizeof error) (void)::write(told, &error, sizeof error);
  ::_exit(127);
}

// The child `pid`'s report read from `report` (closed here): 0 once it
// runs, else the errno of the step that failed, the child then reaped;
// a child that runs is reaped when it ends.
int ChildReport(pid_t pid, int report) {
  int error = 0;
  ssize_t n;
  do n = ::read(report, &error, sizeof error);
  while (n < 0 && errno == EINTR);
  ::close(report);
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

}  // namespace

int StartOpenedProgram(int fd, const std::string& name, const std::vector<std::string>& arguments,
                       const std::vector<BooksFolder>& books) {
  // Everything the child needs is made before the fork: after it, in a
  // program with threads, the child makes only system calls.
  std::vector<std::string> words = CommandWords(name, arguments);
  std::vector<std::string> settings = ChildEnvironment(books);
  const std::vector<char*> argv = Pointers(words);
  const std::vector<char*> envp = Pointers(settings);
  std::string shown;
  const int folder = StartFolder(books, &shown);
  if (folder < 0) return errno;
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    const int error = errno;
    ::close(folder);
    return error;
  }
  const pid_t pid = ::fork();
  if (pid == 0) RunInChild(fd, folder, report[1], argv.data(), envp.data());
  const int error = errno;
  ::close(folder);
  ::close(report[1]);
  if (pid < 0) {
    ::close(report[0]);
    return error;
  }
  return ChildReport(pid, report[0]);
}

std::string FolderAndAboveRefusal(int fd, const std::string& shown, const std::vector<BooksFolder>& books) {
  std::filesystem::path at = std::filesystem::path(shown).lexically_normal();
  if (!at.has_filename() && at.has_relative_path()) at = at.parent_path();
  return EachFolderUp(
      fd,
      [&](int here, const struct stat& st) {
        std::string refused;
        if (const BooksFolder* b = BooksFolderAtOrAboveMount(here, st, books))
          refused = "it lies in " + b->words + ", which came with the books";
        else
          refused = OthersFolderRefusal(st, at.string());
        at = at.parent_path();
        return refused;
      },
      [&](int error) { return "the folder " + at.string() + " cannot be looked at (" + std::strerror(error) + ")"; });
}

}  // namespace shell
