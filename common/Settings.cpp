#include "common/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/FileCalls.h"
#include "common/Messages.h"
#include "common/OpenRefusal.h"
#include "common/OwnedFolder.h"
#include "common/ThisComputer.h"
#include "platform/base/DiskName.h"
#include "platform/base/OwnFile.h"
#include "platform/base/Collections.h"

char SettingsFileName[MAX_PATH] = "";

struct SettingsSection {
  std::FILE* stream = nullptr;
  unsigned char buffer[kSettingsBlockRecords][kSettingsRecordSize];
  char section[9] = "";
};

namespace {

constexpr long kBlockBytes = static_cast<long>(kSettingsRecordSize) * kSettingsBlockRecords;

struct SettingsFileNode {
  char fileName[MAX_PATH] = "";
  std::FILE* stream = nullptr;
  int useCount = 0;
  SettingsFileNode* next = nullptr;
};

// The head holds no file; open files follow it.
SettingsFileNode listHead;

void CopyField(char* out, std::size_t room, const unsigned char* bytes) {
  std::size_t n = strnlen(reinterpret_cast<const char*>(bytes), room - 1);
  std::memcpy(out, bytes, n);
  out[n] = '\0';
}

void PutField(unsigned char* bytes, std::size_t room, const char* text) {
  std::size_t n = text ? strnlen(text, room - 1) : 0;
  std::memset(bytes, 0, room);
  if (n) std::memcpy(bytes, text, n);
}

bool Matches(const SettingsSection* h, const unsigned char* rec, char key, const char* item) {
  if (rec[0] == 0) return false;
  if (strncmp(reinterpret_cast<const char*>(rec), h->section, 9) != 0) return false;
  if (rec[kSettingsKeyOffset] != static_cast<unsigned char>(key)) return false;
  if (item && *item) {
    char stored[265];
    CopyField(stored, sizeof stored, rec + kSettingsItemOffset);
    if (std::strcmp(stored, item) != 0) return false;
  }
  return true;
}

// Reads the block of records at `offset` into the handle's buffer and
// clears the stream's error and end marks. The number of whole records read
// (a trailing piece shorter than a record, in a damaged file, is not a
// record), -1 when the seek failed; `readFailed` tells a failed read.
int ReadBlock(SettingsSection* h, long offset, bool* readFailed) {
  if (std::fseek(h->stream, offset, SEEK_SET) != 0) return -1;
  std::size_t bytes = std::fread(h->buffer, 1, kBlockBytes, h->stream);
  *readFailed = std::ferror(h->stream) != 0;
  std::clearerr(h->stream);
  return static_cast<int>(bytes / kSettingsRecordSize);
}

struct ScanResult {
  bool found = false;
  long matchOffset = -1;  // offset of the matching record
  int matchIndex = -1;    // its index in the handle's buffer
  long firstFree = -1;    // first free record passed
  long endOffset = 0;     // just past the last whole record read
  bool reachedEnd = false;
};

ScanResult Scan(SettingsSection* h, char key, const char* item) {
  ScanResult r;
  long offset = 0;
  for (;;) {
    bool readFailed = false;
    int count = ReadBlock(h, offset, &readFailed);
    if (count < 0 || readFailed) return r;
    for (int i = 0; i < count; ++i) {
      long at = offset + static_cast<long>(i * kSettingsRecordSize);
      if (Matches(h, h->buffer[i], key, item)) {
        r.found = true;
        r.matchOffset = at;
        r.matchIndex = i;
        return r;
      }
      if (h->buffer[i][0] == 0 && r.firstFree < 0) r.firstFree = at;
    }
    r.endOffset = offset + static_cast<long>(count * kSettingsRecordSize);
    if (count < kSettingsBlockRecords) {
      r.reachedEnd = true;
      return r;
    }
    offset += kBlockBytes;
  }
}

SettingsCommitHook commitHook = nullptr;

// The batch of a file whose writes go to its copy beside it (one at a
// time): the file's folder, held from the copy's making to its putting in
// place, the file's and the copy's names in it, and the descriptor of the
// file itself, kept while the stream writes into the copy.
struct Batch {
  std::FILE* stream = nullptr;
  OwnedFolder folder;
  std::string name;
  std::string copy;
  int original = -1;
};
Batch batch;

bool WriteRecord(SettingsSection* h, long offset, const unsigned char* rec) {
  if (std::fseek(h->stream, offset, SEEK_SET) != 0) return false;
  bool ok = std::fwrite(rec, 1, kSettingsRecordSize, h->stream) == kSettingsRecordSize;
  ok = (std::fflush(h->stream) == 0) && ok;
  // Within a batch the copy reaches the disk once, before it replaces the
  // file.
  if (batch.stream == h->stream) return ok;
  // Every record write reaches the disk before the caller goes on; one
  // that cannot is a failed write.
  if (ok) ok = commitHook ? commitHook(fileno(h->stream)) : filecalls::Sync(fileno(h->stream), SettingsFileName);
  return ok;
}

// Tells, once a run for each file, a settings file that cannot be used,
// naming what stands in the way and whose it is: the callers meet it only
// as sections that keep nothing, so the user hears of it here.
void TellRefusedOnce(const char* fileName, int error, const std::string& why) {
  static std::vector<std::string> told;
  if (std::find(told.begin(), told.end(), fileName) != told.end()) return;
  told.push_back(fileName);
  const std::string text = std::string("The settings file ") + fileName + " is not used: " +
                           OpenRefusalWords(fileName, error, why) +
                           ". The program keeps window places, report choices and warnings only in a file of your "
                           "own that you may write: until it is one, none of them is kept. Move what stands there "
                           "away, and the program makes a new one (they start as new)";
  errno = error;
  DispMessage(text.c_str(), MSG_ERROR);
}

// Puts the stream back on the file itself and drops the copy.
void DropBatch() {
  ::dup2(batch.original, fileno(batch.stream));
  ::close(batch.original);
  (void)batch.folder.RemovePlain(batch.copy);
  batch = Batch{};
}

}  // namespace

