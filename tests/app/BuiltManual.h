// The user manual this build made (tools/usermanual), read back as a PDF
// viewer reads it (pdfinfo of poppler-utils): its named destinations, each
// with its page and the height it leads to. The files that include this
// are given the manual's path (KESTROVA_USER_MANUAL) by the build.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

inline std::string BuiltManual() { return KESTROVA_USER_MANUAL; }

struct ManualDestination {
  int page = 0;        // from 1
  double fromTop = 0;  // points from the page's top edge
};

// Every named destination of `pdf`; empty when it cannot be read.
inline std::map<std::string, ManualDestination> ManualDestinations(const std::string& pdf) {
  std::map<std::string, ManualDestination> found;
  const std::string command = "pdfinfo -dests '" + pdf + "' 2>/dev/null";
  std::FILE* in = ::popen(command.c_str(), "r");
  if (in == nullptr) return found;
  std::string all;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) all.append(buffer, n);
  ::pclose(in);
  // Lines as `   4 [ XYZ    0  584 null      ] "context-124928"`; the
  // height is counted from the page's bottom, 792 points high.
  std::istringstream lines(all);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t open = line.find("[ XYZ"), quote = line.find('"');
    if (open == std::string::npos || quote == std::string::npos) continue;
    ManualDestination d;
    d.page = std::atoi(line.c_str());
    std::istringstream view(line.substr(open + 5));
    double left = 0, top = 0;
    view >> left >> top;
    d.fromTop = 792 - top;
    found[line.substr(quote + 1, line.rfind('"') - quote - 1)] = d;
  }
  return found;
}
