// Every call the conversion makes to write the new installation, failed in
// turn (and, as a disk gone read-only, every call from it on): the run
// tells the user or converts whole, a year the configuration lists is whole,
// and the next run finishes the installation as a run without failures
// makes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/testing/Automation.h"
#include "wizard/Conversion.h"
#include "wizard/WizardPages.h"

namespace {

namespace fs = std::filesystem;
using oldinst::OldInstall;
using Files = std::map<std::string, std::vector<BYTE>>;

// Every file below `folder` by its path inside it.
Files Snapshot(const std::string& folder) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = oldinst::ReadFile(e.path().string());
  return files;
}

struct Outcome {
  int result = 0;
  std::vector<std::string> lines;  // the status page's
  std::vector<std::string> boxes;  // the messages shown
};

class FailedCalls : public testing::Test {
 protected:
  void SetUp() override {
    inst_.WriteConfig({"07", "08"});
    inst_.WriteStandardYear("07");
    inst_.WriteStandardYear("08");
  }
  void TearDown() override {
    SetFileCallHook(nullptr);
    automation::ClearResponder();
  }
  // An empty new installation folder, as the installer leaves it.
  void Empty() {
    fs::remove_all(inst_.NewFolder());
    fs::create_directory(inst_.NewFolder());
  }
  // A run; with `again` the years are ticked as the fiscal-year page
  // leaves them when the treasurer runs the wizard again.
  Outcome Run(FileCallHook hook, bool again = false) {
    automation::ClearResponder();
    automation::AlwaysAnswer("", "", IDOK);
    CConversion job;
    PrepareJob(job, inst_);
    if (again) {
      FiscalYearPage page;
      page.Activate(job);
      EXPECT_TRUE(page.Next(job));
    }
    SetFileCallHook(std::move(hook));
    job.ConvertAll();
    SetFileCallHook(nullptr);
    Outcome o;
    o.result = job.GetResult();
    o.lines = job.GetStatusLines();
    for (const auto& m : automation::ModalLog())
      if (m.kind == "messagebox") o.boxes.push_back(m.text);
    automation::ClearResponder();
    return o;
  }
  // The years the configuration lists, by their folders inside the new
  // installation ("fy2008").
  std::vector<std::string> Listed() const {
    std::vector<std::string> folders;
    std::ifstream in(inst_.NewFolder() + "/config4.sl");
    const std::string mark = "Data Folder\t= ";
    for (std::string line; std::getline(in, line);)
      if (line.rfind(mark, 0) == 0) folders.push_back(fs::path(line.substr(mark.size() + 5)).filename().string());
    return folders;
  }
  // Runs failing the calls `fails` picks (by their number from 1), checks
  // the run and the run after it, and counts how the run ended.
  void Try(const std::string& what, const std::function<bool(int)>& fails) {
    SCOPED_TRACE(what);
    const int failures = Failures();
    Empty();
    int n = 0;
    const Outcome first = Run([&](FileCall, const std::string&) { return fails(++n); });
    const Files after = Snapshot(inst_.NewFolder());
    const bool marked = std::any_of(after.begin(), after.end(),
                                    [](const auto& file) { return file.first.find("/movrane4") != std::string::npos; });
    if (first.result == kStatusSuccessful) {
      // Whole: as a run without failures, but for the mark of a converted
      // and listed year that the run could not take off, which it tells.
      Files converted = after;
      std::erase_if(converted, [](const auto& file) { return file.first.find("/movrane4") != std::string::npos; });
      EXPECT_EQ(first.boxes.empty(), !marked);
      EXPECT_EQ(converted, clean_);
    } else {
      // Told, and whatever the configuration lists is whole.
      EXPECT_FALSE(first.boxes.empty());
      for (const std::string& folder : Listed()) {
        for (const auto& [name, bytes] : clean_) {
          if (name.rfind(folder + "/", 0) != 0) continue;
          ASSERT_EQ(after.count(name), 1u) << name;
          EXPECT_EQ(after.at(name), bytes) << name;
        }
      }
      if (std::find(first.lines.begin(), first.lines.end(), "Configuration:\tSuccessful") != first.lines.end()) {
        EXPECT_FALSE(Listed().empty());
      }
    }
    // A year left out, or a mark the run could not take off a listed year,
    // is finished by the next run.
    if (Listed().size() < 2 || marked) {
      const Outcome second = Run(nullptr, true);
      EXPECT_EQ(second.result, kStatusSuccessful);
      EXPECT_TRUE(second.boxes.empty()) << second.boxes.front();
    }
    ExpectFinished();
    // Counted only when every check held.
    if (Failures() != failures) return;
    ++(first.result == kStatusSuccessful ? whole_ : told_);
    ++finished_;
  }
  static int Failures() {
    return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  }
  // The installation as a run without failures makes it; its configuration
  // lists both years (the current one may be the year an earlier run
  // listed first).
  void ExpectFinished() const {
    Files now = Snapshot(inst_.NewFolder()), clean = clean_;
    now.erase("config4.sl");
    clean.erase("config4.sl");
    EXPECT_EQ(now, clean);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"fy2007", "fy2008"}));
  }

  OldInstall inst_{2};
  Files clean_;
  int whole_ = 0, told_ = 0, finished_ = 0;
};

