// The record dialogs held to a plain model of their records: seeded random
// steps open a dialog on a record or a new one, type into its fields
// (amounts past their limits too), choose, and end it each way a treasurer
// can: OK, Apply, Enter, Escape or the close box answered Yes, Cancel,
// Escape and the close box answered No; between the keys, and before the
// ending, the focus passes through fields without a key, which changes
// nothing they show or store. After every step the record holds
// what the model says the dialog showed at the save (what was typed, held
// to the field's limits, with what leaving a field does to the others), the
// dialog showed that when the record was written and shows it opened
// again, every other record is as it was byte for byte, and a cancel
// changes nothing. A failing seed is shrunk to its shortest failing steps,
// which are printed with the seed (KESTROVA_MODEL_SEED repeats it).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "RecordsTestUtil.h"
#include "common/DateEdit.h"
#include "common/Money.h"
#include "common/Question.h"
#include "platform/host/Keys.h"
#include "platform/propsheet/PropSheetDefs.h"
#include "platform/window/CommCtrlDefs.h"
#include "records/AcctDlg.h"
#include "records/AdultDlg.h"
#include "records/InitResDlg.h"
#include "records/ProfitCenterDlg.h"
#include "records/BalanceDlg.h"
#include "records/BudgetDlg.h"
#include "records/EquipDlg.h"
#include "records/FriendDlg.h"
#include "records/SchDlg.h"
#include "records/ScheduleParticipants.h"
#include "records/ScoutDlg.h"
#include "records/SubunitDlg.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/AcctGroup.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/TableQueries.h"
#include "store/WriteFailures.h"
#include "store/Xfer.h"
#include "store/YearFiles.h"

