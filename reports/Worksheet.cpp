/*
 * Keeps saved worksheet layouts in a file of fixed-size records that are found by reading from the
 * start. An update opens one stream, asks FindWorksheet for the slot of a title and hands that
 * slot to WriteWorksheet on the same stream. WorksheetRecord turns its bytes into text and back,
 * and a record whose title is empty counts as free. Listing the titles opens and closes a stream
 * of its own.
 */
#include "reports/Worksheet.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "platform/base/OwnFile.h"
#include "common/RegularFile.h"

char WorksheetFileName[MAX_PATH];

namespace {

// A field's last byte is its end mark: a damaged file with no end mark
// gives the text the field can hold, as a save would have cut it.
std::string Field(const unsigned char* at, int size) {
  const char* text = reinterpret_cast<const char*>(at);
  return std::string(text, strnlen(text, static_cast<size_t>(size - 1)));
}

// Clearing the whole field first removes the tail of a longer earlier text and leaves the end mark
// in place: the heading "Registration" is stored as "Registra" and a zero.
void PutField(unsigned char* at, int size, const std::string& text) {
  std::memset(at, 0, static_cast<size_t>(size));
  std::memcpy(at, text.data(), std::min(text.size(), static_cast<size_t>(size - 1)));
}

// The caller keeps `index` in 0-9: heading 9 starts at 32 + 9 * 9 = 113 and ends at byte 121 of
// 128.
unsigned char* HeadingAt(unsigned char* bytes, int index) {
  return bytes + kWorksheetTitleSize + index * kWorksheetHeadingSize;
}

}  // namespace

std::string WorksheetRecord::Title() const { return Field(bytes, kWorksheetTitleSize); }

std::string WorksheetRecord::Heading(int index) const {
  return Field(bytes + kWorksheetTitleSize + index * kWorksheetHeadingSize, kWorksheetHeadingSize);
}

void WorksheetRecord::SetTitle(const std::string& title) { PutField(bytes, kWorksheetTitleSize, title); }

void WorksheetRecord::SetHeading(int index, const std::string& heading) {
  PutField(HeadingAt(bytes, index), kWorksheetHeadingSize, heading);
}

// Stored titles hold at most 31 characters, so a longer `title` matches nothing, even if its cut
// form is stored.
bool FindWorksheet(std::FILE* file, const std::string& title, bool* found, int* slot, WorksheetRecord* record,
                   CString* error) {
  *found = false;
  int index = 0, blank = -1;
  WorksheetRecord read;
  if (std::fseek(file, 0, SEEK_SET) != 0) {
    FormatErrorTextStr(*error, ERR_READ, "worksheets");
    return false;
  }
  // A partial record at the end counts as the end of the file.
  while (std::fread(read.bytes, kWorksheetRecordSize, 1, file) == 1) {
    const std::string stored = read.Title();
    if (stored == title) {
      *found = true;
      blank = index;
      break;
    }
    // Later blanks replace earlier ones: with A, blank, B, blank a new title gets slot 3, while B
    // gets its own slot 2.
    if (stored.empty()) blank = index;
    ++index;
  }
  // fread also stops short at the end of the file, so the error flag must be tested before it is
  // cleared.
  if (!*found && std::ferror(file)) {
    std::clearerr(file);
    FormatErrorTextStr(*error, ERR_READ, "worksheets");
    return false;
  }
  std::clearerr(file);
  if (slot) *slot = blank != -1 ? blank : index;
  if (*found && record) *record = read;
  return true;
}

bool WriteWorksheet(std::FILE* file, int slot, const WorksheetRecord& record, CString* error) {
  // The seek is also what lets an update stream turn from reading to writing. A slot equal to the
  // record count appends, over any partial record there.
  if (std::fseek(file, static_cast<long>(slot) * kWorksheetRecordSize, SEEK_SET) != 0) {
    FormatErrorTextStr(*error, ERR_SEEK, "worksheets");
    return false;
  }
  // Flushing here makes a full disk show as a failed write now, not at close.
  if (std::fwrite(record.bytes, kWorksheetRecordSize, 1, file) != 1 || std::fflush(file) != 0) {
    FormatErrorTextStr(*error, ERR_WRITE, "worksheets");
    return false;
  }
  return true;
}

std::FILE* OpenWorksheetFile(const char* path, std::string* why) {
  std::FILE* f = OpenOwnStream(path, "rb+", why);
  // The "x" mode refuses an existing file, so one that appeared since the first try is not
  // emptied.
  if (f == nullptr && errno == ENOENT) f = OpenOwnStream(path, "w+bx", why);
  struct stat st {};
  if (f != nullptr && ::fstat(fileno(f), &st) == 0 && st.st_size > kWorksheetFileLimit) {
    std::fclose(f);
    *why = "it is larger than " + std::to_string(kWorksheetFileLimit) + " bytes, more than worksheets ever take";
    // Zero errno tells the caller that the reason is in `why`, not in a system error.
    errno = 0;
    return nullptr;
  }
  return f;
}

bool ReadWorksheetTitles(const char* path, std::vector<std::string>* titles, CString* error) {
  titles->clear();
  std::string why;
  std::FILE* f = OpenRegularStream(path, kWorksheetFileLimit, &why);
  if (f == nullptr && errno == ENOENT) return true;  // no worksheets yet
  if (f == nullptr) {
    FormatErrorTextStr(*error, ERR_OPEN, path);
    if (errno == 0) *error += (": " + why).c_str();
    return false;
  }
  WorksheetRecord rec;
  while (std::fread(rec.bytes, kWorksheetRecordSize, 1, f) == 1)
    if (!rec.Title().empty()) titles->push_back(rec.Title());
  // The flag must be read before fclose, which ends the stream.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    FormatErrorTextStr(*error, ERR_READ, path);
    return false;
  }
  return true;
}
