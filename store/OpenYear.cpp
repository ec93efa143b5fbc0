// Loading a fiscal year's record files into the key tables.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "store/AcctClass.h"
#include "store/AcctGroup.h"
#include "store/YearOperation.h"
#include "store/YearOperationFolder.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OpenYear.h"
#include "store/OperationRecord.h"
#include "store/JournalRecovery.h"
#include "store/PostingJournal.h"
#include "store/PreviousYearChecks.h"
#include "store/RecIO.h"
#include "store/RecordWrites.h"
#include "store/StoreUndo.h"
#include "store/StoreUtil.h"
#include "store/UnitInfo.h"
#include "store/Xfer.h"
#include "store/YearFiles.h"
#include "store/YearAsListed.h"
#include "store/YearFolder.h"

namespace {

std::function<void()>& OpenedHook() {
  static std::function<void()> hook;
  return hook;
}

struct LoadWords {
  const char* block;      // read block word
  const char* open;       // open word
  const char* buffering;  // null: the file keeps its buffering
  const char* count;      // capacity word
};

// The words of the store's error template `index` with `item`.
std::string StoreErrorText(ErrorTextIndex index, const char* item) {
  char text[256];
  FormatErrorText(text, index, item);
  return text;
}

// A load's failure: kept for the caller where a KeyLoadFailureKept lives,
// else shown at once as `kind`.
void TellLoadFailure(Outcome failure, int kind) {
  if (KeyLoadFailureKept* kept = KeyLoadFailureKept::Alive()) {
    kept->Keep(failure);
    return;
  }
  failure.Show(kind);
}

// The memory the loads read into, kept from one load to the next: the year
// is read a file at a time, each in one read where its size allows, and
// fresh pages for every file would cost more to fault in than the read.
std::vector<BYTE>& LoadBuffer() {
  static std::vector<BYTE> buffer;
  return buffer;
}

// The open's look for a record file that is a link (a symbolic link, or a
// second name of another file) is the look each load makes at the file it
// opens (never through a symbolic link, then fstat): an ordinary open looks
// at no file twice. A load that finds one stops, said to no one while the
// open runs (`active`): the open then names every such file at once. At any
// other time (balancing's loads of another year, whose files were looked
// at whole as it was admitted) it is told as any file that will not open.
struct OpenLinkLook {
  bool active = false;
  bool linked = false;
  unsigned looked = 0;  // a bit for each row of kYearFiles a load looked at
};
OpenLinkLook& LinkLook() {
  static OpenLinkLook look;
  return look;
}
static_assert(std::size(kYearFiles) <= 32, "a bit for each of the year's files");

// Notes the load's look at the record file `path` it opened in `folder`,
// `st` being its fstat; true when the file is a second name of another
// file.
bool LinkedWhenLoaded(const OwnedFolder* folder, const char* path, const struct stat& st) {
  OpenLinkLook& look = LinkLook();
  if (const YearFileKind* kind = YearFileOfPath(path)) look.looked |= 1u << (kind - kYearFiles);
  if (!S_ISREG(st.st_mode) || st.st_nlink < 2) return false;
  if (folder == nullptr || !YearFolder::IsSecondNameOfAnotherFile(*folder, NameIn(path), st)) return false;
  look.linked = true;
  return true;
}

// The refusal of a year whose record files are links: all of them named
// at once (a year copied with links has every one linked), each with what
// it is. Done when none is.
Outcome LinkedRecordFilesRefusal(const OwnedFolder& held, const char* yy) {
  return ::LinkedRecordFilesRefusal(YearFolder(&held, yy));
}


// The rows of kYearFiles whose files the loads open and look at: those the
// open keeps open and those whose keys it loads.
unsigned LoadedRecordFiles() {
  unsigned loaded = 0;
  for (std::size_t i = 0; i < std::size(kYearFiles); ++i)
    if (kYearFiles[i].closedWithYear || kYearFiles[i].loadKeys) loaded |= 1u << i;
  return loaded;
}

// Whether a record file of the year outside `looked` (one the open does
// not load, or that another reader opens: the unit's information, the
// account groups'; or one whose load could not look at it) may be a link:
// each looked at by its name, never followed. One not found under its
// name (another case of it, or none) is left to the listing of the whole
// folder.
bool UnlookedRecordFileMayBeLinked(const OwnedFolder& open, const char* yy, unsigned looked) {
  for (std::size_t i = 0; i < std::size(kYearFiles); ++i) {
    if (looked & (1u << i)) continue;
    const YearFileKind& kind = kYearFiles[i];
    // Each looked at in the folder held, under the name the open gave it
    // (never through a link); a look that cannot tell, or anything but a
    // regular file of one name, may be a link (the listing of the whole
    // folder then tells).
    const std::string name = kind.path ? NameIn(kind.path) : YearFileName(kind, yy);
    struct stat st {};
    const Look look = open.LookAt(name, LookFor::kFile, &st);
    if (look.answer == LookAnswer::kFile) continue;
    if (look.answer == LookAnswer::kNotItsKind && S_ISREG(st.st_mode) &&
        !YearFolder::IsSecondNameOfAnotherFile(open, name, st))
      continue;
    return true;
  }
  return false;
}

// The record file `name` of the folder held opened anew (closing the one
// `handle` held), unbuffered as every record file is (see OpenRecordFile).
// False, said, when not.
bool OpenForLoad(FILE*& handle, const OwnedFolder* folder, const std::string& name, const LoadWords& w,
                 struct stat* st) {
  StoreUndoForgetStreams();
  if (handle) std::fclose(handle);
  handle = OpenRecordStream(folder, name, st);
  if (handle == nullptr) {
    // A symbolic link (the open follows none).
    if (errno == ELOOP) LinkLook().linked = true;
    if (errno != ELOOP || !LinkLook().active) TellLoadFailure(RecordFileOpenFailure(w.open), MSG_FAILURE);
    return false;
  }
  if (std::setvbuf(handle, nullptr, _IONBF, 0) != 0) {
    TellLoadFailure(Outcome::FailedCall(w.buffering ? w.buffering : w.open), MSG_FAILURE);
    return false;
  }
  return true;
}

// Reads until `want` bytes are in or the file ends; the bytes read.
// `failed` is set when a read fails.
size_t ReadUpTo(int fd, BYTE* into, size_t want, bool* failed) {
  size_t bytes = 0;
  while (bytes < want) {
    const ssize_t n = ::read(fd, into + bytes, want - bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *failed = n < 0;
      break;
    }
    bytes += static_cast<size_t>(n);
  }
  return bytes;
}

// The record file `path` of the folder the program holds for the books
// loaded (the open year's, or another year's a hold keeps) opened for a
// load, relative to it, and looked at by that open (fstat: `st`): a second
// name of another file is closed again, and said when no open is running
// (the open names every such file at once). False when it is not opened.
bool OpenToLoad(FILE*& handle, const char* path, const LoadWords& w, struct stat* st) {
  const OwnedFolder* folder = &BooksFolderHeld();
  if (!OpenForLoad(handle, folder, NameIn(path), w, st)) return false;
  if (!LinkedWhenLoaded(folder, path, *st)) return true;
  std::fclose(handle);
  handle = nullptr;
  if (!LinkLook().active) {
    errno = EMLINK;
    TellLoadFailure(Outcome::FailedCall(StoreErrorText(ERR_OPEN, w.open)), MSG_FAILURE);
  }
  return false;
}

// Reads the records of the open `handle` into `take` while the table has
// room (`rowCount` of `capacity`), `records` at a time (the whole file
// where its size is known), each through the journal's overlay when a
// change waits (`overlaid`); `toRead` bounds a sized file's records.
// `total` gets the records read, `failed` whether a read failed. False
// when the memory for the reads could not be had (told).
template <class Rec, class Take>
bool ReadRecords(FILE* handle, bool overlaid, bool sized, std::size_t toRead, std::size_t records, int capacity,
                 int& rowCount, const LoadWords& w, long* total, bool* failed, Take& take) {
  constexpr int size = RecordSize<Rec>::value;
  std::vector<BYTE>& buf = LoadBuffer();
  try {
    if (buf.size() < records * size) buf.resize(records * size);
  } catch (...) {
    TellLoadFailure(Outcome::FailedCall(StoreErrorText(ERR_ALLOC, w.block)), MSG_FAILURE);
    return false;
  }
  // The stream is unbuffered: reading its descriptor reads the stream.
  const int fd = fileno(handle);
  bool storing = true;
  // One record to unpack into, reused: every field the keys take is
  // unpacked anew for each record, and clearing it first for each would
  // cost as much as the unpacking.
  Rec rec;
  while (!sized || static_cast<std::size_t>(*total) < toRead) {
    const std::size_t want = records * size;
    std::size_t bytes = 0;
    if (overlaid) {
      const int got = ReadRecordBlock(handle, buf.data(), size, static_cast<int>(*total), static_cast<int>(records));
      *failed = got < 0;
      bytes = got > 0 ? static_cast<std::size_t>(got) * size : 0;
    } else {
      bytes = ReadUpTo(fd, buf.data(), want, failed);
    }
    const std::size_t got = bytes / size;
    for (std::size_t i = 0; i < got; ++i) {
      ++*total;
      if (rowCount < capacity && storing) {
        const BYTE* record = buf.data() + i * size;
        // A table that keeps one field reads it from the bytes.
        if constexpr (std::is_invocable_v<Take, const BYTE*>) {
          storing = take(record);
        } else {
          Unpack(record, rec);
          storing = take(rec);
        }
      }
    }
    if (*failed || bytes < want) break;
  }
  return true;
}

// The common loader. `take` receives each record read while the table has
// room and says whether the row was stored; it returns false to stop
// storing (sub-accounts over their live limit). The file is read whole in
// one read where it fits the table, else only the table's records are
// read: a damaged file of any size takes no more memory or time. A file
// whose size is unknown is read `block` records at a time.
template <class Rec, class Take>
int LoadFile(FILE*& handle, const char* path, int capacity, int block, const LoadWords& w,
             bool overCapacityIsFatal, bool closeAfter, int& rowCount, Take take) {
  constexpr int size = RecordSize<Rec>::value;
  const auto close = [&] {
    if (closeAfter && handle) {
      std::fclose(handle);
      handle = nullptr;
    }
  };
  // The open's own look at the file it opened (fstat) tells its kind and
  // size.
  struct stat st {};
  if (!OpenToLoad(handle, path, w, &st)) return 0;
  // A change saved in the journal that waits for the year's next open
  // (its records not all written) is part of the books: its records are
  // read laid over the file's, also past the file's end (ReadRecordBlock),
  // as every read of the year's records sees them.
  const bool overlaid = HoldsRecordWrites();
  // Only a plain file's size says where its records end; an empty one is
  // read all the same, since a special file may show no size and still
  // read (or fail to).
  const bool sized = !overlaid && S_ISREG(st.st_mode) && st.st_size > 0;
  const std::size_t inFile = sized ? static_cast<std::size_t>(st.st_size) / size : 0;
  // More records than the table takes are told from the size alone, before
  // anything is read: a file of any size (a damaged one, a sparse one of
  // many gigabytes) is never read past the table's records.
  if (sized && inFile > static_cast<std::size_t>(capacity) && overCapacityIsFatal) {
    TellLoadFailure(Outcome::Failed(StoreErrorText(ERR_TOO_MANY, w.count)), MSG_ERROR);
    close();
    return 0;
  }
  const std::size_t toRead = sized ? std::min(inFile, static_cast<std::size_t>(capacity)) : 0;
  // The whole file in one read where it fits the table.
  const std::size_t records = sized ? std::max<std::size_t>(1, toRead) : static_cast<std::size_t>(block);
  long total = 0;
  bool failed = false;
  if (!ReadRecords<Rec>(handle, overlaid, sized, toRead, records, capacity, rowCount, w, &total, &failed, take))
    return 0;
  // The records past the table's are counted, never read.
  if (sized && !failed) total = static_cast<long>(inFile);
  int result = 1;
  if (failed) {
    // A load that stops short must not pass for a whole one.
    TellLoadFailure(Outcome::FailedCall(StoreErrorText(ERR_READ, path)), MSG_FAILURE);
    result = 0;
  } else if (sized && st.st_size % size != 0) {
    // A file cut inside a record (a disk that filled, a copy stopped
    // part-way): the whole records open, and the user learns what was left.
    const std::string note = std::string(path) + " ends in a record cut short: the " +
                             std::to_string(st.st_size % size) + " bytes after its last whole record are left out.";
    DispMessage(note.c_str(), MSG_ERROR);
  }
  if (result && total > capacity) {
    // Past the table's room the load fails only where that is fatal; else
    // the user learns what was left out.
    if (overCapacityIsFatal) {
      TellLoadFailure(Outcome::Failed(StoreErrorText(ERR_TOO_MANY, w.count)), MSG_ERROR);
      result = 0;
    } else {
      ShowStoreError(ERR_TOO_MANY, w.count, MSG_ERROR);
    }
  }
  close();
  return result;
}

template <class Table>
void Allocate(Table& t, int capacity, int allocate, std::initializer_list<std::vector<int>*> indexes) {
  // A table never allocated yet is allocated whatever the caller says.
  if (allocate || t.keys.size() < static_cast<size_t>(capacity)) {
    t.keys.assign(static_cast<size_t>(capacity), {});
    for (auto* ix : indexes) ix->assign(static_cast<size_t>(capacity), 0);
  }
  t.rowCount = 0;
  t.liveCount = 0;
  t.freeCount = capacity;
}

// Stores one key row with its live test.
template <class Table, class Key>
void Store(Table& t, const Key& key, bool live) {
  if (live) {
    ++t.liveCount;
    --t.freeCount;
  }
  t.keys[static_cast<size_t>(t.rowCount++)] = key;
}

}  // namespace

