// The financial statement's year at capacity, shared by its benchmark and
// by the whole-process program (bench/gnucash): 100 accounts of every class
// (6 reserve accounts), 700 transactions with 1400 support lines, 400
// equipment items, three schedules of twelve monthly dues on income
// accounts. With `members`, also 325 members with passbooks, each taking
// part in the schedules and holding a share of each reserve account, and
// 699 passbook splits of 12 shares (8,375 shares); without, none.
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "BenchYear.h"
#include "common/ConfigFile.h"
#include "reports/RptDriver.h"
#include "reports/RptRender.h"
#include "reports/RptSelection.h"
#include "platform/gfx/Dc.h"
#include "store/AcctClass.h"
#include "store/MemberStore.h"

namespace capacity {

// A memory-backed folder where there is one: the figures count the
// program's work, not the disk's flushes.
inline const char* MemoryBase() { return std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp"; }

inline const char* const kStems[] = {"acct",  "budge", "equip", "fos",   "scout", "split",
                                     "subac", "suppt", "trans", "sched", "part",  "resrv"};

// The account numbers: 4 cash, 10 checking, 5 savings, other assets and
// 399, 10 liabilities, 30 income with 599, 30 expense, 6 reserves, 900.
inline int AccountNumber(int i) {
  if (i < 4) return 1 + i;
  if (i < 14) return 100 + i - 4;
  if (i < 19) return 200 + i - 14;
  if (i < 22) return 300 + i - 19;
  if (i == 22) return 399;
  if (i < 33) return 400 + i - 23;
  if (i < 62) return 500 + i - 33;
  if (i == 62) return 599;
  if (i < 93) return 600 + i - 63;
  if (i < 99) return 700 + i - 93;
  return 900;
}

struct CapacityYear : BenchYear {
  explicit CapacityYear(bool members = true, const char* base = MemoryBase()) : BenchYear("002008", base) {
    std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
    for (const char* s : kStems) Write(s, {});
    Fill<ScheduleRecord>("sched", 3, [](int i) {
      ScheduleRecord r;
      r.account = 500 + i;
      std::snprintf(r.name, sizeof r.name, "Dues %d", i);
      for (int m = 0; m < 12; ++m) {
        r.amounts[m] = 500;
        std::snprintf(r.dueDates[m], sizeof r.dueDates[m], "2008%02d01", m + 1);
      }
      return r;
    });
    if (members) {
      Fill<ParticipantRecord>("part", 3 * 325, [](int i) {
        ParticipantRecord r;
        r.scheduleRow = i / 325;
        r.memberRow = i % 325;
        return r;
      });
    }
    Fill<AccountRecord>("acct", 100, [](int i) {
      AccountRecord a;
      a.number = AccountNumber(i);
      std::snprintf(a.name, sizeof a.name, "Account %d", a.number);
      a.classRow = GetAcctClassRow(a.number);
      a.openingBalance = GetAcctClass(a.number) == 'A' ? 500000 : 0;
      a.memberReserves = GetAcctClass(a.number) == 'R';
      return a;
    });
    Fill<EquipmentRecord>("equip", 400, [](int i) {
      EquipmentRecord e;
      std::snprintf(e.description, sizeof e.description, "Item %d", i);
      std::snprintf(e.purchaseDate, sizeof e.purchaseDate, "%d%02d15", i % 2 ? 2007 : 2008, i % 12 + 1);
      e.price = 5000 + i;
      e.currentValue = 4000 + i;
      e.openingValue = 4500;
      return e;
    });
    if (members) {
      Fill<MemberRecord>("scout", 325, [](int i) {
        MemberRow m;
        std::memset(&m, 0, sizeof m);
        m.type = i < 25 ? 2 : (i < 100 ? 1 : 0);
        std::snprintf(m.firstName, sizeof m.firstName, "First%d", i);
        std::snprintf(m.lastName, sizeof m.lastName, "Member%d", (i * 7) % 325);
        std::snprintf(m.subunit, sizeof m.subunit, "Unit%d", i % 25);
        m.passbook = 1;
        m.openingBalance = 1000 + i;
        MemberRecord r;
        ConvertMemberRecord(&m, 0, 0, &r, 0);
        return r;
      });
      // Every member holds a share of each reserve account.
      Fill<ReserveRecord>("resrv", 6 * 325, [](int i) {
        ReserveRecord r;
        r.memberRow = i % 325;
        r.account = 700 + i / 325;
        r.amount = 200;
        return r;
      });
    }
    Fill<TransactionRecord>("trans", 700, [](int i) {
      TransactionRecord t;
      t.id = i + 1;
      t.account = AccountNumber(i % 19);
      t.month = i % 12;
      std::snprintf(t.number, sizeof t.number, "%d", 1000 + i);
      std::snprintf(t.payee, sizeof t.payee, "Payee %d", i % 97);
      std::snprintf(t.date, sizeof t.date, "2008%02d%02d", i % 12 + 1, i % 28 + 1);
      t.factor = i % 3 ? 1 : -1;
      t.amount = 2400;
      return t;
    });
    // Line 0 income or expense, split among 12 members; line 1 with a
    // reserve amount on one of the reserve accounts.
    Fill<SupportLineRecord>("suppt", 1400, [members](int i) {
      SupportLineRecord l;
      l.id = i / 2 + 1;
      l.line = i % 2;
      l.account = AccountNumber(33 + i % 60);
      l.amount = 1200;
      l.factor = 1;
      l.split = members ? 1 : 0;
      if (i % 2) {
        l.reserveAccount = 700 + i % 6;
        l.reserveAmount = 300;
        l.reserveFactor = i % 4 == 1 ? 1 : -1;
      }
      return l;
    });
    if (members) {
      Fill<SplitRecord>("split", 699, [](int i) {
        SplitRecord s;
        s.lineKey = LineKey(i / 2 + 1, i % 2);
        s.factor = 1;
        return s;
      });
      Fill<SubAccountRecord>("subac", 8375, [](int i) {
        SubAccountRecord s;
        const int split = i / 12 < 699 ? i / 12 : 698;
        s.lineKey = LineKey(split / 2 + 1, split % 2);
        s.memberRow = (i * 13) % 325;
        s.cash = 100;
        s.accountAmount = 25;
        return s;
      });
    }
  }
};

// Sets report 2 up as the treasurer prints it at the year's end: every
// asset and liability account, the passbook attachment, zero balances shown.
inline void SetUpStatement() {
  AllocRptTables(2);
  Type1Count = Type2Count = 0;
  for (int i = 0; i < AcctTable.rowCount; ++i) {
    const int n = static_cast<int>(AcctTable.keys[static_cast<size_t>(AcctTable.byNumber[i])].number);
    if (GetAcctClass(n) == 'A') Type1Acts[static_cast<size_t>(Type1Count++)] = n;
    if (GetAcctClass(n) == 'L') Type2Acts[static_cast<size_t>(Type2Count++)] = n;
  }
  std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
  RptOptionA = RptOptionB = RptOptionD = 1;
}

// Opens the year in `folder` and sets report 2 up. False when the year does
// not open.
inline bool OpenStatementYear(const std::string& folder) {
  SetCapacities();
  if (!OpenDatabase(folder.c_str(), "08", 1)) return false;
  SetUpStatement();
  return true;
}

// Builds the statement and prints it to the PDF file `pdf`; its pages, or
// 0 when it could not be built or printed. `buildSeconds` (when given)
// gets the time the build took, as `seconds()` counts it.
template <typename Clock>
int PrintStatement(const std::string& pdf, Clock seconds, double* buildSeconds = nullptr) {
  const double start = seconds();
  ClearRptActivity();
  RptContext* c = nullptr;
  InitRpt(&c);
  c->reportId = 2;
  int pages = 0;
  if (BuildRpt(c)) {
    if (buildSeconds) *buildSeconds += seconds() - start;
    CDC dc;
    dc.CreateDC(nullptr, "PDF file", pdf.c_str(), nullptr);
    std::snprintf(c->saveAsName, sizeof c->saveAsName, "%s", pdf.c_str());
    if (PrintRpt(c, &dc, RptPrintRange{})) pages = c->pageCount;
    dc.DeleteDC();
  }
  FreeRpt(&c);
  return pages;
}

}  // namespace capacity
