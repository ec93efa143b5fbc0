#!/usr/bin/env python3
"""Fails when program code looks at a path or changes anything by path
outside the few places allowed to, naming each file, line and function.

  python3 tests/tools/file_looks.py <source root>

Every look at a folder the books live in, or at any other folder, goes
through its owner (common/OwnedFolder.h: opened once by descriptor, each look
answering not there / there / cannot be looked at / not its kind), and every
change of one through the owner or the seam below it (common/FileCalls.h). A
look by path answers for whatever stands under the name at that moment, and
a change by path acts on whatever stands there then: neither is the folder
the program opened. So no other program source names, in any form:

- a system call or library function that takes a path: the looks (stat,
  lstat, statx, access, euidaccess, statvfs, readlink, realpath, opendir,
  glob, ...), the opens (open, creat, fopen, freopen, the file streams), the
  changes (rename, unlink, remove, rmdir, mkdir, link, symlink, truncate,
  chmod, chown, utimes, mkstemp, mkdtemp, ...), chdir, and AT_FDCWD (any
  *at call by path);
- the *at calls, which are the owners' own (fstatat, openat, renameat, ...);
- std::filesystem's looks and changes;
- the seam's calls by path (filecalls::Open, MakeTemporary, MakeFolder,
  Rename, Unlink, ...) and the path-taking helpers (FileExists, MakePath,
  ResolvePathCase, WriteFileAtomic, ...);
- the framework's file statics by path (CFile::GetStatus, Remove, Rename).

A name counts however it is reached: called, qualified or not (::stat,
std::remove), through a namespace alias or a using (namespace fs =
std::filesystem; using std::filesystem::exists), or taken as a function
pointer (auto look = &::lstat). Only what is plainly something else passes:
a member (x.open, p->Remove), a type (struct stat), a name the file
declares for itself where it declares it (a parameter `bool remove`, a
lambda `open`), the algorithm std::remove (more than one argument), and
comments and strings.

The scope is every program source: each top folder of the tree that holds
sources, platform/ included, but tests/ and bench/. The places allowed are
the owners (whole files) and the file:function pairs of ALLOWED, each with
why it may. An entry that no longer allows anything is a fault too, so that
the list shrinks as the calls go.
"""
import os
import re
import sys

# The owners, and the seam their changes go through: whole files.
OWNERS = {
    # The owner of every folder: opens a folder part by part, none through a
    # link, and makes every look and change relative to the descriptor.
    "common/OwnedFolder.cpp",
    # The seam below the owners: each change once, with the path it acts
    # on, so that a test fails any one of them.
    "common/FileCalls.cpp",
}

