#include "store/YearFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/ConfigFile.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "platform/base/ExclusiveLock.h"
#include "platform/base/NoLinkOpen.h"
#include "platform/base/OwnFile.h"
#include "store/DataFiles.h"
#include "store/Integrity.h"
#include "store/OperationRecord.h"
#include "store/PostingJournal.h"
#include "store/UndoJournal.h"
#include "store/YearFiles.h"

// A folder this program holds locked: the descriptor the lock is on, as an
// owner, and which folder it is.
struct YearFolderLocked {
  OwnedFolder folder;
  dev_t dev = 0;
  ino_t ino = 0;
  bool Holds(dev_t d, ino_t i) const { return folder.IsOpen() && dev == d && ino == i; }
};

// The open year's folder as held (store/YearFolder.h).
struct YearFolderHeld {
  YearFolderLocked lock;  // the year's folder, locked
  OwnedFolder work;       // the working folder in it the year's files lie in, if any
  dev_t dev = 0;          // of the folder the files lie in
  ino_t ino = 0;
  std::string path;       // the path the open was given (normalized)
  std::string yy;         // the year's two digits, when given
  const OwnedFolder& Files() const { return work.IsOpen() ? work : lock.folder; }
};

namespace {

// Set while a NotListedYet lives.
bool notListedYet = false;

using LockedFolder = YearFolderLocked;
using HeldYear = YearFolderHeld;
HeldYear held;
// The folders a YearFolderHold keeps locked beside it, and those a
// YearFolderLockBefore keeps aside to put back: each holds a descriptor of
// the same open file description, so that the lock lasts while any is open.
std::vector<const LockedFolder*> kept;
std::vector<HeldYear*> aside;
// The books the store reads and writes: the open year's, or another year's
// an AnotherYearsBooks holds for its life.
const HeldYear* books = &held;

// This program's own lock of the folder `dev`/`ino`, if it holds one.
const LockedFolder* OwnLockOf(dev_t dev, ino_t ino) {
  if (held.lock.Holds(dev, ino)) return &held.lock;
  for (const LockedFolder* lock : kept)
    if (lock->Holds(dev, ino)) return lock;
  for (const HeldYear* year : aside)
    if (year->lock.Holds(dev, ino)) return &year->lock;
  return nullptr;
}

// The system's words for `error`, to follow a colon ("permission denied").
std::string SystemWords(int error) {
  std::string why = std::strerror(error);
  if (!why.empty() && why[0] >= 'A' && why[0] <= 'Z') why[0] = static_cast<char>(why[0] - 'A' + 'a');
  return why;
}

// The year of two-digit `yy` for words ("2026"), or "" when not known.
std::string YearOf(const std::string& yy) {
  if (yy.size() != 2 || yy[0] < '0' || yy[0] > '9' || yy[1] < '0' || yy[1] > '9') return std::string();
  return std::to_string(ExpandYear(std::stoi(yy)));
}

// What a failed open of the folder `path` tells: the words and the errno.
Outcome NotOpened(const std::string& path, const Look& look, const std::string& yy) {
  const std::string year = YearOf(yy);
  const std::string lead = year.empty() ? "The fiscal year folder " + path + " cannot be opened"
                                        : "Fiscal year " + year + " cannot be opened";
  if (look.NotThere())
    return Outcome::Failed(YearFolderReachText(lead, path, YearFolderReach::kNotThere, look, std::string(),
                                               notListedYet ? ReopenBy::kNotListedYet : ReopenBy::kFileOpen),
                           ENOENT);
  if (look.answer == LookAnswer::kNotItsKind)
    return Outcome::Failed(YearFolderReachText(lead, path, YearFolderReach::kNotItsKind, look), ELOOP);
  // The call that failed is named, and which folder blocks.
  return Outcome::Failed(lead + ": " + LookText(path, look) + "; " + LookMend(look), look.error);
}

std::function<int()>& LockFailure() {
  static std::function<int()> hook;
  return hook;
}

// Takes the lock on the open folder `fd`: flock keeps every other program
// off. Failed when another program holds the folder, or the lock cannot be
// taken: a folder this program could not lock is never written as if it
// held it.
Outcome TakeLock(int fd, const std::string& folder) {
  const int failure = LockFailure() ? LockFailure()() : 0;
  if (const int error = failure != 0 ? failure : TakeExclusiveLock(fd); error != 0) {
    if (error == EWOULDBLOCK) return Outcome::Failed(YearFolderInUseText(folder), error);
    return Outcome::Failed("The fiscal year folder " + folder + " cannot be locked for this program (flock: " +
                               SystemWords(error) +
                               "), so that no other copy of the program could be kept off it; nothing of it was "
                               "read or written",
                           error);
  }
  return Outcome();
}

// The open folder `folder` (named `path` in words) locked for this program
// into `taken`: a second descriptor of this program's own lock when it
// holds that folder already, else `folder` itself with the lock taken on
// it. Failed when it cannot be looked at or the lock cannot be taken.
Outcome LockOpened(OwnedFolder folder, const std::string& path, LockedFolder* taken) {
  struct stat st {};
  if (::fstat(folder.Descriptor(), &st) != 0)
    return Outcome::FailedCall("The fiscal year folder " + path + " cannot be looked at");
  if (const LockedFolder* own = OwnLockOf(st.st_dev, st.st_ino)) {
    // Named as it is opened now: a folder moved since this program locked
    // it is reached under its new path.
    taken->folder = own->folder.AgainAs(path);
    if (!taken->folder.IsOpen())
      return Outcome::Failed("The fiscal year folder " + path + " cannot be held", taken->folder.Opened().error);
  } else {
    if (Outcome locked = TakeLock(folder.Descriptor(), path); !locked) return locked;
    taken->folder = std::move(folder);
  }
  taken->dev = st.st_dev;
  taken->ino = st.st_ino;
  return Outcome();
}

// The folder at `path` opened once (no part of it through a link) and
// locked as LockOpened locks it. `opened` gets the open's answer. Failed
// when the folder did not open (its words, as NotOpened gives them) or the
// lock could not be taken.
Outcome OpenAndLock(const std::string& path, const std::string& yy, LockedFolder* taken, Look* opened) {
  OwnedFolder folder = OwnedFolder::OpenWhole(path);
  *opened = folder.Opened();
  if (!folder.IsOpen()) return NotOpened(path, folder.Opened(), yy);
  return LockOpened(std::move(folder), path, taken);
}

// The held year's folder at its path, looked at through no link
// (OpenWithNoLink): 0 with `st` filled, else the errno (ELOOP: a link on
// its way).
int LookAtHeldPath(const std::string& path, struct stat* st) {
  const int fd = OpenWithNoLink(AT_FDCWD, path, O_PATH | O_DIRECTORY);
  if (fd < 0) return errno;
  const int error = ::fstat(fd, st) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

}  // namespace

YearFolder::YearFolder(std::string folder, std::string yy)
    : folder_(std::move(folder)), yy_(std::move(yy)), owner_(OwnedFolder::Open(folder_)) {}

YearFolder::YearFolder(OwnedFolder owner, std::string yy)
    : folder_(owner.Path()), yy_(std::move(yy)), owner_(std::move(owner)) {}

YearFolder::YearFolder(const OwnedFolder* held, std::string yy)
    : folder_(held->Path()), yy_(std::move(yy)), borrowed_(held) {}

bool YearFolder::IsRecordFile(const std::string& name) const { return IsYearFileName(name, yy_); }

Look YearFolder::RecordFiles(std::vector<std::string>* names) const {
  names->clear();
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = Owner().List(&entries);
  if (listed.answer != LookAnswer::kFolder) return listed;
  for (const OwnedFolder::Entry& entry : entries)
    if (IsRecordFile(entry.name) && entry.kind != OwnedFolder::EntryKind::kFolder) names->push_back(entry.name);
  std::sort(names->begin(), names->end());
  return listed;
}

bool YearFolder::IsSecondNameOfAnotherFile(const OwnedFolder& folder, const std::string& name, const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_nlink > 1 && !SecondNameIsAWholeWrites(folder, name, st);
}

Look YearFolder::LinkedRecordFiles(std::vector<std::string>* linked) const {
  linked->clear();
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = Owner().List(&entries);
  if (listed.answer != LookAnswer::kFolder) return listed;
  for (const OwnedFolder::Entry& entry : entries) {
    if (!IsRecordFile(entry.name) || entry.kind == OwnedFolder::EntryKind::kFolder) continue;
    // A second name of the same file (another year's books, wherever they
    // lie) would have this year's postings written into it too; only the
    // second name a whole write of the file keeps beside it is its own. A
    // look that fails here leaves the file to the open's own look at it.
    struct stat st {};
    const Look look = Owner().LookAt(entry.name, LookFor::kFile, &st);
    if (look.answer == LookAnswer::kCannotLook || look.NotThere()) continue;
    if (S_ISLNK(st.st_mode) || IsSecondNameOfAnotherFile(Owner(), entry.name, st))
      linked->push_back(JoinPath(folder_, entry.name));
  }
  std::sort(linked->begin(), linked->end());
  return listed;
}

std::vector<std::string> YearFolder::BooksStateNames() const {
  return {PostingJournalFileName(yy_.c_str()), UndoJournalName(yy_.c_str()), IntegrityMarkName()};
}

Look YearFolder::OwnBooksStateNames(std::vector<std::string>* names) const {
  *names = BooksStateNames();
  const Look shared = SharedWithAnotherYear();
  if (!shared.Known()) names->clear();
  else if (shared.There()) names->pop_back();
  return shared;
}

Outcome YearFolder::Flush() const {
  if (!Owner().Sync()) return Outcome::FailedCall("Could not write the folder " + folder_ + " to the disk");
  return Outcome();
}

Look YearFolder::SharedWithAnotherYear() const { return OtherYearsBooksIn(Owner(), yy_); }

Look OtherYearsBooksIn(const OwnedFolder& folder, const std::string& yy) {
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = folder.List(&entries);
  if (listed.answer != LookAnswer::kFolder) return listed;
  Look shared;
  for (const OwnedFolder::Entry& entry : entries)
    if (IsOtherYearsAccountsName(entry.name, yy)) shared.answer = LookAnswer::kFile;
  return shared;
}

std::string YearFolder::NameAsListed(const std::vector<OwnedFolder::Entry>& entries, const std::string& name) {
  for (const OwnedFolder::Entry& entry : entries)
    if (entry.name == name) return name;
  for (const OwnedFolder::Entry& entry : entries)
    if (strcasecmp(entry.name.c_str(), name.c_str()) == 0) return entry.name;
  return name;
}

int YearFolder::OpenOwnFileAsListed(const OwnedFolder& folder, const std::string& name, int flags,
                                    std::string* opened, std::string* why) {
  *opened = name;
  const int fd = OpenOwnFileIn(folder.Descriptor(), name, flags, why);
  if (fd >= 0 || errno != ENOENT) return fd;
  // A listing that cannot be read tells nothing of another case: the file
  // may be there, and is never taken for none.
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = folder.List(&entries); listed.answer != LookAnswer::kFolder) {
    *why = LookText(folder.Path(), listed);
    errno = listed.answer == LookAnswer::kCannotLook && listed.error != 0 ? listed.error : EIO;
    return -1;
  }
  *opened = NameAsListed(entries, name);
  if (*opened == name) {
    errno = ENOENT;
    return -1;
  }
  return OpenOwnFileIn(folder.Descriptor(), *opened, flags, why);
}

