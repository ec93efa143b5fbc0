/*
 * Reads a whole archive into memory and walks it in 512-byte steps: a header block, then a file's
 * bytes padded to a block's end. Each header is decoded by the two field helpers and checked
 * before its member is written. The first failure ends the walk with its reason in `*why`, and
 * members unpacked before it stay on disk.
 */
#include "support/TarArchive.h"

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace tar_archive {

namespace {

constexpr std::size_t kBlock = 512;

// A field of the header: its bytes up to the first zero.
std::string Field(const char* header, std::size_t at, std::size_t size) {
  const std::string_view bytes(header + at, size);
  // A field filled to its last byte has no zero: find gives npos, and substr then takes the full
  // width.
  return std::string(bytes.substr(0, bytes.find('\0')));
}

// An octal number of the header; -1 when it holds none.
long long Octal(const char* header, std::size_t at, std::size_t size) {
  long long value = 0;
  bool any = false;
  for (std::size_t i = at; i < at + size && header[i] != '\0' && header[i] != ' '; ++i) {
    if (header[i] < '0' || header[i] > '7') return -1;
    value = value * 8 + (header[i] - '0');
    any = true;
  }
  // "0000644" gives 420; an empty field gives -1, so it is not mistaken for a zero.
  return any ? value : -1;
}

}  // namespace

bool Unpack(const std::string& archive, const std::string& into, std::string* why) {
  namespace fs = std::filesystem;
  std::ifstream in(archive, std::ios::binary);
  if (!in) return *why = "the archive " + archive + " cannot be opened", false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t at = 0; at + kBlock <= bytes.size();) {
    const char* header = bytes.data() + at;
    // Two blocks of zeros end the archive; one is enough to stop at.
    if (std::string_view(header, kBlock).find_first_not_of('\0') == std::string_view::npos) return true;
    const std::string prefix = Field(header, 345, 155), base = Field(header, 0, 100);
    const std::string name = prefix.empty() ? base : prefix + "/" + base;
    const long long size = Octal(header, 124, 12), mode = Octal(header, 100, 8);
    const char type = header[156];
    at += kBlock;
    const fs::path relative = fs::path(name).lexically_normal();
    // Normalizing has folded inner steps, "a/../../b" to "../b", so a climb out can only show in
    // the first component.
    if (size < 0 || mode < 0 || relative.is_absolute() || (!relative.empty() && *relative.begin() == ".."))
      return *why = "the archive's member \"" + name + "\" is not one to unpack", false;
    const fs::path target = fs::path(into) / relative;
    if (type == '5') {
      fs::create_directories(target);
    } else if (type == '0' || type == '\0') {
      if (at + static_cast<std::size_t>(size) > bytes.size())
        return *why = "the archive is cut short inside \"" + name + "\"", false;
      std::ofstream(target, std::ios::binary | std::ios::trunc).write(bytes.data() + at, size);
      // Rounds up to whole blocks: 513 bytes advance 1024, 512 advance 512, an empty file none.
      at += (static_cast<std::size_t>(size) + kBlock - 1) / kBlock * kBlock;
    } else {
      return *why = "the archive's member \"" + name + "\" is neither a folder nor a file", false;
    }
    if (::chmod(target.c_str(), static_cast<mode_t>(mode & 07777)) != 0)
      return *why = "the mode of \"" + name + "\" cannot be set", false;
  }
  // Reached when less than a block is left and no zero block was met, as with an empty archive.
  return *why = "the archive " + archive + " has no end", false;
}

}  // namespace tar_archive
