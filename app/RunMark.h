// The mark a run of the program keeps in its program folder while it runs,
// so that the next start can tell a run that ended without its exit steps
// (the display lost, the program killed, the power cut): the data
// integrity check and the backup it makes as it closes, and whatever row
// was being typed and not yet saved.
//
// The mark is an empty file whose name says which folder it was made in,
// "tornel.<key>.run" (its key folded from what the folder keeps across
// mounts and no other folder can take: its volume's own name, its birth
// time and, where the file system keeps it, its inode; never its device
// number, which the same drive plugged in again does not keep), made
// while the program folder's lock is held (one running copy per program
// folder), flushed into the folder before the run goes on, so that
// a power cut finds it whole or not at all, and removed, flushed, by the
// run's orderly end. Its time is the run's start. A mark whose key is not
// the folder's own was carried in by a copy of the program folder made
// while another folder's run went on: it is never taken for a run of this
// folder that ended so, and goes.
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

// The name of the mark of the folder `program` (open): "tornel.<key>.run".
// Empty when the folder cannot be told (not open, or its numbers cannot be
// read).
std::string RunMarkName(const OwnedFolder& program);
// Whether `name` is a run's mark, of any folder.
bool IsRunMarkName(const std::string& name);

// With the program folder's lock held: reads what the last run left
// (`last`), removes the marks other folders' runs left in a copy, and makes
// this run's mark, flushed into the folder. Failed (errno set, told by the
// caller) when the mark could not be made: the run goes on without one.
Outcome BeginRunMark(const OwnedFolder& program, LastRun* last);
// At the run's orderly end: its mark removed and the folder flushed.
// Failed (errno set) when it could not be.
Outcome EndRunMark(const OwnedFolder& program);

// The words the start shows for a last run that ended without its exit
// steps, naming those the preferences have it make as it closes
// (`checkAtExit`: the data integrity check, `backupAtExit`: the backup)
// and the row that may have been typed and not saved.
std::string LastRunEndedText(const LastRun& last, bool checkAtExit, bool backupAtExit);
