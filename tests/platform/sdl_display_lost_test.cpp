// The SDL2 host when its X server goes away under an open box (skipped
// without Xvfb): the program ends within a bounded time, saying why,
// rather than spin for ever on the dead connection. The program is a
// fresh copy of this test program showing a box on an Xvfb of the test's
// own, which the test then stops.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/dialogs/MessageBox.h"
#include "platform/host/sdl/SdlHost.h"
#include "platform/window/Window.h"
#include "support/XvfbServer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KESTROVA_LSAN 1
#endif

extern char** environ;

namespace {

constexpr int kReadyFd = 3;  // the box's loop says it runs on it

void TellBoxShown(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  (void)!write(kReadyFd, "up\n", 3);
}

// Everything a descriptor gives until it closes or `limit` has passed.
std::string ReadUntil(int fd, std::chrono::seconds limit, const std::string& enough = "") {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end && (enough.empty() || got.find(enough) == std::string::npos)) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char bytes[512];
    const ssize_t n = read(fd, bytes, sizeof bytes);
    if (n <= 0) break;
    got.append(bytes, static_cast<std::size_t>(n));
  }
  return got;
}

}  // namespace

// Run only by the test below, in a process of its own.
TEST(SdlDisplayLost, DISABLED_ShowsABox) {
#ifdef KESTROVA_LSAN
  __lsan::ScopedDisabler noLeakChecks;  // the X libraries keep what they allocate
#endif
  std::unique_ptr<platform::SdlHost> host = platform::SdlHost::Open();
  ASSERT_NE(host, nullptr);
  platform::SetHost(std::move(host));
  // A main window under a dialog under the box, as a question asked over a
  // record's dialog stands.
  HWND main = CreateWindowEx(0, "STATIC", "Kestrova", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
  HWND dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, "STATIC", "Account Information",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 50, 50, 300, 200, main, nullptr,
                               nullptr, nullptr);
  ASSERT_TRUE(main && dialog);
  SetTimer(nullptr, 0, 100, TellBoxShown);
  MessageBox(dialog, "Do you wish to save your changes?", "Question", MB_YESNOCANCEL);
}

TEST(SdlDisplayLost, AProgramWhoseDisplayGoesUnderABoxEnds) {
  const std::string binary = xvfb::Find();
  if (binary.empty()) GTEST_SKIP() << "no Xvfb";
  auto server = std::make_unique<xvfb::Server>(binary);
  ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";

  int ready[2], errors[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(errors), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  char filter[] = "--gtest_filter=SdlDisplayLost.DISABLED_ShowsABox";
  char disabled[] = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter, disabled, nullptr};
  const std::string display = "DISPLAY=" + server->display();
  const std::string path = std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  std::string asan = "ASAN_OPTIONS=detect_leaks=0";
  char* envp[] = {const_cast<char*>(display.c_str()), const_cast<char*>(path.c_str()), asan.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(ready[1]);
  close(errors[1]);

  const bool shown = ReadUntil(ready[0], std::chrono::seconds(60), "up").find("up") != std::string::npos;
  // The display goes, the box still open.
  server.reset();
  int status = -1;
  const auto lost = std::chrono::steady_clock::now();
  while (waitpid(child, &status, WNOHANG) != child) {
    if (std::chrono::steady_clock::now() - lost > std::chrono::seconds(15)) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the program was still running 15 s after its display went";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::string said = ReadUntil(errors[0], std::chrono::seconds(2));
  close(ready[0]);
  close(errors[0]);
  ASSERT_TRUE(shown) << "the box never showed: " << said;
  ASSERT_TRUE(WIFEXITED(status)) << said;
  EXPECT_EQ(WEXITSTATUS(status), platform::kDisplayLostExitCode) << said;
  EXPECT_NE(said.find("the connection to the display " + std::string(display.substr(8)) + " was lost"),
            std::string::npos)
      << said;
}
