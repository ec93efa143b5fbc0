// Taking an exclusive lock of an open file or folder that keeps every
// other program off it while this one holds it.
#pragma once

// Takes an exclusive flock(2) of the open file `fd` without waiting for a
// holder: 0, or the errno (EWOULDBLOCK: another open of it holds the lock).
// A lock is let go when the last descriptor of its open file closes, but
// whoever is looking at that descriptor then (a process monitor or lsof
// reading /proc) keeps the open file for a moment after the close: a
// conflict is asked again for a short while before it is taken for a
// holder's, so that a lock just let go is not mistaken for one held.
int TakeExclusiveLock(int fd);
