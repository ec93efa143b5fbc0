// A configuration already in the program folder the wizard converts into
// (the installation may be in use): the wizard reads it to keep its years
// and settings, and writes the configuration again with them. The input
// is that file's bytes; the run converted no year of its own.
//
// Properties: a configuration the wizard writes, the main program reads;
// one the main program reads, the wizard keeps: what it writes lists the
// same years in the same folders, the same current year and trace level.
// One the wizard does not write again is left as it was.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "common/ConfigFile.h"
#include "fuzz/FuzzTargets.h"
#include "wizard/Conversion.h"

namespace fuzz {

namespace {

// What the main program's start takes from the configuration.
struct Taken {
  std::string current;
  std::map<std::string, std::string> folders;  // year -> folder
  int trace = 0;
  bool operator==(const Taken&) const = default;
};

// The main program's read of the file at `path`; false when its start
// would refuse it.
bool MainProgramReads(const std::string& path, Taken* taken) {
  std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s", path.c_str());
  FreeYearList();
  const bool read = ReadWriteConfig(0) == 1;
  if (read) {
    *taken = Taken{CurrentFiscalYear, {}, TraceLevel};
    for (const FiscalYearNode* n = YearList; n; n = n->next) taken->folders[n->year] = n->folder;
  }
  FreeYearList();
  return read;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void ExistingConfiguration(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string folder = WorkFolder() + "/program";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  CConversion job;
  FuzzCheck(job.SetRootFolder(folder) == 1, "the program folder is taken");
  const std::string path = job.GetRootFolder() + "/config" + std::to_string(job.GetNewVersion()) + ".sl";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WriteWhole(path, data, size);
  Taken before;
  const bool mainRead = MainProgramReads(path, &before);
  ReachedReader();
  const bool written = job.ConvertConfig() == 1;
  if (!written) {
    FuzzCheck(ReadAll(path) == bytes, "a configuration not written again is left as it was");
    FuzzCheck(!mainRead, "a configuration the main program reads is kept");
    return;
  }
  Taken after;
  FuzzCheck(MainProgramReads(path, &after), "the main program reads the configuration the wizard wrote");
  if (mainRead) FuzzCheck(after == before, "the main program takes the same years, folders and settings as before");
}

}  // namespace fuzz
