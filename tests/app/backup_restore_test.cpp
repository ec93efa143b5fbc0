#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppTestUtil.h"
#include "app/Backup.h"
#include "app/BackupDlg.h"
#include "app/BackupManifest.h"
#include "app/YearJournal.h"
#include "app/TornelApp.h"
#include "app/YearLoad.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/Money.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"
#include "common/StopPoint.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/testing/Automation.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "platform/base/DiskName.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/TransStore.h"
#include "store/RecIO.h"
#include "store/FailingCalls.h"
#include "store/StoreUndo.h"
#include "support/FailingCalls.h"
#include "Purchase.h"
#include "support/WrittenApart.h"

namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, std::string>;

// Every file of a folder with its bytes.
Snapshot Take(const std::string& folder) {
  Snapshot s;
  if (!fs::exists(folder)) return s;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) s[e.path().filename().string()] = ReadBytes(e.path().string());
  return s;
}

class BackupRestoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // No window, nor a quit another test posted, left to the dialogs.
    automation::ResetWindows();
    home = year.home();
    backup = home + "/backup";
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", home.c_str());
    std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", home.c_str());
    std::snprintf(WorksheetFileName, sizeof WorksheetFileName, "%s/worksht4.dat", home.c_str());
    std::snprintf(MailLabelFileName, sizeof MailLabelFileName, "%s/labels4.dat", home.c_str());
    FreeYearList();
    FiscalYearNode* node = FindYearNode("2008", 1, &YearList);
    std::snprintf(node->folder, sizeof node->folder, "%s", year.folder().c_str());
    SortYearList();
    ASSERT_EQ(ReadWriteConfig(1), 1);
    UnitSettings unit;
    unit.unitNumber = "123";
    ASSERT_EQ(WriteUnitSettings(UnitSettingsPath(home), unit), 1);
    WriteBytes(WorksheetFileName, "worksheets");
    WriteBytes(MailLabelFileName, "labels");
    WriteBytes(home + "/" + NotepadFileName, "notes");
    SettingsSection* s = OpenSettingsSection(SettingsFileName, "CONFIG");
    PutSettingText(s, 'G', "picture.bmp");
    CloseSettingsSection(s);
    automation::AlwaysAnswer("Progress", "", IDOK);
    automation::SetResponder([this](const automation::ModalInfo& info) {
      if (info.kind != "messagebox") return 0;
      messages.push_back(info.text);
      return IDOK;
    });
  }
  void TearDown() override {
    SetCopyStepGate(nullptr);
    FreeYearList();
  }

  // Every step the copy asks the gate about, in a run that succeeds.
  std::vector<std::string> Steps(const std::function<void()>& run) {
    std::vector<std::string> steps;
    SetCopyStepGate([&](const char* path) {
      steps.push_back(path);
      return true;
    });
    run();
    SetCopyStepGate(nullptr);
    return steps;
  }

  // The loaded year's folder as the list names it now (a restore moves the
  // year into a fresh folder).
  static std::string YearFolder() {
    const FiscalYearNode* node = FindYearNode("2008", 0, &YearList);
    return node ? node->folder : "";
  }
  // The messages but the closing word of a restore that went through.
  std::vector<std::string> Problems() const {
    std::vector<std::string> out;
    for (const std::string& m : messages)
      if (m.find("has been restored") == std::string::npos) out.push_back(m);
    return out;
  }
  // After the backup's files were changed on purpose, a manifest that
  // vouches for them again.
  void ResealBackup(const char* yearText = "2008") {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : Take(backup))
      if (name != "manifest4.bu") names.push_back(name);
    ASSERT_TRUE(WriteBackupManifest(backup, yearText, names));
  }
  // The backup's set made one of 2007: its files under 2007's names, its
  // unit file dating the books in 2007 and its records dated in 2007,
  // resealed.
  void MakeSetOf2007() {
    for (const auto& [name, bytes] : Take(backup)) {
      std::string other = name;
      const std::size_t at = other.find("408");
      if (at == std::string::npos) continue;
      other.replace(at, 3, "407");
      fs::rename(backup + "/" + name, backup + "/" + other);
    }
    for (const char* file : {"/trans407.dat", "/sched407.dat"}) {
      std::string records = ReadBytes(backup + file);
      for (std::size_t at = 0; (at = records.find("2008", at)) != std::string::npos; at += 4) records.replace(at, 4, "2007");
      WriteBytes(backup + file, records);
    }
    std::string unit = ReadBytes(backup + "/unit407.dat");
    const std::size_t date = unit.find("Fiscal Date = 002008");
    ASSERT_NE(date, std::string::npos) << unit;
    unit.replace(date, 20, "Fiscal Date = 002007");
    WriteBytes(backup + "/unit407.dat", unit);
    ResealBackup("2007");
  }
  // The folders of the program folder (a restore leaves exactly the year's).
  std::vector<std::string> Folders() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(home))
      if (e.is_directory()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fixture::FiscalYear year;
  std::string home, backup;
  std::vector<std::string> messages;
};

TEST_F(BackupRestoreTest, BackupCopiesTheYearAndTheProgramFilesAndRestoreBringsThemBack) {
  const Snapshot yearBefore = Take(year.folder());
  BackupData(backup.c_str());
  EXPECT_TRUE(messages.empty()) << messages.front();
  Snapshot copy = Take(backup);
  for (const auto& [name, bytes] : yearBefore) EXPECT_EQ(copy[name], bytes) << name;
  EXPECT_EQ(copy["cnfg4.bu"], ReadBytes(ConfigFileName));
  EXPECT_EQ(copy["unitset4.bu"], ReadBytes(UnitSettingsPath(home)));
  EXPECT_EQ(copy["udata4.bu"], ReadBytes(SettingsFileName));
  EXPECT_EQ(copy["worksht4.bu"], "worksheets");
  EXPECT_EQ(copy["labels4.bu"], "labels");
  EXPECT_EQ(copy["notes4.bu"], "notes");
  // The manifest, written last, lists every other file of the set.
  EXPECT_EQ(copy.size(), yearBefore.size() + 7);
  BackupManifest manifest;
  const Outcome parsed = ParseBackupManifest(copy["manifest4.bu"], &manifest);
  ASSERT_TRUE(parsed) << parsed.Text();
  EXPECT_EQ(manifest.year, "2008");
  EXPECT_EQ(manifest.files.size(), copy.size() - 1);
  EXPECT_NE(AcctFile, nullptr);  // the year is open again
  const int balance = fixture::FiscalYear::Balance(101);

  // Damage the year and the program files, then restore everything.
  CloseDataFiles();
  WriteBytes(fixture::FilePath(year, "acct"), "scribbled");
  fs::remove(fixture::FilePath(year, "trans"));
  WriteBytes(WorksheetFileName, "changed");
  const std::string config = ReadBytes(ConfigFileName);
  RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  // The restore names the folder it restored into.
  ASSERT_EQ(messages, std::vector<std::string>{"Fiscal year 2008 has been restored into " + year.folder() + "."});
  // The year lives on in its own folder, and no other folder is left.
  EXPECT_EQ(YearFolder(), year.folder());
  EXPECT_EQ(Take(YearFolder()), yearBefore);
  EXPECT_EQ(ReadBytes(WorksheetFileName), "worksheets");
  EXPECT_EQ(ReadBytes(ConfigFileName), config);
  EXPECT_FALSE(fs::exists(YearJournalPath(ProgramFolder)));
  EXPECT_EQ(fixture::FiscalYear::Balance(101), balance);
  EXPECT_EQ(Folders(), std::vector<std::string>({"backup", "fy2008"}));

  // So after a second restore: no name grows a suffix, and a sub-folder of
  // the year's folder (its account groups' "temp") stays where it was.
  fs::create_directories(year.folder() + "/temp");
  messages.clear();
  RestoreData(YearFolder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES);
  EXPECT_EQ(YearFolder(), year.folder());
  EXPECT_EQ(Take(YearFolder()), yearBefore);
  EXPECT_EQ(Folders(), std::vector<std::string>({"backup", "fy2008"}));
  std::vector<std::string> inYear;
  for (const auto& e : fs::directory_iterator(year.folder()))
    if (e.is_directory()) inYear.push_back(e.path().filename().string());
  EXPECT_EQ(inYear, std::vector<std::string>{"temp"});
}