SettingsSection* OpenSettingsSection(const char* fileName, const char* section) {
  if (!fileName || !*fileName || !section) return nullptr;
  SettingsSection* h = new (std::nothrow) SettingsSection;
  if (!h) return nullptr;
  std::snprintf(h->section, sizeof h->section, "%s", section);

  SettingsFileNode* last = &listHead;
  for (SettingsFileNode* n = listHead.next; n; n = n->next) {
    if (std::strcmp(n->fileName, fileName) == 0) {
      h->stream = n->stream;
      ++n->useCount;
      std::rewind(h->stream);
      return h;
    }
    last = n;
  }
  if (std::strlen(fileName) >= MAX_PATH) {
    delete h;
    return nullptr;
  }
  SettingsFileNode* node = new (std::nothrow) SettingsFileNode;
  if (!node) {
    delete h;
    return nullptr;
  }
  // Opened for update and made when missing, in one step: a file that exists
  // is never truncated, whatever made the first open fail.
  std::FILE* f = nullptr;
  std::string why;
  int fd = OpenOwnFile(fileName, O_RDWR | O_CREAT, &why);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > kSettingsFileLimit) {
    ::close(fd);
    fd = -1;
    why = "it is larger than " + std::to_string(kSettingsFileLimit) + " bytes, more than settings ever take";
    errno = 0;
  }
  if (fd < 0) TellRefusedOnce(fileName, errno, why);
  if (fd >= 0 && !(f = fdopen(fd, "rb+"))) ::close(fd);
  if (!f) {
    delete node;
    delete h;
    return nullptr;
  }
  // Unbuffered: every handle on the file reads what any other has written.
  std::setvbuf(f, nullptr, _IONBF, 0);
  std::snprintf(node->fileName, sizeof node->fileName, "%s", fileName);
  node->stream = f;
  node->useCount = 1;
  last->next = node;
  h->stream = f;
  return h;
}

int CloseSettingsSection(SettingsSection* handle) {
  if (!handle) return 0;
  bool ok = true;
  SettingsFileNode* prev = &listHead;
  for (SettingsFileNode* n = listHead.next; n; prev = n, n = n->next) {
    if (n->stream != handle->stream) continue;
    if (--n->useCount > 0) {
      ok = std::fflush(n->stream) == 0;
    } else {
      ok = std::fclose(n->stream) == 0;
      prev->next = n->next;
      delete n;
    }
    break;
  }
  delete handle;
  return ok ? 1 : 0;
}

void SetSettingsCommitHook(SettingsCommitHook hook) { commitHook = hook; }

