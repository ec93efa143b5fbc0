// Sorted indexes of the key tables. Each index orders the row numbers by
// the index's key, rows with equal keys in ascending row order; the keys
// are built exactly as the reports and lists expect them and compare
// ignoring the case of ASCII letters.
//
// A store calls the builder of a table after every add, change or delete,
// so each table's builder remembers the key rows it was built from (the
// transactions' once, for their own indexes and the support lines' date
// index), and each index the key of each row and the order it gave: a
// later build finds the few rows that changed and moves only those, which
// keeps a posting cheap on a year at capacity. An index that was changed
// by anyone else, or a table of which much changed, is built afresh.
//
// A build finds the changed rows by comparing every row with the one it
// remembers. After a change of a transaction the store's own writers have
// noted the rows they wrote, and the transactions' and support lines'
// indexes look at those rows alone: a year at capacity holds tens of
// kilobytes of key rows, of which a posting writes two.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "store/KeyTable.h"

namespace {

int Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Lower() of every byte.
struct FoldTable {
  unsigned char to[256];
  FoldTable() {
    for (int c = 0; c < 256; ++c) to[c] = static_cast<unsigned char>(Lower(static_cast<unsigned char>(c)));
  }
};
const FoldTable kFold;

// A text key: at most W - 1 characters, folded to lower case and padded
// with zero bytes, so that comparing the bytes compares the texts ignoring
// case (a text that ends first sorts first).
template <int W>
struct TextKey {
  unsigned char b[W];
  // Negative, zero or positive as the texts compare; the first eight bytes
  // are compared as one number, which settles most comparisons.
  int Compare(const TextKey& o) const {
    static_assert(W > 8);
    uint64_t x, y;
    std::memcpy(&x, b, 8);
    std::memcpy(&y, o.b, 8);
    if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
    return std::memcmp(b + 8, o.b + 8, W - 8);
  }
};
template <int W>
int Compare(const TextKey<W>& a, const TextKey<W>& b) {
  return a.Compare(b);
}
int Compare(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Lays the bytes that decide an order among a table's keys side by side,
// as two numbers that order as those bytes do. Bytes that are alike in
// every key decide nothing and are left out: keys of a year often share
// their leading bytes (an account number, a year, a common word), and
// only what follows them tells the rows apart. `whole` says that the
// numbers hold every deciding byte, so that equal numbers mean equal keys.
template <class K>
struct Packer;
template <>
struct Packer<int> {
  Packer(const std::vector<int>&, int) {}
  static constexpr bool whole = true;
  void operator()(int k, uint64_t& high, uint64_t& low) const {
    high = static_cast<uint64_t>(static_cast<int64_t>(k) - static_cast<int64_t>(INT32_MIN));
    low = 0;
  }
};
template <int W>
struct Packer<TextKey<W>> {
  Packer(const std::vector<TextKey<W>>& keys, int n) {
    unsigned char differ[W] = {};
    for (int r = 1; r < n; ++r)
      for (int i = 0; i < W; ++i) differ[i] |= keys[static_cast<size_t>(r)].b[i] ^ keys[0].b[i];
    int deciding = 0;
    for (int i = 0; i < W; ++i) {
      if (!differ[i]) continue;
      if (deciding < 16) at[deciding] = static_cast<unsigned char>(i);
      ++deciding;
    }
    count = std::min(deciding, 16);
    whole = deciding <= 16;
  }
  void operator()(const TextKey<W>& k, uint64_t& high, uint64_t& low) const {
    unsigned char bytes[16] = {};
    for (int i = 0; i < count; ++i) bytes[i] = k.b[at[i]];
    std::memcpy(&high, bytes, 8);
    std::memcpy(&low, bytes + 8, 8);
    high = __builtin_bswap64(high);
    low = __builtin_bswap64(low);
  }
  unsigned char at[16] = {};
  int count = 0;
  bool whole = false;
};

// Builds a text key piece by piece as the printf formats of the keys
// would ("%-25s", "%8s", "%.3d" ...); what passes W - 1 characters is cut.
// The key is written where it is kept: a copy read back right after its
// bytes were written one by one would wait on those writes.
template <int W>
class KeyWriter {
 public:
  explicit KeyWriter(TextKey<W>& key) : key_(key) { std::memset(key_.b, 0, W); }
  // A text field of at most `max` bytes (it may lack its terminator).
  KeyWriter& Text(const char* s, size_t max) {
    Append(s, Length(s, max));
    return *this;
  }
  // "%-Ns": left-aligned, blank-padded to `width`, never cut.
  KeyWriter& Left(const char* s, size_t max, int width) {
    size_t n = Length(s, max);
    Append(s, n);
    if (n < static_cast<size_t>(width)) Blanks(static_cast<size_t>(width) - n);
    return *this;
  }
  // "%-N.Ns": left-aligned in exactly `width`.
  KeyWriter& Exact(const char* s, size_t max, int width) { return Left(s, std::min<size_t>(max, width), width); }
  // "%Ns": right-aligned, blank-padded to `width`.
  KeyWriter& Right(const char* s, size_t max, int width) {
    size_t n = Length(s, max);
    if (n < static_cast<size_t>(width)) Blanks(static_cast<size_t>(width) - n);
    Append(s, n);
    return *this;
  }
  // "%.Nd" (at least `digits` digits after the sign); "%0Nd" is the same
  // with one digit fewer for a negative value.
  KeyWriter& Int(long long v, int digits) {
    unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    char text[24];
    int at = static_cast<int>(sizeof text);
    do {
      text[--at] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    const int shown = static_cast<int>(sizeof text) - at;
    if (v < 0) Fill('-', 1);
    if (shown < digits) Fill('0', static_cast<size_t>(digits - shown));
    Append(text + at, static_cast<size_t>(shown));
    return *this;
  }
  KeyWriter& ZeroPadded(long long v, int width) { return Int(v, v < 0 ? width - 1 : width); }
  KeyWriter& Char(char c) {
    Put(c);
    return *this;
  }

 private:
  static size_t Length(const char* s, size_t max) {
    size_t n = 0;
    while (n < max && s[n]) ++n;
    return n;
  }
  // The characters that still fit, folded. The place is kept in locals:
  // the bytes written may alias anything, the writer's own length too.
  void Append(const char* s, size_t n) {
    const int len = len_;
    n = std::min(n, static_cast<size_t>(W - 1 - len));
    unsigned char* to = key_.b + len;
    for (size_t i = 0; i < n; ++i) to[i] = kFold.to[static_cast<unsigned char>(s[i])];
    len_ = len + static_cast<int>(n);
  }
  // `n` times `c`, as far as it fits (`c` is no capital letter).
  void Fill(char c, size_t n) {
    n = std::min(n, static_cast<size_t>(W - 1 - len_));
    std::memset(key_.b + len_, c, n);
    len_ += static_cast<int>(n);
  }
  void Blanks(size_t n) { Fill(' ', n); }
  void Put(char c) {
    if (len_ < W - 1) key_.b[len_++] = kFold.to[static_cast<unsigned char>(c)];
  }
  TextKey<W>& key_;
  int len_ = 0;
};

// What an index remembers of its last build.
template <class K>
struct IndexMemory {
  std::vector<K> keys;     // the key of each row
  std::vector<int> order;  // the rows in index order
};

// A whole build: every row's key made anew and the rows sorted with the
// deciding bytes of their keys beside them: most comparisons end there,
// without looking up the keys, and where those bytes are all the keys
// differ in, every one.
template <class K, class Make, class Less>
void SortAllRows(IndexMemory<K>& m, int n, Make& make, const Less& less) {
  struct Item {
    uint64_t high, low;
    int row;
  };
  for (int r = 0; r < n; ++r) make(r, m.keys[static_cast<size_t>(r)]);
  const Packer<K> pack(m.keys, n);
  std::vector<Item> items(static_cast<size_t>(n));
  for (int r = 0; r < n; ++r) {
    Item& it = items[static_cast<size_t>(r)];
    pack(m.keys[static_cast<size_t>(r)], it.high, it.low);
    it.row = r;
  }
  if (pack.whole) {
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.high != b.high) return a.high < b.high;
      if (a.low != b.low) return a.low < b.low;
      return a.row < b.row;
    });
  } else {
    std::sort(items.begin(), items.end(), [&less](const Item& a, const Item& b) {
      if (a.high != b.high) return a.high < b.high;
      if (a.low != b.low) return a.low < b.low;
      return less(a.row, b.row);
    });
  }
  m.order.resize(static_cast<size_t>(n));
  for (int p = 0; p < n; ++p) m.order[static_cast<size_t>(p)] = items[static_cast<size_t>(p)].row;
}

