#include "store/StoreUndo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/StopPoint.h"
#include "store/AcctClass.h"
#include "store/DiskFlush.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/LaterYearNotice.h"
#include "store/MemberStore.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/RecordFileCache.h"
#include "store/RecordWrites.h"
#include "store/YearChange.h"
#include "store/YearFiles.h"

namespace {

// The key tables, each bound to its record file. A key table has a type
// of its own, which the table of a year's files cannot hold: a new record
// file with a key table adds a line here, in Visit, Capacity and SortTable.
enum Table { kAcct, kBudget, kEquip, kFriend, kSchedule, kMember, kSplit, kSubAcct, kSupport, kTrans, kTables };

// The stream of each key table's file, in the order of Table.
constexpr FILE* const* kTableStreams[kTables] = {&AcctFile,   &BudgetFile,  &EquipFile,   &FriendFile,
                                                 &ScheduleFile, &MemberFile, &SplitFile, &SubAcctFile,
                                                 &SupportFile, &TransFile};

constexpr bool IsTableStream(FILE* const* stream) {
  for (FILE* const* s : kTableStreams)
    if (s == stream) return true;
  return false;
}

// Every key table's file is a year's file, and every file the open keeps
// open has a key table: an operation's undo puts its rows back.
constexpr bool KeyTablesAgreeWithTheYearsFiles() {
  for (FILE* const* stream : kTableStreams) {
    bool found = false;
    for (const YearFileKind& kind : kYearFiles) found = found || kind.handle == stream;
    if (!found) return false;
  }
  for (const YearFileKind& kind : kYearFiles)
    if (kind.closedWithYear && !IsTableStream(kind.handle)) return false;
  return true;
}
static_assert(KeyTablesAgreeWithTheYearsFiles());

// Calls `f(table, record, file)` with the key table `t`, a record of its
// kind and the handle of its file.
template <class F>
void Visit(int t, F&& f) {
  if (t < 0 || t >= kTables) return;
  FILE* file = *kTableStreams[t];
  switch (t) {
    case kAcct: f(AcctTable, AccountRecord{}, file); break;
    case kBudget: f(BudgetTable, BudgetRecord{}, file); break;
    case kEquip: f(EquipTable, EquipmentRecord{}, file); break;
    case kFriend: f(FriendTable, FriendRecord{}, file); break;
    case kSchedule: f(ScheduleTable, ScheduleRecord{}, file); break;
    case kMember: f(MemberTable, MemberRecord{}, file); break;
    case kSplit: f(SplitTable, SplitRecord{}, file); break;
    case kSubAcct: f(SubAcctTable, SubAccountRecord{}, file); break;
    case kSupport: f(SupportTable, SupportLineRecord{}, file); break;
    case kTrans: f(TransTable, TransactionRecord{}, file); break;
    default: break;
  }
}

int TableOfFile(FILE* file) {
  for (int t = 0; t < kTables; ++t)
    if (*kTableStreams[t] == file) return t;
  return -1;
}

int Capacity(int t) {
  switch (t) {
    case kAcct:
    case kBudget: return AcctCapacity;
    case kEquip: return EquipCapacity;
    case kFriend: return FriendCapacity;
    case kSchedule: return kScheduleCapacity;
    case kMember: return MemberCapacity;
    case kSplit: return SplitCapacity;
    case kSubAcct: return SubAcctCapacity;
    case kSupport: return SupportCapacity;
    case kTrans: return TransCapacity;
    default: return 0;
  }
}

int InitialFree(int t) {
  if (t == kSplit) return InitialSplitFree();
  if (t == kSubAcct) return InitialSubAcctFree();
  return Capacity(t);
}

template <class Rec>
auto KeyFromRecord(const Rec& r) {
  return KeyOf(r);
}
MemberKey KeyFromRecord(const MemberRecord& r) { return KeyOfRecord(r); }
LONG KeyFromRecord(const SplitRecord& r) { return r.lineKey; }
LONG KeyFromRecord(const SubAccountRecord& r) { return r.lineKey; }

bool IsLive(const LONG& key) { return key != -1; }
template <class Key>
bool IsLive(const Key& key) {
  return key.status != kStatusDeleted;
}

void SortTable(int t) {
  switch (t) {
    case kAcct: SortAccounts(); break;
    case kEquip: SortEquipment(); break;
    case kFriend: SortFriends(); break;
    case kSchedule: SortSchedules(); break;
    case kMember: SortMembers(); break;
    case kSupport: SortSupportLines(); break;
    case kTrans: SortTransactions(); break;
    default: break;
  }
}

struct Counters {
  int rows, live, free;
};

struct Entry {
  int fd;                          // duplicate of the file's descriptor
  const std::string* name;         // its name in the journal (empty: none)
  long long* fileSize = nullptr;   // the size the kept operations leave it
  long long offset;
  std::vector<unsigned char> old;  // the bytes the disk had there
  long long oldSize;               // file size before the write
  int table;                       // -1: a file without a key table
  bool carried = true;             // the rollover carries the file into the next year
  int row;
  std::vector<unsigned char> held;  // the bytes to write at the end
  bool holds = false;               // `held` is yet to be written
  bool applied = false;             // the write went to the file
};

std::function<bool()>& RestoreHook() {
  static std::function<bool()> hook;
  return hook;
}

bool RestoreAllowed() { return !RestoreHook() || RestoreHook()(); }

// The record file open at `fd` as a message names it.
std::string RecordFileName(int fd) {
  const std::string path = PathOfDescriptor(fd);
  return path.empty() ? "a record file" : path;
}

// What the running store operation holds in memory, which is not the
// journal file on the disk (store/PostingJournal.h): the counters at its
// start, each record write with the bytes it replaces and the bytes it
// holds, and the files written.
struct RunningOperation {
  int depth = 0;
  // What the outermost scope found: the counters of every table and the
  // counters kept beside them.
  Counters counters[kTables];
  int nextTransId, scouts, adults, subunits;
  int passbooks[3];
  int nextNumbers[9];
  std::vector<Entry> entries;
  int heldCount = 0;         // entries whose bytes are yet to be written
  std::vector<int> written;  // descriptors of the files held writes went to
  bool committed = false;    // the journal on the disk carries the operation
  // The commit failed after its journal's bytes were written, and the
  // journal could be neither removed nor voided: it was left for the next
  // open.
  bool journalKept = false;
  // The files written, known from one operation to the next
  // (store/RecordFileCache.h says why, and what each layer saves).
  RecordFileCache files{PostingJournalName};
  // The size of each kept-open record file seen, by the stream's
  // descriptor, followed through the writes: only RecIO writes those files,
  // each write is journaled and none of them is closed during an operation,
  // so the file's size is asked once per operation at most. (Files opened
  // for a single use may get a closed one's descriptor: they are asked each
  // time.)
  struct Seen {
    int fd;          // the stream's own descriptor
    int dupFd;
    RecordFile* kept;
    long long size;  // as the journaled writes leave it
    bool writable;   // the stream may write (the held bytes go through
                     // the kept descriptor, which may)
  };
  std::vector<Seen> seen;
  // Only an operation changes the record files, and only the year's open
  // opens them: the streams known are forgotten when a record file is
  // opened (the new stream may have a closed one's address and descriptor)
  // or the year's files close, when a record write is made outside an
  // operation, and when an operation is undone (the undo may have failed
  // part-way).
  unsigned long long outsideWrites = 0;  // RecordWritesOutsideOperations() then
  // A carried figure changed that no carried record holds
  // (StoreUndoCarriedFiguresChanged).
  bool carriedFigures = false;

