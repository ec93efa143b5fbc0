#include "app/OneInst.h"
#include "common/OwnedFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "common/Messages.h"
#include "common/ProgramFolderLock.h"

#include "platform/base/Kernel.h"
#include "platform/shell/Mutex.h"
#include "platform/shell/RunningCopy.h"
#include "platform/window/Window.h"

namespace {
constexpr DWORD kAlreadyExists = 183;
constexpr DWORD kInvalidHandle = 6;
// How long a second start waits for the running copy to answer.
constexpr int kAnswerTimeMs = 2000;
constexpr auto kAnswerTime = std::chrono::milliseconds(kAnswerTimeMs);
}  // namespace

COneInst::~COneInst() {
  if (listening_) shell::StopListening();
  if (mutex_) ::CloseHandle(mutex_);
}

int COneInst::LockFolder(int activate) {
  if (folder_.empty()) return 1;
  // The folder opened once: the lock file is taken in it, and what stands
  // in its way is looked at there, never through the folder's path again.
  const OwnedFolder folder = OwnedFolder::Open(folder_);
  auto hold = std::make_unique<ProgramFolderHold>();
  switch (hold->Take(folder, true)) {
    case ProgramFolderHold::Result::kHeld:
      folderLock_ = std::move(hold);
      key_ = FolderKey(folder);
      return 1;
    case ProgramFolderHold::Result::kHeldElsewhere:
      RefuseHeldElsewhere(*hold, folder, activate);
      return 0;
    case ProgramFolderHold::Result::kCannotLock: {
      const std::string reason = std::strerror(errno);
      const std::string text = "The books in " + folder_ + " cannot be locked against a second copy of the program: "
                               "the lock file " + ProgramFolderLockPath(folder_) + " cannot be locked (" + reason +
                               "). Start the program again; when this stays, remove that file first";
      DispMessage(text.c_str(), MSG_ERROR);
      return 0;
    }
    default:
      // Without the lock nothing keeps a second copy off the same books:
      // they are not opened.
      TellLockFileCannotBeOpened(*hold, folder, errno);
      return 0;
  }
}

void COneInst::TellLockFileCannotBeOpened(const ProgramFolderHold& hold, const OwnedFolder& folder,
                                          int error) const {
  // (A lock file left by a start as another user, one that came with a
  // handed program folder, or one replaced by a link, stays until someone
  // removes it.)
  const std::string reason = !hold.Why().empty() ? hold.Why()
                             : error == ELOOP     ? "it is a symbolic link"
                                                  : std::strerror(error);
  // The words follow the error: removing the file helps only when there
  // is one in the way; a folder that takes no new file, or a disk gone
  // read-only, must be made writable.
  const Look lock = folder.IsOpen() ? folder.LookAt(kProgramFolderLockName, LookFor::kFile) : folder.Opened();
  const bool inTheWay = !error || !lock.NotThere();
  const std::string advice =
      error == EROFS ? "The disk holding it is read-only: make it writable"
      : !inTheWay    ? "The program makes that file in its program folder while it runs: make that folder "
                       "writable for you (or give its disk room)"
                     : "Remove that file (it may have come with a copied program folder, or be left from a start "
                       "as another user, or as administrator)";
  const std::string text = "The books in " + folder_ + " cannot be locked against a second copy of the program: the "
                           "lock file " + ProgramFolderLockPath(folder_) + " cannot be opened (" + reason + "). " +
                           advice + ", then start the program again";
  DispMessage(text.c_str(), MSG_ERROR);
}

