// The one owner of a fiscal year's files in its folder.
//
// A year's folder holds more than its record files: the posting journal
// ("post<V><yy>.jnl") of a change not yet finished, the undo journal an
// earlier version may have left ("undo<V><yy>.jnl"), the mark that asks for
// a data integrity check at the next open ("integrity.chk"), and, while a
// year operation runs, that operation's working folder (".rollover-*",
// ".restore-*"). The journals and the mark speak for the record files
// beside them: a year whose record files are replaced (a restore) or
// removed (a deletion) loses them too, or they would be applied to books
// they were never written for. The open, the backup, the restore, the
// rollover and the year deletion learn from here which files are the
// year's (the table of store/YearFiles.h) and remove its journals and mark
// through here.
//
// While a year is open its folder is locked (an advisory lock on the
// folder itself, so nothing is added to it), because only the program
// holding it may write, replace or remove its files: a second program,
// started from another program folder whose configuration names the same
// year folder, is refused (it would take the first one's live journal for
// a stop's leftover and write the same books), and so are another
// program's rollover onto, restore into or deletion of the year and the
// conversion wizard's run over it (each would replace the books under the
// program writing them).
#pragma once

#include <sys/stat.h>

#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"

class YearFolder {
 public:
  // The year of two-digit `yy` in `folder`: the folder opened once, as its
  // owner (common/OwnedFolder.h), no part of its path through a link.
  YearFolder(std::string folder, std::string yy);
  // The year of two-digit `yy` in a folder already held (`owner`, opened
  // once by its holder): no second open by its path.
  YearFolder(OwnedFolder owner, std::string yy);
  // The same with the holder's own owner (`held`, which outlives this),
  // lent rather than copied: not even a second descriptor.
  YearFolder(const OwnedFolder* held, std::string yy);

  const std::string& Folder() const { return folder_; }
  const std::string& YY() const { return yy_; }
  // The open folder every look at the year's files and every change of
  // them goes through; Opened() says how its open went (not there, there,
  // cannot be looked at, not its kind: a link in its place or its path).
  const OwnedFolder& Owner() const { return borrowed_ ? *borrowed_ : owner_; }
  const Look& Opened() const { return Owner().Opened(); }

  // Whether `name` is one of the year's record files (store/YearFiles.h),
  // letters in any case (older data may have upper-case names).
  bool IsRecordFile(const std::string& name) const;
  // The record files in the folder, sorted by name (a folder under such a
  // name is none): kFolder with `names`, kNotThere (no folder: none), or,
  // when the folder could not be listed or is not its kind, that answer
  // with `names` empty: what it holds is not known.
  Look RecordFiles(std::vector<std::string>* names) const;

  // The names of the files that carry the state of the books beside the
  // record files: the posting journal, the earlier version's undo journal
  // and the integrity-check mark, whether there or not.
  std::vector<std::string> BooksStateNames() const;
  // Those of them that go with this year's record files: all but the mark
  // while another year's books share the folder (its name carries no year).
  // Not known (the folder's listing failed): the answer, `names` empty.
  Look OwnBooksStateNames(std::vector<std::string>* names) const;
  // Whether a journal lies in the folder (a file under its name: a folder
  // or a symbolic link there is none): kFile, one does; kNotThere, none;
  // else not known. With the year's files closed, one there carries a
  // change the next open would write.
  Look HoldsJournal() const;
  // Removes the journals and the mark, then flushes the folder so that none
  // comes back after a power cut, and forgets a mark this run keeps in
  // memory. For a year whose record files are replaced or removed. The mark,
  // on the disk and in memory, stays while another year's books share the
  // folder (its name carries no year). What the program did not make under
  // one of those names (a folder, a link, a file with a second name) stays
  // and is noted to be named (RemoveOwnFile, store/OperationRecord.h).
  // Failed (text naming the file or folder, errno of the failed
  // call) when a removal, a look or the flush failed. Internal to the year
  // operations' owner (store/YearOperation.cpp, store/YearLeftovers.cpp):
  // the books it speaks for are replaced or removed only through it.
  Outcome DropBooksState() const;
  // The year's record files in the folder that are symbolic links or have
  // a second name (a hard link) elsewhere (their full paths, sorted; all of
  // them, so that a year copied with links is told whole at once): kFolder
  // with `linked`, or the folder's answer when it could not be listed. The
  // store never writes a year's records through one: it would write
  // outside the year's folder, or into another file.
  Look LinkedRecordFiles(std::vector<std::string>* linked) const;
  // Whether the record file `name` of the open folder `folder`, looked at
  // as `st` (the fstat of the file its opener opened, never through a
  // symbolic link), is a second name of another file: one of
  // LinkedRecordFiles. The year's open asks this of the look each of its
  // loads already makes at the file it opened, rather than look at every
  // file by name again; only a file found so has the folder listed for all
  // of them.
  static bool IsSecondNameOfAnotherFile(const OwnedFolder& folder, const std::string& name, const struct stat& st);
  // Whether another year's accounts' file lies in the folder: its books
  // share the folder (and a backup of this year there would spoil them).
  // kFile: it does; kNotThere: none (or no folder); else not known.
  Look SharedWithAnotherYear() const;
  // Flushes the folder, so that the renames and removals made in it last.
  // Failed (text naming the folder, errno of the failed call) when it could
  // not be written to the disk.
  Outcome Flush() const;

