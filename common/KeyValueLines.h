// The "Key = Value" lines (CR LF or LF) of the small text files the program
// keeps beside the books: a year operation's journal, the mark of a year
// an operation left half-done, the tools confirmed on this computer.
#pragma once

#include <functional>
#include <string>

#include "common/Outcome.h"

// Hands `take` each line's key and value, blanks trimmed; blank lines are
// passed over and a line ends at a NUL byte (a file cut by a power cut may
// end in zeros). Failed at a line without "=", at a value holding a control
// character (a carriage return or a tab inside it: KeyValueText never
// writes one), or with what `take` failed.
Outcome ForEachKeyValueLine(const std::string& text,
                            const std::function<Outcome(const std::string& key, const std::string& value)>& take);

// The text of such a file (and of the configuration and the settings the
// program keeps a line each), made a line at a time. A value holding a line
// break or another control character would read back as other lines than
// were written (a folder named "fy2025\nFiscal Year = 2027" a setting of
// its own): the first such value is kept as the refusal, and a text with
// one is never written.
class KeyValueText {
 public:
  explicit KeyValueText(const char* lineEnd = "\r\n") : lineEnd_(lineEnd) {}
  // Appends `head` (the key and its "=" as the file lays them out), the
  // value and the line end.
  void Add(const std::string& head, const std::string& value);
  const std::string& Text() const { return text_; }
  // Failed, naming the key and the value, when a value was refused; done
  // otherwise.
  const Outcome& Refusal() const { return refusal_; }

 private:
  const char* lineEnd_;
  std::string text_;
  Outcome refusal_;
};
