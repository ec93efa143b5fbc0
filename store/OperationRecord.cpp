#include "store/OperationRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "common/FileCalls.h"
#include "common/FileUtil.h"

namespace {

RecordText Unreadable(const std::string& path, int error, const std::string& why) {
  RecordText r;
  r.answer = RecordRead::kUnreadable;
  r.error = error;
  r.reason = why;
  r.why = path + " cannot be read: " + why;
  return r;
}


// Whether a folder that did not open holds nothing, for certain: it is not
// there, or it is a file (a name below a file is not there either). A link
// in its path, or a look that failed, may hold anything.
bool HoldsNothing(const OwnedFolder& folder) {
  const Look& opened = folder.Opened();
  return opened.NotThere() || (opened.answer == LookAnswer::kNotItsKind && opened.where.empty() &&
                               std::strcmp(opened.what, "a link") != 0);
}

// Why a change asked of a folder that is not open fails: its open's words.
Outcome FolderNotOpen(const OwnedFolder& folder, const std::string& doing) {
  const Look& opened = folder.Opened();
  const std::string path = folder.Path();
  if (opened.NotThere()) return Outcome::Failed(doing + ": the folder " + path + " is not there", ENOENT);
  return Outcome::Failed(doing + ": " + LookText(path, opened) + "; " + LookMend(opened),
                         opened.answer == LookAnswer::kCannotLook ? opened.error : ELOOP);
}

}  // namespace

bool SecondNameIsAWholeWrites(const OwnedFolder& folder, const std::string& name, const struct stat& st) {
  if (st.st_nlink != 2) return false;
  const std::string head = name + ".";
  std::vector<OwnedFolder::Entry> entries;
  if (folder.List(&entries).answer != LookAnswer::kFolder) return false;
  for (const OwnedFolder::Entry& e : entries) {
    if (e.name.size() != head.size() + 6 || e.name.compare(0, head.size(), head) != 0) continue;
    struct stat other {};
    (void)folder.LookAt(e.name, LookFor::kFile, &other);
    if (other.st_dev == st.st_dev && other.st_ino == st.st_ino && other.st_nlink != 0) return true;
  }
  return false;
}

bool SecondNameIsAWholeWrites(const std::string& path, const struct stat& st) {
  if (st.st_nlink != 2) return false;
  return SecondNameIsAWholeWrites(OwnedFolder::Open(FolderHolding(path)), NameIn(path), st);
}

namespace {

// Why the file `name` of `folder`, open and looked at as `st`, is not one a
// record is read from; empty when it is one. `error` gets what stands in
// the way.
std::string NotARecord(const OwnedFolder& folder, const std::string& name, const struct stat& st, int* error) {
  if (S_ISDIR(st.st_mode)) return *error = EISDIR, "it is a folder";
  if (!S_ISREG(st.st_mode)) return *error = EINVAL, "it is not a regular file";
  // A second name of the same file: writing one would write the other (a
  // year's books, wherever they lie), and reading it reads whatever that
  // other file is now.
  if (st.st_nlink > 1 && !SecondNameIsAWholeWrites(folder, name, st))
    return *error = EMLINK, "it has " + std::to_string(st.st_nlink) + " names (a hard link to another file)";
  if (st.st_size > kOperationRecordLimit) return *error = EFBIG, "it is larger than any record";
  return std::string();
}

Outcome FolderInTheWay(const std::string& path) {
  return Outcome::Failed("Could not write " + path + ": a folder stands under that name", EISDIR);
}

// The temporary copy synced beside `name`, then put in its place.
Outcome ReplaceRecord(const OwnedFolder& folder, const std::string& name, const std::string& bytes) {
  const std::string path = folder.PathOf(name);
  std::string temp;
  const int fd = folder.MakeTemporary(name, &temp);
  if (fd < 0) return Outcome::FailedCall("Could not write " + path);
  bool ok = filecalls::WriteAll(fd, bytes.data(), bytes.size(), folder.PathOf(temp)) &&
            filecalls::Sync(fd, folder.PathOf(temp));
  int error = ok ? 0 : errno;
  if (!filecalls::Close(fd, folder.PathOf(temp)) && ok) ok = false, error = errno;
  // Renamed over the name, whatever lies there but a folder: a link there
  // is replaced as the name it is, and the file it named stays as it was.
  if (ok && !folder.Replace(temp, name)) ok = false, error = errno;
  if (!ok) {
    (void)folder.RemovePlain(temp);
    if (error == EISDIR) return FolderInTheWay(path);
    errno = error;
    return Outcome::FailedCall("Could not write " + path);
  }
  return Outcome();
}

}  // namespace

