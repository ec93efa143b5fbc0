// The rollover dialog: its defaults, its spinners and first-month field,
// the checks of OK, Cancel's question, and the rollover it starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "YearTestUtil.h"
#include "common/CommandIds.h"
#include "common/CommandRegistry.h"
#include "app/Rollover.h"
#include "app/RolloverDlg.h"
#include "common/ConfigFile.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "platform/window/CtlDefs.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/HalfDoneMark.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "store/Records.h"
#include "store/YearFiles.h"
#include "support/WrittenApart.h"

namespace {

// A link to the program folder, made once per test run.
std::string ProgramLink() {
  const std::string link = std::string(ProgramFolder) + "-link";
  std::error_code ec;
  std::filesystem::remove(link, ec);
  std::filesystem::create_directory_symlink(ProgramFolder, link, ec);
  return link;
}

// A real click: radio buttons check themselves only then.
void ClickButton(HWND dlg, int id) {
  automation::Click(GetDlgItem(dlg, id), POINT{3, 3});
  automation::PumpUntilIdle();
}

class RolloverDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    MakeYearCurrent(fy);
  }
  void TearDown() override {
    EXPECT_TRUE(automation::PendingExpectations().empty());
    automation::ClearResponder();
    automation::ResetWindows();
  }
  // Runs the dialog on the loaded year's defaults; IDABORT when `act` left
  // it open.
  int Run(std::function<void(HWND)> act, RolloverFields* out = nullptr) {
    automation::OnDialog("Fiscal Year Rollover", std::move(act), IDABORT);
    CRolloverDlg dlg;
    XferRollover(0, dlg.m_fields);
    const int result = static_cast<int>(dlg.DoModal());
    if (out) *out = dlg.m_fields;
    return result;
  }
  // A known year 2007 beside the loaded one.
  void AddYearNode() {
    FiscalYearNode* node = FindYearNode("2007", 1, &YearList);
    std::snprintf(node->folder, sizeof node->folder, "%s/fy2007", fy.home().c_str());
    SortYearList();
  }
  fixture::FiscalYear fy;
};

TEST_F(RolloverDialogTest, DefaultsFollowTheLoadedYear) {
  RolloverFields f;
  ASSERT_EQ(XferRollover(0, f), 1);
  EXPECT_STREQ(f.year, "2009");
  EXPECT_STREQ(f.firstMonth, "Jan 2009");
  EXPECT_EQ(std::string(f.folder), fy.home() + "/fy2009");
  EXPECT_EQ(f.keepAllAccounts, 1);
  EXPECT_EQ(f.budgetMode, '2');
  EXPECT_EQ(f.keepAllFriends, 1);
  EXPECT_STREQ(f.years, "3");
  const struct {
    const char* folder;
    std::string expected;
  } cases[] = {
      {"/data/fy2008", "/data/fy2009"},
      {"/data/2008/books08", "/data/2008/books09"},
      {"/data/fy2008/current", fy.home() + "/fy2009"},
  };
  for (const auto& c : cases) {
    char out[260];
    DefaultRolloverFolder(c.folder, "2009", out, sizeof out);
    EXPECT_EQ(std::string(out), c.expected) << c.folder;
  }
  // A year folder made elsewhere in capitals is that folder.
  std::filesystem::create_directories(fy.home() + "/FY2009");
  char out[260];
  DefaultRolloverFolder("/data/current", "2009", out, sizeof out);
  EXPECT_EQ(std::string(out), fy.home() + "/FY2009");
}

