// The register screens held to a plain model of the transactions they
// edit. Seeded random steps in the register grid, its support grid, the
// transaction form, its support splits and the passbook split dialog take
// turns on the same transactions of register 101 (income, expense,
// transfers, reserves, passbook splits, several support lines): every
// column typed over what it holds, each cell entered by a click, by Tab
// from the cell before it, by Shift+Tab from the cell after it or by a
// triple click into it (logged as ^, `, ' and 3), the Mon cell too, a
// reserve emptied by Delete or by BackSpace, a support account typed over
// a line with a reserve and a split, "Split" typed; every field of the
// form, of its support splits and of the passbook split typed over what it
// holds, entered the same four ways; the support and reserve fields chosen
// in their lists (v) or typed into, a number by as many digits as name
// it, none by Delete or BackSpace, "Split" and "New" too, the keys left by
// Tab or for the next click or the save to take (~); saves by Save with the
// keys still in the cell, by Enter, by leaving the row and by Tab past its last cell,
// refused saves and then another row, Reset and No after every kind of
// edit, new transactions after edits of others, deletes. After every step
// every stored field of every transaction, support line, passbook split and
// share, and its key row, is the model's; every transaction the step did
// not touch is as it was, byte for byte; every row the open screen shows is
// the store's; the integrity check's recalculations find nothing; every
// box is logged. A failure prints the seed and its shortest failing steps
// (KESTROVA_MODEL_SEED repeats a run, KESTROVA_MODEL_STEPS sets its length).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "common/Dates.h"
#include "common/Money.h"
#include "common/Question.h"
#include "grid/cells/GXControl.h"
#include "grid/cells/GXControlFactory.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "platform/window/CommCtrlDefs.h"
#include "platform/window/Window.h"
#include "registers/EntryTyping.h"
#include "registers/RegisterRows.h"
#include "registers/RegistersTestUtil.h"
#include "registers/SuppGrid.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"
#include "store/Xfer.h"

namespace {

constexpr int kRegister = 101;
const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The passbook holders the splits use, by member row and by a part of the
// name the split dialog shows.
const struct Holder {
  int member;
  const char* name;
} kHolders[] = {{fixture::kAnna, "Anna"}, {fixture::kBen, "Ben"}, {fixture::kCarl, "Carl"}};
// The support accounts: income, expense (both allow a reserve and a
// split) and savings (a transfer: neither).
constexpr int kIncome = 520, kExpense = 620, kSavings = 201, kReserve = 710;

// ---------------------------------------------------------------- the model

struct MLine {
  int account = 0;  // 0: the slot is free
  long amount = 0;  // a line of several; a single line carries the transaction's
  int reserve = 0;
  std::map<int, long> shares;  // member row -> its part, in the split's standard column
  std::string notes;           // a line of several only
  int cleared = 0;             // a line of several keeps its own mark
};

struct MTrans {
  std::string number, date, payee, notes;  // date as YYYYMMDD
  int month = 0;
  int factor = -1;
  long amount = 0;
  int cleared = 0;
  bool multi = false;
  std::array<MLine, kLinesPerTransaction> lines{};
  int Used() const {
    int n = 0;
    for (const MLine& l : lines) n += l.account != 0 ? 1 : 0;
    return n;
  }
  bool Split() const {
    for (const MLine& l : lines)
      if (l.account != 0 && !l.shares.empty()) return true;
    return false;
  }
};

bool AllowsReserve(int account) { return account == kIncome || account == kExpense; }
bool AllowsSplit(int account) { return account == kIncome || account == kExpense; }

// A line's sign in register 101 (an asset): income takes the transaction's
// side, expense and another asset the other.
int LineSide(int account, int factor) { return account == kIncome ? factor : -factor; }

// What the store must hold for a transaction: its record, its lines, their
// splits and shares, each as the model says.
struct Records {
  TransactionRecord t;
  std::map<int, SupportLineRecord> lines;
  std::map<int, SplitRecord> splits;
  std::map<int, std::map<int, SubAccountRecord>> shares;
};

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::snprintf(field, N, "%s", text.c_str());
}

Records ExpectedRecords(LONG id, const MTrans& m) {
  Records r;
  TransactionRecord& t = r.t;
  t.id = id;
  t.account = kRegister;
  t.month = m.month;
  Put(t.number, m.number);
  Put(t.date, m.date);
  Put(t.payee, m.payee);
  Put(t.remarks, m.notes);
  t.status = kStatusLive;
  t.itemSold = kItemNotNamedYet;
  t.factor = m.factor;
  t.amount = m.amount;
  t.cleared = m.cleared;
  t.multiLine = m.multi ? 1 : 0;
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    const MLine& ml = m.lines[static_cast<size_t>(i)];
    if (ml.account == 0) continue;
    SupportLineRecord l;
    l.id = id;
    l.line = i;
    l.account = ml.account;
    l.reserveAccount = ml.reserve;
    l.status = kStatusLive;
    l.itemSold = kItemNotNamedYet;
    l.amount = m.multi ? ml.amount : m.amount;
    l.factor = LineSide(ml.account, m.factor);
    // A reserve moves by the line's amount, on the transaction's side (a
    // split with shares in its standard column reserves as much).
    l.reserveAmount = ml.reserve ? l.amount : 0;
    l.reserveFactor = ml.reserve ? m.factor : 0;
    l.cleared = m.multi ? ml.cleared : m.cleared;
    l.split = ml.shares.empty() ? 0 : 1;
    Put(l.remarks, m.multi ? ml.notes : "");
    r.lines[i] = l;
    if (ml.shares.empty()) continue;
    const LONG key = LineKey(id, i);
    SplitRecord s;
    s.lineKey = key;
    s.amountPerUnit = 0;
    s.rounding = 1;
    long members = 0;
    for (const auto& [member, part] : ml.shares) members += part;
    s.unitShare = l.amount - members;
    s.factor = m.factor;
    r.splits[i] = s;
    for (const auto& [member, part] : ml.shares) {
      SubAccountRecord share;
      share.lineKey = key;
      share.units = 0;
      share.cash = m.factor == 1 ? part : 0;
      share.accountAmount = m.factor == 1 ? 0 : part;
      share.memberRow = member;
      r.shares[i][member] = share;
    }
  }
  return r;
}

std::string Text(const char* field, size_t n) { return std::string(field, strnlen(field, n)); }

template <class Pad>
std::string Bytes(const Pad& pad) {
  std::string text;
  for (BYTE b : pad) text += std::to_string(b) + ".";
  return text;
}

std::string Describe(const TransactionRecord& t) {
  char text[400];
  std::snprintf(text, sizeof text,
                "id %d account %d month %d number '%s' date '%s' payee '%s' remarks '%s' status %d pad %s itemSold %d "
                "factor %d amount %d cleared %d multi %d",
                t.id, t.account, t.month, Text(t.number, sizeof t.number).c_str(), Text(t.date, sizeof t.date).c_str(),
                Text(t.payee, sizeof t.payee).c_str(), Text(t.remarks, sizeof t.remarks).c_str(), t.status,
                Bytes(t.pad98).c_str(), t.itemSold, t.factor, t.amount, t.cleared, t.multiLine);
  return text;
}

std::string Describe(const SupportLineRecord& l) {
  char text[400];
  std::snprintf(text, sizeof text,
                "id %d line %d account %d reserve %d status %d pad %s itemSold %d amount %d factor %d reserveAmount %d "
                "reserveFactor %d cleared %d split %d remarks '%s'",
                l.id, l.line, l.account, l.reserveAccount, l.status, Bytes(l.pad17).c_str(), l.itemSold, l.amount,
                l.factor, l.reserveAmount, l.reserveFactor, l.cleared, l.split, Text(l.remarks, sizeof l.remarks).c_str());
  return text;
}

std::string Describe(const SplitRecord& s) {
  char text[200];
  std::snprintf(text, sizeof text, "lineKey %d perUnit %d rounding %d unitShare %d factor %d reserved %d", s.lineKey,
                s.amountPerUnit, s.rounding, s.unitShare, s.factor, s.reserved);
  return text;
}

std::string Describe(const SubAccountRecord& s) {
  char text[200];
  std::snprintf(text, sizeof text, "lineKey %d units %d cash %d account %d member %d reserved %d", s.lineKey, s.units,
                s.cash, s.accountAmount, s.memberRow, s.reserved);
  return text;
}

std::string Describe(const SupportKey& k) {
  return "key id " + std::to_string(k.id) + " line " + std::to_string(k.line) + " account " + std::to_string(k.account) +
         " reserve " + std::to_string(k.reserveAccount) + " status " + std::to_string(k.status);
}

std::string Describe(const TransKey& k) {
  return "key id " + std::to_string(k.id) + " account " + std::to_string(k.account) + " month " +
         std::to_string(k.month) + " number '" + Text(k.number, sizeof k.number) + "' date '" +
         Text(k.date, sizeof k.date) + "' payee '" + Text(k.payee, sizeof k.payee) + "' remarks '" +
         Text(k.remarks, sizeof k.remarks) + "' status " + std::to_string(k.status);
}

std::string Shown(const MTrans& m) {
  std::string text = m.number + " " + m.date + " " + kMonthNames[m.month] + " '" + m.payee + "' " +
                     (m.factor == 1 ? "deposit " : "withdrawal ") + std::to_string(m.amount) +
                     (m.cleared ? " cleared" : "") + " '" + m.notes + "'";
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    const MLine& l = m.lines[static_cast<size_t>(i)];
    if (l.account == 0) continue;
    text += " [" + std::to_string(i) + ": " + std::to_string(l.account);
    if (m.multi) text += " " + std::to_string(l.amount);
    if (l.reserve) text += " res " + std::to_string(l.reserve);
    for (const auto& [member, part] : l.shares) text += " m" + std::to_string(member) + "=" + std::to_string(part);
    if (!l.notes.empty()) text += " '" + l.notes + "'";
    text += "]";
  }
  return text;
}

// ------------------------------------------------------------ the store side

// The rows of the store's tables a transaction has: its record's row, its
// live lines' rows by line number, and the split and share rows of each
// line key.
struct StoreIndex {
  std::map<LONG, std::vector<int>> lineRows;   // by transaction id
  std::map<LONG, std::vector<int>> splitRows;  // by line key
  std::map<LONG, std::vector<int>> shareRows;  // by line key
  void Build() {
    for (int r = 0; r < SupportTable.rowCount; ++r) {
      const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
      if (k.status == kStatusLive) lineRows[k.id].push_back(r);
    }
    for (int r = 0; r < SplitTable.rowCount; ++r)
      if (SplitTable.keys[static_cast<size_t>(r)] != -1) splitRows[SplitTable.keys[static_cast<size_t>(r)]].push_back(r);
    for (int r = 0; r < SubAcctTable.rowCount; ++r)
      if (SubAcctTable.keys[static_cast<size_t>(r)] != -1)
        shareRows[SubAcctTable.keys[static_cast<size_t>(r)]].push_back(r);
  }
};

template <int Size>
std::string RawRow(FILE* file, int row) {
  std::string bytes(Size, '\0');
  if (RecIO(file, bytes.data(), Size, 0, row) != 1) return "unreadable";
  return bytes;
}

