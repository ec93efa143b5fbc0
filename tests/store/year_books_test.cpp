// A year's books asked whether the accounts file lying in their folder is
// the one of a given identity (as an earlier version's journal names the
// books it brought in): told by the file under the accounts file's name
// as the folder lists it, never by another file that took its place;
// and whether any accounts file lies there, by the same look.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/OwnedFolder.h"
#include "store/Fixture.h"
#include "store/YearBooks.h"
#include "store/YearFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(YearBooksTest, TheAccountsFileIsTheOneAskedOfOnlyWhileThatVeryFileLiesThere) {
  fixture::FiscalYear fy;
  const std::string folder = fy.home() + "/books", accounts = folder + "/acct409.dat";
  const struct {
    const char* what;
    std::function<void()> change;  // after the identity is taken
    LookAnswer answer;
    LookAnswer lies;  // whether an accounts file lies there at all
    std::string looked;  // "" : the folder's path, as the caller gave it
  } rows[] = {
      {"the file itself", [] {}, LookAnswer::kFile, LookAnswer::kFile, accounts},
      {"the same file under its name in another case", [&] { fs::rename(accounts, folder + "/ACCT409.DAT"); },
       LookAnswer::kFile, LookAnswer::kFile, folder + "/ACCT409.DAT"},
      // A copy holds the same bytes, but is not the file brought in.
      {"a copy in its place",
       [&] {
         fs::copy_file(accounts, folder + "/copy");
         fs::rename(folder + "/copy", accounts);
       },
       LookAnswer::kNotThere, LookAnswer::kFile, accounts},
      {"no accounts file", [&] { fs::remove(accounts); }, LookAnswer::kNotThere, LookAnswer::kNotThere, accounts},
      {"no folder", [&] { fs::remove_all(folder); }, LookAnswer::kNotThere, LookAnswer::kNotThere, ""},
      // What the program never makes there cannot tell.
      {"a link in its place",
       [&] {
         fs::rename(accounts, folder + "/elsewhere");
         fs::create_symlink(folder + "/elsewhere", accounts);
       },
       LookAnswer::kNotItsKind, LookAnswer::kNotItsKind, accounts},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(accounts) << "accounts";
    const std::string identity = YearBooks(YearFolder(folder, "09")).AccountsFileIdentity();
    ASSERT_FALSE(identity.empty());
    r.change();
    const YearFolder year(folder, "09");
    std::string looked = folder;
    EXPECT_EQ(YearBooks(year).AccountsFileIs(identity, &looked).answer, r.answer);
    EXPECT_EQ(looked, r.looked.empty() ? folder : r.looked);
    EXPECT_EQ(YearBooks(year).AccountsFile().answer, r.lies);
  }
  // No folder held at all.
  EXPECT_TRUE(YearBooks(HeldYearFolder()).AccountsFileIs("1.2").NotThere());
}

}  // namespace
