// The help files: the bytes as one question file of a FAQ folder (header,
// answer), its answer printed as the answer report, and as the tips file.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/FaqList.h"
#include "app/ReportCommands.h"
#include "app/TipDlg.h"
#include "common/ConfigFile.h"
#include "common/Settings.h"
#include "common/TempFolder.h"
#include "fuzz/FuzzTargets.h"
#include "reports/RptContext.h"
#include "reports/RptDriver.h"

namespace fuzz {

namespace {

// The answer report of `entry`: built whole, with its question's rule,
// whenever the browser reads the answer.
void PrintAnswer(const std::string& folder, const FaqEntry& entry) {
  std::snprintf(FaqFolder, sizeof FaqFolder, "%s", folder.c_str());
  std::snprintf(TempFolder, sizeof TempFolder, "%s", WorkFolder().c_str());
  RptContext* c = nullptr;
  FuzzCheck(InitRpt(&c) == 1, "a report context is made");
  FaqEntry copy = entry;
  c->reportId = 92;
  c->owner = &copy;
  FuzzCheck(PrepareRptBuild(c) == 1, "the answer report is prepared");
  CString answer, error;
  const int read = ReadFaqAnswer(folder.c_str(), entry, &answer, &error);
  const int printed = PrintFaqAnswer(c);
  FuzzCheck(printed == read, "the answer is printed exactly when the browser can show it");
  if (!printed) {
    FreeRpt(&c);
    return;
  }
  FuzzCheck(OpenRptForReading(c), "the printed answer reads back");
  bool ruled = false;
  char record[256];
  while (ReadRptLine(c, record)) ruled = ruled || std::strstr(record, "}Question #") != nullptr;
  CloseRptFile(c);
  FuzzCheck(ruled, "the printed answer names its question");
  FreeRpt(&c);
}

}  // namespace

void HelpFiles(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string folder = WorkFolder() + "/faq";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  WriteWhole(folder + "/ANSWER.FAQ", data, size);
  ReachedReader();
  if (FaqList* list = ReadFaqFiles(folder.c_str())) {
    FuzzCheck(list->count == 1, "one file, one question");
    const FaqEntry& e = list->entries[0];
    FuzzCheck(std::strlen(e.path) < sizeof e.path && std::strlen(e.question) < sizeof e.question,
              "texts stay within their fields");
    FuzzCheck(e.answerLength >= 0 && static_cast<std::size_t>(e.answerLength) + kFaqHeaderSize <= size,
              "the answer lies within the file");
    // The header names the file its answer is read from: the input itself,
    // under any name the folder can hold.
    const std::string named = e.answerFile;
    if (named.find('/') == std::string::npos)
      if (std::FILE* f = std::fopen((folder + "/" + named).c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
      }
    PrintAnswer(folder, e);
    FreeFaqList(list);
  }
  std::snprintf(SettingsFileName, sizeof SettingsFileName, "%s", (WorkFolder() + "/udata4.dat").c_str());
  const std::string tips = WorkFolder() + "/varntips.qdx";
  WriteWhole(tips, data, size);
  for (int i = 0; i < 2; ++i) {
    CTipDlg tip(tips.c_str());
    FuzzCheck(tip.GetTipText().GetLength() < 1024, "a tip stays within its room");
  }
}

}  // namespace fuzz
