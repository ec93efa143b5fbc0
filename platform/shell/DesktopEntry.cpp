/*
 * Reads the text of desktop entries, and single list keys from files written the same way, from
 * strings already in memory. ReadDesktopEntry goes line by line, tracks the group it is in,
 * converts the few keys it knows and leaves the Exec line to SplitExecLine at the end. Values are
 * read in two layers: StringValue takes off the string escapes, then the list or Exec rules apply
 * to what is left. ReadKeyList makes a similar but looser pass for one key of one group. The first
 * thing that does not read ends the work with false and a phrase in `why`.
 */
#include "platform/shell/DesktopEntry.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace shell {

namespace {

constexpr char kEntryGroup[] = "Desktop Entry";

bool Blank(char c) { return c == ' ' || c == '\t'; }

// A key as the desktop writes one: letters, digits and "-", then perhaps
// a locale in brackets ("Name[de_DE@euro]").
bool KeyName(const std::string& key) {
  std::size_t at = 0;
  while (at < key.size() && (std::isalnum(static_cast<unsigned char>(key[at])) || key[at] == '-')) ++at;
  if (at == 0) return false;
  if (at == key.size()) return true;
  // The rest must be a bracketed locale of at least one character: "Name[d]" passes, "Name[]" does
  // not.
  if (key[at] != '[' || key.back() != ']' || key.size() - at < 3) return false;
  // Control characters and further brackets are refused; bytes above 0x7F pass.
  for (std::size_t i = at + 1; i + 1 < key.size(); ++i)
    if (key[i] == '[' || key[i] == ']' || static_cast<unsigned char>(key[i]) < 0x20) return false;
  return true;
}

// A value of the kind "string" with its escapes read ("\s", "\n", "\t",
// "\r", "\\"; in a list also "\;", kept as written so that the list
// splits only at its own semicolons). False when an escape is none.
bool StringValue(const std::string& written, bool list, std::string* value) {
  value->clear();
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (written[i] != '\\') {
      value->push_back(written[i]);
      continue;
    }
    // A backslash as the last character escapes nothing.
    if (++i == written.size()) return false;
    switch (written[i]) {
      case 's': value->push_back(' '); break;
      case 'n': value->push_back('\n'); break;
      case 't': value->push_back('\t'); break;
      case 'r': value->push_back('\r'); break;
      case '\\': value->push_back('\\'); break;
      case ';':
        if (!list) return false;
        // Both characters are kept, so that ListValue can still tell this semicolon from a
        // separator.
        value->append("\\;");
        break;
      default: return false;
    }
  }
  return true;
}

// The items of a list value ("text/plain;text/x-csrc;"), its escapes read.
bool ListValue(const std::string& written, std::vector<std::string>* items) {
  // Escapes are read first, then the result is split: "a\;b;c;" gives the two items "a;b" and "c".
  std::string value;
  if (!StringValue(written, true, &value)) return false;
  items->clear();
  std::string item;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
      item.push_back(';');
      ++i;
    } else if (value[i] == ';') {
      // An empty item between two semicolons is kept: "a;;b" gives three items.
      items->push_back(item);
      item.clear();
    } else {
      item.push_back(value[i]);
    }
  }
  // The last semicolon may be left out. When it is there nothing remains here, so it adds no empty
  // item.
  if (!item.empty()) items->push_back(item);
  return true;
}

// Only the exact lower-case words count, and on failure `value` is left as it was.
bool BooleanValue(const std::string& written, bool* value) {
  if (written == "true") *value = true;
  else if (written == "false") *value = false;
  else return false;
  return true;
}

// The characters an unquoted word of an Exec line may not hold: the shell
// would read them.
bool Reserved(char c) { return std::strchr("\t\n\"'\\><~|&;$*?#()`", c) != nullptr; }

// strchr also finds the NUL that ends its string, so a zero character has to be ruled out first.
bool FieldCode(char c) { return c != '\0' && std::strchr("fFuUdDnNickvm", c) != nullptr; }

}  // namespace

