// A removable drive for a test: an image file made with a file system a
// treasurer's drive may carry, attached to a loop device and mounted, and
// plugged in again the way a drive pulled and put back comes: unmounted,
// detached, another (spare) loop device attached first, the image attached
// again and mounted, so that the same drive comes back under another
// device number.
//
// It needs root, /dev/loop-control and the file systems' tools (mkfs.ext4,
// mkfs.xfs, mkfs.exfat and the FUSE driver mount.exfat-fuse: a kernel may
// have no exFAT or vfat driver of its own). Where any of it is missing the
// drive is not ready and says why: a test skips then (LOOP_DRIVE_READY),
// except on CI (CI=true), where a missing capability fails the test, since
// a case that mounted nothing tested nothing.
//
// Each drive keeps its image and its mount point in a scratch folder of its
// own and holds one loop device (two while it is plugged in again), taken
// with the kernel's own free-device call and an attach that fails on a
// device another process took meanwhile: tests running side by side never
// share a device or a mount point. Loop devices may be few on a machine;
// a drive waits a while for one to come free rather than fail at once.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>

namespace loop_drive {

enum class Kind {
  kExt4,              // ext4 as mke2fs makes it for a drive of some size
  kExt4NoBirthTimes,  // ext4 made with 128-byte inodes (-I 128): no birth times
  kXfs,
  kExfat,  // through its FUSE driver, mount.exfat-fuse
};
inline constexpr Kind kEveryKind[] = {Kind::kExt4, Kind::kExt4NoBirthTimes, Kind::kXfs, Kind::kExfat};
// "ext4", "ext4 -I 128", "xfs", "exfat-fuse".
const char* Name(Kind kind);

// Whether a missing capability fails the test rather than skips it
// (the environment's CI is "true").
bool OnCi();

class Drive {
 public:
  // Makes an image of `kind` in a scratch folder of its own below `base`
  // (the system's temporary folder when empty) and mounts it. An exFAT
  // drive, whose files' owner and modes its mount sets, is mounted with
  // `modes` ("fmask=0133,dmask=0022": files 0644 and folders 0755 as
  // desktops mount a stick; "umask=0": everything open to all); when empty
  // with umask=077, its files the mounting user's alone.
  explicit Drive(Kind kind, const std::string& base = "", const std::string& modes = "");
  // Unmounted and detached (its spare too), its scratch folder removed.
  ~Drive();
  Drive(const Drive&) = delete;
  Drive& operator=(const Drive&) = delete;

  Kind kind() const { return kind_; }
  // Whether it is mounted at Path(); Why() says what failed when not.
  bool Ready() const { return mounted_; }
  const std::string& Why() const { return why_; }
  // Where it is mounted (the same path after Replug).
  const std::string& Path() const { return mountPoint_; }
  // The device number its files have now.
  dev_t Device() const;
  // Pulled and put back: unmounted and detached, a spare loop device
  // attached in the place it had, the image attached again and mounted at
  // the same path. False, with Why(), when a step failed.
  bool Replug();
  // Pulled while a program still holds files of it (the year's folder it
  // opened): taken off its mount point at once, as a drive pulled goes,
  // while what holds it keeps the old mount until it lets go (an exFAT
  // drive's FUSE driver ends with it, as a stick pulled takes it along:
  // what holds it gets "Transport endpoint is not connected"). PlugBack
  // then attaches the image to another loop device and mounts it at the
  // same path: another device number. False, with Why(), when a step
  // failed.
  bool Pull();
  // `modes` (an exFAT drive's, as for the constructor; empty: as before):
  // the desktop may mount it back with other modes than it had.
  bool PlugBack(const std::string& modes = "");

 private:
  bool Make();
  bool Attach(int onlyDevice, const std::string& image, int* device, int* held);
  bool Mount();
  bool Unmount();
  bool WaitUntilFree(int device);
  bool Fail(const std::string& why);

  Kind kind_;
  std::string modes_;       // an exFAT drive's mount options for its modes
  std::string scratch_;     // the drive's own folder
  std::string image_;       // the image file
  std::string mountPoint_;  // where it is mounted
  int device_ = -1;         // its loop device's number, while attached
  int held_ = -1;           // a descriptor of that device until it is mounted
  bool mounted_ = false;
  dev_t pulledFrom_ = 0;    // the device number it had when pulled
  std::string why_;
};

}  // namespace loop_drive

// In a test: goes on only with the drive mounted; else skips naming why,
// or on CI fails.
#define LOOP_DRIVE_READY(drive)                                                                      \
  do {                                                                                               \
    if (!(drive).Ready()) {                                                                          \
      if (loop_drive::OnCi()) FAIL() << loop_drive::Name((drive).kind()) << ": " << (drive).Why();   \
      GTEST_SKIP() << "no " << loop_drive::Name((drive).kind()) << " drive here: " << (drive).Why(); \
    }                                                                                                \
  } while (false)
