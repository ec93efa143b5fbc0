// The paths the program remembers, taken along when it knows the treasurer
// renamed a folder they lie in.
//
// A year listed at a name of another code page's letters (an earlier
// version named its folder by the bytes of letters typed in Windows-1252)
// is listed again at that name renamed to its letters once the treasurer
// renamed it so and gave it to File > Restore (app/YearRelisting.h). The
// program then knows the folder was renamed: every path it remembers into
// it (the backup and restore folder, the import and transfer folders, the
// export files, the preview's save folder, the tools and the picture of the
// preferences, each tool chosen on this computer, the other years the list
// has there) names the renamed folder, so that no act makes the old name
// again beside it (File > New's folder follows the year's own). Each
// folder renamed along the way is taken only where the old name is gone
// and the new one is a folder.
#pragma once

#include <string>

// The year's folder was listed at `before` and is listed now at `after`,
// the same path renamed to its letters (PathAsLetters): the remembered
// paths follow. Nothing is done for any other pair of folders. A settings
// file or a configuration that cannot be changed is told, its paths left
// as they were.
void FollowRenamedFolder(const std::string& before, const std::string& after);
