// The user-settings store "udata4.dat": 536-byte records addressed by a
// section name, a one-letter key and an optional item name, whose value is
// always text. A caller opens a section, reads or writes a few keys and
// closes it at once; sections of the same file open at the same time share
// one unbuffered stream, counted by use. The store shows no messages except
// for a value too long to be stored, and, once a run, a file it will not use
// (a folder handed over may hold a link, a pipe or a device, another user's
// file or a second name of another under its name): it writes only a
// regular file of the user's with one name, within kSettingsFileLimit.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/base/types.h"

class CStringArray;

// Layout of one record in the file (read and written field by field).
inline constexpr std::size_t kSettingsRecordSize = 536;
inline constexpr std::size_t kSettingsSectionOffset = 0;  // 9 bytes, NUL-terminated
inline constexpr std::size_t kSettingsKeyOffset = 9;      // 1 byte
inline constexpr std::size_t kSettingsItemOffset = 10;    // 265 bytes, NUL-terminated
inline constexpr std::size_t kSettingsValueOffset = 275;  // 261 bytes, NUL-terminated
inline constexpr std::size_t kSettingsValueWrite = 255;   // bytes a write fills
inline constexpr int kSettingsValueMax = 254;             // characters of a value
inline constexpr int kSettingsBlockRecords = 20;
// The most the file is taken to hold: far more records than the program's
// sections and keys ever write.
inline constexpr long long kSettingsFileLimit = 4LL << 20;

// One record as the program holds it.
struct SettingsRecord {
  char section[9];
  char key;
  char item[265];
  char value[261];
};
void DecodeSettingsRecord(const unsigned char* bytes, SettingsRecord& rec);
void EncodeSettingsRecord(const SettingsRecord& rec, unsigned char* bytes);

struct SettingsSection;  // an open section (handle)

// Path of the user-settings file; filled at start-up ("udata%s.dat" in the
// program folder).
extern char SettingsFileName[MAX_PATH];

SettingsSection* OpenSettingsSection(const char* fileName, const char* section);
// 1 when the file's stream was flushed (and closed, with its last section)
// without an error.
int CloseSettingsSection(SettingsSection* handle);

// A value longer than `out` holds is cut. Without a match `def` is
// formatted with `format` (callers pass "%s"); a null default gives an
// empty text.
void GetSettingString(SettingsSection* handle, char key, const char* item, const char* def,
                      const char* format, char* out, size_t size);
template <size_t N>
void GetSettingString(SettingsSection* handle, char key, const char* item, const char* def,
                      const char* format, char (&out)[N]) {
  GetSettingString(handle, key, item, def, format, out, N);
}
void GetSettingText(SettingsSection* handle, char key, const char* def, char* out, size_t size);
template <size_t N>
void GetSettingText(SettingsSection* handle, char key, const char* def, char (&out)[N]) {
  GetSettingText(handle, key, def, out, N);
}
BOOL GetSettingFlag(SettingsSection* handle, char key, int def);
int GetSettingInt(SettingsSection* handle, char key, int def);
float GetSettingFloat(SettingsSection* handle, char key, float def);
// String arrays: one record per element, the item name being its index.
// Reading stops at the first index missing.
void GetSettingArray(SettingsSection* handle, char key, CStringArray& array);

// 1 when a record was written and reached the disk. A value longer than 254 characters is refused
// with a message and nothing is written.
int PutSettingString(SettingsSection* handle, char key, const char* item, const char* value);
int PutSettingText(SettingsSection* handle, char key, const char* value);
int PutSettingFlag(SettingsSection* handle, char key, int flag);
int PutSettingInt(SettingsSection* handle, char key, int value);
int PutSettingFloat(SettingsSection* handle, char key, float value);
// Replaces every item of the key by the array's elements; the element count.
int PutSettingArray(SettingsSection* handle, char key, CStringArray* array);
void DeleteSettingKey(SettingsSection* handle, char key);

// A path kept in the settings (a tool's program, a picture): the disk's
// bytes, as every file of the program's own keeps a name, given and taken
// as text (platform/base/DiskName.h). Without a match `def` (text) as it
// is; so too where the path does not fit `out` whole (its text takes up to
// three characters a byte kept: kPathTextRoom holds every one), never a
// path cut.
void GetSettingPath(SettingsSection* handle, char key, const char* def, char* out, size_t size);
template <size_t N>
void GetSettingPath(SettingsSection* handle, char key, const char* def, char (&out)[N]) {
  GetSettingPath(handle, key, def, out, N);
}
int PutSettingPath(SettingsSection* handle, char key, const char* path);

// A path the treasurer chose on this computer, that a dialog offers again
// (a backup, import, export or transfer folder), kept as GetSettingPath
// keeps one, and with the computer it
// was chosen on (common/ThisComputer.h; in the record of item
// "<item>(computer)" of the same key), for the settings file may come from
// another (a program folder copied or handed over, a backup set restored
// with its program files). Read back only on the computer that chose it:
// a path of another computer's, or one kept without its computer, reads as
// `def`, never offered as though typed here.
void GetSettingPathChosenHere(SettingsSection* handle, char key, const char* item, const char* def, char* out,
                              size_t size);
// 1 when both the path and this computer were written.
int PutSettingPathChosenHere(SettingsSection* handle, char key, const char* item, const char* path);

// Every path kept in the file `fileName`, whatever its section (each
// value read as GetSettingPath reads it), becomes what `follow` makes of
// it, in one batch that lands whole or not at all (BeginSettingsBatch): a
// value `follow` leaves as it is is left, and so is one whose new path
// would not fit a value. True when done (nothing to change among it);
// false, `reason` saying why, when the file is as it was.
bool FollowSettingPaths(const char* fileName, const std::function<std::string(const std::string&)>& follow,
                        std::string* reason);

// Number of open sections sharing the file's stream (0 when not open).
int SettingsFileUseCount(const char* fileName);

// Writes that must land together (the preferences): between Begin and End
// every write to the section's file goes to a copy of it beside it, and End
// with `keep` replaces the file by the copy whole (synced, renamed, the
// folder synced); without `keep`, or when a step fails, the file stays as it
// was before Begin. False with `reason` when a step failed. One batch at a
// time; its calls go through common/FileCalls.h.
bool BeginSettingsBatch(SettingsSection* handle, std::string* reason);
bool EndSettingsBatch(SettingsSection* handle, bool keep, std::string* reason);

// Replaces the wait for the disk after each record write (benchmarks that
// measure the work without its commits, as they do the record store's);
// null restores fsync.
using SettingsCommitHook = bool (*)(int fd);
void SetSettingsCommitHook(SettingsCommitHook hook);
