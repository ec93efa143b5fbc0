// A program a settings file names (a tool of the Tools menu, Notepad) that
// is a script: its first line ("#!") names the program that runs it, which
// is looked at as the script is. The input is the script's bytes (a file
// "program" in a folder of the user's own); "@/" in it stands for that
// folder and "@b/" for a folder of the books inside it, each holding the
// same script again ("again" and "tool"), so that a first line may name a
// script of its own or one that came with the books.
//
// Properties: a program is opened to run, or refused with words that say
// why, never both; a file that is no script runs; a first line that names
// no full path, or a program of the books, is refused; a script that may
// be handed a file runs only when it would run handed nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "platform/shell/ProgramToRun.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// The script at `path` opened to run (closed again): true when it runs.
bool Runs(const std::string& path, const std::vector<shell::BooksFolder>& books, shell::Handed handed) {
  std::string why;
  const int fd = shell::OpenProgramToRun(path, books, &why, handed);
  FuzzCheck((fd >= 0) == why.empty(), "a program is opened, or refused with words that say why");
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

void Lay(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  fs::remove(path, ec);
  WriteWhole(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  ::chmod(path.c_str(), 0700);
}

std::string Replaced(std::string text, const std::string& token, const std::string& by) {
  for (std::size_t at = 0; (at = text.find(token, at)) != std::string::npos; at += by.size())
    text.replace(at, token.size(), by);
  return text;
}

// The program a "#!" line names, as the system reads the line: its first
// word after the blanks.
std::string Interpreter(const std::string& script) {
  const std::size_t end = script.find('\n');
  const std::string line = script.substr(2, end == std::string::npos ? std::string::npos : end - 2);
  const std::size_t from = line.find_first_not_of(" \t");
  if (from == std::string::npos) return std::string();
  return line.substr(from, line.find_first_of(" \t", from) - from);
}

}  // namespace

void ScriptFirstLine(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string folder = WorkFolder() + "/scripts", books = folder + "/books";
  std::error_code ec;
  fs::create_directories(books, ec);
  struct stat st {};
  if (::stat(books.c_str(), &st) != 0) return;
  const std::vector<shell::BooksFolder> booksFolders{{st.st_dev, st.st_ino, "the program folder " + books}};
  // A program that is no script runs from this folder: else the folders
  // above it keep every program here from running, and no first line is
  // read.
  Lay(folder + "/plain", "\177ELF");
  if (!Runs(folder + "/plain", booksFolders, shell::Handed::kFile)) return;
  const std::string text = Replaced(
      Replaced(std::string(reinterpret_cast<const char*>(data), size), "@b/", books + "/"), "@/", folder + "/");
  for (const char* name : {"/program", "/again", "/books/tool"}) Lay(folder + name, text);
  ReachedReader();
  const bool runs = Runs(folder + "/program", booksFolders, shell::Handed::kNothing);
  const bool runsHanded = Runs(folder + "/program", booksFolders, shell::Handed::kFile);
  FuzzCheck(!runsHanded || runs, "a script that may be handed a file runs only when it runs handed nothing");
  if (text.compare(0, 2, "#!") != 0) {
    FuzzCheck(runs && runsHanded, "a file that is no script runs");
    return;
  }
  const std::string interpreter = Interpreter(text.substr(0, 256));
  if (interpreter.empty() || interpreter[0] != '/')
    FuzzCheck(!runs, "a first line that names no full path runs nothing");
  if (interpreter.compare(0, books.size() + 1, books + "/") == 0)
    FuzzCheck(!runs, "a first line that names a program of the books runs nothing");
}

}  // namespace fuzz