Outcome LinkedRecordFilesRefusal(const YearFolder& year) {
  const char* folder = year.Folder().c_str();
  std::vector<std::string> linked;
  const Look listed = year.LinkedRecordFiles(&linked);
  // A folder that cannot be listed may hold links: nothing is read of it.
  if (listed.answer != LookAnswer::kFolder && !listed.NotThere())
    return Outcome::Failed("The fiscal year in " + std::string(folder) + " is not opened: " +
                               LookText(folder, listed) + "; " + LookMend(listed) + ", then open it again",
                           listed.answer == LookAnswer::kCannotLook ? listed.error : ELOOP);
  if (linked.empty()) return Outcome();
  // A record file that is a link would have the year's postings written
  // wherever it points; one with a second name, into that other file too.
  std::string text = "The fiscal year in " + std::string(folder) + " is not opened: the program writes a year's "
                     "records only into files of the year's own, in the year's own folder, and " +
                     (linked.size() == 1 ? "this one is" : "these " + std::to_string(linked.size()) + " are") +
                     " not:";
  for (const std::string& path : linked) {
    const Look look = year.Owner().LookAt(path.substr(path.rfind('/') + 1), LookFor::kFile);
    text += "\n" + path +
            (std::strcmp(look.what, "a link") != 0 ? " is a hard link, the same file as another one (perhaps another year's)"
                                                   : " is a symbolic link");
  }
  return Outcome::Failed(text + "\nPut a copy of the file each names in its place, then open the year again", EMLINK);
}

