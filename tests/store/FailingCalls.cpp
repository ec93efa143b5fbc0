#include "store/FailingCalls.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Plain data only: the calls below run before and after the program's own
// static objects live.
char watched[4096];
std::size_t watchedLength = 0;
constexpr int kMaxFd = 4096;
// 1: opened below the watched folder for reading (a folder to sync), 2: for
// writing.
char watchedFd[kMaxFd];
char fdPath[kMaxFd][512];  // for the report of the call that failed
constexpr int kMaxStreams = 256;
FILE* watchedStreams[kMaxStreams];

bool armed = false;
// Run as a call is about to fail (the world changing at that moment).
void (*whenFailing)() = nullptr;
bool onward = false;
int failAt = 0;
int failError = 0;
int counted = 0;
bool failed = false;
char failedCall[4200];
// ArmOn's call, by name and a part of its path; empty: none.
char onCall[32];
char onPart[512];
int onTimes = 1;  // how many more such calls fail (0: every one)
// AlsoOn's, failing with an error of its own.
char alsoCall[32];
char alsoPart[512];
int alsoTimes = 1;
int alsoError = 0;

void (*observer)(const failing_calls::Change&) = nullptr;

// LikeExfat's drive: below the watched folder, no rename that must not
// replace and no hard link.
bool likeExfat = false;

// RefuseFolder's folder (empty: none) and its error.
char refused[4096];
std::size_t refusedLength = 0;
int refusedError = 0;

// ArmGone's disk: whether it went, and the descriptors open below the
// watched folder when it did (each answers ENOTCONN until closed).
bool goneMode = false;
bool gone = false;
char goneFd[kMaxFd];
// What each of those descriptors was open on, so that a number the system
// gave again to another file (closed by a call not watched) is not taken
// for it.
struct stat goneFile[kMaxFd];

// Unreadable's part of a path, its error and where it fails; empty: none.
char unreadablePart[512];
int unreadableError = 0;
failing_calls::ReadFails unreadableAt = failing_calls::ReadFails::kAtOpen;

bool UnreadablePath(const char* path, failing_calls::ReadFails at) {
  return unreadablePart[0] != '\0' && unreadableAt == at && path != nullptr &&
         std::strstr(path, unreadablePart) != nullptr;
}

// Whether an open for reading of `path` is to fail (errno set).
bool ReadRefused(const char* path, int flags) {
  if ((flags & O_ACCMODE) != O_RDONLY || !UnreadablePath(path, failing_calls::ReadFails::kAtOpen)) return false;
  errno = unreadableError;
  return true;
}

bool Below(const char* path) {
  return watchedLength != 0 && path != nullptr && std::strncmp(path, watched, watchedLength) == 0 &&
         (path[watchedLength] == '/' || path[watchedLength] == '\0');
}

// Whether `path` is the refused folder or lies below it; errno set when so.
bool Refused(const char* path) {
  if (refusedLength == 0 || path == nullptr || std::strncmp(path, refused, refusedLength) != 0 ||
      (path[refusedLength] != '/' && path[refusedLength] != '\0'))
    return false;
  errno = refusedError;
  return true;
}

bool WatchedFd(int fd) { return fd >= 0 && fd < kMaxFd && watchedFd[fd] != 0; }
bool WritingFd(int fd) { return fd >= 0 && fd < kMaxFd && watchedFd[fd] == 2; }
void MarkFd(int fd, char how, const char* path = nullptr) {
  if (fd < 0 || fd >= kMaxFd) return;
  goneFd[fd] = 0;
  watchedFd[fd] = how;
  std::snprintf(fdPath[fd], sizeof fdPath[fd], "%s", path ? path : "");
}

// A stream is watched when it writes below the watched folder: opened
// there, or open already when the folder came to be watched.
bool WatchedStream(FILE* f) {
  if (f == nullptr) return false;
  for (FILE* s : watchedStreams)
    if (s == f) return true;
  return WritingFd(::fileno(f));
}
void MarkStream(FILE* f, bool on) {
  for (FILE*& s : watchedStreams) {
    if (on ? s == nullptr : s == f) {
      s = on ? f : nullptr;
      break;
    }
  }
}

