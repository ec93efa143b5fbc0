// A file the wizard writes: every write checked (and open to the test
// seam of injected write failures), flushed and synced when closed.
//
// The folder it converts into may be one the treasurer (or someone else)
// handed over, holding anything under the names the wizard writes: a file
// is opened without following a symbolic link and without blocking, and
// written only when it is a regular file of the user's with no second
// name (or made new), never through a link, into a device or a FIFO, nor
// into another user's file. What it makes is private to the user.
#pragma once

#include <cstdio>
#include <string>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "platform/base/types.h"

class NewFile {
 public:
  NewFile() = default;
  ~NewFile() { Close(); }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Opens `name` in the open folder `folder` (the one the run holds the
  // file's folder by), never reaching that folder again by its path.
  // `mode` as for fopen: "wb" and "wb+" make the file or empty the user's
  // own ("wbx": make it new only), "rb+" opens the user's own for update.
  bool Open(const OwnedFolder& folder, const std::string& name, const char* mode = "wb");
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Name() const { return name_; }
  // Why the open failed, for a message: what stands under the name when it
  // was refused, else the words of error-text `index` ("Failed open",
  // "Failed create") with the failed call's errno.
  Outcome OpenFailure(int index) const;
  // True when all `size` bytes were written.
  bool Write(const void* data, std::size_t size);
  bool WriteText(const std::string& text) { return Write(text.data(), text.size()); }
  // Moves to `offset` bytes from the start, for a file opened for update
  // ("rb+"); false (and the file failed) when it cannot.
  bool Seek(long offset);
  // Flushes, syncs and closes; false when any of it (or an earlier write)
  // failed.
  bool Close();
  // The errno of the first call that failed (0: none, or no call failed).
  int Error() const { return error_; }

 private:
  // A call failed just now.
  void Failed();

  FILE* file_ = nullptr;
  std::string name_;
  // What stood under the name when the open refused it; empty otherwise.
  std::string refused_;
  bool failed_ = false;
  int error_ = 0;
};
