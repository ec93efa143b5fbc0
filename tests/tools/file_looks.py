#!/usr/bin/env python3
"""Fails when program code reaches anything by path outside the few places
allowed to, naming each file, line and the definition it is in.

  python3 tests/tools/file_looks.py <source root>

Every look at a folder the books live in, or at any other folder, goes
through its owner (common/OwnedFolder.h: opened once by descriptor, each look
answering not there / there / cannot be looked at / not its kind), and every
change of one through the owner or the seam below it (common/FileCalls.h). A
look by path answers for whatever stands under the name at that moment, and
a call by path acts on whatever stands there then: neither is the folder the
program opened. So no other program source names, in any form:

- a system call or library function that takes a path: the looks (stat,
  lstat, statx, access, statvfs, readlink, realpath, opendir, glob, the
  extended attributes, ...), the opens (open, creat, fopen, freopen, the file
  streams), the changes (rename, unlink, remove, rmdir, mkdir, link, symlink,
  truncate, chmod, chown, utimes, mkstemp, mkdtemp, mount, ...), chdir, and
  AT_FDCWD (any *at call by path), spelled -100 too;
- the *at calls, which are the owners' own (fstatat, openat, renameat, ...);
- the raw system call (syscall, and the SYS_ numbers of the calls above),
  which reaches any of them unseen;
- a program run by its name or path (the exec calls, posix_spawn and
  posix_spawnp, system, popen) and a child's working folder set by path;
- a socket reached by path: bind, connect and sendto, and sun_path, where an
  AF_UNIX address holds its path;
- a library's calls that open by path: cairo's pictures and documents written
  to a file, FreeType's faces, fontconfig's configuration and font files,
  SDL's files and libraries, the printing service's files, dlopen; and a call
  bound by its name (dlsym), named in a string or by a name the check cannot
  read;
- std::filesystem's looks and changes;
- the seam's calls by path (filecalls::Open, MakeTemporary, MakeFolder,
  Rename, Unlink, ...) and the path-taking helpers (FileExists, MakePath,
  ResolvePathCase, WriteFileAtomic, ...);
- the framework's file statics by path (CFile::GetStatus, Remove, Rename);
- a path given where one name in a folder held belongs: a call of the
  owners' members, the seam's calls in a folder or the opens in a folder
  (LookAt, Remove, OpenAt, OpenOwnFileIn, ...) given a string holding "/",
  "", "." or "..", or a path joined (JoinPath, PathOf). The calls refuse such
  a name at run time too (platform/base/SingleName.h);
- a macro that makes one of these names by pasting (##) or a string of it
  (#): every name it makes from the arguments it is given, directly or as an
  X-macro's list, is checked as if written; a pasted name made from what the
  check cannot read is named.

A name counts however it is reached: called, qualified or not (::stat,
std::remove), through a namespace alias or a using (namespace fs =
std::filesystem; using std::filesystem::exists), or taken as a function
pointer (auto look = &::lstat). Only what is plainly something else passes:
a member (x.open, p->Remove; not sun_path), a type (struct stat), a name the
file declares for itself where it declares it (a parameter `bool remove`, a
lambda `open`), the algorithm std::remove (more than one argument), std::bind,
and comments and strings.

The scope is every program source: each top folder of the tree that holds
sources, platform/ included, but tests/ and bench/. The places allowed are
the owners (whole files) and the definitions of ALLOWED, each keyed by its
file and its whole signature as written (for a lambda, the signature of the
definition around it, " > ", and its own introducer; for a class's body, its
head), with why it may: an overload, a lambda or a class in an allowed
definition is a definition of its own and is not allowed with it. An entry
that no longer allows anything is a fault too, so that the list shrinks as
the calls go.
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

# file:definition -> why it may. Each is a place where only a path can do
# the work, made so that what it acts on is what was meant. A definition is
# named by its whole signature as written, inside the definitions around it
# (" > "): an overload, a lambda or a class within it is not allowed with it.
ALLOWED = {
    # Opening a path with no link on any part of its way: the in-place
    # writer's folder and the look before each change of the open year.
    "platform/base/NoLinkOpen.cpp:int OpenResolvingNoLink(int dir, const std::string& path, int flags)":
        "the kernel's own open of a path refusing every link on its way (openat2, RESOLVE_NO_SYMLINKS), which the C "
        "library has no call for",
    "platform/base/NoLinkOpen.cpp:int OpenOne(int dir, const char* name, int flags)":
        "opens one part of a path in the folder opened before it, never through a link",
    "platform/base/NoLinkOpen.cpp:bool IsLink(int dir, const char* name)":
        "asks whether the part that did not open is a link, in the folder opened before it, to say so",
    "platform/base/NoLinkOpen.cpp:int OpenPartByPart(int dir, const std::string& path, int flags)":
        "the root folder, where an absolute path's walk starts, a part at a time with no link",
    # The in-place writer every file write goes through: the folder on the
    # way opened with no link in any part of it, the name opened in it never
    # through a link, then looked at as opened.
    "platform/base/OwnFile.cpp:int OpenOwnFile(const std::string& path, int flags, std::string* why)":
        "the folder of a path opened relative to the working folder with no link on any part of its way",
    "platform/base/OwnFile.cpp:int OpenAndLook(int dir, const std::string& path, int flags, std::string* why, "
    "OpenToOthers others = OpenToOthers::kMadePrivate, std::string* openToOthers = nullptr)":
        "the name opened in the folder already opened, never through a link, looked at as opened",
    "platform/base/OwnFile.cpp:int OpenPickedFolder(const std::string& path)":
        "the folder the treasurer picked, as the treasurer sees it; every name in it is then opened relative to it",
    "platform/base/OwnFile.cpp:int OpenPrivateFolderIn(int dir, const std::string& name)":
        "makes and opens a folder in a folder held open, never through a link, and looks at what it opened",
    "platform/base/OwnFile.cpp:bool RemoveOwnFileIn(int dir, const std::string& name, const struct stat& made)":
        "removes, in a folder held open, only the file its caller made there, whatever took the name since stays",
    # The reader of files handed over: the name never a link, never waiting,
    # and only what was opened is looked at.
    "common/RegularFile.cpp:int OpenRegularFile(const std::string& path, long long limit, std::string* why, "
    "struct stat* out)":
        "opens a file to read, never through a link under its name nor waiting, then looks only at what it opened",
    "common/RegularFile.cpp:int ReadFileLooked(const std::string& path, long long limit, const std::function<std::"
    "string(const struct stat& st, int* error)>& refuse, const std::function<void(const unsigned char* bytes, "
    "std::size_t size)>& take, std::string* why)":
        "opens a file to read, never through a link under its name nor waiting, then looks only at what it opened",
    "common/RegularFile.cpp:bool ReadRegularFile(const std::string& path, long long limit, const std::function<"
    "void(const unsigned char* bytes, std::size_t size)>& take, std::string* reason)":
        "reads a file handed over by its path: no link under its name, never waiting, only a regular file, bounded, "
        "looked at as opened",
    "common/RegularFile.cpp:bool ReadRegularFile(const std::string& path, long long limit, std::string* text, "
    "std::string* reason)":
        "reads a file handed over by its path, as the reader above, into a text",
    # The look before every change of the open year's books: whether the
    # folder its list names still leads, through no link, to the folder the
    # year was opened from. It only refuses; nothing is done by the path.
    "store/YearFolder.cpp:int LookAtHeldPath(const std::string& path, struct stat* st)":
        "asks, through no link, whether the listed path still leads to the folder held (device and inode); a change "
        "is refused when not",
    # A file of the program's handed to another program by its full path
    # (the user manual, to the desktop's PDF viewer or opener): its folder
    # opened with no link on any part of its way, the name looked at in it
    # never followed, and what is read of it read in that folder.
    "platform/shell/HandedFile.cpp:namespace shell > HandedLook HandedPathLook(const std::string& path, int* held)":
        "the folder of a file handed on by its full path, opened with no link on any part of its way; every look "
        "and read of the file is then relative to it",
    # The look-before-open reader: a name is looked at without being
    # opened, and only the regular file looked at is then opened.
    "platform/base/RegularOpen.cpp:int OpenAt(int dir, const char* name, int flags)":
        "the readers' one open, and each step of the walk of a tool's path: one name in the folder its caller holds "
        "(anything else refused), or a path handed over relative to the working folder",
    "platform/base/RegularOpen.cpp:int OpenLooked(int looked, int dir, const std::string& name, bool follow)":
        "opens the very file it looked at, through the kernel's name of the descriptor that looked",
    # A tool the treasurer names: its path walked from the root, a folder at
    # a time relative to the one above, each looked at before the next, and
    # the descriptor looked at is the program that runs.
    "platform/shell/ProgramToRun.cpp:namespace shell > int OpenRoot(const std::vector<BooksFolder>& books, "
    "std::string* why)":
        "the root folder, where the walk of a tool's path starts",
    "platform/shell/ProgramToRun.cpp:namespace shell > class Walker > Step FollowLink(int fd, "
    "const struct stat& st, const std::string& at)":
        "reads a link on a tool's way through the descriptor of the link itself, then walks on from there",
    "platform/shell/ProgramToRun.cpp:namespace shell > [[noreturn]] void RunInChild(int fd, int folder, int report, "
    "char* const* argv, char* const* envp)":
        "the program run is the descriptor looked at (execveat of that descriptor, no name), in the child only, "
        "in the start folder held open",
    "platform/shell/ProgramToRun.cpp:namespace shell > std::string EachFolderUp(int fd, const std::function<std::"
    "string(int here, const struct stat& st)>& look, const std::function<std::string(int error)>& failed)":
        "goes up from a folder held open to the one holding it (\"..\" of the descriptor), to look at each "
        "folder above the record of the tools chosen, or above a started program's folder, as it stands",
    # A folder where a mount begins, followed up through its own file
    # system: the kernel's table of mounts read, the folder reached again by
    # the path another mount of the same file system shows it at (taken only
    # when it is the very folder, its device and inode), and each folder
    # above it found through ".." of the descriptor.
    "platform/base/SystemFile.cpp:std::string ReadSystemFile(const std::string& path, std::size_t most)":
        "reads a file the kernel makes up as it is read (its table of mounts, its list of locks, a process's "
        "name), which no one else writes",
    "platform/shell/MountedFolder.cpp:namespace shell > const BooksFolder* BooksAboveThrough(const MountLine& shows, "
    "const std::string& root, const struct stat& st, const std::vector<BooksFolder>& books)":
        "reaches a folder again by the path a mount shows it at, taken only when it is the folder held (device and "
        "inode), then goes up through \"..\" of the descriptor; it only refuses",
    "platform/shell/MountedFolder.cpp:namespace shell > const BooksFolder* BooksFolderAboveMount(int fd, "
    "const struct stat& st, const std::vector<BooksFolder>& books)":
        "statx of the open folder's own descriptor (an empty path), for its mount, which fstat does not give",
    # The kernel's own names: of a descriptor open already, and of the
    # running program.
    "platform/base/RegularOpen.cpp:std::string PathOfOpen(int fd)":
        "reads the kernel's name of a descriptor already open: words for it, and whether a folder opened whole was "
        "reached by its very path",
    # Who holds a lock, as the kernel shows it: a process's entry there.
    "platform/base/LockHolders.cpp:ShownProcess ShowProcess(long id)":
        "looks at a process's own entry the kernel makes (/proc/<id>): whose it is and the program it runs; "
        "nothing of the books",
    "platform/base/LockHolders.cpp:HoldsOpen HoldsFileOpen(long id, dev_t device, ino_t inode)":
        "opens a process's list of descriptors the kernel makes (/proc/<id>/fd) and looks at the file each is open "
        "on, to compare it with the lock file held open; nothing of the books",
    "platform/base/LockHolders.cpp:std::vector<long> OwnProcessesHoldingOpen(dev_t device, ino_t inode)":
        "lists the processes the kernel makes an entry for (/proc) and looks at whose each is, to find the user's "
        "own that hold the lock file open; nothing of the books",
    "platform/base/LockHolders.cpp:bool RunsThisProgram(const ShownProcess& process)":
        "looks at the kernel's name of the running program's file, which nothing can swap, to compare it with "
        "another process's",
    "platform/base/Kernel.cpp:DWORD GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size)":
        "reads the kernel's name of the running program's file, which nothing can swap",
    # What the program ships beside itself, and pictures: read-only files,
    # opened without waiting and looked at as opened before a byte is read.
    "platform/base/Resources.cpp:bool IsDir(const std::string& path)":
        "finds the folder of the program's own read-only resources beside its file; nothing of the books",
    "platform/gfx/Bitmap.cpp:HBITMAP LoadBitmapFile(const char* path)":
        "reads a picture the treasurer picked, as the treasurer sees it: opened without waiting, looked at as opened",
    "grid/core/GXDIB.cpp:HGLOBAL GXReadBitmapFile(const std::string& path)":
        "reads a bitmap the program ships or the treasurer names: opened without waiting, looked at as opened",
    "platform/gfx/FontEngine.cpp:namespace fonts > struct Engine > Engine()":
        "loads the fonts configuration the program ships among its resources (fontconfig reads it by its path)",
    "platform/gfx/FontEngine.cpp:namespace fonts > struct Engine > LoadedFace* Load(const std::string& fileKey)":
        "reads, read-only, a font file the fonts configuration found (the program's or the system's fonts); "
        "FreeType takes a font by its path",
    # The system's libraries, loaded by their names from the system's library
    # folders when first needed, and the calls bound in them by name.
    "common/UnitSettings.cpp:const Crypt* TheCrypt() > []":
        "loads the system's password hashing library (libcrypt.so.1) by its name; nothing of the books",
    "platform/host/sdl/SdlLibrary.cpp:namespace platform::sdl > bool Load()":
        "loads the system's SDL library by its name and binds the calls of KESTROVA_SDL_CALLS, each named "
        "\"SDL_\" and its entry there (the check reads the list: none takes a path)",
    "platform/host/sdl/SdlHost.cpp:namespace platform > void InstallXErrorFilter()":
        "loads the system's X library SDL uses, by its name, for its error handler",
    "platform/host/sdl/SdlScreenPlace.cpp:namespace platform::sdl > Calls Bind()":
        "finds the system's SDL and X libraries SDL already loaded, by their names, to ask the X server where a "
        "window stands",
    "platform/host/sdl/SdlHost.cpp:namespace platform > void InstallDisplayLostEnd()":
        "finds the system's X library SDL already loaded, by its name, for the handler that ends the program when "
        "its display goes",
    "platform/print/Printers.cpp:namespace printing > template <typename F> bool Bind(void* lib, const char* name, "
    "F* out)":
        "binds a call of the printing service's library by the name its caller writes (read by the check there)",
    "platform/print/Printers.cpp:namespace printing > const Cups* TheCups() > []":
        "loads the system's printing service library by its name and binds cupsPrintFile2, which prints the job "
        "written first in the program's own temp folder, held open, by that file's path: the service takes no other",
    "platform/print/Printers.cpp:namespace printing > struct Cups":
        "the type of the bound cupsPrintFile2, for the print job's file above",
    # The desktop session's own bus, asked of the folder the session gives.
    "platform/host/sdl/SdlHost.cpp:namespace platform > bool SessionBusAtUsualPlace()":
        "asks whether the desktop session's bus is in the session's runtime folder; nothing of the books",
    # Sockets of the user's own, in a folder no one else can open (the
    # running copy's and the trace monitor's).
    "platform/shell/RunningCopy.cpp:namespace shell > bool PathAddress(const std::string& path, sockaddr_un* addr)":
        "writes the running copy's socket path into its address, for the two calls below",
    "platform/shell/RunningCopy.cpp:namespace shell > bool ListenForSecondStarts(const std::string& name, "
    "UINT pollMs)":
        "binds the running copy's socket through the user's private runtime folder held open (/proc/self/fd/N/name)",
    "platform/shell/RunningCopy.cpp:namespace shell > RaiseAnswer AskRunningCopyToRaise(const std::string& "
    "name, const std::string& titlePart, int timeoutMs)":
        "connects to the running copy's socket through the user's private runtime folder held open "
        "(/proc/self/fd/N/name)",
    "common/Trace.cpp:void SendToMonitor(int depth, const char* text)":
        "sends a trace line to the monitor's socket through its private folder held open (/proc/self/fd/N/name)",
    "tools/tracemon/main.cpp:int main()":
        "the trace monitor, a developer's program, binds its socket in the user's private folder it holds open",
    # Pictures the test automation and the developers' gallery write where
    # their caller says: no book, no folder handed over.
    "platform/testing/AutomationWindows.cpp:namespace automation > bool RenderToPng(HWND hwnd, "
    "const std::string& path)":
        "the test automation's picture of a window, written where the test says (cairo writes a picture by path)",
    "platform/testing/DlgSnapshot.cpp:bool SnapshotToPng(HWND hwnd, const std::string& path, int margin)":
        "the test automation's picture of a dialog, written where the test says (cairo writes a picture by path)",
    "tools/gallery/main.cpp:int WritePng(const char* path)":
        "the developers' gallery writes its picture where the developer names it (cairo writes a picture by path)",
    # The file dialog: the treasurer browses folders as they see them. Each
    # folder is opened once and its names are looked at relative to it; a
    # look that does not answer is told, never taken for a name not there.
    "platform/commdlg/FileSystemList.cpp:namespace commdlg > FolderListing ListFolder(const std::string& folder, "
    "std::string_view patterns)":
        "lists the folder the treasurer browses, each name looked at relative to the folder opened",
    "platform/commdlg/FileSystemList.cpp:namespace commdlg > PathKind KindOf(const std::string& path, int* error)":
        "looks at what the treasurer typed, in the folder holding it, with four answers",
    "platform/commdlg/FileSystemList.cpp:namespace commdlg > bool IsWritable(const std::string& path)":
        "asks whether the treasurer may write the file they chose, in the folder holding it",
}

# The system's calls and the library's functions that take a path, or that
# are the owners' own (the *at calls, relative to a descriptor the owner
# holds).
SYSTEM = set("""
    stat stat64 lstat lstat64 fstatat fstatat64 statx newfstatat access euidaccess eaccess faccessat faccessat2
    statvfs statvfs64 statfs statfs64 readlink readlinkat realpath canonicalize_file_name name_to_handle_at
    opendir scandir scandirat glob glob64 nftw nftw64 ftw ftw64 pathconf
    getxattr lgetxattr setxattr lsetxattr listxattr llistxattr removexattr lremovexattr
    open open64 creat creat64 openat openat64 openat2 fopen fopen64 freopen freopen64
    rename renameat renameat2 unlink unlinkat rmdir remove mkdir mkdirat mknod mknodat mkfifo mkfifoat
    link linkat symlink symlinkat truncate truncate64 chmod lchmod fchmodat fchmodat2 chown lchown fchownat
    utime utimes lutimes futimesat utimensat
    mkstemp mkstemp64 mkstemps mkostemp mkostemps mkdtemp tmpnam tempnam
    chdir chroot pivot_root mount umount umount2 swapon swapoff acct quotactl uselib
    inotify_add_watch fanotify_mark open_tree move_mount fspick mount_setattr ftok shm_open shm_unlink
    bindtextdomain dlopen dlmopen
    execl execle execlp execv execve execvp execvpe execveat posix_spawn posix_spawnp system popen wordexp
    posix_spawn_file_actions_addchdir_np posix_spawn_file_actions_addopen
