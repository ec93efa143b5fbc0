// The worksheets file: its titles listed (by the report's reader and as a
// pick list), a title looked up, and a record written to the slot the
// lookup gives and found again there; and, as a target of its own for its
// dialog is slow, the file in the worksheet report's dialog, which lists
// its titles and calls up the worksheet last used.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/Settings.h"
#include "fuzz/FuzzTargets.h"
#include "platform/dialogs/DlgManager.h"
#include "platform/testing/Automation.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "reports/FormParams.h"
#include "reports/RptContext.h"
#include "reports/RptParams.h"
#include "reports/Worksheet.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/Queries.h"

namespace fuzz {

namespace {

// The worksheet report's dialog over the file at `path`, whose titles are
// `titles`, with the last of them as the worksheet last used: it lists
// every title and shows the headings of the first worksheet of the title it
// calls up.
void RunWorksheetDialog(const std::string& path, const std::vector<std::string>& titles) {
  // The dialog is offered only while the year has members.
  static const std::unique_ptr<fixture::FiscalYear> year = std::make_unique<fixture::FiscalYear>(true,
                                                                                                 WorkFolder().c_str());
  if (!AnyMember()) FuzzCheck(year->Reopen() == 1 && AnyMember(), "the year with members opens");
  std::snprintf(WorksheetFileName, sizeof WorksheetFileName, "%s", path.c_str());
  SettingsSection* section = OpenSettingsSection(SettingsFileName, "RPT13");
  PutSettingString(section, 'A', nullptr, titles.empty() ? "" : titles.back().c_str());
  CloseSettingsSection(section);
  int listed = -1;
  std::string shown, heading;
  automation::OnDialog(
      "General Purpose Worksheet",
      [&](HWND h) {
        listed = static_cast<int>(SendDlgItemMessage(h, IDC_WKS_TITLE, CB_GETCOUNT, 0, 0));
        char text[64] = "";
        GetDlgItemText(h, IDC_WKS_TITLE, text, sizeof text);
        shown = text;
        GetDlgItemText(h, IDC_WKS_HEAD1, text, sizeof text);
        heading = text;
      },
      IDCANCEL);
  RptContext context;
  context.reportId = 13;
  GetRpt13Params(&context);
  automation::ClearDialogRules();
  automation::ResetWindows();
  FuzzCheck(listed == static_cast<int>(titles.size()), "the dialog lists every title of the file");
  if (shown.empty()) return;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  WorksheetRecord record;
  while (f && std::fread(record.bytes, kWorksheetRecordSize, 1, f) == 1 && record.Title() != shown) {
  }
  if (f) std::fclose(f);
  FuzzCheck(record.Title() == shown && record.Heading(0) == heading, "the worksheet called up shows its own headings");
}

}  // namespace

void WorksheetFile(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string path = WorkFolder() + "/worksht4.dat";
  WriteWhole(path, data, size);
  std::vector<std::string> titles;
  CString error;
  ReachedReader();
  if (ReadWorksheetTitles(path.c_str(), &titles, &error)) {
    for (const std::string& t : titles) FuzzCheck(!t.empty() && t.size() <= 31, "a listed title fits its field");
    // The pick list offers the same titles, up to its room.
    ListOfValues list;
    FuzzCheck(GetListOfValues("WORKSHEET", 0, &list, path.c_str()) == 1, "the pick list of worksheets is made");
    FuzzCheck(static_cast<std::size_t>(list.Count()) == std::min<std::size_t>(titles.size(), 400),
              "the pick list holds every title the file has room for");
    for (int n = 0; n < list.Count(); ++n)
      FuzzCheck(titles[static_cast<std::size_t>(n)] == list.texts[static_cast<std::size_t>(n)].data(),
                "the pick list's titles are the file's");
  }
  std::FILE* f = std::fopen(path.c_str(), "rb+");
  if (f == nullptr) return;
  const std::string title = titles.empty() ? "Fuzz" : titles.back();
  bool found = false;
  int slot = -1;
  WorksheetRecord rec;
  if (FindWorksheet(f, title, &found, &slot, &rec, &error)) {
    FuzzCheck(slot >= 0 && static_cast<std::size_t>(slot) <= size / kWorksheetRecordSize, "the slot lies in the file");
    WorksheetRecord saved;
    saved.SetTitle(title);
    saved.SetHeading(0, "Col");
    if (WriteWorksheet(f, slot, saved, &error)) {
      WorksheetRecord back;
      int again = -1;
      FuzzCheck(FindWorksheet(f, title, &found, &again, &back, &error) && found, "a saved worksheet is found");
      FuzzCheck(back.Heading(0) == "Col", "its headings come back");
    }
  }
  std::fclose(f);
}

void WorksheetDialog(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string path = WorkFolder() + "/worksht4.dat";
  WriteWhole(path, data, size);
  std::vector<std::string> titles;
  CString error;
  FuzzCheck(ReadWorksheetTitles(path.c_str(), &titles, &error), "the titles are read");
  ReachedReader();
  RunWorksheetDialog(path, titles);
}

}  // namespace fuzz