// A restore of a year a later one was made from: what the restored books
// close with is compared with what the later year opened with, and the
// closing words name what differs, or say nothing when nothing does. FY09
// made from the very books the backup holds: nothing to tell. Made after a
// deposit the backup lacks: the checking account named with both figures.
// A later year whose books do not read: told that they were not compared,
// and why.
TEST_F(BackupRestoreTest, ARestoreOfAYearALaterOneWasMadeFromNamesWhatDiffers) {
  const std::string later = home + "/fy2009";
  const auto listLater = [&] {
    FiscalYearNode* node = FindYearNode("2009", 1, &YearList);
    std::snprintf(node->folder, sizeof node->folder, "%s", later.c_str());
    ASSERT_EQ(SortYearList(), 1);
  };
  const auto restore = [&] {
    messages.clear();
    RestoreData(YearFolder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "Fiscal year 2008 has been restored into " + YearFolder() + ".");
  };
  BackupData(backup.c_str());
  ASSERT_TRUE(messages.empty()) << messages.front();
  fixture::MakeYearRolledFrom(YearFolder(), later);
  listLater();
  restore();
  EXPECT_EQ(messages.size(), 1u) << testing::PrintToString(messages);

  const int balance = fixture::FiscalYear::Balance(101);
  fixture::DepositCarWash(1000);
  fs::remove_all(later);
  fixture::MakeYearRolledFrom(YearFolder(), later);
  restore();
  ASSERT_EQ(messages.size(), 2u) << testing::PrintToString(messages);
  EXPECT_EQ(messages[1].rfind("FY09 opens with FY08's closing figures as they stood when FY09 was made from them", 0),
            0u)
      << messages[1];
  EXPECT_NE(messages[1].find("The restore put back FY08's books as the backup holds them. These of FY09's figures "
                             "differ from what FY08 now closes with:\n- account 101 Checking: FY09 opens it at " +
                             std::string(FormatCents(balance + 1000)) + ", FY08 now closes it at " +
                             FormatCents(balance) + "\n\n"),
            std::string::npos)
      << messages[1];
  EXPECT_EQ(fixture::FiscalYear::Balance(101), balance);

  WriteBytes(later + "/unit409.dat", "Address     = 12 Oak Lane\r\n");
  restore();
  ASSERT_EQ(messages.size(), 2u) << testing::PrintToString(messages);
  EXPECT_NE(messages[1].find("What FY09 opened with could not be compared with what they close with (Its unit file "
                             "dates no fiscal year): compare FY09's openings with FY08's closing figures by hand."),
            std::string::npos)
      << messages[1];
}

// File > Backup ends saying that the set was made and where, once it is
// in place there; a backup not made (refused, or failed part-way) says
// what kept it from being made and never that it was.
TEST_F(BackupRestoreTest, FileBackupSaysTheSetWasMadeAndWhereOnceItIs) {
  std::unique_ptr<FailingCalls> failing;
  // Typed as the treasurer reads it: the folder the disk names so.
  const std::string stick = home + "/Stick \xDCmlaut/backup26";
  const struct {
    const char* what;
    std::string folder;
    std::function<void()> lay;
    bool made;
  } cases[] = {
      {"a new set", backup, [] {}, true},
      {"a set over the one there", backup, [] {}, true},
      {"a new folder named with an accented capital and a blank", stick, [] {}, true},
      {"a folder that is a file", backup, [&] {
         fs::remove_all(backup);
         WriteBytes(backup, "a file");
       }, false},
      {"a manifest that cannot be put in place", backup, [&] {
         fs::remove_all(backup);
         failing->FailOn(filecalls::Call::Rename, "manifest4.bu");
       }, false},
      // The set goes into the folder held; the name then names another.
      {"a folder moved away as the set went in", backup, [&] {
         SetStopPointHook([&](const char* what) {
           if (std::string(what) != backup + "/manifest4.bu" || fs::exists(backup + ".away")) return;
           fs::rename(backup, backup + ".away");
           fs::create_directory(backup);
         });
       }, false},
  };
  // A folder not there is made, as the treasurer answers.
  automation::AlwaysAnswer("Question", "Folder does not exist", ANSWER_YES);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    failing = std::make_unique<FailingCalls>();
    c.lay();
    messages.clear();
    automation::OnDialog("Backup", [&](HWND d) {
      SetField(d, IDC_BACKUP_FOLDER, c.folder);
      Press(d, IDOK);
    }, IDCANCEL);
    RunBackupDialog();
    SetStopPointHook(nullptr);
    failing.reset();
    const bool said = std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
      return m.find("was backed up in") != std::string::npos;
    });
    EXPECT_EQ(said, c.made) << testing::PrintToString(messages);
    if (c.made) {
      EXPECT_EQ(messages, std::vector<std::string>{BackedUpText("2008", c.folder) + "."});
      BackupManifest manifest;
      EXPECT_TRUE(CheckBackupSet(c.folder, "2008", "408", &manifest)) << "the set said made is not whole";
      EXPECT_EQ(fs::exists(DiskBytesOf(c.folder) + "/manifest4.bu"), true) << "the set is not where the words say";
    } else {
      EXPECT_FALSE(messages.empty());
    }
    if (std::string(c.what) == "a folder that is a file") fs::remove(backup);
  }
  // Nothing went into a folder of the Windows-1252 bytes typed.
  EXPECT_FALSE(fs::exists(home + "/Stick \xDCmlaut"));
  EXPECT_EQ(messages.back(),
            BackupNotUnderItsNameText("2008", backup, FolderLead{LeadAnswer::kMoved, Look{}}) + ".");
  EXPECT_TRUE(fs::exists(backup + ".away/manifest4.bu"));
}

// File > Backup and File > Restore, their field filled with the folder
// remembered on a stick whose name the disk holds in bytes that are no
// UTF-8: shown with "?", edited beside it, the set goes into that very
// folder and comes back from it; the question names the folder as shown,
// and nothing named with a literal "?" is made.
TEST_F(BackupRestoreTest, AnEditedFieldReachesTheFolderItShowedWithAQuestionMark) {
  const std::string stick = home + "/Stick \xDC";           // the disk's bytes
  const std::string carried = home + "/Stick \x81" "DC";  // as the program holds it
  fs::create_directory(stick);
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "BACKUP");
  PutSettingPathChosenHere(s, 'A', nullptr, (carried + "/backup").c_str());
  CloseSettingsSection(s);
  const struct {
    const char* caption;
    int field;
    std::string shown;      // the field as filled
    const char* added;      // typed at the end of the field
    std::string question;   // asked first, as shown ("": none)
    void (*run)();
    std::string said;       // the word at the end
  } rows[] = {
      {"Backup", IDC_BACKUP_FOLDER, home + "/Stick ?/backup", "2",
       "Folder does not exist:  \"" + home + "/Stick ?/backup2\".\n\nDo you wish to create it?", RunBackupDialog,
       BackedUpText("2008", carried + "/backup2") + "."},
      {"Restore", IDC_RESTORE_FOLDER, home + "/Stick ?/backup2", "/", "", RunRestoreDialog,
       "Fiscal year 2008 has been restored into " + year.folder() + "."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.caption);
    messages.clear();
    std::string shown;
    automation::AlwaysAnswer("", "Fiscal year 2008 exists.", ANSWER_YES);
    automation::OnDialog(r.caption, [&](HWND d) {
      shown = FieldText(d, r.field);
      SetField(d, r.field, shown + r.added);
      if (!r.question.empty()) automation::ExpectMessageBox("Question", r.question, ANSWER_YES);
      Press(d, IDOK);
    }, IDCANCEL);
    r.run();
    EXPECT_TRUE(automation::PendingExpectations().empty());
    EXPECT_EQ(shown, r.shown);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(PathShown(messages.back()), PathShown(r.said)) << testing::PrintToString(messages);
    EXPECT_TRUE(fs::exists(stick + "/backup2/manifest4.bu"));
    EXPECT_EQ(RememberedBackupFolder(), carried + "/backup2");
  }
  for (const auto& e : fs::recursive_directory_iterator(home))
    EXPECT_EQ(e.path().filename().string().find('?'), std::string::npos) << e.path();
}

TEST_F(BackupRestoreTest, RestoreReplacesAYearFileWhoseNameDiffersInCase) {
  BackupData(backup.c_str());
  CloseDataFiles();
  const std::string lower = fixture::FilePath(year, "acct"), upper = year.folder() + "/ACCT408.DAT";
  fs::rename(lower, upper);
  WriteBytes(upper, "scribbled");
  RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES);
  EXPECT_TRUE(Problems().empty()) << Problems().front();
  EXPECT_FALSE(fs::exists(upper));
  EXPECT_EQ(ReadBytes(YearFolder() + "/acct408.dat"), ReadBytes(backup + "/acct408.dat"));
}

