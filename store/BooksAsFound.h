// What a year's folder was, and what it held, when the treasurer was asked
// about the books there: an answer (to replace them, to remove them) holds
// only for that folder holding that, and is asked again when either
// differs. Read from the folder as held (its device and inode, never its
// path, which a copy put in its place takes over), and from what it holds:
// each file's bytes (their size and checksum, so that a file changed in
// place is told, and a copy of the very same bytes is not), each folder in
// it with what lies there. Never from a file's time alone, which a copy or
// a touch sets.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

class OwnedFolder;

class BooksAsFound {
 public:
  // Nothing read: the same as nothing else.
  BooksAsFound() = default;
  // The open folder `folder` (not open: none was there, as its open
  // answered), all it holds but `leaveOut` (an operation's own working
  // folder, made after the answer).
  static BooksAsFound Of(const OwnedFolder& folder, const std::string& leaveOut = std::string());

  // Whether it was read at all.
  bool Read() const { return read_; }
  // Whether a folder was there.
  bool There() const { return there_; }
  // Whether `other` is the same folder (or none, both times) holding the
  // same, both read whole: what cannot be read is never taken for the same.
  bool SameAs(const BooksAsFound& other) const;
  // The names in it whose bytes or kind differ in `later`, or that one of
  // the two holds and the other lacks, sorted.
  std::vector<std::string> Differing(const BooksAsFound& later) const;
  // Whether `later` is another folder than this one (moved, or another put
  // in its place), or none where one was, or one where none was.
  bool AnotherFolder(const BooksAsFound& later) const;
  // The words for what differs in `later` of the folder `folder`: another
  // folder under its name, or the names of what it holds that changed (at
  // most five), or that it could not be read whole. After "since", as in
  // "... changed since you were asked".
  std::string ChangedText(const BooksAsFound& later, const std::string& folder) const;

 private:
  bool read_ = false;
  bool whole_ = false;
  bool there_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  // Each name it holds and what stands there, in words of its own.
  std::map<std::string, std::string> entries_;
};
