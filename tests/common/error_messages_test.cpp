/*
 * Follows an error from its index and item, through the formatted text, to the message box, the
 * installed presenter or the trace file that receives it. Boxes are modal, so an answer is
 * arranged before the call that shows one, and the log of boxes is inspected afterwards. The code
 * under test keeps process-wide state: the unit type, the presenter, the trace log and the last
 * prompt's answer. Tests that change the unit type, the presenter or the trace log put them back
 * before they end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "CommonTestUtil.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Trace.h"
#include "common/UnitVocab.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/window/Window.h"

TEST(ErrorText, TemplatesIndexesAndItems) {
  SetUnitType(1);  // a pack: dens
  struct Case {
    ErrorTextIndex index;
    const char* item;
    const char* expected;
  } cases[] = {
      {ERR_OPEN, "acct408.dat", "Failed open: acct408.dat"},
      {ERR_WRITE, "account", "Failed write: account"},
      {ERR_TABLE_FULL, "account", "The system now holds the maximum number of accounts"},
      {ERR_TOO_MANY, "member", "Number of members exceeds maximum"},
      {static_cast<ErrorTextIndex>(20), "x", "Unknown error: x"},
      {static_cast<ErrorTextIndex>(-1), "x", "Unknown error: x"},
      {static_cast<ErrorTextIndex>(1000), "x", "Unknown error: x"},
      {ERR_OPEN, nullptr, "Failed open: ???"},
      {ERR_NONE_DEFINED, "subunit", "No dens are defined yet"},
      {ERR_NONE_DEFINED, "Subunit", "No Subunits are defined yet"},
  };
  for (const Case& c : cases) {
    char out[256];
    FormatErrorText(out, c.index, c.item);
    EXPECT_STREQ(out, c.expected) << static_cast<int>(c.index);
  }
  // An overlong item is cut, not refused: 255 characters and the terminating null fill 256 bytes,
  // the size of the buffer used above.
  CString text;
  FormatErrorTextStr(text, ERR_NOT_FOUND, std::string(400, 'x').c_str());
  EXPECT_EQ(text.GetLength(), 255);
  SetUnitType(0);
}

// Stops and line ends are dropped from the end in any mix before one stop is added, so "Done..."
// gives "Done." and ".\n.\r", with nothing left, gives a lone stop. A prompt's closing sentence
// comes after that stop.
TEST(DispMessage, EndsWithExactlyOneFullStopAndShowsTheKindsBox) {
  struct Case {
    const char* text;
    int kind;
    const char* shown;
    const char* caption;
    UINT type;
  } cases[] = {
      {"Disk is full.\r\n", MSG_ERROR, "Disk is full.", "Error", MB_OK | MB_ICONEXCLAMATION},
      {"Done...", MSG_INFORMATION, "Done.", "Information", MB_OK | MB_ICONINFORMATION},
      {"No stop", MSG_WARNING, "No stop.", "Warning", MB_OK | MB_ICONEXCLAMATION},
      {".\n.\r", MSG_ERROR, ".", "Error", MB_OK | MB_ICONEXCLAMATION},
      {"Insert disk", MSG_PROMPT, "Insert disk.\n\nSelect OK when ready.", "Prompt", MB_OKCANCEL | MB_ICONINFORMATION},
  };
  for (const Case& c : cases) {
    // Each case starts with a fresh responder, so that entry 0 of the log is the box of this case.
    automation::ClearResponder();
    automation::AlwaysAnswer("", "", IDOK);
    DispMessage(c.text, c.kind);
    ASSERT_EQ(automation::ModalLog().size(), 1u);
    const automation::ModalInfo& box = automation::ModalLog()[0];
    EXPECT_EQ(box.kind, "messagebox");
    EXPECT_EQ(box.text, c.shown);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.type, c.type);
  }
}

// "None defined yet" is one box wherever a list, a report or a screen finds
// nothing to offer: a Warning, the item's plural in the words.
TEST(ShowNoneDefined, OneBoxForEveryScreenThatFindsNone) {
  SetUnitType(1);  // a pack: dens
  const struct {
    const char* item;
    const char* shown;
  } cases[] = {
      {"reserve account", "No reserve accounts are defined yet."},
      {"adult", "No adults are defined yet."},
      {"subunit", "No dens are defined yet."},
  };
  for (const auto& c : cases) {
    automation::ClearResponder();
    automation::AlwaysAnswer("", "", IDOK);
    // The returned text has no closing stop, while the box shows one; the stop is added here to
    // compare both with the same words.
    EXPECT_EQ(std::string(ShowNoneDefined(c.item)) + ".", c.shown);
    ASSERT_EQ(automation::ModalLog().size(), 1u);
    const automation::ModalInfo& box = automation::ModalLog()[0];
    EXPECT_EQ(box.text, c.shown);
    EXPECT_EQ(box.caption, "Warning");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
  }
  automation::ClearResponder();
  SetUnitType(0);
}

TEST(DispMessage, GoesToTheInstalledPresenterAndNoBoxIsMade) {
  // Stands in for the box: it records the finished text, caption and type, and its return value
  // counts as the button pressed.
  struct Recorder : MessagePresenter {
    std::vector<std::string> shown;
    int Show(const char* text, const char* caption, UINT type) override {
      shown.push_back(std::string(caption) + "|" + text + "|" + std::to_string(type));
      return IDCANCEL;
    }
  } recorder;
  SetMessagePresenter(&recorder);
  DispMessage("Insert disk", MSG_PROMPT);
  // ShowWarningBox passes its text on unchanged, so "Too late" arrives without the full stop that
  // DispMessage would add.
  ShowWarningBox("Too late", "Date");
  // The presenter is a local object, so it is uninstalled before it goes out of scope; later
  // messages would otherwise reach a dead pointer.
  SetMessagePresenter(nullptr);
  EXPECT_TRUE(automation::ModalLog().empty());
  EXPECT_EQ(recorder.shown,
            (std::vector<std::string>{"Prompt|Insert disk.\n\nSelect OK when ready.|" +
                                          std::to_string(MB_OKCANCEL | MB_ICONINFORMATION),
                                      "Date|Too late|" + std::to_string(MB_OK | MB_ICONEXCLAMATION)}));
  // The recorder's IDCANCEL answered the prompt, which leaves 0 here.
  EXPECT_EQ(PromptAnswerOk, 0);
}

// A failed call's error is quoted under "Fatal Error" when the program
// ends, and under "Error" when it goes on.
TEST(DispMessage, FailuresQuoteTheRuntimeErrorText) {
  const struct {
    int kind;
    const char* caption;
    UINT type;
  } cases[] = {{MSG_FATAL, "Fatal Error", MB_OK | MB_ICONSTOP}, {MSG_FAILURE, "Error", MB_OK | MB_ICONSTOP}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    automation::ClearResponder();
    automation::AlwaysAnswer("", "", IDOK);
    // Set right before the call, since the quoted text comes from errno and any library call in
    // between may change it.
    errno = ENOENT;
    DispMessage("Failed open: acct408.dat", c.kind);
    const automation::ModalInfo& box = automation::ModalLog().at(0);
    EXPECT_EQ(box.text, std::string("Failed open: acct408.dat.\n\n\"") + std::strerror(ENOENT) + "\"");
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.type, c.type);
  }
}

TEST(DispMessage, PromptLeavesItsAnswerInPromptAnswerOk) {
  automation::ExpectMessageBox("Prompt", "", IDOK);
  DispMessage("Insert disk 1", MSG_PROMPT);
  EXPECT_EQ(PromptAnswerOk, 1);
  automation::ExpectMessageBox("Prompt", "", IDCANCEL);
  DispMessage("Insert disk 2", MSG_PROMPT);
  EXPECT_EQ(PromptAnswerOk, 0);
  // The last prompt was cancelled, leaving 0, and this error box is answered OK: if other kinds
  // stored their answer, the value would turn to 1.
  automation::ExpectMessageBox("Error", "", IDOK);
  DispMessage("Other kinds leave it alone", MSG_ERROR);
  EXPECT_EQ(PromptAnswerOk, 0);
}

TEST(DispMessage, WritesTheShownTextToTheTraceFile) {
  TempFolder dir;
  ASSERT_TRUE(TheTraceLog().Configure((dir / "trace.txt").c_str(), 1, 0));
  automation::AlwaysAnswer("", "", IDOK);
  DispMessage("Repaired account 101...\n", MSG_INFORMATION);
  // Read while the log is still configured, so the message must have reached the file by the time
  // DispMessage returns.
  std::string trace = ReadBytes(dir / "trace.txt");
  // Turns tracing off before the temporary folder goes, so that later tests do not write to a path
  // in it.
  TheTraceLog().Configure("", 0, 0);
  // The trace holds the text as shown, with the three stops and line feed reduced to one stop, on
  // a line of its own indented by four spaces.
  EXPECT_NE(trace.find("\r\n    Repaired account 101.\r\n"), std::string::npos) << trace;
}

TEST(SmallBoxes, QuestionsAndRequiredError) {
  automation::ResetWindows();
  automation::ExpectMessageBox("Error", "Date required", IDOK);
  ShowRequiredError("Date");
  automation::ExpectMessageBox("Note", "Saved", IDOK);
  ShowInfoBox("Saved", "Note");
  // The warning sounds the exclamation beep, the information box the plain one.
  EXPECT_EQ(automation::Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION, 0}));
  EXPECT_EQ(automation::ModalLog().back().type, MB_OK | MB_ICONINFORMATION);
  // ConfirmDelete turns the answer into a truth value, and 2 counts as yes; the two Ask functions
  // below return the answer's number itself.
  automation::ExpectMessageBox("Question", "Do you really want to delete:  \"Camp Fund\"?", 2);
  EXPECT_TRUE(ConfirmDelete("Camp Fund"));
  automation::ExpectMessageBox("Question", "Do you wish to cancel the export process?", 8);
  EXPECT_EQ(AskCancelProcess("export"), 8);
  // The caller passes the question without its question mark; AskSaveChanges adds it.
  automation::ExpectMessageBox("Question", "Do you wish to save your changes?", 1);
  EXPECT_EQ(AskSaveChanges("Do you wish to save your changes"), 1);
  // Proves that the expected boxes really appeared; a right return value without a box would leave
  // its expectation pending.
  EXPECT_TRUE(automation::PendingExpectations().empty());
}
