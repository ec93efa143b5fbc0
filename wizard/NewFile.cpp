#include "wizard/NewFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/OwnedFolder.h"
#include "common/StopPoint.h"
#include "wizard/Conversion.h"
#include "wizard/Routines.h"

namespace {

// Why what `st` describes is no file the wizard writes into: empty for a
// regular file of the user's with one name.
std::string NotOwnFile(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  if (S_ISFIFO(st.st_mode)) return "it is not a regular file (a pipe)";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file (a device)";
  if (st.st_uid != ::geteuid()) return "it belongs to another user";
  if (st.st_nlink > 1) return "it has a second name (a hard link), the same file as another one";
  return std::string();
}

}  // namespace

bool NewFile::Open(const OwnedFolder& folder, const std::string& leaf, const char* mode) {
  Close();
  const std::string name = folder.PathOf(leaf);
  name_ = name;
  refused_.clear();
  failed_ = false;
  error_ = 0;
  // A run stopped here leaves what it wrote so far: the next run (or the
  // program's start) deals with it.
  StopPoint(name.c_str());
  if (CallFails(FileCall::kOpen, name)) {
    error_ = errno;
    return false;
  }
  // Through the owner of its folder, the one the run opened, never through
  // a link nor waiting on a FIFO; emptied only once it is known to be the
  // user's own file.
  if (!folder.IsOpen()) {
    refused_ = LookText(folder.Path(), folder.Opened());
    if (refused_.empty()) refused_ = "its folder is not there";
    error_ = folder.Opened().answer == LookAnswer::kCannotLook ? folder.Opened().error : 0;
    return false;
  }
  const bool make = mode[0] == 'w';
  const bool update = std::strchr(mode, '+') != nullptr;
  const int flags = (update ? O_RDWR : O_WRONLY) | (make ? O_CREAT : 0) | (std::strchr(mode, 'x') ? O_EXCL : 0) |
                    O_NONBLOCK | O_NOCTTY;
  const int fd = folder.OpenFile(leaf, flags, 0600);
  if (fd < 0) {
    error_ = errno;
    // A pipe with no reader refuses an open for writing that does not wait.
    if (error_ == ELOOP) refused_ = "it is a symbolic link";
    else if (error_ == ENXIO) refused_ = "it is not a regular file (a pipe)";
    if (!refused_.empty()) error_ = 0;
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) error_ = errno;
  else refused_ = NotOwnFile(st);
  // Private whatever the umask (or whoever made it open to others), then
  // blocking again, and only now emptied.
  if (error_ == 0 && refused_.empty() &&
      (((st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 0700) != 0) ||
       ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || (make && ::ftruncate(fd, 0) != 0) ||
       !(file_ = ::fdopen(fd, update ? (make ? "wb+" : "rb+") : "wb"))))
    error_ = errno;
  if (!file_) ::close(fd);
  return file_ != nullptr;
}

Outcome NewFile::OpenFailure(int index) const {
  if (!refused_.empty())
    return Outcome::Failed(name_ + " was not written: " + refused_ + ". The conversion writes there only a file of " +
                           "its own, never into what stands under that name: move it away, then run the conversion " +
                           "again");
  return Outcome::Failed(wiz::FormatErrorTextStr(index, name_), error_);
}

void NewFile::Failed() {
  if (!failed_ && error_ == 0) error_ = errno;
  failed_ = true;
}

bool NewFile::Write(const void* data, std::size_t size) {
  if (!file_ || CallFails(FileCall::kWrite, name_)) {
    Failed();
    return false;
  }
  if (std::fwrite(data, 1, size, file_) != size) Failed();
  return !failed_;
}

bool NewFile::Seek(long offset) {
  if (!file_ || std::fseek(file_, offset, SEEK_SET) != 0) Failed();
  return !failed_;
}

bool NewFile::Close() {
  if (!file_) return !failed_;
  if (CallFails(FileCall::kSync, name_) || std::fflush(file_) != 0 || ::fsync(fileno(file_)) != 0) Failed();
  // Closed whatever happened before; a failed close is a failed write.
  if (std::fclose(file_) != 0 || CallFails(FileCall::kClose, name_)) Failed();
  file_ = nullptr;
  return !failed_;
}
