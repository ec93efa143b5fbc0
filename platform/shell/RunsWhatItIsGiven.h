// The programs that run what they are given as a program: shells and
// script interpreters (sh, bash, python3, perl, node, ...), Python's tools
// that import or run a file (pydoc3, cProfile.py), the dynamic loader and
// its tracers (sotruss), the programs that start their arguments (env,
// nohup, sudo, a terminal emulator, ...), and the build tools, which run
// what the build file of the folder they start in says (make, ninja).
// Handed a file, each would run it. Judged by the name the program goes
// by, a version or a file ending after it included ("python3.11",
// "perl5.36", "ld-linux-x86-64.so.2", "cProfile.py"): no tool is one of
// them. A second guard only: a copy or a hard link under another name
// passes it, so a tool runs only once the treasurer chose it on this
// computer (app/ToolPrograms.h).
#pragma once

#include <string>

namespace shell {

bool RunsWhatItIsGiven(const std::string& programName);

}  // namespace shell
