// A folder is known by its volume's own name, its birth time and, where the
// file system keeps it, its inode: a folder made again, a copy and another
// drive are told apart from the same folder plugged in again under
// another device number, and what gives no identity is never taken for
// the same folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/magic.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/FolderIdentity.h"

namespace {

// Checks how a folder's identity is made from file system numbers, compared, and carried as text.
// Made-up numbers go through IdentityFromNumbers and CompareFolders, and again after a trip
// through the text form, so a recorded identity must answer as a fresh one does. The text reader
// is then held to the exact form its writer gives. Last, real folders are moved, copied and made
// again on the disk of the machine running the test.
constexpr std::uint64_t kExt4 = 0xEF53;

// Numbers of a folder whose f_fsid names its volume. The device major is fixed at 7, so cases
// change the device number through the minor alone.
FolderNumbers Ext4(std::uint64_t fsid, unsigned minor, std::uint64_t inode, std::int64_t born, std::uint32_t ns) {
  FolderNumbers n;
  n.read = true;
  n.fileSystemType = kExt4;
  n.fsid = fsid;
  n.deviceMajor = 7;
  n.deviceMinor = minor;
  n.inode = inode;
  n.born = true;
  n.bornSeconds = born;
  n.bornNanoseconds = ns;
  return n;
}

// FAT numbers, where the volume is known by its serial. The inode is still filled in, though a
// changed one must not make another folder.
FolderNumbers Fat(std::uint32_t serial, unsigned minor, std::uint64_t inode, std::int64_t born, std::uint32_t ns) {
  FolderNumbers n = Ext4(0, minor, inode, born, ns);
  n.fileSystemType = MSDOS_SUPER_MAGIC;
  // A FAT drive's f_fsid is its device number.
  n.fsid = (7u << 8) | minor;
  n.fatSerialRead = true;
  n.fatSerial = serial;
  return n;
}

// A drive whose file system tells its volume's UUID, and whose f_fsid is
// only its device number (as xfs's is).
FolderNumbers WithUuid(std::uint64_t high, std::uint64_t low, unsigned minor, std::uint64_t inode, std::int64_t born,
                       std::uint32_t ns) {
  // The device number is made as major times 256 plus minor: minor 3 gives 0x703. It changes with
  // the minor, so only the UUID can name the volume.
  FolderNumbers n = Ext4((7u << 8) | minor, minor, inode, born, ns);
  n.fileSystemType = 0x58465342;
  n.uuidRead = true;
  n.uuidHigh = high;
  n.uuidLow = low;
  return n;
}

TEST(FolderIdentity, TheSameFolderIsToldFromEveryOtherByWhatTheSystemDoesNotHandOutAgain) {
  // The three folders share their birth second, so a case that differs by one nanosecond shows
  // that the fraction counts too.
  const FolderNumbers made = Ext4(0x1a29f7e93fcfb5b0, 0, 13, 1797376601, 964649756);
  const FolderNumbers xfs = WithUuid(0x0123456789abcdef, 0xfedcba9876543210, 0, 131, 1797376601, 964649756);
  const FolderNumbers fat = Fat(0x5a3c19e2, 1, 331, 1797376601, 960000000);
  // kOther needs two identities of the same kind that differ. Where either side lacks one, or the
  // kinds differ (UUID against f_fsid, FAT serial against f_fsid), the answer is kNotKnown even
  // when the numbers agree.
  const struct {
    const char* what;
    FolderNumbers then, now;
    SameFolder same;
  } cases[] = {
      {"the same folder, as it was", made, made, SameFolder::kSame},
      {"the drive plugged in again under another device number", made, Ext4(made.fsid, 2, 13, 1797376601, 964649756),
       SameFolder::kSame},
      {"the folder removed and made again with the same inode and device", made,
       Ext4(made.fsid, 0, 13, 1797376601, 964649757), SameFolder::kOther},
      {"a copy on the same drive", made, Ext4(made.fsid, 0, 2049, 1797376602, 136649756), SameFolder::kOther},
      {"another drive whose folder has the same inode and birth time", made,
       Ext4(0x0000000055667788, 0, 13, 1797376601, 964649756), SameFolder::kOther},
      {"a FAT drive plugged in again (its inode made up anew, another device number)", fat,
       Fat(0x5a3c19e2, 17, 1207, 1797376601, 960000000), SameFolder::kSame},
      {"a FAT folder made again", fat, Fat(0x5a3c19e2, 1, 331, 1797376601, 970000000), SameFolder::kOther},
      {"another FAT drive", fat, Fat(0x11111111, 1, 331, 1797376601, 960000000), SameFolder::kOther},
      {"a FAT drive whose serial cannot be read", fat,
       [&] {
         FolderNumbers n = fat;
         // The serial's value stays in place; the cleared flag alone must make it count for
         // nothing.
         n.fatSerialRead = false;
         return n;
       }(),
       SameFolder::kNotKnown},
      {"a file system whose f_fsid is its device number", Ext4((7u << 8) | 0, 0, 13, 1, 2),
       Ext4((7u << 8) | 0, 0, 13, 1, 2), SameFolder::kNotKnown},
      {"a file system whose f_fsid is nothing", Ext4(0, 0, 13, 1, 2), Ext4(0, 0, 13, 1, 2), SameFolder::kNotKnown},
      {"a folder whose birth time the system does not tell", made,
       [&] {
         FolderNumbers n = made;
         // The seconds and nanoseconds still equal those of the other side, so comparing them
         // without looking at this flag would wrongly give kSame.
         n.born = false;
         return n;
       }(),
       SameFolder::kNotKnown},
      {"numbers that could not be read", made, FolderNumbers{}, SameFolder::kNotKnown},
      {"a drive naming its UUID plugged in again under another device number", xfs,
       WithUuid(0x0123456789abcdef, 0xfedcba9876543210, 3, 131, 1797376601, 964649756), SameFolder::kSame},
      {"a folder made again on a drive naming its UUID", xfs,
       WithUuid(0x0123456789abcdef, 0xfedcba9876543210, 0, 131, 1797376601, 964649757), SameFolder::kOther},
      {"another drive whose UUID differs in its second half only", xfs,
       WithUuid(0x0123456789abcdef, 0xfedcba9876543211, 0, 131, 1797376601, 964649756), SameFolder::kOther},
      {"a folder named by its drive's UUID against one named by f_fsid", xfs,
       Ext4(0x0123456789abcdef, 0, 131, 1797376601, 964649756), SameFolder::kNotKnown},
      {"a FAT folder against a folder of another kind of drive with the same numbers", fat,
       Ext4(0x5a3c19e2, 1, 331, 1797376601, 960000000), SameFolder::kNotKnown},
  };
  // Each case is judged twice, the second time with the earlier identity written out and read
  // back, and the text must come out the same again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FolderIdentity then = IdentityFromNumbers(c.then), now = IdentityFromNumbers(c.now);
    EXPECT_EQ(CompareFolders(then, now), c.same);
    // As a journal carries it.
    FolderIdentity read;
    // This holds for identities that are not established too: the cases with no usable f_fsid must
    // also write a text that can be read.
    ASSERT_TRUE(ParseFolderIdentity(FolderIdentityText(then), &read)) << FolderIdentityText(then);
    EXPECT_EQ(CompareFolders(read, now), c.same) << FolderIdentityText(then);
    EXPECT_EQ(FolderIdentityText(read), FolderIdentityText(then));
  }
}

