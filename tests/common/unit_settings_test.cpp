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

TEST(UnitSettings, ReaderAcceptsLineFeedsAndRefusesBadTypes) {
  TempFolder dir;
  const std::string path = dir / "unitset4.txt";
  WriteBytes(path, "unit type = 2\nUNIT NUMBER=  77  \nOther = x\n");
  UnitSettings s;
  std::string error;
  ASSERT_EQ(ReadUnitSettings(path, &s, &error), 1);
  EXPECT_EQ(s.unitType, 2);
  EXPECT_EQ(s.unitNumber, "77");
  EXPECT_EQ(s.passwordHash, "");
  EXPECT_EQ(s.prompt, "Password:");
  for (const char* bad : {"Unit Type = 6\r\n", "Unit Type = x\r\n", "Unit Type =\r\n"}) {
    WriteBytes(path, bad);
    EXPECT_EQ(ReadUnitSettings(path, &s, &error), 0) << bad;
    EXPECT_EQ(error, "Invalid unit type in " + path);
  }
  EXPECT_EQ(ReadUnitSettings(dir / "missing.txt", &s, &error), 0);
  EXPECT_EQ(error, "Failed open: " + (dir / "missing.txt"));
}

TEST(UnitSettings, LongLinesAreReadWholeAndAControlCharacterInAValueIsRefusedByReaderAndWriterAlike) {
  TempFolder dir;
  const std::string path = dir / "unitset4.txt";
  const std::string hash = HashPassword("campfire");
  // A prompt whose tail, past any fixed buffer, looks like a setting.
  for (std::size_t pad : {1000u, 1013u, 1023u, 1024u, 5000u}) {
    const std::string prompt = std::string(pad, 'p') + "Password = x";
    WriteBytes(path, "Unit Type = 1\r\nPassword\t= " + hash + "\r\nPassword Prompt\t= " + prompt + "\r\n");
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
    const std::string text = std::string("Unit Type = 1\r\nUnit Number = ") + number + "\r\nPassword Prompt = ab\r\n";
    WriteBytes(path, text);
    UnitSettings s;
    std::string error;
    EXPECT_EQ(ReadUnitSettings(path, &s, &error), 0);
    EXPECT_NE(error.find("\"Unit Number\" on line 2 of " + path), std::string::npos) << error;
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