// Everything a transaction is in the store, as raw record bytes and key
// rows: what a step that does not touch it must leave as it was.
std::string RawTransaction(LONG id, const StoreIndex& index) {
  const int row = LiveTransactionRow(id);
  if (row < 0) return "gone";
  std::string raw = "t" + std::to_string(row) + RawRow<kTransactionRecordSize>(TransFile, row) +
                    Describe(TransTable.keys[static_cast<size_t>(row)]);
  auto lines = index.lineRows.find(id);
  if (lines == index.lineRows.end()) return raw;
  for (int r : lines->second) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    raw += "l" + std::to_string(r) + RawRow<kSupportLineRecordSize>(SupportFile, r) + Describe(k);
    const LONG key = LineKey(id, k.line);
    if (auto s = index.splitRows.find(key); s != index.splitRows.end())
      for (int sr : s->second) raw += "s" + std::to_string(sr) + RawRow<kSplitRecordSize>(SplitFile, sr);
    if (auto s = index.shareRows.find(key); s != index.shareRows.end())
      for (int sr : s->second) raw += "m" + std::to_string(sr) + RawRow<kSubAccountRecordSize>(SubAcctFile, sr);
  }
  return raw;
}

// The first difference between what the store holds for transaction `id`
// and the model; empty when there is none.
std::string CompareWithStore(LONG id, const MTrans& m, const StoreIndex& index) {
  const Records want = ExpectedRecords(id, m);
  const int row = LiveTransactionRow(id);
  if (row < 0) return "transaction " + std::to_string(id) + " is gone from the store";
  TransactionRecord t;
  if (ReadRecord(TransFile, t, row) != 1) return "transaction " + std::to_string(id) + " unreadable";
  const std::string where = "transaction " + std::to_string(id) + " (" + Shown(m) + ")";
  if (Describe(t) != Describe(want.t)) return where + ":\n  stored " + Describe(t) + "\n  model  " + Describe(want.t);
  if (Describe(TransTable.keys[static_cast<size_t>(row)]) != Describe(KeyOf(want.t)))
    return where + ": key row " + Describe(TransTable.keys[static_cast<size_t>(row)]);
  std::map<int, int> lineRow;
  if (auto lines = index.lineRows.find(id); lines != index.lineRows.end())
    for (int r : lines->second) {
      const int line = SupportTable.keys[static_cast<size_t>(r)].line;
      if (lineRow.count(line)) return where + ": two live records of line " + std::to_string(line);
      lineRow[line] = r;
    }
  for (const auto& [line, r] : lineRow)
    if (!want.lines.count(line)) return where + ": a line " + std::to_string(line) + " the model has not";
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    const LONG key = LineKey(id, i);
    const auto splits = index.splitRows.find(key);
    const auto shares = index.shareRows.find(key);
    const size_t splitCount = splits == index.splitRows.end() ? 0 : splits->second.size();
    const size_t shareCount = shares == index.shareRows.end() ? 0 : shares->second.size();
    const std::string at = where + " line " + std::to_string(i);
    auto line = want.lines.find(i);
    if (line == want.lines.end()) {
      if (splitCount || shareCount) return at + ": a split or shares of a line the model has not";
      continue;
    }
    if (!lineRow.count(i)) return at + ": not stored";
    SupportLineRecord l;
    if (ReadRecord(SupportFile, l, lineRow[i]) != 1) return at + ": unreadable";
    if (Describe(l) != Describe(line->second))
      return at + ":\n  stored " + Describe(l) + "\n  model  " + Describe(line->second);
    if (Describe(SupportTable.keys[static_cast<size_t>(lineRow[i])]) != Describe(KeyOf(line->second)))
      return at + ": key row " + Describe(SupportTable.keys[static_cast<size_t>(lineRow[i])]);
    auto split = want.splits.find(i);
    if (split == want.splits.end()) {
      if (splitCount || shareCount) return at + ": a split the model has not";
      continue;
    }
    if (splitCount != 1) return at + ": " + std::to_string(splitCount) + " splits stored";
    SplitRecord s;
    if (ReadRecord(SplitFile, s, splits->second[0]) != 1) return at + ": split unreadable";
    if (Describe(s) != Describe(split->second))
      return at + " split:\n  stored " + Describe(s) + "\n  model  " + Describe(split->second);
    const auto& wantShares = want.shares.at(i);
    if (shareCount != wantShares.size())
      return at + ": " + std::to_string(shareCount) + " shares stored, the model has " + std::to_string(wantShares.size());
    for (int r : shares->second) {
      SubAccountRecord share;
      if (ReadRecord(SubAcctFile, share, r) != 1) return at + ": share unreadable";
      auto w = wantShares.find(share.memberRow);
      if (w == wantShares.end()) return at + ": a share of member " + std::to_string(share.memberRow);
      if (Describe(share) != Describe(w->second))
        return at + " share:\n  stored " + Describe(share) + "\n  model  " + Describe(w->second);
    }
  }
  return "";
}

// The integrity check's recalculations of the account and the member
// balances: every box they show is a difference they found.
std::string RecalculationFinds(const std::function<int(const automation::ModalInfo&)>& responder) {
  std::vector<std::string> boxes;
  automation::SetResponder([&](const automation::ModalInfo& box) {
    boxes.push_back("[" + box.caption + "] " + box.text);
    return box.kind == "messagebox" ? IDOK : ANSWER_NO;
  });
  int position = 0;
  RecordWritesNow repairs;
  const int accounts = RecalcAccountBalances(repairs, IntegrityProgressTotal(), &position);
  const int members = RecalcMemberBalances(repairs, IntegrityProgressTotal(), &position);
  automation::SetResponder(responder);
  std::string found;
  for (const std::string& box : boxes) found += " " + box;
  if (accounts != 1 || members != 1) found += " (a recalculation failed)";
  return found.empty() ? "" : "the integrity check's recalculation found:" + found;
}

// ----------------------------------------------------------------- the steps

// What the generator draws for a step; the runner reads it against the
// model as it then stands, so that a step means something whatever steps
// before it were left out.
struct Step {
  int index = 0;   // in the run drawn
  int screen = 0;  // 0 the register grid, 1 the transaction form
  int kind = 0;
  std::array<unsigned, 10> r{};
  bool closeAfter = false;
};

enum GridKind { kGridNew, kGridEdit, kGridSupportGrid, kGridRefused, kGridDelete, kGridKinds };
enum FormKind { kFormNew, kFormEdit, kFormDelete, kFormKinds };

std::vector<Step> MakeSteps(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::vector<Step> steps;
  for (int i = 0; i < count; ++i) {
    Step s;
    s.index = i;
    s.screen = random() % 100 < 25 ? 1 : 0;
    const unsigned k = random() % 100;
    if (s.screen == 0) {
      s.kind = k < 14 ? kGridNew : k < 66 ? kGridEdit : k < 78 ? kGridSupportGrid : k < 90 ? kGridRefused : kGridDelete;
    } else {
      s.kind = k < 25 ? kFormNew : k < 92 ? kFormEdit : kFormDelete;
    }
    for (unsigned& x : s.r) x = static_cast<unsigned>(random());
    s.closeAfter = random() % 100 < 8;
    steps.push_back(s);
  }
  return steps;
}

std::string DateText(const std::string& yyyymmdd) {
  return yyyymmdd.substr(4, 2) + "/" + yyyymmdd.substr(6, 2) + "/" + yyyymmdd.substr(2, 2);
}

std::string Money(long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld.%02ld", cents / 100, cents % 100);
  return text;
}

// A day of the fiscal year 2008 (1 to 366) as YYYYMMDD.
std::string Day(int day) {
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 0;
  while (month < 11 && day > kDays[month]) day -= kDays[month++];
  char text[16];
  std::snprintf(text, sizeof text, "2008%02d%02d", month + 1, std::min(day, kDays[month]));
  return text;
}

int MonthOf(const std::string& yyyymmdd) { return std::atoi(yyyymmdd.substr(4, 2).c_str()) - 1; }

// The month a letter typed into the Mon cell chooses from `current`: the
// next one after it that begins with the letter, round the year.
int MonthByLetter(int current, char letter) {
  for (int i = 1; i <= 12; ++i) {
    const int m = (current + i) % 12;
    if (kMonthNames[m][0] == letter) return m;
  }
  return current;
}

// One run of steps on a fresh fixture year: the model, the screens, the
// checks after every step, the log.
class ModelRun {
 public:
  explicit ModelRun(unsigned seed) : seed_(seed) {}

  // Runs the steps; the first difference found (empty for none).
  std::string Execute(const std::vector<Step>& steps);
  const std::string& Log() const { return log_; }

 private:
  void SetUpBooks();
  // The boxes a step expects, in order, with their answers; a box no
  // expectation names is a difference.
  void Expect(const std::string& text, int answer) { expected_.push_back({text, answer}); }
  int Answer(const automation::ModalInfo& box);
  void Fail(const std::string& what) {
    if (error_.empty()) error_ = what;
  }
  bool Failed() const { return !error_.empty(); }
  // After a step: the store against the model and the untouched
  // transactions, the open screen's rows, the recalculations.
  void Check(HWND grid, HWND form);
  void Snapshot();
  LONG Target(unsigned r, const std::function<bool(const MTrans&)>& suits = nullptr);
  // The transaction the step works on (one that `suits`, when given) and
  // its grid row; 0 when there is none, told in the log or as a failure.
  LONG GridTarget(HWND h, unsigned r, ROWCOL* row, const std::function<bool(const MTrans&)>& suits = nullptr);
  // The model takes transaction `id` as the step left it; a save that ran
  // leaves its single line's reserve remembered in `memory`.
  void Take(LONG id, const MTrans& m, bool saved, std::map<int, int>& memory) {
    model_[id] = m;
    touched_.insert(id);
    if (saved && !m.multi) memory[m.lines[0].account] = m.lines[0].reserve;
  }
  // An account without a reserve or a split typed or chosen over line `l`:
  // the questions about what the line would lose, answered Yes (`yes`) or
  // No; true when the line takes the account (its reserve and split gone).
  bool DiscardForTransfer(MLine& l, int account, bool yes) {
    bool taken = true;
    if (!l.shares.empty()) {
      Expect("Do you really want to discard the passbook split", yes ? ANSWER_YES : ANSWER_NO);
      taken = yes;
    }
    if (taken && l.reserve) {
      Expect("Do you really want to discard the reserve account", yes ? ANSWER_YES : ANSWER_NO);
      taken = yes;
    }
    if (taken) l = MLine{account, l.amount, 0, {}, l.notes, l.cleared};
    return taken;
  }
  // A new transaction's fields as a step draws them (its lines are the
  // step's to draw).
  MTrans DrawNew(const Step& s, const std::string& notes) {
    MTrans m;
    m.number = NewNumber();
    m.date = Day(1 + static_cast<int>(s.r[0] % 360));
    m.month = MonthOf(m.date);
    m.payee = NewPayee();
    m.factor = s.r[1] % 100 < 40 ? 1 : -1;
    m.amount = 1500 + static_cast<long>(s.r[2] % 8000);
    m.notes = notes;
    return m;
  }
  // The support account of a new single line: mostly the side's own,
  // income or expense, sometimes the other, sometimes a transfer.
  static int DrawSupport(unsigned r, int factor) {
    const unsigned support = r % 10;
    if (support < 3) return factor == 1 ? kIncome : kExpense;
    return support < 6 ? (factor == 1 ? kExpense : kIncome) : kSavings;
  }
  // An account typed or chosen over the lines of several of `m`: the
  // question about them, answered Yes (`yes`) or No; on Yes one line of
  // that account, offered the reserve `memory` holds for it unless a save
  // takes the keys (`taken`): a save takes the row as it shows.
  void DiscardSeveral(MTrans& m, int account, bool yes, std::map<int, int>& memory, bool taken) {
    Say(yes ? " over Split, Yes" : " over Split, No");
    Expect("Do you really want to discard the multiple-account entries", yes ? ANSWER_YES : ANSWER_NO);
    if (!yes) return;
    m.multi = false;
    m.lines = {};
    m.lines[0].account = account;
    if (AllowsReserve(account) && !taken) m.lines[0].reserve = memory[account];
  }
  std::string NewNumber() { return std::to_string(5001 + numbers_++); }
  std::string NewPayee() {
    char text[16];
    std::snprintf(text, sizeof text, "Pay%04d", payees_++);
    return text;
  }
  void Say(const std::string& text) { log_ += text; }

