#include "app/PostingsApart.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/RecordBytes.h"
#include "common/Dates.h"
#include "common/Money.h"
#include "common/OwnedFolder.h"
#include "store/EquipmentAccount.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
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

// Who is at each row of a roster, as the books hold them: a person by
// type, names and subunit, a subunit by its name. A row whose record reads
// as no member (its layout none the program writes) is kept as that row,
// never taken for someone.
struct Member {
  LONG type = 0;
  std::string first, last, subunit;
  bool readable = false, live = false;
  // What tells them from anyone else (`who`, and their row where another
  // of the same roster is alike in all of it), and their name in words.
  std::string who, key, name;
};

std::vector<Member> Roster(const std::string& bytes) {
  std::vector<Member> roster;
  EachWholeRecord<MemberRecord>(bytes, [&](const MemberRecord& r) {
    const MemberKey k = KeyOfRecord(r);
    Member m;
    if (RecordTypeWord(r) != k.type) {
      m.who = Key().Add("row").Add(static_cast<long>(roster.size())).Text();
      m.name = "the member at row " + std::to_string(roster.size() + 1) + " (a record that reads as no member)";
    } else {
      m.readable = true;
      m.live = k.status != kStatusDeleted;
      m.type = k.type;
      m.subunit = Field(k.subunit, sizeof k.subunit);
      if (k.type == 2) {
        m.who = Key().Add(k.type).Add(m.subunit).Text();
        m.name = m.subunit;
      } else {
        m.first = Field(k.firstName, sizeof k.firstName);
        m.last = Field(k.lastName, sizeof k.lastName);
        m.who = Key().Add(k.type).Add(m.last).Add(m.first).Add(m.subunit).Text();
        m.name = m.first.empty() ? m.last : m.last.empty() ? m.first : m.first + " " + m.last;
      }
    }
    m.key = m.who;
    roster.push_back(std::move(m));
  });
  return roster;
}

// Two copies' rosters told alike. Members alike in type, names and subunit
// are told apart by their row: those are all the books hold of who they
// are. It is done wherever either roster holds two such, so that a share
// of one of them never passes for a share of the other, while a member
// the copies keep at other rows, alike in none, stays the same person.
// The names then say what tells apart those they would show alike: the
// type, the subunit, the row ("Sam Cole (Hawks)", "Sam Cole (adult)",
// "Sam Cole (Hawks, roster row 4)").
void TellApart(std::vector<Member>& first, std::vector<Member>& second) {
  std::set<std::string> twice;
  for (const std::vector<Member>* roster : {&first, &second}) {
    std::set<std::string> seen;
    for (const Member& m : *roster)
      if (m.readable && !seen.insert(m.who).second) twice.insert(m.who);
  }
  // Those shown by the same words, by what they are: a person or a subunit.
  struct Alike {
    std::set<LONG> types;
    std::set<std::string> subunits;
  };
  std::map<std::pair<bool, std::string>, Alike> shown;
  for (const std::vector<Member>* roster : {&first, &second})
    for (const Member& m : *roster)
      if (m.readable) {
        Alike& alike = shown[{m.type == 2, m.name}];
        alike.types.insert(m.type);
        alike.subunits.insert(m.subunit);
      }
  for (std::vector<Member>* roster : {&first, &second})
    for (std::size_t row = 0; row < roster->size(); ++row) {
      Member& m = (*roster)[row];
      if (!m.readable) continue;
      const bool byRow = twice.count(m.who) != 0;
      const Alike& alike = shown.at({m.type == 2, m.name});
      std::vector<std::string> told;
      if (alike.types.size() > 1)
        told.push_back(m.type == 0 ? "scout" : m.type == 1 ? "adult" : "type " + std::to_string(m.type));
      if (m.type != 2 && alike.subunits.size() > 1) told.push_back(m.subunit.empty() ? "no subunit" : m.subunit);
      if (byRow) {
        m.key = Key().Add(m.who).Add(static_cast<long>(row)).Text();
        told.push_back("roster row " + std::to_string(row + 1));
      }
      for (std::size_t i = 0; i < told.size(); ++i) m.name += (i == 0 ? " (" : ", ") + told[i];
      if (!told.empty()) m.name += ")";
    }
}

// The member a share names by its row, from that copy's own roster.
Member MemberAt(const std::vector<Member>& roster, LONG row) {
  if (row >= 0 && static_cast<std::size_t>(row) < roster.size()) return roster[static_cast<std::size_t>(row)];
  Member none;
  none.key = Key().Add("none").Add(row).Text();
  none.name = "a member at row " + std::to_string(row) + ", which the roster does not hold";
  return none;
}

