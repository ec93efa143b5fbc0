// What the conversion carries of the previous version's books that this
// version reads by other rules: a passbook split whose stored unit's share
// is not what its line leaves the members, and a deleted member whose
// records the year still holds. Each is carried as the old books counted
// it, and named on the status page above the year's line.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"
#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "common/ShownAsTyped.h"
#include "store/AcctClass.h"
#include "store/MemberStore.h"
#include "store/Records.h"
#include "store/SplitStore.h"
#include "wizard/Conversion.h"
#include "wizard/NewFile.h"
#include "wizard/Routines.h"

namespace {

// The records of a file the run has written, read back whole from the
// folder it holds.
template <class Rec>
bool ReadWritten(const OwnedFolder& folder, const std::string& name, std::vector<Rec>* out, std::string* why) {
  constexpr int kSize = RecordSize<Rec>::value;
  std::string bytes;
  if (!ReadRegularFile(folder, name, 32767LL * kSize, &bytes, why)) return false;
  out->assign(bytes.size() / kSize, Rec{});
  for (std::size_t i = 0; i < out->size(); ++i)
    Unpack(reinterpret_cast<const BYTE*>(bytes.data()) + i * kSize, (*out)[i]);
  return true;
}

// "transaction "1001" (Popcorn sale), 02/10/08": a transaction as the
// register shows it.
std::string TransactionShown(const TransactionRecord& t) {
  const std::string number(t.number, strnlen(t.number, sizeof t.number));
  const std::string payee(t.payee, strnlen(t.payee, sizeof t.payee));
  const std::string named = number.empty() ? ShownAsTyped(payee)
                                           : "transaction " + ShownAsTyped(number) +
                                                 (payee.empty() ? "" : " (" + payee + ")");
  return named + ", " + FormatDateShort(t.date, DF_YYYYMMDD);
}

std::string Cents(long long cents) { return FormatCents(static_cast<long>(cents)); }

// One record of a file to be written in place (`row`), or after its last
// record (`row` -1).
struct Rewrite {
  int row = -1;
  std::vector<BYTE> bytes;
};
template <class Rec>
Rewrite RewriteOf(int row, const Rec& rec) {
  Rewrite r{row, std::vector<BYTE>(static_cast<std::size_t>(RecordSize<Rec>::value))};
  Pack(rec, r.bytes.data());
  return r;
}

// Writes each rewrite into the file `name` of `folder` the run wrote,
// `count` records of `size` bytes long: in place, or after its last record.
Outcome RewriteWritten(const OwnedFolder& folder, const std::string& path, int size,
                       const std::vector<Rewrite>& rewrites, std::size_t count) {
  if (rewrites.empty()) return Outcome();
  NewFile out;
  if (!out.Open(folder, NameIn(path), "rb+")) return out.OpenFailure(wiz::kErrOpen);
  bool written = true;
  std::size_t end = count;
  for (const Rewrite& r : rewrites) {
    const std::size_t row = r.row >= 0 ? static_cast<std::size_t>(r.row) : end++;
    written = written && out.Seek(static_cast<long>(row * static_cast<std::size_t>(size))) &&
              out.Write(r.bytes.data(), r.bytes.size());
  }
  const bool closed = out.Close();
  if (written && closed) return Outcome();
  return Outcome::Failed(wiz::FormatErrorTextStr(wiz::kErrWrite, path), out.Error());
}

}  // namespace

template <class Rec>
bool CConversion::ReadWrittenRecords(int y, int fileType, std::vector<Rec>* records) {
  const std::string path = NewFilePath(y, fileType);
  OwnedFolder alone;
  std::string why;
  if (ReadWritten(FolderOfNew(path, &alone), NameIn(path), records, &why)) return true;
  Fail(wiz::FormatErrorTextStr(wiz::kErrRead, path) + (why.empty() ? "" : ": " + why));
  return false;
}

