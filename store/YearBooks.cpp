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
#include "store/YearNaming.h"
#include "store/YearOperationText.h"

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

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

// "March 14, 2026".
std::string LongDate(const std::string& date) {
  char text[40] = "";
  FormatDate(date.c_str(), DF_YYYYMMDD, DF_LONG, text);
  return text;
}

// The start year of the year of `firstMonth` that `naming` names `number`.
int StartOfNamed(YearNaming naming, int number, int firstMonth) {
  return firstMonth != 0 && naming == YearNaming::kByEndYear ? number - 1 : number;
}

// A file's device and inode, "<dev>.<ino>" in hex.
std::string IdentityOf(const struct stat& st) {
  char identity[48];
  std::snprintf(identity, sizeof identity, "%llx.%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  return identity;
}

}  // namespace

std::string FiscalMonthsText(int firstMonth, int startYear, int endYear) {
  if (firstMonth < 0 || firstMonth > 11) return std::string();
  const int lastMonth = firstMonth == 0 ? 11 : firstMonth - 1;
  char text[64];
  std::snprintf(text, sizeof text, "%s %d to %s %d", kMonths[firstMonth], startYear, kMonths[lastMonth], endYear);
  return text;
}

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

Outcome YearBooks::OfYear(const char* year, const std::string& where, BooksYear* found,
                          const YearNaming* namedBy) const {
  *found = BooksYear{};
  if (!year_ || !year_->Owner().IsOpen()) return Outcome::Failed(where + " holds no books");
  const YearFileKind& unitKind = *YearFileOfPath(UnitPath);
  found->unitFile = NameOf(unitKind);
  const std::string none = where + " does not say which fiscal year its books are: its unit file " +
                           year_->Owner().PathOf(found->unitFile);
  if (year_->Owner().LookAt(NameOf(unitKind), LookFor::kFile).NotThere() && NotForeseen().empty() &&
      Stopped() != JournalFound::kWhole)
    return Outcome::Failed(none + " is not there");
  UnitFileLines lines;
  if (const Outcome read = Unit(&lines); !read) return Outcome::Failed(none + " cannot be read: " + read.Text());
  if (!GivesFiscalYear(lines)) return Outcome::Failed(none + " gives no fiscal year the program reads");
  found->dated = true;
  found->firstMonth = lines.firstMonth;
  found->startYear = lines.startYear;
  found->endYear = lines.endYear;
  found->months = FiscalMonthsText(lines.firstMonth, lines.startYear, lines.endYear);
  // The year judged has no say in the naming, unless it is the loaded
  // year, whose dates its open judged.
  const bool loaded = YearLoaded() && CurrentYearNode && std::strcmp(CurrentYearNode->year, year) == 0;
  const YearNaming naming = namedBy ? *namedBy : InstallationYearNaming(loaded ? nullptr : year);
  found->number = FiscalYearNumber(naming, lines.startYear, lines.endYear);
  found->asked = std::atoi(year);
  found->askedStart = StartOfNamed(naming, found->asked, lines.firstMonth);
  found->askedEnd = lines.firstMonth == 0 ? found->askedStart : found->askedStart + 1;
  found->askedMonths = FiscalMonthsText(lines.firstMonth, found->askedStart, found->askedEnd);
  // The transactions' dates: those within the unit file's months, within
  // the asked year's, and the first outside.
  char first[9], last[9], askedFirst[9], askedLast[9];
  const bool span = FiscalYearDatesOf(lines.firstMonth, lines.startYear, first, last);
  const bool askedSpan = FiscalYearDatesOf(lines.firstMonth, found->askedStart, askedFirst, askedLast);
  std::string transactions;
  if (span && ReadFile(*YearFileOfPath(TransPath), &transactions)) {
    DatedOutsideYear outside(first, last);
    EachWholeRecord<TransactionRecord>(transactions, [&](const TransactionRecord& t) {
      const std::string date(t.date, strnlen(t.date, sizeof t.date));
      if (t.status == kStatusDeleted || !IsCalendarDate(date.c_str())) return;
      ++found->transactions;
      if (askedSpan && askedFirst <= date && date <= askedLast) ++found->insideAsked;
      if (first <= date && date <= last) return;
      outside.Note(t);
      if (found->outside++ == 0) found->firstOutside = date;
    });
    found->outsideWords = outside.Named();
  }
  if (!found->firstOutside.empty()) {
    // The fiscal year of the same first month that holds the first of them.
    const int y = std::atoi(found->firstOutside.substr(0, 4).c_str());
    const int m = std::atoi(found->firstOutside.substr(4, 2).c_str()) - 1;
    const int from = m < lines.firstMonth ? y - 1 : y, to = lines.firstMonth == 0 ? from : from + 1;
    found->outsideYear = FiscalYearNumber(naming, from, to);
  }
  const std::string theirs = where + " holds the books of fiscal year ";
  if (!NamesFiscalYear(naming, found->asked, lines.startYear, lines.endYear)) {
    std::string text = theirs + std::to_string(found->number) + ", not of fiscal year " + year + ": its unit file " +
                       found->unitFile + " dates them " + found->months;
    if (lines.startYear != lines.endYear && naming != YearNaming::kNotKnown) text += ", and " + YearNamingWords(naming);
    return Outcome::Failed(text);
  }
  // Every transaction dated in another year: another year's books under
  // this year's names (a transaction dated outside its year among others is
  // the books' own fault, counted on the year's nearest day).
  if (found->transactions > 0 && found->outside == found->transactions)
    return Outcome::Failed(theirs + std::to_string(found->outsideYear) + ", not of fiscal year " + year +
                           ": its unit file " + found->unitFile + " dates them " + found->months +
                           ", but its transactions are dated in fiscal year " + std::to_string(found->outsideYear) +
                           ": " + std::to_string(found->outside) + " of their " + std::to_string(found->transactions) +
                           " dates lie outside those months, the first " + LongDate(found->firstOutside) + ", of " +
                           found->outsideWords.substr(0, found->outsideWords.find(';')));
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