// The string escapes come off before the quoting is read, so a dollar sign in a quoted word stands
// in the file as "\\$": StringValue makes it "\$" and the quote loop "$". On false `words` may
// hold the words read so far, so callers must not use them.
bool SplitExecLine(const std::string& written, std::vector<ExecWord>* words, std::string* why) {
  words->clear();
  std::string line;
  if (!StringValue(written, false, &line)) {
    *why = "has an Exec line with an escape that is none";
    return false;
  }
  std::size_t at = 0;
  while (at < line.size()) {
    // Only a space parts words; a tab outside quotes is refused as a reserved character.
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    ExecWord word;
    if (line[at] == '"') {
      // A quoted word: "\" before ", `, $ and \ only.
      for (++at;; ++at) {
        if (at == line.size()) {
          *why = "has an Exec line with a quote that is not closed";
          return false;
        }
        if (line[at] == '"') break;
        if (line[at] == '`' || line[at] == '$') {
          *why = "has an Exec line with a character the shell would read unescaped in quotes";
          return false;
        }
        if (line[at] == '\\') {
          // Steps onto the escaped character, which the push below then adds without its
          // backslash.
          if (++at == line.size() || std::strchr("\"`$\\", line[at]) == nullptr) {
            *why = "has an Exec line with an escape that is none";
            return false;
          }
        }
        word.text.push_back(line[at]);
      }
      ++at;
      // A closing quote must end the word, so "a"b is refused; a quote opening in mid-word is
      // caught by Reserved.
      if (at < line.size() && line[at] != ' ') {
        *why = "has an Exec line with a quote inside a word";
        return false;
      }
    } else {
      const std::size_t end = line.find(' ', at);
      const std::string text = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? line.size() : end;
      // A field code counts only as a whole unquoted word: %f gets the code 'f', while "%f" in
      // quotes stays plain text with code 0.
      if (text.size() == 2 && text[0] == '%' && FieldCode(text[1])) {
        word.code = text[1];
        word.text = text;
      } else {
        for (std::size_t i = 0; i < text.size(); ++i) {
          if (Reserved(text[i])) {
            *why = "has an Exec line with a character the shell would read (" + text + ")";
            return false;
          }
          if (text[i] == '%') {
            // Only a doubled percent sign passes, as one: 100%% becomes 100%. --file=%f is
            // refused, and so is an unknown code such as %x.
            if (i + 1 == text.size() || text[i + 1] != '%') {
              *why = "has an Exec line with a field code inside a word (" + text + ")";
              return false;
            }
            ++i;
          }
          word.text.push_back(text[i]);
        }
      }
    }
    words->push_back(word);
  }
  // The first word has to name the program, so a field code or an empty quoted word is refused
  // there, though both may follow later.
  if (words->empty() || (*words)[0].code != 0 || (*words)[0].text.empty()) {
    *why = "has an Exec line that names no program";
    words->clear();
    return false;
  }
  return true;
}

bool ReadDesktopEntry(const std::string& text, DesktopEntry* entry, std::string* why) {
  *entry = DesktopEntry();
  if (text.find('\0') != std::string::npos) {
    *why = "holds a NUL byte";
    return false;
  }
  // `keys` holds keys of the entry's group alone. That group can occur only once, so the list
  // never needs clearing.
  std::vector<std::string> groups, keys;
  bool inEntry = false;
  std::string exec;
  bool hasExec = false;
  std::size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    // Counted before blank lines and comments are skipped, so the number in `why` is the line's
    // place in the text, from 1.
    ++number;
    const std::size_t from = line.find_first_not_of(" \t");
    if (from == std::string::npos || line[from] == '#') continue;
    line = line.substr(from);
    const std::string where = " (line " + std::to_string(number) + ")";
    if (line[0] == '[') {
      // A missing closing bracket, a lone "[" and "[]" all end up as an empty name, refused by the
      // next test.
      const std::string group = line.size() >= 2 && line.back() == ']' ? line.substr(1, line.size() - 2) : "";
      if (group.empty() || group.find_first_of("[]") != std::string::npos) {
        *why = "has a group heading that is none" + where;
        return false;
      }
      for (const std::string& g : groups)
        if (g == group) {
          *why = "has the group [" + group + "] twice" + where;
          return false;
        }
      // Checked for the first heading only; other groups may follow the entry's own.
      if (groups.empty() && group != kEntryGroup) {
        *why = "does not begin with its group [Desktop Entry]" + where;
        return false;
      }
      groups.push_back(group);
      inEntry = group == kEntryGroup;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      *why = "has a line that is no key and no group" + where;
      return false;
    }
    std::string key = line.substr(0, equals);
    while (!key.empty() && Blank(key.back())) key.pop_back();
    std::string value = line.substr(equals + 1);
    // For a blank value the search gives npos, and min turns that into the full length, so the
    // whole value is erased.
    value.erase(0, std::min(value.size(), value.find_first_not_of(" \t")));
    if (!KeyName(key)) {
      *why = "has a key that is none (" + key + ")" + where;
      return false;
    }
    if (groups.empty()) {
      *why = "has a key before its group [Desktop Entry]" + where;
      return false;
    }
    // Lines of other groups must still have a well-formed key, but their values are not read and
    // their keys may repeat.
    if (!inEntry) continue;
    // The locale is part of the key, so Name and Name[de] do not clash.
    for (const std::string& k : keys)
      if (k == key) {
        *why = "has the key " + key + " twice" + where;
        return false;
      }
    keys.push_back(key);
    // Stays true for keys not listed below: they are accepted with their values unread.
    bool read = true;
    if (key == "Type") read = StringValue(value, false, &entry->type);
    else if (key == "Hidden") read = BooleanValue(value, &entry->hidden);
    else if (key == "Terminal") read = BooleanValue(value, &entry->terminal);
    else if (key == "MimeType") read = ListValue(value, &entry->mimeTypes);
    else if (key == "Exec") {
      // Kept as written, because SplitExecLine reads the escapes itself and they must not be read
      // twice.
      exec = value;
      hasExec = true;
    }
    if (!read) {
      *why = "has a value of " + key + " that does not read" + where;
      return false;
    }
  }
  // Reached when the text is empty or holds only blank lines and comments.
  if (groups.empty()) {
    *why = "has no group [Desktop Entry]";
    return false;
  }
  // hasExec tells a missing Exec, which is allowed and leaves the list empty, from an empty one,
  // which names no program and fails.
  if (hasExec && !SplitExecLine(exec, &entry->exec, why)) return false;
  return true;
}

