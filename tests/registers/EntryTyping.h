// Transactions typed into the transaction form and into the register grid
// the way the treasurer types them: the same entry drives either screen,
// so tests can hold the two screens to the same result.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "platform/window/CommCtrlDefs.h"
#include "platform/window/Window.h"
#include "registers/RegistersTestUtil.h"
#include "registers/SuppGrid.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/Fixture.h"

namespace typing {

struct Share {
  const char* holder;  // part of the passbook holder's name
  int field;           // IDC_PBS_CASH0 or IDC_PBS_ACCT0
  const char* amount;
};

struct Line {
  const char* account;
  const char* amount;
  const char* reserve = nullptr;
  std::vector<Share> passbook = {};
  const char* notes = "";
};

// One transaction as the treasurer types it: the form's type names the
// side, which is the grid's amount column.
struct Entry {
  const char* name;  // also its description
  int account;
  const char* type;
  const char* amount;
  const char* support;  // an account number, or "Split" with `lines`
  const char* reserve = nullptr;
  std::vector<Share> passbook = {};
  const char* notes = "";
  std::vector<Line> lines = {};
};

inline bool DepositSide(const char* type) {
  const std::string t = type;
  return t == "Deposit" || t == "Charge" || t == "Allocation";
}

// Fills the shares of a passbook split dialog and leaves it with them.
inline std::function<void(HWND)> FillPassbook(std::vector<Share> shares) {
  return [shares](HWND p) {
    for (const Share& s : shares) {
      const int row = PassbookHolderRow(p, s.holder);
      ASSERT_GE(row, 0) << s.holder;
      TypeIntoPassbookField(p, s.field + row, s.amount);
    }
    ClickOn(p, IDCANCEL);
  };
}

// ---- the form ----

inline void FormTypeSupportLines(HWND s, const std::vector<Line>& lines) {
  for (const Line& l : lines) {
    Choose(s, IDC_TRN_SUPPORT, std::string(l.account) + " /");
    TypeIntoField(s, IDC_TRN_AMOUNT, l.amount);
    ClickOn(s, IDC_TRN_REMARKS);
    if (l.reserve != nullptr) Choose(s, IDC_TRN_RESERVE, std::string(l.reserve) + " /");
    if (!l.passbook.empty()) {
      automation::OnDialog("PassBook Split", FillPassbook(l.passbook), IDABORT);
      ClickOn(s, IDC_TRN_PBSPLIT);
    }
    TypeIntoField(s, IDC_TRN_REMARKS, l.notes);
    ClickOn(s, IDC_TRN_POST);
  }
}

// Types the entry into the form up to its remarks; posting is the caller's.
inline void FormType(HWND h, const Entry& e, const char* number) {
  TypeIntoField(h, IDC_TRN_NUMBER, number);
  TypeIntoField(h, IDC_TRN_DATE, "03/15/08");
  TypeIntoField(h, IDC_TRN_DESCR, e.name);
  // The type is chosen in its list, which the focus then leaves; a register
  // of one type shows it in a list nobody can open.
  if (IsWindowEnabled(GetDlgItem(h, IDC_TRN_TYPE))) {
    Choose(h, IDC_TRN_TYPE, e.type);
  } else {
    EXPECT_EQ(FieldText(h, IDC_TRN_TYPE), e.type);
  }
  TypeIntoField(h, IDC_TRN_AMOUNT, e.amount);
  ClickOn(h, IDC_TRN_REMARKS);
  if (std::string(e.support) == "Split") {
    automation::OnDialog("Support Account Split", [&e](HWND s) {
      FormTypeSupportLines(s, e.lines);
      ClickOn(s, IDCANCEL);
    }, IDABORT);
    Choose(h, IDC_TRN_SUPPORT, "Split");
  } else {
    Choose(h, IDC_TRN_SUPPORT, std::string(e.support) + " /");
    if (e.reserve != nullptr) Choose(h, IDC_TRN_RESERVE, std::string(e.reserve) + " /");
    if (!e.passbook.empty()) {
      automation::OnDialog("PassBook Split", FillPassbook(e.passbook), IDABORT);
      ClickOn(h, IDC_TRN_PBSPLIT);
    }
  }
  TypeIntoField(h, IDC_TRN_REMARKS, e.notes);
}

// ---- the grid ----

inline CTransGrid* GridOf(HWND dlg) {
  return dynamic_cast<CTransGrid*>(CWnd::FromHandlePermanent(GetDlgItem(dlg, IDC_TRG_GRID)));
}

inline ROWCOL CurrentRowOf(CTransGrid* grid) {
  ROWCOL row = 0, col = 0;
  grid->GetCurrentCell(row, col);
  return row;
}

inline ROWCOL GridRowOf(CTransGrid* grid, const char* payee) {
  for (ROWCOL r = 1; r <= grid->GetRowCount(); ++r)
    if (std::string(grid->GetCellValue(r, kColDescription)) == payee) return r;
  ADD_FAILURE() << "no grid row " << payee;
  return 0;
}

inline void GridTypeSupportLines(HWND s, const std::vector<Line>& lines) {
  auto* grid = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(s, IDC_SGR_GRID)));
  ASSERT_NE(grid, nullptr);
  for (const Line& l : lines) {
    ClickOn(s, IDC_SGR_INSERT);
    ROWCOL row = 0, col = 0;
    grid->GetCurrentCell(row, col);
    TypeIntoCell(grid, row, kSuppColSupport, l.account);
    TypeIntoCell(grid, row, kSuppColAmount, l.amount);
    if (l.reserve != nullptr) TypeIntoCell(grid, row, kSuppColReserve, l.reserve);
    if (!l.passbook.empty()) {
      automation::OnDialog("PassBook Split", FillPassbook(l.passbook), IDABORT);
      ClickCell(grid, row, kSuppColPassbookButton);
    }
    TypeIntoCell(grid, row, kSuppColNotes, l.notes);
    ClickOn(s, IDC_SGR_SAVE);
  }
}

