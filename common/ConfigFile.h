// The configuration file "config4.sl" and the list of known fiscal years.
//
// The file names the current fiscal year, the program folder, the data
// folder of every known fiscal year, the data version and the trace level.
// It is read once at start (a failure ends the start) and rewritten whole,
// through a temporary file and a rename, whenever the set of years or the
// current year changes.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/types.h"

// The most a configuration is taken to hold: a line per year listed, each
// at most a path's length, many times over (its reader and a backup set's
// check bound it so).
inline constexpr long long kConfigFileLimit = 1 << 20;

struct FiscalYearNode {
  char year[5];      // four digits
  char folder[263];  // the year's data folder
  FiscalYearNode* next;
};

extern char CurrentFiscalYear[5];    // the fiscal year loaded at start
extern char FiscalYearYY[3];         // its last two digits
extern char ProgramFolder[MAX_PATH];
extern char FaqFolder[MAX_PATH];     // the FAQ folder of the resources; set with ProgramFolder
extern int TraceLevel;               // above 0: the trace file is written
extern FiscalYearNode* YearList;
extern FiscalYearNode* CurrentYearNode;  // null when the current year has no folder
extern int YearCount;

// A year folder `listed` by a configuration that names `configured` as its
// program folder, taken where the program runs now (`programFolder`, made
// absolute): a relative folder lies under it, and one under the program
// folder the configuration names lies under this one in the same place (a
// program folder copied or moved elsewhere works on its own years, never
// the original's); a folder elsewhere stays as listed. The one rule of the
// main program's start and of the conversion wizard's configuration.
std::string ListedFolderWhereTheProgramRuns(const std::string& listed, const std::string& configured,
                                            const std::string& programFolder);

// Full path of the configuration file, whole from the root; filled by
// InitConfigFileName (or the start-up) before ReadWriteConfig runs.
extern char ConfigFileName[MAX_PATH];
// "config%s.sl" with the data version's major number, in the program's
// per-user folder (DefaultProgramFolder).
void InitConfigFileName();

// Mode 0 reads the file into the globals, mode 1 writes the globals to the
// file. 1 on success, 0 on failure (after its message). The program folder
// read is the folder the file lies in, whatever its "Program Folder" line
// says, and a year folder listed under the folder that line names is taken
// under the program folder (a program folder copied or moved elsewhere
// with its configuration as it was works in its own folder); a year folder
// listed elsewhere is taken as listed. A relative folder of either line is
// taken under the program folder, never under the folder the program was
// started in.
int ReadWriteConfig(int mode);
// Whether the configuration read last named other folders than those the
// read took (ReadWriteConfig): the start then writes it back with the
// folders it uses.
bool ConfigFoldersTakenAnew();

// Finds a year in the list; with `create` appends a new node when absent.
// Null when absent (and not created) or when memory runs out.
FiscalYearNode* FindYearNode(const char* year, int create, FiscalYearNode** head);
// Sorts the list by year, checks it (not empty, no empty year or folder),
// sets CurrentYearNode and YearCount. 1 when the check held.
int SortYearList();
// Frees every node of YearList and clears CurrentYearNode and YearCount.
void FreeYearList();
// Removes one year's node from YearList (year deletion); 1 when found.
int RemoveYearNode(const char* year);
// The year the loaded one follows: the known year with the highest year
// below CurrentFiscalYear (the one it was rolled over from); null when the
// list knows none.
const FiscalYearNode* PreviousYearNode();
// The year that follows the loaded one: the known year with the lowest
// year above CurrentFiscalYear (the one it was rolled over into, when it was
// opened again after its rollover); null when the list knows none.
const FiscalYearNode* NextYearNode();

// Two-digit year to four digits: 51-99 are 19yy, 00-50 are 20yy.
int ExpandYear(int yy);
// With `whole` 0 the year folder "fy<year>" inside `root` (an existing folder
// of that name in another case is that folder), else `root` itself.
// A folder that does not fit `out` gives an empty text.
void GetYearFolder(int whole, const char* root, const char* year, char* out, size_t size);
template <size_t N>
void GetYearFolder(int whole, const char* root, const char* year, char (&out)[N]) {
  GetYearFolder(whole, root, year, out, N);
}
// -1 when today lies before the loaded fiscal year, +1 after it, 0 inside.
int CompareWithFiscalYear();