Look YearFolder::HoldsJournal() const {
  // A folder or a symbolic link under a journal's name carries no change
  // (the program writes its journals as files of their own): taken for a
  // journal, it would have every backup and rollover wait for a write that
  // can never be made. It stays, and is named where it is in the way.
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = Owner().List(&entries);
  if (listed.answer != LookAnswer::kFolder) return listed;
  Look holds;
  for (const std::string& name : {PostingJournalFileName(yy_.c_str()), UndoJournalName(yy_.c_str())}) {
    const Look look = Owner().LookAt(NameAsListed(entries, name), LookFor::kFile);
    if (look.answer == LookAnswer::kCannotLook) return look;
    // A file with a second name is a journal all the same (a stop may
    // leave a whole write's second name beside it).
    if (look.There() || (look.answer == LookAnswer::kNotItsKind && std::strcmp(look.what, "a file with a second name") == 0))
      holds.answer = LookAnswer::kFile;
  }
  return holds;
}

Outcome YearFolder::DropBooksState() const {
  if (!Owner().IsOpen()) {
    // A folder not there holds nothing to drop; one that cannot be looked
    // at may hold all of it.
    if (Owner().Opened().NotThere()) return Outcome();
    return Outcome::Failed(LookText(folder_, Owner().Opened()) + "; " + LookMend(Owner().Opened()),
                           Owner().Opened().error);
  }
  std::vector<std::string> names;
  if (const Look own = OwnBooksStateNames(&names); !own.Known())
    return Outcome::Failed(LookText(folder_, own) + "; " + LookMend(own), own.error);
  std::vector<OwnedFolder::Entry> entries;
  (void)Owner().List(&entries);
  bool removed = false;
  // Another year's books in the folder keep the mark, and what this run
  // remembers of it.
  const bool markKept = names.back() != IntegrityMarkName();
  for (const std::string& name : names) {
    // What the program did not make under such a name (a folder, a link)
    // stays, named, and the books are replaced or removed all the same: it
    // would stop them for good, at every try.
    const RemovalDone gone = RemoveOwnFile(Owner(), NameAsListed(entries, name));
    if (!gone) return gone.failure;
    removed = removed || gone.answer == Removal::kRemoved;
  }
  // Once removed for good, what this run remembers of the mark goes too.
  if (removed)
    if (Outcome flushed = Flush(); !flushed) return flushed;
  if (!markKept) ForgetIntegrityMark(folder_.c_str());
  return Outcome();
}