// Counts one call on a watched file; true when it is to fail (errno set).
bool Fails(const char* call, const char* path) {
  if (!armed) return false;
  const int n = counted++;
  if (std::getenv("KESTROVA_FAILING_CALLS_TRACE")) std::fprintf(stderr, "call %d: %s %s\n", n, call, path ? path : "");
  const bool picked = onCall[0] != '\0' && std::strcmp(call, onCall) == 0 && path != nullptr &&
                      std::strstr(path, onPart) != nullptr;
  if (picked && onTimes > 0 && --onTimes == 0) onCall[0] = '\0';
  const bool also = !picked && alsoCall[0] != '\0' && std::strcmp(call, alsoCall) == 0 && path != nullptr &&
                    std::strstr(path, alsoPart) != nullptr;
  if (also && alsoTimes > 0 && --alsoTimes == 0) alsoCall[0] = '\0';
  if (picked || also || n == failAt || (onward && n > failAt)) {
    if (!failed) std::snprintf(failedCall, sizeof failedCall, "%s %s", call, path ? path : "(open file)");
    failed = true;
    if (goneMode && !gone) {
      gone = true;
      for (int fd = 0; fd < kMaxFd; ++fd)
        goneFd[fd] = watchedFd[fd] != 0 && ::fstat(fd, &goneFile[fd]) == 0 ? 1 : 0;
    }
    if (whenFailing != nullptr) {
      // Its own calls are neither counted nor failed.
      armed = false;
      whenFailing();
      armed = true;
    }
    errno = also ? alsoError : failError;
    return true;
  }
  return false;
}

// A call on a descriptor of a disk that went (ArmGone), or relative to
// one, answers as a pulled stick's does.
bool GoneOn(int fd) {
  if (!gone || fd < 0 || fd >= kMaxFd || goneFd[fd] == 0) return false;
  // (A descriptor of a FUSE drive whose driver went cannot even be looked
  // at.)
  struct stat now;
  if (::fstat(fd, &now) == 0 && (now.st_dev != goneFile[fd].st_dev || now.st_ino != goneFile[fd].st_ino)) {
    goneFd[fd] = 0;
    return false;
  }
  errno = ENOTCONN;
  return true;
}

bool GoneStream(FILE* f) { return f != nullptr && GoneOn(::fileno(f)); }

bool FailsOnFd(const char* call, int fd) { return GoneOn(fd) || (WatchedFd(fd) && Fails(call, fdPath[fd])); }

// The observer hears of the changes below the watched folder.
bool Observed(const char* path) { return observer != nullptr && Below(path); }
bool ObservedFd(int fd) { return observer != nullptr && WatchedFd(fd); }

void Tell(failing_calls::Change::Kind kind, const char* path, const char* from = nullptr) {
  failing_calls::Change c{kind};
  c.path = path;
  c.from = from;
  observer(c);
}

void TellFd(failing_calls::Change::Kind kind, int fd, long long offset, const void* bytes = nullptr,
            unsigned long size = 0) {
  failing_calls::Change c{kind};
  c.fd = fd;
  c.offset = offset;
  c.bytes = bytes;
  c.size = size;
  observer(c);
}

// Where the next write through `fd` lands.
long long WriteOffset(int fd) {
  struct stat st;
  if ((::fcntl(fd, F_GETFL) & O_APPEND) != 0 && ::fstat(fd, &st) == 0) return st.st_size;
  return ::lseek(fd, 0, SEEK_CUR);
}

// Where the next bytes handed to `f` land: an appending stream's at the
// file's end after what it holds.
long long StreamOffset(FILE* f) {
  struct stat st;
  if ((::fcntl(::fileno(f), F_GETFL) & O_APPEND) != 0 && ::fstat(::fileno(f), &st) == 0)
    return st.st_size + static_cast<long long>(__fpending(f));
  return ::ftello(f);
}

bool Exists(const char* path) {
  // The library's own look: never counted as the program's (CountLooks).
  static const auto look = reinterpret_cast<decltype(&::lstat)>(::dlsym(RTLD_NEXT, "lstat"));
  struct stat st;
  return look(path, &st) == 0;
}

