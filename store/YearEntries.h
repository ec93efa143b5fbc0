// How many entries a year's books hold, read from its folder without
// opening the year: what a replacement of that year (a rollover onto it)
// would drop, told before the treasurer agrees to it.
#pragma once

#include <string>

// The transactions of year `yy` in `folder` that are not deleted: the
// entries its registers show. -1 when its transactions' file is missing or
// cannot be read whole.
int CountYearEntries(const std::string& folder, const std::string& yy);