TEST_F(RolloverDialogTest, SpinnersAndTheFirstMonthField) {
  std::string month, typed, down, years, yearsEnabled;
  ASSERT_EQ(Run([&](HWND h) {
    auto scroll = [h](int bar, int code) {
      SendMessage(h, WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(GetDlgItem(h, bar)));
      automation::PumpUntilIdle();
    };
    // The year stops at ten years after the loaded one.
    SetField(h, IDC_RO_YEAR, "2017");
    scroll(IDC_RO_YEAR_SPIN, SB_LINEUP);
    scroll(IDC_RO_YEAR_SPIN, SB_LINEUP);
    years = FieldText(h, IDC_RO_YEAR);
    scroll(IDC_RO_MONTH_SPIN, SB_LINEDOWN);
    down = FieldText(h, IDC_RO_MONTH);
    SetField(h, IDC_RO_MONTH, "9/08");
    SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_RO_MONTH, EN_KILLFOCUS),
                reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_RO_MONTH)));
    typed = FieldText(h, IDC_RO_MONTH);
    yearsEnabled = IsWindowEnabled(GetDlgItem(h, IDC_RO_YEARS)) ? "on" : "off";
    ClickButton(h, IDC_RO_FRIENDS_EXCLUDE);
    yearsEnabled += IsWindowEnabled(GetDlgItem(h, IDC_RO_YEARS)) ? " on" : " off";
    automation::ExpectMessageBox("Question", "Do you wish to cancel the rollover process", ANSWER_YES);
    Press(h, IDCANCEL);
  }), IDCANCEL);
  EXPECT_EQ(years, "2018");
  // The first month followed the year to 2018.
  EXPECT_EQ(down, "Dec 2017");
  EXPECT_EQ(typed, "Sep 2008");
  EXPECT_EQ(yearsEnabled, "off on");
}

// The first month follows a year typed or spun, whichever way the field is
// left; the focus passing through the year moves nothing.
TEST_F(RolloverDialogTest, TheFirstMonthFollowsTheNewYear) {
  std::string passed, typed, followed;
  RolloverFields out;
  std::filesystem::create_directories(fy.home() + "/fy2013");
  ASSERT_EQ(Run([&](HWND h) {
    SetField(h, IDC_RO_MONTH, "Mar 2009");
    SetFocus(GetDlgItem(h, IDC_RO_YEAR));
    automation::PumpUntilIdle();
    SetFocus(GetDlgItem(h, IDC_RO_FOLDER));
    automation::PumpUntilIdle();
    passed = FieldText(h, IDC_RO_MONTH);
    SetFocus(GetDlgItem(h, IDC_RO_YEAR));
    automation::PumpUntilIdle();
    SetField(h, IDC_RO_YEAR, "2012");
    SetFocus(GetDlgItem(h, IDC_RO_FOLDER));
    automation::PumpUntilIdle();
    typed = FieldText(h, IDC_RO_MONTH);
    followed = FieldText(h, IDC_RO_FOLDER);
    SetField(h, IDC_RO_FOLDER, (fy.home() + "/fy2013").c_str());
    SetFocus(GetDlgItem(h, IDC_RO_YEAR));
    automation::PumpUntilIdle();
    SetField(h, IDC_RO_YEAR, "2013");
    Press(h, IDOK);
  }, &out), IDOK);
  EXPECT_EQ(passed, "Mar 2009");
  EXPECT_EQ(typed, "Mar 2012");
  EXPECT_STREQ(out.firstMonth, "Mar 2013") << "Enter with the keys in the year";
  // The folder proposed follows the year; one chosen stays.
  EXPECT_EQ(followed, fy.home() + "/fy2012");
  EXPECT_EQ(std::string(out.folder), fy.home() + "/fy2013");
}

