// movrane over folders someone else handed over: the previous version's
// folder, and a folder to convert into that already holds things under
// the names the wizard writes and reads. Under every name it writes, a
// link to a file outside and one to /dev/null; under every name it reads,
// a FIFO, a device and a link to /dev/zero; under every record file's
// name, a 30 GB sparse file. Each run (in a child, under a time limit)
// ends, never writes outside the folders (compared byte for byte), and
// tells what stood in its way, naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "store/FileTree.h"
#include "store/YearFiles.h"
#include "support/HandedFolder.h"
#include "wizard/CmdLine.h"
#include "wizard/Conversion.h"

namespace fs = std::filesystem;

namespace {

using handed::Put;
using oldinst::OldInstall;

// The names of the previous version's year 08 (version 3) and of its
// program folder.
std::vector<std::string> OldNames() {
  std::vector<std::string> names = {"config3.sl", "worksht3.dat"};
  for (const ConversionFileType& t : ConversionFileTypeTable)
    if (t.perYear) names.push_back(std::string("FY08/") + t.stem + "308" + t.extension);
  return names;
}

// The names the wizard writes in the folder it converts into.
std::vector<std::string> WrittenNames() {
  std::vector<std::string> names = {"udata4.dat", "worksht4.dat", "config4.sl", "unitset4.txt", "labels4.dat",
                                    "tornel.lock", "fy2008", "fy2008/movrane408.run"};
  for (const std::string& name : YearFileNames("08")) names.push_back("fy2008/" + name);
  return names;
}

class HandedFolders : public testing::Test {
 protected:
  void SetUp() override {
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08");
    outside = inst.Base() + "/outside";
    fs::create_directories(outside);
    old = file_tree::TreeOf(inst.OldFolder());
  }

  // `what` under `name` of the folder `root` (none for no name), the rest
  // as the previous installation has it and the new folder empty, and what
  // `then` lays; then movrane -t 0 -o OLD -n NEW -s STATUS, every box
  // answered with its default.
  handed::Ran Run(const std::string& root, const std::string& name, Put what,
                  const std::function<void()>& then = nullptr) {
    file_tree::LayTree(inst.OldFolder(), old);
    fs::remove_all(inst.NewFolder());
    fs::create_directories(inst.NewFolder());
    if (!name.empty()) {
      const std::string path = root + "/" + name;
      fs::create_directories(fs::path(path).parent_path());
      EXPECT_TRUE(handed::PutUnder(what, path, outside)) << path;
    }
    if (then) then();
    before = handed::Snapshot(outside);
    const std::string status = inst.Base() + "/status.txt";
    return handed::RunLimited([&] {
      CCmdLine switches;
      switches.Parse(std::vector<std::string>{"-t", "0", "-o", inst.OldFolder(), "-n", inst.NewFolder(), "-a",
                                              "Adults", "-s", status});
      CConversion job;
      job.ApplyCommandLine(switches);
      if (!job.GetOldFolder().empty()) {
        job.SetSubunitMembers({" Eagle, Patrol"});
        job.ConvertAll();
      }
      job.WriteStatusFile();
    });
  }
  void Check(const handed::Ran& ran, const char* told) {
    EXPECT_FALSE(ran.hung) << ran.Shown();
    EXPECT_EQ(ran.signal, 0) << ran.Shown();
    EXPECT_EQ(ran.exitCode, 0) << ran.Shown();
    EXPECT_EQ(handed::Changed(before, handed::Snapshot(outside)), "") << "a file outside the folders was written";
    if (told) {
      EXPECT_TRUE(ran.Told(told)) << "no box names " << told << ":" << ran.Shown();
    }
  }

