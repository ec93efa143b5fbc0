#include "store/FailingCalls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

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
bool onward = false;
int failAt = 0;
int failError = 0;
int counted = 0;
bool failed = false;
char failedCall[4200];

bool Below(const char* path) {
  return watchedLength != 0 && path != nullptr && std::strncmp(path, watched, watchedLength) == 0 &&
         (path[watchedLength] == '/' || path[watchedLength] == '\0');
}

bool WatchedFd(int fd) { return fd >= 0 && fd < kMaxFd && watchedFd[fd] != 0; }
bool WritingFd(int fd) { return fd >= 0 && fd < kMaxFd && watchedFd[fd] == 2; }
void MarkFd(int fd, char how, const char* path = nullptr) {
  if (fd < 0 || fd >= kMaxFd) return;
  watchedFd[fd] = how;
  std::snprintf(fdPath[fd], sizeof fdPath[fd], "%s", path ? path : "");
}

bool WatchedStream(FILE* f) {
  if (f == nullptr) return false;
  for (FILE* s : watchedStreams)
    if (s == f) return true;
  return false;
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
  if (n == failAt || (onward && n > failAt)) {
    if (!failed) std::snprintf(failedCall, sizeof failedCall, "%s %s", call, path ? path : "(open file)");
    failed = true;
    errno = failError;
    return true;
  }
  return false;
}

bool FailsOnFd(const char* call, int fd) { return WatchedFd(fd) && Fails(call, fdPath[fd]); }

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

#define NEXT(name) static const auto next_##name = Next<decltype(&::name)>(#name)

bool Writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0; }
bool Writes(const char* mode) { return mode != nullptr && std::strpbrk(mode, "wa+") != nullptr; }

int Opened(int fd, const char* path, bool writing) {
  if (fd >= 0) MarkFd(fd, !Below(path) ? 0 : writing ? 2 : 1, path);
  return fd;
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
}

void Arm(int n, int error, bool from) {
  failAt = n;
  failError = error;
  onward = from;
  counted = 0;
  failed = false;
  failedCall[0] = '\0';
  armed = true;
}

int Disarm() {
  armed = false;
  return counted;
}

bool Failed() { return failed; }

const std::string& FailedCall() {
  static std::string call;
  call = failedCall;
  return call;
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
  if (Writes(flags) && Below(path) && Fails("open", path)) return -1;
  return Opened(next_open(path, flags, mode), path, Writes(flags));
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
  if (Writes(flags) && Below(path) && Fails("open", path)) return -1;
  return Opened(next_open64(path, flags, mode), path, Writes(flags));
}

int openat(int dir, const char* path, int flags, ...) {
  NEXT(openat);
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  if (Writes(flags) && Below(path) && Fails("openat", path)) return -1;
  return Opened(next_openat(dir, path, flags, mode), path, Writes(flags));
}

int creat(const char* path, mode_t mode) {
  NEXT(creat);
  if (Below(path) && Fails("creat", path)) return -1;
  return Opened(next_creat(path, mode), path, true);
}

