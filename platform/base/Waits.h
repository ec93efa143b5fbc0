// The program's waits, counted: each box or modal dialog shown (whoever
// answers it: the user, or without a user the host), each flush that waits
// for the disk, and each point a test may hold the program at. What the
// program found of the world outside it (that a folder is still the one it
// holds, say) holds only while no wait came since it looked: a decision
// that rests on such a look is kept while WaitsSoFar stays the same.
#pragma once

// Notes a wait, before it begins.
void NoteWait();
// How many waits were noted since the program started.
unsigned long long WaitsSoFar();
