// Backup and restore of a fiscal year: the year's record files and copies of
// the program-wide files (configuration, stored unit settings, user
// settings, worksheets, label definitions, notes) under ".bu" names in a
// backup folder, and back.
//
// A copy run never leaves its destination half written: every file goes to a
// temporary name beside its destination first, its size is checked against
// the source, and only when every file of the run arrived are they renamed
// into place (the files they replace are kept aside until all renames
// succeeded, and put back when one fails).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/BackupManifest.h"
#include "common/Outcome.h"
#include "common/OwnedFolder.h"

class OwnedFolder;
class YearFolder;

// Flag bits of RestoreData.
inline constexpr int BACKUP_RECORD_FILES = 1;
inline constexpr int BACKUP_PROGRAM_FILES = 2;

// Copies the record files of the year (its folder `year`, opened once)
// and the program files of the open program folder `program` into the open
// folder `set` (the new set's working folder), each through the owners of
// the folders it lies in. Done when everything was copied, its names (in
// `set`) of the files that arrived as copies of their sources in `whole`:
// an empty stand-in for a program file that could not be copied is not
// among them. Failed after a failure it has shown (nothing of `set`
// changed), among them a year's folder that is not there or holds none of
// the year's record files (no set is ever made without the year's books);
// cancelled when a cancel was requested.
Outcome BackupFiles(const YearFolder& year, const OwnedFolder& program, const OwnedFolder& set,
                    std::vector<std::string>* whole);

// Why the loaded year cannot be backed up now for want of its books: its
// folder is not there (a disk taken away), holds none of its record files
// (the empty mount point left of one) or cannot be read; the words, with
// what to do (mount it first), or empty when its books are there.
std::string LoadedYearBooksMissingText();

// Backs the loaded year up into `folder` (made when missing); its record
// files are closed meanwhile and opened again after. A folder holding
// another year's set (or record files) is refused. The new set is made
// whole in a working folder of `folder` and only then replaces the set
// there, so that a stop at any point leaves the old set or the new one
// whole (the journal finishes or undoes it at the next start). A year
// whose folder holds none of its books is refused, told, before anything
// is made (LoadedYearBooksMissingText). True once the new set is in place
// in `folder` on the disk and that name still leads to it, which it does
// not tell (File > Backup says it; BackupNotUnderItsNameText is told here);
// false when it is not, what kept it from that told (but a cancel).
bool BackupData(const char* folder);

// Restores year `yy` from the backup set in `restoreFolder` (checked whole
// against its manifest first). The year is built in a working folder
// inside `dataFolder` (made for a new year), checked to open, and only then
// committed: its files move into `dataFolder`, replacing the year's own,
// and a new year is added to the year list and the configuration. The year
// keeps its folder. A stop at any point leaves the old year or the restored
// one whole (the journal finishes or undoes it at the next start). Says
// when it is done, or what kept it from finishing.
// `asked`, when given, is the question the treasurer answered Yes before
// the books of a listed year are replaced (RestoreOverYearQuestion): once
// the year's folder is held and the set checked, what it would say then
// must be what it said, else it is asked again, naming that it changed,
// and No restores nothing.
void RestoreData(const char* dataFolder, const char* restoreFolder, const char* yy, int newYear, int flags,
                 const std::string* asked = nullptr);

// The words that tell fiscal year `year` restored: the folder it was
// restored into, and, for a year the list did not name before
// (`listedBefore` false), that it is listed there now and that books of it
// in any other folder were not touched.
std::string RestoredText(const char* year, const std::string& folder, bool listedBefore);
// The words when the folder restored into was moved or replaced while the
// restore ran: the books are restored in the folder it held, wherever that
// lies now, and the list was left as it was.
std::string RestoredMovedText(const char* year, const std::string& folder);
// The words when, the restore finished, the look whether the folder
// restored into is still under its name failed (`look`): the restore is
// whole in the folder it held, and the list names that name.
std::string RestoredNotLookedAtText(const char* year, const std::string& folder, const FolderLead& look);

