#include "tools/usermanual/ManualIndexSource.h"

#include <cstdio>

#include "platform/shell/ManualIndex.h"

namespace manual {

namespace {

// `text` as a C++ string literal: every byte but the printable ASCII ones,
// a quote and a backslash as its octal escape (never taking a digit after
// it as its own, as a hexadecimal escape would).
std::string Literal(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += c;
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\%03o", u);
    out += escape;
  }
  return out + "\"";
}

}  // namespace

std::string ManualIndexSource(const ManualLayout& made) {
  std::string out =
      "// Made by tools/usermanual with the user manual: where each help topic's section lies in it.\n"
      "#include \"common/UserManual.h\"\n"
      "#include \"platform/shell/ManualIndex.h\"\n\n"
      "namespace {\n\nconst shell::ManualSection kSections[] = {\n";
  for (const TopicPlace& place : made.topics)
    out += "    {" + Literal(place.topic) + ", " + Literal(place.title) + ", " + std::to_string(place.page) + "},\n";
  if (made.topics.empty()) out += "    {\"\", \"\", 0},\n";
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "0x%016llxULL, %lluULL",
                static_cast<unsigned long long>(shell::ManualFingerprint(made.bytes)),
                static_cast<unsigned long long>(made.bytes.size()));
  out += "};\n\nconst shell::ManualIndex kIndex{" + std::string(numbers) + ", kSections, " +
         std::to_string(made.topics.size()) + "};\n\n}  // namespace\n\n" +
         "const shell::ManualIndex& UserManualIndex() { return kIndex; }\n";
  return out;
}

}  // namespace manual
