#include "common/FileUtil.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/DiskGone.h"
#include "common/FileCalls.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/KeyValueLines.h"
#include "platform/base/DiskName.h"
#include "platform/base/OwnFile.h"

char LastFileErrorText[129] = "<place holder for dynamic error message>";

namespace {

const char* const FileErrorTable[32] = {
    "Unknown error number, no error message found",
    "<place holder for dynamic error message>",
    "File is empty",
    "Could not allocate memory",
    "Could not close file",
    "Could not copy file",
    "Could not delete file",
    "Could not flush file",
    "Could not obtain current file position",
    "Could not lock file",
    "Could not open file",
    "Could not read from file",
    "Could not set new file position",
    "Could not write to file",
    "File already exists",
    "File is too large to store in memory",
    "Invalid character (A-Z, 0-9)",
    "Invalid day",
    "Invalid file name",
    "Invalid hour",
    "Invalid letter (A-Z)",
    "Invalid minute",
    "Invalid month",
    "Invalid number",
    "Invalid function (or program) parameter(s)",
    "Invalid second",
    "Invalid year",
    "File does not exist",
    "A value is required",
    "Search key not found",
    "Value out of range",
    "",
};

FreeSpaceQuery freeSpaceQuery;
bool diskCheckOff = false;

// The free space of the volume holding the open folder `open`, asked
// through its descriptor.
bool FreeSpaceOf(const OwnedFolder& open, unsigned long long* freeBytes) {
  struct statvfs st {};
  if (::fstatvfs(open.Descriptor(), &st) != 0) return false;
  *freeBytes = static_cast<unsigned long long>(st.f_bavail) * st.f_frsize;
  return true;
}

// The free space of the volume holding `folder`, asked of the folder
// opened as the user names it (links followed): a folder not made yet
// lies on the volume of its nearest folder there above it. A look that
// does not answer tells nothing.
bool StatvfsQuery(const char* folder, unsigned long long* freeBytes) {
  for (std::string where = folder;;) {
    const OwnedFolder open = OwnedFolder::OpenPicked(where);
    if (open.IsOpen()) return FreeSpaceOf(open, freeBytes);
    const std::string above = FolderHolding(where);
    if (!open.Opened().NotThere() || above == where) {
      errno = open.Opened().error;
      return false;
    }
    where = above;
  }
}

}  // namespace

std::string ProgramFolderRefusal(const std::string& folder) {
  // A text that names no folder on the disk is never named to the system.
  if (HoldsStrayMark(folder))
    return "The program folder " + PathShown(folder) + " cannot be used: " + UnshownNameWords(folder) +
           ".\nSet KESTROVA_HOME to the folder's path as the disk names it";
  // Its path is written into the configuration, a setting a line.
  if (const std::string why = LineValueRefusal("The program folder", folder); !why.empty())
    return why + ".\nChoose another folder in KESTROVA_HOME";
  if (folder.size() > kProgramFolderMax)
    return "The program folder's path is too long (" + std::to_string(folder.size()) + " characters, at most " +
           std::to_string(kProgramFolderMax) + "): " + folder + "\nChoose a shorter folder in KESTROVA_HOME";
  // The books are never worked on through a link: the program folder is
  // opened, as a year's folder is, with no link followed on its way.
  const Look opened = OwnedFolder::Open(folder).Opened();
  if (opened.Link())
    return "The program folder " + LookText(folder, opened) +
           ": the program never works on the books through a link.\nSet KESTROVA_HOME to the folder itself";
  return std::string();
}

std::FILE* OpenPrivateFile(const char* path, const char* mode) {
  if (!path || !mode || !*mode) return nullptr;
  return OpenOwnStream(path, mode, nullptr);
}

