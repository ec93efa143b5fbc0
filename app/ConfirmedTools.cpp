#include "app/ConfirmedTools.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "common/KeyValueLines.h"
#include "common/MakeFolders.h"
#include "common/OwnedFolder.h"

namespace {

// Why the record's folder, opened, is not one that only the user keeps:
// another user's, or one others may write in, could hold anyone's record.
std::string FolderRefusal(const OwnedFolder& folder) {
  struct stat st {};
  if (::fstat(folder.Descriptor(), &st) != 0) return "the folder " + folder.Path() + " cannot be looked at";
  if (st.st_uid != ::geteuid()) return "the folder " + folder.Path() + " belongs to another user";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "the folder " + folder.Path() + " can be written by others";
  return std::string();
}

}  // namespace

std::string ConfirmedToolsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/kestrova";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/kestrova";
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
  KeyValueText lines;
  for (const std::string& program : programs) lines.Add("Program = ", program);
  *text = lines.Text();
  return lines.Refusal();
}

Outcome ReadConfirmedTools(const OwnedFolder& folder, std::vector<std::string>* programs) {
  programs->clear();
  const std::string path = folder.PathOf(kConfirmedToolsName);
  if (const std::string refused = FolderRefusal(folder); !refused.empty())
    return Outcome::Failed("The programs confirmed as tools on this computer are not read from " + path + ": " +
                           refused);
  const Look look = folder.LookAt(kConfirmedToolsName, LookFor::kFile);
  if (look.NotThere()) return Outcome();
  std::string text, why;
  const int error = folder.ReadFile(
      kConfirmedToolsName, kConfirmedToolsLimit,
      [](const struct stat& st, int*) {
        return st.st_uid == ::geteuid() ? std::string() : std::string("it belongs to another user");
      },
      [&text](const unsigned char* bytes, std::size_t size) { text.append(reinterpret_cast<const char*>(bytes), size); },
      &why);
  if (!why.empty())
    return Outcome::Failed("The programs confirmed as tools on this computer cannot be read from " + path + " (" +
                               why + ")",
                           error);
  if (const Outcome parsed = ParseConfirmedTools(text, programs); !parsed)
    return Outcome::Failed("The programs confirmed as tools on this computer cannot be read from " + path +
                           ": it holds " + parsed.Text());
  return Outcome();
}

bool ToolConfirmed(const std::string& path) {
  const std::string where = ConfirmedToolsFolder();
  if (where.empty()) return false;
  const OwnedFolder folder = OwnedFolder::OpenPicked(where);
  if (!folder.IsOpen()) return false;
  std::vector<std::string> programs;
  return ReadConfirmedTools(folder, &programs) &&
         std::find(programs.begin(), programs.end(), path) != programs.end();
}

Outcome ConfirmTool(const std::string& path) {
  const std::string where = ConfirmedToolsFolder();
  const std::string kept = "The program " + path + " was started, but it is not kept as confirmed for the next run: ";
  if (where.empty()) return Outcome::Failed(kept + "neither XDG_CONFIG_HOME nor HOME names a folder for it");
  OwnedFolder folder;
  std::string blocked;
  if (const Look made = MakeFolders(where, true, &folder, &blocked); made.answer != LookAnswer::kFolder) {
    const std::string at = blocked.empty() ? where : blocked;
    const std::string words = LookText(at, made);
    return Outcome::Failed(kept + (words.empty() ? at + " cannot be made" : words), made.error);
  }
  // What another run confirmed meanwhile stays; a record that does not
  // read is never written over.
  std::vector<std::string> programs;
  if (const Outcome read = ReadConfirmedTools(folder, &programs); !read) return Outcome::Failed(kept + read.Text());
  if (std::find(programs.begin(), programs.end(), path) != programs.end()) return Outcome();
  programs.push_back(path);
  std::string text;
  if (const Outcome refused = ConfirmedToolsText(programs, &text); !refused) return Outcome::Failed(kept + refused.Text());
  if (!folder.WriteWhole(kConfirmedToolsName, text.data(), text.size()))
    return Outcome::FailedCall(kept + folder.PathOf(kConfirmedToolsName) + " could not be written");
  return Outcome();
}