namespace {
KeyLoadFailureKept* aliveKept = nullptr;
}  // namespace

KeyLoadFailureKept::KeyLoadFailureKept() : outer_(aliveKept) { aliveKept = this; }
KeyLoadFailureKept::~KeyLoadFailureKept() { aliveKept = outer_; }
KeyLoadFailureKept* KeyLoadFailureKept::Alive() { return aliveKept; }
void KeyLoadFailureKept::Keep(const Outcome& failure) {
  if (failure_ && !failure) failure_ = failure;
}

Outcome LoadFailureAnd(const Outcome& failed, const std::string& follows) {
  std::string what = failed ? std::string() : failed.Text();
  while (!what.empty() && what.back() == '.') what.pop_back();
  return Outcome::Failed(what.empty() ? follows : what + ". " + follows, failed.Error());
}

void SetFiscalYearOpenedHook(std::function<void()> hook) { OpenedHook() = std::move(hook); }
const std::function<void()>& GetFiscalYearOpenedHook() { return OpenedHook(); }

int LoadAccountKeys(int allocate) {
  AcctKeyTable& t = AcctTable;
  Allocate(t, AcctCapacity, allocate, {&t.byNumber, &t.byName});
  LoadWords w{"account block", "account", "Account file buffering", "account"};
  int ok = LoadFile<AccountRecord>(AcctFile, AcctPath, AcctCapacity, 227, w, true, false, t.rowCount,
                                   [&](const AccountRecord& r) {
                                     Store(t, KeyOf(r), r.status != kStatusDeleted);
                                     return true;
                                   });
  if (ok) SortAccounts();
  return ok;
}