""".split())
# A socket reached by path: the calls that take an AF_UNIX address (std::bind
# is the functional's, passed by its qualifier).
SOCKETS = {"bind", "connect", "sendto", "sendmsg"}
# The libraries' calls that open, write or load by path.
LIBRARY = set("""
    cairo_surface_write_to_png cairo_image_surface_create_from_png cairo_pdf_surface_create
    cairo_ps_surface_create cairo_svg_surface_create cairo_script_create
    FT_New_Face FT_Attach_File FT_Open_Face
    FcConfigParseAndLoad FcConfigAppFontAddFile FcConfigAppFontAddDir FcConfigSetSysRoot FcConfigFilename
    FcConfigGetFilename FcFileScan FcDirScan FcDirSave FcDirCacheLoad FcDirCacheRead FcDirCacheUnlink
    FcDirCacheValid FcDirCacheClean FcFileIsDir FcFreeTypeQuery FcFreeTypeQueryAll
    SDL_RWFromFile SDL_LoadFile SDL_LoadObject SDL_GetPrefPath SDL_OpenURL SDL_GL_LoadLibrary
    SDL_Vulkan_LoadLibrary SDL_LoadBMP SDL_SaveBMP SDL_LoadWAV SDL_GameControllerAddMappingsFromFile
    cupsPrintFile cupsPrintFile2 cupsPrintFiles cupsPrintFiles2 cupsTempFd cupsTempFile cupsTempFile2
    cupsGetPPD cupsGetPPD2 cupsGetPPD3 ppdOpenFile cupsFileOpen cupsSetServerCertPath
    XReadBitmapFile XWriteBitmapFile