// Opens the loaded year again; when it does not open, no table stays half
// loaded: the files are closed. A year whose disk went during the
// operation, or whose folder does not answer with its books now (its stick
// pulled), leaves the window without a year (File > Open opens it again),
// telling `withoutYearText` (when given) unless the box of a disk that
// went tells it all; any other year that will not open has the program
// quit with code 1 after `failureText` (when given) and "No database
// loaded... shutting application down".
bool ReopenLoadedYearOrQuit(const char* failureText, const char* withoutYearText = nullptr);

// Settings of the two dialogs (section "BACKUP"): 0 loads, 1 stores and runs.
// `folder` holds `size` bytes (the dialogs give kPathTextRoom: a path
// whole), `year` five; a remembered folder that does not fit it whole is
// none. The backup's is true once the set is in place in `folder`, made
// whole as it is stored (BackupData).
bool XferBackup(int save, char* folder, std::size_t size);
void XferRestore(int save, char* year, char* folder, std::size_t size, int* systemFiles,
                 const std::string* asked = nullptr);
template <std::size_t N>
bool XferBackup(int save, char (&folder)[N]) {
  return XferBackup(save, folder, N);
}
template <std::size_t N>
void XferRestore(int save, char* year, char (&folder)[N], int* systemFiles, const std::string* asked = nullptr) {
  XferRestore(save, year, folder, N, systemFiles, asked);
}
// The backup folder as the settings name it (the one the two dialogs last
// used), kept as they read and store it; read at the start by
// ReadRememberedBackupFolder. Empty when none is named.
const std::string& RememberedBackupFolder();
void ReadRememberedBackupFolder();

// Asked before every write of a copy (with the temporary file's path) and
// before every rename into place (with the destination's path); false fails
// that step. Empty: every step goes ahead.
using CopyStepGate = std::function<bool(const char* path)>;
void SetCopyStepGate(CopyStepGate gate);

// Copies `source` of the open folder `from` to `target` in the open folder
// `to` (synced, its size checked, through the copy gate); `shownAs` names
// the destination in the failure's text. Neither is opened through a link,
// and the target is made afresh. A restore's copy gives the `expected` size
// and checksum of the set's manifest: what is copied must be what the set's
// check read (no byte past that size is read), else the copy is removed and
// failed. `sourceFailed` (when given) says whether what failed was the
// source's open or read, or its bytes that differ from the set's check
// (else the copy's write, or its size).
Outcome CopySyncedFile(const OwnedFolder& from, const std::string& source, const OwnedFolder& to,
                       const std::string& target, const std::string& shownAs, const BackupSetFile* expected = nullptr,
                       bool* sourceFailed = nullptr);

// The program files a backup set holds: the progress caption, the program
// file, the stem of its copy ("<stem><V>.bu"), whether the set needs it, and
// the most bytes its copy may hold (what its reader takes of the file).
struct ProgramFileCopy {
  const char* caption;
  std::string file;
  std::string stem;
  bool required;
  long long mostBytes;
};
std::vector<ProgramFileCopy> ProgramFileCopies(const char* programFolder);

// The words of a restore (`refused`: "The restore of fiscal year 2025")
// whose copy of a file failed, told before in a box naming the file and the
// error: what happened, by the side that failed (`setUnread`: the set in
// `setFolder` could not be read as its check read it, a stick pulled or a
// disk failing; else the copy could not be written into `into`), that
// nothing was replaced, and what to do then.
std::string RestoreCopyFailedText(const std::string& refused, const std::string& setFolder, const std::string& into,
                                  bool setUnread);

// The words that tell fiscal year `year` backed up, the set in `folder`.
std::string BackedUpText(const char* year, const std::string& folder);
// The words of a backup made in a folder whose name, once the set was in
// place, led elsewhere (`lead`: moved) or could not be looked at: said in
// place of BackedUpText, which is said only of the folder holding the set.
std::string BackupNotUnderItsNameText(const char* year, const std::string& folder, const FolderLead& lead);
