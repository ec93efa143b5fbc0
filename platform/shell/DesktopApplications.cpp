#include "platform/shell/DesktopApplications.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/DiskName.h"
#include "platform/base/OwnFile.h"
#include "platform/base/RegularOpen.h"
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

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool EndsWith(const std::string& name, const std::string& end) {
  return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// The same of the folder `st` at `shown`, as a sentence's subject and verb.
std::string FolderOwnerRefusal(const struct stat& st, const std::string& shown) {
  const std::string words = DesktopOwnerWords(st);
  return words.empty() ? words : "the folder " + shown + " " + words;
}

class Scan {
 public:
  explicit Scan(const std::vector<BooksFolder>& books) : books_(books), searched_(SearchFolders(books)) {}

  std::vector<DesktopApplication> Run() {
    for (const std::string& data : DesktopDataFolders()) {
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
      // As text; a name it cannot show names no entry the desktop finds,
      // and is passed over.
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
      if (S_ISREG(st.st_mode)) Entry(fd, name, id, path, refused);
    }
  }

  // The entry `name` of the folder open as `fd`, at `path`.
  void Entry(int fd, const std::string& name, const std::string& id, const std::string& path,
             const std::string& folderRefused) {
    std::string unread;
    struct stat st {};
    const int file = OpenRegularToRead(fd, name, false, nullptr, &unread, &st);
    if (file < 0) return;
    std::string text;
    const bool whole = ReadOpenedWhole(file, kMostEntryBytes, &text);
    ::close(file);
    DesktopEntry entry;
    std::string why;
    if (!whole || !ReadDesktopEntry(text, &entry, &why)) return;
    if (entry.type != "Application" || entry.hidden || entry.exec.empty()) return;
    // The Exec line names its program and arguments as the disk names
    // them: taken as text, as every path the system gives, and handed back
    // to the system as its bytes when the program is started.
    for (ExecWord& word : entry.exec) word.text = PathTextOf(word.text);
    DesktopApplication app;
    struct stat runs {};
    if (!FindProgram(entry.exec[0].text, &app.program, &app.runs, &runs)) return;
    app.id = id;
    app.entry = path;
    app.mimeTypes = std::move(entry.mimeTypes);
    app.exec = std::move(entry.exec);
    app.terminal = entry.terminal;
    app.device = runs.st_dev;
    app.inode = runs.st_ino;
    // Each reads after "its desktop entry <path>".
    app.notCounted = folderRefused.empty() ? DesktopOwnerWords(st) : "does not count: " + folderRefused;
    found_.push_back(std::move(app));
  }

  // The program an Exec line names, found as the system starts it: a
  // full path looked at as a tool is, a name in the first of the folders
  // searched that holds it, with the path of the file that runs (`named`).
  // False when it is not found or refused.
  bool FindProgram(const std::string& word, std::string* program, std::string* named, struct stat* runs) const {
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
      *named = PathOfOpen(fd);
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
  std::vector<DesktopApplication> found_;
};

}  // namespace

std::string DesktopOwnerWords(const struct stat& st) {
  if (!OwnedByUserOrSystem(st)) return "belongs to another user";
  if (OthersMayWrite(st)) return "can be written by other users";
  return std::string();
}

std::vector<DesktopApplication> DesktopApplications(const std::vector<BooksFolder>& books) { return Scan(books).Run(); }

}  // namespace shell
