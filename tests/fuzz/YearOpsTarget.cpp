// The year operations over damaged input: a backup set whose files (the
// manifest among them) were changed on disk, for a share of the inputs
// sealed again by a manifest that vouches for them, and then restored, and a
// rollover of a year whose files were changed. The input is a list of
// changes as the year target reads it: a file byte, a 16-bit offset, a
// length byte and that many bytes (a length of 0 cuts the file).
//
// Properties: a restore leaves the year as it was, or holds exactly files
// of the backup set, with nothing of the operation left behind; a rollover
// never changes the old year's bytes, and a new year it makes opens; what
// a rollover of the damaged year would lose of damaged books it replaces
// is counted within the records they hold.
//
// The manifest target puts its input, after a first byte that chooses
// which, as the manifest of a backup folder or of a year's folder: a backup
// refuses a folder whose manifest names another year, and a year deletion
// removes the backup copies in its folder only when their manifest names
// that year.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/FiscalYearDlg.h"
#include "app/Rollover.h"
#include "app/RolloverLosses.h"
#include "app/TornelApp.h"
#include "app/YearJournal.h"
#include "common/ConfigFile.h"
#include "common/UnitSettings.h"
#include "fuzz/FuzzTargets.h"
#include "platform/testing/Automation.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/YearBooks.h"
#include "store/YearFolder.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // name -> bytes

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Files Take(const std::string& folder) {
  Files files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadAll(e.path().string());
  return files;
}

