// Internal to the backup and restore files (app/BackupData.cpp,
// app/RestoreData.cpp): the working folder's name each builds its set or
// year in.
#pragma once

#include <string>

namespace backupdata {

// The last part of a working folder's path: its name in its folder.
inline std::string BaseNameOfWork(const std::string& work) { return work.substr(work.rfind('/') + 1); }

}  // namespace backupdata