  void Begin() {
    Clear();
    if (RecordWritesOutsideOperations() != outsideWrites) ForgetStreams();
    for (int t = 0; t < kTables; ++t)
      Visit(t, [&](auto& table, auto, FILE*) { counters[t] = {table.rowCount, table.liveCount, table.freeCount}; });
    nextTransId = NextTransId;
    scouts = ScoutCount;
    adults = AdultCount;
    subunits = SubunitCount;
    for (int i = 0; i < 3; ++i) passbooks[i] = PassbookCount[i];
    for (int i = 0; i < 9; ++i) nextNumbers[i] = AcctClassTable[i].nextFree;
  }

  // Whether the operation changed a record the rollover carries into the
  // next year: anything but the files a new year starts without (the
  // table's emptied ones: the transactions and their lines, splits and
  // shares). A cleared mark or a payee changes none; a posting changes its
  // accounts' balances.
  bool ChangedCarriedRecords() const {
    if (carriedFigures) return true;
    for (const Entry& e : entries)
      if (e.applied && e.carried && e.old != e.held) return true;
    return false;
  }

  void Clear() {
    carriedFigures = false;
    failed = false;
    made = false;
    refusedHere = false;
    entries.clear();
    seen.clear();
    written.clear();
    heldCount = 0;
    committed = false;
    journalKept = false;
  }