# file:function -> why it may. Each is a place where only a path can do
# the work, made so that what it acts on is what was meant.
ALLOWED = {
    # The in-place writer every file write goes through: the folder on the
    # way opened with no link in any part of it (openat2), the name opened
    # in it never through a link, then looked at as opened.
    "platform/base/OwnFile.cpp:OpenOwnFile":
        "the folder of a path opened relative to the working folder with no link on any part of its way",
    "platform/base/NoLinkOpen.cpp:OpenOne":
        "opens one part of a path in the folder opened before it, never through a link",
    "platform/base/NoLinkOpen.cpp:IsLink":
        "asks whether the part that did not open is a link, in the folder opened before it, to say so",
    "platform/base/NoLinkOpen.cpp:OpenPartByPart":
        "the root folder, where an absolute path's walk starts, a part at a time with no link",
    "platform/base/OwnFile.cpp:OpenAndLook":
        "the name opened in the folder already opened, never through a link, looked at as opened",
    "platform/base/OwnFile.cpp:OpenPickedFolder":
        "the folder the treasurer picked, as the treasurer sees it; every name in it is then opened relative to it",
    "platform/base/OwnFile.cpp:OpenPrivateFolderIn":
        "makes and opens a folder in a folder held open, never through a link, and looks at what it opened",
    "platform/base/OwnFile.cpp:RemoveOwnFileIn":
        "removes, in a folder held open, only the file its caller made there, whatever took the name since stays",
    # The reader of files handed over: the name never a link, never waiting,
    # and only what was opened is looked at.
    "common/RegularFile.cpp:OpenRegularFile":
        "opens a file to read, never through a link under its name nor waiting, then looks only at what it opened",
    "common/RegularFile.cpp:ReadFileLooked":
        "opens a file to read, never through a link under its name nor waiting, then looks only at what it opened",
    # The look before every change of the open year's books: whether the
    # folder its list names still leads, through no link, to the folder the
    # year was opened from. It only refuses; nothing is done by the path.
    "store/YearFolder.cpp:LookAtHeldPath":
        "asks, through no link, whether the listed path still leads to the folder held (device and inode); a change is refused when not",
    "common/RegularFile.cpp:ReadRegularFile":
        "reads a file handed over by its path: no link under its name, never waiting, only a regular file, bounded, looked at as opened",
    # The look-before-open reader: a name is looked at without being
    # opened, and only the regular file looked at is then opened.
    "platform/base/RegularOpen.cpp:OpenAt":
        "the readers' one open, and each step of the walk of a tool's path: relative to the folder its caller holds "
        "(or the working folder for a path handed over)",
    "platform/base/RegularOpen.cpp:OpenLooked":
        "opens the very file it looked at, through the kernel's name of the descriptor that looked",
    # A tool the treasurer names: its path walked from the root, a folder at
    # a time relative to the one above, each looked at before the next, and
    # the descriptor looked at is the program that runs.
    "platform/shell/ProgramToRun.cpp:OpenRoot":
        "the root folder, where the walk of a tool's path starts",
    "platform/shell/ProgramToRun.cpp:OpenProgramToRun":
        "reads a link on a tool's way relative to the folder holding it, then walks on from there",
    "platform/shell/ProgramToRun.cpp:StartOpenedProgram":
        "the tool's working folder, set in the child only; the program run is the descriptor looked at",
    # The kernel's own names: of a descriptor open already, and of the
    # running program.
    "common/PathText.cpp:PathOfDescriptor":
        "reads the kernel's name of a descriptor already open: words for it, and whether a folder opened whole was reached by its very path",
    "platform/base/Kernel.cpp:GetModuleFileNameA":
        "reads the kernel's name of the running program's file, which nothing can swap",
    # What the program ships beside itself, and pictures: read-only files,
    # opened without waiting and looked at as opened before a byte is read.
    "platform/base/Resources.cpp:IsDir":
        "finds the folder of the program's own read-only resources beside its file; nothing of the books",
    "platform/gfx/Bitmap.cpp:LoadBitmapFile":
        "reads a picture the treasurer picked, as the treasurer sees it: opened without waiting, looked at as opened",
    "grid/core/GXDIB.cpp:GXReadBitmapFile":
        "reads a bitmap the program ships or the treasurer names: opened without waiting, looked at as opened",
    # The desktop session's own bus, asked of the folder the session gives.
    "platform/host/sdl/SdlHost.cpp:SessionBusAtUsualPlace":
        "asks whether the desktop session's bus is in the session's runtime folder; nothing of the books",
    # The file dialog: the treasurer browses folders as they see them. Each
    # folder is opened once and its names are looked at relative to it; a
    # look that does not answer is told, never taken for a name not there.
    "platform/commdlg/FileSystemList.cpp:ListFolder":
        "lists the folder the treasurer browses, each name looked at relative to the folder opened",
    "platform/commdlg/FileSystemList.cpp:KindOf":
        "looks at what the treasurer typed, in the folder holding it, with four answers",
    "platform/commdlg/FileSystemList.cpp:IsWritable":
        "asks whether the treasurer may write the file they chose, in the folder holding it",
}

