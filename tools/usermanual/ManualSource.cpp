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

// The block a run of text lines gathers into, and where it goes once a
// blank line, a directive or another bullet ends it: the chapter's
// introduction before its first section, else its last section.
class Gathering {
 public:
  explicit Gathering(Source* source) : source_(source) {}

  // Ends the block being gathered, putting it in its place.
  void Close() {
    if (open_) Blocks()->push_back(block_);
    open_ = false;
    block_ = Block();
  }
  // A bullet ("- ", perhaps "- [Term] text") starts a block of its own;
  // false with `why` when its "[" is not closed.
  bool Bullet(const std::string& words, std::string* why) {
    Close();
    std::string item = Trimmed(words.substr(2));
    if (item.rfind('[', 0) == 0) {
      const std::size_t end = item.find(']');
      if (end == std::string::npos) {
        *why = "a bullet's \"[\" is not closed";
        return false;
      }
      block_.term = item.substr(1, end - 1);
      item = Trimmed(item.substr(end + 1));
    }
    block_.kind = Block::Kind::kBullet;
    block_.text = item;
    open_ = true;
    return true;
  }
  // A line of text: it goes on the block being gathered (a bullet only on
  // an indented line: one at the margin starts a paragraph), else starts a
  // paragraph.
  void Text(const std::string& words, bool indented) {
    if (open_ && block_.kind == Block::Kind::kBullet && !indented) Close();
    if (!open_) {
      block_.kind = Block::Kind::kParagraph;
      block_.text = words;
      open_ = true;
      return;
    }
    block_.text += block_.text.empty() ? words : " " + words;
  }
  std::vector<Block>* Blocks() {
    Chapter& chapter = source_->chapters.back();
    return chapter.sections.empty() ? &chapter.intro : &chapter.sections.back().blocks;
  }

 private:
  Source* source_;
  Block block_;
  bool open_ = false;
};

// The directive line `words` ("@section Account Management") taken into
// `source`; `at` ("file:line") is where a section's heading stands. False
// with `why` when it is not understood or stands where it may not.
bool Directive(const std::string& words, const std::string& at, Source* source, Gathering* gathering,
               std::string* why) {
  const std::size_t blank = words.find(' ');
  const std::string directive = words.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
  const std::string rest = blank == std::string::npos ? std::string() : Trimmed(words.substr(blank + 1));
  if (rest.empty()) *why = "\"@" + directive + "\" names nothing";
  else if (directive == "chapter") source->chapters.push_back(Chapter{rest, {}, {}});
  else if (source->chapters.empty()) *why = "\"@" + directive + "\" before the first chapter";
  else if (directive == "section") source->chapters.back().sections.push_back(Section{rest, {}, {}, {}, {}, at});
  else if (directive == "sub") gathering->Blocks()->push_back(Block{Block::Kind::kSubHeading, {}, rest});
  else if (directive != "dialog" && directive != "menu" && directive != "context")
    *why = "unknown directive \"@" + directive + "\"";
  else if (source->chapters.back().sections.empty()) *why = "\"@" + directive + "\" outside a section";
  else {
    // The screens whose help the section is.
    Section& section = source->chapters.back().sections.back();
    if (directive == "menu") section.menus.push_back(rest);
    else
      for (const std::string& w : Words(rest))
        (directive == "dialog" ? section.dialogs : section.contexts).push_back(w);
  }
  return why->empty();
}

// Why the brackets of a line's captions do not pair ("a caption's \"[\"
// is not closed on its line"); empty when they do.
std::string BracketsFault(const std::string& line) {
  bool open = false;
  for (const char c : line) {
    if (c == '[' && open) return "a caption's \"[\" opens inside another";
    if (c == ']' && !open) return "a \"]\" closes no caption";
    if (c == '[' || c == ']') open = c == '[';
  }
  return open ? "a caption's \"[\" is not closed on its line" : std::string();
}

}  // namespace

std::vector<Piece> PiecesOf(const std::string& text) {
  std::vector<Piece> pieces;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('[', at);
    const std::size_t close = open == std::string::npos ? std::string::npos : text.find(']', open);
    if (close == std::string::npos) {
      pieces.push_back(Piece{text.substr(at), false});
      break;
    }
    if (open > at) pieces.push_back(Piece{text.substr(at, open - at), false});
    pieces.push_back(Piece{text.substr(open + 1, close - open - 1), true});
    at = close + 1;
  }
  return pieces;
}

std::vector<std::string> CaptionsOf(const Block& block) {
  std::vector<std::string> captions;
  if (!block.term.empty()) captions.push_back(block.term);
  for (const Piece& piece : PiecesOf(block.text))
    if (piece.caption) captions.push_back(piece.text);
  return captions;
}

bool ReadManualText(const std::string& text, const std::string& origin, Source* source, std::string* problem) {
  std::istringstream in(text);
  std::string line, why;
  int number = 0;
  Gathering gathering(source);
  const auto fail = [&](const std::string& words) {
    *problem = origin + ":" + std::to_string(number) + ": " + words;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string trimmed = Trimmed(line);
    if (trimmed.rfind('#', 0) == 0) continue;
    if (trimmed.empty()) {
      gathering.Close();
      continue;
    }
    // The program keeps its text in Windows-1252; the file is UTF-8.
    const std::string words = Utf8ToCp1252(trimmed);
    if (line[0] == '@') {
      gathering.Close();
      if (!Directive(words, origin + ":" + std::to_string(number), source, &gathering, &why)) return fail(why);
      continue;
    }
    if (source->chapters.empty()) return fail("text before the first chapter");
    if (const std::string fault = BracketsFault(words); !fault.empty()) return fail(fault);
    if (line.rfind("- ", 0) == 0) {
      if (!gathering.Bullet(words, &why)) return fail(why);
      continue;
    }
    gathering.Text(words, line[0] == ' ');
  }
  gathering.Close();
  return true;
}

}  // namespace manual
