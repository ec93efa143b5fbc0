// The SDL2 host when its X server goes away under an open box (skipped
// without Xvfb): the program ends within a bounded time, saying why,
// rather than spin for ever on the dead connection. The program is a
// fresh copy of this test program showing a box on an Xvfb of the test's
// own, which the test then stops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/dialogs/MessageBox.h"
#include "platform/host/sdl/SdlHost.h"
#include "platform/window/Window.h"
#include "support/ChildProcess.h"
#include "support/XvfbServer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KESTROVA_LSAN 1
#endif

namespace {

constexpr int kReadyFd = 3;  // the box's loop says it runs on it

void TellBoxShown(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  (void)!write(kReadyFd, "up\n", 3);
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
  using namespace std::chrono_literals;
  auto server = xvfb::StartIfInstalled();
  if (!server) GTEST_SKIP() << "no Xvfb";
  ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
  const std::string display = server->display();
  const child_process::Child program = child_process::SpawnThisTest(
      "SdlDisplayLost.DISABLED_ShowsABox",
      {"DISPLAY=" + display, std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
       "ASAN_OPTIONS=detect_leaks=0"},
      kReadyFd);
  ASSERT_GT(program.pid, 0);
  const bool shown = child_process::ReadFor(program.extra, 60s, "up").find("up") != std::string::npos;
  // The display goes, the box still open.
  server.reset();
  int status = -1;
  const bool ended = child_process::WaitForExit(program.pid, 15s, &status);
  const std::string said = child_process::ReadFor(program.errors, 2s);
  close(program.extra);
  close(program.errors);
  ASSERT_TRUE(shown) << "the box never showed: " << said;
  ASSERT_TRUE(ended) << "the program was still running 15 s after its display went";
  ASSERT_TRUE(WIFEXITED(status)) << said;
  EXPECT_EQ(WEXITSTATUS(status), platform::kDisplayLostExitCode) << said;
  EXPECT_NE(said.find("the connection to the display " + display + " was lost"), std::string::npos) << said;
}
