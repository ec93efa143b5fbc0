#include "store/YearOperation.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/KeyValueLines.h"
#include "common/RegularFile.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "store/DataFiles.h"
#include "store/HalfDoneMark.h"
#include "store/SetAsideBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearLeftovers.h"

namespace {

// In a rollover's working folder: the files the move replaces are kept
// aside, and the new ones move in.
constexpr const char* kMovingInMark = "moving-in.mark";

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool Unlink(const std::string& path) { return filecalls::UnlinkAtStop(path); }
bool Rename(const std::string& from, const std::string& to) { return filecalls::RenameAtStop(from, to); }

Outcome Unflushed(const std::string& folder) {
  return Outcome::FailedCall("Could not write the folder " + folder + " to the disk");
}

// A plain name of the year's folder: a path would let a damaged journal
// move files elsewhere.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// The files a year deletion removes: the year's record files and the
// backup copies of the program files a backup of it may have left.
bool IsDeletionName(const std::string& name, const std::string& yy) {
  const std::string lower = Lower(name), major = Lower(DataFormatMajor());
  for (const char* stem : {"cnfg", "udata", "unitset", "manifest"})
    if (lower == stem + major + ".bu") return true;
  return IsYearFileName(name, yy);
}

// Whether every name is one the operation could have made: the year's
// record files (and, for a deletion, a backup's copies), its working
// folder one of the program's.
bool NamesItsOwnFiles(const YearOperation& op) {
  const std::string yy = op.year.substr(2);
  for (const std::string& n : op.names)
    if (!IsPlainName(n) || !(op.operation == "Delete" ? IsDeletionName(n, yy) : IsYearFileName(n, yy))) return false;
  for (const std::string& n : op.replaced)
    if (!IsPlainName(n) || !IsYearFileName(n, yy)) return false;
  if (op.work.empty()) return op.operation != "Restore" && op.operation != "Rollover";
  return IsPlainName(op.work) && YearFolder::IsWorkFolderName(op.work) &&
         (op.operation == "Restore" || op.operation == "Rollover");
}

// The operation, for the words that tell of it: "a restore of fiscal year 2026".
std::string Words(const YearOperation& op) {
  const std::string year = " of fiscal year " + op.year;
  if (op.operation == "Restore") return "a restore" + year;
  if (op.operation == "Rollover") return "a rollover into fiscal year " + op.year;
  if (op.operation == "Delete") return "a deletion" + year;
  return "a conversion" + year + " over its books";
}

Outcome NotThere(const std::string& path) {
  return Outcome::Failed("the journal names " + path + ", which is not there");
}

// A restore: the year's books replaced whole by those of the working folder.
Outcome FinishRestore(const std::string& folder, const std::string& yy, const YearOperation& op) {
  const std::string work = JoinPath(folder, op.work);
  const YearFolder year(folder, yy);
  // The journals and the mark of the books they replace go first, and for
  // good, before a restored file lands where such a journal would write.
  if (const Outcome dropped = year.DropBooksState(); !dropped) return dropped;
  // Nothing an earlier operation left in the folder acts on the restored
  // year later.
  if (const Outcome dropped = DropYearLeftovers(folder, yy, op.work); !dropped) return dropped;
  for (const std::string& name : op.names) {
    const std::string from = JoinPath(work, name), dest = JoinPath(folder, name);
    if (!Exists(from)) {
      if (Exists(dest)) continue;  // moved before a stop
      return NotThere(from);
    }
    if (!Rename(from, dest)) return Outcome::FailedCall("Could not put " + dest + " in place");
  }
  // The year's files the set does not hold go, also one that differs from a
  // restored file's name only in case (the store would find either).
  for (const std::string& name : year.RecordFiles()) {
    bool inSet = false;
    for (const std::string& n : op.names) inSet = inSet || n == name;
    if (!inSet && !Unlink(JoinPath(folder, name)))
      return Outcome::FailedCall("Could not remove " + JoinPath(folder, name));
  }
  // Both folders: where a move between folders is no single step, a file
  // could otherwise come back in the working folder after a cut.
  if (!SyncFolder(folder)) return Unflushed(folder);
  if (IsDirectory(work.c_str()) && !SyncFolder(work)) return Unflushed(work);
  if (!RemoveWorkFolder(work)) return Outcome::FailedCall("Could not remove " + work);
  return Outcome();
}

// A rollover's undo: what the move replaced goes back, what it brought goes.
// Before it changes anything it writes down in the journal (state "Undo")
// which files it puts back and which it removes, so that, stopped at any
// step, it runs again from the journal to the same end.
Outcome UndoRollover(const std::string& folder, const std::string& yy, const YearOperation& moved) {
  const std::string work = JoinPath(folder, moved.work);
  YearOperation op = moved;
  if (op.state != "Undo") {
    // What the move did, read while every trace of it is still there: a
    // file kept aside ("<name>.old~") goes back. Once the moves in began
    // (the working folder's mark), what the year's folder holds under any
    // other moved name is the rollover's and goes, even where a move's
    // arrival reached the disk and its departure from the working folder
    // did not. Before, one neither kept aside nor waiting in the working
    // folder was brought where nothing was, and goes; one still waiting was
    // never moved: the year's own stays.
    if (!IsDirectory(work.c_str())) return NotThere(work);
    op.state = "Undo";
    op.names.clear();
    op.replaced.clear();
    const bool movingIn = Exists(JoinPath(work, kMovingInMark));
    for (const std::string& name : moved.names) {
      if (Exists(JoinPath(work, name + ".old~"))) op.replaced.push_back(name);
      else if (movingIn || !Exists(JoinPath(work, name))) op.names.push_back(name);
    }
    if (const Outcome written = WriteYearOperation(folder, yy, op); !written) return written;
  }
  for (const std::string& name : op.replaced) {
    const std::string kept = JoinPath(work, name + ".old~"), dest = JoinPath(folder, name);
    if (!Exists(kept)) {
      if (Exists(dest)) continue;  // put back already
      return NotThere(kept);
    }
    if (!Rename(kept, dest)) return Outcome::FailedCall("Could not put " + dest + " back");
  }
  // The state of the books the move replaced (the integrity mark) comes
  // back with them.
  for (const std::string& name : YearFolder(folder, yy).BooksStateNames()) {
    const std::string kept = JoinPath(work, name + ".old~");
    if (Exists(kept) && !Rename(kept, JoinPath(folder, name)))
      return Outcome::FailedCall("Could not put " + JoinPath(folder, name) + " back");
  }
  for (const std::string& name : op.names)
    if (!Unlink(JoinPath(folder, name))) return Outcome::FailedCall("Could not remove " + JoinPath(folder, name));
  // The journal that repeats the undo goes only once the folder holds it.
  if (!SyncFolder(folder)) return Unflushed(folder);
  if (!RemoveWorkFolder(work)) return Outcome::FailedCall("Could not remove " + work);
  return Outcome();
}

Outcome FinishDeletion(const std::string& folder, const std::string& yy, const YearOperation& op) {
  // Each file left, and its reason, on a line of its own.
  std::string left;
  int firstError = 0;
  const auto keep = [&](const std::string& what) {
    if (!firstError) firstError = errno;
    left += (left.empty() ? "" : "\n") + what + " (" + std::strerror(errno) + ")";
  };
  // The journals and the mark of the year's books go before its record
  // files: left behind, they would be written into a year made there later.
  // So do what stopped operations left there.
  Outcome dropped = YearFolder(folder, yy).DropBooksState();
  if (dropped) dropped = DropYearLeftovers(folder, yy, std::string());
  if (!dropped) {
    errno = dropped.Error();
    keep(dropped.Text());
    return Outcome::Failed(left, firstError);
  }
  for (const std::string& name : op.names) {
    const std::string path = ResolvePathCase(JoinPath(folder, name));
    if (!Unlink(path)) keep(path);
  }
  if (left.empty() && !SyncFolder(folder)) keep("the folder " + folder);
  if (!left.empty()) return Outcome::Failed(left, firstError);
  return Outcome();
}

Outcome SettleConversion(const std::string& folder, const std::string& yy, const YearOperation& op) {
  const YearFolder year(folder, yy);
  // Converted whole: what is set aside goes (the wizard's run mark is its
  // own to remove, once the year is handed over).
  if (op.state == "Drop") return DropSetAsideBooks(year);
  if (const Outcome back = PutBackSetAsideBooks(year); !back) return back;
  // The books back, the year is the treasurer's again: the wizard's run
  // mark of it goes too.
  const std::string runMark = JoinPath(folder, ConversionMarkName(yy));
  if (Exists(runMark)) {
    if (!Unlink(runMark)) return Outcome::FailedCall("Could not remove " + runMark);
    if (!SyncFolder(folder)) return Unflushed(folder);
  }
  return Outcome();
}

// The mark an earlier version left beside the books of a half-done
// operation (store/HalfDoneMark.h). A conversion's is settled here, from
// the books set aside; a restore's or a rollover's is its program folder's
// start's, which reads the operation from its own journal.
Outcome SettleEarlierMark(const std::string& folder, const std::string& yy, SetAsideRecovery* what) {
  HalfDoneMark mark;
  const Outcome read = ReadHalfDoneMark(folder, yy, &mark);
  const std::string path = HalfDoneMarkPath(folder, yy);
  const std::string restore = " Or restore the year from a backup, which replaces it whole";
  if (!read)
    return Outcome::Failed("The fiscal year in " + folder + " is not opened: an operation stopped part-way left " +
                           path + ", which cannot be read (" + read.Text() + "), so its books may not be whole. Restore the year from a backup, which replaces it whole");
  if (mark.operation.empty()) return Outcome();
  if (mark.operation == "Conversion") {
    if (const Outcome back = RecoverSetAsideBooks(YearFolder(folder, yy), what); !back) return back;
    if (!Unlink(path)) return Outcome::FailedCall("Could not remove " + path);
    if (!SyncFolder(folder)) return Unflushed(folder);
    return Outcome();
  }
  // Only the program folder that wrote an earlier version's mark holds its
  // journal; one that is gone, or whose journal is (its start already ran,
  // or kept it aside as one it could not use), leaves the restore alone to
  // make the year whole.
  struct stat st {};
  const std::string way =
      !IsDirectory(mark.programFolder.c_str())
          ? " That program folder is not there any more: restore the year from a backup, which replaces it whole"
      : ::lstat(ProgramYearJournalPath(mark.programFolder).c_str(), &st) != 0
          ? " That program folder holds no journal of it any more, so no start of the program finishes or undoes "
            "it: restore the year from a backup, which replaces it whole"
          : " Start the program from " + mark.programFolder + " once, which finishes or undoes it." + restore;
  return Outcome::Failed("Fiscal year " + mark.year + " in " + folder + " is not opened: " +
                         (mark.operation == "Restore" ? "a restore" : "a rollover") + " of fiscal year " + mark.year +
                         " made by the program started from the program folder " + mark.programFolder +
                         " was stopped part-way, so its books are not whole." + way);
}

// Removes what a write of the journal stopped before its rename left
// ("<journal>.XXXXXX"): nothing else carries that name.
Outcome RemoveJournalTemporaries(const std::string& folder, const std::string& yy) {
  const std::string prefix = YearOperationName(yy) + ".";
  std::vector<std::string> left;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) left.push_back(name);
    }
    ::closedir(dir);
  }
  for (const std::string& name : left)
    if (!Unlink(JoinPath(folder, name))) return Outcome::FailedCall("Could not remove " + JoinPath(folder, name));
  if (!left.empty() && !SyncFolder(folder)) return Unflushed(folder);
  return Outcome();
}

