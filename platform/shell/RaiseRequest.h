// A second start's request to the running copy, read as its bytes arrive:
// one line "RAISE <title part>" of at most kMaxBytes bytes, ended by "\n".
// The reader only keeps what came so far; the running copy feeds it
// whatever the socket holds, so that a sender that trickles its bytes never
// holds up the copy's window.
#pragma once

#include <cstddef>
#include <string>

namespace shell {

class RaiseRequest {
 public:
  static constexpr std::size_t kMaxBytes = 1024;  // the line end included
  enum class State { Reading, Complete, Refused };

  // Takes the next bytes received; the state after them. Bytes after the
  // line end, or after a refusal, are ignored.
  State Take(const char* bytes, std::size_t size);
  State Current() const { return state_; }
  // The title part of a complete request.
  const std::string& TitlePart() const { return title_; }

 private:
  std::string line_;
  std::string title_;
  State state_ = State::Reading;
};

}  // namespace shell
