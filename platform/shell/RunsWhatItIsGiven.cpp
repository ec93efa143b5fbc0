#include "platform/shell/RunsWhatItIsGiven.h"

#include <cctype>
#include <cstring>

namespace shell {

namespace {

// Each name stands also for itself followed by a version or a variant
// ("python3.11", "bash-static", "sh.distrib", "qemu-x86_64").
constexpr const char* kRunners[] = {
    // Shells.
    "sh", "bash", "dash", "ash", "zsh", "ksh", "mksh", "pdksh", "oksh", "loksh", "csh", "tcsh", "fish", "yash",
    "posh", "rc", "es", "elvish", "nu", "xonsh", "busybox", "toybox", "rbash",
    // Script interpreters.
    "python", "pypy", "jython", "ipython", "perl", "ruby", "irb", "jruby", "php", "lua", "luajit", "node", "nodejs",
    "deno", "bun", "tclsh", "wish", "expect", "awk", "gawk", "mawk", "nawk", "sed", "dc", "bc", "m4", "guile",
    "racket", "sbcl", "clisp", "ecl", "ocaml", "runghc", "runhaskell", "rscript", "r", "julia", "java", "jshell",
    "groovy", "kotlin", "scala", "dotnet", "mono", "pwsh", "powershell", "osascript", "regina", "rexx", "lli",
    "instantfpc", "jexec", "xdotool",
    // Test runners, which run the test scripts they are given.
    "prove", "bats", "gtester",
    // Python's tools that import or run the file they are given.
    "pydoc", "cprofile", "profile", "pdb", "trace", "runpy",
    // Build tools, which run what the build file of their folder says.
    "make", "gmake", "bmake", "ninja", "samu", "cmake", "meson", "scons", "rake", "bazel", "just", "ant", "mvn",
    "gradle", "mvndebug", "ctest", "cpack", "scan-build", "intercept-build", "bear",
    // Loaders, emulators and the loader's tracers, which run the program
    // file they are given.
    "ld-linux", "ld.so", "ld-musl", "wine", "wine64", "qemu", "sotruss", "ldd", "memusage", "xtrace", "pldd",
    // Programs that start their arguments: the first argument that is no
    // option of theirs is the program they run, with what follows as its
    // own arguments.
    "env", "nohup", "nice", "ionice", "setsid", "stdbuf", "timeout", "time", "taskset", "chrt", "sudo", "doas",
    "pkexec", "su", "runuser", "sg", "chroot", "unshare", "nsenter", "flock", "xargs", "watch", "script", "strace",
    "ltrace", "gdb", "valgrind", "torsocks", "proxychains", "firejail", "bwrap", "xvfb-run", "catchsegv",
    "run-parts", "eatmydata", "fakeroot", "faketime", "systemd-run", "dbus-launch", "dbus-run-session", "ssh-agent",
    "screen", "tmux", "parallel", "exec", "prlimit", "setpriv", "choom", "uclampset", "numactl", "cpulimit",
    "chpst", "runcon", "capsh", "daemonize", "start-stop-daemon", "unbuffer", "luit", "not", "systemd-cat",
    "systemd-inhibit", "heaptrack", "gp-collect-app", "pg_virtualenv", "rr", "gdbtui", "llvm-jitlink", "bugpoint",
    "chronic", "ifne", "rlwrap", "sshpass", "entr", "tini", "dumb-init", "proot", "fakechroot", "cgexec",
    "trickle", "nocache", "mpirun", "mpiexec", "vglrun", "optirun", "primusrun", "prime-run", "gamemoderun",
    "padsp", "pasuspender",
    // setarch and the names of the machines it goes by, which start their
    // argument in that machine's setting.
    "setarch", "linux32", "linux64", "i386", "i486", "i586", "i686", "x86_64", "ppc", "s390", "s390x", "sparc",
    "ia64", "parisc", "mips", "aarch64", "armv7l", "armv8l", "riscv64", "loongarch64", "alpha", "m68k",
    // Compiler wrappers, which run the compiler named as their argument.
    "ccache", "sccache", "distcc", "icecc",
    // Terminal emulators, which run a program named as their argument.
    "xterm", "uxterm", "x-terminal-emulator", "konsole", "gnome-terminal", "xfce4-terminal", "lxterminal",
    "terminator", "urxvt", "rxvt", "st", "alacritty", "kitty", "wezterm", "foot", "tilix", "mate-terminal",
    "sakura", "qterminal", "terminology", "eterm", "aterm",
};

bool VersionOrVariant(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

}  // namespace

bool RunsWhatItIsGiven(const std::string& programName) {
  std::string name = programName;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* runner : kRunners) {
    const std::size_t n = std::strlen(runner);
    if (name.compare(0, n, runner) != 0) continue;
    if (name.size() == n || VersionOrVariant(name[n])) return true;
  }
  return false;
}

}  // namespace shell
