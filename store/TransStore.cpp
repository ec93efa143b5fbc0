#include "store/TransStore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/FileUtil.h"
#include "common/ShownAsTyped.h"
#include "store/AcctClass.h"
#include "store/CheckbookRun.h"
#include "store/EquipmentAccount.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/RepostedPurchases.h"
#include "store/ReserveQuestion.h"
#include "store/StoreUndo.h"
#include "store/StoreUtil.h"

namespace {

bool IsPurchase(int account, int factor) { return account == kEquipmentAccount && factor == 1; }

// Whether the live transaction `id` or one of its live lines posts on 399.
bool PostsOnEquipment(int id) {
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
    if (k.id == id && k.status != kStatusDeleted && k.account == kEquipmentAccount) return true;
  }
  for (int r = 0; r < SupportTable.rowCount; ++r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    if (k.id == id && k.status != kStatusDeleted && k.account == kEquipmentAccount) return true;
  }
  return false;
}

bool LinesPostOnEquipment(const SupportLineRecord* lines) {
  for (int i = 0; i < kLinesPerTransaction; ++i)
    if (lines[i].account == kEquipmentAccount) return true;
  return false;
}

bool PostsReserve(const SupportLineRecord& l) { return l.reserveAccount != 0 && l.reserveAccount != l.account; }

// The remarks that describe a line's equipment item: its own in a
// multi-line transaction, else the transaction's.
const char* LineDescription(const TransactionRecord& t, const SupportLineRecord& l) {
  return t.multiLine ? l.remarks : t.remarks;
}

// Takes a deleted posting off its account. A purchase on 399 takes its
// item along, and the item's value is what 399 held for it; when the item
// is already gone (deleted, or made hand-entered by the integrity check)
// 399 holds nothing of the posting and stays as it is.
bool TakeOffPosting(BooksChange& change, int account, int factor, int amount, LONG key, const char* word) {
  long long value = Posted(factor, amount);
  if (IsPurchase(account, factor)) {
    int itemValue = 0;
    int got = DeleteEquipOfPosting(key, &itemValue);
    if (got == 0) return false;
    if (got == -1) return true;
    value = itemValue;
  }
  return UpdateAcctBalance(change, account, -1, value, word) == 1;
}

}  // namespace

void KeepOwnReserve(SupportLineRecord* line) {
  if (line->account == 0 || GetAcctClass(line->account) != 'R' || line->reserveAccount != 0) return;
  line->reserveAccount = line->account;
  line->reserveFactor = line->factor;
  line->reserveAmount = line->amount;
}

int FindLiveLineRow(int id, int lineNumber) {
  for (int r = 0; r < SupportTable.rowCount; ++r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    if (k.id == id && k.line == lineNumber && k.status == 0) return r;
  }
  return -1;
}

int FindTransaction(int id, int* rowOut) {
  for (int pos = 0; pos < TransTable.rowCount; ++pos) {
    int row = TransTable.byAcctNumberDate[static_cast<size_t>(pos)];
    const TransKey& k = TransTable.keys[static_cast<size_t>(row)];
    if (k.status != kStatusDeleted && k.id == id) {
      if (rowOut) *rowOut = row;
      return 1;
    }
  }
  return 0;
}

int FindTransactionRow(int id, int* rowOut) {
  for (int r = 0; r < TransTable.rowCount; ++r)
    if (TransTable.keys[static_cast<size_t>(r)].id == id) {
      if (rowOut) *rowOut = r;
      return 1;
    }
  if (rowOut) *rowOut = -1;
  return 0;
}

int ReadTransactionById(int id, TransactionRecord* record) {
  if (record == nullptr) return 0;
  for (int r = 0; r < TransTable.rowCount; ++r) {
    if (TransTable.keys[static_cast<size_t>(r)].id != id) continue;
    TransactionRecord t;
    if (ReadRecord(TransFile, t, r) != 1) {
      ShowStoreError(ERR_READ, "transaction", MSG_FAILURE);
      continue;
    }
    if (t.status == 0) {
      *record = t;
      return 1;
    }
  }
  return 0;
}

