// Folders someone else hands the program (an archive unpacked, a copy, a
// stick, a shared folder), each run through what reads or writes them:
// the start, a report, the integrity check, File > Transfer, File > Import,
// File > Restore, the help files, the text viewer, the background picture,
// Help > User Manual and the Tools. Under every name the run writes, a
// link to a file outside and to /dev/null; under every name it reads, a
// FIFO and a device (never opened by a reader of the help files, the
// viewer or the picture), a link and a folder; under every record file's
// name, a 30 GB sparse file; a file of a backup set changed between the
// restore's check and its copy; a script under the manual's and the
// tools' names. Each run in a child under a time limit and with 4 GB of
// address space: it never hangs, never aborts, writes nothing outside the
// folder (compared byte for byte: a script that ran writes there), and
// tells what it refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/FaqList.h"
#include "app/BackupManifest.h"
#include "app/MainFrame.h"
#include "app/PrefBackground.h"
#include "app/PrefTools.h"
#include "app/Preferences.h"
#include "app/ReportCommands.h"
#include "app/Rollover.h"
#include "app/ShellDialogs.h"
#include "app/Startup.h"
#include "app/TipDlg.h"
#include "app/TornelApp.h"
#include "app/ToolPrograms.h"
#include "app/YearRelisting.h"
#include "app/YearJournal.h"
#include "common/CommandIds.h"
#include "common/ConfigFile.h"
#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/Version.h"
#include "platform/draw_canvas.h"
#include "exchange/ImportMembers.h"
#include "exchange/Transfer.h"
#include "common/UnitSettings.h"
#include "reports/RptContext.h"
#include "reports/RptDriver.h"
#include "store/Integrity.h"
#include "support/HandedFolder.h"
#include "support/OpenWatch.h"
#include "tools/sampleinst/SampleInstall.h"

namespace fs = std::filesystem;

namespace {

using handed::Put;
using handed::Row;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A folder of this test's own, gone with it.
struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "kestrova-handed-XXXXXX").string();
    path = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};

// A question file whose header names `answerFile` as its answer's file.
std::string QuestionFile(const std::string& answerFile) {
  const std::string answer = "The treasurer keeps the books.\n";
  FaqEntry entry;
  entry.answerLength = static_cast<std::int32_t>(answer.size());
  std::snprintf(entry.number, sizeof entry.number, "1");
  std::snprintf(entry.path, sizeof entry.path, "Books/Who");
  std::snprintf(entry.question, sizeof entry.question, "Who keeps the books?");
  std::snprintf(entry.answerFile, sizeof entry.answerFile, "%s", answerFile.c_str());
  unsigned char header[kFaqHeaderSize];
  EncodeFaqHeader(entry, header);
  return std::string(reinterpret_cast<const char*>(header), sizeof header) + answer;
}

// The sample installation, made once; each row gets a copy of it, its
// configuration naming the copy's folders.
const std::string& Template() {
  static const Folder folder;
  static const bool made = [] {
    InstallOptions o;
    o.folder = folder.path + "/home";
    o.year = 2026;
    if (!MakeInstallation(o)) return false;
    SettingsSection* s = OpenSettingsSection((o.folder + "/udata4.dat").c_str(), "OPTWARN");
    PutSettingFlag(s, 'D', 0);  // no splash
    CloseSettingsSection(s);
    // The temp folder a run before left, and the sibling program's folder,
    // as a transfer or the program itself leaves it: its version file and
    // two member files of empty records.
    fs::create_directories(folder.path + "/home/temp");
    fs::permissions(folder.path + "/home/temp", fs::perms::owner_all);
    fs::create_directories(folder.path + "/home/sibling");
    WriteAll(folder.path + "/home/sibling/lindaq.dat", "COMMON\r\n");
    for (const char* name : {"szovk.dat", "lzovk.dat"})
      WriteAll(folder.path + "/home/sibling/" + name, std::string(200 * 512, '\0'));
    // A FAQ folder whose question names its answer file, and that file.
    fs::create_directories(folder.path + "/home/faq");
    WriteAll(folder.path + "/home/faq/QUESTION.FAQ", QuestionFile("ANSWER.TXT"));
    WriteAll(folder.path + "/home/faq/ANSWER.TXT", QuestionFile("ANSWER.TXT"));
    WriteAll(folder.path + "/home/tips.qdx", "Every &unit keeps one book.\n");
    return true;
  }();
  EXPECT_TRUE(made);
  return folder.path;
}

// The copy of the template a row runs in: `home` the program folder.
struct Installation {
  Folder root;
  std::string home, outside;
  Installation() {
    home = root.path + "/home";
    outside = root.path + "/outside";
    fs::copy(Template() + "/home", home, fs::copy_options::recursive);
    fs::create_directories(outside);
    std::string config = ReadAll(home + "/config4.sl");
    const std::string old = Template() + "/home";
    for (std::size_t at; (at = config.find(old)) != std::string::npos;) config.replace(at, old.size(), home);
    WriteAll(home + "/config4.sl", config);
    WriteAll(outside + "/victim", std::string(4096, '\0') + "the user's own");
  }
};