TEST_F(BackupRestoreTest, RestoreRefusesASetThatIsNotWhole) {
  BackupData(backup.c_str());
  CloseDataFiles();
  WriteBytes(fixture::FilePath(year, "acct"), "current");
  const Snapshot yearNow = Take(year.folder()), backupWhole = Take(backup);
  const struct {
    const char* what;
    std::function<void()> damage;
    const char* message;
  } cases[] = {
      {"no transactions file", [&] { fs::remove(backup + "/trans408.dat"); }, "lacks the file trans408.dat"},
      {"a changed file", [&] { WriteBytes(backup + "/suppt408.dat", "x"); }, "the file suppt408.dat differs"},
      {"a backup stopped part-way", [&] { fs::remove(backup + "/manifest4.bu"); }, "has no manifest"},
      {"another year's set", [&] { ResealBackup("2007"); }, "holds fiscal year 2007, not 2008"},
      {"no file of the year",
       [&] {
         for (const auto& [name, bytes] : backupWhole)
           if (name.find(".dat") != std::string::npos) fs::remove(backup + "/" + name);
         ResealBackup();
       },
       "holds no file of fiscal year 2008"},
      {"a damaged manifest", [&] { WriteBytes(backup + "/manifest4.bu", "Fiscal Year = 2008\nFile = 1 2\n"); },
       "has a damaged manifest"},
      {"a file changed in place at the same size",
       [&] {
         std::string bytes = backupWhole.at("trans408.dat");
         bytes[bytes.size() / 2] ^= 0x01;
         WriteBytes(backup + "/trans408.dat", bytes);
       },
       "the file trans408.dat differs"},
      {"a set of 2008 holding only 2007's record files",
       [&] {
         for (const auto& [name, bytes] : backupWhole) {
           if (name.find("408") == std::string::npos || name.find(".dat") == std::string::npos) continue;
           std::string other = name;
           other.replace(other.find("408"), 3, "407");
           fs::rename(backup + "/" + name, backup + "/" + other);
         }
         ResealBackup();
       },
       "holds no file of fiscal year 2008"},
      {"a name with a folder in it",
       [&] {
         WriteBytes(backup + "/manifest4.bu",
                    "Fiscal Year = 2008\r\nFile = 3 0d4a1185 sub/acct408.dat\r\n");
       },
       "has a damaged manifest"},
      {"a record file grown past its size", [&] { WriteBytes(backup + "/trans408.dat", backupWhole.at("trans408.dat") + "x"); },
       "the file trans408.dat cannot be read (it is larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(backup);
    fs::create_directories(backup);
    for (const auto& [name, bytes] : backupWhole) WriteBytes(backup + "/" + name, bytes);
    c.damage();
    messages.clear();
    RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
    EXPECT_EQ(YearFolder(), year.folder());
    EXPECT_EQ(Take(year.folder()), yearNow);
    EXPECT_EQ(Folders(), std::vector<std::string>({"backup", "fy2008"}));
  }
}

// A set's file that cannot be read and whose look does not answer either
// (a stick failing) is told as that: never as a set that lacks it, which
// would have the treasurer take a whole backup for a broken one.
TEST_F(BackupRestoreTest, ASetWhoseLookDoesNotAnswerIsToldSo) {
  BackupData(backup.c_str());
  CloseDataFiles();
  const Snapshot yearNow = Take(year.folder()), backupWhole = Take(backup);
  for (const char* name : {"manifest4.bu", "trans408.dat"}) {
    SCOPED_TRACE(name);
    for (const auto& [file, bytes] : backupWhole) WriteBytes(backup + "/" + file, bytes);
    const std::string path = backup + "/" + name;
    fs::remove(path);  // its read fails; the look says why
    SetLookFailureHook([&](const std::string& looked) { return looked == path ? EIO : 0; });
    messages.clear();
    RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
    SetLookFailureHook(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(path + " cannot be looked at"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("input/output error"), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("lacks the file"), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("has no manifest"), std::string::npos) << messages[0];
    EXPECT_EQ(Take(year.folder()), yearNow);
  }
}

// A whole set of books that say no year the open would take (it lacks its
// unit file) is refused before anything is copied, as the relisting
// refuses such a folder: its books would not open.
TEST_F(BackupRestoreTest, ASetWhoseBooksSayNoYearReplacesNothing) {
  BackupData(backup.c_str());
  fs::remove(backup + "/unit408.dat");
  ResealBackup();
  const Snapshot yearNow = Take(year.folder());
  const std::string unitNow = ReadBytes(UnitSettingsPath(home));
  RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("does not say which fiscal year its books are: its unit file " + backup +
                                 "/unit408.dat is not there. Nothing of it was restored"),
            std::string::npos)
      << messages.back();
  EXPECT_EQ(YearFolder(), year.folder());
  EXPECT_EQ(Take(year.folder()), yearNow);
  EXPECT_EQ(ReadBytes(UnitSettingsPath(home)), unitNow);
  EXPECT_EQ(Folders(), std::vector<std::string>({"backup", "fy2008"}));
  EXPECT_NE(AcctFile, nullptr);  // the old year is loaded again
}

// The failed call's error is told, not that of the clean-up after it (which
// finds no folder to empty where the working folder should have been).
TEST_F(BackupRestoreTest, ARestoreThatCannotMakeItsWorkingFolderTellsTheErrorOfThatCall) {
  BackupData(backup.c_str());
  const Snapshot yearNow = Take(year.folder());
  failing_calls::Watch(year.folder());
  failing_calls::ArmOn("mkdirat", ".restore-", EEXIST);
  RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES);
  failing_calls::Disarm();
  failing_calls::Watch("");
  EXPECT_EQ(Problems(), std::vector<std::string>{"Creating new data folder.\n\n\"File exists\""});
  EXPECT_EQ(Take(year.folder()), yearNow);
  EXPECT_NE(AcctFile, nullptr);
}

// A year's folder the restore can neither list nor write: refused before
// anything is written (no journal waits for a later start), told as the
// folder's permissions, the year unchanged.
TEST_F(BackupRestoreTest, ARestoreIntoAFolderItCannotReadIsRefusedBeforeAnythingIsWritten) {
  BackupData(backup.c_str());
  const Snapshot yearNow = Take(year.folder());
  const Snapshot programNow = Take(home);
  failing_calls::RefuseFolder(year.folder(), EACCES);
  RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  failing_calls::RefuseFolder("");
  EXPECT_EQ(Problems(),
            std::vector<std::string>{"The restore of fiscal year 2008 was not done; the year is unchanged. The folder " +
                                     year.folder() + " cannot be read: permission denied; give the folder back its "
                                     "permissions (its owner reads and writes it), then try again."});
  EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
  EXPECT_EQ(Take(home), programNow);
  EXPECT_EQ(Take(year.folder()), yearNow);
  EXPECT_NE(AcctFile, nullptr);
}

TEST_F(BackupRestoreTest, ABackupFailingAtAnyFileLeavesTheOldBackupAsItWas) {
  BackupData(backup.c_str());
  const Snapshot fresh = Take(backup);
  // An older backup of the same year sits in the folder.
  for (const auto& [name, bytes] : fresh) WriteBytes(backup + "/" + name, "old " + name);
  const Snapshot old = Take(backup);
  const std::vector<std::string> steps = Steps([&] { BackupData(backup.c_str()); });
  ASSERT_EQ(steps.size(), 2 * (fresh.size() - 1));  // a write and a rename per file but the manifest
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const auto& [name, bytes] : old) WriteBytes(backup + "/" + name, bytes);
    messages.clear();
    std::size_t call = 0;
    SetCopyStepGate([&](const char*) { return call++ != i; });
    BackupData(backup.c_str());
    SetCopyStepGate(nullptr);
    const std::string failed = steps[i];
    const bool optional = failed.find(".bu.part~") != std::string::npos && failed.find("cnfg") == std::string::npos &&
                          failed.find("unitset") == std::string::npos;
    ASSERT_FALSE(messages.empty()) << failed;
    if (optional) {
      // A program file that could not be copied is left out, and said so;
      // the rest of the backup goes on, and the set is whole without it:
      // the manifest does not name it, and the earlier set's copy stays.
      Snapshot expected = fresh;
      const std::string name = fs::path(failed).filename().string();
      const std::string bu = name.substr(0, name.size() - 6);
      expected[bu] = old.at(bu);
      const std::string word = bu.rfind("udata", 0) == 0     ? "preferences"
                               : bu.rfind("worksht", 0) == 0 ? "worksheets"
                               : bu.rfind("labels", 0) == 0  ? "labels"
                                                             : "notepad";
      ASSERT_EQ(messages.size(), 1u) << failed;
      EXPECT_EQ(messages[0].rfind("The backup is made without the " + word + " copy (", 0), 0u) << messages[0];
      EXPECT_NE(messages[0].find(bu), std::string::npos) << messages[0];
      Snapshot got = Take(backup);
      expected.erase("manifest4.bu");
      EXPECT_TRUE(got.erase("manifest4.bu")) << failed;
      EXPECT_EQ(got, expected) << failed;
      BackupManifest manifest;
      const Outcome checked = CheckBackupSet(backup, "2008", "408", &manifest);
      EXPECT_TRUE(checked) << checked.Text();
      for (const BackupSetFile& f : manifest.files) EXPECT_NE(f.name, bu) << failed;
      EXPECT_EQ(manifest.files.size(), fresh.size() - 2) << failed;
    } else {
      // The old set is as it was, its manifest with it.
      EXPECT_EQ(Take(backup), old) << failed;
      const std::string name = fs::path(failed).filename().string();
      EXPECT_NE(messages.front().find(name.substr(0, name.find(".part~"))), std::string::npos)
          << messages.front();
    }
    EXPECT_NE(AcctFile, nullptr);
  }
}

TEST_F(BackupRestoreTest, ARestoreFailingAtAnyFileLeavesTheYearAndProgramFilesAsTheyWere) {
  BackupData(backup.c_str());
  // The backup differs from the year in every file (its unit settings
  // whole, by another prompt).
  for (const auto& [name, bytes] : Take(backup))
    WriteBytes(backup + "/" + name, name != "unitset4.bu" ? bytes + "older"
                                                           : bytes.substr(0, bytes.size() - 3) + " older:\r\n");
  // Made whole again only for the program files: the record files of this
  // backup do not open, which the test does not reach.
  ResealBackup();
  CloseDataFiles();
  const Snapshot yearNow = Take(year.folder());
  const Snapshot homeNow = Take(home);
  const auto restore = [&] {
    RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  };
  const std::vector<std::string> steps = Steps([&] {
    restore();
    // Back to the year as it was, in its own folder.
    if (YearFolder() != year.folder()) fs::remove_all(YearFolder());
    fs::create_directories(year.folder());
    for (const auto& [name, bytes] : yearNow) WriteBytes(year.folder() + "/" + name, bytes);
    for (const auto& [name, bytes] : homeNow) WriteBytes(home + "/" + name, bytes);
    FreeYearList();
    ASSERT_EQ(ReadWriteConfig(0), 1);
  });
  ASSERT_GT(steps.size(), 15u);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    messages.clear();
    std::size_t call = 0;
    SetCopyStepGate([&](const char*) { return call++ != i; });
    restore();
    SetCopyStepGate(nullptr);
    EXPECT_EQ(YearFolder(), year.folder());
    EXPECT_EQ(Take(year.folder()), yearNow) << steps[i];
    EXPECT_EQ(Take(home), homeNow) << steps[i];
    EXPECT_EQ(Folders(), std::vector<std::string>({"backup", "fy2008"})) << steps[i];
    ASSERT_GE(messages.size(), 2u) << steps[i];
    const std::string name = fs::path(steps[i]).filename().string();
    EXPECT_NE(messages[0].find(name.substr(0, name.find(".part~"))), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("The restore of fiscal year 2008 was not done: its copy could not be written into "),
              std::string::npos)
        << messages[1];
  }
}

