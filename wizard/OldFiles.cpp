/*
 * Reads the previous version's files whole into memory and takes values out of their bytes.
 * ReadOldFile ends as read, missing or refused, a refusal carrying its message; it tries the name
 * as written, then the spelling its folder lists, each through ReadAsNamed. TextLines and
 * SplitKeyValue break up text files, while OldFloat, OldMoney and OldText pick fields out of a
 * record by byte offset, which the caller must keep inside the record.
 */
#include "wizard/OldFiles.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/OwnedFolder.h"
#include "common/TextFileMark.h"
#include "wizard/Routines.h"

namespace wiz {

namespace {

// One read of `name` in `folder` into `file`: its answer set unless the
// name was not found (true then, `file` untouched but its path).
bool ReadAsNamed(const OwnedFolder& folder, const std::string& name, long long limit, OldFile& file) {
  file.path = folder.PathOf(name);
  file.bytes.clear();
  std::string why;
  bool refused = false;
  const int error = folder.ReadFile(
      name, limit,
      [&](const struct stat& st, int*) -> std::string {
        // Set before the checks and cleared only when all have passed, so an early return marks
        // the reason as found here and the error number is not consulted for it.
        refused = true;
        if (S_ISDIR(st.st_mode)) return "it is a folder";
        if (S_ISFIFO(st.st_mode)) return "it is not a regular file (a pipe)";
        if (!S_ISREG(st.st_mode)) return "it is not a regular file (a device)";
        if (st.st_size > limit) return "it is larger than " + std::to_string(limit) + " bytes";
        refused = false;
        return std::string();
      },
      [&](const unsigned char* bytes, std::size_t size) { file.bytes.append(reinterpret_cast<const char*>(bytes), size); },
      &why);
  if (why.empty()) {
    file.found = OldFile::Found::kRead;
    return false;
  }
  // Part of the file may have been appended before the failure; no caller gets half a file.
  file.bytes.clear();
  // True sends ReadOldFile on to look for the name in other letters; every other failure is final.
  if (!refused && (error == ENOENT || error == ENOTDIR)) return true;
  file.found = OldFile::Found::kRefused;
  if (refused || error == ELOOP || error == EFBIG)
    file.refusal = Outcome::Failed(file.path + " was not read: " +
                                   (error == ELOOP   ? std::string("it is a symbolic link")
                                    : error == EFBIG ? "it grew past " + std::to_string(limit) + " bytes while it was read"
                                                     : why) +
                                   ". The conversion reads only the previous version's own files, regular files no "
                                   "larger than it makes");
  else
    file.refusal = Outcome::Failed(FormatErrorTextStr(kErrRead, file.path), error);
  return false;
}

OldFile Refused(const std::string& path, const Look& look) {
  OldFile file;
  file.path = path;
  file.found = OldFile::Found::kRefused;
  file.refusal = Outcome::Failed(LookText(path, look) + ", so the files in it cannot be read",
                                 look.answer == LookAnswer::kCannotLook ? look.error : 0);
  return file;
}

}  // namespace

OldFile ReadOldFile(const std::string& path, long long limit) {
  OldFile file;
  file.path = path;
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The previous installation's folder is the treasurer's pick: links on
  // its way are followed, the file under its name never.
  const OwnedFolder folder =
      OwnedFolder::OpenPicked(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
  if (!folder.IsOpen()) {
    // Not there: so only when the folder above does not list it either (a
    // look that says "not there" of a listed name did not answer).
    if (!folder.Opened().NotThere()) return Refused(folder.Path(), folder.Opened());
    const std::size_t up = folder.Path().rfind('/');
    std::vector<OwnedFolder::Entry> entries;
    const Look above = OwnedFolder::OpenPicked(up == std::string::npos ? "." : up == 0 ? "/" : folder.Path().substr(0, up))
                           .List(&entries);
    // With no slash in the path `up` is npos and up + 1 wraps to 0, so the whole path is the name
    // compared.
    if (above.answer == LookAnswer::kFolder &&
        std::none_of(entries.begin(), entries.end(),
                     [&](const OwnedFolder::Entry& e) { return e.name == folder.Path().substr(up + 1); }))
      return file;
    // The folder is listed above yet would not open: a look is made up with ENOENT so that this is
    // reported as a failure, not as a missing file.
    Look listed;
    listed.answer = LookAnswer::kCannotLook;
    listed.call = "open";
    listed.error = ENOENT;
    return Refused(folder.Path(), above.answer == LookAnswer::kFolder ? listed : above);
  }
  if (!ReadAsNamed(folder, name, limit, file)) return file;
  // Not under its name as written: older data may write it in other letters.
  std::vector<OwnedFolder::Entry> entries;
  // Without the list nobody can tell whether the file is there in other letters, so the answer is
  // refused, not missing.
  if (const Look listed = folder.List(&entries); listed.answer != LookAnswer::kFolder)
    return Refused(folder.Path(), listed);
  std::string found;
  // The first match in any case is kept, but the exact spelling replaces it wherever it stands in
  // the list.
  for (const OwnedFolder::Entry& e : entries)
    if (::strcasecmp(e.name.c_str(), name.c_str()) == 0 && (found.empty() || e.name == name)) found = e.name;
  // Missing until the retry says otherwise: ReadAsNamed sets the path again and, when it returns
  // false, the answer too.
  file.path = path;
  file.found = OldFile::Found::kMissing;
  // Listed, yet not found when opened: what it holds cannot be told.
  if (!found.empty() && (found == name || ReadAsNamed(folder, found, limit, file))) {
    file.path = folder.PathOf(found);
    file.found = OldFile::Found::kRefused;
    file.refusal = Outcome::Failed(file.path + " is listed in its folder but cannot be opened", ENOENT);
  }
  return file;
}

Outcome TextLines(const std::string& marked, std::size_t maxChars, std::vector<std::string>* out) {
  out->clear();
  std::string bytes = marked;
  if (const Outcome taken = TakeTextFileMark(&bytes); !taken) return taken;
  std::vector<std::string>& lines = *out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    // A longer line loses its rest, which does not become a line of its own: with maxChars 5,
    // "abcdefgh" gives "abcde".
    std::string line = bytes.substr(at, std::min(end - at, maxChars));
    while (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Steps over the line end, so "a\nb\n" gives two lines with no empty one after them, while
    // "a\n\nb" keeps its empty middle line.
    at = end + 1;
  }
  return Outcome();
}

// Splits at the first "=", so "a=b=c" gives "a" and "b=c". Blanks stay for the caller to trim, and
// without "=" both outputs keep their former values.
bool SplitKeyValue(const std::string& line, std::string& key, std::string& value) {
  std::size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = line.substr(0, eq);
  value = line.substr(eq + 1);
  return true;
}

// Trailing zero bytes go as well, since strchr also finds the string's terminator; leading blanks
// stay.
std::string TrimLineEnd(std::string line) {
  while (!line.empty() && std::strchr("\n\r\t ", line.back())) line.pop_back();
  return line;
}

// The bits are copied, not read through a float pointer, which would break the aliasing rules and
// might be misaligned.
float OldFloat(const BYTE* rec, int off) {
  DWORD bits = static_cast<DWORD>(OldI32(rec, off));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Version 1 stores an amount as a float, the other versions as a 32-bit integer, so the wrong
// version would misread the same four bytes.
LONG OldMoney(int version, const BYTE* rec, int off) {
  return static_cast<LONG>(version == 1 ? ToCents(OldFloat(rec, off)) : CheckedCents(OldI32(rec, off)));
}

// A text that fills its field has no terminator, so the width ends it: with width 12, "Ann" and a
// zero byte give "Ann", twelve letters give all twelve.
std::string OldText(const BYTE* rec, int off, int width) {
  const char* p = reinterpret_cast<const char*>(rec + off);
  std::size_t n = 0;
  while (n < static_cast<std::size_t>(width) && p[n]) ++n;
  return std::string(p, n);
}

}  // namespace wiz
