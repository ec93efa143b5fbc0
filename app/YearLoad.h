// Loading a listed fiscal year as the program's year where no other stays
// loaded: at the start, and from the main window that runs without a year
// (File > Open, File > Restore). Says why a year cannot be opened.
#pragma once

#include <string>

#include "store/OpenYear.h"

struct FiscalYearNode;

// Why fiscal year `year` cannot be opened from `folder`: the folder is not
// there or holds none of the year's files (removed, or on a disk that is
// not mounted: mount it first; with `movedWay`, moved elsewhere or renamed
// to the letters of a name of another code page: how File > Restore lists
// it where it lies), is no folder, or cannot be read. Empty when it is a
// folder the open may read.
std::string YearFolderUnreachableText(const char* year, const char* folder, bool movedWay = true);

// For a year listed at `folder`, a name the disk held in another code
// page's bytes (platform/base/DiskName.h) that is not there: where its
// books lie once that name was renamed to its letters, and how File >
// Restore lists them there. Empty when no such folder holds them.
std::string RenamedYearFolderWay(const char* year, const char* folder);

// Opens `node`'s year as the loaded one, its tables made anew: the current
// year's globals name it and the window's title shows it. With
// `recordAsCurrent` the configuration names it as the current year. False,
// told (by the look at its folder or by the open), when it does not open:
// nothing of it stays loaded and the current year's globals are as before.
// `refused`, when given, gets why (YearRefusal::kNone when it opened).
// `unreachable`, when given, gets the words for a folder the look refused
// (not there, empty, a link, unreadable) instead of their box: the start
// says them with what follows.
bool LoadListedYear(FiscalYearNode* node, bool recordAsCurrent, YearRefusal* refused = nullptr,
                    std::string* unreachable = nullptr);

// The question the restore of listed fiscal year `year` in `folder` from
// the set in `set` asks before it replaces the year: what it replaces and
// loses (app/RestoreQuestion.h), or, for a folder missing or empty, that it
// makes the year again there, once a disk that may hold it is mounted.
// `replaces` gets the words on what it replaces and loses (empty for the
// latter), which the restore judges again before it writes anything.
std::string RestoreOverYearQuestion(const char* year, const char* folder, const char* set, std::string* replaces);

// The words of the main window without a year: what brings fiscal year
// `year` of `folder` back, its open having been refused as `refused` said.
// The restore is named only after the mount for a folder missing or empty,
// and not at all for one that cannot be read, nor for whole books that
// another copy of the program has open or another user owns. `why`, when
// given, is what the look at its folder found, said first in the same box
// (`whyShown`: said in a box of its own before): its folder's words and
// their way back are said once.
std::string NoYearLoadedText(const char* year, const char* folder, YearRefusal refused,
                             const std::string& why = std::string(), bool whyShown = false);

// Whether the loaded year's folder is still the folder the program holds
// under its path (store/YearFolder.h). When it is not (moved, replaced,
// removed, a disk pulled or unmounted, a link in its place), the treasurer
// is told once: the year's files close and the program runs on without a
// year, the commands that need one disabled. True without a year loaded.
// The words follow what asks (`asks`): a use of the books says it in the
// start's words ("cannot be opened", opened again with File > Open); File >
// Open, File > Restore and File > Delete say the year was closed because
// its folder changed, and name the way back through the list or the
// restore that follows; Exit says the program ends without the year's
// check and backup, and what brings the year back at the next start.
enum class LoadedYearAsks { kUse, kFileOpen, kFileRestore, kFileDelete, kExit };
bool LoadedYearStillThere(LoadedYearAsks asks = LoadedYearAsks::kUse);

// Whether the year of `year` in `folder`, which did not open again, may
// leave the window without a year rather than have the program quit: its
// disk went during the operation now running (common/DiskGoneWatch.h), or
// its folder does not answer with its books now (a stick pulled). File >
// Open opens it again once it is back.
bool YearAwaitsItsDisk(const char* year, const char* folder);

// Closes every file of the loaded year the program keeps open: its tables,
// its schedules and its reserves.
void CloseLoadedYearFiles();

// The loaded year opened again from the folder it is listed with, as that
// folder is now (common/LoadedYear.h, ReopenLoadedYear): a folder that does
// not answer with the year's books is told and the year held stays as it
// is; else the year held is let go and the listed one opened, told when it
// does not open (the program then runs without a year).
bool OpenLoadedYearAgain();
