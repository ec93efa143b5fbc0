/*
 * Answers whether a file of the program folder is absent, present or unusable, and on request
 * reads it whole. Both entry points split the path, open its folder first and go through that
 * folder to the name, so a folder that does not open decides the answer by itself. Looks become
 * answers in FromLook, and failures are built by Neither with words for the user. The read falls
 * back on a look when the error alone cannot tell absence from a link.
 */
#include "wizard/ProgramFiles.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>

#include "common/OwnedFolder.h"

namespace wiz {

namespace {

// The folder of `path` and the name in it.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "a.dat" gives ".", "/a.dat" gives "/" (a plain cut would leave an empty name), and "/x/a.dat"
  // gives "/x".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}
std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

OwnFile Neither(Outcome failure) {
  OwnFile file;
  file.found = OwnFile::Found::kNeither;
  file.failure = std::move(failure);
  return file;
}

// What the owner's look at `path` (or at its folder) answered, as such a
// file's answer.
OwnFile FromLook(const std::string& path, const Look& look) {
  OwnFile file;
  // The untouched default, kNone, is the answer for nothing there.
  if (look.NotThere()) return file;
  if (look.There()) {
    file.found = OwnFile::Found::kThere;
    file.size = look.size;
    return file;
  }
  std::string mend = LookMend(look);
  // The advice opens a sentence of the message. The cast is needed because toupper is undefined
  // for negative char values.
  if (!mend.empty()) mend[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mend[0])));
  return Neither(Outcome::Failed(LookText(path, look) + "; it was left as it is, and the conversion does not go on " +
                                     "without what it holds. " + mend + ", then run the conversion again",
                                 look.answer == LookAnswer::kCannotLook ? look.error : 0));
}

}  // namespace

OwnFile LookAtOwnFile(const std::string& path) {
  const OwnedFolder folder = OwnedFolder::Open(FolderOf(path));
  if (!folder.IsOpen()) return FromLook(folder.Path(), folder.Opened());
  return FromLook(path, folder.LookAt(NameOf(path), LookFor::kFile));
}

OwnFile ReadOwnFile(const std::string& path, long long limit) {
  const OwnedFolder folder = OwnedFolder::Open(FolderOf(path));
  if (!folder.IsOpen()) return FromLook(folder.Path(), folder.Opened());
  OwnFile file;
  bool refused = false;
  std::string why;
  const int error = folder.ReadFile(
      NameOf(path), limit,
      [&](const struct stat& st, int*) -> std::string {
        // Set before the checks and cleared only once they all pass, so each early return leaves
        // it true. That tells a refusal from a failed read after the call. A size equal to the
        // limit passes.
        refused = true;
        if (!S_ISREG(st.st_mode)) return "it is not a regular file";
        if (st.st_nlink > 1) return "it has a second name (a hard link)";
        if (st.st_size > limit) return "it is larger than any the program writes (" + std::to_string(st.st_size) + " bytes)";
        refused = false;
        return std::string();
      },
      [&](const unsigned char* bytes, std::size_t size) { file.bytes.append(reinterpret_cast<const char*>(bytes), size); },
      &why);
  if (why.empty()) {
    file.found = OwnFile::Found::kThere;
    file.size = static_cast<long long>(file.bytes.size());
    return file;
  }
  if (refused)
    return Neither(Outcome::Failed(path + " was left as it is: " + why + ", which the program never makes there. " +
                                   "Move it away, or put back the program's own file under that name, then run " +
                                   "the conversion again"));
  // Not opened as there, or a link: the look by its name says what stands
  // there (nothing, a link, or a name the folder lists that cannot be
  // looked at).
  if (error == ENOENT || error == ELOOP) {
    // A look that finds the file there does not explain the failed open, so it falls through to
    // the general failure.
    const OwnFile looked = FromLook(path, folder.LookAt(NameOf(path), LookFor::kFile));
    if (looked.found != OwnFile::Found::kThere) return looked;
  }
  // Bytes already appended are dropped with the local file. EIO stands in when no error number
  // came back.
  return Neither(Outcome::Failed(path + " cannot be read; it was left as it is, and the conversion does not go on "
                                 "without what it holds",
                                 error == 0 ? EIO : error));
}

}  // namespace wiz
