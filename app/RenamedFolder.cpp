#include "app/RenamedFolder.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/Backup.h"
#include "app/Preferences.h"
#include "app/ToolPrograms.h"
#include "common/ConfigFile.h"
#include "common/FolderPaths.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "common/Settings.h"
#include "platform/base/DiskName.h"

namespace {

using Renamed = std::vector<std::pair<std::string, std::string>>;  // the old folder, the new

// The parts of the absolute path `path`, "/a/b" as "a" and "b".
std::vector<std::string> PartsOf(const std::string& path) {
  std::vector<std::string> parts;
  for (std::size_t at = 1; at < path.size();) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// The folders renamed on the way from `before` to `after` (both absolute,
// as many parts), deepest first: each part that differs, with the parts
// above it, where its old name is gone and its new one is a folder.
Renamed RenamedOnTheWay(const std::string& before, const std::string& after) {
  const std::vector<std::string> was = PartsOf(before), now = PartsOf(after);
  Renamed renamed;
  if (was.size() != now.size()) return renamed;
  std::string from, to;
  for (std::size_t i = 0; i < was.size(); ++i) {
    from += "/" + was[i];
    to += "/" + now[i];
    if (was[i] != now[i] && LookAtPicked(from, LookFor::kFolder).NotThere() &&
        LookAtPicked(to, LookFor::kFolder).There())
      renamed.insert(renamed.begin(), {from, to});
  }
  return renamed;
}

// `path` in the folder renamed it lies in, if any; itself otherwise. Only
// an absolute path names a folder: a relative text (a setting that is no
// path) is left as it is.
std::string Followed(const std::string& path, const Renamed& renamed) {
  if (path.empty() || path[0] != '/') return path;
  for (const auto& [from, to] : renamed)
    if (const std::string taken = TakenUnder(path, from, to); taken != path) return taken;
  return path;
}

// The other years the list has in the renamed folder are listed where they
// lie now; false, every entry as it was, when the configuration could not
// be written.
bool FollowListedYears(const Renamed& renamed) {
  std::vector<std::pair<FiscalYearNode*, std::string>> was;
  for (FiscalYearNode* node = YearList; node; node = node->next)
    if (const std::string now = Followed(node->folder, renamed); now != node->folder && now.size() < sizeof node->folder) {
      was.emplace_back(node, node->folder);
      std::snprintf(node->folder, sizeof node->folder, "%s", now.c_str());
    }
  if (was.empty() || ReadWriteConfig(1) == 1) return true;
  for (const auto& [node, folder] : was) std::snprintf(node->folder, sizeof node->folder, "%s", folder.c_str());
  return false;
}

}  // namespace

void FollowRenamedFolder(const std::string& before, const std::string& after) {
  if (before == after || PathAsLetters(before) != after) return;
  const Renamed renamed = RenamedOnTheWay(AbsoluteFolder(before), AbsoluteFolder(after));
  if (renamed.empty()) return;
  // A tool chosen on this computer stays chosen at its new path: the
  // treasurer renamed the folder it lies in.
  const auto follow = [&renamed](const std::string& path) {
    const std::string followed = Followed(path, renamed);
    if (followed != path && ToolChoiceOf(path.c_str()) == ToolChoice::kChosenHere) KeepToolChosenHere(followed.c_str());
    return followed;
  };
  if (std::string why; !FollowSettingPaths(SettingsFileName, follow, &why)) {
    const std::string text = "The folders the program remembers in " + std::string(SettingsFileName) +
                             " (the backup folder, the import, transfer and export folders, the tools) still name " +
                             renamed.back().first + ", which was renamed to " + renamed.back().second +
                             ": the settings file could not be changed (" + why + "). Choose them again there";
    DispMessage(text.c_str(), MSG_WARNING);
    return;
  }
  // What the program holds of them, read again as the settings name them.
  XferConfig(0);
  ReadRememberedBackupFolder();
  if (!FollowListedYears(renamed)) {
    const std::string text = "The other fiscal years the list has in " + renamed.back().first +
                             ", which was renamed to " + renamed.back().second +
                             ", are still listed there: the configuration could not be written. Give each year's "
                             "folder to File > Restore, which lists the year where it lies";
    DispMessage(text.c_str(), MSG_WARNING);
  }
}
