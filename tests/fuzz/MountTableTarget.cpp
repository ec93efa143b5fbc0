// The system's table of mounts, as the look at a folder where a mount
// begins reads it. The input is the table's text, a mount a line.
//
// Properties: a line that reads gives full paths, which written again as
// the disk's bytes with the table's escapes read back as the same line's
// fields.
#include <string>

#include "fuzz/FuzzTargets.h"
#include "platform/base/DiskName.h"
#include "platform/shell/MountedFolder.h"

namespace fuzz {

namespace {

// A path's text as the table writes it: the disk's bytes, a blank, tab,
// line break or backslash as its octal escape.
std::string Escaped(const std::string& path) {
  std::string written;
  for (const char c : DiskBytesOf(path)) {
    if (c == ' ') written += "\\040";
    else if (c == '\t') written += "\\011";
    else if (c == '\n') written += "\\012";
    else if (c == '\\') written += "\\134";
    else written += c;
  }
  return written;
}

}  // namespace

void MountTableText(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReachedReader();
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    shell::MountLine mount;
    if (!shell::ReadMountLine(line, &mount)) continue;
    FuzzCheck(!mount.root.empty() && mount.root[0] == '/' && !mount.mountPoint.empty() && mount.mountPoint[0] == '/',
              "a mount's paths are full paths");
    shell::MountLine again;
    const std::string written = std::to_string(mount.id) + " 1 " + mount.device + " " + Escaped(mount.root) + " " +
                                Escaped(mount.mountPoint) + " rw - ext4 /dev/x rw";
    FuzzCheck(shell::ReadMountLine(written, &again) && again.id == mount.id && again.device == mount.device &&
                  again.root == mount.root && again.mountPoint == mount.mountPoint && again.fileSystem == "ext4",
              "a line written again reads back the same");
  }
}

}  // namespace fuzz
