// A folder the books or the program's files live in that another user owns
// or others may write in (a configuration naming a shared folder, an
// archive unpacked with its modes): whoever can write there can change or
// replace the books, or put links there that lead the program's writes
// elsewhere. So are books others may read on a drive whose mount sets the
// modes, where no chmod can make them private. The program still works
// there, but says so.
#pragma once

#include <string>

#include "common/OwnedFolder.h"

// Empty when `folder` is the user's own and no one else may write in it
// (or it cannot be looked at: the caller's own open says why); else the
// words telling it, for `what` ("The program folder", "The folder of
// fiscal year 2026").
std::string FolderOpenToOthersWords(const std::string& folder, const std::string& what);
// The same for a folder held open: the folder it is, looked at through its
// descriptor.
std::string FolderOpenToOthersWords(const OwnedFolder& folder, const std::string& what);
// Shows those words as a warning, once a run for each folder while they
// stand (the same words are not said again; TellFolderOnce).
void TellFolderOpenToOthersOnce(const std::string& folder, const std::string& what);
// The same for a folder held open.
void TellFolderOpenToOthersOnce(const OwnedFolder& folder, const std::string& what);

// Books on a drive whose mount sets the modes (an exFAT stick as desktops
// mount it: files 0644, folders 0755) that other users may read, though
// none may write them: empty when no one else may open the books in
// `folder` (held open), one of whose files is open as `book`, or when the
// drive keeps modes of its own (the program makes the books private
// there); else the words telling it for `what` ("the books of fiscal year
// 2026"), with the mount options that keep them the user's.
std::string BooksOthersMayReadWords(const OwnedFolder& folder, int book, const std::string& what);
// A year's books opened from `folder` (held open), one of whose files is
// open as `book`: says that others may write in its folder
// (FolderOpenToOthersWords, for "The folder of fiscal year <year>"), else
// that others may read them (BooksOthersMayReadWords), once a run for the
// folder while those words stand, never inside a screen's save that opens
// the year again: held back then (TellFolderOnce).
void TellYearOpenToOthersOnce(const OwnedFolder& folder, int book, const std::string& year);
// Tells the words held back inside a screen's save that opened the year
// again (YearReopensForAScreen, common/LoadedYear.h), each once, as that
// save ends, after its own box (registers/YearOpenedAgain.h).
void TellFolderWordsHeldBack();
