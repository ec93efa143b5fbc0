/*
 * Implements a byte string on top of std::string. Int positions are clamped or rejected before
 * they become size_t, and searches turn npos into -1. Extraction ends in Mid, formatting in
 * FormatV, and the ordering operators in Compare, so a change to one of those three reaches its
 * whole family. LoadString depends on a single process-wide lookup, which AfxSetStringTable must
 * install before any id can be resolved.
 */
#include "platform/base/CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A fixed set, so the answer doesn't depend on the locale; bytes from 0x80 up, such as the
// no-break space 0xA0, don't count as blank.
bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int CompareBytes(const char* a, const char* b) {
  // Null counts as empty, so a null pointer and an empty string compare equal.
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  return Sign(std::strcmp(a, b));  // strcmp compares as unsigned char
}

StringTableLookup& StringTable() {
  // Built on first use, so a table installed during another file's static initialization isn't
  // overwritten by a constructor that runs later.
  static StringTableLookup table;
  return table;
}

}  // namespace

char Cp1252ToUpper(char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  // 0xE9 (e acute) becomes 0xC9. 0xF7 is the division sign, and the capital of 0xFF doesn't lie 32
  // below it, so both stay out of this range. 0xDF (sharp s) has no capital in the code page and
  // is returned unchanged.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
  switch (c) {
    case 0x9A: return static_cast<char>(0x8A);  // s caron
    case 0x9C: return static_cast<char>(0x8C);  // oe
    case 0x9E: return static_cast<char>(0x8E);  // z caron
    case 0xFF: return static_cast<char>(0x9F);  // y diaeresis
    default: return ch;
  }
}

char Cp1252ToLower(char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
  // 0xD7 is the multiplication sign, not a letter, so it must not be shifted onto 0xF7.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 32);
  switch (c) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return ch;
  }
}

void AfxSetStringTable(StringTableLookup lookup) { StringTable() = std::move(lookup); }

CString::CString(LPCTSTR text) : s_(text ? text : "") {}

CString::CString(LPCTSTR text, int length) {
  if (text == nullptr || length <= 0) return;
  // The text ends at the first zero byte or after length bytes, whichever comes first: "ab\0cd"
  // with length 5 gives "ab". The search stays within length, so text needs no terminator if that
  // many bytes are readable.
  const void* nul = std::memchr(text, 0, static_cast<std::size_t>(length));
  std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text)
                      : static_cast<std::size_t>(length);
  s_.assign(text, n);
}

CString::CString(char ch, int repeat) {
  if (repeat > 0) s_.assign(static_cast<std::size_t>(repeat), ch);
}

CString::CString(const unsigned char* text) : CString(reinterpret_cast<const char*>(text)) {}

CString& CString::operator=(LPCTSTR text) {
  // text may point into this string's own buffer.
  if (text == nullptr) s_.clear();
  else s_ = std::string(text);
  return *this;
}

CString& CString::operator=(char ch) {
  s_.assign(1, ch);
  return *this;
}

CString& CString::operator=(const unsigned char* text) {
  return *this = reinterpret_cast<const char*>(text);
}

CString& CString::operator=(const std::string& text) {
  s_ = text;
  return *this;
}

char CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return 0;
  return s_[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) return;
  s_[static_cast<std::size_t>(index)] = ch;
}

CString& CString::operator+=(LPCTSTR text) {
  if (text) s_ += std::string(text);  // copy first: text may alias s_
  return *this;
}

CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
CString operator+(const CString& a, LPCTSTR b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(LPCTSTR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(char a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

int CString::Compare(LPCTSTR text) const { return CompareBytes(s_.c_str(), text); }

int CString::CompareNoCase(LPCTSTR text) const {
  if (text == nullptr) text = "";
  const char* a = s_.c_str();
  // Bytes are folded to lower case and compared unsigned, so accented letters sort after ASCII,
  // and '_' (0x5F) sorts before letters. A shorter string meets its zero byte first and comes out
  // less: "ab" against "ABC" gives -1. Testing for zero after equality stops the loop before
  // either pointer passes its terminator.
  for (;; ++a, ++text) {
    unsigned char ca = static_cast<unsigned char>(Cp1252ToLower(*a));
    unsigned char cb = static_cast<unsigned char>(Cp1252ToLower(*text));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // The order matters: once first is in range, GetLength() - first can't be negative. For "hello",
  // Mid(3, 10) becomes first 3 and count 2, giving "lo"; Mid(9, 2) starts at the end and gives an
  // empty string.
  first = Clamp(first, 0, GetLength());
  count = Clamp(count, 0, GetLength() - first);
  return CString(s_.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  // Clamped before the subtraction, which could overflow for an extreme negative count.
  count = Clamp(count, 0, GetLength());
  return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(LPCTSTR charSet) const {
  if (charSet == nullptr) return CString();
  // strspn works on the C string, so the span also ends at an embedded zero byte.
  return Left(static_cast<int>(std::strspn(s_.c_str(), charSet)));
}

CString CString::SpanExcluding(LPCTSTR charSet) const {
  // A null set excludes nothing, so the whole string is the result.
  if (charSet == nullptr) return *this;
  return Left(static_cast<int>(std::strcspn(s_.c_str(), charSet)));
}

void CString::MakeUpper() {
  for (char& c : s_) c = Cp1252ToUpper(c);
}

void CString::MakeLower() {
  for (char& c : s_) c = Cp1252ToLower(c);
}

void CString::MakeReverse() { std::reverse(s_.begin(), s_.end()); }

void CString::TrimLeft() {
  std::size_t i = 0;
  while (i < s_.size() && IsBlank(s_[i])) ++i;
  s_.erase(0, i);
}

void CString::TrimLeft(char target) {
  std::size_t i = 0;
  while (i < s_.size() && s_[i] == target) ++i;
  s_.erase(0, i);
}

void CString::TrimLeft(LPCTSTR targets) {
  if (targets == nullptr || *targets == 0) return;
  std::string set(targets);
  std::size_t i = s_.find_first_not_of(set);
  // npos means that every character belongs to the set, so the whole string goes.
  s_.erase(0, i == std::string::npos ? s_.size() : i);
}

void CString::TrimRight() {
  std::size_t n = s_.size();
  while (n > 0 && IsBlank(s_[n - 1])) --n;
  s_.resize(n);
}

void CString::TrimRight(char target) {
  std::size_t n = s_.size();
  while (n > 0 && s_[n - 1] == target) --n;
  s_.resize(n);
}

void CString::TrimRight(LPCTSTR targets) {
  if (targets == nullptr || *targets == 0) return;
  std::string set(targets);
  std::size_t i = s_.find_last_not_of(set);
  // i is the last index to keep, hence the + 1: trimming "-" from "ab--" finds i = 1 and leaves
  // length 2.
  s_.resize(i == std::string::npos ? 0 : i + 1);
}

int CString::Replace(char oldCh, char newCh) {
  int n = 0;
  if (oldCh == newCh) return 0;
  for (char& c : s_) {
    if (c == oldCh) {
      c = newCh;
      ++n;
    }
  }
  return n;
}

int CString::Replace(LPCTSTR oldText, LPCTSTR newText) {
  // An empty search text would match at every position without moving pos forward, and the loop
  // below would never end.
  if (oldText == nullptr || *oldText == 0) return 0;
  std::string from(oldText);
  std::string to(newText ? newText : "");
  std::string out;
  int n = 0;
  std::size_t pos = 0;
  // Only the original text is searched and the result grows in out, so inserted text is never
  // matched again: "a" to "aa" in "banana" makes three replacements and gives "baanaanaa". Matches
  // don't overlap: "aa" to "b" in "aaa" gives "ba".
  for (;;) {
    std::size_t hit = s_.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(s_, pos, hit - pos);
    out += to;
    pos = hit + from.size();
    ++n;
  }
  if (n == 0) return 0;
  out.append(s_, pos, std::string::npos);
  s_ = std::move(out);
  return n;
}

int CString::Remove(char ch) {
  std::size_t before = s_.size();
  // std::remove only moves the kept bytes to the front; erase then cuts off the leftover tail.
  s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
  return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char ch) {
  // A negative index inserts at the front, one past the end appends.
  index = Clamp(index, 0, GetLength());
  s_.insert(static_cast<std::size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, LPCTSTR text) {
  index = Clamp(index, 0, GetLength());
  // The temporary copy keeps the inserted text intact when it points into this string.
  if (text) s_.insert(static_cast<std::size_t>(index), std::string(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  // Only the start moves, count stays as given: Delete(-2, 3) removes the first three characters.
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) {
    // Compared with what remains, not as index + count, which could overflow for a huge count.
    count = std::min(count, GetLength() - index);
    s_.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  }
  return GetLength();
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  std::size_t i = s_.find(ch, static_cast<std::size_t>(start));
  return i == std::string::npos ? -1 : static_cast<int>(i);
}

int CString::Find(LPCTSTR sub, int start) const {
  if (sub == nullptr) return -1;
  if (start < 0) start = 0;
  // A start equal to the length is allowed here, unlike in the character search, because an empty
  // sub can match there: Find("", 3) in "abc" returns 3.
  if (start > GetLength()) return -1;
  std::size_t i = s_.find(sub, static_cast<std::size_t>(start));
  return i == std::string::npos ? -1 : static_cast<int>(i);
}

int CString::ReverseFind(char ch) const {
  std::size_t i = s_.rfind(ch);
  return i == std::string::npos ? -1 : static_cast<int>(i);
}

int CString::FindOneOf(LPCTSTR charSet) const {
  if (charSet == nullptr) return -1;
  std::size_t i = s_.find_first_of(charSet);
  return i == std::string::npos ? -1 : static_cast<int>(i);
}

// Formats in two passes, the first only measuring. A va_list can't be walked twice, so the
// measuring pass uses a copy and args is kept for the second. The caller still has to call va_end
// on args.
void CString::FormatV(LPCTSTR format, va_list args) {
  if (format == nullptr) {
    s_.clear();
    return;
  }
  std::string fmt(format);  // the format may be this string itself
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt.c_str(), copy);
  va_end(copy);
  // A negative count is a formatting error and zero an empty result; both leave the string empty.
  if (n <= 0) {
    s_.clear();
    return;
  }
  std::vector<char> buf(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), fmt.c_str(), args);
  // Assigning by count leaves out the terminator but keeps a zero byte written by %c.
  s_.assign(buf.data(), static_cast<std::size_t>(n));
}

void CString::Format(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

// The format text comes from the string table at run time, so the compiler can't check the
// arguments against it.
void CString::Format(UINT formatId, ...) {
  CString fmt;
  if (!fmt.LoadString(formatId)) {
    s_.clear();
    return;
  }
  va_list args;
  va_start(args, formatId);
  FormatV(fmt, args);
  va_end(args);
}

void CString::AppendFormat(LPCTSTR format, ...) {
  // Formatting into a separate string lets the arguments point into this string's text; a null
  // format appends nothing.
  CString more;
  va_list args;
  va_start(args, format);
  more.FormatV(format, args);
  va_end(args);
  s_ += more.s_;
}

LPTSTR CString::GetBuffer(int minLength) {
  // The room beyond the text is zero-filled, so that ReleaseBuffer(-1)
  // finds the old end when the caller wrote nothing.
  if (minLength > GetLength()) s_.resize(static_cast<std::size_t>(minLength), '\0');
  // Until ReleaseBuffer is called, GetLength reports the enlarged size: 10 for "abc" after
  // GetBuffer(10). The pointer holds only until the string is next changed through other methods.
  return s_.data();
}

// Unlike GetBuffer, this can also shorten the text, and the length it sets is final unless
// ReleaseBuffer changes it.
LPTSTR CString::GetBufferSetLength(int length) {
  if (length < 0) length = 0;
  s_.resize(static_cast<std::size_t>(length), '\0');
  return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    // std::string keeps a zero after its last byte, so strlen stops even if the caller filled the
    // whole buffer.
    s_.resize(std::strlen(s_.c_str()));
  } else {
    s_.resize(std::min(static_cast<std::size_t>(newLength), s_.size()));
  }
}

BOOL CString::LoadString(UINT id) {
  std::string text;
  // Calling an empty std::function throws, so the table is tested first. The lookup fills a local,
  // and whatever it wrote is dropped if it reports failure.
  if (StringTable() && StringTable()(id, text)) {
    s_ = std::move(text);
    return TRUE;
  }
  s_.clear();
  return FALSE;
}

// Compares all bytes, as the hash does, while the operators built on Compare stop at the first
// zero byte. Two strings that differ only after an embedded zero are therefore unequal, yet
// neither is less.
bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCTSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, LPCTSTR b) { return !(a == b); }
bool operator!=(LPCTSTR a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, LPCTSTR b) { return a.Compare(b) < 0; }
// The operands are swapped to reach the member Compare, so the test is mirrored: a < b becomes
// b.Compare(a) > 0.
bool operator<(LPCTSTR a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, LPCTSTR b) { return a.Compare(b) > 0; }
bool operator>(LPCTSTR a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator<=(const CString& a, LPCTSTR b) { return a.Compare(b) <= 0; }
bool operator<=(LPCTSTR a, const CString& b) { return b.Compare(a) >= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
bool operator>=(const CString& a, LPCTSTR b) { return a.Compare(b) >= 0; }
bool operator>=(LPCTSTR a, const CString& b) { return b.Compare(a) <= 0; }

std::ostream& operator<<(std::ostream& os, const CString& s) { return os << s.str(); }

bool BeginsWithNoCase(const CString& text, const CString& prefix) {
  // An empty prefix matches any text.
  return text.GetLength() >= prefix.GetLength() && text.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}
