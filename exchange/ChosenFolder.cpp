/*
 * Makes or opens a chosen folder through MakeFolders and turns a failed look into words for the
 * user.
 */
#include "exchange/ChosenFolder.h"

#include <cstring>

#include "common/MakeFolders.h"

bool MakeChosenFolder(const std::string& folder, const char* what, std::string& error, OwnedFolder* made) {
  std::string blocked;
  const Look look = MakeFolders(folder, true, made, &blocked);
  if (look.answer == LookAnswer::kFolder) return true;
  error = std::string("Could not make the ") + what + " folder";
  // The look's `call` tells a failed mkdir, worded with the system's reason, from a failed look,
  // which also gets LookMend's advice.
  if (look.answer == LookAnswer::kCannotLook && std::strcmp(look.call, "mkdir") == 0) {
    error += " " + blocked + " (" + std::strerror(look.error) + ")";
  } else if (look.answer == LookAnswer::kCannotLook) {
    error += ": " + LookText(blocked, look) + "; " + LookMend(look);
  } else if (!look.NotThere()) {
    error += ": " + LookText(blocked, look);
  }
  return false;
}
