// Who holds a lock of a file, as the system shows it. /proc/locks lists
// every lock held, each with the process that took it and the file it is
// on (its device and inode); /proc/<process> shows that process: whose it
// is, its name, and (to its owner and the administrator) the program file
// it runs. A file's contents may say anything about who holds it; these
// are what the system itself says.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A process as /proc shows it.
struct ShownProcess {
  long id = 0;
  bool shown = false;    // /proc/<id> was there to look at
  // Not shown, yet living: a process of another user's that /proc hides
  // from this one (mounted with hidepid=2), which kill(2) still tells from
  // an ended one (it answers "not permitted" for a process that is there).
  bool hidden = false;
  uid_t owner = 0;       // whose it is (its effective user)
  std::string name;      // its name (/proc/<id>/comm), which every user may read
  std::string program;   // the program file it runs (/proc/<id>/exe); empty where the system does not show it
  // That program file by its device and inode (`programShown` false where
  // the system does not show it): the file itself, whatever its name.
  bool programShown = false;
  dev_t programDevice = 0;
  ino_t programInode = 0;
};

// The processes holding a lock of the file (`device`, `inode`) by the
// text of /proc/locks, `locks`: each lock's line (a flock, a POSIX or an
// open file's lock), never one that only waits for it ("->"); a process
// the system does not show there (one in another namespace, or gone) as
// 0. Lines that do not read are passed over.
std::vector<long> LockHoldersIn(const std::string& locks, dev_t device, ino_t inode);
// The same as the system shows them now (none when /proc/locks cannot be
// read).
std::vector<long> LockHolders(dev_t device, ino_t inode);

// The process `id` as /proc shows it now (`shown` false when it is not
// there, `hidden` too when it is another user's that /proc hides). Where
// /proc hides only what is in it (hidepid=1) its name is empty.
ShownProcess ShowProcess(long id);

// Whether the process `id` holds the file (`device`, `inode`) open now, by
// a descriptor of it among /proc/<id>/fd. A lock's line names the process
// that took the lock, and keeps naming it after that process let the file
// go or ended while a process it started holds the lock on: its number
// may then be another program's. kNotShown: the system shows this user no
// descriptors of that process (another user's).
enum class HoldsOpen { kYes, kNo, kNotShown };
HoldsOpen HoldsFileOpen(long id, dev_t device, ino_t inode);

// The processes of this process's own user, this one aside, that hold the
// file (`device`, `inode`) open now (HoldsFileOpen): where the process
// that took a lock has let the file go or ended, the lock lives on in a
// descriptor one of them holds (a program it started), whom the system
// shows the user as it is.
std::vector<long> OwnProcessesHoldingOpen(dev_t device, ino_t inode);

// Whether the process `process` runs the very program file this process
// runs (false where the system does not show it).
bool RunsThisProgram(const ShownProcess& process);