void Lay(const std::string& folder, const Files& files) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  for (const auto& [name, bytes] : files)
    WriteWhole(folder + "/" + name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void CloseYear() {
  CloseDataFiles();
  CloseReserveFile();
  CloseScheduleFiles();
}

// Applies the input's changes to `files`.
void Damage(Files& files, const std::uint8_t* data, std::size_t size) {
  if (files.empty()) return;
  std::size_t at = 0;
  while (at + 4 <= size) {
    auto file = std::next(files.begin(), data[at] % files.size());
    std::string& bytes = file->second;
    const std::size_t offset = (data[at + 1] | (data[at + 2] << 8)) % (bytes.size() + 64);
    const std::size_t length = std::min<std::size_t>(data[at + 3], size - at - 4);
    at += 4;
    if (length == 0) {
      bytes.resize(std::min(offset, bytes.size()));
      continue;
    }
    if (bytes.size() < offset + length) bytes.resize(offset + length, '\0');
    std::copy(data + at, data + at + length, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    at += length;
  }
}

// A sound year 2008, current, with its program files and a backup of it.
struct Installation {
  std::unique_ptr<fixture::FiscalYear> year;
  std::string home, backup, config, unit;
  Files yearFiles, backupFiles;

  Installation() {
    year = std::make_unique<fixture::FiscalYear>(true, WorkFolder().c_str());
    home = year->home();
    backup = home + "/backup";
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", home.c_str());
    std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", home.c_str());
    std::snprintf(WorksheetFileName, sizeof WorksheetFileName, "%s/worksht4.dat", home.c_str());
    std::snprintf(MailLabelFileName, sizeof MailLabelFileName, "%s/labels4.dat", home.c_str());
    FreeYearList();
    FiscalYearNode* node = FindYearNode("2008", 1, &YearList);
    std::snprintf(node->folder, sizeof node->folder, "%s", year->folder().c_str());
    SortYearList();
    ReadWriteConfig(1);
    UnitSettings settings;
    settings.unitNumber = "123";
    WriteUnitSettings(UnitSettingsPath(home), settings);
    BackupData(backup.c_str());
    CloseYear();
    config = ReadAll(ConfigFileName);
    unit = ReadAll(UnitSettingsPath(home));
    yearFiles = Take(year->folder());
    backupFiles = Take(backup);
  }

  // Back to the installation as it was made, with `yearFiles` in the year.
  void Reset(const Files& files) {
    CloseYear();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(home, ec))
      if (e.is_directory() && e.path().filename() != "backup") fs::remove_all(e.path(), ec);
    fs::remove(YearJournalPath(ProgramFolder), ec);
    Lay(year->folder(), files);
    WriteWhole(ConfigFileName, reinterpret_cast<const std::uint8_t*>(config.data()), config.size());
    WriteWhole(UnitSettingsPath(home), reinterpret_cast<const std::uint8_t*>(unit.data()), unit.size());
    FreeYearList();
    ReadWriteConfig(0);
  }
};

Installation& Install() {
  static Installation installation;
  return installation;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool NothingLeftBehind(const std::string& home) {
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(home, ec)) {
    const std::string name = e.path().filename().string();
    if (name.find(".part~") != std::string::npos || name.find(".old~") != std::string::npos ||
        name.rfind(".rollover-", 0) == 0 || name.find(".jnl") != std::string::npos)
      return false;
  }
  return true;
}

// A backup into a folder holding only `text` as its manifest; `other`: the
// manifest names another year.
void BackUpOverManifest(Installation& in, const std::string& text, bool other) {
  FuzzCheck(OpenDatabase(in.year->folder().c_str(), "08", 0) == 1, "the sound year opens");
  const std::string folder = in.home + "/other-backup";
  Lay(folder, {{"manifest4.bu", text}});
  BackupData(folder.c_str());
  bool refused = false;
  for (const automation::ModalInfo& box : automation::ModalLog())
    refused = refused || box.text.find("contains a different fiscal year") != std::string::npos;
  FuzzCheck(refused == other, "a backup refuses a set of another year, only that");
  if (refused) {
    FuzzCheck(Take(folder) == Files{{"manifest4.bu", text}}, "a refused backup leaves the folder as it was");
  } else {
    BackupManifest made;
    FuzzCheck(ParseBackupManifest(ReadAll(folder + "/manifest4.bu"), &made) && made.year == "2008",
              "the backup leaves a set of its year");
  }
  CloseYear();
}

// The deletion of 2007, whose folder holds a backup's program copies under
// `text` as their manifest; `ours`: the manifest names 2007.
void DeleteYearWithCopies(Installation& in, const std::string& text, bool ours) {
  const std::string old = in.home + "/fy2007";
  const Files copies{{"cnfg4.bu", "c"}, {"udata4.bu", "u"}, {"unitset4.bu", "s"}, {"manifest4.bu", text}};
  Files files = copies;
  files["acct407.dat"] = "a";
  files["trans407.dat"] = "t";
  Lay(old, files);
  FiscalYearNode* node = FindYearNode("2007", 1, &YearList);
  std::snprintf(node->folder, sizeof node->folder, "%s", old.c_str());
  SortYearList();
  FuzzCheck(DeleteFiscalYear(FindYearNode("2007", 0, &YearList)) == 1, "a year not loaded is deleted");
  FuzzCheck(FindYearNode("2007", 0, &YearList) == nullptr, "the deleted year leaves the list");
  FuzzCheck(Take(old) == (ours ? Files{} : copies), "the deletion takes the backup copies of its year, only those");
  FuzzCheck(!Exists(YearJournalPath(ProgramFolder)), "the deletion's journal goes");
}

}  // namespace

