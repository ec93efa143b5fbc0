// A text file the treasurer may have saved with a text editor (the unit
// settings and a set's or a year's copy of them, the configuration, a
// year's unit file, the tools chosen on this computer, and the previous
// version's configuration and unit files the conversion wizard reads) may
// begin with a byte-order mark, which no editor shows. Every reader of such
// a file takes its bytes through here before its first line, so that each
// reads the file as the treasurer sees it, and all of them alike:
//
// - UTF-8's mark (EF BB BF) is taken off, and the text after it, which the
//   mark says is UTF-8, is taken into the program's own text, Windows-1252
//   (docs/conventions.md, "Text"). Bytes that are no UTF-8, or a character
//   that code page cannot hold, are refused naming the line: a setting is
//   never read with a character dropped from it.
// - UTF-16's and UTF-32's marks say the file holds no text of single bytes
//   at all: refused, named, with what mends it.
// - A file without a mark is the program's own text, as it is.
#pragma once

#include <cstddef>
#include <string>

#include "common/Outcome.h"

// Takes the mark `*text` begins with as said above, leaving the text the
// file's lines are read from. Failed with words that follow the file's
// name ("... cannot be read: it is saved as UTF-16 text ..."); `*text` is
// then as it was.
Outcome TakeTextFileMark(std::string* text);

// The next line of `text` from `*at` into `line`, as ReadTextLine
// (common/FileUtil.h) reads one from a file: whole, without its LF or CR
// LF, ended at a NUL byte; `*at` moves past it. False at the end of the
// text with nothing read.
bool NextTextLine(const std::string& text, std::size_t* at, std::string* line);
