// A desktop of the test's own: a data folder whose "applications" holds
// the entries a test writes, taken as the user's (XDG_DATA_HOME) with no
// folder of the system's (XDG_DATA_DIRS naming a folder that is not
// there), so that what counts as an editor of text is what the test says;
// both put back as they were at its end.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class TextEditorDesktop {
 public:
  TextEditorDesktop() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-desktop-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data()) ? pattern : "";
    std::filesystem::create_directories(folder_ + "/applications");
    Keep("XDG_DATA_HOME", &dataHome_, &hadDataHome_);
    Keep("XDG_DATA_DIRS", &dataDirs_, &hadDataDirs_);
    ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (folder_ + "/no-system-folders").c_str(), 1);
  }
  ~TextEditorDesktop() {
    Put("XDG_DATA_HOME", dataHome_, hadDataHome_);
    Put("XDG_DATA_DIRS", dataDirs_, hadDataDirs_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  TextEditorDesktop(const TextEditorDesktop&) = delete;
  TextEditorDesktop& operator=(const TextEditorDesktop&) = delete;

  const std::string& Folder() const { return folder_; }
  std::string Applications() const { return folder_ + "/applications"; }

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
  static void Keep(const char* name, std::string* value, bool* had) {
    const char* set = std::getenv(name);
    *had = set != nullptr;
    *value = set ? set : "";
  }
  static void Put(const char* name, const std::string& value, bool had) {
    if (had) ::setenv(name, value.c_str(), 1);
    else ::unsetenv(name);
  }

  std::string folder_;
  std::string dataHome_, dataDirs_;
  bool hadDataHome_ = false, hadDataDirs_ = false;
};