// How a build finds the index as it left it.
enum class LastBuild {
  kLooked,   // compared with the order it gave: anyone may have changed it
  kTrusted,  // taken as left: the store's writers change no index
};

// One build of one index over rows 0 .. n-1. `changed` lists the rows
// whose key may differ from the remembered one (every row from the
// remembered count on included), or `all` says that every row changed.
// `make(r, key)` writes the key of row r.
template <class K, class Make>
void BuildIndex(IndexMemory<K>& m, std::vector<int>& index, int n, bool all, const std::vector<int>& changed,
                LastBuild last, Make make) {
  auto less = [&m](int a, int b) {
    int c = Compare(m.keys[static_cast<size_t>(a)], m.keys[static_cast<size_t>(b)]);
    return c != 0 ? c < 0 : a < b;
  };
  // The index must still be the one built last; anything else builds anew.
  bool kept = !all && m.order.size() == m.keys.size() && m.order.size() <= static_cast<size_t>(n) &&
              (last == LastBuild::kTrusted || std::equal(m.order.begin(), m.order.end(), index.begin()));
  m.keys.resize(static_cast<size_t>(n));
  if (!kept) {
    SortAllRows(m, n, make, less);
  } else if (!changed.empty()) {
    // The changed rows are taken out where their old keys put them (the
    // order is still sorted by those), then put in by their new keys; only
    // the stretch of the index between the first and last place touched is
    // copied out.
    const int before = static_cast<int>(m.order.size());
    size_t low = m.order.size(), high = 0;
    bool found = true;
    for (int r : changed) {
      if (r >= before) continue;
      auto at = std::lower_bound(m.order.begin(), m.order.end(), r, less);
      if (at == m.order.end() || *at != r) {
        found = false;
        break;
      }
      low = std::min(low, static_cast<size_t>(at - m.order.begin()));
      high = std::max(high, static_cast<size_t>(at - m.order.begin()) + 1);
      m.order.erase(at);
    }
    if (!found) {
      // Keys changed behind the index's back: it is built afresh.
      m.order.clear();
      m.keys.clear();
      BuildIndex(m, index, n, true, changed, last, make);
      return;
    }
    for (int r : changed) make(r, m.keys[static_cast<size_t>(r)]);
    for (int r : changed) {
      auto at = m.order.insert(std::lower_bound(m.order.begin(), m.order.end(), r, less), r);
      low = std::min(low, static_cast<size_t>(at - m.order.begin()));
      high = std::max(high, static_cast<size_t>(at - m.order.begin()) + 1);
    }
    // The places were noted while earlier removals had shifted the rows
    // after them: each of them lies at most one place per changed row
    // further on. Rows added or taken away shift everything after the
    // first place.
    high = std::min(m.order.size(), high + changed.size());
    if (static_cast<int>(m.order.size()) != before) high = m.order.size();
    high = std::max(high, low);
    std::copy(m.order.begin() + static_cast<std::ptrdiff_t>(low), m.order.begin() + static_cast<std::ptrdiff_t>(high),
              index.begin() + static_cast<std::ptrdiff_t>(low));
    return;
  }
  std::copy(m.order.begin(), m.order.end(), index.begin());
}
template <class K, class Make>
void BuildIndex(IndexMemory<K>& m, std::vector<int>& index, int n, bool all, const std::vector<int>& changed,
                Make make) {
  BuildIndex(m, index, n, all, changed, LastBuild::kLooked, make);
}