  void CloseFiles() { files.CloseAll(); }

  void ForgetStreams() {
    files.ForgetStreams();
    outsideWrites = RecordWritesOutsideOperations();
  }

  // The file of `file` as this operation sees it: asked of the system at
  // the stream's first write in the operation (at each write of a stream
  // not kept open), unless an earlier operation left a kept-open stream
  // known. Failed (the file, the failed call's errno) when it cannot be
  // told.
  Outcome SeenOf(FILE* file, bool keptOpen, Seen** out) {
    const int fd = fileno(file);
    auto at = std::find_if(seen.begin(), seen.end(), [fd](const Seen& s) { return s.fd == fd; });
    if (keptOpen && at != seen.end()) {
      *out = &*at;
      return Outcome();
    }
    if (at != seen.end()) seen.erase(at);
    // Nothing of the operation has reached the file yet.
    RecordFileCache::Found found;
    if (Outcome asked = files.Find(file, keptOpen, DataFolder, &found); !asked) return asked.As(RecordFileName(fd));
    seen.push_back({fd, found.file->fd, found.file, found.file->size, found.writable});
    *out = &seen.back();
    return Outcome();
  }

  // The kept descriptor of `file` when this operation has written it, else
  // -1.
  int DescriptorOf(FILE* file) const {
    const int fd = fileno(file);
    if (IsKeptOpenStream(file)) {
      for (const Seen& s : seen)
        if (s.fd == fd) return s.dupFd;
      return -1;
    }
    return files.DescriptorOf(fd);
  }

  // Writes the held bytes to their files once the journal carrying them is
  // on the disk: file by file, in the order the operation first wrote
  // each, a file's records in the order they were written, one after the
  // other with nothing between them. Each file is written after the
  // change's look, made again for every file (the first after the
  // journal's flush, a wait). Failed (its text the file, its errno the
  // failed call's; the change's refusal, told) when that fails.
  Outcome WriteHeld(YearChange& change) {
    std::vector<int> files;
    for (const Entry& e : entries)
      if (e.holds && std::find(files.begin(), files.end(), e.fd) == files.end()) files.push_back(e.fd);
    for (const int fd : files) {
      StopPoint("record write");
      if (Outcome there = change.Look(); !there) return there;
      written.push_back(fd);
      for (Entry& e : entries) {
        if (!e.holds || e.fd != fd) continue;
        e.holds = false;
        --heldCount;
        e.applied = true;
        const ssize_t n = ::pwrite(e.fd, e.held.data(), e.held.size(), static_cast<off_t>(e.offset));
        if (n != static_cast<ssize_t>(e.held.size())) {
          // A short write sets no errno: the disk is taken to be full.
          const int error = n >= 0 ? ENOSPC : errno;
          return Outcome::Failed(RecordFileName(e.fd), error);
        }
      }
    }
    return Outcome();
  }

