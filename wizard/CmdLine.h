// The installer's switches: the command line split into switch names and
// their values.
#pragma once

#include <string>
#include <vector>

class CCmdLine {
 public:
  virtual ~CCmdLine() = default;
  void Parse(const std::string& commandLine);
  // The program's arguments as the system hands them over: each one is a
  // word as it stands (no quotes to read, nothing trimmed), so a value
  // holding quotes or blanks reaches its switch unchanged.
  void Parse(const std::vector<std::string>& arguments);
  // Empties `value`, then copies the value of the first switch called
  // `name`; the number of entries.
  int Find(const std::string& name, std::string& value) const;
  int GetValue(const std::string& name, std::string& value) const { return Find(name, value); }
  // Whether a word is a switch: "-" and its name, or "/" and a one-letter
  // name (a longer word beginning with "/" is a path).
  static bool IsSwitch(const std::string& word);
  const std::vector<std::string>& Names() const { return names_; }
  const std::vector<std::string>& Values() const { return values_; }

 private:
  // A switch, the value of the pending one, or a plain word.
  void AddWord(const std::string& word, bool& pending);

  std::vector<std::string> names_;
  std::vector<std::string> values_;
};

// What the program's arguments ask before anything is converted: its
// usage (-h, --help, -? and their "/" forms), or nothing at all when one of
// them is none the program knows (`unknown`, each as it was written; the
// value that follows an unknown switch goes with it).
struct ArgumentsAsked {
  bool usage = false;
  std::vector<std::string> unknown;
};
ArgumentsAsked ReadArguments(const std::vector<std::string>& arguments);
// The words that name the arguments the program does not know, and that
// nothing was converted.
std::string UnknownArgumentsWords(const std::vector<std::string>& unknown);
