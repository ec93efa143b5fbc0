// Start-up to the first paint on the sample installation, its failing
// steps, the closing check, and the main window in the unit's words.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include "support/GoldenImage.h"
#include "support/LockTaker.h"
#include "app/AppTestUtil.h"
#include "grid/core/GXGridParam.h"
#include "grid/core/GXGridWnd.h"
#include "grid/features/GXGridPrintPreview.h"
#include "platform/commdlg/PrintDlg.h"
#include "platform/dialogs/MessageBoxDlg.h"
#include "platform/framework/FrameDefs.h"
#include "platform/host/HeadlessHost.h"
#include "platform/print_support.h"
#include "reports/RptPdf.h"
#include "common/CommonTestUtil.h"
#include "common/CommandIds.h"
#include "common/CommandRegistry.h"
#include "app/MainFrame.h"
#include "app/MenuCommands.h"
#include "app/OneInst.h"
#include "platform/base/LockHolders.h"
#include "app/Preferences.h"
#include "app/RunMark.h"
#include "app/ShellDialogs.h"
#include "app/Startup.h"
#include "common/AmountEdit.h"
#include "records/AccountRegisterSeam.h"
#include "app/TornelApp.h"
#include "app/TornelView.h"
#include "app/ToolPrograms.h"
#include "app/FiscalYearDlg.h"
#include "common/ConfigFile.h"
#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "common/Dates.h"
#include "common/DialogHelp.h"
#include "common/DlgUtil.h"
#include "common/Trace.h"
#include "common/PrefValues.h"
#include "common/PrintSettings.h"
#include "common/Question.h"
#include "common/LoadedYear.h"
#include "app/Backup.h"
#include "common/Settings.h"
#include "common/SplashWindow.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"
#include "store/FailingCalls.h"
#include "store/AcctClass.h"
#include "store/FileTree.h"
#include "store/TransStore.h"
#include "store/Xfer.h"
#include "store/HalfDoneMark.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OpenYear.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/UnitInfo.h"
#include "store/YearChange.h"
#include "store/YearFolder.h"
#include "res/resource.h"
#include "common/Version.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/base/Resources.h"
#include "platform/gfx/GdiApi.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/SysColors.h"
#include "platform/framework/CWnd.h"
#include "platform/menus/Menu.h"
#include "platform/print/Printers.h"
#include "platform/shell/Help.h"
#include "platform/shell/RunningCopy.h"
#include "platform/testing/Automation.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "common/LabelStocks.h"
#include "common/ProgramFolderLock.h"
#include "reports/MailLabel.h"
#include "reports/RptDriver.h"
#include "support/HeldElsewhere.h"
#include "support/TextEditorDesktop.h"
#include "tools/sampleinst/SampleInstall.h"
#include "support/WholeLines.h"
#include "support/WrittenApart.h"

namespace {

// A program folder of its own for each installation.
class Home {
 public:
  Home() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-app-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  ~Home() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Destroying the main window posts the quit that ends the message loop; a
// test that has no loop running takes it away so that the next one pumps.
void DrainQuit() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

// The running-copy lock and socket of this test program only: test programs
// run side by side, and each must be the first copy of its own.
void PrivateRuntimeFolder() {
  static const Home folder;
  ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
}

class StartupTest : public testing::Test {
 protected:
  void SetUp() override {
    PrivateRuntimeFolder();
    DrainQuit();
    // Each start is a program's first: no year another test listed stays
    // in the list it reads its configuration into, and no command another
    // test registered is there before the wiring registers its own.
    FreeYearList();
    ClearCommands();
    InstallCommandStrings();
    TheShellDialogs() = ShellDialogs{};
    // The reminder stays quiet: the clock stands at the program's own date.
    SetReminderClockForTest(0);
  }
  void TearDown() override {
    automation::ClearResponder();
    TheShellDialogs() = ShellDialogs{};
  }

  // The wired program started on the sample installation, the shell's own
  // dialogs (tested on their own) kept out of the start.
  void StartWiredSample(CTornelApp& app) {
    WireProgram();
    TheShellDialogs() = ShellDialogs{};
    MakeSample();
    ASSERT_TRUE(app.InitInstance()) << testing::PrintToString(Messages());
    automation::PumpUntilIdle();
  }

  // The sample installation of `unitType`; the splash switched off so that
  // the first paint follows start-up at once.
  void MakeSample(int unitType = 0, bool splash = false, int year = 2026) {
    home = std::make_unique<Home>();
    const Home& dir = *home;
    InstallOptions o;
    o.folder = dir.path();
    o.unitType = unitType;
    o.year = year;
    ASSERT_TRUE(MakeInstallation(o));
    SettingsSection* s = OpenSettingsSection((dir / "udata4.dat").c_str(), "OPTWARN");
    ASSERT_NE(s, nullptr);
    PutSettingFlag(s, 'D', splash ? 1 : 0);
    CloseSettingsSection(s);
  }

  // The start's messages, in order (those after the first `from` boxes).
  std::vector<std::string> Messages(std::size_t from = 0) const {
    std::vector<std::string> texts;
    const auto& log = automation::ModalLog();
    for (std::size_t i = from; i < log.size(); ++i)
      if (log[i].kind == "messagebox") texts.push_back(log[i].caption + ": " + log[i].text);
    return texts;
  }

  // A start that ends before its window, every box answered OK: the boxes
  // it showed.
  std::vector<std::string> RefusedStart() {
    automation::ClearResponder();
    automation::AlwaysAnswer("", "", IDOK);
    CTornelApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    const std::vector<std::string> shown = Messages();
    app.ExitInstance();
    return shown;
  }

  // Closing without the integrity check and the backup.
  // Every question answered Yes, its text kept in `asked`; every other box
  // OK.
  static void AnswerQuestionsYes(std::vector<std::string>* asked) {
    automation::SetResponder([asked](const automation::ModalInfo& info) {
      if (info.caption == "Question") {
        asked->push_back(info.text);
        return static_cast<int>(ANSWER_YES);
      }
      return info.kind == "messagebox" ? IDOK : 0;
    });
  }
  void Quit(CTornelApp& app) {
    IntegrityCheckMode = 2;
    BackupMode = 2;
    Close(app);
  }
  void Close(CTornelApp& app) {
    if (app.m_pMainWnd && app.m_pMainWnd->m_hWnd) app.m_pMainWnd->SendMessage(WM_CLOSE);
    automation::PumpUntilIdle();
    app.m_pMainWnd = nullptr;
    app.ExitInstance();
    DrainQuit();
  }

  // Fiscal year 2025 listed beside 2026: 2026's books under 2025's names.
  void AddYear2025() {
    std::filesystem::create_directories(*home / "fy2025");
    for (const auto& e : std::filesystem::directory_iterator(*home / "fy2026")) {
      if (!e.is_regular_file()) continue;
      std::string name = e.path().filename().string();
      if (const std::size_t at = name.find("426"); at != std::string::npos) name.replace(at, 3, "425");
      std::filesystem::copy_file(e.path(), *home / ("fy2025/" + name));
    }
    // Its unit file dates the copy a year earlier, as 2025's books.
    const std::string unit = *home / "fy2025/unit425.dat";
    std::ifstream in(unit, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::size_t date = text.find("Fiscal Date = ") + 16;
    text.replace(date, 4, std::to_string(std::stoi(text.substr(date, 4)) - 1));
    std::ofstream(unit, std::ios::binary | std::ios::trunc) << text;
    // And its transactions dated a year earlier too.
    const std::string trans = *home / "fy2025/trans425.dat";
    std::ifstream postings(trans, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(postings)), std::istreambuf_iterator<char>());
    postings.close();
    for (std::size_t at = 0; (at = bytes.find("2026", at)) != std::string::npos; at += 4) bytes.replace(at, 4, "2025");
    std::ofstream(trans, std::ios::binary | std::ios::trunc) << bytes;
    std::ofstream(*home / "config4.sl", std::ios::app) << "Data Folder\t= 2025/" << (*home / "fy2025") << "\r\n";
  }

  // This process as the program's first copy on a new sample installation
  // (null when it is not the first).
  std::unique_ptr<COneInst> FirstCopy() {
    MakeSample();
    SetUnitType(0);
    auto first = std::make_unique<COneInst>();
    first->SetName(ProgramTitle);
    first->SetFolder(home->path().c_str());
    return first->Check(0) == 1 ? std::move(first) : nullptr;
  }

  // A second start of the program on the sample installation, in a process
  // of its own (with another runtime folder when one is given), while this
  // process, holding the first copy, answers its requests or not: what the
  // start showed, one message a line, and "started" when it was not
  // refused.
  std::string SecondStart(bool answer, const std::string& runtime = "") {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(out[0]);
      if (!runtime.empty()) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      const std::size_t before = automation::ModalLog().size();
      automation::AlwaysAnswer("", "", IDOK);  // whatever it shows is logged and read below
      CTornelApp app;
      std::string said = app.InitInstance() || app.m_pMainWnd != nullptr ? "started\n" : "";
      app.ExitInstance();
      for (const std::string& m : Messages(before)) said += m + "\n";
      (void)!::write(out[1], said.data(), said.size());
      ::_exit(0);
    }
    ::close(out[1]);
    int status = -1;
    for (int i = 0; i < 2000 && ::waitpid(child, &status, WNOHANG) != child; ++i) {
      if (answer) shell::ServeSecondStarts();
      ::usleep(10000);
    }
    if (!WIFEXITED(status)) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
    std::string said;
    char bytes[512];
    for (ssize_t n; (n = ::read(out[0], bytes, sizeof bytes)) > 0;) said.append(bytes, static_cast<std::size_t>(n));
    ::close(out[0]);
    return WIFEXITED(status) ? said : "the second start did not end";
  }

  std::string Title(CTornelApp& app) const {
    char title[128] = {};
    ::GetWindowText(app.m_pMainWnd->m_hWnd, title, sizeof title);
    return title;
  }

  std::unique_ptr<Home> home;
};

TEST_F(StartupTest, SampleStartsToTheFirstPaint) {
  MakeSample();
  static int tips;
  tips = 0;
  TheShellDialogs().tipOfTheDay = [](bool atStartup) {
    EXPECT_TRUE(atStartup);
    ++tips;
    // The tip comes once the main window's first frame is on the screen,
    // not within its first paint, which would hold that frame back.
    const HWND main = TheApp().m_pMainWnd->m_hWnd;
    EXPECT_GT(platform::GetHeadlessHost()->State(automation::NativeOf(main))->presents, 0);
  };
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  ASSERT_NE(app.m_pMainWnd, nullptr);
  automation::PumpUntilIdle();
  EXPECT_TRUE(::IsWindowVisible(app.m_pMainWnd->m_hWnd));
  EXPECT_EQ(app.m_bFirstPaintPending, 0);
  char title[128] = {};
  ::GetWindowText(app.m_pMainWnd->m_hWnd, title, sizeof title);
  EXPECT_NE(std::string(title).find("- FY26"), std::string::npos) << title;
  EXPECT_EQ(std::string(title).find("FY2026"), std::string::npos) << "the year is named in one form";
  EXPECT_STREQ(UnitName, "Troop 42");
  EXPECT_STREQ(CurrentMailLabel.GetName(), "Avery 5160 - Address");
  EXPECT_EQ(CurrentMailLabel.Definition().across, 3);
  EXPECT_STREQ(TempFolder, (*home / "temp").c_str());
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  // Each start that reaches the data counts once.
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "INSTANCE");
  EXPECT_EQ(GetSettingInt(s, 'A', 0), 1);
  CloseSettingsSection(s);
  EXPECT_EQ(tips, 1);
  Quit(app);
}

TEST_F(StartupTest, FailingStepsEndTheStartWithTheirMessage) {
  struct Case {
    const char* name;
    void (*spoil)(const Home& dir);
    const char* expected;  // part of the one message; null: none
  } cases[] = {
      // Nothing installed yet, or a conversion that failed: what to do.
      {"no configuration", [](const Home& d) { std::remove((d / "config4.sl").c_str()); },
       "config4.sl\n\nThere are no books in "},
      {"no configuration, the way on", [](const Home& d) { std::remove((d / "config4.sl").c_str()); },
       "with movrane.\nTo start new books, make an empty installation with\n  sampleinst --empty --unit-type N "
       "--unit-number TEXT --year YYYY --first-month M\n"},
      {"unreadable unit settings", [](const Home& d) { std::remove(UnitSettingsPath(d.path()).c_str()); },
       "unitset4.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSample();
    c.spoil(*home);
    const auto shown = RefusedStart();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(c.expected), std::string::npos) << shown[0];
  }
}

// The start takes its unit settings whole or not at all: a file emptied,
// cut, overwritten with garbage or without its Password line (the books'
// password among what it held) ends the start, naming the file and what is
// wrong with it, before the window or the books; the file stays as it is.
TEST_F(StartupTest, TheStartTakesItsUnitSettingsWholeOrEndsNamingTheirFile) {
  const struct {
    const char* what;
    std::string (*spoil)(const std::string& whole);
    const char* said;
  } rows[] = {
      {"empty", [](const std::string&) { return std::string(); }, " is empty"},
      {"cut after its first line", [](const std::string& w) { return w.substr(0, w.find('\n') + 1); },
       " holds no \"Unit Number\", \"Password\" and \"Password Prompt\" line"},
      {"garbage", [](const std::string& w) { return std::string(w.size(), '\xff') + "\n"; }, "Line 1 of the unit settings file "},
      {"without its Password line",
       [](const std::string& w) {
         const std::size_t at = w.find("Password\t");
         return w.substr(0, at) + w.substr(w.find('\n', at) + 1);
       },
       " holds no \"Password\" line"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    MakeSample();
    const std::string path = UnitSettingsPath(home->path());
    UnitSettings unit;
    std::string error;
    ASSERT_EQ(ReadUnitSettings(path, &unit, &error), 1) << error;
    unit.passwordHash = HashPassword("secret");
    ASSERT_EQ(WriteUnitSettings(path, unit), 1);
    const std::string spoilt = r.spoil(ReadBytes(path));
    WriteBytes(path, spoilt);
    const auto shown = RefusedStart();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(path), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find(r.said), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("the program does not start without them"), std::string::npos) << shown[0];
    EXPECT_EQ(ReadBytes(path), spoilt);
  }
}

TEST_F(StartupTest, AProgramFolderTooLongIsRefusedByNameBeforeAnythingIsWritten) {
  const Home dir;
  // 325 characters, in folders of a length each the system takes.
  std::string folder = dir.path();
  while (folder.size() < 325) folder += "/" + std::string(std::min<std::size_t>(60, 325 - folder.size() - 1), 'k');
  ASSERT_EQ(folder.size(), 325u);
  std::filesystem::create_directories(folder);
  InstallOptions o;
  o.folder = folder;
  o.year = 2026;
  EXPECT_FALSE(MakeInstallation(o));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // The program started on it names the folder and reads nothing.
  const char* before = std::getenv("KESTROVA_HOME");
  const std::string kept = before ? before : "";
  ::setenv("KESTROVA_HOME", folder.c_str(), 1);
  automation::ClearResponder();
  automation::AlwaysAnswer("", "", IDOK);
  CTornelApp app;
  EXPECT_FALSE(app.InitInstance());
  const auto shown = Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("too long"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find(folder), std::string::npos) << shown[0];
  app.ExitInstance();
  ::setenv("KESTROVA_HOME", kept.c_str(), 1);
  // The longest folder the system takes is still taken.
  EXPECT_EQ(ProgramFolderRefusal(std::string(kProgramFolderMax, 'k')), "");
}

// A program folder reached through a link (in its place, or on its way) is
// refused before anything is read or written there, naming the link: the
// books are never worked on through one, the program folder's no more than
// a year's.
TEST_F(StartupTest, AProgramFolderReachedThroughALinkIsRefusedNamingTheLink) {
  const Home dir;
  std::filesystem::create_directories(dir.path() + "/real/kestrova");
  std::filesystem::create_directory_symlink(dir.path() + "/real", dir.path() + "/linked");
  std::filesystem::create_directory_symlink(dir.path() + "/real/kestrova", dir.path() + "/kestrova");
  for (const std::string& folder : {dir.path() + "/linked/kestrova", dir.path() + "/kestrova"}) {
    const std::string refused = ProgramFolderRefusal(folder);
    const std::string link = folder == dir.path() + "/kestrova" ? folder : dir.path() + "/linked";
    EXPECT_NE(refused.find(link), std::string::npos) << refused;
    EXPECT_NE(refused.find("KESTROVA_HOME to the folder itself"), std::string::npos) << refused;
  }
  EXPECT_EQ(ProgramFolderRefusal(dir.path() + "/real/kestrova"), "");
}