  // A write of the very bytes the disk holds there (an edit rewrites its
  // transaction's lines and splits, the report pickers every account, a
  // schedule's edit its participants) changes nothing: it is left out of
  // the journal and the records, so that what a journal carries is only
  // what its change changes (a copy's open tells from it how much of the
  // change its books hold), and costs no write or flush. Only one after
  // which nothing kept before it wrote other bytes there: a write that
  // puts the disk's bytes back over an earlier one stays.
  void LeaveOutUnchangedWrites() {
    struct Range {
      int fd;
      long long from, to;
    };
    std::vector<Range> kept;
    for (Entry& e : entries) {
      if (!e.holds) continue;
      const long long from = e.offset, to = e.offset + static_cast<long long>(e.held.size());
      const bool same = e.old == e.held;
      const bool overKept = std::any_of(kept.begin(), kept.end(),
                                        [&](const Range& r) { return r.fd == e.fd && r.from < to && from < r.to; });
      if (same && !overKept) {
        e.holds = false;
        --heldCount;
        continue;
      }
      kept.push_back({e.fd, from, to});
    }
  }

  // Ends the operation on the disk: the journal carrying its new bytes
  // written and flushed (the operation is then made), its records written,
  // each file it wrote flushed once, the journal cut. Failed (its text the
  // file, its errno the failed call's) when a step fails.
  Outcome Commit() {
    if (heldCount == 0) return Outcome();
    // The one place every change of the books made in an operation first
    // reaches the disk: the year's folder must still be the one its path
    // leads to, or nothing of the operation is written anywhere. The
    // operation's change looks before the journal is made and before its
    // bytes go (CommitPostingJournal), and again before each file's records
    // go, after the journal's flush: a folder moved or replaced meanwhile
    // takes nothing, and the operation is undone. Gathering the journal's
    // entries in memory writes nothing, and needs no look.
    YearChange& change = *YearChange::Open();
    const auto refused = [&](Outcome failed) {
      refusedHere = refusedHere || change.Refused();
      return failed;
    };
    LeaveOutUnchangedWrites();
    if (heldCount == 0) return Outcome();
    for (const Entry& e : entries)
      if (e.holds) AddToPostingJournal(*e.name, e.offset, e.held.data(), e.held.size());
    if (Outcome journal = CommitPostingJournal(change, &journalKept); !journal) return refused(journal);
    committed = true;
    if (Outcome held = WriteHeld(change); !held) return refused(held);
    for (const int fd : written) {
      StopPoint("record flush");
      if (Outcome flushed = CommitRecordFile(fd); !flushed) return flushed.As(RecordFileName(fd));
    }
    // The files now end where the kept operations left them.
    for (const Entry& e : entries)
      if (e.applied && e.fileSize && *e.fileSize >= 0)
        *e.fileSize = std::max(*e.fileSize, e.offset + static_cast<long long>(e.held.size()));
    // A cut that fails leaves a journal that writes the same bytes again;
    // the next record write outside an operation tries the cut once more.
    CutPostingJournal(false);
    return Outcome();
  }

  // A file whose old bytes could not all be put back, and the first
  // failure there (its text the file, its errno the failed call's, so that
  // the box telling it names that error and not a later call's).
  struct Unrestored {
    int fd;
    Outcome failed;
  };

  // Puts the old bytes back; returns the files where that failed.
  std::vector<Unrestored> RestoreBytes() {
    std::vector<Unrestored> failed;
    auto fail = [&failed](int fd, int error) {
      for (const Unrestored& u : failed)
        if (u.fd == fd) return;
      failed.push_back({fd, Outcome::Failed(RecordFileName(fd), error)});
    };
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      const Entry& e = *it;
      // A held write never reached its file.
      if (!e.applied) continue;
      if (!e.old.empty()) {
        // A refused write fails as an error of the disk would.
        const bool allowed = RestoreAllowed();
        const ssize_t put = allowed ? ::pwrite(e.fd, e.old.data(), e.old.size(), static_cast<off_t>(e.offset)) : -1;
        if (put != static_cast<ssize_t>(e.old.size())) fail(e.fd, !allowed ? EIO : put < 0 ? errno : ENOSPC);
      }
      struct stat st;
      if (::fstat(e.fd, &st) != 0) {
        fail(e.fd, errno);
      } else if (st.st_size > e.oldSize) {
        if (!RestoreAllowed()) fail(e.fd, EIO);
        else if (::ftruncate(e.fd, static_cast<off_t>(e.oldSize)) != 0) fail(e.fd, errno);
      }
    }
    // Only the files this operation wrote are synced.
    std::vector<int> changed;
    for (const Entry& e : entries)
      if (e.applied && std::find(changed.begin(), changed.end(), e.fd) == changed.end()) changed.push_back(e.fd);
    for (int fd : changed)
      if (Outcome flushed = FlushToDisk(fd); !flushed) fail(fd, flushed.Error());
    return failed;
  }

