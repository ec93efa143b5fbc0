// pause_at.so: the shared pause.so (holds a program at the first file-system call naming a path that contains
// $PAUSE_ON: it creates $PAUSE_FILE.reached, then waits up to 120 s until $PAUSE_FILE exists; $PAUSE_KIND: only
// the calls whose function name contains it count; $PAUSE_SKIP: that many matching calls go by first), with the
// calls relative to an open folder seen too (fstatat, statx, openat, renameat), matched by the folder's path and
// the name. Preload it into the program only.
// Build: gcc -O2 -shared -fPIC -o pause_at.so pause_at.c -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "atpath.h"

static int done;
static void maybe_pause(const char* path, const char* fn) {
  const char* kind = getenv("PAUSE_KIND");
  if (kind && *kind && !strstr(fn, kind)) return;
  const char* on = getenv("PAUSE_ON");
  const char* file = getenv("PAUSE_FILE");
  if (done || !on || !*on || !file || !path || !strstr(path, on)) return;
  static int seen;
  const char* skip = getenv("PAUSE_SKIP");
  if (skip && seen++ < atoi(skip)) return;
  done = 1;
  char reached[4096];
  snprintf(reached, sizeof reached, "%s.reached", file);
  int (*real_open)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
  int fd = real_open(reached, O_WRONLY | O_CREAT, 0600);
  if (fd >= 0) close(fd);
  for (int i = 0; i < 12000; ++i) {
    if (access(file, F_OK) == 0) return;
    usleep(10000);
  }
}
static void maybe_pause_at(int d, const char* p, const char* fn) {
  char buf[8192];
  maybe_pause(at_path(d, p, buf, sizeof buf), fn);
}
static mode_t mode_of(int f, va_list ap) { return (f & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0; }

#define NEXT(fn) static __typeof__(&fn) next; if (!next) next = (__typeof__(&fn))dlsym(RTLD_NEXT, #fn)

int lstat(const char* p, struct stat* st) { NEXT(lstat); maybe_pause(p, "lstat"); return next(p, st); }
int stat(const char* p, struct stat* st) { NEXT(stat); maybe_pause(p, "stat"); return next(p, st); }
int fstatat(int d, const char* p, struct stat* st, int f) {
  NEXT(fstatat);
  // A look at the open file itself (an empty name) is no look at a name.
  if (*p) maybe_pause_at(d, p, (f & AT_SYMLINK_NOFOLLOW) ? "fstatat lstat" : "fstatat stat");
  return next(d, p, st, f);
}
int fstatat64(int d, const char* p, struct stat64* st, int f) {
  NEXT(fstatat64);
  if (*p) maybe_pause_at(d, p, (f & AT_SYMLINK_NOFOLLOW) ? "fstatat lstat" : "fstatat stat");
  return next(d, p, st, f);
}
int statx(int d, const char* p, int f, unsigned m, struct statx* st) {
  NEXT(statx);
  if (*p) maybe_pause_at(d, p, (f & AT_SYMLINK_NOFOLLOW) ? "statx lstat" : "statx stat");
  return next(d, p, f, m, st);
}
int open(const char* p, int f, ...) {
  NEXT(open);
  va_list ap; va_start(ap, f); mode_t m = mode_of(f, ap); va_end(ap);
  maybe_pause(p, "open");
  return next(p, f, m);
}
int openat(int d, const char* p, int f, ...) {
  NEXT(openat);
  va_list ap; va_start(ap, f); mode_t m = mode_of(f, ap); va_end(ap);
  maybe_pause_at(d, p, "openat");
  return next(d, p, f, m);
}
int openat64(int d, const char* p, int f, ...) {
  NEXT(openat64);
  va_list ap; va_start(ap, f); mode_t m = mode_of(f, ap); va_end(ap);
  maybe_pause_at(d, p, "openat");
  return next(d, p, f, m);
}
FILE* fopen(const char* p, const char* mode) { NEXT(fopen); maybe_pause(p, "fopen"); return next(p, mode); }
FILE* fopen64(const char* p, const char* mode) { NEXT(fopen64); maybe_pause(p, "fopen"); return next(p, mode); }
int rename(const char* a, const char* b) { NEXT(rename); maybe_pause(b, "rename"); return next(a, b); }
int renameat(int da, const char* a, int db, const char* b) {
  NEXT(renameat);
  maybe_pause_at(db, b, "renameat");
  return next(da, a, db, b);
}
