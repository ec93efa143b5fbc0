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
// operation on the year stopped part-way left there. Never the folder the
// list has the year in, nor another listed year's folder. The restore
// offers it whatever the list says of the year: not listed, listed where
// its books are not now (not there, empty, a link, unreadable), or listed
// in a folder whose books open (the loaded year's too: a copy of it, say, or
// the folder the year was opened from after the one under its name was
// replaced), naming both folders and which holds the later postings (its
// record files written last). A rollover only for a year not listed, or
// listed where its books are not now, never the loaded year.
//
// First, may the folder be listed: it is opened once and held from its
// first look to the configuration's write, and refused before any question,
// nothing of it changed, saying why, when it lies on a drive that cannot be
// written, it or one of its record files is not the treasurer's to write,
// it is another unit's (its own copy of the unit settings names another
// unit than this installation's; or that copy and the program folder it
// lies in name two units; or, with no copy, that program folder is
// another unit's), or its own files date its books as another year (its
// unit file, or its records: app/BooksDates.h), naming the year they hold.
// The question names the folder's year and months, its unit (or that only
// the program folder it lies in says, which a folder copied in shares, or
// that nothing does), whose the folder is and who may write in it, where
// the list has the year now, and that an operation stopped part-way there
// will be finished or undone first. Only on Yes is anything changed: the
// program folder's waiting operation and the one stopped there settled, its
// books checked again as the year (dated so, opening and passing the data
// integrity check, the folder's path still leading to the folder held),
// and the configuration names the year there, the list's entry being the
// one asked about.
//
// kNone: no such folder or year, nothing said (the restore's own check
// speaks); kDeclined: asked, and answered No; kDone: told, listed or
// refused with why. Asked from a rollover into the folder (`from`), a
// folder found not to be listed before the question is kNone, nothing told:
// the rollover replaces it, as the treasurer agreed.
enum class OwnFolderOffer { kNone, kDeclined, kDone };
enum class OfferFrom { kRestore, kRollover };
OwnFolderOffer OfferToListOwnFolder(const char* year, const std::string& folder, OfferFrom from = OfferFrom::kRestore);