int LoadBudgetKeys(int allocate) {
  BudgetKeyTable& t = BudgetTable;
  Allocate(t, AcctCapacity, allocate, {});
  LoadWords w{"budget block", "budget", "Budget file buffering", "budget"};
  return LoadFile<BudgetRecord>(BudgetFile, BudgetPath, AcctCapacity, 292, w, false, false, t.rowCount,
                                [&](const BudgetRecord& r) {
                                  t.keys[static_cast<size_t>(t.rowCount++)] = KeyOf(r);
                                  return true;
                                });
}

int LoadEquipmentKeys(int allocate) {
  EquipKeyTable& t = EquipTable;
  Allocate(t, EquipCapacity, allocate, {&t.byDescription, &t.byDateDescription, &t.byInventory});
  LoadWords w{"equipment block", "equipment item", "Equip file buffering", "equipment item"};
  int ok = LoadFile<EquipmentRecord>(EquipFile, EquipPath, EquipCapacity, 47, w, true, false, t.rowCount,
                                     [&](const EquipmentRecord& r) {
                                       Store(t, KeyOf(r), r.status != kStatusDeleted);
                                       return true;
                                     });
  if (ok) SortEquipment();
  return ok;
}

int LoadFriendKeys(int allocate) {
  FriendKeyTable& t = FriendTable;
  Allocate(t, FriendCapacity, allocate, {&t.byName, &t.byContribution});
  LoadWords w{"friend block", "friend", "Friend file buffering", "friend"};
  int ok = LoadFile<FriendRecord>(FriendFile, FriendPath, FriendCapacity, 52, w, true, false, t.rowCount,
                                  [&](const FriendRecord& r) {
                                    Store(t, KeyOf(r), r.status != kStatusDeleted);
                                    return true;
                                  });
  if (ok) SortFriends();
  return ok;
}

