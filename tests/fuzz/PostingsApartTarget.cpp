// The posting files of two copies of a year's books, read to tell which
// postings each holds that the other lacks (the relisting's question). The
// input's first byte chooses where it is cut in two; each part is taken as
// every posting file (transactions, support lines, splits and shares) and
// every file they name someone of by a row (the roster, the equipment) of
// one copy, and written into a folder of its own for the read.
//
// Properties: a copy holds no posting apart from itself; asked the other
// way round, the same postings, the other way round; no copy holds more
// postings apart than it has live transactions, nor members apart than its
// roster has records; the words name both folders; the read takes each
// file's bytes as they are.
#include <filesystem>
#include <string>

#include "app/PostingsApart.h"
#include "common/OwnedFolder.h"
#include "fuzz/FuzzTargets.h"
#include "store/Records.h"
#include "store/RecIO.h"
#include "store/YearFiles.h"

namespace fuzz {

namespace {

std::size_t LiveTransactions(const std::string& bytes) {
  std::size_t live = 0;
  TransactionRecord t;
  for (std::size_t at = 0; at + kTransactionRecordSize <= bytes.size(); at += kTransactionRecordSize) {
    Unpack(reinterpret_cast<const BYTE*>(bytes.data() + at), t);
    if (t.status != kStatusDeleted) ++live;
  }
  return live;
}

}  // namespace

void PostingsApartFiles(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  if (size == 0) return;
  const std::size_t cut = 1 + (size - 1) * data[0] / 256;
  const std::string first(reinterpret_cast<const char*>(data) + 1, cut - 1);
  const std::string second(reinterpret_cast<const char*>(data) + cut, size - cut);
  const PostingFiles a{first, first, first, first, first, first}, b{second, second, second, second, second, second};
  ReachedReader();
  const PostingsApart same = PostingsHeldApart(a, a);
  FuzzCheck(same.onlyFirst.empty() && same.onlySecond.empty() && same.membersOnlyFirst.empty() &&
                same.membersOnlySecond.empty(),
            "a copy holds nothing apart from itself");
  const PostingsApart apart = PostingsHeldApart(a, b), back = PostingsHeldApart(b, a);
  FuzzCheck(apart.onlyFirst == back.onlySecond && apart.onlySecond == back.onlyFirst,
            "the other way round, the other way round");
  FuzzCheck(apart.onlyFirst.size() <= LiveTransactions(first) && apart.onlySecond.size() <= LiveTransactions(second),
            "no more postings apart than live transactions");
  FuzzCheck(apart.membersOnlyFirst.size() <= first.size() / kMemberRecordSize &&
                apart.membersOnlySecond.size() <= second.size() / kMemberRecordSize,
            "no more members apart than member records");
  FuzzCheck(apart.membersOnlyFirst == back.membersOnlySecond && apart.membersOnlySecond == back.membersOnlyFirst,
            "the rosters the other way round, the other way round");
  const std::string words = PostingsApartText("/first", "/second", apart);
  FuzzCheck(words.find("/first") != std::string::npos && words.find("/second") != std::string::npos,
            "the words name both folders");

  // The same bytes read from a folder as the relisting reads them.
  const std::string folder = WorkFolder() + "/books";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  const char* const paths[] = {TransPath, SupportPath, SplitPath, SubAcctPath, MemberPath, EquipPath};
  for (const char* path : paths) {
    const std::string name = folder + "/" + YearFileName(*YearFileOfPath(path), "08");
    WriteWhole(name, reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
  }
  PostingFiles read;
  std::string why;
  bool within = true;
  for (const char* path : paths)
    within = within && static_cast<long long>(first.size()) <= YearFileMostBytes(*YearFileOfPath(path));
  const bool got = ReadPostingFiles(OwnedFolder::Open(folder), "08", &read, &why);
  FuzzCheck(got == within, "every file within its bound is read, and no other");
  FuzzCheck(got ? read.transactions == first && read.lines == first && read.splits == first && read.shares == first &&
                      read.members == first && read.items == first
                : !why.empty(),
            "read as they are, or refused saying why");
}

}  // namespace fuzz
