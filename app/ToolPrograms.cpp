#include "app/ToolPrograms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/BooksFolders.h"
#include "app/ConfirmedTools.h"
#include "common/DriveModes.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Outcome.h"
#include "common/OwnedFolder.h"
#include "platform/base/OwnFile.h"
#include "platform/shell/HandedFile.h"
#include "platform/shell/NoOneElse.h"
#include "platform/shell/ProgramToRun.h"
#include "platform/shell/TextEditors.h"

namespace {

// Every tool is judged as a program handed a file: Notepad is handed the
// notes file, and a program that runs what it is given, handed nothing,
// runs what the folder it starts in or its input holds (make, a shell).
constexpr shell::Handed kToolsAreHanded = shell::Handed::kFile;

}  // namespace

const char* ToolName(Tool tool) {
  switch (tool) {
    case Tool::kNotepad: return "Notepad";
    case Tool::kCalculator: return "Calculator";
    case Tool::kCalendar: return "Calendar";
  }
  return "";
}

namespace {

// Why the program open as `fd` is not run as `tool`; empty when it is,
// `startAs` then the name it is started by.
std::string KindRefusal(Tool tool, int fd, const std::vector<shell::BooksFolder>& books, std::string* startAs) {
  if (tool != Tool::kNotepad) return std::string();
  // Notepad is handed the notes file: only an editor of text, as the
  // desktop knows one, shows it rather than acts on it.
  return shell::TextEditorRefusal(fd, books, startAs);
}

}  // namespace

std::string ToolRefusal(Tool tool, const char* path) {
  std::string why;
  const std::vector<shell::BooksFolder> books = BooksFolders();
  const int fd = shell::OpenProgramToRun(path ? path : "", books, &why, kToolsAreHanded);
  if (fd >= 0) {
    why = KindRefusal(tool, fd, books, nullptr);
    ::close(fd);
  }
  return why;
}

std::string ToolRefusalText(Tool tool, const char* path, const std::string& why) {
  return std::string(ToolName(tool)) + ": " + (path ? path : "") + " is not run as a tool: " + why;
}

ToolToStart::ToolToStart(Tool tool, const char* path) : path_(path ? path : "") {
  // A refusal is told first: choosing the program on the Tools page would
  // not make it run.
  // A program that is not there, or that cannot be looked at, is a start
  // that fails, with the error of the look.
  std::string why;
  int failed = 0;
  const std::vector<shell::BooksFolder> books = BooksFolders();
  fd_ = shell::OpenProgramToRun(path_, books, &why, kToolsAreHanded, &failed);
  if (fd_ >= 0) why = KindRefusal(tool, fd_, books, &startAs_);
  if (fd_ < 0 || !why.empty()) {
    if (failed != 0) startError_ = failed;
    else notStarted_ = ToolRefusalText(tool, path_.c_str(), why);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return;
  }
  bool chosen = false;
  const Outcome read = ToolConfirmed(path_, &chosen);
  const std::string name = ToolName(tool);
  if (!read)
    notStarted_ = read.TextWithReason() + ". Until it is read, no program counts as chosen here, so " + name +
                  "'s program " + path_ + " is not started.";
  else if (!chosen)
    // What the path is, and never an invitation to choose that very path:
    // whoever set it is not known, and it may name any program.
    notStarted_ = name + " is set to start " + path_ +
                  ", a path that came with the settings and was never chosen on this computer, so it is not "
                  "started: settings may come from elsewhere (a program folder copied here, or a backup set "
                  "restored), and such a path may name any program. To use " + name +
                  ", choose the program you use for it on the Tools page of Options > Preferences, which marks the "
                  "paths that came with the settings and says how to choose one.";
  if (!notStarted_.empty()) {
    ::close(fd_);
    fd_ = -1;
  }
}

ToolToStart::~ToolToStart() {
  if (fd_ >= 0) ::close(fd_);
}

int ToolToStart::Start(const std::vector<std::string>& arguments) {
  if (fd_ < 0) return startError_ != 0 ? startError_ : EPERM;
  return shell::StartOpenedProgram(fd_, startAs_.empty() ? path_ : startAs_, arguments, BooksFolders());
}