  // Reads key row `row` of table `t` back from its record through `fd`; a
  // row the file no longer holds is emptied.
  static void ReloadRow(int t, int row, int fd) {
    Visit(t, [&](auto& table, auto rec, FILE*) {
      using Rec = decltype(rec);
      constexpr int size = RecordSize<Rec>::value;
      if (row < 0 || static_cast<size_t>(row) >= table.keys.size()) return;
      auto& key = table.keys[static_cast<size_t>(row)];
      BYTE buf[size];
      if (row < table.rowCount &&
          ::pread(fd, buf, size, static_cast<off_t>(size) * row) == static_cast<ssize_t>(size)) {
        Unpack(buf, rec);
        key = KeyFromRecord(rec);
      } else {
        key = {};
      }
    });
  }

  // After a failed restore the rows of table `t` are those the file holds
  // (up to the capacity), not those of the scope's start.
  static void RowsFromDisk(int t, int fd) {
    Visit(t, [&](auto& table, auto rec, FILE*) {
      constexpr long long size = RecordSize<decltype(rec)>::value;
      struct stat st;
      if (::fstat(fd, &st) == 0)
        table.rowCount = static_cast<int>(std::min<long long>(st.st_size / size, Capacity(t)));
    });
  }
  // ... and its live and free counts those of its rows.
  static void CountLive(int t) {
    Visit(t, [&](auto& table, auto, FILE*) {
      if (t == kBudget) return;
      int live = 0;
      for (int r = 0; r < table.rowCount; ++r) live += IsLive(table.keys[static_cast<size_t>(r)]) ? 1 : 0;
      table.liveCount = live;
      table.freeCount = InitialFree(t) - live;
    });
  }