int ReadSupportLine(int lineKey, SupportLineRecord* record) {
  for (int r = 0; r < SupportTable.rowCount; ++r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    if (LineKey(k.id, k.line) != lineKey) continue;
    SupportLineRecord l;
    if (ReadRecord(SupportFile, l, r) != 1) {
      ShowStoreError(ERR_READ, "support account", MSG_FAILURE);
      continue;
    }
    if (l.status == 0) {
      if (record) *record = l;
      return 1;
    }
  }
  return 0;
}

bool IsDigitNumber(const char* number) {
  if (number == nullptr || *number == 0) return false;
  for (; *number; ++number)
    if (*number < '0' || *number > '9') return false;
  return true;
}

void TakeTypedNumber(const char* typed, char* number, size_t size) {
  if (size == 0) return;
  std::string_view text = typed ? typed : "";
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(number, text.data(), n);
  number[n] = 0;
}

bool SameTransactionNumber(const char* a, const char* b) {
  if (!IsDigitNumber(a) || !IsDigitNumber(b)) return std::strcmp(a, b) == 0;
  // A check written with leading zeros is the same check: the zeros go
  // (all but a last one, so that "00" is 0).
  const auto significant = [](const char* s) {
    while (s[0] == '0' && s[1]) ++s;
    return s;
  };
  return std::strcmp(significant(a), significant(b)) == 0;
}

int IsTransactionNumberUsed(int account, const char* number) {
  if (!IsDigitNumber(number)) return 0;
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusDeleted && k.account == account && SameTransactionNumber(k.number, number)) return 1;
  }
  return 0;
}

int FindNextTransactionNumber(int account, char* number, size_t size) {
  if (number == nullptr || size == 0) return 0;
  long start = std::atol(number);
  if (start < 0) start = 0;
  for (int n = static_cast<int>(std::min(start, 99999999L)) + 1; n <= 99999999; ++n) {
    char text[24];
    std::snprintf(text, sizeof text, "%d", n);
    if (!IsTransactionNumberUsed(account, text)) {
      // A number that does not fit the caller's room is none.
      if (std::strlen(text) + 1 > size) return 0;
      std::memcpy(number, text, std::strlen(text) + 1);
      return 1;
    }
  }
  return 0;
}

void ResetSupportLine(int line, SupportLineRecord* record) {
  *record = SupportLineRecord{};
  record->id = -1;
  record->line = line;
}

void ResetTransactionDetail(SupportLineRecord* lines, SplitRecord* splits, ShareArray* shares) {
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    ResetSupportLine(i, &lines[i]);
    if (splits && shares) ResetSplitBuffers(&splits[i], shares[i]);
  }
}

int LoadTransaction(int row, TransactionRecord* transaction, SupportLineRecord* lines, SplitRecord* splits,
                    ShareArray* shares, char* messageOut, size_t size) {
  char text[256] = "";
  if (ReadRecord(TransFile, *transaction, row) != 1) FormatErrorText(text, ERR_READ, "transaction");
  if (!text[0] && lines) {
    ResetTransactionDetail(lines, splits, shares);
    // The line-key index holds the transaction's lines side by side: each
    // line's key is looked up instead of walking every support line.
    for (int line = 0; line < kLinesPerTransaction && !text[0]; ++line)
      for (int r : SupportRowsOfLineKey(LineKey(transaction->id, line))) {
        const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
        if (k.id != transaction->id || k.status != 0 || k.line != line) continue;
        if (ReadRecord(SupportFile, lines[line], r) != 1) {
          FormatErrorText(text, ERR_READ, "support account");
          break;
        }
      }
  }
  for (int i = 0; lines && splits && i < kLinesPerTransaction && !text[0]; ++i) {
    if (lines[i].account == 0 || !lines[i].split) continue;
    LONG key = LineKey(transaction->id, i);
    int sr;
    if (!FindSplitRow(key, &sr)) FormatErrorText(text, ERR_UNMATCHED, "split");
    else if (ReadRecord(SplitFile, splits[i], sr) != 1) FormatErrorText(text, ERR_READ, "split");
  }
  // A split may have no member share at all (the unit keeps the whole
  // line); that is no error.
  for (int i = 0; lines && shares && i < kLinesPerTransaction && !text[0]; ++i) {
    if (lines[i].account == 0 || !lines[i].split) continue;
    LONG key = LineKey(transaction->id, i);
    for (int r = 0; r < SubAcctTable.rowCount && !text[0]; ++r) {
      if (SubAcctTable.keys[static_cast<size_t>(r)] != key) continue;
      SubAccountRecord s;
      if (ReadRecord(SubAcctFile, s, r) != 1) FormatErrorText(text, ERR_READ, "sub-account");
      else if (s.memberRow >= 0 && s.memberRow < kMemberSlots) shares[i][s.memberRow] = s;
    }
  }
  if (messageOut) std::snprintf(messageOut, size, "%s", text);
  return text[0] ? 0 : 1;
}

