// Loading a listed fiscal year as the program's year where no other stays
// loaded: at the start, and from the main window that runs without a year
// (File > Open, File > Restore). Says why a year cannot be opened.
#pragma once

#include <string>

struct FiscalYearNode;

// Why fiscal year `year` cannot be opened from `folder`: the folder is not
// there or holds none of the year's files (removed, or on a disk that is
// not mounted: mount it first), is no folder, or cannot be read. Empty
// when it is a folder the open may read.
std::string YearFolderUnreachableText(const char* year, const char* folder);

// Opens `node`'s year as the loaded one, its tables made anew: the current
// year's globals name it and the window's title shows it. With
// `recordAsCurrent` the configuration names it as the current year. False,
// told (by the look at its folder or by the open), when it does not open:
// nothing of it stays loaded and the current year's globals are as before.
bool LoadListedYear(FiscalYearNode* node, bool recordAsCurrent);

// The question the restore of listed fiscal year `year` in `folder` asks
// before it replaces the year: that it replaces the year's files, or, for
// a folder missing or empty, that it makes the year again there, once a
// disk that may hold it is mounted.
std::string RestoreOverYearQuestion(const char* year, const char* folder);

// The words of the main window without a year: what brings fiscal year
// `year` of `folder` back. The restore is named only after the mount for a
// folder missing or empty, and not at all for one that cannot be read.
std::string NoYearLoadedText(const char* year, const char* folder);
