// The index of the manual's sections the programs are built with
// (platform/shell/ManualIndex.h), written as a C++ source that defines
// UserManualIndex() (common/UserManual.h) from the manual as written.
#pragma once

#include <string>

#include "tools/usermanual/ManualPdf.h"

namespace manual {

std::string ManualIndexSource(const ManualLayout& made);

}  // namespace manual
