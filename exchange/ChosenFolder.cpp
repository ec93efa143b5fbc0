#include "exchange/ChosenFolder.h"

#include "common/FileUtil.h"
#include "common/OwnedFolder.h"

bool MakeChosenFolder(const std::string& folder, const char* what, std::string& error) {
  const Look look = LookAtPicked(folder, LookFor::kFolder);
  if (look.answer == LookAnswer::kFolder) return true;
  const std::string cannot = std::string("Could not make the ") + what + " folder";
  switch (look.answer) {
    case LookAnswer::kNotThere:
      if (MakePath(folder.c_str())) return true;
      error = cannot;
      return false;
    case LookAnswer::kCannotLook:
      error = cannot + ": " + LookText(folder, look) + "; " + LookMend(look);
      return false;
    default:
      error = cannot + ": " + LookText(folder, look);
      return false;
  }
}
