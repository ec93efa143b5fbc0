/*
 * Works on text in two forms: caller-owned buffers changed in place, and CString or std::string
 * values from which a new text is returned. The buffer functions do nothing on a null text, and
 * those told a size never write beyond it. Character sets are searched with Find or strchr; strchr
 * also matches the terminator, so its callers test for NUL themselves. WrapText alone hands back
 * memory the caller must free.
 */
#include "common/StrUtil.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
}  // namespace

void TrimString(char* text, int flags) {
  if (!text) return;
  if (flags & 2) {
    // Trailing blanks go first: with both flags, a text of blanks alone is already empty when the
    // leading step runs.
    std::size_t n = std::strlen(text);
    while (n > 0 && IsBlankOrTab(text[n - 1])) text[--n] = '\0';
  }
  if (flags & 1) {
    std::size_t skip = 0;
    while (IsBlankOrTab(text[skip])) ++skip;
    // The ranges overlap, hence memmove; the + 1 carries the terminator along.
    if (skip) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
  }
}

// A text of width - 1 characters or more stays as it is; otherwise the buffer must hold width
// bytes. "ab" with width 5 and fill '.' becomes "ab..".
void PadString(char* text, int width, char fill) {
  if (!text || width < 1) return;
  std::size_t n = std::strlen(text);
  while (n + 1 < static_cast<std::size_t>(width)) text[n++] = fill;
  text[n] = '\0';
}

void CopySubstring(const char* text, int start, int count, char* out, size_t size) {
  if (!out || size == 0) return;
  out[0] = '\0';
  if (!text || start < 0 || count <= 0) return;
  std::size_t len = std::strlen(text);
  if (static_cast<std::size_t>(start) > len) return;
  // size - 1 keeps room for the terminator; a start equal to the length gives 0, so out stays
  // empty.
  std::size_t n = std::min({len - static_cast<std::size_t>(start), static_cast<std::size_t>(count), size - 1});
  std::memcpy(out, text + start, n);
  out[n] = '\0';
}

void UpperCase(char* text) {
  for (char* p = text; p && *p; ++p) *p = Cp1252ToUpper(*p);
}

// Punctuation starts a new word just as a blank does: "o'clock" becomes "O'Clock".
void CapitalizeWords(char* text) {
  bool capitalNext = true;
  for (char* p = text; p && *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    // Windows-1252 letters (é, Ñ ...) are letters too, so that "éric"
    // becomes "Éric" and not "éRic".
    if (IsLetter(*p) || Cp1252ToUpper(*p) != *p || Cp1252ToLower(*p) != *p) {
      *p = capitalNext ? Cp1252ToUpper(*p) : Cp1252ToLower(*p);
      capitalNext = false;
    } else if (std::isspace(c) || std::ispunct(c)) {
      capitalNext = true;
    }
    // Digits keep the state: "3rd" becomes "3Rd".
  }
}

void StripChars(char* text, const char* set) {
  if (!text || !set) return;
  // out never runs ahead of p, so kept characters can be written over the same buffer.
  char* out = text;
  for (char* p = text; *p; ++p)
    if (!std::strchr(set, *p)) *out++ = *p;
  *out = '\0';
}

void ReplaceChars(char* text, const char* set, char ch) {
  if (!text || !set) return;
  for (char* p = text; *p; ++p)
    if (std::strchr(set, *p)) *p = ch;
}

void InsertString(const char* piece, int pos, char* text, size_t size) {
  if (!piece || !text || pos < 0 || size == 0) return;
  std::size_t len = strnlen(text, size - 1);
  std::size_t at = std::min(static_cast<std::size_t>(pos), len);
  std::size_t plen = std::min(std::strlen(piece), size - 1 - at);
  std::memcpy(text + at, piece, plen);
  // A terminator is written only where the piece reaches the old end: "XY" at 2 turns "abcdef"
  // into "abXYef", but "abc" into "abXY".
  if (at + plen >= len) text[at + plen] = '\0';
}

CString IntToCString(int n) {
  CString text;
  text.Format("%d", n);
  return text;
}

// The first of equal values wins; a null array or no match stores -1 in index.
bool FindInArray(const int* array, int count, int value, int* index) {
  int found = -1;
  for (int i = 0; array && i < count; ++i) {
    if (array[i] == value) {
      found = i;
      break;
    }
  }
  if (index) *index = found;
  return found >= 0;
}