// A restore whose set cannot be read as it is copied (a stick pulled out
// part-way, a disk failing) says that, and that nothing was replaced:
// never that the folder given was the wrong one.
TEST_F(BackupRestoreTest, ARestoreWhoseSetCannotBeReadAsItIsCopiedSaysSoAndBlamesNoPath) {
  BackupData(backup.c_str());
  ASSERT_TRUE(messages.empty()) << messages.front();
  CloseDataFiles();
  const Snapshot yearNow = Take(year.folder()), set = Take(backup);
  // Pulled as the second file is copied: nothing of the set reads after.
  int copies = 0;
  SetCopyStepGate([&](const char*) {
    if (++copies == 2)
      for (const auto& [name, bytes] : set) fs::remove(backup + "/" + name);
    return true;
  });
  messages.clear();
  RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES);
  SetCopyStepGate(nullptr);
  EXPECT_EQ(Take(year.folder()), yearNow);
  ASSERT_EQ(messages.size(), 2u) << testing::PrintToString(messages);
  EXPECT_NE(messages[0].find("Could not open source file " + backup + "/"), std::string::npos) << messages[0];
  EXPECT_EQ(messages[1], "The restore of fiscal year 2008 was not done: the backup set in " + backup +
                             " could not be read as it was copied, as said before (the stick or disk it lies on was "
                             "taken out, or failed). Nothing was replaced: what the restore had copied is removed, and "
                             "the books and the program's files are as they were. Once the set reads again, choose "
                             "File > Restore again.");
}

TEST_F(BackupRestoreTest, RestoringAnUnknownYearMakesItsFolderAndAddsItToTheList) {
  BackupData(backup.c_str());
  // The backup stands for a year 2007 that this installation never had.
  MakeSetOf2007();
  char yearText[5] = "2007", folder[MAX_PATH];
  std::snprintf(folder, sizeof folder, "%s/", backup.c_str());
  int system = 0;
  XferRestore(1, yearText, folder, &system);
  // A year not in the list: where it was put, and that books of it
  // elsewhere (a drive away when it left the list) stay as they were.
  EXPECT_EQ(messages, std::vector<std::string>{RestoredText("2007", home + "/fy2007", false) + "."});
  EXPECT_NE(messages[0].find("restored into " + home + "/fy2007. It was not in the list, and is listed there now"),
            std::string::npos);
  const FiscalYearNode* node = FindYearNode("2007", 0, &YearList);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(std::string(node->folder), home + "/fy2007");
  EXPECT_TRUE(fs::exists(home + "/fy2007/acct407.dat"));
  EXPECT_EQ(fs::status(home + "/fy2007").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(Folders(), std::vector<std::string>({"backup", "fy2007", "fy2008"}));
  EXPECT_NE(ReadBytes(ConfigFileName).find("fy2007"), std::string::npos);
}

// A set's unit file is read as the open reads it (two "Fiscal Date" lines:
// the last holds), its books are the year asked as every look judges them
// (a year over two calendar years named by either, their transactions
// telling which), and a set that does not say which unit it is of is asked
// about.
TEST_F(BackupRestoreTest, ASetIsTakenForTheYearAndUnitTheOpenWouldFindInIt) {
  const std::string own = ReadBytes(fixture::FilePath(year, "unit"));
  const auto dated = [](std::string unit, const std::string& lines) {
    const std::size_t date = unit.find("Fiscal Date = 002008\r\n");
    EXPECT_NE(date, std::string::npos) << unit;
    return unit.replace(date, 22, lines);
  };
  const struct {
    const char* what;
    const char* yearDate;  // the loaded year's own "Fiscal Date"
    const char* setDates;  // the set's unit file's "Fiscal Date" lines
    bool dropUnitCopy;     // the set's copy of the unit settings left out
    const char* told;      // in the one box shown (the question, or the refusal)
    const char* startDate;  // the year as the open dates it after; null: not restored
    const char* recordsIn = nullptr;  // the set's transactions (2009) or schedules (2007) dated in this year
    bool cutUnitCopy = false;         // the set's copy of the unit settings cut inside the unit's number
    bool firstRecordOnly = false;     // only the first of them dated so
  } rows[] = {
      {"another year's date after the year's own", "002008",
       "Fiscal Date = 002008\r\nFiscal Date = 002009\r\n", false,
       "its unit file unit408.dat dates them Jan 2009 to Dec 2009, not as fiscal year 2008", nullptr},
      {"the year's own date after another's", "002008", "Fiscal Date = 002007\r\nFiscal Date = 002008\r\n", false,
       nullptr, "20080101"},
      // Named by its start the next year's months, which fiscal year 2008
      // may run and no other listed year runs: the set is judged by its
      // own books, never by the unit file it replaces.
      {"the next September year's unit file", "082007", "Fiscal Date = 082008\r\n", false, nullptr, "20080901"},
      {"its own September year", "082007", "Fiscal Date = 082007\r\n", false, nullptr, "20070901"},
      {"no copy of the unit settings, answered No", "002008", "Fiscal Date = 002008\r\n", true,
       "does not say which unit it is of", nullptr},
      // A copy cut short says no unit (cut inside its number, it would
      // name another): asked as for no copy.
      {"a copy of the unit settings cut short, answered No", "002008", "Fiscal Date = 002008\r\n", false,
       "does not say which unit it is of: it holds no copy of the unit settings that can be read", nullptr, nullptr,
       true},
      // The unit file says the year, as the open reads it: a transaction
      // dated outside it is the books' own fault, even every one of them
      // (a converted year's may be): three in February to April tell no
      // other months of the year.
      {"its transactions dated in 2009", "002008", "Fiscal Date = 002008\r\n", false, nullptr, "20080101", "2009"},
      {"one of its transactions dated in 2009", "002008", "Fiscal Date = 002008\r\n", false, nullptr, "20080101",
       "2009", false, true},
      // A schedule's dates run anywhere the schedule sheet lets them: they
      // never tell the year.
      {"its schedule's dates in 2007", "002008", "Fiscal Date = 002008\r\n", false, nullptr, "20080101", "2007"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    CloseDataFiles();
    WriteBytes(fixture::FilePath(year, "unit"), dated(own, std::string("Fiscal Date = ") + r.yearDate + "\r\n"));
    ASSERT_EQ(year.Reopen(), 1);
    fs::remove_all(backup);
    messages.clear();
    BackupData(backup.c_str());
    ASSERT_TRUE(messages.empty()) << messages.front();
    WriteBytes(backup + "/unit408.dat", dated(own, r.setDates));
    if (r.dropUnitCopy) fs::remove(backup + "/unitset4.bu");
    if (r.cutUnitCopy) {
      const std::string copy = ReadBytes(backup + "/unitset4.bu");
      WriteBytes(backup + "/unitset4.bu", copy.substr(0, copy.find("123") + 2));
    }
    for (const char* file : {"/trans408.dat", "/sched408.dat"}) {
      if (!r.recordsIn || (std::string(r.recordsIn) == "2007") != (std::string(file) == "/sched408.dat")) continue;
      std::string bytes = ReadBytes(backup + file);
      for (std::size_t at = 0; (at = bytes.find("2008", at)) != std::string::npos; at += 4) {
        bytes.replace(at, 4, r.recordsIn);
        if (r.firstRecordOnly) break;
      }
      WriteBytes(backup + file, bytes);
    }
    ResealBackup();
    CloseDataFiles();
    const Snapshot before = Take(year.folder());
    std::vector<std::string> asked;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      if (info.caption == "Question") {
        messages.push_back(info.text);
        asked.push_back(info.text);
        return static_cast<int>(ANSWER_NO);
      }
      if (info.kind != "messagebox") return 0;
      messages.push_back(info.text);
      return IDOK;
    });
    RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES);
    if (r.startDate) {
      EXPECT_EQ(Problems(), std::vector<std::string>{});
      EXPECT_EQ(ReadBytes(fixture::FilePath(year, "unit")), ReadBytes(backup + "/unit408.dat"));
      EXPECT_STREQ(FiscalStartDate, r.startDate);
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find(r.told), std::string::npos) << messages[0];
      EXPECT_EQ(asked.size(), r.dropUnitCopy || r.cutUnitCopy ? 1u : 0u);
      EXPECT_EQ(Take(year.folder()), before);
    }
  }
}

