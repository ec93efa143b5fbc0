#!/usr/bin/env python3
"""Checks tests/tools/file_looks.py on a small tree: every kind of look at a
path or change by path is named by file, line and function, however the
name is reached (qualified or not, through a namespace alias, a using, a
function pointer), platform/ included; what only looks like one (a comment,
a string, a member, a name the file declares for itself, the algorithm
std::remove, a look at what was opened) is not; the owners, tests/ and
bench/ are not read; an allowed file:function pair passes, and one that
allows nothing is named.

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
    "platform/base/File.cpp:2: CFile::GetStatus in Status:",
    "platform/commdlg/Dialog.cpp:3: ::stat in Writable:",
    "platform/commdlg/Dialog.cpp:3: ::access in Writable:",
    "platform/shell/Run.cpp:3: stat in Run:",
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
        lay("app/allowed.cpp", ["int Allowed(const char* p) { return ::open(p, O_RDONLY); }",
                                "int Other(const char* p) { return ::open(p, O_RDONLY); }"])
        lay("common/declares.h", ["bool NameExists(const std::string& path);", "long GetFileSize(const char* path);"])
        for path, lines in PLATFORM.items():
            lay(path, lines)
        for owner in looks.OWNERS:
            lay(owner, ["void Owner() { ::unlink(\"x\"); ::lstat(\"y\", nullptr); }"])
        lay("tests/app/a_test.cpp", ["void T() { std::filesystem::remove_all(\"x\"); }"])
        lay("bench/b.cpp", ["void B() { ::unlink(\"x\"); }"])
        allowed = {"app/allowed.cpp:Allowed": "why it may", "app/gone.cpp:Gone": "allows nothing"}
        faults = looks.check(root, allowed=allowed)

    failed = []
    first = len(head) + 1
    for number, (line, call) in enumerate(NAMED, start=first):
        want = f"app/calls.cpp:{number}: {call} in Calls:"
        if not any(f.startswith(want) for f in faults):
            failed.append(f"not named: {want} ({line.strip()})")
    for number, line in enumerate(NOT_NAMED, start=first + len(NAMED)):
        if any(f.startswith(f"app/calls.cpp:{number}:") for f in faults):
            failed.append(f"named, though no look at a path nor change by one: {line.strip()}")
    for want in ["app/using.cpp:3: std::filesystem::is_directory in file scope:",
                 "app/using.cpp:5: std::filesystem::remove_all in Used:"] + PLATFORM_NAMED:
        if not any(f.startswith(want) for f in faults):
            failed.append(f"not named: {want}")
    if not any(f.startswith("app/allowed.cpp:2: ::open in Other:") for f in faults):
        failed.append("not named: the call beside an allowed one")
    if any(f.startswith("app/allowed.cpp:1:") for f in faults):
        failed.append("named, though allowed: app/allowed.cpp:Allowed")
    if not any(f.startswith("app/gone.cpp:Gone: allowed, but") for f in faults):
        failed.append("not named: an allowed pair that allows nothing")
    for quiet in ["common/declares.h", "tests/", "bench/"] + sorted(looks.OWNERS):
        if any(f.startswith(quiet) for f in faults):
            failed.append(f"named, though out of scope, an owner or a declaration: {quiet}")
    for f in failed:
        print(f)
    if failed:
        print("\n".join(["faults found:"] + faults))
        return 1
    print(f"file_looks_test: {len(NAMED) + len(PLATFORM_NAMED) + 2} calls named, {len(NOT_NAMED)} other lines "
          f"passed by")
    return 0


if __name__ == "__main__":
    sys.exit(main())
