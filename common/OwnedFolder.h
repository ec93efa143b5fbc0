// The one owner of a folder the books live in: a fiscal year's folder, the
// program folder, a backup's folder.
//
// A folder is opened once, by descriptor, and every look and every change
// of it goes through that descriptor, relative to it: a symbolic link put
// in its place, or in the place of a folder above it, after the open is
// never followed, and every step of an operation acts on the one folder
// its first look saw. Its path is opened part by part, none of them
// through a symbolic link (a folder the treasurer picked in a dialog, a
// backup's or an export's, is the exception: OpenPicked).
//
// Every look answers one of four ways, never two: not there, there (a
// folder or a regular file of one name, as asked for), cannot be looked at
// (the call and its errno, and which folder blocks), or not its kind (a
// link, a file with a second name, a file where a folder belongs, a device
// or a pipe). Only the first two are ever acted on; the others keep
// everything as it is and wait, told with LookText and LookMend.
//
// Every member that takes a name in the folder takes one name of it, never
// a path: a name that is empty, "." or "..", or holds a "/" is refused
// before any call is made with it (platform/base/SingleName.h): a look
// answers kCannotLook with EINVAL, the rest false or -1 with errno EINVAL.
//
// Names and paths are the program's text, named to the system as the disk
// names them (platform/base/DiskName.h); a listing gives each name as text,
// one the program cannot show carried whole and reached by the very bytes
// the disk gave. A text whose carrying byte stands for no byte past ASCII
// names nothing on the disk: every look at or change of it is refused as
// the look that cannot be made it is (kCannotLook, EILSEQ; LookText says
// what it holds, LookMend what to do).
//
// Nothing outside the owners looks at a path or changes one by path (the
// source test tests/tools/file_looks_test.py reads every program source
// for such calls): code that only reads a file looks at it before it
// opens it (common/RegularFile.h), code that writes a file whole asks the
// owner of its folder (WriteWhole, or WriteFileWhole of
// common/FileUtil.h), and everything else asks an owner.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum class LookAnswer {
  kNotThere,    // nothing under the name (or a part of its path is a file)
  kFolder,      // a folder, itself: never through a link
  kFile,        // a regular file with no second name
  kCannotLook,  // the look failed: `call` and `error` say how, `where` what blocks
  kNotItsKind,  // what the program never makes there: a link, a file with a
                // second name, a file where a folder belongs (or the other
                // way), a device or a pipe; `what` says which, `where` names
                // a link found in the path above it
};

enum class LookFor { kFolder, kFile };

struct Look {
  LookAnswer answer = LookAnswer::kNotThere;
  const char* call = "";  // kCannotLook: the failed call ("open", "fstatat", "opendir", "readdir")
  int error = 0;          // kCannotLook: its errno
  const char* what = "";  // kNotItsKind: "a link", "a file with a second name", ...
  // kCannotLook: the folder whose search failed, when it is one above the
  // name looked at (empty: the name itself); kNotItsKind: the link found in
  // the path above the name (empty: the name itself is not its kind).
  std::string where;
  long long size = 0;  // kFile: its size in bytes

  bool NotThere() const { return answer == LookAnswer::kNotThere; }
  // A folder or a file, as asked for.
  bool There() const { return answer == LookAnswer::kFolder || answer == LookAnswer::kFile; }
  // "Not there" or "there": the two answers anything is done on.
  bool Known() const { return NotThere() || There(); }
  // A link: under the name itself, or on the way to it (`where`).
  bool Link() const;
};

// The words for a look that is neither "not there" nor "there", for a
// message: "<path> cannot be looked at (fstatat: permission denied)", "the
// folder <path> cannot be read (opendir: ...)", "<path> is a link, which
// the program never makes there", "<path> is reached through the link
// <link>, which the program never follows". Empty for the two known
// answers.
std::string LookText(const std::string& path, const Look& look);
// What mends it, naming the folder that blocks: "give the folder <above>
// back its permissions ...", "mend the disk (or mount it)", "move it away,
// ...", to follow a semicolon or a colon; LookMendSentence the same as a
// sentence of its own ("Give the folder ...").
std::string LookMend(const Look& look);
std::string LookMendSentence(const Look& look);
// The errno of a call asked of a folder that did not open (`opened`, its
// open's answer): the failed call's, ENOENT when it is not there, else
// ELOOP (a link, or no folder).
int NotOpenError(const Look& opened);

