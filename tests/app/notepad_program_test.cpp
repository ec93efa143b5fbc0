// The program chosen as Notepad, which is handed the notes file: only an
// editor of text this computer's desktop knows, judged by the file that
// runs; never a program that acts on the file it is handed, whatever its
// name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ToolPrograms.h"
#include "common/CommonTestUtil.h"
#include "support/TextEditorDesktop.h"

namespace {

namespace fs = std::filesystem;

constexpr char kNotAnEditor[] = "it is not an editor of text as this computer's desktop knows one";

// The files the system's own desktop entries say open text files, as a
// reader of its own reads them: the first word of the Exec line of every
// entry below an "applications" folder of `dataFolders` whose MimeType
// lists text/plain, found in PATH when it is a name.
std::set<std::string> DeclaredTextPrograms(const std::vector<std::string>& dataFolders) {
  std::set<std::string> programs;
  std::vector<std::string> path;
  std::istringstream listed(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  for (std::string folder; std::getline(listed, folder, ':');) path.push_back(folder);
  for (const std::string& data : dataFolders) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(data + "/applications", ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() != ".desktop" || !it->is_regular_file()) continue;
      std::ifstream in(it->path());
      std::string line, exec;
      bool text = false;
      while (std::getline(in, line)) {
        if (line.rfind("MimeType=", 0) == 0) text = (";" + line.substr(9) + ";").find(";text/plain;") != std::string::npos;
        if (line.rfind("Exec=", 0) == 0 && exec.empty()) exec = line.substr(5);
      }
      if (!text || exec.empty()) continue;
      std::string word = exec[0] == '"' ? exec.substr(1, exec.find('"', 1) - 1) : exec.substr(0, exec.find(' '));
      if (word.find('/') == std::string::npos)
        for (const std::string& folder : path)
          if (fs::exists(folder + "/" + word)) {
            word = folder + "/" + word;
            break;
          }
      if (fs::exists(word, ec)) programs.insert(fs::canonical(word).string());
    }
  }
  return programs;
}

// Every program of this machine's /usr/bin and /usr/sbin judged as Notepad,
// without running it: what passes is only what the system's desktop says
// opens text files (the test lists any other that passes), and those known
// to act on the file they are handed are refused where this machine has
// them.
TEST(NotepadProgram, EveryProgramOfThisMachineThatPassesIsAnEditorItsDesktopDeclares) {
  // The system's desktop alone: no entry of whoever runs the tests.
  const TextEditorDesktop own;
  const std::vector<std::string> system = {"/usr/local/share", "/usr/share"};
  own.AddSystemFolders(system);
  const std::set<std::string> declared = DeclaredTextPrograms(system);
  std::vector<std::string> passing, notDeclared;
  int judged = 0;
  for (const char* folder : {"/usr/bin", "/usr/sbin"}) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
      const std::string program = e.path().string();
      ++judged;
      const std::string why = ToolRefusal(Tool::kNotepad, program.c_str());
      if (!why.empty()) continue;
      passing.push_back(program);
      if (!declared.count(fs::canonical(program, ec).string())) notDeclared.push_back(program);
    }
  }
  // Those known to act on the file they are handed, wherever this machine
  // has them (an alternatives link among them: ifpc).
  for (const char* name : {"ppmtompeg", "unzip", "ifpc", "optscript", "gs", "ps2pdf", "ps2ps", "eps2eps"})
    for (const char* folder : {"/usr/bin", "/usr/sbin"}) {
      const std::string program = std::string(folder) + "/" + name;
      std::error_code ec;
      if (!fs::exists(program, ec)) continue;
      EXPECT_EQ(ToolRefusal(Tool::kNotepad, program.c_str()).rfind(kNotAnEditor, 0), 0u) << program;
    }
  EXPECT_GT(judged, 100) << "too few programs to judge";
  EXPECT_TRUE(notDeclared.empty()) << "judged editors of text, which no desktop entry of the system says: "
                                   << testing::PrintToString(notDeclared);
  std::cout << judged << " programs judged as Notepad, " << passing.size()
            << " editors of text: " << testing::PrintToString(passing) << "\n";
}

// Programs that act on the file they are handed, as a computer may have
// them (stand-ins of the same names): a converter that runs a line of its
// parameter file as a command (ppmtompeg), an archiver that unpacks into
// the home folder (unzip), PostScript's interpreters (gs, optscript) and a
// wrapper that hands gs the file (ps2pdf), a Pascal script runner reached
// through an alternatives link whose names no list knows (ifpc), and one
// whose entry says it opens other files: none is an editor of text the
// desktop knows, so none is Notepad. An editor reached through an
// alternatives link is judged by what it leads to.
TEST(NotepadProgram, AProgramThatActsOnItsFileIsRefusedWhateverItsNameAndALinkIsJudgedByWhatItLeadsTo) {
  const TempFolder root;
  const std::string tools = root / "tools", alternatives = root / "alternatives";
  fs::create_directories(tools);
  fs::create_directories(alternatives);
  const auto program = [&](const std::string& name, const std::string& body = "#!/bin/sh\nexit 0\n") {
    const std::string path = tools + "/" + name;
    WriteBytes(path, body);
    fs::permissions(path, fs::perms::owner_all);
    return path;
  };
  const auto alternative = [&](const std::string& name, const std::string& target) {
    fs::create_symlink(target, alternatives + "/" + name);
    fs::create_symlink(alternatives + "/" + name, tools + "/" + name);
    return tools + "/" + name;
  };
  const TextEditorDesktop desktop;
  desktop.Declare("ed", program("ed.real"));
  WriteBytes(desktop.Applications() + "/gs.desktop",
             "[Desktop Entry]\nType=Application\nMimeType=application/postscript;\nExec=" + program("gs") + " %f\n");
  const std::string refused[] = {
      program("ppmtompeg"),
      program("unzip"),
      tools + "/gs",
      program("optscript"),
      program("ps2pdf", "#!/bin/sh\nexec gs -sDEVICE=pdfwrite \"$@\"\n"),
      alternative("ifpc", program("pascal-script-3.2.2")),
  };
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    const std::string why = ToolRefusal(Tool::kNotepad, path.c_str());
    EXPECT_EQ(why.rfind(kNotAnEditor, 0), 0u) << why;
    EXPECT_NE(why.find("Choose an editor of text this computer's desktop knows: " + tools + "/ed.real."),
              std::string::npos)
        << why;
    EXPECT_EQ(ToolRefusal(Tool::kCalculator, path.c_str()), "") << "Calculator, handed no file, need be no editor";
  }
  EXPECT_EQ(ToolRefusal(Tool::kNotepad, alternative("editor", tools + "/ed.real").c_str()), "");
}

}  // namespace