bool YearFolder::IsWorkFolderName(const std::string& name) {
  return name.rfind(".rollover-", 0) == 0 || name.rfind(".restore-", 0) == 0;
}

std::string YearCannotBeOpenedText(const std::string& yy) {
  const std::string year = YearOf(yy);
  return year.empty() ? "The fiscal year cannot be opened" : "Fiscal year " + year + " cannot be opened";
}

std::string YearFolderInUseText(const std::string& folder) {
  return "The fiscal year folder " + folder +
         " is in use by another copy of the program (started from another program folder); it cannot be "
         "opened here until that copy closes it";
}

std::string YearFolderRefusalText(const std::string& refused, const std::string& folder) {
  return refused + " was not done: the fiscal year folder " + folder +
         " is in use by another copy of the program (started from another program folder). It can be done once "
         "that copy closes the year";
}

std::string YearFolderRefusalText(const std::string& refused, const std::string& folder, const Outcome& taken) {
  if (taken.Error() == EWOULDBLOCK) return YearFolderRefusalText(refused, folder);
  return refused + " was not done; the year is unchanged. " + taken.TextWithReason();
}

namespace {

std::string FolderRefusal(const std::string& folder, const char* cannot, int error) {
  std::string why = std::strerror(error);
  if (!why.empty() && why[0] >= 'A' && why[0] <= 'Z') why[0] = static_cast<char>(why[0] - 'A' + 'a');
  const bool permissions = error == EACCES || error == EPERM;
  return "The folder " + folder + " cannot be " + cannot + ": " + why +
         (permissions ? "; give the folder back its permissions (its owner reads and writes it), then try again"
                      : "; mend the disk (or mount it), then try again");
}

}  // namespace

