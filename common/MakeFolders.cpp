#include "common/MakeFolders.h"

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "common/PathText.h"

Look MakeFolders(const std::string& pathText, bool picked, OwnedFolder* made, std::string* blocked) {
  const std::string path = NormalizeFolderPath(pathText);
  // The nearest folder there, looked at from the folder itself upwards (a
  // file on the way, followed, says only that this one is not there: the
  // look above it tells what stands in its way).
  std::vector<std::string> missing;  // innermost first
  OwnedFolder at;
  int ups = 0;
  for (std::string where = path;;) {
    at = picked ? OwnedFolder::OpenPicked(where) : OwnedFolder::Open(where);
    const Look& opened = at.Opened();
    const bool notThere = opened.NotThere() || (opened.answer == LookAnswer::kCannotLook && opened.error == ENOTDIR);
    const std::string above = FolderHolding(where);
    if (at.IsOpen() || !notThere || above == where) {
      if (!at.IsOpen()) {
        if (blocked) *blocked = where;
        return at.Opened();
      }
      break;
    }
    NoteMissingFolder(where, &ups, &missing);
    where = above;
  }
  // Each missing folder made in the one above it, flushed into it (so that
  // nothing later built in it can vanish with its entry in a power cut),
  // and opened relative to it: a link put in its place meanwhile is never
  // followed.
  for (auto name = missing.rbegin(); name != missing.rend(); ++name) {
    const bool madeHere = at.MakeFolder(*name);
    if ((!madeHere && errno != EEXIST) || (madeHere && !at.Sync())) {
      Look failed;
      failed.answer = LookAnswer::kCannotLook;
      failed.call = madeHere ? "fsync" : "mkdir";
      failed.error = errno;
      if (blocked) *blocked = madeHere ? at.Path() : at.PathOf(*name);
      return failed;
    }
    OwnedFolder below = at.Sub(*name);
    if (!below.IsOpen()) {
      if (blocked) *blocked = at.PathOf(*name);
      return below.Opened();
    }
    at = std::move(below);
  }
  const Look opened = at.Opened();
  if (made) *made = std::move(at);
  return opened;
}
