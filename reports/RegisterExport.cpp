#include "reports/RegisterExport.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "common/Dates.h"
#include "common/DelimitedValue.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "platform/base/OwnFile.h"
#include "common/TempFolder.h"
#include "common/Question.h"
#include "reports/RptFormat.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/DayCounted.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/TableQueries.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"

const char* const RegisterExportFieldNames[kRegisterExportFields] = {
    "AcctID",  "Name",    "Num",   "Date",    "Description", "Withdrawal", "Deposit", "Balance",
    "Cleared", "Split",   "Remarks", "SupptID", "SupptName", "ResID",     "ResName"};

namespace {

constexpr const char* kProgressCaption = "Register Export";

std::string Cut(const char* text, std::size_t width) {
  std::string s = text ? text : "";
  if (s.size() > width) s.resize(width);
  return s;
}

// The name of a live account, empty when there is none.
std::string AccountName(int number) {
  const AcctKey* k = number == 0 ? nullptr : AccountKeyOf(number);
  return k ? Cut(k->name, 25) : "";
}

std::string Printf3d(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", n);
  return text;
}

// A field as it goes into the file, after the delimiter that ends it unless
// it is the last. A register line is one line of the file: a line break
// inside a value becomes a blank; the delimiter and the qualifier follow
// the rule of every export.
void PutField(std::FILE* f, const std::string& value, bool qualified, char delimiter, const char* qualifier,
              bool last) {
  std::string text = value;
  for (char& ch : text)
    if (ch == '\r' || ch == '\n') ch = ' ';
  text = DelimitedValue(text, qualified, delimiter, qualifier);
  if (!last) text += delimiter;
  std::fwrite(text.data(), 1, text.size(), f);
}

// Reserve fields of a line that names a reserve account, unless the line's
// own account is a reserve account.
void SetReserveFields(const SupportLineRecord& line, RegisterExportRow& row) {
  if (line.reserveAccount != 0 && GetAcctClass(line.account) != 'R') {
    row.reserveId = Printf3d(line.reserveAccount);
    row.reserveName = AccountName(line.reserveAccount);
  }
}

class RegisterWriter {
 public:
  RegisterWriter(std::FILE* file, char delimiter, const char* qualifier, std::string& error)
      : file_(file), delimiter_(delimiter), qualifier_(qualifier), error_(error) {}

  // Adds the posting to the running balance and writes the line.
  bool Write(int account, const std::string& name, RegisterExportRow& row, long long amount, int factor,
             bool posting) {
    if (posting) {
      if (factor == -1) {
        balance_ -= amount;
        row.withdrawal = FormatRegisterAmount(amount);
      } else {
        balance_ += amount;
        row.deposit = FormatRegisterAmount(amount);
      }
    }
    row.balance = FormatRegisterAmount(balance_);
    WriteRegisterExportRow(file_, account, name, row, delimiter_, qualifier_, error_);
    if (!error_.empty()) return false;
    ++lines_;
    return true;
  }
  long long balance_ = 0;
  int lines_ = 0;

 private:
  std::FILE* file_;
  char delimiter_;
  const char* qualifier_;
  std::string& error_;
};

std::string FormatError(ErrorTextIndex index, const char* item) {
  char text[320];
  FormatErrorText(text, index, item);
  return text;
}

}  // namespace

std::string FormatRegisterAmount(long long cents) {
  // Width 8 gives the ten-character field; a larger amount widens it.
  const unsigned long long magnitude = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : cents;
  int width = 8;
  for (unsigned long long limit = 10000000ULL; magnitude >= limit && width < 22; limit *= 10) ++width;
  return FormatRptAmount(cents, width);
}

void WriteRegisterExportRow(std::FILE* file, int account, const std::string& accountName,
                            const RegisterExportRow& row, char delimiter, const char* qualifier,
                            std::string& error) {
  const char* q = qualifier ? qualifier : "";
  PutField(file, std::to_string(account), false, delimiter, q, false);
  PutField(file, accountName, true, delimiter, q, false);
  PutField(file, row.number, true, delimiter, q, false);
  PutField(file, row.date, false, delimiter, q, false);
  PutField(file, row.description, true, delimiter, q, false);
  PutField(file, row.withdrawal, false, delimiter, q, false);
  PutField(file, row.deposit, false, delimiter, q, false);
  PutField(file, row.balance, false, delimiter, q, false);
  PutField(file, row.cleared, true, delimiter, q, false);
  PutField(file, row.split, true, delimiter, q, false);
  PutField(file, row.remarks, true, delimiter, q, false);
  PutField(file, row.supportId, false, delimiter, q, false);
  PutField(file, row.supportName, true, delimiter, q, false);
  PutField(file, row.reserveId, false, delimiter, q, false);
  PutField(file, row.reserveName, true, delimiter, q, true);
  std::fputs("\r\n", file);
  if (std::ferror(file)) error = FormatError(ERR_WRITE, "register export");
}

