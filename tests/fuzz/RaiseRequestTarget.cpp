// The running copy's reader of a second start's request: the bytes read in
// one piece and in pieces the input chooses give the same request, and
// sent over the copy's socket they are answered exactly when they make a
// whole request.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "platform/shell/RaiseRequest.h"
#include "platform/shell/RunningCopy.h"

namespace fuzz {

namespace {

// The answer of the running copy to `bytes` sent whole by a sender that
// then stops sending; empty when the copy answered nothing.
std::string AskOverSocket(const std::uint8_t* bytes, std::size_t size) {
  // Under a name of this process's own, so that fuzzers running at once do
  // not meet; the socket file goes at the end.
  static const struct Listener {
    Listener() : listening(shell::ListenForSecondStarts("KestrovaFuzzRaise" + std::to_string(getpid()), 0)) {}
    ~Listener() { shell::StopListening(); }
    bool listening;
  } listener;
  FuzzCheck(listener.listening, "the copy listens");
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", shell::ListeningSocketPath().c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  FuzzCheck(fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "the copy is reached");
  FuzzCheck(size == 0 || send(fd, bytes, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size), "the request is sent");
  shutdown(fd, SHUT_WR);
  // The whole request is there: one serving reads and answers it.
  shell::ServeSecondStarts();
  std::string answer;
  char got[16];
  for (ssize_t n; (n = recv(fd, got, sizeof got, MSG_DONTWAIT)) > 0;) answer.append(got, static_cast<std::size_t>(n));
  close(fd);
  return answer;
}

}  // namespace

// The first byte chooses the size of the pieces the rest arrives in.
void RaiseRequestText(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::size_t piece = size ? data[0] % 16 + 1 : 1;
  const char* text = reinterpret_cast<const char*>(size ? data + 1 : data);
  const std::size_t length = size ? size - 1 : 0;
  shell::RaiseRequest whole, pieces;
  ReachedReader();
  whole.Take(text, length);
  for (std::size_t at = 0; at < length; at += piece) pieces.Take(text + at, std::min(piece, length - at));
  FuzzCheck(whole.Current() == pieces.Current() && whole.TitlePart() == pieces.TitlePart(),
            "a request reads the same however its bytes arrive");
  const std::string answer = AskOverSocket(reinterpret_cast<const std::uint8_t*>(text), length);
  if (whole.Current() == shell::RaiseRequest::State::Complete)
    FuzzCheck(answer == "NONE\n", "a whole request is answered (this process has no window)");
  else FuzzCheck(answer.empty(), "anything else is dropped unanswered");
}

}  // namespace fuzz
