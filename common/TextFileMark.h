// A text file the treasurer may have saved with a text editor (the unit
// settings and a set's or a year's copy of them, the configuration, a
// year's unit file, and the previous version's configuration and unit
// files the conversion wizard reads) may begin with a byte-order mark,
// which no editor shows, and desktop editors save UTF-8 without one. Every
// reader of such a file takes its bytes through here before its first
// line, so that each reads the file as the treasurer sees it, and all of
// them alike:
//
// - UTF-8's mark (EF BB BF) is taken off, and the text after it, which the
//   mark says is UTF-8, is taken into the program's own text, Windows-1252
//   (docs/conventions.md, "Text"). Bytes that are no UTF-8, or a character
//   that code page cannot hold, are refused naming the line (and the
//   character): a setting is never read with a character dropped from it.
//   U+0081 is one: its byte carries a byte of a name on the disk
//   (platform/base/DiskName.h), which no text read from a file stands for.
// - UTF-16's and UTF-32's marks say the file holds no text of single bytes
//   at all: refused, named, with what mends it.
// - A file without a mark whose bytes are UTF-8 through and through, with
//   a character beyond ASCII among them, is UTF-8 as a desktop editor
//   saved it, and read as the text after UTF-8's mark is. One whose bytes
//   beyond ASCII are none of them UTF-8 (an overlong form, a surrogate, a
//   character cut short are none) is the program's own text, as it is.
//   One that holds both, a character of several UTF-8 bytes and a byte
//   that is no UTF-8, is refused naming a line of each: taken either way
//   one part of it would be stored garbled ("C\xC3\xB4t\xC3\xA9" read
//   as Windows-1252 is "CÃ´tÃ©"), with no word. Windows-1252 text whose
//   bytes happen to be UTF-8 through and through ("Ã©", which UTF-8 reads
//   as "é") cannot be told from it by its bytes: the program never writes
//   its own text so (TextFileBytes), and text typed in Windows-1252 seldom
//   is (an accented capital followed by a symbol, every other letter
//   beyond ASCII in the file so too), so UTF-8 is taken.
//
// The program's own files that name files and folders (a journal, a mark,
// the tools chosen, the configuration: common/KeyValueLines.h) keep each
// name as the disk's bytes, and are read through TakePathFileText.
#pragma once

#include <cstddef>
#include <string>

#include "common/Outcome.h"

// Takes the mark `*text` begins with as said above, leaving the text the
// file's lines are read from. Failed with words that follow the file's
// name ("... cannot be read: it is saved as UTF-16 text ..."); `*text` is
// then as it was.
Outcome TakeTextFileMark(std::string* text);

// A file of the program's own that names files and folders (the
// configuration, the tools chosen on this computer, a year operation's
// journal, a mark) keeps each name as the disk's bytes, as the system
// gave it (platform/base/DiskName.h), the rest of it ASCII: UTF-8 text, as
// an editor shows it. PathFileBytes(text) is what it is written as, and
// TakePathFileText gives that text back, each name as the program's text:
// - without a mark, its bytes are the disk's, as every version wrote them
//   (a name an earlier version took typed in Windows-1252, no UTF-8, is a
//   name on the disk the program cannot show, carried whole);
// - with UTF-8's mark, the text after it is taken as TakeTextFileMark
//   takes it. An earlier version wrote the mark before its names' bytes in
//   UTF-8 once more, so a line that is UTF-8 then is the disk's bytes; a
//   line that is none is text an editor saved (a folder the treasurer typed
//   into the configuration), taken as it stands. Which of the two a line
//   is cannot be told otherwise: a folder whose name is really "Ã©" in a
//   file an editor marked reads as "é".
// Failed as TakeTextFileMark fails.
Outcome TakePathFileText(std::string* text);
std::string PathFileBytes(const std::string& text);

// The bytes a file of the program's own text `own` is written as, so that
// TakeTextFileMark gives `own` back whole: `own` itself, unless it would be
// read otherwise (bytes that happen to be UTF-8, or that begin as a mark
// does); then UTF-8's mark and the text in UTF-8, which every version that
// reads a mark reads back as it was.
std::string TextFileBytes(const std::string& own);

// The next line of `text` from `*at` into `line`, as ReadTextLine
// (common/FileUtil.h) reads one from a file: whole, without its LF or CR
// LF, ended at a NUL byte; `*at` moves past it. False at the end of the
// text with nothing read.
bool NextTextLine(const std::string& text, std::size_t* at, std::string* line);
