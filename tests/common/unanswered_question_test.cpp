// A question nobody answers is never answered for them. In a test it fails
// the test, and the code that asked gets no answer: neither Yes nor No nor
// OK nor Cancel nor the question's default. In a program run headless
// without a responder (a harness) it fails the run: told, and the program
// ends with its own status before anything acts on an answer.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "common/DialogPresenters.h"
#include "common/Question.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/host/HeadlessHost.h"
#include "platform/testing/Automation.h"
#include "res/resource.h"

namespace {

// Globals: EXPECT_NONFATAL_FAILURE's statement cannot see the test's locals.
std::function<int()> g_ask;
int g_answer = -1;

int AskTheQuestionBox() {
  UseDialogPresenters(true);
  const int answer = AskQuestion("Do you want the rollover to replace them", ANSWER_NO, ANSWER_CANCEL);
  UseDialogPresenters(false);
  return answer;
}

const struct {
  const char* what;
  std::function<int()> ask;
} kQuestions[] = {
    {"a Yes/No box", [] { return AfxMessageBox("Do you really want to delete the account?", MB_YESNO); }},
    {"an OK/Cancel box", [] { return AfxMessageBox("The undo buffer is too small. Go on?", MB_OKCANCEL); }},
    {"a question", [] { return AskQuestion("Do you want the rollover to replace them", ANSWER_NO, ANSWER_CANCEL); }},
    {"the question box", AskTheQuestionBox},
    {"a modal dialog", [] { return static_cast<int>(CDialog(IDD_QUESTION).DoModal()); }},
};

TEST(UnansweredQuestion, InATestItFailsTheTestAndTheAskerGetsNoAnswer) {
  automation::ResetWindows();
  for (const auto& q : kQuestions) {
    SCOPED_TRACE(q.what);
    g_ask = q.ask;
    g_answer = -1;
    EXPECT_NONFATAL_FAILURE(g_answer = g_ask(), "unanswered");
    EXPECT_EQ(g_answer, platform::kNoAnswer);
    for (int answer : {IDOK, IDCANCEL, IDYES, IDNO, int{ANSWER_YES}, int{ANSWER_NO}, int{ANSWER_CANCEL}}) EXPECT_NE(g_answer, answer);
  }
  automation::ResetWindows();
}

TEST(UnansweredQuestion, WithoutAResponderItFailsTheRun) {
  automation::ResetWindows();
  for (const auto& q : kQuestions) {
    SCOPED_TRACE(q.what);
    EXPECT_EXIT(
        {
          platform::GetHeadlessHost()->SetResponder(nullptr);
          const int answer = q.ask();
          std::fprintf(stderr, "answered %d\n", answer);
          std::exit(0);
        },
        testing::ExitedWithCode(platform::kUnansweredExitCode), "unanswered .* the run that asked it fails");
  }
  // The question box, as a program on a display shows it, names its question.
  EXPECT_EXIT(
      {
        platform::GetHeadlessHost()->SetResponder(nullptr);
        AskTheQuestionBox();
        std::exit(0);
      },
      testing::ExitedWithCode(platform::kUnansweredExitCode),
      "unanswered dialog in the headless host: \\[Question\\] IDD_QUESTION: Do you want the rollover to replace "
      "them\\?");
  automation::ResetWindows();
}

}  // namespace
