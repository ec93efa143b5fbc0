// The shell stand-ins: programs and documents started without a shell,
// help without a manual, and the single running copy.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/base/OwnFile.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/framework/CWinApp.h"
#include "platform/shell/DesktopApplications.h"
#include "platform/shell/DesktopFolders.h"
#include "platform/shell/Help.h"
#include "platform/shell/ManualIndex.h"
#include "platform/shell/PdfViewer.h"
#include "platform/shell/Mutex.h"
#include "platform/shell/ProgramToRun.h"
#include "platform/shell/RaiseRequest.h"
#include "platform/shell/RunningCopy.h"
#include "platform/shell/ShellExecute.h"
#include "platform/testing/Automation.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "platform_support.h"
#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

// The name of the group `gid` as the system knows it.
std::string GroupName(gid_t gid) {
  const struct group* found = ::getgrgid(gid);
  return found ? found->gr_name : "gid " + std::to_string(gid);
}

// Waits up to two seconds for a file that a started program writes.
std::string WaitForFile(const fs::path& p) {
  for (int i = 0; i < 200 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kestrova-shell-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    runtime_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    if (runtime_.empty()) unsetenv("XDG_RUNTIME_DIR");
    else setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    automation::ClearResponder();
    fs::remove_all(dir_);
  }
  // A script in the test folder that writes each of its arguments on a line
  // of `out`: beside it first, then renamed onto it, so that the test that
  // waits for `out` reads every argument whole, never a word still being
  // written.
  fs::path Recorder(const char* name, const fs::path& out) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
                     << ".part' && /bin/mv '" << out.string() << ".part' '" << out.string() << "'\n";
    fs::permissions(p, fs::perms::owner_all);
    return p;
  }
  fs::path dir_;
  std::string oldPath_, runtime_;
};

// The program at `path` started as a tool is (books: none), or why not.
std::string Started(const std::string& path, const std::vector<std::string>& arguments = {},
                    const std::vector<shell::BooksFolder>& books = {},
                    shell::Handed handed = shell::Handed::kNothing) {
  std::string why;
  const int fd = shell::OpenProgramToRun(path, books, &why, handed);
  if (fd < 0) return why;
  const int error = shell::StartOpenedProgram(fd, path, arguments, books);
  ::close(fd);
  return error == 0 ? "started" : std::strerror(error);
}

shell::BooksFolder Books(const fs::path& folder) {
  struct stat st {};
  ::stat(folder.c_str(), &st);
  return {st.st_dev, st.st_ino, "the program folder " + folder.string()};
}

TEST_F(Shell, AProgramGetsItsArgumentsUnquoted) {
  const fs::path out = dir_ / "args.txt";
  const fs::path tool = Recorder("my tool", out);
  EXPECT_EQ(Started(tool, {"Troop 12 $HOME", "'*'", ";rm"}), "started");
  EXPECT_EQ(WaitForFile(out), "Troop 12 $HOME\n'*'\n;rm\n");
  EXPECT_NE(Started((dir_ / "no such program").string()), "started");
}

// A lock this program held through a descriptor is free once it closes the
// descriptor, whatever program it started meanwhile and however long that
// one runs. (One marked close-on-exec is held by the started program only
// for a moment during its start; one not marked, as here, as long as it
// runs: the same fault, made to last.)
TEST_F(Shell, AStartedProgramHoldsNoneOfTheProgramsDescriptors) {
  const fs::path lock = dir_ / "held.lock";
  const fs::path waits = dir_ / "waits";
  std::ofstream(waits) << "#!/bin/sh\nsleep 1\n";
  fs::permissions(waits, fs::perms::owner_all);
  const int held = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(Started(waits), "started");
  ::close(held);
  const int again = ::open(lock.c_str(), O_RDWR);
  EXPECT_EQ(::flock(again, LOCK_EX | LOCK_NB), 0) << "the started program holds the lock";
  ::close(again);
}

