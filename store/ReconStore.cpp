#include "store/ReconStore.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/FileUtil.h"
#include "store/DataFiles.h"
#include "store/KeyTable.h"
#include "store/OtherYearFiles.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/StoreUtil.h"
#include "store/TransQueries.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "store/YearOperationFolder.h"

int ReconCount(const ReconList& list) {
  int n = 0;
  for (const ReconItem& item : list) {
    if (item.row < 0) break;
    ++n;
  }
  return n;
}

namespace {

// A write refused and told already in words of its own says nothing more.
void ShowFailure(ErrorTextIndex index, const char* item) { ShowStoreError(index, item, MSG_FAILURE); }

// What a record holds that makes it the one a line was read from: its
// figures, with the number and date of the transaction it is or belongs to.
template <class Record>
ReconIdentity IdentityOf(const Record& r, LONG line, const char* number, const char* date) {
  ReconIdentity identity;
  identity.id = r.id;
  identity.line = line;
  identity.account = r.account;
  identity.amount = r.amount;
  identity.factor = r.factor;
  std::memcpy(identity.number, number, sizeof identity.number);
  std::memcpy(identity.date, date, sizeof identity.date);
  return identity;
}

ReconIdentity IdentityOf(const TransactionRecord& t) { return IdentityOf(t, -1, t.number, t.date); }

ReconIdentity IdentityOf(const SupportLineRecord& l, const TransKey& owner) {
  return IdentityOf(l, l.line, owner.number, owner.date);
}

// The figures every line of the list carries, from its transaction or
// support-line record.
template <class Record>
ReconItem ItemOf(const Record& r, int row, int thisYear, int isTransaction) {
  ReconItem item;
  item.amount = r.amount;
  item.factor = r.factor;
  item.row = row;
  item.thisYear = thisYear;
  item.clearedAtLoad = item.cleared = r.cleared;
  item.isTransaction = isTransaction;
  return item;
}

// Collects the loaded tables' items of `account` into `list`; false after
// a read failure's message.
bool CollectItems(int account, int thisYear, ReconList* list) {
  for (int pos = 0; pos < TransTable.rowCount; ++pos) {
    const int row = TransTable.byDateAcctNumber[static_cast<size_t>(pos)];
    const TransKey& key = TransTable.keys[static_cast<size_t>(row)];
    if (key.status == kStatusDeleted) continue;
    if (key.account == account) {
      TransactionRecord t;
      if (ReadRecord(TransFile, t, row) != 1) {
        ShowFailure(ERR_READ, "transaction");
        return false;
      }
      ReconItem item = ItemOf(t, row, thisYear, 1);
      item.loaded = IdentityOf(t);
      std::memcpy(item.number, t.number, sizeof item.number - 1);
      FormatDate(t.date, 18, 7, item.date);
      std::snprintf(item.description, sizeof item.description, "%.*s", static_cast<int>(sizeof item.description - 1),
                    t.payee);
      list->push_back(item);
      continue;
    }
    for (int s = 0; s < SupportTable.rowCount; ++s) {
      const SupportKey& line = SupportTable.keys[static_cast<size_t>(s)];
      if (line.status == kStatusDeleted || line.id != key.id || line.account != account) continue;
      SupportLineRecord l;
      if (ReadRecord(SupportFile, l, s) != 1) {
        ShowFailure(ERR_READ, "support account");
        return false;
      }
      ReconItem item = ItemOf(l, s, thisYear, 0);
      item.loaded = IdentityOf(l, key);
      FormatDate(key.date, 18, 7, item.date);
      char payee[sizeof key.payee + 1] = {};
      std::memcpy(payee, key.payee, sizeof key.payee);
      std::snprintf(item.description, sizeof item.description, "[%.27s]", payee);
      list->push_back(item);
    }
  }
  return true;
}

}  // namespace

int LoadReconItems(int account, const char* folder, const FiscalYearNode* year, int thisYear, ReconList* list,
                   std::optional<HeldYearFolder>* keep) {
  if (!list) return 0;
  list->clear();
  bool ok = true;
  if (thisYear) {
    ok = CollectItems(account, 1, list);
  } else {
    if (keep) keep->reset();
    OtherYearFiles other(folder, year, keep);
    ok = other.Loaded() && CollectItems(account, 0, list);
    // The loaded year comes back on every path; a failed reload fails the
    // whole load.
    if (!other.Restore()) ok = false;
  }
  if (!ok) {
    // Nothing read is held.
    if (keep) keep->reset();
    list->clear();
    return 0;
  }
  ReconItem end;
  end.row = -1;
  list->push_back(end);
  return 1;
}

