#include "app/YearJournal.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "common/ConfigFile.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/KeyValueLines.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/ProgramFolderLock.h"
#include "common/RegularFile.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "common/UnitSettings.h"
#include "app/Backup.h"
#include "app/TornelApp.h"
#include "app/UnusableJournal.h"
#include "common/Settings.h"
#include "store/DataFiles.h"
#include "store/HalfDoneMark.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

namespace {

bool EndsWith(const std::string& text, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

struct Entry {
  std::string name;
  bool folder;
};

std::vector<Entry> EntriesOf(const std::string& folder) {
  std::vector<Entry> entries;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      struct stat st;
      if (::lstat(JoinPath(folder, name).c_str(), &st) != 0) continue;
      entries.push_back({name, S_ISDIR(st.st_mode)});
    }
    ::closedir(d);
  }
  return entries;
}

// A removal and a rename of the recovery, each a stop point. False (errno
// set) when it failed; a file already gone counts as removed.
bool Unlink(const std::string& path) { return filecalls::UnlinkAtStop(path); }
bool Rename(const std::string& from, const std::string& to) { return filecalls::RenameAtStop(from, to); }

// Whether `name` is the temporary copy of a file written whole (through
// a temporary file renamed over it): "<file>.XXXXXX", six letters or digits
// after the name of one of the `known` files written that way.
bool IsWholeWriteTemporary(const std::string& name, const std::vector<std::string>& known) {
  if (name.size() < 8 || name[name.size() - 7] != '.') return false;
  for (std::size_t i = name.size() - 6; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  const std::string base = name.substr(0, name.size() - 7);
  for (const std::string& k : known)
    if (base == k) return true;
  return false;
}

std::string BaseName(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What tells this program folder's working folders from another's: its
// device and inode, which stay while it is the same folder, however its
// path is written.
std::string OwnerTag() { return ProgramFolderTag(ProgramFolder); }

bool IsOwnWorkFolderName(const std::string& name) {
  for (const char* prefix : {".rollover-", ".restore-"})
    if (name.rfind(prefix + OwnerTag() + "-", 0) == 0) return true;
  return false;
}

// What this program folder's journal, still there after the recovery,
// names: nothing of it is a leftover. `known` false: there is a journal
// that cannot be read, which may name anything.
struct KeptJournal {
  bool known = true;
  YearJournal journal;

  bool Names(const std::string& path) const {
    if (!known) return true;
    // Its working folder also under another path: its folder moved since,
    // and that working folder may hold the only copy of the year's files.
    if (!journal.work.empty() && (path == journal.work || BaseName(path) == BaseName(journal.work))) return true;
    for (const std::string& dest : journal.placed)
      if (path == dest + ".part~") return true;
    return false;
  }
};

// Leftovers of a copy run stopped between its renames, of whole-file
// writes stopped before their rename, and of this program folder's year
// operations. What a kept journal still names stays for its recovery, and
// so does a working folder another program folder's operation made (its
// name does not carry this one's tag): only that program's start can tell
// whether it is a leftover. Each failure is added to `failed`, a line each.
void TidyCopyLeftovers(const std::string& folder, const std::vector<std::string>& known, const KeptJournal& kept,
                       bool keepWorkFolders, std::string* failed) {
  bool changed = false;
  const auto fail = [&](const std::string& what) {
    *failed += (failed->empty() ? "" : "\n") + what + " (" + std::strerror(errno) + ")";
  };
  for (const Entry& e : EntriesOf(folder)) {
    const std::string path = JoinPath(folder, e.name);
    if (e.folder) {
      if (!keepWorkFolders && YearFolder::IsWorkFolderName(e.name) && IsOwnWorkFolderName(e.name) &&
          !kept.Names(path)) {
        if (!RemoveWorkFolder(path)) fail(path);
      }
      continue;
    }
    if (IsWholeWriteTemporary(e.name, known)) {
      changed = true;
      if (!Unlink(path)) fail(path);
    } else if (kept.Names(path)) {
      // Its operation's recovery puts it in place.
    } else if (EndsWith(e.name, ".part~")) {
      changed = true;
      if (!Unlink(path)) fail(path);
    } else if (EndsWith(e.name, ".old~")) {
      const std::string original = path.substr(0, path.size() - 5);
      struct stat st;
      changed = true;
      if (::lstat(original.c_str(), &st) == 0 ? !Unlink(path) : !Rename(path, original)) fail(path);
    }
  }
  // Tidied for good only once the folder holds it.
  if (changed && !SyncFolder(folder)) fail("the folder " + folder);
}

bool IsWorkFolder(const std::string& work, const char* prefix) {
  const std::string::size_type slash = work.rfind('/');
  return work.compare(slash == std::string::npos ? 0 : slash + 1, std::strlen(prefix), prefix) == 0;
}

bool IsRolloverWorkFolder(const std::string& work) { return IsWorkFolder(work, ".rollover-"); }

// A step of a journal whose file is not where the journal says (nor, when
// given, where the step puts it): the folders moved since, and the step is
// never counted as done.
std::string NotThereText(const std::string& path, const std::string& dest) {
  return "the journal names " + path + ", which is not there" + (dest.empty() ? "" : ", nor is " + dest) +
         ". If the program folder or the fiscal year's folder was moved since, put it back where the journal "
         "names it and start the program there, so that the operation is finished or undone, then move it";
}

// A working folder that lies directly in `folder` and carries the
// operation's prefix: a damaged journal naming any other folder is never
// emptied.
bool IsWorkFolderOf(const std::string& work, const std::string& folder, const char* prefix) {
  const std::string::size_type slash = work.rfind('/');
  return slash != std::string::npos && work.compare(0, slash, folder) == 0 && slash == folder.size() &&
         IsWorkFolder(work, prefix) && work.find("/..") == std::string::npos;
}

std::string ManifestName() { return std::string("manifest") + DataFormatMajor() + ".bu"; }

// Whether the journal names only what its operation could have made: its
// working folder directly inside its folder, plain names of the kinds it
// moves, program files of this installation, and for a deletion a folder
// that holds (or the configuration gives) a year. A damaged journal would
// otherwise have the start remove or move files anywhere.
Outcome ActsOnOwnFiles(const YearJournal& j) {
  const auto fail = [](const char* why) { return Outcome::Failed(why); };
  if (j.folder.empty() || j.folder[0] != '/' || j.folder.find("/..") != std::string::npos)
    return fail("its folder is not a full path");
  const char* prefix = j.operation == "Restore"    ? ".restore-"
                       : j.operation == "Rollover" ? ".rollover-"
                       : j.operation == "Backup"   ? ".backup-"
                                                   : nullptr;
  if (prefix && !j.work.empty() &&
      (!IsWorkFolderOf(j.work, j.folder, prefix) || BaseName(j.work).size() <= std::strlen(prefix)))
    return fail("its working folder is not one of the program's");
  if (j.operation == "Delete" && !j.work.empty()) return fail("a deletion has no working folder");
  for (const std::string& n : j.replaced)
    if (!IsYearFileName(n, j.year.substr(2))) return fail("it names a file that is not one of the year's");
  for (const std::string& n : j.names) {
    const bool kind = j.operation == "Backup"   ? EndsWithNoCase(n, ".dat") || EndsWithNoCase(n, ".bu")
                      : j.operation == "Delete" ? IsDeletionFileName(n, j.year.substr(2))
                                                : IsYearFileName(n, j.year.substr(2));
    if (!kind) return fail("it names a file that is not one of the year's");
  }
  const std::vector<ProgramFileCopy> copies = ProgramFileCopies(ProgramFolder);
  for (const std::string& p : j.placed) {
    bool known = false;
    for (const ProgramFileCopy& c : copies) known = known || c.file == p;
    if (!known) return fail("it names a program file that is not one of this installation's");
  }
  const FiscalYearNode* node = FindYearNode(j.year.c_str(), 0, &YearList);
  if (j.operation == "Restore") {
    // Without a working folder the year's own folder is all it touches.
    if (j.work.empty() && j.oldFolder != j.folder) return fail("it names a folder the restore did not make");
    if (!j.oldFolder.empty() && j.oldFolder != j.folder && !(node && j.oldFolder == node->folder))
      return fail("its old folder is not the year's");
  }
  return Outcome();
}

// The operation, for a message: "rollover into fiscal year 2026".
std::string OperationWords(const YearJournal& j) {
  const std::string year = "fiscal year " + j.year;
  if (j.operation == "Restore") return "restore of " + year;
  if (j.operation == "Rollover") return "rollover into " + year;
  if (j.operation == "Backup") return "backup of " + year + " in " + j.folder;
  return "deletion of " + year;
}

// Whether two journals are of one run of one operation (a later state of
// it may replace the earlier).
bool SameOperation(const YearJournal& a, const YearJournal& b) {
  return a.operation == b.operation && a.year == b.year && a.folder == b.folder && a.work == b.work;
}

}  // namespace

std::string YearJournalPath(const char* programFolder) { return ProgramYearJournalPath(programFolder); }

Outcome WaitingYearOperation(const char* programFolder, const std::string& refused) {
  YearJournal waiting;
  const std::string path = YearJournalPath(programFolder);
  if (const Outcome read = ReadYearJournal(programFolder, &waiting); !read)
    return Outcome::Failed(refused + " was not done: the journal " + path +
                           " of an earlier operation waits and cannot be read (" + read.Text() +
                           "). Exit and re-enter the program: its start offers to check the years and keep that "
                           "journal aside");
  if (waiting.operation.empty()) return Outcome();
  return Outcome::Failed(refused + " was not done: the " + OperationWords(waiting) +
                         " was stopped part-way and waits in its journal " + path +
                         " to be finished or undone, which the next start of the program does. Exit and re-enter "
                         "the program, then try again");
}

Outcome WriteYearJournal(const char* programFolder, const YearJournal& j) {
  // The journal of another operation, still waiting for its recovery, is
  // never written over: its working folder would stay for good, and what
  // it was to finish never be finished.
  YearJournal waiting;
  const Outcome read = ReadYearJournal(programFolder, &waiting);
  if (!read) return Outcome::Failed("Could not write the journal: " + read.Text());
  if (!waiting.operation.empty() && !SameOperation(waiting, j))
    return Outcome::Failed("Could not write the journal: the journal of an operation stopped part-way waits in " +
                           YearJournalPath(programFolder));
  std::string text = "Operation = " + j.operation + "\r\nState = " + j.state + "\r\nYear = " + j.year +
                     "\r\nFolder = " + j.folder + "\r\n";
  if (!j.oldFolder.empty()) text += "Old Folder = " + j.oldFolder + "\r\n";
  if (!j.work.empty()) text += "Work = " + j.work + "\r\n";
  if (j.madeFolder) text += "Made Folder = 1\r\n";
  for (const std::string& n : j.names) text += "Name = " + n + "\r\n";
  for (const std::string& p : j.placed) text += "Placed = " + p + "\r\n";
  for (const std::string& r : j.replaced) text += "Replaced = " + r + "\r\n";
  if (!j.books.empty()) text += "Books = " + j.books + "\r\n";
  const std::string path = YearJournalPath(programFolder);
  StopPoint(path.c_str());
  if (WriteFileAtomic(path.c_str(), text.data(), text.size()) != 0)
    return Outcome::FailedCall("Could not write the journal " + path);
  return Outcome();
}

Outcome ParseYearJournal(const std::string& text, YearJournal* j) {
  *j = YearJournal{};
  const Outcome read = ForEachKeyValueLine(text, [&](const std::string& key, const std::string& value) {
    const char* k = key.c_str();
    if (strcasecmp(k, "Operation") == 0) j->operation = value;
    else if (strcasecmp(k, "State") == 0) j->state = value;
    else if (strcasecmp(k, "Year") == 0) j->year = value;
    else if (strcasecmp(k, "Folder") == 0) j->folder = value;
    else if (strcasecmp(k, "Old Folder") == 0) j->oldFolder = value;
    else if (strcasecmp(k, "Work") == 0) j->work = value;
    else if (strcasecmp(k, "Made Folder") == 0) j->madeFolder = value == "1";
    else if (strcasecmp(k, "Name") == 0) j->names.push_back(value);
    else if (strcasecmp(k, "Placed") == 0) j->placed.push_back(value);
    else if (strcasecmp(k, "Replaced") == 0) j->replaced.push_back(value);
    else if (strcasecmp(k, "Books") == 0) j->books = value;
    return Outcome();
  });
  if (!read) return read;
  const bool yearOk = j->year.size() == 4 && std::strspn(j->year.c_str(), "0123456789") == 4;
  const bool kindOk = j->operation == "Restore" || j->operation == "Rollover" || j->operation == "Backup" ||
                      j->operation == "Delete";
  const bool stateOk = j->state == "Build" || j->state == "Commit" || j->state == "Move" ||
                       (j->state == "Undo" && j->operation == "Rollover");
  // A restore's and a backup's working folder lie in their folder.
  bool workOk = true;
  if (j->operation == "Restore" && !j->work.empty()) workOk = IsWorkFolderOf(j->work, j->folder, ".restore-");
  if (j->operation == "Backup") workOk = IsWorkFolderOf(j->work, j->folder, ".backup-");
  // A deletion removes the year's record files and backup copies, nothing else.
  if (j->operation == "Delete" && yearOk)
    for (const std::string& n : j->names) workOk = workOk && IsDeletionFileName(n, j->year.substr(2));
  // Names are bare file names of the year's folder; a path would let the
  // journal move files elsewhere.
  bool namesOk = j->replaced.empty() || j->operation == "Rollover";
  for (const std::vector<std::string>* list : {&j->names, &j->replaced})
    for (const std::string& n : *list)
      namesOk = namesOk && !n.empty() && n.find('/') == std::string::npos && n != "." && n != "..";
  if (!yearOk || !kindOk || !stateOk || j->folder.empty() || !namesOk || !workOk ||
      (j->operation == "Rollover" && j->work.empty()))
    return Outcome::Failed("it is not the journal of a year operation");
  return Outcome();
}

Outcome ReadYearJournal(const char* programFolder, YearJournal* journal) {
  *journal = YearJournal{};
  const std::string path = YearJournalPath(programFolder);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return Outcome();
  // A journal is a few lines; anything beyond a megabyte is not one.
  std::string text, why;
  if (!ReadRegularFile(path, 1 << 20, &text, &why)) return Outcome::FailedCall(why);
  return ParseYearJournal(text, journal);
}

Outcome RemoveYearJournal(const char* programFolder) {
  const std::string path = YearJournalPath(programFolder);
  StopPoint(path.c_str());
  if (!filecalls::Unlink(path) || !SyncFolder(programFolder))
    return Outcome::FailedCall("Could not remove the journal " + path);
  return Outcome();
}

std::string NewWorkFolderName(const char* prefix) { return prefix + OwnerTag() + "-" + std::to_string(::getpid()); }

namespace {

// The year's part of the program folder's journal, its names those of the
// year's folder.
YearOperation YearPartOf(const YearJournal& j, YearOperationState state) {
  YearOperation op;
  // A backup has no part in the year's folder: it is never asked for one.
  (void)YearOperationKindNamed(j.operation, &op.operation);
  op.state = state;
  op.year = j.year;
  op.work = j.work.empty() ? std::string() : BaseName(j.work);
  op.madeFolder = j.madeFolder;
  op.names = j.names;
  op.replaced = j.replaced;
  return op;
}

std::string YY(const YearJournal& j) { return j.year.substr(2); }

}  // namespace

std::string AccountsFileIdentity(const std::string& folder, const std::string& yy) {
  const std::string path = ResolvePathCase(JoinPath(folder, YearFileName(kAccountsFile, yy)));
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
  char identity[48];
  std::snprintf(identity, sizeof identity, "%llx.%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  return identity;
}

bool BooksBroughtIn(const YearJournal& j) {
  return !j.books.empty() && IsDirectory(j.folder.c_str()) && AccountsFileIdentity(j.folder, YY(j)) == j.books;
}

Outcome MarkYearHalfDone(const YearJournal& j, YearOperationState state) {
  // A later state of the year's journal keeps what its first one said: the
  // names a rollover moves in are that journal's, not the program folder's.
  YearOperation op;
  if (!ReadOwnYearOperation(j, &op)) op = YearPartOf(j, state);
  op.state = state;
  return WriteYearOperation(j.folder, YY(j), op);
}

Outcome BeginYearPart(const YearJournal& j, YearOperationState state, const std::vector<std::string>& names) {
  YearOperation op = YearPartOf(j, state);
  if (!names.empty()) op.names = names;
  return BeginYearOperation(j.folder, YY(j), op);
}

bool ReadOwnYearOperation(const YearJournal& j, YearOperation* op) {
  if (!IsDirectory(j.folder.c_str())) return false;
  return ReadYearOperation(j.folder, YY(j), op) && YearOperationKindName(op->operation) == j.operation &&
         op->year == j.year &&
         (j.work.empty() || op->work == BaseName(j.work));
}

Outcome UnmarkYearHalfDone(const YearJournal& j) {
  // A folder already gone holds no journal: wherever it lies now, whoever
  // opens the year there finishes what its journal says.
  if (!IsDirectory(j.folder.c_str())) return Outcome();
  YearOperation op;
  if (!ReadOwnYearOperation(j, &op)) op = YearPartOf(j, YearOperationState::kCommit);
  op.state = YearOperationState::kCommit;
  return CarryOutYearOperation(j.folder, YY(j), op);
}

namespace {

// A committed restore's program files, each "<file>.part~" put in place.
Outcome PlaceProgramFiles(const YearJournal& j) {
  for (const std::string& dest : j.placed) {
    const std::string temp = dest + ".part~";
    if (!FileExists(temp.c_str())) continue;
    StopPoint(dest.c_str());
    if (!filecalls::Rename(temp, dest)) return Outcome::FailedCall("Could not put " + dest + " in place");
  }
  // The program files' renames reach the disk before anything can remove
  // the journal that finishes them.
  for (const std::string& dest : j.placed) {
    if (!SyncFolderOf(dest)) return Outcome::FailedCall("Could not write the folder of " + dest + " to the disk");
  }
  return Outcome();
}

// An uncommitted restore's copies of the program files, removed.
Outcome DropProgramFileCopies(const YearJournal& j) {
  for (const std::string& dest : j.placed)
    if (!Unlink(dest + ".part~")) return Outcome::FailedCall("Could not remove " + dest + ".part~");
  for (const std::string& dest : j.placed)
    if (!SyncFolderOf(dest)) return Outcome::FailedCall("Could not write the folder of " + dest + " to the disk");
  return Outcome();
}

// The year is listed where its books lie; a year since deleted or moved
// from there (whoever opened it there finished the restore) is not.
Outcome ListRestoredYear(const YearJournal& j) {
  const bool there = !YearFolder(j.folder, YY(j)).RecordFiles().empty();
  FiscalYearNode* node = FindYearNode(j.year.c_str(), there ? 1 : 0, &YearList);
  if (there && (!node || j.folder.size() >= sizeof node->folder))
    return Outcome::Failed("Could not add the fiscal year to the list");
  if (node && std::strcmp(node->folder, j.folder.c_str()) != 0) {
    std::snprintf(node->folder, sizeof node->folder, "%s", j.folder.c_str());
    SortYearList();
    StopPoint(ConfigFileName);
    if (ReadWriteConfig(1) != 1) return Outcome::Failed("Could not write the configuration file");
  }
  return Outcome();
}

}  // namespace

Outcome FinishRestore(const YearJournal& j) {
  if (const Outcome placed = PlaceProgramFiles(j); !placed) return placed;
  if (!j.work.empty()) {
    // The year's part: its journal in the year's folder, carried out here
    // unless whoever opened the year first did (its working folder gone
    // with it, or, stopped before that went, the restored books in place:
    // what that opener has changed since is the year's, never replaced
    // again). A journal of an earlier version has none there yet.
    YearOperation op;
    if (ReadOwnYearOperation(j, &op)) {
      if (const Outcome done = CarryOutYearOperation(j.folder, YY(j), op); !done) return done;
    } else if (IsDirectory(j.work.c_str()) && !BooksBroughtIn(j)) {
      if (const Outcome done = BeginYearPart(j, YearOperationState::kCommit); !done) return done;
    }
  }
  if (const Outcome listed = ListRestoredYear(j); !listed) return listed;
  if (!RemoveWorkFolder(j.work)) return Outcome::FailedCall("Could not remove " + j.work);
  // The replaced files of the year, in the folder it no longer uses (a
  // restore of an older run, which built the year in a folder of its own).
  if (!j.oldFolder.empty() && j.oldFolder != j.folder) {
    for (const std::string& name : YearFolder(j.oldFolder, j.year.substr(2)).RecordFiles())
      if (!Unlink(JoinPath(j.oldFolder, name)))
        return Outcome::FailedCall("Could not remove " + JoinPath(j.oldFolder, name));
    if (IsDirectory(j.oldFolder.c_str()) && !SyncFolder(j.oldFolder))
      return Outcome::FailedCall("Could not write the folder " + j.oldFolder + " to the disk");
    // A folder holding other files stays.
    if (!RemoveFolderIfEmpty(j.oldFolder)) return Outcome::FailedCall("Could not remove the folder " + j.oldFolder);
  }
  return Outcome();
}

Outcome UndoRestore(const YearJournal& j) {
  if (const Outcome dropped = DropProgramFileCopies(j); !dropped) return dropped;
  if (!j.work.empty()) {
    // The year's files were never touched: a journal of the year written
    // before a failure goes first (a mark of an earlier version too).
    YearOperation op;
    if (ReadOwnYearOperation(j, &op))
      if (const Outcome removed = RemoveYearOperation(j.folder, YY(j)); !removed) return removed;
    if (IsDirectory(j.folder.c_str()))
      if (const Outcome unmarked = RemoveHalfDoneMark(j.folder, YY(j), ProgramFolder); !unmarked) return unmarked;
    if (!RemoveWorkFolder(j.work)) return Outcome::FailedCall("Could not remove " + j.work);
    if (j.madeFolder && !RemoveFolderIfEmpty(j.folder))
      return Outcome::FailedCall("Could not remove the folder " + j.folder);
    return Outcome();
  }
  // The new folder holds only what the restore copied there; a folder that
  // a known year uses is never removed, whatever a damaged journal says.
  for (const FiscalYearNode* n = YearList; n; n = n->next)
    if (j.folder == n->folder) return Outcome();
  if (j.folder != j.oldFolder && !RemoveWorkFolder(j.folder))
    return Outcome::FailedCall("Could not remove " + j.folder);
  return Outcome();
}

Outcome FinishBackupMove(const YearJournal& j) {
  const std::string manifest = ManifestName();
  const std::string newManifest = JoinPath(j.work, manifest);
  const auto unsynced = [&] { return Outcome::FailedCall("Could not write the folder " + j.folder + " to the disk"); };
  if (FileExists(newManifest.c_str())) {
    // The old set's manifest goes before any of its files is replaced: a
    // set is never vouched for by a manifest it no longer matches.
    const std::string old = ResolvePathCase(JoinPath(j.folder, manifest));
    StopPoint(old.c_str());
    if (!filecalls::Unlink(old)) return Outcome::FailedCall("Could not remove " + old);
    // ... and that removal reaches the disk before the first rename can.
    if (!SyncFolder(j.folder)) return unsynced();
    for (const std::string& name : j.names) {
      if (name == manifest) continue;
      const std::string from = JoinPath(j.work, name);
      if (!FileExists(from.c_str())) continue;  // moved before a stop
      const std::string to = ResolvePathCase(JoinPath(j.folder, name));
      StopPoint(to.c_str());
      if (!filecalls::Rename(from, to)) return Outcome::FailedCall("Could not put " + to + " in place");
    }
    if (!SyncFolder(j.folder) || !SyncFolder(j.work)) return unsynced();
    StopPoint(JoinPath(j.folder, manifest).c_str());
    if (!filecalls::Rename(newManifest, JoinPath(j.folder, manifest)))
      return Outcome::FailedCall("Could not put " + JoinPath(j.folder, manifest) + " in place");
    if (!SyncFolder(j.folder)) return unsynced();
  }
  // A working folder left would stay for good: nothing else tidies a
  // backup folder. The journal stays until it is gone.
  if (!RemoveWorkFolder(j.work)) return Outcome::FailedCall("Could not remove " + j.work);
  return Outcome();
}

Outcome FinishYearDeletion(const YearJournal& j) {
  // A folder already gone holds nothing of the year.
  if (!IsDirectory(j.folder.c_str())) return Outcome();
  // The year's journal of the deletion says "Commit" beside the books
  // before the first file goes: a stop part-way leaves no half-removed year
  // that another program folder's configuration still names and would
  // open; whoever opens it finishes the removal.
  YearOperation op;
  if (ReadOwnYearOperation(j, &op)) {
    if (op.state == YearOperationState::kBuild) {
      if (const Outcome marked = MarkYearHalfDone(j, YearOperationState::kCommit); !marked) return marked;
      op.state = YearOperationState::kCommit;
    }
    return CarryOutYearOperation(j.folder, YY(j), op);
  }
  // None there: one this deletion wrote was carried out or undone by
  // whoever opened the year first (this program's own recovery too), and
  // nothing of it is left to do but the folder it emptied. An earlier
  // version wrote none before its removals.
  if (j.state == "Move") {
    if (YearFolder(j.folder, YY(j)).RecordFiles().empty() && !RemoveFolderIfEmpty(j.folder))
      return Outcome::FailedCall("the folder " + j.folder);
    return Outcome();
  }
  if (const Outcome marked = MarkYearHalfDone(j, YearOperationState::kCommit); !marked) return marked;
  return CarryOutYearOperation(j.folder, YY(j), YearPartOf(j, YearOperationState::kCommit));
}

Outcome UndoRolloverMove(const YearJournal& moved) {
  if (!IsRolloverWorkFolder(moved.work)) return Outcome();
  // Without the year's folder the move cannot be read: a folder moved since
  // is not taken for an undo already done (whoever opens it where it lies
  // undoes it from its journal there).
  if (!IsDirectory(moved.folder.c_str())) return Outcome::Failed(NotThereText(moved.folder, std::string()));
  YearOperation op;
  // An undo under way goes on from its journal; a move (or one taken for
  // committed by this very run, which failed after) is read from the
  // folders, by the names the year's journal gives. Without one, nothing
  // moved yet (an earlier version's journal here names them itself).
  const bool own = ReadOwnYearOperation(moved, &op);
  if (!own) op = YearPartOf(moved, moved.state == "Undo" ? YearOperationState::kUndo : YearOperationState::kMove);
  if (op.state != YearOperationState::kUndo) {
    op.state = YearOperationState::kMove;
    op.replaced.clear();
    // Without its working folder, and with no journal of the year, the
    // undo already ran to its end.
    if (!IsDirectory(moved.work.c_str())) return Outcome::Failed(NotThereText(moved.work, std::string()));
  }
  return CarryOutYearOperation(moved.folder, YY(moved), op);
}

namespace {

void Tell(const std::string& text) { DispMessage(text.c_str(), MSG_INFORMATION); }

// Where the words of a recovery that failed go: shown, or, while an
// operation the treasurer asked for settles the waiting one first, kept to
// be told with what then becomes of it.
std::string* heldBackFailure = nullptr;

void TellFailure(const std::string& text, const std::string& again) {
  if (heldBackFailure) *heldBackFailure = text;
  else DispMessage((text + again).c_str(), MSG_ERROR);
}

// `what`, stopped part-way, could not be `done` now; the journal stays.
void TellNotRecovered(const std::string& what, const char* done, const Outcome& why) {
  TellFailure(what + " that was stopped part-way could not be " + done + " (" + why.TextWithReason() + ")",
              "; it is tried again at the next start");
}

// Holds, in `holds`, the folders the journal's operation changes, for as
// long as they live: the recovery finishes or undoes it in folders no
// other copy of the program can open in the meantime. The first folder
// another copy holds (empty: none, all are this program's).
std::string HoldOperationFolders(const YearJournal& j, YearFolderHold (&holds)[2]) {
  const std::string* folders[] = {&j.folder, &j.oldFolder};
  for (std::size_t i = 0; i < 2; ++i)
    if (!folders[i]->empty() && !holds[i].Take(*folders[i])) return *folders[i];
  return std::string();
}

// Each operation's recovery finishes or undoes what the journal records and
// tells the user what it did; false, told, when the journal must stay.
bool RecoverRestore(const YearJournal& j, const std::string& year) {
  // The year's journal, written just before this one's "Commit", commits
  // the restore as well; so do the restored books found in the year's
  // folder, where whoever opened the year first carried that journal out.
  YearOperation op;
  const bool commit = j.state == "Commit" || ReadOwnYearOperation(j, &op) || BooksBroughtIn(j);
  if (const Outcome done = commit ? FinishRestore(j) : UndoRestore(j); !done) {
    TellNotRecovered("The restore of " + year, commit ? "finished" : "undone", done);
    return false;
  }
  const std::string stopped = "The restore of " + year + " was stopped part-way when the program last ended; ";
  if (commit && !j.work.empty() && YearFolder(j.folder, YY(j)).RecordFiles().empty()) {
    // Finished in the year's folder, then the year went from there.
    Tell(stopped + "it had taken effect" +
         (j.placed.empty() ? std::string() : ", and its program files have been put in place") +
         ", but its books are no longer in " + j.folder +
         " (the year was deleted there since, or its disk is not there). Restore it from a backup to have it again");
    return true;
  }
  Tell(stopped + (commit ? "it has been finished" : "it has been undone, and the books are as they were before it"));
  return true;
}

// A rollover taken effect in its year's folder (its journal there at
// "Commit") is this program folder's current year: the configuration
// follows, when the stop came before it did.
Outcome MakeRolledOverYearCurrent(const YearJournal& j) {
  FiscalYearNode* node = FindYearNode(j.year.c_str(), 1, &YearList);
  if (!node || j.folder.size() >= sizeof node->folder) return Outcome::Failed("Could not add the fiscal year to the list");
  std::snprintf(node->folder, sizeof node->folder, "%s", j.folder.c_str());
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", j.year.c_str());
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", j.year.c_str() + 2);
  SortYearList();
  StopPoint(ConfigFileName);
  if (ReadWriteConfig(1) != 1) return Outcome::Failed("Could not write the configuration file");
  return Outcome();
}

// Where a rollover the program folder's journal records stands.
enum class RolloverStand {
  kCommitted,        // the configuration already makes the new year current
  kCommitHere,       // its year's journal says "Commit": it took effect there
  kBroughtIn,        // whoever opened the year first finished it there
  kUndo,             // its year's journal, or its working folder, is there to undo
  kCarriedOutThere,  // its year's journal was carried out (undone) elsewhere
  kBuilt,            // only its working folder was built
};

RolloverStand StandOfRollover(const YearJournal& j) {
  const FiscalYearNode* node = FindYearNode(j.year.c_str(), 0, &YearList);
  // The configuration write that makes the new year current is the
  // rollover's last step: once it is made, the new year's files are whole.
  if (std::strcmp(CurrentFiscalYear, j.year.c_str()) == 0 && node && std::strcmp(node->folder, j.folder.c_str()) == 0 &&
      j.state == "Move")
    return RolloverStand::kCommitted;
  // Before it, the year's journal decides: at "Commit" the rollover took
  // effect there and the configuration follows; else it is undone.
  YearOperation op;
  const bool own = ReadOwnYearOperation(j, &op);
  if (own && op.state == YearOperationState::kCommit) return RolloverStand::kCommitHere;
  if (own || ((j.state == "Move" || j.state == "Undo") && IsDirectory(j.work.c_str()))) return RolloverStand::kUndo;
  // Whoever opened the year first found its journal at "Commit" and
  // finished it there: the new year's books are the ones it moved in, and
  // the year is this program folder's current one, as the treasurer asked.
  if (j.state == "Move" && BooksBroughtIn(j)) return RolloverStand::kBroughtIn;
  // Its year's journal was carried out by whoever opened the year first
  // and undone there, or the year's folder lies elsewhere now and is
  // undone there: nothing of it is this folder's to do.
  if (j.state == "Move" || j.state == "Undo") return RolloverStand::kCarriedOutThere;
  return RolloverStand::kBuilt;
}

bool TookEffect(RolloverStand stand) {
  return stand == RolloverStand::kCommitted || stand == RolloverStand::kCommitHere ||
         stand == RolloverStand::kBroughtIn;
}

// Whether the year's folder holds the year's journal of this very
// operation (at `state`, when given), which whoever opens the year there
// carries out.
bool YearJournalCarriesIt(const YearJournal& j, std::optional<YearOperationState> state = std::nullopt) {
  YearOperation op;
  return ReadOwnYearOperation(j, &op) && (!state || op.state == *state);
}

bool RecoverRollover(const YearJournal& j, const std::string& year) {
  if (!IsRolloverWorkFolder(j.work)) return false;
  const RolloverStand stand = StandOfRollover(j);
  const bool committed = TookEffect(stand);
  Outcome done;
  std::string workLeft;
  switch (stand) {
    case RolloverStand::kCommitted:
    case RolloverStand::kCommitHere:
      done = UnmarkYearHalfDone(j);
      if (!done && YearJournalCarriesIt(j, YearOperationState::kCommit)) {
        // It took effect: a working folder that will not go now is its
        // year's journal's to remove (whoever opens the year does), and the
        // new year is current all the same.
        workLeft = "; its working folder " + j.work + " could not be removed now (" + done.TextWithReason() +
                   ") and is removed when the year is next opened";
        done = Outcome();
      }
      if (done && stand != RolloverStand::kCommitted) done = MakeRolledOverYearCurrent(j);
      if (done && workLeft.empty() && !RemoveWorkFolder(j.work)) done = Outcome::FailedCall("Could not remove " + j.work);
      break;
    case RolloverStand::kUndo: done = UndoRolloverMove(j); break;
    case RolloverStand::kBroughtIn: done = MakeRolledOverYearCurrent(j); break;
    case RolloverStand::kCarriedOutThere:
      if (j.madeFolder && !RemoveFolderIfEmpty(j.folder)) done = Outcome::FailedCall("Could not remove " + j.folder);
      break;
    case RolloverStand::kBuilt:
      if (!RemoveWorkFolder(j.work) || (j.madeFolder && !RemoveFolderIfEmpty(j.folder)))
        done = Outcome::FailedCall("Could not remove " + j.work);
      break;
  }
  if (!done) {
    TellNotRecovered("The rollover into " + year, committed ? "finished" : "undone", done);
    return false;
  }
  Tell("The rollover into " + year + " was stopped part-way when the program last ended; " +
       (committed ? "it had taken effect and has been finished: " + year + " is the current year" + workLeft
                  : "it has been undone, and fiscal year " + std::string(CurrentFiscalYear) +
                        " is the current year as before"));
  return true;
}

bool RecoverBackup(const YearJournal& j, const std::string& year) {
  const std::string what = "The backup of " + year + " in " + j.folder;
  if (j.state == "Move" && !IsDirectory(j.folder.c_str())) {
    // Its backup folder is not there now (a disk taken away): the move
    // cannot be finished, and its journal would hold back every other
    // operation until the disk came back. The set there is never vouched
    // for by a manifest it does not match (the old manifest goes before any
    // file is replaced), but it may not be whole.
    Tell(what + " was stopped part-way when the program last ended, and could not be finished: that folder is "
         "not there now. The backup there may not be whole: make the backup again");
    return true;
  }
  if (j.state == "Move") {
    if (!FinishBackupMove(j)) {
      TellFailure(what + " that was stopped part-way could not be finished", "; it is tried again at the next start");
      return false;
    }
    Tell(what + " was stopped part-way when the program last ended; it has been finished");
    return true;
  }
  if (!RemoveWorkFolder(j.work)) {
    TellNotRecovered(what, "undone", Outcome::FailedCall("Could not remove " + j.work));
    return false;
  }
  Tell(what + " was stopped part-way when the program last ended; it did not finish, and the backup that was "
       "there before is kept");
  return true;
}

bool RecoverDeletion(const YearJournal& j, const std::string& year) {
  // The configuration write that leaves the year out commits the
  // deletion: a year still listed was never deleted.
  if (FindYearNode(j.year.c_str(), 0, &YearList)) {
    // Nothing of it went: its journal beside the books goes too (the
    // year's next open would remove it all the same).
    if (YearJournalCarriesIt(j, YearOperationState::kBuild)) (void)RemoveYearOperation(j.folder, YY(j));
    Tell("The deletion of " + year + " was stopped part-way when the program last ended, before it took "
         "effect: the year is kept");
    return true;
  }
  // Its journal beside the books gone, whoever opened the year first acted
  // on it there: books of the year found there now were made since, or
  // kept by that open, and are not the deletion's.
  const bool actedOnThere = j.state == "Move" && IsDirectory(j.folder.c_str()) && !YearJournalCarriesIt(j);
  if (actedOnThere && !YearFolder(j.folder, YY(j)).RecordFiles().empty()) {
    Tell("The deletion of " + year + " was stopped part-way when the program last ended; the year has been "
         "opened from another program folder since, and its books in " + j.folder +
         " stay there as that left them. It is no longer listed here");
    return true;
  }
  if (const Outcome removed = FinishYearDeletion(j); !removed) {
    // The journal stays until every file is gone.
    const std::string text = "The deletion of " + year +
                             " was stopped part-way when the program last ended; "
                             "these of its files could not be removed:\n" +
                             removed.Text();
    TellFailure(text, "\n\nTheir removal is tried again at the next start");
    return false;
  }
  Tell("The deletion of " + year + " was stopped part-way when the program last ended; it has been finished");
  return true;
}

// Finishes or undoes what the journal records, tells the user what was
// done, and removes the journal; a journal whose recovery failed stays.
bool Recover(const YearJournal& j) {
  const std::string year = "fiscal year " + j.year;
  const bool done = j.operation == "Restore"    ? RecoverRestore(j, year)
                    : j.operation == "Rollover" ? RecoverRollover(j, year)
                    : j.operation == "Backup"   ? RecoverBackup(j, year)
                                                : RecoverDeletion(j, year);
  return done && RemoveYearJournal(ProgramFolder);
}

// After its recovery failed: what is left of a waiting operation lies in
// the year's folder, where the year's journal of it (which whoever opens
// the year there acts on) or nothing half done carries it, once the
// program folder's own part is settled: a committed restore's program
// files put in place and the year listed where its books lie; nothing for
// a rollover not taken effect (the configuration is as before it) or a
// deletion (the configuration left the year out before its first removal,
// and the year's journal of it is written before the first file goes).
// Then the program folder's journal goes. False when that part could not
// be settled, or nothing in the year's folder would carry the rest (a
// backup's set, a restore or rollover whose year's journal is not there).
// `told` gets the words that say where the rest lies.
bool HandOverToTheYear(const YearJournal& j, std::string* told) {
  const bool carried = YearJournalCarriesIt(j);
  if (j.operation == "Restore") {
    if (!YearJournalCarriesIt(j, YearOperationState::kCommit) || !PlaceProgramFiles(j) || !ListRestoredYear(j))
      return false;
  } else if (j.operation == "Rollover") {
    if (TookEffect(StandOfRollover(j)) || !carried) return false;
  } else if (j.operation != "Delete") {
    return false;
  }
  if (!RemoveYearJournal(ProgramFolder)) return false;
  *told = j.operation != "Delete" ? "What is left of it lies beside the year's books in " + j.folder +
                                        ", whose next open there finishes or undoes it first"
          : carried ? "The deletion's journal beside them in " + j.folder +
                          " removes them when the year is next opened or restored there"
                    : "They stay in " + j.folder;
  return true;
}

}  // namespace

bool WaitsForThisYear(const std::string& year, const std::string& folder) {
  YearJournal waiting;
  return ReadYearJournal(ProgramFolder, &waiting) && waiting.year == year && waiting.folder == folder &&
         (waiting.operation == "Restore" || waiting.operation == "Rollover" || waiting.operation == "Delete") &&
         ActsOnOwnFiles(waiting);
}

Outcome TakeOverWaitingYearOperation(const std::string& year, const std::string& folder, const std::string& refused) {
  if (!WaitsForThisYear(year, folder)) return WaitingYearOperation(ProgramFolder, refused);
  YearJournal waiting;
  if (const Outcome read = ReadYearJournal(ProgramFolder, &waiting); !read) return read;
  // Only a restore has a part of the program folder's that is not yet
  // settled: its program files, in place once it was committed. (A
  // rollover's configuration is written only at its very end, a deletion's
  // before its journal can wait.)
  if (waiting.operation == "Restore") {
    YearOperation op;
    const bool committed = waiting.state == "Commit" || ReadOwnYearOperation(waiting, &op) || BooksBroughtIn(waiting);
    if (const Outcome settled = committed ? PlaceProgramFiles(waiting) : DropProgramFileCopies(waiting); !settled)
      return settled.As(refused + " was not done: " + settled.TextWithReason());
  }
  if (const Outcome removed = RemoveYearJournal(ProgramFolder); !removed)
    return removed.As(refused + " was not done: " + removed.TextWithReason());
  return Outcome();
}

Outcome SettleWaitingYearOperation(const std::string& refused) {
  YearJournal j;
  if (!ReadYearJournal(ProgramFolder, &j) || j.operation.empty() || !ActsOnOwnFiles(j))
    return WaitingYearOperation(ProgramFolder, refused);
  // What only a start may settle: the loaded year's own folder, or a
  // rollover that makes another year the current one.
  const bool loaded = YearLoaded() && CurrentYearNode &&
                      (j.folder == CurrentYearNode->folder || j.oldFolder == CurrentYearNode->folder);
  if (loaded || (j.operation == "Rollover" && TookEffect(StandOfRollover(j))))
    return WaitingYearOperation(ProgramFolder, refused);
  YearFolderHold holds[2];
  if (const std::string held = HoldOperationFolders(j, holds); !held.empty())
    return Outcome::Failed(refused + " was not done: the " + OperationWords(j) +
                           " was stopped part-way and waits in its journal " + YearJournalPath(ProgramFolder) +
                           " to be finished or undone. " + YearFolderInUseText(held));
  // As the next start would, and told the same way; a recovery that fails
  // never holds back what the treasurer asked for when the year's folder
  // carries the rest of it.
  std::string failed;
  heldBackFailure = &failed;
  const bool recovered = Recover(j);
  heldBackFailure = nullptr;
  if (recovered) return Outcome();
  if (std::string rest; HandOverToTheYear(j, &rest)) {
    Tell(failed + "\n\n" + rest);
    return Outcome();
  }
  return Outcome::Failed(refused + " was not done. " + failed +
                         "\n\nMend what failed (for example, make room on the disk), then try again");
}

void RecoverYearOperations() {
  YearJournal j;
  YearFolderHold holds[2];
  if (const Outcome read = ReadYearJournal(ProgramFolder, &j); !read) {
    OfferWayOutOfUnusableJournal("it cannot be read: " + read.Text());
  } else if (j.operation.empty()) {
    // No year operation was under way.
  } else if (const Outcome own = ActsOnOwnFiles(j); !own) {
    // Nothing it names is touched, whatever the treasurer chooses.
    OfferWayOutOfUnusableJournal(own.Text());
  } else if (const std::string held = HoldOperationFolders(j, holds); !held.empty()) {
    // Another copy, started from another program folder whose configuration
    // names the same folder, has it open or works on it: finishing or
    // undoing here would change its files under it. The journal stays.
    Tell("A " + OperationWords(j) + " that was stopped part-way when the program last ended is finished or "
         "undone at a later start: " + YearFolderInUseText(held));
  } else {
    (void)Recover(j);
  }
  // Then each listed year's own journal, whichever program folder wrote it,
  // before anything opens the year (a year another program holds is left
  // to it; a year that stays refused is told at its open).
  for (const FiscalYearNode* node = YearList; node; node = node->next) {
    YearFolderHold hold;
    std::string told;
    if (hold.Take(node->folder) && FinishOrUndoHalfDoneOperation(node->folder, node->year + 2, &told) &&
        !told.empty())
      Tell(told);
  }
  // The journal left (its recovery failed, or waits for a folder another
  // copy holds) still needs everything it names.
  KeptJournal kept;
  kept.known = ReadYearJournal(ProgramFolder, &kept.journal) && !HoldsKeptAsideYearJournal(ProgramFolder);
  std::string failed;
  // Each folder is tidied while it is held, from the look at its files to
  // the last removal: what a program that holds it writes (the conversion
  // wizard its configuration, another copy a year it has open) is never a
  // leftover. The program folder's lock is the one the start's one-copy
  // guard made and holds (shared here); a folder without its lock file has
  // had no holder.
  ProgramFolderHold programHold;
  if (const ProgramFolderHold::Result program = programHold.TakeIfMade(ProgramFolder);
      program == ProgramFolderHold::Result::kHeld || program == ProgramFolderHold::Result::kNoLockFile)
    TidyCopyLeftovers(ProgramFolder,
                      {BaseName(ConfigFileName), BaseName(YearJournalPath(ProgramFolder)),
                       BaseName(UnitSettingsPath(ProgramFolder)), BaseName(SettingsFileName),
                       BaseName(MailLabelFileName)},
                      kept, false, &failed);
  for (const FiscalYearNode* node = YearList; node; node = node->next)
    if (YearFolderHold hold; hold.Take(node->folder)) {
      // A year's journal still there names its working folder: whoever
      // opens the year carries it out.
      const std::string yy = node->year + 2;
      TidyCopyLeftovers(node->folder, {YearFileName(*YearFileOfPath(UnitPath), yy), YearOperationName(yy)}, kept,
                        HalfDoneOperationLeft(node->folder, yy), &failed);
    }
  if (!failed.empty())
    DispMessage(("What an operation stopped part-way left behind could not all be tidied away:\n" + failed +
                 "\n\nIt is tried again at the next start")
                    .c_str(),
                MSG_ERROR);
}
