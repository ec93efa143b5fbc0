// WinHelp as the manual document opened by the desktop's opener.
#include "platform/shell/Help.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/window/Messages.h"

#include "platform/base/DiskName.h"
#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"
#include "platform/base/Resources.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/shell/HandedFile.h"
#include "platform/shell/ManualIndex.h"
#include "platform/shell/PdfViewer.h"
#include "platform/shell/ProgramToRun.h"
#include "platform/shell/ShellExecute.h"

namespace shell {

namespace {

bool EndsWith(const std::string& text, const char* end) {
  const std::size_t n = std::strlen(end);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != end[i]) return false;
  return true;
}

bool IsHtml(const std::string& path) { return EndsWith(path, ".html") || EndsWith(path, ".htm"); }

}  // namespace

std::string TopicName(ULONG_PTR context) { return "context-" + std::to_string(context); }

std::string ManualFor(const std::string& helpFile) {
  // The application's own manual, named whole.
  if (!helpFile.empty() && helpFile[0] == '/' && (EndsWith(helpFile, ".pdf") || IsHtml(helpFile))) return helpFile;
  std::string stem = helpFile.substr(helpFile.find_last_of("/\\") + 1);
  stem = stem.substr(0, stem.find('.'));
  if (stem.empty()) return {};
  // Help file names come in any case ("KESTROVA.HLP"); the manual's is lower.
  std::string lower = stem;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The manual's folder opened once, each name looked at in it: only a
  // regular file the user can read is the manual.
  const std::string folder = ResourcePath("manual");
  const int dir = OpenPickedFolder(folder + "/" + stem);
  if (dir < 0) return {};
  for (const std::string& name : {stem, lower})
    for (const char* ext : {".html", ".pdf"}) {
      const int fd = OpenRegularToRead(dir, name + ext, true, nullptr, nullptr);
      if (fd < 0) continue;
      ::close(fd);
      ::close(dir);
      return folder + "/" + name + ext;
    }
  ::close(dir);
  return {};
}

std::string FileAddress(const std::string& path) {
  // Every byte but the letters, digits, "-._~" and the separators is
  // written as %XX: a "#" of a folder's name would start the address's
  // anchor, a blank end the address, a "%" start an escape.
  static const char kHex[] = "0123456789ABCDEF";
  std::string address = "file://";
  // The address names the file as the disk does: its bytes in UTF-8.
  for (const char c : DiskBytesOf(path)) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) && u < 0x80) address += c;
    else if (c == '/' || c == '-' || c == '.' || c == '_' || c == '~') address += c;
    else address += {'%', kHex[u >> 4], kHex[u & 0x0F]};
  }
  return address;
}

std::string HelpTarget(const std::string& manual, UINT command, ULONG_PTR data) {
  if (command != HELP_CONTEXT && command != HELP_CONTEXTPOPUP) return manual;
  if (IsHtml(manual)) return FileAddress(manual) + "#" + TopicName(data);
  if (EndsWith(manual, ".pdf")) return FileAddress(manual) + "#nameddest=" + TopicName(data);
  return manual;
}

std::string ManualWords(const std::string& manual, long code) {
  if (manual.empty()) return "The user manual is not installed, so help cannot be shown.";
  switch (code) {
    case SE_ERR_FNF:
    case SE_ERR_PNF: return "The user manual is not installed: " + manual + " was not found.";
    case SE_ERR_ACCESSDENIED:
      return "The user manual " + manual + " cannot be opened: it is not a document that can be read.";
    case SE_ERR_NOASSOC:
      return "No program on this computer opens the user manual " + manual + ". Install a " +
             (IsHtml(manual) ? "web browser" : "PDF viewer") + " to read it.";
    default: return "Displaying the user manual " + manual + " failed: " + std::to_string(code);
  }
}

std::string NoOpenerWords(const std::string& manual) {
  // What keeps the opener from being started, as the search for it finds
  // it: it may well be installed in a folder PATH does not name.
  std::string why;
  if (const int fd = FindProgramToRun("xdg-open", BooksFoldersOfApplication(), Handed::kFile, &why); fd >= 0) {
    ::close(fd);
    why = "it could not be started";
  }
  const char* const path = std::getenv("PATH");
  const std::string viewer = IsHtml(manual) ? "web browser" : "PDF viewer";
  return "The user manual " + manual + " cannot be opened: this computer's desktop names no " + viewer +
         " that may be started for it, and the desktop's opener, xdg-open (in the package xdg-utils), was not "
         "found: " + why + " (PATH is \"" + PathTextOf(path ? path : "") + "\"). Install xdg-utils, and a " + viewer +
         " if there is none; where they are installed in a folder PATH does not name, start the program with that "
         "folder in PATH.";
}

