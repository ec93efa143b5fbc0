// The files of the new installation outside the year folders: preferences,
// worksheets, the configuration and the stored unit settings; and the
// empty account-group files of each year.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/ConfigFile.h"
#include "common/ConfigSetting.h"
#include "common/FileUtil.h"
#include "common/FolderPaths.h"
#include "common/KeyValueLines.h"
#include "common/LabelStocks.h"
#include "common/Settings.h"
#include "common/StrUtil.h"
#include "common/StopPoint.h"
#include "common/TextFileMark.h"
#include "common/UnitSettings.h"
#include "common/UserManual.h"
#include "platform/base/CString.h"
#include "store/YearFiles.h"
#include "wizard/Conversion.h"
#include "wizard/NewFile.h"
#include "wizard/OldFiles.h"
#include "wizard/OldRecords.h"
#include "wizard/ProgramFiles.h"
#include "wizard/Routines.h"

int CConversion::ConvertUserData() {
  last_ = Outcome();
  const std::string name = NewFilePath(0, kFileUdata);
  // Settings a main program of this version already wrote are kept: the
  // three keys are written in place. A file that cannot be looked at, or
  // what the program never makes there, is left as it is.
  const wiz::OwnFile there = wiz::LookAtOwnFile(name);
  if (there.found == wiz::OwnFile::Found::kNeither) last_ = there.failure;
  else if (there.found == wiz::OwnFile::Found::kNone) CreateEmpty(name);
  if (Ok() && WriteFaults(name)) Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, name));
  if (Ok()) {
    SettingsSection* s = CallFails(FileCall::kOpen, name) ? nullptr : OpenSettingsSection(name.c_str(), "CONFIG");
    if (s) {
      // The keys in their order, each reaching the disk, up to the first
      // that fails; the section is closed whatever happened.
      auto put = [&](const auto& write) { return !CallFails(FileCall::kWrite, name) && write() == 1; };
      bool ok = put([&] { return PutSettingInt(s, 'D', 0); }) && put([&] { return PutSettingInt(s, 'E', 0); }) &&
                put([&] { return PutSettingPathChosenHere(s, 'F', nullptr, importFolder_.c_str()); });
      ok = CloseSettingsSection(s) == 1 && !CallFails(FileCall::kClose, name) && ok;
      if (!ok) Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, name));
    } else {
      // A section that cannot be opened is a write that did not happen,
      // said with the system's words for its open.
      FailCall(wiz::FormatErrorTextStr(wiz::kErrWrite, name));
    }
  }
  AddStatus("Preferences", Ok() ? kStatusSuccessful : kStatusFailed);
  return Ok() ? 1 : 0;
}

int CConversion::ConvertWorksheets() {
  last_ = Outcome();
  const std::string newName = NewFilePath(0, kFileWorksht);
  // Versions 1 and 2 had no worksheet records: their file is read only to
  // learn that it is there, and the new one stays empty.
  const bool records = oldVersion_ == 3;
  const wiz::OldFile old =
      wiz::ReadOldFile(JoinPath(oldFolder_, "worksht" + std::to_string(oldVersion_) + ".dat"),
                       records ? MostOldRecordBytes(OldWorksheetRecord::kSize) : kMostOldTextBytes);
  const std::size_t minSize = records ? OldWorksheetRecord::kSize : 1;
  if (old.found == wiz::OldFile::Found::kRefused) {
    last_ = old.refusal;
  } else if (old.bytes.size() < minSize) {
    CreateEmpty(newName);
  } else {
    NewFile out;
    OwnedFolder alone;
    if (!out.Open(FolderOfNew(newName, &alone), NameIn(newName))) {
      last_ = out.OpenFailure(wiz::kErrOpen);
    } else if (records) {
      // A short record at the end ends the copy.
      for (std::size_t at = 0; Ok() && at + OldWorksheetRecord::kSize <= old.bytes.size(); at += OldWorksheetRecord::kSize) {
        BYTE rec[128] = {};
        std::memcpy(rec, old.bytes.data() + at, OldWorksheetRecord::kSize);  // title and ten headings at the same offsets
        if (!out.Write(rec, sizeof rec)) Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, newName));
      }
    }
    CloseNew(out);
  }
  AddStatus("Worksheets", Ok() ? kStatusSuccessful : kStatusFailed);
  return Ok() ? 1 : 0;
}