  // One opening of the screen `h` of step `at`: its steps in turn, each
  // checked, until another screen's step or a close.
  void Session(const std::vector<Step>& steps, size_t& at, HWND h);
  // The register grid.
  void RunGrid(const std::vector<Step>& steps, size_t& at);
  void GridStep(HWND h, const Step& s);
  void GridNew(HWND h, const Step& s);
  void GridEdit(HWND h, const Step& s);
  void GridRefused(HWND h, const Step& s);
  void GridDelete(HWND h, const Step& s);
  void GridSupportGrid(HWND h, const Step& s);
  // Saves the grid's row in edit by a way `how` draws (Save with the keys
  // still in the cell, Enter, leaving the row, Tab past Notes when the
  // keys are there); false when a discarding way was drawn instead.
  // `*saved` tells whether a save ran (a row nobody changed is not saved).
  bool GridFinish(HWND h, unsigned how, bool inNotes, bool* saved);
  // Whether GridFinish's way `how` saves the row with the keys still in its
  // current cell (Save clicked, Enter), not leaving the cell first.
  static bool GridSavesWithTheKeys(CTransGrid* grid, unsigned how) {
    if (how % 10 <= 4) return true;
    if (how % 10 > 7) return false;
    // Leaving for another row where there is one, else Save.
    const ROWCOL row = typing::CurrentRowOf(grid);
    const ROWCOL other = row > 2 ? row - 1 : row + 1;
    return other > grid->GetRowCount();
  }
  // GridFinish, and the model takes transaction `id` as `m` unless the
  // row was thrown away.
  void GridKeep(HWND h, unsigned how, bool inNotes, LONG id, const MTrans& m) {
    bool saved = false;
    if (GridFinish(h, how, inNotes, &saved)) Take(id, m, saved, gridMemory_);
  }
  void GridSplitDialog(MTrans& m, int slot, unsigned r);
  // The form.
  void RunForm(const std::vector<Step>& steps, size_t& at);
  void FormStep(HWND h, const Step& s);
  void FormNew(HWND h, const Step& s);
  void FormEdit(HWND h, const Step& s);
  void FormDelete(HWND h, const Step& s);

  unsigned seed_;
  std::unique_ptr<fixture::FiscalYear> fy_;
  std::map<LONG, MTrans> model_;
  std::set<LONG> touched_;
  std::map<LONG, std::string> before_;
  std::map<int, int> gridMemory_, formMemory_;  // support account -> reserve remembered
  std::vector<std::pair<std::string, int>> expected_;
  std::string error_, log_;
  int numbers_ = 0, payees_ = 0;
  size_t boxesSeen_ = 0;
};

int ModelRun::Answer(const automation::ModalInfo& box) {
  for (auto it = expected_.begin(); it != expected_.end(); ++it)
    if (box.text.find(it->first) != std::string::npos) {
      const int answer = it->second;
      expected_.erase(it);
      return answer;
    }
  // The members' reserves are no part of this model: a share that takes
  // one below zero is saved as typed (Yes). The question is held to its
  // own rule in reserve_question_test.cpp.
  if (box.text.find("the reserve would stand below zero") != std::string::npos) return ANSWER_YES;
  Fail("a box nobody expected: [" + box.caption + "] " + box.text);
  if (box.kind == "menu") return 0;
  return box.kind == "messagebox" ? IDOK : box.caption == "Question" ? ANSWER_NO : IDCANCEL;
}

LONG ModelRun::Target(unsigned r, const std::function<bool(const MTrans&)>& suits) {
  std::vector<LONG> ids;
  for (const auto& [id, m] : model_)
    if (!suits || suits(m)) ids.push_back(id);
  return ids.empty() ? 0 : ids[r % ids.size()];
}

void ModelRun::SetUpBooks() {
  fy_.reset();
  automation::ResetWindows();
  ResetXferDefaults();
  fy_ = std::make_unique<fixture::FiscalYear>();
  std::mt19937 random(seed_);
  // A dozen transactions of every kind spread over the year: single lines
  // with and without a reserve and a split, transfers, several lines.
  auto d = std::make_unique<TransactionDetail>();
  for (int i = 0; i < 12; ++i) {
    MTrans m;
    m.number = NewNumber();
    m.date = Day(1 + static_cast<int>((i * 31 + random() % 20) % 360));
    m.month = MonthOf(m.date);
    m.payee = NewPayee();
    m.factor = i % 3 == 0 ? 1 : -1;
    m.amount = 2000 + static_cast<long>(random() % 5000);
    m.notes = "n" + std::to_string(i);
    const int kind = i % 6;
    if (kind == 5) {
      m.multi = true;
      m.lines[0] = MLine{kExpense, m.amount - 1000, i % 2 ? kReserve : 0, {{fixture::kAnna, 300}}, "part a", 0};
      m.lines[1] = MLine{kIncome, 1000, 0, {}, "part b", 0};
    } else {
      MLine& l = m.lines[0];
      l.account = kind == 4 ? kSavings : m.factor == 1 ? kIncome : kExpense;
      if (AllowsReserve(l.account) && kind % 2 == 1) l.reserve = kReserve;
      if (AllowsSplit(l.account) && kind >= 2) l.shares = {{fixture::kAnna, 200}, {fixture::kBen, 100 + i}};
    }
    const LONG id = NextTransId++;
    Records r = ExpectedRecords(id, m);
    d->transaction = r.t;
    ResetTransactionDetail(d->lines, d->splits, d->shares);
    for (auto& [line, l] : r.lines) d->lines[line] = l;
    for (auto& [line, s] : r.splits) d->splits[line] = s;
    for (auto& [line, shares] : r.shares)
      for (auto& [member, share] : shares) d->shares[line][member] = share;
    if (AddTransaction(&d->transaction, d->lines, d->splits, d->shares) != 1) Fail("the books could not be made");
    model_[id] = m;
  }
}

void ModelRun::Snapshot() {
  StoreIndex index;
  index.Build();
  before_.clear();
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
    if (k.status == kStatusLive) before_[k.id] = RawTransaction(k.id, index);
  }
  touched_.clear();
}

void ModelRun::Check(HWND grid, HWND form) {
  if (!expected_.empty()) Fail("a box expected never showed: " + expected_.front().first);
  expected_.clear();
  // Every box shown, in the log.
  const auto& boxes = automation::ModalLog();
  for (; boxesSeen_ < boxes.size(); ++boxesSeen_)
    Say("\n    box [" + boxes[boxesSeen_].caption + "] " + boxes[boxesSeen_].text);
  if (Failed()) return;
  StoreIndex index;
  index.Build();
  // Every model transaction as the model has it; nothing else live on the
  // register but the fixture's own, untouched.
  for (const auto& [id, m] : model_) {
    const std::string difference = CompareWithStore(id, m, index);
    if (!difference.empty()) return Fail(difference);
  }
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusLive) continue;
    if (!before_.count(k.id) && !model_.count(k.id)) return Fail("transaction " + std::to_string(k.id) + " stored, not the model's");
    if (!touched_.count(k.id) && before_.count(k.id) && RawTransaction(k.id, index) != before_[k.id])
      return Fail("transaction " + std::to_string(k.id) + ", untouched by the step, changed in the store");
  }
  for (const auto& [id, raw] : before_)
    if (!touched_.count(id) && LiveTransactionRow(id) < 0) return Fail("transaction " + std::to_string(id) + " gone");
  // No line, split or share is left to a transaction no longer there.
  for (const auto& [id, rows] : index.lineRows)
    if (LiveTransactionRow(id) < 0) return Fail("a live line of transaction " + std::to_string(id) + ", which is gone");
  // The open screen shows what the store holds.
  if (grid != nullptr) {
    CTransGrid* g = typing::GridOf(grid);
    long balance = fixture::FiscalYear::Account(kRegister).openingBalance;
    for (ROWCOL r = 2; r <= g->GetRowCount(); ++r) {
      const CString id = g->GetCellValue(r, kColId);
      if (id.IsEmpty()) continue;
      const auto stored = rows::Stored(std::atol(id));
      if (stored == nullptr) return Fail("grid row " + std::to_string(r) + " shows transaction " + std::string(id) + ", gone");
      if (rows::Shown(g, r) != rows::AsRow(*stored))
        return Fail("grid row " + std::to_string(r) + " shows " + rows::Shown(g, r) + "\n  stored " + rows::AsRow(*stored));
      balance += stored->transaction.factor * stored->transaction.amount;
      if (std::atol(g->GetCellValue(r, kColBalance)) != balance)
        return Fail("grid row " + std::to_string(r) + " balance " + std::string(g->GetCellValue(r, kColBalance)) +
                    " for " + std::to_string(balance));
    }
  }
  if (form != nullptr) {
    HWND list = GetDlgItem(form, IDC_TRN_LIST);
    const int count = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      const std::string id = ListCell(list, i, 6);
      if (id.empty()) continue;
      const auto stored = rows::Stored(std::atol(id.c_str()));
      if (stored == nullptr) return Fail("form row " + std::to_string(i) + " shows transaction " + id + ", gone");
      const TransactionRecord& t = stored->transaction;
      const std::string shown = ListCell(list, i, 1) + "|" + ListCell(list, i, 2) + "|" + ListCell(list, i, 3) + "|" +
                                ListCell(list, i, 4) + "|" + ListCell(list, i, 5) + "|" + ListCell(list, i, 7);
      const std::string amount = static_cast<const char*>(FormatDollars(t.amount, 0));
      const std::string want = Text(t.number, sizeof t.number) + "|" +
                               FormatDateShort(Text(t.date, sizeof t.date).c_str(), DF_YYYYMMDD) + "|" +
                               Text(t.payee, sizeof t.payee) + "|" + (t.factor == -1 ? amount : "") + "|" +
                               (t.factor == -1 ? "" : amount) + "|" + (t.cleared ? "x" : "");
      if (shown != want) return Fail("form row " + std::to_string(i) + " shows " + shown + "\n  stored " + want);
    }
  }
  const std::string recalculated =
      RecalculationFinds([this](const automation::ModalInfo& box) { return Answer(box); });
  if (!recalculated.empty()) return Fail(recalculated);
  // The model's support accounts' memories follow what was saved: they
  // are the store's proposals for the next line on that account.
}

