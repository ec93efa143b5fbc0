// Every whole write of the program's files (a temporary beside the file,
// renamed over it, the folder flushed) failed in pairs: the look at the file
// it replaces, then the flush of its folder, each alone and both. A look
// that does not answer is never taken for "no old file", and a flush that
// fails never loses the old file nor leaves the name with nothing under it:
// nothing is gone, and the write is told failed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/LabelStocks.h"
#include "common/OwnedFolder.h"
#include "common/Settings.h"
#include "common/UnitSettings.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/testing/Automation.h"
#include "store/DataFiles.h"
#include "store/FailingCalls.h"
#include "store/OperationRecord.h"
#include "store/RecIO.h"
#include "store/UnitInfo.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class WholeWrites : public testing::Test {
 protected:
  void SetUp() override {
    char base[] = "/tmp/whole-writes-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    home = base;
    std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", home.c_str());
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", home.c_str());
    // The configuration's and the unit file's writes tell their failures
    // themselves.
    automation::AlwaysAnswer("Error", "", IDOK);
  }
  void TearDown() override {
    failing_calls::Unreadable("", 0);
    filecalls::SetFailureHook(nullptr);
    FreeYearList();
    fs::remove_all(home);
  }
  std::string home;
};

TEST_F(WholeWrites, AWholeWriteWhoseLookAndFlushFailLosesNothing) {
  const std::string config = home + "/config4.sl", unit = home + "/unitset4.txt", settings = home + "/udata4.dat",
                    labels = home + "/labels4.dat", year = home + "/unit426.dat", record = home + "/yearop426.jnl";
  const struct {
    const char* what;
    std::string path;
    std::function<bool()> write;  // true: told done
  } writes[] = {
      {"the configuration", config,
       [&] {
         FreeYearList();
         std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2026");
         FiscalYearNode* node = FindYearNode("2026", 1, &YearList);
         std::snprintf(node->folder, sizeof node->folder, "%s/fy2026", home.c_str());
         return ReadWriteConfig(1) == 1;
       }},
      {"the unit settings", unit,
       [&] {
         UnitSettings s;
         s.unitNumber = "42";
         return WriteUnitSettings(unit, s) == 1;
       }},
      {"the settings file", settings,
       [&] {
         SettingsSection* section = OpenSettingsSection(settings.c_str(), "CONFIG");
         std::string why;
         const bool begun = section && BeginSettingsBatch(section, &why);
         if (begun) PutSettingText(section, 'A', "new");
         const bool kept = begun && EndSettingsBatch(section, true, &why);
         CloseSettingsSection(section);
         return kept;
       }},
      {"the label definitions", labels, [&] { return SupplyLabelStocks(labels); }},
      {"a year's unit file", year,
       [&] {
         std::snprintf(UnitPath, sizeof UnitPath, "%s", year.c_str());
         FiscalFirstMonth = 8;
         FiscalStartYear = 2026;
         return ReadWriteUnitInfo(1) == 1;
       }},
      {"a year operation's record", record,
       [&] { return static_cast<bool>(WriteOperationRecord(OwnedFolder::Open(home), "yearop426.jnl", "new")); }},
      {"a file written whole", home + "/notes.txt",
       [&] { return WriteFileWhole(OwnedFolder::Open(home), "notes.txt", "new", 3) == 0; }},
  };
  for (const auto& w : writes) {
    for (const int look : {0, EIO, EACCES}) {
      for (const bool flush : {false, true}) {
        if (look == 0 && !flush) continue;
        SCOPED_TRACE(std::string(w.what) + ", its look failing with " + std::to_string(look) +
                     (flush ? ", the folder's flush failing" : ""));
        Put(w.path, "old bytes");
        // The look by name at the file itself (as a disk whose entries
        // cannot be read fails it), never its open; the flush of the
        // folder alone, never a file's own sync.
        if (look != 0) failing_calls::Unreadable(w.path, look, failing_calls::ReadFails::kAtLook);
        filecalls::SetFailureHook([&](filecalls::Call call, const std::string& path) {
          return flush && call == filecalls::Call::Sync && path == home ? EIO : 0;
        });
        const bool told = w.write();
        failing_calls::Unreadable("", 0);
        filecalls::SetFailureHook(nullptr);
        EXPECT_FALSE(told);
        EXPECT_EQ(Bytes(w.path), "old bytes") << "the old file is gone";
        for (const auto& e : fs::directory_iterator(home)) {
          const std::string name = e.path().filename().string();
          EXPECT_LT(name.size(), 16u) << "left beside it: " << name;
        }
      }
    }
  }
}

}  // namespace