// A new year is made beside the years listed only as the treasurer
// agrees, each question naming the listed year: one that skips a listed
// year (its openings lacking what that year posted), one in another listed
// year's folder, one sharing months with a listed year other than the
// loaded one. No keeps the dialog open and makes nothing; a Yes goes to the
// run, which asks no more, and the year made opens.
TEST_F(RolloverDialogTest, OkAsksBeforeTheNewYearIsMadeInAListedYearsPlace) {
  // Fiscal year 2009 listed, its books in fy2009, dated from January 2010
  // by their unit file (months fiscal year 2010 would run by its start).
  const std::string fy2009 = fy.home() + "/fy2009", fy2010 = fy.home() + "/fy2010";
  std::filesystem::create_directories(fy2009);
  for (const auto& e : std::filesystem::directory_iterator(fy.folder())) {
    std::string name = e.path().filename().string();
    if (name.find("408") == std::string::npos) continue;
    name.replace(name.find("408"), 3, "409");
    std::filesystem::copy_file(e.path(), fy2009 + "/" + name);
  }
  std::string unit = ReadBytes(fy2009 + "/unit409.dat");
  unit.replace(unit.find("Fiscal Date = 002008"), 20, "Fiscal Date = 002009");
  WriteBytes(fy2009 + "/unit409.dat", unit);
  FiscalYearNode* node = FindYearNode("2009", 1, &YearList);
  std::snprintf(node->folder, sizeof node->folder, "%s", fy2009.c_str());
  SortYearList();
  std::filesystem::create_directories(fy2010);
  const struct {
    const char* what;
    const char* year;
    const char* month;
    std::string folder;
    std::string asked;
  } rows[] = {
      {"a year skipping fiscal year 2009", "2010", "Jan 2010", fy2010,
       "Fiscal year 2010 would be made from fiscal year 2008, the year loaded, skipping fiscal year 2009 (its books "
       "in " + fy2009 + "), listed between them: its openings would be fiscal year 2008's closing figures, lacking "
       "all that year posted."},
      {"a year before the loaded one", "2007", "Jan 2007", fy.home() + "/fy2007",
       "Fiscal year 2007 would be made from fiscal year 2008, the year loaded, a later year: its openings would be "
       "fiscal year 2008's closing figures."},
      {"a year in fiscal year 2009's folder", "2010", "Jan 2010", fy2009, "is where fiscal year 2009 is listed"},
      {"a year sharing months with fiscal year 2009", "2010", "Jun 2009", fy2010,
       "Fiscal year 2010 from Jun 2009 would share Jun 2009 to Dec 2009 with fiscal year 2009 (Jan 2009 to Dec 2009, "
       "its books in " + fy2009 + ")"},
  };
  std::filesystem::create_directories(fy.home() + "/fy2007");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    for (const int answer : {ANSWER_NO, ANSWER_YES}) {
      SCOPED_TRACE(answer == ANSWER_YES ? "Yes" : "No");
      std::vector<std::string> asked;
      automation::SetResponder([&](const automation::ModalInfo& info) {
        if (info.caption != "Question") return IDOK;
        asked.push_back(info.text);
        return info.text.find(r.asked) != std::string::npos ? answer : static_cast<int>(ANSWER_YES);
      });
      RolloverFields f;
      const int result = Run([&](HWND h) {
        // The year typed and left first, as the treasurer fills the fields.
        SetFocus(GetDlgItem(h, IDC_RO_YEAR));
        automation::PumpUntilIdle();
        SetField(h, IDC_RO_YEAR, r.year);
        SetFocus(GetDlgItem(h, IDC_RO_MONTH));
        automation::PumpUntilIdle();
        SetField(h, IDC_RO_MONTH, r.month);
        SetField(h, IDC_RO_FOLDER, r.folder.c_str());
        Press(h, IDOK);
      }, &f);
      std::size_t named = 0;
      for (const std::string& text : asked) named += text.find(r.asked) != std::string::npos ? 1 : 0;
      EXPECT_EQ(named, 1u) << ::testing::PrintToString(asked);
      EXPECT_EQ(result, answer == ANSWER_YES ? IDOK : IDABORT);
      if (answer == ANSWER_NO) continue;
      // The run's own checks ask no more of it.
      asked.clear();
      const int newYear = std::atoi(r.year);
      EXPECT_TRUE(NewYearFollowsLoaded(newYear, &f.agreed));
      EXPECT_TRUE(NewYearMonthsTaken(newYear, std::string(r.month).substr(0, 3).c_str(), std::atoi(r.month + 4),
                                     &f.agreed));
      EXPECT_TRUE(NewYearFolderTaken(r.year, r.folder, &f.agreed));
      EXPECT_TRUE(asked.empty()) << ::testing::PrintToString(asked);
    }
    automation::ClearResponder();
  }
}

