#include "store/YearBooks.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/LoadedYear.h"
#include "store/HalfDoneMark.h"
#include "store/JournalChangeWords.h"
#include "store/SetAsideBooks.h"
#include "common/RegularFile.h"
#include "store/DayCounted.h"
#include "store/JournalRecovery.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/RecordBytes.h"
#include "store/Records.h"
#include "store/UndoJournal.h"
#include "store/UnitInfo.h"
#include "store/YearFiles.h"
#include "store/YearOperationText.h"

namespace {

// The bytes of `name` in `folder` (empty, and done, when nothing lies
// there), read as a regular file within `most` bytes.
Outcome ReadAsItLies(const OwnedFolder& folder, const std::string& name, long long most, std::string* bytes,
                     bool* there = nullptr) {
  bytes->clear();
  if (there) *there = false;
  const Look look = folder.LookAt(name, LookFor::kFile);
  if (look.NotThere()) return Outcome();
  std::string why;
  if (!ReadRegularFile(folder, name, most, bytes, &why))
    return Outcome::Failed(folder.PathOf(name) + " cannot be read (" + why + ")", look.answer == LookAnswer::kCannotLook ? look.error : 0);
  if (there) *there = true;
  return Outcome();
}

// Bytes laid into `file` at `offset`, as a write there would leave it (a
// gap before them filled with zeros).
void LayInto(std::string* file, long long offset, const unsigned char* bytes, std::size_t size) {
  const std::size_t at = static_cast<std::size_t>(offset);
  if (file->size() < at + size) file->resize(at + size, '\0');
  file->replace(at, size, reinterpret_cast<const char*>(bytes), size);
}

// A file's device and inode, "<dev>.<ino>" in hex.
std::string IdentityOf(const struct stat& st) {
  char identity[48];
  std::snprintf(identity, sizeof identity, "%llx.%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  return identity;
}

}  // namespace

YearBooks::YearBooks(const YearFolder& year, Read read) : year_(&year), read_(read) {}

YearBooks::YearBooks(const HeldYearFolder& held)
    : year_(held.Exists() ? &held.Year() : nullptr), read_(Read::kNextOpen) {}

Look YearBooks::RecordFiles() const {
  if (!year_) return Look{};
  std::vector<std::string> names;
  Look look = year_->RecordFiles(&names);
  if (look.answer != LookAnswer::kFolder) return look;
  look.answer = names.empty() ? LookAnswer::kNotThere : LookAnswer::kFile;
  return look;
}

JournalFound YearBooks::Stopped(YearOperation* op) const {
  YearOperation read;
  JournalFound found = JournalFound::kNone;
  if (year_ && read_ == Read::kNextOpen && year_->Owner().IsOpen() && HalfDoneOperationLeft(*year_))
    (void)ReadYearOperation(*year_, &read, &found);
  if (op) *op = found == JournalFound::kWhole ? read : YearOperation{};
  return found;
}

std::string YearBooks::NotForeseen() const {
  if (!year_ || read_ == Read::kCopies || !year_->Owner().IsOpen()) return std::string();
  const std::string settled = "what an operation stopped part-way left there is settled";
  std::vector<OwnedFolder::Entry> entries;
  if (year_->Owner().List(&entries).answer != LookAnswer::kFolder) return settled;
  bool journal = false, other = false;
  const std::size_t suffix = std::strlen(kSetAsideSuffix);
  for (const OwnedFolder::Entry& e : entries) {
    journal = journal || e.name == YearOperationName(year_->YY());
    other = other || e.name == HalfDoneMarkName(year_->YY()) ||
            (e.name.size() > suffix && e.name.compare(e.name.size() - suffix, suffix, kSetAsideSuffix) == 0);
  }
  if (other) return settled;
  if (!journal) return std::string();
  YearOperation op;
  switch (Stopped(&op)) {
    case JournalFound::kNone:
    case JournalFound::kCutShort: return std::string();  // never acted on: it goes
    case JournalFound::kWhole: break;
    case JournalFound::kRefused:
    case JournalFound::kUnreadable: return settled;
  }
  // A restore that took effect, a rollover that did, and a deletion either
  // way are carried out from their journal alone, when they can be: one
  // that cannot has its year refused by whoever opens it.
  if ((op.operation == YearOperationKind::kRestore && op.state == YearOperationState::kCommit) ||
      (op.operation == YearOperationKind::kRollover && op.state == YearOperationState::kCommit) ||
      op.operation == YearOperationKind::kDelete)
    return YearOperationCanBeCarriedOut(*year_, op) ? std::string() : settled;
  return YearOperationWords(op) + " stopped there is " + (YearOperationFinishes(op) ? "finished" : "undone");
}

namespace {

// Whether the books of a year where `op` stopped (`found`) are replaced or
// removed by carrying it out, and their journals with them.
bool BooksGoWith(JournalFound found, const YearOperation& op) {
  return found == JournalFound::kWhole && op.state == YearOperationState::kCommit &&
         (op.operation == YearOperationKind::kRestore || op.operation == YearOperationKind::kDelete);
}

}  // namespace

Outcome YearBooks::Journals(std::vector<UndoJournalEntry>* undone, std::vector<PostingJournalEntry>* redone) const {
  undone->clear();
  redone->clear();
  // What the next open writes, by the rule it acts on (store/JournalRecovery.h):
  // a journal it keeps writes nothing, and an undo journal kept keeps the
  // posting journal after it waiting too.
  const OwnedFolder& folder = year_->Owner();
  FoundUndoJournal undo;
  if (const Outcome read = FindUndoJournal(folder, year_->YY(), &undo); !read) return read;
  if (undo.fate == JournalFate::kKept) return Outcome();
  if (undo.fate == JournalFate::kWritten) *undone = std::move(undo.entries);
  FoundPostingJournal redo;
  if (const Outcome read = FindPostingJournal(folder, year_->YY(), &redo); !read) return read;
  if (redo.fate == JournalFate::kWritten) *redone = std::move(redo.entries);
  return Outcome();
}

Outcome YearBooks::Waiting(std::string* change) const {
  change->clear();
  if (!year_ || read_ == Read::kCopies || !year_->Owner().IsOpen() || !NotForeseen().empty()) return Outcome();
  YearOperation op;
  if (const JournalFound found = Stopped(&op); BooksGoWith(found, op)) return Outcome();
  std::vector<UndoJournalEntry> undone;
  std::vector<PostingJournalEntry> redone;
  if (const Outcome read = Journals(&undone, &redone); !read) return read;
  if (!undone.empty()) *change = "a change an earlier version of the program stopped part-way, which opening them undoes";
  if (!redone.empty()) *change += (change->empty() ? "" : "; then ") + JournalChangeWords(redone);
  return Outcome();
}

std::string YearBooks::NameOf(const YearFileKind& kind) const {
  std::vector<OwnedFolder::Entry> entries;
  (void)year_->Owner().List(&entries);
  return YearFolder::NameAsListed(entries, YearFileName(kind, year_->YY()));
}

Outcome YearBooks::Overlaid(const std::string& name, std::string* bytes) const {
  const OwnedFolder& folder = year_->Owner();
  long long most = 0;
  for (const YearFileKind& kind : kYearFiles)
    if (strcasecmp(YearFileName(kind, year_->YY()).c_str(), name.c_str()) == 0) most = YearFileMostBytes(kind);
  bool there = false;
  if (const Outcome read = ReadAsItLies(folder, name, most, bytes, &there); !read || !there) return read;
  std::vector<OwnedFolder::Entry> entries;
  (void)folder.List(&entries);
  // A journal's entry names a file as the store opened it; an older name in
  // another case is the file it writes when that one is not there.
  const auto ours = [&](const std::string& named) { return YearFolder::NameAsListed(entries, named) == name; };
  std::vector<UndoJournalEntry> undone;
  std::vector<PostingJournalEntry> redone;
  if (const Outcome read = Journals(&undone, &redone); !read) return read;
  // An earlier version's change cut short is undone first, last write
  // first; then the change committed to this version's journal, as the
  // open writes them (the rule the open holds them to keeps every write
  // inside the most its file holds).
  for (auto it = undone.rbegin(); it != undone.rend(); ++it) {
    if (!ours(it->name)) continue;
    if (!it->old.empty()) LayInto(bytes, it->offset, it->old.data(), it->old.size());
    if (it->oldSize >= 0 && static_cast<long long>(bytes->size()) > it->oldSize)
      bytes->resize(static_cast<std::size_t>(it->oldSize));
  }
  for (const PostingJournalEntry& e : redone) {
    if (!ours(e.name) || e.bytes.empty()) continue;
    LayInto(bytes, e.offset, e.bytes.data(), e.bytes.size());
  }
  return Outcome();
}

Outcome YearBooks::ReadFile(const YearFileKind& kind, std::string* bytes) const {
  bytes->clear();
  if (!year_ || !year_->Owner().IsOpen()) return Outcome();
  const OwnedFolder& folder = year_->Owner();
  const std::string name = NameOf(kind);
  if (read_ == Read::kCopies) return ReadAsItLies(folder, name, YearFileMostBytes(kind), bytes);
  if (const std::string why = NotForeseen(); !why.empty())
    return Outcome::Failed("what its books hold is known only once " + why);
  YearOperation op;
  if (const JournalFound found = Stopped(&op); BooksGoWith(found, op)) {
    // The restored files come in from its working folder, the year's
    // others go; a deletion that took effect leaves nothing.
    if (op.operation == YearOperationKind::kDelete) return Outcome();
    const std::string own = YearFileName(kind, year_->YY());
    for (const std::string& moved : op.names)
      if (strcasecmp(moved.c_str(), own.c_str()) == 0) {
        // One already renamed into place is skipped by the finish: it is
        // the restored file.
        const OwnedFolder work = folder.Sub(op.work);
        if (!work.IsOpen())
          return Outcome::Failed(LookText(folder.PathOf(op.work), work.Opened()), work.Opened().error);
        const Look waiting = work.LookAt(moved, LookFor::kFile);
        if (!waiting.Known()) return Outcome::Failed(LookText(work.PathOf(moved), waiting), waiting.error);
        return ReadAsItLies(waiting.NotThere() ? folder : work, moved, YearFileMostBytes(kind), bytes);
      }
    return Outcome();
  }
  return Overlaid(name, bytes);
}

Outcome YearBooks::Unit(UnitFileLines* lines) const {
  *lines = UnitFileLines{};
  if (!year_) return Outcome();
  std::string text;
  if (const Outcome read = ReadFile(*YearFileOfPath(UnitPath), &text); !read) return read;
  std::string why;
  if (!UnitFileLinesOf(text, lines, &why)) return Outcome::Failed(year_->Owner().PathOf(NameOf(*YearFileOfPath(UnitPath))) + " cannot be read (" + why + ")");
  return Outcome();
}

Look YearBooks::LookAtAccountsFile(std::string* looked, struct stat* st) const {
  if (!year_) return Look{};
  const OwnedFolder& folder = year_->Owner();
  if (const Look& opened = folder.Opened(); !opened.There()) return opened;
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = folder.List(&entries); listed.answer != LookAnswer::kFolder) return listed;
  const std::string name = YearFolder::NameAsListed(entries, YearFileName(kAccountsFile, year_->YY()));
  if (looked) *looked = folder.PathOf(name);
  return st ? folder.LookAt(name, LookFor::kFile, st) : folder.LookAt(name, LookFor::kFile);
}

Look YearBooks::AccountsFile(std::string* looked) const { return LookAtAccountsFile(looked, nullptr); }

Look YearBooks::AccountsFileIs(const std::string& identity, std::string* looked) const {
  // The file's identity read by the very look that finds it there.
  struct stat st {};
  const Look accounts = LookAtAccountsFile(looked, &st);
  if (!accounts.There()) return accounts;
  // Another file under the name is not the one asked of.
  return identity == IdentityOf(st) ? accounts : Look{};
}

std::string YearBooks::AccountsFileIdentity() const {
  struct stat st {};
  const Look look = LookAtAccountsFile(nullptr, &st);
  if (!look.There() && !(look.answer == LookAnswer::kNotItsKind && S_ISREG(st.st_mode))) return std::string();
  return IdentityOf(st);
}

BooksAsFound YearBooks::AsFound(const std::string& leaveOut) const {
  return year_ ? BooksAsFound::Of(year_->Owner(), leaveOut) : BooksAsFound::Of(OwnedFolder(), leaveOut);
}
