// tornel's start as the treasurer sees it: the program started as a process
// on the sample installation and timed until it first presents its main
// window, with the data (and the program) in the page cache. The headless
// host ends the process at that first present; so does the SDL host on a
// virtual X server (Xvfb, skipped where there is none) once the first
// window's pixels are on the server: the splash, or the main window when
// the splash is off.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Settings.h"
#include "tests/support/XvfbServer.h"
#include "tools/sampleinst/SampleInstall.h"

namespace {

constexpr double kGoalMs = 150;
// On a display tornel is held to a bare SDL2 program showing a window of
// the main window's size: at most this many times its time.
constexpr double kGoalPerBare = 1.0;
constexpr int kMainWindowWidth = 768, kMainWindowHeight = 576;

std::string MakeFolder(const char* name) {
  std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// Reads every file once so that the timed starts find them in the cache.
void WarmCache(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(path)) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(path))
      if (e.is_regular_file()) files.push_back(e.path());
  } else {
    files.push_back(path);
  }
  std::vector<char> buffer(1 << 16);
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
    }
  }
}

// Starts tornel on `home` and waits for it; its exit status, -1 when it
// could not be started. With a display it shows its windows there; with
// `bare` the bare SDL2 program runs there instead of tornel.
int RunTornel(const std::string& home, const std::string& runtime, const std::string& display = {},
              bool bare = false) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (display.empty()) {
      ::setenv("KESTROVA_HEADLESS", "1", 1);
    } else {
      ::unsetenv("KESTROVA_HEADLESS");
      ::unsetenv("WAYLAND_DISPLAY");
      ::setenv("DISPLAY", display.c_str(), 1);
    }
    ::setenv("KESTROVA_EXIT_AT_FIRST_PRESENT", "1", 1);
    ::setenv("KESTROVA_HOME", home.c_str(), 1);
    // A running-copy lock of its own, whatever else runs on the machine.
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    if (bare) {
      const std::string width = std::to_string(kMainWindowWidth), height = std::to_string(kMainWindowHeight);
      ::execl(KESTROVA_BARE_SDL_PROGRAM, KESTROVA_BARE_SDL_PROGRAM, width.c_str(), height.c_str(),
              static_cast<char*>(nullptr));
    }
    ::execl(KESTROVA_TORNEL_PROGRAM, KESTROVA_TORNEL_PROGRAM, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A sample installation in temporary folders, removed at the end.
struct Installation {
  std::string home = MakeFolder("kestrova-bench-home");
  std::string runtime = MakeFolder("kestrova-bench-run");

  // Makes the books; the splash shows at the start only when asked for.
  // They are made in a process of their own: a year opened here would stay
  // locked by this process, and the program started would find it in use.
  bool Make(bool splash) {
    if (home.empty() || runtime.empty()) return false;
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
      InstallOptions options;
      options.folder = home;
      options.year = 2026;
      if (!MakeInstallation(options)) ::_exit(1);
      const std::string settings = home + "/udata4.dat";
      if (SettingsSection* s = OpenSettingsSection(settings.c_str(), "OPTWARN")) {
        PutSettingFlag(s, 'D', splash ? 1 : 0);
        CloseSettingsSection(s);
      }
      ::_exit(0);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    WarmCache(home);
    WarmCache(KESTROVA_TORNEL_PROGRAM);
    return true;
  }
  ~Installation() {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    std::filesystem::remove_all(runtime, ec);
  }
};

void TimeStarts(benchmark::State& state, const Installation& books) {
  // One untimed start fills the cache with what the program itself reads.
  if (RunTornel(books.home, books.runtime) != 0) {
    state.SkipWithError("tornel did not reach its first present");
    return;
  }
  for (auto _ : state) {
    if (RunTornel(books.home, books.runtime) != 0) {
      state.SkipWithError("tornel did not reach its first present");
      break;
    }
  }
  state.counters["goal_real_time"] = kGoalMs;
}

// tornel's starts on a display, each paired with a start of the bare SDL2
// program (taking turns which goes first): the time is tornel's,
// "per_bare" the median of tornel's time over the bare program's.
void TimeStartsAgainstBare(benchmark::State& state, const Installation& books, const std::string& display) {
  if (RunTornel(books.home, books.runtime, display) != 0 || RunTornel(books.home, books.runtime, display, true) != 0) {
    state.SkipWithError("tornel or the bare program did not reach its first present");
    return;
  }
  std::vector<double> ratios;
  double bareSeconds = 0;
  for (auto _ : state) {
    double tornel = 0, bare = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool runBare = (turn + ratios.size()) % 2 == 1;
      const auto start = std::chrono::steady_clock::now();
      if (RunTornel(books.home, books.runtime, display, runBare) != 0) {
        state.SkipWithError("tornel or the bare program did not reach its first present");
        return;
      }
      (runBare ? bare : tornel) = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetIterationTime(tornel);
    bareSeconds += bare;
    ratios.push_back(tornel / bare);
  }
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  state.counters["per_bare"] = ratios[ratios.size() / 2];
  state.counters["bare_ms"] = bareSeconds * 1000 / static_cast<double>(state.iterations());
  state.counters["goal_per_bare"] = kGoalPerBare;
}

void BM_StartToFirstPresent(benchmark::State& state) {
  // Without the splash window the main window is the first thing shown.
  Installation books;
  if (!books.Make(false)) {
    state.SkipWithError("the sample installation could not be made");
    return;
  }
  TimeStarts(state, books);
}
BENCHMARK(BM_StartToFirstPresent)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start on a real X server: the first window painted, with the splash
// (argument 1) or without it (0).
void BM_StartToFirstPaintOnX(benchmark::State& state) {
  const std::string binary = xvfb::Find();
  if (binary.empty()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  xvfb::Server server(binary);
  if (server.display().empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  Installation books;
  if (!books.Make(state.range(0) != 0)) {
    state.SkipWithError("the sample installation could not be made");
    return;
  }
  TimeStartsAgainstBare(state, books, server.display());
}
// Enough pairs for a steady median on a shared machine.
BENCHMARK(BM_StartToFirstPaintOnX)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(25);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("goal: tornel's start to its first painted window under %.0f ms, on a display within %.1f times a bare "
              "SDL2 program's\n", kGoalMs, kGoalPerBare);
  return 0;
}
