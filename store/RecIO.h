// The record-file primitive and the file set of a fiscal year.
//
// Each kind of record has a file of fixed-size records in the year's data
// folder, addressed by record number (the row). RecIO reads or writes one
// record; every write belongs to a change of the books the writer is
// handed (store/RecordWrites.h), is checked against the free disk space
// first and committed to the disk after (within a store operation, at its
// end). The handles and paths are globals: other parts of the system read
// records through them with RecIO directly.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "platform/base/types.h"
#include "store/RecordWrites.h"
#include "store/Records.h"

// Reads one record (`mode` 0; any other mode is no read and fails). Returns
// 1 on success, -1 when the read failed at end of file (a read at or
// beyond the last whole record), 0 on any other failure. A record only
// partly there ends the year's own record files (their whole records are
// the file); in any other file its read fails (0, errno 0).
int RecIO(FILE* file, void* buffer, int size, int mode, int row);

// Writes the `size` bytes of record `row` of `file` in the change
// `change` (store/RecordWrites.h): held for the commit of a store
// operation, or written and flushed at once in a change of its own.
// Failed (the file or what refused the write, the failed call's errno,
// which errno also holds then) when the write did not happen; the change
// then fails with it.
Written WriteRecordBytes(BooksChange& change, FILE* file, const void* buffer, int size, int row);

// Typed access: the record is packed into / unpacked from its file bytes.
template <class Rec>
int ReadRecord(FILE* file, Rec& rec, int row) {
  BYTE buf[RecordSize<Rec>::value];
  int r = RecIO(file, buf, RecordSize<Rec>::value, 0, row);
  if (r == 1) Unpack(buf, rec);
  return r;
}
template <class Rec>
Written WriteRecord(BooksChange& change, FILE* file, const Rec& rec, int row) {
  BYTE buf[RecordSize<Rec>::value];
  Pack(rec, buf);
  return WriteRecordBytes(change, file, buf, RecordSize<Rec>::value, row);
}

// A record written on its own, outside any store operation: a change of
// that one record (RecordWritesNow), written and flushed at once, and
// refused while an operation is open (its journal would not carry it).
// 1 when it is on the disk, 0 when it is not (told as a failed write is).
template <class Rec>
[[nodiscard]] int WriteRecord(FILE* file, const Rec& rec, int row) {
  RecordWritesNow now;
  return WriteRecord(now, file, rec, row) ? 1 : 0;
}

// Reads up to `count` records from record `first` into `buffer` in one
// go (reports that read a whole table at capacity would otherwise pay a
// system call per record). Returns the number of whole records read (fewer
// at the end of the file), or -1 on failure.
int ReadRecordBlock(FILE* file, void* buffer, int size, int first, int count);
template <class Rec>
int ReadRecords(FILE* file, std::vector<Rec>& out, int first, int count) {
  out.clear();
  if (count <= 0) return 0;
  std::vector<BYTE> bytes(static_cast<size_t>(count) * RecordSize<Rec>::value);
  const int n = ReadRecordBlock(file, bytes.data(), RecordSize<Rec>::value, first, count);
  if (n < 0) return -1;
  out.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) Unpack(bytes.data() + static_cast<size_t>(i) * RecordSize<Rec>::value, out[static_cast<size_t>(i)]);
  return n;
}

// Every whole record of a file, read in blocks of records. The number
// read, or -1 on failure.
template <class Rec>
int ReadAllRecords(FILE* file, std::vector<Rec>& out) {
  out.clear();
  std::vector<Rec> block;
  for (int first = 0;; first += 1024) {
    const int got = ReadRecords(file, block, first, 1024);
    if (got < 0) return -1;
    out.insert(out.end(), block.begin(), block.end());
    if (got < 1024) return static_cast<int>(out.size());
  }
}

// Paths of the year's files (filled by BuildDataFileNames).
extern char AcctPath[MAX_PATH];
extern char BudgetPath[MAX_PATH];
extern char EquipPath[MAX_PATH];
extern char FriendPath[MAX_PATH];
extern char MemberPath[MAX_PATH];
extern char SplitPath[MAX_PATH];
extern char SubAcctPath[MAX_PATH];
extern char SupportPath[MAX_PATH];
extern char TransPath[MAX_PATH];
extern char SchedulePath[MAX_PATH];
extern char ParticipantPath[MAX_PATH];
extern char ReservePath[MAX_PATH];
extern char UnitPath[MAX_PATH];
// Base name of the two account-group files (without extension).
extern char AcctGroupBase[MAX_PATH];
// The data folder of the loaded year, used for the free-space check.
extern char DataFolder[MAX_PATH];

// Handles: empty (null) when the file is not open.
extern FILE* AcctFile;
extern FILE* BudgetFile;
extern FILE* EquipFile;
extern FILE* FriendFile;
extern FILE* MemberFile;
extern FILE* SplitFile;
extern FILE* SubAcctFile;
extern FILE* SupportFile;
extern FILE* TransFile;
extern FILE* ScheduleFile;
extern FILE* ParticipantFile;
extern FILE* ReserveFile;

