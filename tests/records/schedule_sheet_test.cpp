// The schedule sheet on the fixture year: its header and tab captions that
// count dates and participants, weekly and monthly generation with the
// overwrite question, duplicate and missing dates, participants' amounts,
// the one-schedule-per-account rule and the Initial Owed explanation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "RecordsTestUtil.h"
#include "common/Question.h"
#include "platform/propsheet/PropSheetDefs.h"
#include "platform/window/CommCtrlDefs.h"
#include "common/CommandIds.h"
#include "common/CommandRegistry.h"
#include "records/MemberCommands.h"
#include "records/SchDlg.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/OtherStores.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "support/GoldenImage.h"
#include "support/WrittenApart.h"

namespace {

// These tests drive the modal schedule sheet as a user would, with clicks, typed keys and tab
// changes, and compare what it shows and stores with the fixture year. Run builds a fresh sheet
// and hands a script to Drive, and the script works on the window until it clicks a button that
// closes it. Window texts and focus are copied to locals inside the script, because the windows
// are gone afterwards, while the sheet object and pos stay readable. A message box opens inside
// the click that causes it, so its answer is registered before that click.
void Set(HWND sheet, int id, const std::string& text) { SetWindowText(FindBelow(sheet, id), text.c_str()); }
std::string Text(HWND sheet, int id) {
  char buf[128] = "";
  GetWindowText(FindBelow(sheet, id), buf, sizeof buf);
  return buf;
}
// A click toggles the box, so a row already ticked would be cleared instead; the check reports
// that case by its row.
void Tick(HWND sheet, int row) {
  EXPECT_NE(SendMessage(FindBelow(sheet, IDC_SCH_PART0 + row), BM_GETCHECK, 0, 0), BST_CHECKED) << "row " << row;
  Click(sheet, IDC_SCH_PART0 + row);
}
std::string Tab(HWND sheet, int index) {
  char buf[64] = "";
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = buf;
  item.cchTextMax = sizeof buf;
  // The tab control is a direct child of the sheet, so GetDlgItem finds it; the other helpers use
  // FindBelow because their fields sit on pages inside the sheet.
  SendMessage(GetDlgItem(sheet, AFX_IDC_TAB_CONTROL), TCM_GETITEM, static_cast<WPARAM>(index),
              reinterpret_cast<LPARAM>(&item));
  return buf;
}
int ActiveTab(HWND sheet) {
  return static_cast<int>(SendMessage(GetDlgItem(sheet, AFX_IDC_TAB_CONTROL), TCM_GETCURSEL, 0, 0));
}
// The account that begins with `number` chosen from its list by the mouse.
void ChooseAccount(HWND sheet, const char* number) {
  HWND combo = FindBelow(sheet, IDC_SCH_ACCOUNT);
  // Starting at -1 searches the whole list for an entry that begins with the number, so "599"
  // finds "599 (Dues)". No match gives a negative result, and the assertion then leaves only this
  // helper, not the calling test.
  const int at = static_cast<int>(
      SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(number)));
  ASSERT_GE(at, 0) << number;
  EXPECT_TRUE(automation::ChooseItem(combo, at)) << number;
  automation::PumpUntilIdle();
}

class ScheduleSheetTest : public RecordDialogTest {
 protected:
  void SetUp() override {
    RecordDialogTest::SetUp();
    // The fixture year is a member, so it is constructed before SetUp runs and its files exist by
    // the time they are opened here.
    ASSERT_EQ(OpenScheduleFiles(), 1);
  }
  void TearDown() override {
    RecordDialogTest::TearDown();
    CloseScheduleFiles();
  }
  // Runs the sheet for a new schedule (name empty) or the named one; the
  // sheet object stays for the test to look at.
  int Run(const char* name, std::function<void(HWND)> script) {
    // A test may call Run more than once, so the position left by the previous run is cleared; it
    // stays -1 for a new schedule.
    pos = -1;
    if (name) {
      EXPECT_EQ(FindScheduleByName(0, name, &pos), 1);
    }
    // Assigning here destroys the sheet of the previous run, so a test must finish its checks on
    // sheet->m_edited or m_slots before it calls Run again.
    sheet = std::make_unique<CSchDlg>();
    sheet->m_bNew = name == nullptr;
    // The sheet works on the test's own pos. After a new schedule is saved, the tests read pos as
    // that schedule's place in ScheduleTable.byName.
    sheet->m_pPos = &pos;
    int result = 0;
    Drive("Schedule Information", std::move(script), [&] { result = static_cast<int>(sheet->DoModal()); });
    return result;
  }
  // A new schedule with a name, an account and one date, on the Dates page.
  static void Header(HWND h, const char* name, const char* account) {
    Set(h, IDC_SCH_NAME, name);
    ChooseAccount(h, account);
  }
  fixture::FiscalYear fy;
  std::unique_ptr<CSchDlg> sheet;
  int pos = -1;
};

