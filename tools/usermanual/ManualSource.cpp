#include "tools/usermanual/ManualSource.h"

#include <sstream>

#include "platform/base/Codepage.h"

namespace manual {

namespace {

std::string Trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The words after a directive, split at blanks ("IDD_A IDD_B").
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

bool ReadManualText(const std::string& text, const std::string& origin, Source* source, std::string* problem) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // The block being gathered, and where it goes once it ends.
  Block open;
  bool gathering = false;
  auto where = [&]() -> std::vector<Block>* {
    if (source->chapters.empty()) return nullptr;
    Chapter& chapter = source->chapters.back();
    return chapter.sections.empty() ? &chapter.intro : &chapter.sections.back().blocks;
  };
  auto fail = [&](const std::string& why) {
    *problem = origin + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  auto close = [&]() {
    if (gathering) where()->push_back(open);
    gathering = false;
    open = Block();
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string trimmed = Trimmed(line);
    if (trimmed.rfind('#', 0) == 0) continue;
    if (trimmed.empty()) {
      close();
      continue;
    }
    // The program keeps its text in Windows-1252; the file is UTF-8.
    const std::string words = Utf8ToCp1252(trimmed);
    if (line[0] == '@') {
      close();
      const std::size_t blank = words.find(' ');
      const std::string directive = words.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
      const std::string rest = blank == std::string::npos ? std::string() : Trimmed(words.substr(blank + 1));
      if (rest.empty()) return fail("\"@" + directive + "\" names nothing");
      if (directive == "chapter") {
        source->chapters.push_back(Chapter{rest, {}, {}});
      } else if (source->chapters.empty()) {
        return fail("\"@" + directive + "\" before the first chapter");
      } else if (directive == "section") {
        source->chapters.back().sections.push_back(Section{rest, {}, {}, {}, {}, origin + ":" + std::to_string(number)});
      } else if (directive == "sub") {
        where()->push_back(Block{Block::Kind::kSubHeading, {}, rest});
      } else if (directive == "dialog" || directive == "menu" || directive == "context") {
        if (source->chapters.back().sections.empty()) return fail("\"@" + directive + "\" outside a section");
        Section& section = source->chapters.back().sections.back();
        if (directive == "menu") section.menus.push_back(rest);
        else
          for (const std::string& w : Words(rest)) (directive == "dialog" ? section.dialogs : section.contexts).push_back(w);
      } else {
        return fail("unknown directive \"@" + directive + "\"");
      }
      continue;
    }
    if (source->chapters.empty()) return fail("text before the first chapter");
    if (line.rfind("- ", 0) == 0) {
      close();
      open.kind = Block::Kind::kBullet;
      gathering = true;
      std::string item = Trimmed(words.substr(2));
      if (item.rfind('[', 0) == 0) {
        const std::size_t end = item.find(']');
        if (end == std::string::npos) return fail("a bullet's \"[\" is not closed");
        open.term = item.substr(1, end - 1);
        item = Trimmed(item.substr(end + 1));
      }
      open.text = item;
      continue;
    }
    if (gathering && open.kind == Block::Kind::kBullet && line[0] != ' ') {
      // A bullet goes on only on indented lines; a line at the margin
      // starts a paragraph.
      close();
    }
    if (!gathering) {
      open.kind = Block::Kind::kParagraph;
      gathering = true;
      open.text = words;
      continue;
    }
    open.text += open.text.empty() ? words : " " + words;
  }
  close();
  return true;
}

}  // namespace manual