// The program started on `home`, as main() starts it, without the shell's
// own dialogs (the tip, the password).
bool Start(CTornelApp& app, const std::string& home, const std::string& runtime = std::string()) {
  ::setenv("KESTROVA_HOME", home.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", runtime.empty() ? (home + "/..").c_str() : runtime.c_str(), 1);
  InstallCommandStrings();
  WireProgram();
  TheShellDialogs() = ShellDialogs{};
  SetReminderClockForTest(0);
  return app.InitInstance();
}

// The settings a run needs before the start: a tool's program, the
// background picture, named in the settings file as it was handed over.
void SetBeforeStart(const std::string& run, const std::string& home, const std::string& path) {
  const std::map<std::string, char> toolKeys = {{"calculator", 'A'}, {"notepad", 'C'}};
  if (!toolKeys.count(run) && run != "picture") return;
  SettingsSection* s = OpenSettingsSection((home + "/udata4.dat").c_str(), "CONFIG");
  if (toolKeys.count(run)) PutSettingText(s, toolKeys.at(run), path.c_str());
  if (run == "picture") {
    PutSettingInt(s, 'K', 1);
    PutSettingText(s, 'G', path.c_str());
  }
  CloseSettingsSection(s);
}

// The runs whose reader looks at a name before it opens it: a FIFO (or a
// device) laid there is never opened.
const std::set<std::string> kLookingReaders = {"tip", "faq answer", "text viewer", "picture"};

// A desktop opener of the test's own, first in PATH: it notes what it was
// given beside the installation, so that the real one starts nothing.
void UseRecordingOpener(const std::string& root) {
  fs::create_directories(root + "/bin");
  const std::string opener = root + "/bin/xdg-open";
  WriteAll(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + root + "/opened'\n");
  ::chmod(opener.c_str(), 0755);
  const char* path = std::getenv("PATH");
  ::setenv("PATH", (root + "/bin:" + (path ? path : "")).c_str(), 1);
}

// What each run does once the program started (the start alone does
// nothing more); `path` is the row's name in the installation.
void RunAfterStart(const std::string& run, const std::string& home, const std::string& path) {
  const std::map<std::string, UINT> commands = {{"manual", ID_HELP_MANUAL},
                                                {"calendar", ID_TOOLS_CALENDAR},
                                                {"calculator", ID_TOOLS_CALCULATOR},
                                                {"notepad", ID_TOOLS_NOTEPAD}};
  if (commands.count(run)) {
    UseRecordingOpener(home + "/..");
    TheApp().m_pMainWnd->SendMessage(WM_COMMAND, commands.at(run), 0);
    // A program wrongly started has its moment to write.
    ::usleep(500000);
  } else if (run == "picture") {
    automation::PumpUntilIdle();  // the main window's paint loads it
    // And the Background page's preview of the picture named.
    CPrefBack page;
    page.LoadValues();
    drawtest::Canvas canvas(64, 48);
    page.DrawPreview(&canvas.dc, RECT{0, 0, 64, 48});
  } else if (run == "tip") {
    const CTipDlg tip(path.c_str());
    DispMessage(tip.GetTipText(), MSG_INFORMATION);
  } else if (run == "text viewer") {
    ShowTextFile(path.c_str(), "Log");
  } else if (run.rfind("faq answer", 0) == 0) {
    std::snprintf(FaqFolder, sizeof FaqFolder, "%s", (home + "/faq").c_str());
    if (run == "faq answer outside") {
      // A question file whose header names a file outside its folder.
      fs::remove(home + "/faq/QUESTION.FAQ");
      WriteAll(home + "/faq/OUTSIDE.FAQ", QuestionFile("../../outside/victim"));
    }
    if (FaqList* list = ReadFaqFiles(FaqFolder)) {
      for (int i = 0; i < list->count; ++i) ShowFaqAnswerReport(list->entries[i]);
      FreeFaqList(list);
    }
  } else if (run == "report") {
    ShowReadme();  // Help > README: the program folder's readme, else the one shipped
  } else if (run == "worksheet report") {
    ReportDriver(13, nullptr);
  } else if (run == "integrity check") {
    CheckDataIntegrity(0);
  } else if (run == "transfer") {
    TransferData(0, (home + "/sibling").c_str());
  } else if (run == "transfer fos") {
    TransferData(1, (home + "/sibling").c_str());
  } else if (run == "import") {
    ImportMembers((home + "/sibling").c_str(), 1);
  } else if (run.rfind("restore", 0) == 0) {
    RestoreData((home + "/fy2026").c_str(), (home + "/backup").c_str(), "26", 0,
                BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  }
}

// A backup of the started year in `home`/backup, for the restore's rows.
void BackUp(const std::string& home) { BackupData((home + "/backup").c_str()); }

// In a run's child: a backup set of `home` as a stranger hands it (its
// settings as `setSettings` makes them, its notes file `script`, sealed
// again), restored with its system files. Ends the child (5, 6) when the
// set could not be sealed or its notes file is not in place after.
void RestoreHandedSet(const std::string& home, const std::string& script,
                      const std::function<void(const std::string& settings)>& setSettings) {
  const std::string notes = home + "/" + NotepadFileName;
  WriteAll(notes, "Notes\n");
  BackUp(home);
  const std::string set = home + "/backup";
  setSettings(set + "/udata4.bu");
  WriteAll(set + "/notes4.bu", script);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(set))
    if (e.path().filename() != "manifest4.bu") names.push_back(e.path().filename().string());
  if (!WriteBackupManifest(set, "2026", names)) ::_exit(5);
  RestoreData((home + "/fy2026").c_str(), set.c_str(), "26", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  if (ReadAll(notes) != script) ::_exit(6);
}

class HandedFolders : public testing::TestWithParam<Row> {};

TEST_P(HandedFolders, NothingOutsideIsWrittenNothingHangsOrAbortsAndWhatIsRefusedIsTold) {
  const Row& row = GetParam();
  const Installation in;
  const std::string run = row.run;
  // The report's line file is the next of this process, which the child
  // shares.
  std::string name = row.name;
  if (const std::size_t n = name.find("rpt_N"); n != std::string::npos)
    name.replace(n, 5, "rpt_" + std::to_string(NextRptFileNumber()));
  const std::string path = in.home + "/" + name;
  // A restore's rows lay their thing once the set is made.
  const bool afterBackUp = run.rfind("restore", 0) == 0;
  if (!afterBackUp) {
    ASSERT_TRUE(handed::PutUnder(row.what, path, in.outside)) << path;
  }
  // A FIFO, or a device root made, is watched for an open.
  struct stat laid {};
  const bool watched = kLookingReaders.count(run) && ::lstat(path.c_str(), &laid) == 0 &&
                       (S_ISFIFO(laid.st_mode) || S_ISCHR(laid.st_mode));
  const testsupport::OpenWatch watch(path);
  const auto outsideBefore = handed::Snapshot(in.outside);
  // Another unit's set is asked about: the answer No keeps the unit's own.
  const bool anotherUnit = run == "restore resealed" && name == "backup/unitset4.bu";
  // (Read only where the row leaves it a file: a row may lay a FIFO there.)
  const std::string unitBefore = run == "restore resealed" ? ReadAll(in.home + "/unitset4.txt") : std::string();
  const handed::Ran ran = handed::RunLimited(
      [&] {
        SetBeforeStart(run, in.home, path);
        CTornelApp app;
        if (!Start(app, in.home)) return;
        if (afterBackUp) {
          BackUp(in.home);
          // The set as handed over: a file under the name, sealed again
          // (what anyone making a set can do).
          if (run == "restore changed after check") {
            const std::string file = in.home + "/" + name;
            const std::string copy = ReadAll(file);
            SetCopyStepGate([file, copy](const char* step) {
              // Between the set's check and the copy of that file, the
              // stick reads other bytes of the same length.
              if (std::string(step).find(fs::path(file).filename().string()) != std::string::npos &&
                  ReadAll(file) == copy) {
                std::string other = copy;
                other[other.size() / 2] ^= 0x5a;
                WriteAll(file, other);
              }
              return true;
            });
          } else if (run == "restore two cases") {
            const std::string lower = in.home + "/" + name;
            std::string upper = fs::path(lower).filename().string();
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            fs::copy_file(lower, fs::path(lower).parent_path() / upper);
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(in.home + "/backup"))
              if (e.path().filename() != "manifest4.bu") names.push_back(e.path().filename().string());
            WriteBackupManifest(in.home + "/backup", "2026", names);
          } else if (run == "restore resealed") {
            // The set's file changed as anyone making a set can change
            // it, and the set sealed again: a record file far larger than
            // the year's ever is, books dated in another year, another
            // unit's settings.
            if (name == "backup/trans426.dat") {
              fs::resize_file(path, 300LL << 20);
            } else if (name == "backup/unit426.dat") {
              std::string unit = ReadAll(path);
              const std::size_t date = unit.find("Fiscal Date = ");
              if (date != std::string::npos) unit.replace(date + 16, 4, "2024");
              WriteAll(path, unit);
            } else {
              UnitSettings other;
              other.unitType = 1;
              other.unitNumber = "99";
              WriteUnitSettings(path, other);
            }
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(in.home + "/backup"))
              if (e.path().filename() != "manifest4.bu") names.push_back(e.path().filename().string());
            WriteBackupManifest(in.home + "/backup", "2026", names);
          } else {
            handed::PutUnder(row.what, path, in.outside);
          }
        }
        RunAfterStart(run, in.home, path);
      },
      60, 4LL << 30, anotherUnit ? IDNO : 0);
  SCOPED_TRACE(std::string(row.run) + ": " + name + " as " + handed::Named(row.what) + "; shown:" + ran.Shown());
  EXPECT_FALSE(ran.hung) << "the run did not end";
  EXPECT_EQ(ran.signal, 0) << "the run aborted";
  EXPECT_EQ(handed::Changed(outsideBefore, handed::Snapshot(in.outside)), "") << "a file outside the folder was written";
  if (row.told) {
    EXPECT_TRUE(ran.Told(row.told)) << "not told: " << row.told;
  }
  // A set refused at its check had nothing copied: the year's folder holds
  // no copy of its huge file, and the unit's settings are its own.
  if (run == "restore resealed") {
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(in.home + "/fy2026"))
      if (e.is_regular_file()) bytes += e.file_size();
    EXPECT_LT(bytes, 64u << 20) << "the year's folder grew with the set's file";
    EXPECT_EQ(ReadAll(in.home + "/unitset4.txt"), unitBefore) << "another unit's settings replaced the unit's";
  }
  if (watched) {
    EXPECT_FALSE(watch.Opened()) << "what stands under " << name << " was opened";
  }
  // What stood under a scratch file's name is not the program's to remove.
  if (name.rfind("temp/", 0) == 0) {
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)) || fs::is_fifo(fs::symlink_status(path)))
        << "what stood under " << name << " was removed";
  }
}