std::string Capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

std::string YearOperationName(const std::string& yy) { return "yearop" + std::string(DataFormatMajor()) + yy + ".jnl"; }

std::string YearOperationPath(const std::string& folder, const std::string& yy) {
  return JoinPath(folder, YearOperationName(yy));
}

std::string FormatYearOperation(const YearOperation& op) {
  std::string text = "Operation = " + op.operation + "\r\nState = " + op.state + "\r\nYear = " + op.year + "\r\n";
  if (!op.work.empty()) text += "Work = " + op.work + "\r\n";
  if (op.madeFolder) text += "Made Folder = 1\r\n";
  for (const std::string& n : op.names) text += "Name = " + n + "\r\n";
  for (const std::string& r : op.replaced) text += "Replaced = " + r + "\r\n";
  return text + "End = 1\r\n";
}

Outcome ParseYearOperation(const std::string& text, YearOperation* op) {
  *op = YearOperation{};
  bool ended = false;
  const Outcome read = ForEachKeyValueLine(text, [&](const std::string& key, const std::string& value) {
    const char* k = key.c_str();
    // Nothing follows the last line.
    if (ended) return Outcome::Failed("a line after its end");
    std::string* single = strcasecmp(k, "Operation") == 0 ? &op->operation
                          : strcasecmp(k, "State") == 0   ? &op->state
                          : strcasecmp(k, "Year") == 0    ? &op->year
                          : strcasecmp(k, "Work") == 0    ? &op->work
                                                          : nullptr;
    if (single) {
      // A value given twice is a damaged journal, not the last of two.
      if (!single->empty()) return Outcome::Failed("\"" + key + "\" given twice");
      *single = value;
    } else if (strcasecmp(k, "Made Folder") == 0) {
      op->madeFolder = value == "1";
    } else if (strcasecmp(k, "Name") == 0) {
      op->names.push_back(value);
    } else if (strcasecmp(k, "Replaced") == 0) {
      op->replaced.push_back(value);
    } else if (strcasecmp(k, "End") == 0 && value == "1") {
      ended = true;
    } else {
      return Outcome::Failed("an unknown line \"" + key + "\"");
    }
    return Outcome();
  });
  if (!read) return read;
  // A write cut short never reads as a whole journal naming fewer files.
  if (!ended || text.empty() || text.back() != '\n') return Outcome::Failed("it is not whole");
  const bool yearOk = op->year.size() == 4 && std::strspn(op->year.c_str(), "0123456789") == 4;
  const std::string& s = op->state;
  const bool stateOk = op->operation == "Restore"      ? s == "Commit"
                       : op->operation == "Rollover"   ? s == "Move" || s == "Undo" || s == "Commit"
                       : op->operation == "Conversion" ? s == "PutBack" || s == "Drop"
                       : op->operation == "Delete"     ? s == "Commit"
                                                       : false;
  if (!yearOk || !stateOk || !NamesItsOwnFiles(*op)) return Outcome::Failed("it is not the journal of a year operation");
  return Outcome();
}

