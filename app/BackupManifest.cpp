#include "app/BackupManifest.h"

#include <strings.h>

#include <limits>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/Crc32.h"
#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "common/RegularFile.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "store/DataFiles.h"

namespace {

bool AllDigits(const std::string& text, std::size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// What a set's file whose read failed is: `lacks` when nothing is under
// its name (the set is not whole), `unreadable` when something is but its
// read failed. A look that did not answer (a failing stick) calls the set
// neither: it names the file and what failed, and the set is not used.
std::string ReadFailureText(const OwnedFolder& set, const std::string& path, const std::string& where,
                            const std::string& lacks, const std::string& unreadable) {
  const Look look = set.LookAt(NameIn(path), LookFor::kFile);
  if (look.NotThere()) return lacks;
  if (look.answer == LookAnswer::kCannotLook)
    return where + " cannot be checked: " + LookText(path, look) + "; " + LookMend(look);
  return unreadable;
}

}  // namespace

Outcome ReadBackupManifestText(const std::string& path, std::string* text) {
  // A manifest is a few hundred bytes; anything beyond a megabyte is not one.
  std::string why;
  if (!ReadRegularFile(path, 1 << 20, text, &why)) return Outcome::FailedCall(why);
  return Outcome();
}

std::string BackupManifestPath(const std::string& folder) {
  return JoinPath(folder, std::string("manifest") + DataFormatMajor() + ".bu");
}

Outcome FileChecksum(const std::string& path, long long limit, long long* size, std::uint32_t* checksum) {
  std::uint32_t crc = 0xFFFFFFFFu;
  long long total = 0;
  std::string why;
  const bool read = ReadRegularFile(
      path, limit,
      [&](const unsigned char* bytes, std::size_t n) {
        crc = Crc32Update(crc, bytes, n);
        total += static_cast<long long>(n);
      },
      &why);
  if (!read) return Outcome::FailedCall(why);
  *size = total;
  *checksum = crc ^ 0xFFFFFFFFu;
  return Outcome();
}

Outcome ParseBackupManifest(const std::string& text, BackupManifest* manifest) {
  *manifest = BackupManifest{};
  std::size_t at = 0;
  int lineNumber = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (const std::size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
    line = TrimLineBlanks(line);
    if (line.empty()) continue;
    const std::size_t eq = line.find('=');
    const std::string key = eq == std::string::npos ? line : TrimLineBlanks(line.substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : TrimLineBlanks(line.substr(eq + 1));
    if (strcasecmp(key.c_str(), "Fiscal Year") == 0 && AllDigits(value, 4) && value.size() == 4) {
      manifest->year = value;
      continue;
    }
    if (strcasecmp(key.c_str(), "File") == 0) {
      // "<size> <checksum> <name>"
      const std::size_t s1 = value.find(' ');
      const std::size_t s2 = s1 == std::string::npos ? s1 : value.find(' ', s1 + 1);
      if (s2 != std::string::npos) {
        const std::string size = value.substr(0, s1), sum = value.substr(s1 + 1, s2 - s1 - 1);
        BackupSetFile file;
        file.name = TrimLineBlanks(value.substr(s2 + 1));
        bool hex = sum.size() == 8;
        for (char c : sum) hex = hex && std::strchr("0123456789abcdefABCDEF", c) && c != '\0';
        if (AllDigits(size, 15) && hex && !file.name.empty() && file.name.find('/') == std::string::npos &&
            file.name.find('\\') == std::string::npos && file.name != "." && file.name != "..") {
          file.size = std::atoll(size.c_str());
          file.checksum = static_cast<std::uint32_t>(std::strtoul(sum.c_str(), nullptr, 16));
          manifest->files.push_back(file);
          continue;
        }
      }
    }
    return Outcome::Failed("line " + std::to_string(lineNumber) + " cannot be read");
  }
  if (manifest->year.empty()) return Outcome::Failed("it names no fiscal year");
  return Outcome();
}

std::string FormatBackupManifest(const BackupManifest& manifest) {
  std::string text = "Fiscal Year = " + manifest.year + "\r\n";
  for (const BackupSetFile& f : manifest.files) {
    char line[64];
    std::snprintf(line, sizeof line, "File = %lld %08x ", f.size, static_cast<unsigned>(f.checksum));
    text += line + f.name + "\r\n";
  }
  return text;
}

Outcome WriteBackupManifest(const std::string& folder, const char* year, const std::vector<std::string>& names) {
  BackupManifest manifest;
  manifest.year = year;
  for (const std::string& name : names) {
    BackupSetFile file;
    file.name = name;
    const Outcome read = FileChecksum(JoinPath(folder, name), std::numeric_limits<long long>::max(), &file.size,
                                      &file.checksum);
    if (!read) return read;
    manifest.files.push_back(file);
  }
  const std::string text = FormatBackupManifest(manifest);
  const std::string path = BackupManifestPath(folder);
  StopPoint(path.c_str());
  if (WriteFileAtomic(path.c_str(), text.data(), text.size()) != 0)
    return Outcome::FailedCall("Could not write " + path);
  return Outcome();
}

const BackupSetFile* FindSetFile(const BackupManifest& manifest, const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  for (const BackupSetFile& f : manifest.files)
    if (strcasecmp(f.name.c_str(), name.c_str()) == 0) return &f;
  return nullptr;
}

Outcome CheckBackupSet(const std::string& folder, const char* year, const std::string& pattern,
                       BackupManifest* manifest) {
  const std::string path = ResolvePathCase(BackupManifestPath(folder));
  const std::string where = "The backup in folder " + folder;
  std::string text;
  // The folder the treasurer picked, as it stands now: every look at the
  // set's files is made in it.
  const OwnedFolder set = OwnedFolder::OpenPicked(FolderHolding(path));
  if (const Outcome read = ReadBackupManifestText(path, &text); !read)
    return Outcome::Failed(
        ReadFailureText(set, path, where,
                        where + " is not a whole backup set: it has no manifest (a backup that did not finish?)",
                        where + " has a manifest that cannot be read: " + read.Text()));
  if (const Outcome parsed = ParseBackupManifest(text, manifest); !parsed)
    return Outcome::Failed(where + " has a damaged manifest: " + parsed.Text());
  if (manifest->year != year) return Outcome::Failed(where + " holds fiscal year " + manifest->year + ", not " + year);
  for (std::size_t i = 0; i < manifest->files.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (strcasecmp(manifest->files[i].name.c_str(), manifest->files[j].name.c_str()) == 0)
        return Outcome::Failed(where + " holds two files whose names differ only in case, " + manifest->files[j].name +
                               " and " + manifest->files[i].name + ": a year's folder takes one of them");
  bool recordFile = false;
  for (const BackupSetFile& f : manifest->files) {
    long long size = -1;
    std::uint32_t sum = 0;
    // Only a regular file of the size the manifest gives is read, and no
    // byte past it: a link to a device or a FIFO in its place would never
    // end the check.
    const std::string file = ResolvePathCase(JoinPath(folder, f.name));
    if (const Outcome read = FileChecksum(file, f.size, &size, &sum); !read)
      return Outcome::Failed(ReadFailureText(
          set, file, where, where + " lacks the file " + f.name,
          where + " is damaged: the file " + f.name + " cannot be read (" + read.Text() + ")"));
    if (size != f.size || sum != f.checksum)
      return Outcome::Failed(where + " is damaged: the file " + f.name + " differs from the one backed up");
    if (EndsWithNoCase(f.name, ".dat") && f.name.find(pattern) != std::string::npos) recordFile = true;
  }
  if (!recordFile) return Outcome::Failed(where + " holds no file of fiscal year " + std::string(year));
  return Outcome();
}
