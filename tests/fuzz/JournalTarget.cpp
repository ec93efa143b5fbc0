// The next start's recovery acting on a damaged year-operation journal
// through its public entry. The input is the journal's text; "$W" in it
// stands for a private folder of this target (the program folder), so that
// the recovery may act on paths it owns. A journal that names any path
// outside that folder is only parsed: the recovery run here must never
// touch the machine's own files.
//
// The program folder is laid out afresh for every input with what each
// kind of operation leaves when it is stopped: a restore's working folder
// and a program file copy waiting to go into place (2008), a backup's new
// set beside the old one, the files of a year deleted from the list
// (2007), and a rollover's working folder (2009). Before the first input,
// a sound journal of each kind must be recovered whole, so that a target
// that no longer reaches the recovery fails.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/ParkedYearJournals.h"
#include "app/YearJournal.h"
#include "app/YearJournalParts.h"
#include "common/ConfigFile.h"
#include "common/FileUtil.h"
#include "common/UnitSettings.h"
#include "fuzz/FuzzTargets.h"
#include "platform/testing/Automation.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

bool Inside(const std::string& path, const std::string& folder) {
  return path.empty() || (path.rfind(folder + "/", 0) == 0 && path.find("..") == std::string::npos);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  WriteWhole(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// The globals the recovery reads and writes, kept for the targets that run
// after this one in the same process.
struct SavedGlobals {
  SavedGlobals() {
    std::memcpy(program, ProgramFolder, sizeof program);
    std::memcpy(config, ConfigFileName, sizeof config);
    std::memcpy(current, CurrentFiscalYear, sizeof current);
    for (const FiscalYearNode* n = YearList; n; n = n->next) years.emplace_back(n->year, n->folder);
  }
  ~SavedGlobals() {
    std::memcpy(ProgramFolder, program, sizeof program);
    std::memcpy(ConfigFileName, config, sizeof config);
    std::memcpy(CurrentFiscalYear, current, sizeof current);
    FreeYearList();
    for (const auto& [year, folder] : years)
      std::snprintf(FindYearNode(year.c_str(), 1, &YearList)->folder, sizeof YearList->folder, "%s", folder.c_str());
    SortYearList();
  }
  char program[sizeof ProgramFolder];
  char config[sizeof ConfigFileName];
  char current[sizeof CurrentFiscalYear];
  std::vector<std::pair<std::string, std::string>> years;
};

// The program folder as the stopped operations left it; 2008 is the
// current and only listed year.
void LayProgramFolder(const std::string& program) {
  std::error_code ec;
  fs::remove_all(program, ec);
  fs::create_directories(program, ec);
  std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", program.c_str());
  std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", program.c_str());
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
  FreeYearList();
  std::snprintf(FindYearNode("2008", 1, &YearList)->folder, sizeof YearList->folder, "%s/fy2008", program.c_str());
  SortYearList();
  FuzzCheck(ReadWriteConfig(1) == 1, "the configuration is written");
  Put(UnitSettingsPath(program), "old unit");
  Put(UnitSettingsPath(program) + ".part~", "restored unit");
  Put(program + "/fy2008/acct408.dat", "old accounts");
  Put(program + "/fy2008/fos408.dat", "old funds");
  Put(program + "/fy2008/.restore-1/acct408.dat", "restored accounts");
  Put(program + "/fy2008/.restore-1/trans408.dat", "restored transactions");
  Put(program + "/backup/acct408.dat", "old set accounts");
  Put(program + "/backup/manifest4.bu", "old set manifest");
  Put(program + "/backup/.backup-1/acct408.dat", "new set accounts");
  Put(program + "/backup/.backup-1/manifest4.bu", "new set manifest");
  Put(program + "/fy2007/acct407.dat", "deleted accounts");
  Put(program + "/fy2007/trans407.dat", "deleted transactions");
  Put(program + "/fy2009/acct409.dat", "rolled accounts");
  fs::create_directories(program + "/fy2009/.rollover-1", ec);
}

// Runs the start's recovery over the journal `text` ("$W" replaced).
void Recover(const std::string& program, const std::string& text) {
  WriteWhole(YearJournalPath(program.c_str()), reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  RecoverYearOperations();
}

// A sound journal of each kind that leaves the books to finish, and what
// its recovery leaves.
void SoundJournalsAreRecovered(const std::string& program) {
  const std::string w = program;
  LayProgramFolder(program);
  Recover(program, "Operation = Restore\r\nState = Commit\r\nYear = 2008\r\nFolder = " + w +
                       "/fy2008\r\nOld Folder = " + w + "/fy2008\r\nWork = " + w +
                       "/fy2008/.restore-1\r\nName = acct408.dat\r\nName = trans408.dat\r\n"
                       "Placed = " +
                       UnitSettingsPath(program) + "\r\n");
  FuzzCheck(ReadAll(w + "/fy2008/acct408.dat") == "restored accounts" &&
                ReadAll(w + "/fy2008/trans408.dat") == "restored transactions" && !Exists(w + "/fy2008/fos408.dat") &&
                !Exists(w + "/fy2008/.restore-1") && ReadAll(UnitSettingsPath(program)) == "restored unit",
            "a committed restore is finished at the start");
  FuzzCheck(!Exists(YearJournalPath(program.c_str())), "a finished restore's journal goes");

  Recover(program, "Operation = Backup\r\nState = Move\r\nYear = 2008\r\nFolder = " + w + "/backup\r\nWork = " + w +
                       "/backup/.backup-1\r\nName = acct408.dat\r\nName = manifest4.bu\r\n");
  FuzzCheck(ReadAll(w + "/backup/acct408.dat") == "new set accounts" &&
                ReadAll(w + "/backup/manifest4.bu") == "new set manifest" && !Exists(w + "/backup/.backup-1"),
            "a backup stopped in its move is finished at the start");
  FuzzCheck(!Exists(YearJournalPath(program.c_str())), "a finished backup's journal goes");

  Recover(program, "Operation = Delete\r\nState = Commit\r\nYear = 2007\r\nFolder = " + w +
                       "/fy2007\r\nName = acct407.dat\r\nName = trans407.dat\r\n");
  FuzzCheck(!Exists(w + "/fy2007"), "a committed deletion is finished at the start");
  FuzzCheck(!Exists(YearJournalPath(program.c_str())), "a finished deletion's journal goes");
}

}  // namespace

void DamagedJournal(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string program = WorkFolder() + "/journal";
  std::string text(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = text.find("$W"); at != std::string::npos; at = text.find("$W", at + program.size()))
    text.replace(at, 2, program);

  YearJournal journal;
  ReachedReader();
  const Outcome read = ParseYearJournal(text, &journal);
  const bool parsed = static_cast<bool>(read);
  FuzzCheck(parsed || !read.Text().empty(), "a journal not read says why");
  if (parsed && !journal.id.empty()) {
    // Written again, its words (the operation's, the state's) read back as
    // the same, and the text is the same.
    const std::string written = yearjournal::YearJournalText(journal);
    YearJournal again;
    FuzzCheck(static_cast<bool>(ParseYearJournal(written, &again)) && again.operation == journal.operation &&
                  again.state == journal.state && yearjournal::YearJournalText(again) == written,
              "a journal read is written back the same");
  }

  const SavedGlobals saved;
  static const bool sound = [&] {
    SoundJournalsAreRecovered(program);
    return true;
  }();
  (void)sound;
  if (!parsed) return;
  bool safe = Inside(journal.folder, program) && Inside(journal.oldFolder, program) && Inside(journal.work, program);
  for (const std::string& p : journal.placed) safe = safe && Inside(p, program);
  for (const std::string& n : journal.names) safe = safe && n.find('/') == std::string::npos && n != "..";
  if (!safe) return;

  LayProgramFolder(program);
  PrepareRun();
  Recover(program, text);
  // A journal the start keeps is one whose operation could not be finished
  // or undone, or could not be used: the user is told.
  if (Exists(YearJournalPath(program.c_str())))
    FuzzCheck(!automation::ModalLog().empty(), "a journal kept at the start is told");
  // The listed year keeps a folder.
  FuzzCheck(FindYearNode("2008", 0, &YearList) != nullptr, "the current year stays listed");

  // The same bytes as a journal kept aside: put back and acted on only when
  // whole and of its own name; told whenever it stays.
  LayProgramFolder(program);
  PrepareRun();
  const std::string kept = ParkedYearJournalPath(program.c_str(), "fuzzkeptaside1");
  WriteWhole(kept, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  RecoverYearOperations();
  if (Exists(kept) || Exists(YearJournalPath(program.c_str())))
    FuzzCheck(!automation::ModalLog().empty(), "a journal kept aside that stays is told");
  FuzzCheck(FindYearNode("2008", 0, &YearList) != nullptr, "the current year stays listed");
}

}  // namespace fuzz