char* WrapText(const char* text, int width) {
  if (!text) return nullptr;
  if (width < 1) width = 1;
  std::string in = text;
  for (char& c : in)
    if (c == '\t') c = ' ';
  std::string out;
  std::size_t lineStart = 0;
  std::size_t lastBlank = std::string::npos;
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '\n') {
      out.append(in, lineStart, i - lineStart);
      out += '\n';
      lineStart = i + 1;
      lastBlank = std::string::npos;
    } else if (c == ' ') {
      // A blank never breaks a line itself, so a word of exactly width characters still fits:
      // "abcd ef" at 4 gives "abcd" and "ef".
      lastBlank = i;
    } else if (i - lineStart >= static_cast<std::size_t>(width)) {
      // The line ends at its last blank, which is dropped: "aa bbb" at width 4 overflows at index
      // 4 and gives "aa" and "bbb". With no blank on the line the word itself is cut: "abcdef"
      // gives "abcd" and "ef".
      if (lastBlank != std::string::npos && lastBlank >= lineStart) {
        out.append(in, lineStart, lastBlank - lineStart);
        lineStart = lastBlank + 1;
      } else {
        out.append(in, lineStart, i - lineStart);
        lineStart = i;
      }
      out += '\n';
      lastBlank = std::string::npos;
    }
  }
  out.append(in, lineStart, std::string::npos);
  char* result = static_cast<char*>(std::malloc(out.size() + 1));
  if (!result) return nullptr;
  std::memcpy(result, out.c_str(), out.size() + 1);
  return result;
}

int FindCharIndex(char ch, const CString& text) { return text.Find(ch); }

bool IsCharInSet(char ch, const CString& set, bool withDigits, bool withLetters) {
  // Without this, strchr would find its own terminator and take NUL for a digit or a letter.
  if (ch == '\0') return false;
  if (set.Find(ch) >= 0) return true;
  if (withDigits && std::strchr("0123456789", ch)) return true;
  if (withLetters && std::strchr("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", ch)) return true;
  return false;
}

bool AllCharsInSet(const CString& text, const CString& set, bool withDigits, bool withLetters) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (!IsCharInSet(text[i], set, withDigits, withLetters)) return false;
  return true;
}

// Empty text passes, and with allowMinus a minus may stand anywhere: "1-2" passes.
bool IsDigitsText(const CString& text, bool allowMinus) {
  return AllCharsInSet(text, allowMinus ? "-" : "", true, false);
}

CString TrimCharSets(const CString& text, const CString& leading, const CString& trailing) {
  const std::string& s = text.str();
  std::size_t b = 0;
  while (b < s.size() && leading.Find(s[b]) >= 0) ++b;
  std::size_t e = s.size();
  while (e > b && trailing.Find(s[e - 1]) >= 0) --e;
  return CString(s.substr(b, e - b));
}

std::string TrimChars(const std::string& text, const char* leading, const char* trailing) {
  std::size_t b = 0, e = text.size();
  while (b < e && std::strchr(leading, text[b]) && text[b] != '\0') ++b;
  while (e > b && std::strchr(trailing, text[e - 1]) && text[e - 1] != '\0') --e;
  return text.substr(b, e - b);
}

std::string TrimBlanks(const std::string& text) { return TrimChars(text, kBlanks, kBlanks); }

std::string TrimLineBlanks(const std::string& text) { return TrimChars(text, kBlanks, kBlanksAndReturn); }

bool EndsWithNoCase(const std::string& text, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, tail) == 0;
}

// Outer blanks go whatever the set says. With set "-", "12-34" gives "-" when keep is true and
// "1234" when it is false.
CString FilterChars(const CString& text, const CString& set, bool keep) {
  CString trimmed = text;
  trimmed.Trim(' ');
  std::string out;
  for (char c : trimmed.str())
    if ((set.Find(c) >= 0) == keep) out += c;
  return CString(out);
}

// Fields beyond rows are dropped, and longer ones are cut to width - 1, so the zeroed last byte
// ends each row. With separator ",", "a,,b" fills two rows, or three with keepEmpty.
int SplitFields(int rows, int width, const char* text, char* buffer, const char* separators, int keepEmpty) {
  if (!buffer || rows <= 0 || width <= 0) return 0;
  std::memset(buffer, 0, static_cast<std::size_t>(rows) * static_cast<std::size_t>(width));
  if (!text) return 0;
  if (!separators) separators = "";
  int filled = 0;
  const char* p = text;
  for (;;) {
    if (filled >= rows) break;
    const char* end = p;
    while (*end && !std::strchr(separators, *end)) ++end;
    std::size_t len = static_cast<std::size_t>(end - p);
    if (len > 0 || keepEmpty) {
      std::size_t n = std::min(len, static_cast<std::size_t>(width - 1));
      std::memcpy(buffer + static_cast<std::size_t>(filled) * static_cast<std::size_t>(width), p, n);
      ++filled;
    }
    if (!*end) break;
    p = end + 1;
  }
  return filled;
}
