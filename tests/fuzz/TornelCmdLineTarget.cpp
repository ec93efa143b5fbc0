// The main program's own command line, as its start reads it to choose
// the host: the input is its arguments (split at NUL bytes) after the
// program's name; the environment's KESTROVA_HEADLESS is the first of
// them, or not set when that is empty.
//
// Properties: only an argument "--headless" asks for no display, wherever
// it stands; the environment asks for none when it is set to anything but
// "" or "0".
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "platform/host/sdl/SdlHost.h"

namespace fuzz {

void TornelCommandLine(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\0') words.emplace_back();
    else words.back() += static_cast<char>(data[i]);
  }
  const std::string environment = words.front();
  words.front() = "tornel";
  std::vector<char*> argv;
  bool asked = false;
  for (std::string& word : words) {
    argv.push_back(word.data());
    if (argv.size() > 1 && word == "--headless") asked = true;
  }
  const int argc = static_cast<int>(argv.size());
  argv.push_back(nullptr);
  if (environment.empty()) ::unsetenv("KESTROVA_HEADLESS");
  else ::setenv("KESTROVA_HEADLESS", environment.c_str(), 1);
  ReachedReader();
  const bool headless = platform::HeadlessRequested(argc, argv.data());
  ::setenv("KESTROVA_HEADLESS", "1", 1);
  const bool environmentAsks = !environment.empty() && environment != "0";
  FuzzCheck(headless == (asked || environmentAsks), "only --headless or the environment asks for no display");
}

}  // namespace fuzz
