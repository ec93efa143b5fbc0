// A dialog's path field filled with a path the program holds (a folder
// remembered in the settings, listed, or read from a file of its own).
//
// Such a path may name a folder whose name the program's text cannot show
// (platform/base/DiskName.h): the field shows it as words show it, each
// byte of such a name as "?", never the byte that carries it. What the
// treasurer leaves of the field as it was filled stands for what it was
// filled with, reached by the disk's own bytes; anything typed is taken as
// typed (ShownPath).
#pragma once

#include <string>

#include "platform/base/DiskName.h"

class CWnd;

class PathField {
 public:
  // Fills the field `id` of `dialog` with `path`, shown as said.
  void Fill(CWnd* dialog, int id, const std::string& path);
  // The path the field's text `shown` (its blanks taken off) stands for.
  std::string Taken(const std::string& shown) const;
  // The path the field `id` of `dialog` stands for, as its text stands.
  std::string Read(const CWnd* dialog, int id) const;

 private:
  ShownPath path_;
};

// What a "?" in the path `path` stands for, for the check of a path field
// that finds one (a "?" is no character of a path the program takes): the
// program shows "?" for a character of a name it cannot show, and only the
// field left as it showed it, or the name chosen with its picker, stands
// for that name. The name is named, with what it holds, where the folder
// above the part holding the "?" lists one that shows so.
std::string QuestionMarkWords(const std::string& path);
