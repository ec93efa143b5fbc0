// The raise requests between a second start and the running copy, over a
// Unix stream socket: one line "RAISE <title part>", answered "OK" or "NONE".
// The running copy serves them from its message loop without ever waiting
// on a sender: each accepted connection keeps what it has sent so far, and
// a request not whole within a short time is dropped.
#include "platform/shell/RunningCopy.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/base/DiskName.h"
#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"
#include "platform/shell/Mutex.h"
#include "platform/shell/RaiseRequest.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace shell {

namespace {

int g_listen = -1;
// The runtime folder the socket was made in, held while it listens: the
// socket is removed from that folder, and only while it is the one made.
int g_folder = -1;
std::string g_socketName;
struct stat g_socketMade {};
std::string g_socketPath;
UINT_PTR g_timer = 0;

using Clock = std::chrono::steady_clock;
// The time a second start has to send its whole request, and the requests
// read at once: more senders wait in the listening queue.
constexpr auto kRequestTime = std::chrono::seconds(2);
constexpr std::size_t kMaxPending = 8;

// A connection whose request is still coming.
struct Pending {
  int fd;
  Clock::time_point deadline;
  RaiseRequest request;
};
std::vector<Pending> g_pending;

void DropPending() {
  for (const Pending& p : g_pending) close(p.fd);
  g_pending.clear();
}

bool PathAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  // The socket's path as the disk names it.
  std::string disk;
  if (!DiskNameOf(path, &disk) || disk.empty() || disk.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, disk.c_str(), disk.size() + 1);
  return true;
}

struct Search {
  const std::string* part;
  HWND found;
};

BOOL FindByTitle(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  char title[512];
  GetWindowText(w, title, sizeof title);
  if (!IsWindowVisible(w) || !std::strstr(title, s->part->c_str())) return TRUE;
  s->found = w;
  return FALSE;
}

// Reads one line (up to 1 KB) within the time left; false on timeout.
// Only the second start waits on its answer this way.
bool ReadLine(int fd, std::string* line, int timeoutMs) {
  line->clear();
  char c;
  while (line->size() < 1024) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    if (read(fd, &c, 1) != 1) return false;
    if (c == '\n') return true;
    *line += c;
  }
  return false;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void OnTimer(HWND, UINT, UINT_PTR, DWORD) { ServeSecondStarts(); }

// Reads what the sender has sent by now, without waiting, and answers a
// whole request. False when the connection is done with (answered, refused,
// closed by the sender or failed).
bool Advance(Pending& p) {
  char bytes[256];
  for (;;) {
    const ssize_t n = recv(p.fd, bytes, sizeof bytes, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    switch (p.request.Take(bytes, static_cast<std::size_t>(n))) {
      case RaiseRequest::State::Reading: break;
      case RaiseRequest::State::Refused: return false;
      case RaiseRequest::State::Complete:
        WriteAll(p.fd, RaiseWindowByTitle(p.request.TitlePart()) ? "OK\n" : "NONE\n");
        return false;
    }
  }
}

}  // namespace

HWND RaiseWindowByTitle(const std::string& titlePart) {
  Search s{&titlePart, nullptr};
  EnumWindows(FindByTitle, reinterpret_cast<LPARAM>(&s));
  if (!s.found) return nullptr;
  if (IsIconic(s.found)) ShowWindow(s.found, SW_RESTORE);
  SetForegroundWindow(s.found);
  return s.found;
}

bool ListenForSecondStarts(const std::string& name, UINT pollMs) {
  StopListening();
  std::string folder;
  const int dir = OpenRuntimeFolder(&folder);
  if (dir < 0) return false;
  const std::string socketName = RuntimeName(name, ".sock");
  // Bound through the folder held (its entry in /proc leads to it whatever
  // its path stands for now); the path is what second starts connect to.
  sockaddr_un addr, held;
  const bool named = PathAddress(folder + "/" + socketName, &addr) &&
                     PathAddress("/proc/self/fd/" + std::to_string(dir) + "/" + socketName, &held);
  const int fd = named ? socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0) : -1;
  if (fd < 0) {
    close(dir);
    return false;
  }
  // A socket file left by a copy that crashed is stale: the caller holds
  // the mutex, so no other copy listens on it.
  struct stat st {};
  if (LookInFolder(dir, socketName, false, &st) && !S_ISDIR(st.st_mode)) RemoveOwnFileIn(dir, socketName, st);
  if (bind(fd, reinterpret_cast<sockaddr*>(&held), sizeof held) != 0 || listen(fd, 4) != 0 ||
      !LookInFolder(dir, socketName, false, &g_socketMade)) {
    close(fd);
    close(dir);
    return false;
  }
  g_listen = fd;
  g_folder = dir;
  g_socketName = socketName;
  g_socketPath = folder + "/" + socketName;
  if (pollMs) g_timer = SetTimer(nullptr, 0, pollMs, OnTimer);
  return true;
}

void StopListening() {
  if (g_timer) KillTimer(nullptr, g_timer);
  g_timer = 0;
  DropPending();
  if (g_listen >= 0) {
    close(g_listen);
    RemoveOwnFileIn(g_folder, g_socketName, g_socketMade);
    close(g_folder);
  }
  g_listen = -1;
  g_folder = -1;
}

void ServeSecondStarts() {
  if (g_listen < 0) return;
  while (g_pending.size() < kMaxPending) {
    const int c = accept4(g_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (c < 0) break;
    g_pending.push_back({c, Clock::now() + kRequestTime, RaiseRequest()});
  }
  const Clock::time_point now = Clock::now();
  for (std::size_t i = 0; i < g_pending.size();) {
    Pending& p = g_pending[i];
    if (Advance(p) && now < p.deadline) {
      ++i;
      continue;
    }
    close(p.fd);
    g_pending.erase(g_pending.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::string ListeningSocketPath() { return g_listen >= 0 ? g_socketPath : std::string(); }

RaiseAnswer AskRunningCopyToRaise(const std::string& name, const std::string& titlePart, int timeoutMs) {
  if (titlePart.find('\n') != std::string::npos) return RaiseAnswer::kNoAnswer;
  // The socket in the user's own private runtime folder, reached through
  // the folder opened and looked at, never through its path again.
  std::string folder;
  const int dir = OpenRuntimeFolder(&folder);
  if (dir < 0) return RaiseAnswer::kNoAnswer;
  sockaddr_un addr;
  const bool named = PathAddress("/proc/self/fd/" + std::to_string(dir) + "/" + RuntimeName(name, ".sock"), &addr);
  // Never waits to be let in: a copy that has stopped taking requests
  // leaves them queued, and once its queue is full a waiting connect would
  // never return.
  const int fd = named ? socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0) : -1;
  std::string answer;
  const bool answered = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                        WriteAll(fd, "RAISE " + titlePart + "\n") && ReadLine(fd, &answer, timeoutMs);
  if (fd >= 0) close(fd);
  close(dir);
  if (!answered) return RaiseAnswer::kNoAnswer;
  return answer == "OK" ? RaiseAnswer::kRaised : RaiseAnswer::kNoSuchWindow;
}

}  // namespace shell
