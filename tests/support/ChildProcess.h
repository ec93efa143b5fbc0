// A test's child processes: a disabled test of the same program run in a
// fresh process of its own (as a program is started, with the environment
// the test gives it), what it writes read within a time, and its end
// waited for within a bound, so that a child that hangs fails the test
// rather than holding it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace child_process {

// A child running one test of this program; its standard error (and the
// descriptor `extraFd`, when one is asked for) comes back through pipes.
struct Child {
  pid_t pid = -1;
  int errors = -1;  // the read end of its standard error
  int extra = -1;   // the read end of its descriptor `extraFd`
};

// Starts the disabled test `test` ("Suite.DISABLED_Name") of this program
// in a process of its own with exactly the environment `env`; its standard
// output goes nowhere.
inline Child SpawnThisTest(const std::string& test, std::vector<std::string> env, int extraFd = -1) {
  Child child;
  int errors[2] = {-1, -1}, extra[2] = {-1, -1};
  if (pipe(errors) != 0 || (extraFd >= 0 && pipe(extra) != 0)) return child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extra[1], extraFd);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=" + test;
  char disabled[] = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter.data(), disabled, nullptr};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  if (posix_spawn(&child.pid, self.c_str(), &actions, nullptr, argv, envp.data()) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(errors[1]);
  child.errors = errors[0];
  if (extraFd >= 0) {
    close(extra[1]);
    child.extra = extra[0];
  }
  return child;
}

// What `fd` gives within `limit`: until it closes, the time is up, or what
// came holds `enough` (when one is given).
inline std::string ReadFor(int fd, std::chrono::milliseconds limit, const std::string& enough = "") {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end && (enough.empty() || got.find(enough) == std::string::npos)) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char bytes[512];
    const ssize_t n = read(fd, bytes, sizeof bytes);
    if (n <= 0) break;
    got.append(bytes, static_cast<std::size_t>(n));
  }
  return got;
}

// Waits at most `limit` for the child `pid` to end, its status in `status`;
// one still running then is killed, and the answer is false.
inline bool WaitForExit(pid_t pid, std::chrono::milliseconds limit, int* status) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (waitpid(pid, status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace child_process
