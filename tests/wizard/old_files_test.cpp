// The previous installation's files are read only as what they are: a
// file that cannot be opened or read, or that is no regular file, fails
// its year, named, and is never converted as a file without records.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "platform/testing/Automation.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "wizard/Conversion.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;
using oldinst::OldInstall;

// A file of the previous version's year that cannot be opened (EIO, or
// ENOENT while its folder lists it) or read, or that is a link (one
// leading nowhere among them) or a folder, is never converted as a file
// without records: the year fails, naming it, and is not listed.
TEST(OldFiles, AFileThatCannotBeReadFailsItsYear) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  const char* const stems[] = {"acct", "budge", "equip", "fos", "scout", "part", "resrv",
                               "sched", "split", "subac", "suppt", "trans", "unit"};
  enum Fault { kOpen, kOpenNotThere, kRead, kDangling, kLink, kFolder };
  const char* const faultNames[] = {"open fails", "open finds nothing", "read fails", "a dangling link", "a link",
                                    "a folder"};
  const std::string copies = inst.Base() + "/copies";
  fs::create_directories(copies);
  const Tree old = TreeOf(inst.OldFolder());
  for (const char* stem : stems) {
    for (const Fault fault : {kOpen, kOpenNotThere, kRead, kDangling, kLink, kFolder}) {
      SCOPED_TRACE(std::string(stem) + ": " + faultNames[fault]);
      file_tree::LayTree(inst.OldFolder(), old);
      fs::remove_all(inst.NewFolder());
      fs::create_directories(inst.NewFolder());
      const std::string path = inst.OldPath(stem, "08");
      const std::string name = fs::path(path).filename().string();
      CConversion job;
      PrepareJob(job, inst);
      automation::ClearResponder();
      OkEveryOtherBox();
      if (fault == kDangling || fault == kLink || fault == kFolder) {
        const std::string copy = copies + "/" + name;
        fs::rename(path, copy);
        if (fault == kFolder) fs::create_directory(path);
        else fs::create_symlink(fault == kLink ? copy : copies + "/gone", path);
        job.ConvertAll();
      } else {
        LooksFail fails("/" + name, fault == kOpenNotThere ? ENOENT : EIO,
                        fault == kRead ? failing_calls::ReadFails::kAtRead : failing_calls::ReadFails::kAtOpen);
        job.ConvertAll();
      }
      EXPECT_EQ(job.GetYearStatus(), std::vector<unsigned>{kStatusError});
      EXPECT_TRUE(AnyNames(Told(), name)) << testing::PrintToString(Told());
      EXPECT_FALSE(Lists(inst, "fy2008"));
    }
  }
}

}  // namespace