namespace {

struct ExistingConfig {
  bool exists = false;
  // What kept the file from being read (it is then none of the above).
  Outcome unread;
  std::string currentYear;
  std::string programFolder;                                  // as the file names it
  std::vector<std::pair<std::string, std::string>> folders;  // year, folder
  std::vector<std::string> otherLines;                       // kept as they are
};

// The most a configuration holds: a line for each of the years the
// installation lists, and a few settings.
constexpr long long kMostConfigBytes = 1 << 20;

// The configuration already in the program folder (the installation may be
// in use): its current year, its years' folders and its other settings.
ExistingConfig ReadExistingConfig(const std::string& name) {
  ExistingConfig c;
  const wiz::OwnFile file = wiz::ReadOwnFile(name, kMostConfigBytes);
  if (file.found == wiz::OwnFile::Found::kNeither) c.unread = file.failure;
  if (file.found != wiz::OwnFile::Found::kThere) return c;
  c.exists = true;
  // Its folders are the disk's bytes, each taken as text, as the main
  // program reads them.
  std::string text = file.bytes;
  if (const Outcome read = TakePathFileText(&text); !read) {
    c.unread = Outcome::Failed(name + " cannot be read: " + read.Text() + "; it was left as it is");
    return c;
  }
  std::string line;
  // A line's text ends at a NUL byte; each is read as the main program
  // reads it, so that what it lists stays listed as it takes it: a year
  // listed twice has the folder of its last line, a year of two digits is
  // the year in full, and a key it does not know is kept as it is.
  for (std::size_t at = 0; NextTextLine(text, &at, &line);) {
    const ConfigSetting setting = ReadConfigSetting(line);
    std::string year, folder;
    if (setting.valued && setting.name == "FISCAL YEAR") {
      c.currentYear = setting.value;
    } else if (setting.valued && setting.name == "DATA FOLDER") {
      // A year's line the main program refuses keeps it from starting on
      // the file: it is not written over with a list that leaves it out.
      if (!ReadDataFolder(setting.value, &year, &folder)) {
        c.unread = Outcome::Failed(name + " cannot be read: its line \"" + setting.key + " = " + setting.value +
                                   "\" names no year's data folder; it was left as it is");
        c.folders.clear();
        return c;
      }
      const auto listed = std::find_if(c.folders.begin(), c.folders.end(),
                                       [&](const auto& f) { return f.first == year; });
      if (listed == c.folders.end()) c.folders.emplace_back(year, folder);
      else listed->second = folder;
    } else if (setting.valued && setting.name == "PROGRAM FOLDER") {
      c.programFolder = setting.value;
    } else if (const std::string kept = TrimChars(line, kBlanksAndReturn, kBlanksAndReturn); !kept.empty()) {
      c.otherLines.push_back(kept);
    }
  }
  // So does a year its last line leaves with no folder.
  for (const auto& [year, folder] : c.folders)
    if (folder.empty()) {
      c.unread = Outcome::Failed(name + " cannot be read: it lists " + year +
                                 " with no data folder; it was left as it is");
      c.folders.clear();
      return c;
    }
  return c;
}

// Why the main program would not start on a configuration listing
// `folders` (year, folder): a folder longer than it takes. Empty when it
// would.
std::string FolderTooLong(const std::map<std::string, std::string>& folders) {
  for (const auto& [year, folder] : folders)
    if (folder.size() >= sizeof FiscalYearNode::folder)
      return "the data folder of " + year + " is longer than the program takes (" +
             std::to_string(sizeof FiscalYearNode::folder - 1) + " bytes)";
  return std::string();
}

}  // namespace