void KeepToolChosenHere(const char* path) {
  // One already kept stays as it is (ConfirmTool writes nothing for it).
  if (!path || !path[0]) return;
  if (const Outcome kept = ConfirmTool(path); !kept) {
    const std::string text = kept.TextWithReason() +
                             ". It is not started until it is kept: choose it again on the Tools page once it can be "
                             "kept.";
    DispMessage(text.c_str(), MSG_WARNING);
  }
}

namespace {

// Why the program folder open as `folder`, or a folder above it, lets
// someone else change what the notes file's name leads to, with what mends
// it; empty when none does.
std::string FolderOfOthersWords(const OwnedFolder& folder) {
  const std::string& shown = folder.Path();
  const shell::HandedLook look = shell::HandedFolderLook(folder.Descriptor(), shown, "the program folder " + shown);
  std::string mend;
  switch (look.fault) {
    case shell::HandedFault::kNone: return std::string();
    case shell::HandedFault::kFolderOfAnother:
      mend = "Copy the program folder to a folder of your own, and start the program there.";
      break;
    case shell::HandedFault::kFolderOpen: {
      // A chmod is advised only where one can change the modes.
      const std::string drive = DriveWhoseMountSetsModes(folder.Descriptor());
      mend = drive.empty() ? "Make it writable only by you (in a terminal: chmod go-w '" + shown + "')."
                           : MountModesAdvice(drive, "the program folder") + ".";
      break;
    }
    case shell::HandedFault::kFolderAbove:
      mend = "Keep the program folder in a folder that only you (or the system) can write, and start the program "
             "there.";
      break;
    default: return look.why + ". Mend that, then use Tools > Notepad again.";
  }
  return look.why + ", and whoever may write there could put a file of their own in the notes file's place while "
                    "Notepad opens it, to be read as your notes or run as you. " + mend + " Then use Tools > Notepad again.";
}

}  // namespace

namespace {

// Why the notes file `st` at `path` is never handed to Notepad, with what
// mends it; empty when it may be (made private first where it can be).
// `made`: the program has just made it, and it is as the drive made it.
// On a drive whose mount sets the modes (`drive`) no chmod changes them,
// and a file made there gets the mount's: only the mount makes them the
// user's alone.
std::string NotesFileRefusal(const struct stat& st, const std::string& path, const std::string& drive, bool made) {
  const std::string subject = made ? "a new file made there " : "it ";
  const std::string asMounted = made ? " as the drive is mounted" : "";
  const std::string then = ", then use Tools > Notepad again.";
  const std::string mount = drive.empty() ? std::string() : MountModesAdvice(drive, "the program folder");
  const shell::HandedFault handed = shell::HandedFileLook(st).fault;
  if (handed == shell::HandedFault::kFileOfAnother)
    return subject + "belongs to " + WhoseWords(st.st_uid) + asMounted +
           ", who could mark it as a program at any time. " +
           (mount.empty() ? "Move it out of the program folder (Notepad then starts a new notes file of yours)"
                          : mount) +
           then;
  if (handed == shell::HandedFault::kMarkedAsProgram)
    return subject + "is marked as a program that can be run (its mode is " + ModeText(st) + asMounted +
           "), and the notes are text, never a program. " +
           (mount.empty() ? "Remove those marks (in a terminal: chmod a-x '" + path + "')" : mount) + then;
  // Elsewhere one others could open is made private below.
  if (!mount.empty() && shell::OthersMayOpen(st))
    return (made ? "a new file there comes out so that " : "") + OpenToOthersOnDriveWords(st, "the notes", made) +
           ": what you write in them would be theirs to read. " + mount + then;
  return std::string();
}

}  // namespace