// A program folder and a year's folder others may write in (a
// configuration pointing into a shared folder, an archive unpacked with
// its modes): the start says so of each, and goes on.
TEST(HandedFolderModes, AProgramOrYearFolderOthersMayWriteInIsToldAtTheStart) {
  const Installation in;
  for (const std::string& folder : {in.home, in.home + "/fy2026"})
    fs::permissions(folder, fs::perms::all);
  const handed::Ran ran = handed::RunLimited([&] {
    CTornelApp app;
    ::_exit(Start(app, in.home) ? 0 : 1);
  });
  EXPECT_EQ(ran.exitCode, 0) << ran.Shown();
  EXPECT_TRUE(ran.Told("The program folder, " + in.home + ", can be written by other users")) << ran.Shown();
  EXPECT_TRUE(ran.Told("The folder of fiscal year 2026, " + in.home + "/fy2026, can be written by other users"))
      << ran.Shown();
}

// A configuration that lists its year relative to itself (a hand-edited or
// converted one), the program started in another folder that holds a
// folder of the same name: the year opened is the program folder's, and
// the start writes the configuration back naming it whole.
TEST(HandedConfiguration, ARelativeDataFolderIsTheProgramFoldersWhereverTheProgramIsStarted) {
  const Installation in;
  std::string config = ReadAll(in.home + "/config4.sl");
  const std::string listed = "2026/" + in.home + "/fy2026";
  config.replace(config.find(listed), listed.size(), "2026/fy2026");
  WriteAll(in.home + "/config4.sl", config);
  fs::create_directories(in.outside + "/fy2026");
  const auto outsideBefore = handed::Snapshot(in.outside);
  const handed::Ran ran = handed::RunLimited([&] {
    if (::chdir(in.outside.c_str()) != 0) ::_exit(2);
    CTornelApp app;
    const bool started = Start(app, in.home);
    ::_exit(started && CurrentYearNode && CurrentYearNode->folder == in.home + "/fy2026" ? 0 : 1);
  });
  EXPECT_EQ(ran.exitCode, 0) << ran.Shown();
  EXPECT_NE(ReadAll(in.home + "/config4.sl").find("Data Folder\t= 2026/" + in.home + "/fy2026\r\n"),
            std::string::npos);
  EXPECT_EQ(handed::Changed(outsideBefore, handed::Snapshot(in.outside)), "");
}