RecordText ReadOperationRecord(const OwnedFolder& folder, const std::string& name) {
  const std::string path = folder.PathOf(name);
  if (!folder.IsOpen()) {
    const Look& opened = folder.Opened();
    if (HoldsNothing(folder)) return RecordText{};
    return Unreadable(path, opened.answer == LookAnswer::kCannotLook ? opened.error : ELOOP,
                      LookText(folder.Path(), opened));
  }
  RecordText r;
  std::string why;
  int error = folder.ReadFile(
      name, kOperationRecordLimit,
      [&folder, &name](const struct stat& st, int* refused) { return NotARecord(folder, name, st, refused); },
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

RecordText ReadOperationRecord(const std::string& path) {
  return ReadOperationRecord(OwnedFolder::Open(FolderHolding(path)), NameIn(path));
}

Outcome WriteOperationRecord(const OwnedFolder& folder, const std::string& name, const std::string& bytes) {
  if (!folder.IsOpen()) return FolderNotOpen(folder, "Could not write " + folder.PathOf(name));
  const Look there = folder.LookAt(name, LookFor::kFile);
  if (there.answer == LookAnswer::kNotItsKind && std::strcmp(there.what, "a folder where a file belongs") == 0)
    return FolderInTheWay(folder.PathOf(name));
  return ReplaceRecord(folder, name, bytes);
}

Outcome WriteOperationRecord(const std::string& path, const std::string& bytes) {
  return WriteOperationRecord(OwnedFolder::Open(FolderHolding(path)), NameIn(path), bytes);
}

Outcome WriteOperationRecordInPlace(const OwnedFolder& folder, const std::string& name, const std::string& bytes) {
  const std::string path = folder.PathOf(name);
  if (!folder.IsOpen()) return FolderNotOpen(folder, "Could not write " + path);
  struct stat st {};
  int fd = -1;
  const Look there = folder.LookAt(name, LookFor::kFile, &st);
  if (there.answer == LookAnswer::kCannotLook) {
    errno = there.error;
    return Outcome::FailedCall("Could not look at " + path);
  }
  if (!there.NotThere()) {
    if (S_ISDIR(st.st_mode)) return FolderInTheWay(path);
    if (S_ISREG(st.st_mode) && st.st_nlink == 1) {
      // The record itself: cut only once the open shows it is still that
      // file, never a link put there since.
      fd = folder.OpenFile(name, O_WRONLY | O_NOFOLLOW);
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
    } else if (!folder.Remove(name)) {
      // A link, or another file's second name: the name alone goes.
      return Outcome::FailedCall("Could not write " + path);
    }
  }
  // Made afresh: never through a link, never into a file put there since.
  if (fd < 0) fd = folder.OpenFile(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd < 0) return Outcome::FailedCall("Could not write " + path);
  bool ok = filecalls::WriteAll(fd, bytes.data(), bytes.size(), path) && filecalls::Sync(fd, path);
  int error = ok ? 0 : errno;
  if (!filecalls::Close(fd, path) && ok) ok = false, error = errno;
  if (ok && !folder.Sync()) ok = false, error = errno;
  if (!ok) {
    errno = error;
    return Outcome::FailedCall("Could not write " + path);
  }
  return Outcome();
}

Outcome WriteOperationRecordInPlace(const std::string& path, const std::string& bytes) {
  return WriteOperationRecordInPlace(OwnedFolder::Open(FolderHolding(path)), NameIn(path), bytes);
}

Outcome RemoveOperationRecord(const OwnedFolder& folder, const std::string& name) {
  const std::string path = folder.PathOf(name);
  if (!folder.IsOpen()) {
    // A folder not there holds no record.
    if (HoldsNothing(folder)) return Outcome();
    return FolderNotOpen(folder, "Could not remove " + path);
  }
  // No look decides it: the removal itself says what stood there (a
  // folder fails it, as the name of one is never removed as a record).
  bool removed = false;
  if (!folder.Remove(name, &removed)) {
    if (errno == EISDIR)
      return Outcome::Failed("Could not remove " + path + ": a folder stands under that name, which is never "
                             "removed as a record",
                             EISDIR);
    return Outcome::FailedCall("Could not remove " + path);
  }
  if (removed && !folder.Sync()) return Outcome::FailedCall("Could not write the folder of " + path + " to the disk");
  return Outcome();
}

Outcome RemoveOperationRecord(const std::string& path) {
  return RemoveOperationRecord(OwnedFolder::Open(FolderHolding(path)), NameIn(path));
}

namespace {

// The names left in place since they were last told, each with what it is.
std::vector<std::string>& LeftInPlace() {
  static std::vector<std::string> left;
  return left;
}

// Whether `name`, looked at as `st`, is itself the second name a whole
// write keeps of the file it replaces ("<name>.XXXXXX" beside "<name>",
// the same file): a stop before its rename leaves it so.
bool IsAWholeWritesSecondName(const OwnedFolder& folder, const std::string& name, const struct stat& st) {
  if (st.st_nlink != 2 || name.size() < 8 || name[name.size() - 7] != '.') return false;
  struct stat named {};
  const Look look = folder.LookAt(name.substr(0, name.size() - 7), LookFor::kFile, &named);
  return !look.NotThere() && look.answer != LookAnswer::kCannotLook && named.st_dev == st.st_dev &&
         named.st_ino == st.st_ino;
}

}  // namespace

Look LookAtOwnFile(const OwnedFolder& folder, const std::string& name) {
  struct stat st {};
  Look look = folder.LookAt(name, LookFor::kFile, &st);
  if (look.Known() || look.answer == LookAnswer::kCannotLook) return look;
  if (!folder.IsOpen()) return look;
  // A whole write's second name, or the file it keeps one of, is the
  // program's own.
  if (S_ISREG(st.st_mode) &&
      (SecondNameIsAWholeWrites(folder, name, st) || IsAWholeWritesSecondName(folder, name, st))) {
    Look own;
    own.answer = LookAnswer::kFile;
    own.size = static_cast<long long>(st.st_size);
    return own;
  }
  // Each kind told as what it is (a pipe is no folder).
  look.what = S_ISDIR(st.st_mode)   ? "a folder"
              : S_ISLNK(st.st_mode) ? "a symbolic link"
              : !S_ISREG(st.st_mode) ? look.what
                                     : "a second name of another file (a hard link)";
  return look;
}

RemovalDone RemoveOwnFile(const OwnedFolder& folder, const std::string& name) {
  RemovalDone done;
  const std::string path = folder.PathOf(name);
  if (!folder.IsOpen() && HoldsNothing(folder)) return done;
  const Look look = LookAtOwnFile(folder, name);
  if (look.NotThere()) return done;
  if (look.answer == LookAnswer::kCannotLook || !folder.IsOpen()) {
    done.answer = Removal::kFailed;
    done.failure = folder.IsOpen() ? (errno = look.error, Outcome::FailedCall("Could not look at " + path))
                                   : FolderNotOpen(folder, "Could not look at " + path);
    return done;
  }
  if (look.answer == LookAnswer::kNotItsKind) {
    NoteLeftInPlace(path + " (" + look.what + ")");
    done.answer = Removal::kLeftInPlace;
    return done;
  }
  if (!folder.Remove(name)) {
    if (errno == ENOENT) return done;
    done.answer = Removal::kFailed;
    done.failure = Outcome::FailedCall("Could not remove " + path);
    return done;
  }
  done.answer = Removal::kRemoved;
  return done;
}

void NoteLeftInPlace(const std::string& named) {
  // Told once, however often an operation stopped and run again meets it.
  std::vector<std::string>& left = LeftInPlace();
  for (const std::string& n : left)
    if (n == named) return;
  left.push_back(named);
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

Outcome RenameOperationRecord(const OwnedFolder& folder, const std::string& from, const std::string& to) {
  if (!folder.IsOpen()) return FolderNotOpen(folder, "Could not move " + folder.PathOf(from) + " to " + folder.PathOf(to));
  if (!folder.Rename(from, to, false)) {
    if (errno == EEXIST)
      return Outcome::Failed("Could not move " + folder.PathOf(from) + " to " + folder.PathOf(to) +
                                 ": that name is taken",
                             EEXIST);
    return Outcome::FailedCall("Could not move " + folder.PathOf(from) + " to " + folder.PathOf(to));
  }
  if (!folder.Sync())
    return Outcome::FailedCall("Could not write the folder of " + folder.PathOf(to) + " to the disk");
  return Outcome();
}

Outcome RenameOperationRecord(const std::string& from, const std::string& to) {
  // A record moves within its folder.
  return RenameOperationRecord(OwnedFolder::Open(FolderHolding(to)), NameIn(from), NameIn(to));
}
