#include "common/OwnedFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "common/DiskGone.h"
#include "common/FileCalls.h"
#include "common/PathText.h"
#include "common/RegularFile.h"
#include "common/StopPoint.h"
#include "platform/base/DiskName.h"
#include "platform/base/RegularOpen.h"
#include "platform/base/SingleName.h"

namespace {

LookFailureHook& Hook() {
  static LookFailureHook hook;
  return hook;
}

// The hook's answer for a look at `path` (0: the look is made).
int Refused(const std::string& path) { return Hook() ? Hook()(path) : 0; }

Look Failed(const char* call, int error, std::string where = std::string()) {
  Look look;
  if (error == ENOENT) return look;
  look.answer = LookAnswer::kCannotLook;
  look.call = call;
  look.error = error;
  look.where = std::move(where);
  return look;
}

Look NotItsKind(const char* what, std::string where = std::string()) {
  Look look;
  look.answer = LookAnswer::kNotItsKind;
  look.what = what;
  look.where = std::move(where);
  return look;
}

// What a name that is neither a folder nor a regular file is, as it is
// told: each kind by its own word, never taken for another.
const char* NeitherKind(const struct stat& st) {
  if (S_ISFIFO(st.st_mode)) return "a pipe (FIFO)";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  return "neither a folder nor a file";
}

// What lies under a name, looked at as `st`, held to what belongs there.
Look Classified(const struct stat& st, LookFor expected) {
  if (S_ISLNK(st.st_mode)) return NotItsKind("a link");
  Look look;
  if (expected == LookFor::kFolder) {
    if (S_ISDIR(st.st_mode)) {
      look.answer = LookAnswer::kFolder;
      return look;
    }
    return NotItsKind(S_ISREG(st.st_mode) ? "a file where a folder belongs" : NeitherKind(st));
  }
  if (S_ISDIR(st.st_mode)) return NotItsKind("a folder where a file belongs");
  if (!S_ISREG(st.st_mode)) return NotItsKind(NeitherKind(st));
  if (st.st_nlink > 1) return NotItsKind("a file with a second name");
  look.answer = LookAnswer::kFile;
  look.size = static_cast<long long>(st.st_size);
  return look;
}

// Whether the folder open as `dir` (any descriptor of it) lists `name`:
// the second witness of a look that answered "not there". A look can be
// wrong (a disk that fails, a name that went and came back); the listing
// of the names is another read. Not listed, or a folder that cannot be
// listed, leaves the look's answer as it is.
bool Listed(int dir, const std::string& name) {
  const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
  if (listing == nullptr) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  bool found = false;
  const std::string disk = DiskBytesOf(name);
  while (const dirent* e = ::readdir(listing))
    if (disk == e->d_name) {
      found = true;
      break;
    }
  ::closedir(listing);
  return found;
}

// A look that said "not there" of a name its folder lists: it did not
// answer, and nothing may be done on it.
Look NotThereButListed(const char* call) {
  Look look;
  look.answer = LookAnswer::kCannotLook;
  look.call = call;
  look.error = ENOENT;
  return look;
}

// Why the open of the part `name` of a path, in the open folder `dir` (at
// `above`), failed with `error`: looked at as the name it is.
Look WhyNotOpened(int dir, const std::string& above, const std::string& name, const std::string& shown, int error,
                  bool last) {
  struct stat st {};
  if (error == ENOENT) return Look{};
  std::string disk;
  if (!DiskNameOf(name, &disk) || ::fstatat(dir, disk.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    const int looked = errno;
    // A folder above that cannot be searched blocks every name below it.
    if (looked == EACCES || looked == EPERM) return Failed("open", looked, above);
    return Failed("open", looked == ENOENT ? error : looked, looked == ENOENT ? std::string() : above);
  }
  if (S_ISLNK(st.st_mode)) return NotItsKind("a link", last ? std::string() : shown);
  if (!S_ISDIR(st.st_mode)) return last ? Classified(st, LookFor::kFolder) : Look{};
  // There, a folder, and yet not opened: it cannot be read (its own
  // permissions), or the disk failed.
  return Failed("open", error, last ? std::string() : shown);
}

// The part `name` of a path walked from the open folder `dir`: the folder
// of that name in it, or, for "..", the folder above it, which is no name
// in it (and which the calls in a folder refuse): the walk goes up the way
// the system goes, through no link.
int UpOrDown(int dir, const std::string& name, int flags) {
  if (name != "..") return OpenAt(dir, name.c_str(), flags);
  int fd;
  do fd = ::openat(dir, "..", flags | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

void SetLookFailureHook(LookFailureHook hook) { Hook() = std::move(hook); }

OwnedFolder::OwnedFolder(std::string path, int fd, Look opened)
    : path_(std::move(path)), fd_(fd), opened_(std::move(opened)) {}

OwnedFolder::~OwnedFolder() {
  if (fd_ >= 0) ::close(fd_);
}

OwnedFolder::OwnedFolder(OwnedFolder&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), opened_(std::move(other.opened_)) {}

OwnedFolder& OwnedFolder::operator=(OwnedFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    opened_ = std::move(other.opened_);
  }
  return *this;
}

OwnedFolder OwnedFolder::Open(const std::string& pathText) {
  const std::string path = NormalizeFolderPath(pathText);
  const bool absolute = path[0] == '/';
  int dir = OpenAt(AT_FDCWD, absolute ? "/" : ".", O_PATH | O_DIRECTORY);
  if (dir < 0) return OwnedFolder(path, -1, Failed("open", errno, absolute ? "/" : "."));
  std::string reached = absolute ? "/" : "";
  std::vector<std::string> parts;
  for (std::string::size_type at = 0; at <= path.size();) {
    std::string::size_type slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(at, slash - at);
    if (!part.empty() && part != ".") parts.push_back(part);
    at = slash + 1;
  }
  // The folder itself is read (listed); the folders above are only passed
  // through.
  if (parts.empty()) {
    ::close(dir);
    const int fd = OpenAt(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return OwnedFolder(path, -1, Failed("open", errno));
    Look opened;
    opened.answer = LookAnswer::kFolder;
    return OwnedFolder(path, fd, opened);
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    const std::string above = reached.empty() ? "." : reached;
    const std::string shown = reached.empty() ? parts[i] : JoinPath(reached, parts[i]);
    int fd = -1;
    int error = Refused(shown);
    if (error == 0) {
      fd = UpOrDown(dir, parts[i], (last ? O_RDONLY : O_PATH) | O_DIRECTORY | O_NOFOLLOW);
      if (fd < 0) error = errno;
    }
    if (fd < 0) {
      // A failure the seam made is the look's answer as it stands; a name
      // said not there that its folder lists is no answer.
      const Look why = error == ENOENT && Listed(dir, parts[i]) ? NotThereButListed("open")
                       : Refused(shown) != 0                   ? Failed("open", error)
                                                               : WhyNotOpened(dir, above, parts[i], shown, error, last);
      ::close(dir);
      return OwnedFolder(path, -1, why);
    }
    ::close(dir);
    dir = fd;
    reached = shown;
  }
  Look opened;
  opened.answer = LookAnswer::kFolder;
  return OwnedFolder(path, dir, opened);
}

OwnedFolder OwnedFolder::OpenPicked(const std::string& pathText) {
  const std::string path = NormalizeFolderPath(pathText);
  if (const int error = Refused(path); error != 0) return OwnedFolder(path, -1, Failed("open", error));
  const int fd = OpenAt(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    Look opened;
    opened.answer = LookAnswer::kFolder;
    return OwnedFolder(path, fd, opened);
  }
  const int error = errno;
  // Followed, a link that leads nowhere names nothing.
  if (error == ENOENT) return OwnedFolder(path, -1, Look{});
  struct stat st {};
  std::string disk;
  if (error == ENOTDIR && DiskNameOf(path, &disk) && ::fstatat(AT_FDCWD, disk.c_str(), &st, 0) == 0)
    return OwnedFolder(path, -1, Classified(st, LookFor::kFolder));
  return OwnedFolder(path, -1, Failed("open", error));
}

std::string OwnedFolder::PathOf(const std::string& name) const { return JoinPath(path_, name); }

Look OwnedFolder::LookAt(const std::string& name, LookFor expected) const {
  struct stat st {};
  return LookAt(name, expected, &st);
}

Look OwnedFolder::LookAt(const std::string& name, LookFor expected, struct stat* st) const {
  *st = {};
  if (NotSingleNames({name})) return Failed("fstatat", errno);
  if (fd_ < 0) return opened_;
  const std::string shown = PathOf(name);
  int error = Refused(shown);
  std::string disk;
  if (error == 0 && (!DiskNameOf(name, &disk) || ::fstatat(fd_, disk.c_str(), st, AT_SYMLINK_NOFOLLOW) != 0))
    error = errno;
  if (error == 0) return Classified(*st, expected);
  if (error == ENOTDIR) return Look{};
  // "Not there" of a name the folder lists is no answer.
  if (error == ENOENT && Listed(fd_, name)) return NotThereButListed("fstatat");
  return Failed("fstatat", error);
}

Look OwnedFolder::List(std::vector<Entry>* entries) const {
  entries->clear();
  if (fd_ < 0) return opened_;
  if (const int error = Refused(path_ + "/"); error != 0) return Failed("opendir", error == ENOENT ? EIO : error);
  const int listed = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
  if (dir == nullptr) {
    const int error = errno;
    if (listed >= 0) ::close(listed);
    return Failed("opendir", error == ENOENT ? EIO : error);
  }
  // The copy shares the position of any earlier read of the folder.
  ::rewinddir(dir);
  errno = 0;
  while (const dirent* e = ::readdir(dir)) {
    // Its text: a name the program cannot show is carried whole, and
    // refused by every call it is given to.
    const std::string name = PathTextOf(e->d_name);
    if (name == "." || name == "..") continue;
    EntryKind kind = EntryKind::kOther;
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN) {
      struct stat st {};
      if (::fstatat(fd_, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
    }
    if (type == DT_DIR) kind = EntryKind::kFolder;
    else if (type == DT_REG) kind = EntryKind::kFile;
    else if (type == DT_LNK) kind = EntryKind::kLink;
    entries->push_back({name, kind});
    errno = 0;
  }
  const int error = errno;
  ::closedir(dir);
  if (error != 0) {
    entries->clear();
    return Failed("readdir", error == ENOENT ? EIO : error);
  }
  return opened_;
}

OwnedFolder OwnedFolder::Sub(const std::string& name) const {
  const std::string shown = PathOf(name);
  if (NotSingleNames({name})) return OwnedFolder(shown, -1, Failed("open", errno));
  if (fd_ < 0) return OwnedFolder(shown, -1, opened_);
  // As every open of a folder: a name said not there that the folder lists
  // is no answer.
  if (const int error = Refused(shown); error != 0)
    return OwnedFolder(shown, -1,
                       error == ENOENT && Listed(fd_, name) ? NotThereButListed("open") : Failed("open", error));
  const int fd = OpenAt(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT && Listed(fd_, name)) return OwnedFolder(shown, -1, NotThereButListed("open"));
    return OwnedFolder(shown, -1, WhyNotOpened(fd_, path_, name, shown, error, true));
  }
  Look opened;
  opened.answer = LookAnswer::kFolder;
  return OwnedFolder(shown, fd, opened);
}

bool Look::Link() const {
  return answer == LookAnswer::kNotItsKind && (!where.empty() || std::strcmp(what, "a link") == 0);
}

int NotOpenError(const Look& opened) {
  return opened.answer == LookAnswer::kCannotLook ? opened.error : opened.NotThere() ? ENOENT : ELOOP;
}

namespace {

// A change asked of a folder that is not open fails as its open did.
bool NotOpen(const Look& opened) {
  errno = NotOpenError(opened);
  return false;
}

// Whether a call with `names` may be made in the folder open as `fd`
// (`opened` its open's answer): false, errno set, for a name that is no
// single name in it, or a folder not open (failed as its open was).
bool MayAsk(int fd, const Look& opened, std::initializer_list<std::string_view> names) {
  if (NotSingleNames(names)) return false;
  return fd >= 0 || NotOpen(opened);
}

}  // namespace

int OwnedFolder::OpenToRead(const std::string& name, std::string* why, struct stat* st) const {
  if (!MayAsk(fd_, opened_, {name})) {
    if (why) *why = std::strerror(errno);
    return -1;
  }
  // Looked at before it is opened: a device or a FIFO is never opened.
  return OpenRegularToRead(fd_, name, false, nullptr, why, st);
}

int OwnedFolder::OpenFile(const std::string& name, int flags, mode_t mode) const {
  if (!MayAsk(fd_, opened_, {name})) return -1;
  return filecalls::OpenIn(fd_, name, PathOf(name), flags, mode);
}

bool OwnedFolder::Remove(const std::string& name, bool* removed) const {
  if (removed) *removed = false;
  if (!MayAsk(fd_, opened_, {name})) return false;
  errno = 0;
  if (!filecalls::UnlinkInAtStop(fd_, name, PathOf(name))) {
    // unlink(2) of a folder says EISDIR on Linux, EPERM elsewhere.
    if (errno == EPERM) {
      struct stat st {};
      if (::fstatat(fd_, DiskBytesOf(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
        errno = EISDIR;
    }
    return false;
  }
  if (removed) *removed = errno != ENOENT;
  return true;
}

bool OwnedFolder::RemoveFolder(const std::string& name) const {
  if (!MayAsk(fd_, opened_, {name})) return false;
  return filecalls::UnlinkInAtStop(fd_, name, PathOf(name), true);
}

bool OwnedFolder::Rename(const std::string& from, const std::string& to, bool replace) const {
  return MoveTo(from, *this, to, replace);
}

bool OwnedFolder::MoveTo(const std::string& name, const OwnedFolder& to, const std::string& toName,
                         bool replace) const {
  if (!MayAsk(fd_, opened_, {name, toName})) return false;
  if (to.fd_ < 0) return NotOpen(to.opened_);
  return filecalls::RenameAtStop(fd_, name, to.fd_, toName, to.PathOf(toName), replace);
}

bool OwnedFolder::RemovePlain(const std::string& name) const {
  std::string disk;
  if (!MayAsk(fd_, opened_, {name}) || !DiskNameOf(name, &disk)) return false;
  return ::unlinkat(fd_, disk.c_str(), 0) == 0 || errno == ENOENT;
}

bool OwnedFolder::RenamePlain(const std::string& from, const std::string& to) const {
  std::string fromDisk, toDisk;
  if (!MayAsk(fd_, opened_, {from, to}) || !DiskNameOf(from, &fromDisk) || !DiskNameOf(to, &toDisk)) return false;
  return ::renameat(fd_, fromDisk.c_str(), fd_, toDisk.c_str()) == 0;
}

bool OwnedFolder::MakeFolder(const std::string& name) const {
  if (!MayAsk(fd_, opened_, {name})) return false;
  const std::string shown = PathOf(name);
  StopPoint(shown.c_str());
  return filecalls::MakeFolderIn(fd_, name, shown);
}

bool OwnedFolder::Sync() const {
  if (fd_ < 0) return NotOpen(opened_);
  return filecalls::Sync(fd_, path_);
}

int OwnedFolder::ReadFile(const std::string& name, long long limit,
                          const std::function<std::string(const struct stat& st, int* error)>& refuse,
                          const std::function<void(const unsigned char* bytes, std::size_t size)>& take,
                          std::string* why) const {
  why->clear();
  if (!MayAsk(fd_, opened_, {name})) {
    const int error = errno;
    *why = std::strerror(error);
    return error;
  }
  return ReadFileLookedAt(fd_, name, limit, refuse, take, why);
}

int OwnedFolder::MakeTemporary(const std::string& name, std::string* made) const {
  if (!MayAsk(fd_, opened_, {name})) return -1;
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static unsigned long long seed = static_cast<unsigned long long>(::getpid()) * 2654435761ull;
  for (int attempt = 0; attempt < 100; ++attempt) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    seed = seed * 6364136223846793005ull + static_cast<unsigned long long>(now.tv_nsec) + 1442695040888963407ull;
    std::string candidate = name + ".";
    unsigned long long bits = seed;
    for (int i = 0; i < 6; ++i, bits /= 62) candidate += kLetters[bits % 62];
    const int fd = filecalls::OpenIn(fd_, candidate, PathOf(candidate), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
      (void)::fchmod(fd, 0600);
      *made = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

bool OwnedFolder::Replace(const std::string& copy, const std::string& name) const {
  if (!MayAsk(fd_, opened_, {copy, name})) return false;
  // What stands under the name, looked at as any look is: a look that does
  // not answer is never taken for "no old file" (the rename would replace
  // whatever is there with nothing kept of it), and a folder is never
  // replaced.
  struct stat st {};
  const Look old = LookAt(name, LookFor::kFile, &st);
  if (old.answer == LookAnswer::kCannotLook) {
    errno = old.error;
    return false;
  }
  const bool hadOld = !old.NotThere();
  if (hadOld && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  // The old file's second name, kept until the new one stands whole: the
  // copy's, its last letter changed until the name is free. A file system
  // without links (a memory stick's) keeps none: a failed flush there
  // leaves the new file in place of the old one.
  std::string kept;
  if (hadOld) {
    static const char kLetters[] = "KLMNPQRSTVWXYZ";
    for (const char* c = kLetters; *c && kept.empty(); ++c) {
      std::string second = copy;
      second.back() = *c;
      if (second == copy) continue;
      if (filecalls::LinkIn(fd_, name, fd_, second, PathOf(second))) kept = second;
      else if (errno != EEXIST) break;
    }
  }
  if (!filecalls::RenameIn(fd_, copy, fd_, name, PathOf(name))) {
    const int error = errno;
    if (!kept.empty()) ::unlinkat(fd_, DiskBytesOf(kept).c_str(), 0);
    errno = error;
    return false;
  }
  if (!Sync()) {
    // Not known to last, and told as a failure: the name goes back to
    // what it held. Nothing is removed: the new file goes back under the
    // copy's name (the caller decides what becomes of it) and the old one,
    // by its second name, under its own; with no old file there the name
    // holds nothing again, as before. Only an old file without a second
    // name (a file system that keeps none) cannot be put back: the new
    // file then stays in place, whole, rather than leave nothing.
    const int error = errno;
    // The names the rename above took, named to the system as it named them.
    const std::string nameDisk = DiskBytesOf(name), copyDisk = DiskBytesOf(copy), keptDisk = DiskBytesOf(kept);
    if (!hadOld) {
      (void)::renameat(fd_, nameDisk.c_str(), fd_, copyDisk.c_str());
    } else if (!kept.empty() && ::renameat(fd_, nameDisk.c_str(), fd_, copyDisk.c_str()) == 0 &&
               ::renameat(fd_, keptDisk.c_str(), fd_, nameDisk.c_str()) != 0) {
      (void)::renameat(fd_, copyDisk.c_str(), fd_, nameDisk.c_str());
    }
    errno = error;
    return false;
  }
  // A second name left by a stop is tidied at the next start.
  if (!kept.empty()) ::unlinkat(fd_, DiskBytesOf(kept).c_str(), 0);
  return true;
}

bool OwnedFolder::WriteWhole(const std::string& name, const void* data, std::size_t size, bool* made,
                             const std::function<bool()>& beforeReplace) const {
  if (made) *made = false;
  std::string temp;
  const int fd = MakeTemporary(name, &temp);
  if (fd < 0) return false;
  if (made) *made = true;
  bool ok = filecalls::WriteAll(fd, data, size, PathOf(temp)) && filecalls::Sync(fd, PathOf(temp));
  int error = ok ? 0 : errno;
  if (!filecalls::Close(fd, PathOf(temp)) && ok) ok = false, error = errno;
  if (ok && beforeReplace && !beforeReplace()) ok = false, error = ESTALE;
  if (ok && !Replace(temp, name)) ok = false, error = errno;
  if (!ok) {
    // The copy goes; an old file put back, or a new one left in place by a
    // failed flush, stays under the name.
    (void)RemovePlain(temp);
    errno = error;
  }
  return ok;
}

FolderLead OwnedFolder::Leads(const std::string& path) const {
  FolderLead lead;
  const auto failed = [&](const char* call, int error) {
    lead.answer = LeadAnswer::kCannotLook;
    lead.look = Failed(call, error);
    return lead;
  };
  if (fd_ < 0) {
    lead.look = opened_;
    lead.answer = opened_.answer == LookAnswer::kCannotLook ? LeadAnswer::kCannotLook : LeadAnswer::kMoved;
    return lead;
  }
  struct stat held {}, now {};
  if (::fstat(fd_, &held) != 0) return failed("fstat", errno);
  const OwnedFolder again = Open(path);
  lead.look = again.Opened();
  if (!again.IsOpen()) {
    // Not there, or a link on its way: moved; a look that failed tells
    // nothing of where the folder is.
    lead.answer = lead.look.answer == LookAnswer::kCannotLook ? LeadAnswer::kCannotLook : LeadAnswer::kMoved;
    return lead;
  }
  if (::fstat(again.fd_, &now) != 0) return failed("fstat", errno);
  lead.answer = held.st_dev == now.st_dev && held.st_ino == now.st_ino ? LeadAnswer::kHeld : LeadAnswer::kMoved;
  return lead;
}

OwnedFolder OwnedFolder::OpenWhole(const std::string& pathText) {
  const std::string path = NormalizeFolderPath(pathText);
  if (!Hook() && path[0] == '/') {
    // One open of the whole path; the folder it reached is the one named
    // only when the system finds it under that very path (no link on the
    // way, which O_NOFOLLOW guards for the last part alone, nor "..").
    const int fd = OpenAt(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd >= 0) {
      if (PathOfDescriptor(fd) == path) {
        Look opened;
        opened.answer = LookAnswer::kFolder;
        return OwnedFolder(path, fd, opened);
      }
      ::close(fd);
    }
  }
  return Open(path);
}

OwnedFolder OwnedFolder::Again() const {
  if (fd_ < 0) return OwnedFolder(path_, -1, opened_);
  const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return OwnedFolder(path_, -1, Failed("fcntl", errno));
  return OwnedFolder(path_, fd, opened_);
}

OwnedFolder OwnedFolder::AgainAs(const std::string& path) const {
  OwnedFolder again = Again();
  again.path_ = path;
  return again;
}

int OwnedFolder::CannotChange() const {
  if (fd_ < 0) return NotOpen(opened_) ? 0 : errno;
  if (const int error = Refused(path_ + "/"); error != 0) return error;
  return ::faccessat(fd_, ".", W_OK | X_OK, 0) == 0 ? 0 : errno;
}

OwnedFolder MakeFolders(const std::string& pathText, bool picked) {
  const std::string path = NormalizeFolderPath(pathText);
  std::vector<std::string> missing;  // innermost first
  std::string at = path;
  OwnedFolder reached;
  int ups = 0;
  for (;;) {
    reached = picked ? OwnedFolder::OpenPicked(at) : OwnedFolder::Open(at);
    if (reached.IsOpen() || !reached.Opened().NotThere()) break;
    if (NameIn(at).empty() || at == "/" || at == ".") break;
    NoteMissingFolder(at, &ups, &missing);
    at = FolderHolding(at);
  }
  if (!reached.IsOpen()) return OwnedFolder(path, -1, reached.Opened());
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if ((!reached.MakeFolder(*it) && errno != EEXIST) || !reached.Sync()) {
      const int error = errno;
      return OwnedFolder(path, -1, Failed("mkdir", error == ENOENT ? EIO : error));
    }
    reached = reached.Sub(*it);
    if (!reached.IsOpen()) return OwnedFolder(path, -1, reached.Opened());
  }
  return reached;
}

std::string FolderHolding(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameIn(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void NoteMissingFolder(const std::string& path, int* ups, std::vector<std::string>* missing) {
  const std::string name = NameIn(path);
  if (name == "..") {
    ++*ups;
  } else if (!name.empty() && name != ".") {
    if (*ups > 0) --*ups;
    else missing->push_back(name);
  }
}

Look LookAtPicked(const std::string& path, LookFor expected) {
  struct stat st {};
  return LookAtPicked(path, expected, &st);
}

Look LookAtPicked(const std::string& path, LookFor expected, struct stat* out) {
  *out = {};
  if (const int error = Refused(path); error != 0) return Failed("stat", error);
  struct stat& st = *out;
  std::string disk;
  if (!DiskNameOf(path, &disk) || ::stat(disk.c_str(), &st) != 0)
    return errno == ENOTDIR ? Look{} : Failed("stat", errno);
  if (expected == LookFor::kFile && S_ISREG(st.st_mode)) {
    Look look;
    look.answer = LookAnswer::kFile;
    look.size = static_cast<long long>(st.st_size);
    return look;
  }
  return Classified(st, expected);
}

std::string LookText(const std::string& path, const Look& look) {
  if (look.answer == LookAnswer::kNotItsKind) {
    if (!look.where.empty() && look.where != path)
      return path + " is reached through " + look.where + ", a link, which the program never follows";
    return path + " is " + look.what + ", which the program never makes there";
  }
  if (look.answer != LookAnswer::kCannotLook) return std::string();
  // A name the program cannot show was never named to the system.
  if (look.error == EILSEQ && HoldsUnshownName(path))
    return PathShown(path) + " cannot be used: " + UnshownNameWords(path);
  std::string why = std::strerror(look.error);
  if (!why.empty() && why[0] >= 'A' && why[0] <= 'Z') why[0] = static_cast<char>(why[0] - 'A' + 'a');
  const std::string how = std::string(" (") + look.call + ": " + why + ")";
  // A folder above that blocks (its search refused) is named; a folder
  // that cannot be listed is told as one that cannot be read.
  const bool refused = look.error == EACCES || look.error == EPERM;
  if (refused && !look.where.empty() && look.where != path)
    return path + " cannot be looked at: the folder " + look.where + " above it cannot be searched" + how;
  const bool listed = std::strcmp(look.call, "opendir") == 0 || std::strcmp(look.call, "readdir") == 0 ||
                      (std::strcmp(look.call, "open") == 0 && (look.error == EACCES || look.error == EPERM));
  return (listed ? "the folder " + path + " cannot be read" : path + " cannot be looked at") + how;
}

std::string LookMendSentence(const Look& look) {
  std::string mend = LookMend(look);
  if (!mend.empty() && mend[0] >= 'a' && mend[0] <= 'z') mend[0] = static_cast<char>(mend[0] - 'a' + 'A');
  return mend;
}

std::string LookMend(const Look& look) {
  if (look.answer == LookAnswer::kNotItsKind) {
    if (!look.where.empty())
      return "put the folder itself in the place of the link " + look.where +
             " (the program works only on the folder its list names, never through a link)";
    return "move it away, or put back what belongs under that name";
  }
  if (look.answer != LookAnswer::kCannotLook) return std::string();
  if (look.error == EILSEQ)
    return "type its path again, or choose the folder in a folder picker: the text it was given by names no "
           "folder";
  if (look.error != EACCES && look.error != EPERM) return "mend the disk (or mount it)";
  if (!look.where.empty() && look.where != ".")
    return "give the folder " + look.where + " back its permissions (its owner reads and writes it)";
  return "give the folder back its permissions (its owner reads and writes it)";
}

namespace {

// A folder not open refuses a read as its open was refused.
bool RefusedAsOpened(const OwnedFolder& folder, std::string* reason) {
  NotOpen(folder.Opened());
  if (reason) *reason = std::strerror(errno);
  return false;
}

}  // namespace

bool ReadRegularFile(const OwnedFolder& folder, const std::string& name, long long limit,
                     const std::function<void(const unsigned char* bytes, std::size_t size)>& take,
                     std::string* reason) {
  if (!folder.IsOpen()) return RefusedAsOpened(folder, reason);
  return ReadRegularFileAt(folder.Descriptor(), name, limit, take, reason);
}

bool ReadRegularFile(const OwnedFolder& folder, const std::string& name, long long limit, std::string* text,
                     std::string* reason) {
  text->clear();
  if (!folder.IsOpen()) return RefusedAsOpened(folder, reason);
  return ReadRegularFileAt(folder.Descriptor(), name, limit, text, reason);
}

bool OwnedFolder::DriveWent() const {
  if (fd_ < 0) return false;
  struct stat held;
  if (::fstat(fd_, &held) != 0) return DiskAnswersNoMore(errno);
  std::string path = path_;
  struct stat now;
  while (::stat(path.c_str(), &now) != 0) {
    if (DiskAnswersNoMore(errno)) return true;
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return false;
    path.resize(slash);
  }
  return now.st_dev != held.st_dev;
}
