// The one rule a path's text and the disk's bytes meet by
// (platform/base/DiskName.h), over arbitrary bytes read both ways: as a
// name the system gave, and as the program's text of a path (a file of its
// own, a setting, typed).
//
// Properties: a name the disk gave is reached by the very bytes it gave,
// and reads back as the same text; a carried byte is always one past ASCII,
// so the text and the disk's bytes hold the same separators, NULs and line
// breaks; a text whose carrying byte carries no such byte is refused with
// EILSEQ and names nothing; what words and fields show never holds that
// byte.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzTargets.h"
#include "platform/base/DiskName.h"

namespace fuzz {

namespace {

// The bytes below 0x80 of `s`, apart from those of its carried bytes.
std::string AsciiOf(std::string_view s, bool text) {
  std::string ascii;
  for (std::size_t at = 0; at < s.size(); ++at) {
    if (text && s[at] == kUnshownByte && at + 2 < s.size()) {
      at += 2;
      continue;
    }
    if (static_cast<unsigned char>(s[at]) < 0x80) ascii += s[at];
  }
  return ascii;
}

void AsTheDisksName(const std::string& disk) {
  const std::string text = PathTextOf(disk);
  FuzzCheck(!HoldsStrayMark(text), "a name the disk gave carries only bytes past ASCII");
  std::string named = "stale";
  FuzzCheck(DiskNameOf(text, &named) && named == disk, "a name the disk gave is reached by its own bytes");
  FuzzCheck(DiskBytesOf(text) == disk, "written into a file of the program's own as the disk gave it");
  FuzzCheck(AsciiOf(text, true) == AsciiOf(disk, false), "the same separators, NULs and line breaks");
  FuzzCheck(HoldsUnshownName(text) == !UnshownNameWords(text).empty(), "a name not shown is named in words");
  FuzzCheck(PathShown(text).find(kUnshownByte) == std::string::npos, "words never show the carrying byte");
  const std::string letters = PathAsLetters(text);
  FuzzCheck(DiskNameOf(letters, &named), "a name renamed to its letters is named to the system");
  FuzzCheck(AsciiOf(letters, true) == AsciiOf(text, true), "renamed, the same separators");
}

void AsTheProgramsText(const std::string& text) {
  std::string named = "stale";
  errno = 0;
  const bool reached = DiskNameOf(text, &named);
  FuzzCheck(reached == !HoldsStrayMark(text), "refused exactly where the mark carries no byte past ASCII");
  FuzzCheck(PathShown(text).find(kUnshownByte) == std::string::npos, "words never show the carrying byte");
  if (!reached) {
    FuzzCheck(named.empty() && errno == EILSEQ, "refused with EILSEQ, naming nothing");
    FuzzCheck(!UnshownNameWords(text).empty(), "a refusal says what the text holds");
    return;
  }
  FuzzCheck(named == DiskBytesOf(text), "named as written");
  FuzzCheck(AsciiOf(named, false) == AsciiOf(text, true), "no carried byte becomes a separator, NUL or line break");
  // Read back from the disk, the text names the same bytes.
  FuzzCheck(DiskBytesOf(PathTextOf(named)) == named, "read back, the same name on the disk");
}

}  // namespace

void DiskNameRoundTrip(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReachedReader();
  AsTheDisksName(bytes);
  AsTheProgramsText(bytes);
}

}  // namespace fuzz
