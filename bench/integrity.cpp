// The full data integrity check, recalculation included, on a fiscal year
// filled to capacity: 690 transactions with two support lines each, one of
// them split among a dozen of 300 members. "check_ms" is the CPU time of
// one check, held to "goal_check_ms".
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "store/TransStore.h"

namespace {

namespace fs = std::filesystem;

// Swallows the progress drawing, so the figure holds the check's own work. SetProgressPresenter is
// given a pointer to a local object, so it must be set back to null before that object goes.
class QuietProgress : public ProgressPresenter {
 public:
  bool Create() override { return true; }
  void SetCaption(const char*) override {}
  void DrawBar(int, int, int) override {}
  int Destroy() override { return 1; }
};

// Sets up a complete year in a temporary folder for its own lifetime. The constructor writes
// process-wide settings (home variable, settings file name, fiscal year, today's date) and the
// destructor does not put them back, so two of these must not live at once.
class FullYear {
 public:
  FullYear() {
    // A memory-backed folder keeps the set-up's thousands of synced writes
    // short where one exists.
    std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string pattern = base + "/kestrova-bench-XXXXXX";
    // mkdtemp replaces the X's in place, hence the writable string.
    home_ = ::mkdtemp(pattern.data());
    ::setenv("KESTROVA_HOME", home_.c_str(), 1);
    folder_ = home_ + "/fy2008";
    fs::create_directories(folder_);
    std::snprintf(SettingsFileName, MAX_PATH, "%s/udata4.dat", home_.c_str());
    std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
    std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
    std::snprintf(TodayDate, sizeof TodayDate, "20080615");
    // Each stem gives a name such as trans408.dat, created with no bytes in it before the database
    // is opened.
    for (const char* stem : {"acct", "budge", "equip", "fos", "scout", "split", "subac", "suppt", "trans", "sched",
                             "part", "resrv"})
      Touch(folder_ + "/" + stem + "408.dat");
    Touch(folder_ + "/ag408_g.dat");
    Touch(folder_ + "/ag408_a.dat");
    FILE* f = std::fopen((folder_ + "/unit408.dat").c_str(), "wb");
    std::fputs("City        = Springfield\r\nFiscal Date = 002008\r\n", f);
    std::fclose(f);
    SetCapacities();
    OpenDatabase(folder_.c_str(), "08", 1);
    populated_ = Populate();
  }
  ~FullYear() {
    // The record files are closed before their folder is removed. The error_code form keeps a
    // failed removal from throwing out of a destructor.
    CloseDataFiles();
    std::error_code ec;
    fs::remove_all(home_, ec);
  }

  // Whether the year was set up whole: a figure over a year that lacks
  // records it was meant to hold measures another check.
  bool Populated() const { return populated_; }

 private:
  static void Touch(const std::string& path) { std::fclose(std::fopen(path.c_str(), "wb")); }

  // Adds accounts, then members, then the transactions that refer to both. Each call stands to the
  // left of "&& whole", so it still runs after an earlier failure, and one failure is enough to
  // make the result false.
  bool Populate() {
    bool whole = true;
    const int accounts[] = {101, 399, 520, 599, 620, 900};
    for (int n : accounts) {
      AccountRecord a;
      a.number = n;
      std::snprintf(a.name, sizeof a.name, "Account %d", n);
      a.classRow = GetAcctClassRow(n);
      whole = AddAcct(&a, nullptr, 0, nullptr, nullptr) && whole;
    }
    constexpr int kMembersUsed = 300;
    for (int m = 0; m < kMembersUsed; ++m) {
      MemberRow row;
      std::memset(&row, 0, sizeof row);
      SetText(row.lastName, ("Member" + std::to_string(m)).c_str());
      std::snprintf(row.firstName, sizeof row.firstName, "Scout");
      std::snprintf(row.subunit, sizeof row.subunit, "Eagles");
      row.passbook = 1;
      whole = AddMember(&row, nullptr) && whole;
    }
    auto d = std::make_unique<TransactionDetail>();
    for (int i = 0; i < 690; ++i) {
      ResetTransactionDetail(d->lines, d->splits, d->shares);
      TransactionRecord& t = d->transaction;
      // Refers into the one detail block reused for all 690 rounds, so it is reset to leave
      // nothing of the previous transaction.
      t = TransactionRecord{};
      t.id = NextTransId++;
      t.account = 101;
      // The month field counts from 0 while the date text counts from 1. For i = 30 the month is 6
      // and the date 20080703. Days stop at 28, so the date exists in every month.
      t.month = i % 12;
      char date[16];
      std::snprintf(date, sizeof date, "2008%02d%02d", i % 12 + 1, i % 28 + 1);
      SetText(t.date, date);
      SetText(t.number, std::to_string(1000 + i).c_str());
      t.factor = 1;
      // The total must equal the two support lines set below, 2400 and 100.
      t.amount = 2400 + 100;
      d->lines[0].account = 520;
      d->lines[0].amount = 2400;
      d->lines[0].factor = SignedAmountByType('A', 1, 520);
      d->lines[0].split = 1;
      d->splits[0].factor = 1;
      // Twelve shares of 200 make up the first line's 2400. Steps of 25 stay below 300 in total,
      // so the twelve members are distinct: i = 50 starts at member 50 and, past 275, wraps to 0
      // and 25.
      for (int k = 0; k < 12; ++k) d->shares[0][(i * 7 + k * 25) % kMembersUsed].cash = 200;
      d->lines[1].account = 599;
      d->lines[1].amount = 100;
      d->lines[1].factor = SignedAmountByType('A', 1, 599);
      whole = AddTransaction(&t, d->lines, d->splits, d->shares) && whole;
    }
    return whole;
  }

  std::string home_;
  std::string folder_;
  bool populated_ = false;
};

// Counts processor time of the whole process, so time spent waiting is left out.
double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_IntegrityCheckFullYear(benchmark::State& state) {
  FullYear year;
  if (!year.Populated()) {
    state.SkipWithError("the year could not be set up whole");
    return;
  }
  QuietProgress progress;
  SetProgressPresenter(&progress);
  double cpu = 0;
  long checks = 0;
  for (auto _ : state) {
    // The answers are set afresh each round, before the clock is read, so check_ms leaves out
    // their cost although the library's own time column includes it.
    automation::ClearResponder();
    automation::AlwaysAnswer("Question", "", ANSWER_YESTOALL);
    automation::AlwaysAnswer("", "", IDOK);
    const double start = CpuSeconds();
    benchmark::DoNotOptimize(CheckDataIntegrity(0));
    cpu += CpuSeconds() - start;
    ++checks;
  }
  // The mean over all rounds: 0.003 s over 2 checks gives 1.5. With no checks it is 0 rather than
  // a division by zero.
  state.counters["check_ms"] = checks ? cpu * 1e3 / static_cast<double>(checks) : 0;
  state.counters["goal_check_ms"] = 1.5;
  state.counters["transactions"] = TransTable.liveCount;
  state.counters["sub-accounts"] = SubAcctTable.liveCount;
  SetProgressPresenter(nullptr);
}
BENCHMARK(BM_IntegrityCheckFullYear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
