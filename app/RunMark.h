// The mark a run of the program keeps in its program folder while it runs,
// so that the next start can tell a run that ended without its exit steps
// (the display lost, the program killed, the power cut): the data
// integrity check and the backup it makes as it closes, and whatever row
// was being typed and not yet saved.
//
// The mark is an empty file of one fixed name, "tornel.run", made while
// the program folder's lock is held (one running copy per program folder:
// no other copy's run is ever read as this one's), flushed into the folder
// before the run goes on, so that a power cut finds it whole or not at
// all, and removed, flushed, by the run's orderly end. Its time is the
// run's start. It needs nothing the disk may not tell: the same drive
// plugged in again, on any file system, finds its mark. A copy of the
// program folder taken while a run went on carries that run's mark, and
// its first start says so too: its books were copied mid-run.
//
// Only a regular file of the user's own with one name, never reached
// through a link, is a mark: anything else under the name (a folder, a
// pipe, a link, a file with a second name, another user's file) is named,
// with where it lies and how to clear it, and the run goes on without a
// mark. An earlier version named its mark "tornel.<key>.run" after the
// folder's identity; such a mark is read as the last run's and removed.
#pragma once

#include <ctime>
#include <string>

#include "common/Outcome.h"
#include "common/OwnedFolder.h"

// What the start found of the last run of the program folder.
struct LastRun {
  bool endedWithoutExitSteps = false;  // its mark was still there
  std::time_t started = 0;             // when it began (0: not known)
};

// "tornel.run".
extern const char* const kRunMarkName;
// Whether `name` is a run's mark: this version's, or an earlier version's
// "tornel.<key>.run".
bool IsRunMarkName(const std::string& name);

// With the program folder's lock held: reads what the last run left
// (`last`: its mark, or an earlier version's, which goes), and makes this
// run's mark, flushed into the folder. Failed when the mark could not be
// made, told by the caller, and the run goes on without one: with the
// failed call's errno, or with errno 0 when something that is no mark
// stands under its name (the words name it, where it lies, and that moving
// it out of the program folder lets the next start make its mark).
Outcome BeginRunMark(const OwnedFolder& program, LastRun* last);
// At the run's orderly end: its mark removed and the folder flushed.
// Failed (errno set) when it could not be.
Outcome EndRunMark(const OwnedFolder& program);

// The words the start shows for a last run that ended without its exit
// steps, naming those the preferences have it make as it closes
// (`checkAtExit`: the data integrity check, `backupAtExit`: the backup)
// and the row that may have been typed and not saved.
std::string LastRunEndedText(const LastRun& last, bool checkAtExit, bool backupAtExit);
