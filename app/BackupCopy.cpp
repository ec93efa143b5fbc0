// The copy routine of the backup and the restore: a run of files copied to
// temporary names in the set's working folder, checked, and renamed into
// place together; and one file copied as a restore copies it. Every file is
// opened through the owner of the folder it lies in, never by a path.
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
#include "app/ToolPrograms.h"
#include "common/ConfigFile.h"
#include "common/Crc32.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"
#include "platform/base/OwnFile.h"
#include "reports/MailLabel.h"
#include "reports/Worksheet.h"
#include "store/DataFiles.h"
#include "store/YearFolder.h"

namespace {

CopyStepGate& Gate() {
  static CopyStepGate gate;
  return gate;
}

bool GateAdmits(const std::string& path) { return !Gate() || Gate()(path.c_str()); }

// One file of a run: names in the folders it is copied from and into,
// each open.
struct CopyItem {
  std::string caption;  // progress caption
  const OwnedFolder* from = nullptr;
  std::string source;
  const OwnedFolder* at = nullptr;
  std::string destination;
  bool required = true;        // a failure stops the run
  bool missingSource = false;  // the copy is an empty file
  std::string temporary;       // filled while the run goes on
  std::string keptAside;       // the replaced destination, while renaming
  bool hadDestination = false;
  bool placed = false;
  bool whole = false;  // a copy of its source, not an empty stand-in
  bool unitSettings = false;  // the stored unit settings' copy
};

constexpr std::size_t kChunk = 10240;

// A failed step of a copy run: what failed and the file, with the errno of
// the failed call as it stands.
Outcome CopyFailure(const char* what, const std::string& path) {
  return Outcome::FailedCall(std::string(what) + " " + path);
}

// Opens `source` of the open folder `folder` for reading, never through a
// symbolic link, and only a regular file, looked at before it is opened: a
// year's folder or a backup set copied in may hold a link under a record
// file's name, which would have the copy take whatever it points to, or a
// device or a FIFO, whose open alone may act or wait for ever. Null, errno
// set, when not.
std::FILE* OpenCopySource(const OwnedFolder& folder, const std::string& source) {
  struct stat st {};
  const int fd = folder.OpenToRead(source, nullptr, &st);
  if (fd < 0) {
    // What is no regular file is refused with no errno of its own.
    if (errno == 0) errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return nullptr;
  }
  return StreamOfFile(fd, "rb", nullptr);
}

// Makes `target` afresh for the copy: whatever lies under the name (a copy
// a stop left, a link put there) goes as the name it is, so that the copy
// is never written through a link or into a file with another name. A
// folder there stays, and the open fails. -1, errno set, when not made.
int MakeCopyTarget(const OwnedFolder& folder, const std::string& name) {
  constexpr int kFresh = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
  int fd = folder.OpenFile(name, kFresh, 0600);
  if (fd < 0 && errno == EEXIST) {
    const Look look = folder.LookAt(name, LookFor::kFile);
    if (look.answer == LookAnswer::kCannotLook) {
      errno = look.error;
      return -1;
    }
    if (look.answer == LookAnswer::kNotItsKind && std::strcmp(look.what, "a folder where a file belongs") == 0) {
      errno = EISDIR;
      return -1;
    }
    if (!folder.Remove(name)) return -1;
    fd = folder.OpenFile(name, kFresh, 0600);
  }
  return fd;
}

// Copies `sourceName` of the open folder `from` to `targetName` (a name the
// caller chose, in the open folder `folder`), synced, and checks the copy's
// size, and with `expected` its checksum too, against what the set's check
// read; `shownAs` names the destination in a message. A failure names the
// file.
Outcome CopyFilesToDisks(const OwnedFolder& from, const std::string& sourceName, const OwnedFolder& folder,
                         const std::string& targetName, const std::string& shownAs, const BackupSetFile* expected,
                         bool* sourceFailed = nullptr) {
  if (sourceFailed) *sourceFailed = false;
  const std::string target = folder.PathOf(targetName);
  const std::string source = from.PathOf(sourceName);
  const auto fail = CopyFailure;
  if (SameFolderPath(source, shownAs)) {
    errno = 0;
    return fail("A file cannot be copied onto itself:", shownAs);
  }
  std::FILE* in = OpenCopySource(from, sourceName);
  if (!in) {
    if (sourceFailed) *sourceFailed = true;
    return fail("Could not open source file", source);
  }
  struct stat st;
  const long long size = ::fstat(fileno(in), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
  StopPoint(target.c_str());
  const int out = GateAdmits(target) ? MakeCopyTarget(folder, targetName) : -1;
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
      // A full disk fails the write itself (ENOSPC), told with the file.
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
    if (sourceFailed) *sourceFailed = problemPath == &source;
    (void)folder.RemovePlain(targetName);
    errno = error;
    return fail(problem, *problemPath);
  }
  return Outcome();
}

// Copies the item's source to its temporary name and checks the copy's size.
Outcome CopyToTemporary(CopyItem& item) {
  item.temporary = item.destination + ".part~";
  const Outcome copied =
      CopyFilesToDisks(*item.from, item.source, *item.at, item.temporary, item.at->PathOf(item.destination), nullptr);
  if (!copied) item.temporary.clear();
  return copied;
}

// An empty file under the temporary name, for a program file whose copy
// failed: the set stays complete and says the file was missing.
Outcome EmptyTemporary(CopyItem& item) {
  item.temporary = item.destination + ".part~";
  const int fd = GateAdmits(item.at->PathOf(item.temporary)) ? MakeCopyTarget(*item.at, item.temporary) : -1;
  if (fd < 0 || !filecalls::Close(fd, item.at->PathOf(item.temporary)))
    return CopyFailure("Could not write destination file", item.at->PathOf(item.destination));
  return Outcome();
}

void DropTemporaries(std::vector<CopyItem>& items) {
  for (CopyItem& item : items)
    if (!item.temporary.empty() && !item.placed) (void)item.at->RemovePlain(item.temporary);
}

// Puts back what the placed items replaced, newest first.
void UnplaceAll(std::vector<CopyItem>& items) {
  for (std::size_t j = items.size(); j-- > 0;) {
    CopyItem& item = items[j];
    if (!item.placed) continue;
    if (item.hadDestination)
      (void)item.at->RenamePlain(item.keptAside, item.destination);
    else
      (void)item.at->RemovePlain(item.destination);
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
    // A destination that cannot be looked at is never replaced, and what
    // the program never makes under its name (a folder, a link, a pipe) is
    // never taken for a file to keep aside: the run stops, naming it.
    const Look there = item.at->LookAt(item.destination, LookFor::kFile);
    if (there.answer == LookAnswer::kCannotLook || there.answer == LookAnswer::kNotItsKind) {
      errno = there.answer == LookAnswer::kCannotLook ? there.error : EEXIST;
      failed = i;
      break;
    }
    item.hadDestination = !there.NotThere();
    if (item.hadDestination) {
      item.keptAside = item.destination + ".old~";
      if (!item.at->Rename(item.destination, item.keptAside, false)) {
        item.hadDestination = false;
        failed = i;
        break;
      }
    }
    if (!GateAdmits(item.at->PathOf(item.destination)) || !item.at->Rename(item.temporary, item.destination)) {
      if (item.hadDestination) (void)item.at->RenamePlain(item.keptAside, item.destination);
      item.hadDestination = false;
      failed = i;
      break;
    }
    item.placed = true;
  }
  // The renames last only once their folders reached the disk; until then
  // the replaced files stay aside.
  std::string unsynced;
  if (failed == items.size() && !items.empty() && !items.front().at->Sync()) unsynced = items.front().at->Path();
  if (failed != items.size() || !unsynced.empty()) {
    const Outcome failure = CopyFailure("Could not put the copy in place:",
                                        unsynced.empty() ? items[failed].at->PathOf(items[failed].destination) : unsynced);
    UnplaceAll(items);
    DropTemporaries(items);
    return failure;
  }
  for (CopyItem& item : items)
    if (item.hadDestination) (void)item.at->RemovePlain(item.keptAside);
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

Outcome CopySyncedFile(const OwnedFolder& from, const std::string& source, const OwnedFolder& to,
                       const std::string& target, const std::string& shownAs, const BackupSetFile* expected,
                       bool* sourceFailed) {
  return CopyFilesToDisks(from, source, to, target, shownAs, expected, sourceFailed);
}

std::vector<ProgramFileCopy> ProgramFileCopies(const char* programFolder) {
  // The notes are the treasurer's own text, opened in the notepad the
  // preferences name (no reader of the program's bounds them): as much as
  // a long text file ever holds.
  return {
      {"Configuration...", ConfigFileName, "cnfg", true, kConfigFileLimit},
      {"Unit settings...", UnitSettingsPath(programFolder), "unitset", true, kUnitSettingsLimit},
      {"Preferences...", SettingsFileName, "udata", false, kSettingsFileLimit},
      {"Worksheets...", WorksheetFileName, "worksht", false, kWorksheetFileLimit},
      {"Labels...", MailLabelFileName, "labels", false, kMailLabelFileLimit},
      {"Notepad...", JoinPath(programFolder, NotepadFileName), "notes", false, kNotesFileMostBytes},
  };
}

namespace {

// The year's record files, each to its place in the open folder `to`.
// Failed when the year's folder could not be listed, or holds none of the
// year's record files (not there: removed, or on a disk that is not
// mounted): no set is made of part of the books, nor of none of them.
Outcome AddRecordCopies(const YearFolder& year, const OwnedFolder& to, std::vector<CopyItem>* items) {
  std::vector<std::string> names;
  const Look listed = year.RecordFiles(&names);
  if (listed.answer != LookAnswer::kFolder && !listed.NotThere())
    return Outcome::Failed("Could not read the fiscal year's folder: " + LookText(year.Folder(), listed) + "; " +
                               LookMend(listed),
                           listed.error);
  // A backup would hold none of its books.
  if (names.empty())
    return Outcome::Failed(YearFolderReachText("The backup was not made", year.Folder(),
                                               listed.NotThere() ? YearFolderReach::kNotThere
                                                                 : YearFolderReach::kNoBooks,
                                               listed));
  std::vector<OwnedFolder::Entry> there;
  (void)to.List(&there);
  for (const std::string& name : names) {
    CopyItem item;
    item.caption = name + "...";
    item.from = &year.Owner();
    item.source = name;
    // A file of the same name in another case (made elsewhere) is the one
    // the store opens: it is the one replaced.
    item.destination = YearFolder::NameAsListed(there, name);
    item.at = &to;
    items->push_back(item);
  }
  return Outcome();
}

// The program files of the open program folder, to the backup's folder.
// Failed when a file the program needs is missing.
Outcome AddProgramCopies(const OwnedFolder& program, const OwnedFolder& backupFolder, std::vector<CopyItem>* items) {
  const std::string major = DataFormatMajor();
  for (const ProgramFileCopy& f : ProgramFileCopies(program.Path().c_str())) {
    CopyItem item;
    item.caption = f.caption;
    item.from = &program;
    item.source = NameIn(f.file);
    item.destination = f.stem + major + ".bu";
    item.required = f.required;
    item.at = &backupFolder;
    item.unitSettings = item.source == NameIn(UnitSettingsPath(program.Path()));
    // A look that cannot tell is no file missing: the copy's open says why.
    if (program.LookAt(item.source, LookFor::kFile).NotThere()) {
      if (item.required) return CopyFailure("Could not open source file", f.file);
      // A program file the installation has not made yet: its copy is an
      // empty file (the notes have none).
      if (f.stem == "notes") continue;
      item.missingSource = true;
    }
    items->push_back(item);
  }
  return Outcome();
}

// Whether the copy of the unit settings just made reads whole, as the
// start and a restore read it: a set holding one that does not would never
// restore with its system files. Failed, naming the program's file, when
// not.
Outcome UnitSettingsCopyWhole(const CopyItem& item) {
  const std::string file = item.from->PathOf(item.source);
  std::string text, why;
  UnitSettings read;
  if (!ReadRegularFile(*item.at, item.temporary, kUnitSettingsLimit, &text, &why))
    return CopyFailure("Could not read the copy of", file);
  if (ReadUnitSettingsText(text, file, &read, &why)) return Outcome();
  return Outcome::Failed("The backup was not made: " + why + ". A backup that held it would not restore the unit "
                         "settings, and the program does not start with it either: put a whole copy of it back under "
                         "that name (an earlier backup of the books holds one, as " + item.destination + ")");
}

// Copies each item beside its place; done when all arrived (`left` names
// the optional ones the backup goes on without).
Outcome CopyAllAside(std::vector<CopyItem>& items, int total, std::vector<std::string>* left) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    CopyItem& item = items[i];
    if (IsCancelRequested()) return Outcome::Cancelled();
    ReportProgress(item.caption.c_str(), static_cast<int>(i) + 1, total);
    // The backup keeps going without an optional program file: the new set
    // has no copy of it (its manifest names none), and a copy an earlier
    // set left in the folder stays.
    const bool optional = !item.required;
    if (item.missingSource) {
      const Outcome standIn = EmptyTemporary(item);
      if (standIn) continue;
      if (!optional) return standIn;
      // No stand-in either: the earlier set's file stays where it is.
      left->push_back("the " + CopyName(item.caption) + " copy (" + std::strerror(standIn.Error()) + ")");
      (void)item.at->RemovePlain(item.temporary);
      item.temporary.clear();
      continue;
    }
    const Outcome copied = CopyToTemporary(item);
    if (copied && item.unitSettings)
      if (Outcome whole = UnitSettingsCopyWhole(item); !whole) return whole;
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

Outcome BackupFiles(const YearFolder& year, const OwnedFolder& program, const OwnedFolder& set,
                    std::vector<std::string>* whole) {
  if (whole) whole->clear();
  std::vector<CopyItem> items;
  if (Outcome added = AddRecordCopies(year, set, &items); !added) {
    added.Show(added.Error() ? MSG_FATAL : MSG_WARNING);
    return added;
  }
  if (Outcome added = AddProgramCopies(program, set, &items); !added) {
    added.Show(MSG_FATAL);
    return added;
  }
  const int total = static_cast<int>(items.size()) + 1;
  ReportProgress("", 0, total);
  std::vector<std::string> left;  // the optional copies the backup is made without
  Outcome result = CopyAllAside(items, total, &left);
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
      if (item.whole) whole->push_back(item.destination);
  if (!result) DropTemporaries(items);
  ReportProgress("", total, total);
  return result;
}