// What a sale's item answer names, by who the item is (its inventory ID,
// description and purchase date) for the answers that keep an item's row,
// and the answer itself for those that keep none. `words` the item, or
// empty for an answer that names none.
struct ItemNamed {
  std::string key, words;
};

ItemNamed ItemOf(const std::vector<EquipmentRecord>& items, LONG code) {
  const int row = ItemSoldRow(code) >= 0 ? ItemSoldRow(code) : UntiedFromRow(code) >= 0 ? UntiedFromRow(code)
                                                                                         : NoItemUnofferedRow(code);
  // Which kind of answer it is, the row taken out.
  const long kind = ItemSoldRow(code) >= 0 ? 1 : UntiedFromRow(code) >= 0 ? 2 : NoItemUnofferedRow(code) >= 0 ? 3 : 0;
  ItemNamed named;
  if (kind == 0) {
    named.key = Key().Add(static_cast<long>(code)).Text();
    if (code == kItemNotNamedYet) return named;
    named.words = code == kSaleOfItemGone ? "an item these books no longer hold"
                  : IsNoItemAnswer(code)    ? "sold as no item"
                  : IsUntied(code)          ? "its item untied"
                                            : "item answer " + std::to_string(code);
    return named;
  }
  if (static_cast<std::size_t>(row) >= items.size()) {
    named.key = Key().Add(kind).Add("none").Add(row).Text();
    named.words = "the item at row " + std::to_string(row + 1) + ", which the equipment does not hold";
    return named;
  }
  const EquipmentRecord& e = items[static_cast<std::size_t>(row)];
  const std::string id = Field(e.inventoryId, sizeof e.inventoryId), what = Field(e.description, sizeof e.description);
  const std::string bought = Field(e.purchaseDate, sizeof e.purchaseDate);
  named.key = Key().Add(kind).Add(id).Add(what).Add(bought).Text();
  named.words = "item \"" + what + "\"" + (id.empty() ? std::string() : " (ID " + id + ")");
  if (kind != 1) named.words = (kind == 2 ? "untied from " : "sold as no item, not offered ") + named.words;
  return named;
}

// A posting as the register shows it, what it holds (its key), and each
// part of it in words (its remarks, item, lines and members' shares), by
// which two postings shown alike are told apart.
struct Posting {
  std::string date, number, shown, key;
  std::vector<std::string> parts;
};