# The system's calls and the library's functions that take a path, or that
# are the owners' own (the *at calls, relative to a descriptor the owner
# holds).
SYSTEM = set("""
    stat stat64 lstat lstat64 fstatat fstatat64 statx newfstatat access euidaccess eaccess faccessat faccessat2
    statvfs statvfs64 statfs statfs64 readlink readlinkat realpath canonicalize_file_name name_to_handle_at
    opendir scandir scandirat glob glob64 nftw nftw64 ftw ftw64
    open open64 creat creat64 openat openat64 openat2 fopen fopen64 freopen freopen64
    rename renameat renameat2 unlink unlinkat rmdir remove mkdir mkdirat mknod mknodat mkfifo mkfifoat
    link linkat symlink symlinkat truncate truncate64 chmod lchmod fchmodat chown lchown fchownat
    utime utimes lutimes futimesat utimensat
    mkstemp mkstemp64 mkstemps mkostemp mkostemps mkdtemp tmpnam tempnam
    chdir chroot
""".split())
# The C++ file streams: types, named as they are made.
STREAMS = set("""
    ifstream ofstream fstream wifstream wofstream wfstream basic_ifstream basic_ofstream basic_fstream
    filebuf wfilebuf basic_filebuf
""".split())
# A token whose every use is a call by path relative to the working folder.
TOKENS = {"AT_FDCWD"}
# std::filesystem's looks and changes.
FILESYSTEM = set("""
    canonical weakly_canonical relative proximate copy copy_file copy_symlink create_directory create_directories
    create_hard_link create_symlink create_directory_symlink current_path equivalent exists file_size
    hard_link_count is_block_file is_character_file is_directory is_empty is_fifo is_other is_regular_file
    is_socket is_symlink last_write_time permissions read_symlink remove remove_all rename resize_file space
    status symlink_status temp_directory_path directory_iterator recursive_directory_iterator directory_entry
""".split())
# The seam's calls by path (common/FileCalls.h), which are the owners' to make.
SEAM = set("""
    Open MakeTemporary MakeFolder RemoveFolder Rename Link LinkIn Unlink UnlinkAtStop RenameAtStop
    RenameNoReplaceAtStop RenameOutOfAtStop RenameIntoAtStop UnlinkInAtStop
""".split())
# The helpers that take a path and look at it or change it.
HELPERS = set("""
    LookAt LookInto FileExists NameExists IsDirectory GetFileSize MakePath MakeFolderPath ResolvePathCase
    RemoveOwnTemporary RemoveOwnFile SyncFolder SyncFolderOf ReplaceFile WriteFileAtomic
    PromptInsertDisk
""".split())
# Helpers whose name is shared with a form that takes no path: the form
# with this many arguments is the one by path (RemoveOwnFile(folder, name)
# is the owner's).
HELPER_ARGUMENTS = {"RemoveOwnFile": 1}
# The framework's file statics by path.
FRAMEWORK = {"CFile": {"GetStatus", "Remove", "Rename"}}

# Top folders that are not program sources.
OUT_OF_SCOPE = {"tests", "bench", "docs", "res", "scripts", "cmake"}

KEYWORDS = set("""
    return co_return co_yield co_await throw case else do and or not new delete sizeof decltype alignof
    typeid if while for switch goto using
""".split())
TYPE_HEADS = {"struct", "class", "union", "enum", "typename"}

IDENT = re.compile(r"[A-Za-z_]\w*")


def strip(text):
    """The text with comments, string and character literals and #include
    lines blanked out, lines kept in place."""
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
        elif c == "#" and re.match(r"#\s*include\b", text[i:]) and (i == 0 or text[i - 1] == "\n"):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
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


class Blocks:
    """The braces and parentheses of a stripped text, matched."""

    def __init__(self, text):
        self.text = text
        self.match = {}
        stack = []
        for i, c in enumerate(text):
            if c in "{(":
                stack.append(i)
            elif c in "})":
                # An unbalanced text (a macro's half) matches what it can.
                while stack and text[stack[-1]] != ("{" if c == "}" else "("):
                    stack.pop()
                if stack:
                    self.match[stack.pop()] = i
        self.opens = sorted(self.match)

    def enclosing(self, at, kind="{"):
        """The openings of kind around `at`, outermost first."""
        return [o for o in self.opens if self.text[o] == kind and o < at < self.match[o]]

    def block_end(self, at):
        """The end of the innermost brace block holding `at` (the text's end
        at file scope)."""
        around = self.enclosing(at)
        return self.match[around[-1]] if around else len(self.text)


def qualifier_before(text, start):
    """The qualifier written before the name at `start` ("::", "std::",
    "fs::", "std::filesystem::", ...), without blanks."""
    j = start
    parts = []
    while True:
        k = j
        while k > 0 and text[k - 1].isspace():
            k -= 1
        if not text.endswith("::", 0, k):
            break
        k -= 2
        parts.insert(0, "::")
        m = re.search(r"([A-Za-z_]\w*)\s*$", text[:k])
        if m and m.group(1) not in KEYWORDS and m.group(1) not in TYPE_HEADS:
            parts.insert(0, m.group(1))
            j = m.start(1)
        else:
            j = k
            break
    return "".join(parts), j


