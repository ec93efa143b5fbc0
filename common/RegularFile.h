// Reading a file that another program, a damaged disk or a hand may have
// replaced: only a regular file of a known greatest size is read, a
// symbolic link, a device, a FIFO or a folder never (a read of /dev/zero
// never ends, one of a FIFO waits for ever), and no byte past that size.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "common/Outcome.h"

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

// The text of a small file that is there or not (a journal, a mark): done
// with `there` false when no such file is; failed when the look at it
// failed (a file that may be there is never taken for none), failed with
// the errno of the call when its open or read failed (could not be read),
// and failed without one, saying why, when it is not a regular file of at
// most `limit` bytes.
Outcome ReadRegularFileIfThere(const std::string& path, long long limit, std::string* text, bool* there);