namespace {

// The progress of an export: accounts times transactions, after what the
// caller has already counted.
struct ExportProgress {
  int position = 0;
  int total = 0;
  bool open = false;
  void Step() {
    ReportProgress(kProgressCaption, ++position, total);
    if (position == total) open = false;
  }
};

// A transaction's own line on its account: the support account is named
// unless the transaction is split over several lines.
RegisterExportRow PrimaryRow(const TransactionDetail& d, const char* date) {
  const TransactionRecord& t = d.transaction;
  const bool multi = t.multiLine != 0;
  RegisterExportRow row;
  row.number = Cut(t.number, 8);
  row.date = date;
  row.description = Cut(t.payee, 25);
  row.cleared = t.cleared ? "X" : " ";
  row.split = (multi || d.lines[0].split != 0) ? "X" : " ";
  row.remarks = Cut(t.remarks, 40);
  if (multi) {
    row.supportId = "<s>";
  } else {
    row.supportId = Printf3d(d.lines[0].account);
    row.supportName = AccountName(d.lines[0].account);
    SetReserveFields(d.lines[0], row);
  }
  return row;
}

// A support line of another transaction that posts to the account.
RegisterExportRow SupportRow(const TransactionDetail& d, const SupportLineRecord& line, const char* date) {
  const TransactionRecord& t = d.transaction;
  RegisterExportRow row;
  row.number = "<sup>";
  row.date = date;
  row.description = Cut(t.payee, 25);
  row.cleared = t.cleared ? "X" : " ";
  row.split = t.multiLine != 0 ? "" : (line.split != 0 ? "X" : " ");
  row.remarks = Cut(line.remarks, 47);
  // The other side of the posting, as the primary line names its support
  // account: money came from (or went to) the transaction's own account.
  row.supportId = std::to_string(t.account);
  row.supportName = AccountName(t.account);
  SetReserveFields(line, row);
  return row;
}

// The lines of one loaded transaction on account `number`; false when one
// could not be written.
bool WriteTransactionLines(RegisterWriter& writer, int number, const std::string& name, const TransactionDetail& d) {
  const TransactionRecord& t = d.transaction;
  char date[32];
  FormatDate(t.date, DF_YYYYMMDD, DF_MM_DD_YY, date);
  if (t.account == number) {
    RegisterExportRow row = PrimaryRow(d, date);
    return writer.Write(number, name, row, t.amount, t.factor, true);
  }
  for (int l = 0; l < kLinesPerTransaction; ++l) {
    const SupportLineRecord& line = d.lines[l];
    if (line.id < 0 || line.status == kStatusDeleted || line.account != number) continue;
    RegisterExportRow row = SupportRow(d, line, date);
    if (!writer.Write(number, name, row, line.amount, line.factor, true)) return false;
  }
  return true;
}

// The equipment account's hand-entered items and the depreciation of the
// range, each when not 0.
void WriteEquipmentLines(const RegisterExportFile& file, int number, const std::string& name, RegisterWriter& writer,
                         std::string& error) {
  int manual = 0, change = 0;
  if (!GetEquipValueAt(file.startDate, file.endDate, &manual) ||
      !GetEquipValueChange(file.startDate, file.endDate, &change)) {
    error = FormatError(ERR_READ, "register balance");
    return;
  }
  if (manual != 0) {
    RegisterExportRow row;
    row.description = "Manually Entered Items";
    if (!writer.Write(number, name, row, manual, 1, true)) return;
  }
  if (change != 0) {
    RegisterExportRow row;
    row.description = "Depreciation";
    writer.Write(number, name, row, change, -1, true);
  }
}

// One account's lines: the opening balance, its transactions in the order
// of `index`, and the equipment lines. An account that is not there is
// passed over; a failure sets `error`.
void ExportAccount(const RegisterExportFile& file, int number, const char* dayBefore, const std::vector<int>& index,
                   TransactionDetail& d, RegisterWriter& writer, ExportProgress& progress, std::string& error) {
  const int acctRow = AccountRowOf(number);
  if (acctRow < 0) return;
  AccountRecord acct;
  if (ReadRecord(AcctFile, acct, acctRow) != 1) {
    error = FormatError(ERR_READ, "account");
    return;
  }
  const std::string name = Cut(acct.name, 25);
  // The opening balance: the year's opening plus what was posted before
  // the range. A sum that fails has shown why; the balances would be
  // wrong, so the export ends.
  int monthTotal = 0, before = 0;
  if (!SumAcctActivity(number, GetAcctClass(number), 0, dayBefore, &monthTotal, &before)) {
    error = FormatError(ERR_READ, "register balance");
    return;
  }
  // For 399 the sum holds the equipment's value change from the year's
  // first day on, as the other reports' balances do.
  writer.balance_ = static_cast<long long>(acct.openingBalance) + before;
  if (acct.usageCount > 0 || file.idleAccounts) {
    RegisterExportRow row;
    row.description = "Opening Balance";
    if (!writer.Write(number, name, row, 0, 0, false)) return;
  }
  const std::unordered_set<LONG> supporting = TransactionsWithLinesOn(number);
  for (std::size_t i = 0; i < index.size() && error.empty(); ++i) {
    const int r = index[i];
    const TransKey& k = *KeyAt<TransKey>(r);
    if (k.status == kStatusLive && DateInRange(file.startDate, file.endDate, DayCounted(k.date), DF_YYYYMMDD) &&
        (k.account == number || supporting.count(k.id) != 0)) {
      char message[320] = "";
      if (!LoadTransaction(r, &d.transaction, d.lines, d.splits, d.shares, message)) {
        error = message[0] ? message : FormatError(ERR_READ, "transaction");
        return;
      }
      if (!WriteTransactionLines(writer, number, name, d)) return;
    }
    progress.Step();
  }
  if (number == kEquipmentAccount && error.empty()) WriteEquipmentLines(file, number, name, writer, error);
}

}  // namespace

