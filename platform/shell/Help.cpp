// WinHelp as the manual document opened by the desktop's opener.
#include "platform/shell/Help.h"

#include <unistd.h>

#include <cctype>

#include "platform/window/Messages.h"

#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"
#include "platform/base/Resources.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/shell/ShellExecute.h"

namespace shell {

std::string ManualFor(const std::string& helpFile) {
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
  for (const char c : path) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) && u < 0x80) address += c;
    else if (c == '/' || c == '-' || c == '.' || c == '_' || c == '~') address += c;
    else address += {'%', kHex[u >> 4], kHex[u & 0x0F]};
  }
  return address;
}

std::string HelpTarget(const std::string& manual, UINT command, ULONG_PTR data) {
  std::string target = FileAddress(manual);
  if (command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP) target += "#context-" + std::to_string(data);
  return target;
}

}  // namespace shell

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data) {
  if (command == HELP_QUIT) return TRUE;
  const std::string manual = shell::ManualFor(helpFile ? helpFile : "");
  if (manual.empty()) {
    MessageBox(owner, "The manual is not installed, so help cannot be shown.", "Help", MB_OK | MB_ICONINFORMATION);
    return FALSE;
  }
  const std::string target = shell::HelpTarget(manual, command, data);
  if (shell::ShellResult(ShellExecuteA(owner, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32)
    return TRUE;
  MessageBox(owner, ("The manual \"" + manual + "\" could not be opened.").c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}
