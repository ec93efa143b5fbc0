// Opening a file to read it only when it is a regular file, looked at
// before it is opened. A name someone handed over (a settings file naming a
// picture, a folder unpacked from an archive) may stand for a device, whose
// open alone can act (a tape rewinds, a serial line hangs up, a watchdog
// arms), or for a FIFO, whose open waits for a writer: a look at what an
// open gave comes too late for either. So the name is first opened without
// opening the file itself (O_PATH: no driver is asked, no writer waited
// for), looked at, and only a regular file is then opened to read, through
// that same descriptor, so that what is read is what was looked at.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>

// openat(2) of `name` in the open folder `dir` (AT_FDCWD: `name` is a
// path), close-on-exec, made again when a signal broke it off: the open
// under the looks and reads here, and under every open relative to a
// folder held. In a folder `name` is one name of it: anything else is
// refused (-1, errno EINVAL; platform/base/SingleName.h).
int OpenAt(int dir, const char* name, int flags);
// The same for a name held as a string, refused (EINVAL) when a NUL byte
// in it would cut it short.
int OpenAt(int dir, const std::string& name, int flags);

// What a reader makes of the file it looked at: its words why the file is
// not read (setting `*error` to what stands in the way, 0 for a refusal of
// its own), or empty to read it.
using RegularFileRefusal = std::function<std::string(const struct stat& st, int* error)>;

// Opens `name` in the open folder `dir` (AT_FDCWD: `name` is a path) to
// read it, after the look above. With `follow` a symbolic link is followed
// (a file the user picked, as the user sees it); without it the link itself
// is looked at and refused. `refuse`, when given, is asked about what the
// look saw; then anything but a regular file is refused. The descriptor
// (close-on-exec, blocking), or -1: `why` says why (`refuse`'s words, "it
// is a symbolic link", the words of NotRegularFileWords, or the failed
// call's words) and errno is the failed call's, the one `refuse` set, ELOOP
// for a link not followed, 0 for any other refusal. `st`, when given, gets
// what the look saw.
int OpenRegularToRead(int dir, const std::string& name, bool follow, const RegularFileRefusal& refuse,
                      std::string* why, struct stat* st = nullptr);
// Looks at `name` in the open folder `dir` without opening the file itself
// (O_PATH, as above: no driver asked, no writer waited for); with `follow`
// a symbolic link is followed. `st` gets what stands there. False (errno
// set) when the look failed.
bool LookInFolder(int dir, const std::string& name, bool follow, struct stat* st);

// The path, links resolved, of the file or folder open at `fd`, as the
// system tells it; empty when it cannot (a closed descriptor).
std::string PathOfOpen(int fd);

// The whole of the file open to read at `fd`, read to its end into `*text`:
// false when a read fails or the file holds more than `most` bytes (what is
// not read whole is not taken).
bool ReadOpenedWhole(int fd, long long most, std::string* text);