std::string YearFolderUnreadableText(const std::string& folder, int error) {
  return FolderRefusal(folder, "read", error);
}

Outcome YearFolderOpenToChange(const std::string& folder) { return YearFolderOpenToChange(OwnedFolder::Open(folder)); }

Outcome YearFolderOpenToChange(const OwnedFolder& open) {
  const std::string& folder = open.Path();
  const Look& opened = open.Opened();
  if (opened.NotThere()) return Outcome();
  // Reached through a link, or something else in its place: the program
  // never works on a year's books through one (it may lead to another
  // installation's year), so nothing is written.
  if (opened.answer == LookAnswer::kNotItsKind)
    return Outcome::Failed("The folder " + LookText(folder, opened) + "; " + LookMend(opened));
  if (opened.answer == LookAnswer::kCannotLook) {
    if (!opened.where.empty() && opened.where != folder)
      return Outcome::Failed(LookText(folder, opened) + "; " + LookMend(opened) + ", then try again", opened.error);
    return Outcome::Failed(YearFolderUnreadableText(folder, opened.error), opened.error);
  }
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = open.List(&entries); listed.answer != LookAnswer::kFolder)
    return Outcome::Failed(YearFolderUnreadableText(folder, listed.error), listed.error);
  if (const int error = open.CannotChange(); error != 0)
    return Outcome::Failed(FolderRefusal(folder, "written", error), error);
  return Outcome();
}

