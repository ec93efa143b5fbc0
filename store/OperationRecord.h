// The one reader and the one writer of every record a year operation keeps
// on the disk: the year's journal, the record of an operation's outcome,
// the program folder's journal, the journals it keeps aside, the mark an
// earlier version left. A year's folder may have been copied in from
// anywhere, so whatever lies under a record's name is input: a symbolic
// link or a second name of another file there (one of another year's books)
// is never read as the record nor written through, and a folder there is
// never taken for one.
//
// Every read of such a record ends in one of four answers. The reader here
// gives the first three; the record's own parser gives the fourth. Only
// "none" and "read" are ever acted on: a record that cannot be read, or is
// not understood, may say anything, so nothing it could decide is done.
#pragma once

#include <sys/stat.h>

#include <string>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"

// The four answers of every read of a year operation's record.
enum class RecordRead { kNone, kRead, kUnreadable, kNotUnderstood };

struct RecordText {
  RecordRead answer = RecordRead::kNone;  // ReadOperationRecord gives kNone, kRead or kUnreadable only
  std::string text;                       // kRead: the whole file
  int error = 0;                          // kUnreadable: errno of the failed call, or what stands in the way
                                          // (ELOOP a symbolic link, EISDIR a folder, EMLINK more than one
                                          // name, EINVAL not a regular file, EFBIG too large, EIO, EACCES, ...)
  std::string why;                        // kUnreadable: words naming the file and why it cannot be read
  std::string reason;                     // kUnreadable: why alone ("it is a symbolic link, ...")
};

// The most a record may hold: a journal is a few lines.
inline constexpr long long kOperationRecordLimit = 1 << 20;

// Opens `path` never through a symbolic link, takes only a regular file
// with one name, and reads it whole. kNone only when nothing is under the
// name (or the folder it would lie in is no folder); every other failure,
// and anything but a regular file of one name, is kUnreadable.
RecordText ReadOperationRecord(const std::string& path);
// The same for `name` in the open folder `folder` (its owner): a folder
// that is not open answers as its open did (not there: kNone; else
// kUnreadable, saying why).
RecordText ReadOperationRecord(const OwnedFolder& folder, const std::string& name);

// Writes `bytes` as the whole record at `path`: a temporary file beside it,
// synced, renamed over the name (a link, hard or symbolic, under the name
// is replaced, never written through), the folder synced. A folder under
// the name is never replaced: failed, told. Failed, naming the file, with
// the errno, when any step failed; the name then holds what it held.
Outcome WriteOperationRecord(const std::string& path, const std::string& bytes);
Outcome WriteOperationRecord(const OwnedFolder& folder, const std::string& name, const std::string& bytes);
// The same for a record written in place, whose write cut short must leave
// a start of its own bytes under its own name (never a stray temporary):
// the record itself when it is there as a file of its own (a regular file
// with one name) is cut and written again; anything else under the name (a
// link, hard or symbolic) goes as the name it is, and the file is made
// there afresh (O_CREAT|O_EXCL|O_NOFOLLOW); synced, the folder synced. A
// folder under the name fails, told.
Outcome WriteOperationRecordInPlace(const std::string& path, const std::string& bytes);
Outcome WriteOperationRecordInPlace(const OwnedFolder& folder, const std::string& name, const std::string& bytes);

// Whether the file at `path`, looked at as `st` and named twice, has for
// its other name the one a whole write keeps beside it while it replaces it
// (OwnedFolder::Replace: "<name>.XXXXXX"), which a step that
// failed or was stopped may leave until the next tidy: the same file named
// twice in its own folder, never another's.
bool SecondNameIsAWholeWrites(const std::string& path, const struct stat& st);
bool SecondNameIsAWholeWrites(const OwnedFolder& folder, const std::string& name, const struct stat& st);

// Removes the record and syncs its folder; done when none is there. A link
// under the name goes as the name it is (what it points to stays). Never
// removes a folder: one under the name fails, told.
Outcome RemoveOperationRecord(const std::string& path);
Outcome RemoveOperationRecord(const OwnedFolder& folder, const std::string& name);

// The four answers of every removal a year operation's carrying-out makes
// of a file the program keeps in a year's folder (its journals, their
// temporaries, the integrity mark, the marks of stopped runs): removed;
// not there; something else stands under the name (a folder, a symbolic
// link, a file with a second name, anything but a regular file): none the
// program made, so it is left in place and the operation goes on, the name
// noted as one to move out of the folder (YearNamesLeftInPlace); failed,
// with the failed call's errno and words naming the file. Only the last
// ever stops an operation, and a failed call may pass.
enum class Removal { kRemoved, kNotThere, kLeftInPlace, kFailed };
struct RemovalDone {
  Removal answer = Removal::kNotThere;
  Outcome failure;  // kFailed: what failed, with its errno
  explicit operator bool() const { return answer != Removal::kFailed; }
};
// Removes the program's own file `name` of the open folder as above; the
// folder is not flushed (the caller flushes it once for all its removals).
RemovalDone RemoveOwnFile(const OwnedFolder& folder, const std::string& name);
// Why what stands under `name` in `folder` is none the program made ("a
// folder", "a symbolic link", ...): kNotItsKind with those words in
// `what`; kFile when it is a regular file of one name (or the second name
// a whole write keeps); kNotThere, or kCannotLook, as the look answered.
Look LookAtOwnFile(const OwnedFolder& folder, const std::string& name);

// Notes `named` (a path and what stands there) among the names left in
// place, once however often it is met.
void NoteLeftInPlace(const std::string& named);
// The names left in place since the last call, each with what it is, and
// forgotten: the words that name them once, as what to move out of the
// year's folder (empty when none was). `who` went on without them: an
// operation (none given), or the program's start for its tidy, which
// looks in the program folder too.
std::string YearNamesLeftInPlace(const char* who = nullptr);

// Moves the record at `from` (whatever stands under that name) to the name
// `to`, never replacing what stands there, then syncs the folder. Failed
// with EEXIST, naming `to`, when the name is taken (nothing moved); failed,
// naming both, when a step failed.
Outcome RenameOperationRecord(const std::string& from, const std::string& to);
Outcome RenameOperationRecord(const OwnedFolder& folder, const std::string& from, const std::string& to);