// The question before a restore replaces the year's books names when the
// set was made and what the books hold that the set lacks (a posting, a
// member, a change saved that still waits in their journal), a posting
// each holds in its own way as one the restore puts back, and the set's
// transactions dated outside the year; a set of an earlier version that
// does not say when it was made is named so. The restore judges it again
// once it holds the year: a change made after the answer is asked about
// again, and No restores nothing; unchanged, it restores unasked.
TEST_F(BackupRestoreTest, TheQuestionBeforeARestoreNamesTheSetsDateAndWhatTheBooksLose) {
  BackupData(backup.c_str());
  ASSERT_TRUE(messages.empty()) << messages.front();
  BackupManifest manifest;
  std::string text;
  ASSERT_TRUE(ReadBackupManifestText(OwnedFolder::OpenPicked(backup), "manifest4.bu", &text));
  ASSERT_TRUE(ParseBackupManifest(text, &manifest));
  ASSERT_EQ(manifest.made, "20080615") << text;
  const std::string replaces = "Restoring replaces the books of fiscal year 2008 in " + year.folder() +
                               " with the backup in " + backup;
  const std::string deposit = "06/01/08 DEP7 Popcorn sale, Dep 12.34 in account 101";
  const struct {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> said;
  } rows[] = {
      {"nothing changed since the backup", [] {},
       {replaces + ", made on June 15, 2008. The books there hold no posting and no member the "
        "backup lacks; every other change made since the backup"}},
      {"a deposit posted and a scout added since",
       [&] {
         ASSERT_EQ(PostPopcornSale("20080601", 5, 1234, "DEP7"), 1);
         MemberRow scout{};
         SetText(scout.firstName, "Zoe");
         SetText(scout.lastName, "Quinn");
         SetText(scout.subunit, "Eagles");
         int row = -1;
         ASSERT_EQ(AddMember(&scout, &row), 1);
       },
       {"The books there hold 1 posting (" + deposit + ") and 1 member (Zoe Quinn) that the backup lacks: restoring "
        "loses them as they stand"}},
      {"a posting called saved that waits in the journal",
       [&] { ASSERT_NO_FATAL_FAILURE(LeaveAPostingInItsJournal(year.folder(), &messages)); },
       {"The books there hold 2 postings (", "Among what they hold is a change saved last that still waits in their "
        "journal to be written into their files (a deposit on account 101 dated 06/01/08, number DEP9"}},
      {"a set whose first transaction is dated in the next year",
       [&] {
         std::string trans = ReadBytes(backup + "/trans408.dat");
         trans.replace(trans.find("2008"), 4, "2009");
         WriteBytes(backup + "/trans408.dat", trans);
         ResealBackup();
       },
       // The posting is one each holds that the other lacks: changed, not
       // new, as far as the words can tell.
       {"that the backup does not hold as they are (each made or changed since it)",
        "the backup puts back its 1 posting (", "that the books no longer hold as the backup does (each changed or "
        "deleted since)", "The backup holds 1 of its ",
        " transactions dated outside fiscal year 2008 (Jan 2008 to Dec 2008): transaction",
        "; each counts by date on the year's nearest day, and by month in the month it was posted to"}},
      {"a set of an earlier version, which does not say when it was made",
       [&] {
         std::string older = ReadBytes(backup + "/manifest4.bu");
         older.erase(older.find("Made = "), older.find("\r\n", older.find("Made = ")) + 2 - older.find("Made = "));
         WriteBytes(backup + "/manifest4.bu", older);
       },
       {replaces + ", which does not record when it was made (a backup of an earlier version)"}},
  };
  std::string asked;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_NO_FATAL_FAILURE(r.change());
    automation::SetResponder([this](const automation::ModalInfo& info) {
      messages.push_back(info.text);
      return IDOK;
    });
    const std::string question = RestoreOverYearQuestion("2008", year.folder().c_str(), backup.c_str(), &asked);
    for (const std::string& words : r.said) EXPECT_NE(question.find(words), std::string::npos) << words << "\n" << question;
    EXPECT_NE(question.find(asked), std::string::npos);
  }
  // A deposit after the answer (the change waiting in the journal
  // written by the year's next open first): asked again, naming it; No
  // restores nothing.
  ASSERT_EQ(year.Reopen(), 1);
  ASSERT_EQ(PostPopcornSale("20080701", 6, 500, "DEP8"), 1);
  CloseDataFiles();
  const Snapshot before = Take(year.folder());
  std::vector<std::string> questions;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    messages.push_back(info.text);
    if (info.caption != "Question") return IDOK;
    questions.push_back(info.text);
    return static_cast<int>(ANSWER_NO);
  });
  RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES, &asked);
  ASSERT_EQ(questions.size(), 1u) << testing::PrintToString(messages);
  EXPECT_NE(questions[0].find("What the restore replaces changed since you answered"), std::string::npos)
      << questions[0];
  EXPECT_NE(questions[0].find("07/01/08 DEP8 Popcorn sale, Dep 5.00 in account 101"), std::string::npos)
      << questions[0];
  EXPECT_EQ(Take(year.folder()), before);
  // As answered: restored unasked.
  ASSERT_EQ(year.Reopen(), 1);
  std::string now;
  (void)RestoreOverYearQuestion("2008", year.folder().c_str(), backup.c_str(), &now);
  CloseDataFiles();
  questions.clear();
  messages.clear();
  RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES, &now);
  EXPECT_TRUE(questions.empty()) << testing::PrintToString(questions);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  EXPECT_EQ(ReadBytes(fixture::FilePath(year, "trans")), ReadBytes(backup + "/trans408.dat"));
}

TEST_F(BackupRestoreTest, AYearThatDoesNotOpenAgainAfterABackupIsNeverLeftHalfLoaded) {
  // The year's unit file goes while the backup runs.
  SetCopyStepGate([&](const char*) {
    fs::remove(fixture::FilePath(year, "unit"));
    return true;
  });
  BackupData(backup.c_str());
  SetCopyStepGate(nullptr);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "No database loaded... shutting application down.");
  EXPECT_EQ(AcctFile, nullptr);
  EXPECT_EQ(TransFile, nullptr);
  MSG quit;
  ASSERT_TRUE(::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 1u);
}

TEST_F(BackupRestoreTest, TypedFoldersAreStoredAndUsedAbsolute) {
  const fs::path before = fs::current_path();
  fs::current_path(home);
  char folder[MAX_PATH] = "relative/./backup/";
  XferBackup(1, folder);
  fs::current_path(before);
  EXPECT_TRUE(fs::exists(home + "/relative/backup/manifest4.bu"));
  // Read back from another working folder, the setting still names it.
  char stored[MAX_PATH] = "";
  XferBackup(0, stored);
  EXPECT_EQ(std::string(stored), home + "/relative/backup");
}

TEST_F(BackupRestoreTest, ABackupIntoTheYearsOwnFolderIsRefused) {
  const Snapshot before = Take(year.folder());
  BackupData(year.folder().c_str());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("May not be the same as the original data path"), std::string::npos);
  EXPECT_EQ(Take(year.folder()), before);
}

TEST_F(BackupRestoreTest, AProgramFileThatCannotBePutInPlaceIsReportedAndFinishedAtTheNextStart) {
  BackupData(backup.c_str());
  const std::string unitBackedUp = ReadBytes(UnitSettingsPath(home));
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"the stored unit settings", UnitSettingsPath(home)},
      {"the worksheets", WorksheetFileName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Something stands in the file's place that a rename cannot replace.
    fs::remove(c.file);
    fs::create_directories(c.file + "/in the way");
    messages.clear();
    RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(Problems(), messages);
    EXPECT_NE(messages.front().find("is not finished"), std::string::npos) << messages.front();
    EXPECT_NE(messages.front().find(c.file), std::string::npos) << messages.front();
    // The year's own part is carried out by its open from the journal
    // beside its books: the year opens whole, restored.
    EXPECT_NE(AcctFile, nullptr);
    // Once the way is clear, the next start finishes the restore and says so.
    fs::remove_all(c.file);
    messages.clear();
    CloseDataFiles();
    RecoverYearOperations();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("has been finished"), std::string::npos) << messages.back();
    EXPECT_EQ(ReadBytes(c.file), c.file == WorksheetFileName ? std::string("worksheets") : unitBackedUp);
    EXPECT_FALSE(fs::exists(YearJournalPath(ProgramFolder)));
    EXPECT_EQ(Folders(), std::vector<std::string>({"backup", "fy2008"}));
    ASSERT_EQ(OpenDatabase(year.folder().c_str(), "08", 0), 1);
  }
}

