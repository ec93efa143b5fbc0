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
// are no UTF-8, or a character Windows-1252 lacks, as another program may
// name a folder) is carried in the text byte for byte: each such byte as
// kUnshownByte and its two hexadecimal digits. No typed text holds that
// byte (Windows-1252 leaves it undefined, and input drops what the code
// page cannot hold), so the text names nothing else. Such a name is never
// handed to the system (DiskNameOf refuses it with EILSEQ, and its words
// are UnshownNameWords), so it is never opened as a name of other bytes;
// written back into a file of the program's own it is the very bytes it
// was read as, so nothing the program could not open is rewritten.
#pragma once

#include <string>
#include <string_view>

// The byte that carries a byte of a name the program cannot show.
inline constexpr char kUnshownByte = '\x81';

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

// The bytes a call to the system names `text` by: its disk's bytes. False,
// errno EILSEQ and `disk` empty, when `text` holds a name the program
// cannot show: no call is made with it.
bool DiskNameOf(std::string_view text, std::string* disk);

// Whether `text` holds a name the program cannot show.
bool HoldsUnshownName(std::string_view text);

// `text` as words show it: each byte the program cannot show as "?".
std::string PathShown(std::string_view text);

// What the name the program cannot show holds, for words about the path
// `text`: "its name on the disk holds bytes that are no UTF-8 (0xDC)" or
// "... the character U+65E5, which Windows-1252 cannot hold"; empty when
// `text` holds no such name.
std::string UnshownNameWords(std::string_view text);
