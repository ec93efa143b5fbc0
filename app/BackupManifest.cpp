#include "app/BackupManifest.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <utility>

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/Backup.h"
#include "common/Crc32.h"
#include "common/Dates.h"
#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "common/RegularFile.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"
#include "platform/base/OwnFile.h"
#include "store/DataFiles.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "store/YearsBeside.h"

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
std::string ReadFailureText(const OwnedFolder& set, const std::string& name, const std::string& where,
                            const std::string& lacks, const std::string& unreadable) {
  const Look look = set.LookAt(name, LookFor::kFile);
  if (look.NotThere()) return lacks;
  if (look.answer == LookAnswer::kCannotLook)
    return where + " cannot be checked: " + LookText(set.PathOf(name), look) + "; " + LookMend(look);
  return unreadable;
}

}  // namespace

Outcome ReadBackupManifestText(const OwnedFolder& folder, const std::string& name, std::string* text) {
  // A manifest is a few hundred bytes; anything beyond a megabyte is not one.
  std::string why;
  if (!ReadRegularFile(folder, name, 1 << 20, text, &why)) return Outcome::FailedCall(why);
  return Outcome();
}

std::string BackupManifestName() { return std::string("manifest") + DataFormatMajor() + ".bu"; }

std::string BackupManifestPath(const std::string& folder) { return JoinPath(folder, BackupManifestName()); }

std::string UnitSettingsCopyName() { return std::string("unitset") + DataFormatMajor() + ".bu"; }