TEST_F(RolloverDialogTest, ARelativeFolderIsRecordedAbsolute) {
  AnswerEveryBox();
  RolloverFields f;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(fy.home());
  const int result = Run([&](HWND h) {
    SetField(h, IDC_RO_FOLDER, "years/../next");
    Press(h, IDOK);
  }, &f);
  std::filesystem::current_path(before);
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(std::string(f.folder), fy.home() + "/next");
}

// A folder the treasurer types that is not there, and that they decline to
// make, needs no further word, also when their way to it is through a link.
TEST_F(RolloverDialogTest, DecliningToMakeTheTypedFolderNeedsNoFurtherWord) {
  for (const std::string& above : {fy.home(), ProgramLink()}) {
    SCOPED_TRACE(above);
    std::vector<std::string> shown;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      shown.push_back(info.text);
      return info.text.find("does not exist") != std::string::npos ? ANSWER_NO : IDOK;
    });
    EXPECT_EQ(Run([&](HWND h) {
      SetField(h, IDC_RO_FOLDER, above + "/not-made");
      Press(h, IDOK);
    }), IDABORT);
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_NE(shown[0].find("Do you wish to create it"), std::string::npos) << shown[0];
    EXPECT_FALSE(std::filesystem::exists(above + "/not-made"));
    automation::ClearResponder();
  }
}

TEST_F(RolloverDialogTest, OkRefusesWhatCannotBeRolledOver) {
  AddYearNode();
  const struct {
    int id;
    std::string text;
    const char* message;
  } cases[] = {
      {IDC_RO_YEAR, "2019", "Fiscal Year:  "},
      {IDC_RO_YEAR, "", "Fiscal Year:  "},
      {IDC_RO_YEAR, "2008", "You may not rollover to the current year"},
      {IDC_RO_YEAR, "2007", "FY07 already exists."},
      {IDC_RO_MONTH, "Foo 2009", "First Month:  "},
      // One range, the one the new year's open takes.
      {IDC_RO_MONTH, "Jan 2014", "First Month:  Fiscal year 2009 cannot start in Jan 2014: fiscal year 2009 may "
                                 "start in any month from Feb 2008 to Dec 2009"},
      // Months the field takes that fiscal year 2009 may not start in: its
      // open would refuse the year.
      {IDC_RO_MONTH, "Jan 2010", "First Month:  Fiscal year 2009 cannot start in Jan 2010: fiscal year 2009 may "
                                 "start in any month from Feb 2008 to Dec 2009"},
      {IDC_RO_MONTH, "Sep 2010", "First Month:  Fiscal year 2009 cannot start in Sep 2010"},
      {IDC_RO_MONTH, "Jan 2008", "First Month:  Fiscal year 2009 cannot start in Jan 2008"},
      {IDC_RO_FOLDER, fy.home(), "You may not use the program's folder as a data folder"},
      {IDC_RO_FOLDER, fy.home() + "/", "You may not use the program's folder as a data folder"},
      {IDC_RO_FOLDER, ProgramLink(), "You may not use the program's folder as a data folder"},
      {IDC_RO_FOLDER, fy.home() + "/./fy2008", kLoadedYearFolderRefusal},
      {IDC_RO_YEARS, "5", "Years:  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string>& shown = AnswerEveryBox();
    if (c.text == "2007") automation::ExpectMessageBox("Question", "FY07 already exists", ANSWER_NO);
    EXPECT_EQ(Run([&](HWND h) {
      if (c.id == IDC_RO_YEARS) ClickButton(h, IDC_RO_FRIENDS_EXCLUDE);
      SetField(h, c.id, c.text);
      Press(h, IDOK);
    }), IDABORT);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().rfind(c.message, 0), 0u) << shown.back();
    automation::ClearResponder();
  }
}