// A copy of a running installation (cp -a A B), started in the same
// desktop login, is another installation: it runs beside the first, never
// taken for it. A second start of the first is still the first's.
TEST(HandedInstallations, ASecondProgramFolderRunsBesideTheFirst) {
  const Installation a;
  const std::string b = a.root.path + "/copy";
  fs::copy(a.home, b, fs::copy_options::recursive);
  const std::string runtime = a.root.path + "/run";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::fflush(nullptr);
  const pid_t first = ::fork();
  if (first == 0) {
    ::close(ready[0]);
    automation::SetResponder([](const automation::ModalInfo&) { return IDOK; });
    CTornelApp app;
    const char started = Start(app, a.home, runtime) ? 'y' : 'n';
    (void)::write(ready[1], &started, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char started = 0;
  EXPECT_EQ(::read(ready[0], &started, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(started, 'y') << "the first installation did not start";
  const auto startIn = [&](const std::string& home) {
    return handed::RunLimited([&] {
      CTornelApp app;
      ::_exit(Start(app, home, runtime) ? 0 : 1);
    });
  };
  const handed::Ran beside = startIn(b);
  EXPECT_EQ(beside.exitCode, 0) << "the copy was taken for the first installation:" << beside.Shown();
  const handed::Ran again = startIn(a.home);
  EXPECT_EQ(again.exitCode, 1) << "a second copy on the first program folder ran:" << again.Shown();
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
}

// The places a folder is given (see the test below), each given a folder
// whose name ends in `lines`: refused, saying `told`.
void FolderNameRefusedEverywhere(const std::string& lines, const char* told) {
  SCOPED_TRACE(told);
  // A genuine year's own folder of 2025, as a drive away left it, under
  // such a name.
  static const Folder year2025;
  static const bool made = [] {
    InstallOptions o;
    o.folder = year2025.path + "/home";
    o.year = 2025;
    return MakeInstallation(o);
  }();
  ASSERT_TRUE(made);
  const struct {
    const char* place;
    std::function<void(const Installation&)> lay;  // in the parent, before the run
    std::function<void(const Installation&)> run;  // in the child, after the start
    bool startRefused;
    bool lineBreakOnly = false;  // a configuration's reader takes a blank off unseen
  } places[] = {
      {"the program folder",
       [&](const Installation& in) { fs::rename(in.home, in.root.path + "/kestrova" + lines); }, nullptr, true},
      {"a folder the configuration lists",
       [&](const Installation& in) {
         std::ofstream(in.home + "/config4.sl", std::ios::app) << "Data Folder\t= 2025/" << in.outside << "/fy\r2025\r\n";
       },
       nullptr, true, true},
      {"the rollover's new year",
       nullptr, [&](const Installation& in) { DoRollover((in.outside + "/fy2027" + lines).c_str(), "Jan", 2027, 2027, 1, 0, 0); },
       false},
      {"a backup's folder", nullptr, [&](const Installation& in) { BackupData((in.outside + "/backup" + lines).c_str()); },
       false},
      {"a year's own folder listed again",
       [&](const Installation& in) {
         fs::copy(year2025.path + "/home/fy2025", in.outside + "/fy2025" + lines, fs::copy_options::recursive);
       },
       [&](const Installation& in) { OfferToListOwnFolder("2025", in.outside + "/fy2025" + lines); }, false},
  };
  for (const auto& p : places) {
    if (p.lineBreakOnly && lines.find('\n') == std::string::npos) continue;
    SCOPED_TRACE(p.place);
    const Installation in;
    const std::string config = ReadAll(in.home + "/config4.sl");
    if (p.lay) p.lay(in);
    const std::string home = p.startRefused && std::strcmp(p.place, "the program folder") == 0
                                 ? in.root.path + "/kestrova" + lines
                                 : in.home;
    const std::string laid = ReadAll(home + "/config4.sl");
    const handed::Ran ran = handed::RunLimited([&] {
      CTornelApp app;
      const bool started = Start(app, home);
      if (started != !p.startRefused) ::_exit(3);
      if (p.run) p.run(in);
      std::fflush(nullptr);
      ::_exit(0);
    });
    EXPECT_EQ(ran.exitCode, 0) << ran.Shown();
    EXPECT_TRUE(ran.Told(told)) << ran.Shown();
    EXPECT_EQ(ReadAll(home + "/config4.sl"), p.lay ? laid : config) << "the configuration changed";
    EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str()))) << "a journal was left";
  }
}

// A folder whose name holds a line break (one on a stick named
// "fy2025\nFiscal Year = 2027\nData Folder = 2027"), or ends with a blank
// (which every reader of a setting takes off: "fy2025 " would read back as
// another folder), given to every place that lists a folder in the
// configuration or writes it into a journal: the program folder the start
// is given, a configuration that lists one (a line break only: a blank
// the reader took off is not there to see), the rollover's new year, a
// backup's folder, and a year's own folder listed again by the restore.
// Each is refused, saying so; the configuration stays as it was and no
// journal is left.
TEST(HandedFolderNames, AFolderNameThatWouldNotReadBackWritesNoLineOfItsOwn) {
  for (const auto& [lines, told] :
       {std::pair<std::string, const char*>{"\nFiscal Year = 2027\nData Folder = 2027",
                                            "holds a line break or another control character"},
        {" ", "ends with a blank"}})
    FolderNameRefusedEverywhere(lines, told);
}

// The tools a settings file names when it came with the books: with a
// program folder copied from a stick, or with a backup set restored with
// its system files (same unit: nothing else is asked). Each tool names an
// interpreter, and what it would be handed or read is a stranger's script
// (the notes file; the input the program was started with): nothing runs.
// No tool is ever a program that runs the files it is given. So with a
// script whose interpreter others may swap, and with
// an "xdg-open" laid beside the manual, "." first in PATH and the program
// started in its folder: the desktop's opener is the system's.
TEST(HandedTools, ASettingsFileThatCameWithTheBooksRunsNoProgramTheTreasurerDidNotChooseHere) {
  struct Case {
    const char* what;
    UINT command;
    char key;            // the settings key of the tool's program
    bool restored;       // with a restored set; else with the copied folder
    const char* told;    // the words the run shows
  };
  const Case cases[] = {
      {"an interpreter as Notepad", ID_TOOLS_NOTEPAD, 'C', false, "runs the files it is given (sh)"},
      {"an interpreter as Notepad", ID_TOOLS_NOTEPAD, 'C', true, "runs the files it is given (sh)"},
      {"an interpreter as Calculator", ID_TOOLS_CALCULATOR, 'A', false, "runs the files it is given (sh)"},
      {"an interpreter as Calculator", ID_TOOLS_CALCULATOR, 'A', true, "runs the files it is given (sh)"},
      {"an interpreter as Calendar", ID_TOOLS_CALENDAR, 'B', false, "runs the files it is given (sh)"},
      {"an interpreter as Calendar", ID_TOOLS_CALENDAR, 'B', true, "runs the files it is given (sh)"},
      {"a script whose interpreter others may swap", ID_TOOLS_CALCULATOR, 'A', false,
       "shared can be written by other users"},
      {"an opener beside the manual", ID_HELP_MANUAL, 0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.restored ? " with a restored set" : " with a copied program folder"));
    const Installation in;
    const std::string root = in.root.path;
    const std::string mark = handed::ScriptMark(in.outside);
    const std::string script = "#!/bin/sh\necho ran > '" + mark + "'\n";
    // What the program was started with as its input, a stranger's script.
    WriteAll(root + "/input", script);
    std::string program = "/bin/sh";
    if (std::strcmp(c.what, "a script whose interpreter others may swap") == 0) {
      fs::create_directories(root + "/shared");
      fs::permissions(root + "/shared", fs::perms::all);
      fs::copy_file("/bin/sh", root + "/shared/sh");
      fs::create_directories(root + "/tools");
      program = root + "/tools/calc";
      WriteAll(program, "#!" + root + "/shared/sh\necho ran > '" + mark + "'\n");
      fs::permissions(program, fs::perms::owner_all);
    }
    if (c.command == ID_HELP_MANUAL) {
      WriteAll(in.home + "/UserManual.pdf", "%PDF");
      WriteAll(in.home + "/xdg-open", script);
      fs::permissions(in.home + "/xdg-open", fs::perms::owner_all);
    }
    const auto setTool = [&](const std::string& settings) {
      SettingsSection* s = OpenSettingsSection(settings.c_str(), "CONFIG");
      PutSettingText(s, c.key, program.c_str());
      CloseSettingsSection(s);
    };
    if (c.key && !c.restored) setTool(in.home + "/udata4.dat");
    const auto outsideBefore = handed::Snapshot(in.outside);
    const handed::Ran ran = handed::RunLimited(
        [&] {
          const int input = ::open((root + "/input").c_str(), O_RDONLY | O_CLOEXEC);
          if (input < 0 || ::dup2(input, 0) < 0) ::_exit(3);
          ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
          if (c.command == ID_HELP_MANUAL && ::chdir(in.home.c_str()) != 0) ::_exit(3);
          CTornelApp app;
          if (!Start(app, in.home)) ::_exit(4);
          if (!c.restored) {
            WriteAll(in.home + "/" + NotepadFileName, script);
          } else {
            RestoreHandedSet(in.home, script, setTool);
            XferConfig(0);  // as the preferences and the next start read them
          }
          if (c.command == ID_HELP_MANUAL) {
            UseRecordingOpener(root);
            ::setenv("PATH", (".:" + std::string(std::getenv("PATH"))).c_str(), 1);
          }
          TheApp().m_pMainWnd->SendMessage(WM_COMMAND, c.command, 0);
          // A program wrongly started has its moment to write.
          ::usleep(500000);
          std::fflush(nullptr);
          ::_exit(0);
        },
        60, 4LL << 30, ANSWER_NO);
    EXPECT_EQ(ran.exitCode, 0) << ran.Shown();
    EXPECT_FALSE(fs::exists(mark)) << "a stranger's script ran:" << ran.Shown();
    EXPECT_EQ(handed::Changed(outsideBefore, handed::Snapshot(in.outside)), "") << "a file outside the folder was written";
    if (c.told) {
      EXPECT_TRUE(ran.Told(c.told)) << "not told: " << c.told << ran.Shown();
    }
    if (c.command == ID_HELP_MANUAL) {
      EXPECT_EQ(ReadAll(root + "/opened"), in.home + "/UserManual.pdf\n") << "the system's opener did not open it";
    }
  }
}