  void Rollback() {
    ForgetStreams();
    DropRecordReadCopies();
    const std::vector<Unrestored> failed = RestoreBytes();
    // Every touched row, with a descriptor of its file, once.
    std::vector<std::pair<int, int>> rows;  // (table, row)
    std::vector<int> tableFd(kTables, -1);
    for (const Entry& e : entries) {
      if (e.table < 0) continue;
      rows.emplace_back(e.table, e.row);
      tableFd[static_cast<size_t>(e.table)] = e.fd;
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    for (int t = 0; t < kTables; ++t)
      Visit(t, [&](auto& table, auto, FILE*) {
        table.rowCount = counters[t].rows;
        table.liveCount = counters[t].live;
        table.freeCount = counters[t].free;
      });
    NextTransId = nextTransId;
    ScoutCount = scouts;
    AdultCount = adults;
    SubunitCount = subunits;
    for (int i = 0; i < 3; ++i) PassbookCount[i] = passbooks[i];
    for (int i = 0; i < 9; ++i) AcctClassTable[i].nextFree = nextNumbers[i];

    std::vector<bool> badTable(kTables, false);
    for (int t = 0; t < kTables; ++t) {
      int fd = tableFd[static_cast<size_t>(t)];
      if (fd >= 0 && std::any_of(failed.begin(), failed.end(), [fd](const Unrestored& u) { return u.fd == fd; })) {
        badTable[static_cast<size_t>(t)] = true;
        RowsFromDisk(t, fd);
      }
    }
    for (auto [t, row] : rows) ReloadRow(t, row, tableFd[static_cast<size_t>(t)]);
    if (!failed.empty()) {
      for (int t = 0; t < kTables; ++t)
        if (badTable[static_cast<size_t>(t)]) CountLive(t);
      if (badTable[kMember]) {
        ScoutCount = AdultCount = SubunitCount = 0;
        for (int r = 0; r < MemberTable.rowCount; ++r) {
          const MemberKey& k = MemberTable.keys[static_cast<size_t>(r)];
          if (k.status == kStatusDeleted) continue;
          if (k.type == 0) ++ScoutCount;
          else if (k.type == 1) ++AdultCount;
          else if (k.type == 2) ++SubunitCount;
        }
        CountPassbookMembers();
      }
      if (badTable[kTrans]) {
        for (int r = 0; r < TransTable.rowCount; ++r)
          NextTransId = std::max<int>(NextTransId, TransTable.keys[static_cast<size_t>(r)].id + 1);
      }
      if (badTable[kAcct]) UpdateNextAcctNumbers();
    }
    std::vector<bool> sorted(kTables, false);
    for (auto [t, row] : rows) {
      if (sorted[static_cast<size_t>(t)]) continue;
      sorted[static_cast<size_t>(t)] = true;
      SortTable(t);
    }
    // The support lines sort by the dates of their transactions.
    if (sorted[kTrans] && !sorted[kSupport]) SortSupportLines();

    // The mark is on the disk before the words say the check will run.
    if (!failed.empty()) MarkYearForIntegrityCheck();
    for (const Unrestored& file : failed) {
      Outcome told = file.failed.As("The failed change could not be undone in " + file.failed.Text() +
                                    ". The data integrity check will run when this fiscal year is opened next.");
      told.Show(MSG_FAILURE);
    }
    rollbackFailed = !failed.empty();
  }

  bool rollbackFailed = false;
  // A write of the operation failed, or an inner scope ended unkept after
  // it had written: the operation is never made, whatever its writers do
  // next.
  bool failed = false;
  // The outermost scope has kept the operation: nothing more joins it.
  bool made = false;
  // The commit was refused by the change's look (the year's folder moved
  // or replaced), before its journal or any of its records were written, or
  // with what it had written put back: told by the refusal itself.
  bool refusedHere = false;
  // The operation's change of the books (store/YearChange.h), open while
  // the outermost scope is.
  std::optional<YearChange> change;
};

RunningOperation& TheOperation() {
  static RunningOperation operation;
  return operation;
}

}  // namespace

namespace {
Outcome BeforeWrite(FILE* file, long long offset, int size);
void Hold(FILE* file, long long offset, const void* bytes, int size);
std::size_t Overlay(FILE* file, long long offset, void* buffer, std::size_t length);
bool HoldsAny();
const RecordWriteObserver kObserver{Overlay, HoldsAny};
}  // namespace

namespace store_undo_test {
void SetRestoreHook(std::function<bool()> hook) { RestoreHook() = std::move(hook); }
void Reset() { RestoreHook() = nullptr; }
}  // namespace store_undo_test

StoreUndo::StoreUndo() : outer_(TheOperation().depth == 0), notedAtStart_(TheOperation().entries.size()) {
  RunningOperation& j = TheOperation();
  ++j.depth;
  if (outer_) {
    j.Begin();
    j.change.emplace();
    SetRecordWriteObserver(&kObserver);
    ForgetDataFolderRoom();
    ForgetRecentRecordReads();
  }
}

