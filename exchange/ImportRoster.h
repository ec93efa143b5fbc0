// A member file of the sibling program read whole and checked before the
// import changes anything. The import offers to delete every local member
// the file does not bring, so a file is taken for the roster only when it
// is one: all of its records there, each a member or a free place.
#pragma once

#include <string>
#include <vector>

#include "common/Outcome.h"
#include "exchange/ImportFiles.h"
#include "store/MemberStore.h"

// The members of the scouts (kind 0) or adults (kind 1) file of `set`, in
// file order, free places left out. Fails after showing why (naming the
// file) when the file cannot be opened or read, is empty, ends inside a
// record, is a current file of another length than the sibling program
// writes, or holds a record that is no member (ImportRecord::BadName,
// BadDate, NoKind) or a member of the other kind (OtherKind: the other
// roster given under this one's name).
Outcome ReadImportRoster(int kind, bool troop, const ImportFileSet& set, const ImportSubunitTable& table,
                         std::vector<MemberRow>* members);