void BackupSet(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  Installation& in = Install();
  // The manifest's and journal's readers on the input itself.
  const std::string text(reinterpret_cast<const char*>(data), size);
  BackupManifest manifest;
  YearJournal journal;
  if (ParseBackupManifest(text, &manifest)) {
    BackupManifest again;
    FuzzCheck(static_cast<bool>(ParseBackupManifest(FormatBackupManifest(manifest), &again)), "a manifest reads back");
    FuzzCheck(again.year == manifest.year && again.files.size() == manifest.files.size(), "the same manifest");
  }
  ParseYearJournal(text, &journal);

  Files set = in.backupFiles;
  Damage(set, data, size);
  in.Reset(in.yearFiles);
  Lay(in.backup, set);
  // Inputs of an odd length have the manifest sealed again over the damaged
  // files, as anyone handing over a set can: the restore then reads and
  // copies a crafted set that its manifest vouches for.
  if (size % 2 == 1) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : set)
      if (name != "manifest4.bu") names.push_back(name);
    FuzzCheck(static_cast<bool>(WriteBackupManifest(in.backup, "2008", names)), "the set is sealed again");
    set = Take(in.backup);
  }
  // The restore's reader is reached by a crafted set: one its check takes
  // though its files are not the backup's.
  BackupManifest checked;
  if (set != in.backupFiles && CheckBackupSet(in.backup, "2008", "408", &checked)) ReachedReader();
  const std::string yearFolder = in.year->folder();
  RestoreData(yearFolder.c_str(), in.backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  CloseYear();
  const FiscalYearNode* node = FindYearNode("2008", 0, &YearList);
  FuzzCheck(node != nullptr, "the year stays known");
  const Files now = Take(node->folder);
  bool fromSet = !now.empty();
  for (const auto& [name, bytes] : now) {
    const auto it = set.find(name);
    fromSet = fromSet && it != set.end() && it->second == bytes;
  }
  FuzzCheck(now == in.yearFiles || fromSet, "the year is the old one or files of the set, whole");
  FuzzCheck(NothingLeftBehind(in.home), "the restore leaves nothing behind");
  if (now != in.yearFiles) FuzzCheck(OpenDatabase(node->folder, "08", 0) == 1, "a restored year opens");
  CloseYear();
}

void DamagedRollover(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  Installation& in = Install();
  Files files = in.yearFiles;
  Damage(files, data, size);
  in.Reset(files);
  const std::string yearFolder = in.year->folder();
  if (OpenDatabase(yearFolder.c_str(), "08", 0) != 1) {
    CloseYear();
    return;
  }
  ReachedReader();
  // What a rollover of the damaged year would lose of books it replaces,
  // read from the damaged files as they lie (here its own): counted within
  // the records they hold.
  {
    const YearFolder folder(yearFolder, "08");
    const RolloverLosses losses = LossesOfReplacing(YearBooks(folder), RolloverOptions{"Jan", 2009, 0, 1, 2, "2009"});
    FuzzCheck(losses.entries >= 0 && losses.entries <= TransCapacity, "the entries counted are records of the file");
    for (int k = 0; k < RolloverLosses::kKinds; ++k)
      FuzzCheck(losses.none[k] >= 0 && losses.otherwise[k] >= 0, "what is lost is counted in records");
    (void)RolloverLossesText(losses, "FY08", "FY08");
  }
  const std::string next = in.home + "/fy2009";
  const int rolled = DoRollover(next.c_str(), "Jan", 2009, 2009, size % 2, static_cast<int>(size % 3), 0);
  CloseYear();
  FuzzCheck(Take(yearFolder) == files, "the old year's files are never written");
  FuzzCheck(NothingLeftBehind(in.home), "the rollover leaves nothing behind");
  if (rolled == 1) {
    FuzzCheck(OpenDatabase(next.c_str(), "09", 0) == 1, "the new year opens");
    CheckDataIntegrity(0);
  }
  CloseYear();
}

void ManifestChecks(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  Installation& in = Install();
  const bool deletion = size && (data[0] & 1);
  const std::string text(reinterpret_cast<const char*>(size ? data + 1 : data), size ? size - 1 : 0);
  BackupManifest manifest;
  const bool parsed = static_cast<bool>(ParseBackupManifest(text, &manifest));
  ReachedReader();
  in.Reset(in.yearFiles);
  if (deletion) DeleteYearWithCopies(in, text, parsed && manifest.year == "2007");
  else BackUpOverManifest(in, text, parsed && manifest.year != "2008");
  in.Reset(in.yearFiles);
}

}  // namespace fuzz