StoreUndo::~StoreUndo() {
  RunningOperation& j = TheOperation();
  --j.depth;
  if (!outer_) {
    // A writer that stopped part-way (told) leaves part of its work in the
    // operation: the operation is not made without the rest.
    if (!keep_ && j.entries.size() > notedAtStart_) j.failed = true;
    return;
  }
  SetRecordWriteObserver(nullptr);
  j.rollbackFailed = false;
  if (!keep_) j.Rollback();
  // An operation that failed after its journal was committed: what could
  // not be put back stays in the journal on the disk, and the year's next
  // open writes the operation whole. Put back, the journal must never write
  // it again; one that cannot be voided stays too, and the answer says the
  // operation is written, not that it was undone.
  bool left = false, emptied = false;
  if (j.committed && !keep_) {
    const JournalVoid voided = j.rollbackFailed ? JournalVoid::kWhole : VoidPostingJournal(j.refusedHere);
    if (voided == JournalVoid::kWhole) {
      LeavePostingJournal();
      left = true;
    }
    emptied = voided == JournalVoid::kEmptied;
  }
  // A commit that failed whose journal could be neither removed nor
  // voided: it may carry the operation whole, and was left for the next
  // open.
  const bool unvoided = !keep_ && j.journalKept;
  left = left || unvoided;
  const bool carried = keep_ && j.committed && j.ChangedCarriedRecords();
  // Refused, and told so in its own words once the change ends, with
  // nothing of it left on the disk: nothing more to say. Left on the disk,
  // the refusal's "nothing was written" would not be true: the box below
  // tells what stays instead.
  if (j.refusedHere && !left && !j.rollbackFailed) unfinished_ = Outcome();
  if (left && j.change) j.change->LeaveRefusalToWriter();
  if (!unfinished_) {
    // What the disk then holds, and nothing else.
    const std::string text =
        "The change could not be made final on the disk (" + unfinished_.TextWithReason() + ")" +
        (unvoided ? "; its journal " + RunningPostingJournal() +
                        " could not be removed or emptied either: when this fiscal year is opened next, the change "
                        "is written whole from it if the journal reached the disk whole, else the books stay as "
                        "they were. Look at the register then before entering the change again"
         : left ? "; it could not be undone either, and is kept in " + RunningPostingJournal() +
                      ": it is written whole when this fiscal year is opened next"
         : emptied ? "; it has been undone, but its emptied journal " + RunningPostingJournal() +
                         " could not be flushed to the disk: should the computer lose power before this fiscal "
                         "year's files close, the change may be written when the year is opened next"
                   : "; it has been undone");
    // Told in any case (a refusal the journal told already among them), the
    // box naming the error of the failed commit, not of the undo after it.
    Outcome::Failed(text, unfinished_.Error()).Show(MSG_FAILURE);
  }
  j.Clear();
  // A refusal the operation's change owes is told here, once the undo
  // above is on the disk (or when an outer change it joined ends).
  j.change.reset();
  ForgetDataFolderRoom();
  ForgetRecentRecordReads();
  // Told once the operation has ended, so that nothing of it is open while
  // the box waits.
  if (carried) TellLaterYearOfChange();
}

void StoreUndoCarriedFiguresChanged() {
  if (TheOperation().depth != 0) TheOperation().carriedFigures = true;
}

void StoreUndoForgetFiles() {
  // Between operations only: an open scope still needs its descriptors.
  if (TheOperation().depth != 0) return;
  TheOperation().CloseFiles();
  // A journal that could not be cut or removed has told so itself. It holds
  // only an operation already in the record files, so whatever closes the
  // year goes on: the next open writes the same bytes again, and a restore,
  // rollover or deletion drops it with the books it was written for.
  static_cast<void>(ClosePostingJournal());
}

int StoreUndo::Keep(int ok) {
  if (!ok) return ok;
  RunningOperation& j = TheOperation();
  // A write that failed was told by its writer; the operation is undone
  // whole at the outermost scope's end, and nothing more is said.
  if (j.failed) return 0;
  // The outermost scope makes the operation final on the disk; should a
  // step of that fail, the operation is undone as any failed one.
  if (outer_) {
    if (const Outcome made = j.Commit(); !made) {
      // Told when the scope ends, once it is known whether the undo held.
      unfinished_ = made;
      return 0;
    }
    // Nothing more joins it: a write the scope still made would reach the
    // disk outside its journal.
    j.made = true;
    SetRecordWriteObserver(nullptr);
  }
  keep_ = true;
  return ok;
}

Outcome StoreUndo::Before(FILE* file, long long offset, int size) {
  RecordWriteNoted();
  if (TheOperation().made) return Outcome::Failed("a record written after its change of the books was made", EBUSY);
  return BeforeWrite(file, offset, size);
}

