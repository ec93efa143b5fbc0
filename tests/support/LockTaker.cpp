/*
 * A keeper process opens the file and forks a taker, which locks the shared descriptor and exits.
 * The keeper reports the taker's number through one pipe, then blocks on a second until the
 * destructor closes it. A separate function starts a program under a chosen process number, such
 * as one a taker has left.
 */
#include "support/LockTaker.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace lock_taker {

KeptPastItsTaker::KeptPastItsTaker(const std::string& path, uid_t user) {
  int told[2], done[2];
  if (::pipe(told) != 0) return;
  if (::pipe(done) != 0) {
    ::close(told[0]);
    ::close(told[1]);
    return;
  }
  keeper_ = ::fork();
  if (keeper_ == 0) {
    ::close(told[0]);
    ::close(done[1]);
    // The group changes first: once the user is no longer root, setgid would be refused.
    const bool as = user == static_cast<uid_t>(-1) || (::setgid(user) == 0 && ::setuid(user) == 0);
    // Open to read: anyone the file's mode lets read it may lock it.
    const int fd = as ? ::open(path.c_str(), O_RDONLY) : -1;
    pid_t taker = -1;
    // flock belongs to the open file description that fork shares, so the taker's exit leaves the
    // lock in place while the keeper has fd open.
    if (fd >= 0 && (taker = ::fork()) == 0) ::_exit(::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    int status = 0;
    // Waiting also reaps the taker, which frees its number before the parent hears of it.
    const bool taken = taker > 0 && ::waitpid(taker, &status, 0) == taker && WIFEXITED(status) &&
                       WEXITSTATUS(status) == 0;
    const pid_t said = taken ? taker : -1;
    (void)!::write(told[1], &said, sizeof said);
    // Nothing is written to this pipe; the read ends at end of file, so the keeper had to close
    // its own write end first.
    char byte;
    (void)!::read(done[0], &byte, 1);
    ::_exit(0);
  }
  ::close(told[1]);
  ::close(done[0]);
  done_ = done[1];
  pid_t taker = -1;
  if (keeper_ > 0 && ::read(told[0], &taker, sizeof taker) == static_cast<ssize_t>(sizeof taker)) taker_ = taker;
  ::close(told[0]);
}

KeptPastItsTaker::~KeptPastItsTaker() {
  // Closing must come before the wait, or the keeper would never end.
  if (done_ >= 0) ::close(done_);
  if (keeper_ > 0) ::waitpid(keeper_, nullptr, 0);
}

namespace {

// The kernel's arguments of clone3 up to the process numbers asked for.
struct CloneArgs {
  std::uint64_t flags = 0;
  std::uint64_t pidfd = 0;
  std::uint64_t childTid = 0;
  std::uint64_t parentTid = 0;
  std::uint64_t exitSignal = 0;
  std::uint64_t stack = 0;
  std::uint64_t stackSize = 0;
  std::uint64_t tls = 0;
  std::uint64_t setTid = 0;
  std::uint64_t setTidSize = 0;
};

}  // namespace

pid_t StartUnderNumber(pid_t id, const char* program, const char* argument) {
  CloneArgs args;
  args.exitSignal = SIGCHLD;
  args.setTid = reinterpret_cast<std::uint64_t>(&id);
  // One entry: the number in the caller's own process namespace.
  args.setTidSize = 1;
  // With no stack given, the child continues here on a copy of this one, as after fork, and sees
  // 0.
  const long started = ::syscall(SYS_clone3, &args, sizeof args);
  if (started == 0) {
    ::execl(program, program, argument, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return started < 0 ? -1 : static_cast<pid_t>(started);
}

}  // namespace lock_taker