int AddSupportLine(const TransactionRecord* transaction, SupportLineRecord* line, SplitRecord* split,
                   SubAccountRecord* shares) {
  StoreUndo undo;
  EquipmentSettle equipment(line->account == kEquipmentAccount);
  SupportKeyTable& t = SupportTable;
  line->id = transaction->id;
  KeepOwnReserve(line);
  line->itemSold = SoundItemSold(line->itemSold, line->account, line->factor, transaction->id, transaction->date);
  int row = FirstFreeRow(t);
  if (RefuseWhenFull(t, row, "support account")) return 0;
  if (!WriteRecord(undo, SupportFile, *line, row)) {
    ShowStoreError(ERR_WRITE, "support account", MSG_FAILURE);
    return 0;
  }
  PutLiveKeyRow(t, row, KeyOf(*line));
  if (!UpdateAcctBalance(undo, line->account, 1, Posted(line->factor, line->amount), "support account")) return 0;
  LONG key = LineKey(line->id, line->line);
  if (line->split) {
    split->lineKey = key;
    if (!AddSplit(line->account, split, shares)) return 0;
  }
  if (IsPurchase(line->account, line->factor)) {
    EquipmentRecord item = EquipItemFromPosting(LineDescription(*transaction, *line), transaction->date,
                                                line->amount, key);
    if (!AddEquipItem(&item, 1, nullptr)) return 0;
  }
  if (PostsReserve(*line) &&
      !UpdateAcctBalance(undo, line->reserveAccount, 1, Posted(line->reserveFactor, line->reserveAmount),
                         "reserve account"))
    return 0;
  return equipment.Told(undo.Keep(equipment.Settle(undo)));
}

namespace {

// The transaction's save as a new one, asked about already (or, posting
// anew a transaction whose save was asked about, not to be asked again).
int PostTransaction(TransactionRecord* transaction, SupportLineRecord* lines, SplitRecord* splits,
                    ShareArray* shares) {
  StoreUndo undo;
  EquipmentSettle equipment(transaction->account == kEquipmentAccount || LinesPostOnEquipment(lines));
  equipment.Saving(transaction->id);
  TransKeyTable& t = TransTable;
  int row = FirstFreeRow(t);
  if (RefuseWhenFull(t, row, "transaction")) return 0;
  transaction->itemSold =
      SoundItemSold(transaction->itemSold, transaction->account, transaction->factor, transaction->id,
                    transaction->date);
  // The year's first check of its account decides whether its checkbook
  // runs on from the year before.
  if (!DecideCheckbookRun(undo, *transaction)) return 0;
  // The transaction goes to the disk before any of its lines is posted.
  if (!WriteRecord(undo, TransFile, *transaction, row)) {
    ShowStoreError(ERR_WRITE, "transaction", MSG_FAILURE);
    return 0;
  }
  PutLiveKeyRow(t, row, KeyOf(*transaction));
  if (transaction->id >= NextTransId) NextTransId = transaction->id + 1;
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    if (lines[i].account == 0) continue;
    lines[i].line = i;
    if (!AddSupportLine(transaction, &lines[i], &splits[i], shares[i])) {
      DispMessage("Transaction addition aborted", MSG_INFORMATION);
      return 0;
    }
  }
  KeepTransactionIndexesUp();
  if (!UpdateAcctBalance(undo, transaction->account, 1, Posted(transaction->factor, transaction->amount),
                         "transaction"))
    return 0;
  if (IsPurchase(transaction->account, transaction->factor)) {
    EquipmentRecord item = EquipItemFromPosting(transaction->remarks, transaction->date, transaction->amount,
                                                LineKey(transaction->id, 0));
    if (!AddEquipItem(&item, 1, nullptr)) return 0;
  }
  return equipment.Told(undo.Keep(equipment.Settle(undo)));
}

}  // namespace

