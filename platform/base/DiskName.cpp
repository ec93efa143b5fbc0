#include "platform/base/DiskName.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/base/Codepage.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte a carried byte at `at` of `text` stands for (kUnshownByte and
// two digits); -1 when there is none there. Only a byte past ASCII is ever
// carried: a mark with the digits of another names no byte.
int CarriedAt(std::string_view text, std::size_t at) {
  if (at + 2 >= text.size() || text[at] != kUnshownByte) return -1;
  const int high = HexValue(text[at + 1]), low = HexValue(text[at + 2]);
  return high < 8 || low < 0 ? -1 : high * 16 + low;
}

bool AllAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string PathTextOf(std::string_view disk) {
  if (AllAscii(disk)) return std::string(disk);
  std::string text;
  text.reserve(disk.size());
  for (std::size_t at = 0; at < disk.size();) {
    char32_t cp = 0;
    const std::size_t length = Utf8CharAt(disk, at, &cp);
    const int byte = length == 0 ? -1 : UnicodeToCp1252(cp);
    // The mark itself is never a character of the text.
    if (byte >= 0 && byte != static_cast<unsigned char>(kUnshownByte)) {
      text += static_cast<char>(byte);
      at += length;
      continue;
    }
    for (std::size_t i = 0; i < (length == 0 ? 1 : length); ++i) {
      const unsigned char b = static_cast<unsigned char>(disk[at + i]);
      text += kUnshownByte;
      text += kHex[b >> 4];
      text += kHex[b & 0x0F];
    }
    at += length == 0 ? 1 : length;
  }
  return text;
}

std::string DiskBytesOf(std::string_view text) {
  if (AllAscii(text)) return std::string(text);
  std::string disk;
  disk.reserve(text.size() + text.size() / 2);
  for (std::size_t at = 0; at < text.size();) {
    if (const int byte = CarriedAt(text, at); byte >= 0) {
      disk += static_cast<char>(byte);
      at += 3;
      continue;
    }
    disk += Cp1252ToUtf8(text.substr(at, 1));
    ++at;
  }
  return disk;
}

std::string PathInEnvironment(const char* name) {
  const char* set = std::getenv(name);
  return set ? PathTextOf(set) : std::string();
}

bool HoldsUnshownName(std::string_view text) { return text.find(kUnshownByte) != std::string_view::npos; }

bool HoldsStrayMark(std::string_view text) {
  for (std::size_t at = text.find(kUnshownByte); at != std::string_view::npos; at = text.find(kUnshownByte, at + 3))
    if (CarriedAt(text, at) < 0) return true;
  return false;
}

bool DiskNameOf(std::string_view text, std::string* disk) {
  if (HoldsStrayMark(text)) {
    disk->clear();
    errno = EILSEQ;
    return false;
  }
  *disk = DiskBytesOf(text);
  return true;
}

namespace {

// `text` as the characters words show it by, each with the text it stands
// for: a run of carried bytes gives one per character its bytes make (or
// per byte that makes none), a stray mark one of its own, every other byte
// one.
std::vector<std::string_view> ShownUnits(std::string_view text) {
  std::vector<std::string_view> units;
  for (std::size_t at = 0; at < text.size();) {
    std::string run;
    for (std::size_t i = at; CarriedAt(text, i) >= 0; i += 3) run += static_cast<char>(CarriedAt(text, i));
    if (run.empty()) {
      units.push_back(text.substr(at++, 1));
      continue;
    }
    for (std::size_t i = 0; i < run.size();) {
      char32_t cp = 0;
      std::size_t length = Utf8CharAt(run, i, &cp);
      if (length == 0) length = 1;
      units.push_back(text.substr(at + 3 * i, 3 * length));
      i += length;
    }
    at += 3 * run.size();
  }
  return units;
}

// The character a unit shows: "?" for a name's character the text cannot
// show, and for a stray mark, which is a byte the text cannot show either.
char ShownChar(std::string_view unit) { return unit.size() > 1 || unit[0] == kUnshownByte ? '?' : unit[0]; }

}  // namespace

std::string PathShown(std::string_view text) {
  std::string shown;
  for (const std::string_view unit : ShownUnits(text)) shown += ShownChar(unit);
  return shown;
}

std::string ShownPath::Taken(const std::string& shown) const {
  if (!HoldsUnshownName(filled_)) return shown;
  const std::vector<std::string_view> units = ShownUnits(filled_);
  std::string was;
  for (const std::string_view unit : units) was += ShownChar(unit);
  if (shown == was) return filled_;
  // What the field showed before and after the stretch the treasurer
  // changed is left as it was filled.
  const std::size_t n = was.size(), m = shown.size(), most = std::min(n, m);
  std::size_t head = 0, tail = 0;
  while (head < most && was[head] == shown[head]) ++head;
  while (tail < most && was[n - 1 - tail] == shown[m - 1 - tail]) ++tail;
  const auto taken = [&](std::size_t left, std::size_t right) {
    std::string path;
    for (std::size_t i = 0; i < left; ++i) path += units[i];
    path += shown.substr(left, m - left - right);
    for (std::size_t i = n - right; i < n; ++i) path += units[i];
    return path;
  };
  // Where the two agree on both sides of it, the stretch may lie further
  // on or further back: both must stand for the same path.
  const std::string late = taken(head, std::min(tail, most - head));
  const std::string early = taken(std::min(head, most - tail), tail);
  return late == early ? late : shown;
}

std::string PathAsLetters(std::string_view text) {
  std::string letters;
  for (std::size_t at = 0; at < text.size();) {
    std::string run;
    const std::size_t from = at;
    for (; CarriedAt(text, at) >= 0; at += 3) run += static_cast<char>(CarriedAt(text, at));
    // A character the code page lacks stays carried; a byte that is no
    // UTF-8 becomes its Windows-1252 letter, where the code page has one.
    for (std::size_t i = 0; i < run.size();) {
      char32_t cp = 0;
      const std::size_t length = Utf8CharAt(run, i, &cp);
      const unsigned char b = static_cast<unsigned char>(run[i]);
      if (length == 0 && (b >= 0xA0 || Cp1252ToUnicode(b) != b)) letters += static_cast<char>(b);
      else letters += text.substr(from + 3 * i, 3 * (length == 0 ? 1 : length));
      i += length == 0 ? 1 : length;
    }
    if (at < text.size() && CarriedAt(text, at) < 0) letters += text[at++];
  }
  return letters;
}

std::string UnshownNameWords(std::string_view text) {
  const std::size_t at = text.find(kUnshownByte);
  if (at == std::string_view::npos) return std::string();
  if (HoldsStrayMark(text))
    return "its text holds the byte 0x81, which names no letter in the program's text (Windows-1252) and no name on "
           "the disk";
  std::string run;
  for (std::size_t i = at; CarriedAt(text, i) >= 0 && run.size() < 4; i += 3) run += static_cast<char>(CarriedAt(text, i));
  char32_t cp = 0;
  char named[48];
  if (!run.empty() && Utf8CharAt(run, 0, &cp) > 0) {
    std::snprintf(named, sizeof named, "the character U+%04X", static_cast<unsigned>(cp));
    return std::string("its name on the disk holds ") + named +
           ", which the program's text (Windows-1252) cannot show";
  }
  std::snprintf(named, sizeof named, "0x%02X", run.empty() ? 0u : static_cast<unsigned char>(run[0]));
  return std::string("its name on the disk holds bytes that are no UTF-8 text (") + named +
         "), as a program of another code page may have named it";
}
