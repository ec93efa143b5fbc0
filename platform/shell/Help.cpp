// WinHelp as the manual document opened by the desktop's opener.
#include "platform/shell/Help.h"

#include <unistd.h>

#include <cctype>
#include <cstring>

#include "platform/window/Messages.h"

#include "platform/base/DiskName.h"
#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"
#include "platform/base/Resources.h"
#include "platform/dialogs/MessageBox.h"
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

std::string OpenManual(const std::string& manual, UINT command, ULONG_PTR data) {
  if (manual.empty()) return ManualWords(manual, SE_ERR_FNF);
  // Only a document: a folder under the manual's name is none.
  if (const long refused = DocumentRefusal(manual, false); refused != 0) return ManualWords(manual, refused);
  const std::string target = HelpTarget(manual, command, data);
  const long code = ShellResult(ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (code > 32) return std::string();
  // The manual was just found there: handed on as an address at a topic,
  // a "not found" is the opener's, so nothing on this computer opens it.
  return ManualWords(manual, code == SE_ERR_FNF && target != manual ? SE_ERR_NOASSOC : code);
}

}  // namespace shell

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  if (command == HELP_QUIT) return TRUE;
  const std::string words = shell::OpenManual(shell::ManualFor(helpFile ? helpFile : ""), command, data);
  if (words.empty()) return TRUE;
  MessageBox(owner, words.c_str(), "Information", MB_OK | MB_ICONINFORMATION);
  return FALSE;
}
