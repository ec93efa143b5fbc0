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

// The converted year's splits and the records they hang on, read back
// from the files the run wrote, looked up as the store finds them.
struct WrittenSplits {
  std::vector<TransactionRecord> trans;
  std::vector<SupportLineRecord> lines;
  std::vector<SplitRecord> splits;
  std::vector<SubAccountRecord> shares;
  std::vector<AccountRecord> accounts;
  // The first live transaction of each id and line of each key; the line
  // numbers each id's records take, and the keys splits and shares take.
  std::map<LONG, int> transOf, lineOf;
  std::map<LONG, std::set<LONG>> numbersOf;
  std::set<LONG> keysTaken;

  void Index() {
    for (int r = static_cast<int>(trans.size()) - 1; r >= 0; --r)
      if (trans[static_cast<std::size_t>(r)].status == kStatusLive) transOf[trans[static_cast<std::size_t>(r)].id] = r;
    for (int r = static_cast<int>(lines.size()) - 1; r >= 0; --r) {
      const SupportLineRecord& l = lines[static_cast<std::size_t>(r)];
      numbersOf[l.id].insert(l.line);
      if (l.status == kStatusLive) lineOf[LineKey(l.id, l.line)] = r;
    }
    for (const SplitRecord& s : splits) keysTaken.insert(s.lineKey);
    for (const SubAccountRecord& s : shares) keysTaken.insert(s.lineKey);
  }
  static int RowOf(const std::map<LONG, int>& rows, LONG key) {
    const auto at = rows.find(key);
    return at == rows.end() ? -1 : at->second;
  }
  // The shares of the split of line `key`, in file order.
  std::vector<SubAccountRecord> SharesOf(LONG key) const {
    std::vector<SubAccountRecord> of;
    for (const SubAccountRecord& s : shares)
      if (s.lineKey == key) of.push_back(s);
    return of;
  }
  // The first line number transaction `id` leaves free for a new line;
  // kLinesPerTransaction when none is.
  LONG FreeLine(LONG id) const {
    const auto numbers = numbersOf.find(id);
    LONG line = 0;
    while (line < kLinesPerTransaction &&
           ((numbers != numbersOf.end() && numbers->second.count(line)) || keysTaken.count(LineKey(id, line))))
      ++line;
    return line;
  }
  int LiveAccountRow(LONG number) const {
    for (int a = 0; a < static_cast<int>(accounts.size()); ++a)
      if (accounts[static_cast<std::size_t>(a)].status == kStatusLive &&
          accounts[static_cast<std::size_t>(a)].number == number)
        return a;
    return -1;
  }
};

// The records carrying a year's splits rewrites, file by file.
struct CarriedWrites {
  std::vector<Rewrite> trans, lines, splits, accounts;
};

// A split's figures: as the old books counted them, and what this
// version's rule reads of them.
struct SplitFigures {
  long long amount = 0;          // its line's
  long long members = 0;         // the members' part
  long long membersReserve = 0;  // what the members' shares put into the line's reserve
  long long storedShare = 0;     // the unit's share its record holds
  bool reserve = false;          // its line has a reserve
  long long reserveAmount = 0;   // what the line put into it
  // The unit's share by the rule: what the line leaves the members.
  long long UnitShare() const { return SplitUnitShare(amount, members); }
};

SplitFigures FiguresOf(const TransactionRecord& t, const SupportLineRecord& line, const SplitRecord& split,
                       const std::vector<SubAccountRecord>& shares) {
  SplitFigures f;
  f.amount = line.amount;
  f.members = SplitMembersPart(t.account, t.factor, line.account, shares.data(), shares.size());
  f.storedShare = split.unitShare;
  f.reserve = line.reserveAccount != 0;
  f.reserveAmount = line.reserveAmount;
  if (f.reserve) {
    // Read as the integrity check reads them: the shares in file order, a
    // slot each.
    std::vector<SubAccountRecord> slots(kMemberSlots);
    std::copy_n(shares.begin(), std::min<std::size_t>(shares.size(), kMemberSlots), slots.begin());
    SplitRecord bare = split;
    bare.unitShare = 0;
    f.membersReserve = SumPassbookSplit(line.reserveAccount, &bare, slots.data());
  }
  return f;
}