Outcome FileChecksum(const OwnedFolder& folder, const std::string& name, long long limit, long long* size,
                     std::uint32_t* checksum) {
  std::uint32_t crc = 0xFFFFFFFFu;
  long long total = 0;
  std::string why;
  const bool read = ReadRegularFile(
      folder, name, limit,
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
    if (strcasecmp(key.c_str(), "Made") == 0 && manifest->made.empty() && value.size() == 8 && AllDigits(value, 8)) {
      manifest->made = value;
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
  if (manifest.made.size() == 8) text += "Made = " + manifest.made + "\r\n";
  for (const BackupSetFile& f : manifest.files) {
    char line[64];
    std::snprintf(line, sizeof line, "File = %lld %08x ", f.size, static_cast<unsigned>(f.checksum));
    text += line + f.name + "\r\n";
  }
  return text;
}

std::string BackupMadeText(const std::string& made) {
  if (made.size() != 8 || !IsCalendarDate(made.c_str())) return std::string();
  char date[40] = "";
  FormatDate(made.c_str(), DF_YYYYMMDD, DF_LONG, date);
  return date;
}

Outcome WriteBackupManifest(const OwnedFolder& folder, const char* year, const std::vector<std::string>& names) {
  BackupManifest manifest;
  manifest.year = year;
  // The day it was made, as the program takes today (the one date of the
  // set that none of its files holds).
  if (IsCalendarDate(TodayDate)) manifest.made = TodayDate;
  for (const std::string& name : names) {
    BackupSetFile file;
    file.name = name;
    const Outcome read =
        FileChecksum(folder, name, std::numeric_limits<long long>::max(), &file.size, &file.checksum);
    if (!read) return read;
    manifest.files.push_back(file);
  }
  const std::string text = FormatBackupManifest(manifest);
  const std::string path = folder.PathOf(BackupManifestName());
  StopPoint(path.c_str());
  if (!folder.WriteWhole(BackupManifestName(), text.data(), text.size()))
    return Outcome::FailedCall("Could not write " + path);
  return Outcome();
}

Outcome WriteBackupManifest(const std::string& folder, const char* year, const std::vector<std::string>& names) {
  return WriteBackupManifest(OwnedFolder::OpenPicked(folder), year, names);
}

const BackupSetFile* FindSetFile(const BackupManifest& manifest, const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  for (const BackupSetFile& f : manifest.files)
    if (strcasecmp(f.name.c_str(), name.c_str()) == 0) return &f;
  return nullptr;
}

namespace {

// The year's record file `name` is of fiscal year `yy`, or null.
const YearFileKind* RecordFileKind(const std::string& name, const std::string& yy) {
  for (const YearFileKind& kind : kYearFiles)
    if (strcasecmp(name.c_str(), YearFileName(kind, yy).c_str()) == 0) return &kind;
  return nullptr;
}

// The first two files of the manifest (in its order) whose names differ
// only in case, or a pair of equal indices when there are none. The names
// are sorted once, letters folded, so that a manifest of many names is
// checked in a moment rather than every name against every other.
std::pair<std::size_t, std::size_t> NamesTwiceInCase(const BackupManifest& manifest) {
  const std::vector<BackupSetFile>& files = manifest.files;
  std::vector<std::size_t> order(files.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto folded = [&](std::size_t a, std::size_t b) {
    const int c = strcasecmp(files[a].name.c_str(), files[b].name.c_str());
    return c != 0 ? c < 0 : a < b;
  };
  std::sort(order.begin(), order.end(), folded);
  std::pair<std::size_t, std::size_t> first{0, 0};
  for (std::size_t k = 1; k < order.size(); ++k) {
    if (strcasecmp(files[order[k - 1]].name.c_str(), files[order[k]].name.c_str()) != 0) continue;
    // The pair the manifest meets first: the later name of it the earliest.
    if (first.first == first.second || order[k] < first.second) first = {order[k - 1], order[k]};
  }
  return first;
}

}  // namespace

long long BackupSetFileMostBytes(const std::string& name, const std::string& yy) {
  if (const YearFileKind* kind = RecordFileKind(name, yy)) return YearFileMostBytes(*kind);
  const std::string major = DataFormatMajor();
  for (const ProgramFileCopy& p : ProgramFileCopies(""))
    if (strcasecmp(name.c_str(), (p.stem + major + ".bu").c_str()) == 0) return p.mostBytes;
  // No file a set of this program holds: no more than the largest a year's
  // file may be.
  long long most = 0;
  for (const YearFileKind& kind : kYearFiles) most = std::max(most, YearFileMostBytes(kind));
  return most;
}

std::string UnreadableSetFolderText(const std::string& folder, const Look& look) {
  struct stat st {};
  const bool refused = look.answer == LookAnswer::kCannotLook && (look.error == EACCES || look.error == EPERM);
  if (refused && (look.where.empty() || look.where == folder) && LookAtPicked(folder, LookFor::kFolder, &st).There() &&
      st.st_uid != ::geteuid()) {
    const std::string owner = UserName(st.st_uid);
    return "The folder " + folder + " belongs to another user (" + owner +
           "), whose permissions let only that user read it: it is not yours to read. Ask " + owner +
           " (or the computer's administrator) to copy the backup set into a folder of yours, then restore from "
           "that folder.";
  }
  return LookText(folder, look) + ". " + LookMendSentence(look);
}

Outcome CheckBackupSet(const OwnedFolder& set, const char* year, const std::string& pattern, BackupManifest* manifest,
                       BackupSetUnit* unit, BooksYear* dated) {
  if (unit) *unit = BackupSetUnit{};
  if (dated) *dated = BooksYear{};
  const std::string where = "The backup in folder " + set.Path();
  // The folder the treasurer picked, opened once: every look at the set's
  // files and every read of them is made in it, each name as it is listed
  // (older sets may have names in another case).
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = set.List(&entries); listed.answer != LookAnswer::kFolder && !listed.NotThere())
    return Outcome::Failed(where + " cannot be checked: " + UnreadableSetFolderText(set.Path(), listed),
                           listed.error);
  const std::string manifestName = YearFolder::NameAsListed(entries, BackupManifestName());
  std::string text;
  if (const Outcome read = ReadBackupManifestText(set, manifestName, &text); !read)
    return Outcome::Failed(
        ReadFailureText(set, manifestName, where,
                        where + " is not a whole backup set: it has no manifest (a backup that did not finish?)",
                        where + " has a manifest that cannot be read: " + read.Text()));
  if (const Outcome parsed = ParseBackupManifest(text, manifest); !parsed)
    return Outcome::Failed(where + " has a damaged manifest: " + parsed.Text());
  if (manifest->year != year) return Outcome::Failed(where + " holds fiscal year " + manifest->year + ", not " + year);
  if (const std::pair<std::size_t, std::size_t> twice = NamesTwiceInCase(*manifest); twice.first != twice.second)
    return Outcome::Failed(where + " holds two files whose names differ only in case, " +
                           manifest->files[twice.first].name + " and " + manifest->files[twice.second].name +
                           ": a year's folder takes one of them");
  const std::string yy = std::string(year).substr(2);
  // Every file bounded as the open bounds it, before a byte of any is read:
  // neither the manifest nor the folder may give one more.
  for (const BackupSetFile& f : manifest->files) {
    const long long most = BackupSetFileMostBytes(f.name, yy);
    const Look look = set.LookAt(YearFolder::NameAsListed(entries, f.name), LookFor::kFile);
    const long long size = std::max(f.size, look.There() ? look.size : 0LL);
    if (size > most)
      return Outcome::Failed(where + " is not restored: its file " + f.name + " holds " + std::to_string(size) +
                             " bytes, more than the program ever takes that file to hold (" + std::to_string(most) +
                             " bytes); nothing of it was read or copied");
  }
  bool recordFile = false;
  for (const BackupSetFile& f : manifest->files) {
    long long size = -1;
    std::uint32_t sum = 0;
    // Only a regular file of the size the manifest gives is read, and no
    // byte past it: a link to a device or a FIFO in its place would never
    // end the check.
    const std::string name = YearFolder::NameAsListed(entries, f.name);
    if (const Outcome read = FileChecksum(set, name, f.size, &size, &sum); !read)
      return Outcome::Failed(ReadFailureText(
          set, name, where, where + " lacks the file " + f.name,
          where + " is damaged: the file " + f.name + " cannot be read (" + read.Text() + ")"));
    if (size != f.size || sum != f.checksum)
      return Outcome::Failed(where + " is damaged: the file " + f.name + " differs from the one backed up");
    if (EndsWithNoCase(f.name, ".dat") && f.name.find(pattern) != std::string::npos) recordFile = true;
  }
  if (!recordFile) return Outcome::Failed(where + " holds no file of fiscal year " + std::string(year));
  // The books are the year as every look judges them (store/BooksYear.h):
  // a set whose unit file dates them otherwise than their transactions
  // tell is restored only with its unit file mended, asked first; one that
  // cannot be told, or another year's books under this year's names, is
  // refused, naming why.
  const YearFolder books(&set, yy);
  BooksYear of;
  const Outcome ofYear =
      YearBooks(books, YearBooks::Read::kCopies).OfYear(year, where, &of, YearsListedBeside(std::atoi(year)));
  if (!ofYear && of.verdict != BooksVerdict::kMend)
    return ofYear.As(ofYear.Text() + ". Nothing of it was restored" +
                     (of.verdict == BooksVerdict::kNotTold ? ". " : ": ") +
                     BooksYearWay(of, year, set.PathOf(of.unitFile), std::string()));
  if (dated) *dated = of;
  // The unit it is of, as its copy of the unit settings names it.
  if (unit) {
    const std::string copy = YearFolder::NameAsListed(entries, UnitSettingsCopyName());
    if (FindSetFile(*manifest, copy)) *unit = UnitSettingsIn(set, copy);
  }
  return Outcome();
}

BackupSetUnit UnitSettingsIn(const OwnedFolder& folder, const std::string& name) {
  BackupSetUnit unit;
  if (folder.LookAt(name, LookFor::kFile).NotThere()) return unit;
  unit.damaged = true;
  // Read as the program reads its own, and taken only whole: a copy cut
  // short, garbage, or one holding none of the settings says no unit.
  UnitSettings settings;
  std::string error;
  unit.known = ReadUnitSettingsIn(folder, name, &settings, &error) == 1;
  if (!unit.known) return unit;
  unit.damaged = false;
  unit.type = settings.unitType;
  unit.number = settings.unitNumber;
  return unit;
}

BackupSetUnit InstallationUnit(const OwnedFolder& program) {
  return UnitSettingsIn(program, NameIn(UnitSettingsPath(program.Path())));
}

bool SameUnit(const BackupSetUnit& a, const BackupSetUnit& b) { return a.type == b.type && a.number == b.number; }

Outcome CheckBackupSet(const std::string& folder, const char* year, const std::string& pattern,
                       BackupManifest* manifest, BackupSetUnit* unit, BooksYear* dated) {
  return CheckBackupSet(OwnedFolder::OpenPicked(folder), year, pattern, manifest, unit, dated);
}