Outcome LockYearFolder(const std::string& folderText, const char* yy) {
  const std::string folder = NormalizePath(folderText);
  // The folder held, opened again (the year closed and opened anew): the
  // one look at its path that tells it is still the folder held, rather
  // than an open of every part of it.
  if (held.lock.folder.IsOpen() && folder == held.path) {
    struct stat st {};
    if (LookAtHeldPath(held.path, &st) == 0 && st.st_dev == held.dev && st.st_ino == held.ino) {
      if (yy) held.yy = yy;
      return Outcome();
    }
  }
  const std::string year = yy ? yy : "";
  // A year operation's working folder lies in the year's folder it works
  // on: that folder is locked (a restore's own, or a rollover's new
  // year), and the working folder held through it.
  const std::string::size_type slash = folder.rfind('/');
  const bool work = slash != std::string::npos && slash > 0 && YearFolder::IsWorkFolderName(folder.substr(slash + 1));
  const std::string locked = work ? folder.substr(0, slash) : folder;
  HeldYear taken;
  Look opened;
  if (Outcome done = OpenAndLock(locked, year, &taken.lock, &opened); !done) return done;
  taken.dev = taken.lock.dev;
  taken.ino = taken.lock.ino;
  if (work) {
    taken.work = taken.lock.folder.Sub(folder.substr(slash + 1));
    if (!taken.work.IsOpen()) return NotOpened(folder, taken.work.Opened(), year);
    struct stat st {};
    if (::fstat(taken.work.Descriptor(), &st) != 0)
      return Outcome::FailedCall("The fiscal year folder " + folder + " cannot be looked at");
    taken.dev = st.st_dev;
    taken.ino = st.st_ino;
  }
  taken.path = folder;
  taken.yy = year;
  // The folder held before goes: set aside for an open that may put it
  // back, else closed (not unlocked: a child of a fork that shares it
  // leaves the parent's lock alone, and a folder a hold keeps stays locked).
  if (!aside.empty() && !aside.back()->lock.folder.IsOpen()) *aside.back() = std::move(held);
  held = std::move(taken);
  return Outcome();
}

const OwnedFolder& OpenYearFolderHeld() { return held.Files(); }

namespace {

// Whether a look at a year's folder that failed with `error` tells
// something of the folder (a link or something else on its way, no
// permission to reach it), which a second look names; any other error is
// the look's own failure.
bool LookNamesTheFolder(int error) {
  return error == ELOOP || error == ENOTDIR || error == EXDEV || error == EACCES || error == EPERM;
}

// Whether the path `path` still leads to the folder `dev`/`ino` held: done,
// or failed with the words for a change refused in the year of two-digit
// `yy` (when known); `now` names where the folder opened lies now.
Outcome StillThere(const std::string& path, dev_t dev, ino_t ino, const std::string& yy, const OwnedFolder& opened,
                   std::string lead = std::string(), ReopenBy reopen = ReopenBy::kFileOpen) {
  struct stat st {};
  const int error = LookAtHeldPath(path, &st);
  if (error == 0 && st.st_dev == dev && st.st_ino == ino) return Outcome();
  const std::string year = YearOf(yy);
  if (lead.empty()) lead = "The books were not changed" + (year.empty() ? std::string() : " in fiscal year " + year);
  // Where the folder the program has open lies now, when the system can
  // tell (it was moved): that is where the books it has open are.
  std::string now = PathOfDescriptor(opened.Descriptor());
  struct stat there {};
  if (now == path || now.empty() || LookAtHeldPath(now, &there) != 0 || there.st_dev != dev || there.st_ino != ino)
    now.clear();
  YearFolderReach reach = YearFolderReach::kNotTheOneOpened;
  Look look;
  if (error == ENOENT) {
    reach = YearFolderReach::kNotThere;
  } else if (error != 0 && !LookNamesTheFolder(error)) {
    // The look itself failed (the disk, the memory): nothing is known of
    // the folder, so nothing is said of it but that.
    look.error = error;
    reach = YearFolderReach::kLookFailed;
  } else if (error != 0) {
    // A link on its way, no folder, or a look that failed: the owner's
    // look names which.
    look = OwnedFolder::Open(path).Opened();
    reach = look.NotThere()                           ? YearFolderReach::kNotThere
            : look.answer == LookAnswer::kNotItsKind ? YearFolderReach::kNotItsKind
            : look.answer == LookAnswer::kCannotLook ? YearFolderReach::kUnreadable
                                                      : YearFolderReach::kNotTheOneOpened;
  }
  if (notListedYet) reopen = ReopenBy::kNotListedYet;
  return Outcome::Failed(YearFolderReachText(lead, path, reach, look, now, reopen), error != 0 ? error : ESTALE);
}

}  // namespace

NotListedYet::NotListedYet() : before_(notListedYet) { notListedYet = true; }

NotListedYet::~NotListedYet() { notListedYet = before_; }

Outcome HeldYearFolderStillThere(const std::string& lead, ReopenBy reopen) {
  if (!held.lock.folder.IsOpen()) return Outcome();
  return StillThere(held.path, held.dev, held.ino, held.yy, held.Files(), lead, reopen);
}

const OwnedFolder& BooksFolderHeld() { return books->Files(); }

namespace {
// The lead of the act the treasurer asked for (RefusedActWords), and of
// the same act made; empty: none.
std::string refusedAct, madeAct;
// How the act's screen opens the year again (RefusedActWords).
ReopenBy refusedReopen = ReopenBy::kFileOpen;
}  // namespace

