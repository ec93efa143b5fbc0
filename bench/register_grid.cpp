// The account register grid on the fixture year: posting a year of
// transactions by typing rows into the grid, beside posting the same
// transactions through the store alone; opening the register of an account
// with 700 transactions; and repainting that register in full.
//
// What is measured is the CPU of the work: the flush of each record file is
// skipped (the record commit hook only counts it), and the year lies in
// memory (/dev/shm, where there is one), so that the posting journal's own
// flushes, which still run (its fdatasync and its cut), cost next to
// nothing. Counters: "grid_us_qN" and "store_us_qN" the CPU per posting by
// quarter of the year's room (q4 at capacity), "overhead_ms_qN" what the
// grid adds to the store per posting; the flushes a posting through the
// grid asks for ("flushes_per_posting", record files and journal alike),
// with those of the first posting ("flushes_first_posting": the journal's
// name comes once) and of the year's close ("flushes_close") apart;
// "open_ms" and "repaint_ms" for the 700-transaction register, with the
// first open of the process ("open_first_ms") apart. Each figure X is held
// to its "goal_X": the grid's overhead within 1 ms in every quarter (flat
// over the year), the opening within 4 ms, the first of the process too.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "grid/cells/GXControlFactory.h"
#include "platform/testing/Automation.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/DiskFlush.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/Xfer.h"

