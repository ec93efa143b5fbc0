/*
 * Judges whether an opened program counts as an editor of text by matching its device and inode
 * against the programs that desktop entries start. TextEditorsOfDesktop sorts the entries naming
 * text/plain into those that count and those declined with a reason; TextEditorRefusal searches
 * both lists and turns the outcome into a sentence. Nothing is kept here between calls, so each
 * check builds the lists again.
 */
#include "platform/shell/TextEditors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"
#include "platform/shell/DesktopApplications.h"

namespace shell {

namespace {

constexpr char kTextFiles[] = "text/plain";

// Why an entry's Exec line does not start its program with the file
// alone; empty when it does.
std::string StartRefusal(const std::vector<ExecWord>& exec) {
  const auto file = [](const ExecWord& w) { return w.code == 'f' || w.code == 'F' || w.code == 'u' || w.code == 'U'; };
  // exec[0] is the program itself, so exactly two words with a file code second is the one form
  // accepted. "kate -b %U" has three and is declined below, although it does take a file.
  if (exec.size() == 2 && file(exec[1])) return std::string();
  if (std::none_of(exec.begin() + 1, exec.end(), file)) return "starts it with no file";
  std::string words;
  for (std::size_t i = 1; i < exec.size(); ++i) words += (i == 1 ? "" : " ") + exec[i].text;
  return "starts it with more than the file (" + words + "), and Notepad starts it with the file alone";
}

// The words naming the editors `editors`, as a sentence.
std::string KnownEditorsWords(const std::vector<TextEditor>& editors) {
  std::vector<std::string> programs;
  // Several entries may start one program, so each path is named once, in the order found.
  for (const TextEditor& e : editors)
    if (std::find(programs.begin(), programs.end(), e.program) == programs.end()) programs.push_back(e.program);
  if (programs.empty())
    return " This computer's desktop knows no editor of text that opens in a window of its own: install one, then "
           "choose it as Notepad.";
  std::string words = " Choose an editor of text this computer's desktop knows:";
  for (std::size_t i = 0; i < programs.size(); ++i) words += (i == 0 ? " " : ", ") + programs[i];
  return words + ".";
}

}  // namespace

DesktopEditors TextEditorsOfDesktop(const std::vector<BooksFolder>& books) {
  DesktopEditors found;
  for (const DesktopApplication& app : DesktopApplications(books)) {
    if (std::find(app.mimeTypes.begin(), app.mimeTypes.end(), kTextFiles) == app.mimeTypes.end()) continue;
    std::string notCounted = app.notCounted;
    if (notCounted.empty() && app.terminal)
      notCounted = "runs it in a terminal (Terminal=true), and Notepad opens in a window of its own";
    // Runs last, so an earlier reason stands and the words of an entry already declined are not
    // examined.
    if (notCounted.empty()) notCounted = StartRefusal(app.exec);
    if (!notCounted.empty()) found.notCounted.push_back({app.device, app.inode, app.program, app.entry, notCounted});
    else found.editors.push_back({app.device, app.inode, app.exec[0].text, app.program, app.entry});
  }
  return found;
}

std::string TextEditorRefusal(int fd, const std::vector<BooksFolder>& books, std::string* startAs) {
  struct stat st {};
  // An empty result means accepted, so a failed look must return words.
  if (::fstat(fd, &st) != 0) return std::string("it cannot be looked at (") + std::strerror(errno) + ")";
  const DesktopEditors known = TextEditorsOfDesktop(books);
  // Counting entries are searched before declined ones: a program with one entry of each kind is
  // accepted. With several that count, the first gives startAs.
  for (const TextEditor& e : known.editors)
    if (e.device == st.st_dev && e.inode == st.st_ino) {
      if (startAs) *startAs = e.startAs;
      return std::string();
    }
  std::string why = "it is not an editor of text as this computer's desktop knows one: ";
  const auto declined = std::find_if(known.notCounted.begin(), known.notCounted.end(), [&](const EditorNotCounted& e) {
    return e.device == st.st_dev && e.inode == st.st_ino;
  });
  if (declined != known.notCounted.end())
    why += "its desktop entry " + declined->entry + " " + declined->why + ".";
  else
    why += "no desktop entry of this computer says that it opens text files (text/plain). Notepad is handed the "
           "notes file, which a program of another kind may act on rather than show (unpack it, run what it "
           "says).";
  return why + KnownEditorsWords(known.editors);
}

}  // namespace shell
