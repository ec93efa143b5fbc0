#!/usr/bin/env python3
"""Checks tests/tools/file_looks.py on a small tree: every kind of call that
reaches something by path is named by file, line and the definition it is
in, however the name is reached (qualified or not, through a namespace
alias, a using, a function pointer, the raw system call, a name bound by a
string, a macro that pastes or strings it), platform/ included; what only
looks like one (a comment, a string, a member, a name the file declares for
itself, the algorithm std::remove, std::bind, a look at what was opened, one
name given in a folder) is not; the owners, tests/ and bench/ are not read;
an allowed definition passes while an overload of it and a lambda in it are
named, and an entry that allows nothing is named.

  python3 tests/tools/file_looks_test.py tests/tools/file_looks.py
"""
import importlib.util
import os
import sys
import tempfile

# The check under test is loaded from the path CTest gives, not from the
# import path, so that the copy in this tree is the one checked.
checker = importlib.util.spec_from_file_location("file_looks", sys.argv[1])
looks = importlib.util.module_from_spec(checker)
checker.loader.exec_module(looks)

# Each line of app/calls.cpp (inside the function Calls) that must be
# named, with the name the fault gives.
NAMED = [
    # Opens by path, used as a look or not.
    ('  if (FILE* f = std::fopen(path.c_str(), "rb")) there = true;', "std::fopen"),
    ("  const bool there = std::ifstream(path).good();", "std::ifstream"),
    ("  const int fd = ::open(path.c_str(), O_PATH); ::fstat(fd, &st);", "::open"),
    ("  const int made = open(path.c_str(), O_WRONLY | O_CREAT, 0600);", "open"),
    ("  const int at = ::openat(AT_FDCWD, name, O_RDONLY);", "AT_FDCWD"),
    # Looks.
    ("  if (::stat(path.c_str(), &st) != 0) return;", "::stat"),
    ("  const bool there = lstat(p, &st) == 0;", "lstat"),
    ("  ::fstatat(dir, name, &st, 0);", "::fstatat"),
    ("  if (access(path.c_str(), F_OK) != 0) return;", "access"),
    ("  if (euidaccess(path.c_str(), W_OK) != 0) return;", "euidaccess"),
    ("  statvfs(folder, &vfs);", "statvfs"),
    ("  const ssize_t n = readlink(path, buffer, sizeof buffer);", "readlink"),
    ("  char* real = ::realpath(folder, nullptr);", "::realpath"),
    ("  DIR* d = opendir(folder);", "opendir"),
    # Changes.
    ("  ::mkdir(path.c_str(), 0700);", "::mkdir"),
    ("  ::link(from, to);", "::link"),
    ("  symlink(target, name);", "symlink"),
    ("  truncate(path.c_str(), 0);", "truncate"),
    ("  ::chmod(path.c_str(), 0600);", "::chmod"),
    ("  std::rename(from.c_str(), to.c_str());", "std::rename"),
    ("  ::unlink(path.c_str());", "::unlink"),
    ("  std::remove(path.c_str());", "std::remove"),
    ("  ::rmdir(work.c_str());", "::rmdir"),
    ("  const int temp = mkstemp(pattern.data());", "mkstemp"),
    ("  ::chdir(folder);", "::chdir"),
    # Through a function pointer: named where it is taken.
    ("  int (*look)(const char*, struct stat*) = &::lstat;", "::lstat"),
    ("  const auto opener = std::fopen;", "std::fopen"),
    # std::filesystem, qualified or through the file's alias.
    ("  if (std::filesystem::exists(path)) return;", "std::filesystem::exists"),
    ("  std::filesystem::copy_file(from, to);", "std::filesystem::copy_file"),
    ("  disk::create_directories(folder);", "std::filesystem::create_directories"),
    ("  for (auto& e : disk::directory_iterator(folder)) {}", "std::filesystem::directory_iterator"),
    # The seam's calls by path, qualified or through an alias.
    ("  filecalls::Open(path, O_RDONLY);", "filecalls::Open"),
    ("  filecalls::MakeFolder(path);", "filecalls::MakeFolder"),
    ("  filecalls::MakeTemporary(pattern);", "filecalls::MakeTemporary"),
    ("  seam::UnlinkAtStop(path);", "filecalls::UnlinkAtStop"),
    ("  filecalls::Rename(from, to);", "filecalls::Rename"),
    # The helpers that take a path.
    ("  if (!FileExists(name.c_str())) return;", "FileExists"),
    ("  const long size = GetFileSize(path);", "GetFileSize"),
    ("  MakePath(folder.c_str());", "MakePath"),
    ("  const std::string found = ResolvePathCase(path);", "ResolvePathCase"),
    ("  const Look look = LookAt(path, LookFor::kFile);", "LookAt"),
    ("  RemoveOwnFile(path);", "RemoveOwnFile"),
    ("  WriteFileAtomic(path.c_str(), bytes, size);", "WriteFileAtomic"),
    # The raw system call, its numbers, and AT_FDCWD spelled as its number.
    ("  ::syscall(SYS_unlinkat, -100, path, 0);", "::syscall(SYS_unlinkat, ...)"),
    ("  syscall(SYS_unlinkat, dir, name, 0);", "SYS_unlinkat"),
    ("  syscall(__NR_renameat2, dir, a, dir, b, 0);", "__NR_renameat2"),
    ("  const long n = syscall(number, dir, name);", "syscall(number, ...)"),
    ("  Later(unlinkat_fn, -100, name);", "AT_FDCWD spelled -100"),
    # A path given where one name in a folder held belongs: the owners'
    # members and the calls in a folder.
    ('  const int fd = OpenAt(folder, "/etc/passwd", O_RDONLY);', "OpenAt given a path"),
    ('  year.Remove("away/acct426.dat");', "Remove given a path"),
    ("  owner->LookAt(JoinPath(sub, name), LookFor::kFile);", "LookAt given a path"),
    ('  folder.Rename(name, "../elsewhere/" + name);', "Rename given a path"),
    ('  folder.WriteWhole(folder.PathOf(name), bytes, size);', "WriteWhole given a path"),
    ('  OpenOwnFileIn(dir, "..", O_RDWR, &why);', "OpenOwnFileIn given a path"),
    ('  filecalls::UnlinkInAtStop(dir, ".", shown);', "filecalls::UnlinkInAtStop given a path"),
    # A program run by its name or path, and a child's working folder.
    ('  posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);', "posix_spawnp"),
    ('  posix_spawn_file_actions_addchdir_np(&actions, folder);', "posix_spawn_file_actions_addchdir_np"),
    ('  execvp("sh", argv);', "execvp"),
    ("  ::execve(tool, argv, environ);", "::execve"),
    ('  std::system("rm -rf x");', "std::system"),
    ('  FILE* p = popen(command, "r");', "popen"),
    # A socket by path: its address, and the calls given one.
    ("  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);", "sun_path"),
    ("  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);", "bind"),
    ("  ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);", "::connect"),
    ("  sendto(fd, data, size, 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr);", "sendto"),
    # The libraries' calls by path, and a call bound by its name.
    ("  cairo_surface_write_to_png(surface, path.c_str());", "cairo_surface_write_to_png"),
    ("  cairo_surface_t* pdf = cairo_pdf_surface_create(path, 612, 792);", "cairo_pdf_surface_create"),
    ("  FT_New_Face(library, path.c_str(), 0, &face);", "FT_New_Face"),
    ("  FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path));", "FcConfigAppFontAddFile"),
    ('  SDL_RWFromFile(path, "rb");', "SDL_RWFromFile"),
    ("  void* lib = ::dlopen(path.c_str(), RTLD_NOW);", "::dlopen"),
    ('  const auto remove = dlsym(lib, "unlink");', "dlsym: the call"),
    ("  const auto any = dlsym(lib, name);", "dlsym: a call bound by a name the check cannot read"),
    ('  Bind(lib, "cupsPrintFile2", &printFile);', '"cupsPrintFile2"'),
]

