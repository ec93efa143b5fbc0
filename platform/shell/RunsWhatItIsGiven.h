// The programs that run what they are given as a program: shells and script
// interpreters (sh, rbash, python3, perl, node, regina, lli, ...), the test
// runners that run the scripts they are given (prove, bats), Python's tools
// that import or run a file (pydoc3, cProfile.py), the dynamic loader and
// its tracers (sotruss), the programs that start their arguments (env,
// nohup, sudo, prlimit, setpriv, setarch and its machine names linux64,
// x86_64, ..., the compiler wrappers ccache and distcc, luit, systemd-cat, a
// terminal emulator, ...), and the build tools, which run what the build
// file of the folder they start in says (make, ninja). Handed a file, each
// would run it. Judged by the name the program goes by, a version or a file
// ending after it included ("python3.11", "perl5.36",
// "ld-linux-x86-64.so.2", "cProfile.py"): no tool is one of them.
//
// A second guard only: no list of names is complete, and a copy or a hard
// link under another name passes it, and a program may act on its file
// in ways no list foresees (unpack it, run a line of it as a command).
// What holds: a tool runs only once the treasurer chose it on this
// computer (app/ToolPrograms.h); Notepad, the one tool handed a file, is
// only a program this computer's desktop knows as an editor of text,
// judged by the file that runs (platform/shell/TextEditors.h); and a
// program that starts the file it is given starts it through the system,
// which runs no file without an execute mark, which the notes file handed
// to Notepad never carries.
#pragma once

#include <string>

namespace shell {

bool RunsWhatItIsGiven(const std::string& programName);

}  // namespace shell