int CConversion::ConvertConfig() {
  last_ = Outcome();
  const std::string name = NewFilePath(0, kFileConfig);
  // The years this run converted join those the installation already has:
  // a year not converted now keeps its folder.
  const ExistingConfig existing = ReadExistingConfig(name);
  if (!existing.unread) {
    // Its years would be lost from the list: it is left as it is.
    last_ = existing.unread;
    AddStatus("Configuration", kStatusFailed);
    return 0;
  }
  // The configuration is written naming this program folder: its years
  // are taken as the main program's start takes them, those under the
  // program folder it named under this one, so that a program folder
  // copied with its configuration keeps working on its own years, never
  // on the original's.
  std::map<std::string, std::string> folders;
  for (const auto& [year, folder] : existing.folders)
    folders.emplace(year, ListedFolderWhereTheProgramRuns(folder, existing.programFolder, rootFolder_));
  std::string latest;
  for (std::size_t i = 0; i < years_.size(); ++i) {
    const bool converted = i < yearStatus_.size() && yearStatus_[i] == kStatusSuccessful;
    if (!converted && !kept_.count(i)) continue;
    // A year listed under its folder by another name (a link) keeps the
    // name the installation gave it; a kept year listed elsewhere stays
    // where the installation has it.
    const auto listed = folders.find(years_[i]);
    if (listed == folders.end() || (converted && !SameFolderPath(listed->second, newFolders_[i])))
      folders[years_[i]] = newFolders_[i];
    if (years_[i] > latest) latest = years_[i];
  }
  // The year in use stays current while it is still listed.
  if (!existing.currentYear.empty() && folders.count(existing.currentYear)) latest = existing.currentYear;
  if (latest.empty() && !folders.empty()) latest = folders.rbegin()->first;
  if (latest.empty() && !years_.empty()) latest = years_[0];
  if (folders.empty()) {
    // A configuration naming no data folder opens nothing: it never
    // replaces one, and none is written. When a year failed, its message
    // says why; else the run says what to do.
    // Nothing of the run can be opened then: the run failed.
    if (std::find(yearStatus_.begin(), yearStatus_.end(), static_cast<unsigned>(kStatusError)) != yearStatus_.end()) {
      AddStatus("Configuration", kStatusFailed);
      return 0;
    }
    Fail("No fiscal year was converted: " + name + (existing.exists ? " was left as it was" : " was not written") +
         ".\nSelect a year to convert and run the conversion again");
    AddStatus("Configuration", kStatusFailed);
    return 0;
  }
  // A folder holding a line break would write lines of its own, and one
  // longer than the main program takes would keep it from starting: such a
  // configuration is never written, the one there left as it is.
  KeyValueText text(LineValues::kNames, "\n");
  text.Add("Fiscal Year\t= ", latest);
  text.Add("Program Folder\t= ", rootFolder_);
  // A setting kept is written whole as it was, the main program's reading
  // of it unchanged: read as a line, it holds no line break, and whatever
  // else its value holds (a tab inside a setting the program does not
  // know) was there before.
  for (const std::string& line : existing.otherLines) text.Add(line, std::string());
  for (const auto& [year, folder] : folders) text.Add("Data Folder\t= ", year + "/" + folder);
  if (const std::string refused = text.Refusal() ? FolderTooLong(folders) : text.Refusal().Text(); !refused.empty()) {
    last_ = Outcome::Failed(name + " was not written: " + refused);
    AddStatus("Configuration", kStatusFailed);
    return 0;
  }
  // Written through a temporary file and a rename: a failure leaves the
  // old file (or none), never half of one.
  StopPoint(name.c_str());
  OwnedFolder alone;
  if (CallFails(FileCall::kReplace, name) ||
      !FolderOfNew(name, &alone).WriteWhole(NameIn(name), text.Text().data(), text.Text().size())) {
    Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, name));
  }
  AddStatus("Configuration", Ok() ? kStatusSuccessful : kStatusFailed);
  return Ok() ? 1 : 0;
}

