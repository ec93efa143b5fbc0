// The "Key = Value" lines (CR LF or LF) of the small text files the program
// keeps beside the books: a year operation's journal, the mark of a year
// an operation left half-done, the tools confirmed on this computer, the
// configuration and the unit settings.
#pragma once

#include <functional>
#include <string>

#include "common/Outcome.h"

// Hands `take` each line's key and value, blanks trimmed, of a file that
// names files and folders (each name as text, read as TakePathFileText of
// common/TextFileMark.h reads it, a byte-order mark too); blank lines are
// passed over, and a line ends at a NUL byte (a file
// cut by a power cut may end in zeros). Failed at a mark it refuses, at a
// line without "=", at a value holding a control character (a carriage
// return or a tab inside it: KeyValueText never writes one), or with what
// `take` failed.
Outcome ForEachKeyValueLine(const std::string& text,
                            const std::function<Outcome(const std::string& key, const std::string& value)>& take);

// Why `value`, written as the value of such a line (or of a line of the
// configuration or the settings), would not read back as written, in words
// naming it as `what`: a line break or another control character would
// make lines of its own (a folder named "fy2025\nFiscal Year = 2027" a
// setting of its own), and a blank at either end is taken off by every
// reader (a folder "/data/fy2025 " would read back as "/data/fy2025",
// another folder). Empty when it reads back as written.
std::string LineValueRefusal(const std::string& what, const std::string& value);

// What the values of such a file are.
enum class LineValues {
  kNames,  // names of files and folders and ASCII words: the disk's bytes (PathFileBytes)
  kText,   // the program's own text: the unit settings (TextFileBytes)
};

// The text of such a file, made a line at a time. A value that would not
// read back as written (LineValueRefusal) is kept as the refusal, the first
// of them, and a text with one is never written.
class KeyValueText {
 public:
  explicit KeyValueText(LineValues values, const char* lineEnd = "\r\n") : values_(values), lineEnd_(lineEnd) {}
  // Appends `head` (the key and its "=" as the file lays them out), the
  // value and the line end.
  void Add(const std::string& head, const std::string& value);
  // The bytes of the file, which every reader of it reads back as the
  // lines added (PathFileBytes or TextFileBytes, common/TextFileMark.h).
  const std::string& Text() const { return bytes_; }
  // Failed, naming the key and the value, when a value was refused; done
  // otherwise.
  const Outcome& Refusal() const { return refusal_; }

 private:
  LineValues values_;
  const char* lineEnd_;
  std::string text_;
  std::string bytes_;
  Outcome refusal_;
};