// CountLooks's name (empty: none) and the looks at it counted.
char lookedName[256];
int looksCounted = 0;

// Counts a look by name at `path` (null: a look at an open descriptor).
void CountLook(const char* path) {
  if (lookedName[0] == '\0' || path == nullptr) return;
  const std::size_t size = std::strlen(path), name = std::strlen(lookedName);
  if (size >= name && std::strcmp(path + size - name, lookedName) == 0 &&
      (size == name || path[size - name - 1] == '/'))
    ++looksCounted;
}

bool Writes(int flags);

// An open that succeeded: a file it made, a file it cut.
void TellOpened(int fd, const char* path, int flags, bool existed) {
  if (fd < 0 || !Observed(path) || !Writes(flags)) return;
  if (!existed && (flags & O_CREAT) != 0) Tell(failing_calls::Change::kMade, path);
  if ((flags & O_TRUNC) != 0) TellFd(failing_calls::Change::kTruncate, fd, 0);
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

#define NEXT(name) static const auto next_##name = Next<decltype(&::name)>(#name)

bool Writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0; }
bool Writes(const char* mode) { return mode != nullptr && std::strpbrk(mode, "wa+") != nullptr; }
// The open flags a stream's mode stands for.
int StreamFlags(const char* mode) {
  if (mode[0] == 'w') return O_RDWR | O_CREAT | O_TRUNC;
  if (mode[0] == 'a') return O_RDWR | O_CREAT | O_APPEND;
  return O_RDWR;
}

int Opened(int fd, const char* path, bool writing) {
  if (fd >= 0) MarkFd(fd, !Below(path) ? 0 : writing ? 2 : 1, path);
  return fd;
}

// The path a call relative to the open folder `dir` acts on: `path` itself
// when it is absolute or relative to the working folder, else the folder's
// path (from /proc) joined to it, so that a year operation working in a
// folder it opened is watched like one that names full paths.
const char* AtPath(int dir, const char* path, char (&full)[4096]) {
  // A file opened again through its descriptor's entry in /proc (a reader
  // that looks before it opens) is the file that entry leads to.
  if (path != nullptr && std::strncmp(path, "/proc/self/fd/", 14) == 0) {
    const ssize_t n = ::readlink(path, full, sizeof full - 1);
    if (n <= 0) return path;
    full[n] = '\0';
    return full;
  }
  if (path == nullptr || path[0] == '/' || dir == AT_FDCWD) return path;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
  const ssize_t n = ::readlink(link, full, sizeof full - 1);
  if (n <= 0) return path;
  full[n] = '\0';
  const std::size_t used = static_cast<std::size_t>(n);
  std::snprintf(full + used, sizeof full - used, "/%s", path);
  return full;
}

// Streams are watched when they write.
FILE* OpenedStream(FILE* f, const char* path, const char* mode) {
  if (f != nullptr && Below(path) && Writes(mode)) {
    MarkStream(f, true);
    MarkFd(::fileno(f), 2, path);
  }
  return f;
}

// A stream whose write fails loses what it held.
int FailStream(FILE* f) {
  const int error = errno;
  __fpurge(f);
  errno = error;
  return EOF;
}

}  // namespace

