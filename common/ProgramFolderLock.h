// The lock of a program folder: a lock file in it ("tornel.lock") held with
// an exclusive flock(2) by whoever writes the folder's own files. The main
// program holds it for its whole run (one running copy per program
// folder), the conversion wizard while it converts into the folder. So
// the main program's start, which tidies what a stopped run left in the
// folder, never removes a file the wizard is still writing (its temporary
// configuration, "config4.sl.XXXXXX"), and the wizard never writes the
// configuration of a program that runs on it and writes it again.
//
// The kernel lets the lock go when its holder ends, so a stop never leaves
// the folder locked. The lock file is the user's own and private (0600):
// any descriptor of it takes its flock, and another user who opened it
// while others could (a folder copied with its modes) keeps that
// descriptor whatever its mode becomes. So a lock file others could open
// is never held nor made private in place: a new private one, made under
// "tornel.lock.new" and locked, is renamed over it, and from then on the
// lock is that file's. A lock file whose lock a running process holds is
// never replaced, whatever its mode or owner (a copy of this program that
// runs on the folder holds it): its holder holds the books. One of another
// owner, a link and anything but a regular file with one name are
// refused, naming them, when no one holds them. What the file holds
// tells a refused start who holds it: the running program's process, or
// the wizard's word. Where the running program listens is never read from
// it: a later start asks it through the user's own runtime folder.
#pragma once

#include <sys/stat.h>

#include <string>

#include "common/OwnedFolder.h"
#include "platform/base/LockHolders.h"

inline constexpr const char* kProgramFolderLockName = "tornel.lock";
// What the wizard writes into the lock file while it holds it.
inline constexpr const char* kConversionHoldsProgramFolder = "conversion wizard";

std::string ProgramFolderLockPath(const std::string& folder);

// Who holds a program folder's lock file, as the system shows it
// (platform/base/LockHolders.h): the process holding its lock, whose it
// is and what it runs. A process is the holder only while it holds the
// lock file open: the system names the process that took a lock as long
// as the lock lasts, also once that process has ended and one it started
// holds the lock on, when its number may be another program's. What the
// holder wrote into the file says which program it is only when that
// process is the user's own: anyone who may open the file (on a drive
// whose mount sets the modes, every user of the computer) may write
// "process <id>" of the running program into it.
struct FolderLockHolder {
  enum class Kind {
    kRunningCopy,    // a process of the user's that the file names as the running program, or that runs
                     // this very program file (one that took the lock and has not said so yet)
    kConversion,     // a process of the user's, the file holding the conversion wizard's word
    kUsersProgram,   // another process of the user's
    kOthersProgram,  // a process of another user (or of the system)
    kNotShown,       // the system shows no process holding it (taker below: what it shows)
  };
  Kind kind = Kind::kNotShown;
  ShownProcess process;
  // kNotShown: the process the system names as the one that took the lock
  // (id 0: none, one in another namespace), which holds the file no more
  // (`shown` false: it has ended), or whose descriptors the system does
  // not show this user (`takerUnseen`: another user's).
  ShownProcess taker;
  bool takerUnseen = false;
  // `process` holds the lock on after the process the system names as the
  // one that took it (`taker`) let the file go or ended: a process of the
  // user's own holding the file open (a program the taker started).
  bool heldOnPastItsTaker = false;
  std::string words;  // what the file holds
  // Whether the running program's words in the file ("process <id>") name
  // the process shown holding it.
  bool NamedByItsWords() const;
};
// Keeps a program folder locked for this program for as long as it lives.
class ProgramFolderHold {
 public:
  enum class Result {
    kHeld,           // the folder is this program's
    kHeldElsewhere,  // another program holds it
    kCannotOpen,     // the lock file cannot be made or opened (errno set), or is no regular file of the user's
                     // with one name (errno 0, Why()); or, open to others, it cannot be replaced (Why(), errno
                     // the failed call's or 0)
    kCannotLock,     // flock failed for another reason, or the lock file changed under every try (errno set)
    kNoLockFile,     // TakeIfMade: the folder holds no lock file
  };
  ProgramFolderHold() = default;
  ~ProgramFolderHold();
  ProgramFolderHold(const ProgramFolderHold&) = delete;
  ProgramFolderHold& operator=(const ProgramFolderHold&) = delete;