// Every live posting of `files`, whose members `roster` tells. The number
// the store gives a transaction and the reconciliation marks are no part of
// what was posted; a member and an item are who they are, not the row
// their file keeps them at.
std::vector<Posting> LivePostings(const PostingFiles& files, const std::vector<Member>& roster) {
  std::vector<EquipmentRecord> items;
  EachWholeRecord<EquipmentRecord>(files.items, [&](const EquipmentRecord& e) { items.push_back(e); });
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
  std::vector<Posting> postings;
  EachWholeRecord<TransactionRecord>(files.transactions, [&](const TransactionRecord& t) {
    if (t.status == kStatusDeleted) return;
    Posting p;
    const std::string remarks = Field(t.remarks, sizeof t.remarks);
    const ItemNamed item = ItemOf(items, t.itemSold);
    Key key;
    key.Add(t.account).Add(t.month).Add(Field(t.number, sizeof t.number)).Add(Field(t.date, sizeof t.date));
    key.Add(Field(t.payee, sizeof t.payee)).Add(remarks).Add(t.status);
    key.Add(item.key).Add(t.factor).Add(t.amount).Add(t.multiLine);
    if (!remarks.empty()) p.parts.push_back("remarks \"" + remarks + "\"");
    if (!item.words.empty()) p.parts.push_back(item.words);
    // Its lines in their order, each with the split and the shares it holds.
    std::vector<SupportLineRecord> own;
    for (auto [at, end] = lines.equal_range(t.id); at != end; ++at) own.push_back(at->second);
    std::sort(own.begin(), own.end(), [](const SupportLineRecord& a, const SupportLineRecord& b) {
      return a.line < b.line;
    });
    for (const SupportLineRecord& l : own) {
      const std::string lineRemarks = Field(l.remarks, sizeof l.remarks);
      const ItemNamed lineItem = ItemOf(items, l.itemSold);
      key.Add(l.line).Add(l.account).Add(l.reserveAccount).Add(lineItem.key).Add(l.amount).Add(l.factor);
      key.Add(l.reserveAmount).Add(l.reserveFactor).Add(l.split).Add(lineRemarks);
      const std::string line = "line " + std::to_string(static_cast<long>(l.line) + 1);
      std::string words = line + " in account " + std::to_string(l.account) + ", " + FormatCents(l.amount);
      if (l.reserveAccount != 0)
        words += ", reserve account " + std::to_string(l.reserveAccount) + " " + FormatCents(l.reserveAmount);
      if (!lineItem.words.empty()) words += ", " + lineItem.words;
      if (!lineRemarks.empty()) words += ", remarks \"" + lineRemarks + "\"";
      p.parts.push_back(std::move(words));
      if (!l.split) continue;
      const LONG lineKey = LineKey(t.id, l.line);
      if (const auto split = splits.find(lineKey); split != splits.end())
        key.Add(split->second.amountPerUnit).Add(split->second.rounding).Add(split->second.unitShare)
            .Add(split->second.factor);
      std::vector<std::string> memberShares;
      for (auto [at, end] = shares.equal_range(lineKey); at != end; ++at) {
        const SubAccountRecord& s = at->second;
        if (s.units == 0 && s.cash == 0 && s.accountAmount == 0) continue;
        const Member m = MemberAt(roster, s.memberRow);
        memberShares.push_back(Key().Add(m.key).Add(s.units).Add(s.cash).Add(s.accountAmount).Text());
        // As the Passbook Split's columns hold it.
        std::string share = m.name + "'s share" + (own.size() > 1 ? " in " + line : std::string()) + ":";
        if (s.units != 0) share += " " + std::to_string(s.units) + (s.units == 1 ? " unit" : " units");
        if (s.cash != 0) share += std::string(s.units != 0 ? "," : "") + " cash " + FormatCents(s.cash);
        if (s.accountAmount != 0)
          share += std::string(s.units != 0 || s.cash != 0 ? "," : "") + " account " + FormatCents(s.accountAmount);
        p.parts.push_back(std::move(share));
      }
      std::sort(memberShares.begin(), memberShares.end());
      for (const std::string& s : memberShares) key.Add(s);
    }
    p.key = key.Text();
    p.date = Field(t.date, sizeof t.date);
    p.number = Field(t.number, sizeof t.number);
    char label[8] = "";
    GetAmountColumnLabel(t.account, t.factor != -1 ? 1 : 2, 0, label);
    p.shown = std::string(FormatDateShort(p.date.c_str(), DF_YYYYMMDD)) + (p.number.empty() ? "" : " " + p.number) +
              " " + Field(t.payee, sizeof t.payee) + ", " + label + " " + FormatCents(t.amount) + " in account " +
              std::to_string(t.account);
    postings.push_back(std::move(p));
  });
  return postings;
}

// The postings of `from` that `other` does not hold as often, in the order
// of their dates.
std::vector<const Posting*> Lacking(const std::vector<Posting>& from, const std::vector<Posting>& other) {
  std::map<std::string, int> held;
  for (const Posting& p : other) ++held[p.key];
  std::vector<const Posting*> lacked;
  for (const Posting& p : from) {
    int& count = held[p.key];
    if (count > 0) --count;
    else lacked.push_back(&p);
  }
  std::stable_sort(lacked.begin(), lacked.end(), [](const Posting* a, const Posting* b) {
    return a->date != b->date ? a->date < b->date : a->number < b->number;
  });
  return lacked;
}

// The parts of `from` that `other` does not hold as often, in their order.
std::vector<std::string> PartsLacking(const std::vector<std::string>& from, const std::vector<std::string>& other) {
  std::map<std::string, int> held;
  for (const std::string& part : other) ++held[part];
  std::vector<std::string> lacked;
  for (const std::string& part : from) {
    int& count = held[part];
    if (count > 0) --count;
    else lacked.push_back(part);
  }
  return lacked;
}

// "Alice Smith's share: cash 25.00; line 1 in account 620, 25.00" (at most
// three of them named).
std::string PartsText(const std::vector<std::string>& parts) {
  constexpr std::size_t kMostNamed = 3;
  std::string text;
  for (std::size_t i = 0; i < parts.size() && i < kMostNamed; ++i) text += (i == 0 ? "" : "; ") + parts[i];
  if (parts.size() > kMostNamed) text += "; and " + std::to_string(parts.size() - kMostNamed) + " more";
  return text;
}

