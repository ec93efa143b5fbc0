// The single running copy guard, one per program folder: a second start
// on the same program folder raises the first copy's main window and ends
// without a message, or, when that copy does not answer, ends saying so and
// naming its process; a copy of the program folder elsewhere (another
// installation) runs beside it. A lock file held by anything but a copy of
// the program of this user (another program of the user's, another user's
// on a drive whose files others may open) is told as what the system shows
// holding it, never as a copy; one the system shows no process holding
// open, as that and what is known of it, with the way out that works
// (common/ProgramFolderLock.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "common/ProgramFolderLock.h"

#include "platform/base/types.h"

class COneInst {
 public:
  COneInst() = default;
  ~COneInst();
  COneInst(const COneInst&) = delete;
  COneInst& operator=(const COneInst&) = delete;

  void SetName(const char* name) { name_ = name ? name : ""; }
  // The program folder whose books this copy works on: Check also locks it
  // (a lock file in it, held until the guard is destroyed).
  void SetFolder(const char* folder) { folder_ = folder ? folder : ""; }
  // 1 when no other copy runs on this program folder (this copy then
  // answers later starts); 0 when one does, after raising its main window
  // when `activate` is set (or saying that it does not answer); 0 also
  // when the program folder's lock cannot be taken, after saying so.
  int Check(int activate);
  // Enumeration callback: stops (0) at the first window whose title holds
  // the guard's name, keeping it in the guard.
  static BOOL FindWindowProc(HWND window, LPARAM guard);
  HWND FoundWindow() const { return window_; }
  // The program folder's word in the mutex's and the socket's names: its
  // device and inode folded (empty when the folder is not open). They name
  // the folder only while it stays mounted, as long as a running copy
  // lives: nothing kept from one run to the next may be known by them.
  static std::string FolderKey(const OwnedFolder& folder);
  // Numbers folded into a short word that fits a file's or a socket's name.
  static std::string FoldedKey(std::initializer_list<std::uint64_t> parts);

 private:
  // 0 when another copy holds the program folder's lock, or when the lock
  // cannot be taken (told to the user, naming the lock file).
  int LockFolder(int activate);
  // Writes this copy's process into the folder's lock file for later
  // starts.
  void TellWhoHolds();
  // The name this copy listens under in the runtime folder: the program
  // folder's key (FolderKey), or the guard's name without one.
  std::string ListenName(const std::string& key) const;
  // The lock file could not be opened (`error` the failed call's, 0 when
  // what stands there was refused): the words follow what would help.
  void TellLockFileCannotBeOpened(const ProgramFolderHold& hold, const OwnedFolder& folder, int error) const;
  // Another holds the lock of `folder`: the start ends, saying who as the
  // system shows it, or raising the running copy (`activate`).
  void RefuseHeldElsewhere(const ProgramFolderHold& hold, const OwnedFolder& folder, int activate) const;
  // The running copy did not answer: the start ends saying so, naming its
  // process (0: not known) and the books, so that the treasurer can wait
  // for it or end it.
  void TellNotAnswering(long process) const;

  std::string name_;
  std::string folder_;
  // FolderKey of the program folder as LockFolder opened and locked it.
  std::string key_;
  std::unique_ptr<ProgramFolderHold> folderLock_;
  HANDLE mutex_ = nullptr;
  HWND window_ = nullptr;
  bool listening_ = false;
};
