// The conversion wizard's command line: split into switches and applied to
// a conversion job (every refusal shown and answered); as the program's
// arguments, also read as its start reads them (its usage, the arguments it
// does not know).
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "wizard/CmdLine.h"
#include "wizard/Conversion.h"

namespace fuzz {

void WizardCommandLine(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string line(reinterpret_cast<const char*>(data), size);
  CCmdLine parsed;
  ReachedReader();
  parsed.Parse(line);
  FuzzCheck(parsed.Names().size() == parsed.Values().size(), "every switch has its value");
  for (const std::string& value : parsed.Values())
    FuzzCheck(value.empty() || (value[0] != ' ' && value[0] != '\t'), "a value starts with no blank");
  // The same bytes as the program's arguments (split at NUL bytes): every
  // argument that is no switch is a value as it stands.
  std::vector<std::string> arguments(1);
  for (char c : line) {
    if (c == '\0') arguments.emplace_back();
    else arguments.back() += c;
  }
  CCmdLine split;
  split.Parse(arguments);
  std::vector<std::string> words, values;
  for (const std::string& argument : arguments)
    if (!argument.empty() && argument[0] != '-' && !(argument[0] == '/' && argument.size() == 2)) words.push_back(argument);
  for (const std::string& v : split.Values())
    if (!v.empty()) values.push_back(v);
  FuzzCheck(values == words, "every argument reaches its switch unchanged");
  // What the program's start asks of them: the arguments it does not know
  // are named as they were written, in their order, each in the words.
  const ArgumentsAsked asked = ReadArguments(arguments);
  std::size_t next = 0;
  for (const std::string& unknown : asked.unknown) {
    FuzzCheck(unknown != "--headless", "the platform's own switch is known");
    while (next < arguments.size() && arguments[next] != unknown) ++next;
    FuzzCheck(next++ < arguments.size(), "an unknown argument is one given, in its order");
  }
  if (!asked.unknown.empty()) {
    const std::string told = UnknownArgumentsWords(asked.unknown);
    for (const std::string& unknown : asked.unknown)
      FuzzCheck(told.find("\"" + unknown + "\"") != std::string::npos, "the words name every unknown argument");
  }
  // The status file is named but never written here: the job is not run.
  CConversion job;
  job.ParseCommandLine(line);
  FuzzCheck(job.GetAppType() >= 0 && job.GetAppType() <= 6, "the application type stays one of the seven");
}

}  // namespace fuzz