// For tests, the one seam of every look an owner makes: `hook` is asked
// with the full path of each name looked at (each part of a path opened,
// each name looked at in an open folder; a folder's listing as its path
// with "/" at its end) before the look; an errno it answers (not 0) is
// what that look fails with (ENOENT: answered "not there"). Empty (the
// default): every look is made.
using LookFailureHook = std::function<int(const std::string& path)>;
void SetLookFailureHook(LookFailureHook hook);

// Whether a path still leads to a folder held (OwnedFolder::Leads): one of
// three answers, never two. A look that failed says nothing of the folder:
// it is never taken for one moved, nor for one still there.
enum class LeadAnswer {
  kHeld,        // the path leads to the very folder held
  kMoved,       // it leads elsewhere: the folder was moved, replaced,
                // removed or swapped for a link since it was held
  kCannotLook,  // the look failed: `look` gives the call, its errno and
                // the folder that blocks
};
struct FolderLead {
  LeadAnswer answer = LeadAnswer::kCannotLook;
  // kMoved: what the path reaches now (not there, a link, another folder);
  // kCannotLook: the failed look (always kCannotLook).
  Look look;

  bool Held() const { return answer == LeadAnswer::kHeld; }
  bool Moved() const { return answer == LeadAnswer::kMoved; }
  bool CannotLook() const { return answer == LeadAnswer::kCannotLook; }
};

class OwnedFolder;
OwnedFolder MakeFolders(const std::string& path, bool picked);

class OwnedFolder {
 public:
  // None: its open answered "not there".
  OwnedFolder() = default;
  ~OwnedFolder();
  OwnedFolder(OwnedFolder&& other) noexcept;
  OwnedFolder& operator=(OwnedFolder&& other) noexcept;
  OwnedFolder(const OwnedFolder&) = delete;
  OwnedFolder& operator=(const OwnedFolder&) = delete;

  // Opens the folder at `path` once, each part of the path relative to the
  // one above it and none through a symbolic link ("..", going up the way
  // it came, as the system goes up). Opened() says how it
  // went: kFolder (open), kNotThere (it, or a folder above it, is not
  // there), kCannotLook (a folder above it cannot be searched, or it
  // cannot be read: `where` names the one that blocks), kNotItsKind (it, or
  // a part of its path, is a link, or it is a file).
  static OwnedFolder Open(const std::string& path);
  // A folder the treasurer picked (a backup's folder, an export's): links
  // on its way are followed, as the treasurer sees the folder; from the
  // open on it is used relative to itself all the same.
  static OwnedFolder OpenPicked(const std::string& path);

  const std::string& Path() const { return path_; }
  const Look& Opened() const { return opened_; }
  bool IsOpen() const { return fd_ >= 0; }
  // The open folder's descriptor (-1 when not open), for calls relative to it.
  int Descriptor() const { return fd_; }
  // The full path of `name` in it, for words and the seams.
  std::string PathOf(const std::string& name) const;

  // The look at `name` in it, never through a link (fstatat), held to what
  // `expected` says belongs there. A folder not open answers what its open
  // answered.
  Look LookAt(const std::string& name, LookFor expected) const;
  // The same, also giving what the look saw (`st`, filled when the name is
  // there, whatever its kind): for a check of which file it is.
  Look LookAt(const std::string& name, LookFor expected, struct stat* st) const;

  enum class EntryKind { kFolder, kFile, kLink, kOther };
  struct Entry {
    std::string name;
    EntryKind kind;  // as the listing gives it (no second look: a file's names are not counted)
  };
  // Its names (without "." and ".."): kFolder with `entries` filled, or, when
  // it could not be read whole, kCannotLook ("opendir", "readdir") with
  // `entries` empty: a listing that failed part-way has not said what the
  // folder holds.
  Look List(std::vector<Entry>* entries) const;

  // The folder `name` in it, opened relative to it, never through a link.
  OwnedFolder Sub(const std::string& name) const;

