// A desktop entry, as the judge of Notepad's program reads every entry of
// the desktop's folders; the same text as a list of default applications,
// as Help reads one for the PDF viewer. The input is the file's text.
//
// Properties: an entry that reads has an Exec line of a program and field
// codes whose words, written again as the desktop quotes them, read back
// as the same words; read from its folder, it counts as an editor of text
// only when it reads, is an application's, not hidden, not for a
// terminal, names text/plain and starts its program with one file alone.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/shell/DesktopFolders.h"
#include "platform/shell/TextEditors.h"

namespace fuzz {

namespace {

// The words written as an Exec line: each word quoted (a quote, a
// backtick, a dollar and a backslash escaped, and each backslash escaped
// again as a value), a field code as it is.
std::string ExecLineOf(const std::vector<shell::ExecWord>& words) {
  std::string line;
  for (const shell::ExecWord& w : words) {
    if (!line.empty()) line += ' ';
    if (w.code) {
      line += w.text;
      continue;
    }
    line += '"';
    for (const char c : w.text) {
      if (c == '"' || c == '`' || c == '$') line += "\\\\";
      if (c == '\\') line += "\\\\\\";
      if (c == '\n') line += "\\n";
      else if (c == '\t') line += "\\t";
      else if (c == '\r') line += "\\r";
      else line += c;
    }
    line += '"';
  }
  return line;
}

bool Same(const std::vector<shell::ExecWord>& a, const std::vector<shell::ExecWord>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const shell::ExecWord& x, const shell::ExecWord& y) {
    return x.text == y.text && x.code == y.code;
  });
}

}  // namespace

void DesktopEntryText(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string text(reinterpret_cast<const char*>(data), size);
  shell::DesktopEntry entry;
  std::string why;
  ReachedReader();
  const bool read = shell::ReadDesktopEntry(text, &entry, &why);
  FuzzCheck(read || !why.empty(), "an entry that does not read says why");
  if (read && !entry.exec.empty()) {
    FuzzCheck(!entry.exec[0].text.empty() && entry.exec[0].code == 0, "an Exec line begins with its program");
    for (const shell::ExecWord& w : entry.exec)
      FuzzCheck(!w.code || (w.text.size() == 2 && w.text[0] == '%' && w.text[1] == w.code), "a field code is itself");
    std::vector<shell::ExecWord> again;
    FuzzCheck(shell::SplitExecLine(ExecLineOf(entry.exec), &again, &why) && Same(again, entry.exec),
              "the words written again read back as the same words");
  }
  // Read as a list of default applications: one that does not read says
  // why and names nothing.
  std::vector<std::string> ids;
  std::string unlisted;
  const bool listed = shell::ReadKeyList(text, "Default Applications", "application/pdf", &ids, &unlisted);
  FuzzCheck(listed || !unlisted.empty(), "a list that does not read says why");
  FuzzCheck(listed || ids.empty(), "a list that does not read names nothing");
  // The entry in a desktop of the target's own, for a program of the
  // system's: counted only as the header of TextEditors.h says.
  const std::string desktop = WorkFolder() + "/desktop";
  std::error_code ec;
  std::filesystem::create_directories(desktop + "/applications", ec);
  std::filesystem::permissions(desktop, std::filesystem::perms::owner_all, ec);
  std::filesystem::permissions(desktop + "/applications", std::filesystem::perms::owner_all, ec);
  const std::string path = desktop + "/applications/fuzzed.desktop";
  std::filesystem::remove(path, ec);
  WriteWhole(path, data, size);
  ::chmod(path.c_str(), 0644);
  const std::optional<shell::DesktopFolders> kept =
      shell::UseDesktopFolders(shell::DesktopFolders{{desktop}, {desktop + "/none"}});
  const shell::DesktopEditors found = shell::TextEditorsOfDesktop({});
  shell::UseDesktopFolders(kept);
  for (const shell::TextEditor& e : found.editors) {
    FuzzCheck(e.entry == path, "an editor comes from the one entry");
    FuzzCheck(read && entry.type == "Application" && !entry.hidden && !entry.terminal, "it is a window's application");
    FuzzCheck(std::find(entry.mimeTypes.begin(), entry.mimeTypes.end(), "text/plain") != entry.mimeTypes.end(),
              "it opens text files");
    FuzzCheck(entry.exec.size() == 2 && entry.exec[0].text == e.startAs && entry.exec[1].code != 0 &&
                  std::string("fFuU").find(entry.exec[1].code) != std::string::npos,
              "it starts its program with one file alone");
  }
}

}  // namespace fuzz
