#include "platform/shell/DesktopFolders.h"

#include <utility>

#include "platform/base/DiskName.h"

namespace shell {

namespace {

// The full paths of a list of folders as the desktop writes one
// ("/usr/local/share:/usr/share"); entries that are no full path are left
// out.
void AddFolders(const std::string& list, std::vector<std::string>* folders) {
  std::size_t at = 0;
  while (at <= list.size()) {
    const std::size_t colon = list.find(':', at);
    const std::string entry = list.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
    at = colon == std::string::npos ? list.size() + 1 : colon + 1;
    if (!entry.empty() && entry[0] == '/') folders->push_back(entry);
  }
}

// The user's folder `variable` names, else `fallback` below HOME; then the
// system's, `listVariable` else `listFallback`.
std::vector<std::string> Folders(const char* variable, const char* fallback, const char* listVariable,
                                 const char* listFallback) {
  std::vector<std::string> folders;
  const std::string own = PathInEnvironment(variable), user = PathInEnvironment("HOME");
  if (!own.empty() && own[0] == '/') folders.push_back(own);
  else if (!user.empty() && user[0] == '/') folders.push_back(user + fallback);
  const std::string listed = PathInEnvironment(listVariable);
  AddFolders(!listed.empty() ? listed : listFallback, &folders);
  return folders;
}

std::optional<DesktopFolders>& Given() {
  static std::optional<DesktopFolders> given;
  return given;
}

}  // namespace

DesktopFolders DesktopFoldersOfLookups() {
  if (Given()) return *Given();
  return DesktopFolders{Folders("XDG_DATA_HOME", "/.local/share", "XDG_DATA_DIRS", "/usr/local/share:/usr/share"),
                        Folders("XDG_CONFIG_HOME", "/.config", "XDG_CONFIG_DIRS", "/etc/xdg")};
}

std::vector<std::string> DesktopDataFolders() { return DesktopFoldersOfLookups().data; }

std::vector<std::string> DesktopConfigFolders() { return DesktopFoldersOfLookups().config; }

std::optional<DesktopFolders> UseDesktopFolders(std::optional<DesktopFolders> folders) {
  std::optional<DesktopFolders> before = std::move(Given());
  Given() = std::move(folders);
  return before;
}

}  // namespace shell
