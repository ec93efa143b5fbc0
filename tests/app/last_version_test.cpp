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
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/ConfirmedTools.h"
#include "app/FiscalYearDlg.h"
#include "app/MainFrame.h"
#include "app/RolloverDlg.h"
#include "app/ShellDialogs.h"
#include "app/Startup.h"
#include "app/ToolPrograms.h"
#include "app/TornelApp.h"
#include "app/YearLoad.h"
#include "common/AmountEdit.h"
#include "common/CommandIds.h"
#include "common/CommandRegistry.h"
#include "common/ConfigFile.h"
#include "common/LoadedYear.h"
#include "common/PrefValues.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/ThisComputer.h"
#include "common/UnitVocab.h"
#include "common/Version.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/base/Resources.h"
#include "platform/testing/Automation.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "reports/RptDriver.h"
#include "res/resource.h"
#include "store/DataFiles.h"
#include "store/OpenYear.h"
#include "store/RecIO.h"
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

// The installation of `archive` (written under `writtenUnder`) copied under
// a folder of its own whose path is as long, private to the user as the
// programs made it; then the folders the files `naming` name are this
// copy's.
class LastVersionCopy : public testing::Test {
 protected:
  void Unpack(const char* archive, const std::string& writtenUnder, const std::vector<std::string>& naming,
              const std::vector<std::string>& made) {
    // No window, and no quit a test before left, reaches this program's run.
    automation::ResetWindows();
    DrainQuit();
    std::string pattern = (fs::temp_directory_path() / "kestrova-ll-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    ASSERT_LT(base_.size() + 1, writtenUnder.size()) << "the temporary folder's path is too long for the copy";
    root_ = base_ + "/" + std::string(writtenUnder.size() - base_.size() - 1, 'r');
    fs::create_directories(root_);
    std::string why;
    ASSERT_TRUE(tar_archive::Unpack(ResourceDir() + "/../tests/data/app/last_version/" + archive, root_, &why)) << why;
    for (const std::string& folder : made) fs::create_directories(root_ + folder);
    for (const auto& e : fs::recursive_directory_iterator(base_))
      fs::permissions(e.path(), fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove);
    fs::permissions(base_, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove);
    for (const std::string& named : naming) Replace(root_ + named, writtenUnder, root_);
  }
  // The settings' folders taken as chosen on this computer, no splash.
  void SettingsOfThisComputer() {
    const std::string settings = root_ + "/Kasse \xDCmlaut/udata4.dat";
    for (const char* section : {"BACKUP", "IMPORT"}) {
      SettingsSection* s = OpenSettingsSection(settings.c_str(), section);
      PutSettingString(s, 'A', "(computer)", ThisComputer().c_str());
      CloseSettingsSection(s);
    }
    SettingsSection* s = OpenSettingsSection(settings.c_str(), "OPTWARN");
    PutSettingFlag(s, 'D', 0);
    CloseSettingsSection(s);
  }
  void SetEnvironment(const std::string& config) {
    for (const char* name : {"KESTROVA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
      if (const char* was = std::getenv(name)) kept_.emplace_back(name, was);
    ::setenv("KESTROVA_HOME", (root_ + "/Kasse \xC3\x9Cmlaut").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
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
    DrainQuit();
  }
  // A quit left in the queue would end the next modal loop at once.
  static void DrainQuit() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  // The texts of the boxes shown so far.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const automation::ModalInfo& m : automation::ModalLog())
      if (m.kind == "messagebox" || m.caption == "Question") boxes.push_back(m.caption + ": " + m.text);
    return boxes;
  }

  // The copy's root as the program names it: ASCII, the same as text.
  std::string base_, root_;
  std::vector<std::pair<std::string, std::string>> kept_;
};

// The installation the last version wrote with its tools, a rollover, a
// backup and the import's folder at names with accents and blanks.
class LastVersion : public LastVersionCopy {
 protected:
  void SetUp() override {
    // Outside the set, whose files its manifest sums as they were written.
    ASSERT_NO_FATAL_FAILURE(Unpack("installation.tar", kWrittenUnder,
                                   {"/Kasse \xC3\x9Cmlaut/config4.sl", "/Kasse \xC3\x9Cmlaut/udata4.dat",
                                    "/config \xC3\x9C" "bung/kestrova/tools4.txt"},
                                   {"/Kasse \xC3\x9Cmlaut/temp", "/Stick \xC3\x9Cmlaut/Mitglieder"}));
    // The folders kept as chosen on the computer that wrote them are this
    // computer's, and the start shows no splash.
    SettingsOfThisComputer();
    SetEnvironment(root_ + "/config \xC3\x9C" "bung");
  }
};

TEST_F(LastVersion, TheStartOpensItAsThatVersionDidAndWritesNoFolderAnew) {
  const std::string program = root_ + "/Kasse \xDCmlaut", config = root_ + "/Kasse \xC3\x9Cmlaut/config4.sl";
  const std::string before = Bytes(config);
  CTornelApp app;
  ASSERT_TRUE(Start(app));
  EXPECT_TRUE(Boxes().empty()) << testing::PrintToString(Boxes());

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
// wrote them so, without a mark, beside its other lines in UTF-8: the year
// listed there opens from the folder those bytes name, never from another,
// and its line is written back as it was.
TEST_F(LastVersion, AYearItListedAtANameTypedInWindows1252OpensFromThoseBytesAndIsKept) {
  const std::string config = root_ + "/Kasse \xC3\x9Cmlaut/config4.sl";
  std::string bytes = Bytes(config).substr(3);
  // As that version wrote the same list with such a folder in it: its
  // names' bytes as they are, no mark.
  for (const auto& [once, twice] : {std::pair<std::string, std::string>{"\xC3\x9C", "\xC3\x83\xC5\x93"},
                                    {"\xC3\xA9", "\xC3\x83\xC2\xA9"}})
    for (std::size_t at = 0; (at = bytes.find(twice, at)) != std::string::npos; at += once.size())
      bytes.replace(at, twice.size(), once);
  const std::string listed = "2026/" + root_ + "/Tr\xC3\xA9sor/fy2026", typed = "2026/" + root_ + "/Kassenb\xFC" "cher/fy2026";
  ASSERT_NE(bytes.find(listed), std::string::npos) << bytes;
  bytes.replace(bytes.find(listed), listed.size(), typed);
  std::ofstream(config, std::ios::binary | std::ios::trunc) << bytes;
  fs::create_directories(root_ + "/Kassenb\xFC" "cher");
  fs::rename(root_ + "/Tr\xC3\xA9sor/fy2026", root_ + "/Kassenb\xFC" "cher/fy2026");

  CTornelApp app;
  ASSERT_TRUE(Start(app));
  EXPECT_TRUE(Boxes().empty()) << testing::PrintToString(Boxes());
  EXPECT_TRUE(YearLoaded());
  EXPECT_STREQ(CurrentFiscalYear, "2026");
  EXPECT_EQ(std::string(CurrentYearNode->folder), root_ + "/Kassenb\x81" "FCcher/fy2026");
  EXPECT_FALSE(fs::exists(root_ + "/Kassenb\xC3\xBC" "cher"));
  ASSERT_EQ(ReadWriteConfig(1), 1);
  EXPECT_NE(Bytes(config).find("Data Folder\t= " + typed + "\r\n"), std::string::npos) << Bytes(config);
  Close(app);
}

// The folder the installation typed in the last version's dialogs was
// written under.
const std::string kTypedUnder = "/tmp/kestrova-last-landing-typed-in-1252-made-by-14a65501-xxxxxx";

// The installation the last version wrote through its own dialogs
// (typed_in_1252.tar, made_by/README.md): File > Backup given
// "Stick \xDCmlaut/backup" as typed, which made the folder by the byte
// 0xDC of its capital; the current year's folder moved into it and given
// to File > Restore, which listed the year there: its configuration holds
// that byte beside its lines in UTF-8, and its settings remember the
// backup folder by it.
class LastVersionTyped : public LastVersionCopy {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Unpack("typed_in_1252.tar", kTypedUnder,
                                   {"/Kasse \xC3\x9Cmlaut/config4.sl", "/Kasse \xC3\x9Cmlaut/udata4.dat"},
                                   {"/Kasse \xC3\x9Cmlaut/temp", "/config"}));
    SettingsOfThisComputer();
    SetEnvironment(root_ + "/config");
  }
  // The stick's folder as the program holds it (its name carried) and as
  // the disk names it.
  std::string Stick() const { return root_ + "/Stick \x81" "DCmlaut"; }
  std::string StickOnDisk() const { return root_ + "/Stick \xDCmlaut"; }
  std::string Config() const { return root_ + "/Kasse \xC3\x9Cmlaut/config4.sl"; }

  // File > Restore's dialog through the menu: `fill` sees and fills it,
  // then OK; every question answered `answer`, every other box OK. The
  // texts of the boxes and questions shown.
  std::vector<std::string> FileRestore(CTornelApp& app, const std::function<void(HWND)>& fill, int answer) {
    automation::ClearResponder();
    automation::SetResponder([answer](const automation::ModalInfo& info) {
      return info.caption == "Question" ? answer : IDOK;
    });
    const std::size_t from = automation::ModalLog().size();
    automation::OnDialog("Restore", [&](HWND d) {
      fill(d);
      Press(d, IDOK);
    }, IDCANCEL);
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_RESTORE, 0);
    automation::PumpUntilIdle();
    std::vector<std::string> shown;
    for (std::size_t i = from; i < automation::ModalLog().size(); ++i)
      if (const automation::ModalInfo& m = automation::ModalLog()[i]; m.kind == "messagebox" || m.caption == "Question")
        shown.push_back(m.caption + ": " + m.text);
    return shown;
  }
};

// What that version wrote is what this test keeps: the folder by the byte
// the dialog was typed with, the list without a mark, its other lines in
// UTF-8. The start opens the year there, as that version did, and the
// remembered backup folder and the set in it are reached by those bytes.
TEST_F(LastVersionTyped, TheStartOpensTheYearAtTheFolderTypedInThatVersionsDialogs) {
  const std::string before = Bytes(Config());
  ASSERT_NE(before.rfind("\xEF\xBB\xBF", 0), 0u);
  ASSERT_NE(before.find("/Kasse \xC3\x9Cmlaut"), std::string::npos) << before;
  ASSERT_NE(before.find(StickOnDisk() + "/fy2025"), std::string::npos) << before;
  ASSERT_TRUE(fs::is_directory(StickOnDisk() + "/backup"));
  CTornelApp app;
  ASSERT_TRUE(Start(app));
  // Only the note that the year has ended (the program's clock is past it).
  for (const std::string& box : Boxes()) EXPECT_EQ(box.rfind("Warning: NOTE: The loaded fiscal year ended", 0), 0u) << box;
  ASSERT_TRUE(YearLoaded());
  EXPECT_STREQ(CurrentFiscalYear, "2025");
  EXPECT_EQ(std::string(CurrentYearNode->folder), Stick() + "/fy2025");
  EXPECT_EQ(std::string(AcctPath), Stick() + "/fy2025/acct425.dat");
  EXPECT_EQ(RememberedBackupFolder(), Stick() + "/backup");
  BackupManifest manifest;
  const Outcome set = CheckBackupSet(Stick() + "/backup", "2025", std::string(DataFormatMajor()) + "25", &manifest);
  EXPECT_TRUE(set) << set.TextWithReason();
  // File > Open of it again (the list's choice).
  EXPECT_EQ(SwitchFiscalYear(CurrentYearNode), 1);
  EXPECT_TRUE(YearLoaded());
  EXPECT_EQ(Bytes(Config()), before);
  EXPECT_FALSE(fs::exists(root_ + "/Stick \xC3\x9Cmlaut"));
  Close(app);
}

// File > Restore's folder filled from the remembered folder shows it as
// words do, never the byte that carries its name; left so, OK takes the
// folder it was filled with, and the question names it alike throughout.
TEST_F(LastVersionTyped, FileRestoreShowsTheRememberedFolderWithoutTheCarryingByte) {
  CTornelApp app;
  ASSERT_TRUE(Start(app));
  ASSERT_TRUE(YearLoaded());
  std::string field;
  const std::vector<std::string> shown =
      FileRestore(app, [&](HWND d) { field = FieldText(d, IDC_RESTORE_FOLDER); }, ANSWER_NO);
  EXPECT_EQ(field, root_ + "/Stick ?mlaut/backup");
  ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
  EXPECT_EQ(shown[0].rfind("Question: Fiscal year 2025 exists.", 0), 0u) << shown[0];
  for (const std::string& text : shown) {
    EXPECT_EQ(text.find('\x81'), std::string::npos) << text;
    for (std::size_t at = 0; (at = text.find("/Stick ", at)) != std::string::npos; ++at)
      EXPECT_EQ(text.substr(at, 13), "/Stick ?mlaut") << text;
  }
  EXPECT_TRUE(YearLoaded());
  EXPECT_EQ(RememberedBackupFolder(), Stick() + "/backup");
  Close(app);
}

// The folder renamed to its letters in a file manager, as the version
// before this one's words said: the start and File > Open name where the
// books are now and the way, never a folder to be read again; File >
// Restore given that folder lists the year there and opens it.
TEST_F(LastVersionTyped, AFolderRenamedToItsLettersIsNamedAndFileRestoreGivenItOpensTheYear) {
  const std::string renamed = root_ + "/Stick \xDCmlaut";  // as typed: its letters
  fs::rename(StickOnDisk(), root_ + "/Stick \xC3\x9Cmlaut");
  CTornelApp app;
  ASSERT_TRUE(Start(app));
  EXPECT_FALSE(YearLoaded());
  const std::string way = "Its books are in " + renamed + "/fy2025, the folder renamed to the letters of its name: "
                          "give that folder to File > Restore, which lists the year there";
  ASSERT_EQ(Boxes().size(), 1u) << testing::PrintToString(Boxes());
  std::string told = Boxes()[0];
  EXPECT_EQ(told, "Error: Fiscal year 2025 cannot be opened: its folder " + root_ + "/Stick ?mlaut/fy2025 is not there. " +
                      way + ".\n\nNo fiscal year is loaded.")
      << told;
  EXPECT_EQ(told.find("can be read again"), std::string::npos) << told;
  EXPECT_EQ(told.find('\x81'), std::string::npos) << told;
  // File > Open of the year as listed.
  const std::size_t from = automation::ModalLog().size();
  automation::AlwaysAnswer("", "", IDOK);
  EXPECT_EQ(SwitchFiscalYear(FindYearNode("2025", 0, &YearList)), 0);
  ASSERT_GT(automation::ModalLog().size(), from);
  told = automation::ModalLog().back().text;
  EXPECT_NE(told.find("Fiscal year 2025 cannot be opened: its folder " + root_ + "/Stick ?mlaut/fy2025 is not there. " +
                      way),
            std::string::npos)
      << told;
  // The way followed.
  const std::vector<std::string> shown = FileRestore(app, [&](HWND d) {
    SetField(d, IDC_RESTORE_YEAR, "2025");
    SetField(d, IDC_RESTORE_FOLDER, renamed + "/fy2025");
  }, ANSWER_YES);
  told = testing::PrintToString(shown);
  EXPECT_EQ(told.find('\x81'), std::string::npos) << told;
  ASSERT_TRUE(YearLoaded()) << told;
  EXPECT_EQ(std::string(CurrentYearNode->folder), renamed + "/fy2025");
  EXPECT_NE(Bytes(Config()).find("Data Folder\t= 2025/" + root_ + "/Stick \xC3\x9Cmlaut/fy2025\r\n"), std::string::npos)
      << Bytes(Config());
  Close(app);
}

// The stick's folder renamed to its letters and the year listed there
// again as the start's words say: every path the program remembers into
// the renamed folder follows it (each read back as its dialog reads it,
// and the other year the list has there), a tool chosen here stays
// chosen, a path elsewhere stays; File > Backup
// offers the renamed folder and writes the set there, and File > New the
// year's new folder beside it, never making the old name again.
TEST_F(LastVersionTyped, AFolderRenamedToItsLettersTakesTheRememberedPathsAlong) {
  const std::string renamed = root_ + "/Stick \xDCmlaut";  // as typed: its letters
  const std::string renamedOnDisk = root_ + "/Stick \xC3\x9Cmlaut";
  fs::create_directories(StickOnDisk() + "/tools");
  for (const char* file : {"/tools/calc", "/tools/logo.bmp"}) std::ofstream(StickOnDisk() + file) << "x";
  ::chmod((StickOnDisk() + "/tools/calc").c_str(), 0700);
  const struct {
    const char* section;
    char key;
    const char* item;  // null: a path kept without its computer
    std::string path;  // remembered before the rename
    std::string now;   // after it
  } kept[] = {
      {"IMPORT", 'A', "", Stick() + "/Mitglieder", renamed + "/Mitglieder"},
      {"TRANSFER", 'A', "0", Stick() + "/transfer", renamed + "/transfer"},
      {"TRANSFER", 'A', "1", root_ + "/district", root_ + "/district"},
      {"EXPORT", 'D', "Accounts", Stick() + "/export/accounts.txt", renamed + "/export/accounts.txt"},
      {"PREVIEW", 'B', "", Stick() + "/reports", renamed + "/reports"},
      {"CONFIG", 'F', "", Stick() + "/Mitglieder", renamed + "/Mitglieder"},
      {"CONFIG", 'A', nullptr, Stick() + "/tools/calc", renamed + "/tools/calc"},
      {"CONFIG", 'G', nullptr, Stick() + "/tools/logo.bmp", renamed + "/tools/logo.bmp"},
  };
  const std::string settings = root_ + "/Kasse \xDCmlaut/udata4.dat";
  const auto read = [&](const auto& k) {
    SettingsSection* s = OpenSettingsSection(settings.c_str(), k.section);
    char path[kPathTextRoom] = "";
    if (k.item) GetSettingPathChosenHere(s, k.key, *k.item ? k.item : nullptr, "", path, sizeof path);
    else GetSettingPath(s, k.key, "", path);
    CloseSettingsSection(s);
    return std::string(path);
  };
  for (const auto& k : kept) {
    SettingsSection* s = OpenSettingsSection(settings.c_str(), k.section);
    // The path's record before its computer's, as the dialogs write them.
    if (k.item && !*k.item) DeleteSettingKey(s, k.key);
    if (k.item) PutSettingPathChosenHere(s, k.key, *k.item ? k.item : nullptr, k.path.c_str());
    else PutSettingPath(s, k.key, k.path.c_str());
    CloseSettingsSection(s);
  }
  ASSERT_TRUE(ConfirmTool(Stick() + "/tools/calc"));
  // Another year the list has on the stick, as that version listed it.
  fs::create_directory(StickOnDisk() + "/fy2024");
  std::string config = Bytes(Config());
  const std::string listed = "Data Folder\t= 2025/" + StickOnDisk() + "/fy2025\r\n";
  ASSERT_NE(config.find(listed), std::string::npos) << config;
  config.insert(config.find(listed), "Data Folder\t= 2024/" + StickOnDisk() + "/fy2024\r\n");
  std::ofstream(Config(), std::ios::binary | std::ios::trunc) << config;
  fs::rename(StickOnDisk(), renamedOnDisk);
  CTornelApp app;
  ASSERT_TRUE(Start(app));
  ASSERT_FALSE(YearLoaded());
  const std::vector<std::string> shown = FileRestore(app, [&](HWND d) {
    SetField(d, IDC_RESTORE_YEAR, "2025");
    SetField(d, IDC_RESTORE_FOLDER, renamed + "/fy2025");
  }, ANSWER_YES);
  ASSERT_TRUE(YearLoaded()) << testing::PrintToString(shown);
  for (const auto& k : kept) {
    SCOPED_TRACE(std::string(k.section) + " " + k.key + " " + (k.item ? k.item : ""));
    EXPECT_EQ(read(k), k.now);
  }
  EXPECT_EQ(RememberedBackupFolder(), renamed + "/backup");
  EXPECT_EQ(std::string(CalculatorPath), renamed + "/tools/calc");
  EXPECT_EQ(std::string(ImportFolder), renamed + "/Mitglieder");
  EXPECT_EQ(std::string(UserPictureFile), renamed + "/tools/logo.bmp");
  EXPECT_EQ(ToolChoiceOf(CalculatorPath), ToolChoice::kChosenHere);
  ASSERT_NE(FindYearNode("2024", 0, &YearList), nullptr);
  EXPECT_EQ(std::string(FindYearNode("2024", 0, &YearList)->folder), renamed + "/fy2024");
  EXPECT_NE(Bytes(Config()).find("Data Folder\t= 2024/" + renamedOnDisk + "/fy2024\r\n"), std::string::npos)
      << Bytes(Config());
  // File > Backup as the treasurer runs it, every question answered Yes.
  automation::ClearResponder();
  automation::SetResponder([](const automation::ModalInfo& info) { return info.caption == "Question" ? ANSWER_YES : IDOK; });
  std::string field;
  automation::OnDialog("Backup", [&](HWND d) {
    field = FieldText(d, IDC_BACKUP_FOLDER);
    Press(d, IDOK);
  }, IDCANCEL);
  app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_BACKUP, 0);
  automation::PumpUntilIdle();
  EXPECT_EQ(field, renamed + "/backup");
  BackupManifest manifest;
  const Outcome set = CheckBackupSet(renamed + "/backup", "2025", std::string(DataFormatMajor()) + "25", &manifest);
  EXPECT_TRUE(set) << set.TextWithReason();
  // File > New's folder beside the year's.
  field.clear();
  automation::OnDialog("Fiscal Year Rollover", [&](HWND d) { field = FieldText(d, IDC_RO_FOLDER); }, IDCANCEL);
  CRolloverDlg dlg;
  XferRollover(0, dlg.m_fields);
  dlg.DoModal();
  EXPECT_EQ(field, renamed + "/fy2026");
  EXPECT_FALSE(fs::exists(StickOnDisk()));
  Close(app);
}