NotesToHand ReadyNotesFile(const std::string& programFolder, const std::string& name, const std::string& newNotes) {
  NotesToHand notes;
  const OwnedFolder folder = OwnedFolder::Open(programFolder);
  const std::string path = folder.PathOf(name);
  const std::string notHanded = "The notes file " + path + " is not handed to Notepad: ";
  if (!folder.IsOpen()) {
    const Look& opened = folder.Opened();
    notes.refused = notHanded + (opened.NotThere() ? "the program folder " + programFolder + " is not there"
                                                   : LookText(programFolder, opened)) +
                    ". Mend that, then use Tools > Notepad again.";
    return notes;
  }
  if (const std::string others = FolderOfOthersWords(folder); !others.empty()) {
    notes.refused = notHanded + others;
    return notes;
  }
  const std::string drive = DriveWhoseMountSetsModes(folder.Descriptor());
  struct stat st {};
  Look look = folder.LookAt(name, LookFor::kFile, &st);
  const bool made = look.NotThere();
  if (made) {
    // Made private; on a drive whose mount sets the modes it comes out as
    // the mount makes it, and is looked at as it came out.
    if (!folder.WriteWhole(name, newNotes.data(), newNotes.size()) ||
        !(look = folder.LookAt(name, LookFor::kFile, &st)).There()) {
      notes.error = look.There() || look.NotThere() ? errno : look.error;
      char failed[4096];
      FormatErrorText(failed, ERR_OPEN, path.c_str());
      notes.failed = failed;
      return notes;
    }
  }
  if (!look.There()) {
    notes.refused = notHanded + LookText(path, look) + ". The notes are a file of the program folder itself: " +
                    LookMend(look) + ", then use Tools > Notepad again.";
    return notes;
  }
  if (const std::string refused = NotesFileRefusal(st, path, drive, made); !refused.empty()) {
    // What was made for nothing goes again: the folder is left as found.
    const bool gone = !made || RemoveOwnFileIn(folder.Descriptor(), name, st);
    notes.refused = (made ? "The notes file " + path + (gone ? " was not made" : " was made but could not be removed") +
                                ", and Notepad is not started: "
                          : notHanded) +
                    refused;
    return notes;
  }
  if (shell::OthersMayOpen(st)) {
    const std::string mode = ModeText(st);
    // Read through the folder held, the very file looked at, and put back
    // as a new private file: a descriptor someone opened while the old one
    // was open to them holds only the old one.
    std::string text, why;
    const auto refuse = [&](const struct stat& seen, int* error) {
      if (seen.st_dev == st.st_dev && seen.st_ino == st.st_ino) return std::string();
      *error = ESTALE;
      return std::string("it was replaced while it was looked at");
    };
    const auto take = [&](const unsigned char* bytes, std::size_t size) {
      text.append(reinterpret_cast<const char*>(bytes), size);
    };
    const int readError = folder.ReadFile(name, kNotesFileMostBytes, refuse, take, &why);
    if (!why.empty() || !folder.WriteWhole(name, text.data(), text.size())) {
      notes.error = why.empty() ? errno : readError;
      notes.failed = "The notes file " + path + " could be opened by other users (its mode is " + mode +
                     "), and it could not be replaced by a copy that only you can open" +
                     (why.empty() ? std::string() : " (" + why + ")") + ", so it is not handed to Notepad.";
      return notes;
    }
    notes.told = "The notes file " + path + " could be opened by other users (its mode was " + mode +
                 "), and any of them may have kept it open: it is now a new copy of the notes that only you can "
                 "open, and Notepad opens that.";
  }
  notes.path = path;
  return notes;
}

ToolChoice ToolChoiceOf(const char* path) {
  if (!path || !path[0]) return ToolChoice::kNone;
  bool chosen = false;
  if (!ToolConfirmed(path, &chosen)) return ToolChoice::kRecordUnread;
  return chosen ? ToolChoice::kChosenHere : ToolChoice::kFromSettings;
}

bool ToolOffered(const char* path) {
  const ToolChoice choice = ToolChoiceOf(path);
  return choice != ToolChoice::kNone && choice != ToolChoice::kFromSettings;
}

const char* ToolChoiceMark(ToolChoice choice) {
  switch (choice) {
    case ToolChoice::kNone: return "";
    case ToolChoice::kChosenHere: return "Chosen on this computer.";
    case ToolChoice::kFromSettings:
      return "Came with the settings, never chosen on this computer: it is not started until you tick Chosen on this "
             "computer.";
    case ToolChoice::kRecordUnread:
      return "Not started: the record of the programs chosen on this computer cannot be read (the Tools menu says "
             "why).";
  }
  return "";
}
