// Folders someone else hands the program (an archive unpacked, a copy, a
// stick, a shared folder), each run through what reads or writes them:
// the start, a report, the integrity check, File > Transfer, File > Import
// and File > Restore. Under every name the run writes, a link to a file
// outside and to /dev/null; under every name it reads, a FIFO and a
// device; under every record file's name, a 30 GB sparse file; a file of
// a backup set changed between the restore's check and its copy. Each run
// in a child under a time limit and with 4 GB of address space: it never
// hangs, never aborts, writes nothing outside the folder (compared byte
// for byte), and tells what it refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/MainFrame.h"
#include "app/ReportCommands.h"
#include "app/ShellDialogs.h"
#include "app/Startup.h"
#include "app/TornelApp.h"
#include "common/ConfigFile.h"
#include "common/Settings.h"
#include "common/Version.h"
#include "exchange/ImportMembers.h"
#include "exchange/Transfer.h"
#include "common/UnitSettings.h"
#include "reports/RptContext.h"
#include "reports/RptDriver.h"
#include "store/Integrity.h"
#include "support/HandedFolder.h"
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
bool Start(CTornelApp& app, const std::string& home) {
  ::setenv("KESTROVA_HOME", home.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (home + "/..").c_str(), 1);
  InstallCommandStrings();
  WireProgram();
  TheShellDialogs() = ShellDialogs{};
  SetReminderClockForTest(0);
  return app.InitInstance();
}

// What each run does once the program started (the start alone does
// nothing more).
void RunAfterStart(const std::string& run, const std::string& home) {
  if (run == "report") {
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
  const auto outsideBefore = handed::Snapshot(in.outside);
  // Another unit's set is asked about: the answer No keeps the unit's own.
  const bool anotherUnit = run == "restore resealed" && name == "backup/unitset4.bu";
  // (Read only where the row leaves it a file: a row may lay a FIFO there.)
  const std::string unitBefore = run == "restore resealed" ? ReadAll(in.home + "/unitset4.txt") : std::string();
  const handed::Ran ran = handed::RunLimited(
      [&] {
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
        RunAfterStart(run, in.home);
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
      {"restore resealed", "backup/unit426.dat", Put::kSparse, "holds the books of fiscal year 2024, not of fiscal year 2026"},
      {"restore resealed", "backup/unitset4.bu", Put::kSparse, "is of Pack 99, not of Troop 42, whose books these are"},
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
