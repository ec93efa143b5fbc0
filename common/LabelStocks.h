// The predefined label stocks every installation's labels file starts with
// (the default label among them): written by the installation maker, by the
// conversion wizard and by the main program when it finds no labels file.
#pragma once

#include <string>
#include <vector>

#include "common/MailLabelDef.h"

// The stocks in file order, each a predefined definition on the default
// page (US Letter, sheet feed).
std::vector<MailLabelDef> PredefinedLabelStocks();

// Gives a labels file that holds no record at all (missing, or a regular
// file shorter than one record: nothing of the user's to lose; a link, a
// pipe or a device under the name is not one) the predefined stocks, written
// whole (private to the user); a file with records is left as it is.
// False when the file could not be looked at or written.
bool SupplyLabelStocks(const std::string& path);
