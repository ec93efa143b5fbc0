#include "wizard/YearLooks.h"

#include <vector>

#include "common/StrUtil.h"

namespace wiz {

namespace {

BooksLook Neither(const std::string& path, const Look& look) {
  BooksLook books;
  books.found = BooksLook::Found::kNeither;
  books.path = path;
  books.look = look;
  return books;
}

}  // namespace

BooksLook LookForBooks(const OwnedFolder& year, const std::string& mark) {
  if (year.Opened().NotThere()) return BooksLook();
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = year.List(&entries); listed.answer != LookAnswer::kFolder)
    return Neither(year.Path(), listed);
  BooksLook books;
  for (const OwnedFolder::Entry& entry : entries) {
    if (!EndsWithNoCase(entry.name, ".dat") || entry.name.find(mark) == std::string::npos) continue;
    // Looked at by its name: one the listing gave and the look does not
    // find is no look that answered (the owner says so).
    const Look look = year.LookAt(entry.name, LookFor::kFile);
    if (!look.There()) return Neither(year.PathOf(entry.name), look);
    if (look.size > 0 && books.found == BooksLook::Found::kNone) {
      books.found = BooksLook::Found::kBooks;
      books.path = year.PathOf(entry.name);
    }
  }
  return books;
}

}  // namespace wiz
