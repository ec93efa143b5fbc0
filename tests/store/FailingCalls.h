// File-system calls that fail on purpose: the test program defines the C
// library's file calls itself (open, write, fsync, rename, unlink, mkdir,
// the stdio writers, ...) and passes each on to the library, except the one
// an armed test picked, which fails with the test's error number and
// changes nothing. Only calls on paths below the watched folder (and on the
// descriptors and streams opened there) are counted, so the test harness's
// and the sanitizers' own files are never touched.
#pragma once

#include <string>

namespace failing_calls {

// Counts calls on paths below `folder` (an absolute path; empty: none).
void Watch(const std::string& folder);

// From now on, call number `n` (counting from 0) fails with `error`; with
// `onward`, every call from number `n` on fails (a disk gone read-only).
void Arm(int n, int error, bool onward = false);
// From now on, the next call named `call` ("unlink", "ftruncate",
// "fallocate", ... as FailedCall names them) on a path holding `part` fails with `error`,
// once (or the next `times` such calls; 0: every one); no other call fails.
void ArmOn(const char* call, const std::string& part, int error, int times = 1);
// With ArmOn, a second call of the same kind that fails with an error of
// its own (another call of another file, say); armed until the next Arm or
// ArmOn.
void AlsoOn(const char* call, const std::string& part, int error, int times = 1);
// Where a file that cannot be read fails: its open for reading (its
// permissions taken away, a bad block), or each read(2) of it however it
// was opened (a disk whose reads fail).
// kAtLook: each look by name at it (lstat, stat) fails, as on a disk whose
// folder entries cannot be read, while it is still listed.
enum class ReadFails { kAtOpen, kAtRead, kAtLook };
// From now on, until called again with an empty `part`, reading a path
// holding `part` fails with `error` where `at` says, armed or not, and is
// not counted: a file that cannot be read while the rest of the disk works.
void Unreadable(const std::string& part, int error, ReadFails at = ReadFails::kAtOpen);
// A disk that goes in the middle of a call (a stick pulled): the next call
// named `call` on a path holding `part` answers ECONNABORTED, as a FUSE
// request in flight when its driver went does (WhenFailing's hook runs
// then: the drive pulled, and plugged back or not); from then on every call
// on a descriptor that was open below the watched folder at that moment,
// or relative to one, answers ENOTCONN, as a pulled stick's do, while calls
// by path reach whatever lies under it now. Until the next Arm or Disarm.
void ArmGone(const char* call, const std::string& part);
// Stops failing; answers how many calls were counted while armed.
int Disarm();
// From now on (until called with nullptr) `hook` runs as an armed call is
// about to fail, its own calls neither counted nor failed: what happened
// to the disk at that moment (a stick pulled and plugged back).
void WhenFailing(void (*hook)());
// Whether a call failed since the last Arm, and which one ("rename /p/x").
bool Failed();
const std::string& FailedCall();

// From now on (until called again with an empty name), every look by name
// (lstat, stat, fstatat) at a path whose last part is `name` is counted:
// LooksCounted gives how many since. Looks at open files are not.
void CountLooks(const std::string& name);
int LooksCounted();

// From now on (until called again with an empty path) the folder `folder`
// reads as one without its permissions: its listing, a look at whether it
// can be written, and every open of it or of anything below it fail with
// `error`, as does making a folder there. Not counted as calls, and not
// failed by Arm.
void RefuseFolder(const std::string& folder, int error = 13 /* EACCES */);

// A call that changed the files below the watched folder, told after it
// succeeded (armed or not), for a test that records an operation's steps.
struct Change {
  enum Kind {
    kWrite,     // `fd`: `size` bytes at `offset`
    kTruncate,  // `fd`: cut (or grown) to `offset` bytes
    kSync,      // `fd`: a file's bytes or a folder's names reached the disk
    kMade,      // `path`: a file or folder made under that name
    kRenamed,   // `from` now named `path`
    kLinked,    // `from` also named `path`
    kRemoved,   // `path` no longer names anything
  } kind;
  int fd = -1;
  long long offset = 0;
  const void* bytes = nullptr;
  unsigned long size = 0;
  const char* path = nullptr;
  const char* from = nullptr;
};
// Tells `observer` of every change (nullptr: none). It must not change the
// watched files itself.
void Observe(void (*observer)(const Change&));

// While on, the watched folder is a drive like exFAT through its FUSE
// driver: a rename that must not replace (renameat2 with RENAME_NOREPLACE)
// fails EINVAL and a hard link (link, linkat) EPERM, there as anywhere on
// it. Not counted as calls, and not failed by Arm.
void LikeExfat(bool on);

}  // namespace failing_calls
