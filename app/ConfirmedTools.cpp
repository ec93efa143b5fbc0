#include "app/ConfirmedTools.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "app/BooksFolders.h"
#include "common/DriveModes.h"
#include "common/KeyValueLines.h"
#include "common/MakeFolders.h"
#include "common/OwnedFolder.h"
#include "platform/base/DiskName.h"
#include "platform/shell/ProgramToRun.h"

namespace {

const char kNotRead[] = "The programs chosen as tools on this computer are not read from ";

// What mends a refusal, as a sentence to follow it: each names the file or
// folder and what to do with it.
std::string OnlyYouMayWrite(const std::string& path, const OwnedFolder& on) {
  // A chmod is advised only where one can change the modes.
  const std::string drive = DriveWhoseMountSetsModes(on.Descriptor());
  if (!drive.empty()) return MountModesAdvice(drive, "the record");
  return "Make " + path + " writable only by you (in a terminal: chmod go-w '" + path + "')";
}
std::string MoveAway(const std::string& record) {
  return "Move " + record + " away: the programs you then choose on the Tools page are kept in a new record of yours";
}
const char kOwnFolder[] =
    "Keep it where only you decide what it holds: set XDG_CONFIG_HOME to a folder of your own that no one else "
    "may change, outside the program folder and the books' folders";

// Why the record's folder, opened, is none the user alone keeps (the
// header's rule), and what mends it; empty when it is.
std::string FolderRefusal(const OwnedFolder& folder) {
  struct stat st {};
  if (::fstat(folder.Descriptor(), &st) != 0) return "the folder " + folder.Path() + " cannot be looked at";
  if (st.st_uid != ::geteuid()) return "the folder " + folder.Path() + " belongs to another user. " + kOwnFolder;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return "the folder " + folder.Path() + " can be written by others. " + OnlyYouMayWrite(folder.Path(), folder);
  const std::string above = shell::FolderAndAboveRefusal(folder.Descriptor(), folder.Path(), BooksFolders());
  return above.empty() ? above : above + ". " + kOwnFolder;
}

// Why the record, as its read sees it, is none the user alone keeps.
std::string RecordRefusal(const struct stat& st) {
  if (st.st_uid != ::geteuid()) return "it belongs to another user";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "it can be written by others";
  return std::string();
}

// The record's folder opened never through a link on its way, made first
// when `make`: done with `folder` not open when it is not there (and not
// to be made); failed, saying why, when it does not open.
Outcome OpenRecordFolder(bool make, OwnedFolder* folder) {
  const std::string where = ConfirmedToolsFolder();
  if (where.empty())
    return make ? Outcome::Failed("neither XDG_CONFIG_HOME nor HOME names a folder for it") : Outcome();
  std::string blocked;
  Look opened;
  if (make) {
    opened = MakeFolders(where, false, folder, &blocked);
  } else {
    *folder = OwnedFolder::Open(where);
    opened = folder->Opened();
  }
  if (folder->IsOpen() || (!make && opened.NotThere())) return Outcome();
  const std::string at = blocked.empty() ? where : blocked;
  const std::string words = LookText(at, opened);
  // The record is never reached through a link: its folder itself is.
  const std::string mend = opened.Link() ? "Put the folder itself in the place of the link, or set "
                                           "XDG_CONFIG_HOME to the folder itself"
                                         : LookMendSentence(opened);
  return Outcome::Failed((words.empty() ? at + " cannot be made" : words) + (mend.empty() ? "" : ". " + mend),
                         opened.error);
}

}  // namespace

std::string ConfirmedToolsFolder() {
  const std::string config = PathInEnvironment("XDG_CONFIG_HOME");
  if (!config.empty() && config[0] == '/') return config + "/kestrova";
  const std::string home = PathInEnvironment("HOME");
  if (!home.empty() && home[0] == '/') return home + "/.config/kestrova";
  return std::string();
}

