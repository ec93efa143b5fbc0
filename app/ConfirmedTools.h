// The programs the treasurer chose as tools on this computer. The settings
// file that names the tools ("udata4.dat") may have come from elsewhere: a
// program folder copied from a stick, a backup set restored with its
// program files. So a tool runs only when the treasurer chose that very
// program here, typing it or browsing to it on the Tools page of the
// preferences (app/PrefTools.h); a program the settings name is shown
// there and never started, nor asked about, until then. What was chosen
// is kept in a record of the user's own outside the program folder, which
// no copy of the program folder and no restore brings along: "tools4.txt"
// in $XDG_CONFIG_HOME/kestrova (else ~/.config/kestrova), lines of
// "Program = <full path>" ending in CR LF.
//
// The record decides which programs run, so it is read (and written) only
// where the user alone decides what it holds: the record a regular file of
// the user's own that no one else may write; its folder the user's own,
// that no one else may write in; no link on the way to it (not the folder
// "kestrova", not XDG_CONFIG_HOME, not a folder above); every folder above
// the user's or the system's, that no one else may write in (a sticky one
// passes); and neither its folder nor one above it the program folder or a
// books' folder (app/BooksFolders.h). Else nothing counts as chosen, and
// the words say why.
#pragma once

#include <string>
#include <vector>

#include "common/Outcome.h"

class OwnedFolder;

// The most the record is taken to hold: many times the programs anyone
// chooses.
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
// there; failed, saying why, when the folder or the record is refused as
// the header says, or the record cannot be read or does not read.
Outcome ReadConfirmedTools(const OwnedFolder& folder, std::vector<std::string>* programs);

// Whether the program at `path` was chosen on this computer (named by the
// record): `confirmed` set. Failed, saying why, when the record or its
// folder is refused or does not read: nothing then counts as chosen.
Outcome ToolConfirmed(const std::string& path, bool* confirmed);
// Keeps the program at `path` as chosen here in the record (made when
// missing, private to the user). Failed, saying why, when it could not be
// kept: a record refused or that does not read is never written over.
Outcome ConfirmTool(const std::string& path);
