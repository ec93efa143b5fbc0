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

#include <string>

#include "common/Outcome.h"

// The four answers of every read of a year operation's record.
enum class RecordRead { kNone, kRead, kUnreadable, kNotUnderstood };

struct RecordText {
  RecordRead answer = RecordRead::kNone;  // ReadOperationRecord gives kNone, kRead or kUnreadable only
  std::string text;                       // kRead: the whole file
  int error = 0;                          // kUnreadable: errno of the failed call, or what stands in the way
                                          // (ELOOP a symbolic link, EISDIR a folder, EMLINK more than one
                                          // name, EINVAL not a regular file, EFBIG too large, EIO, EACCES, ...)
  std::string why;                        // kUnreadable: words naming the file and why it cannot be read
};

// The most a record may hold: a journal is a few lines.
inline constexpr long long kOperationRecordLimit = 1 << 20;

// Opens `path` never through a symbolic link, takes only a regular file
// with one name, and reads it whole. kNone only when nothing is under the
// name (or the folder it would lie in is no folder); every other failure,
// and anything but a regular file of one name, is kUnreadable.
RecordText ReadOperationRecord(const std::string& path);

// Writes `bytes` as the whole record at `path`: a temporary file beside it,
// synced, renamed over the name (a link, hard or symbolic, under the name
// is replaced, never written through), the folder synced. A folder under
// the name is never replaced: failed, told. Failed, naming the file, with
// the errno, when any step failed; the name then holds what it held.
Outcome WriteOperationRecord(const std::string& path, const std::string& bytes);
// The same, but a record whose first write must leave, when cut short, a
// start of its own bytes under its own name (never a stray temporary):
// when nothing is under the name, the file is made there afresh (never
// through a link) and written in place, synced, the folder synced.
// Anything already under the name is replaced as WriteOperationRecord does.
Outcome WriteOperationRecordInPlace(const std::string& path, const std::string& bytes);

// Removes the record and syncs its folder; done when none is there. A link
// under the name goes as the name it is (what it points to stays). Never
// removes a folder: one under the name fails, told.
Outcome RemoveOperationRecord(const std::string& path);
