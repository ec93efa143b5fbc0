// The record of the programs confirmed as tools on this computer, read as
// the Tools menu reads it before it asks. The input is the record's text.
//
// Properties: a record that reads names full paths only, and is written
// back and read again to the same programs (a program is never split into
// a line of its own); a record that does not read says why, and a program
// confirmed then never writes over it; one confirmed over a record that
// reads joins what it named.
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ConfirmedTools.h"
#include "common/ConfigFile.h"
#include "common/OwnedFolder.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

namespace {

// No program folder nor year folders while the record is read: a target run
// before may have left them naming a folder above the work folder, where
// every record would be refused as lying among the books.
struct NoBooksFolders {
  NoBooksFolders() : years(YearList) {
    std::memcpy(program, ProgramFolder, sizeof program);
    ProgramFolder[0] = '\0';
    YearList = nullptr;
  }
  ~NoBooksFolders() {
    std::memcpy(ProgramFolder, program, sizeof program);
    YearList = years;
  }
  char program[sizeof ProgramFolder];
  FiscalYearNode* years;
};

}  // namespace

void ConfirmedToolsFile(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const NoBooksFolders noBooks;
  // The record where the program keeps it, under a configuration folder of
  // the target's own.
  const std::string config = WorkFolder() + "/config";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const std::string folder = ConfirmedToolsFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  const std::string path = folder + "/" + kConfirmedToolsName;
  WriteWhole(path, data, size);
  std::vector<std::string> programs;
  ReachedReader();
  const Outcome read = ReadConfirmedTools(OwnedFolder::Open(folder), &programs);
  FuzzCheck(read || !read.Text().empty(), "a record not read says why");
  const std::string program = "/usr/bin/kestrova-fuzz-tool";
  if (!read) {
    FuzzCheck(programs.empty(), "a record not read confirms nothing");
    FuzzCheck(!ConfirmTool(program), "a record not read is not kept over");
    std::ifstream in(path, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FuzzCheck(after == std::string(reinterpret_cast<const char*>(data), size), "a record not read stays as it was");
    return;
  }
  for (const std::string& p : programs) FuzzCheck(!p.empty() && p[0] == '/', "full paths only");
  std::string text;
  FuzzCheck(static_cast<bool>(ConfirmedToolsText(programs, &text)), "what was read is written back");
  std::vector<std::string> again;
  FuzzCheck(ParseConfirmedTools(text, &again) && again == programs, "the same programs read back");
  FuzzCheck(static_cast<bool>(ConfirmTool(program)), "a program is confirmed over a record that reads");
  std::vector<std::string> kept;
  FuzzCheck(ReadConfirmedTools(OwnedFolder::Open(folder), &kept) &&
                std::find(kept.begin(), kept.end(), program) != kept.end(),
            "the program joins the record");
  for (const std::string& p : programs)
    FuzzCheck(std::find(kept.begin(), kept.end(), p) != kept.end(), "what the record named stays");
}

}  // namespace fuzz
