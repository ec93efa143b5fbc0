// A small file the system makes up as it is read (/proc/locks,
// /proc/self/mountinfo): its size says nothing, so it is read to its end.
#pragma once

#include <cstddef>
#include <string>

// The whole of the system file `path`; empty when it cannot be opened, or
// holds more than `most` bytes (what is not read whole is not read).
std::string ReadSystemFile(const std::string& path, std::size_t most);