// A first month that makes the new year share months with the loaded one
// (Jan 2008 to Dec 2008) is asked about before anything is done: No keeps
// the dialog open and rolls nothing over; Yes rolls over, the rollover's
// own check asking no more, and the new year opens so.
TEST_F(RolloverDialogTest, OkAsksBeforeTheNewYearSharesMonthsWithTheLoadedOne) {
  for (const int answer : {ANSWER_NO, ANSWER_YES}) {
    SCOPED_TRACE(answer == ANSWER_YES ? "Yes" : "No");
    std::vector<std::string>& shown = AnswerEveryBox();
    automation::AlwaysAnswer("Progress", "", IDOK);
    automation::ExpectMessageBox("Question",
                                 "Fiscal year 2009 from Dec 2008 would share Dec 2008 with fiscal year 2008 (Jan "
                                 "2008 to Dec 2008, its books in " + fy.folder() + ")",
                                 answer);
    RolloverFields f;
    const int result = Run([&](HWND h) {
      SetField(h, IDC_RO_MONTH, "Dec 2008");
      Press(h, IDOK);
    }, &f);
    EXPECT_TRUE(automation::PendingExpectations().empty());
    if (answer == ANSWER_NO) {
      EXPECT_EQ(result, IDABORT);
      EXPECT_FALSE(std::filesystem::exists(fy.home() + "/fy2009"));
    } else {
      ASSERT_EQ(result, IDOK);
      shown.clear();
      ASSERT_EQ(XferRollover(1, f), 1);
      EXPECT_EQ(JoinedBoxTexts(shown).find("would share"), std::string::npos) << JoinedBoxTexts(shown);
      EXPECT_STREQ(CurrentFiscalYear, "2009");
      EXPECT_EQ(FiscalFirstMonth, 11);
      EXPECT_EQ(FiscalStartYear, 2008);
    }
    automation::ClearResponder();
  }
}

// The question that replaces a listed year says how many of its entries
// the replacement drops (deleted ones are none), and keeps its first words
// when the year's books are not there to be read. (What it says of the
// other records: tests/app/rollover_losses_test.cpp.)
TEST_F(RolloverDialogTest, TheOverwriteQuestionCountsTheEntriesDropped) {
  AddYearNode();
  const std::string folder = fy.home() + "/fy2007";
  const std::string file = folder + "/" + YearFileName(*YearFileOfPath(TransPath), "07");
  const struct {
    std::vector<char> statuses;  // one transaction each; none: no file at all
    const char* question;
  } cases[] = {
      {{kStatusLive, kStatusDeleted, kStatusLive},
       "FY07 already exists.  Overwriting it drops the 2 entries made in FY07.\n\nDo you wish to overwrite it"},
      {{kStatusDeleted, kStatusLive},
       "FY07 already exists.  Overwriting it drops the 1 entry made in FY07.\n\nDo you wish to overwrite it"},
      {{kStatusDeleted},
       "FY07 already exists.  It holds no entries, and nothing that this rollover would not make again.\n\nDo you "
       "wish to overwrite it"},
      {{}, "FY07 already exists.\n\nDo you wish to overwrite it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!c.statuses.empty()) {
      std::filesystem::create_directories(folder);
      std::FILE* out = std::fopen(file.c_str(), "wb");
      ASSERT_NE(out, nullptr);
      LONG id = 1;
      for (char status : c.statuses) {
        TransactionRecord t;
        t.id = id++;
        t.account = 101;
        t.status = status;
        BYTE bytes[kTransactionRecordSize];
        Pack(t, bytes);
        ASSERT_EQ(std::fwrite(bytes, sizeof bytes, 1, out), 1u);
      }
      std::fclose(out);
    }
    std::vector<std::string>& shown = AnswerEveryBox();
    automation::ExpectMessageBox("Question", c.question, ANSWER_NO);
    EXPECT_EQ(Run([&](HWND h) {
      SetField(h, IDC_RO_YEAR, "2007");
      Press(h, IDOK);
    }), IDABORT);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "FY07 already exists.");
    automation::ClearResponder();
  }
}

