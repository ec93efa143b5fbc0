// The way out of a year operation's journal that cannot be used, over a
// damaged one: what the journal still tells of its operation (its
// operation, year and folder, read as lines of keys and values, whatever
// else it holds) goes into the question and the words after it. The input's
// first byte answers the question (even: No, odd: Yes) and lays a copy of a
// program file waiting beside it (bit 1); the rest is the journal's bytes,
// in a program folder of this target with no year listed.
//
// Properties: the question is asked once and names the journal; its words
// hold no NUL byte and never say the operation was finished or undone. No
// leaves every file as it was; Yes moves the journal, its bytes whole,
// to its name aside (or says it stays, and it does), and changes nothing
// else.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/Backup.h"
#include "app/UnusableJournal.h"
#include "app/YearJournal.h"
#include "common/ConfigFile.h"
#include "common/FileUtil.h"
#include "common/Question.h"
#include "fuzz/FuzzTargets.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// The program folder and the year list the way out reads, kept for the
// targets that run after this one in the same process.
struct ProgramFolderOf {
  explicit ProgramFolderOf(const std::string& folder) : years(YearList) {
    std::memcpy(program, ProgramFolder, sizeof program);
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", folder.c_str());
    YearList = nullptr;
  }
  ~ProgramFolderOf() {
    std::memcpy(ProgramFolder, program, sizeof program);
    YearList = years;
  }
  ProgramFolderOf(const ProgramFolderOf&) = delete;
  ProgramFolderOf& operator=(const ProgramFolderOf&) = delete;
  char program[sizeof ProgramFolder];
  FiscalYearNode* years;
};

// The words with those that say what is not known of the operation now
// (it cannot be finished or undone from the journal; its remains are at
// the year's next open) taken out.
std::string WithoutTheWordsOfNotNow(std::string text) {
  for (const char* said : {"cannot be finished or undone from it", "is finished or undone when the year is next opened"})
    for (std::size_t at = text.find(said); at != std::string::npos; at = text.find(said))
      text.erase(at, std::strlen(said));
  return text;
}

}  // namespace

void UnusableYearJournal(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  if (size == 0) return;
  const bool yes = (data[0] & 1) != 0;
  const std::string folder = WorkFolder() + "/unusable";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  const ProgramFolderOf program(folder);
  const std::string journal = YearJournalPath(folder.c_str());
  WriteWhole(journal, data + 1, size - 1);
  if (data[0] & 2) {
    const std::vector<ProgramFileCopy> copies = ProgramFileCopies(folder.c_str());
    // Only a copy inside this target's folder: a journal may name any path,
    // and the target writes nowhere else.
    if (!copies.empty() && copies.front().file.rfind(folder + "/", 0) == 0 &&
        copies.front().file.find("/..") == std::string::npos)
      WriteWhole(copies.front().file + ".part~", data, 1);
  }
  const std::map<std::string, std::string> before = FolderFiles(folder);

  int questions = 0;
  std::string words;
  automation::ClearResponder();
  automation::SetResponder([&](const automation::ModalInfo& info) {
    words += info.text + "\n";
    if (info.caption.find("Question") == std::string::npos) return static_cast<int>(IDOK);
    ++questions;
    FuzzCheck(info.text.find(journal) != std::string::npos, "the question names the journal");
    return static_cast<int>(yes ? ANSWER_YES : ANSWER_NO);
  });
  OfferWayOutOfUnusableParkedJournal(journal, "it cannot be read");
  automation::ClearResponder();
  ReachedReader();

  FuzzCheck(questions == 1, "asked once");
  FuzzCheck(words.find('\0') == std::string::npos, "no NUL byte in the words");
  // (Unless the journal's own text says so, quoted as what it names.)
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (text.find("finished") == std::string::npos && text.find("undone") == std::string::npos)
    FuzzCheck(WithoutTheWordsOfNotNow(words).find("finished") == std::string::npos &&
                  WithoutTheWordsOfNotNow(words).find("undone") == std::string::npos,
              "never that its operation was finished or undone");
  std::map<std::string, std::string> after = FolderFiles(folder);
  const std::string name = NameIn(journal);
  if (yes && after.count(name) == 0) {
    const std::string aside = name + ".unreadable";
    FuzzCheck(after.count(aside) == 1 && after[aside] == before.at(name), "set aside with its bytes whole");
    after[name] = after[aside];
    after.erase(aside);
  }
  FuzzCheck(after == before, "nothing else changes");
}

}  // namespace fuzz