RefusedActWords::RefusedActWords(std::string lead, std::string made, ReopenBy reopen)
    : before_(std::move(refusedAct)), madeBefore_(std::move(madeAct)), reopenBefore_(refusedReopen) {
  refusedAct = std::move(lead);
  madeAct = std::move(made);
  refusedReopen = reopen;
}

RefusedActWords::~RefusedActWords() {
  refusedAct = std::move(before_);
  madeAct = std::move(madeBefore_);
  refusedReopen = reopenBefore_;
}

Outcome BooksFolderStillListedAfterChange() {
  // Books not listed yet (checked before a listing) are the operation's
  // own to tell of: no list names them.
  if (!books->lock.folder.IsOpen() || notListedYet) return Outcome();
  struct stat st {};
  const int error = LookAtHeldPath(books->path, &st);
  if (error == 0 && st.st_dev == books->dev && st.st_ino == books->ino) return Outcome();
  // A look that failed tells nothing of the folder: the next act looks
  // again and says what it finds.
  if (error != 0 && error != ENOENT && error != ENOTDIR && error != ELOOP) return Outcome();
  const std::string& path = books->path;
  const std::string year = YearOf(books->yy);
  const std::string listed = year.empty() ? path : path + ", where fiscal year " + year + " is listed,";
  const std::string lead = madeAct.empty() ? "The change was saved" : madeAct;
  // Where the folder written lies now, when the system can tell.
  const int fd = books->Files().Descriptor();
  struct stat held {};
  const bool removed = ::fstat(fd, &held) == 0 && held.st_nlink == 0;
  std::string now = removed ? std::string() : PathOfDescriptor(fd);
  struct stat there {};
  if (now == path || now.empty() || LookAtHeldPath(now, &there) != 0 || there.st_dev != books->dev ||
      there.st_ino != books->ino)
    now.clear();
  const std::string other = error == 0        ? " is another folder now, whose books may lack it"
                            : error == ENOENT ? " is not there now"
                                              : " is a link or no folder now, which the program never works through";
  std::string text;
  if (removed) {
    text = lead + " in the folder the year was opened from, but that folder has been taken off the disk since " +
           "(moved to another drive, or deleted), and where it went cannot be told from here: a copy made before " +
           "the save may lack it. " + listed + other +
           ". Give the folder the books went to, if any, to File > Restore, " +
           "which lists the year there, and look in its register whether it is there; enter it again where it is not";
  } else if (!now.empty()) {
    text = lead + " in the folder the year was opened from, which lies in " + now + " now: " + listed + other +
           " (the folder was moved or replaced, by a copy perhaps). To go on with the books that hold it, give " +
           now + " to File > Restore, which lists the year there instead of " + path;
  } else {
    text = lead + " in the folder the year was opened from, but where that folder lies now cannot be told: " +
           listed + other + " (the folder was moved or replaced, by a copy perhaps). To go on with the books that "
           "hold it, give the folder that holds them to File > Restore, which lists the year there instead of " +
           path;
  }
  return Outcome::Failed(text, error != 0 ? error : ESTALE);
}

const std::string& RefusedActLead() { return refusedAct; }

Outcome BooksFolderStillThere(HeldUse use) {
  const std::string lead = !refusedAct.empty()     ? refusedAct
                           : use == HeldUse::kOpen ? YearCannotBeOpenedText(books->yy)
                                                   : std::string();
  // No folder held: no books of the program's to write into.
  if (!books->lock.folder.IsOpen()) {
    const std::string year = YearOf(books->yy);
    const std::string led =
        lead.empty() ? "The books were not changed" + (year.empty() ? std::string() : " in fiscal year " + year) : lead;
    return Outcome::Failed(YearFolderReachText(led, books->path, YearFolderReach::kNotThere, Look{}), ENOENT);
  }
  return StillThere(books->path, books->dev, books->ino, books->yy, books->Files(), lead,
                    refusedAct.empty() ? ReopenBy::kFileOpen : refusedReopen);
}

struct AnotherYearsBooks::Held {
  HeldYear year;
  const HeldYear* before = nullptr;
};

