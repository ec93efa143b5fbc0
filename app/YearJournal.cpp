#include "app/YearJournal.h"

#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/ConfigFile.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/JournalLines.h"
#include "common/TextFileMark.h"
#include "common/KeyValueLines.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "app/Backup.h"
#include "app/ParkedYearJournals.h"
#include "app/YearJournalParts.h"
#include "store/HalfDoneMark.h"
#include "store/OperationRecord.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

using namespace yearjournal;

namespace {

bool IsWorkFolder(const std::string& work, const char* prefix) {
  const std::string::size_type slash = work.rfind('/');
  return work.compare(slash == std::string::npos ? 0 : slash + 1, std::strlen(prefix), prefix) == 0;
}

// A working folder that lies directly in `folder` and carries the
// operation's prefix: a damaged journal naming any other folder is never
// emptied.
bool IsWorkFolderOf(const std::string& work, const std::string& folder, const char* prefix) {
  const std::string::size_type slash = work.rfind('/');
  return slash != std::string::npos && work.compare(0, slash, folder) == 0 && slash == folder.size() &&
         IsWorkFolder(work, prefix) && work.find("/..") == std::string::npos;
}

// Whether two journals are of one run of one operation (a later state of
// it may replace the earlier).
bool SameOperation(const YearJournal& a, const YearJournal& b) {
  return a.id == b.id && a.operation == b.operation && a.year == b.year && a.folder == b.folder && a.work == b.work;
}

// The first and last lines of a journal this version writes.
constexpr const char* kIdKey = "Id = ";
constexpr const char* kEndLine = "End = 1\r\n";

}  // namespace

namespace {

// The journal's words, in one table: each read back as it is written.
struct OperationWordRow {
  JournalOperation operation;
  const char* word;
  const char* words;
};
constexpr OperationWordRow kOperationWords[] = {
    {JournalOperation::kRestore, "Restore", "restore of"},
    {JournalOperation::kRollover, "Rollover", "rollover into"},
    {JournalOperation::kBackup, "Backup", "backup of"},
    {JournalOperation::kDelete, "Delete", "deletion of"},
};
constexpr std::pair<JournalState, const char*> kStateWords[] = {
    {JournalState::kBuild, "Build"}, {JournalState::kCommit, "Commit"}, {JournalState::kMove, "Move"},
    {JournalState::kUndo, "Undo"},   {JournalState::kUndone, "Undone"}, {JournalState::kFinished, "Finished"},
};

}  // namespace

const char* JournalOperationWord(JournalOperation operation) {
  for (const OperationWordRow& row : kOperationWords)
    if (row.operation == operation) return row.word;
  return "";
}

const char* JournalOperationWords(JournalOperation operation) {
  for (const OperationWordRow& row : kOperationWords)
    if (row.operation == operation) return row.words;
  return "year operation on";
}

const char* JournalStateWord(JournalState state) {
  for (const auto& [s, word] : kStateWords)
    if (s == state) return word;
  return "";
}

bool JournalOperationNamed(const std::string& word, JournalOperation* operation) {
  for (const OperationWordRow& row : kOperationWords)
    if (word == row.word) return *operation = row.operation, true;
  return false;
}

bool JournalStateNamed(const std::string& word, JournalState* state) {
  for (const auto& [s, w] : kStateWords)
    if (word == w) return *state = s, true;
  return false;
}

