#include "wizard/NewFile.h"

#include <unistd.h>

#include <cerrno>

#include "common/FileUtil.h"
#include "common/StopPoint.h"
#include "wizard/Conversion.h"

bool NewFile::Open(const std::string& name, const char* mode) {
  Close();
  name_ = name;
  failed_ = false;
  error_ = 0;
  // A run stopped here leaves what it wrote so far: the next run (or the
  // program's start) deals with it.
  StopPoint(name.c_str());
  // The converted books are private, as every file of the system is.
  file_ = CallFails(FileCall::kOpen, name) ? nullptr : OpenPrivateFile(name.c_str(), mode);
  if (!file_) error_ = errno;
  return file_ != nullptr;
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