int AddTransaction(TransactionRecord* transaction, SupportLineRecord* lines, SplitRecord* splits,
                   ShareArray* shares, const ReserveAnswers& answers) {
  // Asked before anything is written: No leaves the books as they were.
  if (!AskReservesOfSave({transaction, lines, splits, shares}, nullptr, answers)) return 0;
  return PostTransaction(transaction, lines, splits, shares);
}

int DeleteSupportLine(int id, int lineNumber) {
  int row = FindLiveLineRow(id, lineNumber);
  if (row < 0) return 0;
  StoreUndo undo;
  SupportLineRecord line;
  if (ReadRecord(SupportFile, line, row) != 1) {
    ShowStoreError(ERR_READ, "support to delete", MSG_FAILURE);
    return 0;
  }
  EquipmentSettle equipment(line.account == kEquipmentAccount);
  line.status = kStatusDeleted;
  if (!WriteRecord(undo, SupportFile, line, row)) {
    ShowStoreError(ERR_WRITE, "deleted support", MSG_FAILURE);
    return 0;
  }
  MarkKeyRowDeleted(SupportTable, row);
  LONG key = LineKey(id, lineNumber);
  if (!TakeOffPosting(undo, line.account, line.factor, line.amount, key, "support acct")) return 0;
  for (int r = 0; r < SplitTable.rowCount; ++r)
    if (SplitTable.keys[static_cast<size_t>(r)] == key && !DeleteSplit(line.account, r)) return 0;
  if (PostsReserve(line) &&
      !UpdateAcctBalance(undo, line.reserveAccount, -1, Posted(line.reserveFactor, line.reserveAmount), "reserve acct"))
    return 0;
  return equipment.Told(undo.Keep(equipment.Settle(undo)));
}

std::string TransactionToDelete(const TransactionRecord& t) {
  const std::string number(t.number, strnlen(t.number, sizeof t.number));
  const std::string description(t.payee, strnlen(t.payee, sizeof t.payee));
  const std::string name = !number.empty() ? number : description;
  return "Transaction " + (name.empty() ? std::string() : ShownAsTyped(name) + ", ") + "dated " +
         FormatDateShort(t.date, DF_YYYYMMDD);
}

namespace {

// Takes transaction `id`, read from `row` as `t`, out of the books with
// everything it posted: for its deletion, and for a save that posts it
// anew under the same id.
int TakeOutTransaction(int id, int row, TransactionRecord t) {
  StoreUndo undo;
  EquipmentSettle equipment(PostsOnEquipment(id));
  t.status = kStatusDeleted;
  if (!WriteRecord(undo, TransFile, t, row)) {
    ShowStoreError(ERR_WRITE, "transaction", MSG_FAILURE);
    return 0;
  }
  MarkKeyRowDeleted(TransTable, row);
  if (!TakeOffPosting(undo, t.account, t.factor, t.amount, LineKey(id, 0), "primary acct")) return 0;
  for (int r = 0; r < SupportTable.rowCount; ++r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    if (k.id == id && k.status == 0 && !DeleteSupportLine(id, k.line)) return 0;
  }
  return equipment.Told(undo.Keep(equipment.Settle(undo)));
}

}  // namespace