  OldInstall inst{3};
  std::string outside;
  file_tree::Tree old;
  std::map<std::string, std::string> before;
};

TEST_F(HandedFolders, ALinkUnderANameTheWizardWritesIsNeverWrittenThrough) {
  for (const std::string& name : WrittenNames()) {
    for (const Put what : {Put::kLinkOutside, Put::kLinkDevNull}) {
      SCOPED_TRACE(name + ": " + handed::Named(what));
      Check(Run(inst.NewFolder(), name, what), fs::path(name).filename().c_str());
    }
  }
}

// The installer's status file is no file of the books: a link under its
// name is replaced as the name it is, and nothing is to be said of it.
TEST_F(HandedFolders, ALinkUnderTheStatusFilesNameIsReplaced) {
  for (const Put what : {Put::kLinkOutside, Put::kLinkDevNull}) {
    SCOPED_TRACE(handed::Named(what));
    Check(Run(inst.Base(), "status.txt", what), nullptr);
    EXPECT_FALSE(fs::is_symlink(inst.Base() + "/status.txt"));
  }
}

TEST_F(HandedFolders, WhatIsNoFileUnderANameTheWizardReadsIsRefusedNamingIt) {
  // The previous version's files, and those of the folder converted into
  // that the wizard reads before it writes them.
  std::vector<std::pair<std::string, std::string>> read;  // folder, name
  for (const std::string& name : OldNames()) read.emplace_back(inst.OldFolder(), name);
  for (const char* name : {"config4.sl", "unitset4.txt", "udata4.dat", "labels4.dat"})
    read.emplace_back(inst.NewFolder(), name);
  for (const auto& [folder, name] : read) {
    for (const Put what : {Put::kFifo, Put::kDevice, Put::kLinkDevZero}) {
      SCOPED_TRACE(name + ": " + handed::Named(what));
      Check(Run(folder, name, what), fs::path(name).filename().c_str());
    }
  }
}

TEST_F(HandedFolders, AHugeFileUnderARecordFilesNameIsRefusedNamingIt) {
  for (const std::string& name : OldNames()) {
    if (name.find("FY08/") != 0) continue;
    SCOPED_TRACE(name);
    Check(Run(inst.OldFolder(), name, Put::kSparse), fs::path(name).filename().c_str());
  }
}

// A folder name holding a line break (a folder on a stick named
// "old\nFiscal Year = 2027"), or ending with a blank (which the reader of
// the configuration takes off: "fy2008 " would read back as another
// folder), is refused wherever the wizard is given one, the treasurer's
// pick or the command line's, before anything is read or written; and a
// configuration already there that lists such a folder is left as it is,
// never written again with it.
TEST_F(HandedFolders, AFolderNameThatWouldNotReadBackIsRefusedAndWritesNoLineOfItsOwn) {
  const struct {
    std::string name;
    const char* shown;  // as the refusal names it
    const char* refusal;
  } names[] = {
      {"fy2008\nFiscal Year = 2027\nData Folder = 2027", "fy2008\\nFiscal Year = 2027",
       "holds a line break or another control character"},
      {"fy2008 ", "fy2008 \"", "ends with a blank"},
  };
  for (const auto& n : names) {
    const std::string odd = inst.Base() + "/" + n.name;
    fs::create_directories(odd);
    const struct {
      const char* what;
      std::function<int(CConversion&)> give;
    } places[] = {
        {"the previous installation's folder", [&](CConversion& job) { return job.SetOldFolder(odd); }},
        {"the installation folder", [&](CConversion& job) { return job.SetInstallFolder(odd); }},
        {"the root folder", [&](CConversion& job) { return job.SetRootFolder(odd); }},
        {"a year's folder", [&](CConversion& job) { return job.SetNewFolders({odd}); }},
    };
    for (const auto& place : places) {
      SCOPED_TRACE(std::string(place.what) + " " + n.refusal);
      CConversion job;
      EXPECT_EQ(place.give(job), 0);
      EXPECT_NE(job.GetErrorText().find(n.refusal), std::string::npos) << job.GetErrorText();
      EXPECT_NE(job.GetErrorText().find(n.shown), std::string::npos) << job.GetErrorText();
    }
  }
  // The installation's own configuration lists a year's folder with one:
  // the run converts, but never writes the configuration with it again.
  const std::string config = "Fiscal Year\t= 2007\nData Folder\t= 2007/" + inst.Base() + "/fy\x01" "2007\n";
  const handed::Ran ran =
      Run(inst.NewFolder(), "", Put::kFolder, [&] { inst.WriteText(inst.NewFolder() + "/config4.sl", config); });
  Check(ran, "holds a line break or another control character");
  std::ifstream in(inst.NewFolder() + "/config4.sl", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), config);
}

}  // namespace
