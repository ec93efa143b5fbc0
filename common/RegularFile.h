// Reading a file that another program, a damaged disk or a hand may have
// replaced: only a regular file of a known greatest size is read, a
// symbolic link, a device, a FIFO or a folder never (a read of /dev/zero
// never ends, one of a FIFO waits for ever), and no byte past that size.
// Every file is looked at before it is opened (platform/base/RegularOpen.h):
// a device or a FIFO is never even opened, since an open alone may act.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/base/OwnFile.h"

// Opens `path` to read it, only when it is a regular file of at most
// `limit` bytes: never through a symbolic link, looked at before it is
// opened; the descriptor given back reads blocking. -1 when it is refused or
// cannot be opened: `why` says why ("it is a symbolic link", the words
// above, "it is larger than N bytes", or the system's words for the failed
// call), and errno is the failed call's, 0 for a refusal. `st`, when
// given, gets the file's fstat.
int OpenRegularFile(const std::string& path, long long limit, std::string* why, struct stat* st = nullptr);
// The same as a stream for reading ("rb"); null, with `why` and errno as
// above, when refused.
std::FILE* OpenRegularStream(const std::string& path, long long limit, std::string* why);

// Gives the file's bytes to `take` in pieces, `limit` bytes at most. False,
// with `reason` saying why, when the path cannot be opened, is not a
// regular file (a symbolic link is not followed), holds more than `limit`
// bytes, or a read fails; errno is then that of the call that failed, 0
// when the file was refused.
bool ReadRegularFile(const std::string& path, long long limit,
                     const std::function<void(const unsigned char* bytes, std::size_t size)>& take,
                     std::string* reason);
// The same into `text`, which gets the file's bytes whole.
bool ReadRegularFile(const std::string& path, long long limit, std::string* text, std::string* reason);
// The same for the file `name` in the open folder `dir` (a folder's owner's
// descriptor), never reached again by a path.
bool ReadRegularFileAt(int dir, const std::string& name, long long limit, std::string* text, std::string* reason);
bool ReadRegularFileAt(int dir, const std::string& name, long long limit,
                       const std::function<void(const unsigned char* bytes, std::size_t size)>& take,
                       std::string* reason);

// The look, open and read under them all: the path looked at, never
// through a symbolic link, `refuse` asked about what the look saw (its
// words why it is not read, `*error` set to what stands in the way; empty
// to read it), only a regular file opened, then at most `limit` bytes
// given to `take`. `why` comes back empty when the file was read whole;
// else it gets the failed call's words or `refuse`'s, and the result is
// the errno of the call that failed (ELOOP: a symbolic link), the one
// `refuse` set (0 when none), or EFBIG when the file grew past `limit`
// while read.
int ReadFileLooked(const std::string& path, long long limit,
                   const std::function<std::string(const struct stat& st, int* error)>& refuse,
                   const std::function<void(const unsigned char* bytes, std::size_t size)>& take, std::string* why);
// The same for the file `name` in the open folder `dir`.
int ReadFileLookedAt(int dir, const std::string& name, long long limit,
                     const std::function<std::string(const struct stat& st, int* error)>& refuse,
                     const std::function<void(const unsigned char* bytes, std::size_t size)>& take, std::string* why);
