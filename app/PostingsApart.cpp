#include "app/PostingsApart.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/RecordBytes.h"
#include "common/Dates.h"
#include "common/Money.h"
#include "common/OwnedFolder.h"
#include "store/Records.h"
#include "store/RecIO.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

namespace {

// A fixed text field up to its first zero (or its end).
std::string Field(const char* text, std::size_t size) {
  std::size_t n = 0;
  while (n < size && text[n]) ++n;
  return std::string(text, n);
}

// The fields of a record as one text, each ended so that no two fields run
// into one another.
class Key {
 public:
  Key& Add(long value) {
    text_ += std::to_string(value) + '\x1f';
    return *this;
  }
  Key& Add(const std::string& value) {
    text_ += std::to_string(value.size()) + ':' + value + '\x1f';
    return *this;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// A posting as the register shows it, and what it is made of.
struct Posting {
  std::string date, number, shown;
};

// Every live posting of `files`: what it holds (its key) and how the
// register shows it. The number the store gives a transaction and the
// reconciliation marks are no part of what was posted.
std::vector<std::pair<std::string, Posting>> LivePostings(const PostingFiles& files) {
  std::multimap<LONG, SupportLineRecord> lines;
  EachWholeRecord<SupportLineRecord>(files.lines, [&](const SupportLineRecord& l) {
    if (l.status != kStatusDeleted) lines.emplace(l.id, l);
  });
  std::map<LONG, SplitRecord> splits;
  EachWholeRecord<SplitRecord>(files.splits, [&](const SplitRecord& s) {
    if (s.lineKey != -1) splits.emplace(s.lineKey, s);
  });
  std::multimap<LONG, SubAccountRecord> shares;
  EachWholeRecord<SubAccountRecord>(files.shares, [&](const SubAccountRecord& s) {
    if (s.lineKey != -1) shares.emplace(s.lineKey, s);
  });
  std::vector<std::pair<std::string, Posting>> postings;
  EachWholeRecord<TransactionRecord>(files.transactions, [&](const TransactionRecord& t) {
    if (t.status == kStatusDeleted) return;
    Key key;
    key.Add(t.account).Add(t.month).Add(Field(t.number, sizeof t.number)).Add(Field(t.date, sizeof t.date));
    key.Add(Field(t.payee, sizeof t.payee)).Add(Field(t.remarks, sizeof t.remarks)).Add(t.status);
    key.Add(t.itemSold).Add(t.factor).Add(t.amount).Add(t.multiLine);
    // Its lines in their order, each with the split and the shares it holds.
    std::vector<SupportLineRecord> own;
    for (auto [at, end] = lines.equal_range(t.id); at != end; ++at) own.push_back(at->second);
    std::sort(own.begin(), own.end(), [](const SupportLineRecord& a, const SupportLineRecord& b) {
      return a.line < b.line;
    });
    for (const SupportLineRecord& l : own) {
      key.Add(l.line).Add(l.account).Add(l.reserveAccount).Add(l.itemSold).Add(l.amount).Add(l.factor);
      key.Add(l.reserveAmount).Add(l.reserveFactor).Add(l.split).Add(Field(l.remarks, sizeof l.remarks));
      if (!l.split) continue;
      const LONG lineKey = LineKey(t.id, l.line);
      if (const auto split = splits.find(lineKey); split != splits.end())
        key.Add(split->second.amountPerUnit).Add(split->second.rounding).Add(split->second.unitShare)
            .Add(split->second.factor);
      std::vector<std::string> memberShares;
      for (auto [at, end] = shares.equal_range(lineKey); at != end; ++at) {
        const SubAccountRecord& s = at->second;
        if (s.units == 0 && s.cash == 0 && s.accountAmount == 0) continue;
        memberShares.push_back(Key().Add(s.memberRow).Add(s.units).Add(s.cash).Add(s.accountAmount).Text());
      }
      std::sort(memberShares.begin(), memberShares.end());
      for (const std::string& s : memberShares) key.Add(s);
    }
    Posting p;
    p.date = Field(t.date, sizeof t.date);
    p.number = Field(t.number, sizeof t.number);
    char label[8] = "";
    GetAmountColumnLabel(t.account, t.factor != -1 ? 1 : 2, 0, label);
    p.shown = std::string(FormatDateShort(p.date.c_str(), DF_YYYYMMDD)) + (p.number.empty() ? "" : " " + p.number) +
              " " + Field(t.payee, sizeof t.payee) + ", " + label + " " + FormatCents(t.amount) + " in account " +
              std::to_string(t.account);
    postings.emplace_back(key.Text(), std::move(p));
  });
  return postings;
}

// The postings of `from` that `other` does not hold as often, in the order
// of their dates.
std::vector<std::string> Lacking(const std::vector<std::pair<std::string, Posting>>& from,
                                 const std::vector<std::pair<std::string, Posting>>& other) {
  std::map<std::string, int> held;
  for (const auto& [key, posting] : other) ++held[key];
  std::vector<const Posting*> lacked;
  for (const auto& [key, posting] : from) {
    int& count = held[key];
    if (count > 0) --count;
    else lacked.push_back(&posting);
  }
  std::stable_sort(lacked.begin(), lacked.end(), [](const Posting* a, const Posting* b) {
    return a->date != b->date ? a->date < b->date : a->number < b->number;
  });
  std::vector<std::string> shown;
  for (const Posting* p : lacked) shown.push_back(p->shown);
  return shown;
}

// "2 postings: 03/05/08 ...; 04/12/08 ..." (at most five of them named).
std::string Named(const std::vector<std::string>& postings) {
  constexpr std::size_t kMostNamed = 5;
  std::string text = postings.size() == 1 ? "1 posting" : std::to_string(postings.size()) + " postings";
  for (std::size_t i = 0; i < postings.size() && i < kMostNamed; ++i) text += (i == 0 ? " (" : "; ") + postings[i];
  if (postings.size() > kMostNamed) text += "; and " + std::to_string(postings.size() - kMostNamed) + " more";
  return text + ")";
}

}  // namespace

bool ReadPostingFiles(const OwnedFolder& folder, const std::string& yy, PostingFiles* files, std::string* why) {
  *files = PostingFiles{};
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = folder.List(&entries); listed.answer != LookAnswer::kFolder) {
    *why = LookText(folder.Path(), listed);
    return false;
  }
  const std::pair<const char*, std::string*> kinds[] = {
      {TransPath, &files->transactions}, {SupportPath, &files->lines}, {SplitPath, &files->splits},
      {SubAcctPath, &files->shares}};
  for (const auto& [path, bytes] : kinds) {
    const YearFileKind& kind = *YearFileOfPath(path);
    const std::string name = YearFolder::NameAsListed(entries, YearFileName(kind, yy));
    if (folder.LookAt(name, LookFor::kFile).NotThere()) continue;
    std::string reason;
    if (!ReadRegularFile(folder, name, YearFileMostBytes(kind), bytes, &reason)) {
      *why = folder.PathOf(name) + " cannot be read (" + reason + ")";
      return false;
    }
  }
  return true;
}

PostingsApart PostingsHeldApart(const PostingFiles& first, const PostingFiles& second) {
  const auto a = LivePostings(first), b = LivePostings(second);
  return PostingsApart{Lacking(a, b), Lacking(b, a)};
}

std::string PostingsApartText(const std::string& first, const std::string& second, const PostingsApart& apart) {
  const bool inFirst = !apart.onlyFirst.empty(), inSecond = !apart.onlySecond.empty();
  if (!inFirst && !inSecond) return "The books in " + first + " and in " + second + " hold the same postings. ";
  if (inFirst && inSecond)
    return "Each holds postings the other lacks: the books in " + first + " hold " + Named(apart.onlyFirst) +
           " that those in " + second + " lack, and those in " + second + " hold " + Named(apart.onlySecond) +
           " that those in " + first + " lack. Whichever is listed, the other's postings stay only in a folder no "
           "longer listed. ";
  const std::string& holder = inFirst ? first : second;
  const std::string& other = inFirst ? second : first;
  return "The books in " + holder + " hold " + Named(inFirst ? apart.onlyFirst : apart.onlySecond) +
         " that those in " + other + " lack; those in " + other + " hold none that " + holder + " lacks. ";
}
