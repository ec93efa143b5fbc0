// Conversion between the system's in-memory text (Windows-1252 bytes) and
// UTF-8, used only at the platform edge: text handed to the font machinery,
// keyboard input, clipboard and file-system names.
//
// The five byte values that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) travel as the control characters of the same number, so that
// every byte survives a round trip, but for 0x81, which carries a byte of a
// name on the disk (platform/base/DiskName.h): no character becomes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The Unicode code point of a Windows-1252 byte.
char32_t Cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1252(char32_t codePoint);

std::string Cp1252ToUtf8(std::string_view text);
// Characters Windows-1252 cannot hold, and malformed UTF-8 sequences, are
// dropped.
std::string Utf8ToCp1252(std::string_view text);

// The length of the UTF-8 character `text` holds at `at`, as the standard
// has it (no overlong form, no surrogate, nothing past U+10FFFF, not cut
// short by the end of `text`), its code point in `*point`; 0 when the
// bytes there are none. The one reading of UTF-8 of everything that must
// tell valid UTF-8 from other bytes (text files, names on the disk).
std::size_t Utf8CharAt(std::string_view text, std::size_t at, char32_t* point);
