// The transaction file of a year beside the loaded one, read for the checks
// of each account when a check number is proposed or typed, and its
// accounts file, read for whether each checkbook runs on into that year.
// The input is both files, as the year before's and as the year after's.
//
// Properties: every answer is a number of one to eight digits that a live
// record of the account carries; every decision is one a live account
// record keeps for that very year, and every check a decision waits on one
// it keeps without an answer, found only as a live check of the account;
// the proposal reads the files through the same rules, and only files of
// whole records, no more than the year's tables hold; the files are left
// as they were.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "common/ConfigFile.h"
#include "fuzz/FuzzTargets.h"
#include "store/KeyTable.h"
#include "store/CheckbookRun.h"
#include "store/PreviousYearChecks.h"
#include "store/RecIO.h"
#include "store/Records.h"
#include "store/YearFiles.h"

namespace fuzz {

namespace {

bool AnsweredByALiveRecord(const std::uint8_t* data, std::size_t size, LONG account, const std::string& number) {
  TransactionRecord r;
  for (std::size_t at = 0; at + kTransactionRecordSize <= size; at += kTransactionRecordSize) {
    Unpack(data + at, r);
    if (r.account == account && r.status != kStatusDeleted && number == r.number) return true;
  }
  return false;
}

bool KeptByALiveAccount(const std::uint8_t* data, std::size_t size, LONG account, int year, CheckbookRun run) {
  AccountRecord r;
  for (std::size_t at = 0; at + kAccountRecordSize <= size; at += kAccountRecordSize) {
    Unpack(data + at, r);
    if (r.number == account && r.status != kStatusDeleted && r.checkbookYear == year && r.checkbookRun >= 0 &&
        (r.checkbookRun & 3) == (run == CheckbookRun::kRunsOn ? 1 : 2))
      return true;
  }
  return false;
}

bool WaitedOnByALiveAccount(const std::uint8_t* data, std::size_t size, LONG account, LONG first) {
  AccountRecord r;
  for (std::size_t at = 0; at + kAccountRecordSize <= size; at += kAccountRecordSize) {
    Unpack(data + at, r);
    if (r.number == account && r.status != kStatusDeleted && r.checkbookYear == 2007 && r.checkbookRun > 0 &&
        (r.checkbookRun & 3) == 0 && (r.checkbookRun >> 2) - 1 == first)
      return true;
  }
  return false;
}

bool UsedByALiveCheck(const std::uint8_t* data, std::size_t size, LONG account, long value) {
  TransactionRecord r;
  for (std::size_t at = 0; at + kTransactionRecordSize <= size; at += kTransactionRecordSize) {
    Unpack(data + at, r);
    if (r.account == account && r.status != kStatusDeleted && r.number[0] &&
        std::strspn(r.number, "0123456789") == std::strlen(r.number) && std::atol(r.number) == value)
      return true;
  }
  return false;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void PreviousYearTransactions(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  ReachedReader();
  const std::map<LONG, AccountChecks> checks = ChecksInTransactionBytes(data, size);
  for (const auto& [account, found] : checks) {
    const std::string& number = found.last;
    FuzzCheck(!number.empty() && number.size() <= 8 && number.find_first_not_of("0123456789") == std::string::npos,
              "a check's number is of digits");
    FuzzCheck(AnsweredByALiveRecord(data, size, account, number), "a live record carries the answer");
    FuzzCheck(found.used.count(std::atol(number.c_str())) == 1, "the latest check's number is among the used");
    FuzzCheck(!found.used.empty() && found.lowest == *found.used.begin(), "the lowest is the least used");
    for (long value : found.used) FuzzCheck(UsedByALiveCheck(data, size, account, value), "a live check uses it");
  }
  const std::map<LONG, CheckbookRun> runs = CheckbookRunsInAccountBytes(data, size, 2007);
  for (const auto& [account, run] : runs)
    FuzzCheck(run != CheckbookRun::kNotDecided && KeptByALiveAccount(data, size, account, 2007, run),
              "a decision is one a live account record keeps for its year");
  const std::map<LONG, LONG> waits = CheckbookWaitsInAccountBytes(data, size, 2007);
  for (const auto& [account, first] : waits)
    FuzzCheck(first >= 0 && first <= kMaxTransId && WaitedOnByALiveAccount(data, size, account, first),
              "a decision waits on a check a live account record keeps without an answer");
  const std::map<LONG, long> firsts = FirstChecksWaitedOn(data, size, waits);
  for (const auto& [account, value] : firsts)
    FuzzCheck(waits.count(account) == 1 && UsedByALiveCheck(data, size, account, value),
              "the first check waited on is a live check of its account");

  // The same file as the year before's, asked through the proposal's look.
  const std::string folder = WorkFolder() + "/previous";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const std::string path = folder + "/" + YearFileName(*YearFileOfPath(TransPath), "07");
  WriteWhole(path, data, size);
  const std::string accounts = folder + "/" + YearFileName(kAccountsFile, "07");
  WriteWhole(accounts, data, size);
  FiscalYearNode previous{"2007", {}, nullptr};
  std::snprintf(previous.folder, sizeof previous.folder, "%s", folder.c_str());
  FiscalYearNode* const list = YearList;
  char current[sizeof CurrentFiscalYear];
  std::memcpy(current, CurrentFiscalYear, sizeof current);
  YearList = &previous;
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
  ForgetPreviousYearChecks();
  // A file of more records than the year's table holds is taken for
  // damaged, as one cut inside a record is; a year is read only with both
  // its files whole (without its accounts, whether a checkbook ran on into
  // it would be a guess).
  const bool wholeChecks = size % kTransactionRecordSize == 0 &&
                           size / kTransactionRecordSize <= static_cast<std::size_t>(TransCapacity) + 1;
  const bool wholeAccounts = size % kAccountRecordSize == 0 &&
                             size / kAccountRecordSize <= static_cast<std::size_t>(AcctCapacity) + 1;
  const bool whole = wholeChecks && wholeAccounts;
  FuzzCheck(ChecksOfYear(previous).read == whole, "only whole files are read");
  FuzzCheck(ChecksOfYear(previous).runs == (whole ? runs : std::map<LONG, CheckbookRun>{}),
            "the decisions are read from whole accounts files by the same rule");
  FuzzCheck(ChecksOfYear(previous).waiting == (whole ? firsts : std::map<LONG, long>{}),
            "the first checks waited on are read from whole files by the same rule");
  for (const auto& [account, found] : checks) {
    const AccountChecks* read = YearBesideChecks(YearBeside::kBefore, account);
    FuzzCheck((read != nullptr) == whole && (!whole || (read->last == found.last && read->used == found.used)),
              "the proposal reads whole files by the same rule");
  }
  FuzzCheck(YearBesideChecks(YearBeside::kBefore, -12345) == nullptr || checks.count(-12345),
            "an account without a check has none");
  // And as the year after's, for the year before it opened again.
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2006");
  ForgetPreviousYearChecks();
  for (const auto& [account, found] : checks) {
    const AccountChecks* read = YearBesideChecks(YearBeside::kAfter, account);
    FuzzCheck((read != nullptr) == whole && (!whole || (read->used == found.used && read->lowest == found.lowest)),
              "the year after reads by the same rule");
    FuzzCheck(YearBesideChecks(YearBeside::kBefore, account) == nullptr, "no year lies before");
  }
  ForgetPreviousYearChecks();
  YearList = list;
  std::memcpy(CurrentFiscalYear, current, sizeof current);
  FuzzCheck(Bytes(path) == std::string(reinterpret_cast<const char*>(data), size), "the file is left as it was");
  FuzzCheck(Bytes(accounts) == std::string(reinterpret_cast<const char*>(data), size),
            "the accounts file is left as it was");
}

}  // namespace fuzz