namespace {

using Script = std::function<void(HWND)>;
// A record's fields as the model, the store and the dialog give them: texts
// trimmed, amounts in cents, dates as stored, boxes "0" or "1".
using Values = std::map<std::string, std::string>;

std::string Cents(long cents) { return std::to_string(cents); }

// A record the store cannot give: the model's comparison reports it.
const Values kUnreadable{{"!", "the record cannot be read"}};

// ---- Fields ---------------------------------------------------------------

enum class Kind {
  kText,
  kAmount,
  kDate,
  kCheck,
  kChoice,  // an item chosen from a drop-down list
  kList,    // the numbers a list box shows, in order of number
  kButton,  // a button that moves items between lists, which the model reads
  kShown,   // a figure the dialog works out (a Current Balance), not typed
};

struct Field {
  std::string name;
  int id;
  Kind kind;
  long min = 0, max = 0;  // an amount's limits, in cents
  bool negative = true;   // the dialog takes an amount below 0
  // A row of passbook holders (its place among them), whose member the
  // model names the value by: renaming a member reorders the rows.
  int holder = -1;
};

Field Text(const char* name, int id) { return {name, id, Kind::kText}; }
Field Amount(const char* name, int id, long min, long max, bool negative = true) {
  return {name, id, Kind::kAmount, min, max, negative};
}
Field Shown(const char* name, int id) { return {name, id, Kind::kShown}; }
Field HolderAmount(const char* name, int id, int holder) {
  Field f = Amount(name, id, -99999, 999999);
  f.holder = holder;
  return f;
}

std::string WindowText(HWND h) {
  char text[512] = "";
  if (h) GetWindowText(h, text, sizeof text);
  return text;
}

std::string Trimmed(std::string s) {
  const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Numbers as a list field holds them: in order, comma-separated.
std::string NumberList(std::vector<long> numbers) {
  std::sort(numbers.begin(), numbers.end());
  std::string text;
  for (long n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
  return text;
}

std::string AmountOf(const std::string& text) { return Trimmed(text).empty() ? "" : Cents(ParseDollars(text.c_str())); }

std::string StoredDate(const std::string& text) {
  CDate8 parser;
  return static_cast<const char*>(parser.ToStored(CString(text.c_str())));
}

// A field as the dialog `root` shows it now.
std::string ShownValue(HWND root, const Field& f) {
  HWND control = FindBelow(root, f.id);
  switch (f.kind) {
    case Kind::kText:
    case Kind::kChoice: return Trimmed(WindowText(control));
    case Kind::kAmount:
    case Kind::kShown: return AmountOf(WindowText(control));
    case Kind::kDate: return StoredDate(Trimmed(WindowText(control)));
    case Kind::kCheck: return SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0";
    case Kind::kList: {
      std::vector<long> numbers;
      const int count = static_cast<int>(SendMessage(control, LB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char item[64] = "";
        SendMessage(control, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        numbers.push_back(std::atol(item));
      }
      return NumberList(numbers);
    }
    case Kind::kButton: return "";
  }
  return "";
}

// The model's name of a field's value: a holder's row is named by its
// member ("share@3"), as the holders stand now.
std::string KeyOf(const Field& f) {
  if (f.holder < 0) return f.name;
  const std::vector<int> holders = PassbookHolderRows();
  return f.holder < static_cast<int>(holders.size()) ? f.name + "@" + std::to_string(holders[f.holder]) : "";
}

// A field as the steps print it: a holder's by its row.
std::string Label(const Field& f) { return f.holder < 0 ? f.name : f.name + std::to_string(f.holder); }

Values ShownValues(HWND root, const std::vector<Field>& fields) {
  Values v;
  for (const Field& f : fields)
    if (const std::string key = KeyOf(f); !key.empty()) v[key] = ShownValue(root, f);
  return v;
}

// What a typed text becomes once its field is left: an amount read as the
// field reads it, held to its limits.
std::string Settled(const Field& f, const std::string& typed) {
  if (f.kind == Kind::kAmount) {
    if (Trimmed(typed).empty()) return "";
    double v = std::strtod(typed.c_str(), nullptr);
    v = std::clamp(v, f.min / 100.0, f.max / 100.0);
    return Cents(std::lround(v * 100));
  }
  if (f.kind == Kind::kDate) return StoredDate(typed);
  return Trimmed(typed);
}

// ---- Steps ------------------------------------------------------------------

enum class Ending { kOk, kApply, kEnter, kEscapeYes, kCloseYes, kCancel, kEscapeNo, kCloseNo };
const char* const kEndingNames[] = {"OK",     "Apply",     "Enter",       "Escape+Yes", "close box+Yes",
                                    "Cancel", "Escape+No", "close box+No"};
bool Saves(Ending e) { return e <= Ending::kCloseYes; }

struct Edit {
  size_t field;       // index into the dialog's fields
  std::string typed;  // the keys (for a box: a click)
  bool passed = false;  // the focus only passes through the field: no key
};

struct Step {
  size_t dialog = 0;
  bool adding = false;
  unsigned pick = 0;  // which record, taken modulo their count when the step runs
  std::vector<Edit> edits;
  Ending ending = Ending::kOk;
  // A reserve's passbook split typed in its own dialog before the edits.
  std::vector<Edit> shares;
  Ending shareEnding = Ending::kOk;
};

// A click on the control `id` of `h` as the mouse gives it; false when it
// is not on view.
bool ClickAt(HWND h, int id) {
  const bool shown = automation::ClickControl(h, id);
  automation::PumpUntilIdle();
  return shown;
}

// Whether the dialog `h` is still up (an ended one lingers, hidden, until
// its loop returns).
bool StillOpen(HWND h) { return IsWindow(h) && IsWindowVisible(h); }

// Ends the dialog `h` by `e`; the save question is answered by the
// responder, as the step says.
void End(HWND h, Ending e, int applyId) {
  switch (e) {
    case Ending::kOk: ClickAt(h, IDOK); return;
    case Ending::kApply: ClickAt(h, applyId); return;
    case Ending::kCancel: ClickAt(h, IDCANCEL); return;
    case Ending::kEnter: automation::PressKey(VK_RETURN); break;
    case Ending::kEscapeYes:
    case Ending::kEscapeNo: automation::PressKey(VK_ESCAPE); break;
    case Ending::kCloseYes:
    case Ending::kCloseNo: PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0); break;
  }
  automation::PumpUntilIdle();
}

// Types `typed` over the whole of field `f`, taken by a triple click, and
// leaves the keys in it; false (nothing typed) when the field is not
// offered (hidden or greyed). `boxes` is the step's log of the boxes shown.
bool TypeInto(HWND root, const Field& f, const std::string& typed, const std::vector<std::string>& boxes) {
  HWND control = FindBelow(root, f.id);
  if (!control || !IsWindowVisible(control) || !IsWindowEnabled(control)) return false;
  if (f.kind == Kind::kCheck) return ClickAt(GetParent(control), f.id);
  if (f.kind == Kind::kButton) {
    // The treasurer clicks the button and goes back to the field.
    HWND typing = GetFocus();
    const bool clicked = ClickAt(GetParent(control), f.id);
    if (typing && typing != GetFocus()) {
      SetFocus(typing);
      automation::PumpUntilIdle();
    }
    return clicked;
  }
  if (f.kind == Kind::kChoice) {
    const LRESULT at = SendMessage(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(typed.c_str()));
    const bool chosen = at >= 0 && automation::ChooseItem(control, static_cast<int>(at));
    automation::PumpUntilIdle();
    return chosen;
  }
  // A triple click takes the whole line the field holds, whatever it held
  // and however the focus came; the keys replace it. A box that leaving
  // the field before opened takes the clicks, which the treasurer then
  // gives again.
  RECT r{};
  GetClientRect(control, &r);
  for (int tries = 0; tries < 2; ++tries) {
    const size_t shownBefore = boxes.size();
    automation::AdvanceClock(1000);
    automation::TripleClick(control, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    automation::PumpUntilIdle();
    if (boxes.size() == shownBefore) break;
  }
  if (GetFocus() != control) return false;
  if (typed.empty()) {
    automation::PressKey(VK_DELETE);
  } else {
    automation::TypeText(typed);
  }
  automation::PumpUntilIdle();
  return true;
}

// ---- The dialogs ----------------------------------------------------------

// A record dialog as the model drives it. A record is named by an id that
// its edits keep: a member's, an item's, a friend's or a schedule's row, an
// account's number.
struct Dialog {
  const char* name;
  bool canAdd = false;
  int applyId = IDC_REC_APPLY;
  bool hasApply = true;
  // Escape and the close box ask whether to save what was typed.
  bool asks = true;
  std::vector<Field> fields;
  // The fields a step may type into, by index into `fields`.
  std::vector<size_t> typable;
  std::function<std::vector<int>()> ids;
  // Opens the dialog on record `id` (-1: a new one) with `script`.
  std::function<void(int id, const Script&)> run;
  std::function<Values(int id)> stored;
  // After a field is left: what leaving it does to the others (`before` is
  // the record as the dialog opened).
  std::function<void(const std::string& field, Values& v, const Values& before)> left;
  // The record files a save of record `id` (`added` by it) may change: a
  // stem and a row, -1 for any row.
  std::function<std::vector<std::pair<std::string, int>>(int id, bool added)> touches;
  // The new record an add made, from the ids before it.
  std::function<int(const std::vector<int>& before)> added;
  // What else the model knows that a save of this dialog changes (its
  // records' keys), to be read again from the store.
  std::vector<std::string> alsoChanges;
  // Forgets what the dialog learnt of the last run's records.
  std::function<void()> reset;
  // After record `id` was saved as `v`.
  std::function<void(int id, const Values& v)> saved;
  // Brings the field's page to the front, for a sheet of pages.
  std::function<void(HWND, const Field&)> show;
  // For a reserve: the passbook split's rows, read from its own dialog.
  std::vector<Field> shareFields;
};

int PositionOf(const std::vector<IndexPlace>& places, int row) {
  for (const IndexPlace& p : places)
    if (p.row == row) return p.pos;
  return -1;
}

std::vector<int> RowsOf(const std::vector<IndexPlace>& places) {
  std::vector<int> rows;
  for (const IndexPlace& p : places) rows.push_back(p.row);
  return rows;
}

int NewOne(const std::vector<int>& before, const std::vector<int>& now) {
  for (int id : now)
    if (std::find(before.begin(), before.end(), id) == before.end()) return id;
  return -1;
}

template <class Dlg>
void RunAt(const char* caption, int pos, bool adding, const Script& script,
           const std::function<void(Dlg&)>& prepare = nullptr) {
  Drive(caption, script, [&] {
    Dlg dlg;
    dlg.m_bNew = adding ? 1 : 0;
    if (prepare) prepare(dlg);
    dlg.m_pPos = &pos;
    if (dlg.LoadRecord(1)) dlg.DoModal();
  });
}

std::optional<MemberRow> MemberAt(int row) {
  MemberRow m;
  if (ReadMemberRecord(MemberFile, &m, 4, 0, row) != 1) return std::nullopt;
  return m;
}

// The opening balance's leaving: the Current Balance moves with it.
void CurrentFollowsOpening(const std::string& field, Values& v, const Values& before) {
  if (field != "opening" || v["opening"].empty()) return;
  const long opening = std::atol(v["opening"].c_str());
  v["current"] = Cents(std::atol(before.at("current").c_str()) - std::atol(before.at("opening").c_str()) + opening);
}

Dialog Person(int type) {
  Dialog d;
  d.name = type == 0 ? "scout" : "adult";
  d.canAdd = true;
  d.fields = {Text("last", IDC_MEM_LAST),
              Text("first", IDC_MEM_FIRST),
              Text("city", IDC_MEM_CITY),
              Text("remarks", IDC_MEM_REMARKS),
              Amount("opening", IDC_MEM_OBAL, -99999, 999999),
              Shown("current", IDC_MEM_CURRENT)};
  d.typable = {0, 1, 2, 3, 4};
  if (type == 0) {
    d.fields.push_back({"patrol", IDC_MEM_SUBUNIT, Kind::kChoice});
    d.typable.push_back(d.fields.size() - 1);
  }
  d.ids = [type] { return RowsOf(MembersOfKind(type)); };
  d.run = [type](int id, const Script& script) {
    const int pos = id < 0 ? -1 : PositionOf(MembersOfKind(type), id);
    if (type == 0) RunAt<CScoutDlg>("Scout Information", pos, id < 0, script);
    else
      RunAt<CAdultDlg>("Adult Information", pos, id < 0, script,
                       [id](CAdultDlg& dlg) { dlg.m_nMode = id < 0 ? 0 : 1; });
  };
  d.stored = [type](int id) {
    const std::optional<MemberRow> read = MemberAt(id);
    if (!read) return kUnreadable;
    const MemberRow& m = *read;
    Values v{{"last", m.lastName},
             {"first", m.firstName},
             {"city", m.city},
             {"remarks", m.remarks},
             {"opening", Cents(m.openingBalance)},
             {"current", Cents(m.currentBalance)}};
    if (type == 0) v["patrol"] = m.subunit;
    return v;
  };
  d.left = CurrentFollowsOpening;
  // A new member takes a place in every schedule's participants.
  d.touches = [](int id, bool added) {
    std::vector<std::pair<std::string, int>> files{{"scout", id}};
    if (added) files.push_back({"part", -1});
    return files;
  };
  d.added = [type](const std::vector<int>& before) { return NewOne(before, RowsOf(MembersOfKind(type))); };
  return d;
}

Dialog Patrol() {
  Dialog d;
  d.name = "patrol";
  d.fields = {Text("remarks", IDC_SUB_REMARKS), Amount("opening", IDC_SUB_OBAL, -99999, 999999),
              Shown("current", IDC_SUB_CURRENT)};
  d.typable = {0, 1};
  d.ids = [] { return RowsOf(MembersOfKind(2)); };
  d.run = [](int id, const Script& script) {
    RunAt<CSubunitDlg>("Patrol Information", PositionOf(MembersOfKind(2), id), false, script);
  };
  d.stored = [](int id) {
    const std::optional<MemberRow> read = MemberAt(id);
    if (!read) return kUnreadable;
    const MemberRow& m = *read;
    return Values{{"remarks", m.remarks}, {"opening", Cents(m.openingBalance)}, {"current", Cents(m.currentBalance)}};
  };
  d.left = CurrentFollowsOpening;
  d.touches = [](int id, bool) { return std::vector<std::pair<std::string, int>>{{"scout", id}}; };
  return d;
}

std::optional<AccountRecord> AccountNumbered(int number) {
  AccountRecord a;
  const int row = AccountRowOf(number);
  if (row < 0 || ReadRecord(AcctFile, a, row) != 1) return std::nullopt;
  return a;
}

std::vector<int> AccountNumbers() {
  std::vector<int> numbers;
  for (const IndexPlace& p : AccountsByNumber()) numbers.push_back(KeyAt<AcctKey>(p.row)->number);
  return numbers;
}

int AccountPosition(int number) {
  int pos = -1;
  return FindAcctIndex(number, &pos) ? pos : -1;
}

// The passbook split's rows: the holders' shares in the dialog's order (a
// row without a holder is hidden, and nothing is typed there).
std::vector<Field> ShareFields() {
  std::vector<Field> fields;
  for (int i = 0; i < CInitResDlg::kRows; ++i) fields.push_back(HolderAmount("share", IDC_INIT_AMOUNT0 + i, i));
  fields.push_back(Shown("passbooks", IDC_INIT_PASSBOOKS));
  return fields;
}

Dialog Account() {
  Dialog d;
  d.name = "account";
  d.canAdd = true;
  d.fields = {Text("number", IDC_ACCT_NUMBER),
              Text("name", IDC_ACCT_NAME),
              Amount("opening", IDC_ACCT_OPENING, -999999, 9999999),
              Shown("current", IDC_ACCT_CURRENT),
              {"split", IDC_ACCT_SPLIT_CHECK, Kind::kCheck}};
  d.typable = {1, 2};
  d.shareFields = ShareFields();
  d.ids = AccountNumbers;
  d.run = [](int id, const Script& script) {
    RunAt<CAcctDlg>("Account Information", id < 0 ? -1 : AccountPosition(id), id < 0, script);
  };
  d.stored = [](int id) {
    const std::optional<AccountRecord> read = AccountNumbered(id);
    if (!read) return kUnreadable;
    const AccountRecord& a = *read;
    Values v{{"number", std::to_string(a.number)},
             {"name", a.name},
             {"opening", Cents(a.openingBalance)},
             {"current", Cents(a.currentBalance)},
             {"split", a.memberReserves ? "1" : "0"}};
    if (GetAcctClass(id) == 'R') {
      int holders[kMemberSlots] = {}, amounts[kMemberSlots] = {}, count = 0;
      int pos = AccountPosition(id);
      AccountRecord loaded;
      if (XferAccount(0, 0, &pos, nullptr, &loaded, holders, &count, amounts) != 1) return kUnreadable;
      long total = 0;
      for (int i = 0; i < count; ++i) {
        v["share@" + std::to_string(holders[i])] = Cents(amounts[i]);
        total += amounts[i];
      }
      v["passbooks"] = Cents(total);
    }
    return v;
  };
  d.left = [](const std::string& field, Values& v, const Values& before) {
    if (field == "number") {
      const char letter = GetAcctClass(std::atoi(v["number"].c_str()));
      if (letter == 'I' || letter == 'E') v["opening"] = "0";
      if (letter != 'R') v["split"] = "0";
      v["current"] = v["opening"];
    }
    if (field == "opening" && !v["opening"].empty())
      v["current"] = Cents(std::atol(before.at("current").c_str()) - std::atol(before.at("opening").c_str()) +
                           std::atol(v["opening"].c_str()));
  };
  d.touches = [](int id, bool) {
    return std::vector<std::pair<std::string, int>>{{"acct", AccountRowOf(id)}, {"resrv", -1}};
  };
  d.added = [](const std::vector<int>& before) { return NewOne(before, AccountNumbers()); };
  return d;
}

Dialog Budget() {
  Dialog d;
  d.name = "budget";
  for (int i = 0; i < 12; ++i) {
    d.fields.push_back(Amount(("month" + std::to_string(i)).c_str(), IDC_BUD_AMOUNT0 + i, -999999, 9999999));
    d.typable.push_back(static_cast<size_t>(i));
  }
  d.ids = AccountNumbers;
  d.run = [](int id, const Script& script) {
    int pos = AccountPosition(id);
    Drive("Account Budget", script, [&] {
      CBudgetDlg dlg;
      dlg.m_pPos = &pos;
      if (dlg.LoadRecord(1)) dlg.DoModal();
    });
  };
  d.stored = [](int id) {
    const std::optional<AccountRecord> read = AccountNumbered(id);
    BudgetRecord b;
    if (!read || (read->budgetRow >= 0 && ReadRecord(BudgetFile, b, read->budgetRow) != 1)) return kUnreadable;
    const AccountRecord& a = *read;
    Values v;
    for (int i = 0; i < 12; ++i) v["month" + std::to_string(i)] = Cents(a.budgetRow >= 0 ? b.months[i] : 0);
    return v;
  };
  d.touches = [](int id, bool) {
    return std::vector<std::pair<std::string, int>>{{"acct", AccountRowOf(id)}, {"budge", -1}};
  };
  return d;
}

// An item's condition as its list names it.
std::string ConditionWord(char letter) {
  for (const char* word : {"Excellent", "Good", "Fair", "Poor"})
    if (word[0] == letter) return word;
  return "";
}

Dialog Equipment() {
  Dialog d;
  d.name = "equipment";
  d.canAdd = true;
  d.fields = {Text("description", IDC_EQ_DESCRIPTION),
              Text("quantity", IDC_EQ_QUANTITY),
              {"purchase", IDC_EQ_PURCHASE, Kind::kDate},
              Amount("price", IDC_EQ_PRICE, -99999, 999999, false),
              Amount("value", IDC_EQ_VALUE, -99999, 999999, false),
              Amount("replace", IDC_EQ_REPLACE, -99999, 999999, false),
              Text("remarks", IDC_EQ_REMARKS),
              {"condition", IDC_EQ_CONDITION, Kind::kChoice}};
  d.typable = {0, 3, 4, 5, 6, 7};
  d.ids = [] { return RowsOf(EquipmentByDescription()); };
  d.run = [](int id, const Script& script) {
    RunAt<CEquipDlg>("Equipment Information", id < 0 ? -1 : PositionOf(EquipmentByDescription(), id), id < 0, script);
  };
  d.stored = [](int id) {
    EquipmentRecord e;
    if (ReadRecord(EquipFile, e, id) != 1) return kUnreadable;
    return Values{{"description", e.description},   {"quantity", std::to_string(e.quantity)},
                  {"purchase", e.purchaseDate},     {"price", Cents(e.price)},
                  {"value", Cents(e.currentValue)}, {"replace", Cents(e.replacementCost)},
                  {"remarks", e.remarks},           {"condition", ConditionWord(e.condition)}};
  };
  // A price typed fills the value and the replacement cost that read 0.
  d.left = [](const std::string& field, Values& v, const Values&) {
    if (field != "price") return;
    if (std::atol(v["value"].c_str()) == 0) v["value"] = v["price"];
    if (std::atol(v["replace"].c_str()) == 0) v["replace"] = v["price"];
  };
  // Account 399 counts every item at its value.
  d.alsoChanges = {"account:" + std::to_string(kEquipmentAccount)};
  d.touches = [](int id, bool) {
    return std::vector<std::pair<std::string, int>>{{"equip", id}, {"acct", AccountRowOf(kEquipmentAccount)}};
  };
  d.added = [](const std::vector<int>& before) { return NewOne(before, RowsOf(EquipmentByDescription())); };
  return d;
}

Dialog Friend() {
  Dialog d;
  d.name = "friend";
  d.canAdd = true;
  d.fields = {Text("last", IDC_FOS_LAST), Text("first", IDC_FOS_FIRST), Text("city", IDC_FOS_CITY)};
  for (int i = 0; i < 4; ++i)
    d.fields.push_back(Amount(("year" + std::to_string(i)).c_str(), IDC_FOS_AMOUNT0 + i, -99999, 999999, false));
  d.typable = {0, 1, 2, 3, 4, 5, 6};
  d.ids = [] { return RowsOf(FriendsByName()); };
  d.run = [](int id, const Script& script) {
    RunAt<CFriendDlg>("Friend-of-Scouting Information", id < 0 ? -1 : PositionOf(FriendsByName(), id), id < 0, script);
  };
  d.stored = [](int id) {
    FriendRecord f;
    if (ReadRecord(FriendFile, f, id) != 1) return kUnreadable;
    auto text = [](const char* field, size_t size) { return std::string(field, strnlen(field, size)); };
    Values v{{"last", text(f.lastName, sizeof f.lastName)},
             {"first", text(f.firstName, sizeof f.firstName)},
             {"city", text(f.city, sizeof f.city)}};
    for (int i = 0; i < 4; ++i) v["year" + std::to_string(i)] = Cents(f.yearAmounts[i]);
    return v;
  };
  d.touches = [](int id, bool) { return std::vector<std::pair<std::string, int>>{{"fos", id}}; };
  d.added = [](const std::vector<int>& before) { return NewOne(before, RowsOf(FriendsByName())); };
  return d;
}

// A schedule: its name, the amounts of its first dates and the amounts of
// the first holders who take part.
Dialog Schedule() {
  Dialog d;
  d.name = "schedule";
  d.applyId = IDC_SCH_APPLY;
  d.fields = {Text("name", IDC_SCH_NAME)};
  for (int i = 0; i < 3; ++i)
    d.fields.push_back(Amount(("due" + std::to_string(i)).c_str(), IDC_SCH_AMOUNT0 + i, -99999, 999999));
  for (int i = 0; i < 4; ++i) {
    d.fields.push_back(HolderAmount("owed", IDC_SCH_OWED0 + i, i));
    d.fields.push_back(HolderAmount("paid", IDC_SCH_PAID0 + i, i));
  }
  for (size_t i = 0; i < d.fields.size(); ++i) d.typable.push_back(i);
  d.ids = [] { return RowsOf(SchedulesByName()); };
  d.run = [](int id, const Script& script) {
    int pos = PositionOf(SchedulesByName(), id);
    Drive("Schedule Information", script, [&] {
      CSchDlg sheet;
      sheet.m_pPos = &pos;
      sheet.DoModal();
    });
  };
  d.stored = [](int id) {
    auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
    BuildHolderList(slots.get());
    int pos = PositionOf(SchedulesByName(), id);
    AccountRecord account;
    ScheduleRecord rec;
    if (XferSchedule(0, 0, &pos, &account, &rec, slots.get()) != 1) return kUnreadable;
    Values v{{"name", rec.name}};
    for (int i = 0; i < 3; ++i) v["due" + std::to_string(i)] = rec.dueDates[i][0] ? Cents(rec.amounts[i]) : "";
    for (int i = 0; i < kMemberSlots && slots[i].memberRow >= 0; ++i) {
      const bool taking = slots[i].scheduleRow != -1;
      const std::string member = "@" + std::to_string(slots[i].memberRow);
      v["owed" + member] = taking ? Cents(slots[i].initialOwed) : "";
      v["paid" + member] = taking ? Cents(slots[i].initialPaid) : "";
    }
    return v;
  };
  d.touches = [](int id, bool) { return std::vector<std::pair<std::string, int>>{{"sched", id}, {"part", -1}}; };
  d.show = [](HWND h, const Field& f) {
    const int page = f.id >= IDC_SCH_AMOUNT0 && f.id < IDC_SCH_AMOUNT0 + CSchDate::kRows ? 1
                     : f.id == IDC_SCH_NAME                                              ? -1
                                                                                         : 2;
    if (page >= 0 && SendMessage(GetDlgItem(h, AFX_IDC_TAB_CONTROL), TCM_GETCURSEL, 0, 0) != page) ClickTab(h, page);
  };
  return d;
}

// A balancing remembers the statement's ending balance of its account.
Dialog Balancing() {
  Dialog d;
  d.name = "balancing";
  d.hasApply = false;
  d.asks = false;
  d.fields = {Amount("ending", IDC_BAL_ENDING, -999999, 9999999)};
  d.typable = {0};
  d.ids = [] { return std::vector<int>{1, 101, 201}; };
  d.run = [](int id, const Script& script) {
    Drive(std::to_string(id) + " / ", script, [id] {
      CBalanceDlg dlg;
      dlg.m_account = AccountNumbered(id).value_or(AccountRecord{});
      dlg.DoModal();
    });
  };
  d.stored = [](int id) { return Values{{"ending", AmountOf(BalancingEnding(id))}}; };
  d.touches = [](int, bool) { return std::vector<std::pair<std::string, int>>{}; };
  return d;
}

// A profit centre is known by its name alone: the model numbers the names
// as it meets them, and a rename keeps the number.
using Numbering = std::map<std::string, int>;

std::vector<std::pair<int, std::string>> ProfitCenters(Numbering& numbers) {
  std::vector<std::pair<int, std::string>> groups;
  GroupNameList names;
  TheAcctGroupDBase().GetNames(&names);
  for (const CString& name : names) {
    if (name.IsEmpty()) continue;
    auto it = numbers.find(name.str());
    if (it == numbers.end()) it = numbers.emplace(name.str(), static_cast<int>(numbers.size())).first;
    groups.emplace_back(it->second, name.str());
  }
  return groups;
}

// The accounts the dialog offers: income and expense accounts, but not
// the dues account while it is called "Dues".
bool Offered(UINT account) {
  const char letter = GetAcctClass(static_cast<int>(account));
  if (letter != 'I' && letter != 'E') return false;
  const AcctKey* key = AccountKeyOf(static_cast<int>(account));
  return account != static_cast<UINT>(kDuesAccount) || !key || std::string(key->name) != "Dues";
}

// A profit centre: its name and the accounts it includes. The dialog lists
// the accounts it offers; a group made otherwise with another account (the
// fixture's holds reserve 710) keeps only what the dialog shows when saved.
Dialog ProfitCenter() {
  Dialog d;
  d.name = "profit center";
  d.canAdd = true;
  d.fields = {Text("name", IDC_PC_NAME),
              {"included", IDC_PC_INCL, Kind::kList},
              {"add all", IDC_PC_ADDALL, Kind::kButton},
              {"remove all", IDC_PC_REMOVEALL, Kind::kButton}};
  d.typable = {0, 2};
  auto numbers = std::make_shared<Numbering>();
  d.reset = [numbers] { numbers->clear(); };
  d.ids = [numbers] {
    std::vector<int> ids;
    for (const auto& [id, name] : ProfitCenters(*numbers)) ids.push_back(id);
    return ids;
  };
  d.run = [numbers](int id, const Script& script) {
    std::string name;
    for (const auto& [number, groupName] : ProfitCenters(*numbers))
      if (number == id) name = groupName;
    Drive("Profit Center Information", script, [&] {
      CProfitCenterDlg dlg;
      dlg.m_bNew = id < 0 ? 1 : 0;
      dlg.m_name = name.c_str();
      dlg.DoModal();
    });
  };
  d.stored = [numbers](int id) {
    for (const auto& [number, name] : ProfitCenters(*numbers)) {
      if (number != id) continue;
      CAcctGroup group;
      AcctNumberList accounts;
      if (!TheAcctGroupDBase().Get(name.c_str(), &group)) break;
      group.CopyAccounts(&accounts);
      std::vector<long> shown;
      for (UINT account : accounts)
        if (Offered(account)) shown.push_back(static_cast<long>(account));
      return Values{{"name", name}, {"included", NumberList(shown)}};
    }
    return kUnreadable;
  };
  // A rename keeps the group's number.
  d.saved = [numbers](int id, const Values& v) {
    for (auto it = numbers->begin(); it != numbers->end();) it = it->second == id ? numbers->erase(it) : std::next(it);
    (*numbers)[v.at("name")] = id;
  };
  d.touches = [](int, bool) { return std::vector<std::pair<std::string, int>>{{"ag_g", -1}, {"ag_a", -1}}; };
  d.added = [numbers](const std::vector<int>& before) {
    std::vector<int> now;
    for (const auto& [id, name] : ProfitCenters(*numbers)) now.push_back(id);
    return NewOne(before, now);
  };
  return d;
}

// ---- The record files, byte for byte ----------------------------------------

struct FileImage {
  int recordSize = 0;
  std::string bytes;
};
using Books = std::map<std::string, FileImage>;

Books ReadBooks(const fixture::FiscalYear& fy) {
  Books books;
  for (const YearFileKind& kind : kYearFiles) {
    if (kind.recordSize == 0) continue;
    if (kind.handle && *kind.handle) std::fflush(*kind.handle);
    const std::string key = std::string(kind.stem) + kind.suffix;
    std::ifstream in(fy.folder() + "/" + kind.stem + "408" + kind.suffix + ".dat", std::ios::binary);
    books[key] = {kind.recordSize, std::string(std::istreambuf_iterator<char>(in), {})};
  }
  return books;
}

// The first record that differs where the step may change nothing.
std::string OtherRecordChanged(const Books& before, const Books& after,
                               const std::vector<std::pair<std::string, int>>& touched) {
  for (const auto& [name, was] : before) {
    const std::string& stem = name;
    const FileImage& now = after.at(stem);
    const size_t size = static_cast<size_t>(was.recordSize);
    const size_t rows = (std::max(was.bytes.size(), now.bytes.size()) + size - 1) / size;
    for (size_t row = 0; row < rows; ++row) {
      const std::string a = row * size < was.bytes.size() ? was.bytes.substr(row * size, size) : "";
      const std::string b = row * size < now.bytes.size() ? now.bytes.substr(row * size, size) : "";
      if (a == b) continue;
      const bool allowed = std::any_of(touched.begin(), touched.end(), [&](const auto& t) {
        return t.first == stem && (t.second < 0 || t.second == static_cast<int>(row));
      });
      if (!allowed) return stem + " row " + std::to_string(row);
    }
  }
  return "";
}

// ---- The run ----------------------------------------------------------------

// The first field where `got` differs from `want` (fields `want` names).
std::string Differs(const Values& want, const Values& got) {
  if (got.count("!")) return got.at("!");
  for (const auto& [k, x] : want) {
    const auto it = got.find(k);
    if (it == got.end()) continue;
    if (it->second != x) return k + " is " + it->second + ", the model has " + x;
  }
  return "";
}

class RecordModel {
 public:
  explicit RecordModel(std::vector<Dialog> dialogs) : dialogs_(std::move(dialogs)) {}

  // Runs `steps` on a fresh year; the first failure ("" for none) and the
  // step it came at.
  std::string Run(const std::vector<Step>& steps, size_t* failedAt) {
    fy_ = std::make_unique<fixture::FiscalYear>();
    // Two more scouts with passbooks, so that a split and a schedule show
    // more holders than the dialogs' first rows.
    for (const char* last : {"Young", "Zimmer"}) {
      MemberRow m{};
      SetText(m.lastName, last);
      SetText(m.firstName, "Kim");
      SetText(m.subunit, "Eagles");
      SetText(m.dateJoined, "20070901");
      m.passbook = 1;
      int row = -1;
      if (AddMember(&m, &row) != 1) return "a scout cannot be added";
    }
    if (OpenScheduleFiles() != 1) return "the schedule files do not open";
    model_.clear();
    for (const Dialog& d : dialogs_)
      if (d.reset) d.reset();
    std::string failure;
    for (size_t i = 0; i < steps.size() && failure.empty(); ++i) {
      failure = RunStep(steps[i]);
      *failedAt = i;
    }
    automation::ClearResponder();
    automation::ClearDialogRules();
    automation::ResetWindows();
    write_failures::Reset();
    CloseScheduleFiles();
    fy_.reset();
    return failure;
  }

  std::string Describe(const Step& s) const {
    const Dialog& d = dialogs_[s.dialog];
    std::string text = std::string(d.name) + (s.adding ? " new" : " #" + std::to_string(s.pick));
    if (!s.shares.empty()) {
      text += " split[";
      for (const Edit& e : s.shares) text += " " + Label(d.shareFields[e.field]) + "='" + e.typed + "'";
      text += std::string(" ") + kEndingNames[static_cast<int>(s.shareEnding)] + "]";
    }
    for (const Edit& e : s.edits)
      text += " " + Label(d.fields[e.field]) + (e.passed ? std::string("~") : "='" + e.typed + "'");
    return text + " " + kEndingNames[static_cast<int>(s.ending)];
  }

  const std::vector<Dialog>& dialogs() const { return dialogs_; }

 private:
  std::string Key(const Dialog& d, int id) const { return std::string(d.name) + ":" + std::to_string(id); }

  // What the model knows of a record; the store's at first sight.
  Values& Known(const Dialog& d, int id) {
    const std::string key = Key(d, id);
    auto it = model_.find(key);
    if (it == model_.end()) it = model_.emplace(key, d.stored(id)).first;
    return it->second;
  }

  std::string RunStep(const Step& step) {
    const Dialog& d = dialogs_[step.dialog];
    const std::vector<int> ids = d.ids();
    const bool adding = step.adding && d.canAdd;
    if (!adding && ids.empty()) return "";
    const int id = adding ? -1 : ids[step.pick % ids.size()];
    Values before = adding ? Values{} : Known(d, id);
    Values expected = before;
    const Books books = ReadBooks(*fy_);
    std::vector<std::string> boxes;
    std::string failure;

    // Every box is logged; the save question takes the step's answer, the
    // split brought to a changed opening is closed as it stands.
    Ending asking = step.ending;
    automation::SetResponder([&](const automation::ModalInfo& info) -> int {
      boxes.push_back(info.caption + ": " + info.text);
      if (info.text.find("Do you wish to save your changes") != std::string::npos)
        return asking == Ending::kEscapeYes || asking == Ending::kCloseYes ? ANSWER_YES : ANSWER_NO;
      if (info.text.find("initial share has changed") != std::string::npos) return IDOK;
      // A split emptied of every share goes.
      if (info.text.find("discard the passbook split") != std::string::npos) return ANSWER_YES;
      if (info.kind == "dialog") return IDCANCEL;
      if (failure.empty()) failure = "unexpected box \"" + info.caption + ": " + info.text + "\"";
      return info.caption == "Question" ? ANSWER_NO : IDOK;
    });
    // What the dialog shows when the record is written.
    HWND dialog = nullptr;
    std::optional<Values> shownAtSave;
    write_failures::Set([&](FILE*, int) {
      if (!shownAtSave && dialog && IsWindow(dialog)) shownAtSave = ShownValues(dialog, d.fields);
      return true;
    });

    bool typed = false;
    bool shared = false;
    d.run(id, [&](HWND h) {
      dialog = h;
      // A new record starts from what the dialog offers.
      if (adding) expected = before = ShownValues(h, d.fields);
      if (!step.shares.empty() && IsWindowEnabled(GetDlgItem(h, IDC_ACCT_SPLIT))) {
        const Values unshared = expected;
        automation::OnDialog(
            "Initial Passbook Reserves",
            [&](HWND split) {
              bool any = false;
              for (const Edit& e : step.shares) {
                const Field& f = d.shareFields[e.field];
                const std::string key = KeyOf(f);
                if (key.empty() || !TypeInto(split, f, e.typed, boxes)) continue;
                any = true;
                expected[key] = Settled(f, e.typed);
              }
              asking = step.shareEnding;
              End(split, step.shareEnding, IDOK);
              asking = step.ending;
              shared = any && Saves(step.shareEnding);
            },
            IDABORT);
        ClickAt(h, IDC_ACCT_SPLIT);
        if (!shared) expected = unshared;
      }
      if (shared) {
        // The split box follows whether any passbook keeps a share.
        long total = 0;
        bool any = false;
        for (const auto& [k, x] : expected) {
          if (k.rfind("share@", 0) != 0) continue;
          total += std::atol(x.c_str());
          any = any || std::atol(x.c_str()) != 0;
        }
        expected["passbooks"] = Cents(total);
        expected["split"] = any ? "1" : "0";
      }
      std::string lastField;
      for (const Edit& e : step.edits) {
        const Field& f = d.fields[e.field];
        if (d.show) d.show(h, f);
        if (e.passed) {
          // The focus comes and goes without a key: the field it leaves
          // does what leaving it does, the field passed through nothing.
          HWND control = FindBelow(h, f.id);
          if (!control || !IsWindowVisible(control) || !IsWindowEnabled(control)) continue;
          SetFocus(control);
          automation::PumpUntilIdle();
          if (!lastField.empty() && d.left) d.left(lastField, expected, before);
          lastField.clear();
          continue;
        }
        const std::string key = KeyOf(f);
        if (key.empty() || !TypeInto(h, f, e.typed, boxes)) continue;
        // Moving on leaves the field typed before.
        if (!lastField.empty() && lastField != key && d.left) d.left(lastField, expected, before);
        lastField = key;
        if (f.kind == Kind::kButton) {
          // The lists show where the button moved their items.
          for (const Field& list : d.fields)
            if (list.kind == Kind::kList) expected[list.name] = ShownValue(h, list);
          lastField.clear();
        } else {
          expected[key] = Settled(f, e.typed);
        }
        typed = true;
      }
      // A click leaves the field at once; any other way saves with the keys
      // in it, and the save does what leaving it does.
      if (!lastField.empty() && d.left) d.left(lastField, expected, before);
      const Ending ending = d.hasApply || step.ending != Ending::kApply ? step.ending : Ending::kOk;
      const size_t shownBefore = boxes.size();
      End(h, ending, d.applyId);
      // A box that leaving the field opened takes the click, which the
      // treasurer then gives again.
      if ((ending == Ending::kOk || ending == Ending::kApply) && boxes.size() > shownBefore && StillOpen(h))
        End(h, ending, d.applyId);
      // Apply, and Enter while adding, leave the dialog open: closed with
      // nothing more to save.
      if (StillOpen(h)) End(h, Ending::kCancel, d.applyId);
      if (StillOpen(h) && failure.empty())
        failure = "the dialog stays open after " + std::string(kEndingNames[static_cast<int>(step.ending)]);
    });
    write_failures::Reset();
    automation::ClearResponder();
    std::string shown;
    for (const std::string& box : boxes) shown += "\n    box: " + box;
    if (!failure.empty()) return failure + shown;

    // OK, Apply and Enter save; Escape and the close box only what they ask
    // about.
    const bool saved = step.ending <= Ending::kEnter || (Saves(step.ending) && d.asks && (typed || shared));
    int savedId = id;
    if (adding && saved) {
      savedId = d.added(ids);
      if (savedId < 0) return "the new record was not added";
    }
    if (saved) {
      if (adding) model_[Key(d, savedId)] = expected;
      else Known(d, id) = expected;
      for (const std::string& key : d.alsoChanges) model_.erase(key);
      if (d.saved) d.saved(savedId, expected);
      if (shownAtSave) {
        if (std::string diff = Differs(expected, *shownAtSave); !diff.empty())
          return "at the save the dialog showed " + diff + shown;
      }
    }
    // The record as stored, and as the dialog opened again shows it.
    if (savedId >= 0) {
      const Values& want = Known(d, savedId);
      if (std::string diff = Differs(want, d.stored(savedId)); !diff.empty()) return "stored: " + diff + shown;
      Values reopened;
      d.run(savedId, [&](HWND h) {
        reopened = ShownValues(h, d.fields);
        if (!d.shareFields.empty() && IsWindowEnabled(GetDlgItem(h, IDC_ACCT_SPLIT))) {
          automation::OnDialog(
              "Initial Passbook Reserves",
              [&](HWND split) {
                for (const auto& [k, x] : ShownValues(split, d.shareFields)) reopened[k] = x;
                ClickAt(split, IDCANCEL);
              },
              IDABORT);
          ClickAt(h, IDC_ACCT_SPLIT);
        }
        ClickAt(h, IDCANCEL);
      });
      if (std::string diff = Differs(want, reopened); !diff.empty()) return "opened again: " + diff + shown;
    }
    const Books after = ReadBooks(*fy_);
    const auto touched = saved && savedId >= 0 ? d.touches(savedId, adding)
                                               : std::vector<std::pair<std::string, int>>{};
    if (std::string other = OtherRecordChanged(books, after, touched); !other.empty())
      return (saved ? "a record the save did not concern changed: " : "a step that saved nothing changed ") + other +
             shown;
    return "";
  }

  std::vector<Dialog> dialogs_;
  std::unique_ptr<fixture::FiscalYear> fy_;
  std::map<std::string, Values> model_;
};

// ---- Steps drawn from a seed --------------------------------------------------

std::string TypedAmount(std::mt19937& random, const Field& f) {
  const int roll = static_cast<int>(random() % 100);
  if (roll < 20) return f.max >= 9999999 ? "999999" : "99999";
  if (roll < 30 && f.negative) return f.min <= -999999 ? "-99999" : "-5000";
  const long top = std::min(f.max, 50000L);
  const long low = f.negative ? -std::min(-f.min, 20000L) : 0;
  const long cents = low + static_cast<long>(random() % static_cast<unsigned>(top - low + 1));
  char text[32];
  std::snprintf(text, sizeof text, "%s%ld.%02ld", cents < 0 ? "-" : "", std::labs(cents) / 100, std::labs(cents) % 100);
  return text;
}

std::vector<Step> DrawSteps(const std::vector<Dialog>& dialogs, unsigned seed, int count) {
  std::mt19937 random(seed);
  std::vector<Step> steps;
  // Numbers no account of the year has, each given once: asset, income,
  // expense or reserve.
  std::set<int> used;
  auto newNumber = [&](const std::vector<int>& classes) {
    for (;;) {
      const int number = classes[random() % classes.size()] + 30 + static_cast<int>(random() % 64);
      if (used.insert(number).second) return std::to_string(number);
    }
  };
  for (int n = 0; n < count; ++n) {
    Step s;
    s.dialog = random() % dialogs.size();
    const Dialog& d = dialogs[s.dialog];
    s.adding = d.canAdd && random() % 4 == 0;
    s.pick = static_cast<unsigned>(random());
    // A unique word for the texts of this step: no name meets another.
    const std::string word = "Q" + std::to_string(n) + static_cast<char>('a' + random() % 26);
    std::vector<size_t> fields = d.typable;
    if (s.adding) {
      // A new record needs what identifies it first.
      if (std::string(d.name) == "account") {
        s.edits.push_back({0, newNumber({100, 500, 600, 700})});
        s.edits.push_back({1, word});
      } else if (std::string(d.name) == "profit center") {
        s.edits.push_back({0, word});
        s.edits.push_back({2, ""});
      } else if (std::string(d.name) == "equipment") {
        s.edits.push_back({0, word});
        s.edits.push_back({1, "1"});
        s.edits.push_back({2, "11/05/07"});
      } else {
        s.edits.push_back({0, word});
        s.edits.push_back({1, word});
      }
    }
    const int typedCount = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < typedCount; ++k) {
      const size_t field = fields[random() % fields.size()];
      const Field& f = d.fields[field];
      static const char* const kChoices[][4] = {{"Excellent", "Good", "Fair", "Poor"}, {" ", "Eagles", " ", "Eagles"}};
      const std::string typed = f.kind == Kind::kAmount   ? TypedAmount(random, f)
                                : f.kind == Kind::kChoice ? kChoices[f.id == IDC_MEM_SUBUNIT][random() % 4]
                                                          : word + std::to_string(k);
      s.edits.push_back({field, typed});
    }
    // The focus passing through fields of the dialog without a key, each
    // between the keys or at the end, where the ending finds it.
    std::vector<size_t> editable;
    for (size_t i = 0; i < d.fields.size(); ++i)
      if (d.fields[i].kind == Kind::kText || d.fields[i].kind == Kind::kAmount || d.fields[i].kind == Kind::kDate)
        editable.push_back(i);
    const int passes = editable.empty() ? 0 : static_cast<int>(random() % 3);
    for (int k = 0; k < passes; ++k) {
      const size_t at = s.edits.empty() ? 0 : random() % (s.edits.size() + 1);
      s.edits.insert(s.edits.begin() + static_cast<long>(at), Edit{editable[random() % editable.size()], "", true});
    }
    // A new account's number retyped last, often to another class.
    if (s.adding && std::string(d.name) == "account" && random() % 3 == 0)
      s.edits.push_back({0, newNumber({100, 500})});
    if (!d.shareFields.empty() && random() % 3 == 0) {
      const int shareCount = 1 + static_cast<int>(random() % 3);
      for (int k = 0; k < shareCount; ++k) {
        const size_t row = random() % (d.shareFields.size() - 1);
        s.shares.push_back({row, TypedAmount(random, d.shareFields[row])});
      }
      s.shareEnding = static_cast<Ending>(random() % 8);
    }
    s.ending = static_cast<Ending>(random() % 8);
    steps.push_back(s);
  }
  return steps;
}

// The shortest steps that still fail: chunks, then single steps, taken out
// while the run still fails, within a bound of runs.
std::vector<Step> Shrink(RecordModel& model, std::vector<Step> steps, std::string* failure, int runs) {
  for (size_t chunk = steps.size() / 2; chunk >= 1 && runs > 0; chunk /= 2) {
    for (size_t at = 0; at + chunk <= steps.size() && runs > 0;) {
      std::vector<Step> fewer = steps;
      fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(at),
                  fewer.begin() + static_cast<std::ptrdiff_t>(at + chunk));
      size_t failedAt = 0;
      --runs;
      const std::string f = model.Run(fewer, &failedAt);
      if (!f.empty()) {
        fewer.resize(failedAt + 1);
        steps = fewer;
        *failure = f;
      } else {
        at += chunk;
      }
    }
  }
  return steps;
}

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

class RecordModelTest : public RecordDialogTest {};

TEST_F(RecordModelTest, EverySaveStoresWhatTheDialogShowsAndACancelChangesNothing) {
  const char* env = std::getenv("KESTROVA_MODEL_SEED");
  const unsigned seed = env != nullptr ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : std::random_device{}();
  // The books the dialogs share: the model's fields of each dialog.
  RecordModel model({Person(0), Person(1), Patrol(), Account(), Budget(), Equipment(), Friend(), Schedule(),
                     Balancing(), ProfitCenter()});
  const int count = Sanitized() ? 40 : 120;
  const std::vector<Step> steps = DrawSteps(model.dialogs(), seed, count);
  size_t failedAt = 0;
  std::string failure = model.Run(steps, &failedAt);
  if (failure.empty()) return;
  std::vector<Step> failing(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(failedAt + 1));
  failing = Shrink(model, failing, &failure, Sanitized() ? 15 : 60);
  std::string text;
  for (size_t i = 0; i < failing.size(); ++i) text += "\n  " + std::to_string(i) + ": " + model.Describe(failing[i]);
  ADD_FAILURE() << "seed " << seed << " (KESTROVA_MODEL_SEED repeats it) fails in " << failing.size()
                << " steps:" << text << "\n"
                << failure;
}

}  // namespace