// Fills every path above for the data folder and the two-digit year. Names
// are "<stem><data-format major><yy>.dat"; an older file whose name differs
// only in case is found in its place.
void BuildDataFileNames(const char* folder, const char* yy);
// The same from the folder's names as just listed (`listed`).
void BuildDataFileNames(const char* folder, const char* yy, const std::vector<OwnedFolder::Entry>& listed);

int OpenReserveFile();
void CloseReserveFile();
int OpenScheduleFiles();
void CloseScheduleFiles();

// While one is alive, reads of the kept-open files (those store/YearFiles.h
// says the year's close closes) are served from a copy of each file read
// whole at its first read; writes through RecIO go
// to the file and to the copy. For passes that read every record of a file
// one at a time (the integrity check). Nothing may change the files by
// other means meanwhile, except the undo of a failed operation, which drops
// the copies.
class RecordReadCache {
 public:
  RecordReadCache();
  ~RecordReadCache();
  RecordReadCache(const RecordReadCache&) = delete;
  RecordReadCache& operator=(const RecordReadCache&) = delete;
};
void DropRecordReadCopies();
// Forgets the data folder's free space noted for the running store
// operation (at each operation's start and end).
void ForgetDataFolderRoom();
// While one is alive, the free space of the data folder is asked once and
// followed through the record writes, as within a store operation: for
// passes that write every record of a year (the rollover).
class DataFolderRoomScope {
 public:
  DataFolderRoomScope();
  ~DataFolderRoomScope();
  DataFolderRoomScope(const DataFolderRoomScope&) = delete;
  DataFolderRoomScope& operator=(const DataFolderRoomScope&) = delete;
};
// Within a store operation a record is mostly read just before it is
// written again (a balance updated): the undo journal takes the bytes it
// keeps from that read instead of reading them once more. True, with the
// bytes in `out`, when the last read of one of the kept-open files at
// `offset` was of `size` bytes and nothing was written to that file since.
bool RecentRecordRead(FILE* file, long long offset, int size, void* out);
// Forgets those reads (at each operation's start and end, and when the
// files may have changed by other means).
void ForgetRecentRecordReads();

// Opens the existing record file `name` of `folder`, a folder the program
// holds (the open year's, store/YearFolder.h, or one a YearFolderHold
// keeps), for reading and writing ("r+b"), unbuffered; null when it cannot
// be opened. The file is opened relative to the folder held, never by its
// path (errno ENOENT for no folder, or one not open). A symbolic link in
// the file's place is never followed (errno ELOOP): the year's records are
// written only into its own folder. Nor is anything but a regular file of
// the user's own used (opened without blocking, then looked at: a FIFO, a
// device, a folder, another user's file), nor a file of the year's table
// the open does not load that is larger than it ever holds
// (YearFileMostBytes): null then with errno 0, and RecordFileRefusal()
// naming the file and why.
FILE* OpenRecordFile(const OwnedFolder* folder, const std::string& name);
// The same stream, with the stdio buffering left as it is; `looked`, when
// given, gets the fstat of the file opened.
FILE* OpenRecordStream(const OwnedFolder* folder, const std::string& name, struct stat* looked);
// The words of the last refusal of OpenRecordStream; empty when its last
// open was not refused.
const std::string& RecordFileRefusal();
// The words for the year's file `path` that belongs to another user
// (`owner`, named): the books are whole, and handing the files over to the
// user mends it. Never a restore, which would put older books over them.
std::string OtherUsersFileWords(const std::string& path, uid_t owner);
// Why the last OpenRecordStream gave no stream: its refusal, or "Failed
// open: <item>" with the failed call's error (errno as it stands) as the
// reason. Show... shows it.
Outcome RecordFileOpenFailure(const char* item);
void ShowRecordFileOpenFailure(const char* item);

// Puts a record file's data on the disk, through the commit hook when one
// is set: after each record write outside a store operation, and once per
// file the operation wrote at its end. Failed ("cannot flush" and the
// file, the call's errno) when the data did not reach the disk.
Outcome CommitRecordFile(int fd);

// A seam under the record writes: an installed gate is asked before each
// record write and may refuse it; a refused write fails as an error of the
// disk would (nothing reaches the file; within a store operation, nothing
// is held). The system installs none; tests install one to fail writes at
// chosen places.
class RecordWriteGate {
 public:
  virtual ~RecordWriteGate() = default;
  virtual bool Admits(FILE* file, int row) = 0;
};

// Installs `gate` (not owned); null removes it.
void SetRecordWriteGate(RecordWriteGate* gate);

// A seam over the commit of a record file (CommitRecordFile): when set,
// `hook` puts the descriptor's data on the disk instead of FlushToDisk (a
// measurement may count and time the real flush, or skip it). Null
// restores the real flush.
void SetRecordCommitHook(std::function<bool(int fd)> hook);