void COneInst::RefuseHeldElsewhere(const ProgramFolderHold& hold, const OwnedFolder& folder, int activate) const {
  // Who holds it, as the system shows it: the running copy wrote its
  // process into the lock file, the conversion wizard (converting into the
  // folder: the books are not whole yet) its word. A holder of the user's
  // that has only just taken the lock writes its words a moment later.
  using Kind = FolderLockHolder::Kind;
  FolderLockHolder holder = hold.Holder();
  const auto waitUntil = std::chrono::steady_clock::now() + kAnswerTime;
  while (holder.kind != Kind::kOthersProgram && holder.words.empty() && std::chrono::steady_clock::now() < waitUntil) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    holder = hold.Holder();
  }
  if (holder.kind == Kind::kOthersProgram || holder.kind == Kind::kUsersProgram) {
    // No copy of the program: nothing to ask to come forward, and no
    // process of another user's named as one.
    const std::string text = "The books in " + folder_ + " cannot be opened: " +
                             LockHeldByAnotherProgramWords(folder, holder, "start the program again");
    DispMessage(text.c_str(), MSG_WARNING);
    return;
  }
  if (holder.kind == Kind::kConversion) {
    const std::string text = "The conversion wizard is converting into the program folder " + folder_ +
                             ": start the program again once the conversion has ended";
    DispMessage(text.c_str(), MSG_WARNING);
    return;
  }
  // The running copy is asked only where it listens in the user's own
  // runtime folder, never at an address a file of the program folder
  // names: another user could have written that file, or listen there. A
  // holder the system does not show may be a copy it cannot show (in
  // another namespace): asked too, and said to be one only if it answers.
  if (!activate || shell::AskRunningCopyToRaise(ListenName(FolderKey(folder)), name_, kAnswerTimeMs) !=
                       shell::RaiseAnswer::kNoAnswer)
    return;
  if (holder.kind == Kind::kNotShown) {
    const std::string text = "The books in " + folder_ + " cannot be opened: " +
                             LockHeldUnseenWords(folder, holder,
                                                 "no copy of the program runs on these books (none answered this "
                                                 "start)",
                                                 "start the program again");
    DispMessage(text.c_str(), MSG_WARNING);
    return;
  }
  // Its process is named only when the system shows it holding the lock.
  TellNotAnswering(holder.NamedByItsWords() ? holder.process.id : 0);
}

std::string COneInst::ListenName(const std::string& key) const { return key.empty() ? name_ : "tornel_" + key; }

void COneInst::TellNotAnswering(long process) const {
  const std::string named = process > 0 ? " (process " + std::to_string(process) + ")" : std::string();
  const std::string books = folder_.empty() ? std::string() : " on the books in " + folder_;
  const std::string text = "Another copy of the program is running" + books + named +
                           ", but it does not answer: it may be busy with a long task, it may run where this start "
                           "cannot reach it (in another login of yours), or it may have stopped. Wait for it, or "
                           "switch to it, then start the program again; if it still does not answer, end that "
                           "copy" + named + " and start the program again";
  DispMessage(text.c_str(), MSG_WARNING);
}

void COneInst::TellWhoHolds() {
  if (!folderLock_) return;
  // Without it a second copy is still refused, only not naming this one.
  (void)folderLock_->Announce(RunningCopyWordsText(static_cast<long>(::getpid())));
}

std::string COneInst::FolderKey(const OwnedFolder& folder) {
  // The folder as it is on the disk, whatever path names it, while the
  // program runs on it.
  struct stat st {};
  if (!folder.IsOpen() || ::fstat(folder.Descriptor(), &st) != 0) return std::string();
  return FoldedKey({static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
}

std::string COneInst::FoldedKey(std::initializer_list<std::uint64_t> parts) {
  std::uint64_t key = 1469598103934665603ull;
  for (std::uint64_t part : parts)
    for (int i = 0; i < 8; ++i) key = (key ^ ((part >> (8 * i)) & 0xff)) * 1099511628211ull;
  char word[24];
  std::snprintf(word, sizeof word, "%016llx", static_cast<unsigned long long>(key));
  return word;
}

int COneInst::Check(int activate) {
  // The lock of the program folder keeps a second copy off the same books
  // whatever its runtime folder, so it comes before the mutex.
  if (!LockFolder(activate)) return 0;
  // One copy per program folder: another installation (a copy of this
  // one, beside it) runs beside this one, never taken for it, so the
  // mutex and the socket that raises the running copy are the folder's.
  const std::string mutexName = name_ + "_COneInst_Mutex" + (key_.empty() ? "" : "_" + key_);
  const std::string listenName = ListenName(key_);
  mutex_ = ::CreateMutex(nullptr, TRUE, mutexName.c_str());
  const DWORD error = ::GetLastError();
  if (error == kAlreadyExists || error == kInvalidHandle) {
    // The running copy is another process: it finds its own window by the
    // title and raises it when asked over its socket.
    if (activate && shell::AskRunningCopyToRaise(listenName, name_, kAnswerTimeMs) == shell::RaiseAnswer::kNoAnswer)
      TellNotAnswering(0);
    folderLock_.reset();
    return 0;
  }
  listening_ = shell::ListenForSecondStarts(listenName);
  TellWhoHolds();
  return 1;
}

BOOL COneInst::FindWindowProc(HWND window, LPARAM guard) {
  auto* self = reinterpret_cast<COneInst*>(guard);
  char title[132] = {};
  ::GetWindowText(window, title, static_cast<int>(sizeof title));
  if (!self->name_.empty() && std::strstr(title, self->name_.c_str())) {
    self->window_ = window;
    return FALSE;
  }
  return TRUE;
}
