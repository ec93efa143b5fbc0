// A desktop entry (a ".desktop" file of an "applications" folder): how the
// desktop knows a program, what it opens (its MimeType) and how it starts
// it (its Exec line). Only what the Tools menu asks of an entry is read:
// its type, whether it is hidden, whether it runs in a terminal, the
// kinds of files it opens and its command line.
//
// An entry is read whole or not at all: a key of the entry's group given
// twice, a key or a group before the entry's group, that group twice, a
// true or false that is neither, a value whose escape is none, or an Exec
// line that does not split into words as the desktop splits it (an
// unquoted character the shell would read, a quote not closed) make an
// entry that does not read, and such an entry declares nothing: which of
// two readings the desktop takes is not guessed.
#pragma once

#include <string>
#include <vector>

namespace shell {

// A word of an Exec line: its text as the desktop hands it, or a field
// code ("%f", "%U": the files or addresses the program is started with).
struct ExecWord {
  std::string text;
  char code = 0;  // 'f', 'F', 'u', 'U', ... for a field code; 0 for a word of its own
};

struct DesktopEntry {
  std::string type;  // Type ("Application")
  bool hidden = false;
  bool terminal = false;
  std::vector<std::string> mimeTypes;
  std::vector<ExecWord> exec;  // empty when it has none
};

// The entry the text `text` holds; false with `why` (words that follow
// "it ") when it does not read.
bool ReadDesktopEntry(const std::string& text, DesktopEntry* entry, std::string* why);

// The words of the Exec line `value` (the key's value as the file holds
// it, its escapes not yet read); false with `why` when it does not split.
bool SplitExecLine(const std::string& value, std::vector<ExecWord>* words, std::string* why);

// The list the key `key` of the group `group` holds in the text `text` of
// a file the desktop writes as an entry is written, such as the lists of
// default applications ("mimeapps.list", group [Default Applications], a
// key per kind of file: "application/pdf=org.gnome.Evince.desktop;") and
// the desktop's cache of what opens what ("mimeinfo.cache", [MIME Cache]).
// False with `why` when the text does not read (a group heading that is
// none, the group or the key in it twice, a line that is no key and no
// group, an escape that is none, a NUL byte), `items` then empty whatever
// came before the line that does not read; true with `items` empty when it
// has no such key.
bool ReadKeyList(const std::string& text, const std::string& group, const std::string& key,
                 std::vector<std::string>* items, std::string* why);

}  // namespace shell
