/*
 * Reads the posting files of two years' books into memory and compares them there, stopping at the
 * first file that fails.
 */
#include "app/BooksApart.h"

#include <string>
#include <utility>

#include "store/RecIO.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"

Outcome PostingFilesOf(const YearBooks& books, PostingFiles* files) {
  *files = PostingFiles{};
  // Table order is reading order, so it decides which failure is reported when several files are
  // bad.
  const std::pair<const char*, std::string*> kinds[] = {
      {TransPath, &files->transactions}, {SupportPath, &files->lines}, {SplitPath, &files->splits},
      {SubAcctPath, &files->shares},      {MemberPath, &files->members}, {EquipPath, &files->items}};
  for (const auto& [path, bytes] : kinds)
    if (const Outcome read = books.ReadFile(*YearFileOfPath(path), bytes); !read) return read;
  return Outcome();
}

// The result is cleared first, so a failed read leaves it empty rather than holding an earlier
// comparison.
Outcome BooksHeldApart(const YearBooks& first, const YearBooks& second, PostingsApart* apart) {
  *apart = PostingsApart{};
  PostingFiles a, b;
  if (const Outcome read = PostingFilesOf(first, &a); !read) return read;
  if (const Outcome read = PostingFilesOf(second, &b); !read) return read;
  *apart = PostingsHeldApart(a, b);
  return Outcome();
}