AnotherYearsBooks::AnotherYearsBooks(const OwnedFolder& folder, std::string yy) : held_(new Held) {
  HeldYear& year = held_->year;
  // A second descriptor of the very folder its hold opened and locked: the
  // lock is the hold's, and lasts while the hold keeps it.
  year.lock.folder = folder.Again();
  struct stat st {};
  if (year.lock.folder.IsOpen() && ::fstat(year.lock.folder.Descriptor(), &st) == 0) {
    year.lock.dev = year.dev = st.st_dev;
    year.lock.ino = year.ino = st.st_ino;
  } else {
    // A folder that cannot be told is none held: its books take no change.
    year.lock.folder = OwnedFolder();
  }
  year.path = folder.Path();
  year.yy = std::move(yy);
  held_->before = books;
  books = &year;
}

AnotherYearsBooks::~AnotherYearsBooks() { books = held_->before; }

namespace {

// How the words of a year's folder moved or replaced go on, by what
// follows them: the way back to the books the year was opened from, and
// what opening the year again opens (none for a folder not listed yet).
struct ReopenWays {
  const char* putBack;     // after "Put it back under its name, then "
  const char* restore;     // what lists a folder where it lies
  const char* reopened;    // how the year is opened again, before ", the year opens ..."
  const char* lookFailed;  // the way on after a look that failed
};
// A disk taken out and mounted again is another folder to the system (its
// device number changes), never the one the year was opened from: once it
// answers, only the year opened again reaches it.
ReopenWays WaysOf(ReopenBy reopen) {
  switch (reopen) {
    case ReopenBy::kTheListThatFollows:
      return {"choose it in the list that follows", "File > Restore", "Chosen in the list that follows",
              "Once the disk answers (mend it, or mount it again), choose the year in the list that follows"};
    case ReopenBy::kTheRestoreThatFollows:
      return {"open the year again (File > Open)", "the restore that follows", "Opened again (File > Open)",
              "Once the disk answers (mend it, or mount it again), open the year again (File > Open)"};
    case ReopenBy::kNextStart:
      return {"start the program again", "File > Restore once the program starts again", "Started again",
              "The next start opens the year once the disk answers (mend it, or mount it again first)"};
    case ReopenBy::kFromTheScreen:
      return {"save again", "File > Restore",
              "Opened again from the question that follows (or File > Open)",
              "Once the disk answers (mend it, or mount it again), save again: a disk mounted again is opened again "
              "from the question the screen then asks, what was typed kept"};
    case ReopenBy::kFileOpen:
    case ReopenBy::kNotListedYet: break;
  }
  return {"open the year again (File > Open)", "File > Restore", "Opened again (File > Open)",
          "Try again once the disk answers (mend it); a disk mounted again is reached only once the year is opened "
          "again (File > Open)"};
}

}  // namespace

std::string MovedYearFolderWay(ReopenBy reopen) {
  return std::string("If it was moved elsewhere, give the folder where it lies now to ") + WaysOf(reopen).restore +
         ", which lists the year there";
}

std::string NotTheFolderOpenedText(const std::string& folder, const std::string& opened) {
  return "its folder " + folder + " is not the one " + opened + ": the system finds another folder under that name now";
}

std::string YearFolderReachText(const std::string& lead, const std::string& folder, YearFolderReach reach,
                                const Look& look, const std::string& now, ReopenBy reopen) {
  const bool listed = reopen != ReopenBy::kNotListedYet;
  const ReopenWays ways = WaysOf(reopen);
  static const char* const kMountFirst = "If the year lies on a disk that is not mounted, mount it first";
  const std::string itsFolder = lead + ": its folder " + folder;
  // What the act refused wrote: the exit (kNextStart) says it of itself,
  // never of the run, whose changes may well be in the books.
  const std::string nothing = reopen == ReopenBy::kNextStart ? "The exit wrote nothing" : "Nothing was written";
  // Every refusal of a listed year whose folder is not there names the
  // way that works for a folder moved (MovedYearFolderWay).
  const std::string moved = listed ? ". " + MovedYearFolderWay(reopen) : std::string();
  switch (reach) {
    case YearFolderReach::kNotThere:
      // Moved, where the system can tell: put back, it opens again; or
      // listed where it lies.
      if (!now.empty())
        return itsFolder + " is not there: it was moved, and the folder the year was opened from is now " + now +
               (!listed ? std::string(". Nothing was written")
                        : ". Put it back under its name, then " + std::string(ways.putBack) + "; or give " + now +
                              " to " + ways.restore + ", which lists the year there");
      return itsFolder + " is not there. It may have been removed. " + kMountFirst + moved;
    case YearFolderReach::kNoBooks: return itsFolder + " holds none of its files. " + kMountFirst + moved;
    case YearFolderReach::kNotItsKind:
      // A link in its place, or in its path: nothing of it is read or
      // written through it (it may lead to another installation's year).
      return lead + ": its folder " + LookText(folder, look) + ". Nothing of it was read or written. " +
             LookMendSentence(look);
    case YearFolderReach::kUnreadable:
      if (!look.where.empty() && look.where != folder) return lead + ". " + LookText(folder, look) + "; " + LookMend(look);
      return lead + ". " + YearFolderUnreadableText(folder, look.error);
    case YearFolderReach::kLookFailed:
      return itsFolder + " could not be looked at: " + std::strerror(look.error) + ". " + nothing + ". " +
             ways.lookFailed;
    case YearFolderReach::kNotTheOneOpened: break;
  }
  // Another folder under the name, as the system tells folders apart: no
  // more is known (a folder moved or replaced, and a disk taken out and
  // plugged back in, all look so). The words name what each way opens:
  // the list's entry, the books under the name now.
  std::string text = NotTheFolderOpenedText(folder, "the year was opened from") + ". " + nothing + ".";
  text = lead + ": " + text;
  if (!listed) return text;
  if (!now.empty())
    text += " The books the year was opened from are in " + now + " now: to go on with them, give " + now + " to " +
            ways.restore + ", which lists the year there instead of " + folder + ".";
  return text + " " + ways.reopened + ", the year opens the books under " + folder + " as they are now";
}

