// The "Key = Value" lines (CR LF or LF) of the small text files the program
// keeps beside the books: a year operation's journal, the mark of a year
// an operation left half-done.
#pragma once

#include <functional>
#include <string>

#include "common/Outcome.h"

// Hands `take` each line's key and value, blanks trimmed; blank lines are
// passed over and a line ends at a NUL byte (a file cut by a power cut may
// end in zeros). Failed at a line without "=", or with what `take` failed.
Outcome ForEachKeyValueLine(const std::string& text,
                            const std::function<Outcome(const std::string& key, const std::string& value)>& take);
