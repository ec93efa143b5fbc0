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
#include "store/HeldBytes.h"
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
// file with a key table adds a line here, in Visit and SortTable.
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

template <class Rec>
auto KeyFromRecord(const Rec& r) {
  return KeyOf(r);
}
MemberKey KeyFromRecord(const MemberRecord& r) { return KeyOfRecord(r); }
LONG KeyFromRecord(const SplitRecord& r) { return r.lineKey; }
LONG KeyFromRecord(const SubAccountRecord& r) { return r.lineKey; }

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
  long long blockSize = 0;         // the file system's block for the file (0: not known)
  long long offset;
  std::vector<unsigned char> old;  // the bytes the disk had there
  long long oldSize;               // file size before the write
  int table;                       // -1: a file without a key table
  const YearFileKind* kind = nullptr;  // the year's file written, or null for one the table does not name
  int row;
  std::vector<unsigned char> held;  // the bytes to write at the end
  bool holds = false;               // `held` is yet to be written
  bool journaled = false;           // the committed journal carries it
};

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
  // The commit's flush failed and its journal could not be voided for
  // sure: whether the disk holds it is known at the year's next open.
  bool markNotKnown = false;
  // A step after the commit failed: the operation is made, its journal
  // left to be written by the year's next change (or its next open).
  Outcome unwritten;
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
  // The operation moves what a later year opened with (MovesCarried), and
  // what of it beyond the figures compared.
  bool movesCarried = false;
  CarriedChange carriedChange;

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

  // Whether the operation moves what the rollover carries into the next
  // year (store/LaterYearNotice.h), judged at its commit, while the disk
  // still holds the books as they were and its held writes are what they
  // become: a field of a carried record the next year opens with, or a
  // figure the members' shares carry (a reserve allocation of 0.00 moves
  // a member's reserve and no balance). A cleared mark, a payee or a
  // report's choice moves none; a posting moves its accounts' balances.
  // `change` gathers what it moved beyond the figures the notice compares.
  bool MovesCarried(CarriedChange* change) const {
    if (!LaterYearToTell()) return false;
    bool moved = carriedFigures;
    std::vector<LaidWrite> shares;
    for (const Entry& e : entries) {
      if (!e.holds) continue;
      if (MovesWhatIsCarried(e.kind, e.offset, e.old, e.held, change)) moved = true;
      if (FeedsSharesCarried(e.kind)) shares.push_back({e.kind, e.offset, &e.held});
    }
    return moved || (!shares.empty() && SharesCarriedMoveBy(shares));
  }

  void Clear() {
    carriedFigures = false;
    movesCarried = false;
    carriedChange = CarriedChange();
    failed = false;
    made = false;
    refusedHere = false;
    entries.clear();
    seen.clear();
    written.clear();
    heldCount = 0;
    committed = false;
    markNotKnown = false;
    unwritten = Outcome();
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
  // other with nothing between them, through the descriptors held. No look
  // comes between: the change is made, and its records go into the folder
  // where its journal lies. Failed (its text the file, its errno the
  // failed call's) when a write fails.
  Outcome WriteHeld() {
    std::vector<int> files;
    files.reserve(entries.size());
    for (const Entry& e : entries)
      if (e.holds && std::find(files.begin(), files.end(), e.fd) == files.end()) files.push_back(e.fd);
    for (const int fd : files) {
      StopPoint("record write");
      written.push_back(fd);
      for (Entry& e : entries) {
        if (!e.holds || e.fd != fd) continue;
        e.holds = false;
        --heldCount;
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

  // A write whose bytes, with every later write of the operation over the
  // same place, come to what the disk holds there (an edit rewrites its
  // transaction's lines and splits, the report pickers every account, a
  // schedule's edit its participants; an edit that flips a posting's type
  // takes a member's record down and back up) changes nothing: it is left
  // out of the journal and the records, and costs no write or flush. So is
  // a write a later one of the very same record replaces. A write that
  // another of the operation's writes overlaps in part stays, with it.
  void LeaveOutUnchangedWrites() {
    const auto overlaps = [](const Entry& a, const Entry& b) {
      return a.fd == b.fd && a.offset < b.offset + static_cast<long long>(b.held.size()) &&
             b.offset < a.offset + static_cast<long long>(a.held.size());
    };
    const auto same = [](const Entry& a, const Entry& b) {
      return a.fd == b.fd && a.offset == b.offset && a.held.size() == b.held.size();
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
      Entry& e = entries[i];
      if (!e.holds) continue;
      bool replaced = false, partly = false;
      for (std::size_t k = 0; k < entries.size(); ++k) {
        const Entry& x = entries[k];
        if (k == i || !x.holds || !overlaps(e, x)) continue;
        if (!same(e, x)) partly = true;
        else if (k > i) replaced = true;
      }
      // Its old bytes are the disk's (BeforeWrite: nothing reaches the
      // disk before the commit).
      if (replaced || (!partly && e.old == e.held)) {
        e.holds = false;
        --heldCount;
      }
    }
  }

  // The files the held writes make longer, with the ends their records
  // reach: the room to take before the commit. A file whose new end stays
  // inside its last block takes none.
  std::vector<RecordFileGrowth> Growth() const {
    // Room for every file at once: one allocation each, whatever the
    // number of files.
    std::vector<RecordFileGrowth> growth;
    std::vector<long long> blocks;
    growth.reserve(entries.size());
    blocks.reserve(entries.size());
    for (const Entry& e : entries) {
      auto at = std::find_if(growth.begin(), growth.end(), [&](const RecordFileGrowth& g) { return g.fd == e.fd; });
      if (at == growth.end()) {
        // The earliest entry of a file, held or left out, holds its size
        // before the operation.
        growth.push_back({e.fd, e.oldSize, e.oldSize});
        blocks.push_back(e.blockSize);
        at = growth.end() - 1;
      }
      if (e.holds) at->end = std::max(at->end, e.offset + static_cast<long long>(e.held.size()));
    }
    for (std::size_t i = growth.size(); i-- > 0;) {
      const long long block = blocks[i];
      const RecordFileGrowth& g = growth[i];
      const bool inside = block > 0 && (g.end + block - 1) / block <= (g.size + block - 1) / block;
      if (g.end <= g.size || inside) growth.erase(growth.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return growth;
  }

  // Ends the operation on the disk at its one point, the commit of its
  // journal (store/PostingJournal.h): before it, the looks at the year's
  // folder and the room its records take; nothing of it is in the books
  // then, and a failure or a refusal leaves nothing to finish (failed, its
  // text the file, its errno the failed call's; `markNotKnown` set when
  // whether the commit reached the disk cannot be told). After it the
  // operation is made: its records written and each file it wrote flushed
  // once, the journal cut; a step of that which fails leaves the journal
  // to be written once the disk takes it (`unwritten`,
  // LeavePostingJournal), never undoing the operation.
  Outcome Commit() {
    if (heldCount == 0) return Outcome();
    // The operation's change looks before the journal is made and before
    // its bytes go (CommitPostingJournal): a folder moved or replaced
    // meanwhile takes nothing, and the operation is undone. Gathering the
    // journal's entries in memory writes nothing, and needs no look.
    YearChange& change = *YearChange::Open();
    LeaveOutUnchangedWrites();
    if (heldCount == 0) return Outcome();
    const std::vector<RecordFileGrowth> growth = Growth();
    for (Entry& e : entries)
      if (e.holds) {
        e.journaled = true;
        AddToPostingJournal(*e.name, e.offset, e.held.data(), e.held.size());
      }
    carriedChange = CarriedChange();
    movesCarried = MovesCarried(&carriedChange);
    if (Outcome journal = CommitPostingJournal(change, growth, &markNotKnown); !journal) {
      refusedHere = change.Refused();
      return journal;
    }
    committed = true;
    change.Made();
    unwritten = WriteCommitted();
    if (!unwritten) {
      // The year's reads see the journal's bytes from now on, and what
      // reached the files is no longer known to the sizes kept.
      LeavePostingJournal(unwritten);
      ForgetStreams();
      DropRecordReadCopies();
    }
    return Outcome();
  }

  // The committed operation's records written, each file flushed, the
  // journal cut. Failed at the first step that fails.
  Outcome WriteCommitted() {
    if (Outcome room = CutPostingJournalPadding(); !room) return room;
    if (Outcome held = WriteHeld(); !held) return held;
    for (const int fd : written) {
      StopPoint("record flush");
      if (Outcome flushed = CommitRecordFile(fd); !flushed) return flushed.As(RecordFileName(fd));
    }
    // The files now end where the kept operations left them.
    for (const Entry& e : entries)
      if (e.journaled && e.fileSize && *e.fileSize >= 0)
        *e.fileSize = std::max(*e.fileSize, e.offset + static_cast<long long>(e.held.size()));
    return CutPostingJournal();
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

  // Undoes the operation in memory: nothing of it reached the disk (its
  // commit was never made), so the touched key rows are read back from
  // their files and the counters put back as the scope found them.
  void Rollback() {
    ForgetStreams();
    DropRecordReadCopies();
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

    for (auto [t, row] : rows) ReloadRow(t, row, tableFd[static_cast<size_t>(t)]);
    std::vector<bool> sorted(kTables, false);
    for (auto [t, row] : rows) {
      if (sorted[static_cast<size_t>(t)]) continue;
      sorted[static_cast<size_t>(t)] = true;
      SortTable(t);
    }
    // The support lines sort by the dates of their transactions.
    if (sorted[kTrans] && !sorted[kSupport]) SortSupportLines();
  }

  // A write of the operation failed, or an inner scope ended unkept after
  // it had written: the operation is never made, whatever its writers do
  // next.
  bool failed = false;
  // The outermost scope has kept the operation: nothing more joins it.
  bool made = false;
  // The commit was refused by the change's look (the year's folder moved
  // or replaced), before its journal's bytes were written: told by the
  // refusal itself.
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
  if (!keep_) j.Rollback();
  const bool carried = keep_ && j.committed && j.movesCarried;
  const CarriedChange carriedChange = j.carriedChange;
  // Refused before its journal's bytes, and told so in its own words once
  // the change ends, with nothing of it on the disk: nothing more to say.
  if (j.refusedHere && !j.markNotKnown) unfinished_ = Outcome();
  // A refusal the journal told in words of its own (a journal waiting,
  // something under its name), led by what was not saved: nothing of the
  // change was made, and that box said all.
  if (unfinished_.Shown() && !j.markNotKnown) unfinished_ = Outcome();
  if (j.markNotKnown && j.change) j.change->LeaveRefusalToWriter();
  // The reason is in the words, once: the box adds no line of its own.
  if (!unfinished_) {
    // What the disk then holds, and nothing else.
    const std::string text =
        "The change could not be made final on the disk (" + unfinished_.TextWithReason() + ")" +
        (j.markNotKnown ? "; its journal " + RunningPostingJournal() +
                              " could not be emptied for good either: when this fiscal year is opened again (end "
                              "the program and start it again), the change is written whole from it if the journal "
                              "reached the disk whole, else the books stay as they were, and until then the books "
                              "take no change. Look at the register then before entering the change again"
                        : "; it has been undone");
    Outcome::Failed(text, unfinished_.Error()).Show(MSG_ERROR);
  }
  if (!unwritten_) {
    // Made at its commit: what failed after it waits only for the disk.
    const std::string text = "The change is saved in the journal " + RunningPostingJournal() +
                             ", but it could not all be written into the books' files now (" +
                             unwritten_.TextWithReason() +
                             "). It is written into them as soon as the disk takes it: before the next change of the "
                             "books is saved (once the disk answers: mend it, or mount it again), or when this "
                             "fiscal year is opened again. Until then the books take no other change";
    Outcome::Failed(text, unwritten_.Error()).Show(MSG_ERROR);
  }
  j.Clear();
  // A refusal the operation's change owes is told here, once the undo
  // above is on the disk (or when an outer change it joined ends).
  j.change.reset();
  ForgetDataFolderRoom();
  ForgetRecentRecordReads();
  // Told once the operation has ended, so that nothing of it is open while
  // the box waits.
  if (carried) TellLaterYearOfChange(carriedChange);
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
  // The outermost scope makes the operation final on the disk; should its
  // commit fail, the operation is undone as any failed one.
  if (outer_) {
    if (const Outcome made = j.Commit(); !made) {
      // Told when the scope ends, once the operation is undone in memory.
      unfinished_ = made;
      return 0;
    }
    // Made, though not all written: told as the scope ends.
    unwritten_ = j.unwritten;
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
  if (j.depth == 0 || size <= 0) return Outcome();
  // A journal the year could not apply waits for its next open.
  if (j.entries.empty()) {
    if (Outcome admits = PostingJournalAdmits(); !admits) return admits;
  }
  if (file == nullptr) return Outcome();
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
  e.blockSize = seen->kept->blockSize;
  e.offset = offset;
  e.oldSize = fileSize;
  e.table = table;
  // The account groups' files are the year's too, known by their names.
  e.kind = YearFileOfStream(file);
  if (e.kind == nullptr) e.kind = YearFileOfName(*e.name);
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
  HeldBytesOverRead read(offset, buffer, length);
  for (const Entry& e : j.entries)
    if (e.holds && e.fd == dupFd) read.Lay(e.offset, e.held.data(), e.held.size());
  return read.Reached();
}

bool HoldsAny() { return TheOperation().heldCount > 0; }

}  // namespace