struct YearFolderLockBefore::Saved {
  bool was = false;  // a folder was held when made
  dev_t dev = 0;
  ino_t ino = 0;
  HeldYear year;     // the folder held then, once another took its place
};

YearFolderLockBefore::YearFolderLockBefore() : saved_(new Saved) {
  saved_->was = held.lock.folder.IsOpen();
  saved_->dev = held.lock.dev;
  saved_->ino = held.lock.ino;
  aside.push_back(&saved_->year);
}

YearFolderLockBefore::~YearFolderLockBefore() {
  aside.erase(std::find(aside.begin(), aside.end(), &saved_->year));
  // An open inside another: the year held before is the outer one's to
  // put back.
  if (saved_->year.lock.folder.IsOpen() && !aside.empty() && !aside.back()->lock.folder.IsOpen())
    *aside.back() = std::move(saved_->year);
  delete saved_;
}

void YearFolderLockBefore::PutBack() {
  if (saved_->was ? held.lock.Holds(saved_->dev, saved_->ino) : !held.lock.folder.IsOpen()) return;
  held = std::move(saved_->year);
  saved_->year = HeldYear{};
}

YearFolderHold::YearFolderHold() : locked_(std::make_unique<YearFolderLocked>()) {}

YearFolderHold::~YearFolderHold() { kept.erase(std::remove(kept.begin(), kept.end(), locked_.get()), kept.end()); }

Outcome YearFolderHold::Take(const std::string& folder) {
  if (locked_->folder.IsOpen()) return Outcome();
  Look opened;
  const Outcome taken = OpenAndLock(NormalizePath(folder), std::string(), locked_.get(), &opened);
  // Nothing under the name, or no folder of its own there (a link in its
  // place or on its way, a file): no year's folder to hold, and nothing is
  // changed there (every owner refuses to work through a link or on a
  // file as a folder). A folder that could not be opened, or locked, may
  // be another program's: refused.
  if (!taken && (opened.NotThere() || opened.answer == LookAnswer::kNotItsKind)) return Outcome();
  if (taken) kept.push_back(locked_.get());
  return taken;
}

Outcome YearFolderHold::TakeOn(const OwnedFolder& folder) {
  if (locked_->folder.IsOpen()) return Outcome();
  if (!folder.IsOpen())
    return Outcome::Failed("The folder " + folder.Path() + " is not open, so it cannot be held",
                           folder.Opened().answer == LookAnswer::kCannotLook ? folder.Opened().error : ENOENT);
  // A second descriptor of the very folder given: never the folder opened
  // again by its path.
  OwnedFolder again = folder.Again();
  if (!again.IsOpen())
    return Outcome::Failed("The folder " + folder.Path() + " cannot be held", again.Opened().error);
  if (Outcome locked = LockOpened(std::move(again), folder.Path(), locked_.get()); !locked) return locked;
  kept.push_back(locked_.get());
  return Outcome();
}

bool YearFolderHold::Held() const { return locked_->folder.IsOpen(); }

const OwnedFolder& YearFolderHold::Folder() const { return locked_->folder; }

namespace year_folder_test {
void SetLockFailure(std::function<int()> hook) { LockFailure() = std::move(hook); }
}  // namespace year_folder_test
