/*
 * Exercises the unit wording and its text macros, the stored print settings, and the checks of
 * typed fields, date pairs and paths. The wording lives in globals that SetUnitType,
 * SetMonthMacros and ProgramVersion fill, so those tests set them first and put the unit type back
 * to 0 at the end. The print tests save through SavePrintSettings into a settings file in a
 * temporary folder, then look both at the raw records and at what GetPrintSettings makes of them.
 * The validators return a verdict and write a message; where a path check asks a question, its
 * answer must be queued before the call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/PrintSettings.h"
#include "common/Settings.h"
#include "common/UnitVocab.h"
#include "common/Version.h"
#include "platform/testing/Automation.h"

TEST(UnitVocabulary, WordsTitlesAndResourceIds) {
  ProgramVersion.SetVersion("2", "11");
  SetUnitType(1);
  EXPECT_STREQ(UnitWord, "pack");
  EXPECT_STREQ(SubunitNoun, "Den");
  EXPECT_STREQ(ProgramName, "Dorrick");
  EXPECT_STREQ(ProgramTitle, "Dorrick Quorrin");
  EXPECT_STREQ(ProgramNameVersion, "Dorrick 2.11");
  EXPECT_EQ(DataVersion.GetAppName(), "Dorrick Database");
  EXPECT_STREQ(NotepadFileName, "vdwin.txt");
  EXPECT_STREQ(MemberKindWords[2], "Den");
  SetUnitType(4);
  // Splash and toolbar ids are globals that follow the unit type just as the words do, so they are
  // read again after each switch.
  EXPECT_EQ(SplashBitmapId, 265);
  EXPECT_EQ(ToolbarResourceId, 254);
  SetUnitType(5);
  EXPECT_STREQ(MasterAppName, "Brindlex AHG");
  EXPECT_EQ(SplashBitmapId, 266);  // no pictures of its own: the troop's
  // These globals outlive the test; type 0 is put back so that a later test does not start with
  // type 5's words.
  SetUnitType(0);
}

TEST(UnitVocabulary, TextMacros) {
  ProgramVersion.SetVersion("2", "11");
  SetUnitType(1);
  // The month argument counts from 0: 6 makes &month01 JULY, and &month12, eleven months on, wraps
  // round to JUNE.
  SetMonthMacros(6);
  // A macro's case picks the case of its word (&unit gives "pack", &Unit gives "Pack"), &title
  // gives the short ProgramName rather than ProgramTitle, and an "&" that starts no macro turns
  // into a blank, which leaves three blanks in "Fish   chips".
  const std::pair<const char*, const char*> cases[] = {
      {"Each &subunit of the &unit", "Each den of the pack"},
      {"&Subunit and &Unit", "Den and Pack"},
      {"About &vtitle", "About Dorrick 2.11"},
      {"&title for &master_app", "Dorrick for Harrowin"},
      {"&month01 to &month12", "JULY to JUNE"},
      {"Fish & chips", "Fish   chips"},
      {"no macros", "no macros"},
  };
  for (const auto& c : cases) {
    // The expansion is done in place and may lengthen the text, so the buffer is larger than the
    // input and its full size is passed.
    char text[64];
    std::strcpy(text, c.first);
    ExpandTextMacros(text, sizeof text);
    EXPECT_STREQ(text, c.second) << c.first;
  }
  // "Dorrick 2.11" has 12 characters and needs 13 bytes with its terminator; 12 bytes hold 11
  // characters, so the last "1" is cut and the text still ends properly.
  char small[12] = "&vtitle";
  ExpandTextMacros(small, sizeof small);
  EXPECT_STREQ(small, "Dorrick 2.1");  // stops at the buffer's end
  SetMonthMacros(0);
  SetUnitType(0);
}

namespace {
// Gives each print test its own settings file and a fresh printer record, since both are reached
// through globals.
class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(SettingsFileName, sizeof SettingsFileName, "%s", (dir / "udata4.dat").c_str());
    ThePrintSetup = PrintSetupRecord{};
  }
  void TearDown() override {
    // The global path would otherwise go on naming this fixture's folder after the test is over.
    SettingsFileName[0] = '\0';
    ThePrintSetup = PrintSetupRecord{};
  }
  // Returns the key letters stored for one section, in the order their records lie in the file.
  std::string Keys(const char* section) {
    std::string keys;
    std::string bytes = ReadBytes(SettingsFileName);
    // Records are 536 bytes each, with the section name at byte 0 and the key letter at byte 9; a
    // shorter tail is passed over. The comparison takes in the name's terminator, so "PAGE7" does
    // not also match a section such as "PAGE70".
    for (std::size_t at = 0; at + 536 <= bytes.size(); at += 536)
      if (bytes.compare(at, std::strlen(section) + 1, std::string(section) + '\0') == 0) keys += bytes[at + 9];
    return keys;
  }
  TempFolder dir;
};
}  // namespace

TEST_F(PrintTest, DefaultsRaisedToThePrinter) {
  // Nothing has been saved, so defaults come back, but a margin may not lie inside the strip the
  // printer cannot reach: the bottom one rises to 0.6 while the left one stays at 0.75.
  ThePrintSetup.unprintableBottom = 0.6f;
  char face[255];
  int size, weight, italic, portrait;
  float l, r, t, b;
  GetPrintSettings(3, 0, face, sizeof face, &size, &weight, &italic, &portrait, &l, &r, &t, &b);
  EXPECT_STREQ(face, "Arial");
  EXPECT_EQ(size, 10);
  EXPECT_EQ(weight, 400);
  EXPECT_EQ(italic, 0);
  EXPECT_EQ(portrait, 0);
  EXPECT_FLOAT_EQ(l, 0.75f);
  EXPECT_FLOAT_EQ(b, 0.6f);
}

TEST_F(PrintTest, PagesKeepOnlyWhatDiffersAndNothingIsLost) {
  SavePrintSettings(0, "Times", 10, 700, 0, 1, 0.75f, 0.75f, 0.75f, 0.5f);
  // Just the face (A) and the weight (C) differ from the defaults, Arial and 400; the other values
  // leave no record.
  EXPECT_EQ(Keys("PRINT"), "AC");
  SavePrintSettings(7, "Times", 10, 700, 0, 1, 1.0f, 0.75f, 0.75f, 0.5f, 1);
  // A page is compared with what "PRINT" holds, not with the defaults: Times and 700 are not
  // stored again, and the left margin of 1.0 (F) is the one record. Page 8 likewise stores just
  // its orientation (E).
  EXPECT_EQ(Keys("PAGE7"), "F");
  SavePrintSettings(8, "Times", 10, 700, 0, 0, 0.75f, 0.75f, 0.75f, 0.5f, 1);
  EXPECT_EQ(Keys("PAGE8"), "E");

  char face[255];
  int weight, portrait;
  float left;
  // Null is passed for each value the caller does not want. The face and weight come from "PRINT",
  // the left margin from page 7's own record.
  GetPrintSettings(7, 1, face, sizeof face, nullptr, &weight, nullptr, &portrait, &left, nullptr, nullptr, nullptr);
  EXPECT_STREQ(face, "Times");
  EXPECT_EQ(weight, 700);
  EXPECT_FLOAT_EQ(left, 1.0f);
  GetPrintSettings(8, 1, nullptr, 0, nullptr, nullptr, nullptr, &portrait, &left, nullptr, nullptr, nullptr);
  EXPECT_EQ(portrait, 0);
  EXPECT_FLOAT_EQ(left, 0.75f);  // page 7's margin is page 7's only
  // Saving "PRINT" again unchanged keeps the non-default choice.
  SavePrintSettings(0, "Times", 10, 700, 0, 1, 0.75f, 0.75f, 0.75f, 0.5f);
  // A save that took Times for unchanged and dropped its record would give Arial here.
  GetPrintSettings(0, 1, face, sizeof face, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_STREQ(face, "Times");
}

TEST(Validation, FieldsNumbersDatesAndTimes) {
  // Each row is one call of ValidateField. An empty optional field passes whatever its kind,
  // blanks alone count as empty, and the message begins with the field's name, its first letter
  // capitalised, or with no prefix when the name is empty.
  const struct {
    const char* name;
    const char* text;
    int required;
    int kind;
    // Read according to the kind: VN_ flags for numbers, DF_ formats for dates and times. VN_WHOLE
    // goes by the way the number is written, so "1.0" is refused.
    int flags;
    // Limits are written in the field's own format; null sets none.
    const char* min;
    const char* max;
    const char* message;  // null: accepted
  } cases[] = {
      {"Name", "", 0, FIELD_NUMBER, 0, nullptr, nullptr, nullptr},
      {"name", "", 1, FIELD_TEXT, 0, nullptr, nullptr, "Name:  A value must be supplied"},
      {"", "  ", 1, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr, "A value must be supplied"},
      {"Amount", "-12.5", 1, FIELD_NUMBER, 0, nullptr, nullptr, nullptr},
      {"Amount", "+12", 1, FIELD_NUMBER, 0, nullptr, nullptr, nullptr},
      {"Amount", "12-", 1, FIELD_NUMBER, 0, nullptr, nullptr, "Amount:  Invalid number"},
      {"Amount", "1.2.3", 1, FIELD_NUMBER, 0, nullptr, nullptr, "Amount:  Invalid number"},
      {"Count", "1.0", 1, FIELD_NUMBER, VN_WHOLE, nullptr, nullptr, "Count:  Value must be a whole number"},
      {"Count", "120", 1, FIELD_NUMBER, VN_WHOLE, "1", "99", "Count:  Value out of range (1 - 99)"},
      {"Date", "20040229", 1, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr, nullptr},
      {"Date", "20030229", 1, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr, "Date:  Invalid day (01-28)"},
      {"Date", "20030431", 1, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr, "Date:  Invalid day (01-30)"},
      {"Date", "20031301", 1, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr, "Date:  Invalid month (01-12)"},
      {"Date", "20x30101", 1, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr, "Date:  Invalid year (0000-9999)"},
      {"Date", "Mar 2003", 1, FIELD_DATE, DF_MON_YYYY, nullptr, nullptr, nullptr},
      {"Date", "Mrz 2003", 1, FIELD_DATE, DF_MON_YYYY, nullptr, nullptr, "Date:  Invalid month (JAN, etc)"},
      {"Time", "240000", 1, FIELD_DATE, DF_HHMISS, nullptr, nullptr, nullptr},
      {"Time", "240100", 1, FIELD_DATE, DF_HHMISS, nullptr, nullptr, "Time:  Invalid minute (must be 00 when hh is 24)"},
      {"Time", "126000", 1, FIELD_DATE, DF_HHMISS, nullptr, nullptr, "Time:  Invalid minute (00-59)"},
      {"Date", "20040101", 1, FIELD_DATE, DF_YYYYMMDD, "20030101", "20031231",
       "Date:  Value out of range (01/01/03 - 12/31/03)"},
      // A range is told with the parts its field holds (the rollover's first
      // month: a month of a year).
      {"First Month", "Jan 2032", 1, FIELD_DATE, DF_MON_YYYY, "Jan 2022", "Dec 2031",
       "First Month:  Value out of range (Jan 2022 - Dec 2031)"},
      {"Month", "01/32", 1, FIELD_DATE, DF_MM_YY_SPLIT, "01/22", "12/31",
       "Month:  Value out of range (01/22 - 12/31)"},
      {"Day", "12/31", 1, FIELD_DATE, DF_MM_DD_SPLIT, "01/01", "06/30", "Day:  Value out of range (01/01 - 06/30)"},
      {"Date", "January 01, 2004", 1, FIELD_DATE, DF_LONG, "January 01, 2003", "December 31, 2003",
       "Date:  Value out of range (01/01/03 - 12/31/03)"},
  };
  for (const auto& c : cases) {
    char text[64];
    // The validator takes a writable buffer because it may change the text, as VF_UPPER does
    // below.
    std::strcpy(text, c.text);
    char message[256] = "";
    bool ok = ValidateField(c.name, text, c.required, c.kind, c.flags, c.min, c.max, message);
    EXPECT_EQ(ok, c.message == nullptr) << c.text;
    if (c.message) {
      EXPECT_STREQ(message, c.message) << c.text;
    }
  }
  char upper[16] = "troop 12";
  EXPECT_TRUE(ValidateField("Unit", upper, 1, FIELD_TEXT, VF_UPPER, nullptr, nullptr, nullptr, 0));
  EXPECT_STREQ(upper, "TROOP 12");
}

TEST(Validation, DatePairWithinTheFiscalYear) {
  std::strcpy(FiscalStartDate, "20030701");
  std::strcpy(FiscalEndDate, "20040630");
  char message[256];
  EXPECT_TRUE(ValidateDatePair("20030801", "20030901", nullptr, nullptr, message));
  EXPECT_FALSE(ValidateDatePair("20040701", "20040702", nullptr, nullptr, message));
  // 20040701 is one day past the fiscal year's end.
  EXPECT_STREQ(message, "First Date:  Value out of range (07/01/03 - 06/30/04)");
  CString text;
  EXPECT_FALSE(ValidateDatePairStr("20030901", "20030801", nullptr, nullptr, text));
  // The second date's lower limit is the first date, not the start of the year: 08/01/03 lies
  // within the year but before 09/01/03.
  EXPECT_EQ(text, "Second Date:  Value out of range (09/01/03 - 06/30/04)");
}

TEST(Validation, PathsKeepTheirCaseAndAskAsTheFlagsSay) {
  TempFolder dir;
  char message[512];
  char path[MAX_PATH];
  // Each box names the folder or file it speaks of.
  std::snprintf(path, sizeof path, "%s/Backup/", dir.path().c_str());
  // Queued before the call that asks; the last argument, 2, is the answer Yes.
  automation::ExpectMessageBox(
      "Question", "Folder does not exist:  \"" + dir.path() + "/Backup\".\n\nDo you wish to create it?", 2);
  EXPECT_TRUE(ValidatePath(path, VP_FOLDER | VP_MUST_EXIST | VP_OFFER_CREATE, message));
  EXPECT_EQ(std::string(path), dir.path() + "/Backup");  // case kept, trailing "/" dropped
  // Yes makes the path acceptable but does not create the folder: the same path, now checked
  // without the offer, is still reported missing.
  EXPECT_FALSE(ValidatePath(path, VP_FOLDER | VP_MUST_EXIST, message));
  EXPECT_EQ(std::string(message), "Folder does not exist:  \"" + dir.path() + "/Backup\"");
  std::snprintf(path, sizeof path, "%s", dir.path().c_str());
  EXPECT_FALSE(ValidatePath(path, VP_FOLDER | VP_MUST_NOT_EXIST, message));
  EXPECT_EQ(std::string(message), "Folder already exists:  \"" + dir.path() + "\"");
  std::snprintf(path, sizeof path, "%s/a*b", dir.path().c_str());
  EXPECT_FALSE(ValidatePath(path, VP_FOLDER, message));
  EXPECT_STREQ(message, "Invalid characters found");
  std::snprintf(path, sizeof path, "%s/none/file.txt", dir.path().c_str());
  // With VP_FILE the last part is a file name, so the folder looked for is the part before it, and
  // it must exist even without VP_MUST_EXIST.
  EXPECT_FALSE(ValidatePath(path, VP_FOLDER | VP_FILE, message));
  EXPECT_EQ(std::string(message), "Folder does not exist:  \"" + dir.path() + "/none\"");
  // The unnamed stream closes at the end of the statement, so the file is on disk before the
  // check.
  std::ofstream(dir / "kept.txt") << "x";
  std::snprintf(path, sizeof path, "%s/kept.txt", dir.path().c_str());
  automation::ExpectMessageBox(
      "Question", "File already exists:  \"" + dir.path() + "/kept.txt\".\n\nDo you wish to overwrite it?", 2);
  EXPECT_TRUE(ValidatePath(path, VP_FOLDER | VP_FILE | VP_ASK_OVERWRITE, message));
  // An expectation left over would mean that one of the two questions was not asked.
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

// A "?" is what the program shows for a character of a name it cannot
// show: the check of a path holding one says what it stands for, naming
// the name where the folder above lists one shown so, never "Invalid
// characters found".
TEST(Validation, AQuestionMarkInAPathIsSaidToStandForANameTheProgramCannotShow) {
  TempFolder dir;
  // The byte 0xDC followed by "m" is not valid UTF-8, so the program shows this name as "Stick
  // ?mlaut". The file system must accept such a name.
  std::filesystem::create_directory(dir / "Stick \xDCmlaut");
  const struct {
    const char* what;
    std::string path;
    std::string says;
  } rows[] = {
      {"a name the folder above lists", dir / "Stick ?mlaut/backup2",
       "\"?\" stands for a character the program cannot show of the name \"Stick ?mlaut\" in " + dir.path() +
           " (its name on the disk holds bytes that are no UTF-8 text (0xDC)"},
      {"none that shows so", dir / "Other ?/backup", "\"?\" names no character of a file or folder"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    char path[MAX_PATH], message[1024] = "";
    std::snprintf(path, sizeof path, "%s", r.path.c_str());
    // VP_OFFER_CREATE is set but no answer is queued: the "?" has to be refused before any offer
    // to create the folder.
    EXPECT_FALSE(ValidateField("Backup Path", path, 1, FIELD_PATH, VP_FOLDER | VP_MUST_EXIST | VP_OFFER_CREATE, nullptr,
                               nullptr, message));
    const std::string said = message;
    // rfind with position 0 matches at the start only, so the message must begin with this text
    // and may go on after it.
    EXPECT_EQ(said.rfind("Backup Path:  " + r.says, 0), 0u) << said;
    EXPECT_NE(said.find("leave that part of the path as"), std::string::npos) << said;
    EXPECT_EQ(said.find("Invalid characters"), std::string::npos) << said;
  }
  // No folder with a literal "?" in its name may be left behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "Stick ?mlaut"));
}
