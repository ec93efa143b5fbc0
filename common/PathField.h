// A dialog's path field filled with a path the program holds (a folder
// remembered in the settings, listed, or read from a file of its own).
//
// Such a path may name a folder whose name the program's text cannot show
// (platform/base/DiskName.h): the field shows it as words show it, each
// byte of such a name as "?", never the byte that carries it. The field
// left showing what it was filled with stands for the path it was filled
// with, reached by the disk's own bytes; anything the treasurer types
// instead is taken as typed.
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

 private:
  ShownPath path_;
};
