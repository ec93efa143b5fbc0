// The copy routine shared by backup, restore and the rollover: a run of files
// copied to temporary names, checked, and renamed into place together.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/TornelApp.h"
#include "common/ConfigFile.h"
#include "common/Crc32.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"
#include "store/DataFiles.h"
#include "store/YearFolder.h"

namespace {

CopyStepGate& Gate() {
  static CopyStepGate gate;
  return gate;
}

bool GateAdmits(const std::string& path) { return !Gate() || Gate()(path.c_str()); }

// One file of a run.
struct CopyItem {
  std::string caption;  // progress caption
  std::string source;
  std::string destination;
  bool required = true;       // a failure stops the run
  bool missingSource = false;  // the copy is an empty file
  std::string temporary;      // filled while the run goes on
  std::string keptAside;      // the replaced destination, while renaming
  bool hadDestination = false;
  bool placed = false;
  bool whole = false;  // a copy of its source, not an empty stand-in
};

constexpr std::size_t kChunk = 10240;

std::string FolderOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A failed step of a copy run: what failed and the file, with the errno of
// the failed call as it stands.
Outcome CopyFailure(const char* what, const std::string& path) {
  return Outcome::FailedCall(std::string(what) + " " + path);
}

// Opens `source` for reading, never through a symbolic link, and only a
// regular file: a year's folder or a backup set copied in may hold a link
// under a record file's name, which would have the copy take whatever it
// points to (a FIFO's read would wait for ever). Null, errno set, when not.
std::FILE* OpenCopySource(const std::string& source) {
  const int fd = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::FILE* in = regular ? ::fdopen(fd, "rb") : nullptr;
  if (!in) {
    const int error = regular ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = error;
  }
  return in;
}

// Makes `target` afresh for the copy: whatever lies under the name (a copy
// a stop left, a link put there) goes as the name it is, so that the copy
// is never written through a link or into a file with another name. A
// folder there stays, and the open fails. -1, errno set, when not made.
int MakeCopyTarget(const std::string& target) {
  constexpr int kFresh = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
  int fd = filecalls::Open(target, kFresh, 0600);
  if (fd < 0 && errno == EEXIST) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return -1;
    }
    if (!filecalls::Unlink(target)) return -1;
    fd = filecalls::Open(target, kFresh, 0600);
  }
  return fd;
}

