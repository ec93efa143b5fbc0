// An installation the last version's programs wrote (tests/data/app/
// last_version/installation.tar, its README says how): its program folder
// and a year outside it at paths with an accented letter and a blank, tools
// and Notepad chosen in a folder named so, a backup made on a stick named
// so. Every file of it
// that names a folder reads as that version read it (the disk's bytes) and
// the start opens it as it was, writing none of them anew.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/ConfirmedTools.h"
#include "app/MainFrame.h"
#include "app/ShellDialogs.h"
#include "app/Startup.h"
#include "app/ToolPrograms.h"
#include "app/TornelApp.h"
#include "app/YearLoad.h"
#include "common/AmountEdit.h"
#include "common/CommandRegistry.h"
#include "common/ConfigFile.h"
#include "common/LoadedYear.h"
#include "common/PrefValues.h"
#include "common/Settings.h"
#include "common/ThisComputer.h"
#include "common/UnitVocab.h"
#include "common/Version.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/base/Resources.h"
#include "platform/testing/Automation.h"
#include "reports/RptDriver.h"
#include "store/DataFiles.h"
#include "store/OpenYear.h"
#include "support/TarArchive.h"

namespace fs = std::filesystem;

namespace {

// The folder the installation was written under: the test puts its own
// folder, a name of the same length, in its place in the files that name it.
const std::string kWrittenUnder = "/tmp/kestrova-last-landing-fixture-root-made-by-14a65501-xxxxxxx";

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Replace(const fs::path& path, const std::string& from, const std::string& to) {
  std::string bytes = Bytes(path);
  for (std::size_t at = 0; (at = bytes.find(from, at)) != std::string::npos; at += to.size()) bytes.replace(at, from.size(), to);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The installation copied under a folder of its own whose path is as long
// as the one it was written under, private to the user as the programs made
// it; then the folders its files name are this copy's.
class LastVersion : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kestrova-ll-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    ASSERT_LT(base_.size() + 1, kWrittenUnder.size()) << "the temporary folder's path is too long for the copy";
    root_ = base_ + "/" + std::string(kWrittenUnder.size() - base_.size() - 1, 'r');
    fs::create_directories(root_);
    std::string why;
    ASSERT_TRUE(tar_archive::Unpack(ResourceDir() + "/../tests/data/app/last_version/installation.tar", root_, &why))
        << why;
    for (const char* made : {"/Kasse \xC3\x9Cmlaut/temp", "/Stick \xC3\x9Cmlaut/Mitglieder"}) fs::create_directories(root_ + made);
    for (const auto& e : fs::recursive_directory_iterator(base_))
      fs::permissions(e.path(), fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove);
    fs::permissions(base_, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove);
    // Outside the set, whose files its manifest sums as they were written.
    for (const char* named : {"/Kasse \xC3\x9Cmlaut/config4.sl", "/Kasse \xC3\x9Cmlaut/udata4.dat",
                              "/config \xC3\x9C" "bung/kestrova/tools4.txt"})
      Replace(root_ + named, kWrittenUnder, root_);
    // The folders kept as chosen on the computer that wrote them are this
    // computer's, and the start shows no splash (the settings named as the
    // program names them: as text).
    const std::string settings = root_ + "/Kasse \xDCmlaut/udata4.dat";
    SettingsSection* s = OpenSettingsSection(settings.c_str(), "BACKUP");
    PutSettingString(s, 'A', "(computer)", ThisComputer().c_str());
    CloseSettingsSection(s);
    s = OpenSettingsSection(settings.c_str(), "IMPORT");
    PutSettingString(s, 'A', "(computer)", ThisComputer().c_str());
    CloseSettingsSection(s);
    s = OpenSettingsSection(settings.c_str(), "OPTWARN");
    PutSettingFlag(s, 'D', 0);
    CloseSettingsSection(s);
    for (const char* name : {"KESTROVA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
      if (const char* was = std::getenv(name)) kept_.emplace_back(name, was);
    ::setenv("KESTROVA_HOME", (root_ + "/Kasse \xC3\x9Cmlaut").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ + "/config \xC3\x9C" "bung").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", base_.c_str(), 1);
    FreeYearList();
  }
  void TearDown() override {
    automation::ClearResponder();
    // The program's wiring undone: the tests after this one start unwired.
    ClearCommands();
    TheShellDialogs() = ShellDialogs{};
    SetFiscalYearOpenedHook(nullptr);
    SetAmountCalculatorOpener(nullptr);
    SetRptPreviewer(nullptr);
    for (const char* name : {"KESTROVA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) ::unsetenv(name);
    for (const auto& [name, value] : kept_) ::setenv(name.c_str(), value.c_str(), 1);
    FreeYearList();
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  // The wired program started on the copy, every box answered OK.
  static bool Start(CTornelApp& app) {
    InstallCommandStrings();
    WireProgram();
    // Without the shell's own dialogs (the tip, the password), the clock
    // at the program's own date.
    TheShellDialogs() = ShellDialogs{};
    SetReminderClockForTest(0);
    automation::AlwaysAnswer("", "", IDOK);
    const bool started = app.InitInstance();
    automation::PumpUntilIdle();
    return started;
  }
  // Closed without the integrity check and the backup.
  static void Close(CTornelApp& app) {
    IntegrityCheckMode = 2;
    BackupMode = 2;
    if (app.m_pMainWnd && app.m_pMainWnd->m_hWnd) app.m_pMainWnd->SendMessage(WM_CLOSE);
    automation::PumpUntilIdle();
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
  }

  // The copy's root as the program names it: ASCII, the same as text.
  std::string base_, root_;
  std::vector<std::pair<std::string, std::string>> kept_;
};

TEST_F(LastVersion, TheStartOpensItAsThatVersionDidAndWritesNoFolderAnew) {
  const std::string program = root_ + "/Kasse \xDCmlaut", config = root_ + "/Kasse \xC3\x9Cmlaut/config4.sl";
  const std::string before = Bytes(config);
  CTornelApp app;
  ASSERT_TRUE(Start(app));
  std::vector<std::string> boxes;
  for (const automation::ModalInfo& m : automation::ModalLog())
    if (m.kind == "messagebox") boxes.push_back(m.caption + ": " + m.text);
  EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);

  // The configuration: the program folder and the year outside it.
  EXPECT_EQ(std::string(ProgramFolder), program);
  EXPECT_TRUE(YearLoaded());
  EXPECT_STREQ(CurrentFiscalYear, "2026");
  ASSERT_NE(CurrentYearNode, nullptr);
  EXPECT_EQ(std::string(CurrentYearNode->folder), root_ + "/Tr\xE9sor/fy2026");
  EXPECT_EQ(std::string(FindYearNode("2025", 0, &YearList)->folder), program + "/fy2025");
  EXPECT_EQ(Bytes(config), before);
  // The settings and the record of the tools chosen here.
  const std::string tools = root_ + "/Outils \xE9";
  EXPECT_EQ(std::string(CalculatorPath), tools + "/Rechner \xDC");
  EXPECT_EQ(std::string(CalendarPath), tools + "/calendrier");
  EXPECT_EQ(std::string(NotepadPath), tools + "/\xE9" "diteur");
  for (const char* path : {CalculatorPath, CalendarPath, NotepadPath})
    EXPECT_EQ(ToolChoiceOf(path), ToolChoice::kChosenHere) << path;
  const NotesToHand notes = ReadyNotesFile(ProgramFolder, NotepadFileName, "");
  EXPECT_EQ(notes.path, program + "/" + NotepadFileName) << notes.refused << notes.failed;
  char folder[MAX_PATH] = "";
  XferBackup(0, folder);
  const std::string backup = root_ + "/Stick \xDCmlaut/backup26";
  EXPECT_EQ(std::string(folder), backup);
  EXPECT_EQ(RememberedBackupFolder(), backup);
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "IMPORT");
  GetSettingPathChosenHere(s, 'A', nullptr, "", folder, sizeof folder);
  CloseSettingsSection(s);
  EXPECT_EQ(std::string(folder), root_ + "/Stick \xDCmlaut/Mitglieder");
  // The backup made there is whole where it lies.
  BackupManifest manifest;
  const Outcome set = CheckBackupSet(backup, "2026", std::string(DataFormatMajor()) + "26", &manifest);
  EXPECT_TRUE(set) << set.TextWithReason();

  Close(app);
}

// The last version took a folder typed in Windows-1252 as those bytes, and
// wrote them so, without a mark: such a year is refused with its words,
// never opened as other bytes, and its line is written back as it was.
TEST_F(LastVersion, AYearItListedAtANameTypedInWindows1252IsRefusedNamingItAndKept) {
  const std::string config = root_ + "/Kasse \xC3\x9Cmlaut/config4.sl";
  std::string bytes = Bytes(config).substr(3);
  // As that version wrote the same list with such a folder in it: its
  // names' bytes as they are, no mark.
  for (const auto& [once, twice] : {std::pair<std::string, std::string>{"\xC3\x9C", "\xC3\x83\xC5\x93"},
                                    {"\xC3\xA9", "\xC3\x83\xC2\xA9"}})
    for (std::size_t at = 0; (at = bytes.find(twice, at)) != std::string::npos; at += once.size())
      bytes.replace(at, twice.size(), once);
  const std::string typed = "Data Folder\t= 2027/" + root_ + "/Kassenb\xFC" "cher/fy2027\r\n";
  bytes += typed;
  std::ofstream(config, std::ios::binary | std::ios::trunc) << bytes;
  fs::create_directories(root_ + "/Kassenb\xFC" "cher/fy2027");

  CTornelApp app;
  ASSERT_TRUE(Start(app));
  EXPECT_EQ(std::string(CurrentYearNode->folder), root_ + "/Tr\xE9sor/fy2026");
  FiscalYearNode* node = FindYearNode("2027", 0, &YearList);
  ASSERT_NE(node, nullptr);
  YearRefusal refused;
  std::string words;
  EXPECT_FALSE(LoadListedYear(node, true, &refused, &words));
  EXPECT_EQ(words, "Fiscal year 2027 cannot be opened. " + root_ + "/Kassenb?cher/fy2027 cannot be used: its name on "
                   "the disk holds bytes that are no UTF-8 text (0xFC), as a program of another code page may have named "
                   "it; give it a name of letters the program's text holds (Windows-1252: the letters of Western "
                   "European languages), in a file manager, say. Once it is renamed, give the folder to File > Restore, "
                   "which lists the year there");
  EXPECT_FALSE(fs::exists(root_ + "/Kassenb\xC3\xBC" "cher"));
  ASSERT_EQ(ReadWriteConfig(1), 1);
  EXPECT_NE(Bytes(config).find(typed), std::string::npos) << Bytes(config);
  Close(app);
}

}  // namespace
