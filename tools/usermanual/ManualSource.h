// The user manual's text as it is kept in the repository (res/manual/*.txt):
// chapters of sections, each section naming the screens whose help it is.
//
// A line beginning with "@" is a directive; every other line is text:
//
//   # a comment line
//   @chapter Keeping the Books
//   @section Account Management
//   @dialog IDD_ACCTMGMT            the dialog templates it is the help of
//   @menu Edit > Accounts...        the menu commands it is the help of
//   @context 0x600C9                a help context a dialog asks for in place
//                                   of its template's (one template serving
//                                   several reports, each with its own)
//   Lines of a paragraph are joined; a blank line ends it.
//   - A bullet; its lines go on indented.
//   - [OK] a bullet whose first words, in brackets, are a button or a
//     field as the program shows it: printed in bold.
//   Words in brackets anywhere in a paragraph or a bullet ("press [OK]")
//   are a caption as the program shows it, a menu command's, a button's,
//   a field's, a column's or a box's: printed in bold, without the
//   brackets. A caption stands on one line of the file.
//   @sub A small heading inside a section
//
// Text before a chapter's first section is the chapter's introduction. The
// files are read in the order given, as one text, UTF-8.
#pragma once

#include <string>
#include <vector>

namespace manual {

struct Block {
  enum class Kind { kParagraph, kBullet, kSubHeading };
  Kind kind = Kind::kParagraph;
  std::string term;  // a bullet's bold first words, without the brackets
  std::string text;  // Windows-1252, its captions in their brackets
};

// A text's pieces in order: its captions (`caption`, without their
// brackets) and the words between them.
struct Piece {
  std::string text;
  bool caption = false;
};
std::vector<Piece> PiecesOf(const std::string& text);
// The captions a block quotes: a bullet's term, then those of its text.
std::vector<std::string> CaptionsOf(const Block& block);

struct Section {
  std::string title;
  std::vector<std::string> dialogs;  // template symbols or numbers, as written
  std::vector<std::string> menus;    // "File > Backup...", as the menu shows it
  std::vector<std::string> contexts; // help context numbers, as written
  std::vector<Block> blocks;
  std::string origin;  // "file:line" of its heading, for the maker's words
};

struct Chapter {
  std::string title;
  std::vector<Block> intro;
  std::vector<Section> sections;
};

struct Source {
  std::vector<Chapter> chapters;
};

// Reads `text` (one file's lines, named `origin` in the words) into
// `source`, after what it holds. False with `problem` ("origin:line: ...")
// when a line is not understood.
bool ReadManualText(const std::string& text, const std::string& origin, Source* source, std::string* problem);

}  // namespace manual