namespace failing_calls {

void Watch(const std::string& folder) {
  std::snprintf(watched, sizeof watched, "%s", folder.c_str());
  watchedLength = std::strlen(watched);
  // The descriptors open already: a year's record files stay open from
  // its open to its close.
  std::memset(watchedFd, 0, sizeof watchedFd);
  if (watchedLength == 0) return;
  DIR* open = ::opendir("/proc/self/fd");
  if (open == nullptr) return;
  const int own = ::dirfd(open);
  while (const dirent* e = ::readdir(open)) {
    const int fd = std::atoi(e->d_name);
    if (e->d_name[0] == '.' || fd == own || fd < 0 || fd >= kMaxFd) continue;
    char link[64], path[512];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) continue;
    path[n] = '\0';
    if (!Below(path)) continue;
    MarkFd(fd, (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY ? 1 : 2, path);
  }
  ::closedir(open);
}

void Arm(int n, int error, bool from) {
  goneMode = false;
  gone = false;
  onCall[0] = '\0';
  alsoCall[0] = '\0';
  failAt = n;
  failError = error;
  onward = from;
  counted = 0;
  failed = false;
  failedCall[0] = '\0';
  armed = true;
}

void AlsoOn(const char* call, const std::string& part, int error, int times) {
  alsoTimes = times;
  alsoError = error;
  std::snprintf(alsoCall, sizeof alsoCall, "%s", call);
  std::snprintf(alsoPart, sizeof alsoPart, "%s", part.c_str());
}

void Unreadable(const std::string& part, int error, ReadFails at) {
  std::snprintf(unreadablePart, sizeof unreadablePart, "%s", part.c_str());
  unreadableError = error;
  unreadableAt = at;
}

void ArmOn(const char* call, const std::string& part, int error, int times) {
  Arm(-1, error, false);
  onTimes = times;
  std::snprintf(onCall, sizeof onCall, "%s", call);
  std::snprintf(onPart, sizeof onPart, "%s", part.c_str());
}

void ArmGone(const char* call, const std::string& part) {
  ArmOn(call, part, ECONNABORTED);
  goneMode = true;
}

int Disarm() {
  armed = false;
  goneMode = false;
  gone = false;
  return counted;
}

void WhenFailing(void (*hook)()) { whenFailing = hook; }

bool Failed() { return failed; }

const std::string& FailedCall() {
  static std::string call;
  call = failedCall;
  return call;
}

void Observe(void (*to)(const Change&)) { observer = to; }

void LikeExfat(bool on) { likeExfat = on; }

void CountLooks(const std::string& name) {
  std::snprintf(lookedName, sizeof lookedName, "%s", name.c_str());
  looksCounted = 0;
}

int LooksCounted() { return looksCounted; }

void RefuseFolder(const std::string& folder, int error) {
  std::snprintf(refused, sizeof refused, "%s", folder.c_str());
  refusedLength = std::strlen(refused);
  refusedError = error;
}

}  // namespace failing_calls

