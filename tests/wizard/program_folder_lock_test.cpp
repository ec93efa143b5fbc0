// The wizard and the program agree on the program folder's lock: the
// wizard holds it while it writes the folder's files (so the program's
// start never tidies away its temporary configuration) and is refused,
// writing nothing, while the program runs on the folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "common/ProgramFolderLock.h"
#include "common/StopPoint.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "wizard/Conversion.h"

namespace fs = std::filesystem;

namespace {

using oldinst::OldInstall;

// The program folder's lock taken as the running program takes it (its own
// open of the lock file); -1 when it was refused.
int TakeAsTheProgram(const std::string& folder) {
  const int fd = ::open(ProgramFolderLockPath(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

class ProgramFolderLock : public testing::Test {
 protected:
  void SetUp() override {
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08");
  }
  void TearDown() override {
    SetStopPointHook(nullptr);
    automation::ClearResponder();
  }
  OldInstall inst{3};
};

TEST_F(ProgramFolderLock, TheWizardHoldsTheProgramFolderWhileItWritesTheConfiguration) {
  fs::create_directories(inst.NewFolder());
  const std::string config = inst.NewFolder() + "/config4.sl";
  int stops = 0, free = 0;
  std::string words;
  SetStopPointHook([&](const char* what) {
    if (config != what) return;
    ++stops;
    const int fd = TakeAsTheProgram(inst.NewFolder());
    if (fd >= 0) {
      ++free;
      ::close(fd);
    }
    words = ProgramFolderLockWords(OwnedFolder::Open(inst.NewFolder()));
  });
  CConversion job;
  PrepareJob(job, inst);
  ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  SetStopPointHook(nullptr);
  ASSERT_EQ(stops, 1);
  EXPECT_EQ(free, 0) << "the program could start on the folder while the wizard wrote its configuration";
  EXPECT_EQ(words, kConversionHoldsProgramFolder);
  // Let go of at the end, and nothing of the wizard's said to a later start.
  const int fd = TakeAsTheProgram(inst.NewFolder());
  EXPECT_GE(fd, 0);
  if (fd >= 0) ::close(fd);
  EXPECT_EQ(ProgramFolderLockWords(OwnedFolder::Open(inst.NewFolder())), "");
}

// Refused, writing nothing, while another holds the folder, and told who:
// what the holder wrote into the lock file says (the running program its
// own process, another run of the wizard its word, nothing yet from a
// holder that has only just taken it).
TEST_F(ProgramFolderLock, TheWizardIsRefusedWhileAnotherHoldsTheFolderAndNamesIt) {
  fs::create_directories(inst.NewFolder());
  const struct {
    std::string words;
    const char* told;
  } holders[] = {
      {"process " + std::to_string(::getpid()), "The program is running on the program folder "},
      {kConversionHoldsProgramFolder, "The conversion wizard is running on the program folder "},
      {"", "The program or another run of the conversion wizard is running on the program folder "},
  };
  for (const auto& holder : holders) {
    SCOPED_TRACE(holder.told);
    const int held = TakeAsTheProgram(inst.NewFolder());
    ASSERT_GE(held, 0);
    ASSERT_EQ(::ftruncate(held, 0), 0);
    ASSERT_EQ(::pwrite(held, holder.words.data(), holder.words.size(), 0), static_cast<ssize_t>(holder.words.size()));
    CConversion job;
    PrepareJob(job, inst);
    automation::ClearResponder();
    automation::AlwaysAnswer("Error", holder.told + inst.NewFolder() + ":", IDOK);
    EXPECT_EQ(job.ConvertAll(), 0);
    ::close(held);
    EXPECT_EQ(automation::ModalLog().size(), 1u);
    EXPECT_FALSE(fs::exists(inst.NewFolder() + "/config4.sl"));
    EXPECT_FALSE(fs::exists(inst.NewFolder() + "/fy2008"));
  }
}

}  // namespace
