// A path's text and the disk's bytes that name it.
//
// The program keeps its text, paths among it, in Windows-1252
// (docs/conventions.md, "Text"); the disk names files and folders in UTF-8,
// as the desktop, the shell and the file manager name them. The two meet in
// one place: every call that names a file or folder to the system takes
// its bytes from DiskNameOf, and every name the system gives back (a
// folder's listing, the environment, a link read, the working folder, the
// name of an open descriptor, a program's own path) becomes text through
// PathTextOf, as does every path a file of the program's own keeps, which
// holds the disk's bytes (DiskBytesOf). So a folder typed, picked, listed
// or read back names the same folder on the disk, and a message shows a
// path as the treasurer would type it.
//
// A name the disk holds that the program's text cannot show (bytes that
// are no UTF-8, or a character Windows-1252 lacks, as another program, or
// a version before this one that named folders by the bytes of their
// Windows-1252 letters, may name a folder) is carried in the text byte for
// byte: each such byte as kUnshownByte and its two hexadecimal digits.
// No text holds that byte otherwise (Windows-1252 leaves it undefined;
// input, the clipboard and every reader of a text file refuse or drop
// U+0081), so the text names nothing else. Such a name is the disk's own:
// DiskNameOf gives the system the very bytes it was read as, so a folder
// listed, kept in a file of the program's own or remembered is reached as
// the disk holds it, and words and fields show it with "?"
// (PathShown). Only a byte past ASCII is ever carried: a mark standing for
// an ASCII byte ("/", NUL, a line break) or for none is refused with
// EILSEQ (UnshownNameWords says so), never named to the system.
#pragma once

#include <limits.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// The byte that carries a byte of a name the program cannot show.
inline constexpr char kUnshownByte = '\x81';

// The room a buffer gives a path's text: the longest path the system
// names (PATH_MAX bytes, its end among them) with each byte carried in
// three characters. A field's text, in which each carried character shows
// as one "?", stands for a path that fits it whole, and so does every path
// a listing or a picker gives: a path kept in such a buffer is never cut.
inline constexpr std::size_t kPathTextRoom = 3 * PATH_MAX;

// The program's text of the name or path `disk`, as the system or a file
// of the program's own gives it: each UTF-8 character Windows-1252 holds
// becomes that character; every other byte is carried as said above.
std::string PathTextOf(std::string_view disk);

// The disk's bytes of the path's text `text`, each character in UTF-8 and
// each carried byte as it was: for a file of the program's own, which
// keeps paths as the disk names them. PathTextOf gives `text` back.
std::string DiskBytesOf(std::string_view text);

// The path the environment variable `name` holds (KESTROVA_HOME, HOME,
// XDG_CONFIG_HOME, PATH ...), as text; empty when it is not set.
std::string PathInEnvironment(const char* name);

// The bytes a call to the system names `text` by: its disk's bytes, each
// carried byte as the disk gave it. False, errno EILSEQ and `disk` empty,
// when `text` holds kUnshownByte that carries no byte past ASCII: no call
// is made with it.
bool DiskNameOf(std::string_view text, std::string* disk);

// Whether `text` holds a name the program cannot show (a carried byte).
bool HoldsUnshownName(std::string_view text);

// Whether `text` holds kUnshownByte that carries no byte past ASCII, which
// no name on the disk is read as: DiskNameOf refuses it.
bool HoldsStrayMark(std::string_view text);

// `text` as words and fields show it: each byte the program cannot show as
// "?" (a character of several bytes as one).
std::string PathShown(std::string_view text);

// A field filled with a path's text, the one rule of every path field (the
// dialogs' own, common/PathField.h, and the file dialog's): Fill gives what
// the field shows (PathShown); Taken gives the path the field's text
// `shown` stands for. Each character the treasurer left as it was filled
// stands for what it showed: a "?" for the bytes of the name the program
// cannot show, as the disk holds them; what was typed is taken as typed.
// The part left is the field's text before and after the one stretch the
// treasurer changed (added "2" at the end, a folder's name replaced, a
// part cut). Where the text does not tell which "?" was left (one of two
// that stand for other bytes cut beside the same letters), nothing is
// guessed: the text is taken as typed, its "?" naming no name (a path
// field's check says what "?" stands for; the file dialog's name takes it
// as a pattern, whose list shows the name).
class ShownPath {
 public:
  std::string Fill(std::string path) {
    filled_ = std::move(path);
    return PathShown(filled_);
  }
  std::string Taken(const std::string& shown) const;

 private:
  std::string filled_;
};

// `text` with each carried byte that is a letter of Windows-1252 as that
// letter: the path a folder named so by another code page has once it is
// renamed to its letters in a file manager ("Stick \x81" "DCmlaut" ->
// "Stick \xDCmlaut"). `text` itself when it holds no such byte.
std::string PathAsLetters(std::string_view text);

// What the name the program cannot show holds, for words about the path
// `text`: "its name on the disk holds bytes that are no UTF-8 (0xDC)" or
// "... the character U+65E5, which Windows-1252 cannot hold"; for a stray
// mark, that it names no file; empty when `text` holds no such name.
std::string UnshownNameWords(std::string_view text);