namespace yearjournal {

bool YearKindOf(JournalOperation operation, YearOperationKind* kind) {
  switch (operation) {
    case JournalOperation::kRestore: *kind = YearOperationKind::kRestore; return true;
    case JournalOperation::kRollover: *kind = YearOperationKind::kRollover; return true;
    case JournalOperation::kDelete: *kind = YearOperationKind::kDelete; return true;
    case JournalOperation::kBackup:
    case JournalOperation::kNone: break;
  }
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

bool IsRolloverWorkFolder(const std::string& work) { return IsWorkFolder(work, ".rollover-"); }

// Whether the journal names only what its operation could have made: its
// working folder directly inside its folder, plain names of the kinds it
// moves, program files of this installation, and for a deletion a folder
// that holds (or the configuration gives) a year. A damaged journal would
// otherwise have the start remove or move files anywhere.
Outcome ActsOnOwnFiles(const YearJournal& j) {
  const auto fail = [](const char* why) { return Outcome::Failed(why); };
  if (j.folder.empty() || j.folder[0] != '/' || j.folder.find("/..") != std::string::npos)
    return fail("its folder is not a full path");
  const char* prefix = j.operation == JournalOperation::kRestore    ? ".restore-"
                       : j.operation == JournalOperation::kRollover ? ".rollover-"
                       : j.operation == JournalOperation::kBackup   ? ".backup-"
                                                                    : nullptr;
  if (prefix && !j.work.empty() &&
      (!IsWorkFolderOf(j.work, j.folder, prefix) || BaseName(j.work).size() <= std::strlen(prefix)))
    return fail("its working folder is not one of the program's");
  if (j.operation == JournalOperation::kDelete && !j.work.empty()) return fail("a deletion has no working folder");
  for (const std::string& n : j.replaced)
    if (!IsYearFileName(n, j.year.substr(2))) return fail("it names a file that is not one of the year's");
  for (const std::string& n : j.names) {
    const bool kind = j.operation == JournalOperation::kBackup   ? EndsWithNoCase(n, ".dat") || EndsWithNoCase(n, ".bu")
                      : j.operation == JournalOperation::kDelete ? IsDeletionFileName(n, j.year.substr(2))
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
  if (j.operation == JournalOperation::kRestore) {
    // Without a working folder the year's own folder is all it touches.
    if (j.work.empty() && j.oldFolder != j.folder) return fail("it names a folder the restore did not make");
    if (!j.oldFolder.empty() && j.oldFolder != j.folder && !(node && j.oldFolder == node->folder))
      return fail("its old folder is not the year's");
  }
  return Outcome();
}

// The operation, for a message: "rollover into fiscal year 2026".
std::string OperationWords(const YearJournal& j) {
  const std::string words = JournalOperationWords(j.operation) + std::string(" fiscal year ") + j.year;
  return j.operation == JournalOperation::kBackup ? words + " in " + j.folder : words;
}

}  // namespace yearjournal

std::string YearJournalPath(const char* programFolder) { return ProgramYearJournalPath(programFolder); }

Outcome WaitingYearOperation(const char* programFolder, const std::string& refused) {
  YearJournal waiting;
  const std::string path = YearJournalPath(programFolder);
  if (const Outcome read = ReadYearJournal(programFolder, &waiting); !read)
    return Outcome::Failed(refused + " was not done: the journal " + path +
                           " of an earlier operation waits and cannot be read (" + read.Text() +
                           "). Exit and re-enter the program: its start offers to check the years and keep that "
                           "journal aside");
  if (waiting.operation == JournalOperation::kNone) return Outcome();
  return Outcome::Failed(refused + " was not done: the " + OperationWords(waiting) +
                         " was stopped part-way and waits in its journal " + path +
                         " to be finished or undone, which the next start of the program does. Exit and re-enter "
                         "the program, then try again");
}

namespace yearjournal {

std::string YearJournalText(const YearJournal& j) {
  std::string text = kIdKey + j.id + "\r\nOperation = " + JournalOperationWord(j.operation) +
                     "\r\nState = " + JournalStateWord(j.state) + "\r\nYear = " + j.year + "\r\nFolder = " + j.folder +
                     "\r\n";
  if (!j.programFolder.empty()) text += "Program Folder = " + j.programFolder + "\r\n";
  if (!j.oldFolder.empty()) text += "Old Folder = " + j.oldFolder + "\r\n";
  if (!j.work.empty()) text += "Work = " + j.work + "\r\n";
  if (j.madeFolder) text += "Made Folder = 1\r\n";
  if (j.overKept) text += "Over Kept = 1\r\n";
  if (j.yearPart) text += "Year Part = 1\r\n";
  if (j.listOnly) text += "List Only = 1\r\n";
  if (j.told) text += "Told = 1\r\n";
  for (const std::string& n : j.names) text += "Name = " + n + "\r\n";
  for (const std::string& p : j.placed) text += "Placed = " + p + "\r\n";
  for (const std::string& r : j.replaced) text += "Replaced = " + r + "\r\n";
  if (!j.books.empty()) text += "Books = " + j.books + "\r\n";
  if (!j.current.empty()) text += "Current = " + j.current + "\r\n";
  if (!j.listed.empty()) text += "Listed = " + j.listed + "\r\n";
  if (j.keptOrder != 0) text += "Kept = " + std::to_string(j.keptOrder) + "\r\n";
  if (j.overtaken) text += "Overtaken = 1\r\n";
  text += kEndLine;
  // Its folders as the disk names them, as every file of names of the
  // program's is written (ParseYearJournal reads them so).
  return PathFileBytes(text);
}

}  // namespace yearjournal

Outcome WriteYearJournal(const OwnedFolder& program, const YearJournal& j) {
  // The journal of another operation, still waiting for its recovery, is
  // never written over: its working folder would stay for good, and what
  // it was to finish never be finished.
  YearJournal waiting;
  const Outcome read = ReadYearJournal(program, &waiting);
  const std::string path = YearJournalPath(program.Path().c_str());
  if (!read) return Outcome::Failed("Could not write the journal: " + read.Text());
  if (waiting.operation != JournalOperation::kNone && !SameOperation(waiting, j))
    return Outcome::Failed("Could not write the journal: the journal of an operation stopped part-way waits in " +
                           path);
  YearJournal written = j;
  written.programFolder = AbsoluteFolder(program.Path());
  // A folder holding a line break would write lines of its own, read back
  // as steps the operation never took; one with a blank at an end would
  // read back as another folder.
  std::vector<std::string> values = {written.id,   written.year,  written.folder,  written.programFolder,
                                     written.oldFolder, written.work, written.books, written.current,
                                     written.listed};
  for (const std::vector<std::string>* list : {&written.names, &written.placed, &written.replaced})
    values.insert(values.end(), list->begin(), list->end());
  for (const std::string& value : values)
    if (const std::string why = LineValueRefusal("the name", value); !why.empty())
      return Outcome::Failed("Could not write the journal " + path + ": " + why);
  const std::string text = YearJournalText(written);
  StopPoint(path.c_str());
  if (const Outcome written = WriteOperationRecord(program, NameIn(path), text); !written)
    return written.Error() == EISDIR ? written : written.As("Could not write the journal " + path);
  return Outcome();
}

Outcome ParseYearJournal(const std::string& text, YearJournal* j) {
  *j = YearJournal{};
  j->id.clear();
  // This version's journal names its operation first; an earlier version's
  // had neither that line nor an end, and is read as it always was.
  const bool current = text.compare(0, std::strlen(kIdKey), kIdKey) == 0;
  bool ended = false;
  // Each a word, read once all lines are: the last line of each counts.
  std::string operation, state;
  const Outcome read = ForEachKeyValueLine(text, [&](const std::string& key, const std::string& value) {
    const char* k = key.c_str();
    if (ended) return Outcome::Failed("it has a line after its end");
    if (strcasecmp(k, "Id") == 0) {
      if (!current || !j->id.empty() || !FitsOperationId(value, true)) return Outcome::Failed("its operation's name is not one it writes");
      j->id = value;
    } else if (strcasecmp(k, "End") == 0) {
      if (!current || value != "1") return Outcome::Failed("its end is not one it writes");
      ended = true;
    } else if (strcasecmp(k, "Operation") == 0) operation = value;
    else if (strcasecmp(k, "State") == 0) state = value;
    else if (strcasecmp(k, "Year") == 0) j->year = value;
    else if (strcasecmp(k, "Folder") == 0) j->folder = value;
    else if (strcasecmp(k, "Old Folder") == 0) j->oldFolder = value;
    else if (current && strcasecmp(k, "Program Folder") == 0 && j->programFolder.empty() && !value.empty())
      j->programFolder = value;
    else if (strcasecmp(k, "Work") == 0) j->work = value;
    else if (strcasecmp(k, "Made Folder") == 0) j->madeFolder = value == "1";
    else if (current && strcasecmp(k, "Over Kept") == 0 && value == "1") j->overKept = true;
    else if (current && strcasecmp(k, "Year Part") == 0 && value == "1") j->yearPart = true;
    else if (current && strcasecmp(k, "List Only") == 0 && value == "1") j->listOnly = true;
    else if (current && strcasecmp(k, "Told") == 0 && value == "1") j->told = true;
    else if (strcasecmp(k, "Name") == 0) j->names.push_back(value);
    else if (strcasecmp(k, "Placed") == 0) j->placed.push_back(value);
    else if (strcasecmp(k, "Replaced") == 0) j->replaced.push_back(value);
    else if (strcasecmp(k, "Books") == 0) j->books = value;
    else if (current && strcasecmp(k, "Current") == 0 && FitsDigits(value, true, 4)) j->current = value;
    else if (current && strcasecmp(k, "Listed") == 0 && !value.empty()) j->listed = value;
    else if (current && strcasecmp(k, "Kept") == 0 && j->keptOrder == 0 && !value.empty() && FitsDigits(value, false, 9) &&
             value[0] != '0')
      j->keptOrder = std::stoul(value);
    else if (current && strcasecmp(k, "Overtaken") == 0 && value == "1") j->overtaken = true;
    else if (current) return Outcome::Failed("a line it does not know, \"" + key + "\"");
    return Outcome();
  });
  if (!read) return read;
  // Written whole through a temporary file: one without its end, whole, is
  // cut or damaged, and what its missing lines said is not known.
  const std::size_t end = std::strlen(kEndLine);
  if (current && (!ended || text.size() < end || text.compare(text.size() - end, end, kEndLine) != 0))
    return Outcome::Failed("it is not whole: its last line is missing");
  const bool yearOk = j->year.size() == 4 && std::strspn(j->year.c_str(), "0123456789") == 4;
  using O = JournalOperation;
  using S = JournalState;
  const bool kindOk = JournalOperationNamed(operation, &j->operation);
  const O o = j->operation;
  const bool stateOk = JournalStateNamed(state, &j->state) &&
                       (j->state == S::kBuild || j->state == S::kCommit || j->state == S::kMove ||
                        (j->state == S::kUndo && o == O::kRollover) ||
                        (j->state == S::kUndone && (o == O::kRollover || o == O::kDelete)) ||
                        // A backup's only as its own run left it, told:
                        // its move was done, only its journal's removal failed.
                        (j->state == S::kFinished && (o != O::kBackup || j->told)));
  // A restore's and a backup's working folder lie in their folder.
  bool workOk = true;
  if (o == O::kRestore && !j->work.empty()) workOk = IsWorkFolderOf(j->work, j->folder, ".restore-");
  if (o == O::kBackup) workOk = IsWorkFolderOf(j->work, j->folder, ".backup-");
  // A deletion removes the year's record files and backup copies, nothing else.
  if (o == O::kDelete && yearOk)
    for (const std::string& n : j->names) workOk = workOk && IsDeletionFileName(n, j->year.substr(2));
  // Names are bare file names of the year's folder; a path would let the
  // journal move files elsewhere.
  bool namesOk = j->replaced.empty() || o == O::kRollover;
  for (const std::vector<std::string>* list : {&j->names, &j->replaced})
    for (const std::string& n : *list)
      namesOk = namesOk && !n.empty() && n.find('/') == std::string::npos && n != "." && n != "..";
  if (!yearOk || !kindOk || !stateOk || j->folder.empty() || !namesOk || !workOk ||
      (o == O::kRollover && j->work.empty()))
    return Outcome::Failed("it is not the journal of a year operation");
  return Outcome();
}

Outcome ReadYearJournal(const OwnedFolder& program, YearJournal* journal) {
  *journal = YearJournal{};
  // A journal whose look or read failed is never taken for none.
  const std::string path = YearJournalPath(program.Path().c_str());
  const RecordText read = ReadOperationRecord(program, NameIn(path));
  if (read.answer == RecordRead::kNone) return Outcome();
  if (read.answer != RecordRead::kRead) return Outcome::Failed(read.reason, read.error);
  if (const Outcome parsed = ParseYearJournal(read.text, journal); !parsed) return parsed;
  TakeJournalWhereItLies(journal, program.Path().c_str());
  return Outcome();
}

bool OutcomeAwaitedBy(const OwnedFolder& program, const std::string& id) {
  YearJournal own;
  if (!ReadYearJournal(program, &own) || own.id == id) return true;
  Look listed;
  for (const ParkedYearJournal& parked : ParkedYearJournals(program, &listed))
    if (parked.journal.id == id || parked.answer != RecordRead::kRead) return true;
  if (listed.answer != LookAnswer::kFolder) return true;
  const std::vector<std::string> setAside = SetAsideParkedJournalIds(program.Path().c_str());
  return std::find(setAside.begin(), setAside.end(), id) != setAside.end();
}

Outcome ReadYearJournal(const char* programFolder, YearJournal* journal) {
  return ReadYearJournal(OwnedFolder::Open(programFolder), journal);
}

void TakeJournalWhereItLies(YearJournal* j, const char* programFolder) {
  const std::string here = AbsoluteFolder(programFolder);
  if (!j->programFolder.empty() && AbsoluteFolder(j->programFolder) != here) {
    for (std::string* path : {&j->folder, &j->oldFolder, &j->work, &j->listed})
      if (!path->empty()) *path = TakenUnder(*path, j->programFolder, here);
    for (std::string& p : j->placed) p = TakenUnder(p, j->programFolder, here);
  }
  j->programFolder = here;
}

Outcome RemoveYearJournal(const OwnedFolder& program) {
  // Through the records' one remover: a folder under the name is never
  // removed, a link goes as the name it is.
  const std::string path = YearJournalPath(program.Path().c_str());
  if (const Outcome removed = RemoveOperationRecord(program, NameIn(path)); !removed)
    return removed.As("Could not remove the journal " + path);
  return Outcome();
}

std::string NewOperationId() {
  // Sixteen letters and digits from the system's random source: no two
  // operations, of this program folder or another, share one.
  unsigned char bytes[8] = {};
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got < sizeof bytes) {
    // Without it, the clock, the process and a count still tell runs apart.
    static unsigned counter = 0;
    const unsigned long long mixed = static_cast<unsigned long long>(::time(nullptr)) * 1000003ULL ^
                                     (static_cast<unsigned long long>(::getpid()) << 20) ^ ++counter;
    std::memcpy(bytes, &mixed, sizeof bytes);
  }
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string id;
  for (const unsigned char b : bytes) {
    id += kDigits[b % 36];
    id += kDigits[(b / 36) % 36];
  }
  return id;
}

std::string NewWorkFolderName(const char* prefix, const std::string& id) { return prefix + OwnerTag() + "-" + id; }

std::string WorkFolderOperationId(const std::string& name) {
  // "<prefix><tag>-<id>", a rollover's with "-<n>" after: the name's part
  // after the tag, up to the next dash, when it fits an operation's name.
  const std::string::size_type tag = name.find('-', 1);
  if (tag == std::string::npos) return std::string();
  const std::string::size_type start = name.find('-', tag + 1);
  if (start == std::string::npos) return std::string();
  const std::string::size_type end = name.find('-', start + 1);
  const std::string id = name.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
  return FitsOperationId(id, true) ? id : std::string();
}

namespace yearjournal {

// The year's part of the program folder's journal, its names those of the
// year's folder.
YearOperation YearPartOf(const YearJournal& j, YearOperationState state) {
  YearOperation op;
  // A backup has no part in the year's folder: it is never asked for one.
  (void)YearKindOf(j.operation, &op.operation);
  op.state = state;
  op.year = j.year;
  op.work = j.work.empty() ? std::string() : BaseName(j.work);
  op.madeFolder = j.madeFolder;
  op.names = j.names;
  op.replaced = j.replaced;
  op.id = j.id;
  return op;
}

std::string YY(const YearJournal& j) { return j.year.substr(2); }


}  // namespace yearjournal

Look BooksBroughtIn(const YearJournal& j, const HeldYearFolder& year, std::string* looked) {
  if (!j.id.empty() || j.books.empty()) return Look{};
  if (looked) *looked = j.folder;
  return YearBooks(year).AccountsFileIs(j.books, looked);
}

bool OutcomeNotKnown(const YearJournal& j, const HeldYearFolder& year, YearPart part) {
  return !j.id.empty() && (part == YearPart::kNone || part == YearPart::kOther) && YearBooks(year).There();
}

Outcome ForgetYearOperation(const YearJournal& j, const OperationFolders& f, bool undone) {
  YearOperationKind kind = YearOperationKind::kRestore;
  // A folder that cannot be looked at may hold the record.
  // A deletion that only took the year off the list never looks at its
  // folder (not there, or reached through a link).
  const Look folder = j.listOnly ? Look{} : f.year.Opened();
  const bool named = !j.id.empty() && YearKindOf(j.operation, &kind) && !folder.NotThere();
  if (named && !folder.There())
    return Outcome::Failed("The " + OperationWords(j) + " was not settled: " + LookText(j.folder, folder) +
                           "; it is kept, and so is the journal " + YearJournalPath(ProgramFolder) +
                           ", until that is mended: " + LookMend(folder));
  OperationOutcome recorded = OperationOutcome::kNone;
  if (named) {
    // A record that cannot be read, or is not understood, may tell what the
    // treasurer was not told: it stays, and so does this journal.
    std::string why;
    recorded = ReadYearOperationOutcome(f.year.Year(), j.id, kind, j.year, &why);
    if (recorded == OperationOutcome::kUnreadable || recorded == OperationOutcome::kNotUnderstood)
      return Outcome::Failed("The " + OperationWords(j) + " was not settled: " + why +
                             "; it is kept, and so is the journal " + YearJournalPath(ProgramFolder));
  }
  // What became of it reaches this journal before the record that told it
  // goes, so that a stop between never leaves the start guessing. (A
  // restore is only ever finished there.)
  const bool undoneThere = undone || recorded == OperationOutcome::kUndone;
  const JournalState said = undoneThere ? JournalState::kUndone : JournalState::kFinished;
  const bool says = undoneThere ? j.operation == JournalOperation::kRollover || j.operation == JournalOperation::kDelete
                                : named;
  if (says && j.state != said && (undone || recorded != OperationOutcome::kNone)) {
    YearJournal told = j;
    told.state = said;
    if (const Outcome written = WriteYearJournal(f.program, told); !written) return written;
  }
  // The record first, then the journal that reads it: a record is never
  // left behind by a stop, and a folder the operation leaves (a deletion's,
  // or one an undone rollover made) goes with it.
  if (named) {
    if (const Outcome removed = RemoveYearOperationOutcome(f.year.Year(), j.id); !removed) return removed;
    // (Or one its year left since it took effect there: deleted by another
    // program folder, which left this record alone.)
    const bool leftSince = !undone && recorded == OperationOutcome::kFinished;
    std::vector<std::string> books;
    if ((j.operation == JournalOperation::kDelete || j.madeFolder || leftSince) &&
        f.year.Year().RecordFiles(&books).answer == LookAnswer::kFolder && books.empty() && !f.year.RemoveIfEmpty())
      return Outcome::FailedCall("Could not remove the folder " + j.folder);
  }
  return RemoveYearJournal(f.program);
}

Outcome ForgetFinishedYearOperation(const YearJournal& j, const OperationFolders& f, bool removeWork) {
  Outcome gone;
  if (removeWork && !j.work.empty() && f.year.IsOpen() && !RemoveWorkFolder(f.year.Owner(), BaseName(j.work)))
    gone = Outcome::FailedCall("Could not remove " + j.work);
  if (gone) gone = ForgetYearOperation(j, f);
  if (gone) return gone;
  // Told now, as the journal then says: a start that still finds it only
  // removes what is left. (A stop before this run told anything leaves the
  // journal as it was, and that start tells the operation finished.)
  YearJournal now;
  if (ReadYearJournal(f.program, &now) && now.id == j.id && now.operation != JournalOperation::kNone) {
    YearJournal told = now;
    told.state = JournalState::kFinished;
    told.told = true;
    (void)WriteYearJournal(f.program, told);
  }
  return gone.As("The " + OperationWords(j) + " is done, but what is left of it could not all be removed now (" +
                 gone.TextWithReason() + "). No other year operation runs until the program's next start removes "
                 "it: exit and re-enter the program");
}

Outcome MarkYearHalfDone(const YearJournal& j, const OperationFolders& f, YearOperationState state) {
  // A later state of the year's journal keeps what its first one said: the
  // names a rollover moves in are that journal's, not the program folder's.
  // One it cannot read is never written over, but by a restore's commit,
  // which replaces the year whole, whatever was half done in it.
  YearOperation op;
  Outcome why;
  const YearPart part = ReadOwnYearOperation(j, f.year, &op, &why);
  if (part == YearPart::kUnknown && j.operation != JournalOperation::kRestore) return why;
  if (part != YearPart::kOwn) op = YearPartOf(j, state);
  op.state = state;
  return WriteYearOperation(f.year.Year(), op);
}

Outcome BeginYearPart(const YearJournal& j, const OperationFolders& f, YearOperationState state,
                      const std::vector<std::string>& names) {
  YearOperation op = YearPartOf(j, state);
  if (!names.empty()) op.names = names;
  return BeginYearOperation(f.year, op);
}

namespace {

// The record of the operation's outcome, by its name; `otherwise` without
// one. A record that cannot be read or is not understood may say either:
// kUnknown, `why` (when given) saying which record and why.
YearPart OutcomeThere(const YearJournal& j, const HeldYearFolder& year, YearPart otherwise, Outcome* why) {
  YearOperationKind kind;
  if (j.id.empty() || !YearKindOf(j.operation, &kind)) return otherwise;
  std::string words;
  switch (ReadYearOperationOutcome(year.Year(), j.id, kind, j.year, &words)) {
    case OperationOutcome::kFinished: return YearPart::kFinished;
    case OperationOutcome::kUndone: return YearPart::kUndone;
    case OperationOutcome::kNone: return otherwise;
    case OperationOutcome::kUnreadable:
    case OperationOutcome::kNotUnderstood: break;
  }
  if (why)
    *why = Outcome::Failed(words + ", so what became of the year's part is not known; nothing of it was touched, "
                           "and it is acted on once that record can be read");
  return YearPart::kUnknown;
}

}  // namespace

YearPart ReadOwnYearOperation(const YearJournal& j, const HeldYearFolder& year, YearOperation* op, Outcome* why) {
  *op = YearOperation{};
  // A folder that cannot be looked at may hold this very operation's
  // journal: nothing of the year is done from a guess.
  const Look& folder = year.Opened();
  if (folder.NotThere()) return YearPart::kNone;
  if (!folder.There()) {
    if (why) *why = LookWaits(j.folder, folder);
    return YearPart::kUnknown;
  }
  JournalFound found = JournalFound::kNone;
  const Outcome read = ReadYearOperation(year.Year(), op, &found);
  if (found == JournalFound::kNone || found == JournalFound::kCutShort)
    return OutcomeThere(j, year, YearPart::kNone, why);
  if (found != JournalFound::kWhole) {
    // It may be this very operation's, at any state: nothing of the year is
    // done from a guess.
    if (why) {
      const std::string path = YearOperationPath(j.folder, YY(j));
      // The reason is in the words once; the failed call's errno is not
      // carried on, so no caller tells it again.
      *why = Outcome::Failed("the journal " + path + " beside the year's books " +
                             (found == JournalFound::kUnreadable ? "could not be read (" + read.Reason() + ")"
                                                                 : "is not one this version acts on (" + read.Text() + ")") +
                             ", so what became of the year's part is not known; nothing of the year was touched, "
                             "and it is acted on once that journal can be read");
    }
    return YearPart::kUnknown;
  }
  // By its name; an earlier version's, by what it names.
  YearOperationKind kind;
  const bool own = YearKindOf(j.operation, &kind) && op->operation == kind && op->year == j.year &&
                   (!op->id.empty() || !j.id.empty() ? op->id == j.id : j.work.empty() || op->work == BaseName(j.work));
  return own ? YearPart::kOwn : OutcomeThere(j, year, YearPart::kOther, why);
}

Outcome UnmarkYearHalfDone(const YearJournal& j, const OperationFolders& f) {
  // A folder already gone holds no journal: wherever it lies now, whoever
  // opens the year there finishes what its journal says.
  const Look& folder = f.year.Opened();
  if (folder.NotThere()) return Outcome();
  if (!folder.There()) return LookWaits(j.folder, folder);
  YearOperation op;
  Outcome why;
  const YearPart part = ReadOwnYearOperation(j, f.year, &op, &why);
  if (part == YearPart::kUnknown) return why;
  if (part != YearPart::kOwn) op = YearPartOf(j, YearOperationState::kCommit);
  op.state = YearOperationState::kCommit;
  return CarryOutYearOperation(f.year, op);
}

Outcome HoldJournalFolders(const YearJournal& j, OperationFolders* f) {
  f->program = OwnedFolder::Open(ProgramFolder);
  // A backup's folder is the treasurer's pick, no year's: it is opened by
  // its own steps, as picked.
  if (j.operation == JournalOperation::kBackup) return Outcome();
  const std::pair<const std::string*, HeldYearFolder*> years[] = {{&j.folder, &f->year}, {&j.oldFolder, &f->old}};
  for (const auto& [folder, held] : years) {
    if (folder->empty()) continue;
    *held = HeldYearFolder::Open(*folder, YY(j));
    // Held when it is open; one that is not (not there, or it cannot be
    // looked at) is what its look says to the steps.
    if (!held->IsOpen()) continue;
    if (const Outcome taken = held->Hold(); !taken) return taken;
  }
  if (!j.work.empty() && f->year.IsOpen()) f->work = f->year.Owner().Sub(BaseName(j.work));
  return Outcome();
}
