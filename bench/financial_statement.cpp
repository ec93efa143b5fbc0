// The financial statement (report 2) with its passbook attachment on a
// fiscal year filled to capacity, built and printed to a PDF file, beside
// copying the year's record files ("statement_per_copy"). Goal: under
// "goal_statement_ms" milliseconds. The year and the PDF file are in a
// memory-backed folder (/dev/shm) where there is one: the figure counts the
// program's work, not the disk's flush of the finished file.
//
// Beside it, the member statements 9, 17 and 20 for every member of the
// same year, built ("statements_ms") against report 2 built on that year
// ("report2_ms"). Goal: within five times report 2's time
// ("goal_statements_ms").
//
// The year is CapacityYear's with its members and their shares.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "CapacityYear.h"
#include "common/ConfigFile.h"
#include "common/TempFolder.h"
#include "platform/gfx/Dc.h"
#include "platform/testing/Automation.h"
#include "reports/FinancialReports.h"
#include "reports/MemberStatements.h"
#include "reports/RptDriver.h"
#include "reports/RptRender.h"
#include "reports/RptSelection.h"
#include "store/AcctClass.h"
#include "store/MemberStore.h"

namespace {

using capacity::CapacityYear;
using Year = CapacityYear;

double Seconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Copies the year's record files into a fresh folder (what a plain backup
// of the year does).
double CopyYearSeconds(const Year& y) {
  const std::string to = y.home + "/copy";
  std::error_code ec;
  std::filesystem::remove_all(to, ec);
  const double start = Seconds();
  std::filesystem::create_directories(to);
  for (const auto& entry : std::filesystem::directory_iterator(y.folder))
    std::filesystem::copy_file(entry.path(), to + "/" + entry.path().filename().string());
  return Seconds() - start;
}

void BM_FinancialStatementAtCapacity(benchmark::State& state) {
  automation::AlwaysAnswer("", "", 1);
  Year y;
  std::snprintf(TempFolder, sizeof TempFolder, "%s", y.home.c_str());
  if (!capacity::OpenStatementYear(y.folder)) {
    state.SkipWithError("open failed");
    return;
  }
  const std::string pdf = y.home + "/statement.pdf";
  double total = 0, building = 0;
  int pages = 0;
  for (auto _ : state) {
    const double start = Seconds();
    pages = capacity::PrintStatement(pdf, Seconds, &building);
    if (pages == 0) state.SkipWithError("building or printing failed");
    total += Seconds() - start;
  }
  double copy = 0;
  for (int i = 0; i < 20; ++i) copy += CopyYearSeconds(y);
  copy /= 20;
  const double each = total / static_cast<double>(state.iterations());
  state.counters["pages"] = pages;
  state.counters["statement_ms"] = each * 1000;
  state.counters["build_ms"] = building / static_cast<double>(state.iterations()) * 1000;
  state.counters["copy_ms"] = copy * 1000;
  state.counters["statement_per_copy"] = each / copy;
  state.counters["goal_statement_ms"] = 12;
  FreeRptTables();
}
BENCHMARK(BM_FinancialStatementAtCapacity)->Unit(benchmark::kMillisecond);

// Builds report `id` once; its seconds, 0 after a failure.
double BuildSeconds(int id) {
  const double start = Seconds();
  ClearRptActivity();
  RptContext* c = nullptr;
  InitRpt(&c);
  c->reportId = id;
  const int ok = BuildRpt(c);
  FreeRpt(&c);
  return ok ? Seconds() - start : 0;
}

// The statements of every member (argument: the report), each iteration
// timed beside report 2 built on the same year.
void BM_MemberStatementsAtCapacity(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  automation::AlwaysAnswer("", "", 1);
  Year y;
  std::snprintf(TempFolder, sizeof TempFolder, "%s", y.home.c_str());
  SetCapacities();
  if (!OpenDatabase(y.folder.c_str(), "08", 1)) {
    state.SkipWithError("open failed");
    return;
  }
  double statements = 0, report2 = 0;
  for (auto _ : state) {
    capacity::SetUpStatement();
    const double two = BuildSeconds(2);
    FreeRptTables();
    AllocRptTables(id);
    ScoutListCount = 0;
    for (int row = 0; row < MemberTable.rowCount; ++row) ScoutList[static_cast<size_t>(ScoutListCount++)] = row;
    AcctCount = 0;
    for (int n : {500, 501, 502, 600, 700}) AcctList[static_cast<size_t>(AcctCount++)] = n;
    std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080101");
    std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
    RptOptionA = 0;
    RptOptionB = 1;
    RptOptionG = 3;
    RptOptionH = 0;
    RptOrder = 'N';
    const double each = BuildSeconds(id);
    FreeRptTables();
    if (two <= 0 || each <= 0) state.SkipWithError("build failed");
    report2 += two;
    statements += each;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["statements_ms"] = statements / n * 1000;
  state.counters["report2_ms"] = report2 / n * 1000;
  state.counters["goal_statements_ms"] = 5 * report2 / n * 1000;
}
BENCHMARK(BM_MemberStatementsAtCapacity)->Arg(9)->Arg(17)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  InstallFinancialReports();
  InstallMemberStatements();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
