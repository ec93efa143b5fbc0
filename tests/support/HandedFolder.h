// Folders someone else hands the programs (an archive unpacked, a copy, a
// stick, a shared folder): what may stand under a name the program reads
// or writes, and a run of the program over such a folder in a child
// process under a time limit, so that a hang or an abort fails the row
// that caused it instead of the whole test program. The boxes the run
// shows are answered (their default) and sent to the parent as they show.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"

namespace handed {

// A sanitizer keeps its own reserve of the address space: no limit holds it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceLimited = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSpaceLimited = false;
#else
inline constexpr bool kAddressSpaceLimited = true;
#endif
#else
inline constexpr bool kAddressSpaceLimited = true;
#endif

// What stands under a name.
enum class Put {
  kLinkOutside,  // a symbolic link to a file outside the folder (its bytes compared after the run)
  kLinkDevNull,  // a symbolic link to /dev/null
  kLinkDevZero,  // a symbolic link to /dev/zero (a reader that does not look reads it for ever)
  kFifo,         // a FIFO
  kDevice,       // a character device: /dev/zero's (mknod, as root), else a link to /dev/zero
  kSparse,       // a regular file of 30 GB, sparse
  kScript,       // a script the user may run (mode 755, as a copy from a stick has it) that writes ScriptMark
  kFolder,       // a folder
};

inline const char* Named(Put what) {
  switch (what) {
    case Put::kLinkOutside: return "a link to a file outside";
    case Put::kLinkDevNull: return "a link to /dev/null";
    case Put::kLinkDevZero: return "a link to /dev/zero";
    case Put::kFifo: return "a FIFO";
    case Put::kDevice: return "a device";
    case Put::kSparse: return "a 30 GB sparse file";
    case Put::kScript: return "a script";
    case Put::kFolder: return "a folder";
  }
  return "";
}

// One row of a handed-folders table: the run that reads or writes the
// folder, the name in it, what stands there, and a piece of the words the
// run must show (null: nothing is to be said).
struct Row {
  const char* run;
  const char* name;
  Put what;
  const char* told;
};

// A row as a test's name and its failures show it.
inline void PrintTo(const Row& row, std::ostream* out) {
  *out << row.run << ": " << row.name << " as " << Named(row.what);
}

// The file a kLinkOutside leads to, in `outside`.
inline std::string OutsideFile(const std::string& outside) { return outside + "/victim"; }
// The file a kScript writes when it runs, in `outside`.
inline std::string ScriptMark(const std::string& outside) { return outside + "/the script ran"; }

// Lays `what` under `path` (whatever stood there goes first); the file a
// link leads to is made in `outside` with bytes of its own. False when it
// could not be laid.
inline bool PutUnder(Put what, const std::string& path, const std::string& outside) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  switch (what) {
    case Put::kLinkOutside: {
      const std::string victim = OutsideFile(outside);
      if (!std::filesystem::exists(victim)) std::ofstream(victim, std::ios::binary) << std::string(4096, '\0') << "mine";
      return ::symlink(victim.c_str(), path.c_str()) == 0;
    }
    case Put::kLinkDevNull: return ::symlink("/dev/null", path.c_str()) == 0;
    case Put::kLinkDevZero: return ::symlink("/dev/zero", path.c_str()) == 0;
    case Put::kFifo: return ::mkfifo(path.c_str(), 0600) == 0;
    case Put::kDevice:
      if (::geteuid() == 0 && ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0) return true;
      return ::symlink("/dev/zero", path.c_str()) == 0;
    case Put::kSparse: {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      const bool made = fd >= 0 && ::ftruncate(fd, 30LL << 30) == 0;
      if (fd >= 0) ::close(fd);
      return made;
    }
    case Put::kScript: {
      std::ofstream(path, std::ios::binary) << "#!/bin/sh\necho ran > '" << ScriptMark(outside) << "'\n";
      return ::chmod(path.c_str(), 0755) == 0;
    }
    case Put::kFolder: return ::mkdir(path.c_str(), 0700) == 0;
  }
  return false;
}

