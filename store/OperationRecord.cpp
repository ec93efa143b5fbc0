#include "store/OperationRecord.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "common/FileCalls.h"
#include "common/RegularFile.h"

namespace {

RecordText Unreadable(const std::string& path, int error, const std::string& why) {
  RecordText r;
  r.answer = RecordRead::kUnreadable;
  r.error = error;
  r.reason = why;
  r.why = path + " cannot be read: " + why;
  return r;
}

}  // namespace

bool SecondNameIsAWholeWrites(const std::string& path, const struct stat& st) {
  if (st.st_nlink != 2) return false;
  const std::string::size_type slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string head = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    struct stat other {};
    if (name.size() == head.size() + 6 && name.compare(0, head.size(), head) == 0 &&
        ::fstatat(::dirfd(dir), e->d_name, &other, AT_SYMLINK_NOFOLLOW) == 0 && other.st_dev == st.st_dev &&
        other.st_ino == st.st_ino) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

namespace {

// Why the file at `path`, open and looked at as `st`, is not one a record
// is read from; empty when it is one. `error` gets what stands in the way.
std::string NotARecord(const std::string& path, const struct stat& st, int* error) {
  if (S_ISDIR(st.st_mode)) return *error = EISDIR, "it is a folder";
  if (!S_ISREG(st.st_mode)) return *error = EINVAL, "it is not a regular file";
  // A second name of the same file: writing one would write the other (a
  // year's books, wherever they lie), and reading it reads whatever that
  // other file is now.
  if (st.st_nlink > 1 && !SecondNameIsAWholeWrites(path, st))
    return *error = EMLINK, "it has " + std::to_string(st.st_nlink) + " names (a hard link to another file)";
  if (st.st_size > kOperationRecordLimit) return *error = EFBIG, "it is larger than any record";
  return std::string();
}

Outcome FolderInTheWay(const std::string& path) {
  return Outcome::Failed("Could not write " + path + ": a folder stands under that name", EISDIR);
}

// The temporary copy synced beside `path`, then renamed over it.
Outcome ReplaceRecord(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = filecalls::MakeTemporary(temp);
  if (fd < 0) return Outcome::FailedCall("Could not write " + path);
  bool ok = filecalls::WriteAll(fd, bytes.data(), bytes.size(), temp) && filecalls::Sync(fd, temp);
  int error = ok ? 0 : errno;
  if (!filecalls::Close(fd, temp) && ok) ok = false, error = errno;
  // Renamed over the name, whatever lies there but a folder: a link there
  // is replaced as the name it is, and the file it named stays as it was.
  if (ok && !ReplaceFile(temp, path)) ok = false, error = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    if (error == EISDIR) return FolderInTheWay(path);
    errno = error;
    return Outcome::FailedCall("Could not write " + path);
  }
  return Outcome();
}

}  // namespace

RecordText ReadOperationRecord(const std::string& path) {
  RecordText r;
  std::string why;
  int error = ReadFileLooked(
      path, kOperationRecordLimit,
      [&path](const struct stat& st, int* refused) { return NotARecord(path, st, refused); },
      [&r](const unsigned char* bytes, std::size_t size) { r.text.append(reinterpret_cast<const char*>(bytes), size); },
      &why);
  if (why.empty()) {
    r.answer = RecordRead::kRead;
    return r;
  }
  // A name under a file is not there either.
  if (error == ENOENT || error == ENOTDIR) return RecordText{};
  if (error == ELOOP) why = "it is a symbolic link, which is never followed";
  // Grown since the look at its size.
  else if (error == EFBIG) why = "it is larger than any record";
  return Unreadable(path, error, why);
}

Outcome WriteOperationRecord(const std::string& path, const std::string& bytes) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return FolderInTheWay(path);
  return ReplaceRecord(path, bytes);
}

Outcome WriteOperationRecordInPlace(const std::string& path, const std::string& bytes) {
  struct stat st {};
  int fd = -1;
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return FolderInTheWay(path);
    if (S_ISREG(st.st_mode) && st.st_nlink == 1) {
      // The record itself: cut only once the open shows it is still that
      // file, never a link put there since.
      fd = filecalls::Open(path, O_WRONLY | O_NOFOLLOW);
      if (fd < 0) return Outcome::FailedCall("Could not write " + path);
      struct stat opened {};
      int error = 0;
      if (::fstat(fd, &opened) != 0) error = errno;
      else if (opened.st_ino != st.st_ino || opened.st_dev != st.st_dev || opened.st_nlink != 1) error = EAGAIN;
      else if (::ftruncate(fd, 0) != 0) error = errno;
      // Private to the user, as every file the program makes.
      else (void)::fchmod(fd, 0600);
      if (error) {
        ::close(fd);
        errno = error;
        return Outcome::FailedCall("Could not write " + path);
      }
    } else if (!filecalls::Unlink(path)) {
      // A link, or another file's second name: the name alone goes.
      return Outcome::FailedCall("Could not write " + path);
    }
  } else if (errno != ENOENT) {
    return Outcome::FailedCall("Could not look at " + path);
  }
  // Made afresh: never through a link, never into a file put there since.
  if (fd < 0) fd = filecalls::Open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd < 0) return Outcome::FailedCall("Could not write " + path);
  bool ok = filecalls::WriteAll(fd, bytes.data(), bytes.size(), path) && filecalls::Sync(fd, path);
  int error = ok ? 0 : errno;
  if (!filecalls::Close(fd, path) && ok) ok = false, error = errno;
  if (ok && !SyncFolderOf(path)) ok = false, error = errno;
  if (!ok) {
    errno = error;
    return Outcome::FailedCall("Could not write " + path);
  }
  return Outcome();
}