// How `p` is told beside `partner`, a posting the other copy holds in its
// own way and the register shows alike: with the parts it holds that the
// partner lacks, else without those the partner holds, else, alike in
// every part shown, as recorded otherwise.
std::string ShownBeside(const Posting& p, const Posting& partner) {
  if (const auto own = PartsLacking(p.parts, partner.parts); !own.empty())
    return p.shown + " (with " + PartsText(own) + ")";
  if (const auto theirs = PartsLacking(partner.parts, p.parts); !theirs.empty())
    return p.shown + " (without " + PartsText(theirs) + ")";
  return p.shown + " (as shown, but recorded otherwise)";
}

// The postings each side lacks, told: a posting of one side shown as one
// of the other is (each paired with one such at most, in their order), is
// told with what differs, so that the words never name the same posting on
// both sides.
void Told(const std::vector<const Posting*>& first, const std::vector<const Posting*>& second,
          std::vector<std::string>* firstShown, std::vector<std::string>* secondShown) {
  std::vector<const Posting*> partnerOfFirst(first.size(), nullptr), partnerOfSecond(second.size(), nullptr);
  for (std::size_t i = 0; i < first.size(); ++i)
    for (std::size_t j = 0; j < second.size(); ++j)
      if (!partnerOfSecond[j] && second[j]->shown == first[i]->shown) {
        partnerOfFirst[i] = second[j];
        partnerOfSecond[j] = first[i];
        break;
      }
  for (std::size_t i = 0; i < first.size(); ++i)
    firstShown->push_back(partnerOfFirst[i] ? ShownBeside(*first[i], *partnerOfFirst[i]) : first[i]->shown);
  for (std::size_t j = 0; j < second.size(); ++j)
    secondShown->push_back(partnerOfSecond[j] ? ShownBeside(*second[j], *partnerOfSecond[j]) : second[j]->shown);
}

// The live members of `from` that `other` does not hold as often, named,
// in `from`'s row order.
std::vector<std::string> MembersLacking(const std::vector<Member>& from, const std::vector<Member>& other) {
  std::map<std::string, int> held;
  for (const Member& m : other)
    if (m.live) ++held[m.key];
  std::vector<std::string> lacked;
  for (const Member& m : from) {
    if (!m.live) continue;
    int& count = held[m.key];
    if (count > 0) --count;
    else lacked.push_back(m.name);
  }
  return lacked;
}

// "2 postings (03/05/08 ...; 04/12/08 ...)" (at most five of them named);
// `what` the word for one of them.
std::string Named(const std::vector<std::string>& postings, const std::string& what = "posting") {
  constexpr std::size_t kMostNamed = 5;
  std::string text = "1 " + what;
  if (postings.size() != 1) text = std::to_string(postings.size()) + " " + what + "s";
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
      {SubAcctPath, &files->shares},      {MemberPath, &files->members}, {EquipPath, &files->items}};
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
  std::vector<Member> rosterA = Roster(first.members), rosterB = Roster(second.members);
  TellApart(rosterA, rosterB);
  const std::vector<Posting> a = LivePostings(first, rosterA), b = LivePostings(second, rosterB);
  PostingsApart apart;
  Told(Lacking(a, b), Lacking(b, a), &apart.onlyFirst, &apart.onlySecond);
  apart.membersOnlyFirst = MembersLacking(rosterA, rosterB);
  apart.membersOnlySecond = MembersLacking(rosterB, rosterA);
  return apart;
}

namespace {

// The words on the postings alone.
std::string PostingsText(const std::string& first, const std::string& second, const PostingsApart& apart) {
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

// The words on the rosters, when they differ.
std::string RostersText(const std::string& first, const std::string& second, const PostingsApart& apart) {
  const bool inFirst = !apart.membersOnlyFirst.empty(), inSecond = !apart.membersOnlySecond.empty();
  if (!inFirst && !inSecond) return std::string();
  if (inFirst && inSecond)
    return "Their rosters differ too: the one in " + first + " holds " + Named(apart.membersOnlyFirst, "member") +
           " that the one in " + second + " lacks, and the one in " + second + " holds " +
           Named(apart.membersOnlySecond, "member") + " that the one in " + first + " lacks. ";
  const std::string& holder = inFirst ? first : second;
  const std::string& other = inFirst ? second : first;
  return "The roster in " + holder + " holds " +
         Named(inFirst ? apart.membersOnlyFirst : apart.membersOnlySecond, "member") + " that the one in " + other +
         " lacks. ";
}

}  // namespace

std::string PostingsApartText(const std::string& first, const std::string& second, const PostingsApart& apart) {
  return PostingsText(first, second, apart) + RostersText(first, second, apart);
}