TEST_F(RolloverDialogTest, OkRollsOverAndRemembersTheOptions) {
  std::vector<std::string>& shown = AnswerEveryBox();
  RolloverFields f;
  ASSERT_EQ(Run([&](HWND h) {
    ClickButton(h, IDC_RO_BUDGET_EXCLUDE);
    ClickButton(h, IDC_RO_KEEP_ACCOUNTS);
    Press(h, IDOK);
  }, &f), IDOK);
  ASSERT_EQ(XferRollover(1, f), 1);
  EXPECT_STREQ(CurrentFiscalYear, "2009");
  EXPECT_EQ(std::string(CurrentYearNode->folder), fy.home() + "/fy2009");
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "ROVER");
  char a[4], b[4], c[4], d[4];
  GetSettingText(s, 'A', "", a);
  GetSettingText(s, 'B', "", b);
  GetSettingText(s, 'C', "", c);
  GetSettingText(s, 'D', "", d);
  CloseSettingsSection(s);
  EXPECT_STREQ(a, "N");
  EXPECT_STREQ(b, "3");
  EXPECT_STREQ(c, "Y");
  EXPECT_STREQ(d, "3");
  (void)shown;
}

// File > New run as the treasurer runs it ends by saying what the new year
// holds, as it opened: its accounts' openings by kind, the equipment (the
// tent and the canoe), the passbooks (Anna's 40.00 and Ben's 60.00, Carl's
// and the patrol's empty) and what the reserves hold for them (Anna 30.00,
// Ben 50.00), the schedule, the two friends and the budgets.
TEST_F(RolloverDialogTest, TheCommandEndsSayingWhatTheNewYearHolds) {
  std::vector<std::string>& shown = AnswerEveryBox();
  automation::AlwaysAnswer("Progress", "", IDOK);
  InstallFiscalYearCommands();
  automation::OnDialog("Fiscal Year Rollover", [](HWND h) { Press(h, IDOK); }, IDABORT);
  FindCommand(ID_FILE_ROLLOVER)();
  automation::ClearResponder();
  ASSERT_STREQ(CurrentFiscalYear, "2009");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(),
            "Fiscal year 2009 is open, made from what fiscal year 2008 closed with. It holds:\n\n10 accounts: the cash, "
            "bank and other asset accounts open at $1420.00 (the equipment on account 399 at $200.00, 2 items), the "
            "liability accounts at $0.00 and the reserve accounts at $60.00; the income and expense accounts open at "
            "$0.00.\n\n4 passbooks opening at $100.00 in all, and $80.00 of the reserves held for their members.\n\n1 "
            "schedule and 2 friends of scouting; budgets made from 2008's actual figures.\n\nIt holds no transactions "
            "yet.");
}

// A member deleted while the books keep his reserve (as converted books
// keep Ben's 50.00 in 710): the new year holds it for no member, and the
// command's last words say so, naming it, and count it no longer among
// what the reserves hold for their members. What of it stays in 710, the
// unit's own, is what 710 closed with beyond Anna's reserve (30.00 of the
// 60.00 as the fixture has it); where Anna's reserve takes all of it, or
// more than 710 holds, nothing stays, and the words say what the account
// holds.
struct HeldForNoMember {
  const char* what;
  LONG annaMore;          // added to Anna's opening reserve in 710
  const char* heldForMembers;
  const char* words;      // after the paragraph's lead
};

class ReserveHeldForNoMemberTest : public RolloverDialogTest,
                                   public ::testing::WithParamInterface<HeldForNoMember> {};

