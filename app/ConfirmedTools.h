// The programs the treasurer chose as tools on this computer. The settings
// file that names the tools ("udata4.dat") may have come from elsewhere: a
// program folder copied from a stick, a backup set restored with its
// program files. So a tool it names is run only once the treasurer has
// confirmed that program here (asked once, naming it), or chose it on the
// Tools page of the preferences. What was confirmed is kept in a file of
// the user's own outside the program folder, which no copy of the program
// folder and no restore brings along: "tools4.txt" in
// $XDG_CONFIG_HOME/kestrova (else ~/.config/kestrova), lines of
// "Program = <full path>" ending in CR LF.
#pragma once

#include <string>
#include <vector>

#include "common/Outcome.h"

class OwnedFolder;

// The most the record is taken to hold: many times the programs anyone
// confirms.
inline constexpr long long kConfirmedToolsLimit = 64 * 1024;

// The record's name in its folder.
inline constexpr char kConfirmedToolsName[] = "tools4.txt";

// The folder of the record: $XDG_CONFIG_HOME/kestrova when that is a full
// path, else $HOME/.config/kestrova; empty when neither names one (nothing
// is then kept beyond the run).
std::string ConfirmedToolsFolder();

// The programs of a record's text; failed, saying why, when a line is none
// of its lines or names no full path.
Outcome ParseConfirmedTools(const std::string& text, std::vector<std::string>* programs);
// The record's text for `programs` (failed when one holds a line break or
// another control character).
Outcome ConfirmedToolsText(const std::vector<std::string>& programs, std::string* text);

// The programs the record in `folder` names: done with none when it is not
// there; failed, saying why, when it cannot be read, is not a regular file
// of the user's own, or does not read.
Outcome ReadConfirmedTools(const OwnedFolder& folder, std::vector<std::string>* programs);

// Whether the program at `path` was confirmed on this computer: named by
// the record.
bool ToolConfirmed(const std::string& path);
// Keeps the program at `path` as confirmed in the record (made when
// missing, private to the user). Failed, saying why, when it could not be
// kept: a record that does not read is never written over. The program is
// then asked about again at its next start.
Outcome ConfirmTool(const std::string& path);