  // The name under which `name` lies among the listed `entries`: itself,
  // else one that differs only in case (older data may have upper-case
  // names), else `name`.
  static std::string NameAsListed(const std::vector<OwnedFolder::Entry>& entries, const std::string& name);
  // Opens the record file `name` of the open `folder` as OpenOwnFileIn
  // does (platform/base/OwnFile.h: never through a link, only the user's
  // own regular file of one name); when it is not there, an older file
  // whose name differs only in case, from one listing of the folder.
  // `opened` gets the name tried last. -1 (errno set; ENOENT: neither is
  // there) when it was not opened; a listing that cannot be read is no
  // ENOENT (its error, `why` saying it).
  static int OpenOwnFileAsListed(const OwnedFolder& folder, const std::string& name, int flags, std::string* opened,
                                 std::string* why);

  // Whether `name` is the name of a year operation's working folder.
  static bool IsWorkFolderName(const std::string& name);

 private:
  std::string folder_;
  std::string yy_;
  OwnedFolder owner_;
  const OwnedFolder* borrowed_ = nullptr;
};

// Whether another year's books (its accounts file) lie in the open folder
// `folder`, for the year of two-digit `yy`: kFile, they do; kNotThere,
// none (or no folder); else the listing's answer (not known).
Look OtherYearsBooksIn(const OwnedFolder& folder, const std::string& yy);

// The words that say the folder `folder` cannot be listed or read, the
// look having failed with `error`: why, and what gives it back ("...
// cannot be read: permission denied; give the folder back its
// permissions"). Never a journal's or the books' fault: the folder's.
std::string YearFolderUnreadableText(const std::string& folder, int error);

// Done when an operation may change the year's folder `folder` (or it is
// not there, to be made); failed with the words above, or that it cannot be
// written, when it cannot be listed or written; failed, naming the link and
// what mends it, when it is reached through a symbolic link (the program
// never works on a year's books through one: it could lead to another
// installation's year). A look only: it changes nothing, so an operation
// asks it before it writes anything.
Outcome YearFolderOpenToChange(const std::string& folder);
// The same of the folder `folder` opened (its owner), looked at through it.
Outcome YearFolderOpenToChange(const OwnedFolder& folder);


