// The user manual: "UserManual.pdf", made at build time, ships beside the
// programs; an installation keeps its copy in the program folder, where the
// Help commands open it (platform/shell/Help.h).
#pragma once

#include <string>

#include "common/Outcome.h"

class OwnedFolder;
namespace shell {
struct ManualIndex;
}

inline constexpr char kUserManualName[] = "UserManual.pdf";

// Where the sections of the manual the program was built with lie: made
// by the build with the manual itself (tools/usermanual), and handed to
// the platform's Help by each program (shell::SetManualIndexOfApplication).
const shell::ManualIndex& UserManualIndex();

// The manual beside the running program: the one the conversion wizard's
// help opens, before it has installed it anywhere.
std::string ShippedUserManual();
// Copies the manual that ships with the running program into the program
// folder `programFolder` (held open; `shown` names it in the words), written
// whole over any older copy. The shipped manual lies in the running
// program's folder, or in the folder above it for a developer program
// built one folder below the programs (tools/sampleinst). `read`, when
// given, tells whether the shipped manual was read: a failure with it set
// is the program folder's, which did not take the write.
Outcome InstallUserManual(const OwnedFolder& programFolder, const std::string& shown, bool* read = nullptr);