// The year's folder gone while the program runs (its drive pulled), or
// left an empty mount point: no backup set is ever written without the
// year's books, nor a backup folder made for one; the backup is refused,
// told with what to do.
TEST_F(BackupRestoreTest, NoBackupIsMadeWithoutTheYearsBooks) {
  CloseDataFiles();
  const std::string away = home + "/drive-away";
  const std::string freshFolder = home + "/stick/backup";
  const struct {
    const char* row;
    std::function<void()> lay;
    const char* told;
  } rows[] = {
      {"its folder gone", [&] { fs::rename(year.folder(), away); }, "is not there. It may have been removed"},
      {"its folder an empty mount point",
       [&] {
         fs::rename(year.folder(), away);
         fs::create_directory(year.folder());
       },
       "holds none of its files"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    r.lay();
    for (const std::string& folder : {backup, freshFolder}) {
      messages.clear();
      const bool existed = fs::exists(folder);
      const auto before = existed ? Take(folder) : Snapshot{};
      BackupData(folder.c_str());
      ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
      EXPECT_NE(messages[0].find("The backup of fiscal year 2008 was not made"), std::string::npos) << messages[0];
      EXPECT_NE(messages[0].find(r.told), std::string::npos) << messages[0];
      EXPECT_NE(messages[0].find("mount it first"), std::string::npos) << messages[0];
      EXPECT_EQ(fs::exists(folder), existed) << "a backup folder was made";
      if (existed) {
        EXPECT_EQ(Take(folder), before);
      }
    }
    // The Backup box refuses before it offers to make a folder.
    CBackupDlg dlg;
    messages.clear();
    automation::OnDialog(
        "Backup",
        [&](HWND h) {
          SetField(h, IDC_BACKUP_FOLDER, freshFolder);
          Press(h, IDOK);
        },
        IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(fs::exists(freshFolder)) << "the box made the backup folder";
    EXPECT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    fs::remove_all(year.folder());
    fs::rename(away, year.folder());
  }
}

TEST_F(BackupRestoreTest, ABackupIntoAFolderHoldingAnotherYearsSetIsRefused) {
  BackupData(backup.c_str());
  // The folder's set becomes one of 2007.
  MakeSetOf2007();
  const Snapshot set2007 = Take(backup);
  messages.clear();
  BackupData(backup.c_str());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Backup folder contains a different fiscal year.");
  EXPECT_EQ(Take(backup), set2007);
  BackupManifest manifest;
  const Outcome checked = CheckBackupSet(backup, "2007", "407", &manifest);
  EXPECT_TRUE(checked) << checked.Text();
  EXPECT_NE(AcctFile, nullptr);
}

// The set's copy of the unit settings is put in place of the installation's
// only when it reads whole: a copy emptied, cut, overwritten or without its
// Password line, and one without a password over settings that cannot tell
// whether they hold one, are refused before anything is written, saying
// which, and the installation's settings stay. Restored without the system files, as the refusal says,
// the same set brings the books back and leaves the unit settings alone.
TEST_F(BackupRestoreTest, TheSetsCopyOfTheUnitSettingsReplacesTheInstallationsOnlyWhole) {
  const std::string settings = UnitSettingsPath(home), copy = backup + "/unitset4.bu";
  UnitSettings unit;
  std::string error;
  ASSERT_EQ(ReadUnitSettings(settings, &unit, &error), 1) << error;
  const std::string withoutPassword = ReadBytes(settings);
  unit.passwordHash = HashPassword("secret");
  ASSERT_EQ(WriteUnitSettings(settings, unit), 1);
  const std::string withPassword = ReadBytes(settings);
  unit.passwordHash = HashPassword("older");
  ASSERT_EQ(WriteUnitSettings(settings, unit), 1);
  const std::string anotherPassword = ReadBytes(settings);
  const std::string noPasswordLine = withPassword.substr(0, withPassword.find("Password\t")) +
                                     withPassword.substr(withPassword.find("Password Prompt"));
  const struct {
    const char* what;
    std::string installation;  // the installation's unit settings
    std::string copy;          // the set's copy of them
    std::string said;          // in the refusal; empty: restored
  } rows[] = {
      {"a copy without its Password line", withPassword, noPasswordLine,
       "does not read whole, and would stand in place of this installation's: The unit settings file " +
           (backup + "/unitset4.bu") + " holds no \"Password\" line"},
      {"a copy without a password over settings without their Password line", noPasswordLine, withoutPassword,
       "holds no password, and this installation's own cannot be read, so whether restoring it would take away a "
       "password cannot be told: The unit settings file " + settings + " holds no \"Password\" line"},
      {"an empty copy", withPassword, "", " is empty"},
      {"a copy cut after its first line", withoutPassword, withPassword.substr(0, withPassword.find('\n') + 1),
       " holds no \"Unit Number\", \"Password\" and \"Password Prompt\" line"},
      {"a copy overwritten with garbage", withoutPassword, std::string(200, '\0') + "\n", "Line 1 of the unit settings file"},
      {"a copy with another password", withPassword, anotherPassword, ""},
      {"a copy without a password over none", withoutPassword, withoutPassword, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    fs::remove_all(backup);
    WriteBytes(settings, withoutPassword);
    messages.clear();
    BackupData(backup.c_str());
    ASSERT_TRUE(messages.empty()) << messages.front();
    WriteBytes(settings, r.installation);
    WriteBytes(copy, r.copy);
    ResealBackup();
    CloseDataFiles();
    const Snapshot programBefore = Take(home), yearBefore = Take(year.folder());
    std::vector<std::string> asked;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      if (info.caption == "Question") {
        asked.push_back(info.text);
        return static_cast<int>(ANSWER_YES);
      }
      if (info.kind != "messagebox") return 0;
      messages.push_back(info.text);
      return IDOK;
    });
    RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
    if (r.said.empty()) {
      EXPECT_EQ(Problems(), std::vector<std::string>{});
      EXPECT_EQ(ReadBytes(settings), r.copy);
      continue;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(asked.empty()) << asked.front();
    EXPECT_EQ(messages[0].rfind("The restore of fiscal year 2008 was not done: the backup's copy of the unit settings", 0),
              0u)
        << messages[0];
    EXPECT_NE(messages[0].find(r.said), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("This installation's unit settings (the unit's type and number, and its password) are "
                               "kept as they are, and nothing of the backup was restored. To restore the books alone, "
                               "choose File > Restore again and leave \"Restore System Files\" unchecked"),
              std::string::npos)
        << messages[0];
    EXPECT_EQ(Take(home), programBefore);
    EXPECT_EQ(Take(year.folder()), yearBefore);
    // As the refusal says: the books alone are restored, the unit settings
    // stay (a copy that names no unit is asked about first).
    messages.clear();
    RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES);
    EXPECT_EQ(Problems(), std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(settings), r.installation);
    EXPECT_EQ(Take(YearFolder()), yearBefore);
  }
}

// A set the program made before the password was set is the program's own
// and restores, but takes the password away only as the treasurer answers:
// asked first, naming both files; No restores nothing. Yes holds for that
// password alone: one set while the copy runs is not taken away.
TEST_F(BackupRestoreTest, ASetThatWouldTakeAwayThePasswordRestoresAsAnswered) {
  const std::string settings = UnitSettingsPath(home);
  const std::string withoutPassword = ReadBytes(settings);
  BackupData(backup.c_str());
  ASSERT_TRUE(messages.empty()) << messages.front();
  UnitSettings unit;
  std::string error;
  ASSERT_EQ(ReadUnitSettings(settings, &unit, &error), 1) << error;
  unit.passwordHash = HashPassword("secret");
  ASSERT_EQ(WriteUnitSettings(settings, unit), 1);
  const std::string withPassword = ReadBytes(settings);
  CloseDataFiles();
  const Snapshot programBefore = Take(home), yearBefore = Take(year.folder());
  const struct {
    const char* what;
    int answer;
    bool changedMeanwhile;  // another password set while the copy runs
    bool restored;
  } rows[] = {
      {"answered No", ANSWER_NO, false, false},
      {"answered Yes", ANSWER_YES, false, true},
      {"answered Yes, another password set meanwhile", ANSWER_YES, true, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    CloseDataFiles();
    WriteBytes(settings, withPassword);
    messages.clear();
    std::vector<std::string> asked;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      if (info.caption == "Question") {
        asked.push_back(info.text);
        return r.answer;
      }
      if (info.kind != "messagebox") return 0;
      messages.push_back(info.text);
      return IDOK;
    });
    UnitSettings other = unit;
    other.passwordHash = HashPassword("another");
    SetCopyStepGate([&](const char* path) {
      if (r.changedMeanwhile && std::string(path) == settings + ".part~") {
        EXPECT_EQ(WriteUnitSettings(settings, other), 1);
      }
      return true;
    });
    RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
    SetCopyStepGate(nullptr);
    automation::ClearResponder();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("holds no password, while this installation's, " + settings + ", hold one"),
              std::string::npos)
        << asked[0];
    EXPECT_NE(asked[0].find("No restores nothing"), std::string::npos) << asked[0];
    if (r.restored) {
      EXPECT_EQ(Problems(), std::vector<std::string>{});
      EXPECT_EQ(ReadBytes(settings), withoutPassword);
      continue;
    }
    if (r.answer == ANSWER_NO) {
      EXPECT_TRUE(messages.empty()) << messages.front();
      EXPECT_EQ(Take(home), programBefore);
    } else {
      ASSERT_EQ(Problems().size(), 1u);
      EXPECT_NE(Problems()[0].find("was not done"), std::string::npos) << Problems()[0];
      UnitSettings now;
      ASSERT_EQ(ReadUnitSettings(settings, &now, &error), 1) << error;
      EXPECT_TRUE(PasswordMatches("another", now.passwordHash));
    }
    EXPECT_EQ(Take(year.folder()), yearBefore);
  }
}