// The rows of a table whose key row differs from the one seen at the last
// build; false when so much changed (or rows went away) that every index
// is built afresh. `seen` becomes the table's rows.
template <class Row>
  requires std::is_trivially_copyable_v<Row>
bool FindChanged(const std::vector<Row>& rows, int n, std::vector<Row>& seen, std::vector<int>& changed) {
  changed.clear();
  bool few = seen.size() <= static_cast<size_t>(n);
  // Compared as bytes: a row copied unchanged is equal to the byte (its
  // padding included); anything else only costs a row moved anew. Blocks
  // of rows are compared at once: a posting changes one or two of them.
  constexpr int kBlock = 32;
  const int common = static_cast<int>(std::min(seen.size(), static_cast<size_t>(n)));
  for (int from = 0; from < n && few; from += kBlock) {
    const int to = std::min(n, from + kBlock);
    if (to <= common && std::memcmp(&rows[static_cast<size_t>(from)], &seen[static_cast<size_t>(from)],
                                    sizeof(Row) * static_cast<size_t>(to - from)) == 0)
      continue;
    for (int r = from; r < to && few; ++r) {
      if (r < common && std::memcmp(&rows[static_cast<size_t>(r)], &seen[static_cast<size_t>(r)], sizeof(Row)) == 0)
        continue;
      changed.push_back(r);
      few = changed.size() * 8 <= static_cast<size_t>(n) + 8;
    }
  }
  if (few) {
    // Only the changed rows are copied: a posting changes a few rows of a
    // table that may hold thousands.
    const size_t kept = seen.size();
    for (int r : changed)
      if (static_cast<size_t>(r) < kept) seen[static_cast<size_t>(r)] = rows[static_cast<size_t>(r)];
    seen.insert(seen.end(), rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.begin() + n);
  } else {
    seen.assign(rows.begin(), rows.begin() + n);
  }
  return few;
}

