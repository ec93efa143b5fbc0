// A year's own folder listed again where it lies: a year taken off the
// list while its drive was away, a listed year whose folder the treasurer
// moved (onto a stick, say), a folder where a restore or another operation
// stopped part-way before it went away. File > Restore given such a folder,
// and a rollover into it, offer to list the year there; nothing of its
// books is copied or replaced.
#pragma once

#include <string>

// What File > Restore (and the rollover) makes of the folder `folder` given
// for fiscal year `year` (four digits) that is no backup set (no manifest)
// but a year's own folder: it holds the year's accounts file or what an
// operation on the year stopped part-way left there. Offered only for a
// year the list does not name, or names in a folder that does not give
// its books now (not there, empty, a link, unreadable), and never for the
// loaded year or a folder another listed year lies in.
//
// The folder is held from its first look to the configuration's write.
// A folder on a drive that cannot be written, or that the treasurer may
// not change, is refused, saying which; so is a folder of another unit
// than this installation's (as the program folder it lies in, or a copy
// of the unit settings in it, names it), naming both units. What an
// operation left half done there is finished or undone first, as any
// opener of the year would; then its unit file must date the books as
// that year (app/BackupManifest.h, UnitFileDatesYear). The question names
// the folder's year and months, its unit (or that it does not say), whose
// the folder is and who may write in it, and where the list has the year
// now. On Yes its records must open and pass the data integrity check, and
// the configuration names the year there.
//
// kNone: no such folder or year, nothing said (the restore's own check
// speaks); kDeclined: asked, and answered No; kDone: told, listed or
// refused with why. Asked from a rollover into the folder (`from`), a
// folder found not to be listed before the question is kNone, nothing told:
// the rollover replaces it, as the treasurer agreed.
enum class OwnFolderOffer { kNone, kDeclined, kDone };
enum class OfferFrom { kRestore, kRollover };
OwnFolderOffer OfferToListOwnFolder(const char* year, const std::string& folder, OfferFrom from = OfferFrom::kRestore);
