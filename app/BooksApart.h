// Which postings two year's books hold apart, each read as the next open
// of its folder holds them (store/YearBooks.h: a change committed to its
// journal laid over its files, a restore stopped there after its commit
// read from its working folder), compared as app/PostingsApart.h compares
// them: the books listed and a copy of them on a stick, the books a
// restore replaces and the backup set that replaces them.
#pragma once

#include <string>

#include "app/PostingsApart.h"
#include "common/Outcome.h"

class YearBooks;

// The files a year's postings lie in, read from `books`. Failed, naming
// the file or journal and why, when one cannot be read.
Outcome PostingFilesOf(const YearBooks& books, PostingFiles* files);

// The postings and members `first` holds that `second` lacks, and the
// other way round. Failed as PostingFilesOf is.
Outcome BooksHeldApart(const YearBooks& first, const YearBooks& second, PostingsApart* apart);