enum class Carry {
  kAsItIs,      // nothing the old books counted moves under the rule
  kShareSet,    // only the stored share is not the rule's: it becomes it
  kLineParted,  // the line reserved other than the split would: parted
};

// How a split is carried so that no figure the old books counted moves.
// Under the rule, the split's share is what its line leaves the members,
// and the line's reserve is that share and what the members' shares put
// there: the share alone may be set where the line's reserve already is
// so (the integrity check would set it, moving nothing), but a line that
// reserved otherwise would have the check move the reserve, whatever the
// stored share, and is parted.
Carry HowCarried(const SplitFigures& f) {
  if (f.reserve && f.reserveAmount != f.UnitShare() + f.membersReserve) return Carry::kLineParted;
  return f.storedShare == f.UnitShare() ? Carry::kAsItIs : Carry::kShareSet;
}

// The words of the status page under a carried split's line.
struct CarriedWords {
  std::string unit;       // "Troop"
  std::string unitShare;  // "Troop's Share"
};

// Sets the share of split `k` to the rule's.
std::vector<std::string> SetShare(WrittenSplits& w, int k, const SplitFigures& f, const CarriedWords& words,
                                  CarriedWrites* writes) {
  SplitRecord& split = w.splits[static_cast<std::size_t>(k)];
  split.unitShare = static_cast<LONG>(f.UnitShare());
  writes->splits.push_back(RewriteOf(k, split));
  return {"\t\t" + words.unitShare + " of " + Cents(f.storedShare) + " set to " + Cents(f.UnitShare()) + ",",
          "\t\twhat its " + Cents(f.amount) + " leaves the members' " + Cents(f.members)};
}