namespace {

double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The i-th posting's texts.
struct Posting {
  char number[16], stored[16], payee[16];
  bool withdrawal;
  explicit Posting(int i) {
    std::snprintf(number, sizeof number, "%d", 2000 + i);
    std::snprintf(stored, sizeof stored, "2008%02d%02d", i % 12 + 1, i % 28 + 1);
    std::snprintf(payee, sizeof payee, "Payee %d", i % 37);
    withdrawal = i % 2 != 0;
  }
  // The keys of the row: Num, Description, Withdrawal or Deposit, Suppt.
  std::string Keys() const {
    return std::string(number) + "\t" + payee + (withdrawal ? "\t1.00\t\t\t" : "\t\t1.00\t\t") +
           (withdrawal ? "620" : "520") + "\t";
  }
};

// Where the bench's years lie: in memory where there is room for them.
const char* YearBase() { return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp"; }

// The flushes asked of the disk: those counted by the store and the record
// files' commits, which the hook counts instead of making.
long long recordCommits = 0;
long long Flushes() { return DiskFlushCount() + recordCommits; }
void SkipRecordFlushes() {
  SetRecordCommitHook([](int) {
    ++recordCommits;
    return true;
  });
}

struct FlushCounts {
  long long first = 0, rest = 0, close = 0;
  int postings = 0;
};

struct Quarters {
  double seconds[4] = {};
  int count[4] = {};
  void Add(int i, int room, double s) {
    const int q = std::min(3, i * 4 / std::max(room, 1));
    seconds[q] += s;
    ++count[q];
  }
  double Micros(int q) const { return count[q] ? seconds[q] * 1e6 / count[q] : 0; }
};

void Press(HWND dlg, int id) {
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
  automation::PumpUntilIdle();
}

// Types the room's transactions into the register of 101, a row each,
// saved with Save; the next row follows by itself.
Quarters ThroughTheGrid(FlushCounts* flushes) {
  Quarters q;
  automation::ResetWindows();
  automation::AlwaysAnswer("", "", IDOK);
  ResetXferDefaults();
  GXInitLibrary(new CGXControlFactory);
  std::optional<fixture::FiscalYear> fy(std::in_place, true, YearBase());
  SkipRecordFlushes();
  const int room = TransTable.freeCount;
  automation::OnDialog("Account Register", [&](HWND h) {
    Press(h, IDC_TRG_INSERT);
    for (int i = 0; i < room; ++i) {
      const Posting p(i);
      const long long before = Flushes();
      const double start = CpuSeconds();
      automation::TypeText(p.Keys());
      automation::PumpUntilIdle();
      Press(h, IDC_TRG_SAVE);
      q.Add(i, room, CpuSeconds() - start);
      (i == 0 ? flushes->first : flushes->rest) += Flushes() - before;
    }
    flushes->postings = room;
    Press(h, IDCANCEL);
  }, IDABORT);
  {
    CTransGDlg dlg;
    dlg.m_account = fixture::FiscalYear::Account(101);
    dlg.DoModal();
  }
  if (TransTable.freeCount != 0) std::fprintf(stderr, "register_grid: %d postings missing\n", TransTable.freeCount);
  const long long beforeClose = Flushes();
  fy.reset();
  flushes->close = Flushes() - beforeClose;
  SetRecordCommitHook(nullptr);
  automation::ClearResponder();
  return q;
}

// Posts the same transactions through the store's save function alone.
// Answers how many postings the store could not save: a figure over fewer
// postings than the year's room measures less than it says.
int PostThroughTheStore(Quarters* q) {
  int unsaved = 0;
  const int room = TransTable.freeCount;
  auto d = std::make_unique<TransactionDetail>();
  for (int i = 0; i < room; ++i) {
    const Posting p(i);
    const double start = CpuSeconds();
    ResetTransactionDetail(d->lines, d->splits, d->shares);
    TransactionRecord& t = fixture::StartTransaction(*d, NextTransId, i % 12, p.stored, p.withdrawal ? -1 : 1, 100,
                                                     p.number, p.payee);
    d->lines[0].account = p.withdrawal ? 620 : 520;
    d->lines[0].amount = 100;
    d->lines[0].factor = static_cast<LONG>(SignedAmountByType('A', t.factor, d->lines[0].account));
    if (!XferTransaction(1, 101, -1, 0, &t, d->lines, d->splits, d->shares)) ++unsaved;
    if (q != nullptr) q->Add(i, room, CpuSeconds() - start);
  }
  return unsaved;
}

void BM_RegisterGridPostsAYearOfTransactions(benchmark::State& state) {
  Quarters grid, store;
  FlushCounts flushes;
  for (auto _ : state) {
    flushes = FlushCounts();
    grid = ThroughTheGrid(&flushes);
    automation::AlwaysAnswer("", "", IDOK);
    ResetXferDefaults();
    fixture::FiscalYear fy(true, YearBase());
    SkipRecordFlushes();
    const int unsaved = PostThroughTheStore(&store);
    SetRecordCommitHook(nullptr);
    automation::ClearResponder();
    if (unsaved != 0) {
      state.SkipWithError("not every posting was saved");
      break;
    }
  }
  for (int q = 0; q < 4; ++q) {
    const std::string n = std::to_string(q + 1);
    state.counters["grid_us_q" + n] = grid.Micros(q);
    state.counters["store_us_q" + n] = store.Micros(q);
    state.counters["overhead_ms_q" + n] = (grid.Micros(q) - store.Micros(q)) / 1e3;
    state.counters["goal_overhead_ms_q" + n] = 1;
  }
  state.counters["flushes_first_posting"] = static_cast<double>(flushes.first);
  state.counters["flushes_per_posting"] =
      flushes.postings > 1 ? static_cast<double>(flushes.rest) / (flushes.postings - 1) : 0;
  state.counters["flushes_close"] = static_cast<double>(flushes.close);
}
BENCHMARK(BM_RegisterGridPostsAYearOfTransactions)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening the register of 101 once the year holds 700 transactions, and
// repainting the whole grid of it.
void BM_RegisterGridOpensAndRepaintsA700TransactionRegister(benchmark::State& state) {
  automation::ResetWindows();
  automation::AlwaysAnswer("", "", IDOK);
  ResetXferDefaults();
  GXInitLibrary(new CGXControlFactory);
  fixture::FiscalYear fy(true, YearBase());
  SkipRecordFlushes();
  const int unsaved = PostThroughTheStore(nullptr);
  SetRecordCommitHook(nullptr);
  if (unsaved != 0) {
    state.SkipWithError("not every posting was saved");
    return;
  }
  double open = 0, repaint = 0, first = -1;
  int rows = 0, runs = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    CTransGDlg dlg;
    dlg.m_account = fixture::FiscalYear::Account(101);
    dlg.Create(IDD_TRANSGRID);
    dlg.ShowWindow(SW_SHOW);
    automation::PumpUntilIdle();
    const double opened = CpuSeconds();
    CTransGrid& grid = dlg.Grid();
    grid.Invalidate(TRUE);
    grid.UpdateWindow();
    const double painted = CpuSeconds();
    if (first < 0) first = opened - start;
    open += opened - start;
    repaint += painted - opened;
    rows = static_cast<int>(grid.GetRowCount());
    ++runs;
    dlg.DestroyWindow();
    automation::PumpUntilIdle();
  }
  automation::ClearResponder();
  state.counters["rows"] = rows;
  state.counters["open_ms"] = runs ? open * 1e3 / runs : 0;
  state.counters["open_first_ms"] = first * 1e3;
  state.counters["repaint_ms"] = runs ? repaint * 1e3 / runs : 0;
  state.counters["goal_open_ms"] = 4;
  state.counters["goal_open_first_ms"] = 4;
}
BENCHMARK(BM_RegisterGridOpensAndRepaintsA700TransactionRegister)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