# Lines of app/calls.cpp (inside Calls, after the named ones) that are no
# look at a path and no change by one.
NOT_NAMED = [
    "  // ::stat(path) and unlink(path) in a comment",
    "  /* opendir(folder) */ const int n = 1;",
    '  const char* words = "FileExists(x) and rename(a, b) and AT_FDCWD";',
    "  folder.Rename(from, to, false);",
    "  owner->Remove(name);",
    "  const Look look = year.LookAt(name, LookFor::kFile);",
    "  stream.open(name);",
    "  v.erase(std::remove(v.begin(), v.end(), 3), v.end());",
    "  struct stat st {};",
    "  ::fstat(fd, &st);",
    "  ::fchmod(fd, 0600); ::ftruncate(fd, 0); DIR* listed = ::fdopendir(fd);",
    "  RemoveOwnFile(folder, name);",
    "  const OwnedFolder held = OwnedFolder::Open(path);",
    "  const std::filesystem::path p = std::filesystem::path(path).filename();",
    "  bool remove = false; if (remove) return;",
    "  const auto open = [&] { return 1; }; open();",
    "  // syscall(SYS_unlinkat, -100, path) and bind(fd, addr) in a comment",
    "  const auto call = std::bind(&Run, 1); x.connect(y); link.sun_family = AF_UNIX;",
    '  folder.Remove(name); folder.Replace(copy, name); year.LookAt("acct426.dat", LookFor::kFile);',
    '  text.Replace(separator, "."); const int fd = OpenAt(folder, name.c_str(), O_RDONLY);',
    '  const auto hash = dlsym(lib, "crypt_r"); const int n = a - 100;',
]

