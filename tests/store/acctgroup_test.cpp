#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store/AcctGroup.h"
#include "store/BoxesShown.h"
#include "common/Messages.h"
#include "store/DiskFlush.h"
#include "store/Fixture.h"
#include "store/RecIO.h"

namespace fs = std::filesystem;

namespace {

std::vector<BYTE> Bytes(const std::string& path) {
  std::vector<BYTE> b;
  FILE* f = std::fopen(path.c_str(), "rb");
  int c;
  while (f && (c = std::fgetc(f)) != EOF) b.push_back(static_cast<BYTE>(c));
  if (f) std::fclose(f);
  return b;
}

TEST(AcctGroups, AddDeleteAndReuse) {
  fixture::FiscalYear fy(false);
  CAcctGroupDBase& db = TheAcctGroupDBase();
  CAcctGroup camp;
  camp.SetName("Camp");
  camp.AddAccount(510);
  camp.AddAccount(610);
  ASSERT_EQ(db.Add(camp), 1);
  std::string g = fy.folder() + "/ag408_g.dat", a = fy.folder() + "/ag408_a.dat";
  std::vector<BYTE> grp = Bytes(g), links = Bytes(a);
  ASSERT_EQ(grp.size(), 48u);
  EXPECT_EQ(GetI32(grp.data()), 1);
  EXPECT_EQ(GetI32(grp.data() + 4), 0);
  EXPECT_STREQ(reinterpret_cast<char*>(grp.data() + 8), "Camp");
  ASSERT_EQ(links.size(), 16u);
  EXPECT_EQ(GetI32(links.data() + 4), 510);
  EXPECT_EQ(GetI32(links.data() + 12), 610);

  ASSERT_EQ(db.Delete("Camp"), 1);
  EXPECT_EQ(Bytes(g), std::vector<BYTE>(48, 0));
  EXPECT_EQ(Bytes(a), std::vector<BYTE>(16, 0));
  CAcctGroup hike;
  hike.SetName("Hike");
  hike.AddAccount(620);
  ASSERT_EQ(db.Add(hike), 1);
  EXPECT_EQ(Bytes(g).size(), 48u);
  EXPECT_EQ(GetI32(Bytes(g).data()), 1);
  EXPECT_EQ(Bytes(a).size(), 16u);

  CAcctGroup empty;
  empty.SetName("Nothing");
  EXPECT_EQ(db.Add(empty), 0);
  EXPECT_STREQ(db.GetErrorText(), "At least one account must be identified");
}

TEST(AcctGroups, NamesOrderAdjacencyAndReload) {
  fixture::FiscalYear fy(false);
  CAcctGroupDBase& db = TheAcctGroupDBase();
  for (const char* name : {"camp", "Beta", "Camp"}) {
    CAcctGroup g;
    g.SetName(name);
    g.AddAccount(101);
    ASSERT_EQ(db.Add(g), 1);
  }
  EXPECT_EQ(db.IsNameUnused("CAMP"), 1);
  EXPECT_EQ(db.IsNameUnused("Camp"), 0);
  GroupNameList names;
  db.GetNames(&names);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_STREQ(names[0], "Beta");
  EXPECT_STREQ(names[1], "camp");
  EXPECT_STREQ(names[2], "Camp");
  CString name = "Camp";
  EXPECT_EQ(db.GetAdjacentName(1, &name), 1);
  EXPECT_STREQ(name, "Beta");
  EXPECT_EQ(db.GetAdjacentName(0, &name), 1);
  EXPECT_STREQ(name, "Camp");

  ASSERT_EQ(db.SelectGroups(GroupNameList{"Beta"}), 1);
  ASSERT_EQ(fy.Reopen(), 1);
  GroupNameList selected;
  db.GetSelectedNames(&selected);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_STREQ(selected[0], "Beta");
  // Updating gives the group a new id: the highest in memory + 1.
  CAcctGroup old, changed;
  ASSERT_EQ(db.Get("camp", &old), 1);
  changed.SetName("Cub camp");
  changed.AddAccount(620);
  ASSERT_EQ(db.Update(old, changed), 1);
  CAcctGroup back;
  ASSERT_EQ(db.Get("Cub camp", &back), 1);
  AcctNumberList accounts;
  EXPECT_EQ(back.CopyAccounts(&accounts), 1);
  EXPECT_EQ(accounts[0], 620u);
}

AcctNumberList AccountsOf(const char* name) {
  CAcctGroup g;
  EXPECT_EQ(TheAcctGroupDBase().Get(name, &g), 1);
  AcctNumberList accounts;
  g.CopyAccounts(&accounts);
  return accounts;
}

TEST(AcctGroups, UpdateThatCannotAddKeepsTheOldGroup) {
  fixture::FiscalYear fy(false);
  CAcctGroupDBase& db = TheAcctGroupDBase();
  // Seven links: the link file (56 bytes) is the larger of the two.
  const AcctNumberList seven{510, 520, 530, 540, 550, 560, 570};
  CAcctGroup camp;
  camp.SetName("Camp");
  for (UINT a : seven) camp.AddAccount(a);
  ASSERT_EQ(db.Add(camp), 1);

  // Refused before anything is deleted.
  CAcctGroup none;
  none.SetName("Camp");
  EXPECT_EQ(db.Update(camp, none), 0);
  EXPECT_STREQ(db.GetErrorText(), "At least one account must be identified");
  EXPECT_EQ(AccountsOf("Camp"), seven);

  // An eighth link does not fit on the disk: the deletion and the add are
  // one change, which cannot be made final, and is told so once, by the
  // change itself: the old group stays, in memory and in the files.
  CAcctGroup bigger = camp;
  bigger.SetName("Camping");
  bigger.AddAccount(580);
  const std::string links = fy.folder() + "/ag408_a.dat";
  struct rlimit was;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
  struct rlimit small = was;
  small.rlim_cur = static_cast<rlim_t>(fixture::FileSize(links));
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int updated = -1;
  const std::string shown = ShownWhile([&] { updated = db.Update(camp, bigger); });
  ::setrlimit(RLIMIT_FSIZE, &was);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(updated, 0);
  EXPECT_NE(shown.find("could not be made final"), std::string::npos) << shown;
  EXPECT_NE(shown.find("it has been undone"), std::string::npos) << shown;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '|'), 1) << shown;
  EXPECT_TRUE(db.ErrorTold());
  GroupNameList names;
  db.GetNames(&names);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_STREQ(names[0], "Camp");
  EXPECT_EQ(AccountsOf("Camp"), seven);
  // As the files hold it.
  ASSERT_EQ(db.Initialize(fy.folder().c_str(), AcctGroupBase), 1);
  EXPECT_EQ(AccountsOf("Camp"), seven);
  EXPECT_EQ(db.IsNameUnused("Camping"), 1);
}

