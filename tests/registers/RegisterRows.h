// A register grid row and the stored transaction it shows, in one text, so
// that tests can hold a row to the store field by field: number, date,
// month, description, withdrawal, deposit, cleared mark, support account
// (or "Split"), reserve account, passbook mark and notes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/Dates.h"
#include "registers/TransGrid.h"
#include "store/AcctClass.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"

namespace rows {

inline const char* MonthName(int month) {
  static const char* const kNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 0 && month < 12 ? kNames[month] : "?";
}

// The live transaction `id` as the store holds it, null when it is gone.
inline std::unique_ptr<TransactionDetail> Stored(LONG id) {
  const int row = LiveTransactionRow(id);
  if (row < 0) return nullptr;
  auto d = std::make_unique<TransactionDetail>();
  char error[256] = "";
  EXPECT_EQ(LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, error), 1) << error;
  return d;
}

// The row's cells as the grid shows them (the current cell as being typed).
inline std::string Shown(CTransGrid* grid, ROWCOL row) {
  std::string text;
  for (ROWCOL col : {kColNumber, kColDate, kColMonth, kColDescription, kColWithdrawal, kColDeposit, kColCleared,
                     kColSupport, kColReserve, kColPassbook, kColNotes}) {
    if (!text.empty()) text += "|";
    const std::string cell = std::string(grid->GetCellText(row, col));
    // An empty check box is an unchecked one.
    text += (col == kColCleared || col == kColPassbook) && cell.empty() ? "0" : cell;
  }
  return text;
}

// What a row of the register of the transaction's own account shows for
// it.
inline std::string AsRow(const TransactionDetail& d) {
  const TransactionRecord& t = d.transaction;
  const bool single = !t.multiLine;
  const SupportLineRecord& l = d.lines[0];
  char amount[24];
  std::snprintf(amount, sizeof amount, "%ld", static_cast<long>(t.amount));
  const std::string date = FormatDateShort(std::string(t.date, strnlen(t.date, sizeof t.date)).c_str(), DF_YYYYMMDD);
  std::string text = std::string(t.number) + "|" + date + "|" + MonthName(t.month) + "|" + t.payee + "|";
  text += std::string(t.factor == -1 ? amount : "") + "|" + (t.factor == -1 ? "" : amount) + "|";
  text += std::string(t.cleared ? "1" : "0") + "|";
  text += single ? std::to_string(l.account) : std::string("Split");
  text += "|";
  if (single && l.reserveAccount != 0 && GetAcctClass(l.account) != 'R') text += std::to_string(l.reserveAccount);
  text += std::string("|") + (single && l.split ? "1" : "0") + "|" + t.remarks;
  return text;
}

// Holds the grid's row showing transaction `id` to the store.
inline void ExpectRowIsStored(CTransGrid* grid, LONG id, const std::string& when) {
  ROWCOL row = 0;
  for (ROWCOL r = 2; r <= grid->GetRowCount() && row == 0; ++r) {
    const CString text = grid->GetCellValue(r, kColId);
    if (!text.IsEmpty() && std::atol(text) == id) row = r;
  }
  const auto stored = Stored(id);
  ASSERT_NE(stored, nullptr) << when << ": transaction " << id << " is stored";
  ASSERT_NE(row, 0u) << when << ": transaction " << id << " has a row";
  EXPECT_EQ(Shown(grid, row), AsRow(*stored)) << when << ": the row of transaction " << id;
}

}  // namespace rows
