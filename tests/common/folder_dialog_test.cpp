// The folder picker: only the folder list shows, and OK gives the folder
// shown as the path of the dummy file "Junk" in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommonTestUtil.h"
#include "common/FolderDialog.h"
#include "platform/testing/Automation.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

TEST(FolderDialog, ReturnsTheFolderFollowedByJunkAndShowsNoFileControls) {
  automation::ResetWindows();
  TempFolder dir;
  const std::string camp = dir / "camp";
  std::filesystem::create_directory(camp);
  std::ofstream(camp + "/notes.txt") << "x";

  CFolderDialog dlg(TRUE, nullptr, nullptr, CFolderDialog::kFlags | OFN_PATHMUSTEXIST, nullptr, nullptr);
  dlg.Prepare(camp.c_str());
  bool fileControlHidden = true, drivesHidden = true, folderFocused = false, helpHidden = false;
  automation::OnDialog(
      "Select Folder",
      [&](HWND h) {
        automation::PumpUntilIdle();
        for (int id : {1089, 1090, 1152, 1120, 1136})
          if (IsWindowVisible(GetDlgItem(h, id))) fileControlHidden = false;
        for (int id : {1091, 1137})
          if (IsWindowVisible(GetDlgItem(h, id))) drivesHidden = false;
        folderFocused = GetFocus() == GetDlgItem(h, 1121);
        helpHidden = !IsWindowVisible(GetDlgItem(h, 1038));
        automation::Click(GetDlgItem(h, IDOK), POINT{5, 5});
        automation::PumpUntilIdle();
      },
      IDCANCEL);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(fileControlHidden);
  EXPECT_TRUE(drivesHidden);
  EXPECT_TRUE(folderFocused);
  EXPECT_TRUE(helpHidden);
  EXPECT_EQ(std::string(dlg.GetPathName()), camp + "/Junk");
  EXPECT_EQ(std::string(dlg.GetFolder()), camp);
  automation::ClearResponder();
  automation::ResetWindows();
}

// A folder whose name the program cannot show (an earlier version made it
// by the bytes of letters typed in Windows-1252) is listed with "?", and
// choosing it gives the folder by its own bytes; a path of such names
// longer than 260 characters of text comes back whole.
TEST(FolderDialog, AFolderTheProgramCannotShowIsListedAndChosen) {
  automation::ResetWindows();
  TempFolder dir;
  std::filesystem::create_directory(dir / "Stick \xDCmlaut");
  std::string deep = dir / "Stick \xDCmlaut", carried = dir / "Stick \x81" "DCmlaut";
  while (carried.size() < 300) {
    deep += "/\xE4\xF6\xFC\xE4\xF6\xFC\xE4\xF6\xFC\xE4\xF6\xFC";
    carried += "/\x81" "E4\x81" "F6\x81" "FC\x81" "E4\x81" "F6\x81" "FC\x81" "E4\x81" "F6\x81" "FC\x81" "E4\x81" "F6\x81" "FC";
  }
  std::filesystem::create_directories(deep);
  struct Case {
    const char* what;
    std::string start, entry, chosen;
  };
  for (const Case& c : {Case{"listed beside its folder", dir.path(), "Stick ?mlaut", dir / "Stick \x81" "DCmlaut"},
                        Case{"deep, given to start in", carried, "", carried}}) {
    SCOPED_TRACE(c.what);
    CFolderDialog dlg(TRUE, nullptr, nullptr, CFolderDialog::kFlags | OFN_PATHMUSTEXIST, nullptr, nullptr);
    dlg.Prepare(c.start.c_str());
    std::vector<std::string> listed;
    automation::OnDialog(
        "Select Folder",
        [&](HWND h) {
          automation::PumpUntilIdle();
          const int count = static_cast<int>(SendDlgItemMessage(h, 1121, LB_GETCOUNT, 0, 0));
          for (int i = 0; i < count; ++i) {
            char text[1024] = "";
            SendDlgItemMessage(h, 1121, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            std::string entry = text;
            listed.push_back(entry.erase(0, entry.find_first_not_of(' ')));
          }
          // Chosen as the treasurer chooses it: its entry selected, Enter
          // goes into it, then OK.
          const auto at = std::find(listed.begin(), listed.end(), c.entry);
          if (!c.entry.empty() && at != listed.end()) {
            SendDlgItemMessage(h, 1121, LB_SETCURSEL, static_cast<WPARAM>(at - listed.begin()), 0);
            automation::PressKey(VK_RETURN);
            automation::PumpUntilIdle();
          }
          automation::Click(GetDlgItem(h, IDOK), POINT{5, 5});
          automation::PumpUntilIdle();
        },
        IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    if (!c.entry.empty()) {
      EXPECT_NE(std::find(listed.begin(), listed.end(), c.entry), listed.end()) << testing::PrintToString(listed);
    }
    EXPECT_EQ(std::string(dlg.GetFolder()), c.chosen);
  }
  automation::ClearResponder();
  automation::ResetWindows();
}