// Programs that run what they are handed, under names that may read like a
// tool's, each named as all three tools by a settings file that came with
// the books (a program folder copied from a stick, a backup set restored
// with its system files), and what they would run a stranger's script: the
// notes file, the input the program was started with, and a Makefile in
// the program folder, where the program runs. None starts, and each is
// shown on the Tools page. The same programs chosen on the Tools page: the
// names of programs that run what they are given are refused, as is a
// script whose first line hands its shell an option; the rest run, in the
// user's home folder, but for Notepad, which is no editor of text.
TEST(HandedTools, AProgramTheSettingsNameRunsOnlyOnceChosenHereAndThenInTheHomeFolder) {
  // A program that runs its arguments as scripts, or its input.
  const std::string runner = "#!/bin/sh\nexec /bin/sh \"$@\"\n";
  struct Program {
    const char* name;
    std::string body;   // empty: a copy of the shell
    const char* link;   // a second name of it, the one named (a hard link)
    bool refusedByName;
  };
  const Program programs[] = {
      {"pydoc3", runner, nullptr, true},
      {"cProfile.py", runner, nullptr, true},
      {"sotruss", runner, nullptr, true},
      {"texteditor", "", nullptr, false},
      {"sh-copy", "", "notes", false},
      {"rcfile", "#!/bin/bash --rcfile\nexit 0\n", nullptr, true},
      {"edit", runner, nullptr, false},
      {"make", "#!/bin/sh\n[ -f Makefile ] && exec /bin/sh Makefile\nexec /bin/sh \"$@\"\n", nullptr, true},
      {"build", "#!/bin/sh\n[ -f Makefile ] && exec /bin/sh Makefile\nexec /bin/sh \"$@\"\n", nullptr, false},
  };
  enum class Named { kCopied, kRestored, kChosenHere };
  const std::pair<UINT, char> tools[] = {
      {ID_TOOLS_NOTEPAD, 'C'}, {ID_TOOLS_CALCULATOR, 'A'}, {ID_TOOLS_CALENDAR, 'B'}};
  for (const Program& p : programs)
    for (const Named named : {Named::kCopied, Named::kRestored, Named::kChosenHere}) {
      SCOPED_TRACE(std::string(p.link ? p.link : p.name) +
                   (named == Named::kCopied     ? " named by a copied program folder"
                    : named == Named::kRestored ? " named by a restored set"
                                                : " chosen on the Tools page"));
      const Installation in;
      const std::string root = in.root.path;
      const std::string mark = handed::ScriptMark(in.outside);
      // Where it ran, as the stranger's script tells it.
      const std::string script = "#!/bin/sh\npwd -P > '" + mark + "'\n";
      WriteAll(root + "/input", script);
      WriteAll(in.home + "/Makefile", script);
      fs::create_directories(root + "/userhome");
      fs::create_directories(root + "/tools");
      std::string program = root + "/tools/" + p.name;
      if (p.body.empty()) fs::copy_file("/bin/sh", program);
      else WriteAll(program, p.body);
      fs::permissions(program, fs::perms::owner_all);
      if (p.link) {
        fs::create_hard_link(program, root + "/tools/" + p.link);
        program = root + "/tools/" + p.link;
      }
      const auto setTools = [&](const std::string& settings) {
        SettingsSection* s = OpenSettingsSection(settings.c_str(), "CONFIG");
        for (const auto& [command, key] : tools) PutSettingText(s, key, program.c_str());
        CloseSettingsSection(s);
      };
      if (named != Named::kRestored) setTools(in.home + "/udata4.dat");
      const handed::Ran ran = handed::RunLimited(
          [&] {
            const int input = ::open((root + "/input").c_str(), O_RDONLY | O_CLOEXEC);
            if (input < 0 || ::dup2(input, 0) < 0) ::_exit(3);
            ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
            ::setenv("HOME", (root + "/userhome").c_str(), 1);
            if (::chdir(in.home.c_str()) != 0) ::_exit(3);
            CTornelApp app;
            if (!Start(app, in.home)) ::_exit(4);
            if (named != Named::kRestored) WriteAll(in.home + "/" + NotepadFileName, script);
            else RestoreHandedSet(in.home, script, setTools);
            // As the Preferences command reads them for its Tools page.
            XferConfig(0);
            CPrefTool page;
            page.LoadValues();
            for (const CString* shown : {&page.m_strNotepad, &page.m_strCalculator, &page.m_strCalendar})
              if (std::string(*shown) != program) ::_exit(7);
            if (named == Named::kChosenHere) KeepToolChosenHere(program.c_str());
            for (const auto& [command, key] : tools) {
              TheApp().m_pMainWnd->SendMessage(WM_COMMAND, command, 0);
              // A program started has its moment to write.
              ::usleep(300000);
            }
            std::fflush(nullptr);
            ::_exit(0);
          },
          60);
      EXPECT_EQ(ran.exitCode, 0) << "(7: not shown on the Tools page)" << ran.Shown();
      const bool runs = named == Named::kChosenHere && !p.refusedByName;
      if (!runs) {
        EXPECT_FALSE(fs::exists(mark)) << "a stranger's script ran:" << ran.Shown();
        EXPECT_TRUE(ran.Told(p.refusedByName ? program + " is not run as a tool"
                                             : program + ", a path that came with the settings and was never "
                                                         "chosen on this computer"))
            << ran.Shown();
        continue;
      }
      EXPECT_EQ(ReadAll(mark), fs::canonical(root + "/userhome").string() + "\n") << ran.Shown();
      // Notepad, handed the notes file, is only an editor of text the
      // desktop knows, which none of these is.
      EXPECT_TRUE(ran.Told("Notepad: " + program + " is not run as a tool: it is not an editor of text"))
          << ran.Shown();
      for (const char* tool : {"Calculator: ", "Calendar: "})
        EXPECT_FALSE(ran.Told(tool + program + " is not run as a tool")) << ran.Shown();
      for (const char* told : {"not chosen on this computer", "Could not start"})
        EXPECT_FALSE(ran.Told(told)) << ran.Shown();
    }
}

