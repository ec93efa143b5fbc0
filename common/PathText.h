// Paths as text: joined, their separators made native, the per-user
// program folder's path, and the path the system gives an open descriptor.
// Nothing here looks at a path: these are the words of paths, below
// everything that opens one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Joins a folder and a name with one "/"; backslashes of older stored paths
// become "/". An empty folder gives the name; an absolute name stays itself.
std::string JoinPath(std::string_view folder, std::string_view name);
// The same into a buffer of `size` bytes; 0 (and an empty `out`) when the
// path does not fit.
int JoinPath(char* out, std::size_t size, const char* folder, const char* name);
// Backslashes to "/".
std::string NormalizePath(std::string_view path);
// The same for a folder to be opened: "." (the working folder) for none.
std::string NormalizeFolderPath(std::string_view path);
// The per-user program folder: $KESTROVA_HOME, else $XDG_DATA_HOME/kestrova,
// else ~/.local/share/kestrova; as text (platform/base/DiskName.h).
std::string DefaultProgramFolder();
// The path, links resolved, of the file open at `fd`, as the system tells
// it, as text; empty when it cannot (a closed descriptor).
std::string PathOfDescriptor(int fd);