// Rows a store's writers noted since the indexes last followed them. With
// `lost`, more were noted than are worth following one by one: every row
// is looked at.
struct NotedRows {
  static constexpr size_t kMost = 256;
  std::vector<int> rows;
  bool lost = false;
  void Note(int row) {
    if (lost) return;
    if (rows.size() == kMost) {
      lost = true;
      rows.clear();
      return;
    }
    rows.push_back(row);
  }
  void Forget() {
    rows.clear();
    lost = false;
  }
  // The rows noted that a table of `n` rows holds, in order, once each;
  // false when they may not be every row that changed since `seen` rows
  // were looked at: some were lost, or rows were added that none noted
  // (each row from `seen` on must be), or went (fewer than were seen).
  bool Take(int n, size_t seen, std::vector<int>& out) {
    out.clear();
    if (lost) return false;
    out = rows;
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    out.erase(std::lower_bound(out.begin(), out.end(), n), out.end());
    const auto added = out.end() - std::lower_bound(out.begin(), out.end(), static_cast<int>(seen));
    return added == n - static_cast<std::ptrdiff_t>(seen) && (out.empty() || out.front() >= 0);
  }
};

// FindChanged over the rows noted alone, which are forgotten; false, having
// looked at nothing, when they may not be every row that changed.
template <class Row>
  requires std::is_trivially_copyable_v<Row>
bool FindNotedChanged(const std::vector<Row>& rows, int n, std::vector<Row>& seen, NotedRows& noted,
                      std::vector<int>& changed, bool* few) {
  static std::vector<int> written;
  if (!noted.Take(n, seen.size(), written)) return false;
  noted.Forget();
  changed.clear();
  for (int r : written) {
    const Row& now = rows[static_cast<size_t>(r)];
    if (static_cast<size_t>(r) == seen.size()) {
      seen.push_back(now);
    } else if (std::memcmp(&seen[static_cast<size_t>(r)], &now, sizeof(Row)) != 0) {
      seen[static_cast<size_t>(r)] = now;
    } else {
      continue;
    }
    changed.push_back(r);
  }
  *few = changed.size() * 8 <= static_cast<size_t>(n) + 8;
  return true;
}

template <class Table>
bool Ready(const Table& t, const std::vector<int>& index) {
  return t.rowCount > 0 && index.size() >= static_cast<size_t>(t.rowCount);
}

// An inventory id read as a decimal number, as atol would.
long InventoryNumber(const char* id, size_t max) {
  char text[16] = {};
  std::memcpy(text, id, std::min(max, sizeof text - 1));
  return std::strtol(text, nullptr, 10);
}

}  // namespace

void SortIntKeys(int count, const int* keys, int* index) {
  if (count <= 0) return;
  std::iota(index, index + count, 0);
  std::stable_sort(index, index + count, [keys](int a, int b) { return keys[a] < keys[b]; });
}

void SortStringKeys(int count, const char* const* keyTexts, int* index) {
  if (count <= 0) return;
  std::iota(index, index + count, 0);
  std::stable_sort(index, index + count,
                   [keyTexts](int a, int b) { return CompareNoCase(keyTexts[a], keyTexts[b]) < 0; });
}

void SortLongKeys(int count, const long* keys, int* index) {
  if (count <= 0) return;
  std::iota(index, index + count, 0);
  std::stable_sort(index, index + count, [keys](int a, int b) { return keys[a] < keys[b]; });
}

void TransNumberKey(const char* number, char (&out)[9]) {
  // One pass over at most nine characters: a number longer than eight is
  // never right-aligned, whatever follows.
  size_t n = 0;
  bool digits = true;
  for (; n < 8 && number[n]; ++n)
    if (number[n] < '0' || number[n] > '9') digits = false;
  digits = digits && n > 0 && (n < 8 || number[8] == 0);
  if (digits) {
    std::memset(out, '0', 8);
    std::memcpy(out + 8 - n, number, n);
    out[8] = 0;
  } else {
    std::memcpy(out, number, n);
    out[n] = 0;
  }
}