""".split())
# The raw system call, which reaches any call unseen; the numbers it is
# given are named for the call they stand for.
RAW = {"syscall"}
RAW_NUMBER = re.compile(r"(?:SYS_|__NR_)(\w+)$")
# A call bound by its name.
BINDERS = {"dlsym", "dlvsym"}
# The C++ file streams: types, named as they are made.
STREAMS = set("""
    ifstream ofstream fstream wifstream wofstream wfstream basic_ifstream basic_ofstream basic_fstream
    filebuf wfilebuf basic_filebuf
""".split())
# A token whose every use is a call by path relative to the working folder,
# or an AF_UNIX address's path (named even as a member: it is the path).
TOKENS = {"AT_FDCWD", "sun_path"}
# AT_FDCWD spelled as its number, given as an argument or a value.
MINUS_100 = re.compile(r"(?:[(,=?:]|\breturn)\s*(-\s*(?:100|0x64|0144)\b)")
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
# The calls that take one name in a folder held: given a path, they would
# act outside the folder opened. The owners' members, whose names other
# classes' members share (a string's Replace), are named when given a
# string holding "/" or a path joined; the seam's calls in a folder and the
# opens and writers in a folder, whose names are theirs alone, also when
# given "", "." or "..".
IN_FOLDER_MEMBERS = set("""
    LookAt Sub OpenToRead OpenFile ReadFile MakeTemporary Replace WriteWhole Remove RemoveFolder Rename MoveTo
    RemovePlain RenamePlain MakeFolder