void StoreUndo::Hold(FILE* file, long long offset, const void* bytes, int size) { ::Hold(file, offset, bytes, size); }

void StoreUndo::WriteFailed(const Outcome&) { TheOperation().failed = true; }

namespace {

Outcome BeforeWrite(FILE* file, long long offset, int size) {
  RunningOperation& j = TheOperation();
  if (j.depth == 0 || file == nullptr || size <= 0) return Outcome();
  // A journal the year could not apply waits for its next open.
  if (j.entries.empty()) {
    if (Outcome admits = PostingJournalAdmits(); !admits) return admits;
  }
  const int table = TableOfFile(file);
  RunningOperation::Seen* seen = nullptr;
  if (Outcome known = j.SeenOf(file, IsKeptOpenStream(file), &seen); !known) return known;
  const int dupFd = seen->dupFd;
  const long long fileSize = seen->size;
  const bool writable = seen->writable;
  // Should this write be refused the file stays shorter than noted: the
  // earliest entry of each file holds its true size, and the undo, going
  // backwards, cuts the file to it last.
  seen->size = std::max(fileSize, offset + size);
  Entry e;
  e.fd = dupFd;
  e.name = &seen->kept->name;
  e.fileSize = &seen->kept->size;
  e.offset = offset;
  e.oldSize = fileSize;
  e.table = table;
  const YearFileKind* kind = YearFileOfStream(file);
  e.carried = !kind || kind->rollover == RolloverUse::kCarried;
  e.row = static_cast<int>(offset / size);
  // A record the operation wrote before: nothing reaches the disk before
  // the operation is kept, so that write's old bytes are the disk's still.
  const auto earlier = std::find_if(j.entries.rbegin(), j.entries.rend(), [&](const Entry& x) {
    return x.fd == dupFd && x.offset == offset && x.held.size() == static_cast<std::size_t>(size);
  });
  if (earlier != j.entries.rend()) {
    e.old = earlier->old;
  } else if (offset < fileSize) {
    long long n = std::min<long long>(size, fileSize - offset);
    e.old.resize(static_cast<size_t>(n));
    if (n != size || !RecentRecordRead(file, offset, size, e.old.data())) {
      ssize_t got = ::pread(dupFd, e.old.data(), e.old.size(), static_cast<off_t>(offset));
      e.old.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
  }
  j.entries.push_back(std::move(e));
  // A stream that cannot write fails its write at once, as it would itself.
  if (!writable) return Outcome::Failed(RecordFileName(dupFd), EBADF);
  return Outcome();
}

}  // namespace

void StoreUndoForgetStreams() { TheOperation().ForgetStreams(); }

namespace {

void Hold(FILE*, long long offset, const void* bytes, int size) {
  RunningOperation& j = TheOperation();
  if (j.depth == 0 || j.entries.empty()) return;
  Entry& e = j.entries.back();
  if (e.offset != offset || e.holds) return;
  const auto* from = static_cast<const unsigned char*>(bytes);
  e.held.assign(from, from + size);
  e.holds = true;
  ++j.heldCount;
}

std::size_t Overlay(FILE* file, long long offset, void* buffer, std::size_t length) {
  const RunningOperation& j = TheOperation();
  if (j.heldCount == 0 || file == nullptr) return 0;
  const int dupFd = j.DescriptorOf(file);
  if (dupFd < 0) return 0;
  const long long end = offset + static_cast<long long>(length);
  long long reached = offset;
  // In the order written: a later write of the same place wins.
  for (const Entry& e : j.entries) {
    if (!e.holds || e.fd != dupFd) continue;
    const long long from = std::max(offset, e.offset);
    const long long to = std::min(end, e.offset + static_cast<long long>(e.held.size()));
    if (from >= to) continue;
    std::memcpy(static_cast<unsigned char*>(buffer) + (from - offset), e.held.data() + (from - e.offset),
                static_cast<std::size_t>(to - from));
    reached = std::max(reached, to);
  }
  return static_cast<std::size_t>(reached - offset);
}

bool HoldsAny() { return TheOperation().heldCount > 0; }

}  // namespace