bool BeginSettingsBatch(SettingsSection* handle, std::string* reason) {
  std::string ignored;
  std::string& why = reason ? *reason : ignored;
  if (!handle || !handle->stream || batch.stream) {
    why = "the settings file is not open";
    return false;
  }
  const char* file = nullptr;
  for (SettingsFileNode* n = listHead.next; n; n = n->next)
    if (n->stream == handle->stream) file = n->fileName;
  if (!file) {
    why = "the settings file is not open";
    return false;
  }
  // The copy starts as the file's bytes.
  const int fd = fileno(handle->stream);
  std::string bytes;
  char buffer[16384];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  OwnedFolder folder = OwnedFolder::Open(FolderHolding(file));
  const std::string name = NameIn(file);
  std::string copy;
  const int made = folder.MakeTemporary(name, &copy);
  // The stream reads the copy as well: it is opened again, in its folder,
  // for reading and writing.
  const int copyFd = made < 0 ? -1 : OpenOwnFileIn(folder.Descriptor(), copy, O_RDWR, nullptr);
  const int error = errno;
  if (made >= 0) ::close(made);
  if (copyFd < 0) {
    why = std::strerror(error);
    if (made >= 0) (void)folder.RemovePlain(copy);
    return false;
  }
  const int original = ::dup(fd);
  if (!filecalls::WriteAll(copyFd, bytes.data(), bytes.size(), folder.PathOf(copy)) || original < 0 ||
      ::dup2(copyFd, fd) < 0) {
    why = std::strerror(errno);
    if (original >= 0) ::close(original);
    ::close(copyFd);
    (void)folder.RemovePlain(copy);
    return false;
  }
  ::close(copyFd);
  batch.stream = handle->stream;
  batch.folder = std::move(folder);
  batch.name = name;
  batch.copy = copy;
  batch.original = original;
  return true;
}

bool EndSettingsBatch(SettingsSection* handle, bool keep, std::string* reason) {
  std::string ignored;
  std::string& why = reason ? *reason : ignored;
  if (!handle || batch.stream != handle->stream) {
    why = "no batch of the settings file is open";
    return false;
  }
  const int fd = fileno(batch.stream);
  if (!keep) {
    DropBatch();
    return true;
  }
  if (!filecalls::Sync(fd, batch.folder.PathOf(batch.copy)) || !batch.folder.Replace(batch.copy, batch.name)) {
    why = std::strerror(errno);
    DropBatch();  // the file is as it was: the stream goes back to it
    return false;
  }
  // The stream stays on the copy, now the file.
  ::close(batch.original);
  batch = Batch{};
  return true;
}

bool FollowSettingPaths(const char* fileName, const std::function<std::string(const std::string&)>& follow,
                        std::string* reason) {
  SettingsSection* handle = OpenSettingsSection(fileName, "");
  if (!BeginSettingsBatch(handle, reason)) {
    CloseSettingsSection(handle);
    return false;
  }
  bool written = true, changed = false;
  for (long offset = 0; written; offset += kBlockBytes) {
    bool readFailed = false;
    const int count = ReadBlock(handle, offset, &readFailed);
    if (count < 0 || readFailed) {
      if (reason) *reason = "the settings file could not be read";
      written = false;
      break;
    }
    for (int i = 0; i < count && written; ++i) {
      unsigned char rec[kSettingsRecordSize];
      std::memcpy(rec, handle->buffer[i], sizeof rec);
      if (rec[0] == 0) continue;
      char stored[kSettingsValueMax + 1];
      CopyField(stored, sizeof stored, rec + kSettingsValueOffset);
      const std::string path = PathTextOf(stored);
      const std::string followed = DiskBytesOf(follow(path));
      if (followed == stored || followed.size() > static_cast<std::size_t>(kSettingsValueMax)) continue;
      PutField(rec + kSettingsValueOffset, kSettingsValueWrite, followed.c_str());
      written = WriteRecord(handle, offset + static_cast<long>(i) * static_cast<long>(kSettingsRecordSize), rec);
      if (!written && reason) *reason = std::strerror(errno);
      changed = true;
    }
    if (count < kSettingsBlockRecords) break;
  }
  const bool kept = EndSettingsBatch(handle, written && changed, reason) && written;
  CloseSettingsSection(handle);
  return kept;
}

int SettingsFileUseCount(const char* fileName) {
  for (SettingsFileNode* n = listHead.next; n; n = n->next)
    if (fileName && std::strcmp(n->fileName, fileName) == 0) return n->useCount;
  return 0;
}