def token_before(text, at):
    """The token before `at`: an identifier, or the one or two characters of
    an operator."""
    k = at
    while k > 0 and text[k - 1].isspace():
        k -= 1
    if k == 0:
        return ""
    m = re.search(r"[A-Za-z_]\w*$", text[:k])
    if m:
        return m.group(0)
    if text.endswith("->", 0, k):
        return "->"
    return text[k - 1]


def token_after(text, at):
    k = at
    while k < len(text) and text[k].isspace():
        k += 1
    if text.startswith("->", k):
        return "->"
    if text.startswith("::", k):
        return "::"
    return text[k] if k < len(text) else ""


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


def declares(text, start):
    """Whether the name at `start` is declared there (a type before it: `bool
    remove`, `Assoc** link`, `const std::string& path`, `auto open`), not
    used."""
    before = text[:start].rstrip()
    m = re.search(r"([A-Za-z_]\w*|>)\s*([*&]*)$", before)
    if not m or m.group(2) == "&&":
        return False
    return m.group(1) not in KEYWORDS and m.group(1) not in TYPE_HEADS


def namespaces(text):
    """The names the file gives std::filesystem and filecalls (namespace
    aliases), and which of them it opens with `using namespace`."""
    fs = {"std::filesystem", "filesystem", "std::experimental::filesystem", "experimental::filesystem"}
    seam = {"filecalls", "::filecalls"}
    for m in re.finditer(r"\bnamespace\s+(\w+)\s*=\s*([\w:\s]+?)\s*;", text):
        target = re.sub(r"\s+", "", m.group(2)).lstrip(":")
        if target in fs or target.endswith("filesystem"):
            fs.add(m.group(1))
        if target == "filecalls":
            seam.add(m.group(1))
    opened_fs = opened_seam = False
    for m in re.finditer(r"\busing\s+namespace\s+([\w:\s]+?)\s*;", text):
        target = re.sub(r"\s+", "", m.group(1)).lstrip(":")
        if target in fs:
            opened_fs = True
        if target in seam:
            opened_seam = True
    return fs, seam, opened_fs, opened_seam


def function_at(blocks, at):
    """The function whose body holds `at`, as written at its definition
    ("OpenOwnFile", "CFile::GetStatus"; a lambda's is the function around
    it), or "" at file scope."""
    text = blocks.text
    for o in blocks.enclosing(at):
        header = text[:o]
        # The header runs back to the end of the statement before it.
        cut = max(header.rfind(";"), header.rfind("}"), header.rfind("{"))
        header = header[cut + 1:]
        m = re.search(r"((?:[A-Za-z_]\w*\s*::\s*)*~?[A-Za-z_]\w*)\s*\(", header)
        if m and not re.match(r"\s*(?:namespace|struct|class|union|enum|extern)\b", header) \
                and m.group(1).split("::")[-1].strip() not in KEYWORDS:
            if re.search(r"=\s*\[", header[:m.start()]) or re.search(r"\]\s*\($", header[:m.end()]):
                continue  # a lambda's body: the function around it counts
            return re.sub(r"\s+", "", m.group(1))
    return ""