namespace {

struct AccountIndexes {
  std::vector<AcctKey> seen;
  IndexMemory<int> byNumber;
  IndexMemory<TextKey<29>> byName;
};
struct EquipmentIndexes {
  std::vector<EquipKey> seen;
  IndexMemory<TextKey<29>> byDescription, byDateDescription, byInventory;
};
struct FriendIndexes {
  std::vector<FriendKey> seen;
  IndexMemory<TextKey<37>> byName, byContribution;
};
struct ScheduleIndexes {
  std::vector<ScheduleKey> seen;
  IndexMemory<TextKey<26>> byName;
  IndexMemory<int> byAccount;
};
struct MemberIndexes {
  std::vector<MemberKey> seen;
  IndexMemory<TextKey<64>> byTypeName, byTypeSubunitName;
};
struct TransactionIndexes {
  IndexMemory<TextKey<37>> byAcctNumberDate, byDateAcctNumber, byAcctPayeeDate;
};
struct SupportIndexes {
  std::vector<SupportKey> seen;
  // No line seen at the last build has an id above this.
  LONG maxLineId = INT32_MAX;
  IndexMemory<int> byLineKey;
  IndexMemory<TextKey<9>> byTransDate;
};

// The transaction rows as last looked at. Both the transaction indexes and
// the support lines' date index (the date of a line's transaction) follow
// the transactions: one look, a walk over the table beside this copy, finds
// what changed for both, and each takes what changed since it last took.
// A whole look walks the table once for both; a change of a transaction
// looks at the rows its writers noted.
struct TransactionWatch {
  std::vector<TransKey> seen;
  std::vector<LONG> seenIds;  // the id of each row seen, close together
  // The first row seen holding each id (deleted rows included): the row
  // whose date the lines of that id sort by.
  std::unordered_map<LONG, int> firstRow;
  // Rows whose key changed, for the transaction indexes; with `allRows`
  // so many changed (or rows went) that they are built afresh.
  std::vector<int> rows;
  bool allRows = true;
  // Ids whose row or date changed (old and new), for the date index; with
  // `allIds` every date key is made again.
  std::vector<LONG> ids;
  bool allIds = true;
};

TransactionWatch& Watch() {
  static TransactionWatch watch;
  return watch;
}

NotedRows& NotedTransactionRows() {
  static NotedRows noted;
  return noted;
}

NotedRows& NotedSupportRows() {
  static NotedRows noted;
  return noted;
}

std::vector<int>& Changed() {
  static std::vector<int> changed;
  return changed;
}

// Row `row` of `n` changed from `was` (null: a row new since the last
// look) to `now`.
void NoteTransactionChange(TransactionWatch& w, int n, int row, const TransKey* was, const TransKey& now) {
  if (!w.allRows) {
    w.rows.push_back(row);
    if (w.rows.size() * 8 > static_cast<size_t>(n) + 8) {
      w.allRows = true;
      w.rows.clear();
    }
  }
  if (w.allIds) return;
  if (was == nullptr) {
    w.ids.push_back(now.id);
  } else if (was->id != now.id || std::memcmp(was->date, now.date, sizeof now.date) != 0) {
    w.ids.push_back(was->id);
    w.ids.push_back(now.id);
  }
  if (w.ids.size() > 16) {
    w.allIds = true;
    w.ids.clear();
  }
}

// Remembers row `row` of `n` as it is now, `now`, noting what changed; the
// row is one seen before or the next one. With `followIds` the first row
// of each id follows. True when the row holds another id than it did.
bool SeeTransaction(TransactionWatch& w, int n, int row, const TransKey& now, bool followIds) {
  const auto r = static_cast<size_t>(row);
  auto follow = [&] {
    const auto [at, added] = w.firstRow.emplace(now.id, row);
    if (!added && at->second > row) at->second = row;
  };
  if (r == w.seen.size()) {
    NoteTransactionChange(w, n, row, nullptr, now);
    w.seen.push_back(now);
    w.seenIds.push_back(now.id);
    if (followIds) follow();
    return true;
  }
  TransKey& was = w.seen[r];
  if (std::memcmp(&was, &now, sizeof now) == 0) return false;
  NoteTransactionChange(w, n, row, &was, now);
  const LONG oldId = was.id;
  was = now;
  w.seenIds[r] = now.id;
  if (oldId == now.id) return false;
  if (!followIds) return true;
  // The row held the first of its old id: the next row holding that id
  // is now the first (none before it held the id).
  if (const auto it = w.firstRow.find(oldId); it != w.firstRow.end() && it->second == row) {
    const auto next = std::find(w.seenIds.begin() + static_cast<std::ptrdiff_t>(r) + 1, w.seenIds.end(), oldId);
    if (next == w.seenIds.end()) w.firstRow.erase(it);
    else it->second = static_cast<int>(next - w.seenIds.begin());
  }
  follow();
  return true;
}

// Compares the transactions with the rows seen at the last look, notes
// what changed and remembers them. Blocks of rows are compared at once: a
// posting changes one or two of them. Where many rows hold other ids (a
// year opened after another), the first row of each id is found afresh
// once rather than followed row by row.
void LookAtTransactions() {
  TransactionWatch& w = Watch();
  const std::vector<TransKey>& keys = TransTable.keys;
  const int n = std::min(TransTable.rowCount, static_cast<int>(keys.size()));
  if (w.seen.size() > static_cast<size_t>(n)) {
    w.allRows = w.allIds = true;
    w.rows.clear();
    w.ids.clear();
    w.seen.clear();
    w.seenIds.clear();
    w.firstRow.clear();
  }
  constexpr int kBlock = 32;
  constexpr int kIdsFollowed = 16;
  const int common = static_cast<int>(w.seen.size());
  int otherIds = 0;
  for (int from = 0; from < common; from += kBlock) {
    const int to = std::min(common, from + kBlock);
    const auto at = static_cast<size_t>(from);
    if (std::memcmp(&keys[at], &w.seen[at], sizeof(TransKey) * static_cast<size_t>(to - from)) == 0) continue;
    for (int r = from; r < to; ++r)
      otherIds += SeeTransaction(w, n, r, keys[static_cast<size_t>(r)], otherIds <= kIdsFollowed) ? 1 : 0;
  }
  const bool followed = otherIds <= kIdsFollowed;
  for (int r = common; r < n; ++r) SeeTransaction(w, n, r, keys[static_cast<size_t>(r)], followed);
  if (!followed) {
    w.firstRow.clear();
    w.firstRow.reserve(w.seenIds.size());
    for (size_t r = 0; r < w.seenIds.size(); ++r) w.firstRow.emplace(w.seenIds[r], static_cast<int>(r));
  }
  NotedTransactionRows().Forget();
}

// LookAtTransactions over the rows the store's writers noted alone, which
// are forgotten; false, having looked at nothing, when they may not be
// every row that changed.
bool LookAtNotedTransactions() {
  TransactionWatch& w = Watch();
  const std::vector<TransKey>& keys = TransTable.keys;
  const int n = std::min(TransTable.rowCount, static_cast<int>(keys.size()));
  static std::vector<int> written;
  NotedRows& noted = NotedTransactionRows();
  if (!noted.Take(n, w.seen.size(), written)) return false;
  noted.Forget();
  for (int r : written) SeeTransaction(w, n, r, keys[static_cast<size_t>(r)], true);
  return true;
}

// The first transaction row seen holding `id` (deleted rows included), or
// -1.
int FirstSeenRowOf(LONG id) {
  const TransactionWatch& w = Watch();
  const auto it = w.firstRow.find(id);
  return it == w.firstRow.end() ? -1 : it->second;
}

}  // namespace

