// readfail_at.so: the shared readfail.so (a file whose path contains $READFAIL_ON is opened as usual, but every
// read of it fails with EIO; READFAIL_MODE=open or eacces: its open fails with EIO or EACCES), with a file opened
// through its folder's descriptor matched by its folder's path and its name. Each failure is logged on stderr as
// "READFAIL <how> <path>". Only the program's own open/openat/read calls (libc entry points) are seen.
// Build: gcc -O2 -shared -fPIC -o readfail_at.so readfail_at.c -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <stdlib.h>

#include "atpath.h"

static char marked[4096];
static int mode(void) {
  const char* m = getenv("READFAIL_MODE");
  return !m ? 0 : !strcmp(m, "open") ? 1 : !strcmp(m, "eacces") ? 2 : 0;
}
static int hit(const char* p) {
  const char* o = getenv("READFAIL_ON");
  return o && *o && p && strstr(p, o);
}
static int refuse(const char* p) {
  if (!hit(p) || !mode()) return 0;
  fprintf(stderr, "READFAIL open %s\n", p);
  errno = mode() == 2 ? EACCES : EIO;
  return 1;
}
static int opened(int fd, const char* p) {
  if (fd >= 0 && fd < 4096) marked[fd] = (char)hit(p);
  return fd;
}
static mode_t mode_of(int f, va_list ap) { return (f & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0; }

#define NEXT(fn) static __typeof__(&fn) next; if (!next) next = (__typeof__(&fn))dlsym(RTLD_NEXT, #fn)

int open(const char* p, int f, ...) {
  NEXT(open);
  va_list ap; va_start(ap, f); mode_t m = mode_of(f, ap); va_end(ap);
  return refuse(p) ? -1 : opened(next(p, f, m), p);
}
int open64(const char* p, int f, ...) {
  NEXT(open64);
  va_list ap; va_start(ap, f); mode_t m = mode_of(f, ap); va_end(ap);
  return refuse(p) ? -1 : opened(next(p, f, m), p);
}
int openat(int d, const char* p, int f, ...) {
  NEXT(openat);
  va_list ap; va_start(ap, f); mode_t m = mode_of(f, ap); va_end(ap);
  char buf[8192]; const char* full = at_path(d, p, buf, sizeof buf);
  return refuse(full) ? -1 : opened(next(d, p, f, m), full);
}
int openat64(int d, const char* p, int f, ...) {
  NEXT(openat64);
  va_list ap; va_start(ap, f); mode_t m = mode_of(f, ap); va_end(ap);
  char buf[8192]; const char* full = at_path(d, p, buf, sizeof buf);
  return refuse(full) ? -1 : opened(next(d, p, f, m), full);
}
int __open_2(const char* p, int f) { return open(p, f); }
int __open64_2(const char* p, int f) { return open64(p, f); }
ssize_t read(int fd, void* b, size_t n) {
  NEXT(read);
  if (fd >= 0 && fd < 4096 && marked[fd]) { fprintf(stderr, "READFAIL read fd %d\n", fd); errno = EIO; return -1; }
  return next(fd, b, n);
}
ssize_t pread(int fd, void* b, size_t n, off_t o) {
  NEXT(pread);
  if (fd >= 0 && fd < 4096 && marked[fd]) { fprintf(stderr, "READFAIL pread fd %d\n", fd); errno = EIO; return -1; }
  return next(fd, b, n, o);
}
ssize_t __read_chk(int fd, void* b, size_t n, size_t bl) { (void)bl; return read(fd, b, n); }
int close(int fd) {
  NEXT(close);
  if (fd >= 0 && fd < 4096) marked[fd] = 0;
  return next(fd);
}
