// Folders the user types: made absolute before they are stored or used (a
// relative folder would follow whatever the working folder happens to be),
// and compared by identity rather than by their text.
#pragma once

#include <string>
#include <string_view>

// `path` with "/" separators, absolute (against the working folder), with
// "." and ".." resolved lexically and no trailing "/" (except the root).
// Empty stays empty.
std::string AbsoluteFolder(std::string_view path);

// True when `a` and `b` are the same folder (or file): the same file on the
// disk when both exist (links and trailing "/" do not matter), else the
// same absolute text. The one test of "the same folder" of the system.
bool SameFolderPath(std::string_view a, std::string_view b);

// `path` as it lies after a folder it is under moved from `from` to `to`
// (all three made absolute): "<to>/<rest>" for "<from>/<rest>", `to` for
// `from` itself; a path elsewhere stays as it was given. How a program
// folder copied or moved elsewhere takes the folders recorded under its
// old place: as its own, never the original's.
std::string TakenUnder(std::string_view path, std::string_view from, std::string_view to);