// How a year's folder stands for its books, as a look at it found: the
// answers that keep the year from being opened or changed.
enum class YearFolderReach {
  kNotThere,          // no folder under its name (removed, moved, or a disk not mounted)
  kNoBooks,           // a folder holding none of the year's files (an empty mount point)
  kNotItsKind,        // a link in its place or on its way, or no folder
  kUnreadable,        // it (or a folder above it) cannot be read
  kNotTheOneOpened,   // a folder, but not the one the year was opened from
  kLookFailed,        // the look failed (an error of the disk): nothing is known
};
// The words that follow `lead` ("Fiscal year 2026 cannot be opened") for a
// year's folder `folder` that stands as `reach` (`look`: the look that
// found it, for a link or a folder that cannot be read; `now`: where the
// folder opened lies now, when known): the start, the open and every later
// use and change of the books say it in these words. Each says what
// mends it (mount the disk first, or, for a listed year's folder not
// there, give it where it was moved to File > Restore; put the folder
// itself in place of a
// link, give it back its permissions, open the year again: by File > Open,
// or, for File > Open itself, by choosing it in the list that follows).
// A folder that is not the one opened (NotTheFolderOpenedText) is told with
// what each choice opens: the books the year was opened from lie in `now`, which
// File > Restore lists in its place; the list's own entry opens the books
// now under the name. kTheRestoreThatFollows: File > Restore itself, whose
// dialog follows; kNextStart: the program ends (Exit), and opens the year
// at its next start. kNotListedYet: the books are a folder's being checked
// before it is listed, whose own words say what follows; none is named.
// kFromTheScreen: the screen whose act was refused (a register's save)
// offers to open the year again itself, keeping what was typed, once its
// folder answers again.
enum class ReopenBy {
  kFileOpen,
  kTheListThatFollows,
  kTheRestoreThatFollows,
  kNextStart,
  kNotListedYet,
  kFromTheScreen
};
// The words for a folder that, looked at through its name `folder`, is not
// the one `opened` says ("the year was opened from"): "its folder ... is
// not the one the year was opened from: the system finds another folder
// under that name now". Only what the look knows: a folder moved or
// replaced, and a disk taken out and plugged back in, all look so, and the
// words never say which.
std::string NotTheFolderOpenedText(const std::string& folder, const std::string& opened);
std::string YearFolderReachText(const std::string& lead, const std::string& folder, YearFolderReach reach,
                                const Look& look, const std::string& now = std::string(),
                                ReopenBy reopen = ReopenBy::kFileOpen);
// The way back to a listed year whose folder is not there and was moved
// elsewhere, which every refusal of such a year names (mounting a disk
// mends only one that was not mounted): "If it was moved elsewhere, give
// the folder where it lies now to File > Restore, which lists the year
// there" (the restore as `reopen` names it).
std::string MovedYearFolderWay(ReopenBy reopen = ReopenBy::kFileOpen);

// The open year's folder, as the program holds it from the year's open to
// the next open: opened once, by descriptor, no part of its path through a
// link (common/OwnedFolder.h), the lock taken on that descriptor, and every
// file of the year (record files, journals, the unit and account-group
// files) opened relative to it, never by a path built from its name; a
// folder moved, replaced or swapped for a link after the open is never
// written through its name. The path the open was given (the one the
// configuration lists) stays with it, for words and for the look
// (HeldYearFolderStillThere) that tells whether it still leads to the
// folder held.
//
// LockYearFolder locks `folder` for this program and makes it the open
// year's folder (`yy`, when given, its year's two digits, for words); the
// folder held before lets go (unless a YearFolderHold keeps it). For a
// year operation's working folder, the year's folder it lies in is locked,
// the working folder (opened through it) held as the one the year's files
// lie in. Failed, shown to no one, with words naming the folder, and
// never done without the lock: another program holds it (EWOULDBLOCK),
// it is not there (ENOENT), it is reached through a link or is no folder
// (ELOOP), it cannot be opened or the lock cannot be taken (that call's
// errno).
//
// The lock is an exclusive flock(2) of the folder, which keeps any other
// program off.
Outcome LockYearFolder(const std::string& folder, const char* yy = nullptr);
// The folder the open year's files lie in, as held: every open of a file
// of the year is made relative to it. Not open while no year is held.
const OwnedFolder& OpenYearFolderHeld();
// Whether the path the open year was opened from still leads to the folder
// held (its device and inode, the path followed through no link). Done when
// it does (or no year is held); failed, with the words for the treasurer
// (YearFolderReachText: the folder is not there, is not the one opened, or
// is reached through a link, and what to do), when it does not, led by
// `lead` (by default "The books were not changed in fiscal year 2026";
// `reopen`: how the words say to open the year again). One open with no
// link on its way (platform/base/NoLinkOpen.h: one openat2, or part by
// part where the kernel has none), one fstat and one close.
Outcome HeldYearFolderStillThere(const std::string& lead = std::string(), ReopenBy reopen = ReopenBy::kFileOpen);
// While one lives, the looks of the open and of every change of the books
// (HeldYearFolderStillThere, BooksFolderStillThere) word a refusal as
// ReopenBy::kNotListedYet: the books being opened and checked are those of
// a folder the list does not name as the year's yet.
class NotListedYet {
 public:
  NotListedYet();
  ~NotListedYet();
  NotListedYet(const NotListedYet&) = delete;
  NotListedYet& operator=(const NotListedYet&) = delete;

