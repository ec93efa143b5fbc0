#include "support/LoopDrive.h"

#include <fcntl.h>
#include <linux/loop.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace loop_drive {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr long kFuseMagic = 0x65735546;
// How long a drive waits for a loop device to come free (another test's,
// or the kernel's own release of one just unmounted).
constexpr seconds kWaitForDevice{120};

// A program on the PATH or in the folders of the administrator's programs,
// or empty.
std::string FindProgram(const std::string& name) {
  std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
  dirs += ":/usr/local/sbin:/usr/sbin:/sbin:/usr/bin:/bin";
  std::size_t from = 0;
  while (from <= dirs.size()) {
    const std::size_t to = std::min(dirs.find(':', from), dirs.size());
    const std::string dir = dirs.substr(from, to - from);
    from = to + 1;
    if (dir.empty()) continue;
    const std::string path = dir + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return std::string();
}

// Runs `argv` (its first the program's path) with its output written to
// `log`; its exit status, or -1 when it did not start or end normally. A
// program that leaves a process behind (the FUSE driver's daemon) keeps
// only the log file, never a pipe of this process.
int Run(const std::vector<std::string>& argv, const std::string& log) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = -1;
  const int started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Text(const std::string& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

std::string DevicePath(int n) { return "/dev/loop" + std::to_string(n); }

// Whether loop device `n` is bound to a file.
bool Bound(int n) {
  const int fd = ::open(DevicePath(n).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  loop_info64 info{};
  const bool bound = ::ioctl(fd, LOOP_GET_STATUS64, &info) == 0;
  ::close(fd);
  return bound;
}

}  // namespace

const char* Name(Kind kind) {
  switch (kind) {
    case Kind::kExt4: return "ext4";
    case Kind::kExt4NoBirthTimes: return "ext4 -I 128";
    case Kind::kXfs: return "xfs";
    case Kind::kExfat: return "exfat-fuse";
  }
  return "?";
}

bool OnCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

Drive::Drive(Kind kind, const std::string& base, const std::string& modes)
    : kind_(kind), modes_(modes.empty() ? "umask=077" : modes) {
  const std::string root = base.empty() ? std::filesystem::temp_directory_path().string() : base;
  std::string tmpl = root + "/loopdrive-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) {
    Fail("cannot make a scratch folder in " + root + ": " + std::strerror(errno));
    return;
  }
  scratch_ = tmpl;
  image_ = scratch_ + "/drive.img";
  mountPoint_ = scratch_ + "/mnt";
  if (Make() && Attach(-1, image_, &device_, &held_)) Mount();
}

Drive::~Drive() {
  // A drive something still holds is let go lazily, so that no test leaves
  // a mount behind: the kernel ends it, and frees its device, once nothing
  // holds it.
  if (mounted_ && !Unmount() && ::umount2(mountPoint_.c_str(), MNT_DETACH) == 0) mounted_ = false;
  if (held_ >= 0) ::close(held_);
  // Never into a drive still mounted there.
  if (!scratch_.empty() && !mounted_) {
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
  }
}

bool Drive::Fail(const std::string& why) {
  why_ = why;
  return false;
}

dev_t Drive::Device() const {
  struct stat st {};
  return ::stat(mountPoint_.c_str(), &st) == 0 ? st.st_dev : 0;
}

bool Drive::Make() {
  if (::geteuid() != 0) return Fail("not root: loop devices and mounts need it");
  if (::access("/dev/loop-control", R_OK | W_OK) != 0)
    return Fail(std::string("no /dev/loop-control: ") + std::strerror(errno));
  std::vector<std::string> make;
  switch (kind_) {
    case Kind::kExt4: make = {"mkfs.ext4", "-q", "-F"}; break;
    case Kind::kExt4NoBirthTimes: make = {"mkfs.ext4", "-q", "-F", "-I", "128"}; break;
    case Kind::kXfs: make = {"mkfs.xfs", "-q", "-f"}; break;
    case Kind::kExfat:
      make = {"mkfs.exfat"};
      if (FindProgram("mount.exfat-fuse").empty()) return Fail("no mount.exfat-fuse (the package exfat-fuse)");
      if (::access("/dev/fuse", R_OK | W_OK) != 0) return Fail(std::string("no /dev/fuse: ") + std::strerror(errno));
      break;
  }
  make[0] = FindProgram(make[0]);
  if (make[0].empty())
    return Fail(std::string("no ") + (kind_ == Kind::kExfat ? "mkfs.exfat (the package exfatprogs)"
                                      : kind_ == Kind::kXfs ? "mkfs.xfs (the package xfsprogs)"
                                                            : "mkfs.ext4"));
  make.push_back(image_);
  // Sparse: only what the file system writes takes room. xfs takes no
  // smaller volume than 300 MB.
  const off_t size = (kind_ == Kind::kXfs ? 300 : 48) << 20;
  const int fd = ::open(image_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 || ::ftruncate(fd, size) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return Fail("cannot make the image " + image_ + ": " + std::strerror(error));
  }
  ::close(fd);
  if (::mkdir(mountPoint_.c_str(), 0700) != 0)
    return Fail("cannot make the mount point " + mountPoint_ + ": " + std::strerror(errno));
  const std::string log = scratch_ + "/mkfs.log";
  if (Run(make, log) != 0) return Fail(make[0] + " failed: " + Text(log));
  return true;
}

bool Drive::Attach(int onlyDevice, const std::string& image, int* device, int* held) {
  const int file = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
  if (file < 0) return Fail("cannot open " + image + ": " + std::strerror(errno));
  const auto end = Clock::now() + kWaitForDevice;
  std::string last;
  for (;;) {
    if (Clock::now() > end) {
      ::close(file);
      return Fail("no loop device came free in " + std::to_string(kWaitForDevice.count()) + " s (" + last + ")");
    }
    int n = onlyDevice;
    if (n < 0) {
      const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
      n = control < 0 ? -1 : ::ioctl(control, LOOP_CTL_GET_FREE);
      last = std::string("asking for a free one: ") + std::strerror(errno);
      if (control >= 0) ::close(control);
      if (n < 0) {
        std::this_thread::sleep_for(milliseconds(250));
        continue;
      }
    }
    const int fd = ::open(DevicePath(n).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      last = DevicePath(n) + ": " + std::strerror(errno);
      if (onlyDevice >= 0) break;
      // The device's node may come a moment after the device.
      std::this_thread::sleep_for(milliseconds(100));
      continue;
    }
    loop_config config{};
    config.fd = static_cast<__u32>(file);
    // Detached by the kernel once nothing holds it: a test that ends
    // without its drive's own end leaves no device bound.
    config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
    std::snprintf(reinterpret_cast<char*>(config.info.lo_file_name), LO_NAME_SIZE, "%s", image.c_str());
    if (::ioctl(fd, LOOP_CONFIGURE, &config) == 0) {
      ::close(file);
      *device = n;
      *held = fd;
      return true;
    }
    const int error = errno;
    ::close(fd);
    last = DevicePath(n) + ": " + std::strerror(error);
    // Another process took it between the ask and the attach.
    if (error == EBUSY && onlyDevice < 0) continue;
    break;
  }
  ::close(file);
  return Fail("cannot attach " + image + " (" + last + ")");
}

bool Drive::Mount() {
  const std::string device = DevicePath(device_);
  if (kind_ == Kind::kExfat) {
    const std::string log = scratch_ + "/mount.log";
    // The modes the drive's files show are the mount's (FAT keeps none).
    if (Run({FindProgram("mount.exfat-fuse"), "-o", modes_, device, mountPoint_}, log) != 0)
      return Fail("mount.exfat-fuse " + device + " failed: " + Text(log));
    struct statfs fs {};
    if (::statfs(mountPoint_.c_str(), &fs) != 0 || fs.f_type != kFuseMagic)
      return Fail("mount.exfat-fuse " + device + " left nothing mounted at " + mountPoint_);
  } else {
    const char* type = kind_ == Kind::kXfs ? "xfs" : "ext4";
    if (::mount(device.c_str(), mountPoint_.c_str(), type, 0, nullptr) != 0)
      return Fail(std::string("cannot mount ") + device + " (" + type + "): " + std::strerror(errno));
  }
  mounted_ = true;
  // The mount holds the device now: the kernel detaches it when that ends.
  ::close(held_);
  held_ = -1;
  return true;
}

bool Drive::WaitUntilFree(int device) {
  const auto end = Clock::now() + kWaitForDevice;
  while (Bound(device)) {
    if (Clock::now() > end) return Fail(DevicePath(device) + " still bound after its drive was unmounted");
    std::this_thread::sleep_for(milliseconds(20));
  }
  return true;
}

bool Drive::Unmount() {
  const auto end = Clock::now() + seconds(10);
  while (::umount2(mountPoint_.c_str(), 0) != 0) {
    if (errno != EBUSY || Clock::now() > end)
      return Fail("cannot unmount " + mountPoint_ + ": " + std::strerror(errno));
    std::this_thread::sleep_for(milliseconds(50));
  }
  mounted_ = false;
  // The FUSE driver writes what it holds and ends after the unmount; the
  // kernel then lets the device go.
  const int device = device_;
  device_ = -1;
  return WaitUntilFree(device);
}

bool Drive::Replug() {
  if (!mounted_) return Fail("not mounted");
  const dev_t before = Device();
  const int old = device_;
  if (!Unmount()) return false;
  // A spare image takes the device the drive had (should another process
  // have taken it meanwhile, the number is as taken): the drive comes back
  // under another one.
  const std::string spare = scratch_ + "/spare.img";
  if (!std::filesystem::exists(spare)) std::ofstream(spare).close();
  std::error_code sized;
  std::filesystem::resize_file(spare, 1 << 20, sized);
  int spareDevice = -1, spareHeld = -1;
  const std::string why = why_;
  if (!Attach(old, spare, &spareDevice, &spareHeld)) why_ = why;
  const bool back = Attach(-1, image_, &device_, &held_) && Mount();
  if (spareHeld >= 0) ::close(spareHeld);
  if (!back) return false;
  if (Device() == before) return Fail("the drive came back under the same device number");
  return true;
}

namespace {

// The processes whose command line holds `argument` and whose program is
// named `program`: the FUSE driver serving a mount point.
std::vector<pid_t> ProcessesServing(const std::string& program, const std::string& argument) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", std::filesystem::directory_options::skip_permission_denied)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    for (std::size_t from = 0; from < line.size();) {
      const std::size_t end = std::min(line.find('\0', from), line.size());
      args.push_back(line.substr(from, end - from));
      from = end + 1;
    }
    if (args.empty() || std::filesystem::path(args[0]).filename() != program) continue;
    for (const std::string& a : args)
      if (a == argument) found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

// Whether the process `pid` has ended (gone, or a zombie whose files the
// kernel has let go).
bool Ended(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return true;
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

}  // namespace

bool Drive::Pull() {
  if (!mounted_) return Fail("not mounted");
  pulledFrom_ = Device();
  // A stick pulled takes its FUSE driver with it: every call on the mount
  // answers "Transport endpoint is not connected" from then on, and one in
  // flight "Software caused connection abort".
  if (kind_ == Kind::kExfat) {
    const std::vector<pid_t> drivers = ProcessesServing("mount.exfat-fuse", mountPoint_);
    if (drivers.empty()) return Fail("no FUSE driver serves " + mountPoint_);
    for (const pid_t pid : drivers) ::kill(pid, SIGKILL);
    const auto end = Clock::now() + seconds(10);
    for (const pid_t pid : drivers)
      while (!Ended(pid)) {
        if (Clock::now() > end) return Fail("the FUSE driver of " + mountPoint_ + " did not end");
        std::this_thread::sleep_for(milliseconds(10));
      }
  }
  if (::umount2(mountPoint_.c_str(), MNT_DETACH) != 0)
    return Fail("cannot take " + mountPoint_ + " off: " + std::strerror(errno));
  mounted_ = false;
  // The old device is the old mount's until it ends (it clears itself).
  device_ = -1;
  return true;
}

bool Drive::PlugBack(const std::string& modes) {
  if (mounted_) return Fail("not pulled");
  if (!modes.empty()) modes_ = modes;
  if (!Attach(-1, image_, &device_, &held_) || !Mount()) return false;
  if (Device() == pulledFrom_) return Fail("the drive came back under the same device number");
  return true;
}

}  // namespace loop_drive
