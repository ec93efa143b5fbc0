// What keys typed into an account field make of its text: one rule for the
// account cells of the register grid and the support grid and the support
// and reserve lists of the transaction form and the support splits. A
// character typed over the selection is completed to the first account of
// the field's list that begins with what is typed, the completed rest
// selected so that the next character replaces it; a text no account begins
// with stays as typed. BackSpace and Delete
// only take characters away: they never complete. When the field is left,
// its text names an account of its list exactly, or it is empty, or it is
// refused.
#pragma once

#include <vector>

#include "platform/base/CString.h"

// The text of an account field and its selection, start to end (equal: the
// caret).
struct AccountFieldText {
  CString text;
  int start = 0;
  int end = 0;
};

enum class AccountKey { kCharacter, kBackSpace, kDelete };

// The field after `key` (a printable `ch` for kCharacter) over `now`, whose
// list offers the accounts `keys` ("620", "Split"), in the list's order.
AccountFieldText TypeIntoAccountField(const AccountFieldText& now, AccountKey key, char ch,
                                      const std::vector<CString>& keys);

// The key an item of an account list is typed and named by: the number of
// "620 / Camping", the item itself where it has none ("Split", "New"), and
// nothing for the blank item that stands for no account.
CString AccountKeyOfChoice(const CString& item);

// The entry of `keys` the text names (blanks at its ends aside, case
// ignored); empty for an empty text. False when it names none.
bool AccountNamedBy(const CString& text, const std::vector<CString>& keys, CString& named);