// Copies `source` to `target` (a name the caller chose), synced, and checks
// the copy's size, and with `expected` its checksum too, against what the
// set's check read; `shownAs` names the destination in a message. A failure
// names the file.
Outcome CopyFilesToDisks(const std::string& source, const std::string& target, const std::string& shownAs,
                         const BackupSetFile* expected) {
  const auto fail = CopyFailure;
  if (SameFolderPath(source, shownAs)) {
    errno = 0;
    return fail("A file cannot be copied onto itself:", shownAs);
  }
  std::FILE* in = OpenCopySource(source);
  if (!in) return fail("Could not open source file", source);
  struct stat st;
  const long long size = ::fstat(fileno(in), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
  StopPoint(target.c_str());
  const int out = GateAdmits(target) ? MakeCopyTarget(target) : -1;
  if (out < 0) {
    std::fclose(in);
    return fail("Could not open destination file", shownAs);
  }
  ::fchmod(out, 0600);
  std::vector<char> buffer(kChunk);
  long long copied = 0;
  std::uint32_t crc = 0xFFFFFFFFu;
  const char* problem = nullptr;
  const std::string* problemPath = &shownAs;
  for (;;) {
    // A restore's copy reads one byte past the size checked at most: a
    // file that grew since (or one of any size) is never read further.
    std::size_t want = kChunk;
    if (expected && expected->size + 1 - copied < static_cast<long long>(kChunk))
      want = static_cast<std::size_t>(expected->size + 1 - copied);
    const std::size_t n = std::fread(buffer.data(), 1, want, in);
    if (n < kChunk && std::ferror(in)) {
      problem = "Could not read source file";
      problemPath = &source;
      break;
    }
    if (n > 0) {
      if (!CheckDiskSpace(FolderOf(target).c_str(), static_cast<unsigned long>(n))) {
        errno = ENOSPC;
        problem = "Could not write destination file";
        break;
      }
      if (!filecalls::WriteAll(out, buffer.data(), n, target)) {
        problem = "Could not write destination file";
        break;
      }
      crc = Crc32Update(crc, reinterpret_cast<const unsigned char*>(buffer.data()), n);
      copied += static_cast<long long>(n);
    }
    if (n < want || (expected && copied > expected->size)) break;
  }
  std::fclose(in);
  int error = errno;
  if (!problem && !filecalls::Sync(out, target)) problem = "Could not write destination file", error = errno;
  if (!filecalls::Close(out, target) && !problem) problem = "Could not write destination file", error = errno;
  // A copy of another size than its source (the source changed, or the disk
  // lost data) is no copy; nor is a restore's copy of other bytes than the
  // set's check read (a stick that reads differently the second time).
  if (!problem && expected && (copied != expected->size || (crc ^ 0xFFFFFFFFu) != expected->checksum)) {
    error = 0;  // no call failed: the bytes differ
    problem = "The file changed since the backup set was checked, and is not restored:";
    problemPath = &source;
  }
  if (!problem && copied != size) {
    error = 0;  // no call failed: the sizes differ
    problem = "The copy is incomplete:";
  }
  if (problem) {
    std::remove(target.c_str());
    errno = error;
    return fail(problem, *problemPath);
  }
  return Outcome();
}

// Copies `item.source` to its temporary name and checks the copy's size.
Outcome CopyToTemporary(CopyItem& item) {
  item.temporary = item.destination + ".part~";
  const Outcome copied = CopyFilesToDisks(item.source, item.temporary, item.destination, nullptr);
  if (!copied) item.temporary.clear();
  return copied;
}

// An empty file under the temporary name, for a program file whose copy
// failed: the set stays complete and says the file was missing.
Outcome EmptyTemporary(CopyItem& item) {
  item.temporary = item.destination + ".part~";
  const int fd = GateAdmits(item.temporary) ? MakeCopyTarget(item.temporary) : -1;
  if (fd < 0 || !filecalls::Close(fd, item.temporary))
    return CopyFailure("Could not write destination file", item.destination);
  return Outcome();
}

void DropTemporaries(std::vector<CopyItem>& items) {
  for (CopyItem& item : items)
    if (!item.temporary.empty() && !item.placed) std::remove(item.temporary.c_str());
}

// Puts back what the placed items replaced, newest first.
void UnplaceAll(std::vector<CopyItem>& items) {
  for (std::size_t j = items.size(); j-- > 0;) {
    CopyItem& item = items[j];
    if (!item.placed) continue;
    if (item.hadDestination)
      std::rename(item.keptAside.c_str(), item.destination.c_str());
    else
      std::remove(item.destination.c_str());
    item.placed = false;
    item.temporary.clear();
  }
}

// Renames every temporary into place; the replaced files are kept aside until
// all are placed and the folders synced, and put back when a step fails.
Outcome PlaceAll(std::vector<CopyItem>& items) {
  std::size_t failed = items.size();
  for (std::size_t i = 0; i < items.size() && failed == items.size(); ++i) {
    CopyItem& item = items[i];
    if (item.temporary.empty()) continue;
    struct stat st;
    item.hadDestination = ::lstat(item.destination.c_str(), &st) == 0;
    if (item.hadDestination) {
      item.keptAside = item.destination + ".old~";
      StopPoint(item.keptAside.c_str());
      if (!filecalls::Rename(item.destination, item.keptAside)) {
        item.hadDestination = false;
        failed = i;
        break;
      }
    }
    StopPoint(item.destination.c_str());
    if (!GateAdmits(item.destination) || !filecalls::Rename(item.temporary, item.destination)) {
      if (item.hadDestination) std::rename(item.keptAside.c_str(), item.destination.c_str());
      item.hadDestination = false;
      failed = i;
      break;
    }
    item.placed = true;
  }
  // The renames last only once their folders reached the disk; until then
  // the replaced files stay aside.
  std::string unsynced;
  if (failed == items.size() && !items.empty()) {
    if (!SyncFolderOf(items.front().destination)) unsynced = items.front().destination;
    else if (!SyncFolderOf(items.back().destination)) unsynced = items.back().destination;
  }
  if (failed != items.size() || !unsynced.empty()) {
    const Outcome failure = CopyFailure("Could not put the copy in place:",
                                        unsynced.empty() ? items[failed].destination : FolderOf(unsynced));
    UnplaceAll(items);
    DropTemporaries(items);
    return failure;
  }
  for (CopyItem& item : items)
    if (item.hadDestination) std::remove(item.keptAside.c_str());
  return Outcome();
}

// "preferences" for "Preferences...": how a message names a program file.
std::string CopyName(const std::string& caption) {
  std::string name = caption.substr(0, caption.find("..."));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

void SetCopyStepGate(CopyStepGate gate) { Gate() = std::move(gate); }

Outcome CopySyncedFile(const std::string& source, const std::string& target, const std::string& shownAs,
                       const BackupSetFile* expected) {
  return CopyFilesToDisks(source, target, shownAs, expected);
}

std::vector<ProgramFileCopy> ProgramFileCopies(const char* programFolder) {
  return {
      {"Configuration...", ConfigFileName, "cnfg", true},
      {"Unit settings...", UnitSettingsPath(programFolder), "unitset", true},
      {"Preferences...", SettingsFileName, "udata", false},
      {"Worksheets...", WorksheetFileName, "worksht", false},
      {"Labels...", MailLabelFileName, "labels", false},
      {"Notepad...", JoinPath(programFolder, NotepadFileName), "notes", false},
  };
}

Outcome BackupFiles(const char* yy, const char* programFolder, const char* folderA, const char* folderB,
                    int direction, int flags) {
  return BackupFiles(yy, programFolder, folderA, folderB, direction, flags, nullptr);
}

namespace {

// The year's record files of `from`, each to its place in `to`.
void AddRecordCopies(const char* yy, const std::string& from, const std::string& to,
                     std::vector<CopyItem>* items) {
  for (const std::string& name : YearFolder(from, yy).RecordFiles()) {
    CopyItem item;
    item.caption = name + "...";
    item.source = JoinPath(from, name);
    // A file of the same name in another case (made elsewhere) is the one
    // the store opens: it is the one replaced.
    item.destination = ResolvePathCase(JoinPath(to, name));
    items->push_back(item);
  }
}

// The program files, to the backup folder (`direction` 1) or back. Failed
// when a file the program needs is missing.
Outcome AddProgramCopies(const char* programFolder, const std::string& backupFolder, int direction,
                         std::vector<CopyItem>* items) {
  const std::string major = DataFormatMajor();
  const auto bu = [&](const std::string& stem) { return JoinPath(backupFolder, stem + major + ".bu"); };
  for (const ProgramFileCopy& f : ProgramFileCopies(programFolder)) {
    // The configuration names this installation's folders; it is never
    // copied back.
    if (!direction && f.stem == "cnfg") continue;
    CopyItem item;
    item.caption = f.caption;
    item.source = direction ? f.file : bu(f.stem);
    item.destination = direction ? bu(f.stem) : f.file;
    item.required = f.required;
    const bool isNotes = f.stem == "notes";
    if (!FileExists(item.source.c_str())) {
      if (item.required) return CopyFailure("Could not open source file", item.source);
      // A program file the installation has not made yet: its copy is an
      // empty file. Restoring one a backup lacks keeps the program's own.
      if (!direction || isNotes) continue;
      item.missingSource = true;
    }
    items->push_back(item);
  }
  return Outcome();
}

// Copies each item beside its place; done when all arrived (`left` names
// the optional ones a backup goes on without).
Outcome CopyAllAside(std::vector<CopyItem>& items, int direction, int total, std::vector<std::string>* left) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    CopyItem& item = items[i];
    if (IsCancelRequested()) return Outcome::Cancelled();
    ReportProgress(item.caption.c_str(), static_cast<int>(i) + 1, total);
    // A backup keeps going without an optional program file: the new set
    // has no copy of it (its manifest names none), and a copy an earlier
    // set left in the folder stays. A restore changes nothing unless every
    // file arrived.
    const bool optional = !item.required && direction;
    if (item.missingSource) {
      const Outcome standIn = EmptyTemporary(item);
      if (standIn) continue;
      if (!optional) return standIn;
      // No stand-in either: the earlier set's file stays where it is.
      left->push_back("the " + CopyName(item.caption) + " copy (" + std::strerror(standIn.Error()) + ")");
      std::remove(item.temporary.c_str());
      item.temporary.clear();
      continue;
    }
    const Outcome copied = CopyToTemporary(item);
    if (copied) {
      item.whole = true;
      continue;
    }
    if (!optional) return copied;
    left->push_back("the " + CopyName(item.caption) + " copy (" + copied.TextWithReason() + ")");
  }
  return Outcome();
}

}  // namespace

