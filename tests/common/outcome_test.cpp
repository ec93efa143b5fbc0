/*
 * Checks the result object that carries a failure's words and error number from the failed call to
 * the message box. The first test reads outcomes through their accessors; the second shows them
 * through the automation responder and counts the boxes in its log.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "common/Messages.h"
#include "common/Outcome.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"

TEST(Outcome, CarriesTheWordsAndTheFailedCallsError) {
  errno = ENOSPC;
  const Outcome call = Outcome::FailedCall("Could not write x.dat");
  // Clears errno, so the reason expected below can only come from the number stored when the
  // outcome was made.
  errno = 0;
  // With an error number, the system's reason follows the words after a colon, and As swaps the
  // words but keeps the number. Without one, the words serve as the reason too.
  const struct Case {
    Outcome outcome;
    bool done, cancelled;
    int error;
    const char* withReason;
    const char* reason;
  } cases[] = {
      {Outcome(), true, false, 0, "", ""},
      {Outcome::Failed("The backup holds no file of fiscal year 2008"), false, false, 0,
       "The backup holds no file of fiscal year 2008", "The backup holds no file of fiscal year 2008"},
      {call, false, false, ENOSPC, "Could not write x.dat: No space left on device", "No space left on device"},
      {call.As("Could not write the journal"), false, false, ENOSPC,
       "Could not write the journal: No space left on device", "No space left on device"},
      {Outcome::Failed("Failed read: x", EIO), false, false, EIO, "Failed read: x: Input/output error",
       "Input/output error"},
      {Outcome::Cancelled("Restore cancelled"), false, true, 0, "Restore cancelled", "Restore cancelled"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<bool>(c.outcome), c.done) << c.withReason;
    EXPECT_EQ(c.outcome.WasCancelled(), c.cancelled) << c.withReason;
    EXPECT_EQ(c.outcome.Error(), c.error) << c.withReason;
    EXPECT_EQ(c.outcome.TextWithReason(), c.withReason);
    EXPECT_EQ(c.outcome.Reason(), c.reason);
    EXPECT_FALSE(c.outcome.Shown());
  }
}

TEST(Outcome, IsShownOnceWithItsOwnErrorWhateverErrnoHoldsBy) {
  automation::ClearResponder();
  // Set before the first Show, so that a box gets its answer without a user.
  automation::AlwaysAnswer("", "", IDOK);
  errno = EROFS;
  Outcome failed = Outcome::FailedCall("Could not write the journal");
  errno = ENOENT;  // a clean-up after the failure changed errno
  failed.Show(MSG_FATAL);
  EXPECT_TRUE(failed.Shown());
  failed.Show(MSG_FATAL);
  Outcome done, quiet = Outcome::Cancelled(), told = Outcome::Failed("told already");
  told.MarkShown();
  done.Show(MSG_FATAL);
  quiet.Show(MSG_WARNING);
  told.Show(MSG_ERROR);
  // Five Show calls leave one box: the repeat, the success, the wordless cancellation and the
  // outcome marked as shown stay silent.
  ASSERT_EQ(automation::ModalLog().size(), 1u);
  EXPECT_EQ(automation::ModalLog()[0].text, "Could not write the journal.\n\n\"Read-only file system\"");
  EXPECT_EQ(automation::ModalLog()[0].caption, "Fatal Error");
  automation::ClearResponder();
}
