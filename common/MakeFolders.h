// Folders made where they are missing, each through the owner of the
// folder above it: the nearest folder there is opened once, and every
// missing one below is made in it and opened relative to it.
#pragma once

#include <string>

#include "common/OwnedFolder.h"

// The folder at `path`, made where it is missing with every folder missing
// above it (private to the user), and opened into `made` (when given): the
// nearest folder there above it is opened by its owner (`picked`: a folder
// the treasurer chose, links on its way followed as the treasurer sees
// them, OwnedFolder::OpenPicked; else none, OwnedFolder::Open), and each
// missing one is made in the one above it, flushed into it, and opened
// relative to it, never through a link. kFolder when it is there and open; else the look that
// refused, with `blocked` naming the folder it is about: a look that does
// not answer, or finds what is no folder, is never taken for a folder not
// there.
Look MakeFolders(const std::string& path, bool picked, OwnedFolder* made, std::string* blocked);