  // open(2) of `name` in it for reading only (no change: no seam), only
  // when it is a regular file, looked at before it is opened (a device or
  // a FIFO is never opened; platform/base/RegularOpen.h). -1 when it
  // failed (errno set) or was refused (errno ELOOP for a link, else 0),
  // `why` (when given) then saying which; `st` (when given) gets what the
  // look saw of the file opened.
  int OpenToRead(const std::string& name, std::string* why = nullptr, struct stat* st = nullptr) const;
  // open(2) of `name` in it through the seam (common/FileCalls.h), never
  // through a symbolic link. -1 (errno set) when it failed.
  int OpenFile(const std::string& name, int flags, mode_t mode = 0600) const;

  // Reads the file `name` in it, never through a symbolic link, looked at
  // before it is opened (only a regular file is opened): `refuse`
  // gives its words why the file is not read (setting `*error` to what
  // stands in the way; empty: it is read), then at most `limit` bytes go
  // to `take`. `why` comes back empty when it was read whole; else with the
  // failed call's words or `refuse`'s, the result the errno of the call
  // that failed (ELOOP: a link), the one `refuse` set, or EFBIG when it
  // grew past `limit` while read.
  int ReadFile(const std::string& name, long long limit,
               const std::function<std::string(const struct stat& st, int* error)>& refuse,
               const std::function<void(const unsigned char* bytes, std::size_t size)>& take,
               std::string* why) const;
  // Makes a new file beside `name`, "<name>.XXXXXX" (six letters or digits:
  // the names the start's tidy knows for whole writes' temporaries), open
  // for writing (private to the user); `made` gets its name. -1 (errno
  // set) when it could not be made.
  int MakeTemporary(const std::string& name, std::string* made) const;
  // Puts the file `copy` (written and synced in it) in the place of
  // `name` for good: the rename reaches the disk with the folder's flush.
  // What stands under `name` is looked at first, as every look is: one
  // that cannot be looked at refuses before anything is renamed (false,
  // its errno). Until the flush the old file keeps a second name beside
  // it, so that a step that fails puts it back: false (errno set) leaves
  // the old file under `name` and the new one under `copy`, and with no
  // old file nothing under `name` and the new one under `copy`; only an
  // old file that could not keep a second name (a file system without
  // links) is not put back after a failed flush: the new file stays in its
  // place, never nothing. A link under `name` is replaced
  // as the name it is; a folder there fails (EISDIR).
  bool Replace(const std::string& copy, const std::string& name) const;
  // Writes `size` bytes as the whole file `name` in it: a temporary beside
  // it (private to the user), written, synced and closed, then put in its
  // place by Replace. False (errno set) when a step failed: what stood
  // under `name` stays (nothing, when nothing stood there), and the
  // temporary is gone. `made` (when given)
  // tells whether the temporary was made. `beforeReplace` (when given) is
  // asked once the temporary is on the disk, right before it takes the
  // name: false refuses (errno ESTALE), the temporary gone and nothing
  // under `name` touched.
  bool WriteWhole(const std::string& name, const void* data, std::size_t size, bool* made = nullptr,
                  const std::function<bool()>& beforeReplace = nullptr) const;
  // Whether `path`, opened again as an owner opens it (no link on its way),
  // leads to this very folder (its device and inode): one of three answers
  // (FolderLead). A folder not open answers what its open answered.
  FolderLead Leads(const std::string& path) const;
  // Whether the drive it lies on went (a stick pulled): its descriptor
  // answers so (common/DiskGone.h), or its path now leads onto another
  // device than the one it was opened on (the empty mount point left, or
  // the drive mounted anew), looked at up to the nearest folder there. A
  // folder moved or replaced on its own drive is no drive gone; a folder
  // not open, neither.
  bool DriveWent() const;