int CConversion::CarrySplitsAsCounted(int y) {
  last_ = Outcome();
  yearSplitsCarried_ = 0;
  std::vector<TransactionRecord> trans;
  std::vector<SupportLineRecord> lines;
  std::vector<SplitRecord> splits;
  std::vector<SubAccountRecord> shares;
  std::vector<AccountRecord> accounts;
  const auto read = [this, y](int fileType, auto* records) { return ReadWrittenRecords(y, fileType, records); };
  if (!read(kFileSplit, &splits)) return Finish();
  if (splits.empty()) return Finish();
  if (!read(kFileTrans, &trans) || !read(kFileSuppt, &lines) || !read(kFileSubac, &shares) ||
      !read(kFileAcct, &accounts))
    return Finish();

  // The first live transaction of each id and line of each key, as the
  // store finds them; the line numbers each id's records take, and the
  // keys splits and shares take.
  std::map<LONG, int> transOf, lineOf;
  std::map<LONG, std::set<LONG>> numbersOf;
  std::set<LONG> keysTaken;
  for (int r = static_cast<int>(trans.size()) - 1; r >= 0; --r)
    if (trans[static_cast<std::size_t>(r)].status == kStatusLive) transOf[trans[static_cast<std::size_t>(r)].id] = r;
  for (int r = static_cast<int>(lines.size()) - 1; r >= 0; --r) {
    const SupportLineRecord& l = lines[static_cast<std::size_t>(r)];
    numbersOf[l.id].insert(l.line);
    if (l.status == kStatusLive) lineOf[LineKey(l.id, l.line)] = r;
  }
  for (const SplitRecord& s : splits) keysTaken.insert(s.lineKey);
  for (const SubAccountRecord& s : shares) keysTaken.insert(s.lineKey);

  std::vector<Rewrite> transWrites, lineWrites, splitWrites, accountWrites;
  std::set<LONG> seen;
  const std::string unitShare = GetUnitWord() + "'s Share";
  std::vector<std::string> notes;
  for (int k = 0; k < static_cast<int>(splits.size()); ++k) {
    SplitRecord split = splits[static_cast<std::size_t>(k)];
    // The first split of a key is its line's, as the store reads it.
    if (split.lineKey == -1 || !seen.insert(split.lineKey).second) continue;
    const auto l = lineOf.find(split.lineKey);
    if (l == lineOf.end()) continue;
    SupportLineRecord line = lines[static_cast<std::size_t>(l->second)];
    const auto t = transOf.find(line.id);
    if (t == transOf.end()) continue;
    TransactionRecord transaction = trans[static_cast<std::size_t>(t->second)];
    std::vector<SubAccountRecord> ofSplit;
    ShareArray slots{};
    for (const SubAccountRecord& s : shares) {
      if (s.lineKey != split.lineKey) continue;
      ofSplit.push_back(s);
      if (s.memberRow >= 0 && s.memberRow < kMemberSlots) slots[s.memberRow] = s;
    }
    const long long members = SplitMembersPart(transaction.account, transaction.factor, line.account, ofSplit.data(),
                                             ofSplit.size());
    const long long unit = SplitUnitShare(line.amount, members);
    if (unit == split.unitShare) continue;
    ++yearSplitsCarried_;
    notes.push_back("\t\t" + TransactionShown(transaction) + ", account " + std::to_string(line.account) + ":");
    // What the line puts into its reserve, as the old books counted it, and
    // what the split would put there with the share it leaves the unit.
    SplitRecord bare = split;
    bare.unitShare = 0;
    const long long reserved = line.reserveAccount != 0 ? SumPassbookSplit(line.reserveAccount, &bare, slots) : 0;
    const auto fits = [](long long v) { return v >= -2147483647LL && v <= 2147483647LL; };
    if (line.reserveAccount == 0 || line.reserveAmount == unit + reserved) {
      // Nothing the books count changes: the share is what every figure
      // of the split reads already.
      notes.push_back("\t\t" + unitShare + " of " + Cents(split.unitShare) + " set to " + Cents(unit) + ",");
      notes.push_back("\t\twhat its " + Cents(line.amount) + " leaves the members' " + Cents(members));
      split.unitShare = static_cast<LONG>(unit);
      splitWrites.push_back(RewriteOf(k, split));
      continue;
    }
    // The line put less (or more) into its reserve than its amount: what it
    // reserved becomes a line of its own with the split, and the rest a
    // line of the unit's own, so that the account, the reserve and every
    // member are where the old books had them and every figure of the
    // split adds up.
    const long long shared = line.reserveAmount - reserved + members;
    const long long rest = line.amount - shared;
    LONG free = 0;
    const std::set<LONG>& taken = numbersOf[line.id];
    while (free < kLinesPerTransaction && (taken.count(free) || keysTaken.count(LineKey(line.id, free)))) ++free;
    const char cls = GetAcctClass(line.account);
    int accountRow = -1;
    for (int a = 0; a < static_cast<int>(accounts.size()) && accountRow < 0; ++a)
      if (accounts[static_cast<std::size_t>(a)].status == kStatusLive &&
          accounts[static_cast<std::size_t>(a)].number == line.account)
        accountRow = a;
    if ((cls != 'I' && cls != 'E') || line.account == kDuesAccount || free >= kLinesPerTransaction ||
        accountRow < 0 || !fits(shared) || !fits(line.reserveAmount - reserved)) {
      notes.push_back("\t\tkept as it was: its " + unitShare + " of " + Cents(split.unitShare));
      notes.push_back("\t\tand its reserve of " + Cents(line.reserveAmount) + " disagree with");
      notes.push_back("\t\tits " + Cents(line.amount) + ": the data integrity check asks");
      continue;
    }
    notes.push_back("\t\t" + Cents(line.amount) + ", of it " + Cents(line.reserveAmount) + " into reserve " +
                    std::to_string(line.reserveAccount) + ", is now");
    notes.push_back("\t\ta line of " + Cents(shared) + ", reserved and split,");
    notes.push_back("\t\tand one of " + Cents(rest) + ", the " + GetUnitWord() + "'s own");
    if (!transaction.multiLine) {
      // The lines' notes show once there are two: each keeps the
      // transaction's.
      transaction.multiLine = 1;
      SetText(line.remarks, transaction.remarks);
      transWrites.push_back(RewriteOf(t->second, transaction));
    }
    SupportLineRecord own = line;
    own.line = free;
    own.amount = static_cast<LONG>(rest);
    own.reserveAccount = own.reserveAmount = own.reserveFactor = 0;
    own.split = 0;
    own.itemSold = kItemNotNamedYet;
    line.amount = static_cast<LONG>(shared);
    split.unitShare = static_cast<LONG>(line.reserveAmount - reserved);
    numbersOf[line.id].insert(free);
    keysTaken.insert(LineKey(line.id, free));
    lineWrites.push_back(RewriteOf(l->second, line));
    lineWrites.push_back(RewriteOf(-1, own));
    splitWrites.push_back(RewriteOf(k, split));
    // The account counts one posting more.
    AccountRecord& account = accounts[static_cast<std::size_t>(accountRow)];
    ++account.usageCount;
    accountWrites.push_back(RewriteOf(accountRow, account));
  }
  if (yearSplitsCarried_ == 0) return Finish();
  AddStatusNote(years_[static_cast<std::size_t>(y)] + " splits:\t" + std::to_string(yearSplitsCarried_) +
                (yearSplitsCarried_ == 1 ? " whose " : " whose ") + unitShare + " was not the rest:");
  for (const std::string& note : notes) AddStatusNote(note);
  const struct {
    int fileType, size;
    const std::vector<Rewrite>& rewrites;
    std::size_t count;
  } files[] = {{kFileTrans, kTransactionRecordSize, transWrites, trans.size()},
               {kFileSuppt, kSupportLineRecordSize, lineWrites, lines.size()},
               {kFileSplit, kSplitRecordSize, splitWrites, splits.size()},
               {kFileAcct, kAccountRecordSize, accountWrites, accounts.size()}};
  for (const auto& f : files) {
    const std::string path = NewFilePath(y, f.fileType);
    OwnedFolder alone;
    if (last_ = RewriteWritten(FolderOfNew(path, &alone), path, f.size, f.rewrites, f.count); !Ok()) break;
  }
  return Finish();
}