// Parts the line (row `l`) of split `k`, of the transaction at row `t`:
// what it reserved becomes a line of its own with the split, and the rest a
// line of the unit's own on the same account, so that the account, the
// reserve and every member are where the old books had them and every
// figure of the split adds up. A line that cannot be parted so (a dues or
// reserve line, no free line number, figures past the amounts' range) is
// kept as it was, said.
std::vector<std::string> PartLine(WrittenSplits& w, int k, int l, int t, const SplitFigures& f,
                                  const CarriedWords& words, CarriedWrites* writes) {
  SupportLineRecord line = w.lines[static_cast<std::size_t>(l)];
  const long long share = f.reserveAmount - f.membersReserve, shared = share + f.members, rest = f.amount - shared;
  const char cls = GetAcctClass(line.account);
  const LONG ownLine = w.FreeLine(line.id);
  const int accountRow = w.LiveAccountRow(line.account);
  if ((cls != 'I' && cls != 'E') || line.account == kDuesAccount || ownLine >= kLinesPerTransaction || accountRow < 0 ||
      !FitsLong(shared) || !FitsLong(share) || !FitsLong(rest))
    return {"\t\tkept as it was: its " + words.unitShare + " of " + Cents(f.storedShare),
            "\t\tand its reserve of " + Cents(f.reserveAmount) + " disagree with",
            "\t\tits " + Cents(f.amount) + ": the data integrity check asks"};
  TransactionRecord& transaction = w.trans[static_cast<std::size_t>(t)];
  if (!transaction.multiLine) {
    // The lines' notes show once there are two: each keeps the
    // transaction's.
    transaction.multiLine = 1;
    SetText(line.remarks, transaction.remarks);
    writes->trans.push_back(RewriteOf(t, transaction));
  }
  SupportLineRecord own = line;
  own.line = ownLine;
  own.amount = static_cast<LONG>(rest);
  own.reserveAccount = own.reserveAmount = own.reserveFactor = 0;
  own.split = 0;
  own.itemSold = kItemNotNamedYet;
  line.amount = static_cast<LONG>(shared);
  SplitRecord& split = w.splits[static_cast<std::size_t>(k)];
  split.unitShare = static_cast<LONG>(share);
  w.numbersOf[line.id].insert(ownLine);
  w.keysTaken.insert(LineKey(line.id, ownLine));
  w.lines[static_cast<std::size_t>(l)] = line;
  writes->lines.push_back(RewriteOf(l, line));
  writes->lines.push_back(RewriteOf(-1, own));
  writes->splits.push_back(RewriteOf(k, split));
  // The account counts one posting more.
  AccountRecord& account = w.accounts[static_cast<std::size_t>(accountRow)];
  ++account.usageCount;
  writes->accounts.push_back(RewriteOf(accountRow, account));
  return {"\t\t" + Cents(f.amount) + ", of it " + Cents(f.reserveAmount) + " into reserve " +
              std::to_string(line.reserveAccount) + ", is now",
          "\t\ta line of " + Cents(shared) + ", reserved and split,",
          "\t\tand one of " + Cents(rest) + ", the " + words.unit + "'s own"};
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
  WrittenSplits w;
  const auto read = [this, y](int fileType, auto* records) { return ReadWrittenRecords(y, fileType, records); };
  if (!read(kFileSplit, &w.splits)) return Finish();
  if (w.splits.empty()) return Finish();
  if (!read(kFileTrans, &w.trans) || !read(kFileSuppt, &w.lines) || !read(kFileSubac, &w.shares) ||
      !read(kFileAcct, &w.accounts))
    return Finish();
  w.Index();

  const CarriedWords words{GetUnitWord(), GetUnitWord() + "'s Share"};
  CarriedWrites writes;
  std::vector<std::string> notes;
  std::set<LONG> seen;
  for (int k = 0; k < static_cast<int>(w.splits.size()); ++k) {
    const LONG key = w.splits[static_cast<std::size_t>(k)].lineKey;
    // The first split of a key is its line's, as the store reads it.
    if (key == -1 || !seen.insert(key).second) continue;
    const int l = WrittenSplits::RowOf(w.lineOf, key);
    const int t = l < 0 ? -1 : WrittenSplits::RowOf(w.transOf, w.lines[static_cast<std::size_t>(l)].id);
    if (t < 0) continue;
    const SupportLineRecord& line = w.lines[static_cast<std::size_t>(l)];
    const SplitFigures f = FiguresOf(w.trans[static_cast<std::size_t>(t)], line, w.splits[static_cast<std::size_t>(k)],
                                     w.SharesOf(key));
    const Carry how = HowCarried(f);
    if (how == Carry::kAsItIs) continue;
    ++yearSplitsCarried_;
    notes.push_back("\t\t" + TransactionShown(w.trans[static_cast<std::size_t>(t)]) + ", account " +
                    std::to_string(line.account) + ":");
    const std::vector<std::string> said =
        how == Carry::kShareSet ? SetShare(w, k, f, words, &writes) : PartLine(w, k, l, t, f, words, &writes);
    notes.insert(notes.end(), said.begin(), said.end());
  }
  if (yearSplitsCarried_ == 0) return Finish();
  AddStatusNote(years_[static_cast<std::size_t>(y)] + " splits:\t" + std::to_string(yearSplitsCarried_) +
                " whose figures disagreed:");
  for (const std::string& note : notes) AddStatusNote(note);

  const struct {
    int fileType, size;
    const std::vector<Rewrite>& rewrites;
    std::size_t count;
  } files[] = {{kFileTrans, kTransactionRecordSize, writes.trans, w.trans.size()},
               {kFileSuppt, kSupportLineRecordSize, writes.lines, w.lines.size()},
               {kFileSplit, kSplitRecordSize, writes.splits, w.splits.size()},
               {kFileAcct, kAccountRecordSize, writes.accounts, w.accounts.size()}};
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
      held.push_back(std::to_string(what.participations) +
                     (what.participations == 1 ? " schedule participation" : " schedule participations"));
    std::string line = "\t\t" + name + ":";
    for (std::size_t i = 0; i < held.size(); ++i) line += (i == 0 ? " " : ", ") + held[i];
    AddStatusNote(line);
  }
  AddStatusNote("\t\tKept as the deleted member's: a member");
  AddStatusNote("\t\tadded later takes another row.");
  return Finish();
}