TEST(FolderIdentity, OnlyTheTextItsWriterWritesIsReadAsAnIdentity) {
  FolderIdentity got;
  // The edges that must pass: a birth time before 1970, the largest 64-bit inode, and an identity
  // with neither volume nor birth time.
  for (const char* text : {"fs=1a29f7e93fcfb5b0 born=1797376601.964649756 inode=13",
                           "fat=5a3c19e2 born=1797376601.960000000 inode=331", "none born=- inode=0",
                           "fs=1 born=-5.000000001 inode=18446744073709551615",
                           "uuid=0123456789abcdeffedcba9876543210 born=1.000000001 inode=7"})
    EXPECT_TRUE(ParseFolderIdentity(text, &got)) << text;
  // Near misses of the form: a fraction without nine digits, capital hex, a leading zero, a
  // trailing space, a line break, an unknown kind, a missing part. An inode one past the 64-bit
  // limit and an f_fsid of 17 hex digits overflow, and a UUID must have exactly 32 digits.
  for (const char* text :
       {"", "fs=", "fs=1a29 born=1.1 inode=13", "fs=1A29 born=1.000000001 inode=13",
        "fs=01 born=1.000000001 inode=13", "fs=1 born=1.000000001 inode=13 ", "fs=1 born=1.000000001 inode=013",
        "ntfs=1 born=1.000000001 inode=13", "fs=1 born=1.000000001 inode=18446744073709551616",
        "fs=11111111111111111 born=1.000000001 inode=1", "none born=1.000000001", "fs=1\nborn=1.000000001 inode=1",
        "uuid=1 born=1.000000001 inode=7", "uuid=0123456789abcdef born=1.000000001 inode=7",
        "uuid=0123456789abcdeffedcba98765432100 born=1.000000001 inode=7"})
    EXPECT_FALSE(ParseFolderIdentity(text, &got)) << text;
}

// On this machine's own disk: the folder keeps its identity, and one made
// again under its name (whatever inode it gets) or a copy does not.
TEST(FolderIdentity, AFolderMadeAgainOrCopiedIsAnotherFolderOnThisMachinesDisk) {
  // An empty TMPDIR counts as unset.
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/folder-identity-XXXXXX";
  // mkdtemp writes the name it chose over the X's, so pattern is the real folder's path from here
  // on.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string year = pattern + "/fy2008";
  const auto identity = [](const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // An ASSERT cannot stand in a lambda that returns a value, so a failed open is only recorded
    // here.
    EXPECT_GE(fd, 0) << path;
    const FolderIdentity got = IdentityOfFolder(fd);
    ::close(fd);
    return got;
  };
  ASSERT_EQ(::mkdir(year.c_str(), 0700), 0);
  const FolderIdentity first = identity(year);
  // Without an established identity no comparison below could give kSame or kOther, so the test is
  // skipped on such a disk.
  if (!first.Established()) GTEST_SKIP() << "this disk gives its folders no identity: " << FolderIdentityText(first);
  EXPECT_EQ(CompareFolders(first, identity(year)), SameFolder::kSame);
  // A rename keeps the inode and birth time, and the path is no part of the identity.
  ASSERT_EQ(::rename(year.c_str(), (year + ".moved").c_str()), 0);
  EXPECT_EQ(CompareFolders(first, identity(year + ".moved")), SameFolder::kSame) << "moved on the same drive";
  // The original still stands under its moved name, so the copy cannot have its inode.
  std::filesystem::copy(year + ".moved", year);
  EXPECT_EQ(CompareFolders(first, identity(year)), SameFolder::kOther) << "a copy";
  std::filesystem::remove(year);
  // With the original gone its inode is free, and the next mkdir may be given it; then only the
  // birth time tells the two folders apart.
  ASSERT_EQ(::rmdir((year + ".moved").c_str()), 0);
  ASSERT_EQ(::mkdir(year.c_str(), 0700), 0);
  EXPECT_EQ(CompareFolders(first, identity(year)), SameFolder::kOther) << "made again";
  std::filesystem::remove_all(pattern);
}

}  // namespace