std::string ModelRun::Execute(const std::vector<Step>& steps) {
  automation::ClearResponder();
  automation::SetResponder([this](const automation::ModalInfo& box) { return Answer(box); });
  automation::SetUnansweredHandler([this](const automation::ModalInfo& box) {
    Fail("[" + box.kind + "] " + box.caption + ": " + box.text);
    return platform::kNoAnswer;
  });
  SetUpBooks();
  Snapshot();
  Check(nullptr, nullptr);
  if (Failed()) return "at the start: " + error_;
  size_t at = 0;
  while (at < steps.size() && !Failed()) {
    if (steps[at].screen == 0) RunGrid(steps, at);
    else RunForm(steps, at);
  }
  automation::ClearDialogRules();
  automation::SetResponder(nullptr);
  return error_;
}

// ------------------------------------------------------- the register grid

ROWCOL RowOf(CTransGrid* grid, LONG id) {
  for (ROWCOL r = 2; r <= grid->GetRowCount(); ++r) {
    const CString text = grid->GetCellValue(r, kColId);
    if (!text.IsEmpty() && std::atol(text) == id) return r;
  }
  return 0;
}

// A click into a cell, scrolled into view first as the treasurer scrolls.
void ClickInto(CZanthGrid* grid, ROWCOL row, ROWCOL col) {
  grid->ScrollCellInView(row, col);
  automation::PumpUntilIdle();
  ClickCell(grid, row, col);
}

// Makes a cell current as the keys do: no click, so that a cell edited
// before keeps its editor until the grid leaves it.
void GoTo(CZanthGrid* grid, ROWCOL row, ROWCOL col) {
  grid->SetFocus();
  grid->SetCurrentCell(row, col);
  automation::PumpUntilIdle();
}

// A letter typed into the Mon cell as a person types it: a while after any
// key before, which the list would take as the next letter of one name.
void TypeMonth(CZanthGrid* grid, ROWCOL row, char letter) {
  automation::AdvanceClock(1100);
  TypeIntoCell(grid, row, kColMonth, std::string(1, letter));
}

// How the cells a step types into are entered, drawn anew for each step.
unsigned entries = 0;
std::string* entryLog = nullptr;

// Three clicks in a row at the middle of a cell.
void TripleClickCell(CZanthGrid* grid, ROWCOL row, ROWCOL col) {
  grid->ScrollCellInView(row, col);
  automation::PumpUntilIdle();
  automation::AdvanceClock(600);
  automation::TripleClick(grid->GetSafeHwnd(), grid->CalcCellRect(row, col).CenterPoint());
  automation::PumpUntilIdle();
}

// Enters a cell as the treasurer does, a way drawn: a click, Tab from the
// cell before it, Shift+Tab from the cell after it (a click where the keys
// cannot come from there), or a triple click, into the cell being edited or
// from another (logged as ^, `, ' and 3). Whatever the cell holds is then
// selected.
void EnterCell(CZanthGrid* grid, ROWCOL row, ROWCOL col) {
  entries = entries * 1103515245u + 12345u;
  const unsigned how = (entries >> 16) % 4;
  if (how == 3) {
    if (entryLog) *entryLog += "3";
    TripleClickCell(grid, row, col);
    return;
  }
  if (how != 0) {
    const bool back = how == 2;
    ROWCOL r = row, c = back ? col + 1 : col - 1;
    if (c >= 1 && c <= grid->GetColCount() && grid->FindNextCell(back ? kMoveRight : kMoveLeft, r, c) && r == row) {
      GoTo(grid, row, c);
      automation::PressKey(VK_TAB, back);
      automation::PumpUntilIdle();
      ROWCOL nowRow = 0, nowCol = 0;
      if (grid->GetCurrentCell(nowRow, nowCol) && nowRow == row && nowCol == col) {
        if (entryLog) *entryLog += back ? "'" : "`";
        return;
      }
    }
  }
  if (entryLog) *entryLog += "^";
  // A click into the cell being edited only places the caret: the click
  // that enters a cell comes from another.
  ROWCOL nowRow = 0, nowCol = 0;
  if (grid->GetCurrentCell(nowRow, nowCol) && nowRow == row && nowCol == col) {
    // A cell beside it in the row: on the left, or on the right of the
    // row's first cell.
    for (const int way : {kMoveLeft, kMoveRight}) {
      ROWCOL r = row, c = way == kMoveLeft ? col - 1 : col + 1;
      if (c >= 1 && c <= grid->GetColCount() && grid->FindNextCell(way, r, c) && r == row) {
        GoTo(grid, row, c);
        break;
      }
    }
  }
  ClickInto(grid, row, col);
}

// Types `text` over what a cell holds, entered a way drawn.
void Type(CZanthGrid* grid, ROWCOL row, ROWCOL col, const std::string& text) {
  EnterCell(grid, row, col);
  automation::TypeText(text);
  automation::PumpUntilIdle();
}

// The reserve cell of a line typed as the treasurer types it: the account,
// or emptied with Delete over the selected text or BackSpace from its end
// (either takes any reserve proposed too; BackSpace completes nothing).
void TypeReserve(CZanthGrid* grid, ROWCOL row, ROWCOL col, int reserve) {
  if (reserve != 0) {
    Type(grid, row, col, std::to_string(reserve));
    return;
  }
  EnterCell(grid, row, col);
  if (entries % 2 == 0) {
    automation::PressKey(VK_DELETE);
  } else {
    automation::PressKey(VK_END);
    for (int i = 0; i < 4; ++i) automation::PressKey(VK_BACK);
  }
  automation::PumpUntilIdle();
}

// The next draw of how a field is entered and typed into.
unsigned DrawEntry() {
  entries = entries * 1103515245u + 12345u;
  return entries >> 16;
}