int LoadScoutKeys(int allocate) {
  MemberKeyTable& t = MemberTable;
  Allocate(t, MemberCapacity, allocate, {&t.byTypeName, &t.byTypeSubunitName});
  ScoutCount = AdultCount = SubunitCount = 0;
  LoadWords w{"member block", "scout", "Scout file buffering", "member"};
  int ok = LoadFile<MemberRecord>(MemberFile, MemberPath, MemberCapacity, 32, w, true, false, t.rowCount,
                                  [&](const BYTE* r) {
                                    char status = static_cast<char>(r[353]);
                                    LONG type = GetI32(r + 336);
                                    bool live = status != kStatusDeleted;
                                    if (live) {
                                      if (type == 0) ++ScoutCount;
                                      else if (type == 1) ++AdultCount;
                                      else if (type == 2) ++SubunitCount;
                                    }
                                    Store(t, KeyOfRecordBytes(r), live);
                                    return true;
                                  });
  if (ok) {
    SortMembers();
    CountPassbookMembers();
  }
  return ok;
}

namespace {

// The line key that leads a split or sub-account record (little-endian),
// read in place: these tables hold thousands of rows.
LONG LeadingLineKey(const BYTE* r) {
  return static_cast<LONG>(static_cast<uint32_t>(r[0]) | static_cast<uint32_t>(r[1]) << 8 |
                           static_cast<uint32_t>(r[2]) << 16 | static_cast<uint32_t>(r[3]) << 24);
}

}  // namespace

int LoadSplitKeys(int allocate) {
  LineKeyTable& s = SplitTable;
  Allocate(s, SplitCapacity, allocate, {});
  s.freeCount = InitialSplitFree();
  LoadWords ws{"split block", "split", "Split file buffering", "split"};
  int ok = LoadFile<SplitRecord>(SplitFile, SplitPath, SplitCapacity, 682, ws, true, false, s.rowCount,
                                 [&](const BYTE* r) {
                                   const LONG key = LeadingLineKey(r);
                                   Store(s, key, key != -1);
                                   return true;
                                 });
  if (!ok) return 0;
  LineKeyTable& a = SubAcctTable;
  Allocate(a, SubAcctCapacity, allocate, {});
  a.freeCount = InitialSubAcctFree();
  bool over = false;
  // The room left is followed here rather than read back from the table
  // after every row: reading it back right after the row's store waits on
  // that store.
  int room = a.freeCount;
  LoadWords wa{"subaccount block", "sub-account", nullptr, "sub-account"};
  ok = LoadFile<SubAccountRecord>(SubAcctFile, SubAcctPath, SubAcctCapacity, 682, wa, true, false, a.rowCount,
                                  [&](const BYTE* r) {
                                    const LONG key = LeadingLineKey(r);
                                    const bool live = key != -1;
                                    Store(a, key, live);
                                    if (live && --room < 0) {
                                      over = true;
                                      return false;
                                    }
                                    return true;
                                  });
  if (over) ShowStoreError(ERR_TOO_MANY, "sub-account", MSG_ERROR);
  return ok;
}

int LoadTransactionKeys(int allocate) {
  TransKeyTable& t = TransTable;
  Allocate(t, TransCapacity, allocate, {&t.byAcctNumberDate, &t.byDateAcctNumber, &t.byAcctPayeeDate});
  NextTransId = 0;
  LoadWords w{"transaction block", "transaction", "Trans file buffering", "transaction"};
  int ok = LoadFile<TransactionRecord>(TransFile, TransPath, TransCapacity, 64, w, true, false, t.rowCount,
                                       [&](const TransactionRecord& r) {
                                         Store(t, KeyOf(r), r.status != kStatusDeleted);
                                         return true;
                                       });
  // An id beyond the key range belongs to a damaged record: the next id
  // follows the others, and the record is left for the integrity check.
  int highest = 0;
  bool beyond = false;
  for (int r = 0; r < t.rowCount; ++r) {
    const LONG id = t.keys[static_cast<size_t>(r)].id;
    if (id > kMaxTransId) beyond = true;
    else highest = std::max<int>(highest, id);
  }
  if (beyond) ShowStoreError(ERR_PARSE, "transaction id (beyond the id range)", MSG_ERROR);
  NextTransId = highest + 1;
  if (ok) SortTransactions();
  return ok;
}