Outcome BackupFiles(const char* yy, const char* programFolder, const char* folderA, const char* folderB,
                    int direction, int flags, std::vector<std::string>* whole) {
  if (whole) whole->clear();
  const std::string yearFolder = folderA;
  const std::string backupFolder = folderB;
  if (SameFolderPath(yearFolder, backupFolder) ||
      (flags & BACKUP_PROGRAM_FILES && SameFolderPath(programFolder, backupFolder))) {
    Outcome same = Outcome::Failed("Backup Path:  May not be the same as the original data path");
    same.Show(MSG_WARNING);
    return same;
  }
  std::vector<CopyItem> items;
  if (flags & BACKUP_RECORD_FILES)
    AddRecordCopies(yy, direction ? yearFolder : backupFolder, direction ? backupFolder : yearFolder, &items);
  if (flags & BACKUP_PROGRAM_FILES) {
    if (Outcome added = AddProgramCopies(programFolder, backupFolder, direction, &items); !added) {
      added.Show(MSG_FATAL);
      return added;
    }
  }

  const int total = static_cast<int>(items.size()) + 1;
  ReportProgress("", 0, total);
  std::vector<std::string> left;  // the optional copies a backup is made without
  Outcome result = CopyAllAside(items, direction, total, &left);
  if (result) result = PlaceAll(items);
  result.Show(MSG_FATAL);  // a cancel has nothing to say
  if (result && !left.empty()) {
    std::string text = "The backup is made without ";
    for (std::size_t i = 0; i < left.size(); ++i) text += (i ? ", and without " : "") + left[i];
    text += ". An earlier copy of that file in the backup folder is kept";
    DispMessage(text.c_str(), MSG_WARNING);
  }
  // An empty stand-in is no copy of its file: it is not named as whole.
  if (result && whole)
    for (const CopyItem& item : items)
      if (item.whole) whole->push_back(item.destination.substr(item.destination.rfind('/') + 1));
  if (!result) DropTemporaries(items);
  ReportProgress("", total, total);
  return result;
}