int CConversion::NameDeletedMembersRecords(int y) {
  last_ = Outcome();
  yearDeletedNamed_ = 0;
  std::vector<MemberRecord> members;
  std::vector<ReserveRecord> reserves;
  std::vector<SubAccountRecord> shares;
  std::vector<ParticipantRecord> participants;
  if (!ReadWrittenRecords(y, kFileScout, &members) || !ReadWrittenRecords(y, kFileResrv, &reserves) ||
      !ReadWrittenRecords(y, kFileSubac, &shares) || !ReadWrittenRecords(y, kFilePart, &participants))
    return Finish();
  struct Named {
    std::vector<std::string> reserves;
    int shares = 0, participations = 0;
  };
  std::map<LONG, Named> named;
  const auto deleted = [&members](LONG row) {
    return row >= 0 && static_cast<std::size_t>(row) < members.size() &&
           KeyOfRecord(members[static_cast<std::size_t>(row)]).status == kStatusDeleted;
  };
  for (const ReserveRecord& r : reserves)
    if (const LONG row = MemberRowNamedBy(r); deleted(row))
      named[row].reserves.push_back("reserve " + std::to_string(r.account) + " " + Cents(r.amount));
  for (const SubAccountRecord& s : shares)
    if (const LONG row = MemberRowNamedBy(s); deleted(row)) ++named[row].shares;
  for (const ParticipantRecord& p : participants)
    if (const LONG row = MemberRowNamedBy(p); deleted(row)) ++named[row].participations;
  if (named.empty()) return Finish();
  yearDeletedNamed_ = static_cast<int>(named.size());
  AddStatusNote(years_[static_cast<std::size_t>(y)] + " members:\t" + std::to_string(named.size()) +
                (named.size() == 1 ? " deleted, whose records stay:" : " deleted, whose records stay:"));
  for (const auto& [row, what] : named) {
    const MemberKey key = KeyOfRecord(members[static_cast<std::size_t>(row)]);
    const std::string name = key.type == 2 ? std::string(key.subunit)
                                           : std::string(key.lastName) + ", " + key.firstName;
    std::vector<std::string> held = what.reserves;
    if (what.shares > 0) held.push_back(std::to_string(what.shares) + (what.shares == 1 ? " share" : " shares"));
    if (what.participations > 0)
      held.push_back(std::to_string(what.participations) + (what.participations == 1 ? " dues entry" : " dues entries"));
    std::string line = "\t\t" + name + ":";
    for (std::size_t i = 0; i < held.size(); ++i) line += (i == 0 ? " " : ", ") + held[i];
    AddStatusNote(line);
  }
  AddStatusNote("\t\tKept as the deleted member's: a member");
  AddStatusNote("\t\tadded later takes another row.");
  return Finish();
}
