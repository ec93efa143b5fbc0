// Internal to the year operation's files (store/YearOperation*.cpp): a
// year operation's working folder, and the looks and words every part of
// carrying one out shares.
#pragma once

#include <fcntl.h>

#include <cstring>
#include <string>

#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "common/StopPoint.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"

namespace yearoperation {

// The one thing inside the programs that makes a year whole whatever an
// operation left in it.
inline const std::string kRestoreWords = "restore the year from a backup, which replaces it whole";

std::string Capitalized(std::string text);
Outcome Unflushed(const std::string& folder);
Outcome LookFailed(const std::string& path, const Look& look);
bool EmptyFolder(const OwnedFolder& folder);
bool RemoveEmptiedFolder(const OwnedFolder& above, const std::string& name);

// A year operation's working folder, opened once as what it must be: a
// real folder directly inside the year's. A year's folder copied in is
// input like any file, and a symbolic link in its place would have the
// operation move another folder's files; from the open on, the folder is
// used relative to itself, so no link put there later is followed either.
class WorkFolder {
 public:
  WorkFolder(const YearFolder& year, const std::string& name)
      : year_(year), name_(name), path_(JoinPath(year.Folder(), name)) {
    if (!name.empty()) owner_ = year.Owner().Sub(name);
  }

  const std::string& Path() const { return path_; }
  bool There() const { return owner_.IsOpen(); }
  // Failed, touching nothing, when something other than a real folder lies
  // under its name, or its look failed; with `needed`, also when nothing
  // does.
  Outcome Usable(bool needed) const {
    const Look& opened = owner_.Opened();
    if (owner_.IsOpen() || (opened.NotThere() && !needed)) return Outcome();
    if (opened.NotThere())
      return Outcome::Failed("its working folder " + path_ + " is not there (the year's folder was copied "
                             "without it?); nothing was touched");
    if (opened.answer == LookAnswer::kNotItsKind)
      return Outcome::Failed("its working folder " + path_ + " is not a folder of the year's own (a symbolic "
                             "link or a file); nothing was touched");
    return Outcome::Failed("Could not open its working folder " + path_ + " (" + LookText(path_, opened) + ")",
                           opened.error);
  }
  // The look at `name` in it: four answers (a folder not open answers as
  // its open did).
  Look LookAt(const std::string& name) const {
    if (!owner_.IsOpen() && owner_.Opened().NotThere()) return Look{};
    return owner_.LookAt(name, LookFor::kFile);
  }
  // Whether `name` in it is a symbolic link, or a file with a second name
  // (a hard link), which is never moved in as a year's file: the year's
  // records would be written wherever it points, or into that other file.
  bool HoldsLink(const std::string& name) const {
    const Look look = this->LookAt(name);  // through the working folder's owner
    return look.answer == LookAnswer::kNotItsKind &&
           (std::strcmp(look.what, "a link") == 0 || std::strcmp(look.what, "a file with a second name") == 0);
  }
  // Moves `name` out of it into the year's folder under the same name.
  bool MoveOut(const std::string& name, const std::string& to) const { return owner_.MoveTo(name, year_.Owner(), to); }
  // Moves `from` of the year's folder into it as `name`, never replacing
  // what stands there (failed with ENOENT when nothing is under `from`).
  bool MoveIn(const std::string& from, const std::string& name) const {
    return year_.Owner().MoveTo(from, owner_, name, false);
  }
  // Makes the empty file `name` in it (made again when there).
  bool MakeEmpty(const std::string& name) const {
    const std::string shown = JoinPath(path_, name);
    StopPoint(shown.c_str());
    const int fd = owner_.OpenFile(name, O_WRONLY | O_CREAT | O_TRUNC);
    return fd >= 0 && filecalls::Close(fd, shown);
  }
  bool Sync() const { return !owner_.IsOpen() || owner_.Sync(); }
  // Removes everything in it, then the folder, and flushes the year's
  // folder. Done when it is not there.
  bool Remove() const {
    return !owner_.IsOpen() || (EmptyFolder(owner_) && RemoveEmptiedFolder(year_.Owner(), name_));
  }

 private:
  const YearFolder& year_;
  std::string name_;
  std::string path_;
  OwnedFolder owner_;
};

using Operation = YearOperationKind;
using State = YearOperationState;

Outcome NotThere(const std::string& path);
Look LookInYear(const YearFolder& year, const std::string& name);
void TellNamesLeftInPlace();

}  // namespace yearoperation