void SortAccounts() {
  static AccountIndexes memo;
  AcctKeyTable& t = AcctTable;
  int n = t.rowCount;
  if (!Ready(t, t.byNumber)) return;
  std::vector<int>& changed = Changed();
  bool all = !FindChanged(t.keys, n, memo.seen, changed);
  auto key = [&](int r) -> const AcctKey& { return t.keys[static_cast<size_t>(r)]; };
  BuildIndex(memo.byNumber, t.byNumber, n, all, changed, [&](int r, int& k) { k = static_cast<int>(key(r).number); });
  BuildIndex(memo.byName, t.byName, n, all, changed, [&](int r, auto& out) {
    KeyWriter<29>(out).Left(key(r).name, sizeof key(r).name, 25).Int(key(r).number, 1);
  });
}

void SortEquipment() {
  static EquipmentIndexes memo;
  EquipKeyTable& t = EquipTable;
  int n = t.rowCount;
  if (!Ready(t, t.byDescription)) return;
  std::vector<int>& changed = Changed();
  bool all = !FindChanged(t.keys, n, memo.seen, changed);
  auto key = [&](int r) -> const EquipKey& { return t.keys[static_cast<size_t>(r)]; };
  BuildIndex(memo.byDescription, t.byDescription, n, all, changed, [&](int r, auto& out) {
    KeyWriter<29>(out).Text(key(r).description, sizeof key(r).description);
  });
  BuildIndex(memo.byDateDescription, t.byDateDescription, n, all, changed, [&](int r, auto& out) {
    const EquipKey& k = key(r);
    KeyWriter<29>(out).Text(k.purchaseDate, sizeof k.purchaseDate).Text(k.description, sizeof k.description);
  });
  BuildIndex(memo.byInventory, t.byInventory, n, all, changed, [&](int r, auto& out) {
    KeyWriter<29>(out).Int(InventoryNumber(key(r).inventoryId, sizeof key(r).inventoryId), 6);
  });
}

void SortFriends() {
  static FriendIndexes memo;
  FriendKeyTable& t = FriendTable;
  int n = t.rowCount;
  if (!Ready(t, t.byName)) return;
  std::vector<int>& changed = Changed();
  bool all = !FindChanged(t.keys, n, memo.seen, changed);
  auto key = [&](int r) -> const FriendKey& { return t.keys[static_cast<size_t>(r)]; };
  BuildIndex(memo.byName, t.byName, n, all, changed, [&](int r, auto& out) {
    const FriendKey& k = key(r);
    KeyWriter<37>(out).Exact(k.lastName, sizeof k.lastName, 15).Exact(k.firstName, sizeof k.firstName, 11);
  });
  // The largest total first, then by name.
  BuildIndex(memo.byContribution, t.byContribution, n, all, changed, [&](int r, auto& out) {
    const FriendKey& k = key(r);
    KeyWriter<37>(out)
        .ZeroPadded(1000000000LL - k.total, 10)
        .Exact(k.lastName, sizeof k.lastName, 15)
        .Exact(k.firstName, sizeof k.firstName, 11);
  });
}

