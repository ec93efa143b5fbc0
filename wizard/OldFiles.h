// Reading the previous installation's files: text lines of key and value,
// and fixed-size binary records with their little-endian fields.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "common/Outcome.h"
#include "platform/base/types.h"
#include "store/Records.h"

namespace wiz {

// A file of the previous installation, read whole. Another program, a
// damaged disk or a hand may have put anything under its name: only a
// regular file is read (never through a symbolic link, never a FIFO,
// whose read would wait for ever, a device or a folder), and only when it
// holds no more than such a file of the previous version can hold (a read
// of a huge file would exhaust memory).
struct OldFile {
  enum class Found {
    kRead,     // `bytes` holds the file
    kMissing,  // nothing under the name, in any case of its letters
    kRefused,  // `refusal` says why, naming the file
  };
  Found found = Found::kMissing;
  // The path read: the name as the disk has it (older data may differ in
  // the case of its letters).
  std::string path;
  std::string bytes;
  // Why it was not read: what stands under the name, or the failed call
  // (with its errno).
  Outcome refusal;
};
// Reads `path`, at most `limit` bytes. A name not found as it is written is
// looked for in its folder whatever the case of its letters; a folder that
// cannot be listed then refuses the file (what it holds cannot be told),
// never reads as one without it.
OldFile ReadOldFile(const std::string& path, long long limit);

// The lines of a text file's bytes into `lines`, each without its line end
// (LF, or CR LF) and cut to `maxChars` characters; a last line without a
// line end counts. A byte-order mark before the first line (a text editor
// may have saved the file) is read as common/TextFileMark.h reads one:
// failed, `lines` empty, with its words when it refuses it.
Outcome TextLines(const std::string& bytes, std::size_t maxChars, std::vector<std::string>* lines);

// Text before the first "=" and after it; false without "=".
bool SplitKeyValue(const std::string& line, std::string& key, std::string& value);
// Drops line feeds, carriage returns, tabs and blanks from the end.
std::string TrimLineEnd(std::string line);

// Fields of an old record (packed, little-endian, int16 widened with sign).
inline LONG OldI16(const BYTE* rec, int off) {
  return static_cast<SHORT>(static_cast<WORD>(rec[off] | (rec[off + 1] << 8)));
}
inline LONG OldI32(const BYTE* rec, int off) {
  return static_cast<LONG>(static_cast<DWORD>(rec[off]) | (static_cast<DWORD>(rec[off + 1]) << 8) |
                           (static_cast<DWORD>(rec[off + 2]) << 16) | (static_cast<DWORD>(rec[off + 3]) << 24));
}
float OldFloat(const BYTE* rec, int off);
// A text field of `width` bytes, cut at its terminator (or the width).
std::string OldText(const BYTE* rec, int off, int width);
// Money of an old record: float dollars in version 1, int32 cents after;
// a value out of range counts as a bad amount (wiz::ToCents).
LONG OldMoney(int version, const BYTE* rec, int off);

// A record of the new layout with every field zero.
template <class Rec>
Rec Cleared() {
  BYTE zero[RecordSize<Rec>::value] = {};
  Rec rec;
  Unpack(zero, rec);
  return rec;
}

}  // namespace wiz
