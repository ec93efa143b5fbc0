// The editors of text the desktop knows: its entries read whole or not at
// all, and a program judged as Notepad by what runs and by an entry no one
// else may change that says it opens text files in a window of its own,
// started with the file alone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/shell/DesktopEntry.h"
#include "platform/shell/ProgramToRun.h"
#include "platform/shell/TextEditors.h"
#include "support/TextEditorDesktop.h"

namespace {

namespace fs = std::filesystem;

// The words of an Exec line as read, a field code as "<%f>".
std::string Words(const std::vector<shell::ExecWord>& words) {
  std::string all;
  // The bar between words makes the splitting itself visible: "ed %f" gives "ed|<%f>", while a
  // literal percent, being no field code, shows without the angle brackets.
  for (const shell::ExecWord& w : words) all += (all.empty() ? "" : "|") + (w.code ? "<" + w.text + ">" : w.text);
  return all;
}

TEST(DesktopEntry, AnEntryReadsWholeOrNotAtAll) {
  // Ends inside the main group, so a case can add keys to it or open another group. The comment
  // and the blank line ahead of the group show that those are allowed there.
  const std::string head = "# made by hand\n\n[Desktop Entry]\nType=Application\n";
  struct Case {
    const char* what;
    std::string text;
    const char* exec;  // the Exec words; null: it does not read
    // A part of the reason expected when the entry does not read; unused for those that do.
    const char* why = "";
  };
  // Escapes are undone twice, first the value's and then the quoting's. In the quoted program the
  // file has six backslashes before the quote: the first pass leaves three, the second one
  // backslash and the quote. As \s becomes a blank in the first pass, it still parts two words.
  // The NUL case gives its length, 12, because a plain C string would end at the NUL and lose the
  // rest of the line.
  const Case cases[] = {
      {"a plain entry", head + "Name=Ed\nName[de]=Ed\nMimeType=text/plain;text/x-c;\nExec=ed %f\nTerminal=false\n",
       "ed|<%f>"},
      {"blanks around the sign", head + "Exec = ed  %U \n", "ed|<%U>"},
      {"a quoted program with escapes", head + "Exec=\"/opt/my ed\\\\\\\\\\\\\"s\" --new %F\n",
       "/opt/my ed\\\"s|--new|<%F>"},
      {"a blank and a literal percent", head + "Exec=ed\\sx 100%%\n", "ed|x|100%"},
      {"another group's Exec", head + "Exec=ed %f\n[Desktop Action new]\nExec=sh -c x\n", "ed|<%f>"},
      {"no Exec", head, ""},
      {"a second Exec", head + "Exec=ed %f\nExec=sh %f\n", nullptr, "the key Exec twice"},
      {"a key before the group", "Exec=sh %f\n" + head, nullptr, "before its group"},
      {"another group first", "[Other]\n" + head + "Exec=ed %f\n", nullptr, "does not begin"},
      {"the group twice", head + "[Desktop Entry]\nExec=ed %f\n", nullptr, "twice"},
      {"a true that is none", head + "Terminal=yes\n", nullptr, "value of Terminal"},
      {"an escape that is none", head + "Exec=ed\\q %f\n", nullptr, "escape"},
      {"a character the shell reads", head + "Exec=ed x;rm %f\n", nullptr, "the shell would read"},
      {"a quote not closed", head + "Exec=\"ed %f\n", nullptr, "not closed"},
      {"a dollar in quotes", head + "Exec=\"$HOME/ed\" %f\n", nullptr, "unescaped in quotes"},
      {"a field code inside a word", head + "Exec=ed --file=%f\n", nullptr, "inside a word"},
      {"a field code as the program", head + "Exec=%f\n", nullptr, "names no program"},
      {"a line that is none", head + "just words\n", nullptr, "no key and no group"},
      {"a NUL byte", head + std::string("Exec=ed\0 %f\n", 12), nullptr, "NUL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell::DesktopEntry entry;
    std::string why;
    const bool read = shell::ReadDesktopEntry(c.text, &entry, &why);
    // Must hold before the branch below, which compares with c.exec and would otherwise use a null
    // pointer.
    ASSERT_EQ(read, c.exec != nullptr) << why;
    if (read) {
      EXPECT_EQ(Words(entry.exec), c.exec);
      EXPECT_EQ(entry.type, "Application");
    } else {
      // Looks for a part of the reason, so the rest of its wording may change.
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
  shell::DesktopEntry entry;
  std::string why;
  // The escaped semicolon belongs to the type and does not part the list, so two types are read
  // and not three; the last one needs no semicolon after it.
  ASSERT_TRUE(shell::ReadDesktopEntry(head + "MimeType=text/a\\;b;text/plain\nHidden=true\nTerminal=true\n", &entry,
                                      &why))
      << why;
  EXPECT_EQ(entry.mimeTypes, (std::vector<std::string>{"text/a;b", "text/plain"}));
  EXPECT_TRUE(entry.hidden);
  EXPECT_TRUE(entry.terminal);
}

// Gives a test its own folder for programs and puts PATH back afterwards. A test lays programs
// with Program() and entries with a TextEditorDesktop, then asks Judged() for the verdict.
class DesktopEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders.
    dir_ = fs::temp_directory_path() / ("kestrova-editors-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "tools");
    // Copied into a string, as a later setenv may leave the pointer from getenv dangling.
    keptPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
  }
  void TearDown() override {
    ::setenv("PATH", keptPath_.c_str(), 1);
    // With an error code the removal does not throw, so a failed clean-up does not fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A program of the user's in the test's tools folder.
  std::string Program(const std::string& name) {
    const fs::path p = dir_ / "tools" / name;
    std::ofstream(p) << "#!/bin/sh\nexit 0\n";
    // The owner may run it and no one else may write it, whatever the umask is. The stream above
    // was a temporary and is already closed, so the script is complete.
    fs::permissions(p, fs::perms::owner_all);
    return p.string();
  }
  // The program at `path` judged as Notepad is: empty when it is an editor
  // of text the desktop knows (`startAs` then its name), else why not.
  static std::string Judged(const std::string& path, const std::vector<shell::BooksFolder>& books,
                            std::string* startAs = nullptr) {
    std::string why;
    // A program that cannot be opened is told apart by "refused: ". Those words match neither an
    // accepted editor, which is the empty string, nor the opening the tests expect of a refusal.
    const int fd = shell::OpenProgramToRun(path, books, &why, shell::Handed::kFile);
    if (fd < 0) return "refused: " + why;
    // Judges the open file and not the path, and the descriptor stays open until the verdict is
    // in.
    why = shell::TextEditorRefusal(fd, books, startAs);
    ::close(fd);
    return why;
  }
  fs::path dir_;
  std::string keptPath_;
};

// An entry `name`.desktop of `text`, after its group's heading.
void Write(const TextEditorDesktop& d, const std::string& name, const std::string& text) {
  // For entries that need keys of their own choosing: the text must bring its Type, MimeType and
  // Exec itself, as only the heading is added. It goes to the user's applications folder and
  // replaces an entry of the same name.
  std::ofstream(d.Applications() + "/" + name + ".desktop") << "[Desktop Entry]\n" << text;
}

// What counts is the file that runs, named by an entry the user or the
// system keeps, for a window of its own, started with the file alone.
TEST_F(DesktopEditors, AProgramIsAnEditorOnlyAsAnEntryNoOneElseMayChangeStartsIt) {
  // Expected wherever an entry simply does not count: hidden, unreadable, a link, not an
  // application, or not for plain text. An entry that does count but breaks a rule is told by that
  // rule instead.
  const std::string none = "no desktop entry of this computer says that it opens text files";
  const fs::path tools = dir_ / "tools";
  struct Case {
    const char* what;
    // Lays the programs and entries of a case and returns the path to judge; an empty one means
    // the case cannot be made here and is passed over.
    std::function<std::string(TextEditorDesktop&)> lay;  // the program chosen
    std::string told;                                    // empty: an editor
    std::string startAs = "";                            // an editor's name to start it by
  };
  // The steps run later, in the loop, after it has emptied the folders. That is why Program() is
  // called inside them: a file made while this table is built would be gone by then.
  const Case cases[] = {
      {"the program an entry names", [&](TextEditorDesktop& d) {
         d.Declare("ed", Program("ed"));
         return (tools / "ed").string();
       }, "", (tools / "ed").string()},
      {"reached through links as an alternatives link is", [&](TextEditorDesktop& d) {
         // The chosen path leads over two links, tools/editor to alternatives/editor to
         // tools/ed.real, and is matched by the file at the end. It is started by the entry's
         // name, not the chosen one.
         d.Declare("ed", Program("ed.real"));
         fs::create_directories(dir_ / "alternatives");
         fs::create_symlink(tools / "ed.real", dir_ / "alternatives" / "editor");
         fs::create_symlink(dir_ / "alternatives" / "editor", tools / "editor");
         return (tools / "editor").string();
       }, "", (tools / "ed.real").string()},
      {"an entry naming a link, the file it leads to chosen", [&](TextEditorDesktop& d) {
         // The other way round: the entry names the link, so the link is the name to start it by,
         // although the file behind it was chosen.
         Program("ed.real");
         fs::create_symlink(tools / "ed.real", tools / "editor");
         d.Declare("ed", (tools / "editor").string());
         return (tools / "ed.real").string();
       }, "", (tools / "editor").string()},
      {"an entry naming it by a name found in PATH", [&](TextEditorDesktop& d) {
         // The test's folder goes in front of the kept PATH, so the bare name in Exec is found
         // there. The name to start it by stays bare as well.
         Program("kestrova-ed");
         ::setenv("PATH", (tools.string() + ":" + keptPath_).c_str(), 1);
         Write(d, "ed", "Type=Application\nMimeType=text/plain;\nExec=kestrova-ed %U\n");
         return (tools / "kestrova-ed").string();
       }, "", "kestrova-ed"},
      {"a second name of it (a hard link), started as the entry names it", [&](TextEditorDesktop& d) {
         // Both names belong to one file, so the entry speaks for either of them.
         d.Declare("ed", Program("ed"));
         fs::create_hard_link(tools / "ed", tools / "other-name");
         return (tools / "other-name").string();
       }, "", (tools / "ed").string()},
      {"a copy of it", [&](TextEditorDesktop& d) {
         // The same bytes in a different file: the entry does not speak for the copy.
         d.Declare("ed", Program("ed"));
         fs::copy_file(tools / "ed", tools / "copy");
         return (tools / "copy").string();
       }, none},
      {"no entry", [&](TextEditorDesktop&) { return Program("unzip"); }, none},
      {"an entry for other files", [&](TextEditorDesktop& d) {
         // One text type among the others is not enough; text/plain is what is missing here.
         Write(d, "gs", "Type=Application\nMimeType=application/postscript;text/x-c;\nExec=" +
                            TextEditorDesktop::Quoted(Program("gs")) + " %f\n");
         return (tools / "gs").string();
       }, none},
      {"an entry for a terminal", [&](TextEditorDesktop& d) {
         d.Declare("vi", Program("vi"), "Terminal=true\n");
         return (tools / "vi").string();
       }, "runs it in a terminal (Terminal=true), and Notepad opens in a window of its own"},
      {"an entry that starts it with an option", [&](TextEditorDesktop& d) {
         // The program is left empty because the whole Exec line is given. The refusal quotes what
         // follows the program, option and field code together.
         d.Declare("kate", "", "", TextEditorDesktop::Quoted(Program("kate")) + " -b %U");
         return (tools / "kate").string();
       }, "starts it with more than the file (-b %U)"},
      {"an entry that starts it with no file", [&](TextEditorDesktop& d) {
         d.Declare("ed", "", "", TextEditorDesktop::Quoted(Program("ed")));
         return (tools / "ed").string();
       }, "starts it with no file"},
      {"a hidden entry", [&](TextEditorDesktop& d) {
         d.Declare("ed", Program("ed"), "Hidden=true\n");
         return (tools / "ed").string();
       }, none},
      {"an entry that is no application's", [&](TextEditorDesktop& d) {
         Write(d, "ed", "Type=Link\nMimeType=text/plain;\nExec=" + TextEditorDesktop::Quoted(Program("ed")) + " %f\n");
         return (tools / "ed").string();
       }, none},
      {"an entry that does not read", [&](TextEditorDesktop& d) {
         // The key given twice makes the entry unreadable, and such an entry is treated as if it
         // were absent, not reported.
         d.Declare("ed", Program("ed"), "Terminal=false\nTerminal=false\n");
         return (tools / "ed").string();
       }, none},
      {"an entry others may write", [&](TextEditorDesktop& d) {
         ::chmod(d.Declare("ed", Program("ed")).c_str(), 0666);
         return (tools / "ed").string();
       }, "ed.desktop can be written by other users"},
      {"in a folder others may write, sticky", [&](TextEditorDesktop& d) {
         // The sticky bit keeps others from replacing the user's entries, but they could still add
         // their own, so the folder is refused all the same.
         d.Declare("ed", Program("ed"));
         ::chmod(d.Applications().c_str(), 01777);
         return (tools / "ed").string();
       }, "/applications can be written by other users"},
      {"in a folder below it others may write", [&](TextEditorDesktop& d) {
         // The entry lies one folder down and that folder alone is opened to others, so folders on
         // the way to an entry count and not just the top one.
         fs::create_directories(d.Applications() + "/kde");
         std::ofstream(d.Applications() + "/kde/ed.desktop")
             << "[Desktop Entry]\nType=Application\nMimeType=text/plain;\nExec="
             << TextEditorDesktop::Quoted(Program("ed")) << " %f\n";
         ::chmod((d.Applications() + "/kde").c_str(), 0777);
         return (tools / "ed").string();
       }, "kde can be written by other users"},
      {"an entry that is a link", [&](TextEditorDesktop& d) {
         // Leaves a link where the entry was. A link in place of an entry is not followed, unlike
         // a link in place of the whole applications folder, which the next test covers.
         const std::string entry = d.Declare("ed", Program("ed"));
         fs::rename(entry, d.Folder() + "/ed.desktop");
         fs::create_symlink(d.Folder() + "/ed.desktop", entry);
         return (tools / "ed").string();
       }, none},
      {"among the books", [&](TextEditorDesktop& d) {
         d.Declare("ed", Program("ed"));
         return (tools / "ed").string();
       }, "it lies in the program folder"},
      {"another user's entry", [&](TextEditorDesktop& d) {
         const std::string entry = d.Declare("ed", Program("ed"));
         // Giving a file away takes root's rights; without them chown fails and the empty path
         // skips the case.
         return ::chown(entry.c_str(), 65534, 65534) == 0 ? (tools / "ed").string() : std::string();
       }, "ed.desktop belongs to another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases reuse names such as "ed" and "editor", and making a link over one left behind would
    // throw, so the folders start empty and PATH as it was.
    fs::remove_all(dir_ / "tools");
    fs::remove_all(dir_ / "alternatives");
    fs::create_directories(dir_ / "tools");
    ::setenv("PATH", keptPath_.c_str(), 1);
    // A new desktop for each case, so entries laid for one do not speak for the next.
    TextEditorDesktop desktop;
    const std::string program = c.lay(desktop);
    if (program.empty()) continue;  // another user's entry is made by root only
    std::vector<shell::BooksFolder> books;
    // Filled here because the folder is known only once the desktop exists. It is the folder of
    // the entries and not the one with the program, so this case turns on where the entry lies. A
    // folder is known by device and inode, whatever path leads to it.
    if (std::string(c.what) == "among the books") {
      struct stat st {};
      ASSERT_EQ(::stat(desktop.Folder().c_str(), &st), 0);
      books.push_back({st.st_dev, st.st_ino, "the program folder " + desktop.Folder()});
    }
    std::string startAs;
    const std::string why = Judged(program, books, &startAs);
    if (c.told.empty()) {
      EXPECT_EQ(why, "");
      EXPECT_EQ(startAs, c.startAs);
    } else {
      EXPECT_NE(why.find(c.told), std::string::npos) << why;
      // A search from the end limited to position 0 asks whether the text starts with these words.
      // It also fails a program that was already refused on opening.
      EXPECT_EQ(why.rfind("it is not an editor of text as this computer's desktop knows one: ", 0), 0u) << why;
    }
  }
}

// An "applications" folder that is a link is told by the folder it leads
// to, and by the folders above that one: the words never name the link, nor
// a folder above the link, for a folder others may change.
TEST_F(DesktopEditors, ALinkedApplicationsFolderIsToldByTheFolderItLeadsTo) {
  const fs::path shared = dir_ / "shared";
  struct Case {
    const char* what;
    fs::path target;      // where the link leads
    fs::path opened;      // the folder others may write
  };
  // In the second case the linked folder itself is closed to others, but whoever may write the
  // folder above could put another in its place, so that one is named.
  const Case cases[] = {
      {"a folder others may write", shared / "apps", shared / "apps"},
      {"a folder in one others may write", shared / "inner" / "apps", shared / "inner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(shared);
    fs::create_directories(c.target);
    // Closes the outer folder to others whatever the umask is, so that the folder opened below is
    // the one to be told.
    fs::permissions(shared, fs::perms::owner_all);
    TextEditorDesktop desktop;
    const std::string ed = Program("ed");
    desktop.Declare("ed", ed);
    // The entry moved to the shared folder, the user's "applications" a
    // link to it.
    fs::rename(desktop.Applications() + "/ed.desktop", c.target / "ed.desktop");
    // This removes a folder only when it is empty, so the entry has to be moved out first; the
    // link then takes the freed name.
    fs::remove(desktop.Applications());
    fs::create_directory_symlink(c.target, desktop.Applications());
    fs::permissions(c.opened, fs::perms::all);
    const std::string why = Judged(ed, {});
    // The words give the path with links resolved, and the temporary folder may itself be reached
    // through one.
    const std::string real = fs::canonical(c.opened).string();
    EXPECT_NE(why.find("the folder " + real + " can be written by other users"), std::string::npos) << why;
    // Neither the link nor the folder holding it may get the blame, since changing their
    // permissions would not help.
    EXPECT_EQ(why.find(desktop.Applications() + " can be written"), std::string::npos) << why;
    EXPECT_EQ(why.find(desktop.Folder() + " can be written"), std::string::npos) << why;
  }
}

// The first entry of a name stands for it, as the desktop takes it: one
// of the user's that hides the system's, or says otherwise, is the one
// that counts; and the words name the editors the desktop knows.
TEST_F(DesktopEditors, TheFirstEntryOfANameStandsForItAndTheWordsNameTheEditorsKnown) {
  TextEditorDesktop desktop;
  const std::string system = (dir_ / "system").string();
  fs::create_directories(system + "/applications");
  desktop.AddSystemFolders({system});
  const std::string ed = Program("ed"), gedit = Program("gedit");
  // Written by hand because Declare lays entries in the user's folder, and this one has to be the
  // system's.
  std::ofstream(system + "/applications/ed.desktop")
      << "[Desktop Entry]\nType=Application\nMimeType=text/plain;\nExec=" << TextEditorDesktop::Quoted(ed) << " %f\n";
  std::ofstream(system + "/applications/gedit.desktop")
      << "[Desktop Entry]\nType=Application\nMimeType=text/plain;\nExec=" << TextEditorDesktop::Quoted(gedit)
      << " %U\n";
  // With no entry of the user's by that name, the system's counts.
  EXPECT_EQ(Judged(ed, {}), "");
  // The same file name in the user's folder now stands for "ed". Being hidden it does not count,
  // and the search does not fall back to the system's entry.
  desktop.Declare("ed", ed, "Hidden=true\n");
  const std::string why = Judged(ed, {});
  EXPECT_NE(why.find("no desktop entry of this computer says"), std::string::npos) << why;
  // The full stop right after gedit shows that the list ends there: the hidden "ed" is not
  // offered.
  EXPECT_NE(why.find("Choose an editor of text this computer's desktop knows: " + gedit + "."), std::string::npos)
      << why;
  // With gedit's entry gone and "ed" still hidden there is nothing left to offer, and the words
  // say so instead of giving an empty list.
  fs::remove(system + "/applications/gedit.desktop");
  EXPECT_NE(Judged(ed, {}).find("This computer's desktop knows no editor of text that opens in a window of its own"),
            std::string::npos);
}

}  // namespace
