#!/usr/bin/env python3
"""Fails when program code outside the owners of the folders calls a look at
a path or a change of one by path, naming each file and line.

  python3 tests/tools/file_looks.py <source root>

Every look at a year's folder, the program folder or any other folder goes
through its owner (common/OwnedFolder.h: opened once by descriptor, each look
answering not there / there / cannot be looked at / not its kind), and every
change of one through the owner or the seam below it (common/FileCalls.h).
Code that only reads a file opens it and looks at what it opened (fstat);
code that writes a file whole uses WriteFileAtomic or ReplaceFile. So no
other program source may call, on a path:

- the system's looks: stat, lstat, fstatat, statx, access, faccessat,
  opendir, scandir, glob, realpath;
- the system's changes: rename, renameat, renameat2, unlink, unlinkat,
  rmdir, and remove of a path;
- the two-answer helpers: FileExists, NameExists, IsDirectory, GetFileSize;
- std::filesystem's looks and changes (exists, status, symlink_status,
  is_directory, is_regular_file, is_symlink, file_size, remove, remove_all,
  rename, the directory iterators);
- the seam's renames and removals by path (filecalls::Rename, Unlink,
  UnlinkAtStop, RenameAtStop, RenameNoReplaceAtStop, ...), which are the
  owners' to call.

The scope is every program source above the platform layer (the layer the
owners stand on, which wraps the system for the window framework): each top
folder of the tree that holds sources, but platform/, tests/ and bench/.
"""
import os
import re
import sys

# The owners, and the seam their changes go through: the only program
# sources that make these calls.
OWNERS = {
    "common/OwnedFolder.cpp",
    "common/FileCalls.cpp",
}

# Top folders that are not program sources above the platform layer.
OUT_OF_SCOPE = {"platform", "tests", "bench", "docs", "res", "scripts", "cmake"}

SYSTEM = ("stat lstat fstatat statx access faccessat opendir scandir glob realpath "
          "rename renameat renameat2 unlink unlinkat rmdir remove").split()
HELPERS = "FileExists NameExists IsDirectory GetFileSize".split()
FILESYSTEM = ("exists status symlink_status is_directory is_regular_file is_symlink file_size remove remove_all "
              "rename directory_iterator recursive_directory_iterator").split()
SEAM = ("Rename Link LinkIn Unlink UnlinkAtStop RenameAtStop RenameNoReplaceAtStop RenameOutOfAtStop "
        "RenameIntoAtStop UnlinkInAtStop RemoveFolder").split()

# A call: the name, qualified or not, then "(". A member call (".", "->")
# is an owner's own method, never the system's.
CALL = re.compile(r"(?<![\w.>])((?:::|std::|(?:std::)?filesystem::|fs::|filecalls::)?)\b([A-Za-z_]\w*)\s*\(")
KEYWORDS = {"return", "co_return", "throw", "case", "else", "do", "and", "or", "not", "new", "delete"}


def strip(text):
    """The text with comments, string and character literals blanked out,
    lines kept in place."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isdigit()):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                if text[j] == "\\":
                    j += 1
                j += 1
            out.append(c + re.sub(r"[^\n]", " ", text[i + 1:j]) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def arguments(text, at):
    """The number of top-level arguments of the call whose "(" is at `at`."""
    depth, count, empty = 0, 1, True
    for c in text[at:]:
        if c in "([{":
            depth += 1
            if depth == 1:
                continue
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                return 0 if empty else count
        elif c == "," and depth == 1:
            count += 1
        if depth >= 1 and not c.isspace():
            empty = False
    return count


def is_declaration(text, start):
    """Whether the name starting at `start` is declared or defined there (a
    type name before it), not called."""
    before = text[:start].rstrip()
    m = re.search(r"([\w:>*&]+)$", before)
    if not m:
        return False
    word = m.group(1)
    if word in KEYWORDS:
        return False
    return bool(re.match(r"[\w:<>*&]+$", word)) and word[-1] not in ":"


def calls_in(text):
    """Each flagged call in a stripped text: (line, what)."""
    found = []
    for m in CALL.finditer(text):
        qualifier, name = m.group(1), m.group(2)
        paren = m.end() - 1
        what = None
        if qualifier == "filecalls::":
            if name in SEAM:
                what = "filecalls::" + name
        elif qualifier in ("std::filesystem::", "filesystem::", "fs::"):
            if name in FILESYSTEM:
                what = "std::filesystem::" + name
        elif name in SYSTEM and qualifier in ("", "::", "std::"):
            if name == "remove" and arguments(text, paren) != 1:
                continue  # the algorithm, or a function of one's own without a path
            if name == "rename" and arguments(text, paren) != 2:
                continue
            if qualifier == "" and is_declaration(text, m.start(2)):
                continue
            what = qualifier + name
        elif name in HELPERS and qualifier in ("", "::"):
            if is_declaration(text, m.start(2)):
                continue
            what = name
        if what:
            found.append((text.count("\n", 0, m.start(2)) + 1, what))
    return found


def sources(root):
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
        if not os.path.isdir(path) or top in OUT_OF_SCOPE or top.startswith(".") or top.startswith("build"):
            continue
        for folder, dirs, files in os.walk(path):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for f in sorted(files):
                if f.endswith((".cpp", ".h")):
                    full = os.path.join(folder, f)
                    yield os.path.relpath(full, root).replace(os.sep, "/"), full


def check(root):
    """The faults found: a line each."""
    faults = []
    for relative, full in sources(root):
        if relative in OWNERS:
            continue
        with open(full, encoding="latin-1") as f:
            text = strip(f.read())
        for line, what in calls_in(text):
            faults.append(f"{relative}:{line}: {what}: a look at a path, or a change of one, outside the owners "
                          f"(ask the folder's owner, common/OwnedFolder.h)")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"file_looks: {len(faults)} fault(s)")
        return 1
    print("file_looks: no program source outside the owners looks at a path or changes one by path")
    return 0


if __name__ == "__main__":
    sys.exit(main())
