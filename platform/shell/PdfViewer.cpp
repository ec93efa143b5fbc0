#include "platform/shell/PdfViewer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/base/DiskName.h"
#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/shell/Help.h"

namespace shell {

namespace {

constexpr char kPdfFiles[] = "application/pdf";
// Far more than any list of defaults holds.
constexpr long long kMostListBytes = 1 << 20;

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The names of the lists of default applications in a folder, the current
// desktop's own first ("xfce-mimeapps.list").
std::vector<std::string> DefaultListNames() {
  std::vector<std::string> names;
  const std::string desktops = PathInEnvironment("XDG_CURRENT_DESKTOP");
  std::size_t at = 0;
  while (at < desktops.size()) {
    const std::size_t colon = desktops.find(':', at);
    std::string desktop = desktops.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
    at = colon == std::string::npos ? desktops.size() : colon + 1;
    for (char& c : desktop) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!desktop.empty() && desktop.find('/') == std::string::npos) names.push_back(desktop + "-mimeapps.list");
  }
  names.emplace_back("mimeapps.list");
  return names;
}

// The applications the list `name` of the folder `folder` names for PDF
// files in its group `group`; none when the list is not there, does not
// read, or may be changed by someone else than the user and the system.
std::vector<std::string> Listed(const std::string& folder, const std::string& name, const std::string& group,
                                const std::vector<BooksFolder>& books) {
  std::vector<std::string> ids;
  const int dir = OpenPickedFolder(Joined(folder, "."));
  if (dir < 0) return ids;
  struct stat st {};
  const std::string opened = PathOfOpen(dir);
  if (::fstat(dir, &st) != 0 || !DesktopOwnerWords(st).empty() ||
      !FolderAndAboveRefusal(dir, opened.empty() ? folder : opened, books).empty()) {
    ::close(dir);
    return ids;
  }
  std::string why;
  const int fd = OpenRegularToRead(dir, name, false,
                                   [](const struct stat& seen, int*) { return DesktopOwnerWords(seen); }, &why);
  ::close(dir);
  if (fd < 0) return ids;
  std::string text;
  const bool whole = ReadOpenedWhole(fd, kMostListBytes, &text);
  ::close(fd);
  if (!whole || !ReadKeyList(text, group, kPdfFiles, &ids, &why)) ids.clear();
  // Each an entry's name as the disk names it: as text, as the entries found.
  for (std::string& id : ids) id = PathTextOf(id);
  return ids;
}

// The name of a program's path, after its last "/".
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The names the viewer's program goes by: as its entry starts it, as it
// was found, and the file that path leads to.
std::vector<std::string> ProgramNames(const DesktopApplication& viewer) {
  std::vector<std::string> names{BaseName(viewer.exec[0].text), BaseName(viewer.program)};
  if (!viewer.runs.empty()) names.push_back(BaseName(viewer.runs));
  return names;
}

bool GoesBy(const std::vector<std::string>& names, std::initializer_list<const char*> any) {
  for (const std::string& name : names)
    for (const char* one : any)
      if (name == one) return true;
  return false;
}

}  // namespace

bool DesktopPdfViewer(const std::vector<BooksFolder>& books, DesktopApplication* viewer) {
  std::vector<std::string> named;
  std::vector<std::string> listFolders = DesktopConfigFolders();
  for (const std::string& data : DesktopDataFolders()) listFolders.push_back(Joined(data, "applications"));
  for (const std::string& folder : listFolders)
    for (const std::string& name : DefaultListNames())
      for (const std::string& id : Listed(folder, name, "Default Applications", books)) named.push_back(id);
  for (const std::string& data : DesktopDataFolders())
    for (const std::string& id : Listed(Joined(data, "applications"), "mimeinfo.cache", "MIME Cache", books))
      named.push_back(id);
  const std::vector<DesktopApplication> known = DesktopApplications(books);
  const auto counts = [](const DesktopApplication& a) { return a.notCounted.empty() && !a.terminal; };
  for (const std::string& id : named) {
    const auto app = std::find_if(known.begin(), known.end(), [&](const DesktopApplication& a) { return a.id == id; });
    if (app == known.end() || !counts(*app)) continue;
    *viewer = *app;
    return true;
  }
  // No list names one: the first application that says it opens them.
  for (const DesktopApplication& app : known)
    if (counts(app) && std::find(app.mimeTypes.begin(), app.mimeTypes.end(), kPdfFiles) != app.mimeTypes.end()) {
      *viewer = app;
      return true;
    }
  return false;
}

std::vector<std::string> ViewerArguments(const DesktopApplication& viewer, const std::string& path,
                                         const std::string& destination, int page, ViewerPlace* place) {
  const std::vector<std::string> names = ProgramNames(viewer);
  *place = ViewerPlace::kStart;
  if (!destination.empty()) {
    if (GoesBy(names, {"evince", "atril", "xreader"})) {
      *place = ViewerPlace::kSection;
      return {"--named-dest=" + destination, path};
    }
    if (GoesBy(names, {"xpdf"})) {
      *place = ViewerPlace::kSection;
      return {path, "+" + destination};
    }
  }
  if (page > 0) {
    const std::string number = std::to_string(page);
    if (GoesBy(names, {"mupdf", "mupdf-x11", "mupdf-gl"})) {
      *place = ViewerPlace::kPage;
      return {path, number};
    }
    if (GoesBy(names, {"zathura"})) {
      *place = ViewerPlace::kPage;
      return {"--page=" + number, path};
    }
    if (GoesBy(names, {"qpdfview"})) {
      *place = ViewerPlace::kPage;
      return {path + "#" + number};
    }
  }
  // As its entry starts it with a file: the path for a file's field code,
  // the address for an address's; the file last when it names none.
  std::vector<std::string> arguments;
  bool handed = false;
  for (std::size_t i = 1; i < viewer.exec.size(); ++i) {
    const ExecWord& word = viewer.exec[i];
    if (word.code == 0) arguments.push_back(word.text);
    else if (word.code == 'f' || word.code == 'F') arguments.push_back(path);
    else if (word.code == 'u' || word.code == 'U') arguments.push_back(FileAddress(path));
    handed = handed || word.code == 'f' || word.code == 'F' || word.code == 'u' || word.code == 'U';
  }
  if (!handed) arguments.push_back(path);
  return arguments;
}

}  // namespace shell
