// One look at one name, the way a year operation and its recovery look at
// the year's folder, its books, the working folder and the program files'
// copies: answered as a read of a record is, never guessed. Only "not
// there" and "there" are ever acted on; a look that failed, or found
// something the program never makes under that name, keeps everything as
// it is and waits, told why.
#pragma once

#include <functional>
#include <string>

enum class LookAnswer {
  kNotThere,    // nothing under the name (or a part of its path is a file)
  kFolder,      // a folder, itself: never through a link
  kFile,        // a regular file with no second name
  kCannotLook,  // the look failed: `call` and `error` say how
  kNotItsKind,  // what the program never makes there: a link, a file with a
                // second name, a file where a folder belongs (or the other
                // way), a device or a pipe; `what` says which
};

enum class LookFor { kFolder, kFile };

struct Look {
  LookAnswer answer = LookAnswer::kNotThere;
  const char* call = "";  // kCannotLook: the failed call ("lstat", "opendir")
  int error = 0;          // kCannotLook: its errno
  const char* what = "";  // kNotItsKind: "a link", "a file with a second name", ...

  bool NotThere() const { return answer == LookAnswer::kNotThere; }
  // A folder or a file, as asked for.
  bool There() const { return answer == LookAnswer::kFolder || answer == LookAnswer::kFile; }
  // "Not there" or "there": the two answers anything is done on.
  bool Known() const { return NotThere() || There(); }
};

// An lstat of `path`, never following a link: what lies under the name,
// held to what `expected` says belongs there.
Look LookAt(const std::string& path, LookFor expected);
// LookAt(folder, kFolder), and a folder there also listed: one that cannot
// be listed answers kCannotLook ("opendir"), for what it holds cannot be
// told.
Look LookInto(const std::string& folder);

// The words for a look that is neither "not there" nor "there", for a
// message: "<path> cannot be looked at (lstat: permission denied)", "the
// folder <path> cannot be read (opendir: ...)", "<path> is a link, which
// the program never makes there". Empty for the two known answers.
std::string LookText(const std::string& path, const Look& look);
// What mends it: "give the folders above it back their permissions ...",
// "mend the disk (or mount it)", "move it away, ...".
std::string LookMend(const Look& look);

// For tests: `hook` is asked with each path LookAt and LookInto look at,
// before they do; an errno it answers (not 0) is what that look's lstat
// fails with. Empty (the default): every look is made.
void SetLookFailureHook(std::function<int(const std::string& path)> hook);
