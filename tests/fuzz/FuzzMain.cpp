// The entry of the coverage-guided fuzzers: one program for every target
// of fuzz/FuzzTargets.h, linked once. It is started under the name
// fuzz_<name> (a link the build makes for each target) and fuzzes the
// target of that name.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/FuzzTargets.h"

namespace {

fuzz::Target chosen = nullptr;

// The target the program's name `program` (a path) names, or nullptr.
fuzz::Target TargetNamed(const char* program) {
  const char* slash = std::strrchr(program, '/');
  const char* name = slash ? slash + 1 : program;
  constexpr char kPrefix[] = "fuzz_";
  if (std::strncmp(name, kPrefix, sizeof kPrefix - 1) != 0) return nullptr;
  name += sizeof kPrefix - 1;
  for (const fuzz::NamedTarget& t : fuzz::kTargets)
    if (std::strcmp(t.name, name) == 0) return t.run;
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  chosen = *argc > 0 ? TargetNamed((*argv)[0]) : nullptr;
  if (chosen == nullptr) {
    std::fprintf(stderr, "%s: start this program as fuzz_<name>, one of:", *argc > 0 ? (*argv)[0] : "fuzz");
    for (const fuzz::NamedTarget& t : fuzz::kTargets) std::fprintf(stderr, " %s", t.name);
    std::fprintf(stderr, "\n");
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  chosen(data, size);
  return 0;
}