Outcome RemoveOperationRecord(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Outcome();
    return Outcome::FailedCall("Could not look at " + path);
  }
  if (S_ISDIR(st.st_mode))
    return Outcome::Failed("Could not remove " + path + ": a folder stands under that name, which is never removed "
                           "as a record",
                           EISDIR);
  if (!filecalls::UnlinkAtStop(path)) return Outcome::FailedCall("Could not remove " + path);
  if (!SyncFolderOf(path)) return Outcome::FailedCall("Could not write the folder of " + path + " to the disk");
  return Outcome();
}

namespace {

// The names left in place since they were last told, each with what it is.
std::vector<std::string>& LeftInPlace() {
  static std::vector<std::string> left;
  return left;
}

// Whether `path`, looked at as `st`, is itself the second name a whole
// write keeps of the file it replaces ("<name>.XXXXXX" beside "<name>",
// the same file): a stop before its rename leaves it so.
bool IsAWholeWritesSecondName(const std::string& path, const struct stat& st) {
  if (st.st_nlink != 2 || path.size() < 8 || path[path.size() - 7] != '.') return false;
  struct stat named {};
  return ::lstat(path.substr(0, path.size() - 7).c_str(), &named) == 0 && named.st_dev == st.st_dev &&
         named.st_ino == st.st_ino;
}

}  // namespace

std::string NotTheProgramsOwn(const std::string& path, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_nlink > 1 && !SecondNameIsAWholeWrites(path, st) && !IsAWholeWritesSecondName(path, st))
    return "a second name of another file (a hard link)";
  return std::string();
}

RemovalDone RemoveOwnFile(const std::string& path) {
  RemovalDone done;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return done;
    done.answer = Removal::kFailed;
    done.failure = Outcome::FailedCall("Could not look at " + path);
    return done;
  }
  if (const std::string what = NotTheProgramsOwn(path, st); !what.empty()) {
    // Told once, however often an operation stopped and run again meets it.
    const std::string named = path + " (" + what + ")";
    std::vector<std::string>& left = LeftInPlace();
    bool known = false;
    for (const std::string& n : left) known = known || n == named;
    if (!known) left.push_back(named);
    done.answer = Removal::kLeftInPlace;
    return done;
  }
  if (!filecalls::UnlinkAtStop(path)) {
    if (errno == ENOENT) return done;
    done.answer = Removal::kFailed;
    done.failure = Outcome::FailedCall("Could not remove " + path);
    return done;
  }
  done.answer = Removal::kRemoved;
  return done;
}

std::string YearNamesLeftInPlace(const char* who) {
  std::vector<std::string> left;
  left.swap(LeftInPlace());
  if (left.empty()) return std::string();
  // An operation's removals are all in a year's folder; the start's tidy
  // also looks in the program folder.
  const bool operation = who == nullptr;
  const char* it = left.size() == 1 ? "it" : "them";
  std::string text = left.size() == 1 ? "This was" : "These were";
  text += operation ? " found in a fiscal year's folder under a name" : " found under a name";
  text +=
      " the program uses for a file of its own, and left in place (the program never removes what it did not "
      "make):";
  for (const std::string& n : left) text += "\n" + n;
  text += "\n" + std::string(operation ? "The operation" : who) + " went on without " + it + ". Move " + it +
          (operation          ? " out of the year's folder"
           : left.size() == 1 ? " out of its folder"
                              : " out of their folders") +
          ": until then the program cannot keep its own file under that name there.";
  return text;
}

Outcome RenameOperationRecord(const std::string& from, const std::string& to) {
  if (!filecalls::RenameNoReplaceAtStop(from, to)) {
    if (errno == EEXIST)
      return Outcome::Failed("Could not move " + from + " to " + to + ": that name is taken", EEXIST);
    return Outcome::FailedCall("Could not move " + from + " to " + to);
  }
  if (!SyncFolderOf(to)) return Outcome::FailedCall("Could not write the folder of " + to + " to the disk");
  return Outcome();
}