int LoadSupportKeys(int allocate) {
  SupportKeyTable& t = SupportTable;
  Allocate(t, SupportCapacity, allocate, {&t.byLineKey, &t.byTransDate});
  LoadWords w{"support block", "support account", "Suppt file buffering", "support account"};
  int ok = LoadFile<SupportLineRecord>(SupportFile, SupportPath, SupportCapacity, 170, w, true, false, t.rowCount,
                                       [&](const SupportLineRecord& r) {
                                         Store(t, KeyOf(r), r.status != kStatusDeleted);
                                         return true;
                                       });
  if (ok) SortSupportLines();
  return ok;
}

int LoadScheduleKeys(int allocate) {
  ScheduleKeyTable& t = ScheduleTable;
  Allocate(t, kScheduleCapacity, allocate, {&t.byName, &t.byAccount});
  LoadWords w{"schedule block", "schedule", nullptr, "schedule"};
  int ok = LoadFile<ScheduleRecord>(ScheduleFile, SchedulePath, kScheduleCapacity, 19, w, true, true, t.rowCount,
                                    [&](const ScheduleRecord& r) {
                                      Store(t, KeyOf(r), r.status != kStatusDeleted);
                                      return true;
                                    });
  if (ok) SortSchedules();
  return ok;
}

namespace {

YearRefusal lastRefusal = YearRefusal::kNone;

// The first steps under the lock of the held `folder`: a year operation
// left half-done there (its files part moved) is finished or undone from
// its journal before anything reads it, whichever program ran it; one that
// cannot be takes no posting (finishing or undoing later would lose it).
Outcome FinishHalfDone(const OwnedFolder& folder, const char* yy) {
  std::string told;
  if (const Outcome whole = FinishOrUndoHalfDoneOperation(HeldYearFolder::Lent(folder, yy), &told); !whole) return whole;
  if (!told.empty()) DispMessage(told.c_str(), MSG_INFORMATION);
  return Outcome();
}

// Whether a record file of the year in the held `folder` belongs to another
// user: a year whose files were copied by, or belong to, someone else is
// whole, and only handing the files over opens it.
bool AnotherUsersFiles(const OwnedFolder& folder, const char* yy) {
  std::vector<OwnedFolder::Entry> entries;
  if (folder.List(&entries).answer != LookAnswer::kFolder) return false;
  for (const OwnedFolder::Entry& entry : entries) {
    if (!IsYearFileName(entry.name, yy)) continue;
    struct stat st {};
    (void)folder.LookAt(entry.name, LookFor::kFile, &st);
    if (S_ISREG(st.st_mode) && st.st_uid != ::geteuid()) return true;
  }
  return false;
}

// The open year's first steps: its folder opened once and locked on that
// descriptor (another program whose configuration names this folder has the
// year open: its journal is live, not a stop's leftover, and it writes
// there), then a half-done year operation there finished or undone. Failed
// with the refusal's words, `why` saying which refused it.
Outcome AdmitOpenYear(const char* folder, const char* yy, YearRefusal* why) {
  if (const Outcome locked = LockYearFolder(folder, yy); !locked) {
    *why = locked.Error() == EWOULDBLOCK ? YearRefusal::kInUse : YearRefusal::kFolder;
    return locked;
  }
  const Outcome whole = FinishHalfDone(OpenYearFolderHeld(), yy);
  if (!whole) *why = YearRefusal::kBooks;
  return whole;
}

}  // namespace

YearRefusal LastYearRefusal() { return lastRefusal; }

Outcome AdmitYearBooks(const char* folder, const char* yy, YearFolderHold* beside) {
  // The folder is opened once and locked on that descriptor; every step
  // after works through it.
  if (!beside) {
    YearFolderLockBefore before;
    YearRefusal why = YearRefusal::kNone;
    // Refused, the program goes back to the year it held, which no other
    // program may take meanwhile.
    const Outcome admitted = AdmitOpenYear(folder, yy, &why);
    if (!admitted) before.PutBack();
    return admitted;
  }
  if (const Outcome taken = beside->Take(folder); !taken) return taken;
  if (!beside->Held())
    return Outcome::Failed(YearFolderReachText(YearCannotBeOpenedText(yy ? yy : ""), folder, YearFolderReach::kNotThere, Look{}), ENOENT);
  if (const Outcome whole = FinishHalfDone(beside->Folder(), yy); !whole) return whole;
  // Another year's books beside the open year's (balancing's look) are
  // looked at whole here, once: its loads open only some of its files. The
  // open's own look is its loads' (OpenDatabase).
  return LinkedRecordFilesRefusal(beside->Folder(), yy);
}

