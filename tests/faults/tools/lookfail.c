// lookfail.so: an LD_PRELOAD shim that makes the looks at a name fail, as on a disk whose folder entries cannot
// be read, or a folder above that cannot be searched: every stat, lstat, fstatat, statx, access and open of the
// name without opening the file (O_PATH, the look the program makes before it opens a file) of a path holding
// $LOOKFAIL_ON (and, with LOOKFAIL_OPEN=1, every open for reading too) fails with $LOOKFAIL_ERRNO (EIO, EACCES,
// ELOOP, ENOENT or a number; default EIO). A look relative to an open folder is matched by its name.
// With LOOKFAIL_TIMES=N only the first N such looks fail (once: 1); else every one. Each failure is logged on
// stderr as "LOOKFAIL call path", and appended as a line to $READFAIL_LOG when set (the runner gives each case one
// and counts what was injected: a case whose look failed nowhere tested nothing). Only the program's own calls
// through the C library's entry points are seen.
// With LOOKFAIL_LIST=1 the looks at names are left alone and the listings of a folder whose path holds
// $LOOKFAIL_ON fail instead (opendir, and fdopendir of a descriptor of such a folder): the look the program makes
// at what a folder holds, one listing for every name in it. With LOOKFAIL_AFTER=FILE nothing fails until FILE holds
// a line beginning "FAIL " (failshim.so's log of the call it failed): the looks after that failure alone.
// Build: gcc -O2 -shared -fPIC -o lookfail.so lookfail.c -ldl
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

static int failed;

// A failure appended to $READFAIL_LOG through the raw calls (no open of this shim's own seen).
static void logged(const char* call, const char* path) {
  const char* log = getenv("READFAIL_LOG");
  if (!log || !*log) return;
  char line[4300];
  int n = snprintf(line, sizeof line, "%d LOOKFAIL %s %s\n", (int)getpid(), call, path);
  if (n < 0) return;
  if (n >= (int)sizeof line) n = (int)sizeof line - 1;
  long fd = syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  syscall(SYS_write, fd, line, n);
  syscall(SYS_close, fd);
}

static int error_wanted(void) {
  const char* e = getenv("LOOKFAIL_ERRNO");
  if (!e || !*e || !strcmp(e, "EIO")) return EIO;
  if (!strcmp(e, "EACCES")) return EACCES;
  if (!strcmp(e, "ELOOP")) return ELOOP;
  if (!strcmp(e, "ENOENT")) return ENOENT;
  return atoi(e) > 0 ? atoi(e) : EIO;
}

// Whether the file `name` holds a line beginning "FAIL " (read through the raw calls).
static int failure_logged(const char* name) {
  long fd = syscall(SYS_openat, AT_FDCWD, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  static char text[1 << 20];
  long n = 0, got;
  while (n < (long)sizeof text - 1 && (got = syscall(SYS_read, fd, text + n, sizeof text - 1 - n)) > 0) n += got;
  syscall(SYS_close, fd);
  text[n] = '\0';
  return strncmp(text, "FAIL ", 5) == 0 || strstr(text, "\nFAIL ") != NULL;
}

// Whether the look of `call` at `path` is to fail (errno set then): a listing (`listing`) only with
// LOOKFAIL_LIST=1, a look at a name only without it.
static int fails_as(const char* call, const char* path, int listing) {
  const char* list = getenv("LOOKFAIL_LIST");
  if (listing != (list && *list == '1')) return 0;
  const char* on = getenv("LOOKFAIL_ON");
  if (!on || !*on || !path || !strstr(path, on)) return 0;
  const char* after = getenv("LOOKFAIL_AFTER");
  if (after && *after && !failure_logged(after)) return 0;
  const char* times = getenv("LOOKFAIL_TIMES");
  if (times && *times && atoi(times) > 0 && failed >= atoi(times)) return 0;
  ++failed;
  fprintf(stderr, "LOOKFAIL %s %s\n", call, path);
  logged(call, path);
  errno = error_wanted();
  return 1;
}
static int fails(const char* call, const char* path) { return fails_as(call, path, 0); }

#define NEXT(fn) static __typeof__(&fn) next; if (!next) next = (__typeof__(&fn))dlsym(RTLD_NEXT, #fn)

int stat(const char* p, struct stat* st) {
  NEXT(stat);
  return fails("stat", p) ? -1 : next(p, st);
}
int lstat(const char* p, struct stat* st) {
  NEXT(lstat);
  return fails("lstat", p) ? -1 : next(p, st);
}
int stat64(const char* p, struct stat64* st) {
  NEXT(stat64);
  return fails("stat", p) ? -1 : next(p, st);
}
int lstat64(const char* p, struct stat64* st) {
  NEXT(lstat64);
  return fails("lstat", p) ? -1 : next(p, st);
}
int fstatat(int d, const char* p, struct stat* st, int f) {
  NEXT(fstatat);
  // A look at the open file itself (an empty name) is no look at a name.
  return *p && fails("fstatat", p) ? -1 : next(d, p, st, f);
}
int fstatat64(int d, const char* p, struct stat64* st, int f) {
  NEXT(fstatat64);
  return *p && fails("fstatat", p) ? -1 : next(d, p, st, f);
}
int statx(int d, const char* p, int f, unsigned m, struct statx* st) {
  NEXT(statx);
  return *p && fails("statx", p) ? -1 : next(d, p, f, m, st);
}
int access(const char* p, int m) {
  NEXT(access);
  return fails("access", p) ? -1 : next(p, m);
}
int faccessat(int d, const char* p, int m, int f) {
  NEXT(faccessat);
  return fails("faccessat", p) ? -1 : next(d, p, m, f);
}

// An open of the name alone (O_PATH) is a look; an open for reading too, when asked.
static int read_open_fails(const char* call, const char* p, int flags) {
  const char* o = getenv("LOOKFAIL_OPEN");
  return ((flags & O_PATH) || (o && *o == '1' && (flags & O_ACCMODE) == O_RDONLY)) && fails(call, p);
}
static mode_t mode_of(int flags, va_list ap) { return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0; }
int open(const char* p, int f, ...) {
  NEXT(open);
  va_list ap; va_start(ap, f); mode_t m = mode_of(f, ap); va_end(ap);
  return read_open_fails("open", p, f) ? -1 : next(p, f, m);
}
int open64(const char* p, int f, ...) {
  NEXT(open64);
  va_list ap; va_start(ap, f); mode_t m = mode_of(f, ap); va_end(ap);
  return read_open_fails("open", p, f) ? -1 : next(p, f, m);
}
int openat(int d, const char* p, int f, ...) {
  NEXT(openat);
  va_list ap; va_start(ap, f); mode_t m = mode_of(f, ap); va_end(ap);
  return read_open_fails("openat", p, f) ? -1 : next(d, p, f, m);
}
int openat64(int d, const char* p, int f, ...) {
  NEXT(openat64);
  va_list ap; va_start(ap, f); mode_t m = mode_of(f, ap); va_end(ap);
  return read_open_fails("openat", p, f) ? -1 : next(d, p, f, m);
}

// The listings of a folder, with LOOKFAIL_LIST=1: by its path, or by the path its descriptor leads to.
DIR* opendir(const char* p) {
  NEXT(opendir);
  return fails_as("opendir", p, 1) ? NULL : next(p);
}
DIR* fdopendir(int fd) {
  NEXT(fdopendir);
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  path[n > 0 ? n : 0] = '\0';
  return n > 0 && fails_as("fdopendir", path, 1) ? NULL : next(fd);
}
