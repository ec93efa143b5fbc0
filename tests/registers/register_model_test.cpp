// The register held to a plain model of it: seeded random sequences of
// inserts, edits of each column, dates that move a row up or down, deletes,
// resets and saves (by the Save button or by leaving the row), in the grid
// and in the form, on a register of dozens of transactions. After every
// save the stored transactions and the balances they post must be the
// model's, and no question may come about a number nobody changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "common/Question.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "platform/window/CommCtrlDefs.h"
#include "platform/window/Window.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"

namespace {

// One transaction of register 101 as the model keeps it: a single support
// line on income (520) or expense (620), no reserve and no passbook share.
struct ModelTransaction {
  std::string number, date, payee, notes;  // date as YYYYMMDD
  bool deposit = false;
  long amount = 0;
  int support = 620;
  bool operator==(const ModelTransaction&) const = default;
};

std::string Shown(const ModelTransaction& m) {
  char text[160];
  std::snprintf(text, sizeof text, "%s %s \"%s\" %s %ld on %d \"%s\"", m.number.c_str(), m.date.c_str(),
                m.payee.c_str(), m.deposit ? "deposit" : "withdrawal", m.amount, m.support, m.notes.c_str());
  return text;
}

// What the model posts to an account: 101 takes the amount on its side; the
// income account takes deposits, the expense account withdrawals.
long Posts(const ModelTransaction& m, int account) {
  const long signedAmount = m.deposit ? m.amount : -m.amount;
  if (account == 101) return signedAmount;
  if (account != m.support) return 0;
  return account == 520 ? signedAmount : -signedAmount;
}

std::string GridDate(const std::string& yyyymmdd) {
  return yyyymmdd.substr(4, 2) + "/" + yyyymmdd.substr(6, 2) + "/" + yyyymmdd.substr(2, 2);
}

std::string Money(long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld.%02ld", cents / 100, cents % 100);
  return text;
}

class RegisterModelTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    fy_ = std::make_unique<fixture::FiscalYear>();
    ResetXferDefaults();
    // The fixture's own rows stay as they are: their ids, never edited.
    for (int r = 0; r < TransTable.rowCount; ++r)
      if (TransTable.keys[static_cast<size_t>(r)].status == kStatusLive) fixtureIds_.push_back(TransTable.keys[static_cast<size_t>(r)].id);
    // Dozens of transactions spread over the year.
    auto d = std::make_unique<TransactionDetail>();
    for (int i = 0; i < 24; ++i) {
      ModelTransaction m;
      m.number = std::to_string(3001 + i);
      m.date = Date(1 + (i * 11) % 360);
      m.payee = NewPayee();
      m.deposit = i % 3 == 0;
      m.amount = 100 * (1 + (i * 7) % 50) + i;
      m.support = m.deposit ? 520 : 620;
      m.notes = "n" + std::to_string(i);
      TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, std::atoi(m.date.substr(4, 2).c_str()) - 1,
                                                       m.date.c_str(), m.deposit ? 1 : -1, static_cast<int>(m.amount),
                                                       m.number.c_str(), m.payee.c_str());
      std::snprintf(t.remarks, sizeof t.remarks, "%s", m.notes.c_str());
      d->lines[0].account = m.support;
      d->lines[0].amount = static_cast<LONG>(m.amount);
      d->lines[0].factor = SignedAmountByType('A', t.factor, m.support);
      ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
      model_[t.id] = m;
      start_[t.id] = m;
    }
    for (int a : kAccounts) base_[a] = fixture::FiscalYear::Balance(a);
  }
  void TearDown() override {
    ScreenTest::TearDown();
    fy_.reset();
  }

  static constexpr int kAccounts[] = {101, 520, 620};

  // A day of the fiscal year 2008 (1 to 366) as YYYYMMDD.
  static std::string Date(int day) {
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    while (month < 11 && day > kDays[month]) day -= kDays[month++];
    char text[16];
    std::snprintf(text, sizeof text, "2008%02d%02d", month + 1, std::min(day, kDays[month]));
    return text;
  }
  // Payees of one length, none the beginning of another: the description
  // cell completes what is typed from the payees it knows.
  std::string NewPayee() {
    char text[16];
    std::snprintf(text, sizeof text, "Pay%04d", payees_++);
    return text;
  }
  std::string NewNumber() { return std::to_string(5001 + numbers_++); }

  // The stored books against the model: every model transaction stored as
  // the model has it, nothing else live on the register beside the
  // fixture's, and the balances moved by what the model posts.
  void ExpectStoreIsModel(const std::string& after) {
    SCOPED_TRACE("after " + after);
    std::vector<LONG> live;
    for (int r = 0; r < TransTable.rowCount; ++r) {
      const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
      if (k.status != kStatusLive) continue;
      TransactionRecord t;
      ASSERT_EQ(ReadRecord(TransFile, t, r), 1);
      if (t.account == 101) live.push_back(t.id);
    }
    for (LONG id : live) {
      const bool known = model_.count(id) != 0 ||
                         std::find(fixtureIds_.begin(), fixtureIds_.end(), id) != fixtureIds_.end();
      EXPECT_TRUE(known) << "transaction " << id << " is stored but the model has none such";
    }
    for (const auto& [id, m] : model_) {
      const int row = LiveTransactionRow(id);
      if (row < 0) {
        ADD_FAILURE() << "transaction " << id << " (" << Shown(m) << ") is gone from the store";
        continue;
      }
      // The record and its lines only: no split is the model's.
      TransactionRecord t;
      SupportLineRecord lines[kLinesPerTransaction];
      char error[256] = "";
      ASSERT_EQ(LoadTransaction(row, &t, lines, nullptr, nullptr, error), 1) << error;
      ModelTransaction stored;
      stored.number = t.number;
      stored.date = std::string(t.date, strnlen(t.date, sizeof t.date));
      stored.payee = t.payee;
      stored.notes = t.remarks;
      stored.deposit = t.factor == 1;
      stored.amount = t.amount;
      stored.support = t.multiLine ? -1 : lines[0].account;
      EXPECT_EQ(Shown(stored), Shown(m)) << "transaction " << id;
    }
    for (int a : kAccounts) {
      long expected = base_[a];
      for (const auto& [id, m] : model_) expected += Posts(m, a);
      for (const auto& [id, m] : start_) expected -= Posts(m, a);
      EXPECT_EQ(fixture::FiscalYear::Balance(a), expected) << "balance of " << a;
    }
  }

  std::unique_ptr<fixture::FiscalYear> fy_;
  std::vector<LONG> fixtureIds_;
  std::map<int, long> base_;
  std::map<LONG, ModelTransaction> model_, start_;
  int payees_ = 0, numbers_ = 0;
};