TEST_P(ReserveHeldForNoMemberTest, TheCommandSaysWhatBecomesOfIt) {
  const HeldForNoMember& r = GetParam();
  MemberRow ben;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &ben, 4, 0, fixture::kBen), 1);
  ben.status = kStatusDeleted;
  ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &ben, fixture::kBen));
  ASSERT_EQ(OpenReserveFile(), 1);
  for (int row = 0;; ++row) {
    ReserveRecord rec;
    const int read = ReadRecord(ReserveFile, rec, row);
    ASSERT_NE(read, 0);
    if (read == -1) break;
    if (rec.account != 710 || rec.memberRow != fixture::kAnna) continue;
    rec.amount += r.annaMore;
    ASSERT_TRUE(WriteRecord(Apart(), ReserveFile, rec, row));
    break;
  }
  CloseReserveFile();
  ASSERT_EQ(fy.Reopen(), 1);
  std::vector<std::string>& shown = AnswerEveryBox();
  automation::AlwaysAnswer("Progress", "", IDOK);
  InstallFiscalYearCommands();
  automation::OnDialog("Fiscal Year Rollover", [](HWND h) { Press(h, IDOK); }, IDABORT);
  FindCommand(ID_FILE_ROLLOVER)();
  automation::ClearResponder();
  ASSERT_STREQ(CurrentFiscalYear, "2009");
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find(std::string("and ") + r.heldForMembers + " of the reserves held for their members"),
            std::string::npos)
      << shown.back();
  const std::string lead = "\n\nWhat fiscal year 2008 held in reserve for members it no longer counts (who left, or "
                           "were deleted while the books kept their reserve) ";
  const std::size_t at = shown.back().find(lead);
  ASSERT_NE(at, std::string::npos) << shown.back();
  EXPECT_EQ(shown.back().substr(at + lead.size()), r.words);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReserveHeldForNoMemberTest,
    ::testing::Values(
        HeldForNoMember{"SomeStays", 0, "$30.00",
                        "is held for no member from now on. Of Jones, Ben's $50.00 in 710, $30.00 stays as the unit's "
                        "own: 710 closed at $60.00, $30.00 of it held for its other members."},
        HeldForNoMember{"AllStays", -2000, "$10.00",
                        "stays in the reserve accounts as the unit's own, held for no member: Jones, Ben's $50.00 in "
                        "710."},
        HeldForNoMember{"NoneStays", 3000, "$60.00",
                        "is held for no member from now on. Of Jones, Ben's $50.00 in 710, nothing stays: 710 closed "
                        "at $60.00, $60.00 of it held for its other members."},
        HeldForNoMember{"NoneStaysOfLessThanTheOthersHold", 5000, "$80.00",
                        "is held for no member from now on. Of Jones, Ben's $50.00 in 710, nothing stays: 710 closed "
                        "at $60.00, less than its other members' reserves, which add up to $80.00."}),
    [](const ::testing::TestParamInfo<HeldForNoMember>& info) { return std::string(info.param.what); });

// Books of the new year in the chosen folder that the list does not name
// there (another program folder made or finished that year there): OK asks
// before the rollover replaces them, naming the entries it drops, and a No
// keeps the dialog open.
TEST_F(RolloverDialogTest, OkAsksBeforeReplacingAnUnlistedYearsBooksInTheFolder) {
  const std::string folder = fy.home() + "/fy2009";
  std::filesystem::create_directories(folder);
  std::FILE* out = std::fopen((folder + "/" + YearFileName(*YearFileOfPath(TransPath), "09")).c_str(), "wb");
  ASSERT_NE(out, nullptr);
  for (LONG id = 1; id <= 2; ++id) {
    TransactionRecord t;
    t.id = id;
    t.account = 101;
    t.status = kStatusLive;
    BYTE bytes[kTransactionRecordSize];
    Pack(t, bytes);
    ASSERT_EQ(std::fwrite(bytes, sizeof bytes, 1, out), 1u);
  }
  std::fclose(out);
  const char* question =
      "FY09 already exists.  Overwriting it drops the 2 entries made in FY09.\n\nDo you wish to overwrite it";
  for (const int answer : {ANSWER_NO, ANSWER_YES}) {
    SCOPED_TRACE(answer == ANSWER_NO ? "No" : "Yes");
    std::vector<std::string>& shown = AnswerEveryBox();
    automation::ExpectMessageBox("Question", question, answer);
    RolloverFields f;
    const int result = Run([&](HWND h) {
      SetField(h, IDC_RO_FOLDER, folder);
      Press(h, IDOK);
    }, &f);
    if (answer == ANSWER_NO) {
      EXPECT_EQ(result, IDABORT);
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.back(), "FY09 already exists.");
    } else {
      EXPECT_EQ(result, IDOK);
      EXPECT_EQ(std::string(f.folder), folder);
    }
    automation::ClearResponder();
  }
}