bool ReadTextLine(std::FILE* file, std::string& line) {
  line.clear();
  if (!file) return false;
  int c = 0;
  bool any = false;
  while ((c = std::getc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  if (c == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
  line.resize(std::min(line.size(), line.find('\0')));
  return any;
}

bool EmptyFile(const char* path) {
  if (!path) return false;
  const int fd = OpenOwnFile(path, O_RDWR | O_CREAT | O_TRUNC, nullptr);
  if (fd < 0) return false;
  return close(fd) == 0;
}

int WriteFileWhole(const OwnedFolder& folder, const std::string& name, const void* data, std::size_t size) {
  bool made = false;
  if (folder.WriteWhole(name, data, size, &made)) return 0;
  return made ? 13 : 7;
}

int SetFileErrorText(const char* subjectText, int code) {
  if (code < 0 || code > 31) code = 0;
  std::string subject = subjectText ? subjectText : "";
  std::string message = code == 0 ? "" : (code == 1 ? std::string(LastFileErrorText) : FileErrorTable[code]);
  std::size_t room = sizeof LastFileErrorText - 1;
  std::size_t extra = code == 0 ? 0 : message.size() + 2;
  if (subject.size() + extra > room) subject.resize(extra < room ? room - extra : 0);
  std::size_t b = subject.find_first_not_of(" \t");
  std::size_t e = subject.find_last_not_of(" \t");
  subject = b == std::string::npos ? "" : subject.substr(b, e - b + 1);
  std::string text = code == 0 ? subject : subject + ": " + message;
  std::snprintf(LastFileErrorText, sizeof LastFileErrorText, "%s", text.c_str());
  return 1;
}

const char* GetFileErrorMessage(int code) {
  static char copy[129];
  if (code == 1) {
    std::snprintf(copy, sizeof copy, "%s", LastFileErrorText);
    return copy;
  }
  if (code < 0 || code > 31) code = 0;
  return FileErrorTable[code];
}

void SetFreeSpaceQuery(FreeSpaceQuery query) {
  freeSpaceQuery = std::move(query);
  diskCheckOff = false;
}

namespace {

// The scopes of LowDiskSpaceNoteOnce open, and whether the note has shown
// within them.
struct LowSpaceNotes {
  int scopes = 0;
  bool shown = false;
};
LowSpaceNotes& LowSpace() {
  static LowSpaceNotes notes;
  return notes;
}

}  // namespace

LowDiskSpaceNoteOnce::LowDiskSpaceNoteOnce() {
  if (LowSpace().scopes++ == 0) LowSpace().shown = false;
}

LowDiskSpaceNoteOnce::~LowDiskSpaceNoteOnce() { --LowSpace().scopes; }

bool CheckDiskSpace(const char* folder, unsigned long bytesNeeded) {
  return CheckDiskSpace(folder, bytesNeeded, nullptr);
}

bool CheckDiskSpace(const char* folder, unsigned long bytesNeeded, unsigned long long* freeOut) {
  return CheckDiskSpace(folder, nullptr, bytesNeeded, freeOut);
}

bool CheckDiskSpace(const char* folder, const OwnedFolder* held, unsigned long bytesNeeded,
                    unsigned long long* freeOut) {
  if (freeOut) *freeOut = ULLONG_MAX;
  if (diskCheckOff) return true;
  const char* where = folder && *folder ? folder : ".";
  unsigned long long freeBytes = 0;
  bool known;
  if (freeSpaceQuery) {
    known = freeSpaceQuery(where, &freeBytes);
  } else if (held != nullptr && held->IsOpen()) {
    // The folder held is asked through its descriptor: no open by its path.
    known = FreeSpaceOf(*held, &freeBytes);
  } else {
    known = StatvfsQuery(where, &freeBytes);
  }
  if (!known) {
    // A volume that cannot tell its free space is not checked again; a
    // disk that went (a stick pulled) tells nothing of the volume it comes
    // back as, nor of another: checked again next time.
    if (!DiskAnswersNoMore(errno)) diskCheckOff = true;
    return true;
  }
  if (freeOut) *freeOut = freeBytes;
  if (freeBytes < bytesNeeded) {
    DispMessage("Not enough disk space for operation", MSG_ERROR);
    return false;
  }
  if (freeBytes < 10240 && !(LowSpace().scopes > 0 && LowSpace().shown)) {
    LowSpace().shown = LowSpace().scopes > 0;
    char text[128];
    std::snprintf(text, sizeof text, "You're low on disk space (%12llu bytes left).", freeBytes);
    DispMessage(text, MSG_INFORMATION);
  }
  return true;
}
