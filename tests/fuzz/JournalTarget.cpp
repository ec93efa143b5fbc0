// The next start's recovery acting on a damaged year-operation journal
// through its public entry. The input is the journal's text; "$W" in it
// stands for a private folder of this target (the program folder), so that
// the recovery may act on paths it owns. A journal that names any path
// outside that folder is only parsed: the recovery run here must never
// touch the machine's own files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/YearJournal.h"
#include "common/ConfigFile.h"
#include "common/FileUtil.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

namespace {

bool Inside(const std::string& path, const std::string& folder) {
  return path.empty() || (path.rfind(folder + "/", 0) == 0 && path.find("..") == std::string::npos);
}

}  // namespace

void DamagedJournal(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string program = WorkFolder() + "/journal";
  std::error_code ec;
  std::filesystem::remove_all(program, ec);
  std::filesystem::create_directories(program + "/fy2008", ec);
  std::string text(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = text.find("$W"); at != std::string::npos; at = text.find("$W", at + program.size()))
    text.replace(at, 2, program);

  YearJournal journal;
  std::string error;
  const bool parsed = ParseYearJournal(text, &journal, &error);
  FuzzCheck(parsed || !error.empty(), "a journal not read says why");
  if (!parsed) return;
  bool safe = Inside(journal.folder, program) && Inside(journal.oldFolder, program) && Inside(journal.work, program);
  for (const std::string& p : journal.placed) safe = safe && Inside(p, program);
  for (const std::string& n : journal.names) safe = safe && n.find('/') == std::string::npos && n != "..";
  if (!safe) return;

  char keep[sizeof ProgramFolder];
  std::memcpy(keep, ProgramFolder, sizeof keep);
  std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", program.c_str());
  WriteWhole(YearJournalPath(ProgramFolder), reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  RecoverYearOperations();
  std::memcpy(ProgramFolder, keep, sizeof keep);
}

}  // namespace fuzz