TEST_F(FailedCalls, EachFailedCallIsToldOrHarmlessAndTheNextRunFinishes) {
  Empty();
  int calls = 0;
  std::map<FileCall, int> kinds;
  const Outcome clean = Run([&](FileCall call, const std::string&) {
    ++calls;
    ++kinds[call];
    return false;
  });
  ASSERT_EQ(clean.result, kStatusSuccessful);
  clean_ = Snapshot(inst_.NewFolder());
  ASSERT_EQ(Listed(), (std::vector<std::string>{"fy2007", "fy2008"}));
  // Every kind of call the run makes is among them.
  for (FileCall call : {FileCall::kOpen, FileCall::kWrite, FileCall::kSync, FileCall::kClose, FileCall::kMakeFolder,
                        FileCall::kReplace})
    EXPECT_GT(kinds[call], 0) << static_cast<int>(call);

  for (int k = 1; k <= calls; ++k) Try("call " + std::to_string(k) + " fails", [k](int n) { return n == k; });
  std::printf("one failed call of %d: %d told, %d whole, %d finished at the next run\n", calls, told_, whole_,
              finished_);
  EXPECT_EQ(finished_, calls);

  // A disk gone read-only: every call from the k-th on fails, the removal
  // of a failed year's files too.
  told_ = whole_ = finished_ = 0;
  int samples = 0;
  for (int k = 1; k <= calls; k += 3, ++samples)
    Try("calls from " + std::to_string(k) + " on fail", [k](int n) { return n >= k; });
  std::printf("every call from k on failing, %d samples: %d told, %d whole, %d finished at the next run\n", samples,
              told_, whole_, finished_);
  EXPECT_EQ(finished_, samples);
}

TEST_F(FailedCalls, AFailedPreferencesCloseOrYearWriteIsShownAndTheNextRunConvertsTheYear) {
  Empty();
  ASSERT_EQ(Run(nullptr).result, kStatusSuccessful);
  clean_ = Snapshot(inst_.NewFolder());
  const struct {
    FileCall call;
    const char* file;
    const char* shown;
    const char* line;  // the status line of the failed step
  } cases[] = {
      {FileCall::kClose, "udata4.dat", "Failed create: ", "Preferences:\tFailed"},
      {FileCall::kWrite, "udata4.dat", "Failed write: ", "Preferences:\tFailed"},
      {FileCall::kSync, "worksht4.dat", "Failed create: ", "Worksheets:\tFailed"},
      {FileCall::kWrite, "trans408.dat", "Failed write: ", "2008:\t\tError"},
      {FileCall::kSync, "ag408_a.dat", "Failed create: ", "2008:\t\tError"},
      {FileCall::kReplace, "unitset4.txt", "Failed write: ", "Unit Settings:\tFailed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Empty();
    const Outcome first = Run([&c](FileCall call, const std::string& path) {
      return call == c.call && fs::path(path).filename() == c.file;
    });
    ASSERT_EQ(first.boxes.size(), 1u);
    EXPECT_EQ(first.boxes[0].rfind(c.shown, 0), 0u) << first.boxes[0];
    EXPECT_NE(first.boxes[0].find(c.file), std::string::npos) << first.boxes[0];
    EXPECT_NE(std::find(first.lines.begin(), first.lines.end(), c.line), first.lines.end());
    EXPECT_NE(first.result, kStatusSuccessful);
    // A year that failed leaves nothing behind.
    EXPECT_EQ(fs::exists(inst_.NewFolder() + "/fy2008"), std::string(c.line).rfind("2008", 0) != 0);
    const Outcome second = Run(nullptr, true);
    EXPECT_EQ(second.result, kStatusSuccessful);
    EXPECT_TRUE(second.boxes.empty()) << second.boxes.front();
    ExpectFinished();
  }
}

}  // namespace
