#include "platform/shell/TextEditors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/base/DiskName.h"
#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/shell/MountedFolder.h"
#include "platform/shell/NoOneElse.h"

namespace shell {

namespace {

// The most an entry is read to: many times the largest with all its
// translations.
constexpr long long kMostEntryBytes = 1 << 20;
// How deep below "applications" entries are looked for, and how many
// names are looked at in all: far more than any desktop has.
constexpr int kMostDepth = 4;
constexpr std::size_t kMostNames = 50000;

constexpr char kTextFiles[] = "text/plain";

// The folders of the desktop's data, the user's first, as the desktop
// reads them.
std::vector<std::string> DataFolders() {
  std::vector<std::string> folders;
  const std::string home = PathInEnvironment("XDG_DATA_HOME"), user = PathInEnvironment("HOME");
  if (!home.empty() && home[0] == '/') folders.push_back(home);
  else if (!user.empty() && user[0] == '/') folders.push_back(user + "/.local/share");
  const std::string listed = PathInEnvironment("XDG_DATA_DIRS");
  const std::string dirs = !listed.empty() ? listed : "/usr/local/share:/usr/share";
  std::size_t at = 0;
  while (at <= dirs.size()) {
    const std::size_t colon = dirs.find(':', at);
    const std::string entry = dirs.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
    at = colon == std::string::npos ? dirs.size() + 1 : colon + 1;
    if (!entry.empty() && entry[0] == '/') folders.push_back(entry);
  }
  return folders;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool EndsWith(const std::string& name, const std::string& end) {
  return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// Why the folder or file `st` is not the user's or the system's alone
// ("belongs to another user"; its sticky mark counting for nothing: anyone
// could add an entry); empty when it is theirs alone.
std::string OwnerWords(const struct stat& st) {
  if (!OwnedByUserOrSystem(st)) return "belongs to another user";
  if (OthersMayWrite(st)) return "can be written by other users";
  return std::string();
}

// The same of the folder `st` at `shown`, as a sentence's subject and verb.
std::string FolderOwnerRefusal(const struct stat& st, const std::string& shown) {
  const std::string words = OwnerWords(st);
  return words.empty() ? words : "the folder " + shown + " " + words;
}

class Scan {
 public:
  explicit Scan(const std::vector<BooksFolder>& books) : books_(books), searched_(SearchFolders(books)) {}

  DesktopEditors Run() {
    for (const std::string& data : DataFolders()) {
      const std::string applications = Joined(data, "applications");
      // As the user sees it, links followed: the desktop's own folder.
      const int fd = OpenPickedFolder(Joined(applications, "."));
      if (fd < 0) continue;
      // Entries of a folder someone else may change take their names and
      // count for nothing: in the folder itself anyone may add one, sticky
      // or not. Told by the folder that was looked at, where a link on the
      // way leads ("applications" a link to a shared folder), and by the
      // folders above that one.
      const std::string opened = PathOfOpen(fd);
      const std::string looked = opened.empty() ? applications : opened;
      struct stat st {};
      std::string refused = ::fstat(fd, &st) == 0 ? FolderOwnerRefusal(st, looked)
                                                  : "the folder " + looked + " cannot be looked at";
      if (refused.empty()) refused = FolderAndAboveRefusal(fd, looked, books_);
      Folder(fd, applications, "", refused, 0);
      ::close(fd);
    }
    return std::move(found_);
  }

 private:
  // The entries of the folder open as `fd` (`shown`; their names there
  // begin `prefix`), `refused` saying why none of them counts.
  void Folder(int fd, const std::string& shown, const std::string& prefix, const std::string& refused, int depth) {
    const int listed = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
      if (listed >= 0) ::close(listed);
      return;
    }
    std::vector<std::string> names;
    while (const struct dirent* e = ::readdir(dir)) {
      // As text; a name it cannot show names no entry the desktop finds
      // for text, and is passed over.
      const std::string name = PathTextOf(e->d_name);
      if (name == "." || name == ".." || HoldsUnshownName(name)) continue;
      if (++names_ > kMostNames) break;
      names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      struct stat st {};
      if (!LookInFolder(fd, name, false, &st)) continue;
      const std::string path = Joined(shown, name);
      if (S_ISDIR(st.st_mode)) {
        if (depth + 1 >= kMostDepth) continue;
        const int sub = OpenAt(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        struct stat seen {};
        if (sub < 0 || ::fstat(sub, &seen) != 0) {
          if (sub >= 0) ::close(sub);
          continue;
        }
        std::string subRefused = refused;
        if (subRefused.empty()) {
          const BooksFolder* b = BooksFolderOf(seen, books_);
          if (!b) b = BooksFolderAboveMount(sub, seen, books_);
          subRefused = b ? "it lies in " + b->words + ", which came with the books" : FolderOwnerRefusal(seen, path);
        }
        Folder(sub, path, prefix + name + "-", subRefused, depth + 1);
        ::close(sub);
        continue;
      }
      if (!EndsWith(name, ".desktop")) continue;
      const std::string id = prefix + name;
      if (std::find(ids_.begin(), ids_.end(), id) != ids_.end()) continue;
      ids_.push_back(id);
      if (S_ISREG(st.st_mode)) Entry(fd, name, path, refused);
    }
  }

  // The entry `name` of the folder open as `fd`, at `path`.
  void Entry(int fd, const std::string& name, const std::string& path, const std::string& folderRefused) {
    std::string unread;
    struct stat st {};
    const int file = OpenRegularToRead(fd, name, false, nullptr, &unread, &st);
    if (file < 0) return;
    std::string text;
    char bytes[16384];
    bool whole = true;
    for (;;) {
      const ssize_t n = ::read(file, bytes, sizeof bytes);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) whole = false;
      if (n <= 0) break;
      text.append(bytes, static_cast<std::size_t>(n));
      if (static_cast<long long>(text.size()) > kMostEntryBytes) {
        whole = false;
        break;
      }
    }
    ::close(file);
    DesktopEntry entry;
    std::string why;
    if (!whole || !ReadDesktopEntry(text, &entry, &why)) return;
    if (entry.type != "Application" || entry.hidden || entry.exec.empty()) return;
    if (std::find(entry.mimeTypes.begin(), entry.mimeTypes.end(), kTextFiles) == entry.mimeTypes.end()) return;
    // The program it starts, named as the disk names it: as text.
    const std::string starts = PathTextOf(entry.exec[0].text);
    std::string program;
    struct stat runs {};
    if (!FindProgram(starts, &program, &runs)) return;
    // Each reads after "its desktop entry <path>".
    std::string notCounted = folderRefused.empty() ? OwnerWords(st) : "does not count: " + folderRefused;
    if (notCounted.empty() && entry.terminal)
      notCounted = "runs it in a terminal (Terminal=true), and Notepad opens in a window of its own";
    if (notCounted.empty()) notCounted = StartRefusal(entry.exec);
    if (!notCounted.empty()) {
      found_.notCounted.push_back({runs.st_dev, runs.st_ino, program, path, notCounted});
      return;
    }
    found_.editors.push_back({runs.st_dev, runs.st_ino, starts, program, path});
  }

  // Why an entry's Exec line does not start its program with the file
  // alone; empty when it does.
  static std::string StartRefusal(const std::vector<ExecWord>& exec) {
    const auto file = [](const ExecWord& w) { return w.code == 'f' || w.code == 'F' || w.code == 'u' || w.code == 'U'; };
    if (exec.size() == 2 && file(exec[1])) return std::string();
    if (std::none_of(exec.begin() + 1, exec.end(), file)) return "starts it with no file";
    std::string words;
    for (std::size_t i = 1; i < exec.size(); ++i) words += (i == 1 ? "" : " ") + exec[i].text;
    return "starts it with more than the file (" + words + "), and Notepad starts it with the file alone";
  }

  // The program an Exec line names, found as the system starts it: a
  // full path looked at as a tool is, a name in the first of the folders
  // searched that holds it. False when it is not found or refused.
  bool FindProgram(const std::string& word, std::string* program, struct stat* runs) const {
    std::vector<std::string> candidates;
    if (word.find('/') != std::string::npos) candidates.push_back(word);
    else
      for (const std::string& folder : searched_) candidates.push_back(Joined(folder, word));
    for (const std::string& candidate : candidates) {
      std::string why;
      int failed = 0;
      const int fd = OpenProgramToRun(candidate, books_, &why, Handed::kNothing, &failed);
      if (fd < 0) {
        if (failed == ENOENT) continue;
        return false;
      }
      const bool looked = ::fstat(fd, runs) == 0;
      ::close(fd);
      *program = candidate;
      return looked;
    }
    return false;
  }

  const std::vector<BooksFolder>& books_;
  const std::vector<std::string> searched_;
  std::vector<std::string> ids_;
  std::size_t names_ = 0;
  DesktopEditors found_;
};

// The words naming the editors `editors`, as a sentence.
std::string KnownEditorsWords(const std::vector<TextEditor>& editors) {
  std::vector<std::string> programs;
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

DesktopEditors TextEditorsOfDesktop(const std::vector<BooksFolder>& books) { return Scan(books).Run(); }

std::string TextEditorRefusal(int fd, const std::vector<BooksFolder>& books, std::string* startAs) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::string("it cannot be looked at (") + std::strerror(errno) + ")";
  const DesktopEditors known = TextEditorsOfDesktop(books);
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
