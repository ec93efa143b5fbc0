// Discovery of the previous installation: its configuration file (version,
// fiscal years and their folders), and the sub-units and members of every
// year.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ConfigFile.h"
#include "common/DlgUtil.h"
#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "wizard/Conversion.h"
#include "wizard/OldFiles.h"
#include "wizard/OldRecords.h"
#include "wizard/Routines.h"

namespace {

// Components of a path after "/" and "\".
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

std::string JoinFrom(const std::string& base, const std::vector<std::string>& parts, std::size_t first) {
  std::string path = base;
  for (std::size_t i = first; i < parts.size(); ++i) path = JoinPath(path, parts[i]);
  return path;
}

// The path of `parts` (from `first`) below `base` as the disk names it:
// older data may differ in the case of its letters, so a part not there as
// written is looked for in its folder in any case. Links on the way are
// followed (the old data is the treasurer's pick). From the first part
// found neither way (or whose folder cannot be listed) the rest stays as
// written: the reads there then say what is wrong.
std::string AsFound(const std::string& base, const std::vector<std::string>& parts, std::size_t first) {
  std::string path = base;
  for (std::size_t i = first; i < parts.size(); ++i) {
    const std::string exact = JoinPath(path, parts[i]);
    if (!LookAtPicked(exact, LookFor::kFile).NotThere()) {
      path = exact;
      continue;
    }
    std::vector<OwnedFolder::Entry> entries;
    std::string found;
    if (OwnedFolder::OpenPicked(path).List(&entries).answer == LookAnswer::kFolder)
      for (const OwnedFolder::Entry& e : entries)
        if (strcasecmp(e.name.c_str(), parts[i].c_str()) == 0) {
          found = e.name;
          break;
        }
    if (found.empty()) return JoinFrom(path, parts, i);
    path = JoinPath(path, found);
  }
  return path;
}

void RemoveRepeats(std::vector<std::string>& list) {
  std::vector<std::string> kept;
  for (const std::string& s : list)
    if (std::find(kept.begin(), kept.end(), s) == kept.end()) kept.push_back(s);
  list.swap(kept);
}

// The previous installation's configuration in `folder`: the newest
// version's name there, `version` that version (0 when none is there).
wiz::OldFile FindOldConfig(const std::string& folder, int* version) {
  wiz::OldFile config;
  *version = 0;
  for (int n = 4; n >= 1; --n) {
    config = wiz::ReadOldFile(JoinPath(folder, OldConfigFile::Name(n)), kMostOldTextBytes);
    if (config.found != wiz::OldFile::Found::kMissing) {
      *version = n;
      break;
    }
  }
  return config;
}

// A year as an old configuration writes it, two digits or four.
int OldConfigYear(const std::string& text) {
  const int year = std::atoi(text.c_str());
  return year < 100 ? ExpandYear(year) : year;
}

// What the lines of an old configuration say, read in any case of their
// letters: each year's folder as the old program wrote it ("c:\troop\fy08"),
// in the order of the years (a year's lines in their own order); the
// import folder of the last line naming one; the current fiscal year.
struct OldConfigSays {
  std::vector<std::pair<std::string, std::string>> folders;  // year, folder
  std::optional<std::string> importFolder;
  std::string fiscalYear;
};

OldConfigSays ReadOldConfigLines(const std::vector<std::string>& lines) {
  OldConfigSays says;
  std::string key, value;
  for (std::string line : lines) {
    line = wiz::Trim(wiz::ToUpper(line), true, true);
    if (!wiz::SplitKeyValue(line, key, value)) continue;
    key = wiz::Trim(key, false, true);
    value = wiz::Trim(value, true, false);
    if (key == "DATA DIRECTORY" || key == "DATA FOLDER") {
      value = wiz::ToLower(value);
      const std::size_t slash = value.find('/');
      if (slash == std::string::npos) continue;
      char year[16];
      std::snprintf(year, sizeof year, "%04d", OldConfigYear(value.substr(0, slash)));
      says.folders.emplace_back(year, value.substr(slash + 1));
    } else if (key == "IMPORT DIRECTORY") {
      says.importFolder = value;
    } else if (key == "FISCAL YEAR") {
      says.fiscalYear = std::to_string(OldConfigYear(value));
    }
  }
  std::stable_sort(says.folders.begin(), says.folders.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return says;
}

}  // namespace

std::string CConversion::MapOldPath(const std::string& oldPath) const {
  std::string path = oldPath;
  bool drive = path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
  if (drive) path = path.substr(2);
  std::vector<std::string> parts = Components(path);
  if (drive && !driveRoot_.empty()) return AsFound(driveRoot_, parts, 0);
  if (!drive && !path.empty() && (path[0] == '/' || path[0] == '\\')) return AsFound("/", parts, 0);
  if (!drive) return AsFound(oldFolder_, parts, 0);
  // The previous installation folder stands for the old program folder:
  // the longest tail of the old path that exists below it is the folder. A
  // tail whose look does not answer is taken, never passed over for a
  // shorter one: the reads of its files then say why they fail.
  for (std::size_t first = 0; first < parts.size(); ++first) {
    std::string candidate = AsFound(oldFolder_, parts, first);
    if (!LookAtPicked(candidate, LookFor::kFolder).NotThere()) return candidate;
  }
  return parts.empty() ? oldFolder_ : JoinPath(oldFolder_, parts.back());
}

std::string CConversion::OldFilePath(int yearIndex, int fileType) const {
  if (yearIndex < 0 || static_cast<std::size_t>(yearIndex) >= oldFolders_.size()) return std::string();
  const ConversionFileType& t = ConversionFileTypeTable[fileType];
  std::string name = std::string(t.stem) + std::to_string(oldVersion_) + (t.perYear ? YearYY(yearIndex) : "") +
                     t.extension;
  return AsFound(oldFolders_[static_cast<std::size_t>(yearIndex)], {name}, 0);
}

std::string CConversion::NewFilePath(int yearIndex, int fileType) const {
  const ConversionFileType& t = ConversionFileTypeTable[fileType];
  std::string name = std::string(t.stem) + std::to_string(newVersion_) + (t.perYear ? YearYY(yearIndex) : "") +
                     t.extension;
  if (!t.perYear) return JoinPath(rootFolder_, name);
  return JoinPath(newFolders_[static_cast<std::size_t>(yearIndex)], name);
}

void CConversion::MakeDefaultFolders() {
  newFolders_.resize(years_.size());
  if (rootFolder_.empty()) return;
  for (std::size_t i = 0; i < years_.size(); ++i) newFolders_[i] = DefaultFolder(static_cast<int>(i));
}

std::string CConversion::DefaultFolder(int y) const {
  const std::size_t i = static_cast<std::size_t>(y);
  if (rootFolder_.empty() || y < 0 || i >= years_.size()) return std::string();
  return JoinPath(rootFolder_, "fy" + years_[i]);
}

int CConversion::ReadOldConfig() {
  last_ = Outcome();
  if (importFolder_.empty()) importFolder_ = appType_ == 1 ? "c:\\gavrel\\data" : "c:\\kelvon\\data";
  if (oldFolder_.empty()) {
    Fail("No source database folder has been defined");
    return 0;
  }
  years_.clear();
  oldFolders_.clear();
  SetWaitCursor(1);
  int version = 0;
  const wiz::OldFile config = FindOldConfig(oldFolder_, &version);
  TakeOldConfig(config, version);
  // Refused, the previous installation is asked for again.
  if (!Ok()) oldFolder_.clear();
  selection_.assign(years_.size(), 1);
  yearStatus_.assign(years_.size(), 0);
  MakeDefaultFolders();
  SetWaitCursor(0);
  return Ok() ? 1 : 0;
}

void CConversion::TakeOldConfig(const wiz::OldFile& config, int version) {
  const std::string& name = config.path;
  std::vector<std::string> lines;
  const Outcome read =
      config.found == wiz::OldFile::Found::kRead ? wiz::TextLines(config.bytes, OldConfigFile::kLineChars, &lines) : Outcome();
  if (!version) {
    Fail("Could not find old configuration file:  " + name);
    return;
  }
  if (config.found == wiz::OldFile::Found::kRefused) {
    last_ = config.refusal;
    return;
  }
  if (!SetOldVersion(version)) return;
  if (!read) {
    Fail(name + " cannot be read: " + read.Text());
    return;
  }
  const OldConfigSays says = ReadOldConfigLines(lines);
  if (says.importFolder) importFolder_ = *says.importFolder;
  for (const auto& [year, folder] : says.folders) {
    years_.push_back(year);
    oldFolders_.push_back(MapOldPath(folder));
  }
  // Nothing to convert is no installation ready for use. Every line of a
  // whole file ends with its line end: a file cut short may have lost the
  // years after the cut.
  if (years_.empty())
    Fail("The old configuration file names no fiscal year:  " + name);
  else if (!config.bytes.empty() && config.bytes.back() != '\n')
    Fail(name + " is damaged: its last line is cut short");
  else if (!says.fiscalYear.empty() && std::find(years_.begin(), years_.end(), says.fiscalYear) == years_.end())
    Fail(name + " is damaged: its current fiscal year " + says.fiscalYear + " has no data folder");
}

int CConversion::ScanOldData() {
  last_ = Outcome();
  oldSubunits_.clear();
  members_.clear();
  const int size = OldMemberRecord::Size(oldVersion_);
  for (std::size_t i = 0; i < years_.size() && Ok(); ++i) {
    const int y = static_cast<int>(i);
    SetWaitCursor(1);
    const wiz::OldFile unit = wiz::ReadOldFile(OldFilePath(y, kFileUnit), kMostOldTextBytes);
    std::vector<std::string> lines;
    const Outcome read =
        unit.found == wiz::OldFile::Found::kRead ? wiz::TextLines(unit.bytes, OldUnitFile::kLineChars, &lines) : Outcome();
    if (!read) {
      Fail(unit.path + " cannot be read: " + read.Text());
    } else if (unit.found == wiz::OldFile::Found::kRead) {
      std::string key, value;
      for (const std::string& line : lines) {
        if (!wiz::SplitKeyValue(wiz::TrimLineEnd(line), key, value)) continue;
        if (wiz::EqualNoCase(wiz::Trim(key, false, true), "subunit"))
          oldSubunits_.push_back(wiz::Trim(value, true, false));
      }
    } else if (unit.found == wiz::OldFile::Found::kRefused) {
      last_ = unit.refusal;
    } else {
      Fail("Failed Open:  " + unit.path);
    }
    const wiz::OldFile members =
        Ok() && size > 0 ? wiz::ReadOldFile(OldFilePath(y, kFileScout), MostOldRecordBytes(size)) : wiz::OldFile();
    if (!Ok()) {
    } else if (members.found == wiz::OldFile::Found::kRefused) {
      last_ = members.refusal;
    } else if (members.found == wiz::OldFile::Found::kMissing) {
      Fail("Failed Open:  " + (size > 0 ? members.path : OldFilePath(y, kFileScout)));
    } else {
      const std::size_t each = static_cast<std::size_t>(size);
      for (std::size_t at = 0; at + each <= members.bytes.size(); at += each) {
        const BYTE* r = reinterpret_cast<const BYTE*>(members.bytes.data()) + at;
        // A deleted member is no one to choose.
        if (r[OldMemberRecord::StatusOffset(oldVersion_)] == kStatusDeleted) continue;
        std::string first, last;
        int youth = 1;
        if (oldVersion_ == 3) {
          first = wiz::OldText(r, 16, 12);
          last = wiz::OldText(r, 0, 16);
          youth = wiz::OldI16(r, 330) != 0;
        } else {
          first = wiz::OldText(r, 0, 12);
          last = wiz::OldText(r, 12, 16);
          if (oldVersion_ == 2) youth = wiz::OldI16(r, 52) != 0;
          else youth = !(!adultSubunit_.empty() && wiz::OldText(r, 28, 14) == adultSubunit_);
        }
        if (!first.empty() || !last.empty()) members_.push_back(wiz::JoinMarkedName(youth, first.c_str(), last.c_str()));
      }
    }
    SetWaitCursor(0);
  }
  RemoveRepeats(members_);
  RemoveRepeats(oldSubunits_);
  // The installation cannot be read whole: the source page must be offered
  // again, as after a failed reading of its configuration.
  if (!Ok()) oldFolder_.clear();
  return Ok() ? 1 : 0;
}

int CConversion::ChooseAdultSubunit(const std::string& name) {
  last_ = Outcome();
  if (name == adultSubunit_) return 1;
  adultSubunit_ = name;
  // Only the first version tells adults by their sub-unit.
  if (oldVersion_ != 1 || oldFolder_.empty()) return 1;
  const std::vector<std::string> before = members_;
  if (!ScanOldData()) return 0;
  auto unmarked = [](const std::string& display) { return display.empty() ? display : display.substr(1); };
  for (std::string& chosen : subunitMembers_) {
    if (std::find(before.begin(), before.end(), chosen) == before.end()) continue;
    for (const std::string& now : members_)
      if (unmarked(now) == unmarked(chosen)) {
        chosen = now;
        break;
      }
  }
  return 1;
}
