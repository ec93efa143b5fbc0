// The data password: the three attempts of the prompt and the rules of the
// new-password dialog, against the stored hash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "app/Password.h"
#include "common/UnitSettings.h"
#include "res/resource.h"

namespace {

// Drives CPassword through its two dialogs without a user. A test first registers a handler for
// each dialog caption and the message boxes it expects, and then calls Verify or Change, which
// opens the dialog and so runs the handler that fills the fields and presses the buttons. Those
// handlers and expectations are shared by the whole program, so they must be in place before the
// call, and the fixture resets them around each test.
class PasswordTest : public ::testing::Test {
 protected:
  void SetUp() override { automation::ResetWindows(); }
  void TearDown() override {
    // An expected message box that never appeared is still pending here and fails the test, so
    // this is checked before the resets.
    EXPECT_TRUE(automation::PendingExpectations().empty());
    automation::ClearResponder();
    automation::ResetWindows();
  }
  // Runs the prompt, typing each text in turn and pressing OK after it; a
  // prompt that did not end itself ends with `otherwise`.
  bool Prompt(const std::string& hash, const std::vector<std::string>& typed, int otherwise,
              std::string* prompt = nullptr) {
    // The handler holds references to this call's arguments, which are good because Verify below
    // runs it before Prompt returns.
    automation::OnDialog(
        "Enter Password",
        [&](HWND h) {
          // Read before anything is typed, since an OK may end the dialog.
          if (prompt) *prompt = FieldText(h, IDC_PASSWORD_PROMPT);
          for (const std::string& t : typed) {
            SetField(h, IDC_PASSWORD_TEXT, t);
            Press(h, IDOK);
          }
        },
        otherwise);
    CPassword password;
    password.SetPassword(hash.c_str());
    password.SetPrompt("Den leader's dog?");
    return password.Verify();
  }
};

TEST_F(PasswordTest, NoPasswordIsAcceptedWithoutAsking) {
  CPassword password;
  EXPECT_TRUE(password.Verify());
  EXPECT_TRUE(automation::ModalLog().empty());
}

TEST_F(PasswordTest, RightPasswordAfterAMistake) {
  automation::ExpectMessageBox("", "Invalid password.", IDOK);
  std::string prompt;
  // The two entries differ only in the case of one letter: the first uses up the one expected box,
  // the second is accepted. With IDCANCEL as the fallback, true has to come from the prompt
  // accepting the entry.
  EXPECT_TRUE(Prompt(HashPassword("Badger42"), {"badger42", "Badger42"}, IDCANCEL, &prompt));
  EXPECT_EQ(prompt, "Den leader's dog?");
}

TEST_F(PasswordTest, ThreeWrongEntriesEndThePromptAndAnEmptyOneIsNotCounted) {
  automation::ExpectMessageBox("", "You must supply a password.", IDOK);
  automation::ExpectMessageBox("", "Invalid password.", IDOK);
  automation::ExpectMessageBox("", "Invalid password.", IDOK);
  automation::ExpectMessageBox(
      "",
      "Invalid password.\n\nYou have failed to enter the correct password after 3 attempts.\nThe request is cancelled.",
      IDOK);
  // The empty entry draws its own message and leaves the count at 0; the next three bring it to 1,
  // 2 and 3, and the third gets the longer message.
  EXPECT_FALSE(Prompt(HashPassword("Badger42"), {"", "one", "BADGER42", "three"}, IDOK));
}

TEST_F(PasswordTest, CancelEndsThePrompt) {
  automation::OnDialog("Enter Password", [](HWND h) { Press(h, IDCANCEL); }, IDOK);
  CPassword password;
  password.SetPassword(HashPassword("Badger42").c_str());
  EXPECT_FALSE(password.Verify());
}

TEST_F(PasswordTest, NewPasswordLengthAndConfirmation) {
  struct Case {
    std::string newText, confirm;
    const char* message;  // null: accepted
    std::string prompt = "Camp site?";
  };
  // The lengths sit on both sides of each limit: 5 and 13 characters are refused, 6 and 12
  // accepted. The mismatched confirmation differs only in the case of its last letter.
  const Case cases[] = {
      {"abcde", "abcde", "Your password must be between 6 and 12 characters long."},
      {"abcdefghijklm", "abcdefghijklm", "Your password must be between 6 and 12 characters long."},
      {"abcdef", "abcdeF",
       "Your confirmation does not match your password.\n\nPlease enter the same value for your Password and "
       "Confirmation."},
      {"abcdef", "abcdef", nullptr},
      {"abcdefghijkl", "abcdefghijkl", nullptr},
      // The prompt is kept in the unit's settings, whose reader takes the
      // blanks at its ends off: refused where it is typed.
      {"abcdef", "abcdef",
       "The prompt \"Camp site? \" ends with a blank, which the program's settings would not keep.", "Camp site? "},
      {"abcdef", "abcdef",
       "The prompt \" Camp site?\" begins with a blank, which the program's settings would not keep.", " Camp site?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newText + "/" + c.confirm);
    // Registered for the refused cases only, one box each.
    if (c.message) automation::ExpectMessageBox("", c.message, IDOK);
    automation::OnDialog(
        "New Password",
        [&](HWND h) {
          SetField(h, IDC_PASSWORD_PROMPT, c.prompt);
          SetField(h, IDC_PASSWORD_NEW, c.newText);
          SetField(h, IDC_PASSWORD_CONFIRM, c.confirm);
          Press(h, IDOK);
        },
        IDCANCEL);
    // Starts with no password, so Verify passes without a dialog and a refused change must leave
    // the password empty.
    CPassword password;
    ASSERT_TRUE(password.Verify());
    EXPECT_EQ(password.Change(), c.message == nullptr);
    if (!c.message) {
      // What is stored is a hash, so the typed text is matched against it, not compared as a
      // string.
      EXPECT_TRUE(PasswordMatches(c.newText, static_cast<const char*>(password.GetPassword())));
      EXPECT_STREQ(password.GetPrompt(), "Camp site?");
    } else {
      EXPECT_TRUE(password.GetPassword().IsEmpty());
    }
  }
}

TEST_F(PasswordTest, ChangeOffersTheCurrentPasswordAndErasingItRemovesIt) {
  const std::string hash = HashPassword("Badger42");
  std::string shownNew, shownConfirm, shownPrompt;
  automation::OnDialog(
      "Enter Password",
      [](HWND h) {
        SetField(h, IDC_PASSWORD_TEXT, "Badger42");
        Press(h, IDOK);
      },
      IDCANCEL);
  automation::OnDialog(
      "New Password",
      [&](HWND h) {
        // The fields are copied out before they are blanked below, to be checked once Change has
        // returned.
        shownNew = FieldText(h, IDC_PASSWORD_NEW);
        shownConfirm = FieldText(h, IDC_PASSWORD_CONFIRM);
        shownPrompt = FieldText(h, IDC_PASSWORD_PROMPT);
        // Blank in both fields is exempt from the six-character minimum: it means no password.
        SetField(h, IDC_PASSWORD_NEW, "");
        SetField(h, IDC_PASSWORD_CONFIRM, "");
        Press(h, IDOK);
      },
      IDCANCEL);
  CPassword password;
  password.SetPassword(hash.c_str());
  password.SetPrompt("Den leader's dog?");
  // Only the hash was set, so the plain text that Change shows can come only from what was typed
  // here; both calls must use the same object, in this order.
  ASSERT_TRUE(password.Verify());
  ASSERT_TRUE(password.Change());
  EXPECT_EQ(shownNew, "Badger42");
  EXPECT_EQ(shownConfirm, "Badger42");
  EXPECT_EQ(shownPrompt, "Den leader's dog?");
  EXPECT_TRUE(password.GetPassword().IsEmpty());
  // With the password removed the prompt no longer asks.
  EXPECT_TRUE(password.Verify());
}

}  // namespace