Outcome WriteYearOperation(const std::string& folder, const std::string& yy, const YearOperation& op) {
  const std::string path = YearOperationPath(folder, yy);
  const std::string text = FormatYearOperation(op);
  StopPoint(path.c_str());
  if (Exists(path)) {
    // A later state replaces a journal acted on: whole or not at all.
    if (WriteFileAtomic(path.c_str(), text.data(), text.size()) != 0)
      return Outcome::FailedCall("Could not write the journal " + path);
  } else {
    // The first is written in place and synced: cut short, it is not whole,
    // and nothing moved before it was (a temporary copy would be a stray
    // file in a folder no journal names).
    const int fd = filecalls::Open(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return Outcome::FailedCall("Could not write the journal " + path);
    bool ok = filecalls::WriteAll(fd, text.data(), text.size(), path) && filecalls::Sync(fd, path);
    const int error = errno;
    ok = filecalls::Close(fd, path) && ok;
    if (!ok) {
      if (error) errno = error;
      return Outcome::FailedCall("Could not write the journal " + path);
    }
  }
  // On the disk before any file of the year moves.
  if (!SyncFolder(folder)) return Unflushed(folder);
  return Outcome();
}

Outcome ReadYearOperation(const std::string& folder, const std::string& yy, YearOperation* op) {
  *op = YearOperation{};
  // A journal is a few lines; anything beyond a megabyte is not one.
  std::string text;
  bool there = false;
  const Outcome read = ReadRegularFileIfThere(YearOperationPath(folder, yy), 1 << 20, &text, &there);
  if (!read || !there) return read;
  return ParseYearOperation(text, op);
}

Outcome RemoveYearOperation(const std::string& folder, const std::string& yy) {
  const std::string path = YearOperationPath(folder, yy);
  if (!Exists(path)) return Outcome();
  if (!Unlink(path)) return Outcome::FailedCall("Could not remove the journal " + path);
  if (!SyncFolder(folder)) return Unflushed(folder);
  return Outcome();
}

Outcome CarryOutYearOperation(const std::string& folder, const std::string& yy, const YearOperation& op) {
  Outcome done;
  if (op.operation == "Restore") done = FinishRestore(folder, yy, op);
  else if (op.operation == "Rollover" && op.state != "Commit") done = UndoRollover(folder, yy, op);
  else if (op.operation == "Rollover" && !RemoveWorkFolder(JoinPath(folder, op.work)))
    done = Outcome::FailedCall("Could not remove " + JoinPath(folder, op.work));
  else if (op.operation == "Conversion") done = SettleConversion(folder, yy, op);
  else if (op.operation == "Delete") done = FinishDeletion(folder, yy, op);
  if (!done) return done;
  // A mark an earlier version left for the same operation goes with it.
  if (op.operation != "Conversion" && Exists(HalfDoneMarkPath(folder, yy))) {
    if (!Unlink(HalfDoneMarkPath(folder, yy))) return Outcome::FailedCall("Could not remove " + HalfDoneMarkPath(folder, yy));
  }
  if (const Outcome removed = RemoveJournalTemporaries(folder, yy); !removed) return removed;
  if (const Outcome removed = RemoveYearOperation(folder, yy); !removed) return removed;
  // A folder the operation made goes again when its undo left it empty,
  // and so does a deleted year's.
  const bool undone = op.operation == "Rollover" && op.state != "Commit";
  if (((undone && op.madeFolder) || op.operation == "Delete") && !RemoveFolderIfEmpty(folder))
    return Outcome::FailedCall("Could not remove the folder " + folder);
  return Outcome();
}

Outcome FinishOrUndoHalfDoneOperation(const std::string& folder, const std::string& yy, std::string* told) {
  if (told) told->clear();
  YearOperation op;
  const std::string path = YearOperationPath(folder, yy);
  const Outcome read = ReadYearOperation(folder, yy, &op);
  if (!read && read.Error())
    return Outcome::Failed("The fiscal year in " + folder + " is not opened: " + read.TextWithReason() +
                           ". Mend the disk, then open the year again");
  if (!read) {
    // Written whole and flushed before the first file moved: a journal
    // that is not whole was never acted on, and goes.
    if (!Unlink(path) || !SyncFolder(folder))
      return Outcome::FailedCall("The fiscal year in " + folder + " is not opened: the journal " + path +
                                 ", which is not whole, could not be removed");
    return Outcome();
  }
  if (op.operation.empty()) {
    SetAsideRecovery what = SetAsideRecovery::kNone, earlierWhat = SetAsideRecovery::kNone;
    if (const Outcome earlier = SettleEarlierMark(folder, yy, &earlierWhat); !earlier) return earlier;
    // Books an earlier version's conversion left set aside.
    if (const Outcome back = RecoverSetAsideBooks(YearFolder(folder, yy), &what); !back)
      return back.As("The fiscal year in " + folder + " is not opened: a conversion over its books was stopped "
                     "part-way, and the books set aside (the files ending in " + kSetAsideSuffix +
                     ") could not be put back (" + back.TextWithReason() + "). Mend the disk, then open it again");
    if ((what == SetAsideRecovery::kPutBack || earlierWhat == SetAsideRecovery::kPutBack) && told)
      *told = "A conversion over the books in " + folder + " was stopped part-way: the books have been put back "
              "as they were";
    return Outcome();
  }
  const std::string what = Words(op);
  const Outcome done = CarryOutYearOperation(folder, yy, op);
  if (!done && op.operation == "Rollover" && op.state == "Commit") {
    // The new year's files are whole: only its working folder is left,
    // which the next open removes.
    if (told)
      *told = Capitalized(what) + " took effect, but its working folder " + JoinPath(folder, op.work) +
              " could not be removed now (" + done.TextWithReason() + "); the year's next open tries again";
    return Outcome();
  }
  if (!done) {
    const std::string again = op.operation == "Delete"
                                  ? " Mend what failed (for example, make room on the disk), then open it again"
                                  : " Mend what failed (for example, make room on the disk), then open it again; "
                                    "or restore the year from a backup, which replaces it whole";
    return Outcome::Failed("Fiscal year " + op.year + " in " + folder + " is not opened: " + what +
                               " was stopped part-way and could not be finished or undone now (" +
                               done.TextWithReason() + ")." + again,
                           done.Error());
  }
  const bool finished = op.operation == "Restore" || op.operation == "Delete" ||
                        (op.operation == "Rollover" && op.state == "Commit") ||
                        (op.operation == "Conversion" && op.state == "Drop");
  std::string text = Capitalized(what) + " was stopped part-way; " +
                     (finished ? "it has been finished" : "it has been undone, and the books are as they were before it");
  if (op.operation == "Delete") {
    return Outcome::Failed("Fiscal year " + op.year + " in " + folder + " is not opened: " + text +
                           ". Restore it from a backup to have it again");
  }
  if (told) *told = text;
  return Outcome();
}

bool HalfDoneOperationLeft(const std::string& folder, const std::string& yy) {
  return Exists(YearOperationPath(folder, yy)) || Exists(HalfDoneMarkPath(folder, yy)) ||
         HoldsSetAsideBooks(YearFolder(folder, yy));
}

bool RemoveWorkFolder(const std::string& work) {
  if (work.empty()) return true;
  // Something else under its name (a file) was never the operation's.
  struct stat st {};
  if (::lstat(work.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return true;
  if (DIR* d = ::opendir(work.c_str())) {
    std::vector<std::pair<std::string, bool>> entries;
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      struct stat es {};
      if (::lstat(JoinPath(work, name).c_str(), &es) == 0) entries.emplace_back(name, S_ISDIR(es.st_mode));
    }
    ::closedir(d);
    for (const auto& [name, isFolder] : entries) {
      const std::string path = JoinPath(work, name);
      if (isFolder ? !RemoveWorkFolder(path) : !Unlink(path)) return false;
    }
  }
  if (::lstat(work.c_str(), &st) == 0) {
    StopPoint(work.c_str());
    if (!filecalls::RemoveFolder(work) && errno != ENOENT) return false;
  }
  // Gone for good only once the folder that held it says so (a removal a
  // stop cut short may not have reached the disk yet).
  const std::string::size_type slash = work.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : work.substr(0, slash);
  return !IsDirectory(parent.c_str()) || SyncFolder(parent);
}

bool RemoveFolderIfEmpty(const std::string& folder) {
  StopPoint(folder.c_str());
  if (!filecalls::RemoveFolder(folder)) return errno == ENOTEMPTY || errno == EEXIST || errno == ENOENT;
  return SyncFolderOf(folder);
}

bool MarkRolloverMovingIn(const std::string& work) {
  const std::string path = JoinPath(work, kMovingInMark);
  StopPoint(path.c_str());
  const int fd = filecalls::Open(path, O_WRONLY | O_CREAT | O_TRUNC);
  return fd >= 0 && filecalls::Close(fd, path);
}