// A set made under another password (the treasurer's older one, before it
// was changed) or one with a password over settings without any changes
// the password only as the treasurer answers: asked first, naming both
// files and neither password; No, and the default, restore nothing and
// keep the password; Yes restores the set and the words after say what
// became of the password. Yes holds for the change asked about alone: a
// password set while the copy runs is not replaced.
TEST_F(BackupRestoreTest, ASetHoldingAnotherPasswordChangesItOnlyAsAnswered) {
  const std::string settings = UnitSettingsPath(home), copy = backup + "/unitset4.bu";
  UnitSettings unit;
  std::string error;
  ASSERT_EQ(ReadUnitSettings(settings, &unit, &error), 1) << error;
  const std::string withoutPassword = ReadBytes(settings);
  unit.passwordHash = HashPassword("juniper7");
  ASSERT_EQ(WriteUnitSettings(settings, unit), 1);
  BackupData(backup.c_str());
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::string setsCopy = ReadBytes(copy);
  unit.passwordHash = HashPassword("secret");
  ASSERT_EQ(WriteUnitSettings(settings, unit), 1);
  const std::string withPassword = ReadBytes(settings);
  UnitSettings other = unit;
  other.passwordHash = HashPassword("another");
  // A press no button of the question takes: the box answers its default,
  // as Enter does.
  constexpr int kDefault = 0x4000;
  const std::string replaced = "holds a password set at another time than the one this installation's, " + settings +
                               ", hold";
  const std::string set = "holds a password, while this installation's, " + settings + ", hold none";
  const struct {
    const char* what;
    std::string installation;  // the installation's unit settings before
    int answer;
    bool changedMeanwhile;     // another password set while the copy runs
    std::string asked;         // in the question
    std::string told;          // in the words after a restore; empty: nothing restored
  } rows[] = {
      {"another password, answered No", withPassword, ANSWER_NO, false, replaced, ""},
      {"another password, answered by default", withPassword, kDefault, false, replaced, ""},
      {"another password, answered Yes", withPassword, ANSWER_YES, false, replaced,
       "The unit settings restored with it put the backup's password in the place of the books' password: they open "
       "only with that one"},
      {"another password, answered Yes, a third set meanwhile", withPassword, ANSWER_YES, true, replaced, ""},
      {"a password over none, answered No", withoutPassword, ANSWER_NO, false, set, ""},
      {"a password over none, answered Yes", withoutPassword, ANSWER_YES, false, set,
       "The unit settings restored with it gave the books the backup's password: they open only with that one"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    CloseDataFiles();
    WriteBytes(settings, r.installation);
    const Snapshot programBefore = Take(home), yearBefore = Take(year.folder());
    messages.clear();
    std::vector<std::string> asked;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      if (info.caption == "Question") {
        asked.push_back(info.text);
        return r.answer;
      }
      if (info.kind != "messagebox") return 0;
      messages.push_back(info.text);
      return IDOK;
    });
    SetCopyStepGate([&](const char* path) {
      if (r.changedMeanwhile && std::string(path) == settings + ".part~") {
        EXPECT_EQ(WriteUnitSettings(settings, other), 1);
      }
      return true;
    });
    RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
    SetCopyStepGate(nullptr);
    automation::ClearResponder();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("backup's copy of the unit settings, " + copy + ", " + r.asked), std::string::npos)
        << asked[0];
    EXPECT_NE(asked[0].find("No restores nothing, and the password stays as it is"), std::string::npos) << asked[0];
    // Never a password, nor what stands for one.
    UnitSettings before;
    ASSERT_EQ(ReadUnitSettingsText(r.installation, settings, &before, &error), 1) << error;
    for (const std::string& hash : {before.passwordHash, unit.passwordHash}) {
      if (!hash.empty()) {
        EXPECT_EQ(asked[0].find(hash), std::string::npos) << asked[0];
      }
    }
    EXPECT_EQ(asked[0].find("juniper7"), std::string::npos) << asked[0];
    if (!r.told.empty()) {
      EXPECT_EQ(Problems(), std::vector<std::string>{});
      EXPECT_EQ(ReadBytes(settings), setsCopy);
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find("has been restored"), std::string::npos) << messages[0];
      EXPECT_NE(messages[0].find(r.told), std::string::npos) << messages[0];
      continue;
    }
    if (r.changedMeanwhile) {
      // Refused at the commit, the password set meanwhile kept.
      ASSERT_EQ(Problems().size(), 1u);
      EXPECT_NE(Problems()[0].find("was not done"), std::string::npos) << Problems()[0];
      UnitSettings now;
      ASSERT_EQ(ReadUnitSettings(settings, &now, &error), 1) << error;
      EXPECT_TRUE(PasswordMatches("another", now.passwordHash));
    } else {
      EXPECT_TRUE(messages.empty()) << messages.front();
      EXPECT_EQ(Take(home), programBefore);
    }
    EXPECT_EQ(Take(year.folder()), yearBefore);
  }
}

// The commit puts in place the copy the restore made, judged again with the
// installation's settings as they are then: a password set while the copy
// ran is not taken away by a copy without one.
TEST_F(BackupRestoreTest, TheUnitSettingsAreJudgedAgainBeforeTheCommit) {
  const std::string settings = UnitSettingsPath(home);
  BackupData(backup.c_str());
  ASSERT_TRUE(messages.empty()) << messages.front();
  CloseDataFiles();
  const Snapshot yearBefore = Take(year.folder());
  UnitSettings unit;
  std::string error;
  ASSERT_EQ(ReadUnitSettings(settings, &unit, &error), 1) << error;
  unit.passwordHash = HashPassword("secret");
  SetCopyStepGate([&](const char* path) {
    if (std::string(path) == settings + ".part~") {
      EXPECT_EQ(WriteUnitSettings(settings, unit), 1);
    }
    return true;
  });
  RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  SetCopyStepGate(nullptr);
  ASSERT_EQ(Problems().size(), 1u);
  EXPECT_NE(Problems()[0].find("holds no password, while this installation's, " + settings + ", hold one"),
            std::string::npos)
      << Problems()[0];
  UnitSettings now;
  ASSERT_EQ(ReadUnitSettings(settings, &now, &error), 1) << error;
  EXPECT_TRUE(PasswordMatches("secret", now.passwordHash));
  EXPECT_FALSE(fs::exists(settings + ".part~"));
  EXPECT_FALSE(fs::exists(YearJournalPath(ProgramFolder)));
  EXPECT_EQ(Take(year.folder()), yearBefore);
  EXPECT_NE(AcctFile, nullptr);
}

// A backup whose unit settings do not read whole is not made: its set would
// never restore them. The earlier set stays as it was.
TEST_F(BackupRestoreTest, ABackupOfUnitSettingsThatDoNotReadWholeIsNotMade) {
  const std::string settings = UnitSettingsPath(home);
  BackupData(backup.c_str());
  ASSERT_TRUE(messages.empty()) << messages.front();
  const Snapshot earlier = Take(backup);
  const std::string whole = ReadBytes(settings);
  WriteBytes(settings, whole.substr(0, whole.find("Password\t")));
  BackupData(backup.c_str());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("The backup was not made: The unit settings file " + settings + " holds no \"Password\" "
                             "and \"Password Prompt\" line"),
            std::string::npos)
      << messages[0];
  EXPECT_EQ(Take(backup), earlier);
  EXPECT_EQ(Folders(), std::vector<std::string>({"backup", "fy2008"}));
  EXPECT_NE(AcctFile, nullptr);
}

}  // namespace

// A manifest as large as the check reads (a megabyte, 38,834 names) whose
// last name differs from an early one only in case: the pair is named as the
// manifest gives it (bench/backup_check.cpp times the check).
TEST_F(BackupRestoreTest, AManifestOfManyNamesIsCheckedForNamesTwice) {
  std::string text = "Fiscal Year = 2008\r\n";
  constexpr int kNames = 38834;
  for (int i = 0; i < kNames; ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "File = 0 00000000 %c%05d\r\n", i == kNames - 1 ? 'N' : 'n', i == kNames - 1 ? 7 : i);
    text += line;
  }
  ASSERT_LT(text.size(), 1u << 20);
  fs::create_directories(backup);
  WriteBytes(backup + "/manifest4.bu", text);
  BackupManifest manifest;
  const Outcome checked = CheckBackupSet(backup, "2008", "408", &manifest);
  EXPECT_NE(checked.Text().find("holds two files whose names differ only in case, n00007 and N00007"),
            std::string::npos)
      << checked.Text();
}