int DeleteTransaction(int id, int confirm) {
  int row = -1;
  if (!FindTransaction(id, &row)) {
    ShowStoreError(ERR_NOT_FOUND, "transaction", MSG_ERROR);
    return 0;
  }
  TransactionRecord t;
  if (ReadRecord(TransFile, t, row) != 1) {
    ShowStoreError(ERR_READ, "transaction", MSG_FAILURE);
    return 0;
  }
  if (confirm && !ConfirmDelete(TransactionToDelete(t).c_str())) return 0;
  // Each member's reserve the deletion leaves below zero is asked about,
  // as a save of the transaction is, before anything is written.
  if (AskReservesTakenBelowZero(nullptr, id, ReserveChange::kDelete, nullptr) != ReservesAsked::kAllowed) return 0;
  StoreUndo undo;
  // A year's checkbook decided by this check rests on it no longer.
  return undo.Keep(TakeBackCheckbookRun(undo, t, nullptr) && TakeOutTransaction(id, row, t));
}

int ModifySupportLine(const TransactionRecord* transaction, SupportLineRecord* line,
                      const SupportLineRecord* oldLine, SplitRecord* split, const SplitRecord* oldSplit,
                      SubAccountRecord* shares, const SubAccountRecord* oldShares) {
  int row = FindLiveLineRow(line->id, line->line);
  if (row < 0) return 0;
  StoreUndo undo;
  EquipmentSettle equipment(line->account == kEquipmentAccount || oldLine->account == kEquipmentAccount);
  KeepOwnReserve(line);
  // A line that moves to another account, or that starts or stops being a
  // purchase on 399, changes what it brings along: it is taken off and
  // posted anew.
  if (line->account != oldLine->account ||
      IsPurchase(line->account, line->factor) != IsPurchase(oldLine->account, oldLine->factor)) {
    if (!DeleteSupportLine(oldLine->id, oldLine->line) || !AddSupportLine(transaction, line, split, shares)) return 0;
    return equipment.Told(undo.Keep(equipment.Settle(undo)));
  }
  line->itemSold = SoundItemSold(line->itemSold, line->account, line->factor, transaction->id, transaction->date);
  if (!WriteRecord(undo, SupportFile, *line, row)) {
    ShowStoreError(ERR_WRITE, "support account", MSG_FAILURE);
    return 0;
  }
  // The line keeps its id and number: the support indexes keep their order.
  PutKeyRow(SupportTable, row, KeyOf(*line));
  LONG key = LineKey(line->id, line->line);
  if (IsPurchase(line->account, line->factor)) {
    EquipmentRecord item = EquipItemFromPosting(LineDescription(*transaction, *line), transaction->date,
                                                line->amount, key);
    if (!UpdateEquipFromTrans(&item)) return 0;
  } else {
    long long diff = Posted(line->factor, line->amount) - Posted(oldLine->factor, oldLine->amount);
    if (diff != 0 && !UpdateAcctBalance(undo, line->account, 0, diff, "support account")) return 0;
  }
  int splitRow = -1;
  if (oldLine->split && !FindSplitRow(LineKey(oldLine->id, oldLine->line), &splitRow)) {
    ShowStoreError(ERR_FIND, "split", MSG_ERROR);
    return 0;
  }
  if (line->split) split->lineKey = key;
  if (line->split && !oldLine->split) {
    if (!AddSplit(line->account, split, shares)) return 0;
  } else if (line->split && oldLine->split) {
    if (!ModifySplit(splitRow, line->account, oldLine->account, split, oldSplit, shares, oldShares)) return 0;
  } else if (oldLine->split) {
    if (!DeleteSplit(oldLine->account, splitRow)) return 0;
  }
  // The reserve posting moves whenever what it posts changed.
  if (line->reserveAccount != oldLine->reserveAccount ||
      Posted(line->reserveFactor, line->reserveAmount) != Posted(oldLine->reserveFactor, oldLine->reserveAmount)) {
    if (PostsReserve(*oldLine) &&
        !UpdateAcctBalance(undo, oldLine->reserveAccount, -1, Posted(oldLine->reserveFactor, oldLine->reserveAmount),
                           "reserve"))
      return 0;
    if (PostsReserve(*line) &&
        !UpdateAcctBalance(undo, line->reserveAccount, 1, Posted(line->reserveFactor, line->reserveAmount), "reserve"))
      return 0;
  }
  return equipment.Told(undo.Keep(equipment.Settle(undo)));
}

