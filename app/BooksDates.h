// Which fiscal year the books in a folder that came from elsewhere (a
// backup set, a year's own folder given to be listed) are of: the year
// their unit file dates them in, read as the open reads it, and nothing
// else. The restore's check of a set and the relisting's judgement of a
// folder (the rollover's into a year's own folder among them) ask here.
//
// Never the dates of their transactions: the register, the transaction form
// and the reserve clearance take only a date within the year, but a year
// converted from the previous version may hold one dated outside it (a camp
// fee dated a year early), and so may any year's books the treasurer backs
// up or copies. Such a transaction is the books' own fault, named where it
// comes in (the conversion wizard, the data integrity check) and counted by
// every figure as store/DayCounted.h says; it never makes the treasurer's
// own backup another year's.
#pragma once

#include <string>
#include <vector>

#include "common/OwnedFolder.h"
#include "common/Outcome.h"

// The books of year `yy` in the open folder `folder` (`entries`: its names
// as just listed, older ones in any case) taken for fiscal year `year`:
// their unit file dates them as that year (UnitFileDatesYear of
// app/BackupManifest.h; failed with its words, after `where` ("The backup in
// folder ..."), when it dates them as another). Done too when the unit file
// gives no date the open would take (`dated` false then: nothing tells
// their year, which each caller judges). `dates`, when given, gets the
// months the unit file dates them in.
Outcome BooksOfYear(const OwnedFolder& folder, const std::vector<OwnedFolder::Entry>& entries, const char* year,
                    const std::string& where, bool* dated, std::string* dates = nullptr);