int CConversion::ConvertUnitSettings() {
  last_ = Outcome();
  const std::string name = UnitSettingsPath(rootFolder_);
  UnitSettings settings;
  std::string unread;
  // A password already set for this installation stays: settings that
  // cannot be read are left as they are, never written over with none.
  const wiz::OwnFile there = wiz::LookAtOwnFile(name);
  if (there.found == wiz::OwnFile::Found::kNeither) last_ = there.failure;
  else if (there.found == wiz::OwnFile::Found::kThere && !ReadUnitSettings(name, &settings, &unread))
    Fail(unread + "; it was left as it is, and the conversion does not go on without the password it may hold");
  if (Ok()) {
    settings.unitType = GetMainUnitType();
    if (!unitNumber_.empty()) settings.unitNumber = unitNumber_;
    std::string why;
    if (CallFails(FileCall::kReplace, name) || !WriteUnitSettings(name, settings, &why))
      Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, name) + (why.empty() ? std::string() : ": " + why));
  }
  AddStatus("Unit Settings", Ok() ? kStatusSuccessful : kStatusFailed);
  return Ok() ? 1 : 0;
}

int CConversion::ConvertLabels() {
  last_ = Outcome();
  // The old versions' label stocks are not carried over: the installation
  // gets the predefined ones, the default label among them. Labels a main
  // program of this version already keeps there stay, and so does a file
  // that cannot be looked at.
  const std::string name = JoinPath(rootFolder_, "labels" + std::to_string(newVersion_) + ".dat");
  const wiz::OwnFile there = wiz::LookAtOwnFile(name);
  if (there.found == wiz::OwnFile::Found::kNeither) {
    last_ = there.failure;
  } else if (there.size < static_cast<long long>(sizeof(MailLabelDef))) {
    const std::vector<MailLabelDef> stocks = PredefinedLabelStocks();
    OwnedFolder alone;
    if (CallFails(FileCall::kReplace, name) ||
        !FolderOfNew(name, &alone).WriteWhole(NameIn(name), stocks.data(), stocks.size() * sizeof(MailLabelDef)))
      Fail(wiz::FormatErrorTextStr(wiz::kErrWrite, name));
  }
  AddStatus("Mailing Labels", Ok() ? kStatusSuccessful : kStatusFailed);
  return Ok() ? 1 : 0;
}

int CConversion::InstallManual() {
  bool read = false;
  const Outcome installed = InstallUserManual(programOwner_, rootFolder_, &read);
  // A program folder that did not take the manual's write takes no
  // configuration either: the run ends before it lists a year, and is
  // simply run again, as after any other failed write of the run.
  if (!installed && read) {
    AddStatus("User Manual", kStatusFailed);
    last_ = installed;
    return 0;
  }
  // The books do not wait on a manual that does not ship with the program:
  // it is said on the status page, with why, and the converted years stand.
  const Outcome kept = last_;
  AddStatus("User Manual", installed ? kStatusSuccessful : kStatusError, installed ? "" : "not installed, below");
  if (!installed) AddStatusNote(installed.TextWithReason());
  last_ = kept;
  return 1;
}

std::vector<std::string> CConversion::AcctGroupFiles(int y) const {
  // The year's files the open does not name one by one: the groups' own.
  std::vector<std::string> files;
  for (const YearFileKind& kind : kYearFiles)
    if (!kind.path)
      files.push_back(JoinPath(newFolders_[static_cast<std::size_t>(y)],
                               YearFileName(kind, std::to_string(newVersion_), YearYY(y))));
  return files;
}

bool CConversion::FolderListed(const std::string& folder, Outcome* unread) const {
  const ExistingConfig existing = ReadExistingConfig(NewFilePath(0, kFileConfig));
  *unread = existing.unread;
  for (const auto& entry : existing.folders)
    if (SameFolderPath(entry.second, folder)) return true;
  return false;
}

int CConversion::CreateAcctGroups(int y) {
  last_ = Outcome();
  Outcome first;  // the first file's failure is the step's
  for (const std::string& name : AcctGroupFiles(y)) {
    if (!CreateEmpty(name) && first) first = last_;
    last_ = Outcome();
  }
  last_ = first;
  return Finish();
}
