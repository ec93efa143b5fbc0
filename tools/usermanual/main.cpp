// usermanual: makes the user manual the Help commands open, UserManual.pdf,
// from its text kept in the repository (res/manual/*.txt), at build time.
#include <cstdio>
#include <string>

#include "common/RegularFile.h"
#include "tools/usermanual/ManualIndexSource.h"
#include "tools/usermanual/ManualPdf.h"
#include "tools/usermanual/ManualSource.h"

namespace {

const char kUsage[] =
    "usage: usermanual --out FILE [--index SOURCE] TEXT...\n"
    "  writes the user manual FILE (a PDF) from the manual's text files, in the order given,\n"
    "  and SOURCE, the index of its sections the programs are built with (C++)\n";

}  // namespace

// Returns 0 when the manual is written or help was asked for, 1 when a file cannot be read,
// understood or written, and 2 for wrong usage. Texts are read as they are met, each adding to the
// same source, so their order is the manual's.
int main(int argc, char** argv) {
  std::string out, index;
  manual::Source source;
  int texts = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
      continue;
    }
    if (a == "--index" && i + 1 < argc) {
      index = argv[++i];
      continue;
    }
    // An "--out" or "--index" that comes last, with no value after it, ends here too and gives the
    // usage.
    if (a.rfind("-", 0) == 0) {
      std::fputs(kUsage, a == "--help" ? stdout : stderr);
      return a == "--help" ? 0 : 2;
    }
    std::string text, why, problem;
    if (!ReadRegularFile(a, 1 << 24, &text, &why)) {
      std::fprintf(stderr, "usermanual: cannot read %s: %s\n", a.c_str(), why.c_str());
      return 1;
    }
    if (!manual::ReadManualText(text, a, &source, &problem)) {
      std::fprintf(stderr, "usermanual: %s\n", problem.c_str());
      return 1;
    }
    ++texts;
  }
  if (out.empty() || texts == 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string problem;
  manual::ManualLayout made;
  // The PDF comes first because the index is made from the layout it yields. When the index then
  // fails, the PDF has already been written.
  if (!manual::WriteManualPdf(source, out, &made, &problem) ||
      (!index.empty() && !manual::WriteWhole(index, manual::ManualIndexSource(made), &problem))) {
    std::fprintf(stderr, "usermanual: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}