Outcome FinishStoppedChange(const OwnedFolder& folder, const char* yy, bool* linked,
                            const std::vector<OwnedFolder::Entry>* listed) {
  if (linked) *linked = false;
  // A change of the books that never ended (the program stopped while its
  // records were written) is finished before anything reads the files: its
  // journal gives every byte it writes. Never through a link: the year's
  // record files are looked at whole before a journal writes into them
  // (rare: the open's loads look at them otherwise).
  JournalRecovered recovered;
  Outcome refused;
  const Outcome journal = RecoverPostingJournal(
      folder, yy, &recovered,
      [&] {
        refused = LinkedRecordFilesRefusal(folder, yy);
        return refused;
      },
      listed);
  // What stands under a journal's name that the program never writes (a
  // folder, a link) carries no change: it is named, with where it lies,
  // and the open goes on without it.
  if (const std::string left = YearNamesLeftInPlace("Opening the fiscal year"); !left.empty())
    DispMessage(left.c_str(), MSG_WARNING);
  if (!refused) {
    if (linked) *linked = true;
    return refused;
  }
  // The books hold nothing of a journal kept for what the treasurer can
  // mend (a file it writes into not there, an entry the program never
  // writes): told with that way, and nothing for the integrity check to
  // look at.
  if (!journal && !recovered.way.empty()) {
    DispMessage(("A change of the books could not be finished from its journal: " + journal.Text() + ". " +
                 recovered.way + ". Until then the books take no change")
                    .c_str(),
                MSG_ERROR);
    return Outcome(journal).MarkShown();
  }
  if (!journal)
    return Outcome::Failed("A change of the books stopped part-way could not be finished (" +
                               journal.TextWithReason() +
                               "); it waits in its journal, and the books take no change until the fiscal year is "
                               "opened again once the disk answers (end the program and start it again)",
                           journal.Error());
  // What a close in this run told of the journal holds for this open
  // alone, whatever it finds.
  const ToldAtTheClose told = PostingJournalToldAtTheClose(folder.PathOf(PostingJournalFileName(yy)), recovered.change);
  if (recovered.how == JournalRecovery::kFinished) {
    // One the close told of (its disk went before it was emptied) was told
    // once already: the change named as still held, or, where the close
    // could not read the journal, said to be in the books' files before
    // the disk went, which the files bear out when they held it whole.
    const bool toldAlready = told == ToldAtTheClose::kTheChange ||
                             (told == ToldAtTheClose::kWrittenBeforeTheDiskWent && recovered.alreadyHeld);
    if (!toldAlready && recovered.alreadyHeld) {
      // Made whole before the stop (or before a disk that went, after a
      // close that said so), only its journal left: named, as made then,
      // so that the treasurer whose save never said it was done knows it
      // is in the books, and never as finished now.
      DispMessage(("The last change of the books was whole in the books' files already; only its journal was left "
                   "(the program stopped, or the disk went or failed, before the journal was emptied), and the "
                   "books hold the change: " +
                   recovered.change)
                      .c_str(),
                  MSG_INFORMATION);
    } else if (!toldAlready) {
      // Cut short by a stop, or kept after a failure whose words said it
      // is written at this open: named as the register shows it, so that
      // the treasurer knows what to look at.
      DispMessage(("A change of the books that was not finished when it was made (the program stopped, or the "
                   "disk failed, while it was written) has been finished from its journal, and the books hold it "
                   "whole: " +
                   recovered.change)
                      .c_str(),
                  MSG_INFORMATION);
    }
  } else if (recovered.how == JournalRecovery::kUndone) {
    DispMessage("A change of the books was stopped part-way when the program last ended; it has been undone, "
                "and the books are as they were before it",
                MSG_INFORMATION);
  }
  return Outcome();
}