// The grid row that shows transaction `id`; 0 for none.
ROWCOL RowOf(CTransGrid* grid, LONG id) {
  for (ROWCOL r = 2; r <= grid->GetRowCount(); ++r) {
    const CString text = grid->GetCellValue(r, kColId);
    if (!text.IsEmpty() && std::atol(text) == id) return r;
  }
  return 0;
}

// A cell made current as the treasurer does it: scrolled into view and
// clicked.
void ClickInto(CTransGrid* grid, ROWCOL row, ROWCOL col) {
  grid->ScrollCellInView(row, col);
  automation::PumpUntilIdle();
  ClickCell(grid, row, col);
}

TEST_F(RegisterModelTest, EverySaveStoresWhatTheRowShowsWhateverMovedBefore) {
  const char* env = std::getenv("KESTROVA_MODEL_SEED");
  const unsigned seed = env != nullptr ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (KESTROVA_MODEL_SEED repeats it)");
  std::mt19937 random(seed);
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  int step = 0;
  // Under the sanitizers each paint and allocation costs many times more:
  // there the sequence is shorter (every run draws a seed of its own); the
  // other build runs it whole.
  bool sanitized = false;
#if defined(__SANITIZE_ADDRESS__)
  sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  sanitized = true;
#endif
#endif
  const int kSteps = sanitized ? 60 : 200;
  LONG lastSaved = 0;  // the transaction saved last: the next step likes its neighbours
  std::string log;
  ExpectStoreIsModel("start");

  auto runGrid = [&](HWND h) {
    CTransGrid* grid = typing::GridOf(h);
    // The model transaction a step works on: often one beside the row saved
    // last, where a stale row would show.
    auto target = [&]() -> LONG {
      std::vector<LONG> ids;
      for (const auto& [id, m] : model_) ids.push_back(id);
      if (ids.empty()) return 0;
      if (lastSaved != 0 && chance(60)) {
        const ROWCOL at = RowOf(grid, lastSaved);
        if (at != 0) {
          const ROWCOL near = at + (chance(50) ? 1 : static_cast<ROWCOL>(-1));
          const CString text = near >= 2 && near <= grid->GetRowCount() ? grid->GetCellValue(near, kColId) : "";
          if (!text.IsEmpty() && model_.count(std::atol(text))) return std::atol(text);
        }
      }
      return ids[pick(ids.size())];
    };
    // Saves the current row: by Save, or by leaving it for another row and
    // answering the question with Yes.
    auto save = [&](const char* what) {
      if (chance(50)) {
        log += " save";
        ClickOn(h, IDC_TRG_SAVE);
      } else {
        log += " leave";
        ROWCOL row = 0, col = 0;
        grid->GetCurrentCell(row, col);
        ROWCOL other = 2 + static_cast<ROWCOL>(pick(grid->GetRowCount() - 1));
        if (other == row) other = row > 2 ? row - 1 : row + 1;
        automation::ExpectMessageBox("", "Do you wish to save your changes to the current transaction", ANSWER_YES);
        ClickInto(grid, other, kColDescription);
      }
      // Saved, and left clean or for the fresh row a new one is followed by.
      EXPECT_TRUE(grid->IsRowClean() || !grid->IsEditState(CZanthGrid::EditStateModified))
          << what << ": the row is saved";
      ExpectStoreIsModel(log);
    };
    for (; step < kSteps && !HasFailure(); ++step) {
      const int kind = static_cast<int>(pick(100));
      char heading[32];
      std::snprintf(heading, sizeof heading, "\n%d:", step);
      log += heading;
      if (kind < 12) {  // insert a new transaction
        ModelTransaction m;
        m.number = NewNumber();
        m.date = Date(1 + static_cast<int>(pick(360)));
        m.payee = NewPayee();
        m.deposit = chance(40);
        m.amount = 100 + static_cast<long>(pick(9000));
        m.support = chance(70) ? (m.deposit ? 520 : 620) : (m.deposit ? 620 : 520);
        m.notes = "new";
        log += " insert " + Shown(m);
        // The fresh row a saved new one leaves is typed into as it is.
        if (!grid->IsEditState(CZanthGrid::EditStateNewRow)) ClickOn(h, IDC_TRG_INSERT);
        const ROWCOL row = typing::CurrentRowOf(grid);
        TypeIntoCell(grid, row, kColNumber, m.number);
        TypeIntoCell(grid, row, kColDate, GridDate(m.date));
        TypeIntoCell(grid, row, kColDescription, m.payee);
        TypeIntoCell(grid, row, m.deposit ? kColDeposit : kColWithdrawal, Money(m.amount));
        TypeIntoCell(grid, row, kColSupport, std::to_string(m.support));
        TypeIntoCell(grid, row, kColNotes, m.notes);
        // The new transaction is the model's once saved: found by its payee.
        const int live = TransTable.liveCount;
        const LONG id = NextTransId;
        model_[id] = m;
        save("insert");
        EXPECT_EQ(TransTable.liveCount, live + 1);
        lastSaved = id;
        continue;
      }
      const LONG id = target();
      if (id == 0) continue;
      ModelTransaction& m = model_[id];
      const ROWCOL row = RowOf(grid, id);
      if (row == 0) {
        ADD_FAILURE() << "transaction " << id << " has no row";
        break;
      }
      if (kind < 22) {  // delete it
        log += " delete " + std::to_string(id);
        ClickInto(grid, row, kColDescription);
        EXPECT_EQ(typing::CurrentRowOf(grid), row) << "the row to delete is current";
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_TRG_DELETE))) << "Delete is offered";
        automation::ExpectMessageBox("", "Do you really want to delete", ANSWER_YES);
        ClickOn(h, IDC_TRG_DELETE);
        model_.erase(id);
        if (lastSaved == id) lastSaved = 0;
        ExpectStoreIsModel(log);
        continue;
      }
      // Change one column of it.
      const int column = static_cast<int>(pick(7));
      std::string typed;
      ROWCOL col = 0;
      ModelTransaction changed = m;
      switch (column) {
        case 0: col = kColNumber; typed = changed.number = NewNumber(); break;
        case 1: case 2: {  // a date that moves the row up or down
          const int day = 1 + static_cast<int>(pick(360));
          col = kColDate;
          changed.date = Date(day);
          typed = GridDate(changed.date);
          break;
        }
        case 3: col = kColDescription; typed = changed.payee = NewPayee(); break;
        case 4: {
          changed.deposit = chance(50);
          changed.amount = 100 + static_cast<long>(pick(9000));
          col = changed.deposit ? kColDeposit : kColWithdrawal;
          typed = Money(changed.amount);
          break;
        }
        case 5: col = kColSupport; changed.support = m.support == 520 ? 620 : 520; typed = std::to_string(changed.support); break;
        default: col = kColNotes; typed = changed.notes = "note " + std::to_string(step); break;
      }
      if (kind < 34) {  // typed, then reset: nothing changes
        log += " reset " + std::to_string(id) + " col " + std::to_string(col);
        TypeIntoCell(grid, row, col, typed);
        automation::ExpectMessageBox("", "Do you really wish to discard", ANSWER_YES);
        ClickOn(h, IDC_TRG_RESET);
        EXPECT_TRUE(grid->IsRowClean());
        const ROWCOL now = typing::CurrentRowOf(grid);
        EXPECT_EQ(std::atol(grid->GetCellValue(now, kColId)), id) << "the row reset shows its own transaction";
        EXPECT_EQ(std::string(grid->GetCellValue(now, kColDescription)), m.payee);
        continue;
      }
      log += " edit " + std::to_string(id) + " col " + std::to_string(col) + " '" + typed + "'";
      TypeIntoCell(grid, row, col, typed);
      m = changed;
      save("edit");
      lastSaved = id;
      if (chance(4)) break;  // closed and opened again
    }
  };

  // The form loads each row by its transaction: its edits and deletes go
  // between the grid's, on the same books.
  auto runForm = [&](HWND h) {
    for (; step < kSteps && !HasFailure(); ++step) {
      char heading[32];
      std::snprintf(heading, sizeof heading, "\n%d: form", step);
      log += heading;
      std::vector<LONG> ids;
      for (const auto& [id, m] : model_) ids.push_back(id);
      if (ids.empty()) break;
      const LONG id = ids[pick(ids.size())];
      ModelTransaction& m = model_[id];
      if (chance(15)) {
        log += " delete " + std::to_string(id);
        HWND list = GetDlgItem(h, IDC_TRN_LIST);
        const int at = FormRowWith(list, 3, m.payee.c_str());
        ASSERT_GE(at, 0) << "no form row " << m.payee;
        ClickListRow(list, at);
        automation::ExpectMessageBox("", "Do you really want to delete", ANSWER_YES);
        ClickOn(h, IDC_TRN_DELETE);
        model_.erase(id);
        if (lastSaved == id) lastSaved = 0;
        ExpectStoreIsModel(log);
        continue;
      }
      EditFormRow(h, m.payee.c_str());
      ModelTransaction changed = m;
      switch (pick(5)) {
        case 0: changed.number = NewNumber(); TypeIntoField(h, IDC_TRN_NUMBER, changed.number); break;
        case 1: changed.date = Date(1 + static_cast<int>(pick(360))); TypeIntoField(h, IDC_TRN_DATE, GridDate(changed.date)); break;
        case 2: changed.payee = NewPayee(); TypeIntoField(h, IDC_TRN_DESCR, changed.payee); break;
        case 3:
          changed.amount = 100 + static_cast<long>(pick(9000));
          TypeIntoField(h, IDC_TRN_AMOUNT, Money(changed.amount));
          ClickOn(h, IDC_TRN_REMARKS);
          break;
        default: changed.notes = "form " + std::to_string(step); TypeIntoField(h, IDC_TRN_REMARKS, changed.notes); break;
      }
      log += " edit " + std::to_string(id) + " to " + Shown(changed);
      ClickOn(h, IDC_TRN_POST);
      m = changed;
      lastSaved = id;
      ExpectStoreIsModel(log);
      if (chance(25)) break;
    }
  };

  while (step < kSteps && !HasFailure()) {
    if (chance(10)) {
      typing::RunFormOn(101, runForm);
    } else {
      typing::RunGridOn(101, runGrid);
    }
    ++step;
  }
  // The steps that led to a failure, the last ones last.
  if (HasFailure()) std::fprintf(stderr, "steps of seed %u:%s\n", seed, log.substr(log.size() > 3000 ? log.size() - 3000 : 0).c_str());
}

}  // namespace
