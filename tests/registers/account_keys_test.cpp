// The fill rule of the account fields, key by key: completion of what is
// typed to the first account of the list that begins with it, BackSpace
// and Delete that only take away, and the text a field is left with naming
// an account, nothing, or none of its list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registers/AccountKeys.h"

namespace {

const std::vector<CString> kAccounts = {"1", "101", "201", "399", "520", "599", "620", "710", "Split"};

// A field as text with its selection marked: "6[20]" is "620" with "20"
// selected, "62|" the caret after "62".
AccountFieldText Field(const std::string& marked) {
  AccountFieldText f;
  std::string text;
  for (char c : marked) {
    if (c == '[') f.start = static_cast<int>(text.size());
    else if (c == ']') f.end = static_cast<int>(text.size());
    else if (c == '|') f.start = f.end = static_cast<int>(text.size());
    else text += c;
  }
  f.text = text.c_str();
  return f;
}

std::string Marked(const AccountFieldText& f) {
  const std::string text(f.text);
  if (f.start == f.end) return text.substr(0, f.start) + "|" + text.substr(f.start);
  return text.substr(0, f.start) + "[" + text.substr(f.start, f.end - f.start) + "]" + text.substr(f.end);
}

TEST(AccountKeysTest, EachKeyOverTheFieldGivesTheTextTheRuleSays) {
  struct Case {
    const char* before;
    AccountKey key;
    char ch;
    const char* after;
  } const cases[] = {
      // Typed over the whole text: replaced, then completed to the first
      // account that begins with it.
      {"[620]", AccountKey::kCharacter, '5', "5[20]"},
      {"5[20]", AccountKey::kCharacter, '9', "59[9]"},
      {"59[9]", AccountKey::kCharacter, '9', "599|"},
      {"[620]", AccountKey::kCharacter, '3', "3[99]"},
      // A text no account begins with stays as typed.
      {"6[20]", AccountKey::kCharacter, '3', "63|"},
      {"63|", AccountKey::kCharacter, '0', "630|"},
      {"620|", AccountKey::kCharacter, '5', "6205|"},
      // A letter completes the entry that is no number, whatever its case.
      {"|", AccountKey::kCharacter, 's', "S[plit]"},
      // A character put in the middle completes nothing.
      {"6|0", AccountKey::kCharacter, '2', "62|0"},
      // BackSpace takes the completed rest away, then a character at a
      // time, and never completes: the field can be emptied.
      {"71[0]", AccountKey::kBackSpace, 0, "71|"},
      {"710|", AccountKey::kBackSpace, 0, "71|"},
      {"71|", AccountKey::kBackSpace, 0, "7|"},
      {"7|", AccountKey::kBackSpace, 0, "|"},
      {"|", AccountKey::kBackSpace, 0, "|"},
      {"[710]", AccountKey::kBackSpace, 0, "|"},
      // Delete takes the selection, or the character after the caret.
      {"71[0]", AccountKey::kDelete, 0, "71|"},
      {"|710", AccountKey::kDelete, 0, "|10"},
      {"710|", AccountKey::kDelete, 0, "710|"},
      {"[710]", AccountKey::kDelete, 0, "|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " key " + std::to_string(static_cast<int>(c.key)) + " '" + c.ch + "'");
    EXPECT_EQ(Marked(TypeIntoAccountField(Field(c.before), c.key, c.ch, kAccounts)), c.after);
  }
}

TEST(AccountKeysTest, ALeftFieldNamesAnAccountOfItsListNothingOrIsRefused) {
  struct Case {
    const char* text;
    bool named;
    const char* account;
  } const cases[] = {
      {"620", true, "620"}, {" 710 ", true, "710"}, {"split", true, "Split"}, {"", true, ""}, {"  ", true, ""},
      {"62", false, ""},    {"6205", false, ""},    {"630", false, ""},      {"7100", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CString named = "stale";
    EXPECT_EQ(AccountNamedBy(c.text, kAccounts, named), c.named);
    EXPECT_EQ(std::string(named), c.account);
  }
}

// The items of the transaction screens' account lists are typed and named
// by their numbers; the list's own entries by themselves, the blank one by
// nothing.
TEST(AccountKeysTest, AnItemOfAnAccountListIsTypedAndNamedByItsKey) {
  const struct {
    const char* item;
    const char* key;
  } cases[] = {{"620 / Camping", "620"}, {"1 / Petty Cash", "1"}, {"710 / Trip / Summer", "710"},
               {"Split", "Split"},      {"New", "New"},           {" ", ""}};
  for (const auto& c : cases) EXPECT_EQ(std::string(AccountKeyOfChoice(c.item)), c.key) << c.item;
}

}  // namespace
