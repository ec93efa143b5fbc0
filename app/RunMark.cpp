#include "app/RunMark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "common/FileCalls.h"
#include "platform/base/OwnFile.h"

const char* const kRunMarkName = "tornel.run";

namespace {

constexpr const char* kHead = "tornel.";
constexpr const char* kTail = ".run";

// What stands under a mark's name, when it is no mark: a link, a file with
// a second name, a folder, a pipe, another user's file. Empty for a
// regular file of the user's own with one name. `look` and `st` are the
// look at the name and what it saw.
std::string NoMarkWords(const std::string& path, const Look& look, const struct stat& st) {
  if (look.answer == LookAnswer::kNotItsKind) return LookText(path, look);
  if (look.answer != LookAnswer::kFile) return std::string();
  if (const std::string whose = NotOwnFileWords(st); !whose.empty()) return path + ": " + whose;
  return std::string();
}

// The earlier version's marks, "tornel.<key>.run", that are marks (regular
// files of the user's own with one name): read into `last` as the last
// run's and removed. Anything else under such a name was never a mark and
// stands in the way of nothing: it stays. (The folder is flushed with this
// run's mark.)
void TakeEarlierMarks(const OwnedFolder& program, const std::vector<OwnedFolder::Entry>& entries, LastRun* last) {
  for (const OwnedFolder::Entry& e : entries) {
    if (e.name == kRunMarkName || !IsRunMarkName(e.name)) continue;
    struct stat st {};
    const Look look = program.LookAt(e.name, LookFor::kFile, &st);
    if (look.answer != LookAnswer::kFile || !NoMarkWords(program.PathOf(e.name), look, st).empty()) continue;
    last->endedWithoutExitSteps = true;
    if (st.st_mtime > last->started) last->started = st.st_mtime;
    (void)program.Remove(e.name);
  }
}

}  // namespace

bool IsRunMarkName(const std::string& name) {
  if (name == kRunMarkName) return true;
  const std::string head = kHead, tail = kTail;
  return name.size() > head.size() + tail.size() && name.compare(0, head.size(), head) == 0 &&
         name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

Outcome BeginRunMark(const OwnedFolder& program, LastRun* last) {
  *last = LastRun{};
  if (!program.IsOpen())
    return Outcome::Failed(LookText(program.Path(), program.Opened()), NotOpenError(program.Opened()));
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = program.List(&entries); listed.answer != LookAnswer::kFolder)
    return Outcome::Failed(LookText(program.Path(), listed), listed.error);
  TakeEarlierMarks(program, entries, last);
  const std::string path = program.PathOf(kRunMarkName);
  struct stat st {};
  const Look look = program.LookAt(kRunMarkName, LookFor::kFile, &st);
  if (look.answer == LookAnswer::kCannotLook) return Outcome::Failed(LookText(path, look), look.error);
  // Whatever else stands under the name is no run's mark: it is named,
  // never read as one, never written to nor removed (it may be anything of
  // anyone's), and the run goes on without a mark until it is moved away.
  if (const std::string words = NoMarkWords(path, look, st); !words.empty())
    return Outcome::Failed(
        "This run keeps no mark of itself: " + words + ". That name is the mark of a run, an empty file of yours "
        "that the program makes itself. Move what stands there out of " + program.Path() + " (or remove it, when it "
        "is nothing of yours): the next start then makes its mark there. Until then no start can tell whether the "
        "run before it ended without its exit steps");
  const bool there = look.answer == LookAnswer::kFile;
  if (there) {
    last->endedWithoutExitSteps = true;
    if (st.st_mtime > last->started) last->started = st.st_mtime;
  }
  // The mark made (or, left by the last run, dated anew and made private)
  // and on the disk before the run goes on: a power cut from here on
  // leaves it. What was opened is looked at again: a file swapped in since
  // the look is refused as above (a link, a pipe or a folder fails the open
  // itself, which neither follows nor waits).
  const int fd = program.OpenFile(kRunMarkName, O_WRONLY | O_CREAT | O_NONBLOCK | (there ? 0 : O_EXCL), 0600);
  if (fd < 0) return Outcome::FailedCall("Could not make " + path);
  struct stat opened {};
  const bool looked = ::fstat(fd, &opened) == 0;
  const std::string words = looked ? NotOwnFileWords(opened) : std::string();
  if (!looked || !words.empty()) {
    const int error = errno;
    ::close(fd);
    if (!words.empty())
      return Outcome::Failed("This run keeps no mark of itself: " + path + ": " + words + ". Move what stands there "
                             "out of " + program.Path() + ": the next start then makes its mark there");
    errno = error;
    return Outcome::FailedCall("Could not make " + path);
  }
  // Private as every file the program makes; an empty mark tells no one
  // anything, so a drive whose mount sets the modes (exFAT) keeps it as is.
  if ((opened.st_mode & 077) != 0) (void)::fchmod(fd, 0600);
  bool made = (!there || ::futimens(fd, nullptr) == 0) && filecalls::Sync(fd, path);
  int error = made ? 0 : errno;
  if (!filecalls::Close(fd, path) && made) made = false, error = errno;
  if (made && !program.Sync()) made = false, error = errno;
  if (!made) {
    errno = error;
    return Outcome::FailedCall("Could not write " + path + " to the disk");
  }
  return Outcome();
}

Outcome EndRunMark(const OwnedFolder& program) {
  // Only a mark goes: whatever else stands there now is no run's, and the
  // next start names it.
  struct stat st {};
  const Look look = program.LookAt(kRunMarkName, LookFor::kFile, &st);
  if (look.answer == LookAnswer::kCannotLook)
    return Outcome::Failed(LookText(program.PathOf(kRunMarkName), look), look.error);
  if (look.NotThere() || !NoMarkWords(program.PathOf(kRunMarkName), look, st).empty()) return Outcome();
  if (!program.Remove(kRunMarkName) || !program.Sync())
    return Outcome::FailedCall("Could not remove " + program.PathOf(kRunMarkName));
  return Outcome();
}

std::string LastRunEndedText(const LastRun& last, bool checkAtExit, bool backupAtExit) {
  std::string when;
  if (last.started != 0) {
    char text[64] = "";
    struct tm local {};
    if (::localtime_r(&last.started, &local)) std::strftime(text, sizeof text, "%B %d, %Y at %H:%M", &local);
    if (text[0]) when = std::string(", begun on ") + text + ",";
  }
  std::string text = "The program's last run" + when +
                     " ended without its exit steps: the display went away, the program was stopped, or the power "
                     "failed; or this program folder is a copy taken while the program ran on the one it was copied "
                     "from, its books copied mid-run. ";
  std::string steps;
  if (checkAtExit && backupAtExit) steps = "the data integrity check and the backup it makes as it closes were";
  else if (checkAtExit) steps = "the data integrity check it makes as it closes was";
  else if (backupAtExit) steps = "the backup it makes as it closes was";
  if (!steps.empty()) text += "So " + steps + " not made, and a row ";
  else text += "A row ";
  text += "that was being typed and not yet saved then (in a register, or in a dialog not closed with OK) is not in "
          "the books. Look over the last entries";
  if (checkAtExit) text += backupAtExit ? ", run Edit > Data Integrity Check" : " and run Edit > Data Integrity Check";
  if (backupAtExit) text += " and make a backup (File > Backup)";
  return text;
}
