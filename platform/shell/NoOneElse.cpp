#include "platform/shell/NoOneElse.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstring>

namespace shell {

namespace {

// Whether group `gid` lets no one but the user (or the system) write:
// root's group, or the user's own private group.
bool GroupIsNoOneElse(gid_t gid) {
  if (gid == 0) return true;
  struct passwd pw {};
  struct passwd* user = nullptr;
  char users[4096];
  if (::getpwuid_r(::geteuid(), &pw, users, sizeof users, &user) != 0 || !user || user->pw_gid != gid) return false;
  struct group gr {};
  struct group* found = nullptr;
  char groups[16384];
  if (::getgrgid_r(gid, &gr, groups, sizeof groups, &found) != 0 || !found) return false;
  if (std::strcmp(found->gr_name, user->pw_name) != 0) return false;
  for (char** member = found->gr_mem; member && *member; ++member)
    if (std::strcmp(*member, user->pw_name) != 0) return false;
  return true;
}

}  // namespace

bool OwnedByUserOrSystem(const struct stat& st) { return st.st_uid == 0 || st.st_uid == ::geteuid(); }

bool OthersMayWrite(const struct stat& st) {
  return (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && !GroupIsNoOneElse(st.st_gid));
}

bool OthersMayOpen(const struct stat& st) {
  return (st.st_mode & S_IRWXO) != 0 || ((st.st_mode & S_IRWXG) != 0 && !GroupIsNoOneElse(st.st_gid));
}

}  // namespace shell
