#!/usr/bin/env python3
"""Checks tests/tools/file_looks.py on a small tree: every kind of look at a
path or change by path outside the owners is named by file and line; what
only looks like one (a comment, a string, a member of one's own, the
algorithm std::remove, a declaration) is not; the owners and the folders
out of scope are not read.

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

# Each line of app/calls.cpp that must be named, with the call named.
NAMED = [
    ("  if (::stat(path.c_str(), &st) != 0) return;", "::stat"),
    ("  const bool there = lstat(p, &st) == 0;", "lstat"),
    ("  ::fstatat(dir, name, &st, 0);", "::fstatat"),
    ("  if (access(path.c_str(), F_OK) != 0) return;", "access"),
    ("  DIR* d = opendir(folder);", "opendir"),
    ("  std::rename(from.c_str(), to.c_str());", "std::rename"),
    ("  ::unlink(path.c_str());", "::unlink"),
    ("  std::remove(path.c_str());", "std::remove"),
    ("  ::rmdir(work.c_str());", "::rmdir"),
    ("  char* real = ::realpath(folder, nullptr);", "::realpath"),
    ("  if (!FileExists(name.c_str())) return;", "FileExists"),
    ("  return NameExists(path) && !IsDirectory(path.c_str());", "NameExists"),
    ("  const long size = GetFileSize(path);", "GetFileSize"),
    ("  if (std::filesystem::exists(path)) return;", "std::filesystem::exists"),
    ("  for (auto& e : fs::directory_iterator(folder)) {}", "std::filesystem::directory_iterator"),
    ("  fs::remove_all(work);", "std::filesystem::remove_all"),
    ("  filecalls::UnlinkAtStop(path);", "filecalls::UnlinkAtStop"),
    ("  filecalls::Rename(from, to);", "filecalls::Rename"),
]

# Lines of app/calls.cpp that are no such call.
NOT_NAMED = [
    "  // ::stat(path) and unlink(path) in a comment",
    "  /* opendir(folder) */ const int n = 1;",
    '  const char* words = "FileExists(x) and rename(a, b)";',
    "  folder.Rename(from, to, false);",
    "  owner->Remove(name);",
    "  v.erase(std::remove(v.begin(), v.end(), 3), v.end());",
    "  const Look look = year.LookAt(name, LookFor::kFile);",
    "  struct stat st {};",
    "  remove();",
    "  ::fstat(fd, &st);",
]


def main():
    with tempfile.TemporaryDirectory() as root:
        def lay(path, lines):
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="latin-1") as f:
                f.write("\n".join(lines) + "\n")

        body = ["void Calls() {"] + [line for line, _ in NAMED] + NOT_NAMED + ["}"]
        lay("app/calls.cpp", body)
        lay("common/declares.h", ["bool NameExists(const std::string& path);", "long GetFileSize(const char* path);"])
        for owner in looks.OWNERS:
            lay(owner, ["void Owner() { ::unlink(\"x\"); ::lstat(\"y\", nullptr); }"])
        lay("platform/base/Host.cpp", ["void Host() { ::stat(\"x\", nullptr); }"])
        lay("tests/app/a_test.cpp", ["void T() { std::filesystem::remove_all(\"x\"); }"])
        lay("bench/b.cpp", ["void B() { ::unlink(\"x\"); }"])
        faults = looks.check(root)

    failed = []
    for number, (line, call) in enumerate(NAMED, start=2):
        want = f"app/calls.cpp:{number}: {call}:"
        if not any(f.startswith(want) for f in faults):
            failed.append(f"not named: {want} ({line.strip()})")
    first_not_named = len(NAMED) + 2
    for number, line in enumerate(NOT_NAMED, start=first_not_named):
        if any(f.startswith(f"app/calls.cpp:{number}:") for f in faults):
            failed.append(f"named, though no call on a path: {line.strip()}")
    for quiet in ["common/declares.h", "platform/", "tests/", "bench/"] + sorted(looks.OWNERS):
        if any(f.startswith(quiet) for f in faults):
            failed.append(f"named, though out of scope or an owner: {quiet}")
    for f in failed:
        print(f)
    if failed:
        print("\n".join(["faults found:"] + faults))
        return 1
    print(f"file_looks_test: {len(NAMED)} calls named, {len(NOT_NAMED)} other lines passed by")
    return 0


if __name__ == "__main__":
    sys.exit(main())
