// The program on a real display (an Xvfb of the test's own; skipped where
// there is none) when that display goes: started on the sample
// installation, its tip of the day open, it is stopped for a moment, and a
// second start meanwhile is told that the copy does not answer, naming it;
// then the display goes under the open box, and the program ends within a
// bounded time, saying why, its books whole and free for the next start.
// The program is a fresh copy of this test program running as `tornel`
// does.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/OneInst.h"
#include "app/Startup.h"
#include "app/TornelApp.h"
#include "common/CommonTestUtil.h"
#include "common/ProgramFolderLock.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/host/sdl/SdlHost.h"
#include "platform/testing/Automation.h"
#include "support/ChildProcess.h"
#include "support/XvfbServer.h"
#include "tools/sampleinst/SampleInstall.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KESTROVA_LSAN 1
#endif

namespace {

// Whether the X server `display` shows a top-level window titled `title`,
// asked through Xlib as the program loads it.
bool ShowsWindowTitled(const std::string& display, const std::string& title) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  if (!x11) return false;
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = int (*)(void*);
  using RootOf = unsigned long (*)(void*);
  using QueryTree = int (*)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*);
  using FetchName = int (*)(void*, unsigned long, char**);
  using Free = int (*)(void*);
  using ErrorHandler = int (*)(void*, void*);
  using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
  auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
  auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
  auto root = reinterpret_cast<RootOf>(dlsym(x11, "XDefaultRootWindow"));
  auto query = reinterpret_cast<QueryTree>(dlsym(x11, "XQueryTree"));
  auto fetch = reinterpret_cast<FetchName>(dlsym(x11, "XFetchName"));
  auto release = reinterpret_cast<Free>(dlsym(x11, "XFree"));
  auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
  bool found = false;
  if (open && close && root && query && fetch && release && setHandler) {
    // A window listed may be gone by the time its name is asked (the splash
    // closing while the tip opens): Xlib's own handler would end this test
    // program on that BadWindow, leaving the program under test running.
    const ErrorHandler previous = setHandler([](void*, void*) { return 0; });
    if (void* d = open(display.c_str())) {
      unsigned long rootBack = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (query(d, root(d), &rootBack, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
          char* name = nullptr;
          if (fetch(d, children[i], &name) && name) {
            found = title == name;
            release(name);
          }
        }
        if (children) release(children);
      }
      close(d);
    }
    setHandler(previous);
  }
  dlclose(x11);
  return found;
}

}  // namespace

// Run only by the test below, in a process of its own, as `tornel` runs.
TEST(DisplayLost, DISABLED_TheProgram) {
#ifdef KESTROVA_LSAN
  __lsan::ScopedDisabler noLeakChecks;  // the X libraries keep what they allocate
#endif
  char name[] = "tornel";
  char* argv[] = {name, nullptr};
  ASSERT_TRUE(platform::SelectHost(1, argv));
  WireProgram();
  CTornelApp app;
  if (app.InitInstance()) app.Run();
  else app.ExitInstance();
}

TEST(DisplayLost, TheProgramEndsWhenItsDisplayGoesAndAStartMeanwhileIsTold) {
  using namespace std::chrono_literals;
  auto server = xvfb::StartIfInstalled();
  if (!server) GTEST_SKIP() << "no Xvfb";
  ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
  const std::string display = server->display();
  const class TempFolder home, runtime;  // the class, not the program's folder name
  ASSERT_EQ(::chmod(runtime.path().c_str(), 0700), 0);
  InstallOptions sample;
  sample.folder = home / "tornel";
  sample.year = 2026;
  // Made in a process of its own, which lets go of the year as it ends.
  const pid_t maker = fork();
  if (maker == 0) _exit(MakeInstallation(sample) ? 0 : 1);
  int made = -1;
  ASSERT_EQ(waitpid(maker, &made, 0), maker);
  ASSERT_TRUE(WIFEXITED(made) && WEXITSTATUS(made) == 0) << "no sample installation";

  const child_process::Child program = child_process::SpawnThisTest(
      "DisplayLost.DISABLED_TheProgram",
      {"DISPLAY=" + display, "KESTROVA_HOME=" + sample.folder, "XDG_RUNTIME_DIR=" + runtime.path(),
       "HOME=" + home.path(), std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
       "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(program.pid, 0);

  // The start ends in its tip of the day, a box over the main window.
  bool shown = false;
  for (int i = 0; i < 600 && !shown; ++i) {
    std::this_thread::sleep_for(100ms);
    shown = ShowsWindowTitled(display, "Tip of the Day");
  }
  if (!shown) child_process::WaitForExit(program.pid, 0ms, nullptr);
  ASSERT_TRUE(shown) << "the program showed no tip of the day: " << child_process::ReadFor(program.errors, 1s);

  // Stopped, it answers nobody: a second start says so, naming it.
  kill(program.pid, SIGSTOP);
  automation::AlwaysAnswer("", "", IDOK);
  const std::size_t before = automation::ModalLog().size();
  {
    COneInst second;
    second.SetName("Kestrova");
    second.SetFolder(sample.folder.c_str());
    EXPECT_EQ(second.Check(1), 0);
  }
  std::string told;
  for (std::size_t i = before; i < automation::ModalLog().size(); ++i) told += automation::ModalLog()[i].text;
  EXPECT_NE(told.find("(process " + std::to_string(program.pid) + "), but it does not answer"), std::string::npos)
      << told;
  kill(program.pid, SIGCONT);

  // The display goes under the open box.
  server.reset();
  int status = -1;
  const bool ended = child_process::WaitForExit(program.pid, 15s, &status);
  const std::string said = child_process::ReadFor(program.errors, 2s);
  close(program.errors);
  ASSERT_TRUE(ended) << "the program was still running 15 s after its display went";
  ASSERT_TRUE(WIFEXITED(status)) << said;
  EXPECT_EQ(WEXITSTATUS(status), platform::kDisplayLostExitCode) << said;
  EXPECT_NE(said.find("the connection to the display " + display + " was lost"), std::string::npos) << said;

  // What the end keeps: the books' folders are free for the next start.
  ProgramFolderHold next;
  EXPECT_EQ(next.Take(sample.folder, true), ProgramFolderHold::Result::kHeld);
  const int year = ::open((sample.folder + "/fy2026").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(year, 0);
  EXPECT_EQ(::flock(year, LOCK_EX | LOCK_NB), 0) << "the year's folder is no longer held";
  ::close(year);
}