// Enters a dialog's field as the treasurer does, a way drawn: a click, Tab
// from the tab stop before it, Shift+Tab from the one after it (a click
// where the keys cannot come from there), or a triple click (logged as ^,
// `, ' and 3); answers the way. Whatever it holds is then selected, but
// after a click into a field of text, where the keys select it.
char EnterField(HWND dlg, int id) {
  HWND field = GetDlgItem(dlg, id);
  const unsigned how = DrawEntry() % 4;
  if (how == 3) {
    if (entryLog) *entryLog += "3";
    RECT r{};
    GetClientRect(field, &r);
    automation::AdvanceClock(600);
    automation::TripleClick(field, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    automation::PumpUntilIdle();
    return '3';
  }
  if (how != 0) {
    const bool back = how == 2;
    HWND from = GetNextDlgTabItem(dlg, field, back ? FALSE : TRUE);
    if (from != nullptr && from != field) {
      SetFocus(from);
      automation::PumpUntilIdle();
      automation::PressKey(VK_TAB, back);
      automation::PumpUntilIdle();
      if (GetFocus() == field || IsChild(field, GetFocus())) {
        if (entryLog) *entryLog += back ? "'" : "`";
        return back ? '\'' : '`';
      }
    }
  }
  if (entryLog) *entryLog += "^";
  ClickOn(dlg, id);
  return '^';
}

// Types `text` over what the dialog's field `id` holds, entered a way
// drawn; a click is followed by the keys that select the whole.
void TypeField(HWND dlg, int id, const std::string& text) {
  if (EnterField(dlg, id) == '^') {
    automation::PressKey(VK_HOME, false, true);
    automation::PressKey(VK_END, true, true);
  }
  if (text.empty()) automation::PressKey(VK_DELETE);
  automation::TypeText(text);
  automation::PumpUntilIdle();
}

// Types the shares `want` (member row -> part in the standard column of a
// transaction on side `factor`) over what the open passbook split dialog
// shows, leaving each field by the next, and closes it.
std::function<void(HWND)> FillShares(std::map<int, long> want, int factor, std::string* failure) {
  return [want, factor, failure](HWND p) {
    const int column = factor == 1 ? IDC_PBS_CASH0 : IDC_PBS_ACCT0;
    for (const Holder& holder : kHolders) {
      const int row = PassbookHolderRow(p, holder.name);
      if (row < 0) {
        *failure = std::string("no passbook row of ") + holder.name;
        continue;
      }
      auto it = want.find(holder.member);
      TypeField(p, column + row, it == want.end() ? std::string() : Money(it->second));
    }
    ClickOn(p, IDCANCEL);
  };
}

// Shares of a line of `amount`: a part for some of the holders, the unit
// keeping at least a dollar.
std::map<int, long> DrawShares(unsigned r, long amount) {
  std::map<int, long> shares;
  for (const Holder& holder : kHolders) {
    r = r * 1103515245u + 12345u;
    if ((r >> 16) % 3 == 0) continue;
    shares[holder.member] = 100 + static_cast<long>((r >> 8) % static_cast<unsigned>(std::max<long>(1, amount / 5)));
  }
  long total = 0;
  for (const auto& [member, part] : shares) total += part;
  if (total > amount - 100) shares.clear();
  return shares;
}

void ModelRun::Session(const std::vector<Step>& steps, size_t& at, HWND h) {
  const int screen = steps[at].screen;
  HWND grid = screen == 0 ? h : nullptr, form = screen == 1 ? h : nullptr;
  Snapshot();
  Check(grid, form);
  while (at < steps.size() && steps[at].screen == screen && !Failed()) {
    const Step& s = steps[at++];
    Say("\n" + std::to_string(s.index) + (screen == 0 ? ": grid" : ": form"));
    Snapshot();
    entries = s.r[9] * 2654435761u + static_cast<unsigned>(s.index);
    entryLog = &log_;
    if (screen == 0) GridStep(h, s);
    else FormStep(h, s);
    Check(grid, form);
    if (s.closeAfter) break;
  }
  if (Failed()) return;
  Say("\n   closed");
  ClickOn(h, IDCANCEL);
}

void ModelRun::RunGrid(const std::vector<Step>& steps, size_t& at) {
  automation::OnDialog("Account Register", [&](HWND h) { Session(steps, at, h); }, IDABORT);
  CTransGDlg dlg;
  dlg.m_account = fixture::FiscalYear::Account(kRegister);
  dlg.DoModal();
}

LONG ModelRun::GridTarget(HWND h, unsigned r, ROWCOL* row, const std::function<bool(const MTrans&)>& suits) {
  *row = 0;
  const LONG id = Target(r, suits);
  if (id == 0) {
    Say(" (no transaction for it)");
    return 0;
  }
  *row = RowOf(typing::GridOf(h), id);
  if (*row == 0) Fail("transaction " + std::to_string(id) + " has no row");
  return id;
}

void ModelRun::GridStep(HWND h, const Step& s) {
  switch (s.kind) {
    case kGridNew: GridNew(h, s); break;
    case kGridEdit: GridEdit(h, s); break;
    case kGridSupportGrid: GridSupportGrid(h, s); break;
    case kGridRefused: GridRefused(h, s); break;
    default: GridDelete(h, s); break;
  }
}

bool ModelRun::GridFinish(HWND h, unsigned how, bool inNotes, bool* saved) {
  CTransGrid* grid = typing::GridOf(h);
  *saved = false;
  if (grid->IsRowClean()) {
    Say(" (nothing to save)");
    return true;
  }
  const ROWCOL row = typing::CurrentRowOf(grid);
  // Another row to click: one above, or below.
  ROWCOL other = row > 2 ? row - 1 : row + 1;
  if (other > grid->GetRowCount()) other = 0;
  const bool nextRow = row < grid->GetRowCount() && !grid->GetCellValue(row + 1, kColId).IsEmpty();
  const char* const kSave = "Do you wish to save your changes to the current transaction";
  switch (how % 10) {
    case 0: case 1: case 2:
      Say(" save");
      ClickOn(h, IDC_TRG_SAVE);
      break;
    case 3: case 4:
      Say(" enter");
      automation::PressKey(VK_RETURN);
      automation::PumpUntilIdle();
      break;
    case 7:
      if (inNotes && nextRow) {
        Say(" tab");
        Expect(kSave, ANSWER_YES);
        automation::PressKey(VK_TAB);
        automation::PumpUntilIdle();
        break;
      }
      [[fallthrough]];
    case 5: case 6:
      if (other == 0) {
        Say(" save");
        ClickOn(h, IDC_TRG_SAVE);
        break;
      }
      Say(" leave");
      Expect(kSave, ANSWER_YES);
      ClickInto(grid, other, kColDescription);
      break;
    case 8:
      Say(" reset");
      Expect("Do you really wish to discard your new data", ANSWER_YES);
      ClickOn(h, IDC_TRG_RESET);
      return false;
    default:
      if (other == 0) {
        Say(" reset");
        Expect("Do you really wish to discard your new data", ANSWER_YES);
        ClickOn(h, IDC_TRG_RESET);
        return false;
      }
      Say(" leave, No");
      Expect(kSave, ANSWER_NO);
      ClickInto(grid, other, kColDescription);
      return false;
  }
  if (!grid->IsRowClean() && !grid->IsEditState(CZanthGrid::EditStateNewRow)) Fail("the row was not saved");
  *saved = true;
  return true;
}

void ModelRun::GridSplitDialog(MTrans& m, int slot, unsigned r) {
  MLine& l = m.lines[static_cast<size_t>(slot)];
  const long amount = m.multi ? l.amount : m.amount;
  l.shares = DrawShares(r, amount);
  std::string text;
  for (const auto& [member, part] : l.shares) text += " m" + std::to_string(member) + "=" + std::to_string(part);
  Say(" shares" + (text.empty() ? std::string(" none") : text));
  automation::OnDialog("PassBook Split", FillShares(l.shares, m.factor, &error_), IDABORT);
}

void ModelRun::GridNew(HWND h, const Step& s) {
  CTransGrid* grid = typing::GridOf(h);
  if (!grid->IsEditState(CZanthGrid::EditStateNewRow)) ClickOn(h, IDC_TRG_INSERT);
  const ROWCOL row = typing::CurrentRowOf(grid);
  if (row == 0 || !grid->GetCellValue(row, kColId).IsEmpty()) return Fail("no new row to type into");
  const LONG id = NextTransId;
  MTrans m = DrawNew(s, "new " + std::to_string(id));
  const int account = DrawSupport(s.r[3], m.factor);
  const bool split = s.r[3] % 10 >= 8;
  Say(" new " + std::to_string(id));
  Type(grid, row, kColNumber, m.number);
  Type(grid, row, kColDate, DateText(m.date));
  if (s.r[4] % 100 < 20) {
    const char letter = "JFMASOND"[s.r[4] % 8];
    m.month = MonthByLetter(m.month, letter);
    TypeMonth(grid, row, letter);
  }
  Type(grid, row, kColDescription, m.payee);
  Type(grid, row, m.factor == 1 ? kColDeposit : kColWithdrawal, Money(m.amount));
  if (s.r[5] % 100 < 20) {
    m.cleared = 1;
    ClickInto(grid, row, kColCleared);
  }
  if (split) {
    // Two lines typed into the support grid that "Split" opens.
    m.multi = true;
    const long first = 500 + static_cast<long>(s.r[6] % static_cast<unsigned>(m.amount - 1000));
    m.lines[0] = MLine{kExpense, first, s.r[6] % 2 ? kReserve : 0, {}, "first", 0};
    m.lines[1] = MLine{s.r[7] % 2 ? kIncome : kSavings, m.amount - first, 0, {}, "second", 0};
    automation::OnDialog("Support Account", [&](HWND sg) {
      auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(sg, IDC_SGR_GRID)));
      for (int slot = 0; slot < 2; ++slot) {
        const MLine& l = m.lines[static_cast<size_t>(slot)];
        ClickOn(sg, IDC_SGR_INSERT);
        const ROWCOL r = typing::CurrentRowOf(reinterpret_cast<CTransGrid*>(lines));
        Type(lines, r, kSuppColSupport, std::to_string(l.account));
        Type(lines, r, kSuppColAmount, Money(l.amount));
        if (AllowsReserve(l.account)) TypeReserve(lines, r, kSuppColReserve, l.reserve);
        Type(lines, r, kSuppColNotes, l.notes);
        ClickOn(sg, IDC_SGR_SAVE);
        gridMemory_[l.account] = l.reserve;
      }
      ClickOn(sg, IDCANCEL);
    }, IDABORT);
    Say(" Split " + Shown(m));
    Type(grid, row, kColSupport, "Split");
    ClickInto(grid, row, kColNotes);
  } else {
    MLine& l = m.lines[0];
    l.account = account;
    Type(grid, row, kColSupport, std::to_string(account));
    if (AllowsReserve(account)) {
      l.reserve = s.r[6] % 100 < 40 ? kReserve : 0;
      TypeReserve(grid, row, kColReserve, l.reserve);
    }
    if (AllowsSplit(account) && s.r[7] % 100 < 35) {
      GridSplitDialog(m, 0, s.r[8]);
      ClickInto(grid, row, kColPassbookButton);
    }
    Say(" " + Shown(m));
  }
  Type(grid, row, kColNotes, m.notes);
  GridKeep(h, s.r[9], true, id, m);
}

void ModelRun::GridEdit(HWND h, const Step& s) {
  ROWCOL row = 0;
  const LONG id = GridTarget(h, s.r[0], &row);
  if (row == 0) return;
  CTransGrid* grid = typing::GridOf(h);
  MTrans m = model_[id];
  MLine& l0 = m.lines[0];
  const bool single = !m.multi;
  const bool allows = single && AllowsReserve(l0.account);
  Say(" edit " + std::to_string(id) + " (" + Shown(m) + ")");
  int column = static_cast<int>(s.r[1] % 12);
  // What a cell may hold depends on the line: other cells stand in.
  if ((column == 8 || column == 9) && !allows) column = 11;
  if (column == 10 && !(single && !l0.shares.empty())) column = 11;
  bool inNotes = false;
  switch (column) {
    case 0:
      m.number = NewNumber();
      Say(" Num " + m.number);
      Type(grid, row, kColNumber, m.number);
      break;
    case 1:
      m.date = Day(1 + static_cast<int>(s.r[2] % 360));
      m.month = MonthOf(m.date);
      Say(" Date " + m.date);
      Type(grid, row, kColDate, DateText(m.date));
      break;
    case 2: {
      const char letter = "JFMASOND"[s.r[2] % 8];
      m.month = MonthByLetter(m.month, letter);
      Say(std::string(" Mon ") + letter);
      TypeMonth(grid, row, letter);
      break;
    }
    case 3:
      m.payee = NewPayee();
      Say(" Description " + m.payee);
      Type(grid, row, kColDescription, m.payee);
      break;
    case 4:
    case 5: {
      // A side changed only where no split is made for the other side.
      const bool flip = column == 5 && single && l0.shares.empty();
      const long before = m.amount;
      m.amount = before + 100 + static_cast<long>(s.r[2] % 4000);
      if (flip) m.factor = -m.factor;
      Say(std::string(flip ? " flip " : " amount ") + std::to_string(m.amount));
      if (m.multi) {
        // The support grid opens to balance the lines: the last line
        // without a split takes the difference.
        int slot = -1;
        for (int i = 0; i < kLinesPerTransaction; ++i)
          if (m.lines[static_cast<size_t>(i)].account != 0 && m.lines[static_cast<size_t>(i)].shares.empty()) slot = i;
        if (slot < 0) {
          m.amount = before;
          Say(" (every line split: the notes instead)");
          column = 11;
          m.notes = "note " + std::to_string(s.r[3] % 1000);
          Type(grid, row, kColNotes, m.notes);
          inNotes = true;
          break;
        }
        m.lines[static_cast<size_t>(slot)].amount += m.amount - before;
        Expect("Support accounts are out of balance", IDOK);
        const long lineAmount = m.lines[static_cast<size_t>(slot)].amount;
        automation::OnDialog("Support Account", [&, slot, lineAmount](HWND sg) {
          auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(sg, IDC_SGR_GRID)));
          ROWCOL r = 0;
          for (ROWCOL i = 1; i <= lines->GetRowCount(); ++i)
            if (std::atoi(lines->GetCellValue(i, kSuppColSlot)) == slot) r = i;
          if (r == 0) return Fail("no support grid row of slot " + std::to_string(slot));
          Type(lines, r, kSuppColAmount, Money(lineAmount));
          ClickOn(sg, IDC_SGR_SAVE);
          gridMemory_[m.lines[static_cast<size_t>(slot)].account] = m.lines[static_cast<size_t>(slot)].reserve;
          ClickOn(sg, IDCANCEL);
        }, IDABORT);
      } else if (!l0.shares.empty()) {
        Expect("passbook share has changed", IDOK);
        automation::OnDialog("PassBook Split", [](HWND p) { ClickOn(p, IDCANCEL); }, IDABORT);
      }
      Type(grid, row, m.factor == 1 ? kColDeposit : kColWithdrawal, Money(m.amount));
      // The dialog the new amount asks for opens as the cell is left.
      if (m.multi || !l0.shares.empty()) ClickInto(grid, row, kColNotes);
      break;
    }
    case 6:
      m.cleared = m.cleared ? 0 : 1;
      Say(" C");
      ClickInto(grid, row, kColDescription);
      ClickInto(grid, RowOf(grid, id), kColCleared);
      break;
    case 7: {
      const unsigned how = s.r[2] % 10;
      if (m.multi) {
        const int account = how < 5 ? kIncome : kSavings;
        Say(" Suppt " + std::to_string(account));
        DiscardSeveral(m, account, s.r[3] % 2 == 0, gridMemory_, GridSavesWithTheKeys(grid, s.r[9]));
        Type(grid, row, kColSupport, std::to_string(account));
        break;
      }
      if (how < 2) {
        Say(" Suppt again");
        Type(grid, row, kColSupport, std::to_string(l0.account));
      } else if (how < 5) {
        const int account = l0.account == kIncome ? kExpense : kIncome;
        Say(" Suppt " + std::to_string(account));
        // The line keeps its reserve and split; without a reserve it is
        // offered the one last saved with the account, as the cell is left
        // (never by a save that takes the keys still in it).
        if (l0.account == kSavings) l0.shares.clear();
        if (l0.reserve == 0 && gridMemory_[account] && !GridSavesWithTheKeys(grid, s.r[9]))
          l0.reserve = gridMemory_[account];
        l0.account = account;
        Type(grid, row, kColSupport, std::to_string(account));
      } else if (how < 8) {
        const bool yes = s.r[3] % 2 == 0;
        Say(std::string(" Suppt 201") + (yes ? ", Yes" : ", No"));
        DiscardForTransfer(l0, kSavings, yes);
        Type(grid, row, kColSupport, std::to_string(kSavings));
      } else {
        // "Split": the support grid opens with the line as it is.
        const bool second = l0.shares.empty() && s.r[3] % 2 == 0;
        m.multi = true;
        l0.amount = m.amount;
        l0.cleared = m.cleared;
        if (second) {
          const long part = 500 + static_cast<long>(s.r[4] % static_cast<unsigned>(std::max<long>(1, m.amount - 1000)));
          l0.amount = m.amount - part;
          m.lines[1] = MLine{kSavings, part, 0, {}, "moved", 0};
        } else {
          l0.notes = "own notes";
        }
        Say(" Suppt Split" + std::string(second ? ", a second line" : ", notes"));
        automation::OnDialog("Support Account", [&, second](HWND sg) {
          auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(sg, IDC_SGR_GRID)));
          if (lines->GetRowCount() != 1) return Fail("the support grid shows " + std::to_string(lines->GetRowCount()) + " lines of one");
          if (second) {
            Type(lines, 1, kSuppColAmount, Money(m.lines[0].amount));
          } else {
            Type(lines, 1, kSuppColNotes, m.lines[0].notes);
          }
          ClickOn(sg, IDC_SGR_SAVE);
          gridMemory_[m.lines[0].account] = m.lines[0].reserve;
          if (second) {
            ClickOn(sg, IDC_SGR_INSERT);
            const ROWCOL r = lines->GetRowCount();
            Type(lines, r, kSuppColSupport, std::to_string(kSavings));
            Type(lines, r, kSuppColAmount, Money(m.lines[1].amount));
            Type(lines, r, kSuppColNotes, m.lines[1].notes);
            ClickOn(sg, IDC_SGR_SAVE);
            gridMemory_[kSavings] = 0;
          }
          ClickOn(sg, IDCANCEL);
        }, IDABORT);
        Type(grid, row, kColSupport, "Split");
        ClickInto(grid, row, kColNotes);
      }
      break;
    }
    case 8: {
      const unsigned how = s.r[2] % 3;
      if (how < 2) {
        l0.reserve = how == 0 ? kReserve : 0;
        Say(l0.reserve ? " Resrv 710" : " Resrv emptied");
        TypeReserve(grid, row, kColReserve, l0.reserve);
      } else {
        // A number no account has: refused by Save and by another row,
        // each with the box naming it, then typed right.
        Say(" Resrv 71, refused, then 710");
        l0.reserve = kReserve;
        // The cell completes "71" to "710" as it is typed: Delete takes
        // the completion away.
        Type(grid, row, kColReserve, "71");
        automation::PressKey(VK_DELETE);
        automation::PumpUntilIdle();
        const char* const kRefused = "Resrv:  Invalid account (item must be from the given list)";
        Expect(kRefused, IDOK);
        ClickOn(h, IDC_TRG_SAVE);
        const ROWCOL other = row > 2 ? row - 1 : row + 1;
        if (other <= grid->GetRowCount()) {
          Expect(kRefused, IDOK);
          ClickInto(grid, other, kColDescription);
        }
        if (typing::CurrentRowOf(grid) != row) return Fail("a refused cell let the row go");
        automation::PressKey(VK_HOME);
        automation::PressKey(VK_END, true);
        automation::TypeText("710");
        automation::PumpUntilIdle();
      }
      break;
    }
    case 9:
      ClickInto(grid, row, kColDescription);
      GridSplitDialog(m, 0, s.r[2]);
      ClickInto(grid, RowOf(grid, id), kColPassbookButton);
      break;
    case 10: {
      const bool yes = s.r[2] % 2 == 0;
      Say(std::string(" PassB unchecked, ") + (yes ? "Yes" : "No"));
      ClickInto(grid, row, kColDescription);
      Expect("Do you really want to discard the passbook split", yes ? ANSWER_YES : ANSWER_NO);
      if (yes) l0.shares.clear();
      ClickInto(grid, RowOf(grid, id), kColPassbook);
      break;
    }
    default:
      m.notes = "note " + std::to_string(s.r[2] % 1000);
      Say(" Notes '" + m.notes + "'");
      Type(grid, row, kColNotes, m.notes);
      inNotes = true;
      break;
  }
  if (Failed()) return;
  GridKeep(h, s.r[9], inNotes, id, m);
}

