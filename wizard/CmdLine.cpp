/*
 * Splits a command line into switches and their values, checks an argument list for words that are
 * not taken, and applies the values to the conversion. Both forms of parsing feed the same pairing
 * step, which fills two lists kept in step, a name and its value at the same position. The
 * argument check pairs words by the same rule but stores nothing in those lists, so it can run on
 * its own.
 */
#include "wizard/CmdLine.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "common/FileUtil.h"
#include "wizard/Conversion.h"
#include "wizard/Routines.h"

void CCmdLine::Parse(const std::string& text) {
  names_.clear();
  values_.clear();
  bool pending = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::string word;
    char quote = 0;
    for (; pos < text.size(); ++pos) {
      char c = text[pos];
      if (c == ' ' || c == '\t') {
        // A blank before the word has begun is taken in and trimmed off below; inside quotes it
        // belongs to the word.
        if (word.empty() || quote) {
          word += c;
          continue;
        }
        ++pos;
        break;
      }
      if (c == '"' || c == '\'') {
        // The closing quote ends the word even with no blank after it: "a b"c gives two words, a b
        // and c. The other kind of quote inside is an ordinary character.
        if (quote == c) {
          ++pos;
          break;
        }
        if (quote) {
          word += c;
          continue;
        }
        quote = c;
        continue;
      }
      word += c;
    }
    word = wiz::Trim(word, true, false);
    // An empty pair of quotes adds no word, so a switch before it goes on waiting for its value.
    if (word.empty()) continue;
    AddWord(word, pending);
  }
}

void CCmdLine::Parse(const std::vector<std::string>& arguments) {
  names_.clear();
  values_.clear();
  bool pending = false;
  for (const std::string& word : arguments) AddWord(word, pending);
}

bool CCmdLine::IsSwitch(const std::string& word) {
  // Paths begin with "/" here: a "/" word is a switch only as "/" and one
  // letter (every switch is one), so absolute paths stay values.
  return !word.empty() && (word[0] == '-' || (word[0] == '/' && word.size() == 2));
}

// `pending` is true while the last switch has no value yet. "-t 2 x" gives the names "t" and ""
// with the values "2" and "x"; a switch followed by another switch keeps an empty value.
void CCmdLine::AddWord(const std::string& word, bool& pending) {
  if (IsSwitch(word)) {
    names_.push_back(word.substr(1));
    values_.emplace_back();
    pending = true;
  } else if (pending) {
    values_.back() = word;
    pending = false;
  } else {
    names_.emplace_back();
    values_.push_back(word);
  }
}

namespace {

// The switches that take a value: the ones `CConversion::ApplyCommandLine`
// applies.
constexpr const char* kValueSwitches[] = {"t", "o", "n", "i", "a", "s", "r"};
// The names that ask for the usage.
constexpr const char* kUsageSwitches[] = {"h", "?", "-help"};
// Read by the platform's start, whole, before any switch.
constexpr char kHeadless[] = "--headless";

template <std::size_t N>
bool Among(const std::string& name, const char* const (&names)[N]) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace

ArgumentsAsked ReadArguments(const std::vector<std::string>& arguments) {
  ArgumentsAsked asked;
  const auto valueFollows = [&arguments](std::size_t i) {
    return i + 1 < arguments.size() && !CCmdLine::IsSwitch(arguments[i + 1]);
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == kHeadless) continue;
    if (!CCmdLine::IsSwitch(word)) {
      asked.unknown.push_back(word);
      continue;
    }
    const std::string name = word.substr(1);
    if (Among(name, kUsageSwitches)) {
      asked.usage = true;
      continue;
    }
    // An unknown switch still takes the word after it along, so that only the switch is named as
    // unknown.
    if (!Among(name, kValueSwitches)) asked.unknown.push_back(word);
    // The word after a switch is its value, as the switches are split.
    if (valueFollows(i)) ++i;
  }
  return asked;
}

std::string UnknownArgumentsWords(const std::vector<std::string>& unknown) {
  std::string named;
  // Three words are joined as "a", "b" and "c"; two have just the "and".
  for (std::size_t i = 0; i < unknown.size(); ++i)
    named += (i == 0 ? "" : i + 1 == unknown.size() ? " and " : ", ") + std::string("\"") + unknown[i] + "\"";
  return std::string("movrane does not know the argument") + (unknown.size() == 1 ? " " : "s ") + named +
         ": nothing was converted. \"movrane --help\" shows the switches it takes.\n";
}

// The first switch of that name wins, even with an empty value: "-t 1 -t 2" gives "1". The result
// is the number of entries, not whether the name was found; callers look at `value`, which is
// empty when it was not.
int CCmdLine::Find(const std::string& name, std::string& value) const {
  value.clear();
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) {
      value = values_[i];
      break;
    }
  }
  return static_cast<int>(names_.size());
}

int CConversion::ParseCommandLine(const std::string& commandLine) {
  CCmdLine cmd;
  cmd.Parse(commandLine);
  return ApplyCommandLine(cmd);
}

// A refused setting is shown, unless it was cancelled, and the rest are still applied; the result
// is 1 either way.
int CConversion::ApplyCommandLine(const CCmdLine& cmd) {
  std::string value;
  auto refused = [this] {
    if (!last_.WasCancelled()) wiz::DispMessage(last_.Text(), wiz::kError);
  };
  cmd.Find("t", value);
  if (!value.empty() && !SetAppType(std::atoi(value.c_str()))) refused();
  cmd.Find("o", value);
  if (!value.empty() && !SetOldFolder(value)) refused();
  cmd.Find("n", value);
  if (!value.empty() && !SetInstallFolder(value)) refused();
  cmd.Find("i", value);
  if (!value.empty()) SetImportFolder(value);
  cmd.Find("a", value);
  if (!value.empty()) SetAdultSubunit(value);
  cmd.Find("s", value);
  if (!value.empty()) SetStatusFile(value);
  // The folder for the drive letters of the old configuration's paths.
  cmd.Find("r", value);
  if (!value.empty()) SetDriveRoot(NormalizePath(value));
  // Comes after all the switches, whatever their order on the line, because reading the old
  // configuration needs the drive root. The data is scanned only once the configuration has been
  // read.
  if (!oldFolder_.empty()) {
    if (!ReadOldConfig()) refused();
    else if (!ScanOldData()) refused();
  }
  return 1;
}