  // A hold of a folder this program holds already shares that lock, unless
  // `alone`: the one running copy's own hold, which a second copy in the
  // same process is refused as any other program is.
  Result Take(const std::string& folder, bool alone = false);
  // The same for the program folder held open (the lock file opened in it,
  // never by its path again).
  Result Take(const OwnedFolder& folder, bool alone = false);
  // The same, without making the lock file: the one-copy guard of the
  // program's start made it, and a folder without one has no holder.
  Result TakeIfMade(const OwnedFolder& folder);
  // Writes `words` over what the lock file held (for a start it refuses).
  // False when they could not be written (the lock holds all the same).
  bool Announce(const std::string& words) const;
  bool Held() const { return fd_ >= 0; }
  // After kHeldElsewhere: what the holder has written into the lock file
  // found held, read in that file (empty when it wrote nothing yet).
  std::string HolderWords() const;
  // After kHeldElsewhere: who holds the lock file found held, as the
  // system shows it (FolderLockHolder below).
  FolderLockHolder Holder() const;
  // Why the lock file found was refused (platform/base/OwnFile.h's words), or
  // why one open to others was not replaced; empty when neither.
  const std::string& Why() const { return why_; }

 private:
  Result Lock(const OwnedFolder& folder, bool alone, bool make);
  // Where this program holds the lock file `fd` (`st`) already: the lock
  // shared, or, `alone`, refused as another's (true, `result` saying
  // which); false where it does not.
  bool HeldHere(int fd, const struct stat& st, bool alone, Result* result);
  // The lock file `fd` found held by another: kept open to read its words.
  Result HeldElsewhere(int fd);
  int fd_ = -1;
  int found_ = -1;  // the lock file found held by another, kept open to read
  std::string why_;
};

// The holder of the lock file open as `fd`, whose words are `words`.
FolderLockHolder FolderLockHolderOf(int fd, const std::string& words);

// The holder named as the system shows it: "the program /usr/bin/flock
// (process 4242) of another user (nobody)", "a program named cat (process
// 4242) of another user (nobody)" where the system does not show another
// user's program file, "the program /usr/bin/flock (process 4242) of yours"
// (with ", which holds it on after the process that took the lock (process
// 4241) let the file go or ended" for one that holds it past its taker);
// one it does not show as what is known of it ("a program the system does
// not show: the process that took the lock (process 6341) has ended or let
// the file go, and a program it started may hold it still"; one of another
// user's that the system hides as living, never as ended).
std::string FolderLockHolderWords(const FolderLockHolder& holder);

// For a holder that is no copy of the program and no conversion
// (kUsersProgram, kOthersProgram): the words after "... cannot be ...:"
// that name the lock file of `folder` and its holder, say that it is no
// copy of the program, and give a way on that lasts: the user's own
// program ended; another user's (not the administrator's) where only the
// user may write in the folder and the lock file is the user's, so that it
// cannot be a copy of the program working on these books: the file
// removed, which ends its hold at once (the start makes a private one
// anew); else another user's ended by them, or, where the drive's mount
// lets others open its files (a new lock file too, so a removal buys one
// run), the drive mounted as the user's alone or the program folder kept
// on a drive that keeps modes. `again` ends them ("start the program
// again").
std::string LockHeldByAnotherProgramWords(const OwnedFolder& folder, const FolderLockHolder& holder,
                                          const std::string& again);

// For a holder the system does not show (kNotShown): the words after "...
// cannot be ...:" that name the lock file of `folder`, say what is known of
// its holder and no more (no process named that does not hold it, no copy
// of the program said to run), and give the way out that works: when
// `none` is so ("no copy of the program runs on these books"), the file
// removed, which is made anew (never where another user's living program
// took the lock: that program ended by them, unless it is not the
// administrator's, only the user may write in the folder and the lock
// file is the user's: then it cannot be a copy working on these books, and
// the file removed ends its hold, as LockHeldByAnotherProgramWords says);
// where the drive's mount lets others open its files, a new one too, the
// drive mounted as the user's alone. `again`
// ends them ("start the program again").
std::string LockHeldUnseenWords(const OwnedFolder& folder, const FolderLockHolder& holder, const std::string& none,
                                const std::string& again);

// What the running program writes into the lock file for a start it
// refuses: its process, as the line "process <id>" (a refused start names
// it to the treasurer). The process the words name, read from their last
// line (0: none named).
std::string RunningCopyWordsText(long process);
long RunningCopyProcess(const std::string& words);

// What the lock file of `folder` holds (empty when nothing can be read).
std::string ProgramFolderLockWords(const std::string& folder);
// The same for the program folder held open.
std::string ProgramFolderLockWords(const OwnedFolder& folder);