""".split())
IN_FOLDER_CALLS = set("""
    OpenAt OpenRegularToRead LookInFolder OpenOwnFileIn OpenOwnStreamIn MakeOwnFileIn OpenPrivateFolderIn
    RemoveOwnFileIn ReadRegularFileAt ReadFileLookedAt WriteFileWhole OpenIn UnlinkInAtStop RenameAtStop RenameIn
    LinkIn MakeFolderIn
""".split())
IN_FOLDER = IN_FOLDER_MEMBERS | IN_FOLDER_CALLS
# A path joined, given where a name belongs.
JOINS = re.compile(r"\b(?:JoinPath|PathOf)\s*\(")

# Every name that reaches something by path, for the names a macro makes
# and the names bound by a string.
BY_PATH = SYSTEM | SOCKETS | LIBRARY | RAW

# Top folders that are not program sources.
OUT_OF_SCOPE = {"tests", "bench", "docs", "res", "scripts", "cmake"}

KEYWORDS = set("""
    return co_return co_yield co_await throw case else do and or not new delete sizeof decltype alignof
    typeid if while for switch goto using
""".split())
TYPE_HEADS = {"struct", "class", "union", "enum", "typename"}
CONTROL = re.compile(r"^(?:if|for|while|switch|catch|else|do|try)\b|\b(?:else|do|try)$")

IDENT = re.compile(r"[A-Za-z_]\w*")


def strip(text):
    """The text with comments, string and character literals and #include
    lines blanked out, lines kept in place; and the string literals, each
    (position of its opening quote, its text as written between the
    quotes)."""
    out = []
    literals = []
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
            literals.append((i, text[i + len(m.group(0)):end - len(m.group(1)) - 2]))
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isdigit()):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                if text[j] == "\\":
                    j += 1
                j += 1
            if c == '"':
                literals.append((i, text[i + 1:j]))
            out.append(c + re.sub(r"[^\n]", " ", text[i + 1:j]) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out), literals


def unescaped(written):
    """The text of a string literal as written, its escapes read (the few
    that name a path: \\\\, \\", \\0, \\/)."""
    return re.sub(r"\\(.)", lambda m: "\0" if m.group(1) == "0" else m.group(1), written)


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
        self.opened_by = {close: o for o, close in self.match.items()}

    def enclosing(self, at, kind="{"):
        """The openings of kind around `at`, outermost first."""
        return [o for o in self.opens if self.text[o] == kind and o < at < self.match[o]]

    def block_end(self, at):
        """The end of the innermost brace block holding `at` (the text's end
        at file scope)."""
        around = self.enclosing(at)
        return self.match[around[-1]] if around else len(self.text)


def normalized(head):
    """A definition's head as one line, its blanks made one way."""
    h = re.sub(r"\s+", " ", head).strip()
    h = re.sub(r"\s*,\s*", ", ", h)
    h = re.sub(r"([(\[<])\s+", r"\1", h)
    h = re.sub(r"\s+([)\]>])", r"\1", h)
    return re.sub(r"\s*::\s*", "::", h)


LAMBDA = re.compile(r"\[[^\[\]]*\]\s*(?:\((?:[^()]|\([^()]*\))*\))?\s*"
                    r"(?:(?:mutable|constexpr|noexcept)\s*|->\s*[\w:<>,*&\s]+)*$")
FUNCTION = re.compile(r"\)\s*(?:(?:const|volatile|noexcept(?:\s*\([^()]*\))?|override|final|&&|&)\s*)*"
                      r"(?:->\s*[^;{}]+)?$")
TYPE = re.compile(r"^(?:(?:template\s*<.*>|typedef|const|static|inline|alignas\s*\([^)]*\))\s*)*"
                  r"(class|struct|union|enum(?:\s+class|\s+struct)?)\b\s*((?:\w|::)*)")


def head_of(blocks, o):
    """What the brace at `o` opens, as a key: a function's signature, a
    lambda's introducer, a class's or a named namespace's head; None for a
    statement's block, an initializer or an unnamed namespace."""
    text = blocks.text
    j = o - 1
    depth = 0
    while j >= 0:
        c = text[j]
        if c == "}" and depth == 0 and j in blocks.opened_by:
            # A member's braced initial value in a constructor's list
            # (", b_{}") is part of the head; any other block ends it.
            inner = blocks.opened_by[j]
            before = text[:inner].rstrip()
            if re.search(r"[,:]\s*[A-Za-z_][\w:]*$", before):
                j = inner - 1
                continue
            break
        if c in ")]":
            depth += 1
        elif c in "([":
            if depth == 0:
                break
            depth -= 1
        elif depth == 0 and c in ";{}":
            break
        j -= 1
    head = normalized(re.sub(r"^\s*(?:(?:public|private|protected)\s*:(?!:)\s*)+", "", text[j + 1:o]))
    if not head or CONTROL.search(head):
        return None
    lam = LAMBDA.search(head)
    if lam:
        before = re.search(r"(\w+|[\])>])\s*$", head[:lam.start()])
        if not before or before.group(1) in KEYWORDS:
            return normalized(head[lam.start():])
    m = TYPE.search(head)
    if m and "(" not in head[:m.start()]:
        return normalized(m.group(1) + " " + m.group(2))
    m = re.match(r"(?:inline\s+)?namespace\s*((?:\w|::)*)", head)
    if m:
        return "namespace " + m.group(1) if m.group(1) else None
    if "(" in head and (FUNCTION.search(head) or re.search(r"\)\s*:\s*[A-Za-z_]", head)) \
            and not re.search(r"=\s*$", head):
        return head
    return None


class Scopes:
    """The definitions around each place of a stripped text (read without
    its preprocessor's lines, whose braces are a macro's)."""

    def __init__(self, text):
        code = re.sub(r"(?m)^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
        self.blocks = Blocks(code)
        self.heads = {o: head_of(self.blocks, o) for o in self.blocks.opens if code[o] == "{"}

    def key(self, at):
        """The definitions holding `at`, outermost first, as the allowed list
        names them ("" at file scope)."""
        return " > ".join(h for h in (self.heads[o] for o in self.blocks.enclosing(at)) if h)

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




def argument_spans(text, at):
    """The top-level arguments of the call whose "(" is at `at`: (from, to)
    each, and where the call ends."""
    spans, depth, start = [], 0, at + 1
    for k in range(at, len(text)):
        c = text[k]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                if text[start:k].strip():
                    spans.append((start, k))
                return spans, k
        elif c == "," and depth == 1:
            spans.append((start, k))
            start = k + 1
    return spans, len(text)


def literals_in(literals, start, end):
    """The texts of the string literals between `start` and `end`."""
    return [unescaped(written) for at, written in literals if start <= at < end]


def no_single_name(text, literals, start, end, strict):
    """Whether the argument between `start` and `end` gives a path where one
    name belongs: a string holding "/" (or a NUL), a path joined, and with
    `strict` a string "", "." or ".."."""
    if JOINS.search(text[start:end]):
        return True
    for words in literals_in(literals, start, end):
        if "/" in words or "\0" in words or (strict and words in ("", ".", "..")):
            return True
    return False


def binder_found(text, literals, open_at):
    """What a dlsym at the "(" at `open_at` binds that reaches something by
    path, or a name the check cannot read; None when neither."""
    spans, _ = argument_spans(text, open_at)
    if len(spans) < 2:
        return None
    start, end = spans[1]
    words = literals_in(literals, start, end)
    plain = re.fullmatch(r'\s*"\s*"\s*', text[start:end]) is not None
    if not plain or len(words) != 1:
        return "a call bound by a name the check cannot read"
    if words[0] in BY_PATH:
        return f'the call "{words[0]}" bound by its name'
    return None


class Source:
    """A program source as read: its stripped text, literals, braces and
    definitions."""

    def __init__(self, relative, raw):
        self.relative = relative
        self.text, self.literals = strip(raw)
        self.blocks = Blocks(self.text)
        self.scopes = Scopes(self.text)

    def line(self, at):
        return self.text.count("\n", 0, at) + 1


DEFINE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+([A-Za-z_]\w*)(\(([^)]*)\))?", re.M)


class Macro:
    """A function-like macro: its parameters and its body's span."""

    def __init__(self, source, name, params, start, end):
        self.source, self.name, self.params, self.start, self.end = source, name, params, start, end

    def made(self, args):
        """The names and strings its body makes of `args` by pasting (##) or
        by making a string of a parameter (#), each with whether it was made
        of what can be read."""
        body = self.source.text[self.start:self.end]
        tokens = [(m.group(0), m.start()) for m in
                  re.finditer(r"##|#|\"[^\"\n]*\"|[A-Za-z_]\w*|\d\w*|\S", body)]
        value = {p: a for p, a in zip(self.params, args)}

        def text_of(token):
            if token in value:
                return value[token] if re.fullmatch(r"\w+", value[token]) else None
            return token if re.fullmatch(r"\w+", token) else None

        made = []
        k = 0
        while k < len(tokens):
            if k + 1 < len(tokens) and tokens[k + 1][0] == "##":
                parts = [tokens[k][0]]
                while k + 2 < len(tokens) and tokens[k + 1][0] == "##":
                    parts.append(tokens[k + 2][0])
                    k += 2
                pieces = [text_of(p) for p in parts]
                made.append(("".join(pieces), True) if None not in pieces else ("##".join(parts), False))
            elif tokens[k][0] == "#" and k + 1 < len(tokens) and tokens[k + 1][0] in value:
                # The string made of a parameter, with the strings beside it.
                words = value[tokens[k + 1][0]]
                b = k - 1
                while b >= 0 and tokens[b][0].startswith('"'):
                    words = self.literal_at(self.start + tokens[b][1]) + words
                    b -= 1
                a = k + 2
                while a < len(tokens) and tokens[a][0].startswith('"'):
                    words += self.literal_at(self.start + tokens[a][1])
                    a += 1
                made.append((words, re.fullmatch(r"\w+", value[tokens[k + 1][0]]) is not None))
                k += 1
            k += 1
        return made

    def literal_at(self, at):
        for where, written in self.source.literals:
            if where == at:
                return unescaped(written)
        return ""

    def makes_names(self):
        body = self.source.text[self.start:self.end]
        return "##" in body or any(re.search(r"(?<!#)#\s*" + re.escape(p) + r"\b", body) for p in self.params)


def macros_of(sources):
    """Every function-like macro of the sources, by name."""
    found = {}
    for source in sources:
        for m in DEFINE.finditer(source.text):
            if m.group(2) is None:
                continue
            end = m.end()
            while True:
                newline = source.text.find("\n", end)
                if newline < 0:
                    end = len(source.text)
                    break
                end = newline
                if source.text[:newline].rstrip(" \t").endswith("\\"):
                    end = newline + 1
                    continue
                break
            params = [p.strip() for p in m.group(3).split(",") if p.strip()]
            found.setdefault(m.group(1), []).append(Macro(source, m.group(1), params, m.end(), end))
    return found


CALLED = re.compile(r"[ \t]*\(")
HANDED = re.compile(r"([A-Za-z_]\w*)\s*\(([^()]*)$")


def uses_of(name, macros, sources, depth=0):
    """Where the macro `name` is used and with what: (source, position,
    arguments) for each invocation (through a macro whose parameter it is
    given, that macro's uses), and for each entry of an X-macro's list it
    is handed to."""
    uses = []
    for source in sources:
        for m in re.finditer(r"\b" + re.escape(name) + r"\b", source.text):
            inside = next((mac for defs in macros.values() for mac in defs
                           if mac.source is source and mac.start <= m.start() < mac.end), None)
            if inside is not None and inside.name == name:
                continue
            if CALLED.match(source.text, m.end()):
                at = source.text.index("(", m.end())
                spans, _ = argument_spans(source.text, at)
                args = [source.text[a:b].strip() for a, b in spans]
                if inside is not None and depth < 4 and any(a in inside.params for a in args):
                    for outer_source, where, outer_args in uses_of(inside.name, macros, sources, depth + 1):
                        given = dict(zip(inside.params, outer_args))
                        uses.append((outer_source, where, [given.get(a, a) for a in args]))
                else:
                    uses.append((source, m.start(), args))
            else:
                # Handed to an X-macro: the list's entries are its uses.
                call = HANDED.search(source.text, 0, m.start())
                if not call or call.group(1) not in macros:
                    continue
                index = len(call.group(2).split(",")) - 1
                for lister in macros[call.group(1)]:
                    if index >= len(lister.params):
                        continue
                    param = lister.params[index]
                    body = lister.source.text[lister.start:lister.end]
                    for e in re.finditer(r"\b" + re.escape(param) + r"\s*\(", body):
                        at = lister.start + e.end() - 1
                        spans, _ = argument_spans(lister.source.text, at)
                        uses.append((lister.source, lister.start + e.start(),
                                     [lister.source.text[a:b].strip() for a, b in spans]))
    return uses


def named(name):
    """Whether a name made by a macro, or bound by a string, is one the
    check flags wherever it is written."""
    number = RAW_NUMBER.match(name)
    return name in BY_PATH or name in STREAMS or name in TOKENS or name in HELPERS or \
        (number is not None and number.group(1) in BY_PATH)


def pasted_in(sources):
    """Each name a macro makes that the check flags, or makes of what it
    cannot read: (source, position, what)."""
    macros = macros_of(sources)
    found = []
    for name, definitions in sorted(macros.items()):
        for macro in definitions:
            if not macro.makes_names():
                continue
            for source, where, args in uses_of(name, macros, sources):
                for made, readable in macro.made(args):
                    if not readable:
                        found.append((source, where, f"a name made by the macro {name} of what the check "
                                                     f"cannot read ({made})"))
                    elif named(made):
                        found.append((source, where, f"{made} (made by the macro {name})"))
    return found


def calls_in(source):
    """Each flagged mention in a source: (position, what)."""
    text, literals = source.text, source.literals
    blocks = source.blocks
    fs_names, seam_names, opened_fs, opened_seam = namespaces(text)
    uses_fs = "filesystem" in text
    shadows = []  # (name, from, to): a name the file declares for itself there
    found = []
    for m in IDENT.finditer(text):
        name = m.group(0)
        start = m.start()
        if name in TOKENS:
            if name == "sun_path" or token_before(text, start) not in (".", "->"):
                found.append((start, name))
            continue
        number = RAW_NUMBER.match(name)
        if number:
            if number.group(1) in BY_PATH:
                found.append((start, f"{name} (the raw call of {number.group(1)})"))
            continue
        if name not in SYSTEM and name not in SOCKETS and name not in LIBRARY and name not in RAW \
                and name not in BINDERS and name not in STREAMS and name not in FILESYSTEM and name not in SEAM \
                and name not in HELPERS and name not in IN_FOLDER \
                and not any(name in statics for statics in FRAMEWORK.values()):
            continue
        qualifier, qstart = qualifier_before(text, start)
        before = token_before(text, qstart)
        after = token_after(text, m.end())
        open_at = text.index("(", m.end()) if after == "(" else -1
        declared = before not in (".", "->") and (declares(text, qstart) or declares(text, start))
        if name in IN_FOLDER and open_at >= 0 and not declared:
            # Member or not: given a path, it would act outside its folder.
            spans, _ = argument_spans(text, open_at)
            strict = name in IN_FOLDER_CALLS
            # Relative to the working folder it is a path (AT_FDCWD is named).
            if not any(text[a:b].strip() == "AT_FDCWD" for a, b in spans) and \
                    any(no_single_name(text, literals, a, b, strict) for a, b in spans):
                found.append((start, f"{qualifier}{name} given a path where one name in a folder belongs"))
        if before in (".", "->") or before in TYPE_HEADS:
            continue  # a member, or a type (struct stat)
        if qualifier not in ("", "::") and declares(text, qstart):
            continue  # its definition (bool CFile::Remove(...)), not a use
        ns = qualifier[:-2] if qualifier.endswith("::") else ""
        what = None
        if name in STREAMS and qualifier in ("", "::", "std::"):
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
            if qualifier == "" and declares(text, start):
                # The file's own name: it stands for that, not the system's,
                # to the end of its scope (a helper's definition is the
                # helper itself).
                if name not in HELPERS:
                    shadows.append((name, start, scope_of(blocks, start)))
                continue
            if after in (".", "->", "[", "::"):
                continue  # a variable of that name, used as one
            if qualifier == "" and any(s == name and a <= start <= b for s, a, b in shadows):
                continue
            plain = qualifier in ("", "::")
            if name in SYSTEM:
                if name == "remove" and open_at >= 0 and arguments(text, open_at) != 1:
                    continue  # the algorithm
                what = qualifier + name
            elif name in SOCKETS and plain:
                what = qualifier + name + " (a socket's address)"
            elif name in LIBRARY and plain:
                what = qualifier + name
            elif name in RAW and plain:
                spans, _ = argument_spans(text, open_at) if open_at >= 0 else ([], 0)
                first = text[spans[0][0]:spans[0][1]].strip() if spans else ""
                what = qualifier + name + (f"({first}, ...)" if first else "")
            elif name in BINDERS and plain and open_at >= 0:
                bound = binder_found(text, literals, open_at)
                what = f"{qualifier}{name}: {bound}" if bound else None
            elif name in HELPERS and plain:
                if name in HELPER_ARGUMENTS and open_at >= 0 and arguments(text, open_at) != HELPER_ARGUMENTS[name]:
                    continue
                what = name
            elif name in FILESYSTEM and qualifier == "" and (opened_fs or uses_fs) and after == "(":
                what = "std::filesystem::" + name
            elif name in SEAM and qualifier == "" and opened_seam and after == "(":
                what = "filecalls::" + name
        if what:
            found.append((start, what))
    # A library's call by path named in a string (bound by its name).
    for at, written in literals:
        if unescaped(written) in LIBRARY:
            found.append((at, f'"{unescaped(written)}" (a call by path named in a string)'))
    for m in MINUS_100.finditer(text):
        found.append((m.start(1), f"AT_FDCWD spelled {re.sub(r'[ ]', '', m.group(1))}"))
    return found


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


def found_in(root):
    """Every flagged mention outside the owners: (source, position, what),
    in the order of the files and lines."""
    program = []
    for relative, full in sources(root):
        with open(full, encoding="latin-1") as f:
            program.append(Source(relative, f.read()))
    found = [(source, at, what) for source in program if source.relative not in OWNERS
             for at, what in calls_in(source)]
    found += [(source, at, what) for source, at, what in pasted_in(program) if source.relative not in OWNERS]
    return sorted(found, key=lambda f: (f[0].relative, f[1], f[2]))


def check(root, allowed=None):
    """The faults found: a line each."""
    allowed = ALLOWED if allowed is None else allowed
    faults = []
    used = set()
    for source, at, what in found_in(root):
        key = source.scopes.key(at)
        place = f"{source.relative}:{key}"
        if place in allowed:
            used.add(place)
            continue
        faults.append(f"{source.relative}:{source.line(at)}: {what} in {key or 'file scope'}: reaches something by "
                      f"path outside the owners (ask the folder's owner, common/OwnedFolder.h)")
    for place in sorted(allowed):
        if place not in used:
            faults.append(f"{place}: allowed, but reaches nothing by path any more: take it off the list")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"file_looks: {len(faults)} fault(s)")
        return 1
    print(f"file_looks: no program source reaches anything by path outside the owners and {len(ALLOWED)} "
          f"allowed places")
    return 0


if __name__ == "__main__":
    sys.exit(main())