void GetSettingString(SettingsSection* handle, char key, const char* item, const char* def, const char* format,
                      char* out, size_t size) {
  if (!out || size == 0) return;
  const size_t room = std::min<size_t>(size, kSettingsValueMax + 1);
  if (handle) {
    ScanResult r = Scan(handle, key, item);
    if (r.found) {
      // A value stored by another program may be longer than the room.
      CopyField(out, room, handle->buffer[r.matchIndex] + kSettingsValueOffset);
      return;
    }
  }
  if (!def) {
    out[0] = '\0';
    return;
  }
  std::snprintf(out, room, format ? format : "%s", def);
}

void GetSettingText(SettingsSection* handle, char key, const char* def, char* out, size_t size) {
  GetSettingString(handle, key, nullptr, def, "%s", out, size);
}

BOOL GetSettingFlag(SettingsSection* handle, char key, int def) {
  char value[kSettingsValueMax + 1];
  GetSettingString(handle, key, nullptr, def ? "Y" : "N", "%s", value);
  return value[0] == 'Y';
}

int GetSettingInt(SettingsSection* handle, char key, int def) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", def);
  char value[kSettingsValueMax + 1];
  GetSettingString(handle, key, nullptr, text, "%s", value);
  long n = std::strtol(value, nullptr, 10);
  if (n > 2147483647L) n = 2147483647L;
  if (n < -2147483647L - 1) n = -2147483647L - 1;
  return static_cast<int>(n);
}

float GetSettingFloat(SettingsSection* handle, char key, float def) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(def));
  char value[kSettingsValueMax + 1];
  GetSettingString(handle, key, nullptr, text, "%s", value);
  return std::strtof(value, nullptr);
}

int PutSettingString(SettingsSection* handle, char key, const char* item, const char* value) {
  if (!handle) return 0;
  if (!value) value = "";
  if (std::strlen(value) > static_cast<std::size_t>(kSettingsValueMax)) {
    char text[256];
    std::snprintf(text, sizeof text, "The setting %s %c is too long to be stored (at most %d characters)",
                  handle->section, key, kSettingsValueMax);
    DispMessage(text, MSG_ERROR);
    return 0;
  }
  ScanResult r = Scan(handle, key, item);
  unsigned char rec[kSettingsRecordSize];
  long offset;
  if (r.found) {
    std::memcpy(rec, handle->buffer[r.matchIndex], kSettingsRecordSize);
    offset = r.matchOffset;
  } else if (r.reachedEnd) {
    std::memset(rec, 0, sizeof rec);
    PutField(rec + kSettingsSectionOffset, 9, handle->section);
    rec[kSettingsKeyOffset] = static_cast<unsigned char>(key);
    PutField(rec + kSettingsItemOffset, 265, item);
    offset = r.firstFree >= 0 ? r.firstFree : r.endOffset;
  } else {
    return 0;
  }
  // The value fills 255 bytes; the last 6 bytes of its area keep what they held.
  PutField(rec + kSettingsValueOffset, kSettingsValueWrite, value);
  // A value stored again unchanged costs no write (and no wait for the
  // disk): forms remember their choices after every save.
  if (r.found && std::memcmp(rec, handle->buffer[r.matchIndex], kSettingsRecordSize) == 0) return 1;
  return WriteRecord(handle, offset, rec) ? 1 : 0;
}

namespace {
std::string ComputerItem(const char* item) { return std::string(item ? item : "") + "(computer)"; }

// The path of `key` and `item` as text, else `def` as it is.
void GetPathOf(SettingsSection* handle, char key, const char* item, const char* def, char* out, size_t size) {
  if (!out || size == 0) return;
  ScanResult r;
  if (handle) r = Scan(handle, key, item);
  if (!r.found) {
    std::snprintf(out, size, "%s", def ? def : "");
    return;
  }
  char stored[kSettingsValueMax + 1];
  CopyField(stored, sizeof stored, handle->buffer[r.matchIndex] + kSettingsValueOffset);
  // Never a path cut to the room given (a byte the text carries takes
  // three characters): one that does not fit reads as none kept.
  const std::string path = PathTextOf(stored);
  std::snprintf(out, size, "%s", path.size() < size ? path.c_str() : def ? def : "");
}

}  // namespace

void GetSettingPath(SettingsSection* handle, char key, const char* def, char* out, size_t size) {
  GetPathOf(handle, key, nullptr, def, out, size);
}

int PutSettingPath(SettingsSection* handle, char key, const char* path) {
  return PutSettingString(handle, key, nullptr, DiskBytesOf(path ? path : "").c_str());
}