void SortSchedules() {
  static ScheduleIndexes memo;
  ScheduleKeyTable& t = ScheduleTable;
  int n = t.rowCount;
  if (!Ready(t, t.byName)) return;
  std::vector<int>& changed = Changed();
  bool all = !FindChanged(t.keys, n, memo.seen, changed);
  auto key = [&](int r) -> const ScheduleKey& { return t.keys[static_cast<size_t>(r)]; };
  BuildIndex(memo.byName, t.byName, n, all, changed,
             [&](int r, auto& out) { KeyWriter<26>(out).Text(key(r).name, sizeof key(r).name); });
  BuildIndex(memo.byAccount, t.byAccount, n, all, changed, [&](int r, int& k) { k = static_cast<int>(key(r).account); });
}

void SortMembers() {
  static MemberIndexes memo;
  MemberKeyTable& t = MemberTable;
  int n = t.rowCount;
  if (!Ready(t, t.byTypeName)) return;
  std::vector<int>& changed = Changed();
  bool all = !FindChanged(t.keys, n, memo.seen, changed);
  auto key = [&](int r) -> const MemberKey& { return t.keys[static_cast<size_t>(r)]; };
  auto letter = [](const MemberKey& k) { return static_cast<char>('a' + ((k.type >= 0 && k.type <= 2) ? k.type : 0)); };
  BuildIndex(memo.byTypeName, t.byTypeName, n, all, changed, [&](int r, auto& out) {
    const MemberKey& k = key(r);
    KeyWriter<64> w(out);
    w.Char(letter(k));
    if (k.type == 2) {
      w.Left(k.subunit, sizeof k.subunit, 29);
      return;
    }
    w.Left(k.lastName, sizeof k.lastName, 15).Left(k.firstName, sizeof k.firstName, 11);
  });
  BuildIndex(memo.byTypeSubunitName, t.byTypeSubunitName, n, all, changed, [&](int r, auto& out) {
    const MemberKey& k = key(r);
    KeyWriter<64> w(out);
    w.Char(letter(k));
    if (k.type == 1) w.Left("Adults", 6, 29);
    else w.Left(k.subunit, sizeof k.subunit, 29);
    w.Left(k.lastName, sizeof k.lastName, 15).Left(k.firstName, sizeof k.firstName, 11);
  });
}