// Each change of the groups, its year's folder moved away (as a treasurer
// may, or a drive pulled) after each flush of a record file the change
// makes: the group files of the folder the program opened are as before
// the change, which is told refused in one box and not done; or as after
// it, done and told in one box where it lies. Never some of its records
// without the rest.
TEST(AcctGroups, AChangeWhoseFolderGoesAfterAnyFlushIsWholeAndToldTruly) {
  fixture::FiscalYear fy(true);
  CAcctGroupDBase& db = TheAcctGroupDBase();
  auto group = [](const char* name, std::initializer_list<UINT> accounts) {
    CAcctGroup g;
    g.SetName(name);
    for (UINT a : accounts) g.AddAccount(a);
    return g;
  };
  ASSERT_EQ(db.Add(group("Hike", {520, 620})), 1);
  CloseDataFiles();
  const std::string folder = fy.folder(), moved = folder + ".moved";
  const std::vector<std::string> names = {"ag408_g.dat", "ag408_a.dat"};
  const fs::path pristine = folder + ".pristine";
  fs::copy(folder, pristine, fs::copy_options::recursive);
  const struct {
    const char* what;
    std::function<int()> run;
  } changes[] = {
      {"an add", [&] { return db.Add(group("Dinner", {520, 620})); }},
      {"an edit", [&] { return db.Update(group("Camp", {620, 710}), group("Camp", {101, 520, 620, 710})); }},
      {"a deletion", [&] { return db.Delete("Camp"); }},
      {"an account taken out", [&] { return db.RemoveAccount(620); }},
      {"the choice for the report", [&] { return db.SelectGroups(GroupNameList{"Camp", "Hike"}); }},
      {"the database dropped", [&] { return db.Create(); }},
  };
  auto lay = [&] {
    CloseDataFiles();
    fs::remove_all(folder);
    fs::remove_all(moved);
    fs::copy(pristine, folder, fs::copy_options::recursive);
    ASSERT_EQ(fy.Reopen(), 1);
  };
  auto groupFiles = [&](const std::string& in) {
    std::vector<std::vector<BYTE>> files;
    for (const std::string& name : names) files.push_back(Bytes(in + "/" + name));
    return files;
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    lay();
    const auto before = groupFiles(folder);
    ASSERT_EQ(change.run(), 1) << db.GetErrorText().GetString();
    const auto after = groupFiles(folder);
    ASSERT_NE(after, before);
    int tried = 0;
    for (int k = 0;; ++k) {
      lay();
      int flushes = 0;
      SetRecordCommitHook([&](int fd) {
        const bool flushed = static_cast<bool>(FlushToDisk(fd));
        if (flushes++ == k) fs::rename(folder, moved);
        return flushed;
      });
      int done = -1;
      const std::string shown = ShownWhile([&] {
        done = change.run();
        if (!done) ShowAcctGroupError(db, MSG_ERROR);
      });
      SetRecordCommitHook(nullptr);
      if (flushes <= k) break;
      ++tried;
      const auto now = groupFiles(moved);
      if (now == before) {
        EXPECT_EQ(done, 0) << k;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '|'), 1) << k << ": " << shown;
        EXPECT_NE(shown.find(folder), std::string::npos) << k << ": " << shown;
      } else {
        EXPECT_TRUE(now == after) << "after flush " << k << " the group files are neither as before nor as after";
        EXPECT_EQ(done, 1) << k;
        // Made where it lies, and said so: never done alone.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '|'), 1) << k << ": " << shown;
        EXPECT_NE(shown.find(" was saved in the folder the year was opened from, which lies in " + moved + " now"),
                  std::string::npos)
            << k << ": " << shown;
      }
    }
    EXPECT_GT(tried, 0);
  }
  lay();
}

// A change refused because the year's folder is gone (removed) is told
// once, in the refusal's words, and the profit centers stay listed as they
// were.
TEST(AcctGroups, AChangeRefusedWithItsFolderGoneLeavesTheCentersListed) {
  fixture::FiscalYear fy(true);
  CAcctGroupDBase& db = TheAcctGroupDBase();
  fs::remove_all(fy.folder());
  int done = -1;
  const std::string shown = ShownWhile([&] {
    done = db.Delete("Camp");
    if (!done) ShowAcctGroupError(db, MSG_ERROR);
  });
  EXPECT_EQ(done, 0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '|'), 1) << shown;
  EXPECT_NE(shown.find("is not there"), std::string::npos) << shown;
  GroupNameList names;
  db.GetNames(&names);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_STREQ(names[0], "Camp");
  CloseDataFiles();
}

TEST(AcctGroups, ValidationAndSelfAssignment) {
  CAcctGroup g;
  EXPECT_EQ(g.Validate(), 0);
  EXPECT_STREQ(g.GetErrorText(), "A name is mandatory");
  CAcctGroup& same = g;
  g = same;
  EXPECT_STREQ(g.GetErrorText(), "Attempted assignment of a CAcctGroup to itself");
}

}  // namespace
