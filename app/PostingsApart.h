// Which postings two folders holding the same fiscal year's books hold
// apart (a copy on a stick and the folder listed, say), read from the books
// themselves: the transactions each holds that the other lacks. Never from
// a file's time, which a copy, a touch or a change that is no posting (a
// scout's address) sets as well as a posting does.
#pragma once

#include <string>
#include <vector>

class OwnedFolder;

// The bytes of the files a year's postings lie in: its transactions, their
// support lines, and the passbook splits and members' shares of those; and
// the files that say whom and what they name: the roster a share names a
// member of by a row, and the equipment a sale names an item of by a row.
struct PostingFiles {
  std::string transactions, lines, splits, shares, members, items;
};

// The posting files of year `yy` in the open folder `folder`, each read as
// a regular file within its kind's bound (a file not there is empty).
// False, `why` naming the file and what failed, when one cannot be read.
bool ReadPostingFiles(const OwnedFolder& folder, const std::string& yy, PostingFiles* files, std::string* why);

// The live postings one set of files holds that the other lacks, each told
// as the register shows it ("03/05/08 1001 Camp store, W/D 50.00 in account
// 101"), in the order of their dates. A posting is a transaction with its
// live support lines, their splits and shares, all but the number the store
// gives it and its reconciliation mark: a posting changed in one copy is
// one each holds that the other lacks; a posting deleted in one, one the
// other holds. Whole records only.
//
// A share names its member, and a sale its item, by the row each copy's
// own roster or equipment keeps them at; two copies that parted each add
// someone at the same row. So a member is told by who they are, as the
// books hold them (a person by type, names and subunit, a subunit by its
// name; by the row as well only where a roster holds two alike in all of
// that), and an item by its inventory ID, description and purchase date,
// never by the row. A posting each copy holds in its own way, shown alike,
// is told with what differs ("... in account 101 (with Alice Smith's
// share: cash 25.00)"); members whose names are alike are named with what
// tells them apart ("Sam Cole (Hawks)").
//
// The rosters apart as well: the live members one holds that the other
// lacks, by who they are, named ("Alice Smith"), each roster in its row
// order.
struct PostingsApart {
  std::vector<std::string> onlyFirst, onlySecond;
  std::vector<std::string> membersOnlyFirst, membersOnlySecond;
};
PostingsApart PostingsHeldApart(const PostingFiles& first, const PostingFiles& second);

// The words for the books in the folders `first` and `second`: the same
// postings; the postings only one of them holds; or, said plainly when
// both hold some, that each holds postings the other lacks, so that
// whichever is listed, the other's stay where they are, no longer listed.
// Then, when their rosters differ, the members each holds that the other
// lacks.
std::string PostingsApartText(const std::string& first, const std::string& second, const PostingsApart& apart);
