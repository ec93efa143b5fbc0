// The help topics a section of the manual answers, as the program asks for
// them: a dialog's F1 and Help button ask for its template's help context,
// F1 over a menu command for the command's; the manual holds a named
// destination "context-<number>" for each (platform/shell/Help.h).
#pragma once

#include <string>
#include <vector>

#include "tools/usermanual/ManualSource.h"

namespace manual {

// The destination names of `section`'s topics. False with `problem` when
// a dialog template or a menu command it names is not the program's, or
// a help context it names is no number.
bool TopicsOfSection(const Section& section, std::vector<std::string>* names, std::string* problem);

}  // namespace manual
