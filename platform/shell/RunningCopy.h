// The single running copy: the first start listens on a local socket of the
// user's runtime folder; a second start (which finds the named mutex taken)
// asks it over that socket to raise its main window and then ends, and
// learns whether it answered at all.
#pragma once

#include <string>

#include "platform/base/types.h"

namespace shell {

// The first copy: listens for raise requests under `name` and answers them
// from a timer of the message loop (every `pollMs`). False when the socket
// cannot be made. Stop ends it.
bool ListenForSecondStarts(const std::string& name, UINT pollMs = 200);
void StopListening();
// Reads what second starts have sent by now and answers each whole
// request; never waits on a sender (one that has not sent its whole request
// within two seconds is dropped). Called by the timer.
void ServeSecondStarts();

// How the running copy answered a raise request.
enum class RaiseAnswer {
  kRaised,        // it found its window and brought it forward
  kNoSuchWindow,  // it answered, but has no such window (yet)
  kNoAnswer,      // nobody listens, takes the request or answers within the time
};

// The second start: asks the copy listening under `name` in the user's
// own runtime folder (never anywhere else) to raise its top-level window
// whose title contains `titlePart`, waiting at most `timeoutMs` for its
// answer; never longer, whatever the copy does.
RaiseAnswer AskRunningCopyToRaise(const std::string& name, const std::string& titlePart, int timeoutMs = 2000);
// The socket file this copy listens on; empty when it does not listen.
std::string ListeningSocketPath();

// Raises this process's top-level window whose title contains `titlePart`:
// restored when minimized, then brought to the front. The window, or null.
HWND RaiseWindowByTitle(const std::string& titlePart);

}  // namespace shell