ssize_t write(int fd, const void* data, size_t size) {
  NEXT(write);
  if (FailsOnFd("write", fd)) return -1;
  return next_write(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
  NEXT(pwrite);
  if (FailsOnFd("pwrite", fd)) return -1;
  return next_pwrite(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
  NEXT(pwrite64);
  if (FailsOnFd("pwrite", fd)) return -1;
  return next_pwrite64(fd, data, size, at);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  NEXT(writev);
  if (FailsOnFd("writev", fd)) return -1;
  return next_writev(fd, parts, count);
}

int fsync(int fd) {
  NEXT(fsync);
  if (FailsOnFd("fsync", fd)) return -1;
  return next_fsync(fd);
}

int fdatasync(int fd) {
  NEXT(fdatasync);
  if (FailsOnFd("fdatasync", fd)) return -1;
  return next_fdatasync(fd);
}

int ftruncate(int fd, off_t size) noexcept {
  NEXT(ftruncate);
  if (FailsOnFd("ftruncate", fd)) return -1;
  return next_ftruncate(fd, size);
}

int ftruncate64(int fd, off64_t size) noexcept {
  NEXT(ftruncate64);
  if (FailsOnFd("ftruncate", fd)) return -1;
  return next_ftruncate64(fd, size);
}

// The descriptor is closed even when its close fails, as on Linux; only
// the close of a descriptor that wrote can fail.
int close(int fd) {
  NEXT(close);
  const bool fails = WritingFd(fd) && Fails("close", fdPath[fd]);
  if (WatchedFd(fd)) MarkFd(fd, 0);
  const int result = next_close(fd);
  if (fails) {
    errno = failError;
    return -1;
  }
  return result;
}

int rename(const char* from, const char* to) noexcept {
  NEXT(rename);
  if ((Below(from) || Below(to)) && Fails("rename", to)) return -1;
  return next_rename(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
  NEXT(renameat);
  if ((Below(from) || Below(to)) && Fails("renameat", to)) return -1;
  return next_renameat(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) noexcept {
  NEXT(renameat2);
  if ((Below(from) || Below(to)) && Fails("renameat2", to)) return -1;
  return next_renameat2(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) noexcept {
  NEXT(link);
  if ((Below(from) || Below(to)) && Fails("link", to)) return -1;
  return next_link(from, to);
}

int unlink(const char* path) noexcept {
  NEXT(unlink);
  if (Below(path) && Fails("unlink", path)) return -1;
  return next_unlink(path);
}

int unlinkat(int dir, const char* path, int flags) noexcept {
  NEXT(unlinkat);
  if (Below(path) && Fails("unlinkat", path)) return -1;
  return next_unlinkat(dir, path, flags);
}

int remove(const char* path) noexcept {
  NEXT(remove);
  if (Below(path) && Fails("remove", path)) return -1;
  return next_remove(path);
}

int mkdir(const char* path, mode_t mode) noexcept {
  NEXT(mkdir);
  if (Below(path) && Fails("mkdir", path)) return -1;
  return next_mkdir(path, mode);
}

int mkdirat(int dir, const char* path, mode_t mode) noexcept {
  NEXT(mkdirat);
  if (Below(path) && Fails("mkdirat", path)) return -1;
  return next_mkdirat(dir, path, mode);
}

int rmdir(const char* path) noexcept {
  NEXT(rmdir);
  if (Below(path) && Fails("rmdir", path)) return -1;
  return next_rmdir(path);
}

// A temporary file made here is written through its descriptor.
int mkstemp(char* pattern) {
  NEXT(mkstemp);
  if (Below(pattern) && Fails("mkstemp", pattern)) return -1;
  return Opened(next_mkstemp(pattern), pattern, true);
}

int mkostemp(char* pattern, int flags) {
  NEXT(mkostemp);
  if (Below(pattern) && Fails("mkostemp", pattern)) return -1;
  return Opened(next_mkostemp(pattern, flags), pattern, true);
}

FILE* fopen(const char* path, const char* mode) {
  NEXT(fopen);
  if (Writes(mode) && Below(path) && Fails("fopen", path)) return nullptr;
  return OpenedStream(next_fopen(path, mode), path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
  NEXT(fopen64);
  if (Writes(mode) && Below(path) && Fails("fopen", path)) return nullptr;
  return OpenedStream(next_fopen64(path, mode), path, mode);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* f) {
  NEXT(fwrite);
  if (WatchedStream(f) && Fails("fwrite", fdPath[::fileno(f)])) return 0;
  return next_fwrite(data, size, count, f);
}

int fputs(const char* text, FILE* f) {
  NEXT(fputs);
  if (WatchedStream(f) && Fails("fputs", fdPath[::fileno(f)])) return EOF;
  return next_fputs(text, f);
}

int fflush(FILE* f) {
  NEXT(fflush);
  if (WatchedStream(f) && Fails("fflush", fdPath[::fileno(f)])) return FailStream(f);
  return next_fflush(f);
}

// The stream is closed even when its last write fails; what it held is lost.
int fclose(FILE* f) {
  NEXT(fclose);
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
