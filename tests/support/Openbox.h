// A window manager that puts every window into a frame of its own
// (openbox), on a display test's X server, as a treasurer's desktop has
// one; the caller skips the test where openbox is not installed.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/XdoTool.h"
#include "support/XvfbServer.h"

namespace openbox {

// The openbox program on the PATH, or empty.
inline std::string Find() { return xvfb::FindOnPath("openbox"); }

class WindowManager {
 public:
  // Starts openbox on $DISPLAY and waits until it manages the screen: it
  // runs its start-up command only then.
  explicit WindowManager(const std::string& binary)
      : started_(::testing::TempDir() + "openbox-started-" + std::to_string(getpid())) {
    unlink(started_.c_str());
    pid_ = xdotool::Spawn({binary, "--sm-disable", "--startup", "touch " + started_});
    for (int i = 0; pid_ > 0 && i < 500 && !running(); ++i) usleep(20 * 1000);
  }
  ~WindowManager() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    unlink(started_.c_str());
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool running() const { return access(started_.c_str(), F_OK) == 0; }

 private:
  std::string started_;  // made by openbox once it manages the screen
  pid_t pid_ = -1;
};

}  // namespace openbox
