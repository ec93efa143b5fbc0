// The stored unit settings file: its text form, a salted password hash,
// and a replacement that fails as a whole.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "CommonTestUtil.h"
#include "common/UnitSettings.h"

namespace {

TEST(UnitSettings, WrittenAndReadBack) {
  TempFolder dir;
  UnitSettings s;
  s.unitType = 4;
  s.unitNumber = "4211";
  s.passwordHash = HashPassword("campfire");
  s.prompt = "Troop password:";
  const std::string path = UnitSettingsPath(dir.path());
  ASSERT_EQ(WriteUnitSettings(path, s), 1);
  EXPECT_EQ(ReadBytes(path), "Unit Type\t= 4\r\nUnit Number\t= 4211\r\nPassword\t= " + s.passwordHash +
                                 "\r\nPassword Prompt\t= Troop password:\r\n");
  EXPECT_EQ(ReadBytes(path).find("campfire"), std::string::npos);
  UnitSettings back;
  std::string error;
  ASSERT_EQ(ReadUnitSettings(path, &back, &error), 1) << error;
  EXPECT_EQ(back.unitType, 4);
  EXPECT_EQ(back.unitNumber, "4211");
  EXPECT_EQ(back.prompt, "Troop password:");
  EXPECT_TRUE(PasswordMatches("campfire", back.passwordHash));
  EXPECT_FALSE(PasswordMatches("Campfire", back.passwordHash));
  EXPECT_FALSE(PasswordMatches("", back.passwordHash));
}

TEST(UnitSettings, HashesAreSaltedAndEmptyMeansNone) {
  EXPECT_NE(HashPassword("same"), HashPassword("same"));
  EXPECT_EQ(HashPassword(""), "");
  EXPECT_TRUE(PasswordMatches("", ""));
  EXPECT_FALSE(PasswordMatches("x", ""));
}

// A stored hash of a method or a cost other than the one made here is
// refused without being worked out: from a damaged settings file it could
// hold up the start for minutes, or for ever. Each of these is "pw"'s.
TEST(UnitSettings, HashesOfAnotherKindAreRefusedAtOnce) {
  for (const char* hash : {"$y$jFT$abcdefgh$l56brVV8PDaIvQh7aHt0TybyT2A.dxqpHcBWIL6EHS3",
                           "$2b$16$abcdefghijklmnopqrstuuXUNQstxlp4O8v/.fbGGlL25763aODuq",
                           "$5$rounds=3000000$abcdefgh$nG0yHSNjgMtoaigEs8pt0zHIiYxwvmxCpuHaGN3E2BA"}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(PasswordMatches("pw", hash)) << hash;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300)) << hash;
  }
}

// The reader takes the four settings in any case, with line feeds alone and
// blanks around "=" as a hand may leave them; a file missing for good is
// refused, naming it and why.
TEST(UnitSettings, ReaderTakesTheFourSettingsHoweverSpacedAndCased) {
  TempFolder dir;
  const std::string path = dir / "unitset4.txt";
  WriteBytes(path, "unit type = 2\nUNIT NUMBER=  77  \npassword=\r\nPassword Prompt =Who goes?\n");
  UnitSettings s;
  std::string error;
  ASSERT_EQ(ReadUnitSettings(path, &s, &error), 1) << error;
  EXPECT_EQ(s.unitType, 2);
  EXPECT_EQ(s.unitNumber, "77");
  EXPECT_EQ(s.passwordHash, "");
  EXPECT_EQ(s.prompt, "Who goes?");
  EXPECT_EQ(ReadUnitSettings(dir / "missing.txt", &s, &error), 0);
  EXPECT_EQ(error, "The unit settings file " + (dir / "missing.txt") + " cannot be read: No such file or directory");
}