int ModifyTransaction(int row, TransactionRecord* transaction, SupportLineRecord* lines, SplitRecord* splits,
                      ShareArray* shares, const ReserveAnswers& answers) {
  ShowWaitCursor(1);
  auto old = std::make_unique<TransactionDetail>();
  char message[256];
  if (!LoadTransaction(row, &old->transaction, old->lines, old->splits, old->shares, message)) {
    ShowWaitCursor(0);
    DispMessage(message, MSG_FAILURE);
    return 0;
  }
  // Only the live record of this very transaction is changed: a deleted one
  // stays deleted, and another transaction's record is never written over.
  if (old->transaction.status == kStatusDeleted || old->transaction.id != transaction->id) {
    ShowWaitCursor(0);
    ShowStoreError(ERR_NOT_FOUND, "transaction", MSG_ERROR);
    return 0;
  }
  // Asked before anything is written: No leaves the books as they were.
  ShowWaitCursor(0);
  const TransactionArrays stored = ArraysOf(*old);
  if (!AskReservesOfSave({transaction, lines, splits, shares}, &stored, answers)) return 0;
  ShowWaitCursor(1);
  StoreUndo undo;
  const TransactionRecord& was = old->transaction;
  EquipmentSettle equipment(transaction->account == kEquipmentAccount || PostsOnEquipment(was.id) ||
                            LinesPostOnEquipment(lines));
  equipment.Saving(transaction->id);
  // The check a year's checkbook was decided by, renumbered or moved, takes
  // the decision back: it is made again from the account's other checks,
  // or below from this one, as a first check does.
  const bool reposted = transaction->factor != was.factor || transaction->account != was.account;
  int ok = TakeBackCheckbookRun(undo, was, transaction);
  if (!ok) {
    // Told; nothing of the transaction written.
  } else if (reposted) {
    // Posted anew under the same id; the items its purchases bought stay
    // theirs, with their sales.
    std::vector<PurchasedItem> kept;
    ok = ItemsBoughtBy(was.id, &kept) && TakeOutTransaction(was.id, row, was) &&
         PostTransaction(transaction, lines, splits, shares) && TakeBackItems(undo, kept);
  } else {
    // A number given to a transaction that had none may make it the year's
    // first check of its account.
    ok = DecideCheckbookRun(undo, *transaction);
    for (int i = 0; i < kLinesPerTransaction && ok; ++i)
      if (lines[i].account == 0 && old->lines[i].account != 0) ok = DeleteSupportLine(was.id, old->lines[i].line);
    for (int i = 0; i < kLinesPerTransaction && ok; ++i) {
      SupportLineRecord& line = lines[i];
      if (line.account == 0) continue;
      line.id = transaction->id;
      line.line = i;
      const SupportLineRecord& before = old->lines[i];
      if (before.account == 0)
        ok = AddSupportLine(transaction, &line, &splits[i], shares[i]);
      else
        ok = ModifySupportLine(transaction, &line, &before, &splits[i], &old->splits[i], shares[i], old->shares[i]);
    }
    if (ok) {
      transaction->itemSold =
          SoundItemSold(transaction->itemSold, transaction->account, transaction->factor, transaction->id,
                    transaction->date);
      if (!WriteRecord(undo, TransFile, *transaction, row)) {
        ShowStoreError(ERR_WRITE, "transaction", MSG_FAILURE);
        ok = 0;
      }
    }
    if (ok) {
      PutKeyRow(TransTable, row, KeyOf(*transaction));
      KeepTransactionIndexesUp();
      if (IsPurchase(transaction->account, transaction->factor)) {
        EquipmentRecord item = EquipItemFromPosting(transaction->remarks, transaction->date, transaction->amount,
                                                    LineKey(transaction->id, 0));
        ok = UpdateEquipFromTrans(&item);
      } else {
        long long diff = Posted(transaction->factor, transaction->amount) - Posted(was.factor, was.amount);
        if (diff != 0) ok = UpdateAcctBalance(undo, transaction->account, 0, diff, "transaction");
      }
    }
  }
  if (ok) ok = equipment.Settle(undo);
  ShowWaitCursor(0);
  return equipment.Told(undo.Keep(ok));
}
