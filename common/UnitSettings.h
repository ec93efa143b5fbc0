// The stored unit settings: unit type, unit number, data password and its
// prompt, in one small text file of the program folder ("unitset4.txt").
// Lines of a key, "=" and a value, ended by CR LF:
//   Unit Type\t= 0
//   Unit Number\t= 123
//   Password\t= <salted hash, empty for none>
//   Password Prompt\t= Password:
// The file is replaced whole through a temporary file and a rename, so a
// change fails as a whole. The password is kept only as a salted hash.
#pragma once

#include <cstdio>
#include <string>

class OwnedFolder;

// The most the file is taken to hold: four short settings, many times over
// (its reader and a backup set's check bound it so).
inline constexpr long long kUnitSettingsLimit = 64 * 1024;

struct UnitSettings {
  int unitType = 0;  // 0 to 5, as the unit vocabulary knows them
  std::string unitNumber;
  std::string passwordHash;  // empty: no password
  std::string prompt = "Password:";
};

// The file's name in `programFolder`.
std::string UnitSettingsPath(const std::string& programFolder);

// The reader takes the file only whole, as its writer lays it out: each of
// the four settings on a line of its own, once, every line ended (CR LF or
// LF), nothing else in it; keys in any case, blanks around "=" and the
// value passed over, and what a text editor may add that holds no
// setting: blank lines, and a byte-order mark before the first line, read
// as common/TextFileMark.h reads one. A file that is empty, cut short (a
// line not ended, a setting missing), holds a line that is none of the
// four or one of them twice, a unit type other than 0 to 5, a value
// holding a control character, or a password that is no hash of the kind
// HashPassword makes, is refused: settings read by halves would pass for a
// unit without its number or books without their password.
//
// 1 when the file was read whole; else 0 with the reason in `error`,
// naming the file (nothing is shown), and `out` holds the defaults.
int ReadUnitSettings(const std::string& path, UnitSettings* out, std::string* error);
// The same for the file `name` of the open folder `folder` (a backup set's
// copy, read through the folder's owner), and for the bytes `text` held
// already or the stream `f` (open to read; the caller closes it), `path`
// naming them in the words.
int ReadUnitSettingsIn(const OwnedFolder& folder, const std::string& name, UnitSettings* out, std::string* error);
int ReadUnitSettingsText(const std::string& text, const std::string& path, UnitSettings* out, std::string* error);
int ReadUnitSettings(std::FILE* f, const std::string& path, UnitSettings* out, std::string* error);
// 1 when the file was replaced; 0 (the old file untouched) when it could
// not be, or when it would not read back whole: a text holding a line
// break or another control character, a password that is no hash of the
// kind HashPassword makes; `why` (when given) then saying which.
int WriteUnitSettings(const std::string& path, const UnitSettings& settings, std::string* why = nullptr);

// A new salted hash of `password`; empty for an empty password, and when
// hashing fails or makes a hash of another kind than the reader takes.
std::string HashPassword(const std::string& password);
// True when `typed` is the password of `hash` (an empty hash takes only an
// empty text).
bool PasswordMatches(const std::string& typed, const std::string& hash);
