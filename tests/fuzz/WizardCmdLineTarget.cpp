// The conversion wizard's command line: split into switches and applied to
// a conversion job (every refusal shown and answered).
#include <string>

#include "fuzz/FuzzTargets.h"
#include "wizard/CmdLine.h"
#include "wizard/Conversion.h"

namespace fuzz {

void WizardCommandLine(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string line(reinterpret_cast<const char*>(data), size);
  CCmdLine parsed;
  parsed.Parse(line);
  FuzzCheck(parsed.Names().size() == parsed.Values().size(), "every switch has its value");
  for (const std::string& value : parsed.Values())
    FuzzCheck(value.empty() || (value[0] != ' ' && value[0] != '\t'), "a value starts with no blank");
  // The status file is named but never written here: the job is not run.
  CConversion job;
  job.ParseCommandLine(line);
  FuzzCheck(job.GetAppType() >= 0 && job.GetAppType() <= 6, "the application type stays one of the seven");
}

}  // namespace fuzz