 private:
  bool before_;
};

// The books the store reads and writes now: the open year's, or, while an
// AnotherYearsBooks lives, that year's. Each is a folder this program
// holds (opened once, locked) with the path it was opened from and its
// year's digits, one value: the folder its files lie in is asked of it, and
// so is the look, never found again by a path's text.
//
// The folder the books' files lie in, as held (not open while none is):
// every file of the books is opened relative to it. Only a change of the
// year (store/YearChange.h) writes there.
const OwnedFolder& BooksFolderHeld();
// Whether the path the books were opened from still leads to the folder
// held, as HeldYearFolderStillThere asks it of the open year; failed, as
// not there, when no folder is held at all: nothing is written into books
// the program does not hold. `use` says what asks, for the words' lead: a
// change ("The books were not changed in fiscal year 2026") or an open of
// a file for one use ("Fiscal year 2026 cannot be opened", as the start
// says). The look of every change (store/YearChange.h).
enum class HeldUse { kChange, kOpen };
Outcome BooksFolderStillThere(HeldUse use = HeldUse::kChange);
// While one lives, a refusal of the books' folder (BooksFolderStillThere,
// for a change or for a file of the year opened for one use) is led by the
// words of the act the treasurer asked for, which it refuses whole ("The
// transaction was not saved"): what the program did below it to carry it
// out (a file opened to read the members' reserves, say) is no act of the
// treasurer's, and its words ("Fiscal year 2026 cannot be opened") would
// name something the treasurer never asked for. The innermost one leads.
// `made` leads the words of the same act once made
// (BooksFolderStillListedAfterChange: "The transaction was saved");
// `reopen` says how the words send the treasurer to open the year again
// (kFromTheScreen: the act's own screen offers it).
class RefusedActWords {
 public:
  explicit RefusedActWords(std::string lead, std::string made = std::string(), ReopenBy reopen = ReopenBy::kFileOpen);
  ~RefusedActWords();
  RefusedActWords(const RefusedActWords&) = delete;
  RefusedActWords& operator=(const RefusedActWords&) = delete;

 private:
  std::string before_, madeBefore_;
  ReopenBy reopenBefore_;
};
// After a change was made at its commit in the books' folder held: done
// when the path the books were opened from still leads to that folder (or
// the look cannot tell: the disk's failure is told by the next act, which
// looks). Failed, with the words for the treasurer, when the path leads
// elsewhere or nowhere: the folder was moved or replaced (by a copy, say)
// between the change's last look and its commit, and the change stays
// made where it lies. The words say where that is (when the system can
// tell, or that the folder is no longer on the disk), that the folder
// listed is another one now whose books may lack the change, and how to
// list the folder that holds it (File > Restore given that folder); they
// are led by the act's own (RefusedActWords' `made`), else "The change was
// saved". Never a "done" alone.
Outcome BooksFolderStillListedAfterChange();
// The words of the act in force (the innermost RefusedActWords), empty
// while none: every other refusal of a change asked for (a journal
// waiting, store/PostingJournal.h) is led by them too.
const std::string& RefusedActLead();
// While alive, the year of two-digit `yy` whose folder `folder` holds open
// (the folder a YearFolderHold keeps locked: balancing's previous year) is
// the books the store reads and writes, held on a second descriptor of
// that very folder (its lock the hold's), with the path the folder was
// opened from; the books held before come back once it goes. A part of the
// one switch to another year's books (store/OtherYearFiles.h), made only
// with that year's journal (OtherYearPostingJournal, store/PostingJournal.h).
class AnotherYearsBooks {
 public:
  ~AnotherYearsBooks();
  AnotherYearsBooks(const AnotherYearsBooks&) = delete;
  AnotherYearsBooks& operator=(const AnotherYearsBooks&) = delete;

