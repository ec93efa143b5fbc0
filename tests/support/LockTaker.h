// Locks whose taker is gone, as a shell's "flock 9" leaves one: a process
// opens the file, starts one that takes its lock and ends, and holds the
// lock on through the descriptor they share. The system's list of locks
// names the taker still, after it ended and after another program has
// come to run under its number.
#pragma once

#include <sys/types.h>

#include <string>

namespace lock_taker {

class KeptPastItsTaker {
 public:
  // The lock of the file `path`, taken and kept so by processes of the
  // user `user` (-1: this process's own; another one needs root).
  explicit KeptPastItsTaker(const std::string& path, uid_t user = static_cast<uid_t>(-1));
  // The keeper ended, and the lock with it.
  ~KeptPastItsTaker();
  KeptPastItsTaker(const KeptPastItsTaker&) = delete;
  KeptPastItsTaker& operator=(const KeptPastItsTaker&) = delete;

  // Whether the lock is held so, its taker ended and gone.
  bool Held() const { return taker_ > 0; }
  pid_t Taker() const { return taker_; }
  pid_t Keeper() const { return keeper_; }

 private:
  pid_t keeper_ = -1;
  pid_t taker_ = -1;
  int done_ = -1;  // closed, the keeper ends
};

// Starts `program` (with `argument`) as a child of this process under the
// process number `id`, which no process has now (needs root); its process,
// or -1 with errno set (EEXIST: the number was taken meanwhile).
pid_t StartUnderNumber(pid_t id, const char* program, const char* argument);

}  // namespace lock_taker