namespace {

// How the record in a line's row stands at the save.
enum class RowNow { kSame, kChanged, kUnread };

// Whether the row of `item` still holds the record the line was read from:
// not deleted, with the same key and figures, a support line under the same
// transaction. A row past the table's end (a year restored with fewer
// records) does not. Another program that changed the year without
// honouring its lock (another machine over a network folder) may have put
// its own record there. `liveRows` holds the row of each live
// transaction, by id.
RowNow RecordInRow(const ReconItem& item, const std::unordered_map<LONG, int>& liveRows) {
  if (item.isTransaction) {
    if (item.row >= TransTable.rowCount) return RowNow::kChanged;
    TransactionRecord t;
    if (ReadRecord(TransFile, t, item.row) != 1) return RowNow::kUnread;
    return t.status != kStatusDeleted && IdentityOf(t) == item.loaded ? RowNow::kSame : RowNow::kChanged;
  }
  if (item.row >= SupportTable.rowCount) return RowNow::kChanged;
  SupportLineRecord l;
  if (ReadRecord(SupportFile, l, item.row) != 1) return RowNow::kUnread;
  const auto owner = liveRows.find(l.id);
  if (l.status == kStatusDeleted || owner == liveRows.end()) return RowNow::kChanged;
  return IdentityOf(l, TransTable.keys[static_cast<size_t>(owner->second)]) == item.loaded ? RowNow::kSame
                                                                                            : RowNow::kChanged;
}


// The words that refuse the marks of `year` whose lines changed after the
// load.
std::string ChangedYearText(const FiscalYearNode* year) {
  const std::string named = year ? "fiscal year " + std::string(year->year) : "the fiscal year";
  return "The cleared marks of " + named +
         " were not saved: its lines changed after the balancing read them (another copy of the program changed "
         "the year meanwhile). Nothing was written; close the balancing and open it again to balance the year as "
         "it is now";
}

// Rewrites the cleared mark of the record behind `item`; on failure names
// the kind of record and whether reading or writing it failed.
template <class Record>
bool SetCleared(BooksChange& change, FILE* file, const ReconItem& item, const char* what, const char*& failure,
                ErrorTextIndex& index) {
  Record r;
  if (ReadRecord(file, r, item.row) != 1) {
    failure = what;
    index = ERR_READ;
    return false;
  }
  r.cleared = item.cleared;
  if (!WriteRecord(change, file, r, item.row)) {
    failure = what;
    index = ERR_WRITE;
    return false;
  }
  return true;
}

}  // namespace

int SaveClearedFlags(const char* folder, const FiscalYearNode* year, int thisYear, const ReconList& list,
                     std::optional<HeldYearFolder>* held) {
  const char* failure = nullptr;
  ErrorTextIndex failureIndex = ERR_READ;
  bool changed = false;
  // Every line is known again in its row before any mark is written: marks
  // written by row into a year that changed would land in other records.
  auto unchanged = [&]() {
    const std::unordered_map<LONG, int> liveRows = LiveTransactionRowsById();
    for (const ReconItem& item : list) {
      if (item.row < 0) break;
      const RowNow now = RecordInRow(item, liveRows);
      if (now == RowNow::kUnread) failure = item.isTransaction ? "transaction" : "support account";
      if (now == RowNow::kChanged) changed = true;
      if (now != RowNow::kSame) return false;
    }
    return true;
  };
  // One change of the books, journaled as a posting is: a stop or a failed
  // call part-way leaves every mark written or none.
  auto write = [&]() {
    if (!unchanged()) return false;
    StoreUndo change;
    for (const ReconItem& item : list) {
      if (item.row < 0) break;
      if (item.cleared == item.clearedAtLoad) continue;
      const bool ok = item.isTransaction
                          ? SetCleared<TransactionRecord>(change, TransFile, item, "transaction", failure, failureIndex)
                          : SetCleared<SupportLineRecord>(change, SupportFile, item, "support account", failure,
                                                          failureIndex);
      if (!ok) return false;
    }
    // A commit that failed is told as the operation ends.
    return change.Keep(1) != 0;
  };
  bool ok = true;
  if (thisYear) {
    ok = write();
  } else {
    OtherYearFiles other(folder, year, held);
    ok = other.Loaded() && write();
    if (!other.Restore()) ok = false;
  }
  if (failure) ShowFailure(failureIndex, failure);
  if (changed) DispMessage(ChangedYearText(year).c_str(), MSG_ERROR);
  return ok && !failure && !changed ? 1 : 0;
}
