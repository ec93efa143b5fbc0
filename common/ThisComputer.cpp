/*
 * Tries each source in turn inside a static's initializer, so the first call does the reading and
 * later calls return the same string.
 */
#include "common/ThisComputer.h"

#include <unistd.h>

#include <cctype>

#include "common/RegularFile.h"

std::string MachineIdOf(const std::string& bytes) {
  std::string id = bytes;
  if (!id.empty() && id.back() == '\n') id.pop_back();
  if (id.size() != 32) return std::string();
  for (char c : id)
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)))
      return std::string();
  return id;
}

const std::string& ThisComputer() {
  static const std::string computer = [] {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
      std::string text, why;
      if (!ReadRegularFile(path, 64, &text, &why)) continue;
      if (std::string id = MachineIdOf(text); !id.empty()) return id;
    }
    // gethostname need not terminate a name it cuts; the zeroed array and the byte held back from
    // it keep the string ended.
    char host[256] = "";
    if (::gethostname(host, sizeof host - 1) == 0 && host[0]) return "host " + std::string(host);
    return std::string();
  }();
  return computer;
}