# A file that opens std::filesystem with `using`: the names it brings in
# are named where they are used, and the using of one name where it is.
USING = [
    "#include <filesystem>",
    "using namespace std::filesystem;",
    "using std::filesystem::is_directory;",
    "void Used(const path& p) {",
    "  remove_all(p);",
    "}",
]

# Macros that make a name by pasting or by making a string of it: each name
# made is checked where the macro is given what it makes it of (its line in
# this file, and the name), directly, through another macro, or as an
# X-macro's list.
MACROS = [
    "#define AT_CALL(name) name##nk",
    "#define PASTE(a, b) a##b",
    "#define THROUGH(x) PASTE(u, x)",
    "#define BIND(name) table.name = dlsym(lib, \"SDL_\" #name);",
    "#define CALLS(X) \\",
    "  X(Init) \\",
    "  X(RWFromFile)",
    "void Made(int dir, const char* path) {",
    "  AT_CALL(unli)(path);",
    "  THROUGH(nlink)(path);",
    "  CALLS(BIND)",
    "  PASTE(Get, Value)();",
    "  PASTE(un, path[0])(path);",
    "}",
]
MACROS_NAMED = [
    (4, "dlsym: a call bound by a name the check cannot read"),
    (9, "unlink (made by the macro AT_CALL)"),
    (10, "unlink (made by the macro PASTE)"),
    (7, "SDL_RWFromFile (made by the macro BIND)"),
    (13, "a name made by the macro PASTE of what the check cannot read"),
]

# The allowed list names a definition by its whole signature: an overload
# of it, a lambda in it, or a function of the same name elsewhere is not it.
ALLOWED_FILE = [
    "int Allowed(const char* p) { return ::open(p, O_RDONLY); }",
    "int Allowed(const std::string& p) { return ::open(p.c_str(), O_RDONLY); }",
    "int Other(const char* p) { return ::open(p, O_RDONLY); }",
    "int Around(const char* p) {",
    "  const auto inner = [&] { return ::unlink(p); };",
    "  return ::open(p, O_WRONLY) + inner();",
    "}",
    "namespace elsewhere {",
    "int Allowed(const char* p) { return ::open(p, O_RDONLY); }",
    "}",
]
ALLOWED = {"app/allowed.cpp:int Allowed(const char* p)": "why it may",
           "app/allowed.cpp:int Around(const char* p)": "why it may",
           "app/gone.cpp:int Gone()": "allows nothing"}
ALLOWED_NAMED = [
    (2, "::open in int Allowed(const std::string& p):"),
    (3, "::open in int Other(const char* p):"),
    (5, "::unlink in int Around(const char* p) > [&]:"),
    (9, "::open in namespace elsewhere > int Allowed(const char* p):"),
]
ALLOWED_PASSED = [1, 6]

