// Whether something a look saw is the user's or the system's alone: owned
// by the user or by root, and writable by no one else. Every look that
// decides what runs, or what a started program is handed, asks these.
//
// Group write is taken as "no one else" only for root's group and for the
// user's own private group (named as the user, the user's primary group,
// with no other member), the group a umask of 002 writes for.
#pragma once

#include <sys/stat.h>

namespace shell {

bool OwnedByUserOrSystem(const struct stat& st);

// Whether others than the user and the system may write what `st` is
// (its sticky mark aside: the caller says what a sticky folder counts as).
bool OthersMayWrite(const struct stat& st);

// Whether others than the user and the system may open what `st` is in
// any way (read, write or run it), by its mode bits.
bool OthersMayOpen(const struct stat& st);

}  // namespace shell