// Inserts a row and types the entry into it up to its notes; saving is the
// caller's.
inline ROWCOL GridType(HWND h, const Entry& e, const char* number) {
  CTransGrid* grid = GridOf(h);
  ClickOn(h, IDC_TRG_INSERT);
  const ROWCOL row = CurrentRowOf(grid);
  TypeIntoCell(grid, row, kColNumber, number);
  TypeIntoCell(grid, row, kColDate, "03/15/08");
  TypeIntoCell(grid, row, kColDescription, e.name);
  if (e.amount[0]) TypeIntoCell(grid, row, DepositSide(e.type) ? kColDeposit : kColWithdrawal, e.amount);
  if (std::string(e.support) == "Split") {
    automation::OnDialog("Support Account", [&e](HWND s) {
      GridTypeSupportLines(s, e.lines);
      ClickOn(s, IDCANCEL);
    }, IDABORT);
    TypeIntoCell(grid, row, kColSupport, "Split");
  } else {
    TypeIntoCell(grid, row, kColSupport, e.support);
    if (e.reserve != nullptr) TypeIntoCell(grid, row, kColReserve, e.reserve);
    if (!e.passbook.empty()) {
      automation::OnDialog("PassBook Split", FillPassbook(e.passbook), IDABORT);
      ClickCell(grid, row, kColPassbookButton);
    }
  }
  TypeIntoCell(grid, row, kColNotes, e.notes);
  return row;
}

// Runs the form on `account`; the script drives it and the form is closed
// after it.
inline int RunFormOn(int account, std::function<void(HWND)> script) {
  return RunTransactionFormOn(account, [script](HWND h) {
    script(h);
    ClickOn(h, IDCANCEL);
  });
}

// Runs the register grid on `account`; the script drives it and the
// register is closed after it.
inline int RunGridOn(int account, std::function<void(HWND)> script) {
  automation::OnDialog("Account Register", [script](HWND h) {
    script(h);
    ClickOn(h, IDCANCEL);
  }, IDABORT);
  CTransGDlg dlg;
  dlg.m_account = fixture::FiscalYear::Account(account);
  return static_cast<int>(dlg.DoModal());
}

// The number the form shows for a new transaction when it opens on
// `account`.
inline std::string FormProposes(int account) {
  std::string shown;
  RunFormOn(account, [&](HWND h) { shown = FieldText(h, IDC_TRN_NUMBER); });
  return shown;
}

// The number the grid shows in a row inserted as it opens on `account`.
inline std::string GridProposes(int account) {
  std::string shown;
  RunGridOn(account, [&](HWND h) {
    ClickOn(h, IDC_TRG_INSERT);
    CTransGrid* grid = GridOf(h);
    shown = grid->GetCellText(CurrentRowOf(grid), kColNumber);
  });
  return shown;
}

// The number the form's N (the next check) gives on `account`.
inline std::string FormNextCheckOnN(int account) {
  std::string shown;
  RunFormOn(account, [&](HWND h) {
    SetField(h, IDC_TRN_NUMBER, "N");
    shown = FieldText(h, IDC_TRN_NUMBER);
    automation::ExpectMessageBox("", "Do you wish to save your changes", ANSWER_NO);
  });
  return shown;
}

}  // namespace typing