# The platform layer is read too: the framework's file by path, a file
# dialog's looks, the shell's look at what it runs.
PLATFORM = {
    "platform/base/File.cpp": ["void Status(const char* name, CFileStatus& status) {",
                               "  CFile::GetStatus(name, status);",
                               "}"],
    "platform/commdlg/Dialog.cpp": ["bool Writable(const std::string& path) {",
                                    "  struct stat st {};",
                                    "  return ::stat(path.c_str(), &st) == 0 && ::access(path.c_str(), W_OK) == 0;",
                                    "}"],
    "platform/shell/Run.cpp": ["int Run(const std::string& path) {",
                               "  struct stat st;",
                               "  if (stat(path.c_str(), &st) != 0) return 2;",
                               "  return 0;",
                               "}"],
}
PLATFORM_NAMED = [
    "platform/base/File.cpp:2: CFile::GetStatus in void Status(const char* name, CFileStatus& status):",
    "platform/commdlg/Dialog.cpp:3: ::stat in bool Writable(const std::string& path):",
    "platform/commdlg/Dialog.cpp:3: ::access in bool Writable(const std::string& path):",
    "platform/shell/Run.cpp:3: stat in int Run(const std::string& path):",
]


def main():
    with tempfile.TemporaryDirectory() as root:
        def lay(path, lines):
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="latin-1") as f:
                f.write("\n".join(lines) + "\n")

        head = ["#include <sys/stat.h>", "namespace disk = std::filesystem;", "namespace seam = filecalls;",
                "void Calls() {"]
        body = head + [line for line, _ in NAMED] + NOT_NAMED + ["}"]
        lay("app/calls.cpp", body)
        lay("app/using.cpp", USING)
        lay("app/allowed.cpp", ALLOWED_FILE)
        lay("app/macros.cpp", MACROS)
        lay("common/declares.h", ["bool NameExists(const std::string& path);", "long GetFileSize(const char* path);"])
        for path, lines in PLATFORM.items():
            lay(path, lines)
        for owner in looks.OWNERS:
            lay(owner, ["void Owner() { ::unlink(\"x\"); ::lstat(\"y\", nullptr); }"])
        lay("tests/app/a_test.cpp", ["void T() { std::filesystem::remove_all(\"x\"); }"])
        lay("bench/b.cpp", ["void B() { ::unlink(\"x\"); }"])
        faults = looks.check(root, allowed=ALLOWED)

    failed = []
    first = len(head) + 1
    for number, (line, call) in enumerate(NAMED, start=first):
        want = f"app/calls.cpp:{number}: {call}"
        if not any(f.startswith(want) and " in void Calls(): " in f for f in faults):
            failed.append(f"not named: {want} ({line.strip()})")
    for number, line in enumerate(NOT_NAMED, start=first + len(NAMED)):
        if any(f.startswith(f"app/calls.cpp:{number}:") for f in faults):
            failed.append(f"named, though no look at a path nor change by one: {line.strip()}")
    for want in ["app/using.cpp:3: std::filesystem::is_directory in file scope:",
                 "app/using.cpp:5: std::filesystem::remove_all in void Used(const path& p):"] + PLATFORM_NAMED + \
            [f"app/macros.cpp:{number}: {what}" for number, what in MACROS_NAMED] + \
            [f"app/allowed.cpp:{number}: {what}" for number, what in ALLOWED_NAMED]:
        if not any(f.startswith(want) for f in faults):
            failed.append(f"not named: {want}")
    for number in range(1, len(MACROS) + 1):
        if number not in [n for n, _ in MACROS_NAMED] and any(f.startswith(f"app/macros.cpp:{number}:") for f in faults):
            failed.append(f"named, though it makes no name by path: {MACROS[number - 1].strip()}")
    for number in ALLOWED_PASSED:
        if any(f.startswith(f"app/allowed.cpp:{number}:") for f in faults):
            failed.append(f"named, though allowed: {ALLOWED_FILE[number - 1].strip()}")
    if not any(f.startswith("app/gone.cpp:int Gone(): allowed, but") for f in faults):
        failed.append("not named: an allowed definition that allows nothing")
    for quiet in ["common/declares.h", "tests/", "bench/"] + sorted(looks.OWNERS):
        if any(f.startswith(quiet) for f in faults):
            failed.append(f"named, though out of scope, an owner or a declaration: {quiet}")
    for f in failed:
        print(f)
    if failed:
        print("\n".join(["faults found:"] + faults))
        return 1
    print(f"file_looks_test: {len(NAMED) + len(PLATFORM_NAMED) + len(MACROS_NAMED) + len(ALLOWED_NAMED) + 2} calls "
          f"named, {len(NOT_NAMED)} other lines passed by")
    return 0


if __name__ == "__main__":
    sys.exit(main())