void GetSettingPathChosenHere(SettingsSection* handle, char key, const char* item, const char* def, char* out,
                              size_t size) {
  char computer[kSettingsValueMax + 1] = "";
  GetSettingString(handle, key, ComputerItem(item).c_str(), "", "%s", computer, sizeof computer);
  if (ThisComputer().empty() || ThisComputer() != computer) handle = nullptr;  // the default
  GetPathOf(handle, key, item, def, out, size);
}

int PutSettingPathChosenHere(SettingsSection* handle, char key, const char* item, const char* path) {
  return PutSettingString(handle, key, item, DiskBytesOf(path ? path : "").c_str()) &&
         PutSettingString(handle, key, ComputerItem(item).c_str(), ThisComputer().c_str());
}

int PutSettingText(SettingsSection* handle, char key, const char* value) {
  return PutSettingString(handle, key, nullptr, value);
}

int PutSettingFlag(SettingsSection* handle, char key, int flag) {
  return PutSettingString(handle, key, nullptr, flag ? "Y" : "N");
}

int PutSettingInt(SettingsSection* handle, char key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return PutSettingString(handle, key, nullptr, text);
}

int PutSettingFloat(SettingsSection* handle, char key, float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return PutSettingString(handle, key, nullptr, text);
}

void DeleteSettingKey(SettingsSection* handle, char key) {
  if (!handle) return;
  static const unsigned char kFree[kSettingsRecordSize] = {};
  long offset = 0;
  for (;;) {
    bool readFailed = false;
    int count = ReadBlock(handle, offset, &readFailed);
    if (count < 0) return;
    for (int i = 0; i < count; ++i)
      if (Matches(handle, handle->buffer[i], key, nullptr))
        WriteRecord(handle, offset + static_cast<long>(i * kSettingsRecordSize), kFree);
    if (count < kSettingsBlockRecords) return;
    offset += kBlockBytes;
  }
}

// String arrays: one record per element, the item name being the element's
// index.

void GetSettingArray(SettingsSection* handle, char key, CStringArray& array) {
  array.RemoveAll();
  if (!handle) return;
  // One pass over the file gathers every item of the key (the first record
  // of an item counts, as for a single read); the elements then follow from
  // index 0 up to the first one missing.
  std::unordered_map<std::string, std::string> items;
  for (long offset = 0;; offset += kBlockBytes) {
    bool readFailed = false;
    int count = ReadBlock(handle, offset, &readFailed);
    if (count < 0 || readFailed) break;
    for (int i = 0; i < count; ++i) {
      const unsigned char* rec = handle->buffer[i];
      if (!Matches(handle, rec, key, nullptr)) continue;
      char item[265];
      CopyField(item, sizeof item, rec + kSettingsItemOffset);
      if (items.count(item)) continue;
      char value[kSettingsValueMax + 1];
      CopyField(value, sizeof value, rec + kSettingsValueOffset);
      items.emplace(item, value);
    }
    if (count < kSettingsBlockRecords) break;
  }
  for (int i = 0;; ++i) {
    auto found = items.find(std::to_string(i));
    if (found == items.end() || found->second == "<dummy>") break;
    array.Add(CString(found->second));
  }
}

int PutSettingArray(SettingsSection* handle, char key, CStringArray* array) {
  DeleteSettingKey(handle, key);
  if (!array) return 0;
  int count = static_cast<int>(array->GetSize());
  for (int i = 0; i < count; ++i) {
    char item[16];
    std::snprintf(item, sizeof item, "%d", i);
    PutSettingString(handle, key, item, array->GetAt(i));
  }
  return count;
}

void DecodeSettingsRecord(const unsigned char* bytes, SettingsRecord& rec) {
  CopyField(rec.section, sizeof rec.section, bytes + kSettingsSectionOffset);
  rec.key = static_cast<char>(bytes[kSettingsKeyOffset]);
  CopyField(rec.item, sizeof rec.item, bytes + kSettingsItemOffset);
  CopyField(rec.value, sizeof rec.value, bytes + kSettingsValueOffset);
}

void EncodeSettingsRecord(const SettingsRecord& rec, unsigned char* bytes) {
  std::memset(bytes, 0, kSettingsRecordSize);
  PutField(bytes + kSettingsSectionOffset, 9, rec.section);
  bytes[kSettingsKeyOffset] = static_cast<unsigned char>(rec.key);
  PutField(bytes + kSettingsItemOffset, 265, rec.item);
  PutField(bytes + kSettingsValueOffset, 261, rec.value);
}
