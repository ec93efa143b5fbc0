/*
 * Gives the preferences their storage and the values they have until settings are loaded; the
 * arrays without an initializer start as empty strings.
 */
#include "common/PrefValues.h"

char CalculatorPath[kPathTextRoom];
char CalendarPath[kPathTextRoom];
char NotepadPath[kPathTextRoom];
int BackupMode = 0;
int IntegrityCheckMode = 0;
char ImportFolder[kPathTextRoom];
char UserPictureFile[kPathTextRoom];
int StretchPicture = 0;
COLORREF BackgroundColour = kDefaultBackgroundColour;
char BackgroundColourName[64];
int BackgroundMode = 0;
int UseGridEntry = 1;
// Starts equal to DefaultGridColours, written out separately: a changed default belongs in both.
// Red is the low byte, so 0x8ead5b has red 0x5b.
COLORREF TransGridColors[kGridColourCount] = {0x8ead5b, 0xccffcc, 0xe6ffe6, 0x7fffff, 0xb1b1ff,
                                          0xcccc33, 0xffffb4, 0xffffe6, 0x7fffff, 0xb1b1ff};
const COLORREF DefaultGridColours[kGridColourCount] = {0x8ead5b, 0xccffcc, 0xe6ffe6, 0x7fffff, 0xb1b1ff,
                                                       0xcccc33, 0xffffb4, 0xffffe6, 0x7fffff, 0xb1b1ff};