Outcome ParseConfirmedTools(const std::string& text, std::vector<std::string>* programs) {
  programs->clear();
  // A record that does not read confirms nothing, not even its first lines.
  std::vector<std::string> read;
  const Outcome parsed = ForEachKeyValueLine(text, [&](const std::string& key, const std::string& value) {
    if (strcasecmp(key.c_str(), "Program") != 0) return Outcome::Failed("an unknown line \"" + key + "\"");
    if (value.empty() || value[0] != '/') return Outcome::Failed("a program \"" + value + "\" that is no full path");
    read.push_back(value);
    return Outcome();
  });
  if (parsed) *programs = std::move(read);
  return parsed;
}

Outcome ConfirmedToolsText(const std::vector<std::string>& programs, std::string* text) {
  KeyValueText lines(LineValues::kNames);
  for (const std::string& program : programs) lines.Add("Program = ", program);
  *text = lines.Text();
  return lines.Refusal();
}

Outcome ReadConfirmedTools(const OwnedFolder& folder, std::vector<std::string>* programs) {
  programs->clear();
  const std::string path = folder.PathOf(kConfirmedToolsName);
  if (const std::string refused = FolderRefusal(folder); !refused.empty())
    return Outcome::Failed(kNotRead + path + ": " + refused);
  const Look look = folder.LookAt(kConfirmedToolsName, LookFor::kFile);
  if (look.NotThere()) return Outcome();
  if (!look.There())
    return Outcome::Failed(kNotRead + path + ": " + LookText(path, look) + ". " + LookMendSentence(look), look.error);
  std::string text, why;
  bool refused = false;
  const int error = folder.ReadFile(
      kConfirmedToolsName, kConfirmedToolsLimit,
      [&refused](const struct stat& st, int*) {
        std::string words = RecordRefusal(st);
        refused = !words.empty();
        return words;
      },
      [&text](const unsigned char* bytes, std::size_t size) {
        text.append(reinterpret_cast<const char*>(bytes), size);
      },
      &why);
  if (refused)
    return Outcome::Failed(kNotRead + path + " (" + why + "). " +
                           (why == "it can be written by others" ? OnlyYouMayWrite(path, folder) : MoveAway(path)));
  if (!why.empty()) return Outcome::Failed(kNotRead + path + " (" + why + ")", error);
  if (const Outcome parsed = ParseConfirmedTools(text, programs); !parsed)
    return Outcome::Failed(kNotRead + path + ": it holds " + parsed.Text() + ". " + MoveAway(path));
  return Outcome();
}

Outcome ToolConfirmed(const std::string& path, bool* confirmed) {
  *confirmed = false;
  OwnedFolder folder;
  if (const Outcome opened = OpenRecordFolder(false, &folder); !opened)
    return opened.As(kNotRead + ConfirmedToolsFolder() + ": " + opened.Text());
  if (!folder.IsOpen()) return Outcome();
  std::vector<std::string> programs;
  if (const Outcome read = ReadConfirmedTools(folder, &programs); !read) return read;
  *confirmed = std::find(programs.begin(), programs.end(), path) != programs.end();
  return Outcome();
}

Outcome ConfirmTool(const std::string& path) {
  const std::string kept = "The program " + path + " is not kept as chosen on this computer";
  OwnedFolder folder;
  if (const Outcome opened = OpenRecordFolder(true, &folder); !opened) return opened.As(kept + ": " + opened.Text());
  // What another run kept meanwhile stays; a record refused or that does
  // not read is never written over.
  std::vector<std::string> programs;
  if (const Outcome read = ReadConfirmedTools(folder, &programs); !read) return read.As(kept + ". " + read.Text());
  if (std::find(programs.begin(), programs.end(), path) != programs.end()) return Outcome();
  programs.push_back(path);
  std::string text;
  if (const Outcome refused = ConfirmedToolsText(programs, &text); !refused) return refused.As(kept + ": " + refused.Text());
  if (!folder.WriteWhole(kConfirmedToolsName, text.data(), text.size()))
    return Outcome::FailedCall(kept + ": " + folder.PathOf(kConfirmedToolsName) + " could not be written");
  return Outcome();
}