TEST_F(ScheduleSheetTest, AnExistingScheduleOpensOnItsDatesWithCountsInTheTabs) {
  std::string tabs[3], name, account;
  int active = -1, focus = 0;
  bool prev = true;
  Run("Monthly Dues", [&](HWND h) {
    for (int i = 0; i < 3; ++i) tabs[i] = Tab(h, i);
    active = ActiveTab(h);
    name = Text(h, IDC_SCH_NAME);
    account = Text(h, IDC_SCH_ACCOUNT);
    prev = IsWindowEnabled(FindBelow(h, IDC_SCH_PREV)) != 0;
    focus = GetDlgCtrlID(GetFocus());
    automation::PumpUntilIdle();
    EXPECT_TRUE(golden::Matches("records/schedule_sheet.png", [&](const std::string& path) {
      return automation::RenderToPng(h, path);
    }));
    // Moving through the fields changes nothing.
    for (int id : {IDC_SCH_DATE0, IDC_SCH_AMOUNT0, IDC_SCH_DATE0 + 1, IDC_SCH_NAME}) {
      SetFocus(FindBelow(h, id));
      automation::PumpUntilIdle();
    }
    // Amount fields rewrite their text when they are left, so this guards against such a rewrite,
    // or a mere change of focus, counting as an edit.
    EXPECT_FALSE(sheet->m_dates.m_bChanged);
    EXPECT_FALSE(sheet->m_bChanged);
    // Clearing a participant counts at once.
    ClickTab(h, 2);
    Click(h, IDC_SCH_PART0);
    // The schedule opens with two participants, so unticking one must bring the caption to
    // "Participants (1)" without a save or a change of page. This replaces the caption read at the
    // start.
    tabs[2] = Tab(h, 2);
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(tabs[0], "Generate Dates");
  EXPECT_EQ(tabs[1], "Dates (3)");
  EXPECT_EQ(tabs[2], "Participants (1)");
  EXPECT_EQ(active, 1);
  EXPECT_EQ(name, "Monthly Dues");
  EXPECT_EQ(account, "599 (Dues)");
  EXPECT_FALSE(prev);  // one live schedule
  EXPECT_EQ(focus, IDC_SCH_NAME);
}

TEST_F(ScheduleSheetTest, GeneratesWeeklyAndMonthlyDatesAndAsksBeforeOverwriting) {
  std::string weeklyTab;
  int active = -1;
  Run(nullptr, [&](HWND h) {
    EXPECT_EQ(ActiveTab(h), 0);
    // With no range typed there is nothing to generate from, so the button starts disabled; the
    // two dates set next make it usable.
    EXPECT_FALSE(IsWindowEnabled(FindBelow(h, IDC_SCH_GENERATE)));
    Set(h, IDC_SCH_FIRST_DATE, "01/07/08");
    Set(h, IDC_SCH_SECOND_DATE, "01/28/08");
    Click(h, IDC_SCH_GENERATE);
    weeklyTab = Tab(h, 1);
    active = ActiveTab(h);
    EXPECT_EQ(Text(h, IDC_SCH_DATE0 + 3), "01/28/08");
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(weeklyTab, "Dates (4)");
  EXPECT_EQ(active, 1);
  // Weekly steps are seven days and the second date is included: January 7 plus three steps is
  // January 28, which makes four dates. The empty fifth entry shows that nothing was written past
  // them. These values come from the sheet's working copy, which keeps them although the answer No
  // discarded the save.
  const char* weekly[] = {"20080107", "20080114", "20080121", "20080128", ""};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(sheet->m_edited.dueDates[i], weekly[i]) << i;
  EXPECT_EQ(sheet->m_edited.frequency, 'W');

  Run(nullptr, [&](HWND h) {
    // Monthly has to be chosen, since the run above touched no frequency and ended with 'W'.
    Click(h, IDC_SCH_MONTHLY);
    Set(h, IDC_SCH_FIRST_DATE, "01/02/08");
    Set(h, IDC_SCH_SECOND_DATE, "04/30/08");
    Click(h, IDC_SCH_GENERATE);
    // Again, over dates: No keeps them, and the range typed stays.
    ClickTab(h, 0);
    Set(h, IDC_SCH_SECOND_DATE, "02/28/08");
    automation::ExpectMessageBox("Question", "Do you really wish to overwrite the schedule's current dates",
                                 ANSWER_NO);
    Click(h, IDC_SCH_GENERATE);
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  // Monthly repeats the weekday and its place in the month, not the day number. January 2, 2008 is
  // the first Wednesday, so the next dates are the first Wednesdays: February 6, March 5 and April
  // 2. The one after that, May 7, lies beyond April 30.
  const char* monthly[] = {"20080102", "20080206", "20080305", "20080402", ""};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(sheet->m_edited.dueDates[i], monthly[i]) << i;
  EXPECT_EQ(sheet->m_edited.frequency, 'M');
  // The range and the dates are kept apart: after the refused overwrite the range ends on February
  // 28 while the dates still run into April.
  EXPECT_STREQ(sheet->m_edited.secondDate, "20080228");
}

TEST_F(ScheduleSheetTest, RefusesMissingAndDuplicatedDatesOnTheDatesPage) {
  const struct {
    const char* dates[2];
    const char* message;
    int focus;
  } cases[] = {
      {{"", ""}, "Dates:  You must identify dates for the schedule", 0},
      {{"02/01/08", "02/01/08"}, "Date:  The date 02/01/08 is duplicated", IDC_SCH_DATE0},
      {{"02/01/08", "02/30/08"}, "Date:  Invalid date", IDC_SCH_DATE0 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    int active = -1, focus = 0;
    Run(nullptr, [&](HWND h) {
      Header(h, "Camp Fees", "520");
      ClickTab(h, 2);
      ClickTab(h, 1);
      Set(h, IDC_SCH_DATE0, c.dates[0]);
      Set(h, IDC_SCH_DATE0 + 1, c.dates[1]);
      // Leaving the Dates page before OK gives the later check its meaning: page 1 can be active
      // again only if the refusal brought it back. No participant is ticked either, so the dates
      // must be checked before the participants.
      ClickTab(h, 0);
      automation::ExpectMessageBox("Warning", c.message, IDOK);
      Click(h, IDOK);
      active = ActiveTab(h);
      focus = GetDlgCtrlID(GetFocus());
      automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
      Click(h, IDCANCEL);
    });
    EXPECT_EQ(active, 1);
    if (c.focus) {
      EXPECT_EQ(focus, c.focus);
    }
  }
}

// The explanation opens on the first key typed into an Initial Owed; the
// keys typed while it is up go on once it is answered, into the field and,
// after a Tab, into the next one.
TEST_F(ScheduleSheetTest, TheInitialOwedExplanationKeepsTheKeysTypedBehindIt) {
  int warnings = 0;
  automation::OnDialog("One Moment", [&](HWND) { ++warnings; }, IDOK);
  std::string typed, paid;
  Run(nullptr, [&](HWND h) {
    Header(h, "Camp Fees", "520");
    ClickTab(h, 2);
    Tick(h, 0);
    HWND owed = FindBelow(h, IDC_SCH_OWED0);
    automation::Click(owed, POINT{4, 4});
    automation::PumpUntilIdle();
    // Home and then End with its modifier select the whole field, so the typed amount replaces the
    // text already there.
    automation::PressKey(VK_HOME);
    automation::PressKey(VK_END, true);
    // The first of these five keys opens the explanation, and the other four, the Tab and the "2"
    // are sent without waiting for it to be answered. Losing any of them would show in one of the
    // two texts read below.
    automation::TypeText("10.00");
    automation::PressKey(VK_TAB);  // on to Initial Paid, typed behind it too
    automation::TypeText("2");
    automation::PumpUntilIdle();
    typed = Text(h, IDC_SCH_OWED0);
    paid = Text(h, IDC_SCH_PAID0);
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(typed, "$ 10.00");  // shown as an amount once left
  // The focus is still in Initial Paid, so its text is as typed, while Initial Owed was left and
  // has been rewritten as an amount.
  EXPECT_EQ(paid, "2");
}

TEST_F(ScheduleSheetTest, ParticipantsOwedAndPaidAndOneSchedulePerAccount) {
  const int schedules = ScheduleTable.liveCount;
  int warnings = 0;
  automation::OnDialog("One Moment", [&](HWND) { ++warnings; }, IDOK);
  const int result = Run(nullptr, [&](HWND h) {
    Header(h, "Camp Fees", "520");
    ClickTab(h, 1);
    Set(h, IDC_SCH_DATE0, "03/01/08");
    Set(h, IDC_SCH_AMOUNT0, "25");
    ClickTab(h, 2);
    automation::ExpectMessageBox("Warning", "Participants:  You must identify participants in the schedule", IDOK);
    Click(h, IDOK);
    Tick(h, 0);
    EXPECT_EQ(Tab(h, 2), "Participants (1)");
    // The first real change of an Initial Owed explains the field, once.
    SetFocus(FindBelow(h, IDC_SCH_OWED0));
    automation::PumpUntilIdle();
    SendMessage(FindBelow(h, IDC_SCH_OWED0), EM_SETSEL, 0, -1);
    automation::TypeText("12.5");
    automation::PumpUntilIdle();
    automation::PumpUntilIdle();
    SetFocus(FindBelow(h, IDC_SCH_PAID0));
    automation::PumpUntilIdle();
    SendMessage(FindBelow(h, IDC_SCH_PAID0), EM_SETSEL, 0, -1);
    automation::TypeText("2");
    automation::PumpUntilIdle();
    // Going back to change Initial Owed a second time, from 12.5 to 13, must not bring the
    // explanation up again; the count of one warning checks this.
    SetFocus(FindBelow(h, IDC_SCH_OWED0));
    automation::PumpUntilIdle();
    SendMessage(FindBelow(h, IDC_SCH_OWED0), EM_SETSEL, 0, -1);
    automation::TypeText("13");
    automation::PumpUntilIdle();
    SetFocus(FindBelow(h, IDOK));
    automation::PumpUntilIdle();
    Click(h, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(ScheduleTable.liveCount, schedules + 1);
  // Anna (the first holder) takes part with what was typed.
  bool found = false;
  // The loop has no upper bound and ends at the first row that cannot be read.
  for (int r = 0;; ++r) {
    ParticipantRecord p;
    if (ReadRecord(ParticipantFile, p, r) != 1) break;
    // pos is a place in name order, whereas participants refer to a schedule by its file row, so
    // byName translates one into the other. Slot 0 belongs to the box ticked in the script.
    if (p.scheduleRow == ScheduleTable.byName[static_cast<size_t>(pos)] && p.memberRow == sheet->m_slots[0].memberRow) {
      found = true;
      // Amounts are stored in cents: the last typed "13" gives 1300, replacing 12.5, and "2" gives
      // 200.
      EXPECT_EQ(p.initialOwed, 1300);
      EXPECT_EQ(p.initialPaid, 200);
    }
  }
  EXPECT_TRUE(found);

  // A second schedule on the dues account may not take in a member of the
  // first: the page shows the member and nothing is saved.
  const int live = ScheduleTable.liveCount;
  int focus = 0;
  Run(nullptr, [&](HWND h) {
    Header(h, "Extra Dues", "599");
    ClickTab(h, 1);
    // A date is needed so that the save gets past the check of the dates and reaches the rule
    // about the account.
    Set(h, IDC_SCH_DATE0, "03/01/08");
    ClickTab(h, 2);
    Tick(h, 1);
    ClickTab(h, 0);
    automation::ExpectMessageBox("Warning",
                                 "Participants:  Anna Smith may not be a participant.\nAnna already participates "
                                 "in a different 599 schedule",
                                 IDOK);
    Click(h, IDOK);
    focus = GetDlgCtrlID(GetFocus());
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(ScheduleTable.liveCount, live);
  EXPECT_EQ(focus, IDC_SCH_PART0 + 1);
}

TEST_F(ScheduleSheetTest, PassbookHolderTicksEveryActiveHolderThenClearsThem) {
  std::string first, second;
  Run(nullptr, [&](HWND h) {
    ClickTab(h, 2);
    Click(h, IDC_SCH_HOLDERS);
    first = Tab(h, 2);
    Click(h, IDC_SCH_HOLDERS);
    second = Tab(h, 2);
    // The two clicks cancel each other out, yet the question is still expected: the sheet
    // remembers that something was changed and does not compare with the start.
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(first, "Participants (4)");
  EXPECT_EQ(second, "Participants (0)");
  for (int i = 0; i < sheet->m_nHolders; ++i) EXPECT_EQ(sheet->m_slots[i].initialOwed, 0);
}

TEST_F(ScheduleSheetTest, EnterAddsAndClearsForTheNextAndPrevNextWrap) {
  std::string cleared;
  int active = -1;
  Run(nullptr, [&](HWND h) {
    Header(h, "Camp Fees", "520");
    ClickTab(h, 1);
    Set(h, IDC_SCH_DATE0, "03/01/08");
    ClickTab(h, 2);
    Tick(h, 2);
    SetFocus(FindBelow(h, IDC_SCH_NAME));
    automation::PumpUntilIdle();
    automation::PressKey(VK_RETURN);  // Enter outside OK: saved, and a blank schedule follows
    automation::PumpUntilIdle();
    cleared = Text(h, IDC_SCH_NAME);
    active = ActiveTab(h);
    // No question is expected here, because the blank schedule that follows a save counts as
    // unchanged.
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(cleared, "");
  EXPECT_EQ(active, 1);
  EXPECT_EQ(ScheduleTable.liveCount, 2);

  std::string next, prev;
  Run("Monthly Dues", [&](HWND h) {
    // In name order "Camp Fees" comes before "Monthly Dues", so Next from the last schedule wraps
    // to the first, and Prev from there wraps back to the last.
    automation::ExpectMessageBox("Information", "Starting at first schedule", IDOK);
    Click(h, IDC_SCH_NEXT);
    next = Text(h, IDC_SCH_NAME);
    automation::ExpectMessageBox("Information", "Going to last schedule", IDOK);
    Click(h, IDC_SCH_PREV);
    prev = Text(h, IDC_SCH_NAME);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(next, "Camp Fees");
  EXPECT_EQ(prev, "Monthly Dues");
}

TEST_F(ScheduleSheetTest, AltLCopiesTheFocusedAmountToEveryDate) {
  Run("Monthly Dues", [&](HWND h) {
    SetFocus(FindBelow(h, IDC_SCH_AMOUNT0 + 1));
    automation::PumpUntilIdle();
    SendMessage(FindBelow(h, IDC_SCH_AMOUNT0 + 1), EM_SETSEL, 0, -1);
    automation::TypeText("7");
    automation::PumpUntilIdle();
    automation::ExpectMessageBox("Question", "Set all amounts to $7.00", ANSWER_YES);
    automation::PressKey('L', false, false, true);
    automation::PumpUntilIdle();
    SetFocus(FindBelow(h, IDC_SCH_NAME));
    automation::PumpUntilIdle();
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sheet->m_edited.amounts[i], 700) << i;
  // The schedule has three dates, so only three amounts become 700; the fourth entry has no date
  // and must stay at zero.
  EXPECT_EQ(sheet->m_edited.amounts[3], 0);
}

TEST_F(ScheduleSheetTest, EditSchedulesListsThemAndOpensTheSheetWithTheFilesOpen) {
  ClearCommands();
  InstallMemberDialogs();
  for (UINT id : {ID_EDIT_SCOUTS, ID_EDIT_ADULTS, ID_EDIT_SUBUNITS, ID_EDIT_SCHEDULES, ID_EDIT_EQUIPMENT})
    EXPECT_NE(FindCommand(id), nullptr) << id;
  // The files opened by SetUp are closed so that the command has to open them itself; they must be
  // open while the sheet is up and closed once the command returns.
  CloseScheduleFiles();
  std::string list, sheetName;
  bool open = false;
  // The sheet opens inside the click on Edit, while the list is still modal, so its script is
  // registered before the list is driven.
  automation::OnDialog("Schedule Information", [&](HWND h) {
    sheetName = Text(h, IDC_SCH_NAME);
    open = ScheduleFile != nullptr && ParticipantFile != nullptr;
    Click(h, IDCANCEL);
  }, IDABORT);
  Drive("Schedule Management", [&](HWND h) {
    list = Caption(h);
    Click(h, IDC_REC_EDIT);
    Click(h, IDCANCEL);
  }, [] { FindCommand(ID_EDIT_SCHEDULES)(); });
  ClearCommands();
  EXPECT_EQ(list, "Schedule Management (1 schedule)");
  EXPECT_EQ(sheetName, "Monthly Dues");
  EXPECT_TRUE(open);
  EXPECT_EQ(ScheduleFile, nullptr);
  // TearDown closes these files, so they are opened again to leave the state SetUp made.
  ASSERT_EQ(OpenScheduleFiles(), 1);
}

// A schedule whose participants cannot be read is never shown half read:
// saving it would free every participant the load missed.
TEST_F(ScheduleSheetTest, AFailedLoadShowsABlankScheduleThatCannotBeSaved) {
  // Reads of the participant file fail (it is open for appending only).
  FILE* participants = ParticipantFile;
  ParticipantFile = std::fopen(ParticipantPath, "ab");
  ASSERT_NE(ParticipantFile, nullptr);
  std::string name, tab;
  bool ok = true, apply = true;
  // The load fails while the sheet is opening, before the script runs, so the answer must be
  // registered ahead of Run.
  automation::ExpectMessageBox("Error", "Failed read: participant", IDOK);
  const int result = Run("Monthly Dues", [&](HWND h) {
    std::fclose(ParticipantFile);
    // The readable file is put back before the clicks on OK and Apply, so that only the disabled
    // buttons, and not a still failing file, can keep the blank schedule from being saved.
    ParticipantFile = participants;
    name = Text(h, IDC_SCH_NAME);
    tab = Tab(h, 2);
    ok = IsWindowEnabled(GetDlgItem(h, IDOK)) != 0;
    apply = IsWindowEnabled(GetDlgItem(h, IDC_SCH_APPLY)) != 0;
    Click(h, IDOK);
    Click(h, IDC_SCH_APPLY);
    Click(h, IDCANCEL);
  });
  // If the script never ran, the append-only file is still in place; it is closed here so that the
  // rest of the test and TearDown get the real one.
  if (ParticipantFile != participants) {
    std::fclose(ParticipantFile);
    ParticipantFile = participants;
  }
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(name, "");
  EXPECT_EQ(tab, "Participants (0)");
  EXPECT_FALSE(ok);
  EXPECT_FALSE(apply);
  // Both scouts still take part.
  std::string again;
  Run("Monthly Dues", [&](HWND h) {
    again = Tab(h, 2);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(again, "Participants (2)");
}

// A member deleted whose dues the books keep (a conversion keeps them)
// takes part in the schedule still after a save that changes only its
// name: the sheet shows no row for him, and frees nothing it does not show.
TEST_F(ScheduleSheetTest, ASaveKeepsTheDuesOfADeletedMember) {
  MemberRow ben;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &ben, 4, 0, fixture::kBen), 1);
  ben.status = kStatusDeleted;
  ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &ben, fixture::kBen));
  // Ben's new status was written straight to the file, so the year is reopened to load it, with
  // the schedule files closed meanwhile.
  CloseScheduleFiles();
  ASSERT_EQ(fy.Reopen(), 1);
  ASSERT_EQ(OpenScheduleFiles(), 1);
  // Every participation of the schedule at `row`: member, owed, paid.
  const auto taking = [](int row) {
    std::vector<std::string> out;
    ParticipantRecord p;
    for (int r = 0; ReadRecord(ParticipantFile, p, r) == 1; ++r)
      if (p.scheduleRow == row)
        out.push_back(std::to_string(p.memberRow) + " " + std::to_string(p.initialOwed) + " " +
                      std::to_string(p.initialPaid));
    // Sorting makes the comparison independent of the order of the records in the file, which a
    // save may change.
    std::sort(out.begin(), out.end());
    return out;
  };
  ASSERT_EQ(FindScheduleByName(0, "Monthly Dues", &pos), 1);
  // The file row is kept rather than the position, because the rename to "Dues" can move the
  // schedule in name order.
  const int row = ScheduleTable.byName[static_cast<std::size_t>(pos)];
  const std::vector<std::string> before = taking(row);
  ASSERT_EQ(before.size(), 2u) << "Anna's and the deleted Ben's";
  std::string tab;
  Run("Monthly Dues", [&](HWND h) {
    tab = Tab(h, 2);
    Set(h, IDC_SCH_NAME, "Dues");
    Click(h, IDOK);
  });
  EXPECT_EQ(tab, "Participants (1)");
  // The sheet showed one participant, but both records, with their owed and paid amounts, must
  // still be there after the save.
  EXPECT_EQ(taking(row), before);
}

}  // namespace
