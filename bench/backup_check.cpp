// The check of a backup set whose manifest is as large as the check reads
// (a megabyte, 38,834 names) and whose last name differs from an earlier one
// only in case: the pair is found by sorting the names, not by comparing
// every name with every other. "check_ms" is the CPU time of one check,
// held to "goal_check_ms".
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/BackupManifest.h"

namespace {

namespace fs = std::filesystem;

double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void BM_CheckAManifestOfManyNames(benchmark::State& state) {
  char pattern[] = "/tmp/kestrova-bench-backup-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  std::string text = "Fiscal Year = 2008\r\n";
  constexpr int kNames = 38834;
  for (int i = 0; i < kNames; ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "File = 0 00000000 %c%05d\r\n", i == kNames - 1 ? 'N' : 'n',
                  i == kNames - 1 ? 7 : i);
    text += line;
  }
  std::ofstream(folder + "/manifest4.bu", std::ios::binary) << text;
  double ms = 0;
  for (auto _ : state) {
    BackupManifest manifest;
    const double began = CpuMs();
    const Outcome checked = CheckBackupSet(folder, "2008", "408", &manifest);
    ms += CpuMs() - began;
    if (checked) state.SkipWithError("the names twice in case were not found");
    benchmark::DoNotOptimize(manifest);
  }
  state.counters["check_ms"] = ms / static_cast<double>(state.iterations());
  state.counters["goal_check_ms"] = 100;
  fs::remove_all(folder);
}
BENCHMARK(BM_CheckAManifestOfManyNames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