// What an earlier version's stopped rollover left of the new year in the
// chosen folder (its mark, no books), the list not naming the year there:
// OK asks before replacing it, as for books found there, naming the folder
// as the year's own and why it is not offered to be listed (only the
// program folder that wrote the mark settles it). No keeps the dialog open
// and the folder as it was; Yes rolls over, the year whole, nothing asked
// again.
TEST_F(RolloverDialogTest, OkAsksBeforeReplacingAnUnlistedYearAnOperationLeftHalfDone) {
  const std::string folder = fy.home() + "/fy2009";
  std::filesystem::create_directories(folder);
  WriteBytes(HalfDoneMarkPath(folder, "09"),
             FormatHalfDoneMark({"Rollover", "2009", fy.home(), ProgramFolderTag(fy.home())}));
  const std::map<std::string, std::string> left = Snapshot(folder);
  for (const int answer : {ANSWER_NO, ANSWER_YES}) {
    SCOPED_TRACE(answer == ANSWER_NO ? "No" : "Yes");
    std::vector<std::string>& shown = AnswerEveryBox();
    automation::ExpectMessageBox(
        "Question",
        "FY09 already exists.\n\n" + folder + " holds the books of fiscal year 2009 as a year's own folder does, not "
        "a backup set, but they are not offered to be listed where they lie: Fiscal year 2009 in " + folder +
        " is not opened: a rollover of fiscal year 2009 made by the program started from the program folder " +
        fy.home() + " was stopped part-way, so its books are not whole. That program folder holds no journal of it "
        "any more, so no start of the program finishes or undoes it: restore the year from a backup, which replaces "
        "it whole.\n\nDo you wish to overwrite it",
        answer);
    RolloverFields f;
    const int result = Run([&](HWND h) {
      SetField(h, IDC_RO_FOLDER, folder);
      Press(h, IDOK);
    }, &f);
    automation::ClearResponder();
    if (answer == ANSWER_NO) {
      EXPECT_EQ(result, IDABORT);
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.back(), "FY09 already exists.");
      EXPECT_EQ(Snapshot(folder), left);
      EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
      continue;
    }
    ASSERT_EQ(result, IDOK);
    AnswerEveryBox();
    ASSERT_EQ(XferRollover(1, f), 1) << ::testing::PrintToString(shown);
    for (const std::string& text : shown)
      EXPECT_EQ(text.find("Do you want the rollover to replace them"), std::string::npos) << text;
    EXPECT_STREQ(CurrentFiscalYear, "2009");
    EXPECT_EQ(std::string(CurrentYearNode->folder), folder);
    EXPECT_FALSE(std::filesystem::exists(HalfDoneMarkPath(folder, "09")));
    CloseDataFiles();
    EXPECT_EQ(OpenDatabase(folder.c_str(), "09", 0), 1) << ::testing::PrintToString(shown);
  }
}

}  // namespace

TEST(RolloverCommandTest, FileNewIsServedOnceInstalled) {
  RegisterCommand(ID_FILE_ROLLOVER, nullptr);
  EXPECT_EQ(FindCommand(ID_FILE_ROLLOVER), nullptr);
  InstallFiscalYearCommands();
  EXPECT_NE(FindCommand(ID_FILE_ROLLOVER), nullptr);
  RegisterCommand(ID_FILE_ROLLOVER, nullptr);
}