  // The changes, each through the seam and a stop point naming the path
  // it changes. False (errno set) when it failed.
  // Removes the name (a file, a link as the name it is; never a folder:
  // EISDIR); a name not there counts as removed, `removed` (when given)
  // then false.
  bool Remove(const std::string& name, bool* removed = nullptr) const;
  // Removes the empty folder `name`.
  bool RemoveFolder(const std::string& name) const;
  // Renames `from` to `to` in it, replacing what stands under `to` (but a
  // folder). With `replace` false, never: failed with EEXIST when `to` is
  // taken, which needs no look first.
  bool Rename(const std::string& from, const std::string& to, bool replace = true) const;
  // Moves `name` out of it into the open folder `to` as `toName`.
  bool MoveTo(const std::string& name, const OwnedFolder& to, const std::string& toName, bool replace = true) const;
  // Removes the name as Remove does, but as no step of its own: no stop
  // point, no failure through the seam (the temporary a failed step leaves
  // behind, which the start's tidy removes should this fail too; a journal
  // whose caller placed its own stop point). False (errno set) when it
  // failed.
  bool RemovePlain(const std::string& name) const;
  // Renames `from` back to `to` as RemovePlain removes: no stop point, no
  // failure through the seam (a step undone after another failed).
  bool RenamePlain(const std::string& from, const std::string& to) const;
  // Makes the folder `name` in it (private to the user).
  bool MakeFolder(const std::string& name) const;
  // Makes its entries reach the disk (fsync of the folder).
  bool Sync() const;
  // 0 when names can be made and removed in it; else why not (the errno of
  // the look at its permissions: EACCES, EROFS, ...).
  int CannotChange() const;

  // A second owner of the same open folder (its descriptor duplicated, no
  // open by path): the folder a caller holds, handed to a step that keeps
  // an owner of its own. A folder not open gives one not open alike; a
  // duplicate that fails gives kCannotLook ("fcntl" and its errno).
  OwnedFolder Again() const;
  // The same, named `path`: the path that leads to the folder now (one that
  // was opened again under another name since it moved).
  OwnedFolder AgainAs(const std::string& path) const;
  // Open's folder and answers, the whole of an absolute path opened in one
  // call and taken only when the system finds the folder it reached under
  // that very path (no link on the way): for an owner opened at every open
  // of a year. A path that does not open so (or a relative one, or with a
  // look seam installed) is opened part by part as Open opens it, for its
  // answer.
  static OwnedFolder OpenWhole(const std::string& path);

 private:
  friend OwnedFolder MakeFolders(const std::string& path, bool picked);
  OwnedFolder(std::string path, int fd, Look opened);

  std::string path_;
  int fd_ = -1;
  Look opened_;
};

// Makes the folder `path` and every folder missing above it (private to
// the user): the nearest folder there is opened as its owner (`picked`:
// as OpenPicked opens a folder the treasurer picked, its links followed),
// then each missing folder is made in the one above it, flushed into it
// and opened relative to it before the next. Answers the folder, open
// (made, or there already); not open when a folder on the way could not be
// looked at or is none (its Opened() says why), or a step failed (errno
// set, Opened() kCannotLook with it).
OwnedFolder MakeFolders(const std::string& path, bool picked);
// The folder holding `path` ("." for a bare name, "/" for a name at the
// root) and the last name of it, as written (no look).
std::string FolderHolding(const std::string& path);
std::string NameIn(const std::string& path);
// The last name of `path` added to the folders missing below the nearest
// one there (`missing`, innermost first), as a walk up the path meets them:
// "" and "." name no folder of their own, and each ".." (`ups` counts those
// met) undoes the missing folder before it, which, missing, is no link.
void NoteMissingFolder(const std::string& path, int* ups, std::vector<std::string>* missing);

// A regular file `name` of the open folder `folder` read whole, as
// ReadRegularFile (common/RegularFile.h) reads one: opened relative to the
// folder, never reached again by its path; a folder that did not open is
// refused as its open was.
bool ReadRegularFile(const OwnedFolder& folder, const std::string& name, long long limit,
                     const std::function<void(const unsigned char* bytes, std::size_t size)>& take,
                     std::string* reason);
bool ReadRegularFile(const OwnedFolder& folder, const std::string& name, long long limit, std::string* text,
                     std::string* reason);
// A look at a path the treasurer gave (a file or folder picked or typed in
// a dialog, a picture, an export's file): links followed, as the treasurer
// sees it, and four answers all the same (a regular file is kFile whatever
// its names; `size` its size).
Look LookAtPicked(const std::string& path, LookFor expected);
// The same, also giving what the look saw (`st`, filled when the name is
// there): whose it is, for the words.
Look LookAtPicked(const std::string& path, LookFor expected, struct stat* st);