namespace {

// Looser than ReadDesktopEntry: carriage returns and trailing blanks are dropped, any group may
// come first and key names are not checked. It reads on after finding the key, so a bad line
// further down still fails the whole text.
bool ReadKeyListLines(const std::string& text, const std::string& group, const std::string& key,
                      std::vector<std::string>* items, std::string* why) {
  if (text.find('\0') != std::string::npos) {
    *why = "holds a NUL byte";
    return false;
  }
  std::vector<std::string> groups;
  bool inGroup = false, found = false;
  std::size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    ++number;
    const std::size_t from = line.find_first_not_of(" \t\r");
    if (from == std::string::npos || line[from] == '#') continue;
    // The line begins with a character that is neither blank nor a carriage return, so the
    // trimming below cannot empty it and line[0] exists.
    line = line.substr(from);
    while (!line.empty() && (line.back() == '\r' || Blank(line.back()))) line.pop_back();
    const std::string where = " (line " + std::to_string(number) + ")";
    if (line[0] == '[') {
      const std::string heading = line.size() >= 2 && line.back() == ']' ? line.substr(1, line.size() - 2) : "";
      if (heading.empty() || heading.find_first_of("[]") != std::string::npos) {
        *why = "has a group heading that is none" + where;
        return false;
      }
      // Applies to each group of the text, not just the one asked for.
      if (std::find(groups.begin(), groups.end(), heading) != groups.end()) {
        *why = "has the group [" + heading + "] twice" + where;
        return false;
      }
      groups.push_back(heading);
      inGroup = heading == group;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos || groups.empty()) {
      *why = "has a line that is no key of a group" + where;
      return false;
    }
    std::string name = line.substr(0, equals);
    while (!name.empty() && Blank(name.back())) name.pop_back();
    // Other keys pass without their values being read, and may repeat.
    if (!inGroup || name != key) continue;
    if (found) {
      *why = "has the key " + key + " twice in its group [" + group + "]" + where;
      return false;
    }
    found = true;
    std::string value = line.substr(equals + 1);
    value.erase(0, std::min(value.size(), value.find_first_not_of(" \t")));
    if (!ListValue(value, items)) {
      *why = "has a value of " + key + " that does not read" + where;
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadKeyList(const std::string& text, const std::string& group, const std::string& key,
                 std::vector<std::string>* items, std::string* why) {
  // ReadKeyListLines touches `items` only when it meets the key, so clearing here is what makes a
  // missing key give an empty list.
  items->clear();
  // The key may have been read before a later line that does not read.
  if (ReadKeyListLines(text, group, key, items, why)) return true;
  items->clear();
  return false;
}

}  // namespace shell