// A program a settings file names runs only when every folder and link on
// its way and the file itself are the user's or the system's, writable by
// no one else, and none of its folders holds the books; so does what a
// script's first line has run it; and a program handed a file runs no
// file it is given.
TEST_F(Shell, AProgramIsRunOnlyWhenNoOneElseCouldHaveChangedItOrItCameWithTheBooks) {
  const fs::path out = dir_ / "ran.txt";
  const fs::path home = dir_ / "home", tools = dir_ / "tools";
  fs::create_directories(home);
  fs::create_directories(tools);
  const fs::path good = Recorder("tools/calc", out);
  struct Case {
    const char* what;
    std::function<std::string()> lay;  // the program's path
    const char* told;                  // null: it runs
    shell::Handed handed = shell::Handed::kNothing;
  };
  const auto script = [&](const fs::path& p, const std::string& runner = "/bin/sh") {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!" << runner << "\necho ran > '" << out.string() << "'\n";
    fs::permissions(p, fs::perms::owner_all);
    return p.string();
  };
  // A shell of the user's own in a folder others may write (and in PATH;
  // a "#!" line ends its program's name at a blank).
  const fs::path openToAll = dir_ / "open-to-all";
  const auto shellThere = [&](const char* name) {
    fs::create_directories(openToAll);
    fs::permissions(openToAll, fs::perms::all);
    fs::copy_file("/bin/sh", openToAll / name, fs::copy_options::overwrite_existing);
    return (openToAll / name).string();
  };
  setenv("PATH", (openToAll.string() + ":" + oldPath_).c_str(), 1);
  const Case cases[] = {
      {"a program of the user's", [&] { return good.string(); }, nullptr},
      {"through a link of the user's", [&] { fs::create_symlink(good, dir_ / "link"); return (dir_ / "link").string(); },
       nullptr},
      {"through a link that goes up and down again (..)", [&] {
         fs::create_symlink("../tools/calc", tools / "again");
         return (tools / "again").string();
       }, nullptr},
      {"by a path that goes up and down again", [&] { return (tools / ".." / "tools" / "calc").string(); }, nullptr},
      {"through a link that goes up into the program folder", [&] {
         script(home / "calendar.exe");
         fs::create_symlink("../home/calendar.exe", tools / "up");
         return (tools / "up").string();
       }, "came with the books"},
      {"in a sticky folder open to all", [&] {
         fs::create_directories(dir_ / "sticky");
         fs::permissions(dir_ / "sticky", fs::perms::all | fs::perms::sticky_bit);
         fs::create_directories(dir_ / "sticky/mine");
         return script(dir_ / "sticky/mine/calc");
       }, nullptr},
      {"in the program folder", [&] { return script(home / "calendar.exe"); }, "came with the books"},
      {"deeper in the program folder", [&] { return script(home / "tools/calendar.exe"); }, "came with the books"},
      {"reached through a link into the program folder", [&] {
         script(home / "calendar.exe");
         fs::create_symlink(home / "calendar.exe", tools / "into");
         return (tools / "into").string();
       }, "came with the books"},
      {"a link of the program folder to a program elsewhere", [&] {
         fs::create_symlink(good, home / "calc");
         return (home / "calc").string();
       }, "came with the books"},
      {"in a folder others may write", [&] {
         const std::string p = script(dir_ / "shared/calc");
         fs::permissions(dir_ / "shared", fs::perms::all);
         return p;
       }, "shared can be written by other users"},
      {"a program others may write", [&] {
         const std::string p = script(tools / "open");
         fs::permissions(p, fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec);
         return p;
       }, "it can be written by other users"},
      {"not marked to run", [&] {
         const std::string p = script(tools / "plain");
         fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
         return p;
       }, "not marked as a program"},
      {"a folder", [&] { return tools.string(); }, "not a regular file (a folder)"},
      {"a link to the folder it lies in", [&] {
         fs::create_symlink(".", tools / "here");
         return (tools / "here").string();
       }, "not a regular file (a folder)"},
      {"a link to the root", [&] { fs::create_symlink("/", tools / "top"); return (tools / "top").string(); },
       "not a regular file (a folder)"},
      {"a FIFO", [&] { ::mkfifo((tools / "fifo").c_str(), 0700); return (tools / "fifo").string(); },
       "not a regular file (a pipe)"},
      {"a relative name", [&] { return std::string("calc"); }, "not a full path"},
      {"another user's program", [&] {
         const std::string p = script(tools / "theirs");
         return ::chown(p.c_str(), 65534, 65534) == 0 ? p : std::string();
       }, "belongs to another user"},
      {"through another user's link", [&] {
         fs::create_symlink(good, tools / "their-link");
         return ::lchown((tools / "their-link").c_str(), 65534, 65534) == 0 ? (tools / "their-link").string()
                                                                            : std::string();
       }, "the link"},
      {"a script whose interpreter others may swap", [&] { return script(tools / "run-a", shellThere("sh")); },
       "open-to-all can be written by other users"},
      {"a script whose interpreter is no full path", [&] { return script(tools / "run-b", "sh"); },
       "not a full path"},
      {"a script env starts through a program others may swap", [&] {
         shellThere("kestrova-shell");
         return script(tools / "run-c", "/usr/bin/env kestrova-shell");
       }, "no program named kestrova-shell"},
      {"a script env starts with options", [&] { return script(tools / "run-d", "/usr/bin/env -S sh -e"); },
       "with options"},
      {"a script env starts through a program of the system's", [&] { return script(tools / "run-e", "/usr/bin/env sh"); },
       nullptr},
      {"a shell handed a file", [&] { return std::string("/bin/sh"); }, "runs the files it is given (",
       shell::Handed::kFile},
      {"a shell under a name of its own handed a file", [&] {
         fs::create_symlink("/bin/sh", tools / "editor");
         return (tools / "editor").string();
       }, "runs the files it is given (", shell::Handed::kFile},
      {"a program of the user's handed a file", [&] { return good.string(); }, nullptr, shell::Handed::kFile},
      // By their names, a second guard: programs that import or run the
      // file they are given, and build tools, which run their folder's
      // build file.
      {"pydoc3 handed a file", [&] { return script(tools / "pydoc3"); }, "(pydoc3)", shell::Handed::kFile},
      {"a profiler handed a file", [&] { return script(tools / "cProfile.py"); }, "(cProfile.py)",
       shell::Handed::kFile},
      {"sotruss handed a file", [&] { return script(tools / "sotruss"); }, "(sotruss)", shell::Handed::kFile},
      {"make handed a file", [&] { return script(tools / "make"); }, "(make)", shell::Handed::kFile},
      {"ninja handed a file", [&] { return script(tools / "ninja"); }, "(ninja)", shell::Handed::kFile},
      // An option on the first line may take the script's name as its
      // value: bash --rcfile <script> <file> runs the file.
      {"a script whose first line hands bash an option, handed a file",
       [&] { return script(tools / "rcfile", "/bin/bash --rcfile"); },
       "hands /bin/bash (bash, a program that runs what it is given) the argument \"--rcfile\"", shell::Handed::kFile},
      {"a script whose first line hands sh an option, handed a file", [&] { return script(tools / "tidy", "/bin/sh -e"); },
       "the argument \"-e\"", shell::Handed::kFile},
      {"a script whose first line hands its program an option, handed nothing",
       [&] { return script(tools / "tidy-too", "/bin/sh -e"); }, nullptr},
      // What no name tells: a copy of a shell under a name of its own runs
      // the file it is given (only the treasurer's choice decides it).
      {"a copy of a shell under a name of its own handed a file", [&] {
         fs::copy_file("/bin/sh", tools / "texteditor");
         return (tools / "texteditor").string();
       }, nullptr, shell::Handed::kFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(out);
    const std::string path = c.lay();
    if (path.empty()) continue;  // another user's file is made by root only
    // A shell handed its file runs it: a script that writes the mark.
    const std::string handedFile = script(dir_ / "handed", "/bin/sh");
    const std::string started =
        Started(path, {c.handed == shell::Handed::kFile ? handedFile : "ran"}, {Books(home)}, c.handed);
    if (!c.told) {
      EXPECT_EQ(started, "started");
      EXPECT_FALSE(WaitForFile(out).empty()) << "it did not run";
    } else {
      EXPECT_NE(started.find(c.told), std::string::npos) << started;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_FALSE(fs::exists(out)) << "it ran";
    }
  }
}

// What was looked at is what runs: a program swapped under its name after
// the look is not the one started.
TEST_F(Shell, TheProgramLookedAtIsTheOneThatRuns) {
  const fs::path out = dir_ / "ran.txt";
  const fs::path tool = dir_ / "tool";
  std::ofstream(tool) << "#!/bin/sh\necho looked > '" << out.string() << "'\n";
  fs::permissions(tool, fs::perms::owner_all);
  std::string why;
  const int fd = shell::OpenProgramToRun(tool.string(), {}, &why);
  ASSERT_GE(fd, 0) << why;
  const fs::path other = dir_ / "other";
  std::ofstream(other) << "#!/bin/sh\necho swapped > '" << out.string() << "'\n";
  fs::permissions(other, fs::perms::owner_all);
  fs::rename(other, tool);
  EXPECT_EQ(shell::StartOpenedProgram(fd, tool.string(), {}, {}), 0);
  ::close(fd);
  EXPECT_EQ(WaitForFile(out), "looked\n");
}

// Every program started here runs in the user's home folder, never in the
// folder this program runs in (the program folder, where a handed Makefile
// waits for a make): a tool and the desktop's opener alike; where the home
// folder is one of the books' folders, in the root folder.
TEST_F(Shell, EveryProgramStartedRunsInTheHomeFolderNeverWhereThisProgramRuns) {
  const fs::path here = dir_ / "program folder", home = dir_ / "home", out = dir_ / "pwd.txt";
  fs::create_directories(here / "home" / "deeper");
  fs::create_directories(home);
  fs::create_directory_symlink(here / "home" / "deeper", dir_ / "linked home");
  std::ofstream(here / "Makefile") << "all:\n\techo ran > '" << out.string() << "'\n";
  const fs::path where = dir_ / "where";
  std::ofstream(where) << "#!/bin/sh\npwd -P > '" << out.string() << "'\n";
  fs::permissions(where, fs::perms::owner_all);
  fs::create_directories(dir_ / "bin");
  fs::copy_file(where, dir_ / "bin" / "xdg-open");
  setenv("PATH", ((dir_ / "bin").string() + ":" + oldPath_).c_str(), 1);
  const char* oldHome = std::getenv("HOME");
  const std::string keptHome = oldHome ? oldHome : "";
  const fs::path cwd = fs::current_path();
  fs::current_path(here);
  struct passwd* user = ::getpwuid(::geteuid());
  const std::string system = user && user->pw_dir && fs::is_directory(user->pw_dir) ? user->pw_dir : "/";
  struct Case {
    const char* what;
    std::string home;                      // HOME
    std::vector<shell::BooksFolder> books;
    std::string runsIn;
  };
  const Case cases[] = {
      {"the home folder", home.string(), {Books(here)}, fs::canonical(home).string()},
      {"a home folder that holds the books", here.string(), {Books(here)}, "/"},
      {"a home folder inside the books", (here / "home").string(), {Books(here)}, "/"},
      {"a home folder below the books, reached through a link", (dir_ / "linked home").string(), {Books(here)}, "/"},
      {"HOME no full path: the system's record of the user", "home", {}, fs::canonical(system).string()},
      {"a home folder everyone may write in", "/tmp", {}, "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("HOME", c.home.c_str(), 1);
    fs::remove(out);
    EXPECT_EQ(Started(where.string(), {}, c.books), "started");
    EXPECT_EQ(WaitForFile(out), c.runsIn + "\n");
    fs::remove(out);
    if (c.books.empty()) {
      // The opener, handed a document named in the folder this program runs in.
      EXPECT_GT(shell::ShellResult(ShellExecute(nullptr, "open", "Makefile", nullptr, here.c_str(), 1)), 32);
      EXPECT_EQ(WaitForFile(out), c.runsIn + "\n");
    }
  }
  fs::current_path(cwd);
  if (oldHome) setenv("HOME", keptHome.c_str(), 1);
  else unsetenv("HOME");
}

TEST_F(Shell, ShellExecuteHandsDocumentsToTheDesktopOpenerAndRunsNothing) {
  const fs::path out = dir_ / "opened.txt";
  Recorder("xdg-open", out);
  setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
  const fs::path doc = dir_ / "Dues 2024 $1.pdf";
  std::ofstream(doc) << "x";
  EXPECT_GT(shell::ShellResult(ShellExecute(nullptr, "open", doc.c_str(), nullptr, nullptr, SW_SHOWNORMAL)), 32);
  EXPECT_EQ(WaitForFile(out), doc.string() + "\n");
  fs::remove(out);
  EXPECT_GT(shell::ShellResult(ShellExecute(nullptr, nullptr, "https://example.org/a b", nullptr, nullptr, 1)), 32);
  EXPECT_EQ(WaitForFile(out), "https://example.org/a b\n");
  // A folder, named with the "/" that ends it: shown as the folder it is.
  fs::remove(out);
  const std::string folder = dir_.string() + "/";
  EXPECT_GT(shell::ShellResult(ShellExecute(nullptr, "open", folder.c_str(), nullptr, nullptr, 1)), 32);
  EXPECT_EQ(WaitForFile(out), folder + "\n");

  // A document that is a script marked to run (as every file copied from a
  // stick is), named as given or relative to a folder, with parameters:
  // handed to the opener all the same, never run.
  const fs::path ran = dir_ / "ran.txt";
  const fs::path manual = dir_ / "UserManual.pdf";
  std::ofstream(manual) << "#!/bin/sh\necho ran > '" << ran.string() << "'\n";
  fs::permissions(manual, fs::perms::all);
  for (const auto& [file, folder] : {std::pair<std::string, std::string>{manual.string(), ""},
                                     std::pair<std::string, std::string>{"UserManual.pdf", dir_.string()}}) {
    fs::remove(out);
    EXPECT_GT(shell::ShellResult(ShellExecute(nullptr, "open", file.c_str(), "-x", folder.empty() ? nullptr : folder.c_str(), 1)), 32);
    EXPECT_EQ(WaitForFile(out), manual.string() + "\n");
    EXPECT_FALSE(fs::exists(ran)) << "the document was run";
  }
  // Nor a pipe or a device, which no opener shows.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.pdf").c_str(), 0600), 0);
  EXPECT_EQ(shell::ShellResult(ShellExecute(nullptr, "open", (dir_ / "pipe.pdf").c_str(), nullptr, nullptr, 1)),
            SE_ERR_ACCESSDENIED);

  EXPECT_EQ(shell::ShellResult(ShellExecute(nullptr, "open", (dir_ / "missing.pdf").c_str(), nullptr, nullptr, 1)),
            SE_ERR_FNF);
  EXPECT_EQ(shell::ShellResult(ShellExecute(nullptr, "print", doc.c_str(), nullptr, nullptr, 1)), SE_ERR_NOASSOC);
}

// The desktop's opener is one program found in the folders of PATH no one
// else may change: never in the folder it is started in (a "." or an empty
// entry), where an "xdg-open" may lie beside the document, nor in a folder
// others may write; and what it starts by name is searched there alone.
TEST_F(Shell, TheOpenerIsNeverTakenFromTheFolderItRunsInNorWhereOthersMayWrite) {
  const fs::path out = dir_ / "opened.txt", planted = dir_ / "planted.txt";
  const fs::path bin = dir_ / "bin", docs = dir_ / "docs", shared = dir_ / "shared";
  fs::create_directories(bin);
  fs::create_directories(docs);
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::all);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\n{ printf '%s\\n' \"$1\"; printf '%s\\n' \"$PATH\"; } > '"
                                  << out.string() << "'\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  for (const fs::path& folder : {docs, shared}) {
    std::ofstream(folder / "xdg-open") << "#!/bin/sh\necho ran > '" << planted.string() << "'\n";
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
  }
  std::ofstream(docs / "dues.pdf") << "%PDF";
  for (const std::string& first : {std::string("."), std::string(""), std::string("./"), shared.string()}) {
    SCOPED_TRACE("PATH first: \"" + first + "\"");
    fs::remove(out);
    setenv("PATH", (first + ":" + bin.string() + ":" + oldPath_).c_str(), 1);
    EXPECT_GT(shell::ShellResult(ShellExecute(nullptr, "open", "dues.pdf", nullptr, docs.c_str(), SW_SHOWNORMAL)), 32);
    std::string searched;
    for (const std::string& folder : shell::SearchFolders({})) searched += (searched.empty() ? "" : ":") + folder;
    EXPECT_EQ(WaitForFile(out), (docs / "dues.pdf").string() + "\n" + searched + "\n");
    EXPECT_EQ(searched.rfind(bin.string() + ":", 0), 0u) << searched;
    EXPECT_FALSE(fs::exists(planted)) << "an opener of the folder it ran in, or of a folder open to all, ran";
  }
  // Nor from a folder that came with the books, though only the user may
  // write in it: the search passes over it to the next folder.
  static fs::path booksFolder;
  booksFolder = docs;
  shell::SetBooksFoldersOfApplication([] {
    struct stat st {};
    ::stat(booksFolder.c_str(), &st);
    return std::vector<shell::BooksFolder>{{st.st_dev, st.st_ino, "the program folder " + booksFolder.string()}};
  });
  fs::remove(out);
  setenv("PATH", (docs.string() + ":" + bin.string() + ":" + oldPath_).c_str(), 1);
  EXPECT_GT(shell::ShellResult(ShellExecute(nullptr, "open", "dues.pdf", nullptr, docs.c_str(), SW_SHOWNORMAL)), 32);
  EXPECT_EQ(WaitForFile(out).rfind((docs / "dues.pdf").string() + "\n" + bin.string() + ":", 0), 0u);
  shell::SetBooksFoldersOfApplication(nullptr);
  EXPECT_FALSE(fs::exists(planted)) << "the opener of a folder of the books ran";
  // With none but those, there is no opener.
  setenv("PATH", (".:" + shared.string()).c_str(), 1);
  EXPECT_EQ(shell::ShellResult(ShellExecute(nullptr, "open", "dues.pdf", nullptr, docs.c_str(), 1)), SE_ERR_NOASSOC);
  EXPECT_FALSE(fs::exists(planted));
}

// A started program's PATH, and the search for a program by name, leave
// out the program folder and a year's folder however the treasurer's PATH
// names them: by their path, through a link, a folder below one, "..",
// and as a relative or an empty entry while this program runs in one. A
// tool that starts "cat" runs the system's, never one planted among the
// books.
TEST_F(Shell, AStartedProgramsPathLeavesOutTheBooksFolders) {
  const fs::path program = dir_ / "program", year = dir_ / "fy2026", bin = dir_ / "bin";
  const fs::path out = dir_ / "path.txt", planted = dir_ / "planted.txt";
  for (const fs::path& folder : {program / "bin", year, bin}) fs::create_directories(folder);
  for (const fs::path& folder : {program, program / "bin", year}) {
    std::ofstream(folder / "cat") << "#!/bin/sh\necho '" << folder.string() << "' >> '" << planted.string() << "'\n";
    fs::permissions(folder / "cat", fs::perms::owner_all);
  }
  fs::create_directory_symlink(program, dir_ / "linked");
  const fs::path tool = dir_ / "tool";
  std::ofstream(tool) << "#!/bin/sh\n{ printf '%s\\n' \"$PATH\"; command -v cat; } > '" << out.string()
                      << ".part'\necho x | cat > /dev/null\nmv '" << out.string() << ".part' '" << out.string() << "'\n";
  fs::permissions(tool, fs::perms::owner_all);
  std::vector<shell::BooksFolder> books{Books(program), Books(year)};
  books[1].words = "the folder of fiscal year 2026, " + year.string();
  const fs::path cwd = fs::current_path();
  fs::current_path(program);
  const std::string path = program.string() + ":" + year.string() + ":" + (dir_ / "linked").string() + ":" +
                           (program / "bin").string() + ":" + (year / ".." / "program").string() + ":.::bin:" +
                           bin.string() + ":" + oldPath_;
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(Started(tool.string(), {}, books), "started");
  std::istringstream received(WaitForFile(out));
  std::string searched, cat;
  std::getline(received, searched);
  std::getline(received, cat);
  EXPECT_EQ(searched.rfind(bin.string() + ":", 0), 0u) << searched;
  std::istringstream entries(searched);
  for (std::string entry; std::getline(entries, entry, ':');) {
    SCOPED_TRACE(entry);
    ASSERT_FALSE(entry.empty());
    const fs::path real = fs::canonical(entry);
    for (const fs::path& folder : {program, year}) {
      const std::string inside = fs::canonical(folder).string();
      EXPECT_NE(real.string().rfind(inside, 0), 0u) << "a books' folder on the PATH handed over";
    }
  }
  EXPECT_FALSE(cat.empty());
  EXPECT_EQ(cat.find(dir_.string()), std::string::npos) << cat;
  // The search for a program by name passes over them as well.
  std::string why;
  const int found = shell::FindProgramToRun("cat", books, shell::Handed::kNothing, &why);
  ASSERT_GE(found, 0) << why;
  struct stat st {}, plantedCat {};
  ASSERT_EQ(::fstat(found, &st), 0);
  ::close(found);
  for (const fs::path& folder : {program, program / "bin", year}) {
    ASSERT_EQ(::stat((folder / "cat").c_str(), &plantedCat), 0);
    EXPECT_FALSE(st.st_dev == plantedCat.st_dev && st.st_ino == plantedCat.st_ino) << folder;
  }
  fs::current_path(cwd);
  EXPECT_FALSE(fs::exists(planted)) << "a program planted among the books ran";
}

// A started program gets a PATH, never none: with every entry of the
// treasurer's refused (relative, ".", empty, a folder others may write, a
// books' folder) it gets the system's own folders that pass the same
// looks, and with those refused as well a list under which nothing is
// found. A shell started without one searches a list of its own, and
// bash's ends in ".", the folder it runs in: the home folder here, where
// anything may have been unpacked.
TEST_F(Shell, AStartedShellWithEveryPathEntryRefusedNeverSearchesTheFolderItRunsIn) {
  const fs::path home = dir_ / "home", shared = dir_ / "shared", out = dir_ / "path.txt";
  const fs::path planted = dir_ / "planted.txt";
  fs::create_directories(home);
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::all);
  // Anyone may add a name to a sticky folder, a program among them.
  const fs::path sticky = dir_ / "sticky";
  fs::create_directories(sticky);
  fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
  std::ofstream(sticky / "kestrova-planted") << "#!/bin/sh\necho ran > '" << planted.string() << "'\n";
  fs::permissions(sticky / "kestrova-planted", fs::perms::owner_all);
  std::ofstream(home / "kestrova-planted") << "#!/bin/sh\necho ran > '" << planted.string() << "'\n";
  fs::permissions(home / "kestrova-planted", fs::perms::owner_all);
  // Run by a bash of the test's own, which the system's folders among the
  // books leave in place.
  const fs::path tool = dir_ / "tool", bash = dir_ / "bash";
  fs::copy_file("/bin/bash", bash);
  std::ofstream(tool) << "#!" << bash.string() << "\nprintf '%s\\n' \"${PATH-unset}\" > '" << out.string()
                      << ".part'\nkestrova-planted 2>/dev/null\n/bin/mv '" << out.string() << ".part' '" << out.string()
                      << "'\n";
  fs::permissions(tool, fs::perms::owner_all);
  const char* oldHome = std::getenv("HOME");
  const std::string keptHome = oldHome ? oldHome : "";
  ::setenv("HOME", home.c_str(), 1);
  std::vector<shell::BooksFolder> system;
  for (const char* folder : {"/usr/local/bin", "/usr/local/sbin", "/usr/bin", "/usr/sbin", "/bin", "/sbin"})
    if (fs::is_directory(folder)) system.push_back(Books(folder));
  struct Case {
    const char* what;
    std::string path;
    std::vector<shell::BooksFolder> books;
    bool searchesNothing;
  };
  const Case cases[] = {
      {"relative, \".\" and empty entries", "bin:.:", {}, false},
      {"one empty entry", "", {}, false},
      {"a folder others may write", shared.string(), {}, false},
      {"a folder others may write, sticky (as /tmp is)", sticky.string(), {}, false},
      {"a books' folder, the system's folders too", "/usr/bin:/bin", system, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(out);
    ::setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(Started(tool.string(), {}, c.books), "started");
    std::string received = WaitForFile(out);
    ASSERT_FALSE(received.empty());
    received.pop_back();
    if (c.searchesNothing) {
      EXPECT_EQ(received, shell::kSearchNothing);
    } else {
      EXPECT_NE(received, "unset");
      std::istringstream entries(received);
      int folders = 0;
      for (std::string entry; std::getline(entries, entry, ':'); ++folders)
        EXPECT_TRUE(!entry.empty() && entry[0] == '/' && fs::is_directory(entry)) << received;
      EXPECT_GT(folders, 0) << received;
    }
    EXPECT_FALSE(fs::exists(planted)) << "a program of the folder the shell ran in was started";
    fs::remove(planted);
  }
  if (oldHome) ::setenv("HOME", keptHome.c_str(), 1);
  else ::unsetenv("HOME");
}

// A folder below the program folder shown elsewhere by a bind mount (as
// the administrator makes one) is the same folder there, whatever way
// leads to it: refused as a program's folder, left out of the search and
// of a started program's PATH, and no place for a file that decides what
// runs. Made in a mount namespace of a child of its own.
TEST_F(Shell, AFolderBelowTheBooksShownElsewhereByAMountIsStillAmongTheBooks) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: a bind mount";
  const fs::path program = dir_ / "program", elsewhere = dir_ / "elsewhere", bin = dir_ / "bin";
  for (const fs::path& folder : {program / "bin" / "deeper", elsewhere, bin}) fs::create_directories(folder);
  std::ofstream(program / "bin" / "cat") << "#!/bin/sh\nexit 0\n";
  fs::permissions(program / "bin" / "cat", fs::perms::owner_all);
  const std::vector<shell::BooksFolder> books{Books(program)};
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    std::string said;
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount((program / "bin").c_str(), elsewhere.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      said = "skip: " + std::string(std::strerror(errno));
    } else {
      std::string why;
      const int fd = shell::OpenProgramToRun((elsewhere / "cat").string(), books, &why);
      said += "program: " + (fd >= 0 ? std::string("run") : why) + "\n";
      ::setenv("PATH", (elsewhere.string() + ":" + (elsewhere / "deeper").string() + ":" + bin.string()).c_str(), 1);
      for (const std::string& folder : shell::SearchFolders(books)) said += "searched: " + folder + "\n";
      said += "started with: " + shell::StartedProgramsSearchList(books) + "\n";
      const int open = ::open(elsewhere.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      said += "folder: " + shell::FolderAndAboveRefusal(open, elsewhere.string(), books) + "\n";
    }
    (void)!::write(report[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string said;
  char bytes[512];
  for (ssize_t n; (n = ::read(report[0], bytes, sizeof bytes)) > 0;) said.append(bytes, static_cast<std::size_t>(n));
  ::close(report[0]);
  ::waitpid(child, nullptr, 0);
  if (said.rfind("skip: ", 0) == 0) GTEST_SKIP() << "no mount namespace here (" << said << ")";
  const std::string among = "it lies in the program folder " + program.string() + ", which came with the books";
  EXPECT_NE(said.find("program: " + among), std::string::npos) << said;
  EXPECT_NE(said.find("folder: " + among), std::string::npos) << said;
  EXPECT_EQ(said.find("searched: " + elsewhere.string()), std::string::npos) << said;
  EXPECT_NE(said.find("searched: " + bin.string()), std::string::npos) << said;
  EXPECT_NE(said.find("started with: " + bin.string() + "\n"), std::string::npos) << said;
}

TEST_F(Shell, HelpWithoutAManualSaysSoAndContextsBecomeTopics) {
  automation::ExpectMessageBox("Information", "The user manual is not installed, so help cannot be shown.", IDOK);
  EXPECT_FALSE(WinHelp(nullptr, "nosuchmanual.hlp", HELP_FINDER, 0));
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_TRUE(WinHelp(nullptr, "nosuchmanual.hlp", HELP_QUIT, 0));
  EXPECT_EQ(shell::HelpTarget("/m/kestrova.html", HELP_CONTEXT, 32939), "file:///m/kestrova.html#context-32939");
  EXPECT_EQ(shell::HelpTarget("/m/kestrova.html", HELP_FINDER, 0), "/m/kestrova.html");
  // A PDF manual at its named destination; asked for no topic, at its
  // start, where its contents are.
  EXPECT_EQ(shell::HelpTarget("/m/User Manual.pdf", HELP_CONTEXT, 32939),
            "file:///m/User%20Manual.pdf#nameddest=context-32939");
  EXPECT_EQ(shell::HelpTarget("/m/UserManual.pdf", HELP_FINDER, 0), "/m/UserManual.pdf");
  // Every byte on the disk but letters, digits, "-._~" and "/" as its
  // escape: a letter of the program's text in UTF-8.
  EXPECT_EQ(shell::FileAddress("/a b/#?%&+;=/R\xE9sum\xE9_v1.0~.html"),
            "file:///a%20b/%23%3F%25%26%2B%3B%3D/R%C3%A9sum%C3%A9_v1.0~.html");
}

TEST_F(Shell, HelpOpensTheInstalledManualAtTheContextsAnchor) {
  const fs::path out = dir_ / "opened.txt";
  Recorder("xdg-open", out);
  setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
  const char* oldRes = std::getenv("KESTROVA_RES");
  const std::string keepRes = oldRes ? oldRes : "";
  // A resource folder whose name holds a blank, a "#" and a "%": each is
  // written as its escape, so that the address is the manual's.
  const fs::path res = dir_ / "res #1 50%";
  setenv("KESTROVA_RES", res.c_str(), 1);
  fs::create_directories(res / "manual");
  std::ofstream(res / "manual" / "kestrova.html") << "<html></html>";
  const std::string address = "file://" + dir_.string() + "/res%20%231%2050%25/manual/kestrova.html";
  EXPECT_TRUE(WinHelp(nullptr, "C:\\TROOP\\KESTROVA.HLP", HELP_CONTEXT, 32939));
  EXPECT_EQ(WaitForFile(out), address + "#context-32939\n");
  // The application's help goes to the manual of its help file.
  fs::remove(out);
  CWinApp app("Kestrova");
  app.m_pszHelpFilePath = "kestrova.hlp";
  app.WinHelp(0, HELP_FINDER);
  EXPECT_EQ(WaitForFile(out), (res / "manual" / "kestrova.html").string() + "\n");
  if (keepRes.empty()) unsetenv("KESTROVA_RES");
  else setenv("KESTROVA_RES", keepRes.c_str(), 1);
}

// The application's manual named whole (the program folder's
// UserManual.pdf) is opened, or the one box says why not, in the words
// every request for help shows.
TEST_F(Shell, AManualNamedWholeIsOpenedOrTheBoxSaysWhyNot) {
  const fs::path out = dir_ / "opened.txt", bin = dir_ / "bin";
  fs::create_directories(bin);
  const fs::path manual = dir_ / "UserManual.pdf";
  const auto refused = [&](const std::string& why) {
    return "The user manual " + manual.string() + " is not handed to a program to show it: " + why +
           ". Only a file that no one else can change or make a program is handed on: put the manual that came "
           "with the program in its place, as a file of your own.";
  };
  // The manual, with an opener, of the mode `mode` and the group `group`
  // (-1: as made); a group is changed by root only.
  const auto lay = [&](mode_t mode, int group) {
    std::ofstream(manual) << "%PDF";
    ASSERT_EQ(::chmod(manual.c_str(), mode), 0);
    if (group >= 0) {
      ASSERT_EQ(::chown(manual.c_str(), static_cast<uid_t>(-1), static_cast<gid_t>(group)), 0);
    }
    Recorder("bin/xdg-open", out);
  };
  struct Case {
    const char* what;
    std::function<void()> lay;
    std::string told;    // empty: opened
    bool root = false;   // a group is changed by root only
  };
  const Case cases[] = {
      {"there, with an opener", [&] {
         std::ofstream(manual) << "%PDF";
         Recorder("bin/xdg-open", out);
       }, ""},
      {"missing", [] {}, "The user manual is not installed: " + manual.string() + " was not found."},
      {"a folder", [&] { fs::create_directories(manual); },
       "The user manual " + manual.string() + " cannot be opened: it is not a document that can be read."},
      {"there, with no opener and no viewer", [&] { std::ofstream(manual) << "%PDF"; },
       "The user manual " + manual.string() + " cannot be opened: this computer's desktop names no PDF viewer that "
       "may be started for it, and the desktop's opener, xdg-open (in the package xdg-utils), was not found: no "
       "program named xdg-open lies in a folder of PATH that only you or the system may change (PATH is \"" +
           bin.string() + "\"). Install xdg-utils, and a PDF viewer if there is none; where they are installed in a "
           "folder PATH does not name, start the program with that folder in PATH."},
      // Handed on only as the notes file would be.
      {"a link to another file", [&] {
         std::ofstream(dir_ / "elsewhere.pdf") << "%PDF";
         fs::create_symlink(dir_ / "elsewhere.pdf", manual);
         Recorder("bin/xdg-open", out);
       }, refused("it is a link to another file")},
      {"another user's", [&] {
         std::ofstream(manual) << "%PDF";
         ASSERT_EQ(::chown(manual.c_str(), 65534, 65534), 0);
         Recorder("bin/xdg-open", out);
       }, refused("it belongs to another user (" + UserName(65534) + "), who could change it or mark it as a program "
                  "at any time")},
      {"marked as a program", [&] {
         std::ofstream(manual) << "%PDF";
         fs::permissions(manual, fs::perms::owner_all);
         Recorder("bin/xdg-open", out);
       }, refused("it is marked as a program that can be run (its mode is 0700)")},
      // Writable by others through its mode or a group others are in: no
      // file a program shows may be changed by another under it.
      {"writable by everyone", [&] { lay(0666, -1); }, refused("other users may change it (its mode is 0666)")},
      {"writable by a group others are in", [&] { lay(0664, 65534); },
       refused("other users may change it (its mode is 0664, and its group (" + GroupName(65534) +
               ") is not yours alone)"), true},
      {"writable by root's group", [&] { lay(0664, 0); }, "", true},
      {"the way followed: the manual put back as a file of the user's own", [&] {
         lay(0666, -1);
         ASSERT_NE(shell::OpenManual(manual.string(), HELP_CONTEXT, 7), "");
         fs::remove(manual);
         std::ofstream(manual) << "%PDF";
       }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.root && ::geteuid() != 0) continue;
    fs::remove_all(manual);
    fs::remove(bin / "xdg-open");
    fs::remove(out);
    fs::remove(dir_ / "elsewhere.pdf");
    c.lay();
    setenv("PATH", bin.c_str(), 1);
    EXPECT_EQ(shell::ManualFor(manual.string()), manual.string());
    EXPECT_EQ(shell::OpenManual(manual.string(), HELP_CONTEXT, 7), c.told);
    if (c.told.empty()) {
      EXPECT_EQ(WaitForFile(out), shell::FileAddress(manual.string()) + "#nameddest=context-7\n");
      continue;
    }
    automation::ExpectMessageBox("Information", c.told, IDOK);
    CWinApp app("Kestrova");
    app.m_pszHelpFilePath = manual.c_str();
    app.WinHelp(0, HELP_FINDER);
    EXPECT_TRUE(automation::PendingExpectations().empty());
  }
}

// Every test program sees a desktop of its own (tests/support), empty until
// a test lays entries in it: whatever PDF viewers and editors this machine
// has, Help and Notepad's judge find none of them, so a test of Help hands
// the manual to the opener it laid, never to a viewer of the machine.
TEST(TestPrograms, SeeNoApplicationOfTheMachinesDesktop) {
  std::vector<std::string> seen;
  for (const shell::DesktopApplication& app : shell::DesktopApplications({})) seen.push_back(app.entry);
  EXPECT_EQ(seen, std::vector<std::string>{});
  shell::DesktopApplication viewer;
  EXPECT_FALSE(shell::DesktopPdfViewer({}, &viewer)) << viewer.entry;
}

// A PDF manual goes to the desktop's PDF viewer, picked as the desktop's
// opener picks it, told the section where its command line takes one (or
// its page); a viewer that takes neither opens it at its start, and the
// box says which section, on which page, holds the help asked for.
TEST_F(Shell, HelpOpensThePdfViewerOfTheDesktopAtTheSection) {
  const fs::path out = dir_ / "viewed.txt", bin = dir_ / "bin", data = dir_ / "data", config = dir_ / "config";
  const fs::path manual = dir_ / "UserManual.pdf";
  fs::create_directories(bin);
  fs::create_directories(data / "applications");
  fs::create_directories(config);
  std::ofstream(manual) << "%PDF-1.5 a manual";
  const std::optional<shell::DesktopFolders> kept = shell::UseDesktopFolders(shell::DesktopFolders{{data}, {config}});
  ::setenv("PATH", bin.c_str(), 1);
  // The application's index of this very manual: topic 7 lies in "Dates".
  std::string bytes = "%PDF-1.5 a manual";
  const shell::ManualSection sections[] = {{"context-7", "Dates", 12}};
  const shell::ManualIndex index{shell::ManualFingerprint(bytes), bytes.size(), sections, 1};
  shell::SetManualIndexOfApplication(&index);
  const auto entry = [&](const std::string& id, const std::string& exec) {
    std::ofstream(data / "applications" / id) << "[Desktop Entry]\nType=Application\nName=A viewer\nExec=" << exec
                                               << "\nMimeType=application/pdf;\n";
  };
  const std::string address = shell::FileAddress(manual.string());
  const struct Case {
    const char* what;
    std::string program, exec, defaults;  // defaults: mimeapps.list's [Default Applications]
    std::string handed;                   // the viewer's arguments, one a line
    std::string told;
    std::string runs = "";                // the file the program's name is a link to (an alternative)
  } cases[] = {
      {"evince, told the destination", "evince", "evince %U", "", "--named-dest=context-7\n" + manual.string(), ""},
      {"atril, the same", "atril", "atril %U", "", "--named-dest=context-7\n" + manual.string(), ""},
      {"xpdf, the destination after the file", "xpdf", "xpdf %f", "", manual.string() + "\n+context-7", ""},
      {"mupdf, the section's page", "mupdf", "mupdf %f", "", manual.string() + "\n12", ""},
      {"zathura, the page before the file", "zathura", "zathura %U", "", "--page=12\n" + manual.string(), ""},
      {"a viewer named by an alternative that leads to evince", "pdf-viewer", "pdf-viewer %U", "",
       "--named-dest=context-7\n" + manual.string(), "", "evince"},
      {"the default the desktop's list names, over the first by name", "xpdf", "xpdf %f",
       "[Default Applications]\napplication/pdf=xpdf.desktop;\n", manual.string() + "\n+context-7", ""},
      {"another viewer, by its entry, at the start", "pdfshow", "pdfshow --fit %u", "",
       "--fit\n" + address,
       "The user manual " + manual.string() + " opens at its start: the PDF viewer " + (bin / "pdfshow").string() +
           " cannot be told where to open it. The help you asked for is the section \"Dates\", on page 12."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data / "applications");
    fs::create_directories(data / "applications");
    fs::remove(config / "mimeapps.list");
    for (const auto& f : fs::directory_iterator(bin)) fs::remove(f.path());
    fs::remove(out);
    if (c.runs.empty()) {
      Recorder(("bin/" + c.program).c_str(), out);
    } else {
      Recorder(("bin/" + c.runs).c_str(), out);
      fs::create_symlink(c.runs, bin / c.program);
    }
    entry(c.program + ".desktop", c.exec);
    if (!c.defaults.empty()) {
      // A viewer earlier by name that the list passes over.
      Recorder("bin/atril", dir_ / "wrong.txt");
      entry("atril.desktop", "atril %U");
      std::ofstream(config / "mimeapps.list") << c.defaults;
    }
    bool opened = false;
    EXPECT_EQ(shell::OpenManual(manual.string(), HELP_CONTEXT, 7, &opened), c.told);
    EXPECT_TRUE(opened);
    EXPECT_EQ(WaitForFile(out), c.handed + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "wrong.txt"));
  }
  // A manual of another build: the index says nothing of it.
  std::ofstream(manual) << "%PDF-1.5 another manual";
  fs::remove(out);
  EXPECT_EQ(shell::OpenManual(manual.string(), HELP_CONTEXT, 7), "");
  EXPECT_EQ(WaitForFile(out), "--fit\n" + address + "\n");
  shell::SetManualIndexOfApplication(nullptr);
  shell::UseDesktopFolders(kept);
}

TEST_F(Shell, TheManualIsOnlyARegularFileOfTheManualsFolder) {
  // Candidates in their order: the help file's name as written, then in
  // lower case, each as HTML then PDF; a folder or a pipe under a name is
  // passed over.
  setenv("KESTROVA_RES", dir_.c_str(), 1);
  const fs::path manual = dir_ / "manual";
  fs::create_directories(manual / "KESTROVA.html");
  ASSERT_EQ(::mkfifo((manual / "KESTROVA.pdf").c_str(), 0600), 0);
  std::ofstream(manual / "kestrova.pdf") << "%PDF";
  EXPECT_EQ(shell::ManualFor("C:\\TROOP\\KESTROVA.HLP"), (manual / "kestrova.pdf").string());
  std::ofstream(manual / "kestrova.html") << "<html></html>";
  EXPECT_EQ(shell::ManualFor("KESTROVA.HLP"), (manual / "kestrova.html").string());
  fs::remove_all(manual);
  EXPECT_EQ(shell::ManualFor("KESTROVA.HLP"), "");
  unsetenv("KESTROVA_RES");
}

TEST_F(Shell, ANamedMutexIsHeldUntilItsHandleCloses) {
  HANDLE first = CreateMutex(nullptr, FALSE, "Kestrova/Treasurer");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE second = CreateMutex(nullptr, FALSE, "Kestrova/Treasurer");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(CloseHandle(second));
  EXPECT_TRUE(CloseHandle(first));
  EXPECT_FALSE(CloseHandle(first));
  HANDLE again = CreateMutex(nullptr, FALSE, "Kestrova/Treasurer");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(again);
}

TEST_F(Shell, AMutexIsOnlyARegularLockFileOfItsOwnInTheRuntimeFolder) {
  // Whatever else stands under the lock file's name is left alone and the
  // mutex refused: a link, a pipe, a second name of another file.
  const fs::path lock = fs::path(shell::RuntimeFolder()) / "Kestrova_Planted.lock";
  const fs::path other = dir_ / "other";
  std::ofstream(other) << "another file";
  const struct {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"a link", [&] { fs::create_symlink(other, lock); }},
      {"a pipe", [&] { ::mkfifo(lock.c_str(), 0600); }},
      {"a second name", [&] { fs::create_hard_link(other, lock); }},
  };
  for (const auto& c : cases) {
    fs::remove(lock);
    c.plant();
    HANDLE h = CreateMutex(nullptr, FALSE, "Kestrova/Planted");
    EXPECT_EQ(h, nullptr) << c.what;
    if (h) CloseHandle(h);
  }
  fs::remove(lock);
  HANDLE h = CreateMutex(nullptr, FALSE, "Kestrova/Planted");
  EXPECT_NE(h, nullptr);
  EXPECT_TRUE(fs::is_regular_file(lock));
  CloseHandle(h);
}

TEST_F(Shell, TheRuntimeFolderIsOnlyEverAPrivateFolderOfTheUsersOwn) {
  // The folder the program would use, made first by someone else, made
  // open to all, or a link elsewhere, is passed over.
  const std::string mine = (dir_ / "kestrova").string();
  const std::string elsewhere = (dir_ / "elsewhere").string();
  struct Case { const char* what; std::function<bool()> plant; };
  const Case cases[] = {
      {"open to all", [&] { return ::mkdir(mine.c_str(), 0700) == 0 && ::chmod(mine.c_str(), 0777) == 0; }},
      {"another user's", [&] { return ::mkdir(mine.c_str(), 0700) == 0 && ::chown(mine.c_str(), 65534, 65534) == 0; }},
      {"a link", [&] { return ::mkdir(elsewhere.c_str(), 0700) == 0 && ::symlink(elsewhere.c_str(), mine.c_str()) == 0; }},
  };
  for (const Case& c : cases) {
    fs::remove_all(mine);
    fs::remove_all(elsewhere);
    if (!c.plant()) {
      ADD_FAILURE() << "cannot plant " << c.what;
      continue;
    }
    const std::string used = shell::RuntimeFolder();
    EXPECT_NE(used, mine) << c.what;
    struct stat st {};
    ASSERT_EQ(::lstat(used.c_str(), &st), 0) << c.what << " " << used;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.what;
    EXPECT_EQ(st.st_uid, ::geteuid()) << c.what;
    EXPECT_EQ(st.st_mode & 077, 0u) << c.what;
  }
  fs::remove_all(mine);
  EXPECT_EQ(shell::RuntimeFolder(), mine);
}

TEST_F(Shell, AListeningCopyRemovesOnlyItsOwnSocketFromTheFolderItOpened) {
  // A socket file a crashed copy left is stale and goes.
  const fs::path folder = shell::RuntimeFolder();
  ASSERT_EQ(folder, dir_ / "kestrova");
  const fs::path socket = folder / "KestrovaHeld.sock";
  std::ofstream(socket) << "left by a crash";
  ASSERT_TRUE(shell::ListenForSecondStarts("KestrovaHeld", 0));
  EXPECT_EQ(shell::ListeningSocketPath(), socket.string());
  EXPECT_EQ(fs::status(socket).type(), fs::file_type::socket);
  // The folder moved away after the listen and another put in its place
  // with a file of the socket's name: that file stays, the socket made goes.
  const fs::path moved = dir_ / "moved";
  fs::rename(folder, moved);
  fs::create_directory(folder);
  std::ofstream(socket) << "another folder's file";
  shell::StopListening();
  EXPECT_TRUE(fs::is_regular_file(socket));
  EXPECT_FALSE(fs::exists(fs::symlink_status(moved / "KestrovaHeld.sock")));
  EXPECT_EQ(shell::ListeningSocketPath(), "");
}

TEST_F(Shell, ASecondStartFindsTheFirstAndRaisesItsWindow) {
  HANDLE guard = CreateMutex(nullptr, FALSE, "KestrovaOneInst");
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  platformtest::registerClassOnce("ShellTestMain", DefWindowProc, COLOR_WINDOW);
  HWND main = platformtest::createAt(0, "ShellTestMain", "Kestrova Treasurer - FY2024",
                                     WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 300, 200});
  HWND other = platformtest::createAt(0, "ShellTestMain", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      RECT{20, 20, 300, 200});
  ShowWindow(main, SW_MINIMIZE);
  SetForegroundWindow(other);
  ASSERT_TRUE(shell::ListenForSecondStarts("KestrovaOneInst", 0));

  // The second start is another process: it finds the mutex taken and asks.
  const pid_t child = fork();
  if (child == 0) {
    HANDLE h = CreateMutex(nullptr, FALSE, "KestrovaOneInst");
    const bool taken = h && GetLastError() == ERROR_ALREADY_EXISTS;
    const bool raised = shell::AskRunningCopyToRaise("KestrovaOneInst", "Kestrova Treasurer") ==
                        shell::RaiseAnswer::kRaised;
    const bool none = shell::AskRunningCopyToRaise("KestrovaOneInst", "No such title", 300) ==
                      shell::RaiseAnswer::kNoSuchWindow;
    _exit(taken && raised && none ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  int status = -1;
  for (int i = 0; i < 500; ++i) {
    shell::ServeSecondStarts();
    if (waitpid(child, &status, WNOHANG) == child) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(IsIconic(main));
  EXPECT_EQ(GetForegroundWindow(), main);

  shell::StopListening();
  EXPECT_EQ(shell::AskRunningCopyToRaise("KestrovaOneInst", "Kestrova", 200), shell::RaiseAnswer::kNoAnswer);
  DestroyWindow(main);
  DestroyWindow(other);
  CloseHandle(guard);
}

// A running copy that has stopped taking requests (hung, or stopped by a
// signal) does not answer, and however many starts ask it meanwhile, none
// waits longer than its time: the requests it never takes fill its queue,
// and a start that waited to be let in would never return.
TEST_F(Shell, ARunningCopyThatTakesNoRequestDoesNotAnswerAndHoldsNoStart) {
  ASSERT_TRUE(shell::ListenForSecondStarts("KestrovaHung", 0));  // nothing serves
  const pid_t child = fork();
  if (child == 0) {
    bool allUnanswered = true;
    for (int i = 0; i < 12; ++i)
      allUnanswered = shell::AskRunningCopyToRaise("KestrovaHung", "Kestrova", 100) == shell::RaiseAnswer::kNoAnswer &&
                      allUnanswered;
    _exit(allUnanswered ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  int status = -1;
  ASSERT_TRUE(child_process::WaitForExit(child, std::chrono::seconds(20), &status))
      << "a start waited on the copy that takes no request";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "every start found it not answering";
  shell::StopListening();
}

// A request is one line "RAISE <title part>" of at most 1,024 bytes, its
// end included, however its bytes arrive.
TEST(RaiseRequest, OneLineWithinItsRoom) {
  using State = shell::RaiseRequest::State;
  const std::string longest(1023 - 6, 'x');
  const struct {
    std::string bytes;
    State state;
    std::string title;
  } cases[] = {
      {"RAISE Kestrova\n", State::Complete, "Kestrova"},
      {"RAISE \n", State::Complete, ""},
      {"RAISE Kestrova\nRAISE Other\n", State::Complete, "Kestrova"},
      {"RAISE Kestrova", State::Reading, ""},
      {"raise Kestrova\n", State::Refused, ""},
      {"RAISEKestrova\n", State::Refused, ""},
      {"\n", State::Refused, ""},
      {"RAISE " + longest + "\n", State::Complete, longest},
      {"RAISE " + longest + "x\n", State::Refused, ""},
      {"RAISE " + longest + "xx", State::Refused, ""},
  };
  for (const auto& c : cases)
    for (std::size_t piece : {c.bytes.size(), std::size_t{1}, std::size_t{7}}) {
      shell::RaiseRequest request;
      for (std::size_t at = 0; at < c.bytes.size(); at += piece)
        request.Take(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
      EXPECT_EQ(request.Current(), c.state) << c.bytes.substr(0, 20) << " in pieces of " << piece;
      EXPECT_EQ(request.TitlePart(), c.title) << c.bytes.substr(0, 20) << " in pieces of " << piece;
    }
}

// A sender that trickles its request holds up neither the copy's window
// nor the second starts behind it: each serving returns at once, and the
// request is answered when its last byte comes.
TEST_F(Shell, ATricklingSecondStartNeverHoldsTheWindow) {
  platformtest::registerClassOnce("ShellTestMain", DefWindowProc, COLOR_WINDOW);
  HWND main = platformtest::createAt(0, "ShellTestMain", "Kestrova Trickle", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     RECT{10, 10, 300, 200});
  ASSERT_TRUE(shell::ListenForSecondStarts("KestrovaTrickle", 0));
  const std::string socketPath = shell::ListeningSocketPath();
  std::atomic<bool> sent{false}, answered{false}, quickRaised{false}, quickDone{false};
  std::string answer;
  std::thread trickler([&] {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      for (char c : std::string("RAISE No such title\n")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        send(fd, &c, 1, MSG_NOSIGNAL);
      }
      sent = true;
      char bytes[16];
      const ssize_t n = recv(fd, bytes, sizeof bytes, 0);
      if (n > 0) answer.assign(bytes, static_cast<std::size_t>(n));
    }
    close(fd);
    answered = true;
  });
  // Another second start, while the first is still sending.
  std::thread quick([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    quickRaised =
        shell::AskRunningCopyToRaise("KestrovaTrickle", "Kestrova Trickle", 300) == shell::RaiseAnswer::kRaised && !sent;
    quickDone = true;
  });
  auto slowest = std::chrono::steady_clock::duration::zero();
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(3) && !(sent && quickDone)) {
    const auto before = std::chrono::steady_clock::now();
    shell::ServeSecondStarts();
    slowest = std::max(slowest, std::chrono::steady_clock::now() - before);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 0; i < 100 && !answered; ++i) {
    shell::ServeSecondStarts();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  trickler.join();
  quick.join();
  EXPECT_LT(slowest, std::chrono::milliseconds(100));
  EXPECT_TRUE(quickRaised) << "the second start behind the trickling one is answered while it trickles";
  EXPECT_EQ(answer, "NONE\n");
  shell::StopListening();
  DestroyWindow(main);
}

}  // namespace
