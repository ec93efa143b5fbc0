// A desktop of the test's own: a data folder whose "applications" holds
// the entries a test writes, taken as the user's with no folder of the
// system's (platform/shell/DesktopFolders.h), so that what counts as an
// editor of text is what the test says; the folders the lookups read are
// put back as they were at its end.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/shell/DesktopFolders.h"

class TextEditorDesktop {
 public:
  TextEditorDesktop() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-desktop-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data()) ? pattern : "";
    std::filesystem::create_directories(folder_ + "/applications");
    shell::DesktopFolders own = shell::DesktopFoldersOfLookups();
    own.data = {folder_};
    kept_ = shell::UseDesktopFolders(own);
  }
  ~TextEditorDesktop() {
    shell::UseDesktopFolders(kept_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  TextEditorDesktop(const TextEditorDesktop&) = delete;
  TextEditorDesktop& operator=(const TextEditorDesktop&) = delete;

  const std::string& Folder() const { return folder_; }
  std::string Applications() const { return folder_ + "/applications"; }
  // The system's data folders, after the test's own (their "applications"
  // hold the system's entries).
  void AddSystemFolders(const std::vector<std::string>& folders) const {
    shell::DesktopFolders own = shell::DesktopFoldersOfLookups();
    own.data = {folder_};
    own.data.insert(own.data.end(), folders.begin(), folders.end());
    shell::UseDesktopFolders(own);
  }

  // An entry `name`.desktop that says `program` opens text files and
  // starts it with the file alone (`exec` when given: the Exec line as
  // written), with `more` lines after it; its path.
  std::string Declare(const std::string& name, const std::string& program, const std::string& more = "",
                      const std::string& exec = "") const {
    const std::string path = Applications() + "/" + name + ".desktop";
    std::ofstream(path) << "[Desktop Entry]\nType=Application\nName=" << name << "\nMimeType=text/plain;\nExec="
                        << (exec.empty() ? Quoted(program) + " %f" : exec) << "\n"
                        << more;
    ::chmod(path.c_str(), 0644);
    return path;
  }

  // A word of an Exec line as the desktop reads one: in quotes, with
  // ", `, $ and \ escaped, and each backslash escaped again as a value.
  static std::string Quoted(const std::string& word) {
    std::string quoted = "\"";
    for (const char c : word) {
      if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
      if (c == '\\') quoted += "\\\\\\";
      quoted += c;
    }
    return quoted + "\"";
  }

 private:
  std::string folder_;
  std::optional<shell::DesktopFolders> kept_;
};
