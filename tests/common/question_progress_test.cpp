/*
 * Checks the rules of a question and the steps of a progress report without opening a real window.
 * The question tests compare layout data and texts, then ask whole questions that the automation
 * answers. The progress tests feed positions to ReportProgress and compare the calls that reach a
 * recording presenter, or the texts in the automation's log. A test that sets a presenter finishes
 * its progress first, then puts null back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Question.h"
#include "platform/testing/Automation.h"

// Yes and No are offered even without extra answers, so the first case has two buttons. Extras add
// their bits to the mask: all three give 31, with five buttons visible.
TEST(QuestionBox, ButtonsDefaultAndEscape) {
  struct Case {
    int defaultAnswer;
    int extra;
    int mask;
    int visible;
    bool escapeCancels;
  } cases[] = {
      {ANSWER_NO, 0, ANSWER_YES | ANSWER_NO, 2, false},
      {ANSWER_YES, ANSWER_CANCEL, ANSWER_YES | ANSWER_NO | ANSWER_CANCEL, 3, true},
      {ANSWER_YES, ANSWER_YESTOALL | ANSWER_NOTOALL | ANSWER_CANCEL, 31, 5, true},
  };
  for (const Case& c : cases) {
    QuestionLayout layout = MakeQuestionLayout("Repair account 101", c.defaultAnswer, c.extra);
    EXPECT_EQ(layout.text, "Repair account 101?");
    EXPECT_EQ(layout.mask, c.mask);
    EXPECT_EQ(layout.visibleCount, c.visible);
    EXPECT_EQ(layout.escapeCancels, c.escapeCancels);
    // Pressing an answer that is not in the mask gives 0, so a dead press can be told from a real
    // one.
    EXPECT_EQ(ResolveQuestionPress(layout, ANSWER_CANCEL), c.escapeCancels ? ANSWER_CANCEL : 0);
    EXPECT_EQ(ResolveQuestionPress(layout, ANSWER_YESTOALL), (c.extra & ANSWER_YESTOALL) ? ANSWER_YESTOALL : 0);
  }
  // The row's order and the buttons' texts.
  std::vector<std::string> row;
  for (const QuestionButton& b : QuestionButtons) row.push_back(b.caption);
  EXPECT_EQ(row, (std::vector<std::string>{"&Yes", "Y&es To All", "&No", "N&o To All", "Cancel"}));
}

// A question mark ends the question only where the text does not already
// end as a sentence: a question asked before a last sentence that says what
// an answer does shows as written, never ".?" (nor "??").
TEST(QuestionBox, AQuestionMarkIsAddedOnlyWhereTheTextEndsNoSentence) {
  // Only the end of the text counts: the question mark inside the second text changes nothing, and
  // neither does the full stop inside the quoted name.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"Delete it", "Delete it?"},
      {"Save the transaction in them? No keeps the transaction here, unsaved.",
       "Save the transaction in them? No keeps the transaction here, unsaved."},
      {"Really?", "Really?"},
      {"Stop now!", "Stop now!"},
      {"Overwrite \"a.txt\"", "Overwrite \"a.txt\"?"},
      {"", "?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuestionText(c.text), c.shown);
    EXPECT_EQ(MakeQuestionLayout(c.text, ANSWER_NO, 0).text, c.shown);
  }
  EXPECT_EQ(QuestionText(nullptr), "?");
}

TEST(QuestionBox, AnswersWithTheBitThroughTheResponder) {
  automation::ExpectMessageBox("Question", "Delete it?", ANSWER_NOTOALL);
  EXPECT_EQ(AskQuestion("Delete it", ANSWER_NO, ANSWER_YESTOALL | ANSWER_NOTOALL), ANSWER_NOTOALL);
  EXPECT_EQ(automation::ModalLog().back().kind, "dialog");
  // Escape on a box without Cancel does nothing; the box ends on its default.
  automation::ExpectMessageBox("Question", "", ANSWER_CANCEL);
  EXPECT_EQ(AskQuestion("Keep it", ANSWER_NO, 0), ANSWER_NO);
}

namespace {
class RecordingProgress : public ProgressPresenter {
 public:
  bool Create() override {
    log.push_back("create");
    return createOk;
  }
  void SetCaption(const char* caption) override { log.push_back(std::string("caption ") + caption); }
  void DrawBar(int percent, int, int) override { log.push_back("bar " + std::to_string(percent)); }
  int Destroy() override {
    log.push_back("destroy");
    return 1;
  }
  std::vector<std::string> log;
  bool createOk = true;
};
}  // namespace

TEST(Progress, OpensAdvancesOnceperPercentageAndCloses) {
  RecordingProgress window;
  // The presenter is a local of this test and is used through this pointer, so null has to be set
  // again before the test returns.
  SetProgressPresenter(&window);
  EXPECT_EQ(ReportProgress("Copying", 0, 4), 0);
  EXPECT_EQ(ReportProgress(nullptr, 1, 4), 1);
  EXPECT_EQ(ReportProgress(nullptr, 2, 4), 2);
  EXPECT_EQ(ReportProgress(nullptr, 2, 4), 2);  // no new percentage: nothing drawn
  EXPECT_EQ(ReportProgress("Checking", 5, 4), 5);  // above the total: caption only
  // The step that reaches the total returns 1 instead of its position and closes the window; no
  // "bar 100" is logged.
  EXPECT_EQ(ReportProgress(nullptr, 4, 4), 1);
  EXPECT_FALSE(TheProgressDlg().IsOpen());
  SetProgressPresenter(nullptr);
  EXPECT_EQ(window.log, (std::vector<std::string>{"create", "caption Processing...", "caption Copying", "bar 0",
                                                  "bar 25", "bar 50", "caption Checking", "destroy"}));
}

TEST(Progress, WithoutAWindowTheWorkGoesOn) {
  RecordingProgress window;
  window.createOk = false;
  SetProgressPresenter(&window);
  EXPECT_EQ(ReportProgress("Copying", 0, 2), 0);
  // A failed window is not tried again: the log keeps its single "create", although this step
  // brings a new percentage.
  EXPECT_EQ(ReportProgress("Copying", 1, 2), 1);
  ReportProgress(nullptr, 2, 2);
  SetProgressPresenter(nullptr);
  EXPECT_EQ(window.log, (std::vector<std::string>{"create"}));
}

TEST(Progress, HeadlessStepsGoToTheResponder) {
  automation::AlwaysAnswer("Progress", "", 1);
  ReportProgress("Backing up", 0, 2);
  ReportProgress(nullptr, 1, 2);
  ReportProgress(nullptr, 2, 2);
  // Three steps give two entries, because the one that reaches the total closes without a message.
  // A null caption keeps the earlier one.
  ASSERT_EQ(automation::ModalLog().size(), 2u);
  EXPECT_EQ(automation::ModalLog()[0].text, "Backing up\n0%");
  EXPECT_EQ(automation::ModalLog()[1].text, "Backing up\n50%");
  EXPECT_EQ(IsCancelRequested(), 0);
}