// A file that does not hold the four settings whole is refused, naming the
// file and what is wrong, and nothing of it is taken: read by halves it
// would pass for a unit of type 0 with no number and no password.
TEST(UnitSettings, AFileNotHoldingTheFourSettingsWholeIsRefusedNamingIt) {
  TempFolder dir;
  const std::string path = dir / "unitset4.txt";
  const std::string hash = HashPassword("campfire");
  const std::string whole = "Unit Type\t= 1\r\nUnit Number\t= 42\r\nPassword\t= " + hash + "\r\nPassword Prompt\t= Password:\r\n";
  const struct {
    const char* what;
    std::string bytes;
    std::string said;  // after "The unit settings file <path>" or as the whole refusal
  } rows[] = {
      {"empty", "", " is empty: it holds none of the unit settings"},
      {"cut after its first line", "Unit Type\t= 1\r\n",
       " holds no \"Unit Number\", \"Password\" and \"Password Prompt\" line: it was cut short or damaged"},
      {"cut inside its password", whole.substr(0, whole.find(hash) + 10), " ends part-way through a line: it was cut short"},
      {"cut between CR and LF", whole.substr(0, whole.size() - 1), " ends part-way through a line: it was cut short"},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n", 17), "Line 1 of the unit settings file "},
      {"without its Password line", "Unit Type\t= 1\r\nUnit Number\t= 42\r\nPassword Prompt\t= Password:\r\n",
       " holds no \"Password\" line: it was cut short or damaged"},
      {"a line none of the four", whole + "Other = x\r\n", "Line 5 of the unit settings file "},
      {"a setting twice", whole + "Password\t= \r\n", " gives \"Password\" twice, on lines 3 and 5: the file is damaged"},
      {"a unit type out of range", "Unit Type = 6\r\n" + whole.substr(whole.find("Unit Number")),
       "The unit type on line 1 of the unit settings file "},
      {"a unit type no number", "Unit Type = x\r\n" + whole.substr(whole.find("Unit Number")),
       "The unit type on line 1 of the unit settings file "},
      {"a password no hash", "Unit Type = 1\r\nUnit Number = 42\r\nPassword = campfire\r\nPassword Prompt = P:\r\n",
       "The password on line 3 of the unit settings file "},
      {"a password cut inside a whole line", "Unit Type = 1\r\nUnit Number = 42\r\nPassword = " + hash.substr(0, 40) +
                                                 "\r\nPassword Prompt = P:\r\n",
       "The password on line 3 of the unit settings file "},
      // Saved by an editor in an encoding of no single bytes: named.
      {"saved as UTF-16", std::string("\xFF\xFEU\0n\0i\0t\0\r\0\n\0", 14),
       " cannot be read: it is saved as UTF-16 text (it begins with that encoding's mark), which the program does not "
       "read: save it again as plain text (UTF-8 or ANSI)"},
      {"marked as UTF-8, a prompt with a character no code page cell holds",
       "\xEF\xBB\xBF" + whole.substr(0, whole.find("Password:")) + "\xE2\x86\x92\r\n",
       " cannot be read: it is marked as UTF-8 text, and its line 4 holds the character U+2192, which the program's "
       "text (Windows-1252) cannot hold: write it otherwise or leave it out, and save the file again"},
      {"a mark alone", "\xEF\xBB\xBF", " is empty: it holds none of the unit settings"},
      // Saved by an editor that keeps the bytes it was given: a prompt in
      // UTF-8 beside a unit number in Windows-1252 is neither.
      {"a UTF-8 prompt beside a Windows-1252 unit number",
       "Unit Type = 0\r\nUnit Number = 42\xF1\r\nPassword = " + hash + "\r\nPassword Prompt = C\xC3\xB4t\xC3\xA9:\r\n",
       " cannot be read: it holds UTF-8 text (on its line 4) and bytes that are no UTF-8 (on its line 2) together"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    WriteBytes(path, r.bytes);
    UnitSettings s;
    s.unitNumber = "stale";
    std::string error;
    EXPECT_EQ(ReadUnitSettings(path, &s, &error), 0);
    EXPECT_NE(error.find(r.said), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(s.unitNumber, "");
    EXPECT_EQ(ReadBytes(path), r.bytes);
  }
}

// A file a text editor saved: a byte-order mark it put before the first
// line and shows to no one, its CR LF and the blank lines left between the
// settings are read as the treasurer sees the file, by the start and by the
// conversion wizard alike; the text after UTF-8's mark as UTF-8.
TEST(UnitSettings, AFileSavedByATextEditorIsReadAsTheTreasurerSeesIt) {
  TempFolder dir;
  const std::string path = dir / "unitset4.txt";
  const std::string hash = HashPassword("campfire");
  const struct {
    const char* what;
    std::string bytes;
    std::string prompt;
  } rows[] = {
      {"UTF-8's mark", "\xEF\xBB\xBFUnit Type = 0\r\nUnit Number = 42\r\nPassword = " + hash +
                           "\r\nPassword Prompt = Password:\r\n",
       "Password:"},
      {"blank lines between, before and after", "\r\nUnit Type = 0\r\n\r\n  \t\r\nUnit Number = 42\r\nPassword = " + hash +
                                                 "\r\n\r\nPassword Prompt = Password:\r\n\r\n",
       "Password:"},
      {"a mark, LF alone and blank lines",
       "\xEF\xBB\xBF\nUnit Type = 0\n\nUnit Number = 42\nPassword = " + hash + "\nPassword Prompt = Password:\n\n",
       "Password:"},
      {"a mark and a prompt beyond ASCII", "\xEF\xBB\xBFUnit Type = 0\r\nUnit Number = 42\r\nPassword = " + hash +
                                              "\r\nPassword Prompt = Contrase\xC3\xB1" "a:\r\n",
       "Contrase\xF1" "a:"},
      {"UTF-8 without a mark, as desktop editors save it", "Unit Type = 0\r\nUnit Number = 42\r\nPassword = " + hash +
                                                             "\r\nPassword Prompt = Soci\xC3\xA9t\xC3\xA9:\n",
       "Soci\xE9t\xE9:"},
      {"the program's own text", "Unit Type = 0\r\nUnit Number = 42\r\nPassword = " + hash +
                                     "\r\nPassword Prompt = Soci\xE9t\xE9:\r\n",
       "Soci\xE9t\xE9:"},
      {"the program's own text, an overlong form of UTF-8 among it", "Unit Type = 0\r\nUnit Number = 42\r\nPassword = " +
                                                                        hash + "\r\nPassword Prompt = \xE0\x80\x85:\r\n",
       "\xE0\x80\x85:"},
      {"the program's own text whose bytes happen to be UTF-8, as the program writes it",
       "\xEF\xBB\xBFUnit Type = 0\r\nUnit Number = 42\r\nPassword = " + hash + "\r\nPassword Prompt = \xC3\x83\xC2\xA9:\r\n",
       "\xC3\xA9:"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    WriteBytes(path, r.bytes);
    UnitSettings s;
    std::string error;
    ASSERT_EQ(ReadUnitSettings(path, &s, &error), 1) << error;
    EXPECT_EQ(s.unitType, 0);
    EXPECT_EQ(s.unitNumber, "42");
    EXPECT_EQ(s.passwordHash, hash);
    EXPECT_EQ(s.prompt, r.prompt);
    // Written back as the program writes it, it reads the same.
    ASSERT_EQ(WriteUnitSettings(path, s), 1);
    UnitSettings again;
    ASSERT_EQ(ReadUnitSettings(path, &again, &error), 1) << error;
    EXPECT_EQ(again.prompt, r.prompt);
  }
}

// What the writer writes reads back whole, every setting as it was, for
// every unit type with and without a password; and a copy of it cut at any
// byte is refused.
TEST(UnitSettings, WhatTheWriterWritesReadsBackWholeAndNoCutOfItDoes) {
  TempFolder dir;
  const std::string path = UnitSettingsPath(dir.path());
  const std::string hash = HashPassword("campfire");
  ASSERT_FALSE(hash.empty());
  for (int type = 0; type <= 5; ++type) {
    for (const std::string& password : {std::string(), hash}) {
      SCOPED_TRACE(std::to_string(type) + (password.empty() ? " without a password" : " with a password"));
      UnitSettings s;
      s.unitType = type;
      s.unitNumber = type % 2 ? "4211" : "";
      s.passwordHash = password;
      s.prompt = type == 3 ? "" : "Troop password:";
      ASSERT_EQ(WriteUnitSettings(path, s), 1);
      const std::string written = ReadBytes(path);
      UnitSettings back;
      std::string error;
      ASSERT_EQ(ReadUnitSettings(path, &back, &error), 1) << error;
      EXPECT_EQ(back.unitType, s.unitType);
      EXPECT_EQ(back.unitNumber, s.unitNumber);
      EXPECT_EQ(back.passwordHash, s.passwordHash);
      EXPECT_EQ(back.prompt, s.prompt);
      for (std::size_t cut = 0; cut < written.size(); ++cut) {
        UnitSettings part;
        EXPECT_EQ(ReadUnitSettingsText(written.substr(0, cut), path, &part, &error), 0) << cut;
      }
    }
  }
  // A password the reader would refuse is never written.
  UnitSettings s;
  s.passwordHash = "5f4dcc3b5aa765d61d8327deb882cf99";
  const std::string before = ReadBytes(path);
  std::string why;
  EXPECT_EQ(WriteUnitSettings(path, s, &why), 0);
  EXPECT_EQ(why, "the password is not one the program stores (a hash HashPassword made)");
  EXPECT_EQ(ReadBytes(path), before);
}

TEST(UnitSettings, LongLinesAreReadWholeAndAControlCharacterInAValueIsRefusedByReaderAndWriterAlike) {
  TempFolder dir;
  const std::string path = dir / "unitset4.txt";
  const std::string hash = HashPassword("campfire");
  // A prompt whose tail, past any fixed buffer, looks like a setting.
  for (std::size_t pad : {1000u, 1013u, 1023u, 1024u, 5000u}) {
    const std::string prompt = std::string(pad, 'p') + "Password = x";
    WriteBytes(path, "Unit Type = 1\r\nUnit Number = 7\r\nPassword\t= " + hash + "\r\nPassword Prompt\t= " + prompt +
                         "\r\n");
    UnitSettings s;
    std::string error;
    ASSERT_EQ(ReadUnitSettings(path, &s, &error), 1) << pad << error;
    EXPECT_EQ(s.prompt, prompt) << pad;
    EXPECT_EQ(s.passwordHash, hash) << pad;
  }
  // A carriage return or another control character inside a value: the
  // writer never writes one (it would read back as other lines), and the
  // reader never takes one, naming the line; the file stays as it was.
  for (const char* number : {"12\r34", "12\t34", "12\x01" "34"}) {
    SCOPED_TRACE(number);
    const std::string text =
        std::string("Unit Type = 1\r\nUnit Number = ") + number + "\r\nPassword = \r\nPassword Prompt = ab\r\n";
    WriteBytes(path, text);
    UnitSettings s;
    std::string error;
    EXPECT_EQ(ReadUnitSettings(path, &s, &error), 0);
    EXPECT_NE(error.find("\"Unit Number\" on line 2 of the unit settings file " + path), std::string::npos) << error;
    EXPECT_NE(error.find("holds a line break or another control character"), std::string::npos) << error;
    s.unitNumber = number;
    EXPECT_EQ(WriteUnitSettings(path, s, &error), 0);
    EXPECT_NE(error.find("Unit Number"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), text);
  }
}

TEST(UnitSettings, FailedReplacementKeepsTheOldFile) {
  TempFolder dir;
  const std::string path = UnitSettingsPath(dir.path());
  UnitSettings s;
  s.unitNumber = "1";
  ASSERT_EQ(WriteUnitSettings(path, s), 1);
  const std::string before = ReadBytes(path);
  s.unitNumber = "2\r\nPassword\t= ";  // a line end would forge a key
  EXPECT_EQ(WriteUnitSettings(path, s), 0);
  s.unitNumber = std::string(1, '3');
  ::chmod(dir.path().c_str(), 0500);  // no temporary file can be made
  const bool rootBypasses = ::access(dir.path().c_str(), W_OK) == 0;
  if (!rootBypasses) {
    EXPECT_EQ(WriteUnitSettings(path, s), 0);
  }
  ::chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(ReadBytes(path), before);
}

}  // namespace