// File > New's folder, offered beside the loaded year's folder on the
// stick, shows it as words do; OK takes the folder it was filled with, on
// the stick by its own bytes, and so it does with the new folder's name
// edited beside the "?".
TEST_F(LastVersionTyped, FileNewOffersTheNewYearsFolderBesideItWithoutTheCarryingByte) {
  CTornelApp app;
  ASSERT_TRUE(Start(app));
  ASSERT_TRUE(YearLoaded());
  automation::ClearResponder();
  automation::SetResponder([](const automation::ModalInfo& info) { return info.caption == "Question" ? ANSWER_YES : IDOK; });
  for (const char* added : {"", "b"}) {
    SCOPED_TRACE(added);
    std::string field;
    automation::OnDialog("Fiscal Year Rollover", [&](HWND d) {
      field = FieldText(d, IDC_RO_FOLDER);
      SetField(d, IDC_RO_FOLDER, field + added);
      Press(d, IDOK);
    }, IDABORT);
    CRolloverDlg dlg;
    XferRollover(0, dlg.m_fields);
    EXPECT_EQ(static_cast<int>(dlg.DoModal()), IDOK);
    EXPECT_EQ(field, root_ + "/Stick ?mlaut/fy2026");
    EXPECT_EQ(std::string(dlg.m_fields.folder), Stick() + "/fy2026" + added);
  }
  EXPECT_FALSE(fs::exists(root_ + "/Stick \xC3\x9Cmlaut"));
  Close(app);
}

}  // namespace
