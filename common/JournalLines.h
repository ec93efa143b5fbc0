// Whether a journal this version writes in place was cut short while it was
// first written, and so never acted on. A journal is written line by line
// ("Key = Value", CR LF), its keys in a fixed order, "End = 1" last, and
// synced before anything it names is changed: a cut leaves a start of those
// very lines, perhaps ended by zeros (its length on the disk before its
// bytes). Anything else (a whole line this version does not write, lines
// out of order, bytes of another file) was not cut short by a write of
// ours: it may have been acted on, and is kept.
#pragma once

#include <string>
#include <vector>

// One key of a journal, in the order the writer writes them.
struct JournalLine {
  const char* key;
  bool optional;  // may be left out
  bool repeats;   // may come again at once
  // Whether `value` is one the writer writes for the key; with `whole`
  // false, whether it is the start of one.
  bool (*fits)(const std::string& value, bool whole);
};

// True when `text` is the start of a journal written in `order` whose last
// key (the end) is not whole: every whole line is one the writer writes,
// in order, and the rest is the start of the next one, then zeros only.
bool JournalCutBeforeEnd(const std::string& text, const std::vector<JournalLine>& order);

// Value rules the journals share: the start of one of `names` (whole: one of
// them); digits (whole: exactly `count`); printable text without a slash
// (whole: not empty, not "." or ".."); any printable text.
bool FitsOneOf(const std::string& value, bool whole, const char* const* names, std::size_t count);
bool FitsDigits(const std::string& value, bool whole, std::size_t count);
bool FitsPlainName(const std::string& value, bool whole);
bool FitsText(const std::string& value, bool whole);
// An operation's name: lowercase letters and digits, 8 to 64 of them.
bool FitsOperationId(const std::string& value, bool whole);
