// The programs that run what they are given as a program: shells and
// script interpreters (sh, bash, python3, perl, node, ...), the dynamic
// loader, and the programs that start their arguments (env, nohup, sudo, a
// terminal emulator, ...). Handed a file, each would run it. Judged by the
// name the program goes by, a version after it included ("python3.11",
// "perl5.36", "ld-linux-x86-64.so.2"): a tool handed a file of the books is
// never one of them.
#pragma once

#include <string>

namespace shell {

bool RunsWhatItIsGiven(const std::string& programName);

}  // namespace shell