namespace {

// The ids the date index has yet to follow; false when every date key is
// to be made again.
bool TakeMovedTransactionIds(std::vector<LONG>* ids) {
  TransactionWatch& w = Watch();
  const bool all = w.allIds;
  ids->swap(w.ids);
  w.ids.clear();
  w.allIds = false;
  return !all;
}

// The transaction rows the transaction indexes have yet to follow, in
// order; false when they are to be built afresh.
bool TakeChangedTransactionRows(std::vector<int>* rows) {
  TransactionWatch& w = Watch();
  const bool all = w.allRows;
  rows->swap(w.rows);
  w.rows.clear();
  w.allRows = false;
  std::sort(rows->begin(), rows->end());
  rows->erase(std::unique(rows->begin(), rows->end()), rows->end());
  return !all;
}

// Builds the support lines' indexes, the transactions looked at already;
// with `noted`, from the support rows the store's writers noted where they
// are every row that changed.
void BuildSupportIndexes(bool noted) {
  static SupportIndexes memo;
  SupportKeyTable& t = SupportTable;
  int n = t.rowCount;
  if (!Ready(t, t.byLineKey)) return;
  // The transactions whose id or date changed since the last build: their
  // lines' date keys are made again.
  static std::vector<LONG> ids;
  const bool allDates = !TakeMovedTransactionIds(&ids);
  std::vector<int>& changed = Changed();
  bool few = false;
  noted = noted && FindNotedChanged(t.keys, n, memo.seen, NotedSupportRows(), changed, &few);
  if (!noted) {
    few = FindChanged(t.keys, n, memo.seen, changed);
    NotedSupportRows().Forget();
  }
  const LastBuild last = noted ? LastBuild::kTrusted : LastBuild::kLooked;
  bool all = !few;
  if (allDates) {
    all = true;
  } else if (!all && !ids.empty()) {
    // A transaction new since the last build (a posting) has no lines that
    // were seen then: only ids that lines already held are looked for.
    const LONG newest = memo.maxLineId;
    ids.erase(std::remove_if(ids.begin(), ids.end(), [newest](LONG id) { return id > newest; }), ids.end());
    std::sort(ids.begin(), ids.end());
    for (int r = 0; r < n && !ids.empty(); ++r)
      if (std::binary_search(ids.begin(), ids.end(), t.keys[static_cast<size_t>(r)].id)) changed.push_back(r);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  }
  if (all) {
    memo.maxLineId = INT32_MIN;
    for (int r = 0; r < n; ++r) memo.maxLineId = std::max(memo.maxLineId, t.keys[static_cast<size_t>(r)].id);
  } else {
    for (int r : changed) memo.maxLineId = std::max(memo.maxLineId, t.keys[static_cast<size_t>(r)].id);
  }
  // Date of each transaction id: the first row holding the id, deleted
  // rows included, as the look at the transactions left them.
  auto key = [&](int r) -> const SupportKey& { return t.keys[static_cast<size_t>(r)]; };
  BuildIndex(memo.byLineKey, t.byLineKey, n, all, changed, last,
             [&](int r, int& k) { k = static_cast<int>(LineKey(key(r).id, key(r).line)); });
  BuildIndex(memo.byTransDate, t.byTransDate, n, all, changed, last, [&](int r, auto& out) {
    KeyWriter<9> w(out);
    const int tr = FirstSeenRowOf(key(r).id);
    if (tr >= 0) w.Text(Watch().seen[static_cast<size_t>(tr)].date, sizeof TransKey::date);
  });
}

// Builds the transactions' indexes, the transactions looked at already.
void BuildTransactionIndexes(LastBuild last) {
  static TransactionIndexes memo;
  TransKeyTable& t = TransTable;
  int n = t.rowCount;
  if (!Ready(t, t.byAcctNumberDate)) return;
  static std::vector<int> changed;
  bool all = !TakeChangedTransactionRows(&changed);
  auto key = [&](int r) -> const TransKey& { return t.keys[static_cast<size_t>(r)]; };
  BuildIndex(memo.byAcctNumberDate, t.byAcctNumberDate, n, all, changed, last, [&](int r, auto& out) {
    const TransKey& k = key(r);
    char number[9];
    TransNumberKey(k.number, number);
    KeyWriter<37>(out).Int(k.account, 3).Text(number, 8).Right(k.date, sizeof k.date, 8);
  });
  BuildIndex(memo.byDateAcctNumber, t.byDateAcctNumber, n, all, changed, last, [&](int r, auto& out) {
    const TransKey& k = key(r);
    char number[9];
    TransNumberKey(k.number, number);
    KeyWriter<37>(out).Right(k.date, sizeof k.date, 8).Int(k.account, 3).Text(number, 8);
  });
  BuildIndex(memo.byAcctPayeeDate, t.byAcctPayeeDate, n, all, changed, last, [&](int r, auto& out) {
    const TransKey& k = key(r);
    KeyWriter<37>(out).Int(k.account, 3).Left(k.payee, sizeof k.payee, 25).Right(k.date, sizeof k.date, 8);
  });
}

}  // namespace

void SortSupportLines() {
  if (!Ready(SupportTable, SupportTable.byLineKey)) return;
  LookAtTransactions();
  BuildSupportIndexes(false);
}

void SortTransactions() {
  if (!Ready(TransTable, TransTable.byAcctNumberDate)) return;
  LookAtTransactions();
  BuildTransactionIndexes(LastBuild::kLooked);
}

void SortTransactionsAndLines() {
  LookAtTransactions();
  BuildTransactionIndexes(LastBuild::kLooked);
  BuildSupportIndexes(false);
}

void NoteKeyRowWritten(const TransKeyTable& t, int row) {
  if (&t == &TransTable) NotedTransactionRows().Note(row);
}

void NoteKeyRowWritten(const SupportKeyTable& t, int row) {
  if (&t == &SupportTable) NotedSupportRows().Note(row);
}

void KeepTransactionIndexesUp() {
  // Where the notes cannot be followed every row is looked at, and each
  // index compared with the order it gave, as any build does.
  const bool noted = LookAtNotedTransactions();
  if (!noted) LookAtTransactions();
  BuildTransactionIndexes(noted ? LastBuild::kTrusted : LastBuild::kLooked);
  BuildSupportIndexes(noted);
}

std::span<const int> SupportRowsOfLineKey(LONG lineKey) {
  const SupportKeyTable& t = SupportTable;
  const int n = std::min(t.rowCount, static_cast<int>(t.byLineKey.size()));
  if (n <= 0) return {};
  auto keyOf = [](int r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    return LineKey(k.id, k.line);
  };
  const auto first = t.byLineKey.begin(), last = first + n;
  const auto from = std::lower_bound(first, last, lineKey, [&](int r, LONG k) { return keyOf(r) < k; });
  const auto to = std::upper_bound(from, last, lineKey, [&](LONG k, int r) { return k < keyOf(r); });
  return {t.byLineKey.data() + (from - first), static_cast<size_t>(to - from)};
}

void FormatSortError(char* out, size_t size, int kind, const char* word) {
  static const char* const kinds[] = {"integers", "longs", "chars", "char ptrs"};
  std::snprintf(out, size, "SORT %s %s", word ? word : "???", kinds[(kind >= 0 && kind < 4) ? kind : 0]);
}