TEST_F(BackupRestoreTest, ACheckOfASetRefusesALinkToADeviceAndAFifoWithoutReadingThem) {
  BackupData(backup.c_str());
  const std::string record = backup + "/trans408.dat", saved = ReadBytes(record);
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", record); }},
      {"a FIFO", [&] { ::mkfifo(record.c_str(), 0600); }},
      {"a link to a whole copy", [&] {
         WriteBytes(home + "/elsewhere.dat", saved);
         fs::create_symlink(home + "/elsewhere.dat", record);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(record);
    c.make();
    // In a child, so that a check that never ends fails here after a while.
    const pid_t child = ::fork();
    if (child == 0) {
      ::alarm(10);
      BackupManifest manifest;
      const Outcome checked = CheckBackupSet(backup, "2008", "408", &manifest);
      const bool refused = !checked && checked.Text().find("the file trans408.dat cannot be read") != std::string::npos;
      ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the check did not end";
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

// The folder syncs that make the renames last come between the steps that
// depend on them.

TEST_F(BackupRestoreTest, ARestoreReplacesTheYearWholeWithoutTheJournalAndMarkOfTheBooksItReplaces) {
  BackupData(backup.c_str());
  CloseDataFiles();
  const Snapshot backedUp = Take(year.folder());
  ASSERT_EQ(year.Reopen(), 1);
  LeaveAPostingInItsJournal(year.folder(), &messages);
  messages.clear();
  RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  // The restored books as backed up: no posting of the replaced books
  // written into them, no journal and no mark left to act on them.
  CloseDataFiles();
  EXPECT_TRUE(Take(year.folder()) == backedUp) << ::testing::PrintToString(messages);
}

// The backup closes the year's files before it writes its journal; a
// failure before its copy (the journal, the working folder) is told and
// leaves the year open to read and save as before.
TEST_F(BackupRestoreTest, ABackupThatFailsBeforeItsCopyLeavesTheYearOpen) {
  const struct {
    const char* what;
    filecalls::Call call;
    std::string part;
  } cases[] = {
      {"its journal", filecalls::Call::Write, "yearop"},
      {"its working folder", filecalls::Call::MakeFolder, "/.backup-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    {
      FailingCalls calls;
      calls.FailOn(c.call, c.part, ENOSPC);
      BackupData(backup.c_str());
    }
    EXPECT_FALSE(messages.empty());
    ASSERT_NE(AcctFile, nullptr);
    AccountRecord account;
    EXPECT_EQ(ReadRecord(AcctFile, account, 0), 1);
    EXPECT_TRUE(WriteRecord(Apart(), AcctFile, account, 0));
    EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
  }
}

TEST_F(BackupRestoreTest, ABackupWritesAChangeWaitingInTheJournalIntoTheBooksFirstAndSaysSo) {
  LeaveAPostingInItsJournal(year.folder(), &messages);
  messages.clear();
  BackupData(backup.c_str());
  CloseDataFiles();
  // The set holds the books as the year's next open leaves them.
  const Snapshot books = Take(year.folder()), set = Take(backup);
  for (const char* name : {"acct408.dat", "trans408.dat", "suppt408.dat", "split408.dat"})
    EXPECT_EQ(set.at(name), books.at(name)) << name;
  EXPECT_FALSE(fs::exists(year.folder() + "/post408.jnl"));
  bool told = false;
  for (const std::string& m : messages) told = told || m.find("before the backup") != std::string::npos;
  EXPECT_TRUE(told) << ::testing::PrintToString(messages);
}

// The working folder's entry reaches the disk before the new set is built
// in it: the next start finishes the move from what it holds.
TEST_F(BackupRestoreTest, ABackupFlushesItsWorkingFolderBeforeItBuildsTheSetThere) {
  FailingCalls calls;
  BackupData(backup.c_str());
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::vector<std::string>& log = calls.Log();
  std::size_t made = 0;
  while (made < log.size() && log[made].rfind("MakeFolder " + backup + "/.backup-", 0) != 0) ++made;
  ASSERT_LT(made, log.size()) << ::testing::PrintToString(log);
  const std::string work = log[made].substr(std::strlen("MakeFolder "));
  std::size_t firstCopy = made, synced = made;
  while (firstCopy < log.size() && log[firstCopy].find(work + "/") == std::string::npos) ++firstCopy;
  while (synced < log.size() && log[synced] != "Sync " + backup) ++synced;
  EXPECT_LT(synced, firstCopy) << ::testing::PrintToString(log);
}

TEST_F(BackupRestoreTest, ABackupIntoANewFolderFlushesEachFolderItMadeBeforeItBuildsTheSetThere) {
  const std::string sets = home + "/sets", folder = sets + "/2008";
  FailingCalls calls;
  BackupData(folder.c_str());
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::vector<std::string>& log = calls.Log();
  std::size_t firstCopy = 0, synced = 0;
  while (firstCopy < log.size() && log[firstCopy].find(folder + "/.backup-") == std::string::npos) ++firstCopy;
  while (synced < log.size() && log[synced] != "Sync " + sets) ++synced;
  EXPECT_LT(synced, firstCopy) << ::testing::PrintToString(log);
}

TEST_F(BackupRestoreTest, TheBackupsMoveAndTheRestoresProgramFilesAreSyncedBeforeTheNextStepCounts) {
  BackupData(backup.c_str());
  WriteBytes(WorksheetFileName, "worksheets, later");
  FailingCalls calls;
  BackupData(backup.c_str());
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::vector<std::string>& log = calls.Log();
  const auto at = [&](const std::string& entry, std::size_t from = 0) {
    const auto it = std::find(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(), entry);
    return static_cast<std::size_t>(it - log.begin());
  };
  const std::size_t removed = at("Unlink " + backup + "/manifest4.bu");
  ASSERT_LT(removed, log.size()) << ::testing::PrintToString(log);
  std::size_t firstRename = removed;
  while (firstRename < log.size() && log[firstRename].rfind("Rename " + backup + "/", 0) != 0) ++firstRename;
  ASSERT_LT(firstRename, log.size());
  EXPECT_LT(at("Sync " + backup, removed), firstRename) << ::testing::PrintToString(log);

  calls.Reset();
  RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  const std::size_t placed = at("Rename " + std::string(WorksheetFileName));
  const std::size_t journalGone = at("Unlink " + YearJournalPath(ProgramFolder), placed);
  ASSERT_LT(journalGone, log.size()) << ::testing::PrintToString(log);
  EXPECT_LT(at("Sync " + home, placed), journalGone) << ::testing::PrintToString(log);
}

// Each file-system call of a backup over an older set, and of a restore,
// failing in turn: the user is told, and after the next start the backup
// folder holds a whole set (the old one or the new), the year and the
// program files are the old ones or the restored ones, nothing is left
// half done.
TEST_F(BackupRestoreTest, EveryFailedCallOfABackupOrARestoreIsToldAndLeavesTheFilesWhole) {
  BackupData(backup.c_str());
  const Snapshot oldSet = Take(backup);
  WriteBytes(WorksheetFileName, "worksheets, later");
  FailingCalls calls;
  BackupData(backup.c_str());
  ASSERT_TRUE(messages.empty());
  const Snapshot newSet = Take(backup);
  const int backupCalls = calls.Count();
  std::map<std::string, int> outcomes;
  const auto restart = [&] {
    CloseDataFiles();
    calls.Reset();
    RecoverYearOperations();
    ASSERT_EQ(OpenDatabase(YearFolder().c_str(), "08", 0), 1);
  };
  // Every call with EIO; the disk full, or gone read-only from there on,
  // for a sample.
  for (const int error : {EIO, ENOSPC, EROFS}) {
    for (int n = 0; n < backupCalls; ++n) {
      if (error != EIO && n % 3 != 0) continue;
      fs::remove_all(backup);
      fs::create_directories(backup);
      for (const auto& [name, bytes] : oldSet) WriteBytes(backup + "/" + name, bytes);
      messages.clear();
      calls.Reset();
      calls.Fail(n, error, error == EROFS);
      BackupData(backup.c_str());
      const std::string failed = calls.Log().size() > static_cast<std::size_t>(n) ? calls.Log()[n] : "?";
      SCOPED_TRACE(std::to_string(error) + " at " + failed);
      const bool told = !messages.empty();
      const bool journalLeft = fs::exists(YearJournalPath(ProgramFolder));
      restart();
      BackupManifest manifest;
      const Outcome checked = CheckBackupSet(backup, "2008", "408", &manifest);
      EXPECT_TRUE(checked) << checked.Text();
      const Snapshot now = Take(backup);
      bool asOld = true, asNew = true;
      for (const auto& [name, bytes] : now) {
        if (name == "manifest4.bu") continue;
        asOld = asOld && oldSet.count(name) && oldSet.at(name) == bytes;
        asNew = asNew && ((newSet.count(name) && newSet.at(name) == bytes) ||
                          (oldSet.count(name) && oldSet.at(name) == bytes && name.find(".bu") != std::string::npos));
      }
      EXPECT_TRUE(asOld || asNew) << "the backup folder holds a mixture";
      EXPECT_EQ(Folders(), std::vector<std::string>({"backup", "fy2008"}));
      for (const auto& e : fs::directory_iterator(backup)) EXPECT_FALSE(e.is_directory()) << e.path();
      // Not told only when the new set was made whole (a failure after it,
      // in removing the journal, has the next start remove it).
      if (!told) {
        EXPECT_EQ(now, newSet);
      }
      ++outcomes[!told                        ? "whole"
                 : asOld && now == oldSet      ? "told, the old set kept"
                 : journalLeft                 ? "told, the new set finished at the next start"
                                               : "told, the new set made without a program file"];
    }
  }
  for (const auto& [what, count] : outcomes) std::printf("backup: %d %s\n", count, what.c_str());

  // The restore of the new set over a year and program files that differ.
  const Snapshot yearBackedUp = Take(year.folder());
  calls.Reset();
  messages.clear();
  RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
  ASSERT_EQ(Problems(), std::vector<std::string>{});
  const int restoreCalls = calls.Count();
  const std::string worksheetsBackedUp = ReadBytes(WorksheetFileName);
  outcomes.clear();
  for (const int error : {EIO, ENOSPC, EROFS}) {
    for (int n = 0; n < restoreCalls; ++n) {
      if (error != EIO && n % 3 != 0) continue;
      WriteBytes(WorksheetFileName, "worksheets, changed since");
      messages.clear();
      calls.Reset();
      calls.Fail(n, error, error == EROFS);
      RestoreData(year.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
      const std::string failed = calls.Log().size() > static_cast<std::size_t>(n) ? calls.Log()[n] : "?";
      SCOPED_TRACE(std::to_string(error) + " at " + failed);
      const bool told = !Problems().empty();
      const bool journalLeft = fs::exists(YearJournalPath(ProgramFolder));
      restart();
      const std::string worksheets = ReadBytes(WorksheetFileName);
      EXPECT_TRUE(worksheets == worksheetsBackedUp || worksheets == "worksheets, changed since");
      EXPECT_EQ(Take(YearFolder()), yearBackedUp);  // the year's files are the backup's, as they were
      EXPECT_EQ(Folders(), std::vector<std::string>({"backup", "fy2008"}));
      ++outcomes[!told                           ? "restored whole"
                 : journalLeft                   ? "told, finished at the next start"
                 : worksheets == worksheetsBackedUp ? "told, restored"
                                                    : "told, the old files kept"];
    }
  }
  for (const auto& [what, count] : outcomes) std::printf("restore: %d %s\n", count, what.c_str());
}
