// The transfer out: the active scouts and adults as the member files of the
// sibling membership program (type 0), or the friends-of-scouting totals
// of each contribution year as the district program's transfer file
// (type 1). Both only read the loaded year and show their own messages.
#pragma once

#include <string>

#include "exchange/SiblingProgram.h"

void TransferData(int type, const char* folder);
void WriteMemberTransferFiles(const char* folder);
void WriteFosTransferFile(const char* folder);

// The sibling program's member files of the unit's kind in `folder`.
std::string SiblingScoutsFile(const char* folder);
std::string SiblingAdultsFile(const char* folder);
// The district transfer file in `folder` ("Troop 123 FOS Transfer.xfr"),
// named by the unit number the stored unit settings hold; empty, `why`
// saying why and naming their file, when those do not read whole.
std::string FosTransferFile(const char* folder, std::string* why);