namespace {

// Far more than the manual takes: a larger file is none of the program's.
constexpr long long kMostManualBytes = 64LL << 20;

// The section answering `topic` in the manual `name` of the folder open
// as `folder`, by the application's index of its manual; null when it is
// not known.
const ManualSection* SectionOf(int folder, const std::string& name, const std::string& topic) {
  std::string why;
  const int fd = OpenRegularToRead(folder, name, false, nullptr, &why);
  if (fd < 0) return nullptr;
  std::string bytes;
  const bool whole = ReadOpenedWhole(fd, kMostManualBytes, &bytes);
  ::close(fd);
  return whole ? ManualSectionOf(bytes, topic) : nullptr;
}

// Starts the desktop's viewer `viewer` with `arguments`, looked at as a
// tool handed a file is, and only the file its entry was found to start:
// 0, or the errno of the step that failed.
int StartViewer(const DesktopApplication& viewer, const std::vector<std::string>& arguments,
                const std::vector<BooksFolder>& books) {
  std::string why;
  const int fd = OpenProgramToRun(viewer.program, books, &why, Handed::kFile);
  if (fd < 0) return EPERM;
  struct stat st {};
  int error = ::fstat(fd, &st) != 0 ? errno : st.st_dev != viewer.device || st.st_ino != viewer.inode ? ESTALE : 0;
  if (error == 0) error = StartOpenedProgram(fd, viewer.exec[0].text, arguments, books);
  ::close(fd);
  return error;
}

// Where the section asked for is, for a manual shown at its start.
std::string WhereWords(const std::string& manual, const ManualSection& section, const std::string& why) {
  return "The user manual " + manual + " opens at its start: " + why + ". The help you asked for is the section \"" +
         section.title + "\", on page " + std::to_string(section.page) + ".";
}

// Why a manual refused by the rule of the files handed by their path is
// not handed.
std::string RefusedWords(const std::string& manual, const HandedLook& look) {
  return "The user manual " + manual + " is not handed to a program to show it: " + look.why +
         ". Only a file that no one else can change or make a program is handed on: put the manual that came "
         "with the program in its place, as a file of your own.";
}

}  // namespace

std::string OpenManual(const std::string& manual, UINT command, ULONG_PTR data, bool* opened) {
  if (opened) *opened = false;
  if (manual.empty()) return ManualWords(manual, SE_ERR_FNF);
  // Handed only as the notes file is: nothing someone else could change
  // or mark as a program (a folder under the manual's name is no document).
  int folder = -1;
  const HandedLook look = HandedPathLook(manual, &folder);
  switch (look.fault) {
    case HandedFault::kNone: break;
    case HandedFault::kNotThere: return ManualWords(manual, SE_ERR_FNF);
    case HandedFault::kNotRegular: return ManualWords(manual, SE_ERR_ACCESSDENIED);
    default: return RefusedWords(manual, look);
  }
  const bool atTopic = command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP;
  const std::string topic = atTopic ? TopicName(data) : std::string();
  // Where its section is is read from the very file looked at, in the
  // folder looked at.
  const ManualSection* section = atTopic && EndsWith(manual, ".pdf")
                                     ? SectionOf(folder, manual.substr(manual.rfind('/') + 1), topic)
                                     : nullptr;
  ::close(folder);
  const std::vector<BooksFolder> books = BooksFoldersOfApplication();
  DesktopApplication viewer;
  if (EndsWith(manual, ".pdf") && DesktopPdfViewer(books, &viewer)) {
    ViewerPlace place = ViewerPlace::kStart;
    const std::vector<std::string> arguments =
        ViewerArguments(viewer, manual, topic, section ? section->page : 0, &place);
    // A viewer that does not start leaves it to the opener.
    if (StartViewer(viewer, arguments, books) == 0) {
      if (opened) *opened = true;
      if (section == nullptr || place != ViewerPlace::kStart) return std::string();
      return WhereWords(manual, *section, "the PDF viewer " + viewer.program + " cannot be told where to open it");
    }
  }
  const std::string target = HelpTarget(manual, command, data);
  const int error = StartOpener(target);
  if (error == ENOENT) return NoOpenerWords(manual);
  if (error != 0) return ManualWords(manual, error == EACCES || error == EPERM ? SE_ERR_ACCESSDENIED : SE_ERR_NOASSOC);
  // The viewer the opener picks is the one looked for above, which the
  // desktop names none of: what it makes of the topic is its own.
  if (opened) *opened = true;
  return std::string();
}

}  // namespace shell

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  if (command == HELP_QUIT) return TRUE;
  bool opened = false;
  const std::string words = shell::OpenManual(shell::ManualFor(helpFile ? helpFile : ""), command, data, &opened);
  if (!words.empty()) MessageBox(owner, words.c_str(), "Information", MB_OK | MB_ICONINFORMATION);
  return opened ? TRUE : FALSE;
}
