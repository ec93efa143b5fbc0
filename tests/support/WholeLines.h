// What a started program (a recording opener, a tool) wrote into a file,
// read only as whole lines: the program writes while the test reads, and a
// line counts once its line end is there, never a word still being written.
#pragma once

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The lines of `path` that are ended so far.
inline std::vector<std::string> WholeLinesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  for (std::size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    lines.push_back(text.substr(from, end - from));
  return lines;
}

// Waits (5 s at most, or `patienceMs`) until `path` holds `count` whole
// lines, and gives the whole lines it holds then.
inline std::vector<std::string> WholeLinesWritten(const std::string& path, std::size_t count, int patienceMs = 5000) {
  std::vector<std::string> lines = WholeLinesOf(path);
  for (int i = 0; i < patienceMs / 10 && lines.size() < count; ++i) {
    ::usleep(10000);
    lines = WholeLinesOf(path);
  }
  return lines;
}