 private:
  friend class OtherYearPostingJournal;
  AnotherYearsBooks(const OwnedFolder& folder, std::string yy);

  struct Held;
  std::unique_ptr<Held> held_;
};
// The lock of the open year's folder as it stands when made, kept while it
// lives: an open refused after it locked the folder of the year it was asked
// for (a half-done operation found there) gives the lock back to the folder
// held before, through PutBack, rather than leave the refused year's locked
// and the one the program goes back to free for another program to take.
struct YearFolderLocked;
class YearFolderLockBefore {
 public:
  YearFolderLockBefore();
  ~YearFolderLockBefore();
  YearFolderLockBefore(const YearFolderLockBefore&) = delete;
  YearFolderLockBefore& operator=(const YearFolderLockBefore&) = delete;
  // The folder held when this was made is the open year's again, held as
  // it was (none when none was), and a folder locked since lets go.
  void PutBack();

 private:
  struct Saved;
  Saved* saved_ = nullptr;
};
// The words that lead a refusal to open the year of two-digit `yy`
// ("Fiscal year 2026 cannot be opened"; without the year when `yy` is not
// two digits).
std::string YearCannotBeOpenedText(const std::string& yy);
// The words that refuse a folder another program holds.
std::string YearFolderInUseText(const std::string& folder);
// The words that refuse an operation (`refused`: "The restore of fiscal
// year 2008") on a folder another program holds: what was not done, and
// that it can be once that program closes the year.
std::string YearFolderRefusalText(const std::string& refused, const std::string& folder);
// The words that refuse an operation (`refused`) whose folder `folder`
// could not be held (`taken`, YearFolderHold::Take's refusal): in use by
// another copy as above, else what blocks the lock (the folder cannot be
// opened, or locked), as the refusal names it.
std::string YearFolderRefusalText(const std::string& refused, const std::string& folder, const Outcome& taken);

// Keeps a folder locked for this program for as long as it lives, beside
// the year open: an operation that works on two years (a rollover) holds
// both for its run, so that no other program takes either in between,
// whichever of them LockYearFolder names. The folder is opened once, and
// the lock taken on that descriptor, which Folder() holds for the steps.
class YearFolderHold {
 public:
  YearFolderHold();
  ~YearFolderHold();
  YearFolderHold(const YearFolderHold&) = delete;
  YearFolderHold& operator=(const YearFolderHold&) = delete;
  // Failed, as LockYearFolder is (in use elsewhere: EWOULDBLOCK; a folder
  // that cannot be opened or locked: its errno), with words naming the
  // folder and what blocks; a lock that could not be taken is never done.
  // Done without holding anything (Held() false) only when no folder of
  // its own is under the name: nothing there, or a link or a file in its
  // place (through which no owner works). A caller that makes the folder
  // takes it after.
  Outcome Take(const std::string& folder);
  // The lock taken on the very folder `folder` holds open (a second
  // descriptor of it), never on one opened again by its path. Failed, as
  // Take is, when another program holds it, and when it is not open or the
  // lock cannot be taken (the errno of the failed call): a lock not taken
  // is never a success.
  Outcome TakeOn(const OwnedFolder& folder);
  // Whether a folder is held.
  bool Held() const;
  // The folder held, opened once as its owner (not open when none is).
  const OwnedFolder& Folder() const;

 private:
  std::unique_ptr<YearFolderLocked> locked_;
};

// Test seam: asked before each lock of a year's folder is taken; an errno
// it answers (not 0) is what that lock fails with, as flock(2) would.
namespace year_folder_test {
void SetLockFailure(std::function<int()> hook);
}  // namespace year_folder_test
