// The notes file made ready for Notepad, which opens it by its path a
// moment after its start: handed only where no one else may put another
// file in its place, and never as a file others may still hold open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/ToolPrograms.h"
#include "common/CommonTestUtil.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr char kNotes[] = "notes.txt";
constexpr char kNew[] = "*** Notes ***\n";

// In a folder others may write in (the program folder itself, sticky or
// not, or one above it that is not sticky), another user could put a file
// of their own in the notes file's place between this look and Notepad's
// open: Notepad is not started, the box saying why and how to mend it, and
// nothing is made there. Where only the user (or the system) may write,
// the notes file is made, private, and handed.
TEST(NotesFile, HandedOnlyWhereNoOneElseMayPutAnotherInItsPlace) {
  const TempFolder root;
  const std::string above = root / "above", program = above + "/program", notes = program + "/" + kNotes;
  struct Case {
    const char* what;
    std::function<bool()> lay;  // false: not made here (another user's folder needs root)
    std::string told;           // empty: handed
    std::string mend = "";
  };
  const Case cases[] = {
      {"a folder of the user's own", [] { return true; }, ""},
      {"the program folder open to all", [&] { return ::chmod(program.c_str(), 0777) == 0; },
       "the program folder " + program + " can be written by other users (its mode is 0777)",
       "in a terminal: chmod go-w '" + program + "'"},
      {"the program folder sticky and open to all", [&] { return ::chmod(program.c_str(), 01777) == 0; },
       "the program folder " + program + " can be written by other users (its mode is 1777)"},
      {"the program folder another user's", [&] { return ::chown(program.c_str(), 65534, 65534) == 0; },
       "the program folder " + program + " belongs to another user (nobody)",
       "Copy the program folder to a folder of your own"},
      {"a folder above open to all", [&] { return ::chmod(above.c_str(), 0777) == 0; },
       "the folder " + above + " can be written by other users",
       "Keep the program folder in a folder that only you (or the system) can write"},
      {"a folder above sticky and open to all", [&] { return ::chmod(above.c_str(), 01777) == 0; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(above);
    fs::create_directories(program);
    fs::permissions(above, fs::perms::owner_all);
    fs::permissions(program, fs::perms::owner_all);
    if (!c.lay() || (std::string(c.what) == "the program folder another user's" && ::geteuid() != 0)) continue;
    const NotesToHand ready = ReadyNotesFile(program, kNotes, kNew);
    if (c.told.empty()) {
      EXPECT_EQ(ready.refused + ready.failed, "");
      EXPECT_EQ(ready.path, notes);
      EXPECT_EQ(ReadAll(notes), kNew);
      struct stat st {};
      ASSERT_EQ(::stat(notes.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u);
      continue;
    }
    EXPECT_EQ(ready.path, "");
    EXPECT_EQ(ready.refused.rfind("The notes file " + notes + " is not handed to Notepad: " + c.told, 0), 0u)
        << ready.refused;
    EXPECT_NE(ready.refused.find("could put a file of their own in the notes file's place while Notepad opens it"),
              std::string::npos)
        << ready.refused;
    EXPECT_NE(ready.refused.find(c.mend), std::string::npos) << ready.refused;
    EXPECT_FALSE(fs::exists(notes)) << "a notes file was made where others may write";
  }
}

// A notes file others could open (0666, as a folder copied with its modes
// leaves it) may be held open by one of them already, and a descriptor
// outlives any change of mode: it is replaced by a new private copy of
// the same notes, said once it is on the disk, and what is written through
// a descriptor opened before no longer reaches the notes. One only the
// user could open (a group's mode counting only for a group of others) is
// handed as it is.
TEST(NotesFile, ANotesFileOthersCouldOpenIsReplacedByAPrivateCopy) {
  const TempFolder program;
  const std::string notes = program / kNotes;
  // A group's mode counts as others' unless the group is no one else's:
  // as root, nogroup's counts and root's own does not.
  struct Case {
    mode_t mode;
    gid_t group;  // 0: the file's as made
    bool copied;
  };
  for (const Case c : {Case{0666, 0, true}, Case{0604, 0, true}, Case{0640, 65534, true}, Case{0640, 0, false},
                       Case{0600, 0, false}}) {
    const mode_t mode = c.mode;
    SCOPED_TRACE(testing::Message() << std::oct << mode << " group " << std::dec << c.group);
    if (c.mode == 0640 && ::geteuid() != 0) continue;  // whose group is no one else's needs root to say
    WriteBytes(notes, "the treasurer's notes\n");
    ASSERT_EQ(::chmod(notes.c_str(), mode), 0);
    if (c.group != 0) {
      ASSERT_EQ(::chown(notes.c_str(), ::geteuid(), c.group), 0);
    }
    // Opened while it was open to others, as one of them would.
    const int held = ::open(notes.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct stat before {}, after {};
    ASSERT_EQ(::stat(notes.c_str(), &before), 0);
    const NotesToHand ready = ReadyNotesFile(program.path(), kNotes, kNew);
    EXPECT_EQ(ready.refused + ready.failed, "");
    EXPECT_EQ(ready.path, notes);
    ASSERT_EQ(::stat(notes.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, c.copied ? 0600u : mode);
    ASSERT_EQ(::write(held, "a stranger's line\n", 18), 18);
    ::close(held);
    if (!c.copied) {
      EXPECT_EQ(ready.told, "");
      EXPECT_EQ(after.st_ino, before.st_ino) << "a private notes file was replaced";
      continue;
    }
    char was[8];
    std::snprintf(was, sizeof was, "%04o", static_cast<unsigned>(mode));
    EXPECT_EQ(ready.told, "The notes file " + notes + " could be opened by other users (its mode was " + was +
                              "), and any of them may have kept it open: it is now a new copy of the notes that "
                              "only you can open, and Notepad opens that.");
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadAll(notes), "the treasurer's notes\n") << "what an earlier descriptor wrote reached the notes";
  }
}

// The notes are the user's own text, never a program: a notes file of
// another user's (who could mark it as a program at any time) or with any
// execute mark, its owner's alone among them, is never handed over, nor
// changed; the words say why and how to mend it.
TEST(NotesFile, OnlyTheUsersOwnTextIsHandedOver) {
  const TempFolder program;
  const std::string notes = program / kNotes;
  const struct {
    const char* what;
    mode_t mode;
    uid_t owner;  // 0: the user's
    std::string told;
  } cases[] = {
      {"its owner's execute mark alone", 0700, 0, "it is marked as a program that can be run (its mode is 0700)"},
      {"its owner's execute mark, no other mode", 0100, 0, "it is marked as a program that can be run (its mode is 0100)"},
      {"its group's execute mark", 0610, 0, "it is marked as a program that can be run (its mode is 0610)"},
      {"others' execute mark", 0601, 0, "it is marked as a program that can be run (its mode is 0601)"},
      {"another user's, private", 0600, 65534, "it belongs to another user (nobody), who could mark it as a program"},
      {"another user's, open to all", 0666, 65534, "it belongs to another user (nobody)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.owner != 0 && ::geteuid() != 0) continue;  // another user's file is made by root only
    WriteBytes(notes, "the treasurer's notes\n");
    ASSERT_EQ(::chmod(notes.c_str(), c.mode), 0);
    if (c.owner != 0) {
      ASSERT_EQ(::chown(notes.c_str(), c.owner, c.owner), 0);
    }
    struct stat before {}, after {};
    ASSERT_EQ(::stat(notes.c_str(), &before), 0);
    const NotesToHand ready = ReadyNotesFile(program.path(), kNotes, kNew);
    EXPECT_EQ(ready.path, "");
    EXPECT_EQ(ready.told, "");
    EXPECT_EQ(ready.refused.rfind("The notes file " + notes + " is not handed to Notepad: " + c.told, 0), 0u)
        << ready.refused;
    ASSERT_EQ(::stat(notes.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    ::chmod(notes.c_str(), 0600);
    EXPECT_EQ(ReadAll(notes), "the treasurer's notes\n");
  }
}

}  // namespace