// Every file below `folder` by its path from there, with its bytes (links
// as what they name, never followed).
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
    const std::string name = fs::relative(e.path(), folder).string();
    if (e.is_symlink()) files[name] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      files[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return files;
}

// The names whose bytes differ between two snapshots, or that only one
// holds (for a failure's words: the bytes themselves may be megabytes).
inline std::string Changed(const std::map<std::string, std::string>& before,
                           const std::map<std::string, std::string>& after) {
  std::string names;
  for (const auto& [name, bytes] : before)
    if (!after.count(name) || after.at(name) != bytes) names += " " + name;
  for (const auto& [name, bytes] : after)
    if (!before.count(name)) names += " " + name;
  return names;
}

// How a run in a child ended.
struct Ran {
  bool hung = false;     // killed at the time limit
  int signal = 0;        // ended by a signal (SIGABRT: an abort, std::bad_alloc)
  int exitCode = -1;
  std::vector<std::string> boxes;  // "Caption: text" of every box, in order
  bool Told(const std::string& part) const {
    for (const std::string& b : boxes)
      if (b.find(part) != std::string::npos) return true;
    return false;
  }
  std::string Shown() const {
    std::string all;
    for (const std::string& b : boxes) all += "\n  [" + b + "]";
    return all.empty() ? " (no box)" : all;
  }
};

// Runs `run` in a child process with `seconds` to end; every box it shows
// is answered with its default (OK, Yes, or `answer` when not 0) and sent
// to the parent at once. The child's address space is held to `memory`
// bytes (but under a sanitizer), so that a read of a huge file ends in the
// abort it would cause.
inline Ran RunLimited(const std::function<void()>& run, int seconds = 30, long long memory = 4LL << 30,
                      int answer = 0) {
  int pipeFds[2];
  Ran ran;
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return ran;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    const int out = pipeFds[1];
    automation::ClearResponder();
    automation::SetResponder([out, answer](const automation::ModalInfo& info) {
      if (info.caption == "Progress") return 0;  // shown, never asked
      const std::string line = info.caption + ": " + info.text;
      std::string framed = std::to_string(line.size()) + "\n" + line;
      for (std::size_t done = 0; done < framed.size();) {
        const ssize_t n = ::write(out, framed.data() + done, framed.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      if (info.kind != "messagebox") return answer ? answer : IDCANCEL;
      if (answer) return answer;
      const UINT buttons = info.type & 0x0F;
      return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    });
    automation::SetUnansweredHandler([](const automation::ModalInfo&) { return platform::kNoAnswer; });
    if (memory > 0 && kAddressSpaceLimited) {
      struct rlimit limit {static_cast<rlim_t>(memory), static_cast<rlim_t>(memory)};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    // Whatever escapes the run ends the child as the program would end
    // (std::terminate: SIGABRT), never in the test framework's hands, which
    // would go on running the next cases in the child.
    try {
      run();
    } catch (...) {
      std::abort();
    }
    std::fflush(nullptr);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string got;
  timespec start {};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  int status = 0;
  bool ended = false;
  for (;;) {
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long elapsed = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (elapsed > seconds * 1000LL) break;
    pollfd p{pipeFds[0], POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      char buffer[4096];
      const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
    }
    if (::waitpid(child, &status, WNOHANG) == child) {
      ended = true;
      break;
    }
  }
  if (!ended) {
    ran.hung = true;
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  } else {
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
    if (WIFSIGNALED(status)) ran.signal = WTERMSIG(status);
    if (WIFEXITED(status)) ran.exitCode = WEXITSTATUS(status);
  }
  ::close(pipeFds[0]);
  for (std::size_t at = 0; at < got.size();) {
    const std::size_t nl = got.find('\n', at);
    if (nl == std::string::npos) break;
    const std::size_t length = std::stoul(got.substr(at, nl - at));
    ran.boxes.push_back(got.substr(nl + 1, length));
    at = nl + 1 + length;
  }
  return ran;
}

}  // namespace handed