void ModelRun::GridRefused(HWND h, const Step& s) {
  ROWCOL row = 0;
  const LONG id = GridTarget(h, s.r[0], &row);
  if (row == 0) return;
  CTransGrid* grid = typing::GridOf(h);
  const MTrans& m = model_[id];
  const bool amount = !m.multi && m.lines[0].shares.empty() && s.r[1] % 2 == 0;
  Say(" refused " + std::to_string(id) + (amount ? " (amount emptied)" : " (a date of the next year)"));
  const char* refusal = amount ? "Amount:  " : "Date:  ";
  if (amount) {
    GoTo(grid, row, m.factor == 1 ? kColDeposit : kColWithdrawal);
    automation::PressKey(VK_DELETE);
    automation::PumpUntilIdle();
  } else {
    Type(grid, row, kColDate, "01/15/09");
  }
  Expect(refusal, IDOK);
  ClickOn(h, IDC_TRG_SAVE);
  // A refused save remembers the reserve of the line as it stands.
  if (!m.multi && m.lines[0].account != 0) gridMemory_[m.lines[0].account] = m.lines[0].reserve;
  if (grid->IsRowClean()) return Fail("a refused save left the row");
  const ROWCOL other = row > 2 ? row - 1 : row + 1;
  const char* const kSave = "Do you wish to save your changes to the current transaction";
  if (s.r[2] % 2 == 0 || other > grid->GetRowCount()) {
    Say(", then another row: No");
    if (other > grid->GetRowCount()) {
      Expect("Do you really wish to discard your new data", ANSWER_YES);
      ClickOn(h, IDC_TRG_RESET);
    } else {
      Expect(kSave, ANSWER_NO);
      ClickInto(grid, other, kColDescription);
    }
  } else {
    Say(", then another row: Yes, refused again, Reset");
    Expect(kSave, ANSWER_YES);
    Expect(refusal, IDOK);
    ClickInto(grid, other, kColDescription);
    if (typing::CurrentRowOf(grid) != row) return Fail("a refused save let the row go");
    Expect("Do you really wish to discard your new data", ANSWER_YES);
    ClickOn(h, IDC_TRG_RESET);
  }
  if (!grid->IsRowClean()) Fail("the row is still in edit");
}

void ModelRun::GridDelete(HWND h, const Step& s) {
  ROWCOL row = 0;
  const LONG id = GridTarget(h, s.r[0], &row);
  if (row == 0) return;
  CTransGrid* grid = typing::GridOf(h);
  Say(" delete " + std::to_string(id));
  ClickInto(grid, row, kColDescription);
  Expect("Do you really want to delete", ANSWER_YES);
  ClickOn(h, IDC_TRG_DELETE);
  model_.erase(id);
  touched_.insert(id);
}

void ModelRun::GridSupportGrid(HWND h, const Step& s) {
  ROWCOL row = 0;
  const LONG id = GridTarget(h, s.r[0], &row, [](const MTrans& m) { return m.multi; });
  if (row == 0) return;
  CTransGrid* grid = typing::GridOf(h);
  MTrans m = model_[id];
  Say(" Split button " + std::to_string(id) + " (" + Shown(m) + ")");
  std::vector<int> slots;
  for (int i = 0; i < kLinesPerTransaction; ++i)
    if (m.lines[static_cast<size_t>(i)].account != 0) slots.push_back(i);
  const int slot = slots[s.r[1] % slots.size()];
  MLine& l = m.lines[static_cast<size_t>(slot)];
  const unsigned what = s.r[2] % 7;
  bool carry = false;
  std::map<int, int> remembered;  // what the support grid's saves remember
  automation::OnDialog("Support Account", [&](HWND sg) {
    auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(sg, IDC_SGR_GRID)));
    ROWCOL r = 0;
    for (ROWCOL i = 1; i <= lines->GetRowCount(); ++i)
      if (std::atoi(lines->GetCellValue(i, kSuppColSlot)) == slot) r = i;
    if (r == 0) return Fail("no support grid row of slot " + std::to_string(slot));
    bool save = true;
    switch (what) {
      case 0: {
        l.amount += 100 + static_cast<long>(s.r[3] % 2000);
        Say(" line " + std::to_string(slot) + " amount " + std::to_string(l.amount));
        if (!l.shares.empty()) {
          Expect("passbook share has changed", IDOK);
          automation::OnDialog("PassBook Split", [](HWND p) { ClickOn(p, IDCANCEL); }, IDABORT);
        }
        Type(lines, r, kSuppColAmount, Money(l.amount));
        // The passbook split the new amount asks for opens as the cell is
        // left.
        if (!l.shares.empty()) ClickInto(lines, r, kSuppColNotes);
        carry = true;
        break;
      }
      case 1: {
        const unsigned how = s.r[3] % 6;
        if (how < 3 && l.account != kSavings) {
          const int account = l.account == kIncome ? kExpense : kIncome;
          Say(" line " + std::to_string(slot) + " support " + std::to_string(account));
          if (l.reserve == 0 && gridMemory_[account]) l.reserve = gridMemory_[account];
          l.account = account;
          Type(lines, r, kSuppColSupport, std::to_string(account));
        } else if (l.account != kSavings) {
          const bool yes = s.r[4] % 2 == 0;
          Say(" line " + std::to_string(slot) + " support 201" + (yes ? ", Yes" : ", No"));
          DiscardForTransfer(l, kSavings, yes);
          Type(lines, r, kSuppColSupport, std::to_string(kSavings));
        } else {
          const int account = s.r[4] % 2 ? kIncome : kExpense;
          Say(" line " + std::to_string(slot) + " support " + std::to_string(account) + " over 201");
          if (gridMemory_[account]) l.reserve = gridMemory_[account];
          l.account = account;
          Type(lines, r, kSuppColSupport, std::to_string(account));
        }
        ClickInto(lines, r, kSuppColNotes);
        break;
      }
      case 2:
        if (AllowsReserve(l.account)) {
          l.reserve = l.reserve ? 0 : kReserve;
          Say(" line " + std::to_string(slot) + (l.reserve ? " reserve 710" : " reserve emptied"));
          TypeReserve(lines, r, kSuppColReserve, l.reserve);
          break;
        }
        [[fallthrough]];
      case 3:
        l.notes = "line note " + std::to_string(s.r[3] % 1000);
        Say(" line " + std::to_string(slot) + " notes '" + l.notes + "'");
        Type(lines, r, kSuppColNotes, l.notes);
        break;
      case 4:
        if (AllowsSplit(l.account)) {
          Say(" line " + std::to_string(slot));
          GridSplitDialog(m, slot, s.r[3]);
          ClickInto(lines, r, kSuppColPassbookButton);
          break;
        }
        [[fallthrough]];
      case 5: {
        if (slots.size() >= 4) {
          save = false;
          Say(" (no line added)");
          break;
        }
        int free = 0;
        while (m.lines[static_cast<size_t>(free)].account != 0) ++free;
        MLine added{s.r[3] % 2 ? kIncome : kExpense, 300 + static_cast<long>(s.r[4] % 2000), 0, {}, "added", 0};
        if (s.r[5] % 2) added.reserve = kReserve;
        m.lines[static_cast<size_t>(free)] = added;
        Say(" line added in slot " + std::to_string(free));
        ClickOn(sg, IDC_SGR_INSERT);
        r = lines->GetRowCount();
        Type(lines, r, kSuppColSupport, std::to_string(added.account));
        Type(lines, r, kSuppColAmount, Money(added.amount));
        TypeReserve(lines, r, kSuppColReserve, added.reserve);
        Type(lines, r, kSuppColNotes, added.notes);
        remembered[added.account] = added.reserve;
        carry = true;
        break;
      }
      default:
        save = false;
        if (slots.size() < 2) {
          Say(" (the only line kept)");
          break;
        }
        Say(" line " + std::to_string(slot) + " deleted");
        ClickInto(lines, r, kSuppColNotes);
        ClickOn(sg, IDC_SGR_DELETE);
        l = MLine{};
        carry = true;
        break;
    }
    if (save && !lines->IsRowClean()) {
      ClickOn(sg, IDC_SGR_SAVE);
      if (what != 5) remembered[l.account] = l.reserve;
    }
    if (carry) Expect("Do you want to carry the support accounts' total back", ANSWER_YES);
    ClickOn(sg, IDCANCEL);
  }, IDABORT);
  ClickInto(grid, row, kColNotes);
  ClickOn(h, IDC_TRG_SPLIT);
  if (Failed()) return;
  for (const auto& [account, reserve] : remembered) gridMemory_[account] = reserve;
  // The lines as the grid settles them: a total carried back, one line
  // without notes of its own back in the row.
  long total = 0;
  int used = 0, first = -1;
  for (int i = 0; i < kLinesPerTransaction; ++i)
    if (m.lines[static_cast<size_t>(i)].account != 0) {
      total += m.lines[static_cast<size_t>(i)].amount;
      ++used;
      if (first < 0) first = i;
    }
  m.amount = total;
  if (used == 1 && m.lines[static_cast<size_t>(first)].notes.empty()) {
    MLine only = m.lines[static_cast<size_t>(first)];
    m.lines = {};
    m.lines[0] = only;
    m.multi = false;
  }
  GridKeep(h, s.r[9], false, id, m);
}