extern "C" {

int open(const char* path, int flags, ...) {
  NEXT(open);
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  if (Refused(path) || (Writes(flags) && Below(path) && Fails("open", path))) return -1;
  if (ReadRefused(path, flags)) return -1;
  const bool existed = Observed(path) && Exists(path);
  const int fd = Opened(next_open(path, flags, mode), path, Writes(flags));
  TellOpened(fd, path, flags, existed);
  return fd;
}

int open64(const char* path, int flags, ...) {
  NEXT(open64);
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  if (Refused(path) || (Writes(flags) && Below(path) && Fails("open", path))) return -1;
  if (ReadRefused(path, flags)) return -1;
  const bool existed = Observed(path) && Exists(path);
  const int fd = Opened(next_open64(path, flags, mode), path, Writes(flags));
  TellOpened(fd, path, flags, existed);
  return fd;
}

int openat(int dir, const char* relative, int flags, ...) {
  NEXT(openat);
  char full[4096];
  if (GoneOn(dir)) return -1;
  const char* path = AtPath(dir, relative, full);
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  if (Refused(path) || (Writes(flags) && Below(path) && Fails("openat", path))) return -1;
  if (ReadRefused(path, flags)) return -1;
  const bool existed = Observed(path) && Exists(path);
  const int fd = Opened(next_openat(dir, relative, flags, mode), path, Writes(flags));
  TellOpened(fd, path, flags, existed);
  return fd;
}

int creat(const char* path, mode_t mode) {
  NEXT(creat);
  if (Below(path) && Fails("creat", path)) return -1;
  const bool existed = Observed(path) && Exists(path);
  const int fd = Opened(next_creat(path, mode), path, true);
  TellOpened(fd, path, O_CREAT | O_WRONLY | O_TRUNC, existed);
  return fd;
}

ssize_t write(int fd, const void* data, size_t size) {
  NEXT(write);
  if (FailsOnFd("write", fd)) return -1;
  if (!ObservedFd(fd)) return next_write(fd, data, size);
  const long long at = WriteOffset(fd);
  const ssize_t n = next_write(fd, data, size);
  if (n > 0) TellFd(failing_calls::Change::kWrite, fd, at, data, static_cast<unsigned long>(n));
  return n;
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
  NEXT(pwrite);
  if (FailsOnFd("pwrite", fd)) return -1;
  const ssize_t n = next_pwrite(fd, data, size, at);
  if (n > 0 && ObservedFd(fd)) TellFd(failing_calls::Change::kWrite, fd, at, data, static_cast<unsigned long>(n));
  return n;
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
  NEXT(pwrite64);
  if (FailsOnFd("pwrite", fd)) return -1;
  const ssize_t n = next_pwrite64(fd, data, size, at);
  if (n > 0 && ObservedFd(fd)) TellFd(failing_calls::Change::kWrite, fd, at, data, static_cast<unsigned long>(n));
  return n;
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  NEXT(writev);
  if (FailsOnFd("writev", fd)) return -1;
  if (!ObservedFd(fd)) return next_writev(fd, parts, count);
  const long long at = WriteOffset(fd);
  const ssize_t n = next_writev(fd, parts, count);
  // Told part by part, as far as the call wrote.
  std::size_t left = n > 0 ? static_cast<std::size_t>(n) : 0;
  long long offset = at;
  for (int i = 0; i < count && left > 0; ++i) {
    const std::size_t size = std::min(left, parts[i].iov_len);
    if (size > 0) TellFd(failing_calls::Change::kWrite, fd, offset, parts[i].iov_base, size);
    offset += static_cast<long long>(size);
    left -= size;
  }
  return n;
}

int fsync(int fd) {
  NEXT(fsync);
  if (FailsOnFd("fsync", fd)) return -1;
  const int result = next_fsync(fd);
  if (result == 0 && ObservedFd(fd)) TellFd(failing_calls::Change::kSync, fd, 0);
  return result;
}

int fdatasync(int fd) {
  NEXT(fdatasync);
  if (FailsOnFd("fdatasync", fd)) return -1;
  const int result = next_fdatasync(fd);
  if (result == 0 && ObservedFd(fd)) TellFd(failing_calls::Change::kSync, fd, 0);
  return result;
}

int ftruncate(int fd, off_t size) noexcept {
  NEXT(ftruncate);
  if (FailsOnFd("ftruncate", fd)) return -1;
  const int result = next_ftruncate(fd, size);
  if (result == 0 && ObservedFd(fd)) TellFd(failing_calls::Change::kTruncate, fd, size);
  return result;
}

int ftruncate64(int fd, off64_t size) noexcept {
  NEXT(ftruncate64);
  if (FailsOnFd("ftruncate", fd)) return -1;
  const int result = next_ftruncate64(fd, size);
  if (result == 0 && ObservedFd(fd)) TellFd(failing_calls::Change::kTruncate, fd, size);
  return result;
}

// A reservation of room changes neither the file's size nor its bytes:
// nothing to tell.
int fallocate(int fd, int mode, off_t at, off_t size) {
  NEXT(fallocate);
  if (FailsOnFd("fallocate", fd)) return -1;
  return next_fallocate(fd, mode, at, size);
}

int fallocate64(int fd, int mode, off64_t at, off64_t size) {
  NEXT(fallocate64);
  if (FailsOnFd("fallocate", fd)) return -1;
  return next_fallocate64(fd, mode, at, size);
}

// The descriptor is closed even when its close fails, as on Linux; only
// the close of a descriptor that wrote can fail.
int close(int fd) {
  NEXT(close);
  if (GoneOn(fd)) {
    MarkFd(fd, 0);
    next_close(fd);
    errno = ENOTCONN;
    return -1;
  }
  const bool fails = WritingFd(fd) && Fails("close", fdPath[fd]);
  if (WatchedFd(fd)) MarkFd(fd, 0);
  const int result = next_close(fd);
  if (fails) {
    errno = failError;
    return -1;
  }
  return result;
}

// A copy of a watched descriptor is watched as it is.
static int Copied(int copy, int fd) {
  if (copy >= 0 && copy != fd) MarkFd(copy, WatchedFd(fd) ? watchedFd[fd] : 0, WatchedFd(fd) ? fdPath[fd] : nullptr);
  return copy;
}

int dup(int fd) noexcept {
  NEXT(dup);
  return Copied(next_dup(fd), fd);
}

int dup2(int fd, int to) noexcept {
  NEXT(dup2);
  return Copied(next_dup2(fd, to), fd);
}

int dup3(int fd, int to, int flags) noexcept {
  NEXT(dup3);
  return Copied(next_dup3(fd, to, flags), fd);
}

// A copy made with fcntl (a folder held open handed to a step of its own)
// is watched as a dup's is; every other command passes through as it is.
int fcntl(int fd, int cmd, ...) {
  NEXT(fcntl);
  va_list ap;
  va_start(ap, cmd);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  const int result = next_fcntl(fd, cmd, arg);
  return cmd == F_DUPFD || cmd == F_DUPFD_CLOEXEC ? Copied(result, fd) : result;
}

int fcntl64(int fd, int cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  return fcntl(fd, cmd, arg);
}

int rename(const char* from, const char* to) noexcept {
  NEXT(rename);
  if ((Below(from) || Below(to)) && Fails("rename", to)) return -1;
  const int result = next_rename(from, to);
  if (result == 0 && (Observed(from) || Observed(to))) Tell(failing_calls::Change::kRenamed, to, from);
  return result;
}

int renameat(int fromDir, const char* fromName, int toDir, const char* toName) noexcept {
  NEXT(renameat);
  char fromFull[4096], toFull[4096];
  if (GoneOn(fromDir) || GoneOn(toDir)) return -1;
  const char* from = AtPath(fromDir, fromName, fromFull);
  const char* to = AtPath(toDir, toName, toFull);
  if ((Below(from) || Below(to)) && Fails("renameat", to)) return -1;
  const int result = next_renameat(fromDir, fromName, toDir, toName);
  if (result == 0 && (Observed(from) || Observed(to))) Tell(failing_calls::Change::kRenamed, to, from);
  return result;
}

int renameat2(int fromDir, const char* fromName, int toDir, const char* toName, unsigned flags) noexcept {
  NEXT(renameat2);
  char fromFull[4096], toFull[4096];
  if (GoneOn(fromDir) || GoneOn(toDir)) return -1;
  const char* from = AtPath(fromDir, fromName, fromFull);
  const char* to = AtPath(toDir, toName, toFull);
  if ((Below(from) || Below(to)) && Fails("renameat2", to)) return -1;
  if (likeExfat && (flags & RENAME_NOREPLACE) != 0 && (Below(from) || Below(to))) {
    errno = EINVAL;
    return -1;
  }
  const int result = next_renameat2(fromDir, fromName, toDir, toName, flags);
  if (result == 0 && (Observed(from) || Observed(to))) Tell(failing_calls::Change::kRenamed, to, from);
  return result;
}

int link(const char* from, const char* to) noexcept {
  NEXT(link);
  if ((Below(from) || Below(to)) && Fails("link", to)) return -1;
  if (likeExfat && (Below(from) || Below(to))) {
    errno = EPERM;
    return -1;
  }
  const int result = next_link(from, to);
  if (result == 0 && (Observed(from) || Observed(to))) Tell(failing_calls::Change::kLinked, to, from);
  return result;
}

int linkat(int fromDir, const char* fromName, int toDir, const char* toName, int flags) noexcept {
  NEXT(linkat);
  char fromFull[4096], toFull[4096];
  if (GoneOn(fromDir) || GoneOn(toDir)) return -1;
  const char* from = AtPath(fromDir, fromName, fromFull);
  const char* to = AtPath(toDir, toName, toFull);
  if ((Below(from) || Below(to)) && Fails("linkat", to)) return -1;
  if (likeExfat && (Below(from) || Below(to))) {
    errno = EPERM;
    return -1;
  }
  const int result = next_linkat(fromDir, fromName, toDir, toName, flags);
  if (result == 0 && (Observed(from) || Observed(to))) Tell(failing_calls::Change::kLinked, to, from);
  return result;
}

int unlink(const char* path) noexcept {
  NEXT(unlink);
  if (Below(path) && Fails("unlink", path)) return -1;
  const int result = next_unlink(path);
  if (result == 0 && Observed(path)) Tell(failing_calls::Change::kRemoved, path);
  return result;
}

int unlinkat(int dir, const char* name, int flags) noexcept {
  NEXT(unlinkat);
  char full[4096];
  if (GoneOn(dir)) return -1;
  const char* path = AtPath(dir, name, full);
  if (Below(path) && Fails("unlinkat", path)) return -1;
  const int result = next_unlinkat(dir, name, flags);
  if (result == 0 && Observed(path)) Tell(failing_calls::Change::kRemoved, path);
  return result;
}

int remove(const char* path) noexcept {
  NEXT(remove);
  if (Below(path) && Fails("remove", path)) return -1;
  const int result = next_remove(path);
  if (result == 0 && Observed(path)) Tell(failing_calls::Change::kRemoved, path);
  return result;
}

int mkdir(const char* path, mode_t mode) noexcept {
  NEXT(mkdir);
  if ((Refused(path) && std::strlen(path) > refusedLength) || (Below(path) && Fails("mkdir", path))) return -1;
  const int result = next_mkdir(path, mode);
  if (result == 0 && Observed(path)) Tell(failing_calls::Change::kMade, path);
  return result;
}

ssize_t read(int fd, void* into, size_t size) {
  NEXT(read);
  if (GoneOn(fd)) return -1;
  if (fd >= 0 && fd < kMaxFd && UnreadablePath(fdPath[fd], failing_calls::ReadFails::kAtRead)) {
    errno = unreadableError;
    return -1;
  }
  return next_read(fd, into, size);
}

// A folder refused by RefuseFolder cannot be listed, nor found writable.
DIR* opendir(const char* path) {
  NEXT(opendir);
  if (Refused(path)) return nullptr;
  return next_opendir(path);
}
int access(const char* path, int how) noexcept {
  NEXT(access);
  if (Refused(path)) return -1;
  return next_access(path, how);
}
// A look at what lies below it fails too, as it does without the folder's
// permission to search it.
// A look at a path Unreadable picked fails (kAtLook).
bool LookRefused(const char* path) {
  if (!UnreadablePath(path, failing_calls::ReadFails::kAtLook)) return false;
  errno = unreadableError;
  return true;
}

int lstat(const char* path, struct stat* st) noexcept {
  NEXT(lstat);
  CountLook(path);
  if (LookRefused(path)) return -1;
  if (Refused(path) && std::strlen(path) > refusedLength) return -1;
  return next_lstat(path, st);
}
int stat(const char* path, struct stat* st) noexcept {
  NEXT(stat);
  CountLook(path);
  if (LookRefused(path)) return -1;
  if (Refused(path) && std::strlen(path) > refusedLength) return -1;
  return next_stat(path, st);
}
// A look relative to an open folder fails as a look by its whole path
// does (a folder refused, a name Unreadable picked); a look at an open
// file is only counted.
int fstatat(int dir, const char* relative, struct stat* st, int flags) noexcept {
  NEXT(fstatat);
  if (GoneOn(dir)) return -1;
  if ((flags & AT_EMPTY_PATH) == 0 || relative[0] != '\0') {
    CountLook(relative);
    char full[4096];
    const char* path = AtPath(dir, relative, full);
    if (LookRefused(path)) return -1;
    if (Refused(path) && std::strlen(path) > refusedLength) return -1;
  }
  return next_fstatat(dir, relative, st, flags);
}
int faccessat(int dir, const char* relative, int how, int flags) noexcept {
  NEXT(faccessat);
  if (GoneOn(dir)) return -1;
  char full[4096];
  if (Refused(AtPath(dir, relative, full))) return -1;
  return next_faccessat(dir, relative, how, flags);
}
int mkdirat(int dir, const char* relative, mode_t mode) noexcept {
  NEXT(mkdirat);
  if (GoneOn(dir)) return -1;
  char full[4096];
  const char* path = AtPath(dir, relative, full);
  if ((Refused(path) && std::strlen(path) > refusedLength) || (Below(path) && Fails("mkdirat", path))) return -1;
  const int result = next_mkdirat(dir, relative, mode);
  if (result == 0 && Observed(path)) Tell(failing_calls::Change::kMade, path);
  return result;
}

int rmdir(const char* path) noexcept {
  NEXT(rmdir);
  if (Below(path) && Fails("rmdir", path)) return -1;
  const int result = next_rmdir(path);
  if (result == 0 && Observed(path)) Tell(failing_calls::Change::kRemoved, path);
  return result;
}

// A temporary file made here is written through its descriptor.
int mkstemp(char* pattern) {
  NEXT(mkstemp);
  if (Below(pattern) && Fails("mkstemp", pattern)) return -1;
  const int fd = Opened(next_mkstemp(pattern), pattern, true);
  if (fd >= 0 && Observed(pattern)) Tell(failing_calls::Change::kMade, pattern);
  return fd;
}

int mkostemp(char* pattern, int flags) {
  NEXT(mkostemp);
  if (Below(pattern) && Fails("mkostemp", pattern)) return -1;
  const int fd = Opened(next_mkostemp(pattern, flags), pattern, true);
  if (fd >= 0 && Observed(pattern)) Tell(failing_calls::Change::kMade, pattern);
  return fd;
}

FILE* fopen(const char* path, const char* mode) {
  NEXT(fopen);
  if (Refused(path) || (Writes(mode) && Below(path) && Fails("fopen", path))) return nullptr;
  const bool existed = Observed(path) && Exists(path);
  FILE* f = OpenedStream(next_fopen(path, mode), path, mode);
  if (f != nullptr && Writes(mode)) TellOpened(::fileno(f), path, StreamFlags(mode), existed);
  return f;
}

FILE* fopen64(const char* path, const char* mode) {
  NEXT(fopen64);
  if (Refused(path) || (Writes(mode) && Below(path) && Fails("fopen", path))) return nullptr;
  const bool existed = Observed(path) && Exists(path);
  FILE* f = OpenedStream(next_fopen64(path, mode), path, mode);
  if (f != nullptr && Writes(mode)) TellOpened(::fileno(f), path, StreamFlags(mode), existed);
  return f;
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* f) {
  NEXT(fwrite);
  if (GoneStream(f) || (WatchedStream(f) && Fails("fwrite", fdPath[::fileno(f)]))) return 0;
  if (!WatchedStream(f) || observer == nullptr) return next_fwrite(data, size, count, f);
  // A stream's bytes are told as written where it stands when they are
  // handed to it (they reach the file at the latest at its flush).
  const long long at = StreamOffset(f);
  const size_t n = next_fwrite(data, size, count, f);
  if (n > 0) TellFd(failing_calls::Change::kWrite, ::fileno(f), at, data, n * size);
  return n;
}

int fputs(const char* text, FILE* f) {
  NEXT(fputs);
  if (GoneStream(f) || (WatchedStream(f) && Fails("fputs", fdPath[::fileno(f)]))) return EOF;
  if (!WatchedStream(f) || observer == nullptr) return next_fputs(text, f);
  const long long at = StreamOffset(f);
  const int n = next_fputs(text, f);
  if (n >= 0) TellFd(failing_calls::Change::kWrite, ::fileno(f), at, text, std::strlen(text));
  return n;
}

int fflush(FILE* f) {
  NEXT(fflush);
  if (GoneStream(f) || (WatchedStream(f) && Fails("fflush", fdPath[::fileno(f)]))) return FailStream(f);
  return next_fflush(f);
}

// The stream is closed even when its last write fails; what it held is lost.
int fclose(FILE* f) {
  NEXT(fclose);
  if (GoneStream(f)) {
    MarkStream(f, false);
    MarkFd(::fileno(f), 0);
    __fpurge(f);
    next_fclose(f);
    errno = ENOTCONN;
    return EOF;
  }
  if (!WatchedStream(f)) return next_fclose(f);
  MarkStream(f, false);
  const bool fails = Fails("fclose", fdPath[::fileno(f)]);
  MarkFd(::fileno(f), 0);
  if (fails) {
    FailStream(f);
    next_fclose(f);
    errno = failError;
    return EOF;
  }
  return next_fclose(f);
}

}  // extern "C"