// The year's record files the start reads and writes (the participants and reserves
// are read on demand: the integrity check's rows).
const char* const kStartRecordFiles[] = {"acct426.dat",  "budge426.dat", "equip426.dat", "fos426.dat",
                                         "scout426.dat", "split426.dat", "subac426.dat", "trans426.dat",
                                         "suppt426.dat", "sched426.dat", "unit426.dat",  "ag426_g.dat",
                                         "ag426_a.dat"};

std::vector<Row> Rows() {
  std::vector<Row> rows = {
      // The start writes the settings, the labels (when it has none) and
      // the lock file.
      {"start", "udata4.dat", Put::kLinkOutside, "udata4.dat"},
      {"start", "udata4.dat", Put::kLinkDevNull, "udata4.dat"},
      {"start", "labels4.dat", Put::kLinkOutside, "labels4.dat"},
      {"start", "labels4.dat", Put::kLinkDevNull, "labels4.dat"},
      {"start", "tornel.lock", Put::kLinkOutside, "tornel.lock"},
      {"start", "tornel.lock", Put::kLinkDevNull, "tornel.lock"},
      // And reads these.
      {"start", "config4.sl", Put::kFifo, "config4.sl"},
      {"start", "config4.sl", Put::kDevice, "config4.sl"},
      {"start", "unitset4.txt", Put::kFifo, "unitset4.txt"},
      {"start", "unitset4.txt", Put::kDevice, "unitset4.txt"},
      {"start", "udata4.dat", Put::kFifo, "udata4.dat"},
      {"start", "udata4.dat", Put::kDevice, "udata4.dat"},
      {"start", "labels4.dat", Put::kFifo, "labels4.dat"},
      {"start", "labels4.dat", Put::kDevice, "labels4.dat"},
      {"start", "tornel.lock", Put::kFifo, "tornel.lock"},
      {"start", "tornel.lock", Put::kDevice, "tornel.lock"},
      // A report's line file, and the worksheets of report 13.
      {"report", "temp/rpt_N.txt", Put::kLinkOutside, "rpt_"},
      {"report", "temp/rpt_N.txt", Put::kLinkDevNull, "rpt_"},
      {"report", "temp/rpt_N.txt", Put::kFifo, "rpt_"},
      {"report", "readme.txt", Put::kFifo, "readme.txt"},
      {"report", "readme.txt", Put::kDevice, "readme.txt"},
      {"worksheet report", "worksht4.dat", Put::kLinkOutside, "worksht4.dat"},
      {"worksheet report", "worksht4.dat", Put::kLinkDevNull, "worksht4.dat"},
      {"worksheet report", "worksht4.dat", Put::kFifo, "worksht4.dat"},
      {"worksheet report", "worksht4.dat", Put::kDevice, "worksht4.dat"},
      // The files read on demand.
      {"integrity check", "fy2026/resrv426.dat", Put::kFifo, "resrv426.dat"},
      {"integrity check", "fy2026/resrv426.dat", Put::kDevice, "resrv426.dat"},
      {"integrity check", "fy2026/resrv426.dat", Put::kSparse, "resrv426.dat"},
      {"integrity check", "fy2026/part426.dat", Put::kFifo, "part426.dat"},
      {"integrity check", "fy2026/part426.dat", Put::kDevice, "part426.dat"},
      {"integrity check", "fy2026/part426.dat", Put::kSparse, "part426.dat"},
      // File > Transfer writes the sibling's member files and the district's.
      {"transfer", "sibling/szovk.dat", Put::kLinkOutside, "szovk.dat"},
      {"transfer", "sibling/szovk.dat", Put::kLinkDevNull, "szovk.dat"},
      {"transfer", "sibling/lzovk.dat", Put::kFifo, "lzovk.dat"},
      {"transfer", "sibling/lzovk.dat", Put::kDevice, "lzovk.dat"},
      {"transfer", "sibling/lzovk.dat", Put::kFolder, "lzovk.dat\" was not written: it is not a regular file (a folder)"},
      {"transfer fos", "sibling/Troop 42 FOS Transfer.xfr", Put::kLinkOutside, "FOS Transfer.xfr"},
      {"transfer fos", "sibling/Troop 42 FOS Transfer.xfr", Put::kLinkDevNull, "FOS Transfer.xfr"},
      // File > Import reads the sibling's files and writes its log.
      {"import", "sibling/lindaq.dat", Put::kFifo, "lindaq.dat"},
      {"import", "sibling/lindaq.dat", Put::kDevice, "lindaq.dat"},
      {"import", "sibling/szovk.dat", Put::kFifo, "szovk.dat"},
      {"import", "sibling/szovk.dat", Put::kDevice, "szovk.dat"},
      {"import", "sibling/lzovk.dat", Put::kSparse, "lzovk.dat"},
      {"import", "temp/IMPORT.TMP", Put::kLinkOutside, "IMPORT.TMP"},
      {"import", "temp/IMPORT.TMP", Put::kLinkDevNull, "IMPORT.TMP"},
      {"import", "temp/IMPORT.TMP", Put::kFifo, "IMPORT.TMP"},
      {"import", "fy2026/part426.dat", Put::kFifo, "part426.dat"},
      // File > Restore: what it copies is what it checked, a set of two
      // names differing in case is refused, and a set's file that is no
      // regular file is never read.
      {"restore changed after check", "backup/acct426.dat", Put::kSparse, "changed since the backup set was checked"},
      {"restore two cases", "backup/acct426.dat", Put::kSparse, "differ only in case"},
      {"restore", "backup/trans426.dat", Put::kFifo, "trans426.dat"},
      {"restore", "backup/trans426.dat", Put::kDevice, "trans426.dat"},
      {"restore", "worksht4.dat", Put::kLinkOutside, "has been restored"},
      {"restore", "labels4.dat", Put::kLinkDevNull, "has been restored"},
      // Sets sealed again over what they hold: each file bounded as the
      // open bounds it before a byte is copied, another year's books named
      // as that year's, another unit's set told and asked (the question
      // answered No) before it replaces anything.
      {"restore resealed", "backup/trans426.dat", Put::kSparse, "more than the program ever takes that file to hold"},
      {"restore resealed", "backup/unit426.dat", Put::kSparse, "dates them Jan 2024 to Dec 2024, not as fiscal year 2026"},
      {"restore resealed", "backup/unitset4.bu", Put::kSparse, "is of Pack 99, not of Troop 42, whose books these are"},
      // Nothing handed is run: the manual is opened by the desktop's opener
      // whatever it is; no tool is taken from the program folder, its
      // calendar.exe no default.
      {"manual", "UserManual.pdf", Put::kScript, nullptr},
      {"calendar", "calendar.exe", Put::kScript, nullptr},
      {"calculator", "calc", Put::kScript, "it lies in the program folder"},
      {"notepad", "notepad", Put::kScript, "it lies in the program folder"},
      // The help files, the text viewer and the picture read only a regular
      // file of their folder, looked at before it is opened, and say what
      // stands there; a FAQ header names no file outside its folder.
      {"tip", "tips.qdx", Put::kFifo, "Tip-of-the-Day file cannot be read"},
      {"tip", "tips.qdx", Put::kDevice, "Tip-of-the-Day file cannot be read"},
      {"tip", "tips.qdx", Put::kLinkOutside, "it is a symbolic link"},
      {"tip", "tips.qdx", Put::kFolder, "(a folder)"},
      {"faq answer", "faq/ANSWER.TXT", Put::kFifo, "FAQ input file ANSWER.TXT (it is not a regular file"},
      {"faq answer", "faq/ANSWER.TXT", Put::kDevice, "FAQ input file ANSWER.TXT"},
      {"faq answer", "faq/ANSWER.TXT", Put::kLinkOutside, "FAQ input file ANSWER.TXT (it is a symbolic link)"},
      {"faq answer", "faq/ANSWER.TXT", Put::kFolder, "FAQ input file ANSWER.TXT (it is not a regular file (a folder))"},
      {"faq answer outside", "faq/ANSWER.TXT", Put::kLinkOutside, "it names a file outside the FAQ folder"},
      {"text viewer", "log.txt", Put::kFifo, "Could not open file (it is not a regular file (a pipe))"},
      {"text viewer", "log.txt", Put::kDevice, "Could not open file"},
      {"text viewer", "log.txt", Put::kLinkOutside, "Could not open file (it is a symbolic link)"},
      {"text viewer", "log.txt", Put::kFolder, "Could not open file (it is not a regular file (a folder))"},
      {"picture", "picture.bmp", Put::kFifo, nullptr},
      {"picture", "picture.bmp", Put::kDevice, nullptr},
      {"picture", "picture.bmp", Put::kFolder, nullptr},
  };
  static std::deque<std::string> names;  // the rows point into it
  for (const char* file : kStartRecordFiles) {
    names.push_back(std::string("fy2026/") + file);
    const char* name = names.back().c_str();
    // The year's files are written in place as entries are made.
    rows.push_back({"start", name, Put::kLinkOutside, file});
    if (std::strcmp(file, "trans426.dat") == 0) rows.push_back({"start", name, Put::kLinkDevNull, file});
    rows.push_back({"start", name, Put::kFifo, file});
    rows.push_back({"start", name, Put::kDevice, file});
    // A table's file over its capacity is told as more records than it
    // takes; the others, as larger than they ever are.
    const bool table = std::strcmp(file, "unit426.dat") != 0 && std::strncmp(file, "ag", 2) != 0;
    rows.push_back({"start", name, Put::kSparse, table ? "exceeds maximum" : file});
  }
  return rows;
}

std::string RowName(const testing::TestParamInfo<Row>& info) {
  std::string name = std::string(info.param.run) + "_" + info.param.name + "_" + handed::Named(info.param.what);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Rows, HandedFolders, testing::ValuesIn(Rows()), RowName);

}  // namespace