namespace {

// The year's record files read into the key tables (and its unit file into
// the loaded year's dates), every one looked at before anything of the
// year is read or acted on: those the loads open by the loads' own look,
// the rest by name first, so that no file that is a link takes the year's
// records. Failed, with the words that refuse the year, when one is a link
// (or was while its load read it); else done, `ok` saying whether every
// load read its file.
Outcome LoadRecordFiles(const OwnedFolder& year, const char* folder, const char* yy, int allocate, int* ok) {
  const unsigned loaded = LoadedRecordFiles();
  if (UnlookedRecordFileMayBeLinked(year, yy, loaded))
    if (const Outcome refusal = LinkedRecordFilesRefusal(year, yy); !refusal) return refusal;
  LinkLook() = OpenLinkLook{true, false, 0};
  *ok = ReadWriteUnitInfo(0);
  for (const YearFileKind& kind : kYearFiles)
    if (*ok && kind.loadKeys) *ok = kind.loadKeys(allocate);
  if (LinkLook().linked || (*ok && UnlookedRecordFileMayBeLinked(year, yy, LinkLook().looked | ~loaded))) {
    if (const Outcome refusal = LinkedRecordFilesRefusal(year, yy); !refusal) return refusal;
    // A link a load found that is gone since: that load did not read the
    // year, which is not opened.
    if (LinkLook().linked)
      return Outcome::Failed("The fiscal year in " + std::string(folder) +
                             " is not opened: its record files changed while it was opened; open it again");
  }
  LinkLook().active = false;
  return Outcome();
}

// A change of the books kept in its journal, not written into them at this
// open (`unapplied`, unless shown already), told with the check that looks
// the year over for what it left (`opened`: the year opened), the year
// marked for it first: the check runs at this open whatever the mark's
// write came to, and should it not finish, only a mark on the disk brings
// it back at the next open.
void TellChangeKeptInJournal(const Outcome& unapplied, bool opened) {
  if (unapplied || unapplied.Shown()) return;
  const Outcome marked = MarkYearForIntegrityCheck();
  const std::string text =
      unapplied.Text() + ". The data integrity check " +
      (opened ? "now looks the fiscal year over" : "looks the fiscal year over once it opens") +
      (marked ? std::string()
              : " (the fiscal year could not be marked for it in its folder: " + marked.TextWithReason() +
                    "; should the check not finish now, run Edit > Data Integrity Check before entering anything)");
  DispMessage(text.c_str(), MSG_ERROR);
}

}  // namespace

int OpenDatabase(const char* folder, const char* yy, int allocate) {
  // A number proposed in the books loaded before is no proposal in these,
  // and the year before these may be another.
  ForgetProposedTransactionNumber();
  ForgetPreviousYearChecks();
  lastRefusal = YearRefusal::kNone;
  // The year held before this open: a year refused once its folder is
  // locked gives the lock back to it.
  YearFolderLockBefore before;
  // A year refused: nothing of it stays open, and the program goes back to
  // the year it held.
  auto refuse = [&](const Outcome& refusal, YearRefusal why) {
    LinkLook().active = false;
    CloseDataFiles();
    before.PutBack();
    lastRefusal = why;
    DispMessage(refusal.Text().c_str(), MSG_ERROR);
    if (OpenedHook()) OpenedHook()();
    return 0;
  };
  // The year's folder, opened once and locked on that descriptor: every
  // step below works through it, never through its path again.
  YearRefusal why = YearRefusal::kNone;
  if (const Outcome admitted = AdmitOpenYear(folder, yy, &why); !admitted) return refuse(admitted, why);
  const OwnedFolder& year = OpenYearFolderHeld();
  // Its names, listed once for the names of its files and its journals.
  std::vector<OwnedFolder::Entry> listed;
  const bool whole = year.List(&listed).answer == LookAnswer::kFolder;
  BuildDataFileNames(folder, yy, listed);
  bool linked = false;
  Outcome unapplied;
  if (const Outcome journal = FinishStoppedChange(year, yy, &linked, whole ? &listed : nullptr); !journal) {
    if (linked) return refuse(journal, YearRefusal::kBooks);
    unapplied = journal;
  }
  int ok = 0;
  if (const Outcome loaded = LoadRecordFiles(year, folder, yy, allocate, &ok); !loaded)
    return refuse(loaded, YearRefusal::kBooks);
  // Nothing is taken by the dates of a unit file that dates the books
  // otherwise than they are the year they are opened as.
  if (ok)
    if (const Outcome asListed = BooksDatedAsListed(year, yy); !asListed)
      return refuse(asListed, asListed.WasCancelled() ? YearRefusal::kDeclined : YearRefusal::kBooks);
  // Marked only now: a year refused for a link takes nothing into its
  // folder.
  TellChangeKeptInJournal(unapplied, ok != 0);
  if (ok) UpdateNextAcctNumbers();
  if (ok && !TheAcctGroupDBase().Initialize(DataFolder, AcctGroupBase)) {
    DispMessage(TheAcctGroupDBase().GetErrorText(), MSG_ERROR);
    ok = 0;
  }
  // Whole books another user owns are told as that (each file that would
  // not open said whose it is): only handing them over brings them, never
  // a restore over them.
  if (!ok) lastRefusal = AnotherUsersFiles(year, yy) ? YearRefusal::kOtherUsers : YearRefusal::kBooks;
  // A change that could not be undone left the year marked: the check
  // mends what it left before anything else reads the books.
  if (ok) RunPendingIntegrityCheck();
  TodayVsFiscalYear = CompareWithFiscalYear();
  if (OpenedHook()) OpenedHook()();
  return ok;
}

void CloseDataFiles() {
  StoreUndoForgetFiles();
  for (const YearFileKind& kind : kYearFiles) {
    if (!kind.closedWithYear) continue;
    if (*kind.handle) std::fclose(*kind.handle);
    *kind.handle = nullptr;
  }
}