// ---------------------------------------------------------------- the form

void ModelRun::RunForm(const std::vector<Step>& steps, size_t& at) {
  RunTransactionFormOn(kRegister, [&](HWND h) { Session(steps, at, h); });
}

void ModelRun::FormStep(HWND h, const Step& s) {
  switch (s.kind) {
    case kFormNew: FormNew(h, s); break;
    case kFormEdit: FormEdit(h, s); break;
    default: FormDelete(h, s); break;
  }
}

// Takes an entry of one of the transaction screens' account lists (an
// account's number, "Split", "New"; empty for none) as the treasurer does,
// a way drawn: chosen in the dropped list, or typed into the field entered
// a way drawn, the keys as many as name it (completion does the rest) or
// none taken away by Delete or BackSpace. Typed keys are left by Tab,
// unless `keysMayStay`, when the next click or the save may take them.
// True when the keys stayed in the field.
bool PickChoice(HWND dlg, int list, const std::string& key, bool keysMayStay = false) {
  const unsigned how = DrawEntry();
  if (how % 4 == 0) {
    if (entryLog) *entryLog += "v";
    Choose(dlg, list, key.empty() ? std::string(" ") : key == "Split" || key == "New" ? key : key + " /");
    return false;
  }
  EnterField(dlg, list);
  if (key.empty()) {
    automation::PressKey(how % 2 ? VK_DELETE : VK_BACK);
  } else {
    // A number is named by its first two digits in these lists; "Split"
    // and "New" by their first letter.
    const bool shortest = (how >> 3) % 2 != 0;
    automation::TypeText(shortest ? key.substr(0, std::isdigit(static_cast<unsigned char>(key[0])) ? 2 : 1) : key);
  }
  automation::PumpUntilIdle();
  if (keysMayStay && (how >> 4) % 2 != 0) {
    if (entryLog) *entryLog += "~";
    return true;
  }
  automation::PressKey(VK_TAB);
  automation::PumpUntilIdle();
  return false;
}

// A support or reserve account taken in one of the lists: the account, 0
// for none.
// True when the keys stayed in the field, for the post to take.
bool ChooseAccount(HWND dlg, int list, int account, bool keysMayStay = false) {
  return PickChoice(dlg, list, account == 0 ? std::string() : std::to_string(account), keysMayStay);
}

// Types the lines of several into the form's support splits, one after
// another, and closes them.
std::function<void(HWND)> FormLines(std::vector<MLine> lines) {
  return [lines](HWND sp) {
    for (const MLine& l : lines) {
      ChooseAccount(sp, IDC_TRN_SUPPORT, l.account);
      TypeField(sp, IDC_TRN_AMOUNT, Money(l.amount));
      ClickOn(sp, IDC_TRN_REMARKS);
      if (AllowsReserve(l.account)) ChooseAccount(sp, IDC_TRN_RESERVE, l.reserve);
      TypeField(sp, IDC_TRN_REMARKS, l.notes);
      ClickOn(sp, IDC_TRN_POST);
    }
    ClickOn(sp, IDCANCEL);
  };
}

// Posts the form by a way `how` draws: the Post button, or Alt+P with the
// keys still in the field typed last; false when the edit was thrown away
// by Reset instead.
bool FormFinish(HWND h, unsigned how, bool* posted, const std::function<void(const std::string&, int)>& expect,
                const std::function<void(const std::string&)>& say) {
  *posted = false;
  if (!IsWindowEnabled(GetDlgItem(h, IDC_TRN_POST))) {
    // The form goes back to a new transaction, as after a post.
    say(" (nothing to post)");
    ClickOn(h, IDC_TRN_RESET);
    return true;
  }
  switch (how % 6) {
    case 0: case 1: case 2:
      say(" post");
      ClickOn(h, IDC_TRN_POST);
      *posted = true;
      return true;
    case 3: case 4:
      say(" Alt+P");
      automation::PressKey('P', false, false, true);
      automation::PumpUntilIdle();
      *posted = true;
      return true;
    default:
      say(" reset, No");
      expect("Do you wish to save your changes to the current transaction", ANSWER_NO);
      ClickOn(h, IDC_TRN_RESET);
      return false;
  }
}

void ModelRun::FormNew(HWND h, const Step& s) {
  const LONG id = NextTransId;
  MTrans m = DrawNew(s, "form " + std::to_string(id));
  const unsigned support = s.r[3] % 10;
  Say(" new " + std::to_string(id));
  TypeField(h, IDC_TRN_NUMBER, m.number);
  TypeField(h, IDC_TRN_DATE, DateText(m.date));
  if (s.r[4] % 100 < 20) {
    m.month = static_cast<int>(s.r[4] % 12);
    Choose(h, IDC_TRN_MONTH, kMonthNames[m.month]);
  }
  TypeField(h, IDC_TRN_DESCR, m.payee);
  Choose(h, IDC_TRN_TYPE, m.factor == 1 ? "Deposit" : "Withdrawal");
  TypeField(h, IDC_TRN_AMOUNT, Money(m.amount));
  ClickOn(h, IDC_TRN_REMARKS);
  if (s.r[5] % 100 < 20) {
    m.cleared = 1;
    ClickOn(h, IDC_TRN_CLEAR);
  }
  if (support >= 8) {
    m.multi = true;
    const long first = 500 + static_cast<long>(s.r[6] % static_cast<unsigned>(m.amount - 1000));
    m.lines[0] = MLine{kIncome, first, s.r[6] % 2 ? kReserve : 0, {}, "form a", 0};
    m.lines[1] = MLine{s.r[7] % 2 ? kExpense : kSavings, m.amount - first, 0, {}, "form b", 0};
    automation::OnDialog("Support Account Split", FormLines({m.lines[0], m.lines[1]}), IDABORT);
    PickChoice(h, IDC_TRN_SUPPORT, "Split");
  } else {
    MLine& l = m.lines[0];
    l.account = DrawSupport(s.r[3], m.factor);
    ChooseAccount(h, IDC_TRN_SUPPORT, l.account);
    if (AllowsReserve(l.account)) {
      l.reserve = s.r[6] % 100 < 40 ? kReserve : 0;
      ChooseAccount(h, IDC_TRN_RESERVE, l.reserve);
    }
    if (AllowsSplit(l.account) && s.r[7] % 100 < 35) {
      GridSplitDialog(m, 0, s.r[8]);
      ClickOn(h, IDC_TRN_PBSPLIT);
    }
  }
  Say(" " + Shown(m));
  TypeField(h, IDC_TRN_REMARKS, m.notes);
  bool posted = false;
  if (FormFinish(h, s.r[9], &posted, [this](const std::string& t, int a) { Expect(t, a); },
                 [this](const std::string& t) { Say(t); }))
    Take(id, m, posted, formMemory_);
}