def calls_in(text):
    """Each flagged mention in a stripped text: (position, what, function)."""
    blocks = Blocks(text)
    fs_names, seam_names, opened_fs, opened_seam = namespaces(text)
    uses_fs = "filesystem" in text
    shadows = []  # (name, from, to): a name the file declares for itself there
    found = []
    for m in IDENT.finditer(text):
        name = m.group(0)
        start = m.start()
        if name not in SYSTEM and name not in STREAMS and name not in TOKENS and name not in FILESYSTEM \
                and name not in SEAM and name not in HELPERS \
                and not any(name in statics for statics in FRAMEWORK.values()):
            continue
        qualifier, qstart = qualifier_before(text, start)
        before = token_before(text, qstart)
        after = token_after(text, m.end())
        if before in (".", "->") or before in TYPE_HEADS:
            continue  # a member, or a type (struct stat)
        if qualifier not in ("", "::") and declares(text, qstart):
            continue  # its definition (bool CFile::Remove(...)), not a use
        ns = qualifier[:-2] if qualifier.endswith("::") else ""
        what = None
        if name in TOKENS:
            what = name
        elif name in STREAMS and qualifier in ("", "::", "std::"):
            what = qualifier + name
        elif ns in FRAMEWORK and name in FRAMEWORK[ns]:
            what = qualifier + name
        elif ns in fs_names or ns.lstrip(":") in fs_names:
            if name in FILESYSTEM:
                what = "std::filesystem::" + name
        elif ns in seam_names:
            if name in SEAM:
                what = "filecalls::" + name
        elif qualifier in ("", "::", "std::"):
            if after in (".", "->", "[", "::"):
                continue  # a variable of that name, used as one
            if qualifier == "" and declares(text, start):
                # The file's own name: it stands for that, not the system's,
                # to the end of its scope (a helper's definition is the
                # helper itself).
                if name not in HELPERS:
                    shadows.append((name, start, scope_of(blocks, start)))
                continue
            if qualifier == "" and any(s == name and a <= start <= b for s, a, b in shadows):
                continue
            if name in SYSTEM and qualifier in ("", "::", "std::"):
                if name == "remove" and after == "(" and arguments(text, text.index("(", m.end())) != 1:
                    continue  # the algorithm
                what = qualifier + name
            elif name in HELPERS and qualifier in ("", "::"):
                if name in HELPER_ARGUMENTS and after == "(" and \
                        arguments(text, text.index("(", m.end())) != HELPER_ARGUMENTS[name]:
                    continue
                what = name
            elif name in FILESYSTEM and qualifier == "" and (opened_fs or uses_fs) and after == "(":
                what = "std::filesystem::" + name
            elif name in SEAM and qualifier == "" and opened_seam and after == "(":
                what = "filecalls::" + name
        if what:
            found.append((start, what, function_at(blocks, start)))
    return found


def scope_of(blocks, at):
    """Where a name declared at `at` stands for the declaration: a
    parameter (or a name declared in an if's or a for's parentheses) to the
    end of the body or statement after its list, anything else to the end
    of its block."""
    text = blocks.text
    parens = [o for o in blocks.enclosing(at, "(")]
    braces = blocks.enclosing(at)
    inner_brace = braces[-1] if braces else -1
    parens = [o for o in parens if o > inner_brace]
    if parens:
        close = blocks.match[parens[0]]
        k = close + 1
        depth = 0
        while k < len(text):
            if text[k] == "(":
                depth += 1
            elif text[k] == ")":
                depth -= 1
            elif depth == 0 and text[k] == ";":
                return k
            elif depth == 0 and text[k] == "{":
                return blocks.match.get(k, len(text))
            k += 1
        return len(text)
    return blocks.block_end(at)


def sources(root):
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
        if not os.path.isdir(path) or top in OUT_OF_SCOPE or top.startswith(".") or top.startswith("build"):
            continue
        for folder, dirs, files in os.walk(path):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for f in sorted(files):
                if f.endswith((".cpp", ".h", ".cc", ".hpp", ".inc")):
                    full = os.path.join(folder, f)
                    yield os.path.relpath(full, root).replace(os.sep, "/"), full


def check(root, allowed=None):
    """The faults found: a line each."""
    allowed = ALLOWED if allowed is None else allowed
    faults = []
    used = set()
    for relative, full in sources(root):
        if relative in OWNERS:
            continue
        with open(full, encoding="latin-1") as f:
            text = strip(f.read())
        for start, what, function in calls_in(text):
            pair = f"{relative}:{function}"
            if pair in allowed:
                used.add(pair)
                continue
            line = text.count("\n", 0, start) + 1
            faults.append(f"{relative}:{line}: {what} in {function or 'file scope'}: a look at a path, or a "
                          f"change by path, outside the owners (ask the folder's owner, common/OwnedFolder.h)")
    for pair in sorted(allowed):
        if pair not in used:
            faults.append(f"{pair}: allowed, but makes no look at a path nor change by path any more: "
                          f"take it off the list")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"file_looks: {len(faults)} fault(s)")
        return 1
    print(f"file_looks: no program source looks at a path or changes one by path outside the owners and "
          f"{len(ALLOWED)} allowed places")
    return 0


if __name__ == "__main__":
    sys.exit(main())