// An installation without labels (a converted one, or one whose labels
// file is lost) is given the predefined stocks: the default label is found
// and no box is shown. A labels file whose records lack the default label
// is the user's and is kept: the start reports it and goes on.
TEST_F(StartupTest, AnInstallationWithoutLabelsGetsThePredefinedStocks) {
  MailLabelDef mine{};
  std::strcpy(mine.name, "*Mine");
  mine.kind = kLabelKindLabel;
  mine.cls = kLabelClassUser;
  const std::string userOnly(reinterpret_cast<const char*>(&mine), sizeof mine);
  const struct {
    const char* what;
    const char* labels;  // null: no labels file
    std::size_t size;
    bool supplied;
  } cases[] = {
      {"missing", nullptr, 0, true},
      {"empty", "", 0, true},
      {"a user's label only", userOnly.data(), userOnly.size(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeSample();
    const std::string labels = *home / "labels4.dat";
    std::remove(labels.c_str());
    if (c.labels) std::ofstream(labels, std::ios::binary).write(c.labels, static_cast<std::streamsize>(c.size));
    automation::ClearResponder();
    automation::AlwaysAnswer("", "", IDOK);
    CTornelApp app;
    ASSERT_TRUE(app.InitInstance());
    if (c.supplied) {
      EXPECT_TRUE(Messages().empty()) << Messages().front();
      EXPECT_STREQ(CurrentMailLabel.GetName(), "Avery 5160 - Address");
      EXPECT_EQ(std::filesystem::file_size(labels), PredefinedLabelStocks().size() * sizeof(MailLabelDef));
    } else {
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_EQ(Messages()[0], "Error: Could not find default mailing label in CMailLabelDBase::Retrieve.");
      EXPECT_STREQ(CurrentMailLabel.GetName(), "");
      EXPECT_EQ(std::filesystem::file_size(labels), sizeof(MailLabelDef));
    }
    Quit(app);
  }
}

// A program folder copied elsewhere (cp -a home newpc) with its
// configuration as it was, naming the folder it was copied from, and
// started there: a deposit, a backup and a restore of the year, and the
// closing, work in its own folder. Every folder of the original is watched
// for a file written, made, removed, renamed or changed (inotify lists each
// file opened for writing as it is closed), and its files are byte for byte
// as before; the copy's configuration names its own folders once started.
TEST_F(StartupTest, ACopiedProgramFolderStartedElsewhereWritesNothingOutsideIt) {
  namespace fs = std::filesystem;
  MakeSample();
  const std::string original = home->path();
  const Home elsewhere;
  const std::string copy = elsewhere / "newpc";
  fs::copy(original, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  ASSERT_NE(ReadBytes(copy + "/config4.sl").find(original + "/fy2026"), std::string::npos) << "copied as it was";
  const file_tree::Tree before = file_tree::TreeOf(original);

  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  std::map<int, std::string> watched;
  const auto add = [&](const std::string& folder) {
    const int wd = ::inotify_add_watch(watch, folder.c_str(),
                                       IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                           IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF);
    ASSERT_GE(wd, 0) << folder;
    watched[wd] = folder;
  };
  add(original);
  for (const auto& e : fs::recursive_directory_iterator(original))
    if (e.is_directory()) add(e.path().string());

  const char* kept = std::getenv("KESTROVA_HOME");
  const std::string was = kept ? kept : "";
  ::setenv("KESTROVA_HOME", copy.c_str(), 1);
  {
    CTornelApp app;
    ASSERT_TRUE(app.InitInstance()) << testing::PrintToString(Messages());
    automation::PumpUntilIdle();
    EXPECT_STREQ(ProgramFolder, copy.c_str());
    EXPECT_EQ(std::string(CurrentYearNode->folder), copy + "/fy2026");
    auto d = std::make_unique<TransactionDetail>();
    ASSERT_EQ(XferTransaction(0, 101, -1, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
    SetText(d->transaction.number, "DEP7");
    SetText(d->transaction.date, "20260315");
    d->transaction.month = 2;
    d->transaction.factor = 1;
    d->transaction.amount = 2500;
    d->lines[0].account = 520;
    d->lines[0].amount = 2500;
    d->lines[0].factor = static_cast<int>(SignedAmountByType('A', 1, 520));
    automation::AlwaysAnswer("", "", IDOK);
    automation::AlwaysAnswer("Question", "", ANSWER_YES);
    ASSERT_EQ(XferTransaction(1, 101, -1, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
    char folder[MAX_PATH];
    std::snprintf(folder, sizeof folder, "%s", (elsewhere / "backup").c_str());
    XferBackup(1, folder);
    ASSERT_TRUE(fs::exists(elsewhere / "backup/manifest4.bu")) << "backed up";
    char year[5] = "2026";
    int system = 1;
    std::snprintf(folder, sizeof folder, "%s", (elsewhere / "backup").c_str());
    XferRestore(1, year, folder, &system);
    EXPECT_STREQ(CurrentYearNode->folder, (copy + "/fy2026").c_str());
    Quit(app);
  }
  ::setenv("KESTROVA_HOME", was.c_str(), 1);

  std::vector<std::string> written;
  alignas(inotify_event) char events[8192];
  for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
    for (char* at = events; at < events + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(at);
      written.push_back(watched[e->wd] + (e->len ? "/" + std::string(e->name) : std::string()));
      at += sizeof(inotify_event) + e->len;
    }
  ::close(watch);
  EXPECT_EQ(written, std::vector<std::string>{}) << "opened for writing or changed outside the copy";
  EXPECT_EQ(file_tree::Differing(before, file_tree::TreeOf(original)), std::vector<std::string>{});
  const std::string config = ReadBytes(copy + "/config4.sl");
  EXPECT_NE(config.find("Program Folder  = " + copy + "\r\n"), std::string::npos) << config;
  EXPECT_NE(config.find("Data Folder\t= 2026/" + copy + "/fy2026\r\n"), std::string::npos) << config;
  EXPECT_EQ(config.find(original), std::string::npos) << config;
}

TEST_F(StartupTest, ASecondCopyEndsWithoutAMessage) {
  const auto first = FirstCopy();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SecondStart(true), "") << "the first copy answered";
}

// A running copy that does not answer (hung, or stopped) is named to a
// second start, which ends saying so rather than without a word.
TEST_F(StartupTest, ASecondStartWhoseRunningCopyDoesNotAnswerSaysSoNamingIt) {
  {
    const auto first = FirstCopy();
    ASSERT_NE(first, nullptr);
    const std::string said = SecondStart(false);
    EXPECT_NE(said.find("Another copy of the program is running on the books in " + home->path() + " (process " +
                        std::to_string(::getpid()) + "), but it does not answer"),
              std::string::npos)
        << said;
  }
  // A holder that never says where it listens (stopped before it could)
  // is told of too, without a process to name.
  MakeSample();
  SetUnitType(0);
  ProgramFolderHold silent;
  ASSERT_EQ(silent.Take(home->path(), true), ProgramFolderHold::Result::kHeld);
  const std::string said = SecondStart(false);
  EXPECT_NE(said.find("Another copy of the program is running on the books in " + home->path() +
                      ", but it does not answer"),
            std::string::npos)
      << said;
}

// A second start asks the running copy to come forward only through the
// user's own runtime folder, never at an address a file of the program
// folder names (a handed lock file may name another user's listener): from
// another runtime folder it is still refused, and says so naming the copy.
TEST_F(StartupTest, ASecondStartReachesTheRunningCopyOnlyThroughItsOwnRuntimeFolder) {
  auto first = FirstCopy();
  ASSERT_NE(first, nullptr);
  // A listener elsewhere, named in the lock file as an older copy wrote
  // where it listened.
  const Home elsewhere;
  const std::string address = elsewhere / "listener.sock";
  const int stranger = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::snprintf(at.sun_path, sizeof at.sun_path, "%s", address.c_str());
  ASSERT_EQ(::bind(stranger, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(::listen(stranger, 4), 0);
  const std::string words = address + "\nprocess " + std::to_string(::getpid());
  const int lock = ::open((*home / "tornel.lock").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::ftruncate(lock, 0), 0);
  ASSERT_EQ(::pwrite(lock, words.data(), words.size(), 0), static_cast<ssize_t>(words.size()));
  ::close(lock);
  HWND window = ::CreateWindowEx(0, "STATIC", (std::string(ProgramTitle) + " - FY2026").c_str(),
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ::ShowWindow(window, SW_MINIMIZE);
  EXPECT_EQ(SecondStart(true), "");
  EXPECT_FALSE(::IsIconic(window)) << "raised through the runtime folder";
  ::ShowWindow(window, SW_MINIMIZE);
  const Home otherRuntime;
  const std::string said = SecondStart(true, otherRuntime.path());
  EXPECT_NE(said.find("Another copy of the program is running on the books in " + home->path() + " (process " +
                      std::to_string(::getpid()) + "), but it does not answer"),
            std::string::npos)
      << said;
  EXPECT_TRUE(::IsIconic(window));
  EXPECT_LT(::accept4(stranger, nullptr, nullptr, SOCK_CLOEXEC), 0) << "the listener the lock file names was asked";
  ::close(stranger);
  ::DestroyWindow(window);
  // Once the first copy ends, the folder is free again.
  first.reset();
  COneInst later;
  later.SetName(ProgramTitle);
  later.SetFolder(home->path().c_str());
  EXPECT_EQ(later.Check(0), 1);
}

// Where no lock file is in the way (a program folder that takes no new
// file, a disk gone read-only), removing one cannot help: the words follow
// the error.
TEST_F(StartupTest, ALockFileThatCannotBeMadeSaysWhatWouldHelp) {
  MakeSample();
  SetUnitType(0);
  automation::AlwaysAnswer("", "", IDOK);
  const std::string lock = *home / "tornel.lock";
  std::filesystem::remove(lock);
  const struct {
    int error;
    const char* said;
  } cases[] = {{EACCES, "make that folder writable"}, {EROFS, "read-only: make it writable"}};
  failing_calls::Watch(home->path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    failing_calls::ArmOn("openat", "tornel.lock", c.error);
    COneInst guard;
    guard.SetName(ProgramTitle);
    guard.SetFolder(home->path().c_str());
    EXPECT_EQ(guard.Check(0), 0);
    failing_calls::Disarm();
    const std::vector<std::string> shown = Messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find(c.said), std::string::npos) << shown.back();
    EXPECT_EQ(shown.back().find("Remove that file"), std::string::npos) << shown.back();
  }
  failing_calls::Watch("");
}

// What stands in the lock file's way is looked at in the program folder the
// start opened: a folder swapped in under its name after the lock failed,
// holding a lock file, does not change the words.
TEST_F(StartupTest, TheLockFilesWayIsLookedAtInTheFolderOpened) {
  MakeSample();
  SetUnitType(0);
  automation::AlwaysAnswer("", "", IDOK);
  const std::string folder = home->path();
  const std::string lock = *home / "tornel.lock";
  const std::string moved = folder + ".opened";
  std::filesystem::remove(lock);
  int opens = 0;
  bool swapped = false;
  // The folder's second open by its name, or the look at the lock file,
  // whichever comes first, finds the other folder in its place.
  SetLookFailureHook([&](const std::string& looked) {
    if (!swapped && ((looked == folder && ++opens == 2) || looked == lock)) {
      swapped = true;
      std::filesystem::rename(folder, moved);
      std::filesystem::create_directory(folder);
      std::ofstream(lock) << "another folder's lock";
    }
    return 0;
  });
  failing_calls::Watch(folder);
  failing_calls::ArmOn("openat", "tornel.lock", EACCES);
  COneInst guard;
  guard.SetName(ProgramTitle);
  guard.SetFolder(folder.c_str());
  EXPECT_EQ(guard.Check(0), 0);
  failing_calls::Disarm();
  failing_calls::Watch("");
  SetLookFailureHook(nullptr);
  if (swapped) {
    std::filesystem::remove_all(folder);
    std::filesystem::rename(moved, folder);
  }
  ASSERT_TRUE(swapped);
  const std::vector<std::string> shown = Messages();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("make that folder writable"), std::string::npos) << shown.back();
  EXPECT_EQ(shown.back().find("Remove that file"), std::string::npos) << shown.back();
}

// The running copy's mutex and socket are named for the program folder it
// locked: an open of the folder by its name after the lock would find
// another folder put in its place.
TEST_F(StartupTest, TheRunningCopyIsNamedForTheProgramFolderItLocked) {
  MakeSample();
  SetUnitType(0);
  const std::string folder = home->path();
  const std::string moved = folder + ".locked";
  int opens = 0;
  bool swapped = false;
  SetLookFailureHook([&](const std::string& looked) {
    if (!swapped && looked == folder && ++opens == 2) {
      swapped = true;
      std::filesystem::rename(folder, moved);
      std::filesystem::create_directory(folder);
    }
    return 0;
  });
  auto guard = std::make_unique<COneInst>();
  guard->SetName(ProgramTitle);
  guard->SetFolder(folder.c_str());
  EXPECT_EQ(guard->Check(0), 1);
  SetLookFailureHook(nullptr);
  const std::string socket = shell::ListeningSocketPath();
  const std::string key = COneInst::FolderKey(OwnedFolder::Open(swapped ? moved : folder));
  guard.reset();
  if (swapped) {
    std::filesystem::remove_all(folder);
    std::filesystem::rename(moved, folder);
  }
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(std::filesystem::path(socket).filename(), "tornel_" + key + ".sock");
}

// The current year an operation left half-done is not opened: the start
// says why and offers the other listed years, the latest first.
TEST_F(StartupTest, AHalfDoneCurrentYearIsRefusedAndAnotherYearOffered) {
  MakeSample();
  AddYear2025();
  ASSERT_TRUE(WriteHalfDoneMark(*home / "fy2026", "26", {"Rollover", "2026", "/elsewhere/tornel", "1.2"}));
  std::vector<std::string> asked;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    if (info.caption == "Question") {
      asked.push_back(info.text);
      return static_cast<int>(ANSWER_YES);
    }
    return IDOK;
  });
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance()) << testing::PrintToString(Messages());
  automation::PumpUntilIdle();
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().front().find("a rollover of fiscal year 2026 made by the program started from the program "
                                    "folder /elsewhere/tornel"),
            std::string::npos)
      << Messages().front();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("open fiscal year 2025 instead"), std::string::npos) << asked[0];
  EXPECT_STREQ(CurrentFiscalYear, "2025");
  EXPECT_EQ(std::string(AcctPath), *home / "fy2025/acct425.dat");
  Quit(app);
}

TEST_F(StartupTest, ALockFileThatCannotBeTakenKeepsTheBooksClosedAndSaysWhatToDo) {
  MakeSample();
  SetUnitType(0);
  automation::AlwaysAnswer("", "", IDOK);
  const std::string lock = *home / "tornel.lock";
  const struct {
    const char* what;
    std::function<void()> make;
    std::string reason;
  } cases[] = {
      {"a link to a file", [&] { std::filesystem::create_symlink(*home / "config4.sl", lock); }, "symbolic link"},
      {"a link to nothing", [&] { std::filesystem::create_symlink(*home / "none", lock); }, "symbolic link"},
      {"a folder", [&] { std::filesystem::create_directory(lock); }, "Is a directory"},
      {"a FIFO", [&] { ::mkfifo(lock.c_str(), 0600); }, "not a regular file"},
      // A file others could open is replaced by a new private one, made
      // under a name of its own first: what stands there refuses it.
      {"a file others may read, with a link where its replacement is made", [&] {
         WriteBytes(lock, "");
         ::chmod(lock.c_str(), 0644);
         std::filesystem::create_symlink(*home / "config4.sl", *home / "tornel.lock.new");
       },
       "other users may open it, and the private file to take its place, " + (*home / "tornel.lock.new") +
           ", cannot be made (it is a symbolic link)"},
      {"a second name of another file", [&] { ::link((*home / "udata4.dat").c_str(), lock.c_str()); },
       "second name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(lock);
    c.make();
    const std::size_t before = Messages().size();
    COneInst guard;
    guard.SetName(ProgramTitle);
    guard.SetFolder(home->path().c_str());
    EXPECT_EQ(guard.Check(0), 0);
    const std::vector<std::string> shown = Messages();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_NE(shown.back().find("the lock file " + lock + " cannot be opened"), std::string::npos) << shown.back();
    EXPECT_NE(shown.back().find(c.reason), std::string::npos) << shown.back();
    EXPECT_NE(shown.back().find("Remove that file"), std::string::npos) << shown.back();
    std::filesystem::remove(*home / "tornel.lock.new");
  }
  // The program itself does not start on such books.
  std::filesystem::remove_all(lock);
  std::filesystem::create_symlink(*home / "config4.sl", lock);
  CTornelApp app;
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  app.ExitInstance();
  EXPECT_NE(Messages().back().find(lock), std::string::npos);
}

// Another user who opened the lock file while it was open to others (a
// folder copied with its modes) and holds its lock holds the books while
// it holds it: the start is refused naming that program and whose it is,
// the file left as it is; where the folder is the treasurer's alone and
// the file theirs, that program cannot be a copy working on these books,
// and the way they take alone is said and works: the file removed, the
// next start runs. A lock file of another owner that another user's
// program holds (one a start as administrator made, and runs on) is never
// called one to remove: they are asked to end it. Once the holder has ended, the start
// replaces the file open to others by a private one and runs, saying
// nothing; one of another owner is refused, naming it and what to do, and
// that way, followed, lets the next start run.
TEST_F(StartupTest, ALockFileAnotherUsersProgramHoldsIsNeverReplacedAndToldWithTheWayThatWorks) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: another user's process and file are made by setuid and chown";
  MakeSample();
  SetUnitType(0);
  automation::AlwaysAnswer("", "", IDOK);
  const std::string lock = *home / "tornel.lock";
  // The handed folder lets others through to its lock file.
  ASSERT_EQ(::chmod(home->path().c_str(), 0711), 0);
  const auto start = [&] {
    const std::size_t before = Messages().size();
    COneInst guard;
    guard.SetName(ProgramTitle);
    guard.SetFolder(home->path().c_str());
    const int taken = guard.Check(1);
    const std::vector<std::string> shown = Messages();
    return std::make_pair(taken, std::vector<std::string>(shown.begin() + static_cast<std::ptrdiff_t>(before),
                                                          shown.end()));
  };
  // A start that runs without a word, in a lock file of the treasurer's
  // alone: that file as it is then.
  const auto runsInAPrivateFile = [&] {
    const auto [taken, shown] = start();
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
    struct stat st {};
    EXPECT_EQ(::stat(lock.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    return st;
  };
  for (const bool othersFile : {false, true}) {
    SCOPED_TRACE(othersFile ? "another user's lock file" : "a lock file open to others");
    std::filesystem::remove(lock);
    WriteBytes(lock, "process 31775");
    ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
    if (othersFile) {
      ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
    }
    struct stat found {};
    ASSERT_EQ(::stat(lock.c_str(), &found), 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    if (other == 0) {
      const int fd = ::setgid(65534) == 0 && ::setuid(65534) == 0 ? ::open(lock.c_str(), O_RDONLY) : -1;
      const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
      (void)!::write(ready[1], &held, 1);
      ::pause();
      ::_exit(0);
    }
    ASSERT_GT(other, 0);
    char held = 'n';
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(held, 'y') << "the other user could not take the lock";
    {
      const auto [taken, shown] = start();
      EXPECT_EQ(taken, 0);
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_NE(shown[0].find("its lock file " + lock + " is held by the program "), std::string::npos) << shown[0];
      EXPECT_NE(shown[0].find("(process " + std::to_string(other) + ") of another user ("), std::string::npos)
          << shown[0];
      EXPECT_EQ(shown[0].find("Ask them, or whoever looks after this computer, to end that program") !=
                    std::string::npos,
                othersFile)
          << shown[0];
      EXPECT_EQ(shown[0].find("It cannot be a copy of this program working on these books: only you may write in " +
                              home->path() + ". The lock file is yours: remove it") != std::string::npos,
                !othersFile)
          << shown[0];
      EXPECT_EQ(shown[0].find("emove that file"), std::string::npos) << shown[0];
      struct stat now {};
      ASSERT_EQ(::stat(lock.c_str(), &now), 0);
      EXPECT_EQ(now.st_ino, found.st_ino) << "the held lock file was replaced";
    }
    if (!othersFile) {
      // The way followed while the other user holds on: the next start
      // runs, in a lock file of the treasurer's alone.
      std::filesystem::remove(lock);
      (void)runsInAPrivateFile();
      WriteBytes(lock, "process 31775");
      ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
      ASSERT_EQ(::stat(lock.c_str(), &found), 0);
    }
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    if (!othersFile) {
      for (const char* which : {"the first start", "a later start"}) {
        SCOPED_TRACE(which);
        EXPECT_NE(runsInAPrivateFile().st_ino, found.st_ino);
      }
      continue;
    }
    const auto [taken, shown] = start();
    EXPECT_EQ(taken, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("the lock file " + lock + " cannot be opened (it belongs to another user ("),
              std::string::npos)
        << shown[0];
    EXPECT_NE(shown[0].find("Remove that file"), std::string::npos) << shown[0];
    // The way followed: the file removed, the next start runs.
    std::filesystem::remove(lock);
    EXPECT_EQ(start().first, 1);
  }
}

// A private lock file whose lock another program of the user's holds (one
// that keeps it open) while its words name a process that holds nothing:
// the start ends naming the holder as the system shows it (its program and
// process), never as a copy of the program nor by the process the file
// names, and how to end it; once it has ended, the next start holds the
// books.
TEST_F(StartupTest, ALockFileHeldByNoCopyIsNamedAsWhatItIs) {
  MakeSample();
  SetUnitType(0);
  automation::AlwaysAnswer("", "", IDOK);
  const std::string lock = *home / "tornel.lock";
  WriteBytes(lock, "process 31775");
  ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::execl("/usr/bin/flock", "flock", "-F", "-x", lock.c_str(), "/usr/bin/sleep", "60", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(holder, 0);
  struct stat st {};
  ASSERT_EQ(::stat(lock.c_str(), &st), 0);
  for (int i = 0; i < 500 && LockHolders(st.st_dev, st.st_ino).empty(); ++i) ::usleep(10000);
  const auto start = [&] {
    COneInst guard;
    guard.SetName(ProgramTitle);
    guard.SetFolder(home->path().c_str());
    return guard.Check(1);
  };
  const std::size_t before = Messages().size();
  EXPECT_EQ(start(), 0);
  const std::vector<std::string> shown = Messages();
  ASSERT_EQ(shown.size(), before + 1);
  EXPECT_NE(shown.back().find("The books in " + home->path() + " cannot be opened: its lock file " + lock +
                              " is held by the program /usr/bin/sleep (process " + std::to_string(holder) +
                              ") of yours, not by a copy of this program. End that program (or have it let the file "
                              "go), then start the program again"),
            std::string::npos)
      << shown.back();
  EXPECT_EQ(shown.back().find("31775"), std::string::npos) << shown.back();
  EXPECT_EQ(shown.back().find("Another copy"), std::string::npos) << shown.back();
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(start(), 1);
  EXPECT_EQ(Messages().size(), before + 1);
}

// A lock whose taker ended while a process it started holds it on: the
// system names the taker's process for as long as the lock lasts, and
// another program may come to run under its number (one of the user's).
// The start names no program that does not hold the lock file, names the
// treasurer's own process that holds it on as the system shows it, and the
// way out it gives works.
TEST_F(StartupTest, ALockWhoseTakerEndedNamesNoProgramThatRunsUnderItsNumber) {
  MakeSample();
  SetUnitType(0);
  automation::AlwaysAnswer("", "", IDOK);
  const std::string lock = *home / "tornel.lock";
  const auto start = [&] {
    COneInst guard;
    guard.SetName(ProgramTitle);
    guard.SetFolder(home->path().c_str());
    return guard.Check(1);
  };
  for (const bool reused : {false, true}) {
    SCOPED_TRACE(reused ? "its number another program's" : "its taker ended");
    if (reused && ::geteuid() != 0) GTEST_SKIP() << "needs root: a process is started under a chosen number";
    WriteBytes(lock, "");
    ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
    auto kept = std::make_unique<lock_taker::KeptPastItsTaker>(lock);
    ASSERT_TRUE(kept->Held());
    const pid_t taker = kept->Taker();
    // Its words name the taker, as a copy's do; with its number another
    // program's, those of a copy elsewhere.
    WriteBytes(lock, "process " + std::to_string(reused ? 1 : taker));
    pid_t other = -1;
    if (reused) {
      other = lock_taker::StartUnderNumber(taker, "/usr/bin/sleep", "60");
      ASSERT_EQ(other, taker) << std::strerror(errno);
      for (int i = 0; i < 500 && (ShowProcess(other).program != "/usr/bin/sleep"); ++i) ::usleep(10000);
      ASSERT_EQ(ShowProcess(other).program, "/usr/bin/sleep");
    }
    const std::size_t before = Messages().size();
    EXPECT_EQ(start(), 0);
    const std::vector<std::string> shown = Messages();
    ASSERT_EQ(shown.size(), before + 1);
    // The process of the treasurer's own that holds it on is named as the
    // system shows it, with the way that ends its hold.
    const ShownProcess keeper = ShowProcess(kept->Keeper());
    EXPECT_EQ(shown.back(), "Warning: The books in " + home->path() + " cannot be opened: its lock file " + lock +
                                " is held by the program " + keeper.program + " (process " +
                                std::to_string(kept->Keeper()) +
                                ") of yours, which holds it on after the process that took the lock (process " +
                                std::to_string(taker) +
                                ") let the file go or ended, not by a copy of this program. End that program (or "
                                "have it let the file go), then start the program again.");
    if (other > 0) {
      ::kill(other, SIGKILL);
      ::waitpid(other, nullptr, 0);
    }
    // The way followed: that program ended, the next start holds the
    // books.
    kept.reset();
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(Messages().size(), before + 1);
  }
}

TEST_F(StartupTest, AFailedPasswordEndsWithCodeOneBeforeTheTip) {
  MakeSample();
  UnitSettings unit;
  std::string error;
  ASSERT_EQ(ReadUnitSettings(UnitSettingsPath(home->path()), &unit, &error), 1);
  unit.passwordHash = HashPassword("secret");
  ASSERT_EQ(WriteUnitSettings(UnitSettingsPath(home->path()), unit), 1);
  static int asked, tips;
  asked = tips = 0;
  TheShellDialogs().verifyPassword = [](const char* hash, const char* prompt) {
    ++asked;
    EXPECT_STREQ(prompt, "Password:");
    return PasswordMatches("wrong", hash);
  };
  TheShellDialogs().tipOfTheDay = [](bool) { ++tips; };
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.Run(), 1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(tips, 0);
  DrainQuit();
}

TEST_F(StartupTest, TheSplashDefersTheFirstPaintStep) {
  MakeSample(0, true);
  static int tips;
  tips = 0;
  TheShellDialogs().tipOfTheDay = [](bool) { ++tips; };
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  EXPECT_EQ(tips, 0);
  ASSERT_NE(SplashWnd, nullptr);
  EXPECT_FALSE(::IsWindowVisible(app.m_pMainWnd->m_hWnd));
  automation::AdvanceClock(2100);
  automation::PumpUntilIdle();
  EXPECT_TRUE(::IsWindowVisible(app.m_pMainWnd->m_hWnd));
  EXPECT_EQ(tips, 1);
  Quit(app);
}

TEST_F(StartupTest, ASplashWithoutItsPictureLeavesTheWindowShownAndThePromptsRunning) {
  MakeSample(0, true);
  static int tips;
  tips = 0;
  TheShellDialogs().tipOfTheDay = [](bool) { ++tips; };
  // The resources without the splash pictures.
  const std::string res = ResourceDir(), lacking = (*home / "res-lacking");
  std::filesystem::create_directories(lacking + "/bitmaps");
  for (const auto& e : std::filesystem::directory_iterator(res))
    if (e.path().filename() != "bitmaps") std::filesystem::create_symlink(e.path(), lacking + "/" + e.path().filename().string());
  for (const auto& e : std::filesystem::directory_iterator(res + "/bitmaps")) {
    const std::string name = e.path().filename().string();
    if (name != "265.bmp" && name != "266.bmp") std::filesystem::create_symlink(e.path(), lacking + "/bitmaps/" + name);
  }
  const char* before = std::getenv("KESTROVA_RES");
  const std::string saved = before ? before : "";
  ::setenv("KESTROVA_RES", lacking.c_str(), 1);
  CTornelApp app;
  const BOOL started = app.InitInstance();
  if (before) ::setenv("KESTROVA_RES", saved.c_str(), 1);
  else ::unsetenv("KESTROVA_RES");
  ASSERT_TRUE(started);
  automation::PumpUntilIdle();
  EXPECT_EQ(SplashWnd, nullptr);
  EXPECT_TRUE(::IsWindowVisible(app.m_pMainWnd->m_hWnd));
  EXPECT_EQ(tips, 1);
  Quit(app);
}

// A run that ended without its exit steps (the process gone with its
// display, killed, or the power cut: its mark left in the program folder)
// is told at the next start, naming the steps the preferences make as it
// closes and the row that was being typed; a run that ended in order
// leaves nothing to tell, and an earlier version's mark is read as the
// last run's.
TEST_F(StartupTest, TheStartAfterARunThatEndedWithoutItsExitStepsSaysSo) {
  MakeSample();
  const auto startAndSay = [&](bool end) {
    const std::size_t before = automation::ModalLog().size();
    automation::AlwaysAnswer("", "", IDOK);
    std::string said;
    {
      CTornelApp app;
      EXPECT_TRUE(app.InitInstance()) << testing::PrintToString(Messages(before));
      automation::PumpUntilIdle();
      for (const std::string& m : Messages(before)) said += m + "\n";
      if (end) Quit(app);
    }
    automation::ClearResponder();
    return said;
  };
  const char* const kEnded = "The program's last run, begun on ";
  // The display goes: the process ends at once, as a stop does.
  const pid_t child = ::fork();
  if (child == 0) {
    automation::AlwaysAnswer("", "", IDOK);
    CTornelApp app;
    ::_exit(app.InitInstance() ? 3 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
  std::string said = startAndSay(true);
  EXPECT_NE(said.find(kEnded), std::string::npos) << said;
  EXPECT_NE(said.find("ended without its exit steps"), std::string::npos) << said;
  EXPECT_NE(said.find("a row that was being typed and not yet saved then"), std::string::npos) << said;
  // Ended in order: the next start says nothing of it.
  said = startAndSay(true);
  EXPECT_EQ(said.find("last run"), std::string::npos) << said;
  // An earlier version's mark, named after the folder's identity, is the
  // last run's: told, and tidied, so that the start after says nothing.
  std::ofstream(*home / "tornel.0123456789abcdef.run").close();
  said = startAndSay(true);
  EXPECT_NE(said.find("ended without its exit steps"), std::string::npos) << said;
  EXPECT_FALSE(std::filesystem::exists(*home / "tornel.0123456789abcdef.run"));
  said = startAndSay(true);
  EXPECT_EQ(said.find("last run"), std::string::npos) << said;
}

TEST_F(StartupTest, ClosingAsksForTheIntegrityCheckInMode1) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  IntegrityCheckMode = 1;
  BackupMode = 2;
  automation::ExpectMessageBox("", "Do you wish to perform a data integrity check", IDNO);
  Close(app);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

// Closing backs up as the backup mode says: 0 the Backup dialog at once, 1
// after the question (Cancel keeps the program running), 2 never.
TEST_F(StartupTest, ClosingBacksUpAsTheBackupModeSays) {
  const struct {
    int mode;
    int answer;
    bool dialog;
    bool closes;
  } cases[] = {{0, 0, true, true},
               {1, ANSWER_YES, true, true},
               {1, ANSWER_NO, false, true},
               {1, ANSWER_CANCEL, false, false},
               {2, 0, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.answer);
    MakeSample();
    CTornelApp app;
    ASSERT_TRUE(app.InitInstance());
    automation::PumpUntilIdle();
    IntegrityCheckMode = 2;
    BackupMode = c.mode;
    if (c.mode == 1) automation::ExpectMessageBox("", "Do you wish to backup your data files", c.answer);
    // Cancelling the Backup dialog does not stop the closing; a dialog not
    // expected goes unanswered and fails the test.
    int shown = 0;
    if (c.dialog) automation::OnDialog("Backup", [&shown](HWND) { ++shown; }, IDCANCEL);
    HWND frame = app.m_pMainWnd->m_hWnd;
    app.m_pMainWnd->SendMessage(WM_CLOSE);
    automation::PumpUntilIdle();
    EXPECT_EQ(shown, c.dialog ? 1 : 0);
    EXPECT_EQ(::IsWindow(frame) != FALSE, !c.closes);
    if (!c.closes) {
      Quit(app);
    } else {
      app.m_pMainWnd = nullptr;
      app.ExitInstance();
      DrainQuit();
    }
    automation::ClearResponder();
  }
}

TEST_F(StartupTest, ClosingWithTheBackupDialogsOkBacksTheYearUp) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  IntegrityCheckMode = 2;
  BackupMode = 0;
  const std::string folder = *home / "backup";
  automation::OnDialog(
      "Backup",
      [&](HWND h) {
        SetField(h, IDC_BACKUP_FOLDER, folder);
        automation::ExpectMessageBox("", "Folder does not exist", ANSWER_YES);
        Press(h, IDOK);
      },
      IDCANCEL);
  // Said once the set is there, before the window closes.
  automation::ExpectMessageBox("Information", "Fiscal year 2026 was backed up in " + folder + ": ", IDOK);
  Close(app);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_TRUE(std::filesystem::exists(folder + "/acct426.dat"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/cnfg4.bu"));
  SettingsSection* s = OpenSettingsSection((*home / "udata4.dat").c_str(), "BACKUP");
  char remembered[MAX_PATH];
  GetSettingText(s, 'A', "", remembered);
  CloseSettingsSection(s);
  EXPECT_EQ(remembered, folder);
}

// The words of every unit type in the menu and the status prompts.
TEST_F(StartupTest, MenuAndPromptsCarryTheUnitsWords) {
  const struct {
    int type;
    const char* subunits;
    const char* info;
    const char* reports;
    const char* subunitPrompt;
    const char* importPrompt;
  } cases[] = {
      {0, "Patrols (&P)...", "Troop &Information...", "Troop &Income/Expense Reports",
       "Add, review, change, or delete patrols", "Import data from Brindlex"},
      {1, "Dens (&P)...", "Pack &Information...", "Pack &Income/Expense Reports",
       "Add, review, change, or delete dens", "Import data from Harrowin"},
      {2, "Patrols (&P)...", "Crew &Information...", "Crew &Income/Expense Reports",
       "Add, review, change, or delete patrols", "Import data from Brindlex"},
      {3, "Squads (&P)...", "Team &Information...", "Team &Income/Expense Reports",
       "Add, review, change, or delete squads", "Import data from Brindlex"},
      {4, "Patrols (&P)...", "Troop &Information...", "Troop &Income/Expense Reports",
       "Add, review, change, or delete patrols", "Import data from Brindlex GS"},
      {5, "Squads (&P)...", "Troop &Information...", "Troop &Income/Expense Reports",
       "Add, review, change, or delete squads", "Import data from Brindlex AHG"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    MakeSample(c.type);
    CTornelApp app;
    ASSERT_TRUE(app.InitInstance());
    automation::PumpUntilIdle();
    auto* frame = static_cast<CMainFrame*>(app.m_pMainWnd);
    HMENU menu = ::GetMenu(frame->m_hWnd);
    char text[128] = {};
    ::GetMenuString(menu, ID_EDIT_SUBUNITS, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, c.subunits);
    ::GetMenuString(menu, ID_EDIT_UNIT_INFO, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, c.info);
    HMENU reports = ::GetSubMenu(menu, 2);
    ::GetMenuString(reports, 6, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, c.reports);
    EXPECT_NE(::GetSubMenu(reports, 6), nullptr);

    CString prompt;
    frame->GetMessageString(ID_EDIT_SUBUNITS, prompt);
    EXPECT_STREQ(prompt, c.subunitPrompt);
    frame->GetMessageString(ID_FILE_TRANSFER, prompt);
    EXPECT_STREQ(prompt, "Transfer data to other Brindlex Software programs");
    frame->GetMessageString(ID_FILE_IMPORT, prompt);
    EXPECT_STREQ(prompt, c.importPrompt);
    frame->GetMessageString(ID_EDIT_ACCOUNTS, prompt);
    EXPECT_STREQ(prompt, "Manage all aspects of your accounts (add/edit, budget, schedule, etc)");
    Quit(app);
  }
}

}  // namespace

namespace {

TEST_F(StartupTest, MainWindowMatchesItsPicture) {
  MakeSample();
  // A saved rectangle gives the window a fixed place and size.
  SettingsSection* s = OpenSettingsSection((*home / "udata4.dat").c_str(), "MAINWIN");
  ASSERT_NE(s, nullptr);
  PutSettingInt(s, 'L', 20);
  PutSettingInt(s, 'T', 20);
  PutSettingInt(s, 'R', 660);
  PutSettingInt(s, 'B', 420);
  CloseSettingsSection(s);
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  app.OnIdle(0);  // the tool bar takes the commands' states
  automation::PumpUntilIdle();
  EXPECT_TRUE(golden::Matches("app/main_window.png", [&](const std::string& path) {
    return automation::RenderToPng(app.m_pMainWnd->m_hWnd, path);
  }));
  Quit(app);
}

}  // namespace

namespace {

// The boxes of the start are shown before the main window is: each goes
// over the place where the main window then shows, the one it had when
// the program last closed or, without one kept, the default one.
TEST_F(StartupTest, TheStartsBoxesSitOverThePlaceOfTheMainWindowToCome) {
  const struct {
    const char* what;
    RECT saved;  // the place kept at the last close (bottom 0: none)
  } rows[] = {
      {"the place kept at the last close, on the screen's right", {500, 300, 1000, 700}},
      {"no place kept: the default one", {0, 0, 0, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    MakeSample();
    if (r.saved.bottom != 0) {
      SettingsSection* s = OpenSettingsSection((*home / "udata4.dat").c_str(), "MAINWIN");
      ASSERT_NE(s, nullptr);
      PutSettingInt(s, 'L', r.saved.left);
      PutSettingInt(s, 'T', r.saved.top);
      PutSettingInt(s, 'R', r.saved.right);
      PutSettingInt(s, 'B', r.saved.bottom);
      CloseSettingsSection(s);
    }
    // The last run ended without its exit steps: the start says so in a
    // box, put up here as the program's message box is on a display.
    std::ofstream(*home / kRunMarkName).close();
    RECT box{};
    bool told = false;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      if (info.kind != "messagebox") return 0;
      if (info.text.find("ended without its exit steps") != std::string::npos) {
        told = true;
        HWND shown = msgbox::Create(::GetActiveWindow(), info.text.c_str(), info.caption.c_str(), info.type);
        ::GetWindowRect(shown, &box);
        ::DestroyWindow(shown);
      }
      return static_cast<int>(IDOK);
    });
    CTornelApp app;
    ASSERT_TRUE(app.InitInstance());
    automation::PumpUntilIdle();
    ASSERT_TRUE(told);
    RECT main{};
    ::GetWindowRect(app.m_pMainWnd->m_hWnd, &main);
    if (r.saved.bottom != 0) {
      EXPECT_EQ(main.left, r.saved.left);
      EXPECT_EQ(main.bottom, r.saved.bottom);
    }
    EXPECT_NEAR((box.left + box.right) / 2, (main.left + main.right) / 2, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, (main.top + main.bottom) / 2, 1);
    EXPECT_LE(box.right - box.left, main.right - main.left);
    automation::ClearResponder();
    Quit(app);
  }
}

}  // namespace

namespace {

// The menu's states after the frame prepared a pop-up (position on the bar).
UINT StateOf(CWnd* frame, int barPosition, UINT id) {
  HMENU popup = ::GetSubMenu(::GetMenu(frame->m_hWnd), barPosition);
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), barPosition);
  return ::GetMenuState(popup, id, MF_BYCOMMAND) & MF_GRAYED;
}

TEST_F(StartupTest, CommandsOfPartsNotBuiltAreDisabled) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  CWnd* frame = app.m_pMainWnd;
  const struct {
    int bar;
    UINT id;
    bool enabled;
  } cases[] = {{0, ID_FILE_OPEN_YEAR, true},  {0, ID_FILE_BACKUP, false},    {0, ID_FILE_EXIT, true},
               {1, ID_EDIT_ACCOUNTS, false},  {1, ID_EDIT_INTEGRITY, true},  {1, ID_EDIT_UNIT_INFO, false},
               {3, 32818, false},             {4, ID_OPTIONS_PREFERENCES, false},
               {5, ID_TOOLS_NOTEPAD, false},  {6, ID_HELP_TOPICS, true},     {6, ID_HELP_TIP, false},
               {6, ID_HELP_ABOUT, false}};
  for (const auto& c : cases) EXPECT_EQ(StateOf(frame, c.bar, c.id) == 0, c.enabled) << c.id;
  // A dialog that arrives later enables its command.
  TheShellDialogs().about = [] {};
  EXPECT_EQ(StateOf(frame, 6, ID_HELP_ABOUT), 0u);
  // So does a command a later subsystem registers, and the command runs it.
  static int accountsOpened = 0;
  RegisterCommand(ID_EDIT_ACCOUNTS, [] { ++accountsOpened; });
  EXPECT_EQ(StateOf(frame, 1, ID_EDIT_ACCOUNTS), 0u);
  frame->SendMessage(WM_COMMAND, ID_EDIT_ACCOUNTS, 0);
  EXPECT_EQ(accountsOpened, 1);
  ClearCommands();
  EXPECT_NE(StateOf(frame, 1, ID_EDIT_ACCOUNTS), 0u);

  // File/Open with the one known year warns and opens nothing.
  automation::ExpectMessageBox("Warning", "The current year is the only one available", IDOK);
  frame->SendMessage(WM_COMMAND, ID_FILE_OPEN_YEAR, 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  Quit(app);
}

// The state of every command of the menu bar, after the frame prepared each
// pop-up as it does before it shows: true when enabled.
void CollectStates(CWnd* frame, HMENU menu, std::map<UINT, bool>* states) {
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    if (HMENU popup = ::GetSubMenu(menu, i)) {
      frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), i);
      CollectStates(frame, popup, states);
      continue;
    }
    const UINT id = ::GetMenuItemID(menu, i);
    if (id != 0 && id != static_cast<UINT>(-1))
      (*states)[id] = (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) == 0;
  }
}
std::map<UINT, bool> MenuStates(CWnd* frame) {
  std::map<UINT, bool> states;
  CollectStates(frame, ::GetMenu(frame->m_hWnd), &states);
  return states;
}

// The words of the window without a year: the restore named, or named
// once the folder is back.
// No other year is listed: nothing sends the treasurer to File > Open for
// one.
const char* const kRestoreBrings = "No fiscal year is loaded. File > Restore brings fiscal year 2026 back from a "
                                   "backup.";
const char* const kOnceBack = "No fiscal year is loaded. Once it is back, File > Open opens fiscal year 2026; else "
                              "File > Restore brings it back from a backup.";

// A start whose current year cannot be opened, with no other year listed,
// says which year and why, and runs its main window without a year, which
// closes without the closing check and backup it has nothing for. What the
// look at its folder found is said in the one box of the window without a
// year, each way back once; the open's own refusal comes in a box of its
// own before it.
TEST_F(StartupTest, ACurrentYearThatCannotBeOpenedLeavesTheWindowRunningWithoutAYear) {
  const struct {
    const char* name;
    void (*spoil)(const Home& dir);
    std::string said;  // part of the first message
    bool oneBox;       // the folder's look: said in the box of the window without a year
    std::string then = kRestoreBrings;  // the words of the window without a year
  } cases[] = {
      {"its folder removed", [](const Home& d) { std::filesystem::remove_all(d / "fy2026"); },
       "Error: Fiscal year 2026 cannot be opened: its folder {home}/fy2026 is not there. It may have been removed. If "
       "the year lies on a disk that is not mounted, mount it first. If it was moved elsewhere, give the folder where "
       "it lies now to File > Restore, which lists the year there.\n\n",
       true, kOnceBack},
      // The empty mount point of a disk that is not mounted.
      {"its folder emptied",
       [](const Home& d) {
         std::filesystem::remove_all(d / "fy2026");
         std::filesystem::create_directories(d / "fy2026");
       },
       "Error: Fiscal year 2026 cannot be opened: its folder {home}/fy2026 holds none of its files. If the year lies "
       "on a disk that is not mounted, mount it first",
       true, kOnceBack},
      // Its books are there: the restore would only put older ones over them.
      {"its folder unreadable", [](const Home& d) { failing_calls::RefuseFolder(d / "fy2026", EACCES); },
       "The folder {home}/fy2026 cannot be read: permission denied; give the folder back its permissions", true,
       "No fiscal year is loaded. File > Open opens fiscal year 2026 once its folder can be read again."},
      {"a record file gone", [](const Home& d) { std::remove((d / "fy2026/acct426.dat").c_str()); },
       "Failed open: account", false},
      // Another program folder's restore, stopped part-way: that folder's
      // start finishes it; the year is not opened here meanwhile.
      {"half-restored by another program folder",
       [](const Home& d) {
         ASSERT_TRUE(WriteHalfDoneMark(d / "fy2026", "26", {"Restore", "2026", "/elsewhere/tornel", "1.2"}));
       },
       "made by the program started from the program folder /elsewhere/tornel was stopped part-way", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    failing_calls::RefuseFolder("");
    MakeSample();
    c.spoil(*home);
    automation::ClearResponder();
    automation::AlwaysAnswer("", "", IDOK);
    CTornelApp app;
    ASSERT_TRUE(app.InitInstance()) << testing::PrintToString(Messages());
    automation::PumpUntilIdle();
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(::IsWindowVisible(app.m_pMainWnd->m_hWnd));
    EXPECT_FALSE(YearLoaded());
    EXPECT_EQ(Title(app), std::string(ProgramTitle) + " - no fiscal year loaded");
    const auto shown = Messages();
    ASSERT_EQ(shown.size(), c.oneBox ? 1u : 2u) << testing::PrintToString(shown);
    std::string said = c.said;
    if (const std::size_t at = said.find("{home}"); at != std::string::npos) said.replace(at, 6, home->path());
    EXPECT_NE(shown[0].find(said), std::string::npos) << shown[0];
    const std::string& last = shown.back();
    EXPECT_EQ(last.substr(last.size() - std::min(last.size(), c.then.size())), c.then) << last;
    if (!c.oneBox) {
      EXPECT_EQ(last, "Information: " + c.then);
    }
    // Each way back is said once, and a folder missing, empty or
    // unreadable is never told as a journal.
    const std::string all = testing::PrintToString(shown);
    for (const char* way : {"mount it first", "lists the year there", "brings it back from a backup"}) {
      const std::size_t at = all.find(way);
      EXPECT_TRUE(at == std::string::npos || all.find(way, at + 1) == std::string::npos) << way << "\n" << all;
    }
    for (const std::string& m : shown) {
      if (c.then != kRestoreBrings) {
        EXPECT_EQ(m.find("journal"), std::string::npos) << m;
      }
    }
    // Closing asks for neither the check nor a backup: there is no year.
    IntegrityCheckMode = 1;
    BackupMode = 0;
    const std::size_t before = automation::ModalLog().size();
    Close(app);
    EXPECT_EQ(automation::ModalLog().size(), before);
    EXPECT_TRUE(YearLoaded());  // the next start begins afresh
  }
  failing_calls::RefuseFolder("");
}

// Saves check 1042 of 25.00 on 101 to account 620, dated 03/15/26, in
// the sample's year.
void SaveCheck1042() {
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(XferTransaction(0, 101, -1, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  SetText(d->transaction.number, "1042");
  SetText(d->transaction.date, "20260315");
  d->transaction.month = 2;
  d->transaction.factor = -1;
  d->transaction.amount = 2500;
  d->lines[0].account = 620;
  d->lines[0].amount = 2500;
  d->lines[0].factor = static_cast<int>(SignedAmountByType('A', -1, 620));
  ASSERT_EQ(XferTransaction(1, 101, -1, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
}

// The year's folder gone while the program runs (a drive pulled, the
// folder moved away or replaced by a copy): the next use of the books says
// what the start says, once, and the window runs on without the year; Exit
// then neither checks nor backs up books it cannot reach. Exit as the first
// step after the folder went says it once too, and skips both. File > Open
// as the first step says the year was closed because its folder changed,
// and that it opens again from the list that follows, never sending the
// treasurer to the command just chosen; the list then offers the year.
TEST_F(StartupTest, TheYearsFolderGoneWhileTheProgramRunsIsToldOnceInTheStartsWords) {
  const std::string start = "Fiscal year 2026 cannot be opened: its folder ";
  const struct {
    const char* how;
    std::function<void(const Home& dir)> away, back;
    std::function<std::string(const Home& dir)> said;  // the words' start, after the lead
  } ways[] = {
      {"moved away by the file manager",
       [](const Home& d) { std::filesystem::rename(d / "fy2026", d / "fy2026.away"); },
       [](const Home& d) { std::filesystem::rename(d / "fy2026.away", d / "fy2026"); },
       [](const Home& d) {
         return d / "fy2026 is not there: it was moved, and the folder the year was opened from is now " +
                d / "fy2026.away. Put it back under its name";
       }},
      {"its drive pulled",
       [](const Home& d) {
         std::filesystem::copy(d / "fy2026", d / "kept", std::filesystem::copy_options::recursive);
         std::filesystem::remove_all(d / "fy2026");
       },
       [](const Home& d) { std::filesystem::rename(d / "kept", d / "fy2026"); },
       [](const Home& d) {
         return d / "fy2026 is not there. It may have been removed. If the year lies on a disk that is not "
                    "mounted, mount it first";
       }},
      {"replaced by a copy of itself",
       [](const Home& d) {
         std::filesystem::copy(d / "fy2026", d / "copy", std::filesystem::copy_options::recursive);
         std::filesystem::rename(d / "fy2026", d / "fy2026.old");
         std::filesystem::rename(d / "copy", d / "fy2026");
       },
       [](const Home& d) {
         std::filesystem::remove_all(d / "fy2026");
         std::filesystem::rename(d / "fy2026.old", d / "fy2026");
       },
       [](const Home& d) {
         return d / "fy2026 is not the one the year was opened from: the system finds another folder under that name "
                    "now";
       }},
  };
  enum class First { kUse, kExit, kFileOpen };
  for (const auto& way : ways) {
    for (const First first : {First::kUse, First::kExit, First::kFileOpen}) {
      SCOPED_TRACE(std::string(way.how) + (first == First::kUse    ? ", a use, then Exit"
                                           : first == First::kExit ? ", Exit at once"
                                                                   : ", File > Open, then Exit"));
      CTornelApp app;
      ASSERT_NO_FATAL_FAILURE(StartWiredSample(app));
      ASSERT_TRUE(YearLoaded());
      way.away(*home);
      const std::size_t from = automation::ModalLog().size();
      automation::AlwaysAnswer("", "", IDOK);
      CWnd* frame = app.m_pMainWnd;
      if (first == First::kUse) {
        for (const UINT use : {ID_EDIT_SCHEDULES, ID_REPORT_ROSTER, ID_FILE_BACKUP, ID_EDIT_SCHEDULES})
          frame->SendMessage(WM_COMMAND, use, 0);
        automation::PumpUntilIdle();
        EXPECT_FALSE(YearLoaded());
        EXPECT_EQ(Title(app), std::string(ProgramTitle) + " - no fiscal year loaded");
      }
      int offered = -1;
      if (first == First::kFileOpen) {
        automation::OnDialog("Fiscal Year Selection", [&](HWND d) {
          offered = static_cast<int>(SendMessage(GetDlgItem(d, IDC_FY_COMBO), CB_GETCOUNT, 0, 0));
          Press(d, IDCANCEL);
        }, IDCANCEL);
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN_YEAR, 0);
        automation::PumpUntilIdle();
        EXPECT_FALSE(YearLoaded());
        EXPECT_EQ(offered, 1);
      }
      // Closing with the check and the backup set to run always.
      IntegrityCheckMode = 0;
      BackupMode = 0;
      Close(app);
      const std::vector<std::string> shown = Messages(from);
      ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
      const std::string lead =
          first == First::kFileOpen ? "Fiscal year 2026 was closed because its folder changed: its folder "
          : first == First::kExit   ? "The program ends without the data integrity check and the backup of fiscal "
                                      "year 2026: its folder "
                                    : start;
      EXPECT_EQ(shown[0].find("Error: " + lead + way.said(*home)), 0u) << shown[0];
      if (first == First::kFileOpen) {
        EXPECT_EQ(shown[0].find("File > Open"), std::string::npos) << shown[0];
      }
      // Neither the check's progress nor the backup's dialog came.
      const auto& log = automation::ModalLog();
      for (std::size_t i = from; i < log.size(); ++i) {
        if (log[i].caption != "Fiscal Year Selection") {
          EXPECT_EQ(log[i].kind, "messagebox") << log[i].caption;
        }
      }
      way.back(*home);
      EXPECT_TRUE(YearLoaded());
    }
  }
}

// A stick pulled while the year is open: the journal of the last posting,
// cut but not yet for good, can be neither emptied nor removed through the
// folder the program held (its calls answer "Transport endpoint is not
// connected"). The first File > Open says once that the year was closed
// because its folder changed, then, once, what the stick holds under the
// journal's name: nothing when it is mounted again with the journal empty
// (every posting once), the change still held when there is one (written
// again by the open, without a word more), and that this is not known while
// the stick is not back; nothing of a change that might be written again.
// Then it shows the list, from which the year opens again from the stick
// as it is now (not back: once it is, the open says what it found).
TEST_F(StartupTest, OneFileOpenReachesTheListAfterAStickPulledAndMountedAgain) {
  enum class Back { kJournalEmpty, kJournalHoldsTheChange, kNotYet };
  for (const Back back : {Back::kJournalEmpty, Back::kJournalHoldsTheChange, Back::kNotYet}) {
    SCOPED_TRACE(back == Back::kJournalEmpty            ? "mounted again, its journal empty"
                 : back == Back::kJournalHoldsTheChange ? "mounted again, its journal still holding the change"
                                                        : "not mounted again yet");
    CTornelApp app;
    ASSERT_NO_FATAL_FAILURE(StartWiredSample(app));
    failing_calls::Watch(home->path());
    automation::AlwaysAnswer("", "", IDOK);
    automation::AlwaysAnswer("Question", "", ANSWER_YES);
    ASSERT_NO_FATAL_FAILURE(SaveCheck1042());
    const std::string journal = *home / "fy2026/post426.jnl";
    ASSERT_TRUE(std::filesystem::exists(journal));
    const int rows = TransTable.rowCount;
    std::string trans;
    {
      std::ifstream in(*home / "fy2026/trans426.dat", std::ios::binary);
      trans.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const auto holdTheChange = [&] {
      const std::vector<PostingJournalEntry> entries = {
          {"trans426.dat", 0, std::vector<unsigned char>(trans.begin(), trans.begin() + kTransactionRecordSize)}};
      std::ofstream(journal, std::ios::binary | std::ios::trunc) << MakePostingJournal(entries);
    };
    std::filesystem::rename(*home / "fy2026", *home / "pulled");
    if (back != Back::kNotYet)
      std::filesystem::copy(*home / "pulled", *home / "fy2026", std::filesystem::copy_options::recursive);
    if (back == Back::kJournalHoldsTheChange) holdTheChange();
    failing_calls::ArmOn("ftruncate", "post426.jnl", ENOTCONN, 0);
    failing_calls::AlsoOn("unlinkat", "pulled/post426.jnl", ENOTCONN, 0);
    std::size_t from = automation::ModalLog().size();
    int offered = -1;
    automation::OnDialog("Fiscal Year Selection", [&](HWND dlg) {
      offered = static_cast<int>(SendMessage(GetDlgItem(dlg, IDC_FY_COMBO), CB_GETCOUNT, 0, 0));
      Press(dlg, back == Back::kNotYet ? IDCANCEL : IDOK);
    }, back == Back::kNotYet ? IDCANCEL : IDOK);
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_OPEN_YEAR, 0);
    automation::PumpUntilIdle();
    EXPECT_TRUE(failing_calls::Failed());
    failing_calls::Disarm();
    failing_calls::Watch("");
    EXPECT_EQ(offered, 1);
    std::vector<std::string> shown = Messages(from);
    ASSERT_EQ(shown.size(), back == Back::kJournalEmpty ? 1u : 2u) << testing::PrintToString(shown);
    EXPECT_EQ(shown[0].find("Error: Fiscal year 2026 was closed because its folder changed"), 0u) << shown[0];
    for (const std::string& text : shown) EXPECT_EQ(text.find("may be written again"), std::string::npos) << text;
    if (back == Back::kJournalHoldsTheChange) {
      EXPECT_EQ(shown[1].find("Information: The journal " + journal + " still holds the last change of the books"),
                0u)
          << shown[1];
    }
    if (back == Back::kNotYet) {
      EXPECT_EQ(shown[1].find("Information: Whether the journal " + journal +
                              " still holds the last change of the books is not known"),
                0u)
          << shown[1];
      EXPECT_FALSE(YearLoaded());
      // The stick back, its journal holding the change its files hold
      // already: the next File > Open opens the year and, as the close
      // said, the change was in the books' files before the disk went, so
      // it says nothing of a change "not finished when it was made".
      std::filesystem::rename(*home / "pulled", *home / "fy2026");
      holdTheChange();
      from = automation::ModalLog().size();
      automation::OnDialog("Fiscal Year Selection", [&](HWND dlg) { Press(dlg, IDOK); }, IDOK);
      app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_OPEN_YEAR, 0);
      automation::PumpUntilIdle();
      shown = Messages(from);
      EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
    }
    // Opened again from the list, from the stick as it is now.
    EXPECT_TRUE(YearLoaded());
    EXPECT_EQ(TransTable.rowCount, rows);
    EXPECT_FALSE(std::filesystem::exists(journal));
    Quit(app);
    std::filesystem::remove_all(*home / "pulled");
  }
}

// Exit with the year's folder no longer the one opened (a stick pulled and
// plugged back) says what the run did: a check saved earlier in the run went
// to the folder the year was opened from, and the words never say the books
// were not changed. A run that saved nothing says nothing of it.
TEST_F(StartupTest, ExitWithTheYearsFolderChangedSaysWhatTheRunSaved) {
  for (const bool saved : {true, false}) {
    SCOPED_TRACE(saved ? "a check saved in the run" : "nothing saved in the run");
    CTornelApp app;
    ASSERT_NO_FATAL_FAILURE(StartWiredSample(app));
    // The run starts here: the sample was written by the test.
    year_change_test::ForgetWrites();
    automation::AlwaysAnswer("", "", IDOK);
    automation::AlwaysAnswer("Question", "", ANSWER_YES);
    if (saved) {
      ASSERT_NO_FATAL_FAILURE(SaveCheck1042());
    }
    std::filesystem::rename(*home / "fy2026", *home / "fy2026.before");
    std::filesystem::copy(*home / "fy2026.before", *home / "fy2026", std::filesystem::copy_options::recursive);
    const std::size_t from = automation::ModalLog().size();
    IntegrityCheckMode = 0;
    BackupMode = 0;
    Close(app);
    const std::vector<std::string> shown = Messages(from);
    ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
    EXPECT_EQ(shown[0].find("Error: The program ends without the data integrity check and the backup of fiscal year "
                            "2026: its folder " + *home / "fy2026 is not the one the year was opened from"),
              0u)
        << shown[0];
    EXPECT_EQ(shown[0].find("not changed"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find("Nothing was written"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("The exit wrote nothing"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find("The changes saved in this run went to the folder the year was opened from") !=
                  std::string::npos,
              saved)
        << shown[0];
    std::filesystem::remove_all(*home / "fy2026");
    std::filesystem::rename(*home / "fy2026.before", *home / "fy2026");
  }
}

// Exit's integrity check with the year's folder going while a question
// waits (whether to check, or a repair): the repairs after it are refused,
// told once, and nothing is written into either folder; the window closes.
TEST_F(StartupTest, ExitsCheckWhoseFolderGoesWhileAQuestionWaitsWritesNothing) {
  const struct {
    const char* how;
    std::function<std::string(const Home& dir)> away;  // where the books opened lie now
    const char* said;
  } ways[] = {
      {"moved away",
       [](const Home& d) {
         std::filesystem::rename(d / "fy2026", d / "fy2026.away");
         return d / "fy2026.away";
       },
       "is not there: it was moved"},
      {"replaced by a copy",
       [](const Home& d) {
         std::filesystem::rename(d / "fy2026", d / "fy2026.old");
         std::filesystem::copy(d / "fy2026.old", d / "fy2026", std::filesystem::copy_options::recursive);
         return d / "fy2026.old";
       },
       "is not the one the year was opened from"},
  };
  for (const auto& way : ways) {
    for (const char* question : {"Do you wish to perform a data integrity check", "Reset account"}) {
      SCOPED_TRACE(std::string(way.how) + " while \"" + question + "\" waits");
      CTornelApp app;
      ASSERT_NO_FATAL_FAILURE(StartWiredSample(app));
      // An account's balance wrong on the disk, for a repair to ask about.
      {
        FILE* acct = std::fopen((*home / "fy2026/acct426.dat").c_str(), "r+b");
        ASSERT_NE(acct, nullptr);
        AccountRecord a;
        ASSERT_EQ(ReadRecord(acct, a, 0), 1);
        a.currentBalance += 777;
        ASSERT_TRUE(WriteRecord(Apart(), acct, a, 0));
        std::fclose(acct);
      }
      IntegrityCheckMode = 1;
      BackupMode = 2;
      std::string books;
      file_tree::Tree underTheName, opened;
      std::size_t from = 0;
      automation::SetResponder([&](const automation::ModalInfo& info) {
        if (info.caption != "Question") return IDOK;
        if (books.empty() && info.text.find(question) == 0) {
          books = way.away(*home);
          underTheName = file_tree::TreeOf(*home / "fy2026");
          opened = file_tree::TreeOf(books);
          from = automation::ModalLog().size();
        }
        return static_cast<int>(ANSWER_YES);
      });
      CWnd* frame = app.m_pMainWnd;
      HWND window = frame->m_hWnd;
      frame->SendMessage(WM_CLOSE);
      automation::PumpUntilIdle();
      ASSERT_FALSE(books.empty()) << "never asked";
      EXPECT_FALSE(::IsWindow(window));
      const std::vector<std::string> shown = Messages(from);
      ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
      EXPECT_EQ(shown[0].find("Error: The books were not changed in fiscal year 2026: its folder " + (*home / "fy2026") +
                              " " + way.said),
                0u)
          << shown[0];
      // Neither the folder under the name nor the one opened took a repair.
      EXPECT_TRUE(file_tree::TreeOf(*home / "fy2026") == underTheName)
          << testing::PrintToString(file_tree::Differing(file_tree::TreeOf(*home / "fy2026"), underTheName));
      EXPECT_TRUE(file_tree::TreeOf(books) == opened)
          << testing::PrintToString(file_tree::Differing(file_tree::TreeOf(books), opened));
      app.m_pMainWnd = nullptr;
      app.ExitInstance();
      DrainQuit();
      automation::ClearResponder();
    }
  }
}

// File > Open of a listed year whose folder was moved away says what the
// start says of it, once, and the year loaded stays loaded.
TEST_F(StartupTest, FileOpenOfAYearMovedAwayIsToldInTheStartsWords) {
  WireProgram();
  TheShellDialogs() = ShellDialogs{};
  MakeSample();
  AddYear2025();
  CTornelApp again;
  ASSERT_TRUE(again.InitInstance()) << testing::PrintToString(Messages());
  automation::PumpUntilIdle();
  ASSERT_STREQ(CurrentFiscalYear, "2026");
  std::filesystem::rename(*home / "fy2025", *home / "fy2025.away");
  const std::size_t from = automation::ModalLog().size();
  automation::AlwaysAnswer("", "", IDOK);
  EXPECT_EQ(SwitchFiscalYear(FindYearNode("2025", 0, &YearList)), 0);
  const std::vector<std::string> shown = Messages(from);
  std::size_t said = 0;
  for (const std::string& m : shown) {
    said += m.find("Fiscal year 2025 cannot be opened: its folder " + *home / "fy2025 is not there.") != std::string::npos;
    EXPECT_EQ(m.find("Failed open"), std::string::npos) << m;
  }
  EXPECT_EQ(said, 1u) << testing::PrintToString(shown);
  EXPECT_TRUE(YearLoaded());
  EXPECT_STREQ(CurrentFiscalYear, "2026");
  Quit(again);
}

// Unit settings an earlier version's stopped copy kept aside
// ("unitset4.txt.old~", nothing under their own name) are put back by the
// start's tidy before the start reads them: the start goes on with the
// unit's own settings.
TEST_F(StartupTest, TheUnitSettingsAreReadAsTheStartsTidyLeavesThem) {
  MakeSample(1);
  const std::string settings = UnitSettingsPath(home->path());
  const std::string own = ReadBytes(settings);
  std::filesystem::rename(settings, settings + ".old~");
  automation::ClearResponder();
  automation::AlwaysAnswer("", "", IDOK);
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance()) << testing::PrintToString(Messages());
  automation::PumpUntilIdle();
  EXPECT_STREQ(UnitName, "Pack 42");
  EXPECT_EQ(ReadBytes(settings), own);
  EXPECT_FALSE(std::filesystem::exists(settings + ".old~"));
  EXPECT_TRUE(YearLoaded());
  Quit(app);
}

// The only year's folder moved elsewhere (onto a stick), while the program
// was not running or while it runs: the start and File > Delete name the
// way through the program, and File > Restore given the folder where it
// lies now lists the year there and opens it. Nothing of the configuration
// is edited by hand, nothing of the books copied.
TEST_F(StartupTest, AYearWhoseFolderWasMovedIsListedWhereItLiesThroughTheProgram) {
  const char* const way = "If it was moved elsewhere, give the folder where it lies now to File > Restore, which "
                          "lists the year there";
  const struct {
    const char* how;
    bool whileRunning;  // else before the start
    bool deleteFirst;   // File > Delete before File > Restore
  } ways[] = {{"moved before the start", false, true},
              {"moved while the program runs, File > Delete first", true, true},
              {"moved while the program runs, File > Restore first", true, false}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    const bool whileRunning = w.whileRunning;
    WireProgram();
    TheShellDialogs() = ShellDialogs{};
    MakeSample();
    // The installation's making left its year held here, as no start does.
    std::filesystem::create_directories(*home / "parked");
    ASSERT_TRUE(LockYearFolder(*home / "parked"));
    const std::string stick = *home / "stick", moved = stick + "/fy2026";
    std::filesystem::create_directories(stick);
    const auto move = [&] { std::filesystem::rename(*home / "fy2026", moved); };
    if (!whileRunning) move();
    automation::ClearResponder();
    automation::AlwaysAnswer("", "", IDOK);
    CTornelApp app;
    ASSERT_TRUE(app.InitInstance()) << testing::PrintToString(Messages());
    automation::PumpUntilIdle();
    CWnd* frame = app.m_pMainWnd;
    if (whileRunning) {
      ASSERT_TRUE(YearLoaded());
      move();
    } else {
      EXPECT_NE(testing::PrintToString(Messages()).find(way), std::string::npos) << testing::PrintToString(Messages());
    }
    const file_tree::Tree books = file_tree::TreeOf(moved);
    // File > Delete (and File > Restore) find the loaded year's folder gone
    // first; File > Delete says the way.
    std::size_t from = automation::ModalLog().size();
    if (w.deleteFirst) {
      frame->SendMessage(WM_COMMAND, ID_FILE_DELETE_YEAR, 0);
      automation::PumpUntilIdle();
      ASSERT_FALSE(YearLoaded());
      // Closed while it runs: the one box names where the folder went and
      // the way back (there is no other year to delete); else the box of
      // the deletion names the way back through File > Restore.
      ASSERT_EQ(Messages(from).size(), 1u) << testing::PrintToString(Messages(from));
      if (whileRunning) {
        EXPECT_NE(Messages(from).back().find("Fiscal year 2026 was closed because its folder changed: its folder " +
                                             (*home / "fy2026") + " is not there: it was moved, and the folder the "
                                             "year was opened from is now " + moved),
                  std::string::npos)
            << Messages(from).back();
        EXPECT_EQ(Messages(from).back().find("It may have been removed"), std::string::npos) << Messages(from).back();
      } else {
        EXPECT_NE(Messages(from).back().find(
                      "The current year is the only one available. Fiscal year 2026 cannot be opened"),
                  std::string::npos)
            << Messages(from).back();
        EXPECT_NE(Messages(from).back().find(way), std::string::npos) << Messages(from).back();
      }
    }

    automation::ClearResponder();
    automation::AlwaysAnswer("Progress", "", IDOK);
    from = automation::ModalLog().size();
    std::vector<std::string> asked;
    AnswerQuestionsYes(&asked);
    automation::OnDialog("Restore", [&](HWND d) {
      EXPECT_EQ(FieldText(d, IDC_RESTORE_YEAR), "2026");
      SetField(d, IDC_RESTORE_FOLDER, moved);
      Press(d, IDOK);
    }, IDCANCEL);
    frame->SendMessage(WM_COMMAND, ID_FILE_RESTORE, 0);
    automation::PumpUntilIdle();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Fiscal year 2026 is listed in " + (*home / "fy2026") + ", but it cannot be opened there now"),
              std::string::npos)
        << asked[0];
    const std::string told = testing::PrintToString(Messages(from));
    EXPECT_NE(told.find("Fiscal year 2026 is listed again, where its books lie: " + moved), std::string::npos) << told;
    ASSERT_TRUE(YearLoaded()) << told;
    EXPECT_EQ(std::string(AcctPath), moved + "/acct426.dat");
    EXPECT_NE(ReadBytes(*home / "config4.sl").find("Data Folder\t= 2026/" + moved + "\r\n"), std::string::npos);
    EXPECT_EQ(file_tree::Differing(books, file_tree::TreeOf(moved)), std::vector<std::string>{});
    Quit(app);
    ClearCommands();
    SetAmountCalculatorOpener(nullptr);
  }
}

// The year's folder replaced while the program runs (the folder moved to
// another name, an older copy of it put under its name): the words that
// close the year name what each way opens, the list's entry the older copy
// under the name, File > Restore given the folder the year was opened from
// the books it was opened from; and that folder given to File > Restore is
// offered in place of the one listed, the question naming both and, read
// from their books, that they hold the same postings (never which was
// written later: the older copy's files are the ones touched). Yes lists it
// and opens the year there.
TEST_F(StartupTest, TheWordsAfterTheYearsFolderWasReplacedLeadOnlyToTheBooksTheyName) {
  for (const bool fileOpen : {true, false}) {
    SCOPED_TRACE(fileOpen ? "File > Open first" : "a use first");
    CTornelApp app;
    ASSERT_NO_FATAL_FAILURE(StartWiredSample(app));
    ASSERT_TRUE(YearLoaded());
    const std::string folder = *home / "fy2026", opened = *home / "fy2026-new";
    std::filesystem::rename(folder, opened);
    std::filesystem::copy(opened, folder, std::filesystem::copy_options::recursive);
    for (const auto& e : std::filesystem::directory_iterator(folder))
      std::filesystem::last_write_time(e.path(), std::filesystem::last_write_time(e.path()) - std::chrono::hours(48));
    const file_tree::Tree books = file_tree::TreeOf(opened);
    automation::AlwaysAnswer("", "", IDOK);
    CWnd* frame = app.m_pMainWnd;
    std::size_t from = automation::ModalLog().size();
    if (fileOpen) {
      automation::OnDialog("Fiscal Year Selection", [&](HWND d) { Press(d, IDCANCEL); }, IDCANCEL);
      frame->SendMessage(WM_COMMAND, ID_FILE_OPEN_YEAR, 0);
    } else {
      frame->SendMessage(WM_COMMAND, ID_EDIT_SCHEDULES, 0);
    }
    automation::PumpUntilIdle();
    ASSERT_FALSE(YearLoaded());
    std::vector<std::string> shown = Messages(from);
    ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
    EXPECT_NE(shown[0].find("The books the year was opened from are in " + opened + " now: to go on with them, give " +
                            opened + " to File > Restore, which lists the year there instead of " + folder),
              std::string::npos)
        << shown[0];
    EXPECT_NE(shown[0].find(std::string(fileOpen ? "Chosen in the list that follows" : "Opened again (File > Open)") +
                            ", the year opens the books under " + folder + " as they are now"),
              std::string::npos)
        << shown[0];

    std::vector<std::string> asked;
    from = automation::ModalLog().size();
    automation::ClearResponder();
    automation::AlwaysAnswer("Progress", "", IDOK);
    AnswerQuestionsYes(&asked);
    automation::OnDialog("Restore", [&](HWND d) {
      SetField(d, IDC_RESTORE_FOLDER, opened);
      Press(d, IDOK);
    }, IDCANCEL);
    frame->SendMessage(WM_COMMAND, ID_FILE_RESTORE, 0);
    automation::PumpUntilIdle();
    ASSERT_EQ(asked.size(), 1u) << testing::PrintToString(Messages(from));
    for (const std::string& words :
         {"Fiscal year 2026 is listed in " + folder + ", whose books open there",
          "The books in " + opened + " and in " + folder + " hold the same postings",
          "listed where these books lie, in " + opened + " instead of " + folder})
      EXPECT_NE(asked[0].find(words), std::string::npos) << words << "\n" << asked[0];
    EXPECT_EQ(asked[0].find("later"), std::string::npos) << asked[0];
    ASSERT_TRUE(YearLoaded()) << testing::PrintToString(Messages(from));
    EXPECT_EQ(std::string(AcctPath), opened + "/acct426.dat");
    EXPECT_NE(ReadBytes(*home / "config4.sl").find("Data Folder\t= 2026/" + opened + "\r\n"), std::string::npos);
    EXPECT_EQ(file_tree::Differing(books, file_tree::TreeOf(opened)), std::vector<std::string>{});
    Quit(app);
    automation::ClearResponder();
    std::filesystem::remove_all(folder);
    std::filesystem::rename(opened, folder);
  }
}

// Whole books are never answered with a restore, which would put an older
// set over them: a year another copy of the program has open is told so
// (close that copy), one whose files belong to another user is told whose
// they are (hand them over). A record file that will not open is told with
// the reason.
TEST_F(StartupTest, AYearThatIsWholeButNotThisProgramsToOpenIsNeverAnsweredWithARestore) {
  const struct {
    const char* how;
    std::function<void(const Home& dir)> make;  // before the start
    std::vector<std::string> said;              // in the words, in order
    bool restore;                                // a restore may be offered
  } cases[] = {
      {"in use by another copy of the program", [](const Home&) {},
       {"is in use by another copy of the program", "until that copy closes it", "once that copy closes it"}, false},
      {"its files another user's",
       [](const Home& dir) {
         for (const auto& e : std::filesystem::directory_iterator(dir / "fy2026"))
           ASSERT_EQ(::chown(e.path().c_str(), 65534, 65534), 0);
       },
       {"belongs to another user, nobody", "handed over to you"}, false},
      {"the transactions file another user's, and refused",
       [](const Home& dir) {
         ASSERT_EQ(::chown((dir / "fy2026/trans426.dat").c_str(), 65534, 65534), 0);
         failing_calls::Watch(dir.path());
         failing_calls::ArmOn("openat", "trans426.dat", EACCES);
       },
       {"trans426.dat belongs to another user, nobody", "handed over to you"}, false},
      {"the transactions file that will not open",
       [](const Home& dir) {
         failing_calls::Watch(dir.path());
         failing_calls::ArmOn("openat", "trans426.dat", EIO);
       },
       {"Failed open: transaction.\n\n\"Input/output error\""}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    MakeSample();
    ASSERT_NO_FATAL_FAILURE(c.make(*home));
    std::unique_ptr<HeldElsewhere> elsewhere;
    if (std::string(c.how).find("another copy") != std::string::npos) {
      // The installation's making left its year held here: another folder
      // takes its place first.
      std::filesystem::create_directories(*home / "parked");
      ASSERT_TRUE(LockYearFolder(*home / "parked"));
      elsewhere = std::make_unique<HeldElsewhere>(*home / "fy2026");
      ASSERT_TRUE(elsewhere->Held());
    }
    const std::size_t from = automation::ModalLog().size();
    automation::AlwaysAnswer("", "", IDOK);
    CTornelApp app;
    ASSERT_TRUE(app.InitInstance()) << testing::PrintToString(Messages(from));
    automation::PumpUntilIdle();
    failing_calls::Disarm();
    failing_calls::Watch("");
    EXPECT_FALSE(YearLoaded());
    const std::vector<std::string> shown = Messages(from);
    std::string all;
    for (const std::string& m : shown) all += m + "\n";
    std::size_t at = 0;
    for (const std::string& words : c.said) {
      at = all.find(words, at);
      EXPECT_NE(at, std::string::npos) << words << "\n" << all;
      if (at == std::string::npos) break;
    }
    if (!c.restore) {
      EXPECT_EQ(all.find("Restore"), std::string::npos) << all;
      EXPECT_EQ(all.find("restore"), std::string::npos) << all;
    }
    elsewhere.reset();
    Quit(app);
  }
}

// The current year's folder gone: the start says so and runs without a
// year; File > Restore brings the year back from the backup set, and the
// program then works on it as on any year.
TEST_F(StartupTest, WithTheCurrentYearsFolderGoneTheWindowRestoresItFromABackup) {
  std::string backup;
  {
    CTornelApp first;
    ASSERT_NO_FATAL_FAILURE(StartWiredSample(first));
    backup = *home / "backup";
    BackupData(backup.c_str());
    ASSERT_TRUE(std::filesystem::exists(backup + "/acct426.dat")) << testing::PrintToString(Messages());
    Quit(first);
  }
  std::filesystem::remove_all(*home / "fy2026");

  automation::ClearResponder();
  automation::AlwaysAnswer("", "", IDOK);
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance()) << testing::PrintToString(Messages());
  automation::PumpUntilIdle();
  ASSERT_FALSE(YearLoaded());
  CWnd* frame = app.m_pMainWnd;
  EXPECT_FALSE(MenuStates(frame)[ID_EDIT_ACCOUNTS]);
  EXPECT_TRUE(MenuStates(frame)[ID_FILE_RESTORE]);
  automation::ClearResponder();
  automation::SetResponder([](const automation::ModalInfo& info) { return info.kind == "messagebox" ? IDOK : 0; });
  automation::OnDialog("Restore", [&](HWND d) {
    EXPECT_EQ(FieldText(d, IDC_RESTORE_YEAR), "2026");  // the year that would not open
    SetField(d, IDC_RESTORE_FOLDER, backup);
    // Its folder is gone: the restore makes it again, once a disk that may
    // hold it is mounted.
    automation::ExpectMessageBox("", "The folder of fiscal year 2026, " + (*home / "fy2026") +
                                         ", is missing. If the year lies on a disk that is not mounted, mount it "
                                         "first. If it was moved elsewhere, give the folder where it lies now to "
                                         "File > Restore, which lists the year there instead.\n\nRestoring makes "
                                         "the year again in that folder",
                                 ANSWER_YES);
    Press(d, IDOK);
  }, IDOK);
  frame->SendMessage(WM_COMMAND, ID_FILE_RESTORE, 0);
  automation::PumpUntilIdle();
  EXPECT_TRUE(automation::PendingExpectations().empty());
  const auto shown = Messages();
  EXPECT_EQ(shown.back(), "Information: Fiscal year 2026 has been restored into " + (*home / "fy2026") + ".")
      << testing::PrintToString(shown);
  ASSERT_TRUE(YearLoaded());
  EXPECT_EQ(std::string(AcctPath), *home / "fy2026/acct426.dat");
  EXPECT_STREQ(CurrentFiscalYear, "2026");
  EXPECT_NE(Title(app).find("- FY26"), std::string::npos) << Title(app);
  EXPECT_TRUE(MenuStates(frame)[ID_EDIT_ACCOUNTS]);
  EXPECT_GT(AcctTable.liveCount, 0);
  Quit(app);
  ClearCommands();
  SetAmountCalculatorOpener(nullptr);
}

// Without a year, every command that works on a year's books is disabled
// in the menus and the tool bar and does nothing when it comes all the
// same; the others are as they are with a year. Declining the other year
// at the start leaves the window so, and File > Open then opens it. A
// new menu command needs its line here.
TEST_F(StartupTest, WithoutAYearOnlyTheCommandsThatNeedNoneRun) {
  WireProgram();
  TheShellDialogs().tipOfTheDay = [](bool) {};
  MakeSample();
  AddYear2025();
  std::filesystem::remove_all(*home / "fy2026");
  std::vector<std::string> asked;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    if (info.caption == "Question") {
      asked.push_back(info.text);
      return static_cast<int>(ANSWER_CANCEL);
    }
    return IDOK;
  });
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance()) << testing::PrintToString(Messages());
  automation::PumpUntilIdle();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("Fiscal year 2026 cannot be opened now.\n\nDo you wish to open fiscal year 2025 instead"),
            std::string::npos);
  ASSERT_FALSE(YearLoaded());
  CMainFrame* frame = static_cast<CMainFrame*>(app.m_pMainWnd);

  const std::map<UINT, bool> without = MenuStates(frame);
  app.OnIdle(0);  // the tool bar takes the commands' states
  std::map<UINT, bool> buttonsWithout;
  for (int i = 0; i < frame->m_wndToolBar.GetCount(); ++i)
    if (const UINT id = frame->m_wndToolBar.GetItemID(i); id != ID_SEPARATOR)
      buttonsWithout[id] = frame->m_wndToolBar.SendMessage(TB_ISBUTTONENABLED, id, 0) != 0;
  // A command that needs a year does nothing when it comes anyway (an
  // accelerator): no screen, report or operation opens on no books.
  automation::SetResponder([](const automation::ModalInfo& info) {
    return info.kind == "messagebox" ? IDOK : IDCANCEL;
  });
  static int accountsOpened = 0;
  const CommandHandler accounts = FindCommand(ID_EDIT_ACCOUNTS);
  RegisterCommand(ID_EDIT_ACCOUNTS, [] { ++accountsOpened; });
  const std::size_t shownBefore = automation::ModalLog().size();
  for (const auto& [id, enabled] : without)
    if (NeedsLoadedYear(id)) frame->SendMessage(WM_COMMAND, id, 0);
  automation::PumpUntilIdle();
  EXPECT_EQ(accountsOpened, 0);
  EXPECT_EQ(automation::ModalLog().size(), shownBefore);
  RegisterCommand(ID_EDIT_ACCOUNTS, accounts);
  // Those that need none run without one.
  for (const UINT id : {ID_OPTIONS_PREFERENCES, ID_HELP_README, ID_HELP_FAQS, ID_HELP_ABOUT})
    frame->SendMessage(WM_COMMAND, id, 0);
  automation::PumpUntilIdle();
  EXPECT_GT(automation::ModalLog().size(), shownBefore);
  automation::SetResponder([](const automation::ModalInfo&) { return IDOK; });

  // File > Open offers the year that would not open and the other one.
  automation::OnDialog("Fiscal Year Selection", [&](HWND d) {
    EXPECT_EQ(SendMessage(GetDlgItem(d, IDC_FY_COMBO), CB_GETCOUNT, 0, 0), 2);
    SendMessage(GetDlgItem(d, IDC_FY_COMBO), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                reinterpret_cast<LPARAM>("2025"));
    automation::ExpectMessageBox("", "Do you really want to open FY25", ANSWER_YES);
    Press(d, IDOK);
  }, IDOK);
  frame->SendMessage(WM_COMMAND, ID_FILE_OPEN_YEAR, 0);
  automation::PumpUntilIdle();
  ASSERT_TRUE(YearLoaded()) << testing::PrintToString(Messages());
  EXPECT_EQ(std::string(AcctPath), *home / "fy2025/acct425.dat");
  EXPECT_NE(ReadBytes(*home / "config4.sl").find("Fiscal Year\t= 2025"), std::string::npos);
  const std::map<UINT, bool> with = MenuStates(frame);
  app.OnIdle(0);

  // Every command of the menu bar: disabled without a year when it needs
  // one, else as with a year.
  ASSERT_GT(without.size(), 50u);
  for (const auto& [id, state] : without) {
    SCOPED_TRACE(id);
    if (NeedsLoadedYear(id)) EXPECT_FALSE(state);
    else EXPECT_EQ(state, with.at(id));
  }
  for (const UINT id : std::vector<UINT>{ID_EDIT_ACCOUNTS, ID_FILE_ROLLOVER, ID_FILE_BACKUP, ID_FILE_EXPORT,
                                         ID_REPORT_ACCOUNT_REGISTER, ID_FORM_TRANSACTION_REGISTER})
    EXPECT_TRUE(with.at(id)) << id;
  // A button that needs a year was off without one and is on with one; the
  // others never change.
  for (const auto& [id, enabled] : buttonsWithout) {
    SCOPED_TRACE(id);
    const bool enabledNow = frame->m_wndToolBar.SendMessage(TB_ISBUTTONENABLED, id, 0) != 0;
    if (NeedsLoadedYear(id)) {
      EXPECT_FALSE(enabled);
      EXPECT_TRUE(enabledNow);
    } else {
      EXPECT_EQ(enabled, enabledNow);
    }
  }
  Quit(app);
  ClearCommands();
  SetAmountCalculatorOpener(nullptr);
}

// While a dialog is up the message loop's idle does not run, yet the tool
// bar shows the tools as they are: under one shown before the first idle
// (as the password and the tip are at the start), and under one shown
// after a tool's program was taken away, Notepad, Calculator and Calendar
// are off with no program chosen, and on with one chosen here.
TEST_F(StartupTest, UnderADialogTheToolBarShowsTheToolsAsTheyAre) {
  WireProgram();
  TheShellDialogs().tipOfTheDay = [](bool) {};
  MakeSample();
  automation::SetResponder([](const automation::ModalInfo& info) { return info.kind == "messagebox" ? IDOK : 0; });
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance()) << testing::PrintToString(Messages());
  CMainFrame* frame = static_cast<CMainFrame*>(app.m_pMainWnd);
  const UINT tools[] = {ID_TOOLS_NOTEPAD, ID_TOOLS_CALCULATOR, ID_TOOLS_CALENDAR};
  const auto shownUnderADialog = [&] {
    std::vector<bool> shown;
    automation::OnDialog("About", [&](HWND) {
      for (const UINT id : tools) shown.push_back(frame->m_wndToolBar.SendMessage(TB_ISBUTTONENABLED, id, 0) != 0);
    }, IDOK);
    frame->SendMessage(WM_COMMAND, ID_HELP_ABOUT, 0);
    return shown;
  };
  KeepToolChosenHere("/bin/true");
  for (const bool chosen : {false, true, false}) {
    SCOPED_TRACE(chosen ? "programs chosen" : "none chosen");
    for (char* path : {NotepadPath, CalculatorPath, CalendarPath})
      std::snprintf(path, MAX_PATH, "%s", chosen ? "/bin/true" : "");
    EXPECT_EQ(shownUnderADialog(), std::vector<bool>(3, chosen));
    if (chosen) automation::PumpUntilIdle();
  }
  for (char* path : {NotepadPath, CalculatorPath, CalendarPath}) path[0] = '\0';
  std::filesystem::remove(std::string(std::getenv("XDG_CONFIG_HOME")) + "/kestrova/tools4.txt");
  Quit(app);
}

TEST_F(StartupTest, TheProgramsWiringFillsEverySeam) {
  // What main() installs: a seam left unfilled here is a feature the
  // program lacks though its test passes.
  SetDateNormaliser(nullptr);
  SetFiscalYearOpenedHook(nullptr);
  SetYearReopener(nullptr);
  WireProgram();
  // A modal register whose year's folder changed opens the year again.
  EXPECT_NE(GetYearReopener(), nullptr);
  // The date edits offer "today" through their own parse; opening a year
  // brings back the report dates' defaults.
  EXPECT_NE(GetDateNormaliser(), nullptr);
  EXPECT_TRUE(GetFiscalYearOpenedHook());
  const UINT commands[] = {ID_FILE_ROLLOVER,   ID_FILE_BACKUP,    ID_FILE_RESTORE, ID_EDIT_ACCOUNTS,
                           ID_EDIT_PROFIT_CENTERS, ID_EDIT_FRIENDS, ID_EDIT_SCOUTS,  ID_EDIT_ADULTS,
                           ID_EDIT_SUBUNITS,   ID_EDIT_SCHEDULES, ID_EDIT_EQUIPMENT, ID_OPTIONS_PREFERENCES};
  for (UINT id : commands) EXPECT_NE(FindCommand(id), nullptr) << id;
  const ShellDialogs& shell = TheShellDialogs();
  EXPECT_NE(shell.verifyPassword, nullptr);
  EXPECT_NE(shell.tipOfTheDay, nullptr);
  EXPECT_NE(shell.faqs, nullptr);
  EXPECT_NE(shell.about, nullptr);
  EXPECT_NE(shell.unitInformation, nullptr);
  // A right click on an amount field opens the calculator.
  EXPECT_NE(GetAmountCalculatorOpener(), nullptr);
  // The transaction form opens an account's register when grid entry is off.
  const int gridEntry = UseGridEntry;
  UseGridEntry = 0;
  EXPECT_NE(GetAccountRegisterOpener(), nullptr);
  UseGridEntry = gridEntry;
  // A grid's Print Preview has a window to show its pages in.
  EXPECT_NE(GXGetGridPreviewHost(), nullptr);

  // The program so wired starts with its record commands enabled (the
  // shell's dialogs, tested on their own, stay out of this start).
  TheShellDialogs() = ShellDialogs{};
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  EXPECT_EQ(StateOf(app.m_pMainWnd, 1, ID_EDIT_ACCOUNTS), 0u);
  Quit(app);
  ClearCommands();
  SetAmountCalculatorOpener(nullptr);
}

TEST_F(StartupTest, AFreshProgramGetsItsGlobalsFromTheWiringAndTheLayers) {
  // The child starts as a new process, so nothing another test did is
  // there: only what the layers set up themselves and what WireProgram
  // installs. The exit status names the first one missing.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // 1: menus reach the window's handlers as objects once one was made.
        const HMENU menu = ::CreateMenu();
        if (AfxMenuFromHandle(menu) == nullptr) std::_Exit(1);
        // 2: before a unit type is chosen the texts speak of a troop.
        char text[32] = "&Unit &unit";
        ExpandTextMacros(text, sizeof text);
        if (std::strcmp(text, "Troop troop") != 0) std::_Exit(2);
        WireProgram();
        // 3: the global trace log is the outermost one.
        if (TraceDepth != 1) std::_Exit(3);
        // 4: the date edits offer "today" through their own parse.
        if (GetDateNormaliser() == nullptr) std::_Exit(4);
        // 5: opening a year brings back the report dates' defaults.
        if (!GetFiscalYearOpenedHook()) std::_Exit(5);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// The paper's interior in the preview's page area: the white run around
// the middle of the frame (the page shown first sits at its top).
CRect PaperIn(HWND preview) {
  CRect frame;
  ::GetWindowRect(::GetDlgItem(preview, IDC_PRV_FRAME), &frame);
  ::ScreenToClient(preview, reinterpret_cast<POINT*>(&frame.left));
  ::ScreenToClient(preview, reinterpret_cast<POINT*>(&frame.right));
  frame.DeflateRect(3, 3);  // the frame's own sunken edge
  auto white = [&](int x, int y) { return automation::PixelAt(preview, x, y) == RGB(255, 255, 255); };
  const int midY = frame.top + frame.Height() / 3;
  CRect paper;
  for (paper.left = frame.left; paper.left < frame.right && !white(paper.left, midY); ++paper.left) {
  }
  for (paper.right = frame.right; paper.right > paper.left && !white(paper.right, midY); --paper.right) {
  }
  // The left margin is blank paper from top to bottom.
  const int x = paper.left + 2;
  for (paper.top = frame.top; paper.top < frame.bottom && !white(x, paper.top); ++paper.top) {
  }
  for (paper.bottom = paper.top; paper.bottom < frame.bottom && white(x, paper.bottom); ++paper.bottom) {
  }
  paper.DeflateRect(2, 2);
  return paper;
}

// The dark pixels of the paper, one bit per pixel.
std::vector<bool> Ink(HWND preview, const CRect& paper) {
  std::vector<bool> ink;
  for (int y = paper.top; y < paper.bottom; ++y)
    for (int x = paper.left; x < paper.right; ++x) ink.push_back(GetRValue(automation::PixelAt(preview, x, y)) < 128);
  return ink;
}

TEST_F(StartupTest, AGridsPrintPreviewShowsItsPagesInThePreviewWindowAndPrintsTheGrid) {
  CTornelApp app;
  ASSERT_NO_FATAL_FAILURE(StartWiredSample(app));
  // 30 named rows broken into three pages of ten.
  CGXGridWnd grid;
  ASSERT_TRUE(grid.CreateEx(0, nullptr, "Grid", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, app.m_pMainWnd->m_hWnd,
                            nullptr));
  grid.Initialize();
  CGXData* data = grid.GetParam()->GetData();
  data->StoreRowCount(30);
  data->StoreColCount(3);
  for (ROWCOL r = 1; r <= 30; ++r)
    for (ROWCOL c = 1; c <= 3; ++c) {
      const std::string name = "r" + std::to_string(r) + "c" + std::to_string(c);
      CGXStyle style(name.c_str());
      data->StoreStyleRowCol(r, c, &style, 0, 0);
    }
  CGXProperties& props = *grid.GetParam()->GetProperties();
  props.m_awRowBreaks.Add(11);
  props.m_awRowBreaks.Add(21);

  const std::string pdf = *home / "grid.pdf";
  std::string shown[3];
  bool setupShown = true, exportShown = true;
  std::vector<bool> first, second;
  automation::OnDialog("Preview", [&](HWND h) {
    automation::PumpUntilIdle();
    auto page = [&] {
      char text[64] = {};
      ::GetWindowText(::GetDlgItem(h, IDC_PRV_PAGE), text, sizeof text);
      return std::string(text);
    };
    setupShown = ::IsWindowVisible(::GetDlgItem(h, IDC_PRV_SETUP));
    exportShown = ::IsWindowVisible(::GetDlgItem(h, IDC_PRV_EXPORT));
    // Whole pages, so that a page's paper lies in the frame.
    ::SendDlgItemMessage(h, IDC_PRV_ZOOM, CB_SETCURSEL, 1, 0);
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_PRV_ZOOM, CBN_SELCHANGE), 0);
    ::UpdateWindow(h);
    automation::PumpUntilIdle();
    shown[0] = page();
    const CRect paper = PaperIn(h);
    first = Ink(h, paper);
    Press(h, IDC_PRV_NEXT);
    ::UpdateWindow(h);
    shown[1] = page();
    second = Ink(h, paper);
    Press(h, IDC_PRV_LAST);
    shown[2] = page();
    // Print: the grid printed again on the printer chosen.
    automation::OnDialog("Print", [&](HWND d) {
      printtest::Pick(d, IDC_PD_PRINTER, "PDF file");
      ::SetDlgItemText(d, IDC_PD_FILE, pdf.c_str());
      ::SendDlgItemMessage(d, IDOK, BM_CLICK, 0, 0);
    }, IDCANCEL);
    Press(h, IDC_PRV_PRINT);
  }, IDCANCEL);
  grid.SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
  automation::PumpUntilIdle();
  EXPECT_TRUE(automation::PendingExpectations().empty()) << "the preview and its print dialog were shown";

  EXPECT_EQ(shown[0], "Page 1 of 3");
  EXPECT_EQ(shown[1], "Page 2 of 3");
  EXPECT_EQ(shown[2], "Page 3 of 3");
  EXPECT_FALSE(setupShown) << "page setup is a report's";
  EXPECT_FALSE(exportShown) << "plain text is a report's";
  ASSERT_EQ(first.size(), second.size());
  EXPECT_GT(std::count(first.begin(), first.end(), true), 100) << "cells and their text on the paper";
  EXPECT_NE(first, second) << "each page shows its own rows";
  if (HavePdfTools()) {
    const std::vector<std::string> printed = PdfPageTexts(pdf);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_NE(printed[0].find("r1c1"), std::string::npos) << printed[0];
    EXPECT_NE(printed[2].find("r30c3"), std::string::npos) << printed[2];
  }
  grid.DestroyWindow();
  Quit(app);
  ClearCommands();
  SetAmountCalculatorOpener(nullptr);
  GXSetGridPreviewHost(nullptr);
}

// Every request for help (F1, Help > Help Topics, Help > View User
// Manual, the framework's default help, a dialog's Help button) opens the
// program folder's user manual, or says why not in the same words.
TEST_F(StartupTest, EveryRequestForHelpOpensTheOneManualOrSaysTheSame) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  CWnd* frame = app.m_pMainWnd;
  // The opener lies outside the program folder, whose programs never run.
  const Home tools;
  const std::string manual = *home / "UserManual.pdf", bin = tools / "bin", opened = tools / "opened";
  std::filesystem::create_directories(bin);
  const char* path = std::getenv("PATH");
  const std::string keptPath = path ? path : "";
  // What the opener is handed: the manual, or its address at the topic
  // of the dialog whose Help was asked for.
  const std::string atTools =
      shell::FileAddress(manual) + "#nameddest=" + shell::TopicName(DialogHelpContext(IDD_PREF_TOOLS));
  const struct {
    const char* what;
    std::function<void()> ask;
    std::string handed;
  } requests[] = {
      {"F1", [&] { frame->SendMessage(WM_COMMAND, ID_HELP, 0); }, manual},
      {"Help Topics", [&] { frame->SendMessage(WM_COMMAND, ID_HELP_TOPICS, 0); }, manual},
      {"View User Manual", [&] { frame->SendMessage(WM_COMMAND, ID_HELP_MANUAL, 0); }, manual},
      {"default help", [&] { frame->SendMessage(WM_COMMAND, ID_DEFAULT_HELP, 0); }, manual},
      {"a dialog's Help button",
       [&] { DialogHelpCommand(MAKEWPARAM(IDC_SHELL_HELP, BN_CLICKED), DialogHelpContext(IDD_PREF_TOOLS)); },
       atTools},
  };
  struct State {
    const char* what;
    bool there, opener;
    std::string told;  // empty: opened
  };
  // The words name PATH as the requests find it.
  ::setenv("PATH", bin.c_str(), 1);
  const State states[] = {
      {"missing", false, true, "The user manual is not installed: " + manual + " was not found."},
      {"no viewer", true, false, shell::NoOpenerWords(manual)},
      {"opened", true, true, ""},
  };
  for (const State& state : states) {
    std::filesystem::remove(manual);
    std::filesystem::remove(bin + "/xdg-open");
    if (state.there) WriteBytes(manual, "%PDF");
    if (state.opener) {
      WriteBytes(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + opened + "'\n");
      ::chmod((bin + "/xdg-open").c_str(), 0700);
    }
    ::setenv("PATH", bin.c_str(), 1);
    for (const auto& request : requests) {
      SCOPED_TRACE(std::string(state.what) + ", " + request.what);
      std::filesystem::remove(opened);
      if (!state.told.empty()) automation::ExpectMessageBox("Information", state.told, IDOK);
      request.ask();
      EXPECT_TRUE(automation::PendingExpectations().empty());
      if (state.told.empty()) {
        EXPECT_EQ(WholeLinesWritten(opened, 1), std::vector<std::string>{request.handed});
      }
    }
  }
  ::setenv("PATH", keptPath.c_str(), 1);
  Quit(app);
}

TEST_F(StartupTest, NotepadMakesTheNotesFileOnce) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  CWnd* frame = app.m_pMainWnd;
  const TextEditorDesktop desktop;
  desktop.Declare("true", "/bin/true");
  std::snprintf(NotepadPath, sizeof NotepadPath, "/bin/true");
  KeepToolChosenHere("/bin/true");
  EXPECT_EQ(StateOf(frame, 5, ID_TOOLS_NOTEPAD), 0u);
  frame->SendMessage(WM_COMMAND, ID_TOOLS_NOTEPAD, 0);
  const std::string notes = *home / NotepadFileName;
  FILE* f = std::fopen(notes.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  std::fclose(f);
  EXPECT_EQ(std::string(line), std::string(25, ' ') + "*** " + ProgramName + " Notes ***\n");
  EXPECT_TRUE(automation::PendingExpectations().empty());
  NotepadPath[0] = '\0';
  Quit(app);
}

// A tool's program refused is told as the warning it is, in the words the
// Tools page uses, and the program carries on; a start that fails (its
// program gone since the settings were read) is the failure the menu
// names, with the error of the start.
TEST_F(StartupTest, ARefusedToolIsAWarningAndAStartThatFailsIsAFailure) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  const std::string handed = *home / "calendar.exe";
  WriteBytes(handed, "#!/bin/sh\n");
  ::chmod(handed.c_str(), 0755);
  const Home installed;
  const std::string gone = installed / "gone/editor";
  struct Case {
    const char* what;
    char* setting;
    UINT command;
    std::string path;
    const char* caption;
    std::string told;
  };
  const Case cases[] = {
      {"Notepad refused", NotepadPath, ID_TOOLS_NOTEPAD, handed, "Warning",
       "Notepad: " + handed + " is not run as a tool: it lies in the program folder"},
      {"Calculator refused", CalculatorPath, ID_TOOLS_CALCULATOR, handed, "Warning",
       "Calculator: " + handed + " is not run as a tool: it lies in the program folder"},
      {"Calendar refused", CalendarPath, ID_TOOLS_CALENDAR, handed, "Warning",
       "Calendar: " + handed + " is not run as a tool: it lies in the program folder"},
      {"Notepad gone", NotepadPath, ID_TOOLS_NOTEPAD, gone, "Fatal Error", "Could not start NotePad (" + gone + ")"},
      {"Calculator gone", CalculatorPath, ID_TOOLS_CALCULATOR, gone, "Fatal Error",
       "Could not start Calculator (" + gone + ")"},
      {"Calendar gone", CalendarPath, ID_TOOLS_CALENDAR, gone, "Fatal Error",
       "Could not start Calendar (" + gone + ")."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::snprintf(c.setting, MAX_PATH, "%s", c.path.c_str());
    const std::size_t before = automation::ModalLog().size();
    automation::ExpectMessageBox(c.caption, c.told, IDOK);
    app.m_pMainWnd->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_TRUE(automation::PendingExpectations().empty());
    const std::vector<std::string> shown = Messages(before);
    EXPECT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
    if (std::string(c.caption) == "Fatal Error") {
      EXPECT_NE(shown.back().find(std::strerror(ENOENT)), std::string::npos) << shown.back();
    }
    c.setting[0] = '\0';
  }
  Quit(app);
}

TEST_F(StartupTest, ToolsAndNotesWhosePathsHoldBlanksStart) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  // A tool that writes its arguments, one a line, to a file beside it,
  // installed outside the program folder.
  const Home installed;
  const std::string folder = installed / "my tools";
  std::filesystem::create_directories(folder);
  const std::string tool = folder + "/the tool", out = folder + "/ran";
  FILE* script = std::fopen(tool.c_str(), "w");
  ASSERT_NE(script, nullptr);
  std::fprintf(script, "#!/bin/sh\nprintf '%%s\\n' \"$@\" > \"%s.part\"; mv \"%s.part\" \"%s\"\n", out.c_str(),
               out.c_str(), out.c_str());
  std::fclose(script);
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  const auto ran = [&] {
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) ::usleep(10000);
    FILE* f = std::fopen(out.c_str(), "r");
    std::string text;
    if (f) {
      char line[512];
      while (std::fgets(line, sizeof line, f)) text += line;
      std::fclose(f);
    }
    std::filesystem::remove(out);
    return text;
  };
  KeepToolChosenHere(tool.c_str());
  TextEditorDesktop desktop;
  desktop.Declare("tool", tool);
  std::snprintf(CalculatorPath, sizeof CalculatorPath, "%s", tool.c_str());
  app.m_pMainWnd->SendMessage(WM_COMMAND, ID_TOOLS_CALCULATOR, 0);
  EXPECT_EQ(ran(), "\n");  // started, with no argument
  std::snprintf(NotepadPath, sizeof NotepadPath, "%s", tool.c_str());
  app.m_pMainWnd->SendMessage(WM_COMMAND, ID_TOOLS_NOTEPAD, 0);
  EXPECT_EQ(ran(), (*home / NotepadFileName) + "\n");
  // The notes file is the unit's: private.
  struct stat st;
  ASSERT_EQ(::stat((*home / NotepadFileName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  NotepadPath[0] = CalculatorPath[0] = '\0';
  Quit(app);
}

// Notepad is handed the notes file, which may have come with the books
// (executable, a script): no program that starts the file it is given runs
// it. Those of the names setarch, prlimit, setpriv and ccache go by are
// refused by name even when chosen here; one under another name, chosen
// here, is never handed a notes file marked as a program, and one handed
// a notes file with no such mark cannot start it: the system runs no file
// without it.
TEST_F(StartupTest, NoProgramChosenAsNotepadStartsTheNotesFile) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  const Home installed;
  const std::string ran = installed / "ran", tried = installed / "tried";
  const std::string notes = *home / NotepadFileName;
  // As each of them does: the file given is started as a program.
  const std::string runner = "#!/bin/sh\n\"$1\"\necho $? > '" + tried + "'\n";
  const auto layNotes = [&](mode_t mode) {
    WriteBytes(notes, "#!/bin/sh\necho ran > '" + ran + "'\n");
    ASSERT_EQ(::chmod(notes.c_str(), mode), 0);
  };
  const auto choose = [&](const std::string& name) {
    const std::string program = installed / name;
    WriteBytes(program, runner);
    ::chmod(program.c_str(), 0700);
    KeepToolChosenHere(program.c_str());
    std::snprintf(NotepadPath, sizeof NotepadPath, "%s", program.c_str());
    return program;
  };
  // With those on this computer that read the file as their script (no
  // mark needed) or start it.
  for (const char* name : {"linux32", "linux64", "i386", "x86_64", "setarch", "prlimit", "setpriv", "ccache", "rbash",
                           "regina", "rexx", "lli-14", "instantfpc", "prove", "bats", "xdotool", "jexec", "luit",
                           "not-14", "systemd-cat", "heaptrack", "gtester"}) {
    SCOPED_TRACE(name);
    layNotes(0755);
    const std::string program = choose(name);
    automation::ExpectMessageBox("Warning",
                                 "Notepad: " + program + " is not run as a tool: it is a program that runs the files "
                                 "it is given (" + name + ")",
                                 IDOK);
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_TOOLS_NOTEPAD, 0);
    EXPECT_TRUE(automation::PendingExpectations().empty());
  }
  // One the desktop knows as an editor of text, which starts the file it
  // is given all the same.
  const std::string editor = choose("editor");
  TextEditorDesktop desktop;
  desktop.Declare("editor", editor);
  const std::string script = installed / "script";
  const struct {
    std::string what;
    std::function<void()> lay;
    std::string why;  // after "is not handed to Notepad: "
  } notHanded[] = {
      {"marked for its owner", [&] { layNotes(0700); }, "it is marked as a program that can be run (its mode is 0700)"},
      {"marked for all", [&] { layNotes(0755); }, "it is marked as a program that can be run (its mode is 0755)"},
      {"marked for its group", [&] { layNotes(0610); }, "it is marked as a program that can be run (its mode is 0610)"},
      {"marked for others", [&] { layNotes(0601); }, "it is marked as a program that can be run (its mode is 0601)"},
      // A link's target is what Notepad would open, and may be marked later.
      {"a link to a script", [&] {
         std::filesystem::remove(notes);
         WriteBytes(script, "#!/bin/sh\necho ran > '" + ran + "'\n");
         ::chmod(script.c_str(), 0600);
         std::filesystem::create_symlink(script, notes);
       }, notes + " is a link"},
      // Its owner may mark it at any time.
      {"another user's", [&] {
         layNotes(0600);
         (void)::chown(notes.c_str(), 65534, 65534);
       }, ::geteuid() == 0 ? "it belongs to another user (" : "it is marked"},
  };
  for (const auto& c : notHanded) {
    if (::geteuid() != 0 && c.what == "another user's") continue;
    SCOPED_TRACE(c.what);
    c.lay();
    automation::ExpectMessageBox("Warning", "The notes file " + notes + " is not handed to Notepad: " + c.why, IDOK);
    app.m_pMainWnd->SendMessage(WM_COMMAND, ID_TOOLS_NOTEPAD, 0);
    EXPECT_TRUE(automation::PendingExpectations().empty());
    std::filesystem::remove(notes);
  }
  // Unmarked, it is handed; the program's start of it fails.
  EXPECT_FALSE(std::filesystem::exists(ran)) << "the notes file ran";
  std::filesystem::remove(tried);
  layNotes(0600);
  app.m_pMainWnd->SendMessage(WM_COMMAND, ID_TOOLS_NOTEPAD, 0);
  for (int i = 0; i < 500 && !std::filesystem::exists(tried); ++i) ::usleep(10000);
  std::ifstream in(tried);
  int status = 0;
  in >> status;
  EXPECT_EQ(status, 126) << "the notes file was not handed, or started";
  ::usleep(100000);
  EXPECT_FALSE(std::filesystem::exists(ran)) << "the notes file ran";
  NotepadPath[0] = '\0';
  Quit(app);
}

// Tools > Notepad hands the editor only what it looked at. In a program
// folder others may write (the start warns, "chmod 700", and goes on),
// another user could put a file of their own in the notes file's place
// between the look and the editor's open, a moment after its start: the
// editor is not started, and the box says why and how to mend it. A notes
// file others could open is replaced by a private copy first, said before
// the editor starts.
TEST_F(StartupTest, NotepadGetsOnlyTheNotesFileItLookedAtAndOnlyItsOwner) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  const Home installed;
  const std::string notes = *home / NotepadFileName, read = installed / "read";
  // An editor that opens its file a moment after its start, and keeps
  // what it read.
  const std::string editor = installed / "editor";
  WriteBytes(editor, "#!/bin/sh\nsleep 0.4\ncat \"$1\" > '" + read + ".part'\nmv '" + read + ".part' '" + read + "'\n");
  ::chmod(editor.c_str(), 0700);
  KeepToolChosenHere(editor.c_str());
  TextEditorDesktop desktop;
  desktop.Declare("editor", editor);
  std::snprintf(NotepadPath, sizeof NotepadPath, "%s", editor.c_str());
  const auto editorRead = [&](int waitMs) {
    for (int i = 0; i < waitMs / 10 && !std::filesystem::exists(read); ++i) ::usleep(10000);
    std::ifstream in(read);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(read);
    return text;
  };
  WriteBytes(notes, "the treasurer's notes\n");
  ASSERT_EQ(::chmod(notes.c_str(), 0600), 0);

  // Open to all: another user's file put in its place while the editor
  // starts (as root, by nobody).
  ASSERT_EQ(::chmod(home->path().c_str(), 0777), 0);
  automation::ExpectMessageBox(
      "Warning",
      "The notes file " + notes + " is not handed to Notepad: the program folder " + home->path() +
          " can be written by other users (its mode is 0777), and whoever may write there could put a file of their "
          "own in the notes file's place while Notepad opens it, to be read as your notes or run as you. Make it "
          "writable only by you (in a terminal: chmod go-w '" + home->path() + "'). Then use Tools > Notepad again.",
      IDOK);
  app.m_pMainWnd->SendMessage(WM_COMMAND, ID_TOOLS_NOTEPAD, 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  if (::geteuid() == 0) {
    const pid_t other = ::fork();
    if (other == 0) {
      const std::string theirs = *home / "theirs";
      const bool put = ::setgid(65534) == 0 && ::setuid(65534) == 0 &&
                       std::ofstream(theirs) << "a stranger's file\n" && ::rename(theirs.c_str(), notes.c_str()) == 0;
      ::_exit(put ? 0 : 1);
    }
    int status = -1;
    ::waitpid(other, &status, 0);
    EXPECT_EQ(status, 0) << "the other user could not put a file there";
  }
  EXPECT_EQ(editorRead(1000), "") << "the editor was started in a folder others may write";

  // A folder of the user's own, the notes open to others: made private,
  // said, then handed.
  ASSERT_EQ(::chmod(home->path().c_str(), 0700), 0);
  std::filesystem::remove(notes);
  WriteBytes(notes, "the treasurer's notes\n");
  ASSERT_EQ(::chmod(notes.c_str(), 0666), 0);
  automation::ExpectMessageBox("Information",
                               "The notes file " + notes + " could be opened by other users (its mode was 0666)",
                               IDOK);
  app.m_pMainWnd->SendMessage(WM_COMMAND, ID_TOOLS_NOTEPAD, 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_EQ(editorRead(3000), "the treasurer's notes\n");
  struct stat st {};
  ASSERT_EQ(::stat(notes.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  NotepadPath[0] = '\0';
  Quit(app);
}

// A tool gets a PATH without the books' folders: the program folder, a
// year's folder and the backup folder the settings name, however the
// treasurer's PATH names them (a link, a folder below one).
TEST_F(StartupTest, AToolsPathLeavesOutTheBooksFolders) {
  MakeSample();
  const Home backup, installed;
  SettingsSection* s = OpenSettingsSection((*home / "udata4.dat").c_str(), "BACKUP");
  PutSettingText(s, 'A', backup.path().c_str());
  CloseSettingsSection(s);
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  const std::string tool = installed / "calc", out = installed / "path";
  WriteBytes(tool, "#!/bin/sh\nprintf '%s\\n' \"$PATH\" > '" + out + ".part'\nmv '" + out + ".part' '" + out + "'\n");
  ::chmod(tool.c_str(), 0700);
  KeepToolChosenHere(tool.c_str());
  std::snprintf(CalculatorPath, sizeof CalculatorPath, "%s", tool.c_str());
  std::filesystem::create_directory_symlink(home->path(), installed / "linked");
  const std::string keptPath = std::getenv("PATH");
  const std::string path = home->path() + ":" + (*home / "fy2026") + ":" + backup.path() + ":" +
                           (installed / "linked") + ":" + (*home / "temp") + ":" + keptPath;
  ::setenv("PATH", path.c_str(), 1);
  app.m_pMainWnd->SendMessage(WM_COMMAND, ID_TOOLS_CALCULATOR, 0);
  ::setenv("PATH", keptPath.c_str(), 1);
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) ::usleep(10000);
  std::ifstream in(out);
  std::string received;
  std::getline(in, received);
  EXPECT_FALSE(received.empty());
  std::istringstream entries(received);
  for (std::string entry; std::getline(entries, entry, ':');) {
    const std::string real = std::filesystem::canonical(entry).string();
    for (const std::string& books : {home->path(), backup.path()})
      EXPECT_NE(real.rfind(std::filesystem::canonical(books).string(), 0), 0u) << entry << " in " << received;
  }
  CalculatorPath[0] = '\0';
  Quit(app);
}

// A tool's program that the settings file names (which may have come with a
// copied program folder or a restored backup set) is not offered, started
// or asked about until the treasurer chooses it on the Tools page: its
// item of the Tools menu is greyed, the one box of a command that comes
// all the same says so and where to choose it, and nothing is kept. Once
// chosen it is offered and runs, kept outside the program folder and
// private, with no question.
TEST_F(StartupTest, AToolTheSettingsNameRunsOnlyOnceChosenOnTheToolsPage) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  const Home installed;
  const std::string ran = installed / "ran";
  const std::string calc = installed / "calc";
  std::ofstream(calc) << "#!/bin/sh\necho calc > '" << ran << "'\n";
  std::filesystem::permissions(calc, std::filesystem::perms::owner_all);
  // The word the started program wrote: its shell makes the file before
  // it writes into it, so an empty file is waited on as none.
  const auto started = [&] {
    std::string word;
    for (int i = 0; i < 1000 && word.empty(); ++i) {
      std::ifstream in(ran);
      if (!(in >> word)) ::usleep(10000);
    }
    std::filesystem::remove(ran);
    return word;
  };
  const std::string record = std::string(std::getenv("XDG_CONFIG_HOME")) + "/kestrova/tools4.txt";
  const auto ReadAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::snprintf(CalculatorPath, sizeof CalculatorPath, "%s", calc.c_str());
  EXPECT_NE(StateOf(app.m_pMainWnd, 5, ID_TOOLS_CALCULATOR), 0u) << "a tool that would be refused looks ready";
  // The words say what the path is, and send the treasurer to choose a
  // program of their own, never that very path.
  automation::ExpectMessageBox(
      "Warning",
      "Calculator is set to start " + calc +
          ", a path that came with the settings and was never chosen on this computer, so it is not started: "
          "settings may come from elsewhere (a program folder copied here, or a backup set restored), and such a "
          "path may name any program. To use Calculator, choose the program you use for it on the Tools page of "
          "Options > Preferences, which marks the paths that came with the settings and says how to choose one.",
      IDOK);
  app.m_pMainWnd->SendMessage(WM_COMMAND, ID_TOOLS_CALCULATOR, 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  for (const char* invitation : {"type", "browse", "To use it"})
    EXPECT_EQ(automation::ModalLog().back().text.find(invitation), std::string::npos) << invitation;
  ::usleep(300000);
  EXPECT_FALSE(std::filesystem::exists(ran)) << "a program not chosen here ran";
  EXPECT_EQ(ReadAll(record).find(calc), std::string::npos) << "a program not chosen here was kept";
  KeepToolChosenHere(calc.c_str());
  EXPECT_NE(ReadAll(record).find("Program = " + calc + "\r\n"), std::string::npos) << ReadAll(record);
  struct stat st {};
  ASSERT_EQ(::stat(record.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(StateOf(app.m_pMainWnd, 5, ID_TOOLS_CALCULATOR), 0u);
  // No question: an unanswered one would fail the test now.
  app.m_pMainWnd->SendMessage(WM_COMMAND, ID_TOOLS_CALCULATOR, 0);
  EXPECT_EQ(started(), "calc");
  EXPECT_TRUE(automation::PendingExpectations().empty());
  // A record others may write chooses nothing, and the box says why: the
  // tool is offered, for the box to say it.
  ::chmod(record.c_str(), 0666);
  EXPECT_EQ(StateOf(app.m_pMainWnd, 5, ID_TOOLS_CALCULATOR), 0u);
  automation::ExpectMessageBox("Warning",
                               record + " (it can be written by others). Make " + record +
                                   " writable only by you (in a terminal: chmod go-w '" + record +
                                   "'). Until it is read, no program counts as chosen here, so Calculator's program " +
                                   calc + " is not started.",
                               IDOK);
  app.m_pMainWnd->SendMessage(WM_COMMAND, ID_TOOLS_CALCULATOR, 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  ::usleep(300000);
  EXPECT_FALSE(std::filesystem::exists(ran)) << "a program of a record others may write ran";
  ::chmod(record.c_str(), 0600);
  CalculatorPath[0] = '\0';
  Quit(app);
}

// The boxes of a record others may write name it and say how to mend it;
// and each holds its words: a long path of the record, with no blank to
// wrap at, wraps inside the box, its text with its margins on both sides
// and nothing of it outside its rectangle.
TEST_F(StartupTest, TheBoxesOfARecordOthersMayWriteSayHowToMendItAndHoldTheirWords) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  const Home config, installed;
  const std::string keptConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string deep = config / ("settings-of-the-treasurer-of-the-unit-" + std::string(90, 'x') + "/config");
  std::filesystem::create_directories(deep + "/kestrova");
  ::setenv("XDG_CONFIG_HOME", deep.c_str(), 1);
  const std::string calc = installed / "calc", record = deep + "/kestrova/tools4.txt";
  WriteBytes(calc, "#!/bin/sh\n");
  ::chmod(calc.c_str(), 0700);
  KeepToolChosenHere(calc.c_str());
  ASSERT_EQ(::chmod(record.c_str(), 0666), 0);
  std::snprintf(CalculatorPath, sizeof CalculatorPath, "%s", calc.c_str());
  const std::string mend = "Make " + record + " writable only by you (in a terminal: chmod go-w '" + record + "')";
  const std::pair<const char*, std::function<void()>> boxes[] = {
      {"Tools > Calculator", [&] { app.m_pMainWnd->SendMessage(WM_COMMAND, ID_TOOLS_CALCULATOR, 0); }},
      {"a program chosen on the Tools page", [&] { KeepToolChosenHere("/usr/bin/true"); }},
  };
  for (const auto& [what, show] : boxes) {
    SCOPED_TRACE(what);
    const std::size_t before = automation::ModalLog().size();
    automation::ExpectMessageBox("Warning", mend, IDOK);
    show();
    EXPECT_TRUE(automation::PendingExpectations().empty());
    ASSERT_EQ(automation::ModalLog().size(), before + 1);
    const std::string text = automation::ModalLog().back().text;
    EXPECT_EQ(text.find("once that is mended"), std::string::npos) << text;
    const UINT type = MB_OK | MB_ICONEXCLAMATION;
    HWND box = msgbox::Create(app.m_pMainWnd->m_hWnd, text.c_str(), "Warning", type);
    ASSERT_NE(box, nullptr);
    automation::PumpUntilIdle();
    HWND words = automation::FindByCaption(text, box);
    ASSERT_NE(words, nullptr);
    RECT client{}, rect{};
    ::GetClientRect(box, &client);
    ::GetWindowRect(words, &rect);
    POINT topLeft{rect.left, rect.top}, bottomRight{rect.right, rect.bottom};
    ::ScreenToClient(box, &topLeft);
    ::ScreenToClient(box, &bottomRight);
    const int margin = msgbox::ComputeLayout(text, type, app.m_pMainWnd->m_hWnd).icon.left;
    EXPECT_GE(topLeft.x, margin);
    EXPECT_GE(client.right - bottomRight.x, margin) << "the text reaches the box's right edge";
    // The words wrapped at their rectangle's width stay inside it.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(words, WM_GETFONT, 0, 0))));
    RECT wrapped{0, 0, bottomRight.x - topLeft.x, 0};
    dc.DrawText(text.c_str(), static_cast<int>(text.size()), &wrapped,
                DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_LE(wrapped.right, bottomRight.x - topLeft.x);
    EXPECT_LE(wrapped.bottom, bottomRight.y - topLeft.y) << "the text is cut at the foot of the box";
    ::DestroyWindow(box);
  }
  ::setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
  CalculatorPath[0] = '\0';
  Quit(app);
}

// Both kinds of installation are the user's alone and pass the integrity
// check at the first close without a repair (the sample's monthly dues
// schedule once lacked its date range and was "repaired" with an error).
TEST_F(StartupTest, NewInstallationsArePrivateAndCloseWithASoundIntegrityCheck) {
  for (const bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "empty" : "sample");
    automation::ClearResponder();
    home = std::make_unique<Home>();
    InstallOptions o;
    o.folder = home->path();
    o.empty = empty;
    o.year = 2026;
    o.firstMonth = empty ? 9 : 1;
    ASSERT_TRUE(MakeInstallation(o));
    SettingsSection* s = OpenSettingsSection((*home / "udata4.dat").c_str(), "OPTWARN");
    PutSettingFlag(s, 'D', 0);
    CloseSettingsSection(s);
    CTornelApp app;
    ASSERT_TRUE(app.InitInstance());
    automation::PumpUntilIdle();
    // Every file and folder the installation and the start made is the
    // user's alone.
    for (const auto& e : std::filesystem::recursive_directory_iterator(home->path())) {
      struct stat st;
      ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
      if (S_ISSOCK(st.st_mode) || S_ISLNK(st.st_mode)) continue;
      EXPECT_EQ(st.st_mode & 0777, S_ISDIR(st.st_mode) ? 0700u : 0600u) << e.path();
    }
    IntegrityCheckMode = 1;
    BackupMode = 2;
    // The question's own answer code: a box's IDYES would skip the check.
    automation::ExpectMessageBox("", "Do you wish to perform a data integrity check", ANSWER_YES);
    automation::AlwaysAnswer("", "", IDOK);
    Close(app);
    for (const std::string& m : Messages()) {
      EXPECT_EQ(m.find("Fatal"), std::string::npos) << m;
      EXPECT_EQ(m.find("Error"), std::string::npos) << m;
    }
    EXPECT_TRUE(automation::PendingExpectations().empty());
  }
}

}  // namespace

namespace {

// Background mode 2 paints only the colour; mode 0 shows the unit's picture,
// centred in a larger view.
TEST_F(StartupTest, BackgroundModes) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  CWnd* view = static_cast<CFrameWnd*>(app.m_pMainWnd)->GetActiveView();
  ASSERT_NE(view, nullptr);
  RECT client;
  view->GetClientRect(&client);
  const int cx = client.right / 2, cy = client.bottom / 2;
  // The rose's white point lies right of the centre.
  const int px = cx + 40;
  EXPECT_NE(automation::PixelAt(view->m_hWnd, px, cy), BackgroundColour);
  BackgroundMode = 2;
  BackgroundColour = RGB(200, 10, 10);
  static_cast<CTornelView*>(view)->ResetBackground();
  automation::PumpUntilIdle();
  EXPECT_EQ(automation::PixelAt(view->m_hWnd, px, cy), RGB(200, 10, 10));
  BackgroundMode = 0;
  BackgroundColour = kDefaultBackgroundColour;
  Quit(app);
}

}  // namespace

namespace {

// A year that lies wholly before or after today gets its note, once.
TEST_F(StartupTest, DateNoteOutsideTheLoadedYear) {
  const struct {
    int year;
    const char* note;
  } cases[] = {{2040, "Warning: NOTE: The loaded fiscal year does not start until Jan 40."},
               {2010, "Warning: NOTE: The loaded fiscal year ended in Dec 10."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    MakeSample(0, false, c.year);
    automation::ClearResponder();
    automation::AlwaysAnswer("", "", IDOK);
    CTornelApp app;
    ASSERT_TRUE(app.InitInstance());
    automation::PumpUntilIdle();
    EXPECT_EQ(Messages(), std::vector<std::string>{c.note});
    Quit(app);
  }
}

TEST_F(StartupTest, ClosingKeepsTheWindowRectangle) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  automation::PumpUntilIdle();
  RECT r;
  app.m_pMainWnd->GetWindowRect(&r);
  Quit(app);
  SettingsSection* s = OpenSettingsSection((*home / "udata4.dat").c_str(), "MAINWIN");
  EXPECT_EQ(GetSettingInt(s, 'L', -1), r.left);
  EXPECT_EQ(GetSettingInt(s, 'B', -1), r.bottom);
  EXPECT_GT(r.bottom, 0);
  CloseSettingsSection(s);
}

}  // namespace

namespace {

// The default printer's page is looked up after the main window shows, at
// the first idle moment or when the print settings are read before it;
// without any printer the screen stands in, silently.
TEST_F(StartupTest, TheDefaultPrinterOrTheScreenGivesThePage) {
  const struct {
    const char* noPrinters;
    int technology;
    bool byIdle;
  } cases[] = {{nullptr, DT_RASPRINTER, true}, {"1", DT_RASDISPLAY, true}, {nullptr, DT_RASPRINTER, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.noPrinters ? "no printers" : "the PDF printer") + (c.byIdle ? ", idle" : ", settings"));
    if (c.noPrinters)
      ::setenv("KESTROVA_NO_PRINTERS", c.noPrinters, 1);
    else
      ::unsetenv("KESTROVA_NO_PRINTERS");
    MakeSample();
    automation::ClearResponder();
    automation::AlwaysAnswer("", "", IDOK);
    CTornelApp app;
    ASSERT_TRUE(app.InitInstance());
    automation::PumpUntilIdle();
    EXPECT_EQ(ThePrintSetup.dc, nullptr) << "looked up before the main window showed";
    if (c.byIdle) {
      app.OnIdle(0);
    } else {
      int portrait = 0;
      GetPrintSettings(0, 1, nullptr, 0, nullptr, nullptr, nullptr, &portrait, nullptr, nullptr, nullptr, nullptr);
    }
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    ASSERT_NE(ThePrintSetup.dc, nullptr);
    EXPECT_EQ(::GetDeviceCaps(ThePrintSetup.dc, TECHNOLOGY), c.technology);
    EXPECT_GT(ThePrintSetup.pageWidth, 3.0f);
    EXPECT_GT(ThePrintSetup.pageHeight, 3.0f);
    if (c.noPrinters) {
      EXPECT_EQ(ThePrintSetup.printDlg.hDevNames, nullptr);
    } else {
      std::string driver, device, output;
      ASSERT_TRUE(printing::ReadDevNames(ThePrintSetup.printDlg.hDevNames, &driver, &device, &output));
      EXPECT_EQ(device, printing::kPdfPrinter);
    }
    Quit(app);
    // Closing gives the context back.
    EXPECT_EQ(ThePrintSetup.dc, nullptr);
  }
  ::unsetenv("KESTROVA_NO_PRINTERS");
}

}  // namespace

namespace {

// Dialogs take the menu colour with black text from the start on.
TEST_F(StartupTest, DialogsTakeTheMenuColour) {
  MakeSample();
  CTornelApp app;
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(DialogBackColour, ::GetSysColor(COLOR_MENU));
  ASSERT_NE(app.DialogBackBrush(), nullptr);
  EXPECT_EQ(app.DialogBackColor(), DialogBackColour);
  EXPECT_EQ(app.DialogTextColor(), RGB(0, 0, 0));
  Quit(app);
}

}  // namespace

namespace {

std::vector<std::string> previewedLines;
int RecordPreview(RptContext* c, int*) {
  previewedLines.clear();
  std::FILE* f = std::fopen(c->tempName, "rb");
  char record[256];
  while (f && std::fread(record, 256, 1, f) == 1) {
    CutRptRecord(record);
    previewedLines.emplace_back(record);
  }
  if (f) std::fclose(f);
  return 1;
}

TEST_F(StartupTest, RegisterScheduleAndMemberReportsOpenFromTheMenus) {
  CTornelApp app;
  ASSERT_NO_FATAL_FAILURE(StartWiredSample(app));
  CWnd* frame = app.m_pMainWnd;
  for (UINT id : {32944u, 32948u, 32949u, 32950u, 32951u, 32952u, 32953u, 32954u, 32956u, 32957u, 32966u, 32968u})
    EXPECT_NE(FindCommand(id), nullptr) << id;
  EXPECT_NE(FindCommand(32819), nullptr);
  // Reports > Account Reports > Account Register...: the dialog, the build
  // and the preview, then the dialog again until it is cancelled.
  SetRptPreviewer(RecordPreview);
  automation::OnDialog("Account Register Report", [](HWND d) {
    SendMessage(GetDlgItem(d, IDC_RPT_ACCT_LIST), LB_SETSEL, TRUE, 0);  // the first account
    Press(d, IDOK);
  }, IDOK);
  automation::OnDialog("Account Register Report", [](HWND d) { Press(d, IDCANCEL); }, IDCANCEL);
  frame->SendMessage(WM_COMMAND, 32968, 0);
  automation::PumpUntilIdle();
  EXPECT_FALSE(previewedLines.empty());
  if (!previewedLines.empty()) {
    EXPECT_EQ(previewedLines[0], "{F3}{77=}Account Register");
  }
  SetRptPreviewer(nullptr);
  Quit(app);
  ClearCommands();
  SetAmountCalculatorOpener(nullptr);
}

TEST_F(StartupTest, ImportRunsFromTheFileMenu) {
  CTornelApp app;
  ASSERT_NO_FATAL_FAILURE(StartWiredSample(app));
  CWnd* frame = app.m_pMainWnd;
  ASSERT_NE(FindCommand(ID_FILE_IMPORT), nullptr);
  // The sibling program's folder: its version file and one new scout, in
  // files of the 200 records the sibling program writes.
  const std::string folder = *home / "brindlex";
  std::filesystem::create_directories(folder);
  MemberRow nora{};
  std::snprintf(nora.lastName, sizeof nora.lastName, "Newman");
  std::snprintf(nora.firstName, sizeof nora.firstName, "Nora");
  MemberRecord record;
  ConvertMemberRecord(&nora, 0, 0, &record, 0);
  WriteBytes(folder + "/lindaq.dat", "COMMON\r\n");
  std::string scoutsFile(reinterpret_cast<const char*>(record.bytes), sizeof record.bytes);
  scoutsFile.resize(200 * sizeof record.bytes, '\0');
  WriteBytes(folder + "/szovk.dat", scoutsFile);
  WriteBytes(folder + "/lzovk.dat", std::string(200 * sizeof record.bytes, '\0'));
  const int scouts = ScoutCount;
  SetRptPreviewer(RecordPreview);
  automation::OnDialog("Import Parameters", [&](HWND d) {
    SetField(d, IDC_IMP_FOLDER, folder);
    automation::AlwaysAnswer("", "Confirm delete of:", ANSWER_NOTOALL);
    automation::ExpectMessageBox("", "Import complete.", ANSWER_YES);
    Press(d, IDOK);
  }, IDOK);
  frame->SendMessage(WM_COMMAND, ID_FILE_IMPORT, 0);
  automation::PumpUntilIdle();
  automation::ClearResponder();
  EXPECT_EQ(ScoutCount, scouts + 1);
  bool listed = false;
  for (const std::string& line : previewedLines) listed = listed || line.find("Newman, Nora") != std::string::npos;
  EXPECT_TRUE(listed);
  SetRptPreviewer(nullptr);
  Quit(app);
  ClearCommands();
  SetAmountCalculatorOpener(nullptr);
}

TEST_F(StartupTest, ExportRunsFromTheFileMenu) {
  CTornelApp app;
  ASSERT_NO_FATAL_FAILURE(StartWiredSample(app));
  CWnd* frame = app.m_pMainWnd;
  ASSERT_NE(FindCommand(ID_FILE_EXPORT), nullptr);
  EXPECT_NE(FindCommand(ID_FILE_TRANSFER), nullptr);
  // File > Export...: accounts (the default set) into a new folder, then
  // the format report of the set.
  const std::string file = *home / "out/accounts.txt";
  SetRptPreviewer(RecordPreview);
  automation::OnDialog("Export Parameters", [&](HWND d) {
    SetField(d, IDC_EXP_FILE, file);
    automation::ExpectMessageBox("", "Folder does not exist", ANSWER_YES);
    automation::ExpectMessageBox("", "Export complete.", ANSWER_YES);
    Press(d, IDOK);
  }, IDOK);
  frame->SendMessage(WM_COMMAND, ID_FILE_EXPORT, 0);
  automation::PumpUntilIdle();
  EXPECT_TRUE(std::filesystem::exists(file));
  ASSERT_FALSE(previewedLines.empty());
  EXPECT_NE(previewedLines[0].find("Export File Format"), std::string::npos) << previewedLines[0];
  SetRptPreviewer(nullptr);
  Quit(app);
  ClearCommands();
  SetAmountCalculatorOpener(nullptr);
}

}  // namespace