int ExportRegister(const RegisterExportFile& file) {
  char dayBefore[9];
  AddToDate(file.startDate, 0, 0, -1, dayBefore);
  std::string error;
  int count = 0;
  const char* q = file.qualifier ? file.qualifier : "";

  // Only a regular file of the user's own, never through a link put under
  // the name (its folder as the treasurer chose it); a scratch file is
  // made new.
  std::string why;
  std::FILE* f = file.madeNew ? MakeNewStream(file.path, &why) : OpenPickedStream(file.path, "wb", &why);
  if (f == nullptr) error = FormatError(ERR_OPEN, "register export file") + " (" + file.path + ": " + why + ")";
  if (file.made) *file.made = f != nullptr;

  ExportProgress progress;
  progress.total = file.progressOffset + static_cast<int>(file.accounts.size()) * RowCount(StoreTable::kTransactions);
  if (f != nullptr) {
    ReportProgress(kProgressCaption, 0, progress.total);
    progress.open = progress.total > 0;
  }
  if (f != nullptr && file.namesRow) {
    for (int i = 0; i < kRegisterExportFields; ++i)
      PutField(f, RegisterExportFieldNames[i], true, file.delimiter, q, i == kRegisterExportFields - 1);
    std::fputs("\r\n", f);
    ++count;
    if (std::ferror(f)) error = FormatError(ERR_WRITE, "register export headers");
  }

  const std::vector<int> index = TransRowsInOrder(file.order == 'T'   ? TransOrder::kByAccountNumberDate
                                                  : file.order == 'D' ? TransOrder::kByDateAccountNumber
                                                                      : TransOrder::kByAccountPayeeDate);
  auto detail = std::make_unique<TransactionDetail>();
  RegisterWriter writer(f, file.delimiter, q, error);
  for (std::size_t a = 0; f != nullptr && error.empty() && a < file.accounts.size(); ++a)
    ExportAccount(file, file.accounts[a], dayBefore, index, *detail, writer, progress, error);
  count += writer.lines_;

  // Skipped accounts and an early end leave the progress short of its
  // total: close it here.
  if (progress.open) ReportProgress(kProgressCaption, progress.total, progress.total);
  // The last lines are written at the close.
  if (f != nullptr && std::fclose(f) != 0 && error.empty()) error = FormatError(ERR_WRITE, "register export file");
  if (!error.empty()) {
    // What was written before the failure is not the register: no file is
    // left to be taken for the whole export.
    if (f != nullptr) (void)OwnedFolder::OpenPicked(FolderHolding(file.path)).RemovePlain(NameIn(file.path));
    DispMessage(error.c_str(), MSG_ERROR);
    return 0;
  }
  return count;
}
