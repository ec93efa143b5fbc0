// The job's setters, words, status lines, result and status file, and the
// wizard's own routines.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "OldInstall.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "store/YearFiles.h"
#include "store/FailingCalls.h"
#include "wizard/Conversion.h"
#include "wizard/Routines.h"

namespace {

// Runs one fresh job through the given statuses in order and answers the status file's whole text.
// The file is read in binary so that its line end is compared as written, and it is removed
// afterwards so that the next call can't read this one's result.
std::string StatusFileAfter(std::initializer_list<int> values) {
  CConversion job;
  std::string path = (std::filesystem::temp_directory_path() / "kestrova-wizard-status.txt").string();
  job.SetStatusFile(path);
  for (int v : values) job.SetStatus(v);
  job.WriteStatusFile();
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return text;
}

// The wizard converts a year's files by rows of its own, each with its
// converter: every per-year row is a file of the table of a year's files
// the open names by a path, and every such file has its row (the
// account-group files, opened by their stem, are made empty apart).
TEST(WizardFilesTest, EveryFileOfAYearHasItsConverterRow) {
  // Counts the matching rows instead of stopping at the first, so a stem listed twice fails the
  // test just as a missing one does. The extension has to match as well: a per-year row with the
  // right stem but another extension counts as none.
  auto rowOf = [](const char* stem) {
    int rows = 0;
    for (const ConversionFileType& type : ConversionFileTypeTable)
      if (type.perYear && std::strcmp(type.stem, stem) == 0 && std::strcmp(type.extension, kYearFileExtension) == 0)
        ++rows;
    return rows;
  };
  int named = 0;
  for (const YearFileKind& kind : kYearFiles) {
    if (!kind.path) continue;
    ++named;
    EXPECT_EQ(rowOf(kind.stem), 1) << kind.stem;
  }
  int perYear = 0;
  for (const ConversionFileType& type : ConversionFileTypeTable) perYear += type.perYear ? 1 : 0;
  // The loop above finds a kind without its row; this finds the reverse. If more rows are per-year
  // than kinds are named, some row converts a file that no named kind stands for.
  EXPECT_EQ(perYear, named);
}

// The statuses add up over the run, and the code is worked out from the whole set, not from the
// last one. Success with an error gives 1, while the same error with no success beside it gives 2.
TEST(Job, ResultCodeInTheStatusFile) {
  EXPECT_EQ(StatusFileAfter({}), "-1\n");
  EXPECT_EQ(StatusFileAfter({kStatusSkipped}), "-1\n");
  // A cancelled run reads like one that did nothing, even when a year had succeeded before it.
  EXPECT_EQ(StatusFileAfter({kStatusSuccessful, kStatusCancelled}), "-1\n");
  EXPECT_EQ(StatusFileAfter({kStatusSuccessful, kStatusSkipped}), "0\n");
  EXPECT_EQ(StatusFileAfter({kStatusSuccessful, kStatusError}), "1\n");
  EXPECT_EQ(StatusFileAfter({kStatusError}), "2\n");
  // Unlike an error, a failure outweighs the success beside it: the code is 2, not 1.
  EXPECT_EQ(StatusFileAfter({kStatusSuccessful, kStatusFailed}), "2\n");
}

// Lines keep the order in which they were added, not the order of the years. The tabs line up the
// words at column 16 with tab stops of eight: "2001:" takes 5 columns and needs two tabs,
// "Configuration:" takes 14 and needs one.
TEST(Job, StatusLinesAndRefusedStatus) {
  CConversion job;
  job.AddStatus("2001", kStatusSuccessful);
  job.AddStatus("Configuration", kStatusFailed);
  job.AddStatus("1999", kStatusSkipped);
  EXPECT_EQ(job.GetStatusLines(),
            (std::vector<std::string>{"2001:\t\tSuccessful", "Configuration:\tFailed", "1999:\t\tSkipped"}));
  // Kept to show that a refused status, too high or negative, leaves the flags gathered so far as
  // they were.
  const int flags = job.GetStatusFlags();
  EXPECT_EQ(job.SetStatus(32), 0);
  EXPECT_EQ(job.GetErrorText(), "Invalid status:  32");
  EXPECT_EQ(job.SetStatus(-1), 0);
  EXPECT_EQ(job.GetStatusFlags(), flags);
}

// One job goes through all the types, so each call must replace the words of the type before it.
// The refused 7 then leaves the last accepted type, 6, in place.
TEST(Job, WordsByApplicationType) {
  CConversion job;
  const struct {
    int type;
    const char* product;
    const char* subunit;
  } cases[] = {{0, "TroopTallyo", "Patrol"}, {1, "PackTallyo", "Den"},   {2, "CrewTallyo", "Patrol"},
               {3, "TeamTallyo", "Squad"},   {4, "TroopTallyo", "Patrol"}, {5, "ScoutTallyo", "Group"},
               {6, "ScoutTallyo", "Group"}};
  for (const auto& c : cases) {
    ASSERT_EQ(job.SetAppType(c.type), 1);
    EXPECT_EQ(job.GetProductName(), c.product);
    EXPECT_EQ(job.GetSubunitWord(true), c.subunit);
  }
  EXPECT_EQ(job.SetAppType(7), 0);
  EXPECT_EQ(job.GetErrorText(), "Invalid application type - 7");
  EXPECT_EQ(job.GetAppType(), 6);
}

// The previous installation's folder is the treasurer's pick: named in
// another case (older installations came from systems blind to case), it
// is the folder as the folder above lists it, also when that folder is
// reached through a link.
TEST(Job, TheOldFolderNamedInAnotherCaseIsTheOneItsFolderAboveLists) {
  oldinst::OldInstall inst(3);
  const std::string link = inst.Base() + "/link";
  std::filesystem::create_directory_symlink(inst.Base(), link);
  // Only the folder's own name takes the case found on disk. The path in front of it stays as
  // given, so in the last case the link is kept and not resolved to the folder it leads to.
  const struct {
    std::string given, kept;
  } cases[] = {
      {inst.OldFolder(), inst.OldFolder()},
      {inst.Base() + "/oldtroop", inst.OldFolder()},
      {link + "/OLDTROOP", link + "/OldTroop"},
  };
  for (const auto& c : cases) {
    CConversion job;
    ASSERT_EQ(job.SetOldFolder(c.given), 1) << c.given << ": " << job.GetErrorText();
    EXPECT_EQ(job.GetOldFolder(), c.kept);
  }
}

// The steps build on each other: the old folder can be refused as equal to the new one only once
// the install folder is set, and the root folder as equal to the old one only once that is set.
TEST(Job, FolderSettersCheckInOrder) {
  oldinst::OldInstall inst(3);
  CConversion job;
  EXPECT_EQ(job.SetOldFolder(""), 0);
  EXPECT_EQ(job.GetErrorText(), "A value must be supplied for the previous installation folder");
  // The answer has to be laid before the call, because the box comes up inside the setter.
  automation::ExpectMessageBox(
      "Question", "Folder does not exist:  \"" + inst.Base() + "/missing\".\n\nDo you wish to create it?", IDNO);
  EXPECT_EQ(job.SetInstallFolder(inst.Base() + "/missing"), 0);
  EXPECT_EQ(job.GetErrorText(), "Folder creation cancelled");
  EXPECT_EQ(job.GetInstallFolder(), "");
  ASSERT_EQ(job.SetInstallFolder(inst.NewFolder()), 1);
  EXPECT_EQ(job.SetOldFolder(inst.NewFolder()), 0);
  EXPECT_EQ(job.GetErrorText(), "The previous installation folder may not be the same as the new installation folder");
  ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
  EXPECT_EQ(job.SetRootFolder(inst.OldFolder()), 0);
  EXPECT_EQ(job.GetErrorText(), "The destination folder may not be the same as the previous installation's folder");
  automation::ExpectMessageBox("Question",
                               "Folder does not exist:  \"" + inst.Base() + "/other\".\n\nDo you wish to create it?", IDNO);
  EXPECT_EQ(job.SetRootFolder(inst.Base() + "/other"), 0);
  EXPECT_EQ(job.GetErrorText(), "Folder creation cancelled");
  // No call of SetRootFolder has succeeded, yet the root folder reads as the install folder
  // accepted earlier; the declined creation did not disturb it.
  EXPECT_EQ(job.GetRootFolder(), inst.NewFolder());
  // The empty first entry is passed over, and the refusal names the second.
  EXPECT_EQ(job.SetNewFolders({"", inst.Base() + "/a*b"}), 0);
  EXPECT_EQ(job.GetErrorText(), "Invalid characters in Folder name:  \"" + inst.Base() + "/a*b\": \"" + inst.Base() + "/a*b\"");
  EXPECT_EQ(job.SetOldVersion(0), 0);
  EXPECT_EQ(job.GetErrorText(), "Old version cannot be set to \"unknown\"");
  EXPECT_EQ(job.SetOldVersion(4), 0);
  EXPECT_EQ(job.GetErrorText(), "Old version cannot be the same as the new version");
}

TEST(Routines, MoneyDatesAndNames) {
  // Halves round away from zero on both sides: 0.125 is held exactly in a float, makes 12.5 cents,
  // and gives 13 or -13.
  EXPECT_EQ(wiz::ToCents(0.125f), 13);
  EXPECT_EQ(wiz::ToCents(-0.125f), -13);
  EXPECT_EQ(wiz::ToCents(1.999f), 200);
  EXPECT_EQ(wiz::ToCents(12.345f), 1235);
  EXPECT_EQ(wiz::ToCents(-12.345f), -1235);
  EXPECT_EQ(wiz::ToCents(0.004f), 0);
  // Two-digit years turn over between 50 and 51: 51 is read as 1951, 50 as 2050.
  EXPECT_EQ(wiz::ExpandOldDate("510101"), "19510101");
  EXPECT_EQ(wiz::ExpandOldDate("500101"), "20500101");
  EXPECT_EQ(wiz::ExpandOldDate("991231"), "19991231");
  EXPECT_EQ(wiz::ExpandOldDate(""), "");
  // The last argument is the month the fiscal year starts in. With a start in September 2001,
  // March falls in 2002 and October still in 2001; month 13 is no month and gets the year 0000.
  EXPECT_EQ(wiz::PrefixFiscalYear("0315", 2001, 9), "20020315");
  EXPECT_EQ(wiz::PrefixFiscalYear("1015", 2001, 9), "20011015");
  EXPECT_EQ(wiz::PrefixFiscalYear("1315", 2001, 9), "00001315");
  EXPECT_EQ(wiz::JoinMarkedName(0, "Carl", "Brown"), "*Brown, Carl");
  EXPECT_EQ(wiz::JoinMarkedName(1, "Anna", "Smith"), " Smith, Anna");
  EXPECT_EQ(wiz::FormatErrorTextStr(4, "x.dat"), "Failed create: x.dat");
  EXPECT_EQ(wiz::FormatErrorTextStr(18, "x"), "Unknown error: x");
  EXPECT_EQ(wiz::FormatErrorTextStr(-1, nullptr), "Unknown error: ???");
  // Long names are kept whole.
  std::string longName(400, 'n');
  EXPECT_EQ(wiz::FormatErrorTextStr(7, longName), "Failed open: " + longName);
}

TEST(Routines, MessagesGetTheirFullStopAndKinds) {
  automation::ExpectMessageBox("Error", "One line.", IDOK);
  automation::ExpectMessageBox("Information", "Two\nlines", IDOK);
  automation::ExpectMessageBox("Prompt", "Ready.\n\nSelect OK when ready.", IDCANCEL);
  EXPECT_EQ(wiz::DispMessage("One line", wiz::kError), 1);
  EXPECT_EQ(wiz::DispMessage("Two\nlines", wiz::kInformation), 1);
  EXPECT_EQ(wiz::DispMessage("Ready", wiz::kPrompt), 0);
  automation::ExpectMessageBox("Question", "Go on?", IDCANCEL);
  // Cancel answers 0 and No answers 2, so a caller can tell giving up from declining.
  EXPECT_EQ(wiz::AskQuestion("Go on", 'N', 1), 0);
  const auto& log = automation::ModalLog();
  ASSERT_FALSE(log.empty());
  // The 'N' passed above must make No, the second button, the default, so that a bare Enter does
  // not agree.
  EXPECT_EQ(log.back().type & MB_DEFMASK, MB_DEFBUTTON2);
  // A question that ends with a sentence saying what an answer does shows
  // as written: never ".?".
  automation::ExpectMessageBox("Question", "Go on? No stops here.", IDNO);
  EXPECT_EQ(wiz::AskQuestion("Go on? No stops here.", 'N', 0), 2);
  // An expected box that never came up would otherwise go unnoticed.
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST(Routines, ValidatePath) {
  oldinst::OldInstall inst(1);
  std::string path = inst.NewFolder() + "/My Books/";
  // "" when the path is taken, else the refusal's words.
  const auto refusal = [&](int flags) {
    // ValidatePath rewrites the path it is given. The lambda holds the test's own variable by
    // reference, so the checks after a call see the tidied form: the trailing slash gone,
    // backslashes turned into slashes.
    const Outcome valid = wiz::ValidatePath(path, flags);
    return valid ? std::string() : valid.Text();
  };
  EXPECT_EQ(refusal(wiz::kPathFolder), "");
  EXPECT_EQ(path, inst.NewFolder() + "/My Books");
  path = "C:\\Old\\FY98";
  EXPECT_EQ(refusal(wiz::kPathFolder), "");
  EXPECT_EQ(path, "C:/Old/FY98");
  path = "a*b";
  EXPECT_EQ(refusal(wiz::kPathFolder), "Invalid characters in Folder name:  \"a*b\"");
  // A "?" is said what it stands for: the program shows it for a character
  // of a name it cannot show.
  path = inst.NewFolder() + "/Alt ?";
  EXPECT_EQ(refusal(wiz::kPathFolder).rfind("Folder name:  \"" + path + "\": \"?\" names no character", 0), 0u)
      << refusal(wiz::kPathFolder);
  path = inst.NewFolder();
  EXPECT_EQ(refusal(wiz::kPathFolder | wiz::kPathMustNotExist), "Folder already exists");
  path = inst.NewFolder() + "/missing";
  EXPECT_EQ(refusal(wiz::kPathFolder | wiz::kPathMustExist), "Folder does not exist:  \"" + path + "\"");
  const std::string missing = path;
  path = missing + "/books.dat";
  // For a file it is the folder above that must be there, even without kPathMustExist, and the
  // refusal names that folder and not the file.
  EXPECT_EQ(refusal(wiz::kPathFile), "Folder does not exist:  \"" + missing + "\"");
  path = missing;
  automation::ExpectMessageBox("Question", "Do you wish to create it", IDYES);
  EXPECT_EQ(refusal(wiz::kPathFolder | wiz::kPathMustExist | wiz::kPathAskCreate), "");
  EXPECT_FALSE(std::filesystem::exists(path));  // the caller creates what it needs
  automation::ExpectMessageBox("Question", "Do you wish to create it", IDNO);
  // Called directly, since the lambda keeps only the words and would lose whether the outcome was
  // a cancellation.
  const Outcome declined = wiz::ValidatePath(path, wiz::kPathFolder | wiz::kPathMustExist | wiz::kPathAskCreate);
  EXPECT_TRUE(declined.WasCancelled());
  EXPECT_EQ(declined.Text(), "Folder creation cancelled");
  // A look that does not answer is told, never taken for a folder that is
  // not there (and offered to be made).
  failing_calls::RefuseFolder(inst.NewFolder(), EIO);
  path = missing;
  const Outcome unknown = wiz::ValidatePath(path, wiz::kPathFolder | wiz::kPathMustExist | wiz::kPathAskCreate);
  // Lifted before the checks, so that the refusal does not outlast the one look it is meant for.
  failing_calls::RefuseFolder("");
  EXPECT_EQ(unknown.TextWithReason(), "Folder cannot be looked at:  \"" + missing + "\": Input/output error");
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

}  // namespace
