// The one rule every reader of a text file takes its bytes through first
// (common/TextFileMark.h), and the reader of the program's own files that
// name files and folders (TakePathFileText), over arbitrary bytes.
//
// Properties: a text refused says why and is left as it was; no text read
// after UTF-8's mark holds the byte that carries a byte of a name on the
// disk, and no path file's text holds that byte but as the carrier of a
// byte past ASCII; what the program writes of what it read (TextFileBytes,
// PathFileBytes) reads back the same, and a path file without a mark is
// written back as its very bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/TextFileMark.h"
#include "fuzz/FuzzTargets.h"
#include "platform/base/DiskName.h"

namespace fuzz {

namespace {

bool Marked(const std::string& bytes) { return bytes.rfind("\xEF\xBB\xBF", 0) == 0; }

void AsATextFile(const std::string& bytes) {
  std::string text = bytes;
  const Outcome taken = TakeTextFileMark(&text);
  if (!taken) {
    FuzzCheck(!taken.Text().empty() && text == bytes, "a text refused says why and stays as it was");
    return;
  }
  if (Marked(bytes)) FuzzCheck(text.find(kUnshownByte) == std::string::npos, "no character read becomes the carrier");
  std::string back = TextFileBytes(text);
  FuzzCheck(TakeTextFileMark(&back) && back == text, "the program's own text reads back as written");
}

void AsAPathFile(const std::string& bytes) {
  std::string text = bytes;
  const Outcome taken = TakePathFileText(&text);
  if (!taken) {
    FuzzCheck(!taken.Text().empty() && text == bytes, "a path file refused says why and stays as it was");
    return;
  }
  FuzzCheck(!HoldsStrayMark(text), "the carrier only ever carries a byte past ASCII");
  const std::string written = PathFileBytes(text);
  if (!Marked(bytes)) FuzzCheck(written == bytes, "a path file without a mark is written back as its bytes");
  std::string back = written;
  FuzzCheck(TakePathFileText(&back) && back == text, "a path file written reads back as written");
}

}  // namespace

void TextFileMarkText(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReachedReader();
  AsATextFile(bytes);
  AsAPathFile(bytes);
}

}  // namespace fuzz