void ModelRun::FormEdit(HWND h, const Step& s) {
  const LONG id = Target(s.r[0]);
  if (id == 0) return Say(" (no transaction)");
  MTrans m = model_[id];
  MLine& l0 = m.lines[0];
  const bool single = !m.multi;
  const bool allows = single && AllowsReserve(l0.account);
  Say(" edit " + std::to_string(id) + " (" + Shown(m) + ")");
  EditFormRow(h, m.payee.c_str());
  int field = static_cast<int>(s.r[1] % 13);
  if ((field == 8 || field == 9) && !allows) field = 11;
  if (field == 10 && !(single && !l0.shares.empty())) field = 11;
  if (field == 5 && !(single && l0.shares.empty())) field = 4;
  if (field == 4 && m.multi) field = 12;
  if (field == 12 && !m.multi) field = 11;
  switch (field) {
    case 0:
      m.number = NewNumber();
      Say(" Num " + m.number);
      TypeField(h, IDC_TRN_NUMBER, m.number);
      break;
    case 1:
      m.date = Day(1 + static_cast<int>(s.r[2] % 360));
      m.month = MonthOf(m.date);
      Say(" Date " + m.date);
      TypeField(h, IDC_TRN_DATE, DateText(m.date));
      break;
    case 2:
      m.month = static_cast<int>(s.r[2] % 12);
      Say(std::string(" Month ") + kMonthNames[m.month]);
      Choose(h, IDC_TRN_MONTH, kMonthNames[m.month]);
      break;
    case 3:
      m.payee = NewPayee();
      Say(" Description " + m.payee);
      TypeField(h, IDC_TRN_DESCR, m.payee);
      break;
    case 4:
      m.amount += 100 + static_cast<long>(s.r[2] % 4000);
      Say(" Amount " + std::to_string(m.amount));
      if (!l0.shares.empty()) {
        Expect("sub-account share has changed", IDOK);
        automation::OnDialog("PassBook Split", [](HWND p) { ClickOn(p, IDCANCEL); }, IDABORT);
      }
      TypeField(h, IDC_TRN_AMOUNT, Money(m.amount));
      // The passbook split the new amount asks for opens as the field is
      // left.
      if (!l0.shares.empty()) ClickOn(h, IDC_TRN_REMARKS);
      break;
    case 5:
      m.factor = -m.factor;
      Say(m.factor == 1 ? " Type Deposit" : " Type Withdrawal");
      Choose(h, IDC_TRN_TYPE, m.factor == 1 ? "Deposit" : "Withdrawal");
      ClickOn(h, IDC_TRN_REMARKS);
      break;
    case 6:
      m.cleared = m.cleared ? 0 : 1;
      Say(" Clr");
      ClickOn(h, IDC_TRN_CLEAR);
      break;
    case 7: {
      const unsigned how = s.r[2] % 10;
      if (m.multi) {
        const int account = how < 5 ? kIncome : kSavings;
        Say(" Support " + std::to_string(account));
        const bool yes = s.r[3] % 2 == 0;
        DiscardSeveral(m, account, yes, formMemory_, false);
        // Keys left in the field are taken by the post, which proposes
        // nothing the form did not show.
        if (ChooseAccount(h, IDC_TRN_SUPPORT, account, true) && yes) m.lines[0].reserve = 0;
      } else if (how < 5 && l0.account != kSavings) {
        const int account = l0.account == kIncome ? kExpense : kIncome;
        Say(" Support " + std::to_string(account));
        const bool proposable = l0.reserve == 0 && formMemory_[account];
        l0.account = account;
        // Proposed as the field is left; keys left in it are taken by the
        // post, which proposes nothing the form did not show.
        if (!ChooseAccount(h, IDC_TRN_SUPPORT, account, true) && proposable) l0.reserve = formMemory_[account];
      } else if (how < 8 && l0.account != kSavings) {
        const bool yes = s.r[3] % 2 == 0;
        Say(std::string(" Support 201") + (yes ? ", Yes" : ", No"));
        DiscardForTransfer(l0, kSavings, yes);
        ChooseAccount(h, IDC_TRN_SUPPORT, kSavings, true);
      } else {
        // "Split": the support splits open with the line as it is; a
        // second line takes part of its amount.
        const long part = 500 + static_cast<long>(s.r[4] % static_cast<unsigned>(std::max<long>(1, m.amount - 1000)));
        const bool second = l0.shares.empty();
        m.multi = true;
        l0.amount = m.amount;
        l0.cleared = m.cleared;
        if (second) {
          l0.amount = m.amount - part;
          m.lines[1] = MLine{kSavings, part, 0, {}, "split off", 0};
        } else {
          l0.notes = "own remarks";
        }
        Say(" Support Split" + std::string(second ? ", a second line" : ", remarks"));
        const MLine first = l0, added = m.lines[1];
        automation::OnDialog("Support Account Split", [&, first, added, second](HWND sp) {
          HWND list = GetDlgItem(sp, IDC_TRN_LIST);
          ClickListRow(list, 0);
          ClickOn(sp, IDC_TRN_EDIT);
          if (second) {
            TypeField(sp, IDC_TRN_AMOUNT, Money(first.amount));
            ClickOn(sp, IDC_TRN_REMARKS);
          } else {
            TypeField(sp, IDC_TRN_REMARKS, first.notes);
          }
          ClickOn(sp, IDC_TRN_POST);
          if (second) {
            ChooseAccount(sp, IDC_TRN_SUPPORT, added.account);
            TypeField(sp, IDC_TRN_AMOUNT, Money(added.amount));
            ClickOn(sp, IDC_TRN_REMARKS);
            TypeField(sp, IDC_TRN_REMARKS, added.notes);
            ClickOn(sp, IDC_TRN_POST);
          }
          ClickOn(sp, IDCANCEL);
        }, IDABORT);
        PickChoice(h, IDC_TRN_SUPPORT, "Split", true);
      }
      break;
    }
    case 8: {
      const unsigned how = s.r[2] % 3;
      if (how == 2) {
        Say(" Reserve New, cancelled");
        automation::OnDialog("Account Information", [](HWND a) { ClickOn(a, IDCANCEL); }, IDCANCEL);
        PickChoice(h, IDC_TRN_RESERVE, "New", true);
      } else {
        l0.reserve = how == 0 ? kReserve : 0;
        Say(l0.reserve ? " Reserve 710" : " Reserve none");
        ChooseAccount(h, IDC_TRN_RESERVE, l0.reserve, true);
      }
      break;
    }
    case 9:
      GridSplitDialog(m, 0, s.r[2]);
      ClickOn(h, IDC_TRN_PBSPLIT);
      break;
    case 10: {
      const bool yes = s.r[2] % 2 == 0;
      Say(std::string(" PassB unchecked, ") + (yes ? "Yes" : "No"));
      Expect("Do you really want to discard the passbook split", yes ? ANSWER_YES : ANSWER_NO);
      if (yes) l0.shares.clear();
      ClickOn(h, IDC_TRN_PBCHECK);
      break;
    }
    case 12: {
      // The support splits of a transaction of several lines: a line's
      // remarks, or its amount with the total carried back.
      std::vector<int> slots;
      for (int i = 0; i < kLinesPerTransaction; ++i)
        if (m.lines[static_cast<size_t>(i)].account != 0) slots.push_back(i);
      const size_t at = s.r[2] % slots.size();
      MLine& l = m.lines[static_cast<size_t>(slots[at])];
      const bool amount = s.r[3] % 2 == 0 && l.shares.empty();
      if (amount) {
        l.amount += 100 + static_cast<long>(s.r[4] % 2000);
        m.amount = 0;
        for (int slot : slots) m.amount += m.lines[static_cast<size_t>(slot)].amount;
        Say(" Split button, line " + std::to_string(slots[at]) + " amount " + std::to_string(l.amount));
        Expect("Do you want to carry accounts' total back as transaction total", ANSWER_YES);
      } else {
        l.notes = "remark " + std::to_string(s.r[4] % 1000);
        Say(" Split button, line " + std::to_string(slots[at]) + " remarks '" + l.notes + "'");
      }
      const MLine edited = l;
      automation::OnDialog("Support Account Split", [&, at, edited, amount](HWND sp) {
        ClickListRow(GetDlgItem(sp, IDC_TRN_LIST), static_cast<int>(at));
        ClickOn(sp, IDC_TRN_EDIT);
        if (amount) {
          TypeField(sp, IDC_TRN_AMOUNT, Money(edited.amount));
          ClickOn(sp, IDC_TRN_REMARKS);
        } else {
          TypeField(sp, IDC_TRN_REMARKS, edited.notes);
        }
        ClickOn(sp, IDC_TRN_POST);
        ClickOn(sp, IDCANCEL);
      }, IDABORT);
      ClickOn(h, IDC_TRN_SPLIT);
      break;
    }
    default:
      m.notes = "remarks " + std::to_string(s.r[2] % 1000);
      Say(" Remarks '" + m.notes + "'");
      TypeField(h, IDC_TRN_REMARKS, m.notes);
      break;
  }
  if (Failed()) return;
  bool posted = false;
  if (FormFinish(h, s.r[9], &posted, [this](const std::string& t, int a) { Expect(t, a); },
                 [this](const std::string& t) { Say(t); }))
    Take(id, m, posted, formMemory_);
}

void ModelRun::FormDelete(HWND h, const Step& s) {
  const LONG id = Target(s.r[0]);
  if (id == 0) return Say(" (no transaction)");
  Say(" delete " + std::to_string(id));
  HWND list = GetDlgItem(h, IDC_TRN_LIST);
  const int at = FormRowWith(list, 3, model_[id].payee.c_str());
  if (at < 0) return Fail("no form row of transaction " + std::to_string(id));
  ClickListRow(list, at);
  Expect("Do you really want to delete", ANSWER_YES);
  ClickOn(h, IDC_TRN_DELETE);
  model_.erase(id);
  touched_.insert(id);
}

// ---------------------------------------------------------------- the test

class RegisterModelTest : public ScreenTest {};

// The shortest steps found that still fail, by leaving out ever smaller
// pieces of them (each try a run of its own on fresh books), within a
// bound of tries and of time.
std::vector<Step> Shorten(unsigned seed, std::vector<Step> steps, std::string* failure) {
  const auto start = std::chrono::steady_clock::now();
  int tries = 0;
  auto fails = [&](const std::vector<Step>& candidate) {
    ++tries;
    ModelRun run(seed);
    const std::string found = run.Execute(candidate);
    if (!found.empty()) *failure = found;
    return !found.empty();
  };
  for (size_t piece = steps.size() / 2; piece >= 1; piece /= 2) {
    for (size_t at = 0; at + piece <= steps.size();) {
      if (tries >= 300 || std::chrono::steady_clock::now() - start > std::chrono::minutes(4)) return steps;
      std::vector<Step> candidate(steps.begin(), steps.begin() + static_cast<long>(at));
      candidate.insert(candidate.end(), steps.begin() + static_cast<long>(at + piece), steps.end());
      if (fails(candidate)) steps = candidate;
      else at += piece;
    }
    if (piece == 1) break;
  }
  return steps;
}

TEST_F(RegisterModelTest, EveryStepStoresWhatTheScreensShowAndNothingElse) {
  const char* env = std::getenv("KESTROVA_MODEL_SEED");
  const unsigned seed = env != nullptr ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : std::random_device{}();
  // Under the sanitizers each paint and allocation costs many times more:
  // there the sequence is shorter (every run draws a seed of its own).
  bool sanitized = false;
#if defined(__SANITIZE_ADDRESS__)
  sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  sanitized = true;
#endif
#endif
  const char* length = std::getenv("KESTROVA_MODEL_STEPS");
  const int count = length != nullptr ? std::atoi(length) : sanitized ? 60 : 200;
  std::vector<Step> steps = MakeSteps(seed, count);
  // KESTROVA_MODEL_PICK=3,17,20 runs those steps of the run alone.
  if (const char* pick = std::getenv("KESTROVA_MODEL_PICK")) {
    std::vector<Step> picked;
    for (const char* p = pick; *p;) {
      const size_t at = std::strtoul(p, const_cast<char**>(&p), 10);
      if (at < steps.size()) picked.push_back(steps[at]);
      while (*p == ',' || *p == ' ') ++p;
    }
    steps = picked;
  }
  ModelRun run(seed);
  const std::string failure = run.Execute(steps);
  if (std::getenv("KESTROVA_MODEL_LOG") != nullptr) std::fprintf(stderr, "steps of seed %u:%s\n", seed, run.Log().c_str());
  if (failure.empty()) return;
  // The steps up to the failure, and the shortest of them that still fail.
  std::string shortest = failure;
  const std::vector<Step> few = Shorten(seed, steps, &shortest);
  ModelRun again(seed);
  again.Execute(few);
  const std::string& log = run.Log();
  ADD_FAILURE() << "seed " << seed << " (KESTROVA_MODEL_SEED=" << seed << " KESTROVA_MODEL_STEPS=" << count
                << " repeats it): " << failure << "\nthe last steps run:" << log.substr(log.size() > 3000 ? log.size() - 3000 : 0)
                << "\nshortest failing steps (" << few.size() << " of " << count << "):" << again.Log() << "\n  -> "
                << shortest;
}

}  // namespace
