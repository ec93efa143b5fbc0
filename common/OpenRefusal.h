// Why a file the program keeps for itself in the program folder (the
// settings, the label definitions) could not be opened to be written, in
// words that name what stands in the way and whose it is: a folder under
// the file's name, another user's file the user may not write, a folder
// that lets no file be made in it. Told to the user, never taken for "not
// there": a failed open of such a file is a refusal of its own.
#pragma once

#include <string>

// The words for the open of `path` that failed with `error` (0: the open
// refused what it found, and `why`, its words, say what and whose),
// looked at, once the open has failed, through the owner of its folder:
// "a folder stands under its name (it belongs to you)", "it belongs to
// another user (nobody), and you may not write it (Permission denied)",
// "its folder <folder>, which belongs to another user (root), lets you
// make no file in it (Permission denied)". To follow the file's path and
// a colon.
std::string OpenRefusalWords(const std::string& path, int error, const std::string& why);
