// A year's own folder listed again where it lies: a year taken off the
// list while its drive was away, a listed year whose folder the treasurer
// moved (onto a stick, say), a folder where a restore or another operation
// stopped part-way before it went away. File > Restore given such a folder,
// and a rollover into it, offer to list the year there; nothing of its
// books is copied or replaced.
#pragma once

#include <string>

#include "app/RolloverAgreement.h"

// What File > Restore (and the rollover) makes of the folder `folder` given
// for fiscal year `year` (four digits) that is no backup set (no manifest)
// but a year's own folder: it holds the year's accounts file or what an
// operation on the year stopped part-way left there. Never the folder the
// list has the year in, nor another listed year's folder. The restore
// offers it whatever the list says of the year: not listed, listed where
// its books are not now (not there, empty, a link, unreadable), or listed
// in a folder whose books open (the loaded year's too: a copy of it, say, or
// the folder the year was opened from after the one under its name was
// replaced), naming both folders and the postings each holds that the
// other lacks, read from their books (app/PostingsApart.h), never from a
// file's time. A rollover only for a year not listed, or listed where its
// books are not now, never the loaded year.
//
// First, may the folder be listed: it is opened once and held from its
// first look to the configuration's write, and refused before any question,
// nothing of it changed, saying why, when it lies on a drive that cannot be
// written, it or one of its record files is not the treasurer's to write,
// it is another unit's (its own copy of the unit settings names another
// unit than this installation's; or that copy and the program folder it
// lies in name two units; or, with no copy that reads whole, that program
// folder is another unit's), an operation stopped part-way there cannot be
// settled (a journal this version cannot read or does not act on), or its
// books are not the year as every look judges them (store/BooksYear.h:
// months that cannot be told, another year's books), saying why. A unit
// file the books' own dates mend is named in the question, and mended by
// their open once everything is judged again.
// The question names the folder's year and months, its unit (or that only
// the program folder it lies in says, which a folder copied in shares, or
// that nothing does: no copy of the unit settings, or a damaged one), whose
// the folder is and who may write in it or in any of its books' files,
// where the list has the year now, and that an operation stopped part-way
// there will be finished or undone first. Only on Yes is anything changed:
// everything judged before the question is judged again and must read as
// the question said it; the program folder's waiting operation and the one
// stopped there settled; its books judged again and checked as the year
// (opening and passing the data integrity check, the folder's path still
// leading to the folder held); and the configuration names the year there,
// the list's entry being the one asked about.
//
// kNone: no such folder or year, nothing said (the restore's own check
// speaks); kDeclined: asked, and answered No; kDone: told, listed or
// refused with why. Asked from a rollover into the folder (`from`), books
// of the year there are replaced only as the treasurer agrees, knowing
// them the year's own: those that may not be listed are named so and why;
// kNone (go on replacing) when `agreed` holds the very words the rollover
// dialog's question said of them (RolloverOwnBooksWords) and the folder
// is the one it was asked about, holding what it held then
// (app/RolloverAgreement.h), or when asked again now and answered Yes
// (`agreed` then holds what that answer was given for); kDone, the
// rollover not made, on No. Those offered and not listed (kDeclined) are
// asked about the same way unless the dialog's question said the rollover
// would offer them, of that folder holding that.
enum class OwnFolderOffer { kNone, kDeclined, kDone };
enum class OfferFrom { kRestore, kRollover };
OwnFolderOffer OfferToListOwnFolder(const char* year, const std::string& folder, OfferFrom from = OfferFrom::kRestore,
                                    RolloverAgreement* agreed = nullptr);

// What the rollover dialog's question before it replaces what lies in
// `folder` says of books of fiscal year `year` there, judged as the
// rollover's run judges them, nothing changed: empty when the folder holds
// no year's own books the list does not name there; else the folder named
// as the year's own books, and either that the rollover first asks whether
// to list them where they lie, or why they are not offered (every refusal
// of the relisting, or the year listed where its books open). `refuses`:
// the rollover itself cannot replace them (a journal of an operation on
// the year stays there that cannot be settled; the words say why).
std::string RolloverOwnBooksWords(const char* year, const std::string& folder, bool* refuses);
