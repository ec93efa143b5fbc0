// Loading a listed fiscal year as the program's year where no other stays
// loaded: at the start, and from the main window that runs without a year
// (File > Open, File > Restore). Says why a year cannot be opened.
#pragma once

#include <string>

struct FiscalYearNode;

// Why fiscal year `year` cannot be opened from `folder`: the folder is not
// there (removed, or on a disk that is not mounted), is no folder, or
// cannot be looked at. Empty when it is a folder the open may read.
std::string YearFolderUnreachableText(const char* year, const char* folder);

// Opens `node`'s year as the loaded one, its tables made anew: the current
// year's globals name it and the window's title shows it. With
// `recordAsCurrent` the configuration names it as the current year. False,
// told (by the look at its folder or by the open), when it does not open:
// nothing of it stays loaded and the current year's globals are as before.
bool LoadListedYear(FiscalYearNode* node, bool recordAsCurrent);

// The words of the main window without a year: what brings one back.
std::string NoYearLoadedText(const char* year);
