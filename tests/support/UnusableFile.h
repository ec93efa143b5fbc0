// A file the program keeps for itself (the settings, the label
// definitions) that the user cannot use: a folder under its name, another
// user's file the user may open, another user's file the user may not
// write. Each way is laid under a name, and the words its refusal must
// carry (what stands in the way and whose it is) come with it.
#pragma once

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace unusable {

struct Way {
  const char* what;
  bool asAnotherUser;  // the program runs as another user (uid 65534), who may not write the file
  std::string words;   // a part of the refusal's words
};

// The words naming `uid` as another user's, as the program says them.
inline std::string AnotherUser(uid_t uid) {
  const passwd* entry = ::getpwuid(uid);
  return entry ? "another user (" + std::string(entry->pw_name) + ")" : "another user (uid " + std::to_string(uid) + ")";
}

inline std::vector<Way> Ways() {
  return {
      {"a folder under its name", false, "a folder stands under its name (it belongs to you)"},
      {"another user's file the user may open", false, "it belongs to " + AnotherUser(65534)},
      {"another user's file the user may not write", true,
       "it belongs to " + AnotherUser(::geteuid()) + ", and you may not write it (Permission denied)"},
  };
}

// Lays `way` under `path`, its folder opened to the other user where it
// runs as one; false when this machine cannot (another user's file needs
// root).
inline bool Lay(const Way& way, const std::string& path) {
  if (std::string(way.what) == "a folder under its name") return ::mkdir(path.c_str(), 0700) == 0;
  if (::geteuid() != 0) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0 || ::write(fd, "kept", 4) != 4 || ::close(fd) != 0) return false;
  if (way.asAnotherUser) {
    const std::string folder = path.substr(0, path.rfind('/'));
    return ::chmod(folder.c_str(), 0755) == 0 && ::chmod(path.c_str(), 0644) == 0;
  }
  return ::chown(path.c_str(), 65534, 65534) == 0 && ::chmod(path.c_str(), 0600) == 0;
}

// In a child: runs on as the other user where the way asks it.
inline bool Become(const Way& way) {
  return !way.asAnotherUser || (::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0);
}

}  // namespace unusable
