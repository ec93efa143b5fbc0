// The readers of files and texts, each as one function over arbitrary
// bytes. The coverage-guided fuzzers call them with generated inputs; the
// normal test run calls them with every input kept in corpus/<name>/ (the
// inputs that once exposed a fault, and seeds).
//
// A target returns normally for any input: a fault shows as a sanitizer
// report or an abort (a broken round trip calls FuzzCheck).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace fuzz {

using Target = void (*)(const std::uint8_t* data, std::size_t size);

#define FUZZ_TARGET(name, function) void function(const std::uint8_t* data, std::size_t size);
#include "fuzz/FuzzTargetList.h"
#undef FUZZ_TARGET

struct NamedTarget {
  const char* name;  // also the corpus folder's name
  Target run;
};
inline constexpr NamedTarget kTargets[] = {
#define FUZZ_TARGET(name, function) {#name, function},
#include "fuzz/FuzzTargetList.h"
#undef FUZZ_TARGET
};

// At the start of every input: every message box and dialog is answered
// (OK, Yes, Yes To All) so that readers run their whole way.
void PrepareRun();
// A private folder for the target's files, removed at exit.
const std::string& WorkFolder();
// Aborts with the text when a property of the reader does not hold.
void FuzzCheck(bool holds, const char* what);
void WriteWhole(const std::string& path, const std::uint8_t* data, std::size_t size);
// Each file of `folder` (not below it) by its name, with its bytes: what a
// target compares before and after a reader that may change the folder.
std::map<std::string, std::string> FolderFiles(const std::string& folder);
// Said by a target when its input reached the reader it is for: past the
// target's own set-up and any wall in front of the reader (a manifest's
// checksum, a year that must open first). The normal test run fails a
// target none of whose kept inputs reaches its reader, so that a wall
// built later (or a target that refuses its own input) cannot leave a
// reader unfuzzed unnoticed.
void ReachedReader();
// How many inputs reached their reader so far in this process.
long ReachedReaderCount();

}  // namespace fuzz
